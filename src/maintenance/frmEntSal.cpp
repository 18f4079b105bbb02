/*
 * Runs the stock entry and exit window, where the movements of one department on one day are
 * listed and changed. Department and date choose the rows: a change to either reloads Data2, and
 * the movement keys reload it after writing. The family and article boxes are kept in step through
 * signals, code and description filling each other, with signal blockers cutting the loops. Order
 * matters in that chain: families are read before their combo is filled, and a family code is set
 * before an article code. The search panel feeds the same code boxes.
 */
#include "maintenance/frmEntSal.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "common/Texto.h"
#include "data/almacen/Almacen.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmDptos.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QMessageBox>
#include <QSqlRecord>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kSinAsignar = QStringLiteral("<Sin Asignar>");

// The box has to be editable before its text is set, because setEditText does nothing on a combo
// without a line edit. The text is free, so it need not match an item.
QComboBox *combo(const QString &nombre, QWidget *padre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(true);
    c->setEditText(kSinAsignar);
    return c;
}

// The first row whose column `columna` holds `valor` as text, or -1.
int buscaFila(const Rows &filas, const QString &columna, const QString &valor)
{
    // Cells are trimmed but `valor` is not, so callers pass it without outer blanks. With
    // duplicates the first row wins, and an empty set gives -1.
    for (int i = 0; i < filas.size(); ++i)
        if (filas.value(i, columna).toString().trimmed() == valor)
            return i;
    return -1;
}

// Formats a grid cell; a value that can't be read as an Importe falls back to a default one, so a
// null cell can't stop the grid from painting.
QString cantidad(const QVariant &v)
{
    return common::ImporteLlano(Importe::fromVariant(v, Importe()).valueOr(Importe()));
}

} // namespace

