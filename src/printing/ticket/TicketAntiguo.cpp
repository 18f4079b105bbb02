/*
 * Writes a paid ticket in the legacy text layout, from top to bottom into one text job.
 * ImprimeTicketAntiguo passes a callback that gathers the currency and size codes and builds an
 * Antiguo over the document; its escribe then runs the sections in order. The order carries data:
 * apertura finds the guest that cierre needs for the signature box, lineas leaves the sums and the
 * lineasCobradas flag that totales reads, and escribePagos adds up what cierre converts to the
 * other currency. A section that fails stops the ticket there and its status goes back to the
 * caller.
 */
#include "printing/ticket/TicketAntiguo.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "hotel/EnlaceHotel.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/DocumentoAntiguo.h"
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
using bill::ImporteDescuento;
using bill::PorFactor;

namespace {

constexpr int kDescripcion = 32;

// Pads to exactly ancho characters and, through the last argument, cuts a longer text, so the
// columns after it stay in place.
QString ajusta(const QString &texto, int ancho)
{
    return texto.leftJustified(ancho, u' ', true);
}

// One document being written in the legacy layout, with what its sections share.
class Antiguo
{
public:
    Antiguo(DocumentoTexto &d, const QString &moneda, QByteArray s1, QByteArray s33)
        : d(d)
        , j(d.trabajo)
        , f(d.primera())
        , v(d.nValorIva)
        , moneda(moneda)
        , pta(moneda == u"PTA")
        , eur(moneda == u"EUR")
        , s1(std::move(s1))
        , s33(std::move(s33))
    { }

    // Runs once per object: the running sums are never reset, so a second call would add to the
    // first.
    Status escribe()
    {
        if (const Status st = apertura(); !st.ok())
            return st;
        encabezado();
        if (const Status st = lineas(); !st.ok())
            return st;
        j.linea(blancos(11) + raya(44));
        if (const Status st = totales(); !st.ok())
            return st;
        auto pagos = SlotsTiquet(f);
        if (!pagos.ok())
            return Status::failureOf(pagos);
        if (pagos->isEmpty()) {
            if (pta || eur)
                EscribeSinPago(j, nSumaLineas, v,
                    pta ? MonedaSinPago { " Pts  ", " Pts  ", "#,0", 0 }
                        : MonedaSinPago { " Euro  ", " Euro  ", "0.00", 2 });
        } else if (const Status st = escribePagos(*pagos); !st.ok()) {
            return st;
        }
        return cierre();
    }

private:
    DocumentoTexto &d;
    TrabajoTexto &j;
    const QSqlRecord &f;
    const double v;
    const QString moneda;
    const bool pta, eur;
    const QByteArray s1, s33;

    QString cNombreHuesped;
    Importe nSumaLineas; // the priced rows' own sum, before any discount
    Importe nTotal;
    Importe nTotalPagado; // the slots as printed, for the conversion line
    // Every row printed as its charge stored it, its discounts off: none is taken off again.
    bool lineasCobradas = false;

    // Pesetas whole, euros with two decimals; any other currency has no mask of its own.
    const char *mascara() const { return pta ? "#,0" : "0.00"; }

    // Any mode but A and M makes the ticket a copy. For mode A and original number 123 on a
    // ticket, the result is Anula tiquet: and the number right-aligned in nine columns.
    QString sufijoModo() const
    {
        const LlamadaTicketFinal &l = *d.llamada;
        const QString etiqueta = EtiquetaModo(l.cModo, d.albaran);
        if (etiqueta.isEmpty())
            return QStringLiteral("   ====COPIA====");
        return QStringLiteral("   ") + etiqueta + RT(QString::number(l.numOriginal), 9);
    }

