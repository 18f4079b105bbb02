#pragma once

#include "closing/ListadoCierre.h"
#include "closing/PeticionListadoCierre.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QProgressBar>

// The listing of past closings: a date range, a department or all, a waiter whose right is
// asked, a destination and the options; Accept lists each department's closing again.
namespace kuz::closing {

class frmCier : public platform::Form
{
    Q_OBJECT
public:
    frmCier();

    // Opens the form modally from the main menu, with `camarero` (who passed the menu's gate, if
    // anyone) as its waiter; it is unloaded once closed.
    static void muestraModal(const QString &camarero = QString());

    QDateEdit *cFecha;
    QDateEdit *cFechaHasta;
    platform::Label *Label1;
    platform::Label *Label4;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::Label *Label2;
    platform::Label *Label3;
    platform::Label *cCamarero;
    platform::Label *Label6;
    platform::TouchButton *bCamarero;
    platform::Label *cImp;
    platform::Label *Label5;
    platform::TouchButton *Command7;
    QCheckBox *EsPredeterminada;
    QCheckBox *SinAlbaran;
    QCheckBox *cFechaCargo;
    QCheckBox *cCodKuz;
    QCheckBox *CheckIva;
    QCheckBox *CheckTips;
    QProgressBar *ProgressBar1;
    QFrame *Frame1;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // What each department's listing is printed with.
    RutinasListado rutinas;

    // The request of the form's choices.
    PeticionListadoCierre peticion() const;

    void aceptar();
    void todosLosDptos();
    void eligeDpto();
    void eligeCamarero();
    void eligeImpresora();
    // A key of bCamarero: the waiter-card reader types its track, "_" ends it.
    void teclaTarjeta(QChar c);

protected:
    void onLoad() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_tarjeta;
    bool m_enCurso = false;
};

} // namespace kuz::closing
