/*
 * Builds and runs the terminal's sales screen, from the product keys and the order lines to the
 * open tables, the lock panel and the status bar. The captions of cMesa, cCodDpto, cCamarero and
 * cTurno are the working state itself: handlers read them, and dialogs change them directly or
 * through the callbacks of publicaEstado. Locking and leaving let go of the table before the
 * screen is cleared or hidden. Everything is placed at a design size, which the constructor
 * records last; ajustaPantalla later scales from it and raises a counter so that further resizes
 * do nothing.
 */
#include "sales/fKUZ.h"

#include "charging/ConectorCashlogy.h"
#include "charging/frmDesa.h"
#include "charging/frmFacts.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Hoteles.h"
#include "data/lookups/Personal.h"
#include "data/mesas/Mesas.h"
#include "dialogs/Avisos.h"
#include "dialogs/Bordes3D.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/FrmTarjCam.h"
#include "dialogs/PaletaColores.h"
#include "dialogs/frmNum.h"
#include "plans/FrmPlaV.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "platform/forms/FitLabel.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Conexion.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QHeaderView>
#include <QRandomGenerator>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QResizeEvent>
#include <cmath>

namespace kuz::sales {

using namespace platform;

namespace {

QFrame *marco(QWidget *padre, const char *nombre)
{
    auto *f = new QFrame(padre);
    f->setObjectName(QString::fromLatin1(nombre));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

} // namespace

TouchButton *fKUZ::boton(QWidget *padre, const char *nombre, const QString &texto, int left,
    int top, int width, int height)
{
    // The name is read as UTF-8 because one of them, bCajón, has an accent. marco, etiqueta and
    // rotulo read theirs as Latin-1, where an accented name from a UTF-8 source would come out
    // garbled.
    auto *b = new FitButton(QString::fromUtf8(nombre), texto, padre);
    placeTwips(b, left, top, width, height);
    return b;
}

QLabel *fKUZ::etiqueta(QWidget *padre, const char *nombre, const QString &texto, int left, int top,
    int width, int height)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    placeTwips(l, left, top, width, height);
    return l;
}

// Makes a platform Label where etiqueta makes a plain QLabel; the platform class adds the caption
// calls and the `clicked` and `changed` signals.
Label *fKUZ::rotulo(QWidget *padre, const char *nombre, const QString &texto, int left, int top,
    int width, int height)
{
    auto *l = new Label(QString::fromLatin1(nombre), padre);
    l->setText(texto);
    placeTwips(l, left, top, width, height);
    return l;
}

// The order of construction matters. The record sets exist before the grids bound to them, the
// grids are raised once their frames exist, the connections follow the widgets they join, and the
// design geometry is recorded when all of them have their places. Each widget has a parent, so Qt
// deletes it along with the window.
fKUZ::fKUZ()
    : Form(QStringLiteral("fKUZ"))
{
    setWindowTitle(QStringLiteral("KUZ"));
    setWindowFlags(Qt::Window);
    setSizeTwips(kAnchoDiseno, kAltoDiseno);

    auto caja
        = [this](QWidget *padre, const char *nombre, int left, int top, int width, int height) {
              auto *l = new Label(QString::fromLatin1(nombre), padre);
              l->setFrameShape(QFrame::Box);
              l->setAlignment(Qt::AlignCenter);
              l->setAutoFillBackground(true);
              placeTwips(l, left, top, width, height);
              return l;
          };

    // Department header.
    frCabecera = marco(this, "frCabecera");
    placeTwips(frCabecera, 0, -60, 3060, 750);
    Picture1 = new QWidget(frCabecera);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, 90, 150, 705, 555);
    // Disabling the container disables Image1 and MCIWnd1 inside it too, so the picture takes no
    // clicks while it stays that way.
    Picture1->setEnabled(false);
    MCIWnd1 = new QLabel(Picture1);
    MCIWnd1->setObjectName(QStringLiteral("MCIWnd1"));
    MCIWnd1->hide();
    Image1 = new Label(QStringLiteral("Image1"), Picture1);
    Image1->setScaledContents(true);
    placeTwips(Image1, 0, 0, 705, 555);
    lDpto = rotulo(frCabecera, "lDpto", QStringLiteral("Departamento"), 780, 150, 2220, 255);
    cCodDpto = caja(frCabecera, "cCodDpto", 780, 405, 450, 285);
    cDpto = caja(frCabecera, "cDpto", 1230, 405, 1770, 285);

