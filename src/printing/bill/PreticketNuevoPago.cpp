// The page bill's payment block: the table's default payment stored on its lines, then the
// payment listado its lines carried when the bill read them.
#include "printing/bill/PreticketNuevoEstado.h"

#include "data/lookups/FormasPago.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::bill {

using platform::Importe;
using platform::Status;
using namespace nuevo;

namespace {

// The default payment: the whole table net of tax on slot 0 of the rows the numbering read,
// each pending. The last print to write wins.
Status pagoPorDefecto(EstadoPreticketNuevo &e)
{
    const bool todoIncluido = e.cHabitacionAllInc == QLatin1String("S");
    const bool ventas = e.origen == Llamador::Ventas;
    const Importe importe = e.nTotalNeto - e.nDtoClub;
    if (ventas || todoIncluido) {
        auto formaPago = FormaPagoPendiente(todoIncluido, e.venta.codDpto);
        if (!formaPago.ok())
            return Status::failureOf(formaPago);
        if (const Status st
            = GuardaPagoPendiente(e.lLeeDeTemporal, e.lineas.ids, importe, *formaPago);
            !st.ok())
            return st;
        if (e.origen != Llamador::Cobro && e.refrescaMesas)
            e.refrescaMesas();
    } else if (terminal::activo(terminal::Param.lInviCoste)
        && e.nTipoFormaPago == data::Invitacion) {
        return GuardaPagoPendiente(e.lLeeDeTemporal, e.lineas.ids, importe, e.nFormaPagoMesa);
    }
    return {};
}

class Listado
{
public:
    Listado(EstadoPreticketNuevo &e, QByteArray s1, QByteArray s33)
        : e(e)
        , d(*e.pagina)
        , s1(std::move(s1))
        , s33(std::move(s33))
        , abierta(!(terminal::activo(terminal::Param.lTavon) && !e.lLeeDeTemporal))
        , ventas(e.origen == Llamador::Ventas)
    { }

    // Prices with tax included.
    void conIva(int i, const SlotPago &s, int tipo)
    {
        const bool primero = i == 0;
        if (tipo != data::Invitacion)
            e.nImportePago = ImporteSlotConIva(e.nImportePago, e.nFactorIva, e.nTotalBruto);
        switch (tipo) {
        case data::Habitacion:
            if (!abierta)
                break;
            if (primero)
                filaPago(e.nImportePago);
            else
                e.texto.linea(habitacion(QString(), s, 19) + QByteArray(1, '\0'));
            break;
        case data::Invitacion:
            if (abierta && primero) {
                filaPago(terminal::activo(terminal::Param.lInvitacionSinIva) ? e.nImportePago
                                                                             : e.nTotalBruto);
                guardaHuesped();
            } else if (abierta) {
                e.texto.linea(s1 + e.cDescFormaPago + ":" + A(s33, F(e.nTotalBruto), "D", 19));
            }
            autorizacion(s);
            break;
        default:
            if (!ventas && abierta)
                filaPago(e.nImportePago);
        }
    }

    // Tax added on top: text lines only, none from the sales screen.
    void sinIva(int i, const SlotPago &s, int tipo)
    {
        const bool primero = i == 0;
        e.nImportePago = ImporteSlotSinIva(e.nImportePago, e.nFactorIva);
        if (ventas || !abierta)
            return;
        const QByteArray importe = A(s33, F(e.nImportePago), "D", 21);
        switch (tipo) {
        case data::Habitacion:
            if (primero)
                e.texto.linea(
                    s1 + "Forma de Pago: " + habitacion(QString(), s, 21) + QByteArray(1, '\0'));
            else
                e.texto.linea(s1 + habitacion(QString(10, u' '), s, 21) + QByteArray(1, '\0'));
            break;
        case data::Invitacion:
            if (primero) {
                e.texto.linea(s1 + B(5) + "Forma de Pago: " + e.cDescFormaPago + ":"
                    + A(s33, F(e.nTotalBruto), "D", 21));
                guardaHuesped();
            } else {
                e.texto.linea(s1 + B(20) + e.cDescFormaPago + ":" + importe);
            }
            autorizacion(s);
            break;
        default:
            if (!primero)
                e.texto.linea(s1 + B(20) + e.cDescFormaPago + ": " + importe);
            else if (Perfil.nImpLineas > 0 || terminal::Param.lWostrin != QLatin1String("1"))
                e.texto.linea(
                    s1 + B(5) + Tr(e, "Forma de Pago: ") + e.cDescFormaPago + ": " + importe);
        }
    }

