/*
 * Shows and edits the details of one open table: covers, waiter, room, discount and whether the
 * customer's data are printed. onLoad fills the fields from the sales window found through frm, so
 * frm has to be set before the dialog loads. The keys and boxes then open number pads, a keyboard
 * or pickers that work on those same fields, and a room change looks up the name that goes with
 * it. Choosing a discount leaves percentages in hidden labels, from which the club amount is
 * worked out against the table's lines in the database. Nothing is stored until bAceptar_Click,
 * which checks the fields and writes them to all the table's lines with one UPDATE.
 */
#include "sales/dialogs/frmMesa.h"

#include "charging/DesgloseCobro.h"
#include "common/Avisos.h"
#include "common/DescuentoMesa.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "hotel/EnlaceHotel.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/RecordSet.h"
#include "sales/dialogs/EtiquetasDialogo.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/transfer/frmTrasp.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QRegularExpression>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Detalles de la Mesa");
// The text cNDto can hold when the discount dialog closes without a discount assigned;
// eligeDescuento turns it into 0.
const QString kSinAsignar = QStringLiteral("< SIN ASIGNAR >");
// The widest room a line holds (TiraAbierta.Habitacion).
constexpr int kLargoHabitacion = 20;

void avisa(const QString &mensaje)
{
    common::MuestraAviso(mensaje, kTitulo, QStringLiteral("Falso"));
}

// A number of the dialog's fields: decimal comma, an empty one 0.
double numero(const QString &texto)
{
    return common::ConvierteNumero(texto.trimmed());
}

// A figure that does not fit an Importe becomes a default Importe, so the save does not stop on
// it.
Importe importe(const QString &texto)
{
    return Importe::fromDouble(numero(texto)).valueOr(Importe());
}

} // namespace

