#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QByteArray>
#include <QDate>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

namespace kuz::platform {
class Db;
}

namespace kuz::stats {

class ContextoListado;
class LibroListado;
class ListadoTexto;

// A product of the catalogue as the catalogue listings show it: what the product lookups
// (DescripcionProducto, PrecioProductoTarifa, CosteCopaProducto, TipoProductoTexto) give, read
// for the whole catalogue in one statement.
struct ProductoCatalogo
{
    int familia = 0;
    int codigo = 0;
    QString descripcion;
    std::array<platform::Importe, 9> precios {}; // tariffs 0 to 8; a Null price is 0
    platform::Importe coste; // the cost for valuation (Coste_Copa, else PrecioCoste)
    QString tipo; // "Comida", "Bebida", "Com/Beb" or empty
};

// The pieces the catalogue listings (products by family, by department, by panel, without
// movement) share: code fields, the tariff headings, the heading rows of both forms, the
// product line and row, and the workbook's error box.
class AyudasCatalogo
{
public:
    // The code field of a product line: the family, "/", a blank and the product ("12/ 5").
    static QString codigo(int familia, int producto);
    // A code as a workbook cell: left-aligned in 15 and one blank more (16 characters).
    static QString codigoCelda(int codigo);

    // The nine tariff headings from Configuracion's TextoTarifa0 to TextoTarifa8: each name, or
    // "Tarifa n" when Null or empty; nine empty texts when the table has no row.
    static platform::Result<QStringList> encabezadosTarifas(platform::Db &db);

    // Every product, by family and code; with `soloNoVisibles` only those taken off the sales
    // screens (NoVisible).
    static platform::Result<std::vector<ProductoCatalogo>> productos(
        platform::Db &db, bool soloNoVisibles = false);
    // The columns that statement reads, the statement, and the product they make (for a
    // listing that reads them in its own statement, and for the benchmark's floor).
    static const QString kColumnas;
    static QString sentenciaProductos(bool soloNoVisibles = false);
    static platform::Result<ProductoCatalogo> producto(const std::vector<QVariant> &valores);

    // The products (family, code) with a closed line whose business date lies between two
    // bound dates, both included, whatever its amount or sign: one read for the catalogue.
    static const QString kVendidos;
    static platform::Result<QSet<QPair<int, int>>> vendidos(
        platform::Db &db, const QDate &desde, const QDate &hasta);

    // A description through the number form "#,0": a number gets its thousands points and
    // no decimals ("1234" gives "1.234"); any other text passes unchanged.
    static QString descripcionNumero(const QString &descripcion);

    // The text heading line: three blanks, then "Código" I 11, "Descripción" C 15, `precio`
    // D 10, `mesa` D 15, `terraza` D 9, "Tipo" D 4, each with its blank. Their widths are not
    // the lines' widths.
    static QByteArray encabezados(const QString &precio = QStringLiteral("Precio"),
        const QString &mesa = QStringLiteral("Precio M."),
        const QString &terraza = QStringLiteral("Precio T."));
    // The text form of a catalogue listing of `filas` rows, its first page header written (no
    // department or period line; `encabezados` and the rule of three blanks and 71 characters)
    // and the progress bar at 1 of `filas`; with no row the notice instead, and nullptr.
    static ListadoTexto *texto(
        ContextoListado &contexto, const QString &titulo, const QByteArray &encabezados, int filas);
    // A block of three lines the page does not count: a rule of 71 "-" on every destination,
    // three blanks and `linea`, the rule again.
    static void bloque(ListadoTexto &texto, const QByteArray &linea);
    // The same with `etiqueta` and `descripcion` fitted in 24 ("Dpto : Bar").
    static void bloque(ListadoTexto &texto, const QString &etiqueta, const QString &descripcion);
    // The product line (90 characters): four blanks, the code field I 15, the description
    // I 25, the prices of tariffs 0, 1 and 2 D 10, the type D 10, each with its blank.
    static QByteArray lineaProducto(const ProductoCatalogo &p);

    // The title row of the workbook: A1 `titulo`, three blanks and today's date, centred
    // across A1 to column `centrado` (E), red, 14 points, bold; row 3 bordered and bold from A
    // to column `bordes` (F); the headings of row 3.
    static void tituloLibro(LibroListado &libro, const QString &titulo,
        const QStringList &encabezados, int centrado = 5, int bordes = 6);
    // The workbook "LISTADO DE PRODUCTOS X PANELES" of the context, its title row and the
    // headings "Cod.Familia", "Cod.Articulo", "Descripción", the tariffs, "Coste", "Tipo" and
    // `mas`; nullptr when none can be made (the context told why).
    static platform::Result<LibroListado *> libroProductos(
        ContextoListado &contexto, const QStringList &mas = {});
    // The same with `titulo`, the headings A to C and the tariffs only, then `mas`.
    static platform::Result<LibroListado *> libroTarifas(
        ContextoListado &contexto, const QString &titulo, const QStringList &mas);
    // A product row from column 1: both codes as codigoCelda(), the description, the nine
    // prices, the cost and the type.
    static void filaProducto(LibroListado &libro, int fila, const ProductoCatalogo &p);

    // The type column's legend in bold in column F, six rows below `ultimaFila` (the last
    // written): "0 = Comida", "1 = Bebida", "2 = Otros".
    static void leyendaTipos(LibroListado &libro, int ultimaFila);

    // The box of a workbook that could not be completed: "Ha ocurrido un error de conexión con
    // Excel.", the error's number, description and source, "Error al conectar con Excel"; no
    // icon, the program's title as caption.
    static QString textoErrorLibro(int numero, const QString &info, const QString &objeto);
    static void avisoErrorLibro(int numero, const QString &info, const QString &objeto);
    // Saves and opens the workbook; a failure goes to that box, `objeto` its source (false).
    static bool abreLibro(LibroListado &libro, const QString &objeto);
    // Saves and opens the workbook, then tells "Listado Terminado"; a failure comes back. With
    // no row the notice instead, then the workbook as far as it was written.
    static platform::Status abreLibroTerminado(
        ContextoListado &contexto, LibroListado &libro, bool conFilas = true);
};

} // namespace kuz::stats
