/*
 * Writes a ticket 35 columns wide from a document's rows: heading, item lines, totals, payments
 * and closing texts. ReimprimeTicket hands escribe to ImprimeDocumentoTexto as the layout's
 * writer, and escribe carries one Comprimido through the steps in order. The order matters: the
 * totals need the row sum and charged amounts left by the item lines, and the closing needs the
 * guest name from the heading and the paid sum from the payments. The first step that fails ends
 * the layout and its failure is returned. The column titles and item lines stand outside the
 * anonymous namespace and take no Comprimido, so they can be called without the rest.
 */
#include "printing/ticket/TicketComprimido.h"

#include "common/Numeros.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/tira/Totales.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/ticket/DocumentoTexto.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;
using namespace texto;
using bill::EtiquetaImpuesto;
using bill::ImporteDescuento;
using bill::PorFactor;
using bill::TasaIva;

namespace {

// An item line fills it exactly: 3 for units, 1 blank, 22 of description, 2 blanks and 7 for the
// amount make 35. Changing one width means changing the others.
constexpr int kAncho = 35;
constexpr int kDescripcion = 32; // the option text; the item line shows the first 22
constexpr int kDescripcionLinea = 22;

// One compact ticket being written.
struct Comprimido
{
    // Borrowed for the length of one print. j is d.trabajo itself, so lines written through either
    // land in the same job.
    DocumentoTexto &d;
    TrabajoTexto &j;
    const LlamadaTicketFinal &l;
    // Size sequences put in front of closing lines.
    QByteArray s1, s33;
    // Set by the heading when the row names a room; stays empty otherwise, and the closing then
    // asks for no guest signature.
    QString huesped;
    Importe lineas; // the printed rows' own sum, before any discount
    Importe total; // the same as the totals take their discounts off it
    Importe pagado; // the printed payment lines
    // A percentage, read from the document's first row like the club amount. It stays set even
    // when the rows are printed as charged, because the closing still shows it.
    double nDto = 0;
    Importe nDtoClub;
    // Every row as its charge stored it, its discounts off: those rows carry no discount row.
    std::optional<std::vector<Importe>> cobrados;
};

QByteArray rayaTicket()
{
    return raya(kAncho);
}

// The price mode's label with the original number, or nothing when the mode has no label.
QByteArray sufijoModo(const Comprimido &c)
{
    const QString etiqueta = EtiquetaModo(c.l.cModo, c.d.albaran);
    if (etiqueta.isEmpty())
        return {};
    return T(etiqueta) + R(QString::number(c.l.numOriginal), 9);
}

Status cabecera(Comprimido &c)
{
    TrabajoTexto &j = c.j;
    const QSqlRecord &f = c.d.primera();
    const LlamadaTicketFinal &l = c.l;

    if (const Status st = EscribeAperturaTicket(j, l.nDpto, false, l.TieneDatosCliente); !st.ok())
        return st;

    const QByteArray sufijo = sufijoModo(c);
    const QString numero = QString::number(l.numDocumento);
    // The delivery-note wording follows the call, whichever number picked the rows.
    const bool albaran = terminal::activo(terminal::Param.PreFacturaTexto) && l.numAlbaran != 0;
    // Only a delivery note read from the temporary data carries the mode suffix on its number
    // line. The other three wordings give it a line of its own, which comes out blank when there
    // is no suffix.
    if (terminal::lLeeDeTemporal && albaran) {
        j.linea(T("Albaran: ") + R(numero, 7) + ' ' + sufijo);
    } else {
        if (terminal::lLeeDeTemporal)
            j.linea(T("Factura: ") + R(numero, 7));
        else if (albaran)
            j.linea("Albaran   : " + R(numero, 9));
        else
            j.linea(T("Tiquet    : ") + R(numero, 9));
        j.linea(sufijo);
    }

    // The moment of printing, not of the closing.
    const QDateTime ahora = platform::Clock::now();
    j.linea(T("Fecha/Hora: ") + A(ahora.date().toString(QStringLiteral("dd-MM-yyyy"))) + " / "
        + A(ahora.time().toString(QStringLiteral("hh:mm"))));
    j.linea("Pax   : " + R(S(f.value(QStringLiteral("Comensales"))), 3) + "  "
        + "Mesa    : " + R(S(f.value(QStringLiteral("Mesa"))), 4));

    const QVariant camarero = f.value(QStringLiteral("Camarero"));
    // Printing the name needs a lookup, and its failure stops the ticket; the bare number comes
    // straight from the row.
    if (terminal::activo(terminal::Param.lImprimeNomCamareroTicket)) {
        auto nombre = data::NombreCamarero(camarero, l.nDpto);
        if (!nombre.ok())
            return Status::failureOf(nombre);
        j.linea(T("Camarero: ") + L(*nombre, 15));
    } else {
        j.linea("Camarero  : " + R(S(camarero), 4));
    }

    const QString habitacion = S(f.value(QStringLiteral("Habitacion")));
    if (!habitacion.trimmed().isEmpty()) {
        // This lookup reports no failure: an empty name just leaves the line out.
        c.huesped = hotel::NombreHuespedHabitacion(habitacion, l.nDpto);
        if (!c.huesped.trimmed().isEmpty())
            j.linea(j.oem(
                QStringLiteral("Habitación  : ") + habitacion + QStringLiteral(" - ") + c.huesped));
    }

    EscribeTitulosCompactos(j);
    return {};
}

// Decides which amounts the ticket shows. With charged amounts at hand the rows are printed net of
// discounts; without them each row is price times units and totales takes the discounts off.
Status lineas(Comprimido &c)
{
    auto cobrados = CobradosDocumento(c.d.documento.filas, c.nDto, c.nDtoClub);
    if (!cobrados.ok())
        return Status::failureOf(cobrados);
    c.cobrados = std::move(*cobrados);
    auto suma = EscribeLineasCompactas(
        c.j, c.d.documento.filas, true, c.cobrados ? &*c.cobrados : nullptr);
    if (!suma.ok())
        return Status::failureOf(suma);
    c.lineas = *suma;
    return {};
}

// The totals stand before the percentage discount in VAT-included mode: it is shown, not
// taken off.
Status totales(Comprimido &c)
{
    TrabajoTexto &j = c.j;
    const double v = c.d.nValorIva;
    // Works on a copy: c.lineas must keep the rows' own sum, which the unpaid ending prints.
    c.total = c.lineas;
    // Rows printed as charged have every discount off already.
    const double nDto = c.cobrados ? 0 : c.nDto;
    // These locals hide the discounts for the sums only. Clearing the fields in c instead would
    // lose the percentage line in the closing.
    const Importe nDtoClub = c.cobrados ? Importe() : c.nDtoClub;
    // v tells the price mode as well as the rate: 1.10 means prices that include 10% VAT, 0.10
    // means 10% to be added on top.
    if (v >= 1) {
        const QString tasa = EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(v, true), false);
        if (!nDtoClub.isZero()) {
            j.linea("Dto. Club :" + R(Fmt(nDtoClub), 24) + " -");
            // The club amount is shown as stored but brought to VAT-included prices before it is
            // taken off: 5.00 at v = 1.10 lowers the total by 5.50.
            c.total -= PorFactor(nDtoClub, v, 4);
        }
        const data::BaseCuota iva = c.d.documento.desglose(c.total, v);
        j.linea(blancos(3) + "Base Imp. :" + R(Fmt(iva.base), 21));
        j.linea(blancos(3) + L(tasa, 10) + ":" + R(Fmt(iva.cuota), 21));
        j.linea(rayaTicket());
        j.linea("Total Euros " + L(tasa, 8) + " Inc:" + R(Fmt(c.total), 9));
        // Stands as the figure shown when there is also a club amount; it is then worked out on
        // the total already lowered by it.
        Importe dto = ImporteDescuento(c.total, nDto);
        // The discount shown is the one charged: taken once off the rows that take discounts.
        if (nDto > 0 && nDtoClub.isZero()) {
            auto reparto
                = RepartoDescuentoDocumento(c.d.documento.filas, nDto, QStringLiteral("Unidades"));
            if (!reparto.ok())
                return Status::failureOf(reparto);
            dto = reparto->descuento;
        }
        if (!dto.isZero())
            j.linea("Descuento :" + R(Fmt(dto), 22));
        j.linea(rayaTicket());
        return {};
    }
    // The percentage comes off first and the club amount off what is left, as the charge takes
    // them.
    if (nDto > 0) {
        const Importe dto = ImporteDescuento(c.total, nDto);
        // With 100.00, 10% and a club amount of 5.00, this leaves 90.00 and then 85.00; at v =
        // 0.10 the VAT is 8.50 and the total 93.50. Taking the club amount first would leave 85.50
        // instead of 85.00.
        c.total = (c.total - dto).redondea(2);
        j.linea("Descuento :" + R(QStringLiteral("-") + Fmt(dto), 24));
    }
    if (!nDtoClub.isZero()) {
        j.linea("Dto. Club :" + R(Fmt(nDtoClub), 21) + " -");
        c.total -= nDtoClub;
    }
    // A divided table's part prints the base and VAT it kept, which add up to its charge.
    const auto parte = c.d.documento.desgloseParteNeto(c.total, v);
    j.linea("Subtotal  :" + R(Fmt(parte ? parte->base : c.total), 24));
    // Outside a divided part, the VAT and the final total are each computed from c.total, not from
    // the figures printed above them.
    j.linea(L(terminal::Param.cImpuesto, 10) + ":"
        + R(Fmt(parte ? parte->cuota : PorFactor(c.total, v)), 24));
    j.linea(rayaTicket());
    j.linea(
        "Total Eur.:" + R(Fmt(parte ? parte->base + parte->cuota : PorFactor(c.total, v + 1)), 24));
    return {};
}

