#include "plans/SuperficiePlano.h"

#include "plans/ImagenesPlano.h"
#include "plans/LecturaPlano.h"

#include <QPainter>

#include <cmath>

namespace kuz::plans {

using platform::Label;

namespace {

constexpr int kTwipsPorPixel = 15;
// The number label's height and its inset from the picture's left edge.
constexpr int kAltoEtiqueta = 285;
constexpr int kSangriaEtiqueta = 100;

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

int SuperficiePlano::pixeles(double twips)
{
    return int(std::lround(twips / kTwipsPorPixel));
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
        f.setPointSize(10);
        c.numero->setFont(f);
        QPalette p = c.numero->palette();
        p.setColor(QPalette::WindowText, QColor(0x1A, 0x1A, 0x1A));
        c.numero->setPalette(p);
        // The marker tells, it takes no touch: a touch beside a table is no pick.
        c.cocina->setAttribute(Qt::WA_TransparentForMouseEvents);
        Label *imagen = c.imagen;
        Label *numero = c.numero;
        connect(imagen, &Label::clicked, this,
            [this, imagen] { emit elementoTocado(imagen->property("indice").toInt()); });
        connect(numero, &Label::clicked, this,
            [this, numero] { emit elementoTocado(numero->property("indice").toInt()); });
    }
    for (Label *l : { c.imagen, c.numero, c.cocina }) {
        l->setProperty("indice", indice);
        l->hide();
    }
    m_elementos.emplace(indice, c);
    return true;
}

void SuperficiePlano::limpia()
{
    for (auto &[indice, c] : m_elementos) {
        for (Label *l : { c.imagen, c.numero, c.cocina }) {
            l->hide();
            l->setObjectName(QString());
            l->setProperty("indice", 0);
        }
        m_libres.push_back(c);
    }
    m_elementos.clear();
    quitaFondo();
}

bool SuperficiePlano::ponFondo(const QString &fichero)
{
    QPixmap fondo;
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

void SuperficiePlano::dibuja(const ElementoPlano &e)
{
    const FilaPlano &f = e.fila;
    crea(f.mesa);
    Label *imagen = Image1(f.mesa);
    if (!imagen)
        return;
    const QString clave = e.decoracion ? ClaveDecoracion(e.imagen) : ClaveImagenMesa(e.imagen);
    const QPixmap dibujo = ImagenPlano(clave);
    imagen->setPixmap(dibujo);
    imagen->setProperty("tag", QString::number(f.forma));
    imagen->setProperty("clave", clave);
    // An unknown picture keeps a table's place: it can still be touched by its label.
    const QSize tamano = dibujo.isNull() ? QSize(kTwipsPorPixel * 40, kTwipsPorPixel * 40)
                                         : dibujo.size() * kTwipsPorPixel;
    imagen->setGeometry(
        pixeles(f.posX), pixeles(f.posY), pixeles(tamano.width()), pixeles(tamano.height()));
    imagen->show();

    Label *numero = nMesa(f.mesa);
    numero->setGeometry(pixeles(f.nMesaPosX + kSangriaEtiqueta), pixeles(f.nMesaPosY),
        pixeles(tamano.width() - kSangriaEtiqueta), pixeles(kAltoEtiqueta));
    numero->setCaption(f.numMesa);
    numero->show();

    Label *cocina = Cocina(f.mesa);
    const QPixmap impresora = ImagenPlano(ClaveDecoracion(kImagenCocina));
    cocina->setPixmap(impresora);
    cocina->setGeometry(
        pixeles(f.cocinaPosX), pixeles(f.cocinaPosY), impresora.width(), impresora.height());
    cocina->setVisible(e.cocina);
    cocina->raise();
}

void SuperficiePlano::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_fondo.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_fondo);
}

void TamanoAlCargar::recuerda(platform::Form &ventana)
{
    m_ancho = ventana.width();
    m_alto = ventana.height();
    m_anadidos.clear();
    ventana.recordDesignGeometry();
}

double TamanoAlCargar::proporcionAncho(const platform::Form &ventana) const
{
    return activo() ? double(ventana.width()) / m_ancho : 1.0;
}

double TamanoAlCargar::proporcionAlto(const platform::Form &ventana) const
{
    return activo() ? double(ventana.height()) / m_alto : 1.0;
}

void TamanoAlCargar::anade(QWidget *control, const QRect &geometria)
{
    m_anadidos.emplace_back(control, geometria);
}

void TamanoAlCargar::aplica(platform::Form &ventana)
{
    if (!activo() || !ventana.isVisible())
        return;
    const double fx = proporcionAncho(ventana);
    const double fy = proporcionAlto(ventana);
    ventana.scaleDesign(fx, fy);
    for (const auto &[control, r] : m_anadidos) {
        if (!control)
            continue;
        const int left = int(std::lround(r.x() * fx));
        const int top = int(std::lround(r.y() * fy));
        control->setGeometry(left, top, int(std::lround((r.x() + r.width()) * fx)) - left,
            int(std::lround((r.y() + r.height()) * fy)) - top);
    }
}

} // namespace kuz::plans
