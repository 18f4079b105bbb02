/*
 * Checks how notices, questions and database failures travel from their callers to the user:
 * through the callbacks held in enlacesTerminal(), or into Qt's log when no callback is set. Both
 * fixtures save that shared struct, send Qt's messages to g_registro, and put the saved links and
 * the message handler back in TearDown. The NoticeDoor cases look at the routing alone, first with
 * empty callbacks and then with recording lambdas. NoticeDoorFailures makes a real database refuse
 * statements, hands the error text to MuestraFallo and compares both the notice shown and what was
 * logged.
 */
#include "common/Avisos.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Textos.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::common;

namespace {

// Global because Qt takes the message handler as a plain function pointer: the lambdas installed
// below can capture nothing, so they have no other way to reach a test's own list.
QStringList g_registro;

// The door with the boxes the test puts behind it (none by default); the test main's boxes
// come back afterwards.
class NoticeDoor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied before the two callbacks are emptied; enlacesTerminal() hands out one shared
        // object, so whatever a case assigns stays there until TearDown writes this copy back.
        m_guardado = enlacesTerminal();
        enlacesTerminal().aviso = {};
        enlacesTerminal().pregunta = {};
        g_registro.clear();
        // The call returns the handler it replaces, which TearDown needs to reinstall.
        m_previo = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { g_registro << m; });
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previo);
        enlacesTerminal() = m_guardado;
    }

    EnlacesTerminal m_guardado;
    QtMessageHandler m_previo = nullptr;
};

TEST_F(NoticeDoor, WithoutABoxTheNoticeIsLoggedAndTheQuestionAnswersCancelled)
{
    // A box opening here would fail the test: none is scripted.
    MuestraAviso(QStringLiteral("No hay papel"), QStringLiteral("Impresora Cocina"),
        QStringLiteral("Falso"));
    AvisoOpcionNoDisponible(QStringLiteral("frmClub"));
    // Starts at a value the call must overwrite; with 0 here, the check on RespuestaMensaje would
    // pass even if PreguntaMensaje never touched it.
    RespuestaMensaje = -1;
    EXPECT_EQ(PreguntaMensaje(QStringLiteral("Impresora no preparada desea reintentar..."), 32,
                  QStringLiteral("Error de impresión")),
        0);
    EXPECT_EQ(RespuestaMensaje, 0);
    // One log line per call, in call order. ASSERT rather than EXPECT, because indexing
    // g_registro[2] in a shorter list would crash the run.
    ASSERT_EQ(g_registro.size(), 3);
    EXPECT_TRUE(g_registro[0].contains(QStringLiteral("Impresora Cocina")));
    EXPECT_TRUE(g_registro[0].contains(QStringLiteral("No hay papel")));
    EXPECT_TRUE(g_registro[1].contains(QStringLiteral("frmClub")));
    EXPECT_TRUE(g_registro[1].contains(QStringLiteral("Opción no disponible")));
    EXPECT_TRUE(g_registro[2].contains(QStringLiteral("Impresora no preparada")));
}

TEST_F(NoticeDoor, ReachesTheInstalledBoxesWithWhatTheCallerGave)
{
    QStringList avisos;
    // Captures the local list by reference, which holds because TearDown replaces the callback
    // before another test can call it. The parts are joined as title, message, icon, although the
    // callback receives the message first.
    enlacesTerminal().aviso = [&](const QString &m, const QString &t, const QString &i) {
        avisos << t + u'|' + m + u'|' + i;
    };
    MuestraAviso(QStringLiteral("Camarero Inexistente"), QStringLiteral("Error"), QString());
    AvisoOpcionNoDisponible(QStringLiteral("ImprimeComandaAgrupada"));
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Error|Camarero Inexistente|"),
            QStringLiteral("ImprimeComandaAgrupada|Opción no disponible|Falso") }));

    // The box's answer must come back unchanged and the icon must reach it unchanged. -1 and 0 are
    // both used as answers, so a fixed return value would fail at least one row.
    const struct
    {
        int respuesta;
        int nIcono;
    } casos[] = { { -1, 32 }, { 0, 16 }, { -1, 0 } };
    for (const auto &c : casos) {
        QString vista;
        enlacesTerminal().pregunta = [&](const QString &m, int icono, const QString &t) {
            vista = t + u'|' + m + u'|' + QString::number(icono);
            return c.respuesta;
        };
        EXPECT_EQ(
            PreguntaMensaje(QStringLiteral("¿Aplicar Tarifa?"), c.nIcono, QStringLiteral("Tarifa")),
            c.respuesta);
        EXPECT_EQ(vista, QStringLiteral("Tarifa|¿Aplicar Tarifa?|%1").arg(c.nIcono));
    }
    // With both callbacks set, nothing goes to the log: it stands in for a missing box and does
    // not accompany a present one.
    EXPECT_TRUE(g_registro.isEmpty());
}

