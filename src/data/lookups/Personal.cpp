/*
 * Identifies staff, checks their passwords and reads their rights. A code that comes as any value
 * passes through asNumber and staffCode first; lookups of one person in Personal then go through
 * personRow and lectura::fila, so a living LecturasRepetidas may answer them. The rights are thin
 * calls to flag(), which settles what a missing row or an empty column means. Lists of people are
 * queried directly on ConexionBD and built by personasDe. Most readers hand failures back in a
 * Result, but the password and payment lock checks return a plain bool and choose an answer
 * themselves.
 */
#include "data/lookups/Personal.h"

#include "data/lookups/Lectura.h"
#include "platform/core/Crypto.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace kuz::data {

using platform::Crypto;

namespace {

const QString kCamareroErroneo = QStringLiteral("Código de Camarero Erróneo");
const QString kNoCamarero = QStringLiteral("No se encontro Camarero");

QString emptyValue(const char *column)
{
    return QStringLiteral("El campo %1 de Personal está vacío.").arg(QLatin1String(column));
}

// A staff code given as any value: a number, or a text holding one (rounded half to even).
// nullopt when it does not read as a number.
std::optional<double> asNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    double d = 0;
    // Numeric types convert directly; everything else is read from its text, so a bool becomes
    // "true" or "false" and counts as no number.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        d = v.toDouble(&ok);
        break;
    default: {
        const QString text = v.toString().trimmed();
        d = QLocale::c().toDouble(text, &ok);
        // The Spanish reading is tried only when the C locale refuses the text. "12,5" fails
        // there, is read here as 12.5 and rounds to 12, the even neighbour; "13,5" rounds to 14.
        if (!ok)
            d = QLocale(QLocale::Spanish, QLocale::Spain).toDouble(text, &ok);
    }
    }
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return std::nearbyint(d);
}

// There are three outcomes: a code, an empty optional when the value is no number, and a failure
// when the number does not fit an int. Callers test ok() first and then the optional.
Result<std::optional<int>> staffCode(const QVariant &codigo)
{
    const auto d = asNumber(codigo);
    if (!d)
        return std::optional<int>();
    // The range is checked while the value is still a double, because converting one that does not
    // fit, such as 3000000000, to int is undefined behaviour.
    if (*d < std::numeric_limits<int>::min() || *d > std::numeric_limits<int>::max())
        return Result<std::optional<int>>::failure(
            QStringLiteral("El código de camarero %1 está fuera de rango.").arg(codigo.toString()));
    return std::optional<int>(int(*d));
}

// The person's row, or nullopt when there is none; a close's or a posting's readings answer a
// repeated one.
Result<std::optional<QSqlRecord>> personRow(const QString &columns, int codigo)
{
    // `columns` goes into the statement as it is, so it must be fixed text from the code; only the
    // staff code is bound.
    return lectura::fila(QStringLiteral("SELECT ") + columns
            + QStringLiteral(" FROM Personal WHERE IdCodPersonal = ? LIMIT 1"),
        { codigo });
}

// What an empty flag column means to the caller: Error makes it a failure, False reads it as not
// set.
enum class OnNull { Error, False };

// One flag of the person's row. `column` is always a literal of this file.
Result<bool> flag(const char *column, int codigo, OnNull onNull, bool negate = false)
{
    const QString name = QLatin1String(column);
    auto row = personRow(name, codigo);
    if (!row.ok())
        return Result<bool>::failure(row.error());
    // A person without a row gets false before `negate` is looked at, so a negated flag does not
    // turn an unknown code into a permission.
    if (!row.value())
        return false;
    const QVariant v = row.value()->value(0);
    if (v.isNull()) {
        if (onNull == OnNull::Error)
            return Result<bool>::failure(emptyValue(column));
        // This false is not negated either; the callers that negate pass OnNull::Error and do not
        // reach it.
        return false;
    }
    const bool set = v.toInt() != 0;
    return negate ? !set : set;
}

