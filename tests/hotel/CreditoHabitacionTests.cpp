// The room's credit and deposit: the checks only test, the records raise the ledger and take the
// deposit only while the limit or the deposit still covers the amount, on every room source.
#include "HabitacionesFixture.h"

#include "hotel/CacheHabitaciones.h"
#include "hotel/CreditoHabitacion.h"
#include "hotel/EnlaceHotel.h"
#include "support/Importes.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using kuz::test::eur;
using kuz::test::RegistroLobHabit;
using platform::Db;
using platform::Importe;

namespace {

// Fixture with one helper for each check and record. Each helper returns true only when the call
// succeeded and answered yes. A failed call also marks the test as failed, so an EXPECT_FALSE on a
// helper can't pass on a database error taken for a refusal.
class CreditoHabitacion : public test::HabitacionesTest
{
protected:
    bool cabe(const char *habitacion, const char *importe)
    {
        auto r = hotel::CompruebaCreditoHabitacion(QString::fromUtf8(habitacion), 1, eur(importe));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() && *r;
    }
    // Records go through the installed link, while the checks call the hotel functions directly.
    // The 1 passed is not the key the ledger row is found under: room 807's row is read back under
    // reservation 807.
    bool apunta(const char *habitacion, const char *importe)
    {
        auto r = hotel::EnlaceInstalado().registraCreditoHabitacion(
            QString::fromUtf8(habitacion), 1, eur(importe));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() && *r;
    }
    bool cubre(const char *habitacion, const char *importe)
    {
        auto r = hotel::CompruebaSaldoHabitacion(QString::fromUtf8(habitacion), 1, eur(importe));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() && *r;
    }
    bool gasta(const char *habitacion, const char *importe)
    {
        auto r = hotel::EnlaceInstalado().registraSaldoHabitacion(
            QString::fromUtf8(habitacion), 1, eur(importe));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() && *r;
    }
    // "Saldo" of the ledger row, or "-" when there is none.
    std::string libro(const char *habitacion, qint64 reserva)
    {
        auto r = db().scalar(
            QStringLiteral("SELECT Saldo FROM Creditos WHERE HABITACION = ? AND Reserva = ?"),
            { QString::fromUtf8(habitacion), reserva });
        if (!r.ok() || !r->isValid() || r->isNull())
            return "-";
        return Importe::fromVariant(*r).value().toString(2).toStdString();
    }
    // Both texts are pasted into the statement as they are: values follow the order of the columns
    // and carry their own quotes.
    void filaCache(const QString &columnas, const QString &valores)
    {
        sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (") + columnas + QStringLiteral(") VALUES (")
            + valores + QStringLiteral(");"));
    }
};

TEST_P(CreditoHabitacion, ALimitOf100With60RecordedTakes40AndNotACentMore)
{
    usa(Fuente::Cache);
    filaCache(QStringLiteral("HABITACION, ESTADO, NOMBRE1, RESERVA, LIMITECRED"),
        QStringLiteral("'807', 'O', 'Luis Gil', 807, 100"));
    sql(QStringLiteral(
        "INSERT INTO Creditos (HABITACION, Reserva, Saldo) VALUES ('807', 807, 60);"));

    // The checks only test.
    EXPECT_TRUE(cabe("807", "40"));
    // Asked twice on purpose: had the first check recorded its 40, the ledger would stand at 100
    // and this one would be refused.
    EXPECT_TRUE(cabe("807", "40"));
    // The comma is the decimal mark: 60 + 40,01 = 100,01, one cent over the limit of 100.
    EXPECT_FALSE(cabe("807", "40,01"));
    EXPECT_EQ(libro("807", 807), "60,00");

    EXPECT_FALSE(apunta("807", "40,01"));
    EXPECT_EQ(libro("807", 807), "60,00");
    EXPECT_TRUE(apunta("807", "40"));
    EXPECT_EQ(libro("807", 807), "100,00");
    EXPECT_FALSE(cabe("807", "0,01"));
    EXPECT_FALSE(apunta("807", "0,01"));

    // A close that rolls back records nothing.
    sql(QStringLiteral("UPDATE PMS_LOBHABIT SET LIMITECRED = 200;"));
    {
        // The limit is first raised to 200 so that the 40 is accepted (100 + 40 = 140). Under the
        // old limit the record would be refused and the unchanged ledger would prove nothing about
        // the rollback.
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        EXPECT_TRUE(apunta("807", "40"));
        t.rollback();
    }
    EXPECT_EQ(libro("807", 807), "100,00");
}

// The cases share one ledger and run in order, so a case may depend on those before it. Moving or
// removing one changes what later ones should expect.
TEST_P(CreditoHabitacion, TheLedgerStepOnEachSource)
{
    struct Caso
    {
        const char *nombre;
        Fuente fuente;
        const char *habitacion;
        const char *importe;
        // Expected answer of both the check and the record, which must agree on every source.
        bool cabe;
        const char *libro; // the ledger row after the record, "-" none
        // Used only to look the ledger row up; 0 for the cloud rooms, whose cache rows carry
        // RESERVA 0.
        qint64 reserva;
    };
    // 807: limit 100 (reservation 807); 808: no limit; 809: limit -50; 810: cloud room with the
    // PMS's credit of 150; 811: cloud room without it, 200 available; 812: free.
    RegistroLobHabit r807, r808, r809, r812;
    r807.habitacion = QStringLiteral("807");
    r807.reserva = 807;
    r807.limite = 100;
    r808.habitacion = QStringLiteral("808");
    r808.reserva = 808;
    r808.limite = QVariant();
    r809.habitacion = QStringLiteral("809");
    r809.reserva = 809;
    r809.limite = -50;
    r812.habitacion = QStringLiteral("812");
    r812.estado = QStringLiteral("L");
    r812.limite = 100;
    fichero({ r807, r808, r809, r812 });
    const QString c = QStringLiteral("HABITACION, ESTADO, RESERVA, LIMITECRED, TIENE_CREDITO, "
                                     "CREDITO_DISPONIBLE");
    // Rooms 807, 808, 809 and 812 repeat the file's values, so the same limits are tried through
    // the file and through the cache. 810 and 811 exist in the cache alone.
    filaCache(c, QStringLiteral("'807', 'O', 807, 100, 0, 0"));
    filaCache(c, QStringLiteral("'808', 'O', 808, NULL, 0, 0"));
    filaCache(c, QStringLiteral("'809', 'O', 809, -50, 0, 0"));
    filaCache(c, QStringLiteral("'810', 'O', 0, 0, 1, 150"));
    filaCache(c, QStringLiteral("'811', 'O', 0, 0, 0, 200"));
    filaCache(c, QStringLiteral("'812', 'L', 812, 100, 0, 0"));

    // The first case fills 807 to 100 through the file, which is why "cache limit" refuses even
    // 0,01: the ledger row is common to both sources. Likewise 811 goes 0 + 120 = 120, then 120 +
    // 80 = 200, and then has no room for a cent. Room 810 is measured against its 150 and leaves
    // no ledger row.
    const std::vector<Caso> casos {
        { "limit", Fuente::OleDb, "807", "100", true, "100,00", 807 },
        { "limit reached", Fuente::OleDb, "807", "0,01", false, "100,00", 807 },
        // Typed with a blank behind, the room still finds its ledger row.
        { "limit, blank", Fuente::OleDb, "807 ", "0,01", false, "100,00", 807 },
        { "no limit", Fuente::OleDb, "808", "5000", true, "-", 808 },
        { "negative limit", Fuente::OleDb, "809", "1", false, "-", 809 },
        { "free room", Fuente::OleDb, "812", "1", false, "-", 812 },
        { "missing room", Fuente::OleDb, "999", "1", false, "-", 0 },
        { "cache limit", Fuente::Cache, "807", "0,01", false, "100,00", 807 },
        { "cache no limit", Fuente::Cache, "808", "5000", true, "-", 808 },
        { "cache negative limit", Fuente::Cache, "809", "1", false, "-", 809 },
        { "cache free", Fuente::Cache, "812", "1", false, "-", 812 },
        { "PMS credit", Fuente::Nube, "810", "150", true, "-", 0 },
        { "PMS credit short", Fuente::Nube, "810", "150,01", false, "-", 0 },
        { "cloud ledger", Fuente::Nube, "811", "120", true, "120,00", 0 },
        { "cloud ledger up to 200", Fuente::Nube, "811", "80", true, "200,00", 0 },
        { "cloud ledger past 200", Fuente::Nube, "811", "0,01", false, "200,00", 0 },
        { "no Advantage", Fuente::DBase, "808", "1", false, "-", 808 },
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        usa(k.fuente);
        // The check has to come before the record: after "limit" records its 100, the same check
        // would be refused.
        EXPECT_EQ(cabe(k.habitacion, k.importe), k.cabe);
        EXPECT_EQ(apunta(k.habitacion, k.importe), k.cabe);
        // Trimmed because the ledger keeps the room without the blank: "807 " must have found the
        // row of "807".
        EXPECT_EQ(libro(QString::fromUtf8(k.habitacion).trimmed().toUtf8().constData(), k.reserva),
            k.libro);
    }
    EXPECT_FALSE(cubre("807", "1")); // the deposit is not asked without Advantage either
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// In binary floating point 0.1 + 0.2 comes out slightly above 0.3, so the second record would be
// refused if the sums were not kept as exact decimals.
TEST_P(CreditoHabitacion, CentsAddUpExactlyToTheLimit)
{
    usa(Fuente::Cache);
    filaCache(QStringLiteral("HABITACION, ESTADO, RESERVA, LIMITECRED"),
        QStringLiteral("'807', 'O', 807, 0.30"));
    EXPECT_TRUE(apunta("807", "0,10"));
    EXPECT_TRUE(cabe("807", "0,20"));
    EXPECT_TRUE(apunta("807", "0,20"));
    EXPECT_EQ(libro("807", 807), "0,30");
    EXPECT_FALSE(apunta("807", "0,01"));
}

TEST_P(CreditoHabitacion, TheHotelDatabaseGivesTheLimitAndTheReservation)
{
    usa(Fuente::HotelSQL);
    if (!isPostgres()) {
        // The hotel's objects live in PostgreSQL only: each check says so and refuses.
        EXPECT_FALSE(cabe("807", "1"));
        EXPECT_FALSE(cubre("807", "1"));
        EXPECT_FALSE(apunta("807", "1"));
        const QString aviso = QStringLiteral(
            "Error Conexión ADS: La conexión SQL con el hotel necesita PostgreSQL");
        EXPECT_EQ(avisos, QStringList({ aviso, aviso, aviso }));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Creditos")), 0);
        return;
    }
    // The limits are 100 for 807, 0 for 808 and none for 809. Both 0 and none let 9999 through,
    // unlike a negative limit, which refuses.
    folio(QStringLiteral("807"), QStringLiteral("A"), 1, QStringLiteral("Luis"), {}, 100, 4711);
    folio(QStringLiteral("808"), QStringLiteral("A"), 1, QStringLiteral("Eva"), {}, 0, 4712);
    folio(QStringLiteral("809"), QStringLiteral("A"), 1, QStringLiteral("Ana"), {}, {}, 4713);
    // Same room number in hotel "7", with a limit of 10. It must not affect the checks until the
    // diversion below is switched on.
    folio(QStringLiteral("807"), QStringLiteral("A"), 1, QStringLiteral("Fuera"), {}, 10, 99,
        QStringLiteral("7"), true);
    EXPECT_TRUE(apunta("807", "60"));
    EXPECT_FALSE(cabe("807", "40,01"));
    EXPECT_TRUE(cubre("807", "40")); // the deposit check applies the same limit
    // With this source the deposit record raises the credit ledger too: 60 + 40 = 100, under the
    // folio's reservation 4711.
    EXPECT_TRUE(gasta("807", "40"));
    EXPECT_EQ(libro("807", 4711), "100,00");
    EXPECT_TRUE(cabe("808", "9999"));
    EXPECT_TRUE(apunta("809", "9999"));
    EXPECT_FALSE(cabe("999", "1"));
    // Only 807 has a row: 808 was merely checked, and 809 was recorded without a limit, which
    // writes nothing.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Creditos")), 1);
    // A diverted charge on the external server takes that hotel's folio; the deposit check
    // stays with the terminal's own hotel.
    DesvioPMS = true;
    terminal::DesvioServerPMS = true;
    CodHotelDesvioPMS = QStringLiteral("7");
    // Hotel "7" allows 10 and nothing is recorded on its folio, so 10 fits although the terminal's
    // own 807 is used up. The deposit check below still sees that one, at 100 of 100, and refuses
    // a cent.
    EXPECT_TRUE(cabe("807", "10"));
    EXPECT_FALSE(cabe("807", "10,01"));
    EXPECT_FALSE(cubre("807", "0,01"));
}

TEST_P(CreditoHabitacion, TheDepositIsTakenOnceFromTheCacheAndNeverFromTheFile)
{
    usa(Fuente::Cache);
    const QString c = QStringLiteral("HABITACION, ESTADO, RESERVA, SALDO, SALDO_GASTADO");
    // A deposit is a negative SALDO: -50 covers charges up to 50.
    filaCache(c, QStringLiteral("'807', 'O', 807, -50, 10"));
    filaCache(c, QStringLiteral("'807', 'O', 807, -500, 0")); // a second row is never used
    filaCache(c, QStringLiteral("'808', 'O', 808, 30, 0"));
    filaCache(c, QStringLiteral("'809', 'L', 809, -50, 0"));
    EXPECT_TRUE(cubre("807", "50"));
    EXPECT_FALSE(cubre("807", "50,01"));
    EXPECT_FALSE(gasta("807", "50,01"));
    EXPECT_TRUE(gasta("807", "50"));
    auto fila = db().first(QStringLiteral("SELECT SALDO, SALDO_GASTADO FROM PMS_LOBHABIT "
                                          "ORDER BY IdFila"));
    ASSERT_TRUE(fila.ok() && fila->has_value());
    // Taking 50 moves both columns: SALDO goes from -50 to 0 and SALDO_GASTADO from 10 to 60.
    // Ordering by IdFila reads the first 807 row, not the -500 one.
    EXPECT_EQ(Importe::fromVariant(fila.value()->value(0)).value(), Importe());
    EXPECT_EQ(Importe::fromVariant(fila.value()->value(1)).value(), eur("60"));
    EXPECT_FALSE(cubre("807", "0,01"));
    EXPECT_FALSE(gasta("807", "0,01"));
    EXPECT_FALSE(cubre("808", "1"));
    // The sign is turned round: a SALDO of 30 gives -30, which covers nothing. The free room 809
    // gives zero despite its -50.
    EXPECT_EQ(hotel::SaldoFianzaHabitacion(QStringLiteral("808")).value(), eur("-30"));
    EXPECT_FALSE(cubre("809", "1"));
    EXPECT_EQ(hotel::SaldoFianzaHabitacion(QStringLiteral("809")).value(), Importe());

    RegistroLobHabit r;
    r.habitacion = QStringLiteral("807");
    r.reserva = 807;
    r.saldo = -50;
    fichero({ r });
    usa(Fuente::OleDb);
    EXPECT_TRUE(gasta("807", "50"));
    // Accepted a second time because the file's balance is not lowered; the limit of 50 per charge
    // still holds.
    EXPECT_TRUE(gasta("807", "50"));
    EXPECT_FALSE(cubre("807", "50,01"));
    EXPECT_FALSE(cubre("999", "1"));
}

// Two terminals record at once what each one's check let through.
TEST_P(CreditoHabitacion, RoomRaceTwoClosesOf60AgainstALimitOf100TakeOne)
{
    constexpr int kVueltas = 10;
    for (int i = 0; i < kVueltas; ++i)
        sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, RESERVA, SALDO) VALUES "
                           "('%1', 'O', 1, -50);")
                .arg(900 + i));
    // Lines both threads up before each attempt, so that they really compete for the same room.
    std::barrier salida(2);
    // First index is the contest (0 credit, 1 deposit), second the terminal. Each thread writes
    // only its own column and its own list of failures, so no lock is needed.
    int aceptadas[2][2] = {};
    QStringList fallos[2];
    auto terminal = [&](int t) {
        Db suya;
        if (!database().open(suya).ok()) {
            fallos[t] << suya.lastError().describe();
            // Leaves the barrier for good; otherwise the other thread would wait forever for this
            // one.
            salida.arrive_and_drop();
            return;
        }
        for (int i = 0; i < kVueltas; ++i) {
            const QString h = QString::number(900 + i);
            salida.arrive_and_wait();
            {
                platform::Transaction tx(suya);
                // No ledger row exists yet, so the two also compete to create it. 60 + 60 = 120
                // exceeds 100, so just one can be accepted.
                auto r = hotel::ApuntaCredito(suya, h, 1, eur("100"), eur("60"));
                if (!r.ok())
                    fallos[t] << r.error();
                else if (*r && tx.commit().ok())
                    ++aceptadas[0][t];
            }
            // Waits until both credit transactions have ended before the deposit contest starts.
            salida.arrive_and_wait();
            {
                auto fila = suya.scalar(
                    QStringLiteral("SELECT IdFila FROM PMS_LOBHABIT WHERE HABITACION = ?"), { h });
                platform::Transaction tx(suya);
                // The deposit is taken by row, hence the IdFila lookup. The -50 covers one charge
                // of 50, not two.
                auto r = fila.ok() ? hotel::GastaFianza(suya, fila->toLongLong(), eur("50"))
                                   : platform::Result<bool>::failureOf(fila);
                if (!r.ok())
                    fallos[t] << r.error();
                else if (*r && tx.commit().ok())
                    ++aceptadas[1][t];
            }
        }
        suya.close();
    };
    std::thread a(terminal, 0);
    std::thread b(terminal, 1);
    a.join();
    b.join();
    EXPECT_TRUE(fallos[0].isEmpty()) << fallos[0].join(u'\n').toStdString();
    EXPECT_TRUE(fallos[1].isEmpty()) << fallos[1].join(u'\n').toStdString();
    // Which terminal wins a room is left open; only the sum is fixed, one acceptance for each of
    // the ten rooms.
    EXPECT_EQ(aceptadas[0][0] + aceptadas[0][1], kVueltas);
    EXPECT_EQ(aceptadas[1][0] + aceptadas[1][1], kVueltas);
    for (int i = 0; i < kVueltas; ++i) {
        const QString h = QString::number(900 + i);
        // The stored amounts must agree with the counts: a ledger of 120,00 or a SALDO of 50 would
        // mean both charges had gone in.
        EXPECT_EQ(libro(h.toUtf8().constData(), 1), "60,00") << i;
        auto saldo = db().scalar(
            QStringLiteral("SELECT SALDO FROM PMS_LOBHABIT WHERE HABITACION = ?"), { h });
        ASSERT_TRUE(saldo.ok());
        EXPECT_EQ(Importe::fromVariant(*saldo).value(), Importe()) << i;
    }
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(CreditoHabitacion);
