#include "dialogs/ErrorPuertoSerie.h"

#include "platform/forms/Modal.h"

#include <QApplication>
#include <QMessageBox>

namespace kuz::dialogs {

bool PreguntaErrorPuerto(const QString &texto)
{
    QApplication::beep();
    const int r = platform::Modal::msgBox(texto,
        QStringLiteral("Pulse Cancelar para salir, Aceptar para ignorar."), QMessageBox::Critical,
        QMessageBox::Ok | QMessageBox::Cancel);
    return r == QMessageBox::Cancel;
}

} // namespace kuz::dialogs
