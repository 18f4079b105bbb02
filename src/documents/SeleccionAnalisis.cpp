/*
 * Gives the history window's opening dates and reads its department text as a number.
 */
#include "documents/SeleccionAnalisis.h"

namespace kuz::documents {

SeleccionAnalisis SeleccionAnalisis::alAbrir(const QDate &hoy)
{
    SeleccionAnalisis s;
    s.cFecha = hoy.addDays(-1);
    s.cFechaFin = s.cFecha;
    return s;
}

std::optional<int> SeleccionAnalisis::departamento() const
{
    // " 10 " gives 10, "10a" gives -1, and blanks alone mean every department.
    const QString t = cCodDpto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : -1;
}

} // namespace kuz::documents
