/*
 * Finds one room and answers its first matching record as a map from upper-case field names to
 * values, read from a PostgreSQL function, the table PMS_LOBHABIT or a DBF file. The factories
 * near the end pick the source and hand it over as a FuenteHabitaciones, whose primera does the
 * search. Its answer has three shapes: a failure, an empty optional when no record matches, or a
 * record that holds the requested fields. The two SQL sources keep a reference to the Db they are
 * given, so that connection must outlive them. The last functions read single fields out of a
 * record.
 */
#include "hotel/FuentesHabitacion.h"

#include "common/Rutas.h"
#include "hotel/CanalSQL.h"
#include "platform/core/Paths.h"
#include "platform/files/Dbf.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

namespace kuz::hotel {

using platform::Db;
using platform::Dbf;
using platform::Engine;
using platform::Result;
using platform::Savepoint;

namespace {

using Respuesta = Result<std::optional<FichaHabitacion>>;

// PostgreSQL folds unquoted column names to lower case, so the keys are raised here; the readers
// look fields up in upper case.
FichaHabitacion deRegistro(const QSqlRecord &r)
{
    FichaHabitacion f;
    for (int i = 0; i < r.count(); ++i)
        f.insert(r.fieldName(i).toUpper(), r.value(i));
    return f;
}

// Tests that the keys exist, not that they hold a value, so a Null field passes. The first missing
// name in the order of `campos` is the one reported.
Respuesta faltaCampo(const FichaHabitacion &f, const QStringList &campos)
{
    for (const QString &c : campos)
        if (!f.contains(c.toUpper()))
            return Respuesta::failure(kFaltaCampo + QStringLiteral(": ") + c, kFalloCampo);
    return std::optional<FichaHabitacion>(f);
}

class HotelSQL : public FuenteHabitaciones
{
public:
    HotelSQL(Db &db, QString hotel, bool externo)
        : m_db(db)
        , m_hotel(std::move(hotel))
        , m_externo(externo)
    { }

    // The occupied-only flag has no name because it is not used: the query has its own filter on
    // the folio's state.
    Respuesta primera(const QString &habitacion, const QStringList &campos, bool) override
    {
        if (m_db.engine() != Engine::PostgreSQL)
            return Respuesta::failure(kSQLNecesitaPostgreSQL);
        // A failing hotel function must not end the caller's transaction.
        std::optional<Savepoint> resguardo;
        if (m_db.inTransaction())
            resguardo.emplace(m_db, QStringLiteral("folio"));
        // A folio whose SITUACION_FOLIO is Null is left out too, since comparing Null with 'I' is
        // not true in SQL.
        auto fila = m_db.first(m_externo
                ? QStringLiteral("SELECT * FROM dbo.fn_tabla_lista_folio_externo(?, ?, '') "
                                 "WHERE SITUACION_FOLIO <> 'I' ORDER BY FK_TIPO_FOLIO LIMIT 1")
                : QStringLiteral("SELECT * FROM dbo.fn_tabla_lista_folio(?, ?, '') "
                                 "WHERE SITUACION_FOLIO <> 'I' ORDER BY FK_TIPO_FOLIO LIMIT 1"),
            { m_hotel, habitacion });
        if (resguardo)
            (void)resguardo->release();
        if (!fila.ok())
            return Respuesta::failureOf(fila);
        // The outer result says whether the query ran, the inner optional whether it found a row;
        // hence the double dereference below.
        if (!*fila)
            return std::optional<FichaHabitacion>();
        return faltaCampo(deRegistro(**fila), campos);
    }

private:
    Db &m_db;
    QString m_hotel;
    bool m_externo;
};

class Cache : public FuenteHabitaciones
{
public:
    Cache(Db &db, bool recortada)
        : m_db(db)
        , m_recortada(recortada)
    { }

