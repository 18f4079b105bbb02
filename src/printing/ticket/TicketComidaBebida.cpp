/*
 * Composes the food and drink ticket as lines of text in a DocumentoTexto's job, with the rows
 * grouped by kind and a subtotal closing each kind. The entry point sets the options and hands the
 * free function escribe to ImprimeDocumentoTexto; escribe reads the currency and two print sizes,
 * then runs a ComidaBebida once. Its sections share running totals and the last payment seen, so
 * they must run in their fixed order: first row, head, lines, totals, closing block, copies.
 * Lookups made inside the sections go through paso, which logs a failure and lets the ticket go on
 * without that value.
 */
#include "printing/ticket/TicketComidaBebida.h"

#include "common/EstadoVentas.h"
#include "common/Numeros.h"
#include "data/cobro/PartesComidaBebida.h"
#include "data/lookups/BloquesCliente.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/Operaciones.h"
#include "data/tira/Totales.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/SubtotalesComidaBebida.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/ticket/DocumentoTexto.h"
#include "printing/ticket/PiezasTicket.h"
#include "printing/ticket/TextoTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSet>

#include <numeric>
#include <optional>

namespace kuz::printing::ticket {

using platform::Importe;
using platform::Result;
using platform::Status;
using namespace texto;
using bill::EtiquetaImpuesto;
using bill::PorFactor;
using bill::TasaIva;

namespace {

// Both widths are in characters. A line in euros with whole units fills the rule exactly: 4 for
// the units, a blank, 32 of text, two blanks and 14 of prices make 53. Changing one of these
// numbers means changing item, precios and the column headings with it.
constexpr int kAncho = 53;
constexpr int kTexto = 32;

// Compared with the Tipo column of the grouped rows. The comparison is made with Comida alone, so
// any value other than 0 is closed as drink.
enum TipoProducto { Comida = 0, Bebida = 1 };

// An exact comparison of text: an empty parameter is not "0". The thanks and the signature box
// depend on that difference.
bool es(const QString &parametro, const char *valor)
{
    return parametro == QLatin1String(valor);
}

QByteArray bordeArriba()
{
    return bill::BordeFirmaArriba();
}
QByteArray bordeAbajo()
{
    return bill::BordeFirmaAbajo();
}

// One food and drink ticket being written, with the running values its sections share.
class ComidaBebida
{
public:
    // Keeps references to the document, its job and its call, so the object must not outlive them.
    // With a currency that is neither PTA nor EUR both flags stay false, and the product lines,
    // which are written under one flag or the other, are left out.
    ComidaBebida(DocumentoTexto &d, QString moneda, QByteArray s1, QByteArray s33)
        : d(d)
        , j(d.trabajo)
        , l(*d.llamada)
        , f(d.primera())
        , v(d.nValorIva)
        , dpto(d.llamada->nDpto)
        , pta(moneda == u"PTA")
        , eur(moneda == u"EUR")
        , s1(std::move(s1))
        , s33(std::move(s33))
        , descripcionPago(10, '\0')
    { }

    // Each step leaves values for the next: the first row gives the discounts and payment slots,
    // lineas gives totalTiquet, baseTiquet and what is left to discount, and totales leaves the
    // last slot's method, amount and name for cierre. Moving a step makes the later ones print
    // zeros or stale amounts.
    void escribe()
    {
        valoresPrimeraFila();
        cabecera();
        lineas();
        totales();
        cierre();
        copias();
    }

private:
    DocumentoTexto &d;
    TrabajoTexto &j;
    LlamadaTicketFinal &l;
    const QSqlRecord &f;
    const double v; // FactorIva: above 1 VAT included, else the rate added on top
    const int dpto; // the document's: every lookup, the tax, the payments and the copies
    const bool pta, eur;
    const QByteArray s1, s33;

    double dto = 0;
    Importe dtoClub;
    // What the totals still take off: nothing when every line prints as its charge stored it.
    double dtoQueda = 0;
    Importe clubQueda;
    // Every line as its charge stored it, its discounts off, where it stored them all.
    std::optional<std::vector<Importe>> cobrados;
    QString nombreHuesped, idiomaHuesped;
    int numero = 0; // printed: the stored ticket, else the delivery note

    Importe totalTiquet; // the grouped lines, to the cent after each; the totals take discounts
    Importe totalLineas; // the same as the lines leave it: the document's own total
    Importe baseTiquet; // the grouped lines without VAT, or at cost for invitations at cost
    SubtotalesComidaBebida subtotales;
    // Set from the first slot in lineas when lInviCoste is on, again for every ticket in totales,
    // and then once for each slot in pagos. What a method reads here depends on when it runs.
    int tipoPago = 0;

    int formaPago = 0;
    Importe importePago;
    Importe pagado; // the converted amounts of the slots printed
    QByteArray descripcionPago; // ten NULs until a payment line sets it
    QList<SlotTiquet> cobros;
    QSet<QString> fallidos;

    // A lookup of the layout's own that fails: its line is left out, the print goes on, and
    // the failure is logged once per step.
    template <typename T> std::optional<T> paso(const char *nombre, Result<T> r)
    {
        if (r.ok())
            return std::move(*r);
        const QString que = QString::fromUtf8(nombre);
        // The step's name is the key, so lookups that share a name share one log entry. The
        // payment type, its description, its footer and its copies all go as "forma de pago": if
        // several fail, the first one is logged.
        if (!fallidos.contains(que)) {
            fallidos.insert(que);
            // The log's own failure must not stop the paper.
            (void)data::registraErrorOperacion(terminal::ConexionBD(), QStringLiteral("IMPRESION"),
                QStringLiteral("ImprimeTicketComidaBebida %1, %2: %3")
                    .arg(numero)
                    .arg(que, r.error()),
                f.value(QStringLiteral("N_Tiquet")).toInt(),
                f.value(QStringLiteral("Albaran")).toInt());
        }
        return std::nullopt;
    }
    // A null column gives zero with no log entry; a value that cannot be read gives zero too, but
    // is logged under the name given.
    Importe importe(const char *nombre, const QVariant &valor)
    {
        return paso(nombre, Importe::fromVariant(valor, Importe())).value_or(Importe());
    }
    // The -1 of a failed lookup lies outside the range 0 to 4 that pagos converts and adds up, so
    // such a slot is neither counted as paid nor taken for an invitation.
    int tipoFormaPago(int fp)
    {
        return paso("forma de pago", data::TipoFormaPago(fp, dpto)).value_or(-1);
    }

    // Reads the current tipoPago, so it is valid in lineas only after the first slot's type has
    // been looked up there. It decides whether the lines show cost or charge, and later where the
    // payment amount and the discount come from.
    bool cobroInvitacionCoste() const
    {
        return terminal::activo(terminal::Param.lInviCoste) && tipoPago == data::Invitacion;
    }
    bool albaranCabecera() const
    {
        return terminal::activo(terminal::Param.PreFacturaTexto) && terminal::lEsAlbaran;
    }
    // Holds when the caption reads as exactly 1; 10 or 0 do not pass. The caption then acts as a
    // mark of which kind was discounted, not as the percentage.
    static bool uno(const QString &caption) { return common::ConvierteNumero(caption) == 1; }
    QString captionComida() const { return common::ImporteLlano(l.cobro.lComida); }
    QString captionBebida() const { return common::ImporteLlano(l.cobro.lBebida); }

