/*
 * Books a menu's dishes one by one, each as a table line the moment its caption is pressed. onLoad
 * takes the menu line's ID from the sales screen's current row, reads its dishes and fits the
 * window; the first onActivate then loads the keys. lBoton_Click is the main path: it works out
 * order, person, sequence and units, has the sales screen reserve the line, and reads everything
 * again before asking for attributes. A press on a key's rim books nothing and only extends the
 * choice text, which bAceptar_Click hands to the sales screen. Many inputs and results are fields
 * of that screen, shared with other dialogs.
 */
#include "sales/dialogs/frmAMenus.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/LineaTira.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Clock.h"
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
#include <QLabel>
#include <QScreen>

namespace kuz::sales {

using namespace platform;

namespace {

// The position in this list is the index bNum_Click receives: 0 to 9 are the digits themselves, so
// reordering the list would break that method.
const char *const kTeclas[13] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "C", ",", "B" };
// The keypad as a phone's: 7 8 9 / 4 5 6 / 1 2 3 / 0 , C B.
const int kFilaTecla[13] = { 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 3, 3, 3 };
// Read together with the row table: key "9" is row 0, column 2, so it lands at left 9500, top
// 2040, and "B", row 3, column 3, at 10500, 4200.
const int kColumnaTecla[13] = { 0, 0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 1, 3 };

// True means it failed and the user has been told, so a caller needs only to leave.
bool fallo(const Status &s, const QString &titulo)
{
    if (s.ok())
        return false;
    common::MuestraFallo(QString(), s.error(), titulo);
    return true;
}

template <typename T> bool fallo(const Result<T> &r, const QString &titulo)
{
    if (r.ok())
        return false;
    common::MuestraFallo(QString(), r.error(), titulo);
    return true;
}

} // namespace

