// Closed documents back to the open tables: the front-office recovery (charge found, table
// free, charge deleted last), the reopening under the document's own table, the recovery with
// cancellation (which goes on only after a committed cancellation), and two terminals or a Z
// getting to the document first.
#include "charging/RecuperaDocumento.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QSqlRecord>

#include <memory>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Clock;
using platform::Db;

namespace {

const QDateTime kAhora(QDate(2026, 12, 31), QTime(23, 59, 58));

class RecuperaDocumento : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        m_preFactura = Param.PreFactura;
        m_esAlbaran = lEsAlbaran;
        Clock::set(kAhora);
        m_enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(m_enlace);
        documentos();
    }
    void documentos()
    {
        // Department 7's ticket 315 (series A) of table 12 to room 807: a line paid in
        // cash (0.10) and one in the tips row's way (Imp0 0, 0.20); beside it ticket 316 sharing
        // its delivery-note number, department 8's ticket 315, and delivery note 40 of
        // department 7.
        sql(QStringLiteral(
            "INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, SerieTicket, "
            "Categoria, Codigo, Unidades, Importe, Fecha, Hora, Habitacion, Nombre, Edo, Turno, "
            "Camarero, Comensales, Fp0, Imp0, Tips, FpTips, DtoClub, Donativo) VALUES "
            "(7, '12', 1, 315, 9, 'A', 1, 1, 2, 0.10, '2026-12-31', '23:50:00', '807', "
            "'GARCIA~80571~', 'Cerrada', 'M', 5, 2, 1, 0.20, 0.05, 1, 0.01, 0), "
            "(7, '12', 2, 315, 9, 'A', 1, 2, 1, 0.20, '2026-12-31', '23:51:00', '807', "
            "'GARCIA~80571~', 'Cerrada', 'M', 5, 2, 0, 0, 0, 1, 0, 0.50), "
            "(7, '14', 1, 316, 9, 'A', 1, 1, 1, 3.00, '2026-12-31', '23:52:00', '807', '', "
            "'Cerrada', 'M', 5, 1, 1, 3.00, 0, 1, 0, 0), "
            "(8, '12', 1, 315, 0, 'A', 1, 1, 1, 4.00, '2026-12-31', '23:53:00', '', '', "
            "'Cerrada', 'M', 5, 1, 1, 4.00, 0, 1, 0, 0), "
            "(7, '20', 1, 0, 40, '', 1, 1, 1, 5.00, '2026-12-31', '23:54:00', '901', '', "
            "'Cerrada', 'M', 5, 1, 9, 5.00, 0, 1, 0, 0)"));
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        Param.PreFactura = m_preFactura;
        lEsAlbaran = m_esAlbaran;
        Clock::reset();
        test::DbTest::TearDown();
    }

    static ClaveDocumento ticket315() { return { 7, QStringLiteral("A"), 315, 9 }; }

    // Both tables as rows of the columns a recovery touches, to compare before and after.
    QStringList estado()
    {
        QStringList filas;
        for (const char *tabla : { "Tira", "TiraAbierta" }) {
            auto r = db().query(QStringLiteral(
                "SELECT Departamento, Mesa, Secuencia, N_Tiquet, Albaran, Edo, Turno, Camarero, "
                "Habitacion, Fp0, Imp0, Unidades, Importe FROM %1 "
                "ORDER BY Departamento, Mesa, Secuencia")
                                    .arg(QLatin1String(tabla)));
            EXPECT_TRUE(r.ok()) << r.error().toStdString();
            if (!r.ok())
                continue;
            for (const QSqlRecord &f : *r) {
                QStringList v { QLatin1String(tabla) };
                for (int i = 0; i < f.count(); ++i)
                    v << f.value(i).toString();
                filas << v.join(u'|');
            }
        }
        return filas;
    }

    // The open lines of `mesa` of department 7: "Secuencia|N_Tiquet|Albaran|Edo|Turno|Camarero|
    // Habitacion|Nombre|Fp0|Imp0|Tips|FpTips|Hora|Unidades|Importe|Comensales|DtoClub|Donativo".
    QStringList abiertas(const QString &mesa)
    {
        auto r = db().query(
            QStringLiteral("SELECT Secuencia, N_Tiquet, Albaran, Edo, Turno, Camarero, "
                           "Habitacion, Nombre, Fp0, Imp0, Tips, FpTips, Hora, Unidades, "
                           "Importe, Comensales, DtoClub, Donativo FROM TiraAbierta "
                           "WHERE Departamento = 7 AND Mesa = ? ORDER BY Secuencia"),
            { mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList filas;
        if (!r.ok())
            return filas;
        for (const QSqlRecord &f : *r) {
            QStringList v;
            for (int i = 0; i < f.count(); ++i) {
                const QVariant x = f.value(i);
                if (i == 12)
                    v << Db::toTime(x).toString(QStringLiteral("HH:mm:ss"));
                else if (i >= 13)
                    v << QString::number(x.toDouble());
                else if (i == 9 || i == 10)
                    v << QString::number(x.toDouble());
                else
                    v << x.toString();
            }
            filas << v.join(u'|');
        }
        return filas;
    }

    int lineasTira(const ClaveDocumento &c)
    {
        auto n = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM Tira WHERE ") + c.condicion(), c.valores());
        EXPECT_TRUE(n.ok());
        return n.ok() ? n->toInt() : -1;
    }

    std::shared_ptr<test::EnlaceHotelFalso> m_enlace;
    QString m_preFactura;
    bool m_esAlbaran = false;
};

// The front-office recovery's refusals leave both tables and the charge as they were; the
// accepted one moves exactly the document's lines and deletes its charge by the key "07 315".
TEST_P(RecuperaDocumento, TheFrontOfficeRecoveryMovesTheDocumentOnlyWhenItsChargeGoes)
{
    struct Caso
    {
        const char *nombre;
        const char *preparacion; // SQL run first, or ""
        bool enFichero = true; // the front office holds the charge
        const char *falloBorrado = ""; // BorraCargoDBF fails with this
        const char *mesa = "40";
        ResultadoRecuperacion::Tipo tipo = ResultadoRecuperacion::Rehusado;
        QString aviso;
    };
    const Caso casos[] = {
        { "accepted", "", true, "", "40", ResultadoRecuperacion::Recuperado, {} },
        { "table 40 of another department is no obstacle",
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (8, '40', 1)", true, "",
            "40", ResultadoRecuperacion::Recuperado, {} },
        { "charge missing", "", false, "", "40", ResultadoRecuperacion::Rehusado,
            kTicketNoRecuperable },
        { "table open",
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (7, '40', 1)", true, "",
            "40", ResultadoRecuperacion::Rehusado, kMesaYaAbierta },
        { "the charge cannot be deleted", "", true, "Imposible actualizar el Front...", "40",
            ResultadoRecuperacion::Fallido, QStringLiteral("Imposible actualizar el Front...") },
        { "the charges file does not open", "", true,
            "Se ha producido un error al conectar con Front, Vuelva a intentar cobrar el ticket",
            "40", ResultadoRecuperacion::Fallido,
            QStringLiteral("No hay Conexión con Front Office...") },
        { "no table typed", "", true, "", " ", ResultadoRecuperacion::Rehusado, {} },
        { "a Z took the lines", "DELETE FROM Tira WHERE Departamento = 7 AND N_Tiquet = 315", true,
            "", "40", ResultadoRecuperacion::Rehusado, kDocumentoNoRecuperado },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TiraAbierta")).ok());
        if (*c.preparacion)
            sql(QString::fromLatin1(c.preparacion));
        m_enlace->enFichero = c.enFichero;
        m_enlace->falloBorrado = QString::fromUtf8(c.falloBorrado);
        m_enlace->borrados.clear();
        const QStringList antes = estado();

        const auto r = RecuFac(db(), ticket315(), QString::fromLatin1(c.mesa));
        EXPECT_EQ(r.tipo, c.tipo) << r.aviso.toStdString() << " " << r.error.toStdString();
        EXPECT_EQ(r.aviso, c.aviso);
        if (c.tipo != ResultadoRecuperacion::Recuperado) {
            EXPECT_EQ(estado(), antes);
            continue;
        }
        EXPECT_EQ(r.mesa, QStringLiteral("40"));
        EXPECT_EQ(r.lineas, 2);
        EXPECT_EQ(m_enlace->borrados, QStringList { QStringLiteral("807|7|315") });
        // Every column kept but Mesa, Edo and Turno.
        EXPECT_EQ(abiertas(QStringLiteral("40")),
            (QStringList { QStringLiteral("1|315|9|Pendiente||5|807|GARCIA~80571~|1|0.2|0.05|1|"
                                          "23:50:00|2|0.1|2|0.01|0"),
                QStringLiteral("2|315|9|Pendiente||5|807|GARCIA~80571~|0|0|0|1|23:51:00|1|0.2|2|"
                               "0|0.5") }));
        EXPECT_EQ(lineasTira(ticket315()), 0);
        // The documents sharing its numbers stay closed.
        EXPECT_EQ(lineasTira({ 7, QStringLiteral("A"), 316, 9 }), 1);
        EXPECT_EQ(lineasTira({ 8, QStringLiteral("A"), 315, 0 }), 1);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira;"));
        documentos(); // the day's documents again for the next case
    }
}

// The first check, before the table is asked for: the charge is looked up by room, department
// and number (a delivery note by its own number); no charge or no lines refuse.
TEST_P(RecuperaDocumento, TheChargeIsCheckedBeforeTheTableIsAskedFor)
{
    struct Falso : test::EnlaceHotelFalso
    {
        QStringList preguntas;
        platform::Result<bool> CompruebaCargoDBF(platform::Db &, const QString &habitacion,
            const QString &dpto, const QString &documento) override
        {
            preguntas << QStringList { habitacion, dpto, documento }.join(u'|');
            return enFichero;
        }
    };
    auto enlace = std::make_shared<Falso>();
    hotel::InstalaEnlaceHotel(enlace);
    EXPECT_TRUE(CompruebaCargoRecuperable(db(), ticket315()).ok());
    const ClaveDocumento albaran { 7, QString(), 0, 40 };
    EXPECT_TRUE(CompruebaCargoRecuperable(db(), albaran).ok());
    EXPECT_EQ(enlace->preguntas,
        (QStringList { QStringLiteral("807|7|315"), QStringLiteral("901|7|40") }));

    enlace->enFichero = false;
    EXPECT_EQ(CompruebaCargoRecuperable(db(), ticket315()).aviso, kTicketNoRecuperable);
    enlace->enFichero = true;
    EXPECT_EQ(CompruebaCargoRecuperable(db(), { 7, QStringLiteral("A"), 999, 0 }).aviso,
        kDocumentoNoRecuperado);

    // A delivery note recovered by its own number, its charge deleted by it.
    hotel::InstalaEnlaceHotel(m_enlace);
    const auto r = RecuFac(db(), albaran, QStringLiteral("41"));
    ASSERT_TRUE(r.ok()) << r.aviso.toStdString();
    EXPECT_EQ(m_enlace->borrados, QStringList { QStringLiteral("901|7|40") });
    EXPECT_EQ(abiertas(QStringLiteral("41")).size(), 1);
}

// A Z between the list and the recovery: the check found the lines, the move does not.
TEST_P(RecuperaDocumento, AZBetweenTheListAndTheRecoveryChangesNothing)
{
    ASSERT_TRUE(CompruebaCargoRecuperable(db(), ticket315()).ok());
    sql(QStringLiteral("DELETE FROM Tira WHERE Departamento = 7"));
    const QStringList antes = estado();
    for (const auto &r :
        { RecuFac(db(), ticket315(), QStringLiteral("40")), RecuperaCuenta(db(), ticket315()) }) {
        EXPECT_EQ(r.tipo, ResultadoRecuperacion::Rehusado);
        EXPECT_EQ(r.aviso, kDocumentoNoRecuperado);
    }
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(m_enlace->borrados.isEmpty());
}

// Reopening: under table 12, or R12 while 12 is open; payments, waiter, room and guest cleared;
// the numbers go only with PreFactura set on a delivery-note bill.
TEST_P(RecuperaDocumento, ReopeningLandsOnItsOwnTableOrOnRAndTheTable)
{
    struct Caso
    {
        const char *nombre;
        bool abierta; // table 12 open in department 7
        const char *preFactura;
        bool esAlbaran;
        const char *mesa;
        const char *numeros; // N_Tiquet|Albaran on the open lines
    };
    const Caso casos[] = {
        { "table 12 closed", false, "0", false, "12", "315|9" },
        { "table 12 open", true, "0", true, "R12", "315|9" },
        { "PreFactura on a delivery-note bill", false, "1", true, "12", "0|0" },
        { "PreFactura on a ticket", false, "1", false, "12", "315|9" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira;"));
        documentos();
        if (c.abierta)
            sql(QStringLiteral(
                "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (7, '12', 1)"));
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        lEsAlbaran = c.esAlbaran;
        const auto r = RecuperaCuenta(db(), ticket315());
        ASSERT_TRUE(r.ok()) << r.aviso.toStdString() << " " << r.error.toStdString();
        EXPECT_EQ(r.mesa, QString::fromLatin1(c.mesa));
        EXPECT_EQ(r.departamento, 7);
        EXPECT_EQ(r.aviso, kMesaRecuperada);
        const QString n = QString::fromLatin1(c.numeros);
        EXPECT_EQ(abiertas(r.mesa),
            (QStringList {
                QStringLiteral("1|%1|Pendiente||0|||0|0|0|0|23:59:58|2|0.1|2|0.01|0").arg(n),
                QStringLiteral("2|%1|Pendiente||0|||0|0|0|0|23:59:58|1|0.2|2|0|0.5").arg(n) }));
        EXPECT_EQ(lineasTira(ticket315()), 0);
        EXPECT_EQ(lineasTira({ 7, QStringLiteral("A"), 316, 9 }), 1);
        EXPECT_TRUE(m_enlace->borrados.isEmpty());
    }
}

// With tables held, a reopened document's lines follow the hold of the table they land on:
// a free R12 stays free for whoever opens it, one this terminal holds is held with them, and one
// terminal A (a second connection) holds refuses the recovery, nothing copied.
TEST_P(RecuperaDocumento, ReopeningFollowsTheHoldOfItsTable)
{
    // Terminal "A" runs: its holds count.
    terminalEnMarcha(QStringLiteral("A"));
    Param.lBloqueoMesasAbiertas = 1;
    cIDKuz = QStringLiteral("B");
    auto terminalA = secondConnection();
    for (const char *quien : { "-", "B", "A" }) {
        SCOPED_TRACE(std::string("R12 held by ") + quien);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira;"));
        documentos();
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES "
                           "(7, '12', 1), (7, 'R12', 5)"));
        if (*quien != '-') {
            ASSERT_TRUE(
                terminalA
                    ->exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = ? "
                                          "WHERE Mesa = 'R12'"),
                        { QString::fromLatin1(quien) })
                    .ok());
        }
        const auto r = RecuperaCuenta(db(), ticket315());
        auto vistas = terminalA->query(QStringLiteral(
            "SELECT Secuencia, Bloqueada, COALESCE(BloqueadaPor, '-') FROM TiraAbierta WHERE "
            "Mesa = 'R12' ORDER BY Secuencia"));
        ASSERT_TRUE(vistas.ok()) << vistas.error().toStdString();
        QStringList lineas;
        for (const QSqlRecord &f : *vistas)
            lineas << QStringLiteral("%1|%2|%3")
                          .arg(f.value(0).toInt())
                          .arg(f.value(1).toInt())
                          .arg(f.value(2).toString());
        if (*quien == 'A') {
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.aviso, QStringLiteral("Mesa Bloqueada por otro Usuario"));
            EXPECT_EQ(lineas, QStringList { "5|1|A" });
            EXPECT_EQ(lineasTira(ticket315()), 2);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.aviso.toStdString() << " " << r.error.toStdString();
        const QString hold = *quien == 'B' ? QStringLiteral("1|B") : QStringLiteral("0|-");
        EXPECT_EQ(lineas, (QStringList { "1|" + hold, "2|" + hold, "5|" + hold }));
    }
}

