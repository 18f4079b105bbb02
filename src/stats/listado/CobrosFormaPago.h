#pragma once

// The takings of closed tickets per payment method, shared by the listings by payment method
// (text, workbook, with VAT) and those that will join them: the methods of one department
// (at most twelve, by code), the five payment slots of each ticket spread over them, and the
// line of figures a method, a shift or the total shows.
//
//   auto cobros = CobrosFormaPago::lee(db, dpto, condicionFormas);
//   cobros->suma(fila);            // per ticket row, for the block in force
//   cobros->cifras(i), subtotal(); // the block's figures, then reinicia() for the next

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace kuz::stats {

struct FormaPagoListado
{
    int codigo = 0; // IdCodFormaPago
    QString descripcion; // empty when null
};

// A method's (or a block's) figures: the slots that used it, their amounts, the covers of the
// tickets whose first slot it is.
struct CifrasCobro
{
    qint64 mesas = 0;
    platform::Importe euros;
    qint64 pax = 0;

    CifrasCobro &operator+=(const CifrasCobro &o);
    // Amount per slot and per cover: the amount itself when the divisor is 0.
    double mediaMesa() const;
    double mediaPax() const;
};

// One ticket (or delivery note) as the listings read it: a null shift is the empty one, a
// null amount or covers count 0.
struct FilaCobro
{
    int departamento = 0;
    QString turno;
    int tiquet = 0;
    int albaran = 0;
    qint64 comensales = 0;
    std::array<int, 5> fp {};
    std::array<platform::Importe, 5> imp {};
};

class CobrosFormaPago
{
public:
    static constexpr int kMaxFormas = 12;

    // The methods of department `dpto` that also meet `condicion` (on IdDepartamento), by
    // code, the first twelve.
    static platform::Result<CobrosFormaPago> lee(
        platform::Db &db, int dpto, const CondicionSql &condicion = {});

    explicit CobrosFormaPago(std::vector<FormaPagoListado> formas);

    // A ticket row: counted when it is a ticket (Albaran 0) or a delivery note (N_Tiquet 0);
    // each slot matching a method adds once to it, slot 0 adds the covers too.
    void suma(const FilaCobro &fila);
    // Zeroes the block's figures (after a shift).
    void reinicia();

    const std::vector<FormaPagoListado> &formas() const { return m_formas; }
    const CifrasCobro &cifras(size_t i) const { return m_cifras[i]; }
    CifrasCobro subtotal() const;

    // The ticket rows of TiraZ under `condicion` (on Departamento and FechaHotel), one per
    // ticket, the amounts with VAT (Imp?Iva) or net (Imp?), ordered by shift (code point),
    // then department when `porDepartamento`, ticket and delivery note.
    static platform::Result<std::vector<FilaCobro>> tiquets(
        platform::Db &db, const CondicionSql &condicion, bool conIva, bool porDepartamento);

    // A line of the text form: 3 blanks, then the six fields of 11 each followed by a blank.
    static QByteArray linea(const QString &etiqueta, const CifrasCobro &c);
    // Its column headings.
    static QByteArray encabezados();

private:
    std::vector<FormaPagoListado> m_formas;
    std::vector<CifrasCobro> m_cifras;
};

namespace cobros_interno {
// The ticket statement's columns (the benchmark's floor reads them bare).
QString sentenciaTiquets(const CondicionSql &condicion, bool conIva);
} // namespace cobros_interno

} // namespace kuz::stats
