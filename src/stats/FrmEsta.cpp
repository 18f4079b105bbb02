/*
 * Builds the statistics window, gathers what its boxes hold into one SeleccionEstadistica and runs
 * the listing picked in the menu with it. The constructor makes the controls and their
 * connections, and onLoad() then fills in the defaults, which relies on those connections. The
 * parameters and the two tick lists are frames laid over the selection; they are hidden, not
 * destroyed, so their boxes keep their state until item_Click() reads them through seleccion(). A
 * listing gets its progress bar and a way to write some boxes back from preparaContexto().
 */
#include "stats/FrmEsta.h"

#include "closing/CierreXZ.h"
#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmPrint.h"
#include "platform/core/Clock.h"
#include "platform/core/IniFile.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "stats/MenuEsta.h"
#include "stats/listado/RegistroListados.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QHeaderView>
#include <QSqlRecord>

#include <algorithm>

namespace kuz::stats {

using namespace platform;

namespace {

QLabel *rotulo(QWidget *padre, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return l;
}

// Read-only stops typing, not setText(): the code boxes and the department names are still filled
// from code.
TextField *soloLectura(const char *nombre, QWidget *padre)
{
    auto *t = new TextField(QString::fromLatin1(nombre), padre);
    t->setReadOnly(true);
    return t;
}

QCheckBox *casilla(const char *nombre, const QString &texto, QWidget *padre)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// A frame shown over the selection, raised and opaque.
QFrame *superpuesto(const char *nombre, QWidget *padre)
{
    auto *f = new QFrame(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(2);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// The tick and the highlighted row are independent: single selection limits only the highlight,
// while marcados() goes by the ticks, so several rows can be chosen. The ticks themselves are
// added row by row in llenaLista().
QTreeWidget *listaMarcable(const char *nombre, QWidget *padre)
{
    auto *l = new QTreeWidget(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setAlternatingRowColors(true);
    // Rows a finger can tick.
    l->setStyleSheet(QStringLiteral("QTreeWidget::item { height: 34px; }"));
    return l;
}

} // namespace

FrmEsta::FrmEsta()
    : Form(QStringLiteral("FrmEsta"))
{
    setWindowTitle(QStringLiteral("Estadísticas KUZ"));
    setSizeTwips(10500, 7500);
    construyeMenu();
    construyeDatos();
    // The overlay frames are made after frmDatos because Qt stacks later siblings above earlier
    // ones; made first, they would open behind the selection until raised.
    construyeParametros();
    construyeListas();

    construyeGraficos();

    txtInvita = new TextField(QStringLiteral("txtInvita"), this);
    txtInvita->hide();
}

void FrmEsta::muestraModal()
{
    // The window serves one modal run and is unloaded right after it, so w must not be used past
    // that point.
    auto *w = Forms::get<FrmEsta>();
    Modal::run(*w);
    Forms::unload<FrmEsta>();
}

void FrmEsta::construyeMenu()
{
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    placeTwips(menu, 0, 0, 10500, 345);
    for (const MenuEsta &m : menuEstadisticas()) {
        const QString caption = QString::fromUtf8(m.caption);
        if (m.items.empty()) {
            // "Parámetros" and "Salir" act at once, as items of the bar itself.
            QAction *a = menu->addAction(caption);
            a->setObjectName(QString::fromUtf8(m.nombre));
            // An entry without items is either "Salir" or, whatever its name, the parameters
            // panel. A further entry of that kind in the menu table needs its own case here, or it
            // would open the parameters.
            const bool salir = qstrcmp(m.nombre, "Salir") == 0;
            connect(a, &QAction::triggered, this,
                [this, salir] { salir ? Command7_Click() : Parametros_Click(); });
            continue;
        }
        QMenu *sub = menu->addMenu(caption);
        sub->setObjectName(QString::fromUtf8(m.nombre));
        for (const ItemEsta &i : m.items) {
            QAction *a = sub->addAction(QString::fromUtf8(i.caption));
            a->setObjectName(QString::fromUtf8(i.nombre));
            // n and c are taken from the item now, as the loop's i is gone by the time the action
            // fires. The name is the key item_Click() looks the listing up by; the caption serves
            // only the messages.
            connect(a, &QAction::triggered, this,
                [this, n = i.nombre, c = i.caption] { item_Click(n, c); });
        }
    }
}

void FrmEsta::construyeDatos()
{
    frmDatos = new QFrame(this);
    frmDatos->setObjectName(QStringLiteral("frmDatos"));
    frmDatos->setFrameShape(QFrame::StyledPanel);
    placeTwips(frmDatos, 120, 420, 10260, 6960);
    QWidget *p = frmDatos;

    placeTwips(rotulo(p, QStringLiteral("Desde :")), 120, 180, 900, 375);
    cFecIni = new QDateEdit(p);
    cFecIni->setObjectName(QStringLiteral("cFecIni"));
    cFecIni->setCalendarPopup(true);
    cFecIni->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFecIni, 1080, 150, 1920, 435);
    placeTwips(rotulo(p, QStringLiteral("Hasta :")), 3240, 180, 900, 375);
    cFecFin = new QDateEdit(p);
    cFecFin->setObjectName(QStringLiteral("cFecFin"));
    cFecFin->setCalendarPopup(true);
    cFecFin->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFecFin, 4140, 150, 1920, 435);
    Check3 = casilla("Check3", QStringLiteral("Día Actual"), p);
    placeTwips(Check3, 6300, 150, 2400, 435);

    placeTwips(rotulo(p, QStringLiteral("Departamento Inicio")), 120, 720, 3000, 300);
    cDptoIni = soloLectura("cDptoIni", p);
    placeTwips(cDptoIni, 120, 1020, 900, 435);
    Command2 = new TouchButton(QStringLiteral("Command2"), QStringLiteral("..."), p);
    placeTwips(Command2, 1080, 1020, 600, 435);
    txtDptoIni = soloLectura("txtDptoIni", p);
    placeTwips(txtDptoIni, 1740, 1020, 3240, 435);
    placeTwips(rotulo(p, QStringLiteral("Departamento Final")), 120, 1560, 3000, 300);
    cDptoFinal = soloLectura("cDptoFinal", p);
    placeTwips(cDptoFinal, 120, 1860, 900, 435);
    Command3 = new TouchButton(QStringLiteral("Command3"), QStringLiteral("..."), p);
    placeTwips(Command3, 1080, 1860, 600, 435);
    txtDptoFin = soloLectura("txtDptoFin", p);
    placeTwips(txtDptoFin, 1740, 1860, 3240, 435);
    // One tall button beside both department rows: it starts at 1020 with the first row and ends
    // at 1020 + 1275 = 2295, where the second row ends too (1860 + 435).
    Command10 = new TouchButton(QStringLiteral("Command10"), QStringLiteral("..."), p);
    Command10->setToolTip(QStringLiteral("Seleccione los Departamentos"));
    placeTwips(Command10, 5100, 1020, 780, 1275);

    Check1[0] = casilla("Check1_0", QStringLiteral("x Articulo y Familia"), p);
    placeTwips(Check1[0], 6300, 720, 3000, 300);
    // Lays out one "from / to" row of two labels and two boxes. The last two parameters are
    // references to the member pointers, so the call itself sets IniFam, FinFam and the like;
    // cajasNumericas() may be used only after both calls.
    const auto rango = [this, p](const QString &t1, const char *n1, const QString &t2,
                           const char *n2, int top, TextField *&a, TextField *&b) {
        placeTwips(rotulo(p, t1), 6300, top, 1140, 435);
        a = new TextField(QString::fromLatin1(n1), p);
        placeTwips(a, 7440, top, 780, 435);
        placeTwips(rotulo(p, t2), 8340, top, 1140, 435);
        b = new TextField(QString::fromLatin1(n2), p);
        placeTwips(b, 9420, top, 720, 435);
    };
    rango(QStringLiteral("Desde Fam.:"), "IniFam", QStringLiteral("Hasta Fam.:"), "FinFam", 1020,
        IniFam, FinFam);
    rango(QStringLiteral("Desde Cód:"), "IniCod", QStringLiteral("Hasta Cód:"), "FinCod", 1860,
        IniCod, FinCod);

    CheckHoras = casilla("CheckHoras", QStringLiteral("Por Horas"), p);
    placeTwips(CheckHoras, 120, 2520, 1800, 435);
    placeTwips(rotulo(p, QStringLiteral("Hora Inicio:")), 2040, 2520, 1200, 435);
    HoraIni = new TextField(QStringLiteral("HoraIni"), p);
    placeTwips(HoraIni, 3240, 2520, 780, 435);
    placeTwips(rotulo(p, QStringLiteral("Hora Final:")), 4200, 2520, 1140, 435);
    HoraFin = new TextField(QStringLiteral("HoraFin"), p);
    placeTwips(HoraFin, 5340, 2520, 780, 435);

    FrameFiltro = new QGroupBox(QStringLiteral("Filtro :"), p);
    FrameFiltro->setObjectName(QStringLiteral("FrameFiltro"));
    placeTwips(FrameFiltro, 120, 3120, 6000, 1560);
    const char *opciones[] = { "Comida", "Bebida", "Otros", "Todo", "Por Camarero" };
    // Three buttons to a row: i = 4 lands in column 1, row 1, at 120 + 1950 = 2070 and 300 + 480 =
    // 780. The order of the captions is also the order of filtros[] in seleccion(), and index 4 is
    // the one Option1_Click() tests, so all three change together.
    for (int i = 0; i < 5; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(opciones[i]), FrameFiltro);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        placeTwips(Option1[size_t(i)], 120 + (i % 3) * 1950, 300 + (i / 3) * 480, 1900, 420);
        // clicked comes from the user's tap and not from setChecked(), so the default set in
        // onLoad() runs no handler. It also comes when the button is already checked, so a second
        // tap on "Por Camarero" opens the waiter list again.
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // Takes the sixth cell of the grid, at 120 + 2 * 1950 = 4020. It is no member of the Option1
    // array, but having the same parent makes Qt treat all six as one exclusive group: checking it
    // unchecks the others.
    Option2 = new QRadioButton(QStringLiteral("Por Tarifa"), FrameFiltro);
    Option2->setObjectName(QStringLiteral("Option2"));
    placeTwips(Option2, 120 + 2 * 1950, 780, 1900, 420);
    CheckResumido = casilla("CheckResumido", QStringLiteral("Resumido"), FrameFiltro);
    placeTwips(CheckResumido, 120, 1080, 1900, 420);

    FrameTarifa = new QGroupBox(QStringLiteral("Elige Tarifa"), p);
    FrameTarifa->setObjectName(QStringLiteral("FrameTarifa"));
    placeTwips(FrameTarifa, 6300, 3120, 3840, 1005);
    ComboTarifas = new QComboBox(FrameTarifa);
    ComboTarifas->setObjectName(QStringLiteral("ComboTarifas"));
    // The position counts, not the text: seleccion() uses the current index to pick from
    // tarifas[], so both lists must keep the same order and length.
    ComboTarifas->addItems(
        { QStringLiteral("< TODAS >"), QStringLiteral("Tarifa 1"), QStringLiteral("Tarifa 2") });
    placeTwips(ComboTarifas, 120, 360, 3600, 435);

    Label7 = new Label(QStringLiteral("Label7"), p);
    Label7->setCaption(QStringLiteral("Impresora:"));
    placeTwips(Label7, 120, 4920, 1200, 495);
    cImp = new Label(QStringLiteral("cImp"), p);
    cImp->setStyleSheet(QStringLiteral("background: white; border: 1px solid #808080;"));
    placeTwips(cImp, 1320, 4920, 6720, 495);
    Command6 = new TouchButton(QStringLiteral("Command6"), QStringLiteral("..."), p);
    placeTwips(Command6, 8160, 4860, 900, 615);
    // Kept hidden; Command6_Click() hands it to the printer dialog together with cImp.
    cImpPredeterminada = casilla("cImpPredeterminada", QStringLiteral("Check2"), p);
    cImpPredeterminada->hide();

    ProgressBar1 = new QProgressBar(p);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    placeTwips(ProgressBar1, 120, 5580, 10020, 300);

    Command7 = new TouchButton(QStringLiteral("Command7"), QStringLiteral("Cerrar"), p);
    placeTwips(Command7, 8400, 6060, 1740, 780);

    connect(Command2, &TouchButton::activated, this, [this] { Command2_Click(); });
    connect(Command3, &TouchButton::activated, this, [this] { Command3_Click(); });
    connect(Command10, &TouchButton::activated, this, [this] { Command10_Click(); });
    connect(Command6, &TouchButton::activated, this, [this] { Command6_Click(); });
    connect(cImp, &Label::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &TouchButton::activated, this, [this] { Command7_Click(); });
    // textChanged follows setText() as well as typing, so the name keeps up with the code whether
    // onLoad() or a dialog sets it. Connecting here, before onLoad() runs, is what gives the
    // default department its name.
    connect(cDptoIni, &QLineEdit::textChanged, this, [this] { nombreDpto(cDptoIni, txtDptoIni); });
    connect(
        cDptoFinal, &QLineEdit::textChanged, this, [this] { nombreDpto(cDptoFinal, txtDptoFin); });
    // A tap on the end department's name opens its picker too.
    txtDptoFin->installEventFilter(this);
    // Without the filter on each box, eventFilter() would not see the taps and the keypad would
    // not open.
    for (TextField *caja : cajasNumericas())
        caja->installEventFilter(this);
}

// The one list of boxes that open the keypad, used both to install the filter and to recognise the
// tapped box. A new numeric box added here, with the array size raised, gets both. The pointers
// are read at each call, so construyeDatos() must have created the boxes first.
std::array<TextField *, 6> FrmEsta::cajasNumericas() const
{
    return { IniFam, FinFam, IniCod, FinCod, HoraIni, HoraFin };
}

// Handles mouse presses on the watched boxes and leaves everything else to Form. Returning true
// ends the press here, so the box does not process it a second time after the dialog has closed.
bool FrmEsta::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return Form::eventFilter(watched, event);
    if (watched == txtDptoFin) {
        Command3_Click();
        return true;
    }
    // A tap on a range or hour box opens the keypad on it; it keeps the focus, so that a
    // keyboard types in it too.
    for (TextField *caja : cajasNumericas())
        if (watched == caja) {
            caja->setFocus(Qt::MouseFocusReason);
            Forms::llamaModal<dialogs::frmNum>(this, caja);
            return true;
        }
    return Form::eventFilter(watched, event);
}

// Builds the parameters panel. Its room, table and free-text boxes are read directly by
// seleccion(), while cParam3 takes effect only through bAceptar_Click(), which copies it to
// cIvaIncluido.
void FrmEsta::construyeParametros()
{
    fParametros = superpuesto("fParametros", this);
    placeTwips(fParametros, 1320, 1020, 7860, 5160);
    QWidget *p = fParametros;
    cParam1 = casilla("cParam1", QStringLiteral("Mostrar Precio de Coste en Ventas"), p);
    placeTwips(cParam1, 240, 240, 7380, 435);
    cParam2 = casilla("cParam2", QStringLiteral("Mostrar Ratio de Venta "), p);
    placeTwips(cParam2, 240, 720, 7380, 435);
    cParam3 = casilla("cParam3", QStringLiteral("Mostrar con Iva Incluido"), p);
    placeTwips(cParam3, 240, 1200, 7380, 435);
    cParam4
        = casilla("cParam4", QStringLiteral("Mostrar descripción en productos con texto libre"), p);
    placeTwips(cParam4, 240, 1680, 7380, 435);
    cFiltroHab = casilla("cFiltroHab", QStringLiteral("Filtrar por nº Hab:"), p);
    placeTwips(cFiltroHab, 240, 2280, 2880, 435);
    txtNhab = new TextField(QStringLiteral("txtNhab"), p);
    placeTwips(txtNhab, 3240, 2280, 1800, 435);
    cFiltroMesa = casilla("cFiltroMesa", QStringLiteral("Filtrar por nº Mesa:"), p);
    placeTwips(cFiltroMesa, 240, 2820, 2880, 435);
    txtNmesa = new TextField(QStringLiteral("txtNmesa"), p);
    placeTwips(txtNmesa, 3240, 2820, 1800, 435);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), p);
    placeTwips(bAceptar, 3840, 4200, 1800, 780);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), p);
    placeTwips(bCancelar, 5820, 4200, 1800, 780);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
}

