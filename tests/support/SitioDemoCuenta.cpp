/*
 * Sets the globals a bill depends on before each test and restores the saved ones afterwards,
 * around the base fixture's own setup and teardown.
 */
#include "support/SitioDemoCuenta.h"

#include "platform/core/Clock.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"

#include <QDateTime>

namespace kuz::test {

void SitioDemoCuenta::SetUp()
{
    SitioDemoImpresion::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here.
    if (IsSkipped())
        return;
    m_param = terminal::Param;
    m_perfil = printing::Perfil;
    m_moneda = terminal::cMonedaDpto;
    platform::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    terminal::cMonedaDpto = QStringLiteral("EUR");
    terminal::lLeeDeTemporal = false;
    terminal::lEsAlbaran = false;
    terminal::nAlbaran = 0;
    terminal::nTiquetActual = 0;
}

void SitioDemoCuenta::TearDown()
{
    printing::ObjImpresion.reset();
    terminal::lLeeDeTemporal = false;
    terminal::lEsAlbaran = false;
    terminal::nTiquetActual = 0;
    platform::Clock::reset();
    terminal::Param = m_param;
    printing::Perfil = m_perfil;
    terminal::cMonedaDpto = m_moneda;
    SitioDemoImpresion::TearDown();
}

} // namespace kuz::test
