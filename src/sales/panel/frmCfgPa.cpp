/*
 * Lets the user browse a department's panels and edit the products on a panel's 40 slots. While
 * browsing, the current row of dcPaneles drives the window: each move or reload runs muestraFila,
 * which fills the header, the colour sample and the page. While editing, products from the current
 * row of Data1 are put into slots on screen only, where a slot's label text tells whether it is
 * taken. Nothing of the page is stored until bAceptar_Click hands the taken slots to m_pagina's
 * guarded save; cancelling reads the stored page again. A new caption in cCodDpto starts the whole
 * chain over for another department.
 */
#include "sales/panel/frmCfgPa.h"

#include "common/Avisos.h"
#include "data/catalogo/AyudasCategoria.h"
#include "data/catalogo/RegistroEliminado.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Productos.h"
#include "data/ventas/Arranque.h"
#include "dialogs/Bordes3D.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "maintenance/VentanaMantenimiento.h"
#include "maintenance/frmCPre.h"
#include "maintenance/frmCateg.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/EscrituraPanel.h"
#include "sales/panel/PanelStoreSub.h"
#include "sales/panel/frmCopP.h"
#include "sales/panel/frmPanel.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHeaderView>
#include <QSqlRecord>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
// Stands in the sample when CambiaBPanel finds no panel, and in each slot's label until the page
// is first painted.
const QString kPrueba = QStringLiteral("ESTO ES UNA PRUEBA");

// The window is drawn at 8/5 of its design, so that it fills a 1024 x 768 terminal.
constexpr int e(int twips)
{
    // Multiplied before the integer division, so that only the end result is cut: 450 gives 720
    // and 33 gives 52.
    return twips * 8 / 5;
}

// Slot i of the page, in design twips of the page frame: five to a row, eight rows.
constexpr int kIzquierdas[5] = { 90, 855, 1620, 2385, 3165 };
// A slot of 750 leaves 15 twips before the next column, 30 before the last one, and a height of
// 550 leaves 50 before the next row.
constexpr int kAnchoSlot = 750;
constexpr int kAltoSlot = 550;
constexpr int izquierdaSlot(int i)
{
    // The column is the remainder by five: slot 7 is in column 2, at 1620. A table is used because
    // the last step is 780 and the others 765.
    return kIzquierdas[i % 5];
}
constexpr int arribaSlot(int i)
{
    // The row is the whole quotient by five: slot 7 is in row 1, at 780, and slot 39 in row 7, at
    // 4380, which ends at 4930 inside the frame's 5025.
    return 180 + 600 * (i / 5);
}

// Starts hidden and without a place; seleccionaBoton puts it beside the chosen slot. The parent
// owns it.
QFrame *lineaSeleccion(QWidget *padre, const QString &nombre)
{
    auto *l = new QFrame(padre);
    l->setObjectName(nombre);
    l->setStyleSheet(QStringLiteral("background: #FF0000;"));
    l->hide();
    return l;
}

} // namespace

