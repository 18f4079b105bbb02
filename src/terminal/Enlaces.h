#pragma once

#include "terminal/Reinicios.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

namespace kuz::terminal {

// What the terminal's state must ask of the layers above it (department lookups, windows).
// The start-up installs them; an empty one is skipped and the value concerned keeps what it held.
struct EnlacesTerminal
{
    // Whether a department takes mixed-drink prices from its drinks tariff; nullopt when the
    // read failed.
    std::function<std::optional<bool>(int departamento)> cogePreciosEscandallo;
    // Starts or stops the sales screen's tariff timer.
    std::function<void(bool activo)> temporizadorTarifas;
    // Opens the installation set-up when there is no configuration row yet.
    std::function<void()> configuracionAusente;
    // Shows the program's notice box.
    std::function<void(const QString &mensaje, const QString &titulo, const QString &icono)> aviso;
    // Asks the program's yes/no question box: -1 accepted, 0 cancelled.
    std::function<int(const QString &mensaje, int nIcono, const QString &titulo)> pregunta;
    // The sales screen's shift text; the screen installs it while it exists ("" without it).
    std::function<QString()> turnoVentas;
    // Writes the sales screen's last-charge text in its first status panel, when it is open.
    std::function<void(const QString &texto)> ultimoCobro;
};

EnlacesTerminal &enlacesTerminal();

// Shows a notice through the installed notice box; only logged when there is none, or when it
// comes from a thread other than the windows' (no box can open there).
void avisoTerminal(const QString &mensaje, const QString &titulo, const QString &icono);
// Asks through the installed question box; with none, or from a thread other than the windows',
// it is logged and answers 0 (cancelled), so that nothing goes ahead that nobody agreed to.
int preguntaTerminal(const QString &mensaje, int nIcono, const QString &titulo);

// The sales screen's shift text as the screen last published it, each time it changes ("" with
// no screen): a copy that any thread reads while the screen changes it.
void PublicaTurnoVentas(const QString &turno);
QString TurnoVentasPublicado();
inline const Reinicio reinicioTurnoVentas { QStringLiteral("terminal/TurnoVentas"),
    [] { PublicaTurnoVentas(QString()); } };

// The object name of the window in front ("" for none), which some paid-ticket layouts follow: on
// the windows' thread the window itself; on any other the copy kept once SigueVentanaDelante ran
// (on the windows' thread), which follows each activation.
QString VentanaDelante();
void SigueVentanaDelante();

// A message box (platform::Modal::msgBox) at the windows: there and then on their thread, from a
// worker's bill through its VentanasDelHilo, the bill waiting; only logged from a thread that can
// reach neither (no box can open there). Its answer, or 0 when it was not shown.
int msgBoxTerminal(
    const QString &texto, const QString &titulo, QMessageBox::Icon icono = QMessageBox::NoIcon);

// While one lives on a thread other than the windows' (a handheld's bill on a worker), that
// thread's notices and questions are shown at the windows, the thread waiting for them; once
// `parado` says so it waits no more and a question counts as cancelled.
class VentanasDelHilo
{
public:
    explicit VentanasDelHilo(std::function<bool()> parado);
    ~VentanasDelHilo();
    VentanasDelHilo(const VentanasDelHilo &) = delete;
    VentanasDelHilo &operator=(const VentanasDelHilo &) = delete;

private:
    std::function<bool()> m_parado;
    VentanasDelHilo *m_anterior;
    friend bool enVentanas(const std::function<void()> &f);
};

// This is the windows' thread (or there is no application): a box belongs to it, and a worker's
// notice (a handheld's command) is logged instead.
bool hiloDeVentanas();

// Runs `f` on the windows' thread and waits for it: there and then on that thread, through the
// VentanasDelHilo of a worker. False, with `f` not run or its end not awaited, from a thread
// without one or once it is stopped.
bool enVentanas(const std::function<void()> &f);

} // namespace kuz::terminal
