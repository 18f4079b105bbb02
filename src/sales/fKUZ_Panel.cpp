// The sales screen's product panel: the tab strip, its scroll keys and the paging of a tab.
#include "dialogs/PaletaColores.h"
#include "sales/fKUZ.h"
#include "sales/panel/PanelStore.h"
#include "sales/panel/PanelVentana.h"

#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QEvent>
#include <QFont>

#include <algorithm>
#include <functional>
#include <optional>

namespace kuz::sales {

using namespace platform;

namespace {

constexpr int kPestanasVenta = 7;

// A press on a caption inside a key counts as a press on the key, once; a disabled key takes
// none.
class PulsaRotulo : public QObject
{
public:
    PulsaRotulo(QWidget *rotulo, QWidget *boton, std::function<void()> accion)
        : QObject(rotulo)
        , m_boton(boton)
        , m_accion(std::move(accion))
    {
        rotulo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        if (m_boton->isEnabled())
            m_accion();
        return true;
    }

private:
    QWidget *m_boton;
    std::function<void()> m_accion;
};

// The hourglass while a tab loads, restored whatever happens.
class Reloj
{
public:
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QApplication::restoreOverrideCursor(); }
    Reloj(const Reloj &) = delete;
    Reloj &operator=(const Reloj &) = delete;
};

bool ajustada()
{
    return terminal::Param.lAjustarPantalla == QLatin1String("1");
}

int dptoDe(const fKUZ &v)
{
    return v.cCodDpto->caption().trimmed().toInt();
}

// The main tab at a strip position, read again from the store; none when there is no such
// tab or the read failed (logged).
std::optional<panel::PanelTab> pestanaEn(int dpto, int posicion)
{
    auto tabs = panel::mainTabs(terminal::ConexionBD(), dpto);
    if (!tabs.ok()) {
        qWarning("No se pudieron leer las pestañas del departamento %d: %s", dpto,
            qPrintable(tabs.error()));
        return std::nullopt;
    }
    if (posicion < 0 || posicion >= int(tabs->size()))
        return std::nullopt;
    return tabs.value()[size_t(posicion)];
}

// Whether a tab shows as marked (its colours inverted). The page number that names the marked
// tab is shared with the menus' windows, so a tab's own state says what to undo.
const char *const kPestanaMarcada = "kuzPestanaMarcada";

// The frame goes in the tab's one sheet beside its colour, in place of the one it had.
void borde(QWidget *boton, bool marcado)
{
    dialogs::ponMarco(boton,
        marcado ? QStringLiteral(" border: 1px solid black;") : QStringLiteral(" border: none;"));
}

} // namespace

void fKUZ::conectaPanel()
{
    for (int i = 0; i < bBotonp.count(); ++i) {
        connect(bBotonp(i), &TouchButton::activated, this, [this, i] { bBotonp_Click(i); });
        new PulsaRotulo(lBotonp(i), bBotonp(i), [this, i] { bBotonp_Click(i); });
    }
    connect(bArribaP, &TouchButton::activated, this, &fKUZ::bArribaP_Click);
    connect(bAbajoP, &TouchButton::activated, this, &fKUZ::bAbajoP_Click);
    for (int i = 0; i < bBoton.count(); ++i) {
        connect(bBoton(i), &TouchButton::activated, this, [this, i] { bBoton_Click(i); });
        new PulsaRotulo(lBoton(i), bBoton(i), [this, i] { lBoton_Click(i); });
    }
}

panel::ControlesPanel fKUZ::controlesPanel() const
{
    panel::ControlesPanel p;
    p.bBoton = &bBoton;
    p.lBoton = &lBoton;
    p.cPanel = cPanel;
    p.bBotonp = &bBotonp;
    p.lBotonp = &lBotonp;
    p.sPanels = &sPanels;
    return p;
}

void fKUZ::LimpiaBotones()
{
    panel::LimpiaBotones(controlesPanel(), false);
}

void fKUZ::LimpiaPestanasVenta()
{
    QFont letra(QStringLiteral("Arial"));
    const int tamano = terminal::Param.lTamañoFuente.trimmed().toInt();
    letra.setPointSize(tamano > 0 ? tamano : 7);
    for (int i = 0; i < kPestanasVenta; ++i) {
        TouchButton *b = bBotonp(i);
        QLabel *l = lBotonp(i);
        b->hide();
        l->hide();
        panel::pinta(b, l, panel::kFondoVacio, panel::kTextoVacio);
        b->setProperty(kPestanaMarcada, false);
        borde(b, false);
        // The fitted layout sizes the tabs itself.
        if (ajustada())
            l->setFont(letra);
        else
            b->resize(b->width(), twips(540));
        b->setEnabled(false);
        l->setText(QString());
        b->show();
        l->show();
        sPanels(i)->setText(QString());
        sPanels(i)->setVisible(false);
    }
}

