// The open table's pre-invoice on a page printer: its caption block and column heads, its
// numbering by kind, its four-column lines, its euro totals, its payment and closing
// differences, its end of document, and two terminals printing one table at once.
#include "printing/bill/PrefacturaLaser.h"

#include "data/tira/LineaTira.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/HojaRegistro.h"
#include "printing/bill/MesaFixture.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/EnlaceHotelFalso.h"
#include "support/SitioDemoCuenta.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <barrier>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace prefactura_laser {
namespace {

class PrefacturaLaser : public test::SitioDemoCuenta
{
protected:
    void SetUp() override
    {
        SitioDemoCuenta::SetUp();
        if (IsSkipped())
            return;
        Param.PreFactura = QStringLiteral("1");
        Param.cImpuesto = QStringLiteral("IVA ");
        Param.lTamañoLetraLaser = QStringLiteral("9");
        Param.lTipoLetraLaser = QStringLiteral("DejaVu Sans");
        for (QString *p : { &Param.lImprimeNomCamareroTicket, &Param.lRutaImagenPieTicket,
                 &Param.lImprimeEMF, &Param.lImpH5000, &Param.lRestPelmok, &Param.lAmpliaMesa,
                 &Param.lInviCoste, &Param.lMuestraPta, &Param.lWostrin, &Param.lGracias,
                 &Param.lDonativo, &Param.lTicketconTips, &Param.lFirma, &Param.lFirmaPreticket,
                 &Param.lFenko, &Param.l5000, &Param.lNoImprimirPrecio0, &Param.lDrumelo })
            *p = QStringLiteral("0");
        Param.lTiquetLaserEstrecho = 0;
        Param.nCabecera = 0;
        Param.nMargenIzq = 0;
        sql(QStringLiteral(
            "UPDATE Formas_Pago SET ImprimePieTicket = 0;"
            "UPDATE Departamentos SET IdCodIVA = 1, IVA = 10 WHERE IdDepartamento = 1;"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, NoImprimir, "
            "ResaltaTicket, PrecioLibre, PrecioCoste) VALUES (90, 1, 'Agua', 0, 0, 0, 0, 1.5), "
            "(90, 2, 'Servicio de mesa', 0, 1, 0, 0, 0)"));
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        SitioDemoCuenta::TearDown();
    }

