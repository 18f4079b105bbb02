#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QSqlRecord>
#include <QString>

#include <vector>

// The product search every window shares: the catalogue read once, then narrowed in memory by a
// fragment of the description or of the barcode, compared folded so that both engines list the
// same rows.
namespace kuz::data {

// `texto` as the search compares it: case folded and Spanish accents dropped ("Café" and "CAFE"
// are "cafe", "Pingüino" is "pinguino"), the ñ kept apart from the n.
QString pliegaBusqueda(const QString &texto);

// A LIKE pattern that finds `texto` anywhere, its own "%", "_" and "!" taken literally (the
// statement says ESCAPE '!').
QString patronContiene(const QString &texto);

// The products not deactivated, in family and code order, each with its description and
// barcode folded once: a keystroke then costs no statement. Each row holds IdCategoria,
// IdProducto, Descripcion, CodigoBarras, Precio to Precio3, CFondo and CTexto.
class CatalogoBusqueda
{
public:
    enum class Campo { Descripcion, CodigoBarras };

    platform::Status carga(platform::Db &db);
    int size() const { return int(m_filas.size()); }

    // The first `maximo` rows whose field, folded, holds `texto` folded, in catalogue order; an
    // empty text holds in every row. A "%" or "_" typed is that character.
    platform::Rows filtra(Campo campo, const QString &texto, int maximo) const;

private:
    std::vector<QSqlRecord> m_filas;
    std::vector<QString> m_descripciones;
    std::vector<QString> m_codigos;
};

} // namespace kuz::data