void FrmEsta::construyeListas()
{
    // Builds one overlay with title, tick list and accept button, storing the list and the button
    // in the members passed by reference. Both overlays use the same rectangle, ending at 540 +
    // 6780 = 7320 of the window's 7500 twips, so one fully covers the other when raised.
    const auto marco = [this](const char *nombre, const QString &titulo, const char *lista,
                           const char *boton, QTreeWidget *&l, TouchButton *&b) {
        QFrame *f = superpuesto(nombre, this);
        placeTwips(f, 1320, 540, 7860, 6780);
        auto *t = new QLabel(titulo, f);
        QFont negrita = t->font();
        negrita.setBold(true);
        t->setFont(negrita);
        placeTwips(t, 240, 120, 7380, 360);
        l = listaMarcable(lista, f);
        placeTwips(l, 240, 540, 7380, 5220);
        b = new TouchButton(QString::fromLatin1(boton), QStringLiteral("Aceptar"), f);
        placeTwips(b, 5820, 5940, 1800, 780);
        return f;
    };
    fListDptos = marco("fListDptos", QStringLiteral("Seleccione los Departamentos ahora..."),
        "ListDptos", "Command9", ListDptos, Command9);
    fListCamareros = marco("fListCamareros", QStringLiteral("Seleccione los Camareros ahora..."),
        "ListCamareros", "Command11", ListCamareros, Command11);
    connect(Command9, &TouchButton::activated, this, [this] { Command9_Click(); });
    connect(Command11, &TouchButton::activated, this, [this] { Command11_Click(); });
}

