/*
 * Answers single questions about a product, such as its flags, texts, food and drink shares, combo
 * rows and course order, mostly through one-row queries built by producto and read by small
 * helpers that settle what a missing row means. The second half fills an active LecturasRepetidas
 * scope before a booking: one joined statement reads the department, the product and its family,
 * and the row is cut up and noted under the SQL text and parameters that the single readers use.
 * The preload is optional: without a scope, or when its query fails, it stores nothing and the
 * readers run their own queries.
 */
#include "data/lookups/Productos.h"

#include "data/lookups/Lectura.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlField>

namespace kuz::data {

using namespace lectura;

namespace {

// These statements are shared constants because each serves twice: a reader below runs it, and
// guardaProductoReserva notes an answer under the same text. A reader with its own wording of the
// query would not match the noted answer.
const QString kSqlNexo
    = QStringLiteral("SELECT 1 FROM Nexo WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1");
const QString kSqlCombos
    = QStringLiteral("SELECT 1 FROM Combos WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1");
const QString kSqlAtributos
    = QStringLiteral("SELECT 1 FROM Atributos WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1");
const QString kSqlOrdenFamilia
    = QStringLiteral("SELECT OrdenPlatoCocina FROM Categorias WHERE IdCategoria = ? LIMIT 1");
const QString kSqlColoresFamilia = QStringLiteral(
    "SELECT IdCategoria, CFondo, CTexto FROM Categorias WHERE IdCategoria = ? LIMIT 1");

// Columns of the product's row; nullopt when the product does not exist. The column list
// always comes from a literal of this file, never from data.
Result<std::optional<QSqlRecord>> producto(int idCategoria, int idProducto, const char *cols)
{
    return fila(
        QStringLiteral("SELECT %1 FROM Productos WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1")
            .arg(QLatin1String(cols)),
        { idCategoria, idProducto });
}

// A flag whose missing row and empty value are both false.
Result<bool> flagProducto(int idCategoria, int idProducto, const char *col)
{
    auto r = producto(idCategoria, idProducto, col);
    if (!r.ok())
        return fallo<bool>(r.error());
    // The row test guards the access to the record, so the two must keep this order.
    return r->has_value() && flag(r.value()->value(0));
}

// Columns of the product's row read by the share of each part.
const char *const kColumnasParte[] = { "Tipo, Por_Comida", "Tipo, Por_Bebida", "Tipo, Por_Otros" };

// Reads the type and the percentage of one part in a single query. The part's numeric value
// indexes kColumnasParte, so the order of that list has to match ParteProducto, as do the two
// tables in FraccionDeParte.
Result<double> fraccion(int idCategoria, int idProducto, ParteProducto parte)
{
    auto r = producto(idCategoria, idProducto, kColumnasParte[int(parte)]);
    if (!r.ok())
        return fallo<double>(r.error());
    if (!r->has_value())
        return 0.0;
    return FraccionDeParte(parte, r.value()->value(0), r.value()->value(1));
}

// Reads a stored percentage as a fraction without looking at the product's type. 25 gives 0.25;
// zero, negative and non-numeric values give 0.
Result<double> porcentaje(int idCategoria, int idProducto, const char *col)
{
    auto r = producto(idCategoria, idProducto, col);
    if (!r.ok())
        return fallo<double>(r.error());
    if (!r->has_value())
        return 0.0;
    const double v = r.value()->value(0).toDouble(); // Null reads as 0
    return v > 0 ? v / 100 : 0.0;
}

} // namespace

Result<bool> ProductoNoImprimir(int idCategoria, int idProducto)
{
    return flagProducto(idCategoria, idProducto, "NoImprimir");
}

Result<bool> ProductoResaltaTicket(int idCategoria, int idProducto)
{
    return flagProducto(idCategoria, idProducto, "ResaltaTicket");
}

// Does not go through flagProducto because the value is read with flagObligatorio, which is given
// the column name. A missing product is still false.
Result<bool> ObligaDescripcionProducto(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto, "ObligaDescripcion");
    if (!r.ok())
        return fallo<bool>(r.error());
    if (!r->has_value())
        return false;
    return flagObligatorio(r.value()->value(0), QStringLiteral("ObligaDescripcion"));
}

Result<bool> EsPrecioLibre(int idCategoria, int idProducto)
{
    return flagProducto(idCategoria, idProducto, "PrecioLibre");
}

