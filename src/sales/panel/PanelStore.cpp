/*
 * Reads the sales screen's tabs and pages into plain structs, and writes pages, tab order and the
 * best-seller tab back. page and slotProducto fetch different rows but hand them to slotDe under
 * the same column names, so colours and prices are worked out in one place. The writers keep one
 * layout: a button's code is 40 times its page number plus its position, and page reads it back by
 * that range. Writers that change Botones first take hold of the panel's row in Pestanas, so two
 * terminals on one panel work in turn.
 */
#include "sales/panel/PanelStore.h"

#include "data/catalogo/RegistroEliminado.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Productos.h"
#include "dialogs/PaletaColores.h"
#include "platform/db/Db.h"
#include "sales/panel/EscrituraPanel.h"

#include <QSqlRecord>

#include <algorithm>

namespace kuz::sales::panel {

using platform::Db;
using platform::Importe;
using platform::Result;

namespace {

// The price columns a department's ProdPrecio1 to ProdPrecio3 pick from (0: Precio).
const char *const kColumnasPrecio[] = { "Precio", "Precio1", "Precio2", "Precio3", "Precio4",
    "Precio5", "Precio6", "Precio7", "Precio8" };
// Nine entries, so a valid ProdPrecio is 0 to 8, and slotDe checks against this count before
// indexing. A name's place in the array is the number a department stores, so reordering the names
// would change the prices sold.
constexpr int kColumnas = int(std::size(kColumnasPrecio));

// A palette number, or `siNulo` for a Null.
int numero(const QVariant &v, int siNulo)
{
    // QVariant turns a Null into 0 by itself, and 0 is a colour in use, so a Null has to be told
    // apart first.
    return v.isNull() ? siNulo : v.toInt();
}

// Every column the page needs, the category's colours and the department's price columns
// included; the slot condition is the page's.
QString sqlPagina(bool subPanel)
{
    // The two texts differ only in the slot condition. It also keeps page's array index in range:
    // page 0 takes its slot from IdCodigoBoton and the other pages from PosOriginal, and each is
    // held to 0 to 39 here.
    QString columnas;
    // Each column carries its own trailing comma, since the list is spliced in right before
    // c.DescLibre.
    for (const char *c : kColumnasPrecio)
        columnas += QStringLiteral("c.%1, ").arg(QLatin1String(c));
    // Pestanas is an inner join, so buttons whose tab row is gone yield nothing. The other tables
    // are left joins: a missing product, category or department arrives as Nulls, which page and
    // slotDe resolve. Department and tab are the first two placeholders; the sub-panel text adds
    // the first and last button code.
    return QStringLiteral(
        "SELECT b.IdCodigoBoton, b.PosOriginal, c.IdCategoria, c.IdProducto, c.Compuesto, "
        "c.Personalizado, c.Descripcion, c.CFondo, c.CTexto, %1"
        "c.DescLibre, c.PrecioLibre, c.TieneImagen, c.Imagen, "
        "cat.IdCategoria AS CatId, cat.CFondo AS CatFondo, cat.CTexto AS CatTexto, "
        "d.ProdPrecio1, d.ProdPrecio2, d.ProdPrecio3 "
        "FROM Botones b "
        "JOIN Pestanas t ON t.IdDepartamento = b.IdDepartamento "
        "AND t.IdCodigoPestana = b.IdCodigoPestana "
        "LEFT JOIN cBotones c ON c.IdDepartamento = b.IdDepartamento "
        "AND c.IdCodigoPestana = b.IdCodigoPestana AND c.IdCodigoBoton = b.IdCodigoBoton "
        "LEFT JOIN Categorias cat ON cat.IdCategoria = c.IdCategoria "
        "LEFT JOIN Departamentos d ON d.IdDepartamento = b.IdDepartamento "
        "WHERE b.IdDepartamento = ? AND b.IdCodigoPestana = ? AND %2 "
        "ORDER BY b.IdCodigoBoton LIMIT 40")
        .arg(columnas,
            subPanel ? QStringLiteral("b.IdCodigoBoton BETWEEN ? AND ? "
                                      "AND b.PosOriginal BETWEEN 0 AND 39")
                     : QStringLiteral("b.nSubPanel = 0 AND b.IdCodigoBoton BETWEEN 0 AND 39"));
}

// Builds one filled slot from a row that carries the names CatId, CatFondo, CatTexto and
// ProdPrecio1 to ProdPrecio3. Callers have already made sure that the product exists. It fails
// when the department names a price column outside 0 to 8 or when a price cannot be read as an
// amount.
Result<PanelSlot> slotDe(const QSqlRecord &f, bool subPanel, const QString &moneda)
{
    PanelSlot s;
    s.filled = true;
    s.codigoBoton = f.value(QStringLiteral("IdCodigoBoton")).toInt();
    s.idCategoria = f.value(QStringLiteral("IdCategoria")).toInt();
    s.idProducto = f.value(QStringLiteral("IdProducto")).toInt();
    s.compuesto = data::lectura::flag(f.value(QStringLiteral("Compuesto")));
    s.caption = f.value(QStringLiteral("Descripcion")).toString();
    s.descLibre = data::lectura::flag(f.value(QStringLiteral("DescLibre")));
    s.precioLibre = data::lectura::flag(f.value(QStringLiteral("PrecioLibre")));
    // The flag decides alone: when it is off, picture stays empty whatever Imagen holds.
    if (data::lectura::flag(f.value(QStringLiteral("TieneImagen"))))
        s.picture = f.value(QStringLiteral("Imagen")).toString();

    // A product without a category row shows black on black.
    const bool hayCategoria = !f.value(QStringLiteral("CatId")).isNull();
    const int fondoCategoria = hayCategoria ? numero(f.value(QStringLiteral("CatFondo")), 0) : 0;
    const int textoCategoria = hayCategoria ? numero(f.value(QStringLiteral("CatTexto")), 0) : 0;
    // Background and text fall back separately, so a product can show its own background with the
    // category's text colour.
    if (data::lectura::flag(f.value(QStringLiteral("Personalizado")))) {
        // A personalised colour left Null falls back to the category's.
        s.background = numero(f.value(QStringLiteral("CFondo")), fondoCategoria);
        s.text = numero(f.value(QStringLiteral("CTexto")), textoCategoria);
    } else {
        s.background = fondoCategoria;
        s.text = textoCategoria;
    }

    // Compared without surrounding blanks, so a padded currency code still matches.
    const bool pesetas = moneda.trimmed() == QLatin1String("PTA");
    for (int k = 0; k < kTarifas; ++k) {
        const QString prod = QStringLiteral("ProdPrecio%1").arg(k + 1);
        // ProdPrecio2 = 4 makes tariff 2 read Precio4. A Null, which is also what a missing
        // department row gives, counts as 0 and reads Precio.
        const int columna = numero(f.value(prod), 0);
        // Tested before the array is indexed. One bad column fails the slot, and through it the
        // whole page, instead of selling at some other price.
        if (columna < 0 || columna >= kColumnas)
            return Result<PanelSlot>::failure(
                QStringLiteral("El departamento tiene en %1 la columna de precio %2, que no "
                               "existe (0 a 8)")
                    .arg(prod)
                    .arg(columna));
        const QString nombre = QLatin1String(kColumnasPrecio[columna]);
        auto precio = Importe::fromVariant(f.value(nombre), Importe());
        if (!precio.ok())
            return Result<PanelSlot>::failureOf(precio);
        // Sub-panel pages in pesetas sell tariffs 2 and 3 at the stored value.
        s.prices[size_t(k)] = subPanel && k > 0 && pesetas ? *precio : precio->redondea(2);
    }
    return s;
}

} // namespace

// One query brings the tabs together with three figures from which the number of extra pages is
// worked out: the rows under the tab, the distinct panels among them, and the highest button code
// that still has a product. A department without tabs gives an empty list, not a failure.
Result<std::vector<PanelTab>> mainTabs(Db &db, int departamento)
{
    // The subquery's placeholders come first in the text, hence the bounds 40 and 359 ahead of the
    // department. COUNT(DISTINCT) skips Nulls, so the SUM adds each row without a panel code as
    // one of its own.
    auto r = db.query(
        QStringLiteral(
            "SELECT t.IdCodigoPestana, t.Orden, t.Descripcion, t.cFondo, t.cTexto, "
            "(SELECT COUNT(*) FROM SubPestanas s WHERE s.IdDepartamento = t.IdDepartamento "
            "AND s.IdCodigoPestanaPadre = t.IdCodigoPestana) AS SubPaneles, "
            "(SELECT COUNT(DISTINCT s.IdCodigoPestana) "
            "+ SUM(CASE WHEN s.IdCodigoPestana IS NULL THEN 1 ELSE 0 END) "
            "FROM SubPestanas s WHERE s.IdDepartamento = t.IdDepartamento "
            "AND s.IdCodigoPestanaPadre = t.IdCodigoPestana) AS Distintos, "
            "(SELECT MAX(b.IdCodigoBoton) FROM Botones b JOIN Productos p "
            "ON p.IdCategoria = b.IdCategoria AND p.IdProducto = b.IdProducto "
            "WHERE b.IdDepartamento = t.IdDepartamento AND b.IdCodigoPestana = t.IdCodigoPestana "
            "AND b.IdCodigoBoton BETWEEN ? AND ? AND b.PosOriginal BETWEEN 0 AND 39) "
            "AS UltimaTecla "
            "FROM Pestanas t WHERE t.IdDepartamento = ? AND t.EsGrupo = 0 "
            "ORDER BY CASE WHEN t.Orden IS NULL THEN 0 ELSE 1 END, t.Orden, t.IdCodigoPestana"),
        { kSlots, kSlots * kPaginas - 1, departamento });
    if (!r.ok())
        return Result<std::vector<PanelTab>>::failureOf(r);
    std::vector<PanelTab> tabs;
    tabs.reserve(size_t(r->size()));
    for (const QSqlRecord &f : r.value()) {
        PanelTab t;
        t.codigo = f.value(0).toInt();
        t.orden = f.value(1).toInt();
        t.caption = f.value(2).toString();
        // A tab without colours looks like a blank one.
        t.background = numero(f.value(3), kFondoVacio);
        t.text = numero(f.value(4), kTextoVacio);
        // The pages a tap steps through: one per sub-panel, a row an older site holds twice
        // under the tab counted once, and as far as the last page that holds keys, which no
        // row too many reaches past.
        const int filas = f.value(5).toInt();
        // For a tab with no rows the SUM is Null and so is the whole figure; toInt turns it into
        // 0.
        const int subPaneles = f.value(6).toInt();
        // Integer division turns a button code into its page: 40 to 79 give 1, 359 gives 8. No
        // such button gives 0.
        const int conTeclas = f.value(7).isNull() ? 0 : f.value(7).toInt() / kSlots;
        // A family of 90 articles generated by botonesFamilia has two rows under one panel code
        // and its last key is 89: rows 2, distinct 1, last page 2, so max(1, min(2, 2)) gives 2.
        // With 5 rows, 3 distinct panels and keys up to page 4 the result is 4.
        t.subPanels = std::max(subPaneles, std::min(filas, conTeclas));
        tabs.push_back(std::move(t));
    }
    return tabs;
}

// Counts rows, so a sub-panel stored twice counts twice, unlike the distinct count in mainTabs.
// COUNT returns a row even when nothing matches, so there is no empty case to handle.
Result<int> CuentaSubPestanas(Db &db, int departamento, int pestana)
{
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SubPestanas "
                                      "WHERE IdDepartamento = ? AND IdCodigoPestanaPadre = ?"),
        { departamento, pestana });
    if (!r.ok())
        return Result<int>::failureOf(r);
    return r->toInt();
}