// Sets the defaults: the terminal's own department at both ends, yesterday as the whole date
// range, every kind of article and all rates. The overlay lists are not filled here but when they
// are opened.
void FrmEsta::onLoad()
{
    const QString dpto = QString::number(terminal::Param.nCodDpto);
    cDptoIni->setText(dpto);
    cDptoFinal->setText(dpto);
    const QDate ayer = Clock::today().addDays(-1);
    cFecIni->setDate(ayer);
    cFecFin->setDate(ayer);
    // Only an empty caption gets the default printer, so one already set in the label is kept.
    if (cImp->caption().trimmed().isEmpty())
        cImp->setCaption(RawPrinter::shared().defaultPrinter());
    copias = 1;
    Option1[3]->setChecked(true);
    ComboTarifas->setCurrentIndex(0);
    frmDatos->show();
}

void FrmEsta::nombreDpto(TextField *codigo, TextField *nombre)
{
    // Not a code, or no department: an empty name and no message.
    nombre->setText(data::LeeDepartamento(codigo->text()).valueOr(QString()));
}

// Refills a tick list from a query whose first column is the code and second the name. The list is
// emptied before the query runs, so each opening drops the earlier ticks, and a failed query shows
// its error and leaves no rows, which marcados() then returns as an empty list.
void FrmEsta::llenaLista(QTreeWidget *lista, const QString &sql, const QString &segunda)
{
    lista->clear();
    lista->setColumnCount(2);
    lista->setHeaderLabels({ QStringLiteral("Codigo"), segunda });
    lista->header()->resizeSection(0, twips(1000));
    lista->header()->resizeSection(1, twips(4000));
    auto filas = terminal::ConexionBD().query(sql);
    if (!filas.ok()) {
        common::MuestraFallo({}, filas.error(), QStringLiteral("Estadísticas"));
        return;
    }
    int n = 0;
    for (const QSqlRecord &r : *filas) {
        auto *item = new QTreeWidgetItem(lista);
        item->setText(0, r.value(0).toString());
        item->setText(1, r.value(1).toString());
        // Keys run "Indice1", "Indice2" and so on, as n is raised before use. marcados() does not
        // use them; it takes the code from column 0.
        item->setData(0, Qt::UserRole, QStringLiteral("Indice%1").arg(++n));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the tick box only once an item has a check state, so the unticked state has to
        // be set explicitly.
        item->setCheckState(0, Qt::Unchecked);
    }
}