// After a cancellation the document's lines open again as "R" + its table, beside the closed
// lines: number, room, tips and payments cleared, sequence, prices, time and delivery-note number
// kept; an "R" table already open refuses it and copies nothing.
TEST_P(RecuperaDocumento, ACancelledDocumentReopensAsRAndItsTable)
{
    struct Caso
    {
        const char *nombre;
        ClaveDocumento clave;
        const char *mesa;
        QStringList lineas;
    };
    const Caso casos[] = {
        { "ticket 315 of table 12", ticket315(), "R12",
            { QStringLiteral("1|0|9|Abierta|M|5||GARCIA~80571~|0|0|0|1|23:50:00|2|0.1|2|0.01|0"),
                QStringLiteral(
                    "2|0|9|Abierta|M|5||GARCIA~80571~|0|0|0|1|23:51:00|1|0.2|2|0|0.5") } },
        { "delivery note 40 of table 20", { 7, QString(), 0, 40 }, "R20",
            { QStringLiteral("1|0|40|Abierta|M|5|||0|0|0|1|23:54:00|1|5|1|0|0") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira;"));
        documentos();
        const QStringList antes = estado();
        const auto r = ReabreMesaAnulada(db(), c.clave);
        ASSERT_TRUE(r.ok()) << r.aviso.toStdString() << " " << r.error.toStdString();
        EXPECT_EQ(r.mesa, QString::fromLatin1(c.mesa));
        EXPECT_EQ(abiertas(r.mesa).join(u' ').toStdString(), c.lineas.join(u' ').toStdString());
        // The closed lines stay as they were.
        EXPECT_EQ(lineasTira(c.clave), int(c.lineas.size()));
        const QStringList otraVez = estado();
        EXPECT_EQ(otraVez.filter(QStringLiteral("Tira|")), antes.filter(QStringLiteral("Tira|")));
        const auto segunda = ReabreMesaAnulada(db(), c.clave);
        EXPECT_FALSE(segunda.ok());
        EXPECT_EQ(segunda.aviso, kMesaYaAbierta);
        EXPECT_EQ(abiertas(r.mesa).size(), c.lineas.size());
    }
}

// The recovery with cancellation goes on only after a committed cancellation: none, a refused
// and a failed one change nothing, the open "ABON" lines included; a done one opens POSI with a
// positive copy without payments and empties "ABON" of the document's department alone.
TEST_P(RecuperaDocumento, TheRecoveryWithCancellationCopiesOnlyAfterTheCancellationIsDone)
{
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES "
                       "(7, 'ABON', 1), (3, 'ABON', 1)"));
    const QStringList antes = estado();
    const auto sin = Recupera(db(), ticket315());
    EXPECT_EQ(sin.tipo, ResultadoRecuperacion::Rehusado);
    EXPECT_EQ(sin.aviso, QStringLiteral("Opción no disponible"));
    EXPECT_EQ(estado(), antes);

    struct Caso
    {
        EstadoAnulacion anulacion;
        ResultadoRecuperacion::Tipo tipo;
    };
    const Caso casos[] = {
        { EstadoAnulacion::Rehusada, ResultadoRecuperacion::Rehusado },
        { EstadoAnulacion::Fallida, ResultadoRecuperacion::Fallido },
        { EstadoAnulacion::NoDisponible, ResultadoRecuperacion::Rehusado },
    };
    for (const Caso &c : casos) {
        int llamadas = 0;
        const auto r = Recupera(db(), ticket315(), [&](Db &, const ClaveDocumento &clave) {
            EXPECT_EQ(clave, ticket315());
            ++llamadas;
            return c.anulacion;
        });
        EXPECT_EQ(llamadas, 1);
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(estado(), antes);
    }

    // Done, but a Z took the lines before the copy: nothing is copied, and "ABON" stays.
    {
        const auto r = Recupera(db(), ticket315(), [&](Db &d, const ClaveDocumento &clave) {
            EXPECT_TRUE(d.exec(QStringLiteral("DELETE FROM Tira WHERE ") + clave.condicion(),
                             clave.valores())
                            .ok());
            return EstadoAnulacion::Hecha;
        });
        EXPECT_EQ(r.aviso, kDocumentoNoRecuperado);
        EXPECT_EQ(abiertas(kMesaAbono).size(), 1);
        EXPECT_TRUE(abiertas(kMesaPositivo).isEmpty());
        sql(QStringLiteral("DELETE FROM Tira"));
        documentos();
    }

    const auto r = Recupera(
        db(), ticket315(), [](Db &, const ClaveDocumento &) { return EstadoAnulacion::Hecha; });
    ASSERT_TRUE(r.ok()) << r.aviso.toStdString() << " " << r.error.toStdString();
    EXPECT_EQ(r.mesa, QStringLiteral("POSI"));
    EXPECT_TRUE(abiertas(kMesaAbono).isEmpty());
    auto abon = db().scalar(QStringLiteral("SELECT Departamento FROM TiraAbierta WHERE Mesa = "
                                           "'ABON'"));
    ASSERT_TRUE(abon.ok());
    EXPECT_EQ(abon->toInt(), 3);
    // The paid line takes the copy's time and loses its tips; the line without a first payment
    // has quantity, club discount, covers and donation turned round.
    EXPECT_EQ(abiertas(kMesaPositivo),
        (QStringList {
            QStringLiteral("1|0|0|Abierta|M|5||GARCIA~80571~|0|0|0|1|23:59:58|2|0.1|2|0.01|0"),
            QStringLiteral(
                "2|0|0|Abierta|M|5||GARCIA~80571~|0|0|0|1|23:51:00|-1|0.2|-2|0|-0.5") }));
    // The document stays in Tira beside its cancellation.
    EXPECT_EQ(lineasTira(ticket315()), 2);
}