// Builds the controls in code, with sizes in twips, and leaves them without table data until
// onLoad. Each control has the window or fAcciones as its Qt parent, which deletes it.
frmMesa::frmMesa()
    : Form(QStringLiteral("frmMesa"))
{
    setWindowTitle(QStringLiteral("Detalles de la Mesa "));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(9480, 6060);

    const int x0 = 240, x1 = 2100, alto = 420, tecla = 1500;
    // Rows are 600 apart from 240, so row 3 starts at 2040; a field 420 high ends at 2460 and
    // leaves 180 before row 4.
    const auto fila = [](int i) { return 240 + i * 600; };
    const auto rotulo = [&](const char *nombre, const QString &texto, int i) {
        Label *l = etiqueta(nombre, texto, this);
        placeTwips(l, x0, fila(i), x1 - x0 - 60, alto);
        return l;
    };
    const auto boton = [&](const char *nombre, const QString &texto, int i) {
        auto *b = new TouchButton(QString::fromLatin1(nombre), texto, this);
        // The key is 120 taller than its field and starts 60 above it, which centres it on the
        // row: in row 3 it covers 1980 to 2520 around a field at 2040 to 2460.
        placeTwips(b, 3960, fila(i) - 60, tecla, alto + 120);
        return b;
    };

    rotulo("Label1", QStringLiteral("Mesa:"), 0);
    cMesa = valor("cMesa", this);
    placeTwips(cMesa, x1, fila(0), 1800, alto);
    rotulo("Label2", QStringLiteral("Departamento:"), 1);
    cCodDpto = valor("cCodDpto", this);
    placeTwips(cCodDpto, x1, fila(1), 600, alto);
    cDepartamento = valor("cDepartamento", this);
    placeTwips(cDepartamento, x1 + 660, fila(1), 3360, alto);
    rotulo("Label3", QStringLiteral("Estado:"), 2);
    cEdo = valor("cEdo", this);
    placeTwips(cEdo, x1, fila(2), 1800, alto);

    lCódigo = rotulo("lCódigo", QStringLiteral("Comensales:"), 3);
    cComensales = new TextField(QStringLiteral("cComensales"), this);
    placeTwips(cComensales, x1, fila(3), 1800, alto);
    bNum = boton("bNum", QStringLiteral("123"), 3);
    rotulo("Label5", QStringLiteral("Camarero:"), 4);
    cCamarero = new TextField(QStringLiteral("cCamarero"), this);
    placeTwips(cCamarero, x1, fila(4), 1800, alto);
    bCamarero = boton("bCamarero", QStringLiteral("Camareros"), 4);
    Label4 = rotulo("Label4", QStringLiteral("Habitación:"), 5);
    cHabitación = new TextField(QStringLiteral("cHabitación"), this);
    placeTwips(cHabitación, x1, fila(5), 1800, alto);
    bNum2 = boton("bNum2", QStringLiteral("ABC"), 5);
    rotulo("Label6", QStringLiteral("Nombre:"), 6);
    cNombre = valor("cNombre", this);
    placeTwips(cNombre, x1, fila(6), 4020, alto);
    rotulo("Label7", QStringLiteral("Dto. (%)"), 7);
    cNDto = new TextField(QStringLiteral("cNDto"), this);
    placeTwips(cNDto, x1, fila(7), 1800, alto);
    bNum3 = boton("bNum3", QStringLiteral("Descuentos"), 7);
    Check1 = new QCheckBox(QStringLiteral("Imprimir Datos Cliente"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, x0, fila(8), 3600, alto);

    // The discount's hidden values, as the discount dialog leaves them.
    lComida = etiqueta("lComida", QStringLiteral("0"), this);
    lBebida = etiqueta("lBebida", QStringLiteral("0"), this);
    cDtoClub = etiqueta("cDtoClub", QStringLiteral("0"), this);
    for (Label *l : { lComida, lBebida, cDtoClub })
        l->hide();

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 6300, 120, 3000, 5700);
    const auto accion = [&](const char *nombre, const QString &texto, int i) {
        auto *b = new TouchButton(QString::fromLatin1(nombre), texto, fAcciones);
        // Four slots fit the frame: slot 3 starts at 360 + 3 * 1320 = 4320 and ends at 5460,
        // inside the frame's height of 5700.
        placeTwips(b, 180, 360 + i * 1320, 2640, 1140);
        return b;
    };
    bTraspaso = accion("bTraspaso", QStringLiteral("Traspaso"), 0);
    // bClub and bDtoMP occupy the same slot, so one would cover the other if both were shown; they
    // start hidden.
    auto *socio = accion("bClub", QStringLiteral("Dto Socio"), 1);
    auto *pension = accion("bDtoMP", QStringLiteral("Dto Pension"), 1);
    bClub = socio;
    bDtoMP = pension;
    socio->hide();
    pension->hide();
    bAceptar = accion("bAceptar", QStringLiteral("Aceptar"), 2);
    bCancelar = accion("bCancelar", QStringLiteral("Cancelar"), 3);

    // These three boxes open a dialog when pressed, through eventFilter. cCamarero is left out, so
    // a press on it acts as on an ordinary text field and the picker opens from its key.
    for (QWidget *w : { static_cast<QWidget *>(cComensales), static_cast<QWidget *>(cHabitación),
             static_cast<QWidget *>(cNDto) })
        w->installEventFilter(this);
    connect(lCódigo, &Label::clicked, this, &frmMesa::bNum_Click);
    connect(bNum, &TouchButton::activated, this, &frmMesa::bNum_Click);
    connect(Label4, &Label::clicked, this, &frmMesa::bNum2_Click);
    connect(bNum2, &TouchButton::activated, this, &frmMesa::bNum2_Click);
    // textChanged also fires when code sets the text, so filling the room in onLoad already looks
    // up the name.
    connect(cHabitación, &QLineEdit::textChanged, this, &frmMesa::cHabitacion_Change);
    connect(bCamarero, &TouchButton::activated, this, &frmMesa::bCamarero_Click);
    connect(bNum3, &TouchButton::activated, this, &frmMesa::bNum3_Click);
    connect(socio, &TouchButton::activated, this, &frmMesa::bClub_Click);
    // clicked comes from the user's action and not from setChecked, so ticking the box in code
    // would not open the customer dialog.
    connect(Check1, &QCheckBox::clicked, this, &frmMesa::Check1_Click);
    connect(bTraspaso, &TouchButton::activated, this, &frmMesa::bTraspaso_Click);
    connect(bAceptar, &TouchButton::activated, this, &frmMesa::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmMesa::reject);

    centreOnScreen();
}

