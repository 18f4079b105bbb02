#pragma once

#include "documents/SeleccionAnalisis.h"
#include "stats/listado/ContextoListado.h"

#include <QLabel>
#include <QPointer>

#include <memory>

class QWidget;

namespace kuz::documents {

// The listing context of one command of the history window: the shared connection, the
// selection's destination and dates, the window's progress bar ("ProgressBar1") and its
// workbooks (saved under listados/ and opened).
std::unique_ptr<stats::ContextoListado> contextoAnalisis(
    QWidget *ventana, const SeleccionAnalisis &sel);

// The window's status text ("cEstado") while a listing prints: shown and painted at once, emptied
// and painted again at the end of the scope.
class EstadoAnalisis
{
public:
    EstadoAnalisis(QWidget *ventana, const QString &texto);
    ~EstadoAnalisis();
    EstadoAnalisis(const EstadoAnalisis &) = delete;
    EstadoAnalisis &operator=(const EstadoAnalisis &) = delete;

private:
    QPointer<QLabel> m_estado;
};

} // namespace kuz::documents
