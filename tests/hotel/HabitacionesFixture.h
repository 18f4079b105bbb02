#pragma once

#include "support/DbFixture.h"
#include "support/FicheroHabitaciones.h"
#include "terminal/TerminalParams.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace kuz::test {

// The room side of the program's own link on an empty site: the front office's room file at
// C:\HOTEL\LOBHABIT.DBF (written by the test), the room cache, and on PostgreSQL the hotel's
// stand-ins. Every notice and message box is kept as "title: text" and closed.
class HabitacionesTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    enum class Fuente { HotelSQL, Nube, Cache, OleDb, DBase };
    // The settings that make the room readers use `fuente`.
    static void usa(Fuente fuente);

    void fichero(const std::vector<RegistroLobHabit> &registros, const QString &sinCampo = {});
    // A cache row: room, state, guest, reservation (Null when invalid), deposit SALDO.
    void cache(const QString &habitacion, const QString &estado, const QString &nombre,
        const QVariant &reserva, const QString &extra = {});
    // A folio of the hotel database for hotel "1" (or the external server's).
    void folio(const QString &habitacion, const QString &situacion, int tipo, const QString &nombre,
        const QString &ocupante = {}, const QVariant &limite = {}, qint64 reserva = 0,
        const QString &hotel = QStringLiteral("1"), bool externo = false);
    int cuenta(const QString &sql, const QVariantList &v = {});

    QStringList avisos;
    QString carpeta;

private:
    terminal::TerminalParams m_param;
    // The notice box the run installed, put back after the test.
    std::function<void(const QString &, const QString &, const QString &)> m_aviso;
    QTemporaryDir m_dir;
};

} // namespace kuz::test
