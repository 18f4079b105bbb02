// The open table's bill on pre-printed page stationery in its two styles: the header rows, the
// lines, the totals, the payments or the summary, the other currency and the closing items, as
// fixed-width texts at the left margin; the number taken once over the rows read, the job
// dropped on any failure, and a real PDF in the fixed-pitch face.
#include "printing/bill/PreticketLaserCundro.h"

#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/HojaRegistro.h"
#include "printing/bill/MesaFixture.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/JuegosFuentes.h"
#include "support/SitioDemoCuenta.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <barrier>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace preticket_cundro {

QString b(int n)
{
    return QString(n, u' ');
}

struct Linea
{
    const char *desc;
    double unidades;
    const char *importe;
    int codigo = 101;
};

// A slot of the table's rows: amount, method, room, name.
struct Slot
{
    const char *importe;
    int forma;
    const char *hab = nullptr;
    const char *nom = "";
};

class PreticketLaserCundro : public test::SitioDemoCuenta
{
protected:
    void SetUp() override
    {
        SitioDemoCuenta::SetUp();
        if (IsSkipped())
            return;
        globales = { cNIF, cDireccion, nCambioEuro };
        cNIF = QStringLiteral("B12345678");
        nCambioEuro = 166.386;
        for (QString *p : { &Param.PreFactura, &Param.lImprimeEMF, &Param.lRutaImagenPieTicket,
                 &Param.lImpH5000, &Param.lRestPelmok, &Param.lAmpliaMesa, &Param.lDrumelo,
                 &Param.lGracias, &Param.lFirma, &Param.lFenko, &Param.lAlemán, &Param.lMuestraPta,
                 &Param.lTIncluido, &Param.lInviCoste, &Param.lTavon, &Param.lWostrin, &Param.l5000,
                 &Param.lKestova, &Param.lTextoDevolucion, &Param.lImprimeNomCamareroTicket })
            *p = QStringLiteral("0");
        Param.lImpresionCundro = QStringLiteral("2");
        Param.lImpresionVOSKEL = 0;
        Param.lLaser = QStringLiteral("1"); // the department's page flag, as the callers set it
        Param.cImpuesto = QStringLiteral("I.V.A.");
        Param.nCabecera = 0;
        Param.nMargenIzq = 0;
        iva(1.10);
    }
    void TearDown() override
    {
        cHabitacionAllInc.clear();
        cNIF = globales.nif;
        cDireccion = globales.direccion;
        nCambioEuro = globales.cambio;
        SitioDemoCuenta::TearDown();
    }

    // The department's VAT figure: above 1 prices include it, below 1 it is added.
    void iva(double f)
    {
        const bool incluido = f > 1;
        sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = %1, IVA = %2 WHERE "
                           "IdDepartamento = 1")
                .arg(incluido ? 1 : 0)
                .arg(std::round((incluido ? f - 1 : f) * 10000) / 100));
    }

    // Table `mesa` of department 1, its slots on every row.
    void mesa(const QString &mesa, std::initializer_list<Linea> lineas,
        const std::vector<Slot> &pagos = {}, const char *extra = nullptr)
    {
        int s = 0;
        for (const Linea &l : lineas) {
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                         "Comensales, Categoria, Codigo, \"Desc\", Unidades, "
                                         "Importe, Edo, N_Tiquet, Albaran, Camarero, Moneda, "
                                         "Imp0, Fp0, Dto) VALUES (1, ?, ?, 2, 1, ?, ?, ?, ?, "
                                         "'Abierta', 0, 0, 1, 'EUR', 0, 0, 0)"),
                        { mesa, ++s, l.codigo, QString::fromUtf8(l.desc), l.unidades,
                            QString::fromLatin1(l.importe) })
                    .ok());
        }
        int i = 0;
        for (const Slot &sl : pagos) {
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Imp%1 = ?, Fp%1 = ?, "
                                                 "Hab%1 = ?, Nom%1 = ? WHERE Mesa = ?")
                                      .arg(i++),
                                {
                                    QString::fromLatin1(sl.importe),
                                    sl.forma,
                                    sl.hab ? QVariant(QString::fromLatin1(sl.hab))
                                           : QVariant(QMetaType(QMetaType::QString)),
                                    QString::fromLatin1(sl.nom),
                                    mesa,
                                })
                            .ok());
        }
        if (extra)
            sql(QString::fromLatin1(extra).arg(mesa));
    }

    LlamadaPreticketLaser cuenta(const QString &mesa = QStringLiteral("C"))
    {
        LlamadaPreticketLaser ll;
        ll.IdDepartamento = 1;
        ll.Mesa = mesa;
        ll.Camarero = 4;
        ll.origen = Llamador::Cobro;
        ll.venta.codDpto = 1;
        ll.abrePagina = [this](const QString &) {
            Perfil.nImpLineas = nImpLineas;
            auto h = std::make_unique<test::HojaRegistro>(fines);
            h->setAltoLinea(0.1);
            if (!textoFallo.isEmpty())
                h->fallaEnTexto(textoFallo);
            return Result<std::unique_ptr<DispositivoPagina>>(std::move(h));
        };
        return ll;
    }
    // A handheld's bill of the frame's table: its department on both sides, no sales window.
    LlamadaPreticketLaser cuentaPDA(const QString &mesa = QStringLiteral("C"))
    {
        LlamadaPreticketLaser ll = cuenta(mesa);
        ll.origen = Llamador::Otro;
        return ll;
    }
    Status imprime(LlamadaPreticketLaser &ll, bool voskel = false)
    {
        return voskel ? ImprimePreticketLaserVoskel(ll) : ImprimePreticketLaserCundro(ll);
    }

    RegistroPagina &hoja() { return static_cast<RegistroPagina &>(*ObjImpresion); }
    // The bill's own lines, in the fixed-pitch face below the establishment's header: a line
    // per entry, "text" at x 0, "amount@xTD" for an amount ending at x (" | " between the
    // items of one line), "{15}" after a text in size 15, "----" for a rule.
    QStringList lineas()
    {
        struct Pieza
        {
            double y;
            int orden;
            QString texto;
        };
        std::vector<Pieza> piezas;
        int n = 0;
        double desde = 1e9;
        for (const auto &t : hoja().textos()) {
            if (t.fuente.nombre != QLatin1String(kFuenteFijaPagina))
                continue;
            desde = std::min(desde, t.y + (t.pagina - 1) * 100);
            QString s = t.texto;
            if (t.alineacion == QLatin1String("TD"))
                s += QStringLiteral("@%1TD").arg(std::round((t.x + t.ancho) * 100) / 100);
            if (t.fuente.tamano == 15)
                s += QStringLiteral("{15}");
            piezas.push_back({ t.y + (t.pagina - 1) * 100, n++, s });
        }
        for (const auto &r : hoja().reglas())
            if (r.y1 + (r.pagina - 1) * 100 >= desde - 0.2)
                piezas.push_back({ r.y1 + (r.pagina - 1) * 100, n++, QStringLiteral("----") });
        std::stable_sort(piezas.begin(), piezas.end(), [](const Pieza &a, const Pieza &c) {
            return a.y < c.y - 1e-9 || (std::abs(a.y - c.y) < 1e-9 && a.orden < c.orden);
        });
        QStringList out;
        double y = -1;
        for (const Pieza &p : piezas) {
            if (!out.isEmpty() && std::abs(p.y - y) < 1e-9 && p.texto != u"----"
                && out.back() != u"----")
                out.back() += QStringLiteral(" | ") + p.texto;
            else
                out << p.texto;
            y = p.y;
        }
        return out;
    }
    // The lines from the first that starts with `inicio`, `n` of them.
    QStringList desde(const QString &inicio, int n)
    {
        const QStringList l = lineas();
        for (int i = 0; i < l.size(); ++i)
            if (l[i].startsWith(inicio))
                return l.mid(i, n);
        return { QStringLiteral("(no está: %1)").arg(inicio) };
    }
    static std::string ver(const QStringList &l)
    {
        return l.join(QStringLiteral("⏎\n")).toStdString();
    }
    int contador() { return test::contadorDpto(db(), 1, "Tiquet"); }
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }

    struct
    {
        QString nif, direccion;
        double cambio = 0;
    } globales;
    QStringList fines;
    QString textoFallo;
    int nImpLineas = 0;
};

