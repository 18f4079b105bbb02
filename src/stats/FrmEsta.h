#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

#include "stats/VistaGrafico.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <array>
#include <functional>
#include <optional>

namespace kuz::stats {

// The statistics window: the selection every listing reads (period, departments, waiters,
// filters, display parameters), the destination of the output and the progress the listings
// drive, under a menu bar built from the statistics menu table. It computes nothing itself:
// an item runs what is registered under its name, or says it is not available.
class FrmEsta : public platform::Form
{
    Q_OBJECT
public:
    FrmEsta();

    // Shows a fresh window modally; it is released when it closes.
    static void muestraModal();

    QMenuBar *menu;

    // The selection frame.
    QFrame *frmDatos;
    QDateEdit *cFecIni;
    QDateEdit *cFecFin;
    platform::TextField *cDptoIni;
    platform::TextField *cDptoFinal;
    platform::TextField *txtDptoIni;
    platform::TextField *txtDptoFin;
    platform::TouchButton *Command2;
    platform::TouchButton *Command3;
    platform::TouchButton *Command10;
    QCheckBox *Check3;
    std::array<QCheckBox *, 1> Check1 {};
    platform::TextField *IniFam;
    platform::TextField *FinFam;
    platform::TextField *IniCod;
    platform::TextField *FinCod;
    QCheckBox *CheckHoras;
    platform::TextField *HoraIni;
    platform::TextField *HoraFin;
    QGroupBox *FrameFiltro;
    std::array<QRadioButton *, 5> Option1 {};
    QRadioButton *Option2;
    QCheckBox *CheckResumido;
    QGroupBox *FrameTarifa;
    QComboBox *ComboTarifas;
    platform::Label *Label7;
    platform::Label *cImp;
    QCheckBox *cImpPredeterminada;
    platform::TouchButton *Command6;
    QProgressBar *ProgressBar1;
    platform::TouchButton *Command7;

    // The charts' frame.
    QFrame *frmVentas;
    QLabel *Label2;
    QFrame *FrVentas;
    VistaGrafico *MSDiario;
    VistaGrafico *MSChart1;
    VistaGrafico *MSComparativa;
    QFrame *fDpto;
    platform::Label *lDpto;
    platform::TextField *cCodDpto;
    platform::TextField *cDpto;
    platform::TouchButton *bDpto;
    QComboBox *Combo1;
    QComboBox *Años;
    QCheckBox *Check5;
    QCheckBox *Check4;
    platform::TouchButton *bBuscar;
    platform::TouchButton *Command1;
    platform::TouchButton *Command8;

    // The display parameters.
    QFrame *fParametros;
    QCheckBox *cParam1;
    QCheckBox *cParam2;
    QCheckBox *cParam3;
    QCheckBox *cParam4;
    QCheckBox *cFiltroHab;
    platform::TextField *txtNhab;
    QCheckBox *cFiltroMesa;
    platform::TextField *txtNmesa;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;

    // The department and waiter lists.
    QFrame *fListDptos;
    QTreeWidget *ListDptos;
    platform::TouchButton *Command9;
    QFrame *fListCamareros;
    QTreeWidget *ListCamareros;
    platform::TouchButton *Command11;

    platform::TextField *txtInvita; // an invitation dialog's code; nothing here reads it

    bool cIvaIncluido = false;
    int copias = 1;

    // The selection as it stands, for a listing: copied at the click.
    SeleccionEstadistica seleccion() const;
    // The hooks a listing's context needs of the window: its progress bar, the fields a
    // listing writes back, the listing viewer and the workbook.
    void preparaContexto(ContextoListado &contexto);

    // The commands, as a press runs them.
    void Command10_Click();
    void Option1_Click(int indice);
    void Command9_Click();
    void Command11_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void Command7_Click();
    void Parametros_Click();
    void item_Click(const char *nombre, const char *caption);

    // The charts.
    void GraficoVentasDiario_Click();
    void GraficoVentasAnual_Click();
    void GraficoCompartivoVentas_Click();
    void bBuscar_Click();
    void bDpto_Click();
    void Check4_Click();
    void Check5_Click();
    void Command1_Click();
    void Command8_Click();
    // The daily chart of the department between the two dates.
    void CargaGraficoDiario(int dpto, const QDate &inicio, const QDate &fin);
    // The yearly chart onto one page of `impresora`, where it stands in the window.
    bool ImprimirGrafico(QPrinter &impresora);

    // The codes ticked in a list, in list order.
    static QList<int> marcados(const QTreeWidget &lista);

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The family, code and hour boxes: a tap opens the keypad on them.
    std::array<platform::TextField *, 6> cajasNumericas() const;
    void construyeMenu();
    void construyeDatos();
    void construyeParametros();
    void construyeListas();
    void construyeGraficos();
    void muestraGrafico(VistaGrafico *grafico);
    // The department of the charts: the terminal's when `delTerminal`; its code or a notice.
    std::optional<int> dptoGraficos(bool delTerminal);
    // Fills `lista` with every row of `tabla`; a failure says so and leaves it empty.
    void llenaLista(QTreeWidget *lista, const QString &sql, const QString &segunda);
    void nombreDpto(platform::TextField *codigo, platform::TextField *nombre);
};

} // namespace kuz::stats
