#pragma once

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/RecordSet.h"

#include "platform/core/Importe.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QTcpSocket>
#include <QTime>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kuz::charging {
class CajonCobro;
class ConectorCashlogy;
class PanelCajon;
class frmCob2;
struct ValoresCierre;
} // namespace kuz::charging

namespace kuz::printing {
struct ContextoComanda;
}

namespace kuz::handheld {
class PdaServer;
}

namespace kuz::platform {
class LectorTramas;
}

namespace kuz::plans {
struct MesaElegida;
}

namespace kuz::data {
struct GanchosCierre;
struct LineaInsertada;
struct LineaTira;
class PasoReserva;
enum class ListaReserva;
enum class CambioServicio;
enum class ListaComponentes;
} // namespace kuz::data

namespace kuz::sales {

// How a cell of the lines grid shows its text: a text between asterisks (a combo, option or
// set-menu line) light orange and centred, a negative one orange.
struct ColorCelda
{
    std::optional<QColor> fondo;
    bool centrada = false;
};
ColorCelda ColorCeldaLinea(const QString &texto);
// A grid of lines painted cell by cell so.
void PintaCeldasLinea(platform::BoundGrid &grid);

namespace panel {
struct ControlesPanel;
}

class DialogoOpciones;

// What a product key books and asks: its product, its three tariff prices, whether the waiter
// types its description or its price, and how its sample is painted in the dialogs it opens.
struct TeclaProducto
{
    int categoria = 0;
    int producto = 0;
    std::array<platform::Importe, 3> precios {};
    bool descLibre = false;
    bool precioLibre = false;
    QString texto;
    std::function<void(QWidget *boton, QWidget *rotulo)> pintaMuestra;
};

// The sales screen. Created hidden on first reference and never rebuilt; its controls are
// public: other windows and dialogs read and write them by name. Designed on a 9540 x 7125
// twips client area and stretched once to the terminal's screen.
class fKUZ : public platform::Form
{
    Q_OBJECT
    // The option dialogs read and write the menu line of their opener by name.
    Q_PROPERTY(qint64 nID_Menu MEMBER nID_Menu)
public:
    fKUZ();
    ~fKUZ() override;

    // The design client area, in twips.
    static constexpr int kAnchoDiseno = 9540;
    static constexpr int kAltoDiseno = 7125;
    // The status panel that counts the kitchen orders waiting for a printer.
    static constexpr int kPanelComandas = 6;

    // Department header.
    QFrame *frCabecera;
    QWidget *Picture1; // logo box
    QLabel *MCIWnd1; // animation window, hidden
    platform::Label *Image1; // the department's logo; a touch toggles two departments
    platform::Label *lDpto; // captions answer a touch as their values do
    platform::Label *cCodDpto; // current department code; its change is a new department
    platform::Label *cDpto; // current department name

    // Tab strip.
    QFrame *frPestanas;
    platform::TouchButton *bArribaP;
    platform::TouchButton *bAbajoP;
    platform::ControlArray<platform::TouchButton> bBotonp; // seven tabs
    platform::ControlArray<QLabel> lBotonp;
    platform::ControlArray<QLabel> sPanels; // page counter of each tab

    // Table and waiter panel.
    QFrame *frMesa;
    platform::Label *lTurno;
    platform::Label *lCamarero;
    platform::Label *lMesa;
    platform::Label *Label2;
    platform::Label *cTurno; // "Mañana", "Tarde", "Noche" or ""
    platform::Label *cCamarero; // staff code of the current waiter
    platform::Label *cCamareroNombre;
    platform::Label *cMesa; // current table
    platform::Label *cComensales;
    platform::TouchButton *bCajon; // the drawer ("bCajón")
    platform::TouchButton *bDivide;
    platform::TouchButton *bInvi;
    platform::TouchButton *bImprSINO;
    platform::ControlArray<platform::ToggleButton> bTarifa; // the three price tariffs
    platform::TouchButton *bArriba;
    platform::TouchButton *bAbajo;
    platform::TouchButton *bBorrar;
    platform::TouchButton *bBuscar;
    platform::TextField *lTotal; // total of the table
    platform::TextField *lTotalIva; // second total
    platform::ToggleButton *SSDptoProduc;
    platform::ToggleButton *SSDesactivaPersona;
    platform::ToggleButton *btnNoImpresion;

