#pragma once

#include "platform/forms/Controls.h"
#include "sales/panel/PanelStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>

class QWidget;

namespace kuz::platform {
class Db;
}

// The widget side of a product panel: paints the store's tabs and pages on a window's control
// arrays and keeps the per-button arrays as their view. The sales screen, the option dialogs
// (56 slots) and panel maintenance (blank slots enabled) share it.
namespace kuz::sales::panel {

// A window's panel controls, named as on the window. The number of product slots is the size
// of bBoton; windows without a tab strip or a product frame leave those empty.
struct ControlesPanel
{
    const platform::ControlArray<platform::TouchButton> *bBoton = nullptr;
    const platform::ControlArray<QLabel> *lBoton = nullptr;
    QWidget *cPanel = nullptr; // hidden while a page is filled, so that it shows at once
    const platform::ControlArray<platform::TouchButton> *bBotonp = nullptr;
    const platform::ControlArray<QLabel> *lBotonp = nullptr;
    const platform::ControlArray<QLabel> *sPanels = nullptr;
    QWidget *muestra = nullptr; // the product sample whose colours the group tabs take
    QCheckBox *BtnAuto = nullptr; // the combo maintenance's flags
    QCheckBox *cCogerUnidadAuto = nullptr;

    int nBotones() const { return bBoton ? bBoton->count() : 0; }
    int nPestanas() const { return bBotonp ? bBotonp->count() : 0; }
};

// The palette number a button (background) or its label (caption colour) keeps for the
// maintenance screens; -1 when none was recorded.
int tag(const QWidget *control);
void setTag(QWidget *control, int numero);

// The palette numbers a button and its label are painted in now (the tags may differ: a blank
// slot is painted without touching them).
int fondoPintado(const QWidget *boton);
int textoPintado(const QWidget *rotulo);
// Paints a button and its label in palette colours and remembers the numbers.
void pinta(QWidget *boton, QWidget *rotulo, int fondo, int texto);

// The picture a product button shows; null when it shows none.
QPixmap imagenBoton(const QWidget *boton);

// Whether products show their pictures: page 0 takes any text but "0" as on, pages 1 to 8 a
// number other than 0.
bool imagenesActivas(int pagina, const QString &lActivaImagenesKUZ);

// One product slot blank: no caption, grey on grey, no picture, enabled as asked. A slot out
// of 0 to 39 is left alone; tags, the label's visibility and the per-button arrays stay.
void LimpiaBoton(const ControlesPanel &p, bool habilitado, int slot);

// Every product slot of the window reset and shown, its label in Arial at `lTamañoFuente`, and
// the slot's option arrays back to 0. The sales page's arrays are not touched.
void LimpiaBotones(const ControlesPanel &p, bool habilitado);

// Every tab button of the window reset and shown, its label in Arial at `lTamañoFuente`.
void LimpiaPestanas(const ControlesPanel &p, bool habilitado);

// Fills product slot `slot` from the store's slot: its arrays, caption, colours and tags,
// enabled; with `imagenes` its picture (at its own size from the top-left, clipped) in place of
// the caption when the file exists.
void CargaBoton(const ControlesPanel &p, int slot, const PanelSlot &s, bool imagenes);

// Tab button `i` from a main tab, or, with none, disabled and grey on grey. Its page counter
// shows "1" when the tab has sub-panels.
void CargaPestana(const ControlesPanel &p, int i, const PanelTab *tab);

// Paints a loaded page: per-button arrays cleared and refilled, blank slots enabled as asked.
void PintaPagina(const ControlesPanel &p, const PanelPage &pagina, bool habilitado,
    const QString &lActivaImagenesKUZ);

// Page 0 of a tab, read from the store in one query and painted. A read failure leaves the
// buttons as they were.
platform::Status CargaBotonesPestana(
    platform::Db &db, const ControlesPanel &p, int departamento, int pestana, bool habilitado);

// Page `pagina` (1 to 8) of a tab; `primerCodigo` becomes its first button code (40 × page),
// and stays as passed for any other page, which shows 40 blank slots.
platform::Status CargaPaginaBotones(platform::Db &db, const ControlesPanel &p, int departamento,
    int pestana, bool habilitado, int &primerCodigo, int pagina);

} // namespace kuz::sales::panel