// Slots start blank and rows with a product fill theirs. An error in one slot fails the whole
// page, so the caller gets a complete reading or the error.
Result<PanelPage> page(Db &db, int departamento, int pestana, int numero, const QString &moneda)
{
    PanelPage p;
    p.numero = numero;
    // Tested before the database is touched. The result keeps the number asked for, with
    // primerCodigo still 0.
    if (numero < 0 || numero >= kPaginas)
        return p; // no such page: all blank
    p.primerCodigo = kSlots * numero;

    const bool subPanel = numero > 0;
    // Two texts only; both are built once.
    static const QString sqlPropia = sqlPagina(false);
    static const QString sqlSubPanel = sqlPagina(true);
    QVariantList params { departamento, pestana };
    // Page 3 binds 120 and 159. Page 0 has its range written in the SQL and takes no further
    // values, so the number of parameters must follow the text chosen below.
    if (subPanel)
        params << p.primerCodigo << p.primerCodigo + kSlots - 1;
    auto r = db.query(subPanel ? sqlSubPanel : sqlPropia, params);
    if (!r.ok())
        return Result<PanelPage>::failureOf(r);

    for (const QSqlRecord &f : r.value()) {
        if (f.value(QStringLiteral("IdProducto")).isNull())
            continue; // the product is gone: the slot stays blank
        // The query has limited the chosen column to 0 to 39, and the unchecked index into buttons
        // below relies on it.
        const int slot = subPanel ? f.value(QStringLiteral("PosOriginal")).toInt()
                                  : f.value(QStringLiteral("IdCodigoBoton")).toInt();
        auto s = slotDe(f, subPanel, moneda);
        if (!s.ok())
            return Result<PanelPage>::failureOf(s);
        // Rows come in button order: a later row on the same slot wins, as it painted last.
        p.buttons[size_t(slot)] = std::move(s.value());
    }
    return p;
}

