#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace kuz::plans {

// The sub-folders of the images folder `carpeta` and the pictures of one of them, in name
// order (a folder listing has none of its own). A missing folder gives nothing; a file whose
// header is no picture's is left out (only the header is read: a folder of photographs is
// listed at once).
QStringList CarpetasImagenes(const QString &carpeta);
QStringList ImagenesCarpeta(const QString &carpeta);

// The picture picker: the sub-folders of the terminal's images folder (`lRutaImagenes`), the
// pictures of the chosen one as thumbnails; a click puts the picture into the caller's
// `oControl` and its file into the `Tag` of `oControl2`. The thumbnails are read a few at a
// time between the window's events, so a folder of large photographs never stops the window
// answering: they appear as they are read.
class frmImag : public platform::Form
{
    Q_OBJECT
public:
    frmImag();

    QGroupBox *Frame1;
    QComboBox *cmbAuto;
    QListWidget *ListaImagenes;
    // The thumbnails, by file name.
    QHash<QString, QPixmap> ImageList1;
    platform::TouchButton *bBaja;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCerrar;

    // The images folder as the terminal's parameter names it, as a local path.
    static QString carpetaImagenes();

    // The actions, as the controls run them.
    void cmbAuto_Click();
    // Whether thumbnails of the chosen folder are still to be read.
    bool cargando() const { return !m_pendientes.isEmpty(); }
    void ListaImagenes_Click(QListWidgetItem *item);
    void bBaja_Click();
    void bAceptar_Click();
    void bCerrar_Click();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Every thumbnail of the chosen folder has been read.
    void miniaturasLeidas();

private:
    void leeMiniaturas();

    QString m_carpeta;
    QStringList m_pendientes;
    QTimer *m_lector;
};

// The maker of the picker for the windows that open it by name.
void registraSelectorImagenes();

} // namespace kuz::plans
