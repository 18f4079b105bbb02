#pragma once

#include "platform/core/Result.h"
#include "terminal/Reinicios.h"

#include <QString>

#include <optional>

namespace kuz::printing {

// The profile of the printer a layout prints on, as the last successful load left it. Codes
// are evaluated control sequences (single-byte characters); cImpTamano stays an expression
// with its "~" for the print mode; the logos stay decimal code lists.
struct PerfilImpresora
{
    qint16 nImpCopias = 0;
    QString cImpInicializar;
    qint16 nImpLineas = 0; // page length; 0 a continuous roll
    QString cImpTamano;
    QString cImpApertura;
    QString cImpCorte;
    QString cImpCabecera1, cImpCabecera2, cImpCabecera3, cImpCabecera4, cImpCabecera5;
    QString cImpPeticionSlip;
    QString cImpNegrillaON, cImpNegrillaOFF;
    QString cImpDobleAnchoON, cImpDobleAnchoOFF;
    QString cImpDobleAltoON, cImpDobleAltoOFF;
    QString cImpTextoGracias;
    QString cImpLogo;
    QString cImpLogoPieTicket;
};

// The current profile of the calling thread (a handheld's bill on a worker prints with its own,
// so a load elsewhere never changes it mid-print): empty until the first load. A load starts
// from the profile the terminal's last load left, whichever thread made it, so a failed one
// keeps that alike on every thread.
inline thread_local PerfilImpresora Perfil;
// The printer string of the last load, so its code page can be found; empty when the load took
// a default-printer row (the text then goes to the default printer).
inline thread_local QString cImpresoraCargada;

// Loads the profile of `impresora` ("device;port") in department `idCodigoImpresora`, or with
// lImpresoraPred "1" the default-printer row (901 with lTipoFormato "1", else 900). True when
// loaded; false, after the notice, when there is no row (the profile stays as it was). A
// sequence that does not evaluate fails the load, leaving the values set before it.
platform::Result<bool> CargaImpresora(int idCodigoImpresora, const QString &impresora);
// The profile CargaImpresora would load, read without loading it and without the notice:
// none when there is no row; a failure where the load would fail.
platform::Result<std::optional<PerfilImpresora>> LeePerfilImpresora(
    int idCodigoImpresora, const QString &impresora);

// The code page of the printer of the last load ([Impresoras]); CP850 after a default-printer
// row or before any load.
QString CodigoPaginaCargada();
// Text for the printer of the last load: ConvierteOem in that printer's code page.
QByteArray ConvierteOem(QString &texto);

// Tests and start-up: back to the empty profile, the calling thread's and the last loaded.
void ReiniciaPerfilImpresora();
inline const terminal::Reinicio reinicioPerfilImpresora {
    QStringLiteral("printing/PerfilImpresora"), &ReiniciaPerfilImpresora
};

} // namespace kuz::printing
