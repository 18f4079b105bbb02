/*
 * Prints the standard bill and lends its steps (offer, numbering, printer choice, restart, notice)
 * to other layouts. ImprimePreticketEstandar fixes where the rows come from, then
 * ImprimeConReintento makes the offer, picks the printer and runs the attempt, a second time if it
 * fails. The attempt loads the profile, numbers the table, reads the first row's values and runs
 * the sections in order, with the sending last. Everything travels in the one Preticket, so an
 * attempt must reset what an earlier one left there. The last numbers also go to the terminal's
 * globals, where the error row finds its ticket.
 */
#include "printing/bill/ImprimePreticket.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/Operaciones.h"
#include "data/tira/TarifaMesa.h"
#include "hotel/EnlaceHotel.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/SeccionCabecera.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/bill/SeccionPie.h"
#include "printing/bill/SeccionTotales.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

namespace kuz::printing::bill {


Status OfertaTodoIncluido(Preticket &p)
{
    return OfertaTodoIncluido(p.nDpto, p.cCodMesa, p.cobro.habitacion0, p.recalculaTotalesCobro);
}

Status OfertaTodoIncluido(int dpto, const QString &mesa, const QString &habitacion,
    const std::function<void()> &recalculaTotalesCobro)
{
    // Not offered, not applicable and declined all return success: the bill goes on at its present
    // prices. Only a failed re-pricing stops it.
    if (!terminal::activo(terminal::Param.lTIncluido))
        return {};
    // The global is set before the question, so it holds this room's answer even when the tariff
    // is declined.
    terminal::cHabitacionAllInc = hotel::AllIncHabitacion(habitacion, dpto);
    if (terminal::cHabitacionAllInc.trimmed() != u"S")
        return {};
    // Only -1 counts as yes; any other answer leaves the table as it is.
    if (common::PreguntaMensaje(QStringLiteral(" - Tarifa All Inclusive - , ¿Aplicar Tarifa? "), 32,
            QStringLiteral("Aplica Tarifa"))
        != -1)
        return {};
    if (const Status st = data::AplicaTarifaMesa(terminal::ConexionBD(), dpto, mesa); !st.ok())
        return st;
    // Runs after the re-pricing, so that the charge adds up the new prices; callers without a
    // charge may pass an empty function.
    if (recalculaTotalesCobro)
        recalculaTotalesCobro();
    return {};
}

namespace {

// One attempt, from the profile to the send.
Status intento(Preticket &p)
{
    // A rerun works on the same `p`: without this reset its totals would start from what the
    // failed attempt had added.
    p.nTotalPreticket = Importe();
    p.nTotalNeto = Importe();
    // With no profile row the bill goes on with the profile as it stands.
    (void)CargaImpresora(p.nDpto, p.cImpresoraPreticket);
    p.cDispositivoPreticket
        = p.cImpresoraPreticket.isEmpty() ? QString() : DispositivoImpresora(p.cImpresoraPreticket);
    const auto iva = data::DevuelveIva(p.nDpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    p.nFactorIva = *iva;
    // A fresh job for each attempt, so that text written before a failure is not printed twice. It
    // is made after the profile load, because it takes the loaded code page.
    p.trabajo = TrabajoTexto(CodigoPaginaCargada());

    OrigenPreticket origen;
    origen.departamento = p.nDpto;
    origen.mesa = p.cCodMesa;
    origen.staging = p.staging;
    origen.ordenPlatos = terminal::Param.lPonOrdenPlatosxArticulo != 0;
    Numeracion num;
    num.contadorDpto = p.venta.codDpto;
    num.camarero = p.nCodCamarero;
    num.albaran = p.albaran;
    // These two switches apply only to an open table; inside a close (staging) both stay false
    // whatever the terminal says.
    num.porMesa = !p.staging && terminal::activo(terminal::Param.PreFactura);
    num.sinAlbaran = !p.staging && terminal::Param.lNoAsignaAlbaranPreticket != 0;
    const auto numero = NumeraPreticket(terminal::ConexionBD(), origen, num, p.lineas);
    if (!numero.ok())
        return Status::failureOf(numero);
    // An empty table is a success that prints nothing and leaves the terminal's numbers alone. The
    // steps below rely on there being a first row.
    if (p.lineas.filas.empty())
        return {};
    // What the numbering answered replaces what was asked for, so a rerun asks with the kind of
    // number the table already has.
    p.albaran = numero->esAlbaran;
    p.nNumeroTiquet = numero->tiquet;
    p.nAlbaran = numero->albaran;
    terminal::nAlbaran = numero->albaran;
    if (!p.albaran)
        terminal::nTiquetActual = numero->tiquet;

    if (const Status st = LeePrimeraFila(p); !st.ok())
        return st;

    // The payments section walks the slots when a payment is recorded; the lines of a table
    // without one belong to the foot, which checks for itself.
    for (const auto &seccion :
        { EscribeCabeceraPreticket, EscribeLineasPreticket, EscribeTotalesPreticket,
            EscribePagosPreticket, EscribeSinPagoPreticket, EscribePiePreticket, EnviaPreticket }) {
        // The first section that fails ends the attempt; as EnviaPreticket is the last of the
        // list, it is then not reached.
        if (const Status st = seccion(p); !st.ok())
            return st;
    }
    return {};
}

} // namespace

Result<NumeroPreticket> NumeraCuenta(Preticket &p, const Numeracion &numeracion, bool porTipo)
{
    OrigenPreticket origen;
    origen.departamento = p.nDpto;
    origen.mesa = p.cCodMesa;
    origen.staging = p.staging;
    origen.porTipo = porTipo;
    auto numero = NumeraPreticket(terminal::ConexionBD(), origen, numeracion, p.lineas);
    // On a failure or an empty table `p` keeps its earlier number. An empty table still returns
    // ok, so the caller has to look at `p.lineas.filas` before using the number.
    if (!numero.ok() || p.lineas.filas.empty())
        return numero;
    p.albaran = numero->esAlbaran;
    p.nNumeroTiquet = numero->tiquet;
    p.nAlbaran = numero->albaran;
    return numero;
}

Status LeePrimeraFila(Preticket &p)
{
    const QSqlRecord &f = p.primera();
    // Only this amount can fail, and it is read first, so a failure leaves all five fields as they
    // were. In the others a null column reads as 0 or false.
    auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return Status::failureOf(club);
    p.dtoClub = *club;
    p.comensales = f.value(QStringLiteral("Comensales")).toInt();
    p.dto = f.value(QStringLiteral("Dto")).toDouble();
    p.escote = f.value(QStringLiteral("Escote")).toInt() != 0;
    p.mesaEscote = f.value(QStringLiteral("MesaEscote")).toInt();
    return {};
}

Result<QString> ImpresoraPreticket(const Preticket &p)
{
    return ImpresoraPreticket(p.nDpto, p.cobro.segundaImpresora, p.venta.segundaImpresora);
}

Result<QString> ImpresoraPreticket(int dpto, bool segundaCobro, bool segundaVentas)
{
    // The order decides when several switches are on: with `segundaCobro` and lImpDptoAll both
    // set, the printer is number 1 of `dpto`, not the one of the terminal's department.
    if ((terminal::activo(terminal::Param.lSertolu) && terminal::nPideFactura == 1) || segundaCobro)
        return DevuelveImpresoraDpto(dpto, 1);
    // Here the terminal's own department replaces the `dpto` passed in.
    if (terminal::activo(terminal::Param.lImpDptoAll))
        return DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0);
    if (terminal::activo(terminal::Param.lImpresoraPred)) {
        const QString pred = platform::RawPrinter::shared().defaultPrinter();
        if (terminal::activo(terminal::Param.lTest))
            terminal::msgBoxTerminal(pred, QStringLiteral("Impresora predeterminada"));
        return pred;
    }
    // The sales screen's toggle counts only under this switch: on it asks for printer 13, off for
    // 0, the same as the default below.
    if (terminal::Param.lDpto2Impresoras != 0)
        return DevuelveImpresoraDpto(dpto, segundaVentas ? 13 : 0);
    return DevuelveImpresoraDpto(dpto, 0);
}

namespace {

// The bill with its one restart.
Status imprimeConReintento(Preticket &p)
{
    // Set once, outside the restart, so both attempts read the same source even if the global
    // changes meanwhile.
    p.staging = terminal::lLeeDeTemporal;
    p.albaran = terminal::activo(terminal::Param.PreFactura) && terminal::lEsAlbaran;
    const Status st = ImprimeConReintento(
        p, [](const Preticket &b) { return ImpresoraPreticket(b); }, [&p] { return intento(p); });
    // A failed bill keeps the flag, so printing it again still carries the tax number.
    if (st.ok())
        p.lImprimeNif = false;
    return st;
}

} // namespace

Status ImprimeConReintento(Preticket &p,
    const std::function<Result<QString>(const Preticket &)> &impresora,
    const std::function<Status()> &intento)
{
    Status fallo;
    // Two runs at most: the first failure takes `errores` to 1 and the loop repeats, the second
    // takes it to 2 and ends it. The offer and the printer choice are inside, so a rerun goes
    // through them again.
    for (int errores = 0; errores < 2;) {
        if (const Status st = OfertaTodoIncluido(p); !st.ok())
            return st;
        const auto cadena = impresora(p);
        if (!cadena.ok())
            return Status::failureOf(cadena);
        p.cImpresoraPreticket = *cadena;

        {
            // The lines section asks each group's product for its description and flags.
            ProductosCuenta productos(p.nDpto, p.cCodMesa);
            // The block closes the product readings before the error row is written; a rerun opens
            // its own.
            fallo = intento();
        }
        if (fallo.ok())
            return {};
        ++errores;
        // The attempt's own transaction has ended; the row is written after it so it stays.
        if (const Status log = data::registraErrorOperacion(
                terminal::ConexionBD(), fallo.code(), fallo.error(), terminal::nTiquetActual, 0);
            !log.ok())
            qWarning("%s", qPrintable(log.error()));
    }
    return fallo;
}

ProductosCuenta::ProductosCuenta(int dpto, const QString &mesa, QStringList tablas)
    : m_lecturas(std::move(tablas))
{
    // Inside an outer scope the active readings are not these, and the preload is left out.
    if (data::lectura::LecturasRepetidas::activa() == &m_lecturas)
        m_lecturas.precargaProductosMesa(dpto, mesa);
}

void AvisaCuentaNoImpresa(const Preticket &p, const Status &st)
{
    AvisaCuentaNoImpresa(p.cCodMesa, st);
}

void AvisaCuentaNoImpresa(const QString &mesa, const Status &st)
{
    // A handheld's bill on a worker shows it at the windows.
    terminal::msgBoxTerminal(QStringLiteral("No se ha podido imprimir la cuenta de la mesa %1: %2")
                                 .arg(mesa, st.error()),
        QStringLiteral("Error"), QMessageBox::Critical);
}

Status ImprimePreticketEstandar(Preticket &p)
{
    // The notice comes once, after the last run, and also covers the failures of the offer and the
    // printer choice, which write no error row.
    const Status st = imprimeConReintento(p);
    if (!st.ok())
        AvisaCuentaNoImpresa(p, st);
    return st;
}

} // namespace kuz::printing::bill