// Looked up again at each use instead of being kept. The result can be null, and callers test it
// before reading the sales window.
fKUZ *frmMesa::ventas() const
{
    return pantallaVentas(frm);
}

// The sales window's department wins over the copy in this dialog, which serves only when there is
// no sales window. A caption that is not a number gives 0.
int frmMesa::departamento() const
{
    const fKUZ *v = ventas();
    return (v ? v->cCodDpto->caption() : cCodDpto->caption()).trimmed().toInt();
}

// Same precedence as departamento(): together they are the key for the base calculation and for
// the UPDATE, so both must come from the same source.
QString frmMesa::mesa() const
{
    const fKUZ *v = ventas();
    return v ? v->cMesa->caption() : cMesa->caption();
}

void frmMesa::onLoad()
{
    fKUZ *v = ventas();
    if (!v)
        return;
    cMesa->setCaption(v->cMesa->caption());
    cCodDpto->setCaption(v->cCodDpto->caption());
    cDepartamento->setCaption(v->cDpto->caption());
    v->Data3->moveFirst();
    cComensales->setText(v->cComensales->caption());
    // Room, discount and state are read from one line, since the save writes one room and one
    // discount to the whole table. Without lines, columna returns a null value: the room box is
    // left alone and the state falls back to "Abierta".
    const bool lineas = !v->Data3->isEmpty();
    const auto columna
        = [&](const char *c) { return lineas ? v->Data3->value(0, QLatin1String(c)) : QVariant(); };
    const QVariant habitacion = columna("Habitacion");
    if (!habitacion.isNull())
        cHabitación->setText(habitacion.toString());
    // A line without a discount reads 0.
    cNDto->setText(
        common::ImporteLlano(Importe::fromVariant(columna("Dto"), Importe()).valueOr(Importe())));
    cCamarero->setText(v->cCamarero->caption());
    const QString edo = columna("Edo").toString().trimmed();
    cEdo->setCaption(edo.isEmpty() ? QStringLiteral("Abierta") : edo);
}

// Stops both timers of the sales window while this dialog is in use; the dialog does not start
// them again itself.
void frmMesa::onActivate()
{
    if (fKUZ *v = ventas()) {
        v->Timer2->setEnabled(false);
        v->TimerTurno->setEnabled(false);
    }
}

