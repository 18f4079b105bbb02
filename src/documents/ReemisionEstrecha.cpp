/*
 * Reprints a ticket or delivery note of the history as text 35 columns wide. The request becomes a
 * query, ImprimeDocumentoTexto hands the document found to a callback, and the callback writes the
 * copy into the job and passes on how many copies to send. The writing runs in fixed steps
 * (header, lines, totals, payments, closing) sharing one Estrecho: the lines leave their sum there
 * for the totals, and the payments leave the number of copies. The first step that fails ends the
 * writing, and the user gets a notice.
 */
#include "documents/ReemisionEstrecha.h"

#include "common/Avisos.h"
#include "data/cobro/BrutoCobro.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "dialogs/VisorListado.h"
#include "documents/Cabecera2.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/ticket/DocumentoTexto.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "printing/ticket/TicketComprimido.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::documents {

using platform::Importe;
using platform::Result;
using platform::Status;
using printing::Perfil;
using printing::TrabajoTexto;
namespace bill = printing::bill;
using namespace printing::ticket;
using namespace printing::ticket::texto;

namespace {

// Width of the ruled lines only. The other widths are written out line by line, so changing this
// alone does not make the copy wider or narrower.
constexpr int kAncho = 35;

// The tax name of the narrow copy: its own, for this copy only; the terminal's cImpuesto stays
// for every other print.
const QString kImpuestoEstrecho = QStringLiteral("I.V.A.");

// One narrow copy being written.
struct Estrecho
{
    const CopiaEstrecha &copia;
    TrabajoTexto &j;
    const QSqlRecord &f; // the first row: header, discounts, customer and payments
    int dpto = 0;
    double v = 0; // nIvaDpto
    QByteArray s1, s33;
    Importe total; // nTotalTiquet
    int copias = 0;