// Only builds, connects and sets up the two change watchers; families and products are read later,
// in onActivate. The watchers come after the connections, which is why muestraFila and
// cargaPaginaActual test them before use.
frmCfgPa::frmCfgPa()
    : Form(QStringLiteral("frmCfgPa"))
{
    setWindowTitle(QStringLiteral("Configuración de Paneles"));
    setSizeTwips(e(9480), e(6780));

    // The four helpers take design twips relative to the parent and scale them here, so the
    // numbers below must stay unscaled. The Qt parent owns what they create.
    auto tecla = [this](const QString &nombre, const QString &texto, QWidget *padre, int l, int t,
                     int w, int h) {
        auto *b = new TouchButton(nombre, texto, padre);
        placeTwips(b, e(l), e(t), e(w), e(h));
        return b;
    };
    auto conmutador = [this](const QString &nombre, const QString &texto, QWidget *padre, int l,
                          int t, int w, int h) {
        auto *b = new ToggleButton(nombre, texto, padre);
        b->setCheckable(true);
        placeTwips(b, e(l), e(t), e(w), e(h));
        return b;
    };
    auto rotulo = [this](const QString &nombre, const QString &texto, QWidget *padre, int l, int t,
                      int w, int h) {
        auto *r = new Label(nombre, padre);
        r->setCaption(texto);
        placeTwips(r, e(l), e(t), e(w), e(h));
        return r;
    };
    auto marco = [this](const QString &nombre, const QString &texto, int l, int t, int w, int h) {
        auto *f = new QGroupBox(texto, this);
        f->setObjectName(nombre);
        placeTwips(f, e(l), e(t), e(w), e(h));
        return f;
    };

    // ---- Department ----
    fDpto = marco(QStringLiteral("fDpto"), QString(), 60, 0, 5295, 720);
    lDpto = rotulo(
        QStringLiteral("lDpto"), QStringLiteral("Departamento"), fDpto, 90, 260, 1150, 300);
    bDpto = tecla(QStringLiteral("bDpto"), QStringLiteral("..."), fDpto, 1250, 150, 450, 480);
    cCodDpto = rotulo(QStringLiteral("cCodDpto"), QString(), fDpto, 1760, 230, 600, 330);
    cDpto = rotulo(QStringLiteral("cDpto"), QString(), fDpto, 2420, 230, 2790, 330);
    // The comma joins both calls into the one statement of the loop body; a semicolon there would
    // leave the second call outside the loop.
    for (Label *l : { cCodDpto, cDpto })
        l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken);

    // ---- Panel list (browse mode) ----
    fPaneles = marco(QStringLiteral("fPaneles"), QStringLiteral("Paneles"), 60, 780, 5295, 4950);
    // Has no query until cCodDpto_Change sets one. Its current row is the selected panel for the
    // whole window.
    dcPaneles = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid2 = new BoundGrid(QStringLiteral("dxDBGrid2"), *dcPaneles, fPaneles);
    placeTwips(dxDBGrid2, e(90), e(240), e(3700), e(4600));
    dxDBGrid2->addColumn(
        QStringLiteral("IdCodigoPestana"), QStringLiteral("IdCodigoPestana"), 140, Qt::AlignCenter);
    dxDBGrid2->addColumn(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), 220);
    dxDBGrid2->horizontalHeader()->setStretchLastSection(true);
    dxDBGrid2->keepColumnsWhole(1, { 0 });
    dxDBGrid2->verticalHeader()->hide();
    rotulo(
        QStringLiteral("Label3"), QStringLiteral("Orden Panel :"), fPaneles, 3880, 300, 1350, 300);
    cOrdenPanel = new TextField(QStringLiteral("cOrdenPanel"), fPaneles);
    placeTwips(cOrdenPanel, e(3880), e(640), e(1350), e(400));
    bNum = tecla(QStringLiteral("bNum"), QStringLiteral("123"), fPaneles, 3880, 1090, 650, 560);
    bOkOrden
        = tecla(QStringLiteral("bOkOrden"), QStringLiteral("OK"), fPaneles, 4580, 1090, 650, 560);
    bOkOrden->setToolTip(QStringLiteral("Aceptar"));
    // Stays hidden and carries the sub-panel flag: muestraFila sets it from EsGrupo and
    // abreCabecera passes it on to the header dialog.
    sSubPanel = conmutador(QStringLiteral("sSubPanel"), QString(), fPaneles, 3880, 1800, 400, 300);
    sSubPanel->hide();
    rotulo(QStringLiteral("Label4"), QStringLiteral("SubPanel:"), fPaneles, 3880, 1800, 1350, 300);
    nSubPanel = new TextField(QStringLiteral("nSubPanel"), fPaneles);
    placeTwips(nSubPanel, e(3880), e(2140), e(1350), e(400));
    nSubPanel->setReadOnly(true);
    nSubPanel->setText(QStringLiteral("0"));
    bArrPanel
        = tecla(QStringLiteral("bArrPanel"), QStringLiteral("▲"), fPaneles, 3880, 3300, 1350, 700);
    bArrPanel->setToolTip(QStringLiteral("Panel anterior"));
    bAbaPanel
        = tecla(QStringLiteral("bAbaPanel"), QStringLiteral("▼"), fPaneles, 3880, 4080, 1350, 700);
    bAbaPanel->setToolTip(QStringLiteral("Panel siguiente"));

    // ---- Products (edit mode), over the list ----
    fProductos
        = marco(QStringLiteral("fProductos"), QStringLiteral("Productos"), 60, 780, 5295, 4950);
    lCategoría = rotulo(
        QStringLiteral("lCategoría"), QStringLiteral("Familia"), fProductos, 90, 300, 800, 300);
    bCategorías = tecla(
        QStringLiteral("bCategorías"), QStringLiteral("..."), fProductos, 900, 220, 450, 440);
    cCodCategoría
        = rotulo(QStringLiteral("cCodCategoría"), QString(), fProductos, 1400, 260, 600, 360);
    cCategoría = rotulo(QStringLiteral("cCategoría"), QString(), fProductos, 2060, 260, 3140, 360);
    for (Label *l : { cCodCategoría, cCategoría })
        l->setFrameShape(QFrame::Panel), l->setFrameShadow(QFrame::Sunken);
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, fProductos);
    placeTwips(dxDBGrid1, e(90), e(720), e(3700), e(4120));
    dxDBGrid1->addColumn(
        QStringLiteral("IdProducto"), QStringLiteral("IdProducto"), 140, Qt::AlignCenter);
    dxDBGrid1->addColumn(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), 220);
    dxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    dxDBGrid1->keepColumnsWhole(1, { 0 });
    dxDBGrid1->verticalHeader()->hide();
    bOrdena = conmutador(
        QStringLiteral("bOrdena"), QStringLiteral("A-Z"), fProductos, 3880, 720, 650, 500);
    bOrdenNum = conmutador(
        QStringLiteral("bOrdenNum"), QStringLiteral("0-9"), fProductos, 4580, 720, 650, 500);
    // Hidden until the first bModificar_Click shows them; later they come and go with their frame.
    bOrdena->hide();
    bOrdenNum->hide();
    bSel = conmutador(
        QStringLiteral("bSel"), QStringLiteral("Selección"), fProductos, 3880, 1300, 1350, 560);
    bSel->setToolTip(QStringLiteral("Modo Selección"));
    bModi = conmutador(
        QStringLiteral("bModi"), QStringLiteral("Asignar"), fProductos, 3880, 1920, 1350, 560);
    bModi->setToolTip(QStringLiteral("Modo Edición"));
    // The exclusive group keeps one of the two modes checked. bBoton_Click places a product only
    // while bModi is the one.
    auto *grupo = new QButtonGroup(this);
    grupo->setExclusive(true);
    grupo->addButton(bSel);
    grupo->addButton(bModi);
    bSel->setChecked(true);
    bPasaArt = tecla(
        QStringLiteral("bPasaArt"), QStringLiteral("Traspasar"), fProductos, 3880, 2540, 1350, 700);
    bPasaArt->setToolTip(QStringLiteral("Traspasar articulos al Panel"));
    // Enabled by onActivate once a family has been found and its products read.
    bPasaArt->setEnabled(false);
    bArribaM
        = tecla(QStringLiteral("bArribaM"), QStringLiteral("▲"), fProductos, 3880, 3300, 1350, 700);
    bArribaM->setToolTip(QStringLiteral("Anterior"));
    bAbajoM
        = tecla(QStringLiteral("bAbajoM"), QStringLiteral("▼"), fProductos, 3880, 4080, 1350, 700);
    bAbajoM->setToolTip(QStringLiteral("Siguiente"));

    // ---- Selected panel ----
    fSeleccionado = marco(
        QStringLiteral("fSeleccionado"), QStringLiteral("Panel Seleccionado"), 5400, 0, 4005, 720);
    Label1 = rotulo(
        QStringLiteral("Label1"), QStringLiteral("Código:"), fSeleccionado, 90, 200, 700, 240);
    cCódigo = rotulo(QStringLiteral("cCódigo"), QString(), fSeleccionado, 800, 200, 700, 240);
    Label2 = rotulo(
        QStringLiteral("Label2"), QStringLiteral("Descripción"), fSeleccionado, 90, 450, 700, 240);
    cDesc = rotulo(QStringLiteral("cDesc"), QString(), fSeleccionado, 800, 450, 1700, 240);
    bMuestra = tecla(QStringLiteral("bMuestra"), QString(), fSeleccionado, 2560, 170, 1000, 500);
    lMuestra = new QLabel(bMuestra);
    lMuestra->setObjectName(QStringLiteral("lMuestra"));
    lMuestra->setAlignment(Qt::AlignCenter);
    lMuestra->setWordWrap(true);
    // The label covers the whole key, so touches have to pass through it to reach the button.
    lMuestra->setAttribute(Qt::WA_TransparentForMouseEvents);
    lMuestra->setGeometry(bMuestra->rect());
    sPanels = new TextField(QStringLiteral("sPanels"), fSeleccionado);
    placeTwips(sPanels, e(3610), e(250), e(330), e(330));
    sPanels->setReadOnly(true);
    // Shown by muestraFila only for a main panel with enough sub-panels.
    sPanels->hide();

    // ---- The page ----
    fPanel = marco(QStringLiteral("fPanel"), QString(), 5400, 720, 4005, 5025);
    for (int i = 0; i < panel::kSlots; ++i) {
        auto *b = new TouchButton(QStringLiteral("bBoton"), QString(), fPanel);
        b->setProperty("index", i);
        placeTwips(b, e(izquierdaSlot(i)), e(arribaSlot(i)), e(kAnchoSlot), e(kAltoSlot));
        // A child of its key, so it moves and hides with it. Its text is more than a caption:
        // empty means a free slot to the save, to the replace question and to the watcher.
        auto *l = new QLabel(b);
        l->setObjectName(QStringLiteral("lBoton"));
        l->setProperty("index", i);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setGeometry(b->rect());
        l->setText(kPrueba);
        bBoton.set(i, b);
        lBoton.set(i, l);
        // The slot number is captured by value, so each key keeps its own after the loop has moved
        // on.
        connect(b, &TouchButton::activated, this, [this, i] { bBoton_Click(i); });
    }
    lSelSup = lineaSeleccion(fPanel, QStringLiteral("lSelSup"));
    lSelInf = lineaSeleccion(fPanel, QStringLiteral("lSelInf"));
    // Slots take no touches until bModificar_Click opens the edit mode.
    fPanel->setEnabled(false);

    // ---- Actions ----
    fAcciones = marco(QStringLiteral("fAcciones"), QStringLiteral("Acciones"), 60, 5790, 7900, 960);
    bAceptar = tecla(
        QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), fAcciones, 90, 220, 1500, 680);
    bCancelar = tecla(
        QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), fAcciones, 1650, 220, 1500, 680);
    bEliminar2 = tecla(QStringLiteral("bEliminar2"), QStringLiteral("Quitar Botón"), fAcciones,
        3210, 220, 1500, 680);
    bBuscar = tecla(
        QStringLiteral("bBuscar"), QStringLiteral("Buscar"), fAcciones, 4770, 220, 1500, 680);
    bBuscar->setToolTip(QStringLiteral("Buscar Producto"));
    // Lies over the four edit keys of the same frame, and fills its background so that they do not
    // show through. Browse and edit mode switch between the two sets of keys by showing or hiding
    // it alone.
    pbNavegación = new QFrame(fAcciones);
    pbNavegación->setObjectName(QStringLiteral("pbNavegación"));
    pbNavegación->setAutoFillBackground(true);
    placeTwips(pbNavegación, e(60), e(200), e(7780), e(730));
    // Each entry pairs the member to fill with its object name, caption and tooltip. The order
    // here is the order on screen.
    const std::pair<TouchButton **, std::array<const char *, 3>> navegacion[] = {
        { &bAlta, { "bAlta", "Nuevo", "Añadir Panel" } },
        { &bModificar, { "bModificar", "Modificar", "Modificar Panel" } },
        { &bEliminar, { "bEliminar", "Eliminar", "Eliminar Panel" } },
        { &bCopiar, { "bCopiar", "Copiar", "Copiar Panel" } },
        { &bCerrar, { "bCerrar", "Cerrar", "Cerrar" } },
    };
    // The keys start at 30, 1580, 3130, 4680 and 6230; the last ends at 7730, within the frame's
    // 7780. A sixth would not fit.
    int izquierda = 30;
    for (const auto &[boton, textos] : navegacion) {
        *boton = tecla(QString::fromUtf8(textos[0]), QString::fromUtf8(textos[1]), pbNavegación,
            izquierda, 20, 1500, 680);
        (*boton)->setToolTip(QString::fromUtf8(textos[2]));
        izquierda += 1550;
    }
    bModP = conmutador(
        QStringLiteral("bModP"), QStringLiteral("Precios"), this, 8020, 5870, 1385, 880);
    bModP->setToolTip(QStringLiteral("Pulse al Producto para ver los precios"));

    // ---- Events ----
    connect(bDpto, &TouchButton::activated, this,
        [this] { Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto); });
    // The labels emit the key's own signal, so the dialog is opened from a single place.
    for (Label *l : { cCodDpto, cDpto, lDpto })
        connect(l, &Label::clicked, bDpto, &TouchButton::activated);
    // The department dialog is given cCodDpto as its target; this signal is what turns a new code
    // there into a new panel list.
    connect(cCodDpto, &Label::changed, this, [this] { cCodDpto_Change(); });
    // Moves and reloads need the same repaint, because a reload can change the data under the row
    // as well as the row itself.
    connect(dcPaneles, &RecordSet::rowMoved, this, [this] { muestraFila(); });
    connect(dcPaneles, &RecordSet::reloaded, this, [this] { muestraFila(); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    for (Label *l : { Label1, Label2, cCódigo, cDesc })
        connect(l, &Label::clicked, this, [this] { cabecera_Click(); });
    // A group box that is not checkable gives no click signal, so presses on the bare frame are
    // caught in eventFilter.
    fSeleccionado->installEventFilter(this);
    connect(bArrPanel, &TouchButton::activated, this,
        [this] { maintenance::VentanaMantenimiento::anterior(*dcPaneles); });
    connect(bAbaPanel, &TouchButton::activated, this,
        [this] { maintenance::VentanaMantenimiento::siguiente(*dcPaneles); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bNum, &TouchButton::activated, this,
        [this] { Forms::llamaModal<dialogs::frmNum>(this, cOrdenPanel); });
    connect(bOkOrden, &TouchButton::activated, this, [this] { bOkOrden_Click(); });
    connect(sSubPanel, &QPushButton::clicked, this, [this] { sSubPanel_Click(); });
    connect(bCategorías, &TouchButton::activated, this, [this] { bCategorías_Click(); });
    for (Label *l : { cCategoría, lCategoría })
        connect(l, &Label::clicked, this, [this] { bCategorías_Click(); });
    connect(cCodCategoría, &Label::changed, this, [this] { cCodCategoría_Change(); });
    connect(bCerrar, &TouchButton::activated, this, &QDialog::accept);
    connect(bCopiar, &TouchButton::activated, this, [this] {
        // A local window, destroyed once its modal run returns. The callback lets it have the list
        // behind it read again.
        frmCopP copia;
        copia.frm = this;
        copia.refrescaPaneles = [this] { refrescaPaneles(); };
        copia.load();
        Modal::run(copia);
    });
    connect(bPasaArt, &TouchButton::activated, this, [this] { bPasaArt_Click(); });
    connect(bEliminar2, &TouchButton::activated, this, [this] { bEliminar2_Click(); });
    // Each sort key passes itself, for its checked state, and the column it sorts by.
    connect(bOrdena, &QPushButton::clicked, this,
        [this] { bOrdena_Click(bOrdena, QStringLiteral("Descripcion")); });
    connect(bOrdenNum, &QPushButton::clicked, this,
        [this] { bOrdena_Click(bOrdenNum, QStringLiteral("IdProducto")); });
    connect(bArribaM, &TouchButton::activated, this, [this] { Data1->anteriorLista(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { Data1->siguienteLista(); });
    connect(bBuscar, &TouchButton::activated, this, [this] { bBuscar_Click(); });

    vigilaPagina();
    m_orden = new maintenance::VentanaMantenimiento(this, nullptr);
    // Watches the order field alone, on the row of Pestanas found by department and panel code.
    // The page's buttons have a watcher of their own, so each is saved and checked apart.
    m_orden->vigilaCambios(QStringLiteral("Pestanas"),
        { QStringLiteral("IdDepartamento"), QStringLiteral("IdCodigoPestana") },
        maintenance::VentanaMantenimiento::filaActual(dcPaneles),
        { maintenance::VentanaMantenimiento::campo(
            cOrdenPanel, QStringLiteral("Orden"), QStringLiteral("Orden Panel")) });
    modoConsulta();
    centreOnScreen();
}

void frmCfgPa::vigilaPagina()
{
    // Describes the shown page to its watcher as a set of rows of Botones: which rows belong to
    // it, what the screen would store in them, how to name one to the user and what to lock. The
    // callbacks read the window when they are called, so one description serves whichever panel is
    // current.
    m_pagina = new maintenance::VentanaMantenimiento(this, nullptr);
    maintenance::FilasFicha filas;
    filas.tabla = QStringLiteral("Botones");
    filas.donde = QStringLiteral(
        "IdDepartamento = ? AND IdCodigoPestana = ? AND IdCodigoBoton BETWEEN ? AND ?");
    // The values follow the four placeholders above. Without a current panel the list is empty.
    filas.valores = [this]() -> QVariantList {
        const auto pagina = paginaSeleccionada();
        if (!pagina)
            return {};
        // Also the base with which the next two callbacks turn slots into button codes and back.
        // Page 2 starts at 80 and covers codes 80 to 119; page 0 covers 0 to 39.
        m_primero = panel::kSlots * pagina->second;
        return { departamento(), pagina->first, m_primero, m_primero + panel::kSlots - 1 };
    };
    filas.clave = QStringLiteral("IdCodigoBoton");
    filas.columnas = { QStringLiteral("IdCategoria"), QStringLiteral("IdProducto") };
    // These columns go beyond the two compared ones, the category and the product.
    filas.copia = { QStringLiteral("IdDepartamento"), QStringLiteral("IdCodigoPestana"),
        QStringLiteral("IdCodigoBoton"), QStringLiteral("IdCategoria"),
        QStringLiteral("IdProducto"), QStringLiteral("nSubPanel"), QStringLiteral("PosOriginal") };
    // A slot is what the save writes of it: a product where the key shows a caption.
    filas.estado = [this] {
        std::map<int, QVariantList> botones;
        // Slot i becomes code m_primero + i, so slot 5 of page 2 is entered under 85. Blank slots
        // have no entry at all.
        for (int i = 0; i < panel::kSlots; ++i)
            if (!lBoton(i)->text().isEmpty())
                botones[m_primero + i]
                    = { BotonIdCategoria[size_t(i)], BotonIdProducto[size_t(i)] };
        return botones;
    };
    filas.rotulo = [this](int codigo) {
        // Back from stored code to slot, then counted from 1 for the user: code 85 on page 2 is
        // slot 5 and reads as button 6. The caption is added when the slot has one.
        const int i = codigo - m_primero;
        const QString texto = lBoton(i) ? lBoton(i)->text().simplified() : QString();
        return texto.isEmpty() ? QStringLiteral("Botón %1").arg(i + 1)
                               : QStringLiteral("Botón %1 (%2)").arg(i + 1).arg(texto);
    };
    // A slot another terminal fills on an empty page takes no row lock: its panel's does.
    filas.bloquea = [this]() -> Status {
        // For a sub-panel this gives the parent's code, so the row locked is the parent's, under
        // which the buttons are stored.
        const auto pagina = paginaSeleccionada();
        if (!pagina)
            return {};
        const auto r = panel::bloqueaFila(terminal::ConexionBD(),
            QStringLiteral("SELECT IdCodigoPestana FROM Pestanas WHERE IdDepartamento = ? AND "
                           "IdCodigoPestana = ?"),
            { departamento(), pagina->first });
        if (!r.ok())
            return Status::failureOf(r);
        // Deleted meanwhile by another terminal: the keys would hang on nothing.
        return *r ? Status() : data::registroEliminado();
    };
    m_pagina->vigilaFilas(std::move(filas));
}

void frmCfgPa::muestraModal(QWidget *llamador)
{
    // The caller is recorded before the run. The unload waits for the run to end, because the
    // window asks for it from its own onActivate, while it is still open.
    auto *v = Forms::get<frmCfgPa>();
    v->frm = llamador;
    Modal::run(*v);
    // Without a family there is nothing to place: the window goes, and starts anew next time.
    if (v->m_descargar)
        Forms::unload<frmCfgPa>();
}

panel::ControlesPanel frmCfgPa::controles() const
{
    // Only the slot arrays are set, so the panel functions see 40 slots and no tabs. The pointers
    // lead to this window's members, so the result must not outlive it.
    panel::ControlesPanel p;
    p.bBoton = &bBoton;
    p.lBoton = &lBoton;
    return p;
}

int frmCfgPa::departamento() const
{
    // An empty or non-numeric caption gives 0.
    return cCodDpto->caption().trimmed().toInt();
}

void frmCfgPa::onLoad()
{
    // Set at each load, so that onActivate does its first-time work once per load.
    m_primeraActivacion = true;
    sSubPanel->setChecked(false);
    dialogs::CargaDptoFormulario(this);
    panel::LimpiaBotones(controles(), true);
    maintenance::VentanaMantenimiento::ajustaPantalla(*this);
    // The fitted layout also rounds the keys and the sample, at their fitted size, as the sales
    // screen shows them.
    if (const QString &ajustar = terminal::Param.lAjustarPantalla;
        !ajustar.isEmpty() && ajustar != u"0") {
        QList<QWidget *> redondos;
        for (int i = 0; i < panel::kSlots; ++i)
            redondos << bBoton(i);
        redondos << bMuestra;
        dialogs::RedondeaBotonesKUZ(redondos);
    }
    // After the fit, since the headings have to match the grids' final size.
    dxDBGrid1->refitHeadings();
    dxDBGrid2->refitHeadings();
}

void frmCfgPa::onActivate()
{
    // Activation recurs whenever a dialog over the window closes; without this test the family and
    // the products would be reset each time.
    if (!m_primeraActivacion)
        return;
    // Cleared first: a notice closing activates the window again.
    m_primeraActivacion = false;
    auto primera = data::CargaPrimeraCategoria(terminal::ConexionBD());
    // Two cases end the window: no family exists, which gets a notice, and a failed read, which
    // gets its error shown.
    if (!primera.ok() || !primera->has_value()) {
        if (primera.ok())
            common::MuestraAviso(QString::fromUtf8(data::kAvisoSinCategorias),
                QString::fromUtf8(data::kTituloSinCategorias), kFalso);
        else
            common::MuestraFallo(QString(), primera.error(), QStringLiteral("Error"));
        // Only marks the wish to be unloaded; reject ends the modal run, and muestraModal then
        // unloads the window.
        m_descargar = true;
        reject();
        return;
    }
    // The caption change brings the family's name through cCodCategoría_Change; the products need
    // the separate read that follows, which takes the family from this caption.
    cCodCategoría->setCaption(QString::number((*primera)->idCategoria));
    leeProductos(true, QStringLiteral("IdProducto"));
    bPasaArt->setEnabled(true);
    HabilitaAccionesPanel();
    muestraFila();
}

void frmCfgPa::cCodDpto_Change()
{
    // An emptied code is ignored, and the list and page of the previous department stay.
    if (cCodDpto->caption().trimmed().isEmpty())
        return;
    maintenance::VentanaMantenimiento::muestraNombreDpto(*cCodDpto, *cDpto);
    // Page, header and sample are reset before the list is read, so that a department without
    // panels does not go on showing the previous one's.
    panel::LimpiaBotones(controles(), false);
    cCódigo->setCaption(QString());
    cDesc->setCaption(QString());
    CambiaBPanel(departamento(), 0);
    // Sorted by panel code, not by Orden. bOkOrden_Click relies on this when it returns to the
    // same row number.
    dcPaneles->setSource(QStringLiteral("SELECT * FROM Pestanas WHERE IdDepartamento = ? ORDER "
                                        "BY IdCodigoPestana"),
        { departamento() });
    const Status leida = dcPaneles->refresh();
    if (!leida.ok())
        common::MuestraFallo(QString(), leida.error(), QStringLiteral("Paneles"));
}

void frmCfgPa::refrescaPaneles(std::optional<int> codigo)
{
    const Status leida = dcPaneles->refresh();
    if (!leida.ok()) {
        common::MuestraFallo(QString(), leida.error(), QStringLiteral("Paneles"));
        return;
    }
    // With a code, the cursor goes to that panel, or to the first one when it is no longer in the
    // list. Without a code it stays where the refresh leaves it.
    if (codigo && !dcPaneles->findFirst([c = *codigo](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdCodigoPestana")).toInt() == c;
        }))
        dcPaneles->moveFirst();
}

int frmCfgPa::paginaSubPanel()
{
    // Looks up which page of its parent the current sub-panel occupies. It makes sense only on a
    // row with EsGrupo set, where Grupo holds the parent's code.
    auto k = panel::DevuelveSubPestana(terminal::ConexionBD(), departamento(),
        dcPaneles->value(QStringLiteral("IdCodigoPestana")).toInt(),
        dcPaneles->value(QStringLiteral("Grupo")).toInt());
    // A failed read is reported here and taken as page 1, so callers always get a page number.
    if (common::AvisaLecturaFallida(k, "el SubPanel", QStringLiteral("Paneles")))
        return 1;
    return *k;
}

void frmCfgPa::cargaPaginaActual(bool habilitado)
{
    Db &db = terminal::ConexionBD();
    const int codigo = dcPaneles->value(QStringLiteral("IdCodigoPestana")).toInt();
    Status s;
    // A main panel's buttons are under its own code on page 0. A sub-panel's are under its
    // parent's code on a later page: the sub-panel on page 2 of panel 3 shows codes 80 to 119 of
    // panel 3.
    if (data::lectura::flag(dcPaneles->value(QStringLiteral("EsGrupo")))) {
        int primerCodigo = 0;
        s = panel::CargaPaginaBotones(db, controles(), departamento(),
            dcPaneles->value(QStringLiteral("Grupo")).toInt(), habilitado, primerCodigo,
            paginaSubPanel());
    } else {
        s = panel::CargaBotonesPestana(db, controles(), departamento(), codigo, habilitado);
    }
    if (!s.ok())
        common::MuestraFallo(QString(), s.error(), QStringLiteral("Paneles"));
    // What a save keeps of another terminal's is told from the page as it was loaded.
    if (m_pagina)
        m_pagina->empiezaCambio();
}

std::optional<std::pair<int, int>> frmCfgPa::paginaSeleccionada()
{
    // Gives the code the buttons are stored under and the page number, or nothing without a
    // current row. For a sub-panel each call reads the store and may show a failure, so
    // bAceptar_Click asks once and keeps the pair.
    if (dcPaneles->currentRow() < 0)
        return std::nullopt;
    const bool subPanel = data::lectura::flag(dcPaneles->value(QStringLiteral("EsGrupo")));
    if (!subPanel)
        return std::pair { dcPaneles->value(QStringLiteral("IdCodigoPestana")).toInt(), 0 };
    return std::pair { dcPaneles->value(QStringLiteral("Grupo")).toInt(), paginaSubPanel() };
}

void frmCfgPa::muestraFila()
{
    // An empty list has no row to show: the slots are blanked and disabled. The header captions
    // are left alone, so whoever empties the list has to clear them.
    if (dcPaneles->isEmpty()) {
        panel::LimpiaBotones(controles(), false);
        HabilitaAccionesPanel();
        return;
    }
    // Off either end of the list, the cursor is brought back to a row, and the rowMoved of that
    // move runs this method again. Going on here would read fields without a row.
    if (dcPaneles->bof()) {
        dcPaneles->moveFirst();
        return;
    }
    if (dcPaneles->eof()) {
        dcPaneles->moveLast();
        return;
    }
    const int codigo = dcPaneles->value(QStringLiteral("IdCodigoPestana")).toInt();
    cCódigo->setCaption(QString::number(codigo));
    cDesc->setCaption(dcPaneles->value(QStringLiteral("Descripcion")).toString());
    cOrdenPanel->setText(dcPaneles->value(QStringLiteral("Orden")).toString());
    // Taken after the order box is filled, so that the value just shown is the one later changes
    // are compared with.
    if (m_orden)
        m_orden->empiezaCambio();
    const bool subPanel = data::lectura::flag(dcPaneles->value(QStringLiteral("EsGrupo")));
    sSubPanel->setChecked(subPanel);
    if (subPanel) {
        nSubPanel->setText(dcPaneles->value(QStringLiteral("Grupo")).toString());
        sPanels->clear();
        sPanels->hide();
    } else {
        nSubPanel->setText(QStringLiteral("0"));
        auto c = panel::CuentaSubPestanas(terminal::ConexionBD(), departamento(), codigo);
        // A count of 1 leaves the mark hidden, 2 shows it; a failed count hides it too, without a
        // message.
        const bool marca = c.ok() && *c >= 2;
        sPanels->setText(marca ? QStringLiteral("1") : QString());
        sPanels->setVisible(marca);
    }
    CambiaBPanel(departamento(), codigo);
    cargaPaginaActual(true);
    HabilitaAccionesPanel();
}

void frmCfgPa::CambiaBPanel(int dpto, int codigo)
{
    // The defaults hold when the panel is not found or the read fails, and singly for a null
    // colour: a row with a null cFondo and a cTexto of 4 is painted 15 and 4.
    int fondo = 15, texto = 0;
    QString caption = kPrueba;
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT cFondo, cTexto, Descripcion FROM Pestanas WHERE IdDepartamento = "
                       "? AND IdCodigoPestana = ?"),
        { dpto, codigo });
    if (fila.ok() && fila->has_value()) {
        const QSqlRecord &r = **fila;
        fondo = r.value(0).isNull() ? 15 : r.value(0).toInt();
        texto = r.value(1).isNull() ? 0 : r.value(1).toInt();
        caption = r.value(2).toString();
    }
    panel::pinta(bMuestra, lMuestra, fondo, texto);
    // Painting does not set the tags, and abreCabecera takes the panel's colours from them.
    panel::setTag(bMuestra, fondo);
    panel::setTag(lMuestra, texto);
    lMuestra->setText(caption);
}

void frmCfgPa::HabilitaAccionesPanel()
{
    // New and copy are left out, since they are of use on an empty list too. The casts give the
    // mixed pointers the one type the braced list needs.
    const bool filas = !dcPaneles->isEmpty();
    for (QWidget *w : { static_cast<QWidget *>(bArrPanel), static_cast<QWidget *>(bAbaPanel),
             static_cast<QWidget *>(bModificar), static_cast<QWidget *>(bEliminar) })
        w->setEnabled(filas);
}

void frmCfgPa::modoConsulta()
{
    // Switches the controls only. The slots keep what was edited, so bCancelar_Click reads the
    // page again after it.
    m_editando = false;
    fPanel->setEnabled(false);
    pbNavegación->show();
    // Raised as well as shown, to lie above the edit keys it covers.
    pbNavegación->raise();
    fProductos->hide();
    fPaneles->show();
    fPaneles->raise();
    lSelSup->hide();
    lSelInf->hide();
    fDpto->setEnabled(true);
    bModP->setChecked(false);
}

void frmCfgPa::bModificar_Click()
{
    // In an exclusive group it is the checking of bSel that releases bModi. Editing so begins in
    // selection mode, where a touch on a slot replaces nothing.
    bModi->setChecked(false);
    bSel->setChecked(true);
    pbNavegación->hide();
    fPaneles->hide();
    fPanel->setEnabled(true);
    fProductos->show();
    fProductos->raise();
    nBotonSel = 0;
    seleccionaBoton(0);
    // A change of department would repaint the page and lose the unsaved slots.
    fDpto->setEnabled(false);
    bOrdena->show();
    bOrdenNum->show();
    // From here cabecera_Click does nothing, so the header dialog cannot refresh the list and
    // reload the page under the edit.
    m_editando = true;
}

void frmCfgPa::bCancelar_Click()
{
    modoConsulta();
    // Reading the stored page again is what discards unsaved slots. After a save the same step
    // shows the page as stored.
    if (!dcPaneles->isEmpty() && dcPaneles->currentRow() >= 0)
        cargaPaginaActual(true);
    HabilitaAccionesPanel();
}

void frmCfgPa::abreCabecera(const QString &modo)
{
    // A copy of the header as shown, so the dialog does not depend on the row while it is open.
    // The colours come from the tags and would be -1 if none had been recorded.
    PanelSeleccionado seleccion;
    seleccion.departamento = cCodDpto->caption();
    seleccion.codigo = cCódigo->caption();
    seleccion.descripcion = cDesc->caption();
    seleccion.orden = cOrdenPanel->text();
    seleccion.fondo = panel::tag(bMuestra);
    seleccion.texto = panel::tag(lMuestra);
    seleccion.subPanel = sSubPanel->isChecked();
    seleccion.padre = nSubPanel->text();
    // When the dialog reports a code, the list is read again and that panel becomes the current
    // one.
    frmPanel::muestraModal(this, modo, seleccion, [this](int codigo) { refrescaPaneles(codigo); });
}

void frmCfgPa::bAlta_Click()
{
    bModi->setChecked(false);
    bSel->setChecked(true);
    // The captions are emptied to serve as a signal: still empty after the dialog means that no
    // panel was made, and the old ones are put back. Otherwise the new panel goes straight into
    // edit mode.
    const QString codigo = cCódigo->caption();
    const QString desc = cDesc->caption();
    cCódigo->setCaption(QString());
    cDesc->setCaption(QString());
    abreCabecera(QString::fromLatin1(frmPanel::kNuevo));
    if (cCódigo->caption().isEmpty()) {
        cCódigo->setCaption(codigo);
        cDesc->setCaption(desc);
        return;
    }
    if (dcPaneles->isEmpty())
        return;
    // Paints the new panel's page before its edit begins, which also gives the watcher its
    // starting state.
    cargaPaginaActual(true);
    LimpiaDatosBotones();
    bModificar_Click();
}

bool frmCfgPa::eventFilter(QObject *watched, QEvent *event)
{
    // A touch anywhere on the selected panel's frame changes its header.
    if (watched == fSeleccionado && event->type() == QEvent::MouseButtonPress) {
        cabecera_Click();
        // The press counts as handled and does not go on to the frame.
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmCfgPa::cabecera_Click()
{
    if (m_editando)
        return; // the frame is under the edit keys' reach only while browsing
    abreCabecera(QString::fromLatin1(frmPanel::kModificar));
}

void frmCfgPa::bEliminar_Click()
{
    const QString codigo = cCódigo->caption();
    const QString pregunta = QStringLiteral("¿Desea eliminar el panel ") + u'\n' + u'(' + codigo
        + QStringLiteral(" - ") + cDesc->caption() + QStringLiteral(")?");
    // Only the answer -1 goes on; any other leaves the panel.
    if (common::PreguntaMensaje(pregunta, 32, QStringLiteral("Eliminar Panel")) != -1)
        return;
    const Status s = panel::EliminaPanel(terminal::ConexionBD(), departamento(), codigo.toInt());
    if (!s.ok()) {
        common::MuestraFallo(QString(), s.error(), QStringLiteral("Eliminar Panel"));
        return;
    }
    // Cleared before the list is read again, because muestraFila does not touch the header when
    // the list turns out empty, and the deleted panel's would remain.
    cCódigo->setCaption(QString());
    cDesc->setCaption(QString());
    CambiaBPanel(departamento(), -1);
    refrescaPaneles();
    HabilitaAccionesPanel();
}

void frmCfgPa::bOkOrden_Click()
{
    // Empty text, or text such as 12a, fails the conversion and is refused, where a plain toInt
    // would have stored 0.
    bool entero = false;
    const int orden = cOrdenPanel->text().trimmed().toInt(&entero);
    if (!entero) {
        common::MuestraAviso(QStringLiteral("El orden ha de ser un número entero..."),
            QStringLiteral("Orden Panel"), kFalso);
        cOrdenPanel->setFocus();
        return;
    }
    // Kept because the refresh below may move the cursor.
    const int fila = dcPaneles->currentRow();
    // The watcher decides whether the save runs. An empty result means that it was refused, while
    // a status inside it is the outcome of the save itself.
    const auto guardado = m_orden->guardaCambio([&] {
        return panel::OrdenaPanel(
            terminal::ConexionBD(), departamento(), cCódigo->caption().toInt(), orden);
    });
    if (!guardado) {
        // Refused: the box shows the order as stored now, so that the next one is a save.
        if (dcPaneles->refresh().ok())
            dcPaneles->moveTo(fila);
        return;
    }
    if (const Status &s = *guardado; !s.ok()) {
        common::MuestraFallo(QString(), s.error(), QStringLiteral("Orden Panel"));
        return;
    }
    // The list is sorted by code, so the new order does not itself move the panel to another row,
    // and the old row number leads back to it.
    if (dcPaneles->refresh().ok())
        dcPaneles->moveTo(fila);
}

void frmCfgPa::sSubPanel_Click()
{
    if (!sSubPanel->isChecked()) {
        nSubPanel->setText(QStringLiteral("0"));
        return;
    }
    if (!data::lectura::flag(dcPaneles->value(QStringLiteral("EsGrupo"))))
        return;
    auto n = panel::CuentaSubPestanasGrupo(
        terminal::ConexionBD(), departamento(), dcPaneles->value(QStringLiteral("Grupo")).toInt());
    if (n.ok())
        nSubPanel->setText(QString::number(*n));
}

// ---- The button side ----

void frmCfgPa::seleccionaBoton(int i, bool largoFijo)
{
    // A number without a button leaves both the selection and the lines as they were.
    TouchButton *b = bBoton(i);
    if (!b)
        return;
    nBotonSel = i;
    // Lines 10 twips left of and above the slot, and 30 under it, the slot's width long (750
    // twips during a fill), drawn where the slot stands now.
    const double fx = double(b->width()) / twips(e(kAnchoSlot));
    // fx is the slot's present width over its design width. On a window fitted to 1.5 times its
    // design, the 10 and 30 twip offsets grow by 1.5 as well; the same factor serves the vertical
    // ones.
    const int x = b->x() - qRound(twips(e(10)) * fx);
    const int ancho = largoFijo ? qRound(twips(e(750)) * fx) : b->width();
    lSelSup->setGeometry(x, b->y() - qRound(twips(e(10)) * fx) - 1, ancho, 2);
    lSelInf->setGeometry(x, b->y() + b->height() + qRound(twips(e(30)) * fx) - 1, ancho, 2);
    lSelSup->show();
    lSelInf->show();
    // The lines share their parent with the slots, so they are raised to stay visible above them.
    lSelSup->raise();
    lSelInf->raise();
}

bool frmCfgPa::preguntaSustituir()
{
    return common::PreguntaMensaje(QStringLiteral("Este Botón ya posee contenido ¿Desea "
                                                  "sustituirlo?"),
               32, QStringLiteral("Aviso"))
        == -1;
}

void frmCfgPa::colocaProducto(int i, bool conImagen, int &fondo, int &texto)
{
    // Builds a slot from the current product and paints it; nothing is stored. The caller has to
    // make sure that Data1 stands on a row.
    panel::PanelSlot s;
    s.filled = true;
    s.idCategoria = Data1->value(QStringLiteral("IdCategoria")).toInt();
    s.idProducto = Data1->value(QStringLiteral("IdProducto")).toInt();
    s.compuesto = data::lectura::flag(Data1->value(QStringLiteral("Compuesto")));
    s.caption = Data1->value(QStringLiteral("Descripcion")).toString();
    // A product with colours of its own uses them, any other takes its family's. If the family has
    // no row or cannot be read, fondo and texto keep the values the caller passed in, which is why
    // they are references.
    if (data::lectura::flag(Data1->value(QStringLiteral("Personalizado")))) {
        fondo = Data1->value(QStringLiteral("CFondo")).toInt();
        texto = Data1->value(QStringLiteral("CTexto")).toInt();
    } else {
        auto colores = data::ColoresCategoria(s.idCategoria);
        if (colores.ok() && colores->has_value()) {
            fondo = (*colores)->fondo;
            texto = (*colores)->texto;
        }
    }
    s.background = fondo;
    s.text = texto;
    // Any setting but 0 counts as on, an empty one included, as for page 0 of a panel.
    const bool imagenes
        = conImagen && terminal::Param.lActivaImagenesKUZ.trimmed() != QLatin1String("0");
    if (imagenes) {
        auto ruta = data::ImagenProducto(s.idCategoria, s.idProducto);
        // A failed lookup leaves the path empty and the product is still placed.
        s.picture = ruta.ok() ? *ruta : QString();
    }
    panel::CargaBoton(controles(), i, s, imagenes);
}

void frmCfgPa::bBoton_Click(int i)
{
    // Price mode comes first and leaves the selection where it was, so looking up prices never
    // alters a slot.
    if (bModP->isChecked()) {
        // The codes held for the slot, whatever its caption shows.
        maintenance::AbreFrmCPre(BotonIdCategoria[size_t(i)], BotonIdProducto[size_t(i)], this);
        return;
    }
    // The selection moves in both remaining modes; a product is placed only in assign mode and
    // with a current row in the product list.
    seleccionaBoton(i);
    if (!bModi->isChecked() || Data1->currentRow() < 0)
        return;
    if (!lBoton(i)->text().isEmpty() && !preguntaSustituir())
        return;
    // Fresh zeros for each touch: here a product without colours does not inherit those of an
    // earlier slot.
    int fondo = 0, texto = 0;
    colocaProducto(i, true, fondo, texto);
}

void frmCfgPa::bPasaArt_Click()
{
    int fondo = 0, texto = 0; // a family without its row keeps the previous slot's colours
    // Slots are filled from 0 on with the products from the current row on. With 15 products left,
    // slots 0 to 14 are filled and 15 to 39 keep their content, though the selection still runs on
    // to the last slot.
    for (int i = 0; i < panel::kSlots; ++i) {
        seleccionaBoton(i, true);
        if (Data1->currentRow() < 0)
            continue;
        // A refusal ends the whole transfer, not just this slot; the products already placed stay
        // on screen.
        if (!lBoton(i)->text().isEmpty() && !preguntaSustituir())
            return;
        // Without pictures, unlike a single placement; they appear when the page is next loaded
        // with pictures on.
        colocaProducto(i, false, fondo, texto);
        Data1->moveNext();
    }
}

void frmCfgPa::bEliminar2_Click()
{
    const int s = nBotonSel;
    // A missing label reads as an empty caption, so nothing is asked about a slot that is free or
    // does not exist.
    const QString caption = lBoton(s) ? lBoton(s)->text() : QString();
    if (caption.isEmpty())
        return;
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar el Botón ") + u'\n' + u'(' + caption
                + QStringLiteral(")?"),
            32, QStringLiteral("Eliminar Botón"))
        != -1)
        return;
    // The empty caption alone frees the slot; its codes stay for the price window.
    panel::LimpiaBoton(controles(), true, s);
}

void frmCfgPa::bAceptar_Click()
{
    // Resolved once, before the save, so that the code and page handed to it belong together.
    const auto pagina = paginaSeleccionada();
    if (!pagina)
        return;
    const int pestana = pagina->first;
    const int numero = pagina->second;
    std::vector<panel::BotonPagina> botones;
    // Slots go in by their number on the page, with the page number passed apart: slot 7 of page 2
    // is entered as 7, not 87. Free slots are left out, and a page with none taken gives an empty
    // list.
    for (int i = 0; i < panel::kSlots; ++i)
        if (!lBoton(i)->text().isEmpty())
            botones.push_back({ i, BotonIdCategoria[size_t(i)], BotonIdProducto[size_t(i)] });
    // Runs the save under the watcher set up in vigilaPagina. An empty result is a refusal, and
    // the window stays in edit mode with the slots as they are.
    const auto guardado = m_pagina->guardaCambio([&] {
        return panel::GuardaPaginaPanel(
            terminal::ConexionBD(), departamento(), pestana, numero, botones);
    });
    if (!guardado)
        return;
    if (const Status &s = *guardado; !s.ok()) {
        // A panel deleted meanwhile has a notice of its own; when that has been shown, the general
        // error is skipped.
        if (maintenance::VentanaMantenimiento::avisaRegistroEliminado(s))
            return;
        // The page stays on screen as it was, and stored as it was before. A sub-panel without
        // a page is no passing failure: only why is told.
        common::MuestraFallo(s.code() == QLatin1String(panel::kSubPanelSinPagina)
                ? QString()
                : QStringLiteral("Se ha producido un error, vuelva a intentarlo..."),
            s.error(), QStringLiteral("Error al crear panel"));
        return;
    }
    bModP->setChecked(false);
    sSubPanel->setChecked(false);
    // Leaves edit mode by the cancel path; the changes are stored by now, so its reload brings
    // them back from the store.
    bCancelar_Click();
}

// ---- Products ----

void frmCfgPa::leeProductos(bool visibles, const QString &orden)
{
    bool ok = false;
    const int familia = cCodCategoría->caption().trimmed().toInt(&ok);
    // The family is bound as a value, but orden is joined into the statement as text, since a
    // column cannot be bound. Callers must pass only fixed column names, with DESC at most. A
    // caption that is not a number looks for family 0.
    Data1->setSource(QStringLiteral("SELECT * FROM Productos WHERE IdCategoria = ?")
            + (visibles ? QStringLiteral(" AND NoVisible = 0") : QString())
            + QStringLiteral(" ORDER BY ") + orden,
        { ok ? familia : 0 });
    const Status leida = Data1->refresh();
    if (!leida.ok())
        common::MuestraFallo(QString(), leida.error(), QStringLiteral("Productos"));
}

void frmCfgPa::cCodCategoría_Change()
{
    const QString codigo = cCodCategoría->caption().trimmed();
    if (codigo.isEmpty())
        return;
    auto nombre = data::TextoCategoria(terminal::ConexionBD(), codigo.toInt());
    // A name that cannot be read is shown blank, so that the previous family's does not stay
    // beside the new code.
    cCategoría->setCaption(nombre.ok() ? *nombre : QString());
}

void frmCfgPa::bCategorías_Click()
{
    // Raised only for as long as the family window is open, and put back before anything can
    // return early.
    terminal::lRecargaPaneles = 1;
    Forms::llamaModal<maintenance::frmCateg>(this, cCodCategoría);
    // Unloaded after each use, so the next opening starts with a new window.
    Forms::unload<maintenance::frmCateg>();
    terminal::lRecargaPaneles = 0;
    if (cCodCategoría->caption().trimmed().isEmpty())
        return;
    cCodCategoría_Change();
    // cCodCategoría_Change brings only the name, so the products are read here, visible ones only
    // and by number.
    leeProductos(true, QStringLiteral("IdProducto"));
}

void frmCfgPa::bOrdena_Click(ToggleButton *boton, const QString &campo)
{
    // A checked key sorts upwards and an unchecked one downwards: the first touch on A-Z gives
    // Descripcion, the next Descripcion DESC. Either way products marked NoVisible are listed too.
    leeProductos(false, campo + (boton->isChecked() ? QString() : QStringLiteral(" DESC")));
}

void frmCfgPa::bBuscar_Click()
{
    dialogs::AbreDialogo(QStringLiteral("frmBusca"), this, dxDBGrid1);
}

void frmCfgPa::posicionaProducto(int categoria, int producto)
{
    // Set first, because leeProductos takes the family from this caption.
    cCodCategoría->setCaption(QString::number(categoria));
    // Read with the hidden products included; a product marked NoVisible could not be found in the
    // list otherwise.
    leeProductos(false, QStringLiteral("IdProducto"));
    Data1->findFirst([producto](const QSqlRecord &r) {
        return r.value(QStringLiteral("IdProducto")).toInt() == producto;
    });
}

} // namespace kuz::sales
