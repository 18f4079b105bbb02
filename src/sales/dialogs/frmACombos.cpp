/*
 * Collects the dishes of one set-menu line, group by group, and books them together when the
 * dialog is accepted. The first activation counts what each group already holds and loads the
 * first group's keys, so the caller must have set frm, nID_Menu, lModiMenu, cCategoría and cCódigo
 * by then. A press on a dish's caption writes a row to the working list and raises its group's
 * counter; taking a dish out lowers it, and refresca shows both in the grid and the tabs. The
 * group on show lives in the global terminal::nPaginaBotones, which also indexes nPlatosGrupo.
 * Accepting turns the working rows into table lines while the sales screen holds the table.
 */
#include "sales/dialogs/frmACombos.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/mesas/ConsultasMesa.h"
#include "data/tira/LineaTira.h"
#include "data/tira/PlatosMenu.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmDesc.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QGroupBox>
#include <QResizeEvent>

namespace kuz::sales {

using namespace platform;

namespace {

// Must match the size of nPlatosGrupo, which is indexed up to this bound without a further check.
constexpr int kGrupos = 8;
constexpr int kColumnas = 7;
constexpr int kMarco = 8; // pixels of a dish key around its caption

} // namespace

// The handler given to the base serves the frame of a dish key; presses on the caption arrive
// through eventFilter and go to bBoton_Click instead.
frmACombos::frmACombos()
    : DialogoOpciones(QStringLiteral("frmACombos"), [this](int i) { bBotonMarco_Click(i); })
{
    setWindowTitle(QStringLiteral("Selecciona Articulos Menú"));
    // The groups above the dishes, seven dishes to a row; at the right the menu product, the
    // chosen dishes and the actions.
    fGrupos = new QFrame(this);
    fGrupos->setObjectName(QStringLiteral("fGrupos"));
    placeTwips(fGrupos, 60, 60, 9720, 1260);
    fGrupos->lower();
    for (int i = 0; i < kGrupos; ++i) {
        auto *b = new TouchButton(QStringLiteral("bBotonp"), QString(), this);
        b->setProperty("index", i);
        placeTwips(b, 120 + 1200 * i, 180, 1140, 1020);
        bBotonp.set(i, b);
        auto *l = creaRotulo(b, QStringLiteral("lBotonp"), i);
        placeTwips(l, 15, 15, 1110, 660);
        lBotonp.set(i, l);
        auto *s = new QLabel(b);
        s->setObjectName(QStringLiteral("sPanels"));
        s->setAlignment(Qt::AlignCenter);
        // The counter lies on top of its key, so it lets touches through; otherwise a press on the
        // lower part of a tab would not reach bBotonp_Click.
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeTwips(s, 15, 675, 1110, 330);
        s->setVisible(false);
        sPanels.set(i, s);
        connect(b, &TouchButton::activated, this, [this, i] { bBotonp_Click(i); });
    }
    for (int i = 0; i < kSlotsOpcion; ++i) {
        TouchButton *b = bBoton(i);
        // Position by row and column: key 8 is column 1 of row 1, so its left is 120 + 1380 = 1500
        // and its top 1440 + 1245 = 2685.
        placeTwips(b, 120 + (i % kColumnas) * 1380, 1440 + (i / kColumnas) * 1245, 1320, 1185);
        // The caption books the dish; the frame it leaves free only chooses it.
        lBoton(i)->setGeometry(b->rect().adjusted(kMarco, kMarco, -kMarco, -kMarco));
        // The caption has to receive the mouse itself for the event filter to see it. Left
        // transparent, a press there would fall through to the key and merely add to the choice
        // text.
        lBoton(i)->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        lBoton(i)->installEventFilter(this);
    }
    creaMarcas(this);
    Line1 = lineaMarca(this, QStringLiteral("Line1"));
    Line2 = lineaMarca(this, QStringLiteral("Line2"));

    auto *fProducto = new QGroupBox(QStringLiteral("Producto Seleccionado"), this);
    fProducto->setObjectName(QStringLiteral("fProducto"));
    placeTwips(fProducto, 9900, 60, 5340, 1620);
    // The base's labels and sample are placed inside this box but already existed when it was
    // created, so without lowering it the box would be stacked over them.
    fProducto->lower();
    auto *lCodigo = new QLabel(QStringLiteral("Código:"), this);
    lCodigo->setObjectName(QStringLiteral("lCodigo"));
    placeTwips(lCodigo, 10020, 420, 1260, 300);
    placeTwips(cCódigo, 11280, 420, 1500, 300);
    auto *lDescripcion = new QLabel(QStringLiteral("Descripción:"), this);
    lDescripcion->setObjectName(QStringLiteral("lDescripcion"));
    placeTwips(lDescripcion, 10020, 780, 1260, 300);
    placeTwips(cDesc, 10020, 1080, 2880, 480);
    cDesc->setWordWrap(true);
    placeTwips(bMuestra, 13020, 360, 2100, 1200);
    lMuestra->setGeometry(bMuestra->rect());

    Data1 = new RecordSet(terminal::ConexionBD(), this);
    Data1->setObjectName(QStringLiteral("Data1"));
    dxDBGrid1 = new BoundGrid(QStringLiteral("dxDBGrid1"), *Data1, this);
    placeTwips(dxDBGrid1, 9900, 1800, 5340, 5220);
    // Persona is hidden but keeps column 0, so the visible columns are 1 to 4. The formatter
    // below, the widths and the columns kept whole in ajustaControles count on these positions.
    dxDBGrid1->addColumn(QStringLiteral("Persona"), QStringLiteral("Persona"), 0);
    dxDBGrid1->setColumnVisible(0, false);
    dxDBGrid1->addColumn(QStringLiteral("Sec."), QStringLiteral("Secuencia"), twips(600),
        Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->addColumn(QStringLiteral("Desc."), QStringLiteral("Desc2"), twips(2880));
    dxDBGrid1->addColumn(QStringLiteral("Uni."), QStringLiteral("Unidades"), twips(600),
        Qt::AlignRight | Qt::AlignVCenter);
    dxDBGrid1->addColumn(QStringLiteral("Importe"), QStringLiteral("Importe"), twips(960),
        Qt::AlignRight | Qt::AlignVCenter);
    // A value that cannot be read as an amount leaves the cell blank instead of showing a false
    // zero.
    dxDBGrid1->setColumnFormatter(4, [](const QVariant &valor) {
        const auto importe = Importe::fromVariant(valor);
        return importe.ok() ? importe->toString(2) : QString();
    });
    PintaCeldasLinea(*dxDBGrid1);

    auto *lUnidades = new QLabel(QStringLiteral("Unidades:"), this);
    lUnidades->setObjectName(QStringLiteral("lUnidades"));
    placeTwips(lUnidades, 9900, 7320, 1200, 360);
    cUnidadPlato = new TextField(QStringLiteral("cUnidadPlato"), this);
    cUnidadPlato->setText(QStringLiteral("1"));
    // Units are entered through the keypad that eventFilter opens, not typed into the box;
    // AgregaPlatoMenu sets it back to 1 for the next dish.
    cUnidadPlato->setReadOnly(true);
    placeTwips(cUnidadPlato, 11160, 7260, 900, 480);
    cUnidadPlato->installEventFilter(this);
    bAnulaCargoMenu
        = new TouchButton(QStringLiteral("bAnulaCargoMenu"), QStringLiteral("Anular plato"), this);
    placeTwips(bAnulaCargoMenu, 12840, 7140, 2400, 1020);
    connect(bAnulaCargoMenu, &TouchButton::activated, this, [this] { bAnulaCargoMenu_Click(); });

    // The actions: only the accept key is left there once the dialog shows, beside the choice.
    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 9900, 8340, 5340, 3060);
    fAcciones->lower();
    cElección = new Label(QStringLiteral("cElección"), this);
    cElección->setWordWrap(true);
    cElección->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cElección->setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    placeTwips(cElección, 10020, 8700, 5100, 1260);
    cElección->hide();
    connect(cElección, &Label::clicked, this, &frmACombos::cElección_Click);
    // The pointer is taken by reference because the helper fills in the member itself.
    auto tecla
        = [this](TouchButton *&b, const char *nombre, const QString &texto, int left, int top) {
              b = new TouchButton(QString::fromLatin1(nombre), texto, this);
              placeTwips(b, left, top, 2460, 1200);
          };
    tecla(bCancelar, "bCancelar", QStringLiteral("Cancelar"), 10020, 10080);
    // This key and the next three share one place. onActivate hides the first three of them and
    // moves bAceptar to where bCancelar stood, so they are not seen overlapping.
    tecla(bEliminar2, "bEliminar2", QStringLiteral("Eliminar"), 12660, 10080);
    tecla(bAbrir, "bAbrir", QStringLiteral("Abrir"), 12660, 10080);
    tecla(bGuardar, "bGuardar", QStringLiteral("Guardar"), 12660, 10080);
    tecla(bAceptar, "bAceptar", QStringLiteral("Aceptar"), 12660, 10080);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { reject(); });
}