// Two terminals recovering one document at once: one gets it, the other finds nothing; the
// lines are open once and the charge is deleted once.
TEST_P(RecuperaDocumento, RecoverRace)
{
    ResultadoRecuperacion otro;
    std::thread otra;
    m_enlace->antesDeBorrar = [&] {
        // The other terminal starts while this one holds the document, before its commit.
        if (!otra.joinable())
            otra = otroTerminal(
                [&](Db &segunda) { otro = RecuFac(segunda, ticket315(), QStringLiteral("41")); });
    };
    const auto uno = RecuFac(db(), ticket315(), QStringLiteral("40"));
    ASSERT_TRUE(otra.joinable());
    otra.join();
    EXPECT_TRUE(uno.ok()) << uno.aviso.toStdString() << " " << uno.error.toStdString();
    EXPECT_EQ(otro.tipo, ResultadoRecuperacion::Rehusado)
        << otro.aviso.toStdString() << " " << otro.error.toStdString();
    EXPECT_EQ(otro.aviso, kDocumentoNoRecuperado);
    EXPECT_EQ(abiertas(QStringLiteral("40")).size(), 2);
    EXPECT_TRUE(abiertas(QStringLiteral("41")).isEmpty());
    EXPECT_EQ(m_enlace->borrados.size(), 1);
    EXPECT_EQ(lineasTira(ticket315()), 0);
}