// The header rows of each style outside a close, down to the column headings: the document
// line, the table line and the rules by lImpresionCundro.
TEST_P(PreticketLaserCundro, TheHeaderRowsOfEachStyle)
{
    // Each case bills a fresh table: the ticket and delivery-note counters as they stand.
    const int primero = contador();
    const QString n = QStringLiteral("#");
    const QString fecha = QStringLiteral("31-12-2026 / 23:59");
    const QStringList columna = { b(80) + n.leftJustified(9), "", "", b(80) + "31/12/2026  ", "",
        b(80) + "Mesa: C    ", "", "", "" };
    struct Caso
    {
        const char *nombre;
        bool voskel;
        const char *cundro, *h5000, *pelmok, *amplia;
        bool albaran;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "Cundro", false, "2", "0", "0", "0", false,
            columna + QStringList { "----", "", "----" } },
        { "Cundro without rules", false, "1", "0", "0", "0", false, columna + QStringList { "" } },
        { "Cundro H5000", false, "2", "1", "0", "0", false,
            { b(5) + "Tiquet    : " + QStringLiteral("        #"),
                b(5) + "Mesa      :    C" + b(9) + fecha,
                b(5) + "Camarero  :    4" + b(7) + "Pax  :    2", "----",
                b(5) + "Uni Descripción           " + b(10) + "P/U    Eur.", "----" } },
        { "Cundro Pelmok", false, "2", "0", "1", "0", false,
            { b(18) + "31-12-2026" + b(18) + "23:59",
                "Factura: " + QStringLiteral("        #") + b(11) + "Mesa:    C" + b(14)
                    + "  Pax:    2",
                "----", "Unidad   Descripción                " + b(20) + "       Euros.",
                "----" } },
        { "Cundro enlarged table", false, "1", "0", "0", "1", false,
            columna + QStringList { "Mesa      :    C" + b(9) + fecha, "" } },
        { "Cundro delivery note", false, "1", "0", "0", "0", true,
            { "Albaran   : " + QStringLiteral("        #") + "    Pax  :    2", "" } },
        { "VOSKEL", true, "0", "0", "0", "0", false,
            { "Tiquet    : " + n.leftJustified(9) + b(8) + "Camarero:   4     Pax:    2", "", "",
                "", b(10) + "C     " + " | " + b(55) + QStringLiteral("2").rightJustified(28), "",
                "", "" } },
        { "VOSKEL delivery note", true, "0", "0", "0", "0", true,
            { "",
                b(10) + "31/12/2026  " + " | " + b(55) + QString(19, u' ')
                    + QStringLiteral("        #"),
                "", "", "",
                b(10) + "C     " + " | " + b(55) + QStringLiteral("2").rightJustified(28), "", "",
                "" } },
        { "VOSKEL H5000", true, "0", "1", "0", "0", false,
            { b(5) + "Tiquet    : " + QStringLiteral("        #"),
                b(5) + "Mesa      :    C" + b(9) + fecha,
                b(5) + "Camarero  :    4" + b(7) + "Pax  :    2",
                b(5) + "Uni Descripción           " + b(10) + "P/U    Eur." } },
    };
    for (const Caso &c : casos) {
        Param.lImpresionCundro = QString::fromLatin1(c.cundro);
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        Param.lRestPelmok = QString::fromLatin1(c.pelmok);
        Param.lAmpliaMesa = QString::fromLatin1(c.amplia);
        Param.PreFactura = QString::fromLatin1(c.albaran ? "1" : "0");
        lEsAlbaran = c.albaran;
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'C'"));
        mesa(QStringLiteral("C"), { { "Caña", 2, "2.50" } });
        const int tiquet = contador();
        const int albaranes = test::contadorDpto(db(), 1, "Albaran");
        auto ll = cuenta();
        ASSERT_TRUE(imprime(ll, c.voskel).ok()) << c.nombre << avisos.join(u'|').toStdString();
        QStringList esperado = c.esperado;
        const QString numero = QString::number(c.albaran ? albaranes : tiquet);
        for (QString &e : esperado)
            e.replace(QStringLiteral("#        "), numero.leftJustified(9))
                .replace(QStringLiteral("        #"), numero.rightJustified(9));
        EXPECT_EQ(lineas().mid(0, int(esperado.size())), esperado) << c.nombre << "\n"
                                                                   << ver(lineas());
        // The rules around the headings, after the lines and after the totals end at 14 cm.
        const auto hasta14 = std::count_if(hoja().reglas().begin(), hoja().reglas().end(),
            [](const ReglaRegistrada &r) { return std::abs(r.x2 - 14) < 1e-9; });
        EXPECT_EQ(hasta14, !c.voskel && QString::fromLatin1(c.cundro) != u"1" ? 4 : 0) << c.nombre;
        // A delivery note moves its own counter only, once.
        EXPECT_EQ(contador(), tiquet + (c.albaran ? 0 : 1)) << c.nombre;
        EXPECT_EQ(test::contadorDpto(db(), 1, "Albaran"), albaranes + (c.albaran ? 1 : 0))
            << c.nombre;
    }
    EXPECT_GT(contador(), primero);
}

// The establishment's header is the header's page form: with the tax-number flag, "C.I.F.: "
// and the tax number, none under lImpresionCundro "1", and VOSKEL's address lines before it.
TEST_P(PreticketLaserCundro, TheEstablishmentHeaderOfEachStyle)
{
    Param.lNif = QStringLiteral("1");
    cDireccion = QStringLiteral("Plaza Nueva 3\r\n29001 Málaga");
    mesa(QStringLiteral("C"), { { "Caña", 2, "2.50" } });
    struct Caso
    {
        const char *nombre;
        bool voskel;
        const char *cundro;
        int voskelParam;
        QStringList textos; // the header's texts of the address and the tax number
    };
    const Caso casos[] = {
        { "Cundro", false, "2", 0, { "C.I.F.: B12345678" } },
        { "Cundro without the tax number", false, "1", 0, {} },
        { "VOSKEL", true, "0", 1, { "Plaza Nueva 3", "29001 Málaga", "C.I.F.: B12345678" } },
    };
    for (const Caso &c : casos) {
        Param.lImpresionCundro = QString::fromLatin1(c.cundro);
        Param.lImpresionVOSKEL = c.voskelParam;
        auto ll = cuenta();
        ll.lNif = true;
        ASSERT_TRUE(imprime(ll, c.voskel).ok()) << c.nombre << avisos.join(u'|').toStdString();
        QStringList vistos;
        for (const TextoRegistrado &t : hoja().textos())
            if (t.texto.startsWith(QStringLiteral("C.I.F."))
                || t.texto.contains(QStringLiteral("Nueva 3"))
                || t.texto.contains(QStringLiteral("29001")))
                vistos << t.texto;
        EXPECT_EQ(vistos, c.textos) << c.nombre;
    }
}

// The lines of each style: the short line (25 or 20 characters, indented for a single line),
// the full line of a fractional quantity or under H5000 (its units cut to three characters),
// nothing for a quantity of 0, a zero price printed, a product not to print left out by VOSKEL
// when there are several lines.
TEST_P(PreticketLaserCundro, TheLinesOfEachStyle)
{
    sql(QStringLiteral("UPDATE Productos SET NoImprimir = 1 WHERE IdCategoria = 1 AND "
                       "IdProducto = 102"));
    mesa(QStringLiteral("C"),
        { { "Caña de cerveza con limón y hielo", 2, "2.50" },
            { "Paella valenciana de la casa", 1.5, "12.00" }, { "Agua", 0, "1.00" },
            { "Pan", 1, "0.00" }, { "Servicio", 1, "3.00", 102 } });
    mesa(QStringLiteral("U"), { { "Caña de cerveza con limón y hielo", 2, "2.50" } });
    const QString cana = QStringLiteral("Caña de cerveza con limón");
    const QString paella = "1,5 Paella valenciana de la c   12,00   18,00";
    struct Caso
    {
        const char *nombre;
        bool voskel;
        const char *mesa, *h5000;
        QStringList esperado; // from the first line on
    };
    const Caso casos[] = {
        { "Cundro", false, "C", "0",
            { "2 " + cana + " | 5,00@8TD", paella,
                "1 " + QStringLiteral("Pan").leftJustified(25) + " | 0,00@8TD",
                "1 " + QStringLiteral("Servicio").leftJustified(25) + " | 3,00@8TD", "----" } },
        { "VOSKEL", true, "C", "0",
            { "2    " + cana.left(20) + " | 5,00@8TD", paella,
                "1    " + QStringLiteral("Pan").leftJustified(20) + " | 0,00@8TD" } },
        { "Cundro H5000", false, "C", "1",
            { "  2 " + cana + "    2,50    5,00", paella,
                "  0 " + QStringLiteral("Agua").leftJustified(25) + "    1,00    0,00",
                "  1 " + QStringLiteral("Pan").leftJustified(25) + "    0,00    0,00",
                "  1 " + QStringLiteral("Servicio").leftJustified(25) + "    3,00    3,00",
                "----" } },
        { "Cundro, one line", false, "U", "0", { "   2 " + cana + " | 5,00@8TD", "----" } },
        { "VOSKEL, one line", true, "U", "0", { "   2 " + cana.left(20) + " | 5,00@8TD" } },
    };
    for (const Caso &c : casos) {
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        auto ll = cuenta(QString::fromLatin1(c.mesa));
        ASSERT_TRUE(imprime(ll, c.voskel).ok()) << c.nombre << avisos.join(u'|').toStdString();
        const QString primera = c.esperado.front().left(5);
        EXPECT_EQ(desde(primera, int(c.esperado.size())), c.esperado) << c.nombre << "\n"
                                                                      << ver(lineas());
    }
}

