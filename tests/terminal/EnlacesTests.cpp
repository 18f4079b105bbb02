// The notice door from a thread other than the windows' (a handheld's order on a server worker):
// no box can open there, so a notice is only logged and a question is cancelled.
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

#include <thread>

namespace kuz {
namespace {

TEST(Enlaces, AWorkersNoticesOpenNoBoxAndItsQuestionsAreCancelled)
{
    int cajas = 0;
    int preguntas = 0;
    terminal::enlacesTerminal().aviso
        = [&](const QString &, const QString &, const QString &) { ++cajas; };
    terminal::enlacesTerminal().pregunta = [&](const QString &, int, const QString &) {
        ++preguntas;
        return -1;
    };
    int respuesta = 1;
    std::thread obrero([&] {
        terminal::avisoTerminal(QStringLiteral("Impresora no disponible"), QStringLiteral("KUZ"),
            QStringLiteral("Falso"));
        terminal::RespuestaMensaje = -1;
        respuesta
            = terminal::preguntaTerminal(QStringLiteral("¿Reintentar?"), 4, QStringLiteral("KUZ"));
    });
    obrero.join();
    EXPECT_EQ(cajas, 0);
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(respuesta, 0);
    EXPECT_EQ(terminal::RespuestaMensaje, 0);

    // On the windows' thread the door is the installed box, as before.
    terminal::avisoTerminal(
        QStringLiteral("Aviso"), QStringLiteral("KUZ"), QStringLiteral("Falso"));
    EXPECT_EQ(terminal::preguntaTerminal(QStringLiteral("¿Seguir?"), 4, QStringLiteral("KUZ")), -1);
    EXPECT_EQ(cajas, 1);
    EXPECT_EQ(preguntas, 1);
    terminal::enlacesTerminal().aviso = {};
    terminal::enlacesTerminal().pregunta = {};
}

} // namespace
} // namespace kuz
