/*
 * Shows a floor plan as labels on a frame and lets a designer move them. An element has three
 * labels (picture, number, kitchen marker) and positions in twips, from which pixels are worked
 * out again on a resize. The live view fills elements through dibuja, the designer through
 * dibujaDiseno and the setters; limpia and quita return labels to a pool that crea draws from.
 * While editing, eventFilter turns mouse events on labels into signals for the designer.
 * TamanoAlCargar works apart from this and scales a form's controls from a remembered size.
 */
#include "plans/SuperficiePlano.h"

#include "plans/ImagenesPlano.h"
#include "plans/LecturaPlano.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kuz::plans {

using platform::Label;

namespace {

constexpr int kTwipsPorPixel = 15;
// The number label's height and its inset from the picture's left edge.
constexpr int kAltoEtiqueta = 285;
constexpr int kSangriaEtiqueta = 100;
constexpr double kPuntosEtiqueta = 10;
// A dragged table's label, from its picture's corner.
constexpr double kArrastreEtiquetaX = 350;
constexpr double kArrastreEtiquetaY = 450;
// The place of a picture that names none: still there to be touched.
constexpr int kLadoSinDibujo = 40 * kTwipsPorPixel;

} // namespace

SuperficiePlano::SuperficiePlano(const QString &nombre, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(nombre);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette p = palette();
    // A plain floor where no background picture is given.
    p.setColor(QPalette::Window, QColor(0xEE, 0xE6, 0xD6));
    setPalette(p);
}

// One factor for both axes, the smaller, so that the whole plan fits and keeps its proportions.
// The 1.0 for an empty widget keeps twips() from dividing by zero.
double SuperficiePlano::escala() const
{
    if (width() <= 0 || height() <= 0)
        return 1.0;
    return std::min(double(width()) * kTwipsPorPixel / kAnchoPlano,
        double(height()) * kTwipsPorPixel / kAltoPlano);
}

int SuperficiePlano::pixeles(double twips) const
{
    return int(std::lround(twips * escala() / kTwipsPorPixel));
}

QPointF SuperficiePlano::enPixeles(const QPointF &twips) const
{
    return twips * (escala() / kTwipsPorPixel);
}

// The inverse of enPixeles, rounded to whole twips. At scale 0.5 the factor is 30, so pixel 10
// becomes 300 twips.
QPointF SuperficiePlano::twips(const QPointF &pixeles) const
{
    const double f = kTwipsPorPixel / escala();
    return QPointF(std::round(pixeles.x() * f), std::round(pixeles.y() * f));
}

QRect SuperficiePlano::rectangulo(const QPointF &pos, const QSizeF &tamano) const
{
    // Right and bottom edges scale too, so that neighbours keep their gaps.
    const int left = pixeles(pos.x());
    const int top = pixeles(pos.y());
    // At scale 1 a picture at 112 twips and 112 wide runs from pixel 7 to 15, so it is 8 wide.
    // Scaling the width alone gives 7 and would open a gap before a neighbour at 224.
    return QRect(left, top, std::max(1, pixeles(pos.x() + tamano.width()) - left),
        std::max(1, pixeles(pos.y() + tamano.height()) - top));
}

// The pixmap is rendered afresh for the current scale. An unknown key gives a null pixmap, and the
// label then covers a square of 600 twips.
void SuperficiePlano::recolocaImagen(Controles &c) const
{
    const QPixmap dibujo = ImagenPlano(c.clave, escala());
    c.imagen->setPixmap(dibujo);
    const QSize propio = TamanoTwips(c.clave);
    const QSizeF tamano
        = propio.isEmpty() ? QSizeF(kLadoSinDibujo, kLadoSinDibujo) : QSizeF(propio);
    c.imagen->setGeometry(rectangulo(c.pImagen, tamano));
}