// A part of an equal split lists the split table's rows first in full lines, euro forms, with
// their attributes and a rule (9), counted in no total.
TEST_P(PreticketLaserCundro, APartOfASplitListsTheSplitTableFirst)
{
    sql(QStringLiteral("INSERT INTO Escote (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "\"Desc\", Unidades, Importe, Atributo) VALUES "
                       "(1, '12', 1, 1, 1, 'Paella', 2, 15.00, 'Sin marisco'), "
                       "(1, '12', 2, 1, 1, 'Vino', 1.5, 10.00, NULL)"));
    mesa(QStringLiteral("C"), { { "Menú", 1, "10.00" } }, {},
        "UPDATE TiraAbierta SET Escote = 1, MesaEscote = 12 WHERE Mesa = '%1'");
    auto ll = cuenta();
    ASSERT_TRUE(imprime(ll).ok()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(desde(QStringLiteral("  2 Paella"), 5),
        QStringList({ "  2 " + QStringLiteral("Paella").leftJustified(25) + "   15,00   30,00",
            b(4) + QStringLiteral("Sin marisco").leftJustified(25),
            "1,5 " + QStringLiteral("Vino").leftJustified(25) + "   10,00   15,00", "----",
            "   1 " + QStringLiteral("Menú").leftJustified(25) + " | 10,00@8TD" }))
        << ver(lineas());
    // The bill's total is its own line's: 10,00 with VAT included.
    EXPECT_EQ(lineas().filter(QStringLiteral("10,00@8TD{15}")).size(), 1) << ver(lineas());
}

// The totals by the VAT figure, the currency, the first slot's payment type, lRestPelmok and
// lWostrin, and VOSKEL's bare amounts: from the rule after the lines (Cundro) or the line
// after the last line (VOSKEL).
TEST_P(PreticketLaserCundro, TheTotalsByFigureCurrencyAndPayment)
{
    const QString s18 = QStringLiteral("I.V.A.18% ");
    struct Caso
    {
        const char *nombre;
        bool voskel;
        double f;
        const char *moneda, *pelmok, *wostrin;
        int forma; // the first slot's method: 1 cash, 4 room, 5 invitation
        const char *club;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "net, cash", false, 0.10, "EUR", "0", "0", 1, "0",
            { "----", b(25) + "Subtotal  : | 10,00@9TD", b(20) + s18 + ":" + b(17) + "1,00", "----",
                b(20) + "Total Euros.: | 11,00@9.8TD{15}" } },
        { "net, a rate of its own", false, 0.05, "EUR", "0", "0", 1, "0",
            { "----", b(25) + "Subtotal  : | 10,00@9TD", b(20) + "I.V.A.5%: | 0,50@9TD", "----",
                b(20) + "Total Euros.: | 10,50@9.8TD{15}" } },
        { "net, Pelmok", false, 0.10, "EUR", "1", "0", 1, "0",
            { "----", b(13) + "Subtotal: | 10,00@9.8TD", b(13) + s18 + ":" + b(17) + "1,00", "----",
                b(13) + "Total Euros.: | 11,00@9.8TD{15}" } },
        { "net, Wostrin", false, 0.10, "EUR", "0", "1", 1, "0",
            { "----", b(20) + "Total Euros.: | 11,00@9.8TD{15}" } },
        { "net, invitation", false, 0.10, "EUR", "0", "0", 5, "0",
            { "----", b(20) + "Subtotal  : | 10,00@9TD", b(20) + s18 + ":" + b(17) + "1,00", "----",
                b(20) + "Total Euros.: | 11,00@9TD" } },
        { "net, club discount", false, 0.10, "EUR", "0", "0", 1, "2",
            { "----", b(20) + "Descuento :" + b(15) + " -2,00", b(25) + "Subtotal  : | 8,00@9TD",
                b(20) + s18 + ":" + b(17) + "0,80", "----",
                b(20) + "Total Euros.: | 8,80@9.8TD{15}" } },
        { "net, pesetas", false, 0.10, "PTA", "0", "0", 1, "0",
            { "----", b(20) + "Subtotal  :" + b(19) + "10", b(20) + "I.V.A.8%      :" + b(20) + "1",
                b(20) + "Total Pts.:" + b(19) + "11" } },
        { "included, cash", false, 1.10, "EUR", "0", "0", 1, "0",
            { "----", "0,91@8TD", "", "", "", "10,00@8TD{15}", "----" } },
        { "included at 18 %", false, 1.18, "EUR", "0", "0", 1, "0",
            { "----", b(9) + "Total Euros " + s18 + " Inc:" + b(11) + "10,00", "----" } },
        { "included, pesetas", false, 1.10, "PTA", "0", "0", 1, "0",
            { "----", b(8) + "Total Ptas I.V.A.8%       Inc:" + b(17) + "10", "----" } },
        { "VOSKEL, included, cash", true, 1.10, "EUR", "0", "0", 1, "0",
            { "9,09@8TD", "", "", "0,91@8TD", "", "", "10,00@8TD" } },
        { "VOSKEL, included, room", true, 1.10, "EUR", "0", "0", 4, "0",
            { b(8) + "Base Imp. :" + b(28) + "9,09", b(8) + "I.V.A.8%  :" + b(28) + "0,91", "----",
                b(8) + "Total Euros I.V.A.8% Inc:" + b(13) + "10,00" } },
        { "VOSKEL, included, club discount in pesetas", true, 1.10, "PTA", "0", "0", 1, "1",
            { b(20) + "Descuento :" + b(15) + " -1,00",
                b(8) + "Total Ptas I.V.A.8%       Inc:" + b(18) + "9" } },
    };
    int k = 0;
    for (const Caso &c : casos) {
        iva(c.f);
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Param.lRestPelmok = QString::fromLatin1(c.pelmok);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        const QString m = QStringLiteral("T%1").arg(k++);
        mesa(m, { { "Menú", 1, "10.00" } }, { { "0.00", c.forma } },
            QStringLiteral("UPDATE TiraAbierta SET DtoClub = %1 WHERE Mesa = '%2'")
                .arg(QString::fromLatin1(c.club), QStringLiteral("%1"))
                .toLatin1()
                .constData());
        auto ll = cuenta(m);
        ASSERT_TRUE(imprime(ll, c.voskel).ok()) << c.nombre << avisos.join(u'|').toStdString();
        const QStringList l = lineas();
        int i = 0;
        while (i < l.size() && !l[i].contains(QStringLiteral("Menú")))
            ++i;
        EXPECT_EQ(l.mid(i + 1, int(c.esperado.size())), c.esperado) << c.nombre << "\n" << ver(l);
    }
}

// A ticket less 10 % with a club amount (net of VAT) prints the total the charge takes, on the
// page bill in both styles and on a handheld's: the percentage off the lines' net to the cent,
// the club off what it left, the VAT put on once. 20,00 + 10,00 for a member at 5 % (1,23):
// 27,27 less 2,73 less 1,23, 25,64; 0,10 + 0,20 with a club of 0,05: 0,27 less 0,03 less 0,05,
// 0,21; the club alone off 30,00: 27,27 less 1,23, 28,64 (not 30,00 less 1,35).
TEST_P(PreticketLaserCundro, TheTotalWithAClubAmountIsTheCharges)
{
    struct Caso
    {
        const char *nombre;
        const char *primera, *segunda;
        const char *dto, *club;
        const char *total;
    };
    const Caso casos[] = {
        { "20,00 + 10,00 socio", "20.00", "10.00", "10", "1.23", "25,64" },
        { "0,10 + 0,20 club", "0.10", "0.20", "10", "0.05", "0,21" },
        { "club sin porcentaje", "20.00", "10.00", "0", "1.23", "28,64" },
    };
    iva(1.10);
    cMonedaDpto = QStringLiteral("EUR");
    enum class Forma { Cundro, Voskel, Handheld };
    int k = 0;
    for (const Caso &c : casos)
        for (const Forma forma : { Forma::Cundro, Forma::Voskel, Forma::Handheld }) {
            SCOPED_TRACE(std::string(c.nombre) + " / " + std::to_string(int(forma)));
            const QString m = QStringLiteral("K%1").arg(k++);
            mesa(m, { { "Plato", 1, c.primera }, { "Agua", 1, c.segunda } }, { { "0.00", 1 } },
                QStringLiteral("UPDATE TiraAbierta SET DtoClub = %1, Dto = %2 WHERE Mesa = '%3'")
                    .arg(QString::fromLatin1(c.club), QString::fromLatin1(c.dto),
                        QStringLiteral("%1"))
                    .toLatin1()
                    .constData());
            auto ll = forma == Forma::Handheld ? cuentaPDA(m) : cuenta(m);
            const Status st = forma == Forma::Handheld ? ImprimePreTicketLaserPDA(ll)
                                                       : imprime(ll, forma == Forma::Voskel);
            ASSERT_TRUE(st.ok()) << avisos.join(u'|').toStdString();
            const QStringList l = lineas();
            // The total is the bill's last amount before the payments.
            QString total;
            for (const QString &t : l) {
                if (t.contains(QStringLiteral("Forma de Pago")))
                    break;
                const QString limpio = t.section(u'@', 0, 0).section(u' ', -1);
                if (t.contains(QStringLiteral("Inc:")) || t.endsWith(QStringLiteral("@8TD{15}"))
                    || (forma == Forma::Voskel && t.endsWith(QStringLiteral("@8TD"))))
                    total = limpio;
            }
            EXPECT_EQ(total, QString::fromLatin1(c.total)) << ver(l);
        }
}

// A line of 10,00 less 10 % with prices holding VAT, in both styles: the bill totals 9,00, and
// under the lines as sold the discount shown is what leaves their total, 1,00 (the net 0,91 would
// not add up).
TEST_P(PreticketLaserCundro, APercentageUnderTheLinesIsWhatLeavesTheirTotal)
{
    iva(1.10);
    cMonedaDpto = QStringLiteral("EUR");
    int k = 0;
    for (const bool voskel : { false, true }) {
        SCOPED_TRACE(voskel ? "VOSKEL" : "Cundro");
        const QString m = QStringLiteral("D%1").arg(k++);
        mesa(m, { { "Menú", 1, "10.00" } }, { { "0.00", 1 } },
            "UPDATE TiraAbierta SET Dto = 10 WHERE Mesa = '%1'");
        auto ll = cuenta(m);
        ASSERT_TRUE(imprime(ll, voskel).ok()) << avisos.join(u'|').toStdString();
        const QStringList l = lineas();
        EXPECT_TRUE(l.contains(b(19) + QStringLiteral("Descuento :") + b(17) + "-1,00")) << ver(l);
        EXPECT_TRUE(l.filter(QStringLiteral("0,91")).isEmpty()) << ver(l);
    }
}