namespace {

// slotProducto inside a booking's readings: the product, its family's colours and the
// department's price columns come from the rows the booking read whole, with no round trip.
Result<std::optional<PanelSlot>> slotLeido(
    int departamento, int categoria, int producto, const QString &moneda)
{
    using R = Result<std::optional<PanelSlot>>;
    // Built on the first call and kept. The columns have no table prefix because Productos is read
    // alone here.
    static const QString sqlProducto = [] {
        QString columnas;
        for (const char *c : kColumnasPrecio)
            columnas += QStringLiteral("%1, ").arg(QLatin1String(c));
        return QStringLiteral("SELECT IdCategoria, IdProducto, Compuesto, Personalizado, "
                              "Descripcion, CFondo, CTexto, %1DescLibre, PrecioLibre, "
                              "TieneImagen, Imagen FROM Productos WHERE IdCategoria = ? AND "
                              "IdProducto = ? LIMIT 1")
            .arg(columnas);
    }();
    auto p = data::lectura::fila(sqlProducto, { categoria, producto });
    if (!p.ok())
        return R::failureOf(p);
    // An absent product is an ordinary answer; the empty optional tells it apart from a failed
    // read.
    if (!p->has_value())
        return std::optional<PanelSlot>();
    auto d = data::lectura::fila(QStringLiteral("SELECT ProdPrecio1, ProdPrecio2, ProdPrecio3 "
                                                "FROM Departamentos WHERE IdDepartamento = ? "
                                                "LIMIT 1"),
        { departamento });
    if (!d.ok())
        return R::failureOf(d);
    auto familia = data::ColoresFamilia(categoria);
    if (!familia.ok())
        return R::failureOf(familia);
    // The columns the page's join names, Null where it finds no row.
    QSqlRecord f = **p;
    // slotDe looks values up by name, so each missing column is appended under the alias the
    // page's query gives it. The field goes in first and its value is then set at the last index.
    // Without a source row the value is Null, which leads to black for a category and to Precio
    // for a department.
    const auto anade = [&f](const QString &nombre, const std::optional<QSqlRecord> &de, int i) {
        f.append(QSqlField(nombre));
        f.setValue(f.count() - 1, de ? de->value(i) : QVariant());
    };
    // The family's row is read by position: code, background and text, in that order.
    anade(QStringLiteral("CatId"), *familia, 0);
    anade(QStringLiteral("CatFondo"), *familia, 1);
    anade(QStringLiteral("CatTexto"), *familia, 2);
    // k follows the column order of the Departamentos query above, so ProdPrecio1 is column 0.
    for (int k = 0; k < 3; ++k)
        anade(QStringLiteral("ProdPrecio%1").arg(k + 1), *d, k);
    // The record has no IdCodigoBoton, so codigoBoton comes out as 0, as it does from the query in
    // slotProducto. Passing false for the sub-panel rounds all three tariffs.
    auto s = slotDe(f, false, moneda);
    if (!s.ok())
        return R::failureOf(s);
    return std::optional(std::move(s.value()));
}

} // namespace

