#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/SideBar.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QTableWidget>
#include <QTime>

#include <array>

namespace kuz::app {

struct ItemMenu;

// The main window: the side-bar menu into every area, the best sellers, the outlet logo, the
// attendance clock-in and the super-user switch on the status bar. Closing it ends the program.
class MenuPrin : public platform::Form
{
    Q_OBJECT
public:
    MenuPrin();

    QWidget *Picture1;            // the work area
    QFrame *FrProducto;           // best sellers, shown with lVerGridVentas
    QLabel *cModo;
    QTableWidget *DBGridVentas;
    QLabel *PicLogo;
    // Shows the picture file in PicLogo until it is replaced or the window loads it anew; a
    // file that is no picture leaves the logo as it was.
    void muestraLogo(const QString &ruta);
    QFrame *frPresencia;          // attendance, shown with lControlPresencia
    platform::Label *HoraActual;  // the clock
    platform::TextField *txtCodDpto;
    QComboBox *CmbDptos;
    platform::TextField *txtTurno;
    QComboBox *cmbTurno;
    platform::TextField *txtCodPersonal;
    QComboBox *cmbPersonal;
    platform::ToggleButton *BtnLlegada; // down: arrival
    platform::ToggleButton *btnSalida;  // down: leaving
    platform::TouchButton *btnRegistrar;
    platform::Label *cPass;       // receives a password typed on the keypad
    platform::ListBox *List1;     // hidden scratch list of the single-instance step
    platform::FormTimer *TimerVentas;
    QWidget *Picture2;
    platform::StatusBar *StatusBar1;
    platform::SideBar *dxSideBar1;

    // Positions 1 to 5 of the best-sellers line (0 unused).
    std::array<QString, 6> cMasVendidos;

    // Whether the last activation skipped the best-seller refresh (a notice box or the
    // parameters dialog was open).
    bool skippedRefresh() const { return m_skippedRefresh; }

    // Events, callable as a finger would raise them.
    void dxSideBar1_ItemClick(int grupo, const QString &caption);
    void StatusBar1_PanelClick(int panel);
    void TimerVentas_Timer();
    void CmbDptos_Click();
    void cmbPersonal_Click();
    void btnRegistrar_Click();

    void BloqueaMantenimientos();
    void DesbloqueaMantenimientos();
    void RegistraPresencia(int camarero, int departamento, const QDate &fecha, const QTime &hora,
                           const QString &tipo, const QString &turno);

protected:
    void onLoad() override;
    void onActivate() override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void construyeMenu();
    void traduceMenu();
    void BloqueaTodoMenosTickets();
    void BloqueaTodoMenosEstadistica();
    void llenaPresencia();
    void refrescaMasVendidos();
    void ejecuta(const ItemMenu &item, const QString &caption);
    void entradaVentas(const QString &caption);
    void salir();
    void colocaBloques();

    bool m_skippedRefresh = false;
    int m_blancos = 0;
    bool m_logoDpto = false;
    QPoint m_posLogo;
};

} // namespace kuz::app
