// The split bill's print key: which layout runs, how often and with what, by the terminal's
// printing switches, the printer's page length and the department's page-printer flag, through
// a recording set of layouts; the installed set tells the layouts it lacks.
#include "sales/ImprimeDivision.h"

#include "charging/PreFactura.h"
#include "sales/BotonCuenta.h"

#include "platform/core/Importe.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "support/Dialogos.h"
#include "support/GrabadoraDivision.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace imprime_division_tests {

using namespace kuz;
using namespace kuz::terminal;
using kuz::platform::Importe;
using M = kuz::sales::MaquetaCuenta;

using Grabadora = test::GrabadoraDivision;

using test::sinInterruptoresDivision;

// Checks how a split bill chooses its layout and how many times it prints, from the bare choice to
// the paper in the queue. The first tests call EligeMaquetaDivision and ImprimeDivisionCargada
// with hand-set switches and a recorder that notes each layout call as text. One test then sweeps
// the switches through the four choosers to see that their picks can be printed. The last fixture
// goes through ImprimeDivisionCuenta on the demo site, where the page flag and page length come
// from the database. Param, the printer profile and the copy flags belong to the whole process, so
// the fixtures and loops put back what they change.
sales::ContextoDivision contexto(const QString &partes)
{
    sales::ContextoDivision c;
    c.dpto = 1;
    c.mesa = QStringLiteral("12");
    c.camarero = 2;
    c.cCodigo = partes;
    // The scale turns whole euros into units, so this is 10,00 for one part; the 30,00 below is
    // the whole of a bill split in three.
    c.parte = Importe::fromUnits(10 * Importe::kEscala);
    c.cobro = Importe::fromUnits(30 * Importe::kEscala);
    c.hayLineas = true;
    c.edoLinea = QStringLiteral("Abierta");
    return c;
}

// The first rule that holds decides the layout, its flag and how many times it runs; split
// tickets count the parts box's leading whole number, none outside 1 to 255.
TEST(EligeMaquetaDivision, TheFirstRuleThatHoldsChoosesTheLayoutAndItsCount)
{
    // `laser` is the page flag as text, empty when it could not be read; `lineas` is the page
    // length, where 0 or less means a roll. `flag` and `veces` are the layout's flag and the
    // number of runs expected.
    struct Caso
    {
        const char *nombre;
        std::function<void()> ajusta;
        const char *partes;
        const char *laser;
        bool perfil;
        int lineas;
        M maqueta;
        bool flag;
        int veces;
    };
    const auto quensa = [] { Param.lQuensa = QStringLiteral("1"); };
    const auto soloPago = [] { Param.lImprimeSolopago = QStringLiteral("1"); };
    // Pairs of cases show which rule wins when two could apply: a roll beats the page printer, the
    // older bill beats the page document, and without a profile the payment-only switch is not
    // looked at. 4294967299 is 2^32 + 3, which would pass for 3 parts if it were cut to 32 bits.
    const Caso casos[] = {
        { "a roll: one split ticket per part", [] {}, "3", "0", true, 0, M::Division, true, 3 },
        { "a roll wins over the page printer", [] {}, "3", "1", true, -1, M::Division, true, 3 },
        { "paged, page printer: one document", [] {}, "3", "1", true, 60, M::DivisionLaser, true,
            1 },
        { "a failed page flag read counts as a page printer", [] {}, "3", "", true, 60,
            M::DivisionLaser, true, 1 },
        { "paged, no page printer: the bill once", [] {}, "3", "0", true, 60, M::Estandar, false,
            1 },
        { "payment-only, once per part", soloPago, "4", "0", true, 60, M::SoloPago, false, 4 },
        { "payment-only on a roll", soloPago, "4", "0", true, 0, M::SoloPago, true, 4 },
        { "payment-only needs \"1\"", [] { Param.lImprimeSolopago = QStringLiteral("2"); }, "4",
            "0", true, 60, M::Estandar, false, 1 },
        { "the older bill first", quensa, "3", "1", true, 60, M::PreticketAntiguo, false, 1 },
        { "the complete bill on a roll: one split ticket per part",
            [] { Param.lTicketComp = QStringLiteral("1"); }, "3", "0", true, 0, M::Division, true,
            3 },
        { "the complete bill, paged: once", [] { Param.lTicketComp = QStringLiteral("1"); }, "3",
            "1", true, 60, M::PreTicket, false, 1 },
        { "no profile: the bill on a roll", soloPago, "3", "1", false, 60, M::Estandar, true, 1 },
        { "no profile, older bill", quensa, "3", "1", false, 60, M::PreticketAntiguo, true, 1 },
        { "2,5 parts: two tickets", [] {}, "2,5", "0", true, 0, M::Division, true, 2 },
        { "255 parts", [] {}, "255", "0", true, 0, M::Division, true, 255 },
        { "256 parts: none", [] {}, "256", "0", true, 0, M::Division, true, 0 },
        { "a long number: none", [] {}, "4294967299", "0", true, 0, M::Division, true, 0 },
        { "0 parts: none", [] {}, "0", "0", true, 0, M::Division, true, 0 },
        { "a negative count: none", soloPago, "-3", "0", true, 0, M::SoloPago, true, 0 },
        { "no leading digits: none", [] {}, "x3", "0", true, 0, M::Division, true, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams guardados = Param;
        // Every case starts from all switches off, so it shows only the effect of those it sets
        // itself.
        sinInterruptoresDivision();
        c.ajusta();
        const auto e = sales::EligeMaquetaDivision(
            QString::fromLatin1(c.partes), QString::fromLatin1(c.laser), c.perfil, c.lineas);
        // Put back before the checks, which use nothing but the result already taken.
        Param = guardados;
        // Compared by name, so a failure shows which layouts were involved.
        EXPECT_EQ(sales::nombreMaquetaCuenta(e.maqueta), sales::nombreMaquetaCuenta(c.maqueta));
        EXPECT_EQ(e.flag, c.flag);
        EXPECT_EQ(e.veces, c.veces);
    }
}

// Runs the print with the profile given as already loaded, so no database is needed. The switches
// and the profile are reset around each test because the tests write to them directly.
class ImprimeDivisionCargadaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guardados = Param;
        sinInterruptoresDivision();
        Param.lLaser = QStringLiteral("0");
        printing::ReiniciaPerfilImpresora();
    }
    void TearDown() override
    {
        Param = guardados;
        // Both flags are process-wide and the copy flag test changes them; left on, they would
        // alter the next print.
        lLeeDeTemporal = false;
        lCopiaPreticket = false;
        printing::ReiniciaPerfilImpresora();
    }
    TerminalParams guardados;
    // Stands in for the installed layouts: it notes each call and can be told which layouts it
    // lacks.
    Grabadora g;
};