// Adds the group tabs and the sample to what the base describes, so that the panel functions can
// work on dishes and groups alike. It hands out addresses of members, valid only while the dialog
// lives.
panel::ControlesPanel frmACombos::controles() const
{
    panel::ControlesPanel p = DialogoOpciones::controles();
    p.bBotonp = &bBotonp;
    p.lBotonp = &lBotonp;
    p.sPanels = &sPanels;
    p.muestra = bMuestra;
    return p;
}

void frmACombos::aviso(const QString &texto)
{
    common::MuestraAviso(texto, windowTitle(), QStringLiteral("Falso"));
}

void frmACombos::onActivate()
{
    // Activation can come again when a keypad or another dialog closes. The flag is never raised
    // again, so that return neither jumps back to the first group nor recounts the dishes.
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    // Only the accept key is left among the actions, where cancel stood, under the choice.
    bCancelar->hide();
    // The design caption until it shows; while dishes are chosen it asks for them.
    setWindowTitle(QStringLiteral("Seleccione opciones"));
    bAceptar->move(bCancelar->pos());
    cElección->show();
    fAcciones->setTitle(QStringLiteral("Su elección"));
    for (TouchButton *b : { bEliminar2, bAbrir, bGuardar })
        b->hide();
    colocaJuntoAVentas();
    // The page number is a global and may hold a value left by another screen, so it is set before
    // anything reads it. cuentaPlatos then has to run before refresca, whose tab counters show
    // MaxPlatos and nPlatosGrupo.
    terminal::nPaginaBotones = 0;
    cuentaPlatos();
    const auto p = controles();
    panel::LimpiaBotones(p, true);
    panel::LimpiaPestanas(p, true);
    const Status s = panel::CargaBotonesCombo(p, cCategoría, cCódigo->caption().toInt(), 0);
    if (!s.ok())
        aviso(common::TextoFallo(s.error()));
    refresca();
}