// Returning true consumes the press, so the box does not handle it as well. Other events, typing
// included, go on to the base class.
bool frmMesa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cComensales) {
            bNum_Click();
            return true;
        }
        if (watched == cHabitación) {
            bNum2_Click();
            return true;
        }
        if (watched == cNDto) {
            cNDto_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmMesa::bNum_Click()
{
    dialogs::PreguntaNumero(this, cComensales, QStringLiteral("Comensales"));
}

void frmMesa::bNum2_Click()
{
    // Raised to capitals before the keyboard opens on the field. If that alters the text, as "12b"
    // to "12B", textChanged fires and the name is looked up again.
    cHabitación->setText(cHabitación->text().toUpper());
    Forms::llamaModal<dialogs::frmTeclado>(this, cHabitación);
}

// Runs on each change of the room text. The name it sets is also what the save stores in Nombre
// and Nom0.
void frmMesa::cHabitacion_Change()
{
    const auto huesped = hotel::ConsultaHabitacion(cHabitación->text(), departamento());
    // A lookup that fails is a hotel out of reach, as the lookup itself says it.
    cNombre->setCaption(huesped.ok() ? *huesped : hotel::kSinConexionFrontOffice);
}

void frmMesa::bCamarero_Click()
{
    Forms::llamaModal<dialogs::frmIntroCam>(this, cCamarero);
}

void frmMesa::Check1_Click()
{
    // Only ticking opens the customer dialog; unticking just clears the mark. The sales window
    // learns of the mark when the dialog is accepted.
    if (Check1->isChecked())
        dialogs::AbreDialogo(QStringLiteral("frmCli"), this, nullptr);
}

void frmMesa::bNum3_Click()
{
    // With the option on, the discount dialog runs and the club amount is worked out again; with
    // it off, only the percentage is asked for.
    if (terminal::activo(terminal::Param.lPideOpcionesDto))
        eligeDescuento();
    else
        dialogs::PreguntaNumero(this, cNDto, QStringLiteral("Descuento"));
}

void frmMesa::cNDto_Click()
{
    // The box sets the table's discount as the key beside it does: the customer card's window
    // would send the figure to a charge, and no charge is open here.
    bNum3_Click();
}

void frmMesa::eligeDescuento()
{
    customers::frmDescuentos descuentos;
    descuentos.frm = this;
    descuentos.oControl1 = cNDto;
    descuentos.cDto->setText(cNDto->text());
    descuentos.setWindowTitle(QStringLiteral("Opciones de Descuento (%)"));
    Modal::run(descuentos);
    // Must come before bClub_Click, because the bases read cNDto as a number.
    if (cNDto->text() == kSinAsignar)
        cNDto->setText(QStringLiteral("0"));
    bClub_Click();
}

// Turns the food and drink percentages into the club amount. With food at 10 and drink at 0, only
// the food base is read and the drink base stays at its default. A base that cannot be read ends
// the calculation and leaves cDtoClub as it was.
void frmMesa::bClub_Click()
{
    const double p = numero(lComida->caption());
    const double q = numero(lBebida->caption());
    Importe comida, bebida;
    // Each base only when its percentage asks for it, from the lines as they are now.
    if (p > 0) {
        const auto b = BaseComidaMesa();
        if (!b.ok()) {
            avisa(QStringLiteral("No se ha podido calcular el descuento de socio: ")
                + common::TextoFallo(b.error()));
            return;
        }
        comida = *b;
    }
    if (q > 0) {
        const auto b = BaseBebidaMesa();
        if (!b.ok()) {
            avisa(QStringLiteral("No se ha podido calcular el descuento de socio: ")
                + common::TextoFallo(b.error()));
            return;
        }
        bebida = *b;
    }
    // ImporteClub may give no amount, in which case cDtoClub keeps its earlier value.
    if (const auto club = common::ImporteClub(p, q, comida, bebida))
        cDtoClub->setCaption(common::ImporteLlano(*club));
}

Result<Importe> frmMesa::BaseComidaMesa()
{
    return baseMesa(true);
}

Result<Importe> frmMesa::BaseBebidaMesa()
{
    return baseMesa(false);
}

// Reads the department's VAT and then the table's lines, and hands either failure to the caller,
// which shows it. The discount used is the one in the box now, saved or not.
Result<Importe> frmMesa::baseMesa(bool comida)
{
    const int dpto = departamento();
    const auto iva = data::DevuelveIva(dpto, false);
    if (!iva.ok())
        return Result<Importe>::failureOf(iva);
    charging::LineasMesa fuente(terminal::ConexionBD(), dpto, mesa());
    const auto lineas = fuente.lineas();
    if (!lineas.ok())
        return Result<Importe>::failureOf(lineas);
    const double dto = numero(cNDto->text());
    return comida ? common::BaseComidaDescuento(*lineas, *iva, dto)
                  : common::BaseBebidaDescuento(*lineas, *iva, dto);
}

void frmMesa::bTraspaso_Click()
{
    frmTrasp traspaso;
    traspaso.frm = this;
    traspaso.cMesa->setCaption(cMesa->caption());
    traspaso.cEdo->setCaption(cEdo->caption());
    traspaso.cCodDpto->setCaption(cCodDpto->caption());
    traspaso.cDepartamento->setCaption(cDepartamento->caption());
    // The destination department starts out equal to the source one.
    traspaso.cCodDpto2->setCaption(cCodDpto->caption());
    traspaso.cDepartamento2->setCaption(cDepartamento->caption());
    Modal::run(traspaso);
    // The dialog closes without saving however the transfer ended. Edits made here are dropped, so
    // they cannot be written over lines that may have moved.
    reject();
}

// All checks come before the write, so a refused field leaves the lines untouched and the dialog
// open with what was typed.
void frmMesa::bAceptar_Click()
{
    // Covers and waiter left empty keep what the lines hold; any other text must be a number.
    static const QRegularExpression entero(QStringLiteral("^[0-9]+$"));
    const QString comensales = cComensales->text().trimmed();
    bool ok = true;
    const int nComensales = comensales.toInt(&ok);
    // Both tests are needed: "+4" converts but fails the pattern, while "99999999999" matches the
    // pattern but overflows an int. Empty text also fails to convert, which is why it is let
    // through first.
    if (!comensales.isEmpty() && (!entero.match(comensales).hasMatch() || !ok)) {
        avisa(QStringLiteral("Los comensales deben ser un número entero, 0 o mayor."));
        return;
    }
    const QString camarero = cCamarero->text().trimmed();
    const int nCamarero = camarero.toInt(&ok);
    if (!camarero.isEmpty() && !ok) {
        avisa(QStringLiteral("El código de camarero debe ser un número."));
        return;
    }
    // Measured untrimmed, because the text is saved untrimmed: 20 characters pass and 21 are
    // refused.
    if (cHabitación->text().size() > kLargoHabitacion) {
        avisa(QStringLiteral("La habitación no puede tener más de %1 caracteres.")
                  .arg(kLargoHabitacion));
        return;
    }

    fKUZ *v = ventas();
    // With no sales window or no lines there is nothing to update, and the dialog is still
    // accepted.
    if (v && !v->Data3->isEmpty()) {
        v->Data3->moveFirst();
        // Every column is written, untouched ones too, on every line of the table, also those
        // another terminal added since the dialog opened.
        QStringList columnas;
        // The placeholders are positional, so columnas and valores must grow in the same order,
        // with department and table last. With covers and waiter filled in there are 11 columns
        // and 13 values; with both empty, 9 and 11.
        QVariantList valores;
        if (!comensales.isEmpty()) {
            columnas << QStringLiteral("Comensales = ?");
            valores << nComensales;
        }
        columnas << QStringLiteral("DtoComida = ?") << QStringLiteral("DtoBebida = ?")
                 << QStringLiteral("Habitacion = ?") << QStringLiteral("Nombre = ?")
                 << QStringLiteral("Nom0 = ?");
        // The guest's name is bound twice, once for Nombre and once for Nom0.
        valores << importe(lComida->caption()).toVariant()
                << importe(lBebida->caption()).toVariant() << cHabitación->text()
                << cNombre->caption() << cNombre->caption();
        if (!camarero.isEmpty()) {
            columnas << QStringLiteral("Camarero = ?");
            valores << nCamarero;
        }
        columnas << QStringLiteral("DtoClub = ?") << QStringLiteral("Dto = ?")
                 << QStringLiteral("SegmentoDto = ?") << QStringLiteral("fk_CodDescuento = ?");
        valores << importe(cDtoClub->caption()).toVariant() << numero(cNDto->text())
                << TipoCodSegmento << TipoDtoPersonal;
        valores << departamento() << mesa();
        // Only fixed column names are joined into the SQL text; what the user typed is bound as
        // values. A single statement gives all the lines the same data.
        const auto r = terminal::ConexionBD().exec(QStringLiteral("UPDATE TiraAbierta SET ")
                + columnas.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE Departamento = ? AND Mesa = ?"),
            valores);
        if (!r.ok()) {
            avisa(QStringLiteral("No se han podido grabar los datos de la mesa: ")
                + common::TextoFallo(r.error()));
            // Leaves before accept, so the edits stay on screen for another try and the sales
            // window's cDatosCliente is unchanged.
            return;
        }
    }
    if (v)
        v->cDatosCliente = Check1->isChecked();
    accept();
}

} // namespace kuz::sales
