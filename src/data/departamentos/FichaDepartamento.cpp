/*
 * Creates, changes and deletes rows of Departamentos. Columns and values both come from the list
 * of the mode in use, so the SQL and its parameters stay in step. The delicate part is the
 * document counters, which other terminals may advance while a department is being edited: a
 * change leaves untouched counters out and makes the UPDATE depend on the loaded value of the
 * edited ones. Deletion locks the row before it looks for open tables.
 */
#include "data/departamentos/FichaDepartamento.h"

#include "data/catalogo/FallosSentencia.h"
#include "data/tira/Numeracion.h"

#include <array>

namespace kuz::data {

using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Status;
using platform::Transaction;

namespace {

// The names include letters such as ñ, so the list is decoded as UTF-8.
QStringList columnas(const char *lista)
{
    return QString::fromUtf8(lista).split(u' ', Qt::SkipEmptyParts);
}

// Ties a counter's column name to the field holding its loaded value, so that GuardaDepartamento
// can handle the counters in its general loop over columns.
struct Contador
{
    const char *columna;
    QVariant ContadoresDepartamento::*cargado;
};

// The names must match those in ColumnasCambioDepartamento letter for letter; a counter not found
// here would be written as an ordinary column, without the check on its loaded value.
const std::array<Contador, 4> kContadores = { {
    { "Tiquet", &ContadoresDepartamento::tiquet },
    { "TiquetAbono", &ContadoresDepartamento::tiquetAbono },
    { "Albaran", &ContadoresDepartamento::albaran },
    { "MesaBarra", &ContadoresDepartamento::mesaBarra },
} };

// Null equals only Null, so going from no counter to 0 counts as an edit. Other values are
// compared as integers, which makes the text "12" and the number 12 the same.
bool igual(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toLongLong() == b.toLongLong();
}

// A ticket or delivery-note counter the user set must lie above what the department issued.
Status compruebaContador(Db &db, const QString &columna, const QHash<QString, QVariant> &valores)
{
    // TiquetAbono and MesaBarra pass without this check, and so does a counter left Null.
    const bool albaran = columna == QLatin1String("Albaran");
    if (!albaran && columna != QLatin1String("Tiquet"))
        return {};
    const QVariant v = valores.value(columna);
    if (v.isNull())
        return {};
    return CompruebaContadorManual(
        db, valores.value(QStringLiteral("IdDepartamento")).toInt(), albaran, v.toLongLong());
}

} // namespace

const QStringList &ColumnasCambioDepartamento()
{
    // Built on the first call and kept, so the reference returned stays valid. IdDepartamento is
    // among the columns set, but it takes the same value the WHERE looks for, so a change cannot
    // renumber a department.
    static const QStringList lista = columnas(
        "IdDepartamento Descripcion Codigo_FrontM Codigo_FrontT Codigo_FrontN Codigo_FrontTips "
        "AllInc NoXZ ForzarImp Tiquet TiquetAbono SerieFS SerieFR Albaran DobleImpresora "
        "ProdPrecio1 ProdPrecio2 ProdPrecio3 nCopiasZ IVA IdCodIVA Impresora1 Impresora2 "
        "Impresora3 Impresora4 Impresora5 Impresora6 Impresora7 ImpresoraTodo1 ImpresoraTodo2 "
        "ImpresoraTodo3 Comprimido DetalleCabeceraTicket Moneda MonedaDestino MesaBarra "
        "CopiasImpCocina AñadeServicio FamiliaServicio ArticuloServicio RutaLogo "
        "EnviaFrontIvaInc TieneImpLaser nCopiasPreticket ResaltarPlatosCocina "
        "PreguntaPosicionPlato PreguntaSelecTarifa ActivaTraspaso DptoDestinoRegu "
        "PedirCodigoBarras ActivaTarifasTurno DesdeTurnoMañana HastaTurnoMañana DesdeTurnoTarde "
        "HastaTurnoTarde DesdeTurnoNoche HastaTurnoNoche Impresora2Dpto ActivarOfertas "
        "HoraInicioOferta HoraFinOferta FechaInicioOferta FechaFinOferta Pk_Oferta "
        "CogePreciosEscandallo CargaServicioPorcentaje ValorPorcentajeServicio nCopiasCocina1 "
        "nCopiasCocina2 nCopiasCocina3 nCopiasCocina4 nCopiasCocina5 PitidoImpresora1 "
        "PitidoImpresora2 PitidoImpresora3 PitidoImpresora4 PitidoImpresora5 PitidoImpresora6 "
        "ActivaPlanoMesas");
    return lista;
}

const QStringList &ColumnasAltaDepartamento()
{
    // The order is free, since GuardaDepartamento draws both the column names and the values from
    // this list.
    static const QStringList lista = columnas(
        "IdDepartamento Descripcion Codigo_FrontM Codigo_FrontT Codigo_FrontN Codigo_FrontTips "
        "AllInc NoXZ ForzarImp Tiquet Albaran DobleImpresora ProdPrecio1 ProdPrecio2 ProdPrecio3 "
        "nCopiasZ IVA IdCodIVA Impresora1 Impresora2 Impresora3 Impresora4 Impresora5 Impresora6 "
        "Impresora7 ImpresoraTodo1 ImpresoraTodo2 ImpresoraTodo3 Comprimido "
        "DetalleCabeceraTicket Moneda MesaBarra CopiasImpCocina AñadeServicio FamiliaServicio "
        "ArticuloServicio RutaLogo EnviaFrontIvaInc TieneImpLaser nCopiasPreticket "
        "MonedaDestino ResaltarPlatosCocina PreguntaPosicionPlato ActivaTraspaso "
        "DptoDestinoRegu PedirCodigoBarras Impresora2Dpto CogePreciosEscandallo "
        "CargaServicioPorcentaje ValorPorcentajeServicio nCopiasCocina1 nCopiasCocina2 "
        "nCopiasCocina3 nCopiasCocina4 nCopiasCocina5 ActivaPlanoMesas FechaInicioOferta "
        "FechaFinOferta TiquetAbono SerieFS SerieFR");
    return lista;
}

Status GuardaDepartamento(Db &db, const QHash<QString, QVariant> &valores, ModoFicha modo,
    const ContadoresDepartamento &cargados, DbError *fallo)
{
    // Cleared at once, so that a refusal without a database error does not leave an earlier call's
    // error in place.
    if (fallo)
        *fallo = {};
    QVariantList parametros;
    if (modo == ModoFicha::Alta) {
        const QStringList &lista = ColumnasAltaDepartamento();
        // A code taken is said first: the counters' checks would speak of its numbers.
        const QVariant codigo = valores.value(QStringLiteral("IdDepartamento"));
        auto existe = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Departamentos WHERE IdDepartamento = ?"),
            { codigo });
        if (!existe.ok())
            return falloSentencia(db, fallo);
        if (existe->toInt() > 0) {
            // Told as the key the insert would have been refused on.
            if (fallo)
                *fallo = { DbErrorKind::Constraint, QStringLiteral("El código ya existe"),
                    QStringLiteral("23505"), {} };
            return Status::failure(
                QStringLiteral("El código %1 ya existe...").arg(codigo.toString().trimmed()),
                QStringLiteral("Error de código"));
        }
        // A code used before may have left its numbers in the history.
        for (const char *c : { "Tiquet", "Albaran" })
            if (const Status st = compruebaContador(db, QString::fromUtf8(c), valores); !st.ok())
                return st;
        // A name absent from `valores` yields an invalid QVariant rather than an error, so the
        // caller has to fill in the whole list.
        for (const QString &c : lista)
            parametros << valores.value(c);
        const QString sql = QStringLiteral("INSERT INTO Departamentos (") + lista.join(u',')
            + QStringLiteral(") VALUES (")
            + QStringList(lista.size(), QStringLiteral("?")).join(u',') + u')';
        if (!db.exec(sql, parametros).ok())
            return falloSentencia(db, fallo);
        return {};
    }