frmAMenus::frmAMenus()
    : DialogoOpciones(QStringLiteral("frmAMenus"), [this](int i) { bBoton_Click(i); })
    , Data1(new RecordSet(terminal::ConexionBD(), this))
{
    setWindowTitle(QStringLiteral("Selecciona Articulos Menú"));
    setSizeTwips(15360, 7560);
    colocaPagina(120, 240);
    // The caption takes the touch that books; the rim of the tile left around it, the choice.
    for (int i = 0; i < lBoton.count(); ++i) {
        QLabel *l = lBoton(i);
        // With the caption opaque to the mouse, its presses reach eventFilter, which knows it by
        // its object name and index property.
        l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        l->setGeometry(bBoton(i)->rect().adjusted(6, 6, -6, -6));
        l->installEventFilter(this);
    }
    auto *fProducto = new QGroupBox(QStringLiteral("Producto Seleccionado"), this);
    fProducto->setObjectName(QStringLiteral("fProducto"));
    placeTwips(fProducto, 7500, 0, 7740, 1260);
    fProducto->lower();
    placeTwips(bMuestra, 7620, 240, 1500, 900);
    lMuestra->setGeometry(bMuestra->rect());
    auto *rCodigo = new QLabel(QStringLiteral("Código:"), this);
    placeTwips(rCodigo, 9240, 300, 1080, 300);
    placeTwips(cCódigo, 10320, 300, 1500, 300);
    auto *rDesc = new QLabel(QStringLiteral("Descripción"), this);
    placeTwips(rDesc, 9240, 720, 1080, 300);
    placeTwips(cDesc, 10320, 720, 4800, 300);

    cPanta = new TextField(QStringLiteral("cPanta"), this);
    cPanta->setAlignment(Qt::AlignRight);
    placeTwips(cPanta, 7500, 1320, 3960, 600);
    for (int i = 0; i < 13; ++i) {
        auto *b = new TouchButton(QStringLiteral("bNum"), QString::fromLatin1(kTeclas[i]), this);
        b->setProperty("index", i);
        placeTwips(b, 7500 + kColumnaTecla[i] * 1000, 2040 + kFilaTecla[i] * 720, 960, 660);
        connect(b, &TouchButton::activated, this, [this, i] { bNum_Click(i); });
        bNum.set(i, b);
    }

    auto *lUnidades = new Label(QStringLiteral("lUnidades"), this);
    lUnidades->setCaption(QStringLiteral("Unidades:"));
    placeTwips(lUnidades, 11760, 1440, 1440, 375);
    cUnidadPlato = new TextField(QStringLiteral("cUnidadPlato"), this);
    cUnidadPlato->setText(QStringLiteral("1"));
    cUnidadPlato->setAlignment(Qt::AlignRight);
    cUnidadPlato->installEventFilter(this);
    placeTwips(cUnidadPlato, 13200, 1320, 2040, 600);

    auto *lOrden = new Label(QStringLiteral("lOrden"), this);
    lOrden->setCaption(QStringLiteral("Orden"));
    placeTwips(lOrden, 11760, 2100, 3480, 375);
    for (int i = 0; i < 7; ++i) {
        auto *b = new ToggleButton(QStringLiteral("bOrden"), QString::number(i + 1), this);
        b->setProperty("index", i);
        b->setCheckable(true);
        // Four keys to a row: the fifth, i = 4, starts the second row at left 11760, top 3240.
        placeTwips(b, 11760 + (i % 4) * 870, 2520 + (i / 4) * 720, 810, 660);
        // At most one down: pressing one lets the others up, pressing it again lets it up.
        connect(b, &QPushButton::toggled, this, [this, i](bool down) {
            // Letting the other keys up below fires this handler for them with down false; leaving
            // here ends the chain.
            if (!down)
                return;
            for (int k = 0; k < bOrden.count(); ++k)
                if (k != i)
                    bOrden(k)->setValue(false);
        });
        bOrden.set(i, b);
    }

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 7500, 5040, 7740, 2400);
    // Child of the box, unlike the controls above, so its position and those of the action keys
    // are measured from the box's corner.
    cElección = new Label(QStringLiteral("cElección"), fAcciones);
    cElección->setWordWrap(true);
    cElección->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(cElección, 120, 300, 5160, 1980);
    cElección->hide();
    auto tecla = [this](const char *nombre, const char *texto, int left) {
        auto *b = new TouchButton(QString::fromLatin1(nombre), QString::fromUtf8(texto), fAcciones);
        placeTwips(b, left, 300, 2160, 1200);
        return b;
    };
    bCancelar = tecla("bCancelar", "Cancelar", 5460);
    bAceptar = tecla("bAceptar", "Aceptar", 3180);
    // This key and the next two share one place; onActivate hides all three.
    bGuardar = tecla("bGuardar", "Guardar", 900);
    bAbrir = tecla("bAbrir", "Abrir", 900);
    bEliminar2 = tecla("bEliminar2", "Eliminar", 900);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
}

// Chooses a dish's course order, 0 standing for none. By family, the family's order goes first and
// then the pressed key. By article, the family's order still goes first, then the product's, then
// the key. With neither setting the key alone decides. With family 0, product 2 and key index 3,
// the article rule gives 2 and the family rule gives 4.
int frmAMenus::ordenPlato(
    bool deFamilia, bool porArticulo, int ordenFamilia, int ordenProducto, int cinta)
{
    // Turns a key index into an order if it lies within the limit: index 2 gives 3, while -1, no
    // key down, gives 0. The limit depends on the case, so index 5 gives 6 under a limit of 5 but
    // 0 under a limit of 4.
    const auto porCinta
        = [cinta](int ultima) { return cinta >= 0 && cinta <= ultima ? cinta + 1 : 0; };
    if (deFamilia)
        return ordenFamilia != 0 ? ordenFamilia : porCinta(5);
    if (porArticulo) {
        if (ordenFamilia != 0)
            return ordenFamilia;
        return ordenProducto != 0 ? ordenProducto : porCinta(5);
    }
    return porCinta(4);
}

// Gives the index of the key that is down, or -1, which ordenPlato reads as no order chosen.
int frmAMenus::cintaPulsada() const
{
    for (int i = 0; i < bOrden.count(); ++i)
        if (bOrden(i)->value())
            return i;
    return -1;
}

