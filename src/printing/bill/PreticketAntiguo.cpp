/*
 * Writes the bill or delivery note of an open table as text lines into one job, over a single
 * state object that every section reads and changes. ImprimePreticketAntiguo copies the terminal's
 * global flags into that state. The run then finds the printer, numbers the table and calls the
 * sections in order: header, document lines, product lines, totals, payments, foot and sending.
 * The product lines build up the running totals, and the totals section lowers them by the
 * discounts, so neither can run alone or earlier. The first section that fails ends the run with
 * its status.
 */
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/DocumentoAntiguo.h"
#include "printing/bill/PiezasAntiguo.h"

#include "common/Avisos.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Productos.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/CabeceraTicket.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QSqlRecord>

#include <numeric>

namespace kuz::printing::bill {

using namespace antiguo;

namespace {

// The boxes of a pre-printed form: number, date, waiter, shift, covers and table.
QByteArray lineaFormulario(const PreticketAntiguo &p, int n, int margen, int w1, int w2, int w3)
{
    // Only the number and the date have a fixed space between them. The gaps between the later
    // boxes come from the widths, so a changed width shifts every box to its right on the form.
    return blancos(margen) + derecha(QString::number(n), w1) + " " + fechaImpresion()
        + derecha(QString::number(p.nCodCamarero), w2) + " " + derecha(p.cTurno, w3)
        + derecha(QString::number(p.comensales), 6) + derecha(p.cCodMesa, 8);
}

QByteArray lineaCamarero(const PreticketAntiguo &p)
{
    // The namespace has to be spelled out: inside this unnamed namespace the bare name finds the
    // one-argument function above and hides the four-argument one.
    return antiguo::lineaCamarero(
        QString::number(p.nCodCamarero), p.cTurno, QString::number(p.comensales), p.cCodMesa);
}

// Picks the lines that carry the number. A delivery note prints its form line even on a copy. In
// the other cases a copy leaves blank lines instead: two for a labelled bill in a close, one
// otherwise.
void lineasDocumento(PreticketAntiguo &p)
{
    TrabajoTexto &j = p.trabajo;
    if (p.albaran) {
        const int margen = p.staging ? 7 : 5;
        j.linea(p.rotulado ? lineaFormulario(p, p.nAlbaran, margen, 11, 6, 15)
                           : lineaFormulario(p, p.nAlbaran, margen, 9, 4, 7));
    } else if (p.staging && p.rotulado) {
        if (p.copia) {
            j.linea().linea();
        } else {
            j.linea(lineaDocumento(QStringLiteral("Factura: "), p.nNumeroTiquet, 16));
            j.linea(lineaCamarero(p));
        }
    } else if (p.staging) {
        if (p.copia)
            j.linea();
        else
            j.linea(lineaFormulario(p, p.nNumeroTiquet, 7, 9, 4, 7));
    } else if (p.copia) {
        j.linea();
    } else {
        j.linea(lineaDocumento(QStringLiteral("Tiquet: "), p.nNumeroTiquet, 18));
        j.linea(lineaCamarero(p));
    }
}

// The line's amount and the running values it moves.
void sumaLinea(PreticketAntiguo &p, Importe importe)
{
    // A factor above 1 means the price holds VAT, so it is divided out: 11.00 at 1.10 adds 10.00
    // to the net. With 0.10 or 0 the price is already net. Each line is rounded by itself, so the
    // net can differ by cents from the net of the summed total.
    p.nTotalNeto += p.nFactorIva > 1 ? importe.divide(p.nFactorIva, 2) : importe.redondea(2);
    p.nTotalPreticket = (p.nTotalPreticket + importe).redondea(2);
}

// The percentage's amount off `total`: what the rows' shares took off them, when the lines
// worked them out and no club discount came off the total first; else taken off `total`.
Importe descuento(const PreticketAntiguo &p, Importe total, double pct)
{
    // Taking the difference makes the printed discount and the charged total add up exactly. With
    // a club discount `total` may already be lowered, and the rows' sum would no longer match it.
    if (p.nTotalDescontado && p.dtoClub.isZero())
        return total - *p.nTotalDescontado;
    return ImporteDescuento(total, pct);
}

} // namespace

// Gives the amount charged for `lineas`, leaving the state as it is. It reads nTotalNeto and
// nTotalDescontado, so the product lines must have been written first. When VAT goes on top (a
// factor below 1), the result is still without VAT.
Importe TotalCobradoAntiguo(const PreticketAntiguo &p, Importe lineas, double pct)
{
    const double f = p.nFactorIva;
    // A club amount is a net figure. With VAT in the prices the sum therefore starts from the net
    // total and the factor; otherwise it starts from the lines, with a factor of 1.
    if (!p.dtoClub.isZero())
        return f > 1 ? TotalCuentaDescontada(p.nTotalNeto, pct, p.dtoClub, f)
                     : TotalCuentaDescontada(lineas, pct, p.dtoClub, 1);
    if (pct > 0)
        return (lineas - descuento(p, lineas, pct)).redondea(2);
    return lineas;
}

Status EscribeCabeceraAntiguo(PreticketAntiguo &p)
{
    TrabajoTexto &j = p.trabajo;
    // The printer's set-up string goes in as the first line, ahead of all the text it has to act
    // on. A blank one adds no line.
    if (!Perfil.cImpInicializar.trimmed().isEmpty())
        j.linea(TrabajoTexto::ansi(Perfil.cImpInicializar));
    PeticionCabecera cabecera;
    cabecera.departamento = p.venta.codDpto;
    cabecera.lImprimeNif = p.lImprimeNif;
    cabecera.lRollo = p.lRollo;
    if (const Status st = EscribeCabecera(j, cabecera); !st.ok())
        return st;

    // primera() needs at least one row; the run has already returned for a table without lines.
    const QVariant habitacion = p.primera().value(QStringLiteral("Habitacion"));
    p.cNombreHuesped = hotel::NombreHuespedHabitacion(habitacion, p.nDpto);
    // Without a guest name a blank line takes the place of the room line, so what follows starts
    // at the same height.
    if (!p.cNombreHuesped.trimmed().isEmpty())
        j.linea(
            blancos(11) + j.oem(habitacion.toString() + QStringLiteral(" - ") + p.cNombreHuesped));
    else
        j.linea();
    j.linea();
    return {};
}

void EscribeDocumentoAntiguo(PreticketAntiguo &p)
{
    TrabajoTexto &j = p.trabajo;
    lineasDocumento(p);
    j.linea();
    // A labelled bill gets two blank lines here and no column headings; the headings are written
    // only on an unlabelled original.
    if (p.rotulado)
        j.linea().linea();
    if (!p.rotulado && !p.copia) {
        j.linea(blancos(10) + raya(kAnchoAntiguo));
        j.linea(blancos(10) + j.oem(QStringLiteral("Uni Descripción                ")) + blancos(10)
            + "Eur.");
        j.linea(blancos(10) + raya(kAnchoAntiguo));
    }
}

Status EscribeLineasAntiguo(PreticketAntiguo &p)
{
    TrabajoTexto &j = p.trabajo;
    // With neither currency active a priced row prints no line of its own, yet it still counts and
    // adds to the totals.
    const bool conLinea = pesetas() || euros();
    const bool todoIncluido = terminal::Param.lTIncluido == QLatin1String("1");
    // The filler before the amount moves the amount column: 11 spaces on a labelled bill, 2 on the
    // others.
    const QString hueco(p.rotulado ? 11 : 2, u' ');
    for (const QSqlRecord &f : p.lineas.filas) {
        QString desc;
        const QVariant d = f.value(QStringLiteral("Desc"));
        if (!d.isNull()) {
            desc = d.toString();
        } else {
            // The product is looked up only when the row has no description of its own. A
            // description that is empty but not null is printed as it is.
            auto nombre = data::DescripcionProducto(f.value(QStringLiteral("Categoria")).toInt(),
                f.value(QStringLiteral("Codigo")).toInt());
            if (!nombre.ok())
                return Status::failureOf(nombre);
            desc = *nombre;
        }
        const QString cDescLinea = descripcion23(desc);
        const double unidades = f.value(QStringLiteral("Unidades")).toDouble();
        const QString uds = ajustado(FormatoMascara(unidades, QStringLiteral("#0")), 3);
        const QVariant importeLeido = f.value(QStringLiteral("Importe"));

        // Unless everything is included, such a row is left out whole, its attribute line too,
        // because the loop moves on at once.
        if (importeLeido.isNull()) {
            // A line without a price counts as 0 and never reaches the carry-forward line.
            if (!todoIncluido)
                continue;
            j.linea(blancos(10)
                + j.oem(uds + u' ' + cDescLinea + QStringLiteral("  ")
                    + ajustado(mascara(Importe(), "0.00"), 6)));
            ++p.nLineasPreticket;
        } else {
            auto precio = Importe::fromVariant(importeLeido);
            if (!precio.ok())
                return Status::failureOf(precio);
            // The amount uses the units as read, not the text cut to three columns: 2.5 units at
            // 3.00 make 7.50.
            const Importe importe = precio->multiplica(unidades);
            // Added before choosing what to print, so a copy's blank line or a row shown as
            // INVITACION moves the totals like any other priced row.
            sumaLinea(p, importe);

            const bool invitacion = terminal::activo(terminal::Param.lBotonInvi)
                && f.value(QStringLiteral("TipoCargo")).toString() == QLatin1String("I");
            // A copy leaves one blank line for each priced row instead of its text.
            if (p.copia && conLinea) {
                j.linea();
            } else if (pesetas()) {
                j.linea(blancos(10)
                    + j.oem(
                        uds + u' ' + cDescLinea + hueco + ajustado(mascara(importe, "#,##0"), 6)));
            } else if (euros() && invitacion) {
                j.linea(blancos(10)
                    + j.oem(uds + u' ' + cDescLinea + QStringLiteral("  ")
                        + ajustado(QStringLiteral("INVITACION"), 14)));
            } else if (euros()) {
                j.linea(blancos(10)
                    + j.oem(
                        uds + u' ' + cDescLinea + hueco + ajustado(mascara(importe, "0.00"), 6)));
            }
            ++p.nLineasPreticket;
            p.nSumaYSigue += importe;
            // The carried sum is printed at most once, right after the priced row that brings the
            // count to 31. Attribute lines count too, so this can come before the 31st product.
            if (p.nLineasPreticket == 31)
                j.linea(blancos(10)
                    + j.oem(QStringLiteral("Suma y Sigue: ") + mascara(p.nSumaYSigue, "0.00")));
        }

        const QString atributo = f.value(QStringLiteral("Atributo")).toString();
        if (!atributo.isEmpty()) {
            j.linea(blancos(11) + j.oem(QStringLiteral("    ") + descripcion23(atributo)));
            ++p.nLineasPreticket;
        }
    }

    j.linea(p.copia ? QByteArray() : blancos(11) + raya(kAnchoAntiguo));

    // Under a percentage the rows' sum after their shares of the discount taken once off those
    // that take it, as the charge worked it out, for the totals.
    p.nTotalDescontado.reset();
    // The state's discount is turned into a number here and can fail; the totals section converts
    // it again for itself.
    const auto pct = PorcentajeCobro(p.cDto);
    if (!pct.ok())
        return Status::failureOf(pct);
    if (*pct > 0) {
        // The discount is worked out on the ungrouped rows, because the printed rows may join
        // several.
        auto filas = LineasSinAgrupar(p.lineas.filas);
        if (!filas.ok())
            return Status::failureOf(filas);
        auto descontadas = LineasDescontadas(*filas, *pct);
        if (!descontadas.ok())
            return Status::failureOf(descontadas);
        // Rows of 10.00 and 20.00 at 10%, where only the first takes the discount, sum to 29.00.
        // The discount is then 1.00, where 10% of the whole 30.00 would be 3.00.
        p.nTotalDescontado = std::accumulate(descontadas->begin(), descontadas->end(), Importe());
    }

    const QSqlRecord &primera = p.primera();
    // The form of payment, amount and type of the first slot go into the state here, ahead of the
    // payments section.
    p.nFormaPago = primera.value(QStringLiteral("Fp0")).toInt();
    auto imp0 = Importe::fromVariant(primera.value(QStringLiteral("Imp0")), Importe());
    if (!imp0.ok())
        return Status::failureOf(imp0);
    p.nImportePago = *imp0;
    auto tipo = data::TipoFormaPago(p.nFormaPago, p.venta.codDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    p.nTipoPago = *tipo;
    return {};
}

Status EscribeTotalesAntiguo(PreticketAntiguo &p)
{
    TrabajoTexto &j = p.trabajo;
    const double f = p.nFactorIva;
    const QString &impuesto = terminal::Param.cImpuesto;
    const bool pta = pesetas(), eur = euros();
    const auto cDto = PorcentajeCobro(p.cDto);
    if (!cDto.ok())
        return Status::failureOf(cDto);
    // T is a reference: each discount taken off it below changes nTotalPreticket for the sections
    // that follow.
    Importe &T = p.nTotalPreticket;

    // The club amount comes off what the percentage left, as the charge takes them.
    const bool clubYDto = !p.dtoClub.isZero() && *cDto > 0;
    // VAT goes on top here, or there is none. At 0.07 a T of 100.00 prints 7.00 of tax and a total
    // of 107.00, but T itself stays at 100.00.
    if (f < 1) {
        // Kept from before the club line lowers T, since the charge with both discounts has to
        // start from the full lines.
        const Importe lineas = T;
        if (!p.dtoClub.isZero() && !p.copia && (pta || eur)) {
            j.linea(blancos(20)
                + "Dto. Club :" + derecha(mascara(p.dtoClub, pta ? "#,0" : "0.00"), 21) + " -");
            T = pta ? T - p.dtoClub : (T - p.dtoClub).redondea(2);
        }
        if (p.copia) {
            for (int i = 0; i < 10; ++i)
                j.linea();
            return {};
        }
        if (pta) {
            j.linea(blancos(22) + "Subtotal  :" + derecha(mascara(T, "#,0"), 21));
            j.linea(blancos(22) + izquierda(impuesto + QStringLiteral("7%"), 14) + ":"
                + derecha(mascara(PorFactor(T, f, 0), "#,0"), 21));
            j.linea(blancos(22) + raya(32));
            j.linea(
                blancos(22) + "Total Pts.:" + derecha(mascara(PorFactor(T, f + 1, 0), "#,0"), 21));
        } else if (eur) {
            j.linea(blancos(22) + "Subtotal  :" + derecha(mascara(T, "0.00"), 21));
            if (*cDto > 0) {
                const Importe cobrado = clubYDto
                    ? TotalCuentaDescontada(lineas, *cDto, p.dtoClub, 1)
                    : (T - descuento(p, T, *cDto)).redondea(2);
                // Lines of 100.00 with 10% and a club amount of 5.00: T is 95.00 after the club
                // line and the charge is 85.00, so the discount is 10.00, not 10% of 95.00.
                p.nImporteDto = T - cobrado;
                T = cobrado;
                j.linea(blancos(11) + "Subtotal - " + TrabajoTexto::textoCargado(general(*cDto))
                    + "% " + "Dto   :" + derecha(mascara(T, "0.00"), 21));
            } else {
                // Holds the place of the discount line, so the tax and total lines keep their
                // height.
                j.linea();
            }
            j.linea(blancos(22) + izquierda(impuesto + QStringLiteral(" 7%"), 15) + ":"
                + derecha(mascara(PorFactor(T, f, 2), "0.00"), 16));
            j.linea(blancos(22) + raya(34));
            j.linea(blancos(22)
                + "Total Euros.:" + derecha(mascara(PorFactor(T, f + 1, 2), "0.00"), 19));
        }
        if (pta || eur)
            j.linea().linea().linea();
        return {};
    }

    // VAT included: the club discount carries VAT and prints on a copy too.
    if (!p.dtoClub.isZero() && (pta || eur)) {
        // The club amount is net while T holds VAT, so it is raised first: 5.00 at 1.10 comes off
        // as 5.50.
        const Importe club = p.dtoClub.multiplica(f);
        j.linea(
            blancos(20) + "Dto. Club :" + derecha(mascara(club, pta ? "#,0" : "0.00"), 21) + " -");
        // In euros the club's VAT goes on with the lines', once.
        T = eur && !pta && *cDto <= 0 ? TotalCuentaDescontada(p.nTotalNeto, 0, p.dtoClub, f)
                                      : (T - club).redondea(pta ? 0 : 2);
    }
    // What the charge takes under a percentage with a club amount; what the percentage's line
    // takes off is what leaves the total above it.
    const auto conDescuento = [&](Importe total) {
        // T has already lost the club amount here. Returning what separates it from the final
        // charge lets the caller subtract once and land exactly on that charge.
        if (clubYDto && eur && !pta)
            return total - TotalCuentaDescontada(p.nTotalNeto, *cDto, p.dtoClub, f);
        return descuento(p, total, *cDto);
    };
    // The exact comparison the form was made for.
    const bool dieciseis = f == 1.18;
    if (p.copia) {
        if (pta || eur)
            j.linea();
    } else if (pta) {
        j.linea(blancos(9) + "Total Ptas "
            + izquierda(impuesto + (dieciseis ? QStringLiteral("16%") : QStringLiteral("7%")), 14)
            + " Inc:" + derecha(mascara(T, "#,0"), 17));
    } else if (eur && dieciseis) {
        // Its one line is the total: under a percentage, the one charged.
        if (*cDto > 0) {
            p.nImporteDto = conDescuento(T);
            T = (T - p.nImporteDto).redondea(2);
        }
        j.linea(blancos(9) + "Total Euros " + izquierda(impuesto + QStringLiteral(" 16%"), 14)
            + " Inc:" + derecha(mascara(T, "0.00"), 17));
    } else if (eur && *cDto > 0) {
        p.nSubtotalNeto = T.divide(f, 2);
        // Both figures are taken while T is still the total before the percentage. For 110.00 at
        // 1.10 with 10%, the net is 100.00, the first line shows 110.00 and the second 99.00.
        p.nImporteDto = conDescuento(T);
        const QByteArray subtotal = blancos(5)
            + "SubTotal: " + TrabajoTexto::textoCargado(general(p.nSubtotalNeto.toDouble()));
        j.linea(subtotal + " + " + izquierda(impuesto + QStringLiteral("7%"), 14)
            + " Inc:" + derecha(mascara(T, "0.00"), 17));
        T = (T - p.nImporteDto).redondea(2);
        j.linea(subtotal + " - " + TrabajoTexto::textoCargado(general(*cDto))
            + "% Dto     :" + derecha(mascara(T, "0.00"), 17));
    } else if (eur) {
        j.linea(blancos(11) + "Total Euros "
            + izquierda(impuesto + general((f - 1) * 100) + QStringLiteral("%"), 15)
            + " Inc:" + derecha(mascara(T, "0.00"), 11));
    }
    j.linea(p.copia ? QByteArray() : blancos(11) + raya(kAnchoAntiguo));
    return {};
}

namespace {

// What the bill needs before its first line: the printer string, its profile and the factor.
// False after the notice when the department has no printer or the printer no profile.
Result<bool> preparaImpresora(PreticketAntiguo &p)
{
    const int selector
        = terminal::activo(terminal::Param.lSertolu) && terminal::nPideFactura == 1 ? 1 : 0;
    auto cadena = DevuelveImpresoraDpto(p.venta.codDpto, selector);
    if (!cadena.ok())
        return Result<bool>::failureOf(cadena);
    p.cImpresoraPreticket = *cadena;
    if (p.cImpresoraPreticket.isEmpty()) {
        common::MuestraAviso(
            QStringLiteral(
                "La Impresora de tiquets para este departamento aún no está definida..."),
            QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
        // False is not an error: the user has been told, and the run ends with a good status
        // before any number is taken.
        return false;
    }
    auto perfil = CargaImpresora(p.nDpto, p.cImpresoraPreticket);
    if (!perfil.ok())
        return Result<bool>::failureOf(perfil);
    if (!*perfil) {
        common::MuestraAviso(
            QStringLiteral("La Impresora de tiquets para este departamento aún no está "
                           "configurada..."),
            QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
        return false;
    }
    p.cDispositivoPreticket = DispositivoImpresora(p.cImpresoraPreticket);
    auto iva = data::DevuelveIva(p.venta.codDpto, false);
    if (!iva.ok())
        return Result<bool>::failureOf(iva);
    p.nFactorIva = *iva;
    return true;
}

// The number and the pending mark, in one transaction before the first line (a savepoint of a
// close that prints from its staging copy).
Status numera(PreticketAntiguo &p)
{
    OrigenPreticket origen;
    origen.departamento = p.nDpto;
    origen.mesa = p.cCodMesa;
    origen.staging = p.staging;
    origen.secuenciaYOrden = true;
    Numeracion num;
    // The counter belongs to the sale's department, while the rows are found by the table's own
    // department, set in `origen`.
    num.contadorDpto = p.venta.codDpto;
    num.camarero = p.nCodCamarero;
    num.albaran = p.albaran;
    num.porMesa = !p.staging && terminal::activo(terminal::Param.PreFactura);
    num.comensalesCero = p.staging && p.venta.total.isZero();
    auto numero = NumeraPreticket(terminal::ConexionBD(), origen, num, p.lineas);
    if (!numero.ok())
        return Status::failureOf(numero);
    // The numbering has the last word on whether this is a delivery note, so the flag set at the
    // start is overwritten before any section reads it.
    p.albaran = numero->esAlbaran;
    p.nNumeroTiquet = numero->tiquet;
    p.nAlbaran = numero->albaran;
    terminal::nAlbaran = numero->albaran;
    return {};
}

Status imprime(PreticketAntiguo &p)
{
    auto preparada = preparaImpresora(p);
    if (!preparada.ok())
        return Status::failureOf(preparada);
    if (!*preparada)
        return {};
    // The lines section asks each group's product for its description and flags.
    const ProductosCuenta productos(p.nDpto, p.cCodMesa);

    p.trabajo = TrabajoTexto(CodigoPaginaCargada());
    // The sections add to these values, so a state used for a second bill would otherwise carry
    // the first one's sums and line count.
    p.nTotalNeto = p.nTotalPreticket = p.nSumaYSigue = p.nSumaPagos = Importe();
    p.nImporteDto = p.nSubtotalNeto = Importe();
    p.nLineasPreticket = 0;
    p.nFormaPagoPendiente = 0;
    if (const Status st = numera(p); !st.ok())
        return st;
    // Nothing is written or sent for a table without rows. The sections below read the first row,
    // so they must not be reached.
    if (p.lineas.filas.empty()) {
        p.lImprimeNif = false;
        return {};
    }

    if (const Status st = LeePrimeraFila(p); !st.ok())
        return st;

    if (const Status st = EscribeCabeceraAntiguo(p); !st.ok())
        return st;
    EscribeDocumentoAntiguo(p);
    // Sending comes last, so a section that fails leaves the job unsent; the number taken above is
    // not given back here.
    for (const auto &seccion : { EscribeLineasAntiguo, EscribeTotalesAntiguo, EscribePagosAntiguo,
             EscribePieAntiguo, EnviaPreticketAntiguo }) {
        if (const Status st = seccion(p); !st.ok())
            return st;
    }
    // The tax-number flag holds for one bill: it is cleared once the bill is done, and the next
    // one must set it again.
    p.lImprimeNif = false;
    return {};
}

} // namespace

Status ImprimePreticketAntiguo(PreticketAntiguo &p)
{
    // The globals are copied once, before anything else, so the sections shown here test one fixed
    // set of flags. A delivery note needs both the PreFactura setting and the terminal's own mark.
    p.staging = terminal::lLeeDeTemporal;
    p.albaran = terminal::activo(terminal::Param.PreFactura) && terminal::lEsAlbaran;
    p.rotulado = terminal::activo(terminal::Param.lLobrent);
    p.copia = terminal::lCopiaPreticket;
    return imprime(p);
}

} // namespace kuz::printing::bill