// Another terminal holding the document past the lock wait: the busy notice, nothing changed.
TEST_P(RecuperaDocumento, ADocumentHeldByAnotherTerminalGivesTheBusyNotice)
{
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    platform::Transaction t(*otro);
    ASSERT_TRUE(t.active()) << t.error().toStdString();
    ASSERT_TRUE(otro->query(isPostgres() ? QStringLiteral("SELECT ID FROM Tira WHERE "
                                                          "Departamento = 7 FOR UPDATE")
                                         : QStringLiteral("DELETE FROM TiraAbierta WHERE 1 = 0"))
                    .ok());
    platform::ConnectionSettings corta = database().settings();
    corta.lockTimeoutMs = 200;
    Db impaciente;
    ASSERT_TRUE(impaciente.open(corta).ok());
    const QStringList antes = estado();
    for (const auto &r : { RecuFac(impaciente, ticket315(), QStringLiteral("40")),
             RecuperaCuenta(impaciente, ticket315()) }) {
        EXPECT_EQ(r.tipo, ResultadoRecuperacion::Rehusado) << r.error.toStdString();
        EXPECT_EQ(r.aviso,
            QStringLiteral("Otro terminal está cobrando en este departamento. Vuelva a "
                           "intentarlo."));
    }
    t.rollback();
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(m_enlace->borrados.isEmpty());
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(RecuperaDocumento);
