/*
 * Drives the terminal's main window: a side bar of grouped options, a best-seller grid, an
 * attendance panel and a status bar. The constructor builds the widgets, onLoad applies the
 * terminal's parameters (logo, locked groups, attendance), and onActivate restarts the clock and
 * rereads the best sellers. A clicked option is found again by its translated caption and goes
 * through ejecuta, which checks that its window exists and asks for permission where the item
 * demands it. Group 0 goes straight to the sales screen, which hides this window and stops its
 * clock. Both ways out, salir and closeEvent, unload the other windows before they close the
 * database connection.
 */
#include "app/main/MenuPrin.h"

#include "app/main/MenuAreas.h"
#include "app/main/frmPwd.h"
#include "common/Avisos.h"
#include "common/CopiaSeguridad.h"
#include "common/Numeros.h"
#include "common/Proceso.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "data/lookups/Personal.h"
#include "data/menu/MasVendidos.h"
#include "data/menu/Presencia.h"
#include "data/mesas/Mesas.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/core/Shell.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace kuz::app {

using namespace platform;

namespace {

// A flag parameter: on unless it is exactly "0" (an empty text counts as on).
QString horaActual()
{
    // HH counts from 00 to 23 with a leading zero, so five past nine in the morning reads 09:05:00
    // and the clock text keeps the same length all day.
    return Clock::time().toString(QStringLiteral("HH:mm:ss"));
}

QString titulo()
{
    return QCoreApplication::applicationName();
}

// The outlet logo shown until a department's own is loaded.
QPixmap logoIncorporado()
{
    QPixmap p(240, 96);
    // A new pixmap starts with undefined contents; the transparent fill keeps the corners outside
    // the rounded rectangle clear.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x1f, 0x4e, 0x79));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(2, 2, 236, 92), 18, 18);
    QFont f(QStringLiteral("Sans Serif"));
    f.setBold(true);
    // A size in pixels, not points, so that the letters keep their proportion to the 96-pixel
    // drawing whatever the screen's resolution.
    f.setPixelSize(52);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, 240, 96), Qt::AlignCenter, QStringLiteral("KUZ"));
    return p;
}

QIcon iconoGrupo(QStyle *estilo, int grupo)
{
    static const QStyle::StandardPixmap iconos[] = {
        QStyle::SP_ComputerIcon,
        QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DialogApplyButton,
        QStyle::SP_FileDialogListView,
        QStyle::SP_FileDialogInfoView,
        QStyle::SP_DirIcon,
        QStyle::SP_DriveNetIcon,
        QStyle::SP_MessageBoxQuestion,
        QStyle::SP_DialogCloseButton,
    };
    // The remainder keeps the index inside the table however many groups the menu has: with nine
    // icons, group 9 takes the first one again.
    return estilo->standardIcon(iconos[size_t(grupo) % std::size(iconos)]);
}

} // namespace

