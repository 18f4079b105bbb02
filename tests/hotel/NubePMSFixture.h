#pragma once

#include "support/DbFixture.h"
#include "support/HttpTestServer.h"
#include "terminal/Enlaces.h"
#include "terminal/TerminalParams.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace kuz::test {

// The demo hotel on the cloud: the cloud PMS, its second address and the room-list service are
// one test server; chain "CAD", hotel "H1" (diverted: "H9"); the clock at 01:30 on 15 March
// 2026; the notices shown are kept as "title: text".
class NubePMSTest : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The cache's rows in the order written: "HABITACION|ESTADO|NOMBRE1|ID|IDFOLIO|RESERVA|
    // ENTRADA|SALIDA|SERVICIOS1|PAX1|Tiene_Credito|Credito_disponible".
    QStringList cache();
    // The one occupied room cached before the test's work: 807, "Luis Gil".
    void cacheaPrevia();

    std::unique_ptr<HttpTestServer> m_servidor;
    QStringList m_avisos;

private:
    terminal::TerminalParams m_param;
    QString m_cadena;
    QString m_hotel;
    decltype(terminal::EnlacesTerminal::aviso) m_aviso;
};

inline const QString kAvisoSinConexion = QStringLiteral(
    "Error conexión: No hay conexión con PMS, los datos pueden no estar actualizados");
inline const QString kClave = QStringLiteral("clave-secreta");
// "Basic " and the Base64 of "usuario:clave-secreta".
QByteArray basicEsperado();

} // namespace kuz::test
