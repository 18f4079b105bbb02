#pragma once

#include "platform/core/Result.h"

#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace kuz::platform {

class Db;

// The longest text `caja` takes: a line box (or an editable list's) by its own limit (typing
// stops there and a text set by the code is cut), a plain-text box cut back at each change.
void limitaLargo(QWidget *caja, int largo);
// The longest text `caja` takes as limitaLargo held it; 0 when nothing holds it.
int largoLimite(const QWidget *caja);

// Each box holds at most the length its column of `tabla` declares in the database (VARCHAR(n)),
// so that no engine stores a longer text whole or refuses it: a column without a length (TEXT,
// numbers) leaves its box as it was, and a box already held shorter keeps its own limit.
Status limitaAColumnas(
    Db &db, const QString &tabla, const std::vector<std::pair<QWidget *, QString>> &cajas);

} // namespace kuz::platform
