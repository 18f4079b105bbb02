// The paid ticket for Micros printers: a 33-column heading and item lines, the older totals and
// payments in pesetas or euros, the room from the hotel link and the conversion line.
#include "printing/ticket/TicketMicros.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "hotel/EnlaceHotel.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/PiezasAntiguo.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/ticket/DocumentoTexto.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <optional>

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;
using namespace texto;
using bill::antiguo::general;

namespace {

// A euro item line takes 3 columns of units, a blank, these 20, two blanks and 7 of amount: 3 + 1
// + 20 + 2 + 7 = 33, the width of the rules. Longer names are cut to fit.
constexpr int kDescripcion = 20;

QByteArray subrayado(int n)
{
    return TrabajoTexto::rule(n, '_');
}

// Prints one document and is then done with: the sums in its fields start at zero and are never
// reset. The steps hand values on through those fields, so their order is fixed. The heading reads
// the guest's name that the closing tests for the signature. The item lines build nTotal, the
// totals take the discounts off it, and the payments set their amounts against what is left. The
// payments add up nTotalPagado, which the closing converts to the other currency.
class TicketMicros
{
public:
    // Keeps references into `d` and dereferences d.llamada at once, so the call must be set and
    // `d` must outlive this object.
    explicit TicketMicros(DocumentoTexto &d)
        : d(d)
        , j(d.trabajo)
        , l(*d.llamada)
        , f(d.primera())
        , v(d.nValorIva)
    { }

    // Settles the currency, the size codes and the discounts before the first line goes out, since
    // the steps use them without checking. A failure anywhere ends the ticket with that failure
    // and leaves d.copias as it was.
    Result<bool> escribe()
    {
        // The document's own department, whatever the sales screen shows.
        auto moneda = data::MonedaDpto(l.nDpto);
        if (!moneda.ok())
            return Result<bool>::failureOf(moneda);
        cMoneda = *moneda;
        // In a currency that is neither of these both flags stay false: the item, total and
        // payment lines are left out, but the sums still run and the heading and closing still
        // print.
        pta = cMoneda == u"PTA";
        eur = cMoneda == u"EUR";
        mascara = pta ? "#,0" : "0.00";
        auto s1 = TrabajoTexto::size(1);
        if (!s1.ok())
            return Result<bool>::failureOf(s1);
        auto s33 = TrabajoTexto::size(33);
        if (!s33.ok())
            return Result<bool>::failureOf(s33);
        this->s1 = *s1;
        this->s33 = *s33;
        auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
        if (!club.ok())
            return Result<bool>::failureOf(club);
        nDtoClub = *club;
        nDto = f.value(QStringLiteral("Dto")).toDouble(); // a Null counts as no discount

        // The steps run in this order and the first one that fails stops the rest.
        for (Status (TicketMicros::*paso)() : { &TicketMicros::cabecera, &TicketMicros::lineas,
                 &TicketMicros::totales, &TicketMicros::pagos, &TicketMicros::cierre }) {
            if (const Status st = (this->*paso)(); !st.ok())
                return Result<bool>::failureOf(st);
        }
        // Known only now, because the payments decide it. It is 0 unless a cash or card payment
        // came up with VAT added on top.
        d.copias = nCopiasTicket;
        return true;
    }

private:
    DocumentoTexto &d;
    TrabajoTexto &j;
    LlamadaTicketFinal &l;
    const QSqlRecord &f;
    // Below 1 it is a rate that goes on top of the prices: with 0.07, 100 carries 7 of VAT and
    // comes to 107. From 1 up it is the factor already inside the prices, as in 1.07.
    const double v; // nValorIva
    QString cMoneda;
    bool pta = false, eur = false;
    const char *mascara = "0.00";
    QByteArray s1, s33;
    Importe nDtoClub;
    double nDto = 0;
    // Every line printed as its charge stored it, its discounts off: none is taken off again.
    bool lineasCobradas = false;
    Importe nTotal; // the lines' gross sum, then less the discounts
    // Kept apart because the totals lower nTotal, while a ticket without payments still needs the
    // gross sum.
    Importe nSumaLineas; // the lines' gross sum as the item pass left it
    // Cash and cards add their gross amount, invitations the slot's own amount. It grows even when
    // the currency prints no payment line.
    Importe nTotalPagado;
    QString cNombreHuesped;
    int nCopiasTicket = 0;

    QString fmt(Importe x) const { return Fmt(x, mascara); }

