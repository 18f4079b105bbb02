/*
 * Reprints a closed ticket or delivery note from its stored rows, as printer text or as a drawn
 * page. The two reprint routines settle the department and terminal::Param.lLaser, build a lookup
 * and pass it to imprimeCopia, which gives the document runner a callback that ends in
 * EscribeCopiaTiquet. That function writes heading, lines, totals and foot through one Copia, and
 * the order matters: the lines build the total that totales prints, and the heading stores the
 * guest's name that the foot reads. The form is chosen from lLaser inside the callback, so lLaser
 * must be final before imprimeCopia is called. The page device and its margins are globals shared
 * with other page printing.
 */
#include "documents/ReemisionTexto.h"

#include "closing/FechaNegocio.h"
#include "common/Avisos.h"
#include "dialogs/VisorListado.h"
#include "documents/Cabecera2.h"

#include "data/cobro/BrutoCobro.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Totales.h"
#include "platform/core/Codepage.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/page/DispositivoPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/DocumentoTexto.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::documents {

using platform::Importe;
using platform::Result;
using platform::Status;
using printing::DispositivoPagina;
using printing::ImprimeLinea;
using printing::ImprimeTexto;
using printing::TrabajoTexto;
using printing::bill::PorFactor;
using printing::ticket::SlotTiquet;
using namespace printing::ticket::texto;

namespace {

// Width in characters of the description column; the attribute printed under a line is cut to the
// same width. The item line and its 52-character rules are sized around it, so changing it means
// changing those too.
constexpr int kDescripcion = 32;

// AjustaTexto on text: trimmed, then padded or cut to `ancho`.
QString LT(const QString &v, int ancho)
{
    return v.trimmed().leftJustified(ancho, u' ', true);
}

// Spaces for page strings, where blancos gives bytes for the job. A negative count gives an empty
// string.
QString blancosT(int n)
{
    return QString(qMax(n, 0), u' ');
}

// One copy being written: the job always, the page when the form is the page's.
struct Copia
{
    // The copy holds references, not values: request, variant, job and first row must all outlive
    // it. It is built and used up inside EscribeCopiaTiquet, where they do.
    const CopiaTiquet &c;
    const VarianteCopia &v;
    TrabajoTexto &j;
    DispositivoPagina *d; // the page form's device; null for the text form
    const QSqlRecord &f; // the document's first row
    QByteArray s1, s33; // the profile's size sequences 1 and 33
    // Replaced by the device's own size when there is a page; tamano(normal) goes back to it after
    // each amount drawn at 15 points.
    double normal = 11; // the page's font size
    // Sum of the lines. It excludes tax when nIvaDpto is below 1 and includes it otherwise, and
    // totales takes the club discount off it.
    Importe total; // nTotalTiquet
    QString huesped; // cNombreHuesped
    // Copies to ask of the runner. It stays 0 unless pago meets a cash or card payment in a
    // department whose prices exclude tax.
    int copias = 0;

    bool pagina() const { return d != nullptr; }
    bool pta = false; // the document's department counts in pesetas

    // A page text as the receipt's widths made it: the size sequences counted, not drawn.
    QString sinSecuencias(QString t) const
    {
        // The sequences are commands for a text printer and would appear as stray characters on a
        // page. They go only after padding, so they still use up width: with a 3-character
        // sequence, a field padded to 38 draws 35 characters.
        for (const QByteArray &s : { s1, s33 })
            if (!s.isEmpty())
                t.remove(QString::fromLatin1(s));
        return t;
    }
    void texto(const QString &t, const char *alineacion, double x, bool avanza)
    {
        // Needs the page form, since the device is dereferenced unchecked. Pieces of one row pass
        // false for `avanza` and the last one passes true, so a row whose last piece passes false
        // would run into the next text.
        ImprimeTexto(*d, sinSecuencias(t), QString::fromLatin1(alineacion), x, avanza);
    }
    void blanca() { ImprimeTexto(*d, QString(), QStringLiteral("I"), 0, true); }
    void tamano(double puntos)
    {
        // Changes the size on a copy of the current font, so the typeface set for the page is
        // kept.
        printing::FuentePagina fuente = d->fuente();
        fuente.tamano = puntos;
        d->setFuente(fuente);
    }
    // Latin-1 maps each byte to one character, so the sequence counts its byte length in a padded
    // field and matches exactly when sinSecuencias looks for it.
    QString seq1() const { return QString::fromLatin1(s1); }
    QString seq33() const { return QString::fromLatin1(s33); }

    // A line of the text form only.
    void linea(const QByteArray &l)
    {
        // For lines the page draws in its own way. Code that calls j.linea directly writes to the
        // job in both forms, so swapping one call for the other changes what a page copy leaves in
        // the job.
        if (!pagina())
            j.linea(l);
    }