frmEntSal::frmEntSal()
    : Form(QStringLiteral("frmEntSal"))
    , m_teclados(new VentanaMantenimiento(this, nullptr))
{
    setWindowTitle(QStringLiteral("Entrada / Salida Inventario"));
    setSizeTwips(12600, 8700);
    auto rotulo = [this](const QString &texto, int left, int top, int width) {
        auto *l = new Label(QString(), this);
        l->setCaption(texto);
        placeTwips(l, left, top, width, 420);
        return l;
    };
    // The parent decides where the coordinates start and what the key hides with: keys made on
    // `frBusca` are placed from that panel's corner and vanish with it.
    auto tecla = [this](QWidget *padre, const QString &nombre, const QString &texto, int left,
                     int top, int width, int height) {
        auto *b = new TouchButton(nombre, texto, padre);
        placeTwips(b, left, top, width, height);
        return b;
    };

    rotulo(QStringLiteral("Departamento"), 120, 180, 1560);
    cCodDpto = new Label(QStringLiteral("cCodDpto"), this);
    cCodDpto->setFrameShape(QFrame::Box);
    placeTwips(cCodDpto, 1740, 150, 720, 420);
    cDpto = new Label(QStringLiteral("cDpto"), this);
    cDpto->setFrameShape(QFrame::Box);
    placeTwips(cDpto, 2520, 150, 3600, 420);
    bDpto = tecla(this, QStringLiteral("bDpto"), QStringLiteral("..."), 6180, 120, 720, 480);
    rotulo(QStringLiteral("Fecha :"), 7320, 180, 900);
    cFecha = new QDateEdit(this);
    cFecha->setObjectName(QStringLiteral("cFecha"));
    cFecha->setCalendarPopup(true);
    cFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFecha, 8280, 120, 2040, 480);

    rotulo(QStringLiteral("Familia :"), 120, 780, 1000);
    CmbFamilias = combo(QStringLiteral("CmbFamilias"), this);
    placeTwips(CmbFamilias, 1140, 720, 3600, 480);
    rotulo(QStringLiteral("Cod.:"), 4860, 780, 600);
    txtCodFamilia = new TextField(QStringLiteral("txtCodFamilia"), this);
    placeTwips(txtCodFamilia, 5460, 720, 1020, 480);
    rotulo(QStringLiteral("Plato :"), 120, 1380, 1000);
    CmbPlatos = combo(QStringLiteral("CmbPlatos"), this);
    placeTwips(CmbPlatos, 1140, 1320, 3600, 480);
    rotulo(QStringLiteral("Cod.:"), 4860, 1380, 600);
    txtCodPlato = new TextField(QStringLiteral("txtCodPlato"), this);
    placeTwips(txtCodPlato, 5460, 1320, 1020, 480);
    rotulo(QStringLiteral("Unidad M:"), 120, 1980, 1000);
    CmbUnidadM = combo(QStringLiteral("CmbUnidadM"), this);
    placeTwips(CmbUnidadM, 1140, 1920, 2400, 480);
    const Label *lCantEntrada = rotulo(QStringLiteral("Cantidad:"), 6720, 780, 1100);
    txtCantEntrada = new TextField(QStringLiteral("txtCantEntrada"), this);
    txtCantEntrada->setAlignment(Qt::AlignRight);
    txtCantEntrada->setText(QStringLiteral("0"));
    placeTwips(txtCantEntrada, 7860, 720, 1320, 480);
    bNum = tecla(this, QStringLiteral("bNum"), QStringLiteral("123"), 9300, 690, 720, 540);
    btnEntrada = tecla(
        this, QStringLiteral("btnEntrada"), QStringLiteral("Entrada"), 10140, 600, 2280, 780);

    Data2 = new RecordSet(this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data2, this);
    placeTwips(dxDBGrid2, 120, 2580, 9600, 5400);
    dxDBGrid2->addColumn(QStringLiteral("Plato"), QStringLiteral("DescPlato"), twips(3800));
    dxDBGrid2->addColumn(QStringLiteral("Unidad"), QStringLiteral("Unidad"), twips(1500));
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    // Each name serves as both the heading and the field read from the row, so renaming one here
    // changes the other.
    for (const char *columna : { "Entrada", "Salida", "Coste" }) {
        const int c = dxDBGrid2->addColumn(
            QString::fromLatin1(columna), QString::fromLatin1(columna), twips(1300), derecha);
        dxDBGrid2->setColumnFormatter(c, cantidad);
    }
    // Columns count from 0 in the order they were added: Plato 0, Unidad 1, Entrada 2, Salida 3,
    // Coste 4. The 3 therefore paints Salida red, and a column inserted before it would shift the
    // colour to another one.
    dxDBGrid2->setForegroundHook([](int, int columna) -> std::optional<QColor> {
        if (columna == 3)
            return QColor(Qt::red);
        return std::nullopt;
    });
    const Label *lCantSalida = rotulo(QStringLiteral("Cantidad:"), 9840, 2580, 1100);
    txtCantSalida = new TextField(QStringLiteral("txtCantSalida"), this);
    txtCantSalida->setAlignment(Qt::AlignRight);
    txtCantSalida->setText(QStringLiteral("0"));
    // A movement's quantity is never negative: the key says which way it goes.
    VentanaMantenimiento::rango(txtCantEntrada, data::Limite::Cantidad, lCantEntrada);
    VentanaMantenimiento::rango(txtCantSalida, data::Limite::Cantidad, lCantSalida);
    placeTwips(txtCantSalida, 9840, 3060, 1620, 480);
    btnNum2 = tecla(this, QStringLiteral("btnNum2"), QStringLiteral("123"), 11580, 3030, 720, 540);
    BtnSalida
        = tecla(this, QStringLiteral("BtnSalida"), QStringLiteral("Salida"), 9840, 3720, 2460, 780);
    bBaja = tecla(this, QStringLiteral("bBaja"), QStringLiteral("Baja"), 9840, 4680, 2460, 780);
    bBuscar
        = tecla(this, QStringLiteral("bBuscar"), QStringLiteral("Buscar"), 9840, 5640, 2460, 780);
    bCerrar
        = tecla(this, QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), 9840, 7200, 2460, 780);

    frBusca = new QFrame(this);
    frBusca->setObjectName(QStringLiteral("frBusca"));
    frBusca->setFrameShape(QFrame::Box);
    // A plain child widget paints no background of its own, so without this the controls under the
    // panel would show through it.
    frBusca->setAutoFillBackground(true);
    placeTwips(frBusca, 1200, 1200, 8400, 6600);
    auto *buscar = new Label(QString(), frBusca);
    buscar->setCaption(QStringLiteral("Buscar..."));
    placeTwips(buscar, 120, 180, 1200, 420);
    cBusca = new TextField(QStringLiteral("cBusca"), frBusca);
    placeTwips(cBusca, 1380, 120, 6840, 480);
    Data1 = new RecordSet(this);
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, frBusca);
    placeTwips(dxDBGrid1, 120, 720, 8100, 4800);
    dxDBGrid1->addColumn(QStringLiteral("Código"), QStringLiteral("IdProducto"), twips(1300));
    dxDBGrid1->addColumn(QStringLiteral("Familia"), QStringLiteral("IdFamilia"), twips(1300));
    dxDBGrid1->addColumn(QStringLiteral("Descripción"), QStringLiteral("Descripcion"), twips(5000));
    bAceptar2 = tecla(
        frBusca, QStringLiteral("bAceptar2"), QStringLiteral("Aceptar"), 3600, 5640, 2220, 780);
    bCancelar2 = tecla(
        frBusca, QStringLiteral("bCancelar2"), QStringLiteral("Cancelar"), 6000, 5640, 2220, 780);
    frBusca->hide();

    // The filter sits on the two quantity boxes themselves, so `eventFilter` sees their mouse
    // presses before they do.
    txtCantEntrada->installEventFilter(this);
    txtCantSalida->installEventFilter(this);
    connect(
        bNum, &TouchButton::activated, this, [this] { m_teclados->abreNumerico(txtCantEntrada); });
    connect(btnNum2, &TouchButton::activated, this,
        [this] { m_teclados->abreNumerico(txtCantSalida); });
    connect(btnEntrada, &TouchButton::activated, this, [this] { btnEntrada_Click(); });
    connect(BtnSalida, &TouchButton::activated, this, [this] { BtnSalida_Click(); });
    connect(bBaja, &TouchButton::activated, this, [this] { bBaja_Click(); });
    connect(bCerrar, &TouchButton::activated, this, &QDialog::reject);
    connect(bDpto, &TouchButton::activated, this, [this] { bDpto_Click(); });
    connect(cCodDpto, &Label::clicked, this, [this] { bDpto_Click(); });
    connect(cDpto, &Label::clicked, this, [this] { bDpto_Click(); });
    // Every change of department passes through this caption, whether set by `onLoad` or after the
    // picker closes. The name is derived from the code, blank when the lookup fails, and the
    // movements follow.
    connect(cCodDpto, &Label::changed, this, [this] {
        cDpto->setCaption(data::LeeDepartamento(cCodDpto->caption()).valueOr(QString()));
        cargaMovimientos();
    });
    connect(cFecha, &QDateEdit::dateChanged, this, [this] { cargaMovimientos(); });
    // editTextChanged also fires when code sets the text, which is how a typed family code or a
    // search result ends up loading that family's articles.
    connect(CmbFamilias, &QComboBox::editTextChanged, this, [this] { familiaPorDescripcion(); });
    connect(txtCodFamilia, &QLineEdit::textChanged, this, [this] { familiaPorCodigo(); });
    // `activated` comes from the user's choice and not from changes made in code, so filling the
    // combo in `CargaPlatosFamilia` or naming an article in `platoPorCodigo` doesn't run this
    // handler.
    connect(
        CmbPlatos, qOverload<int>(&QComboBox::activated), this, [this] { platoPorDescripcion(); });
    connect(txtCodPlato, &QLineEdit::textChanged, this, [this] { platoPorCodigo(); });
    connect(bBuscar, &TouchButton::activated, this, [this] {
        frBusca->show();
        frBusca->raise();
        cBusca->setFocus();
    });
    connect(cBusca, &QLineEdit::textChanged, this, [this] { buscaArticulos(); });
    connect(bAceptar2, &TouchButton::activated, this, [this] { bAceptar2_Click(); });
    connect(bCancelar2, &TouchButton::activated, frBusca, &QWidget::hide);
}