    // Tab strip.
    frPestanas = marco(this, "frPestanas");
    placeTwips(frPestanas, 3090, -60, 6435, 750);
    bArribaP = boton(frPestanas, "bArribaP", QStringLiteral("◀"), 50, 150, 435, 525);
    // Seven keys at a pitch of 780 twips: the last starts at 480 + 780 * 6 = 5160 and ends at
    // 5910, just short of bAbajoP at 5940. An eighth would not fit. The two labels are children of
    // their key, so they move and hide with it.
    for (int i = 0; i < 7; ++i) {
        auto *b = boton(frPestanas, "bBotonp", QString(), 480 + 780 * i, 150, 750, 540);
        b->setProperty("index", i);
        b->setEnabled(false);
        bBotonp.set(i, b);
        auto *l = new FitLabel(b);
        l->setObjectName(QStringLiteral("lBotonp"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        placeTwips(l, 15, 15, 720, 390);
        lBotonp.set(i, l);
        auto *s = new QLabel(b);
        s->setObjectName(QStringLiteral("sPanels"));
        s->setAlignment(Qt::AlignCenter);
        placeTwips(s, 15, 390, 720, 135);
        sPanels.set(i, s);
    }
    bAbajoP = boton(frPestanas, "bAbajoP", QStringLiteral("▶"), 5940, 150, 435, 555);

    // Table and waiter panel.
    frMesa = marco(this, "frMesa");
    placeTwips(frMesa, 0, 630, 3150, 6315);
    lTurno = rotulo(frMesa, "lTurno", QStringLiteral("Turno"), 60, 150, 750, 255);
    lCamarero = rotulo(frMesa, "lCamarero", QStringLiteral("Camarero"), 900, 150, 750, 255);
    lMesa = rotulo(frMesa, "lMesa", QStringLiteral("Mesa"), 1620, 150, 750, 255);
    Label2 = rotulo(frMesa, "Label2", QStringLiteral("Pax"), 2340, 150, 750, 255);
    cTurno = caja(frMesa, "cTurno", 60, 480, 750, 330);
    cCamarero = caja(frMesa, "cCamarero", 900, 480, 690, 330);
    // It fills exactly the place of cCamarero, so just one of the two can be seen at a time and
    // this one starts hidden.
    cCamareroNombre = caja(frMesa, "cCamareroNombre", 900, 480, 690, 330);
    cCamareroNombre->hide();
    cMesa = caja(frMesa, "cMesa", 1620, 480, 690, 330);
    cComensales = caja(frMesa, "cComensales", 2340, 480, 750, 330);
    bCajon = boton(frMesa, "bCajón", QStringLiteral("Cajón"), 60, 5070, 480, 510);
    bDivide = boton(frMesa, "bDivide", QStringLiteral("Dividir"), 570, 5070, 480, 510);
    bInvi = boton(frMesa, "bInvi", QStringLiteral("Invitar"), 1080, 5070, 480, 510);
    bImprSINO = boton(frMesa, "bImprSINO", QStringLiteral("Imp."), 1590, 5070, 480, 510);
    // The position in this table becomes the key's index. Index 2, the one captioned T3, is what
    // publicaEstado reports as tarifaTodoIncluido, so reordering the rows would change that
    // answer.
    const struct
    {
        const char *texto;
        int left;
    } tarifas[] = { { "T1", 2100 }, { "T2", 2100 }, { "T3", 2610 } };
    for (int i = 0; i < 3; ++i) {
        auto *b = new ToggleButton(
            QStringLiteral("bTarifa"), QString::fromLatin1(tarifas[i].texto), frMesa);
        b->setProperty("index", i);
        placeTwips(b, tarifas[i].left, 5070, 480, 510);
        bTarifa.set(i, b);
    }
    bTarifa(1)->hide(); // shares its place with the first tariff
    bArriba = boton(frMesa, "bArriba", QStringLiteral("▲"), 60, 5610, 480, 600);
    bAbajo = boton(frMesa, "bAbajo", QStringLiteral("▼"), 570, 5610, 480, 600);
    bBorrar = boton(frMesa, "bBorrar", QStringLiteral("Borrar"), 1080, 5610, 480, 600);
    // The search key sits first in the row's right-hand places; the total takes the rest.
    bBuscar = boton(frMesa, "bBuscar", QStringLiteral("Buscar"), 1590, 5610, 480, 600);
    lTotal = new TextField(QStringLiteral("lTotal"), frMesa);
    lTotal->setReadOnly(true);
    lTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lTotal, 2100, 5610, 990, 600);
    auto conmutador = [this](QWidget *padre, const char *nombre, const QString &texto, int left,
                          int top, int width, int height) {
        // A narrow key: its caption is drawn smaller rather than cut ("No imp.", not "\o imp").
        auto *b = new FitToggleButton(QString::fromLatin1(nombre), texto, padre);
        placeTwips(b, left, top, width, height);
        b->hide();
        return static_cast<ToggleButton *>(b);
    };
    // The three switches start hidden because their places are taken: the first lies on bBuscar at
    // 1590, and the other two, from 2100 to 3090, cover exactly the width of lTotal.
    SSDptoProduc
        = conmutador(frMesa, "SSDptoProduc", QStringLiteral("Prod."), 1590, 5610, 480, 600);
    SSDesactivaPersona
        = conmutador(frMesa, "SSDesactivaPersona", QStringLiteral("Pers."), 2100, 5610, 480, 600);
    btnNoImpresion
        = conmutador(frMesa, "btnNoImpresion", QStringLiteral("No imp."), 2610, 5610, 480, 600);
    // Its parent is the window and not frMesa, so its top is in window coordinates: 6240 is
    // lTotal's 5610 plus the frame's own 630.
    lTotalIva = new TextField(QStringLiteral("lTotalIva"), this);
    lTotalIva->setReadOnly(true);
    lTotalIva->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lTotalIva, 2400, 6240, 735, 540);
    lTotalIva->hide();