Result<bool> EsProductoAgrupado(int idCategoria, int idProducto)
{
    return flagProducto(idCategoria, idProducto, "Agrupar");
}

Result<bool> EsUnidadCompra(int idCategoria, int idProducto)
{
    return flagProducto(idCategoria, idProducto, "Unidad_Compra");
}

Result<bool> EsProductoGrupoArticulos(int idCategoria, int idProducto)
{
    return flagProducto(idCategoria, idProducto, "EsGrupoArticulos");
}

// The product comes before the family here, the reverse of most readers in this group. Both are
// plain ints, so the compiler does not notice swapped arguments.
Result<bool> ActivoSelecTarifasProducto(int idProducto, int idCategoria)
{
    return flagProducto(idCategoria, idProducto, "ActivoSelecTarifas");
}

Result<bool> CargaPlatosMenuProducto(int idCategoria, int idProducto)
{
    return flagProducto(idCategoria, idProducto, "CargaPlatosMenu");
}

// Product first, then family; the call below puts them back in the order flagProducto expects.
Result<bool> EsProductoCombinadoEspecial(int idProducto, int idCategoria)
{
    return flagProducto(idCategoria, idProducto, "EsCombinadoEspecial");
}

// Accepts raw values, such as fields of another row, and converts both before querying. A code
// that cannot be converted is returned as a failure and no query is run.
Result<bool> EsDescripcionLibre(const QVariant &idCategoria, const QVariant &idProducto)
{
    auto categoria = codigo(idCategoria);
    if (!categoria.ok())
        return fallo<bool>(categoria.error());
    auto prod = codigo(idProducto);
    if (!prod.ok())
        return fallo<bool>(prod.error());
    return flagProducto(*categoria, *prod, "DescLibre");
}

Result<bool> EsProductoPlatoMenu(int idProducto, int idCategoria)
{
    return flagProducto(idCategoria, idProducto, "EsPlatoMenu");
}

// Takes the product first. Unlike the other flags, a failed reading is answered with false, so a
// product stays sellable when its state cannot be read.
Result<bool> ProductoDesactivado(int idProducto, int idCategoria)
{
    platform::Db &db = terminal::ConexionBD();
    auto r = flagProducto(idCategoria, idProducto, "Desactivado");
    if (r.ok())
        return r;
    // Any failure counts as active; a dead connection is replaced for the next call, except
    // under an open transaction, whose owner must see the failure and roll back.
    if (db.lastError().kind == platform::DbErrorKind::ConnectionLost && !db.inTransaction()) {
        // The failed query is not repeated after reconnecting: this call still answers false, and
        // only a reconnection that fails as well reaches the caller as a failure.
        const platform::Status s = db.reconnect();
        if (!s.ok())
            return fallo<bool>(s.error());
    }
    return false;
}

Result<QString> DescripcionProducto(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto, "Descripcion");
    if (!r.ok())
        return fallo<QString>(r.error());
    if (!r->has_value())
        return QString();
    return texto(r.value()->value(0), QStringLiteral("Descripcion"));
}

// The description for the kitchen in the configured language. Descripcion is converted first even
// when a translation will be used, so a failure in it is returned in every language.
Result<QString> DescripcionProductoIdioma(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto,
        "Descripcion, DescripcioIngles, DescripcioFrances, DescripcioAleman");
    if (!r.ok())
        return fallo<QString>(r.error());
    if (!r->has_value())
        return QString();
    const QSqlRecord &p = **r;
    auto descripcion = texto(p.value(0), QStringLiteral("Descripcion"));
    if (!descripcion.ok())
        return descripcion;
    const QString idioma = terminal::Param.lImprimeComandaIdiomas;
    // The number is also the position in the select list above: 0 is Descripcion and 1 to 3 are
    // the translations in their listed order. Any setting other than "1", "2" or "3" keeps 0.
    int columna = 0;
    if (idioma == QLatin1String("1"))
        columna = 1;
    else if (idioma == QLatin1String("2"))
        columna = 2;
    else if (idioma == QLatin1String("3"))
        columna = 3;
    if (columna == 0)
        return descripcion;
    // With Descripcion "Pan", a Null translation gives "Pan" and an empty one gives empty text.
    // When both are missing, the Null translation converts to empty text as well.
    const QVariant traducida = p.value(columna);
    // An empty translation that is not Null is what the kitchen gets.
    if (!traducida.isNull() || descripcion->isEmpty())
        return traducida.toString();
    return descripcion;
}

