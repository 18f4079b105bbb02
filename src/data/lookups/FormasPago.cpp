/*
 * Looks up payment methods by department and method code, and finds methods by kind or
 * description. The one-column readers share column, which marks a missing method with an invalid
 * variant and an empty field with a valid null one; flag, text and whole turn those marks into the
 * default or the error that each reader asks for. Queries that need several columns or rows, or a
 * search by description, go to the database themselves. Two readers take the department before the
 * method, and since both are int the compiler does not notice a swap.
 */
#include "data/lookups/FormasPago.h"

#include "data/lookups/Lectura.h"

#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <limits>
#include <optional>

namespace kuz::data {

namespace {

// What flag does with an empty field: stop with an error, or read it as "no". Each reader chooses,
// so the choice is visible at its call.
enum class OnNull { Error, False };

QString emptyValue(const char *column)
{
    return QStringLiteral("El campo %1 de Formas_Pago está vacío.").arg(QLatin1String(column));
}

// One column of the method's row; an invalid value when the method does not exist.
// `column` is always a literal of this file.
Result<QVariant> column(const char *column, int metodo, int dpto)
{
    // The department is bound first and the method second, the reverse of this function's own
    // parameters; the list must follow the order of the placeholders.
    auto row = lectura::fila(QStringLiteral("SELECT %1 FROM Formas_Pago WHERE IdDepartamento = ? "
                                            "AND IdCodFormaPago = ? LIMIT 1")
                                 .arg(QLatin1String(column)),
        { dpto, metodo });
    if (!row.ok())
        return Result<QVariant>::failure(row.error());
    // The default QVariant is invalid, and that is the only sign of a missing method the callers
    // get.
    if (!row.value())
        return QVariant();
    const QVariant v = row.value()->value(0);
    // A Null column is told apart from a missing row by a valid but null value.
    return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : v;
}

Result<bool> flag(const char *name, int metodo, int dpto, bool missing, OnNull onNull)
{
    auto v = column(name, metodo, dpto);
    if (!v.ok())
        return Result<bool>::failure(v.error());
    // isValid must be tested before isNull, because an invalid variant is null as well; the other
    // way round a missing method would be taken for an empty field.
    if (!v->isValid())
        return missing;
    if (v->isNull()) {
        if (onNull == OnNull::Error)
            return Result<bool>::failure(emptyValue(name));
        return false;
    }
    return v->toInt() != 0;
}

Result<QString> text(const char *name, int metodo, int dpto)
{
    auto v = column(name, metodo, dpto);
    if (!v.ok())
        return Result<QString>::failure(v.error());
    if (!v->isValid())
        return QString();
    // An empty text stored in the row is fine and is returned; only NULL is an error.
    if (v->isNull())
        return Result<QString>::failure(emptyValue(name));
    return v->toString();
}

// `shortInt` narrows the accepted range to 16 bits, and `nullIsMissing` gives an empty field the
// same default as a missing method.
Result<int> whole(
    const char *name, int metodo, int dpto, int missing, bool shortInt, bool nullIsMissing = false)
{
    auto v = column(name, metodo, dpto);
    if (!v.ok())
        return Result<int>::failure(v.error());
    if (!v->isValid() || (nullIsMissing && v->isNull()))
        return missing;
    if (v->isNull())
        return Result<int>::failure(emptyValue(name));
    // Read as 64 bits so that the range test sees the real number: 40000 is refused with
    // `shortInt` instead of wrapping to a negative one, and is accepted without it.
    const qlonglong n = v->toLongLong();
    const qlonglong lo
        = shortInt ? std::numeric_limits<qint16>::min() : std::numeric_limits<int>::min();
    const qlonglong hi
        = shortInt ? std::numeric_limits<qint16>::max() : std::numeric_limits<int>::max();
    if (n < lo || n > hi)
        return Result<int>::failure(
            QStringLiteral("El valor %1 del campo %2 de Formas_Pago está fuera de rango.")
                .arg(n)
                .arg(QLatin1String(name)));
    return int(n);
}

// The first method of a kind in the department: (code, description), nullopt when none.
Result<std::optional<std::pair<int, QString>>> firstOfKind(int dpto, int tipo)
{
    using R = Result<std::optional<std::pair<int, QString>>>;
    auto row = lectura::fila(QStringLiteral("SELECT IdCodFormaPago, Descripcion FROM Formas_Pago "
                                            "WHERE IdDepartamento = ? AND Tipo = ? LIMIT 1"),
        { dpto, tipo });
    if (!row.ok())
        return R::failure(row.error());
    if (!row.value())
        return std::optional<std::pair<int, QString>>();
    const QSqlRecord &r = *row.value();
    // Both fields are checked even for callers that use only the code, so a method with an empty
    // description is an error for FormaPagoEfectivo too.
    if (r.value(0).isNull())
        return R::failure(emptyValue("IdCodFormaPago"));
    if (r.value(1).isNull())
        return R::failure(emptyValue("Descripcion"));
    return std::optional(std::pair(r.value(0).toInt(), r.value(1).toString()));
}

} // namespace

// -1 means that the method does not exist; it is also inside the accepted range, so a stored -1
// would look the same.
Result<int> TipoFormaPago(int metodo, int dpto)
{
    return whole("Tipo", metodo, dpto, -1, true);
}

Result<QString> DescripcionFormaPago(int metodo, int dpto)
{
    return text("Descripcion", metodo, dpto);
}

// Gives exactly the same answer as DescripcionFormaPago, so the two must be changed together.
Result<QString> DescFormaPago(int metodo, int dpto)
{
    return text("Descripcion", metodo, dpto);
}

// Takes the department first, unlike DescripcionFormaPago and the flag readers.
Result<QString> CodigoFrontFormaPago(int dpto, int metodo)
{
    // The stored code is read first in every case, so an empty one fails even where a fixed
    // code would replace it.
    auto stored = text("Codigo_Front", metodo, dpto);
    // The fixed codes apply only in department 1 and only when neither parameter is "0"; a failure
    // or any other department leaves with what was read.
    if (!stored.ok() || dpto != 1 || terminal::Param.lTavon == QLatin1String("0")
        || terminal::Param.lQuibar == QLatin1String("0"))
        return stored;
    // A method without a row gave an empty text above, not a failure, so method 3 answers "HAL3"
    // even if it is not in the table. Methods 2 and 8 share one code, and a method not listed,
    // such as 6, keeps its stored one.
    switch (metodo) {
    case 1:
        return QStringLiteral("XWGM");
    case 2:
    case 8:
        return QStringLiteral("HAL1");
    case 3:
        return QStringLiteral("HAL3");
    case 4:
        return QStringLiteral("HAL4");
    case 5:
        return QStringLiteral("HAL5");
    default:
        return stored;
    }
}

// Department first here as well. A missing method gives "", an empty field an error.
Result<QString> CodigoPMSCloudFormaPago(int dpto, int metodo)
{
    return text("CODIGO_PMS_CLOUD", metodo, dpto);
}

Result<int> IdFolioPMSCloudFormaPago(int metodo, int dpto)
{
    // Accepts the full int range, where the kinds and copies are held to 16 bits.
    return whole("IDFOLIO_PMS_CLOUD", metodo, dpto, 0, false);
}

// The flag decides first: a method that is not a ticket gives the default Importe without its
// ImporteTicket being looked at, so an empty amount is an error only for real tickets.
Result<Importe> ImporteTicketFormaPago(int metodo, int dpto)
{
    auto row = terminal::ConexionBD().first(
        QStringLiteral("SELECT EsTicket, ImporteTicket FROM Formas_Pago "
                       "WHERE IdDepartamento = ? AND IdCodFormaPago = ? LIMIT 1"),
        { dpto, metodo });
    if (!row.ok())
        return Result<Importe>::failure(row.error());
    if (!row.value())
        return Importe();
    const QSqlRecord &r = *row.value();
    if (r.value(0).isNull() || r.value(0).toInt() == 0)
        return Importe();
    if (r.value(1).isNull())
        return Result<Importe>::failure(emptyValue("ImporteTicket"));
    return Importe::fromVariant(r.value(1));
}

Result<bool> EsFormaPagoCredito(int metodo, int dpto)
{
    return flag("EsCredito", metodo, dpto, false, OnNull::Error);
}

// Differs from CopiasFormaPagoONula in one case: an empty CopiasImp is a failure here and -1
// there. A missing method is -1 in both.
Result<int> CopiasFormaPago(int metodo, int dpto)
{
    return whole("CopiasImp", metodo, dpto, -1, true);
}

Result<int> CopiasFormaPagoONula(int metodo, int dpto)
{
    // The last argument folds NULL into the default, so this caller cannot tell an unset number of
    // copies from an unknown method.
    return whole("CopiasImp", metodo, dpto, -1, true, true);
}

Result<bool> NoActuFrontFormaPago(int metodo, int dpto)
{
    // The only flag here whose missing method answers true: an unknown method counts as one that
    // does not update the front.
    return flag("NoActuFront", metodo, dpto, true, OnNull::Error);
}

// An empty field is accepted as "no" here and in EsFormaPagoSociedad, while the other flags refuse
// it.
Result<bool> FormaPagoImprimePie(int metodo, int dpto)
{
    return flag("ImprimePieTicket", metodo, dpto, false, OnNull::False);
}

Result<bool> EsFormaPagoSociedad(int metodo, int dpto)
{
    return flag("EsTipoSociedad", metodo, dpto, false, OnNull::False);
}

Result<bool> NoAbrirCajonFormaPago(int metodo, int dpto)
{
    return flag("NoAbrirCajonManual", metodo, dpto, false, OnNull::Error);
}

Result<bool> PideCodigoChequeFormaPago(int metodo, int dpto)
{
    return flag("PideCodigoCheque", metodo, dpto, false, OnNull::Error);
}

Result<bool> PideClienteCobroFormaPago(int metodo, int dpto)
{
    return flag("PideClienteCobro", metodo, dpto, false, OnNull::Error);
}

Result<int> FormaPagoEfectivo(int dpto)
{
    auto first = firstOfKind(dpto, Efectivo);
    if (!first.ok())
        return Result<int>::failure(first.error());
    // 0 stands for a department without a cash method and must not be used as a method code.
    return first.value() ? first.value()->first : 0;
}

Result<FormaPagoDefecto> FormaPagoPorDefecto(int dpto)
{
    // The order is the preference: the Habitacion kind is tried only when the department has no
    // Efectivo method. A failed read ends the search at once and is not taken as "none".
    for (const int tipo : { int(Efectivo), int(Habitacion) }) {
        auto first = firstOfKind(dpto, tipo);
        if (!first.ok())
            return Result<FormaPagoDefecto>::failure(first.error());
        // The third field records which kind was found, so the caller need not look the method up
        // again.
        if (first.value())
            return FormaPagoDefecto { first.value()->first, first.value()->second,
                tipo == Habitacion };
    }
    // Neither kind exists: an ok result with the default values of the structure, not a failure.
    return FormaPagoDefecto {};
}

Result<int> IdFormaPagoDescripcionDpto(const QString &descripcion, int dpto)
{
    auto v = terminal::ConexionBD().first(
        QStringLiteral("SELECT IdCodFormaPago FROM Formas_Pago "
                       "WHERE IdDepartamento = ? AND Descripcion = ? LIMIT 1"),
        { dpto, descripcion });
    if (!v.ok())
        return Result<int>::failure(v.error());
    // An unknown description falls back to method 1, whereas IdFormaPagoDescripcion answers 0; the
    // two cannot be exchanged without changing the caller's test.
    if (!v.value())
        return 1;
    if (v.value()->value(0).isNull())
        return Result<int>::failure(emptyValue("IdCodFormaPago"));
    return v.value()->value(0).toInt();
}

// Searches all departments, so the code found may belong to any department that uses that
// description.
Result<int> IdFormaPagoDescripcion(const QString &descripcion)
{
    auto v = terminal::ConexionBD().first(
        QStringLiteral("SELECT IdCodFormaPago FROM Formas_Pago WHERE Descripcion = ? LIMIT 1"),
        { descripcion });
    if (!v.ok())
        return Result<int>::failure(v.error());
    if (!v.value())
        return 0;
    const QVariant id = v.value()->value(0);
    if (id.isNull())
        return Result<int>::failure(emptyValue("IdCodFormaPago"));
    // The range is checked on the 64-bit value before toInt narrows it; a code outside -32768 to
    // 32767 is reported with its number.
    if (id.toLongLong() < std::numeric_limits<qint16>::min()
        || id.toLongLong() > std::numeric_limits<qint16>::max())
        return Result<int>::failure(
            QStringLiteral("El código de forma de pago %1 está fuera de rango.")
                .arg(id.toLongLong()));
    return id.toInt();
}

Result<CodigosInvita> DevuelveCodInvita(int dpto)
{
    CodigosInvita codigos;
    // Unused places must hold -1, because the query may bring fewer than three rows: codes 4 and 9
    // give 4, 9, -1.
    codigos.fill(-1);
    auto filas = terminal::ConexionBD().query(
        QStringLiteral("SELECT IdCodFormaPago FROM Formas_Pago WHERE IdDepartamento = ? AND "
                       "Tipo = ? AND IdCodFormaPago IS NOT NULL ORDER BY IdCodFormaPago LIMIT 3"),
        { dpto, int(Invitacion) });
    if (!filas.ok())
        return Result<CodigosInvita>::failure(filas.error());
    // LIMIT 3 in the query is what keeps this index at 2 or below; raising it needs a larger
    // CodigosInvita. NULL codes were filtered out there, so toInt does not turn one into 0.
    for (qsizetype i = 0; i < filas->size(); ++i)
        codigos[size_t(i)] = filas->at(i).value(0).toInt();
    return codigos;
}

Result<QString> DevuelveTipoInvitacion(int dpto, int codigo)
{
    auto v = column("Descripcion", codigo, dpto);
    if (!v.ok())
        return Result<QString>::failure(v.error());
    // An unknown code is shown as its own number, so code 7 without a row gives "7". An existing
    // method with an empty description gives "", where DescripcionFormaPago would fail.
    if (!v->isValid())
        return QString::number(codigo);
    return v->isNull() ? QString() : v->toString();
}

} // namespace kuz::data