    // Lines of the current table (the view cTiraAbierta), the department's open tables, and
    // the current table's rows of TiraAbierta for the dialogs that update them.
    platform::RecordSet *Data1;
    platform::RecordSet *Data2;
    platform::RecordSet *Data3;
    platform::BoundGrid *dxDBGrid1; // lines of the current table
    QFrame *frCodBarras;
    QLabel *cModo;
    platform::TextField *txtCodBarra;

    // Product panel: bBoton(i), i = 5 * row + column.
    QFrame *cPanel;
    platform::ControlArray<platform::TouchButton> bBoton;
    platform::ControlArray<QLabel> lBoton;
    platform::ControlArray<platform::TextField> Text1; // each button's number, for set-up help

    // Actions.
    QFrame *frAcciones;
    platform::TouchButton *bNuevaMesa;
    platform::TouchButton *bConHab;
    platform::TouchButton *bCobro;
    platform::TouchButton *bFacts;
    platform::TouchButton *bTraspasoL;
    platform::TouchButton *bImprimir;
    platform::TouchButton *bPreFactura; // "Prefactura", only with the PreFactura parameter
    platform::TouchButton *bCocina;
    platform::TouchButton *bFactura;
    platform::TouchButton *bCobroEfectivo;
    platform::TouchButton *Command6;
    platform::TouchButton *bBloqueo;
    platform::TouchButton *bSalir;
    platform::TouchButton *bImpDpto;

    // Courses.
    QFrame *frOrden;
    QLabel *Label1;
    platform::ControlArray<platform::ToggleButton> bOrden; // 0 to 4
    platform::ControlArray<platform::ToggleButton> SSOrden; // 1 to 5

    // Open tables.
    QFrame *frMesas;
    platform::BoundGrid *dxDBGrid2; // open tables
    platform::TouchButton *bArribaM;
    platform::TouchButton *bAbajoM;
    platform::TouchButton *bVerMesa;

    // Keypad: bNum(0..9) digits, 10 "C", 12 ",", 13 "B".
    QFrame *frTeclado;
    platform::TextField *cPanta; // the screen's own display
    platform::TouchButton *bSigno;
    platform::ControlArray<platform::TouchButton> bNum;

    platform::Label *nPosPlato; // seat of the next line, "0" = none
    platform::Label *cPass; // hidden: receives a PIN typed on a keypad
    platform::Label *cOrigen;
    platform::Label *cSegmento;
    platform::TextField *txtImpSelec;
    platform::StatusBar *StatusBar1;
    QFrame *fBloqueo; // lock panel over the whole screen
    platform::Label *Image5; // the terminal department's logo on the lock panel
    QLabel *Label3;
    QFrame *fImpresora2Dpto;
    QLabel *txtImpresora1;
    QLabel *txtImpresora2;
    platform::ToggleButton *SSImp1;
    platform::ToggleButton *SSImp2;
    platform::TouchButton *Command1;

    platform::FormTimer *TimerTarifas; // tariff by the hour
    platform::FormTimer *Timer1; // open-tables refresh
    platform::FormTimer *Timer2; // keeps the focus on the barcode field
    platform::FormTimer *TimerTurno; // shift by the clock
    platform::FormTimer *TimerPlanningMesa; // idle floor plan; off at design
    // The connection to the cash-machine connector; closed until the start-up opens it.
    QTcpSocket *Winsock1;
    // The handhelds' server, while lConexionPDA is on and its port opened.
    handheld::PdaServer *server = nullptr;
    void IniciaServidorPDA();
    // The handhelds' data event; frames are read as they arrive, so it returns at once.
    void server_DataArrival(int slot, int bytes);
    // The cash-machine connector's replies on Winsock1, as the charge reads them.
    charging::ConectorCashlogy *conectorCashlogy;
    // The serial waiter card reader, open from the screen's entry while lTarjetaCamarero is on.
    platform::LectorTramas *MSComm2;
    // One notification `evento` of MSComm2 with what was read with it: a card sets cCamarero,
    // a port error asks whether to close the port.
    void RecibeTarjetaCamarero(int evento, const QByteArray &trama = {});
    // The cash-machine status frame "Pantalla estado Cobro CashDro" and its cancel key.
    charging::PanelCajon *lEstadoCashDro;
    platform::TouchButton *btnCancel;
    // The cancel key: the machine's sale in progress is cancelled; with none, the request-file
    // machine's frame hides and the connector is told "#E#".
    void btnCancel_Click();
    // The close's machine hooks for a charge from this screen, its sale shown on the frame.
    void ponGanchosCajon(data::GanchosCierre &g);
    // Set by the main menu before it shows the screen: the next activation does its entry
    // work again.
    bool lCarga = false;