// A missing product, a Null type and a type without a label all come back as the same empty text.
Result<QString> TipoProductoTexto(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto, "Tipo");
    if (!r.ok())
        return fallo<QString>(r.error());
    if (!r->has_value())
        return QString();
    return TextoTipoProducto(r.value()->value(0));
}

QString TextoTipoProducto(const QVariant &tipo)
{
    // Needed because a Null converts to 0, which would label a product without a type as Comida.
    if (tipo.isNull())
        return QString();
    switch (tipo.toInt()) {
    case 0:
        return QStringLiteral("Comida");
    case 1:
        return QStringLiteral("Bebida");
    case 2:
        return QStringLiteral("Com/Beb");
    // Type 3 lands here too: FraccionDeParte knows it as all other, but it has no label.
    default:
        return QString();
    }
}

Result<QString> ImagenProducto(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto, "TieneImagen, Imagen");
    if (!r.ok())
        return fallo<QString>(r.error());
    // A stored image name is ignored while TieneImagen is off, so both columns have to agree
    // before a name is returned.
    if (!r->has_value() || !flag(r.value()->value(0)) || r.value()->value(1).isNull())
        return QString();
    return r.value()->value(1).toString();
}

// Returns -1 both for a product that is not grouped and for one that does not exist. The
// destination is converted only for a grouped product, so a bad value elsewhere causes no failure.
Result<int> DptoDestinoAgrupado(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto, "Agrupar, DptoDest");
    if (!r.ok())
        return fallo<int>(r.error());
    if (!r->has_value() || !flag(r.value()->value(0)))
        return -1;
    return entero(r.value()->value(1), QStringLiteral("DptoDest"));
}

// Gives the destination as text whether or not the product is grouped, with "0" for a missing row
// or a Null. Going through a number normalises the value, so text that is not a number also ends
// as "0".
Result<QString> DptoDestinoProducto(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto, "DptoDest");
    if (!r.ok())
        return fallo<QString>(r.error());
    if (!r->has_value() || r.value()->value(0).isNull())
        return QStringLiteral("0");
    return QString::number(r.value()->value(0).toLongLong());
}

// Type 0 is all food, 1 all drink, 3 all other; type 2 splits by the stored percentages.
Result<double> FraccionDeParte(
    ParteProducto parte, const QVariant &tipo, const QVariant &porcentaje)
{
    // Wraps the value for the overload below, which calls the function before it returns, so
    // capturing the argument by reference is enough.
    return FraccionDeParte(parte, tipo, [&porcentaje] { return porcentaje; });
}

// Takes the percentage as a function so that it is fetched only when the type is 2. For the other
// types its value is not looked at and cannot cause a failure.
Result<double> FraccionDeParte(
    ParteProducto parte, const QVariant &tipo, const std::function<QVariant()> &porcentaje)
{
    // Indexed by part: the third entry is 3, not 2, because type 2 means a split and belongs to no
    // single part.
    static const int tipoEntero[] = { 0, 1, 3 };
    static const char *const columna[] = { "Por_Comida", "Por_Bebida", "Por_Otros" };
    // A Null type would convert to 0 and count as all food; here it belongs to no part.
    if (tipo.isNull())
        return 0.0;
    const int t = tipo.toInt();
    if (t == tipoEntero[int(parte)])
        return 1.0;
    // For the food part, type 0 gives 1, type 1 gives 0, and type 2 with Por_Comida = 40 gives
    // 0.4.
    if (t != 2)
        return 0.0;
    auto por = real(porcentaje(), QLatin1String(columna[int(parte)]));
    if (!por.ok())
        return por;
    // The percentage is neither clamped nor compared with the other parts, so the shares of a
    // split product add up to 1 only if the stored values add up to 100.
    return *por / 100;
}