void frmEntSal::muestraModal(Form *llamador)
{
    Forms::runOnce<frmEntSal>(llamador);
}

void frmEntSal::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    Db &db = terminal::ConexionBD();
    if (auto todos = data::BuscaArticulosAlmacen(db, QString()); todos.ok())
        Data1->setRows(*todos);
    {
        // Setting the date would otherwise load movements at once, before the department below is
        // known.
        const QSignalBlocker quieto(cFecha);
        cFecha->setDate(Clock::today());
    }
    cCodDpto->setCaption(QString::number(terminal::Param.nCodDpto));
    // `m_familias` is filled before the combo because the first item added becomes the box's text,
    // and `familiaPorDescripcion` then looks that text up in `m_familias`.
    if (auto familias = data::FamiliasAlmacen(db); familias.ok())
        m_familias = *familias;
    for (const QSqlRecord &r : m_familias)
        CmbFamilias->addItem(r.value(1).toString(), r.value(0));
    if (!m_familias.isEmpty())
        CmbFamilias->setEditText(m_familias.value(0, QStringLiteral("Descripcion")).toString());
    else
        CmbFamilias->setEditText(kSinAsignar);
    // Loads the list whether or not the caption above signalled a change.
    cargaMovimientos();
}

// The caption is the one place the department is held; text that isn't a number gives 0.
int frmEntSal::departamento() const
{
    return cCodDpto->caption().trimmed().toInt();
}