    // Only a document with a mode label shows the original's number, set right in 9 columns. The
    // plain copy returns before that.
    QString sufijoModo() const
    {
        const QString etiqueta = EtiquetaModo(l.cModo, d.albaran);
        // Every plain reprint says it is a copy.
        if (etiqueta.isEmpty())
            return QStringLiteral("   ====COPIA====");
        // A cancelled ticket's label starts the line on a Micros printer.
        const bool sinMargen
            = l.cModo == u"A" && !d.albaran && terminal::activo(terminal::Param.lImpresoraMicros);
        return (sinMargen ? QString() : QStringLiteral("   ")) + etiqueta
            + RT(QString::number(l.numOriginal), 9);
    }

    // Stores the guest's name for the closing as well as printing the room line.
    Status cabecera()
    {
        if (const Status st = EscribeAperturaTicket(j, l.nDpto, false); !st.ok())
            return st;

        // Asked for every document, with or without a room.
        cNombreHuesped
            = hotel::NombreHuespedHabitacion(f.value(QStringLiteral("Habitacion")), l.nDpto);

        const QByteArray numero = R(QString::number(l.numDocumento), 9);
        const QByteArray sufijo = A(sufijoModo());
        // Reading from the temporary tables is tested first, so it wins over a delivery note, and
        // both win over the printer's own short label.
        if (terminal::lLeeDeTemporal)
            j.linea("Factura: " + numero + sufijo);
        else if (d.albaran)
            j.linea("Albaran   : " + numero + blancos(3) + sufijo);
        else if (terminal::activo(terminal::Param.lImpresoraMicros))
            j.linea("Tiquet: " + numero + blancos(2) + sufijo);
        else
            j.linea("Tiquet    : " + numero + blancos(3) + sufijo);

        // A copy of the bill gets an empty line in place of the table and date, so the lines below
        // keep their position.
        if (terminal::lCopiaPreticket)
            j.linea();
        else
            j.linea("Mesa: " + R(S(f.value(QStringLiteral("Mesa"))), 4) + " "
                + A(FechaColumna(f.value(QStringLiteral("Fecha")))) + " / "
                + A(HoraColumna(f.value(QStringLiteral("Hora")))));
        // A name of blanks alone prints no room line. The cut to 33 comes after the change to the
        // printer's code page, so it counts the bytes sent.
        if (!cNombreHuesped.trimmed().isEmpty())
            j.linea(j.oem(QStringLiteral("Hab: ") + S(f.value(QStringLiteral("Habitacion")))
                         + QStringLiteral(" - ") + cNombreHuesped)
                        .left(33));
        j.linea(subrayado(33));
        // 29 columns and the 4 of the last word make the 33 of the rules around it.
        j.linea(
            j.oem(QStringLiteral("Uni Descripción").leftJustified(29) + QStringLiteral("Eur.")));
        j.linea(subrayado(33));
        return {};
    }

    // Prints the item lines and leaves their gross sum in nTotal, with no document discount taken
    // off here.
    Status lineas()
    {
        // The first row's units choose the units' format of every line.
        const char *m = general(f.value(QStringLiteral("Unidades")).toDouble()).contains(u',')
            ? "0.00"
            : "#0";
        // There are two levels here: the outer result says whether the reading failed, the inner
        // optional whether the stored amounts can be used at all. Without them each line is price
        // times units.
        auto cobrados = CobradosDocumento(d.documento.lineas, nDto, nDtoClub);
        if (!cobrados.ok())
            return Status::failureOf(cobrados);
        lineasCobradas = cobrados->has_value();
        size_t indice = 0;
        for (const QSqlRecord &r : d.documento.lineas) {
            const Importe *cobrado = lineasCobradas ? &(**cobrados)[indice] : nullptr;
            // Moved on before the `continue` below, so that a line left out still uses up its
            // stored amount. Otherwise the lines after it would take their neighbour's.
            ++indice;
            const double u = r.value(QStringLiteral("SumaDeUnidades")).toDouble();
            auto precio = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
            if (!precio.ok())
                return Status::failureOf(precio);
            const Importe p = *precio;
            auto nombre = DescripcionLinea(r);
            if (!nombre.ok())
                return Status::failureOf(nombre);
            const QString desc = nombre->leftJustified(kDescripcion, u' ', true);

            // A line without price takes no part, unless it names a menu on a terminal that
            // shows those.
            const bool carta
                = terminal::activo(terminal::Param.lTavon) && desc.toUpper().contains(u"CARTA");
            // Skips the attribute line too.
            if (p.isZero() && !carta)
                continue;

            // Pesetas show the unit price as well and round the product to whole units. Euros show
            // only the amount, to two decimals.
            if (pta)
                j.linea(j.oem(RT(Fmt(u, "#0"), 3) + u' ' + desc + QStringLiteral("  ")
                    + RT(Fmt(p, "#,##0"), 6) + u' '
                    + RT(Fmt(cobrado ? *cobrado : p.multiplica(u, 0), "#,##0"), 7)));
            else if (eur)
                j.linea(j.oem(RT(Fmt(u, m), 3) + u' ' + desc + QStringLiteral("  ")
                    + RT(Fmt(cobrado ? *cobrado : p.multiplica(u, 2)), 7)));
            // Without a stored amount the sum takes the product with no rounding asked for, unlike
            // the printed column, so the total can differ from the printed lines added up.
            nTotal += cobrado ? *cobrado : p.multiplica(u);

            // The attribute goes on a line of its own, 4 columns in and cut to the width of the
            // name.
            const QString atributo = S(r.value(QStringLiteral("Atributo")));
            if (!atributo.isEmpty())
                j.linea(j.oem(QString(4, u' ') + atributo.leftJustified(kDescripcion, u' ', true)));
        }
        j.linea(subrayado(33));
        nSumaLineas = nTotal;
        return {};
    }