    // Data1 feeds the grid of lines and Data2 that of the open tables. Data3 gets no grid here,
    // but its reloads and additions drive ActualizaPreFactura just as those of Data1 do.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data2 = new RecordSet(terminal::ConexionBD(), this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data3 = new RecordSet(terminal::ConexionBD(), this);
    Data3->setObjectName(QStringLiteral("Data3"));
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, this);
    placeTwips(dxDBGrid1, 60, 1470, 3015, 4215);
    const struct
    {
        const char *caption;
        const char *campo;
        Qt::Alignment alineacion;
    } lineas[] = {
        { "Comensal", "Persona", Qt::AlignLeft | Qt::AlignVCenter },
        { "Ord.", "Orden", Qt::AlignLeft | Qt::AlignVCenter },
        { "Sec.", "Secuencia", Qt::AlignRight | Qt::AlignVCenter },
        { "Desc.", "Desc2", Qt::AlignLeft | Qt::AlignVCenter },
        { "Uni.", "Unidades", Qt::AlignRight | Qt::AlignVCenter },
        { "Importe", "Importe", Qt::AlignRight | Qt::AlignVCenter },
    };
    for (const auto &c : lineas)
        dxDBGrid1->addColumn(
            QString::fromUtf8(c.caption), QString::fromLatin1(c.campo), 40, c.alineacion);
    // Amounts as the totals show them: two decimals after a comma.
    dxDBGrid1->setColumnFormatter(5, [](const QVariant &valor) {
        const auto importe = Importe::fromVariant(valor);
        return importe.ok() ? importe->toString(2) : QString();
    });
    preparaRejillaLineas();
    frCodBarras = marco(this, "frCodBarras");
    placeTwips(frCodBarras, 0, 4920, 3135, 735);
    cModo = etiqueta(
        frCodBarras, "cModo", QStringLiteral("Pase el producto por el Scanner"), 60, 45, 3000, 255);
    txtCodBarra = new TextField(QStringLiteral("txtCodBarra"), frCodBarras);
    placeTwips(txtCodBarra, 60, 330, 3000, 345);
    frCodBarras->hide();
    // The filter sees each key press before the box does, which lets txtCodBarra_KeyPress act on
    // what a scanner types.
    txtCodBarra->installEventFilter(this);

    // Product panel.
    cPanel = marco(this, "cPanel");
    placeTwips(cPanel, 3225, 630, 3990, 4995);
    const int columnas[] = { 60, 840, 1605, 2370, 3150 };
    // Keys run left to right in rows of five. Key 7 falls in column 7 % 5 = 2 and row 7 / 5 = 1,
    // so it sits at left 1605 and top 780. The eighth row ends at 4930, inside the panel's 4995.
    for (int i = 0; i < 40; ++i) {
        auto *b
            = boton(cPanel, "bBoton", QString(), columnas[i % 5], 180 + 600 * (i / 5), 750, 550);
        b->setProperty("index", i);
        b->setEnabled(false);
        bBoton.set(i, b);
        auto *l = new FitLabel(b);
        l->setObjectName(QStringLiteral("lBoton"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        placeTwips(l, 15, 0, 675, 510);
        lBoton.set(i, l);
        // Shows the position counted from 1, while bBoton and the `index` property count from 0.
        // It takes no focus, so tabbing through the screen does not stop on it.
        auto *n = new TextField(QStringLiteral("Text1"), b);
        n->setReadOnly(true);
        n->setFocusPolicy(Qt::NoFocus);
        n->setText(QString::number(i + 1));
        placeTwips(n, 15, 15, 255, 195);
        n->hide();
        Text1.set(i, n);
    }

    // Actions.
    frAcciones = marco(this, "frAcciones");
    placeTwips(frAcciones, 3240, 5550, 3975, 1395);
    bNuevaMesa = boton(frAcciones, "bNuevaMesa", QStringLiteral("Nueva Mesa"), 60, 120, 1500, 550);
    bConHab = boton(frAcciones, "bConHab", QStringLiteral("Habitación"), 820, 120, 750, 550);
    bConHab->hide(); // shares the place of a wide new-table key
    bCobro = boton(frAcciones, "bCobro", QStringLiteral("Cobrar"), 1590, 120, 765, 550);
    bFacts = boton(frAcciones, "bFacts", QStringLiteral("Tickets"), 2370, 120, 765, 550);
    bTraspasoL = boton(frAcciones, "bTraspasoL", QStringLiteral("Traspaso"), 3150, 120, 765, 550);
    bImprimir = boton(frAcciones, "bImprimir", QStringLiteral("Imprimir"), 60, 690, 750, 550);
    bCocina = boton(frAcciones, "bCocina", QStringLiteral("Cocina"), 825, 690, 750, 550);
    bFactura = boton(frAcciones, "bFactura", QStringLiteral("Factura"), 840, 690, 750, 550);
    bImpDpto = boton(frAcciones, "bImpDpto", QStringLiteral("Impresora"), 825, 690, 750, 550);
    bCobroEfectivo
        = boton(frAcciones, "bCobroEfectivo", QStringLiteral("Efectivo"), 1590, 690, 765, 550);
    Command6 = boton(frAcciones, "Command6", QStringLiteral("Plano"), 1590, 690, 765, 550);
    bBloqueo = boton(frAcciones, "bBloqueo", QStringLiteral("Bloquear"), 2370, 690, 765, 550);
    bSalir = boton(frAcciones, "bSalir", QStringLiteral("Salir"), 3150, 690, 765, 550);
    bPreFactura
        = boton(frAcciones, "bPreFactura", QStringLiteral("Prefactura"), 825, 120, 750, 550);
    bPreFactura->hide();
    // These keys share places with others: bCocina, bFactura and bImpDpto lie on practically the
    // same spot, and bCobroEfectivo lies exactly on Command6. They start hidden so that two keys
    // never show on top of each other at the outset.
    for (QWidget *oculto : { static_cast<QWidget *>(bCocina), static_cast<QWidget *>(bFactura),
             static_cast<QWidget *>(bCobroEfectivo), static_cast<QWidget *>(bImpDpto) })
        oculto->hide();

    // Courses.
    frOrden = marco(this, "frOrden");
    placeTwips(frOrden, 7320, 630, 555, 3045);
    Label1 = etiqueta(frOrden, "Label1", QStringLiteral("Orden"), 30, 60, 495, 240);
    Label1->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 5; ++i) {
        auto *b = new ToggleButton(QStringLiteral("bOrden"), QString::number(i + 1), frOrden);
        b->setProperty("index", i);
        placeTwips(b, 45, 315 + 540 * i, 450, 540);
        bOrden.set(i, b);
    }
    const char *platos[] = { "Primeros", "Segundos", "Terceros", "Postres", "Bebidas" };
    const int topsPlatos[] = { 950, 1490, 2030, 2580, 3120 };
    // SSOrden is filled from 1 to 5, unlike bOrden, which starts at 0. That leaves 0 free for
    // ordenPulsado to mean that no course is pressed.
    for (int i = 1; i <= 5; ++i) {
        auto *p
            = new ToggleButton(QStringLiteral("SSOrden"), QString::fromLatin1(platos[i - 1]), this);
        p->setProperty("index", i);
        placeTwips(p, 7200, topsPlatos[i - 1], 735, 550);
        // Drawn from the screen's own state: one pressed at most.
        p->setCheckable(false);
        p->hide();
        SSOrden.set(i, p);
    }

    // Open tables.
    frMesas = marco(this, "frMesas");
    placeTwips(frMesas, 7890, 630, 1635, 3045);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *Data2, this);
    placeTwips(dxDBGrid2, 7920, 720, 1575, 2415);
    // Columns 0 and 2 both show the state: a thin colour mark and the word.
    // Column 0 is only a state stripe two pixels wide.
    dxDBGrid2->horizontalHeader()->setMinimumSectionSize(1);
    // The covers take what the fitted columns leave, so that their heading shows whole.
    dxDBGrid2->horizontalHeader()->setStretchLastSection(true);
    dxDBGrid2->setHeadingsFit(true);
    dxDBGrid2->addColumn(QStringLiteral("Estado"), QStringLiteral("Edo"), 2);
    dxDBGrid2->addColumn(QStringLiteral("Mesa"), QStringLiteral("Mesa"), 34);
    dxDBGrid2->addColumn(QStringLiteral("Estado"), QStringLiteral("Edo"), 51);
    dxDBGrid2->addColumn(
        QStringLiteral("Pax"), QStringLiteral("comensales"), 25, Qt::AlignRight | Qt::AlignVCenter);
    // A table whose bill is out waits to be charged: its whole row in light orange.
    dxDBGrid2->setBackgroundHook([this](int fila, int) -> std::optional<QColor> {
        // Trimmed so that padding in the field does not stop the match. Rows in another state
        // return no colour and keep the grid's own background.
        if (Data2->value(fila, QStringLiteral("Edo")).toString().trimmed()
            == QLatin1String("Pendiente"))
            return QColor(255, 192, 128);
        return std::nullopt;
    });
    bArribaM = boton(frMesas, "bArribaM", QStringLiteral("▲"), 30, 2550, 520, 465);
    bAbajoM = boton(frMesas, "bAbajoM", QStringLiteral("▼"), 540, 2550, 520, 465);
    bVerMesa = boton(frMesas, "bVerMesa", QStringLiteral("Ver"), 1065, 2550, 520, 465);

    // Keypad.
    frTeclado = marco(this, "frTeclado");
    placeTwips(frTeclado, 7320, 3600, 2205, 3345);
    cPanta = new TextField(QStringLiteral("cPanta"), frTeclado);
    cPanta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(cPanta, 45, 135, 1740, 340);
    bSigno = boton(frTeclado, "bSigno", QStringLiteral("+/-"), 1800, 135, 375, 330);
    const int colTeclas[] = { 90, 780, 1455 };
    const int filaTeclas[] = { 525, 1200, 1860 };
    const int digitos[3][3] = { { 7, 8, 9 }, { 4, 5, 6 }, { 1, 2, 3 } };
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 3; ++c) {
            const int d = digitos[f][c];
            // Each digit is stored under its own value, whatever its place on the pad: the key at
            // the top left is bNum(7). The object name matters as well, since ajustaPantalla finds
            // the number keys by it when it hands out fonts.
            bNum.set(d,
                boton(
                    frTeclado, "bNum", QString::number(d), colTeclas[c], filaTeclas[f], 650, 650));
        }
    }
    // Besides the digits, 10 is C, 12 the comma and 13 B. Index 11 is given no key, which is why
    // the loop below tests each entry before using it.
    bNum.set(10, boton(frTeclado, "bNum", QStringLiteral("C"), 90, 2520, 650, 650));
    bNum.set(0, boton(frTeclado, "bNum", QStringLiteral("0"), 780, 2520, 650, 650));
    bNum.set(13, boton(frTeclado, "bNum", QStringLiteral("B"), 1455, 2520, 650, 340));
    bNum.set(12, boton(frTeclado, "bNum", QStringLiteral(","), 1455, 2850, 650, 315));
    for (int i = 0; i <= bNum.ubound(); ++i) {
        if (bNum(i))
            bNum(i)->setProperty("index", i);
    }

    // Hidden members and panels.
    nPosPlato = new Label(QStringLiteral("nPosPlato"), this);
    nPosPlato->hide();
    cPass = new Label(QStringLiteral("cPass"), this);
    cPass->hide();
    cOrigen = new Label(QStringLiteral("cOrigen"), this);
    cOrigen->hide();
    cSegmento = new Label(QStringLiteral("cSegmento"), this);
    cSegmento->hide();
    txtImpSelec = new TextField(QStringLiteral("txtImpSelec"), this);
    txtImpSelec->hide();

    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), 7, this);
    StatusBar1->setSizeGripEnabled(false);
    placeTwips(StatusBar1, 0, 6840, kAnchoDiseno, 285);
    // The first widths are set here, and the connection that follows repeats the sharing at each
    // change of text. anchosPanel sets widths and no text, so it does not set itself off again.
    anchosPanel();
    // A text written to a panel can need more room than its panel has.
    connect(StatusBar1, &StatusBar::textChanged, this, [this] { anchosPanel(); });

    fBloqueo = marco(this, "fBloqueo");
    placeTwips(fBloqueo, 0, 0, 9525, 6825);
    fBloqueo->setAutoFillBackground(true);
    Image5 = new Label(QStringLiteral("Image5"), fBloqueo);
    Image5->setAlignment(Qt::AlignCenter);
    Image5->setScaledContents(false);
    placeTwips(Image5, 2760, 1500, 4005, 3000);
    Label3 = etiqueta(fBloqueo, "Label3", QStringLiteral("Toque la pantalla para desbloquear"),
        2760, 4650, 4005, 400);
    Label3->setAlignment(Qt::AlignCenter);
    fBloqueo->hide();
    // The filter catches presses on the panel, including those on Label3, since a plain QLabel
    // lets them through to its parent. Image5 reports its own clicks, so it is connected
    // separately to the same handler.
    fBloqueo->installEventFilter(this);
    connect(Image5, &Label::clicked, this, &fKUZ::fBloqueo_Click);
    fImpresora2Dpto = marco(this, "fImpresora2Dpto");
    placeTwips(fImpresora2Dpto, 2880, 2040, 4575, 2895);
    fImpresora2Dpto->setAutoFillBackground(true); // it stands over the product keys
    fImpresora2Dpto->hide();
    txtImpresora1 = etiqueta(fImpresora2Dpto, "txtImpresora1", QString(), 240, 240, 1980, 300);
    txtImpresora2 = etiqueta(fImpresora2Dpto, "txtImpresora2", QString(), 2340, 240, 1980, 300);
    SSImp1 = new ToggleButton(
        QStringLiteral("SSImp1"), QStringLiteral("Impresora 1"), fImpresora2Dpto);
    SSImp2 = new ToggleButton(
        QStringLiteral("SSImp2"), QStringLiteral("Impresora 2"), fImpresora2Dpto);
    placeTwips(SSImp1, 240, 600, 1980, 1200);
    placeTwips(SSImp2, 2340, 600, 1980, 1200);
    // The two switches are not tied to each other here, so code that selects one has to clear the
    // other, as eligeSegundaImpresora does.
    SSImp1->setChecked(true);
    Command1 = boton(fImpresora2Dpto, "Command1", QStringLiteral("Aceptar"), 1635, 2040, 1305, 600);
    // Accepting just hides the panel. The choice stays in the switches and is read from SSImp2
    // through the segundaImpresora callback.
    connect(Command1, &TouchButton::activated, fImpresora2Dpto, &QWidget::hide);

    // The grids sit over their frames.
    dxDBGrid1->raise();
    dxDBGrid2->raise();

    TimerTarifas = new FormTimer(QStringLiteral("TimerTarifas"), this);
    TimerTarifas->setInterval(4000);
    Timer1 = new FormTimer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(5000);
    Timer2 = new FormTimer(QStringLiteral("Timer2"), this);
    Timer2->setInterval(2000);
    TimerTurno = new FormTimer(QStringLiteral("TimerTurno"), this);
    TimerTurno->setInterval(10000);
    TimerPlanningMesa = new FormTimer(QStringLiteral("TimerPlanningMesa"), this);
    TimerPlanningMesa->setInterval(10000);
    Winsock1 = new QTcpSocket(this);
    Winsock1->setObjectName(QStringLiteral("Winsock1"));
    conectorCashlogy = new charging::ConectorCashlogy(Winsock1, this);

    // The scroll keys of the lines and of the open tables.
    connect(bAbajo, &TouchButton::activated, Data1, &RecordSet::bajaUno);
    connect(bArriba, &TouchButton::activated, Data1, &RecordSet::subeUno);
    connect(bAbajoM, &TouchButton::activated, Data2, &RecordSet::bajaUno);
    connect(bBorrar, &TouchButton::activated, this, &fKUZ::bBorrar_Click);
    connect(bInvi, &TouchButton::activated, this, &fKUZ::bInvi_Click);
    connect(bImprSINO, &TouchButton::activated, this, &fKUZ::bImprSINO_Click);
    connect(bArribaM, &TouchButton::activated, Data2, &RecordSet::subeUno);
    // `pressed` fires as the finger goes down. The keys were made not checkable above, so the
    // handler keeps the lit state itself in a property of each key.
    for (int i = 1; i <= 5; ++i)
        connect(SSOrden(i), &QPushButton::pressed, this, [this, i] { SSOrden_Click(i); });
    connect(SSDesactivaPersona, &QPushButton::clicked, this, &fKUZ::SSDesactivaPersona_Click);
    // `toggled` also fires when code changes the switch, so the picture follows either way.
    // SSDesactivaPersona is connected to `clicked`, which comes from the user alone: code that
    // changes that one has to refresh its colour by calling the handler.
    connect(SSDptoProduc, &QPushButton::toggled, this, &fKUZ::SSDptoProduc_Click);
    connect(Command6, &TouchButton::activated, this, &fKUZ::Command6_Click);
    connect(Timer2, &FormTimer::timeout, this, &fKUZ::Timer2_Timer);
    connect(TimerPlanningMesa, &FormTimer::timeout, this, &fKUZ::TimerPlanningMesa_Timer);
    // Any pointer on the bar shows today's long date on the date panels.
    StatusBar1->setMouseTracking(true);
    StatusBar1->installEventFilter(this);
    // The room key: the room dialog where rooms are read from cards, else the occupied rooms;
    // either is a consultation only.
    connect(bConHab, &TouchButton::activated, this, [this] {
        dialogs::AbreDialogo(terminal::activo(terminal::Param.lTarjetaHab)
                ? QStringLiteral("frmHab")
                : QStringLiteral("frmConsulta"),
            this, nullptr);
    });
    connect(bDivide, &TouchButton::activated, this, &fKUZ::bDivide_Click);
    connect(bFacts, &TouchButton::activated, this, &fKUZ::bFacts_Click);
    connect(bFactura, &TouchButton::activated, this, &fKUZ::bFactura_Click);
    connect(bCobroEfectivo, &TouchButton::activated, this, &fKUZ::bCobroEfectivo_Click);
    connect(bCajon, &TouchButton::activated, this, &fKUZ::bCajon_Click);
    connect(bImpDpto, &TouchButton::activated, this, &fKUZ::bImpDpto_Click);
    connect(bImprimir, &TouchButton::activated, this, &fKUZ::bImprimir_Click);
    connect(bPreFactura, &TouchButton::activated, this, &fKUZ::bPreFactura_Click);
    // Both sets of lines count here: a reload or an added row in either one runs
    // ActualizaPreFactura.
    for (RecordSet *lineas : { Data1, Data3 }) {
        connect(lineas, &RecordSet::reloaded, this, &fKUZ::ActualizaPreFactura);
        connect(lineas, &RecordSet::appended, this, &fKUZ::ActualizaPreFactura);
    }
    connect(bCocina, &TouchButton::activated, this, &fKUZ::bCocina_Click);
    enviaCocinaAlCobrar = [this] { bCocina_Click(); };
    connect(bBuscar, &TouchButton::activated, this, &fKUZ::bBuscar_Click);
    connect(bCobro, &TouchButton::activated, this, &fKUZ::bCobro_Click);
    connect(bBloqueo, &TouchButton::activated, this, &fKUZ::bBloqueo_Click);
    connect(bSalir, &TouchButton::activated, this, &fKUZ::bSalir_Click);
    // Both slots hear the same signal and run in this order. On panel 5 the code prompt therefore
    // comes first, and with lDesayunos on, the board-service register opens after it; the other
    // panels go straight to the second slot.
    connect(StatusBar1, &StatusBar::panelClick, this, &fKUZ::StatusBar1_PanelClick);
    connect(StatusBar1, &StatusBar::panelClick, this, &fKUZ::StatusBar1_Click);

    conectaMesas();
    conectaCamarero();
    conectaDepartamento();
    conectaArranque();
    conectaTarjeta();
    creaPanelCajon();

    // The size at this point is the base that ajustaPantalla divides by, so it is taken after the
    // last widget has been made and before any resizing. Publishing comes last because its
    // callbacks read widgets that have to exist by then.
    w = width();
    h = height();
    recordDesignGeometry();
    publicaEstado();
}

