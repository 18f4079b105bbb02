#pragma once

#include "NubePMSFixture.h"
#include "hotel/EnlaceHotel.h"

#include <QString>
#include <QStringList>

namespace kuz::test {

// The cloud PMS and the hotel's JSON service as one test server, over a small site: department
// 1 (concepts 120 in the morning, 130 for tips) and 2; ticket 41 of department 1 with product 12
// at 2.50 twice (1 and 2 units, a description with quotes and an apostrophe), half a unit of
// product 7 (no description) between them, and product 12 of another family; other tickets,
// departments and delivery note 15 around it. Room 807 is cached occupied on folio 77; payment
// method 3 has the fixed folio 900, method 4 none.
class CanalHttpTest : public NubePMSTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A payment of ticket 41 of department 1 to room 807 in the morning shift, 2 covers, by
    // method 3.
    static hotel::CargoFront cargo(const char *importe, const char *comida = "0",
        const char *bebida = "0", const char *otros = "0", const char *tips = "0");
    // "Dpto|Ticket|Hab|Pax|Precio|Comida|Bebida|Otros|Tips|Moneda|Codigohot|EsContado|Entregado"
    // per posting-log row, in the order written.
    QStringList filas();
    // The bodies of the requests received, in turn.
    QStringList cuerpos() const;

    QStringList m_preguntas;
    QList<int> m_respuestas; // what the question box answers, in turn (-1 yes, 0 no)

private:
    decltype(terminal::EnlacesTerminal::pregunta) m_pregunta;
    QString m_moneda;
};

} // namespace kuz::test