    LlamadaPrefacturaLaser prefactura(const QString &mesa)
    {
        LlamadaPrefacturaLaser ll;
        ll.IdDepartamento = 1;
        ll.Mesa = mesa;
        ll.Camarero = 4;
        ll.origen = Llamador::Otro;
        ll.venta.codDpto = 1;
        ll.abrePagina = test::abreHojaRegistro(fines);
        return ll;
    }
    // The page of the pre-invoice of `mesa`, printed with a page length of `lineas`.
    QStringList imprime(const QString &mesa, int lineas = 60)
    {
        auto ll = prefactura(mesa);
        ll.abrePagina = [lineas, inner = ll.abrePagina](const QString &i) {
            Perfil.nImpLineas = lineas;
            return inner(i);
        };
        const Status st = ImprimePrefacturaLaser(ll);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        return ObjImpresion ? pagina() : QStringList();
    }
    RegistroPagina &hoja() { return static_cast<RegistroPagina &>(*ObjImpresion); }
    // The page, a line per entry: "text@x" ("text@6TD" for a text ending at x), "**text**"
    // when bold, "{11}" when not at 9 points; the items of one line joined by " | ".
    QStringList pagina()
    {
        QStringList out;
        double y = -1;
        for (const TextoRegistrado &t : hoja().textos()) {
            const bool td = t.alineacion == QLatin1String("TD");
            const bool tc = t.alineacion == QLatin1String("TC");
            const double x = std::round((td          ? t.x + t.ancho
                                                : tc ? t.x + t.ancho / 2
                                                     : t.x)
                                 * 100)
                / 100;
            QString s = t.fuente.negrita ? QStringLiteral("**%1**").arg(t.texto) : t.texto;
            s += u'@' + QString::number(x)
                + (td        ? QStringLiteral("TD")
                        : tc ? QStringLiteral("TC")
                             : QString());
            if (t.fuente.tamano != 9)
                s += QStringLiteral("{%1}").arg(t.fuente.tamano);
            if (!out.isEmpty() && std::abs(t.y - y) < 1e-9)
                out.back() += QStringLiteral(" | ") + s;
            else
                out << s;
            y = t.y;
        }
        return out;
    }
    // The lines under the one starting with `desde`, up to the totals.
    static QStringList lineasBajo(const QStringList &p, const QString &desde)
    {
        QStringList out;
        qsizetype i = 0;
        while (i < p.size() && !p[i].startsWith(desde))
            ++i;
        for (++i; i < p.size() && !p[i].contains(QStringLiteral("Total")); ++i)
            out << p[i];
        return out;
    }
    // The lines from the one starting with `desde`, `n` of them.
    static QStringList tramo(const QStringList &p, const QString &desde, int n)
    {
        for (qsizetype i = 0; i < p.size(); ++i)
            if (p[i].startsWith(desde))
                return p.mid(i, n);
        return { QStringLiteral("(no está: %1)").arg(desde) };
    }
    struct Linea
    {
        int codigo = 1;
        const char *importe = "10.00";
        double unidades = 1;
        const char *desc = "Plato";
    };
    // A fresh table of department 1 with `lineas` of category 90.
    void mesaNueva(const QString &mesa, std::initializer_list<Linea> lineas)
    {
        int &s = m_secuencias[mesa];
        for (const Linea &l : lineas)
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                         "Comensales, Categoria, Codigo, \"Desc\", Unidades, "
                                         "Importe, Edo, N_Tiquet, Albaran, TicketInvitacion, "
                                         "Camarero, Moneda, Imp0, Fp0, Dto) VALUES (1, ?, ?, 2, "
                                         "90, ?, ?, ?, ?, 'Abierta', 0, 0, 0, 1, 'EUR', 0, 0, 0)"),
                        { mesa, ++s, l.codigo,
                            l.desc ? QVariant(QString::fromUtf8(l.desc))
                                   : QVariant(QMetaType(QMetaType::QString)),
                            l.unidades, QString::fromLatin1(l.importe) })
                    .ok());
    }
    int contador(const char *columna = "Tiquet") { return test::contadorDpto(db(), 1, columna); }

    QStringList fines;
    std::map<QString, int> m_secuencias; // booking order per table across calls
};

QString p25(const char *t)
{
    return QString::fromUtf8(t).leftJustified(25, u' ', true);
}

// An open table of the ticket kind: the caption block in bold at 7 with its values at 9, the
// number taken once; two empty lines and the bold Catalan heads at 0, 7, 9 and 10.5.
TEST_P(PrefacturaLaser, TheCaptionBlockAndTheHeadsOfAnOpenTable)
{
    mesaNueva(QStringLiteral("P"), { {} });
    const int n = contador();
    const QStringList p = imprime(QStringLiteral("P"));
    EXPECT_EQ(tramo(p, QStringLiteral("**TIQUET: **"), 8),
        QStringList({ QStringLiteral("**TIQUET: **@7 |  %1@9").arg(n),
            QStringLiteral("**Data:**@7 | 31/12/2026@9"), QStringLiteral("**Taula:**@7 | P@9"),
            QStringLiteral("**Cambrer: **@7 |  4@9"), QStringLiteral("**Comensales: **@7 |  2@9"),
            QStringLiteral("@0"), QStringLiteral("@0"),
            QStringLiteral("**Concepte**@0 | **Quantitat**@7 | **Preu**@9 | **Import**@10.5") }))
        << p.join(u'\n').toStdString();
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(nTiquetActual, n);
    EXPECT_TRUE(hoja().finalizado());
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("P"), "N_Tiquet, Edo"),
        QStringList({ QStringLiteral("%1/Pendiente").arg(n) }));
    // Printed again, the table keeps its number.
    imprime(QStringLiteral("P"));
    EXPECT_EQ(contador(), n + 1);
}