void SuperficiePlano::recolocaNumero(Controles &c) const
{
    QFont f = c.numero->font();
    // The text follows the scale but stops at 6 points; at scale 0.5 it would otherwise be 5.
    f.setPointSizeF(std::max(6.0, kPuntosEtiqueta * escala()));
    c.numero->setFont(f);
    // Once the font has stopped shrinking it can be taller than the scaled label, and then the
    // font's height wins so that the number is not cut.
    const int alto = std::max(pixeles(kAltoEtiqueta), c.numero->fontMetrics().height());
    // A positive width is the live view's label, centred over its picture. Zero is the designer's,
    // which is as wide as its text but not narrower than it is high.
    if (c.anchoNumero > 0) {
        QRect r = rectangulo(c.pNumero, QSizeF(c.anchoNumero, kAltoEtiqueta));
        r.setHeight(alto);
        c.numero->setGeometry(r);
    } else {
        c.numero->setGeometry(pixeles(c.pNumero.x()), pixeles(c.pNumero.y()),
            std::max(c.numero->sizeHint().width(), alto), alto);
    }
}

void SuperficiePlano::recolocaCocina(Controles &c) const
{
    const QPixmap impresora = ImagenPlano(ClaveDecoracion(kImagenCocina), escala());
    c.cocina->setPixmap(impresora);
    // Sized by the rendered pixmap, unlike the table picture, whose box comes from its edges in
    // twips.
    c.cocina->setGeometry(
        QRect(QPoint(pixeles(c.pCocina.x()), pixeles(c.pCocina.y())), impresora.size()));
}

void SuperficiePlano::recoloca(Controles &c) const
{
    recolocaImagen(c);
    recolocaNumero(c);
    recolocaCocina(c);
}

void SuperficiePlano::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Starts from the stored twips and not from the current pixels, so repeated resizes add up no
    // rounding errors.
    for (auto &[indice, c] : m_elementos)
        recoloca(c);
}

Label *SuperficiePlano::Image1(int indice) const
{
    const auto it = m_elementos.find(indice);
    return it == m_elementos.end() ? nullptr : it->second.imagen;
}

Label *SuperficiePlano::nMesa(int indice) const
{
    const auto it = m_elementos.find(indice);
    return it == m_elementos.end() ? nullptr : it->second.numero;
}

Label *SuperficiePlano::Cocina(int indice) const
{
    const auto it = m_elementos.find(indice);
    return it == m_elementos.end() ? nullptr : it->second.cocina;
}

std::vector<int> SuperficiePlano::indices() const
{
    std::vector<int> v;
    v.reserve(m_elementos.size());
    for (const auto &[indice, controles] : m_elementos)
        v.push_back(indice);
    return v;
}

