// The notice door from a thread other than the windows' (a handheld's order on a server worker):
// no box can open there, so a notice is only logged and a question is cancelled; a worker that
// asks at the windows (a handheld's bill) has them shown there and waits for the answer.
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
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

// A worker asking at the windows: its notice and its question are shown on the windows' thread,
// the worker waiting for the answer; once its server stops, a question not yet shown is not
// shown and counts as cancelled.
TEST(Enlaces, AWorkerAskingAtTheWindowsGetsTheirAnswerUntilItsServerStops)
{
    QStringList vistos;
    terminal::enlacesTerminal().aviso = [&](const QString &m, const QString &, const QString &) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        vistos << m;
    };
    terminal::enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        vistos << m;
        return -1;
    };
    std::atomic<bool> parado = false;
    std::atomic<int> respuesta = 1;
    std::atomic<bool> hecho = false;
    std::thread obrero([&] {
        terminal::VentanasDelHilo ventanas([&] { return parado.load(); });
        terminal::avisoTerminal(QStringLiteral("Impresora no disponible"), QStringLiteral("KUZ"),
            QStringLiteral("Falso"));
        respuesta
            = terminal::preguntaTerminal(QStringLiteral("¿Reintentar?"), 4, QStringLiteral("KUZ"));
        hecho = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return hecho.load(); }, 5000));
    obrero.join();
    EXPECT_EQ(vistos, QStringList({ "Impresora no disponible", "¿Reintentar?" }));
    EXPECT_EQ(respuesta.load(), -1);

    // Stopped while the windows' thread runs nothing: the worker gives up, and the question it
    // left is never shown.
    hecho = false;
    std::thread otro([&] {
        terminal::VentanasDelHilo ventanas([&] { return parado.load(); });
        respuesta
            = terminal::preguntaTerminal(QStringLiteral("¿Otra vez?"), 4, QStringLiteral("KUZ"));
        hecho = true;
    });
    QThread::msleep(50);
    EXPECT_FALSE(hecho.load());
    parado = true;
    otro.join();
    EXPECT_EQ(respuesta.load(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(vistos.size(), 2);
    terminal::enlacesTerminal().aviso = {};
    terminal::enlacesTerminal().pregunta = {};
}

// A worker (a handheld's ticket) reads which window is in front from the copy that follows each
// activation, without waiting for the windows' thread; the windows' thread reads the window.
TEST(Enlaces, AWorkerSeesTheWindowInFrontAsItChanges)
{
    QWidget ventas, cobro;
    ventas.setObjectName(QStringLiteral("fKUZ"));
    cobro.setObjectName(QStringLiteral("frmCob2"));
    terminal::SigueVentanaDelante();
    const auto delObrero = [] {
        QString nombre;
        std::thread obrero([&nombre] { nombre = terminal::VentanaDelante(); });
        obrero.join();
        return nombre;
    };
    for (QWidget *w : { &ventas, &cobro, &ventas }) {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000));
        EXPECT_EQ(terminal::VentanaDelante(), w->objectName());
        EXPECT_EQ(delObrero(), w->objectName());
    }
    ventas.hide();
    cobro.hide();
}

} // namespace
} // namespace kuz
