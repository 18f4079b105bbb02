/*
 * Draws the page copy of a closed ticket by placing receipt-style lines of text on a page device.
 * ReemiteTicketLaserCundro chooses the printer, reads the document, sets font and margins, and
 * draws logo, department header and ticket; DibujaTicketLaserCundro does the ticket part with a
 * Cundro object. That object carries running amounts from one block to the next, so the blocks
 * must run in order: header, lines, totals, payments, closing. The VAT figure decides between two
 * ways of adding up, and the currency decides which texts are drawn.
 */
#include "documents/ReemisionCundro.h"

#include "common/Avisos.h"
#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/cobro/BrutoCobro.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "documents/Cabecera2.h"
#include "documents/ReemisionTexto.h"
#include "documents/RutinasReemision.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/page/ImagenPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QSqlRecord>

namespace kuz::documents {

using platform::Importe;
using platform::Result;
using platform::Status;
using printing::DispositivoPagina;
using printing::FormatoMascara;
using printing::ImprimeLinea;
using printing::ImprimeTexto;
using printing::ticket::DocumentoCerrado;
using printing::ticket::SlotTiquet;

namespace tx = printing::ticket::texto;

namespace {

QString blancos(int n)
{
    return QString(n, u' ');
}
// The rule character of the receipt layouts, as the page draws it.
QString raya(int n)
{
    return QString(n, QChar(0x2500));
}
// Exactly `ancho` characters: shorter texts are padded and longer ones cut, so "Terraza" in 5
// gives "Terra". The columns that follow rely on it.
QString izq(const QString &v, int ancho)
{
    return v.trimmed().leftJustified(ancho, u' ', true);
}
// A column of the row as text (a Null is empty), an amount of a column (a Null is 0).
QString texto(const QSqlRecord &r, const char *columna)
{
    return tx::S(r.value(QLatin1String(columna)));
}
Result<Importe> importe(const QSqlRecord &r, const QString &columna)
{
    return Importe::fromVariant(r.value(columna), Importe());
}
// A parameter that holds a number of centimetres or points; 0 when it holds none.
double numero(const QString &v)
{
    bool ok = false;
    const double d = v.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? d : 0;
}

// The drawing state of one ticket. It keeps references to the device and the document, which must
// outlive it, and takes the first row on construction, so the document must have at least one.
// lineas() fills B, T and n; the totals lower T by the discounts; pagos() compares against that T
// and fills `pagado`, which conversion() reads.
struct Cundro
{
    DispositivoPagina &d;
    const DocumentoCerrado &doc;
    const QSqlRecord &fila; // the first row: the ticket's own values
    int dpto;
    int nTiquet;
    QString moneda;
    // Above 1 it is a multiplier and the prices contain VAT (1.1 for 10 %); below 1 it is a
    // fraction to be added to them (0.1 for the same 10 %).
    double f = 0; // the department's VAT figure
    double tamano = 9; // lTamañoLetraLaser
    bool desnudo = false; // lImpresionCundro "1": no labels, rules, headings nor greeting
    // Without VAT in both cases: a line of 11.00 adds 10.00 when f is 1.1, and 11.00 when f is
    // 0.1.
    Importe B; // the base of the lines
    Importe T; // the total
    Importe pagado; // what the payments printed add up to
    int n = 0; // item and attribute lines printed

    Cundro(DispositivoPagina &dispositivo, const DocumentoCerrado &documento, int d_, int tiquet)
        : d(dispositivo)
        , doc(documento)
        , fila(documento.filas.at(0))
        , dpto(d_)
        , nTiquet(tiquet)
    { }

    // A currency that is neither of these two matches no branch, so the ticket's lines, totals and
    // payments draw no amounts.
    bool eur() const { return moneda == u"EUR"; }
    bool pta() const { return moneda == u"PTA"; }

