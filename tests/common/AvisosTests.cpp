#include "common/Avisos.h"
#include "platform/forms/Modal.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::common;

namespace {

QStringList g_registro;

// The door with the boxes the test puts behind it (none by default); the test main's boxes
// come back afterwards.
class NoticeDoor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_guardado = enlacesTerminal();
        enlacesTerminal().aviso = {};
        enlacesTerminal().pregunta = {};
        g_registro.clear();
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
    RespuestaMensaje = -1;
    EXPECT_EQ(PreguntaMensaje(QStringLiteral("Impresora no preparada desea reintentar..."), 32,
                  QStringLiteral("Error de impresión")),
        0);
    EXPECT_EQ(RespuestaMensaje, 0);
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
    enlacesTerminal().aviso = [&](const QString &m, const QString &t, const QString &i) {
        avisos << t + u'|' + m + u'|' + i;
    };
    MuestraAviso(QStringLiteral("Camarero Inexistente"), QStringLiteral("Error"), QString());
    AvisoOpcionNoDisponible(QStringLiteral("ImprimeComandaAgrupada"));
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Error|Camarero Inexistente|"),
            QStringLiteral("ImprimeComandaAgrupada|Opción no disponible|Falso") }));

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
    EXPECT_TRUE(g_registro.isEmpty());
}

} // namespace