    // Design size (taken at build) and the screen's own stretch factors, 1 until fitted.
    int w = 0;
    int h = 0;
    double wActual = 1;
    double hActual = 1;

    // The 40 product buttons in random colours of the basic palette, each caption in the
    // inverse of its background. `nIndice` is not used.
    void CambiaColor(qint32 nIndice);

    // Sale state held in variables: the card reader's buffer and last code, the flag that
    // keeps the open-tables row move from switching tables while a handler positions the list
    // itself, the tab page state, the bill-print switches and the copies of a print.
    QString Tarjeta;
    QString LeeTarjeta;
    bool lPosicionandoMesa = false;
    // The last table chosen was refused as held by another terminal: until a table is chosen,
    // or the empty table is asked for, a booking says "Seleccione una mesa." instead of opening
    // a bar tab, so a dish meant for the refused table never lands on another.
    bool lMesaRehusada = false;
    int nReg = 0;
    int nPulsado = 0;
    int nSubPanels = 0;
    bool lNif = false;
    bool cDatosCliente = false;
    int nCopias = 0;
    // The line being built by a product press. The booking resets part of it at its start; the
    // option dialogs write their results here while they are open and the booking reads them
    // back to build the row. The product search fills and reads it the same way.
    int CodCombi = 0; // product combined with the pressed one
    int CatCombi = 0;
    platform::Importe ImpCombi;
    QString DescCombi; // combined product, serving unit or chosen tariff name
    QString cAtributo; // the chosen attributes as one text
    std::optional<QString> cDescLibre; // the line's own description; none: the catalogue's
    std::optional<QString> cDescLibre2;
    QString cUnidad; // serving unit code
    platform::Importe cUnidadPrecio;
    platform::Importe Suplemento; // supplement of the chosen attributes
    platform::Importe nImporteLibre; // price typed or picked; 0: none
    qint64 nID_Menu = 0; // ID of the line just booked
    bool TicadoMenu = false; // the product was found to be a set menu
    bool lPrecioFijoCombinado = false;
    QString cLecturaCodBarra; // the characters scanned since the last Enter // the mixer chosen
                              // gave the drink's fixed price

    // The windows of the automatic shift change (loaded at build); invalid when not loaded.
    QTime DesdeTurnoMañana, HastaTurnoMañana, DesdeTurnoTarde, HastaTurnoTarde, DesdeTurnoNoche,
        HastaTurnoNoche;

    // ---- Open tables and the table in use ----
    // Rebuilds the department's open-tables list and finds the table in use again.
    void LeeMesas();
    // The refresh tick's rebuild: the list only.
    void ActualizaMesas();
    // The first reading of the list, at build.
    void LeeMesasInicio();
    // Reloads the lines and totals of the table in use.
    void RefrescaLineas();
    void bNuevaMesa_Click();
    void cMesa_Click();
    // The charging window over the table in use, modal (the split charges each part with it).
    void cobraMesa();
    // The split of the table in use (the divide key).
    void bDivide_Click();
    void ActualizaComensales();
    void cComensales_Click();
    void bVerMesa_Click();
    void bTraspasoL_Click();
    // A table code typed on the keypad that cannot be one: says why, and gives false (the
    // transfer dialogs check their destination with it).
    static bool codigoMesaValido(const QString &codigo);
    // Prints the bill of the table in use on its department's ticket printer and reloads its
    // lines; with no table it says "Seleccione una mesa.", a table without lines prints nothing.
    void bImprimir_Click();
    void bPreFactura_Click();
    // Shown while the PreFactura parameter is on, live while a table with lines is in use.
    void ActualizaPreFactura();
    // The switches of the total's row (Prod., Pers., No imp.) that show go up a row, over the
    // foot of the lines, so that none covers the total or the search key.
    void colocaConmutadores();
    // The day's closed documents, for an administrator only.
    void bFacts_Click();
    // The invoice key (the bill as an invoice on the department's second printer, lSertolu,
    // lYevro), the drawer key and the second-printer panel.
    void bFactura_Click();
    // The one-touch cash charge of the table in use (lBtnCobroEfectivo).
    void bCobroEfectivo_Click();
    void bCajon_Click();
    void bImpDpto_Click();
    void Timer1_Timer();
    // The open-tables list's row move, and a finger on one of its rows.
    void Data2_Reposition();
    void dxDBGrid2_Click();
    // The keypad: digits 0-9, 10 "C", 12 ",", 13 "B" (the touch keyboard when the terminal
    // works at the bar).
    void bNum_Click(int indice);
    // Puts a "-" in front of the keypad's number, or takes it away; refused to a waiter who may
    // not cancel by hand.
    void bSigno_Click();
    // Forward search of the open-tables list from its current row; see the definition.
    bool buscaMesa(const QString &mesa);
    // The open-tables list read again and searched from its start for `mesa`.
    void releeMesasEn(const QString &mesa);