    Status apertura()
    {
        const LlamadaTicketFinal &l = *d.llamada;
        // No logo, and the department's header without the customer block.
        if (const Status st = EscribeAperturaTicket(j, l.nDpto, false); !st.ok())
            return st;
        j.linea();

        const QString sufijo = sufijoModo();
        // lLeeDeTemporal takes this form even for a delivery note; the short form below is for a
        // delivery note read otherwise, and leaves out waiter, shift, diners and table.
        if (terminal::lLeeDeTemporal || !d.albaran) {
            j.linea(blancos(22) + A(sufijo));
            j.linea(bill::antiguo::lineaDocumento(QStringLiteral("Factura: "), l.numDocumento, 16));
            j.linea(bill::antiguo::lineaCamarero(S(f.value(QStringLiteral("Camarero"))),
                S(f.value(QStringLiteral("Turno"))), S(f.value(QStringLiteral("Comensales"))),
                S(f.value(QStringLiteral("Mesa")))));
        } else {
            j.linea(
                "Albaran   : " + R(QString::number(l.numDocumento), 9) + blancos(3) + A(sufijo));
        }

        // Asked for every document, a room or none.
        const QVariant habitacion = f.value(QStringLiteral("Habitacion"));
        cNombreHuesped = hotel::NombreHuespedHabitacion(habitacion, l.nDpto);
        // Without a guest an empty line stands in the room line's place, so the heading starts at
        // the same height.
        if (!cNombreHuesped.trimmed().isEmpty())
            j.linea(j.oem(QStringLiteral("Habitación  : ") + S(habitacion) + QStringLiteral(" - ")
                + cNombreHuesped));
        else
            j.linea();
        return {};
    }

    // True for the layout that prints the unit price alone, without each row's amount; encabezado
    // and lineas must agree on it.
    bool unitario() const { return common::ConvierteNumero(terminal::Param.lQuensa) == 1; }

    void encabezado()
    {
        const QByteArray columnas = j.oem(QStringLiteral("Uni Descripción                "));
        if (!unitario()) {
            j.linea(raya(52));
            j.linea(columnas + blancos(10) + "P/U    Sub.");
            j.linea(raya(52));
        } else if (!terminal::activo(terminal::Param.lLobrent)) {
            j.linea(blancos(10) + raya(45));
            j.linea(blancos(10) + columnas + blancos(10) + "Eur.");
            j.linea(blancos(10) + raya(45));
        }
    }

    Status lineas()
    {
        const bool porUnidad = unitario();
        const bool invitaciones = terminal::activo(terminal::Param.lBotonInvi);
        // Rows are not grouped: a product sold on several rows is looked up once.
        NombresProducto productos;
        auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
        if (!club.ok())
            return Status::failureOf(club);
        // When the rows hold what was charged, this gives one amount per row, in row order; an
        // empty optional means that the totals still have to take the discounts off.
        auto cobrados = CobradosDocumento(
            d.documento.filas, f.value(QStringLiteral("Dto")).toDouble(), *club);
        if (!cobrados.ok())
            return Status::failureOf(cobrados);
        lineasCobradas = cobrados->has_value();
        size_t indice = 0;
        for (const QSqlRecord &r : d.documento.filas) {
            const Importe *cobrado = lineasCobradas ? &(**cobrados)[indice] : nullptr;
            // Advanced before the Null test, because the amounts match the rows one to one: a
            // skipped row must still use up its place, or each later row would take its
            // neighbour's amount.
            ++indice;
            const QVariant leido = r.value(QStringLiteral("Importe"));
            if (leido.isNull())
                continue; // neither printed nor counted
            auto precio = Importe::fromVariant(leido);
            if (!precio.ok())
                return Status::failureOf(precio);
            const Importe p = *precio;
            const double u = r.value(QStringLiteral("Unidades")).toDouble();

            auto nombre = DescripcionLinea(r, &productos);
            if (!nombre.ok())
                return Status::failureOf(nombre);
            const QString desc = *nombre;
            // 3 + 1 + 32 + 2 = 38 columns, so with price and amount (6 + 1 + 7) the line fills 52,
            // the width of the full layout's rules.
            const QString inicio
                = RT(Fmt(u, "#0"), 3) + u' ' + ajusta(desc, kDescripcion) + QStringLiteral("  ");

            QString linea;
            if (!porUnidad)
                linea = inicio + RT(Fmt(p), 6) + u' '
                    + RT(Fmt(cobrado ? *cobrado : p.multiplica(u)), 7);
            else if (pta)
                linea = inicio + RT(Fmt(p, "#,##0"), 6);
            else if (eur && invitaciones && S(r.value(QStringLiteral("TipoCargo"))) == u"I")
                linea = inicio + RT(QStringLiteral("INVITACION"), 10);
            else if (eur)
                linea = inicio + RT(Fmt(p), 6);
            // Empty in the unit price layout when the currency is neither pesetas nor euros: the
            // row is not printed, but it still counts in the sum, and its attribute still prints.
            if (!linea.isEmpty())
                j.linea(blancos(10) + j.oem(linea));
            // The units count here even where only the unit price was printed: 3 at 2.50 add 7.50.
            // A row printed as INVITACION adds its amount too.
            nSumaLineas += cobrado ? *cobrado : p.multiplica(u);

            const QString atributo = S(r.value(QStringLiteral("Atributo")));
            if (!atributo.isEmpty())
                j.linea(j.oem(QStringLiteral("    ") + ajusta(atributo, kDescripcion)));
        }
        nTotal = nSumaLineas;
        return {};
    }

