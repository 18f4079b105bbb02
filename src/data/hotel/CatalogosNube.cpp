/*
 * Supplies the query that lists a cloud catalogue's local copy and replaces that copy whole. The
 * `catalogo` argument picks the table, its key type and its statements, so a new enum value would
 * need a branch at each choice.
 */
#include "data/hotel/CatalogosNube.h"

#include "data/catalogo/FallosSentencia.h"

namespace kuz::data {

using platform::Db;
using platform::Status;
using platform::Transaction;

QString FuenteCatalogoNube(CatalogoNube catalogo)
{
    return catalogo == CatalogoNube::Conceptos
        ? QStringLiteral("SELECT * FROM PMS_CONCEPTOS ORDER BY NOMBRE")
        : QStringLiteral("SELECT * FROM PMS_TIPOS_PAGO ORDER BY DESCRIPCION");
}

Status ReemplazaCatalogoNube(
    Db &db, CatalogoNube catalogo, const std::vector<EntradaCatalogoNube> &entradas)
{
    const bool conceptos = catalogo == CatalogoNube::Conceptos;
    std::vector<QVariantList> filas;
    filas.reserve(entradas.size());
    // Prepared before the transaction opens, to keep it short. An id of 7 is bound as the text "7"
    // for concepts and as the number 7 for payment types.
    for (const EntradaCatalogoNube &e : entradas)
        // The concepts' key is a text column: the id's digits.
        filas.push_back({ conceptos ? QVariant(QString::number(e.id)) : QVariant(e.id), e.nombre });
    Transaction t(db);
    if (!t.active())
        return falloBd(db, t.error());
    if (auto r = db.exec(conceptos ? QStringLiteral("DELETE FROM PMS_CONCEPTOS")
                                   : QStringLiteral("DELETE FROM PMS_TIPOS_PAGO"));
        !r.ok())
        return falloBd(db, r.error());
    // An empty list skips the inserts but still commits, which leaves the catalogue empty.
    if (!filas.empty()) {
        auto r = db.execEach(conceptos
                ? QStringLiteral("INSERT INTO PMS_CONCEPTOS (ID, NOMBRE) VALUES (?, ?)")
                : QStringLiteral("INSERT INTO PMS_TIPOS_PAGO (CODIGO, DESCRIPCION) VALUES (?, ?)"),
            filas);
        if (!r.ok())
            return falloBd(db, r.error());
    }
    if (Status s = t.commit(); !s.ok())
        return falloBd(db, s.error());
    return {};
}

} // namespace kuz::data