    // ---- Product panel and booking ----
    // A product button pressed: books one line of its product on the table in use (a new bar
    // tab when there is none). Its caption label answers the same way.
    void bBoton_Click(int indice);
    void lBoton_Click(int indice);
    // The key at `indice` of the page shown, as a booking reads it.
    TeclaProducto teclaDe(int indice);
    // The questions a key asks before its line, for whoever books a product as its key does.
    // The free description (into cDescLibre); false ends the booking.
    bool descripcionTecla(const TeclaProducto &tecla);
    // The free price or the tariff picker (`descLibre` raised when it names a tariff): nullopt
    // when the product asks neither, false when the booking ends.
    std::optional<bool> precioTecla(
        const TeclaProducto &tecla, bool &descLibre, platform::Importe &precio);
    // One article of an article group booked on the table in use at its department price,
    // attached to the line last booked; false, after saying why, when it could not be.
    // The article's free description is asked when it takes one, its course is the last course
    // key down plus one, its units the keypad's number (1 when empty); it hangs from `idOrigen`
    // and follows the selected line with `trasLineaActual`. Chosen in the set-menu picker
    // ("frmACombos") it goes into the menu line's working list instead.
    bool InsertaArticuloGrupo(int categoria, int producto, qint64 idOrigen,
        const QString &cFormLlamante, bool trasLineaActual);
    // The barcode box: each key is kept, Enter books the code read since the last one.
    void txtCodBarra_KeyPress(QKeyEvent *tecla);
    // One line of the product with this barcode on the table in use (a new bar tab when there
    // is none) at the department's first price, with no option dialog. A code no product has
    // beeps and says so on the status bar; nothing is written.
    void InsertaCodigoBarras(const QString &codigo);
    // The invitation key: the selected line invited (price 0, "I") or charged again at the
    // department's catalogue price ("A"), with the reason typed; refused to a waiter who may not
    // invite.
    void bInvi_Click();
    // The components of the product's automatic combo, or its attribute set, booked as lines
    // of the table after the product's own line (nID_Menu), then the lines reloaded.
    void InsertaLineasCombo(int idCategoria, int idProducto, int idDepartamento);
    void InsertaLineasAtributos(int idCategoria, int idProducto, int idDepartamento);
    // One dish of the set menu `idOrigen`, between asterisks (a free description asked for
    // when the product takes one), at its supplement or its catalogue price, after the table's
    // last line or the selected one; an empty person becomes "0". Chosen in the set-menu picker
    // (`cFormLlamante` "frmACombos") it goes into the menu line's working list instead, at the
    // picker's course, 1 unit and price 0.
    // With a limit, the menu line's dishes are counted and the dish booked in one step; one past
    // the limit books nothing (Excedido). The cause of a failure is shown here.
    // An option with no product of its own (category and code 0) is booked by its own
    // caption and price (`propia`): there is no catalogue row to name or price it.
    enum class ReservaPlato { Reservado, Excedido, Fallido };
    struct OpcionPropia
    {
        QString texto;
        platform::Importe precio;
    };
    ReservaPlato InsertaPlatoMenu(int idCategoria, int idProducto, qint64 idOrigen,
        const QString &cFormLlamante, bool trasLineaActual, const platform::Importe &suplemento,
        int orden, int unidades, QString &persona, std::optional<int> limitePlatos = {},
        const std::optional<OpcionPropia> &propia = std::nullopt);
    // The lines grid: a double tap asks the line's course or invites it (or charges it again),
    // then opens its options; a left release makes the keypad's number its units, any other
    // button opens the master options as the line options key does.
    void dxDBGrid1_DblClick();
    void dxDBGrid1_MouseUp(Qt::MouseButton boton);
    platform::TextField *txtOrden = nullptr; // the course the course dialog chose
    // The line options key: the master options over the selected line's product.
    void bImprSINO_Click();
    // The delete key: the delete dialog over the selected open table, guarded on a printed one.
    void bBorrar_Click();
    // The product search, which books the product it finds.
    void bBuscar_Click();
    // The dishes of the set menu or combo just booked (nID_Menu) chosen in its picker, the
    // advanced one with lMenusAvanzado, else the plain one; `muestra` paints the picker's
    // description and sample.
    void eligePlatosMenu(
        int categoria, int producto, const std::function<void(DialogoOpciones &)> &muestra);
    // The bill and charge keys with no table in use: "Seleccione una mesa.", and false; true
    // with a table.
    bool avisaSinMesa();
    // Leaves the table in use: this terminal's hold on it is released and no table is in use.
    void dejaMesa();
    // Before a charge: lines the table has now that the screen does not show (booked by another
    // terminal since the screen read them) are read onto the screen and told, and true; the
    // waiter charges them only once they are seen. Lines shown that are gone (the table charged
    // or changed on another terminal) are told too, and true: a table with none left is let go.
    // False when the screen shows the table's lines as they are.
    bool lineasNoMostradas();
    // Books `linea` on the table in use, holding it as the hold is set
    // (data::ReservaLineaRetenida). A table another terminal took meanwhile (a new one it booked
    // first) is refused as a held table chosen from the list is: the notice once, no table in use,
    // and an empty value (nothing booked). A failure is the caller's to tell. An open `paso` of
    // the press is the step the line is booked in.
    platform::Result<std::optional<data::LineaInsertada>> reservaLinea(const data::LineaTira &linea,
        int secuencia, data::ListaReserva lista, data::PasoReserva *paso = nullptr);
    // Any other writing of lines on a table (components, choices, set-menu dishes, the service
    // line) in the same held step (data::EscribeMesaRetenida), refused as reservaLinea is: false,
    // nothing written.
    platform::Result<bool> escribeRetenida(
        int departamento, const QString &mesa, const std::function<platform::Status()> &escribe);
    // The percentage service line the charge key adds before the table is charged (its split
    // too); false, with the notice shown, when the department's service cannot be read.
    bool servicioAlCobrar();
    // The charge key: the kitchen send when the terminal asks for it, the shift check, the
    // department's percentage service line, the charging window over the table in use (with no
    // table, the notice above), then the last charge on the customer display.
    void bCobro_Click();
    // The kitchen send of the table in use, as the kitchen key runs it; the charge key calls it
    // first when lEnviaCocinaAlCobrar is on. Empty: no kitchen send is installed.
    std::function<void()> enviaCocinaAlCobrar;
    // The kitchen key: the table's unsent lines to the kitchen printers; once sent, the screen
    // leaves the table.
    void bCocina_Click();
    // The table in use as the kitchen send takes it.
    printing::ContextoComanda contextoComanda() const;
    // "Comandas pendientes: " and the count on the status bar while tickets wait for a printer.
    void muestraComandasPendientes();
    // The close of a charge whose checks passed: one transaction, then the screen's final
    // steps and the paid ticket.
    void cierraCobro(charging::frmCob2 &cobro, const charging::ValoresCierre &valores);
    // The table's service-charge line added or brought up to date from the screen's table,
    // covers and waiter (`total`: 0 per cover, else the total shown); the screen is reloaded
    // when it changed, and a conflict with another terminal is shown.
    data::CambioServicio anadeServicio(const platform::Importe &total);
    // An option dialog's product sample from the pressed slot: code, family, caption, colours.
    template <typename D> void muestraProducto(D &d, int indice, int categoria, int producto)
    {
        d.cCódigo->setText(QString::number(producto));
        d.cCategoría = categoria;
        d.cDesc->setText(lBoton(indice)->text());
        d.bMuestra->setStyleSheet(bBoton(indice)->styleSheet());
        d.lMuestra->setStyleSheet(lBoton(indice)->styleSheet());
        d.lMuestra->setText(lBoton(indice)->text());
    }

