/*
 * Repeats a print job or a printer check for as long as it fails and the person agrees.
 * CompruebaImpresora looks up the department's printer, cuts the text down to its device name and
 * gives ReintentaImpresion the check of that device as its job.
 */
#include "printing/ComprobacionImpresora.h"

#include "common/Avisos.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"

namespace kuz::printing {

namespace {

const QString kReintentar = QStringLiteral("Impresora no preparada desea reintentar...");
constexpr int kIconoPregunta = 32;

} // namespace

bool ReintentaImpresion(const std::function<bool()> &envio, const QString &titulo)
{
    // Enter answers yes: a printer that never comes back must not hold the terminal for ever.
    for (int pregunta = 0; !envio(); ++pregunta) {
        // With kMaximoReintentos at 5 the job runs six times at most: the sixth failure returns
        // before a sixth question. An answer other than -1 stops at once.
        if (pregunta == kMaximoReintentos
            || common::PreguntaMensaje(kReintentar, kIconoPregunta, titulo) != -1)
            return false;
    }
    return true;
}

bool CompruebaImpresora(int idDepartamento)
{
    const auto cadena = DevuelveImpresoraDpto(idDepartamento, 0);
    if (!cadena.ok() || cadena->isEmpty()) {
        common::MuestraAviso(cadena.ok()
                ? QStringLiteral("Impresora no Definida en el Departamento")
                : cadena.error(),
            QStringLiteral("Error de Impresión"), QString());
        return false;
    }
    const QString dispositivo = DispositivoImpresora(*cadena);
    return ReintentaImpresion([&dispositivo] { return ImpresoraDisponible(dispositivo); },
        QStringLiteral("Error de impresión"));
}

} // namespace kuz::printing