// Gives the codes of the ticked rows in list order. A code that is no whole number is left out
// even when ticked: " 12 " gives 12, "A1" gives nothing. The result is empty when nothing is
// ticked or the list was not yet filled.
QList<int> FrmEsta::marcados(const QTreeWidget &lista)
{
    QList<int> out;
    for (int i = 0; i < lista.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lista.topLevelItem(i);
        bool ok = false;
        const int codigo = item->text(0).trimmed().toInt(&ok);
        if (item->checkState(0) == Qt::Checked && ok)
            out << codigo;
    }
    return out;
}

void FrmEsta::Command10_Click()
{
    llenaLista(ListDptos, QStringLiteral("SELECT IdDepartamento, Descripcion FROM Departamentos"),
        QStringLiteral("Departamento"));
    // Shown even when the query failed and the list is empty; Command9 closes it either way. The
    // raise brings it above the waiter overlay, which was created later and lies in the same
    // place.
    fListDptos->show();
    fListDptos->raise();
}

void FrmEsta::Option1_Click(int indice)
{
    // Only "Por Camarero" needs a list. Moving to another filter leaves the waiter ticks as they
    // are, and seleccion() still copies them next to the new filter.
    if (indice != 4)
        return;
    llenaLista(ListCamareros, QStringLiteral("SELECT IdCodPersonal, Nombre FROM Personal"),
        QStringLiteral("Nombre"));
    fListCamareros->show();
    fListCamareros->raise();
}

