/*
 * Shows the product families as a list with a record card beside it, and serves either to maintain
 * them or to pick one for a calling window. The global terminal::lRecargaPaneles chooses between
 * the two, and aplicaDisposicion shows or hides the keys to match. Data1 holds the rows: moving in
 * it signals muestraFila, which fills the card unless an edit is open. VentanaMantenimiento
 * switches the card between consultation, adding and changing, and bAceptar_Click collects card
 * and options, saves them through it and reloads the list. The chosen colours travel in the tags
 * of bBoton and lBoton, not in variables of the window.
 */
#include "maintenance/frmCateg.h"

#include "common/Avisos.h"
#include "data/catalogo/ListaCategorias.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/PaletaColores.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmPrint.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/EnvioImpresora.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
// The width of the list frame with its margins, 120 + 5250 + 120, which is also the left edge of
// cFicha. In picker mode the window is cut at this point.
constexpr int kAnchoSelector = 5490;

// A palette number 0-15 held in `valor`, or nothing (Null, text, out of the palette).
std::optional<int> numeroPaleta(const QVariant &valor)
{
    if (valor.isNull())
        return std::nullopt;
    bool ok = false;
    // Read through text, so a numeric column and a text column give the same: " 7 " is 7, while
    // "", "abc", "16" and "-1" give nothing.
    const int n = valor.toString().trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 15)
        return std::nullopt;
    return n;
}

// A flag is set when its text is a whole number other than 0, so both 1 and -1 count. Null, empty
// text and words count as not set, because toInt gives 0 for them.
bool marcado(const QVariant &valor)
{
    return !valor.isNull() && valor.toString().trimmed().toInt() != 0;
}

} // namespace

