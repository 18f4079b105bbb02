/*
 * Draws a closed document on a page device and collects further text as side lines of bytes. Both
 * entry points read the document, zero the shared page margins and call dibuja, which runs the
 * steps of one Ticket in a fixed order and kills the job if one fails. The steps talk through the
 * Ticket's fields: lineas leaves the sums, totales turns them into the final total, pagos compares
 * payments with it, and cierre uses the last payment form and the guest name. AbreImpresoraTicket
 * keeps the open device in the shared ObjImpresion; the stored document number goes back to the
 * caller after a successful drawing.
 */
#include "printing/ticket/TicketCerrado.h"
#include "printing/FicheroPie.h"

#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "fiscal/Qr.h"
#include "platform/core/Clock.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "platform/printing/RawPrinter.h"
#include "printing/CabeceraTicket.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/CalculosPago.h"
#include "printing/page/ImagenPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/CabeceraPagina.h"
#include "printing/ticket/DocumentoCerrado.h"
#include "printing/ticket/LineasTicketCerrado.h"
#include "printing/ticket/QrDocumento.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "printing/ticket/TrazoPagina.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QImage>
#include <QSqlRecord>

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;

using texto::Fmt;
using texto::TQ;

namespace {

QString texto(const QSqlRecord &r, const char *columna)
{
    return TextoColumna(r, QLatin1String(columna));
}

Result<Importe> importe(const QSqlRecord &r, const QString &columna)
{
    return ImporteColumna(r, columna);
}

// A percentage as the charging dialog shows it: "10", "12,5".
QString caption(Importe pct)
{
    QString t = pct.toString(4);
    // The comma test stops the loop once the decimals are gone, so whole numbers keep their zeros:
    // "12,5000" ends as "12,5", and "10,0000" loses its decimals, then the comma, and stays "10".
    while (t.contains(u',') && (t.endsWith(u'0') || t.endsWith(u',')))
        t.chop(1);
    return t;
}

// The ticket's working values, from the header to the end of the job.
struct Ticket : TrazoPagina
{
    // References, not copies: the call and the document must outlive the Ticket. The document
    // needs at least one row, because fila is bound to row 0 in the constructor; both entry points
    // return early on an empty document.
    LlamadaTicketCerrado &ll;
    const DocumentoCerrado &doc;
    const QSqlRecord &fila; // the first row: per-document values
    TrabajoTexto aparte; // the side lines of the print file, never sent
    FuentePagina base;
    // Holds either of two things: a factor such as 1.10 when prices include the tax, or a bare
    // rate such as 0.10 when the tax is added on top. totales and pagos choose their branch by
    // comparing it with 1.
    double nValorIva = 0;
    double nDto = 0;
    Importe nDtoClub;
    Importe nBaseLineas;
    // Rewritten on the way: lineas sets it from the list, totales replaces it after discounts, and
    // pagos reads that final value. Moving a step changes the amounts printed.
    Importe nTotal;
    Importe nImporteDto;
    std::optional<Importe> nTotalDescontado; // the lines after their shares of a percentage
    bool cobradoGuardado = false; // every line printed as its charge stored it
    int nTipoPrimerPago = 0;
    // Ends as the form of the last payment slot read by pagos, and cierre uses it to decide on the
    // footer. Zero means that no form was found.
    int nFormaPago = 0;
    // Besides being printed in the header, a value here makes cierre add the signature lines.
    // cabecera fills it from the guest of a room, and pagos may replace it with the Hab value of
    // an invitation in the first slot.
    QString cNombreHuesped;

    Ticket(DispositivoPagina &dispositivo, LlamadaTicketCerrado &llamada,
        const DocumentoCerrado &documento)
        : TrazoPagina { dispositivo }
        , ll(llamada)
        , doc(documento)
        , fila(documento.filas.at(0))
        , aparte(CodigoPaginaCargada())
    { }

    void regla() { ImprimeLinea(d, 0, TamanoLineaLaser(), 0.01); }
    Result<QByteArray> size(int n) const { return TrabajoTexto::size(n); }

