/*
 * Prints the marked copy of a delivery note from the history. The routine settles the department
 * first, then the print form in lLaser, then the number, and only then builds the query that
 * imprimeCopia receives. The registered wrapper translates a reprint request into those arguments.
 */
#include "documents/ReemisionAlbaran.h"

#include "common/Avisos.h"
#include "documents/ReemisionTexto.h"
#include "documents/RutinasReemision.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

namespace kuz::documents {

using platform::Status;

void ReemiteAlbaran(const SeleccionAnalisis &seleccion, int nTiquet)
{
    const auto aviso = [](const QString &mensaje) {
        common::MuestraAviso(mensaje, QStringLiteral("KUZ"), QString());
    };
    const std::optional<int> dpto = seleccion.departamento();
    if (!dpto) {
        aviso(QStringLiteral("Debes seleccionar un Departamento"));
        return;
    }
    // Later prints of the terminal keep this form too.
    if (terminal::activo(terminal::Param.lImpresoraPred)) {
        // Read into a local first: a failed read leaves lLaser as it was and stops the copy.
        auto laser = terminal::LeeParametro(QStringLiteral("lLaser"), terminal::cIDKuz);
        if (!laser.ok()) {
            aviso(laser.error());
            return;
        }
        terminal::Param.lLaser = laser->isEmpty() ? QStringLiteral("0") : *laser;
    } else if (const Status st = laserDepartamento(*dpto); !st.ok()) {
        aviso(st.error());
        return;
    }

    // A ticket's lines hold delivery note 0: that number names no note.
    if (nTiquet == 0) {
        common::MuestraAviso(QStringLiteral("No existe ese Tiquet"), QStringLiteral("KUZ"), {});
        return;
    }
    printing::ticket::ConsultaDocumento consulta;
    consulta.tabla = printing::ticket::TablaDocumento::TiraZ;
    consulta.departamento = *dpto;
    // No date range is set, so department and note number alone select the lines.
    consulta.seleccion = { printing::ticket::SeleccionDocumento::Albaran, nTiquet };
    consulta.agrupacion
        = printing::ticket::Agrupacion::reemision(terminal::Param.lOrdenarArticulosTicketxOrden,
            terminal::Param.lOrdenaArticulosxFamiliaOrden);
    imprimeCopia(consulta, seleccion, nTiquet, false, kCopiaAlbaran, {});
}

void registraReemisionAlbaran()
{
    registraRutinaReemision(kReemiteAlbaran, [](QWidget *, const PeticionReemision &p) {
        SeleccionAnalisis s = p.seleccion;
        // Here a department in the request replaces the window's.
        if (p.departamento != 0)
            s.cCodDpto = QString::number(p.departamento);
        // A request without a note number passes its ticket number as the note: tiquet 340 with
        // albaran 0 looks for note 340. The same number goes back in the result whether or not
        // anything was printed, since ReemiteAlbaran reports nothing.
        const int numero = p.albaran != 0 ? p.albaran : p.tiquet;
        ReemiteAlbaran(s, numero);
        ResultadoReemision r;
        r.albaran = numero;
        return r;
    });
}

} // namespace kuz::documents
