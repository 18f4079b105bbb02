/*
 * Builds the two message boxes of the terminal, a notice with one key and a yes/no question, and
 * hooks them into the terminal's links. The static functions muestra and pregunta each create a
 * box, set its text and picture, lay it out, centre it and run it modally. Both boxes share one
 * layout routine, which sizes everything from the message's wrapped height. The question's answer
 * travels through the global terminal::RespuestaMensaje, which the keys set and pregunta returns.
 */
#include "dialogs/Avisos.h"

#include "common/EstadoVentas.h"
#include "platform/forms/Modal.h"
#include "platform/forms/TouchPrompt.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <memory>

namespace kuz::dialogs {

using namespace platform;

namespace {

// A box a finger can use and an eye can read at arm's length.
constexpr int kMargen = 16;
constexpr int kHueco = 12;
constexpr int kAnchoTecla = 128;
constexpr int kAltoTecla = 64;
constexpr int kPuntosTexto = 14;
constexpr int kDibujo = 48;
// Decides the width of short notices: one key needs just 128 + 2 * 16 = 160.
constexpr int kAnchoMinimo = 255; // never narrower than the box always was

// The message's caption, wrapped at its words and, where one word is wider than the box (a
// file's path), inside that word too: a plain label would widen to the word and the box would
// cut the text at both ends.
class TextoAviso : public platform::Label
{
public:
    using platform::Label::Label;

