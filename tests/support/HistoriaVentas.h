#pragma once

#include "platform/db/Db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <utility>

namespace kuz::test {

// One sold line as the sales listings read it. Amounts are texts with a point ("2.20"); an
// empty text is a Null column, an empty payment list leaves the slots Null.
struct LineaVenta
{
    int departamento = 1;
    int familia = 0;
    int codigo = 0;
    QString descripcion {}; // the closed line's own text; empty: its product's
    QString desc {}; // the line's "Desc"; empty: Null
    QVariant unidades = 1;
    QString importe = QStringLiteral("1.00"); // one unit, as the department prices it
    double dto = 0;
    QDate fecha = QDate(2026, 3, 2); // calendar date; the business date too unless fechaHotel
    QDate fechaHotel {};
    QTime hora = QTime(12, 0);
    int z = 1;
    QString turno {};
    QString tarifa {}; // "M", "T", "0"; empty: Null
    QString mesa = QStringLiteral("1");
    int nTiquet = 1;
    int albaran = 0;
    int camarero = 1;
    QString habitacion {};
    QString moneda = QStringLiteral("EUR");
    // The combined article sold inside the line (a mixer) and its part of `importe`.
    int catCombinado = 0;
    int codCombinado = 0;
    QString descCombinado {};
    QString importeCombinado {};
    // Up to five payment slots: method and amount.
    QList<std::pair<int, QString>> pagos {};
    QString tips {};
    QString tipoCargo {};
    QString hab0 {};
    QString nom0 {};
    QVariant cliente {}; // Fk_IdCliente
    int allInc = 0;
    int ticketInvitacion = 0;
    int comensales = 0; // the ticket's covers, on each of its lines
    // The slots' amounts with VAT (Imp0Iva ..), by slot; a slot without one leaves it Null.
    QList<QString> pagosIva {};
    QVariant fpTips {}; // the slot carrying the tip (FpTips); empty: the column's default
};

// A sales history written straight into the tables the statistics views read: departments of
// a chosen VAT figure, families, products, payment methods, and closed (TiraZ) or current-day
// (Tira) lines. A failed statement fails the running test.
class HistoriaVentas
{
public:
    explicit HistoriaVentas(platform::Db &db);

    // A department whose figure (DevuelveIva without percentage) is `figura`: above 1 prices
    // with VAT ("1.10": 10 % in), else the VAT share of prices without it ("0.10", "0").
    HistoriaVentas &departamento(int id, const QString &nombre, const QString &figura,
        const QString &moneda = QStringLiteral("EUR"));
    // A family with its display order (Null when not given).
    HistoriaVentas &familia(int id, const QString &descripcion, QVariant orden = {});
    // A product of `tipo` (0 food, 1 drink, 2 mixed, 3 other); `coste` empty leaves it Null.
    HistoriaVentas &producto(int familia, int codigo, const QString &descripcion, int tipo = 0,
        const QString &precio = QStringLiteral("1.00"), const QString &coste = {});
    // A payment method of a department, of `tipo` (0 cash ... 3 invitation).
    HistoriaVentas &formaPago(int departamento, int id, const QString &descripcion, int tipo = 0);

    // A line closed by a Z (its text the product's unless given), and a line of the day not
    // yet closed.
    HistoriaVentas &cerrada(const LineaVenta &linea);
    HistoriaVentas &delDia(const LineaVenta &linea);

private:
    void exec(const QString &sql, const QVariantList &valores);
    HistoriaVentas &linea(const LineaVenta &l, bool cerradaZ);

    platform::Db &m_db;
};

} // namespace kuz::test
