/*
 * Draws a closed document on a page printer in one of three forms: default, second and reprint.
 * The entry functions read the document with leeDocumento and pass it to dibuja, which loads tax,
 * currency and discounts into a Laser object and runs its sections from header to foot. The
 * sections share running state, so their order is fixed: lineas builds the sums that totales turns
 * into the final total, and pagos uses that total and leaves the last payment method for pie. A
 * failing section discards the page job; a document without rows draws nothing and succeeds.
 */
#include "printing/ticket/TicketLaser.h"

#include "common/Texto.h"
#include "data/cobro/BrutoCobro.h"
#include "data/lookups/BloquesCliente.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Productos.h"
#include "data/tira/Totales.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "printing/CabeceraTicket.h"
#include "printing/FicheroPie.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/page/ImagenPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "printing/ticket/TicketLaserEstado.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QDir>

#include <cmath>

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;
using texto::Fmt;
using texto::TQ;

namespace laser {

QString texto(const QSqlRecord &r, const char *columna)
{
    return TextoColumna(r, QLatin1String(columna));
}

Result<Importe> importe(const QSqlRecord &r, const QString &columna)
{
    return ImporteColumna(r, columna);
}

QString blancos(int n)
{
    return QString(qMax(n, 0), u' ');
}

QString ajusta(const QVariant &v, const char *alineacion, int ancho)
{
    return common::AjustaTexto(v, QLatin1String(alineacion), ancho, QStringLiteral(" "));
}

// Writes a number with up to 12 significant digits and a decimal comma, without trailing zeros:
// 7.5 gives "7,5" and 10 gives "10". The 12 digits also hide binary noise, so a rate of 0.07 times
// 100 prints as "7".
QString llano(double v)
{
    return QString::number(v, 'g', 12).replace(u'.', u',');
}

// Whole quantities print without decimals and fractions with two, so 2 stays "2" while 1.5 gets
// its second decimal.
QString unidades(double u)
{
    return FormatoMascara(u, u == std::floor(u) ? QStringLiteral("#0") : QStringLiteral("0.00"));
}

// Builds the authorization text from hab and pieces of nom, whose second character is not printed:
// hab "12" and nom "ABCDEF" give "12ACD EF". A short nom is no problem, since left and mid return
// what there is.
QString autorizacion(const QString &hab, const QString &nom)
{
    return hab + nom.left(1) + nom.mid(2, 2) + QStringLiteral(" ") + nom.mid(4);
}

bool Laser::estrecho() const
{
    return terminal::Param.lTiquetLaserEstrecho == 1;
}
bool Laser::blenta() const
{
    return terminal::Param.lBlentaFactura != 0;
}
// Narrower than blenta(): with lBlentaFactura at 2 the blenta layout is used, but the payment
// lines that blenta1() holds back are still drawn.
bool Laser::blenta1() const
{
    return terminal::Param.lBlentaFactura == 1;
}

// Draws text in the fixed-width font, so columns made of blanks line up, and then puts back
// whichever font was active. Callers compose one printed line from several calls: those passing
// avanza false stay on the line, and the last one moves on.
void Laser::fijo(double x, const QString &t, bool avanza, bool derecha)
{
    // The profile's sequences took their columns in the text's width; the page draws none.
    const QString visible = secuencias.limpia(t);
    FuentePagina f = d.fuente();
    FuentePagina fija = f;
    fija.nombre = QString::fromLatin1(kFuenteFijaPagina);
    d.setFuente(fija);
    if (derecha)
        TrazoPagina::derecha(x, visible, avanza);
    else
        en(x, visible, avanza);
    d.setFuente(f);
}

// The German lines are added only when GraciasPagina returned something and lGracias is not "2";
// an empty answer therefore silences both languages.
void Laser::gracias()
{
    bill::ReglasGracias reglas;
    reglas.conWostrin = false;
    reglas.porIdioma = false;
    reglas.espanol = QStringLiteral("               GRACIAS POR SU VISITA");
    QStringList lineas = bill::GraciasPagina(QString(), reglas);
    if (!lineas.isEmpty() && terminal::Param.lGracias != u"2")
        lineas += bill::GraciasAlemanPagina();
    for (const QString &l : lineas)
        fijo(0, l);
}

void Laser::otraMoneda(const QString &etiqueta, const QString &importe)
{
    fijo(0, bill::OtraMonedaPagina(etiqueta, importe, 20));
}

// Draws a right-aligned figure at size 15 and returns to the base size at once, so the text that
// follows is not enlarged.
void Laser::grande(double x, const QString &t)
{
    tamano(15);
    derecha(x, t);
    tamanoBase();
}

// Draws the shared header for this department. A profile with nImpLineas 0 is treated as roll
// paper, and the customer is passed on only in the forms that show one.
Status Laser::cabecera()
{
    PeticionCabecera p;
    p.departamento = ll.IdDepartamento;
    p.lImprimeNif = true;
    p.lRollo = Perfil.nImpLineas == 0;
    if (forma.cliente)
        p.cliente.idCliente = fila.value(QStringLiteral("Fk_IdCliente")).toInt();
    KUZ_PRUEBA(DibujaCabeceraLaser(d, p));
    // The header may leave another font behind; the sections that follow count on the base one.
    d.setFuente(base);
    return dispositivo();
}

// Writes the document data, the guest and the column titles. The blenta layout is tested before
// the second form, so it wins when both apply. Drawing calls give no result here; dispositivo() at
// the end supplies the status of the whole section.
Status Laser::encabezado()
{
    // One clock reading serves both date and time, so the pair stays consistent even around
    // midnight.
    const QDateTime ahora = platform::Clock::now();
    const QString hoy = ahora.toString(QStringLiteral("dd-MM-yyyy"));
    const QString hora = ahora.toString(QStringLiteral("HH:mm"));
    const QString numero = QString::number(ll.nNumTiquet);
    const bool segunda = forma.forma == FormaTicketLaser::Segunda;
    if (segunda && terminal::lLeeDeTemporal && !blenta1()) {
        // The cancellation or rectification it prints (empty on a charge).
        const bool albaran
            = !(ll.nTiquetSeleccion != 0 || !terminal::activo(terminal::Param.PreFacturaTexto));
        QString anulacion;
        if (ll.cModo == u"A")
            anulacion = albaran ? QStringLiteral("   Anula Albaran: ")
                                : QStringLiteral("   Anula tiquet: ");
        else if (ll.cModo == u"M")
            anulacion = albaran ? QStringLiteral("   Refr. Albaran: ")
                                : QStringLiteral("   Refr. tiquet: ");
        if (!anulacion.isEmpty())
            anulacion += ajusta(ll.nNumOriginal, "D", 9);
        // Drawn even when the text is empty, so a charge and a cancellation take the same vertical
        // space and the lines below keep their place.
        fijo(2.5, anulacion);
    }
    if (terminal::activo(terminal::Param.lRestPelmok)) {
        // The street is the installation's, its client block 0.
        auto calle = data::LeeBloqueCliente(0);
        if (!calle.ok())
            return Status::failureOf(calle);
        en(0, calle->calleIzq);
        en(5.0, hoy);
        derecha(10.0, hora);
    }
    if (blenta()) {
        en(0, TQ(QStringLiteral("Factura: ")) + numero);
        en(4.8, hoy + QStringLiteral(" / ") + hora, true);
    } else if (segunda) {
        fijo(0,
            blancos(10)
                + ajusta(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")), "I", 12),
            false);
        // The delivery note's number goes first when there is one, otherwise the ticket's. Fifty
        // blanks and a width of 9 keep the field in the same columns whatever the number's length.
        fijo(0, blancos(50) + ajusta(ll.nNumAlbaran != 0 ? ll.nNumAlbaran : ll.nNumTiquet, "D", 9));
        if (estrecho()) {
            en(3.0, TQ(QStringLiteral("Camarero: ")) + texto(fila, "Camarero"));
            derecha(7.0, TQ(QStringLiteral("Paxs: ")) + texto(fila, "Comensales"));
        } else {
            blanco();
            fijo(0, blancos(10) + ajusta(fila.value(QStringLiteral("Mesa")), "I", 6), false);
            fijo(0, blancos(50) + ajusta(fila.value(QStringLiteral("Comensales")), "D", 4));
            blanco(2);
        }
    } else {
        en(0,
            ll.nNumAlbaran != 0 ? QStringLiteral("Albaran: ") + QString::number(ll.nNumAlbaran)
                                : QStringLiteral("Factura: ") + numero);
        // Narrow paper pulls the waiter and cover columns to the left, and the table, date and
        // time line below is left out altogether.
        const double xc = estrecho() ? 3.0 : 3.5, xp = estrecho() ? 7.0 : 7.5;
        en(xc, TQ(QStringLiteral("Camarero: ")) + texto(fila, "Camarero"));
        derecha(xp, TQ(QStringLiteral("Paxs: ")) + texto(fila, "Comensales"));
        if (!estrecho()) {
            en(0, QStringLiteral("Mesa: ") + texto(fila, "Mesa"));
            // These are the document's own date and time, unlike the blenta layout, which prints
            // the moment of printing. A null prints as empty text.
            const QVariant fecha = fila.value(QStringLiteral("Fecha"));
            const QVariant horaDoc = fila.value(QStringLiteral("Hora"));
            en(3.5,
                fecha.isNull()
                    ? QString()
                    : platform::Db::toDate(fecha).toString(QStringLiteral("dd-MM-yyyy")));
            derecha(7.5,
                horaDoc.isNull() ? QString()
                                 : platform::Db::toTime(horaDoc).toString(QStringLiteral("HH:mm")));
        }
    }

    // The guest's name comes from the document's Nom0 when the hotel front connection is SQL,
    // otherwise from a lookup by room. It stays in cNombreHuesped because pie later uses it to
    // decide on the signature lines.
    const QVariant habitacion = fila.value(QStringLiteral("Habitacion"));
    if (!habitacion.isNull() && !habitacion.toString().isEmpty())
        cNombreHuesped = terminal::RutasHotelEnCurso().conexionFrontSQL
            ? texto(fila, "Nom0")
            : hotel::NombreHuespedHabitacion(habitacion, ll.IdDepartamento);
    if (!cNombreHuesped.trimmed().isEmpty())
        en(0,
            QStringLiteral("Habitación  : ") + habitacion.toString() + QStringLiteral(" - ")
                + cNombreHuesped,
            true);

    const QString subrayado(41, u'_');
    // Underscores for the blenta layout, a drawn rule for the other forms with columns, and
    // nothing for a form without them.
    const auto raya = [&] {
        if (blenta())
            en(0, subrayado, true);
        else if (forma.columnas)
            regla();
    };
    raya();
    const bool pelmok = terminal::activo(terminal::Param.lRestPelmok);
    if (forma.columnas || pelmok) {
        en(0, QStringLiteral("Uni"));
        en(1.0, QStringLiteral("Descripción"));
        // The enclosing test already requires columns or pelmok, so this comes down to pelmok:
        // with it on, the price titles stand at 7 and 8 whatever the paper width.
        if (!forma.columnas || pelmok) {
            en(7.0, QStringLiteral("P/U"));
            en(8.0, QStringLiteral("Euros"), true);
        } else {
            en(estrecho() ? 6.3 : 7.3, QStringLiteral("P/U"));
            en(estrecho() ? 7.5 : 8.5, QStringLiteral("Euros"), true);
        }
    }
    raya();
    return dispositivo();
}

// The text stored in the row wins, even when it is empty; only a null one is looked up in the
// product catalogue. The result is exactly 25 characters, padded or cut, so the columns after it
// line up.
Result<QString> descripcion(const QSqlRecord &l)
{
    const QVariant desc = l.value(QStringLiteral("Desc"));
    QString t = desc.toString();
    if (desc.isNull()) {
        auto p = data::DescripcionProducto(l.value(QStringLiteral("Categoria")).toInt(),
            l.value(QStringLiteral("Codigo")).toInt());
        if (!p.ok())
            return p;
        t = *p;
    }
    return t.leftJustified(25, u' ', true);
}

// Rows with a null price are dropped and rows with a price other than 0 are kept. A row at 0 is
// kept only with lTavon on and "CARTA" in its text, in upper or lower case. The text arrives
// already cut to 25 characters, so the word has to fall within them.
bool seImprime(const QSqlRecord &l, const QString &desc)
{
    const QVariant precio = l.value(QStringLiteral("Importe"));
    if (precio.isNull())
        return false;
    if (precio.toDouble() != 0)
        return true;
    return terminal::activo(terminal::Param.lTavon)
        && desc.toUpper().contains(QStringLiteral("CARTA"));
}

// Turns a stored row into what gets printed. An empty optional means that the row is skipped,
// which also keeps it out of every sum; it is not an error.
Result<std::optional<Laser::Linea>> Laser::linea(const QSqlRecord &l) const
{
    using R = Result<std::optional<Linea>>;
    auto desc = descripcion(l);
    if (!desc.ok())
        return R::failureOf(desc);
    if (!seImprime(l, *desc))
        return std::optional<Linea>();
    auto precio = importe(l, QStringLiteral("Importe"));
    if (!precio.ok())
        return R::failureOf(precio);
    Linea r;
    r.desc = *desc;
    r.precio = *precio;
    r.uds = l.value(QStringLiteral("SumaDeUnidades")).toDouble();
    // Price by units is the default amount. When the document's rows were charged with their own
    // stored amounts, that value replaces it: 3 units at 2.50 make 7.50, but with 6.75 stored the
    // row shows 2.50 as price and 6.75 as amount.
    r.cantidad = precio->multiplica(r.uds);
    if (lineasCobradas) {
        auto cobrado = CobradoLineaDocumento(l);
        if (!cobrado.ok())
            return R::failureOf(cobrado);
        r.cantidad = cobrado->value_or(r.cantidad);
    }
    return std::optional<Linea>(r);
}

// An attribute takes a printed line of its own, so it counts in nLineas; otherwise the padding
// before the totals would push them too far down.
void Laser::atributo(const QSqlRecord &l)
{
    const QString a = texto(l, "Atributo");
    if (a.isEmpty())
        return;
    fijo(0, blancos(4) + a.leftJustified(25, u' ', true));
    ++nLineas;
}

// Prints the rows and accumulates what totales needs: the sum of all amounts, the part that takes
// discounts, the part that does not, and the number of lines. A row whose amounts are not printed
// still adds to the total.
Status Laser::lineas()
{
    const bool segunda = forma.forma == FormaTicketLaser::Segunda;
    for (const QSqlRecord &l : doc.lineas) {
        auto leida = linea(l);
        if (!leida.ok())
            return Status::failureOf(leida);
        if (!*leida)
            continue;
        const QString &desc = (*leida)->desc;
        const Importe &precio = (*leida)->precio;
        const double uds = (*leida)->uds;
        const Importe cantidad = (*leida)->cantidad;
        // In the tax-included mode nBaseDto holds amounts without tax, kept to 4 decimals so that
        // rounding does not pile up row by row. In the other mode a row takes discounts only when
        // NoAplicaDto is stored as 0; a null counts as excluded.
        if (incluido())
            nBaseDto += bill::EntreFactor(cantidad, nFactorIva, 4);
        else if (l.value(QStringLiteral("NoAplicaDto")).toInt() == 0
            && !l.value(QStringLiteral("NoAplicaDto")).isNull())
            nBaseDto += cantidad;
        else
            nImporteNoAplicaDto += cantidad;

        auto noImprimir = data::ProductoNoImprimir(l.value(QStringLiteral("Categoria")).toInt(),
            l.value(QStringLiteral("Codigo")).toInt());
        if (!noImprimir.ok())
            return Status::failureOf(noImprimir);
        // Covers the price only. The row still prints, and the empty text drawn in the amount
        // column just ends the line.
        const bool sinPrecio
            = precio.isZero() && terminal::activo(terminal::Param.lNoMuestraPrecioArticuloa0);
        if (segunda) {
            if (*noImprimir) {
            } else if (sinPrecio) {
                derecha(8.0, QString());
            } else if (estrecho()) {
                derecha(7.3, Fmt(precio), false);
                derecha(8.5, Fmt(cantidad));
            } else {
                fijo(0, unidades(uds) + blancos(4) + desc.left(20), false);
                derecha(8.0, Fmt(cantidad));
            }
        } else {
            en(0, unidades(uds));
            // A row without printed amounts has no later call to end its line, so the description
            // itself moves on.
            en(1.0, desc, *noImprimir);
            if (*noImprimir) {
            } else if (sinPrecio) {
                derecha(8.0, QString());
            } else {
                derecha(estrecho() ? 7.3 : 8.0, Fmt(precio), false);
                derecha(estrecho() ? 8.5 : 9.5, Fmt(cantidad));
            }
        }
        nTotalLineas += cantidad;
        ++nLineas;
        atributo(l);
    }
    return dispositivo();
}

Status Laser::totales()
{
    const double f = nFactorIva;
    // Lines printed as charged have every discount off already.
    const double nDtoTiquet = lineasCobradas ? 0 : this->nDtoTiquet;
    const Importe nDtoClubTiquet = lineasCobradas ? Importe() : this->nDtoClubTiquet;
    const bool segunda = forma.forma == FormaTicketLaser::Segunda;
    if (blenta())
        en(0, QString(41, u'_'), true);
    else if (!segunda)
        regla();
    const QString impuesto = terminal::Param.cImpuesto;

    if (f < 1) {
        // The discounts are taken off the lines that take them; the excluded ones are added
        // once, after them.
        // The percentage first, then the club amount off what is left, as the charge takes them.
        nTotalLineas -= nImporteNoAplicaDto;
        if (nDtoTiquet > 0) {
            const Importe dto = bill::ImporteDescuento(nTotalLineas, nDtoTiquet);
            nTotalLineas = (nTotalLineas - dto).redondea(2);
            fijo(0,
                blancos(25) + QStringLiteral("Descuento ") + llano(nDtoTiquet)
                    + QStringLiteral(" %"),
                false);
            derecha(9.5, QStringLiteral("-") + Fmt(dto));
        }
        if (!nDtoClubTiquet.isZero()) {
            fijo(0,
                blancos(20) + QStringLiteral("Dto. Club :") + Fmt(nDtoClubTiquet)
                    + QStringLiteral(" -"));
            nTotalLineas -= nDtoClubTiquet;
        }
        fijo(0, blancos(25) + QStringLiteral("Dto Promo : "), false);
        fijo(0, Fmt(nImporteNoAplicaDto > Importe() ? -nImporteNoAplicaDto : nImporteNoAplicaDto));
        nTotalLineas = (nImporteNoAplicaDto + nTotalLineas).redondea(2);
        fijo(0, blancos(25) + QStringLiteral("Subtotal  :"), false);
        derecha(9.5, Fmt(nTotalLineas));
        const QString tasa = impuesto + llano(f * 100) + QStringLiteral("%");
        const Importe cuota = bill::PorFactor(nTotalLineas, f);
        if (f >= 0) {
            fijo(0, blancos(25) + tasa + QStringLiteral(":"), false);
            derecha(9.5, Fmt(cuota));
        } else {
            en(4.0, tasa + QStringLiteral(": ") + Fmt(cuota), true);
        }
        regla();
        fijo(0, blancos(25) + QStringLiteral("Total Euros.:"), false);
        // Only the printed figure includes the tax. nTotalLineas stays at the subtotal in this
        // branch.
        derecha(9.5, Fmt(bill::PorFactor(nTotalLineas, f + 1)));
        return dispositivo();
    }

    if (!nDtoClubTiquet.isZero()) {
        en(0, QStringLiteral("Dto. Club :"));
        // The club amount is printed as stored, but it is multiplied by the tax factor before it
        // leaves the total, because the rows include tax: 10 at a factor of 1.10 takes off 11.
        fijo(11.0, ajusta(Fmt(nDtoClubTiquet), "D", 21) + QStringLiteral(" -"), true, true);
        nTotalLineas -= bill::PorFactor(nDtoClubTiquet, f, 4);
    }
    // Fills a sheet of fixed length so that the totals land at the same height: with nImpLineas 20
    // and 12 lines used, 9 blank lines follow. Roll paper has nImpLineas 0 and gets no padding.
    if (forma.rellena && nLineas < Perfil.nImpLineas)
        blanco(Perfil.nImpLineas - nLineas + 1);
    const QString tasa = impuesto + FormatoMascara((f - 1) * 100, QStringLiteral("0"));
    // Shows the total and base before the discount, then the discount itself without tax. With 110
    // in rows that all take it, 10 % and a factor of 1.10, the base is 100, the new total 99 and
    // its base 90, so the discount prints as 10.
    if (nDtoTiquet > 0) {
        en(1.0, TQ(QStringLiteral("Total Euros ")) + tasa + QStringLiteral("% Incluido"));
        derecha(8.0, Fmt(nTotalLineas));
        en(1.0, QStringLiteral("Base Imp.:"));
        const Importe base = bill::EntreFactor(nTotalLineas, f);
        derecha(8.0, Fmt(base));
        Importe dto = bill::ImporteDescuento(nBaseDto, nDtoTiquet);
        if (nDtoClubTiquet.isZero()) {
            // The total charged: the discount taken once off the rows that take discounts;
            // between the two bases the discount is what leaves the base.
            auto reparto
                = RepartoDescuentoDocumento(doc.filas, nDtoTiquet, QStringLiteral("Unidades"));
            if (!reparto.ok())
                return Status::failureOf(reparto);
            nTotalLineas = reparto->total;
            dto = base - doc.desglose(nTotalLineas, f).base;
        } else {
            // The club discount is not kept when both apply.
            nTotalLineas = bill::PorFactor(nBaseDto - dto, f);
        }
        en(1.0, QStringLiteral("Descuento ") + llano(nDtoTiquet) + QStringLiteral("%:"));
        derecha(8.0, QStringLiteral("-") + Fmt(dto));
    }
    // Split only now, after every discount, so that base and tax add up to the total printed below
    // them.
    const data::BaseCuota iva = doc.desglose(nTotalLineas, f);
    const double x = estrecho() ? 8.5 : 9.5;
    if (forma.columnas) {
        en(1.0, estrecho() ? QStringLiteral("Base Imp") : QStringLiteral("Base Imp.:"));
        derecha(x, Fmt(iva.base));
        en(1.0, tasa + (estrecho() ? QStringLiteral("%") : QStringLiteral("%:")));
        derecha(x, Fmt(iva.cuota));
        regla();
        en(1.0,
            estrecho() ? QStringLiteral("Total Euros ")
                       : QStringLiteral("Total Euros ") + impuesto + QStringLiteral(" Incluido:"));
    } else {
        // A form without columns prints bare figures with no labels, one under the other, in the
        // same order as the labelled version.
        derecha(x, Fmt(iva.base));
        derecha(x, Fmt(iva.cuota));
    }
    // The total is enlarged only while lLeeDeTemporal is set; otherwise it prints at normal size
    // and always at 9.5, even on narrow paper.
    if (terminal::lLeeDeTemporal)
        grande(x, Fmt(nTotalLineas));
    else
        derecha(9.5, Fmt(nTotalLineas));
    return dispositivo();
}

// Prints up to five payments and adds them into nTotalPagado, which pie uses for the amount in
// pesetas. Payments are expected without gaps: a first amount of 0 prints none, and a later 0 ends
// the list.
Status Laser::pagos()
{
    auto imp0 = importe(fila, QStringLiteral("Imp0"));
    if (!imp0.ok())
        return Status::failureOf(imp0);
    const double f = nFactorIva;
    for (int i = 0; i < 5 && !imp0->isZero(); ++i) {
        auto leido = pago(i);
        if (!leido.ok())
            return Status::failureOf(leido);
        if (!*leido)
            break;
        const Pago &p = **leido;
        const QString &cFormaPago = p.cFormaPago, &hab = p.hab, &nom = p.nom;
        // Methods of any other type are neither printed nor added to the total paid, though
        // nFormaPago already points to them.
        if (p.tipo < 0 || p.tipo > 3)
            continue;
        const QString L = QStringLiteral("Forma de Pago: ") + cFormaPago + QStringLiteral(": ");
        // What the customer paid, as the charge stored it.
        const Importe G = data::BrutoCobro(p.imp, p.conIva, f);
        // For types 2 and 3 in the mode without included tax, the sum takes the stored amount,
        // while the line still prints the gross one.
        const bool netoSinIva = !incluido() && (p.tipo == 2 || p.tipo == 3);
        nTotalPagado += netoSinIva ? p.imp : G;
        const auto linea = [&](Importe x, bool vacia) {
            if (vacia)
                blanco();
            en(1.0, L);
            grande(8.2, Fmt(x));
        };
        // Here the layout depends on type, position and paper. Type 3 adds an authorization line,
        // and other payments after the first always print. The first one of type 2, or of a
        // remaining type on sheet paper, is held back under blenta1(); on roll paper lWostrin "1"
        // holds back the first of the remaining types.
        if (incluido()) {
            const Importe ajustado = bill::AjusteCentimo(nTotalLineas, G);
            if (p.tipo == 3) {
                linea(G, false);
                en(1.0, QStringLiteral("Aut.: "));
                en(8.2, autorizacion(hab, nom), true);
            } else if (p.tipo == 2) {
                if (i > 0)
                    linea(G, true);
                else if (!blenta1())
                    linea(ajustado, true);
            } else if (i > 0) {
                linea(ajustado, true);
            } else if (Perfil.nImpLineas > 0) {
                if (!blenta1())
                    linea(ajustado, true);
            } else if (terminal::Param.lWostrin != u"1") {
                // The enlarging sequence counts towards the 21 columns and fijo then strips it, so
                // the visible field is shorter by the length of that sequence.
                fijo(0, L + ajusta(secuencias.grande + Fmt(ajustado), "D", 21));
            }
            continue;
        }
        if (p.tipo == 2) {
            en(0, QStringLiteral("Forma de Pago: Hab./Sal. ") + hab + QStringLiteral(" :"));
            derecha(9.5, Fmt(G));
        } else if (p.tipo == 3) {
            fijo(0, blancos(5) + QStringLiteral("Forma de Pago: ") + cFormaPago + u':', false);
            derecha(9.5, Fmt(G));
            en(0, QStringLiteral("Aut ") + autorizacion(hab, nom), true);
        } else if (i == 0) {
            en(0, L);
            grande(9.5, Fmt(G));
        } else {
            en(0, L);
            derecha(9.0, Fmt(G));
        }
    }
    return dispositivo();
}

// Reads payment i with its type and description; an empty optional means its amount is 0. The
// amount is tested before nFormaPago is set, so after the loop that member holds the last payment
// that had an amount.
Result<std::optional<Laser::Pago>> Laser::pago(int i)
{
    using R = Result<std::optional<Pago>>;
    const QString n = QString::number(i);
    auto imp = importe(fila, QStringLiteral("Imp") + n);
    if (!imp.ok())
        return R::failureOf(imp);
    if (imp->isZero())
        return std::optional<Pago>();
    nFormaPago = fila.value(QStringLiteral("Fp") + n).toInt();
    // The document's own department names its methods, whichever the screen shows.
    auto tipo = data::TipoFormaPago(nFormaPago, ll.IdDepartamento);
    if (!tipo.ok())
        return R::failureOf(tipo);
    auto desc = data::DescripcionFormaPago(nFormaPago, ll.IdDepartamento);
    if (!desc.ok())
        return R::failureOf(desc);
    auto conIva = importe(fila, QStringLiteral("Imp%1Iva").arg(n));
    if (!conIva.ok())
        return R::failureOf(conIva);
    Pago p;
    p.imp = *imp;
    p.conIva = *conIva;
    p.tipo = *tipo;
    p.cFormaPago = desc->leftJustified(10, u' ', true);
    // The column name is a temporary that lives until the end of this statement, which is enough
    // because texto returns its own QString.
    p.hab = texto(fila, qPrintable(QStringLiteral("Hab") + n));
    p.nom = texto(fila, qPrintable(QStringLiteral("Nom") + n));
    return std::optional<Pago>(p);
}

// The foot of the default and second forms, from the other charges to the footer file.
Status Laser::pie()
{
    auto tips = importe(fila, QStringLiteral("Tips"));
    if (!tips.ok())
        return Status::failureOf(tips);
    if (!tips->isZero()) {
        blanco();
        fijo(0, blancos(11) + TQ(QStringLiteral("Otros Servicios   : ")) + Fmt(*tips));
        blanco();
    }
    if (terminal::nCambioEuro > 0 && terminal::activo(terminal::Param.lMuestraPta))
        otraMoneda(QStringLiteral("Ptas      : "),
            FormatoMascara(terminal::nCambioEuro * nTotalPagado.toDouble(), QStringLiteral("#,0")));
    blanco();
    gracias();
    // The signature lines need a form that allows them, lFirma on, a guest name found by
    // encabezado and blenta1() off. The blank line after them depends only on the first two.
    if (forma.firma && terminal::activo(terminal::Param.lFirma)) {
        if (!cNombreHuesped.isEmpty() && !blenta1()) {
            const QString raya = blancos(6) + QString(17, u'_');
            fijo(0, raya);
            blanco(4);
            fijo(0, raya);
        }
        blanco();
    }
    // Roll paper gets extra feed here; a sheet has its own fixed length.
    if (Perfil.nImpLineas == 0)
        blanco(4);
    auto abonado = importe(fila, QStringLiteral("ImporteAbononadoPromocion"));
    if (!abonado.ok())
        return Status::failureOf(abonado);
    if (terminal::Param.lTarjetaAbonado.trimmed().toDouble() != 0 && !abonado->isZero()) {
        // The amount as stored: no fixed decimals.
        QString cantidad = abonado->toString(4);
        // Drops trailing zeros and then a bare comma: "12,5000" becomes "12,5" and "3,0000"
        // becomes "3". Testing for a comma on each turn stops the loop there, so a whole "100"
        // keeps its zeros.
        while (cantidad.contains(u',') && (cantidad.endsWith(u'0') || cantidad.endsWith(u',')))
            cantidad.chop(1);
        en(0, QString(84, u'*'), true);
        en(0,
            QStringLiteral("Esta compra le ha generado la cantida de ") + cantidad
                + QStringLiteral(" €"),
            true);
        en(0, QString(84, u'*'), true);
    }
    // nFormaPago is whatever pagos read last, so with several payments the last one decides
    // whether the footer file is printed.
    auto conPie = data::FormaPagoImprimePie(nFormaPago, ll.IdDepartamento);
    if (!conPie.ok())
        return Status::failureOf(conPie);
    // A footer file that is not there is left out; the ticket prints whole.
    if (*conPie)
        if (const auto lineas = LeeFicheroPie(terminal::Param.lRutaFicheroPie)) {
            // A size that is empty, 0 or not a number leaves the current one in place. A new size
            // is not undone, since nothing is drawn after the footer.
            const double t = terminal::Param.lTamañoLetraPieTicket.trimmed().toDouble();
            if (t > 0)
                tamano(t);
            for (const QByteArray &l : *lineas)
                en(0, platform::Codepage::decodeText(l), true);
        }
    return dispositivo();
}

} // namespace laser

namespace {

using laser::Forma;
using laser::kFormas;
using laser::Laser;

// The enum value is the index into kFormas, so the table must keep the order of FormaTicketLaser.
const Forma &formaDe(FormaTicketLaser f)
{
    return kFormas[int(f)];
}

// Used to name the document in errors. Once dibuja has stored the number read, a delivery note
// that has a ticket number is also named by it.
QString nombreDocumento(const LlamadaTicketLaser &ll)
{
    if (ll.nNumTiquet != 0)
        return QStringLiteral("Tiquet %1").arg(ll.nNumTiquet);
    return QStringLiteral("Albarán %1").arg(ll.nNumAlbaran);
}

Result<DocumentoCerrado> leeDocumento(const Forma &forma, const LlamadaTicketLaser &ll)
{
    // A ticket by its number (every document under PreFactura "0"), else the delivery note by
    // its own; the number 0 matches no document.
    SeleccionDocumento s;
    const bool tiquet = ll.nTiquetSeleccion != 0
        || (!terminal::activo(terminal::Param.PreFacturaTexto) && ll.nNumAlbaran == 0);
    // A ticket selection with number 0 falls through to the delivery note, and with both numbers 0
    // the selection stays empty.
    if (tiquet && ll.nNumTiquet != 0)
        s = { SeleccionDocumento::Tiquet, ll.nNumTiquet };
    else if (ll.nNumAlbaran != 0)
        s = { SeleccionDocumento::Albaran, ll.nNumAlbaran };
    Agrupacion a;
    // The reprint keeps rows together whatever their line discount or charge type. The other forms
    // follow the terminal's ordering switches and also group by discount exclusion, which lineas
    // needs to tell the two kinds of amounts apart.
    if (forma.forma == FormaTicketLaser::Reimpresion) {
        a.porDescuentoLinea = false;
        a.porTipoCargo = false;
    } else {
        a = Agrupacion::reemision(terminal::Param.lOrdenarArticulosTicketxOrden,
            terminal::Param.lOrdenaArticulosxFamiliaOrden);
        a.porNoAplicaDto = true;
        a.porPromocion = true;
    }
    return LeeDocumentoCerrado(terminal::ConexionBD(), ll.IdDepartamento, s, a);
}

// Accepts a decimal comma or point, so "12,5" and "12.5" both give 12.5; empty or unreadable text
// gives 0.
double numeroParam(const QString &v)
{
    return QString(v).replace(u',', u'.').trimmed().toDouble();
}

// A relative path is resolved against the program folder, not the working directory; an absolute
// one stays as it is.
QString rutaImagen(const QString &ruta)
{
    return QDir(platform::Paths::programFolder()).absoluteFilePath(platform::Paths::map(ruta));
}

// Draws the whole document on an open device and always closes the job, either through
// FinDocumento or by killing it. The margins come from the terminal's settings and are set before
// Laser is created and the cursor is placed.
Status dibuja(
    DispositivoPagina &d, const Forma &forma, LlamadaTicketLaser &ll, const DocumentoCerrado &doc)
{
    MargenesGuardados margenes;
    nMargenSuperior = terminal::Param.nCabecera;
    nMargenIzquierdo = terminal::Param.nMargenIzq;
    Laser t(d, forma, ll, doc);
    t.base = FuenteTicketPagina();
    d.setFuente(t.base);
    d.setCurrentX(nMargenIzquierdo);
    d.setCurrentY(nMargenSuperior);
    // Pictures go at the sheet's own coordinates; one that cannot be read is left out.
    if (terminal::activo(terminal::Param.lImprimeEMF))
        PintaImagenPagina(d, rutaImagen(terminal::Param.lRutaImagenEMF), 0, 0,
            numeroParam(terminal::Param.lAnchoImagenEMF),
            numeroParam(terminal::Param.lAltoImagenEMF), "Logo del tiquet");
    if (forma.imagenPie && terminal::activo(terminal::Param.lRutaImagenPieTicket))
        // lTopImagenPie is the horizontal position, lLeftImagenPie the vertical one.
        PintaImagenPagina(d, rutaImagen(terminal::Param.lRutaImagenPieTicket),
            numeroParam(terminal::Param.lTopImagenPie), numeroParam(terminal::Param.lLeftImagenPie),
            numeroParam(terminal::Param.lAnchoImagenPie),
            numeroParam(terminal::Param.lAltoImagenPie), "Imagen de pie del tiquet");

    // Set before any section runs, because the heading prints this number and the caller gets it
    // back even when a later step fails.
    ll.nNumTiquet = doc.numero;
    // The steps sit in a lambda so that every early return, those of KUZ_PRUEBA included, reaches
    // the single place below that kills the job.
    const auto pasos = [&]() -> Status {
        auto iva = data::DevuelveIva(ll.IdDepartamento, false);
        if (!iva.ok())
            return Status::failureOf(iva);
        t.nFactorIva = *iva;
        auto moneda = data::MonedaDpto(ll.IdDepartamento);
        if (!moneda.ok())
            return Status::failureOf(moneda);
        t.cMoneda = moneda->trimmed();
        t.nDtoTiquet = t.fila.value(QStringLiteral("Dto")).toDouble();
        auto club = laser::importe(t.fila, QStringLiteral("DtoClub"));
        if (!club.ok())
            return Status::failureOf(club);
        t.nDtoClubTiquet = *club;
        // Needs both discounts, so it comes after them. When it brings charged amounts, linea
        // prints those and totales skips its discounts.
        auto cobrados = CobradosDocumento(t.doc.lineas, t.nDtoTiquet, t.nDtoClubTiquet);
        if (!cobrados.ok())
            return Status::failureOf(cobrados);
        t.lineasCobradas = cobrados->has_value();
        auto secuencias = bill::SecuenciasPerfilPagina();
        if (!secuencias.ok())
            return Status::failureOf(secuencias);
        t.secuencias = *secuencias;
        KUZ_PRUEBA(t.cabecera());
        if (forma.forma == FormaTicketLaser::Reimpresion) {
            t.encabezadoReimpresion();
            KUZ_PRUEBA(t.lineasReimpresion());
            KUZ_PRUEBA(t.totalesReimpresion());
            KUZ_PRUEBA(t.pagosReimpresion());
            KUZ_PRUEBA(t.pieReimpresion());
        } else {
            KUZ_PRUEBA(t.encabezado());
            KUZ_PRUEBA(t.lineas());
            KUZ_PRUEBA(t.totales());
            KUZ_PRUEBA(t.pagos());
            KUZ_PRUEBA(t.pie());
        }
        // The ticket is drawn in full and then thrown away, so lookups and errors behave as in a
        // real print. The result is success.
        if (forma.descarta && ll.sinImpresion) {
            d.killDoc();
            return {};
        }
        return FinDocumento(d);
    };
    const Status s = pasos();
    if (!s.ok()) {
        d.killDoc();
        // The document's name goes in front of the text, while code and reference pass through
        // unchanged for callers that test them.
        return Status::failure(
            nombreDocumento(ll) + QStringLiteral(": ") + s.error(), s.code(), s.reference());
    }
    return {};
}

// The page printer of the form: the second printer of the screen's department under the
// charging window's toggle, the default printer under lImpresoraPred, else the department's
// ticket printer; the default printer when no route knows the one named.
Result<DispositivoPagina *> abreImpresora(const Forma &forma, const LlamadaTicketLaser &ll)
{
    using R = Result<DispositivoPagina *>;
    QString impresora;
    if (forma.segundaImpresora && ll.segundaImpresora) {
        // The sales screen's department decides the second printer; with 0 there, the document's
        // own department is used.
        auto r = DevuelveImpresoraDpto(ll.dptoVentas ? ll.dptoVentas : ll.IdDepartamento, 13);
        if (!r.ok())
            return R::failureOf(r);
        impresora = *r;
    } else if (terminal::activo(terminal::Param.lImpresoraPred)) {
        impresora = platform::RawPrinter::shared().defaultPrinter();
    } else {
        auto r = DevuelveImpresoraDpto(ll.IdDepartamento, 0);
        if (!r.ok())
            return R::failureOf(r);
        impresora = *r;
    }
    // A missing profile is told by its loader; the ticket goes on with the values it has.
    auto perfil = CargaImpresora(ll.IdDepartamento, impresora);
    if (!perfil.ok())
        return R::failureOf(perfil);
    auto abierta = AbreImpresoraPagina(impresora, QStringLiteral("Orbanza"));
    // Only when this second attempt fails too is there an error, and it is the one from the
    // default printer.
    if (!abierta.ok())
        abierta = AbreImpresoraPagina(QString(), QStringLiteral("Orbanza"));
    if (!abierta.ok())
        return R::failureOf(abierta);
    ObjImpresion = std::move(abierta.value());
    if (terminal::activo(terminal::Param.lBandejaImpresion))
        ObjImpresion->setBandeja(terminal::Param.lNumeroBandeja.trimmed().toInt());
    return ObjImpresion.get();
}

// Reads the document before touching a printer, so one without rows returns success with no device
// opened and no job started.
Status imprime(FormaTicketLaser f, LlamadaTicketLaser &ll)
{
    const Forma &forma = formaDe(f);
    auto doc = leeDocumento(forma, ll);
    if (!doc.ok())
        return Status::failure(nombreDocumento(ll) + QStringLiteral(": ") + doc.error());
    if (doc->vacio())
        return {};
    auto d = abreImpresora(forma, ll);
    if (!d.ok())
        return Status::failure(nombreDocumento(ll) + QStringLiteral(": ") + d.error());
    return dibuja(**d, forma, ll, *doc);
}

} // namespace

// Draws on a device supplied by the caller. No printer is chosen and no profile loaded, so line
// counts and sequences come from the profile already in force.
Status DibujaTicketLaser(DispositivoPagina &dispositivo, FormaTicketLaser f, LlamadaTicketLaser &ll)
{
    const Forma &forma = formaDe(f);
    auto doc = leeDocumento(forma, ll);
    if (!doc.ok())
        return Status::failure(nombreDocumento(ll) + QStringLiteral(": ") + doc.error());
    if (doc->vacio())
        return {};
    return dibuja(dispositivo, forma, ll, *doc);
}

Status ImprimeTicketLaser(LlamadaTicketLaser &llamada)
{
    return imprime(FormaTicketLaser::Defecto, llamada);
}

Status ImprimeTicketLaserVoskel(LlamadaTicketLaser &llamada)
{
    return imprime(FormaTicketLaser::Segunda, llamada);
}

// The reprint form takes its own set of sections in dibuja, from encabezadoReimpresion to
// pieReimpresion; only the header is shared with the other two.
Status ReimprimeTicketLaserCundro(LlamadaTicketLaser &llamada)
{
    return imprime(FormaTicketLaser::Reimpresion, llamada);
}

} // namespace kuz::printing::ticket
