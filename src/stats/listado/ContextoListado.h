#pragma once

#include "platform/core/Result.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QProgressBar;

namespace kuz::platform {
class Db;
}

namespace kuz::stats {

// What a listing runs with besides its selection: the connection, the window's progress bar
// and busy pointer, its text or workbook output, and the hooks the window (or a test) sets.
// One context serves one click.
class ContextoListado
{
public:
    // The screen destination: the window shows the text in its viewer.
    using MuestraTexto = std::function<void(const QString &titulo, const QByteArray &texto)>;
    // A new workbook for a listing title (the window makes a `ListadoExcel`).
    using CreaLibro = std::function<std::unique_ptr<LibroListado>(const QString &titulo)>;
    using Progreso = std::function<void(int maximo, int valor)>;
    using Ocupado = std::function<void(bool ocupado)>;
    // The fields a listing writes back into the window (the hours a listing fills in).
    using Devuelve = std::function<void(const SeleccionEstadistica &seleccion)>;

    ContextoListado(platform::Db &db, const SeleccionEstadistica &seleccion);
    virtual ~ContextoListado();
    ContextoListado(const ContextoListado &) = delete;
    ContextoListado &operator=(const ContextoListado &) = delete;

    // The shared connection. Listings whose statements must agree open their read
    // transaction on it; work tables are its session tables (sessionTable()).
    platform::Db &db() const { return m_db; }
    const SeleccionEstadistica &seleccion() const { return m_seleccion; }
    platform::Status sessionTable(const QString &nombre, const QString &create);

    // The progress bar: its maximum and value (maximum 0 is the bar at rest).
    void progreso(int maximo, int valor);
    void progreso(int valor) { progreso(m_maximo, valor); }

    // The text form of a listing, for the printer or the screen of the selection (a
    // workbook destination counts as a printer of that name, for listings with no workbook).
    // One a run: a second call starts a new one.
    ListadoTexto &texto(const QString &titulo, bool paginado);
    // The workbook form: a workbook made by the hook; nullptr, after a notice, when none can
    // be made. Owned by the context. With the screen destination it goes to muestraTexto.
    LibroListado *libro(const QString &titulo);

    // A listing's write-back: the window's fields, and this context's copy, take `seleccion`.
    void devuelve(const SeleccionEstadistica &seleccion);

    // "No existen datos que cumplan esa condición..." (caption "Aviso").
    void avisoSinDatos() const;

    // Runs `trabajo` under the busy pointer, the progress bar back at rest at the end.
    platform::Status ejecuta(const std::function<platform::Status()> &trabajo);

    // A listing window's hooks. enlazaBarra: `barra` shows the progress (nothing once the bar
    // is gone). enlazaVentana: the bar, the program's viewer for the screen destination, and a
    // ListadoExcel for a workbook.
    void enlazaBarra(QProgressBar *barra);
    void enlazaVentana(QProgressBar *barra);

    // Hooks; without alOcupar the application's busy pointer is used.
    MuestraTexto muestraTexto;
    CreaLibro creaLibro;
    Progreso alProgreso;
    Ocupado alOcupar;
    Devuelve alDevolver;

private:
    void ocupa(bool ocupado);

    platform::Db &m_db;
    SeleccionEstadistica m_seleccion;
    int m_maximo = 0;
    std::unique_ptr<ListadoTexto> m_texto;
    std::unique_ptr<LibroListado> m_libro;
};

} // namespace kuz::stats
