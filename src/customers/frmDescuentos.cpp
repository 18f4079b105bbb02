/*
 * Lets the operator pick a sales segment and one of its discounts, then hands the choice to the
 * dialog that opened it. Loading fills the segments and selects the first; each segment reloads
 * its discounts, and the chosen one sets the hidden codes and m_porcentaje. The hidden fields
 * txtCodSegmentoVenta and txtCodDto are the selection that the accept step relies on, whatever
 * text the lists show. Accepting reads the segment's discounts again and writes to the charging or
 * the table dialog, depending on the caller's name. The caller must have set frm and oControl1 by
 * then.
 */
#include "customers/frmDescuentos.h"

#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Modal.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>

namespace kuz::customers {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Descuentos en Ticket");
const QString kSinAsignar = QStringLiteral("< SIN ASIGNAR >");

void error(const QString &mensaje)
{
    Modal::msgBox(mensaje, QStringLiteral("Error"), QMessageBox::Critical);
}

QComboBox *lista(const QString &nombre, QWidget *padre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    // Editable, so that a text which is no item, such as kSinAsignar, can be shown; NoInsert keeps
    // typed text from becoming an item.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QGroupBox *marco(const QString &nombre, const QString &titulo, QWidget *padre)
{
    auto *g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    return g;
}

QString porcentajeDe(int v)
{
    return QString::number(v);
}

} // namespace

frmDescuentos::frmDescuentos()
    : Form(QStringLiteral("frmDescuentos"))
{
    setWindowTitle(kTitulo);
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(7440, 6000);
    QFont letra = font();
    letra.setPointSize(11);
    setFont(letra);

    Frame1 = marco(QStringLiteral("Frame1"), QStringLiteral("Segmento Venta"), this);
    placeTwips(Frame1, 120, 120, 7200, 1080);
    CmbSegmentos = lista(QStringLiteral("CmbSegmentos"), Frame1);
    placeTwips(CmbSegmentos, 120, 420, 4200, 480);
    SegmentoActivo = new Label(QStringLiteral("SegmentoActivo"), Frame1);
    placeTwips(SegmentoActivo, 4440, 420, 2640, 480);

    Frame2 = marco(QStringLiteral("Frame2"), QStringLiteral("Tipo Descuento"), this);
    placeTwips(Frame2, 120, 1320, 7200, 1920);
    cmbAuto = lista(QStringLiteral("cmbAuto"), Frame2);
    placeTwips(cmbAuto, 120, 420, 4200, 480);
    DescuentoActivo = new Label(QStringLiteral("DescuentoActivo"), Frame2);
    placeTwips(DescuentoActivo, 4440, 420, 2640, 480);
    cDtoManual = new TextField(QStringLiteral("cDtoManual"), Frame2);
    placeTwips(cDtoManual, 120, 1140, 1200, 540);
    lbDto = new Label(QStringLiteral("lbDto"), Frame2);
    lbDto->setCaption(QStringLiteral("%"));
    placeTwips(lbDto, 1380, 1140, 360, 540);
    bNum = new TouchButton(QStringLiteral("bNum"), QStringLiteral("Teclado"), Frame2);
    placeTwips(bNum, 1860, 1080, 1320, 660);
    auto *actual = new QLabel(QStringLiteral("Dto. actual (%)"), Frame2);
    actual->setObjectName(QStringLiteral("Label1"));
    actual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(actual, 3480, 1140, 2040, 540);
    cDto = new TextField(QStringLiteral("cDto"), Frame2);
    placeTwips(cDto, 5640, 1140, 1440, 540);
    // The filter turns a press on this field into opening the keypad, see eventFilter.
    cDto->installEventFilter(this);
    muestraManual(false);

    // The codes are kept as text and read back by segmento() and codigo(). They start at 0, the
    // value that aceptaCobro takes as unassigned when both have it.
    txtCodSegmentoVenta = new TextField(QStringLiteral("txtCodSegmentoVenta"), this);
    txtCodSegmentoVenta->setText(QStringLiteral("0"));
    txtCodSegmentoVenta->hide();
    txtCodDto = new TextField(QStringLiteral("txtCodDto"), this);
    txtCodDto->setText(QStringLiteral("0"));
    txtCodDto->hide();

    Command1 = new TouchButton(
        QStringLiteral("Command1"), QStringLiteral("Seleccionar Productos con Descuento"), this);
    placeTwips(Command1, 120, 3360, 7200, 720);

    Frame3 = marco(QStringLiteral("Frame3"), QStringLiteral("Acciones"), this);
    placeTwips(Frame3, 120, 4200, 7200, 1680);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), Frame3);
    placeTwips(bAceptar, 3000, 360, 1980, 1140);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), Frame3);
    placeTwips(bCancelar, 5100, 360, 1980, 1140);

    for (QComboBox *c : { CmbSegmentos, cmbAuto })
        c->installEventFilter(this);
    connect(CmbSegmentos, &QComboBox::textActivated, this, &frmDescuentos::CmbSegmentos_Click);
    // A pick by the user also changes the edit text, so both connections run for it. That is
    // harmless because the second run selects the same discount; only the run with pick set
    // updates DescuentoActivo.
    connect(cmbAuto, &QComboBox::textActivated, this,
        [this](const QString &t) { cmbAuto_Change(t, true); });
    connect(cmbAuto, &QComboBox::editTextChanged, this,
        [this](const QString &t) { cmbAuto_Change(t, false); });
    // Keeps m_porcentaje in step with the typed value at each change, so the accept step does not
    // have to read the field.
    connect(cDtoManual, &QLineEdit::textChanged, this, [this](const QString &t) {
        // An empty entry, or one that is no number, is no discount.
        m_porcentaje = Importe::fromDouble(common::ConvierteNumero(t)).valueOr(Importe());
    });
    connect(bNum, &TouchButton::activated, this, &frmDescuentos::bNum_Click);
    connect(Command1, &TouchButton::activated, this, &frmDescuentos::Command1_Click);
    connect(bAceptar, &TouchButton::activated, this, &frmDescuentos::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, [this] { reject(); });
}