// The document number by kind, open table or close, and the number the first line holds: a
// delivery note takes one only in a close, an invitation keeps the dialog's, a ticket takes one
// whenever it has none.
TEST_P(PrefacturaLaser, TheNumberByKindAndStoredNumber)
{
    struct Caso
    {
        const char *mesa;
        bool albaran;
        int nTiquet, nAlbaran, invitacion;
        const char *documento; // after "TIQUET: "
        int tiquets, albaranes; // counters moved
        int nAlbaranGlobal;
    };
    const int t = contador(), a = contador("Albaran");
    const Caso casos[] = {
        { "K1", true, 0, 5, 0, " 5", 0, 0, 5 },
        { "K2", true, 0, 0, 0, " 0", 0, 0, 0 },
        { "K3", false, 0, 0, 9, " 0", 0, 0, 0 },
        { "K4", false, 0, 0, 0, nullptr, 1, 0, 0 },
        { "K5", false, 12, 0, 0, " 12", 0, 0, 0 },
    };
    int tiquets = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mesa);
        const QString m = QString::fromLatin1(c.mesa);
        mesaNueva(m, { {} });
        sql(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = %1, Albaran = %2, "
                           "TicketInvitacion = %3 WHERE Mesa = '%4'")
                .arg(c.nTiquet)
                .arg(c.nAlbaran)
                .arg(c.invitacion)
                .arg(m));
        lEsAlbaran = c.albaran;
        nAlbaran = 77;
        const QString esperado
            = c.documento ? QString::fromLatin1(c.documento) : u' ' + QString::number(t + tiquets);
        tiquets += c.tiquets;
        const QStringList p = imprime(m);
        EXPECT_EQ(tramo(p, QStringLiteral("**TIQUET: **"), 1).value(0),
            QStringLiteral("**TIQUET: **@7 | %1@9").arg(esperado));
        EXPECT_EQ(contador(), t + tiquets);
        EXPECT_EQ(contador("Albaran"), a);
        EXPECT_EQ(nAlbaran, c.nAlbaranGlobal);
    }
}

// The lines in four columns: description, units, price and amount at 0, 7.5, 9.0 and 10.6;
// fractional units in the one-text form; a product not to print and 0 units print nothing;
// an invitation at cost is priced at the product's cost.
TEST_P(PrefacturaLaser, TheLinesInFourColumns)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        std::function<void()> ajuste;
        QStringList esperado; // the lines under the heads
    };
    const auto nada = [] {};
    const Caso casos[] = {
        { "one line", { { 1, "1.50", 2, "Agua" } }, nada,
            { p25("Agua") + "@0 | 2@7.5 | 1,50@9 | 3,00@10.6" } },
        { "one line of no units", { { 1, "1.50", 0, "Agua" } }, nada, {} },
        { "several, one not to print and one of no units",
            { { 1, "1.50", 2, "Agua" }, { 2, "1.00", 1, "Pan" }, { 1, "4.00", 0, "Café" } }, nada,
            { p25("Agua") + "@0 | 2@7.5 | 1,50@9 | 3,00@10.6" } },
        { "fractional units", { { 1, "2.00", 1.5, "Vino" }, { 1, "1.00", 1, "Pan" } }, nada,
            { "1,5 " + p25("Vino") + "    2,00    3,00@0",
                p25("Pan") + "@0 | 1@7.5 | 1,00@9 | 1,00@10.6" } },
        { "invitation at cost", { { 1, "4.00", 2, "Agua" }, { 2, "1.00", 1, "Pan" } },
            [] { Param.lInviCoste = QStringLiteral("1"); },
            { p25("Agua") + "@0 | 2@7.5 | 1,50@9 | 3,00@10.6" } },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams antes = Param;
        c.ajuste();
        const QString m = QStringLiteral("L%1").arg(++n);
        for (const Linea &l : c.lineas)
            mesaNueva(m, { l });
        sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = 5 WHERE Mesa = '%1'").arg(m));
        const QStringList p = imprime(m);
        Param = antes;
        EXPECT_EQ(lineasBajo(p, QStringLiteral("**Concepte**")), c.esperado)
            << p.join(u'\n').toStdString();
    }
}

