/*
 * Shows the stored customers in a list with their data in boxes, where one can be looked up,
 * registered, corrected or handed to the window that opened the dialog. A move in the list fills
 * the boxes through Data1_MoveComplete, and a change of the country text puts its code in
 * Text1(5), which must not be empty for a save. ModoEdicion swaps the view keys for accept and
 * cancel. bAceptar2_Click goes by the opener's name: it either passes the current row on, or fills
 * the shared ticket data from the boxes and stores them through m_guarda.
 */
#include "customers/frmCli.h"

#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "common/Texto.h"
#include "customers/DialogosClientes.h"
#include "customers/GrabaCliente.h"
#include "customers/Paises.h"
#include "customers/ValidaCIF.h"
#include "data/lookups/Catalogo.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Modal.h"
#include "printing/CabeceraTicket.h"
#include "terminal/Globals.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>

namespace kuz::customers {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Introducción Datos Cliente");
const QString kSinAsignar = QStringLiteral("< Sin Asignar >");
// Left without WHERE or ORDER BY because onLoad and cBuscaCli_Change append their own. The alias
// IdCliente is the name by which the grid and the Data1->value calls find the number.
const QString kClientes = QStringLiteral(
    "SELECT Idcliente AS IdCliente, Nombre, Direccion, CPostal, Poblacion, NIF, Pais "
    "FROM Clientes");

void avisa(const QString &mensaje, const QString &titulo = QStringLiteral("Error"))
{
    common::MuestraAviso(mensaje, titulo, QStringLiteral("Falso"));
}

// A whole number typed in a field: nothing for an empty field, false for one that is not a
// 32-bit number.
bool leeEntero(const QString &texto, int &valor)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = 0;
        return true;
    }
    bool ok = false;
    // " 42 " gives 42, while "4x" and "3000000000" return false. toInt also leaves 0 in `valor`
    // when it fails, so callers must test the result and not the value.
    valor = t.toInt(&ok);
    return ok;
}

} // namespace