// Just hides the frame: the ticks stay in ListDptos, where seleccion() finds them when a listing
// is chosen.
void FrmEsta::Command9_Click()
{
    fListDptos->hide();
}

void FrmEsta::Command11_Click()
{
    fListCamareros->hide();
}

// The dialog gets the code box itself; a new code in it changes the name beside it through
// textChanged.
void FrmEsta::Command2_Click()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cDptoIni);
}

void FrmEsta::Command3_Click()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cDptoFinal);
}

// The caption of cImp is more than a display: seleccion() derives the listing's destination from
// this text, so whatever the dialog leaves there decides where the output goes.
void FrmEsta::Command6_Click()
{
    Forms::llamaModal<dialogs::frmPrint>(this, cImp, cImpPredeterminada);
    Forms::unload<dialogs::frmPrint>();
    // Written whether or not a printer was chosen; nothing reads it back.
    const Status st = IniFile::write(terminal::rutaOrbanzaIni(), QStringLiteral("Orbanza"),
        QStringLiteral("cImpresora"), cImp->caption());
    // A failed write is only logged; the choice already stands in cImp and holds for this window.
    if (!st.ok())
        qWarning("%s", qPrintable(st.error()));
}

void FrmEsta::Parametros_Click()
{
    fParametros->show();
    fParametros->raise();
}