// The slots by type, price mode and place. VAT added on top, only the first carries the label,
// and a cash or card slot gives the profile's copies.
Status pagos(Comprimido &c, const QList<SlotTiquet> &cobros)
{
    TrabajoTexto &j = c.j;
    const bool incluido = c.d.incluido();
    const int nDpto = c.l.nDpto;
    for (const SlotTiquet &s : cobros) {
        auto tipo = data::TipoFormaPago(s.formaPago, nDpto);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        // A range test, so it leans on the order of the payment type values: a type placed between
        // these two would be printed by the default case below.
        if (*tipo < data::Efectivo || *tipo > data::Invitacion)
            continue; // discounts, or a method the department lacks
        auto descripcion = data::DescripcionFormaPago(s.formaPago, nDpto);
        if (!descripcion.ok())
            return Status::failureOf(descripcion);
        const QByteArray desc = TrabajoTexto::fit(j.oem(*descripcion), QStringLiteral("I"), 10);
        const bool etiqueta = incluido || s.indice == 0;
        const QByteArray pago = etiqueta ? QByteArray("F.Pago: ") : QByteArray();
        const Importe a = s.conIva;
        const QByteArray importe = R(Fmt(a), 13);
        const QString hab
            = QStringLiteral("Hab./Sal. ") + RT(s.habitacion, 4) + QStringLiteral(" :");

        switch (*tipo) {
        case data::Efectivo:
        case data::Tarjeta:
            j.linea(pago + desc + ": " + importe);
            // Cash and card count rounded to cents; the other types are added as they stand.
            c.pagado += a.redondea(2);
            // Prices with VAT included leave the number of copies as it was.
            if (!incluido)
                c.d.copias = Perfil.nImpCopias;
            break;
        case data::Habitacion:
            // VAT added on top, the first room's amount takes 10 columns.
            j.linea(pago + j.oem(hab + RT(Fmt(a), !incluido && s.indice == 0 ? 10 : 13)));
            c.pagado += a;
            break;
        // The remaining types in range take a second line for the slot's authorization.
        default:
            j.linea(pago + desc + ":" + importe);
            j.linea(AutorizacionSlot(j, s, QStringLiteral("  ")));
            c.pagado += a;
            break;
        }
    }
    j.linea();
    return {};
}