void frmAMenus::onLoad()
{
    fKUZ *v = pantallaVentas(frm);
    // The menu line is the one selected on the sales screen. Its ID must be known before leeData1,
    // which filters by it.
    if (v && v->Data1->currentRow() >= 0)
        m_idMenu = v->Data1->value(QStringLiteral("ID")).toLongLong();
    leeData1();
    // Raised at each load, so that the next activation prepares the dialog again.
    lPrimeraActivacion = true;
    panel::LimpiaBotones(controles(), true);
    const QString ajuste = terminal::Param.lAjustarPantalla;
    if (!ajuste.isEmpty() && ajuste != u"0" && terminal::ProporcionAncho
        && terminal::ProporcionAlto) {
        // Proportion less 0.5: at 1.5 the window keeps its design size.
        const double fx = *terminal::ProporcionAncho - 0.5;
        const double fy = *terminal::ProporcionAlto - 0.5;
        const int puntos = terminal::Param.lTamañoNumeros.toInt();
        resize(qRound(width() * fx), qRound(height() * fy));
        escalaDiseno(fx, fy, [puntos](QWidget *w) {
            const QString n = w->objectName();
            // The display and the number keys get their own font size. A setting that is no number
            // reads as 0 and leaves them as they are.
            if (puntos > 0 && (n == u"cPanta" || n == u"bNum")) {
                QFont f = w->font();
                f.setPointSize(puntos);
                w->setFont(f);
            }
        });
    }
    // Against the right side of the sales screen, level with its top.
    if (v)
        move(v->x() + v->width() - width(), v->y());
    else
        centreOnScreen();
}

void frmAMenus::leeData1()
{
    fKUZ *v = pantallaVentas(frm);
    if (!v || v->cMesa->caption().isEmpty()) {
        // With no table there is nothing to ask the database, and the list is emptied so that rows
        // of an earlier table do not remain.
        Data1->setRows(Rows {});
        return;
    }
    Data1->setSource(QStringLiteral("SELECT * FROM cTiraAbiertaMenus WHERE Departamento = ? AND "
                                    "Mesa = ? AND ID = ? ORDER BY Secuencia"),
        { v->cCodDpto->caption().trimmed().toInt(), v->cMesa->caption(), m_idMenu });
    fallo(Data1->refresh(), windowTitle());
}

void frmAMenus::onActivate()
{
    // Coming back from a keypad or the options dialog changes nothing.
    if (!lPrimeraActivacion)
        return;
    bCancelar->hide();
    setWindowTitle(QStringLiteral("Seleccione opciones"));
    bAceptar->move(bCancelar->pos());
    cElección->show();
    fAcciones->setTitle(QStringLiteral("Su elección"));
    for (TouchButton *b : { bEliminar2, bAbrir, bGuardar })
        b->hide();
    fallo(panel::CargaBotonesCombo(controles(), cCategoría, cCódigo->caption().toInt(), 0),
        windowTitle());
    lPrimeraActivacion = false;
}

bool frmAMenus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cUnidadPlato) {
            pideUnidades();
            return true;
        }
        // The object name tells the dish captions from other watched labels. The press is
        // consumed, or it would go on to the key and be added to the choice text as well.
        if (auto *l = qobject_cast<QLabel *>(watched); l && l->objectName() == u"lBoton") {
            lBoton_Click(l->property("index").toInt());
            return true;
        }
    }
    return DialogoOpciones::eventFilter(watched, event);
}

void frmAMenus::pideUnidades()
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = cUnidadPlato;
    Modal::run(*teclado);
}

// Builds plain text and checks nothing, so a second comma is accepted here; lBoton_Click decides
// whether the text is a number.
void frmAMenus::bNum_Click(int indice)
{
    if (indice <= 9) {
        cPanta->setText(cPanta->text() + QString::number(indice));
    } else if (indice == 10) {
        cPanta->clear();
    } else if (indice == 11) {
        cPanta->setText(cPanta->text() + u',');
    } else if (terminal::Param.lTrabajaBarra != u"0") {
        if (terminal::Param.lPlanningMesas != u"0") {
            auto *teclado = Forms::get<dialogs::frmTeclado>();
            teclado->frm = this;
            teclado->oControl = cPanta;
            Modal::run(*teclado);
        } else {
            cPanta->setText(cPanta->text() + u'B');
        }
    }
}