    Status totales()
    {
        const QString &impuesto = terminal::Param.cImpuesto;
        auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
        if (!club.ok())
            return Status::failureOf(club);
        // Rows printed as charged have every discount off already.
        const Importe nDtoClub = lineasCobradas ? Importe() : *club;
        const double nDto = lineasCobradas ? 0 : f.value(QStringLiteral("Dto")).toDouble();
        if (v >= 1) {
            if (!nDtoClub.isZero()) {
                // The lines are gross, so the club amount is raised by the same factor before it
                // comes off: 5.00 at 1.10 takes off 5.50.
                const Importe conIva = nDtoClub.multiplica(v);
                j.linea(blancos(20) + "Dto. Club :" + R(Fmt(conIva), 21) + " -");
                nTotal -= conIva;
            }
            if (pta || eur) {
                j.linea(blancos(10) + (pta ? "Total Pts " : "Total Euros ") + L(impuesto, 6)
                    + " Inc:" + R(Fmt(nTotal, mascara()), 21));
                j.linea(blancos(10) + raya(42));
            }
            return {};
        }
        // The percentage comes off first and the club amount off what is left, as the charge
        // takes them.
        if (nDto > 0 && (pta || eur)) {
            // Lines summing 100.00 with 10% and a club amount of 5.00 go to 90.00 and then 85.00;
            // at a rate of 0.10 the tax is 8.50 and the total 93.50.
            const Importe dto = ImporteDescuento(nTotal, nDto);
            nTotal = (nTotal - dto).redondea(2);
            j.linea(blancos(20) + "Descuento :" + R(QStringLiteral("-") + Fmt(dto, mascara()), 21));
        }
        if (!nDtoClub.isZero() && (pta || eur)) {
            j.linea(blancos(20) + "Dto. Club :" + R(Fmt(nDtoClub, mascara()), 21) + " -");
            nTotal -= nDtoClub;
        }
        j.linea(blancos(20) + "Subtotal  :" + R(Fmt(nTotal), 21));
        j.linea(blancos(20) + L(impuesto, 10) + ":" + R(Fmt(PorFactor(nTotal, v)), 21));
        j.linea(blancos(20) + raya(32));
        j.linea(blancos(20) + "Total Eur.:" + R(Fmt(PorFactor(nTotal, v + 1)), 21));
        j.linea().linea().linea();
        return {};
    }

    // A cash or card amount with VAT: whole pesetas with halves to the even neighbour, euros
    // to the cent; any other currency as stored.
    Importe bruto(Importe neto) const
    {
        const double factor = d.incluido() ? v : v + 1;
        // A net 15 at 1.10 is 16.5 and gives 16, while 25 is 27.5 and gives 28.
        if (pta)
            return *Importe::fromDouble(common::RedondeaPar(neto.multiplica(factor).toDouble(), 0));
        if (eur)
            return PorFactor(neto, factor, 2);
        return neto;
    }

