#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <optional>

// The offers window's statements over TiposOfertas and DetalleOfertas.
namespace kuz::data {

struct FichaOferta
{
    QString descripcion; // stored with its blanks
    QString texto; // the offer text, line breaks kept
    bool esDescuento = false;
    bool esSuplemento = false;
    double porcentaje = 0;
};

// Every offer, by code, with the columns the window shows.
QString SqlListaOfertas();

// A percentage box: a number with a decimal comma or point, blanks around; nothing otherwise.
std::optional<double> LeePorcentajeOferta(const QString &texto);
// A percentage as the box shows it, with a decimal comma.
QString TextoPorcentajeOferta(double porcentaje);

// A new offer takes the next code after the highest, in its own write transaction; two
// terminals that pick the same code at once are told apart by the key, and the second one
// takes the next code in a second try. The code given.
platform::Result<int> AltaOferta(platform::Db &db, const FichaOferta &ficha);
platform::Status ModificaOferta(platform::Db &db, int idOferta, const FichaOferta &ficha);
// The offer and its voucher rows together, or neither.
platform::Status EliminaOferta(platform::Db &db, int idOferta);

} // namespace kuz::data
