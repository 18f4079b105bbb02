#pragma once

#include "platform/db/Db.h"

#include <QDate>

namespace kuz::test {

// The benchmarks' year of sales, deterministic and alike on both engines: `lineas` closed
// lines (TiraZ) of four departments (figures 1.10, 1.10, 1.21 and 0.10, VAT out of the
// prices) over 2,000 articles in 20 families (family 20 the mixers), four lines a ticket.
// One line in twenty carries a mixer as combined article (1.10 of its price); tickets fall on
// the year's days in order, at 48 times of day with their shift; one in ten at tariff M, one
// in ten at T; one in twenty 10 % off; paid in one to five slots; one in twenty an invitation
// (TipoCargo "I", Nom0, TicketInvitacion); 3 % all-inclusive charged to a room; one in five
// with a customer (500 in Clientes); one in ten with a tip; one in a hundred in pesetas ("PTA",
// 166.386 per euro). Cost prices on every article but one in fifty; a few cancelled lines (-1
// unit).
class AnoVentas
{
public:
    static constexpr int kDepartamentos = 4;
    static constexpr int kFamilias = 20;
    static constexpr int kArticulos = 2000;
    static constexpr int kLineasTicket = 4;
    static constexpr int kDias = 365;
    static QDate primerDia() { return QDate(2026, 1, 1); }
    static QDate ultimoDia() { return primerDia().addDays(kDias - 1); }

    explicit AnoVentas(qint64 lineas = 1000000)
        : m_lineas(lineas)
    { }
    qint64 lineas() const { return m_lineas; }

    // Writes the departments, customers, families, articles, payment methods and the year's lines
    // in one transaction (the lines by one INSERT over a generated series, TiraZ's indexes built
    // again after it), then ANALYZE on PostgreSQL. About 10 s for a million lines.
    platform::Status llena(platform::Db &db) const;

private:
    qint64 m_lineas;
};

} // namespace kuz::test
