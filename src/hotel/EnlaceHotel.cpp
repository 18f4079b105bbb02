#include "hotel/EnlaceHotel.h"

#include <utility>

namespace kuz::hotel {

namespace {

class SinHotel : public EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
};

std::shared_ptr<EnlaceHotel> &instalado()
{
    static std::shared_ptr<EnlaceHotel> enlace = std::make_shared<SinHotel>();
    return enlace;
}

} // namespace

EnlaceHotel &EnlaceInstalado()
{
    return *instalado();
}

void InstalaEnlaceHotel(std::shared_ptr<EnlaceHotel> enlace)
{
    instalado() = enlace ? std::move(enlace) : std::make_shared<SinHotel>();
}

void ReiniciaEnlaceHotel()
{
    InstalaEnlaceHotel(nullptr);
}

QString AllIncHabitacion(const QVariant &habitacion, int dpto)
{
    return EnlaceInstalado().AllIncHabitacion(habitacion, dpto);
}

QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto)
{
    return EnlaceInstalado().NombreHuespedHabitacion(habitacion, dpto);
}

QString IdiomaHabitacion(const QVariant &habitacion, int dpto)
{
    return EnlaceInstalado().IdiomaHabitacion(habitacion, dpto);
}

} // namespace kuz::hotel