// Gives the slot by one of two ways, from rows already read or from a query of its own. Both end
// in slotDe, so a column added for one must be added for the other.
Result<std::optional<PanelSlot>> slotProducto(
    Db &db, int departamento, int categoria, int producto, const QString &moneda)
{
    using R = Result<std::optional<PanelSlot>>;
    // The short way needs three things at once: readings are active, db is the terminal's own
    // connection, and the three tables are covered. Otherwise the query below runs.
    const auto *lecturas = data::lectura::LecturasRepetidas::activa();
    if (lecturas && &db == &terminal::ConexionBD()
        && lecturas->cubre({ QStringLiteral("Productos"), QStringLiteral("Categorias"),
            QStringLiteral("Departamentos") }))
        return slotLeido(departamento, categoria, producto, moneda);
    QString columnas;
    for (const char *c : kColumnasPrecio)
        columnas += QStringLiteral("c.%1, ").arg(QLatin1String(c));
    // The page's columns, read from the product itself: a key placed anywhere reads the same.
    static const QString sql = QStringLiteral(
        "SELECT 0 AS IdCodigoBoton, c.IdCategoria, c.IdProducto, c.Compuesto, "
        "c.Personalizado, c.Descripcion, c.CFondo, c.CTexto, %1"
        "c.DescLibre, c.PrecioLibre, c.TieneImagen, c.Imagen, "
        "cat.IdCategoria AS CatId, cat.CFondo AS CatFondo, cat.CTexto AS CatTexto, "
        "d.ProdPrecio1, d.ProdPrecio2, d.ProdPrecio3 "
        "FROM Productos c "
        "LEFT JOIN Categorias cat ON cat.IdCategoria = c.IdCategoria "
        "LEFT JOIN Departamentos d ON d.IdDepartamento = ? "
        "WHERE c.IdCategoria = ? AND c.IdProducto = ?")
                                   .arg(columnas);
    // The department is bound first because its placeholder stands in the join, ahead of the
    // WHERE. A department without a row still gives the product, with Precio for each tariff.
    auto r = db.first(sql, { departamento, categoria, producto });
    if (!r.ok())
        return R::failureOf(r);
    if (!r->has_value())
        return std::optional<PanelSlot>();
    auto s = slotDe(**r, false, moneda);
    if (!s.ok())
        return R::failureOf(s);
    return std::optional(std::move(s.value()));
}