// A stored text of blanks only counts as no password. TieneClave and CompruebaClave share this
// test, so they agree on who has one.
bool hasPassword(const QVariant &clave)
{
    return !clave.isNull() && !clave.toString().trimmed().isEmpty();
}

void avisoCamareroErroneo()
{
    terminal::avisoTerminal(kCamareroErroneo, kNoCamarero, QStringLiteral("Falso"));
}

} // namespace

Result<QString> DevuelveCamareroTarjeta(int /*departamento*/, int tarjeta)
{
    auto row = terminal::ConexionBD().first(
        QStringLiteral("SELECT IdCamarero FROM TarjetasCamarero WHERE IdTarjeta = ? LIMIT 1"),
        { tarjeta });
    if (!row.ok())
        return Result<QString>::failure(row.error());
    // An unknown card shows the notice and gives "", while a card whose row names no waiter is a
    // failure without a notice.
    if (!row.value()) {
        avisoCamareroErroneo();
        return QString();
    }
    const QVariant v = row.value()->value(0);
    if (v.isNull())
        return Result<QString>::failure(
            QStringLiteral("La tarjeta %1 no tiene camarero asignado.").arg(tarjeta));
    return QString::number(v.toLongLong());
}

Result<QString> ValidaCamarero(const QVariant &codigo, int /*departamento*/)
{
    auto code = staffCode(codigo);
    if (!code.ok())
        return Result<QString>::failure(code.error());
    // A value that is no number ends here without a query or a notice; the notice below is for a
    // number that matches nobody.
    if (!code.value())
        return QString();
    auto row = personRow(QStringLiteral("IdCodPersonal"), *code.value());
    if (!row.ok())
        return Result<QString>::failure(row.error());
    if (!row.value()) {
        avisoCamareroErroneo();
        return QString();
    }
    // Gives back the text handed over, not the number looked up: " 7 " finds person 7 and returns
    // " 7 ".
    return codigo.toString();
}

Result<QString> NombreCamarero(const QVariant &codigo, int /*departamento*/)
{
    auto code = staffCode(codigo);
    if (!code.ok())
        return Result<QString>::failure(code.error());
    if (!code.value())
        return QString();
    auto row = personRow(QStringLiteral("Nombre"), *code.value());
    if (!row.ok())
        return Result<QString>::failure(row.error());
    // Unlike ValidaCamarero, an unknown code gives "" without a notice; an empty name in an
    // existing row is a failure.
    if (!row.value())
        return QString();
    const QVariant v = row.value()->value(0);
    if (v.isNull())
        return Result<QString>::failure(emptyValue("Nombre"));
    return v.toString();
}

Result<QString> ControlPresenciaCamarero(const QVariant &codigo, int /*departamento*/)
{
    auto code = staffCode(codigo);
    if (!code.ok())
        return Result<QString>::failure(code.error());
    if (!code.value())
        return QString();
    // flag() answers false for a person without a row, so an unknown code gives "False", whereas a
    // value that is no number has already given "".
    auto set = flag("ControlPresencia", *code.value(), OnNull::False);
    if (!set.ok())
        return Result<QString>::failure(set.error());
    return set.value() ? QStringLiteral("True") : QStringLiteral("False");
}

Result<QString> TarjetasDeCamarero(int /*departamento*/, int codigo)
{
    auto rows = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdTarjeta FROM TarjetasCamarero WHERE IdCamarero = ?"), { codigo });
    if (!rows.ok())
        return Result<QString>::failure(rows.error());
    QString out;
    for (const QSqlRecord &r : rows.value()) {
        const QVariant v = r.value(0);
        if (!v.isNull())
            out += QString::number(v.toLongLong());
        // The comma follows every row, the last one included: cards 12 and 15 give "12,15,". A
        // Null card leaves just its comma, and no rows give "".
        out += QLatin1Char(',');
    }
    return out;
}

