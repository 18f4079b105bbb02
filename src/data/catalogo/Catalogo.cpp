/*
 * Parses the boxes of the catalogue windows and writes products, families and drink tariffs.
 * Writers made of several statements run their body through enTransaccion, so a failure at one
 * step undoes the earlier ones. Failures from the database are worded by falloBd and refusals by
 * aviso as soon as they arise, so the outer layers pass them on untouched. The tariff writers
 * share one upsert, GrabaTarifasEscandallo, which saving a product uses too. sella marks a table
 * as changed inside the same transaction, so the mark and the data are committed together.
 */
#include "data/catalogo/Catalogo.h"

#include "data/lookups/Productos.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace kuz::data {

using platform::Clock;
using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Engine;
using platform::Importe;
using platform::JoinedTransaction;
using platform::Result;
using platform::Status;

namespace {

const QString kErrorCodigo = QStringLiteral("Error de código");

Status aviso(const QString &mensaje, const QString &titulo = QStringLiteral("Error"))
{
    return Status::failure(mensaje, titulo);
}

// A database failure as the windows report it: the lock wait in its shared wording, anything
// else with its description under "Error: " and the driver's number.
template <typename R> Status falloBd(const Db &db, const R &fallo)
{
    // lastError belongs to the connection, so this must run straight after the failing call,
    // before another statement can replace it.
    if (db.lastError().kind == DbErrorKind::Busy)
        return aviso(DbError::userText(DbErrorKind::Busy));
    return aviso(fallo.error(), QStringLiteral("Error: ") + fallo.code());
}

Status falloTransaccion(const Db &db, const JoinedTransaction &t)
{
    if (db.lastError().kind == DbErrorKind::Busy)
        return aviso(DbError::userText(DbErrorKind::Busy));
    return aviso(t.error(), QStringLiteral("Error: ") + db.lastError().code);
}

// Runs `cuerpo` in one transaction, committed when it succeeds (or in the caller's, under a
// savepoint); a failure as the windows report it, with everything rolled back.
Status enTransaccion(Db &db, const std::function<Status()> &cuerpo)
{
    JoinedTransaction t(db, QStringLiteral("catalogo"));
    if (!t.active())
        return falloTransaccion(db, t);
    // The failure of cuerpo goes back as it is, so the body must already have put it in the
    // windows' wording. Leaving before the commit is what discards its writes.
    if (const Status s = cuerpo(); !s.ok())
        return s;
    if (const Status s = t.commit(); !s.ok())
        return falloBd(db, s);
    return {};
}

// Runs `sql`; a failure as the windows report it.
Status ejecuta(Db &db, const QString &sql, const QVariantList &valores)
{
    auto r = db.exec(sql, valores);
    if (!r.ok())
        return falloBd(db, r);
    return {};
}

Status sella(Db &db, const char *tabla)
{
    auto r = SellaTabla(db, QLatin1String(tabla));
    if (!r.ok())
        return falloBd(db, r);
    return {};
}

// The family's row, kept from changing until the caller's commit: shared by a product being
// added, exclusive for a delete. SQLite's writers are already one at a time.
Result<bool> bloqueaFamilia(Db &db, int idCategoria, bool exclusivo)
{
    QString sql = QStringLiteral("SELECT IdCategoria FROM Categorias WHERE IdCategoria = ?");
    // Two products can be added to one family at once, since shared locks go together, while a
    // delete waits for them and they for it. The lock clause is left out for SQLite, which has no
    // such syntax and would reject the statement.
    if (db.engine() == Engine::PostgreSQL)
        sql += exclusivo ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR SHARE");
    auto r = db.first(sql, { idCategoria });
    if (!r.ok())
        return Result<bool>::failureOf(falloBd(db, r));
    return r->has_value();
}

// Indexed by the number of a CasillaPorcentaje, so the texts must keep the order of its values;
// the empty first entry holds the place of 0.
const QString kAvisoPorcentaje[] = {
    QString(),
    QStringLiteral("Error en el porcentaje de Comida..."),
    QStringLiteral("Error en el porcentaje de Bebida..."),
    QStringLiteral("Error en el porcentaje de Otros..."),
};

// Both ends are allowed: 0 and 100 pass. kEscala is the number of units in one, so 100 * kEscala
// units make the amount 100.
bool fueraDeRango(Importe v)
{
    return v < Importe() || v > Importe::fromUnits(100 * Importe::kEscala);
}

// The three shares of a "Porcentaje" product: each within 0..100, and exactly 100 together.
Status compruebaPorcentajes(const PorcentajesTipo &p, CasillaPorcentaje *foco)
{
    const std::pair<Importe, CasillaPorcentaje> casillas[] = {
        { p.comida, CasillaPorcentaje::Comida },
        { p.bebida, CasillaPorcentaje::Bebida },
        { p.otros, CasillaPorcentaje::Otros },
    };
    for (const auto &[valor, casilla] : casillas) {
        if (fueraDeRango(valor)) {
            if (foco)
                *foco = casilla;
            return aviso(kAvisoPorcentaje[int(casilla)]);
        }
    }
    // The sum is compared exactly: 33.33, 33.33 and 33.34 pass, while three times 33.33 makes
    // 99.99 and is refused. No single box is to blame here, so foco keeps what the caller put in
    // it.
    if (p.comida + p.bebida + p.otros != Importe::fromUnits(100 * Importe::kEscala))
        return aviso(QStringLiteral("Error en el porcentaje, revise los porcentajes ..."));
    return {};
}

// A family's background as stored: a palette number, or the three components of a custom one.
struct FondoCategoria
{
    int cFondo = 0;
    bool personalizado = false;
    int r = 0, g = 0, b = 0;
};

// Tells the two forms apart by the number of parts between commas: "7" is palette number 7, and
// "255, 128, 0" a custom colour with r 255, g 128 and b 0. Two parts, four parts, an empty text or
// a component such as 256 give an error that quotes the text.
Result<FondoCategoria> leeFondo(const QString &texto)
{
    const auto invalido = [&] {
        return Result<FondoCategoria>::failure(
            QStringLiteral("El color no es válido: ") + texto, QStringLiteral("Error"));
    };
    FondoCategoria f;
    const QStringList partes = texto.split(QLatin1Char(','));
    if (partes.size() == 1) {
        bool ok = false;
        f.cFondo = texto.trimmed().toInt(&ok);
        if (!ok)
            return invalido();
        return f;
    }
    if (partes.size() != 3)
        return invalido();
    int *componentes[] = { &f.r, &f.g, &f.b };
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        *componentes[i] = partes[i].trimmed().toInt(&ok);
        if (!ok || *componentes[i] < 0 || *componentes[i] > 255)
            return invalido();
    }
    f.personalizado = true;
    return f;
}