// Each layout is handed the department, the tax flag, the table, the waiter, its flag and, for
// the split layouts, the amount of one part; the club prompt comes first when asked for.
TEST_F(ImprimeDivisionCargadaTest, EachLayoutRunsAsOftenAsItsRuleSaysWithThePartAmount)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> ajusta;
        const char *partes;
        int lineas;
        bool perfil;
        QStringList llamadas;
    };
    // The fields are layout, department, tax flag, table, waiter, layout flag and amount of one
    // part. The payment-only entry below has no amount, and its tax flag is 1 because its case
    // sets lNif.
    const QString division = QStringLiteral("ImprimeDivision|1|0|12|2|1|10,00");
    const QString soloPago = QStringLiteral("ImprimeTicketSoloPago|1|1|12|2|0");
    const Caso casos[] = {
        { "three parts on a roll", [] {}, "3", 0, true, { division, division, division } },
        { "four payment-only tickets with the tax flag",
            [] {
                Param.lImprimeSolopago = QStringLiteral("1");
                Param.lNif = QStringLiteral("1");
            },
            "4", 60, true, { soloPago, soloPago, soloPago, soloPago } },
        { "the club prompt, then the page document",
            [] {
                Param.lTavon = QStringLiteral("1");
                Param.lLaser = QStringLiteral("1");
            },
            "2", 60, true,
            { QStringLiteral("frmClub"),
                QStringLiteral("ImprimeDivisionLaser|1|0|12|2|1|10,00") } },
        { "no profile: no club prompt, the bill on a roll",
            [] { Param.lTavon = QStringLiteral("1"); }, "3", 60, false,
            { QStringLiteral("ImprimePreticketEstandar|1|0|12|2|1|0") } },
        { "no split ticket for 0 parts", [] {}, "0", 0, true, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sinInterruptoresDivision();
        // Set again on every turn, since the page document's case leaves it at "1".
        Param.lLaser = QStringLiteral("0");
        c.ajusta();
        // Written straight into the profile, where the print looks for it. The case without a
        // profile also has 60 here, yet expects the layout flag of a roll: the length does not
        // count then.
        printing::Perfil.nImpLineas = qint16(c.lineas);
        g.llamadas.clear();
        sales::ImprimeDivisionCargada(contexto(QString::fromLatin1(c.partes)), c.perfil, g);
        EXPECT_EQ(g.llamadas, c.llamadas);
    }
}