    // ---- Waiter ----
    void cCamarero_Click();
    void cCamareroNombre_Click();
    // Runs after every change of the waiter's code or name.
    void cambioCamarero();

    // ---- Department, shift and tariff ----
    void cDpto_Click();
    void Image1_Click();
    void cCodDpto_Change();
    void cTurno_Click();
    // A department picked in the department picker: its code and name, the tariff keys of an
    // all-inclusive department or not, and table 1.
    void departamentoElegido(int codigo, const QString &nombre);
    void TimerTarifas_Timer();
    void TimerTurno_Timer();

    // ---- Product panel ----
    // The screen's panel controls, as the shared panel routines take them.
    panel::ControlesPanel controlesPanel() const;
    // The 40 product buttons blank, disabled and shown.
    void LimpiaBotones();
    // The department's main tabs on the seven tab buttons from position `primera`, and the
    // scroll buttons enabled as tabs follow.
    void CargaPestanas(int primera);
    // The seven tab buttons reset: grey, empty, disabled, unmarked, page counters hidden.
    void LimpiaPestanasVenta();
    // A tab pressed: another tab is marked and shows its page 0; the marked one steps to its
    // next page and after the last back to page 0. Its caption answers the same way.
    void bBotonp_Click(int indice);
    // The previous and the next seven tabs.
    void bArribaP_Click();
    void bAbajoP_Click();
    // Paging went past the marked tab's last page: the next press starts it again.
    bool lReiniciaPagina = false;

