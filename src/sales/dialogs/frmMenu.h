#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/RecordSet.h"
#include "sales/dialogs/DialogoOpciones.h"
#include "sales/dialogs/PaginaVigilada.h"
#include "sales/panel/GuardaOpciones.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QSqlRecord>

#include <memory>

namespace kuz::sales {

// The button page a product offers at sale, composed from other products of the catalogue:
// its mixers (Nexo), its article group (Grupos_Articulos) or its options (Atributos), on the
// 56 option keys. The product form opens it by name; it writes the database only.
class frmMenu : public DialogoOpciones, public panel::EditorPagina
{
    Q_OBJECT
public:
    frmMenu();

    enum class Modo { Composicion, GrupoArticulos, Opciones };
    // lCombinados first, then the template kind the product form set ("Grupos").
    Modo modo() const;
    // The highest key a save writes: 39, or 55 for options.
    int ultimoGuardado() const;

    // Set by the opener: the product being composed and the mode.
    platform::Label *cCate; // IdCategoria
    platform::Label *cCódigoC; // IdProducto
    platform::Label *cMenu; // its description
    bool lCombinados = false;
    // The product form's family name, which the template save proposes as the name.
    QString cNombrePlantilla;

    int nBotonActual = 0;

    QGroupBox *fProductos;
    platform::Label *lCategoría;
    platform::Label *cCodCategoría;
    platform::Label *cCategoría;
    platform::TouchButton *bCategorías;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid2;
    platform::TouchButton *bAlta; // by description, ascending
    platform::TouchButton *OrdALf; // descending
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TouchButton *bPasarArticulos;

    QGroupBox *fMenu;
    platform::ToggleButton *bModi; // a click places the current product
    platform::ToggleButton *bSel; // a click only selects
    platform::TouchButton *bEliminar2;
    platform::TouchButton *Command1;

    QGroupBox *fMuestra;
    platform::TouchButton *bAbrir;
    platform::TouchButton *bGuardar;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCerrar;

    // The page as the template dialogs read it and lay templates onto it.
    panel::ControlesPanel controlesPagina() const override;
    std::vector<panel::BotonGuardado> botonesPagina() const override;
    int fondoVacio() const override { return 1; }
    int textoVacio() const override { return 10; }
    dialogs::ColoresMuestra muestraPagina() const override;
    int idCategoriaPagina() const override;
    int idProductoPagina() const override;
    QString nombrePlantillaPropuesto() const override { return cNombrePlantilla; }

    // The identity of what key i holds, from the mode's arrays.
    int categoriaBoton(int i) const;
    int productoBoton(int i) const;

    void lBoton_Click(int indice);
    void cCategoría_Click();
    void cCodCategoría_Change();
    void bAlta_Click();
    void OrdALf_Click();
    void bArribaM_Click();
    void bAbajoM_Click();
    void bPasarArticulos_Click();
    void bEliminar2_Click();
    void Command1_Click();
    void bAbrir_Click();
    void bGuardar_Click();
    void bAceptar_Click();
    void bCerrar_Click();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void construye();
    void construyeProductos();
    void construyeAcciones();
    void primeraActivacion();
    // The browsed family's products, hidden ones too unless `soloVisibles`, in `orden` (one of
    // the list's fixed orders).
    void leeLista(bool soloVisibles, const char *orden);
    // The list's current product onto key i: identity, caption, supplement, flag, colours.
    void coloca(int i);
    // Asked before a key that holds something is filled: true to go on.
    bool sustituye(int i);
    void marca(int i);

    bool lPrimeraActivacion = false;
    QButtonGroup *m_modoClick = nullptr;
    // The guard of the page's save against another terminal's.
    std::unique_ptr<PaginaVigilada> m_vigilada;
    // The table the page's mode saves.
    panel::TablaPagina tablaPagina() const;
};

// Installs the product form's opener of "frmMenu" (called once at start-up).
void registraEditorMenu();

} // namespace kuz::sales
