/*
 * Stores a bill's pending payment on the table's rows and prints the lines that say how it was
 * paid. EscribePagosPreticket first writes the pending slot to the database, then walks the
 * payment slots of the first row as it was read before that write. For each slot TomaSlotPago
 * loads method, type and description into the Preticket, and Pagos::slot converts the amount, sets
 * the copies and adds the printed lines. That order matters, because the printing half works on
 * what the first half left in `p`. The remaining functions do the same stores and lookups for
 * other bill layouts.
 */
#include "printing/bill/SeccionPagos.h"

#include "common/Traduce.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "platform/db/RelaxedTransaction.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/ComunPreticket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <map>

namespace kuz::printing::bill {

namespace {

// Right-aligned text in w columns: trimmed, cut to its first w characters.
QString derecha(const QString &texto, int w)
{
    // With w = 4, "12" becomes two blanks and "12", while "10234" is cut to "1023".
    const QString t = texto.trimmed();
    return t.size() >= w ? t.left(w) : QString(w - t.size(), u' ') + t;
}

// Prints the slots of one bill. The VAT mode, the permission and the kind of caller are fixed when
// it is built, so a later change of `p.nFactorIva` or `p.llamador` is not seen. It keeps a
// reference to the Preticket, which has to outlive it.
class Pagos
{
public:
    // `s1` is the normal size code that starts most lines and `s33` the large one put before
    // amounts.
    Pagos(Preticket &p, QByteArray s1, QByteArray s33)
        : p(p)
        , s1(std::move(s1))
        , s33(std::move(s33))
        , incluido(p.nFactorIva > 1)
        , permitido(terminal::Param.lTavon == QLatin1String("0") || p.staging)
        , fuera(p.llamador != Llamador::Ventas)
    { }

    // Expects TomaSlotPago to have run for the same slot: it prints `p.cDescripcionPago` and
    // replaces `p.nImportePago`, the amount as read, by the converted one.
    void slot(int i, const SlotPago &s, int tipo)
    {
        const bool primero = i == 0;
        // Convert and set the copies whether or not a line prints.
        if (incluido) {
            // With VAT included an invitation keeps the amount as read; the other types are
            // converted against the bill's total.
            if (tipo != data::Invitacion)
                p.nImportePago = ImporteSlotConIva(s.importe, p.nFactorIva, p.nTotalPreticket);
        } else {
            p.nImportePago = ImporteSlotSinIva(s.importe, p.nFactorIva);
            // Each slot overwrites the copies, so the last one converted decides: cash followed by
            // a room charge ends with 1. With VAT included the copies are not touched here.
            const bool cobro
                = tipo == data::Efectivo || tipo == data::Tarjeta || tipo == data::Descuentos;
            p.nCopiasPreticket = cobro ? Perfil.nImpCopias : 1;
        }

        switch (tipo) {
        case data::Habitacion:
            // With VAT included the room line prints for the sales screen too; net of VAT only
            // other callers get it.
            if (permitido && (incluido || fuera))
                lineaHabitacion(primero, s);
            break;
        case data::Invitacion:
            if (incluido) {
                if (permitido)
                    lineaInvitacion(primero, s);
                // With VAT included the authorisation lines do not depend on `permitido`: they
                // print even when the payment line is held back. In the net mode below both go
                // together.
                lineasAutorizacion(s);
            } else if (fuera && permitido) {
                lineaInvitacion(primero, s);
                lineasAutorizacion(s);
            }
            break;
        default: // cash, card, discounts
            // Net of VAT, the first slot's line is dropped when the profile has no page length
            // (nImpLineas 0 or less) and lWostrin is "1"; later slots still print.
            if (fuera && permitido
                && (incluido || !primero || Perfil.nImpLineas > 0
                    || terminal::Param.lWostrin != QLatin1String("1")))
                p.trabajo.linea(s1
                    + (primero ? blancos(5) + traducido("Forma de Pago: ") : blancos(20))
                    + p.cDescripcionPago + ": " + a(p.nImportePago, 21));
        }
    }

private:
    Preticket &p;
    const QByteArray s1, s33;
    const bool incluido, permitido, fuera;

    // An enlarged amount: the size code counts in the field, and large print stays on.
    QByteArray a(Importe x, int w) const
    {
        // The size code is joined before the fit, so its bytes take columns from the `w` asked
        // for.
        return TrabajoTexto::fit(
            s33 + TrabajoTexto::textoCargado(FormatoMascara(x, QStringLiteral("0.00"))), "D", w);
    }
    QByteArray oem(const QString &texto) const { return p.trabajo.oem(texto); }