MenuPrin::MenuPrin()
    : Form(QStringLiteral("MenuPrin"))
{
    setWindowTitle(QStringLiteral("Orbanza"));
    setWindowFlags(Qt::Window);
    // The rules pick widgets by object name or by the dynamic properties sideBarHeader,
    // sideBarItem and abierto. Renaming dxSideBar1 or one of those properties drops the matching
    // style without any error.
    setStyleSheet(QStringLiteral(
        "QWidget#dxSideBar1 { background: #24364b; }"
        "QPushButton[sideBarHeader=\"true\"] { background: #36506d; color: white; border: 0;"
        " font-size: 15px; font-weight: bold; text-align: left; padding-left: 10px; }"
        "QPushButton[sideBarHeader=\"true\"][abierto=\"true\"] { background: #4a76a8; }"
        "QPushButton[sideBarItem=\"true\"] { background: #f4f6f9; border: 1px solid #b9c3cf;"
        " border-radius: 6px; font-size: 14px; text-align: left; padding-left: 8px; }"
        "QPushButton[sideBarItem=\"true\"]:pressed { background: #c9dcf2; }"
        "QScrollArea > QWidget > QWidget { background: #24364b; }"));

    List1 = new ListBox(QStringLiteral("List1"), this);
    List1->hide();
    // Never shown: it is handed to PideClaveEn when cmbPersonal_Click asks a staff member for a
    // password.
    cPass = new Label(QStringLiteral("cPass"), this);
    cPass->hide();

    dxSideBar1 = new SideBar(QStringLiteral("dxSideBar1"), this);
    construyeMenu();
    connect(dxSideBar1, &SideBar::itemClicked, this, &MenuPrin::dxSideBar1_ItemClick);

    // Parent of the logo, the best sellers and the attendance frame, so their coordinates in
    // colocaBloques count from this area's corner and not from the window's.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette fondo = Picture1->palette();
    fondo.setColor(QPalette::Window, QColor(0xe9, 0xee, 0xf3));
    Picture1->setPalette(fondo);
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->hide();

    PicLogo = new QLabel(Picture1);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setPixmap(logoIncorporado());
    PicLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Best sellers.
    FrProducto = new QFrame(Picture1);
    FrProducto->setObjectName(QStringLiteral("FrProducto"));
    FrProducto->setFrameShape(QFrame::StyledPanel);
    FrProducto->hide();
    cModo = new QLabel(FrProducto);
    cModo->setObjectName(QStringLiteral("cModo"));
    QFont negrita = cModo->font();
    negrita.setBold(true);
    negrita.setPointSize(11);
    cModo->setFont(negrita);
    cModo->setWordWrap(true);
    // Starts without rows; refrescaMasVendidos sets the row count from the data it reads.
    DBGridVentas = new QTableWidget(0, 3, FrProducto);
    DBGridVentas->setObjectName(QStringLiteral("DBGridVentas"));
    DBGridVentas->setHorizontalHeaderLabels({ QStringLiteral("Producto"),
        QStringLiteral("Unidades Vendidas"), QStringLiteral("Total Vendido") });
    DBGridVentas->verticalHeader()->hide();
    QFont cabecera = DBGridVentas->horizontalHeader()->font();
    cabecera.setPointSize(8);
    DBGridVentas->horizontalHeader()->setFont(cabecera);
    DBGridVentas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridVentas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Narrow number columns under two-line headings: the product names get the room.
    DBGridVentas->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    DBGridVentas->horizontalHeader()->setMinimumHeight(36);
    DBGridVentas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGridVentas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    DBGridVentas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    DBGridVentas->setColumnWidth(1, 72);
    DBGridVentas->setColumnWidth(2, 72);

    // Attendance, placed in twips inside its frame.
    frPresencia = new QFrame(Picture1);
    frPresencia->setObjectName(QStringLiteral("frPresencia"));
    frPresencia->setFrameShape(QFrame::StyledPanel);
    frPresencia->setAutoFillBackground(true);
    frPresencia->hide();
    // Set once here: colocaBloques moves this frame but does not resize it, and reads this size to
    // work out where the best sellers begin.
    frPresencia->resize(twips(7215), twips(8655));
    HoraActual = new Label(QStringLiteral("HoraActual"), frPresencia);
    QFont reloj = HoraActual->font();
    reloj.setPointSizeF(48);
    HoraActual->setFont(reloj);
    HoraActual->setAlignment(Qt::AlignCenter);
    placeTwips(HoraActual, 1080, 360, 5175, 1215);
    // Tahoma where installed; the fallback fonts run wider, so the sizes allow for them.
    QFont lista(QStringLiteral("Tahoma"));
    // QFont keeps the family that was asked for even when it is missing; QFontInfo tells the one
    // really used, so the comparison detects a substitution.
    lista.setPointSizeF(QFontInfo(lista).family() == QLatin1String("Tahoma") ? 27.75 : 21);
    QFont codigo(QStringLiteral("Tahoma"));
    codigo.setPointSizeF(QFontInfo(codigo).family() == QLatin1String("Tahoma") ? 21.75 : 18);
    // Builds a read-only box: its text comes from the code alone, so a code cannot be typed
    // without going through the combo box beside it. Capturing by reference is sound because the
    // lambda is called only inside this constructor.
    auto caja = [&](const char *nombre, int left, int top, int width) {
        auto *t = new TextField(QString::fromLatin1(nombre), frPresencia);
        t->setFont(codigo);
        t->setReadOnly(true);
        placeTwips(t, left, top, width, 795);
        return t;
    };
    auto desplegable = [&](const char *nombre, int left, int top, int width) {
        auto *c = new QComboBox(frPresencia);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setFont(lista);
        placeTwips(c, left, top, width, 795);
        return c;
    };
    txtCodDpto = caja("txtCodDpto", 360, 1800, 975);
    CmbDptos = desplegable("CmbDptos", 1320, 1800, 5505);
    txtTurno = caja("txtTurno", 360, 2880, 1815);
    txtTurno->setText(QStringLiteral("TURNO"));
    cmbTurno = desplegable("cmbTurno", 2160, 2880, 4665);
    txtCodPersonal = caja("txtCodPersonal", 360, 3960, 975);
    cmbPersonal = desplegable("cmbPersonal", 1320, 3960, 5505);
    auto conmutador
        = [&](const char *nombre, const QString &texto, QStyle::StandardPixmap icono, int left) {
              auto *b = new FitToggleButton(QString::fromLatin1(nombre), texto, frPresencia);
              b->setIcon(style()->standardIcon(icono));
              b->setIconSize(QSize(40, 40));
              QFont f = b->font();
              f.setPointSize(16);
              f.setBold(true);
              b->setFont(f);
              placeTwips(b, left, 5040, 2415, 1575);
              return b;
          };
    BtnLlegada = conmutador("BtnLlegada", QStringLiteral("ENTRADA"), QStyle::SP_ArrowForward, 1080);
    btnSalida = conmutador("btnSalida", QStringLiteral("SALIDA"), QStyle::SP_ArrowBack, 3720);
    // A button group is exclusive by default, so ENTRADA and SALIDA cannot both be down. Neither
    // has to be down, which is why btnRegistrar_Click also handles that case.
    auto *grupoToggle = new QButtonGroup(frPresencia);
    grupoToggle->addButton(BtnLlegada);
    grupoToggle->addButton(btnSalida);
    btnRegistrar
        = new TouchButton(QStringLiteral("btnRegistrar"), QStringLiteral("Registrar"), frPresencia);
    btnRegistrar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btnRegistrar->setIconSize(QSize(40, 40));
    QFont registrar = btnRegistrar->font();
    registrar.setPointSize(18);
    registrar.setBold(true);
    btnRegistrar->setFont(registrar);
    placeTwips(btnRegistrar, 1080, 6840, 5055, 1215);
    // The signal activated comes only from a choice by the user, not from setCurrentIndex. Filling
    // the lists, or going back to the first entry after a wrong password, therefore starts no
    // lookup and no password prompt.
    connect(CmbDptos, qOverload<int>(&QComboBox::activated), this, &MenuPrin::CmbDptos_Click);
    connect(cmbPersonal, qOverload<int>(&QComboBox::activated), this, &MenuPrin::cmbPersonal_Click);
    connect(btnRegistrar, &TouchButton::activated, this, &MenuPrin::btnRegistrar_Click);

    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), 6, this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->panel(1)->setText(QStringLiteral("Seleccione una opción..."));
    StatusBar1->setContenido(3, StatusBar::Contenido::Fecha);
    StatusBar1->setContenido(4, StatusBar::Contenido::Hora);
    StatusBar1->panel(5)->setText(QStringLiteral("Super Usuario"));
    StatusBar1->panel(5)->setAlignment(Qt::AlignCenter);
    // Indexed by panel number, which counts from 1: panel 4 gets 60 pixels. The first two entries
    // only fill the places of 0 and 1; panel 1 gets no fixed width, as it carries the long line of
    // best sellers.
    const int anchos[] = { 0, 0, 40, 90, 60, 110, 190 };
    for (int i = 2; i <= 6; ++i)
        StatusBar1->panel(i)->setFixedWidth(anchos[i]);
    connect(StatusBar1, &StatusBar::panelClick, this, &MenuPrin::StatusBar1_PanelClick);

    TimerVentas = new FormTimer(QStringLiteral("TimerVentas"), this);
    // One tick a second, which matches the seconds shown by horaActual.
    TimerVentas->setInterval(1000);
    TimerVentas->setEnabled(true);
    connect(TimerVentas, &FormTimer::timeout, this, &MenuPrin::TimerVentas_Timer);

    // The restored size; the window shows maximised.
    resize(640, 480);
}