    // ---- Build and activation ----
    // The keyboard card reader: every key the screen sees while it is active.
    void Form_KeyPress(QChar tecla);

    // The proportional fitting pass: once per process, when fitting is on and the screen is
    // shown for its first entry.
    void ajustaPantalla();
    // Shown for its first entry and not fitted yet: a window manager maximises the screen after
    // the entry's activation has run, and the pass still waits for that size.
    bool m_ajustePendiente = false;
    // The product captions' font while the screen is fitted to the display.
    void fuenteBotones();
    // Width in pixels of status panel `numero` (2 to 7) as designed, stretched by the fitting
    // for the panels that follow the display (1, 2, 4, 5 and 7); panel 1 takes what the others
    // leave.
    int anchoPanel(int numero) const;
    // Each panel at its designed width, or wider for a text that needs it; the first panel's
    // message takes what the others leave, and the room they do not use when that is short.
    void anchosPanel();
    // The lines grid's headings, seats, units and amounts shown whole within the grid.
    void columnasEnteras();

    // The screen's actions follow the waiter: enabled once one is set, disabled without.
    void Activa();
    void Desactiva();
    // Lock, unlock, exit to the main window and the super-user switch of the status bar.
    void bBloqueo_Click();
    void fBloqueo_Click();
    void bSalir_Click();
    void StatusBar1_PanelClick(int panel);
    // Any click on the status bar: the breakfast room, where the site serves breakfasts.
    void StatusBar1_Click();

    // Side controls: the course panels (1 to 5), the seat-prompt and production switches,
    // the floor plan key, the barcode focus and the idle floor plan.
    void SSOrden_Click(int indice);
    void SSDesactivaPersona_Click();
    void SSDptoProduc_Click();
    void Command6_Click();
    void Timer2_Timer();
    void TimerPlanningMesa_Timer();
    // The floor plan as this screen's table picker, and its pick made this screen's table:
    // the table in use released, the open-tables list and the department of the table's own
    // department first, then its code, so that it is held where it is.
    void abrePlanoMesas();
    void aplicaMesaPlano(const plans::MesaElegida &eleccion);
    // The course chosen on the panels, 0 when none is pressed.
    int ordenPulsado() const;
    // The person a dish is for, on nPosPlato, by the one rule of every booking (the key and the
    // search): the keypad it may open belongs to `llamador`, the screen when none.
    void personaReserva(int categoria, int producto, QWidget *llamador = nullptr);
    // The screen after a press (the key's or the search's) booked the line `id` numbered
    // `secuencia`: with `soloLaLinea`, the lines the table gained past those shown are added to the
    // grid, and the open-tables list is read only when it does not list the table as the line has
    // it; anything else (a first line, another terminal's renumbering, a changed hold) reloads it
    // all.
    void muestraReserva(const data::LineaTira &linea, qint64 id, int secuencia, bool soloLaLinea);