// Blank text becomes Null, which the COALESCE statement in GuardaCategoria reads as "keep what is
// there"; other text is stored with its spaces.
QVariant textoONulo(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto);
}

} // namespace

// ---- Boxes ----

Result<int> LeeCodigoCatalogo(const QString &texto)
{
    // Spaces around the number are dropped. An empty text fails toInt like any other text that is
    // not a number, so one notice covers both cases.
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    if (!ok)
        return Result<int>::failure(
            QStringLiteral("El código ha de ser numérico y es obligatorio..."), kErrorCodigo);
    return codigo;
}

Result<QString> LeeDescripcionCatalogo(const QString &texto)
{
    // Line breaks are taken out without leaving a space, so "Vino" and "Tinto" on two lines become
    // "VinoTinto". trimmed only serves the test for emptiness: spaces at the ends stay in the
    // result.
    QString limpia = texto;
    limpia.remove(QStringLiteral("\r\n"));
    if (limpia.trimmed().isEmpty())
        return Result<QString>::failure(QStringLiteral("La Descripción es obligatoria..."),
            QStringLiteral("Error en la Descripción"));
    return limpia;
}

Result<Importe> LeeImporteCasilla(const QString &texto, const QString &rotulo)
{
    if (texto.trimmed().isEmpty())
        return Importe();
    auto r = Importe::fromText(texto);
    if (!r.ok())
        return Result<Importe>::failure(
            QStringLiteral("Importe no válido: ") + rotulo, QStringLiteral("Error"));
    return r;
}