void FrmEsta::bAceptar_Click()
{
    fParametros->hide();
    // Copied only on accept, so a tick in cParam3 that was not accepted does not reach the
    // listings.
    cIvaIncluido = cParam3->isChecked();
}

// Cancelling turns the room and table filters off and empties their boxes instead of restoring
// earlier values: a filter accepted before is gone as well. The cParam boxes and cIvaIncluido are
// left alone.
void FrmEsta::bCancelar_Click()
{
    fParametros->hide();
    cFiltroHab->setChecked(false);
    cFiltroMesa->setChecked(false);
    txtNmesa->clear();
    txtNhab->clear();
}

void FrmEsta::Command7_Click()
{
    close();
}

// Runs a menu item in a fixed order: complete a pending Z, try the charts, take the selection,
// check the destination, then run the listing. Each step can end the call, so a chart needs no
// valid printer and a refused destination means that no listing has started.
void FrmEsta::item_Click(const char *nombre, const char *caption)
{
    // A Z still moving its lines would show in the history with a part of them.
    if (!closing::CompletaZEnCurso(terminal::ConexionBD(), std::nullopt, closing::entornoFinZ())
             .ok())
        return;
    // The charts are the window's own.
    const std::pair<const char *, void (FrmEsta::*)()> graficos[] = {
        { "GraficoVentasDiario", &FrmEsta::GraficoVentasDiario_Click },
        { "GraficoVentasAnual", &FrmEsta::GraficoVentasAnual_Click },
        { "GraficoCompartivoVentas", &FrmEsta::GraficoCompartivoVentas_Click },
    };
    // The names are C strings, so they are compared by content with qstrcmp; == would compare
    // addresses. The table holds member function pointers, hence the call through this.
    for (const auto &[n, f] : graficos)
        if (qstrcmp(n, nombre) == 0) {
            (this->*f)();
            return;
        }
    // Taken once, so the destination check and the listing work on the same values even if the
    // boxes change while it runs.
    const SeleccionEstadistica sel = seleccion();
    // A destination the listing has no form for is refused before anything runs.
    if (!admiteDestino(QString::fromUtf8(nombre), sel.destino.tipo)) {
        common::MuestraAviso(QStringLiteral("El listado «%1» no tiene salida a %2: elija la "
                                            "pantalla o una impresora")
                                 .arg(QString::fromUtf8(caption), sel.destino.texto),
            QStringLiteral("Aviso"), QString());
        return;
    }
    // The context lives on the stack until this method returns, so the progress bar and the
    // write-back it is given in preparaContexto() serve this one run.
    ContextoListado contexto(terminal::ConexionBD(), sel);
    preparaContexto(contexto);
    // False is answered with the notice that the option is not available, naming the menu caption
    // the user tapped and not the internal name.
    if (!ejecutaListado(QString::fromUtf8(nombre), sel, contexto))
        common::AvisoOpcionNoDisponible(QString::fromUtf8(caption));
}