void frmDescuentos::onLoad()
{
    m_porcentaje = Importe();
    const auto segmentos = SegmentosVenta();
    if (common::AvisaLecturaFallida(segmentos, "los segmentos de venta", kTitulo))
        return;
    // Without segments the dialog stays open with empty lists and both codes at 0.
    if (segmentos->empty()) {
        error(QStringLiteral("No existen registro en la tabla de Autorizados..."));
        return;
    }
    m_segmentos = *segmentos;
    bool sinAsignar = false;
    {
        const QSignalBlocker b(CmbSegmentos);
        for (const SegmentoVenta &s : m_segmentos) {
            CmbSegmentos->addItem(s.descripcion);
            // One segment with id 0 anywhere in the list is enough to show the unassigned text at
            // the start.
            sinAsignar = sinAsignar || s.id == 0;
        }
        CmbSegmentos->setCurrentIndex(0);
    }
    // Selecting an index from code does not emit textActivated, so the handler is called by hand
    // to set the segment code and load its discounts.
    CmbSegmentos_Click(CmbSegmentos->itemText(0));
    if (sinAsignar) {
        {
            // Only the text shown: the segment stays the first one's.
            const QSignalBlocker b(CmbSegmentos);
            CmbSegmentos->setEditText(kSinAsignar);
        }
        // This signal is not blocked: cmbAuto_Change runs with the unassigned text. If no discount
        // has that description it returns early, and the first discount's code and percentage stay
        // current behind the text shown.
        cmbAuto->setEditText(kSinAsignar);
    }
}

// Finds the segment by its description, and the first match wins. A text that matches none leaves
// the code and the discounts alone and changes only the caption.
void frmDescuentos::CmbSegmentos_Click(const QString &texto)
{
    const QString buscado = texto.trimmed();
    for (const SegmentoVenta &s : m_segmentos) {
        if (s.descripcion == buscado) {
            txtCodSegmentoVenta->setText(QString::number(s.id));
            cargaDescuentos(s.id);
            break;
        }
    }
    SegmentoActivo->setCaption(texto);
}

void frmDescuentos::cargaDescuentos(int segmento)
{
    {
        // Clearing the list changes its edit text, which would run cmbAuto_Change against the
        // previous segment's discounts.
        const QSignalBlocker b(cmbAuto);
        cmbAuto->clear();
    }
    // Emptied before the read, so that a failed one does not leave another segment's discounts to
    // be matched.
    m_descuentos.clear();
    const auto filas = DescuentosSegmento(segmento);
    if (common::AvisaLecturaFallida(filas, "los descuentos del segmento", kTitulo))
        return;
    m_descuentos = *filas;
    if (m_descuentos.empty())
        return;
    // The first discount is the current one, manual or not.
    txtCodDto->setText(QString::number(m_descuentos.front().id));
    {
        // The first item added to an empty list becomes current and would emit at once. With the
        // signals held back, the single call to cmbAuto_Change below does the selection when the
        // list is complete.
        const QSignalBlocker b(cmbAuto);
        for (const DescuentoTicket &d : m_descuentos)
            cmbAuto->addItem(d.descripcion);
        cmbAuto->setCurrentIndex(0);
        cmbAuto->setEditText(m_descuentos.front().descripcion);
    }
    cmbAuto_Change(cmbAuto->currentText(), false);
}