// A part of a divided table prints the split's rows as its share of the part's stored charge, so
// they add up to what it is charged (they printed the table's whole rows, 10,00 on each part).
TEST_P(PrefacturaLaser, SplitRowsPrintThePartsStoredAmount)
{
    struct Caso
    {
        const char *nombre;
        const char *parte; // the part's stored food; its base at 1.10
        const char *base;
        QStringList esperado; // the split's rows
    };
    const Caso casos[] = {
        { "the first of 10,00 in 3", "3.34", "3.04",
            { p25("Menu") + "@0 | 1@7.5 | 10,00@9 | 3,34@10.6" } },
        { "a third of 11,00 less 10 %", "3.30", "3.00",
            { p25("Paella") + "@0 | 1@7.5 | 7,00@9 | 2,10@10.6",
                p25("Vino") + "@0 | 2@7.5 | 2,00@9 | 1,20@10.6" } },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString m = QStringLiteral("P%1").arg(++n);
        mesaNueva(m, { { 1, c.parte, 1, "Particion Factura" } });
        sql(QStringLiteral("DELETE FROM Escote;"
                           "UPDATE TiraAbierta SET Fp0 = 5, Escote = 1, MesaEscote = 40, "
                           "BaseParte = %2, ComidaParte = %3, BebidaParte = 0, OtrosParte = 0 "
                           "WHERE Mesa = '%1'")
                .arg(m, QLatin1String(c.base), QLatin1String(c.parte)));
        if (n == 1)
            sql(QStringLiteral("INSERT INTO Escote (Departamento, Mesa, Secuencia, Categoria, "
                               "Codigo, \"Desc\", Unidades, Importe) VALUES "
                               "(1, '40', 1, 90, 1, 'Menu', 1, 10)"));
        else
            sql(QStringLiteral("INSERT INTO Escote (Departamento, Mesa, Secuencia, Categoria, "
                               "Codigo, \"Desc\", Unidades, Importe, CobroDivision, DtoDivision) "
                               "VALUES (1, '40', 1, 90, 1, 'Paella', 1, 7, 9.9, 1.1), "
                               "(1, '40', 2, 90, 1, 'Vino', 2, 2, 9.9, 1.1)"));
        const QStringList p = imprime(m);
        EXPECT_EQ(
            lineasBajo(p, QStringLiteral("**Concepte**")).mid(0, c.esperado.size()), c.esperado)
            << p.join(u'\n').toStdString();
    }
}

// The euro totals at 1.10: without a discount "Total € " bold and two points larger, then the
// bold heads and the tax row; with 10 % off a net of 100,00 the discount ends at 6.0 and the
// total becomes 99,00; a room charge takes no discount. A font size of 0 is the page's 9.
TEST_P(PrefacturaLaser, TheEuroTotals)
{
    struct Caso
    {
        const char *nombre;
        int dto;
        int fp0;
        QStringList esperado;
        const char *tamano = "9";
        const char *precio = "110.00";
        int lineas = 1; // of products 1, 2, ...
    };
    const Caso casos[] = {
        { "no discount", 0, 1,
            { "**Total € **@0{11} | **110,00**@10.3{11}", "****@0", "**Base**@7.5 | **IVA**@9",
                "IVA 10%:@0 | 100,00@7.5 | 10,00@9 | 110,00@10.5" } },
        { "no discount, font size 0", 0, 1,
            { "**Total € **@0{11} | **110,00**@10.3{11}", "****@0", "**Base**@7.5 | **IVA**@9",
                "IVA 10%:@0 | 100,00@7.5 | 10,00@9 | 110,00@10.5" },
            "0" },
        { "10 % off", 10, 1,
            { "Total Euros IVA 10%:@1 | 110,00@9TD", "Base@7.5 | IVA@9",
                "Descuento 10 %:@1 | 10,00-@6TD", "Base@7.5 | 90,00@9TD",
                "IVA 10%:@0 | 90,00@7.5 | 9,00@9 | 99,00@10.5" } },
        { "room charge", 10, 4,
            { "Total Euros IVA 10%:@1 | 110,00@9TD", "Base@7.5 | IVA@9",
                "IVA 10%:@0 | 100,00@7.5 | 10,00@9 | 110,00@10.5" } },
        // Three of 3,47 less 10 % are charged 9,37 (1,04 off the total), not 9,35 rebuilt from
        // the lines' nets (9,45, each rounded); the discount is what leaves the base, 9,46 - 8,52.
        { "10 % off three of 3,47", 10, 1,
            { "Total Euros IVA 10%:@1 | 10,41@9TD", "Base@7.5 | IVA@9",
                "Descuento 10 %:@1 | 0,94-@6TD", "Base@7.5 | 8,52@9TD",
                "IVA 10%:@0 | 8,52@7.5 | 0,85@9 | 9,37@10.5" },
            "9", "3.47", 3 },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString m = QStringLiteral("E%1").arg(++n);
        for (int codigo = 1; codigo <= c.lineas; ++codigo)
            mesaNueva(m, { { codigo, c.precio, 1, "Menú" } });
        sql(QStringLiteral("UPDATE TiraAbierta SET Dto = %1, Fp0 = %2 WHERE Mesa = '%3'")
                .arg(c.dto)
                .arg(c.fp0)
                .arg(m));
        Param.lTamañoLetraLaser = QString::fromLatin1(c.tamano);
        const QStringList p = imprime(m);
        Param.lTamañoLetraLaser = QStringLiteral("9");
        const QString inicio = c.dto ? QStringLiteral("Total Euros") : QStringLiteral("**Total");
        EXPECT_EQ(tramo(p, inicio, int(c.esperado.size())), c.esperado)
            << p.join(u'\n').toStdString();
    }
}

