#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QVariant>

#include <optional>

class QLineEdit;

namespace kuz::maintenance {

// The password of a record while its window edits it. The stored value is a hash (or Null) and
// never reaches a box: the window shows "****" for it and keeps it as unchanged until the
// change dialog sets a new text or an empty one (removed).
struct ClaveEnEdicion
{
    enum class Estado { SinCambios, Nueva, Quitada };

    Estado estado = Estado::SinCambios;
    QVariant guardada; // the row's Clave as read (a hash, or Null / "" for none)
    QString nueva; // the text set, with Estado::Nueva

    // As a row's Clave column is read; a new record starts from an invalid QVariant.
    static ClaveEnEdicion deFila(const QVariant &clave);

    bool tieneClave() const;
    // What the password box shows: "****" when there is a password, else nothing.
    QString mostrada() const;
    // What a save writes into Clave: nothing (leave the column) while unchanged, the hash of a
    // new text, Null once removed.
    std::optional<QVariant> paraGuardar() const;
    // What frmCPass is given as the current password, and whether it is a hash.
    QString actual() const;
    bool actualCifrada() const;
};

// "Cambio de Password": asks the current password when the record has one, then the new one
// twice, and writes it into the caller's box `oPass`. It stores nothing itself. `cClave` is the
// current password: a stored hash (`lClaveCifrada`, checked with the password hash) or a text
// typed since the record was loaded (compared exactly); empty for none.
class frmCPass : public platform::Form
{
    Q_OBJECT
public:
    frmCPass();

    QString cClave;
    bool lClaveCifrada = false;
    QString nUsu; // the record's code; callers set it, the dialog does not use it
    QLineEdit *oPass = nullptr;

    platform::Label *lAnt;
    platform::Label *lNueva;
    platform::Label *lRepite;
    platform::TextField *cPassAnt;
    platform::TextField *cPassNueva;
    platform::TextField *cPass2;
    platform::TouchButton *bNum;
    platform::TouchButton *bNum2;
    platform::TouchButton *bNum3;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void bAceptar_Click();

private:
    void teclado(platform::TextField *campo);
};

// The dialog shown modally over `llamador` for `clave` (the record `nUsu`): on a successful
// Aceptar `clave` becomes the new text (or removed, for an empty one), `oPass` (when given)
// shows it as mostrada() and the answer is true; Cancelar changes nothing.
bool CambiaClave(platform::Form *llamador, ClaveEnEdicion &clave, const QString &nUsu,
    QLineEdit *oPass = nullptr);

} // namespace kuz::maintenance
