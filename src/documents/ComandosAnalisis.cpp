/*
 * Keeps the menu commands by item name in a table created on first use, so registering does not
 * depend on the start-up order of static objects.
 */
#include "documents/ComandosAnalisis.h"

#include <QHash>

namespace kuz::documents {

namespace {

QHash<QString, ComandoAnalisis> &registro()
{
    static QHash<QString, ComandoAnalisis> r;
    return r;
}

} // namespace

void registraComandoAnalisis(const QString &nombreItem, ComandoAnalisis fn)
{
    registro().insert(nombreItem, std::move(fn));
}

ComandoAnalisis buscaComandoAnalisis(const QString &nombreItem)
{
    return registro().value(nombreItem);
}

} // namespace kuz::documents