// Copies the state of the window into a plain value, changing nothing. Codes, hours, room and
// table go as the text typed, without a check here, so an empty box arrives as an empty string and
// the listing has to interpret it.
SeleccionEstadistica FrmEsta::seleccion() const
{
    SeleccionEstadistica s;
    s.destino = DestinoListado::deTexto(cImp->caption());
    s.departamentosMarcados = marcados(*ListDptos);
    s.dptoIni = cDptoIni->text();
    s.dptoFin = cDptoFinal->text();
    s.txtDptoIni = txtDptoIni->text();
    s.txtDptoFin = txtDptoFin->text();
    s.fechaIni = cFecIni->date();
    s.fechaFin = cFecFin->date();
    s.diaActual = Check3->isChecked();
    const FiltroEstadistica filtros[] = { FiltroEstadistica::Comida, FiltroEstadistica::Bebida,
        FiltroEstadistica::Otros, FiltroEstadistica::Todo, FiltroEstadistica::PorCamarero };
    s.filtro = FiltroEstadistica::Todo;
    for (size_t i = 0; i < Option1.size(); ++i)
        if (Option1[i]->isChecked())
            s.filtro = filtros[i];
    if (Option2->isChecked())
        s.filtro = FiltroEstadistica::PorTarifa;
    const TarifaEstadistica tarifas[]
        = { TarifaEstadistica::Todas, TarifaEstadistica::Tarifa1, TarifaEstadistica::Tarifa2 };
    // A combo box without a current item reports -1, which would index before the array; the clamp
    // makes it 0, Todas. An index above 2 would be read as Tarifa2, so a new rate needs an entry
    // in tarifas[] and a higher limit.
    s.tarifa = tarifas[std::clamp(ComboTarifas->currentIndex(), 0, 2)];
    s.camarerosMarcados = marcados(*ListCamareros);
    s.porArticuloFamilia = Check1[0]->isChecked();
    s.famIni = IniFam->text();
    s.famFin = FinFam->text();
    s.codIni = IniCod->text();
    s.codFin = FinCod->text();
    s.porHoras = CheckHoras->isChecked();
    s.horaIni = HoraIni->text();
    s.horaFin = HoraFin->text();
    s.filtroHabitacion = cFiltroHab->isChecked();
    s.habitacion = txtNhab->text();
    s.filtroMesa = cFiltroMesa->isChecked();
    s.mesa = txtNmesa->text();
    // The member holds the last accepted value; reading cParam3 here would bypass the accept
    // button.
    s.cIvaIncluido = cIvaIncluido;
    s.cParam4 = cParam4->isChecked();
    return s;
}

// Ties a context to this window before the listing starts. The callback writes back only the
// hours, the family and code ranges and the room and table filters; dates, departments, printer
// and rate stay as the user set them. It captures this, so the window must outlive the context, as
// it does in item_Click().
void FrmEsta::preparaContexto(ContextoListado &contexto)
{
    contexto.enlazaVentana(ProgressBar1);
    contexto.alDevolver = [this](const SeleccionEstadistica &s) {
        // The boxes a listing may fill in for the next one.
        HoraIni->setText(s.horaIni);
        HoraFin->setText(s.horaFin);
        IniFam->setText(s.famIni);
        FinFam->setText(s.famFin);
        IniCod->setText(s.codIni);
        FinCod->setText(s.codFin);
        cFiltroHab->setChecked(s.filtroHabitacion);
        txtNhab->setText(s.habitacion);
        cFiltroMesa->setChecked(s.filtroMesa);
        txtNmesa->setText(s.mesa);
    };
}

} // namespace kuz::stats