// Index 0 is refused because it stands for no element, both on pooled labels and in m_pulsado. A
// taken index is refused too; dibuja and dibujaDiseno ignore that result and refill the existing
// controls. New elements stay hidden until the caller shows them.
bool SuperficiePlano::crea(int indice)
{
    if (indice <= 0 || tiene(indice))
        return false;
    Controles c;
    if (!m_libres.empty()) {
        // The controls of a cleared element, made again for this one: a redraw every few
        // seconds would otherwise build and destroy every control of the plan each time.
        c = m_libres.back();
        m_libres.pop_back();
        c.imagen->setObjectName(QStringLiteral("Image1"));
        c.numero->setObjectName(QStringLiteral("nMesa"));
        c.cocina->setObjectName(QStringLiteral("Cocina"));
    } else {
        c = { new Label(QStringLiteral("Image1"), this), new Label(QStringLiteral("nMesa"), this),
            new Label(QStringLiteral("Cocina"), this) };
        c.numero->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont f = c.numero->font();
        f.setBold(true);
        c.numero->setFont(f);
        QPalette p = c.numero->palette();
        p.setColor(QPalette::WindowText, QColor(0x1A, 0x1A, 0x1A));
        c.numero->setPalette(p);
        // The marker tells, it takes no touch: a touch beside a table is no pick.
        c.cocina->setAttribute(Qt::WA_TransparentForMouseEvents);
        Label *imagen = c.imagen;
        Label *numero = c.numero;
        // The index is read from the property at the moment of the click. A pooled label serves
        // one element after another, so a captured index would name an old one. Connections and
        // event filters are made once per label, in this branch only; repeating them on reuse
        // would emit twice.
        connect(imagen, &Label::clicked, this,
            [this, imagen] { emit elementoTocado(imagen->property("indice").toInt()); });
        connect(numero, &Label::clicked, this,
            [this, numero] { emit elementoTocado(numero->property("indice").toInt()); });
        imagen->installEventFilter(this);
        numero->installEventFilter(this);
    }
    for (Label *l : { c.imagen, c.numero, c.cocina }) {
        l->setProperty("indice", indice);
        l->hide();
    }
    // Elements created while editing need the tracking that setEdicion gave to those already
    // there.
    c.imagen->setMouseTracking(m_edicion);
    c.numero->setMouseTracking(m_edicion);
    // Pooled controls still hold the values of their last element, so the positions, key, width
    // and kind start again here.
    c.pImagen = c.pNumero = c.pCocina = QPointF();
    c.clave.clear();
    c.anchoNumero = 0;
    c.decoracion = false;
    m_elementos.emplace(indice, c);
    return true;
}

// Labels are hidden and pooled, not deleted, so one stays alive even when its own click leads
// here. The empty object name keeps a search by name from finding pooled labels, and index 0
// matches no element.
void SuperficiePlano::limpia()
{
    for (auto &[indice, c] : m_elementos) {
        for (Label *l : { c.imagen, c.numero, c.cocina }) {
            l->hide();
            l->setObjectName(QString());
            l->setProperty("indice", 0);
        }
        m_libres.push_back(c);
        m_libres.back().imagen->setProperty("tag", QVariant());
    }
    m_elementos.clear();
    quitaFondo();
}

bool SuperficiePlano::ponFondo(const QString &fichero)
{
    QPixmap fondo;
    // A missing or unreadable file also removes the previous background, so the new plan does not
    // stand on the old one's floor.
    if (fichero.isEmpty() || !fondo.load(fichero)) {
        quitaFondo();
        return false;
    }
    m_fondo = fondo;
    update();
    return true;
}

void SuperficiePlano::quitaFondo()
{
    if (m_fondo.isNull())
        return;
    m_fondo = QPixmap();
    update();
}

// A row whose index is 0 or less gets no controls and is skipped. If an index is already drawn,
// the later row takes over its controls.
void SuperficiePlano::dibuja(const ElementoPlano &e)
{
    const FilaPlano &f = e.fila;
    crea(f.mesa);
    Controles *c = controles(f.mesa);
    if (!c)
        return;
    c->clave = e.decoracion ? ClaveDecoracion(e.imagen) : ClaveImagenMesa(e.imagen);
    c->imagen->setProperty("tag", QString::number(f.forma));
    c->imagen->setProperty("clave", c->clave);
    c->pImagen = QPointF(f.posX, f.posY);
    // The label starts 100 twips further right and anchoNumero loses the same 100. A picture 600
    // wide gets a label 500 wide, which ends level with it when both are stored at the same x.
    c->pNumero = QPointF(f.nMesaPosX + kSangriaEtiqueta, f.nMesaPosY);
    c->pCocina = QPointF(f.cocinaPosX, f.cocinaPosY);
    c->decoracion = e.decoracion;
    // An unknown picture keeps a table's place: it can still be touched by its label.
    const QSize propio = TamanoTwips(c->clave);
    c->anchoNumero = (propio.isEmpty() ? kLadoSinDibujo : propio.width()) - kSangriaEtiqueta;
    // Set on each draw, because ponNumero may have aligned this label to the left.
    c->numero->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c->numero->setCaption(f.numMesa);
    recoloca(*c);
    c->imagen->show();
    c->numero->show();
    c->cocina->setVisible(e.cocina && !e.decoracion);
    c->cocina->raise();
}