// Parses the three boxes, then hands them to compruebaPorcentajes for the sum. foco starts at
// Ninguna and moves only when one box is at fault, so after a wrong total it still says Ninguna.
Result<PorcentajesTipo> LeePorcentajes(
    const QString &comida, const QString &bebida, const QString &otros, CasillaPorcentaje *foco)
{
    if (foco)
        *foco = CasillaPorcentaje::Ninguna;
    PorcentajesTipo p;
    const std::tuple<const QString &, Importe &, CasillaPorcentaje> casillas[] = {
        { comida, p.comida, CasillaPorcentaje::Comida },
        { bebida, p.bebida, CasillaPorcentaje::Bebida },
        { otros, p.otros, CasillaPorcentaje::Otros },
    };
    for (const auto &[texto, valor, casilla] : casillas) {
        auto r = LeeImporteCasilla(texto, QString());
        // Rounding to two decimals comes before both the range check and the sum: 100.004 counts
        // as 100, while 33.333, 33.333 and 33.334 become 33.33 each, 99.99 in all, and are
        // refused. The label is left empty because the box's own text from kAvisoPorcentaje
        // replaces the message.
        if (!r.ok() || fueraDeRango(r->redondea(2))) {
            if (foco)
                *foco = casilla;
            return Result<PorcentajesTipo>::failureOf(aviso(kAvisoPorcentaje[int(casilla)]));
        }
        valor = r->redondea(2);
    }
    Status s = compruebaPorcentajes(p, foco);
    if (!s.ok())
        return Result<PorcentajesTipo>::failureOf(s);
    return p;
}

// ---- Products ----

Status GuardaProducto(Db &db, const FichaProducto &ficha, ModoFicha modo, int camarero,
    const TarifaEscandallo &tarifa, int departamentoTarifa)
{
    auto descripcion = LeeDescripcionCatalogo(ficha.descripcion);
    if (!descripcion.ok())
        return Status::failureOf(descripcion);
    // Only type 2 has its shares checked, and before the transaction opens; with another type they
    // are passed on unexamined.
    if (ficha.tipo == 2) {
        Status s
            = compruebaPorcentajes({ ficha.porComida, ficha.porBebida, ficha.porOtros }, nullptr);
        if (!s.ok())
            return s;
    }
    FichaProducto fila = ficha;
    fila.descripcion = *descripcion;
    fila.fechaModificado = Clock::today();

    return enTransaccion(db, [&]() -> Status {
        const bool alta = modo == ModoFicha::Alta;
        if (alta) {
            // The shared lock holds the family until the commit, so EliminaCategoria cannot remove
            // it between this check and the insert.
            auto familia = bloqueaFamilia(db, ficha.idCategoria, false);
            if (!familia.ok())
                return Status::failureOf(familia);
            if (!*familia)
                return aviso(QStringLiteral("La familia %1 ya no existe...").arg(ficha.idCategoria),
                    kErrorCodigo);
            fila.fechaAlta = fila.fechaModificado;
            Status s = InsertaFichaProducto(db, fila);
            if (!s.ok()) {
                // The code is not looked up beforehand: the database's unique key decides, so two
                // terminals adding the same code at once cannot both succeed, and the later one
                // gets this notice.
                if (db.lastError().isUniqueViolation())
                    return aviso(QStringLiteral("El código %1 ya existe...").arg(ficha.idProducto),
                        kErrorCodigo);
                return falloBd(db, s);
            }
        } else {
            auto cambiadas = ActualizaFichaProducto(db, fila);
            if (!cambiadas.ok())
                return falloBd(db, cambiadas);
            if (*cambiadas != 1)
                return aviso(QStringLiteral("El artículo %1 ya no existe...").arg(ficha.idProducto),
                    kErrorCodigo);
        }
        // Saved after the product row and in the same transaction. Its failure comes already
        // worded by ejecuta, so it is returned as it is, unlike that of RegistraOperacion, which
        // still needs falloBd.
        Status s = GrabaTarifasEscandallo(
            db, ficha.idCategoria, ficha.idProducto, departamentoTarifa, tarifa);
        if (!s.ok())
            return s;
        const QString operacion
            = (alta ? QStringLiteral("ALTA ARTICULO: ") : QStringLiteral("MODIFICADO ARTICULO: "))
            + QStringLiteral("%1/%2").arg(ficha.idProducto).arg(ficha.idCategoria);
        s = RegistraOperacion(
            db, camarero, 0, operacion, QStringLiteral("0"), 0, 0, 0, 0, QString());
        if (!s.ok())
            return falloBd(db, s);
        s = sella(db, "PRODUCTOS");
        if (!s.ok())
            return s;
        return {};
    });
}