// Reads the whole day again instead of patching rows. When the read fails the message is shown and
// the rows already in Data2 stay.
void frmEntSal::cargaMovimientos()
{
    auto filas
        = data::MovimientosAlmacenDia(terminal::ConexionBD(), departamento(), cFecha->date());
    if (!filas.ok()) {
        common::MuestraFallo({}, filas.error(), QStringLiteral("Error"));
        return;
    }
    Data2->setRows(*filas);
}

// Runs on each edit of the text, so a half-typed description finds no row and changes nothing. On
// an exact match the code is filled in and the family's articles are loaded.
void frmEntSal::familiaPorDescripcion()
{
    const int i = buscaFila(
        m_familias, QStringLiteral("Descripcion"), CmbFamilias->currentText().trimmed());
    if (i < 0)
        return;
    const int familia = m_familias.value(i, QStringLiteral("IdFamilia")).toInt();
    {
        // Keeps this write from coming back through `familiaPorCodigo`, which watches the same
        // box.
        const QSignalBlocker quieto(txtCodFamilia);
        txtCodFamilia->setText(QString::number(familia));
    }
    CargaPlatosFamilia(familia);
}

// Refills the article boxes for `familia` and selects its first article, replacing whatever
// article was chosen before. clear() empties the combo's text as well as its items.
void frmEntSal::CargaPlatosFamilia(int familia)
{
    CmbPlatos->clear();
    auto filas = data::ArticulosFamiliaAlmacen(terminal::ConexionBD(), familia);
    // A failed read counts as a family without articles. The old rows are replaced either way, so
    // a description can't be matched against the previous family's articles.
    m_platos = filas.ok() ? *filas : Rows();
    // A family without articles names none: an entry then lacks its article.
    if (m_platos.isEmpty()) {
        const QSignalBlocker quieto(txtCodPlato);
        txtCodPlato->clear();
        CmbUnidadM->setEditText(QString());
        return;
    }
    for (const QSqlRecord &r : m_platos)
        CmbPlatos->addItem(r.value(QStringLiteral("Descripcion")).toString());
    {
        // The name and unit are set from the same row just below, so the lookup and query of
        // `platoPorCodigo` are not needed here.
        const QSignalBlocker quieto(txtCodPlato);
        txtCodPlato->setText(m_platos.value(0, QStringLiteral("IdProducto")).toString());
    }
    CmbPlatos->setCurrentIndex(0);
    CmbUnidadM->setEditText(m_platos.value(0, QStringLiteral("Unidad")).toString());
}

// Goes the long way round: it only sets the description, whose signal runs
// `familiaPorDescripcion`, and that loads the articles. The code is compared as a plain number, so
// "05" becomes 5 and matches the cell "5".
void frmEntSal::familiaPorCodigo()
{
    bool ok = false;
    const int codigo = txtCodFamilia->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    const int i = buscaFila(m_familias, QStringLiteral("IdFamilia"), QString::number(codigo));
    if (i < 0)
        return;
    const QString descripcion = m_familias.value(i, QStringLiteral("Descripcion")).toString();
    if (CmbFamilias->currentText() != descripcion)
        CmbFamilias->setEditText(descripcion);
}

// Takes code and unit from the rows in `m_platos`, without a query. The blocker stops the new code
// from starting `platoPorCodigo`.
void frmEntSal::platoPorDescripcion()
{
    const int i
        = buscaFila(m_platos, QStringLiteral("Descripcion"), CmbPlatos->currentText().trimmed());
    if (i < 0)
        return;
    const QSignalBlocker quieto(txtCodPlato);
    txtCodPlato->setText(m_platos.value(i, QStringLiteral("IdProducto")).toString());
    CmbUnidadM->setEditText(m_platos.value(i, QStringLiteral("Unidad")).toString());
}

// Reads the articles of the family now in the code box instead of relying on `m_platos`. Both
// codes must be numbers, so an article code typed before any family has no effect.
void frmEntSal::platoPorCodigo()
{
    bool okF = false, okA = false;
    const int familia = txtCodFamilia->text().trimmed().toInt(&okF);
    const int articulo = txtCodPlato->text().trimmed().toInt(&okA);
    if (!okF || !okA)
        return;
    auto filas = data::ArticulosFamiliaAlmacen(terminal::ConexionBD(), familia);
    if (!filas.ok())
        return;
    const int i = buscaFila(*filas, QStringLiteral("IdProducto"), QString::number(articulo));
    if (i < 0)
        return;
    CmbPlatos->setEditText(filas->value(i, QStringLiteral("Descripcion")).toString());
    CmbUnidadM->setEditText(filas->value(i, QStringLiteral("Unidad")).toString());
}