// Groups go in by their order in menuPrincipal(), hidden ones included, because traduceMenu and
// dxSideBar1_ItemClick use a group's position in the side bar as its index in that table.
void MenuPrin::construyeMenu()
{
    const auto &grupos = menuPrincipal();
    for (size_t g = 0; g < grupos.size(); ++g) {
        const int pos
            = dxSideBar1->addGroup(QString::fromUtf8(grupos[g].caption), grupos[g].visible);
        for (const ItemMenu &item : grupos[g].items)
            dxSideBar1->addItem(pos, QString::fromUtf8(item.caption), iconoGrupo(style(), pos));
    }
}

// Captions are assigned by position, so this must run before a lock removes items: after a
// removal, the positions in the side bar no longer match those in the table. onLoad keeps that
// order.
void MenuPrin::traduceMenu()
{
    // Every caption shows as the same translation that the dispatcher compares with.
    const auto &grupos = menuPrincipal();
    for (int g = 0; g < int(grupos.size()); ++g) {
        QString texto = QString::fromUtf8(grupos[size_t(g)].caption);
        dxSideBar1->setGroupCaption(g, common::Traduce(texto, terminal::lIdiomaActual));
        const auto &items = grupos[size_t(g)].items;
        // The second limit stops at the items the side bar really holds when the table lists more.
        for (int i = 0; i < int(items.size()) && i < dxSideBar1->itemCount(g); ++i) {
            QString item = QString::fromUtf8(items[size_t(i)].caption);
            dxSideBar1->setItemCaption(g, i, common::Traduce(item, terminal::lIdiomaActual));
        }
    }
}

void MenuPrin::onLoad()
{
    // 1. The restored size, centred.
    resize(640, 480);
    centreOnScreen();

    // 2. The caption with the hotel's name.
    const auto hotel = data::NombreHotelPorCodigo(terminal::lCodigoHotel);
    if (hotel.ok())
        setWindowTitle(QStringLiteral("Orbanza") + QString(10, QLatin1Char(' ')) + hotel.value());
    else
        qWarning("Nombre del hotel no leído: %s", qPrintable(hotel.error()));

    // 3, 4.
    traduceMenu();
    // With the value 1, a super user state set before this window loads is kept; with any other
    // value the terminal starts without it.
    if (terminal::Param.lPedirUserArranque != 1)
        terminal::lAdministrador = false;

    // 5. The department's logo.
    if (terminal::Param.nCodDpto != 0) {
        bool okTop = false, okLeft = false;
        const int top = terminal::Param.lPosicionTopLogo.trimmed().toInt(&okTop);
        const int left = terminal::Param.lPosicionLeftLogo.trimmed().toInt(&okLeft);
        // Both coordinates must be whole numbers, since toInt fails on an empty text: 1200 for the
        // top with a blank left leaves the logo at the default margin. The values are twips, and
        // colocaBloques converts them.
        if (okTop && okLeft) {
            m_logoDpto = true;
            m_posLogo = QPoint(left, top);
        }
        const auto ruta = data::RutaLogoDpto(terminal::Param.nCodDpto);
        if (ruta.ok()) {
            QPixmap logo;
            if (!ruta->trimmed().isEmpty())
                logo.load(Paths::map(ruta->trimmed()));
            // Set even when the path is blank or the image does not load; the null pixmap then
            // takes the place of the built-in logo. If the path itself cannot be read, the
            // built-in logo stays.
            PicLogo->setPixmap(logo);
        } else {
            qWarning("Logo del departamento no leído: %s", qPrintable(ruta.error()));
        }
    }

    // 6, 7.
    m_blancos = 1;
    // The three locks are independent and can add up, since each of them only hides groups or
    // removes items and none brings anything back. They come after traduceMenu, which needs the
    // item positions intact.
    if (terminal::activo(terminal::Param.lBloqueaMantenimientos))
        BloqueaMantenimientos();
    if (terminal::activo(terminal::Param.lBloqueaTodoMenosTickets))
        BloqueaTodoMenosTickets();
    if (terminal::activo(terminal::Param.lBloqueaTodoMenosEstadistica))
        BloqueaTodoMenosEstadistica();

    // 8, 9.
    if (terminal::activo(terminal::Param.lControlPresencia)) {
        // Shown before colocaBloques runs at the end, because the layout gives the frame its room
        // only when it is not hidden.
        frPresencia->show();
        llenaPresencia();
    }
    HoraActual->setCaption(horaActual());
    colocaBloques();
}