frmCateg::frmCateg()
    : Form(QStringLiteral("frmCateg"))
{
    setWindowTitle(QStringLiteral("Familias"));
    setSizeTwips(12960, 8880);
    // Both builders come before VentanaMantenimiento, which takes cModo and the lists of widgets
    // they create. ponModo in turn comes after those lists are filled, since it has to apply the
    // mode to them.
    construyeLista();
    construyeFicha();

    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta = { bAlta, bArribaM, bAbajoM, bModificar, bEliminar, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion
        = { Label1, cCódigo, Label2, cDescripción, Label3, bBoton, cOrdenCocina, bDpto };
    m_ficha->activosEdicion = { bAlfa, bOrdenCocina };
    m_ficha->activosAlta = { bNum };
    m_ficha->focoEdicion = cCódigo;
    m_ficha->tactilNumerico(cOrdenCocina, cOrdenCocina);
    m_ficha->tactilTexto(cDescripción, cDescripción);
    m_ficha->tactilTexto(Label2, cDescripción);
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    // Each entry gives a column, a readable name and a way to read the value now in the card. The
    // colour entries read the tags, because that is where a choice is kept; the painted colour
    // alone would not tell a palette number from a custom colour.
    std::vector<CampoFicha> campos
        = { VentanaMantenimiento::campo(
                cDescripción, QStringLiteral("Descripcion"), QStringLiteral("Descripción")),
              { QStringLiteral("CTexto"), QStringLiteral("Color"),
                  [this] { return dialogs::tagControl(lBoton); } },
              VentanaMantenimiento::campo(
                  cOrdenCocina, QStringLiteral("OrdenPlatoCocina"), QStringLiteral("Orden Cocina")),
              VentanaMantenimiento::campo(
                  cCodDpto, QStringLiteral("DptoProduccion"), QStringLiteral("Departamento")) };
    // The background colour is its number or its three components, all from one choice.
    for (const char *columna : { "CFondo", "Personalizado", "RGBFondoR", "RGBFondoG", "RGBFondoB" })
        campos.push_back({ QString::fromUtf8(columna), QStringLiteral("Color"),
            [this] { return dialogs::tagControl(bBoton); } });
    for (size_t i = 0; i < txtImp.size(); ++i)
        campos.push_back(VentanaMantenimiento::campo(txtImp[i],
            QStringLiteral("Impresora%1").arg(i + 1), QStringLiteral("Impresora %1").arg(i + 1)));
    m_ficha->vigilaCambios(QStringLiteral("Categorias"), { QStringLiteral("IdCategoria") },
        VentanaMantenimiento::filaActual(Data1), std::move(campos));
}

void frmCateg::construyeLista()
{
    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    cGrid->setFrameShape(QFrame::StyledPanel);
    placeTwips(cGrid, 120, 120, 5250, 8640);

    Data1 = new RecordSet(this);
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, cGrid);
    placeTwips(dxDBGrid1, 120, 120, 5010, 6480);
    dxDBGrid1->addColumn(QStringLiteral("IdCategoria"), QStringLiteral("IdCategoria"), twips(1300));
    dxDBGrid1->addColumn(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), twips(3400));

    // Makes a key of the list frame. The positions passed below fill the grid's width in two rows:
    // three keys of 1620 with gaps of 75, and four of 1200 with gaps of 70. Both rows end at 5130,
    // the right edge of the grid.
    auto tecla = [this](const QString &nombre, const QString &texto, const QString &ayuda, int left,
                     int top, int width) {
        auto *b = new TouchButton(nombre, texto, cGrid);
        placeTwips(b, left, top, width, 780);
        b->setToolTip(ayuda);
        return b;
    };
    bArribaM = tecla(QStringLiteral("bArribaM"), QStringLiteral("▲"),
        QStringLiteral("Categoría anterior"), 120, 6720, 1620);
    bAbajoM = tecla(QStringLiteral("bAbajoM"), QStringLiteral("▼"),
        QStringLiteral("Categoría siguiente"), 1815, 6720, 1620);
    bBuscar
        = tecla(QStringLiteral("bBuscar"), QStringLiteral("Buscar"), QString(), 3510, 6720, 1620);
    bAlta = tecla(QStringLiteral("bAlta"), QStringLiteral("Añadir"), QStringLiteral("Añadir"), 120,
        7620, 1200);
    bModificar = tecla(QStringLiteral("bModificar"), QStringLiteral("Modificar"),
        QStringLiteral("Modificar"), 1390, 7620, 1200);
    bEliminar = tecla(QStringLiteral("bEliminar"), QStringLiteral("Eliminar"),
        QStringLiteral("Eliminar"), 2660, 7620, 1200);
    bCerrar = tecla(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"),
        3930, 7620, 1200);
    bMantenimiento = tecla(QStringLiteral("bMantenimiento"), QStringLiteral("Categorías"),
        QString(), 3510, 6720, 1620);
    bMantenimiento->hide();

    // The picker's keys sit over the list keys, in the list's frame.
    pConsulta = new QFrame(cGrid);
    pConsulta->setObjectName(QStringLiteral("pConsulta"));
    placeTwips(pConsulta, 120, 6720, 5010, 1680);
    bAceptar2 = new TouchButton(QStringLiteral("bAceptar2"), QStringLiteral("Aceptar"), pConsulta);
    placeTwips(bAceptar2, 0, 0, 2445, 780);
    bCancelar2
        = new TouchButton(QStringLiteral("bCancelar2"), QStringLiteral("Cancelar"), pConsulta);
    placeTwips(bCancelar2, 2565, 0, 2445, 780);
    pConsulta->hide();

    connect(bArribaM, &TouchButton::activated, this, [this] { bArribaM_Click(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { bAbajoM_Click(); });
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, [this] { bCerrar_Click(); });
    connect(bAceptar2, &TouchButton::activated, this, [this] { bAceptar2_Click(); });
    connect(bCancelar2, &TouchButton::activated, this, [this] { bCancelar2_Click(); });
    // This keeps the card in step with the list: the arrow keys only move the current row, and the
    // card follows from the signal.
    connect(Data1, &RecordSet::rowMoved, this, [this] { muestraFila(); });
}

