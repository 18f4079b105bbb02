#pragma once

#include "hotel/CreditoHabitacion.h"
#include "hotel/EnlaceDelegado.h"
#include "hotel/FuentesHabitacion.h"

#include <memory>

// The room side of the hotel link: room answers, bill facts, the room's detail, and the credit
// and deposit checks with their records, each reader over the room source the terminal's
// settings pick. Postings, diversions and the business date are those of `postings`.
namespace kuz::hotel {

class EnlaceHabitaciones : public EnlaceDelegado
{
public:
    explicit EnlaceHabitaciones(std::shared_ptr<EnlaceHotel> postings);

    QString AllIncHabitacion(const QVariant &habitacion, int dpto) override;
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override;
    QString IdiomaHabitacion(const QVariant &habitacion, int dpto) override;
    Result<QString> ConsultaHabitacion(const QString &habitacion, int IdDepartamento) override;
    Result<QString> ConsultaHabitacionPMSCloud(
        const QString &habitacion, int IdDepartamento) override;
    Result<QString> ConsultaFolioPMSCloud(const QString &folio, int IdDepartamento) override;
    Result<QString> MuestraDetalleHabitacion(
        const QString &habitacion, int IdDepartamento) override;
    Result<bool> CompruebaSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
    Result<bool> CompruebaCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
    Result<bool> registraSaldoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
    Result<bool> registraCreditoHabitacion(
        const QString &habitacion, int IdDepartamento, Importe importe) override;
};

// The answer for an occupied room of the file or the cache: the trimmed guest, " (", the
// reservation, ")".
QString HuespedYReserva(const FichaHabitacion &ficha);
// The detail text of an occupied room's record (lines joined by CR LF).
QString DetalleHabitacion(const FichaHabitacion &ficha, bool conFianza);

} // namespace kuz::hotel
