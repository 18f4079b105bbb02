#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kuz::data {

// The stock families (`ALM_Familias`), their articles (`ALM_ARTICULOS`) and each day's entries
// and exits per department (`ALM_EntSal`). Nothing here is linked to the sales catalogue.

// Every family, by code: IdFamilia, Descripcion.
platform::Result<platform::Rows> FamiliasAlmacen(platform::Db &db);

// A new family, or a new description for family `codigo`. A code already taken comes back
// with the database's error in `fallo` (DbError::isUniqueViolation) for the window's notice.
platform::Status GuardaFamiliaAlmacen(platform::Db &db, int codigo, const QString &descripcion,
    bool alta, platform::DbError *fallo = nullptr);

// The articles of family `familia`, by code: every column of ALM_ARTICULOS.
platform::Result<platform::Rows> ArticulosFamiliaAlmacen(platform::Db &db, int familia);

struct ArticuloAlmacen
{
    int familia = 0;
    int codigo = 0;
    QString descripcion;
    platform::Importe precioCoste;
    QString unidad;
};

// A new article of its family, or new description, cost and unit for the one it names (a
// change that finds no row writes nothing). A taken code as for families.
platform::Status GuardaArticuloAlmacen(platform::Db &db, const ArticuloAlmacen &articulo, bool alta,
    platform::DbError *fallo = nullptr);

// The code a new article of family `familia` is offered: the family's highest code plus one,
// or the family's code followed by "01" while it has none (3 gives 301).
platform::Result<QString> CodigoPropuestoArticulo(platform::Db &db, int familia);

// The units of measure in their order.
platform::Result<QStringList> UnidadesMedida(platform::Db &db);

// The articles whose description holds `patron` (a LIKE pattern with "\" as its escape, the
// typed text already made literal), both sides lowered: IdProducto, IdFamilia, Descripcion.
// An empty pattern lists them all, by family and code.
platform::Result<platform::Rows> BuscaArticulosAlmacen(platform::Db &db, const QString &patron);

// The movements of department `departamento` on `fecha`: every column of ALM_EntSal.
platform::Result<platform::Rows> MovimientosAlmacenDia(
    platform::Db &db, int departamento, const QDate &fecha);

struct EntradaAlmacen
{
    QDate fecha;
    int departamento = 0;
    int familia = 0;
    int articulo = 0;
    QString descripcion; // written only when the day's row is created
    platform::Importe entrada;
    platform::Importe salida;
    QString unidad;
};

// The day's quantities of one article in one department, as typed: the row of that day,
// department and article is created, or its quantities, unit and cost replaced (never added
// to), in one statement, so that two terminals recording the same article leave one row.
// The cost is (in - out) times the article's cost price, 0 for an article not on file.
platform::Status RegistraEntradaAlmacen(platform::Db &db, const EntradaAlmacen &entrada);

// The quantity out of movement `id`, its cost recomputed from its own quantity in and its
// article's present cost price.
platform::Status RegistraSalidaAlmacen(platform::Db &db, qint64 id, platform::Importe salida);

platform::Status BorraMovimientoAlmacen(platform::Db &db, qint64 id);

} // namespace kuz::data
