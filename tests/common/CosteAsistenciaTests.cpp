// The hours and cost of one attendance stay: minutes without seconds, hours rounded to cents,
// the open stay, the night shift and the missing cost per hour.
#include "common/CosteAsistencia.h"

#include <gtest/gtest.h>

using kuz::common::costeAsistencia;
using kuz::platform::Importe;

namespace {

Importe importe(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

TEST(CosteAsistencia, HoursToTheMinuteAndTheirCost)
{
    struct Caso
    {
        QTime entrada;
        QTime salida;
        const char *costeHora; // nullptr: no cost per hour
        const char *horas;
        const char *coste;
    };
    const Caso casos[] = {
        { QTime(9, 30), QTime(17, 15), "10", "7.75", "77.5" },
        // 21 minutes: the seconds of either time are not counted.
        { QTime(9, 30, 50), QTime(9, 51, 10), "10", "0.35", "3.5" },
        { QTime(9, 30, 59), QTime(9, 31, 0), "10", "0.02", "0.2" },
        // The cost is the rounded hours times the cost per hour, kept to its last decimal.
        { QTime(8, 0), QTime(8, 10), "12.35", "0.17", "2.0995" },
        { QTime(12, 0), QTime(12, 0, 59), "10", "0", "0" },
        // Past midnight, and a stay whose exit is not registered yet.
        { QTime(22, 0), QTime(2, 30), "10", "4.5", "45" },
        { QTime(23, 59), QTime(0, 0, 1), "10", "0.02", "0.2" },
        { QTime(18, 0), QTime(0, 0), "10", "0", "0" },
        // Hours over the whole span, never a count of hour marks nor one taken modulo 12.
        { QTime(8, 0), QTime(16, 30), "10", "8.5", "85" },
        { QTime(9, 10), QTime(9, 50), "12", "0.67", "8.04" },
        { QTime(8, 50), QTime(10, 10), "10", "1.33", "13.3" },
        { QTime(8, 0), QTime(22, 0), "10", "14", "140" },
        { QTime(8, 0), QTime(20, 0), "10", "12", "120" },
        { QTime(22, 0), QTime(2, 0), "10", "4", "40" },
        { QTime(10, 0), QTime(10, 20, 40), "10", "0.33", "3.3" },
        { QTime(9, 0), QTime(13, 0), nullptr, "4", "0" },
        { QTime(), QTime(13, 0), "10", "0", "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            c.entrada.toString().toStdString() + " - " + c.salida.toString().toStdString());
        const auto r = costeAsistencia(
            c.entrada, c.salida, c.costeHora ? std::optional(importe(c.costeHora)) : std::nullopt);
        EXPECT_EQ(r.horas, importe(c.horas));
        EXPECT_EQ(r.coste, importe(c.coste));
    }
}

} // namespace
