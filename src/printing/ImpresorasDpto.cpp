/*
 * Finds printers as "device;port" texts, either the one a department has for a given use or the
 * whole list this terminal can reach. The department lookup maps a selector to a fixed statement
 * and reads one column. The list starts from the printers RawPrinter knows and adds those of the
 * site's table that it can resolve to a route.
 */
#include "printing/ImpresorasDpto.h"

#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::printing {

namespace {

// The column of each selector; the statement is picked from this list, never built from input.
const char *consulta(int selector)
{
    // Selectors 1 and 2 share a column. Numbers outside the list, such as 8 or 9, give nullptr,
    // which the caller turns into an empty text without touching the database.
    switch (selector) {
    case 0:
        return "SELECT Impresora1 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 1:
    case 2:
        return "SELECT Impresora2 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 3:
        return "SELECT Impresora3 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 4:
        return "SELECT Impresora4 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 5:
        return "SELECT Impresora5 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 6:
        return "SELECT Impresora6 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 7:
        return "SELECT Impresora7 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 10:
        return "SELECT ImpresoraTodo1 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 11:
        return "SELECT ImpresoraTodo2 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 12:
        return "SELECT ImpresoraTodo3 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 13:
        return "SELECT Impresora2Dpto FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    case 14:
        return "SELECT ImpresoraAnulaciones FROM Departamentos WHERE IdDepartamento = ? LIMIT 1";
    default:
        return nullptr;
    }
}

} // namespace

platform::Result<QString> DevuelveImpresoraDpto(int dpto, int selector)
{
    const char *sql = consulta(selector);
    if (!sql)
        return QString();
    auto v = data::lectura::fila(QString::fromLatin1(sql), { dpto });
    if (!v.ok())
        return platform::Result<QString>::failure(v.error());
    // A missing department and a Null column both read as "no printer", not as an error;
    // CompruebaImpresora tells the two outcomes apart for its notice.
    if (!v->has_value() || (*v)->isNull(0))
        return QString();
    return (*v)->value(0).toString();
}

QStringList ImpresorasTerminal()
{
    platform::RawPrinter &impresoras = platform::RawPrinter::shared();
    // Has to come before printers(), or the list would miss configuration lines added since the
    // last read.
    impresoras.reread();
    QStringList lista = impresoras.printers();
    QStringList vistos;
    // Names are compared without port or case: with "Caja;LPT1" here, a site printer "CAJA" is not
    // listed again.
    for (const QString &p : std::as_const(lista))
        vistos << DispositivoImpresora(p).toCaseFolded();
    if (!terminal::ConexionBD().isOpen())
        return lista;
    auto nombres = terminal::ConexionBD().query(
        QStringLiteral("SELECT DISTINCT Impresora FROM Impresoras ORDER BY Impresora"));
    // The site's printers are an addition, so a failed query is only logged and the terminal's own
    // list still serves.
    if (!nombres) {
        qWarning("%s", qPrintable(nombres.error()));
        return lista;
    }
    QStringList delSitio;
    for (const QSqlRecord &f : *nombres) {
        const QString nombre = DispositivoImpresora(f.value(0).toString()).trimmed();
        if (nombre.isEmpty() || vistos.contains(nombre.toCaseFolded()))
            continue;
        // A site printer without a route from this terminal is left out, since choosing it could
        // not print.
        const auto ruta = impresoras.resolve(nombre);
        if (!ruta)
            continue;
        vistos << nombre.toCaseFolded();
        delSitio << nombre + u';' + ruta->text;
    }
    // Only the added names are sorted; the terminal's own printers stay first, in the order
    // RawPrinter gave.
    delSitio.sort(Qt::CaseInsensitive);
    return lista + delSitio;
}

} // namespace kuz::printing