// The copy flag: a print from a close's staging copy reprints a bill already numbered (and
// offers no club prompt); an ordinary one prints the original; no profile leaves it alone.
TEST_F(ImprimeDivisionCargadaTest, TheCopyFlagFollowsTheStagingCopyAndTheLinesState)
{
    // `antes` is the copy flag before the print and `despues` the one expected after it.
    struct Caso
    {
        bool temporal;
        const char *edo;
        bool perfil;
        bool antes;
        bool despues;
    };
    // The first three start from the opposite of what they expect, so a print that left the flag
    // alone would fail them. The last two have no profile and expect the value they began with,
    // one off and one on.
    const Caso casos[] = {
        { true, "Pendiente", true, false, true },
        { true, "Abierta", true, true, false },
        { false, "Pendiente", true, true, false },
        { true, "Pendiente", false, false, false },
        { false, "Abierta", false, true, true },
    };
    // With the club prompt asked for in every case, its absence can only come from the staging
    // copy or from the missing profile.
    Param.lTavon = QStringLiteral("1");
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.temporal << c.edo << c.perfil << c.antes);
        lLeeDeTemporal = c.temporal;
        lCopiaPreticket = c.antes;
        auto ctx = contexto(QStringLiteral("1"));
        ctx.edoLinea = QString::fromLatin1(c.edo);
        g.llamadas.clear();
        sales::ImprimeDivisionCargada(ctx, c.perfil, g);
        EXPECT_EQ(lCopiaPreticket, c.despues);
        EXPECT_EQ(g.llamadas.contains(QStringLiteral("frmClub")), !c.temporal && c.perfil);
    }
}

// A layout the set lacks is told once, however many parts, and never runs.
TEST_F(ImprimeDivisionCargadaTest, ALayoutNotAvailableIsToldOnce)
{
    QStringList avisos;
    platform::Modal::script([&avisos](QDialog &d) {
        avisos << test::textoDialogo(d);
        d.reject();
    });
    // Three parts would mean three calls to Division; with that layout missing, the notice must
    // still come once and not once per part.
    g.ausentes = { M::Division };
    sales::ImprimeDivisionCargada(contexto(QStringLiteral("3")), true, g);
    EXPECT_TRUE(g.llamadas.isEmpty());
    EXPECT_EQ(avisos, QStringList { QStringLiteral("ImprimeDivision: Opción no disponible") });
}

