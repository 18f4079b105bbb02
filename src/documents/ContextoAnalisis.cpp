/*
 * Prepares what a listing started from the history window needs: a context filled from its
 * selection, and a status text that lasts as long as its EstadoAnalisis object. Progress bar and
 * status label are looked up by name in the window, and a null window is accepted.
 */
#include "documents/ContextoAnalisis.h"

#include "stats/listado/ListadoExcel.h"
#include "terminal/Globals.h"

#include <QProgressBar>
#include <QWidget>

namespace kuz::documents {

std::unique_ptr<stats::ContextoListado> contextoAnalisis(
    QWidget *ventana, const SeleccionAnalisis &sel)
{
    stats::SeleccionEstadistica s;
    s.destino = stats::DestinoListado::deTexto(sel.cImp);
    s.fechaIni = sel.cFecha;
    s.fechaFin = sel.cFechaFin;
    // The window has one department, so the range starts and ends on it.
    s.dptoIni = s.dptoFin = sel.cCodDpto;
    s.txtDptoIni = s.txtDptoFin = sel.cDpto;
    auto c = std::make_unique<stats::ContextoListado>(terminal::ConexionBD(), s);
    c->enlazaBarra(
        ventana ? ventana->findChild<QProgressBar *>(QStringLiteral("ProgressBar1")) : nullptr);
    c->creaLibro
        = [](const QString &titulo) { return std::make_unique<stats::ListadoExcel>(titulo); };
    return c;
}

namespace {
void muestraEstado(QLabel *estado, const QString &texto)
{
    if (!estado)
        return;
    estado->setText(texto);
    // Painted at once, because a long listing may not return to the event loop.
    estado->repaint();
}
} // namespace

EstadoAnalisis::EstadoAnalisis(QWidget *ventana, const QString &texto)
    : m_estado(ventana ? ventana->findChild<QLabel *>(QStringLiteral("cEstado")) : nullptr)
{
    muestraEstado(m_estado, texto);
}

EstadoAnalisis::~EstadoAnalisis()
{
    muestraEstado(m_estado, QString());
}

} // namespace kuz::documents
