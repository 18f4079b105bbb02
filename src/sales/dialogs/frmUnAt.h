#pragma once

#include "maintenance/frmColores.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QGroupBox>

namespace kuz::sales {

class DialogoOpciones;

// One key of the options page being configured: its caption, colours, supplement and whether
// it asks for a free description. It starts from the key's caption alone, and its accept writes
// the key of the opener's page and the key's option arrays; nothing reaches the database until
// the page is saved.
class frmUnAt : public platform::Form, public maintenance::LlamadorColores
{
    Q_OBJECT
public:
    frmUnAt();

    // Set by the opener: the key edited, 0 to 55; the opener is `frm`.
    int nCódigo = 0;

    QGroupBox *cFicha;
    platform::Label *Label1; // "Descripción:"
    platform::TextField *cDescripción;
    platform::Label *Label2; // "Modelo:"
    platform::TouchButton *bBoton; // the sample of the key
    platform::Label *lBoton;
    platform::Label *lCódigo; // "Suplemento Precio :"
    platform::TextField *cSupPrecio;
    QCheckBox *bDescLibre;
    platform::TouchButton *bAlfa;
    platform::TouchButton *bNum;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    void bAlfa_Click();
    void bNum_Click();
    void bBoton_Click();
    void bAceptar_Click();

    dialogs::ColoresMuestra muestraActual() const override;
    void tomaMuestra(const dialogs::ColoresMuestra &muestra) override;

protected:
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DialogoOpciones *pagina() const;
    void carga();
    void pintaMuestra(int fondo, int texto);

    bool m_cargado = false;
    int m_fondo = 15; // the palette numbers the sample is painted in
    int m_texto = 1;
};

} // namespace kuz::sales