    void valoresPrimeraFila()
    {
        dto = f.value(QStringLiteral("Dto")).toDouble();
        dtoClub = importe("descuento club", f.value(QStringLiteral("DtoClub")));
        // dto is a percentage and dtoClub an amount of money. The two "Queda" copies start equal
        // to them and may be cleared by lineas, while dto itself stays as read, because the
        // closing block and the number of copies still need to know that the ticket had a
        // discount.
        dtoQueda = dto;
        clubQueda = dtoClub;
        auto s = paso("formas de pago", SlotsTiquet(f));
        if (s)
            cobros = *s;
        const int tiquet = f.value(QStringLiteral("N_Tiquet")).toInt();
        const int albaran = f.value(QStringLiteral("Albaran")).toInt();
        // The number the document was closed under; a print never takes one.
        if (albaranCabecera()) {
            numero = albaran;
            l.numAlbaran = albaran;
        } else {
            // A document with ticket 0 and delivery note 57 prints 57. In that case nTiquetActual
            // is not touched, so a delivery note's number never replaces the terminal's current
            // ticket number.
            numero = tiquet != 0 ? tiquet : albaran;
            if (tiquet != 0)
                terminal::nTiquetActual = tiquet;
        }
        // Hands the number printed back to the caller through its own call structure.
        l.numDocumento = numero;
    }

    // ---- The head ----

    void cabecera()
    {
        // A failed opening does not stop the ticket. The status is wrapped as a Result just so
        // that paso can log it like any other failed step.
        if (const Status st = EscribeAperturaTicket(j, dpto, true); !st.ok())
            (void)paso("cabecera", Result<bool>::failureOf(st));
        lineaNumero();
        lineaMesa();
        lineaHabitacion();
        // The heading is shorter under lImpH5000 to make room for the five blanks that h5000()
        // puts in front of the line, which keeps the price headings in the same place.
        const QString columnas = terminal::activo(terminal::Param.lImpH5000)
            ? QStringLiteral("Uni  Descripción           ")
            : QStringLiteral("Uni  Descripción                ");
        j.linea(raya(kAncho));
        j.linea(h5000() + j.oem(TQ(columnas + QString(10, u' ') + QStringLiteral("P/U    Eur."))));
        j.linea(raya(kAncho));
    }

    QByteArray h5000() const
    {
        return terminal::activo(terminal::Param.lImpH5000) ? blancos(5) : QByteArray();
    }
    QString comensales() const { return S(f.value(QStringLiteral("Comensales"))); }

    // The waiter as the number line shows him: his name under lImprimeNomCamareroTicket, else
    // his code.
    QString camarero()
    {
        const QVariant codigo = f.value(QStringLiteral("Camarero"));
        if (!terminal::activo(terminal::Param.lImprimeNomCamareroTicket))
            return S(codigo);
        return paso("camarero", data::NombreCamarero(codigo, dpto)).value_or(QString());
    }

    void lineaNumero()
    {
        const QString n = QString::number(numero);
        if (albaranCabecera()) {
            QByteArray linea = "Albaran   : " + R(n, 9);
            if (!terminal::lLeeDeTemporal)
                linea += "    Pax  : " + R(comensales(), 4);
            j.linea(linea);
        } else if (terminal::lLeeDeTemporal) {
            j.linea(T("Factura   : ") + R(n, 9) + "    " + T("Camarero: ") + R(camarero(), 4)
                + T("  Pax: ") + R(comensales(), 4));
        } else if (terminal::activo(terminal::Param.lImpH5000)) {
            // The waiter and the covers are left out here because lineaMesa gives them a line of
            // their own under lImpH5000.
            j.linea(blancos(5) + T("Tiquet    : ") + R(n, 9));
        } else {
            j.linea(T("Tiquet    : ") + R(n, 9) + "  " + "Camarero: " + R(camarero(), 3)
                + T("  Pax: ") + R(comensales(), 4));
        }
    }

    void lineaMesa()
    {
        // The moment of printing, not one stored with the document, so a later print shows a later
        // time. Date and time come from one reading of the clock, so they cannot disagree around
        // midnight.
        const QDateTime ahora = platform::Clock::now();
        const QByteArray momento = A(ahora.date().toString(QStringLiteral("dd-MM-yyyy"))) + " / "
            + A(ahora.time().toString(QStringLiteral("hh:mm")));
        const QString mesa = S(f.value(QStringLiteral("Mesa")));
        if (terminal::activo(terminal::Param.lImpH5000)) {
            j.linea(blancos(5) + "Mesa      : " + R(mesa, 4) + blancos(9) + momento);
            j.linea(blancos(5) + "Camarero  : " + R(S(f.value(QStringLiteral("Camarero"))), 4)
                + blancos(7) + "Pax  : " + R(comensales(), 4));
        } else if (terminal::activo(terminal::Param.lAmpliaMesa)) {
            // Only the table number takes size 33. Size 1 comes back before the blanks, so that
            // the date and time keep the normal width.
            j.linea(T("Mesa      : ") + s33 + R(mesa, 4) + s1 + blancos(9) + momento + s1);
        } else {
            j.linea(T("Mesa      : ") + R(mesa, 4) + blancos(9) + momento);
        }
    }

    void lineaHabitacion()
    {
        const QString habitacion = S(f.value(QStringLiteral("Habitacion")));
        if (habitacion.isEmpty())
            return;
        // These two values outlive this line: nombreHuesped decides which signature boxes firmas
        // draws, and idiomaHuesped whether gracias prints its default thanks. A document without a
        // room leaves both empty, and a blank name drops the line but not the language.
        nombreHuesped = hotel::NombreHuespedHabitacion(habitacion, dpto);
        idiomaHuesped = hotel::IdiomaHabitacion(habitacion, dpto);
        if (!nombreHuesped.trimmed().isEmpty())
            j.linea(h5000()
                + j.oem(
                    QStringLiteral("Hab: ") + habitacion + QStringLiteral(" - ") + nombreHuesped));
    }

    // ---- The lines ----