    // Escape does nothing here: it would hide the only window shown while selling, and so end
    // the terminal with the table still held.
    void reject() override;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    // The window manager's close acts as "Salir": back to the main window, the table released.
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The read of the table's lines past the last one the grid shows; none when it shows none.
    std::optional<std::pair<QString, QVariantList>> lecturaLineasNuevas(
        int dpto, const QString &mesa) const;
    // For each of the table's columns (Data3), its place in the view's rows (Data1): the two
    // are fixed statements, so the map is made again only when a column count changes.
    struct ColumnasTira
    {
        int tabla = -1;
        int vista = -1;
        std::vector<int> desde;
    };
    ColumnasTira m_columnasTira;
    // The held step a key's press opened with its first reads, while the press runs (none
    // elsewhere): a write before the booking undoes it first, as a dialog does.
    data::PasoReserva *m_pasoReserva = nullptr;
    // A read of the press whose failure it lets pass gives `otro`. Failed in the press's step
    // (some readers tell it only to the connection), it ended the step on the server: the step
    // is undone, and the reads after it run as without it.
    template <typename T> T leidoOr(const platform::Result<T> &leido, T otro);

    // The cash machine a one-touch charge waits for; its sale is what the cancel key ends.
    QPointer<charging::CajonCobro> m_cobroEfectivoCajon;
    // What the dialogs below the screen read of it and hand back to it.
    void publicaEstado();

    // Booking area: the steps of a press, each false when the press ends there.
    bool entradaReserva();
    bool precioReserva(
        const TeclaProducto &tecla, bool &descLibre, platform::Importe &precio, QString &tarifa);
    bool contextoReserva(data::LineaTira &linea, int &secuencia);
    void unidadesReserva(data::LineaTira &linea, double figuraIva);
    int ordenReserva(int categoria, int producto);
    // Steps 15 and 16: the mixer or serving unit, and the attributes chosen before the insert.
    void opcionesReserva(int indice, int categoria, int producto);
    // Step 19: the price and description the options give; false ends the press.
    bool precioOpciones(int categoria, int producto, platform::Importe &precio);
    // Step 22: an article group books its articles through the options dialog, not itself.
    bool grupoArticulos(int indice, int categoria, int producto);
    // Steps 27 and 28: the attributes, the combo or the set menu of the line just booked.
    // False when nothing but the product's own line was booked (no dialog, no components).
    bool opcionesTrasReserva(int indice, int categoria, int producto, const data::LineaTira &linea);
    // The lines without the reload; `sinLineasAntes`: the grid showed no line before the
    // product's own. False when the booking failed (told).
    bool insertaComponentes(data::ListaComponentes lista, int idCategoria, int idProducto,
        int idDepartamento, bool sinLineasAntes);
    void preparaRejillaLineas();
    // One UPDATE of `asignaciones` on the line `id` of the table in use (and `condicion`);
    // false when it failed (told) or changed no row ("La línea ya no existe" and a reload when
    // the line is gone).
    bool escribeLinea(const QString &asignaciones, QVariantList valores, qint64 id,
        const QString &titulo, const QString &condicion = {});
    void opcionesLineaRejilla(qint64 id);
    // The invitation's question; true on Yes.
    bool preguntaInvitacion(bool invitada);
    // The selected line `id` invited (price 0, "I") or charged again at the department's
    // catalogue price ("A"), with the reason when one was asked for.
    bool cambiaInvitacion(qint64 id, bool invitada, const std::optional<QString> &motivo);
    void falloPlato(const QString &error);
    // The signature note of the selected line, just invited, when the terminal prints it.
    void imprimeNotaInvitacion(int dpto, int camarero);
    // A fresh option dialog with the pressed product's sample.
    template <typename D> D *abreOpciones(int indice, int categoria, int producto)
    {
        platform::Forms::unload<D>();
        D *d = platform::Forms::get<D>();
        d->frm = this;
        muestraProducto(*d, indice, categoria, producto);
        return d;
    }