// Gets the food and drink shares from one reading instead of the two that FraccionComida and
// FraccionBebida would make. The other share is not part of the result.
Result<PartesProducto> PartesDeProducto(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto, "Tipo, Por_Comida, Por_Bebida");
    if (!r.ok())
        return fallo<PartesProducto>(r.error());
    if (!r->has_value())
        return PartesProducto {};
    const QSqlRecord &f = **r;
    auto comida = FraccionDeParte(ParteProducto::Comida, f.value(0), f.value(1));
    if (!comida.ok())
        return fallo<PartesProducto>(comida.error());
    auto bebida = FraccionDeParte(ParteProducto::Bebida, f.value(0), f.value(2));
    if (!bebida.ok())
        return fallo<PartesProducto>(bebida.error());
    return PartesProducto { *comida, *bebida };
}

Result<double> FraccionComida(int idCategoria, int idProducto)
{
    return fraccion(idCategoria, idProducto, ParteProducto::Comida);
}

Result<double> FraccionBebida(int idCategoria, int idProducto)
{
    return fraccion(idCategoria, idProducto, ParteProducto::Bebida);
}

Result<double> FraccionOtros(int idCategoria, int idProducto)
{
    return fraccion(idCategoria, idProducto, ParteProducto::Otros);
}

// This and the next two return the stored percentage, whatever the type. For a product of type 0
// with Por_Comida = 0, FraccionComida gives 1 while this gives 0, so the two families are not
// interchangeable.
Result<double> PorComidaProducto(int idCategoria, int idProducto)
{
    return porcentaje(idCategoria, idProducto, "Por_Comida");
}

Result<double> PorBebidaProducto(int idCategoria, int idProducto)
{
    return porcentaje(idCategoria, idProducto, "Por_Bebida");
}

Result<double> PorOtrosProducto(int idCategoria, int idProducto)
{
    return porcentaje(idCategoria, idProducto, "Por_Otros");
}

Result<bool> ExisteProducto(int idCategoria, int idProducto)
{
    return existe(
        QStringLiteral("SELECT 1 FROM Productos WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1"),
        { idCategoria, idProducto });
}

// The join makes this stricter than ExisteNexo: Nexo rows whose product is no longer in Productos
// do not count.
Result<bool> TieneNexoProducto(int idCategoria, int idProducto)
{
    return existe(
        QStringLiteral(
            "SELECT 1 FROM Nexo INNER JOIN Productos ON Productos.IdCategoria = Nexo.IdCategoria "
            "AND Productos.IdProducto = Nexo.IdProducto "
            "WHERE Nexo.IdCategoria = ? AND Nexo.IdProducto = ? LIMIT 1"),
        { idCategoria, idProducto });
}

Result<bool> ExisteNexo(int idCategoria, int idProducto)
{
    return existe(kSqlNexo, { idCategoria, idProducto });
}

// Looks for rows in Combos, whereas ProductoEsCombo reads the EsCombo column of the product. The
// two can disagree.
Result<bool> EsProductoCombo(int idCategoria, int idProducto)
{
    return existe(kSqlCombos, { idCategoria, idProducto });
}

// The ordering makes a repeated barcode predictable: if products 2/5 and 1/9 (family/product)
// share it, 1/9 is returned. Blanks are trimmed from the code given, not from the stored one.
Result<std::optional<ProductoCodigo>> ProductoCodigoBarras(const QString &codigo)
{
    auto r = fila(QStringLiteral("SELECT IdCategoria, IdProducto FROM Productos WHERE "
                                 "CodigoBarras = ? ORDER BY IdCategoria, IdProducto LIMIT 1"),
        { codigo.trimmed() });
    if (!r.ok())
        return fallo<std::optional<ProductoCodigo>>(r.error());
    if (!r->has_value())
        return std::optional<ProductoCodigo>();
    return std::optional<ProductoCodigo>(
        ProductoCodigo { r.value()->value(0).toInt(), r.value()->value(1).toInt() });
}

Result<bool> TieneAtributos(int idCategoria, int idProducto)
{
    return existe(kSqlAtributos, { idCategoria, idProducto });
}

// 0 covers a missing product, a Null and a stored 0, so a caller cannot tell these apart.
Result<int> LimitePlatosProducto(int idCategoria, int idProducto)
{
    auto r = producto(idCategoria, idProducto, "LimitePlatos");
    if (!r.ok())
        return fallo<int>(r.error());
    if (!r->has_value() || r.value()->value(0).isNull())
        return 0;
    return entero(r.value()->value(0), QStringLiteral("LimitePlatos"));
}

Result<bool> ProductoEsCombo(int idCategoria, int idProducto)
{
    return flagProducto(idCategoria, idProducto, "EsCombo");
}