fKUZ::~fKUZ()
{
    // The published callbacks capture this window, so they are dropped before its child widgets
    // are destroyed; a call made later would otherwise reach freed labels. The copy of the shift
    // kept for other threads is blanked too.
    common::estadoVentas() = {};
    terminal::enlacesTerminal().turnoVentas = {};
    terminal::PublicaTurnoVentas(QString());
}

void fKUZ::publicaEstado()
{
    // Readers of the labels themselves: a dialog that writes one through its target control
    // is read back at once.
    common::EstadoVentas &e = common::estadoVentas();
    e.departamento = [this] { return cCodDpto->caption(); };
    e.mesa = [this] { return cMesa->caption(); };
    e.camarero = [this] { return cCamarero->caption(); };
    e.segundaImpresora = [this] { return SSImp2->value(); };
    e.tarifaTodoIncluido = [this] { return bTarifa(2)->value(); };
    terminal::enlacesTerminal().turnoVentas = [this] { return cTurno->caption(); };
    // The handheld's workers read the shift off the windows' thread: a copy, on every change.
    terminal::PublicaTurnoVentas(cTurno->caption());
    connect(cTurno, &platform::Label::changed, this,
        [this] { terminal::PublicaTurnoVentas(cTurno->caption()); });
    // From here on the callbacks act on the screen instead of reading it. They let other windows
    // stop its timers, empty its fields or choose for it without knowing this class, and they take
    // effect on the live widgets at once.
    e.temporizadorFoco = [this](bool activo) { Timer2->setEnabled(activo); };
    e.temporizadorMesas = [this](bool activo) { Timer1->setEnabled(activo); };
    e.temporizadorPlano = [this](bool activo) { TimerPlanningMesa->setEnabled(activo); };
    e.vaciaTeclado = [this] { cPanta->clear(); };
    e.vaciaComensales = [this] { cComensales->setCaption(QString()); };
    e.releeMesas = [this](const QString &mesa) { releeMesasEn(mesa); };
    e.eligeCamarero = [this](const QString &camarero) { cCamarero->setCaption(camarero); };
    e.eligeTurno = [this](const QString &turno) { cTurno->setCaption(turno); };
    e.eligeDepartamento
        = [this](int codigo, const QString &nombre) { departamentoElegido(codigo, nombre); };
    // Both switches are set by hand because nothing here makes them exclusive; setting the second
    // alone could leave the two pressed.
    e.eligeSegundaImpresora = [this] {
        SSImp2->setValue(true);
        SSImp1->setValue(false);
    };
}

