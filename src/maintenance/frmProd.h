#pragma once

#include "data/catalogo/Catalogo.h"
#include "data/catalogo/InventarioProducto.h"
#include "dialogs/EditoresOpciones.h"
#include "dialogs/PosicionaProducto.h"
#include "maintenance/VentanaMantenimiento.h"
#include "maintenance/frmColores.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <optional>

namespace kuz::maintenance {

// The products window: a family's products in a grid on the left, the product's card on the
// right (prices, type, flags, colours, printers, languages), its drink tariffs per department
// and its portion costs. Products are added and changed here; the save writes the row, its
// tariff row, the log and the stamp at once.
class frmProd : public platform::Form, public LlamadorColores, public dialogs::PosicionaProducto
{
    Q_OBJECT
public:
    frmProd();

    // Shows the window modally over `llamador` (the main window).
    static void muestraModal(platform::Form *llamador);

    // ---- List area ----
    QFrame *cGrid;
    platform::Label *lCategoría;
    platform::Label *cCodCategoría;
    platform::Label *cCategoría;
    platform::TouchButton *bCategorías;
    platform::RecordSet *Data1;
    platform::BoundGrid *dxDBGrid2;
    platform::ToggleButton *bOrdena;
    platform::ToggleButton *bOrdenNum;
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;

    // ---- Tabs ----
    QTabWidget *SSTab1;
    QFrame *cFicha;
    QGroupBox *Frame13;
    QGroupBox *fImpresoras;
    QGroupBox *FrameIdiomas;
    QGroupBox *fInventario;

    // ---- Card ----
    platform::Label *cModo;
    platform::Label *lCódigo;
    platform::TextField *cCódigo;
    platform::TouchButton *bNum;
    platform::Label *lDesc;
    platform::TextField *cDescripción;
    platform::TouchButton *bAlfa;
    // Prices 0-8 ("Tar. Normal", "Tarifa 1".."Tarifa 8"), 9-11 shot, glass and bottle. The
    // captions 12-14 belong to the tariff frame.
    std::array<platform::Label *, 15> lImporte {};
    std::array<platform::TextField *, 12> cImporte {};
    platform::Label *lCoste;
    platform::TextField *cCoste;
    platform::TouchButton *Command4;
    platform::Label *lSuplemento;
    platform::TextField *txtSuplementoMenu;
    platform::Label *lUnidad;
    QComboBox *CmbUnidadM;
    platform::Label *lPrecioKG;
    platform::TextField *cPrecioKG;
    // The captions of the costs per serving and of the drink tariffs, which name their boxes.
    platform::Label *lCoste_Chupito = nullptr;
    platform::Label *lCoste_Copa = nullptr;
    platform::Label *lCoste_Botella = nullptr;
    platform::Label *lPrecioChupitoM = nullptr;
    platform::Label *lPrecioVasoM = nullptr;
    platform::Label *lPrecioBotellaM = nullptr;
    platform::Label *lCodigoBarras;
    platform::TextField *txtCodigoBarras;
    QGroupBox *fTipo;
    std::array<QRadioButton *, 3> bTipo {};
    QFrame *frPorcentaje;
    platform::TextField *txtPor_Comida;
    platform::TextField *txtPor_Bebida;
    platform::TextField *txtPor_Otros;
    platform::TouchButton *bBoton;
    platform::Label *lBoton;
    QCheckBox *cPersonalizado;
    QCheckBox *cAgrupa;
    QCheckBox *bTraspaso;
    QCheckBox *cNoImprimir;
    QCheckBox *bDescLibre;
    platform::Label *Label10;
    QCheckBox *bPrecioLibre;
    platform::Label *Label11;
    QCheckBox *cObligaDes;
    QCheckBox *cMenuAbono;
    QCheckBox *CheckVisible;
    QCheckBox *cNoEnviaConsumo;
    QCheckBox *cResaltaTexto;
    QGroupBox *fImagen;
    QCheckBox *cImagen;
    platform::Label *ImagenMuestra;
    QGroupBox *fCompuesto;
    QCheckBox *cMenú;
    platform::TouchButton *bMenú;
    QCheckBox *cCombo;
    platform::TouchButton *bCombo;
    QCheckBox *cGrupoArt;
    platform::TouchButton *btnGrupo;
    QGroupBox *fSelTarifas;
    QCheckBox *CheckActivoSelTarifas;
    QGroupBox *fDesactiva;
    QCheckBox *cDesactivaProducto;
    platform::TouchButton *bAtributos;
    platform::TouchButton *bTarifas;
    platform::Label *cFechaAlta;
    platform::Label *cFechaModi;
    platform::TextField *txtMaxPlatos;
    QCheckBox *CheckCargaTodo;
    QCheckBox *cEsPlatoMenu;

    // ---- Drink tariffs of the tariff department ----
    QGroupBox *fTarifasCombi;
    platform::Label *cCodDptoIni;
    platform::Label *cDptoIni;
    platform::TouchButton *bDptoIni;
    platform::TextField *txtPrecioChupitoM;
    platform::TextField *txtPrecioCombiM;
    platform::TextField *txtPrecioVasoM;
    platform::TextField *txtPrecioBotellaM;
    QCheckBox *cSumaRef;
    QCheckBox *EsCombinadoEspecial;
    platform::TextField *cImporteCombi;
    QGroupBox *fTarifaFija;
    QCheckBox *cTarifaFija;
    platform::TextField *cImporteCombiFijo;
    platform::TouchButton *Command6;
    platform::TouchButton *Command7;

    // ---- Portion costs ----
    QGroupBox *fCostes;
    platform::TextField *cCoste_Chupito;
    platform::TextField *cCoste_Copa;
    platform::TextField *cCoste_Botella;
    platform::TouchButton *Command5;

