/*
 * Draws the payment and closing blocks of a page bill as counted rows, and stores the pending
 * payment such a bill leaves. Rows go through FilaCuenta, which handles the page break and the row
 * count. The payment block comes first: it works through the stored slots, adds them up with VAT
 * and leaves in `p` the paid total, the last amount and method, and the guest name. The closing
 * block needs these for the other currency, the donation, the room line and the footer file. A
 * failing step ends its block at once, with the earlier rows already drawn.
 */
#include "printing/bill/PagosPagina.h"

#include "data/lookups/FormasPago.h"
#include "platform/core/Codepage.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::bill {

using platform::Importe;
using platform::Status;

Status FilaCuenta(HojaCuenta &h, std::initializer_list<ItemBloque> items)
{
    // The page break has to come before the first item, so that the items of one row stay on the
    // same page. On failure nothing is drawn or counted.
    if (Status st = AntesDeLineaCuenta(h); !st.ok())
        return st;
    DispositivoPagina &d = *h.d;
    for (const ItemBloque &i : items) {
        // Read anew for each item, so the size set back after a large one is the size in force
        // just before it.
        const double normal = d.fuente().tamano;
        if (i.grande)
            nuevo::Tamano(d, 15);
        ImprimeTexto(d, i.texto, QString::fromLatin1(i.alineacion), i.x, i.avanza);
        if (i.grande)
            nuevo::Tamano(d, normal);
    }
    // Counts one row however many items it has, so a caller lets just the last item advance.
    ++h.contador;
    return {};
}

Status TextoCuenta(HojaCuenta &h, const QString &texto)
{
    return FilaCuenta(h, { { texto, 0, "I", true } });
}

// Stops at the first text that fails. An empty list draws nothing, which lets callers pass the
// rows of a block that wrote none.
Status TextosCuenta(HojaCuenta &h, const QStringList &textos)
{
    for (const QString &t : textos)
        if (Status st = TextoCuenta(h, t); !st.ok())
            return st;
    return {};
}

QString DescripcionPagoPagina(const QString &descripcion)
{
    // "Transferencia" becomes "Transferen", and "Visa" gets six blanks, so the text after the
    // description starts at the same column.
    return descripcion.left(10).leftJustified(10, u' ');
}