    void lineaHabitacion(bool primero, const SlotPago &s)
    {
        const QString hab = derecha(s.habitacion.toString(), 4);
        // Only the first line with VAT included gives the amount 19 columns; the other three cases
        // give it 21.
        const int w = primero && incluido ? 19 : 21;
        // fromLatin1 turns each byte of the amount field into one character, so label, room and
        // amount pass through oem() as a single text.
        const QString resto = QStringLiteral("Hab./Sal. ") + hab + QStringLiteral(" :")
            + QString::fromLatin1(a(p.nImportePago, w));
        // VAT included: no size code, the line prints in the size the last one left.
        const QByteArray inicio = incluido ? QByteArray() : s1;
        if (primero)
            p.trabajo.linea(inicio
                + (incluido ? traducido("Forma de Pago: ") : QByteArray("Forma de Pago: "))
                + oem(resto));
        else
            p.trabajo.linea(inicio + oem(QString(10, u' ') + resto));
    }

    // The first slot shows the bill's total, or its own amount when VAT is included and
    // lInvitacionSinIva is not "0". A later slot shows the total with VAT included and its own
    // amount otherwise.
    void lineaInvitacion(bool primero, const SlotPago &s)
    {
        Importe x;
        if (primero)
            x = incluido && terminal::Param.lInvitacionSinIva != QLatin1String("0")
                ? p.nImportePago
                : p.nTotalPreticket;
        else
            x = incluido ? p.nTotalPreticket : p.nImportePago;
        p.trabajo.linea(s1 + (primero ? blancos(5) + "Forma de Pago: " : blancos(20))
            + p.cDescripcionPago + ":" + a(x, 21));
        // The first slot's room value becomes the guest name, and the foot draws the signature box
        // of a table close only when that name is not empty. A Null room leaves the name as it
        // was.
        if (primero && !s.habitacion.isNull())
            p.cNombreHuesped = s.habitacion.toString();
    }