// Keeps one row per table name: the first stamp inserts it and later ones replace its date. ON
// CONFLICT needs a unique key on TABLA. The failure is returned raw; sella words it for the
// windows.
Result<int> SellaTabla(Db &db, const QString &tabla)
{
    return db.exec(
        QStringLiteral("INSERT INTO Actu_Tablas (TABLA, Modificado) VALUES (?, ?) "
                       "ON CONFLICT (TABLA) DO UPDATE SET Modificado = excluded.Modificado"),
        { tabla, Clock::today() });
}

// The operation is logged and the rows are deleted in one transaction, so a failed delete leaves
// no log entry either. Botones is cleared along with Productos, so that no button there keeps
// naming the deleted product.
Status BorraProducto(Db &db, int familia, int producto, int camarero)
{
    return enTransaccion(db, [&]() -> Status {
        Status s = RegistraOperacion(db, camarero, 0,
            QStringLiteral("BORRADO ARTICULO: %1/%2").arg(producto).arg(familia),
            QStringLiteral("0"), 0, 0, 0, 0, QString());
        if (!s.ok())
            return falloBd(db, s);
        for (const char *tabla : { "Productos", "Botones" }) {
            s = ejecuta(db,
                QStringLiteral("DELETE FROM %1 WHERE IdProducto = ? AND IdCategoria = ?")
                    .arg(QLatin1String(tabla)),
                { producto, familia });
            if (!s.ok())
                return s;
        }
        return sella(db, "PRODUCTOS");
    });
}

Status AplicaCocinaFamilia(Db &db, int familia, const CocinaFamilia &cocina)
{
    // Bound in the order of the statement's placeholders: two flags, nine printers, then the
    // family. impresoras must therefore hold exactly nine entries. The values replace those of
    // every product in the family, empty printers included.
    QVariantList valores { cocina.imprimeCocina ? 1 : 0, cocina.enviaPredCocina ? 1 : 0 };
    for (size_t i = 0; i < cocina.impresoras.size(); ++i) {
        const QString &impresora = cocina.impresoras[i];
        // The first two printers are read as "none" when Null, the others when empty.
        valores << (impresora.isEmpty() && i < 2 ? QVariant() : QVariant(impresora));
    }
    valores << familia;
    return enTransaccion(db, [&]() -> Status {
        Status s = ejecuta(db,
            QStringLiteral("UPDATE Productos SET ImprimeCocina = ?, EnviaPredCocina = ?, "
                           "Impresora1 = ?, Impresora2 = ?, Impresora3 = ?, Impresora4 = ?, "
                           "Impresora5 = ?, Impresora6 = ?, Impresora7 = ?, Impresora8 = ?, "
                           "Impresora9 = ? WHERE IdCategoria = ?"),
            valores);
        if (!s.ok())
            return s;
        return sella(db, "PRODUCTOS");
    });
}

Status GrabaInfoPlato(Db &db, int familia, int producto, const QString &texto)
{
    auto r = db.exec(QStringLiteral("UPDATE Productos SET InfoPlato = ? WHERE IdCategoria = ? AND "
                                    "IdProducto = ?"),
        { texto, familia, producto });
    if (!r.ok())
        return falloBd(db, r);
    if (*r == 0)
        return aviso(QStringLiteral("El artículo %1 ya no existe...").arg(producto), kErrorCodigo);
    return {};
}

