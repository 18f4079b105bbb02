/*
 * Reads the units in which a drink can be sold and works out which of them a product offers and at
 * what price. A unit's flags are reduced to one TipoUnidad, and that kind picks the price column.
 * Prices come from one of two places, the department's row in Tarifas_Escandallo or the product's
 * own row in Productos, and CogePreciosEscandalloDpto decides which. Database failures travel up
 * as failed Results, while a row that does not exist is a normal answer: nothing, or a price of 0.
 */
#include "data/lookups/UnidadesCompra.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "terminal/Globals.h"

namespace kuz::data {

using namespace lectura;

namespace {

// unidad reads these columns by position, so a column added, removed or moved here needs the same
// change there.
const QString kColumnasUnidad = QStringLiteral(
    "CODUNIDAD, Descripcion, Orden, CTexto, CFondo, EsCombinado, EsChupito, EsCopa, EsBotella, "
    "EsCombinadoEspecial");

// Null and text that is not a whole number both end as nullopt, so neither can be mistaken for a
// real 0, which is a valid Orden.
std::optional<int> enteroOpcional(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

UnidadCompra unidad(const QSqlRecord &f)
{
    UnidadCompra u;
    u.codigo = f.value(0).toString().trimmed();
    u.descripcion = f.value(1).toString();
    u.orden = enteroOpcional(f.value(2));
    u.cTexto = enteroOpcional(f.value(3));
    u.cFondo = enteroOpcional(f.value(4));
    u.esCombinado = flag(f.value(5));
    u.esChupito = flag(f.value(6));
    u.esCopa = flag(f.value(7));
    u.esBotella = flag(f.value(8));
    u.esCombinadoEspecial = flag(f.value(9));
    return u;
}

// A price column where an empty value is 0.
Result<Importe> precio(const QVariant &v, const QString &columna)
{
    return v.isNull() ? Result<Importe>(Importe()) : importe(v, columna);
}

} // namespace

// The order of the tests settles a unit with several flags: one marked both esCopa and esBotella
// is priced as Copa.
TipoUnidad tipoUnidad(const UnidadCompra &u)
{
    if (u.esCombinado)
        return TipoUnidad::Combinado;
    if (u.esChupito)
        return TipoUnidad::Chupito;
    if (u.esCopa)
        return TipoUnidad::Copa;
    if (u.esBotella)
        return TipoUnidad::Botella;
    if (u.esCombinadoEspecial)
        return TipoUnidad::CombinadoEspecial;
    return TipoUnidad::Ninguno;
}

bool unidadOfrecida(std::optional<int> orden, const PreciosEscandallo &p)
{
    if (!orden)
        return false;
    // The comparisons are strict, so a price of 0, which is also how an empty column arrives,
    // withholds the unit. With combinado at 0 and combinadoEspecial at 6.50, Orden 1 is still
    // offered.
    const Importe cero;
    switch (*orden) {
    case 0:
        return p.chupito > cero;
    case 1:
        return p.combinado > cero || p.combinadoEspecial > cero;
    case 2:
        return p.copa > cero;
    case 3:
        return p.botella > cero;
    case 4:
        return true;
    default:
        return false;
    }
}

Result<std::vector<UnidadCompra>> UnidadesCompra()
{
    auto r = terminal::ConexionBD().query(QStringLiteral("SELECT ") + kColumnasUnidad
        + QStringLiteral(" FROM Unidad_compra ORDER BY Orden, CODUNIDAD"));
    if (!r.ok())
        return fallo<std::vector<UnidadCompra>>(r.error());
    std::vector<UnidadCompra> out;
    out.reserve(r->size());
    for (const QSqlRecord &f : *r)
        out.push_back(unidad(f));
    return out;
}

Result<std::optional<UnidadCompra>> UnidadCompraCodigo(const QString &codigo)
{
    // The code is compared as the caller gives it, while the codigo of the unit returned has its
    // outer blanks trimmed.
    auto r = fila(QStringLiteral("SELECT ") + kColumnasUnidad
            + QStringLiteral(" FROM Unidad_compra WHERE CODUNIDAD = ?"),
        { codigo });
    if (!r.ok())
        return fallo<std::optional<UnidadCompra>>(r.error());
    if (!r->has_value())
        return std::optional<UnidadCompra>();
    return std::optional<UnidadCompra>(unidad(**r));
}

Result<std::optional<PreciosEscandallo>> PreciosEscandalloProducto(
    int idCategoria, int idProducto, int idDepartamento)
{
    using Salida = std::optional<PreciosEscandallo>;
    // If the product has several tariff rows in the department, the one with the lowest IdTarifa
    // counts.
    auto r = fila(QStringLiteral("SELECT Precio_Chupito, Precio_Combinado, "
                                 "Precio_CombinadoEspecial, Precio_Copa, Precio_Botella "
                                 "FROM Tarifas_Escandallo WHERE Categoria = ? AND Producto = ? "
                                 "AND FK_IDDepartamento = ? ORDER BY IdTarifa LIMIT 1"),
        { idCategoria, idProducto, idDepartamento });
    if (!r.ok())
        return fallo<Salida>(r.error());
    if (!r->has_value())
        return Salida();
    const QSqlRecord &f = **r;
    PreciosEscandallo p;
    // Same order as the SELECT above, since the loop pairs them by index: i = 3 reads Precio_Copa
    // into p.copa. Swapping two entries on one side only would exchange prices without any error.
    Importe *destinos[] = { &p.chupito, &p.combinado, &p.combinadoEspecial, &p.copa, &p.botella };
    for (int i = 0; i < 5; ++i) {
        // One unreadable price fails the whole reading, so a caller never receives a partly filled
        // set; the column name goes along for importe to use.
        auto v = precio(f.value(i), f.fieldName(i));
        if (!v.ok())
            return fallo<Salida>(v.error());
        *destinos[i] = *v;
    }
    return Salida(p);
}

Result<Importe> PrecioUnidadCompra(
    int idCategoria, int idProducto, int idDepartamento, TipoUnidad tipo)
{
    auto escandallo = CogePreciosEscandalloDpto(idDepartamento);
    if (!escandallo.ok())
        return fallo<Importe>(escandallo.error());
    // Once the department uses the tariff, the product's own columns are not consulted, so a
    // product without a tariff row costs 0 here even if Productos holds a price.
    if (*escandallo) {
        auto p = PreciosEscandalloProducto(idCategoria, idProducto, idDepartamento);
        if (!p.ok())
            return fallo<Importe>(p.error());
        if (!p->has_value())
            return Importe();
        switch (tipo) {
        case TipoUnidad::Chupito:
            return (*p)->chupito;
        case TipoUnidad::Copa:
            return (*p)->copa;
        case TipoUnidad::Botella:
            return (*p)->botella;
        case TipoUnidad::CombinadoEspecial:
            return (*p)->combinadoEspecial;
        default:
            return Importe();
        }
    }
    QString columna;
    switch (tipo) {
    case TipoUnidad::Chupito:
        columna = QStringLiteral("Precio_Chupito");
        break;
    case TipoUnidad::Copa:
        columna = QStringLiteral("Precio_Copa");
        break;
    case TipoUnidad::Botella:
        columna = QStringLiteral("Precio_Botella");
        break;
    case TipoUnidad::CombinadoEspecial:
        columna = QStringLiteral("ImporteCombinadoFijo");
        break;
    default:
        // Ninguno and Combinado leave before any query on Productos, which also means columna is
        // never empty when it is spliced into the SQL.
        return Importe();
    }
    // The column comes from the list above, never from data.
    auto r = fila(QStringLiteral("SELECT %1 FROM Productos WHERE IdCategoria = ? AND "
                                 "IdProducto = ? LIMIT 1")
                      .arg(columna),
        { idCategoria, idProducto });
    if (!r.ok())
        return fallo<Importe>(r.error());
    if (!r->has_value())
        return Importe();
    return precio((*r)->value(0), columna);
}

} // namespace kuz::data