// The payment lines by slot, type, caller and lTavon, and the summary of a table without
// payments; prices include VAT (1.10) unless said.
TEST_P(PreticketLaserCundro, ThePaymentsBySlotTypeCallerAndTavon)
{
    const QString efectivo = b(5) + "Forma de Pago: Efectivo  : ";
    struct Caso
    {
        const char *nombre;
        bool voskel = false;
        double f = 1.10;
        Llamador origen = Llamador::Cobro;
        const char *tavon = "0";
        int lineasPagina = 0;
        std::vector<Slot> cobros;
        QStringList esperado; // from the first text after the totals
    };
    const Caso casos[] = {
        { "cash, a cent off the total", false, 1.10, Llamador::Cobro, "0", 0, { { "9.10", 1 } },
            { efectivo + b(16) + "10,00", "" } },
        { "cash on paged paper", false, 1.10, Llamador::Cobro, "0", 40, { { "9.10", 1 } },
            { "", efectivo + " | 10,00@8TD{15}", "" } },
        { "cash from the sales screen", false, 1.10, Llamador::Ventas, "0", 0, { { "9.10", 1 } },
            { "" } },
        { "cash then card", false, 1.10, Llamador::Cobro, "0", 0, { { "5.00", 1 }, { "4.10", 2 } },
            { efectivo + b(17) + "5,50", b(5) + "Forma de Pago: Visa      :  | 4,51@8TD{15}",
                "" } },
        { "room from the sales screen", false, 1.10, Llamador::Ventas, "0", 0,
            { { "9.09", 4, "12" } }, { "", "Forma de Pago: Hab./Sal. 12 : | 10,00@8TD{15}", "" } },
        { "invitation", false, 1.10, Llamador::Cobro, "0", 0, { { "9.09", 5, "7", "X~BENITO" } },
            { "", b(5) + "Forma de Pago: Invitación: | 10,00@8TD", b(5) + "Aut 7XBE NITO",
                b(5) + "Bono Personal", "" } },
        { "invitation under Tavon outside a close", false, 1.10, Llamador::Cobro, "1", 0,
            { { "9.09", 5, "7", "X~INES" } }, { b(5) + "Aut 7XIN ES", b(5) + "Invitacion", "" } },
        { "net room, pesetas form in euros", false, 0.10, Llamador::Cobro, "0", 0,
            { { "10.00", 4, "12" } }, { "", "Forma de Pago: Hab./Sal. 12 : | 11,00@8TD{15}", "" } },
        { "net invitation under Tavon", false, 0.10, Llamador::Cobro, "1", 0,
            { { "10.00", 5, "7", "X~BENITO" } }, { "" } },
        { "no payments: the summary's club discount", false, 1.10, Llamador::Cobro, "0", 0, {},
            { b(20) + "Dto. Club :" + b(17) + "1,10 -", "" } },
    };
    int k = 0;
    for (const Caso &c : casos) {
        iva(c.f);
        Param.lTavon = QString::fromLatin1(c.tavon);
        nImpLineas = c.lineasPagina;
        const QString m = QStringLiteral("P%1").arg(k++);
        mesa(m, { { "Menú", 1, "10.00" } });
        for (size_t i = 0; i < c.cobros.size(); ++i) {
            const Slot &sl = c.cobros[i];
            sql(QStringLiteral("UPDATE TiraAbierta SET Imp%1 = %2, Fp%1 = %3, Hab%1 = %4, Nom%1 = "
                               "'%5' WHERE Mesa = '%6'")
                    .arg(i)
                    .arg(QString::fromLatin1(sl.importe))
                    .arg(sl.forma)
                    .arg(sl.hab ? QStringLiteral("'%1'").arg(QString::fromLatin1(sl.hab))
                                : QStringLiteral("NULL"))
                    .arg(QString::fromLatin1(sl.nom), m));
        }
        if (c.cobros.empty())
            sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 1 WHERE Mesa = '%1'").arg(m));
        auto ll = cuenta(m);
        ll.origen = c.origen;
        ll.venta.total = *Importe::fromText(QStringLiteral("10.00"));
        ASSERT_TRUE(imprime(ll, c.voskel).ok()) << c.nombre << avisos.join(u'|').toStdString();
        const QStringList l = lineas();
        // The totals end with the bare total (and its rule) or the labelled one.
        const QRegularExpression total(QStringLiteral("^[0-9,]+@8TD\\{15\\}$|Total Euros\\.:"));
        int i = 0;
        while (i < l.size() && !total.match(l[i]).hasMatch())
            ++i;
        ++i;
        if (i < l.size() && l[i] == u"----")
            ++i;
        EXPECT_EQ(l.mid(i, int(c.esperado.size())), c.esperado) << c.nombre << "\n" << ver(l);
    }
}

// The amount in the other currency by the tax-number flag, the VAT figure and the currency, in
// each style's table; none without an exchange rate or in another currency.
TEST_P(PreticketLaserCundro, TheOtherCurrencyOfEachStyle)
{
    Param.lMuestraPta = QStringLiteral("1");
    struct Caso
    {
        const char *nombre;
        bool voskel;
        double f;
        const char *moneda;
        bool nif;
        double cambio;
        const char *linea; // nullptr: none
    };
    // The cash slot of 9.10 is 10,01 paid with VAT included, 10,01 at 0.10 added.
    const Caso casos[] = {
        { "euros, included", false, 1.10, "EUR", false, 166.386,
            "                    Ptas      :                1.666" },
        { "euros, included, tax number", false, 1.10, "EUR", true, 166.386,
            "                    Ptas      :    1.666" },
        { "euros, net", false, 0.10, "EUR", false, 166.386,
            "                    Ptas  :    1.666" },
        { "pesetas, net", false, 0.10, "PTA", false, 166.386,
            "                    Euros     :                 0,06" },
        { "VOSKEL, pesetas, net, tax number", true, 0.10, "PTA", true, 166.386,
            "                    Ptas      :    1.666" },
        { "another currency", false, 1.10, "USD", false, 166.386, nullptr },
        { "no exchange rate", false, 1.10, "EUR", false, 0, nullptr },
    };
    int k = 0;
    for (const Caso &c : casos) {
        iva(c.f);
        cMonedaDpto = QString::fromLatin1(c.moneda);
        nCambioEuro = c.cambio;
        const QString m = QStringLiteral("M%1").arg(k++);
        mesa(m, { { "Menú", 1, "10.00" } }, { { c.f > 1 ? "9.10" : "9.10", 1 } });
        auto ll = cuenta(m);
        ll.lNif = c.nif;
        ASSERT_TRUE(imprime(ll, c.voskel).ok()) << c.nombre << avisos.join(u'|').toStdString();
        const QStringList l = lineas();
        const QStringList otra = l.filter(QRegularExpression(QStringLiteral("^ {20}(Ptas|Euros)")));
        EXPECT_EQ(otra, c.linea ? QStringList { QString::fromLatin1(c.linea) } : QStringList())
            << c.nombre << "\n"
            << ver(l);
    }
}

// The closing items: the letterhead, the signature box outside a close, the German thanks,
// the signature lines (VOSKEL keeps only the room line, and none with lKestova "0"), the four
// blank lines of continuous paper.
TEST_P(PreticketLaserCundro, TheClosingItemsOfEachStyle)
{
    sql(QStringLiteral("UPDATE BloquesCliente SET NombreIzq = 'Grupo Sur', NombreDer = 'Bar "
                       "Plaza' WHERE Bloque = 2"));
    Param.PreFactura = QStringLiteral("1");
    Param.lFirma = QStringLiteral("1");
    Param.lAlemán = QStringLiteral("1");
    const QString raya = b(6) + QString(18, u'_');
    struct Caso
    {
        const char *nombre;
        bool voskel;
        const char *drumelo, *fenko, *kestova;
        QStringList esperado; // the last lines
    };
    const QStringList cuatro { "", "", "", "" };
    const Caso casos[] = {
        { "Cundro, signature lines", false, "0", "0", "1",
            QStringList { "    DANKE FÜR IHREN BESUCH", b(5) + "Hab:  - ", raya, "",
                b(45) + "Hab:_____", "", raya }
                + cuatro },
        { "Cundro, the box and no lines under Fenko 1", false, "0", "1", "1",
            QStringList { "", b(3) + "Nombre/Name:" + QString(35, u'_'),
                b(6) + u'┌' + QString(25, u'─') + u'┐', "", b(40) + "Hab:_____", "", "",
                b(6) + u'└' + QString(25, u'─') + u'┘', "    DANKE FÜR IHREN BESUCH" }
                + cuatro },
        { "VOSKEL, the room line only", true, "0", "0", "1",
            QStringList { "    DANKE FÜR IHREN BESUCH", b(5) + "Hab:  - " } + cuatro },
        { "VOSKEL without Kestova", true, "0", "0", "0",
            QStringList { "", "    DANKE FÜR IHREN BESUCH" } + cuatro },
        { "letterhead 2", false, "2", "2", "0",
            QStringList { QString(52, u'─'), b(6) + "Grupo Sur" + b(13) + "Bar Plaza" } },
    };
    for (const Caso &c : casos) {
        Param.lDrumelo = QString::fromLatin1(c.drumelo);
        Param.lFenko = QString::fromLatin1(c.fenko);
        Param.lKestova = QString::fromLatin1(c.kestova);
        mesa(QStringLiteral("C"), { { "Menú", 1, "10.00" } });
        auto ll = cuenta();
        ASSERT_TRUE(imprime(ll, c.voskel).ok()) << c.nombre << avisos.join(u'|').toStdString();
        const QStringList l = lineas();
        if (QString::fromLatin1(c.drumelo) == u"2")
            EXPECT_EQ(desde(QString(52, u'─'), 2), c.esperado) << c.nombre << "\n" << ver(l);
        else
            EXPECT_EQ(l.mid(l.size() - c.esperado.size()), c.esperado) << c.nombre << "\n"
                                                                       << ver(l);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'C'"));
    }
}

