// The subscriber dialog: its controls, the list with its filters, the current subscriber's
// details, balance and movements, the offer code and the keyboard pickers.
#include "customers/frmAbonados.h"

#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "common/Texto.h"
#include "data/lookups/Catalogo.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QEvent>
#include <QLineEdit>

namespace kuz::customers {

using namespace platform;

namespace {

const QString kTitulo = QStringLiteral("Consulta de Abonados");
const QString kSinAsignar = QStringLiteral("< Sin Asignar >");

// The list's columns, in every form of its statement.
const QString kLista = QStringLiteral(
    "SELECT t.FK_IDABONADO, t.FK_IDOFERTA, o.Oferta_Porcentaje, a.IdAbonado, a.Nombre, "
    "a.MenusTotal, a.TotalAcumulado, o.TEXTO_OFERTA, o.DESCRIPCION AS Descripcion, a.Apellidos, "
    "a.Telf, a.Email, a.FNacimiento, a.DNI, a.FechaCaducidad FROM TiposOferta_Abonados t "
    "INNER JOIN Abonados a ON t.FK_IDABONADO = a.IdAbonado INNER JOIN TiposOfertas o ON "
    "t.FK_IDOFERTA = o.IDOFERTA ");
// Kept apart from kLista so that a WHERE can go between the two. The inner joins of kLista give
// one row per subscriber and offer: a subscriber without an offer is not listed, one with two
// offers appears twice.
const QString kOrden = QStringLiteral(" ORDER BY a.IdAbonado");
// The filter columns of the three options, from this list only.
const char *const kColumnasFiltro[] = { "a.Nombre", "a.DNI", "a.Telf" };

QString textoDe(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString fecha(const QVariant &v)
{
    return v.isNull() ? QString() : Db::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

// Grid formatter for amounts: Null shows as an empty cell, and a value that does not convert is
// shown as it came rather than hidden.
QString importe(const QVariant &v)
{
    if (v.isNull())
        return QString();
    auto i = Importe::fromVariant(v);
    return i.ok() ? common::ImporteLlano(*i) : v.toString();
}

} // namespace

// Builds the controls first and connects the signals at the end, so the starting texts set here do
// not run the handlers. Each record set is made before its grid, which takes it by reference.
// Nothing is read from the database until onLoad.
frmAbonados::frmAbonados()
    : Form(QStringLiteral("frmAbonados"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(15300, 9000);

    auto etiqueta = [](const QString &texto, QWidget *padre) {
        auto *l = new QLabel(texto, padre);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    placeTwips(etiqueta(QStringLiteral("Nº Abonado:"), this), 120, 120, 1400, 450);
    txtAbonado = new TextField(QStringLiteral("txtAbonado"), this);
    placeTwips(txtAbonado, 1600, 120, 1300, 450);
    placeTwips(etiqueta(QStringLiteral("P. Actuales:"), this), 2980, 120, 1200, 450);
    txtActuales = new TextField(QStringLiteral("txtActuales"), this);
    txtActuales->setReadOnly(true);
    placeTwips(txtActuales, 4260, 120, 800, 450);
    placeTwips(etiqueta(QStringLiteral("Total Euros:"), this), 5140, 120, 1200, 450);
    txtPuntos = new TextField(QStringLiteral("txtPuntos"), this);
    txtPuntos->setReadOnly(true);
    placeTwips(txtPuntos, 6420, 120, 1500, 450);
    lbNomCliente = new Label(QStringLiteral("lbNomCliente"), this);
    lbNomCliente->setCaption(QStringLiteral("Operaciones/Ventas:"));
    placeTwips(lbNomCliente, 8040, 120, 7140, 450);

    // The entry frame lies under the list: hiding the list shows it.
    frAlta = new QFrame(this);
    frAlta->setObjectName(QStringLiteral("frAlta"));
    frAlta->setFrameShape(QFrame::StyledPanel);
    placeTwips(frAlta, 120, 720, 7800, 4800);
    int y = 180;
    // Adds a captioned box and moves y down one row, so the order of the calls is the order on
    // screen: from 180 the first four boxes fall at 180, 750, 1320 and 1890, which leaves 2460 for
    // the birth date.
    auto campo = [&](const QString &texto, const QString &nombre, int ancho) {
        placeTwips(etiqueta(texto, frAlta), 120, y, 2100, 450);
        auto *c = new TextField(nombre, frAlta);
        placeTwips(c, 2340, y, ancho, 450);
        y += 570;
        return c;
    };
    txtIdAbonado = campo(QStringLiteral("Id Abonado"), QStringLiteral("txtIdAbonado"), 1800);
    txtNombre = campo(QStringLiteral("Nombre"), QStringLiteral("txtNombre"), 5200);
    txtApellidos = campo(QStringLiteral("Apellidos"), QStringLiteral("txtApellidos"), 5200);
    txtemail = campo(QStringLiteral("Email"), QStringLiteral("txtemail"), 5200);
    // The birth date and the mobile share one row, so they are placed by hand and y is moved on
    // after both.
    placeTwips(etiqueta(QStringLiteral("Fecha Nacimiento"), frAlta), 120, y, 2100, 450);
    txtFechaNac = new QDateEdit(frAlta);
    txtFechaNac->setObjectName(QStringLiteral("txtFechaNac"));
    txtFechaNac->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtFechaNac->setCalendarPopup(true);
    placeTwips(txtFechaNac, 2340, y, 2000, 450);
    placeTwips(etiqueta(QStringLiteral("Movil"), frAlta), 4440, y, 1000, 450);
    txtmovil = new TextField(QStringLiteral("txtmovil"), frAlta);
    placeTwips(txtmovil, 5540, y, 2000, 450);
    y += 570;
    txtDni = campo(QStringLiteral("DNI/CIF"), QStringLiteral("txtDni"), 2600);
    auto *tipo = new QLabel(QStringLiteral("Tipo de Oferta a aplicar:"), frAlta);
    placeTwips(tipo, 240, y, 4000, 360);
    y += 390;
    placeTwips(etiqueta(QStringLiteral("Cod."), frAlta), 120, y, 600, 450);
    txtCodOferta = new TextField(QStringLiteral("txtCodOferta"), frAlta);
    placeTwips(txtCodOferta, 780, y, 900, 450);
    ComboOfertas = new QComboBox(frAlta);
    ComboOfertas->setObjectName(QStringLiteral("ComboOfertas"));
    // Editable so that it can show a description without an item (the code's, or none).
    ComboOfertas->setEditable(true);
    ComboOfertas->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() exists only while the combo is editable, so this must come after setEditable.
    // Read-only, it lets the code change the text shown but not the user.
    ComboOfertas->lineEdit()->setReadOnly(true);
    ComboOfertas->setEditText(kSinAsignar);
    placeTwips(ComboOfertas, 1800, y, 5740, 450);

    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, this);
    placeTwips(dxDBGrid1, 120, 720, 7800, 4800);
    dxDBGrid1->addColumn(QStringLiteral("IdAbonado"), QStringLiteral("IdAbonado"), twips(1500),
        Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->addColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), twips(4100));
    dxDBGrid1->addColumn(QStringLiteral("Acumulado"), QStringLiteral("TotalAcumulado"), twips(1800),
        Qt::AlignRight | Qt::AlignVCenter);
    // Column 2 is the third one added, the accumulated amount; a column put before it changes this
    // number.
    dxDBGrid1->setColumnFormatter(2, importe);
    // The list and frAlta have the same rectangle, so the one on top is the one seen.
    dxDBGrid1->raise();

    frFiltros = new QGroupBox(QStringLiteral("filtros:"), this);
    frFiltros->setObjectName(QStringLiteral("frFiltros"));
    placeTwips(frFiltros, 120, 5640, 7800, 1140);
    const char *const opciones[] = { "Nombre", "Dni", "Telefono" };
    // The position i of an option is also its index in kColumnasFiltro: the order of the captions
    // and that of the filter columns must stay the same.
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QString::fromLatin1(opciones[i]), frFiltros);
        o->setObjectName(QStringLiteral("ssFiltro"));
        placeTwips(o, 180 + i * 1500, 360, 1400, 600);
        ssFiltro.set(i, o);
    }
    ssFiltro(0)->setChecked(true);
    cfiltro = new TextField(QStringLiteral("cfiltro"), frFiltros);
    placeTwips(cfiltro, 4700, 360, 2900, 600);

    frAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    frAcciones->setObjectName(QStringLiteral("frAcciones"));
    placeTwips(frAcciones, 120, 6900, 7800, 1920);
    b_Alta = new ToggleButton(QStringLiteral("b_Alta"), QStringLiteral("Nuevo"), frAcciones);
    b_Alta->setCheckable(true);
    placeTwips(b_Alta, 180, 360, 1740, 1380);
    b_Editar = new ToggleButton(QStringLiteral("b_Editar"), QStringLiteral("Editar"), frAcciones);
    b_Editar->setCheckable(true);
    placeTwips(b_Editar, 2070, 360, 1740, 1380);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), frAcciones);
    placeTwips(bAceptar, 3960, 360, 1740, 1380);
    // The charging window's accept key, on the same spot.
    bAceptar2 = new TouchButton(QStringLiteral("bAceptar2"), QStringLiteral("Aceptar"), frAcciones);
    placeTwips(bAceptar2, 3960, 360, 1740, 1380);
    bCancelar2
        = new TouchButton(QStringLiteral("bCancelar2"), QStringLiteral("Cancelar"), frAcciones);
    placeTwips(bCancelar2, 5850, 360, 1740, 1380);

    Data2 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid3 = new BoundGrid(QStringLiteral("dxDBGrid3"), *Data2, this);
    placeTwips(dxDBGrid3, 8040, 720, 7140, 8100);
    // One line of the movements table: heading, field of the Data2 statement, width in twips and
    // an optional formatter. An empty formatter leaves the grid's own text, as for the ticket
    // number.
    struct Columna
    {
        const char *caption, *campo;
        int ancho;
        GridColumn::Formatter formato;
    };
    const Columna movimientos[] = {
        { "Utilizada", "FECHA_UTILIZADA", 1260, fecha },
        { "Fecha", "FECHA", 1260, fecha },
        { "Hora", "HORA", 1020,
            [](const QVariant &v) {
                return v.isNull() ? QString() : Db::toTime(v).toString(QStringLiteral("HH:mm:ss"));
            } },
        { "Ticket", "TICKET", 840, {} },
        { "Importe", "IMPORTE_OPERACION", 960, importe },
        { "Caducidad", "FECHA_CADUCIDAD", 1260, fecha },
    };
    for (const Columna &c : movimientos) {
        const int n = dxDBGrid3->addColumn(
            QString::fromLatin1(c.caption), QString::fromLatin1(c.campo), twips(c.ancho));
        // addColumn gives the column's index, so these formatters follow their columns when the
        // table above is reordered.
        if (c.formato)
            dxDBGrid3->setColumnFormatter(n, c.formato);
    }
    dxDBGrid3->setHeadingsFit(true);

    connect(txtAbonado, &QLineEdit::textChanged, this, &frmAbonados::txtAbonado_Change);
    connect(cfiltro, &QLineEdit::textChanged, this, &frmAbonados::cfiltro_Change);
    connect(Data1, &RecordSet::rowMoved, this, &frmAbonados::Data1_MoveComplete);
    m_guarda = new maintenance::VentanaMantenimiento(this, nullptr);
    // The guard compares the current row of Data1, keyed by IdAbonado, with these four entry
    // fields. The birth date needs its own reader because it is a date control and not a text box.
    m_guarda->vigilaCambios(QStringLiteral("Abonados"), { QStringLiteral("IdAbonado") },
        maintenance::VentanaMantenimiento::filaActual(Data1),
        { maintenance::VentanaMantenimiento::campo(
              txtNombre, QStringLiteral("Nombre"), QStringLiteral("Nombre")),
            maintenance::VentanaMantenimiento::campo(
                txtApellidos, QStringLiteral("Apellidos"), QStringLiteral("Apellidos")),
            maintenance::VentanaMantenimiento::campo(
                txtmovil, QStringLiteral("Telf"), QStringLiteral("Movil")),
            { QStringLiteral("FNacimiento"), QStringLiteral("Fecha Nacimiento"),
                [this] { return QVariant(txtFechaNac->date()); } } });
    connect(txtCodOferta, &QLineEdit::textChanged, this, &frmAbonados::txtCodOferta_Change);
    // activated comes from a choice made by the user, not from setEditText, so showing a
    // description does not run the click handler again.
    connect(ComboOfertas, &QComboBox::activated, this, &frmAbonados::ComboOfertas_Click);
    // toggled comes when the key goes down and when it comes up, and also when code changes its
    // state, so the handlers run for both states.
    connect(b_Alta, &QPushButton::toggled, this, &frmAbonados::b_Alta_Click);
    connect(b_Editar, &QPushButton::toggled, this, &frmAbonados::b_Editar_Click);
    connect(bAceptar, &TouchButton::activated, this, &frmAbonados::bAceptar_Click);
    connect(bAceptar2, &TouchButton::activated, this, &frmAbonados::bAceptar2_Click);
    connect(bCancelar2, &TouchButton::activated, this, &frmAbonados::bCancelar2_Click);
    // eventFilter sees the presses of these boxes alone; a new box that should open the keyboard
    // must be added here.
    for (TextField *c : { txtAbonado, txtNombre, txtApellidos, txtemail, txtmovil, txtIdAbonado })
        c->installEventFilter(this);
}

