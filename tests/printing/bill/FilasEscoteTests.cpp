// A part of a divided table lists the divided table's rows as its share of what the split kept
// on the part's lines, on every layout that lists them: the rows, the discount shown as within
// them and the total printed below them add up to the part's stored figures.
#include "charging/DivisionCuenta.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/DivisionLaser.h"
#include "printing/bill/HojaRegistro.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PrefacturaLaser.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/PreticketLaser.h"
#include "printing/bill/PreticketLaserCundro.h"
#include "printing/bill/PreticketNuevo.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/Impresion.h"
#include "support/SitioDemoCuenta.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace filas_escote {
namespace {

// The figure a printed line ends with, as the layouts print it ("3.334", "2.334,00", "3,34",
// "0,37-"), after any size code.
std::optional<Importe> cifra(const QString &linea)
{
    static const QRegularExpression numero(QStringLiteral("(-?)([0-9][0-9.,]*)(-?)\\s*$"));
    const QRegularExpressionMatch m = numero.match(linea);
    if (!m.hasMatch())
        return std::nullopt;
    QString t = m.captured(2);
    t.remove(u'.').replace(u',', u'.');
    auto i = Importe::fromText(t);
    if (!i.ok())
        return std::nullopt;
    return m.captured(1).isEmpty() && m.captured(3).isEmpty() ? *i : -*i;
}

class FilasEscoteTest : public test::SitioDemoCuenta
{
protected:
    void SetUp() override
    {
        SitioDemoCuenta::SetUp();
        if (IsSkipped())
            return;
        for (QString *p :
            { &Param.PreFactura, &Param.lImpH5000, &Param.lRestPelmok, &Param.lAmpliaMesa,
                &Param.lRutaImagenPieTicket, &Param.lImprimeEMF, &Param.lInviCoste,
                &Param.lTIncluido, &Param.lTavon, &Param.lWostrin, &Param.lMuestraPta,
                &Param.lNoMuestraPrecioArticuloa0, &Param.lDonativo, &Param.lTicketconTips,
                &Param.lFirmaPreticket, &Param.lFenko, &Param.lFirma, &Param.lAlemán, &Param.l5000,
                &Param.lDrumelo, &Param.lImprimeNomCamareroTicket, &Param.PreFacturaTexto })
            *p = QStringLiteral("0");
        Param.nCabecera = 0;
        Param.nMargenIzq = 0;
        Param.lTamañoLineaLaser = 5;
        Param.lPonOrdenPlatosxArticulo = 0;
    }