    // ---- Printers and languages tabs ----
    QCheckBox *cImpCocina;
    QCheckBox *cEnvioPred;
    platform::TouchButton *bImpresora;
    std::array<platform::Label *, 9> txtImp {};
    platform::Label *LOrdenCocina;
    platform::TextField *cOrdenCocina;
    std::array<platform::TextField *, 4> txtIdioma {}; // 1..3; 0 unused
    platform::TouchButton *Command8;

    // ---- Stock page and the move to another family ----
    platform::Label *Label42;
    platform::TextField *txtCantEntrada;
    platform::TouchButton *btnEntrada;
    platform::TouchButton *BtnActu;
    platform::TouchButton *BtnBorrar;
    platform::RecordSet *Data2;
    platform::BoundGrid *dxDBGrid1;
    QGroupBox *fTraspaso;
    platform::Label *Label31;
    platform::TextField *txtCateDestino;
    platform::TouchButton *bTraspasaFamilia;

    // ---- Commands, production transfer, dish information ----
    QGroupBox *Frame1;
    platform::TouchButton *bAceptar;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bBuscar;
    platform::TouchButton *bAlta;
    platform::TouchButton *bModificar;
    platform::TouchButton *bEliminar;
    platform::TouchButton *bCerrar;
    platform::TouchButton *btnAPlicaConfig;
    QGroupBox *Frame4;
    platform::Label *cCodDpto;
    platform::Label *cDpto;
    platform::TouchButton *bDpto;
    QCheckBox *bComensales;
    platform::Label *Label12;
    QGroupBox *frInfo;
    QPlainTextEdit *txtInfoProducto;
    platform::TouchButton *Command9;

    bool lAlta = false;
    bool lModificacion = false;
    bool lPrimeraActivacion = false;

    VentanaMantenimiento &ficha() { return *m_ficha; }
    // The grid's sort mark of a column: 0 none, 2 after an ascending read, 1 after descending.
    int Sorted(int columna) const { return m_marcas[size_t(columna)]; }

    void EstableceModo(bool edicion);
    void LimpiaFicha();
    void ActualizaBotonesLista();
    void MuestraProducto();
    void CargaTarifasEscandallo(int idProducto, int idCategoria);

    // The keys, as a press runs them.
    void cCategoría_Click();
    void bOrdena_Click();
    void bOrdenNum_Click();
    void OrdenaPorColumna(int columna);
    void bArribaM_Click();
    void bAbajoM_Click();
    void bAlta_Click();
    void bModificar_Click();
    void bCancelar_Click();
    void bAceptar_Click();
    void bCerrar_Click();
    // The product search over this window; a product found moves the list to it.
    void bBuscar_Click();
    void posicionaProducto(int categoria, int producto) override;
    void bBoton_Click();
    void bDpto_Click();
    void bImpresora_Click();
    void bTarifas_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void bDptoIni_Click();
    void cTarifaFija_Click();

    // Deletion, the kitchen settings for the family and the move to another family.
    void bEliminar_Click();
    void btnAPlicaConfig_Click();
    void bTraspasaFamilia_Click();

    // The stock page.
    void ActualizaSalidasInventario();
    void btnEntrada_Click();
    void BtnActu_Click();
    void BtnBorrar_Click();

    // The option controls.
    void bTipo_Click(int indice);
    void txtPor_LostFocus(platform::TextField *caja);
    void cPersonalizado_Click();
    void cImagen_Click();
    void ImagenMuestra_Click();
    void Command8_Click();
    void Command9_Click();
    void cCombo_Click();
    void bCombo_Click();
    void bAtributos_Click();
    void bMenú_Click();
    void btnGrupo_Click();

    dialogs::ColoresMuestra muestraActual() const override;
    void tomaMuestra(const dialogs::ColoresMuestra &muestra) override;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construyeLista();
    // The guard of a change: every column the save writes, with what the card shows for it.
    void vigilaCambios();
    void construyeFicha();
    void construyeTarifas();
    void construyePestañas();
    void construyeAcciones();
    void construyeInventario();
    void conectaOpciones();
    void conectaTactil();
    void cargaUnidades();
    void cargaTextosTarifa();
    void cCodCategoría_Change();
    void cCodDpto_Change();
    void cDptoIni_Change();
    void cImpCocina_Click();
    void cEnvioPred_Click();
    // Reads the family's products in `orden` (an ORDER BY text of the code's own, never data);
    // hidden ones too when `visibles` is false.
    void leeLista(bool visibles, const QString &orden);
    void muestraColoresProducto(const QSqlRecord &fila);
    void muestraDptoDestino(const QVariant &valor);
    std::optional<data::TarifaEscandallo> leeTarifaMarco();
    std::optional<int> codigoFamilia();
    // The product of the list's current row as stored, when there is one.
    std::optional<data::ProductoInventario> productoActual() const;
    void recargaInventario(const data::ProductoInventario &p);
    // Data1 read again from its source, on its first row unless `mismoProducto`.
    void recargaLista(bool mismoProducto = false);
    // What the option editors are handed.
    dialogs::AperturaEditorOpciones aperturaEditor(bool combinados, const QString &tipo) const;

    VentanaMantenimiento *m_ficha = nullptr;
    // The dish's information text, saved from its own panel, has a guard of its own.
    VentanaMantenimiento *m_info = nullptr;
    // And so has the department's tariff of the drink, from its panel.
    VentanaMantenimiento *m_tarifas = nullptr;
    std::array<int, 2> m_marcas {};
    bool m_recargando = false;
    // The product whose stock rows the grid holds.
    std::optional<data::ProductoInventario> m_inventarioDe;
    std::array<QString, 2> m_titulos;
};

} // namespace kuz::maintenance
