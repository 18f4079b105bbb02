#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// The link to the hotel's front office, as the rest of the program sees it: one interface over
// whatever channel the site uses, so that callers never branch on the channel. Until a site
// installs a link of its own the installed one knows no room and answers "" to everything.
namespace kuz::hotel {

class EnlaceHotel
{
public:
    virtual ~EnlaceHotel() = default;

    // The trimmed all-inclusive flag of an occupied room with a reservation; "" when the room
    // is not found or not occupied.
    virtual QString AllIncHabitacion(const QVariant &habitacion, int dpto) = 0;
    // The guest's name for printed bills; a free or unknown room answers what the link says
    // for it (a fixed text or "").
    virtual QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) = 0;
    // The guest's language code; "" when the hotel gives none.
    virtual QString IdiomaHabitacion(const QVariant &habitacion, int dpto) = 0;
};

// The link every caller uses.
EnlaceHotel &EnlaceInstalado();
// Installs `enlace` for the whole process; nullptr puts back the link that knows no room.
void InstalaEnlaceHotel(std::shared_ptr<EnlaceHotel> enlace);
// Start-up state (tests): the link that knows no room.
void ReiniciaEnlaceHotel();

// The installed link's answers.
QString AllIncHabitacion(const QVariant &habitacion, int dpto);
QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto);
QString IdiomaHabitacion(const QVariant &habitacion, int dpto);

} // namespace kuz::hotel