// Every layout a chooser picks, under any mix of the printing switches, the page-printer flag
// and the printer's profile, is one its installed set prints: no switch leads to "Opción no
// disponible".
TEST(MaquetasElegidas, EveryChooserPicksOnlyLayoutsItsInstalledSetPrints)
{
    const TerminalParams guardados = Param;
    // A switch by name, with the action that turns it on or off.
    struct Interruptor
    {
        const char *nombre;
        std::function<void(bool)> pon;
    };
    // Some switches are kept as the text "1" or "0" and others as numbers, hence two makers of
    // setters. Both hold references to the fields of Param itself, so a setter acts on what the
    // choosers read.
    const auto texto = [](QString &p) { return [&p](bool on) { p = on ? "1" : "0"; }; };
    const auto byte = [](auto &p) { return [&p](bool on) { p = on ? 1 : 0; }; };
    const std::vector<Interruptor> interruptores {
        { "lQuensa", texto(Param.lQuensa) },
        { "lTicketComp", texto(Param.lTicketComp) },
        { "lImprimeSolopago", texto(Param.lImprimeSolopago) },
        { "lImpresoraMicros", texto(Param.lImpresoraMicros) },
        { "lImpresionCundro", texto(Param.lImpresionCundro) },
        { "lImpresionVOSKEL", byte(Param.lImpresionVOSKEL) },
        { "lPrefacturaLaser", texto(Param.lPrefacturaLaser) },
        { "lFormatoImpHestrava", texto(Param.lFormatoImpHestrava) },
        { "ListarTiquetNuevo", byte(Param.ListarTiquetNuevo) },
        { "lGeneraXMLFiscal", byte(Param.lGeneraXMLFiscal) },
    };
    const sales::MaquetasDivision &division = sales::MaquetasDivisionInstaladas();
    // A set, so a combination that repeats the same text is listed once.
    std::set<QString> ausentes;
    // Ten switches give 1 << 10 = 1024 mixes. Each is tried with three page flags and four pairs
    // of a and b, 12288 rounds for each chooser; one more switch doubles that.
    const int casos = 1 << interruptores.size();
    for (int mascara = 0; mascara < casos; ++mascara) {
        QString puestos;
        // Bit i belongs to switch i: mask 5 turns on lQuensa and lImprimeSolopago. The others are
        // set off in the same pass, so nothing remains from the previous mask.
        for (size_t i = 0; i < interruptores.size(); ++i) {
            const bool on = mascara & (1 << i);
            interruptores[i].pon(on);
            if (on)
                puestos += QLatin1String(interruptores[i].nombre) + u' ';
        }
        for (const char *laser : { "0", "1", "" }) {
            for (const bool a : { false, true }) {
                for (const bool b : { false, true }) {
                    const QString l = QString::fromLatin1(laser);
                    // Notes only the layouts that cannot be printed, with the switches and flags
                    // that led to them.
                    const auto anota = [&](const char *quien, M m, bool instalada) {
                        if (!instalada)
                            ausentes.insert(QStringLiteral("%1 %2 (%3lLaser=%4 %5 %6)")
                                                .arg(QLatin1String(quien),
                                                    sales::nombreMaquetaCuenta(m), puestos, l)
                                                .arg(a)
                                                .arg(b));
                    };
                    M m = sales::EligeMaquetaCuenta(l, a, b).maqueta;
                    anota("cuenta", m, sales::MaquetaCuentaDisponible(m));
                    m = charging::EligeMaquetaPreFactura(l, a, b).maqueta;
                    anota("prefactura", m, sales::MaquetaCuentaDisponible(m));
                    m = sales::EligeMaquetaTraspaso(a, b).maqueta;
                    anota("traspaso", m, sales::MaquetaCuentaDisponible(m));
                    // Here b chooses between a page of 60 lines and a roll, and the count of 3
                    // lies within the accepted range. The layout is then looked up in the split
                    // bill's own set, while the other three choosers share
                    // MaquetaCuentaDisponible.
                    m = sales::EligeMaquetaDivision(QStringLiteral("3"), l, a, b ? 60 : 0).maqueta;
                    anota("division", m, division.disponible(m));
                }
            }
        }
    }
    Param = guardados;
    // The list is cut at twenty lines, since one missing layout can turn up in thousands of mixes.
    EXPECT_TRUE(ausentes.empty())
        << QStringList(ausentes.begin(), ausentes.end()).mid(0, 20).join(u'\n').toStdString();
}

// Adds to the demo printing site the same clean start of switches. The notices and the print
// folder used by its tests come from the base class.
class ImprimeDivisionSitio : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        // Copied once the base has finished its set-up, and put back before the base takes the
        // site down.
        guardados = Param;
        sinInterruptoresDivision();
    }
    void TearDown() override
    {
        Param = guardados;
        lCopiaPreticket = false;
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }
    TerminalParams guardados;
};

// The key takes the page-printer flag from the department into the process (kept after the
// print) unless the parts box is empty, and prints nothing for a table without lines; the
// printer's page length from its profile decides between the split tickets and the document.
TEST_P(ImprimeDivisionSitio, ThePageFlagComesFromTheDepartmentAndStays)
{
    // `laser` and `lineas` go into the database; `lLaser` is the text the process must hold after
    // the print.
    struct Caso
    {
        const char *nombre;
        int laser;
        int lineas;
        const char *partes;
        bool hayLineas;
        const char *lLaser;
        sales::FinDivision fin;
        QStringList llamadas;
    };
    const QString division = QStringLiteral("ImprimeDivision|1|0|12|2|1|10,00");
    // The last two cases both print nothing, but at different points: an empty parts box ends
    // before the flag is read, so the old text stays, while a table without lines has already
    // taken "1" from the department.
    const Caso casos[] = {
        { "a roll", 1, 0, "3", true, "1", sales::FinDivision::Impresa,
            { division, division, division } },
        { "paged on a page printer", 1, 60, "3", true, "1", sales::FinDivision::Impresa,
            { QStringLiteral("ImprimeDivisionLaser|1|0|12|2|1|10,00") } },
        { "paged on a ticket printer", 0, 60, "3", true, "0", sales::FinDivision::Impresa,
            { QStringLiteral("ImprimePreticketEstandar|1|0|12|2|0|0") } },
        { "an empty parts box", 1, 0, "", true, "sin leer", sales::FinDivision::SinImprimir, {} },
        { "a table without lines", 1, 0, "3", false, "1", sales::FinDivision::SinImprimir, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1 WHERE IdDepartamento = 1; "
                           "UPDATE Impresoras SET Lineas = %2 WHERE IdCodigoImpresora = 1")
                .arg(c.laser)
                .arg(c.lineas));
        // A text the department cannot give, so a flag that was never read is told apart from one
        // read as "0".
        Param.lLaser = QStringLiteral("sin leer");
        auto ctx = contexto(QString::fromLatin1(c.partes));
        ctx.hayLineas = c.hayLineas;
        Grabadora g;
        EXPECT_EQ(sales::ImprimeDivisionCuenta(ctx, g), c.fin);
        EXPECT_EQ(Param.lLaser, QString::fromLatin1(c.lLaser));
        EXPECT_EQ(g.llamadas, c.llamadas);
        EXPECT_EQ(avisos, QStringList());
    }
}