    // Who authorised an invitation, and its kind.
    void autorizacion(const SlotPago &s)
    {
        const QString &n = s.nombre;
        e.texto.linea(s1 + B(5)
            + e.texto.oem(QStringLiteral("Aut ") + s.habitacion.toString() + n.mid(0, 1)
                + n.mid(2, 2) + u' ' + n.mid(4)));
        const QString clase = n.mid(2, 1);
        const char *texto = clase == QLatin1String("B") ? "Bono Personal"
            : clase == QLatin1String("I")               ? "Invitacion"
            : clase == QLatin1String("P")               ? "Pruebas Menú"
                                                        : nullptr;
        if (texto)
            e.texto.linea(s1 + B(5) + T(e, QString::fromUtf8(texto)));
    }

private:
    EstadoPreticketNuevo &e;
    DispositivoPagina &d;
    const QByteArray s1, s33;
    const bool abierta, ventas;

    // The payment row: the method's description in bold, its amount ending at 6.4 cm. The
    // page gets the description in its 10 columns, without the text printers' NUL.
    void filaPago(Importe importe)
    {
        FilaVacia(d);
        Negrita(d, true);
        const QString desc
            = QString::fromLatin1(e.cDescFormaPago).remove(QChar(u'\0')).leftJustified(10, u' ');
        ImprimeTexto(d, TrTexto("Forma de Pago: ") + desc, QString(), 0, false);
        Negrita(d, false);
        ImprimeTexto(d, F(importe), QStringLiteral("TD"), 6.4, true);
    }

    // A room slot's text: the room right-aligned in 4 and the enlarged amount in `ancho`,
    // converted as one text (its NUL ends the line, added by the caller).
    QByteArray habitacion(const QString &inicio, const SlotPago &s, int ancho) const
    {
        return e.texto.texto(inicio + QStringLiteral("Hab./Sal. ")
                   + A(s.habitacion.toString(), "D", 4) + QStringLiteral(" :"))
            + A(s33, F(e.nImportePago), "D", ancho);
    }

    // An invitation on slot 0 names its room text as the bill's guest.
    void guardaHuesped()
    {
        const QVariant hab0 = e.primera().value(QStringLiteral("Hab0"));
        if (!hab0.isNull() && !hab0.toString().isEmpty())
            e.cNombreHuesped = hab0.toString();
    }
};

} // namespace

Status PagoPreticketNuevo(EstadoPreticketNuevo &e)
{
    if (const Status st = pagoPorDefecto(e); !st.ok())
        return st;

    auto s1 = CodigoTamano(1);
    if (!s1.ok())
        return Status::failureOf(s1);
    auto s33 = CodigoTamano(33);
    if (!s33.ok())
        return Status::failureOf(s33);
    Listado listado(e, *s1, *s33);
    const QSqlRecord &fila = e.primera();

    // The listado as the bill read them, not as just stored.
    auto primero = LeeSlotPago(fila, 0);
    if (!primero.ok())
        return Status::failureOf(primero);
    if (!primero->importe.isZero() || terminal::Param.lTIncluido == QLatin1String("1")) {
        for (int i = 0; i < kSlotsPago; ++i) {
            // An empty amount counts as 0 and ends the list.
            auto s = LeeSlotPago(fila, i);
            if (!s.ok())
                return Status::failureOf(s);
            if (s->importe.isZero())
                break;
            e.nFormaPagoMesa = s->formaPago;
            e.nImportePago = s->importe;
            auto forma = LeeFormaSlotPago(e.nFormaPagoMesa, e.venta.codDpto, e.texto);
            if (!forma.ok())
                return Status::failureOf(forma);
            e.nTipoFormaPago = forma->tipo;
            e.cDescFormaPago = forma->descripcion;
            const int tipo = forma->tipo;
            if (tipo < data::Efectivo || tipo > data::Descuentos)
                continue;
            if (e.nFactorIva > 1)
                listado.conIva(i, *s, tipo);
            else
                listado.sinIva(i, *s, tipo);
        }
    } else if (e.nFactorIva <= 1) {
        // The total again, as the sales screen shows it.
        e.nTotalBruto = e.venta.total;
        if (!e.nDtoClub.isZero())
            e.nTotalBruto -= e.nDtoClub;
        const bool euros
            = e.cMonedaDpto == QLatin1String("EUR") || e.cMonedaDpto == QLatin1String("EUI");
        if (euros && e.nTotalBruto > Importe() && terminal::activo(terminal::Param.lInviCoste)
            && e.nTipoFormaPago == data::Invitacion)
            listado.autorizacion(*primero);
    }
    Negrita(*e.pagina, false);
    return EstadoPagina(*e.pagina);
}

} // namespace kuz::printing::bill
