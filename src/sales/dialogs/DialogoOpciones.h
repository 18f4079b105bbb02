#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "sales/dialogs/MuestraProducto.h"
#include "sales/panel/PanelVentana.h"
#include "terminal/TerminalParams.h"

#include <QFrame>
#include <QLabel>
#include <QLineF>

#include <functional>

namespace kuz::sales {

// A booking's dialog of 56 option keys under the pressed product's sample (its code,
// description and a copy of its button), which the loaders paint.
class DialogoOpciones : public platform::Form
{
public:
    platform::Label *cCódigo = nullptr;
    platform::Label *cDesc = nullptr;
    platform::TouchButton *bMuestra = nullptr;
    QLabel *lMuestra = nullptr;
    platform::ControlArray<platform::TouchButton> bBoton; // 0 to 55
    platform::ControlArray<QLabel> lBoton;
    // The frame of the option page and the two lines over and under the selected key, for the
    // windows that lay the page out as the options dialog does (colocaPagina).
    QFrame *fPanel = nullptr;
    QFrame *lSelSup = nullptr;
    QFrame *lSelInf = nullptr;

    panel::ControlesPanel controles() const
    {
        panel::ControlesPanel p;
        p.bBoton = &bBoton;
        p.lBoton = &lBoton;
        return p;
    }

    // Where key i stands on the page, in twips of the page frame: seven to a row, eight rows.
    static constexpr int kAnchoTecla = 990;
    static constexpr int kAltoTecla = 675;
    static constexpr int izquierdaTecla(int i)
    {
        return i % 7 == 0 ? 90 : 1100 + (i % 7 - 1) * 1000;
    }
    static constexpr int arribaTecla(int i) { return 180 + 720 * (i / 7); }

    // The selection lines, in twips of the page frame as designed (null lines: no key marked).
    QLineF marcaSup() const { return m_marcaSup; }
    QLineF marcaInf() const { return m_marcaInf; }

    // Draws the lines over and under key i: 10 twips left of and above its top-left corner to
    // 740 twips right of it, the lower one 30 twips under its bottom edge.
    void marcaTecla(int i)
    {
        if (i < 0 || i >= bBoton.count() || !lSelSup)
            return;
        const int left = izquierdaTecla(i), top = arribaTecla(i);
        m_marcaSup = QLineF(left - 10, top - 10, left + 740, top - 10);
        m_marcaInf = QLineF(left - 10, top + kAltoTecla + 30, left + 740, top + kAltoTecla + 30);
        // Drawn over the key where it stands now (the window may have been stretched), 3 pixels
        // thick: a line of one twip would vanish.
        const QWidget *b = bBoton(i);
        const double fx = double(b->width()) / twips(kAnchoTecla);
        const double fy = double(b->height()) / twips(kAltoTecla);
        const int x = b->x() - qRound(twips(10) * fx);
        const int ancho = qRound(twips(750) * fx);
        lSelSup->setGeometry(x, b->y() - qRound(twips(10) * fy) - 1, ancho, 3);
        lSelInf->setGeometry(x, b->y() + b->height() + qRound(twips(30) * fy) - 1, ancho, 3);
        lSelSup->show();
        lSelInf->show();
        lSelSup->raise();
        lSelInf->raise();
    }

protected:
    // The sample at the right and the keys, a press calling `pulsa` with the key's number.
    template <typename Pulsa>
    DialogoOpciones(const QString &nombre, Pulsa pulsa)
        : Form(nombre)
    {
        setSizeTwips(15360, 11520);
        const MuestraProducto m = creaMuestra(*this, 9000, 12780, 720, 2400, 1440);
        cCódigo = m.cCodigo;
        cDesc = m.cDesc;
        bMuestra = m.bMuestra;
        lMuestra = m.lMuestra;
        creaTeclasOpcion(*this, bBoton, lBoton, pulsa);
    }

    // The keys moved into the page frame `fPanel` at (left, top) of the window, at their places
    // of the options page, with the two selection lines.
    void colocaPagina(int left, int top)
    {
        fPanel = new QFrame(this);
        fPanel->setObjectName(QStringLiteral("fPanel"));
        fPanel->setFrameShape(QFrame::StyledPanel);
        placeTwips(fPanel, left, top, 7200, 6000);
        for (int i = 0; i < bBoton.count(); ++i) {
            platform::TouchButton *b = bBoton(i);
            b->setParent(fPanel);
            placeTwips(b, izquierdaTecla(i), arribaTecla(i), kAnchoTecla, kAltoTecla);
            lBoton(i)->setGeometry(b->rect());
            b->show();
        }
        creaMarcas(fPanel);
    }

    // A marker line named `nombre`, hidden, over `padre`.
    static QFrame *lineaMarca(QWidget *padre, const QString &nombre)
    {
        auto *l = new QFrame(padre);
        l->setObjectName(nombre);
        l->setFrameShape(QFrame::HLine);
        l->setLineWidth(3);
        l->setStyleSheet(QStringLiteral("color: #000000;"));
        l->hide();
        return l;
    }

    // The two selection lines, hidden, over the keys' parent `padre`.
    void creaMarcas(QWidget *padre)
    {
        lSelSup = lineaMarca(padre, QStringLiteral("lSelSup"));
        lSelInf = lineaMarca(padre, QStringLiteral("lSelInf"));
    }

    // Every control at its design place times (fx, fy), bold where the terminal asks for it;
    // `porControl` runs on each one after. Scaled from the design each time, so that a second
    // resize does not compound the first.
    void escalaDiseno(double fx, double fy, const std::function<void(QWidget *)> &porControl = {})
    {
        if (!m_disenoGuardado) {
            recordDesignGeometry();
            m_disenoGuardado = true;
        }
        scaleDesign(fx, fy, [&](QWidget *w) {
            if (terminal::Param.lTipoLetraNegrita != 0) {
                QFont f = w->font();
                f.setBold(true);
                w->setFont(f);
            }
            if (porControl)
                porControl(w);
        });
    }

    void quitaMarca()
    {
        m_marcaSup = m_marcaInf = QLineF();
        if (lSelSup) {
            lSelSup->hide();
            lSelInf->hide();
        }
    }

private:
    bool m_disenoGuardado = false;
    QLineF m_marcaSup;
    QLineF m_marcaInf;
};

} // namespace kuz::sales