QColor palette(int numero)
{
    return dialogs::colorPaleta(numero);
}

// The tab row is written before Botones is touched. A second terminal is held at that row until
// this transaction ends, so its own DELETE on Botones then removes the buttons stored here instead
// of clashing with them.
platform::Status rebuildTop40(Db &db, int departamento, const std::vector<ProductoBoton> &productos,
    const std::function<platform::Status()> &afterButtonDelete)
{
    using platform::Status;
    // Another terminal rebuilding the same department at once waits for this one; the later
    // rebuild then replaces it.
    platform::Transaction tx(db);
    // Each early return from here on skips the commit at the end, and keeping the previous tab
    // depends on that.
    if (!tx.active())
        return Status::failure(tx.error());

    // Runs one statement and keeps just success or the error; the number of rows touched does not
    // matter here.
    auto paso = [&](const QString &sql, const QVariantList &params) -> Status {
        const auto r = db.exec(sql, params);
        return r ? Status() : Status::failure(r.error());
    };

    if (auto s = paso(QStringLiteral("DELETE FROM Pestanas WHERE IdDepartamento = ? AND "
                                     "IdCodigoPestana = ?"),
            { departamento, kPestanaTop40 });
        !s)
        return s;
    // After the DELETE, a conflict means that another terminal has inserted the same tab
    // meanwhile. The insert then takes over that row with these values instead of failing.
    if (auto s = paso(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, "
                                     "Orden, Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, "
                                     "Grupo) VALUES (?, ?, 0, ?, ?, 0, 15, 0, 0) "
                                     "ON CONFLICT (IdDepartamento, IdCodigoPestana) DO UPDATE SET "
                                     "Orden = 0, Descripcion = EXCLUDED.Descripcion, "
                                     "Etiqueta = EXCLUDED.Etiqueta, cFondo = 0, cTexto = 15, "
                                     "EsGrupo = 0, Grupo = 0"),
            { departamento, kPestanaTop40, QStringLiteral("TOP 40"),
                QStringLiteral("\nTOP 40\n") });
        !s)
        return s;
    if (auto s = paso(QStringLiteral("DELETE FROM Botones WHERE IdDepartamento = ? AND "
                                     "IdCodigoPestana = ?"),
            { departamento, kPestanaTop40 });
        !s)
        return s;
    if (afterButtonDelete) {
        if (auto s = afterButtonDelete(); !s)
            return s;
    }
    // Products past the 40th are ignored. With fewer, the remaining slots have no row and show
    // blank; an empty list leaves a tab without keys.
    const int n = std::min(int(productos.size()), kSlots);
    for (int boton = 0; boton < n; ++boton) {
        const ProductoBoton &pr = productos[size_t(boton)];
        // PosOriginal can be 0 for each button because page 0 takes the slot from IdCodigoBoton.
        if (auto s = paso(QStringLiteral("INSERT INTO Botones (IdDepartamento, IdCodigoPestana, "
                                         "IdCodigoBoton, IdCategoria, IdProducto, nSubPanel, "
                                         "PosOriginal) VALUES (?, ?, ?, ?, ?, 0, 0)"),
                { departamento, kPestanaTop40, boton, pr.idCategoria, pr.idProducto });
            !s)
            return s;
    }
    return tx.commit();
}