// Fills the list and leaves one of the two accept keys visible: bAceptar when the main menu opened
// the dialog, bAceptar2 for other callers. They lie on the same spot, so showing both would cover
// one of them.
void frmAbonados::onLoad()
{
    listaTodos();
    const bool menu = callerName() == QLatin1String("MenuPrin");
    bAceptar2->setVisible(!menu);
    bAceptar->setVisible(menu);
}

void frmAbonados::onActivate()
{
    // Focus alone does not open the keyboard, since the filter waits for a mouse press.
    txtAbonado->setFocus();
}

// Opens the on-screen keyboard when a watched text box is pressed. The press is swallowed, so the
// box does not handle it as a click of its own; other events go on to the base form.
bool frmAbonados::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        if (auto *caja = qobject_cast<TextField *>(watched)) {
            teclado(caja);
            return true;
        }
    return Form::eventFilter(watched, event);
}

// Runs the on-screen keyboard over this dialog with `caja` as its target. The keyboard is a local
// object, so it is gone when this returns and nothing may keep a pointer to it.
void frmAbonados::teclado(TextField *caja)
{
    dialogs::frmTeclado k;
    k.oControl = caja;
    k.frm = this;
    Modal::run(k);
}

// Reads the source set last and hands the result back, because the callers treat a failure
// differently: listaTodos and listaFiltro show a box, listaNumero writes to the log.
Status frmAbonados::refresca()
{
    return Data1->refresh();
}