namespace {

QString blancos(int n)
{
    return QString(n, u' ');
}

// Cash, card and discount share their lines. Room (2) and invitation (3) have branches of their
// own in both forms.
bool esCobro(int tipo)
{
    return tipo == 0 || tipo == 1 || tipo == 4;
}

// What one slot worked on prints, by the form of the VAT figure, its kind and place.
struct Slot
{
    // The position in the stored row, not among the printed slots: when slot 0 is passed over,
    // slot 1 still has index 1 and goes without the first slot's blank line and guest name.
    int indice = 0;
    int tipo = 0;
    QString descripcion; // 10 columns
    SlotPago datos;
    // The same for the whole run: lTavon "0" or a charge closing the table. A slot not shown still
    // counts in the paid total.
    bool mostrado = false;
};

// Lines of a slot when the VAT figure is a factor (above 1). The amount comes from
// `p.importeSlot`, which recorreSlots must have set for this slot beforehand. Returning without a
// line is a success: the slot is already in the total by then.
Status lineasFactor(HojaCuenta &h, PagosPagina &p, const FormaPagosPagina &f, const Slot &s)
{
    const auto &P = terminal::Param;
    const bool primero = s.indice == 0;
    const bool blenta = f.leeBlentaFactura && P.lBlentaFactura == 1;
    const QString fdp = QStringLiteral("Forma de Pago: ");
    const ItemBloque grande { nuevo::F(p.importeSlot), 9.0, "TD", true, true };
    if (esCobro(s.tipo)) {
        if (p.origen == Llamador::Ventas || !s.mostrado)
            return {};
        // Slots after the first print here whatever lBlentaFactura, the page length or lWostrin
        // say; those choices concern the first slot.
        if (!primero)
            return FilaCuenta(h, { { fdp + s.descripcion, 1.0 }, grande });
        // With a page length the first payment gets a blank line and a large amount, if the form
        // allows it. Without one it is a single row in the normal size, left out under lWostrin
        // "1".
        if (Perfil.nImpLineas > 0) {
            if (blenta || !f.primerCobroConLongitud)
                return {};
            if (Status st = TextoCuenta(h, {}); !st.ok())
                return st;
            return FilaCuenta(h, { { fdp + s.descripcion + QStringLiteral(": "), 1.0 }, grande });
        }
        if (P.lWostrin == QLatin1String("1"))
            return {};
        return FilaCuenta(
            h, { { fdp + s.descripcion, 0 }, { nuevo::F(p.importeSlot), 9.0, "TD", true } });
    }
    if (s.tipo == 2) {
        // The sales screen is not excluded here, unlike for cash, card and discount.
        // lBlentaFactura hides the room line of the first slot alone.
        if (!s.mostrado || !f.lineaHabitacionFactor || (primero && blenta))
            return {};
        if (primero)
            if (Status st = TextoCuenta(h, {}); !st.ok())
                return st;
        const QString hab = s.datos.habitacion.isNull() ? QString() : s.datos.habitacion.toString();
        return FilaCuenta(h,
            { { fdp + QStringLiteral("Hab./Sal. ") + hab + QStringLiteral(" :"), 1.0 }, grande });
    }
    // An invitation prints who authorised it whatever the caller and lTavon say.
    if (f.invitacionCompletaFactor && s.mostrado) {
        if (primero) {
            if (Status st = TextoCuenta(h, {}); !st.ok())
                return st;
            const QVariant hab0 = p.primera->value(QStringLiteral("Hab0"));
            // Replaces whatever name came in: a null Hab0 leaves it empty, and the closing block
            // then draws no room line.
            p.nombreHuesped = hab0.isNull() ? QString() : hab0.toString();
        }
        const QString titulo = primero ? blancos(5) + fdp + s.descripcion : s.descripcion;
        if (Status st = FilaCuenta(h,
                { { titulo + QStringLiteral(":"), 1.0 },
                    { nuevo::F(p.importeSlot), 9.0, "TD", true } });
            !st.ok())
            return st;
    }
    if (Status st = TextoCuenta(h, SinControlPagina(AutorizacionInvitacion(s.datos))); !st.ok())
        return st;
    const QString clase = ClaseInvitacion(s.datos);
    // The kind line does not look at `mostrado`: under the full form a slot that is not shown
    // still gets its authorisation and its kind.
    if (!f.invitacionCompletaFactor || clase.isEmpty())
        return {};
    return TextoCuenta(h, clase);
}

// Lines of a slot when the VAT figure is a rate. Here the caller and lTavon rule over the whole
// slot, so a hidden invitation does not even print its authorisation, as it would in the factor
// form.
Status lineasTasa(HojaCuenta &h, PagosPagina &p, const FormaPagosPagina &f, const Slot &s)
{
    const auto &P = terminal::Param;
    const bool primero = s.indice == 0;
    const QString fdp = QStringLiteral("Forma de Pago: ");
    if (p.origen == Llamador::Ventas || !s.mostrado)
        return {};
    const auto grande = [&p](double x) {
        return ItemBloque { nuevo::F(p.importeSlot), x, "TD", true, true };
    };
    if (esCobro(s.tipo)) {
        // Without a page length the first payment is one text, caption and amount together,
        // instead of two items placed by their x.
        if (primero && Perfil.nImpLineas <= 0) {
            if (P.lWostrin == QLatin1String("1"))
                return {};
            // The size sequence counts in the field's 21 columns and is not drawn.
            auto s33 = nuevo::CodigoTamano(33);
            if (!s33.ok())
                return Status::failureOf(s33);
            const QString codigo = QString::fromLatin1(*s33);
            QString campo = nuevo::A(codigo + nuevo::F(p.importeSlot), "D", 21);
            // Taken out after the field is aligned, so the columns it used are lost to the field:
            // a sequence of 3 characters leaves 18 of the 21.
            if (!codigo.isEmpty())
                campo.replace(campo.indexOf(codigo), codigo.size(), QString());
            return TextoCuenta(h,
                blancos(5) + fdp + s.descripcion + QStringLiteral(": ") + SinControlPagina(campo));
        }
        if (primero)
            if (Status st = TextoCuenta(h, {}); !st.ok())
                return st;
        return FilaCuenta(h,
            { { blancos(5) + fdp + s.descripcion + QStringLiteral(": "), 0 },
                grande(f.xCobroTasa) });
    }
    if (primero)
        if (Status st = TextoCuenta(h, {}); !st.ok())
            return st;
    if (s.tipo == 2) {
        const QString hab = s.datos.habitacion.isNull() ? QString() : s.datos.habitacion.toString();
        return FilaCuenta(h,
            { { fdp + QStringLiteral("Hab./Sal. ") + hab + QStringLiteral(" :"), 0 },
                grande(8.0) });
    }
    if (primero) {
        const QVariant hab0 = p.primera->value(QStringLiteral("Hab0"));
        p.nombreHuesped = hab0.isNull() ? QString() : hab0.toString();
    }
    // The first title has no indent in this form. The authorisation and kind rows below it are the
    // ones moved in by five blanks.
    const QString titulo = primero ? fdp + s.descripcion : s.descripcion;
    if (Status st = FilaCuenta(h,
            { { titulo + QStringLiteral(":"), 1.0 }, { nuevo::F(p.importeSlot), 8.2, "I", true } });
        !st.ok())
        return st;
    if (Status st = TextoCuenta(h, blancos(5) + SinControlPagina(AutorizacionInvitacion(s.datos)));
        !st.ok())
        return st;
    const QString clase = ClaseInvitacion(s.datos);
    return clase.isEmpty() ? Status() : TextoCuenta(h, blancos(5) + clase);
}

// Reads the slots in order, works out what each amounts to with VAT, adds it up and hands it to
// the form's line function. The total grows from the value `p` comes in with, so the caller passes
// it at zero.
Status recorreSlots(HojaCuenta &h, PagosPagina &p, const FormaPagosPagina &f)
{
    const bool factor = p.factor > 1;
    const bool mostrado = terminal::Param.lTavon == QLatin1String("0") || p.staging;
    for (int i = 0; i < kSlotsPago; ++i) {
        auto datos = LeeSlotPago(*p.primera, i);
        if (!datos.ok())
            return Status::failureOf(datos);
        // The first zero amount ends the list; slots stored after it are not read.
        if (datos->importe.isZero())
            break;
        // Set before the kind is looked up, so a slot passed over below still leaves its method,
        // which picks the footer file, and its amount as stored, without VAT.
        p.ultimaForma = datos->formaPago;
        p.importeSlot = datos->importe;
        auto tipo = data::TipoFormaPago(datos->formaPago, p.codDpto);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        // A method without a row, or a room or invitation of the rate form on the sales
        // screen, is passed over: nothing printed, nothing counted.
        if (*tipo < 0 || *tipo > 4)
            continue;
        if (!factor && (*tipo == 2 || *tipo == 3) && p.origen == Llamador::Ventas)
            continue;
        auto desc = data::DescripcionFormaPago(datos->formaPago, p.codDpto);
        if (!desc.ok())
            return Status::failureOf(desc);
        const bool leida = *tipo == 3 && i > 0 && !f.invitacionPosteriorConIva;
        // Both forms come to the same product: 100,00 gives 121,00 with a factor of 1,21 and with
        // a rate of 0,21.
        const Importe conIva = leida
            ? datos->importe
            : PorFactor(datos->importe, factor ? p.factor : 1 + p.factor, 2);
        // Added before any line is drawn, so the total does not depend on what the form, the
        // caller or lTavon let print.
        p.totalPagos += conIva;
        p.importeSlot = conIva;
        // The printed amount may move a cent onto the total; the paid total keeps its own.
        if (factor && *tipo != 3)
            p.importeSlot = AjusteCentimo(p.totalMesa, conIva);
        const Slot s { i, *tipo, DescripcionPagoPagina(*desc), *datos, mostrado };
        if (Status st = factor ? lineasFactor(h, p, f, s) : lineasTasa(h, p, f, s); !st.ok())
            return st;
    }
    // Does not depend on a slot having printed: the blank line comes even when the loop stopped at
    // its first slot.
    if (f.blancoTrasSlots && terminal::Param.lWostrin != QLatin1String("1"))
        return TextoCuenta(h, {});
    return {};
}

} // namespace

