/*
 * Reads a customer's loyalty card and applies its customer and discount to the ticket being
 * charged. A card reader types into txtHabCli; eventFilter gathers the characters in m_trama until
 * the end key, cuts out the number and passes it to LeeTarjetaFidelizacion. That method looks the
 * card up, fills the labels, the ticket's customer and, when a charging dialog is behind `frm`,
 * its discount. The reader's settings must be loaded first, which onLoad does. The choice takes
 * effect at the reading, so accepting only closes, while cancelling sets the charging dialog's
 * discounts to zero.
 */
#include "customers/frmDto.h"

#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "customers/DialogosClientes.h"
#include "dialogs/frmNum.h"
#include "platform/core/Importe.h"
#include "platform/forms/Modal.h"
#include "printing/CabeceraTicket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QKeyEvent>

#include <limits>

namespace kuz::customers {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Pase la Tarjeta Cliente...");

void errorTarjeta()
{
    Modal::msgBox(QStringLiteral("Se ha producido un error al leer la tarjeta"),
        QStringLiteral("KUZ"), QMessageBox::Critical);
}

// A percentage as the discount box shows it: decimal comma, no trailing zeros ("10", "12,5").
QString textoPorcentaje(Importe valor)
{
    QString s = valor.toString(4);
    // The test for a comma stops the loop before it eats zeros of the whole part: "10,0000"
    // shrinks to "10," and then "10", where it ends, and "12,5000" ends as "12,5".
    while (s.contains(u',') && (s.endsWith(u'0') || s.endsWith(u',')))
        s.chop(1);
    return s;
}

QGroupBox *marco(const QString &nombre, const QString &titulo, QWidget *padre)
{
    auto *g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    return g;
}

} // namespace

frmDto::frmDto()
    : Form(QStringLiteral("frmDto"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(7800, 6000);

    txtHabCli = new TextField(QStringLiteral("txtHabCli"), this);
    placeTwips(txtHabCli, 120, 120, 7560, 480);
    // The field is watched key by key because the end of a card is recognised by a key, not by the
    // text entered.
    txtHabCli->installEventFilter(this);

    fCliente = marco(QStringLiteral("fCliente"), QStringLiteral("Datos Cliente"), this);
    placeTwips(fCliente, 120, 720, 7560, 1800);
    // Builds one row of the customer frame, a fixed caption and the value label beside it, and
    // returns the value label. Only the latter gets an object name.
    auto fila = [this](const char *texto, const char *nombre, int y) {
        auto *l = new QLabel(QString::fromUtf8(texto), fCliente);
        l->setGeometry(twips(120), twips(y), twips(1200), twips(360));
        auto *v = new Label(QString::fromLatin1(nombre), fCliente);
        v->setGeometry(twips(1380), twips(y), twips(6000), twips(360));
        return v;
    };
    txtId = fila("Id.Cliente:", "txtId", 330);
    txtNom = fila("Nombre:", "txtNom", 810);
    tipoDto = fila("Tipo Dto:", "tipoDto", 1290);

    FrameDto = marco(QStringLiteral("FrameDto"), QString(), this);
    placeTwips(FrameDto, 120, 2640, 3660, 1320);
    Label1 = new Label(QStringLiteral("Label1"), FrameDto);
    Label1->setCaption(QStringLiteral("Dto. (%)"));
    Label1->setGeometry(twips(120), twips(240), twips(1200), twips(420));
    cDto = new TextField(QStringLiteral("cDto"), FrameDto);
    cDto->setGeometry(twips(1380), twips(240), twips(1080), twips(420));
    cDto->installEventFilter(this);
    bNum = new TouchButton(QStringLiteral("bNum"), QStringLiteral("123"), FrameDto);
    bNum->setGeometry(twips(2580), twips(180), twips(960), twips(960));

    fOpciones = marco(QStringLiteral("fOpciones"), QStringLiteral("Opciones Descuentos"), this);
    placeTwips(fOpciones, 3900, 2640, 3780, 1320);
    cmbAuto = new QComboBox(fOpciones);
    cmbAuto->setObjectName(QStringLiteral("cmbAuto"));
    cmbAuto->setGeometry(twips(120), twips(360), twips(3540), twips(420));

    fAcciones = marco(QStringLiteral("fAcciones"), QStringLiteral("Acciones"), this);
    placeTwips(fAcciones, 120, 4080, 7560, 1740);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), fAcciones);
    bAceptar->setGeometry(twips(120), twips(300), twips(3600), twips(1300));
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), fAcciones);
    bCancelar->setGeometry(twips(3840), twips(300), twips(3600), twips(1300));

    connect(bAceptar, &TouchButton::activated, this, &frmDto::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmDto::bCancelar_Click);
    connect(bNum, &TouchButton::activated, this, &frmDto::teclado);
    connect(Label1, &Label::clicked, this, &frmDto::teclado);
}