    // Department area.
    // Lets go of the held table of the shown department (it stays in cMesa) when tables are
    // held while they are open.
    void sueltaMesaDpto();
    // The lines grid's columns and the action keys as the new department wants them. The
    // fitting pass sets the same columns, and with the seat column it also hides the sequence.
    void columnasLineasDpto(bool ocultaSecuencia = false);
    void teclasAccionDpto();

    // Build and activation area.
    // The screen itself (no control of it) took the keyboard focus.
    void Form_GotFocus();
    void focusInEvent(QFocusEvent *event) override;
    // Replies of the cash-machine connector on Winsock1.
    void Winsock1_DataArrival();
    // The cash-machine frame, over the screen's keys (fKUZ_Cajon.cpp).
    void creaPanelCajon();
    // The certificate notice is open: its closing must not start the entry over.
    bool m_avisoCertificadoAbierto = false;

    // Product panel area.
    // Tab button i marked (inverted colours, a border, 555 twips high) or unmarked.
    void marcaPestana(int i, bool marcar);
    // The presses of the tab strip, the product buttons and their captions.
    void conectaPanel();

    // Open tables area.
    // The department's open tables into Data2, the keypad's quantity dropped and the table in
    // use kept; false when the list could not be read (the previous one stays).
    bool leeListaMesas();
    // The line keys that need a line to stand on.
    void botonesLinea(bool activos);
    // The totals, the covers and the line keys from the lines held in Data1; with
    // `nuevasDesde`, only the rows from there on are new to the grid's column widths.
    void muestraTotalesLineas(
        int dpto, const QString &mesa, std::optional<int> nuevasDesde = std::nullopt);
    // Makes the table typed on the keypad current, found in the list, with its lines; asks for
    // the waiter when none is set. `dejada` (of department `dptoDejado`) is the table left.
    void abreMesaTecleada(const QString &k, int dptoDejado, const QString &dejada);
    // `k` becomes the table in use and `dejada` (of department `dpto`) is let go in the step
    // that tests it, refused or not; the same table again leaves nothing.
    void ponMesaDejando(const QString &k, int dpto, const QString &dejada);
    // The table ponMesaDejando leaves, for the change it makes; none otherwise.
    int m_dptoDejado = 0;
    QString m_mesaDejada;
    // The change of the table in use: the hold test of a new table, the empty state of none.
    void cMesa_Change();
    // A table another terminal holds: "Mesa Bloqueada por otro Usuario", and no table in use.
    void rehusaMesa();
    // A row of the list about to become the table in use, held first (department `dpto`): a
    // table held elsewhere is told once and the screen, the list and the hold stay on the
    // table in use (false). Taken, the change of cMesa to it does not test it again, and the
    // table in use is let go in the same commit.
    bool tomaMesaLista(const QString &dpto, const QString &mesa);
    // The table tomaMesaLista has just held, as "department|table"; empty otherwise.
    QString m_mesaTomada;
    // A row move has just refused its table: the tap that made it is over.
    bool m_toqueRehusado = false;
    // The open tables of every department, first row current (the list's own query).
    void listaMesasTodas();
    // The rows of Data2 are being replaced: the next row move is theirs, not the cursor's.
    bool m_recargandoMesas = false;
    // LeeMesas has just read the lines of the table in use: a row move onto that same table
    // keeps them.
    bool m_lineasLeidas = false;
    bool m_reposicionando = false;

    // The one release of the screen: this terminal's hold of `mesa` in the shown department
    // (logged when it fails), whatever the parameters say; another terminal's hold stays.
    // Every way of leaving a table calls it.
    void liberaMesa(const QString &mesa);
    void liberaMesa(int dpto, const QString &mesa);
    // Build steps, activation blocks and connections of each area (one source file each).
    void conectaMesas();
    void conectaCamarero();
    void conectaDepartamento();
    void conectaArranque();
    void conectaTarjeta();
    // MSComm2 closed and opened again on lPuertoLector with lConfigPuertoLector.
    void abreLectorCamarero();

    platform::TouchButton *boton(QWidget *padre, const char *nombre, const QString &texto, int left,
        int top, int width, int height);
    QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, int left, int top,
        int width, int height);
    platform::Label *rotulo(QWidget *padre, const char *nombre, const QString &texto, int left,
        int top, int width, int height);
};

} // namespace kuz::sales