void frmCateg::construyeFicha()
{
    cFicha = new QFrame(this);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    cFicha->setFrameShape(QFrame::StyledPanel);
    placeTwips(cFicha, 5490, 120, 7350, 8640);

    cModo = VentanaMantenimiento::creaEtiquetaModo(cFicha);
    placeTwips(cModo, 120, 90, 7110, 360);

    auto rotulo
        = [this](const QString &nombre, const QString &texto, int left, int top, int width) {
              auto *l = new Label(nombre, cFicha);
              l->setCaption(texto);
              placeTwips(l, left, top, width, 420);
              l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
              return l;
          };
    auto caja = [this](const QString &nombre, int left, int top, int width) {
        auto *t = new TextField(nombre, cFicha);
        placeTwips(t, left, top, width, 420);
        return t;
    };
    auto tecla = [this](QWidget *padre, const QString &nombre, const QString &texto, int left,
                     int top, int width, int height) {
        auto *b = new TouchButton(nombre, texto, padre);
        placeTwips(b, left, top, width, height);
        return b;
    };

    Label1 = rotulo(QStringLiteral("Label1"), QStringLiteral("Código:"), 120, 600, 1320);
    cCódigo = caja(QStringLiteral("cCódigo"), 1440, 600, 1320);
    bNum = tecla(cFicha, QStringLiteral("bNum"), QStringLiteral("123"), 2820, 540, 720, 540);
    Label2 = rotulo(QStringLiteral("Label2"), QStringLiteral("Descripción:"), 120, 1140, 1320);
    cDescripción = caja(QStringLiteral("cDescripción"), 1440, 1140, 4980);
    VentanaMantenimiento::limitaAColumnas(
        QStringLiteral("Categorias"), { { cDescripción, QStringLiteral("Descripcion") } });
    bAlfa = tecla(cFicha, QStringLiteral("bAlfa"), QStringLiteral("ABC"), 6480, 1080, 720, 540);

    Label3 = rotulo(QStringLiteral("Label3"), QStringLiteral("Modelo:"), 120, 1740, 1320);
    bBoton = tecla(cFicha, QStringLiteral("bBoton"), QString(), 1440, 1740, 2280, 900);
    // The label is a child of the button and covers all of it, 2280 by 900 twips, so it can show
    // the wrapped sample text in the chosen colours. It also receives the clicks meant for the
    // button, which is why it has its own connection below.
    lBoton = new Label(QStringLiteral("lBoton"), bBoton);
    lBoton->setCaption(QStringLiteral("ESTO ES UNA PRUEBA"));
    lBoton->setAlignment(Qt::AlignCenter);
    lBoton->setWordWrap(true);
    lBoton->setGeometry(0, 0, twips(2280), twips(900));
    QFont f = lBoton->font();
    f.setBold(true);
    lBoton->setFont(f);
    rotulo(QStringLiteral("Label4"), QStringLiteral("Orden Cocina:"), 5100, 1740, 2100);
    cOrdenCocina = caja(QStringLiteral("cOrdenCocina"), 5100, 2220, 1260);
    cOrdenCocina->setText(QStringLiteral("0"));
    bOrdenCocina = tecla(
        cFicha, QStringLiteral("bOrdenCocina"), QStringLiteral("123"), 6420, 2160, 720, 540);

    auto *produccion = new QGroupBox(QStringLiteral("Producción Departamento"), cFicha);
    placeTwips(produccion, 120, 2760, 7110, 780);
    cCodDpto = new Label(QStringLiteral("cCodDpto"), produccion);
    placeTwips(cCodDpto, 120, 300, 720, 375);
    cCodDpto->setFrameShape(QFrame::Panel);
    cDpto = new Label(QStringLiteral("cDpto"), produccion);
    placeTwips(cDpto, 900, 300, 5280, 375);
    cDpto->setFrameShape(QFrame::Panel);
    bDpto = tecla(produccion, QStringLiteral("bDpto"), QStringLiteral("..."), 6240, 240, 720, 480);

    cImpresora = new QGroupBox(QStringLiteral("Impresoras de Comandas"), cFicha);
    placeTwips(cImpresora, 120, 3600, 7110, 1980);
    // Four rows at 300, 705, 1110 and 1515 twips; the last ends at 1890, inside the frame's 1980.
    // A printer can be chosen from the key or by touching its name, and both lambdas capture i by
    // value because the loop variable is gone when they run.
    for (int i = 0; i < 4; ++i) {
        const int top = 300 + i * 405;
        auto *l = new Label(QStringLiteral("lCocina%1").arg(i + 1), cImpresora);
        l->setCaption(QStringLiteral("Cocina %1:").arg(i + 1));
        placeTwips(l, 120, top, 1080, 375);
        txtImp[size_t(i)] = new Label(QStringLiteral("txtImp%1").arg(i + 1), cImpresora);
        placeTwips(txtImp[size_t(i)], 1200, top, 4980, 375);
        txtImp[size_t(i)]->setFrameShape(QFrame::Panel);
        bImp[size_t(i)] = tecla(cImpresora, QStringLiteral("bImp%1").arg(i + 1),
            QStringLiteral("..."), 6240, top, 720, 375);
        connect(bImp[size_t(i)], &TouchButton::activated, this, [this, i] { bImp_Click(i); });
        connect(txtImp[size_t(i)], &Label::clicked, this, [this, i] { bImp_Click(i); });
    }

    auto casilla = [this](QWidget *padre, const QString &nombre, const QString &texto, int left,
                       int top, int width) {
        auto *c = new QCheckBox(texto, padre);
        c->setObjectName(nombre);
        placeTwips(c, left, top, width, 330);
        return c;
    };
    auto *opciones
        = new QGroupBox(QStringLiteral("Actualizar opción a todos los productos"), cFicha);
    placeTwips(opciones, 120, 5640, 7110, 2340);
    Check1 = casilla(opciones, QStringLiteral("Check1"),
        QStringLiteral("Aplicar a todos los Productos de esta Familia."), 120, 270, 6870);
    CheckSelecTarifas = casilla(opciones, QStringLiteral("CheckSelecTarifas"),
        QStringLiteral("Activo Selección Tarifas"), 120, 600, 2700);
    cNoEnviaConsumos = casilla(opciones, QStringLiteral("cNoEnviaConsumos"),
        QStringLiteral("No enviar consumos de esta Familia"), 3000, 600, 3990);
    cActualizaUnidad = casilla(opciones, QStringLiteral("cActualizaUnidad"),
        QStringLiteral("Actualizar Familia a: "), 120, 930, 6870);
    cTipoUnidad = casilla(opciones, QStringLiteral("cTipoUnidad"),
        QStringLiteral("Preguntar Tipo de Unidad de Compra (Botella/Chupito/Copa/Combinado)"), 360,
        1230, 6630);
    cTipoUnidad->setToolTip(cTipoUnidad->text());
    QFont menor = cTipoUnidad->font();
    menor.setPointSizeF(menor.pointSizeF() - 1);
    cTipoUnidad->setFont(menor);
    cTipo = casilla(
        opciones, QStringLiteral("cTipo"), QStringLiteral("Cambiar Tipo a :"), 120, 1560, 2040);
    Combo1 = new QComboBox(opciones);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(
        { QStringLiteral("Comida"), QStringLiteral("Bebida"), QStringLiteral("Otros") });
    placeTwips(Combo1, 2220, 1530, 1500, 360);
    frPorcentaje = new QFrame(opciones);
    frPorcentaje->setObjectName(QStringLiteral("frPorcentaje"));
    placeTwips(frPorcentaje, 120, 1890, 6870, 420);
    auto porcentaje = [this](const QString &nombre, const QString &texto, int left) {
        auto *l = new QLabel(texto, frPorcentaje);
        placeTwips(l, left, 30, 900, 360);
        auto *t = new TextField(nombre, frPorcentaje);
        placeTwips(t, left + 900, 0, 900, 390);
        t->setText(QStringLiteral("0,00"));
        return t;
    };
    txtPor_Comida = porcentaje(QStringLiteral("txtPor_Comida"), QStringLiteral("Comida:"), 0);
    txtPor_Bebida = porcentaje(QStringLiteral("txtPor_Bebida"), QStringLiteral("Bebida:"), 1890);
    txtPor_Otros = porcentaje(QStringLiteral("txtPor_Otros"), QStringLiteral("Otros:"), 3780);
    connect(cTipo, &QCheckBox::toggled, this, [this] { cTipo_Click(); });
    // toggled fires only on a change, and the box starts unticked, so without this call Combo1 and
    // the percentages would begin enabled.
    cTipo_Click();

    bAceptar = tecla(
        cFicha, QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 3840, 8040, 1620, 540);
    bCancelar = tecla(
        cFicha, QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), 5580, 8040, 1620, 540);

    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCódigo); });
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripción); });
    connect(bOrdenCocina, &TouchButton::activated, this,
        [this] { m_ficha->abreNumerico(cOrdenCocina); });
    connect(bDpto, &TouchButton::activated, this, [this] { bDpto_Click(); });
    connect(bBoton, &TouchButton::activated, this, [this] { bBoton_Click(); });
    // A click on the label is passed on only if the button under it is enabled; otherwise the
    // colours could be changed outside an edit.
    connect(lBoton, &Label::clicked, this, [this] {
        if (bBoton->isEnabled())
            bBoton_Click();
    });
    connect(Label3, &Label::clicked, this, [this] {
        if (Label3->isEnabled())
            bBoton_Click();
    });
    connect(cCodDpto, &Label::changed, this, [this] { cCodDpto_Change(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });

    // The sample needs its tags from the start, because leeMuestra and the save read them.
    // bAlta_Click begins a new family with the same pair.
    dialogs::pintaMuestra(bBoton, lBoton, dialogs::ColoresMuestra { 15, 0 });
}

