#include "charging/BotonesPago.h"

#include "common/Numeros.h"
#include "platform/core/Paths.h"

#include <QPixmap>

namespace kuz::charging {

QString RotuloBotonPago(int codigo, const QString &descripcion)
{
    return QString::number(codigo) + QStringLiteral(" - ") + descripcion;
}

std::optional<FormaPagoBoton> FormaPagoDeBoton(const QString &caption)
{
    if (caption.isEmpty())
        return std::nullopt;
    FormaPagoBoton b;
    b.codigo = int(
        common::RedondeaPar(common::ConvierteNumero(caption.section(QStringLiteral(" -"), 0, 0))));
    const int guion = int(caption.indexOf(QStringLiteral("- ")));
    b.descripcion = guion >= 0 ? caption.mid(guion + 2) : QString();
    return b;
}

QIcon ImagenFormaPago(const QVariant &lImagen, const QVariant &rutaImagen)
{
    if (lImagen.toInt() == 0 || rutaImagen.isNull())
        return {};
    const QPixmap p(platform::Paths::map(rutaImagen.toString()));
    return p.isNull() ? QIcon() : QIcon(p);
}

} // namespace kuz::charging