void frmACombos::colocaJuntoAVentas()
{
    if (terminal::Param.lAjustarPantalla != u"0" && terminal::ProporcionAncho
        && terminal::ProporcionAlto) {
        const QSize antes = size();
        // The factor is the sales screen's proportion less 0.4: at 1.4 it is 1.0 and the size
        // stays as it is, the case the next test catches. It multiplies the current size, so a
        // second call would scale an already scaled window.
        resize(qRound(width() * (*terminal::ProporcionAncho - 0.4)),
            qRound(height() * (*terminal::ProporcionAlto - 0.4)));
        // A size that did not change sends no resize: the controls are fitted all the same.
        if (size() == antes || !isVisible())
            ajustaControles();
    }
    // After the fitting, so that the right edges meet whatever the new width.
    if (const QWidget *v = pantallaVentas(frm)) {
        // Right edges are matched by subtracting widths: a sales screen at x 0 and 1024 wide puts
        // a 700 wide dialog at x 324.
        const QRect r = v->geometry();
        setGeometry(r.x() + r.width() - width(), r.y(), width(), height());
    }
}

void frmACombos::resizeEvent(QResizeEvent *event)
{
    // Sizes set before the dialog is visible are not fitted here; colocaJuntoAVentas calls
    // ajustaControles itself in that case.
    DialogoOpciones::resizeEvent(event);
    if (isVisible())
        ajustaControles();
}