Status cierre(Comprimido &c)
{
    TrabajoTexto &j = c.j;
    const QSqlRecord &f = c.d.primera();
    const LlamadaTicketFinal &l = c.l;

    // Shown whenever the document has a percentage, including when the rows already had it taken
    // off.
    if (c.nDto > 0) {
        j.linea();
        j.linea(blancos(11) + "         Descuento :" + R(Fmt(c.nDto, "0.00"), 21) + "%");
        j.linea();
    }
    auto tips = Importe::fromVariant(f.value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        return Status::failureOf(tips);
    if (!tips->isZero()) {
        j.linea();
        j.linea(blancos(1) + T("Otros Servicios   : ") + R(Fmt(*tips), 10));
        j.linea();
    }
    // Converts the sum of the printed payments, not the ticket's total: 10.00 paid at a rate of
    // 166.386 gives 1663.86, shown without decimals. With no payment printed the sum is zero.
    if (terminal::nCambioEuro > 0 && terminal::activo(terminal::Param.lMuestraPta))
        j.linea(blancos(20)
            + "Ptas      : " + R(Fmt(PorFactor(c.pagado, terminal::nCambioEuro, 4), "#,0"), 20));
    j.linea();

    // Received and change appear only for a document read from the temporary data, and only if an
    // amount was received.
    if (terminal::activo(terminal::Param.lTextoDevolucion) && terminal::lLeeDeTemporal
        && !l.lRecibido.isZero()) {
        j.linea(c.s1 + blancos(3) + "Recibido: " + A(common::ImporteLlano(l.lRecibido)) + blancos(3)
            + A("Devolución: ") + A(common::ImporteLlano(l.lCambio)));
        j.linea();
    }
    if (terminal::activo(terminal::Param.lTicketconTips)) {
        j.linea();
        j.linea(c.s1 + blancos(3) + "Propina/Tips:_____");
        j.linea().linea();
    }
    // Tested before the general switch, so the value 2 prints the Catalan text alone. Otherwise an
    // active switch prints Spanish and English, plus German if that is set too.
    if (terminal::Param.lGracias == u"2") {
        j.linea(c.s33 + A("    GRÀCIES PER LA SEVA VISITA"));
    } else if (terminal::activo(terminal::Param.lGracias)) {
        j.linea(c.s33 + "    GRACIAS POR SU VISITA");
        j.linea(c.s33 + "    THANKS FOR YOUR VISIT");
        if (terminal::activo(terminal::Param.lAlemán))
            j.linea(c.s33 + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
    }
    EscribeFirmaHuesped(j, c.s1, !c.huesped.trimmed().isEmpty());
    EscribeFinPapel(j, terminal::Param.lCorteManual == u"1");
    return {};
}

// Reads the sizes, the club discount and the payment slots before the first line is written, so a
// failure in any of them leaves the job without text from this layout.
Result<bool> escribe(DocumentoTexto &d)
{
    auto s1 = TrabajoTexto::size(1);
    if (!s1.ok())
        return Result<bool>::failureOf(s1);
    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Result<bool>::failureOf(s33);
    // Filled by position: the values must follow the order of the fields. Swapping two fields of
    // the same type, such as s1 and s33, would still compile.
    Comprimido c { d, d.trabajo, *d.llamada, *s1, *s33, {}, {}, {}, {}, 0, {}, {} };
    const QSqlRecord &f = d.primera();
    c.nDto = f.value(QStringLiteral("Dto")).toDouble();
    auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return Result<bool>::failureOf(club);
    c.nDtoClub = *club;
    auto cobros = SlotsTiquet(f);
    if (!cobros.ok())
        return Result<bool>::failureOf(cobros);

    // pagos is not in this list because it also needs the slots and runs only when there are some.
    for (const auto &paso : { cabecera, lineas, totales }) {
        if (const Status st = paso(c); !st.ok())
            return Result<bool>::failureOf(st);
    }
    if (!cobros->isEmpty()) {
        if (const Status st = pagos(c, *cobros); !st.ok())
            return Result<bool>::failureOf(st);
    } else {
        // Nothing paid: the document's own line sum, whatever the sales screen shows.
        EscribeSinPago(c.j, c.lineas, c.d.nValorIva, { " Euro  ", " Pts  ", "0.00", 2 });
    }
    if (const Status st = cierre(c); !st.ok())
        return Result<bool>::failureOf(st);
    return true;
}

} // namespace

void EscribeTitulosCompactos(TrabajoTexto &j)
{
    j.linea(rayaTicket());
    // Padded before the conversion to the printer's encoding, so the accented letter counts as one
    // column: 32 plus the 3 of "Eur" fill the width.
    j.linea(
        j.oem(QStringLiteral("Uni Descripción").leftJustified(kAncho - 3) + QStringLiteral("Eur")));
    j.linea(rayaTicket());
}

// Prints one line per row, plus one for its attribute, and returns the sum of the amounts printed.
// cobrados may be null; otherwise it needs an entry for each row, in the same order as filas.
Result<Importe> EscribeLineasCompactas(TrabajoTexto &j, const platform::Rows &filas,
    bool fraccionesConDecimales, const std::vector<Importe> *cobrados)
{
    // Rows are not grouped: a product sold on several rows is looked up once.
    NombresProducto productos;
    Importe suma;
    size_t indice = 0;
    for (const QSqlRecord &r : filas) {
        const Importe *cobrado = cobrados ? &(*cobrados)[indice] : nullptr;
        // Advanced before the skip below, so a row left out still uses up its entry: with prices
        // 2.00, 0.00 and 3.00 the third row reads entry 2, not 1.
        ++indice;
        auto nombre = DescripcionLinea(r, &productos);
        if (!nombre.ok())
            return Result<Importe>::failureOf(nombre);
        // Padded or cut to 32 characters, so the search for CARTA below sees no further than that.
        const QString desc = nombre->leftJustified(kDescripcion, u' ', true);

        auto precio = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
        if (!precio.ok())
            return Result<Importe>::failureOf(precio);
        const Importe p = *precio;
        // The row's own price decides, not the charged amount. A row without a price is dropped
        // together with its attribute, unless lTavon is active and the description contains CARTA
        // in any case.
        if (p.isZero()
            && !(terminal::activo(terminal::Param.lTavon)
                && desc.toUpper().contains(QLatin1String("CARTA"))))
            continue;

        const double u = r.value(QStringLiteral("Unidades")).toDouble();
        // Three units at 2.50 give 7.50; if the charge stored 6.75 for the row, 6.75 is printed
        // and summed instead.
        const Importe importe = cobrado ? *cobrado : p.multiplica(u);
        // With the flag on, half a unit shows as 0.50; with it off, units are formatted without
        // decimals.
        const QString uds
            = fraccionesConDecimales && !UnidadesEnteras(u) ? Fmt(u, "0.00") : Fmt(u, "#0");
        j.linea(j.oem(RT(uds, 3) + u' ' + desc.left(kDescripcionLinea) + QStringLiteral("  ")
            + RT(Fmt(importe), 7)));
        suma += importe;

        const QString atributo = S(r.value(QStringLiteral("Atributo")));
        if (!atributo.isEmpty())
            j.linea(j.oem(QString(4, u' ') + atributo.leftJustified(kDescripcion, u' ', true)));
    }
    j.linea(rayaTicket());
    return suma;
}

Status ReimprimeTicket(LlamadaTicketFinal &llamada)
{
    // escribe reads llamada through a const reference, so any change the caller finds in it was
    // made by ImprimeDocumentoTexto.
    return ImprimeDocumentoTexto(
        llamada, OpcionesTexto { MaquetaTexto::Comprimido, true, {} }, escribe);
}

} // namespace kuz::printing::ticket