// A ticket less 10 % with a club amount prints the total the charge takes, the club off what
// the percentage left and the VAT put on once: 20,00 + 10,00 for a member at 5 % (1,23) comes
// to 25,64, 0,10 + 0,20 with a club of 0,05 to 0,21, and the club alone off 30,00 to 28,64.
TEST_P(PrefacturaLaser, TheTotalWithAClubAmountIsTheCharges)
{
    struct Caso
    {
        const char *nombre;
        const char *primera, *segunda;
        int dto;
        const char *club;
        QStringList esperado; // the discount, when one, and the total
    };
    const Caso casos[] = {
        { "20,00 + 10,00 socio", "20.00", "10.00", 10, "1.23", { "2,73-", "25,64" } },
        { "0,10 + 0,20 club", "0.10", "0.20", 10, "0.05", { "0,03-", "0,21" } },
        { "20,00 + 10,00 club sin porcentaje", "20.00", "10.00", 0, "1.23", { "28,64" } },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString m = QStringLiteral("K%1").arg(++n);
        mesaNueva(m, { { 1, c.primera, 1, "Plato" }, { 2, c.segunda, 1, "Agua" } });
        sql(QStringLiteral(
            "UPDATE TiraAbierta SET Dto = %1, DtoClub = %2, Fp0 = 1 WHERE Mesa = '%3'")
                .arg(c.dto)
                .arg(QString::fromLatin1(c.club), m));
        const QStringList p = imprime(m);
        QStringList vistos;
        for (const QString &l : p) {
            const QStringList partes = l.split(QStringLiteral(" | "));
            if (partes.size() < 2)
                continue;
            if (partes.front().startsWith(QStringLiteral("Descuento 10 %"))
                || partes.front() == QLatin1String("IVA 10%:@0"))
                vistos << partes.back().section(u'@', 0, 0);
        }
        EXPECT_EQ(vistos, c.esperado) << p.join(u'\n').toStdString();
    }
}

// The rate form's euro totals (VAT added, 10 %): subtotal, tax and the enlarged total at 9.0
// on an open table; a ticket discount at 4.0 first; an invitation's fixed tax line.
TEST_P(PrefacturaLaser, TheRateTotals)
{
    struct Caso
    {
        const char *nombre;
        int dto;
        int fp0;
        const char *inicio;
        QStringList esperado;
    };
    const QString b20(20, u' '), b25(25, u' ');
    const Caso casos[] = {
        { "cash", 0, 1, "     ",
            { b25 + "Subtotal  :@0 | 100,00@9TD", b20 + "IVA 10%:@0 | 10,00@9TD",
                b20 + "Total Euros.:@0 | 110,00@9TD{15}" } },
        { "10 % off", 10, 1, "Descuento",
            { "Descuento 10 %@4 | 10,00-@10TD", b25 + "Subtotal  :@0 | 90,00@9TD",
                b20 + "IVA 10%:@0 | 9,00@9TD", b20 + "Total Euros.:@0 | 99,00@9TD{15}" } },
        { "invitation", 0, 5, "     ",
            { b20 + "Subtotal  :@0 | 100,00@9TD",
                b20 + "IVA 10%   :" + QString(16, u' ') + "10,00@0",
                b20 + "Total Euros.:@0 | 110,00@9TD" } },
    };
    sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 2, IVA = 10 WHERE IdDepartamento = 1"));
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString m = QStringLiteral("T%1").arg(++n);
        mesaNueva(m, { { 1, "100.00", 1, "Menú" } });
        sql(QStringLiteral("UPDATE TiraAbierta SET Dto = %1, Fp0 = %2 WHERE Mesa = '%3'")
                .arg(c.dto)
                .arg(c.fp0)
                .arg(m));
        const QStringList p = imprime(m);
        EXPECT_EQ(tramo(p, QString::fromLatin1(c.inicio), int(c.esperado.size())), c.esperado)
            << p.join(u'\n').toStdString();
    }
}