// An all-inclusive room is asked about once; Aceptar sets every line to its product's list
// price before the lines are read, and the bill shows that price and the all-inclusive payment.
TEST_P(PreticketLaserCundro, AnAllInclusiveRoomIsAskedAndRepricedFirst)
{
    struct TodoIncluido : test::EnlaceHotelFalso
    {
        QString AllIncHabitacion(const QVariant &, int) override { return QStringLiteral(" S"); }
    };
    hotel::InstalaEnlaceHotel(std::make_shared<TodoIncluido>());
    Param.lTIncluido = QStringLiteral("1");
    mesa(QStringLiteral("C"), { { "Ensalada", 2, "1.00", 101 } });
    const Importe lista = *Importe::fromVariant(*db().scalar(
        QStringLiteral("SELECT Precio FROM Productos WHERE IdCategoria = 1 AND IdProducto = 101")));
    QStringList preguntas;
    QList<bool> respuestas { true };
    test::respondeDialogos(preguntas, respuestas);
    auto ll = cuenta();
    ll.cobro.habitacion0 = QStringLiteral("215");
    const Status st = imprime(ll);
    hotel::InstalaEnlaceHotel(nullptr);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    ASSERT_EQ(preguntas.size(), 1) << preguntas.join(u'|').toStdString();
    EXPECT_TRUE(
        preguntas[0].contains(QStringLiteral(" - Tarifa All Inclusive - , ¿Aplicar Tarifa? ")))
        << preguntas[0].toStdString();
    EXPECT_TRUE(preguntas[0].contains(QStringLiteral("Aplica Tarifa")))
        << preguntas[0].toStdString();
    EXPECT_EQ(*Importe::fromVariant(
                  *db().scalar(QStringLiteral("SELECT Importe FROM TiraAbierta WHERE Mesa = 'C'"))),
        lista);
    const QString importe = FormatoMascara(lista.multiplica(2, 2), QStringLiteral("0.00"));
    EXPECT_EQ(desde(QStringLiteral("   2 Ensalada"), 1),
        QStringList {
            "   2 " + QStringLiteral("Ensalada").leftJustified(25) + " | " + importe + "@8TD" })
        << ver(lineas());
    EXPECT_EQ(lineas().filter(QStringLiteral("Forma de Pago: All Inclusive")).size(), 1)
        << ver(lineas());
}

// A table without a number takes one: the counter steps once and every row carries it,
// 'Pendiente'; printing again leaves counter and rows as they were. From the sales screen the
// rows get the pending cash slot and the open tables are refreshed.
TEST_P(PreticketLaserCundro, ANumberTakenOnceAndThePendingSlot)
{
    mesa(QStringLiteral("C"), { { "Caña", 2, "2.50" }, { "Menú", 1, "10.00" } });
    sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 1 WHERE Mesa = 'C'"));
    const int antes = contador();
    int refrescos = 0;
    for (int vez = 0; vez < 2; ++vez) {
        auto ll = cuenta();
        ll.origen = Llamador::Ventas;
        ll.lNif = true;
        ll.refrescaMesas = [&] { ++refrescos; };
        ASSERT_TRUE(imprime(ll).ok()) << avisos.join(u'|').toStdString();
        EXPECT_FALSE(ll.lNif);
        EXPECT_EQ(contador(), antes + 1);
        EXPECT_TRUE(hoja().finalizado());
    }
    EXPECT_EQ(refrescos, 2);
    // 15,00 with VAT included at 1.10: 4,55 + 9,09 net, less the club's 1,00.
    const QString marca = QStringLiteral("%1/Pendiente/4/1").arg(antes);
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("C"), "N_Tiquet, Edo, Camarero, Fp0"),
        QStringList(2, marca));
    auto imp0 = db().query(QStringLiteral("SELECT Imp0, Imp1 FROM TiraAbierta WHERE Mesa = 'C'"));
    ASSERT_TRUE(imp0.ok());
    for (const auto &r : *imp0) {
        EXPECT_EQ(Importe::fromVariant(r.value(0))->toString(), QStringLiteral("12,64"));
        EXPECT_TRUE(Importe::fromVariant(r.value(1))->isZero());
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// A page device failing mid-page leaves no open job, one error row and the notice; the
// number, committed before the drawing, stays for a reprint.
TEST_P(PreticketLaserCundro, AFailingPageDropsTheJob)
{
    mesa(QStringLiteral("C"), { { "Menú", 1, "10.00" } });
    const int antes = contador();
    textoFallo = QStringLiteral("10,00");
    auto ll = cuenta();
    EXPECT_FALSE(imprime(ll).ok());
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_FALSE(hoja().finalizado());
    EXPECT_EQ(errores(), 1);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(
        avisos[0].contains(QStringLiteral("No se ha podido imprimir la cuenta de la mesa C")))
        << avisos[0].toStdString();
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_FALSE(ll.lNif);
}

// Bad input: a department without a printer is told and takes no number; an empty table
// begins no document; an unreadable picture is skipped and the bill goes on.
TEST_P(PreticketLaserCundro, BadInputIsToldAndNothingHalfDrawnIsLeft)
{
    const int antes = contador();
    auto vacia = cuenta(QStringLiteral("no-existe"));
    ASSERT_TRUE(imprime(vacia).ok());
    EXPECT_FALSE(ObjImpresion);
    EXPECT_EQ(contador(), antes);

    mesa(QStringLiteral("C"), { { "Menú", 1, "10.00" } });
    Param.lImprimeEMF = QStringLiteral("1");
    Param.lRutaImagenEMF = carpeta.filePath(QStringLiteral("no-hay.png"));
    auto conImagen = cuenta();
    ASSERT_TRUE(imprime(conImagen).ok());
    EXPECT_TRUE(hoja().finalizado());
    EXPECT_TRUE(hoja().imagenes().empty());
    EXPECT_EQ(contador(), antes + 1);
    Param.lImprimeEMF = QStringLiteral("0");

    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'C'"));
    mesa(QStringLiteral("C"), { { "Menú", 1, "10.00" } });
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1"));
    Param.lImpresoraPred = QStringLiteral("0");
    ObjImpresion.reset();
    avisos.clear();
    auto sin = cuenta();
    EXPECT_FALSE(imprime(sin).ok());
    EXPECT_FALSE(ObjImpresion);
    EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral("no tiene impresora")))
        << avisos.join(u'|').toStdString();
    EXPECT_EQ(contador(), antes + 1);
}

