#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QGroupBox>

namespace kuz::sales {

// Where the customer comes from and the sale's segment. The caller sets frm (the sales
// screen), oControl (the origin target) and oControl1 (the segment target); an accepted choice
// writes the two identifiers into them as captions. The window has no close box: it closes on
// an accepted choice, or at opening when a list has nothing to offer.
class frmSegmento : public platform::Form
{
    Q_OBJECT
public:
    frmSegmento();

    static inline const QString kSinAsignar = QStringLiteral("< SIN ASIGNAR >");

    QGroupBox *Frame1; // "Información Cliente"
    QGroupBox *Frame2; // "Origen Cliente"
    QGroupBox *Frame3; // "Segmento Cliente"
    QComboBox *CmbOrigen; // Tipos_Origen, item data its ID
    platform::TextField *txtCodOrigen;
    QComboBox *CmbSegmentos; // Tipos_Segmento, item data its ID
    platform::TextField *txtCodSegmento;
    platform::TouchButton *Command1;

    void Command1_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void onActivate() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool leeListas();
    void cierraSinEscribir(const QString &mensaje);

    bool m_porAbrir = false;
};

} // namespace kuz::sales