frmDto::~frmDto()
{
    // Runs while the object is still a frmDto, so virtual calls made during the unload reach its
    // overrides; from the base destructor they no longer would.
    unload();
}

void frmDto::onLoad()
{
    centreOnScreen();
    leeAjustesLector();
    m_trama.clear();
}

void frmDto::onActivate()
{
    // The reader acts as a keyboard, so the focus must be on this field for its characters to
    // reach the filter.
    txtHabCli->setFocus();
}

void frmDto::leeAjustesLector()
{
    // Reset first, so that each early return below leaves the same state: no end character and
    // length 0. With length 0 the number cut from a reading is empty, which is answered with the
    // card error.
    m_inicio.clear();
    m_fin.clear();
    m_largo = 0;
    // The switch decides whose settings apply: those of the current sales department, or the
    // Configuracion row with the lowest ID.
    const bool porDepartamento = terminal::encendido(terminal::Param.lLectorHabDravikxDpto);
    auto fila = porDepartamento ? terminal::ConexionBD().first(
                    QStringLiteral("SELECT ChrInicioCadena, ChrFinCadena, LongHab FROM "
                                   "Departamentos WHERE IdDepartamento = ?"),
                    { common::DptoVentas().trimmed().toInt() })
                                : terminal::ConexionBD().first(QStringLiteral(
                                    "SELECT ChrInicioCadena, ChrFinCadena, LongHab FROM "
                                    "Configuracion ORDER BY ID LIMIT 1"));
    if (common::AvisaLecturaFallida(fila, "los ajustes del lector de tarjetas", kTitulo))
        return;
    if (!fila->has_value())
        return;
    const QSqlRecord &r = **fila;
    // The three settings count only together. If one is null or empty, none is taken over.
    for (int i = 0; i < 3; ++i) {
        if (r.value(i).isNull() || r.value(i).toString().isEmpty())
            return;
    }
    m_inicio = r.value(0).toString();
    m_fin = r.value(1).toString();
    m_largo = r.value(2).toInt();
}

