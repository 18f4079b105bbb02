/*
 * Points the terminal's global settings at a temporary folder and an empty site, and undoes that
 * after the test. SetUp() prepares the globals, the drive mapping and the notice handlers; the
 * test then picks a source with usa() and fills it through fichero(), cache() or folio(). What the
 * handlers catch gathers in avisos. Since the globals outlive the fixture, a setting added to
 * SetUp() needs its counterpart in TearDown().
 */
#include "HabitacionesFixture.h"

#include "hotel/EnlaceHotel.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/HotelSql.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kuz::test {

using platform::Modal;
using platform::Paths;

void HabitacionesTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    m_param = terminal::Param;
    ASSERT_TRUE(m_dir.isValid());
    carpeta = m_dir.path() + QStringLiteral("/HOTEL/");
    QDir().mkpath(carpeta);
    // Drive C: maps to the temporary folder, so cFrontInput and the file that fichero() writes
    // under carpeta are one and the same; the two paths must change together.
    Paths::setDriveRoot(u'C', m_dir.path() + u'/');
    terminal::cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
    terminal::lCodigoHotel = QStringLiteral("1");
    terminal::DesvioPMS = false;
    terminal::DesvioServerPMS = false;
    terminal::CodHotelDesvioPMS.clear();
    hotel::ReiniciaEnlaceHotel();
    // Rejecting the dialog once its text is kept lets the code under test go on without a user.
    // This handler and the one below hold `this`, so neither may outlive the fixture.
    Modal::script([this](QDialog &d) {
        avisos << textoDialogo(d);
        d.reject();
    });
    m_aviso = terminal::enlacesTerminal().aviso;
    terminal::enlacesTerminal().aviso
        = [this](const QString &m, const QString &t, const QString &) {
              avisos << t + QStringLiteral(": ") + m;
          };
    if (isPostgres()) {
        const platform::Status st = InstalaHotelSql(db());
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
    }
}

void HabitacionesTest::TearDown()
{
    Modal::script({});
    terminal::enlacesTerminal().aviso = m_aviso;
    terminal::Param = m_param;
    terminal::lActivaConexionFrontSQL = false;
    terminal::cFrontInput.clear();
    terminal::DesvioPMS = false;
    terminal::DesvioServerPMS = false;
    terminal::CodHotelDesvioPMS.clear();
    Paths::clearDriveRoots();
    hotel::ReiniciaEnlaceHotel();
    DbTest::TearDown();
}

void HabitacionesTest::usa(Fuente fuente)
{
    // All four settings are written on each call, so a second call in one test leaves nothing of
    // the first. OleDb is the case with the first three off and lAdvantage at "1".
    terminal::lActivaConexionFrontSQL = fuente == Fuente::HotelSQL;
    terminal::Param.lActivadaConexionPMSCloud = fuente == Fuente::Nube ? 1 : 0;
    terminal::Param.lActivaconexionLobhabitBBDD = fuente == Fuente::Cache ? 1 : 0;
    terminal::Param.lAdvantage
        = fuente == Fuente::DBase ? QStringLiteral("0") : QStringLiteral("1");
}

void HabitacionesTest::fichero(
    const std::vector<RegistroLobHabit> &registros, const QString &sinCampo)
{
    EscribeLobHabit(carpeta + QStringLiteral("LOBHABIT.DBF"), registros, sinCampo);
}

void HabitacionesTest::cache(const QString &habitacion, const QString &estado,
    const QString &nombre, const QVariant &reserva, const QString &extra)
{
    auto r = db().exec(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, "
                                      "RESERVA, ALERTAPMS) VALUES (?, ?, ?, ?, ?)"),
        { habitacion, estado, nombre, reserva.isValid() ? reserva : QVariant(), extra });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
}

void HabitacionesTest::folio(const QString &habitacion, const QString &situacion, int tipo,
    const QString &nombre, const QString &ocupante, const QVariant &limite, qint64 reserva,
    const QString &hotel, bool externo)
{
    if (!isPostgres())
        return;
    // externo is bound as 1 or 0 and made a boolean by the comparison in the statement.
    auto r = db().exec(
        QStringLiteral("INSERT INTO dbo.folios (codigohot, habitacion, situacion_folio, "
                       "fk_tipo_folio, nombre, ocupante, limite_credito, fk_id_dreserva, externo) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, (? <> 0))"),
        { hotel, habitacion, situacion, tipo, nombre, ocupante, limite, reserva, externo ? 1 : 0 });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
}

int HabitacionesTest::cuenta(const QString &sql, const QVariantList &v)
{
    auto r = db().scalar(sql, v);
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    // -1 matches no real row count, so a failed query can't pass for an empty table.
    return r.ok() ? r->toInt() : -1;
}

} // namespace kuz::test