namespace {

// Shared by the family and product readers so both treat absence alike: no row or a Null is 0, and
// a failed reading is passed on.
Result<int> ordenPlato(const Result<std::optional<QSqlRecord>> &r)
{
    if (!r.ok())
        return fallo<int>(r.error());
    if (!r->has_value() || r.value()->value(0).isNull())
        return 0;
    return entero(r.value()->value(0), QStringLiteral("OrdenPlatoCocina"));
}

} // namespace

Result<int> OrdenPlatoCategoria(int idCategoria)
{
    return ordenPlato(fila(kSqlOrdenFamilia, { idCategoria }));
}

// Reads the product's own column only. It does not fall back to the family, whose order has to be
// asked for with OrdenPlatoCategoria.
Result<int> OrdenPlatoProducto(int idCategoria, int idProducto)
{
    return ordenPlato(producto(idCategoria, idProducto, "OrdenPlatoCocina"));
}

// Only the first combo row counts, by Orden and then ID: if that one is not automatic, the answer
// is false even when a later one is.
Result<bool> EsComboAutomatico(int idCategoria, int idProducto)
{
    auto r = fila(
        QStringLiteral(
            "SELECT Automatico FROM Combos WHERE IdCategoria = ? AND IdProducto = ? ORDER BY "
            "Orden, ID LIMIT 1"),
        { idCategoria, idProducto });
    if (!r.ok())
        return fallo<bool>(r.error());
    return r->has_value() && flag(r.value()->value(0));
}

// Names the tables that the statement of LecturaPrecargaReserva reads, so a table added to its
// joins or subqueries belongs here as well. The list is built once, and the reference stays valid
// between calls.
const QStringList &TablasReserva()
{
    static const QStringList tablas = { QStringLiteral("Departamentos"),
        QStringLiteral("Productos"), QStringLiteral("Categorias"), QStringLiteral("Nexo"),
        QStringLiteral("Combos"), QStringLiteral("Atributos") };
    return tablas;
}

