/*
 * Gives the pickers their settings, from the INI file or the parameters table, and opens the
 * numeric keypad for a password. Both readers answer with a default when reading fails, so callers
 * get no error to handle.
 */
#include "app/dialogs/PickerStandIns.h"

#include "app/dialogs/frmNum.h"
#include "app/startup/Globals.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

namespace kuz::app::pickers {

using namespace platform;

QString LeeIni(const QString &key, const QString &fallback)
{
    const QString path = Paths::findCaseInsensitive(cRutaPrograma, QStringLiteral("Orbanza.INI"));
    // The file is loaded again on each call, so a changed value is seen the next time it is asked
    // for.
    const auto ini = IniFile::load(path);
    if (!ini)
        return fallback;
    return ini->value(QStringLiteral("Orbanza"), key, fallback);
}

QString LeeParametro(const QString &key, const QString &terminal)
{
    const QString clave = key.trimmed();
    auto valor = ConexionBD().first(
        QStringLiteral(
            "SELECT Valor FROM Parametros_KUZ WHERE IDKuz = ? AND Parametro = ? LIMIT 1"),
        { terminal, clave });
    if (valor.ok() && valor.value())
        return valor.value()->value(0).toString();
    // Only a query that worked and found no row creates the parameter; after a failed query "0" is
    // returned without writing anything.
    if (valor.ok())
        ConexionBD().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                         "VALUES (?, ?, ?)"),
            { terminal, clave, QStringLiteral("0") });
    return QStringLiteral("0");
}

void PideClaveTeclado(Form *picker, QWidget *target)
{
    auto *num = Forms::get<frmNum>();
    // These fields must be set before the modal run. Callers read the typed text from `target` as
    // soon as this returns.
    num->lPassword = true;
    num->frm = picker;
    num->oControl = target;
    Modal::run(*num);
}

} // namespace kuz::app::pickers
