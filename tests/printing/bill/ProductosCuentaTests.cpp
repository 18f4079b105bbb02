// Each bill layout reads the table's products once: its lines' description and flag lookups
// cost no round trip of their own, however many groups the table has.
#include "printing/PerfilImpresora.h"
#include "printing/bill/HojaRegistro.h"
#include "printing/bill/DivisionLaser.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/PrefacturaLaser.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/PreticketComidaBebida.h"
#include "printing/bill/PreticketLaser.h"
#include "printing/bill/PreticketLaserCundro.h"
#include "printing/bill/PreticketNuevo.h"
#include "printing/bill/PreticketServicio.h"
#include "printing/bill/PreticketSoloPago.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/Impresion.h"
#include "support/SitioDemoCuenta.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace productos_cuenta {
namespace {

// Compares the database round trips of a bill for a one-line table with those for a six-line
// table, layout by layout. The fixture settles the shared print settings, inserts table lines and
// reads the output back. The test keeps a list of named lambdas that print a table and return its
// text; a loop rebuilds the tables, measures the lambda through the connection's counter and looks
// for product names in the last text. Page layouts leave their text in the global ObjImpresion and
// the others in the printer's job folder, so output must be read straight after its print.
class ProductosCuentaTest : public test::SitioDemoCuenta
{
protected:
    void SetUp() override
    {
        SitioDemoCuenta::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this return the
        // settings below would run for a test already skipped.
        if (IsSkipped())
            return;
        for (QString *p : { &Param.PreFactura, &Param.lImpH5000, &Param.lRutaImagenPieTicket,
                 &Param.lImprimeEMF, &Param.lInviCoste, &Param.lTIncluido, &Param.lTavon,
                 &Param.lNoImprimirPrecio0, &Param.lImprimeNomCamareroTicket })
            *p = QStringLiteral("0");
        Param.nCabecera = 0;
        Param.nMargenIzq = 0;
        Param.lTamañoLineaLaser = 5;
        Param.lPonOrdenPlatosxArticulo = 0;
        // Same currency as the Moneda that linea() writes in its rows.
        cMonedaDpto = QStringLiteral("EUR");
    }

    void linea(const char *mesa, int secuencia, int codigo)
    {
        // Desc is not filled, so the names the test looks for have to come from the product that
        // Codigo points to. N_Tiquet 0 and Edo 'Abierta' make it a line that no bill has numbered
        // yet.
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, "
                           "Camarero, Moneda, Imp0, Fp0) VALUES (1, ?, ?, 2, 1, ?, 1, 1.10, "
                           "'Abierta', 0, 0, 1, 'EUR', 0, 0)"),
            { QString::fromLatin1(mesa), secuencia, codigo });
        // A failed ASSERT only leaves linea(); the test is marked as failed but goes on.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // A recording sheet for a page layout; what it drew, one text a line.
    AbrePaginaPreticket hoja() { return test::abreHojaRegistro(fines, 200); }
    static QString dibujado()
    {
        // The sheet is null when the layout opened none since the last reset; the marker text then
        // appears in the failed name checks.
        if (!ObjImpresion)
            return QStringLiteral("<no sheet>");
        QStringList out;
        // The cast is unchecked and holds only while the current sheet came from hoja().
        for (const TextoRegistrado &t : static_cast<const RegistroPagina &>(*ObjImpresion).textos())
            out << t.texto;
        return out.join(u'\n');
    }
    QString trabajo()
    {
        const QList<QByteArray> t
            = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
        // Latin-1 turns each byte into one character, so ASCII text compares as it is while
        // accented letters in a printer code page may not.
        return t.isEmpty() ? QStringLiteral("<no job>") : QString::fromLatin1(t.last());
    }
    template <typename L> L pagina(const QString &mesa)
    {
        L ll = test::llamadaDeVenta<L>(mesa);
        ll.abrePagina = hoja();
        return ll;
    }
    // These bills name their printer as "device;port".
    void impresoraConPuerto(bool con)
    {
        // %1 is the new name and %2 the old one. With `con` true the department and printer 1 both
        // go from "Impresora Tickets" to "Impresora Tickets;LPT1", and false swaps them back. The
        // two tables must change together to keep naming the same printer.
        const char *cambio = "UPDATE Departamentos SET Impresora1 = '%1' WHERE IdDepartamento = "
                             "1; UPDATE Impresoras SET Impresora = '%1' WHERE "
                             "IdCodigoImpresora = 1 AND Impresora = '%2'";
        const QString con_ = QStringLiteral("Impresora Tickets;LPT1");
        const QString sin = QStringLiteral("Impresora Tickets");
        sql(QString::fromLatin1(cambio).arg(con ? con_ : sin, con ? sin : con_));
    }
    QStringList fines;
};

