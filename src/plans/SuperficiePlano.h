#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <map>
#include <utility>
#include <vector>

namespace kuz::plans {

struct ElementoPlano;

// A floor plan's surface: a background picture from its top-left corner, at its own size, and
// over it the indexed elements of the drawn tables and decorations, each a picture (its tag
// the stored shape), a number label and a kitchen marker, placed in twips of the surface. Index
// 0 is no element. A touch on an element's picture or label names its index.
class SuperficiePlano : public QFrame
{
    Q_OBJECT
public:
    explicit SuperficiePlano(const QString &nombre, QWidget *parent = nullptr);

    // Element `indice`'s controls; nullptr when it has none.
    platform::Label *Image1(int indice) const;
    platform::Label *nMesa(int indice) const;
    platform::Label *Cocina(int indice) const;
    bool tiene(int indice) const { return m_elementos.count(indice) != 0; }
    std::vector<int> indices() const;

    // Creates element `indice`'s three controls, hidden; false when it is there already or the
    // index is not above 0.
    bool crea(int indice);
    // Removes every element (their controls are kept, hidden, for the next ones) and the
    // background.
    void limpia();

    // The background from a picture file; false (and no background) when it cannot be loaded.
    bool ponFondo(const QString &fichero);
    void quitaFondo();
    bool tieneFondo() const { return !m_fondo.isNull(); }

    // Places a drawn row on element `e.fila.mesa` (created first when it is not there): its
    // picture at PosX, PosY, its label at NMesaPosX plus 100 twips, as wide as the picture less
    // 100, and its marker, shown when the table's first line went to the kitchen. A picture
    // number that names no picture leaves the picture empty; the element stays touchable.
    void dibuja(const ElementoPlano &e);

    // Twips of the surface to its pixels (unscaled: 15 twips a pixel).
    static int pixeles(double twips);

signals:
    void elementoTocado(int indice);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Controles
    {
        platform::Label *imagen;
        platform::Label *numero;
        platform::Label *cocina;
    };
    std::map<int, Controles> m_elementos;
    std::vector<Controles> m_libres;
    QPixmap m_fondo;
};

// The size-at-load rule of the floor-plan windows: the window's size is kept at load and each
// resize while it shows places every control of the window's design at its designed geometry
// times the ratios of the present size to that one. The elements drawn on a plan surface keep
// their stored places.
class TamanoAlCargar
{
public:
    void recuerda(platform::Form &ventana);
    bool activo() const { return m_ancho > 0 && m_alto > 0; }
    double proporcionAncho(const platform::Form &ventana) const;
    double proporcionAlto(const platform::Form &ventana) const;
    // Adds a control made after load (a room button) at its geometry for the size at load.
    void anade(QWidget *control, const QRect &geometria);
    void aplica(platform::Form &ventana);

private:
    int m_ancho = 0;
    int m_alto = 0;
    std::vector<std::pair<QPointer<QWidget>, QRect>> m_anadidos;
};

} // namespace kuz::plans