void frmAbonados::listaTodos()
{
    Data1->setSource(kLista + kOrden);
    if (const Status st = refresca(); !st.ok())
        muestraError(st.error());
}

// Lists the subscriber with exactly this number. It runs while the number is being typed: 125
// looks up 1, then 12, then 125. A failure goes to the log, as a message box could come up at
// every digit.
void frmAbonados::listaNumero(qint64 id)
{
    Data1->setSource(kLista + QStringLiteral("WHERE a.IdAbonado = ?") + kOrden, { id });
    if (const Status st = refresca(); !st.ok())
        qWarning("No se pudo leer el abonado: %s", qPrintable(st.error()));
}

// Lists the subscribers whose chosen column contains the text, in any case: "ana" finds "Susana".
// A column name cannot be a bound parameter, so it comes from the fixed array; an option out of
// range is brought to the nearest end, -1 to 0 and 7 to 2.
void frmAbonados::listaFiltro(int opcion, const QString &texto)
{
    const QString columna = QString::fromLatin1(kColumnasFiltro[qBound(0, opcion, 2)]);
    // The escape character named here must be the one TextoLiteralLike writes, so that a typed %
    // or _ counts as itself. An empty text gives the pattern %%, which matches every value but not
    // Null: rows with a Null in that column drop out.
    Data1->setSource(kLista + QStringLiteral("WHERE lower(") + columna
            + QStringLiteral(") LIKE '%' || lower(?) || '%' ESCAPE '\\'") + kOrden,
        { common::TextoLiteralLike(texto) });
    if (const Status st = refresca(); !st.ok())
        muestraError(st.error());
}

// Follows the number box as it changes: blank brings the whole list back, a number narrows it to
// that subscriber. This replaces the source set by the filter box, and the other way round; the
// two conditions do not add up.
void frmAbonados::txtAbonado_Change()
{
    const QString texto = txtAbonado->text().trimmed();
    if (texto.isEmpty()) {
        listaTodos();
        return;
    }
    bool ok = false;
    const qint64 id = texto.toLongLong(&ok);
    // A text that is no number cannot be looked up: the list stays as it was.
    if (ok)
        listaNumero(id);
}

// The option is read when the text changes; the constructor connects no handler to the option
// buttons. With none checked, the name column is used.
void frmAbonados::cfiltro_Change()
{
    int opcion = 0;
    for (int i = 0; i < ssFiltro.count(); ++i)
        if (ssFiltro(i)->isChecked())
            opcion = i;
    listaFiltro(opcion, cfiltro->text());
}