void frmACombos::ajustaControles()
{
    if (terminal::Param.lAjustarPantalla == u"0" || !terminal::ProporcionAncho
        || !terminal::ProporcionAlto)
        return;
    const double pa = *terminal::ProporcionAncho;
    escalaDiseno(pa - 0.4, *terminal::ProporcionAlto - 0.4);
    // Widths of columns 1 to 4, the hidden Persona being column 0. They grow with the full
    // proportion, not the one less 0.4: at 1.5 they become 38, 195, 23 and 45.
    const int anchos[] = { 25, 130, 15, 30 };
    for (int c = 0; c < 4; ++c)
        dxDBGrid1->setColumnWidth(c + 1, qRound(anchos[c] * pa));
    bool ok = false;
    // The size is kept as text in the settings; an empty, unreadable or non-positive one leaves
    // the grid's font alone, as a font needs a point size above zero.
    const int puntos = terminal::Param.lTamañoFuente.trimmed().toInt(&ok);
    if (ok && puntos > 0) {
        QFont f = dxDBGrid1->font();
        f.setPointSize(puntos);
        dxDBGrid1->setFont(f);
    }
    // The sequence, units and amount are never cut, nor their headings: the description gives
    // up what they need.
    dxDBGrid1->keepColumnsWhole(2, { 1, 3, 4 });
}

// Takes the starting counts from the database. Afterwards AgregaPlatoMenu and
// bAnulaCargoMenu_Click keep nPlatosGrupo up to date by hand, so a new way of adding or removing
// dishes must adjust it too.
void frmACombos::cuentaPlatos()
{
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    const QString comensales = v->cComensales->caption().trimmed();
    // Covers of "4" allow four dishes per group; a blank, "0" or unreadable caption still allows
    // one.
    MaxPlatos = comensales.isEmpty() ? 1 : qMax(1, comensales.toInt());
    const int dpto = v->cCodDpto->caption().trimmed().toInt();
    const QString mesa = v->cMesa->caption();
    // A group's dishes: those left unbooked in the list and, for a booked menu, its dish lines.
    for (int g = 0; g < kGrupos; ++g) {
        // Zeroed before reading, so a group whose count fails, or a table without covers, starts
        // from 0 and not from an old figure.
        nPlatosGrupo[size_t(g)] = 0;
        if (comensales.isEmpty())
            continue;
        // Groups count from 0 here and courses from 1 in the database, hence g + 1.
        auto lista = data::CuentaPlatosTrabajo(terminal::ConexionBD(), dpto, mesa, nID_Menu, g + 1);
        Result<int> lineas = 0;
        // For a menu that is not yet booked the second count stays 0. It is also skipped when the
        // first one failed, so the notice below carries the error that really happened.
        if (lista.ok() && lModiMenu)
            lineas
                = data::CuentaPlatosMenu(terminal::ConexionBD(), dpto, mesa, g + 1, int(nID_Menu));
        if (!lista.ok() || !lineas.ok()) {
            aviso(common::TextoFallo(lista.ok() ? lineas.error() : lista.error()));
            continue;
        }
        nPlatosGrupo[size_t(g)] = *lista + *lineas;
    }
}

void frmACombos::refresca()
{
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    const int dpto = v->cCodDpto->caption().trimmed().toInt();
    const QString mesa = v->cMesa->caption();
    // IDMenu settles the order of rows with the same Secuencia, so the list does not shuffle
    // between two readings.
    Data1->setSource(QStringLiteral("SELECT * FROM cTiraAbiertaMenus WHERE Departamento = ? "
                                    "AND Mesa = ? AND ID = ? ORDER BY Secuencia, IDMenu"),
        { dpto, mesa, nID_Menu });
    Status s = Data1->refresh();
    if (s.ok()) {
        // The tabs ask back for a group's count through this callback, which reads the counters in
        // memory and not the database. They are reloaded only when the list could be read.
        panel::ContadorGrupos contador;
        contador.comensales = QString::number(MaxPlatos);
        contador.elegidos = [this](int t) -> Result<int> { return nPlatosGrupo[size_t(t)]; };
        s = panel::CargaGruposMenu(controles(), cCategoría, cCódigo->caption().toInt(), &contador);
    }
    if (!s.ok())
        aviso(common::TextoFallo(s.error()));
    // Has to follow the loading of the groups, since marcaPestanas passes over tabs with no
    // caption.
    marcaPestanas();
}

