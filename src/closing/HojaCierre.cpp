/*
 * Opens the printer, or keeps the one in ObjImpresion if it has not ended, then sets font, bin,
 * margins and starting position on that shared object.
 */
#include "closing/HojaCierre.h"

#include "terminal/TerminalParams.h"

using kuz::platform::Result;
using kuz::printing::DispositivoPagina;

namespace kuz::closing {

Result<DispositivoPagina *> abreHojaCierre(const QString &impresora, double margenSuperior,
    double margenIzquierdo, bool bandeja, double letra)
{
    using namespace printing;
    auto abierta = AbreImpresoraPagina(impresora, QStringLiteral("Orbanza"));
    if (abierta.ok())
        ObjImpresion = std::move(abierta.value());
    else if (!ObjImpresion || ObjImpresion->terminado())
        return Result<DispositivoPagina *>::failureOf(abierta);
    DispositivoPagina &hoja = *ObjImpresion;
    FuentePagina f = hoja.fuente();
    bool ok = false;
    const double tamano = terminal::Param.lTamañoLetraLaser.trimmed().toDouble(&ok);
    // A size text such as "", "abc" or "0" falls back to `letra`.
    f.tamano = ok && tamano > 0 ? tamano : letra;
    hoja.setFuente(f);
    if (bandeja)
        hoja.setBandeja(terminal::Param.lNumeroBandeja.trimmed().toInt());
    nMargenSuperior = margenSuperior;
    nMargenIzquierdo = margenIzquierdo;
    hoja.setCurrentX(0);
    hoja.setCurrentY(margenSuperior);
    // The pointer is not owned by the caller; it stops being valid once ObjImpresion is replaced.
    return &hoja;
}

} // namespace kuz::closing