// The page breaks only when nCabecera plus the counted lines reach the profile's length
// exactly; the next sheet gets the page picture again and nothing else repeated.
TEST_P(PreticketLaserCundro, APageBreakPaintsThePictureAgain)
{
    QImage imagen(4, 4, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    const QString ruta = carpeta.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(imagen.save(ruta));
    Param.lImprimeEMF = QStringLiteral("1");
    Param.lRutaImagenEMF = ruta;
    Param.lAnchoImagenEMF = QStringLiteral("2");
    Param.lAltoImagenEMF = QStringLiteral("1");
    Param.nCabecera = 2;
    nImpLineas = 5;
    mesa(QStringLiteral("C"),
        { { "Uno", 1, "1.00" }, { "Dos", 1, "1.00" }, { "Tres", 1, "1.00" },
            { "Cuatro", 1, "1.00" } });
    auto ll = cuenta();
    ASSERT_TRUE(imprime(ll).ok()) << avisos.join(u'|').toStdString();
    std::map<int, QStringList> porHoja;
    for (const TextoRegistrado &t : hoja().textos())
        if (t.alineacion == u"TD" && t.texto == u"1,00")
            porHoja[t.pagina] << t.texto;
    EXPECT_EQ(porHoja[1].size(), 3);
    EXPECT_EQ(porHoja[2].size(), 1);
    ASSERT_EQ(hoja().imagenes().size(), 2u);
    EXPECT_EQ(hoja().imagenes()[1].pagina, 2);
    EXPECT_EQ(hoja().saltos(), 1);
}

// The bill on the real spool printer: one PDF whose lines pdftotext reads back with the box
// characters of the letterhead, drawn in the fixed-pitch face.
TEST_P(PreticketLaserCundro, ARealPdfInTheFixedPitchFace)
{
    if (!test::enJuego(test::kDejaVu))
        return;
    sql(QStringLiteral("UPDATE BloquesCliente SET NombreIzq = 'Grupo Sur', NombreDer = 'Bar "
                       "Plaza' WHERE Bloque = 2"));
    Param.lDrumelo = QStringLiteral("2");
    mesa(QStringLiteral("C"), { { "Caña", 2, "2.50" }, { "Menú", 1, "10.00" } });
    auto ll = cuenta();
    ll.abrePagina = nullptr;
    ASSERT_TRUE(imprime(ll).ok()) << avisos.join(u'|').toStdString();
    const QDir spool(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    const QStringList pdfs = spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (pdftotext.isEmpty() || pdffonts.isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    const QString ruta = spool.filePath(pdfs[0]);
    const test::Salida t
        = test::ejecuta(pdftotext, { QStringLiteral("-layout"), ruta, QStringLiteral("-") });
    ASSERT_EQ(t.codigo, 0) << t.errores.toStdString();
    for (const QString &esperado : { QStringLiteral("Mesa: C"), QStringLiteral("┌───"),
             QStringLiteral("───┐"), QStringLiteral("Grupo Sur"), QStringLiteral("Bar Plaza"),
             QStringLiteral("Caña"), QStringLiteral("15,00") })
        EXPECT_TRUE(t.texto.contains(esperado)) << esperado.toStdString() << "\n"
                                                << t.texto.toStdString();
    const test::Salida f = test::ejecuta(pdffonts, { ruta });
    EXPECT_TRUE(f.texto.contains(QStringLiteral("DejaVuSansMono"))) << f.texto.toStdString();
}

// A handheld's bill: its document line and table line, then the column headings between two
// rules; a second bill of the table shows the same number and moves no counter.
TEST_P(PreticketLaserCundro, AHandheldsHeaderRows)
{
    const QString fecha = QStringLiteral("31-12-2026 / 23:59");
    const QString mesaC = "Mesa      :    C" + b(9) + fecha;
    const QString columnas = "Uni Descripción                  " + b(20) + "P/U    Eur.";
    struct Caso
    {
        const char *nombre;
        const char *h5000, *amplia;
        bool albaran;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "ticket", "0", "0", false,
            { "Tiquet    :         #  Camarero:   4  Pax:    2", mesaC, "----", columnas,
                "----" } },
        { "H5000", "1", "0", false,
            { b(5) + "Tiquet    :         #", b(5) + mesaC,
                b(5) + "Camarero  :    4" + b(7) + "Pax  :    2", "----",
                b(5) + "Uni Descripción           " + b(10) + "P/U    Eur.", "----" } },
        { "delivery note", "0", "0", true,
            { "Albaran   :         #    Pax  :    2", mesaC, "----", columnas, "----" } },
        { "enlarged table, no size template", "0", "1", false,
            { "Tiquet    :         #  Camarero:   4  Pax:    2", mesaC, "----" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        Param.lAmpliaMesa = QString::fromLatin1(c.amplia);
        Param.PreFactura = QString::fromLatin1(c.albaran ? "1" : "0");
        lEsAlbaran = c.albaran;
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'C'"));
        mesa(QStringLiteral("C"), { { "Caña", 2, "2.50" } });
        const int tiquet = contador();
        const int albaranes = test::contadorDpto(db(), 1, "Albaran");
        QStringList esperado = c.esperado;
        const QString numero = QString::number(c.albaran ? albaranes : tiquet).rightJustified(9);
        for (QString &e : esperado)
            e.replace(QStringLiteral("        #"), numero);
        for (int vez = 0; vez < 2; ++vez) {
            auto ll = cuentaPDA();
            ASSERT_TRUE(ImprimePreTicketLaserPDA(ll).ok()) << avisos.join(u'|').toStdString();
            EXPECT_EQ(lineas().mid(0, int(esperado.size())), esperado) << ver(lineas());
            EXPECT_EQ(contador(), tiquet + (c.albaran ? 0 : 1));
            EXPECT_EQ(test::contadorDpto(db(), 1, "Albaran"), albaranes + (c.albaran ? 1 : 0));
        }
        const auto pendientes = db().scalar(QStringLiteral(
            "SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'C' AND Edo = 'Pendiente'"));
        EXPECT_EQ(pendientes->toInt(), 1);
    }
}

// A handheld's lines in 39 characters: one grouped euro line in whole units has its price and
// amount end at 7.5 and 8.5 cm, more lines at 8 and 9.5; fractional units and H5000 in full
// text; pesetas in full text; then a rule.
TEST_P(PreticketLaserCundro, AHandheldsLines)
{
    mesa(QStringLiteral("C"),
        { { "Caña de cerveza con limón y hielo picado fino", 2, "2.50" },
            { "Paella", 1.5, "12.00" }, { "Agua", 0, "1.00" } });
    mesa(QStringLiteral("U"), { { "Caña", 2, "2.50" } });
    const QString cana = QStringLiteral("Caña de cerveza con limón y hielo picad");
    const QString paella = "1,5 " + QStringLiteral("Paella").leftJustified(39) + "   12,00   18,00";
    struct Caso
    {
        const char *nombre;
        const char *moneda, *mesa, *h5000;
        QStringList esperado; // from the first line on
    };
    const Caso casos[] = {
        { "one line", "EUR", "U", "0",
            { "2 " + QStringLiteral("Caña").leftJustified(39) + " | 2,50@7.5TD | 5,00@8.5TD",
                "----" } },
        { "three lines", "EUR", "C", "0",
            { "2 " + cana + " | 2,50@8TD | 5,00@9.5TD", paella, "----" } },
        { "H5000", "EUR", "C", "1",
            { "  2 " + cana.left(25) + "    2,50    5,00", paella,
                "  0 " + QStringLiteral("Agua").leftJustified(25) + "    1,00    0,00", "----" } },
        { "pesetas", "PTA", "U", "0",
            { "  2 " + QStringLiteral("Caña").leftJustified(39) + "       3       5", "----" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        auto ll = cuentaPDA(QString::fromLatin1(c.mesa));
        ASSERT_TRUE(ImprimePreTicketLaserPDA(ll).ok()) << avisos.join(u'|').toStdString();
        const QString primera = c.esperado.front().left(5);
        EXPECT_EQ(desde(primera, int(c.esperado.size())), c.esperado) << ver(lineas());
        // No page break inside a handheld's bill.
        EXPECT_EQ(hoja().saltos(), 0);
    }
}

// A handheld's totals by figure, currency, payment and discounts, each label from its table.
TEST_P(PreticketLaserCundro, AHandheldsTotals)
{
    const QString s18 = QStringLiteral("I.V.A.18% ");
    // The enlarged total's size sequence (three characters in the demo profile) fills its
    // first columns and is cleaned off the page.
    const QString grande = b(18 - 5 - 3);
    struct Caso
    {
        const char *nombre;
        double f;
        const char *moneda, *wostrin;
        int forma; // the first slot's method: 1 cash, 4 room, 5 invitation
        const char *club, *dto;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "net, cash", 0.10, "EUR", "0", 1, "0", "0",
            { "----", b(20) + "Subtotal  : | 10,00@9TD", b(20) + s18 + ":" + b(17) + "1,00", "----",
                b(20) + "Total Euros.: | 11,00@9TD{15}" } },
        { "net, a rate of its own", 0.05, "EUR", "0", 1, "0", "0",
            { "----", b(20) + "Subtotal  : | 10,00@9TD", b(20) + "I.V.A.5%: | 0,50@9TD", "----",
                b(20) + "Total Euros.: | 10,50@9TD{15}" } },
        { "net, Wostrin", 0.10, "EUR", "1", 1, "0", "0",
            { "----", b(20) + "Total Euros.: | 11,00@9TD{15}" } },
        { "net, Wostrin but an invitation", 0.10, "EUR", "1", 5, "0", "0",
            { "----", b(20) + "Subtotal  : | 10,00@9TD", b(20) + s18 + ":" + b(17) + "1,00", "----",
                b(20) + "Total Euros.: | 11,00@9TD" } },
        // The percentage off the lines first, then the club amount, as the charge takes them.
        { "net, club and percentage discounts", 0.10, "EUR", "0", 1, "2", "10",
            { "----", b(20) + "Descuento :" + b(15) + " -2,00",
                b(20) + "Descuento :" + b(16) + "-1,00", b(20) + "Subtotal  : | 7,00@9TD",
                b(20) + s18 + ":" + b(17) + "0,70", "----",
                b(20) + "Total Euros.: | 7,70@9TD{15}" } },
        { "net, pesetas", 0.10, "PTA", "0", 1, "0", "0",
            { "----", b(20) + "Subtotal  :" + b(19) + "10", b(20) + "I.V.A.8%      :" + b(20) + "1",
                b(20) + "Total Pts.:" + b(19) + "11" } },
        { "included, cash", 1.10, "EUR", "0", 1, "0", "0",
            { "----", b(8) + "Base Imp. :" + b(28) + "9,09", b(8) + "I.V.A.10% :" + b(28) + "0,91",
                "----", b(8) + "Total Euros I.V.A.7% Inc:" + grande + "10,00", "----" } },
        { "included, room", 1.10, "EUR", "0", 4, "0", "0",
            { "----", b(8) + "Base Imp. :" + b(28) + "9,09", b(8) + "I.V.A.7%  :" + b(28) + "0,91",
                "----", b(8) + "Total Euros I.V.A.7% Inc:" + grande + "10,00", "----" } },
        // 9,09 less 0,91 less 2,00 is 6,18, 6,80 with VAT.
        { "included, both discounts: the percentage, then the club", 1.10, "EUR", "0", 1, "2", "10",
            { "----", b(20) + "Descuento :" + b(15) + " -2,00",
                b(19) + "Descuento :" + b(17) + "-0,91", b(8) + "Base Imp. :" + b(28) + "6,18",
                b(8) + "I.V.A.10% :" + b(28) + "0,62", "----",
                b(8) + "Total Euros I.V.A.7% Inc:" + grande + ' ' + "6,80", "----" } },
        { "included at 16 %", 1.16, "EUR", "0", 1, "0", "10",
            { "----", b(9) + "Total Euros I.V.A.16%  Inc:" + b(11) + "10,00", "----" } },
        { "included, pesetas", 1.10, "PTA", "0", 1, "0", "0",
            { "----", b(8) + "Total Ptas I.V.A.7%       Inc:" + b(17) + "10", "----" } },
        // No line, no column heads: the rules of the heading, of the lines and of the block.
        { "included, another currency", 1.10, "USD", "0", 1, "0", "0",
            { "----", "----", "----", "----" } },
    };
    int k = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        iva(c.f);
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        const QString m = QStringLiteral("T%1").arg(k++);
        mesa(m, { { "Menú", 1, "10.00" } }, { { "0.00", c.forma } },
            QStringLiteral("UPDATE TiraAbierta SET DtoClub = %1, Dto = %2 WHERE Mesa = '%3'")
                .arg(QString::fromLatin1(c.club), QString::fromLatin1(c.dto), QStringLiteral("%1"))
                .toLatin1()
                .constData());
        auto ll = cuentaPDA(m);
        ASSERT_TRUE(ImprimePreTicketLaserPDA(ll).ok()) << avisos.join(u'|').toStdString();
        const QStringList l = lineas();
        const QString ultima
            = cMonedaDpto == u"USD" ? QStringLiteral("Mesa") : QStringLiteral("Menú");
        int i = 0;
        while (i < l.size() && !l[i].contains(ultima))
            ++i;
        EXPECT_EQ(l.mid(i + 1, int(c.esperado.size())), c.esperado) << ver(l);
    }
}

// A handheld's payments by VAT figure, type, slot, currency and lTavon; no sales-screen gate.
TEST_P(PreticketLaserCundro, AHandheldsPayments)
{
    const QString efectivo = b(5) + "Forma de Pago: Efectivo  : ";
    struct Caso
    {
        const char *nombre;
        double f;
        const char *moneda, *tavon;
        int lineasPagina;
        std::vector<Slot> cobros;
        QStringList esperado; // from the first text after the totals
    };
    const Caso casos[] = {
        { "included, cash a cent off the total", 1.10, "EUR", "0", 0, { { "9.99", 1 } },
            { efectivo + b(13) + "10,00", "" } },
        { "included, cash and card up to the first empty slot", 1.10, "EUR", "0", 0,
            { { "5.00", 1 }, { "5.00", 2 }, { "0.00", 2 }, { "7.00", 2 } },
            { efectivo + b(14) + "5,00", b(20) + "Visa      : " + b(14) + "5,00", "" } },
        { "included, pesetas", 1.10, "PTA", "0", 0, { { "10", 1 } },
            { b(4) + "Forma de Pago: Efectivo  : " + b(19) + "10", "" } },
        { "included, room", 1.10, "EUR", "0", 0, { { "10.00", 4, "12" } },
            { "Forma de Pago: Hab./Sal.   12 :" + b(11) + "10,00", "" } },
        { "included, invitation: the bill total", 1.10, "EUR", "0", 0,
            { { "3.00", 5, "7", "X~BENITO" } },
            { b(5) + "Forma de Pago: Invitación:" + b(13) + "10,00", b(5) + "Aut 7XBE NITO",
                b(5) + "Bono Personal", "" } },
        { "included, invitation under Tavon", 1.10, "EUR", "1", 0, { { "9.09", 5, "7", "X~INES" } },
            { b(5) + "Aut 7XIN ES", b(5) + "Invitacion", "" } },
        { "net, cash and card on paged paper", 0.10, "EUR", "0", 40,
            { { "10.00", 1 }, { "10.00", 2 } },
            { "", efectivo + " | 11,00@9TD{15}",
                b(5) + "Forma de Pago: Visa      :  | 11,00@9.8TD{15}", "" } },
        { "net, room", 0.10, "EUR", "0", 0, { { "10.00", 4, "12" } },
            { "Forma de Pago: Hab./Sal. 12 : | 11,00@9TD{15}", "" } },
        { "net, invitation", 0.10, "EUR", "0", 0, { { "10.00", 5, "7", "X~PACO" } },
            { b(5) + "Forma de Pago: Invitación: | 11,00@9TD", b(5) + "Aut 7XPA CO",
                b(5) + "Pruebas Menú", "" } },
        { "net, invitation under Tavon", 0.10, "EUR", "1", 0, { { "10.00", 5, "7", "X~PACO" } },
            { "" } },
    };
    int k = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        iva(c.f);
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Param.lTavon = QString::fromLatin1(c.tavon);
        nImpLineas = c.lineasPagina;
        const QString m = QStringLiteral("P%1").arg(k++);
        mesa(m, { { "Menú", 1, "10.00" } }, c.cobros);
        auto ll = cuentaPDA(m);
        ASSERT_TRUE(ImprimePreTicketLaserPDA(ll).ok()) << avisos.join(u'|').toStdString();
        const QStringList l = lineas();
        const QRegularExpression total(QStringLiteral("Total (Euros|Ptas)"));
        int i = 0;
        while (i < l.size() && !total.match(l[i]).hasMatch())
            ++i;
        ++i;
        if (i < l.size() && l[i] == u"----")
            ++i;
        EXPECT_EQ(l.mid(i, int(c.esperado.size())), c.esperado) << ver(l);
    }
}

// A handheld's foot: the signature block, the letterhead by lDrumelo, the thanks by the room's
// language (centred for none) and the German thanks, then the lines of continuous paper.
TEST_P(PreticketLaserCundro, AHandheldsFoot)
{
    sql(QStringLiteral("UPDATE BloquesCliente SET NombreIzq = 'Grupo Sur', NombreDer = 'Bar "
                       "Plaza' WHERE Bloque = 2"));
    const QString raya = b(6) + QString(18, u'_');
    const QStringList caja { "", b(3) + "Nombre/Name:" + QString(35, u'_'),
        b(6) + u'┌' + QString(25, u'─') + u'┐', "", b(40) + "Hab:_____", "", "",
        b(6) + u'└' + QString(25, u'─') + u'┘' };
    const QStringList cuatro { "", "", "", "" };
    struct Caso
    {
        const char *nombre;
        const char *drumelo, *firma, *fenko, *kestova, *prefactura, *aleman, *gracias;
        QStringList esperado; // the last lines
    };
    const Caso casos[] = {
        { "signature under Fenko 1: the box, then two blank lines", "0", "1", "1", "0", "1", "0",
            "0", caja + QStringList { "", "" } + cuatro },
        { "signature lines with the room", "0", "1", "0", "1", "1", "1", "0",
            QStringList { "    DANKE FÜR IHREN BESUCH", "", b(5) + "Hab:  - ", raya, "",
                b(40) + "Hab:_____", "", "", raya, "" }
                + cuatro },
        { "no guest and PreFactura 0: two blank lines", "0", "1", "0", "0", "0", "0", "0",
            QStringList { "", "" } + cuatro },
        { "no letterhead for lDrumelo 5, the rest prints", "5", "0", "0", "0", "1", "1", "0",
            QStringList { "    DANKE FÜR IHREN BESUCH" } + cuatro },
        { "letterhead 2", "2", "0", "2", "0", "1", "0", "0",
            QStringList { QString(52, u'─'), b(6) + "Grupo Sur" + b(13) + "Bar Plaza" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lDrumelo = QString::fromLatin1(c.drumelo);
        Param.lFirma = QString::fromLatin1(c.firma);
        Param.lFenko = QString::fromLatin1(c.fenko);
        Param.lKestova = QString::fromLatin1(c.kestova);
        Param.PreFactura = QString::fromLatin1(c.prefactura);
        Param.lAlemán = QString::fromLatin1(c.aleman);
        Param.lGracias = QString::fromLatin1(c.gracias);
        mesa(QStringLiteral("C"), { { "Menú", 1, "10.00" } });
        auto ll = cuentaPDA();
        ASSERT_TRUE(ImprimePreTicketLaserPDA(ll).ok()) << avisos.join(u'|').toStdString();
        const QStringList l = lineas();
        if (QString::fromLatin1(c.drumelo) == u"2")
            EXPECT_EQ(desde(QString(52, u'─'), 2), c.esperado) << ver(l);
        else {
            EXPECT_EQ(l.mid(l.size() - c.esperado.size()), c.esperado) << ver(l);
            EXPECT_TRUE(l.filter(QString(52, u'─')).isEmpty()) << ver(l);
        }
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'C'"));
    }

    // The thanks: a room without a language gets the Spanish text centred on the page.
    Param.lFirma = Param.lFenko = Param.lAlemán = Param.lDrumelo = QStringLiteral("0");
    Param.lGracias = QStringLiteral("1");
    mesa(QStringLiteral("C"), { { "Menú", 1, "10.00" } });
    auto ll = cuentaPDA();
    ASSERT_TRUE(ImprimePreTicketLaserPDA(ll).ok()) << avisos.join(u'|').toStdString();
    const auto &textos = hoja().textos();
    const auto gracias = std::find_if(textos.begin(), textos.end(),
        [](const auto &t) { return t.texto == u"GRACIAS POR SU VISITA"; });
    ASSERT_NE(gracias, textos.end()) << ver(lineas());
    EXPECT_EQ(gracias->alineacion, QStringLiteral("C"));
}

// Pesetas, prices before tax at 0.07 and no payment: the summary of the bill's own 1000, not of
// whatever total the sales screen shows.
TEST_P(PreticketLaserCundro, AHandheldsSummaryIsOfItsOwnLines)
{
    cMonedaDpto = QStringLiteral("PTA");
    iva(0.07);
    mesa(QStringLiteral("C"), { { "Menú", 1, "1000" } });
    auto ll = cuentaPDA();
    ll.venta.total = Importe::fromUnits(50000);
    ASSERT_TRUE(ImprimePreTicketLaserPDA(ll).ok()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(desde(b(11) + "Sub", 3),
        QStringList({ b(11) + "Sub   Total        :" + QStringLiteral("1.000").rightJustified(21),
            b(11) + "I.V.A.   (" + QStringLiteral("7,00").rightJustified(5)
                + "%)  :" + QStringLiteral("70").rightJustified(21),
            b(11) + " Pts  I.V.A Incl.  :" + QStringLiteral("1.070").rightJustified(21) }))
        << ver(lineas());
}

// A handheld's bad input: a table without lines begins no document and takes no number; a
// department without a printer and a statement the database refuses fail with nothing numbered
// and one error row, and are told; a Null method or amount in a slot that is reached reads as
// 0 (no method: no line; no amount: the slots end); a missing profile (last: its row is gone)
// is told by its loader and the bill goes on.
TEST_P(PreticketLaserCundro, AHandheldsBadInput)
{
    struct Caso
    {
        const char *nombre;
        const char *preparacion; // SQL run on the site first, %1 the table
        std::vector<Slot> cobros;
        bool rehusaMarca;
        bool imprime;
        const char *aviso; // the one notice shown, or none
        QStringList pagos; // the lines after the total when it prints
    };
    const QString efectivo = b(5) + "Forma de Pago: Efectivo  : ";
    const Caso casos[] = {
        { "no printer", "UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1", {},
            false, false, "no tiene impresora", {} },
        { "a refused marking", nullptr, {}, true, false, "marca rechazada", {} },
        { "a Null method in a reached slot", "UPDATE TiraAbierta SET Fp1 = NULL WHERE Mesa = '%1'",
            { { "10.00", 1 }, { "5.00", 2 } }, false, true, nullptr,
            { efectivo + b(13) + "10,00", "" } },
        { "a Null amount ends the slots", "UPDATE TiraAbierta SET Imp1 = NULL WHERE Mesa = '%1'",
            { { "10.00", 1 }, { "5.00", 2 }, { "5.00", 2 } }, false, true, nullptr,
            { efectivo + b(13) + "10,00", "" } },
        { "a missing profile", "DELETE FROM Impresoras WHERE IdCodigoImpresora = 1", {}, false,
            true, "no está definida...", {} },
    };
    // A table without lines.
    const int numero = contador();
    auto vacia = cuentaPDA(QStringLiteral("no-existe"));
    EXPECT_TRUE(ImprimePreTicketLaserPDA(vacia).ok());
    EXPECT_FALSE(ObjImpresion);
    EXPECT_EQ(contador(), numero);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();

    int k = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dejaDeRehusar();
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets' WHERE "
                           "IdDepartamento = 1"));
        const QString m = QStringLiteral("M%1").arg(k++);
        mesa(m, { { "Menú", 1, "10.00" } }, c.cobros);
        if (c.preparacion)
            sql(QString::fromUtf8(c.preparacion).replace(QStringLiteral("%1"), m));
        if (c.rehusaMarca)
            rehusa("UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
        const int antes = contador(), errores0 = errores();
        avisos.clear();
        ObjImpresion.reset();
        auto ll = cuentaPDA(m);
        const Status st = ImprimePreTicketLaserPDA(ll);
        EXPECT_EQ(st.ok(), c.imprime) << st.error().toStdString();
        if (c.aviso) {
            EXPECT_TRUE(avisos.join(u'|').contains(QString::fromUtf8(c.aviso)))
                << avisos.join(u'|').toStdString();
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        }
        EXPECT_EQ(contador(), antes + (c.imprime ? 1 : 0));
        EXPECT_EQ(errores(), errores0 + (c.imprime ? 0 : 1));
        if (!c.imprime) {
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE "
                                                 "Mesa = ? AND (Edo <> 'Abierta' OR N_Tiquet "
                                                 "<> 0)"),
                              { m })
                          ->toInt(),
                0);
            continue;
        }
        ASSERT_TRUE(ObjImpresion);
        EXPECT_TRUE(hoja().finalizado());
        if (c.pagos.isEmpty())
            continue;
        const QStringList l = lineas();
        int i = 0;
        while (i < l.size() && !l[i].contains(QStringLiteral("Total Euros")))
            ++i;
        ++i;
        if (i < l.size() && l[i] == u"----")
            ++i;
        EXPECT_EQ(l.mid(i, int(c.pagos.size())), c.pagos) << ver(l);
    }
}

KUZ_INSTANTIATE_DB_TEST(PreticketLaserCundro);

// Two terminals on their own connections.
class PreticketLaserCundroRace : public PreticketLaserCundro
{
};

// Another terminal numbers a fresh table and holds its lines while this one bills it, in each
// style and for a handheld: both bills carry one number and the counter moves by one.
TEST_P(PreticketLaserCundroRace, TwoBillsOfOneFreshTableTakeOneNumber)
{
    for (const char *estilo : { "RC", "RV", "RP" }) {
        const QString m = QString::fromLatin1(estilo);
        mesa(m, { { "Caña", 2, "2.50" }, { "Menú", 1, "10.00" } });
        const int antes = contador();
        int suyo = -1;
        QString fallo;
        std::thread otra = test::numeraDesdeOtroTerminal(database(), m, suyo, fallo);
        auto ll = m == u"RP" ? cuentaPDA(m) : cuenta(m);
        const Status st = m == u"RP" ? ImprimePreTicketLaserPDA(ll) : imprime(ll, m == u"RV");
        otra.join();
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_TRUE(fallo.isEmpty()) << fallo.toStdString();
        EXPECT_EQ(suyo, antes);
        const QString primera = lineas().front();
        EXPECT_TRUE(primera.contains(QString::number(antes))) << primera.toStdString();
        EXPECT_EQ(contador(), antes + 1);
        EXPECT_EQ(test::marcasMesa(db(), 1, m, "N_Tiquet, Edo"),
            QStringList(2, QStringLiteral("%1/Pendiente").arg(antes)));
    }
}

// A line another terminal books while the bill prints is not on the bill and stays open,
// unnumbered; the pending slot goes only to the rows the bill read (from the sales screen; a
// handheld's bill writes none).
TEST_P(PreticketLaserCundroRace, ALineBookedWhileTheBillPrintsStaysOpen)
{
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    struct Quita
    {
        ~Quita() { GanchoTrasNumerar() = {}; }
    } quita;
    for (const bool pda : { false, true }) {
        SCOPED_TRACE(pda ? "handheld" : "sales screen");
        const QString m = pda ? QStringLiteral("RP") : QStringLiteral("R");
        mesa(m, { { "Caña", 2, "2.50" }, { "Menú", 1, "10.00" } });
        bool reservada = false;
        GanchoTrasNumerar() = [&] {
            reservada = otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                                  "Secuencia, Comensales, Categoria, Codigo, "
                                                  "\"Desc\", Unidades, Importe, Edo, N_Tiquet, "
                                                  "Albaran, Camarero, Moneda, Imp0, Fp0, Dto) "
                                                  "VALUES (1, ?, 3, 2, 1, 101, 'Tarta', 1, 4, "
                                                  "'Abierta', 0, 0, 7, 'EUR', 0, 0, 0)"),
                                { m })
                            .ok();
        };
        const int antes = contador();
        auto ll = pda ? cuentaPDA(m) : cuenta(m);
        if (!pda)
            ll.origen = Llamador::Ventas;
        ASSERT_TRUE((pda ? ImprimePreTicketLaserPDA(ll) : imprime(ll)).ok())
            << avisos.join(u'|').toStdString();
        ASSERT_TRUE(reservada);
        const QString leida = QString::number(antes) + (pda ? "/Pendiente/4/0" : "/Pendiente/4/1");
        EXPECT_EQ(test::marcasMesa(db(), 1, m, "N_Tiquet, Edo, Camarero, Fp0"),
            QStringList({ leida, leida, QStringLiteral("0/Abierta/7/0") }));
        EXPECT_TRUE(lineas().filter(QStringLiteral("Tarta")).isEmpty());
    }
}