namespace {

// The columns a booking's product reading adds to the product's own: whether it has combined
// options, combo rows and attributes, and its family's course and colours (family f).
const QString kColumnasReserva = QStringLiteral(
    "CASE WHEN EXISTS (SELECT 1 FROM Nexo x WHERE x.IdCategoria = "
    "p.IdCategoria AND x.IdProducto = p.IdProducto) THEN 1 ELSE 0 END "
    "AS KuzTieneNexo, "
    "CASE WHEN EXISTS (SELECT 1 FROM Combos x WHERE x.IdCategoria = "
    "p.IdCategoria AND x.IdProducto = p.IdProducto) THEN 1 ELSE 0 END "
    "AS KuzTieneCombos, "
    "CASE WHEN EXISTS (SELECT 1 FROM Atributos x WHERE x.IdCategoria = "
    "p.IdCategoria AND x.IdProducto = p.IdProducto) THEN 1 ELSE 0 END "
    "AS KuzTieneAtributos, "
    "CASE WHEN f.IdCategoria IS NULL THEN 0 ELSE 1 END AS KuzHayFamilia, "
    "f.OrdenPlatoCocina AS KuzOrdenFamilia, f.CFondo AS KuzFondoFamilia, "
    "f.CTexto AS KuzTextoFamilia");

// The department's and the product's columns a booking asks of them: the rest of either row
// is never read by a press, and a reader of another column asks its own query.
const QString kColumnasDepartamentoReserva = QStringLiteral(
    "d.IdDepartamento, d.IdCodIVA, d.IVA, d.CogePreciosEscandallo, d.AñadeServicio, "
    "d.CargaServicioPorcentaje, d.ProdPrecio1, d.ProdPrecio2, d.ProdPrecio3, "
    "d.PreguntaSelecTarifa, d.PideinfoClienteCobro, d.CogeConceptoSegmento");
// Ends with a comma because kColumnasReserva is appended directly after it in both statements.
const QString kColumnasProductoReserva = QStringLiteral(
    "p.IdCategoria, p.IdProducto, p.Descripcion, p.Desactivado, p.ActivoSelecTarifas, "
    "p.Unidad_Compra, p.EsGrupoArticulos, p.ObligaDescripcion, p.DescLibre, p.PrecioLibre, "
    "p.Precio, p.Precio1, p.Precio2, p.Precio3, p.Precio4, p.Precio5, p.Precio6, p.Precio7, "
    "p.Precio8, p.SuplementoMenu, p.CargaPlatosMenu, p.EsCombinadoEspecial, p.EsCombo, "
    "p.LimitePlatos, p.OrdenPlatoCocina, p.Compuesto, p.Personalizado, p.CFondo, p.CTexto, "
    "p.TieneImagen, p.Imagen, ");

// Keeps the product's row `f` (with kColumnasReserva) and the answers it carries.
void guardaProductoReserva(
    LecturasRepetidas &lecturas, const QSqlRecord &f, int idCategoria, int idProducto)
{
    lecturas.guardaProducto(f);
    const QVariantList clave = { idCategoria, idProducto };
    // Builds the row a SELECT 1 would return, with one column named 1 holding 1, so a noted answer
    // has the same shape as a queried one.
    const auto uno = [] {
        QSqlRecord fila;
        fila.append(QSqlField(QStringLiteral("1")));
        fila.setValue(0, 1);
        return std::optional<QSqlRecord>(fila);
    };
    // No row is an answer too: noting nullopt records that the product has none.
    const auto hay = [&](const char *columna) {
        return f.value(QLatin1String(columna)).toInt() != 0 ? uno() : std::nullopt;
    };
    lecturas.anota(kSqlNexo, clave, hay("KuzTieneNexo"));
    lecturas.anota(kSqlCombos, clave, hay("KuzTieneCombos"));
    lecturas.anota(kSqlAtributos, clave, hay("KuzTieneAtributos"));
    // Both stay empty when the product's family has no row in Categorias, which is then noted as
    // the answer for that family.
    std::optional<QSqlRecord> familia;
    std::optional<QSqlRecord> colores;
    // The explicit marker is needed because a family that exists may have Null order and colours,
    // which would look the same as no family.
    if (f.value(QStringLiteral("KuzHayFamilia")).toInt() != 0) {
        QSqlRecord orden;
        orden.append(QSqlField(QStringLiteral("OrdenPlatoCocina")));
        orden.setValue(0, f.value(QStringLiteral("KuzOrdenFamilia")));
        familia = orden;
        QSqlRecord c;
        // Renames the aliased family columns to the names and order of kSqlColoresFamilia. The
        // aliases exist because the row also carries the product's own CFondo and CTexto.
        for (const auto &[nombre, columna] :
            { std::pair { "IdCategoria", "IdCategoria" }, std::pair { "CFondo", "KuzFondoFamilia" },
                std::pair { "CTexto", "KuzTextoFamilia" } }) {
            c.append(QSqlField(QLatin1String(nombre)));
            c.setValue(c.count() - 1, f.value(QLatin1String(columna)));
        }
        colores = c;
    }
    // These two are keyed by the family alone, so they also answer for other products of the same
    // family.
    lecturas.anota(kSqlOrdenFamilia, { idCategoria }, familia);
    lecturas.anota(kSqlColoresFamilia, { idCategoria }, colores);
}

} // namespace

// Preloads the product and its family without a department. A failed query or a missing product
// stores nothing and is not reported, as later readers will ask for themselves and report their
// own failures.
void PrecargaProductoReserva(int idCategoria, int idProducto)
{
    LecturasRepetidas *lecturas = LecturasRepetidas::activa();
    if (!lecturas)
        return;
    static const QString sql = QStringLiteral("SELECT ") + kColumnasProductoReserva
        + kColumnasReserva
        + QStringLiteral(" FROM Productos p LEFT JOIN Categorias f ON f.IdCategoria = "
                         "p.IdCategoria WHERE p.IdCategoria = ? AND p.IdProducto = ?");
    auto r = terminal::ConexionBD().first(sql, { idCategoria, idProducto });
    if (!r.ok() || !r->has_value())
        return;
    guardaProductoReserva(*lecturas, **r, idCategoria, idProducto);
}