// Items are removed from the highest index down, so that a removal does not shift those still to
// go: with items 0 to 3, taking out 3, 2 and 1 leaves item 0.
void MenuPrin::BloqueaTodoMenosTickets()
{
    for (int g : { 0, 1, 2, 4, 5 })
        dxSideBar1->setGroupVisible(g, false);
    // Only "Tickets Emitidos" stays; an item already gone is passed over.
    for (int i : { 3, 2, 1 })
        dxSideBar1->removeItem(kGrupoListados, i);
}

void MenuPrin::BloqueaTodoMenosEstadistica()
{
    for (int g : { 0, 1, 2, 4, 5, 6 })
        dxSideBar1->setGroupVisible(g, false);
    dxSideBar1->removeItem(kGrupoListados, 0);
    dxSideBar1->removeItem(kGrupoListados, 1);
}

// Hides whole groups and leaves their items in place, so that DesbloqueaMantenimientos can undo
// it. The two methods must name the same groups. Runs at load when the parameter asks for it, and
// after a wrong super user password.
void MenuPrin::BloqueaMantenimientos()
{
    for (int g : { kGrupoProductos, kGrupoListados, kGrupoConfigurar, kGrupoAlmacen })
        dxSideBar1->setGroupVisible(g, false);
}

// Shows these groups whatever hid them, but does not restore items that were removed from them.
// Called once a super user password has been accepted.
void MenuPrin::DesbloqueaMantenimientos()
{
    for (int g : { kGrupoProductos, kGrupoListados, kGrupoConfigurar, kGrupoAlmacen })
        dxSideBar1->setGroupVisible(g, true);
}

// Fills the three lists. A failed read is only logged: that list keeps its opening prompt and the
// others are still filled.
void MenuPrin::llenaPresencia()
{
    cmbPersonal->clear();
    CmbDptos->clear();
    CmbDptos->addItem(QStringLiteral("< SELECCIONE DPTO >"));
    const auto dptos = data::DepartamentosPresencia();
    if (dptos.ok()) {
        for (const auto &d : dptos.value())
            CmbDptos->addItem(d.Descripcion);
    } else {
        qWarning("Departamentos de presencia no leídos: %s", qPrintable(dptos.error()));
    }
    CmbDptos->setCurrentIndex(0);
    cmbTurno->clear();
    cmbTurno->addItems(
        { QStringLiteral("MAÑANA"), QStringLiteral("TARDE"), QStringLiteral("NOCHE") });
    cmbTurno->setCurrentIndex(0);
    // The prompt must stay at index 0, because cmbPersonal_Click returns to that index when a
    // password is wrong.
    cmbPersonal->addItem(QStringLiteral("< IDENTIFICATE >"));
    const auto nombres = data::NombresPersonal();
    if (nombres.ok())
        cmbPersonal->addItems(nombres.value());
    else
        qWarning("Personal de presencia no leído: %s", qPrintable(nombres.error()));
    cmbPersonal->setCurrentIndex(0);
}

void MenuPrin::onActivate()
{
    HoraActual->setCaption(horaActual());
    // Back in front, from the sales screen or any other window: the clock ticks again.
    TimerVentas->setEnabled(true);
    // A sales screen not loaded has no timer running.
    if (Forms::loaded<sales::fKUZ>())
        Forms::get<sales::fKUZ>()->TimerPlanningMesa->setEnabled(false);

    // Cleared on every activation, so it tells only whether this latest one left the best sellers
    // unread.
    m_skippedRefresh = false;
    if (terminal::activo(terminal::Param.lVerGridVentas)) {
        FrProducto->show();
        // The same day that refrescaMasVendidos passes to its query; the two must change together
        // or the heading would name another date. On 1 March of a common year it shows 28/02.
        const QDate ayer = Clock::today().addDays(-1);
        cModo->setText(QStringLiteral("Productos más vendidos el ")
            + ayer.toString(QStringLiteral("dd/MM/yyyy")));
        // Looks in three places, as a window may be known to Forms, be just a visible top-level
        // widget with that object name, or be the current modal dialog. One match is enough.
        auto abierta = [](const char *nombre) {
            const QString n = QString::fromLatin1(nombre);
            if (Forms::byName(n))
                return true;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->objectName() == n)
                    return true;
            }
            return Modal::current() && Modal::current()->objectName() == n;
        };
        m_skippedRefresh = abierta("frmPara2") || abierta("frmAviso");
        if (!m_skippedRefresh)
            refrescaMasVendidos();
    }
    StatusBar1->panel(6)->setText(
        QStringLiteral("ID:") + terminal::cIDKuz + QStringLiteral(" - INI en BBDD"));
    colocaBloques();
}

