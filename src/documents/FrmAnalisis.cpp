/*
 * Builds the ticket history window in code and turns its clicks into grid loads and commands. Both
 * work on a copy of the widgets' values made by seleccion(). carga passes it to cargaVista and
 * puts the rows that come back into dxDBGrid, while ejecuta finds a command by name, runs it and
 * writes the CambiosAnalisis it returns back into the widgets. The menu, some buttons and
 * ListadoTickets_Click reach commands by such names, so a name changed here must change in the
 * command lookup too. Hidden widgets keep the printer choice, the language box and the search
 * notice.
 */
#include "documents/FrmAnalisis.h"

#include "common/Avisos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmPrint.h"
#include "documents/ComandosAnalisis.h"
#include "documents/ComandosReemision.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace kuz::documents {

using namespace platform;

namespace {

// The parent given here owns the label, so callers keep no pointer to it; they only place it.
QLabel *rotulo(QWidget *padre, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return l;
}

QFrame *barra(QWidget *padre)
{
    auto *f = new QFrame(padre);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// nombre serves as the action's object name and as the key by which construyeMenu picks what to
// run; caption is only shown.
struct Menuitem
{
    const char *nombre;
    const char *caption;
};
// The order here is the order of the menu. Four names have their own method in construyeMenu; the
// others go to ejecuta, which shows a notice when no command has that name.
constexpr Menuitem kOpciones[] = {
    { "ListadoTickets", "Listado de Tickets Emitidos" },
    { "ConsultaTicketsX", "Consultar Tickets Abiertos (X)" },
    { "RehacerTicketPasado", "Rehacer Factura Pasada" },
    { "ImprimirTicketPDF", "Imprimir Tickets a PDF" },
    { "ModificarClienteTicket", "Modificar Cliente en Ticket" },
    { "VisualizaAlbaranes", "Visualizar Albaranes" },
    { "CrearCopiaTicketTiraAbierta", "Crear copia de Ticket en Mesas Abiertas" },
    { "ImprimirAlbaran", "Imprimir Copia Albaran" },
    { "ImprimeTicketIdioma", "Imprimir Ticket en otro Idioma" },
    { "CierreFechaDia", "Hacer Cierre con Fecha Día(NO TOCAR)" },
    { "ImpticketDetalle", "Imprimir Ticket cerrado del día con detalle líneas" },
};

// A null leaves the cell empty, and a value that cannot be read as an amount is shown as it
// stands, so bad data stays visible instead of turning into 0.
QString importe(const QVariant &v)
{
    if (v.isNull())
        return {};
    const auto i = Importe::fromVariant(v);
    return i.ok() ? i.value().toString(2) : v.toString();
}

QString unidades(const QVariant &v)
{
    if (v.isNull())
        return {};
    return QLocale(QLocale::Spanish).toString(v.toDouble(), 'g', 10);
}

QString fecha(const QVariant &v)
{
    return v.isNull() ? QString() : Db::toDate(v).toString(u"dd/MM/yyyy");
}

// The method descriptions that show a picture, and the text each shows.
struct Imagen
{
    // The description as it comes in the FormaPago column; imagenDe compares it letter by letter.
    const char *valor;
    // The name of the picture's .svg resource. icono reads it as Latin-1, so it is kept without
    // accents: "Habitación" has the key "Habitacion".
    const char *clave;
    const char *texto;
};
constexpr Imagen kImagenes[] = {
    { "Efectivo", "Efectivo", "Efectivo" },
    { "Visa", "Visa", "Visa" },
    { "Master", "Mastercard", "Master" },
    { "Amex", "Amex", "AmExpress" },
    { "Habitación", "Habitacion", "Habitación" },
};

// The match is exact, including case and accents; "visa" finds nothing. The pointer leads into the
// constant table, so it stays valid and nobody frees it. Callers must expect null for a method
// without a picture.
const Imagen *imagenDe(const QString &valor)
{
    for (const Imagen &i : kImagenes)
        if (valor == QString::fromUtf8(i.valor))
            return &i;
    return nullptr;
}

QIcon icono(const char *clave)
{
    // The cache lasts as long as the program, so each picture is drawn from its SVG once and not
    // on each repaint of a cell. It has no lock, which suits the GUI thread, where pixmaps are
    // used.
    static QHash<QString, QIcon> hechos;
    const QString k = QString::fromLatin1(clave);
    auto it = hechos.constFind(k);
    if (it != hechos.constEnd())
        return *it;
    QSvgRenderer r(QStringLiteral(":/documents/") + k + QStringLiteral(".svg"));
    // The same 16 by 11 that AddImageEdit sets as the grid's icon size, so the picture is not
    // scaled again.
    QPixmap p(16, 11);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    r.render(&pintor);
    // The painter has to let go of the pixmap before the icon takes its copy.
    pintor.end();
    QIcon i(p);
    hechos.insert(k, i);
    return i;
}

// Callers give only the horizontal alignment, as the vertical centring is added here. The caption
// is read as UTF-8 and the field name as Latin-1.
GridColumn col(const char *caption, const char *campo, int ancho, Qt::Alignment al,
    GridColumn::Formatter f = {}, bool visible = true)
{
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromLatin1(campo);
    c.width = ancho;
    c.alignment = al | Qt::AlignVCenter;
    c.formatter = std::move(f);
    c.visible = visible;
    return c;
}

// Positions in the column list of AddImageEdit, counted from 0: "Imp0Iva" is 6 and "FormaPago" is
// 7. A column put in before them, or moved, means changing these numbers too.
constexpr int kColumnaTotal = 6;
constexpr int kColumnaFormaPago = 7;

} // namespace

// Gives a grid its columns, formatters and icons. The constructor calls it once, and carga calls
// it again before each load, so the columns go back to this layout with every new set of rows.
void AddImageEdit(GroupGrid &grid)
{
    const auto izq = Qt::AlignLeft;
    const auto der = Qt::AlignRight;
    // Widths in the grid's units of the design, about one pixel each.
    std::vector<GridColumn> c {
        col("Dpto", "Dpto", 60, izq),
        col("Factura", "N_Tiquet", 60, izq),
        col("Articulo", "Producto", 250, izq),
        col("Hab.", "Habitacion", 50, izq),
        col("Uni.", "Unidades", 40, der, unidades),
        col("Importe", "Importe", 80, der, importe),
        col("Total", "Imp0Iva", 100, der, importe),
        col("Forma Pago", "FormaPago", 130, der,
            [](const QVariant &v) {
                // Changes the text shown and not the value: "Amex" appears as "AmExpress", and a
                // method without an entry keeps its own description.
                const Imagen *i = imagenDe(v.toString());
                return i ? QString::fromUtf8(i->texto) : v.toString();
            }),
        col("Total", "Imp1Iva", 60, izq, importe),
        col("FormaPago2", "pago1", 130, der),
        col("Hora", "HoraActual", 60, izq),
        col("Pax", "Comensales", 34, izq),
        col("Mesa", "Mesa", 40, izq),
        col("Albaran", "Albaran", 50, izq),
        col("Fecha", "FECHAHOTEL", 80, izq, fecha, false),
        col("Iva", "Iva", 30, izq, {}, false),
    };
    grid.setColumns(std::move(c));
    grid.gridModel().setCountColumn(kColumnaTotal);
    // The lookup goes by the stored description, so it must be given "Amex" and not the
    // "AmExpress" that the formatter shows. Other columns and unknown methods get an empty icon.
    grid.gridModel().setIconHook([](int columna, const QVariant &v) {
        if (columna != kColumnaFormaPago)
            return QIcon();
        const Imagen *i = imagenDe(v.toString());
        return i ? icono(i->clave) : QIcon();
    });
    grid.setIconSize(QSize(16, 11));
}

FrmAnalisis::FrmAnalisis()
    : Form(QStringLiteral("FrmAnalisis"))
{
    setWindowTitle(QStringLiteral("Listado de Tickets Emitidos"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(10065, 8730);
    // The menu takes the top 315 twips, and the selection bar is placed just below it at 330.
    construyeMenu();

    // The selection bar.
    QFrame *sel = barra(this);
    placeTwips(sel, 60, 330, 9945, 900);
    placeTwips(rotulo(sel, QStringLiteral("Desde:")), 120, 40, 1500, 300);
    cFecha = new QDateEdit(sel);
    cFecha->setObjectName(QStringLiteral("cFecha"));
    cFecha->setCalendarPopup(true);
    cFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFecha, 120, 360, 1600, 420);
    placeTwips(rotulo(sel, QStringLiteral("Hasta:")), 1840, 40, 1500, 300);
    cFechaFin = new QDateEdit(sel);
    cFechaFin->setObjectName(QStringLiteral("cFechaFin"));
    cFechaFin->setCalendarPopup(true);
    cFechaFin->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    placeTwips(cFechaFin, 1840, 360, 1600, 420);
    placeTwips(rotulo(sel, QStringLiteral("Dpto:")), 3560, 40, 800, 300);
    cCodDpto = new Label(QStringLiteral("cCodDpto"), sel);
    cCodDpto->setFrameShape(QFrame::Box);
    cCodDpto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(cCodDpto, 3560, 360, 800, 420);
    // The two labels act as buttons: this one opens the department dialog, and the name label
    // beside it goes back to all departments.
    connect(cCodDpto, &Label::clicked, this, &FrmAnalisis::cCodDpto_Click);
    placeTwips(rotulo(sel, QStringLiteral("Departamento:")), 4480, 40, 2200, 300);
    cDpto = new Label(QStringLiteral("cDpto"), sel);
    cDpto->setFrameShape(QFrame::Box);
    cDpto->setAlignment(Qt::AlignCenter);
    placeTwips(cDpto, 4480, 360, 2400, 420);
    connect(cDpto, &Label::clicked, this, &FrmAnalisis::cDpto_Click);
    auto *casillas = new QFrame(sel);
    casillas->setFrameShape(QFrame::Box);
    placeTwips(casillas, 7000, 60, 1700, 760);
    cDetalle = new QCheckBox(QStringLiteral("Detalle"), casillas);
    cDetalle->setObjectName(QStringLiteral("cDetalle"));
    placeTwips(cDetalle, 90, 40, 1550, 320);
    cAlbaran = new QCheckBox(QStringLiteral("Tipos de Pago"), casillas);
    cAlbaran->setObjectName(QStringLiteral("cAlbaran"));
    placeTwips(cAlbaran, 90, 390, 1550, 320);
    // clicked comes only from the user, unlike toggled, so a setChecked in code does not start a
    // load.
    connect(cAlbaran, &QCheckBox::clicked, this, &FrmAnalisis::cAlbaran_Click);
    VerDatos = new TouchButton(QStringLiteral("VerDatos"), QStringLiteral("Ver Datos"), sel);
    VerDatos->setToolTip(QStringLiteral("Ver Datos"));
    placeTwips(VerDatos, 8820, 60, 1020, 760);
    connect(VerDatos, &QPushButton::clicked, this, &FrmAnalisis::VerDatos_Click);

    // The grids, in one area.
    dxDBGrid = new GroupGrid(this);
    dxDBGrid->setObjectName(QStringLiteral("dxDBGrid"));
    placeTwips(dxDBGrid, 60, 1290, 9945, 6030);
    AddImageEdit(*dxDBGrid);
    // Shares the rectangle of dxDBGrid and lies above it, being created later, so it would cover
    // the first grid if shown.
    dxDBGrid1 = new GroupGrid(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    placeTwips(dxDBGrid1, 60, 1290, 9945, 6030);
    dxDBGrid1->hide();

    // The command bar.
    QFrame *cmd = barra(this);
    placeTwips(cmd, 60, 7380, 9945, 1050);
    auto *poner = new QGroupBox(QStringLiteral("Poner Ticket a Imprimir. :"), cmd);
    placeTwips(poner, 90, 30, 2500, 980);
    RTiquet = new TextField(QStringLiteral("RTiquet"), poner);
    placeTwips(RTiquet, 120, 400, 2260, 460);
    // The press on the field is caught in eventFilter, which opens the number dialog instead.
    RTiquet->installEventFilter(this);
    Command1 = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Imprimir"), cmd);
    Command1->setToolTip(QStringLiteral("Imprimir"));
    placeTwips(Command1, 2680, 90, 1200, 870);
    connect(Command1, &QPushButton::clicked, this,
        [this] { ejecuta(QStringLiteral("Command1"), QStringLiteral("Imprimir")); });
    CmbTipo = new QComboBox(cmd);
    CmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    // Editable, so the text may be none of the three items; seleccion() passes on whatever the box
    // shows.
    CmbTipo->setEditable(true);
    CmbTipo->addItems(
        { QStringLiteral("Tickets"), QStringLiteral("Albaranes"), QStringLiteral("Invitaciones") });
    placeTwips(CmbTipo, 3980, 280, 1900, 460);
    // The object name matters: EstadoAnalisis writes its status text to the label called
    // "cEstado", as the listing context uses the bar called "ProgressBar1".
    cEstado = new Label(QStringLiteral("cEstado"), cmd);
    cEstado->setAlignment(Qt::AlignCenter);
    placeTwips(cEstado, 3980, 760, 1900, 260);
    Command6 = new TouchButton(QStringLiteral("Command6"), QStringLiteral("Impresora"), cmd);
    Command6->setToolTip(QStringLiteral("Impresora"));
    placeTwips(Command6, 5980, 90, 1200, 870);
    connect(Command6, &QPushButton::clicked, this, &FrmAnalisis::Command6_Click);
    Command5 = new TouchButton(QStringLiteral("Command5"), QStringLiteral("Excel"), cmd);
    Command5->setToolTip(QStringLiteral("Mandar a Excel"));
    placeTwips(Command5, 7280, 90, 1200, 870);
    connect(Command5, &QPushButton::clicked, this,
        [this] { ejecuta(QStringLiteral("Command5"), QStringLiteral("Mandar a Excel")); });
    bSalir = new TouchButton(QStringLiteral("bSalir"), QStringLiteral("Salir"), cmd);
    placeTwips(bSalir, 8580, 90, 1260, 870);
    connect(bSalir, &QPushButton::clicked, this, &QDialog::accept);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    placeTwips(ProgressBar1, 0, 8520, 10065, 150);

    // Lies over the middle of the grid and stays hidden except while carga runs with conBusqueda.
    fBuscando = new QFrame(this);
    fBuscando->setObjectName(QStringLiteral("fBuscando"));
    fBuscando->setFrameShape(QFrame::Box);
    fBuscando->setStyleSheet(QStringLiteral("QFrame#fBuscando { background: white; }"));
    auto *buscando = new QLabel(QStringLiteral("Buscando Tickets..."), fBuscando);
    QFont grande = buscando->font();
    grande.setPointSize(14);
    grande.setBold(true);
    buscando->setFont(grande);
    auto *capa = new QVBoxLayout(fBuscando);
    capa->addWidget(buscando, 0, Qt::AlignCenter);
    placeTwips(fBuscando, 3000, 3600, 4065, 1200);
    fBuscando->hide();

    // Never shown here: the label and the check box only hold what frmPrint is given to work on.
    // The label's caption is the destination that seleccion() passes to the commands.
    cImp = new Label(QStringLiteral("cImp"), this);
    cImp->hide();
    cImpPredeterminada = new QCheckBox(this);
    cImpPredeterminada->setObjectName(QStringLiteral("cImpPredeterminada"));
    cImpPredeterminada->hide();

    fIdioma = new QGroupBox(QStringLiteral("Seleccione el Idioma"), this);
    fIdioma->setObjectName(QStringLiteral("fIdioma"));
    // The box floats over the grid, and without a filled background the rows would show through
    // it.
    fIdioma->setAutoFillBackground(true);
    placeTwips(fIdioma, 2880, 3000, 4305, 1200);
    ComboIdioma = new QComboBox(fIdioma);
    ComboIdioma->setObjectName(QStringLiteral("ComboIdioma"));
    ComboIdioma->setEditable(true);
    ComboIdioma->addItems({ QStringLiteral("Español"), QStringLiteral("Inglés"),
        QStringLiteral("Frances"), QStringLiteral("Italiano"), QStringLiteral("Catalán") });
    placeTwips(ComboIdioma, 180, 420, 2300, 460);
    Command3 = new TouchButton(QStringLiteral("Command3"), QString(), fIdioma);
    Command3->setToolTip(QStringLiteral("Imprimir"));
    Command3->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    Command3->setIconSize(QSize(32, 32));
    placeTwips(Command3, 2640, 300, 720, 720);
    connect(Command3, &TouchButton::activated, this, &FrmAnalisis::Command3_Click);
    Command2 = new TouchButton(QStringLiteral("Command2"), QString(), fIdioma);
    Command2->setToolTip(QStringLiteral("Cancelar"));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    Command2->setIconSize(QSize(32, 32));
    placeTwips(Command2, 3420, 300, 720, 720);
    connect(Command2, &TouchButton::activated, this, &FrmAnalisis::Command2_Click);
    fIdioma->hide();

    // Only the department's caption is taken here; the dates of the same opening selection are set
    // in onLoad.
    const auto s = SeleccionAnalisis::alAbrir(Clock::today());
    cDpto->setCaption(s.cDpto);
}

void FrmAnalisis::construyeMenu()
{
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    placeTwips(menu, 0, 0, 10065, 315);
    QMenu *opciones = menu->addMenu(QStringLiteral("Opciones"));
    opciones->setObjectName(QStringLiteral("Opciones"));
    for (const Menuitem &m : kOpciones) {
        QAction *a = opciones->addAction(QString::fromUtf8(m.caption));
        a->setObjectName(QString::fromLatin1(m.nombre));
        // Copied into QStrings that the lambda captures by value, because m is gone when the loop
        // ends and the action may fire much later.
        const QString nombre = QString::fromLatin1(m.nombre);
        const QString caption = QString::fromUtf8(m.caption);
        connect(a, &QAction::triggered, this, [this, nombre, caption] {
            if (nombre == QLatin1String("ListadoTickets"))
                ListadoTickets_Click();
            else if (nombre == QLatin1String("ConsultaTicketsX"))
                ConsultaTicketsX_Click();
            else if (nombre == QLatin1String("VisualizaAlbaranes"))
                VisualizaAlbaranes_Click();
            else if (nombre == QLatin1String("ImprimeTicketIdioma"))
                ImprimeTicketIdioma_Click();
            else
                ejecuta(nombre, caption);
        });
    }
}

// Modal::run returns when the window is closed, and only then is the form unloaded; w must not be
// used after that. The parent argument has no effect.
void FrmAnalisis::muestraModal(QWidget *padre)
{
    Q_UNUSED(padre);
    auto *w = Forms::get<FrmAnalisis>();
    Modal::run(*w);
    Forms::unload<FrmAnalisis>();
}

// Both dates start from the clock's today, through the same alAbrir that gave the constructor its
// department caption.
void FrmAnalisis::onLoad()
{
    const auto s = SeleccionAnalisis::alAbrir(Clock::today());
    cFecha->setDate(s.cFecha);
    cFechaFin->setDate(s.cFechaFin);
}

// A copy of the window's state at this moment, so a command goes on with the values it was started
// with even if it changes a widget. RTiquet and CmbTipo are passed as plain text, without any
// check.
SeleccionAnalisis FrmAnalisis::seleccion() const
{
    SeleccionAnalisis s;
    s.cFecha = cFecha->date();
    s.cFechaFin = cFechaFin->date();
    s.cCodDpto = cCodDpto->caption();
    s.cDpto = cDpto->caption();
    s.CmbTipo = CmbTipo->currentText();
    s.cDetalle = cDetalle->isChecked();
    s.cAlbaran = cAlbaran->isChecked();
    s.RTiquet = RTiquet->text();
    s.cImp = cImp->caption();
    const int fila = dxDBGrid->currentSourceRow();
    // A negative row means that none is current; filaActual then keeps its default value.
    if (fila >= 0)
        s.filaActual = claveFila(dxDBGrid->gridModel().rows(), fila);
    return s;
}

// Only the fields that a command has set are written; an empty optional leaves its widget as it
// is. Setting an empty string is thus different from setting nothing, and clears the field.
void FrmAnalisis::aplica(const CambiosAnalisis &c)
{
    if (c.cCodDpto)
        cCodDpto->setCaption(*c.cCodDpto);
    if (c.RTiquet)
        RTiquet->setText(*c.RTiquet);
    // On an editable box this also accepts a text that is not in the list.
    if (c.CmbTipo)
        CmbTipo->setCurrentText(*c.CmbTipo);
}

void FrmAnalisis::carga(VistaAnalisis vista, bool conBusqueda)
{
    // Read before anything is shown or loaded, so the key of the current row still comes from the
    // old rows.
    const SeleccionAnalisis s = seleccion();
    if (conBusqueda) {
        // Painted at once; no events are processed here, so nothing else pending (a timer, a
        // window's activation) runs in the middle of the load, whatever the machine's speed.
        fBuscando->show();
        fBuscando->raise();
        fBuscando->repaint();
    }
    auto r = cargaVista(terminal::ConexionBD(), vista, s);
    // Hidden before the result is looked at, so the frame does not stay behind, or lie over the
    // error notice, when the load fails.
    fBuscando->hide();
    // The customer frame of "Modificar Cliente en Ticket", when it was made.
    if (auto *f = findChild<QFrame *>(QStringLiteral("fCliente")))
        f->hide();
    // On an error the grid keeps the rows of the last load that worked.
    if (!r.ok()) {
        common::MuestraAviso(r.error(), QStringLiteral("Error"), QStringLiteral("Falso"));
        return;
    }
    // The columns come first and the rows after them, since load fills the layout set here.
    AddImageEdit(*dxDBGrid);
    dxDBGrid->load(std::move(r.value().filas), r.value().grupos);
}

void FrmAnalisis::VerDatos_Click()
{
    carga(VistaAnalisis::Principal, true);
}

// Ticking the box loads the view by payment types at once; clearing it loads nothing, and the grid
// keeps its rows until the next load.
void FrmAnalisis::cAlbaran_Click()
{
    if (cAlbaran->isChecked())
        carga(VistaAnalisis::TiposPago, true);
}

void FrmAnalisis::ConsultaTicketsX_Click()
{
    carga(VistaAnalisis::DiaAbierto, true);
}

// The one load here that runs without the search frame.
void FrmAnalisis::VisualizaAlbaranes_Click()
{
    carga(VistaAnalisis::Albaranes, false);
}

void FrmAnalisis::cCodDpto_Click()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
}

// Code and name stand for one choice, so both change together. Nothing is reloaded until the user
// asks for the data.
void FrmAnalisis::cDpto_Click()
{
    cCodDpto->setCaption(QString());
    cDpto->setCaption(QStringLiteral("Todos"));
}

// Returning true consumes the press, so the field does not also react to it by placing its cursor.
// Other events, keys among them, take the normal way through Form.
bool FrmAnalisis::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RTiquet && event->type() == QEvent::MouseButtonPress) {
        RTiquet_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void FrmAnalisis::RTiquet_Click()
{
    Forms::llamaModal<dialogs::frmNum>(this, RTiquet);
}

void FrmAnalisis::ImprimeTicketIdioma_Click()
{
    // The box is editable and may still hold a typed text, so index and text are both set back to
    // the first language, "Español". The print itself waits for Command3.
    ComboIdioma->setCurrentIndex(0);
    ComboIdioma->setCurrentText(ComboIdioma->itemText(0));
    fIdioma->show();
    fIdioma->raise();
}

void FrmAnalisis::Command2_Click()
{
    fIdioma->hide();
}

// Prints through the same command as the "Imprimir" button, with the global language changed for
// that one call. ejecuta runs the command to its return before the language is set back, so the
// change must not be relied on by work that a command leaves for later.
void FrmAnalisis::Command3_Click()
{
    fIdioma->hide();
    // A typed text that is no known language gives nothing, and the ticket prints in the language
    // already active.
    if (const auto idioma = numeroIdioma(ComboIdioma->currentText()))
        terminal::lIdiomaActual = *idioma;
    ejecuta(QStringLiteral("Command1"), QStringLiteral("Imprimir"));
    terminal::lIdiomaActual = idiomaGuardado();
}

void FrmAnalisis::Command6_Click()
{
    // The dialog receives the two hidden widgets, and later commands read the destination from
    // cImp.
    Forms::llamaModal<dialogs::frmPrint>(this, cImp, cImpPredeterminada);
    Forms::unload<dialogs::frmPrint>();
}

// Chooses one of three listings. "Detalle" is tested first, so it wins over the Excel destination:
// with both chosen, ImprimeDetalle runs. The emptiness test looks at the rows in the grid and not
// at the selection, so data must have been loaded first.
void FrmAnalisis::ListadoTickets_Click()
{
    if (dxDBGrid->gridModel().rows().rows() == 0) {
        common::MuestraAviso(
            QStringLiteral("No Existen registros a listar..."), QStringLiteral("Aviso"), QString());
        return;
    }
    const QString caption = QStringLiteral("Listado de Tickets Emitidos");
    if (cDetalle->isChecked())
        ejecuta(QStringLiteral("ImprimeDetalle"), caption);
    else if (cImp->caption() != QLatin1String("<< Excel >>"))
        ejecuta(QStringLiteral("ImprimeTotales"), caption);
    else
        ejecuta(QStringLiteral("ImprimeTotalesExcel"), caption);
}

void FrmAnalisis::ejecuta(const QString &nombre, const QString &caption)
{
    // An unknown name is no error: the user gets a notice with the caption, which is why callers
    // pass both.
    const ComandoAnalisis fn = buscaComandoAnalisis(nombre);
    if (!fn) {
        common::AvisoOpcionNoDisponible(caption);
        return;
    }
    // The selection is taken first, then the command runs with this window as its parent argument,
    // and its changes are applied only after it has returned.
    aplica(fn(this, seleccion()));
}

} // namespace kuz::documents
