/*
 * Runs the checks that a charge must pass before its close, then, in a second function, opens the
 * cash drawer and logs it. The checks go in a fixed order over one breakdown, and the first that
 * refuses shows its notice and ends the run. A passed run hands back the values for the close and
 * leaves the breakdown updated with the origin, segment and customer flag. The delivery note
 * decision travels apart, through the global lEsAlbaran.
 */
#include "charging/ChequeoCierre.h"

#include "data/lookups/Lectura.h"

#include "charging/ComprobacionesCobro.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/tira/Operaciones.h"
#include "dialogs/Avisos.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "printing/Cajon.h"
#include "printing/ComprobacionImpresora.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

namespace kuz::charging {

namespace {

using R = Result<std::optional<ValoresCierre>>;
// An empty optional inside a successful Result means refused, with the notice already shown; a
// failed Result means a check could not be made, and nothing is shown for it here.
const std::optional<ValoresCierre> kRechazado;

void avisa(const AvisoCobro &a)
{
    common::MuestraAviso(a.mensaje, a.titulo, QStringLiteral("Falso"));
}

void avisa(const QString &mensaje, const QString &titulo)
{
    common::MuestraAviso(mensaje, titulo, QStringLiteral("Falso"));
}

} // namespace

// `d` is changed along the way and not restored, so a refusal by the last check, the tips, comes
// back with the origin, segment and customer flag already written.
Result<std::optional<ValoresCierre>> ChequeaCierre(
    DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas, const EntradaCierre &entrada)
{
    // Every check asks about the same few methods: one reading of each fact serves them all.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    const int dpto = ctx.departamento;
    lecturas.precargaDepartamento(dpto);

    // The waiter's lock only bars tickets of nothing: no other ticket asks for it.
    if (ctx.totalVenta.isZero()) {
        const auto bloqueo = data::TieneBloqueoCierreTicketCero(ctx.camarero, dpto);
        // Here and below, `!x` asks whether the reading failed and `*x` is its answer; mixing them
        // up would turn an error into a refusal.
        if (!bloqueo)
            return R::failureOf(bloqueo);
        if (*bloqueo) {
            platform::Modal::msgBox(QStringLiteral("Opción Bloqueada"),
                QStringLiteral("Permisos de Usuario"), QMessageBox::Critical);
            return kRechazado;
        }
    }

    if (terminal::Param.lActivaTarifasTurno && entrada.activaTimerTarifas)
        entrada.activaTimerTarifas();

    // The tender checks; what each decided for the delivery note stands even when it refused.
    const auto importes = CompruebaImportesCobro(d, ctx, lineas);
    if (!importes)
        return R::failureOf(importes);
    if (importes->esAlbaran)
        terminal::lEsAlbaran = *importes->esAlbaran;
    // This notice does not refuse by itself: with `ok` true the run goes on after it, and with
    // `ok` false the general notice follows it.
    if (importes->aviso)
        avisa(*importes->aviso);
    if (!importes->ok) {
        avisa(avisoImportes());
        return kRechazado;
    }
    const auto invitaciones = CompruebaInvitacionesCobro(d, ctx);
    if (!invitaciones)
        return R::failureOf(invitaciones);
    if (!invitaciones->ok) {
        avisa(avisoInvitaciones());
        return kRechazado;
    }
    const auto habitaciones = CompruebaHabitacionesCobro(d, ctx);
    if (!habitaciones)
        return R::failureOf(habitaciones);
    // Runs after the tender checks, so its decision replaces theirs; when neither gives one,
    // lEsAlbaran keeps the value it had.
    if (habitaciones->esAlbaran)
        terminal::lEsAlbaran = *habitaciones->esAlbaran;
    if (!habitaciones->ok) {
        avisa(avisoHabitaciones());
        return kRechazado;
    }

    // The ticket says the cash rows were paid: a drawer given less would end short.
    const auto cubre = RecibidoCubreEfectivo(d, dpto);
    if (!cubre)
        return R::failureOf(cubre);
    if (!*cubre) {
        avisa(QStringLiteral("El importe recibido es menor que el efectivo a cobrar."),
            QStringLiteral("Error"));
        return kRechazado;
    }

    // The printer check shows its own notice.
    if (!entrada.sinImpresion && terminal::Param.lImpresoraPred == QLatin1String("0")
        && !printing::CompruebaImpresora(dpto))
        return kRechazado;

    // Must come before CompruebaPropinasCobro below, which judges the rows as this step leaves
    // them.
    DesmarcaPropinasSinImporte(d);

    // The room of the first row against the whole ticket, whatever the other rows hold.
    const FilaCobro &primera = d.filas[0];
    const int codigo0 = int(common::ConvierteNumero(primera.codigo));
    const auto tipo0 = data::TipoFormaPago(codigo0, dpto);
    if (!tipo0)
        return R::failureOf(tipo0);
    if (*tipo0 == data::Habitacion && terminal::Param.lConsultaSaldoFianza != 0) {
        const auto saldo = hotel::CompruebaSaldoHabitacion(primera.habitacion, dpto, d.total);
        if (!saldo)
            return R::failureOf(saldo);
        if (!*saldo) {
            avisa(QStringLiteral("No tiene saldo suficiente, deberá pagar con Efectivo o tarjeta"),
                QStringLiteral("Comprobación Saldo acumulado"));
            return kRechazado;
        }
    }
    // Wider than the balance check above: a first row with a room is checked under any method type
    // but Invitacion, not just Habitacion. Any parameter text other than "0" turns it on.
    if (terminal::Param.lLimiteCredito != QLatin1String("0") && !primera.habitacion.isEmpty()
        && *tipo0 != data::Invitacion) {
        const auto credito = hotel::CompruebaCreditoHabitacion(primera.habitacion, dpto, d.total);
        if (!credito)
            return R::failureOf(credito);
        if (!*credito) {
            platform::Modal::msgBox(
                QStringLiteral("Limite de Credito Excedido !!! Elija otra Forma de Pago"),
                QStringLiteral("Credito Habitación"), QMessageBox::Information);
            return kRechazado;
        }
    }

    const auto pideCliente = data::PideClienteCobroFormaPago(codigo0, dpto);
    if (!pideCliente)
        return R::failureOf(pideCliente);
    // The payment method can only switch the flag on: false from it with true already in `d` stays
    // true.
    d.datosCliente = *pideCliente || d.datosCliente;

    d.origen = entrada.origenVenta;
    d.segmento = entrada.segmentoVenta;
    // Built once the customer flag is merged, and before pideSegmento receives `d`.
    const ValoresCierre valores { d.recibido, d.cambio, d.datosCliente, codigo0 };

    // Three conditions must agree before asking: the first parameter is not 0, the second is not
    // 1, and the department wants it. Without a callback the question is skipped and the charge
    // goes on.
    if (terminal::Param.lPideinfoClienteCobro != 0
        && terminal::Param.lPideInfoClienteCreaMesa != 1) {
        const auto pide = data::PideInfoClienteCobroDpto(dpto);
        if (!pide)
            return R::failureOf(pide);
        if (*pide && entrada.pideSegmento)
            entrada.pideSegmento(d);
    }

    // The sense is reversed from the earlier checks: a value here is the refusal's notice, and
    // empty means passed.
    if (const auto propinas = CompruebaPropinasCobro(d)) {
        avisa(*propinas);
        return kRechazado;
    }
    return std::optional<ValoresCierre>(valores);
}

// The Status speaks only of the log entry, so a drawer that stayed shut does not make it fail.
// With lAbreCajon at "0" there is neither opening nor entry.
Status AbreCajonCobro(
    printing::LlamadorCajon llamador, int dpto, int formaPago, std::optional<int> camarero)
{
    if (terminal::Param.lAbreCajon == QLatin1String("0"))
        return {};
    // The drawer's own notices tell what kept it shut; the opening is logged all the same.
    (void)printing::AbreCajonDpto(llamador, dpto, formaPago);
    // Without a waiter the drawer is still opened, but no operation is logged.
    if (!camarero)
        return {};
    return data::RegistraOperacion(terminal::ConexionBD(), *camarero, dpto,
        QStringLiteral("APERTURA CAJON"), QStringLiteral("0"), 0, 0, 0, 0, QString());
}

} // namespace kuz::charging