    // Chooses the layout by whether VAT is inside the prices or added on top, and leaves nTotal
    // net of the discounts that layout takes.
    Status totales()
    {
        // These two hide the fields of the same name on purpose. When the stored amounts already
        // have the discounts off, zero here stops a second deduction, while the field nDto keeps
        // the percentage the closing prints.
        const double nDto = lineasCobradas ? 0 : this->nDto;
        const Importe nDtoClub = lineasCobradas ? Importe() : this->nDtoClub;
        if (v < 1) {
            totalesAnadido(nDto, nDtoClub);
            return {};
        }
        // The discount is the one charged: taken once off the rows that take discounts.
        std::optional<Importe> cobrado;
        // Worked out from the ungrouped rows, and only for a percentage without a club amount. In
        // the other cases `cobrado` stays empty and the percentage is taken on the total.
        if (nDto > 0 && nDtoClub.isZero()) {
            auto reparto
                = RepartoDescuentoDocumento(d.documento.filas, nDto, QStringLiteral("Unidades"));
            if (!reparto.ok())
                return Status::failureOf(reparto);
            cobrado = reparto->descuento;
        }
        totalesIncluido(cobrado, nDto, nDtoClub);
        return {};
    }

    // Only prints. Each caller takes the amount off nTotal itself.
    void dtoClub(Importe nDtoClub)
    {
        if (!nDtoClub.isZero() && (pta || eur))
            j.linea(blancos(20) + "Dto. Club :" + R(fmt(nDtoClub), 21) + " -");
    }

    void totalesIncluido(std::optional<Importe> cobrado, double nDto, Importe nDtoClub)
    {
        dtoClub(nDtoClub);
        // The club amount is without VAT while the total includes it, so it is raised by the
        // factor first: 10 at 1.07 takes 10.70 off.
        if (!nDtoClub.isZero())
            nTotal -= nDtoClub.multiplica(v);
        if (pta) {
            j.linea(blancos(10) + "Total Pts " + L(terminal::Param.cImpuesto, 6)
                + " Inc:" + R(Fmt(nTotal, "#,0"), 21));
            j.linea(blancos(10) + raya(42));
            return;
        }
        if (!eur)
            return;
        // The rate printed is a fixed "7%", whatever the department's.
        const QString impuesto = terminal::Param.cImpuesto + QStringLiteral("7%");
        const QByteArray b8 = blancos(8);
        // Split from the total before the percentage discount, the same figure the total line
        // below shows.
        const data::BaseCuota iva = d.documento.desglose(nTotal, v);
        j.linea(b8 + "Base Imp. :" + R(Fmt(iva.base), 32));
        j.linea(b8 + L(impuesto, 10) + ":" + R(Fmt(iva.cuota), 32));
        j.linea(raya());
        // The total before the percentage discount, which follows it.
        j.linea(b8 + "Total Euros " + L(impuesto, 8) + " Inc:"
            + (terminal::lLeeDeTemporal ? R(Fmt(nTotal), 18) : R(s33 + A(Fmt(nTotal)), 18)));
        const Importe dto = cobrado.value_or(bill::ImporteDescuento(nTotal, nDto));
        // The payments are set against this net figure: 107.00 less a discount of 10.70 leaves
        // 96.30.
        nTotal = (nTotal - dto).redondea(2);
        if (!dto.isZero())
            j.linea(blancos(19) + "Descuento :" + R(Fmt(dto), 22));
        j.linea(s1 + subrayado(35));
    }

