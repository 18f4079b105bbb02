// The service ticket's start: the header with the department's header file, and the item lines.
#include "printing/ticket/TicketServicio.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Operaciones.h"
#include "hotel/EnlaceHotel.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/SeccionesTicketServicio.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;
using namespace texto;

namespace {

// With the other columns a line is 3 + 1 + 32 + 2 + 6 + 1 + 7 = 52 wide. Longer names are cut.
constexpr int kDescripcion = 32;

// Fills the fields that the header and the item lines read without checking, so it has to run
// before both.
Status iniciaValores(TicketServicio &t)
{
    const QSqlRecord &f = t.primera();
    auto club = Importe::fromVariant(f.value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return Status::failureOf(club);
    t.nDtoClub = *club;
    t.nDto = f.value(QStringLiteral("Dto")).toDouble();
    // The first payment's type is looked up only when invitations go at cost. With the switch off,
    // tipoPrimerPago keeps the value it started with.
    if (terminal::activo(terminal::Param.lInviCoste)) {
        auto tipo = data::TipoFormaPago(f.value(QStringLiteral("Fp0")).toInt(), t.dpto());
        if (!tipo.ok())
            return Status::failureOf(tipo);
        t.tipoPrimerPago = *tipo;
    }
    // Settles for the whole ticket whether the lines are valued at cost or at their price, going
    // by the first payment alone.
    t.invitacionCoste = t.tipoPrimerPago == data::Invitacion;
    // The document's department's currency, not the screen's.
    auto moneda = data::MonedaDpto(t.dpto());
    if (!moneda.ok())
        return Status::failureOf(moneda);
    t.moneda = *moneda;
    auto s1 = TrabajoTexto::size(1);
    if (!s1.ok())
        return Status::failureOf(s1);
    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Status::failureOf(s33);
    t.s1 = *s1;
    t.s33 = *s33;
    return {};
}

// The department's own header lines, when it is marked to print them. A file that cannot be
// read leaves them out and is logged: the ticket still prints.
Status ficheroCabecera(TicketServicio &t)
{
    auto marca = data::DptoImprimeCabeceraTicket(t.dpto());
    if (!marca.ok())
        return Status::failureOf(marca);
    // A department without the mark is no failure: the ticket goes on and the file is not opened.
    if (!*marca)
        return {};
    const QString ruta = terminal::Param.lRutaFicheroCabecera;
    const auto lineas = LeeFicheroPie(ruta);
    if (!lineas) {
        // The log takes the ticket's number and the delivery note's apart, with 0 for the one that
        // does not apply: delivery note 25 is logged as 0 and 25.
        const int numero = t.d->llamada->numDocumento;
        (void)data::registraErrorOperacion(terminal::ConexionBD(),
            QStringLiteral("FICHERO CABECERA"),
            QStringLiteral("No se puede leer el fichero de cabecera ") + ruta,
            t.d->albaran ? 0 : numero, t.d->albaran ? numero : 0);
        return {};
    }
    // The file's bytes go out as they were read, each line after the size code and without a
    // change of code page.
    for (const QByteArray &linea : *lineas)
        t.trabajo().linea(t.s1 + linea);
    return {};
}

// The guest's name found here stays in `t`, where the closing can read it.
Status cabecera(TicketServicio &t)
{
    TrabajoTexto &j = t.trabajo();
    const QSqlRecord &f = t.primera();

    // Never the document's customer.
    if (const Status st = EscribeAperturaTicket(j, t.dpto(), true); !st.ok())
        return st;
    if (const Status st = ficheroCabecera(t); !st.ok())
        return st;

    // Cancellations and modifications print as a plain copy: the mode is not shown.
    const QByteArray numero = R(QString::number(t.d->llamada->numDocumento), 9) + blancos(3);
    if (terminal::lLeeDeTemporal)
        j.linea(T("Factura   : ") + numero);
    else if (t.d->albaran)
        j.linea("Albaran   : " + numero);
    else
        j.linea("Ticket    : " + numero);
    j.linea("Mesa      : " + R(S(f.value(QStringLiteral("Mesa"))), 4) + blancos(9)
        + A(FechaColumna(f.value(QStringLiteral("Fecha")))) + " / "
        + A(HoraColumna(f.value(QStringLiteral("Hora")))));
    j.linea("Camarero  : " + R(S(f.value(QStringLiteral("Camarero"))), 4));

    const QVariant habitacion = f.value(QStringLiteral("Habitacion"));
    // The hotel link is asked only when the row names a room. Without one the name stays empty and
    // no room line prints.
    if (!S(habitacion).isEmpty())
        t.cNombreHuesped = hotel::NombreHuespedHabitacion(habitacion, t.dpto());
    if (!t.cNombreHuesped.trimmed().isEmpty())
        j.linea(j.oem(QStringLiteral("Habitación  : ") + S(habitacion) + QStringLiteral(" - ")
            + t.cNombreHuesped));

    j.linea(raya());
    j.linea(j.oem(QStringLiteral("Uni Descripción                ") + QString(10, u' ')
        + QStringLiteral("P/U    Sub.")));
    j.linea(raya());
    return {};
}

// Prints the lines and keeps two sums side by side: nTotal of the amounts and nBaseLineas of the
// same lines without VAT. At cost, both are built from the product's cost.
Status lineas(TicketServicio &t)
{
    TrabajoTexto &j = t.trabajo();
    const double v = t.d->nValorIva;
    // Above 1 the value is the factor already inside the prices, as in 1.07. A rate such as 0.07
    // leaves them without VAT.
    const bool incluido = v > 1;
    const bool sinIva = terminal::activo(terminal::Param.lInvitacionSinIva);
    const bool inv = t.invitacionCoste;
    const bool pta = t.moneda == u"PTA";
    const bool eur = t.moneda == u"EUR";
    // The first row decides for the whole ticket whether units print with decimals.
    const bool fraccion
        = !UnidadesEnteras(t.primera().value(QStringLiteral("Unidades")).toDouble());

    std::optional<std::vector<Importe>> cobrados;
    // An invitation at cost ignores what was charged, so the stored amounts are not read and
    // lineasCobradas ends up false.
    if (!inv) {
        auto leidos = CobradosDocumento(t.d->documento.lineas, t.nDto, t.nDtoClub);
        if (!leidos.ok())
            return Status::failureOf(leidos);
        cobrados = std::move(*leidos);
    }
    t.lineasCobradas = cobrados.has_value();
    size_t indice = 0;
    for (const QSqlRecord &r : t.d->documento.lineas) {
        const Importe *cobrado = cobrados ? &(*cobrados)[indice] : nullptr;
        // Has to move on for the lines skipped below as well, or the stored amounts would slip out
        // of step with the rows.
        ++indice;
        const double u = r.value(QStringLiteral("SumaDeUnidades")).toDouble();
        auto precio = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
        if (!precio.ok())
            return Status::failureOf(precio);
        const Importe p = *precio;
        const int cat = r.value(QStringLiteral("Categoria")).toInt();
        const int cod = r.value(QStringLiteral("Codigo")).toInt();
        const bool cargoInvitacion = S(r.value(QStringLiteral("TipoCargo"))).trimmed() == u"I";

        auto nombre = DescripcionLinea(r);
        if (!nombre.ok())
            return Status::failureOf(nombre);
        const QString desc = nombre->leftJustified(kDescripcion, u' ', true);

        // Free lines are left out, but for invitations and the menu's ("CARTA") lines.
        const bool carta = terminal::activo(terminal::Param.lTavon)
            && desc.toUpper().contains(QStringLiteral("CARTA"));
        if (p.isZero() && !cargoInvitacion && !carta)
            continue;

        const Importe importe = cobrado ? *cobrado : p.multiplica(u);
        Importe nCoste;
        if (inv) {
            auto coste = data::CosteCopaProducto(cat, cod);
            if (!coste.ok())
                return Status::failureOf(coste);
            nCoste = *coste;
            // A product at a free price may have no cost on record, and the price entered then
            // stands in for it. With lInvitacionSinIva on, the cost stays at zero.
            if (!sinIva && nCoste.isZero()) {
                auto libre = data::EsPrecioLibre(cat, cod);
                if (!libre.ok())
                    return Status::failureOf(libre);
                if (*libre)
                    nCoste = p;
            }
            t.nBaseLineas += nCoste.multiplica(u, 2);
        } else {
            // VAT inside the price is divided out line by line, to two decimals: 107 at 1.07 adds
            // 100. Otherwise the amount goes in as it is.
            t.nBaseLineas += incluido ? importe.divide(v, 2) : importe;
        }

        // Euro prices and amounts print whole; the totals keep the exact figures.
        const auto linea
            = [&](const QString &cantidad, int ancho, const QString &pu, const QString &suma) {
                  j.linea(j.oem(RT(cantidad, ancho) + u' ' + desc + QStringLiteral("  ") + RT(pu, 6)
                      + u' ' + RT(suma, 7)));
              };
        if (pta) {
            linea(Fmt(u, "#0"), 3, Fmt(p, "#,##0"), Fmt(importe, "#,##0"));
        } else if (eur && fraccion) {
            linea(Fmt(u, "0.00"), 3, Fmt(p, "#0"), Fmt(importe, "#0"));
        } else if (eur) {
            // The word takes 14 columns, the same as the unit price, the blank and the amount it
            // replaces (6 + 1 + 7). It is tested before the cost, so such a line shows no figures
            // even on an invitation at cost.
            if (cargoInvitacion && terminal::activo(terminal::Param.lBotonInvi))
                j.linea(j.oem(RT(Fmt(u, "#0"), 3) + u' ' + desc + QStringLiteral("  ")
                    + RT(QStringLiteral("INVITACION"), 14)));
            else if (inv)
                linea(Fmt(u, "#0"), 4, Fmt(nCoste), Fmt(nCoste.multiplica(u), "#0"));
            else if (u != 0)
                linea(Fmt(u, "#0"), 3, Fmt(p, "#0"), Fmt(importe, "#0"));
        }

        // At cost the running total is rounded to cents after each line. Otherwise the amounts are
        // added as they are. This runs even for a line that printed nothing, as with zero units.
        if (inv)
            t.nTotal = (t.nTotal + nCoste.multiplica(u)).redondea(2);
        else
            t.nTotal += importe;
    }
    j.linea(raya());
    // Keeps the sum of the lines as it stands here, apart from nTotal.
    t.sumaLineas = t.nTotal;
    return {};
}

} // namespace

// Runs the three steps on one shared `t`, each relying on what the one before left in it, and
// stops at the first failure. `t.d` must be set beforehand, since the first step already reads the
// document through it.
Status EscribeInicioTicketServicio(TicketServicio &t)
{
    for (const auto &paso : { iniciaValores, cabecera, lineas })
        if (const Status st = paso(t); !st.ok())
            return st;
    return {};
}

// Start and closing work on the same `t`, so the sums, currency and guest's name gathered by the
// first are there for the second. A failure in the start means the closing is not written.
Status ImprimeTicketServicio(LlamadaTicketFinal &llamada)
{
    OpcionesTexto opciones;
    opciones.maqueta = MaquetaTexto::Servicio;
    opciones.impresoraPredeterminada = true;
    opciones.agrupacion.porDescuentoLinea = false;
    return ImprimeDocumentoTexto(llamada, opciones, [](DocumentoTexto &d) -> Result<bool> {
        // Made anew for each document, so no sum carries over from another one.
        TicketServicio t;
        t.d = &d;
        if (const Status st = EscribeInicioTicketServicio(t); !st.ok())
            return Result<bool>::failureOf(st);
        return EscribeCierreTicketServicio(t);
    });
}

} // namespace kuz::printing::ticket