void frmCateg::muestraModal(Form *llamador)
{
    Forms::runOnce<frmCateg>(llamador);
}

// The flag must be set before the window opens as a picker. Aceptar, Cancelar and Cerrar put it
// back to 0 when they close the window, so the next opening is for maintenance unless it is set
// again.
bool frmCateg::esSelector()
{
    return terminal::lRecargaPaneles != 0;
}

void frmCateg::onLoad()
{
    // Set at each load, not in the constructor, so that a window loaded again reads the list
    // afresh on its first activation.
    m_primeraActivacion = true;
    VentanaMantenimiento::ajustaPantalla(*this);
}

// Reads the families again into Data1. It only replaces the rows; callers follow it with
// habilitaLista and muestraFila to bring the keys and the card up to date.
void frmCateg::cargaLista()
{
    // Only the product window and the panel editor keep to the terminal's departments.
    std::optional<std::vector<int>> dptos;
    const QString llamador = callerName();
    if ((llamador == QLatin1String("frmCfgPa") || llamador == QLatin1String("frmProd"))
        && terminal::Param.lAccesoDptos != QLatin1String("0")) {
        // An engaged list limits the query to these departments, while an absent one sets no
        // limit. A 0 ends the list: 3, 7, 0, 5 gives 3 and 7.
        dptos.emplace();
        for (qint16 d : dialogs::DptosAccesibles()) {
            if (d == 0)
                break;
            dptos->push_back(d);
        }
    }
    auto filas = data::ListaCategorias(terminal::ConexionBD(), dptos);
    if (!filas.ok()) {
        common::MuestraFallo({}, filas.error(), QStringLiteral("Error"));
        return;
    }
    Data1->setRows(*filas);
}