void frmACombos::marcaPestanas()
{
    // A group's caption in the sample's colours, the group shown in bold between two bars.
    for (int t = 0; t < bBotonp.count(); ++t) {
        if (lBotonp(t)->text().isEmpty())
            continue;
        lBotonp(t)->setStyleSheet(lMuestra->styleSheet());
        sPanels(t)->setStyleSheet(lMuestra->styleSheet());
        QFont letra = lBotonp(t)->font();
        letra.setBold(t == terminal::nPaginaBotones);
        lBotonp(t)->setFont(letra);
    }
    // With the global page outside the tabs there is no key to frame, so the bars stay where they
    // were.
    if (terminal::nPaginaBotones < 0 || terminal::nPaginaBotones >= bBotonp.count())
        return;
    const QWidget *b = bBotonp(terminal::nPaginaBotones);
    // The bars belong to the dialog, not to the key, so they are placed in its coordinates. The
    // gap is at least one pixel even where 10 twips round down to none.
    const int x = b->x() - qMax(1, twips(10));
    Line1->setGeometry(x, b->y() - qMax(1, twips(10)) - 2, b->width(), 3);
    Line2->setGeometry(x, b->y() + b->height() + twips(30) - 1, b->width(), 3);
    for (QFrame *l : { Line1, Line2 }) {
        l->show();
        // Raised so that neighbouring keys do not cover the bars.
        l->raise();
    }
}

void frmACombos::bBotonp_Click(int indice)
{
    // A tab without a caption holds no group; leaving here keeps the current page and its dishes.
    if (lBotonp(indice)->text().isEmpty())
        return;
    // Set before the keys are loaded because a dish pressed next is booked under this page and
    // counted against its limit.
    terminal::nPaginaBotones = indice;
    const auto p = controles();
    panel::LimpiaBotones(p, true);
    const Status s = panel::CargaBotonesCombo(p, cCategoría, cCódigo->caption().toInt(), indice);
    if (!s.ok())
        aviso(common::TextoFallo(s.error()));
    marcaPestanas();
}

void frmACombos::bBoton_Click(int indice)
{
    // Without lCombo a press on a caption books nothing, yet eventFilter still consumes it, so it
    // does not end up in the choice text either.
    if (lCombo)
        AgregaPlatoMenu(indice);
}

// Gives the person the dish is for, as text. It uses the sales screen unchecked, so the caller
// must have made sure there is one, as AgregaPlatoMenu does.
QString frmACombos::persona()
{
    fKUZ *v = pantallaVentas(frm);
    if (terminal::lPreguntaPosicionPlato) {
        if (terminal::Param.lMuestraBotonDesactivaAsignaPersona != 0
            && !v->SSDesactivaPersona->value()) {
            v->nPosPlato->setCaption(QStringLiteral("1"));
        } else {
            auto *teclado = Forms::get<dialogs::frmNum>();
            teclado->frm = this;
            // The keypad is pointed at the sales screen's own label, so the answer outlives this
            // dialog and is the starting value for the next dish.
            teclado->oControl = v->nPosPlato;
            teclado->setWindowTitle(QStringLiteral("Asigna Plato a Persona"));
            Modal::run(*teclado);
        }
    }
    // When the position is not asked for, this is simply what the sales screen already shows.
    return v->nPosPlato->caption();
}