// Turns the text of the list into the current code and percentage. It runs on each keystroke, so a
// partly typed description that matches nothing must leave the last valid choice in place. Of two
// discounts with the same description the first is taken.
void frmDescuentos::cmbAuto_Change(const QString &texto, bool pick)
{
    const QString buscado = texto.trimmed();
    const DescuentoTicket *d = nullptr;
    for (const DescuentoTicket &f : m_descuentos) {
        if (f.descripcion == buscado) {
            d = &f;
            break;
        }
    }
    if (!d)
        return;
    // A manual discount is recorded by its own code, at the percentage typed for it.
    txtCodDto->setText(QString::number(d->id));
    if (d->manual) {
        m_porcentaje
            = Importe::fromDouble(common::ConvierteNumero(cDtoManual->text())).valueOr(Importe());
    } else {
        // A catalogue discount brings its own value; a percentage typed earlier stays in
        // cDtoManual and counts again if a manual discount is chosen.
        m_porcentaje = d->valor;
    }
    muestraManual(d->manual);
    if (pick)
        DescuentoActivo->setCaption(texto);
}

void frmDescuentos::muestraManual(bool visible)
{
    // The element type is spelled out because the three members have different pointer types and
    // the list could not be deduced from them.
    for (QWidget *w : std::initializer_list<QWidget *> { cDtoManual, lbDto, bNum })
        w->setVisible(visible);
}

void frmDescuentos::bNum_Click()
{
    dialogs::frmNum num;
    num.frm = this;
    // The keypad works on cDtoManual, whose textChanged connection carries a new value into
    // m_porcentaje.
    num.oControl = cDtoManual;
    num.lSel = true;
    Modal::run(num);
}

void frmDescuentos::Command1_Click()
{
    dialogs::AbreDialogo(QStringLiteral("frmSelecDto"), this, nullptr);
}

bool frmDescuentos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cDto && event->type() == QEvent::MouseButtonPress) {
        bNum_Click();
        // The press is consumed here, so cDto itself does not receive it.
        return true;
    }
    if ((watched == CmbSegmentos || watched == cmbAuto) && event->type() == QEvent::FocusIn) {
        // A touch or a tab into a list opens it; the focus a window gets on showing does not.
        const auto razon = static_cast<QFocusEvent *>(event)->reason();
        if (razon == Qt::MouseFocusReason || razon == Qt::TabFocusReason
            || razon == Qt::BacktabFocusReason)
            static_cast<QComboBox *>(watched)->showPopup();
    }
    return Form::eventFilter(watched, event);
}

int frmDescuentos::segmento() const
{
    // toInt gives 0 for an empty or non-numeric text, which is the same value as the unassigned
    // segment.
    return txtCodSegmentoVenta->text().trimmed().toInt();
}

int frmDescuentos::codigo() const
{
    return txtCodDto->text().trimmed().toInt();
}

QString frmDescuentos::textoPorcentaje() const
{
    return common::ImporteLlano(m_porcentaje);
}

// Reads the table again at the accept instead of using m_descuentos, so the club flag and shares
// are those stored at that moment. On failure the notice is shown and `filas` is left untouched.
bool frmDescuentos::leeDescuentos(std::vector<DescuentoTicket> &filas)
{
    const auto r = DescuentosSegmento(segmento());
    if (common::AvisaLecturaFallida(r, "los descuentos del segmento", kTitulo))
        return false;
    filas = *r;
    return true;
}

// The result points into `filas`, so it is valid only while the caller keeps that vector
// unchanged. It is null when the current code is no longer among the rows.
const DescuentoTicket *frmDescuentos::actual(const std::vector<DescuentoTicket> &filas) const
{
    for (const DescuentoTicket &d : filas)
        if (d.id == codigo())
            return &d;
    return nullptr;
}

void frmDescuentos::bAceptar_Click()
{
    // The name picks the branch and the cast confirms the type. MiembrosDescuentoMesa is no
    // QObject, hence dynamic_cast there. For another caller, or a cast that gives null, nothing is
    // handed over and the dialog just closes.
    const QString llamador = callerName();
    if (llamador == u"frmCob2") {
        if (auto *cobro = qobject_cast<charging::frmCob2 *>(frm.data()))
            aceptaCobro(*cobro);
    } else if (llamador == u"frmMesa") {
        if (auto *mesa = dynamic_cast<MiembrosDescuentoMesa *>(frm.data()))
            aceptaMesa(*mesa);
    }
    accept();
}