// ---- Panel maintenance writers.

namespace {

// The panel's row, locked so that a second writer of the same panel waits for the first and
// then sees what it wrote. With `debeExistir`, a panel deleted meanwhile refuses the write.
platform::Status bloqueaPanel(Db &db, int departamento, int pestana, bool debeExistir = false)
{
    // A row that does not exist cannot be locked. Without debeExistir that is accepted, so
    // EliminaPanel can still clear the buttons and SubPestanas rows of a panel whose own row is
    // already gone.
    auto r = bloqueaFila(db,
        QStringLiteral("SELECT IdCodigoPestana FROM Pestanas WHERE IdDepartamento = ? AND "
                       "IdCodigoPestana = ?"),
        { departamento, pestana });
    if (!r.ok())
        return platform::Status::failure(r.error());
    if (debeExistir && !*r)
        return data::registroEliminado();
    return {};
}

} // namespace

platform::Status GuardaPaginaPanel(Db &db, int departamento, int pestana, int numero,
    const std::vector<BotonPagina> &botones,
    const std::function<platform::Status()> &despuesDelBorrado)
{
    using platform::Status;
    // Refused before a transaction opens. The valid pages cover codes 0 to 359, and page would not
    // read anything stored beyond them.
    if (numero < 0 || numero >= kPaginas)
        return Status::failure(
            QStringLiteral("El SubPanel %1 no tiene página: un panel tiene los SubPaneles del 1 "
                           "al 8...")
                .arg(numero),
            QString::fromLatin1(kSubPanelSinPagina));
    // Callers must keep positions within 0 to 39. The code is primero plus the position, so
    // position 40 on page 1 would give 80, the first button of page 2.
    for (const BotonPagina &b : botones)
        Q_ASSERT(b.posicion >= 0 && b.posicion < kSlots);
    const int primero = kSlots * numero;
    return enTransaccion(db, [&]() -> Status {
        // The lock must come before the delete. A second terminal saving this page waits here and
        // then deletes the rows the first one stored, so the two sets of keys do not mix.
        if (Status s = bloqueaPanel(db, departamento, pestana, true); !s.ok())
            return s;
        // The page is picked by code range, so page 2 clears 80 to 119. nSubPanel would not do,
        // because generated panels store the panel's own code there.
        if (Status s = ejecuta(db,
                QStringLiteral("DELETE FROM Botones WHERE IdDepartamento = ? AND "
                               "IdCodigoPestana = ? AND IdCodigoBoton BETWEEN ? AND ?"),
                { departamento, pestana, primero, primero + kSlots - 1 });
            !s.ok())
            return s;
        if (despuesDelBorrado) {
            if (Status s = despuesDelBorrado(); !s.ok())
                return s;
        }
        std::vector<QVariantList> filas;
        filas.reserve(botones.size());
        // Position 5 of page 2 becomes code 85 with nSubPanel 2 and PosOriginal 5; on page 0 it is
        // code 5 with zeros in both. page reads a sub-panel's slot from PosOriginal, so code and
        // position must agree.
        for (const BotonPagina &b : botones)
            filas.push_back({ departamento, pestana, primero + b.posicion, b.idCategoria,
                b.idProducto, numero, numero == 0 ? 0 : b.posicion });
        // An empty page is a valid save: the delete stands and the page is blank.
        if (filas.empty())
            return {};
        auto r = db.execEach(QStringLiteral("INSERT INTO Botones (IdDepartamento, "
                                            "IdCodigoPestana, IdCodigoBoton, IdCategoria, "
                                            "IdProducto, nSubPanel, PosOriginal) VALUES "
                                            "(?, ?, ?, ?, ?, ?, ?)"),
            filas);
        return r.ok() ? Status() : falloBd(db, r);
    });
}

