#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kuz::test {

// What a notice or message box that a test answers says, as "title: text"; any other dialog by
// its name.
QString textoDialogo(QDialog &d);

// Every dialog recorded in `dialogos` as textoDialogo gives it; a question (one with a
// Cancelar key) is answered with the next of `respuestas` (Aceptar when true, Cancelar when
// false or none is left), after `alPreguntar` when set; any other dialog is accepted.
void respondeDialogos(
    QStringList &dialogos, QList<bool> &respuestas, const std::function<void()> &alPreguntar = {});

// When `d` is the keyboard or the numeric keypad: types the next of `tecleos` (nothing when
// none is left), accepts, and says true.
bool tecleaSiEsTeclado(QDialog &d, QStringList &tecleos);

} // namespace kuz::test
