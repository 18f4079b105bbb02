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

Result<QString> EnlaceHotel::ConsultaHabitacion(const QString &, int)
{
    return kSinConexionFrontOffice;
}

Result<QString> EnlaceHotel::ConsultaHabitacionPMSCloud(const QString &, int)
{
    return kSinConexionFrontOffice;
}

Result<QString> EnlaceHotel::ConsultaFolioPMSCloud(const QString &, int)
{
    return kSinConexionFrontOffice;
}

Result<bool> EnlaceHotel::CompruebaSaldoHabitacion(const QString &, int, Importe)
{
    return false;
}

Result<bool> EnlaceHotel::CompruebaCreditoHabitacion(const QString &, int, Importe)
{
    return false;
}

Status EnlaceHotel::registraSaldoHabitacion(const QString &, int, Importe)
{
    return Status::failure(kSinConexionFrontOffice);
}

Status EnlaceHotel::registraCreditoHabitacion(const QString &, int, Importe)
{
    return Status::failure(kSinConexionFrontOffice);
}

Result<bool> EnlaceHotel::CompruebaDesvioPMS(int, int)
{
    return false;
}

Result<int> EnlaceHotel::CompruebaDesvioServerPMS(int, int)
{
    return 0;
}

bool EsAvisoConsultaHabitacion(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const QString *aviso : { &kHabitacionLibre, &kHabitacionInexistente,
             &kHabitacionLibreOInexistente, &kSinConexionFrontOffice, &kSinConexionFront })
        if (t == *aviso)
            return true;
    return false;
}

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

Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento)
{
    return EnlaceInstalado().ConsultaHabitacion(habitacion, IdDepartamento);
}

Result<QString> ConsultaHabitacionPMSCloud(const QString &habitacion, int IdDepartamento)
{
    return EnlaceInstalado().ConsultaHabitacionPMSCloud(habitacion, IdDepartamento);
}

Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento)
{
    return EnlaceInstalado().ConsultaFolioPMSCloud(folio, IdDepartamento);
}

Result<bool> CompruebaSaldoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return EnlaceInstalado().CompruebaSaldoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> CompruebaCreditoHabitacion(
    const QString &habitacion, int IdDepartamento, Importe importe)
{
    return EnlaceInstalado().CompruebaCreditoHabitacion(habitacion, IdDepartamento, importe);
}

Result<bool> CompruebaDesvioPMS(int IdDepartamento, int IdCodFormaPago)
{
    return EnlaceInstalado().CompruebaDesvioPMS(IdDepartamento, IdCodFormaPago);
}

Result<int> CompruebaDesvioServerPMS(int IdDepartamento, int IdCodFormaPago)
{
    return EnlaceInstalado().CompruebaDesvioServerPMS(IdDepartamento, IdCodFormaPago);
}

} // namespace kuz::hotel
