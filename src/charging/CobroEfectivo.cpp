#include "charging/CobroEfectivo.h"

#include "charging/CajonCashlogy.h"
#include "charging/ChequeoCierre.h"
#include "charging/GanchoCajon.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "charging/cierre/LineasStaged.h"
#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "data/tira/Servicio.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "printing/Cajon.h"
#include "printing/ComprobacionImpresora.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QScopeGuard>

#include <optional>

namespace kuz::charging {

using platform::Db;
using platform::DbError;
using platform::DbErrorKind;
using platform::Status;

Importe ImporteEfectivoConIva(Importe total, double factorIva)
{
    return factorIva > 1 ? total.redondea(2) : total.multiplica(1 + factorIva, 2);
}

namespace {

const QString kTituloCobro = QStringLiteral("Error en el cobro");

AvisoCobro aviso(const QString &mensaje, const QString &titulo)
{
    return { mensaje, titulo, {}, {} };
}

ResultadoEfectivo dice(ResultadoEfectivo r, const AvisoCobro &aviso)
{
    r.aviso = aviso;
    if (!aviso.previoMensaje.isEmpty())
        common::MuestraAviso(aviso.previoMensaje, aviso.previoTitulo, QStringLiteral("Falso"));
    if (!aviso.mensaje.isEmpty())
        common::MuestraAviso(aviso.mensaje, aviso.titulo, QStringLiteral("Falso"));
    return r;
}

ResultadoEfectivo falla(Db &db, ResultadoEfectivo r, const QString &error, const QString &codigo)
{
    (void)data::registraErrorOperacion(db, codigo, error, 0, 0);
    r.tipo = ResultadoEfectivo::Fallido;
    return dice(r,
        aviso(QStringLiteral("Se ha producido un Error: %1 - \n%2")
                  .arg(codigo, common::TextoFallo(error)),
            QStringLiteral("Error en la APlicación")));
}

template <typename R> ResultadoEfectivo falla(Db &db, ResultadoEfectivo r, const R &res)
{
    return falla(db, std::move(r), res.error(), res.code());
}

// The sum of the table's open lines, each at units times price, to cents; `lineas` gets the
// lines read.
platform::Result<Importe> totalMesa(
    Db &db, const data::ContextoVenta &ctx, std::vector<LineaCobro> &lineas)
{
    LineasMesa fuente(db, ctx.departamento, ctx.mesa);
    auto leidas = fuente.lineas();
    if (!leidas.ok())
        return platform::Result<Importe>::failureOf(leidas);
    lineas = std::move(*leidas);
    Importe t;
    for (const LineaCobro &l : lineas)
        t += l.importeLinea();
    return t.redondea(2);
}

// The department's percentage service line, before the staging: the close charges it with the
// rest, and nothing is added to the open lines once they are copied. Its amount is a share of the
// table's total, the one reason to read the lines before the close. Whether the table has lines
// (a department without the service line leaves that to the close).
// The code of a service line refused on a table another terminal holds.
const QString kMesaDeOtro = QStringLiteral("mesa-de-otro-terminal");

platform::Result<bool> anadeServicio(Db &db, const data::ContextoVenta &ctx)
{
    using R = platform::Result<bool>;
    const auto porcentaje = data::ServicioPorcentajeDpto(ctx.departamento);
    if (!porcentaje.ok())
        return R::failureOf(porcentaje);
    const auto anade = data::AnadeServicioDpto(ctx.departamento);
    if (!anade.ok())
        return R::failureOf(anade);
    if (!*porcentaje || !*anade)
        return true;
    std::vector<LineaCobro> lineas;
    const auto total = totalMesa(db, ctx, lineas);
    if (!total.ok())
        return R::failureOf(total);
    if (lineas.empty())
        return false;
    data::PeticionServicio s;
    s.mesa = ctx.mesa;
    s.comensales = ctx.comensales;
    s.departamento = ctx.departamento;
    s.total = *total;
    s.camarero = ctx.camarero;
    s.moneda = terminal::cMonedaDpto;
    s.idKuz = data::idKuzLinea();
    platform::Result<data::CambioServicio> r = data::CambioServicio::Ninguno;
    const auto retenida
        = data::EscribeMesaRetenida(db, s.departamento, s.mesa, terminal::cIDKuz, [&] {
              r = data::AnadeLineaServicio(db, s);
              return r.ok() ? platform::Status() : platform::Status::failureOf(r);
          });
    if (!retenida.ok())
        return R::failureOf(retenida);
    if (!*retenida)
        return R::failure(data::kMesaBloqueadaPorOtro, kMesaDeOtro);
    return true;
}

// What the one-touch charges, reckoned inside the close over the lines it staged and locked:
// the lines' sum to cents, the cash slot by the department's VAT figure `factorIva`, paid in
// method `forma`. A table with a discount or a club amount is charged what "Cobrar" would charge
// it, the total the screen shows: the lines at their full price would not square with the
// ticket.
struct ImportesEfectivo
{
    Importe total; // T: the lines' sum
    Importe cobrado; // the cash slot with VAT
};

Status desgloseEfectivo(data::CierreEnCurso &c, double factorIva,
    const data::FormaPagoDefecto &forma, ImportesEfectivo &importes)
{
    auto leidas = LineasLeidas(*c.lineas).lineas();
    if (!leidas.ok())
        return Status::failureOf(leidas);
    const std::vector<LineaCobro> &lineas = *leidas;
    Importe total;
    for (const LineaCobro &l : lineas)
        total += l.importeLinea();
    importes.total = total.redondea(2);
    importes.cobrado = ImporteEfectivoConIva(importes.total, factorIva);
    DesgloseCobro d;
    d.base = factorIva > 1 ? importes.total.divide(factorIva, 2) : importes.total;
    d.partesTodasLasLineas = true;
    if (!lineas.empty() && (lineas.front().dto > Importe() || !lineas.front().dtoClub.isZero())) {
        d = DesgloseCobro();
        if (const Status st = TotalesDesglose(d, c.ctx, lineas); !st.ok())
            return st;
        importes.cobrado = d.total;
        d.tips = Importe();
        d.partesTodasLasLineas = false;
    }
    FilaCobro &fila = d.filas[0];
    fila.codigo = QString::number(forma.idCodFormaPago);
    fila.descripcion = forma.descripcion;
    fila.importe = importes.cobrado;
    fila.abierta = true;
    d.total = importes.cobrado;
    c.desglose = d;
    return {};
}

std::function<std::unique_ptr<CajonCobro>()> cajonTerminal()
{
    if (terminal::Param.lActivaCajonCashlogy == 0)
        return {};
    return [] {
        auto c = std::make_unique<CajonCashlogy>(
            terminal::cRutaPeticionCashlogy, terminal::cRutaGuardadoCashlogy);
        c->unToque = true;
        return c;
    };
}

} // namespace

ResultadoEfectivo CobraEfectivo(Db &db, const PeticionEfectivo &p, const GanchosEfectivo &g)
{
    Q_ASSERT(!db.inTransaction());
    const data::ContextoVenta &ctx = p.ctx;
    const int dpto = ctx.departamento;
    ResultadoEfectivo out;
    terminal::lEsAlbaran = false;
    if (ctx.mesa.trimmed().isEmpty()) {
        out.tipo = ResultadoEfectivo::SinLineas;
        return out;
    }
    // The department's settings, methods and staff are read once for the charge and its close.
    // And the printers' profiles: the choice of the print before the close and the print read
    // the same one.
    data::lectura::LecturasRepetidas lecturas(
        data::lectura::kTablasAjustes + QStringList { QStringLiteral("Impresoras") });
    lecturas.precargaDepartamento(dpto);

    // The department's cash method, or nothing is written at all.
    auto forma = data::FormaPagoPorDefecto(dpto);
    if (!forma.ok())
        return falla(db, out, forma);
    auto tipo = data::TipoFormaPago(forma->idCodFormaPago, dpto);
    if (!tipo.ok())
        return falla(db, out, tipo);
    if (*tipo != data::Efectivo) {
        auto nombre = data::DescripcionDepartamento(dpto);
        if (!nombre.ok())
            return falla(db, out, nombre);
        out.tipo = ResultadoEfectivo::SinEfectivo;
        return dice(out,
            aviso(QStringLiteral(
                      "El departamento %1 (%2) no tiene forma de pago en efectivo: la mesa "
                      "%3 no se ha cobrado. Cóbrela desde la pantalla de cobro.")
                      .arg(dpto)
                      .arg(nombre->trimmed(), ctx.mesa.trimmed()),
                QStringLiteral("Cobro en efectivo")));
    }

    if (!p.sinImpresion && !printing::CompruebaImpresora(dpto)) {
        out.tipo = ResultadoEfectivo::SinImpresora;
        return out;
    }

    // Whatever the bill adds to the table goes in before the staging copies it.
    auto servicio = anadeServicio(db, ctx);
    if (!servicio.ok() && servicio.code() == kMesaDeOtro) {
        out.tipo = ResultadoEfectivo::Fallido;
        return dice(out, aviso(common::TextoFallo(servicio.error()), QStringLiteral("KUZ")));
    }
    if (!servicio.ok())
        return falla(db, out, servicio);
    if (!*servicio) {
        out.tipo = ResultadoEfectivo::SinLineas;
        return out;
    }
    if (terminal::Param.lEnviaCocinaAlCobrar != 0 && g.enviaCocina)
        g.enviaCocina();
    auto iva = data::DevuelveIva(dpto, false);
    if (!iva.ok())
        return falla(db, out, iva);

    data::EntradaCierre e;
    e.ctx = ctx;
    e.idKuz = p.idKuz;
    e.lista = data::ListaCopia::CobroDirecto;

    // The cash machine runs last, once every other step has said yes: a refusal after it would
    // leave money taken for a ticket that does not exist.
    e.ganchos = g.cierre;
    e.ganchos.cajonCashlogy = {};
    e.ganchos.cajonCashDro = {};
    e.ganchos.cajonSocket = {};
    // The amounts come from the lines the close stages and locks: the table is read once.
    ImportesEfectivo importes;
    e.ganchos.desglose = [factorIva = *iva, forma = *forma, &importes](data::CierreEnCurso &c) {
        const Status st = desgloseEfectivo(c, factorIva, forma, importes);
        return st.ok() ? data::RespuestaGancho::sigue() : data::falloGancho(st.error(), st.code());
    };
    // The print's first reads of the document go with the commit, once the close has its number.
    ContextoImpresion pi;
    pi.nDpto = dpto;
    pi.mesa = ctx.mesa;
    pi.camarero = ctx.camarero;
    pi.dptoVentas = p.dptoVentas != 0 ? p.dptoVentas : dpto;
    pi.sinImpresion = p.sinImpresion;
    pi.segundaImpresoraVentas = p.segundaImpresoraVentas;
    pi.comensales = QString::number(ctx.comensales);
    const auto lecturasDocumento = !g.imprime ? std::function(&LecturasImpresion) : g.lecturas;
    // What the print did not read is not kept past the charge.
    const auto suelta = qScopeGuard([&db] { db.dropReadsAfterCommit(); });
    if (lecturasDocumento)
        e.ganchos.detalleFiscal = [previo = e.ganchos.detalleFiscal, lecturasDocumento, &db, &pi](
                                      data::CierreEnCurso &c) {
            if (previo) {
                const data::RespuestaGancho r = previo(c);
                if (r.tipo != data::RespuestaGancho::Sigue)
                    return r;
            }
            ContextoImpresion numerado = pi;
            numerado.numTicket = c.estado.nTiquetActual;
            numerado.numAlbaran = c.estado.nAlbaranActual;
            for (const auto &[sql, valores] : lecturasDocumento(numerado))
                db.readAfterCommit(sql, valores);
            return data::RespuestaGancho::sigue();
        };
    if (const auto fabrica = g.cajon ? g.cajon : cajonTerminal()) {
        // Money the machine took in a charge that then rolled back is logged by the close itself.
        const data::Gancho maquina = GanchoCajon(
            [fabrica] {
                std::unique_ptr<CajonCobro> c = fabrica();
                if (!c->mensaje)
                    c->mensaje = [](const QString &t, const QString &titulo, QMessageBox::Icon i,
                                     QMessageBox::StandardButtons b) {
                        return platform::Modal::msgBox(t, titulo, i, b);
                    };
                return c;
            },
            g.enCurso);
        e.ganchos.detalleFiscal
            = [previo = g.cierre.detalleFiscal, maquina](data::CierreEnCurso &c) {
                  if (previo) {
                      const data::RespuestaGancho r = previo(c);
                      if (r.tipo != data::RespuestaGancho::Sigue)
                          return r;
                  }
                  return maquina(c);
              };
    }

    // A print that reads the document from Tira leaves the staged copy to go with the commit,
    // not in a statement of its own after the print. Where the print asks which printer, the
    // copy stays until the print is over.
    const std::optional<bool> leeCopia = !g.imprime ? ImpresionLeeCopia(pi)
        : g.leeCopia                                ? g.leeCopia(pi)
                                                    : std::nullopt;
    e.vaciaCopia = leeCopia == false;

    const data::ResultadoCierre r = charging::CierraMesa(db, e);
    out.total = importes.total;
    out.cobrado = importes.cobrado;
    switch (r.tipo) {
    case data::ResultadoCierre::SinLineas:
        out.tipo = ResultadoEfectivo::SinLineas;
        return out;
    case data::ResultadoCierre::Rehusado:
        out.tipo = ResultadoEfectivo::Rehusado;
        return dice(out, r.aviso);
    case data::ResultadoCierre::Cancelado:
        out.tipo = ResultadoEfectivo::Cancelado;
        return dice(out, r.aviso);
    case data::ResultadoCierre::Fallido:
        // Rolled back and logged by the close; never started over, so nothing is asked twice.
        if (DbError { DbErrorKind::Constraint, r.error, r.codigo, {} }.isUniqueViolation()) {
            out.tipo = ResultadoEfectivo::Duplicado;
            return dice(out,
                aviso(QStringLiteral("Otro terminal ha grabado a la vez un documento con la misma "
                                     "clave: la mesa %1 sigue abierta y no se ha grabado nada. "
                                     "Vuelva a cobrarla.")
                          .arg(ctx.mesa.trimmed()),
                    kTituloCobro));
        }
        out.tipo = ResultadoEfectivo::Fallido;
        return dice(out,
            aviso(QStringLiteral("Se ha producido un Error: %1 - \n%2")
                      .arg(r.codigo, common::TextoFallo(r.error)),
                QStringLiteral("Error en la APlicación")));
    case data::ResultadoCierre::Cerrado:
        break;
    }

    // Committed: from here on nothing reopens the table, and the drawer may open.
    r.estado.aplica();
    (void)AbreCajonCobro(printing::LlamadorCajon::PantallaVentas, dpto, 0, std::nullopt);
    out.tipo = ResultadoEfectivo::Cobrado;
    out.ticket = r.estado.nTiquetActual;
    out.ultimoCobro = charging::TextoUltimoCobro(out.ticket, out.total);
    if (g.trasCierre)
        g.trasCierre(out);

    pi.numTicket = r.estado.nTiquetActual;
    pi.numAlbaran = r.estado.nAlbaranActual;
    pi.lRecibido = out.cobrado;
    pi.lCambio = Importe();
    pi.cobro.lTotal = out.cobrado;
    terminal::lLeeDeTemporal = true;
    QStringList fallos = g.imprime ? g.imprime(pi) : ImprimeTicket(pi);
    terminal::lLeeDeTemporal = false;
    // With pre-invoices the screen's next document starts as a delivery note.
    if (terminal::Param.PreFactura != QLatin1String("0"))
        terminal::lEsAlbaran = true;
    // The staged copy served the print; it goes now.
    if (!e.vaciaCopia)
        if (const Status st = data::vaciaStaging(db); !st.ok())
            qWarning("No se pudo vaciar la copia del cobro: %s", qPrintable(st.error()));
    if (!fallos.isEmpty())
        return dice(out,
            aviso(QStringLiteral("La mesa está cobrada y el tique %1 cerrado, pero no se ha podido "
                                 "imprimir:\n")
                        .arg(out.ticket)
                    + fallos.join(QLatin1Char('\n')),
                QStringLiteral("Impresión del tique")));
    return out;
}

} // namespace kuz::charging
