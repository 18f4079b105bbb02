// The front office's charges file: the records of a ticket's payment and of a line posted on
// its own, what a failure leaves (nothing written, the notice to show), the read-back check,
// and the files of a payment method diverted to another front office.
#include "FicheroCargosFixture.h"

#include "hotel/DesvioPMS.h"
#include "hotel/FicheroCargos.h"
#include "platform/core/Clock.h"
#include "support/Importes.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "terminal/Configuracion.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QFile>

#include <gtest/gtest.h>
#include <shapefil.h>
#include <sys/stat.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using hotel::CargoFront;
using hotel::CargoLineaFront;
using hotel::EstadoApunte;
using hotel::ResultadoApunte;
using platform::Importe;
using test::eur;

namespace fichero_cargos_tests {

// The cases' lambdas work on a FicheroCargos reference, through which C++ does not let a derived
// test class call a protected member; the public wrapper gives them the fixture's SQL.
class FicheroCargos : public test::FicheroCargosTest
{
public:
    void ejecuta(const char *sentencias) { sql(QString::fromUtf8(sentencias)); }
};

} // namespace fichero_cargos_tests

using namespace fichero_cargos_tests;

// Each record as the front office reads it: the charge with its shares and reservation, the
// tips and the donation on their own, the ticket's key, the sign of a refund, the dates and
// the currencies.
TEST_P(FicheroCargos, EachPaymentWritesItsRecords)
{
    // Each case starts from the same charge, 25.40 made of 15 food and 10.40 drink, and `prepara`
    // changes the charge, the terminal's globals or the site before the posting.
    struct Caso
    {
        const char *nombre;
        std::function<void(CargoFront &, FicheroCargos &)> prepara;
        QStringList registros;
    };
    const auto sinNada = [](CargoFront &, FicheroCargos &) {};
    // RESERVA comes from the number between the tildes of the guest text: "GARCIA~80571~" gives
    // 80571 and plain "GARCIA" gives 0. The department is padded to two digits in TICKET, so
    // department 1 and ticket 123 give "01 123".
    const Caso casos[] = {
        { "a charge with its shares; the guest's reservation",
            [](CargoFront &c, FicheroCargos &) { c.nombre = QStringLiteral("GARCIA~80571~"); },
            { "807|RESM|1|20261214|25.40||80571|15.00||10.40||0.00||2|10:05:07|20261215|01 123|"
              "EUR" } },
        { "a guest text without a reservation", sinNada,
            { "807|RESM|1|20261214|25.40||0|15.00||10.40||0.00||2|10:05:07|20261215|01 123|"
              "EUR" } },
        { "the tips in a record of their own",
            [](CargoFront &c, FicheroCargos &) {
                // The tips do not change the charge's 25.40. Their record follows it with concept
                // PROP, the same reservation and covers, and shares of 0.00.
                c.tips = eur("2");
                c.nombre = QStringLiteral("GARCIA~80571~");
            },
            { "807|RESM|1|20261214|25.40||80571|15.00||10.40||0.00||2|10:05:07|20261215|01 123|"
              "EUR",
                "807|PROP|1|20261214|2.00||80571|0.00||0.00||0.00||2|10:05:07|20261215|01 123|"
                "EUR" } },
        { "ticket 123 of department 5", [](CargoFront &c, FicheroCargos &) { c.dpto = 5; },
            { "807||1|20261214|25.40||0|15.00||10.40||0.00||2|10:05:07|20261215|05 123|EUR" } },
        { "ticket 0 of department 5: REGU for the charge, 0 for the tips",
            [](CargoFront &c, FicheroCargos &) {
                // Both records of department 5 have an empty CONCEPTO, unlike RESM and PROP for
                // department 1. With number 0 the two keys differ, "05 REGU" and "05 0", so the
                // records of one payment do not always share a TICKET.
                c.dpto = 5;
                c.documento = 0;
                c.tips = eur("2");
            },
            { "807||1|20261214|25.40||0|15.00||10.40||0.00||2|10:05:07|20261215|05 REGU|EUR",
                "807||1|20261214|2.00||0|0.00||0.00||0.00||2|10:05:07|20261215|05 0|EUR" } },
        { "a refund: quantity -1, its size, the shares and covers turned round",
            [](CargoFront &c, FicheroCargos &) {
                // The sign moves from the amount to CANT: -20 is written as CANT -1 and PRECIO
                // 20.00, with the shares -12 and -8 as 12.00 and 8.00. PAX turns to -2 in the
                // charge's record but stays 2 in that of the tips, whose -0.50 becomes CANT -1 and
                // 0.50.
                c.importe = eur("-20");
                c.comida = eur("-12");
                c.bebida = eur("-8");
                c.tips = eur("-0.50");
            },
            { "807|RESM|-1|20261214|20.00||0|12.00||8.00||0.00||-2|10:05:07|20261215|01 123|EUR",
                "807|PROP|-1|20261214|0.50||0|0.00||0.00||0.00||2|10:05:07|20261215|01 123|"
                "EUR" } },
        { "tips alone keep reservation 0",
            [](CargoFront &c, FicheroCargos &) {
                // A zero amount writes no charge record. The tips record then has RESERVA 0
                // although the text carries 80571, while the same tips beside a charge get 80571.
                c.importe = Importe();
                c.tips = eur("2");
                c.nombre = QStringLiteral("GARCIA~80571~");
            },
            { "807|PROP|1|20261214|2.00||0|0.00||0.00||0.00||2|10:05:07|20261215|01 123|EUR" } },
        { "lFechaHotNo: the terminal's date",
            [](CargoFront &, FicheroCargos &) { Param.lFechaHotNo = QStringLiteral("1"); },
            { "807|RESM|1|20261215|25.40||0|15.00||10.40||0.00||2|10:05:07|20261215|01 123|"
              "EUR" } },
        { "VAT included: the copies of the amount and shares",
            [](CargoFront &c, FicheroCargos &) {
                // 15 + 10.40 + 0.10 make the 25.50 of the amount, so the shares still add up. The
                // fields ending in _II, blank in the other cases, repeat the value of the field
                // they pair with.
                c.ivaIncluido = true;
                c.otros = eur("0.10");
                c.importe = eur("25.50");
            },
            { "807|RESM|1|20261214|25.50|25.50|0|15.00|15.00|10.40|10.40|0.10|0.10|2|10:05:07|"
              "20261215|01 123|EUR" } },
        { "0.10 + 0.20, and an amount to cents",
            [](CargoFront &c, FicheroCargos &) {
                // 0.3049 is written as 0.30, the sum of the shares 0.10 and 0.20. In binary
                // floating point that sum is not exactly 0.3, so this case tells decimal amounts
                // from doubles.
                c.importe = eur("0.3049");
                c.comida = eur("0.10");
                c.bebida = eur("0.20");
            },
            { "807|RESM|1|20261214|0.30||0|0.10||0.20||0.00||2|10:05:07|20261215|01 123|EUR" } },
        { "a donation with lDonativo, in the department's currency",
            [](CargoFront &c, FicheroCargos &f) {
                // The donation's record takes its concept from Codigo_FrontDonativo, its currency
                // from cMonedaDpto and PAX 0. The charge beside it stays in EUR, so the GBP set
                // here shows that the two currencies are found separately.
                Param.lDonativo = QStringLiteral("1");
                c.donativo = eur("5");
                cMonedaDpto = QStringLiteral("GBP");
                f.ejecuta("UPDATE Departamentos SET Codigo_FrontDonativo = 'DONA' "
                          "WHERE IdDepartamento = 1");
            },
            { "807|RESM|1|20261214|25.40||0|15.00||10.40||0.00||2|10:05:07|20261215|01 123|EUR",
                "807|DONA|1|20261214|5.00||0|0.00||0.00||0.00||0|10:05:07|20261215|01 123|"
                "GBP" } },
        { "no donation without lDonativo",
            [](CargoFront &c, FicheroCargos &) { c.donativo = eur("5"); },
            { "807|RESM|1|20261214|25.40||0|15.00||10.40||0.00||2|10:05:07|20261215|01 123|"
              "EUR" } },
        { "a department without its own currency posts in euros",
            [](CargoFront &, FicheroCargos &f) {
                f.ejecuta("UPDATE Departamentos SET MonedaDestino = '', Moneda = '' "
                          "WHERE IdDepartamento = 1");
                // GBP is set so that the EUR in the record cannot have come from the process's
                // currency.
                cMonedaDpto = QStringLiteral("GBP");
            },
            { "807|RESM|1|20261214|25.40||0|15.00||10.40||0.00||2|10:05:07|20261215|01 123|"
              "EUR" } },
        { "a department whose prices exclude VAT posts in its own currency",
            [](CargoFront &c, FicheroCargos &f) {
                // Only the charge follows the department's USD; the tips of the same payment are
                // still written in EUR.
                f.ejecuta("UPDATE Departamentos SET EnviaFrontIvaInc = 0, Moneda = 'USD' "
                          "WHERE IdDepartamento = 1");
                c.tips = eur("1");
            },
            { "807|RESM|1|20261214|25.40||0|15.00||10.40||0.00||2|10:05:07|20261215|01 123|USD",
                "807|PROP|1|20261214|1.00||0|0.00||0.00||0.00||2|10:05:07|20261215|01 123|"
                "EUR" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cases change Param and the currency, so both are set again before each one; without
        // this, lDonativo or lFechaHotNo would stay on for the cases after it.
        parametrosFront();
        cMonedaDpto = QStringLiteral("EUR");
        // A new file for each case, so the records found can only be those of this posting.
        ASSERT_TRUE(QFile::remove(fichero()));
        ASSERT_TRUE(creaCargos(fichero()));
        // What a case changes in the site goes with its transaction.
        platform::Transaction transaccion(db());
        // The charge is built inside the transaction and before `prepara`, whose updates of
        // Departamentos must fall under the rollback below. `this->` is needed because the local
        // variable hides the method of the same name.
        CargoFront cargo = this->cargo("25.40", "15", "10.40");
        c.prepara(cargo, *this);
        const ResultadoApunte r = hotel::CargaFront(db(), cargo);
        // The rollback comes before the file is read: the records must still be there afterwards,
        // as they do not depend on the database.
        transaccion.rollback();
        EXPECT_EQ(int(r.estado), int(EstadoApunte::Apuntado)) << r.motivo.toStdString();
        EXPECT_FALSE(r.deshaceRollback); // the records are no part of the transaction
        EXPECT_EQ(test::juntas(registros(fichero())), test::juntas(c.registros));
        // The number of records in the file is compared too, since `registros` passes over deleted
        // ones and would not show an extra record marked that way.
        EXPECT_EQ(cuenta(fichero()), c.registros.size());
    }
    // The department without a currency of its own made the process's currency euros.
    EXPECT_EQ(cMonedaDpto.toStdString(), "EUR");
}

// lAdvantage "0": the front office keeps no files here; every file posting answers posted and
// nothing is written, not even a missing file is looked for.
TEST_P(FicheroCargos, WithoutTheFrontOfficeFilesNothingIsWritten)
{
    Param.lAdvantage = QStringLiteral("0");
    // The route leads to a file that does not exist, so a posting that tried to open it would fail
    // instead of answering posted.
    cFrontOutput = QStringLiteral("F:\\NO\\ESTA.DBF");
    CargoLineaFront linea;
    linea.dptoCargo = 1;
    linea.turno = QStringLiteral("Mañana");
    linea.documento = 123;
    linea.habitacion = QStringLiteral("807");
    linea.unidades = 1;
    linea.precio = eur("2.50");
    // Both ways of posting are asked, the payment and the single line, and must give the same
    // answer.
    for (const ResultadoApunte &r :
        { hotel::CargaFront(db(), cargo("25.40")), hotel::CargaFrontMesa(db(), linea) }) {
        EXPECT_TRUE(r.ok()) << r.motivo.toStdString();
        // True here and false after records were written: with nothing on disk, a rollback of the
        // database leaves no trace of the posting.
        EXPECT_TRUE(r.deshaceRollback);
        EXPECT_TRUE(r.avisoEnlace.isEmpty());
    }
    EXPECT_EQ(cuenta(fichero()), 0);
    // The queue table must be empty as well; the posting is not put off for later.
    EXPECT_EQ(cuentaFilas(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront")), 0);
}

// Every step is checked: a file that does not open, cannot be written, a number too wide, a
// field missing or a lock held past the bound fail the posting with the link's notice and
// leave the file as it was: a payment's records are written all together or not at all.
TEST_P(FicheroCargos, AFailedWriteLeavesNoPartialRecordAndTellsWhy)
{
    // `aviso` and `titulo` are compared whole, `motivo` only as a part of the reason, which may
    // carry more text such as a path.
    struct Caso
    {
        const char *nombre;
        std::function<void(CargoFront &, FicheroCargos &)> prepara;
        const char *aviso;
        const char *titulo;
        const char *motivo;
    };
    const Caso casos[] = {
        { "a missing charges file",
            [](CargoFront &, FicheroCargos &f) { QFile::remove(f.fichero()); },
            "Imposible actualizar el Front...", "Error", "No se encuentra" },
        { "a missing file on a network drive that cannot be mapped again",
            [](CargoFront &, FicheroCargos &f) {
                // With lCompruebaUnidadRed on, the failure leads to an attempt to map the drive
                // again. The share does not exist, so the notice and title change to those of the
                // network, while the reason is still the file not found.
                QFile::remove(f.fichero());
                Param.lCompruebaUnidadRed = QStringLiteral("1");
                Param.lUnidadRed = QStringLiteral("Q:");
                Param.lRecursoCompartido = QStringLiteral("\\\\servidor\\no_esta");
            },
            "Se Reintento la conexión Sin Éxito", "Unidad de Red Desconectada", "No se encuentra" },
        { "a read-only charges file",
            [](CargoFront &, FicheroCargos &f) {
                // A fatal assertion returns from the lambda only, so the case would go on to the
                // posting after a failure here.
                ASSERT_EQ(::chmod(QFile::encodeName(f.fichero()).constData(), 0444), 0);
            },
            "Imposible actualizar el Front...", "Error", "solo lectura" },
        { "an amount too wide for the front office's field",
            [](CargoFront &c, FicheroCargos &) {
                // 1234567890.00 takes 13 characters and PRECIO holds 12. The food share is raised
                // to the same figure and the drink set to zero so that the shares still add up to
                // the amount.
                c.importe = eur("1234567890");
                c.comida = eur("1234567890");
                c.bebida = Importe();
            },
            "Imposible actualizar el Front...", "Error", "PRECIO" },
        { "a file without the ticket's field",
            [](CargoFront &, FicheroCargos &f) {
                // The file is made again with all its fields but TICKET, and the reason must name
                // the one that is missing.
                QFile::remove(f.fichero());
                ASSERT_TRUE(creaCargos(f.fichero(), QStringLiteral("TICKET")));
            },
            "Imposible actualizar el Front...", "Error", "TICKET" },
        { "tips too wide: not even the charge's record",
            [](CargoFront &c, FicheroCargos &f) {
                // With PRECIO six wide the charge's 25.40 fits and the tips' 1234.50 does not. The
                // first record could be written by itself, so an empty file shows that the whole
                // payment is checked before the first record stays.
                QFile::remove(f.fichero());
                ASSERT_TRUE(creaCargos(f.fichero(), {}, 6));
                c.tips = eur("1234.50");
            },
            "Imposible actualizar el Front...", "Error", "PRECIO" },
        { "the front office holding the append lock past the bound",
            [](CargoFront &, FicheroCargos &) {}, "Imposible actualizar el Front...", "Error",
            "bloqueado" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        parametrosFront();
        // The result is not checked, since the case before may have removed the file already.
        QFile::remove(fichero());
        ASSERT_TRUE(creaCargos(fichero()));
        CargoFront cargo = this->cargo("25.40", "15", "10.40");
        c.prepara(cargo, *this);
        // Declared inside the loop, so the child and its lock last until the checks of this case
        // are done and are gone before the next one.
        std::unique_ptr<test::ProcesoHijo> frontOffice;
        // The lock case is recognised by its reason text; a change of that word in the table has
        // to be made here too, or no lock is taken.
        if (std::string(c.motivo) == "bloqueado") {
            // The setting is written before the posting, which has to give up while the child
            // still holds the lock.
            test::writeIni("[Orbanza]\r\n[Hotel]\r\nEsperaFicheros=1\r\n");
            frontOffice = test::BloqueaAnadido(fichero());
            ASSERT_TRUE(frontOffice);
        }
        const ResultadoApunte r = hotel::CargaFront(db(), cargo);
        EXPECT_EQ(int(r.estado), int(EstadoApunte::Fallido));
        EXPECT_EQ(r.avisoEnlace.toStdString(), c.aviso);
        EXPECT_EQ(r.tituloEnlace.toStdString(), c.titulo);
        // A failure carries two notices: the link's, which depends on the cause, and this general
        // one, which is the same in all the cases.
        EXPECT_EQ(r.aviso, hotel::kAvisoApunteFront);
        EXPECT_EQ(r.titulo, hotel::kTituloApunteFront);
        EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.motivo))) << r.motivo.toStdString();
        // A failed posting leaves nothing in the file, so a rollback undoes the whole of it.
        EXPECT_TRUE(r.deshaceRollback);
        // Two cases remove the file before the posting, and reading it back would fail there for a
        // reason that is not under test.
        if (QFile::exists(fichero())) {
            EXPECT_TRUE(registros(fichero()).isEmpty());
            EXPECT_EQ(cuenta(fichero()), 0);
        }
        ::chmod(QFile::encodeName(fichero()).constData(), 0644);
    }
}

// A drive that can be mapped again is, and the charge is then written.
TEST_P(FicheroCargos, AReconnectedDriveTakesTheCharge)
{
    // SetUp gives a folder to drive F only, so G: leads nowhere until the posting maps it. The
    // share is the HOTEL folder itself, which makes G:\CARGOS.DBF the same file as `fichero()`,
    // where the record is then looked for.
    cFrontOutput = QStringLiteral("G:\\CARGOS.DBF");
    Param.lCompruebaUnidadRed = QStringLiteral("1");
    Param.lUnidadRed = QStringLiteral("G:");
    Param.lRecursoCompartido = unidad() + QStringLiteral("HOTEL");
    const ResultadoApunte r = hotel::CargaFront(db(), cargo("25.40", "15", "10.40"));
    EXPECT_EQ(int(r.estado), int(EstadoApunte::Apuntado)) << r.motivo.toStdString();
    EXPECT_EQ(registros(fichero(), { QStringLiteral("HABITAC"), QStringLiteral("PRECIO") }),
        QStringList { QStringLiteral("807|25.40") });
}

// A line posted on its own: its quantity in CANT and its price in PRECIO; its tips on their
// own; the charges-database mode queues it instead.
TEST_P(FicheroCargos, ALineCarriesItsQuantity)
{
    struct Caso
    {
        const char *nombre;
        double unidades;
        const char *precio;
        const char *comida;
        const char *tips;
        QStringList registros;
    };
    // Only the fields that change with the line are compared; dates, hour and currency are left to
    // the payment cases.
    const QStringList campos { QStringLiteral("CONCEPTO"), QStringLiteral("CANT"),
        QStringLiteral("PRECIO"), QStringLiteral("COMIDA"), QStringLiteral("PAX"),
        QStringLiteral("TICKET") };
    // PRECIO and COMIDA are for one unit and without sign: two units at 2.50 give CANT 2 and 2.50,
    // not 5.00. A minus in the quantity or in the price makes CANT negative, but only the price
    // turns PAX: -1 at 2.50 keeps 2, 1 at -2.50 gives -2. A price of 0.125 is rounded up to 0.13
    // before any multiplying, and its tips go in a second record with CANT 1. A zero price without
    // tips writes nothing and still counts as posted.
    const Caso casos[] = {
        { "two units at 2.50", 2, "2.50", "2.50", "0", { "RESM|2|2.50|2.50|2|01 123" } },
        { "a unit taken back", -1, "2.50", "2.50", "0", { "RESM|-1|2.50|2.50|2|01 123" } },
        { "a price taken back", 1, "-2.50", "-2.50", "0", { "RESM|-1|2.50|2.50|-2|01 123" } },
        { "the price to cents, with the tips", 3, "0.125", "0.125", "1",
            { "RESM|3|0.13|0.13|2|01 123", "PROP|1|1.00|0.00|2|01 123" } },
        { "nothing to post", 1, "0", "0", "0", {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(fichero());
        ASSERT_TRUE(creaCargos(fichero()));
        CargoLineaFront linea;
        linea.dptoCargo = 1;
        linea.turno = QStringLiteral("Mañana");
        linea.documento = 123;
        linea.habitacion = QStringLiteral("807");
        linea.comensales = 2;
        linea.unidades = c.unidades;
        linea.precio = eur(c.precio);
        linea.comida = eur(c.comida);
        linea.tips = eur(c.tips);
        linea.dpto = 1;
        const ResultadoApunte r = hotel::CargaFrontMesa(db(), linea);
        EXPECT_TRUE(r.ok()) << r.motivo.toStdString();
        // Only the case without records can be undone by a rollback; once a record is in the file,
        // the database cannot take it back.
        EXPECT_EQ(r.deshaceRollback, c.registros.isEmpty());
        EXPECT_EQ(test::juntas(registros(fichero(), campos)), test::juntas(c.registros));
    }

    // With this mode on, the line goes to OperacionesCargosFront with ProcesarSQL 1 and the file
    // stays empty. The switch need not be put back, as SetUp resets Param for the next test.
    Param.lActivaconexionLobcargoBBDD = 1;
    QFile::remove(fichero());
    ASSERT_TRUE(creaCargos(fichero()));
    CargoLineaFront linea;
    linea.dptoCargo = 1;
    linea.documento = 123;
    linea.habitacion = QStringLiteral("807");
    linea.unidades = 1;
    linea.precio = eur("2.50");
    EXPECT_TRUE(hotel::CargaFrontMesa(db(), linea).ok());
    EXPECT_EQ(cuenta(fichero()), 0);
    EXPECT_GT(cuentaFilas(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                         "WHERE ProcesarSQL = 1")),
        0);
}

namespace {

// A charges file written by the front office: (room, TICKET, deleted).
void escribeCargos(
    const QString &ruta, std::initializer_list<std::tuple<const char *, const char *, bool>> filas)
{
    // The file is made directly with the library and not through the program's posting, so the
    // check is tried on records it did not write itself. Two fields are enough for it: the room
    // and the ticket key.
    QFile::remove(ruta);
    DBFHandle h = DBFCreate(QFile::encodeName(ruta).constData());
    ASSERT_NE(h, nullptr);
    DBFAddNativeFieldType(h, "HABITAC", 'C', 6, 0);
    DBFAddNativeFieldType(h, "TICKET", 'C', 12, 0);
    int i = 0;
    for (const auto &[hab, ticket, borrado] : filas) {
        // The field numbers 0 and 1 follow the order in which the fields were added above. Writing
        // to the number just past the last record adds a new one.
        DBFWriteStringAttribute(h, i, 0, hab);
        DBFWriteStringAttribute(h, i, 1, ticket);
        // Deleting in dBase only sets a mark: the record and its text stay in the file, so a
        // reader has to look at the mark.
        if (borrado)
            DBFMarkRecordDeleted(h, i, 1);
        ++i;
    }
    // The header and the last record reach the disk on closing, so this has to come before the
    // file is read.
    DBFClose(h);
}

} // namespace

// The check reads the charges file back, whatever link posted: the key is the department as
// two digits at least, a blank and the number; a record the front office deleted is not found.
TEST_P(FicheroCargos, TheCheckReadsTheChargesFileBack)
{
    // Ticket 587 appears under departments 3, 12 and 123 in the same room, so a search by number
    // alone could not tell them apart.
    escribeCargos(fichero(),
        { { "807", "03 587", false }, { "807", "12 587", false }, { "807", "123 587", false },
            { "808", "03 588", true }, { "B-12", "01 1532", false } });
    struct Caso
    {
        const char *hab;
        const char *dpto;
        const char *documento;
        bool hallado;
    };
    // "3" becomes "03 587", " 1 " loses its blanks and gives "01 1532", and "123" keeps its three
    // digits. The key is compared whole, so 58 and 5870 do not match 587, and the room too, so
    // "12" is not "B-12". An empty number is answered with not found, not with an error.
    const Caso casos[] = {
        { "807", "3", "587", true },
        { "807", "12", "587", true },
        { "807", "123", "587", true },
        { "B-12", " 1 ", "1532", true },
        { "808", "3", "588", false },
        { "807", "3", "5870", false },
        { "807", "3", "58", false },
        { "809", "3", "587", false },
        { "B-12", "2", "1532", false },
        { "12", "1", "1532", false },
        { "B-12", "1", "", false },
    };
    // The same answers are expected with the SQL link off and on, because the check looks at the
    // file in both.
    for (bool sql : { false, true }) {
        lActivaConexionFrontSQL = sql;
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.hab) + " / " + c.dpto + " / " + c.documento
                + (sql ? " (SQL link)" : ""));
            auto r = hotel::CompruebaCargoDBF(db(), QString::fromUtf8(c.hab),
                QString::fromUtf8(c.dpto), QString::fromUtf8(c.documento));
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(*r, c.hallado);
        }
    }

    // A department that is not a number is an error here, not a "not found". The SQL link is still
    // on from the last round of the loop.
    auto uno = hotel::CompruebaCargoDBF(
        db(), QStringLiteral("B-12"), QStringLiteral("uno"), QStringLiteral("1532"));
    ASSERT_FALSE(uno.ok());
    EXPECT_EQ(uno.error(), hotel::kErrorComprobarTicket);
    // Without the file there is no telling whether the charge was posted, so the answer must be an
    // error: false would say that it is not there.
    QFile::remove(fichero());
    auto sinFichero = hotel::CompruebaCargoDBF(
        db(), QStringLiteral("807"), QStringLiteral("3"), QStringLiteral("587"));
    ASSERT_FALSE(sinFichero.ok());
    EXPECT_EQ(sinFichero.error().toStdString(),
        "Se ha producido un error al conectar con Front, Vuelva a intentar cobrar el ticket");
}