Result<QString> CobroBloqueaCamarero(int /*departamento*/, int codigo)
{
    auto row = personRow(QStringLiteral("CobroBloquea"), codigo);
    if (!row.ok())
        return Result<QString>::failure(row.error());
    // "False" stands for no list, whether the row is missing or the column is empty.
    // FormaPagoBloqueada splits it like any list and finds no number in it.
    if (!row.value() || row.value()->value(0).isNull())
        return QStringLiteral("False");
    return row.value()->value(0).toString();
}

bool FormaPagoBloqueada(int departamento, int camarero, int formaPago)
{
    // With the terminal's setting empty or "0" the lock is off, and the staff record is not read
    // at all.
    if (terminal::Param.lVornisk.isEmpty() || terminal::Param.lVornisk == QLatin1String("0"))
        return false;
    const auto bloqueo = TieneBloqueoCobro(departamento, camarero);
    if (!bloqueo.ok() || !*bloqueo)
        return false;
    const auto lista = CobroBloqueaCamarero(departamento, camarero);
    if (!lista.ok())
        return false;
    for (const QString &c : lista->split(u',')) {
        bool ok = false;
        // The `ok` test matters for method 0, because toInt also gives 0 for a text that is no
        // number: without it, the entry "False" would bar that method. Trimming lets a list such
        // as "3, 5" bar method 5.
        if (c.trimmed().toInt(&ok) == formaPago && ok)
            return true;
    }
    return false;
}

bool TieneClave(int codigo)
{
    auto row = personRow(QStringLiteral("Clave"), codigo);
    if (!row.ok())
        return true;
    // A missing row answers false, the same as an empty or blank password.
    return row.value() && hasPassword(row.value()->value(0));
}

bool CompruebaClave(int codigo, const QString &clave)
{
    // A blank typed text can only equal a blank password, and a blank password is none.
    if (clave.trimmed().isEmpty())
        return false;
    auto row = personRow(QStringLiteral("Clave"), codigo);
    if (!row.ok() || !row.value())
        return false;
    const QVariant stored = row.value()->value(0);
    // Trimming serves only this test; the stored text goes to verifyPassword unchanged.
    if (!hasPassword(stored))
        return false;
    return Crypto::verifyPassword(stored.toString(), clave);
}

QVariant ClaveParaGuardar(const QString &clave)
{
    // The blank test matches the one in CompruebaClave, which refuses blank input before reading
    // anything. A hash of a blank text would be a password that nobody could enter.
    if (clave.trimmed().isEmpty())
        return QVariant();
    return Crypto::hashPassword(clave);
}

namespace {

// Rows of (IdCodPersonal, Nombre).
Result<std::vector<PersonaArea>> personasDe(const Result<platform::Rows> &filas)
{
    if (!filas.ok())
        return Result<std::vector<PersonaArea>>::failure(filas.error());
    std::vector<PersonaArea> personas;
    // An empty name becomes "" here, so one incomplete record does not fail the whole list as it
    // would fail NombreCamarero.
    for (const QSqlRecord &r : filas.value())
        personas.push_back({ r.value(0).toInt(), r.value(1).toString() });
    return personas;
}

} // namespace

Result<std::vector<PersonaArea>> PersonalDelArea(const QString &area)
{
    // The condition is one of three fixed texts: the area only chooses among them.
    QString condicion = QStringLiteral("Mantenimiento = 1");
    // The comparison is case-sensitive, so "productos" falls to the Mantenimiento condition. These
    // conditions want exactly 1, whereas flag() takes any value other than 0 as set.
    if (area == QLatin1String("Productos"))
        condicion = QStringLiteral("ManteProductos = 1");
    else if (area == QLatin1String("Estadistica"))
        condicion = QStringLiteral("(Mantenimiento = 1 OR PermiteListados = 1)");
    auto filas
        = terminal::ConexionBD().query(QStringLiteral("SELECT IdCodPersonal, Nombre FROM Personal "
                                                      "WHERE ")
            + condicion + QStringLiteral(" ORDER BY IdCodPersonal"));
    return personasDe(filas);
}

