#pragma once

#include <QString>
#include <QVariantList>

#include <tuple>

class QSqlRecord;

namespace kuz::data {

// One closed document of the day in Tira: a ticket or invoice by its series and number, a
// delivery note (number 0) by its own number. Tickets may carry a delivery note's number and
// every delivery note carries number 0, so neither number alone singles a document out: a read
// or a write by this key touches the lines of one document only.
struct ClaveDocumento
{
    int departamento = 0;
    QString serie; // SerieTicket; empty for none (a Null column matches it)
    int nTiquet = 0;
    int albaran = 0;

    // The key of a row that holds Departamento, SerieTicket, N_Tiquet and Albaran (a list row or
    // a line); a Null number reads as 0.
    static ClaveDocumento de(const QSqlRecord &fila);

    bool esAlbaran() const { return nTiquet == 0; }
    // The document's own number: the ticket's, or the delivery note's.
    int numero() const { return esAlbaran() ? albaran : nTiquet; }

    // The bound condition over Tira's columns, qualified by `tabla` when given (a name or alias
    // written in the caller's SQL, never data), and its values in the same order.
    QString condicion(const QString &tabla = QString()) const;
    QVariantList valores() const;

    friend bool operator==(const ClaveDocumento &, const ClaveDocumento &) = default;
    friend bool operator<(const ClaveDocumento &a, const ClaveDocumento &b)
    {
        return std::tie(a.departamento, a.serie, a.nTiquet, a.albaran)
            < std::tie(b.departamento, b.serie, b.nTiquet, b.albaran);
    }
};

} // namespace kuz::data