void frmCateg::onActivate()
{
    // The list is read once per load. Later activations, such as the return from a dialog, must
    // not reload it, or the current row and an open edit would be disturbed.
    if (m_primeraActivacion) {
        m_primeraActivacion = false;
        cargaLista();
        habilitaLista();
        muestraFila();
    }
    aplicaDisposicion();
    // As a picker the window looks for the family already in the caller's control. Both sides are
    // compared as trimmed text, so "12 " finds the family 12; an empty control starts no search.
    if (esSelector()) {
        const QString buscado = controlValue(oControl).trimmed();
        if (!buscado.isEmpty()) {
            Data1->findNext([&buscado](const QSqlRecord &r) {
                return r.value(QStringLiteral("IdCategoria")).toString().trimmed() == buscado;
            });
        }
    }
}

// Depends on the global flag and on whether an edit is open, so it has to run again after ponModo,
// as bCancelar_Click and bAceptar_Click do.
void frmCateg::aplicaDisposicion()
{
    const bool selector = esSelector();
    pConsulta->setVisible(selector);
    cFicha->setVisible(!selector);
    for (QWidget *w : { static_cast<QWidget *>(bArribaM), static_cast<QWidget *>(bAbajoM),
             static_cast<QWidget *>(bBuscar) })
        w->setVisible(true);
    // These keys are hidden both in the picker and during an edit. In the picker, bAceptar2 and
    // bCancelar2 take their place.
    for (QWidget *w : { static_cast<QWidget *>(bAlta), static_cast<QWidget *>(bModificar),
             static_cast<QWidget *>(bEliminar), static_cast<QWidget *>(bCerrar) })
        w->setVisible(!selector && !m_ficha->editando());
    bAceptar2->setDefault(selector);
    if (selector) {
        // construyeLista put this frame at 6720, over the arrow keys. Here it goes down to 7620,
        // the row of Añadir and Cerrar, hidden in this mode, so the arrows remain usable.
        placeTwips(pConsulta, 120, 7620, 5010, 780);
        resize(twips(kAnchoSelector), cGrid->geometry().bottom() + twips(120));
    }
}

void frmCateg::habilitaLista()
{
    const bool filas = !Data1->isEmpty();
    for (QWidget *w : { static_cast<QWidget *>(bArribaM), static_cast<QWidget *>(bAbajoM),
             static_cast<QWidget *>(bModificar), static_cast<QWidget *>(bEliminar) })
        w->setEnabled(filas);
}

