/*
 * Paints the sales panel's buttons and tabs from loaded pages, and fills the shared per-slot
 * arrays that hold the product data behind each button. A load reads one page from the database
 * and hands it to PintaPagina, which empties every slot and then either blanks or fills its
 * button. Each colour change goes through pinta, which also stores the palette numbers on the
 * widgets so they can be read back later. The arrays are globals shared with other code, so a
 * repaint replaces the data of the page shown before.
 */
#include "sales/panel/PanelVentana.h"

#include "dialogs/PaletaColores.h"
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "sales/panel/ArraysBotones.h"
#include "terminal/TerminalParams.h"

#include <QFileInfo>
#include <QFont>

#include <algorithm>

namespace kuz::sales::panel {

using platform::Status;

namespace {

const char *const kTag = "Tag";
const char *const kFondo = "fondoPaleta";
const char *const kTexto = "textoPaleta";
// The picture of a product button: a label under the caption, as large as the button, that
// shows the file at its own size from the top-left corner and so clips it.
const QLatin1String kImagen("Imagen");

// The label is created on first use and then kept for later pictures. It is a child of the button,
// so Qt deletes it with the button.
QLabel *imagenDe(const QWidget *boton, bool crear)
{
    auto *img = boton->findChild<QLabel *>(kImagen, Qt::FindDirectChildrenOnly);
    if (!img && crear) {
        img = new QLabel(const_cast<QWidget *>(boton));
        img->setObjectName(kImagen);
        img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Without this the label, which covers the whole button, would take the clicks meant for
        // it.
        img->setAttribute(Qt::WA_TransparentForMouseEvents);
        img->lower();
    }
    return img;
}

void quitaImagen(QWidget *boton)
{
    if (QLabel *img = imagenDe(boton, false)) {
        img->clear();
        img->hide();
    }
}

// Whether the file could be shown.
bool ponImagen(QWidget *boton, const QString &ruta)
{
    // The file is loaded before the label is touched, so a failure creates no label but also
    // leaves an earlier picture in place; callers that reuse a button remove the old one first.
    const QString local = platform::Paths::map(ruta);
    if (!QFileInfo(local).isFile())
        return false;
    QPixmap dibujo;
    if (!dibujo.load(local))
        return false;
    QLabel *img = imagenDe(boton, true);
    img->setGeometry(0, 0, boton->width(), boton->height());
    img->setPixmap(dibujo);
    img->show();
    img->lower();
    return true;
}

QFont letraPanel()
{
    QFont letra(QStringLiteral("Arial"));
    // toInt gives 0 for an empty or non-integer text, so "9" gives 9 points while "", "9.5" and
    // "-3" all give 7.
    const int tamano = terminal::Param.lTamañoFuente.trimmed().toInt();
    letra.setPointSize(tamano > 0 ? tamano : 7);
    return letra;
}

// Does not check `slot`; the caller must pass one inside the arrays.
void vaciaEntradas(int slot)
{
    BotonIdCategoria[size_t(slot)] = 0;
    BotonIdProducto[size_t(slot)] = 0;
    BotonCompuesto[size_t(slot)] = false;
    BotonPrecio1[size_t(slot)] = BotonPrecio2[size_t(slot)] = BotonPrecio3[size_t(slot)]
        = platform::Importe();
    BotonDescLibre[size_t(slot)] = false;
    BotonPrecioLibre[size_t(slot)] = false;
}

} // namespace

int tag(const QWidget *control)
{
    const QVariant v = control->property(kTag);
    // -1 means that no number was ever set, which a plain toInt would confuse with palette number
    // 0.
    return v.isValid() ? v.toInt() : -1;
}

void setTag(QWidget *control, int numero)
{
    control->setProperty(kTag, numero);
}

int fondoPintado(const QWidget *boton)
{
    const QVariant v = boton->property(kFondo);
    return v.isValid() ? v.toInt() : -1;
}

int textoPintado(const QWidget *rotulo)
{
    const QVariant v = rotulo->property(kTexto);
    return v.isValid() ? v.toInt() : -1;
}

// Painting elsewhere without this function would leave fondoPintado and textoPintado reporting the
// previous colours. The Tag numbers are separate: blanking a button changes the painted colours
// but not its Tag.
void pinta(QWidget *boton, QWidget *rotulo, int fondo, int texto)
{
    dialogs::pintaBoton(boton, rotulo, fondo, texto);
    boton->setProperty(kFondo, fondo);
    rotulo->setProperty(kTexto, texto);
}

QPixmap imagenBoton(const QWidget *boton)
{
    const QLabel *img = imagenDe(boton, false);
    // isHidden tells only whether the label itself was hidden, so the picture is still returned
    // while the whole panel is out of sight.
    return img && !img->isHidden() ? img->pixmap() : QPixmap();
}

bool imagenesActivas(int pagina, const QString &lActivaImagenesKUZ)
{
    // Page 0 compares the exact text and the numbered pages its numeric value. An empty text or
    // "0.0" therefore turns pictures on for page 0 and off for page 1.
    if (pagina == 0)
        return lActivaImagenesKUZ != QLatin1String("0");
    // A text that is no number reads as 0.
    return lActivaImagenesKUZ.trimmed().toDouble() != 0;
}

// Blanks only the widgets: the slot's array entries and the caption's font stay as they are.
void LimpiaBoton(const ControlesPanel &p, bool habilitado, int slot)
{
    if (slot < 0 || slot >= kSlots || slot >= p.nBotones())
        return;
    QWidget *b = (*p.bBoton)(slot);
    QLabel *l = (*p.lBoton)(slot);
    l->setText(QString());
    pinta(b, l, kFondoVacio, kTextoVacio);
    b->setEnabled(habilitado);
    quitaImagen(b);
}

namespace {

// A key back to blank: hidden while it changes, grey with a dark grey caption, enabled as asked,
// no picture, the panel's font.
void limpiaTecla(QWidget *b, QLabel *l, bool habilitado, const QFont &letra)
{
    l->hide();
    b->hide();
    l->setText(QString());
    pinta(b, l, kFondoVacio, kTextoVacio);
    b->setEnabled(habilitado);
    l->show();
    b->show();
    quitaImagen(b);
    l->setFont(letra);
}

} // namespace

void LimpiaBotones(const ControlesPanel &p, bool habilitado)
{
    const QFont letra = letraPanel();
    for (int i = 0; i < p.nBotones(); ++i) {
        limpiaTecla((*p.bBoton)(i), (*p.lBoton)(i), habilitado, letra);
        // There can be more buttons than option entries; those beyond kSlotsOpcion are blanked on
        // screen only.
        if (i < kSlotsOpcion) {
            OpcionIdCategoria[size_t(i)] = 0;
            OpcionIdProducto[size_t(i)] = 0;
            OpcionSelIdCategoria[size_t(i)] = 0;
            OpcionSelIdProducto[size_t(i)] = 0;
            CombinadoUnidades[size_t(i)] = 0;
        }
    }
}

void LimpiaPestanas(const ControlesPanel &p, bool habilitado)
{
    const QFont letra = letraPanel();
    for (int i = 0; i < p.nPestanas(); ++i)
        limpiaTecla((*p.bBotonp)(i), (*p.lBotonp)(i), habilitado, letra);
}

// also CargaBotonPagina: one filler serves page 0 and the numbered pages
void CargaBoton(const ControlesPanel &p, int slot, const PanelSlot &s, bool imagenes)
{
    if (slot < 0 || slot >= p.nBotones() || !s.filled)
        return;
    // A slot from kSlotsOpcion up is painted but has no product data stored.
    if (slot < kSlotsOpcion) {
        const auto i = size_t(slot);
        BotonIdCategoria[i] = s.idCategoria;
        BotonIdProducto[i] = s.idProducto;
        BotonCompuesto[i] = s.compuesto;
        BotonPrecio1[i] = s.prices[0];
        BotonPrecio2[i] = s.prices[1];
        BotonPrecio3[i] = s.prices[2];
        BotonDescLibre[i] = s.descLibre;
        BotonPrecioLibre[i] = s.precioLibre;
    }
    QWidget *b = (*p.bBoton)(slot);
    QLabel *l = (*p.lBoton)(slot);
    b->setEnabled(true);
    l->setText(s.caption);
    if (imagenes) {
        if (s.picture.isEmpty()) {
            l->show();
            quitaImagen(b);
        } else {
            // A missing file shows the caption instead.
            l->setVisible(!ponImagen(b, s.picture));
        }
    }
    pinta(b, l, s.background, s.text);
    setTag(b, s.background);
    setTag(l, s.text);
}

void CargaPestana(const ControlesPanel &p, int i, const PanelTab *tab)
{
    if (i < 0 || i >= p.nPestanas())
        return;
    QWidget *b = (*p.bBotonp)(i);
    QLabel *l = (*p.lBotonp)(i);
    l->setText(QString());
    if (!tab) {
        b->setEnabled(false);
        // Background and text get the same colour, so an unused tab is a plain disabled key.
        pinta(b, l, kFondoVacio, kFondoVacio);
        setTag(b, kFondoVacio);
        setTag(l, kFondoVacio);
        return;
    }
    pinta(b, l, tab->background, tab->text);
    setTag(b, tab->background);
    setTag(l, tab->text);
    l->setText(tab->caption);
    b->setEnabled(true);
    // The marker is only ever turned on here; a tab without sub-panels leaves it as it was.
    if (tab->subPanels >= 1 && p.sPanels && (*p.sPanels)(i)) {
        (*p.sPanels)(i)->setVisible(true);
        (*p.sPanels)(i)->setText(QStringLiteral("1"));
    }
}

// `habilitado` governs the blank buttons only, since CargaBoton enables each one it fills.
void PintaPagina(const ControlesPanel &p, const PanelPage &pagina, bool habilitado,
    const QString &lActivaImagenesKUZ)
{
    LimpiaDatosBotones();
    const bool imagenes = imagenesActivas(pagina.numero, lActivaImagenesKUZ);
    // The panel is hidden while its buttons change and shown again only if it was visible, so
    // painting a hidden panel does not bring it up.
    const bool ocultar = p.cPanel && p.cPanel->isVisible();
    if (ocultar)
        p.cPanel->hide();
    const int n = std::min(p.nBotones(), kSlots);
    // Each slot is painted once, blank or filled: a colour set twice costs a style pass each.
    for (int i = 0; i < n; ++i) {
        vaciaEntradas(i);
        const PanelSlot &s = pagina.buttons[size_t(i)];
        if (s.filled) {
            // CargaBoton leaves an old picture alone when pictures are off or the new file cannot
            // be loaded, so the previous page's picture has to go first.
            quitaImagen((*p.bBoton)(i));
            CargaBoton(p, i, s, imagenes);
        } else {
            LimpiaBoton(p, habilitado, i);
        }
    }
    if (ocultar)
        p.cPanel->show();
}

Status CargaBotonesPestana(
    platform::Db &db, const ControlesPanel &p, int departamento, int pestana, bool habilitado)
{
    auto r = page(db, departamento, pestana, 0);
    // A failed read returns before anything is painted, so the page on screen and its arrays stay
    // intact.
    if (!r.ok())
        return Status::failureOf(r);
    PintaPagina(p, r.value(), habilitado, terminal::Param.lActivaImagenesKUZ);
    return {};
}

Status CargaPaginaBotones(platform::Db &db, const ControlesPanel &p, int departamento, int pestana,
    bool habilitado, int &primerCodigo, int pagina)
{
    auto r = page(db, departamento, pestana, pagina);
    if (!r.ok())
        return Status::failureOf(r);
    // Page 0 and numbers outside the range leave the caller's `primerCodigo` unchanged, as does a
    // failed read.
    if (pagina >= 1 && pagina < kPaginas)
        primerCodigo = r->primerCodigo;
    PintaPagina(p, r.value(), habilitado, terminal::Param.lActivaImagenesKUZ);
    return {};
}

} // namespace kuz::sales::panel