// The duplicate guard counts the postings of the document; a posting left by a rolled-back
// close (delivered, or of unknown delivery) is none.
TEST_P(FicheroCargos, TheDuplicateGuardCountsThePostingsOfTheDocument)
{
    // Tickets 41 to 44 differ only in Entregado: 0 and NULL count as postings, 1 and 2 do not. In
    // SQL a comparison with NULL is not true, so the query has to provide for the empty value or
    // ticket 42 would be missed. Ticket 45 belongs to department 2.
    sql(QStringLiteral(
        "INSERT INTO OperacionesCargosFront (Dpto, Ticket, Hab, Precio, Entregado) VALUES "
        "(1, 41, '807', 20, 0), (1, 42, '807', 20, NULL), (1, 43, '807', 20, 1), "
        "(1, 44, '807', 20, 2), (2, 45, '807', 20, 0);"));
    // Ticket 45 is asked under both departments and found only under its own. Blanks around the
    // department are ignored, and "uno" is answered with no posting and without an error, unlike
    // in CompruebaCargoDBF.
    const std::tuple<const char *, int, bool> casos[] = {
        { "1", 41, true },
        { " 1 ", 42, true },
        { "1", 43, false },
        { "1", 44, false },
        { "1", 45, false },
        { "2", 45, true },
        { "uno", 41, false },
    };
    for (const auto &[dpto, ticket, existe] : casos) {
        SCOPED_TRACE(std::string(dpto) + " / " + std::to_string(ticket));
        auto r = hotel::ExisteCargoFront(db(), QString::fromLatin1(dpto), ticket);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, existe);
    }
}

