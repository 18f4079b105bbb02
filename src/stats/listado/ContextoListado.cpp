/*
 * Gives a running listing its connection, progress, busy pointer and output, reaching the window
 * only through hooks. enlazaVentana sets the bar, viewer and workbook hooks, and must run before a
 * listing asks for its workbook, since without creaLibro there is none.
 */
#include "stats/listado/ContextoListado.h"

#include "common/Avisos.h"
#include "dialogs/VisorListado.h"
#include "platform/db/Db.h"
#include "stats/listado/ListadoExcel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

namespace kuz::stats {

// The selection is copied, but the connection is held by reference and must outlive the context.
ContextoListado::ContextoListado(platform::Db &db, const SeleccionEstadistica &seleccion)
    : m_db(db)
    , m_seleccion(seleccion)
{ }

ContextoListado::~ContextoListado() = default;

platform::Status ContextoListado::sessionTable(const QString &nombre, const QString &create)
{
    return m_db.sessionTable(nombre, create);
}

void ContextoListado::enlazaBarra(QProgressBar *barra)
{
    alProgreso = [barra = QPointer<QProgressBar>(barra)](int maximo, int valor) {
        if (!barra)
            return;
        // A maximum of 0 would make Qt show an endless busy bar, so rest, progreso(0, 0), becomes
        // maximum 1 and value 0.
        barra->setMaximum(std::max(maximo, 1));
        barra->setValue(std::clamp(valor, 0, std::max(maximo, 1)));
    };
}

void ContextoListado::enlazaVentana(QProgressBar *barra)
{
    enlazaBarra(barra);
    muestraTexto = [](const QString &titulo, const QByteArray &texto) {
        dialogs::VisorListado::muestra(texto, QStringLiteral("CP1252"), titulo);
    };
    creaLibro = [](const QString &titulo) { return std::make_unique<ListadoExcel>(titulo); };
}

void ContextoListado::progreso(int maximo, int valor)
{
    // Kept even without a hook, for the overload that passes only a value.
    m_maximo = maximo;
    if (alProgreso)
        alProgreso(maximo, valor);
}

ListadoTexto &ContextoListado::texto(const QString &titulo, bool paginado)
{
    // Replacing the object destroys the previous one, so a reference from an earlier call must not
    // be used again.
    m_texto = std::make_unique<ListadoTexto>(*this, titulo, paginado);
    return *m_texto;
}

LibroListado *ContextoListado::libro(const QString &titulo)
{
    m_libro = creaLibro ? creaLibro(titulo) : nullptr;
    if (!m_libro) {
        common::MuestraAviso(QStringLiteral("No se puede crear el libro del listado"),
            QStringLiteral("Aviso"), QString());
        return nullptr;
    }
    // "<< Por Pantalla >>" on a listing with a workbook only: the sheet goes to the viewer.
    if (m_seleccion.destino.tipo == DestinoListado::Tipo::Pantalla && muestraTexto)
        m_libro->muestraEnPantalla(muestraTexto);
    return m_libro.get();
}

void ContextoListado::devuelve(const SeleccionEstadistica &seleccion)
{
    // The copy is updated before the hook runs, so the hook already sees the new selection through
    // seleccion().
    m_seleccion = seleccion;
    if (alDevolver)
        alDevolver(seleccion);
}

void ContextoListado::avisoSinDatos() const
{
    common::MuestraAviso(QStringLiteral("No existen datos que cumplan esa condición..."),
        QStringLiteral("Aviso"), QStringLiteral("Falso"));
}

// Qt stacks override cursors, so each call with true needs one with false. Without a hook or a GUI
// application nothing happens.
void ContextoListado::ocupa(bool ocupado)
{
    if (alOcupar) {
        alOcupar(ocupado);
    } else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (ocupado)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
}

platform::Status ContextoListado::ejecuta(const std::function<platform::Status()> &trabajo)
{
    ocupa(true);
    // The status is held back so that the bar and the pointer are restored after a failure too.
    const platform::Status st = trabajo();
    progreso(0, 0);
    ocupa(false);
    return st;
}

} // namespace kuz::stats