// Only builds the statement and its parameters, so a caller can run it in its own way and pass the
// rows to the PrecargaReserva overload that takes them. The left joins keep the department's row
// even when the product or its family is missing.
platform::Db::Read LecturaPrecargaReserva(int idDepartamento, int idCategoria, int idProducto)
{
    // The department's columns, a marker, then the product's (Null without a product row).
    static const QString sql = QStringLiteral("SELECT ") + kColumnasDepartamentoReserva
        + QStringLiteral(", NULL AS KuzCorteProducto, ") + kColumnasProductoReserva
        + kColumnasReserva
        + QStringLiteral(" FROM Departamentos d LEFT JOIN Productos p ON p.IdCategoria = ? AND "
                         "p.IdProducto = ? LEFT JOIN Categorias f ON f.IdCategoria = "
                         "p.IdCategoria WHERE d.IdDepartamento = ?");
    // The order follows the placeholders in the text, where the product's join comes before the
    // department's condition; it is not the order of this function's arguments.
    return { sql, { idCategoria, idProducto, idDepartamento } };
}

void PrecargaReserva(int idDepartamento, int idCategoria, int idProducto)
{
    // Checked before querying, since without an active scope there would be nowhere to keep the
    // row.
    if (!LecturasRepetidas::activa())
        return;
    const platform::Db::Read lectura
        = LecturaPrecargaReserva(idDepartamento, idCategoria, idProducto);
    auto r = terminal::ConexionBD().query(lectura.sql, lectura.params);
    if (!r.ok())
        return;
    PrecargaReserva(idDepartamento, idCategoria, idProducto, *r);
}

// Splits a row read with LecturaPrecargaReserva into a department part and a product part and
// stores each. The ids must be the ones the statement was run with, because the answers are filed
// under them.
void PrecargaReserva(
    int idDepartamento, int idCategoria, int idProducto, const platform::Rows &filas)
{
    LecturasRepetidas *lecturas = LecturasRepetidas::activa();
    if (!lecturas)
        return;
    // Only the first row is used, and no rows at all means that the department does not exist.
    const std::optional<QSqlRecord> r
        = filas.isEmpty() ? std::nullopt : std::optional<QSqlRecord>(filas.at(0));
    if (!r.has_value()) {
        // No department row: the product is read on its own.
        lecturas->guardaDepartamento(idDepartamento, std::nullopt);
        PrecargaProductoReserva(idCategoria, idProducto);
        return;
    }
    const QSqlRecord &fila = *r;
    // The marker column shows where the product begins, so the lists can grow without fixed
    // positions here. Rows from a statement without it are ignored and nothing is stored.
    const int corte = fila.indexOf(QStringLiteral("KuzCorteProducto"));
    if (corte < 0)
        return;
    QSqlRecord dpto;
    // With the present 12 department columns, positions 0 to 11 go to the department, 12 is the
    // marker and belongs to neither part, and the product starts at 13.
    for (int i = 0; i < corte; ++i)
        dpto.append(fila.field(i));
    // Stored before the product is examined, so the department is kept even when the product turns
    // out not to exist.
    lecturas->guardaDepartamento(idDepartamento, dpto);
    QSqlRecord producto;
    for (int i = corte + 1; i < fila.count(); ++i)
        producto.append(fila.field(i));
    // A product that does not exist leaves its readers to their own queries.
    if (producto.value(QStringLiteral("IdProducto")).isNull())
        return;
    guardaProductoReserva(*lecturas, producto, idCategoria, idProducto);
}

// An empty optional means the family does not exist. The query is the one whose answer
// guardaProductoReserva notes for the product's family.
Result<std::optional<QSqlRecord>> ColoresFamilia(int idCategoria)
{
    return fila(kSqlColoresFamilia, { idCategoria });
}

// One more than the highest code, so gaps are not reused: codes 1, 2 and 7 give 8. Nothing is
// reserved, and asking again before an insert gives the same number.
Result<int> SiguienteIdProducto(int idCategoria)
{
    auto r = fila(QStringLiteral("SELECT MAX(IdProducto) FROM Productos WHERE IdCategoria = ?"),
        { idCategoria });
    if (!r.ok())
        return fallo<int>(r.error());
    // MAX over no rows still returns a row, holding Null, so the Null test is what detects an
    // empty family. That is a failure, not a first code of 1.
    if (!r->has_value() || r.value()->value(0).isNull())
        return fallo<int>(QStringLiteral("La familia %1 no tiene productos").arg(idCategoria));
    auto mayor = entero(r.value()->value(0), QStringLiteral("IdProducto"));
    if (!mayor.ok())
        return mayor;
    return *mayor + 1;
}

} // namespace kuz::data