// Books one dish into the working list. Whatever can refuse it is checked before the insert, and
// the group's counter moves only after the insert succeeded, so a failure leaves list and counters
// in step.
void frmACombos::AgregaPlatoMenu(int indice)
{
    fKUZ *v = pantallaVentas(frm);
    if (!v || indice < 0 || indice >= kSlotsOpcion || lBoton(indice)->text().isEmpty())
        return;
    const int g = terminal::nPaginaBotones;
    // A full group ignores the press without a notice: with two covers, the third dish of a group
    // goes no further than this.
    if (g < 0 || g >= kGrupos || nPlatosGrupo[size_t(g)] >= MaxPlatos)
        return;
    // A units box that is no number books nothing.
    const auto unidades = common::NumeroTecleado(cUnidadPlato->text().trimmed());
    // Put back to 1 as soon as the text is read, so that even a refused dish does not pass its
    // units on to the next one.
    cUnidadPlato->setText(QStringLiteral("1"));
    if (!unidades) {
        aviso(QStringLiteral("Las unidades no son un número"));
        return;
    }
    marcaTecla(indice);
    v->DescCombi.clear();
    v->CodCombi = v->CatCombi = 0;
    v->ImpCombi = Importe();
    v->cAtributo.clear();
    // These arrays run parallel to the keys, so the key's index gives the dish's category and
    // code; the range was checked at the top.
    const int categoria = CombinadoIdCategoria[size_t(indice)];
    const int codigo = CombinadoCodigo[size_t(indice)];
    const auto atributos = data::TieneAtributos(categoria, codigo);
    const auto suplemento = data::SuplementoMenuProducto(categoria, codigo);
    if (!atributos.ok() || !suplemento.ok()) {
        aviso(common::TextoFallo(atributos.ok() ? suplemento.error() : atributos.error()));
        return;
    }
    data::PeticionPlatoTrabajo t;
    t.departamento = v->cCodDpto->caption().trimmed().toInt();
    t.mesa = v->cMesa->caption();
    t.camarero = v->cCamarero->caption().trimmed().toInt();
    t.comensales = v->cComensales->caption();
    t.moneda = terminal::cMonedaDpto;
    t.categoria = categoria;
    t.producto = codigo;
    t.idOrigen = nID_Menu;
    t.idMenu = nID_Menu;
    // The course number, one above the page. bAnulaCargoMenu_Click reads it back to find the
    // counter to lower, so both must keep the same offset.
    t.orden = g + 1;
    t.esMensaje = false;
    t.unidades = *unidades;
    // The amount is the dish's supplement within the menu, not a price of its own.
    t.importe = *suplemento;
    // This may open a keypad, so it comes after the checks that could still refuse the dish. A
    // blank answer becomes person 0.
    t.persona = persona().trimmed().toInt();
    v->cDescLibre = QStringLiteral("Null");
    auto r = data::InsertaPlatoTrabajo(terminal::ConexionBD(), t);
    if (!r.ok()) {
        aviso(
            QStringLiteral("No se ha podido reservar el plato: ") + common::TextoFallo(r.error()));
        return;
    }
    // One dish counts once whatever its units: three units of a soup take one place in the group.
    ++nPlatosGrupo[size_t(g)];
    v->LeeMesas();
    refresca();
    if (!*atributos)
        return;
    // Stored as a dynamic property because the attributes dialog is handed this one next; it must
    // be set before that dialog opens.
    setProperty("nID_Menu", nID_Menu);
    frmAtrib::abreSobreTecla(*this, indice, categoria, codigo);
    refresca();
}

void frmACombos::bBotonMarco_Click(int indice)
{
    fKUZ *v = pantallaVentas(frm);
    if (!v || indice < 0 || indice >= kSlotsOpcion)
        return;
    marcaTecla(indice);
    // Emptied first, so that text left from an earlier dish is not taken for the answer to this
    // one.
    v->cDescLibre = QString();
    if (BotonDescLibre[size_t(indice)]) {
        auto *d = Forms::get<frmDesc>();
        d->frm = v;
        Modal::run(*d);
    }
    const QString libre = v->cDescLibre.value_or(QString());
    // Free text wins over the caption; leaving it empty falls back to the dish's name. Pressing
    // "Sopa" and then "Pan" gives "Sopa, Pan".
    const QString elemento = libre.isEmpty() ? lBoton(indice)->text() : libre;
    const QString texto = cElección->caption();
    cElección->setCaption(texto.isEmpty() ? elemento : texto + QStringLiteral(", ") + elemento);
}

