#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kuz::common {

// The translation of a program text into the language `idioma` (1 Spanish, 2 English,
// 3 French, 4 Italian, 5 Catalan), from the table `Idiomas`. The caller's text is rewritten
// in its prepared form: cut after its first carriage return and passed through the
// control-sequence evaluator. A text not in the table is added with empty translations.
// Without a translation, also after a database failure, the prepared text comes back.
QString Traduce(QString &texto, int idioma);

// A window in the language `idioma`: the captions of its labels, except those named in
// `sinTraducir`, and the tool tips of its buttons.
void TraduceVentana(QWidget &ventana, int idioma, const QStringList &sinTraducir = {});

} // namespace kuz::common