void fKUZ::CargaPestanas(int primera)
{
    LimpiaPestanasVenta();
    const int dpto = dptoDe(*this);
    auto tabs = panel::mainTabs(terminal::ConexionBD(), dpto);
    if (!tabs.ok()) {
        qWarning("No se pudieron leer las pestañas del departamento %d: %s", dpto,
            qPrintable(tabs.error()));
        bArribaP->setEnabled(false);
        bAbajoP->setEnabled(false);
        return;
    }
    const int total = int(tabs->size());
    const panel::ControlesPanel p = controlesPanel();
    int siguiente = std::max(primera, 0);
    for (int i = 0; i < kPestanasVenta && siguiente < total; ++i, ++siguiente) {
        panel::CargaPestana(p, i, &tabs.value()[size_t(siguiente)]);
        bBotonp(i)->setProperty(kPestanaMarcada, false);
        borde(bBotonp(i), false);
    }
    if (siguiente >= total) {
        bArribaP->setEnabled(false);
        bAbajoP->setEnabled(false);
    } else {
        bAbajoP->setEnabled(true);
    }
}

void fKUZ::marcaPestana(int i, bool marcar)
{
    TouchButton *b = bBotonp(i);
    QLabel *l = lBotonp(i);
    if (!b || !l)
        return;
    if (!ajustada())
        b->resize(b->width(), twips(marcar ? 555 : 540));
    // Inverted colours mark the tab; unmarking inverts them back, once whatever the calls.
    if (b->property(kPestanaMarcada).toBool() != marcar) {
        panel::pinta(b, l, panel::textoPintado(l), panel::fondoPintado(b));
        b->setProperty(kPestanaMarcada, marcar);
    }
    borde(b, marcar);
}

void fKUZ::bBotonp_Click(int indice)
{
    if (!bBotonp(indice))
        return;
    const Reloj reloj;
    const int dpto = dptoDe(*this);
    const panel::ControlesPanel p = controlesPanel();

    if (indice != terminal::nPaginaBotones || lReiniciaPagina) {
        nReg = 0;
        nPulsado = 0;
        for (int i = 0; i < kPestanasVenta; ++i) {
            if (i != indice)
                marcaPestana(i, false);
        }
        terminal::nPaginaBotones = indice;
        marcaPestana(indice, true);
        const auto tab = pestanaEn(dpto, indice + terminal::nPrimeraPestana);
        lReiniciaPagina = false;
        // No tab at that position: the buttons keep what they showed.
        if (!tab)
            return;
        nSubPanels = tab->subPanels + 1;
        if (nSubPanels > 1) {
            sPanels(indice)->setVisible(true);
            sPanels(indice)->setText(QStringLiteral("1"));
        }
        if (const Status st
            = panel::CargaBotonesPestana(terminal::ConexionBD(), p, dpto, tab->codigo, false);
            !st.ok())
            qWarning("No se pudo cargar la pestaña %d: %s", tab->codigo, qPrintable(st.error()));
        return;
    }

    ++nPulsado;
    if (nPulsado < nSubPanels) {
        sPanels(indice)->setText(QString::number(sPanels(indice)->text().toInt() + 1));
        marcaPestana(indice, false);
        marcaPestana(indice, true);
        const auto tab = pestanaEn(dpto, indice + terminal::nPrimeraPestana);
        nReg += panel::kSlots;
        if (!tab)
            return;
        if (const Status st = panel::CargaPaginaBotones(
                terminal::ConexionBD(), p, dpto, tab->codigo, false, nReg, nPulsado);
            !st.ok())
            qWarning("No se pudo cargar la página %d de la pestaña %d: %s", nPulsado, tab->codigo,
                qPrintable(st.error()));
        return;
    }
    // Past the last page: page 0 again, through the road of a new tab.
    nReg = 0;
    nPulsado = 0;
    lReiniciaPagina = true;
    sPanels(indice)->setText(QStringLiteral("1"));
    bBotonp_Click(indice);
}

void fKUZ::bAbajoP_Click()
{
    terminal::nPrimeraPestana += kPestanasVenta;
    terminal::nPaginaBotones = -1;
    CargaPestanas(terminal::nPrimeraPestana);
    bArribaP->setEnabled(true);
    bBotonp_Click(0);
}

void fKUZ::bArribaP_Click()
{
    if (terminal::nPrimeraPestana <= kPestanasVenta) {
        bArribaP->setEnabled(false);
        terminal::nPrimeraPestana = kPestanasVenta;
    }
    terminal::nPrimeraPestana -= kPestanasVenta;
    terminal::nPaginaBotones = -1;
    CargaPestanas(terminal::nPrimeraPestana);
    bBotonp_Click(0);
}

} // namespace kuz::sales