    bool incluido() const { return v >= 1; }
};

// Reads a money column. On failure st takes the error and the amount comes back as zero, so
// callers must look at st before using it; on success st is left as it was.
Importe importe(const QSqlRecord &f, const char *columna, Status &st)
{
    auto a = Importe::fromVariant(f.value(QLatin1String(columna)), Importe());
    if (!a.ok()) {
        st = Status::failureOf(a);
        return {};
    }
    return *a;
}

Status cabecera(Estrecho &e)
{
    TrabajoTexto &j = e.j;
    const QSqlRecord &f = e.f;
    if (!Perfil.cImpInicializar.trimmed().isEmpty())
        j.linea(C(Perfil.cImpInicializar));

    PeticionCabecera2 p;
    p.departamento = e.dpto;
    p.lNif = true;
    p.lDir = Perfil.nImpLineas == 0;
    p.nCliente = f.value(QStringLiteral("Fk_IdCliente")).toInt();
    p.cTmp = e.copia.destino;
    p.cDpto = e.copia.cDpto;
    p.soloFichero = true;
    if (const Status st = Cabecera2(j, p); !st.ok())
        return st;

    // The word follows the rows' own ticket number, whichever number found them.
    const bool factura = f.value(QStringLiteral("N_Tiquet")).toInt() != 0;
    j.linea(T(factura ? "Factura: " : "Albaran: ") + R(QString::number(e.copia.numero), 9));
    j.linea("Mesa: " + R(S(f.value(QStringLiteral("Mesa"))), 4) + blancos(3)
        + A(FechaColumna(f.value(QStringLiteral("Fecha")))) + " / "
        + A(HoraColumna(f.value(QStringLiteral("Hora")))));
    j.linea("Camarero: " + R(S(f.value(QStringLiteral("Camarero"))), 4));
    const QString nombre = S(f.value(QStringLiteral("Nombre")));
    // Room and guest share one line, left out when the name is blank, even if the row has a room.
    if (!nombre.trimmed().isEmpty())
        j.linea(j.oem(QStringLiteral("Habitación  : ") + S(f.value(QStringLiteral("Habitacion")))
            + QStringLiteral(" - ") + nombre));
    EscribeTitulosCompactos(j);
    return {};
}

Status lineas(Estrecho &e)
{
    auto suma = EscribeLineasCompactas(e.j, e.copia.documento->filas, false);
    if (!suma.ok())
        return Status::failureOf(suma);
    e.total = *suma;
    return {};
}

// The totals of the department's price mode. With VAT added the base is the lines' sum and the
// tax its rate's share, the total line showing the base.
Status totales(Estrecho &e)
{
    TrabajoTexto &j = e.j;
    Status st;
    const Importe club = importe(e.f, "DtoClub", st);
    if (!st.ok())
        return st;
    const QString tasa
        = bill::EtiquetaImpuesto(kImpuestoEstrecho, bill::TasaIva(e.v, e.incluido()), false);
    if (!club.isZero()) {
        // The club discount comes off before base and tax are worked out, so both belong to the
        // reduced sum. With VAT included it is grossed up first: at v = 1.10 a DtoClub of 10.00 is
        // printed as 11.00, lines of 110.00 leave a total of 99.00, and that splits into 90.00
        // base and 9.00 tax.
        const Importe dto = e.incluido() ? bill::PorFactor(club, e.v, 4) : club;
        j.linea(blancos(20) + "Dto. Club :" + R(Fmt(dto), 21) + " -");
        e.total -= dto;
    }
    const Importe base = e.incluido() ? data::DesglosaIva(e.total, e.v).base : e.total;
    const Importe impuesto
        = e.incluido() ? data::DesglosaIva(e.total, e.v).cuota : bill::PorFactor(e.total, e.v);
    j.linea(blancos(3) + "Base Imp. :" + R(Fmt(base), 21));
    j.linea(blancos(3) + L(tasa, 10) + ":" + R(Fmt(impuesto), 21));
    j.linea(raya(kAncho));
    j.linea("Total Euros " + L(tasa, 8) + " Inc: " + R(e.s33 + A(Fmt(e.total)), 9));
    if (e.incluido())
        j.linea(raya(kAncho));
    return {};
}

// The slots by kind, place and price mode: cash and card with their VAT as the charge stored it
// (added on top: the profile's copies), the first room charge too, invitations with who
// authorised them.
Status pagos(Estrecho &e, const QList<SlotTiquet> &cobros)
{
    TrabajoTexto &j = e.j;
    // The two tests differ only at v = 1: there totales splits the VAT out, while the slots take
    // the layout of added VAT and can set e.copias.
    const bool arriba = e.v > 1; // the slots ask for above 1, the totals for at least 1
    for (const SlotTiquet &s : cobros) {
        auto tipo = data::TipoFormaPago(s.formaPago, e.dpto);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        // Kinds outside this range print nothing. The test leans on the order of the enum, and a
        // kind added between the two ends without its own case would print through default, as an
        // invitation does.
        if (*tipo < data::Efectivo || *tipo > data::Invitacion)
            continue;
        auto descripcion = data::DescripcionFormaPago(s.formaPago, e.dpto);
        if (!descripcion.ok())
            return Status::failureOf(descripcion);
        const QByteArray desc = TrabajoTexto::fit(j.oem(*descripcion), QStringLiteral("I"), 10);
        // Goes by the slot's own indice, not by its place in the list: when slot 0 is absent or
        // skipped above, no line carries the payment heading.
        const bool primero = s.indice == 0;
        switch (*tipo) {
        case data::Efectivo:
        case data::Tarjeta: {
            const QString a = Fmt(data::BrutoCobro(s.importe, s.conIva, e.v));
            if (primero)
                j.linea(e.s1 + (arriba ? "F. Pago: " : "F.Pago: ") + desc + ": "
                    + R(e.s33 + A(a), arriba ? 13 : 11));
            else
                j.linea(blancos(arriba ? 3 : 5) + desc + ": " + R(a, 21));
            if (!arriba)
                e.copias = Perfil.nImpCopias;
            break;
        }
        case data::Habitacion:
            if (primero) {
                const QString a = Fmt(data::BrutoCobro(s.importe, s.conIva, e.v));
                if (arriba)
                    j.linea("F.Pago: "
                        + A(QStringLiteral("Hab./Sal. ") + RT(s.habitacion, 4)
                            + QStringLiteral(" :"))
                        + R(e.s33 + A(a), 10) + '\0');
                else
                    j.linea(e.s1 + "F.Pago: "
                        + A(QStringLiteral("Hab./Sal.") + RT(s.habitacion, 4) + QStringLiteral(":"))
                        + R(e.s33 + A(a), 9) + '\0');
            } else {
                j.linea(j.oem(QString(10, u' ') + QStringLiteral("Hab./Sal. ") + RT(s.habitacion, 4)
                    + QStringLiteral(" :") + RT(Fmt(s.importe, arriba ? "0.00" : "#,0"), 21)));
            }
            break;
        default:
            j.linea(blancos(5) + (primero ? A("Forma de Pago: ") : QByteArray()) + desc + ":"
                + R(Fmt(s.importe), 21));
            j.linea(AutorizacionSlot(j, s));
            break;
        }
    }
    j.linea();
    return {};
}

Status cierre(Estrecho &e)
{
    TrabajoTexto &j = e.j;
    const double dto = e.f.value(QStringLiteral("Dto")).toDouble();
    // Discount and tips are only shown here: the total is already printed and neither changes
    // e.total. A discount of zero or below and tips of zero leave no line.
    if (dto > 0) {
        j.linea();
        j.linea(blancos(3) + "Descuento :" + R(Fmt(dto, "0.00"), 21) + "%");
        j.linea();
    }
    Status st;
    const Importe tips = importe(e.f, "Tips", st);
    if (!st.ok())
        return st;
    if (!tips.isZero()) {
        j.linea();
        j.linea(blancos(11) + T("Otros Servicios   : ") + R(Fmt(tips), 21));
        j.linea();
    }
    j.linea();
    j.linea(e.s33 + "    GRACIAS POR SU VISITA");
    EscribeFirmaHuesped(j, e.s1, !S(e.f.value(QStringLiteral("Nombre"))).isEmpty(), 2);
    // Has to stay last: on continuous paper it writes the cut, and text after it would fall
    // outside the copy.
    EscribeFinPapel(j, false, 0);
    return {};
}

} // namespace

