/*
 * Shows a finished listing as plain text and can send the same listing to a printer. carga keeps
 * the bytes as they came and derives the screen text from them, and imprimir sends those kept
 * bytes and not the text on screen. The printer's name comes back from the picker through the
 * hidden label cImp. muestra ties it together for callers that only want the listing shown.
 */
#include "dialogs/VisorListado.h"

#include "dialogs/frmPrint.h"
#include "platform/core/Codepage.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/EscPos.h"
#include "printing/DestinosListado.h"

#include <QFont>
#include <QFontDatabase>

namespace kuz::dialogs {

using namespace platform;

namespace {

// 1024 x 768 at 15 twips a pixel.
constexpr int kAncho = 15360;
constexpr int kAlto = 11520;
constexpr int kMargen = 120;
constexpr int kAltoTecla = 1050;
constexpr int kAnchoTecla = 2700;

} // namespace

VisorListado::VisorListado()
    : platform::Form(QStringLiteral("VisorListado"))
{
    setWindowTitle(QStringLiteral("Listado"));
    setSizeTwips(kAncho, kAlto);
    cTexto = new QPlainTextEdit(this);
    cTexto->setObjectName(QStringLiteral("cTexto"));
    cTexto->setReadOnly(true);
    // Listings are laid out in columns of 80 characters: never wrap them.
    cTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fuente.setStyleHint(QFont::Monospace);
    fuente.setFixedPitch(true);
    fuente.setPointSize(11);
    cTexto->setFont(fuente);
    // Scrolled with a finger: bars as wide as a fingertip.
    cTexto->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 40px; }"
                                         "QScrollBar:horizontal { height: 40px; }"));
    // Three margins are the top one, the gap above the keys and the bottom one: 11520 - 360 - 1050
    // leaves 10110 twips for the text.
    const int altoTexto = kAlto - 3 * kMargen - kAltoTecla;
    placeTwips(cTexto, kMargen, kMargen, kAncho - 2 * kMargen, altoTexto);
    // The keys start at 240 + 10110 = 10350 and end at 11400, one margin above the bottom edge.
    const int filaTeclas = 2 * kMargen + altoTexto;
    bImprimir
        = new platform::TouchButton(QStringLiteral("bImprimir"), QStringLiteral("Imprimir"), this);
    // Placed from the right edge: this key starts at 15360 - 2 * 2820 = 9720 and ends at 12420,
    // one margin before the close key at 12540.
    placeTwips(
        bImprimir, kAncho - 2 * (kAnchoTecla + kMargen), filaTeclas, kAnchoTecla, kAltoTecla);
    bCerrar = new platform::TouchButton(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), this);
    placeTwips(bCerrar, kAncho - kAnchoTecla - kMargen, filaTeclas, kAnchoTecla, kAltoTecla);
    QFont teclas = bImprimir->font();
    teclas.setPointSize(14);
    teclas.setBold(true);
    bImprimir->setFont(teclas);
    bCerrar->setFont(teclas);
    cImp = new platform::Label(QStringLiteral("cImp"), this);
    cImp->setVisible(false);
    connect(bImprimir, &platform::TouchButton::activated, this, &VisorListado::imprimir);
    connect(bCerrar, &platform::TouchButton::activated, this, &VisorListado::accept);
}

void VisorListado::carga(const QByteArray &bytes, const QString &codigoPagina)
{
    // Kept with the printer's commands still inside, since the print needs them; only the copy
    // made below for the screen loses them.
    m_bytes = bytes;
    m_pagina = codigoPagina;
    // A report made for a receipt printer carries its commands (sizes, the cut): the screen
    // shows only the text.
    const QByteArray legible = platform::stripEscPos(bytes);
    const QByteArray pagina = codigoPagina.toLatin1();
    // UTF-8, in upper or lower case, is decoded by Qt; every other name goes to the code page
    // decoder.
    QString texto = pagina.compare("UTF-8", Qt::CaseInsensitive) == 0
        ? QString::fromUtf8(legible)
        : platform::Codepage::decode(legible, pagina.constData());
    // CR LF lines, and the form feed of a new page shown as the break it is.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QChar(0x0C), QString());
    cTexto->setPlainText(texto);
    cTexto->moveCursor(QTextCursor::Start);
}

void VisorListado::muestra(
    const QByteArray &bytes, const QString &codigoPagina, const QString &titulo)
{
    VisorListado visor;
    visor.setWindowTitle(titulo);
    visor.carga(bytes, codigoPagina);
    visor.centreOnScreen();
    platform::Modal::run(visor);
}

void VisorListado::imprimir()
{
    // Emptied first because an empty caption is the only sign of a cancelled picker: a name left
    // from an earlier print would send the listing again.
    cImp->setCaption(QString());
    auto *picker = platform::Forms::get<frmPrint>();
    picker->frm = this;
    picker->oControl = cImp;
    platform::Modal::run(*picker);
    // The picker was given pointers to this viewer and its label, and a viewer opened by muestra
    // is destroyed on closing, so the picker is not kept beyond this choice.
    platform::Forms::unload<frmPrint>();
    if (cImp->caption().isEmpty())
        return; // the picker was cancelled
    printing::EnviaListadoImpresora(cImp->caption(), m_bytes, m_pagina);
}

} // namespace kuz::dialogs