    Status escribePagos(const QList<SlotTiquet> &pagos)
    {
        const int nDpto = d.llamada->nDpto;
        const bool incluido = d.incluido();
        const bool conImporte = pta || eur;
        const int w = incluido ? 21 : 19;
        for (const SlotTiquet &s : pagos) {
            auto tipo = data::TipoFormaPago(s.formaPago, nDpto);
            if (!tipo.ok())
                return Status::failureOf(tipo);
            // The test leans on the order of the payment types, and a slot outside the range is
            // neither printed nor added to nTotalPagado.
            if (*tipo < data::Efectivo || *tipo > data::Invitacion)
                continue;
            auto nombre = data::DescripcionFormaPago(s.formaPago, nDpto);
            if (!nombre.ok())
                return Status::failureOf(nombre);
            const QByteArray desc = TrabajoTexto::fit(j.oem(*nombre), QStringLiteral("I"), 10);
            const QByteArray etiqueta
                = blancos(11) + (s.indice == 0 ? QByteArray("Forma de Pago: ") : QByteArray());

            if (*tipo == data::Efectivo || *tipo == data::Tarjeta) {
                // In euros the slot with VAT is the one the charge stored, where the row kept it.
                const Importe importe
                    = eur && !s.conIva.isZero() ? s.conIva.redondea(2) : bruto(s.importe);
                nTotalPagado += importe;
                // With VAT added on top, a cash or card slot asks for the profile's copies; a
                // ticket paid only by room or invitation leaves d.copias alone.
                if (!incluido)
                    d.copias = Perfil.nImpCopias;
                if (!conImporte)
                    continue;
                QByteArray campo;
                if (!incluido && eur && s.indice == 0)
                    campo = R(s33 + A(Fmt(importe)), 15); // the size code counts in the field
                else
                    campo = R(Fmt(importe, mascara()), w);
                j.linea(etiqueta + desc + ": " + campo);
            } else if (*tipo == data::Habitacion) {
                // Unlike cash and card, a room charge is printed and summed at its stored amount,
                // without the VAT factor.
                nTotalPagado += s.importe;
                if (!conImporte)
                    continue;
                const QString resto = QStringLiteral("Hab./Sal. ") + RT(s.habitacion, 4)
                    + QStringLiteral(" :") + RT(Fmt(s.importe, mascara()), w);
                if (s.indice == 0)
                    j.linea(etiqueta + j.oem(resto));
                else
                    j.linea(j.oem(QString(11, u' ') + resto));
            } else {
                nTotalPagado += s.importe;
                if (conImporte)
                    j.linea(etiqueta + desc + ":" + R(Fmt(s.importe, mascara()), w));
                j.linea(AutorizacionSlot(j, s));
            }
        }
        j.linea();
        return {};
    }

    Status cierre()
    {
        // A note only: no total changes here. It is read from the row again, so it appears even
        // when the printed rows already have their discounts off.
        const double dto = f.value(QStringLiteral("Dto")).toDouble();
        if (dto > 0) {
            j.linea();
            j.linea(blancos(11) + "         Descuento :" + R(Fmt(dto, "0.00"), 21) + "%");
            j.linea();
        }
        auto tips = Importe::fromVariant(f.value(QStringLiteral("Tips")), Importe());
        if (!tips.ok())
            return Status::failureOf(tips);
        // Tips are shown apart and enter neither the totals nor the sum for the conversion.
        if (!tips->isZero()) {
            j.linea();
            j.linea(blancos(11) + "Otros Servicios   : " + R(Fmt(*tips), 21));
            j.linea();
        }
        // The flag matters only to a euro ticket: with VAT on top it asks for the pesetas, with
        // VAT included only if lMuestraPta is on. A peseta ticket ignores it.
        EscribeConversion(j, nTotalPagado, moneda,
            !d.incluido() || terminal::activo(terminal::Param.lMuestraPta));
        j.linea();

        // Compared as text before the on/off test, so that 2 gives the Catalan line alone whatever
        // activo makes of it.
        if (terminal::Param.lGracias == u"2") {
            j.linea(s33 + A("    GRÀCIES PER LA SEVA VISITA"));
        } else if (terminal::activo(terminal::Param.lGracias)) {
            j.linea(blancos(8) + s33 + A("    GRACIAS POR SU VISITA"));
            j.linea(blancos(8) + s33 + A("    THANKS FOR YOUR VISIT"));
            if (terminal::activo(terminal::Param.lAlemán))
                j.linea(s33 + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
        }
        EscribeFirmaHuesped(j, s1, !cNombreHuesped.isEmpty());
        EscribeFinPapel(j);
        return {};
    }
};

Result<bool> escribe(DocumentoTexto &d)
{
    // The document's department, never the screen's.
    auto moneda = data::MonedaDpto(d.llamada->nDpto);
    if (!moneda.ok())
        return Result<bool>::failureOf(moneda);
    auto s1 = TrabajoTexto::size(1);
    if (!s1.ok())
        return Result<bool>::failureOf(s1);
    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Result<bool>::failureOf(s33);
    // Built only once the currency and both size codes are known, so a failure in any of them
    // leaves the job without a line of this layout.
    Antiguo antiguo(d, *moneda, *s1, *s33);
    if (const Status st = antiguo.escribe(); !st.ok())
        return Result<bool>::failureOf(st);
    // A ticket of this layout is either written whole or reported as a failure; false is never
    // returned.
    return true;
}

} // namespace

Status ImprimeTicketAntiguo(LlamadaTicketFinal &llamada)
{
    return ImprimeDocumentoTexto(llamada, { MaquetaTexto::Antiguo, false, {} }, escribe);
}

} // namespace kuz::printing::ticket
