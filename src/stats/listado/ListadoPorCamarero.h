#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <QHash>
#include <QPair>

#include <optional>
#include <vector>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// One row of the waiter listings, as read from Base_Esta.
struct FilaCamarero
{
    std::optional<int> camarero; // Null: no waiter
    QString descripcion;
    int departamento = 0;
    double unidades = 0;
    platform::Importe importe; // one unit as charged
    QString mesa;
    QTime hora;
    QDate fecha;
    QDate fechaHotel;
    double dto = 0; // the ticket's discount, per cent
    std::optional<platform::Importe> cobrado; // the line as charged, where stored
    qint64 tiquet = 0;
    qint64 albaran = 0;
    std::optional<int> fp0;
    platform::Importe imp0;
};

// What one waiter listing is: its statement and where its text layout differs. The sales and
// cancellations group by waiter code and sum; the zero tickets group by name and sum nothing.
struct TablaCamarero
{
    enum class Forma { Ventas, Anulaciones, TiquetsCero };

    Forma forma = Forma::Ventas;
    QString titulo;
    CamposEstadistica campos;
    QString condicion {}; // the listing's own, always there ("MiTotal < 0")

    bool porNombre() const { return forma == Forma::TiquetsCero; }
};

// The sums of one waiter and of the whole listing: units whole at every addition (halves to
// the even neighbour), amounts as printed.
struct SumaCamarero
{
    qint32 unidades = 0;
    platform::Importe importe;

    // A line and its amount net of VAT (NetosCamarero).
    void anade(const FilaCamarero &f, platform::Importe neto);
    void anade(const SumaCamarero &otra);
};

// The lookups every row of a waiter listing makes, each asked of the database once per code
// in a run (none of them changes under a listing).
class ConsultasCamarero
{
public:
    platform::Result<double> iva(int departamento);
    // The staff record does not depend on the department.
    platform::Result<QString> nombre(int camarero, int departamento);
    platform::Result<QString> pago(int formaPago, int departamento);

private:
    QHash<int, double> m_ivas;
    QHash<int, QString> m_nombres;
    QHash<QPair<int, int>, QString> m_pagos;
};

// The lines' amounts as charged (less the ticket's discount) net of VAT: their shares of the
// net of them all under each department's VAT figure (NetoLineas), so that the waiters add up
// to the listing's total.
platform::Result<std::vector<platform::Importe>> NetosCamarero(
    const std::vector<FilaCamarero> &filas, ConsultasCamarero &consultas);

// The listing's rows: its own condition, the honoured fields of `sel` and `extra` (the
// invitation left out), in waiter order with the rows without one first. A box that is no
// number, or an end date before the start, is refused with a Spanish reason.
platform::Result<std::vector<FilaCamarero>> LeePorCamarero(const TablaCamarero &tabla,
    const SeleccionEstadistica &sel, ContextoListado &contexto, const CondicionSql &extra = {});

// The text form of the listing, to the printer or screen of the selection.
platform::Status ListadoPorCamarero(const TablaCamarero &tabla, const SeleccionEstadistica &sel,
    ContextoListado &contexto, const CondicionSql &extra = {});

namespace por_camarero_interno {
// The columns the listing reads.
QString Columnas(const TablaCamarero &tabla);
// The statement of the listing and its values.
platform::Result<CondicionSql> Sentencia(
    const TablaCamarero &tabla, const SeleccionEstadistica &sel, const CondicionSql &extra = {});
} // namespace por_camarero_interno

} // namespace kuz::stats
