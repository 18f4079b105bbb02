// Invitations posted to the front office with the person who authorised them: the hotel
// database's invitation procedure (against stand-ins that record every named argument), the
// record of the charges file and the queued row; each operation's own rules (quantity,
// currency, the shares made up to the amount).
#include "FicheroCargosFixture.h"
#include "HotelFixture.h"

#include "hotel/CanalSQL.h"
#include "hotel/FicheroCargos.h"
#include "platform/db/Db.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using hotel::CargoFront;
using hotel::CargoLineaFront;
using hotel::EstadoApunte;
using hotel::ResultadoApunte;
using platform::Importe;
using platform::Transaction;
using test::eur;

namespace invitacion_front_tests {

// At 68 characters this is longer than the 50 that the procedure's pDESCINVITACION is expected to
// carry; the cut falls right after "Mirador". A shorter name would no longer test the cut.
const QString kNombreLargo
    = QStringLiteral("Dirección de Alimentos y Bebidas del Hotel Mirador de la Bahía, S.L.");

// An invitation of 12.50 of food on ticket 123 (41 for the SQL link's fixture) of the
// restaurant, authorised by person 0123, kind I, 2 covers, with method 5.
CargoFront invitacion(int ticket)
{
    CargoFront c;
    c.dpto = 1;
    c.turno = QStringLiteral("Mañana");
    c.documento = ticket;
    // For an invitation the room field carries the person's code and the name field the kind. The
    // file and the queue are expected to take the kind from nombre ("I"), while the SQL
    // procedure's pTIPO is the first character of the code ("0").
    c.habitacion = QStringLiteral("0123");
    c.nombre = QStringLiteral("I");
    c.invitado = kNombreLargo;
    c.comensales = 2;
    c.importe = eur("12.50");
    c.comida = eur("12.50");
    c.formaPago = 5;
    return c;
}

// Builds one invited line. The price and the shares are per unit, so 3 units at "2.50" stand for
// 7.50 in all while the amounts passed on stay at 2.50. The shares needn't add up to the price:
// the file cases use that to test how the difference is placed.
CargoLineaFront lineaInvitada(int ticket, double unidades, const char *precio, const char *comida,
    const char *bebida = "0", const char *otros = "0")
{
    CargoLineaFront l;
    l.dptoCargo = 1;
    l.turno = QStringLiteral("Mañana");
    l.documento = ticket;
    l.habitacion = QStringLiteral("0123");
    l.nombre = QStringLiteral("I");
    l.invitado = kNombreLargo;
    l.comensales = 2;
    l.unidades = unidades;
    l.precio = eur(precio);
    l.comida = eur(comida);
    l.bebida = eur(bebida);
    l.otros = eur(otros);
    // Set so that the SQL line case can show that the flag doesn't matter for lines: the currency
    // expected there is the terminal's, not the department's.
    l.ivaIncluido = true;
    l.formaPago = 5;
    l.dpto = 1;
    return l;
}

// Gives the case functions public access to the fixture's helpers, because they receive the test
// as a parameter instead of running as its members.
class InvitacionSQL : public test::HotelSqlTest
{
public:
    void ejecuta(const char *sentencias) { sql(QString::fromUtf8(sentencias)); }
    platform::Db &base() { return db(); }
    bool pg() const { return isPostgres(); }
};

} // namespace invitacion_front_tests

using namespace invitacion_front_tests;