Result<std::vector<PersonaArea>> TodoElPersonal()
{
    return personasDe(terminal::ConexionBD().query(
        QStringLiteral("SELECT IdCodPersonal, Nombre FROM Personal ORDER BY IdCodPersonal")));
}

// In this group the unused department comes first in some functions and second in others. Both are
// int, so swapped arguments compile and read the flag of whoever has the department's number as a
// code.
Result<bool> EsAdministrador(int codigo, int)
{
    return flag("ADMIN", codigo, OnNull::Error);
}
Result<bool> TieneBloqueoTraspasoLineas(int codigo)
{
    return flag("NoPuedeTraspasarLineas", codigo, OnNull::Error);
}
Result<bool> TienePermisoCambioDpto(int, int codigo)
{
    return flag("NoTraspasoDptos", codigo, OnNull::False);
}
Result<bool> TieneBloqueoPropinas(int codigo)
{
    return flag("NoPuedePropinas", codigo, OnNull::Error);
}
Result<bool> TienePermisoVerTodosTickets(int codigo, int)
{
    return flag("PuedeVerTodosTickets", codigo, OnNull::Error);
}
Result<bool> TieneBloqueoModificarArticulos(int codigo, int)
{
    return flag("NoModiArticulos", codigo, OnNull::Error);
}
Result<bool> TienePermisoInvitar(int codigo, int)
{
    return flag("PuedeInvitar", codigo, OnNull::Error);
}
Result<bool> TieneBloqueoAnularLineas(int, int codigo)
{
    return flag("NoAnulaLin", codigo, OnNull::Error);
}
Result<bool> TieneBloqueoPrefactura(int, int codigo)
{
    return flag("NoImpPreFac", codigo, OnNull::Error);
}
Result<bool> TieneBloqueoCopiaTicket(int, int codigo)
{
    return flag("NoImpCopiaTicket", codigo, OnNull::Error);
}
// also TieneBloqueoAnular
Result<bool> TienePermisoAnular(int codigo, int)
{
    return flag("Anular", codigo, OnNull::Error);
}
Result<bool> TienePermisoCambioTarifa(int, int codigo)
{
    return flag("CambioTarifa", codigo, OnNull::Error);
}
Result<bool> EsSoloLectura(int codigo, int)
{
    return flag("Lectura", codigo, OnNull::Error);
}
Result<bool> TieneBloqueoCierreTicketCero(int codigo, int)
{
    return flag("NoCierreTicketCero", codigo, OnNull::Error);
}
// Reads a bar and answers a permission: BloquearX 0 gives true and 1 gives false. An empty column
// is a failure, so it is never taken as leave to close.
Result<bool> TienePermisoX(int, int codigo)
{
    return flag("BloquearX", codigo, OnNull::Error, true);
}
Result<bool> TienePermisoZ(int, int codigo)
{
    return flag("BloquearZ", codigo, OnNull::Error, true);
}
// An empty column means no lock here, so FormaPagoBloqueada goes on to read the list only for a
// waiter whose flag is set.
Result<bool> TieneBloqueoCobro(int, int codigo)
{
    return flag("BloqueoCobro", codigo, OnNull::False);
}
Result<bool> TieneBloqueoCajonManual(int, int codigo)
{
    return flag("NoAbrirCajonManual", codigo, OnNull::Error);
}

Result<std::vector<PersonaArea>> PersonalDelDepartamento(int departamento)
{
    // The inner join leaves out links to a code that has no row in Personal. Nothing removes
    // duplicates, so a person linked twice to the department appears twice.
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT Personal.IdCodPersonal, Personal.Nombre FROM Personal "
                       "INNER JOIN Personal_Departamentos "
                       "ON Personal_Departamentos.IdCodPersonal = Personal.IdCodPersonal "
                       "WHERE Personal_Departamentos.IdDepartamento = ? "
                       "ORDER BY Personal.IdCodPersonal"),
        { departamento });
    return personasDe(filas);
}

} // namespace kuz::data
