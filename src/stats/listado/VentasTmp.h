#pragma once

#include "platform/core/Importe.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

namespace kuz::stats {

// One work row of a sales run: a sold line, or the combined article (the mixer) such a line
// carries. `lineas` counts the equal lines it stands for: a grouped read gives one row per
// set of lines whose every figure is the same, and each per-line figure then counts that
// many times.
struct FilaVentasTmp
{
    int codFamilia = 0;
    int codArticulo = 0;
    QString descFamilia; // trimmed
    QString descArticulo; // trimmed
    double unidades = 0;
    platform::Importe total; // per unit, or per line where the listing says so
    platform::Importe media;
    platform::Importe bruto; // one unit as charged (its mixer's part off), for a netted listing
    double fNeto = 0; // in a workbook, the VAT figure `bruto` nets by; 0: `total` is the amount
    // In a workbook listed with VAT, the VAT figure of the row's department: at or below 1 its
    // lines as charged take that rate on top (CobradoConIva); 0 puts nothing on top.
    double fIva = 0;
    platform::Importe coste;
    double dto = 0;
    // One line's whole amount as charged (its mixer's part off), where the charge stored it
    // (CobradoLeido).
    std::optional<platform::Importe> cobrado;
    // In a listing with VAT, one line's whole amount with it where the charge stored it
    // (MiCobradoIva), taken before its VAT is reckoned (CobradoConIva).
    std::optional<platform::Importe> conIva;
    int ticket = 0;
    QDate fecha;
    int fp0 = 0;
    QString departamento; // the department's description
    QString turno; // trimmed
    qint64 lineas = 1;
};

// The work rows of one run, in memory: no other run, on this terminal or another, sees them,
// and reading them back takes no lock. The texts are trimmed as they come in and ordered by
// code point, so both engines, whatever their collation, give the same order.
class VentasTmp
{
public:
    enum class Orden {
        FamiliaArticulo, // family, article description
        Articulo, // article description
        FamiliaArticuloUnidades, // family, article, units
        TurnoFamiliaArticuloUnidades, // shift, family, article, units
    };

    void anade(FilaVentasTmp fila);
    void reserva(size_t filas) { m_filas.reserve(filas); }
    void vacia() { m_filas.clear(); }

    // The rows in `orden`, ties by family code and article code; rows equal in all of these
    // keep the order they came in.
    const std::vector<FilaVentasTmp> &ordenadas(Orden orden);
    const std::vector<FilaVentasTmp> &filas() const { return m_filas; }
    bool isEmpty() const { return m_filas.empty(); }
    int size() const { return int(m_filas.size()); }

    // A sold line's article: its own text when it has one, else the product's (empty when
    // neither).
    static QString articulo(const QVariant &desc, const QVariant &descripcion);

    // Code-point order of two texts (UTF-16's own order differs above the surrogates).
    static int comparaTexto(const QString &a, const QString &b);

    // A listing's own rows (with `familia` and `descripcion` texts) by family, then article, in
    // code-point order; equal ones keep the order they came in.
    // A family body's lines in one order on both engines: family, description, own text (none
    // first), department, units, amount, cost; a line equal in all of these gives 0, for the
    // caller's own last keys.
    template <typename Linea> static int comparaLineaArticulo(const Linea &a, const Linea &b)
    {
        if (const int c = comparaTexto(a.familia, b.familia))
            return c;
        if (const int c = comparaTexto(a.descripcion, b.descripcion))
            return c;
        if (a.desc.has_value() != b.desc.has_value())
            return a.desc.has_value() ? 1 : -1;
        if (a.desc)
            if (const int c = comparaTexto(*a.desc, *b.desc))
                return c;
        const auto signo = [](const auto &x, const auto &y) { return x < y ? -1 : y < x ? 1 : 0; };
        if (const int c = signo(a.departamento, b.departamento))
            return c;
        if (const int c = signo(a.unidades, b.unidades))
            return c;
        if (const int c = signo(a.miTotal, b.miTotal))
            return c;
        return signo(a.precioCoste, b.precioCoste);
    }

    template <typename Fila> static void ordenaFamiliaArticulo(std::vector<Fila> &filas)
    {
        std::stable_sort(filas.begin(), filas.end(), [](const Fila &a, const Fila &b) {
            if (const int c = comparaTexto(a.familia, b.familia))
                return c < 0;
            return comparaTexto(a.descripcion, b.descripcion) < 0;
        });
    }

private:
    std::vector<FilaVentasTmp> m_filas;
};

} // namespace kuz::stats
