/*
 * Builds a page of option keys and turns each press into text for the sales screen or into a
 * booked line. onLoad clears the keys and arms a flag, and the first onActivate then reads the
 * options of cCategoría and the code shown in cCódigo, so the opener must fill both before running
 * the dialog. Presses on a tile or on its caption meet in pulsa, which records supplement and
 * captions and, in grid mode, books through the sales screen found from frm. In text mode nothing
 * leaves the dialog until bAceptar2_Click.
 */
#include "sales/dialogs/frmAtribM.h"

#include "common/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

void rotulo(Form &f, QWidget *padre, const QString &texto, int left, int top, int width)
{
    auto *l = new QLabel(texto, padre);
    f.placeTwips(l, left, top, width, 240);
}

// The failure's own text in the critical box, with no title of its own.
void critico(const QString &texto)
{
    Modal::msgBox(texto, QString(), QMessageBox::Critical);
}

void marco(QLabel *l)
{
    l->setFrameShape(QFrame::Box);
    l->setStyleSheet(QStringLiteral("background: #008080; color: #FFFF00; font-weight: bold;"));
}

} // namespace

frmAtribM::frmAtribM()
    : DialogoOpciones(QStringLiteral("frmAtribM"), [this](int i) { bBoton_Click(i); })
{
    setWindowTitle(QStringLiteral("Seleccione el atributo ..."));
    setSizeTwips(7980, 7890);

    auto *fProducto = new QGroupBox(QStringLiteral("Producto Seleccionado"), this);
    fProducto->setObjectName(QStringLiteral("Frame1"));
    placeTwips(fProducto, 0, 0, 7965, 825);
    // The box goes to the bottom of the stacking order so that it does not cover its siblings
    // placed over the same area, such as the code and description labels.
    fProducto->lower();
    rotulo(*this, this, QStringLiteral("Código:"), 90, 210, 765);
    rotulo(*this, this, QStringLiteral("Descripción"), 870, 210, 2000);
    placeTwips(cCódigo, 90, 450, 765, 285);
    cCódigo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    marco(cCódigo);
    placeTwips(cDesc, 870, 450, 6105, 285);
    marco(cDesc);
    placeTwips(bMuestra, 7110, 180, 750, 550);
    lMuestra->setGeometry(bMuestra->rect());

    colocaPagina(0, 870);
    // The caption takes its own touch; the rim of the tile around it, the tile's.
    for (int i = 0; i < lBoton.count(); ++i) {
        QLabel *l = lBoton(i);
        // With this attribute off the label receives the press itself, and the filter installed
        // below sends it to lBoton_Click. The 4-pixel rim stays with the tile: on a tile of 100 by
        // 80 the label covers 92 by 72.
        l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        l->setGeometry(bBoton(i)->rect().adjusted(4, 4, -4, -4));
        l->installEventFilter(this);
    }
    lSelSup->setStyleSheet(QStringLiteral("color: #FF0000;"));
    lSelInf->setStyleSheet(QStringLiteral("color: #FF0000;"));

    auto *fDerecha = new QFrame(this);
    fDerecha->setObjectName(QStringLiteral("Frame2"));
    fDerecha->setFrameShape(QFrame::StyledPanel);
    placeTwips(fDerecha, 7200, 870, 765, 6975);
    rotulo(*this, fDerecha, QStringLiteral("Orden"), 60, 60, 690);
    const int arriba[5] = { 315, 1080, 1800, 2520, 3240 };
    for (int i = 0; i < 5; ++i) {
        auto *b = new ToggleButton(QStringLiteral("bOrden"), QString::number(i + 1), fDerecha);
        b->setProperty("index", i);
        b->setCheckable(true);
        placeTwips(b, 50, arriba[i], 690, 660);
        bOrden.set(i, b);
    }
    auto *lUnidades = new QLabel(QStringLiteral("Unidades:"), fDerecha);
    QFont pequeña = lUnidades->font();
    pequeña.setPointSizeF(pequeña.pointSizeF() * 0.8);
    lUnidades->setFont(pequeña);
    placeTwips(lUnidades, 0, 5100, 750, 240);
    cUnidadPlato = new TextField(QStringLiteral("cUnidadPlato"), fDerecha);
    cUnidadPlato->setText(QStringLiteral("1"));
    cUnidadPlato->setAlignment(Qt::AlignCenter);
    placeTwips(cUnidadPlato, 120, 5400, 525, 525);
    cUnidadPlato->installEventFilter(this);

    fAcciones = new QGroupBox(QStringLiteral("Acciones"), this);
    fAcciones->setObjectName(QStringLiteral("fAcciones"));
    placeTwips(fAcciones, 30, 6870, 7125, 1005);
    cEleccion2 = new Label(QStringLiteral("cEleccion2"), fAcciones);
    cEleccion2->setFrameShape(QFrame::Box);
    cEleccion2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(cEleccion2, 75, 180, 3705, 765);
    // Beside the list rather than over it, so that both can be read.
    cElección = new Label(QStringLiteral("cElección"), fAcciones);
    cElección->setFrameShape(QFrame::Box);
    cElección->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(cElección, 3840, 180, 1860, 765);
    // Hidden until the first activation shows it.
    cElección->hide();
    connect(cElección, &Label::clicked, this, [this] { cElección_Click(); });
    bAceptar2 = new TouchButton(QStringLiteral("bAceptar2"), QStringLiteral("Aceptar"), fAcciones);
    placeTwips(bAceptar2, 5820, 210, 1200, 675);
    connect(bAceptar2, &TouchButton::activated, this, [this] { bAceptar2_Click(); });
}

