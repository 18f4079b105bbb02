#pragma once

#include "dialogs/BotonesPaginados.h"
#include "hotel/AutorizadosInvitacion.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QString>

#include <vector>

namespace kuz::platform {
class FitLabel;
}

namespace kuz::charging {

// "Autorización de pago Invitación": who authorised an invitation payment, chosen among the
// persons of CODINVIT on touch keys, 18 a page, or typed as a free text. The caller (frmCob2 or
// frmFacts) sets `frm` and shows it through Modal::run; the choice goes into the room and name
// fields of the caller's current payment row: the person's code and the kind letter, ":" and the
// name, or "INVT" and "I:" and the text. Every page is read again from the store.
class frmInvi2 : public platform::Form
{
    Q_OBJECT
public:
    static constexpr int kTeclas = 20;
    static constexpr int kPorPagina = 18;

    frmInvi2();

    QGroupBox *Frame1; // "Autoriza"
    QGroupBox *Frame2; // "Tipo"
    QGroupBox *Frame3; // "Acciones"
    // bCamarero(0) turns back a page, bCamarero(19) on; 1 to 18 carry a person each.
    platform::ControlArray<platform::TouchButton> bCamarero;
    platform::TextField *cTextoLibre; // never shown: the free text typed on the keyboard
    platform::TouchButton *bTexto;
    platform::TouchButton *bInvi;
    platform::TouchButton *bBono;
    platform::TouchButton *bPrueba;
    platform::Label *cSel; // the kind of invitation chosen
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The person entry ("12-DIRECCION") key `i` carries; empty for a blank key.
    QString caption(int i) const;
    // The position of the person on key 1 in the ordered list.
    int paginaInicio() const { return m_paginas.offset(); }

    // As a finger press on each key.
    void bCamarero_Click(int i);
    void bTexto_Click();
    void bTipo_Click(platform::TouchButton *tipo);

protected:
    void onActivate() override;

private:
    // Reads the persons and fills the keys of the page; false when the read failed (the page
    // shown stays as it was) or the store is empty (the dialog closes).
    bool cargaPagina(bool apertura);
    void escribe(const QString &habitacion, const QString &nombre);

    std::vector<platform::FitLabel *> m_rotulos;
    dialogs::BotonesPaginados m_paginas { kPorPagina };
    bool m_abierto = false;
};

// How a window's read of the authorised persons ended. A failure has been told in a box
// "Unidad de Red desconectada" with its reason, an empty store in the box "No existen
// registro en la tabla de Autorizados...".
enum class LecturaAutorizados { Leidos, Fallida, Vacia };
LecturaAutorizados LeeAutorizadosConAviso(
    hotel::AlmacenAutorizados almacen, std::vector<hotel::AutorizadoInvitacion> &personas);

// The sunken panel that shows the kind of invitation chosen, "Invitación" at first.
platform::Label *creaRotuloTipo(QWidget *padre, const QFont &letra);

// Puts the dialog behind its name, for every window that opens it.
void registraInvitacion();

} // namespace kuz::charging