    // With 100 of lines, 10 % and a club amount of 5 at a rate of 0.07: 90 after the percentage,
    // 85 after the club, 5.95 of VAT and 90.95 in all. nTotal stays at 85, without VAT.
    void totalesAnadido(double nDto, Importe nDtoClub)
    {
        // The percentage comes off first and the club amount off what is left, as the charge
        // takes them.
        Importe dto;
        if (nDto > 0) {
            dto = bill::ImporteDescuento(nTotal, nDto);
            nTotal = (nTotal - dto).redondea(2);
        }
        // Only the printing depends on the currency. The deduction above is made in all of them.
        if (eur && nDto > 0)
            j.linea(blancos(5) + "Descuento :" + R(Fmt(dto), 17));
        dtoClub(nDtoClub);
        nTotal -= nDtoClub;
        if (eur) {
            const QByteArray b5 = blancos(5);
            // A divided table's part prints the base and VAT it kept, which add up to its charge.
            const auto parte = d.documento.desgloseParteNeto(nTotal, v);
            j.linea(b5 + "Subtotal  :" + R(Fmt(parte ? parte->base : nTotal), 17));
            j.linea(b5 + L(terminal::Param.cImpuesto, 10) + ":"
                + R(Fmt(parte ? parte->cuota : bill::PorFactor(nTotal, v)), 17));
            j.linea(b5 + subrayado(28));
            // A part's total is the sum of its two printed figures, not a new product, so rounding
            // cannot set them a cent apart.
            j.linea(b5 + "Total Eur.:"
                + R(Fmt(parte ? parte->base + parte->cuota : bill::PorFactor(nTotal, v + 1)), 17));
        } else if (pta) {
            // VAT and total are each rounded to whole pesetas from the same subtotal.
            const QByteArray b20 = blancos(20);
            j.linea(b20 + "Subtotal  :" + R(Fmt(nTotal, "#,0"), 21));
            j.linea(b20 + L(terminal::Param.cImpuesto, 10) + ":"
                + R(Fmt(bill::PorFactor(nTotal, v, 0), "#,0"), 21));
            j.linea(b20 + raya(32));
            j.linea(b20 + "Total Pts.:" + R(Fmt(bill::PorFactor(nTotal, v + 1, 0), "#,0"), 21));
        }
    }