// The document and table lines and the heads by lImpH5000 and lRestPelmok on an open table:
// the fixed-width lines, or the establishment's line with the "Factura: " table line; neither
// prints the caption block.
TEST_P(PrefacturaLaser, TheHeaderBySwitches)
{
    const QString b5(5, u' ');
    mesaNueva(QStringLiteral("S1"), { {} });
    Param.lImpH5000 = QStringLiteral("1");
    int n = contador();
    QStringList p = imprime(QStringLiteral("S1"));
    Param.lImpH5000 = QStringLiteral("0");
    EXPECT_EQ(tramo(p, b5 + QStringLiteral("Tiquet"), 4),
        QStringList({ b5 + "Tiquet    : " + QString::number(n).rightJustified(9) + "@0",
            b5 + "Mesa      :   S1" + QString(9, u' ') + "31-12-2026 / 23:59@0",
            b5 + "Camarero  :    4" + QString(7, u' ') + "Pax  :    2@0",
            b5 + "Uni Descripción           " + QString(10, u' ') + "P/U    Eur.@0" }))
        << p.join(u'\n').toStdString();
    EXPECT_FALSE(p.join(u'|').contains(QStringLiteral("TIQUET")));

    mesaNueva(QStringLiteral("S2"), { {} });
    Param.lRestPelmok = QStringLiteral("1");
    n = contador();
    p = imprime(QStringLiteral("S2"));
    Param.lRestPelmok = QStringLiteral("0");
    const QStringList cabeza = tramo(p, QStringLiteral("Factura: "), 2);
    EXPECT_EQ(cabeza,
        QStringList({ QStringLiteral("Factura: %1@0 | Mesa: S2@5 | Pax: 2@10TD").arg(n),
            QStringLiteral("Uni@0 | Descripción@1 | P/U@7.5 | Euros@9") }))
        << p.join(u'\n').toStdString();
    const qsizetype i = p.indexOf(cabeza.value(0));
    ASSERT_GT(i, 0);
    EXPECT_TRUE(p[i - 1].endsWith(QStringLiteral(" | 31-12-2026@5 | 23:59@10TD")))
        << p[i - 1].toStdString();
    EXPECT_FALSE(p.join(u'|').contains(QStringLiteral("TIQUET")));
}

// The payments: in the factor form a room slot prints nothing, an invitation only its
// authorisation line, a first cash slot nothing on a profile with a page length; no blank line
// follows them. The closing lines: a rule under the donation and under its total, the tips
// line, the signature lines, the thanks in three languages.
TEST_P(PrefacturaLaser, ThePaymentsAndTheClosingLines)
{
    mesaNueva(QStringLiteral("C"), { { 1, "10.00", 1, "Menú" } });
    sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = 1, Imp0 = 9.09, Fp1 = 4, Imp1 = 5, "
                       "Hab1 = '101', Fp2 = 5, Imp2 = 1, Hab2 = '7', Nom2 = 'JXIPGarcía' "
                       "WHERE Mesa = 'C'"));
    cTextoDonativo = QStringLiteral("Cáritas");
    Param.lDonativo = Param.lZelt = Param.lTicketconTips = Param.lFirma = QStringLiteral("1");
    Param.lGracias = QStringLiteral("3");
    Param.lLaser = QStringLiteral("1");
    const QStringList p = imprime(QStringLiteral("C"));
    const QStringList cola = tramo(p, QStringLiteral("IVA 10%:@0"), 22);
    const QString b(40, u' ');
    EXPECT_EQ(cola,
        QStringList({ "IVA 10%:@0 | 9,09@7.5 | 0,91@9 | 10,00@10.5", "Aut 7JIP García@0", "@0",
            "     Cáritas: 1,00@0", "                         Importe TOTAL: 1,00@0",
            "Gràcies per la seva visita@4.5TC", "Gracias por su visita@4.5TC",
            "Thanks for your visit@4.5TC", "@0", b + "Tips:______@0", "@0",
            QString(6, u' ') + QString(18, u'_') + "@0", "@0", QString(45, u' ') + "Hab:_____@0",
            "@0", QString(6, u' ') + QString(18, u'_') + "@0", "@0" }))
        << p.join(u'\n').toStdString();
    EXPECT_EQ(hoja().reglas().size(), 2u);
}