// A payment method diverted to another front office's files posts to its charges file, dated
// by its parameter file, and the check reads that file; the next plain method is back home. The
// diversion lives in the charge's routes: the terminal's own stay home.
TEST_P(FicheroCargos, ADivertedMethodReachesTheOtherFiles)
{
    const QString otra = unidad() + QStringLiteral("OTRO/");
    ASSERT_TRUE(QDir().mkpath(otra));
    ASSERT_TRUE(creaCargos(otra + QStringLiteral("CARGOS.DBF")));
    // The date differs from the home file's 14 December, so FECHA tells which parameter file was
    // read.
    ASSERT_TRUE(creaParametros(otra + QStringLiteral("PARAM.DBF"), QDate(2026, 11, 30)));
    // The home routes are stored in the configuration row because CargaConfiguracion loads the
    // globals from it. Method 12 diverts by its paths alone, with both SQL flags at 0, and all its
    // files lie on drive F, which has a folder here.
    sql(QStringLiteral(
        "UPDATE Configuracion SET cFrontOutput = 'F:\\HOTEL\\CARGOS.DBF', "
        "cFrontPara = 'F:\\HOTEL\\PARAM.DBF', ActivaConexionFrontSQL = 0;"
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
        "DesvioPMSSQL, DesvioServerPMS, DesvioRuta, CodHotelDesvioPMS, cRutaInput, cRutaOutput, "
        "cRutaPara) VALUES (1, 12, 'Otro front', 2, 0, 0, 1, NULL, 'F:\\OTRO\\LOB.DBF', "
        "'F:\\OTRO\\CARGOS.DBF', 'F:\\OTRO\\PARAM.DBF');"));
    ASSERT_TRUE(CargaConfiguracion().ok());
    const QStringList campos { QStringLiteral("HABITAC"), QStringLiteral("FECHA"),
        QStringLiteral("PRECIO"), QStringLiteral("TICKET") };

    // CargaFront receives no routes, and the terminal's globals do not change, so the diversion
    // reaches it through this object; it has to live until the last posting and check are done.
    terminal::RutasHotelDelCierre cobro;
    hotel::TomaDesvioFormaPago(cobro.rutas(), 1, 12);
    EXPECT_EQ(cobro.rutas().frontOutput.toStdString(), "F:\\OTRO\\CARGOS.DBF");
    EXPECT_EQ(cFrontOutput.toStdString(), "F:\\HOTEL\\CARGOS.DBF");
    ASSERT_TRUE(hotel::CargaFront(db(), cargo("25.40", "15", "10.40")).ok());
    // 20261130 is the date of the other parameter file, so the charges route and the parameter
    // route were both diverted.
    EXPECT_EQ(registros(otra + QStringLiteral("CARGOS.DBF"), campos),
        QStringList { QStringLiteral("807|20261130|25.40|01 123") });
    EXPECT_EQ(cuenta(fichero()), 0);
    // The home file is still empty at this point, so finding the charge means that the other file
    // was read.
    auto hallado = hotel::CompruebaCargoDBF(
        db(), QStringLiteral("807"), QStringLiteral("1"), QStringLiteral("123"));
    ASSERT_TRUE(hallado.ok()) << hallado.error().toStdString();
    EXPECT_TRUE(*hallado);

    // Method 1 has no diversion. Taking it on the same object must put the home routes back, or
    // the next charge would follow method 12 to the other hotel's files.
    hotel::TomaDesvioFormaPago(cobro.rutas(), 1, 1);
    EXPECT_EQ(cobro.rutas().frontOutput.toStdString(), "F:\\HOTEL\\CARGOS.DBF");
    ASSERT_TRUE(hotel::CargaFront(db(), cargo("10")).ok());
    // The new charge carries the home date, 14 December, and the other file below still has its
    // one record.
    EXPECT_EQ(
        registros(fichero(), campos), QStringList { QStringLiteral("807|20261214|10.00|01 123") });
    EXPECT_EQ(cuenta(otra + QStringLiteral("CARGOS.DBF")), 1);
}

// A TEST_P suite has no runs until it is instantiated, so the cases above depend on this line.
KUZ_INSTANTIATE_DB_TEST(FicheroCargos);