    // A recording sheet for a page layout.
    AbrePaginaPreticket hoja() { return test::abreHojaRegistro(fines, 200); }
    // The last sheet's rows top to bottom, the texts of one row joined by blanks.
    static QStringList renglones()
    {
        if (!ObjImpresion)
            return { QStringLiteral("<no sheet>") };
        const auto &h = static_cast<const RegistroPagina &>(*ObjImpresion);
        std::map<std::pair<int, qint64>, std::vector<const TextoRegistrado *>> filas;
        for (const TextoRegistrado &t : h.textos())
            filas[{ t.pagina, qRound64(t.y * 1000) }].push_back(&t);
        QStringList out;
        for (auto &[clave, textos] : filas) {
            std::stable_sort(textos.begin(), textos.end(),
                [](const TextoRegistrado *a, const TextoRegistrado *b) { return a->x < b->x; });
            QStringList r;
            for (const TextoRegistrado *t : textos)
                r << t->texto;
            if (!r.join(QString()).trimmed().isEmpty())
                out << r.join(u' ');
        }
        return out;
    }
    // The last job spooled to the receipt printer, line by line.
    QStringList trabajo()
    {
        const QList<QByteArray> t
            = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
        if (t.isEmpty())
            return { QStringLiteral("<no job>") };
        QStringList out;
        for (const QByteArray &l : t.last().split('\n'))
            out << QString::fromLatin1(QByteArray(l).replace('\0', QByteArray()).replace('\r', ""));
        return out;
    }
    // What a layout printed once it returned `st`: the last sheet's rows, or the receipt job.
    static QStringList hojaTras(const Status &st)
    {
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return renglones();
    }
    QStringList trabajoTras(const Status &st)
    {
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return trabajo();
    }
    // A page bill's call for `mesa`, drawn on a recording sheet.
    template <typename L> L pagina(const QString &mesa)
    {
        L ll = test::llamadaDeVenta<L>(mesa);
        ll.abrePagina = hoja();
        return ll;
    }
    QStringList fines;
};

// The same part of a divided table on each layout that lists the split's rows: each row prints
// its share of the part's stored amount (they printed the table's whole rows on every part), the
// part's share of the discount reads as within them, and the total below is the part's own.
TEST_P(FilasEscoteTest, EveryLayoutPrintsThePartsStoredShares)
{
    struct Fila
    {
        const char *desc;
        int unidades;
        const char *precio;
    };
    struct Caso
    {
        const char *nombre;
        const char *moneda;
        std::vector<Fila> filas;
        int dto;
    };
    const Caso casos[] = {
        { "10,00 in 3", "EUR", { { "Paella", 1, "10.00" } }, 0 },
        { "11,00 less 10 % in 3", "EUR", { { "Paella", 1, "7.00" }, { "Rioja", 2, "2.00" } }, 10 },
        { "10.000 pesetas in 3", "PTA", { { "Paella", 1, "7000" }, { "Rioja", 2, "1500" } }, 0 },
    };
    struct Maqueta
    {
        const char *nombre;
        // Prints part `mesa`, charged `parte`, and gives the lines printed.
        std::function<QStringList(const QString &mesa, Importe parte)> imprime;
        bool descuento; // the part's share of the discount is printed under the rows
        // The currency in which its total is not labelled "Total": the columned bill then ends
        // with it, the new page bill prints none in pesetas.
        const char *sinRotulo = "";
    };
    const Maqueta maquetas[] = {
        { "default bill",
            [&](const QString &mesa, Importe) {
                Preticket p;
                test::cuentaDeVenta(p, mesa);
                return trabajoTras(ImprimePreticketEstandar(p));
            },
            true },
        { "compressed bill",
            [&](const QString &mesa, Importe) {
                PreticketComprimido p;
                test::cuentaDeVenta(p, mesa);
                return trabajoTras(ImprimePreTicket(p));
            },
            true },
        { "split page bill",
            [&](const QString &mesa, Importe parte) {
                Param.lLaser = QStringLiteral("1");
                ReciboLaser p;
                test::cuentaDeVenta(p, mesa);
                p.llamador = Llamador::Otro;
                p.lImprimeNif = true;
                p.abrePagina = hoja();
                return hojaTras(ImprimeDivisionLaser(p, parte));
            },
            false },
        { "page bill",
            [&](const QString &mesa, Importe) {
                auto ll = pagina<LlamadaPreticketLaser>(mesa);
                return hojaTras(ImprimePreticketLaser(ll));
            },
            false },
        { "page pre-invoice",
            [&](const QString &mesa, Importe) {
                auto ll = pagina<LlamadaPreticketLaser>(mesa);
                return hojaTras(ImprimePrefacturaLaser(ll));
            },
            false },
        { "columned page bill",
            [&](const QString &mesa, Importe) {
                Param.lImpresionCundro = QStringLiteral("2");
                Param.lLaser = QStringLiteral("1");
                auto ll = pagina<LlamadaPreticketLaser>(mesa);
                return hojaTras(ImprimePreticketLaserCundro(ll));
            },
            false, "EUR" },
        { "new page bill",
            [&](const QString &mesa, Importe) {
                auto ll = pagina<LlamadaPreticketNuevo>(mesa);
                // This bill names its printer as "device;port".
                const char *impresora = "UPDATE Departamentos SET Impresora1 = '%1' WHERE "
                                        "IdDepartamento = 1; UPDATE Impresoras SET Impresora = "
                                        "'%1' WHERE IdCodigoImpresora = 1 AND Impresora = '%2'";
                sql(QString::fromLatin1(impresora).arg(
                    QLatin1String("Impresora Tickets;LPT1"), QLatin1String("Impresora Tickets")));
                const Status st = ImprimePreTicketNuevo(ll);
                sql(QString::fromLatin1(impresora).arg(
                    QLatin1String("Impresora Tickets"), QLatin1String("Impresora Tickets;LPT1")));
                return hojaTras(st);
            },
            true, "PTA" },
    };
    // The figure a line of `texto` ends with.
    const auto importeDe = [](const QStringList &lineas, const QString &texto,
                               bool desde = false) -> std::optional<Importe> {
        for (const QString &l : lineas)
            if (desde ? l.trimmed().startsWith(texto) : l.contains(texto))
                return cifra(l);
        return std::nullopt;
    };
    for (const Maqueta &m : maquetas) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(m.nombre) + ": " + c.nombre);
            cMonedaDpto = QString::fromLatin1(c.moneda);
            sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Escote"));
            int s = 0;
            for (const Fila &f : c.filas) {
                auto r = db().exec(
                    QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                   "Comensales, Categoria, Codigo, \"Desc\", Unidades, Importe, "
                                   "Edo, N_Tiquet, Albaran, Camarero, Moneda, Imp0, Fp0, Dto) "
                                   "VALUES (1, '71', ?, 2, 1, 101, ?, ?, ?, 'Abierta', 0, 0, 1, "
                                   "?, 0, 0, ?)"),
                    { ++s, QString::fromLatin1(f.desc), f.unidades, QString::fromLatin1(f.precio),
                        QString::fromLatin1(c.moneda), c.dto });
                ASSERT_TRUE(r.ok()) << r.error().toStdString();
            }
            charging::EntradaDivision e;
            e.departamento = 1;
            e.mesa = QStringLiteral("71");
            e.partes = 3;
            e.camarero = 4;
            e.comensales = QStringLiteral("2");
            e.moneda = QString::fromLatin1(c.moneda);
            e.articulo = { 9, 990 };
            auto d = charging::IniciaDivision(db(), e);
            ASSERT_TRUE(d.ok()) << d.error().toStdString();
            Importe mesa;
            for (int i = 0; i < e.partes; ++i) {
                SCOPED_TRACE(i + 1);
                const data::ParteDivision &parte = d->repartos.at(size_t(i));
                ObjImpresion.reset();
                const QStringList lineas = m.imprime(d->codigos.value(i), parte.total);
                const QString todo = lineas.join(u'\n');
                Importe filas;
                for (const Fila &f : c.filas) {
                    const auto fila = importeDe(lineas, QString::fromLatin1(f.desc));
                    ASSERT_TRUE(fila) << todo.toStdString();
                    // A part in pesetas was split in whole units, and so are its rows.
                    if (e.moneda == QLatin1String("PTA")) {
                        EXPECT_EQ(fila->redondea(0), *fila) << todo.toStdString();
                    }
                    filas += *fila;
                }
                EXPECT_EQ(filas, parte.total) << todo.toStdString();
                mesa += filas;
                const auto dto = importeDe(lineas, QStringLiteral("Descuento incluido"));
                if (m.descuento && !parte.descuento.isZero()) {
                    ASSERT_TRUE(dto) << todo.toStdString();
                    EXPECT_EQ(*dto, parte.descuento) << todo.toStdString();
                } else {
                    EXPECT_FALSE(dto) << todo.toStdString();
                }
                // Below the rows: the part's own line, and the bill's total.
                EXPECT_EQ(importeDe(lineas, QStringLiteral("Parte de cuenta")), parte.total)
                    << todo.toStdString();
                if (qstrcmp(m.sinRotulo, c.moneda) != 0) {
                    EXPECT_EQ(importeDe(lineas, QStringLiteral("Total"), true), parte.total)
                        << todo.toStdString();
                } else if (e.moneda == QLatin1String("EUR")) {
                    EXPECT_EQ(cifra(lineas.value(lineas.size() - 1)), parte.total)
                        << todo.toStdString();
                }
            }
            EXPECT_EQ(mesa, d->cobro);
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(FilasEscoteTest);

} // namespace
} // namespace filas_escote
