#include "printing/bill/PagosPagina.h"

#include "data/lookups/FormasPago.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/PagosCuenta.h"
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
    if (Status st = AntesDeLineaCuenta(h); !st.ok())
        return st;
    DispositivoPagina &d = *h.d;
    for (const ItemBloque &i : items) {
        const double normal = d.fuente().tamano;
        if (i.grande)
            nuevo::Tamano(d, 15);
        ImprimeTexto(d, i.texto, QString::fromLatin1(i.alineacion), i.x, i.avanza);
        if (i.grande)
            nuevo::Tamano(d, normal);
    }
    ++h.contador;
    return {};
}

Status TextoCuenta(HojaCuenta &h, const QString &texto)
{
    return FilaCuenta(h, { { texto, 0, "I", true } });
}

Status TextosCuenta(HojaCuenta &h, const QStringList &textos)
{
    for (const QString &t : textos)
        if (Status st = TextoCuenta(h, t); !st.ok())
            return st;
    return {};
}

QString DescripcionPagoPagina(const QString &descripcion)
{
    return descripcion.left(10).leftJustified(10, u' ');
}

namespace {

QString blancos(int n)
{
    return QString(n, u' ');
}

bool esCobro(int tipo)
{
    return tipo == 0 || tipo == 1 || tipo == 4;
}

// What one slot worked on prints, by the form of the VAT figure, its kind and place.
struct Slot
{
    int indice = 0;
    int tipo = 0;
    QString descripcion; // 10 columns
    SlotPago datos;
    bool mostrado = false;
};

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
        if (!primero)
            return FilaCuenta(h, { { fdp + s.descripcion, 1.0 }, grande });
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
    if (!f.invitacionCompletaFactor || clase.isEmpty())
        return {};
    return TextoCuenta(h, clase);
}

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
        if (primero && Perfil.nImpLineas <= 0) {
            if (P.lWostrin == QLatin1String("1"))
                return {};
            // The size sequence counts in the field's 21 columns and is not drawn.
            auto s33 = nuevo::CodigoTamano(33);
            if (!s33.ok())
                return Status::failureOf(s33);
            const QString codigo = QString::fromLatin1(*s33);
            QString campo = nuevo::A(codigo + nuevo::F(p.importeSlot), "D", 21);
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

Status recorreSlots(HojaCuenta &h, PagosPagina &p, const FormaPagosPagina &f)
{
    const bool factor = p.factor > 1;
    const bool mostrado = terminal::Param.lTavon == QLatin1String("0") || p.staging;
    for (int i = 0; i < kSlotsPago; ++i) {
        auto datos = LeeSlotPago(*p.primera, i);
        if (!datos.ok())
            return Status::failureOf(datos);
        if (datos->importe.isZero())
            break;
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
        const Importe conIva = PorFactor(datos->importe, factor ? p.factor : 1 + p.factor, 2);
        p.totalPagos += conIva;
        p.importeSlot = conIva;
        // The printed amount may move a cent onto the total; the paid total keeps its own.
        if (factor && *tipo != 3)
            p.importeSlot = AjusteCentimo(p.totalMesa, conIva);
        const Slot s { i, *tipo, DescripcionPagoPagina(*desc), *datos, mostrado };
        if (Status st = factor ? lineasFactor(h, p, f, s) : lineasTasa(h, p, f, s); !st.ok())
            return st;
    }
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
    if (!imp0->isZero() || terminal::Param.lTIncluido == QLatin1String("1")) {
        if (Status st = recorreSlots(h, p, f); !st.ok())
            return st;
    } else if (!p.dtoClub.isZero()) {
        const QString campo = p.factor > 1 ? nuevo::F(PorFactor(p.dtoClub, p.factor, 2))
                                           : nuevo::F(p.dtoClub, "#,0");
        if (Status st = TextoCuenta(h,
                blancos(20) + QStringLiteral("Dto. Club :") + nuevo::A(campo, "D", 21)
                    + QStringLiteral(" -"));
            !st.ok())
            return st;
    }

    TrabajoTexto todoIncluido(QStringLiteral("CP1252"));
    EscribeTodoIncluidoCuenta(
        todoIncluido, p.tarifaTodoIncluido, p.importeSlot, MonedaComprimido::Euros);
    if (Status st = TextosCuenta(h, FilasDeTrabajo(todoIncluido)); !st.ok())
        return st;

    auto tips = Importe::fromVariant(primera.value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        return Status::failureOf(tips);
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
    if (p.origen == Llamador::Ventas || todoIncluido) {
        auto forma = FormaPagoPendiente(todoIncluido, p.codDpto);
        if (!forma.ok())
            return Status::failureOf(forma);
        if (Status st = GuardaPagoPendiente(p.staging, p.ids, p.importe, *forma); !st.ok())
            return st;
        if (p.origen != Llamador::Cobro && p.refrescaMesas)
            p.refrescaMesas();
        return {};
    }
    if (terminal::activo(terminal::Param.lInviCoste) && p.tipoFp0 == 3)
        return GuardaPagoPendiente(p.staging, p.ids, p.importe, p.fp0);
    return {};
}

} // namespace kuz::printing::bill