// A single read gives both the rows of the grid and the short list for the status bar. It runs in
// the interface thread, on activation and not on the clock's tick.
void MenuPrin::refrescaMasVendidos()
{
    const auto datos = data::LeeMasVendidos(terminal::Param.nCodDpto, Clock::today().addDays(-1));
    if (!datos.ok()) {
        // The grid and the line keep what they showed.
        qWarning("Productos más vendidos no leídos: %s", qPrintable(datos.error()));
        return;
    }
    const auto &filas = datos->grid;
    DBGridVentas->setRowCount(int(filas.size()));
    const QColor amarillo(255, 255, 128);
    for (int r = 0; r < int(filas.size()); ++r) {
        const data::VentaProducto &v = filas[size_t(r)];
        // Format g with 15 digits drops trailing zeros, and the point becomes a decimal comma: 3
        // reads 3 and 2.5 reads 2,5.
        auto *unidades = new QTableWidgetItem(
            QString::number(v.SumaDeUnidades, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
        unidades->setBackground(amarillo);
        unidades->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *total = new QTableWidgetItem(v.Total.toString(2));
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of each item and deletes the one it replaces, so repeated
        // refreshes need no clean-up here.
        DBGridVentas->setItem(r, 0, new QTableWidgetItem(v.Descripcion));
        DBGridVentas->setItem(r, 1, unidades);
        DBGridVentas->setItem(r, 2, total);
    }
    const auto &top = datos->top;
    // Without a top list the status line keeps its last text, though the grid has already been
    // updated.
    if (top.empty())
        return;
    // Slots count from 1 to match the printed rank: top[0] goes to slot 1 and appears as 1º. Index
    // 5 is used, so cMasVendidos needs at least six entries; products after the fifth are left out
    // of the line.
    for (size_t n = 0; n < top.size() && n < 5; ++n)
        cMasVendidos[n + 1] = data::EntradaMasVendido(top[n]);
    QString linea
        = QString(m_blancos, QLatin1Char(' ')) + QStringLiteral("PRODUCTO MAS VENDIDO HOY:  ");
    for (int n = 1; n <= 5; ++n) {
        linea += QString::number(n) + QStringLiteral("º ") + cMasVendidos[size_t(n)];
        if (n < 5)
            linea += QStringLiteral(", ");
    }
    StatusBar1->panel(1)->setText(linea);
}

void MenuPrin::TimerVentas_Timer()
{
    HoraActual->setCaption(horaActual());
}

// The visibility test leaves changes made before the window appears to showEvent. Once the state
// carries the maximised flag the condition is false, so the event caused by maximise does not call
// it again.
void MenuPrin::changeEvent(QEvent *event)
{
    Form::changeEvent(event);
    // Shown maximised or minimised, never in between.
    if (event->type() == QEvent::WindowStateChange && isVisible()
        && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        maximise();
}

// Covers the first showing and each return after hide, when changeEvent may have had no visible
// window to act on.
void MenuPrin::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        maximise();
}

void MenuPrin::keyPressEvent(QKeyEvent *event)
{
    // A dialog's Escape would hide the last window and end the terminal: only "Cerrar
    // Aplicación" ends it.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        // Accepting the event ends its handling here; it is not passed to the base class, which
        // would act on Escape.
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

void MenuPrin::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // These widgets are placed by hand and not by a Qt layout, so each change of size must compute
    // their positions again.
    colocaBloques();
}

void MenuPrin::muestraLogo(const QString &ruta)
{
    QPixmap logo;
    // Loads into a local pixmap first, so a file that cannot be read leaves the present logo in
    // place.
    if (!logo.load(ruta))
        return;
    PicLogo->setPixmap(logo);
    colocaBloques();
}

// Places everything from the window's size, the logo and the visibility of the attendance frame.
// It has to run again whenever one of those changes, and can be repeated freely because it keeps
// no state of its own.
void MenuPrin::colocaBloques()
{
    const int alto = height();
    const int barra = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, alto - barra, width(), barra);
    // The side bar takes 22 per cent of the width, kept between 190 and 260 pixels: 640 gives 140
    // and is raised to 190, 1024 gives 225, and 1920 gives 422 and is cut to 260.
    const int lateral = std::clamp(width() * 22 / 100, 190, 260);
    dxSideBar1->setGeometry(0, 0, lateral, alto - barra);
    Picture1->setGeometry(lateral, 0, width() - lateral, alto - barra);

    const int margen = 12;
    // A null pixmap counts as size 0, and the label then gets 1 by 1 pixel. The height also sets
    // where the blocks below start, counted up to 110 pixels: a logo 96 high puts them at 12 + 96
    // + 12 = 120, one 300 high at 134.
    const QSize logo = PicLogo->pixmap().isNull() ? QSize(0, 0) : PicLogo->pixmap().size();
    if (m_logoDpto)
        PicLogo->setGeometry(twips(m_posLogo.x()), twips(m_posLogo.y()), std::max(logo.width(), 1),
            std::max(logo.height(), 1));
    else
        PicLogo->setGeometry(margen, margen, std::max(logo.width(), 1), std::max(logo.height(), 1));

    // The attendance frame keeps its designed size; the best sellers take the rest.
    const int arriba = margen + std::min(logo.height(), 110) + margen;
    int izquierda = margen;
    // isVisibleTo asks whether the frame would show if this window did. isVisible would be false
    // while onLoad runs before the window is on screen, and the frame would get no room.
    if (frPresencia->isVisibleTo(this)) {
        const QSize p = frPresencia->size();
        // The frame sits under the logo if it fits, else it slides up, but never above the margin.
        // For a frame 577 high and a start of 120: an area 740 high leaves it at 120, one 640 high
        // moves it to 51, and one 580 high gives -9, raised to 12.
        frPresencia->move(
            margen, std::max(margen, std::min(arriba, Picture1->height() - p.height() - margen)));
        izquierda = margen + p.width() + margen;
    }
    // The lower limits of 200 wide and 120 high keep the sizes positive in a small window, where
    // the subtraction could go below zero.
    const int ancho = std::max(200, Picture1->width() - izquierda - margen);
    FrProducto->setGeometry(izquierda, frPresencia->isVisibleTo(this) ? frPresencia->y() : arriba,
        ancho, std::max(120, Picture1->height() - arriba - margen));
    cModo->setGeometry(8, 6, FrProducto->width() - 16, 44);
    // The heading ends at 6 + 44 = 50, so the grid starts 4 pixels below it; taking 62 from the
    // height leaves 8 free at the bottom.
    DBGridVentas->setGeometry(8, 54, FrProducto->width() - 16, FrProducto->height() - 62);
}

void MenuPrin::CmbDptos_Click()
{
    // The combo box holds only descriptions, so the code is looked up by the text shown.
    // txtCodDpto then carries it to btnRegistrar_Click.
    const auto codigo = data::CodigoDepartamentoPorDescripcion(CmbDptos->currentText());
    if (!codigo.ok()) {
        qWarning("Departamento no leído: %s", qPrintable(codigo.error()));
        return;
    }
    txtCodDpto->setText(QString::number(codigo.value()));
}

// Finds the code by name and writes it before any password is asked. A person without a password
// is accepted at once; for the others the code stays only if the password is right.
void MenuPrin::cmbPersonal_Click()
{
    const auto codigo = data::CodigoPersonalPorNombre(cmbPersonal->currentText());
    if (!codigo.ok()) {
        qWarning("Personal no leído: %s", qPrintable(codigo.error()));
        return;
    }
    txtCodPersonal->setText(QString::number(codigo.value()));
    if (!data::TieneClave(codigo.value()))
        return;
    // The typed password serves only this check.
    if (!data::CompruebaClave(codigo.value(), dialogs::PideClaveEn(this, cPass))) {
        common::MuestraAviso(QStringLiteral("Password erróneo..."), QStringLiteral("Error"),
            QStringLiteral("Falso"));
        // An empty code makes btnRegistrar_Click return without recording, so a failed password
        // cannot lead to an entry under that name.
        txtCodPersonal->clear();
        cmbPersonal->setCurrentIndex(0);
    }
}

void MenuPrin::btnRegistrar_Click()
{
    // Both codes come from the combo handlers; while one is missing the button does nothing and
    // gives no message. A missing ENTRADA or SALIDA, in contrast, is told to the user.
    if (txtCodDpto->text().isEmpty() || txtCodPersonal->text().isEmpty())
        return;
    QString tipo;
    if (BtnLlegada->value()) {
        tipo = QStringLiteral("ENTRADA");
    } else if (btnSalida->value()) {
        tipo = QStringLiteral("SALIDA");
    } else {
        Modal::msgBox(
            QStringLiteral("Debes seleccionar ENTRADA o SALIDA"), titulo(), QMessageBox::Critical);
        return;
    }
    RegistraPresencia(txtCodPersonal->text().toInt(), txtCodDpto->text().toInt(), Clock::today(),
        Clock::time(), tipo, cmbTurno->currentText());
}

// Turns the outcome of GrabaPresencia into a message. A failed write is both logged and shown, so
// the person knows that nothing was confirmed; the other outcomes come from the data layer, which
// decides whether the entry fits.
void MenuPrin::RegistraPresencia(int camarero, int departamento, const QDate &fecha,
    const QTime &hora, const QString &tipo, const QString &turno)
{
    const auto r = data::GrabaPresencia(camarero, departamento, fecha, hora, tipo, turno);
    if (!r.ok()) {
        qWarning("Presencia no registrada: %s", qPrintable(r.error()));
        Modal::msgBox(QStringLiteral("No se ha podido registrar la presencia: ") + r.error(),
            titulo(), QMessageBox::Critical);
        return;
    }
    switch (r.value()) {
    case data::ResultadoPresencia::SinEntrada:
        Modal::msgBox(QStringLiteral("!ATENCION! NO HA REGISTRADO HORA DE ENTRADA!"), titulo(),
            QMessageBox::Critical);
        break;
    case data::ResultadoPresencia::YaRegistrado:
        Modal::msgBox(QStringLiteral("Atención! Ya se ha registrado como turno de ") + turno
                + QStringLiteral(" ,debes registrar la SALIDA"),
            titulo());
        break;
    case data::ResultadoPresencia::Registrado:
        Modal::msgBox(
            QStringLiteral("Registro Realizado Correctamente"), titulo(), QMessageBox::Information);
        break;
    }
}

void MenuPrin::StatusBar1_PanelClick(int panel)
{
    // Panel 5 carries the text Super Usuario; clicks on the other panels have no effect.
    if (panel != 5)
        return;
    const QString texto = dialogs::PideClaveEn(this, Forms::get<sales::fKUZ>()->cPass);
    // An empty answer only ends the super user state and leaves the groups as they are. A wrong
    // password also hides the maintenance groups, and a right one shows them.
    if (texto.isEmpty()) {
        terminal::lAdministrador = false;
        return;
    }
    const bool valido = data::EsClaveSuperUsuario(texto);
    const QString tituloSU = QStringLiteral("********** SUPER USER ***********");
    if (valido) {
        common::MuestraAviso(
            QStringLiteral("Activado Super Usuario"), tituloSU, QStringLiteral("Falso"));
        terminal::lAdministrador = true;
        DesbloqueaMantenimientos();
    } else {
        common::MuestraAviso(
            QStringLiteral("Desactivado Super Usuario"), tituloSU, QStringLiteral("Falso"));
        BloqueaMantenimientos();
        terminal::lAdministrador = false;
    }
}

void MenuPrin::dxSideBar1_ItemClick(int grupo, const QString &caption)
{
    if (grupo == 0) {
        entradaVentas(caption);
        return;
    }
    const auto &grupos = menuPrincipal();
    // Group 0 has been dealt with above; the test also protects the table from an index outside
    // its range.
    if (grupo < 1 || grupo >= int(grupos.size()))
        return;
    for (const ItemMenu &item : grupos[size_t(grupo)].items) {
        QString texto = QString::fromUtf8(item.caption);
        // The click brings only the caption on screen, so each item is translated again and
        // compared. This relies on the language being the one traduceMenu used. The first match
        // wins, so captions within a group must stay distinct once translated; without a match
        // nothing happens.
        if (common::Traduce(texto, terminal::lIdiomaActual) == caption) {
            ejecuta(item, caption);
            return;
        }
    }
}

void MenuPrin::ejecuta(const ItemMenu &item, const QString &caption)
{
    // The untranslated caption, so the comparisons with fixed names below hold in any language;
    // the translated one serves for messages.
    const QString nombre = QString::fromUtf8(item.caption);
    QString ventana = item.ventana ? QString::fromLatin1(item.ventana) : QString();
    // The customers option has two possible windows, chosen by a parameter: any number other than
    // zero opens frmAbonados. It must be settled before the check that the window exists.
    if (item.accion == AccionMenu::Clientes)
        ventana = common::ConvierteNumero(terminal::Param.lBrakumel) != 0
            ? QStringLiteral("frmAbonados")
            : QStringLiteral("frmCli");
    // A window this installation lacks: said at once, before any prompt.
    if (!ventana.isEmpty() && !hayVentanaArea(ventana)) {
        common::AvisoOpcionNoDisponible(caption);
        return;
    }

    AperturaArea apertura;
    // Siempre asks even the super user, SalvoAdministrador asks only the rest, and any other value
    // opens without a prompt.
    const bool pregunta = item.puerta == Puerta::Siempre
        || (item.puerta == Puerta::SalvoAdministrador && !terminal::lAdministrador);
    if (pregunta) {
        if (item.accion == AccionMenu::Paneles)
            setCursor(Qt::WaitCursor);
        // Besides answering yes or no, it receives the address of apertura.camarero, so the same
        // structure can carry the waiter on to the window that opens.
        const bool concedido = PidePermiso(item.area, this, &apertura.camarero);
        if (nombre == QLatin1String("Departamentos") && terminal::activo(terminal::Param.lTest))
            Modal::msgBox(
                concedido ? QStringLiteral("Verdadero") : QStringLiteral("Falso"), titulo());
        if (!concedido) {
            // The panels option may have set the wait cursor before the prompt; a refusal must
            // restore it, as this path skips the switch below. For the other options the call
            // changes nothing.
            unsetCursor();
            return;
        }
    }

    apertura.frm = item.conFrm ? this : nullptr;
    apertura.lZ = item.lZ;
    switch (item.accion) {
    case AccionMenu::Ventana:
    case AccionMenu::Clientes:
        if (terminal::activo(terminal::Param.lTest)) {
            if (nombre == QLatin1String("Tickets Emitidos"))
                Modal::msgBox(QStringLiteral("Carga FrmAnalisis"), titulo());
            else if (nombre == QLatin1String("Departamentos"))
                Modal::msgBox(QStringLiteral("Voy a cargar Dptos"), titulo());
        }
        abreVentanaArea(ventana, apertura);
        break;
    case AccionMenu::Paneles:
        // The hourglass came before the prompt, if one was asked.
        abreVentanaArea(ventana, apertura);
        unsetCursor();
        break;
    case AccionMenu::PlanningMesas:
        setCursor(Qt::WaitCursor);
        abreVentanaArea(ventana, apertura);
        unsetCursor();
        break;
    case AccionMenu::Teamviewer: {
        // As "RG System": a browser that does not open is said, not passed over.
        const int r = AbreDireccion(terminal::Param.lURLdescargaTeamviewer);
        if (r <= 32)
            Modal::msgBox(QStringLiteral("No se pudo abrir el navegador. Código error: ")
                    + QString::number(r),
                titulo(), QMessageBox::Warning);
        break;
    }
    case AccionMenu::RGSystem: {
        const int r = AbreDireccion(terminal::Param.lURL_RGSystem);
        if (r <= 32)
            Modal::msgBox(QStringLiteral("No se pudo abrir el navegador. Código error: ")
                    + QString::number(r),
                titulo(), QMessageBox::Warning);
        break;
    }
    case AccionMenu::Salir:
        salir();
        break;
    case AccionMenu::Ventas:
        entradaVentas(caption);
        break;
    }
}

void MenuPrin::entradaVentas(const QString &caption)
{
    // Checked before hide, so that a terminal without the sales screen keeps its menu in view.
    if (!hayVentanaArea(QStringLiteral("fKUZ"))) {
        common::AvisoOpcionNoDisponible(caption);
        return;
    }
    hide();
    // The clock need not tick while the window is hidden; onActivate starts it again on return.
    TimerVentas->setEnabled(false);
    auto *ventas = Forms::get<sales::fKUZ>();
    // Set on the form before abreVentanaArea shows it, so the screen finds the flag, and Timer2
    // already stopped where that applies, when it opens.
    ventas->lCarga = true;
    if (terminal::Param.lTarjeta == QLatin1String("0"))
        ventas->Timer2->setEnabled(false);
    AperturaArea apertura;
    apertura.frm = this;
    abreVentanaArea(QStringLiteral("fKUZ"), apertura);
}

// Ends the terminal from the menu, with no question and no backup copy, unlike closeEvent. The
// order matters: the other windows go while the connection is still open, then the locks are
// released through it, and only then is it closed.
void MenuPrin::salir()
{
    terminal::lAdministrador = false;
    Forms::unloadAllExcept(this);
    // Whatever this terminal still holds is the others' once it ends.
    if (terminal::ConexionBD().isOpen() && !terminal::cIDKuz.isEmpty()) {
        // A failure here is only logged, so that it cannot keep the terminal from ending.
        if (const Status st = data::LiberaBloqueosTerminal(terminal::cIDKuz); !st.ok())
            qWarning("%s", qPrintable(st.error()));
    }
    terminal::ConexionBD().close();
    if (terminal::activo(terminal::Param.lFuerzaCierreSesionPDA) && !CierraSesionEscritorio())
        common::MuestraAviso(QStringLiteral("No hay sesión de escritorio que cerrar"),
            QStringLiteral("Cerrar Aplicación"), QStringLiteral("Falso"));
    common::terminaProceso(0);
}

void MenuPrin::closeEvent(QCloseEvent *event)
{
    // A close comes from the window manager (Alt+F4, the title bar's cross; "Cerrar
    // Aplicación" ends the process without one): it asks first, as a slip of the hand must not
    // end the terminal in the middle of a service.
    if (common::PreguntaMensaje(
            QStringLiteral("¿Desea cerrar la aplicación?"), 32, QStringLiteral("Cerrar Aplicación"))
        != -1) {
        // Only the answer -1 counts as yes. Any other result rejects the event, and the window and
        // its connection stay as they were.
        event->ignore();
        return;
    }
    event->accept();
    // 1. The cash-machine connector is told that this terminal ends.
    if (terminal::Param.lActivaCajonCashlogySocket != 0 && Forms::loaded<sales::fKUZ>()) {
        // The socket belongs to the sales screen, so this must come before unloadAllExcept unloads
        // that form.
        QTcpSocket *conector = Forms::get<sales::fKUZ>()->Winsock1;
        if (conector->state() == QAbstractSocket::ConnectedState) {
            conector->write("#E#");
            // write only queues the bytes, and the event loop that would send them is about to
            // end. The wait gives them up to two seconds to leave and does not hold the close any
            // longer.
            conector->waitForBytesWritten(2000);
        }
    }
    // 2 to 4.
    Forms::unloadAllExcept(this);
    terminal::lAdministrador = false;
    // Kept in a local object because the backup below still needs the engine and the file path
    // after the connection has been closed.
    const ConnectionSettings ajustes = terminal::ConexionBD().settings();
    terminal::ConexionBD().close();
    // 5. The backup copy of the database file: a server database has none here.
    if (terminal::activo(terminal::Param.lCopiaSeguridad)) {
        const QString fuente = ajustes.engine == Engine::SQLite ? ajustes.dataSource : QString();
        if (!common::CopiaSeguridad(fuente))
            Modal::msgBox(QStringLiteral("No se ha podido efectuar la copia de seguridad..."),
                QStringLiteral("Aviso"), QMessageBox::Warning);
    }
    // Asked for explicitly, after the backup, so that the event loop ends even if some other
    // window is still open.
    QApplication::quit();
}

} // namespace kuz::app
