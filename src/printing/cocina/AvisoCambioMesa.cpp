/*
 * Composes and prints the paper that tells the kitchen a table has moved. The two switches are
 * checked first; then the printer is resolved, the text is built as bytes and written to one file,
 * and that file is offered to the printer until it goes or the person gives up. A printer that
 * cannot be read or a file that cannot be written ends the call with a failure before any send.
 * Names that cannot be read only leave their part of the text blank.
 */
#include "printing/cocina/AvisoCambioMesa.h"

#include "common/EstadoVentas.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "platform/core/Clock.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/ProgramasExternos.h"
#include "printing/TrabajoTexto.h"
#include "printing/cocina/AjustesCocina.h"
#include "printing/cocina/CodigosComanda.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace kuz::printing {

using platform::Status;

namespace {

using namespace comanda;

const QString kDocumento = QStringLiteral("Orbanza");

// A name that cannot be read leaves its line empty rather than the kitchen unaware.
QString oVacio(const platform::Result<QString> &r, const char *que)
{
    if (!r.ok())
        qWarning("Aviso de cambio de mesa: %s: %s", que, qPrintable(r.error()));
    return r.valueOr(QString());
}

// The notice's text is written unconverted, as the terminal types it (CP1252).
TrabajoTexto notaCambio(const QString &departamento, const QString &camarero, const QString &origen,
    const QString &destino, const QDateTime &momento)
{
    const auto t = [](const QString &s) { return TrabajoTexto::ansi(s); };
    TrabajoTexto job;
    job.linea(QByteArray(kAnchoRaya, '='));
    // Colour and size stay selected on the printer until another code changes them, so a styled
    // line closes with normal size and black before the next one begins.
    job.linea(kRojo + kAncho + t(QStringLiteral("  Dpto: ") + departamento) + kNormal + kNegro);
    job.linea(kNegro
        + t(QStringLiteral(" Fecha: ") + momento.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral("  Hora:") + momento.toString(QStringLiteral("HH:mm:ss"))));
    job.linea(kNegro + t(QStringLiteral("Camarero: ") + camarero));
    job.linea(QByteArray(kAnchoRaya, '-'));
    job.linea(" ");
    job.linea(kSangria + kRojo + kAncho + " * CAMBIO MESA * " + kNormal + kNegro);
    job.linea(" ");
    // The large print covers the table code alone; without the closing kNormal the rules and blank
    // lines below would take its size too.
    job.linea(kSangria + kNegro + " * MESA ORIGEN  : " + kGrande + t(origen) + kNormal);
    job.linea(" ");
    job.linea(kSangria + kNegro + " * MESA DESTINO : " + kGrande + t(destino) + kNormal);
    job.linea(" ");
    job.linea(QByteArray(kAnchoRaya, '-'));
    for (int i = 0; i < 4; ++i)
        job.linea();
    job.linea(kCorte);
    return job;
}

} // namespace

Status ImprimeAvisoCambioMesa(const QString &origen, const QString &destino)
{
    if (!terminal::activo(terminal::Param.lMulbre) || !terminal::Param.lImprimeInfoTraspMesa)
        return {};

    // A department that is blank or not a number becomes 0, and every lookup below is then made
    // for department 0.
    const int dpto = common::DptoVentas().trimmed().toInt();
    const auto cadena = DevuelveImpresoraDpto(dpto, 0);
    if (!cadena.ok()) {
        qWarning("Aviso de cambio de mesa: %s", qPrintable(cadena.error()));
        return Status::failure(cadena.error());
    }
    const QString impresora = DispositivoImpresora(*cadena);

    // The text is composed once, outside the retry loop, so a notice that goes at the third
    // attempt still carries the hour of the move and not that of the attempt.
    const TrabajoTexto job = notaCambio(oVacio(data::DescripcionDepartamento(dpto), "departamento"),
        oVacio(data::NombreCamarero(common::CamareroVentas(), dpto), "camarero"), origen, destino,
        platform::Clock::now());
    const auto ruta = job.escribe();
    if (!ruta.ok()) {
        qWarning("Aviso de cambio de mesa: %s", qPrintable(ruta.error()));
        return Status::failure(ruta.error());
    }
    if (terminal::activo(terminal::Param.lTest))
        AbreEnEditor(*ruta);

    // Copies are read again at every attempt: a count saved meanwhile counts.
    const bool enviado = ReintentaImpresion(
        [&] {
            const auto copias = DevuelveCopiasCocina(dpto, 0);
            if (!copias.ok())
                qWarning("Aviso de cambio de mesa: %s", qPrintable(copias.error()));
            // At least one copy goes out: a stored 0 gives max(1, 0) = 1, a count that cannot be
            // read also gives 1, and a stored 3 stays 3.
            return EnviaFicheroImpresora(
                impresora, kDocumento, *ruta, std::max(1, copias.valueOr(1)));
        },
        QStringLiteral("Error de impresión"));
    if (!enviado) {
        // Given up: the sender kept the file for a retry that will not come.
        QFile::remove(*ruta);
        return Status::failure(QStringLiteral("El aviso de cambio de mesa no se ha impreso"));
    }
    return {};
}

} // namespace kuz::printing