    QStringList asignaciones;
    // The condition starts with the key and gains one clause for each edited counter;
    // `condiciones` grows in the same order.
    QString donde = QStringLiteral(" WHERE IdDepartamento = ?");
    QVariantList condiciones { valores.value(QStringLiteral("IdDepartamento")) };
    bool contadorEditado = false;
    for (const QString &c : ColumnasCambioDepartamento()) {
        const auto contador = std::find_if(kContadores.begin(), kContadores.end(),
            [&c](const Contador &k) { return c == QLatin1String(k.columna); });
        if (contador != kContadores.end()) {
            const QVariant &cargado = cargados.*(contador->cargado);
            // An untouched counter stays out of the SET altogether. If 120 was loaded and other
            // terminals have since reached 125, saving a new description leaves the 125 alone.
            if (igual(valores.value(c), cargado))
                continue;
            // Only edited counters are checked on a change, so an untouched one cannot block the
            // save.
            if (const Status st = compruebaContador(db, c, valores); !st.ok())
                return st;
            contadorEditado = true;
            // In SQL "= NULL" is never true, so a counter loaded as Null needs IS NULL to find its
            // row.
            if (cargado.isNull()) {
                donde += QStringLiteral(" AND ") + c + QStringLiteral(" IS NULL");
            } else {
                // With 120 loaded and 150 typed, the UPDATE sets Tiquet to 150 only where it is
                // still 120. Testing this inside the statement leaves no gap between check and
                // write for another terminal to take a number.
                donde += QStringLiteral(" AND ") + c + QStringLiteral(" = ?");
                condiciones << cargado;
            }
        }
        asignaciones << c + QStringLiteral(" = ?");
        parametros << valores.value(c);
    }
    const QString sql
        = QStringLiteral("UPDATE Departamentos SET ") + asignaciones.join(u',') + donde;
    // The placeholders of the SET come before those of the WHERE, and the two lists are joined in
    // that order.
    auto r = db.exec(sql, parametros + condiciones);
    // Without an edited counter the WHERE holds the key alone, so zero rows needs no second query
    // and goes straight to cambioPorClave.
    if (r.ok() && *r == 0 && contadorEditado) {
        // No row: either the counter moved on or the department itself is gone.
        auto existe = db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Departamentos WHERE IdDepartamento = ?"),
            { valores.value(QStringLiteral("IdDepartamento")) });
        if (!existe.ok())
            return falloSentencia(db, fallo);
        // The department is still there, so it was a counter condition that failed. The whole save
        // is refused, other columns included, as they were part of the same UPDATE.
        if (existe->toInt() > 0)
            return Status::failure(QStringLiteral("El contador ha cambiado en otro terminal..."),
                QStringLiteral("Error de contador"));
    }
    return cambioPorClave(db, r, fallo);
}