// Any value other than "0" turns the grid mode on, an empty parameter included.
bool frmAtribM::modoRejilla() const
{
    return terminal::Param.lMuestraAtributosGrid != u"0";
}

void frmAtribM::onLoad()
{
    panel::LimpiaBotones(controles(), true);
    if (modoRejilla() && terminal::Param.lAjustarPantalla != u"0"
        && !terminal::Param.lAjustarPantalla.isEmpty() && terminal::ProporcionAncho
        && terminal::ProporcionAlto) {
        // Both factors are the screen proportion less 0.2, so a proportion of 1.5 enlarges the
        // window 1.3 times and one of 1.2 leaves it as designed.
        const double fx = *terminal::ProporcionAncho - 0.2;
        const double fy = *terminal::ProporcionAlto - 0.2;
        resize(qRound(width() * fx), qRound(height() * fy));
        escalaDiseno(fx, fy);
    }
    // Arms onActivate for a single run. The centring comes last because it depends on the final
    // size.
    lPrimeraActivacion = true;
    centreOnScreen();
}

void frmAtribM::onActivate()
{
    // Coming back from the keypad or a question changes nothing.
    if (!lPrimeraActivacion)
        return;
    setWindowTitle(QStringLiteral("Seleccione opciones"));
    fAcciones->setTitle(QStringLiteral("Su elección"));
    cElección->show();
    // Starts at zero, so accepting without a press hands over no supplement.
    Suplemento = Importe();
    const Status s = panel::CargaBotonesAtributos(
        controles(), cCategoría, cCódigo->caption().trimmed().toInt(), false);
    if (!s.ok())
        critico(common::TextoFallo(s.error()));
    // Marks the first key with a caption: with captions on keys 3 and 7 it is key 3, and on an
    // empty page this loop marks none.
    for (int i = 0; i < lBoton.count(); ++i) {
        if (!lBoton(i)->text().isEmpty()) {
            marcaTecla(i);
            break;
        }
    }
    lPrimeraActivacion = false;
}

// Returning true consumes the press, so the units box or the caption does not handle it a second
// time. A caption is recognised by its object name and finds its key through the "index" property.
bool frmAtribM::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cUnidadPlato) {
            auto *teclado = Forms::get<dialogs::frmNum>();
            teclado->frm = this;
            teclado->oControl = cUnidadPlato;
            Modal::run(*teclado);
            return true;
        }
        if (auto *l = qobject_cast<QLabel *>(watched); l && l->objectName() == u"lBoton") {
            lBoton_Click(l->property("index").toInt());
            return true;
        }
    }
    return DialogoOpciones::eventFilter(watched, event);
}