// Books the dish under the caption. Each step before reservaLinea can still give up without a line
// written, which is why attributes, needing a booked line, come last.
void frmAMenus::lBoton_Click(int indice)
{
    marcaTecla(indice);
    fKUZ *v = pantallaVentas(frm);
    if (!v || lBoton(indice)->text().isEmpty())
        return;
    // The line built further down copies these fields from the sales screen, so what an earlier
    // combination left there would be booked with this dish.
    v->DescCombi.clear();
    v->CodCombi = v->CatCombi = 0;
    v->ImpCombi = Importe();
    const int categoria = CombinadoIdCategoria[size_t(indice)];
    const int producto = CombinadoCodigo[size_t(indice)];
    const QString titulo = windowTitle();

    data::LineaTira linea;
    auto familia = data::OrdenPlatoCategoria(categoria);
    if (fallo(familia, titulo))
        return;
    int propio = 0;
    // The product's own order is looked up only under the article rule; ordenPlato does not use it
    // otherwise, so it stays 0 and a query is saved.
    if (terminal::Param.lPonOrdenPlatosdeFamilia == u"0"
        && terminal::Param.lPonOrdenPlatosxArticulo != 0) {
        auto r = data::OrdenPlatoProducto(categoria, producto);
        if (fallo(r, titulo))
            return;
        propio = *r;
    }
    linea.orden = ordenPlato(terminal::Param.lPonOrdenPlatosdeFamilia != u"0",
        terminal::Param.lPonOrdenPlatosxArticulo != 0, *familia, propio, cintaPulsada());

    // The answer is left in the sales screen's nPosPlato, from where it goes into the line below.
    if (terminal::lPreguntaPosicionPlato) {
        if (terminal::Param.lMuestraBotonDesactivaAsignaPersona != 0
            && v->SSDesactivaPersona->value()) {
            v->nPosPlato->setCaption(QStringLiteral("1"));
        } else {
            auto *teclado = Forms::get<dialogs::frmNum>();
            teclado->frm = this;
            teclado->oControl = v->nPosPlato;
            teclado->setWindowTitle(QStringLiteral("Asigna Plato a Persona"));
            Modal::run(*teclado);
        }
    }

    // The number wanted: after the menu's own dishes, else after the table's lines;
    // insertOpenLine moves it up when another terminal took it meanwhile.
    int secuencia = 0;
    // The sales screen's row that gives the new line its covers, ticket number and state.
    int fila = v->Data1->currentRow();
    if (!Data1->isEmpty()) {
        Data1->moveLast();
        // A last dish with sequence 7 asks for 8.
        secuencia = Data1->value(QStringLiteral("Secuencia")).toInt() + 1;
    } else {
        if (fallo(v->Data1->refresh(), titulo))
            return;
        v->Data1->moveLast();
        // Taken anew because the refresh may have changed the rows, and the index read before it
        // might point to another line or none.
        fila = v->Data1->currentRow();
        // Without menu dishes the count of the table's lines serves: five lines ask for number 6.
        secuencia = v->Data1->rowCount() + 1;
    }
    if (fila >= 0) {
        linea.comensales = v->Data1->value(fila, QStringLiteral("Comensales")).toInt();
        linea.nTiquet = v->Data1->value(fila, QStringLiteral("N_Tiquet")).toInt();
        const QVariant edo = v->Data1->value(fila, QStringLiteral("Edo"));
        linea.edo = edo.isNull() ? QStringLiteral("Abierta") : edo.toString();
    } else {
        secuencia = 2;
    }

    // A number on the keypad display goes before the units box. Text that is not a number is
    // wiped, back to blank here or to 1 in the box, and nothing is booked.
    const QString tecleado = cPanta->text();
    if (!tecleado.isEmpty()) {
        const auto n = common::NumeroTecleado(tecleado);
        if (!n) {
            cPanta->clear();
            return;
        }
        linea.unidades = *n;
    } else {
        const auto n = common::NumeroTecleado(cUnidadPlato->text());
        if (!n) {
            cUnidadPlato->setText(QStringLiteral("1"));
            return;
        }
        linea.unidades = *n;
    }
    auto suplemento = data::SuplementoMenuProducto(categoria, producto);
    if (fallo(suplemento, titulo))
        return;

    // Read once for both date and time, so that a line written around midnight does not join one
    // day's date to another's hour.
    const auto ahora = Clock::now();
    linea.departamento = v->cCodDpto->caption().trimmed().toInt();
    linea.mesa = v->cMesa->caption();
    linea.categoria = categoria;
    linea.codigo = producto;
    linea.camarero = v->cCamarero->caption().trimmed().toInt();
    linea.atributo = v->cAtributo;
    linea.compuesto = 0;
    linea.desc = QVariant();
    v->cDescLibre.reset();
    // The dish costs its supplement within the menu, not its normal price.
    linea.importe = *suplemento;
    linea.fecha = ahora.date();
    linea.hora = ahora.time();
    linea.habitacion = QVariant();
    linea.formaDePago = 0;
    linea.reserva = 0;
    linea.idKuz = data::idKuzLinea();
    linea.moneda = terminal::cMonedaDpto;
    linea.tarifa = QString();
    linea.nMesaOrden = data::ordenDeMesa(linea.mesa);
    linea.codCombinado = v->CodCombi;
    linea.catCombinado = v->CatCombi;
    linea.importeCombinado = Importe();
    linea.descCombinado = v->DescCombi;
    linea.tipoCargo = QStringLiteral("A");
    // The unit is filled in only for an amount above zero; a dish without supplement leaves it
    // empty.
    linea.fkCodUnidad = linea.importe.units() > 0 ? QStringLiteral("CH") : QString();
    linea.persona = v->nPosPlato->caption().trimmed().toInt();
    // The reservation can succeed and still bring no line. Failure is tested first because looking
    // inside the result is valid only when it is ok. Either way the method leaves before the
    // resets, so the typed units are kept for another try.
    auto nueva = v->reservaLinea(linea, secuencia, data::ListaReserva::Base);
    if (fallo(nueva, titulo) || !nueva->has_value())
        return;

    cUnidadPlato->setText(QStringLiteral("1"));
    v->LeeMesas();
    // The next dish takes its sequence from the last row here, so the list must already include
    // the new line.
    leeData1();

    auto atributos = data::TieneAtributos(categoria, producto);
    // The line is booked by now: failing to read the attributes is told but does not undo it.
    if (!fallo(atributos, titulo) && *atributos)
        frmAtrib::abreSobreTecla(*this, indice, categoria, producto);
    cPanta->clear();
    // A second reading, in case the attributes dialog changed the menu's rows.
    leeData1();
}

void frmAMenus::bBoton_Click(int indice)
{
    marcaTecla(indice);
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    // Emptied so that an earlier dish's text is not taken for this one's.
    v->cDescLibre = QString();
    if (BotonDescLibre[size_t(indice)]) {
        auto *d = Forms::get<frmDesc>();
        d->frm = v;
        Modal::run(*d);
        // The text is held by the sales screen, so unloading the dialog loses nothing and the next
        // question starts with a fresh one.
        Forms::unload<frmDesc>();
    }
    // The field may hold no value or an empty text; both fall back to the key's caption.
    const QString elegido
        = v->cDescLibre && !v->cDescLibre->isEmpty() ? *v->cDescLibre : lBoton(indice)->text();
    cElección->setCaption(cElección->caption().isEmpty()
            ? elegido
            : cElección->caption() + QStringLiteral(", ") + elegido);
}

// Replaces the sales screen's attribute text even when nothing was chosen, which empties it. The
// dishes themselves were booked as they were pressed, so there is nothing left to write here.
void frmAMenus::bAceptar_Click()
{
    if (fKUZ *v = pantallaVentas(frm))
        v->cAtributo = cElección->caption();
    accept();
}

} // namespace kuz::sales