    // Prints a line for each payment slot and adds up what was paid. With VAT inside the prices
    // the printed amount is first adjusted against nTotal. With VAT on top nTotal is not used.
    Status pagos()
    {
        auto cobros = SlotsTiquet(f);
        if (!cobros.ok())
            return Status::failureOf(cobros);
        // With no payment the block is worked out from the gross sum of the lines, and
        // nTotalPagado stays at zero.
        if (cobros->isEmpty()) {
            if (pta || eur)
                EscribeSinPago(j, nSumaLineas, v,
                    pta ? MonedaSinPago { " Pts  ", " Pts  ", "#,0", 0 }
                        : MonedaSinPago { " Euro  ", " Euro  ", "0.00", 2 });
            return {};
        }
        const bool incluido = d.incluido();
        const bool conLineas = pta || eur;
        const QByteArray b5 = blancos(5), b20 = blancos(20);
        for (const SlotTiquet &s : *cobros) {
            auto tipo = data::TipoFormaPago(s.formaPago, l.nDpto);
            if (!tipo.ok())
                return Status::failureOf(tipo);
            // This check is also what lets the `default` below stand for an invitation: another
            // type added within the range would land there.
            if (*tipo < data::Efectivo || *tipo > data::Invitacion)
                continue; // a method the department lacks prints and adds nothing
            auto nombre = data::DescripcionFormaPago(s.formaPago, l.nDpto);
            if (!nombre.ok())
                return Status::failureOf(nombre);
            const QByteArray desc = TrabajoTexto::fit(j.oem(*nombre), QStringLiteral("I"), 10);
            // Goes by the slot's number, not by what has printed: if slot 0 is skipped, the later
            // ones keep the layout without a heading.
            const bool primero = s.indice == 0;
            const QString hab = RT(s.habitacion, 4);
            // The gross amount, as the older bill has it for cash: whole pesetas with VAT added
            // on top round halves to the even neighbour.
            // In euros the slot with VAT is the one the charge stored, where the row kept it.
            const bool almacenado = !pta && !s.conIva.isZero();
            const Importe bruto = almacenado ? s.conIva.redondea(2)
                                             : bill::ConvierteSlotAntiguo(s.importe, data::Efectivo,
                                                 s.indice, cMoneda, incluido, v, false);
            // Used only where VAT goes on top: 100 at 0.07 gives 107. With a factor such as 1.07,
            // v + 1 would more than double the amount.
            const Importe conFactor = almacenado ? s.conIva.redondea(2)
                                                 : bill::PorFactor(s.importe, v + 1, pta ? 0 : 2);

            switch (*tipo) {
            case data::Efectivo:
            case data::Tarjeta:
                nTotalPagado += bruto;
                if (incluido) {
                    // Only the printed figure is adjusted. nTotalPagado has already taken the
                    // unadjusted one.
                    const Importe pago = bill::AjusteCentimo(nTotal, bruto);
                    if (conLineas)
                        j.linea((primero ? b5 + "Forma de Pago: " : b20) + desc + ": "
                            + R(fmt(pago), 21));
                } else {
                    // Set before the currency test, so the copies are asked for even when no
                    // payment line prints.
                    nCopiasTicket = Perfil.nImpCopias;
                    if (!conLineas)
                        break;
                    if (!primero)
                        j.linea(b20 + desc + ": " + R(fmt(bruto), 21));
                    else if (pta)
                        j.linea(b5 + "Forma de Pago: " + desc + ": " + R(fmt(bruto), 21));
                    else
                        j.linea(b5 + "F.Pago: " + desc + ": " + R(fmt(bruto), 7));
                }
                break;
            case data::Habitacion:
                if (incluido) {
                    nTotalPagado += bruto;
                    const QString resto = QStringLiteral("Hab./Sal. ") + hab + QStringLiteral(" :")
                        + RT(fmt(bill::AjusteCentimo(nTotal, bruto)), 21);
                    if (conLineas)
                        j.linea(primero ? "Forma de Pago: " + j.oem(resto)
                                        : j.oem(QString(10, u' ') + resto));
                } else {
                    nTotalPagado += s.importe;
                    const QByteArray resto = j.oem(QStringLiteral("Hab./Sal. ") + hab
                        + QStringLiteral(" :") + RT(fmt(conFactor), 7));
                    if (conLineas)
                        j.linea(primero ? (pta ? "Forma de Pago: " : "F.Pago: ") + resto : resto);
                }
                break;
            default: // an invitation
                nTotalPagado += s.importe;
                if (conLineas) {
                    const QByteArray importe = R(fmt(incluido ? s.importe : conFactor), 21);
                    if (!primero)
                        j.linea(b20 + desc + ":" + importe);
                    else
                        j.linea(b5 + (incluido ? "Forma de Pago: " : "F.Pago: ") + desc + ":"
                            + importe);
                }
                // Outside the currency test: an invitation shows its authorization in any
                // currency.
                j.linea(AutorizacionSlot(j, s));
                break;
            }
        }
        j.linea();
        return {};
    }

    // Prints what follows the payments and changes none of the sums.
    Status cierre()
    {
        // Reads the field, not the local set to zero in the totals, so the percentage is shown
        // even when the item lines already have it off. It is information only.
        if (nDto > 0) {
            j.linea();
            j.linea(blancos(2) + "Descuento :" + R(Fmt(nDto, "0.00"), 7) + "%");
            j.linea();
        }
        auto tips = Importe::fromVariant(f.value(QStringLiteral("Tips")), Importe());
        if (!tips.ok())
            return Status::failureOf(tips);
        // Tips are shown by themselves and go into neither the total nor the amount converted
        // below.
        if (!tips->isZero()) {
            j.linea();
            j.linea(blancos(2) + "Otros Servicios   : " + R(Fmt(*tips), 7));
            j.linea();
        }
        EscribeConversion(j, nTotalPagado, cMoneda, terminal::activo(terminal::Param.lMuestraPta));
        j.linea();

        // The value 2 chooses Catalan and is tested before the plain switch. The German line can
        // only follow the Spanish one.
        if (terminal::Param.lGracias == u"2") {
            j.linea(s1 + A("  GRÀCIES PER LA SEVA VISITA"));
        } else if (terminal::activo(terminal::Param.lGracias)) {
            j.linea(s1 + A("  GRACIAS POR SU VISITA"));
            if (terminal::activo(terminal::Param.lAlemán))
                j.linea(s33 + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
        }
        EscribeFirmaHuesped(j, s1, !cNombreHuesped.isEmpty());
        EscribeFinPapel(j);
        return {};
    }
};

} // namespace

// The writer is made anew inside the callback, so each document starts with its sums at zero.
Status ImprimeTicketMicros(LlamadaTicketFinal &llamada)
{
    // The send ignores the sales screen's no-print switch.
    return ImprimeDocumentoTexto(llamada, OpcionesTexto { MaquetaTexto::Micros, true, {} },
        [](DocumentoTexto &d) { return TicketMicros(d).escribe(); });
}

} // namespace kuz::printing::ticket