void frmAtribM::bBoton_Click(int indice)
{
    pulsa(indice);
}

void frmAtribM::lBoton_Click(int indice)
{
    if (!modoRejilla() || !lBoton(indice)->text().isEmpty())
        pulsa(indice);
    if (!modoRejilla() || terminal::Param.lCargaSolo1Atributo == 0)
        return;
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    const Status s = v->Data1->refresh();
    if (!s.ok())
        critico(common::TextoFallo(s.error()));
    v->cAtributo = cElección->caption();
    // A zero supplement leaves the sales screen's value alone, whereas bAceptar2_Click writes it
    // whatever it is.
    if (!Suplemento.isZero())
        v->Suplemento = Suplemento;
}

// Common path of both kinds of press. Without a sales screen it marks the key and does nothing
// more.
void frmAtribM::pulsa(int indice)
{
    marcaTecla(indice);
    fKUZ *v = pantallaVentas(frm);
    if (!v)
        return;
    if (!v->cDescLibre || v->cDescLibre->isEmpty())
        v->cDescLibre = QString();
    else
        v->cDescLibre2 = v->cDescLibre;
    // Replaces the previous supplement instead of adding to it: presses of 0.50 and then 0.30
    // leave 0.30.
    Suplemento = OpcionSuplemento[size_t(indice)];
    // 0 means no order chosen, otherwise 1 to 5. If several toggles are down the highest wins:
    // indices 1 and 3 give 4.
    int orden = 0;
    for (int i = 0; i < bOrden.count(); ++i)
        if (bOrden(i)->value())
            orden = i + 1;
    const QString texto = lBoton(indice)->text();
    cElección->setCaption(texto + kFinLinea);
    // The list grows while cElección holds just the last press: "A" and then "B" leave "A", "B" on
    // two lines here and "B" there.
    cEleccion2->setCaption(cEleccion2->caption() + texto + kFinLinea);
    if (!modoRejilla())
        return;
    bool trasLineaActual = false;
    // With no menu line set yet, the current row becomes the menu line, or 0 if there is no
    // current row, and the flag is passed as true. A press that finds nID_Menu already set keeps
    // it and passes false.
    if (v->nID_Menu == 0) {
        v->nID_Menu
            = v->Data1->currentRow() >= 0 ? v->Data1->value(QStringLiteral("ID")).toLongLong() : 0;
        trasLineaActual = true;
    }
    bool esNumero = false;
    // Whole numbers only: "2" is accepted, while an empty box or "1.5" shows the message and books
    // no line.
    const int unidades = cUnidadPlato->text().trimmed().toInt(&esNumero);
    if (!esNumero) {
        critico(QStringLiteral("Unidades no válidas: ") + cUnidadPlato->text());
        return;
    }
    QString persona;
    v->InsertaPlatoMenu(OpcionSelIdCategoria[size_t(indice)], OpcionSelIdProducto[size_t(indice)],
        v->nID_Menu, QStringLiteral("fKUZ"), trasLineaActual, Suplemento, orden, unidades, persona);
}

// The dialog closes even when no sales screen is found. The text handed over is the whole list,
// but the supplement is that of the last press.
void frmAtribM::bAceptar2_Click()
{
    if (!modoRejilla()) {
        if (fKUZ *v = pantallaVentas(frm)) {
            v->cAtributo = cEleccion2->caption();
            v->Suplemento = Suplemento;
        }
    }
    accept();
}

// An answer of -1 goes ahead. It empties just the last choice; the list in cEleccion2 and
// Suplemento stay as they are.
void frmAtribM::cElección_Click()
{
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar la selección?"), 32,
            QStringLiteral("Eliminar la selección"))
        == -1)
        cElección->setCaption(QString());
}

} // namespace kuz::sales
