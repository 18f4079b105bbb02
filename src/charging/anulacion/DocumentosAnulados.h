#pragma once

#include "data/tira/ClaveDocumento.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QChar>
#include <QString>

// The one-time claim of a cancellation: a row of DocumentosAnulados per cancelled document, by
// department, kind ('T' a ticket by its N_Tiquet, 'A' a delivery note by its Albaran) and number,
// unique, so that a document is cancelled once however many terminals try at once. The claim
// rides on the cancellation's transaction: a rolled-back attempt leaves no row and can be tried
// again. Once the cancelling document is written its number and series go on the row, which is
// how a cancelling document is told apart (it cannot be cancelled in turn).
namespace kuz::charging {

inline const QString kDocumentoYaAnulado = QStringLiteral("Este documento ya está anulado.");
inline const QString kDocumentoDeAnulacion
    = QStringLiteral("Un documento de anulación no se puede anular.");
inline const QString kTituloErrorAnulacion = QStringLiteral("Error de anulación");

// 'A' for a delivery note (N_Tiquet 0), 'T' for a ticket.
QChar TipoDocumentoAnulado(const data::ClaveDocumento &clave);

// Whether the document already has a claimed (or committed) cancellation; the read the command
// makes before it asks anything.
platform::Result<bool> DocumentoYaAnulado(platform::Db &db, const data::ClaveDocumento &clave);
// Whether the document is itself the cancelling document of another of its department and kind,
// with the same series.
platform::Result<bool> EsDocumentoDeAnulacion(platform::Db &db, const data::ClaveDocumento &clave);
// Both reads: ok, or a failure whose text is the notice to show (kDocumentoYaAnulado,
// kDocumentoDeAnulacion, titled kTituloErrorAnulacion) or the database's failure.
platform::Status CompruebaAnulable(platform::Db &db, const data::ClaveDocumento &clave);

// Claims the document's cancellation inside the caller's open transaction, with the date, time
// and waiter. True when this claim went in; false when another cancellation holds the document
// (committed, or still open on another connection and then committed). A cancelling document is
// refused with kDocumentoDeAnulacion.
platform::Result<bool> ReclamaAnulacion(
    platform::Db &db, const data::ClaveDocumento &clave, int camarero);
// Writes the cancelling document's number and series on the document's claim, in the same
// transaction; fails when the document has no claim yet without a number.
platform::Status AnotaAnulacion(platform::Db &db, const data::ClaveDocumento &clave,
    int numeroAnulacion, const QString &serieAnulacion);

} // namespace kuz::charging