    Respuesta primera(
        const QString &habitacion, const QStringList &campos, bool soloOcupadas) override
    {
        // Only the typed room is trimmed, never the column. HABITACION is fixed by the WHERE, so
        // IdFila decides which of several rows of the room comes first.
        auto fila = m_db.first(soloOcupadas
                ? QStringLiteral("SELECT * FROM PMS_LOBHABIT WHERE HABITACION = ? AND "
                                 "ESTADO = 'O' ORDER BY HABITACION, IdFila LIMIT 1")
                : QStringLiteral("SELECT * FROM PMS_LOBHABIT WHERE HABITACION = ? "
                                 "ORDER BY HABITACION, IdFila LIMIT 1"),
            { m_recortada ? habitacion.trimmed() : habitacion });
        if (!fila.ok())
            return Respuesta::failureOf(fila);
        if (!*fila)
            return std::optional<FichaHabitacion>();
        return faltaCampo(deRegistro(**fila), campos);
    }

private:
    Db &m_db;
    bool m_recortada;
};

// "205 " becomes "205", " 205" keeps its leading blank, and a text of blanks ends up empty.
QString sinBlancosFinales(const QString &t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1).isSpace())
        --n;
    return t.left(n);
}

// A room file's folder that is not there: with lCompruebaUnidadRed the network drive is asked
// for once more before the folder counts as out of reach.
bool unidadMapeada()
{
    // Blank or "0" switches the remapping off, and the caller then reports the folder as missing.
    if (terminal::Param.lCompruebaUnidadRed.trimmed() == QLatin1String("0")
        || terminal::Param.lCompruebaUnidadRed.trimmed().isEmpty())
        return false;
    return common::MapeaUnidadRed(terminal::Param.lUnidadRed, terminal::Param.lRecursoCompartido,
        terminal::Param.lUser, terminal::Param.lPassword);
}

class Fichero : public FuenteHabitaciones
{
public:
    Fichero(QString ruta, ComparaHabitacion compara)
        : m_ruta(std::move(ruta))
        , m_compara(compara)
    { }

    Respuesta primera(
        const QString &habitacion, const QStringList &campos, bool soloOcupadas) override
    {
        const QString carpeta = platform::Paths::map(common::ExtraeCarpeta(m_ruta));
        const QString nombre = common::ExtraeNombreFichero(m_ruta);
        if (m_ruta.trimmed().isEmpty() || nombre.isEmpty())
            return Respuesta::failure(
                QStringLiteral("No hay fichero de habitaciones configurado"), kFalloSinRuta);
        // The drive is remapped only when the folder is missing. After a successful remap the
        // folder is not tested again: if the table still cannot be opened, the open below fails
        // with the same kFalloRed.
        if (!QDir(carpeta).exists() && !unidadMapeada())
            return Respuesta::failure(
                QStringLiteral("No se encuentra la carpeta del fichero de habitaciones"),
                kFalloRed);
        auto tabla = Dbf::open(platform::Paths::findCaseInsensitive(carpeta, nombre));
        if (!tabla)
            return Respuesta::failure(tabla.error(), kFalloRed);
        // The search itself reads HABITACION and ESTADO, so they are required whatever the caller
        // asks for. The check precedes the scan, so a missing field fails even for a room that is
        // not in the file; the SQL sources notice it only once they have a row.
        QStringList necesarios = campos;
        necesarios << QStringLiteral("HABITACION") << QStringLiteral("ESTADO");
        for (const QString &c : necesarios)
            if (tabla->fieldIndex(c) < 0)
                return Respuesta::failure(kFaltaCampo + QStringLiteral(": ") + c, kFalloCampo);
        const int fHab = tabla->fieldIndex(QStringLiteral("HABITACION"));
        const int fEstado = tabla->fieldIndex(QStringLiteral("ESTADO"));
        const QString buscada = clave(habitacion);
        // Records are read in file order and the first that passes the three tests is the answer.
        for (int r = 0; r < tabla->recordCount(); ++r) {
            if (tabla->isDeleted(r))
                continue;
            if (campo(tabla->text(r, fHab)) != buscada)
                continue;
            if (soloOcupadas && tabla->text(r, fEstado).left(1) != u"O")
                continue;
            return std::optional<FichaHabitacion>(ficha(*tabla, r));
        }
        return std::optional<FichaHabitacion>();
    }

private:
    // The typed room as the comparison sees it.
    QString clave(const QString &habitacion) const
    {
        // With Ajustada, " 20501 " becomes "2050" and "12" becomes "12" plus two blanks.
        switch (m_compara) {
        case ComparaHabitacion::ComoTecleada:
            return sinBlancosFinales(habitacion);
        case ComparaHabitacion::Recortada:
            return habitacion.trimmed();
        case ComparaHabitacion::Ajustada:
            return habitacion.trimmed().left(4).leftJustified(4, u' ');
        }
        return habitacion;
    }
    // The field as the comparison sees it (the reader has cut its trailing blanks).
    QString campo(const QString &valor) const
    {
        // The padding puts back the trailing blanks the reader cut, so a stored "12" equals a
        // typed "12" that clave has padded to four characters.
        if (m_compara == ComparaHabitacion::Ajustada)
            return valor.leftJustified(4, u' ');
        return m_compara == ComparaHabitacion::Recortada ? valor.trimmed() : valor;
    }