frmCli::frmCli()
    : Form(QStringLiteral("frmCli"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(11400, 7740);

    static const char *const kEtiquetas[] = { "Empresa/Nombre :", "Dirección :", "Cod. Postal :",
        "Población :", "C.I.F / N.I.F. :", "País :", "Cod. Cliente :" };
    // The index fixes the meaning of each box for the whole class: 0 to 4 are name, address,
    // postal code, town and NIF, 5 is the country code and 6 the customer number. kColumnas and
    // kCampos follow the order of the first five.
    for (int i = 0; i < 7; ++i) {
        auto *l = new QLabel(QString::fromUtf8(kEtiquetas[i]), this);
        l->setObjectName(QStringLiteral("lblText1_%1").arg(i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(l, 120, 180 + i * 480, 1800, 420);
        lblText1.set(i, l);
        auto *t = new TextField(QStringLiteral("Text1_%1").arg(i), this);
        // The filter is what opens the on-screen keyboard when the box is pressed.
        t->installEventFilter(this);
        Text1.set(i, t);
    }
    for (int i = 0; i < 5; ++i)
        placeTwips(Text1(i), 2040, 180 + i * 480, 4380, 420);
    cmbPaises = new QComboBox(this);
    cmbPaises->setObjectName(QStringLiteral("cmbPaises"));
    // The list also shows a stored name it does not hold.
    cmbPaises->setEditable(true);
    // A typed text that is not in the list stays in the edit line and is not added as an entry.
    cmbPaises->setInsertPolicy(QComboBox::NoInsert);
    cmbPaises->installEventFilter(this);
    placeTwips(cmbPaises, 2040, 180 + 5 * 480, 3600, 420);
    placeTwips(Text1(5), 5760, 180 + 5 * 480, 660, 420);
    // Read-only because the code is derived from the country text by cmbPaises_Change.
    Text1(5)->setReadOnly(true);
    placeTwips(Text1(6), 2040, 180 + 6 * 480, 1200, 420);

    auto *lTarjeta = new QLabel(QStringLiteral("Nº TARJETA FIDELIZACION:"), this);
    lTarjeta->setObjectName(QStringLiteral("lblTarjeta"));
    lTarjeta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lTarjeta, 120, 180 + 7 * 480, 2880, 420);
    nTarjeta = new TextField(QStringLiteral("nTarjeta"), this);
    nTarjeta->setText(QStringLiteral("0"));
    nTarjeta->installEventFilter(this);
    placeTwips(nTarjeta, 3120, 180 + 7 * 480, 1500, 420);

    auto *lDescuento = new QLabel(QStringLiteral("TIPO DESCUENTO: "), this);
    lDescuento->setObjectName(QStringLiteral("lblTipoDescuento"));
    lDescuento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lDescuento, 120, 180 + 8 * 480, 1800, 420);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    placeTwips(Combo1, 2040, 180 + 8 * 480, 4380, 420);
    Timer1 = new FormTimer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(1000);

    // Created before the grid, which is built on a reference to it.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    DBGrid1 = new BoundGrid(QStringLiteral("DBGrid1"), *Data1, this);
    DBGrid1->addColumn(QStringLiteral("Cod. Cliente"), QStringLiteral("IdCliente"), twips(1560),
        Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->addColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), twips(3000));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    placeTwips(DBGrid1, 6600, 180, 4680, 4680);

    fBusca = new QGroupBox(QStringLiteral("Buscar por Nombre"), this);
    fBusca->setObjectName(QStringLiteral("fBusca"));
    placeTwips(fBusca, 120, 4620, 6300, 900);
    cBuscaCli = new TextField(QStringLiteral("cBuscaCli"), fBusca);
    cBuscaCli->setGeometry(twips(120), twips(330), twips(4500), twips(420));
    cBuscaCli->installEventFilter(this);
    bBuscar = new TouchButton(QStringLiteral("bBuscar"), QStringLiteral("Ocultar"), fBusca);
    bBuscar->setGeometry(twips(4740), twips(270), twips(1440), twips(540));
    fBusca->hide();

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 120, 5640, 11160, 1980);
    // Places a key in a grid of 2200 by 840 twips. Column 4 of row 0 starts at 120 + 4 * 2200 =
    // 8920 and ends at 11020, inside the 11160 of the frame; row 1 ends at 300 + 840 + 760 = 1900,
    // inside its 1980.
    auto boton = [this](const char *nombre, const char *texto, int columna, int fila) {
        auto *b = new TouchButton(QString::fromLatin1(nombre), QString::fromUtf8(texto), fAcciones);
        b->setGeometry(
            twips(120 + columna * 2200), twips(300 + fila * 840), twips(2100), twips(760));
        return b;
    };
    bAlta = boton("bAlta", "Nuevo", 0, 0);
    bModificar = boton("bModificar", "Modificar", 1, 0);
    bEliminar = boton("bEliminar", "Eliminar", 2, 0);
    bCerrar = boton("bCerrar", "Cerrar", 4, 0);
    // These two take the same cells as bAlta and bModificar, so the two sets must not be visible
    // together; ModoEdicion sees to that.
    bAceptar2 = boton("bAceptar2", "Aceptar", 0, 0);
    bCancelar2 = boton("bCancelar2", "Cancelar", 1, 0);
    VerDatos = boton("VerDatos", "Buscar", 0, 1);
    bVerCreditos = boton("bVerCreditos", "Ver Facturas Pendientes", 1, 1);
    // There is no window of pending invoices to show.
    bVerCreditos->hide();

    connect(bAlta, &TouchButton::activated, this, &frmCli::bAlta_Click);
    connect(bModificar, &TouchButton::activated, this, &frmCli::bModificar_Click);
    connect(bCerrar, &TouchButton::activated, this, &frmCli::bCerrar_Click);
    connect(bAceptar2, &TouchButton::activated, this, &frmCli::bAceptar2_Click);
    connect(bCancelar2, &TouchButton::activated, this, &frmCli::bCancelar2_Click);
    connect(VerDatos, &TouchButton::activated, this, &frmCli::VerDatos_Click);
    connect(bBuscar, &TouchButton::activated, this, &frmCli::bBuscar_Click);
    connect(cmbPaises, &QComboBox::currentTextChanged, this, &frmCli::cmbPaises_Change);
    // A pick of the entry already shown changes no text, and still names the country.
    connect(cmbPaises, &QComboBox::textActivated, this, &frmCli::cmbPaises_Change);
    connect(cBuscaCli, &QLineEdit::textChanged, this, &frmCli::cBuscaCli_Change);
    // Connected before onLoad reads the list, so the first row reaches the boxes too.
    connect(Data1, &RecordSet::rowMoved, this, &frmCli::Data1_MoveComplete);
    // The boxes hold what their columns take, and a longer text is told naming the box.
    static const char *const kColumnas[] = { "Nombre", "Direccion", "CPostal", "Poblacion", "NIF" };
    std::vector<std::pair<QWidget *, QString>> limitadas;
    std::vector<maintenance::CampoFicha> campos;
    for (int i = 0; i < 5; ++i) {
        // The label without its colon names the box in messages: "Dirección :" becomes
        // "Dirección".
        const QString rotulo = lblText1(i)->text().remove(u':').trimmed();
        maintenance::VentanaMantenimiento::rotula(Text1(i), rotulo);
        limitadas.emplace_back(Text1(i), QString::fromLatin1(kColumnas[i]));
        campos.push_back(maintenance::VentanaMantenimiento::campo(
            Text1(i), QString::fromLatin1(kColumnas[i]), rotulo));
    }
    maintenance::VentanaMantenimiento::limitaAColumnas(QStringLiteral("Clientes"), limitadas);
    // The country has to be added before vigilaCambios, which takes `campos` by move and leaves
    // nothing to add to afterwards.
    campos.push_back(maintenance::VentanaMantenimiento::campo(
        cmbPaises, QStringLiteral("Pais"), QStringLiteral("País")));
    m_guarda = new maintenance::VentanaMantenimiento(this, nullptr);
    m_guarda->vigilaCambios(QStringLiteral("Clientes"), { QStringLiteral("Idcliente") },
        maintenance::VentanaMantenimiento::filaActual(Data1), std::move(campos));
    // Must come after m_guarda is created, because leaving edit mode calls it.
    ModoEdicion(false);
}

