/*
 * Points the terminal's global settings at one local test server and fixes the clock, so that the
 * cloud PMS code runs against known data. Setting up saves the globals before changing them, and
 * tearing down puts them back, because later tests in the same process share them. The notice hook
 * is swapped for one that fills a list, and the cache is read back as joined text that the tests
 * compare whole.
 */
#include "NubePMSFixture.h"

#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace kuz::test {

using platform::Clock;
using platform::Db;
using platform::Importe;

void NubePMSTest::SetUp()
{
    DbTest::SetUp();
    // A return from the base set-up does not stop this one; without the check the globals would be
    // changed for a test whose body will not run.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_param = terminal::Param;
    m_cadena = terminal::lCodigoCadena;
    m_hotel = terminal::lCodigoHotel;
    m_aviso = terminal::enlacesTerminal().aviso;
    terminal::enlacesTerminal().aviso
        = [this](const QString &m, const QString &t, const QString &) {
              m_avisos << t + QStringLiteral(": ") + m;
          };
    m_servidor = std::make_unique<HttpTestServer>();
    terminal::lCodigoCadena = QStringLiteral("CAD");
    terminal::lCodigoHotel = QStringLiteral("H1");
    terminal::DesvioPMS = false;
    terminal::CodHotelDesvioPMS = QStringLiteral("H9");
    terminal::Param.lURLServidorPMS = m_servidor->url();
    terminal::Param.lURLServidorPMSBlanco = m_servidor->url() + QStringLiteral("/blanco");
    terminal::Param.lURLServicioTakhysGetHabs = m_servidor->url() + QStringLiteral("/habs");
    terminal::Param.lAuthServicioPMSOracle = QStringLiteral("Token abc");
    terminal::Param.lUserNameAuth = QStringLiteral("usuario");
    terminal::Param.lpasswordAuth = kClave;
    terminal::Param.lTimeOutPMS = 5000;
    terminal::Param.lBusquedaRapidaPMSCloud = 0;
    terminal::Param.lNoEsPCWindows10 = 0;
    terminal::Param.lLimiteCredito = QStringLiteral("1");
    Clock::set(QDateTime(QDate(2026, 3, 15), QTime(1, 30)));
}

void NubePMSTest::TearDown()
{
    m_servidor.reset();
    terminal::Param = m_param;
    terminal::lCodigoCadena = m_cadena;
    terminal::lCodigoHotel = m_hotel;
    // These two were not saved in SetUp, so they go back to fixed values.
    terminal::DesvioPMS = false;
    terminal::CodHotelDesvioPMS.clear();
    // The hook set in SetUp captures this fixture, so it must be gone before the fixture is
    // destroyed.
    terminal::enlacesTerminal().aviso = m_aviso;
    Clock::reset();
    DbTest::TearDown();
}

QStringList NubePMSTest::cache()
{
    QStringList out;
    auto r = db().query(QStringLiteral(
        "SELECT HABITACION, ESTADO, NOMBRE1, ID, IDFOLIO, RESERVA, ENTRADA, SALIDA, SERVICIOS1, "
        "PAX1, Tiene_Credito, Credito_disponible FROM PMS_LOBHABIT ORDER BY IdFila"));
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    if (!r.ok())
        return out;
    for (const QSqlRecord &f : *r) {
        QStringList c;
        for (int i = 0; i < 6; ++i)
            c << f.value(i).toString();
        // A null date gives an empty field, as in the row of a folio without stay from the second
        // address.
        for (int i : { 6, 7 })
            c << (f.value(i).isNull() ? QString() : Db::toDate(f.value(i)).toString(Qt::ISODate));
        c << f.value(8).toString() << f.value(9).toString() << f.value(10).toString();
        // An amount that cannot be converted shows as the largest one, so it is not mistaken for
        // zero.
        c << Importe::fromVariant(f.value(11), Importe()).valueOr(Importe::max()).toSqlText();
        out << c.join(u'|');
    }
    return out;
}

void NubePMSTest::cacheaPrevia()
{
    sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, ID, IDFOLIO, "
                       "RESERVA) VALUES ('807', 'O', 'Luis Gil', 77, 77, 807)"));
}

// Spelled out instead of built from kClave, so it has to follow the user and password given in
// SetUp.
QByteArray basicEsperado()
{
    return "Basic " + QByteArray("usuario:clave-secreta").toBase64();
}

} // namespace kuz::test
