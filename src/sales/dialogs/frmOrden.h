#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <array>

namespace kuz::sales {

// The course of one dish: eight number keys (courses 1 to 8) or, when the terminal names its
// courses, "Centro" to "Bebidas" (0 to 5) over the first six and the keys 7 and 8 beside them.
// The chosen course goes into the text of oControl and the dialog closes; closing it any other
// way writes nothing.
class frmOrden : public platform::Form
{
    Q_OBJECT
public:
    frmOrden();

    std::array<platform::TouchButton *, 8> bOrden {};
    std::array<platform::TouchButton *, 6> SSOrden {};

    void bOrden_Click(int indice);
    void SSOrden_Click(int indice);

protected:
    void onActivate() override;

private:
    void escribe(int curso);
};

} // namespace kuz::sales