bool fKUZ::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StatusBar1
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        // Worked out at each event, so it stays right when the screen is left on past midnight,
        // and in Spanish whatever the system's language. The event is not consumed, so a press can
        // still become a panel click.
        const QString fecha = QLocale(QLocale::Spanish, QLocale::Spain)
                                  .toString(Clock::today(), QStringLiteral("dddd, d MMM yyyy"));
        StatusBar1->panel(3)->setToolTip(fecha);
        StatusBar1->panel(4)->setToolTip(fecha);
    }
    if (watched == txtCodBarra && event->type() == QEvent::KeyPress)
        txtCodBarra_KeyPress(static_cast<QKeyEvent *>(event));
    // A touch anywhere on the lock panel unlocks.
    if (watched == fBloqueo && event->type() == QEvent::MouseButtonPress) {
        fBloqueo_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

// Undoes Desactiva within the terminal's settings. The tariff keys come back just when
// lCambioTarifa is "0"; with another value they keep the state they had. lSertolu chooses between
// bFactura and bCocina, and a non-zero lBloqueaBotonCobro turns both charging keys off even here.
void fKUZ::Activa()
{
    dxDBGrid1->setVisible(true);
    for (QWidget *b : { static_cast<QWidget *>(bCajon), static_cast<QWidget *>(bDivide),
             static_cast<QWidget *>(bFacts) })
        b->setEnabled(true);
    if (terminal::Param.lCambioTarifa == QLatin1String("0")) {
        for (int i = 0; i < 3; ++i)
            bTarifa(i)->setEnabled(true);
    }
    if (terminal::Param.lSertolu != QLatin1String("0"))
        bFactura->setEnabled(true);
    else
        bCocina->setEnabled(true);
    bTraspasoL->setEnabled(true);
    const bool cobro = terminal::Param.lBloqueaBotonCobro == 0;
    bCobro->setEnabled(cobro);
    bCobroEfectivo->setEnabled(cobro);
    bNuevaMesa->setEnabled(true);
    QPalette p = lTotal->palette();
    p.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    lTotal->setPalette(p);
    // With no open tables there is nothing to scroll or to view, so the three keys keep the state
    // they had, which after Desactiva is disabled.
    if (!Data2->isEmpty()) {
        bArribaM->setEnabled(true);
        bAbajoM->setEnabled(true);
        bVerMesa->setEnabled(true);
    }
}

void fKUZ::Desactiva()
{
    // The grid is hidden, not emptied: its rows stay in Data1. That is why bBloqueo_Click
    // refreshes the lines as a separate step when it leaves the table.
    dxDBGrid1->setVisible(false);
    for (QWidget *b : { static_cast<QWidget *>(bCajon), static_cast<QWidget *>(bDivide),
             static_cast<QWidget *>(bFacts), static_cast<QWidget *>(bTarifa(0)),
             static_cast<QWidget *>(bTarifa(1)), static_cast<QWidget *>(bTarifa(2)),
             static_cast<QWidget *>(bImprimir) })
        b->setEnabled(false);
    if (terminal::Param.lSertolu != QLatin1String("0"))
        bFactura->setEnabled(false);
    else
        bCocina->setEnabled(false);
    for (QWidget *b : { static_cast<QWidget *>(bNuevaMesa), static_cast<QWidget *>(bTraspasoL),
             static_cast<QWidget *>(bCobro), static_cast<QWidget *>(bCobroEfectivo),
             static_cast<QWidget *>(bArribaM), static_cast<QWidget *>(bAbajoM),
             static_cast<QWidget *>(bVerMesa) })
        b->setEnabled(false);
    QPalette p = lTotal->palette();
    p.setColor(QPalette::Text, Qt::black);
    lTotal->setPalette(p);
}

void fKUZ::bBloqueo_Click()
{
    // Without the hold the screen keeps its table, but never a hold of this terminal on it.
    if (terminal::Param.lBloqueoMesasAbiertas != 0) {
        dejaMesa();
        // No table on screen: an empty grid and a total of nothing, not the last table's.
        RefrescaLineas();
    } else {
        liberaMesa(cMesa->caption());
    }
    // The logo of the terminal's own department, as the main window shows it.
    const auto ruta = data::RutaLogoDpto(terminal::Param.nCodDpto);
    // A failed lookup, or a file that cannot be loaded, keeps the picture already there. A blank
    // path, meaning that the department has no logo, clears it.
    if (ruta.ok()) {
        if (ruta->trimmed().isEmpty()) {
            Image5->setPixmap(QPixmap());
        } else {
            QPixmap logo;
            if (logo.load(Paths::map(ruta->trimmed())))
                Image5->setPixmap(
                    logo.scaled(Image5->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    // An empty waiter is what fBloqueo_Click looks for when it decides whether to ask for a card,
    // so whoever unlocks has to identify themselves again where cards are in use.
    cCamarero->setCaption(QString());
    cCamareroNombre->setCaption(QString());
    Desactiva();
    // Measured at each lock because the screen may have been scaled since it was built. The cover
    // stops at the top of the status bar, which stays visible and can still be touched. It has to
    // be raised, as the constructor put the grids above everything else.
    fBloqueo->setGeometry(0, 0, width(), StatusBar1->y());
    fBloqueo->show();
    fBloqueo->raise();
    StatusBar1->setTexto(1, QStringLiteral("KUZ Bloqueado"));
}

void fKUZ::fBloqueo_Click()
{
    fBloqueo->hide();
    StatusBar1->setTexto(1, QStringLiteral("KUZ Desbloqueado"));
    // The card is asked for after the panel is hidden, and its result goes straight into
    // cCamarero. A caption already filled skips the question.
    if (terminal::Param.lTarjetaCamareroVornisk != QLatin1String("0")
        && cCamarero->caption().isEmpty()) {
        auto *tarjeta = Forms::get<dialogs::FrmTarjCam>();
        tarjeta->frm = this;
        tarjeta->oControl = cCamarero;
        Modal::run(*tarjeta);
    }
}

// Escape in a dialog calls reject, which would close the screen in the middle of a sale. The empty
// body makes that key do nothing.
void fKUZ::reject() { }

void fKUZ::closeEvent(QCloseEvent *event)
{
    // Nothing in the program closes this window (it is hidden and unloaded): a close comes from
    // the window manager.
    event->ignore();
    // The ignored close is turned into the Salir key, so the table is let go and the timers are
    // stopped in the same way.
    bSalir_Click();
}

void fKUZ::bSalir_Click()
{
    // The table is left, not only released: the screen comes back without it, whatever another
    // terminal did to it meanwhile.
    dejaMesa();
    RefrescaLineas();
    // The timers stop so that they do not go on working for a screen nobody sees. The menu is
    // looked up by name and may not exist, in which case nothing takes this screen's place.
    Timer1->setEnabled(false);
    TimerTurno->setEnabled(false);
    TimerTarifas->setEnabled(false);
    hide();
    Timer2->setEnabled(false);
    if (Form *menu = Forms::byName(QStringLiteral("MenuPrin")))
        menu->showForm();
}

void fKUZ::StatusBar1_PanelClick(int panel)
{
    // The signal comes for any panel, and just this one asks for the code. cPass is the control
    // handed to the prompt.
    if (panel != 5)
        return;
    if (data::EsClaveSuperUsuario(dialogs::PideClaveEn(this, cPass, QStringLiteral("Código")))) {
        common::MuestraAviso(QStringLiteral("Activado Super Usuario"),
            QStringLiteral("********** SUPER USER ***********"), QStringLiteral("Falso"));
        // This flag belongs to the terminal, not to the window, so it outlasts the screen until
        // another attempt fails or is cancelled.
        terminal::lAdministrador = true;
        return;
    }
    // A wrong or cancelled code only ends administrator mode, without a word.
    terminal::lAdministrador = false;
}

namespace {

// The board-service register, on this screen's department and shift.
void abreControlSalas(fKUZ &v)
{
    // The window is a local object that lives for this one run. Its department and shift are set
    // before load(), so that the loading can use them.
    charging::frmDesa salas;
    salas.codDptoInicial = v.cCodDpto->caption();
    salas.dptoInicial = v.cDpto->caption();
    salas.turnoInicial = v.cTurno->caption();
    salas.load();
    Modal::run(salas);
}

} // namespace

void fKUZ::StatusBar1_Click()
{
    if (terminal::Param.lDesayunos != QLatin1String("0"))
        abreControlSalas(*this);
}

void fKUZ::SSOrden_Click(int indice)
{
    if (indice < 1 || indice > 5)
        return;
    auto pinta = [](ToggleButton *p, bool pulsado) {
        p->setStyleSheet(pulsado ? QStringLiteral("background: #0000FF; color: #FFFFFF;")
                                 : QStringLiteral("background: #F0F0F0;"));
    };
    // The panel is drawn from our state, whatever the button did with the press.
    const bool estaba = SSOrden(indice)->property("pulsado").toBool();
    // The old state is read before the loop changes it. Pressing course 3 while it is off visits
    // all five and leaves 3 as the one lit. Pressing it while it is on visits 3 alone and turns it
    // off, since the others are off already.
    for (int i = 1; i <= 5; ++i) {
        if (i == indice || !estaba) {
            const bool pulsado = i == indice && !estaba;
            pinta(SSOrden(i), pulsado);
            SSOrden(i)->setProperty("pulsado", pulsado);
        }
    }
}

// Gives the course number from 1 to 5, or 0 when none is lit. A key never pressed has no property
// yet, and an absent property reads as false.
int fKUZ::ordenPulsado() const
{
    for (int i = 1; i <= 5; ++i) {
        if (SSOrden(i)->property("pulsado").toBool())
            return i;
    }
    return 0;
}

void fKUZ::SSDesactivaPersona_Click()
{
    // The new state is read after the button has switched itself, so the colour matches what the
    // user now sees.
    const bool pulsado = SSDesactivaPersona->value();
    SSDesactivaPersona->setStyleSheet(
        pulsado ? QStringLiteral("background: #FF8000;") : QStringLiteral("background: #F0F0F0;"));
}

void fKUZ::SSDptoProduc_Click()
{
    const QString fichero = SSDptoProduc->value() ? QStringLiteral("btnBarraDOWN.bmp")
                                                  : QStringLiteral("btnBarraUP.bmp");
    QPixmap dibujo;
    // The folder's text and the name are joined as they stand; a missing file keeps the picture.
    if (dibujo.load(Paths::map(terminal::Param.lRutaImagenes + fichero)))
        SSDptoProduc->setIcon(QIcon(dibujo));
}

void fKUZ::Command6_Click()
{
    // The two settings are independent. With both on, the plan of tables comes first and the
    // register opens once it has closed.
    if (terminal::Param.lPlanningMesas != QLatin1String("0"))
        abrePlanoMesas();
    if (terminal::Param.lDesayunos != QLatin1String("0"))
        abreControlSalas(*this);
}

void fKUZ::Timer2_Timer()
{
    // A scanner types like a keyboard, so its text lands wherever the focus is. Each tick brings
    // the focus back to the box, provided that codes are being asked for and the box can take it.
    if (terminal::lPideCodigoBarras && txtCodBarra->isVisible() && txtCodBarra->isEnabled())
        txtCodBarra->setFocus(Qt::OtherFocusReason);
}

void fKUZ::TimerPlanningMesa_Timer()
{
    // Only over the idle screen itself: no table in use and no window of its own in front.
    if (cMesa->caption().isEmpty() && frm && frm->objectName() == QLatin1String("fKUZ")
        && terminal::Param.lPlanningMesas != QLatin1String("0"))
        abrePlanoMesas();
}

void fKUZ::abrePlanoMesas()
{
    // The result is empty when the plan closes without a choice, and the screen then stays exactly
    // as it was.
    if (const auto eleccion = plans::EligeMesaEnPlano(this, plans::LlamadorPlano::Ventas))
        aplicaMesaPlano(*eleccion);
}

void fKUZ::aplicaMesaPlano(const plans::MesaElegida &eleccion)
{
    // Both are taken before any caption changes. A move to another department blanks cMesa and
    // rewrites cCodDpto, yet the old table still has to be released under its own department. With
    // department 2 and table 5 in use, a choice of table 5 with cambiaDepartamento 0 is the same
    // table; with cambiaDepartamento 3 it is another one.
    const QString enUso = cMesa->caption();
    const int actual = cCodDpto->caption().trimmed().toInt();
    const int destino = eleccion.cambiaDepartamento != 0 ? eleccion.cambiaDepartamento : actual;
    const bool mismaMesa = destino == actual && eleccion.mesa == enUso;
    if (destino != actual) {
        // The new list is read before the screen is touched, so a failure leaves the department
        // and its open tables in place. The table in use is released all the same, and the
        // connection is recovered after the warning.
        auto lista = data::MesasAbiertas(destino);
        if (!lista.ok()) {
            liberaMesa(actual, enUso);
            common::MuestraAviso(
                QStringLiteral("No se han podido leer las mesas abiertas del departamento: ")
                    + common::TextoFallo(lista.error()),
                QStringLiteral("Plano de mesas"), QStringLiteral("Falso"));
            terminal::recuperaConexion();
            return;
        }
        // While the flag is up, table, rows and department do not agree with each other: the table
        // is blanked first, the rows are replaced, and the department caption follows.
        lPosicionandoMesa = true;
        cMesa->setCaption(QString());
        Data2->setRows(std::move(*lista));
        cCodDpto->setCaption(QString::number(destino));
        lPosicionandoMesa = false;
    }
    // The waiter is applied even when the table stays the same. A choice that carries no waiter
    // keeps the present one.
    if (eleccion.camarero)
        cCamarero->setCaption(*eleccion.camarero);
    if (mismaMesa)
        return;
    // The department is passed explicitly because cCodDpto may show the new one by now, whereas
    // the table to release belongs to the old one.
    if (eleccion.mesa.isEmpty()) {
        // A drawn table without a code: the screen is left without a table.
        liberaMesa(actual, enUso);
        cMesa->setCaption(QString());
        RefrescaLineas();
        return;
    }
    // The list is searched from its first row; the table in use, in its own department, goes
    // in the step that tests the next one.
    lPosicionandoMesa = true;
    // The flag raised just above is still up when abreMesaTecleada starts, and it is not lowered
    // in this method.
    Data2->moveFirst();
    abreMesaTecleada(eleccion.mesa, actual, enUso);
}

void fKUZ::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    ajustaPantalla();
}

void fKUZ::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // Remembers that the first fitting is still owed. lCarga may be lowered before a window
    // manager gives the window its final size, and the resize that arrives then would otherwise be
    // ignored.
    if (lCarga && terminal::nCargasPantalla == 1)
        m_ajustePendiente = true;
    ajustaPantalla();
}

// Called for each resize and each showing, and returns early unless fitting is switched on, this
// is the first load, the window is visible and its size differs from the design. The recorded
// design size also has to be positive, as it is the divisor.
void fKUZ::ajustaPantalla()
{
    // A size reached after the entry's activation is still the first fitting; the design size
    // itself (the window as mapped, before a window manager maximises it) fits nothing.
    if (terminal::Param.lAjustarPantalla == QLatin1String("0") || !(lCarga || m_ajustePendiente)
        || terminal::nCargasPantalla != 1 || !isVisible() || w <= 0 || h <= 0
        || size() == QSize(w, h))
        return;
    m_ajustePendiente = false;
    // The two factors are independent, so a screen of other proportions is stretched and not
    // letterboxed. A design 640 wide shown at 1024 gives 1.6. They are kept both in terminal, for
    // other windows, and in wActual and hActual for later column widths.
    const double fx = double(width()) / w;
    const double fy = double(height()) / h;
    terminal::ProporcionAncho = fx;
    terminal::ProporcionAlto = fy;
    wActual = fx;
    hActual = fy;
    bool okNumeros = false;
    const int tamNumeros = terminal::Param.lTamañoNumeros.trimmed().toInt(&okNumeros);
    const bool negrita = terminal::Param.lTipoLetraNegrita != 0;
    auto esDe = [](QWidget *c, std::initializer_list<QWidget *> lista) {
        return std::find(lista.begin(), lista.end(), c) != lista.end();
    };
    // Each control gets its font as it is scaled. The totals, the keypad display and the number
    // keys take the configured number size, provided that it reads as a positive number; the rest,
    // and the numbers when it does not, take 11 points. Bold is added when configured but never
    // removed.
    scaleDesign(fx, fy, [&](QWidget *c) {
        QFont f = c->font();
        const bool numero
            = esDe(c, { lTotal, lTotalIva, cPanta }) || c->objectName() == QLatin1String("bNum");
        f.setPointSize(numero && okNumeros && tamNumeros > 0 ? tamNumeros : 11);
        if (negrita)
            f.setBold(true);
        c->setFont(f);
    });
    // This overrides the number size just given to lTotal, so it has to come after the scaling
    // pass.
    if (terminal::Param.lVerTotalIva != QLatin1String("0")) {
        QFont f = lTotal->font();
        f.setPointSize(11);
        lTotal->setFont(f);
    }
    // The grids' columns stretch with the screen.
    columnasLineasDpto(true);
    // The state stripe stays two pixels wide while the others grow. At a factor of 1.6, 34 becomes
    // 54.4 and rounds to 54, and 51 becomes 81.6 and rounds to 82.
    dxDBGrid2->setColumnWidth(0, 2);
    dxDBGrid2->setColumnWidth(1, int(std::nearbyint(34 * wActual)));
    dxDBGrid2->setColumnWidth(2, int(std::nearbyint(51 * wActual)));
    anchosPanel();
    colocaConmutadores();
    // The product and tab keys take their rounded corners over their new size.
    QList<QWidget *> redondos;
    for (int i = 0; i < bBoton.count(); ++i)
        redondos << bBoton(i);
    for (int i = 0; i < bBotonp.count(); ++i)
        redondos << bBotonp(i);
    dialogs::RedondeaBotonesKUZ(redondos);
    // The product captions end in their own font, also when the pass comes after the entry.
    fuenteBotones();
    // Taken from a product key after scaling, so the size handed to Modal is that of the fitted
    // screen.
    Modal::setKeySize(bBoton(0)->size());
    // From here on the guard at the top fails, because it requires the counter to be 1. Without
    // this step each later resize would fit the screen again.
    ++terminal::nCargasPantalla;
}

int fKUZ::anchoPanel(int numero) const
{
    // Twips at the design size: the waiter's line with the version, the waiter, the date, the
    // time with the version, the kitchen's queue, the certificate's validity. Each holds its
    // text at the fitted font on the smallest display the terminals run on.
    static constexpr int kAnchos[] = { 0, 2550, 1500, 900, 1740, 450, 1170 };
    if (numero < 2 || numero > 7)
        return 0;
    // Panel 3 and the kitchen's queue keep their design width, and the others grow with the
    // screen: at a factor of 1.6, panel 2 goes from 2550 twips to the equivalent of 4080. Panel 1
    // was answered with 0 above because it stretches.
    const double factor = numero == 3 || numero == kPanelComandas ? 1.0 : wActual;
    return int(std::nearbyint(twips(kAnchos[numero - 1]) * factor));
}

// Shares out the bar in two stages. Each panel from 2 on gets the larger of its design width and
// what its text needs, and panel 1 stretches over the remainder. If the message in panel 1 still
// does not fit, the spare width of the others is taken until it does or until no spare is left.
void fKUZ::anchosPanel()
{
    // The room a panel's text takes, its margins and frame included; the kitchen's queue shows
    // in bold.
    const auto necesita = [this](int n) {
        const QLabel *p = StatusBar1->panel(n);
        if (p->text().isEmpty())
            return 0;
        QFont fuente = p->font();
        if (n == kPanelComandas)
            fuente.setBold(true);
        const QMargins m = p->contentsMargins();
        return QFontMetrics(fuente).horizontalAdvance(p->text()) + m.left() + m.right()
            + 2 * p->frameWidth() + 4;
    };
    // The first panel carries the messages (the last charge, the lock).
    StatusBar1->setAncho(1, 1);
    const int paneles = StatusBar1->panelCount();
    // One entry more than there are panels, so that a panel's number is also its index; entry 0 is
    // not used.
    std::vector<int> anchos(size_t(paneles) + 1, 0);
    for (int n = 2; n <= paneles; ++n) {
        anchos[size_t(n)] = std::max(anchoPanel(n), necesita(n));
        StatusBar1->setAnchoFijo(n, anchos[size_t(n)]);
    }
    // A message longer than what is left takes the room the other panels leave unused, the
    // empty ones first, so that "ÚLTIMA FACTURA COBRADA ..." reads whole on a small display.
    if (QLayout *l = StatusBar1->layout())
        l->activate();
    // The layout has been forced just before, so this width already reflects the fixed widths set
    // above. A zero or negative result means that the message fits, and the loops below then take
    // nothing.
    int falta = necesita(1) - StatusBar1->panel(1)->width();
    // The first round skips panels with text and the second skips the empty ones, both from right
    // to left. If 60 pixels are missing and an empty panel has 50, it gives them all and the next
    // one gives the other 10.
    for (const bool conTexto : { false, true }) {
        for (int n = paneles; n >= 2 && falta > 0; --n) {
            if (StatusBar1->panel(n)->text().isEmpty() == conTexto)
                continue;
            // A panel gives at most what exceeds its own text, so an empty one can shrink to
            // nothing while one with text stays readable.
            const int quita = std::min(falta, anchos[size_t(n)] - necesita(n));
            if (quita <= 0)
                continue;
            anchos[size_t(n)] -= quita;
            falta -= quita;
            StatusBar1->setAnchoFijo(n, anchos[size_t(n)]);
        }
    }
}

void fKUZ::CambiaColor(qint32 nIndice)
{
    Q_UNUSED(nIndice);
    // Each key gets a random palette colour, and its text gets the complement: the exclusive or
    // flips the red, green and blue bits, so a background of FF8000 carries text in 007FFF. The
    // index passed in plays no part.
    for (int i = 0; i < bBoton.count(); ++i) {
        const QColor fondo = dialogs::colorPaleta(
            dialogs::indiceColorAzar(QRandomGenerator::global()->generateDouble()));
        dialogs::pintaBotonRgb(
            bBoton(i), lBoton(i), fondo, QColor::fromRgb(fondo.rgb() ^ 0xFFFFFF));
    }
    if (terminal::Param.lAjustarPantalla != QLatin1String("0"))
        fuenteBotones();
}

void fKUZ::fuenteBotones()
{
    bool ok = false;
    const int puntos = terminal::Param.lTamañoFuente.trimmed().toInt(&ok);
    if (!ok || puntos <= 0)
        return;
    for (int i = 0; i < lBoton.count(); ++i) {
        // A new font is built instead of changing the old one, so the size and any bold given by
        // ajustaPantalla do not carry over. A setting that is not a positive number has returned
        // above and leaves the captions as they are.
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(puntos);
        lBoton(i)->setFont(f);
    }
}

void fKUZ::bFacts_Click()
{
    // A PIN typed for an earlier prompt never stands for this one.
    cPass->setCaption(QString());
    // A caption that is blank or not a number is refused without asking the database. A failed
    // lookup is refused too, with the same message, so the window of documents opens just for a
    // confirmed administrator.
    bool ok = false;
    const int camarero = cCamarero->caption().trimmed().toInt(&ok);
    const auto admin = ok ? data::EsAdministrador(camarero, cCodDpto->caption().trimmed().toInt())
                          : platform::Result<bool>(false);
    if (!admin.ok() || !*admin) {
        common::MuestraAviso(QStringLiteral("Usuario no autorizado..."), QStringLiteral("Error"),
            QStringLiteral("Falso"));
        return;
    }
    charging::frmFacts ventana;
    ventana.frm = this;
    // The window is a local object, so whether a document was recovered is asked right after the
    // run, while it still exists.
    platform::Modal::run(ventana);
    // A document brought back to the open tables shows among them.
    if (ventana.recuperado())
        LeeMesas();
}

} // namespace kuz::sales
