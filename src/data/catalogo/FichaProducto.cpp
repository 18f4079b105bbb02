/*
 * Reads, inserts and updates a product row through one table of columns, where each entry knows
 * how to turn its part of the record into a bound value and back. The SQL texts and the value
 * lists are produced by walking that same table, so placeholders and values match by position and
 * a column is added or moved in one place. The key is bound as family and then product. Nothing
 * here opens a transaction.
 */
#include "data/catalogo/FichaProducto.h"

#include "data/lookups/Lectura.h"

#include <QSqlRecord>
#include <QStringList>

#include <type_traits>

namespace kuz::data {

using platform::Db;
using platform::Result;
using platform::Status;

namespace {

using F = FichaProducto;

// One column of the record: how its value is bound and how a read value is taken back.
struct Columna
{
    const char *nombre;
    QVariant (*valor)(const F &);
    // Its Status lets one unreadable value stop the whole read.
    Status (*toma)(F &, const QVariant &);
};

// Picks the binding by the field's type at compile time. Flags go out as the numbers 1 and 0,
// while an invalid date or an unset optional becomes Null.
template<typename T>
QVariant aVariante(const T &v)
{
    if constexpr (std::is_same_v<T, Importe>)
        return v.toVariant();
    else if constexpr (std::is_same_v<T, bool>)
        return v ? 1 : 0;
    else if constexpr (std::is_same_v<T, QDate>)
        return v.isValid() ? QVariant(v) : QVariant();
    else if constexpr (std::is_same_v<T, std::optional<int>>)
        return v ? QVariant(*v) : QVariant();
    else
        return QVariant(v);
}

// The reverse of aVariante. Only the amount branch can fail; the others fall back to a plain
// value, so a Null whole number reads as 0 and a Null text as an empty one.
template<typename T>
Status deVariante(T &destino, const QVariant &v)
{
    if constexpr (std::is_same_v<T, Importe>) {
        auto r = Importe::fromVariant(v, Importe());
        if (!r.ok())
            return Status::failureOf(r);
        destino = r.value();
    } else if constexpr (std::is_same_v<T, bool>) {
        destino = lectura::flag(v);
    } else if constexpr (std::is_same_v<T, QDate>) {
        destino = v.isNull() ? QDate() : Db::toDate(v);
    } else if constexpr (std::is_same_v<T, std::optional<int>>) {
        destino = v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    } else if constexpr (std::is_same_v<T, int>) {
        destino = v.toInt();
    } else {
        destino = v.toString();
    }
    return {};
}

// The member pointer is a template argument, not a captured value. The lambdas therefore capture
// nothing and convert to the plain function pointers that Columna holds.
template<auto M>
constexpr Columna campo(const char *nombre)
{
    return { nombre, [](const F &f) { return aVariante(f.*M); },
        [](F &f, const QVariant &v) { return deVariante(f.*M, v); } };
}

// Like campo, for one slot of an array member. The index counts from zero: Precio3 is slot 3
// because Precio takes slot 0, but Impresora3 is slot 2.
template<auto M, size_t I>
constexpr Columna elemento(const char *nombre)
{
    return { nombre, [](const F &f) { return aVariante((f.*M)[I]); },
        [](F &f, const QVariant &v) { return deVariante((f.*M)[I], v); } };
}

// The first kitchen printer left blank is no printer at all: Null, while 2 to 9 keep the text.
constexpr Columna primeraImpresora()
{
    return { "Impresora1",
        [](const F &f) {
            // Trimming only decides whether to write Null; a real name is bound with its blanks
            // intact. A text of two blanks is stored as Null and reads back empty, so the record
            // read is not equal to the one saved.
            return f.impresoras[0].trimmed().isEmpty() ? QVariant() : QVariant(f.impresoras[0]);
        },
        [](F &f, const QVariant &v) { return deVariante(f.impresoras[0], v); } };
}

// The 73 columns in the order of the insert.
const Columna kColumnas[] = {
    campo<&F::idProducto>("IdProducto"),
    campo<&F::idCategoria>("IdCategoria"),
    campo<&F::descripcion>("Descripcion"),
    elemento<&F::precios, 0>("Precio"),
    elemento<&F::precios, 1>("Precio1"),
    elemento<&F::precios, 2>("Precio2"),
    elemento<&F::precios, 3>("Precio3"),
    elemento<&F::precios, 4>("Precio4"),
    elemento<&F::precios, 5>("Precio5"),
    elemento<&F::precios, 6>("Precio6"),
    elemento<&F::precios, 7>("Precio7"),
    elemento<&F::precios, 8>("Precio8"),
    campo<&F::precioCoste>("PrecioCoste"),
    campo<&F::precioChupito>("Precio_Chupito"),
    campo<&F::precioCopa>("Precio_Copa"),
    campo<&F::precioBotella>("Precio_Botella"),
    campo<&F::importeCombinado>("ImporteCombinado"),
    campo<&F::agrupar>("Agrupar"),
    campo<&F::unidadCompra>("Unidad_Compra"),
    campo<&F::noImprimir>("NoImprimir"),
    campo<&F::personalizado>("Personalizado"),
    campo<&F::compuesto>("Compuesto"),
    campo<&F::descLibre>("DescLibre"),
    campo<&F::precioLibre>("PrecioLibre"),
    campo<&F::cTexto>("CTexto"),
    campo<&F::cFondo>("CFondo"),
    campo<&F::tipo>("Tipo"),
    campo<&F::porComida>("Por_Comida"),
    campo<&F::porBebida>("Por_Bebida"),
    campo<&F::porOtros>("Por_Otros"),
    campo<&F::imprimeCocina>("ImprimeCocina"),
    primeraImpresora(),
    elemento<&F::impresoras, 1>("Impresora2"),
    elemento<&F::impresoras, 2>("Impresora3"),
    elemento<&F::impresoras, 3>("Impresora4"),
    elemento<&F::impresoras, 4>("Impresora5"),
    elemento<&F::impresoras, 5>("Impresora6"),
    elemento<&F::impresoras, 6>("Impresora7"),
    elemento<&F::impresoras, 7>("Impresora8"),
    elemento<&F::impresoras, 8>("Impresora9"),
    campo<&F::dptoDest>("DptoDest"),
    campo<&F::actComen>("ActComen"),
    campo<&F::tieneImagen>("TieneImagen"),
    campo<&F::imagen>("Imagen"),
    campo<&F::menuAbonado>("MenuAbonado"),
    campo<&F::descripcioIngles>("DescripcioIngles"),
    campo<&F::descripcioFrances>("DescripcioFrances"),
    campo<&F::descripcioAleman>("DescripcioAleman"),
    campo<&F::esCombo>("EsCombo"),
    campo<&F::obligaDescripcion>("ObligaDescripcion"),
    campo<&F::fechaAlta>("Fecha_Alta"),
    campo<&F::fechaModificado>("Fecha_Modificado"),
    campo<&F::importeCombinadoFijo>("ImporteCombinadoFijo"),
    campo<&F::tarifaFija>("Tarifafija"),
    campo<&F::suplementoMenu>("SuplementoMenu"),
    campo<&F::activoSelecTarifas>("ActivoSelecTarifas"),
    campo<&F::noVisible>("NoVisible"),
    campo<&F::costeChupito>("Coste_Chupito"),
    campo<&F::costeCopa>("Coste_Copa"),
    campo<&F::costeBotella>("Coste_Botella"),
    campo<&F::codigoBarras>("CodigoBarras"),
    campo<&F::enviaPredCocina>("EnviaPredCocina"),
    campo<&F::unidadMedida>("UnidadMedida"),
    campo<&F::precioKG>("PrecioKG"),
    campo<&F::esCombinadoEspecial>("EsCombinadoEspecial"),
    campo<&F::desactivado>("Desactivado"),
    campo<&F::esGrupoArticulos>("EsGrupoArticulos"),
    campo<&F::ordenPlatoCocina>("OrdenPlatoCocina"),
    campo<&F::noEnviaConsumo>("NoEnviaConsumo"),
    campo<&F::limitePlatos>("LimitePlatos"),
    campo<&F::cargaPlatosMenu>("CargaPlatosMenu"),
    campo<&F::esPlatoMenu>("EsPlatoMenu"),
    campo<&F::resaltaTicket>("ResaltaTicket"),
};
// Stops the build when a row is added or dropped without updating the count. It does not notice a
// wrong name or a member paired with the wrong column.
static_assert(std::size(kColumnas) == 73);

// The update skips this column twice, in its SQL and in its values. Both must use this same test,
// or every later value would shift by one placeholder.
bool esFechaAlta(const Columna &c)
{
    return qstrcmp(c.nombre, "Fecha_Alta") == 0;
}

QString listaColumnas()
{
    QStringList nombres;
    for (const Columna &c : kColumnas)
        nombres << QLatin1String(c.nombre);
    return nombres.join(QLatin1String(", "));
}

// Selects the columns in table order, which LeeFichaProducto relies on to fetch them by position.
// Like the other statements, the text is built on the first call and then reused.
const QString &sqlLee()
{
    static const QString sql
        = QStringLiteral("SELECT %1 FROM Productos WHERE IdCategoria = ? AND IdProducto = ?")
              .arg(listaColumnas());
    return sql;
}

const QString &sqlInserta()
{
    static const QString sql = [] {
        QStringList marcas;
        for (size_t i = 0; i < std::size(kColumnas); ++i)
            marcas << QStringLiteral("?");
        return QStringLiteral("INSERT INTO Productos (%1) VALUES (%2)")
            .arg(listaColumnas(), marcas.join(QLatin1String(", ")));
    }();
    return sql;
}

// Takes 74 values: 72 assignments, since Fecha_Alta is left out, and the two of the key. The key
// columns are also among the assignments.
const QString &sqlActualiza()
{
    static const QString sql = [] {
        QStringList asignaciones;
        for (const Columna &c : kColumnas) {
            if (!esFechaAlta(c))
                asignaciones << QStringLiteral("%1 = ?").arg(QLatin1String(c.nombre));
        }
        return QStringLiteral("UPDATE Productos SET %1 WHERE IdCategoria = ? AND IdProducto = ?")
            .arg(asignaciones.join(QLatin1String(", ")));
    }();
    return sql;
}

} // namespace

Result<std::optional<FichaProducto>> LeeFichaProducto(Db &db, int idCategoria, int idProducto)
{
    auto r = db.first(sqlLee(), { idCategoria, idProducto });
    if (!r.ok())
        return Result<std::optional<FichaProducto>>::failureOf(r);
    // A missing row is a successful read with an empty optional, so callers must check both
    // levels.
    if (!r->has_value())
        return std::optional<FichaProducto>();
    const QSqlRecord &fila = **r;
    FichaProducto ficha;
    for (int i = 0; i < int(std::size(kColumnas)); ++i) {
        // Position i of the row belongs to entry i of the table. A failure names the column before
        // the reason, as in "PrecioCoste: ...", and the half-filled record is discarded.
        Status s = kColumnas[i].toma(ficha, fila.value(i));
        if (!s.ok())
            return Result<std::optional<FichaProducto>>::failure(
                QStringLiteral("%1: %2").arg(QLatin1String(kColumnas[i].nombre), s.error()));
    }
    return std::optional<FichaProducto>(std::move(ficha));
}

Status InsertaFichaProducto(Db &db, const FichaProducto &ficha)
{
    // Fecha_Alta is bound here as the record holds it, so the caller must set it beforehand; an
    // invalid date is stored as Null.
    QVariantList valores;
    for (const Columna &c : kColumnas)
        valores << c.valor(ficha);
    auto r = db.exec(sqlInserta(), valores);
    if (!r.ok())
        return Status::failureOf(r);
    return {};
}

Result<int> ActualizaFichaProducto(Db &db, const FichaProducto &ficha)
{
    QVariantList valores;
    for (const Columna &c : kColumnas) {
        if (!esFechaAlta(c))
            valores << c.valor(ficha);
    }
    // The key goes last, for the WHERE. It comes from the same record as the assigned key columns,
    // so this update cannot move a product to another code or family.
    valores << ficha.idCategoria << ficha.idProducto;
    // Zero rows is still a successful result here; the caller has to treat it as a product that no
    // longer exists.
    return db.exec(sqlActualiza(), valores);
}

} // namespace kuz::data