// A statement's failure on either engine reaches the box in Spanish, with no SQL and none of the
// driver's words, bare or after the window's own words; the log keeps the statement. A
// routine's own Spanish reason stands.
class NoticeDoorFailures : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp may skip or fail, and return there leaves only that function, so the
        // state has to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_guardado = enlacesTerminal();
        g_registro.clear();
        m_previo = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { g_registro << m; });
    }
    void TearDown() override
    {
        // Null when SetUp left early. Passing null to Qt would install its default handler instead
        // of leaving the current one in place.
        if (m_previo)
            qInstallMessageHandler(m_previo);
        enlacesTerminal() = m_guardado;
        DbTest::TearDown();
    }
    EnlacesTerminal m_guardado;
    QtMessageHandler m_previo = nullptr;
};

TEST_P(NoticeDoorFailures, AStatementsFailureIsToldInSpanishAndLogged)
{
    // Each statement below breaks one rule of this table: key 1 is taken, Nombre is left out
    // although NOT NULL, or the column Nada does not exist. 'otro' has four letters and fits
    // VARCHAR(5), so the repeated key is the only reason for the first failure.
    sql(QStringLiteral("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Nombre VARCHAR(5) NOT NULL)"));
    sql(QStringLiteral("INSERT INTO Prueba (Id, Nombre) VALUES (1, 'uno')"));
    QStringList avisos;
    enlacesTerminal().aviso
        = [&](const QString &m, const QString &t, const QString &) { avisos << t + u'|' + m; };
    const struct
    {
        const char *sentencia;
        const char *espanol;
    } casos[] = {
        { "INSERT INTO Prueba (Id, Nombre) VALUES (1, 'otro')",
            "Ya existe un registro con esa clave." },
        { "INSERT INTO Prueba (Id) VALUES (2)", "Falta un dato obligatorio." },
        { "SELECT Nada FROM Prueba",
            "La base de datos no reconoce la instrucción: puede que le "
            "falte una actualización." },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sentencia);
        avisos.clear();
        g_registro.clear();
        const auto r = db().exec(QString::fromLatin1(c.sentencia), {});
        ASSERT_FALSE(r.ok());
        const QString espanol = QString::fromUtf8(c.espanol);
        MuestraFallo(QString(), r.error(), QStringLiteral("Error"));
        // The window's words come first, then a line break, then the Spanish reason; the call
        // above passes no words and gets the reason alone.
        MuestraFallo(
            QStringLiteral("No se ha guardado el panel."), r.error(), QStringLiteral("Paneles"));
        QStringList esperados = { QStringLiteral("Error|") + espanol,
            QStringLiteral("Paneles|No se ha guardado el panel.\n") + espanol };
        // The words a routine put before the statement's failure stand, one step or several.
        for (const char *antes :
            { "Tiquet 5: ", "No se ha podido anotar el apunte de 101 antes de enviarlo: ",
                "No se ha podido cerrar la mesa 4; no se ha grabado nada y el error queda "
                "anotado: Tiquet 5: ",
                "Impresión del tique:\n" }) {
            // The error arrives with a prefix already glued on, so MuestraFallo has to find where
            // the engine's part begins and translate only from there, leaving "Tiquet 5: " as it
            // was.
            const QString palabras = QString::fromUtf8(antes);
            MuestraFallo(QString(), palabras + r.error(), QStringLiteral("Error"));
            esperados << QStringLiteral("Error|") + palabras + espanol;
        }
        // Six notices per case: two from the direct calls and four from the prefixes, in the order
        // they were made.
        EXPECT_EQ(avisos, esperados);
        // Each told it to the log.
        EXPECT_EQ(g_registro.filter(QLatin1String("Prueba")).size(), esperados.size())
            << test::lista(g_registro);
        // The failure read back from the words around it is the statement's own.
        const auto leido
            = platform::DbError::fromDescription(QStringLiteral("Tiquet 5: ") + r.error());
        ASSERT_TRUE(leido.has_value());
        // No other statement has run since the failing one, so lastError() still describes it. The
        // comparison is with the trimmed text because the driver's message may end in blanks.
        EXPECT_EQ(leido->text, db().lastError().text.trimmed());
    }
    // From here on the reasons are not statement failures, so they must pass through untouched,
    // quotation marks and colon included.
    avisos.clear();
    MuestraFallo(QStringLiteral("Compruebe los datos"),
        QStringLiteral("El orden ha de ser un número entero (\"x\")"), QStringLiteral("Paneles"));
    MuestraFallo(QString(), QStringLiteral("Cobrada en: 12:00"), QStringLiteral("Mesa"));
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Paneles|Compruebe los datos\nEl orden ha de ser un número "
                                     "entero (\"x\")"),
            QStringLiteral("Mesa|Cobrada en: 12:00") }));
}

KUZ_INSTANTIATE_DB_TEST(NoticeDoorFailures);

} // namespace