void frmACombos::cElección_Click()
{
    // Only an answer of -1 empties the text; any other keeps the choice.
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar la selección?"), 32,
            QStringLiteral("Eliminar la selección"))
        == -1)
        cElección->setCaption(QString());
}

void frmACombos::cUnidadPlato_Click()
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = cUnidadPlato;
    Modal::run(*teclado);
}

bool frmACombos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cUnidadPlato && event->type() == QEvent::MouseButtonPress) {
        cUnidadPlato_Click();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant indice = watched->property("index");
        // Other controls, such as the tabs, carry an index as well, so the object must be the very
        // caption that index names. Returning true stops the press there; passed on, it would
        // reach the key below and add the dish to the choice text too.
        if (indice.isValid() && watched == lBoton(indice.toInt())) {
            bBoton_Click(indice.toInt());
            return true;
        }
    }
    return DialogoOpciones::eventFilter(watched, event);
}

void frmACombos::bAnulaCargoMenu_Click()
{
    if (Data1->currentRow() < 0)
        return;
    const QString plato = Data1->value(QStringLiteral("Desc2")).toString().trimmed();
    // A dish already booked as a table line can no longer be taken out from this list.
    if (Data1->value(QStringLiteral("CargadoPlatoMenu")).toInt() != 0) {
        aviso(QStringLiteral("El plato ya está cargado en la mesa: ") + plato);
        return;
    }
    // Read before the deletion, while the row is still the current one; refresca replaces the
    // rows.
    const int orden = Data1->value(QStringLiteral("Orden")).toInt();
    const bool mensaje = Data1->value(QStringLiteral("EsMensaje")).toInt() != 0;
    auto r = data::QuitaPlatoTrabajo(
        terminal::ConexionBD(), Data1->value(QStringLiteral("IDMenu")).toLongLong());
    // A result of 0 means no row was removed, which is told as a dish already booked since the
    // list was read. Otherwise the counter falls, never below 0: course 3 lowers nPlatosGrupo[2].
    // Messages do not take a place, so they leave the counters alone.
    if (!r.ok())
        aviso(QStringLiteral("No se ha podido anular el plato: ") + common::TextoFallo(r.error()));
    else if (*r == 0)
        aviso(QStringLiteral("El plato ya está cargado en la mesa: ") + plato);
    else if (!mensaje && orden >= 1 && orden <= kGrupos)
        nPlatosGrupo[size_t(orden - 1)] = qMax(0, nPlatosGrupo[size_t(orden - 1)] - 1);
    // Read again even after a failure, since the row on show may be out of date.
    refresca();
}

void frmACombos::bAceptar_Click()
{
    if (fKUZ *v = pantallaVentas(frm)) {
        // When a booked menu is being changed, the sales screen's attribute text is left as it is.
        if (!lModiMenu)
            v->cAtributo = cElección->caption();
        const int dpto = v->cCodDpto->caption().trimmed().toInt();
        const QString mesa = v->cMesa->caption();
        Result<int> r = 0;
        // The booking runs inside the sales screen's hold on the table and passes its result out
        // through r. Its failure is also returned, so that the holding call knows the write did
        // not succeed.
        const auto retenida = v->escribeRetenida(dpto, mesa, [&] {
            r = data::CargaPlatosMenu(
                terminal::ConexionBD(), dpto, mesa, nID_Menu, data::idKuzLinea());
            return r.ok() ? Status() : Status::failureOf(r);
        });
        // Covers a hold that failed before the booking ran, when r would still say 0 dishes
        // without an error.
        if (!retenida.ok())
            r = Result<int>::failureOf(retenida);
        // Nothing was booked then: the dishes stay in the list for the next acceptance.
        if (!r.ok())
            aviso(QStringLiteral("No se han podido cargar los platos del menú: ")
                + common::TextoFallo(r.error()));
    }
    accept();
}

} // namespace kuz::sales