    // A line of the body: units, a blank, the text, two blanks, then the price columns.
    void item(const QString &uds, int anchoUds, const QString &texto, const QString &resto)
    {
        // Widths are padded on the text before it is turned into the printer's code page, so an
        // accented letter counts as one character in its column.
        j.linea(j.oem(RT(uds, anchoUds) + u' ' + texto + QStringLiteral("  ") + resto));
    }
    static QString precios(Importe pu, Importe total, const char *mascara = "0.00")
    {
        // The two columns take 6 + 1 + 7 = 14 characters. The word printed in place of the prices
        // on an invited line is set to the same 14.
        return RT(Fmt(pu, mascara), 6) + u' ' + RT(Fmt(total, mascara), 7);
    }
    static QString unidades(double u, bool decimales)
    {
        return decimales && !UnidadesEnteras(u) ? Fmt(u, "0.00") : Fmt(u, "#0");
    }
    // A grouped line's: its own, else its product's as the grouping joined it.
    static QString textoAgrupada(const QSqlRecord &r)
    {
        // The test is for null, not for empty: a line whose own text is empty but not null prints
        // a blank description. The text is then padded or cut to exactly 32 characters, which
        // keeps the prices aligned.
        const QVariant propia = r.value(QStringLiteral("Desc"));
        return S(propia.isNull() ? r.value(QStringLiteral("Descripcion")) : propia)
            .leftJustified(kTexto, u' ', true);
    }

    // The divided table's rows as this part's share of what the split kept on its lines.
    void escote()
    {
        // These rows are printed ahead of the grouped lines, which still follow, and they add
        // nothing to the running totals.
        if (f.value(QStringLiteral("Escote")).toInt() == 0)
            return;
        const int mesa = f.value(QStringLiteral("MesaEscote")).toInt();
        bill::LineasPreticket parte;
        // The share is read from the document's ungrouped rows, copied into the structure that
        // LeeEscoteParte takes. If the reading fails no share is printed, but the short rule below
        // still is.
        parte.filas.assign(d.documento.filas.begin(), d.documento.filas.end());
        if (auto filas = paso("escote", bill::LeeEscoteParte(dpto, mesa, parte, pta))) {
            for (const bill::FilaEscote &r : filas->filas) {
                item(unidades(r.unidades, true), 3, r.texto.leftJustified(kTexto, u' ', true),
                    precios(r.precio, r.importe));
                if (!r.atributo.isEmpty())
                    j.linea(j.oem(
                        QStringLiteral("    ") + r.atributo.leftJustified(kTexto, u' ', true)));
            }
        }
        j.linea(blancos(10) + raya(20));
    }

    // The total the zero-unit lines are tested against: the document's own.
    Importe totalDocumento() const
    {
        // Worked out before the lines are printed, because a line of no units may come first, when
        // totalTiquet does not hold the whole sum yet. Amounts that cannot be read are skipped
        // here without a log entry; lineas logs them when it reaches the line.
        Importe t;
        for (const QSqlRecord &r : d.documento.lineas) {
            auto p = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
            if (p.ok())
                t = (t + p->multiplica(r.value(QStringLiteral("SumaDeUnidades")).toDouble()))
                        .redondea(2);
        }
        return t;
    }

    // A group of food closes with the food share when there is one, any other with the drink
    // share when there is one; each prints once.
    void subtotal(int tipoActual, Importe comida, Importe bebida)
    {
        // With food 12.00 and drink 5.00, a food group closes with 12.00 and a drink group with
        // 5.00. With food 0.00 and drink 5.00, the food group already closes with the drink
        // subtotal, and the drink group after it prints none. With both at zero nothing is
        // written.
        const bool esComida = !comida.isZero() && tipoActual == Comida;
        if (!esComida && bebida.isZero())
            return;
        using S = SubtotalesComidaBebida::Subtotal;
        const S cual = subtotales.cierra(esComida);
        if (cual == S::Ninguno)
            return;
        j.linea(raya(kAncho));
        // The margin of 8, the label of 16 and the amount of 29 add up to the 53 of the rule
        // above.
        j.linea(blancos(8) + T(cual == S::Comida ? "SubTotal Comida:" : "SubTotal Bebida:")
            + R(Fmt(cual == S::Comida ? comida : bebida), 29));
        j.linea();
    }

    // The cost of a line of an invitation at cost.
    Importe coste(const QSqlRecord &r)
    {
        // A failed lookup gives zero, the same as a product without a cost. Callers must take zero
        // as "cost not known" where they fall back to the price.
        return paso("coste",
            data::CosteCopaProducto(r.value(QStringLiteral("Categoria")).toInt(),
                r.value(QStringLiteral("Codigo")).toInt()))
            .value_or(Importe());
    }

