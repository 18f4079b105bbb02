/*
 * Gives code on any thread a way to the windows: notices, message boxes and questions go through
 * enVentanas, which runs a function on the application's thread while a worker waits. A worker
 * gets through only while a VentanasDelHilo lives on it; otherwise the text is logged and a
 * question counts as cancelled. The shift text and the front window's name are mutex-guarded
 * copies, so workers can read them without touching a widget.
 */
#include "terminal/Enlaces.h"

#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace kuz::terminal {

EnlacesTerminal &enlacesTerminal()
{
    static EnlacesTerminal enlaces;
    return enlaces;
}

bool hiloDeVentanas()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

namespace {

thread_local VentanasDelHilo *t_ventanas = nullptr;

} // namespace

// Nested ones form a stack through m_anterior: with A then B alive the thread uses B, and B's end
// brings A back. They must end in reverse order, on the thread that made them.
VentanasDelHilo::VentanasDelHilo(std::function<bool()> parado)
    : m_parado(std::move(parado))
    , m_anterior(std::exchange(t_ventanas, this))
{ }

VentanasDelHilo::~VentanasDelHilo()
{
    t_ventanas = m_anterior;
}

bool enVentanas(const std::function<void()> &f)
{
    // Queuing here and then waiting would block the very thread that has to run the call.
    if (hiloDeVentanas()) {
        f();
        return true;
    }
    if (!t_ventanas)
        return false;
    struct Espera
    {
        std::mutex m;
        std::condition_variable cv;
        bool empezado = false;
        bool abandonado = false;
        bool hecho = false;
    };
    // Shared with the call: a worker that gives up before it starts leaves it to do nothing.
    auto espera = std::make_shared<Espera>();
    // The function is copied into the queued call, but what it captured by reference may sit on
    // the worker's stack, so the worker must not leave while it runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [espera, f] {
            {
                const std::lock_guard l(espera->m);
                if (espera->abandonado)
                    return;
                espera->empezado = true;
            }
            // Run without the lock, so the waiting worker can wake and see that the call has
            // started.
            f();
            const std::lock_guard l(espera->m);
            espera->hecho = true;
            espera->cv.notify_all();
        },
        Qt::QueuedConnection);
    // The worker wakes when the call ends, or every 20 ms to ask whether to stop: a call lasting
    // 50 ms is polled at about 20 and 40.
    std::unique_lock l(espera->m);
    // The windows' thread may be the one stopping the server: a call not yet started gives way
    // to it; one under way (it reads this thread's values) is awaited.
    while (!espera->cv.wait_for(l, std::chrono::milliseconds(20), [&] { return espera->hecho; }))
        if (!espera->empezado && t_ventanas->m_parado && t_ventanas->m_parado()) {
            espera->abandonado = true;
            return false;
        }
    return true;
}

void avisoTerminal(const QString &mensaje, const QString &titulo, const QString &icono)
{
    const auto aviso = enlacesTerminal().aviso;
    if (aviso && enVentanas([&] { aviso(mensaje, titulo, icono); }))
        return;
    qWarning().noquote() << titulo << ":" << mensaje;
}

int msgBoxTerminal(const QString &texto, const QString &titulo, QMessageBox::Icon icono)
{
    int respuesta = 0;
    if (!enVentanas([&] { respuesta = platform::Modal::msgBox(texto, titulo, icono); }))
        qWarning().noquote() << titulo << ":" << texto;
    return respuesta;
}

int preguntaTerminal(const QString &mensaje, int nIcono, const QString &titulo)
{
    const auto pregunta = enlacesTerminal().pregunta;
    int respuesta = 0;
    if (pregunta && enVentanas([&] { respuesta = pregunta(mensaje, nIcono, titulo); }))
        return respuesta;
    qWarning().noquote() << titulo << ":" << mensaje << "(sin respuesta: cancelado)";
    RespuestaMensaje = 0;
    return 0;
}

namespace {

struct TurnoPublicado
{
    std::mutex m;
    QString turno;
};

TurnoPublicado &turnoPublicado()
{
    // Never freed, so the mutex stays valid for calls made while statics are destroyed.
    static TurnoPublicado *t = new TurnoPublicado;
    return *t;
}

} // namespace

void PublicaTurnoVentas(const QString &turno)
{
    std::lock_guard l(turnoPublicado().m);
    turnoPublicado().turno = turno;
}

QString TurnoVentasPublicado()
{
    std::lock_guard l(turnoPublicado().m);
    return turnoPublicado().turno;
}

namespace {

struct VentanaPublicada
{
    std::mutex m;
    QString nombre;
};

VentanaPublicada &ventanaPublicada()
{
    static VentanaPublicada v;
    return v;
}

QString nombreActiva()
{
    const QWidget *w = QApplication::activeWindow();
    return w ? w->objectName() : QString();
}

void publicaVentana()
{
    const QString nombre = nombreActiva();
    std::lock_guard l(ventanaPublicada().m);
    ventanaPublicada().nombre = nombre;
}

// Every activation reaches the application's filters, after the window in front changed: the
// window's own event, then one for each widget in it, which change nothing more.
class FiltroActivacion : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A deactivation that leaves no window active publishes an empty name.
        if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
            && o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
            publicaVentana();
        return QObject::eventFilter(o, e);
    }
};

} // namespace

QString VentanaDelante()
{
    if (hiloDeVentanas())
        return QCoreApplication::instance() ? nombreActiva() : QString();
    std::lock_guard l(ventanaPublicada().m);
    return ventanaPublicada().nombre;
}

void SigueVentanaDelante()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !hiloDeVentanas())
        return;
    // The application owns the filter, so this pointer turns null when it goes and a later
    // application gets its own; repeated calls install nothing twice.
    static QPointer<FiltroActivacion> filtro;
    if (!filtro) {
        filtro = new FiltroActivacion(app);
        app->installEventFilter(filtro);
    }
    // Without this the copy would stay empty until the next activation.
    publicaVentana();
}

} // namespace kuz::terminal
