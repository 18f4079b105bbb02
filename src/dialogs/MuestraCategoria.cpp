/*
 * Reads the two colour numbers of a family and paints them on the product window's sample, where
 * the tags keep them for leeMuestra to read back.
 */
#include "dialogs/MuestraCategoria.h"

#include "data/ventas/Arranque.h"
#include "dialogs/PaletaColores.h"

#include <QWidget>

namespace kuz::dialogs {

platform::Status MuestraColoresCategoria(QWidget &ventana, int idCategoria)
{
    const auto colores = data::ColoresCategoria(idCategoria);
    if (!colores.ok())
        return platform::Status::failureOf(colores);
    // The read comes first, so its failure reaches the caller whichever window asked.
    if (ventana.objectName() != QLatin1String("frmProd"))
        return {};
    auto *bBoton = ventana.findChild<QWidget *>(QStringLiteral("bBoton"));
    auto *lBoton = ventana.findChild<QWidget *>(QStringLiteral("lBoton"));
    if (!bBoton || !lBoton)
        return {};
    ColoresMuestra muestra;
    if (colores->has_value()) {
        muestra.fondo = (*colores)->fondo;
        muestra.texto = (*colores)->texto;
    }
    pintaMuestra(bBoton, lBoton, muestra);
    bBoton->setEnabled(false);
    return {};
}

} // namespace kuz::dialogs
