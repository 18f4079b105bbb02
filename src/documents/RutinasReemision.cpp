/*
 * Keeps a table from routine names to reprint functions and runs the one asked for.
 * registraReemision() fills it, so it has to run before the first lookup: until then a name only
 * gets the notice.
 */
#include "documents/RutinasReemision.h"

#include "documents/ReemisionTexto.h"

#include "common/Avisos.h"
#include "documents/ComandosReemision.h"
#include "documents/ReemisionActual.h"
#include "documents/ReemisionAlbaran.h"
#include "documents/ReemisionCundro.h"
#include "documents/ReemisionEstrecha.h"
#include "documents/ReemisionPdf.h"

#include <QHash>

namespace kuz::documents {

namespace {

QHash<QString, RutinaReemision> &tabla()
{
    // Created on first use, so it exists however early a registration comes.
    static QHash<QString, RutinaReemision> t;
    return t;
}

} // namespace

void registraRutinaReemision(const QString &nombre, RutinaReemision fn)
{
    tabla().insert(nombre, std::move(fn));
}

bool hayRutinaReemision(const QString &nombre)
{
    // value() gives an empty function for an unknown name and adds no entry.
    return static_cast<bool>(tabla().value(nombre));
}

ResultadoReemision llamaRutinaReemision(
    const QString &nombre, QWidget *ventana, const PeticionReemision &peticion)
{
    // A copy, so the routine stays valid even if its name is registered again while it runs.
    const RutinaReemision fn = tabla().value(nombre);
    if (!fn) {
        common::AvisoOpcionNoDisponible(nombre);
        ResultadoReemision r;
        r.albaran = peticion.albaran;
        return r;
    }
    return fn(ventana, peticion);
}

void registraReemision()
{
    registraComandosReemision();
    registraReemisionTexto();
    // Each layout's routine registers itself here, one line per file.
    registraReemisionCundro();
    registraReemisionAlbaran();
    registraReemisionEstrecha();
    registraRutinaReemision(kReemiteTiquetNuevo, ReemiteTiquetNuevo);
    registraReemisionPdf();
}

} // namespace kuz::documents
