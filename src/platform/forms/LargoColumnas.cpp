/*
 * Caps the text a box accepts at the length of its database column. A line box keeps the cap in
 * its own maxLength; a plain-text box, which has none, keeps it in a dynamic property and is
 * trimmed whenever its text changes. A later call can tighten a cap but not loosen it.
 */
#include "platform/forms/LargoColumnas.h"

#include "platform/db/Db.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVariant>

#include <algorithm>

namespace kuz::platform {

namespace {

const char *const kLargo = "kuzLargoMaximo";
// A line box's own limit, when nothing holds it shorter.
constexpr int kSinLimite = 32767;

void recorta(QPlainTextEdit *caja)
{
    const int largo = caja->property(kLargo).toInt();
    const QString texto = caja->toPlainText();
    if (texto.size() <= largo)
        return;
    QTextCursor cursor = caja->textCursor();
    // Replacing the text resets the cursor, so its position is put back within the cut text: with
    // a limit of 10, position 12 becomes 10.
    const int posicion = std::min(cursor.position(), largo);
    // This emits textChanged and enters recorta again; the text then fits, so the second pass
    // returns at once.
    caja->setPlainText(texto.left(largo));
    cursor = caja->textCursor();
    cursor.setPosition(posicion);
    caja->setTextCursor(cursor);
}

} // namespace

void limitaLargo(QWidget *caja, int largo)
{
    if (!caja || largo <= 0)
        return;
    if (auto *lista = qobject_cast<QComboBox *>(caja); lista && lista->lineEdit())
        caja = lista->lineEdit();
    if (auto *linea = qobject_cast<QLineEdit *>(caja)) {
        if (largo < linea->maxLength())
            linea->setMaxLength(largo);
        return;
    }
    auto *texto = qobject_cast<QPlainTextEdit *>(caja);
    if (!texto)
        return;
    const QVariant antes = texto->property(kLargo);
    if (antes.isValid() && antes.toInt() <= largo)
        return;
    texto->setProperty(kLargo, largo);
    // Connected on the first cap only; a tighter one just rewrites the property, which recorta
    // reads at each change.
    if (!antes.isValid())
        QObject::connect(texto, &QPlainTextEdit::textChanged, texto, [texto] { recorta(texto); });
    recorta(texto);
}

int largoLimite(const QWidget *caja)
{
    if (auto *lista = qobject_cast<const QComboBox *>(caja); lista && lista->lineEdit())
        caja = lista->lineEdit();
    if (auto *linea = qobject_cast<const QLineEdit *>(caja))
        return linea->maxLength() < kSinLimite ? linea->maxLength() : 0;
    return caja ? caja->property(kLargo).toInt() : 0;
}

Status limitaAColumnas(
    Db &db, const QString &tabla, const std::vector<std::pair<QWidget *, QString>> &cajas)
{
    const auto largos = db.textLengths(tabla);
    if (!largos.ok())
        return Status::failureOf(largos);
    // A column missing from the map gives 0, which limitaLargo ignores.
    for (const auto &[caja, columna] : cajas)
        limitaLargo(caja, largos->value(columna.toLower(), 0));
    return {};
}

} // namespace kuz::platform
