#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>

#include <optional>

// The payment-method keys of the charging and closed-documents windows: captioned with the
// method's code, " - " and its description, carrying its picture.
namespace kuz::charging {

QString RotuloBotonPago(int codigo, const QString &descripcion);

struct FormaPagoBoton
{
    int codigo = 0;
    QString descripcion;
};
// The method a key's caption names: the number before the first " -" and the text after the
// first "- "; nothing for an empty key.
std::optional<FormaPagoBoton> FormaPagoDeBoton(const QString &caption);

// also CargaImagenFormaPago: the picture of a method whose lImagen is set, from its RutaImagen;
// none when unset or when the file does not load.
QIcon ImagenFormaPago(const QVariant &lImagen, const QVariant &rutaImagen);

} // namespace kuz::charging
