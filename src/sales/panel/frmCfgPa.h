#pragma once

#include "dialogs/PosicionaProducto.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"
#include "sales/panel/PanelVentana.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include <optional>

namespace kuz::maintenance {
class VentanaMantenimiento;
}

namespace kuz::sales {

// "Configuración de Paneles": a department's panels (the terminal's, another through the
// department picker) in code order, the chosen one's sample and page. Browsing lists them,
// deletes, orders and copies them; editing places the products of a family on the 40 buttons
// one by one or all at once and saves the page. The header dialog (frmPanel) creates or renames
// a panel from here and reads what this window shows. Opened as its default instance: closing
// only hides it, so the next opening keeps its department and panel.
class frmCfgPa : public platform::Form, public dialogs::PosicionaProducto
{
    Q_OBJECT
public:
    frmCfgPa();

    // The default instance, loaded on first use, shown modally over `llamador`.
    static void muestraModal(QWidget *llamador);

    // ---- Department ----
    QGroupBox *fDpto;
    platform::Label *lDpto;
    platform::TouchButton *bDpto;
    platform::Label *cCodDpto;
    platform::Label *cDpto;

    // ---- Panel list ----
    QGroupBox *fPaneles;
    platform::RecordSet *dcPaneles; // the department's Pestanas rows by IdCodigoPestana
    platform::BoundGrid *dxDBGrid2;
    platform::TextField *cOrdenPanel;
    platform::TouchButton *bNum;
    platform::TouchButton *bOkOrden;
    platform::ToggleButton *sSubPanel; // never shown: down while a sub-panel is selected
    platform::TextField *nSubPanel; // the sub-panel's parent, "0" for a main panel
    platform::TouchButton *bArrPanel;
    platform::TouchButton *bAbaPanel;

    // ---- Selected panel ----
    QGroupBox *fSeleccionado;
    platform::Label *Label1;
    platform::Label *Label2;
    platform::Label *cCódigo;
    platform::Label *cDesc;
    platform::TouchButton *bMuestra; // background colour, its palette number as tag
    QLabel *lMuestra; // caption colour, its palette number as tag
    platform::TextField *sPanels; // "1" when the panel has two sub-panels or more

    // ---- Actions ----
    QGroupBox *fAcciones;
    QFrame *pbNavegación;
    platform::TouchButton *bAlta;
    platform::TouchButton *bModificar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCopiar;
    platform::TouchButton *bCerrar;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bEliminar2;
    platform::TouchButton *bBuscar;
    platform::ToggleButton *bModP; // a button opens its product's prices

    // ---- The page ----
    QGroupBox *fPanel;
    platform::ControlArray<platform::TouchButton> bBoton;
    platform::ControlArray<QLabel> lBoton;
    QFrame *lSelSup;
    QFrame *lSelInf;

    // ---- Products ----
    QGroupBox *fProductos;
    platform::Label *lCategoría;
    platform::Label *cCodCategoría;
    platform::Label *cCategoría;
    platform::TouchButton *bCategorías;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid1;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TouchButton *bPasaArt;
    platform::ToggleButton *bSel;
    platform::ToggleButton *bModi;
    platform::ToggleButton *bOrdena;
    platform::ToggleButton *bOrdenNum;

    int nBotonSel = 0;

    panel::ControlesPanel controles() const;
    int departamento() const;
    bool editando() const { return m_editando; }

    // The sample of panel `codigo` of the department: its colours and description, or the
    // default one (black on white, "ESTO ES UNA PRUEBA") when there is no such panel.
    void CambiaBPanel(int departamento, int codigo);
    // Reads the list again and stands on panel `codigo` (on the first row without one, or when
    // it is gone). The header dialog calls it after its save, the panel copy after a copy.
    void refrescaPaneles(std::optional<int> codigo = std::nullopt);

    void posicionaProducto(int categoria, int producto) override;

    // The button side, as the keys run it.
    void bBoton_Click(int i);
    void seleccionaBoton(int i, bool largoFijo = false);
    void bPasaArt_Click();
    void bEliminar2_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void bModificar_Click();
    void bAlta_Click();
    void bEliminar_Click();
    void bOkOrden_Click();
    void cabecera_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cCodDpto_Change();
    void muestraFila();
    void cargaPaginaActual(bool habilitado);
    void HabilitaAccionesPanel();
    void modoConsulta();
    void sSubPanel_Click();
    void abreCabecera(const QString &modo);
    void colocaProducto(int i, bool conImagen, int &fondo, int &texto);
    bool preguntaSustituir();
    void cCodCategoría_Change();
    void bCategorías_Click();
    void leeProductos(bool visibles, const QString &orden);
    void bOrdena_Click(platform::ToggleButton *boton, const QString &campo);
    void bBuscar_Click();
    // The page a sub-panel row shows: its number under its parent (1 without a row).
    int paginaSubPanel();
    // The panel that holds the selected row's page (a sub-panel's parent) and the page's
    // number; none without a row.
    std::optional<std::pair<int, int>> paginaSeleccionada();
    // The page's rows as this terminal loaded them, against another's save meanwhile.
    void vigilaPagina();

    bool m_primeraActivacion = true;
    bool m_editando = false;
    bool m_descargar = false;
    maintenance::VentanaMantenimiento *m_pagina = nullptr;
    // The selected panel's order as its box was filled, against another terminal's save.
    maintenance::VentanaMantenimiento *m_orden = nullptr;
    // The first button code of the page being guarded.
    int m_primero = 0;
};

} // namespace kuz::sales