void frmCateg::muestraFila()
{
    // During an edit a row change must not overwrite what has been typed. Code that wants the card
    // refilled after saving therefore leaves the editing mode first.
    if (m_ficha->editando() || Data1->currentRow() < 0)
        return;
    // A Null in the code, description, department or order leaves the card as it was; only the
    // printers below are cleared by one.
    const QVariant id = Data1->value(QStringLiteral("IdCategoria"));
    if (!id.isNull())
        cCódigo->setText(id.toString().trimmed());
    const QVariant descripcion = Data1->value(QStringLiteral("Descripcion"));
    if (!descripcion.isNull())
        cDescripción->setText(descripcion.toString());

    // Each colour alone: a value the palette has not leaves that part of the sample as it was.
    dialogs::ColoresMuestra muestra = dialogs::leeMuestra(bBoton, lBoton);
    if (auto texto = numeroPaleta(Data1->value(QStringLiteral("CTexto"))))
        muestra.texto = *texto;
    // A custom family takes its colour from the three components and never from CFondo, even when
    // the components cannot be read; then the background stays as it was. With 255, 128 and 0 the
    // sample becomes that orange and is marked custom.
    if (marcado(Data1->value(QStringLiteral("Personalizado")))) {
        const auto rgb
            = dialogs::colorDeTextos(Data1->value(QStringLiteral("RGBFondoR")).toString(),
                Data1->value(QStringLiteral("RGBFondoG")).toString(),
                Data1->value(QStringLiteral("RGBFondoB")).toString());
        if (rgb) {
            muestra.personalizado = true;
            muestra.r = rgb->red();
            muestra.g = rgb->green();
            muestra.b = rgb->blue();
        }
    } else if (auto fondo = numeroPaleta(Data1->value(QStringLiteral("CFondo")))) {
        // The sample started from what the card showed before, so the custom mark has to be taken
        // off or the earlier components would still apply.
        muestra.personalizado = false;
        muestra.fondo = *fondo;
    }
    dialogs::pintaMuestra(bBoton, lBoton, muestra);

    const QVariant dpto = Data1->value(QStringLiteral("DptoProduccion"));
    if (!dpto.isNull())
        cCodDpto->setCaption(QString::number(dpto.toInt()));
    const QVariant orden = Data1->value(QStringLiteral("OrdenPlatoCocina"));
    if (!orden.isNull())
        cOrdenCocina->setText(QString::number(orden.toInt()));
    // Null becomes an empty caption here, so a family without a printer does not show the one of
    // the row before.
    for (int i = 0; i < 4; ++i) {
        const QVariant imp = Data1->value(QStringLiteral("Impresora%1").arg(i + 1));
        txtImp[size_t(i)]->setCaption(imp.isNull() ? QString() : imp.toString());
    }
}

void frmCateg::cCodDpto_Change()
{
    VentanaMantenimiento::muestraNombreDpto(*cCodDpto, *cDpto);
}

// The new type and its percentages can be entered only while the change of type is ticked;
// bAceptar_Click does not read the percentages otherwise.
void frmCateg::cTipo_Click()
{
    Combo1->setEnabled(cTipo->isChecked());
    frPorcentaje->setEnabled(cTipo->isChecked());
}

void frmCateg::bArribaM_Click()
{
    VentanaMantenimiento::anterior(*Data1);
}

void frmCateg::bAbajoM_Click()
{
    VentanaMantenimiento::siguiente(*Data1);
}

void frmCateg::bAlta_Click()
{
    cCódigo->clear();
    cDescripción->clear();
    dialogs::pintaMuestra(bBoton, lBoton, dialogs::ColoresMuestra { 15, 0 });
    cCódigo->setReadOnly(false);
    m_ficha->ponModo(ModoMantenimiento::Alta);
}

void frmCateg::bModificar_Click()
{
    // The code is the key the change is saved under, so it can be typed only when adding.
    cCódigo->setReadOnly(true);
    m_ficha->ponModo(ModoMantenimiento::Modificacion);
}