    // Who authorised the invitation, and its kind.
    void lineasAutorizacion(const SlotPago &s)
    {
        // The name is read by position: character 0, characters 2 and 3, a blank, then the rest
        // from 4; character 1 is not printed. Room "12" and name "X-B7RESTO" give "Aut 12XB7
        // RESTO".
        const QString &n = s.nombre;
        p.trabajo.linea(s1 + blancos(5)
            + oem(QStringLiteral("Aut ") + s.habitacion.toString() + n.mid(0, 1) + n.mid(2, 2)
                + u' ' + n.mid(4)));
        // The third character picks the second line, "B" in the example above giving "Bono
        // Personal". A shorter name gives an empty text here, which matches no kind and prints
        // nothing.
        const QString clase = n.mid(2, 1);
        const char *texto = clase == QLatin1String("B") ? "Bono Personal"
            : clase == QLatin1String("I")               ? "Invitacion"
            : clase == QLatin1String("P")               ? "Pruebas Menú"
                                                        : nullptr;
        if (texto)
            p.trabajo.linea(s1 + blancos(5) + p.trabajo.texto(QString::fromUtf8(texto)));
    }
};

} // namespace

// Column names are built from the index, so slot 2 reads Imp2, Fp2, Hab2 and Nom2. Only an amount
// that cannot be converted makes it fail.
platform::Result<SlotPago> LeeSlotPago(const QSqlRecord &f, int i)
{
    const QString n = QString::number(i);
    SlotPago s;
    auto imp = Importe::fromVariant(f.value(QStringLiteral("Imp") + n), Importe());
    if (!imp.ok())
        return platform::Result<SlotPago>::failureOf(imp);
    s.importe = *imp;
    s.formaPago = f.value(QStringLiteral("Fp") + n).toInt();
    s.habitacion = f.value(QStringLiteral("Hab") + n);
    s.nombre = f.value(QStringLiteral("Nom") + n).toString();
    return s;
}

Status TomaSlotPago(Preticket &p, int i, const SlotPago &s)
{
    // Number, method and amount are set before the lookup, so after a failure they belong to this
    // slot while type and description are still the previous one's. The method stays in `p` after
    // the walk, and the foot uses it to decide on its closing text.
    p.nSlotPago = i;
    p.nFormaPago = s.formaPago;
    p.nImportePago = s.importe;
    auto forma = LeeFormaSlotPago(p.nFormaPago, p.venta.codDpto, p.trabajo);
    if (!forma.ok())
        return Status::failureOf(forma);
    p.nTipoPago = forma->tipo;
    p.cDescripcionPago = forma->descripcion;
    return {};
}

platform::Result<FormaSlotPago> LeeFormaSlotPago(
    int formaPago, int departamento, const TrabajoTexto &trabajo)
{
    using R = platform::Result<FormaSlotPago>;
    auto tipo = data::TipoFormaPago(formaPago, departamento);
    if (!tipo.ok())
        return R::failureOf(tipo);
    auto desc = data::DescripcionFormaPago(formaPago, departamento);
    if (!desc.ok())
        return R::failureOf(desc);
    // The description is converted first and fitted afterwards, so the 10 columns are counted in
    // printer bytes.
    return FormaSlotPago { *tipo, TrabajoTexto::fit(trabajo.oem(*desc), QStringLiteral("I"), 10) };
}

Status GuardaPagoPendiente(Preticket &p, int formaPago)
{
    // A net total of 20.1234 less a club discount of 1.50 gives 18.6234, stored as 18.62. Both
    // fields are set before the write and keep their values if it fails.
    p.nBasePago = (p.nTotalNeto - p.dtoClub).redondea(2);
    p.nFormaPagoPendiente = formaPago;
    return GuardaPagoPendiente(p.staging, p.lineas.ids, p.nBasePago, formaPago);
}

Status GuardaPagoPendiente(
    bool staging, const std::vector<qlonglong> &ids, Importe importe, int formaPago)
{
    if (ids.empty())
        return {};
    const QString tabla = staging ? QStringLiteral("TiraTemp") : QStringLiteral("TiraAbierta");
    platform::Db &db = terminal::ConexionBD();
    // Only the rows the numbering locked and read: a line another terminal booked since is on
    // no bill and stays as it was. Each print writes the slot and the state again: a crash
    // that loses them loses nothing the next print does not remake, so the write does not
    // wait for the disk.
    return platform::writeUnsynced(db, [&]() -> Status {
        // The values follow the order of the placeholders, with the key list last. keysSelect() in
        // the text and keysValue() among the values form a pair and have to stay together.
        auto r = db.exec(
            QStringLiteral(
                "UPDATE %1 SET Imp0 = ?, Imp1 = ?, Imp2 = ?, Imp3 = ?, Imp4 = ?, Fp0 = ?, "
                "Edo = ? WHERE ID IN (%2)")
                .arg(tabla, db.keysSelect()),
            { importe.toVariant(), Importe().toVariant(), Importe().toVariant(),
                Importe().toVariant(), Importe().toVariant(), formaPago,
                QStringLiteral("Pendiente"),
                db.keysValue(std::vector<qint64>(ids.begin(), ids.end())) });
        return r.ok() ? Status() : Status::failureOf(r);
    });
}

// Works in two stages: the costs are looked up and the rows grouped by cost, then everything is
// written in one go. A failed lookup therefore returns before anything has been changed.
Status GuardaInvitacionCoste(
    bool staging, const LineasPreticket &lineas, double factorIva, Importe importe, int formaPago)
{
    if (lineas.ids.empty())
        return {};
    // The rows of each cost, the cost looked up once per product.
    std::map<Importe, std::vector<qint64>> porCoste;
    // With VAT included the map stays empty, so the price loop below does nothing and only the
    // slot is written.
    if (factorIva <= 1) {
        std::map<std::pair<int, int>, Importe> costes;
        for (size_t i = 0; i < lineas.filas.size(); ++i) {
            const QSqlRecord &f = lineas.filas[i];
            // Category and code together identify a product. Three lines of products (1,5), (1,5)
            // and (2,7), each costing 0.80, need two lookups and end in one update of three rows.
            const std::pair<int, int> clave { f.value(QStringLiteral("Categoria")).toInt(),
                f.value(QStringLiteral("Codigo")).toInt() };
            auto it = costes.find(clave);
            if (it == costes.end()) {
                auto coste = data::CosteCopaProducto(clave.first, clave.second);
                if (!coste.ok())
                    return Status::failureOf(coste);
                it = costes.emplace(clave, *coste).first;
            }
            // `filas` and `ids` run in parallel: the ID at position i has to be that of the row at
            // position i, or a line would get another product's cost.
            porCoste[it->second].push_back(lineas.ids[i]);
        }
    }
    platform::Db &db = terminal::ConexionBD();
    const QString tabla = staging ? QStringLiteral("TiraTemp") : QStringLiteral("TiraAbierta");
    const std::vector<qint64> ids(lineas.ids.begin(), lineas.ids.end());
    return platform::writeUnsynced(db, [&]() -> Status {
        for (const auto &[coste, filas] : porCoste) {
            auto r = db.exec(QStringLiteral("UPDATE %1 SET Importe = ? WHERE ID IN (%2)")
                                 .arg(tabla, db.keysSelect()),
                { coste.toVariant(), db.keysValue(filas) });
            // A failed price update ends the write here, before the slot statement runs.
            if (!r.ok())
                return Status::failureOf(r);
        }
        auto r = db.exec(QStringLiteral("UPDATE %1 SET Imp0 = ?, Imp1 = ?, Imp2 = ?, Imp3 = ?, "
                                        "Imp4 = ?, Fp0 = ? WHERE ID IN (%2)")
                             .arg(tabla, db.keysSelect()),
            { importe.toVariant(), Importe().toVariant(), Importe().toVariant(),
                Importe().toVariant(), Importe().toVariant(), formaPago, db.keysValue(ids) });
        return r.ok() ? Status() : Status::failureOf(r);
    });
}

Status GuardaPendienteCuenta(Preticket &p, int tipoPago, int formaInvitacion)
{
    // An all-inclusive room takes this path whoever the caller is, so the invitation at cost
    // further down is reached only by other callers and other rooms.
    const bool todoIncluido = terminal::cHabitacionAllInc == u"S";
    if (p.llamador == Llamador::Ventas || todoIncluido) {
        auto forma = FormaPagoPendiente(todoIncluido, p.venta.codDpto);
        if (!forma.ok())
            return Status::failureOf(forma);
        if (const Status st = GuardaPagoPendiente(p, *forma); !st.ok())
            return st;
        // The table list is read again after the store, so that it can show the new state.
        if (p.llamador != Llamador::Cobro && !p.lNoRefrescaMesas && p.refrescaMesas)
            p.refrescaMesas();
        return {};
    }
    if (terminal::activo(terminal::Param.lInviCoste) && tipoPago == data::Invitacion)
        return GuardaPagoPendiente(p, formaInvitacion);
    return {};
}

platform::Result<int> FormaPagoPendiente(bool todoIncluido, int codDpto)
{
    if (todoIncluido)
        return 0;
    return data::FormaPagoEfectivo(codDpto);
}

Status EscribePagosPreticket(Preticket &p)
{
    // The first row is needed below, so a table without lines fails before anything is stored.
    if (p.lineas.filas.empty())
        return Status::failure(QStringLiteral("La mesa no tiene líneas"));
    const QSqlRecord &f = p.primera();
    // Reset first, because GuardaPagoPendiente sets the pending method again only when something
    // is stored.
    p.nFormaPagoPendiente = 0;
    p.lBloquePagos = false;

    // The pending slot of the rows the numbering marked, after its commit: the last print
    // to write wins.
    const bool allInc = terminal::cHabitacionAllInc == QLatin1String("S");
    if (p.llamador == Llamador::Ventas || allInc) {
        auto formaPago = FormaPagoPendiente(allInc, p.venta.codDpto);
        if (!formaPago.ok())
            return Status::failureOf(formaPago);
        if (Status st = GuardaPagoPendiente(p, *formaPago); !st.ok())
            return st;
        if (p.llamador != Llamador::Cobro && !p.lNoRefrescaMesas && p.refrescaMesas)
            p.refrescaMesas();
    } else if (terminal::Param.lInviCoste != QLatin1String("0")
        && p.nTipoPago == data::Invitacion) {
        // Type and method here are those the items section left in `p` when it billed invitations
        // at cost, so the items have to be written before the payments.
        if (Status st = GuardaPagoPendiente(p, p.nFormaPago); !st.ok())
            return st;
    }

    // The slots as read at the start of the bill, not as just stored.
    auto slot0 = LeeSlotPago(f, 0);
    if (!slot0.ok())
        return Status::failureOf(slot0);
    // With lTIncluido "1" an empty first slot passes this test, but the walk below stops on it at
    // once, so at most the closing blank line prints.
    if (slot0->importe.isZero() && terminal::Param.lTIncluido != QLatin1String("1"))
        return {};
    p.lBloquePagos = true;

    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    Pagos pagos(p, t->normal, t->grande);

    int i = 0;
    for (; i < kSlotsPago; ++i) {
        auto s = LeeSlotPago(f, i);
        if (!s.ok())
            return Status::failureOf(s);
        // Set before the test for an empty slot, so that it ends on the first empty one: amounts
        // 10, 5 and 0 leave 2, and five filled slots leave 5 through the assignment after the
        // loop.
        p.nSlotPago = i;
        if (s->importe.isZero())
            break;
        if (const Status st = TomaSlotPago(p, i, *s); !st.ok())
            return st;
        // Such a slot prints nothing and leaves the copies alone, but the walk goes on to the
        // next. The test relies on the payment types being consecutive from Efectivo to
        // Descuentos.
        if (p.nTipoPago < data::Efectivo || p.nTipoPago > data::Descuentos)
            continue; // a method not found: left as read
        pagos.slot(i, *s, p.nTipoPago);
    }
    p.nSlotPago = i;

    if (terminal::Param.lWostrin != QLatin1String("1"))
        p.trabajo.linea();
    return {};
}

} // namespace kuz::printing::bill