// The end of the document: the no-print toggle and a close drop it, the table stays numbered
// and pending; an empty table begins none; a department without a printer is told.
TEST_P(PrefacturaLaser, WhatEndsTheDocument)
{
    mesaNueva(QStringLiteral("N"), { {} });
    const int n = contador();
    auto ll = prefactura(QStringLiteral("N"));
    ll.venta.noImpresion = true;
    ASSERT_TRUE(ImprimePrefacturaLaser(ll).ok());
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("N"), "N_Tiquet, Edo"),
        QStringList({ QStringLiteral("%1/Pendiente").arg(n) }));

    ObjImpresion.reset();
    auto vacia = prefactura(QStringLiteral("no-existe"));
    ASSERT_TRUE(ImprimePrefacturaLaser(vacia).ok());
    EXPECT_FALSE(ObjImpresion);
    EXPECT_EQ(contador(), n + 1);

    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1"));
    Param.lImpresoraPred = QStringLiteral("0");
    auto sin = prefactura(QStringLiteral("N"));
    EXPECT_FALSE(ImprimePrefacturaLaser(sin).ok());
    EXPECT_FALSE(ObjImpresion);
    EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral("no tiene impresora")))
        << avisos.join(u'|').toStdString();
}

// The hotel's guest of every room but a blank one.
class HotelConHuesped : public test::EnlaceHotelFalso
{
public:
    QString NombreHuespedHabitacion(const QVariant &habitacion, int) override
    {
        return habitacion.toString() == QLatin1String("102") ? QStringLiteral("   ")
                                                             : QStringLiteral("Ana Ruiz");
    }
};

// The guest: from the margin on the line of "Client: " in the open case, at 9 in a close, none
// for a blank name. In a close: the captions of a close, a delivery note numbered from its
// counter, an invitation at cost zeroing the staged rows read, and the document dropped.
TEST_P(PrefacturaLaser, TheGuestAndAClosesPreInvoice)
{
    hotel::InstalaEnlaceHotel(std::make_shared<HotelConHuesped>());
    mesaNueva(QStringLiteral("H"), { {} });
    mesaNueva(QStringLiteral("B"), { {} });
    sql(QStringLiteral("UPDATE TiraAbierta SET Habitacion = '101' WHERE Mesa = 'H';"
                       "UPDATE TiraAbierta SET Habitacion = '102' WHERE Mesa = 'B'"));
    EXPECT_EQ(tramo(imprime(QStringLiteral("H")), QStringLiteral("**Client: **"), 1),
        QStringList { QStringLiteral("**Client: **@7 | 101 - Ana Ruiz@0") });
    EXPECT_EQ(tramo(imprime(QStringLiteral("B")), QStringLiteral("**Comensales"), 2).value(1),
        QStringLiteral("@0"));

    sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = 5 WHERE Mesa = 'H'"));
    ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("H")).ok());
    lLeeDeTemporal = true;
    lEsAlbaran = true;
    Param.lInviCoste = QStringLiteral("1");
    const int albaran = contador("Albaran");
    const QStringList p = imprime(QStringLiteral("H"));
    EXPECT_EQ(tramo(p, QStringLiteral("**TIQUET: **"), 6),
        QStringList({ QStringLiteral("**TIQUET: **@7 |  %1@9").arg(albaran),
            QStringLiteral("**Data **@7 | 31/12/2026@9"), QStringLiteral("**Taula **@7 | H@9"),
            QStringLiteral("**Cambrer: **@7 |  4@9"), QStringLiteral("**Comensals: **@7 |  2@9"),
            QStringLiteral("**Client: **@7 | 101 - Ana Ruiz@9") }))
        << p.join(u'\n').toStdString();
    EXPECT_EQ(contador("Albaran"), albaran + 1);
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_FALSE(hoja().finalizado());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraTemp WHERE Importe <> 0 OR "
                                         "Imp0 <> 0 OR Imp0Iva <> 0 OR Imp4Iva <> 0"))
                  ->toInt(),
        0);
}

KUZ_INSTANTIATE_DB_TEST(PrefacturaLaser);

