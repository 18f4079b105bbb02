#pragma once

#include "dialogs/PosicionaProducto.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Controls.h"
#include "sales/dialogs/DialogoOpciones.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>

#include <QSqlRecord>

#include <vector>

namespace kuz::sales {

// "Mantenimiento de Combos de Articulos": the dishes of one combo product (cCate, cCódigo,
// cDesc, written by the caller) on the 56 keys, one group at a time, the group shown always the
// current one; its groups on eight tabs. Products of a family are placed on keys in group edit
// mode and saved with the group.
class frmCombos : public DialogoOpciones, public dialogs::PosicionaProducto
{
    Q_OBJECT
public:
    frmCombos();

    QString cCódigoC; // shown in the caption
    QString cMenu;
    bool lEditGrupo = false; // group edit mode entered to rename
    bool lAltaGrupo = false; // group edit mode entered after creating a group

    platform::Label *cCate; // hidden: the combo's family
    // "Productos"
    QGroupBox *fProductos;
    platform::Label *cCodCategoría;
    platform::Label *cCategoría;
    platform::TouchButton *bCategorías;
    platform::ListBox *dxDBGrid2; // the family's products
    platform::TouchButton *OrdNum;
    platform::TouchButton *OrdALf;
    platform::TouchButton *bPasarArticulos;
    platform::TouchButton *bBaja;
    platform::ToggleButton *bModi;
    platform::TextField *txtMaxPlatos;
    // "Opciónes Menú"
    QCheckBox *BtnAuto;
    QCheckBox *cCogerUnidadAuto;
    // "Acciones"
    platform::TouchButton *Command1; // "Ver Combo"
    platform::TouchButton *bBuscar;
    platform::ToggleButton *bModP;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    // Groups
    platform::ControlArray<platform::TouchButton> bBotonp;
    platform::ControlArray<QLabel> lBotonp;
    platform::ControlArray<QLabel> sPanels;
    QFrame *Line1;
    QFrame *Line2;
    platform::TouchButton *bNewGrupo;
    platform::TouchButton *bModiGrupo;
    platform::TouchButton *bBajaGrupo;
    platform::TouchButton *bAceptarGrupo;
    platform::TouchButton *bCancelGrupo;
    // "Actualizar Combo"
    QGroupBox *fVistaCombo;
    platform::ListBox *dxDBGrid1; // the combo's rows by Orden
    platform::TextField *txtUnidad;
    platform::TouchButton *Command2;
    platform::TouchButton *Command3;

    panel::ControlesPanel controles() const;
    bool modoGrupo() const { return m_modoGrupo; }
    int botonSeleccionado() const { return m_seleccionado; }

    void bBoton_Click(int i);
    void lBoton_Click(int i);
    void bBotonp_Click(int k);
    void bPasarArticulos_Click();
    void bBaja_Click();
    void bNewGrupo_Click();
    void bAceptarGrupo_Click();
    void bBajaGrupo_Click();
    void Command1_Click();
    void Command2_Click();
    void bCancelar_Click();
    // The family's products, hidden ones too unless `soloVisibles`, in the order asked.
    void listaProductos(const QString &orden, bool soloVisibles = false);
    // The search's find: its family listed, the list on the product.
    void posicionaProducto(int categoria, int producto) override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Producto
    {
        int categoria = 0;
        int codigo = 0;
        QString descripcion;
        int fondo = 0;
        int texto = 0;
    };
    struct FilaCombo
    {
        int categoria = 0;
        int codigo = 0;
        double unidades = 0;
        QSqlRecord fila; // as the list read it, the row a unit change is guarded on
    };

    int idCategoria() const;
    int idProducto() const;
    int grupoActual() const;
    void ponModoGrupo(bool on);
    void marcaPestana(int k);
    void pintaGrupo();
    void pintaPestanas();
    void ponProducto(int i, const Producto &p);
    const Producto *productoActual() const;
    void eligeFamilia();
    void abreGrupo(const QString &nombre);
    void aviso(const QString &texto);
    // The group shown, as its edit began, guarded against another terminal's save.
    void vigilaGrupo();

    bool m_primeraActivacion = true;
    bool m_modoGrupo = false;
    int m_seleccionado = 0;
    std::vector<Producto> m_productos;
    std::vector<FilaCombo> m_filasCombo;
    maintenance::VentanaMantenimiento *m_guarda = nullptr;
    // The unit change of the dish the combo's list stands on, guarded on the row as listed.
    maintenance::VentanaMantenimiento *m_guardaUnidades = nullptr;
};

} // namespace kuz::sales
