#pragma once

#include "data/cobro/DesgloseCobro.h"
#include "data/lookups/Productos.h"
#include "platform/core/Fraccion.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <unordered_map>
#include <vector>

// The food, drink and other amounts of a set of ticket lines, as the hotel's front office books
// a restaurant charge: three with VAT included, three net of VAT under a discount. Each line
// counts its product's share of that kind (1 for a product wholly of it, the product's
// percentage for a mixed one, 0 otherwise); the department's VAT figure is read once.
namespace kuz::data {

using LineasPartes = std::vector<LineaCobro>;

// With VAT: prices that include VAT stay, others take the VAT on each line to the cent; each
// line's share rounded to the cent. The discount is not read.
platform::Result<platform::Importe> ImporteComidaLineasIva(
    const LineasPartes &lineas, int departamento, double descuento = 0);
platform::Result<platform::Importe> ImporteBebidaLineasIva(
    const LineasPartes &lineas, int departamento, double descuento = 0);
platform::Result<platform::Importe> ImporteOtrosLineasIva(
    const LineasPartes &lineas, int departamento, double descuento = 0);

// Net of VAT, under the discount percentage `descuento` (0 none), which a line marked
// NoAplicaDto does not take: every line counts. Food is not rounded per line (to the
// ten-thousandth only); drink and other round each line's share to the cent.
platform::Result<platform::Importe> ImporteComidaLineas(
    const LineasPartes &lineas, int departamento, double descuento);
platform::Result<platform::Importe> ImporteBebidaLineas(
    const LineasPartes &lineas, int departamento, double descuento);
platform::Result<platform::Importe> ImporteOtrosLineas(
    const LineasPartes &lineas, int departamento, double descuento);

// One share net of VAT for a caller that takes many tickets of one department, over the
// department's VAT figure `iva` (DevuelveIva, flag False) read once. `Lineas`: as the three
// above. `Tiquet`: the rule of the history's per-ticket summaries: every line under the
// discount, each line's share of any kind rounded to the cent.
enum class ReglaPartes { Lineas, Tiquet };
platform::Result<platform::Importe> ImporteParteNeta(const LineasPartes &lineas,
    data::ParteProducto parte, double iva, double descuento, ReglaPartes regla);

// ImporteParteNeta over the many tickets of one Z: the lines of a day repeat the same article,
// price and units, so each line's term is worked out once and kept.
class PartesNetas
{
public:
    PartesNetas(double iva, ReglaPartes regla);
    platform::Result<platform::Importe> parte(
        const LineasPartes &lineas, data::ParteProducto parte, double descuento);

private:
    // Reals by their bits: the same bits give the same exact fraction.
    struct Clave
    {
        quint64 fr, importe, unidades, descuento;
        bool conDto;
        bool operator==(const Clave &) const = default;
    };
    struct HashClave
    {
        size_t operator()(const Clave &c) const;
    };
    double m_iva;
    ReglaPartes m_regla;
    // Unrounded terms, and terms rounded to the cent.
    std::unordered_map<Clave, platform::Fraccion, HashClave> m_terminos[2];
};

} // namespace kuz::data