frmCli::~frmCli()
{
    // Done here and not left to the base destructor, where virtual calls would no longer reach the
    // overrides of this class.
    unload();
}

void frmCli::onLoad()
{
    centreOnScreen();
    // The countries first: the first customer then shows its own country, which a change of
    // its other fields stores again unchanged.
    cargaPaises();
    Data1->setSource(kClientes + QStringLiteral(" ORDER BY Idcliente"));
    refresca();
}

void frmCli::onActivate()
{
    // From the charging window, accept and cancel are offered on activation, without pressing
    // Nuevo or Modificar first.
    if (callerName() == QLatin1String("frmCob2"))
        ModoEdicion(true);
}

void frmCli::refresca()
{
    if (const Status st = Data1->refresh(); !st.ok())
        avisa(QStringLiteral("No se pudo leer los clientes: ") + common::TextoFallo(st.error()));
}

void frmCli::cargaPaises()
{
    auto paises = terminal::ConexionBD().query(
        QStringLiteral("SELECT CODISO2, NOMBRE FROM PAISES ORDER BY NOMBRE"));
    if (common::AvisaLecturaFallida(paises, "los países", kTitulo))
        return;
    // Clearing the combo and adding its first entry both change the text, and each change would
    // look up a code. The signals are held back, and cmbPaises_Change is called once by hand at
    // the end.
    const QSignalBlocker bloqueo(cmbPaises);
    cmbPaises->clear();
    for (const QSqlRecord &r : *paises)
        cmbPaises->addItem(r.value(1).toString());
    // The list's change event follows the text set, whatever it was before.
    if (paises->isEmpty())
        cmbPaises->setEditText(kSinAsignar);
    else
        cmbPaises->setCurrentIndex(0);
    cmbPaises_Change();
}

void frmCli::Data1_MoveComplete()
{
    // With no current row, as after a search that finds nobody, the boxes keep what they show.
    if (Data1->currentRow() < 0)
        return;
    static const char *const kCampos[] = { "Nombre", "Direccion", "CPostal", "Poblacion", "NIF" };
    for (int i = 0; i < 5; ++i)
        Text1(i)->setText(Data1->value(QString::fromLatin1(kCampos[i])).toString());
    // A different country raises the text signal, which renews the code in Text1(5). The same
    // country as before raises none, and the code already there still holds.
    cmbPaises->setEditText(Data1->value(QStringLiteral("Pais")).toString());
    const int id = Data1->value(QStringLiteral("IdCliente")).toInt();
    Text1(6)->setText(QString::number(id));
    auto tarjeta = data::DevuelveTarjetaFidelizacion(id);
    if (!common::AvisaLecturaFallida(tarjeta, "la tarjeta del cliente", kTitulo))
        nTarjeta->setText(QString::number(*tarjeta));
}