// Three parts on a roll: three receipts of table 12 on the ticket printer, one number on all
// three, each with its part; nothing is told.
TEST_P(ImprimeDivisionSitio, TheInstalledSetPrintsEachPartOnTheRoll)
{
    sql(QStringLiteral("UPDATE Impresoras SET Lineas = 0 WHERE IdCodigoImpresora = 1"));
    // Read before the print, because the receipts carry the number the counter holds at that
    // moment.
    const int numero = db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                                  "IdDepartamento = 1"))
                           ->toInt();
    EXPECT_EQ(sales::ImprimeDivisionCuenta(
                  contexto(QStringLiteral("3")), sales::MaquetasDivisionInstaladas()),
        sales::FinDivision::Impresa);
    EXPECT_EQ(avisos, QStringList());
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    // Stops the test on a wrong count, as the loop below would pass without checking anything if
    // the queue were empty.
    ASSERT_EQ(t.size(), 3);
    for (const QByteArray &job : t) {
        // The number is padded to nine places: 7 would be eight blanks and a 7.
        EXPECT_TRUE(
            job.contains("Tiquet    : " + QByteArray::number(numero).rightJustified(9, ' ')))
            << job.toStdString();
        EXPECT_TRUE(job.contains("Particion Factura")) << job.toStdString();
        EXPECT_TRUE(job.contains("  10,00   10,00")) << job.toStdString();
    }
}

// A page printer with a page length: the installed set prints one page document of table 12
// with the part, numbered as every bill, and tells nothing.
TEST_P(ImprimeDivisionSitio, TheInstalledSetPrintsOneDocumentOnAPagePrinter)
{
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 60 WHERE IdCodigoImpresora = 1"));
    const int antes = db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                                 "IdDepartamento = 1"))
                          ->toInt();
    EXPECT_EQ(sales::ImprimeDivisionCuenta(
                  contexto(QStringLiteral("3")), sales::MaquetasDivisionInstaladas()),
        sales::FinDivision::Impresa);
    EXPECT_EQ(avisos, QStringList());
    const QDir cola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    // The page document is a PDF file in the printer's folder. The check after it makes sure that
    // no ticket job was queued besides.
    EXPECT_EQ(cola.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(), 1);
    EXPECT_TRUE(test::trabajosEnCola(cola.path()).isEmpty());
    // Asked to split in three, the bill is still one document and uses up one number.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                         "IdDepartamento = 1"))
                  ->toInt(),
        antes + 1);
    printing::ReiniciaImpresionPagina();
}

// With lImprimeSolopago "1" the split prints one payment-only ticket per part: three parts,
// three tickets of the one number the table took, and no notice.
TEST_P(ImprimeDivisionSitio, ThePaymentOnlyTicketPrintsOncePerPartSoloPago)
{
    // Set after the fixture has turned the switches off, so it is the only one on. With a length
    // of 0 the printer counts as a roll, but this rule comes before the split ticket's.
    Param.lImprimeSolopago = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Impresoras SET Lineas = 0 WHERE IdCodigoImpresora = 1"));
    const int antes = db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                                 "IdDepartamento = 1"))
                          ->toInt();
    EXPECT_EQ(sales::ImprimeDivisionCuenta(
                  contexto(QStringLiteral("3")), sales::MaquetasDivisionInstaladas()),
        sales::FinDivision::Impresa);
    EXPECT_EQ(avisos, QStringList());
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 3);
    // The label that follows the number is part of the text searched, so a longer number that
    // begins with the same digits does not match.
    const QByteArray numero
        = "Tiquet    : " + QByteArray::number(antes).rightJustified(9, ' ') + "  Camarero:";
    for (const QByteArray &j : t)
        EXPECT_TRUE(j.contains(numero)) << j.toStdString();
    // All three tickets show the number held before the print, and the counter moves by one, not
    // by three.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                         "IdDepartamento = 1"))
                  ->toInt(),
        antes + 1);
}

KUZ_INSTANTIATE_DB_TEST(ImprimeDivisionSitio);

} // namespace imprime_division_tests