    QDate fechaHotel() const
    {
        // The caller's date wins over the row's: rows from Tira carry no business date, so
        // ReemiteTiquetX supplies one, while ReemiteTiquet passes none and gets the row's
        // FechaHotel.
        return c.fechaNegocio.isValid() ? c.fechaNegocio
                                        : f.value(QStringLiteral("FechaHotel")).toDate();
    }
};

QString fecha(const QDate &d)
{
    // An invalid date prints as nothing, leaving just the separator and the time in the headings
    // that join them.
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// The copy mark, the document, table, waiter and covers, the guest and the column headings.
Status encabezado(Copia &k)
{
    const QSqlRecord &f = k.f;
    // The number printed is the one asked for, not one read back from the row.
    const QString numero = QString::number(k.c.numero);
    const QString mesa = S(f.value(QStringLiteral("Mesa")));
    const QString comensales = S(f.value(QStringLiteral("Comensales")));
    const QString camarero = S(f.value(QStringLiteral("Camarero")));
    const QString hora = printing::ticket::HoraColumna(f.value(QStringLiteral("Hora")));
    if (k.pagina()) {
        k.texto(QStringLiteral("   ====COPIA===="), "", 0, true);
        // The PDF heading is tested first, so a PDF variant keeps it even on a terminal with
        // lRestPelmok active.
        if (k.v.cabeceraPdf) {
            k.texto(k.c.albaran ? TQ(QStringLiteral("Albaran: ")) + numero
                                : TQ(QStringLiteral("Tiquet: ")) + numero,
                "", 0, true);
            k.texto(TQ(QStringLiteral("Camarero: ")) + camarero, "", 0, false);
            k.texto(TQ(QStringLiteral("Comensales: ")) + comensales, "", 3.8, true);
            k.texto(TQ(QStringLiteral("Mesa: ")) + mesa, "", 0, false);
            k.texto(fecha(k.fechaHotel()) + QStringLiteral(" / ") + hora, "", 3.8, true);
        } else if (terminal::activo(terminal::Param.lRestPelmok)) {
            // That outlet's own header; its address is the company's.
            k.texto(terminal::cDireccion, "", 0, false);
            k.texto(fecha(k.fechaHotel()), "", 5.0, false);
            k.texto(hora, "TD", 10.0, true);
            k.texto(QStringLiteral("Factura: ") + numero, "", 0, false);
            k.texto(QStringLiteral("Mesa: ") + mesa, "", 5.0, false);
            k.texto(QStringLiteral("Pax: ") + comensales, "TD", 10.0, true);
        } else {
            // Only this heading can choose its date. The PDF and lRestPelmok headings use the
            // business date, and the text form below uses the calendar column Fecha.
            const QString dia = k.v.fechaCalendario
                ? printing::ticket::FechaColumna(f.value(QStringLiteral("Fecha")))
                : fecha(k.fechaHotel());
            k.texto(TQ(QStringLiteral("Tiquet: ")) + numero, "", 0, false);
            k.texto(TQ(QStringLiteral("Camarero: ")) + camarero, "", 3.8, false);
            k.texto(TQ(QStringLiteral("Comensales: ")) + comensales, "", 6.8, true);
            k.texto(TQ(QStringLiteral("Mesa: ")) + mesa, "", 0, false);
            k.texto(dia + QStringLiteral(" / ") + hora, "", 3.8, true);
        }
    } else {
        // siempreFactura only matters for a delivery note, which it labels as an invoice; a ticket
        // gets that label in the text form either way.
        const char *documento
            = k.c.albaran && !k.v.siempreFactura ? "Albaran    : " : "Factura    : ";
        k.j.linea(T(documento) + R(numero, 9) + blancos(3) + "   ====COPIA====");
        k.j.linea(T("Mesa      : ") + R(mesa, 4) + blancos(9)
            + A(printing::ticket::FechaColumna(f.value(QStringLiteral("Fecha")))) + " / "
            + A(hora));
        k.j.linea(T("Camarero  : ") + R(camarero, 4));
        k.j.linea(T("Pax  : ") + R(comensales, 4));
    }

    // Stored on the copy even when blank: pie tests it again to tell the signature box whether
    // there is a guest. A blank or all-space name prints no room line.
    k.huesped = S(f.value(QStringLiteral("Nombre")));
    if (!k.huesped.trimmed().isEmpty()) {
        const QString hab = S(f.value(QStringLiteral("Habitacion")));
        if (k.pagina())
            k.texto(QStringLiteral("Hab: ") + hab + QStringLiteral(" - ") + k.huesped, "", 0, true);
        else
            k.j.linea(k.j.oem(
                TQ(QStringLiteral("Habitación  : ")) + hab + QStringLiteral(" - ") + k.huesped));
    }

    if (k.pagina()) {
        const bool pelmok = terminal::activo(terminal::Param.lRestPelmok);
        ImprimeLinea(*k.d, 0, 5, 0.02);
        k.texto(QStringLiteral("Uni"), "", 0, false);
        k.texto(QStringLiteral("Descripción"), "", 1.0, false);
        k.texto(QStringLiteral("P/U"), "", pelmok ? 7.5 : 6.6, false);
        k.texto(QStringLiteral("Euros"), "", pelmok ? 9.0 : 8.1, true);
        ImprimeLinea(*k.d, 0, 5, 0.02);
    } else {
        k.j.linea(raya(52));
        k.j.linea(k.j.oem(TQ(QStringLiteral("Uni Descripción                ")) + blancosT(10)
            + QStringLiteral("P/U       Sub.")));
        k.j.linea(raya(52));
    }
    return {};
}

// The grouped lines: one line each, valued at cost on an invitation where the terminal asks
// for it, and its attribute in the job under it.
Status lineas(Copia &k)
{
    // The first payment alone decides whether the document counts as an invitation; later payments
    // are not looked at. The department comes from each line, so the kind is looked up line by
    // line.
    auto tipoPrimero = [&](int dpto) {
        return data::TipoFormaPago(k.f.value(QStringLiteral("Fp0")).toInt(), dpto);
    };
    // Leaves zero-priced lines off the copy when the terminal asks for it, unless the variant
    // wants them shown. A hidden line still runs through the total and still prints its attribute.
    const bool ceroFuera = !k.v.preciosCero && terminal::Param.lNoImprimirPrecio0 == u"1";
    Importe coste; // nCosteLinea: kept from line to line
    for (const QSqlRecord &r : k.c.documento->lineas) {
        const int categoria = r.value(QStringLiteral("Categoria")).toInt();
        const int codigo = r.value(QStringLiteral("Codigo")).toInt();
        QString descripcion
            = k.v.descripcionCatalogo ? QString() : S(r.value(QStringLiteral("Desc")));
        // The stored description is used unless the row is a message, the text is empty or the
        // variant wants the catalogue's, which is then put in capitals. A failed catalogue lookup
        // ends the whole copy, not just this line.
        if (r.value(QStringLiteral("EsMensaje")).toInt() != 0 || descripcion.isEmpty()) {
            auto catalogo = data::DescripcionProducto(categoria, codigo);
            if (!catalogo.ok())
                return Status::failureOf(catalogo);
            descripcion = k.v.descripcionCatalogo ? catalogo->toUpper() : *catalogo;
        }
        descripcion = descripcion.leftJustified(kDescripcion, u' ', true);

        const QVariant precioColumna = r.value(QStringLiteral("Importe"));
        // A null price drops the row altogether: no line, no total and no attribute. That differs
        // from a price of zero, which goes on through the code below.
        if (precioColumna.isNull())
            continue;
        auto precioLeido = Importe::fromVariant(precioColumna);
        if (!precioLeido.ok())
            return Status::failureOf(precioLeido);
        const Importe precio = *precioLeido;
        const double uds = r.value(QStringLiteral("SumaDeUnidades")).toDouble();

        bool aCoste = false;
        // The payment kind is looked up only when the terminal values invitations at cost, which
        // spares ordinary copies a lookup per line.
        if (terminal::activo(terminal::Param.lInviCoste)) {
            auto tipo = tipoPrimero(r.value(QStringLiteral("Departamento")).toInt());
            if (!tipo.ok())
                return Status::failureOf(tipo);
            aCoste = *tipo == data::Invitacion;
        }
        // Cost is read only where prices include tax, that is, with nIvaDpto above 1.
        if (aCoste && k.c.nIvaDpto > 1) {
            auto c = data::CosteCopaProducto(categoria, codigo);
            if (!c.ok())
                return Status::failureOf(c);
            coste = *c;
            if (terminal::Param.lInvitacionSinIva == u"0" && coste.isZero()) {
                auto libre = data::EsPrecioLibre(categoria, codigo);
                if (!libre.ok())
                    return Status::failureOf(libre);
                if (*libre)
                    coste = precio.multiplica(uds, 2);
            }
        }

        const bool fuera = ceroFuera && precio.isZero();
        if (k.pagina()) {
            if (!fuera) {
                k.texto(Fmt(uds, "#0"), "", 0, false);
                k.texto(descripcion, "", 1.0, false);
                k.texto(Fmt(precio), "", 7.5, false);
                k.texto(Fmt(precio.multiplica(uds)), "TD", 10.0, true);
            }
        } else if (aCoste || !fuera) {
            // The widths add up to the rule's length: 3 for units, a space, 32 for the
            // description, 2 spaces, 6 for the price, a space and 7 for the amount make 52. Two
            // units at 1.50 show 1.50 and 3.00.
            const Importe unidad = aCoste ? coste : precio;
            k.j.linea(k.j.oem(RT(Fmt(uds, "#0"), 3) + u' ' + descripcion + QStringLiteral("  ")
                + RT(Fmt(unidad), 6) + u' ' + RT(Fmt(unidad.multiplica(uds)), 7)));
        }
        // At cost, the running total is rounded to two decimals after each line, because a unit
        // cost may have more: 3 units at 0.126 add 0.378, and a total starting from zero becomes
        // 0.38.
        if (aCoste)
            k.total = (k.total + coste.multiplica(uds)).redondea(2);
        else
            k.total += precio.multiplica(uds);

        // Written to the job in the page form as well. The indent of 4 matches the units column
        // and its space, so the text starts under the description.
        const QString atributo = S(r.value(QStringLiteral("Atributo")));
        if (!atributo.isEmpty())
            k.j.linea(k.j.oem(blancosT(4) + LT(atributo, kDescripcion)));
    }
    if (k.pagina())
        ImprimeLinea(*k.d, 0, 5, 0.02);
    else
        k.j.linea(raya(52));
    return {};
}

// The club discount, base, tax and total of the department's price mode.
void totales(Copia &k, const Importe &club)
{
    // One number carries both the rate and the price mode: below 1 it is a rate to add to net
    // prices (0.10), from 1 up it is a factor already inside them (1.10).
    const double v = k.c.nIvaDpto;
    const QString &impuesto = terminal::Param.cImpuesto;
    if (v < 1) {
        if (!club.isZero()) {
            if (k.pagina())
                k.texto(blancosT(20) + QStringLiteral("Descuento :")
                        + RT(QStringLiteral("-") + Fmt(club), 21),
                    "I", 0, true);
            else
                k.j.linea(blancos(20) + "Dto. Club :" + R(Fmt(club), 21) + " -");
            // The discount comes off before tax is worked out. With a rate of 0.10, lines of 50.00
            // and a discount of 5.00 leave 45.00, tax of 4.50 and a total of 49.50.
            k.total -= club;
        }
        const Importe iva = PorFactor(k.total, v);
        const Importe conIva = PorFactor(k.total, 1 + v);
        if (k.pagina()) {
            k.texto(QStringLiteral("Base Imp.:"), "I", 4, false);
            k.texto(Fmt(k.total), "TD", 10, true);
            k.texto(
                printing::bill::EtiquetaImpuesto(impuesto, v * 100, false) + u':', "I", 4, false);
            k.texto(Fmt(iva), "TD", 10, true);
            ImprimeLinea(*k.d, 0, 5, 0.02);
            // Only the final amount is enlarged; the size must be put back afterwards or the
            // payments below would be drawn at 15 points too.
            k.tamano(15);
            k.texto(QStringLiteral("Total Euros.:"), "I", 4, false);
            k.texto(Fmt(conIva), "TD", 10, true);
            k.tamano(k.normal);
        } else {
            k.j.linea(blancos(20) + "Subtotal  :" + R(Fmt(k.total), 21));
            k.j.linea(blancos(20) + L(impuesto, 10) + ":" + R(Fmt(iva), 21));
            k.j.linea(blancos(20) + "Total Eur.:" + R(Fmt(conIva), 21));
            k.j.linea(blancos(20) + raya(32));
        }
        // The net-price case ends here; what follows assumes the total already contains the tax.
        return;
    }

    if (!club.isZero()) {
        // No page form of its own: the job keeps it in both.
        const Importe conIva = PorFactor(club, v);
        // The stored discount is net, so it is raised by the factor before it comes off a total
        // that includes tax: at 1.10, a discount of 5.00 becomes 5.50 and a total of 55.00 drops
        // to 49.50.
        k.j.linea(blancos(20) + T("Dto. Club :") + R(Fmt(conIva), 21) + " -");
        k.total -= conIva;
    }
    const double tasa = printing::bill::TasaIva(v, true);
    // Splits the total after the discount, so the base and tax printed belong to what was charged
    // and not to the sum of the lines.
    const data::BaseCuota desglose = data::DesglosaIva(k.total, v);
    const Importe base = desglose.base;
    const Importe iva = desglose.cuota;
    if (k.pagina()) {
        const QString redonda = impuesto + Fmt(tasa, "0");
        k.texto(TQ(QStringLiteral("Total Euros ")) + redonda + QStringLiteral("% Incluido:"), "I",
            1, false);
        k.texto(Fmt(k.total), "TD", 9, true);
        k.texto(TQ(QStringLiteral("Base Imp.: ")), "I", 1, false);
        k.texto(Fmt(base), "TD", 9, true);
        k.texto(redonda + QStringLiteral("%:"), "I", 1, false);
        k.texto(Fmt(iva), "TD", 9, true);
        ImprimeLinea(*k.d, 0, 7, 0.02);
        k.texto(
            QStringLiteral("Total Euros ") + redonda + QStringLiteral("% Incluido"), "I", 1, false);
        k.tamano(15);
        k.texto(Fmt(k.total), "TD", k.v.xTotalIncluido, true);
        k.tamano(k.normal);
        ImprimeLinea(*k.d, 0, 7, 0.02);
    } else {
        const QString etiqueta = printing::bill::EtiquetaImpuesto(impuesto, tasa, false);
        k.j.linea(blancos(8) + T("Base Imp. :") + R(Fmt(base), 32));
        k.j.linea(blancos(8) + L(etiqueta, 10) + ":" + R(Fmt(iva), 32));
        k.j.linea(raya(52));
        k.j.linea(blancos(8) + T("Total Euros ") + L(etiqueta, 8) + " Inc:" + R(Fmt(k.total), 18));
        k.j.linea(blancos(10) + raya(42));
    }
}

// One payment slot by its kind, price mode and place; the lines the page has no place for go
// to the job in both forms.
Status pago(Copia &k, const SlotTiquet &s)
{
    const int dpto = k.f.value(QStringLiteral("Departamento")).toInt();
    auto tipo = data::TipoFormaPago(s.formaPago, dpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    // Relies on the order of the enumerators: the kinds printed here lie between Efectivo and
    // Invitacion. A slot outside that range is skipped and counts as success, so the remaining
    // slots still print.
    if (*tipo < data::Efectivo || *tipo > data::Invitacion)
        return {}; // discounts, or a method the department no longer has
    auto nombre = data::DescripcionFormaPago(s.formaPago, dpto);
    if (!nombre.ok())
        return Status::failureOf(nombre);
    TrabajoTexto &j = k.j;
    // Converted to the printer's code page first and cut to 10 afterwards, so the width is counted
    // in the bytes that are sent. descT is the same label for the page, as text.
    const QByteArray desc = TrabajoTexto::fit(j.oem(*nombre), QStringLiteral("I"), 10);
    const QString descT = nombre->leftJustified(10, u' ', true);

    const double v = k.c.nIvaDpto;
    const bool incluido = v > 1; // payments: above 1, unlike the totals
    // Taken from the slot's own index, not from what has been printed. If slot 0 is skipped above,
    // the next one still prints as a later payment, without the first one's layout.
    const bool primero = s.indice == 0;
    const bool efectivo = *tipo == data::Efectivo || *tipo == data::Tarjeta;
    // What the customer paid, as the charge stored it.
    const Importe bruto = data::BrutoCobro(s.importe, s.conIva, v);
    // Starts as the stored amount and becomes the customer's gross for cash, cards and room
    // charges where prices include tax, and for cash and cards where they do not. An invitation
    // keeps the stored amount.
    Importe importe = s.importe;
    if (incluido && *tipo != data::Invitacion)
        importe = bruto;
    if (!incluido && efectivo) {
        importe = bruto;
        // The only place that sets the copy count. EscribeCopiaTiquet returns it and imprimeCopia
        // hands it to the runner.
        k.copias = printing::Perfil.nImpCopias;
    }
    const QString cantidad = Fmt(importe);
    const QString pesetas = Fmt(importe, "#,0");
    const QByteArray formaPago = T("Forma de Pago: ");
    const QString formaPagoT = TQ(QStringLiteral("Forma de Pago: "));
    // Builds the room charge line for the job; `antes` is the indent of a later payment, which has
    // no "Forma de Pago" label in front.
    auto habitacion = [&](const char *antes) {
        return j.oem(QString::fromLatin1(antes) + QStringLiteral("Hab./Sal. ") + RT(s.habitacion, 4)
            + QStringLiteral(" :") + RT(cantidad, 21));
    };
    // The amount enlarged beside its label on the page.
    auto grande = [&](const QString &etiqueta, double xEtiqueta, const QString &valor,
                      const char *alineacion, double x) {
        k.texto(etiqueta, "I", xEtiqueta, false);
        k.tamano(15);
        k.texto(valor, alineacion, x, true);
        k.tamano(k.normal);
    };

    switch (*tipo) {
    case data::Efectivo:
    case data::Tarjeta:
        if (incluido) {
            if (primero) {
                k.linea(blancos(5) + formaPago + desc + ": " + R(cantidad, 21));
                if (k.pagina()) {
                    k.blanca();
                    grande(formaPagoT + descT + QStringLiteral(": "), 1, cantidad, "I", 8);
                }
            } else {
                // The indent of later payments comes from the variant, so copies can differ here
                // without another branch.
                k.linea(blancos(k.v.sangriaPagoIncluido) + desc + ": " + R(cantidad, 21));
                // Drawn as one padded string rather than in two columns. The width of 38 includes
                // the size sequence, which is removed before drawing.
                if (k.pagina())
                    k.texto(k.seq1() + blancosT(5) + QStringLiteral("Forma de Pago: ") + descT
                            + QStringLiteral(": ") + RT(k.seq33() + cantidad, 38),
                        "I", 0, true);
            }
        } else if (k.pta) {
            // Amounts in pesetas have no decimals. The line goes to the job in both forms and
            // nothing is drawn on the page; a department with tax-included prices never gets here,
            // as the branch above takes it.
            j.linea(blancos(primero ? 5 : 20) + (primero ? formaPago : QByteArray()) + desc + ": "
                + R(pesetas, 21));
        } else {
            if (primero)
                k.linea(blancos(5) + formaPago + desc + ": " + R(cantidad, 21));
            else
                k.linea(blancos(20) + desc + ": " + R(cantidad, 21));
            if (k.pagina()) {
                if (primero)
                    k.blanca();
                grande(
                    blancosT(5) + formaPagoT + descT + QStringLiteral(": "), 0, cantidad, "TD", 9);
            }
        }
        break;
    case data::Habitacion:
        if (primero) {
            k.linea(formaPago + habitacion(""));
            if (k.pagina()) {
                k.blanca();
                const QString etiqueta = formaPagoT + QStringLiteral("Hab./Sal. ") + s.habitacion
                    + QStringLiteral(" :");
                if (incluido)
                    grande(etiqueta, 1, cantidad, "I", 8);
                else
                    grande(etiqueta, 0, Fmt(bruto), "TD", 9);
            }
        } else if (incluido) {
            k.linea(habitacion("          "));
            if (k.pagina())
                k.texto(QStringLiteral("Forma de Pago: ") + QStringLiteral("Hab./Sal. ")
                        + RT(s.habitacion, 4) + QStringLiteral(" :") + RT(k.seq33() + cantidad, 38),
                    "I", 0, true);
        } else {
            // A later room charge at net prices has no page layout, so the line goes to the job
            // whichever form is in use.
            j.linea(habitacion("          "));
        }
        break;
    default: // an invitation
        // The peseta layout for an invitation needs the variant's consent as well as the
        // department's currency; otherwise the amount prints with the usual format.
        if (primero && k.pta && k.v.invitacionPta) {
            j.linea(blancos(5) + formaPago + desc + ":" + R(pesetas, 21));
        } else if (primero) {
            k.linea(blancos(5) + formaPago + desc + ":" + R(cantidad, 21));
            if (k.pagina() && incluido) {
                k.texto(k.seq1() + blancosT(20) + descT + u':' + RT(k.seq33() + cantidad, 21), "I",
                    0, true);
                const QString &n = s.nombre;
                // Rearranges the name by position, leaving out its second character: "ABCDEFG"
                // gives "ACD EFG". mid past the end returns an empty string, so a short name
                // prints less but does not fail.
                k.texto(QStringLiteral("Aut ") + s.habitacion + n.mid(0, 1) + n.mid(2, 2) + u' '
                        + n.mid(4),
                    "I", 0, false);
            } else if (k.pagina()) {
                k.blanca();
                k.texto(blancosT(5) + formaPagoT + descT + u':', "I", 0, false);
                k.texto(Fmt(bruto), "TD", 9, true);
            }
        } else {
            j.linea(blancos(20) + desc + ":" + R(cantidad, 21));
        }
        // Follows every invitation, first or later, and goes to the job in both forms.
        j.linea(printing::ticket::AutorizacionSlot(j, s));
        break;
    }
    return {};
}

// The slots, then the rate or a blank line and the rule, the discount, the tips, the thanks
// and the signature box.
Status pie(Copia &k)
{
    const QSqlRecord &f = k.f;
    auto cobros = printing::ticket::SlotsTiquet(f);
    if (!cobros.ok())
        return Status::failureOf(cobros);
    // Slots print in the order SlotsTiquet returns them, and the first failure ends the foot and
    // with it the copy.
    for (const SlotTiquet &s : *cobros)
        KUZ_PRUEBA(pago(k, s));

    const double v = k.c.nIvaDpto;
    // Counts the slots found, not those printed: a document whose only slot is skipped by pago
    // still takes this branch and shows no rate.
    if (!cobros->isEmpty()) {
        if (k.pagina())
            k.blanca();
        else
            k.j.linea();
    } else if (v > 1) {
        // Turns the factor back into a percentage: 1.10 prints as 10.00. This happens only when
        // the document has no payment slots.
        k.j.linea(blancos(11) + L(terminal::Param.cImpuesto, 5) + " ("
            + R(Fmt((v - 1) * 100, "0.00"), 5) + "%)");
    } else {
        k.j.linea();
    }
    if (k.pagina())
        k.blanca();
    else
        k.j.linea(blancos(31) + raya(21));

    // Shown for information as a percentage. The totals are already written by now and nothing is
    // subtracted here.
    const double dto = f.value(QStringLiteral("Dto")).toDouble();
    if (dto > 0) {
        const QString pct = Fmt(dto, "0.00");
        if (k.pagina()) {
            k.blanca();
            k.texto(k.seq1() + blancosT(11) + QStringLiteral("         Descuento :") + RT(pct, 21)
                    + u'%',
                "I", 0, true);
            k.blanca();
        } else {
            k.j.linea();
            k.j.linea(blancos(11) + T("         Descuento :") + R(pct, 21) + "%");
            k.j.linea();
        }
    }

    auto tips = Importe::fromVariant(f.value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        return Status::failureOf(tips);
    // Tips are printed after the total and are not added to it; a zero amount leaves out the whole
    // block, blank lines included.
    if (!tips->isZero()) {
        if (k.pagina()) {
            k.blanca();
            k.texto(k.seq1() + blancosT(11) + TQ(QStringLiteral("Otros Servicios   : "))
                    + RT(Fmt(*tips), 21),
                "I", 0, true);
            k.blanca();
        } else {
            k.j.linea();
            k.j.linea(blancos(11) + T("Otros Servicios   : ") + R(Fmt(*tips), 21));
            k.j.linea();
        }
    }

    if (k.pagina()) {
        k.blanca();
        k.texto(TQ(QStringLiteral("       GRACIAS POR SU VISITA")), "I", 0, true);
    } else {
        k.j.linea();
        k.j.linea(k.s33 + T("    GRACIAS POR SU VISITA"));
        // Only the text form gets a signature box.
        printing::ticket::EscribeFirmaHuesped(k.j, k.s1, !k.huesped.trimmed().isEmpty(), 2);
    }
    return {};
}

} // namespace

void PreparaPaginaCopia(DispositivoPagina &d)
{
    printing::FuentePagina f;
    f.nombre = terminal::Param.lTipoLetraLaser.trimmed();
    bool ok = false;
    const double t = terminal::Param.lTamañoLetraLaser.trimmed().toDouble(&ok);
    f.tamano = ok && t > 0 ? t : 11;
    d.setFuente(f);
    if (terminal::activo(terminal::Param.lBandejaImpresion))
        d.setBandeja(terminal::Param.lNumeroBandeja.trimmed().toInt());
    // These margins are globals, so they stay set for whatever is drawn next. The top one must be
    // assigned before setCurrentY, which reads it to place the first line.
    printing::nMargenSuperior = terminal::Param.nCabecera;
    printing::nMargenIzquierdo = terminal::Param.nMargenIzq;
    d.setCurrentX(0);
    d.setCurrentY(printing::nMargenSuperior);
}

Status CabeceraCopia(TrabajoTexto &trabajo, const CopiaTiquet &copia)
{
    const QSqlRecord &f = copia.documento->filas.at(0);
    PeticionCabecera2 p;
    p.departamento = f.value(QStringLiteral("Departamento")).toInt();
    p.lNif = true;
    // The address is asked for only when the printer profile sets no lines per page, the same test
    // that decides whether the paper is cut at the end.
    p.lDir = printing::Perfil.nImpLineas == 0;
    p.nCliente = f.value(QStringLiteral("Fk_IdCliente")).toInt();
    return Cabecera2(trabajo, p);
}

// Returns the number of copies to ask for, which may be 0; a failure means the copy was not
// completed.
Result<int> EscribeCopiaTiquet(const CopiaTiquet &copia, const VarianteCopia &variante,
    TrabajoTexto &trabajo, DispositivoPagina *dispositivo, const EscribeCabeceraCopia &cabecera)
{
    // These checks vanish in builds without assertions, so the caller must guarantee them: at
    // least one row, because the first is read straight away, and a device whenever the page form
    // is asked for.
    Q_ASSERT(copia.documento && !copia.documento->vacio());
    Q_ASSERT(!copia.pagina || dispositivo);
    // Everything that can be read beforehand is read before the first line is written, so a
    // failure up to the steps below leaves both the job and the page untouched.
    auto s1 = TrabajoTexto::size(1);
    if (!s1.ok())
        return Result<int>::failureOf(s1);
    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Result<int>::failureOf(s33);
    // Initialised by position, so this list must follow the order of the fields in Copia. A field
    // added in the middle would shift the values after it.
    Copia k { copia, variante, trabajo, copia.pagina ? dispositivo : nullptr,
        copia.documento->filas.at(0), *s1, *s33, 11, {}, {}, 0, false };
    if (k.pagina())
        k.normal = k.d->fuente().tamano;

    auto moneda = data::MonedaDpto(k.f.value(QStringLiteral("Departamento")).toInt());
    if (!moneda.ok())
        return Result<int>::failureOf(moneda);
    k.pta = *moneda == u"PTA";
    auto club = Importe::fromVariant(k.f.value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return Result<int>::failureOf(club);

    // The steps share one lambda so that an early return from any of them reaches the single place
    // that discards the page.
    const auto pasos = [&]() -> Status {
        if (copia.conCodigos && !printing::Perfil.cImpInicializar.trimmed().isEmpty())
            trabajo.linea(C(printing::Perfil.cImpInicializar));
        // A caller's own header replaces the standard one; an empty function means the standard
        // one.
        KUZ_PRUEBA(cabecera ? cabecera(trabajo) : CabeceraCopia(trabajo, copia));
        KUZ_PRUEBA(encabezado(k));
        KUZ_PRUEBA(lineas(k));
        totales(k, *club);
        KUZ_PRUEBA(pie(k));
        // A page is finished here and never reaches the paper cut, which is for the text form
        // only.
        if (k.pagina())
            return printing::FinDocumento(*k.d);
        if (copia.conCodigos && printing::Perfil.nImpLineas == 0)
            trabajo.linea(C(printing::Perfil.cImpCorte));
        return {};
    };
    if (const Status st = pasos(); !st.ok()) {
        // Throws away a half-drawn page instead of printing it. Lines already written to the job
        // are not removed, so the caller must not print a job whose copy failed.
        if (k.pagina())
            k.d->killDoc();
        return Result<int>::failureOf(st);
    }
    return k.copias;
}

// Turns a piece of printer text into text for a page. Frame bytes are mapped by hand and the runs
// between them are decoded: 'A', 196, 'B', 0 gives A, U+2500 and B, with the final zero dropped.
QString TextoPagina(const QByteArray &pieza, const QString &codigoPagina)
{
    QByteArray sin = pieza;
    // The size sequences go before the scan, or their bytes would be decoded as if they were text.
    for (int modo : { 1, 33 }) {
        auto s = TrabajoTexto::size(modo);
        if (s.ok() && !s->isEmpty())
            sin.replace(*s, QByteArray());
    }
    QString out;
    qsizetype desde = 0;
    // Decodes the pending run from `desde` up to `hasta`; two special bytes in a row leave an
    // empty run, which adds nothing.
    const auto tramo = [&](qsizetype hasta) {
        if (hasta > desde)
            out += platform::Codepage::decode(
                sin.mid(desde, hasta - desde), codigoPagina.toLatin1().constData());
    };
    for (qsizetype i = 0; i < sin.size(); ++i) {
        QChar caja;
        // The cast matters: where char is signed, byte 196 reads as -60 and would match none of
        // the cases.
        switch (uchar(sin.at(i))) {
        case 196:
            caja = QChar(0x2500);
            break;
        case 218:
            caja = QChar(0x250C);
            break;
        case 191:
            caja = QChar(0x2510);
            break;
        case 192:
            caja = QChar(0x2514);
            break;
        case 217:
            caja = QChar(0x2518);
            break;
        case 0:
            break; // the NUL a converted text ends with
        default:
            // An ordinary byte moves on to the next turn of the loop, so it stays in the pending
            // run until a special byte or the end flushes it.
            continue;
        }
        tramo(i);
        if (!caja.isNull())
            out += caja;
        desde = i + 1;
    }
    // Flushes what follows the last special byte; without it a piece with no frame bytes would
    // come out empty.
    tramo(sin.size());
    return out;
}

namespace {

using printing::ticket::ConsultaDocumento;
using printing::ticket::DocumentoTexto;
using printing::ticket::SeleccionDocumento;
using printing::ticket::TablaDocumento;

void aviso(const QString &mensaje)
{
    common::MuestraAviso(mensaje, QStringLiteral("KUZ"), QString());
}

// Opens ObjImpresion for the copy with the terminal's page font and bin; a printer that cannot
// be opened leaves the one open before, when there is one.
Status preparaPagina(const QString &impresora)
{
    // Starting margins while the printer is opened. PreparaPaginaCopia then sets the terminal's;
    // if opening fails with no usable page left, these stay in place.
    printing::nMargenIzquierdo = 1.0;
    printing::nMargenSuperior = 1.0;
    auto abierta = printing::AbreImpresoraPagina(impresora, QStringLiteral("Orbanza"));
    if (abierta.ok())
        printing::ObjImpresion = std::move(abierta.value());
    else if (!printing::ObjImpresion || printing::ObjImpresion->terminado())
        return Status::failureOf(abierta);
    PreparaPaginaCopia(*printing::ObjImpresion);
    return {};
}

} // namespace

// Writes the terminal's own parameter, so the choice outlasts this copy. A department with no
// value gets "0", the text form.
Status laserDepartamento(int dpto)
{
    auto laser = data::DptoTieneImpLaser(dpto);
    if (!laser.ok())
        return Status::failureOf(laser);
    terminal::Param.lLaser = laser->isEmpty() ? QStringLiteral("0") : *laser;
    return {};
}

void imprimeCopia(const ConsultaDocumento &consulta, const SeleccionAnalisis &sel, int numero,
    bool conPantalla, const VarianteCopia &variante, const QDate &fechaNegocio)
{
    printing::ticket::OpcionesTexto o;
    printing::ticket::ReemisionHistoria h;
    h.consulta = consulta;
    h.cImp = sel.cImp;
    h.conPantalla = conPantalla;
    h.muestra = [](const TrabajoTexto &j) {
        dialogs::VisorListado::muestra(j.bytes(), j.codigoPagina(), QStringLiteral("Tiquet"));
    };
    o.historia = h;
    // Captures by reference, which holds because ImprimeDocumentoTexto is called below while these
    // locals still exist.
    const auto escribe = [&](DocumentoTexto &d) -> Result<bool> {
        const bool pagina = terminal::Param.lLaser != QLatin1String("0");
        // The page printer is the device the runner chose (none for the screen: the default).
        if (pagina)
            if (const Status st = preparaPagina(d.destino.dispositivo); !st.ok())
                return Result<bool>::failureOf(st);
        CopiaTiquet c;
        c.documento = &d.documento;
        c.numero = numero;
        c.albaran = d.albaran;
        c.nIvaDpto = d.nValorIva;
        c.fechaNegocio = fechaNegocio;
        c.pagina = pagina;
        // lLaser has three outcomes: "0" writes text with printer codes, "1" draws a page without
        // them, and any other value draws a page and still writes the initialising code to the
        // job.
        c.conCodigos = terminal::Param.lLaser != QLatin1String("1");
        auto copias = EscribeCopiaTiquet(
            c, variante, d.trabajo, pagina ? printing::ObjImpresion.get() : nullptr);
        if (!copias.ok())
            return Result<bool>::failureOf(copias);
        d.copias = *copias;
        return true;
    };
    printing::ticket::LlamadaTicketFinal l;
    l.numDocumento = numero;
    // A failure ends here in a message. The reprint routines get nothing back, so their result
    // does not tell whether the copy was printed.
    const Status st = printing::ticket::ImprimeDocumentoTexto(l, o, escribe);
    if (!st.ok())
        common::MuestraAviso(st.error(), QStringLiteral("Error de impresión"), QString());
}

ResultadoReemision ReemiteTiquet(QWidget *, const PeticionReemision &p)
{
    ResultadoReemision r;
    r.albaran = p.albaran;
    const SeleccionAnalisis &sel = p.seleccion;
    const bool tiquet = sel.esTickets();
    std::optional<int> dpto = sel.departamento();
    // With no department selected, a ticket takes the one of its row and reports it in `cambios`
    // for the caller to apply. A delivery note has no such fallback and stops at the notice.
    if (!dpto && tiquet && p.departamento != 0) {
        dpto = p.departamento;
        r.cambios.cCodDpto = QString::number(p.departamento);
    }
    if (!dpto) {
        aviso(QStringLiteral("Debes seleccionar un Departamento"));
        return r;
    }

    // With lImpresoraPred active the stored parameter is read again, replacing whatever lLaser
    // holds. Otherwise the department is consulted only while lLaser is "0"; any other value
    // stands.
    if (terminal::activo(terminal::Param.lImpresoraPred)) {
        auto laser = terminal::LeeParametro(QStringLiteral("lLaser"), terminal::cIDKuz);
        if (!laser.ok()) {
            aviso(laser.error());
            return r;
        }
        terminal::Param.lLaser = *laser;
    } else if (terminal::Param.lLaser == QLatin1String("0")) {
        if (const Status st = laserDepartamento(*dpto); !st.ok()) {
            aviso(st.error());
            return r;
        }
    }

    ConsultaDocumento consulta;
    consulta.tabla = TablaDocumento::TiraZ;
    consulta.departamento = *dpto;
    // p.tiquet holds the number in both cases; for a delivery note it is looked up as the note's
    // number.
    consulta.seleccion
        = { tiquet ? SeleccionDocumento::Tiquet : SeleccionDocumento::Albaran, p.tiquet };
    // Only tickets are limited to the selection's dates; a delivery note is sought by department
    // and number alone.
    if (tiquet)
        consulta.fechas = printing::ticket::FechasDocumento::rango(sel.cFecha, sel.cFechaFin);
    consulta.agrupacion
        = printing::ticket::Agrupacion::reemision(terminal::Param.lOrdenarArticulosTicketxOrden,
            terminal::Param.lOrdenaArticulosxFamiliaOrden);
    // The empty date makes the heading take FechaHotel from the document's own row.
    imprimeCopia(consulta, sel, p.tiquet, true, kCopiaHistoria, {});
    return r;
}

ResultadoReemision ReemiteTiquetX(QWidget *, const PeticionReemision &p)
{
    ResultadoReemision r;
    r.albaran = p.albaran;
    const SeleccionAnalisis &sel = p.seleccion;
    const std::optional<int> dpto = sel.departamento();
    // Unlike ReemiteTiquet, this does not fall back on the row's department: without one in the
    // selection nothing is printed.
    if (!dpto) {
        aviso(QStringLiteral("Debes seleccionar un Departamento"));
        return r;
    }
    // Always takes the department's setting, whatever lLaser held before and whether or not
    // lImpresoraPred is active.
    if (const Status st = laserDepartamento(*dpto); !st.ok()) {
        aviso(st.error());
        return r;
    }
    ConsultaDocumento consulta;
    consulta.tabla = TablaDocumento::Tira;
    consulta.departamento = *dpto;
    consulta.seleccion = { SeleccionDocumento::Tiquet, p.tiquet };
    consulta.agrupacion
        = printing::ticket::Agrupacion::reemision(terminal::Param.lOrdenarArticulosTicketxOrden,
            terminal::Param.lOrdenaArticulosxFamiliaOrden);
    // Tira keeps no business date: the day the reports take.
    imprimeCopia(consulta, sel, p.tiquet, false, kCopiaDia,
        closing::fechaNegocio(closing::ReglaFecha::Informe, *dpto));
    return r;
}

void registraReemisionTexto()
{
    // The names are the keys by which the reprint table finds these routines, so this must run
    // before a reprint is requested under either one.
    registraRutinaReemision(kReemiteTiquet, ReemiteTiquet);
    registraRutinaReemision(kReemiteTiquetX, ReemiteTiquetX);
}

} // namespace kuz::documents