// The panel is held first, so a page being saved at the same moment either finishes before and is
// deleted with the rest, or finds the panel gone and is refused by bloqueaPanel.
platform::Status EliminaPanel(Db &db, int departamento, int pestana,
    const std::function<platform::Status()> &despuesDelBorrado)
{
    using platform::Status;
    return enTransaccion(db, [&]() -> Status {
        if (Status s = bloqueaPanel(db, departamento, pestana); !s.ok())
            return s;
        if (Status s = ejecuta(db,
                QStringLiteral(
                    "DELETE FROM Botones WHERE IdDepartamento = ? AND IdCodigoPestana = ?"),
                { departamento, pestana });
            !s.ok())
            return s;
        if (despuesDelBorrado) {
            if (Status s = despuesDelBorrado(); !s.ok())
                return s;
        }
        if (Status s = ejecuta(db,
                QStringLiteral(
                    "DELETE FROM SubPestanas WHERE IdDepartamento = ? AND IdCodigoPestana = ?"),
                { departamento, pestana });
            !s.ok())
            return s;
        return ejecuta(db,
            QStringLiteral("DELETE FROM Pestanas WHERE IdDepartamento = ? AND IdCodigoPestana = ?"),
            { departamento, pestana });
    });
}

// Takes no lock beforehand, because a single UPDATE both tests that the panel is a main one and
// writes its order.
platform::Status OrdenaPanel(Db &db, int departamento, int pestana, int orden)
{
    using platform::Status;
    return enTransaccion(db, [&]() -> Status {
        // A Null EsGrupo counts as a main panel here.
        auto r = db.exec(QStringLiteral("UPDATE Pestanas SET Orden = ? WHERE IdDepartamento = ? "
                                        "AND IdCodigoPestana = ? AND COALESCE(EsGrupo, 0) = 0"),
            { orden, departamento, pestana });
        if (!r.ok())
            return falloBd(db, r);
        // Zero rows means that no panel has this code or that it is a sub-panel. PostgreSQL counts
        // a matched row even when its value was already the same, so saving an unchanged order
        // succeeds.
        if (*r == 0)
            return Status::failure(
                QStringLiteral("El panel %1 no es un panel principal del departamento %2: "
                               "sólo se ordenan los paneles principales...")
                    .arg(pestana)
                    .arg(departamento));
        return {};
    });
}

} // namespace kuz::sales::panel
