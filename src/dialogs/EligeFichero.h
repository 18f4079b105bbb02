#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kuz::dialogs {

// The one file-open dialog of the program: title `titulo`, the file types of `filtro` written
// as "description|pattern|description|pattern|" (empty: every file; a pattern may list several
// separated by ";"), the first type selected, `anterior` offered again. The chosen full path,
// or nothing when the user cancels. The dialog opens through Modal::run with the object name
// `nombre`, so tests answer it.
std::optional<QString> EligeFichero(QWidget *padre, const QString &titulo,
    const QString &filtro = {}, const QString &anterior = {},
    const QString &nombre = QStringLiteral("cdFichero"));

// Qt's name filters for a "description|pattern|" filter ("Imagen (*.bmp)|*.bmp;*.jpg|" gives
// "Imagen (*.bmp *.jpg)"); empty when `filtro` names no type.
QStringList FiltrosFichero(const QString &filtro);

} // namespace kuz::dialogs