// The procedure's 21 arguments: the hotel's own code even when diverted, the person's code and
// name, its first character as the kind, the quantity and the amounts by the sign, the
// currency by the VAT flag; a zero invitation still reaches the hotel.
TEST_P(InvitacionSQL, TheProcedureTakesTheInvitation)
{
    // One posting and what the hotel should have recorded for it. args may be a partial list: the
    // first case names all the arguments, the later ones mostly those that their change affects.
    struct Caso
    {
        const char *nombre;
        std::function<ResultadoApunte(InvitacionSQL &)> apunta;
        const char *funcion;
        std::vector<test::Esperado> args;
    };
    // Turns a change to the standard invitation into a posting. The invitation is built anew when
    // the case runs, and the change may also set globals or data through the test. cambia is
    // captured by copy because the parameter is gone by the time the returned function is called.
    const auto primera = [](std::function<void(CargoFront &, InvitacionSQL &)> cambia) {
        return [cambia](InvitacionSQL &t) {
            CargoFront c = invitacion(41);
            cambia(c, t);
            return hotel::CargaInvitacionFront(t.base(), c);
        };
    };
    const auto segunda = [](CargoLineaFront l) {
        return [l](InvitacionSQL &t) { return hotel::CargaInvitacionFront2(t.base(), l); };
    };
    // The sign of the amount moves into the quantity: 12.50 gives 1 at 12.5, and -12.50 gives -1
    // at 12.5. Only a positive amount gives 1, hence -1 for zero. The shares keep the sign they
    // came with, so a line of 2 at -2.50 goes as quantity -2, price 2.5 and food -2.5. pFECHA is
    // the hotel's business date, while pHORA comes from the clock, a day later.
    const Caso casos[] = {
        { "an invitation of 12.50 of food", primera([](CargoFront &, InvitacionSQL &) {}),
            "sp_folio_cargo_invitacion",
            { { "pCODIGOHOT", "1" }, { "pCODINVITACION", "0123" },
                { "pDESCINVITACION", kNombreLargo.left(50) }, { "pTIPO", "0" },
                { "pFECHA", "2026-03-14" }, { "pCONCEPTO", "RESM" }, { "pCANTIDAD", 1 },
                { "pPRECIO", 12.5 }, { "pIMPORTE", 12.5 }, { "pCOMIDA", 12.5 }, { "pBEBIDA", 0 },
                { "pOTROS", 0 }, { "pPAX", 2 }, { "pHORA", "2026-03-15T01:30:00" },
                { "pTICKET", "41" }, { "pCOS_PRECIO", 0 }, { "pCOS_COMIDA", 0 },
                { "pCOS_BEBIDA", 0 }, { "pCOS_OTROS", 0 }, { "pMONEDA", "EUR" },
                { "pMOTIVO", "INVITACION" } } },
        { "a reversal: quantity -1, the amounts as the document holds them",
            primera([](CargoFront &c, InvitacionSQL &) { c.importe = eur("-12.50"); }),
            "sp_folio_cargo_invitacion",
            { { "pCANTIDAD", -1 }, { "pPRECIO", 12.5 }, { "pIMPORTE", 12.5 }, { "pCOMIDA", 12.5 },
                { "pPAX", 2 } } },
        { "a zero invitation still goes, as -1 of nothing",
            primera([](CargoFront &c, InvitacionSQL &) {
                c.importe = Importe();
                c.comida = Importe();
            }),
            "sp_folio_cargo_invitacion",
            { { "pCANTIDAD", -1 }, { "pPRECIO", 0 }, { "pIMPORTE", 0 }, { "pCOMIDA", 0 } } },
        { "a delivery note", primera([](CargoFront &c, InvitacionSQL &) { c.documento = 0; }),
            "sp_folio_cargo_invitacion", { { "pTICKET", "0" } } },
        { "an external diversion keeps the hotel's own code",
            primera([](CargoFront &, InvitacionSQL &t) {
                // It takes both flags to reach the external procedure; the case after this one
                // sets DesvioPMS alone and stays with the plain one. Code "7" is set so that the
                // expected "1" proves the diversion code isn't used.
                DesvioPMS = true;
                terminal::DesvioServerPMS = true;
                CodHotelDesvioPMS = QStringLiteral("7");
                if (t.pg()) {
                    // The external server gets a business date of its own, the 10th instead of the
                    // 14th, so pFECHA tells which of the two was asked. ASSERT_TRUE returns from
                    // the function it stands in, which works here because this lambda returns
                    // nothing.
                    ASSERT_TRUE(test::GuionFechaHotel(t.base(), QDate(2026, 3, 10), true).ok());
                }
            }),
            "sp_folio_cargo_invitacion_externo",
            { { "pCODIGOHOT", "1" }, { "pFECHA", "2026-03-10" } } },
        { "a diversion alone keeps the plain procedure", primera([](CargoFront &, InvitacionSQL &) {
             DesvioPMS = true;
             CodHotelDesvioPMS = QStringLiteral("7");
         }),
            "sp_folio_cargo_invitacion", { { "pCODIGOHOT", "1" } } },
        { "VAT included, a department without currencies: euros",
            primera([](CargoFront &c, InvitacionSQL &t) {
                // With the flag set the currency comes from the department's row. Both of its
                // currency columns are emptied and the terminal is set to GBP, so the expected EUR
                // can only be the fallback.
                c.ivaIncluido = true;
                cMonedaDpto = QStringLiteral("GBP");
                t.ejecuta("UPDATE Departamentos SET MonedaDestino = '', Moneda = '' "
                          "WHERE IdDepartamento = 1");
            }),
            "sp_folio_cargo_invitacion", { { "pMONEDA", "EUR" } } },
        { "without VAT included: the department's currency of the terminal",
            primera([](CargoFront &, InvitacionSQL &) { cMonedaDpto = QStringLiteral("GBP"); }),
            "sp_folio_cargo_invitacion", { { "pMONEDA", "GBP" } } },
        { "a line: its quantity, the amount per unit, always the terminal's currency",
            [](InvitacionSQL &t) {
                cMonedaDpto = QStringLiteral("GBP");
                return hotel::CargaInvitacionFront2(t.base(), lineaInvitada(41, 3, "2.50", "2.50"));
            },
            "sp_folio_cargo_invitacion",
            { { "pCANTIDAD", 3 }, { "pPRECIO", 2.5 }, { "pIMPORTE", 2.5 }, { "pCOMIDA", 2.5 },
                { "pMONEDA", "GBP" } } },
        { "a line taken back", segunda(lineaInvitada(41, 2, "-2.50", "-2.50")),
            "sp_folio_cargo_invitacion",
            { { "pCANTIDAD", -2 }, { "pPRECIO", 2.5 }, { "pCOMIDA", -2.5 } } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cases change these globals, so they go back to their starting values before the next
        // one; without this the GBP of one case would reach those after it.
        cMonedaDpto = QStringLiteral("EUR");
        DesvioPMS = false;
        terminal::DesvioServerPMS = false;
        // The roll-back at the end of the loop takes away the recorded call and any change the
        // case made to the data. That is why exactly one call can be expected below.
        Transaction transaccion(db());
        const ResultadoApunte r = c.apunta(*this);
        // On the other databases the link refuses the posting with a fixed notice before any
        // procedure is involved, so there are no calls to compare.
        if (!isPostgres()) {
            EXPECT_EQ(int(r.estado), int(EstadoApunte::Rechazado));
            EXPECT_EQ(r.avisoEnlace, hotel::kSQLNecesitaPostgreSQL);
            EXPECT_EQ(r.titulo, hotel::kTituloApunteInvitacion);
            continue;
        }
        EXPECT_EQ(int(r.estado), int(EstadoApunte::Apuntado)) << r.motivo.toStdString();
        // Tells the caller that undoing its transaction also undoes the posting, as holds for a
        // call made inside that same transaction.
        EXPECT_TRUE(r.deshaceRollback);
        const auto llamadas = test::LlamadasHotel(db());
        ASSERT_EQ(llamadas.size(), 1u);
        EXPECT_EQ(llamadas[0].funcion.toStdString(), c.funcion);
        // Passing the arguments one at a time keeps a missing one from hiding the rest, since
        // esperaArgs() stops at the first name it can't find.
        for (const auto &a : c.args)
            test::esperaArgs(llamadas[0].args, { a });
        transaccion.rollback();
    }
    // The calls went with the roll-back.
    if (isPostgres()) {
        EXPECT_TRUE(test::LlamadasHotel(db()).empty());
    }
}

// A failing procedure fails the posting, with the invitation's own notice for a ticket's
// payment and the cause for a line.
TEST_P(InvitacionSQL, AFailingProcedureFailsThePosting)
{
    if (!isPostgres())
        GTEST_SKIP() << "the SQL link needs PostgreSQL";
    // Two failures are scripted, one for each of the two postings below.
    ASSERT_TRUE(test::GuionItem(db(), QStringLiteral("error:sin folio de invitaciones")).ok());
    ASSERT_TRUE(test::GuionItem(db(), QStringLiteral("error:sin folio de invitaciones")).ok());
    ResultadoApunte uno, dos;
    {
        // Each posting has its own transaction because PostgreSQL refuses further statements in
        // one where a statement has failed; sharing it would make the second posting fail for the
        // wrong cause.
        Transaction t(db());
        uno = hotel::CargaInvitacionFront(db(), invitacion(41));
    }
    {
        Transaction t(db());
        dos = hotel::CargaInvitacionFront2(db(), lineaInvitada(41, 1, "2.50", "2.50"));
    }
    EXPECT_EQ(int(uno.estado), int(EstadoApunte::Fallido));
    // For a ticket the notice is a fixed text and the procedure's message is found only in motivo;
    // for a line the message is part of the notice itself.
    EXPECT_EQ(uno.avisoEnlace.toStdString(), "Error al cargar el Ticket de Invitación");
    EXPECT_EQ(uno.titulo, hotel::kTituloApunteInvitacion);
    EXPECT_TRUE(uno.motivo.contains(QStringLiteral("sin folio de invitaciones")));
    EXPECT_EQ(int(dos.estado), int(EstadoApunte::Fallido));
    EXPECT_EQ(dos.avisoEnlace.toStdString(),
        "No se ha podido cargar en el Front Office: sin folio de invitaciones");
}

KUZ_INSTANTIATE_DB_TEST(InvitacionSQL);

namespace invitacion_front_tests {

// Like InvitacionSQL, opens the fixture's helpers to the case functions, and adds the reading of
// the queue.
class InvitacionFichero : public test::FicheroCargosTest
{
public:
    void ejecuta(const char *sentencias) { sql(QString::fromUtf8(sentencias)); }
    platform::Db &base() { return db(); }

    // The queued rows: "Hab|Cod_Invita|Tip_Invita|Reserva|Pax|Fecha|Precio|Comida|Cantidad|
    // Moneda|Concepto|ProcesarSQL|Procesado".
    QStringList cola()
    {
        QStringList out;
        auto r = db().query(QStringLiteral(
            "SELECT Hab, Cod_Invita, Tip_Invita, Reserva, Pax, Fecha, Precio, Comida, Cantidad, "
            "Moneda, Concepto, ProcesarSQL, Procesado FROM OperacionesCargosFront ORDER BY ID"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : *r) {
            QStringList c;
            // The positions follow the SELECT: 5 is the date, written as ISO text, and 6 and 7 are
            // the amounts, written by Importe. A column added before them shifts these numbers as
            // well as the expected rows.
            for (int i = 0; i < f.count(); ++i)
                c << (i == 5 ? platform::Db::toDate(f.value(i)).toString(Qt::ISODate)
                        : i == 6 || i == 7
                        ? Importe::fromVariant(f.value(i)).valueOr(Importe::max()).toString()
                        : f.value(i).toString());
            out << c.join(u'|');
        }
        return out;
    }
};

// Their order is the order of the parts in the expected records of the next test:
// "INVI|0123|I|RESM|1|..." reads as HABITAC, COD_INVITA, TIP_INVITA, CONCEPTO, CANT and so on.
// Adding or moving a field means rewriting those records.
const QStringList kCamposInvitacion { QStringLiteral("HABITAC"), QStringLiteral("COD_INVITA"),
    QStringLiteral("TIP_INVITA"), QStringLiteral("CONCEPTO"), QStringLiteral("CANT"),
    QStringLiteral("FECHA"), QStringLiteral("PRECIO"), QStringLiteral("RESERVA"),
    QStringLiteral("COMIDA"), QStringLiteral("BEBIDA"), QStringLiteral("OTROS"),
    QStringLiteral("PAX"), QStringLiteral("HORA"), QStringLiteral("FECHCAR"),
    QStringLiteral("TICKET"), QStringLiteral("MONEDA") };

} // namespace invitacion_front_tests

// The record of the charges file: "INVI" and the person, or with lZelt the method's code; the
// signs of a reversal; REGU for a delivery note; the shares of a line made up to its amount.
TEST_P(InvitacionFichero, TheChargesFileGetsTheInvitationsRecord)
{
    struct Caso
    {
        const char *nombre;
        std::function<ResultadoApunte(InvitacionFichero &)> apunta;
        QStringList registros;
    };
    const auto primera = [](std::function<void(CargoFront &, InvitacionFichero &)> cambia) {
        return [cambia](InvitacionFichero &f) {
            CargoFront c = invitacion(123);
            cambia(c, f);
            return hotel::CargaInvitacionFront(f.base(), c);
        };
    };
    // The line cases check how shares are made up to the unit price of 10. Food 6 and drink 3
    // leave 1, which goes to the food: 7 and 3. Without food, drink 6 and other 3 leave 1 for the
    // other share: 6 and 4. Drink 9 alone becomes 10. The quantity plays no part: the line of 2
    // units is also made up to 10, not to 20.
    const auto segunda = [](CargoLineaFront l) {
        return [l](InvitacionFichero &f) { return hotel::CargaInvitacionFront2(f.base(), l); };
    };
    // FECHA is the hotel date, the 14th, while FECHCAR and HORA hold the clock's 15th at 10:05:07.
    // TICKET joins the two-digit department and the ticket, "01 123". In a reversal PRECIO stays
    // at 12.50 and the sign goes to CANT, COMIDA and PAX, unlike the SQL procedure, which gets the
    // food and covers unchanged.
    const Caso casos[] = {
        { "an invitation of 12.50 of food", primera([](CargoFront &, InvitacionFichero &) {}),
            { "INVI|0123|I|RESM|1|20261214|12.50|0|12.50|0.00|0.00|2|10:05:07|20261215|01 123|"
              "GBP" } },
        { "a reversal turns the shares and covers round",
            primera([](CargoFront &c, InvitacionFichero &) { c.importe = eur("-12.50"); }),
            { "INVI|0123|I|RESM|-1|20261214|12.50|0|-12.50|0.00|0.00|-2|10:05:07|20261215|01 "
              "123|GBP" } },
        { "nothing is written for a zero invitation",
            primera([](CargoFront &c, InvitacionFichero &) { c.importe = Importe(); }), {} },
        { "a delivery note of department 5", primera([](CargoFront &c, InvitacionFichero &) {
             // With document 0 the ticket number gives way to REGU, "05 REGU", and the concept
             // expected for this department is empty.
             c.dpto = 5;
             c.documento = 0;
         }),
            { "INVI|0123|I||1|20261214|12.50|0|12.50|0.00|0.00|2|10:05:07|20261215|05 REGU|"
              "GBP" } },
        { "lZelt: the method's code of the department on the sales screen",
            primera([](CargoFront &c, InvitacionFichero &f) {
                Param.lZelt = QStringLiteral("1");
                // The charge stays in department 1 while the sales screen shows department 2, and
                // only department 2's method 5 is given the code CORT. The expected CORT therefore
                // shows that dptoVista picks the method, though TICKET still begins with 01.
                c.dptoVista = 2;
                f.ejecuta("UPDATE Formas_Pago SET Codigo_Front = 'CORT' WHERE "
                          "IdDepartamento = 2 AND IdCodFormaPago = 5");
            }),
            { "CORT|CORT||RESM|1|20261214|12.50|0|12.50|0.00|0.00|2|10:05:07|20261215|01 123|"
              "GBP" } },
        { "lFechaHotNo: today; a kind text with a reservation",
            primera([](CargoFront &c, InvitacionFichero &) {
                // Moves FECHA to the clock's date, the 15th, so that it equals FECHCAR.
                Param.lFechaHotNo = QStringLiteral("1");
                // The text between the tildes is the reservation: "B~77~" is written as kind B and
                // RESERVA 77.
                c.nombre = QStringLiteral("B~77~");
            }),
            { "INVI|0123|B|RESM|1|20261215|12.50|77|12.50|0.00|0.00|2|10:05:07|20261215|01 "
              "123|GBP" } },
        { "a line of 10: food 6 and drink 3 make food 7",
            segunda(lineaInvitada(123, 1, "10", "6", "3")),
            { "INVI|0123|I|RESM|1|20261214|10.00|0|7.00|3.00|0.00|2|10:05:07|20261215|01 123|"
              "GBP" } },
        { "a line without food: the difference goes to the other share",
            segunda(lineaInvitada(123, 2, "10", "0", "6", "3")),
            { "INVI|0123|I|RESM|2|20261214|10.00|0|0.00|6.00|4.00|2|10:05:07|20261215|01 123|"
              "GBP" } },
        { "a line of drink alone: to the drink", segunda(lineaInvitada(123, 1, "10", "0", "9")),
            { "INVI|0123|I|RESM|1|20261214|10.00|0|0.00|10.00|0.00|2|10:05:07|20261215|01 123|"
              "GBP" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Called again for each case because some of them change Param: the case after lZelt
        // expects "INVI" once more.
        parametrosFront();
        cMonedaDpto = QStringLiteral("GBP");
        // The charges file is no part of the database transaction, so the roll-back below can't
        // empty it. A new file per case keeps the earlier records out of the comparison.
        QFile::remove(fichero());
        ASSERT_TRUE(creaCargos(fichero()));
        Transaction transaccion(db());
        const ResultadoApunte r = c.apunta(*this);
        transaccion.rollback();
        EXPECT_TRUE(r.ok()) << r.motivo.toStdString();
        // A record written to the file survives a roll-back, so the result must say false when one
        // is expected. The zero invitation writes none, and there it must be true.
        EXPECT_EQ(r.deshaceRollback, c.registros.isEmpty());
        EXPECT_EQ(test::juntas(registros(fichero(), kCamposInvitacion)), test::juntas(c.registros));
    }
}

// Without the SQL link and with lAdvantage "0" nothing is posted; a missing charges file fails
// the invitation with the link's notice.
TEST_P(InvitacionFichero, WithoutFilesNothingIsPostedAndAMissingFileFails)
{
    // Both operations must return before they touch the file, which exists at this point and has
    // to stay without records.
    Param.lAdvantage = QStringLiteral("0");
    EXPECT_EQ(int(hotel::CargaInvitacionFront(db(), invitacion(123)).estado),
        int(EstadoApunte::NadaQueApuntar));
    EXPECT_EQ(int(hotel::CargaInvitacionFront2(db(), lineaInvitada(123, 1, "10", "10")).estado),
        int(EstadoApunte::NadaQueApuntar));
    EXPECT_EQ(cuenta(fichero()), 0);

    Param.lAdvantage = QStringLiteral("1");
    // The assertion also proves that the file was there, so the failure that follows comes from
    // its removal and not from a wrong path.
    ASSERT_TRUE(QFile::remove(fichero()));
    const ResultadoApunte r = hotel::CargaInvitacionFront(db(), invitacion(123));
    EXPECT_EQ(int(r.estado), int(EstadoApunte::Fallido));
    EXPECT_EQ(r.avisoEnlace.toStdString(), "Imposible actualizar el Front...");
    EXPECT_EQ(r.titulo, hotel::kTituloApunteInvitacion);
}

// The charges-database mode queues the invitation in the caller's transaction: the method's
// code as the room, the person and kind only under "INVI", the hotel date of the parameter
// file whatever lFechaHotNo says; nothing for a zero invitation.
TEST_P(InvitacionFichero, TheQueueKeepsTheInvitation)
{
    // lFechaHotNo is switched on only to show that the queue ignores it: the rows still carry
    // 2026-12-14, where the file test with the same setting moves to the 15th.
    Param.lActivaconexionLobcargoBBDD = 1;
    Param.lFechaHotNo = QStringLiteral("1");
    // Method 5, the one that invitacion() uses, gets the code INVI, and method 6 gets another one,
    // so the two ways of filling Cod_Invita and Tip_Invita can be compared.
    sql(QStringLiteral("UPDATE Formas_Pago SET Codigo_Front = 'INVI' WHERE IdDepartamento = 1 "
                       "AND IdCodFormaPago = 5;"
                       "UPDATE Formas_Pago SET Codigo_Front = 'CORT' WHERE IdDepartamento = 1 "
                       "AND IdCodFormaPago = 6;"));
    struct Caso
    {
        const char *nombre;
        std::function<void(CargoFront &)> cambia;
        QStringList filas;
    };
    // The queue treats a reversal differently from the file: Cantidad becomes -1 and Pax -2, but
    // Precio and Comida both stay at 12,50. From "B~77~" it keeps 77 in Tip_Invita as well as in
    // Reserva, where the file has the kind B.
    const Caso casos[] = {
        { "an invitation to INVI", [](CargoFront &) {},
            { "INVI|0123|I|0|2|2026-12-14|12,50|12,50|1|EUR|RESM|1|0" } },
        { "a reversal", [](CargoFront &c) { c.importe = eur("-12.50"); },
            { "INVI|0123|I|0|-2|2026-12-14|12,50|12,50|-1|EUR|RESM|1|0" } },
        { "a kind with a reservation", [](CargoFront &c) { c.nombre = QStringLiteral("B~77~"); },
            { "INVI|0123|77|77|2|2026-12-14|12,50|12,50|1|EUR|RESM|1|0" } },
        { "another method's code keeps no person", [](CargoFront &c) { c.formaPago = 6; },
            { "CORT|||0|2|2026-12-14|12,50|12,50|1|EUR|RESM|1|0" } },
        { "nothing for a zero invitation", [](CargoFront &c) { c.importe = Importe(); }, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        CargoFront cargo = invitacion(123);
        c.cambia(cargo);
        Transaction transaccion(db());
        const ResultadoApunte r = hotel::CargaInvitacionFront(db(), cargo);
        EXPECT_TRUE(r.ok()) << r.motivo.toStdString();
        // The queued row belongs to the caller's transaction, so this is true for all the cases,
        // including the zero invitation that queues nothing.
        EXPECT_TRUE(r.deshaceRollback);
        EXPECT_EQ(test::juntas(cola()), test::juntas(c.filas));
        transaccion.rollback();
        EXPECT_TRUE(cola().isEmpty()); // gone with the owner's roll-back
    }
    // In this mode the queue replaces the charges file, which must still have no records after all
    // the postings above.
    EXPECT_EQ(cuenta(fichero()), 0);
}

KUZ_INSTANTIATE_DB_TEST(InvitacionFichero);