Status EliminaDepartamento(Db &db, int idDepartamento, DbError *fallo)
{
    if (fallo)
        *fallo = {};
    // The lock, the count and the delete have to share one transaction, because a row lock lasts
    // only until its transaction ends.
    Transaction t(db);
    if (!t.active())
        return falloSentencia(db, fallo);
    // The row locked first: a table opened meanwhile on another terminal waits for the delete
    // or is seen by the count.
    if (!bloqueaFicha(db, QStringLiteral("Departamentos"), QStringLiteral("IdDepartamento"),
            QStringLiteral("IdDepartamento = ?"), { idDepartamento }))
        return falloSentencia(db, fallo);
    auto abiertas
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ?"),
            { idDepartamento });
    if (!abiertas.ok())
        return falloSentencia(db, fallo);
    // A refusal by rule, not by the database: `fallo` keeps the empty value set at the start and
    // the reason travels in the Status alone.
    if (abiertas->toInt() > 0)
        return Status::failure(
            QStringLiteral("No puede eliminar este departamento, por que en este "
                           "momento posee mesas abiertas..."),
            QStringLiteral("Error de Integridad"));
    if (!db.exec(QStringLiteral("DELETE FROM Departamentos WHERE IdDepartamento = ?"),
               { idDepartamento })
             .ok())
        return falloSentencia(db, fallo);
    // The row is gone only once the commit succeeds, so a failure here is reported like that of
    // any statement before it.
    if (const Status s = t.commit(); !s.ok())
        return falloSentencia(db, fallo);
    return {};
}

} // namespace kuz::data