// Draws under `indice`, not under the row's own index. It returns false when the index is refused,
// but also when the shape names no picture; in that case the element exists and can be edited.
bool SuperficiePlano::dibujaDiseno(int indice, const FilaPlano &f, const QString &numero)
{
    crea(indice);
    Controles *c = controles(indice);
    if (!c)
        return false;
    const bool decoracion = f.numMesa.isEmpty();
    // The live view's rule for a free table: 6 draws as 16, 7 as 19.
    const QString clave = decoracion ? ClaveDecoracion(f.forma)
                                     : ClaveImagenMesa(ImagenEstadoMesa(f.forma, std::nullopt));
    ponDibujo(indice, clave);
    // The tag keeps the stored shape and not the picture drawn: for shape 6 the key is that of
    // picture 16 while the tag stays "6".
    ponTag(indice, QString::number(f.forma));
    colocaImagen(indice, QPointF(f.posX, f.posY));
    c->imagen->show();
    // Placed without the inset that dibuja adds, so that posicionNumero returns the row's own
    // value.
    colocaNumero(indice, QPointF(f.nMesaPosX, f.nMesaPosY));
    ponNumero(indice, numero);
    c->numero->show();
    // Kept for the save; a table in the designer is free, so it shows no kitchen marker.
    colocaCocina(indice, QPointF(f.cocinaPosX, f.cocinaPosY));
    c->cocina->hide();
    c->decoracion = decoracion;
    return !clave.isEmpty();
}

SuperficiePlano::Controles *SuperficiePlano::controles(int indice)
{
    const auto it = m_elementos.find(indice);
    return it == m_elementos.end() ? nullptr : &it->second;
}

const SuperficiePlano::Controles *SuperficiePlano::controles(int indice) const
{
    const auto it = m_elementos.find(indice);
    return it == m_elementos.end() ? nullptr : &it->second;
}

QPointF SuperficiePlano::posicionImagen(int indice) const
{
    const Controles *c = controles(indice);
    return c ? c->pImagen : QPointF();
}

QPointF SuperficiePlano::posicionNumero(int indice) const
{
    const Controles *c = controles(indice);
    return c ? c->pNumero : QPointF();
}

QPointF SuperficiePlano::posicionCocina(int indice) const
{
    const Controles *c = controles(indice);
    return c ? c->pCocina : QPointF();
}

// Moves the picture without resizing it, so ponDibujo or a resize must have given it its size
// before.
void SuperficiePlano::colocaImagen(int indice, const QPointF &p)
{
    if (Controles *c = controles(indice)) {
        c->pImagen = p;
        c->imagen->move(pixeles(p.x()), pixeles(p.y()));
    }
}

void SuperficiePlano::colocaNumero(int indice, const QPointF &p)
{
    if (Controles *c = controles(indice)) {
        c->pNumero = p;
        recolocaNumero(*c);
    }
}

void SuperficiePlano::colocaCocina(int indice, const QPointF &p)
{
    if (Controles *c = controles(indice)) {
        c->pCocina = p;
        recolocaCocina(*c);
    }
}

void SuperficiePlano::ponDibujo(int indice, const QString &clave)
{
    Controles *c = controles(indice);
    if (!c)
        return;
    c->clave = clave;
    c->imagen->setProperty("clave", clave);
    recolocaImagen(*c);
}

// Puts the label in its designer form: aligned left, as wide as the text, and raised so that the
// picture does not cover it.
void SuperficiePlano::ponNumero(int indice, const QString &numero)
{
    Controles *c = controles(indice);
    if (!c)
        return;
    c->numero->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c->numero->setCaption(numero);
    c->anchoNumero = 0;
    recolocaNumero(*c);
    c->numero->raise();
}

