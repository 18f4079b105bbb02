/*
 * Paints a closed document on a page device and builds a separate text job alongside it, whose
 * bytes are the result. The drawing stages share one Tiquet and run in a fixed order: logo,
 * header, lines, totals, payments, foot, fiscal block. Each stage leaves values for later ones:
 * the lines sum the gross and the base, the totals rewrite the sum after discounts, and the
 * payments and foot read what is left. `en`, `derecha` and `blanco` act on the page, while `linea`
 * adds to the text job. A stage that fails ends the run, and the page document is killed.
 */
#include "printing/ticket/TiquetNuevo.h"

#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "common/Texto.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Totales.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "printing/CabeceraTicket.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/CalculosPago.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/CabeceraPagina.h"
#include "printing/ticket/QrDocumento.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "printing/ticket/TrazoPagina.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QImage>
#include <QSqlRecord>

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;

using texto::Fmt;
using texto::TQ;

namespace {

// Unwraps a Result into a local called `var`, or returns its failure from the enclosing function.
// It expands to several statements, so it needs braces after an `if`, and a lambda that uses it
// must return Status or a type the failure converts to.
#define KUZ_VALOR(var, expr)                                                                       \
    auto var##_r = (expr);                                                                         \
    if (!var##_r.ok())                                                                             \
        return Status::failureOf(var##_r);                                                         \
    auto var = *var##_r

// The amount 1. lComida and lBebida are compared with it for exact equality, so a value such as 10
// does not match.
const Importe kUno = Importe::fromUnits(Importe::kEscala);

QString texto(const QSqlRecord &r, const QString &columna)
{
    return TextoColumna(r, columna);
}

Result<Importe> importe(const QSqlRecord &r, const QString &columna)
{
    return ImporteColumna(r, columna);
}

// Fits a value into `ancho` columns with spaces as filler. The text lines are built from such
// fixed widths, so changing one width shifts the rest of that line.
QString A(const QVariant &v, const char *alineacion, int ancho)
{
    return common::AjustaTexto(v, QLatin1String(alineacion), ancho, QStringLiteral(" "));
}

// The line cases, first match in order. Each condition is wanted on, off, or not looked at.
enum class Q : char { X, Si, No };
// One row of the line table. A condition left out keeps Q::X and is not looked at, so a row names
// just what it depends on. Designated initializers must follow the order of the fields here.
struct CasoLinea
{
    // The key `lineas` compares to choose a layout. A name with no branch there would print
    // nothing.
    const char *caso;
    Q enteras = Q::X; // the units' text holds no decimal comma
    Q h5000 = Q::X; // lImpH5000
    Q costeLleno = Q::X; // an invitation valued at cost while a close prints
    Q costePlano = Q::X; // an invitation valued at cost
    Q unaFila = Q::X; // the document has exactly one grouped line
    Q conUnidades = Q::X;
    Q conDto = Q::X; // the line's amount after its discount is not 0
    Q precio0Oculto = Q::X; // lNoImprimirPrecio0 and a zero price
    Q invitacion = Q::X; // TipoCargo "I" under lBotonInvi
    Q noImprimir = Q::X; // ProductoNoImprimir
    Q abierto0 = Q::X; // the open total is 0
};
// The order decides where rows overlap: W1 wins for whole units under lImpH5000, and discounted W7
// comes before plain W8. Among several ordinary lines, 2 units at 3.00 fall to W8 and print 6.00;
// discounted to 5.40 they stop at W7. Fractional units end in F1 or F2. A whole-unit combination
// that no row accepts is not printed, for example an undiscounted product marked as not to print
// in a document of several lines.
constexpr CasoLinea kCasosLinea[] = {
    { .caso = "W1", .enteras = Q::Si, .h5000 = Q::Si },
    { .caso = "W2", .enteras = Q::Si, .costeLleno = Q::Si },
    { .caso = "W3", .enteras = Q::Si, .unaFila = Q::Si, .conUnidades = Q::Si, .conDto = Q::Si },
    { .caso = "W4", .enteras = Q::Si, .unaFila = Q::Si, .conUnidades = Q::Si },
    { .caso = "W5", .enteras = Q::Si, .unaFila = Q::Si, .conUnidades = Q::No, .abierto0 = Q::Si },
    { .caso = "W6",
        .enteras = Q::Si,
        .unaFila = Q::No,
        .conUnidades = Q::Si,
        .precio0Oculto = Q::No,
        .invitacion = Q::Si },
    { .caso = "W7",
        .enteras = Q::Si,
        .unaFila = Q::No,
        .conUnidades = Q::Si,
        .conDto = Q::Si,
        .precio0Oculto = Q::No },
    { .caso = "W8",
        .enteras = Q::Si,
        .unaFila = Q::No,
        .conUnidades = Q::Si,
        .precio0Oculto = Q::No,
        .noImprimir = Q::No },
    { .caso = "W9",
        .enteras = Q::Si,
        .unaFila = Q::No,
        .conUnidades = Q::Si,
        .precio0Oculto = Q::Si,
        .invitacion = Q::Si },
    { .caso = "W10", .enteras = Q::Si, .unaFila = Q::No, .conUnidades = Q::No, .abierto0 = Q::Si },
    { .caso = "F1", .enteras = Q::No, .costePlano = Q::No },
    { .caso = "F2", .enteras = Q::No, .costePlano = Q::Si },
};

// The facts of one line, under the same names as the conditions in CasoLinea. A new condition
// needs a field in both structs and a test in casoDeLinea, or the table would ignore it.
struct RasgosLinea
{
    bool enteras, h5000, costeLleno, costePlano, unaFila, conUnidades, conDto, precio0Oculto,
        invitacion, noImprimir, abierto0;
};

// Q::X accepts either value. Otherwise the wanted state must equal the fact: Q::No with false
// gives false == false, which is a match.
bool cumple(Q q, bool v)
{
    return q == Q::X || (q == Q::Si) == v;
}

// Returns the first row whose conditions hold together, or null when none does. The caller turns
// null into a null QString, which equals none of the layout names.
const char *casoDeLinea(const RasgosLinea &r)
{
    for (const CasoLinea &c : kCasosLinea)
        if (cumple(c.enteras, r.enteras) && cumple(c.h5000, r.h5000)
            && cumple(c.costeLleno, r.costeLleno) && cumple(c.costePlano, r.costePlano)
            && cumple(c.unaFila, r.unaFila) && cumple(c.conUnidades, r.conUnidades)
            && cumple(c.conDto, r.conDto) && cumple(c.precio0Oculto, r.precio0Oculto)
            && cumple(c.invitacion, r.invitacion) && cumple(c.noImprimir, r.noImprimir)
            && cumple(c.abierto0, r.abierto0))
            return c.caso;
    return nullptr;
}

// The state of one print. `doc`, `cx` and `fila` are references, so the document and the context
// must outlive it. The constructor takes row 0 at once, which is why DibujaTiquetNuevo leaves on
// an empty document before building one.
struct Tiquet : TrazoPagina
{
    const DocumentoCerrado &doc;
    const ContextoTiquetNuevo &cx;
    const QSqlRecord &fila;
    // The text job. What goes in here does not appear on the page: its bytes go back to the
    // caller, and its file can be handed to the logo program.
    TrabajoTexto aparte;
    // The font that the header and the large total return to. It is assigned after construction
    // and must be set before `dibuja` runs.
    FuentePagina base;
    NumerosTiquetNuevo num;
    // Holds the tax in one of two forms. Above 1 it is a factor for prices that include tax, such
    // as 1.10; below 1 it is a fraction added on top, such as 0.10. The comparisons with 1 in the
    // stages choose the arithmetic by this.
    double nIvaDpto = 0;
    // The club discount as an amount, without tax: it is taken off the net base before the factor
    // is applied.
    Importe nDtoClub;
    // The ticket discount as a percentage, so 10 means 10 %. Zero turns off the ticket discount
    // steps.
    double nDtoTiquet = 0;
    // Starts as the sum of the lines before discount, then `totales` replaces it with the amount
    // after discount. With tax on top it stays without tax, and the tax is added where the total
    // is printed.
    Importe nTotalTiquet;
    // The sum that discounts start from: without tax when prices include it, and the plain sum of
    // the lines when tax goes on top.
    Importe nTotalBase;
    Importe nImporteDto;
    // Every line printed as its charge stored it, its discounts off, and those amounts summed.
    bool cobradoGuardado = false;
    Importe nTotalGuardado;
    // Rewritten by several stages. The value left by the last payment slot visited decides whether
    // the foot file is printed.
    int nFormaPago = 0;
    // The type of the first payment method. `lineas` sets it under lInviCoste, before `totales`
    // reads it and then sets it again for every ticket.
    int nTipoPago0 = 0;
    Importe nImportePago;
    // Filled by the header for a document with a room, and replaced in `pagos` by the room text of
    // a first-slot invitation. `pie` checks whether it is empty before printing the signature.
    QString cNombreHuesped;
    QString cMoneda;

    Tiquet(DispositivoPagina &dispositivo, const DocumentoCerrado &documento,
        const ContextoTiquetNuevo &contexto)
        : TrazoPagina { dispositivo, kAltoImprimibleTiquet }
        , doc(documento)
        , cx(contexto)
        , fila(documento.filas.at(0))
        , aparte(CodigoPaginaCargada())
        , num(NumerosDocumento(documento))
    { }

    void regla(double hasta, double alto) { ImprimeLinea(d, 0, hasta, alto); }
    // Text is encoded for the job before it is added. The byte overload adds its input as it
    // stands, so printer sequences already joined to the text are not encoded again.
    void linea(const QString &t) { aparte.linea(aparte.oem(t)); }
    void linea(const QByteArray &b) { aparte.linea(b); }
    static Result<QByteArray> size(int n) { return TrabajoTexto::size(n); }

    Status logo();
    Status cabecera();
    Status lineas();
    Status totales();
    Status totalesIncluido();
    Status totalesSinIva();
    Status pagos();
    Status pie();
    Status ticketBai();

    // With this window active, `pagos` leaves out payment lines that the customer's ticket would
    // carry.
    bool ventasDelante() const { return cx.ventanaActiva == u"fKUZ"; }
    // The rate label: the tax's name, the rate and "%".
    QString tasa(bool incluido) const
    {
        return bill::EtiquetaImpuesto(
            terminal::Param.cImpuesto, bill::TasaIva(nIvaDpto, incluido), false);
    }
};

// A zero or null N_Tiquet means the document is a delivery note, whose number fills both fields:
// N_Tiquet 0 with Albaran 57 gives 57 and 57. With N_Tiquet 120 just nTiquet is set, and later
// code tells the two kinds apart by testing nAlbaran.
NumerosTiquetNuevo numerosDe(const QSqlRecord &f)
{
    NumerosTiquetNuevo n;
    const int ticket = f.value(QStringLiteral("N_Tiquet")).toInt();
    const int albaran = f.value(QStringLiteral("Albaran")).toInt();
    if (ticket == 0) {
        n.nTiquet = albaran;
        n.nAlbaran = albaran;
    } else {
        n.nTiquet = ticket;
    }
    return n;
}

// With no active path this succeeds and draws nothing, so the header starts at the top. A path
// that is set but gives no readable image fails the whole ticket.
Status Tiquet::logo()
{
    const QString ruta = terminal::Param.lRutaImagenPieTicket;
    if (!terminal::activo(ruta))
        return {};
    const QImage imagen(platform::Paths::map(ruta));
    if (imagen.isNull())
        return Status::failure(QStringLiteral("No se puede dibujar el logo «%1»").arg(ruta));
    d.paintPicture(imagen, 0, 0, 5, 2);
    blanco(8);
    return dispositivo();
}

// Draws the business header, the document's data, the customer and the column headings. It also
// fixes cNombreHuesped, so it has to run before `pie`.
Status Tiquet::cabecera()
{
    PeticionCabecera p;
    p.departamento = cx.nDpto;
    p.lImprimeNif = true;
    p.lRollo = true;
    p.cliente.idCliente = fila.value(QStringLiteral("Fk_IdCliente")).toInt();
    KUZ_PRUEBA(DibujaCabeceraLaser(d, p));
    // The business header is drawn on the same device, so the ticket's font is put back here and
    // the lines below do not depend on the one it left.
    d.setFuente(base);

    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    ValoresCabeceraPagina v;
    // A delivery note's number takes precedence over nTiquet. When both are zero no number is
    // assigned, so a 0 is not printed as one.
    const int numero = num.nAlbaran != 0 ? num.nAlbaran : num.nTiquet;
    if (numero != 0)
        v.numero = QString::number(numero);
    v.camarero = texto(fila, QStringLiteral("Camarero"));
    v.comensales = texto(fila, QStringLiteral("Comensales"));
    // The table line is left out under lImpH5000 and under lAmpliaMesa. The same flag holds back
    // the diagnostic notice of the date.
    v.lineaMesa = !h5000 && !terminal::activo(terminal::Param.lAmpliaMesa);
    v.mesa = texto(fila, QStringLiteral("Mesa"));
    v.fecha
        = fila.value(QStringLiteral("FechaHotel")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.lineaMesa)
        terminal::AvisoPrueba(v.fecha);
    DibujaLineasCabecera(d, kCabeceraTiquetNuevo, v);

    const QString habitacion = texto(fila, QStringLiteral("Habitacion"));
    // With the front-desk SQL connection the name comes from the first payment slot, otherwise
    // from the document's own Nombre. Without a room the name stays empty, so no customer line is
    // printed.
    if (!habitacion.isEmpty())
        cNombreHuesped = terminal::RutasHotelEnCurso().conexionFrontSQL
            ? texto(fila, QStringLiteral("Nom0"))
            : texto(fila, QStringLiteral("Nombre"));
    if (!cNombreHuesped.trimmed().isEmpty()) {
        const QString hab = habitacion + QStringLiteral(" - ") + cNombreHuesped;
        if (h5000) {
            linea(QString(5, u' ') + QStringLiteral("Hab: ") + hab);
        } else {
            negrita(true);
            en(0, TQ(QStringLiteral("Cliente: ")));
            negrita(false);
            en(1.5, hab, true);
        }
    }
    blanco();
    regla(TamanoLineaLaser(), 0.02);

    // Under lImpH5000 the headings go to the text job, where W1 puts the whole-unit lines.
    // Otherwise they are painted at fixed page positions.
    if (h5000) {
        linea(QString(5, u' ')
            + TQ(QStringLiteral("Uni  Descripción           ") + QString(10, u' ')
                + QStringLiteral("P/U    Eur.")));
    } else {
        negrita(true);
        en(0, QStringLiteral("Uni"));
        en(1.0, QStringLiteral("Concepto"));
        en(4.8, QStringLiteral("Precio"));
        en(6.0, QStringLiteral("Importe"), true);
        negrita(false);
    }
    regla(TamanoLineaLaser(), 0.02);
    blanco();
    return dispositivo();
}

// For each line: finds its description and price, adds to the base, works out the amount after
// discount, chooses a layout and adds to the total. Printing and adding are separate, so a line
// whose combination has no layout still counts in the sums.
Status Tiquet::lineas()
{
    const auto &P = terminal::Param;
    const bool inviCoste = terminal::activo(P.lInviCoste);
    const bool h5000 = terminal::activo(P.lImpH5000);
    // The open total comes from the payment being closed or from the sales screen. Here it just
    // decides whether lines with zero units are printed, in cases W5 and W10.
    const Importe abierto = cx.lLeeDeTemporal ? cx.cobro.lTotal : cx.totalVentas;
    const bool unaFila = doc.lineas.size() == 1;
    const double pctComida = cx.cobro.lComida.toDouble();
    const double pctBebida = cx.cobro.lBebida.toDouble();
    nTotalBase = Importe();
    // Starts true when there are lines and some discount, and one line without a usable stored
    // amount turns it off for the rest. With two stored lines out of three the totals fall back to
    // computing the discount, and the partial sum in nTotalGuardado is not used.
    cobradoGuardado = !doc.lineas.isEmpty() && (nDtoTiquet > 0 || !nDtoClub.isZero());
    nTotalGuardado = Importe();
    for (const QSqlRecord &l : doc.lineas) {
        const int cat = l.value(QStringLiteral("Categoria")).toInt();
        const int cod = l.value(QStringLiteral("Codigo")).toInt();
        QString desc = texto(l, QStringLiteral("Desc"));
        // The catalogue is asked when the stored description is null. An empty but non-null one is
        // kept as it is.
        if (l.value(QStringLiteral("Desc")).isNull()) {
            KUZ_VALOR(catalogo, data::DescripcionProducto(cat, cod));
            desc = catalogo;
        }
        const QString cDescripcion = common::AjustaCampo(desc, QStringLiteral("I"), 25, u' ');
        // The payment type is needed here, before `totales` loads it for the ticket, because it
        // decides whether the lines are valued at cost.
        if (inviCoste) {
            nFormaPago = fila.value(QStringLiteral("Fp0")).toInt();
            KUZ_VALOR(tipo, data::TipoFormaPago(nFormaPago, cx.nDpto));
            nTipoPago0 = tipo;
        }
        // A line without an amount is passed over, with no print and nothing added, unless
        // lTIncluido is "1".
        if (l.value(QStringLiteral("Importe")).isNull() && P.lTIncluido != u"1")
            continue;
        KUZ_VALOR(precio, importe(l, QStringLiteral("Importe")));
        const double unidades = l.value(QStringLiteral("SumaDeUnidades")).toDouble();
        // Valuing at cost needs both lInviCoste and an invitation as first payment. The stricter
        // flag below adds that a close is printing, and it is the one that moves the ticket's
        // total.
        const bool costePlano = inviCoste && nTipoPago0 == data::Invitacion;
        const bool costeLleno = costePlano && cx.lLeeDeTemporal;
        const Importe bruto = bill::PorFactor(precio, unidades);

        Importe nCosteLinea;
        // With tax included, the base has to shed it: 2 units at 5.50 give 11.00, and with factor
        // 1.10 they add 10.00. An invitation's cost is added without dividing, as an amount that
        // carries no tax.
        if (nIvaDpto > 1) {
            if (!costeLleno) {
                nTotalBase += bill::EntreFactor(bruto, nIvaDpto);
            } else {
                KUZ_VALOR(coste, data::CosteCopaProducto(cat, cod));
                KUZ_VALOR(libre, data::EsPrecioLibre(cat, cod));
                if (P.lInvitacionSinIva == u"0" && libre && coste.isZero()) {
                    nCosteLinea = bruto;
                    nTotalBase += bruto;
                } else {
                    nCosteLinea = coste;
                    nTotalBase += bill::PorFactor(coste, unidades);
                }
            }
        } else if (!costePlano) {
            // Tax is added later in this mode, so the gross amount is already the base.
            nTotalBase += bruto;
        } else {
            KUZ_VALOR(coste, data::CosteCopaProducto(cat, cod));
            // A product with no cost falls back to its sale price, so the invitation is not shown
            // with a value of zero.
            nCosteLinea = coste.isZero() ? precio : coste;
            nTotalBase += coste.isZero() ? bill::PorFactor(precio, unidades, 4)
                                         : bill::PorFactor(coste, unidades);
        }

        // Zero stands for "no discounted amount" and sets `conDto` to false, which keeps the line
        // out of layouts W3 and W7.
        Importe nImporteConDto;
        // The ticket percentage takes precedence over the club discount. It is taken from the net
        // amount and the tax is then put back: 11.00 at factor 1.10 is 10.00, less 10 % is 9.00,
        // and 9.90 is printed.
        if (nDtoTiquet > 0) {
            const Importe linea = bill::EntreFactor(bruto, nIvaDpto);
            nImporteConDto
                = bill::PorFactor(linea - bill::ImporteDescuento(linea, nDtoTiquet), nIvaDpto);
        } else if (!nDtoClub.isZero() && !l.value(QStringLiteral("NoAplicaDto")).toBool()) {
            // The club percentages apply to the net amount, so tax included in the price is
            // removed first. A line marked NoAplicaDto does not get this far and keeps zero.
            const Importe g = nIvaDpto > 1 ? bill::EntreFactor(bruto, nIvaDpto) : bruto;
            if (pctComida > 0) {
                KUZ_VALOR(fraccion, data::FraccionComida(cat, cod));
                const Importe parte = bill::PorFactor(g, fraccion);
                nImporteConDto
                    = parte.isZero() ? Importe() : parte - bill::ImporteDescuento(parte, pctComida);
                if (!parte.isZero() && nIvaDpto > 1)
                    nImporteConDto = bill::PorFactor(nImporteConDto, nIvaDpto);
            }
            if (pctBebida > 0) {
                KUZ_VALOR(fraccion, data::FraccionBebida(cat, cod));
                const Importe parte = bill::PorFactor(g, fraccion);
                // The drink part keeps the discount itself.
                nImporteConDto = parte.isZero()
                    ? Importe()
                    : bill::PorFactor(bill::ImporteDescuento(parte, pctBebida),
                        nIvaDpto > 1 ? nIvaDpto : nIvaDpto + 1);
            }
        }

        // A line its charge stored as charged prints that, its discounts off already.
        KUZ_VALOR(guardado, CobradoLineaDocumento(l));
        // A stored amount replaces the one worked out above, even when it is zero. An invitation
        // valued at cost does not use it and so also ends the use of stored totals for the
        // document.
        if (guardado && !costePlano) {
            nImporteConDto = *guardado;
            nTotalGuardado += *guardado;
        } else {
            cobradoGuardado = false;
        }

        KUZ_VALOR(noImprimir, data::ProductoNoImprimir(cat, cod));
        const QString f0 = FormatoMascara(unidades, QStringLiteral("#0"));
        const QString f2u = FormatoMascara(unidades, QStringLiteral("0.00"));
        RasgosLinea r {};
        // Whole units are recognised by their text: 2 has no comma, while 1.5 becomes "1,5" and
        // goes to F1 or F2. The test depends on TextoDeValor writing a decimal comma.
        r.enteras = !common::TextoDeValor(QVariant(unidades)).contains(u',');
        r.h5000 = h5000;
        r.costeLleno = costeLleno;
        r.costePlano = costePlano;
        r.unaFila = unaFila;
        r.conUnidades = unidades != 0;
        r.conDto = !nImporteConDto.isZero();
        r.precio0Oculto = P.lNoImprimirPrecio0 == u"1" && precio.isZero();
        r.invitacion = l.value(QStringLiteral("TipoCargo")).toString() == u"I"
            && terminal::activo(P.lBotonInvi);
        r.noImprimir = noImprimir;
        r.abierto0 = abierto.isZero();
        // The layouts below are selected by name, so renaming a case means changing the table and
        // this chain together.
        const QString caso = QString::fromLatin1(casoDeLinea(r));
        const QString s2(2, u' ');
        const QString inv = A(QStringLiteral("INVITACION"), "D", 14);
        if (caso == u"W1")
            linea(A(f0, "I", 3) + u' ' + cDescripcion + s2 + A(Fmt(precio), "I", 6) + u' '
                + A(Fmt(bruto), "D", 6));
        else if (caso == u"W2")
            linea(A(f0, "I", 3) + u' ' + cDescripcion + A(Fmt(nCosteLinea), "D", 6) + u' '
                + A(Fmt(bill::PorFactor(nCosteLinea, unidades)), "D", 6));
        else if (caso == u"W3")
            linea(A(f0, "I", 3) + u' ' + cDescripcion + A(Fmt(precio), "I", 6) + u' '
                + A(Fmt(nImporteConDto), "D", 6));
        else if (caso == u"W4" || caso == u"W8") {
            // W4 and W8 are the layouts painted on the page; the others go to the text job. W8
            // cuts the description to 20 characters, and the `false` holds the cursor so that
            // price and amount share a line.
            en(0.2, f0);
            en(0.8, caso == u"W4" ? cDescripcion : cDescripcion.left(20));
            derecha(5.5, Fmt(precio), false);
            derecha(caso == u"W4" ? 6.4 : 6.7, Fmt(bruto));
        } else if (caso == u"W5")
            linea(A(f0, "I", 3) + u' ' + cDescripcion + A(Fmt(precio), "I", 6) + u' '
                + A(Fmt(bruto), "D", 6));
        else if (caso == u"W6")
            linea(A(f0, "I", 3) + u' ' + cDescripcion + s2 + inv);
        else if (caso == u"W7")
            linea(A(f0, "I", 3) + u' ' + cDescripcion + s2 + A(Fmt(precio), "I", 6) + u' '
                + A(Fmt(nImporteConDto), "I", 6));
        else if (caso == u"W9")
            linea(A(f0, "D", 4) + u' ' + cDescripcion + s2 + inv);
        else if (caso == u"W10")
            linea(A(f0, "D", 4) + u' ' + cDescripcion + s2 + A(Fmt(precio), "D", 6) + u' '
                + A(Fmt(bruto), "D", 7));
        else if (caso == u"F1")
            linea(A(f2u, "D", 3) + u' ' + cDescripcion + s2 + A(Fmt(precio), "D", 6) + u' '
                + A(Fmt(bruto), "D", 7));
        else if (caso == u"F2")
            linea(A(f0, "D", 3) + u' ' + cDescripcion + s2 + A(Fmt(nCosteLinea), "D", 6) + u' '
                + A(Fmt(bill::PorFactor(nCosteLinea, unidades)), "D", 7));

        // Outside an invitation at cost, the amount before discount is added even when the line
        // printed a reduced one: a line showing 9.90 still adds 11.00. The discount is taken off
        // once for the whole ticket, in `totales`.
        nTotalTiquet += costeLleno ? bill::PorFactor(nCosteLinea, unidades) : bruto;
        // The page drawing calls above report nothing themselves, so the device is asked once per
        // line and a failure stops the loop.
        KUZ_PRUEBA(dispositivo());
    }
    return {};
}

// Settles the first payment and the currency, then hands over to the block for included or added
// tax. It must follow `lineas`, whose sums it corrects and prints.
Status Tiquet::totales()
{
    blanco();
    regla(TamanoLineaLaser(), 0.02);
    nFormaPago = fila.value(QStringLiteral("Fp0")).toInt();
    // nTipoPago0 still holds the value `lineas` left; it is reloaded a few lines below. For an
    // invitation valued at cost during a close, the amount paid is the cost total and not the
    // stored Imp0.
    if (terminal::activo(terminal::Param.lInviCoste) && nTipoPago0 == data::Invitacion
        && cx.lLeeDeTemporal) {
        nImportePago = nTotalTiquet;
    } else {
        KUZ_VALOR(imp0, importe(fila, QStringLiteral("Imp0")));
        nImportePago = imp0;
    }
    KUZ_VALOR(tipo, data::TipoFormaPago(nFormaPago, cx.nDpto));
    nTipoPago0 = tipo;
    KUZ_VALOR(moneda, data::MonedaDpto(cx.nDpto));
    cMoneda = moneda;
    // Lines printed as their charge stored them add up to the total: no discount is taken off
    // them again, nor shown under them.
    if (cobradoGuardado)
        nTotalTiquet = nTotalGuardado;
    // Below 1 the rate is a fraction to add on top. That block leaves by its own return, so the
    // closing rule below belongs to the included form.
    if (nIvaDpto < 1)
        return totalesSinIva();
    KUZ_PRUEBA(totalesIncluido());
    regla(10, 0.01);
    return dispositivo();
}

// Pesetas get a single text line, and currencies other than EUR and EUI print nothing. For those
// two the first payment's type chooses the layout: room, invitation or the rest. Each branch
// brings nTotalTiquet to its final value before printing the total, because the lambdas read it at
// the moment they are called.
Status Tiquet::totalesIncluido()
{
    const QString S8(8, u' ');
    const QString rate = tasa(true);
    if (cMoneda == u"PTA") {
        linea(S8 + QStringLiteral("Total Ptas ") + A(rate, "I", 14) + QStringLiteral(" Inc:")
            + A(Fmt(nTotalTiquet, "#,0"), "D", 19));
        return {};
    }
    if (cMoneda != u"EUR" && cMoneda != u"EUI")
        return {};
    // The total is rebuilt from the net base: 10.00 less 10 % is 9.00, and factor 1.10 gives 9.90.
    // If there is a club amount, that is subtracted in place of the percentage.
    if (nDtoTiquet > 0 && !cobradoGuardado) {
        Importe quita = nDtoClub;
        if (nDtoClub.isZero()) {
            nImporteDto = bill::ImporteDescuento(nTotalBase, nDtoTiquet);
            quita = nImporteDto;
        }
        nTotalTiquet = bill::PorFactor(nTotalBase - quita, nIvaDpto);
    }
    // Building a size sequence can fail and the lambdas below return nothing, so the sequences are
    // obtained here, where a failure can still leave the function.
    KUZ_VALOR(s33, size(33));
    KUZ_VALOR(s56, size(56));
    KUZ_VALOR(s0, size(0));
    const auto totalTexto = [&] {
        QByteArray b = s33 + aparte.texto(TQ(QStringLiteral("Total factura ")))
            + TrabajoTexto::fit(s56 + aparte.texto(Fmt(nTotalTiquet)), QStringLiteral("D"), 20)
            + s0;
        linea(b);
    };
    // Splits the total as it stands at the call, so it has to come after any discount has been
    // applied.
    const auto bloqueIva = [&] {
        blanco();
        negrita(true);
        en(0, QStringLiteral("Base Imp.:"));
        negrita(false);
        const data::BaseCuota iva = doc.desglose(nTotalTiquet, nIvaDpto);
        derecha(6.4, Fmt(iva.base));
        negrita(true);
        en(0, rate);
        negrita(false);
        derecha(6.4, Fmt(iva.cuota));
    };
    // Raises the font by 2 for this line and puts the base size back, so that what follows is not
    // enlarged.
    const auto totalGrande = [&] {
        blanco();
        negrita(true);
        tamano(base.tamano + 2);
        en(0, TQ(QStringLiteral("Total factura ")));
        derecha(6.4, Fmt(nTotalTiquet));
        tamano(base.tamano);
        negrita(false);
    };
    const QString comida = cx.cobro.lComida.toString(0);
    const QString bebida = cx.cobro.lBebida.toString(0);
    const QString menosClub = QStringLiteral("-") + Fmt(nDtoClub);

    if (nTipoPago0 == data::Habitacion) {
        if (!nDtoClub.isZero() && !cobradoGuardado) {
            // The base is printed before the total is rewritten on the next step, so it shows the
            // amount prior to that step.
            linea(S8 + QStringLiteral("Base Imp. :")
                + A(Fmt(bill::EntreFactor(nTotalTiquet, nIvaDpto)), "D", 32));
            // Starts again from nTotalBase and not from the current total. If the percentage block
            // above already took the club amount off, it is not subtracted twice.
            nTotalTiquet = bill::PorFactor(nTotalBase - nDtoClub, nIvaDpto);
            if (!cx.cobro.lComida.isZero())
                linea(S8 + QStringLiteral("Dto ") + comida + QStringLiteral(" % Comida:")
                    + A(menosClub, "D", 27));
            else
                linea(S8 + QStringLiteral("Dto ") + bebida + QStringLiteral(" % Bebida:")
                    + A(menosClub, "D", 27));
        } else if (nDtoTiquet > 0 && !cobradoGuardado) {
            nImporteDto = bill::ImporteDescuento(nTotalBase, nDtoTiquet);
            nTotalTiquet = bill::PorFactor(nTotalBase - nImporteDto, nIvaDpto);
        }
        bloqueIva();
        regla(TamanoLineaLaser(), 0.02);
        // During a close the total goes to the text job; otherwise it is painted large on the
        // page.
        if (cx.lLeeDeTemporal)
            totalTexto();
        else
            totalGrande();
        return dispositivo();
    }
    if (nTipoPago0 == data::Invitacion) {
        const QString raya(48, u'_');
        // Any value other than "0" shows the whole total as base with zero tax. With "0" the tax
        // is split out: 11.00 at factor 1.10 gives base 10.00 and tax 1.00.
        if (terminal::Param.lInvitacionSinIva != u"0") {
            linea(S8 + QStringLiteral("Base Imp. :") + A(Fmt(nTotalTiquet), "D", 32));
            linea(S8 + A(rate, "I", 10) + u':' + A(Fmt(Importe()), "D", 32));
            linea(raya);
            QByteArray total = aparte.texto(Fmt(nTotalTiquet));
            if (!cx.lLeeDeTemporal)
                total = s33 + total;
            linea(aparte.texto(S8 + QStringLiteral("Total Euros ") + A(rate, "I", 8)
                      + QStringLiteral(" Inc:"))
                + TrabajoTexto::fit(total, QStringLiteral("D"), 18));
        } else {
            const Importe base = bill::EntreFactor(nTotalTiquet, nIvaDpto);
            linea(s33 + aparte.texto(TQ(QStringLiteral("Base Imp. :"))) + s0
                + aparte.texto(A(Fmt(base), "D", 31)));
            linea(s33 + aparte.texto(A(rate, "I", 10) + u':') + s0
                + aparte.texto(A(Fmt(nTotalTiquet - base), "D", 31)));
            linea(raya);
            totalTexto();
        }
        return {};
    }
    // For the remaining payment types the discount is shown with its label and the total is
    // rebuilt from the net base. Without a discount to show, the base and tax are painted on the
    // page.
    if (!nDtoClub.isZero() && !cobradoGuardado) {
        nTotalTiquet = bill::PorFactor(nTotalBase - nDtoClub, nIvaDpto);
        const bool food = !cx.cobro.lComida.isZero();
        const bool drink = !cx.cobro.lBebida.isZero();
        if (food && drink)
            linea(S8 + QStringLiteral("Dto ") + comida + QStringLiteral("% Com") + bebida
                + QStringLiteral("% Beb:") + A(menosClub, "D", 24));
        else if (food)
            linea(S8 + QStringLiteral("Dto ") + comida + QStringLiteral(" % Comida:")
                + A(menosClub, "D", 27));
        else if (!cx.lLeeDeTemporal)
            linea(S8 + QStringLiteral("Descuento % :") + A(menosClub, "D", 30));
        else
            linea(S8 + QStringLiteral("Dto ") + bebida + QStringLiteral(" % Bebida:")
                + A(menosClub, "D", 27));
        const data::BaseCuota iva = doc.desglose(nTotalTiquet, nIvaDpto);
        linea(TQ(QStringLiteral("Base Imp. :")) + A(Fmt(iva.base), "D", 31));
        linea(A(rate, "I", 10) + u':' + A(Fmt(iva.cuota), "D", 31));
    } else {
        bloqueIva();
    }
    regla(TamanoLineaLaser(), 0.02);
    if (!cx.lLeeDeTemporal) {
        totalGrande();
    } else {
        blanco();
        negrita(true);
        en(0, TQ(QStringLiteral("Total factura ")));
        negrita(false);
        derecha(6.4, Fmt(nTotalTiquet));
    }
    return dispositivo();
}

// VAT added on top: text lines only.
Status Tiquet::totalesSinIva()
{
    const QString S20(20, u' ');
    const QString rate = tasa(false);
    if (!nDtoClub.isZero() && !cobradoGuardado) {
        linea(
            S20 + QStringLiteral("Descuento :") + A(QStringLiteral(" -") + Fmt(nDtoClub), "D", 21));
        nTotalTiquet = (nTotalTiquet - nDtoClub).redondea(2);
    }
    if (cMoneda == u"PTA") {
        // Peseta amounts are written with no decimals.
        const auto P = [](Importe x) { return Fmt(x, "#,0"); };
        linea(S20 + QStringLiteral("Subtotal  :") + A(P(nTotalTiquet), "D", 21));
        linea(S20 + A(rate, "I", 14) + u':'
            + A(P(bill::PorFactor(nTotalTiquet, nIvaDpto, 4)), "D", 21));
        linea(S20 + QStringLiteral("Total Pts.:")
            + A(P(bill::PorFactor(nTotalTiquet, nIvaDpto + 1, 4)), "D", 21));
        return {};
    }
    if (cMoneda != u"EUR" && cMoneda != u"EUI")
        return {};
    // Keeps the amount before the percentage, for the subtotal of a ticket discounted to zero:
    // 20.00 at 100 % leaves a total of 0 but a subtotal of 20.00.
    Importe nTotalSinDto = nTotalTiquet;
    if (nDtoTiquet > 0 && !cobradoGuardado) {
        if (cx.cobro.lComida == kUno || cx.cobro.lBebida == kUno) {
            nTotalTiquet = (nTotalTiquet - nDtoClub).redondea(2);
        } else {
            nImporteDto = bill::ImporteDescuento(nTotalTiquet, nDtoTiquet);
            nTotalSinDto = nTotalTiquet;
            nTotalTiquet = nTotalTiquet - nImporteDto;
            linea(S20 + QStringLiteral("Descuento :")
                + A(QStringLiteral("-") + Fmt(nImporteDto), "D", 21));
        }
    }
    // An invitation shows its total with no tax added and no tax line.
    if (nTipoPago0 == data::Invitacion) {
        linea(S20 + QStringLiteral("Total Euros.:") + A(Fmt(nTotalTiquet), "D", 19));
        return {};
    }
    // With lWostrin at "1" the subtotal and tax lines are left out and just the final total is
    // printed.
    if (terminal::Param.lWostrin != u"1") {
        const Importe s = nDtoTiquet > 0 && nTotalTiquet.isZero() ? nTotalSinDto : nTotalTiquet;
        linea(S20 + QStringLiteral("Subtotal  :") + A(Fmt(s), "D", 21));
        linea(S20 + A(rate, "I", 10) + u':'
            + A(Fmt(bill::PorFactor(nTotalTiquet, nIvaDpto)), "D", 21));
        linea(QString(48, u'_'));
    }
    // nTotalTiquet remains without tax and the tax is added for this text: 10.00 at 0.10 prints a
    // subtotal of 10.00, tax of 1.00 and a total of 11.00.
    QByteArray total = aparte.texto(Fmt(bill::PorFactor(nTotalTiquet, nIvaDpto + 1)));
    if (!cx.lLeeDeTemporal) {
        KUZ_VALOR(s33, size(33));
        total = s33 + total;
    }
    linea(aparte.texto(S20 + QStringLiteral("Total Euros.:"))
        + TrabajoTexto::fit(total, QStringLiteral("D"), 19));
    return {};
}

// Walks the payment slots Imp0 to Imp4, or settles the total from the sales screen when there are
// none, then adds the notes for all-inclusive, discount and tips. It runs after `totales` because
// it uses the discounted total and the currency.
Status Tiquet::pagos()
{
    const auto &P = terminal::Param;
    const bool incluido = nIvaDpto > 1;
    // Holds back the payment lines on a terminal with lTavon, except during a close.
    const bool cambio = terminal::activo(P.lTavon) && !cx.lLeeDeTemporal;
    const bool V = ventasDelante();
    QString cDescPago;
    const auto lineaPago = [&](const QString &etiqueta, Importe x) {
        blanco();
        negrita(true);
        en(0, etiqueta);
        derecha(6.4, Fmt(x));
        negrita(false);
    };
    const auto clase = [&](const QString &nom) {
        if (const QString c = ClaseInvitacion(nom); !c.isEmpty())
            en(0, c, true);
    };
    // Prints the room and the authorisation taken from the name, leaving out its second character
    // and putting a space after the fourth. Room 101 with "A-1234" gives "Aut 101A12 34".
    const auto textoAutorizacion = [&](const QString &hab, const QString &nom) -> Status {
        KUZ_VALOR(s1, size(1));
        linea(s1 + QByteArray(5, ' ')
            + aparte.oem(QStringLiteral("Aut ") + hab + nom.left(1) + nom.mid(2, 2)
                + QStringLiteral(" ") + nom.mid(4)));
        return {};
    };
    KUZ_VALOR(imp0, importe(fila, QStringLiteral("Imp0")));
    if (P.lTIncluido == u"1" || !imp0.isZero()) {
        for (int i = 0; i < 5; ++i) {
            const QString n = QString::number(i);
            KUZ_VALOR(imp, importe(fila, QStringLiteral("Imp") + n));
            // The first zero amount ends the walk, so the slots must be filled without gaps.
            if (imp.isZero())
                break;
            // Stored before the type is checked, so a slot that prints nothing can still decide
            // the foot and the all-inclusive amount.
            nFormaPago = fila.value(QStringLiteral("Fp") + n).toInt();
            nImportePago = imp;
            KUZ_VALOR(tipo, data::TipoFormaPago(nFormaPago, cx.nDpto));
            KUZ_VALOR(desc, data::DescripcionFormaPago(nFormaPago, cx.nDpto));
            cDescPago = common::AjustaCampo(desc, QStringLiteral("I"), 10, u' ');
            if (tipo < 0 || tipo > 4)
                continue;
            const QString hab = texto(fila, QStringLiteral("Hab") + n);
            const QString nom = texto(fila, QStringLiteral("Nom") + n);
            const QString forma = TQ(QStringLiteral("Forma de Pago: ")) + cDescPago;
            if (incluido) {
                // Slot amounts other than invitations take the tax factor, so 10.00 at 1.10
                // becomes 11.00, and are then adjusted against the ticket's total. An invitation
                // keeps its stored amount.
                if (tipo != data::Invitacion)
                    nImportePago
                        = bill::AjusteCentimo(nTotalTiquet, bill::PorFactor(imp, nIvaDpto));
                if (V && tipo != data::Habitacion && tipo != data::Invitacion)
                    continue;
                if (tipo == data::Invitacion) {
                    if (!cambio) {
                        // The first-slot invitation shows the ticket's total when
                        // lInvitacionSinIva is "0", since its own amount carries no tax factor
                        // here.
                        const bool total = i == 0 && P.lInvitacionSinIva == u"0";
                        lineaPago(forma, total ? nTotalTiquet : nImportePago);
                        if (i == 0 && !fila.value(QStringLiteral("Hab0")).isNull())
                            cNombreHuesped = hab;
                    }
                    // The authorisation is printed even when the payment line itself was held back
                    // by `cambio`.
                    KUZ_PRUEBA(textoAutorizacion(hab, nom));
                    clase(nom);
                    continue;
                }
                if (!cambio)
                    lineaPago(forma, nImportePago);
                continue;
            }
            // With tax on top the rate is a fraction, so the factor is 1 plus it: 10.00 at 0.10 is
            // shown as 11.00.
            nImportePago = bill::PorFactor(imp, 1 + nIvaDpto);
            if (V || cambio)
                continue;
            if (i == 0 && tipo != data::Habitacion && tipo != data::Invitacion
                && Perfil.nImpLineas <= 0 && P.lWostrin == u"1")
                continue;
            // A room charge is labelled with the room in place of the payment method.
            if (tipo == data::Habitacion) {
                lineaPago(TQ(QStringLiteral("Hab./Sal. "))
                        + common::AjustaTexto(
                            QVariant(hab), QStringLiteral("D"), 4, QStringLiteral(" ")),
                    nImportePago);
            } else if (tipo == data::Invitacion) {
                lineaPago(forma, i == 0 ? nTotalTiquet : nImportePago);
                if (i == 0 && !fila.value(QStringLiteral("Hab0")).isNull())
                    cNombreHuesped = hab;
            } else {
                lineaPago(forma, nImportePago);
            }
        }
    } else if (P.lTIncluido != u"1") {
        // No slot: the total the sales screen shows stands for the ticket's.
        nTotalTiquet = cx.totalVentas;
        if (incluido) {
            // The club amount carries no tax and the screen total does, so the factor is applied
            // first: 30.00 with a club discount of 2.00 at 1.10 leaves 27.80.
            if (!nDtoClub.isZero())
                nTotalTiquet = nTotalTiquet - bill::PorFactor(nDtoClub, nIvaDpto);
        } else {
            nTotalTiquet = nTotalTiquet - nDtoClub;
            const QString S11(11, u' ');
            if (cMoneda == u"PTA") {
                const QString imp = P.cImpuesto;
                linea(S11 + QStringLiteral("Sub   Total        :")
                    + A(Fmt(nTotalTiquet, "#,0"), "D", 21));
                linea(S11 + A(imp, "I", 8) + QStringLiteral(" (")
                    + A(FormatoMascara(nIvaDpto * 100, QStringLiteral("0.00")), "D", 5)
                    + QStringLiteral("%)  :")
                    + A(Fmt(bill::PorFactor(nTotalTiquet, nIvaDpto, 4), "#,0"), "D", 21));
                linea(S11 + Perfil.cImpNegrillaON + QStringLiteral(" Pts  ") + A(imp, "I", 5)
                    + QStringLiteral(" Incl.  :")
                    + A(Fmt(bill::PorFactor(nTotalTiquet, 1 + nIvaDpto, 4), "#,0"), "D", 21));
            } else if ((cMoneda == u"EUR" || cMoneda == u"EUI") && nTotalTiquet > Importe()
                && terminal::activo(P.lInviCoste) && nTipoPago0 == data::Invitacion) {
                const QString nom0 = texto(fila, QStringLiteral("Nom0"));
                KUZ_PRUEBA(textoAutorizacion(texto(fila, QStringLiteral("Hab0")), nom0));
                const QString clase = ClaseInvitacion(nom0);
                if (!clase.isEmpty()) {
                    KUZ_VALOR(s1, size(1));
                    linea(s1 + QByteArray(5, ' ') + aparte.oem(clase));
                }
            }
        }
    }

    // nImportePago is whatever the last slot visited left, or the amount `totales` set when the
    // slots were not walked.
    if ((cx.tarifa2 && P.lTIncluido == u"1") || cx.cHabitacionAllInc == u"S")
        linea(QString(5, u' ') + QStringLiteral("Forma de Pago: All Inclusive")
            + A(Fmt(nImportePago), "D", 19));
    KUZ_VALOR(s1, size(1));
    // This note gives the percentage, not the amount taken off. An exact 1 in lComida or lBebida
    // changes the label to food or drink, with food checked first.
    if (nDtoTiquet > 0) {
        linea(QByteArray());
        const QString etiqueta = cx.cobro.lComida == kUno ? QStringLiteral("Descuento Comida :")
            : cx.cobro.lBebida == kUno                    ? QStringLiteral("Descuento Bebida :")
                                                          : QStringLiteral("         Descuento :");
        linea(s1
            + aparte.oem(QString(11, u' ') + etiqueta
                + A(FormatoMascara(nDtoTiquet, QStringLiteral("0.00")), "D", 21)
                + QStringLiteral("%")));
        linea(QByteArray());
    }
    KUZ_VALOR(tips, importe(fila, QStringLiteral("Tips")));
    // Tips have their own line and are not added to the total. A zero or negative amount prints
    // nothing.
    if (tips > Importe()) {
        linea(QByteArray());
        linea(s1
            + aparte.oem(QString(11, u' ') + TQ(QStringLiteral("Otros Servicios   : "))
                + A(Fmt(tips), "D", 21)));
        linea(QByteArray());
    }
    return dispositivo();
}

// Prints the closing texts: greeting, signature, tips and thanks, each under its own parameter. It
// must follow `cabecera` and `pagos`, which settle the name tested for the signature.
Status Tiquet::pie()
{
    const auto &P = terminal::Param;
    const auto izq = [&](const QString &t, bool avanza = true) { en(0, t, avanza); };
    const QString firma = QString(6, u' ') + QString(20, u'_');
    blanco();
    if (terminal::activo(P.lAlemán)) {
        blanco();
        negrita(true);
        izq(TQ(QStringLiteral("    DANKE FÜR IHREN BESUCH")), false);
    }
    if (terminal::activo(P.lFirmaPreticket)) {
        // When PreFacturaTexto is "0", the signature is asked for just when there is a name to
        // sign for. lFenko at "1" removes it in any case, but the tips line below can still
        // appear.
        if (P.lFenko != u"1" && !(P.PreFacturaTexto == u"0" && cNombreHuesped.isEmpty())) {
            izq(TQ(QStringLiteral("Firma/Signature:")));
            izq(firma);
            blanco(3);
            izq(firma);
        }
        if (terminal::activo(P.lTicketconTips)) {
            blanco();
            izq(QString(30, u' ') + QStringLiteral("Propina/Tips:_____"), false);
            blanco(2);
        }
    } else if (terminal::activo(P.lTicketconTips)) {
        izq(TQ(QStringLiteral("Propina/Tips:_____")));
        izq(QStringLiteral(" "));
        izq(QStringLiteral(" "));
    }
    // lGracias chooses the text: "1" and "2" take the configured languages, and another active
    // value takes the profile's text on a laser terminal or the fixed Spanish sentence elsewhere.
    // The profile's text goes to the text job, the other three to the page.
    if (P.lWostrin != u"1" && terminal::activo(P.lGracias)) {
        if (P.lGracias == u"1") {
            negrita(true);
            izq(terminal::cIdioma1);
            izq(QStringLiteral(" "));
            negrita(false);
        } else if (P.lGracias == u"2") {
            negrita(true);
            izq(terminal::cIdioma2);
            blanco();
            negrita(false);
        } else if (P.lLaser == u"1") {
            KUZ_VALOR(s33, size(33));
            linea(s33 + TrabajoTexto::ansi(Perfil.cImpTextoGracias));
            linea(QByteArray());
        } else {
            negrita(true);
            izq(QStringLiteral("    GRACIAS POR SU VISITA"));
            blanco();
            negrita(false);
        }
    }
    return dispositivo();
}

// Applies to tickets with the TicketBAI connection on. Delivery notes, which have a nonzero
// nAlbaran, succeed without drawing anything.
Status Tiquet::ticketBai()
{
    if (num.nAlbaran != 0 || terminal::Param.lActivadoConexionTicketBAI == 0)
        return {};
    // Room for the whole block is requested before any of it is drawn: five text lines plus 2
    // units of height.
    KUZ_PRUEBA(cabe(5 * d.textHeight() + 2));
    // The symbol is painted from memory: the diagnostics name the text it encodes, no file.
    if (terminal::ModoPrueba()) {
        KUZ_VALOR(bloque, bloqueQr(doc, cx.nDpto, SistemaFiscal::TicketBai));
        if (bloque) {
            terminal::AvisoPrueba(QStringLiteral("Imprime Huella"));
            terminal::AvisoPrueba(bloque->huella);
            terminal::AvisoPrueba(QStringLiteral("Imprime URL_QR_TBAI"));
            terminal::AvisoPrueba(bloque->texto);
        }
    }
    return DibujaBloqueTicketBai(d, doc, cx.nDpto);
}

// Loads the tax and the discounts, then runs the stages. The rate and discounts have to be in
// place before `lineas`, and the optional logo, the foot file and the fiscal block follow the
// closing texts.
Status dibuja(Tiquet &t)
{
    const auto &P = terminal::Param;
    KUZ_VALOR(iva, data::DevuelveIva(t.cx.nDpto, false));
    t.nIvaDpto = iva;
    KUZ_VALOR(club, importe(t.fila, QStringLiteral("DtoClub")));
    t.nDtoClub = club;
    // A null Dto reads as 0, which means no ticket discount.
    t.nDtoTiquet = t.fila.value(QStringLiteral("Dto")).toDouble();
    terminal::AvisoPrueba(QStringLiteral("Voy a imprimir imagen logo"));
    KUZ_PRUEBA(t.logo());
    terminal::AvisoPrueba(QStringLiteral("Ok imagen"));
    KUZ_PRUEBA(t.cabecera());
    KUZ_PRUEBA(t.lineas());
    KUZ_PRUEBA(t.totales());
    KUZ_PRUEBA(t.pagos());
    KUZ_PRUEBA(t.pie());

    bool logoComoImagen = false;
    if (terminal::activo(P.lImprimeLogoPieTicket)) {
        if (terminal::activo(P.lImprimeLogoPiecomoImagen)) {
            // The image logo is put off until the end because its program receives the finished
            // text job. The other kind is a printer sequence added to the job here.
            logoComoImagen = true;
        } else {
            QString codigos = Perfil.cImpLogoPieTicket;
            KUZ_VALOR(logo, common::DecodificaSecuencia(codigos));
            t.linea(logo);
        }
    }

    // A ticket with no recorded payment method uses method 1 to decide on the foot.
    if (t.nFormaPago == 0)
        t.nFormaPago = 1;
    KUZ_VALOR(conPie, data::FormaPagoImprimePie(t.nFormaPago, t.cx.nDpto));
    if (conPie) {
        // The file is read just for methods that print a foot, so other tickets do not depend on
        // it. When it is needed and cannot be read, the ticket fails.
        const auto lineas = LeeFicheroPie(P.lRutaFicheroPie);
        if (!lineas)
            return Status::failure(
                QStringLiteral("No se puede leer el fichero de pie «%1»").arg(P.lRutaFicheroPie));
        for (const QByteArray &l : *lineas)
            t.en(0, platform::Codepage::decodeText(l), true);
    }
    KUZ_PRUEBA(t.ticketBai());
    if ((terminal::activo(P.l5000) && !t.cx.lLeeDeTemporal) || Perfil.nImpLineas == 0)
        t.blanco(4);
    // The device is checked before the logo program starts, so a failed page does not launch it.
    KUZ_PRUEBA(t.dispositivo());
    if (logoComoImagen) {
        // The logo program takes the job's text file, as it stands, on its command line.
        auto ruta = t.aparte.escribe();
        // If the text file cannot be written the logo is skipped, and the page is still finished.
        if (ruta.ok())
            LanzaPrograma(QStringLiteral("Logo"), { *ruta });
    }
    return FinDocumento(t.d);
}

} // namespace

// An empty document gives default numbers, so row 0 is not touched.
NumerosTiquetNuevo NumerosDocumento(const DocumentoCerrado &documento)
{
    return documento.vacio() ? NumerosTiquetNuevo() : numerosDe(documento.filas.at(0));
}

// Gives a delivery note its own title, for example "Albarán 57", and a ticket "Tiquet 120". The
// same name opens the error messages of DibujaTiquetNuevo.
QString NombreTiquetNuevo(const DocumentoCerrado &documento)
{
    const NumerosTiquetNuevo n = NumerosDocumento(documento);
    if (n.nAlbaran != 0)
        return QStringLiteral("Albarán %1").arg(n.nAlbaran);
    return QStringLiteral("Tiquet %1").arg(n.nTiquet);
}

// Prepares the device, draws the ticket and returns the bytes of the text job; the page itself has
// gone to the device by then. An empty document returns empty bytes as a success, before the
// margins or the device are touched.
Result<QByteArray> DibujaTiquetNuevo(DispositivoPagina &dispositivo,
    const DocumentoCerrado &documento, const ContextoTiquetNuevo &contexto)
{
    if (documento.vacio())
        return QByteArray();
    // No margins of its own for this job only: the terminal's stay for the next print.
    MargenesGuardados margenes;
    // These margins are globals shared with other prints. They are changed after `margenes` is
    // created, so the values it keeps are the terminal's and not these zeros.
    nMargenSuperior = 0;
    nMargenIzquierdo = 0;
    dispositivo.setCurrentX(0);
    dispositivo.setCurrentY(0);
    Tiquet t(dispositivo, documento, contexto);
    // Set on the ticket as well as on the device, because the header and the large total go back
    // to `base`.
    t.base = FuenteTicketPagina();
    dispositivo.setFuente(t.base);
    const Status s = dibuja(t);
    if (!s.ok()) {
        // Drops the half-drawn page before the failure is returned, with the document's name in
        // front of the message.
        dispositivo.killDoc();
        return Result<QByteArray>::failure(
            NombreTiquetNuevo(documento) + QStringLiteral(": ") + s.error());
    }
    return t.aparte.bytes();
}

} // namespace kuz::printing::ticket
