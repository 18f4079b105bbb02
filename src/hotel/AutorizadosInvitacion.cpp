/*
 * Reads the list of persons who may authorise an invitation from one of two places: a database
 * query or a dBase file in the front office's folder. A read without a store named first works out
 * the store from the terminal's settings, then goes to the reader for it. Both readers return the
 * same code and name pairs, so a caller needn't know the source. Nothing is cached between calls,
 * so a changed setting or row shows at the next read.
 */
#include "hotel/AutorizadosInvitacion.h"

#include "common/Rutas.h"
#include "hotel/FuentesHabitacion.h"
#include "platform/core/Paths.h"
#include "platform/files/Dbf.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QSqlRecord>

#include <algorithm>

namespace kuz::hotel {

using namespace platform;

namespace {

using Lista = Result<std::vector<AutorizadoInvitacion>>;

const QString kFichero = QStringLiteral("CODINVIT.DBF");

QString texto(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

Lista deBaseDatos(Db &db, bool soloHotel)
{
    // The hotel code is compared trimmed on both sides: the rows are typed by hand elsewhere.
    auto filas = soloHotel
        ? db.query(QStringLiteral("SELECT Id_User, NOMBRE FROM CODINVIT WHERE TRIM(CODIGOHOT) = ? "
                                  "ORDER BY Id_User"),
            { terminal::lCodigoHotel.trimmed() })
        : db.query(QStringLiteral("SELECT Id_User, NOMBRE FROM CODINVIT ORDER BY Id_User"));
    if (!filas.ok())
        return Lista::failureOf(filas);
    std::vector<AutorizadoInvitacion> r;
    for (const QSqlRecord &f : *filas)
        r.push_back({ texto(f.value(0)), texto(f.value(1)) });
    return r;
}

// Checks go from the folder down to the fields, so the message names the first thing that fails. A
// file that is there but can't be opened carries the same code as a missing one.
Lista deFichero(const QString &carpeta)
{
    if (carpeta.isEmpty())
        return Lista::failure(QStringLiteral("No hay carpeta del hotel configurada"), kFalloRed);
    const QString local = Paths::map(carpeta);
    if (!QDir(local).exists())
        return Lista::failure(
            QStringLiteral("No se puede acceder a la carpeta del hotel ") + carpeta, kFalloRed);
    const QString ruta = Paths::findCaseInsensitive(local, kFichero);
    if (!QFileInfo::exists(ruta))
        return Lista::failure(QStringLiteral("No se encuentra el fichero ") + kFichero
                + QStringLiteral(" en ") + carpeta,
            kFalloRed);
    auto tabla = Dbf::open(ruta);
    if (!tabla.ok())
        return Lista::failure(tabla.error(), kFalloRed);
    const int codigo = tabla->fieldIndex(QStringLiteral("CODIGO"));
    const int nombre = tabla->fieldIndex(QStringLiteral("NOMBRE"));
    // Both positions are checked here, before `codigo` is used to ask for the field's type.
    for (const auto &[i, campo] :
        { std::pair { codigo, "CODIGO" }, std::pair { nombre, "NOMBRE" } })
        if (i < 0)
            return Lista::failure(QStringLiteral("Falta el campo %1 en el fichero %2 de %3")
                                      .arg(QLatin1String(campo), kFichero, carpeta),
                kFalloCampo);

    const char tipo = tabla->fieldType(codigo);
    const bool numerico = tipo == 'N' || tipo == 'F' || tipo == 'I' || tipo == 'B';
    struct Fila
    {
        // Sort key of a numeric code; it stays 0 for a null one, which therefore sorts level with
        // code 0.
        double clave = 0;
        AutorizadoInvitacion persona;
    };
    std::vector<Fila> filas;
    for (int r = 0; r < tabla->recordCount(); ++r) {
        // dBase only marks a deleted record, which stays in the file until it is packed.
        if (tabla->isDeleted(r))
            continue;
        Fila f;
        if (!tabla->isNull(r, codigo)) {
            if (numerico) {
                f.clave = tabla->number(r, codigo);
                f.persona.codigo = TextoNumero(f.clave);
            } else {
                f.persona.codigo = tabla->text(r, codigo);
            }
        }
        // A null name still lists the person: code 12 would show as "12-".
        if (!tabla->isNull(r, nombre))
            f.persona.nombre = tabla->text(r, nombre);
        filas.push_back(std::move(f));
    }
    // The table's own order by its code: by number for a number field.
    std::stable_sort(filas.begin(), filas.end(), [numerico](const Fila &a, const Fila &b) {
        return numerico ? a.clave < b.clave
                        : QString::compare(a.persona.codigo, b.persona.codigo) < 0;
    });
    std::vector<AutorizadoInvitacion> r;
    r.reserve(filas.size());
    for (Fila &f : filas)
        r.push_back(std::move(f.persona));
    return r;
}

} // namespace

QString EntradaAutorizado(const AutorizadoInvitacion &p)
{
    return p.codigo + QLatin1Char('-') + p.nombre;
}

AlmacenAutorizados AlmacenAutorizadosActual()
{
    // The SQL link is asked first and wins whatever the parameter below says.
    if (terminal::RutasHotelEnCurso().conexionFrontSQL)
        return AlmacenAutorizados::BaseDatosHotel;
    if (terminal::Param.lActivaconexionLobhabitBBDD == 0)
        return AlmacenAutorizados::Fichero;
    return AlmacenAutorizados::BaseDatos;
}

QString CarpetaDbaseHotel()
{
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    // The last character is dropped before the folder is taken; an empty path drops none, as
    // chopped() must not be asked for more than the length.
    return common::ExtraeCarpeta(rutas.frontInput.chopped(rutas.frontInput.isEmpty() ? 0 : 1));
}

Lista LeeAutorizadosInvitacion(Db &db)
{
    return LeeAutorizadosInvitacion(db, AlmacenAutorizadosActual());
}

Lista LeeAutorizadosInvitacion(Db &db, AlmacenAutorizados almacen)
{
    switch (almacen) {
    case AlmacenAutorizados::BaseDatosHotel:
        return deBaseDatos(db, true);
    case AlmacenAutorizados::Fichero:
        return deFichero(CarpetaDbaseHotel());
    case AlmacenAutorizados::BaseDatos:
        return deBaseDatos(db, false);
    }
    // Reached only by a value outside the enumeration, which reads every row.
    return deBaseDatos(db, false);
}

} // namespace kuz::hotel
