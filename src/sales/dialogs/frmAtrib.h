#pragma once

#include "platform/core/Importe.h"
#include "platform/forms/Controls.h"
#include "sales/dialogs/DialogoOpciones.h"
#include "sales/dialogs/PaginaVigilada.h"
#include "sales/panel/GuardaOpciones.h"
#include "sales/panel/PanelVentana.h"

#include <QGroupBox>
#include <QLabel>

#include <array>
#include <memory>
#include <optional>

namespace kuz::sales {

class fKUZ;

// The opener's menu line (`nID_Menu`) and course keys (`bOrden`), read and written by name on
// whichever window opened an option dialog: the sales screen, the search, the set-menu picker,
// the serving units or the options dialog itself. A window without them reads 0 and no course.
qint64 idMenuLlamador(const QWidget *frm);
void ponIdMenuLlamador(QWidget *frm, qint64 id);
bool ordenPulsadoLlamador(const QWidget *frm, int k);

// The mixer a press chose: kept apart from the labels that show it, which every activation of
// the combined-drink page empties (the free description asked on the press activates it).
struct MezclaElegida
{
    int categoria = 0;
    int producto = 0;
    QString descripcion;
    platform::Importe precio; // the price the labels show (Label3)
};

// A product row as the mixer pricing reads it; `existe` false when the row is missing.
struct FilaCombinado
{
    bool existe = false;
    bool tarifaFija = false;
    platform::Importe importeCombinadoFijo;
    bool descLibre = false;
    platform::Importe importeCombinado;
    std::array<std::optional<platform::Importe>, 9> precios; // Precio, Precio1 ... Precio8
};

// What the pricing of a mixer press gives: the key's two tariff prices, the fixed-price flags
// and the price the labels show.
struct PrecioMezcla
{
    platform::Importe precio1; // OpcionPrecio
    platform::Importe precio2; // OpcionPrecio2
    bool tienePrecioFijo = false;
    bool tienePrecioFijoCombi = false;
    platform::Importe mostrado; // Label3
};

// The price column a department's tariff number names: 0 is Precio, 1 to 8 Precio1 to Precio8;
// any other number has none (logged by the reader).
std::optional<int> columnaPrecio(int numero);

// The mixer's prices for the drink, the department's two tariff numbers (ProdPrecio1,
// ProdPrecio2) and whether the first tariff key is down. What `anterior` holds (the key's
// prices and the dialog's flags before the press) stands where the rule keeps it: a missing
// drink row changes nothing, a fixed price keeps the key's price over a mixer's column.
PrecioMezcla precioMezcla(const FilaCombinado &bebida, const FilaCombinado &mezcla, int prodPrecio1,
    int prodPrecio2, bool tarifa0, PrecioMezcla anterior);

// The options of a product at booking, on 56 keys, in five uses the opener's members choose:
// the product's options (as text for the line, or each booked as a line of its own), the
// master options of a line on the table, the mixer of a combined drink, one article of an
// article group, and the product's option configuration.
class frmAtrib : public DialogoOpciones, public panel::EditorPagina
{
    Q_OBJECT
    Q_PROPERTY(qint64 nID_Menu MEMBER nID_Menu)
public:
    frmAtrib();

    // The options of the article on key `indice` of `llamador`'s page, shown modally over it
    // with that key's caption and colours to choose from (not to edit), and dropped after.
    static void abreSobreTecla(DialogoOpciones &llamador, int indice, int categoria, int producto);

    // Set by the opener.
    int cCategoría = 0;
    bool lModi = false; // configuring the product's options
    bool EsMaestro = false; // the master options in place of the product's own
    bool lCombinados = false; // choose the drink's mixer
    bool lEsGrupoArticulos = false; // book one article of the group
    bool lEsMenu = false;
    int cLimitePlatos = 0; // most dishes that may hang from the menu line
    qint64 nIdLinea = 0; // the line on the table whose master options are chosen
    // Set by the dialog.
    platform::Importe Suplemento;
    bool TienePrecioFijo = false; // the drink's combination has its own fixed price
    bool TienePrecioFijoCombi = false;
    qint64 nID_Menu = 0; // as an opener of the options of an option

    platform::TextField *cUnidadPlato;
    platform::ControlArray<platform::ToggleButton> bOrden; // courses 1 to 5, one group
    QGroupBox *fAcciones;
    platform::TouchButton *bAceptar2;
    platform::TouchButton *bCancelar;
    platform::TouchButton *bEliminar2;
    platform::TouchButton *Command1;
    platform::TouchButton *bAbrir;
    platform::TouchButton *bGuardar;
    platform::TouchButton *bAceptar; // hidden: the apply routine, run from code
    platform::Label *cEleccion2; // every option chosen, one a line
    platform::Label *cElección; // the last one
    platform::Label *Label4; // the mixer chosen: description, product, family, price
    platform::Label *Codi;
    platform::Label *Fami;
    platform::Label *Label3;

    int botonSeleccionado() const { return nBotonSeleccionado; }
    const std::optional<MezclaElegida> &mezcla() const { return m_mezcla; }

    void lBoton_Click(int indice);
    void bBoton_Click(int indice);
    void bAceptar2_Click();
    void bAceptar_Click();
    void bCancelar_Click();
    void cElección_Click();
    void cUnidadPlato_Click();
    // The configuration's own keys.
    void bEliminar2_Click();
    void Command1_Click();
    void bAbrir_Click();
    void bGuardar_Click();

    // The page as the template dialogs read and fill it.
    panel::ControlesPanel controlesPagina() const override { return controles(); }
    std::vector<panel::BotonGuardado> botonesPagina() const override;
    int fondoVacio() const override { return 9; }
    int textoVacio() const override { return 10; }
    dialogs::ColoresMuestra muestraPagina() const override;
    int idCategoriaPagina() const override { return cCategoría; }
    int idProductoPagina() const override;

protected:
    explicit frmAtrib(const QString &nombre);
    void onLoad() override;
    void onActivate() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construye();
    void primeraActivacion();
    void cargaOpciones();
    void marcaPrimera();
    void marca(int indice);
    // The mixer of key i priced and shown (the press's step in combined-drink mode).
    void eligeCombinado(int indice);
    // The apply routine's handing over of the chosen mixer.
    void aplicaCombinado(fKUZ &v);
    void preguntaPersona(fKUZ &v);
    void reservaOpcion(fKUZ &v, int indice, int categoria, int producto, int orden);
    void avisaLimite();
    void abreOpcionesDeOpcion(fKUZ &v, int indice, int categoria, int producto, int orden);
    // Configuration: the key edited in the single option editor, and the page's save.
    void editaOpcion(int indice);
    bool guardaConfiguracion();
    bool fallo(const QString &error);
    template <typename R> bool fallo(const R &r) { return !r.ok() && fallo(r.error()); }

    bool lPrimeraActivacion = false;
    bool m_avisando = false; // an error box is up
    int nBotonSeleccionado = -1;
    bool m_escalado = false;
    bool m_ventanaAjustada = false;
    std::optional<MezclaElegida> m_mezcla;
    bool m_limiteExcedido = false; // the press ends at the dish limit
    // Options as text: the prices of the options chosen that have no product of their own.
    platform::Importe m_precioPropias;
    // The guard of the page's save against another terminal's.
    std::unique_ptr<PaginaVigilada> m_vigilada;
};

// Installs the opener through which the product form configures a product's options here.
void registraConfiguracionAtributos();

} // namespace kuz::sales