void frmEntSal::faltanDatos()
{
    Modal::msgBox(QStringLiteral("¡Faltan Datos!"), windowTitle(), QMessageBox::Critical);
}

// An empty entry box ends the action without a message. All boxes are read before anything is
// stored, so one unreadable code or quantity leaves the stock untouched. The row carries the exit
// box's quantity along with the entry's.
void frmEntSal::btnEntrada_Click()
{
    if (txtCantEntrada->text().isEmpty() || !VentanaMantenimiento::compruebaRangos(this))
        return;
    bool okF = false, okA = false;
    data::EntradaAlmacen e;
    e.fecha = cFecha->date();
    e.departamento = departamento();
    e.familia = txtCodFamilia->text().trimmed().toInt(&okF);
    e.articulo = txtCodPlato->text().trimmed().toInt(&okA);
    const auto entrada = Importe::fromText(txtCantEntrada->text());
    const auto salida = Importe::fromText(txtCantSalida->text());
    if (!okF || !okA || !entrada.ok() || !salida.ok()) {
        faltanDatos();
        return;
    }
    e.entrada = *entrada;
    e.salida = *salida;
    e.unidad = CmbUnidadM->currentText();
    e.descripcion = CmbPlatos->currentText();
    if (!data::RegistraEntradaAlmacen(terminal::ConexionBD(), e).ok()) {
        faltanDatos();
        return;
    }
    cargaMovimientos();
}

// The exit is booked against the row selected in the grid, by its ID; the article boxes above play
// no part. Without a selected row it just reloads the list.
void frmEntSal::BtnSalida_Click()
{
    if (Data2->currentRow() >= 0) {
        if (!VentanaMantenimiento::compruebaRangos(this))
            return;
        const auto salida = Importe::fromText(txtCantSalida->text());
        if (!salida.ok()) {
            faltanDatos();
            return;
        }
        const Status hecho = data::RegistraSalidaAlmacen(
            terminal::ConexionBD(), Data2->value(QStringLiteral("ID")).toLongLong(), *salida);
        if (!hecho.ok())
            common::MuestraFallo({}, hecho.error(), QStringLiteral("Error: ") + hecho.code());
    }
    cargaMovimientos();
}

// The list is read again even after a failure, so the grid shows what the store really holds.
void frmEntSal::bBaja_Click()
{
    if (Data2->currentRow() < 0)
        return;
    const Status hecho = data::BorraMovimientoAlmacen(
        terminal::ConexionBD(), Data2->value(QStringLiteral("ID")).toLongLong());
    if (!hecho.ok())
        common::MuestraFallo({}, hecho.error(), QStringLiteral("Error: ") + hecho.code());
    cargaMovimientos();
}

void frmEntSal::bDpto_Click()
{
    // The picker is placed before it is shown and unloaded after it closes. Its offset from this
    // window is 220 twips across and 600 down, 600 being the label's top of 180 plus its height of
    // 420.
    auto *picker = Forms::get<dialogs::frmDptos>();
    // Below the department's label.
    picker->moveTwips(leftTwips() + 120 + 100, topTwips() + 180 + 420);
    // The picker works on the department label itself; a new caption there reloads the name and
    // the movements.
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
    Forms::unload<dialogs::frmDptos>();
}

// Runs at each keystroke. Emptying the box, like a failed read, keeps the rows of the last search.
void frmEntSal::buscaArticulos()
{
    if (cBusca->text().isEmpty())
        return;
    auto filas = data::BuscaArticulosAlmacen(
        terminal::ConexionBD(), common::TextoLiteralLike(cBusca->text()));
    if (filas.ok())
        Data1->setRows(*filas);
}

void frmEntSal::bAceptar2_Click()
{
    if (Data1->currentRow() >= 0) {
        // The family must come first. Its signal chain loads that family and selects its first
        // article; the article code set next then replaces that choice. In the opposite order,
        // picking article 17 of a family not yet shown would end on the family's first article.
        txtCodFamilia->setText(Data1->value(QStringLiteral("IdFamilia")).toString());
        txtCodPlato->setText(Data1->value(QStringLiteral("IdProducto")).toString());
    }
    frBusca->hide();
}

bool frmEntSal::eventFilter(QObject *watched, QEvent *event)
{
    // A press on a quantity box empties it for the next quantity.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == txtCantEntrada || watched == txtCantSalida))
        static_cast<TextField *>(watched)->clear();
    // The press is not consumed here: it goes on to the base filter.
    return Form::eventFilter(watched, event);
}

} // namespace kuz::maintenance
