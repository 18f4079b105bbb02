/*
 * Builds the shift picker and hands the chosen shift to the window that opened it. A touch goes
 * through eventFilter to pulsa and a letter key through keyPressEvent; a pick by either one leaves
 * a single button on and runs aceptar, which reads the buttons back, delivers the text and closes
 * through cancelar. The buttons' values are the sole record of the choice, so they must be set
 * before aceptar runs. The dialog ends as Rejected whether or not a shift was picked, so its
 * result tells the caller nothing.
 */
#include "dialogs/frmTurno.h"

#include "common/EstadoVentas.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TouchPrompt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

namespace kuz::dialogs {

using namespace platform;

frmTurno::frmTurno()
    : platform::Form(QStringLiteral("frmTurno"))
{
    setWindowTitle(QStringLiteral("Selección de Turno"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeTwips(7200, 3300);
    setFixedSize(size());

    auto *marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    marco->setFrameShape(QFrame::StyledPanel);
    placeTwips(marco, 120, 120, 6960, 3060);

    QFont grande = font();
    grande.setPointSize(14);
    grande.setBold(true);
    // Builds one column: returns the key and hands its label back through `etiqueta`. Columns are
    // 2280 twips apart, a 2100 key plus a gap of 180, so the third, at 4710, ends at 6810, inside
    // the 6960 of the frame.
    auto turno = [&](const QString &texto, int left, QLabel *&etiqueta) {
        // The key shows the letter that picks it; its name is the label under it, once.
        auto *b = new platform::ToggleButton(QStringLiteral("b") + texto, texto.left(1), marco);
        placeTwips(b, left, 120, 2100, 2100);
        b->setToolTip(texto);
        QFont letra = grande;
        letra.setPointSize(36);
        b->setFont(letra);
        // The chosen shift must be seen at a glance.
        b->setStyleSheet(
            QStringLiteral("QPushButton:checked { background: #2f6fc0; color: white; }"));
        // Routes the key's mouse events through eventFilter, where pulsa replaces the button's own
        // toggling.
        b->installEventFilter(this);
        etiqueta = new QLabel(texto, marco);
        etiqueta->setObjectName(QStringLiteral("l") + texto);
        etiqueta->setAlignment(Qt::AlignCenter);
        etiqueta->setFont(grande);
        placeTwips(etiqueta, left, 2340, 2100, 480);
        return b;
    };
    bMañana = turno(kManana, 150, lMañana);
    bTarde = turno(kTarde, 2430, lTarde);
    bNoche = turno(kNoche, 4710, lNoche);

    // Below the visible height: Enter and Escape reach them through the keys.
    bAceptar = new platform::TouchButton(QStringLiteral("bAceptar"), QString(), this);
    bAceptar->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    placeTwips(bAceptar, 1800, 3600, 1500, 900);
    bCancelar = new platform::TouchButton(QStringLiteral("bCancelar"), QString(), this);
    bCancelar->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton));
    placeTwips(bCancelar, 3900, 3600, 1500, 900);
    connect(bAceptar, &platform::TouchButton::activated, this, &frmTurno::aceptar);
    connect(bCancelar, &platform::TouchButton::activated, this, &frmTurno::cancelar);

    platform::showTitleInside(*this);
    // Centring uses the form's current size, so it has to follow whatever sets that size.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmTurno::onLoad()
{
    common::PausaMesasVentas();
    // The pre-selection is not a choice: it does not accept.
    const QString actual = common::TurnoVentas().trimmed();
    // A stored shift that matches none of the three leaves all the buttons off, and Enter then
    // closes without delivering anything.
    bMañana->setValue(actual == kManana);
    bTarde->setValue(actual == kTarde);
    bNoche->setValue(actual == kNoche);
}

void frmTurno::onActivate()
{
    common::PausaFocoVentas();
}

void frmTurno::pulsa(platform::ToggleButton *boton)
{
    // Touching the shift that is already on clears it and keeps the picker open; the other two are
    // off by then, so no choice is left.
    if (boton->value()) {
        boton->setValue(false);
        return;
    }
    for (platform::ToggleButton *b : { bMañana, bTarde, bNoche })
        b->setValue(b == boton);
    aceptar();
}

bool frmTurno::eventFilter(QObject *watched, QEvent *event)
{
    // Shift buttons act on the press; the release must not toggle them back.
    auto *boton = qobject_cast<platform::ToggleButton *>(watched);
    if (boton && (boton == bMañana || boton == bTarde || boton == bNoche)) {
        // Qt reports the second press of a quick pair as a double click, not as a press; handling
        // both makes two fast touches count as two.
        if (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                pulsa(boton);
            // Other mouse buttons are swallowed too, so they neither pick a shift nor reach the
            // key.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            return true;
    }
    return platform::Form::eventFilter(watched, event);
}

void frmTurno::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        aceptar();
        return;
    case Qt::Key_Escape:
        cancelar();
        return;
    default:
        break;
    }
    // Upper-casing lets "m" and "M" both pick the morning; a key without text matches no shift and
    // is ignored.
    const QString tecla = event->text().toUpper();
    platform::ToggleButton *boton = tecla == QLatin1String("M") ? bMañana
        : tecla == QLatin1String("T")                           ? bTarde
        : tecla == QLatin1String("N")                           ? bNoche
                                                                : nullptr;
    if (!boton)
        return;
    // Unlike pulsa, the letter of the shift already on does not clear it: it accepts it again.
    for (platform::ToggleButton *b : { bMañana, bTarde, bNoche })
        b->setValue(b == boton);
    aceptar();
}

void frmTurno::aceptar()
{
    const QString texto = bMañana->value() ? kManana
        : bTarde->value()                  ? kTarde
        : bNoche->value()                  ? kNoche
                                           : QString();
    if (texto.isEmpty()) {
        cancelar();
        return;
    }
    const QString llamador = callerName();
    // The sales screen gets the text through its callback, if one is set; with no caller name
    // nothing is delivered and the picker just closes.
    if (llamador == QLatin1String("fKUZ")) {
        if (common::estadoVentas().eligeTurno)
            common::estadoVentas().eligeTurno(texto);
    } else if (!llamador.isEmpty()) {
        // Every other caller is the dining-room control window.
        QWidget *desa = llamador == QLatin1String("frmDesa")
            ? frm.data()
            : platform::Forms::byName(QStringLiteral("frmDesa"));
        if (desa)
            platform::setControlValue(
                desa->findChild<QWidget *>(QStringLiteral("txtTurno")), texto);
    }
    cancelar();
}

void frmTurno::cancelar()
{
    // done() on a dialog already hidden would still announce that it finished, so a hidden picker
    // is left alone.
    if (isVisible())
        done(QDialog::Rejected);
}

} // namespace kuz::dialogs