// Moves a product to the family typed in destino, keeping its code, and answers true only once the
// change is committed. A text that is not a number, the same family, an unknown family or one that
// already has that code is no error: the body ends early, nothing is written and the answer is
// false.
Result<bool> TraspasaProducto(Db &db, int familia, int producto, const QString &destino)
{
    bool hecho = false;
    const Status st = enTransaccion(db, [&]() -> Status {
        bool esNumero = false;
        const int d = destino.trimmed().toInt(&esNumero);
        if (!esNumero || d == familia)
            return {};
        auto existe = bloqueaFamilia(db, d, false);
        if (!existe.ok())
            return Status::failureOf(existe);
        if (!*existe)
            return {};
        auto ocupado = db.scalar(
            QStringLiteral(
                "SELECT COUNT(*) FROM Productos WHERE IdCategoria = ? AND IdProducto = ?"),
            { d, producto });
        if (!ocupado.ok())
            return falloBd(db, ocupado);
        if (ocupado->toInt() > 0)
            return {};
        // Each table names the product by its family and code columns.
        const std::array<std::array<const char *, 3>, 3> tablas { {
            { "Productos", "IdCategoria", "IdProducto" },
            { "Botones", "IdCategoria", "IdProducto" },
            { "TiraZ", "Categoria", "Codigo" },
        } };
        for (const auto &[tabla, familiaCol, productoCol] : tablas) {
            // %2 stands twice in the text and is filled in both places: moving product 701 from
            // family 7 to 12 gives, for TiraZ, SET Categoria = 12 WHERE Categoria = 7 AND Codigo =
            // 701. The names come from the fixed list above; the values are bound.
            Status s = ejecuta(db,
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND %3 = ?")
                    .arg(QLatin1String(tabla), QLatin1String(familiaCol),
                        QLatin1String(productoCol)),
                { d, familia, producto });
            if (!s.ok())
                return s;
        }
        // A stamp or commit that fails after this point becomes a failure below, so the true does
        // not reach the caller.
        hecho = true;
        return sella(db, "PRODUCTOS");
    });
    if (!st.ok())
        return Result<bool>::failureOf(st);
    return hecho;
}

// With products listed, SiguienteIdProducto is asked first; if it fails, its error is dropped and
// the proposal is the same as for an empty list. This is only an offer: GuardaProducto still
// refuses a code that is taken.
Result<int> PropuestaCodigoProducto(int idCategoria, bool listaVacia)
{
    if (!listaVacia) {
        auto siguiente = SiguienteIdProducto(idCategoria);
        if (siguiente.ok())
            return siguiente;
    }
    // The family code followed by "01": 7 gives 701, 12 gives 1201.
    return idCategoria * 100 + 1;
}

// ---- Drink tariffs ----

Result<TarifaEscandallo> CargaTarifasEscandallo(
    Db &db, int idCategoria, int idProducto, int departamento)
{
    auto r = db.first(
        QStringLiteral("SELECT Precio_Chupito, Precio_Combinado, Precio_Copa, Precio_Botella, "
                       "Precio_CombinadoEspecial, SumaPrecioRefrescoCombinado "
                       "FROM Tarifas_Escandallo "
                       "WHERE Categoria = ? AND Producto = ? AND FK_IDDepartamento = ? "
                       "ORDER BY IdTarifa LIMIT 1"),
        { idCategoria, idProducto, departamento });
    if (!r.ok())
        return Result<TarifaEscandallo>::failureOf(falloBd(db, r));
    // No row gives a default TarifaEscandallo rather than an error, so a product without a tariff
    // and one whose stored tariff equals the defaults look alike to the caller.
    TarifaEscandallo tarifa;
    if (!r->has_value())
        return tarifa;
    const QSqlRecord &fila = **r;
    Importe *importes[] = { &tarifa.chupito, &tarifa.combinado, &tarifa.copa, &tarifa.botella,
        &tarifa.combinadoEspecial };
    for (int i = 0; i < 5; ++i) {
        auto v = Importe::fromVariant(fila.value(i), Importe());
        if (!v.ok())
            return Result<TarifaEscandallo>::failureOf(v);
        *importes[i] = *v;
    }
    tarifa.sumaRefresco = fila.value(5).toInt() != 0;
    return tarifa;
}