Status DibujaPagosPagina(HojaCuenta &h, PagosPagina &p, const FormaPagosPagina &f)
{
    const QSqlRecord &primera = *p.primera;
    auto imp0 = Importe::fromVariant(primera.value(QStringLiteral("Imp0")), Importe());
    if (!imp0.ok())
        return Status::failureOf(imp0);
    // Under lTIncluido "1" the slots are gone through even with a zero first amount, and the club
    // discount line is then left out.
    if (!imp0->isZero() || terminal::Param.lTIncluido == QLatin1String("1")) {
        if (Status st = recorreSlots(h, p, f); !st.ok())
            return st;
    } else if (!p.dtoClub.isZero()) {
        // The factor form shows the discount with its VAT, to the cent; the rate form shows it as
        // it came.
        const QString campo = p.factor > 1 ? nuevo::F(PorFactor(p.dtoClub, p.factor, 2))
                                           : nuevo::F(p.dtoClub, "#,0");
        if (Status st = TextoCuenta(h,
                blancos(20) + QStringLiteral("Dto. Club :") + nuevo::A(campo, "D", 21)
                    + QStringLiteral(" -"));
            !st.ok())
            return st;
    }

    // The line is written by the receipts' own function into a text job, whose rows are then drawn
    // here as counted rows. Its amount is that of the last slot read, or the one `p` came in with
    // when none was, so this must follow the slots.
    TrabajoTexto todoIncluido(QStringLiteral("CP1252"));
    EscribeTodoIncluidoCuenta(
        todoIncluido, p.tarifaTodoIncluido, p.importeSlot, MonedaComprimido::Euros);
    if (Status st = TextosCuenta(h, FilasDeTrabajo(todoIncluido)); !st.ok())
        return st;

    auto tips = Importe::fromVariant(primera.value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        return Status::failureOf(tips);
    // A zero or negative amount prints nothing, not even the blank lines around the row.
    if (*tips > Importe())
        return TextosCuenta(h,
            { QString(),
                blancos(f.blancosOtrosServicios) + nuevo::TrTexto("Otros Servicios   : ")
                    + nuevo::A(nuevo::F(*tips), "D", 21),
                QString() });
    return {};
}

Status GuardaPagoPendientePagina(const PagoPendientePagina &p)
{
    const bool todoIncluido = terminal::cHabitacionAllInc.trimmed() == QLatin1String("S");
    // This case is settled first and returns, so an invitation at cost charged from the sales
    // screen or to an all-inclusive room is stored on the method found here, not on its own.
    if (p.origen == Llamador::Ventas || todoIncluido) {
        auto forma = FormaPagoPendiente(todoIncluido, p.codDpto);
        if (!forma.ok())
            return Status::failureOf(forma);
        if (Status st = GuardaPagoPendiente(p.staging, p.ids, p.importe, *forma); !st.ok())
            return st;
        // Reached once the payment is stored, so the list is refreshed with the new state. The
        // callback may be left empty.
        if (p.origen != Llamador::Cobro && p.refrescaMesas)
            p.refrescaMesas();
        return {};
    }
    // Kind 3 is an invitation. For other kinds, or without lInviCoste, nothing is stored and the
    // result is a success.
    if (terminal::activo(terminal::Param.lInviCoste) && p.tipoFp0 == 3)
        return GuardaPagoPendiente(p.staging, p.ids, p.importe, p.fp0);
    return {};
}

namespace {

QString habitacionPrimera(const CierrePagina &c)
{
    const QVariant h = c.primera->value(QStringLiteral("Habitacion"));
    return h.isNull() ? QString() : h.toString();
}

// Lets a form ignore lBlentaFactura for the room line. PropinasCuentaPagina and FirmasCuentaPagina
// read the parameter themselves.
bool blentaCierre(const FormaCierrePagina &f)
{
    return f.leeBlentaFactura && terminal::Param.lBlentaFactura == 1;
}

// The donation, under lDonativo and lZelt: outside a close a fixed one of 1,00 over the sales
// screen's total, in a close the one typed over the last slot's amount.
Status donativo(HojaCuenta &h, const CierrePagina &c, const FormaCierrePagina &f)
{
    const auto &P = terminal::Param;
    if (!terminal::activo(P.lDonativo) || !terminal::activo(P.lZelt))
        return {};
    const QString leyenda = f.antesDelDonativo + terminal::cTextoDonativo + QStringLiteral(": ");
    // kEscala raw units make 1,00. With a sale of 24,50 the total line reads 25,50.
    const Importe uno = Importe::fromUnits(Importe::kEscala);
    Importe total = c.totalVenta + uno;
    QString linea = blancos(5) + leyenda + nuevo::F(uno);
    if (c.staging) {
        // The typed text is printed as it stands, but has to be read as an amount for the total:
        // 2,00 over a last slot of 30,00 gives 32,00. Text that is not an amount stops the closing
        // block before the donation line.
        auto tecleado = Importe::fromText(c.cobro.donativo);
        if (!tecleado.ok())
            return Status::failure(
                QStringLiteral("El donativo «%1» no es un importe").arg(c.cobro.donativo));
        total = *tecleado + c.importeSlot;
        linea = blancos(2) + leyenda + c.cobro.donativo;
    }
    if (Status st = TextoCuenta(h, linea); !st.ok())
        return st;
    // The rules are drawn straight on the device, so they do not add to the row count as the
    // underscores do.
    if (f.reglaBajoDonativo)
        ImprimeLinea(*h.d, 0, TamanoLineaLaser(), 0.02);
    else if (Status st = TextoCuenta(h, QString(41, u'_')); !st.ok())
        return st;
    if (Status st
        = TextoCuenta(h, blancos(25) + QStringLiteral("Importe TOTAL: ") + nuevo::F(total));
        !st.ok())
        return st;
    ImprimeLinea(*h.d, 0, TamanoLineaLaser(), 0.02);
    return {};
}

// The footer file's lines as read, at x 0, in lTamañoLetraPieTicket (0 keeps the size, which
// is not set back after it), when the last method read prints it.
Status ficheroPie(HojaCuenta &h, const CierrePagina &c)
{
    const auto lineas = LineasPieFormaPago(c.ultimaForma, c.codDpto);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    const double tamano = NumeroParametroPagina(terminal::Param.lTamañoLetraPieTicket);
    for (const QByteArray &l : *lineas) {
        if (tamano > 0)
            nuevo::Tamano(*h.d, tamano);
        // The file's lines are bytes in CP1252 and are decoded before drawing. An empty line still
        // takes a counted row.
        if (Status st = TextoCuenta(h, SinControlPagina(platform::Codepage::decode(l, "CP1252")));
            !st.ok())
            return st;
    }
    return {};
}

} // namespace

// The parameter is not used, but the signature must match what DibujaCierrePagina expects of a
// step's default lines.
QStringList PropinasCuentaPagina(const CierrePagina &)
{
    if (terminal::Param.lBlentaFactura == 1)
        return { blancos(6) + QStringLiteral("Tips:______") };
    return { blancos(8) + QStringLiteral("Room/Hab:_____") + blancos(20)
        + QStringLiteral("Tips:_____") };
}

QStringList FirmaPreticketCuentaPagina(const CierrePagina &)
{
    return { blancos(8) + QStringLiteral("Nombre y Apellido / Name and Surname"),
        blancos(8) + QString(34, u'_'), blancos(8) + QStringLiteral("Firma / Signature:"),
        blancos(35) + QString(20, u'_'), QString() };
}

QStringList FenkoCuentaPagina(const CierrePagina &)
{
    return { QString(), blancos(3) + QStringLiteral("Nombre/Name:"), QString(),
        blancos(3) + QStringLiteral("Hab:"), QString(), QString() };
}

QStringList FirmasCuentaPagina(const CierrePagina &c)
{
    const auto &P = terminal::Param;
    QStringList l { QString() };
    // A missing guest name counts as such just under PreFactura "0"; with another value the
    // signature lines print without a name.
    const bool sinHuesped = c.nombreHuesped.isEmpty() && P.PreFactura == QLatin1String("0");
    // When this does not hold, the step comes down to two blank lines. In full, with lKestova and
    // without lBlentaFactura, it takes eight rows: blank, room and guest, rule, blank, "Hab:",
    // blank, rule, blank.
    if (P.lFenko != QLatin1String("1") && !sinHuesped) {
        const bool blenta = P.lBlentaFactura == 1;
        if (terminal::activo(P.lKestova))
            l << blancos(5) + QStringLiteral("Hab: ") + habitacionPrimera(c) + QStringLiteral(" - ")
                    + c.nombreHuesped;
        l << blancos(6) + QString(18, u'_') << QString();
        if (!blenta)
            l << blancos(40) + QStringLiteral("Hab:_____");
        l << QString();
        if (!blenta)
            l << blancos(6) + QString(18, u'_');
    }
    l << QString();
    return l;
}

// The order of the tests decides the row. A factor of 1,21 gives pesetas whatever the department's
// currency, in 8 columns with the tax-number flag and 20 without; a rate without the flag looks at
// the currency, so "PTA" gives euros and "EUR" pesetas.
QString SegundaMonedaPagina(const CierrePagina &c)
{
    const double cambio = terminal::nCambioEuro;
    if (!terminal::activo(terminal::Param.lMuestraPta) || cambio <= 0)
        return {};
    const QString pesetas = EnPesetas(c.totalPagos, cambio).toString(0, true);
    const auto campo = [](const QString &v, int ancho) { return nuevo::A(v, "D", ancho); };
    const QString b20 = blancos(20);
    if (c.factor > 1)
        return b20 + QStringLiteral("Ptas      : ") + campo(pesetas, c.nif ? 8 : 20);
    if (c.nif)
        return b20 + QStringLiteral("Ptas      : ") + campo(pesetas, 8);
    const QString moneda = terminal::cMonedaDpto.trimmed();
    if (moneda == QLatin1String("PTA"))
        return b20 + QStringLiteral("Euros     : ")
            + campo(nuevo::F(EnEuros(c.totalPagos, cambio)), 20);
    if (moneda == QLatin1String("EUR"))
        return b20 + QStringLiteral("Ptas  : ") + campo(pesetas, 8);
    return {};
}

Status DibujaCierrePagina(HojaCuenta &h, const CierrePagina &c, const FormaCierrePagina &f)
{
    const auto &P = terminal::Param;
    // Picks the form's own lines for a step or, when that function is empty, the page bill's.
    const auto lineas
        = [&c](const LineasCierre &propia, QStringList (*cuenta)(const CierrePagina &)) {
              return propia ? propia(c) : cuenta(c);
          };
    if (const QString otra = SegundaMonedaPagina(c); !otra.isEmpty())
        if (Status st = TextoCuenta(h, otra); !st.ok())
            return st;
    if (Status st = TextoCuenta(h, {}); !st.ok())
        return st;
    // Composed as a text job and drawn row by row, like the all-inclusive line of the payment
    // block.
    TrabajoTexto cliente(QStringLiteral("CP1252"));
    if (Status st = EscribeClienteDrumelo(cliente, QByteArray(), 52); !st.ok())
        return st;
    if (Status st = TextosCuenta(h, FilasDeTrabajo(cliente)); !st.ok())
        return st;
    if (const QString recibido = RecibidoCambio(c.cobro, c.staging); !recibido.isEmpty())
        if (Status st = TextosCuenta(h, { blancos(5) + recibido, QString() }); !st.ok())
            return st;
    if (Status st = donativo(h, c, f); !st.ok())
        return st;
    for (const TextoPie &t : GraciasLaser(c.idiomaHuesped))
        if (Status st = FilaCuenta(h, { { t.texto, t.x, t.alineacion, true } }); !st.ok())
            return st;

    const QString habitacion
        = QStringLiteral("Hab: ") + habitacionPrimera(c) + QStringLiteral(" - ") + c.nombreHuesped;
    // From here the rows are gathered in printing order and drawn together below; each still
    // checks the page break on its own.
    QStringList texto;
    // A name made of blanks counts as none for the room line.
    if (!c.nombreHuesped.trimmed().isEmpty()) {
        // lImpH5000 comes first: it prints the room with five blanks without asking lBlentaFactura
        // or the form's indent.
        if (terminal::activo(P.lImpH5000))
            texto << QString() << blancos(5) + habitacion;
        else if (!blentaCierre(f))
            texto << QString() << blancos(f.blancosHabitacion) + habitacion;
    }
    if (terminal::activo(P.lTicketconTips))
        texto << QString() << lineas(f.propinas, PropinasCuentaPagina);
    if (terminal::activo(P.lFirmaPreticket) && !c.staging && c.nombreHuesped.isEmpty())
        texto << lineas(f.firmaPreticket, FirmaPreticketCuentaPagina);
    // Added whatever the parameters say, so the gathered text has at least this blank row.
    texto << QString();
    if (terminal::activo(P.lFenko) && !c.staging)
        texto << lineas(f.formularioFenko, FenkoCuentaPagina);
    if (terminal::activo(P.lAlemán))
        texto << QStringLiteral("    DANKE FÜR IHREN BESUCH");
    if (terminal::activo(P.lFirma))
        texto << lineas(f.firmas, FirmasCuentaPagina);
    // A charge closing the table leaves out the l5000 lines, but a profile with a page length of 0
    // gets them in either case.
    if ((terminal::activo(P.l5000) && !c.staging) || Perfil.nImpLineas == 0)
        texto << QString() << QString() << QString() << QString();
    if (Status st = TextosCuenta(h, texto); !st.ok())
        return st;
    // Comes last because it may change the letter size without setting it back; rows drawn after
    // it would take that size.
    return ficheroPie(h, c);
}

} // namespace kuz::printing::bill
