#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QFrame>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSizeF>

#include <map>
#include <utility>
#include <vector>

namespace kuz::plans {

struct ElementoPlano;
struct FilaPlano;

// A floor plan's surface: a background picture from its top-left corner and over it the
// indexed elements of the drawn tables and decorations, each a picture (its tag the stored
// shape), a number label and a kitchen marker, placed in twips of the plan. The plan is
// `kAnchoPlano` x `kAltoPlano` twips, shown as large as the surface allows without changing its
// proportions: positions, pictures, labels and the background all scale with the surface, so a
// plan looks the same on the designer's surface and the live view's, at any window size. Index
// 0 is no element. A touch on an element's picture or label names its index.
class SuperficiePlano : public QFrame
{
    Q_OBJECT
public:
    explicit SuperficiePlano(const QString &nombre, QWidget *parent = nullptr);

    // The plan's extent in twips: the live view's surface at its designed size.
    static constexpr int kAnchoPlano = 15360;
    static constexpr int kAltoPlano = 9870;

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
    // 100, and its marker, shown only on a table whose first line went to the kitchen. A
    // picture number that names no picture leaves the picture empty; the element stays
    // touchable.
    void dibuja(const ElementoPlano &e);
    // The same row as the designer shows it on element `indice` (created or reused): the free
    // picture of its shape (a decoration's for a row without a code), its label at NMesaPosX
    // showing `numero`, its marker kept at its place and hidden, as on any free table. False
    // when the shape names no picture.
    bool dibujaDiseno(int indice, const FilaPlano &fila, const QString &numero);

    // Pixels of the surface per pixel of the plan at its designed size (15 twips a pixel).
    double escala() const;
    // Twips of the plan to pixels of the surface, and back (rounded to whole twips).
    int pixeles(double twips) const;
    QPointF enPixeles(const QPointF &twips) const;
    QPointF twips(const QPointF &pixeles) const;

    // Editing. Positions in twips of the surface, kept exact whatever the pixels round to.
    QPointF posicionImagen(int indice) const;
    QPointF posicionNumero(int indice) const;
    QPointF posicionCocina(int indice) const;
    void colocaImagen(int indice, const QPointF &p);
    void colocaNumero(int indice, const QPointF &p);
    void colocaCocina(int indice, const QPointF &p);
    // The element's picture by its key ("" for none) and its tag, the stored shape.
    void ponDibujo(int indice, const QString &clave);
    // The number its label shows, the label as wide as the number.
    void ponNumero(int indice, const QString &numero);
    void ponTag(int indice, const QString &tag);
    QString tag(int indice) const;
    // A decoration is stored without a table code.
    void marcaDecoracion(int indice, bool decoracion);
    bool esDecoracion(int indice) const;
    // A held element follows the pointer: its picture's corner to `p`, its label 350 right of
    // and 450 below it; its marker stays.
    void arrastra(int indice, const QPointF &p);
    // Takes element `indice` off the surface (its controls kept for the next one).
    bool quita(int indice);
    // The index a new element takes: one more than the highest on the surface.
    int siguienteIndice() const;
    // A number is in use when a label shows it; the empty one always is (the template's).
    bool numeroEnUso(const QString &numero) const;

    // With editing on, presses, moves and releases over the pictures and the surface are
    // given in twips of the surface instead of picking elements.
    void setEdicion(bool edicion);
    bool edicion() const { return m_edicion; }

signals:
    void elementoTocado(int indice);
    // Editing: a press on a picture; a release over it, then its click when the press was on
    // it too; a pointer move over the surface or a picture; a release over the bare surface.
    void pulsaElemento(int indice);
    void sueltaElemento(int indice);
    void clicElemento(int indice);
    void mueve(const QPointF &twips);
    void sueltaSuperficie(const QPointF &twips);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Controles
    {
        platform::Label *imagen;
        platform::Label *numero;
        platform::Label *cocina;
        QPointF pImagen {};
        QPointF pNumero {};
        QPointF pCocina {};
        QString clave {}; // the picture's key, "" for none
        // The label's width in twips; 0: as wide as its number.
        double anchoNumero = 0;
        bool decoracion = false;
    };
    Controles *controles(int indice);
    const Controles *controles(int indice) const;
    QRect rectangulo(const QPointF &pos, const QSizeF &tamano) const;
    // Puts the element's three controls at their places in twips at the present scale.
    void recoloca(Controles &c) const;
    void recolocaImagen(Controles &c) const;
    void recolocaNumero(Controles &c) const;
    void recolocaCocina(Controles &c) const;
    std::map<int, Controles> m_elementos;
    std::vector<Controles> m_libres;
    QPixmap m_fondo;
    bool m_edicion = false;
    int m_pulsado = 0;
};

// The size-at-load rule of the floor-plan windows: the window's size is kept at load and each
// resize places every control of the window's design at its designed geometry times the ratios
// of the present size to that one. The elements drawn on a plan surface keep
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