// Shows the current row of the list: the entry boxes, the balance and the movements. It runs at
// each move of the row, so failures of the two reads are logged instead of opening a box.
void frmAbonados::Data1_MoveComplete(int fila)
{
    if (fila < 0)
        return; // nobody current: the last subscriber's details stay
    const RecordSet &r = *Data1;
    if (const QVariant dni = r.value(QStringLiteral("DNI")); !dni.isNull())
        txtDni->setText(dni.toString());
    txtNombre->setText(textoDe(r.value(QStringLiteral("Nombre"))));
    txtApellidos->setText(textoDe(r.value(QStringLiteral("Apellidos"))));
    txtmovil->setText(textoDe(r.value(QStringLiteral("Telf"))));
    txtemail->setText(textoDe(r.value(QStringLiteral("Email"))));
    // Setting the code fires txtCodOferta_Change, which brings the offer's description into the
    // combo. When the code is the same as before, no signal comes and the description already
    // there stays.
    txtCodOferta->setText(textoDe(r.value(QStringLiteral("FK_IDOFERTA"))));
    txtActuales->setText(textoDe(r.value(QStringLiteral("MenusTotal"))));
    lbNomCliente->setCaption(
        QStringLiteral("Operaciones/Ventas: ") + textoDe(r.value(QStringLiteral("Nombre"))));
    const int id = r.value(QStringLiteral("FK_IDABONADO")).toInt();
    const auto saldo = data::SaldoAbonado(id);
    if (saldo.ok())
        txtPuntos->setText(common::ImporteLlano(*saldo));
    else
        qWarning("No se pudo leer el saldo del abonado %d: %s", id, qPrintable(saldo.error()));
    // Newest movement first; ID settles the order of movements with the same date and hour. The
    // join of the list makes IdAbonado equal to the FK_IDABONADO used for the balance.
    Data2->setSource(QStringLiteral("SELECT FK_IDABONADO, FECHA, HORA, TICKET, IMPORTE_OPERACION, "
                                    "FECHA_CADUCIDAD, FECHA_UTILIZADA FROM DetalleCargosAbonados "
                                    "WHERE FK_IDABONADO = ? ORDER BY FECHA DESC, HORA DESC, ID "
                                    "DESC"),
        { r.value(QStringLiteral("IdAbonado")).toLongLong() });
    if (const Status st = Data2->refresh(); !st.ok())
        qWarning("No se pudieron leer los movimientos: %s", qPrintable(st.error()));
}

// Shows the description of the typed code in the combo. It runs for typing, for a row move and for
// a choice in the combo, so the code box is the one source of the offer and the combo follows it.
void frmAbonados::txtCodOferta_Change()
{
    bool ok = false;
    const qint64 codigo = txtCodOferta->text().trimmed().toLongLong(&ok);
    // An empty or non-numeric code asks the database nothing, and the combo keeps its text.
    if (!ok)
        return;
    auto d
        = terminal::ConexionBD().first(QStringLiteral("SELECT DESCRIPCION FROM TiposOfertas WHERE "
                                                      "IDOFERTA = ? ORDER BY IDOFERTA LIMIT 1"),
            { codigo });
    if (!d.ok()) {
        qWarning("No se pudo leer la oferta: %s", qPrintable(d.error()));
        return;
    }
    // No row is no failure: a code without an offer, such as a half-typed one, leaves the combo as
    // it is.
    if (d->has_value())
        ComboOfertas->setEditText(textoDe((*d)->value(0)));
}

// Takes the code from the chosen item, the part before the first hyphen, and passes it to the code
// box, whose change handler looks up the description. "12-Menú" gives "12"; an item without a
// hyphen gives its whole text, since left(-1) returns the full string.
void frmAbonados::ComboOfertas_Click(int indice)
{
    const QString item = ComboOfertas->itemText(indice);
    const QString codigo = item.left(item.indexOf(u'-'));
    // setText with an equal text sends no textChanged, so the lookup has to be called directly
    // here.
    if (txtCodOferta->text() == codigo)
        txtCodOferta_Change(); // the list shows the item itself until the code is looked up
    else
        txtCodOferta->setText(codigo);
}

void frmAbonados::bCancelar2_Click()
{
    reject();
}

// The box for failed list reads; the raw error goes through TextoFallo before it is shown.
void frmAbonados::muestraError(const QString &error)
{
    Modal::msgBox(common::TextoFallo(error), kTitulo, QMessageBox::NoIcon, QMessageBox::Ok);
}

// Gives the charging window a way to open this dialog by name, without including its class. It
// must have run before that window asks for the name; the factory builds a new dialog per call.
void registraAbonados()
{
    charging::frmCob2::registraDialogo(
        QStringLiteral("frmAbonados"), [] { return std::make_unique<frmAbonados>(); });
}

// Opens the dialog over `frm` and returns when it is closed. The dialog is local, so its lists and
// typed texts are not kept for the next opening.
void AbreAbonados(QWidget *frm)
{
    frmAbonados d;
    d.frm = frm;
    Modal::run(d);
}

} // namespace kuz::customers