    // With `avanza` false the line stays open, which lets derecha() put an amount on the same line
    // and then end it.
    void en(double x, const QString &t, bool avanza = true)
    {
        ImprimeTexto(d, t, QString(), x, avanza);
    }
    void derecha(double x, const QString &t) { ImprimeTexto(d, t, QStringLiteral("TD"), x, true); }
    void blanco(int veces = 1)
    {
        for (int i = 0; i < veces; ++i)
            en(0, QString());
    }
    void regla(double desde, double hasta) { ImprimeLinea(d, desde, hasta, 0.02); }
    void letra(double puntos)
    {
        printing::FuentePagina fuente = d.fuente();
        fuente.tamano = puntos;
        d.setFuente(fuente);
    }
    // An amount in the large size, right-aligned at x.
    void grande(double x, Importe a)
    {
        // The size must go back to `tamano`, as the texts that follow set none of their own.
        letra(15);
        derecha(x, tx::Fmt(a));
        letra(tamano);
    }
    Status dispositivo() const
    {
        // The drawing calls return nothing; the device keeps its error, and each block that
        // returns a Status ends by asking for it here.
        return d.error().isEmpty() ? Status() : Status::failure(d.error());
    }

    void cabecera();
    Status lineas();
    platform::Status totalesIncluido(Importe C, double P);
    void totalesAnadido(Importe C, double P);
    Status pagos();
    Status sinPago();
    void conversion();
    void cierre(double P, Importe tips);
};

void Cundro::cabecera()
{
    // The eighty blanks move these three values to the right part of the sheet. They print even
    // with `desnudo`.
    en(0, blancos(80) + izq(QString::number(nTiquet), 9));
    blanco(2);
    // The day of the copy. The ticket's own date and time come from its row, in the labelled block
    // below.
    en(0, blancos(80) + izq(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")), 12));
    blanco();
    en(0, blancos(80) + QStringLiteral("Mesa: ") + izq(texto(fila, "Mesa"), 5));
    blanco(3);
    if (!desnudo) {
        en(0,
            QStringLiteral("Mesa      : ") + tx::RT(texto(fila, "Mesa"), 4) + blancos(9)
                + printing::ticket::FechaColumna(fila.value(QStringLiteral("Fecha")))
                + QStringLiteral(" / ")
                + printing::ticket::HoraColumna(fila.value(QStringLiteral("Hora"))));
        en(0, QStringLiteral("Camarero  : ") + tx::RT(texto(fila, "Camarero"), 4));
        regla(0, 7);
    }
    // Asked before `desnudo`, so this heading does not depend on it.
    if (terminal::activo(terminal::Param.lRestPelmok))
        en(0,
            QStringLiteral("Unidad   Descripción                ") + blancos(20)
                + QStringLiteral("       Euros."));
    else if (!desnudo)
        en(0,
            QStringLiteral("Uni Descripción                  ") + blancos(20)
                + QStringLiteral("                 Eur."));
    if (!desnudo)
        regla(0, 7);
}

Status Cundro::lineas()
{
    printing::ticket::NombresProducto vistos;
    for (const QSqlRecord &r : doc.lineas) {
        auto desc = printing::ticket::DescripcionLinea(r, &vistos);
        if (!desc.ok())
            return Status::failureOf(desc);
        const QString campo = izq(*desc, 25);
        auto precio = importe(r, QStringLiteral("Importe"));
        if (!precio.ok())
            return Status::failureOf(precio);
        // Menus of no price print when lTavon asks for them; other free lines change nothing.
        if (precio->isZero()
            && !(terminal::activo(terminal::Param.lTavon)
                && campo.toUpper().contains(QLatin1String("CARTA"))))
            continue;
        const double unidades = r.value(QStringLiteral("SumaDeUnidades")).toDouble();
        const Importe linea = precio->multiplica(unidades);
        // B is kept apart from T because the percentage discount below is worked out on the amount
        // without VAT.
        B += f > 1 ? linea.divide(f) : linea;
        // Rounded for the eye alone: 2.4 units print as 2, while the amount of the line uses 2.4.
        const QString cantidad = FormatoMascara(unidades, QStringLiteral("#0"));
        if (eur()) {
            // In euros the amount is aligned on the page at 8; in pesetas the whole line is one
            // text, with the unit price between description and amount.
            en(0, cantidad + u' ' + campo, false);
            derecha(8, tx::Fmt(linea));
        } else if (pta()) {
            en(0,
                cantidad + u' ' + campo + blancos(2) + tx::RT(tx::Fmt(*precio, "#,##0"), 6) + u' '
                    + tx::RT(tx::Fmt(linea, "#,##0"), 7));
        }
        // The sum as sold, before any discount.
        T += linea;
        ++n;
        const QString atributo = texto(r, "Atributo");
        if (!atributo.isEmpty()) {
            en(0, blancos(4) + izq(atributo, 25));
            // An attribute takes a line of paper too, so it counts in the padding before the
            // totals.
            ++n;
        }
    }
    if (!desnudo)
        regla(0, 7);
    return dispositivo();
}

Status Cundro::totalesIncluido(Importe C, double P)
{
    if (!C.isZero()) {
        // Right-aligned at 0 its text would fall off the sheet: it ends at 8 like its block.
        derecha(8,
            blancos(80) + QStringLiteral("Dto. Club :") + tx::RT(tx::Fmt(C), 21)
                + QStringLiteral(" -"));
        // C has no VAT while T does, so it is raised first: with C 2.00 and f 1.1, T drops by
        // 2.20. The line printed above shows the 2.00.
        T -= C.multiplica(f);
    }
    if (pta()) {
        en(0,
            blancos(10) + QStringLiteral("Total Pts ") + izq(terminal::Param.cImpuesto, 6)
                + QStringLiteral(" Inc:") + tx::RT(tx::Fmt(T, "#,0"), 21));
        en(0, blancos(10) + raya(42));
        return {};
    }
    if (!eur())
        return {};
    if (P > 0) {
        // Worked out on the base: B 100.00 with P 10 gives 10.00. The branch for tickets without
        // club discount replaces it.
        Importe D = B.porcentaje(P, 2);
        if (C.isZero()) {
            // The total charged: the discount taken once off the rows that take discounts.
            // Under the lines as sold, with no base between, the discount is what leaves
            // their total.
            auto reparto = printing::ticket::RepartoDescuentoDocumento(
                doc.filas, P, QStringLiteral("Unidades"));
            if (!reparto.ok())
                return Status::failureOf(reparto);
            // Must come before T is replaced, as it is the difference between the two totals: T
            // 50.00 and a shared-out total of 45.00 print a discount of 5.00.
            D = T - reparto->total;
            T = reparto->total;
        } else {
            T = (B - D).multiplica(f, 2);
        }
        en(0, blancos(80) + QStringLiteral("Descuento :") + tx::RT(u'-' + tx::Fmt(D), 22));
    }
    const int lineasPerfil = printing::Perfil.nImpLineas;
    // Brings lines and blanks to the same sum whatever the ticket's length: with a profile of 20,
    // five lines get 16 blanks and nineteen get 2. From 20 lines on, or with a profile of 0,
    // nothing is added.
    if (n < lineasPerfil)
        blanco(lineasPerfil - n + 1);
    // Taken from T after the discounts, so it is the VAT inside the total printed below it.
    derecha(8, tx::Fmt(data::DesglosaIva(T, f).cuota));
    blanco(3);
    grande(8, T);
    return {};
}

void Cundro::totalesAnadido(Importe C, double P)
{
    const QString &impuesto = terminal::Param.cImpuesto;
    if (!C.isZero() && (pta() || eur())) {
        en(0,
            blancos(20) + QStringLiteral("Dto. Club :") + tx::Fmt(C, pta() ? "#,0" : "0.00")
                + QStringLiteral(" -"));
        // Nothing to convert here: T and C are both without VAT. T stays that way to the end of
        // the method; the VAT is added in the printed texts.
        T -= C;
    }
    if (pta()) {
        en(0, blancos(20) + QStringLiteral("Subtotal  :") + tx::RT(tx::Fmt(T, "#,0"), 21));
        en(0, blancos(20) + izq(impuesto, 10) + u':' + tx::RT(tx::Fmt(T.multiplica(f), "#,0"), 21));
        en(0, blancos(20) + raya(32));
        en(0,
            blancos(20) + QStringLiteral("Total Pts.:")
                + tx::RT(tx::Fmt(T.multiplica(f + 1), "#,0"), 21));
        return;
    }
    if (!eur())
        return;
    if (P > 0) {
        // Taken on what the club discount left. With T 50.00, C 5.00 and P 10, D is 4.50 and T
        // becomes 40.50; at f 0.1 the VAT is 4.05 and the total 44.55.
        const Importe D = T.porcentaje(P, 2);
        T = (T - D).redondea(2);
        en(0, blancos(13) + QStringLiteral("Descuento :") + u'-' + tx::Fmt(D));
    }
    en(0, blancos(13) + QStringLiteral("Subtotal:"), false);
    derecha(9.8, tx::Fmt(T));
    // Fifteen digits clean the product: 0.07 * 100 is 7.000000000000001 in binary and prints as
    // "7".
    en(0,
        blancos(13) + impuesto + QString::number(f * 100, 'g', 15).replace(u'.', u',')
            + QStringLiteral("%:"),
        false);
    derecha(9.8, tx::Fmt(T.multiplica(f)));
    regla(1.5, 9);
    en(0, blancos(13) + QStringLiteral("Total Euros.:"), false);
    letra(15);
    derecha(9.8, tx::Fmt(T.multiplica(f + 1)));
    letra(tamano);
}

// The slot's amount as the ticket showed it: with its VAT as the charge stored it; a row that
// kept none has it rebuilt to the ticket's total.
Importe bruto(const Cundro &c, const SlotTiquet &s, int tipo)
{
    const Importe A = s.importe;
    if (c.f > 1) {
        // With VAT in the prices, the kinds of payment that pass are 0 and 1 in any slot and 2 in
        // the first; the others come back as stored.
        if (!(tipo == 0 || tipo == 1 || (tipo == 2 && s.indice == 0)))
            return A;
        if ((c.eur() || c.pta()) && !s.conIva.isZero())
            return data::BrutoCobro(A, s.conIva, c.f);
        Importe a = c.pta() ? A.multiplica(c.f) : c.eur() ? A.multiplica(c.f, 2) : A;
        // A split of VAT and base can lose a cent. With T 10.00, f 1.1 and a stored 9.08, the
        // product is 9.99, the rest reads "0,01" and the cent is put back. T must already be the
        // final total. A larger difference, as when several payments share the ticket, is left
        // alone.
        const QString resto = tx::Fmt(c.T - a);
        const Importe centimo = Importe::fromUnits(100);
        if (resto == u"0,01")
            a += centimo;
        else if (resto == u"-0,01")
            a -= centimo;
        return a;
    }
    if (!s.conIva.isZero())
        return data::BrutoCobro(A, s.conIva, c.f);
    // Rounded to what the currency shows: none for pesetas, two decimals for euros, four for
    // others. 40.50 at f 0.1 gives 44.55.
    return A.multiplica(c.f + 1, c.pta() ? 0 : c.eur() ? 2 : 4);
}

Status Cundro::pagos()
{
    auto pagosTicket = printing::ticket::SlotsTiquet(fila);
    if (!pagosTicket.ok())
        return Status::failureOf(pagosTicket);
    // No payment at all: the VAT summary takes the place of the payment lines, and `pagado` stays
    // at 0.
    if (pagosTicket->isEmpty())
        return sinPago();
    const QString etiqueta = blancos(5) + QStringLiteral("Forma de Pago: ");
    for (const SlotTiquet &s : *pagosTicket) {
        auto tipo = data::TipoFormaPago(s.formaPago, dpto);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        auto descripcion = data::DescripcionFormaPago(s.formaPago, dpto);
        if (!descripcion.ok())
            return Status::failureOf(descripcion);
        const QString desc = izq(*descripcion, 10);
        const Importe a = bruto(*this, s, *tipo);
        // The position in the row's slots, not the order of printing: several layouts below are
        // for the first slot and treat later ones differently.
        const bool primero = s.indice == 0;
        const bool incluido = f > 1;
        // The line of a character printer, drawn as it stands.
        const auto lineaTexto = [&] {
            const QString cantidad = tx::RT(tx::Fmt(a, pta() ? "#,0" : "0.00"), 21);
            if (*tipo == 2)
                en(0,
                    etiqueta + QStringLiteral("Hab./Sal. ") + tx::RT(s.habitacion, 4)
                        + QStringLiteral(" :") + cantidad);
            else
                en(0, etiqueta + desc + QStringLiteral(": ") + cantidad);
        };
        const auto autorizacion = [&] {
            // Leaves out the second character and puts a blank before the fifth: "ABCDEFG" comes
            // out as "ACD EFG".
            const QString &nom = s.nombre;
            const QString aut = QStringLiteral("Aut ") + s.habitacion + nom.mid(0, 1)
                + nom.mid(2, 2) + u' ' + nom.mid(4);
            if (incluido)
                en(-1, etiqueta + aut, false);
            else
                en(0, aut);
        };
        // Other kinds are passed over before the sum, so they neither print nor count.
        if (*tipo < 0 || *tipo > 3)
            continue;
        // Added before the layout is chosen, so a payment that draws no line below still counts in
        // the currency conversion.
        pagado += a;
        if (incluido) {
            if (*tipo <= 1) {
                if (!primero)
                    continue;
                // Three outcomes for the first slot: a profile with a line count draws the amount
                // large; without one it is a plain text line, or nothing when lWostrin is "1".
                if (printing::Perfil.nImpLineas > 0) {
                    blanco();
                    en(0, etiqueta + desc + QStringLiteral(": "), false);
                    grande(8, a);
                } else if (terminal::Param.lWostrin != u"1") {
                    // The size code counts in the field's width but is not drawn.
                    auto s33 = printing::TrabajoTexto::size(33);
                    // Asked for its length alone. A code of 3 bytes leaves 18 of the 21 places for
                    // the amount; qMax keeps the width from going below 0.
                    if (!s33.ok())
                        return Status::failureOf(s33);
                    en(0,
                        etiqueta + desc + QStringLiteral(": ")
                            + tx::RT(tx::Fmt(a), qMax(0, 21 - int(s33->size()))));
                }
            } else if ((*tipo == 2 || (*tipo == 3 && primero)) && eur()) {
                blanco();
                en(0, etiqueta + desc + QStringLiteral(": "), false);
                letra(15);
                derecha(9.8, tx::Fmt(a));
                letra(tamano);
            } else if (eur() || pta()) {
                // What is left here: kinds 2 and 3 in pesetas, and a kind 3 beyond the first slot
                // in euros.
                lineaTexto();
            }
        } else if (!eur()) {
            if (pta())
                lineaTexto();
        } else if (*tipo <= 1) {
            // Unlike the branch with VAT included, later slots of these kinds print as well.
            en(0, etiqueta + desc + QStringLiteral(": "), false);
            derecha(9, tx::Fmt(a));
        } else if (*tipo == 2 && primero) {
            en(0, QStringLiteral("Forma de Pago: Hab./Sal. ") + s.habitacion + QStringLiteral(" :"),
                false);
            derecha(9, tx::Fmt(a));
        } else if (*tipo == 3 && primero) {
            en(0, etiqueta + desc + u':', false);
            derecha(9, tx::Fmt(a));
        } else {
            // Kinds 2 and 3 beyond the first slot.
            lineaTexto();
        }
        // Follows the payment line whatever the currency or the VAT form.
        if (*tipo == 3)
            autorizacion();
    }
    return dispositivo();
}

// A ticket without payments: its VAT summary over its own total, as a receipt prints it.
Status Cundro::sinPago()
{
    if (!pta() && !eur())
        return {};
    // The summary is written by the receipt's own routine into a text job that is not sent
    // anywhere; its bytes are then cut into lines and drawn on the page.
    printing::TrabajoTexto j(printing::CodigoPaginaCargada());
    printing::ticket::MonedaSinPago m;
    m.conIva = pta() ? QByteArrayLiteral(" Pts  ") : QByteArrayLiteral(" Euro  ");
    m.sinIva = m.conIva;
    // Pesetas alone change the mask and the decimals; euros keep the defaults of the structure.
    if (pta()) {
        m.mascara = "#,0";
        m.decimales = 0;
    }
    printing::ticket::EscribeSinPago(j, T, f, m);
    // The profile's bold code has no meaning on the page.
    QByteArray bytes = j.bytes();
    const QByteArray negrilla = printing::TrabajoTexto::ansi(printing::Perfil.cImpNegrillaON);
    if (!negrilla.isEmpty())
        bytes.replace(negrilla, QByteArray());
    // A line holding just a carriage return is not empty, so it is drawn as a blank line and keeps
    // the spacing. The empty piece after the last line break draws nothing.
    for (const QByteArray &l : bytes.split('\n'))
        if (!l.isEmpty())
            en(0, TextoPagina(l.endsWith('\r') ? l.chopped(1) : l, j.codigoPagina()));
    return dispositivo();
}

void Cundro::conversion()
{
    // Testing the rate above 0 also guards the division. With a rate of 166.386, 1000 pesetas give
    // 6.01 euros; the other way, 6.01 euros give 1000 pesetas with no decimals. Both start from
    // `pagado`, so the payments must have been drawn before.
    if (terminal::nCambioEuro > 0 && pta())
        en(0,
            blancos(20) + QStringLiteral("Euros     : ")
                + tx::RT(tx::Fmt(pagado.divide(terminal::nCambioEuro, 2)), 20));
    else if (eur() && terminal::activo(terminal::Param.lMuestraPta))
        en(0,
            blancos(20) + QStringLiteral("Ptas      : ")
                + tx::RT(tx::Fmt(pagado.multiplica(terminal::nCambioEuro, 0), "#,0"), 20));
}

void Cundro::cierre(double P, Importe tips)
{
    // Informative: the percentage was already applied in the totals, and no amount changes here.
    if (P > 0) {
        blanco();
        en(0,
            blancos(11) + QStringLiteral("         Descuento :")
                + FormatoMascara(P, QStringLiteral("0.00")) + u'%');
        blanco();
    }
    // Shown apart from the total: the tips are not added to T.
    if (!tips.isZero()) {
        blanco();
        QString etiqueta = QStringLiteral("Otros Servicios   : ");
        en(0, blancos(11) + common::Traduce(etiqueta, terminal::lIdiomaActual) + tx::Fmt(tips));
        blanco();
    }
    conversion();
    // Discount, tips and conversion print even with `desnudo`; it stops the greeting.
    if (desnudo)
        return;
    blanco();
    // "0" prints no greeting and "2" the Catalan one; any other value prints the Spanish one,
    // which the German line can follow.
    const QString &gracias = terminal::Param.lGracias;
    if (gracias == u"0")
        return;
    if (gracias == u"2") {
        en(0, QStringLiteral("    GRÀCIES PER LA SEVA VISITA"));
        return;
    }
    en(0, QStringLiteral("               GRACIAS POR SU VISITA"));
    if (terminal::activo(terminal::Param.lAlemán))
        en(0, QStringLiteral("    DANKE FÜR IHREN BESUCH"));
}

} // namespace

void DibujaLogoCundro(DispositivoPagina &dispositivo)
{
    if (!terminal::activo(terminal::Param.lImprimeEMF))
        return;
    // A relative path names a picture of the program folder ("imagenes/logo.png").
    const QString ruta
        = QDir(platform::Paths::programFolder())
              .absoluteFilePath(platform::Paths::map(terminal::Param.lRutaImagenEMF));
    // The picture starts at the corner 0, 0. A width or height parameter that holds no number
    // arrives as 0. An absolute path is used as it stands.
    printing::PintaImagenPagina(dispositivo, ruta, 0, 0, numero(terminal::Param.lAnchoImagenEMF),
        numero(terminal::Param.lAltoImagenEMF), "Logo de la copia en página");
}

Status DibujaTicketLaserCundro(
    DispositivoPagina &dispositivo, const DocumentoCerrado &documento, int dpto, int nTiquet)
{
    // Has to come before the Cundro object, which takes row 0 of the document.
    if (documento.vacio())
        return {};
    Cundro c(dispositivo, documento, dpto, nTiquet);
    auto moneda = data::MonedaDpto(dpto);
    if (!moneda.ok())
        return Status::failureOf(moneda);
    c.moneda = *moneda;
    auto f = data::DevuelveIva(dpto, false);
    if (!f.ok())
        return Status::failureOf(f);
    c.f = *f;
    const double t = numero(terminal::Param.lTamañoLetraLaser);
    // A missing, unreadable or zero size falls back to 9 points.
    c.tamano = t > 0 ? t : 9;
    c.desnudo = terminal::Param.lImpresionCundro == u"1";

    // Discount and tips belong to the whole ticket, so they are taken from its first row and not
    // added up over the lines. Reading them before the first text means a bad amount stops the
    // ticket before any of it is drawn.
    auto C = importe(c.fila, QStringLiteral("DtoClub"));
    if (!C.ok())
        return Status::failureOf(C);
    auto tips = importe(c.fila, QStringLiteral("Tips"));
    if (!tips.ok())
        return Status::failureOf(tips);
    const double P = c.fila.value(QStringLiteral("Dto")).toDouble();

    // The header block may leave its own size.
    c.letra(c.tamano);
    c.cabecera();
    KUZ_PRUEBA(c.lineas());
    // The VAT figure picks the method: 1.1 goes to the totals with VAT included, 0.1 to those that
    // add it.
    if (c.f >= 1)
        KUZ_PRUEBA(c.totalesIncluido(*C, P));
    else
        c.totalesAnadido(*C, P);
    KUZ_PRUEBA(c.pagos());
    c.cierre(P, *tips);
    return c.dispositivo();
}

Status ReemiteTicketLaserCundro(const SeleccionAnalisis &seleccion, int nTiquet)
{
    const std::optional<int> dpto = seleccion.departamento();
    // The notice is given here and the status comes back good, so the caller does not tell it a
    // second time.
    if (!dpto) {
        common::MuestraAviso(
            QStringLiteral("Debes seleccionar un Departamento"), QStringLiteral("KUZ"), QString());
        return {};
    }
    // Puts the ticket's number in front of each failure, because the caller shows the text as it
    // comes.
    const auto fallo = [nTiquet](const QString &error) {
        return Status::failure(QStringLiteral("Copia del tiquet %1: ").arg(nTiquet) + error);
    };
    const QString cadena = terminal::activo(terminal::Param.lImpresoraPred)
        ? platform::RawPrinter::shared().defaultPrinter()
        : seleccion.cImp;
    // Without a profile the copy goes on with the one loaded before, as the profile's notice
    // says.
    if (auto perfil = printing::CargaImpresora(*dpto, cadena); !perfil.ok())
        return fallo(perfil.error());

    // Both the ticket's own values and its lines of the window's date: a number used again on
    // another date is another document.
    printing::ticket::ConsultaDocumento consulta;
    consulta.tabla = printing::ticket::TablaDocumento::TiraZ;
    consulta.departamento = *dpto;
    consulta.seleccion = { printing::ticket::SeleccionDocumento::Tiquet, nTiquet };
    // A range of a single day.
    consulta.fechas = printing::ticket::FechasDocumento::rango(seleccion.cFecha, seleccion.cFecha);
    consulta.agrupacion.porDescuentoLinea = false;
    auto documento = printing::ticket::LeeDocumentoCerrado(terminal::ConexionBD(), consulta);
    if (!documento.ok())
        return fallo(documento.error());
    // Checked before the printer is opened: a number that names no ticket on that date starts no
    // print job and comes back without an error.
    if (documento->vacio())
        return {};

    // Only the part before the first semicolon is the printer's name: "Laser;A4" opens "Laser".
    // The profile above was loaded with the whole text.
    auto abierta
        = printing::AbreImpresoraPagina(cadena.section(u';', 0, 0), QStringLiteral("Orbanza"));
    if (!abierta.ok())
        return fallo(abierta.error());
    // Kept in the printing module's shared object because Cabecera2 is called without a device.
    // `d` refers to what it holds, so it must not be replaced while drawing.
    printing::ObjImpresion = std::move(abierta.value());
    DispositivoPagina &d = *printing::ObjImpresion;
    printing::FuentePagina fuente = d.fuente();
    const double tamano = numero(terminal::Param.lTamañoLetraLaser);
    if (tamano > 0)
        fuente.tamano = tamano;
    d.setFuente(fuente);
    printing::nMargenSuperior = terminal::Param.nCabecera;
    printing::nMargenIzquierdo = terminal::Param.nMargenIzq;
    // Uses the margins just set: the current point has to be placed after them.
    d.setCurrentY(printing::nMargenSuperior);
    d.setCurrentX(printing::nMargenIzquierdo);

    // Groups the steps that can fail once the document is open, ending it included, so that one
    // place below drops the document for all of them. The order is the order on paper: the ticket
    // begins where the header leaves the current point.
    const auto dibuja = [&]() -> Status {
        DibujaLogoCundro(d);
        // Cabecera2 requires a text job; what it may hold is not printed from here.
        printing::TrabajoTexto fichero(printing::CodigoPaginaCargada());
        PeticionCabecera2 cabecera;
        cabecera.departamento = *dpto;
        cabecera.lNif = true;
        // The address is asked for when the profile sets no line count, the same value that pads
        // the lines before the totals.
        cabecera.lDir = printing::Perfil.nImpLineas == 0;
        cabecera.cDpto = seleccion.cDpto;
        cabecera.siemprePagina = true;
        KUZ_PRUEBA(Cabecera2(fichero, cabecera));
        KUZ_PRUEBA(DibujaTicketLaserCundro(d, *documento, *dpto, nTiquet));
        return printing::FinDocumento(d);
    };
    if (const Status st = dibuja(); !st.ok()) {
        d.killDoc();
        return fallo(st.error());
    }
    return {};
}

void registraReemisionCundro()
{
    registraRutinaReemision(kReemiteTicketLaserCundro, [](QWidget *, const PeticionReemision &p) {
        SeleccionAnalisis s = p.seleccion;
        // A department in the request replaces the window's, in a copy of the selection; the
        // window's own is not touched.
        if (p.departamento != 0)
            s.cCodDpto = QString::number(p.departamento);
        const Status st = ReemiteTicketLaserCundro(s, p.tiquet);
        if (!st.ok())
            common::MuestraAviso(st.error(), QStringLiteral("Error"), QStringLiteral("Falso"));
        ResultadoReemision r;
        // The note number goes back as it came, whether or not the copy was printed.
        r.albaran = p.albaran;
        return r;
    });
}

} // namespace kuz::documents
