#include "documents/LibrosAnalisis.h"

#include "common/Avisos.h"
#include "documents/ComandosAnalisis.h"
#include "documents/ContextoAnalisis.h"
#include "documents/RegistroTickets.h"
#include "documents/TotalesExcel.h"
#include "stats/listado/ListadoExcel.h"

namespace kuz::documents {

namespace {

using Libro = platform::Status (*)(const SeleccionAnalisis &, stats::ContextoListado &);

// A workbook command: its file named `nombre`, the window's bar as its progress.
ComandoAnalisis comandoLibro(const QString &nombre, Libro libro)
{
    return [nombre, libro](QWidget *ventana, const SeleccionAnalisis &sel) {
        const auto contexto = contextoAnalisis(ventana, sel);
        // The file takes the item's name, as every listing's workbook does.
        contexto->creaLibro
            = [nombre](const QString &) { return std::make_unique<stats::ListadoExcel>(nombre); };
        const platform::Status st = libro(sel, *contexto);
        if (!st.ok())
            common::MuestraAviso(st.error(), QStringLiteral("Aviso"), QStringLiteral("Falso"));
        return CambiosAnalisis();
    };
}

} // namespace

void registraLibrosAnalisis()
{
    registraComandoAnalisis(QStringLiteral("Command5"),
        comandoLibro(QStringLiteral("RegistroTickets"), &RegistroTicketsExcel));
    registraComandoAnalisis(QStringLiteral("ImprimeTotalesExcel"),
        comandoLibro(QStringLiteral("ImprimeTotalesExcel"), &ImprimeTotalesExcel));
}

} // namespace kuz::documents