    void lineas()
    {
        const platform::Rows &filas = d.documento.lineas;
        escote();
        // The payment type must be known before cobroInvitacionCoste is asked just below. With
        // lInviCoste off the answer is no in any case, so the lookup is saved.
        if (terminal::activo(terminal::Param.lInviCoste))
            tipoPago = tipoFormaPago(f.value(QStringLiteral("Fp0")).toInt());
        // An invitation at cost prints its lines at cost, whatever the charge stored.
        if (!cobroInvitacionCoste())
            cobrados = paso("importes cobrados", CobradosDocumento(filas, dto, dtoClub))
                           .value_or(std::nullopt);
        Importe comida, bebida;
        if (cobrados) {
            // The stored amounts already have their discounts off, so nothing may be left for the
            // totals to take. A line of 10.00 charged at 9.00 after 10% would otherwise come out
            // as 8.10 in the total.
            dtoQueda = 0;
            clubQueda = Importe();
            // The subtotals share what was charged by the kinds the stored amounts hold.
            const Importe suma
                = std::accumulate(cobrados->begin(), cobrados->end(), Importe()).redondea(2);
            // The parts must add up to what the customer pays. With VAT included the sum of the
            // lines is that amount; with VAT on top it is added first, so 10.00 at a rate of 0.10
            // is shared out as 11.00. If this fails both parts stay zero and no subtotal is
            // printed.
            if (const auto partes = paso("subtotales cobrados",
                    data::PartesCobradasAgrupada(terminal::ConexionBD(), filas, *cobrados,
                        v > 1 ? suma : totalAnadido(suma)))) {
                comida = (*partes)[0];
                bebida = (*partes)[1];
            }
        } else {
            comida
                = paso("subtotal comida", data::TotalComidaAgrupada(terminal::ConexionBD(), filas))
                      .value_or(Importe());
            bebida
                = paso("subtotal bebida", data::TotalBebidaAgrupada(terminal::ConexionBD(), filas))
                      .value_or(Importe());
        }
        size_t indice = 0;
        // Starting from the first row's own kind keeps the first line from closing a group that
        // was never opened.
        int tipoActual = filas.isEmpty() ? 0 : filas.at(0).value(QStringLiteral("Tipo")).toInt();
        const Importe total = totalDocumento();
        const bool incluido = terminal::Param.lTIncluido == u"1";
        const bool h5000 = terminal::activo(terminal::Param.lImpH5000);

        for (const QSqlRecord &r : filas) {
            // Counted before anything can skip the row, because cobrados is matched to the rows by
            // position. Counting after the skip further down would give every later line the
            // amount of its neighbour.
            ++indice;
            const QString texto = textoAgrupada(r);
            const int categoria = r.value(QStringLiteral("Categoria")).toInt();
            const int codigo = r.value(QStringLiteral("Codigo")).toInt();
            const int tipo = r.value(QStringLiteral("Tipo")).toInt();
            // The subtotal of the group that ends goes above the first line of the next one. The
            // last group has no row after it and is closed after the loop.
            if (tipo != tipoActual)
                subtotal(tipoActual, comida, bebida);
            tipoActual = tipo;

            const QVariant leido = r.value(QStringLiteral("Importe"));
            // A row without a price is left out, unless lTIncluido is "1", when it goes on with a
            // price of zero. The check comes after the change of kind, so a skipped row can still
            // close the group before it.
            if (leido.isNull() && !incluido)
                continue;
            const Importe p = importe("precio", leido);
            const double u = r.value(QStringLiteral("SumaDeUnidades")).toDouble();
            // With stored amounts the unit price stays the full one and the discount shows in the
            // total alone: one unit at 10.00 less 10% prints 10.00 and then 9.00. Without them the
            // product is kept unrounded here, and totalTiquet is rounded line by line.
            const Importe bruto = cobrados ? (*cobrados)[indice - 1] : p.multiplica(u);
            const bool alCoste = cobroInvitacionCoste();
            Importe costeLinea;

            if (v > 1) {
                if (eur && alCoste) {
                    costeLinea = coste(r);
                    // Under lInvitacionSinIva the cost counts as it is, even zero. Otherwise a
                    // zero cost on a product with a free price is replaced by the price charged,
                    // so that the invitation does not show as worth nothing.
                    if (terminal::activo(terminal::Param.lInvitacionSinIva)) {
                        baseTiquet += costeLinea.multiplica(u, 2);
                    } else if (costeLinea.isZero()
                        && paso("precio libre", data::EsPrecioLibre(categoria, codigo))
                               .value_or(false)) {
                        costeLinea = p;
                        baseTiquet += bruto.redondea(2);
                    } else {
                        baseTiquet += costeLinea.multiplica(u, 2);
                    }
                } else if (pta || eur) {
                    // Takes the VAT out of each line and keeps four decimals, so 11.00 with a
                    // factor of 1.10 adds 10.0000. Rounding each line to the cent here would let
                    // the error grow with the number of lines before the VAT is put back.
                    baseTiquet += bruto.divide(v, 4);
                }
            } else if (alCoste) {
                costeLinea = coste(r);
                // With VAT added on top, any product without a cost falls back to the price
                // charged; unlike the branch above, it need not be one with a free price.
                if (costeLinea.isZero()) {
                    costeLinea = p;
                    baseTiquet += bruto;
                } else {
                    baseTiquet += costeLinea.multiplica(u, 2);
                }
            } else {
                baseTiquet += bruto.redondea(2);
            }

            if (pta) {
                item(Fmt(u, "#0"), 3, texto, precios(p, bruto, "#,##0"));
            } else if (eur && !UnidadesEnteras(u)) {
                if (alCoste)
                    item(Fmt(u, "#0"), 3, texto, precios(costeLinea, costeLinea.multiplica(u)));
                else
                    item(Fmt(u, "0.00"), 3, texto, precios(p, bruto));
            } else if (eur) {
                // The first case that holds wins, so the order matters. Under lImpH5000 each line
                // prints with its text cut to 25 characters, before any test for cost, zero units,
                // invitation or products not to be printed. Whatever is left off the paper is
                // still added to the total after these cases.
                const QString uds = Fmt(u, "#0");
                if (h5000)
                    item(uds, 4, texto.left(25), precios(p, bruto));
                else if (alCoste)
                    item(uds, 4, texto, precios(costeLinea, costeLinea.multiplica(u)));
                else if (u == 0) {
                    // A line of no units prints when the whole document comes to zero, and is
                    // dropped when it comes to, say, 12.50. The inner test stands alone so that a
                    // dropped line does not fall through to the cases below, which would print it.
                    if (total.isZero())
                        item(uds, 4, texto, precios(p, bruto));
                } else if (filas.size() == 1)
                    item(uds, 4, texto, precios(p, bruto));
                else if (terminal::activo(terminal::Param.lBotonInvi)
                    && S(r.value(QStringLiteral("TipoCargo"))) == u"I")
                    item(uds, 4, texto, RT(QStringLiteral("INVITACION"), 14));
                else if (!paso("no imprimir", data::ProductoNoImprimir(categoria, codigo))
                              .value_or(false))
                    item(uds, 4, texto, precios(p, bruto));
            }

            // Rounding after each line can differ from rounding the sum: three lines of 0.333 give
            // 0.33, 0.66 and 0.99, while their plain sum of 0.999 would give 1.00.
            totalTiquet = (totalTiquet + (alCoste ? costeLinea.multiplica(u) : bruto)).redondea(2);
        }
        if (!filas.isEmpty())
            subtotal(tipoActual, comida, bebida);
        // Kept apart because the totals overwrite totalTiquet with discounts and recalculated VAT,
        // while sinPagos and the charged total need the figure the lines left.
        totalLineas = totalTiquet;
    }

    // ---- Totals and payments ----

    QString etiqueta(bool incluido) const
    {
        return EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(v, incluido), false);
    }
    QByteArray grande(const QString &importe) const
    {
        return (terminal::lLeeDeTemporal ? QByteArray() : s33) + A(importe);
    }

    void totales()
    {
        j.linea(raya(kAncho));
        formaPago = f.value(QStringLiteral("Fp0")).toInt();
        // An invitation at cost has to show the sum of its costs, since the stored payment holds
        // the charge. The value stays for the closing block when no payment slot replaces it.
        importePago = cobroInvitacionCoste()
            ? totalTiquet
            : importe("importe de pago", f.value(QStringLiteral("Imp0")));
        tipoPago = tipoFormaPago(formaPago);
        if (v < 1)
            totalesSinIva();
        else
            totalesConIva();
        // A ticket printed over the sales screen (the one-touch close, a handheld's), or an
        // all-inclusive room's outside the charging dialog, leaves that screen's list of open
        // tables stale: it is read again, onto the ticket's table.
        if (l.ventasDelante || (terminal::cHabitacionAllInc == u"S" && !l.cobroDelante))
            common::ReleeMesasVentas(S(f.value(QStringLiteral("Mesa"))));

        // The first slot's amount alone decides, except that lTIncluido at "1" prints the payments
        // even when it is zero. Without payments the method returns before the closing blank line.
        const bool conPagos = !importe("importe de pago", f.value(QStringLiteral("Imp0"))).isZero()
            || terminal::Param.lTIncluido == u"1";
        if (!conPagos) {
            sinPagos();
            return;
        }
        pagos();
        if (terminal::Param.lWostrin != u"1")
            j.linea();
    }

