#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Form.h"

#include <QString>

#include <array>
#include <optional>

namespace kuz::dialogs {

// The language a copy of a ticket is printed in: one key per row of TiposIdioma, at most
// three. The caller sets `frm` and `oControl` (its box holding the current language number)
// and shows it through Modal::run; a touched language writes its code into `oControl` and
// closes, closing the window leaves `oControl` as it was.
class frmIdioma : public platform::Form
{
    Q_OBJECT
public:
    static constexpr int kBotones = 3;

    frmIdioma();

    platform::ControlArray<platform::TouchButton> Selidioma;
    // The language's name on each key, drawn smaller when it is long.
    platform::ControlArray<platform::FitLabel> lSelidioma;

    // The code key `index` carries; nothing for a key that received no language.
    std::optional<int> codigo(int index) const;
    // The code chosen by the last touch of a language; nothing until then.
    std::optional<int> elegido() const { return m_elegido; }

    // A finger on Selidioma(index).
    void pulsa(int index);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void cargaIdiomas();

    std::array<std::optional<int>, kBotones> m_codigos;
    std::optional<int> m_elegido;
};

// Asks the print language through the box `destino` of `llamador`: the language chosen, also
// written into `destino` as text; nothing when the window was closed without a choice.
std::optional<int> EligeIdiomaImpresion(platform::Form *llamador, QWidget *destino);

} // namespace kuz::dialogs