    static FichaHabitacion ficha(const Dbf &t, int r)
    {
        FichaHabitacion f;
        for (int c = 0; c < t.fieldCount(); ++c) {
            const QString nombre = t.fieldName(c).toUpper();
            // An empty field still gets its key, with an invalid QVariant: it counts as present,
            // and Texto gives an empty text for it and Numero 0.
            if (t.isNull(r, c)) {
                f.insert(nombre, QVariant());
                continue;
            }
            switch (t.fieldType(c)) {
            case 'N':
            case 'F':
                f.insert(nombre, t.number(r, c));
                break;
            case 'D':
                f.insert(nombre, t.date(r, c));
                break;
            default:
                f.insert(nombre, t.text(r, c));
            }
        }
        return f;
    }

    QString m_ruta;
    ComparaHabitacion m_compara;
};

} // namespace

std::unique_ptr<FuenteHabitaciones> FuenteHotelSQL(Db &db, const QString &codigoHotel, bool externo)
{
    return std::make_unique<HotelSQL>(db, codigoHotel, externo);
}

std::unique_ptr<FuenteHabitaciones> FuenteHotelSQL(Db &db, const Desvio &desvio)
{
    return FuenteHotelSQL(db, desvio.hotel(), desvio.externo());
}

std::unique_ptr<FuenteHabitaciones> FuenteCache(Db &db, bool recortada)
{
    return std::make_unique<Cache>(db, recortada);
}

std::unique_ptr<FuenteHabitaciones> FuenteFichero(const QString &ruta, ComparaHabitacion compara)
{
    return std::make_unique<Fichero>(ruta, compara);
}

bool Ocupada(const FichaHabitacion &ficha)
{
    return Texto(ficha, "ESTADO").left(1) == u"O";
}

// `campo` must be in upper case, as the lookup is case-sensitive. Dates are written day first here
// because QVariant would give them in ISO form.
QString Texto(const FichaHabitacion &ficha, const char *campo)
{
    const QVariant v = ficha.value(QString::fromLatin1(campo));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.isNull() ? QString() : v.toString();
}

double Numero(const FichaHabitacion &ficha, const char *campo)
{
    const QVariant v = ficha.value(QString::fromLatin1(campo));
    return v.isNull() ? 0.0 : v.toDouble();
}

// Also true for a field the record does not have, since a missing key reads as an invalid
// QVariant.
bool EsNulo(const FichaHabitacion &ficha, const char *campo)
{
    return ficha.value(QString::fromLatin1(campo)).isNull();
}

QString TextoNumero(double valor)
{
    // 12.0 gives "12" and 12.5 gives "12.5". The limit keeps the cast within qint64 and within the
    // whole numbers a double holds exactly; larger values are written with up to 15 significant
    // digits.
    if (std::floor(valor) == valor && std::abs(valor) < 1e15)
        return QString::number(qint64(valor));
    return QString::number(valor, 'g', 15);
}

} // namespace kuz::hotel