void SuperficiePlano::ponTag(int indice, const QString &tag)
{
    if (Controles *c = controles(indice))
        c->imagen->setProperty("tag", tag);
}

QString SuperficiePlano::tag(int indice) const
{
    const Controles *c = controles(indice);
    return c ? c->imagen->property("tag").toString() : QString();
}

void SuperficiePlano::marcaDecoracion(int indice, bool decoracion)
{
    if (Controles *c = controles(indice))
        c->decoracion = decoracion;
}

bool SuperficiePlano::esDecoracion(int indice) const
{
    const Controles *c = controles(indice);
    return c && c->decoracion;
}

// The label is placed from the picture's new corner, whatever its distance was before: a picture
// at (1500, 3000) puts it at (1850, 3450). The marker's position stays as it was.
void SuperficiePlano::arrastra(int indice, const QPointF &p)
{
    colocaImagen(indice, p);
    colocaNumero(indice, p + QPointF(kArrastreEtiquetaX, kArrastreEtiquetaY));
}

bool SuperficiePlano::quita(int indice)
{
    const auto it = m_elementos.find(indice);
    if (it == m_elementos.end())
        return false;
    // Copied first, because erasing ends the iterator and the labels are still needed for the
    // pool.
    Controles c = it->second;
    m_elementos.erase(it);
    for (Label *l : { c.imagen, c.numero, c.cocina }) {
        l->hide();
        l->setObjectName(QString());
        l->setProperty("indice", 0);
    }
    c.imagen->setProperty("tag", QVariant());
    // Forgets a press on the removed element, so that a later release is not taken for a click on
    // a new element with the same index.
    if (m_pulsado == indice)
        m_pulsado = 0;
    m_libres.push_back(c);
    return true;
}

// One past the highest index, the last one in the ordered map: 1, 2 and 5 give 6. Gaps are not
// filled, but removing 5 makes 3 the next.
int SuperficiePlano::siguienteIndice() const
{
    return m_elementos.empty() ? 1 : m_elementos.rbegin()->first + 1;
}

// An empty number counts as taken. The comparison uses the captions exactly as shown, those of
// decorations included.
bool SuperficiePlano::numeroEnUso(const QString &numero) const
{
    if (numero.isEmpty())
        return true;
    for (const auto &[indice, c] : m_elementos) {
        if (c.numero->caption() == numero)
            return true;
    }
    return false;
}

// Tracking makes moves arrive with no button held. The labels need it as well as the surface,
// since the pointer is over them when it crosses a table. A press begun in the other mode is
// forgotten.
void SuperficiePlano::setEdicion(bool edicion)
{
    m_edicion = edicion;
    m_pulsado = 0;
    setMouseTracking(edicion);
    for (auto &[indice, c] : m_elementos) {
        c.imagen->setMouseTracking(edicion);
        c.numero->setMouseTracking(edicion);
    }
}

void SuperficiePlano::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_edicion) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    emit mueve(twips(event->position()));
}

// A release over bare floor ends any pending press, so it cannot become a click later.
void SuperficiePlano::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_edicion) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    m_pulsado = 0;
    emit sueltaSuperficie(twips(event->position()));
}

