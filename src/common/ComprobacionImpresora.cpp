#include "common/ComprobacionImpresora.h"

#include "dialogs/Avisos.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"

namespace kuz::app {

namespace {

const QString kReintentar = QStringLiteral("Impresora no preparada desea reintentar...");
constexpr int kIconoPregunta = 32;

} // namespace

bool ReintentaImpresion(const std::function<bool()> &envio, const QString &titulo)
{
    while (!envio()) {
        if (PreguntaMensaje(kReintentar, kIconoPregunta, titulo) != -1)
            return false;
    }
    return true;
}

bool CompruebaImpresora(int idDepartamento)
{
    const auto cadena = printing::DevuelveImpresoraDpto(idDepartamento, 0);
    if (!cadena.ok() || cadena->isEmpty()) {
        MuestraAviso(cadena.ok() ? QStringLiteral("Impresora no Definida en el Departamento")
                                 : cadena.error(),
            QStringLiteral("Error de Impresión"), QString());
        return false;
    }
    const QString dispositivo = printing::DispositivoImpresora(*cadena);
    return ReintentaImpresion([&dispositivo] { return printing::ImpresoraDisponible(dispositivo); },
        QStringLiteral("Error de impresión"));
}

} // namespace kuz::app