void frmCateg::bCancelar_Click()
{
    if (Data1->currentRow() >= 0) {
        const QVariant id = Data1->value(QStringLiteral("IdCategoria"));
        if (!id.isNull())
            cCódigo->setText(id.toString().trimmed());
        const QVariant descripcion = Data1->value(QStringLiteral("Descripcion"));
        if (!descripcion.isNull())
            cDescripción->setText(descripcion.toString());
        // Only the colours go back: the tags keep what was chosen.
        const auto fondo = numeroPaleta(Data1->value(QStringLiteral("CFondo")));
        const auto texto = numeroPaleta(Data1->value(QStringLiteral("CTexto")));
        const dialogs::ColoresMuestra tags = dialogs::leeMuestra(bBoton, lBoton);
        dialogs::pintaBotonRgb(bBoton, lBoton,
            fondo ? dialogs::colorPaleta(*fondo) : tags.colorFondo(),
            texto ? dialogs::colorPaleta(*texto) : tags.colorTexto());
    }
    cCódigo->setReadOnly(false);
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    // The layout comes last, because it shows the list's keys again only when editando() is
    // already false.
    aplicaDisposicion();
}

void frmCateg::bAceptar_Click()
{
    const bool alta = m_ficha->modo() == ModoMantenimiento::Alta;
    // Without both values the method ends here, with the edit still open and nothing saved.
    const auto leidos = VentanaMantenimiento::leeCodigoYDescripcion(cCódigo, cDescripción);
    if (!leidos)
        return;
    const auto &[codigo, descripcion] = *leidos;

    data::FichaCategoria ficha;
    ficha.idCategoria = codigo;
    ficha.descripcion = descripcion;
    // The colours are read from the tags that pintaMuestra left. The text colour is one palette
    // number, but the background tag goes on as text because it can stand for a number or for
    // three components.
    ficha.cTexto = dialogs::tagControl(lBoton).trimmed().toInt();
    ficha.fondo = dialogs::tagControl(bBoton);
    for (int i = 0; i < 4; ++i)
        ficha.impresoras[size_t(i)] = txtImp[size_t(i)]->caption();
    ficha.ordenPlatoCocina = cOrdenCocina->text().trimmed().toInt();
    ficha.dptoProduccion = cCodDpto->caption().trimmed().toInt();

    data::CambiosFamilia cambios;
    cambios.unidadCompra = cActualizaUnidad->isChecked();
    cambios.preguntaUnidad = cTipoUnidad->isChecked();
    cambios.aplicaATodos = Check1->isChecked();
    cambios.selecTarifas = CheckSelecTarifas->isChecked();
    cambios.cambiaTipo = cTipo->isChecked();
    cambios.tipo = Combo1->currentText();
    cambios.noEnviaConsumos = cNoEnviaConsumos->isChecked();
    // The percentages matter only for a change to Otros. In all other cases the boxes are not
    // read, so a wrong amount in them cannot stop the save.
    if (cambios.cambiaTipo && cambios.tipo == QLatin1String("Otros")) {
        struct Caja
        {
            TextField *caja;
            const char *rotulo;
            platform::Importe *destino;
        };
        const Caja cajas[] = {
            { txtPor_Comida, "Comida:", &cambios.porcentajes.comida },
            { txtPor_Bebida, "Bebida:", &cambios.porcentajes.bebida },
            { txtPor_Otros, "Otros:", &cambios.porcentajes.otros },
        };
        // The first amount that cannot be read ends the save before anything reaches the database,
        // and the focus goes to its box.
        for (const Caja &c : cajas) {
            auto valor = data::LeeImporteCasilla(c.caja->text(), QString::fromUtf8(c.rotulo));
            if (!valor.ok()) {
                common::MuestraFallo({}, valor.error(), valor.code());
                c.caja->setFocus();
                return;
            }
            *c.destino = *valor;
        }
    }

    const auto modo = alta ? data::ModoFicha::Alta : data::ModoFicha::Modificacion;
    // Two results in one: guardaCambio may return nothing, and then the method leaves without a
    // message of its own; otherwise it carries the result of GuardaCategoria, whose error is
    // shown. In both cases this method leaves the edit open with what was typed.
    const auto guardado = m_ficha->guardaCambio(
        [&] { return data::GuardaCategoria(terminal::ConexionBD(), ficha, modo, cambios); });
    if (!guardado)
        return;
    if (!guardado->ok()) {
        common::MuestraFallo({}, guardado->error(), guardado->code());
        return;
    }
    const QString hecho = QStringLiteral("Cambio Realizado Correctamente");
    const QString titulo = QStringLiteral("Actualización de Datos");
    if (cambios.unidadCompra)
        common::MuestraAviso(hecho, titulo, kFalso);
    if (cambios.cambiaTipo) {
        common::MuestraAviso(hecho, titulo, kFalso);
        Check1->setChecked(false);
    }

    cCódigo->setReadOnly(false);
    // The order matters from here. Consultation comes first, because muestraFila does nothing
    // during an edit; then the reload, the search for the saved code among the new rows, and last
    // the keys and the card.
    m_ficha->ponModo(ModoMantenimiento::Consulta);
    cargaLista();
    const QString buscado = QString::number(ficha.idCategoria);
    Data1->findFirst([&buscado](const QSqlRecord &r) {
        return r.value(QStringLiteral("IdCategoria")).toString().trimmed() == buscado;
    });
    habilitaLista();
    aplicaDisposicion();
    muestraFila();
}

