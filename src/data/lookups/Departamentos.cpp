/*
 * Reads single settings of a department and gives each its own rule for a missing row and for an
 * empty value. Most readers are one line over columna, which keeps three outcomes apart (failure,
 * no row, value), and over the helper that maps them: flagDpto, flagDptoObligatorio or enteroDpto.
 * Readers that need several columns of the same row use one SELECT of their own, so the values
 * belong together. LeeDepartamento is the one that also changes terminal globals, and
 * DptoTieneImpLaser the one that may reopen the connection.
 */
#include "data/lookups/Departamentos.h"

#include "data/lookups/Lectura.h"
#include "terminal/Globals.h"

#include <QLocale>

namespace kuz::data {

using namespace lectura;

namespace {

// Tests for empty only, so callers must trim first or a currency of blanks would pass as a real
// one.
QString monedaODefecto(const QString &moneda)
{
    return moneda.isEmpty() ? QStringLiteral("EUR") : moneda;
}

// One column of the department's row: nullopt when the department has no row. The column
// always comes from a literal of this file, never from data.
Result<std::optional<QVariant>> columna(int idDepartamento, const char *col)
{
    // The name is decoded as UTF-8 because some columns, such as AñadeServicio, are not ASCII.
    const QString sql
        = QStringLiteral("SELECT %1 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1")
              .arg(QString::fromUtf8(col));
    auto r = fila(sql, { idDepartamento });
    if (!r.ok())
        return fallo<std::optional<QVariant>>(r.error());
    if (!r->has_value())
        return std::optional<QVariant>();
    // The outer optional says whether the row exists and the QVariant inside may still be NULL,
    // which lets the helpers below treat the two cases differently.
    return std::optional<QVariant>(r.value()->value(0));
}

// A flag whose missing row and empty value are both false.
Result<bool> flagDpto(int idDepartamento, const char *col)
{
    auto c = columna(idDepartamento, col);
    if (!c.ok())
        return fallo<bool>(c.error());
    // The order matters: the optional is opened only once it is known to hold a value.
    return c->has_value() && flag(**c);
}

// A flag whose missing row is false and whose empty value is an error.
Result<bool> flagDptoObligatorio(int idDepartamento, const char *col)
{
    auto c = columna(idDepartamento, col);
    if (!c.ok())
        return fallo<bool>(c.error());
    if (!c->has_value())
        return false;
    // The column name goes along so that the error can say which setting is empty.
    return flagObligatorio(**c, QString::fromUtf8(col));
}

// A whole number with a stated default for a missing row; an empty value is an error.
Result<int> enteroDpto(int idDepartamento, const char *col, int sinFila)
{
    auto c = columna(idDepartamento, col);
    if (!c.ok())
        return fallo<int>(c.error());
    // The default covers only a missing department; a row whose value is empty goes on to entero
    // and does not get `sinFila`.
    if (!c->has_value())
        return sinFila;
    return entero(**c, QString::fromUtf8(col));
}

} // namespace

// The readers built on flagDpto treat a switch that was never filled in as switched off, just like
// a department that does not exist.
Result<bool> DptoSinBotonImprimir(int idDepartamento)
{
    return flagDpto(idDepartamento, "BtnNoImprimir");
}

// The same rule as the other switches, given as a number for callers that expect 0 or 1.
Result<int> DptoConPlanoMesas(int idDepartamento)
{
    auto f = flagDpto(idDepartamento, "ActivaPlanoMesas");
    if (!f.ok())
        return fallo<int>(f.error());
    return *f ? 1 : 0;
}

Result<bool> DptoPideCodigoBarras(const QVariant &idDepartamento)
{
    // The code arrives as a variant and must convert to a number first; if it does not, the call
    // fails without a query. LeeDepartamento takes the same case as "not found" instead.
    auto id = codigo(idDepartamento);
    if (!id.ok())
        return fallo<bool>(id.error());
    return flagDpto(*id, "PedirCodigoBarras");
}

Result<bool> DptoDesvioImpCajon(int idDepartamento)
{
    return flagDpto(idDepartamento, "DesvioImpCajon");
}

Result<bool> DptoImp2EsLaser(int idDepartamento)
{
    return flagDpto(idDepartamento, "Imp2DptoEsLaser");
}

Result<bool> AnadeServicioDpto(int idDepartamento)
{
    return flagDpto(idDepartamento, "AñadeServicio");
}

// Both switches come from one row, so a setting saved between two reads cannot mix old and new
// values. A percentage without AñadeServicio counts as no percentage.
Result<bool> ServicioPorcentajeDpto(int idDepartamento)
{
    auto r = fila(QStringLiteral("SELECT AñadeServicio, CargaServicioPorcentaje FROM Departamentos "
                                 "WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return fallo<bool>(r.error());
    if (!r->has_value())
        return false;
    const QSqlRecord &d = **r;
    return flag(d.value(0)) && flag(d.value(1));
}

Result<QString> DescripcionDepartamento(int idDepartamento)
{
    auto c = columna(idDepartamento, "Descripcion");
    if (!c.ok())
        return fallo<QString>(c.error());
    if (!c->has_value())
        return QString();
    // A missing department gave "" above; a row whose name texto rejects is a failure, so the two
    // are not confused.
    return texto(**c, QStringLiteral("Descripcion"));
}

// The reverse of DescripcionDepartamento: 0 stands for no match, so a caller must test for it
// before using the result as a department.
Result<int> IdDepartamentoDescripcion(const QString &descripcion)
{
    auto r = fila(
        QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE Descripcion = ? LIMIT 1"),
        { descripcion });
    if (!r.ok())
        return fallo<int>(r.error());
    if (!r->has_value())
        return 0;
    return entero(r.value()->value(0), QStringLiteral("IdDepartamento"));
}

Result<int> DevuelveDptoPlanoAmpliado(int idDepartamento)
{
    return enteroDpto(idDepartamento, "DptoPlanoAmpliado", 0);
}

// The switch is tested before the destination is converted, so an empty DptoDestinoRegu does no
// harm while the transfer is off and is an error only once it is on.
Result<int> DptoDestinoRegularizacion(int idDepartamento)
{
    auto r = fila(QStringLiteral("SELECT ActivaTraspaso, DptoDestinoRegu FROM Departamentos "
                                 "WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return fallo<int>(r.error());
    if (!r->has_value() || !flag(r.value()->value(0)))
        return 0;
    return entero(r.value()->value(1), QStringLiteral("DptoDestinoRegu"));
}

Result<bool> ActivaTraspasoDpto(int idDepartamento)
{
    return flagDpto(idDepartamento, "ActivaTraspaso");
}

// A department without a row gets one copy, not none; an empty nCopiasZ is still a failure.
Result<int> CopiasZDpto(int idDepartamento)
{
    return enteroDpto(idDepartamento, "nCopiasZ", 1);
}

Result<bool> ComprimidoDpto(int idDepartamento)
{
    return flagDpto(idDepartamento, "Comprimido");
}

Result<bool> PreguntaSelecTarifaDpto(int idDepartamento)
{
    return flagDpto(idDepartamento, "PreguntaSelecTarifa");
}

Result<bool> DobleImpresoraDpto(int idDepartamento)
{
    return flagDpto(idDepartamento, "DobleImpresora");
}

Result<bool> PreguntaPosicionPlatoDpto(int idDepartamento)
{
    return flagDpto(idDepartamento, "PreguntaPosicionPlato");
}

Result<QString> RutaLogoDpto(int idDepartamento)
{
    auto c = columna(idDepartamento, "RutaLogo");
    if (!c.ok())
        return fallo<QString>(c.error());
    // Here NULL is an ordinary answer and gives "", unlike Descripcion. The path is returned as
    // stored, without trimming.
    if (!c->has_value() || (*c)->isNull())
        return QString();
    return (*c)->toString();
}

Result<bool> DptoImprimeCabeceraTicket(int idDepartamento)
{
    return flagDpto(idDepartamento, "ImprimeCabeceraTicket");
}

Result<bool> DptoImprimeTicketDesglosado(int idDepartamento)
{
    return flagDpto(idDepartamento, "ImprimeTicketDesglosado");
}

// For this setting and the others read through flagDptoObligatorio an empty value stops the caller
// with an error instead of quietly counting as "no"; moving one to flagDpto would hide that.
Result<bool> EnviaFrontIvaIncDpto(int idDepartamento)
{
    return flagDptoObligatorio(idDepartamento, "EnviaFrontIvaInc");
}

Result<bool> CogePreciosEscandalloDpto(const QVariant &idDepartamento)
{
    auto id = codigo(idDepartamento);
    if (!id.ok())
        return fallo<bool>(id.error());
    // From here on the converted number is used, and NULL counts as false as in the other flagDpto
    // readers.
    return flagDpto(*id, "CogePreciosEscandallo");
}

Result<bool> ActivaCalculoMPCierreDpto(int idDepartamento)
{
    return flagDptoObligatorio(idDepartamento, "ActivaCalculoMPCierre");
}

Result<bool> PermiteTicketNegativos(int idDepartamento)
{
    return flagDpto(idDepartamento, "TicketNegativos");
}

Result<bool> CogeConceptoHotelTurnoDpto(int idDepartamento)
{
    return flagDptoObligatorio(idDepartamento, "CogeConceptoHotelTurno");
}

// 0 is the answer for a missing department; a stored 0 looks the same to the caller.
Result<int> ConceptoHotelDesvioDpto(int idDepartamento)
{
    return enteroDpto(idDepartamento, "ConceptoHotelDesvio", 0);
}

Result<bool> PideInfoClienteCobroDpto(int idDepartamento)
{
    return flagDptoObligatorio(idDepartamento, "PideinfoClienteCobro");
}

Result<bool> CogeConceptoSegmentoDpto(int idDepartamento)
{
    return flagDptoObligatorio(idDepartamento, "CogeConceptoSegmento");
}

// The answer is text because it has three states: "1", "0" and "" for unknown. A NULL column
// counts as "0", since the row does exist.
Result<QString> DptoTieneImpLaser(int idDepartamento)
{
    platform::Db &db = terminal::ConexionBD();
    auto c = columna(idDepartamento, "TieneImpLaser");
    if (c.ok()) {
        if (!c->has_value())
            return QString();
        return flag(**c) ? QStringLiteral("1") : QStringLiteral("0");
    }
    // The read failed: its default, and a fresh connection for the next call when this one
    // died. An open transaction keeps its dead connection so that its owner rolls back.
    if (db.lastError().kind == platform::DbErrorKind::ConnectionLost && !db.inTransaction()) {
        // The failed read is not repeated after reconnecting: this call still answers "", and the
        // new connection serves the next one.
        const platform::Status s = db.reconnect();
        if (!s.ok())
            return fallo<QString>(s.error());
    }
    return QString();
}

// IdCodIVA 1 marks prices with VAT included. For a rate of 10 the call gives the factor 1.1, or 10
// with bPorcentaje; in the other modes it gives 0.1 and bPorcentaje plays no part.
Result<double> DevuelveIva(int idDepartamento, bool bPorcentaje)
{
    auto r = fila(
        QStringLiteral("SELECT IdCodIVA, IVA FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return fallo<double>(r.error());
    if (!r->has_value())
        return 0.0;
    const QVariant modo = r.value()->value(0);
    const QVariant ivaValor = r.value()->value(1);
    // A NULL mode fails this test and is handled as prices without VAT.
    if (!modo.isNull() && modo.toInt() == 1) {
        // Prices include VAT. An empty rate is not 0: it fails below.
        if (!ivaValor.isNull() && ivaValor.toDouble() == 0)
            return 0.0;
        // A zero rate has already returned 0, not the factor 1, so a caller that divides by the
        // result must check for 0 first.
        auto iva = real(ivaValor, QStringLiteral("IVA"));
        if (!iva.ok())
            return iva;
        return bPorcentaje ? *iva : 1 + *iva / 100;
    }
    auto iva = real(ivaValor, QStringLiteral("IVA"));
    if (!iva.ok())
        return iva;
    return *iva / 100;
}

Result<QString> DevuelveIvaTexto(int idDepartamento)
{
    auto c = columna(idDepartamento, "IVA");
    if (!c.ok())
        return fallo<QString>(c.error());
    if (!c->has_value())
        return QStringLiteral("0");
    const QVariant v = **c;
    // NULL, zero and negative rates all count as no rate; the missing department keeps its own
    // answer, "0".
    if (v.isNull() || v.toDouble() <= 0)
        return QString();
    // The terminals write decimals with a comma, whatever the machine's locale says.
    QString s = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    // QString::number writes a point in every locale, so this one replacement is enough: 5.5
    // becomes "5,5" and 21 stays "21".
    s.replace(u'.', u',');
    return s;
}

Result<QString> LeeDepartamento(const QVariant &codigoDpto)
{
    auto id = codigo(codigoDpto);
    // A code that does not convert is treated as an empty choice, not as an error, and the globals
    // are not touched.
    if (!id.ok())
        return QString();
    auto r = fila(QStringLiteral("SELECT Descripcion, Moneda, AllInc FROM Departamentos "
                                 "WHERE IdDepartamento = ? LIMIT 1"),
        { *id });
    if (!r.ok())
        return fallo<QString>(r.error());
    if (!r->has_value())
        return QString();
    const QSqlRecord &d = **r;
    // The name is checked before any global is written, so a row with a bad name leaves both as
    // they were.
    auto nombre = texto(d.value(0), QStringLiteral("Descripcion"));
    if (!nombre.ok())
        return nombre;
    const QString moneda = d.value(1).toString().trimmed();
    auto allInc = flagObligatorio(d.value(2), QStringLiteral("AllInc"));
    // The currency is stored before the AllInc result is checked: when AllInc is empty the call
    // fails with the new currency in place and lAllIncDpto unchanged.
    terminal::cMonedaDpto = monedaODefecto(moneda);
    if (!allInc.ok())
        return fallo<QString>(allInc.error());
    terminal::lAllIncDpto = *allInc;
    return nombre;
}

Result<double> PorcentajeServicioDpto(int idDepartamento)
{
    auto r = fila(
        QStringLiteral("SELECT AñadeServicio, CargaServicioPorcentaje, ValorPorcentajeServicio "
                       "FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return fallo<double>(r.error());
    if (!r->has_value())
        return 0.0;
    const QSqlRecord &d = **r;
    const QVariant valor = d.value(2);
    // The value is used only when both switches are on, the same condition as
    // ServicioPorcentajeDpto. It is returned as stored, so 10 means 10 percent, not 0.1; NULL
    // reads as 0.
    if (flag(d.value(0)) && flag(d.value(1)) && !valor.isNull() && valor.toDouble() != 0)
        return valor.toDouble();
    return 0.0;
}

Result<int> CompruebaCopiasPreticket(const QString &mesa, int idDepartamento)
{
    // A department without a row allows 0 copies, while an empty nCopiasPreticket ends the call
    // with a failure before the table is looked up.
    auto permitidas = enteroDpto(idDepartamento, "nCopiasPreticket", 0);
    if (!permitidas.ok())
        return permitidas;
    auto r = fila(
        QStringLiteral(
            "SELECT nCopiaPreticket FROM TiraAbierta WHERE Departamento = ? AND Mesa = ? LIMIT 1"),
        { idDepartamento, mesa });
    if (!r.ok())
        return fallo<int>(r.error());
    // A table without an open line has printed nothing and gives 0, whatever the limit is, even a
    // limit of 0.
    if (!r->has_value())
        return 0;
    const QVariant impresas = r.value()->value(0);
    // With a limit of 2, a count of 1 returns 1 and a count of 2 returns -1. A NULL count also
    // falls through to -1, so it blocks the copy.
    if (!impresas.isNull() && impresas.toInt() < *permitidas)
        return impresas.toInt();
    return -1;
}

Result<QString> MonedaDpto(int idDepartamento)
{
    // Read as the other columns are, so that a batch's repeated readings answer it.
    auto c = columna(idDepartamento, "Moneda");
    if (!c.ok())
        return fallo<QString>(c.error());
    // A missing row, a NULL and a column of blanks all reach monedaODefecto as empty text. No
    // global is written, so other departments can be asked about without disturbing the one on
    // screen.
    return monedaODefecto(c->has_value() ? (*c)->toString().trimmed() : QString());
}

} // namespace kuz::data