// Creates or replaces the tariff of one product in one department with a single statement. The ON
// CONFLICT target needs a unique key over Categoria, Producto and FK_IDDepartamento. No
// transaction is opened here, so callers that need several rows to stand or fall together wrap it
// in enTransaccion.
Status GrabaTarifasEscandallo(
    Db &db, int idCategoria, int idProducto, int departamento, const TarifaEscandallo &tarifa)
{
    return ejecuta(db,
        QStringLiteral(
            "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
            "Precio_Chupito, Precio_Combinado, Precio_Copa, Precio_Botella, "
            "Precio_CombinadoEspecial, SumaPrecioRefrescoCombinado) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (Categoria, Producto, FK_IDDepartamento) DO UPDATE SET "
            "Precio_Chupito = excluded.Precio_Chupito, "
            "Precio_Combinado = excluded.Precio_Combinado, Precio_Copa = excluded.Precio_Copa, "
            "Precio_Botella = excluded.Precio_Botella, "
            "Precio_CombinadoEspecial = excluded.Precio_CombinadoEspecial, "
            "SumaPrecioRefrescoCombinado = excluded.SumaPrecioRefrescoCombinado"),
        { idCategoria, idProducto, departamento, tarifa.chupito.toVariant(),
            tarifa.combinado.toVariant(), tarifa.copa.toVariant(), tarifa.botella.toVariant(),
            tarifa.combinadoEspecial.toVariant(), tarifa.sumaRefresco ? 1 : 0 });
}

namespace {

// Writes the tariff of every product of the family, each with the mixed-drink price `precio`
// gives it from its row; `columna` is read beside IdProducto (a name of a fixed list).
template <typename P>
Status grabaFamilia(Db &db, int idCategoria, int departamento, const TarifaEscandallo &tarifa,
    const QString &columna, P precio)
{
    // precio gets column 1 of each row and returns a Result, so a price it cannot convert stops
    // the loop. The rows already written are undone only because both callers run this inside
    // enTransaccion.
    auto productos = db.query(
        QStringLiteral("SELECT IdProducto, %1 FROM Productos WHERE IdCategoria = ?").arg(columna),
        { idCategoria });
    if (!productos.ok())
        return falloBd(db, productos);
    for (const QSqlRecord &p : *productos) {
        auto combinado = precio(p.value(1));
        if (!combinado.ok())
            return Status::failureOf(combinado);
        TarifaEscandallo fila = tarifa;
        fila.combinado = *combinado;
        Status s = GrabaTarifasEscandallo(db, idCategoria, p.value(0).toInt(), departamento, fila);
        if (!s.ok())
            return s;
    }
    return {};
}

} // namespace

Status AplicaTarifaFamilia(
    Db &db, int idCategoria, int idProducto, int departamento, const TarifaEscandallo &tarifa)
{
    return enTransaccion(db, [&]() -> Status {
        // The product itself is written first because the loop only reaches those already in
        // Productos. When it is there too, it is written twice with the same values, which the
        // upsert allows.
        if (const Status s
            = GrabaTarifasEscandallo(db, idCategoria, idProducto, departamento, tarifa);
            !s.ok())
            return s;
        // The whole family takes tarifa.combinado, so the value read beside the code is ignored;
        // IdProducto merely fills the place of the column.
        return grabaFamilia(db, idCategoria, departamento, tarifa, QStringLiteral("IdProducto"),
            [&](const QVariant &) { return Result<Importe>(tarifa.combinado); });
    });
}