void frmCateg::bEliminar_Click()
{
    if (Data1->currentRow() < 0)
        return;
    const QVariant id = Data1->value(QStringLiteral("IdCategoria"));
    const QString mensaje = QStringLiteral("Se va a eliminar el registro : ") + u'\n'
        + QString(50, u'-') + u'\n' + QStringLiteral("Categoria: ") + id.toString().trimmed()
        + u'\n' + QStringLiteral("Descripción: ")
        + Data1->value(QStringLiteral("Descripcion")).toString();
    // Only the answer -1 goes on to the deletion; any other leaves everything as it is.
    if (common::PreguntaMensaje(mensaje, 48, QStringLiteral("Eliminar")) != -1)
        return;
    const Status borrado = data::EliminaCategoria(terminal::ConexionBD(), id.toInt());
    if (!borrado.ok()) {
        common::MuestraFallo({}, borrado.error(), borrado.code());
        return;
    }
    cargaLista();
    habilitaLista();
    muestraFila();
}

// With no current row the caller's control keeps its value, though the window still closes as
// accepted. The flag goes back to 0 before closing, so that it does not turn the next opening into
// a picker.
void frmCateg::bAceptar2_Click()
{
    if (Data1->currentRow() >= 0)
        setControlValue(oControl, Data1->value(QStringLiteral("IdCategoria")).toString().trimmed());
    terminal::lRecargaPaneles = 0;
    accept();
}

void frmCateg::bCancelar2_Click()
{
    terminal::lRecargaPaneles = 0;
    reject();
}

void frmCateg::bCerrar_Click()
{
    terminal::lRecargaPaneles = 0;
    reject();
}

dialogs::ColoresMuestra frmCateg::muestraActual() const
{
    dialogs::ColoresMuestra muestra = dialogs::leeMuestra(bBoton, lBoton);
    // A custom family opens the picker on its own stored components.
    if (Data1->currentRow() >= 0 && marcado(Data1->value(QStringLiteral("Personalizado")))) {
        muestra.personalizado = true;
        muestra.r = Data1->value(QStringLiteral("RGBFondoR")).toInt();
        muestra.g = Data1->value(QStringLiteral("RGBFondoG")).toInt();
        muestra.b = Data1->value(QStringLiteral("RGBFondoB")).toInt();
    }
    return muestra;
}

// Repaints the sample and with it the tags, which is what bAceptar_Click and the change entries
// read later. Nothing is saved until then.
void frmCateg::tomaMuestra(const dialogs::ColoresMuestra &muestra)
{
    dialogs::pintaMuestra(bBoton, lBoton, muestra);
}

void frmCateg::bBoton_Click()
{
    // The window passes itself, so the picker can start from muestraActual and hand the choice to
    // tomaMuestra.
    frmColores::elige(objectName(), *this);
}

void frmCateg::bDpto_Click()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cDpto);
    Forms::unload<dialogs::frmDptos>();
}

// The label is both the question and the answer: frmPrint receives it and the choice is read from
// its caption afterwards. The earlier text is kept to put back a choice that cannot print orders,
// so a row that held a kitchen printer still holds it after picking the workbook.
void frmCateg::bImp_Click(int indice)
{
    Label *caja = txtImp[size_t(indice)];
    const QString antes = caja->caption();
    Forms::llamaModal<dialogs::frmPrint>(this, caja);
    Forms::unload<dialogs::frmPrint>();
    // A kitchen order is paper: the screen and the workbook are choices of the listings.
    const QString elegida = caja->caption();
    if (elegida == printing::kExcel || elegida == printing::kPorPantalla) {
        caja->setCaption(antes);
        common::MuestraAviso(elegida + QStringLiteral(" no imprime comandas: elija una impresora."),
            QStringLiteral("Impresoras de Comandas"), QStringLiteral("Falso"));
    }
}

} // namespace kuz::maintenance