    void totalesSinIva()
    {
        const QByteArray b20 = blancos(20);
        if (!clubQueda.isZero()) {
            j.linea(b20 + "Base Imp. :" + R(Fmt(totalTiquet), 21));
            j.linea(b20 + "Descuento :" + R(Fmt(clubQueda) + QStringLiteral(" -"), 21));
            totalTiquet = (totalTiquet - clubQueda).redondea(2);
        }
        if (pta) {
            // With 1000 at a rate of 0.10 this prints 1000, 100 and 1100. The final figure is
            // calculated from the subtotal, not added up from the two printed above, and the
            // percentage discount further down is not reached in pesetas.
            j.linea(b20 + "Subtotal  :" + R(Fmt(totalTiquet, "#,0"), 21));
            j.linea(b20 + L(etiqueta(false), 14) + ":"
                + R(Fmt(PorFactor(totalTiquet, v, 4), "#,0"), 21));
            j.linea(b20 + "Total Pts.:" + R(Fmt(PorFactor(totalTiquet, 1 + v, 4), "#,0"), 21));
            return;
        }
        if (!eur)
            return;
        Importe subtotalSinDescuento;
        if (dtoQueda > 0) {
            if (uno(captionComida()) || uno(captionBebida())) {
                totalTiquet = (totalTiquet - clubQueda).redondea(2);
            } else {
                const Importe descuento = bill::ImporteDescuento(totalTiquet, dtoQueda);
                // Kept for a discount of 100%. With 20.00 of lines the total falls to 0.00, and
                // the subtotal below then shows 20.00 instead of a second zero, while the tax and
                // the total stay at zero.
                subtotalSinDescuento = totalTiquet;
                totalTiquet = (totalTiquet - descuento).redondea(2);
                j.linea(b20 + "Descuento :" + R(Fmt(descuento) + u'-', 21));
            }
        }
        // An invitation stops at its net total: neither base nor VAT is printed for it when VAT
        // goes on top.
        if (tipoPago == data::Invitacion) {
            j.linea(b20 + "Total Euros.:" + R(Fmt(totalTiquet), 19));
            return;
        }
        // A divided table's part prints the base and VAT it kept, which add up to its charge.
        const auto parte = d.documento.desgloseParteNeto(totalTiquet, v);
        if (terminal::Param.lWostrin != u"1") {
            const Importe x
                = dtoQueda > 0 && totalTiquet.isZero() ? subtotalSinDescuento : totalTiquet;
            j.linea(b20 + "Subtotal  :" + R(Fmt(parte ? parte->base : x), 21));
            j.linea(b20 + L(etiqueta(false), 10) + ":"
                + R(Fmt(parte ? parte->cuota : PorFactor(totalTiquet, v)), 21));
            j.linea(b20 + raya(32));
        }
        j.linea(b20 + "Total Euros.:" + R(grande(Fmt(totalAnadido(totalTiquet))), 19));
    }

    // What the lines `neto` come to with the VAT added: a divided table's part its base and VAT
    // as it kept them.
    Importe totalAnadido(Importe neto) const
    {
        // Meant for v as a rate, as when VAT goes on top: 100.00 at 0.10 gives 110.00. A part adds
        // the two figures it kept instead, so that the printed total is the sum of the printed
        // base and VAT.
        const auto parte = d.documento.desgloseParteNeto(neto, v);
        return parte ? parte->base + parte->cuota : PorFactor(neto, v + 1);
    }

    // The total before a discount and its base; the base comes back.
    Importe totalConIvaLineas(const QByteArray &b8)
    {
        j.linea(b8 + "Total Euros " + L(etiqueta(true), 8) + " Inc:" + R(Fmt(totalTiquet), 18));
        const Importe base = bill::EntreFactor(totalTiquet, v);
        j.linea(b8 + "Base Imp. :" + R(Fmt(base), 32));
        return base;
    }

    void resumenIva(bool traducido, bool sinIva)
    {
        const QByteArray b8 = blancos(8);
        const QString base = QStringLiteral("Base Imp. :");
        const QString total = QStringLiteral("Total Euros ");
        // Without VAT the whole total is shown as the base, with a tax of zero, so the block keeps
        // the same lines in both cases.
        const data::BaseCuota iva = sinIva ? data::BaseCuota { totalTiquet, Importe() }
                                           : d.documento.desglose(totalTiquet, v);
        j.linea(b8 + (traducido ? T(base) : A(base)) + R(Fmt(iva.base), 32));
        j.linea(b8 + L(etiqueta(true), 10) + ":" + R(Fmt(iva.cuota), 32));
        j.linea(raya(kAncho));
        j.linea(b8 + (traducido ? T(total) : A(total)) + L(etiqueta(true), 8)
            + " Inc:" + R(grande(Fmt(totalTiquet)), 18));
    }

    // The total charged with a percentage: the discount taken once off the rows that take
    // discounts. An invitation at cost (or rows that do not read) takes it off the lines' base.
    Importe totalDescontado()
    {
        const auto reparto = cobroInvitacionCoste()
            ? std::nullopt
            : paso("descuento",
                RepartoDescuentoDocumento(d.documento.filas, dtoQueda, QStringLiteral("Unidades")));
        // The fallback works on the base and puts the VAT back at the end: a base of 100.00 less
        // 10% is 90.00, which at a factor of 1.10 makes 99.00.
        return reparto ? reparto->total
                       : PorFactor(baseTiquet - bill::ImporteDescuento(baseTiquet, dtoQueda), v);
    }

    void totalesConIva()
    {
        const QByteArray b8 = blancos(8);
        if (pta)
            j.linea(b8 + "Total Ptas " + L(etiqueta(true), 14)
                + " Inc:" + R(Fmt(totalTiquet, "#,0"), 19));
        if (eur) {
            if (dtoQueda > 0) {
                // The figures before the discount must be printed before totalTiquet is replaced.
                // With 110.00 at a factor of 1.10 and 10% off, the base printed is 100.00, the new
                // total 99.00 and its base 90.00, so the discount line shows 10.00.
                const Importe antes = totalConIvaLineas(b8);
                Importe mostrado = clubQueda;
                if (clubQueda.isZero()) {
                    totalTiquet = totalDescontado();
                    // Between two bases the percentage is what leaves the base printed above
                    // to leave the one below.
                    mostrado = antes - d.documento.desglose(totalTiquet, v).base;
                } else {
                    // The club discount is an amount without VAT, so it comes off the base: 100.00
                    // less 5.00 at a factor of 1.10 gives 104.50.
                    totalTiquet = PorFactor(baseTiquet - clubQueda, v);
                }
                j.linea(b8 + "Descuento :" + R(Fmt(mostrado) + u'-', 32));
            }
            if (tipoPago != data::Invitacion && tipoPago != data::Habitacion) {
                if (!clubQueda.isZero()) {
                    totalConIvaLineas(b8);
                    totalTiquet = PorFactor(baseTiquet - clubQueda, v);
                    const bool comida = common::ConvierteNumero(captionComida()) != 0;
                    j.linea(b8 + "Dto " + A(comida ? captionComida() : captionBebida())
                        + (comida ? " % Comida:" : " % Bebida:") + R(Fmt(clubQueda) + u'-', 27));
                } else if (cobrados) {
                    // When the charge stored every line, their sum is the total charged.
                    // Rebuilding it from the base could move it by a cent.
                    totalTiquet = totalLineas;
                } else if (!(dtoQueda > 0)) {
                    totalTiquet = PorFactor(baseTiquet, v);
                }
                resumenIva(true, false);
            } else if (tipoPago == data::Habitacion) {
                resumenIva(true, false);
            } else if (!terminal::activo(terminal::Param.lInvitacionSinIva)) {
                resumenIva(false, false);
            } else {
                resumenIva(false, true);
            }
        }
        j.linea(s1 + raya(kAncho));
    }