Result<int> EscribeTicketEstrecho(const CopiaEstrecha &copia, TrabajoTexto &trabajo)
{
    // The document must have a row, as at(0) below takes the header data from the first one; the
    // assert checks this in debug builds only.
    Q_ASSERT(copia.documento && !copia.documento->vacio());
    auto s1 = TrabajoTexto::size(1);
    if (!s1.ok())
        return Result<int>::failureOf(s1);
    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Result<int>::failureOf(s33);
    const QSqlRecord &f = copia.documento->filas.at(0);
    Estrecho e { copia, trabajo, f, f.value(QStringLiteral("Departamento")).toInt(), copia.nIvaDpto,
        *s1, *s33, {}, 0 };
    // The slots are read before anything is written, as the sizes are: a failure up to here leaves
    // trabajo untouched.
    auto cobros = SlotsTiquet(f);
    if (!cobros.ok())
        return Result<int>::failureOf(cobros);

    // The order matters beyond the layout: lineas sets e.total, and totales takes the club
    // discount off it and splits it.
    for (const auto &paso : { cabecera, lineas, totales }) {
        if (const Status st = paso(e); !st.ok())
            return Result<int>::failureOf(st);
    }
    // Without payment slots one line takes their place: the VAT rate when v is above 1 (1.10
    // prints 10.00%), else a blank one.
    if (!cobros->isEmpty()) {
        if (const Status st = pagos(e, *cobros); !st.ok())
            return Result<int>::failureOf(st);
    } else if (e.v > 1) {
        trabajo.linea(blancos(11) + L(kImpuestoEstrecho, 5) + " ("
            + R(Fmt(bill::TasaIva(e.v, true), "0.00"), 5) + "%)");
    } else {
        trabajo.linea();
    }
    if (const Status st = cierre(e); !st.ok())
        return Result<int>::failureOf(st);
    return e.copias;
}

ResultadoReemision ReemiteTicketEstrecho(QWidget *, const PeticionReemision &peticion)
{
    const SeleccionAnalisis &sel = peticion.seleccion;
    ResultadoReemision resultado;
    resultado.albaran = peticion.albaran;

    ReemisionHistoria h;
    h.consulta.tabla = TablaDocumento::TiraZ;
    // Department 0 in the request means none was named, and the window's choice is used; a request
    // for 3 searches department 3 whatever the window shows.
    h.consulta.departamento
        = peticion.departamento != 0 ? std::optional(peticion.departamento) : sel.departamento();
    // The number is looked for among tickets or among delivery notes according to what the window
    // lists; peticion.albaran does not enter the search.
    h.consulta.seleccion
        = { sel.esTickets() ? SeleccionDocumento::Tiquet : SeleccionDocumento::Albaran,
              peticion.tiquet };
    // From the window's first date on: the first document (hotel date, then department) found.
    h.consulta.fechas = FechasDocumento::aPartirDe(sel.cFecha);
    h.cImp = sel.cImp;
    // The default printer takes the copy even when the window shows the screen.
    h.conPantalla = !terminal::activo(terminal::Param.lImpresoraPred);
    h.conPagina = false;
    h.muestra = [](const TrabajoTexto &t) {
        dialogs::VisorListado::muestra(t.bytes(), t.codigoPagina(), QStringLiteral("Ticket"));
    };

    CopiaEstrecha copia;
    copia.numero = peticion.tiquet;
    copia.cDpto = sel.cDpto;
    LlamadaTicketFinal llamada;
    OpcionesTexto opciones;
    opciones.historia = std::move(h);
    const Status st = ImprimeDocumentoTexto(llamada, opciones, [&copia](DocumentoTexto &d) {
        // The document lives in d, so copia may point at it only while this callback runs.
        copia.documento = &d.documento;
        copia.nIvaDpto = d.nValorIva;
        // An empty printer string means the copy goes to the screen, and the header needs that
        // spelled out.
        copia.destino = d.destino.cadena.isEmpty() ? printing::kPorPantalla : d.destino.cadena;
        auto copias = EscribeTicketEstrecho(copia, d.trabajo);
        if (!copias.ok())
            return Result<bool>::failureOf(copias);
        d.copias = *copias;
        return Result<bool>(true);
    });
    // The user is told here, and resultado goes back the same as after a printed copy.
    if (!st.ok())
        common::MuestraAviso(
            st.error(), QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
    return resultado;
}

void registraReemisionEstrecha()
{
    registraRutinaReemision(kReemiteTicketEstrecho, ReemiteTicketEstrecho);
}

} // namespace kuz::documents