    Status qrVerifactu();
    void imagenSuperior();
    Status cabecera();
    Status lineas();
    Status totales();
    Status lineasApartePagina();
    Status totalesAparteSinIva();
    Status pagos();
    Status cierre();
};

Status Ticket::qrVerifactu()
{
    // Delivery notes carry no Verifactu symbol, and neither does a terminal with the connection
    // switched off; both cases count as success and leave the page untouched.
    if (ll.numAlbaran != 0 || terminal::Param.lActivadoConexionVeriFactu == 0)
        return {};
    auto bloque = bloqueQr(doc, ll.nDpto, SistemaFiscal::Verifactu);
    if (!bloque.ok())
        return Status::failureOf(bloque);
    if (!bloque->has_value())
        return {}; // a document not reported has no QR
    const QImage qr = fiscal::GeneraQR((*bloque)->texto, fiscal::NivelQr::M);
    // A null image stops the whole ticket rather than letting it come out without a symbol the
    // document has text for.
    if (qr.isNull())
        return Status::failure(QStringLiteral("El código QR de Verifactu no cabe en un símbolo"));
    // The agency asks for a symbol of 30 to 40 mm, under its caption.
    en(2, QStringLiteral("QR tributario:"), true);
    // The page is measured in centimetres here, so a side of 3 gives the 30 mm lower limit. The
    // cursor is then moved down by the same 3; change both together or the closing caption lands
    // on the symbol.
    d.paintPicture(qr, 2, d.currentY(), 3, 3);
    d.setCurrentY(d.currentY() + 3);
    en(2, QStringLiteral("VERI*FACTU"), true);
    blanco();
    return dispositivo();
}

void Ticket::imagenSuperior()
{
    if (!terminal::activo(terminal::Param.lRutaImagenPieTicket))
        return;
    const auto imagen
        = CargaImagenPagina(platform::Paths::map(terminal::Param.lRutaImagenPieTicket));
    if (!imagen.ok())
        return; // a picture that is not there is left out
    // The picture has a fixed place at the top left corner, whatever the cursor position, so the
    // blank lines below are what moves the text on. A new picture height needs a new count of
    // lines.
    d.paintPicture(*imagen, 0, 0, 5, 2);
    blanco(8);
}

// Draws the business header, the document data, the guest if there is one, and the column titles.
// The titles stand at positions matched by eye with those in lineas, so a column has to be moved
// in both methods.
Status Ticket::cabecera()
{
    PeticionCabecera p;
    p.departamento = ll.nDpto;
    p.lImprimeNif = true;
    p.lRollo = true;
    KUZ_PRUEBA(DibujaCabeceraLaser(d, p));
    // The header sets its own size; the ticket goes on in its own font, with no margins.
    d.setFuente(base);
    nMargenIzquierdo = 0;

    ValoresCabeceraPagina v;
    v.numero = QString::number(doc.numero);
    v.camarero = texto(fila, "Camarero");
    v.comensales = texto(fila, "Comensales");
    v.lineaMesa = terminal::Param.lAmpliaMesa == u"0";
    v.mesa = texto(fila, "Mesa");
    // The date and time shown are those of this printing, not of the sale, so a later copy carries
    // a later moment.
    const QDateTime ahora = platform::Clock::now();
    v.fecha = ahora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" / ")
        + ahora.toString(QStringLiteral("HH:mm"));
    DibujaLineasCabecera(d, kCabeceraTicketCerrado, v);

    const QString habitacion = texto(fila, "Habitacion");
    // The guest name is read for documents with a room and left empty otherwise, which also keeps
    // the signature block of cierre away unless pagos fills the name.
    if (!habitacion.isEmpty())
        cNombreHuesped = texto(fila, "Nom0");
    if (!cNombreHuesped.trimmed().isEmpty()) {
        negrita(true);
        en(0, TQ(QStringLiteral("Cliente: ")));
        negrita(false);
        en(1.5, habitacion + QStringLiteral(" - ") + cNombreHuesped, true);
    }

    blanco();
    regla();
    negrita(true);
    en(0, QStringLiteral("Uni"));
    en(1.0, QStringLiteral("Concepto"));
    en(4.6, QStringLiteral("Precio"));
    en(5.8, QStringLiteral("Importe"), true);
    negrita(false);
    regla();
    blanco();
    return dispositivo();
}

// Lets ListaLineas work out the rows and sums under the rules gathered here, then draws them. The
// rate and both discounts must already be set, which dibuja does before the first step.
Status Ticket::lineas()
{
    ReglasLineas reglas;
    reglas.nValorIva = nValorIva;
    reglas.nDto = nDto;
    reglas.nDtoClub = nDtoClub;
    reglas.lComida = ll.cobro.lComida;
    reglas.lBebida = ll.cobro.lBebida;
    reglas.lLeeDeTemporal = terminal::lLeeDeTemporal;
    // The total handed to the rules comes from the charge in progress when reading the temporary
    // lines, and from the caller's sales total otherwise.
    reglas.totalMostrado = terminal::lLeeDeTemporal ? ll.cobro.lTotal : ll.totalVentas;
    reglas.fp0 = fila.value(QStringLiteral("Fp0")).toInt();
    reglas.nDpto = ll.nDpto;
    auto lista = ListaLineas(doc.lineas, reglas);
    if (!lista.ok())
        return Status::failureOf(lista);
    for (const LineaImpresa &l : lista->lineas) {
        // An entry with an order text is a heading: it takes a line of its own and has no units,
        // price or amount to draw.
        if (!l.orden.isEmpty()) {
            en(0, TQ(l.orden), true);
            continue;
        }
        en(0.2, l.unidades);
        en(0.8, l.descripcion);
        if (!l.precio.isEmpty())
            derecha(5.5, l.precio, false);
        derecha(6.8, l.importe);
    }
    for (const QString &aparteLinea : lista->aparte)
        aparte.linea(aparte.oem(aparteLinea));
    nBaseLineas = lista->nBaseLineas;
    nTotal = lista->nTotal;
    nTotalDescontado = lista->nTotalDescontado;
    cobradoGuardado = lista->cobradoGuardado;
    nTipoPrimerPago = lista->nTipoPrimerPago;
    // An absent form keeps the earlier value instead of clearing it, so the zero that cierre tests
    // for still means that none was found.
    if (lista->nFormaPago)
        nFormaPago = *lista->nFormaPago;
    blanco();
    return dispositivo();
}

