/*
 * Reads the product catalogue and builds the shared pieces of its listings, as text pages and as
 * workbooks. productos() runs sentenciaProductos() and hands each row to producto(), which relies
 * on the column order of kColumnas. A text listing starts with texto(), which writes the page
 * header, and goes on with bloque() and lineaProducto(). A workbook starts with libroProductos()
 * or libroTarifas(), is filled by filaProducto(), and ends with abreLibro(), which reports a
 * failure itself, or abreLibroTerminado(), which hands it back. The methods keep no state between
 * calls.
 */
#include "stats/listado/AyudasCatalogo.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

constexpr int kTarifas = 9;

const QString D = QStringLiteral("D");
const QString I = QStringLiteral("I");
const QString C = QStringLiteral("C");

// A number as the original turned it into text: a blank where the sign would be.
QString conSigno(int n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace

// The order is a contract with producto(), which reads by position: 0 and 1 the codes, 2 the
// description, 3 to 11 the nine prices (Precio is tariff 0), 12 PrecioCoste, 13 Coste_Copa, 14
// Tipo. A column added or moved here must be followed there and in the 15 of productos().
const QString AyudasCatalogo::kColumnas = QStringLiteral(
    "IdCategoria, IdProducto, Descripcion, Precio, Precio1, Precio2, Precio3, Precio4, Precio5, "
    "Precio6, Precio7, Precio8, PrecioCoste, Coste_Copa, Tipo");

const QString AyudasCatalogo::kVendidos = QStringLiteral(
    "SELECT DISTINCT Categoria, Codigo FROM TiraZ WHERE FechaHotel BETWEEN ? AND ?");

QString AyudasCatalogo::sentenciaProductos(bool soloNoVisibles)
{
    return QStringLiteral("SELECT ") + kColumnas + QStringLiteral(" FROM Productos ")
        + (soloNoVisibles ? QStringLiteral("WHERE NoVisible = 1 ") : QString())
        + QStringLiteral("ORDER BY IdCategoria, IdProducto");
}

QString AyudasCatalogo::codigo(int familia, int producto)
{
    // Family 12 and product 5 make " 12/ 5"; trimming takes off only the outer blank, so "12/ 5"
    // keeps the one after the slash. A negative product puts its minus there instead: "12/-5".
    return (conSigno(familia) + QLatin1Char('/') + conSigno(producto)).trimmed();
}

QString AyudasCatalogo::codigoCelda(int codigo)
{
    // The sign blank is trimmed first, so 5 gives "5", 14 blanks of padding and the final blank.
    // An int has at most 11 characters, so the cut at 15 never shortens a code.
    return conSigno(codigo).trimmed().leftJustified(15, QLatin1Char(' '), true) + QLatin1Char(' ');
}

Result<QStringList> AyudasCatalogo::encabezadosTarifas(platform::Db &db)
{
    QString columnas;
    // The columns are asked in tariff order, so that position t of the row is the heading of
    // tariff t.
    for (int t = 0; t < kTarifas; ++t)
        columnas += (t ? QStringLiteral(", TextoTarifa") : QStringLiteral("TextoTarifa"))
            + QString::number(t);
    auto fila = db.first(
        QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM Configuracion LIMIT 1"));
    if (!fila.ok())
        return Result<QStringList>::failureOf(fila);
    QStringList titulos;
    for (int t = 0; t < kTarifas; ++t) {
        // A missing row still gives nine entries: the headings after the tariffs are placed by
        // position and would otherwise move nine columns to the left. A failed read has already
        // returned above.
        if (!fila->has_value()) {
            titulos << QString();
            continue;
        }
        const QVariant v = (**fila).value(t);
        const QString nombre = v.isNull() ? QString() : v.toString();
        titulos << (nombre.isEmpty() ? QStringLiteral("Tarifa ") + QString::number(t) : nombre);
    }
    return titulos;
}

Result<ProductoCatalogo> AyudasCatalogo::producto(const std::vector<QVariant> &v)
{
    ProductoCatalogo p;
    p.familia = v[0].toInt();
    p.codigo = v[1].toInt();
    p.descripcion = v[2].isNull() ? QString() : v[2].toString();
    // The nine price reads share this status, and it is looked at once after the loop; a product
    // with an unreadable amount is refused whole instead of being listed with a wrong price.
    Status fallo;
    for (int t = 0; t < kTarifas; ++t)
        p.precios[size_t(t)] = ImporteLeido(v[size_t(3 + t)], fallo);
    if (!fallo.ok())
        return Result<ProductoCatalogo>::failureOf(fallo);
    auto coste = data::CosteCopa(true, v[12], v[13]);
    if (!coste.ok())
        return Result<ProductoCatalogo>::failureOf(coste);
    p.coste = *coste;
    p.tipo = data::TextoTipoProducto(v[14]);
    return p;
}

Result<std::vector<ProductoCatalogo>> AyudasCatalogo::productos(
    platform::Db &db, bool soloNoVisibles)
{
    using R = Result<std::vector<ProductoCatalogo>>;
    std::vector<ProductoCatalogo> lista;
    Status fallo;
    // One buffer serves all the rows, overwritten at each visit; producto() copies what it needs
    // out of it. Its size is the number of columns in kColumnas.
    std::vector<QVariant> valores(15);
    const Status st
        = db.visit(sentenciaProductos(soloNoVisibles), {}, [&](const platform::RowView &r) {
              for (int i = 0; i < 15; ++i)
                  valores[size_t(i)] = r.value(i);
              auto p = producto(valores);
              if (!p.ok()) {
                  // The visitor can only answer whether to go on, so the reason for stopping is
                  // kept outside it and checked after the visit's own status.
                  fallo = Status::failureOf(p);
                  return false;
              }
              lista.push_back(std::move(*p));
              return true;
          });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    return lista;
}

Result<QSet<QPair<int, int>>> AyudasCatalogo::vendidos(
    platform::Db &db, const QDate &desde, const QDate &hasta)
{
    QSet<QPair<int, int>> lista;
    const Status st = db.visit(kVendidos, { desde, hasta }, [&](const platform::RowView &r) {
        // A Null code would turn into 0 and mark a product 0 as sold, so such lines are left out.
        if (!r.isNull(0) && !r.isNull(1))
            lista.insert({ r.value(0).toInt(), r.value(1).toInt() });
        return true;
    });
    if (!st.ok())
        return Result<QSet<QPair<int, int>>>::failureOf(st);
    return lista;
}

QString AyudasCatalogo::descripcionNumero(const QString &descripcion)
{
    // Most descriptions are words: no number to read in them.
    const QString t = descripcion.trimmed();
    // The empty check has to come first, as front() needs at least one character.
    if (t.isEmpty()
        || !(t.front().isDigit() || t.front() == u'-' || t.front() == u'+' || t.front() == u','
            || t.front() == u'.'))
        return descripcion;
    const auto n = common::NumeroTecleado(t);
    // A text that starts like a number but cannot be read as one comes back as it was given, outer
    // blanks included.
    return n ? common::FormatoComa(*n, 0, true) : descripcion;
}

QByteArray AyudasCatalogo::encabezados(
    const QString &precio, const QString &mesa, const QString &terraza)
{
    return ListadoTexto::fila(3,
        { ListadoTexto::fit(QStringLiteral("Código"), I, 11),
            ListadoTexto::fit(QStringLiteral("Descripción"), C, 15),
            ListadoTexto::fit(precio, D, 10), ListadoTexto::fit(mesa, D, 15),
            ListadoTexto::fit(terraza, D, 9), ListadoTexto::fit(QStringLiteral("Tipo"), D, 4) });
}

ListadoTexto *AyudasCatalogo::texto(
    ContextoListado &contexto, const QString &titulo, const QByteArray &encabezados, int filas)
{
    // Leaves before the context is asked for a text form, so an empty listing produces the notice
    // and no page.
    if (filas == 0) {
        contexto.avisoSinDatos();
        return nullptr;
    }
    ListadoTexto &t = contexto.texto(titulo, true);
    // These settings shape the page header, so they come before cabecera() writes the first one.
    t.sinDepartamentos();
    t.sinPeriodo();
    t.columnas(encabezados, 3, 71);
    contexto.progreso(filas, 1);
    t.cabecera();
    return &t;
}

void AyudasCatalogo::bloque(ListadoTexto &texto, const QByteArray &linea)
{
    const QByteArray regla = QByteArray(3, ' ') + QByteArray(71, '-');
    texto.lineaSinContar(regla);
    texto.lineaSinContar(QByteArray(3, ' ') + linea);
    texto.lineaSinContar(regla);
}

void AyudasCatalogo::bloque(
    ListadoTexto &texto, const QString &etiqueta, const QString &descripcion)
{
    // The 24 characters hold label and description together: "Dpto : " takes 7 and leaves 17 for
    // the name.
    bloque(texto, ListadoTexto::fit(etiqueta + descripcion, I, 24));
}

QByteArray AyudasCatalogo::lineaProducto(const ProductoCatalogo &p)
{
    // The fields add up to 80, plus six blanks between and after them and the margin of 4: 90
    // characters.
    return ListadoTexto::fila(4,
        { ListadoTexto::fit(codigo(p.familia, p.codigo), I, 15),
            ListadoTexto::fit(p.descripcion, I, 25),
            ListadoTexto::fit(ListadoTexto::importe(p.precios[0]), D, 10),
            ListadoTexto::fit(ListadoTexto::importe(p.precios[1]), D, 10),
            ListadoTexto::fit(ListadoTexto::importe(p.precios[2]), D, 10),
            ListadoTexto::fit(p.tipo, D, 10) });
}

void AyudasCatalogo::tituloLibro(LibroListado &libro, const QString &titulo,
    const QStringList &encabezados, int centrado, int bordes)
{
    libro.texto(
        1, 1, titulo + QStringLiteral("   ") + ListadoTexto::fecha(platform::Clock::today()));
    libro.centraSeleccion({ 1, 1, 1, centrado });
    libro.fuente(1, 1, LibroListado::kRojo, 14, true);
    libro.encabezados(encabezados, bordes, 3);
}

void AyudasCatalogo::filaProducto(LibroListado &libro, int fila, const ProductoCatalogo &p)
{
    libro.texto(fila, 1, codigoCelda(p.familia));
    libro.texto(fila, 2, codigoCelda(p.codigo));
    libro.texto(fila, 3, p.descripcion);
    // Tariff t goes to column 4 + t, so the prices fill columns 4 to 12, and the cost and type
    // follow in 13 and 14. This is the heading order of libroProductos(); a change in one needs
    // the same change in the other.
    for (int t = 0; t < kTarifas; ++t)
        libro.importe(fila, 4 + t, p.precios[size_t(t)]);
    libro.importe(fila, 13, p.coste);
    libro.texto(fila, 14, p.tipo);
}

void AyudasCatalogo::leyendaTipos(LibroListado &libro, int ultimaFila)
{
    // With 20 as the last row, the legend takes rows 26, 27 and 28.
    int fila = ultimaFila + 6;
    for (const char *leyenda : { "0 = Comida", "1 = Bebida", "2 = Otros" }) {
        libro.texto(fila, 6, QString::fromLatin1(leyenda));
        libro.fuente(fila, 6, 0, 0, true);
        ++fila;
    }
}

QString AyudasCatalogo::textoErrorLibro(int numero, const QString &info, const QString &objeto)
{
    // The two texts go in through a single arg() call, so a "%3" inside `info` stays as it is and
    // is not replaced by `objeto`.
    return QStringLiteral("Ha ocurrido un error de conexión con Excel.\n\nError : %1\nInfo : "
                          "%2\nObjeto : %3\n\nError al conectar con Excel")
        .arg(numero)
        .arg(info, objeto);
}

void AyudasCatalogo::avisoErrorLibro(int numero, const QString &info, const QString &objeto)
{
    common::MuestraAviso(textoErrorLibro(numero, info, objeto), QStringLiteral("KUZ"), QString());
}

bool AyudasCatalogo::abreLibro(LibroListado &libro, const QString &objeto)
{
    // The kit's failures carry no number of their own.
    const auto abierto = libro.guardaYAbre();
    // The box is shown here, so a false result needs no second message from the caller.
    if (!abierto.ok())
        avisoErrorLibro(0, abierto.error(), objeto);
    return abierto.ok();
}

Result<LibroListado *> AyudasCatalogo::libroProductos(
    ContextoListado &contexto, const QStringList &mas)
{
    return libroTarifas(contexto, QStringLiteral("LISTADO DE PRODUCTOS X PANELES"),
        QStringList { QStringLiteral("Coste"), QStringLiteral("Tipo") } + mas);
}

Result<LibroListado *> AyudasCatalogo::libroTarifas(
    ContextoListado &contexto, const QString &titulo, const QStringList &mas)
{
    // The headings are read before the workbook is asked for, so a failed read leaves no workbook
    // behind.
    auto tarifas = encabezadosTarifas(contexto.db());
    if (!tarifas.ok())
        return Result<LibroListado *>::failureOf(tarifas);
    LibroListado *libro = contexto.libro(titulo);
    // A null workbook travels as a successful result: callers have to check the pointer as well as
    // ok().
    if (!libro)
        return libro;
    // Three fixed headings and nine tariffs fill columns 1 to 12, so the first entry of `mas`
    // heads column 13.
    tituloLibro(*libro, titulo,
        QStringList { QStringLiteral("Cod.Familia"), QStringLiteral("Cod.Articulo"),
            QStringLiteral("Descripción") }
            + *tarifas + mas);
    libro->anchoColumna(1, 18);
    libro->anchoColumna(2, 18);
    libro->anchoColumna(3, 35);
    return libro;
}

Status AyudasCatalogo::abreLibroTerminado(
    ContextoListado &contexto, LibroListado &libro, bool conFilas)
{
    // An empty listing does not stop here: the notice comes first and the workbook is still saved
    // and opened, without the closing message.
    if (!conFilas)
        contexto.avisoSinDatos();
    const auto abierto = libro.guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    if (conFilas)
        common::MuestraAviso(QStringLiteral("Listado Terminado"), QStringLiteral("KUZ"), QString());
    return {};
}

} // namespace kuz::stats