    // The invitation lines of a slot: who authorised it and its kind.
    void invitacion(const SlotTiquet &s)
    {
        j.linea(s1 + blancos(5) + AutorizacionSlot(j, s));
        // The third character of the slot's name gives the kind of invitation. A shorter name
        // leaves a null character, which matches no kind, and just the authorisation is printed.
        const QChar clase = s.nombre.size() > 2 ? s.nombre.at(2) : QChar();
        if (clase == u'B')
            j.linea(s1 + blancos(5) + "Bono Personal");
        else if (clase == u'I')
            j.linea(s1 + blancos(5) + "Invitacion");
        else if (clase == u'P')
            j.linea(s1 + blancos(5) + A("Pruebas Menú"));
    }

    // The size codes go through Latin-1 so that each byte becomes one character and can be padded
    // along with the amount. They therefore count towards anchoImporte, although they take no room
    // on the paper as text.
    QString habitacionSlot(const SlotTiquet &s, const QByteArray &tamano, const QString &importe,
        int anchoImporte, bool sangria) const
    {
        return (sangria ? QString(10, u' ') : QString()) + QStringLiteral("Hab./Sal. ")
            + RT(s.habitacion, 4) + QStringLiteral(" :")
            + RT(QString::fromLatin1(tamano) + importe, anchoImporte);
    }

    void pagos()
    {
        const bool ventana = !l.ventasDelante;
        const bool imprime = terminal::Param.lTavon == u"0" || terminal::lLeeDeTemporal;
        const bool incluido = v > 1;
        const QByteArray b20 = blancos(20);
        // The loop leaves the last slot's method, amount, type and name in the members. The
        // closing block prints them and the footer follows that method, so a ticket paid in two
        // ways takes its footer from the second.
        for (const SlotTiquet &s : std::as_const(cobros)) {
            formaPago = s.formaPago;
            importePago = s.importe;
            tipoPago = tipoFormaPago(formaPago);
            const QString nombre
                = paso("forma de pago", data::DescripcionFormaPago(formaPago, dpto))
                      .value_or(QString());
            // Converted to the code page before being fitted, so the name takes exactly ten bytes
            // in the line.
            descripcionPago = TrabajoTexto::fit(j.oem(nombre), QStringLiteral("I"), 10);
            const QByteArray &desc = descripcionPago;
            const bool primero = s.indice == 0;

            // In euros the slot with VAT is the one the charge stored, where the row kept it.
            const bool almacenado = eur && !s.conIva.isZero() && tipoPago != data::Invitacion;
            // Slots are stored without VAT and printed with it: 10.00 becomes 11.00 with a factor
            // of 1.10, or with a rate of 0.10 in the other branch. With VAT included, an
            // invitation keeps its stored amount, and the other amounts are then checked against
            // the ticket's total by AjusteCentimo.
            if (incluido && tipoPago != data::Invitacion && tipoPago >= 0 && tipoPago <= 4) {
                if (almacenado)
                    importePago = s.conIva.redondea(2);
                else if (pta)
                    importePago = PorFactor(importePago, v, 4);
                else if (eur)
                    importePago = PorFactor(importePago, v);
                importePago = bill::AjusteCentimo(totalTiquet, importePago);
            } else if (!incluido && tipoPago >= 0 && tipoPago <= 4) {
                importePago = almacenado ? s.conIva.redondea(2) : PorFactor(importePago, 1 + v);
            }
            // Added before the cases below decide whether the slot gets a line, so a slot left off
            // the paper still counts in the total that the donation prints.
            if (tipoPago >= 0 && tipoPago <= 4)
                pagado += importePago;

            const QString eurosPago = Fmt(importePago);
            switch (tipoPago) {
            case data::Efectivo:
            case data::Tarjeta:
            case data::Descuentos:
                if (!ventana || !imprime)
                    break;
                if (incluido) {
                    if (primero && pta)
                        j.linea(s1 + blancos(4) + "Forma de Pago: " + desc + ": "
                            + R(Fmt(importePago, "#,0"), 21));
                    else if (primero && eur)
                        j.linea(s1 + blancos(5) + T("Forma de Pago: ") + desc + ": "
                            + R(s33 + A(eurosPago), 21));
                    else if (pta)
                        j.linea(s1 + b20 + desc + ": " + R(Fmt(importePago, "#,0"), 21));
                    else if (eur)
                        j.linea(s1 + b20 + desc + ": " + R(s33 + A(eurosPago), 21));
                } else if (primero) {
                    if (Perfil.nImpLineas > 0 || terminal::Param.lWostrin != u"1")
                        j.linea(s1 + blancos(5) + T("Forma de Pago: ") + desc + ": "
                            + R(s33 + A(eurosPago), 21));
                } else if (pta) {
                    j.linea(b20 + desc + ": " + R(Fmt(importePago, "#,0"), 21));
                } else if (eur) {
                    j.linea(s1 + b20 + desc + ": " + R(s33 + A(eurosPago), 21));
                }
                break;
            case data::Habitacion:
                // With VAT included a room charge is printed even over the sales screen; with VAT
                // on top it is held back there, like the cash and card slots.
                if (!imprime || (!incluido && !ventana))
                    break;
                if (!incluido)
                    j.linea(s1 + (primero ? A("Forma de Pago: ") : QByteArray())
                        + j.oem(habitacionSlot(s, s33, eurosPago, 21, !primero)));
                else if (primero && pta)
                    j.linea("Forma de Pago: "
                        + j.oem(habitacionSlot(s, {}, Fmt(importePago, "#,0"), 21, false)));
                else if (primero && eur)
                    j.linea(
                        T("Forma de Pago: ") + j.oem(habitacionSlot(s, s33, eurosPago, 19, false)));
                else if (pta)
                    j.linea(j.oem(habitacionSlot(s, {}, Fmt(importePago, "#,0"), 21, true)));
                else if (eur)
                    j.linea(j.oem(habitacionSlot(s, s33, eurosPago, 21, true)));
                break;
            case data::Invitacion:
                if (incluido) {
                    if (imprime) {
                        const Importe mostrado = terminal::activo(terminal::Param.lInvitacionSinIva)
                            ? importePago
                            : totalTiquet;
                        if (primero && eur) {
                            j.linea(s1 + blancos(5) + "Forma de Pago: " + desc + ":"
                                + R(s33 + A(Fmt(mostrado)), 21));
                            // From here on firmas sees this text as the guest's name when it
                            // chooses the signature boxes. The test is for null, so a text that is
                            // empty but not null clears the name read from the room.
                            if (!s.habitacion.isNull())
                                nombreHuesped = s.habitacion;
                        } else if (!primero && pta) {
                            j.linea(b20 + desc + ":" + R(Fmt(totalTiquet, "#,0"), 21));
                        } else if (!primero && eur) {
                            j.linea(s1 + b20 + desc + ":" + R(s33 + A(Fmt(totalTiquet)), 21));
                        }
                    }
                    // With VAT included the authorisation is printed even when imprime is off and
                    // the amount is not. In the other branch it goes together with the amount.
                    invitacion(s);
                } else if (ventana && imprime) {
                    if (primero) {
                        // Divided by 1 + v so that the invitation shows without VAT: 11.00 at a
                        // rate of 0.10 prints 10.00.
                        j.linea(s1 + blancos(5) + "Forma de Pago: " + desc + ":"
                            + R(s33 + A(Fmt(importePago.divide(1 + v, 4))), 21));
                        if (!s.habitacion.isNull())
                            nombreHuesped = s.habitacion;
                    } else {
                        j.linea(s1 + b20 + desc + ":" + R(s33 + A(eurosPago), 21));
                    }
                    invitacion(s);
                }
                break;
            default:
                break;
            }
        }
    }

