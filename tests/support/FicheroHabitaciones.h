#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace kuz::test {

// One record of the front office's room file; a Null number is left empty in the file.
struct RegistroLobHabit
{
    QString habitacion;
    QString estado = QStringLiteral("O");
    QString nombre1;
    QVariant reserva = 0;
    QString servicios1, servicios2, servicios3;
    QVariant pax1 = 0, pax2 = 0, pax3 = 0;
    QVariant saldo = 0;
    QVariant limite = 0;
    QString idioma, allinc, alerta;
    QString nombre2, nombre3;
    QString mensaje;
    QDate entrada, salida;
    bool borrado = false;
};

// Writes the room file at `ruta` (a local path) with those records; `sinCampo` leaves that
// field out of the file.
void EscribeLobHabit(const QString &ruta, const std::vector<RegistroLobHabit> &registros,
    const QString &sinCampo = {});

// One day of the hotel's planning; an invalid figure is left blank in the file.
struct DiaPlanning
{
    QDate fecha;
    QVariant serv[4];
    bool borrado = false;
};

// Writes the planning table at `ruta`, as the front office keeps it; `sinCampo` leaves that
// field out.
void EscribePlanning(
    const QString &ruta, const std::vector<DiaPlanning> &dias, const QString &sinCampo = {});

} // namespace kuz::test