// Settles nTotal and prints the totals. The order matters: first the kind of the first payment,
// then the discounts, then the split into base and tax, then the side lines, which read the final
// nTotal.
Status Ticket::totales()
{
    regla();
    auto tipo = data::TipoFormaPago(fila.value(QStringLiteral("Fp0")).toInt(), ll.nDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    nTipoPrimerPago = *tipo;

    // A rate below 1 means tax on top: the page gets just its rules here, and the figures go to
    // the side lines.
    if (nValorIva < 1) {
        KUZ_PRUEBA(totalesAparteSinIva());
        regla();
        return dispositivo();
    }
    auto moneda = data::MonedaDpto(ll.nDpto);
    if (!moneda.ok())
        return Status::failureOf(moneda);
    // For a department in another currency the block closes with a second rule and no figures,
    // neither on the page nor in the side lines.
    if (*moneda != u"EUR" && *moneda != u"EUI") {
        regla();
        return dispositivo();
    }

    // The total charged: the lines after their shares of the discount, whose base leaves the
    // net discount; else the discount off the net lines.
    const auto descuentoCobrado = [&] {
        // Both ways start from nBaseLineas and not from the current nTotal, so a second call, as
        // happens for room charges, gives the same result. Without stored shares, a net base of
        // 100,00 with 10 per cent off and a factor of 1.10 gives a discount of 10,00 and a total
        // of 90,00 x 1.10 = 99,00.
        if (nTotalDescontado) {
            nTotal = *nTotalDescontado;
            nImporteDto = nBaseLineas - doc.desglose(nTotal, nValorIva).base;
            return;
        }
        nImporteDto = bill::ImporteDescuento(nBaseLineas, nDto);
        nTotal = bill::PorFactor(nBaseLineas - nImporteDto, nValorIva);
    };
    const QString tasa
        = bill::EtiquetaImpuesto(terminal::Param.cImpuesto, bill::TasaIva(nValorIva, true), false);
    const auto baseYTasa = [&] {
        // Splits nTotal as it stands at the moment of the call, so the discount has to be applied
        // first; otherwise base and tax would belong to the undiscounted amount.
        const data::BaseCuota iva = doc.desglose(nTotal, nValorIva);
        negrita(true);
        en(0, QStringLiteral("Base Imp.:"));
        negrita(false);
        derecha(6.4, Fmt(iva.base));
        negrita(true);
        en(0, tasa);
        negrita(false);
        derecha(6.4, Fmt(iva.cuota));
    };
    // Lines printed as their charge stored them carry the club amount too: the discount shows
    // between the bases as a percentage's, never under them as a club row.
    const bool club = !nDtoClub.isZero() && !cobradoGuardado;
    if (nDto > 0 || cobradoGuardado) {
        negrita(true);
        en(0, QStringLiteral("Base Imp.:"));
        negrita(false);
        derecha(6.4, Fmt(nBaseLineas));
        // A club amount takes the place of the percentage: the total is the net base less the club
        // amount, times the factor, and no discount row is drawn on the page. With a base of
        // 50,00, a club amount of 5,00 and a factor of 1.10 it is 49,50.
        if (club) {
            nTotal = bill::PorFactor(nBaseLineas - nDtoClub, nValorIva);
        } else {
            descuentoCobrado();
            negrita(true);
            en(0, QStringLiteral("Descuento:"));
            negrita(false);
            derecha(6.4, QStringLiteral("-") + Fmt(nImporteDto));
            negrita(true);
        }
    }

    bool lineaTotal = true;
    // The kind of the first payment decides the layout. Room charges and ordinary payments show
    // base and tax unless a club discount applies; an invitation shows neither these nor the total
    // on the page, since its figures go to the side lines.
    if (nTipoPrimerPago == data::Habitacion) {
        if (club) {
            nTotal = bill::PorFactor(nBaseLineas - nDtoClub, nValorIva);
        } else if (nDto > 0 || cobradoGuardado) {
            descuentoCobrado();
        }
        blanco();
        // With a club discount the base and rate lines would not add up to the total.
        if (!club)
            baseYTasa();
    } else if (nTipoPrimerPago == data::Invitacion) {
        lineaTotal = false;
    } else {
        if (club)
            nTotal = bill::PorFactor(nBaseLineas - nDtoClub, nValorIva);
        else
            baseYTasa();
        regla();
    }
    // Has to come after the branches above, which may still change nTotal, because the invitation
    // rows print it.
    KUZ_PRUEBA(lineasApartePagina());

    if (lineaTotal) {
        blanco();
        negrita(true);
        if (terminal::lLeeDeTemporal) {
            en(0, TQ(QStringLiteral("Total factura ")));
            negrita(false);
            derecha(6.4, Fmt(nTotal));
        } else {
            // Tickets not read from the temporary lines get their total two points larger and with
            // the amount in bold. The size must return to the base font's, or the payments would
            // be drawn large too.
            tamano(base.tamano + 2);
            en(0, TQ(QStringLiteral("Total factura ")));
            derecha(6.4, Fmt(nTotal));
            tamano(base.tamano);
            negrita(false);
        }
    }
    regla();
    return dispositivo();
}

// The side lines of the totals of a VAT-inclusive ticket: the club discount of a ticket, the
// totals of an invitation.
Status Ticket::lineasApartePagina()
{
    const auto R
        = [](const QByteArray &b, int w) { return TrabajoTexto::fit(b, QStringLiteral("D"), w); };
    const auto L = [](const QString &t, int w) {
        return TrabajoTexto::fit(TrabajoTexto::textoCargado(t), QStringLiteral("I"), w);
    };
    const auto A = [](const QString &t) { return TrabajoTexto::textoCargado(t); };
    const QByteArray S8(8, ' ');
    const QString tasa
        = bill::EtiquetaImpuesto(terminal::Param.cImpuesto, bill::TasaIva(nValorIva, true), false);
    if (nTipoPrimerPago != data::Habitacion && nTipoPrimerPago != data::Invitacion
        && !nDtoClub.isZero() && !cobradoGuardado) {
        const Importe c = ll.cobro.lComida;
        const Importe b = ll.cobro.lBebida;
        QString etiqueta;
        // The amount's width makes up for the label's length, so that the right edges agree: after
        // 8 spaces, "Dto 10% Com10% Beb:" has 19 characters and 24 for the amount, "Dto 10 %
        // Comida:" has 16 and 27, and "Descuento % :" has 13 and 30, each ending at column 51.
        int w = 27;
        if (!c.isZero() && !b.isZero()) {
            etiqueta = QStringLiteral("Dto %1% Com%2% Beb:").arg(caption(c), caption(b));
            w = 24;
        } else if (!c.isZero()) {
            etiqueta = QStringLiteral("Dto %1 % Comida:").arg(caption(c));
        } else if (!terminal::lLeeDeTemporal) {
            etiqueta = QStringLiteral("Descuento % :");
            w = 30;
        } else {
            etiqueta = QStringLiteral("Dto %1 % Bebida:").arg(caption(b));
        }
        aparte.linea(S8 + A(etiqueta) + R(A(QStringLiteral("-") + Fmt(nDtoClub)), w));
    }
    if (nTipoPrimerPago != data::Invitacion)
        return {};
    // The three size codes are fetched before the first row is added, so a missing one fails
    // without leaving half an invitation block in the side lines. The first error in this order is
    // the one reported.
    auto s33 = size(33);
    auto s0 = size(0);
    auto s56 = size(56);
    if (!s33.ok() || !s0.ok() || !s56.ok())
        return Status::failure(!s33.ok() ? s33.error() : !s0.ok() ? s0.error() : s56.error());
    // With "0" the invitation's total is split into base and tax. With another value the whole
    // total is shown as the base and the tax row is a fixed zero, so 11,00 appears as 11,00 and
    // 0,00.
    if (terminal::Param.lInvitacionSinIva == u"0") {
        const data::BaseCuota iva = doc.desglose(nTotal, nValorIva);
        aparte.linea(*s33 + A(TQ(QStringLiteral("Base Imp. :"))) + *s0 + R(A(Fmt(iva.base)), 31));
        aparte.linea(*s33 + L(tasa, 10) + ":" + *s0 + R(A(Fmt(iva.cuota)), 31));
        aparte.linea(QByteArray(48, '_'));
        aparte.linea(
            *s33 + A(TQ(QStringLiteral("Total factura "))) + R(*s56 + A(Fmt(nTotal)), 20) + *s0);
    } else {
        aparte.linea(S8 + "Base Imp. :" + R(A(Fmt(nTotal)), 32));
        aparte.linea(S8 + L(tasa, 10) + ":" + R(A(Fmt(Importe())), 32));
        aparte.linea(QByteArray(48, '_'));
        const QByteArray total = terminal::lLeeDeTemporal ? A(Fmt(nTotal)) : *s33 + A(Fmt(nTotal));
        aparte.linea(S8 + "Total Euros " + L(tasa, 8) + " Inc:" + R(total, 18));
    }
    return {};
}

// VAT added on top: the totals go to the side lines only.
Status Ticket::totalesAparteSinIva()
{
    const auto R
        = [](const QByteArray &b, int w) { return TrabajoTexto::fit(b, QStringLiteral("D"), w); };
    const auto A = [](const QString &t) { return TrabajoTexto::textoCargado(t); };
    const QByteArray S20(20, ' ');
    const QString tasa
        = bill::EtiquetaImpuesto(terminal::Param.cImpuesto, bill::TasaIva(nValorIva, false), false);
    // Lines printed after the discounts leave the subtotal theirs, with no discount row to
    // take it off again.
    const bool descontadas = nTotalDescontado.has_value();
    // The difference has to be taken before nTotal is overwritten, or the discount would always
    // come out as zero.
    if (descontadas) {
        nImporteDto = nTotal - *nTotalDescontado;
        nTotal = *nTotalDescontado;
    } else if (!nDtoClub.isZero()) {
        aparte.linea(S20 + "Descuento :" + R(A(QStringLiteral(" -") + Fmt(nDtoClub)), 21));
        nTotal = (nTotal - nDtoClub).redondea(2);
    }
    auto moneda = data::MonedaDpto(ll.nDpto);
    if (!moneda.ok())
        return Status::failureOf(moneda);
    if (*moneda == u"PTA") {
        // Peseta amounts are shown without decimals. The tax row multiplies by the bare rate and
        // the total row by the rate plus 1, so 1.000 at 0.10 gives 100 and 1.100.
        const auto P = [](Importe x) { return FormatoMascara(x, QStringLiteral("#,0")); };
        aparte.linea(S20 + "Subtotal  :" + R(A(P(nTotal)), 21));
        aparte.linea(S20 + TrabajoTexto::fit(A(tasa), QStringLiteral("I"), 14) + ":"
            + R(A(P(bill::PorFactor(nTotal, nValorIva, 4))), 21));
        aparte.linea(S20 + "Total Pts.:" + R(A(P(bill::PorFactor(nTotal, nValorIva + 1, 4))), 21));
        return {};
    }
    if (*moneda != u"EUR" && *moneda != u"EUI")
        return {};
    // Keeps the amount before the percentage is taken off, for the subtotal row further down.
    Importe s0 = nTotal;
    if (nDto > 0 && !descontadas) {
        if (ll.cobro.lComida == Importe::fromUnits(Importe::kEscala)
            || ll.cobro.lBebida == Importe::fromUnits(Importe::kEscala)) {
            nTotal = (nTotal - nDtoClub).redondea(2);
        } else {
            nImporteDto = bill::ImporteDescuento(nTotal, nDto);
            nTotal = (nTotal - nImporteDto).redondea(2);
            aparte.linea(S20 + "Descuento :" + R(A(QStringLiteral("-") + Fmt(nImporteDto)), 21));
        }
    }
    // An invitation ends here with its net total: no subtotal, tax row or tax in the figure.
    if (nTipoPrimerPago == data::Invitacion) {
        aparte.linea(S20 + "Total Euros.:" + R(A(Fmt(nTotal)), 19));
        return {};
    }
    if (terminal::Param.lWostrin != u"1") {
        // A discount that takes everything off would leave a subtotal of zero, so the earlier
        // amount is shown instead: with 20,00 at 100 per cent the rows read 20,00 for the
        // subtotal, and zero for both tax and total.
        const Importe v = nDto > 0 && nTotal.isZero() ? s0 : nTotal;
        aparte.linea(S20 + "Subtotal  :" + R(A(Fmt(v)), 21));
        aparte.linea(S20 + TrabajoTexto::fit(A(tasa), QStringLiteral("I"), 10) + ":"
            + R(A(Fmt(bill::PorFactor(nTotal, nValorIva))), 21));
        aparte.linea(QByteArray(48, '_'));
    }
    QByteArray total = A(Fmt(bill::PorFactor(nTotal, nValorIva + 1)));
    if (!terminal::lLeeDeTemporal) {
        auto s33 = size(33);
        if (!s33.ok())
            return Status::failureOf(s33);
        total = *s33 + total;
    }
    aparte.linea(S20 + "Total Euros.:" + R(total, 19));
    return {};
}

// Prints a row for the payments stored in the document's five slots, then the discount percentage
// and the tips. It compares amounts with nTotal, so totales must have run before it.
Status Ticket::pagos()
{
    const bool incluido = nValorIva > 1;
    // S drops the payment rows of tickets not read from the temporary lines. V drops the ordinary
    // payments, but when tax is included the room and invitation rows are still drawn; with tax on
    // top, either flag drops them all.
    const bool S = terminal::activo(terminal::Param.lTavon) && !terminal::lLeeDeTemporal;
    const bool V = ll.ventasDelante;
    QString cDescFormaPago;
    // Takes the description from cDescFormaPago by reference, so the loop must set that variable
    // before calling this.
    const auto lineaPago = [&](Importe x) {
        blanco();
        negrita(true);
        en(0, TQ(QStringLiteral("Forma de Pago: ")) + cDescFormaPago);
        derecha(6.4, Fmt(x));
        negrita(false);
    };
    const auto clase = [&](const QString &nom) {
        if (const QString c = ClaseInvitacion(nom); !c.isEmpty())
            en(0, c, true);
    };
    auto imp0 = importe(fila, QStringLiteral("Imp0"));
    if (!imp0.ok())
        return Status::failureOf(imp0);
    if (!imp0->isZero() || terminal::Param.lTIncluido == u"1") {
        for (int i = 0; i < 5; ++i) {
            const QString n = QString::number(i);
            auto imp = importe(fila, QStringLiteral("Imp") + n);
            if (!imp.ok())
                return Status::failureOf(imp);
            // Slots are filled from 0 upwards: the first zero amount ends the walk, and anything
            // stored after a gap is not printed.
            if (imp->isZero())
                break;
            // Recorded before the kind is checked, so even a payment skipped below, or one whose
            // row is suppressed, can decide the footer in cierre.
            nFormaPago = fila.value(QStringLiteral("Fp") + n).toInt();
            auto pago = importe(fila, QStringLiteral("Imp%1Iva").arg(i));
            if (!pago.ok())
                return Status::failureOf(pago);
            Importe nImportePago = *pago;
            auto tipo = data::TipoFormaPago(nFormaPago, ll.nDpto);
            if (!tipo.ok())
                return Status::failureOf(tipo);
            auto desc = data::DescripcionFormaPago(nFormaPago, ll.nDpto);
            if (!desc.ok())
                return Status::failureOf(desc);
            cDescFormaPago = common::AjustaCampo(*desc, QStringLiteral("I"), 10, u' ');
            if (*tipo < 0 || *tipo > 4)
                continue;
            const QVariant hab = fila.value(QStringLiteral("Hab") + n);
            const QString nom = texto(fila, qPrintable(QStringLiteral("Nom") + n));
            if (incluido) {
                if (*tipo == data::Habitacion) {
                    // A room amount still lacks the tax at this point, so it is multiplied by the
                    // factor first: 50,00 at 1.10 becomes 55,00. Ordinary payments below go to the
                    // cent adjustment as stored.
                    nImportePago
                        = bill::AjusteCentimo(nTotal, bill::PorFactor(nImportePago, nValorIva));
                    if (!S)
                        lineaPago(nImportePago);
                } else if (*tipo == data::Invitacion) {
                    if (i == 0 && terminal::Param.lInvitacionSinIva == u"0")
                        nImportePago = nTotal;
                    if (!S)
                        lineaPago(nImportePago);
                    if (i == 0 && !hab.isNull())
                        cNombreHuesped = hab.toString();
                    auto s1 = size(1);
                    if (!s1.ok())
                        return Status::failureOf(s1);
                    // The name is regrouped: its second character is dropped and a space goes in
                    // after the fourth, so "A-12Bar" becomes "A12 Bar" behind the authorisation.
                    // This row is written even when the page row is suppressed.
                    aparte.linea(*s1 + QByteArray(5, ' ')
                        + aparte.oem(QStringLiteral("Aut ") + hab.toString() + nom.left(1)
                            + nom.mid(2, 2) + QStringLiteral(" ") + nom.mid(4)));
                    clase(nom);
                } else {
                    nImportePago = bill::AjusteCentimo(nTotal, nImportePago);
                    if (!V && !S)
                        lineaPago(nImportePago);
                }
                continue;
            }
            // Here nValorIva is a bare rate, hence the added 1: 50,00 at 0.10 becomes 55,00.
            nImportePago = bill::PorFactor(nImportePago, 1 + nValorIva);
            if (V || S)
                continue;
            if (*tipo == data::Habitacion) {
                blanco();
                negrita(true);
                en(0,
                    TQ(QStringLiteral("Hab./Sal. "))
                        + common::AjustaTexto(hab, QStringLiteral("D"), 4, QStringLiteral(" ")));
                derecha(6.4, Fmt(nImportePago));
                negrita(false);
            } else if (*tipo == data::Invitacion) {
                if (i == 0) {
                    // The first invitation slot shows nTotal, to which no tax was added, in place
                    // of its own stored amount; later slots show theirs with tax.
                    lineaPago(nTotal);
                    if (!hab.isNull())
                        cNombreHuesped = hab.toString();
                } else {
                    lineaPago(nImportePago);
                }
                clase(nom);
            } else if (i != 0 || printing::Perfil.nImpLineas > 0
                || terminal::Param.lWostrin != u"1") {
                lineaPago(nImportePago);
            }
        }
    }

    if (fila.value(QStringLiteral("Dto")).toDouble() > 0) {
        blanco();
        const Importe uno = Importe::fromUnits(Importe::kEscala);
        // The percentage row is left out when the food or the drink percentage is exactly 1, which
        // is what fromUnits(kEscala) amounts to.
        if (ll.cobro.lComida != uno && ll.cobro.lBebida != uno) {
            negrita(true);
            en(0, TQ(QStringLiteral("Descuento: ")));
            negrita(false);
            derecha(6.4,
                FormatoMascara(fila.value(QStringLiteral("Dto")).toDouble(), QStringLiteral("0.00"))
                    + QStringLiteral("%"));
        }
        blanco();
    }
    auto tips = importe(fila, QStringLiteral("Tips"));
    if (!tips.ok())
        return Status::failureOf(tips);
    if (*tips > Importe()) {
        blanco();
        en(0, TQ(QStringLiteral("Otros Servicios   : ")));
        derecha(5.5, Fmt(*tips), false);
        blanco();
    }
    blanco();
    return dispositivo();
}

// Ends the ticket with change, signature lines, thanks, logo, TicketBAI block and footer file. It
// relies on pagos for the guest name and the payment form, and on aparte being complete before the
// logo program gets it.
Status Ticket::cierre()
{
    const auto izq = [&](const QString &t) { en(0, t, true); };
    const QString firmaLinea = QString(6, u' ') + QString(20, u'_');
    // The change row needs a ticket read from the temporary lines and a received text that
    // converts to a number other than zero, so an exact or empty entry of zero prints nothing.
    if (terminal::activo(terminal::Param.lTextoDevolucion) && terminal::lLeeDeTemporal
        && common::ConvierteNumero(ll.cobro.lblRecibido) != 0) {
        izq(QStringLiteral("Recibido: ") + ll.cobro.lblRecibido + QStringLiteral("   ")
            + QStringLiteral("Devolución: ") + ll.cobro.lblCambio);
        blanco();
    }
    if (terminal::activo(terminal::Param.lAlemán)) {
        blanco();
        negrita(true);
        izq(TQ(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
    }
    // The two branches serve different tickets: the first one those not read from the temporary
    // lines, with the signature switch on. In the second, a signature is asked for when the
    // temporary ticket has a guest name.
    if (terminal::activo(terminal::Param.lFirmaPreticket) && !terminal::lLeeDeTemporal) {
        if (terminal::Param.lFenko != u"1"
            && (!cNombreHuesped.isEmpty() || terminal::activo(terminal::Param.PreFacturaTexto))) {
            izq(TQ(QStringLiteral("Firma/Signature:")));
            izq(firmaLinea);
            blanco(3);
            izq(firmaLinea);
        }
        if (terminal::activo(terminal::Param.lTicketconTips)) {
            blanco();
            derecha(6.5, TQ(QStringLiteral("Propina/Tips:_____")));
            blanco(2);
        }
        blanco();
        if (terminal::activo(terminal::Param.lYevro) || terminal::activo(terminal::Param.lFirma)) {
            izq(QStringLiteral("   Nombre/Name :___________________________________"));
            blanco();
            izq(QStringLiteral("Hab/Room    :_____"));
            blanco();
        }
    } else {
        if (terminal::activo(terminal::Param.lTicketconTips) && !terminal::lLeeDeTemporal) {
            blanco();
            derecha(5.5, TQ(QStringLiteral("Propina/Tips:_____")));
            blanco(2);
        }
        if (!cNombreHuesped.isEmpty() && terminal::lLeeDeTemporal) {
            izq(QString(6, u' ') + TQ(QStringLiteral("Firma/Signature:")));
            izq(firmaLinea);
            blanco(4);
            izq(firmaLinea);
            blanco();
        }
    }
    blanco();
    if (terminal::activo(terminal::Param.lYevro)
        || (terminal::activo(terminal::Param.lFirma) && !terminal::lLeeDeTemporal)) {
        izq(QStringLiteral("    Nombre/Name :___________________________________"));
        blanco();
        izq(QStringLiteral("    Hab/Room    :_____"));
        blanco();
    }
    if (terminal::Param.lWostrin != u"1" && terminal::activo(terminal::Param.lGracias)) {
        // "1" and "2" choose the two configured texts; another active value prints the fixed
        // Spanish one, unless the current laser setting is "1".
        if (terminal::Param.lGracias == u"1") {
            negrita(true);
            izq(terminal::cIdioma1);
            izq(QStringLiteral(" "));
            negrita(false);
        } else if (terminal::Param.lGracias == u"2") {
            negrita(true);
            izq(terminal::cIdioma2);
            blanco();
            negrita(false);
        } else if (terminal::lLaserActual() != u"1") {
            negrita(true);
            izq(QStringLiteral("    GRACIAS POR SU VISITA"));
            blanco();
            negrita(false);
        }
    }
    bool logoComoImagen = false;
    if (terminal::activo(terminal::Param.lImprimeLogoPieTicket)) {
        if (terminal::activo(terminal::Param.lImprimeLogoPiecomoImagen)) {
            logoComoImagen = true;
        } else {
            // Decoding works on a copy, so the shared profile keeps its codes for the next ticket.
            QString codigos = printing::Perfil.cImpLogoPieTicket;
            auto logo = common::DecodificaSecuencia(codigos);
            if (!logo.ok())
                return Status::failureOf(logo);
            aparte.linea(*logo);
        }
    }
    // With no payment form found, form 1 answers the question of whether a footer is printed.
    if (nFormaPago == 0)
        nFormaPago = 1;

    if (ll.numAlbaran == 0 && terminal::Param.lActivadoConexionTicketBAI != 0)
        KUZ_PRUEBA(DibujaBloqueTicketBai(d, doc, ll.nDpto));

    auto pie = data::FormaPagoImprimePie(nFormaPago, ll.nDpto);
    if (!pie.ok())
        return Status::failureOf(pie);
    if (*pie) {
        // A footer file that is not there is left out.
        if (const auto lineas = LeeFicheroPie(terminal::Param.lRutaFicheroPie))
            for (const QByteArray &l : *lineas)
                izq(platform::Codepage::decodeText(l));
    }
    if ((terminal::activo(terminal::Param.l5000) && !terminal::lLeeDeTemporal)
        || printing::Perfil.nImpLineas == 0)
        blanco(4);
    // Device errors are checked before the logo program is started, so a page that has already
    // failed does not launch it.
    KUZ_PRUEBA(dispositivo());

    if (logoComoImagen) {
        // The logo program reads the side lines from a file of its own.
        auto ruta = aparte.escribe();
        // If the side lines cannot be written to a file the logo is skipped and the ticket goes
        // on; this error is not reported.
        if (ruta.ok())
            LanzaPrograma(QStringLiteral("Logo"), { *ruta });
    }
    return {};
}

// Names the document for error messages. With rows at hand it tries ticket, delivery note and
// invitation number in that order; given an empty document it relies on the call, so numTicket 5
// with numDocumento 12 gives "Tiquet 12", and a call with no ticket or delivery note gives "Tiquet
// 0".
QString nombreDocumento(const DocumentoCerrado &doc, const LlamadaTicketCerrado &ll)
{
    const QSqlRecord *f = doc.vacio() ? nullptr : &doc.filas.at(0);
    const auto col = [&](const char *c) { return f ? f->value(QLatin1String(c)).toInt() : 0; };
    if (col("N_Tiquet") != 0)
        return QStringLiteral("Tiquet %1").arg(col("N_Tiquet"));
    if (col("Albaran") != 0 || (!f && ll.numAlbaran != 0))
        return QStringLiteral("Albarán %1").arg(f ? col("Albaran") : ll.numAlbaran);
    if (col("TicketInvitacion") != 0)
        return QStringLiteral("Invitación %1").arg(col("TicketInvitacion"));
    return QStringLiteral("Tiquet %1").arg(ll.numTicket != 0 ? ll.numDocumento : 0);
}

Result<DocumentoCerrado> leeDocumento(const LlamadaTicketCerrado &ll)
{
    Agrupacion agrupacion;
    agrupacion.porOrden = terminal::Param.lPonOrdenPlatosxArticulo != 0;
    return LeeDocumentoCerrado(terminal::ConexionBD(), ll.nDpto,
        seleccionDocumento(ll.numDocumento, ll.numTicket, ll.numAlbaran, ll.numInvitacion),
        agrupacion);
}

// Runs the steps on a document that must not be empty. The side lines are handed out even after a
// failure, while the document number is written to the call on success alone.
Status dibuja(
    DispositivoPagina &d, LlamadaTicketCerrado &ll, const DocumentoCerrado &doc, QByteArray &aparte)
{
    Ticket t(d, ll, doc);
    t.base = FuenteTicketPagina();
    d.setFuente(t.base);
    const auto pasos = [&]() -> Status {
        auto iva = data::DevuelveIva(ll.nDpto, false);
        if (!iva.ok())
            return Status::failureOf(iva);
        t.nValorIva = *iva;
        t.nDto = t.fila.value(QStringLiteral("Dto")).toDouble();
        auto club = importe(t.fila, QStringLiteral("DtoClub"));
        if (!club.ok())
            return Status::failureOf(club);
        t.nDtoClub = *club;
        KUZ_PRUEBA(t.qrVerifactu());
        t.imagenSuperior();
        KUZ_PRUEBA(t.cabecera());
        KUZ_PRUEBA(t.lineas());
        KUZ_PRUEBA(t.totales());
        KUZ_PRUEBA(t.pagos());
        KUZ_PRUEBA(t.cierre());
        return FinDocumento(d);
    };
    const Status s = pasos();
    aparte = t.aparte.bytes();
    if (!s.ok()) {
        // The job is dropped as a whole, so a half-drawn ticket is not finished as if it were
        // complete. The error keeps its code and reference and gains the document's name.
        d.killDoc();
        return Status::failure(
            nombreDocumento(doc, ll) + QStringLiteral(": ") + s.error(), s.code(), s.reference());
    }
    ll.numDocumento = doc.numero;
    return {};
}

} // namespace

Result<QByteArray> DibujaTicketCerrado(
    DispositivoPagina &dispositivo, LlamadaTicketCerrado &llamada)
{
    auto doc = leeDocumento(llamada);
    if (!doc.ok())
        return Result<QByteArray>::failure(
            nombreDocumento({}, llamada) + QStringLiteral(": ") + doc.error());
    // No rows is a success with empty bytes, and the device is left untouched.
    if (doc->vacio())
        return QByteArray();
    // Declared before the shared margins are zeroed, so that it holds the caller's values and not
    // the zeros.
    MargenesGuardados margenes;
    nMargenSuperior = 0;
    nMargenIzquierdo = 0;
    dispositivo.setCurrentX(0);
    dispositivo.setCurrentY(0);
    QByteArray aparte;
    const Status s = dibuja(dispositivo, llamada, *doc, aparte);
    if (!s.ok())
        return Result<QByteArray>::failureOf(s);
    return aparte;
}

// Picks the printer, loads its profile and opens the device. The pointer returned still belongs to
// ObjImpresion: it must not be deleted, and it stops being valid when a later call opens another
// printer.
Result<DispositivoPagina *> AbreImpresoraTicket(
    int nDpto, const QString &nombreDoc, bool diagnostico)
{
    // The device the page printer opened last: a job whose printer is not there goes to it.
    static QString sistema;
    using R = Result<DispositivoPagina *>;
    QString impresora;
    if (terminal::activo(terminal::Param.lImpresoraPred)) {
        impresora = platform::RawPrinter::shared().defaultPrinter();
        if (DispositivoImpresora(impresora).trimmed().isEmpty())
            return R::failure(QStringLiteral("Atención no hay impresora predeterminada"));
    } else {
        auto dpto = DevuelveImpresoraDpto(nDpto, 0);
        if (!dpto.ok())
            return R::failureOf(dpto);
        impresora = *dpto;
    }
    // A missing profile is told by the loader; the ticket goes on without its codes.
    auto perfil = CargaImpresora(nDpto, impresora);
    if (!perfil.ok())
        return R::failureOf(perfil);

    const QString dispositivo = DispositivoImpresora(impresora);
    if (diagnostico)
        terminal::AvisoPrueba(dispositivo);
    auto abierta = AbreImpresoraPagina(impresora, nombreDoc);
    if (abierta.ok()) {
        ObjImpresion = std::move(abierta.value());
        sistema = dispositivo;
    } else if (!ObjImpresion || ObjImpresion->terminado()) {
        return R::failureOf(abierta); // no printer of that name, and none open to stay with
    }
    if (diagnostico)
        terminal::AvisoPrueba(sistema);
    if (terminal::activo(terminal::Param.lBandejaImpresion))
        ObjImpresion->setBandeja(terminal::Param.lNumeroBandeja.trimmed().toInt());
    // The tray is set on whichever device was kept, and a tray text that is not a number counts as
    // 0.
    return ObjImpresion.get();
}

Status ImprimeTicketCerrado(LlamadaTicketCerrado &llamada)
{
    const auto falla = [&](const QString &error) {
        return Status::failure(nombreDocumento({}, llamada) + QStringLiteral(": ") + error);
    };
    auto doc = leeDocumento(llamada);
    if (!doc.ok())
        return falla(doc.error());
    // Checked before a printer is opened, so a document without rows reports success without
    // starting a job.
    if (doc->vacio())
        return {};

    auto abierta = AbreImpresoraTicket(llamada.nDpto, QStringLiteral("Orbanza"));
    if (!abierta.ok())
        return falla(abierta.error());
    DispositivoPagina &d = **abierta;

    MargenesGuardados margenes;
    nMargenSuperior = 0;
    nMargenIzquierdo = 0;
    d.setCurrentX(0);
    d.setCurrentY(0);
    QByteArray aparte;
    // The side lines are dropped here and not sent to the printer. Errors from dibuja already
    // carry the document's name, so they are returned without going through falla.
    return dibuja(d, llamada, *doc, aparte);
}

} // namespace kuz::printing::ticket