Status CopiaTarifaVentaACombinado(
    Db &db, int idCategoria, int departamento, const TarifaEscandallo &tarifa)
{
    static const char *const kColumnasPrecio[] = { "Precio", "Precio1", "Precio2", "Precio3",
        "Precio4", "Precio5", "Precio6", "Precio7", "Precio8" };
    return enTransaccion(db, [&]() -> Status {
        auto n = db.scalar(
            QStringLiteral("SELECT ProdPrecio1 FROM Departamentos WHERE IdDepartamento = ?"),
            { departamento });
        if (!n.ok())
            return falloBd(db, n);
        const int tarifaVenta = n->toInt(); // no department or Null: 0
        // The number picks the price column: 3 reads Precio3, and a number outside 0 to 8 falls
        // back to Precio. Choosing from the fixed list keeps the stored value out of the SQL text.
        const QString columna = QLatin1String(
            kColumnasPrecio[tarifaVenta >= 0 && tarifaVenta <= 8 ? tarifaVenta : 0]);
        return grabaFamilia(db, idCategoria, departamento, tarifa, columna,
            [](const QVariant &v) { return Importe::fromVariant(v, Importe()); });
    });
}

// ---- Families ----

Status GuardaCategoria(
    Db &db, const FichaCategoria &ficha, ModoFicha modo, const CambiosFamilia &cambios)
{
    auto descripcion = LeeDescripcionCatalogo(ficha.descripcion);
    if (!descripcion.ok())
        return Status::failureOf(descripcion);
    auto fondo = leeFondo(ficha.fondo);
    if (!fondo.ok())
        return Status::failureOf(fondo);
    // A custom colour stores 0 as its palette number; a palette one stores 0, 0, 0 as components,
    // the defaults of FondoCategoria.
    const int cFondo = fondo->personalizado ? 0 : fondo->cFondo;

    return enTransaccion(db, [&]() -> Status {
        const int codigo = ficha.idCategoria;
        if (modo == ModoFicha::Alta) {
            // A new family keeps the kitchen printers of its card and goes after the others.
            auto r = db.exec(
                QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, CFondo, CTexto, "
                               "OrdenPlatoCocina, DptoProduccion, Personalizado, RGBFondoR, "
                               "RGBFondoG, RGBFondoB, Impresora1, Impresora2, Impresora3, "
                               "Impresora4, Orden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, (SELECT COALESCE(MAX(Orden), 0) + 1 FROM Categorias))"),
                { codigo, *descripcion, cFondo, ficha.cTexto, ficha.ordenPlatoCocina,
                    ficha.dptoProduccion, fondo->personalizado ? 1 : 0, fondo->r, fondo->g,
                    fondo->b, textoONulo(ficha.impresoras[0]), textoONulo(ficha.impresoras[1]),
                    textoONulo(ficha.impresoras[2]), textoONulo(ficha.impresoras[3]) });
            if (!r.ok()) {
                if (db.lastError().isUniqueViolation())
                    return aviso(
                        QStringLiteral("El código %1 ya existe...").arg(codigo), kErrorCodigo);
                return falloBd(db, r);
            }
        } else {
            auto r = db.exec(
                QStringLiteral("UPDATE Categorias SET Descripcion = ?, CFondo = ?, CTexto = ?, "
                               "Personalizado = ?, RGBFondoR = ?, RGBFondoG = ?, RGBFondoB = ?, "
                               "Impresora1 = ?, Impresora2 = ?, Impresora3 = ?, Impresora4 = ?, "
                               "OrdenPlatoCocina = ?, DptoProduccion = ? WHERE IdCategoria = ?"),
                { *descripcion, cFondo, ficha.cTexto, fondo->personalizado ? 1 : 0, fondo->r,
                    fondo->g, fondo->b, ficha.impresoras[0], ficha.impresoras[1],
                    ficha.impresoras[2], ficha.impresoras[3], ficha.ordenPlatoCocina,
                    ficha.dptoProduccion, codigo });
            if (!r.ok())
                return falloBd(db, r);
            if (*r != 1)
                return aviso(
                    QStringLiteral("La familia %1 ya no existe...").arg(codigo), kErrorCodigo);
        }

        // The family's own row is written by now; each option below adds an update over its
        // products in the same transaction. s starts as a success and stays so when no option
        // applies.
        Status s;
        if (cambios.unidadCompra) {
            s = ejecuta(db,
                QStringLiteral("UPDATE Productos SET Unidad_Compra = ? WHERE IdCategoria = ?"),
                { cambios.preguntaUnidad ? 1 : 0, codigo });
            if (!s.ok())
                return s;
        }
        if (cambios.aplicaATodos) {
            // A printer slot left empty keeps each product's printer; ImprimeCocina is only ever
            // turned on, when the family names a printer.
            bool algunaImpresora = false;
            QVariantList valores;
            for (const QString &impresora : ficha.impresoras) {
                valores << textoONulo(impresora);
                algunaImpresora = algunaImpresora || !impresora.trimmed().isEmpty();
            }
            // The values follow the placeholders: four printers, DptoDest, ImprimeCocina,
            // ActivoSelecTarifas, OrdenPlatoCocina, family. Unlike the printers, the department,
            // the tariff flag and the order overwrite whatever each product had.
            valores << ficha.dptoProduccion << (algunaImpresora ? QVariant(1) : QVariant())
                    << (cambios.selecTarifas ? 1 : 0) << ficha.ordenPlatoCocina << codigo;
            s = ejecuta(db,
                QStringLiteral(
                    "UPDATE Productos SET Impresora1 = COALESCE(?, Impresora1), "
                    "Impresora2 = COALESCE(?, Impresora2), "
                    "Impresora3 = COALESCE(?, Impresora3), "
                    "Impresora4 = COALESCE(?, Impresora4), DptoDest = ?, "
                    "ImprimeCocina = COALESCE(?, ImprimeCocina), "
                    "ActivoSelecTarifas = ?, OrdenPlatoCocina = ? WHERE IdCategoria = ?"),
                valores);
            if (!s.ok())
                return s;
        }
        if (cambios.cambiaTipo) {
            // A text other than the three names writes nothing and counts as success, because s
            // still holds the good result of the step before.
            if (cambios.tipo == QLatin1String("Comida")
                || cambios.tipo == QLatin1String("Bebida")) {
                s = ejecuta(db,
                    QStringLiteral("UPDATE Productos SET Tipo = ? WHERE IdCategoria = ?"),
                    { cambios.tipo == QLatin1String("Comida") ? 0 : 1, codigo });
            } else if (cambios.tipo == QLatin1String("Otros")) {
                const PorcentajesTipo &p = cambios.porcentajes;
                // The type and its three shares go in one statement, so no product is left at type
                // 2 with the shares it had before.
                s = ejecuta(db,
                    QStringLiteral("UPDATE Productos SET Tipo = 2, Por_Comida = ?, Por_Bebida = ?, "
                                   "Por_Otros = ? WHERE IdCategoria = ?"),
                    { p.comida.toVariant(), p.bebida.toVariant(), p.otros.toVariant(), codigo });
            }
            if (!s.ok())
                return s;
        }
        // A false flag leaves NoEnviaConsumo as each product has it.
        if (cambios.noEnviaConsumos) {
            s = ejecuta(db,
                QStringLiteral("UPDATE Productos SET NoEnviaConsumo = 1 WHERE IdCategoria = ?"),
                { codigo });
            if (!s.ok())
                return s;
        }
        s = sella(db, "CATEGORIAS");
        if (!s.ok())
            return s;
        return {};
    });
}

Status EliminaCategoria(Db &db, int idCategoria)
{
    return enTransaccion(db, [&]() -> Status {
        // The exclusive lock comes before the count. Without it, a product could be added between
        // the count and the DELETE, and would be left without its family.
        auto existe = bloqueaFamilia(db, idCategoria, true);
        if (!existe.ok())
            return Status::failureOf(existe);
        // A family that is already gone counts as deleted, with no notice.
        if (!*existe)
            return {};
        auto productos
            = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE IdCategoria = ?"),
                { idCategoria });
        if (!productos.ok())
            return falloBd(db, productos);
        if (productos->toInt() > 0)
            return aviso(
                QStringLiteral(
                    "No puede eliminar esta categoría ya que tiene productos asociados..."),
                QStringLiteral("Error de Integridad"));
        Status s = ejecuta(
            db, QStringLiteral("DELETE FROM Categorias WHERE IdCategoria = ?"), { idCategoria });
        if (!s.ok())
            return s;
        return {};
    });
}

} // namespace kuz::data
