#include "charging/anulacion/DocumentoAnulacion.h"

#include "charging/LogTicket.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "data/cobro/RepartoDivision.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Numeracion.h"
#include "platform/core/Clock.h"
#include "terminal/TerminalParams.h"

#include <QHash>
#include <QStringList>

namespace kuz::charging {

using data::ClaveDocumento;
using platform::Clock;
using platform::Db;
using platform::Engine;
using platform::Result;
using platform::Status;

namespace {

enum class Anulacion { Tiquet, Abono, Negativo, Albaran };

// The columns a copy of closed lines writes, in their order: the delivery note's 65 (up to
// Imp4Iva) and a part's 8 (data::kColumnasParte), then the line discounts of the negative ticket
// (77), the reason and closing time of the ticket (79) and the credit note's series (80).
const QStringList &columnasAlbaran()
{
    static const QStringList l = [] {
        QStringList c { QStringLiteral("Departamento"), QStringLiteral("Secuencia"),
            QStringLiteral("Mesa"), QStringLiteral("Comensales"), QStringLiteral("Categoria"),
            QStringLiteral("Codigo"), QStringLiteral("N_Tiquet"), QStringLiteral("Camarero"),
            QStringLiteral("Orden"), QStringLiteral("Atributo"), QStringLiteral("compuesto"),
            QStringLiteral("\"Desc\""), QStringLiteral("Unidades"), QStringLiteral("Importe"),
            QStringLiteral("Fecha"), QStringLiteral("Hora"), QStringLiteral("Habitacion"),
            QStringLiteral("Tips") };
        for (int i = 0; i < 5; ++i)
            c << QStringLiteral("Fp%1").arg(i) << QStringLiteral("Imp%1").arg(i)
              << QStringLiteral("Hab%1").arg(i) << QStringLiteral("Nom%1").arg(i);
        c << QStringLiteral("FpTips") << QStringLiteral("DtoClub") << QStringLiteral("Albaran")
          << QStringLiteral("TicketInvitacion") << QStringLiteral("AllInc")
          << QStringLiteral("FormadePago") << QStringLiteral("Reserva") << QStringLiteral("Edo")
          << QStringLiteral("Nombre") << QStringLiteral("Turno") << QStringLiteral("Dto")
          << QStringLiteral("IDKuz") << QStringLiteral("Moneda") << QStringLiteral("Tarifa")
          << QStringLiteral("nMesaOrden") << QStringLiteral("CodCombinado")
          << QStringLiteral("CatCombinado") << QStringLiteral("ImporteCombinado")
          << QStringLiteral("DescCombinado") << QStringLiteral("TipoCargo")
          << QStringLiteral("FK_CODUNIDAD") << QStringLiteral("Donativo");
        for (int i = 0; i < 5; ++i)
            c << QStringLiteral("Imp%1Iva").arg(i);
        return c;
    }();
    return l;
}

// A line's own discount: its amount after its share, the discount's kind, and its exemption.
const QStringList &columnasDescuento()
{
    static const QStringList c { QStringLiteral("DtoLinea"), QStringLiteral("DtoLineaCobrado"),
        QStringLiteral("SegmentoDto"), QStringLiteral("Fk_CodDescuento"),
        QStringLiteral("NoAplicaDto") };
    return c;
}

QStringList columnas(Anulacion a)
{
    // A part's cancelling lines keep what the split kept, so that they undo its food, drink and
    // other as it counted them.
    QStringList c = columnasAlbaran() + data::kColumnasParte;
    // A delivery note's cancelling lines take its stored discount shares too, so the pair nets
    // to nothing to the cent.
    if (a == Anulacion::Albaran)
        return c << QStringLiteral("DtoLinea") << QStringLiteral("DtoLineaCobrado");
    c << columnasDescuento();
    if (a == Anulacion::Negativo)
        return c;
    c << QStringLiteral("MotivoAnulacion") << QStringLiteral("HoraCierreTicket");
    if (a == Anulacion::Abono)
        c << QStringLiteral("SerieTicket");
    return c;
}

// What a copied line takes in place of a column: an SQL expression of the program (over the
// cancelled line's columns) with its bound values.
struct Valor
{
    QString sql;
    QVariantList valores;
};
using Cambios = QHash<QString, Valor>;

Valor ligado(const QVariant &v)
{
    return { QStringLiteral("?"), { v } };
}

// Copies the lines of `clave` into Tira as new lines, `cambios` in place of the same-named
// columns, in their order. How many went in.
Result<int> copiaLineas(
    Db &db, const QStringList &columnas, const Cambios &cambios, const ClaveDocumento &clave)
{
    QStringList select;
    QVariantList valores;
    for (const QString &c : columnas) {
        const auto it = cambios.constFind(c);
        if (it == cambios.cend()) {
            select << c;
            continue;
        }
        select << it->sql;
        valores << it->valores;
    }
    valores << clave.valores();
    return db.exec(QStringLiteral("INSERT INTO Tira (%1) SELECT %2 FROM Tira WHERE %3 "
                                  "ORDER BY Secuencia, ID")
                       .arg(columnas.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")),
                           clave.condicion()),
        valores);
}

// How many lines the document has; on PostgreSQL they stay locked until the owner's commit, so
// that no Z moves them away between this count and the copy.
Result<int> cuentaLineas(Db &db, const ClaveDocumento &clave)
{
    QString sql = QStringLiteral("SELECT ID FROM Tira WHERE ") + clave.condicion();
    if (db.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    auto r = db.query(sql, clave.valores());
    if (!r.ok())
        return Result<int>::failureOf(r);
    return r->size();
}

QString avisoAnulacion(int numero)
{
    return QStringLiteral("No se ha podido efectuar la anulación del Tiquet: %1").arg(numero);
}

// A failure as the owner gets it: the notice, and the driver's error number.
template <typename R, typename F> R fallo(const QString &aviso, const F &causa)
{
    return R::failure(aviso, causa.code());
}

// A new ticket number that Tira does not hold for the department yet: a held one (a number
// given out twice before) is replaced by the next from the same counter.
Result<int> numeroTiquetLibre(Db &db, int departamento)
{
    constexpr int kMaxReemplazos = 100;
    for (int i = 0; i < kMaxReemplazos; ++i) {
        auto n = data::TomaNumeroCierre(db, departamento, false);
        if (!n.ok())
            return Result<int>::failureOf(n);
        if (!n->enTira)
            return n->numero;
    }
    return Result<int>::failure(
        QStringLiteral("No se encuentra un número de tiquet libre en el departamento %1")
            .arg(departamento));
}

Result<int> numeroAnulacion(Db &db, Anulacion a, int departamento)
{
    switch (a) {
    case Anulacion::Tiquet:
        return numeroTiquetLibre(db, departamento);
    case Anulacion::Abono:
        return data::SiguienteTiquetAbono(db, departamento, true, QString());
    case Anulacion::Negativo:
        return data::SiguienteTicketNegativo(db, departamento, true, QString());
    case Anulacion::Albaran:
        return data::SiguienteAlbaran(db, departamento, true);
    }
    return Result<int>::failure(QString());
}

// The one writer of the four cancelling documents.
Result<int> escribeAnulacion(Db &db, const ClaveDocumento &clave, Anulacion a,
    const QString &motivo = {}, const QString &serie = {})
{
    Q_ASSERT(db.inTransaction());
    const bool albaran = a == Anulacion::Albaran;
    const int cancelado = clave.numero();
    // A delivery note is cancelled only by its own routine, a ticket only by the others.
    if (!db.inTransaction() || clave.esAlbaran() != albaran || cancelado <= 0)
        return Result<int>::failure(avisoAnulacion(cancelado));
    auto lineas = cuentaLineas(db, clave);
    if (!lineas.ok())
        return fallo<Result<int>>(avisoAnulacion(cancelado), lineas);
    if (*lineas == 0)
        return Result<int>::failure(avisoAnulacion(cancelado));

    auto numero = numeroAnulacion(db, a, clave.departamento);
    if (!numero.ok())
        return fallo<Result<int>>(avisoAnulacion(cancelado), numero);
    if (*numero <= 0)
        return Result<int>::failure(avisoAnulacion(cancelado));
    const int nuevo = *numero;

    // A line whose first slot holds 0 keeps its payments, tips and time; any other (a Null slot
    // included) has them negated and takes the current time.
    const QString ceroEnSlot = QStringLiteral("ROUND(Imp0, 4) = 0");
    const auto negado = [&](const QString &c) -> Valor {
        return { QStringLiteral("CASE WHEN %1 THEN %2 ELSE -%2 END").arg(ceroEnSlot, c), {} };
    };
    const QTime ahora = Clock::time();
    Cambios cambios;
    for (const char *c : { "Unidades", "DtoClub", "Comensales" })
        cambios.insert(QLatin1String(c), { QStringLiteral("-%1").arg(QLatin1String(c)), {} });
    cambios.insert(QStringLiteral("Tips"), negado(QStringLiteral("Tips")));
    for (int i = 0; i < 5; ++i) {
        cambios.insert(QStringLiteral("Imp%1").arg(i), negado(QStringLiteral("Imp%1").arg(i)));
        cambios.insert(
            QStringLiteral("Imp%1Iva").arg(i), negado(QStringLiteral("Imp%1Iva").arg(i)));
    }
    if (albaran) {
        cambios.insert(QStringLiteral("Albaran"), ligado(nuevo));
    } else {
        cambios.insert(QStringLiteral("N_Tiquet"), ligado(nuevo));
        cambios.insert(QStringLiteral("Donativo"), { QStringLiteral("-Donativo"), {} });
        cambios.insert(QStringLiteral("Hora"),
            { QStringLiteral("CASE WHEN %1 THEN Hora ELSE ? END").arg(ceroEnSlot), { ahora } });
    }
    if (a == Anulacion::Tiquet || a == Anulacion::Abono) {
        cambios.insert(
            QStringLiteral("MotivoAnulacion"), ligado(motivo.left(kLongitudMotivoAnulacion)));
        cambios.insert(QStringLiteral("HoraCierreTicket"), ligado(ahora));
    }
    if (a == Anulacion::Abono)
        cambios.insert(QStringLiteral("SerieTicket"), ligado(serie));

    auto copiadas = copiaLineas(db, columnas(a), cambios, clave);
    if (a == Anulacion::Tiquet || a == Anulacion::Abono)
        EscribeLogTicket(QStringLiteral("Añado Negativo en Tira: %1").arg(nuevo));
    // The delivery note's notice names the cancelled note, the tickets' the new number.
    const QString aviso = avisoAnulacion(albaran ? cancelado : nuevo);
    if (!copiadas.ok())
        return fallo<Result<int>>(aviso, copiadas);
    if (*copiadas != *lineas)
        return Result<int>::failure(aviso);

    auto anotada = AnotaAnulacion(db, clave, nuevo, a == Anulacion::Abono ? serie : QString());
    if (!anotada.ok())
        return fallo<Result<int>>(aviso, anotada);
    return nuevo;
}

} // namespace

Result<int> AnularTiquet(Db &db, const ClaveDocumento &clave, const QString &motivo)
{
    return escribeAnulacion(db, clave, Anulacion::Tiquet, motivo);
}

Result<int> AnularTiquetAbono(
    Db &db, const ClaveDocumento &clave, const QString &motivo, const QString &serieFactura)
{
    return escribeAnulacion(db, clave, Anulacion::Abono, motivo, serieFactura);
}

bool EsAbonoTicketBAI(const ClaveDocumento &clave, int tipoPrimerPago)
{
    return terminal::Param.lActivadoConexionTicketBAI != 0 && clave.nTiquet > 0
        && tipoPrimerPago != data::Habitacion && tipoPrimerPago != data::Invitacion;
}

Result<int> AnularTiquetNegativos(Db &db, const ClaveDocumento &clave)
{
    return escribeAnulacion(db, clave, Anulacion::Negativo);
}

Result<int> AnularAlbaran(Db &db, const ClaveDocumento &clave)
{
    return escribeAnulacion(db, clave, Anulacion::Albaran);
}

Result<NuevoCargo> ModificaCargo(
    Db &db, const ClaveDocumento &viejo, int formaPago, bool &esAlbaran)
{
    Q_ASSERT(db.inTransaction());
    const bool preFactura = terminal::Param.PreFactura.trimmed() != QLatin1String("0");
    // Without PreFactura every document is read by its ticket number: a delivery note's
    // (number 0) would take in every line of the department without one.
    const bool porTiquet = !preFactura || viejo.nTiquet != 0;
    const QString noEncontrado = porTiquet
        ? QStringLiteral("No se ha podido efectuar la modificación del Tiquet: %1")
              .arg(viejo.nTiquet)
        : QStringLiteral("No se ha podido efectuar la modificación del Albaran: %1")
              .arg(viejo.albaran);
    if (!db.inTransaction() || viejo.numero() <= 0 || (porTiquet && viejo.nTiquet == 0))
        return Result<NuevoCargo>::failure(noEncontrado);
    auto lineas = cuentaLineas(db, viejo);
    if (!lineas.ok())
        return fallo<Result<NuevoCargo>>(noEncontrado, lineas);
    if (*lineas == 0)
        return Result<NuevoCargo>::failure(noEncontrado);

    auto credito = data::EsFormaPagoCredito(formaPago, viejo.departamento);
    if (!credito.ok())
        return fallo<Result<NuevoCargo>>(noEncontrado, credito);
    if (*credito)
        esAlbaran = true;
    NuevoCargo n;
    n.esAlbaran = preFactura && esAlbaran;

    // A ticket passes over numbers the department's lines hold: written without series, it
    // would share its key with a negative ticket of the same number.
    auto numero = n.esAlbaran ? data::SiguienteAlbaran(db, viejo.departamento, true)
                              : numeroTiquetLibre(db, viejo.departamento);
    // The run's ticket number: the new one, or the old one when the new document is a note.
    const int tiquet = n.esAlbaran ? viejo.nTiquet : numero.valueOr(0);
    if (!numero.ok())
        return fallo<Result<NuevoCargo>>(avisoAnulacion(tiquet), numero);
    if (*numero <= 0)
        return Result<NuevoCargo>::failure(avisoAnulacion(tiquet));
    n.numero = *numero;

    // The new document closes now: its lines and its printed closing time say so.
    const QTime ahora = Clock::time();
    Cambios cambios {
        { QStringLiteral("Albaran"), ligado(n.esAlbaran ? n.numero : 0) },
        { QStringLiteral("N_Tiquet"), ligado(n.esAlbaran ? 0 : n.numero) },
        { QStringLiteral("Hora"), ligado(ahora) },
        { QStringLiteral("HoraCierreTicket"), ligado(ahora) },
        { QStringLiteral("Habitacion"), ligado(QStringLiteral("")) },
        { QStringLiteral("Nombre"), ligado(QStringLiteral("")) },
    };
    QStringList cols = columnasAlbaran();
    cols.removeOne(QStringLiteral("Donativo"));
    // The lines keep their discount: the new document prints and exports what was charged.
    cols << columnasDescuento() << QStringLiteral("HoraCierreTicket");
    // A part paid again stays the part: its base, food, drink and other as the split kept them.
    cols << data::kColumnasParte;
    // Under Verifactu the new ticket carries its department's series from the start: its
    // pending record, its lines and their marks all name it so.
    if (!n.esAlbaran && terminal::Param.lActivadoConexionVeriFactu != 0) {
        auto serie = data::DevuelveSerieFS(db, viejo.departamento);
        if (!serie.ok())
            return fallo<Result<NuevoCargo>>(avisoAnulacion(tiquet), serie);
        n.serie = *serie;
        cols << QStringLiteral("SerieTicket");
        cambios.insert(QStringLiteral("SerieTicket"), ligado(n.serie));
    }
    auto copiadas = copiaLineas(db, cols, cambios, viejo);
    if (!copiadas.ok())
        return fallo<Result<NuevoCargo>>(avisoAnulacion(tiquet), copiadas);
    if (*copiadas != *lineas)
        return Result<NuevoCargo>::failure(avisoAnulacion(tiquet));

    n.aviso = !preFactura || tiquet != 0
        ? QStringLiteral("Se ha efectuado la modificación del Tiquet: %1").arg(tiquet)
        : QStringLiteral("Se ha efectuado la modificación del Albaran: %1").arg(n.numero);
    EscribeLogTicket(QStringLiteral("Grabo Ticket positivo: %1").arg(n.numero));
    return n;
}

} // namespace kuz::charging