// A failure after the number is taken, before the marks commit: nothing changes (no number
// spent, no row marked), no page is drawn, one error row and the notice; for a handheld too.
TEST_P(PreticketLaserCundroRace, AFailureAfterTheNumberIsTakenChangesNothing)
{
    for (const bool pda : { false, true }) {
        SCOPED_TRACE(pda ? "handheld" : "charging dialog");
        const QString m = pda ? QStringLiteral("FP") : QStringLiteral("F");
        mesa(m, { { "Caña", 2, "2.50" } });
        const int antes = contador();
        const int fallos = errores();
        avisos.clear();
        rehusa("UPDATE", QStringLiteral("TiraAbierta"), QStringLiteral("NEW.Edo = 'Pendiente'"));
        auto ll = pda ? cuentaPDA(m) : cuenta(m);
        EXPECT_FALSE((pda ? ImprimePreTicketLaserPDA(ll) : imprime(ll)).ok());
        dejaDeRehusar();
        EXPECT_EQ(contador(), antes);
        EXPECT_EQ(test::marcasMesa(db(), 1, m, "N_Tiquet, Edo"),
            QStringList { QStringLiteral("0/Abierta") });
        EXPECT_FALSE(ObjImpresion);
        EXPECT_TRUE(fines.isEmpty());
        EXPECT_EQ(errores(), fallos + 1);
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].contains(
            QStringLiteral("No se ha podido imprimir la cuenta de la mesa %1").arg(m)))
            << avisos[0].toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(PreticketLaserCundroRace);