void frmCli::cmbPaises_Change()
{
    // The failure test below is evaluated first, so the code is dereferenced only when the lookup
    // succeeded.
    auto codigo = DevuelveCodigoPais(cmbPaises->currentText());
    // Without a code nothing is stored: the country check refuses it.
    Text1(5)->setText(
        common::AvisaLecturaFallida(codigo, "el código del país", kTitulo) ? QString() : *codigo);
}

void frmCli::cBuscaCli_Change()
{
    // Finds the text anywhere in the name, whatever the case: "ana" finds "Susana Gil", and an
    // empty box lists every customer with a name. The '\\' reaches the SQL as a single backslash,
    // which lets an escaped % or _ count as an ordinary character.
    Data1->setSource(kClientes
            + QStringLiteral(" WHERE lower(Nombre) LIKE '%' || lower(?) || '%' ESCAPE '\\' "
                             "ORDER BY Idcliente"),
        { common::TextoLiteralLike(cBuscaCli->text()) });
    refresca();
}

void frmCli::ModoEdicion(bool edicion)
{
    m_edicion = edicion;
    // Only leaving edit mode touches the guard. On entering, its mode is up to the caller:
    // bModificar_Click sets Modificacion beforehand, while bAlta_Click leaves it as it is.
    if (!edicion)
        m_guarda->ponModo(maintenance::ModoMantenimiento::Consulta);
    bAceptar2->setVisible(edicion);
    bCancelar2->setVisible(edicion);
    for (QWidget *b : { bAlta, bModificar, bEliminar, bCerrar })
        b->setVisible(!edicion);
}

void frmCli::LimpiaDatosCliente()
{
    // The emptied number is later read as 0 by leeEntero, and that is the id a new customer is
    // saved with. The country code goes too, while the country text stays; picking the entry
    // already shown brings the code back, through the textActivated connection.
    for (int i = 0; i <= 6; ++i)
        Text1(i)->clear();
}

void frmCli::bAlta_Click()
{
    LimpiaDatosCliente();
    ModoEdicion(true);
}

void frmCli::bModificar_Click()
{
    // The customer as stored now, not as the list read it.
    if (Data1->currentRow() >= 0)
        m_guarda->ponModo(maintenance::ModoMantenimiento::Modificacion);
    ModoEdicion(true);
}

void frmCli::bCerrar_Click()
{
    // When no charging window is found behind the dialog, there is nothing to untick and it just
    // closes.
    if (charging::frmCob2 *cobro = CobroAbierto(frm))
        cobro->Check1->setChecked(false);
    reject();
}

void frmCli::VerDatos_Click()
{
    fBusca->setVisible(fBusca->isHidden());
}

void frmCli::bBuscar_Click()
{
    fBusca->hide();
}

void frmCli::bCancelar2_Click()
{
    if (Data1->currentRow() >= 0) {
        Data1_MoveComplete();
        // Needed after Nuevo, which emptied the code but not the country text. If the current
        // customer has the country already shown, refilling the boxes changes no text and raises
        // no signal, and the code would stay empty.
        cmbPaises_Change();
    }
    ModoEdicion(false);
}