    // Measures with the same document that paintEvent draws, so the height given to the layout is
    // the height the text really takes. The label's margins are taken off the width first and
    // added back to the height.
    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        return qCeil(documento(width - m.left() - m.right())->size().height()) + m.top()
            + m.bottom();
    }
    // One average character by one line. The scroll area does not shrink its widget below this, so
    // a larger minimum could leave the label wider than the viewport, with its right side cut off,
    // as there is no horizontal bar.
    QSize minimumSizeHint() const override
    {
        const QMargins m = contentsMargins();
        return QSize(fontMetrics().averageCharWidth() + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom());
    }
    QSize sizeHint() const override
    {
        // Keeps the label's own preferred width but takes the height from this class's wrapping,
        // which can break inside a word.
        return QSize(QLabel::sizeHint().width(), heightForWidth(QLabel::sizeHint().width()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRect area = contentsRect();
        const auto doc = documento(area.width());
        int y = area.top();
        // Centres a text shorter than the label; the max with 0 makes a taller one start at the
        // top instead of above it.
        if (alignment() & Qt::AlignVCenter)
            y += std::max(0, (area.height() - qCeil(doc->size().height())) / 2);
        QPainter p(this);
        p.translate(area.left(), y);
        QAbstractTextDocumentLayout::PaintContext contexto;
        contexto.palette = palette();
        // The document paints with the palette's Text colour, whereas a label's caption uses its
        // foreground role: copying it over keeps the label's colour.
        contexto.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
        doc->documentLayout()->draw(&p, contexto);
    }

private:
    // Builds a new document on every call, so measuring and painting follow the current text, font
    // and alignment without a cache to refresh.
    std::unique_ptr<QTextDocument> documento(int ancho) const
    {
        auto doc = std::make_unique<QTextDocument>();
        // A document has a margin of its own by default, which would add to the label's margins
        // and narrow the wrapping width.
        doc->setDocumentMargin(0);
        doc->setDefaultFont(font());
        QTextOption opcion(alignment() & Qt::AlignHorizontal_Mask);
        opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        doc->setDefaultTextOption(opcion);
        doc->setPlainText(text());
        // At least 1, because a negative width would turn wrapping off in the document.
        doc->setTextWidth(std::max(ancho, 1));
        return doc;
    }
};

QPixmap standardPixmap(QStyle::StandardPixmap which, int size)
{
    return QApplication::style()->standardIcon(which).pixmap(size, size);
}

void styleBox(platform::Form *form)
{
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    // Set before the constructors create the children, which inherit this font; the layout later
    // measures with it.
    form->setFont(QFont(QStringLiteral("Tahoma"), kPuntosTexto));
}

// A key says what it does, in words beside its picture: a picture alone is not read alike by all.
platform::TouchButton *tecla(
    const QString &name, QStyle::StandardPixmap icon, const QString &texto, platform::Form *form)
{
    auto *b = new platform::TouchButton(name, texto, form);
    b->setIcon(standardPixmap(icon, 40));
    b->setIconSize(QSize(40, 40));
    b->setStyleSheet(QStringLiteral("background: white;"));
    return b;
}

// The message goes in a scroll area, so that a message taller than the screen loses nothing.
QScrollArea *areaDeTexto(platform::Form *form, platform::Label *msg)
{
    // Word wrap also marks the label as having a height that depends on its width, which makes the
    // resizable area below ask for heightForWidth.
    msg->setWordWrap(true);
    // Stops the label from taking a message with tags for rich text when it works out its size
    // hint.
    msg->setTextFormat(Qt::PlainText);
    auto *area = new QScrollArea(form);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    // The area takes ownership of the label here; the form's cMsg pointer stays usable while the
    // area lives.
    area->setWidget(msg);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// Picks the rectangle to lay out in: the one given if valid, else the primary screen's free area,
// else a fixed size so that the layout can go on without a screen.
QRect pantallaDe(const QRect &pantalla)
{
    if (pantalla.isValid())
        return pantalla;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

// Lays a box out: its picture at the top left, the message at its right as wide as it needs
// (up to 60 % of the screen, 90 % when it would not fit in height otherwise), the keys
// centred in a row below.
void disponer(platform::Form *form, QScrollArea *area, platform::Label *msg, QWidget *dibujo,
    const QList<platform::TouchButton *> &teclas, const QRect &pantallaDada)
{
    const QRect pantalla = pantallaDe(pantallaDada);
    // With a 48-pixel picture the message starts at 16 + 48 + 12 = 76; without one, at the margin.
    const int izquierda = kMargen + (dibujo ? dibujo->width() + kHueco : 0);
    // A box laid out again once open keeps its title, drawn inside, above it all.
    QLabel *titulo = platform::titleInside(*form);
    const int arriba = kMargen + (titulo ? titulo->height() : 0);
    // The gap after the last key is taken off: two keys need 2 * 140 - 12 = 268.
    const int anchoTeclas = int(teclas.size()) * (kAnchoTecla + kHueco) - kHueco;
    // What the window's frame and title leave of the screen, roughly.
    const int altoMaximo
        = std::max(pantalla.height() * 85 / 100 - (2 * kMargen + kHueco + kAltoTecla), kAltoTecla);
    const QFontMetrics fm(msg->font());
    const QMargins m = msg->contentsMargins();
    // Gives the width the message needs within a percentage of the screen. The height of 1 << 20
    // leaves the measuring unlimited downwards. A single word wider than the limit makes the
    // measured rectangle exceed it, so the result is capped and TextoAviso breaks the word.
    auto anchoPara = [&](int porcentaje) {
        const int maximo = std::max(pantalla.width() * porcentaje / 100 - izquierda - kMargen, 1);
        const QRect r = fm.boundingRect(
            QRect(0, 0, maximo - m.left() - m.right(), 1 << 20), Qt::TextWordWrap, msg->text());
        return std::min(r.width() + m.left() + m.right(), maximo);
    };
    int ancho = anchoPara(60);
    // On a screen 768 high, altoMaximo is 652 - 108 = 544. A message taller than that at 60 % is
    // measured again at 90 %, and scrolls if it is still too tall.
    if (msg->heightForWidth(ancho) > altoMaximo)
        ancho = anchoPara(90);
    // A message that scrolls keeps its width beside the scroll bar.
    const int barra = msg->heightForWidth(ancho) > altoMaximo
        ? area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area)
        : 0;
    // The widest of three needs wins: the message with its picture, the row of keys, and the
    // minimum. For a short question the keys decide, with 268 + 32 = 300.
    const int anchoCaja = std::max(
        { izquierda + ancho + barra + kMargen, anchoTeclas + 2 * kMargen, kAnchoMinimo });
    // The message takes up whatever width the box gained from the keys or the minimum. From here
    // ancho includes the scroll bar, so the height is worked out again without it.
    ancho = anchoCaja - izquierda - kMargen;
    int alto = std::min(msg->heightForWidth(ancho - barra), altoMaximo);
    // Never lower than the picture or one line of text, so that a short or empty message does not
    // let the keys run over the picture.
    alto = std::max({ alto, dibujo ? dibujo->height() : 0, fm.height() });
    area->setGeometry(izquierda, arriba, ancho, alto);
    if (dibujo)
        dibujo->move(kMargen, arriba);
    const int y = arriba + alto + kHueco;
    int x = (anchoCaja - anchoTeclas) / 2;
    for (platform::TouchButton *t : teclas) {
        t->setGeometry(x, y, kAnchoTecla, kAltoTecla);
        x += kAnchoTecla + kHueco;
    }
    // Fixed to the computed size, as nothing here moves when the window is resized: a new text
    // needs ajustaAlTexto again.
    form->setFixedSize(anchoCaja, y + kAltoTecla + kMargen);
    if (titulo)
        titulo->setGeometry(titulo->x(), 0, anchoCaja - 2 * titulo->x(), titulo->height());
}

} // namespace

frmAviso::frmAviso()
    : platform::Form(QStringLiteral("frmAviso"))
{
    styleBox(this);
    cMsg = new TextoAviso(QStringLiteral("cMsg"), this);
    cMsg->setAlignment(Qt::AlignCenter);
    m_texto = areaDeTexto(this, cMsg);
    bAceptar = tecla(
        QStringLiteral("bAceptar"), QStyle::SP_DialogOkButton, QStringLiteral("Aceptar"), this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(standardPixmap(QStyle::SP_MessageBoxInformation, kDibujo));
    Image1->resize(kDibujo, kDibujo);
    // Both pictures start hidden, and muestra shows at most one; while hidden, they take no room
    // in the layout.
    Image1->hide();
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(standardPixmap(QStyle::SP_MessageBoxWarning, kDibujo));
    Image2->resize(kDibujo, kDibujo);
    Image2->hide();
    connect(bAceptar, &platform::TouchButton::activated, this, &QDialog::accept);
    ajustaAlTexto();
}

void frmAviso::ajustaAlTexto(const QRect &pantalla)
{
    // Asks isHidden and not isVisible: the layout runs before the box is shown, when a child is
    // not yet visible even if it is meant to be. Image2 goes first if both are on.
    QWidget *dibujo = !Image2->isHidden() ? Image2 : !Image1->isHidden() ? Image1 : nullptr;
    disponer(this, m_texto, cMsg, dibujo, { bAceptar }, pantalla);
}

void frmAviso::keyPressEvent(QKeyEvent *event)
{
    // OK is the default key and the cancel key alike.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        bAceptar->press();
        break;
    default:
        platform::Form::keyPressEvent(event);
    }
}

frmMsgBox::frmMsgBox()
    : platform::Form(QStringLiteral("frmMsgBox"))
{
    styleBox(this);
    iIcono = new QLabel(this);
    iIcono->setObjectName(QStringLiteral("iIcono"));
    iIcono->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    iIcono->setAlignment(Qt::AlignCenter);
    // The picture's frame gets its final size here, so the layout is right although the picture
    // itself arrives only in onActivate.
    iIcono->resize(kDibujo + 8, kDibujo + 8);
    cMsg = new TextoAviso(QStringLiteral("cMsg"), this);
    cMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_texto = areaDeTexto(this, cMsg);
    bAceptar
        = tecla(QStringLiteral("bAceptar"), QStyle::SP_DialogYesButton, QStringLiteral("Sí"), this);
    bAceptar->setDefault(true);
    bCancelar
        = tecla(QStringLiteral("bCancelar"), QStyle::SP_DialogNoButton, QStringLiteral("No"), this);
    connect(bAceptar, &platform::TouchButton::activated, this, [this] {
        // Stored before the box closes, since pregunta reads the global as soon as the modal run
        // ends: -1 for Sí, 0 for No.
        terminal::RespuestaMensaje = -1;
        accept();
    });
    connect(bCancelar, &platform::TouchButton::activated, this, [this] {
        terminal::RespuestaMensaje = 0;
        reject();
    });
    ajustaAlTexto();
}

void frmMsgBox::ajustaAlTexto(const QRect &pantalla)
{
    disponer(this, m_texto, cMsg, iIcono, { bAceptar, bCancelar }, pantalla);
}

// Enter answers Sí and Escape No by pressing the keys themselves, so the answer is stored in one
// place for touch and keyboard.
void frmMsgBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        bAceptar->press();
        break;
    case Qt::Key_Escape:
        bCancelar->press();
        break;
    default:
        platform::Form::keyPressEvent(event);
    }
}

void frmMsgBox::onActivate()
{
    common::PausaFocoVentas();
    // Turns nIcono into a place counted from 1 in the table below: 64 gives 4, which is read at
    // index 3, the information picture. A number not listed, 0 included, shows the warning.
    switch (nIcono) {
    case 16:
        m_picture = 1;
        break;
    case 32:
        m_picture = 2;
        break;
    case 64:
        m_picture = 4;
        break;
    default:
        m_picture = 3;
        break;
    }
    static const QStyle::StandardPixmap pictures[]
        = { QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
              QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation };
    iIcono->setPixmap(standardPixmap(pictures[m_picture - 1], kDibujo));
}

void frmAviso::muestra(const QString &mensaje, const QString &titulo, const QString &icono)
{
    frmAviso box;
    box.cMsg->setCaption(mensaje);
    box.setWindowTitle(titulo);
    // The texts "False" and "Falso" ask for the information picture and "Image2" for the warning;
    // another text shows none. This must come before ajustaAlTexto, which leaves room only for a
    // picture that is on.
    box.Image1->setVisible(icono == QLatin1String("False") || icono == QLatin1String("Falso"));
    box.Image2->setVisible(icono == QLatin1String("Image2"));
    box.ajustaAlTexto();
    // After the layout, as centring depends on the final size.
    box.centreOnScreen();
    platform::Modal::run(box);
}

int frmMsgBox::pregunta(const QString &mensaje, int nIcono, const QString &titulo)
{
    // Cleared first because a box closed by its title bar goes through neither key: it then counts
    // as No, instead of repeating the -1 of an earlier Sí.
    terminal::RespuestaMensaje = 0;
    frmMsgBox box;
    box.cMsg->setCaption(mensaje);
    box.setWindowTitle(titulo);
    // Must be set before the box runs, because onActivate picks the picture from it.
    box.nIcono = nIcono;
    box.ajustaAlTexto();
    box.centreOnScreen();
    platform::Modal::run(box);
    return terminal::RespuestaMensaje;
}

// Points the terminal's links at the two static functions, so code that uses the links can open
// these boxes without including this header. It has to run before the first message is due through
// them.
void instalaVentanasAviso()
{
    terminal::EnlacesTerminal &e = terminal::enlacesTerminal();
    e.aviso = &frmAviso::muestra;
    e.pregunta = &frmMsgBox::pregunta;
}

} // namespace kuz::dialogs
