#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// The notes of new Veri*factu properties under way. The middleware creates a property before
// its row is written here, and nothing takes it back if the terminal dies in between: so each
// creation is noted, and the note committed, on the notes' connection of the hotel postings
// (hotel::ConexionNotasEnVuelo) before the middleware is asked. The note goes once the row is
// stored or the property taken back; one left behind belongs to a save that died midway.
namespace kuz::maintenance {

// A new property's row as VerifactuInit keeps it, but for the middleware's id.
struct PropiedadNueva
{
    QString cif;
    QString nombre;
    QVariant fecha;
    QString certificado;
    QString sellada; // the certificate's password, sealed
    QVariant companyId;
};

// Inside the caller's transaction: `p`'s row with the middleware's `id` (a row of its CIF
// takes the id).
platform::Status EscribePropiedadNueva(platform::Db &db, const PropiedadNueva &p, qint32 id);

// Notes `p` before the middleware is asked: the note's key. A failure is the refusal of the
// creation, told by the caller before anything is asked.
platform::Result<QString> AnotaPropiedadEnVuelo(platform::Db &db, const PropiedadNueva &p);
// The row stored or the property taken back (or never made): the note goes.
void BorraPropiedadEnVuelo(platform::Db &db, const QString &clave);

// Whether this terminal left notes a save that died midway did not clear (cheap: no
// middleware is asked).
platform::Result<bool> HayPropiedadesEnVuelo(platform::Db &db);

// With no transaction open: each note of this terminal is settled with the middleware at
// `base` (token `token`): the property it made for the note's CIF that no row holds becomes
// the CIF's row, or, when another row holds the CIF already, is deleted there; with no such
// property nothing was made, and the note just goes. The notices for the person, one a
// property found; a note the middleware cannot be asked about stays for the next settling.
platform::Result<QStringList> ResuelvePropiedadesEnVuelo(
    platform::Db &db, const QString &token, const QString &base);

// Runs between the middleware's creation of a property and its row's write (a test stops the
// terminal there).
inline std::function<void()> alCrearPropiedad;

// At the window's opening and the terminal's start: with notes left, ResuelvePropiedadesEnVuelo
// with the terminal's middleware, each notice told; nothing asked without notes.
void ResuelvePropiedadesPendientes(platform::Db &db);

// The title of those notices.
inline const QString kTituloPropiedadEnVuelo = QStringLiteral("Alta de Property sin terminar");

} // namespace kuz::maintenance
