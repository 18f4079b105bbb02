/*
 * Finds products by a fragment of text, in memory. CatalogoBusqueda::carga has to run before
 * filtra, which searches only what was last loaded; both fold text with pliegaBusqueda, so stored
 * and typed text compare alike. patronContiene is apart from that path and serves SQL LIKE
 * conditions.
 */
#include "data/lookups/BusquedaProductos.h"

namespace kuz::data {

using namespace platform;

QString pliegaBusqueda(const QString &texto)
{
    // Decomposing splits "é" into e and a combining mark, which the loop drops. "ñ" becomes n and
    // U+0303, which is kept and joined again by the final composition.
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (qsizetype i = 0; i < d.size(); ++i) {
        const QChar c = d.at(i);
        // The tilde of the ñ makes another letter; every other accent is dropped.
        const bool enie
            = c == QChar(0x0303) && i > 0 && (d.at(i - 1) == u'n' || d.at(i - 1) == u'N');
        if (c.category() == QChar::Mark_NonSpacing && !enie)
            continue;
        out += c;
    }
    return out.normalized(QString::NormalizationForm_C).toCaseFolded();
}

QString patronContiene(const QString &texto)
{
    QString t;
    t.reserve(texto.size() + 2);
    for (QChar c : texto) {
        // The escape character is escaped as well. For example, "5%" becomes "%5!%%".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            t += QLatin1Char('!');
        t += c;
    }
    return QLatin1Char('%') + t + QLatin1Char('%');
}

Status CatalogoBusqueda::carga(Db &db)
{
    // The three vectors are parallel: index i is the same product in each, so they are cleared and
    // filled together.
    m_filas.clear();
    m_descripciones.clear();
    m_codigos.clear();
    // LIKE and LOWER fold case differently on each engine and never fold accents: the rows are
    // matched here, alike on both.
    return db.forEach(
        QStringLiteral("SELECT IdCategoria, IdProducto, Descripcion, CodigoBarras, Precio, "
                       "Precio1, Precio2, Precio3, CFondo, CTexto FROM Productos "
                       "WHERE COALESCE(Desactivado, 0) = 0 ORDER BY IdCategoria, IdProducto"),
        {}, [this](const QSqlRecord &r) {
            m_descripciones.push_back(pliegaBusqueda(r.value(2).toString()));
            m_codigos.push_back(pliegaBusqueda(r.value(3).toString()));
            m_filas.push_back(r);
            return true;
        });
}

Rows CatalogoBusqueda::filtra(Campo campo, const QString &texto, int maximo) const
{
    const QString buscado = pliegaBusqueda(texto);
    const std::vector<QString> &plegados
        = campo == Campo::Descripcion ? m_descripciones : m_codigos;
    Rows r;
    // Stops as soon as `maximo` rows are found; a maximum of 0 gives none.
    for (size_t i = 0; i < m_filas.size() && r.size() < maximo; ++i)
        if (plegados[i].contains(buscado))
            r.append(m_filas[i]);
    return r;
}

} // namespace kuz::data
