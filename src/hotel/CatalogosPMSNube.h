#pragma once

#include "data/hotel/CatalogosNube.h"

#include <QByteArray>

#include <optional>
#include <vector>

// The cloud PMS's service concepts and payment types fetched into their local tables.
namespace kuz::hotel::nube {

// The entries of a catalogue reply: `count` items of `list`, each with a whole `id` and a text
// `name`, stored as received; a repeated `id` keeps its first item. nullopt for a reply that
// is no object, has fewer items than `count`, or an item without its `id` or `name`.
std::optional<std::vector<data::EntradaCatalogoNube>> LeeCatalogoNube(const QByteArray &cuerpo);

// Asks the hotel of `lCodigoHotel` for the catalogue ("/service?limit=1000" or "/payment") and
// replaces the local table with the reply. Without a readable answer, or when the database
// refuses the rows, the connection notice is shown (with the refusal's text), the table keeps
// its rows and false comes back.
bool ConsultaCatalogoNube(data::CatalogoNube catalogo);

} // namespace kuz::hotel::nube
