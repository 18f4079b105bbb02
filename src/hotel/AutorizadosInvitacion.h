#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

#include <vector>

// Who may authorise an invitation: the table CODINVIT, kept outside the program either in the
// database or as the front office's dBase file beside its room file. Read only.
namespace kuz::hotel {

struct AutorizadoInvitacion
{
    QString codigo;
    QString nombre;
};

// The person as every window lists it: the code, "-", the name ("12-DIRECCION").
QString EntradaAutorizado(const AutorizadoInvitacion &p);

enum class AlmacenAutorizados {
    BaseDatosHotel, // the database's rows of this hotel (the SQL link to the front office)
    Fichero, // CODINVIT.DBF in the front office's dBase folder
    BaseDatos, // every row of the database's table
};

// The store the settings choose now; asked again at every read.
AlmacenAutorizados AlmacenAutorizadosActual();

// The front office's dBase folder, Windows-style and ending in a backslash: the folder of the
// file cFrontInput names.
QString CarpetaDbaseHotel();

// The persons of the store the settings choose now, in code order. A dBase folder or file out
// of reach fails with code kFalloRed, a field the file lacks with kFalloCampo; a database
// failure carries the driver's reason.
platform::Result<std::vector<AutorizadoInvitacion>> LeeAutorizadosInvitacion(platform::Db &db);
platform::Result<std::vector<AutorizadoInvitacion>> LeeAutorizadosInvitacion(
    platform::Db &db, AlmacenAutorizados almacen);

} // namespace kuz::hotel