void frmDescuentos::aceptaCobro(charging::frmCob2 &cobro)
{
    // Written before the read, so the percentage reaches the box even if the read fails; a club
    // discount replaces it with 0 further down.
    setControlValue(oControl1, textoPorcentaje());
    std::vector<DescuentoTicket> filas;
    if (!leeDescuentos(filas))
        return;
    const DescuentoTicket *d = actual(filas);
    // With lFenko off the choice itself is recorded in the breakdown: codes, text and shares. With
    // it on, only the visibility flags and the club shares are set, and an empty catalogue is
    // reported.
    if (!terminal::activo(terminal::Param.lFenko)) {
        if (d) {
            cobro.desglose.TipoDtoPersonal = codigo();
            cobro.desglose.TipoCodSegmento = QString::number(segmento());
            cobro.desglose.txtZoom = cmbAuto->currentText();
            if (d->dtoClub) {
                // The club discount acts through the food and drink shares, not a percentage.
                if (d->comida != 0)
                    cobro.lComida->setCaption(porcentajeDe(d->comida));
                if (d->bebida != 0)
                    cobro.lBebida->setCaption(porcentajeDe(d->bebida));
                setControlValue(oControl1, QStringLiteral("0"));
            }
        }
    } else if (filas.empty()) {
        error(QStringLiteral("No existen registro en la tabla de Descuentos..."));
    } else if (d) {
        cobro.desglose.bClubVisible = d->dtoClub;
        cobro.desglose.bDtoMPVisible = !d->dtoClub;
        if (d->dtoClub) {
            cobro.lComida->setCaption(porcentajeDe(d->comida));
            cobro.lBebida->setCaption(porcentajeDe(d->bebida));
        }
    }
    // The unassigned segment takes the table's discount away.
    if (segmento() == 0 && codigo() == 0) {
        const Status st = QuitaDescuentosMesa(cobro.contexto.departamento, cobro.contexto.mesa);
        if (!st.ok())
            common::MuestraFallo(
                QStringLiteral("No se han podido quitar los descuentos de la mesa:"), st.error(),
                QStringLiteral("Error"));
    }
}

void frmDescuentos::aceptaMesa(MiembrosDescuentoMesa &mesa)
{
    const QString texto = cmbAuto->currentText();
    const qsizetype barra = texto.indexOf(u'/');
    // Takes what follows the first slash, so "Socio/10" gives "10", and a text without a slash
    // goes over whole. With lFenko off and the discount found, the percentage replaces it below;
    // otherwise this text stays.
    setControlValue(oControl1, barra < 0 ? texto : texto.mid(barra + 1));
    std::vector<DescuentoTicket> filas;
    if (!leeDescuentos(filas))
        return;
    const DescuentoTicket *d = actual(filas);
    if (!terminal::activo(terminal::Param.lFenko)) {
        if (d) {
            mesa.TipoDtoPersonal = codigo();
            mesa.TipoCodSegmento = QString::number(segmento());
            setControlValue(oControl1, textoPorcentaje());
            if (d->dtoClub) {
                // The table dialog may leave its label and button pointers null, so each is tested
                // before use. As in aceptaCobro, a share of 0 does not touch its label in this
                // branch.
                if (d->comida != 0 && mesa.lComida)
                    mesa.lComida->setCaption(porcentajeDe(d->comida));
                if (d->bebida != 0 && mesa.lBebida)
                    mesa.lBebida->setCaption(porcentajeDe(d->bebida));
                setControlValue(oControl1, QStringLiteral("0"));
            }
        }
    } else if (filas.empty()) {
        error(QStringLiteral("No existen registro en la tabla de Descuentos..."));
    } else if (d) {
        if (mesa.bClub)
            mesa.bClub->setVisible(d->dtoClub);
        if (mesa.bDtoMP)
            mesa.bDtoMP->setVisible(!d->dtoClub);
        // With lFenko on, a share of 0 is written too, so the labels show exactly the discount's
        // two shares.
        if (d->dtoClub) {
            if (mesa.lComida)
                mesa.lComida->setCaption(porcentajeDe(d->comida));
            if (mesa.lBebida)
                mesa.lBebida->setCaption(porcentajeDe(d->bebida));
        }
    }
}

void registraDescuentos()
{
    // Registers a factory, not an instance, so every opening starts with fresh codes and lists.
    charging::frmCob2::registraDialogo(
        QStringLiteral("frmDescuentos"), [] { return std::make_unique<frmDescuentos>(); });
}

} // namespace kuz::customers