// A first bill of six groups makes as many round trips as one of a group on every layout that
// asks its lines' products, and prints each product's description as before.
TEST_P(ProductosCuentaTest, ABillOfSeveralGroupsReadsItsProductsOnce)
{
    struct Maqueta
    {
        const char *nombre;
        // Prints table `mesa` and gives what it printed.
        std::function<QString(const QString &mesa)> imprime;
    };
    // Checks with EXPECT because ASSERT cannot be used in a function that returns a value; a
    // failed print still hands back its text for the name checks.
    const auto tras = [](const Status &st, const QString &impreso) {
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return impreso;
    };
    const Maqueta maquetas[] = {
        { "page bill",
            [&](const QString &mesa) {
                auto ll = pagina<LlamadaPreticketLaser>(mesa);
                // The status needs its own statement: argument order is unspecified, so with the
                // print inside the call to tras() the sheet could be read before it was drawn.
                const Status st = ImprimePreticketLaser(ll);
                return tras(st, dibujado());
            } },
        { "page pre-invoice",
            [&](const QString &mesa) {
                auto ll = pagina<LlamadaPreticketLaser>(mesa);
                const Status st = ImprimePrefacturaLaser(ll);
                return tras(st, dibujado());
            } },
        { "columned page bill",
            [&](const QString &mesa) {
                Param.lImpresionCundro = QStringLiteral("2");
                // Set here and not in SetUp because the loop puts lLaser back to 0 before each
                // layout.
                Param.lLaser = QStringLiteral("1");
                auto ll = pagina<LlamadaPreticketLaser>(mesa);
                const Status st = ImprimePreticketLaserCundro(ll);
                return tras(st, dibujado());
            } },
        { "second columned page bill",
            [&](const QString &mesa) {
                Param.lLaser = QStringLiteral("1");
                auto ll = pagina<LlamadaPreticketLaser>(mesa);
                const Status st = ImprimePreticketLaserVoskel(ll);
                return tras(st, dibujado());
            } },
        { "new page bill",
            [&](const QString &mesa) {
                auto ll = pagina<LlamadaPreticketNuevo>(mesa);
                impresoraConPuerto(true);
                const Status st = ImprimePreTicketNuevo(ll);
                // The plain name returns before the status is checked, so a failed print does not
                // leave the port name to the next layout. Both switches run the same statements
                // whatever the table, so they cannot make the counts differ.
                impresoraConPuerto(false);
                return tras(st, dibujado());
            } },
        { "service bill",
            [&](const QString &mesa) {
                PreticketServicio p;
                test::cuentaDeVenta(p, mesa);
                impresoraConPuerto(true);
                const Status st = ImprimePreticketServicio(p);
                impresoraConPuerto(false);
                return tras(st, trabajo());
            } },
        { "compressed bill",
            [&](const QString &mesa) {
                PreticketComprimido p;
                test::cuentaDeVenta(p, mesa);
                const Status st = ImprimePreTicket(p);
                return tras(st, trabajo());
            } },
        { "payment-only bill",
            [&](const QString &mesa) {
                PreticketSoloPago p;
                test::cuentaDeVenta(p, mesa);
                const Status st = ImprimeTicketSoloPago(p);
                return tras(st, trabajo());
            } },
        { "food-and-drink bill",
            [&](const QString &mesa) {
                PreticketSoloPago p;
                test::cuentaDeVenta(p, mesa);
                const Status st = ImprimePreticketComidaBebida(p);
                return tras(st, trabajo());
            } },
        { "older bill",
            [&](const QString &mesa) {
                PreticketAntiguo p;
                test::cuentaDeVenta(p, mesa);
                const Status st = ImprimePreticketAntiguo(p);
                return tras(st, trabajo());
            } },
        { "divided page bill",
            [&](const QString &mesa) {
                ReciboLaser p;
                test::cuentaDeVenta(p, mesa);
                p.abrePagina = hoja();
                // The part is the same amount for both table sizes, leaving the number of lines as
                // the difference.
                const Status st = ImprimeDivisionLaser(p, Importe::fromUnits(11000));
                return tras(st, dibujado());
            } },
    };
    for (const Maqueta &m : maquetas) {
        SCOPED_TRACE(m.nombre);
        Param.lLaser = QStringLiteral("0");
        // Starts each layout from unnumbered lines, since the layouts before it have already
        // printed these tables.
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        // Six lines with product codes 101 to 106, one group for each code.
        for (const char *mesa : { "80", "82" })
            for (int s = 1; s <= 6; ++s)
                linea(mesa, s, 100 + s);
        // The small tables hold only product 101. There are two tables of each size, so a second
        // print of a size can also be a first bill.
        for (const char *mesa : { "79", "81" })
            linea(mesa, 1, 101);
        QString impreso;
        const auto viajes = [&](const char *mesa) {
            // Drops the previous sheet before counting, so dibujado() cannot return the text of an
            // earlier table.
            ObjImpresion.reset();
            // The counter is cumulative, so the cost of a print is the difference around it.
            const qint64 antes = db().roundTrips();
            impreso = m.imprime(QString::fromLatin1(mesa));
            return db().roundTrips() - antes;
        };
        // Every call overwrites `impreso`, so the checks below see only the last table printed,
        // which has to be one of six lines.
        test::esperaLosMismosViajes(viajes);
        // One fragment for each of the six products, in plain ASCII so that it matches both drawn
        // text and decoded job bytes.
        for (const char *nombre : { "Ensalada mixta", "Croquetas caseras", "Pimientos de Padr",
                 "Gazpacho andaluz", "Calamares a la", "Jam" })
            EXPECT_TRUE(impreso.contains(QString::fromLatin1(nombre))) << nombre << "\n"
                                                                       << impreso.toStdString();
    }
}

// A TEST_P runs only once its suite is instantiated.
KUZ_INSTANTIATE_DB_TEST(ProductosCuentaTest);

} // namespace
} // namespace productos_cuenta