bool frmDto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtHabCli && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Enter ends a card even without settings. The isEmpty test matters because keys such as
        // Shift carry no text: an empty end character would equal that and cut the reading short.
        const bool fin = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
            || (!m_fin.isEmpty() && k->text() == m_fin.left(1));
        // With a length of 5, the gathered text ";12345" gives the number "12345"; characters
        // after the fifth are dropped. The buffer and the field are then cleared for the next
        // card, and the end key is consumed so that Enter does not go on to press a button of the
        // dialog.
        if (fin) {
            // The reader's start character comes first and is skipped unread.
            LeeTarjetaFidelizacion(m_trama.mid(1, m_largo));
            m_trama.clear();
            txtHabCli->clear();
            return true;
        }
        // The key is gathered here and also passed on, so the field shows what is being read.
        m_trama += k->text();
        return false;
    }
    if (watched == cDto && event->type() == QEvent::MouseButtonPress) {
        teclado();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmDto::LeeTarjetaFidelizacion(const QString &numero)
{
    bool ok = false;
    // Parsed as 64 bits and checked against the int range before the cast for the query.
    // 3000000000, for example, is a valid number but exceeds 2147483647, so it gets the error
    // notice instead of being looked up as another card.
    const qint64 tarjeta = numero.trimmed().toLongLong(&ok);
    if (!ok || tarjeta > std::numeric_limits<int>::max()
        || tarjeta < std::numeric_limits<int>::min()) {
        errorTarjeta();
        return;
    }
    // Inner joins: a card whose customer or discount row is missing is not found.
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT t.IdTarjeta, t.FkCliente, t.fk_IdCodigoDto, c.Nombre, "
                       "c.Direccion, c.CPostal, c.Poblacion, c.NIF, c.Pais, d.Descripcion, "
                       "d.Valor FROM TarjetasFidelizacion t "
                       "INNER JOIN Clientes c ON c.Idcliente = t.FkCliente "
                       "INNER JOIN Descuentos d ON d.IdCodigoDto = t.fk_IdCodigoDto "
                       "WHERE t.IdTarjeta = ?"),
        { int(tarjeta) });
    Result<Importe> valor = Importe();
    if (fila.ok() && fila->has_value())
        valor = Importe::fromVariant((**fila).value(10), Importe());
    // A failed query and an unreadable discount value are both refused here, before a label or the
    // ticket's customer has been changed.
    if (!fila.ok() || !valor.ok()) {
        errorTarjeta();
        return;
    }
    // An unknown card changes only these two captions; the ticket's customer and the charging
    // dialog keep what they had.
    if (!fila->has_value()) {
        txtNom->setCaption(QStringLiteral("No se encontro Cliente con ese Código"));
        tipoDto->setCaption(QStringLiteral("No hay Descuento Aplicado a ese Cliente"));
        return;
    }
    // The columns are read by position, so a change to the SELECT list has to be carried through
    // to the indexes here and to index 10 above.
    const QSqlRecord &r = **fila;
    const QString porcentaje = textoPorcentaje(*valor);
    txtNom->setCaption(r.value(3).toString());
    tipoDto->setCaption(
        r.value(9).toString() + QStringLiteral(" - ") + QStringLiteral("Valor: ") + porcentaje);
    txtId->setCaption(r.value(1).toString());
    // Only a charging dialog receives the discount. Its label gets the shortened text, and the
    // breakdown gets the exact amount.
    if (charging::frmCob2 *cobro = CobroAbierto(frm)) {
        cobro->cDto->setCaption(porcentaje);
        cobro->desglose.dto = *valor;
    }
    // From here on the customer belongs to the ticket: the id goes to the terminal's global and
    // the printed details to clienteTicket, and both must name the same customer.
    terminal::nIdClienteTicket = r.value(1).toInt();
    printing::DatosCliente &c = printing::clienteTicket;
    c.nombre = r.value(3).toString();
    c.direccion = r.value(4).toString();
    c.cpostal = r.value(5).toString();
    c.poblacion = r.value(6).toString();
    c.nif = r.value(7).toString();
    c.pais = r.value(8).toString();
    // An optional hook, called last so that it finds the customer's details already in place.
    if (marcaDatosCliente)
        marcaDatosCliente();
}

void frmDto::bAceptar_Click()
{
    accept();
}

void frmDto::bCancelar_Click()
{
    if (charging::frmCob2 *cobro = CobroAbierto(frm)) {
        // Cancelling does not bring back earlier figures: captions and breakdown are set to zero
        // together, so that the two agree. The customer set by a card reading is not touched.
        cobro->lComida->setCaption(QStringLiteral("0"));
        cobro->lBebida->setCaption(QStringLiteral("0"));
        cobro->cDto->setCaption(QStringLiteral("0"));
        cobro->desglose.pctComida = Importe();
        cobro->desglose.pctBebida = Importe();
        cobro->desglose.dto = Importe();
    }
    reject();
}

// Shared by bNum, a click on Label1 and a press on cDto, all of which open the keypad over cDto.
void frmDto::teclado()
{
    dialogs::frmNum num;
    num.frm = this;
    num.oControl = cDto;
    Modal::run(num);
}

} // namespace kuz::customers