void frmCli::bAceptar2_Click()
{
    const QString opener = callerName();
    // This opener receives only the number of the current row. The boxes are not stored, and
    // control goes on to the view mode and the reread at the end.
    if (opener == QLatin1String("FrmAnalisis")) {
        if (Data1->currentRow() >= 0)
            setControlValue(oControl, Data1->value(QStringLiteral("IdCliente")).toString());
    } else if (opener == QLatin1String("frmMesa")) {
        // Here the current row becomes the customer of the ticket and the dialog closes, again
        // without storing the boxes. With no row, the ticket keeps the customer it had.
        if (Data1->currentRow() >= 0)
            terminal::nIdClienteTicket = Data1->value(QStringLiteral("IdCliente")).toInt();
        ModoEdicion(false);
        accept();
        return;
    } else {
        int id = 0;
        // An empty number box is accepted and gives 0; only a text that is not a 32-bit number
        // stops the save.
        if (!leeEntero(Text1(6)->text(), id)) {
            avisa(QStringLiteral("El código de cliente debe ser un número"));
            return;
        }
        printing::DatosCliente &c = printing::clienteTicket;
        terminal::nIdClienteTicket = id;
        c.nombre = Text1(0)->text();
        c.direccion = Text1(1)->text();
        c.cpostal = Text1(2)->text();
        c.poblacion = Text1(3)->text();
        c.nif = Text1(4)->text();
        // The tax number is checked only when charging; other openers store it as typed. A refusal
        // returns before anything is stored and leaves the boxes open for correction.
        if (opener == QLatin1String("frmCob2") && !ValidaCIF(c.nif)) {
            Modal::msgBox(QStringLiteral("EL CIF NO ES CORRECTO, COMPRUEBE QUE LO HA ESCRITO BIEN"),
                QStringLiteral("KUZ"), QMessageBox::Critical);
            return;
        }
        c.pais = Text1(5)->text();
        // nIdClienteTicket is passed by reference, so the number that the store returns, such as
        // that of a new customer sent as 0, becomes the customer of the ticket directly.
        if (!GrabaCliente(
                terminal::nIdClienteTicket, c.nombre, c.direccion, c.cpostal, c.poblacion, c.nif)) {
            // A refused country leaves the dialog as the accept found it, in view mode; a
            // failed store keeps the edit open to try again.
            if (Text1(5)->text().isEmpty())
                ModoEdicion(false);
            return;
        }
        ModoEdicion(false);
        accept();
        return;
    }
    ModoEdicion(false);
    refresca();
}

bool frmCli::GrabaCliente(int &id, const QString &nombre, const QString &direccion,
    const QString &cPostal, const QString &poblacion, const QString &nif)
{
    // An empty code means that the country text was not recognised, so the save stops before the
    // guard or the database is involved.
    if (Text1(5)->text().isEmpty()) {
        avisa(QStringLiteral("Error validación Pais. Compruebe que el país sea correcto"),
            QStringLiteral("Error en país"));
        return false;
    }
    int tarjeta = 0;
    if (!leeEntero(nTarjeta->text(), tarjeta)) {
        avisa(QStringLiteral("El Nº de tarjeta de fidelización debe ser un número"));
        return false;
    }
    // The country is stored by the name in the combo; its code only served for the check above.
    const FichaCliente ficha { nombre, direccion, cPostal, poblacion, nif,
        cmbPaises->currentText() };
    // Kept apart from `id` so that the caller's number changes only when the whole save has
    // succeeded. The lambda writes it by reference.
    int grabado = id;
    const auto guardado = m_guarda->guardaCambio([&] {
        // The namespace has to be spelled out: inside the class, the bare name finds this member
        // first.
        auto g = customers::GrabaCliente(terminal::ConexionBD(), id, ficha, tarjeta);
        if (!g.ok())
            return Status::failureOf(g);
        grabado = *g;
        return Status();
    });
    // An empty result means that the guard did not complete the save; no message is given from
    // here, and `id` is left as it was.
    if (!guardado)
        return false;
    if (!guardado->ok()) {
        avisa(guardado->error());
        return false;
    }
    id = grabado;
    return true;
}

void frmCli::teclado(QWidget *destino)
{
    dialogs::frmTeclado t;
    t.frm = this;
    t.oControl = destino;
    // Returns only when the keyboard has been closed, so callers can go on to use the text of the
    // box.
    Modal::run(t);
}

bool frmCli::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i <= 6; ++i) {
            if (watched == Text1(i)) {
                teclado(Text1(i));
                // Returning true consumes the press, so the box itself does not handle it as well.
                return true;
            }
        }
        if (watched == nTarjeta) {
            teclado(nTarjeta);
            return true;
        }
        if (watched == cBuscaCli) {
            teclado(cBuscaCli);
            // Run by hand so that the search is repeated even when the keyboard was closed without
            // changing the text.
            cBuscaCli_Change();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == cmbPaises) {
        Timer1->setEnabled(false);
        // A finger on the list opens it.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            cmbPaises->showPopup();
    }
    // Whatever was not consumed above still passes through the filter of the base form.
    return Form::eventFilter(watched, event);
}

void abreClientes(QWidget *frm)
{
    frmCli d;
    // Set before the dialog runs, because bCerrar_Click looks for the charging window through it.
    d.frm = frm;
    Modal::run(d);
}

} // namespace kuz::customers
