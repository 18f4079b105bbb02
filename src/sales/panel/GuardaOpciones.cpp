/*
 * Writes an editor's option page and its saved templates to the database. A save first keeps the
 * buttons that have a caption and a slot in range, sorts them, then inside one transaction deletes
 * old rows and inserts one per button; a family copy repeats this for the other products of the
 * family. The table kind picks both the SQL and the order of the bound values, so the two must
 * change together. Template saves follow the same path behind a header row, whose number keys the
 * attribute buttons. botonesConTexto prepares the input from an editor's controls and the shared
 * option arrays.
 */
#include "sales/panel/GuardaOpciones.h"

#include "data/catalogo/Catalogo.h"
#include "platform/db/Db.h"
#include "sales/panel/EscrituraPanel.h"
#include "sales/panel/OpcionesPanel.h"

#include <QLabel>
#include <QSqlRecord>

#include <algorithm>
#include <functional>

namespace kuz::sales::panel {

using namespace platform;

namespace {

// Two terminals saving pages of one family take turns: the second one's delete then sees the
// first one's rows. SQLite's writers are already one at a time.
Status bloqueaFamilia(Db &db, int idCategoria)
{
    auto r = bloqueaFila(db,
        QStringLiteral("SELECT IdCategoria FROM Categorias WHERE IdCategoria = ?"),
        { idCategoria });
    return r.ok() ? Status() : Status::failureOf(r);
}

// The statements of one page table. Both deletes bind IdCategoria and then IdProducto, so the
// caller passes the same pair to either; the inserts take the values insertaFilas builds, in the
// order of their column lists.
struct SqlTabla
{
    QString borraProducto;
    QString borraFamilia; // the other products' rows: the product's own were just written
    QString inserta;
    QString insertaSinPrecio {}; // Atributos: Precio and DescLibre left to the table's defaults
};

// The statements are function statics, so the returned reference stays valid after the call and
// callers may hold it through a whole save.
const SqlTabla &sqlTabla(TablaPagina t)
{
    static const SqlTabla atributos {
        QStringLiteral("DELETE FROM Atributos WHERE IdCategoria = ? AND IdProducto = ?"),
        QStringLiteral("DELETE FROM Atributos WHERE IdCategoria = ? AND IdProducto <> ?"),
        QStringLiteral("INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, "
                       "Codigo, Descripcion, CFondo, CTexto, Orden, Precio, DescLibre) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QStringLiteral("INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, "
                       "Codigo, Descripcion, CFondo, CTexto, Orden) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
    };
    static const SqlTabla nexo {
        QStringLiteral("DELETE FROM Nexo WHERE IdCategoria = ? AND IdProducto = ?"),
        QStringLiteral("DELETE FROM Nexo WHERE IdCategoria = ? AND IdProducto <> ?"),
        QStringLiteral("INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Orden, "
                       "Descripcion, CFondo, CTexto) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
    };
    static const SqlTabla grupos {
        QStringLiteral("DELETE FROM Grupos_Articulos WHERE IdCategoria = ? AND IdProducto = ?"),
        QStringLiteral("DELETE FROM Grupos_Articulos WHERE IdCategoria = ? AND IdProducto <> ?"),
        QStringLiteral("INSERT INTO Grupos_Articulos (IdCategoria, IdProducto, Categoria, Codigo, "
                       "Orden, CFondo, CTexto) VALUES (?, ?, ?, ?, ?, ?, ?)"),
    };
    switch (t) {
    case TablaPagina::Nexo:
        return nexo;
    case TablaPagina::GruposArticulos:
        return grupos;
    case TablaPagina::Atributos:
        break;
    }
    return atributos;
}

// Editors give -1 for an empty tag, and 0 is a real value: with a default of 9, tag -1 is stored
// as 9 and tag 0 stays 0.
int conDefecto(int tag, int defecto)
{
    return tag < 0 ? defecto : tag;
}

// The buttons a page keeps, in slot order: those with a caption, within the table's range.
std::vector<BotonGuardado> botonesDePagina(const PaginaGuardada &p)
{
    // The range depends on the table: Atributos takes the whole page, the other two stop at
    // kUltimoBotonComposicion, so a captioned button at slot 40 is kept for Atributos and dropped
    // for Nexo.
    const int ultimo
        = p.tabla == TablaPagina::Atributos ? kSlotsOpcion - 1 : kUltimoBotonComposicion;
    std::vector<BotonGuardado> out;
    for (const BotonGuardado &b : p.botones)
        if (b.posicion >= 0 && b.posicion <= ultimo && !b.descripcion.isEmpty())
            out.push_back(b);
    // A stable sort keeps two buttons given for the same slot in the order they arrived, so the
    // insert order is fully determined by the input.
    std::stable_sort(out.begin(), out.end(),
        [](const BotonGuardado &a, const BotonGuardado &b) { return a.posicion < b.posicion; });
    return out;
}

// The rows of one product. `familia` tells a family copy's rows from the product's own.
Status insertaFilas(Db &db, const PaginaGuardada &p, const std::vector<BotonGuardado> &botones,
    int idProducto, CopiaFamilia familia)
{
    const bool menu = familia == CopiaFamilia::Menu;
    const SqlTabla &tabla = sqlTabla(p.tabla);
    // The short insert has nine placeholders and the full one eleven. This choice and the `!menu`
    // test that appends price and free description below must agree, or the values no longer fit
    // the statement.
    const QString &sql
        = menu && p.tabla == TablaPagina::Atributos ? tabla.insertaSinPrecio : tabla.inserta;
    for (const BotonGuardado &b : botones) {
        QString descripcion = b.descripcion;
        // With a cut of 50, a caption of 60 characters is stored as 50 for the edited product, but
        // a Menu copy into Nexo stores all 60 for the others. Without a cut length the caption is
        // never shortened.
        const bool enteraEnCopia = menu && p.tabla == TablaPagina::Nexo;
        if (p.corteDescripcion && !enteraEnCopia)
            descripcion = descripcion.left(*p.corteDescripcion);
        const int fondo = conDefecto(b.fondo, p.fondoVacio);
        const int texto = conDefecto(b.texto, p.textoVacio);
        QVariantList v { p.idCategoria, idProducto };
        // Each case follows the column order of its own INSERT: the position comes first in
        // Atributos but after the article in the other two, and Grupos_Articulos has no caption
        // column.
        switch (p.tabla) {
        case TablaPagina::Atributos:
            v << b.posicion << b.categoria << b.producto << descripcion << fondo << texto
              << (p.ordenAtributos ? b.posicion : 0);
            if (!menu)
                v << b.precio.toVariant() << (b.descLibre ? 1 : 0);
            break;
        case TablaPagina::Nexo:
            v << b.categoria << b.producto << b.posicion << descripcion << fondo << texto;
            break;
        case TablaPagina::GruposArticulos:
            v << b.categoria << b.producto << b.posicion << fondo << texto;
            break;
        }
        if (Status s = ejecuta(db, sql, v); !s.ok())
            return s;
    }
    return {};
}

// Turns the outcome into a Status with the database's error, so that inside a transaction a
// failure here undoes the save like any other failed step.
Status sella(Db &db, const char *tabla)
{
    auto r = data::SellaTabla(db, QLatin1String(tabla));
    if (!r.ok())
        return falloBd(db, r);
    return {};
}

} // namespace

// Example: saving product 8 of a family with products 7, 8 and 9 rewrites the rows of 8; with a
// copy, the rows of all products except 8 are then deleted and those of 7 and 9 inserted. A page
// with no usable buttons still runs the deletes, which is how a page is emptied.
Status GuardaPaginaOpciones(Db &db, const PaginaGuardada &p, CopiaFamilia copia)
{
    const std::vector<BotonGuardado> botones = botonesDePagina(p);
    const SqlTabla &sql = sqlTabla(p.tabla);
    return enTransaccion(db, [&]() -> Status {
        // The lock has to come before the first delete, since the turn-taking between terminals
        // rests on it.
        if (Status s = bloqueaFamilia(db, p.idCategoria); !s.ok())
            return s;
        if (Status s = ejecuta(db, sql.borraProducto, { p.idCategoria, p.idProducto }); !s.ok())
            return s;
        // The edited product is written with CopiaFamilia::No whatever copy was asked for, so its
        // price and free description are stored even in a Menu copy.
        if (Status s = insertaFilas(db, p, botones, p.idProducto, CopiaFamilia::No); !s.ok())
            return s;
        if (copia == CopiaFamilia::No)
            return {};
        // The product keeps the rows written above (with Precio, DescLibre and the cut caption);
        // the family copy writes every other product of the family.
        if (Status s = ejecuta(db, sql.borraFamilia, { p.idCategoria, p.idProducto }); !s.ok())
            return s;
        // Read inside the transaction and after the family lock, so the list belongs to the same
        // unit of work as the rows written from it.
        auto productos
            = db.query(QStringLiteral("SELECT IdProducto FROM Productos WHERE IdCategoria = ? "
                                      "ORDER BY IdProducto"),
                { p.idCategoria });
        if (!productos.ok())
            return falloBd(db, productos);
        for (const QSqlRecord &r : *productos) {
            const int producto = r.value(0).toInt();
            // The delete above spared this product's rows; inserting them again would double them.
            if (producto == p.idProducto)
                continue;
            if (Status s = insertaFilas(db, p, botones, producto, copia); !s.ok())
                return s;
        }
        // An Identica copy ends here. Only a Menu copy changes Productos, and therefore only that
        // one has to stamp the table.
        if (copia != CopiaFamilia::Menu)
            return {};
        // Reaches the edited product too, as the condition names just the family.
        if (Status s = ejecuta(db,
                QStringLiteral("UPDATE Productos SET Compuesto = 1 WHERE IdCategoria = ?"),
                { p.idCategoria });
            !s.ok())
            return s;
        return sella(db, "PRODUCTOS");
    });
}

// The position is the control's index, and the same index reads the caption, both tags, the two
// identity arrays and the shared price and free-description arrays. Those arrays must therefore
// still describe the page on screen when this runs.
std::vector<BotonGuardado> botonesConTexto(
    const ControlesPanel &p, const PorBoton<int> &categorias, const PorBoton<int> &productos)
{
    std::vector<BotonGuardado> out;
    // The arrays hold one entry per slot of the page, so a panel with more buttons is read only up
    // to kSlotsOpcion, and one with fewer only up to its own count.
    const int n = std::min(p.nBotones(), kSlotsOpcion);
    for (int i = 0; i < n; ++i) {
        const QLabel *rotulo = (*p.lBoton)(i);
        if (rotulo->text().isEmpty())
            continue;
        BotonGuardado b;
        b.posicion = i;
        b.categoria = categorias[size_t(i)];
        b.producto = productos[size_t(i)];
        b.descripcion = rotulo->text();
        b.fondo = tag((*p.bBoton)(i));
        b.texto = tag(rotulo);
        b.precio = OpcionSuplemento[size_t(i)];
        b.descLibre = BotonDescLibre[size_t(i)];
        out.push_back(b);
    }
    return out;
}

// ---- Templates ----

TipoPlantilla tipoPlantillaActual()
{
    // Any text other than "Combinados", an empty one included, counts as the attribute kind;
    // CargaBotonesPlantilla draws the same line.
    return cTipoPlantilla == u"Combinados" ? TipoPlantilla::Combinados : TipoPlantilla::Atributos;
}

Result<std::vector<FilaPlantilla>> ListaPlantillas(Db &db, TipoPlantilla tipo)
{
    const bool combinados = tipo == TipoPlantilla::Combinados;
    // Both queries return key, name and master flag in that order so that one loop reads them. The
    // combined kind has the name as its key and a constant 0 as flag.
    auto r = db.query(combinados
            ? QStringLiteral("SELECT Descripcion, Descripcion, 0 FROM PlantillaCombinados "
                             "ORDER BY ID")
            : QStringLiteral("SELECT IdCodPlantilla, Descripcion, Maestra FROM Plantillas "
                             "ORDER BY IdCodPlantilla"));
    if (!r.ok())
        return Result<std::vector<FilaPlantilla>>::failureOf(falloBd(db, r));
    std::vector<FilaPlantilla> out;
    for (const QSqlRecord &f : *r) {
        FilaPlantilla fila;
        fila.clave = combinados ? QVariant(f.value(0).toString()) : QVariant(f.value(0).toInt());
        fila.descripcion = f.value(1).toString();
        fila.maestra = !f.value(2).isNull() && f.value(2).toInt() != 0;
        out.push_back(fila);
    }
    return out;
}

// A yes here is only a snapshot: another terminal can save the name before GuardaPlantilla runs,
// which is why that one also handles the unique violation.
Result<bool> ExistePlantilla(Db &db, TipoPlantilla tipo, const QString &nombre)
{
    auto r = db.scalar(tipo == TipoPlantilla::Combinados
            ? QStringLiteral("SELECT COUNT(*) FROM PlantillaCombinados WHERE Descripcion = ?")
            : QStringLiteral("SELECT COUNT(*) FROM Plantillas WHERE Descripcion = ?"),
        { nombre });
    if (!r.ok())
        return Result<bool>::failureOf(falloBd(db, r));
    return r->toInt() > 0;
}

namespace {

// Deletes a template's buttons and then its header. It opens no transaction itself; both callers
// run it inside theirs, so the two deletes stand or fall together.
Status borraPlantillaEn(Db &db, TipoPlantilla tipo, const QString &nombre)
{
    if (tipo == TipoPlantilla::Combinados) {
        // ID in this table holds the template's name, as GuardaPlantilla writes it, so the buttons
        // are found without reading the header.
        if (Status s
            = ejecuta(db, QStringLiteral("DELETE FROM ProductosPlantillaCombinados WHERE ID = ?"),
                { nombre });
            !s.ok())
            return s;
        return ejecuta(db, QStringLiteral("DELETE FROM PlantillaCombinados WHERE Descripcion = ?"),
            { nombre });
    }
    // The buttons are keyed by number and the subquery finds that number through the header, so
    // the header has to go last: deleted first, it would leave the buttons with nothing to match.
    if (Status s = ejecuta(db,
            QStringLiteral("DELETE FROM PlantillaAtributos WHERE IdCodPlantilla IN "
                           "(SELECT IdCodPlantilla FROM Plantillas WHERE Descripcion = ?)"),
            { nombre });
        !s.ok())
        return s;
    return ejecuta(db, QStringLiteral("DELETE FROM Plantillas WHERE Descripcion = ?"), { nombre });
}

Status nombreOcupado(const QString &nombre)
{
    return Status::failure(
        QStringLiteral("La plantilla [%1] ya existe").arg(nombre), kPlantillaExistente);
}

} // namespace

// Unlike a page save, both kinds keep every slot below kSlotsOpcion, so a combined template may
// hold buttons above kUltimoBotonComposicion.
Status GuardaPlantilla(Db &db, const PlantillaGuardada &p, bool sustituye)
{
    std::vector<BotonGuardado> botones;
    for (const BotonGuardado &b : p.botones)
        if (b.posicion >= 0 && b.posicion < kSlotsOpcion && !b.descripcion.isEmpty())
            botones.push_back(b);
    std::stable_sort(botones.begin(), botones.end(),
        [](const BotonGuardado &a, const BotonGuardado &b) { return a.posicion < b.posicion; });
    const bool combinados = p.tipo == TipoPlantilla::Combinados;

    return enTransaccion(db, [&]() -> Status {
        // The old template goes in the same transaction as the new one arrives, so a failure in a
        // later insert brings the old one back.
        if (sustituye) {
            if (Status s = borraPlantillaEn(db, p.tipo, p.nombre); !s.ok())
                return s;
        }
        auto clave = db.insertReturning(combinados
                ? QStringLiteral("INSERT INTO PlantillaCombinados (Descripcion, cFondo, cTexto) "
                                 "VALUES (?, 15, 1) RETURNING ID")
                : QStringLiteral("INSERT INTO Plantillas (Descripcion, cFondo, cTexto, Maestra) "
                                 "VALUES (?, ?, ?, ?) RETURNING IdCodPlantilla"),
            combinados ? QVariantList { p.nombre }
                       : QVariantList { p.nombre, p.cFondo, p.cTexto, p.maestra ? 1 : 0 });
        if (!clave.ok()) {
            // The error is examined right after the failed insert, before another statement on
            // this connection can replace it.
            if (db.lastError().isUniqueViolation())
                return nombreOcupado(p.nombre);
            return falloBd(db, clave);
        }
        const QString sql = combinados
            ? QStringLiteral("INSERT INTO ProductosPlantillaCombinados (ID, IdCategoria, "
                             "IdProducto, Categoria, Codigo, Orden, Descripcion, CFondo, CTexto) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            : QStringLiteral("INSERT INTO PlantillaAtributos (IdCodPlantilla, Codigo, "
                             "Descripcion, CFondo, CTexto, Maestra, DescLibre, IdCategoria, "
                             "IdProducto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const BotonGuardado &b : botones) {
            const int fondo = conDefecto(b.fondo, p.fondoVacio);
            const int texto = conDefecto(b.texto, p.textoVacio);
            // The combined rows are keyed by name and repeat the page's product beside each
            // button's article. The attribute rows are keyed by the number just returned and hold
            // the position in Codigo, with the article in IdCategoria and IdProducto; the reader
            // in OpcionesPanel.cpp selects them the same way.
            const QVariantList v = combinados
                ? QVariantList { p.nombre, p.idCategoria, p.idProducto, b.categoria, b.producto,
                      b.posicion, b.descripcion, fondo, texto }
                : QVariantList { clave->toInt(), b.posicion, b.descripcion, fondo, texto,
                      p.maestra ? 1 : 0, b.descLibre ? 1 : 0, b.categoria, b.producto };
            if (Status s = ejecuta(db, sql, v); !s.ok())
                return s;
        }
        return {};
    });
}

Status BorraPlantilla(Db &db, TipoPlantilla tipo, const QString &nombre)
{
    return enTransaccion(db, [&]() { return borraPlantillaEn(db, tipo, nombre); });
}

} // namespace kuz::sales::panel