    // No payment line: the document's own total and its tax.
    void sinPagos()
    {
        const QByteArray b11 = blancos(11);
        // Starts again from what the lines left, since the totals printed before this have changed
        // totalTiquet.
        totalTiquet = totalLineas;
        if (v > 1) {
            if (!clubQueda.isZero()) {
                // With VAT included the club discount is shown with its VAT: 5.00 at a factor of
                // 1.10 prints and takes off 5.50. With VAT on top, further down, it comes off the
                // net total as it is.
                const Importe conIva = PorFactor(clubQueda, v, 4);
                if (pta)
                    j.linea(s1 + blancos(20) + "Dto. Club :" + R(Fmt(conIva, "#,0"), 21) + " -");
                else if (eur)
                    j.linea(s1 + blancos(20) + "Dto. Club :" + R(Fmt(conIva), 21) + " -");
                totalTiquet = (totalTiquet - conIva).redondea(2);
            }
            return;
        }
        totalTiquet -= clubQueda;
        const QString &impuesto = terminal::Param.cImpuesto;
        if (pta) {
            j.linea(b11 + "Sub   Total        :" + R(Fmt(totalTiquet, "#,0"), 21));
            j.linea(b11 + L(impuesto, 8) + " (" + R(Fmt(v * 100, "0.00"), 5)
                + "%)  :" + R(Fmt(PorFactor(totalTiquet, v, 4), "#,0"), 21));
            j.linea(b11 + C(Perfil.cImpNegrillaON) + " Pts  " + L(impuesto, 5)
                + " Incl.  :" + R(Fmt(PorFactor(totalTiquet, 1 + v, 4), "#,0"), 21));
        } else if (eur && totalTiquet > Importe() && terminal::activo(terminal::Param.lInviCoste)
            && tipoPago == data::Invitacion) {
            // There is no slot being printed at this point, so one is built from the first slot's
            // columns with just the two texts set.
            SlotTiquet s;
            s.habitacion = S(f.value(QStringLiteral("Hab0")));
            s.nombre = S(f.value(QStringLiteral("Nom0")));
            invitacion(s);
        }
    }

    // ---- The closing block ----

    void cierre()
    {
        const QByteArray b5 = blancos(5);
        const bool temporal = terminal::lLeeDeTemporal;
        if ((terminal::Param.lTIncluido == u"1" && l.tarifaTodoIncluido)
            || terminal::cHabitacionAllInc == u"S")
            j.linea(b5 + "Forma de Pago: All Inclusive" + R(Fmt(importePago), 19));

        // Tests the discount as read, not what was left to take: a ticket whose lines were already
        // charged with it must still say so.
        if (dto > 0) {
            // The slot stored what was charged, its discount already off: it prints as stored.
            if (!temporal)
                j.linea(b5 + "Forma de Pago: " + descripcionPago + ":"
                    + R(s33 + A(Fmt(importePago)), 21));
            j.linea();
            const char *etiqueta = uno(captionComida()) ? "Descuento Comida :"
                : uno(captionBebida())                  ? "Descuento Bebida :"
                                                        : "         Descuento :";
            j.linea(s1 + blancos(11) + etiqueta + R(Fmt(dto, "0.00"), 21) + "%");
            j.linea();
        }
        const Importe tips = importe("otros servicios", f.value(QStringLiteral("Tips")));
        if (tips > Importe()) {
            j.linea();
            j.linea(s1 + blancos(11) + T("Otros Servicios   : ") + R(Fmt(tips), 21));
            j.linea();
        }
        j.linea();

        bloqueCliente();
        bill::ContextoCobro cobro;
        cobro.recibido = l.cobro.lblRecibido;
        cobro.cambio = l.cobro.lblCambio;
        bill::EscribeRecibidoCambio(j, cobro, temporal, s1 + b5);
        if (terminal::lDtoAbonadoAplicado) {
            j.linea(s1 + b5 + A(" * Menú Gratis * "));
            j.linea();
        }
        donativo();
        if (terminal::activo(terminal::Param.lFenko) && !temporal) {
            j.linea();
            j.linea(bill::CampoNombreFirma(s1));
            j.linea(bordeArriba()).linea();
            j.linea(bill::CampoHabitacionFirma()).linea().linea();
            j.linea(s1 + bordeAbajo());
        }
        if (terminal::activo(terminal::Param.lAlemán))
            j.linea(s33 + j.oem(QStringLiteral("    DANKE FÜR IHREN BESUCH")));
        firmas();
        gracias();
        pie();
        // With nImpLineas at 0 the ticket ends with four blank lines and the cut code. With any
        // other value no cut is sent, and l5000 adds the blank lines on tickets not read from the
        // temporary tables.
        if (Perfil.nImpLineas == 0) {
            j.linea().linea().linea().linea();
            j.linea(C(Perfil.cImpCorte));
        } else if (terminal::activo(terminal::Param.l5000) && !temporal) {
            j.linea().linea().linea().linea();
        }
    }

    // The installation's client block of lDrumelo 1 to 4 under the signature form, its columns
    // apart by this layout's gaps.
    void bloqueCliente()
    {
        const int bloque = bill::BloqueDrumelo();
        if (bloque == 0)
            return;
        // Read before anything is written, so a failure leaves out the signature form along with
        // the client's details, not half of the block.
        const auto b = paso("bloque de cliente", data::LeeBloqueCliente(bloque));
        if (!b)
            return;
        struct Huecos
        {
            int nombre, calle, poblacion, telefono; // -1: no margin, the names two blanks apart
        };
        static constexpr Huecos kHuecos[]
            = { { -1, 6, 13, 15 }, { 13, 1, 8, 10 }, { -1, 6, 13, 15 }, { 6, 1, 8, 11 } };
        // The table has one row for each block from 1 to 4, and 0 has already returned. A fifth
        // block needs a row here, or this would read past the end.
        const Huecos &h = kHuecos[bloque - 1];
        const QByteArray b6 = blancos(6);
        bill::EscribeFormularioFirma(j, s1);
        j.linea(s1 + raya(kAncho));
        if (h.nombre < 0)
            j.linea(s1 + A(b->nombreIzq) + blancos(2) + A(b->nombreDer));
        else
            j.linea(s1 + b6 + A(b->nombreIzq) + blancos(h.nombre) + A(b->nombreDer));
        j.linea(s1 + b6 + A(b->calleIzq) + blancos(h.calle) + A(b->calleDer));
        j.linea(s1 + b6 + A(b->poblacionIzq) + blancos(h.poblacion) + A(b->poblacionDer));
        j.linea(s1 + b6 + "CIF " + A(terminal::cNIF) + blancos(h.telefono) + A(b->telefono));
        j.linea(s1 + raya(kAncho));
    }