// Two terminals on their own connections: two pre-invoices of one fresh table at once give one
// number; a line booked while the pre-invoice prints stays open.
class PrefacturaLaserRace : public PrefacturaLaser
{
};

TEST_P(PrefacturaLaserRace, TwoPreInvoicesOfOneTableTakeOneNumber)
{
    constexpr int kMesas = 6;
    for (int m = 0; m < kMesas; ++m)
        mesaNueva(QStringLiteral("R%1").arg(m), { {}, {}, {} });
    const int antes = contador();
    std::vector<int> suyos(kMesas, -1), nuestros(kMesas, -1);
    QStringList fallosSuyos;
    std::barrier salida(2);
    std::thread otro([&] {
        Db suya;
        const bool abierta = suya.open(database().settings()).ok();
        for (int m = 0; m < kMesas; ++m) {
            salida.arrive_and_wait();
            if (!abierta)
                continue;
            OrigenPreticket o;
            o.departamento = 1;
            o.mesa = QStringLiteral("R%1").arg(m);
            Numeracion num;
            num.contadorDpto = 1;
            num.camarero = 7;
            num.invitacion = true;
            LineasPreticket lineas;
            auto n = NumeraPreticket(suya, o, num, lineas);
            if (!n.ok())
                fallosSuyos << n.error();
            else
                suyos[size_t(m)] = n->tiquet;
        }
        suya.close();
    });
    for (int m = 0; m < kMesas; ++m) {
        salida.arrive_and_wait();
        auto ll = prefactura(QStringLiteral("R%1").arg(m));
        const Status st = ImprimePrefacturaLaser(ll);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        for (const TextoRegistrado &t : hoja().textos())
            if (std::abs(t.x - 9) < 1e-9 && nuestros[size_t(m)] < 0)
                nuestros[size_t(m)] = t.texto.trimmed().toInt();
    }
    otro.join();
    EXPECT_TRUE(fallosSuyos.isEmpty()) << fallosSuyos.join(u'|').toStdString();
    EXPECT_EQ(suyos, nuestros);
    EXPECT_EQ(contador(), antes + kMesas);

    // The other terminal numbers the table right as this one's numbering commits: it sees
    // this number, and the counter moves once.
    mesaNueva(QStringLiteral("G"), { {}, {} });
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    int suyo = -1;
    GanchoTrasNumerar() = [&] {
        GanchoTrasNumerar() = {};
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = QStringLiteral("G");
        Numeracion num;
        num.contadorDpto = 1;
        num.camarero = 7;
        LineasPreticket lineas;
        auto n = NumeraPreticket(*otra, o, num, lineas);
        suyo = n.ok() ? n->tiquet : -2;
    };
    struct Quita
    {
        ~Quita() { GanchoTrasNumerar() = {}; }
    } quita;
    const int n = contador();
    imprime(QStringLiteral("G"));
    EXPECT_EQ(suyo, n);
    EXPECT_EQ(nTiquetActual, n);
    EXPECT_EQ(contador(), n + 1);
}

TEST_P(PrefacturaLaserRace, ALineBookedWhileThePreInvoicePrintsStaysOpen)
{
    mesaNueva(QStringLiteral("R"), { {}, {} });
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    bool reservada = false;
    GanchoTrasNumerar() = [&] {
        reservada = otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                              "Secuencia, Comensales, Categoria, Codigo, "
                                              "Unidades, Importe, Edo, N_Tiquet, Albaran, "
                                              "Camarero, Moneda, Imp0, Fp0, Dto) VALUES (1, "
                                              "'R', 3, 2, 90, 1, 1, 10, 'Abierta', 0, 0, 7, "
                                              "'EUR', 0, 0, 0)"))
                        .ok();
    };
    struct Quita
    {
        ~Quita() { GanchoTrasNumerar() = {}; }
    } quita;
    const QString n = QString::number(contador());
    imprime(QStringLiteral("R"));
    ASSERT_TRUE(reservada);
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("R"), "N_Tiquet, Edo, Camarero"),
        QStringList({ n + QStringLiteral("/Pendiente/4"), n + QStringLiteral("/Pendiente/4"),
            QStringLiteral("0/Abierta/7") }));
}

KUZ_INSTANTIATE_DB_TEST(PrefacturaLaserRace);

} // namespace
} // namespace prefactura_laser