// Outside editing the labels get their events, and their clicks give elementoTocado. While
// editing, the mouse events of a picture or number are used up here by returning true, so the
// label itself does not handle them.
bool SuperficiePlano::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_edicion || !isEnabled())
        return QFrame::eventFilter(watched, event);
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove
        && tipo != QEvent::MouseButtonRelease && tipo != QEvent::MouseButtonDblClick)
        return QFrame::eventFilter(watched, event);
    const int indice = watched->property("indice").toInt();
    const Controles *c = controles(indice);
    // A finger on a table's number, which may lie over its picture, holds and drags the table
    // as well; it clicks nothing.
    const bool numero = c && c->numero == watched;
    // Pooled labels carry index 0 and stop here. The pointer comparison makes sure that the label
    // really belongs to the element found.
    if (!c || (c->imagen != watched && !numero))
        return QFrame::eventFilter(watched, event);
    auto *raton = static_cast<QMouseEvent *>(event);
    switch (tipo) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press; without this case the release after it
    // would find nothing pressed and lose its click.
    case QEvent::MouseButtonDblClick:
        // A press on the number stores 0, so its release cannot give clicElemento, though
        // pulsaElemento is sent all the same.
        m_pulsado = numero ? 0 : indice;
        emit pulsaElemento(indice);
        break;
    case QEvent::MouseMove:
        // At the same point of the surface, as a move over the surface there gives it.
        emit mueve(twips(static_cast<QWidget *>(watched)->mapToParent(raton->position())));
        break;
    default: {
        // Decided before m_pulsado is cleared and before the signals, whose handlers may remove
        // the element. sueltaElemento goes out before clicElemento. The place of the release is
        // not compared with that of the press, so a drag of the picture ends in both signals.
        const bool clic = !numero && m_pulsado == indice;
        m_pulsado = 0;
        emit sueltaElemento(indice);
        if (clic)
            emit clicElemento(indice);
        break;
    }
    }
    return true;
}

void SuperficiePlano::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_fondo.isNull())
        return;
    QPainter p(this);
    // Under the tables it was drawn for: from the corner, at the plan's scale.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // One background pixel counts as one pixel of the plan at scale 1, so an image 800 wide covers
    // 400 at scale 0.5.
    p.drawPixmap(
        QRectF(QPointF(0, 0), QSizeF(m_fondo.size()) * escala()), m_fondo, QRectF(m_fondo.rect()));
}

// Takes the current size as the base for later scaling. It empties the list of added controls, so
// anade has to come after it.
void TamanoAlCargar::recuerda(platform::Form &ventana)
{
    m_ancho = ventana.width();
    m_alto = ventana.height();
    m_anadidos.clear();
    ventana.recordDesignGeometry();
}

// The ratio is 1.0 while activo() is false, so the remembered width is not used as a divisor then.
double TamanoAlCargar::proporcionAncho(const platform::Form &ventana) const
{
    return activo() ? double(ventana.width()) / m_ancho : 1.0;
}

double TamanoAlCargar::proporcionAlto(const platform::Form &ventana) const
{
    return activo() ? double(ventana.height()) / m_alto : 1.0;
}

// The geometry must be the one that fits the size remembered by recuerda, since aplica multiplies
// it by the ratio to that size.
void TamanoAlCargar::anade(QWidget *control, const QRect &geometria)
{
    m_anadidos.emplace_back(control, geometria);
}

void TamanoAlCargar::aplica(platform::Form &ventana)
{
    // Also before the window shows: a size the platform gives it then (maximised as it maps)
    // comes in one resize, before the window counts as visible, and no other follows.
    if (!activo())
        return;
    const double fx = proporcionAncho(ventana);
    const double fy = proporcionAlto(ventana);
    ventana.scaleDesign(fx, fy);
    // Reads the stored rectangles and leaves them unchanged, so applying again after another
    // resize does not build on rounded values. Null controls are skipped.
    for (const auto &[control, r] : m_anadidos) {
        if (!control)
            continue;
        const int left = int(std::lround(r.x() * fx));
        const int top = int(std::lround(r.y() * fy));
        // Edges are scaled, not sizes, so that touching controls still touch. From 800 to 1000
        // wide the factor is 1.25: a control at 10 and 30 wide goes from 13 to 50, so it becomes
        // 37 wide.
        control->setGeometry(left, top, int(std::lround((r.x() + r.width()) * fx)) - left,
            int(std::lround((r.y() + r.height()) * fy)) - top);
    }
}

} // namespace kuz::plans