    // The donation as the charge typed it, 1 on any other print; the total adds the cobros.
    void donativo()
    {
        if (!terminal::activo(terminal::Param.lDonativo))
            return;
        const bool temporal = terminal::lLeeDeTemporal;
        const QString texto = temporal ? l.cobro.cDonativo : Fmt(1.0, "0.00");
        // What was typed is printed as it stands, but a text that does not convert counts as zero
        // in the total. With 25.00 paid and a donation of 1, the line below shows 26.00.
        const Importe cantidad = temporal
            ? paso("donativo", Importe::fromDouble(common::ConvierteNumero(l.cobro.cDonativo)))
                  .value_or(Importe())
            : *Importe::fromDouble(1);
        j.linea(s1 + blancos(2) + A(terminal::cTextoDonativo) + ": " + A(texto));
        j.linea(s1 + raya(kAncho));
        j.linea(s1 + blancos(25) + "Importe TOTAL: " + R(s33 + A(Fmt(cantidad + pagado)), 9));
        j.linea(s1 + raya(kAncho));
    }

    void caja()
    {
        j.linea(s1 + bordeArriba());
        j.linea();
        // One more blank row when both parameters are exactly "0": the box then has four rows
        // inside instead of three.
        if (es(terminal::Param.lYevro, "0") && es(terminal::Param.lFirma, "0"))
            j.linea();
        j.linea().linea();
        j.linea(s1 + bordeAbajo());
    }

    void firmas()
    {
        const bool temporal = terminal::lLeeDeTemporal;
        const bool nombres
            = terminal::activo(terminal::Param.lYevro) || terminal::activo(terminal::Param.lFirma);
        if (terminal::activo(terminal::Param.lFirmaPreticket)) {
            j.linea(s1);
            if (terminal::Param.lFenko != u"1"
                && (!nombreHuesped.isEmpty() || terminal::activo(terminal::Param.PreFacturaTexto)))
                caja();
            // A ticket not read from the temporary tables gets this box when no guest is known.
            // The name may come from the room in the head or from an invitation slot in the
            // payments, so both must have run before.
            if (nombreHuesped.isEmpty() && !temporal)
                caja();
            j.linea();
            if (nombres) {
                j.linea(s1 + blancos(3) + "Nombre/Name :" + QByteArray(35, '_'));
                j.linea();
                j.linea(s1 + blancos(3) + "Hab/Room    :_____");
                j.linea();
            }
            if (terminal::activo(terminal::Param.lTicketconTips)) {
                j.linea(s1 + blancos(3) + "Propina/Tips:_____");
                j.linea().linea();
            }
        } else if (!nombreHuesped.isEmpty() && temporal) {
            j.linea();
            j.linea(s1 + bordeArriba());
            j.linea();
            if (nombres)
                j.linea(bill::CampoHabitacionFirma());
            else
                j.linea();
            j.linea().linea();
            j.linea(s1 + bordeAbajo());
        }
    }

    void gracias()
    {
        const QString &g = terminal::Param.lGracias;
        if (terminal::Param.lWostrin == u"1" || es(g, "0"))
            return;
        if (es(g, "1"))
            j.linea(s33 + A(terminal::cIdioma1));
        else if (es(g, "2"))
            j.linea(s33 + A(terminal::cIdioma2));
        else if (idiomaHuesped.isEmpty()) {
            // Reached when lGracias is neither "0", "1" nor "2" and the guest's language is
            // unknown. A guest with a known language gets no thanks from here.
            if (terminal::lLaserActual() != u"1") {
                j.linea(s33 + "    GRACIAS POR SU VISITA");
                j.linea();
            } else {
                j.linea(s33 + A(Perfil.cImpTextoGracias));
            }
        }
    }

    // The payment method's footer file; a missing one is left out.
    void pie()
    {
        // Uses the method left by the last slot printed, while copias reads the first slot's. A
        // failed lookup counts as no footer.
        if (!paso("forma de pago", data::FormaPagoImprimePie(formaPago, dpto)).value_or(false))
            return;
        if (const auto lineas = LeeFicheroPie(terminal::Param.lRutaFicheroPie))
            for (const QByteArray &linea : *lineas)
                j.linea(linea);
    }

    // The payment method's copies, else the profile's; two for a discounted ticket under
    // lImpCopiaDto.
    void copias()
    {
        // A failed lookup gives -1, which leaves the choice to the profile's copies. The discount
        // tested is the one read from the row, so it still counts when the lines were charged with
        // it already off.
        const int metodo = paso(
            "forma de pago", data::CopiasFormaPago(f.value(QStringLiteral("Fp0")).toInt(), dpto))
                               .value_or(-1);
        d.copias = bill::CopiasCuenta(
            metodo, Perfil.nImpCopias, terminal::activo(terminal::Param.lImpCopiaDto) && dto > 0);
    }
};

Result<bool> escribe(DocumentoTexto &d)
{
    auto moneda = data::MonedaDpto(d.llamada->nDpto);
    // Unlike the lookups inside the ticket, a failure of the currency or of a print size stops the
    // document. Nothing has been written to the job yet at this point.
    if (!moneda.ok())
        return Result<bool>::failureOf(moneda);
    auto s1 = TrabajoTexto::size(1);
    if (!s1.ok())
        return Result<bool>::failureOf(s1);
    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Result<bool>::failureOf(s33);
    ComidaBebida ticket(d, *moneda, *s1, *s33);
    ticket.escribe();
    // Composed, not sent: the sales screen's no-print switch is down.
    return !d.llamada->sinImpresion;
}

} // namespace

Status ImprimeTicketComidaBebida(LlamadaTicketFinal &llamada)
{
    OpcionesTexto o;
    o.maqueta = MaquetaTexto::ComidaBebida;
    o.impresoraPredeterminada = true;
    o.destinoCobro = true;
    // lineas closes a group each time the kind changes and each subtotal prints once, so the rows
    // must arrive grouped by kind. Mixed rows would close the subtotals at the first change, in
    // the middle of the list.
    o.agrupacion.porTipo = true;
    o.agrupacion.porDescuentoLinea = false;
    return ImprimeDocumentoTexto(llamada, o, escribe);
}

} // namespace kuz::printing::ticket
