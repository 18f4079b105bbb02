#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

// The pictures of the floor plans: the 21 table pictures (each shape white when free, yellow
// when open, red, brown or orange once its bill is out), the decorations and the kitchen marker.
namespace kuz::plans {

constexpr int kImagenesMesa = 21;
// Decorations 1 to 5 (plants and vases) and the kitchen marker, 6.
constexpr int kImagenesDecoracion = 6;
constexpr int kImagenCocina = 6;

// The picture of a drawn table from its stored shape and its state: no state when the table is
// not open. Shapes 1 to 5 are pictures 1 to 5, 6 (or 16) the diagonal two-seat table and 7 (or
// 19) the plain square one; any other number names its own picture in every state.
int ImagenEstadoMesa(int forma, const std::optional<QString> &estado);

// The key of table picture `numero` ("Mesa2pax" ... "MesaSimpleOcupada") and of decoration
// `numero` ("Planta1" ... "printer"); "" when the number names none.
QString ClaveImagenMesa(int numero);
QString ClaveDecoracion(int numero);

// The picture under `clave` at its own size, drawn once and kept; a null pixmap for an unknown
// key. Its size in twips, as the plan places it.
QPixmap ImagenPlano(const QString &clave);
QSize TamanoTwips(const QString &clave);
// The same picture drawn `escala` times its own size (a plan shown larger or smaller than
// designed), kept by size.
QPixmap ImagenPlano(const QString &clave, double escala);

} // namespace kuz::plans
