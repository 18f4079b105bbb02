#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QLabel>

#include <array>
#include <optional>

namespace kuz::platform {
class Db;
}

namespace kuz::sales {

// The tariff picker of a product. The booking sets cCategoría, cCódigo, cDesc, the sample and
// the captions and colours of the three price keys. Keys 0 and 1 are always offered, key 2 only
// once Configuracion names it; a name there replaces the key's own. Each showing puts the
// product's current prices on the keys. A press writes the tariff's name into the sales screen's
// DescCombi and its price into nImporteLibre; the close box writes nothing.
class frmSelTarifa : public platform::Form
{
    Q_OBJECT
public:
    frmSelTarifa();

    int cCategoría = 0;
    platform::Label *cCódigo;
    platform::Label *cDesc;
    platform::TouchButton *bMuestra;
    QLabel *lMuestra;
    platform::ControlArray<platform::TouchButton> bBoton; // the price of each tariff
    platform::ControlArray<QLabel> lBoton;
    platform::ControlArray<platform::Label> txtTarifa0; // the tariff's name over its button

    void bBoton_Click(int indice);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // A notice this dialog shows activates it again when it closes: the prices are not read
    // a second time meanwhile.
    bool m_cargando = false;
};

// The price each tariff key stands for, from the product's row: Configuracion's
// NumeroSelTarifa0-2 choose the column (0 or unset Precio, n Precio<n>). Nothing when the product
// has no row; an empty price for a key whose column is Null or whose number names no column.
using PreciosTarifa = std::array<std::optional<platform::Importe>, 3>;
platform::Result<std::optional<PreciosTarifa>> PreciosSelTarifa(
    platform::Db &db, int categoria, int producto);

// Puts the product's tariff prices on the picker's keys, as plain numbers in black on white; a
// key without a price is disabled. With no product row, or a failed read (told), the keys keep
// what the caller painted.
void CargaPreciosSelTarifa(frmSelTarifa &dialogo, int categoria, int producto);

} // namespace kuz::sales
