#include "documents/LibrosAnalisis.h"

#include "common/Avisos.h"
#include "documents/ComandosAnalisis.h"
#include "documents/RegistroTickets.h"
#include "documents/TotalesExcel.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoExcel.h"
#include "terminal/Globals.h"

#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace kuz::documents {

namespace {

using Libro = platform::Status (*)(const SeleccionAnalisis &, stats::ContextoListado &);

// A workbook command: its file named `nombre`, the window's bar as its progress.
ComandoAnalisis comandoLibro(const QString &nombre, Libro libro)
{
    return [nombre, libro](QWidget *ventana, const SeleccionAnalisis &sel) {
        stats::SeleccionEstadistica destino;
        destino.destino = stats::DestinoListado::deTexto(QStringLiteral("<< Excel >>"));
        stats::ContextoListado contexto(terminal::ConexionBD(), destino);
        QPointer<QProgressBar> barra = ventana
            ? ventana->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))
            : nullptr;
        contexto.alProgreso = [barra](int maximo, int valor) {
            if (!barra)
                return;
            barra->setMaximum(std::max(maximo, 1));
            barra->setValue(std::clamp(valor, 0, std::max(maximo, 1)));
        };
        contexto.creaLibro
            = [nombre](const QString &) { return std::make_unique<stats::ListadoExcel>(nombre); };
        const platform::Status st = libro(sel, contexto);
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