// The rate labels of a handheld's bill: fixed texts by form, currency and payment type; only
// a figure of exactly 1.16 reads "16%".
TEST(EtiquetasTasaPDA, TheLabelsByFormCurrencyAndPayment)
{
    const QString t = QStringLiteral("IVA");
    struct Caso
    {
        double f;
        bool pesetas;
        int tipo;
        const char *impuesto, *total;
    };
    const Caso casos[] = {
        { 0.10, true, 0, "IVA8%", "Total Pts.:" },
        { 0.0, true, 0, "IVA8%", "Total Pts.:" },
        { 0.10, false, 0, "IVA18%", "Total Euros.:" },
        { 0.08, false, 0, "IVA8%", "Total Euros.:" },
        { 0.0, false, 0, "IVA0%", "Total Euros.:" },
        { 1.16, true, 0, "", "IVA16%" },
        { 1.10, true, 0, "", "IVA7%" },
        { 1.16, false, 2, "", "IVA16%" },
        { 1.1600001, false, 0, "", "IVA16%" },
        { 1.161, false, 0, "IVA16,1%", "IVA7%" },
        { 1.10, false, 2, "IVA7%", "IVA7%" },
        { 1.10, false, 3, "IVA7%", "IVA7%" },
        { 1.10, false, 1, "IVA10%", "IVA7%" },
        { 1.21, false, 4, "IVA21%", "IVA7%" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.f << " " << c.pesetas << " " << c.tipo);
        const EtiquetasTasa e = EtiquetasTasaPDA(c.f, c.pesetas, c.tipo, t);
        EXPECT_EQ(e.impuesto, QString::fromLatin1(c.impuesto));
        EXPECT_EQ(e.total, QString::fromLatin1(c.total));
    }
}

} // namespace preticket_cundro
