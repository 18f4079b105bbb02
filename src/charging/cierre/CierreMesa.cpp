#include "charging/cierre/CierreMesa.h"

#include "charging/CajonEnVuelo.h"
#include "charging/cierre/ApuntesFront.h"
#include "charging/cierre/LineasStaged.h"
#include "charging/cierre/TurnoCierre.h"
#include "charging/cierre/ValoresTiquet.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Ofertas.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Numeracion.h"
#include "data/tira/Operaciones.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/core/Fraccion.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <optional>

namespace kuz::charging {

using platform::Clock;
using platform::Db;
using platform::DbErrorKind;
using platform::Engine;
using platform::Result;
using platform::Status;

data::GanchosCierre ganchosCobro()
{
    data::GanchosCierre g;
    g.valoresTiquet = ValoresTiquet;
    g.apuntesFront = ApuntesFront;
    return g;
}

data::AvisoCobro avisoOcupado()
{
    return { QStringLiteral("Otro terminal está cobrando en este departamento. Vuelva a "
                            "intentarlo."),
        QStringLiteral("Cobro") };
}

SelloSociedad selloSociedad(int filasSociedad, int filasOtras, bool esAlbaran)
{
    SelloSociedad s;
    if (filasSociedad > 0 && filasOtras == 0) {
        s.tieneSociedad = true;
        s.esSociedad = true;
        return s;
    }
    if (filasOtras > 0) {
        // Only the column of the kind the document is not: its own number stays.
        s.ceroTiquet = esAlbaran;
        s.ceroAlbaran = !esAlbaran;
    }
    return s;
}

namespace {

const Importe kCentimo = Importe::fromUnits(Importe::kEscala / 100);

// A one-cent remainder either way is rounding, not money left to pay.
Importe sinCentimo(Importe i)
{
    return i.abs() == kCentimo ? Importe() : i;
}

} // namespace

Importe PrecioLineaFront(Importe importe, double factorIva, bool ivaIncluido)
{
    using Q = platform::Fraccion;
    if (factorIva > 1)
        return ivaIncluido ? importe : (Q(importe) / Q::deReal(factorIva)).redondea(2);
    return ivaIncluido ? (Q(importe) * (Q(qint64(1)) + Q::deReal(factorIva))).redondea(2) : importe;
}

void descuentaLineaFront(ImportesFront &im, LineaFront l, const OpcionesFront &op)
{
    if (op.factorIva > 1) {
        if (op.conexionSql) {
            l.importe = l.precio.multiplica(l.unidades);
            im.comida = sinCentimo((im.comida - l.comida.multiplica(l.unidades)).redondea(2));
            im.bebida = sinCentimo((im.bebida - l.bebida.multiplica(l.unidades)).redondea(2));
            im.otros = (im.otros - l.otros.multiplica(l.unidades)).redondea(2);
        }
        if (op.filasPagadas == 1) {
            im.primeraFila
                = sinCentimo((im.primeraFila.redondea(2) - l.importe.redondea(2)).redondea(2));
            // Reduced a second time with the SQL channel, as the close always did.
            if (!im.comida.isZero())
                im.comida -= l.comida.multiplica(l.unidades);
            if (!im.bebida.isZero())
                im.bebida -= l.bebida.multiplica(l.unidades);
            if (!im.otros.isZero())
                im.otros -= l.otros;
        }
        return;
    }
    if (im.primeraFila > l.importe.redondea(2)) {
        const double bruto = 1 + op.factorIva;
        if (op.ivaIncluido) {
            im.primeraFila = im.primeraFila.redondea(2) - l.importe;
        } else {
            im.primeraFila = im.primeraFila.divide(bruto, 2) - l.importe;
            im.primeraFila = im.primeraFila.multiplica(bruto, 2);
        }
        im.primeraFila = sinCentimo(im.primeraFila);
        im.comida -= l.comida;
        im.bebida -= l.bebida;
        im.otros -= l.otros;
    } else {
        im.primeraFila = Importe();
    }
}

namespace {

// Why a close ends early; carried from the stage that decided it to the owner.
struct Fin
{
    data::ResultadoCierre::Tipo tipo = data::ResultadoCierre::Fallido;
    data::AvisoCobro aviso;
    QString error;
    QString codigo;
    // The staging found a cash-machine note of the table: settled before the close runs again.
    bool notasCajon = false;
};

// A database failure: another terminal's lock past the wait is a refusal, anything else fails.
Fin falloDb(const Db &db, const QString &error, const QString &codigo)
{
    if (db.lastError().kind == DbErrorKind::Busy)
        return { data::ResultadoCierre::Rehusado, avisoOcupado(), error, codigo };
    return { data::ResultadoCierre::Fallido, {}, error, codigo };
}

template <typename R> Fin falloDb(const Db &db, const R &r)
{
    return falloDb(db, r.error(), r.code());
}

std::optional<Fin> gancho(const data::Gancho &g, data::CierreEnCurso &c)
{
    if (!g)
        return std::nullopt;
    const data::RespuestaGancho r = g(c);
    switch (r.tipo) {
    case data::RespuestaGancho::Sigue:
        return std::nullopt;
    case data::RespuestaGancho::Rehusado:
        return Fin { data::ResultadoCierre::Rehusado, r.aviso, {}, {} };
    case data::RespuestaGancho::Cancelado:
        return Fin { data::ResultadoCierre::Cancelado, r.aviso, {}, {} };
    case data::RespuestaGancho::Fallo:
        break;
    }
    return Fin { data::ResultadoCierre::Fallido, {}, r.error, r.codigo };
}

// The table's lines staged for the close (and locked, on PostgreSQL) and read back once for the
// total check and the ticket values; the numbers a bill print left are those of its first line
// in booking order.
struct Staged
{
    int filas = 0;
    int nTiquet = 0;
    int albaran = 0;
    QString serie;
};

platform::Result<Staged> stage(data::CierreEnCurso &c, const std::optional<QList<qint64>> &ids)
{
    auto lineas = ids ? StageLineas(c.db, c.ctx.departamento, c.ctx.mesa, *ids)
                      : StageLineas(c.db, c.ctx.departamento, c.ctx.mesa);
    if (!lineas.ok())
        return platform::Result<Staged>::failureOf(lineas);
    c.lineas = std::move(*lineas);
    // A divided table's part (or parts) keeps what the split gave it: its base and its postings'
    // kinds are its shares of the divided table's.
    c.desglose.parte.reset();
    for (const data::LineaStaged &l : *c.lineas)
        if (l.parte) {
            data::ParteCobro p = c.desglose.parte.value_or(data::ParteCobro());
            p.base += l.parte->base;
            for (size_t k = 0; k < 3; ++k)
                p.partes[k] += l.parte->partes[k];
            c.desglose.parte = p;
        }
    Staged s;
    s.filas = int(c.lineas->size());
    if (!c.lineas->empty()) {
        const data::LineaStaged &primera = c.lineas->front();
        s.nTiquet = primera.nTiquet;
        s.albaran = primera.albaran;
        s.serie = primera.serieTicket;
    }
    return s;
}

// The columns the stamp step writes on the staged rows, in one statement; every column name is a
// literal of this program.
struct Sello : data::SelloStaged
{
    // A column already set takes the later value, as a second update of it would have.
    void pon(const QString &columna, const QVariant &valor)
    {
        for (qsizetype i = 0; i < columnas.size(); ++i)
            if (columnas[i].compare(columna, Qt::CaseInsensitive) == 0) {
                valores[i] = valor;
                return;
            }
        columnas << columna;
        valores << valor;
    }
};

// Takes the number and settles it against Tira; the number, the payments and the waiter go into
// `sello`, which the stamp step writes with its own columns.
std::optional<Fin> numera(data::CierreEnCurso &c, const data::EntradaCierre &e, const Staged &s,
    const charging::ColumnasCobro &pagos, Sello &sello)
{
    Db &db = c.db;
    const int dpto = c.ctx.departamento;
    const bool preFactura = terminal::Param.PreFactura != QLatin1String("0");
    const bool albaran = (terminal::Param.lActivadoSociedad == QLatin1String("1") && e.esAlbaran)
        || (preFactura && (e.desglose.total.isZero() || e.esAlbaran));
    data::EstadoCierre &st = c.estado;
    st.lEsAlbaran = albaran;
    // A number the bill print left is checked against Tira; one taken now says itself whether
    // Tira holds it.
    bool comprobar = true;
    if (albaran) {
        int n = s.albaran;
        if (n == 0) {
            auto r = data::TomaNumeroCierre(db, dpto, true);
            if (!r.ok())
                return falloDb(db, r);
            n = r->numero;
            comprobar = r->enTira;
            st.numeroTomado = true;
        }
        st.nAlbaran = st.nAlbaranActual = n;
        st.nTiquetActual = 0;
        st.cSerieTicket.clear();
    } else {
        int n = s.nTiquet;
        if (n == 0) {
            // No table code: a table of the same code in the counter's department keeps its
            // lines unstamped.
            auto r = data::TomaNumeroCierre(db, dpto, false);
            if (!r.ok())
                return falloDb(db, r);
            n = r->numero;
            comprobar = r->enTira;
            st.numeroTomado = true;
        }
        st.nTiquetActual = n;
        st.nAlbaranActual = 0;
        if (!st.numeroTomado && !s.serie.isEmpty()) {
            st.cSerieTicket = s.serie;
        } else {
            // A bill's number that came without a series closes in the one a new number gets.
            auto serie = data::SerieTiquetNuevo(db, dpto);
            if (!serie.ok())
                return falloDb(db, serie);
            st.cSerieTicket = *serie;
        }
    }

    // Right after the take: the hooks and the postings read the final number.
    if (comprobar) {
        auto libre = albaran
            ? data::CompruebaAlbaranDuplicado(db, dpto, st.nAlbaranActual, c.ctx.mesa)
            : data::CompruebaTiquetDuplicado(db, dpto, st.nTiquetActual, c.ctx.mesa);
        if (!libre.ok())
            return falloDb(db, libre);
        if (albaran) {
            st.numeroTomado = st.numeroTomado || *libre != st.nAlbaranActual;
            st.nAlbaran = st.nAlbaranActual = *libre;
        } else {
            st.numeroTomado = st.numeroTomado || *libre != st.nTiquetActual;
            st.nTiquetActual = *libre;
        }
    }

    // A document already in the posting log is not posted twice; a delivery note is looked up by
    // its own number, which its postings carry.
    if (terminal::Param.lCompruebaCargadoPMS != 0) {
        auto ya = hotel::ExisteCargoFront(
            db, QString::number(dpto), albaran ? st.nAlbaranActual : st.nTiquetActual);
        if (!ya.ok())
            return falloDb(db, ya);
        c.yaEnFront = *ya;
    }

    sello.columnas = pagos.columnas;
    sello.valores = pagos.valores;
    if (!e.columnasPago)
        sello.pon(QStringLiteral("Camarero"), c.ctx.camarero);
    // One document, one number: a bill printed as the other kind left its number on the lines,
    // and a ticket that kept a delivery-note number would leave the Z's totals.
    if (albaran) {
        sello.pon(QStringLiteral("Albaran"), st.nAlbaranActual);
        sello.pon(QStringLiteral("N_Tiquet"), 0);
        sello.pon(QStringLiteral("SerieTicket"), QString());
    } else {
        sello.pon(QStringLiteral("N_Tiquet"), st.nTiquetActual);
        sello.pon(QStringLiteral("SerieTicket"), st.cSerieTicket);
        sello.pon(QStringLiteral("Albaran"), 0);
    }
    if (!e.desglose.codigoCheque.isEmpty())
        sello.pon(QStringLiteral("ChequeRegalo"), e.desglose.codigoCheque);
    // The hooks read the lines as stamped.
    if (c.lineas)
        SellaLineas(*c.lineas, sello.columnas, sello.valores);
    return std::nullopt;
}

// The rows pay what the staged lines add up to: a line booked after the dialog read the table
// is either in the total or not closed.
std::optional<Fin> compruebaTotal(data::CierreEnCurso &c)
{
    // What the charge window showed, before the check reckons the staged lines into it.
    const Importe mostrado
        = c.ctx.servicioHestrava ? c.desglose.total + c.desglose.tips : c.desglose.total;
    LineasLeidas staged(*c.lineas);
    auto r = charging::CompruebaImportesCobro(c.desglose, c.ctx, staged);
    if (!r.ok())
        return falloDb(c.db, r);
    if (!r->ok) {
        // The lines as staged add up to other than what the charge window showed: another
        // terminal booked on the table meanwhile, and that is what the person is told.
        LineasLeidas otraVez(*c.lineas);
        const auto total = charging::TotalFilasCobro(c.desglose, c.ctx, otraVez);
        if (!total.ok())
            return falloDb(c.db, total);
        if (*total != mostrado)
            return Fin { data::ResultadoCierre::Rehusado,
                { QStringLiteral("Otro terminal ha %1 una línea a la mesa %2 mientras se "
                                 "cobraba: la mesa suma ahora %3. Vuelva a cobrarla...")
                        .arg(*total > mostrado ? QStringLiteral("añadido")
                                               : QStringLiteral("anulado"),
                            c.ctx.mesa, total->toString(2, true)),
                    QStringLiteral("Descuadre de Cobro") },
                {}, {} };
        return Fin { data::ResultadoCierre::Rehusado, r->aviso.value_or(charging::avisoImportes()),
            {}, {} };
    }
    return std::nullopt;
}

// The company decision of the document, which the postings read and the stamps write; none when
// the site keeps no company documents.
platform::Result<std::optional<SelloSociedad>> decideSociedad(data::CierreEnCurso &c)
{
    using R = platform::Result<std::optional<SelloSociedad>>;
    if (terminal::Param.lActivadoSociedad == QLatin1String("0"))
        return std::optional<SelloSociedad>();
    const int dpto = c.ctx.departamento;
    int enSociedad = 0, otras = 0;
    auto dia = data::DiaActivoCalendario(Clock::today(), dpto);
    if (!dia.ok())
        return R::failureOf(dia);
    if (*dia) {
        for (const charging::FilaCobro &f : c.desglose.filas) {
            if (f.valor().isZero())
                break;
            auto es = data::EsFormaPagoSociedad(f.codigo.toInt(), dpto);
            if (!es.ok())
                return R::failureOf(es);
            bool enFranja = false;
            if (*es) {
                auto b = data::EnFranjaHorariaB(dpto);
                if (!b.ok())
                    return R::failureOf(b);
                enFranja = *b;
            }
            ++(enFranja ? enSociedad : otras);
        }
    }
    const SelloSociedad sello = selloSociedad(enSociedad, otras, c.estado.lEsAlbaran);
    c.esSociedad = sello.esSociedad;
    return std::optional(sello);
}

// The number, the payments and the closing stamps as one write of the staged rows, which the
// copy makes: nothing between the take and here reads them back from the rows.
std::optional<Fin> sella(data::CierreEnCurso &c, const data::EntradaCierre &e, Sello &sello,
    const std::optional<SelloSociedad> &sociedad)
{
    Db &db = c.db;
    const int dpto = c.ctx.departamento;
    const auto &filas = c.desglose.filas;

    sello.pon(QStringLiteral("Edo"), QStringLiteral("Cobrado"));
    sello.pon(QStringLiteral("IDKuz"), e.idKuz);
    sello.pon(QStringLiteral("Fk_IdCliente"), c.desglose.datosCliente ? e.idCliente : 0);
    sello.pon(QStringLiteral("HoraCierreTicket"), Clock::time());
    if (sociedad) {
        sello.pon(QStringLiteral("TieneSociedad"), sociedad->tieneSociedad ? 1 : 0);
        // The other kind's column only: the number just taken is never among them.
        if (sociedad->ceroTiquet)
            sello.pon(QStringLiteral("N_Tiquet"), 0);
        if (sociedad->ceroAlbaran)
            sello.pon(QStringLiteral("Albaran"), 0);
    }
    if (c.cargoAFront)
        sello.pon(QStringLiteral("CargoAFront"), 1);
    else if (e.lista != data::ListaCopia::Completa)
        // The shorter copies had left the column to Tira's default: it stays so.
        sello.pon(QStringLiteral("CargoAFront"), 0);
    for (qsizetype i = 0; i < c.sellosGancho.columnas.size(); ++i)
        sello.pon(c.sellosGancho.columnas[i], c.sellosGancho.valores[i]);

    // An invitation valued at cost carries the cost, whatever amount was typed.
    if (!e.columnasPago && terminal::Param.lInviCoste != QLatin1String("0")
        && filas[0].tieneMetodo()) {
        auto tipo = data::TipoFormaPago(filas[0].codigo.toInt(), dpto);
        if (!tipo.ok())
            return falloDb(db, tipo);
        if (*tipo == data::Invitacion) {
            sello.pon(QStringLiteral("Imp0Iva"), c.costeMesa.redondea(2).toVariant());
            sello.pon(QStringLiteral("Imp0"), c.costeMesaNeto().toVariant());
        }
    }
    return std::nullopt;
}

// Into Tira with the columns of `lista` and the stamps, then exactly the lines copied leave the
// open table; a line that could not be deleted (another terminal took it) fails the close rather
// than be closed twice. On PostgreSQL all of it goes to the server with the commit.
std::optional<Fin> copia(
    data::CierreEnCurso &c, int staged, const Sello &sello, data::ListaCopia lista)
{
    if (const Status st = data::CopiaLineasATiraAlConfirmar(
            c.db, c.ctx.departamento, c.ctx.mesa, lista, &sello, staged);
        !st.ok())
        return falloDb(c.db, st);
    // The handheld's and the one-touch key's lists leave out the series and the fiscal stamps.
    // A ticket a fiscal link is told of takes them on its copied lines as the full copy gives
    // them, so that the link's marks, the print and the reprint find them.
    if (lista != data::ListaCopia::Terminal && lista != data::ListaCopia::CobroDirecto)
        return std::nullopt;
    if (c.estado.nTiquetActual == 0)
        return std::nullopt;
    QStringList poner;
    QVariantList valores;
    const bool enlace = terminal::Param.lActivadoConexionVeriFactu != 0
        || terminal::Param.lActivadoConexionTicketBAI != 0;
    if (enlace && !c.estado.cSerieTicket.isEmpty()) {
        poner << QStringLiteral("SerieTicket = ?");
        valores << c.estado.cSerieTicket;
    }
    for (qsizetype i = 0; i < c.sellosGancho.columnas.size(); ++i) {
        poner << c.sellosGancho.columnas[i] + QStringLiteral(" = ?");
        valores << c.sellosGancho.valores[i];
    }
    if (poner.isEmpty())
        return std::nullopt;
    valores << c.ctx.departamento << c.ctx.mesa << c.estado.nTiquetActual;
    if (const Status st = c.db.deferExec(
            QStringLiteral(
                "UPDATE Tira SET %1 WHERE Departamento = ? AND Mesa = ? AND N_Tiquet = ? "
                "AND COALESCE(SerieTicket, '') = ''")
                .arg(poner.join(QStringLiteral(", "))),
            valores);
        !st.ok())
        return falloDb(c.db, st);
    return std::nullopt;
}

// After the roll-back: the postings that reached the hotel all the same go into the posting
// log, so that accepting again does not post them twice, and the notice names them; those that
// may have reached it are logged as unconfirmed, for the next close to ask about.
void registraEntregados(Db &db, const data::CierreEnCurso &c, data::ResultadoCierre &out)
{
    if (c.entregados.empty())
        return;
    QStringList hechos;
    QStringList dudosos;
    for (const data::CierreEnCurso::Entregado &en : c.entregados) {
        const hotel::EntregaApunte entrega
            = en.sinConfirmar ? hotel::EntregaApunte::SinConfirmar : hotel::EntregaApunte::Hecha;
        QStringList &nombres = en.sinConfirmar ? dudosos : hechos;
        if (const Status st
            = hotel::RegistraApunteEnVuelo(db, en.clave, en.cargo, c.ctx.mesa, en.fila, entrega);
            !st.ok())
            nombres << QStringLiteral("%1 (sin registrar: %2)")
                           .arg(en.cargo.habitacion, common::TextoFallo(st.error()));
        else
            nombres << QStringLiteral("%1 %2").arg(
                en.cargo.habitacion, en.cargo.importe.toString());
    }
    QStringList textos;
    if (!hechos.isEmpty())
        textos << QStringLiteral("Apuntes ya entregados al Front Office, que no se "
                                 "repetirán al cobrar de nuevo: ")
                + hechos.join(QStringLiteral(", "));
    if (!dudosos.isEmpty())
        textos << QStringLiteral("Apuntes sin confirmar por el Front Office, que se preguntarán "
                                 "al cobrar de nuevo: ")
                + dudosos.join(QStringLiteral(", "));
    const QString texto = textos.join(QLatin1Char('\n'));
    out.aviso.mensaje
        = out.aviso.mensaje.isEmpty() ? texto : out.aviso.mensaje + QLatin1Char('\n') + texto;
    if (out.aviso.titulo.isEmpty())
        out.aviso.titulo = hotel::kTituloApunteFront;
}

// Once the transaction has ended: the error rows the postings asked for.
void registraFallosApunte(Db &db, const data::CierreEnCurso &c)
{
    for (const data::CierreEnCurso::FalloApunte &f : c.fallosApunte)
        (void)data::registraErrorOperacion(
            db, f.codigo, f.descripcion, c.estado.nTiquetActual, c.estado.nAlbaranActual);
}

// With `notasCajonVistas`, the table's cash-machine notes were looked for just before.
data::ResultadoCierre cierraMesa(Db &db, const data::EntradaCierre &e, bool notasCajonVistas)
{
    Q_ASSERT(!db.inTransaction());
    // A payment that diverts its charges changes the hotel routes of this close only.
    const terminal::RutasHotelDelCierre rutas;
    // The department's settings, methods and staff are read once for the whole close.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    lecturas.precargaDepartamento(e.ctx.departamento);
    data::CierreEnCurso c { .db = db, .ctx = e.ctx, .desglose = e.desglose };
    data::ResultadoCierre out;

    // Read before the lock, so that the transaction waits on nothing it does not need.
    auto iva = data::DevuelveIva(e.ctx.departamento, false);
    if (!iva.ok()) {
        out.error = iva.error();
        (void)data::registraErrorOperacion(db, iva.code(), iva.error(), 0, 0);
        return out;
    }
    c.factorIva = *iva;

    const auto termina = [&](const Fin &fin) {
        out.tipo = fin.tipo;
        out.aviso = fin.aviso;
        out.error = fin.error;
        out.codigo = fin.codigo;
        out.estado = c.estado;
        out.entregados = c.entregados;
        registraEntregados(db, c, out);
        // A cash machine's notes are settled by the log rows that say what it holds: both in one
        // transaction, so that neither a kill nor a failed row leaves one without the other.
        RegistraConNotasCajon(
            db, c.notasCajon,
            [&] {
                registraFallosApunte(db, c);
                if (fin.tipo == data::ResultadoCierre::Fallido)
                    // The log's own failure must not hide the one it reports.
                    (void)data::registraErrorOperacion(
                        db, fin.codigo, fin.error, c.estado.nTiquetActual, c.estado.nAlbaranActual);
            },
            fin.error.isEmpty() ? fin.aviso.mensaje : fin.error, c.estado.nTiquetActual,
            c.estado.nAlbaranActual);
        return out;
    };

    // A cash-machine note this terminal left unsettled (its log or its clearing failed), or one
    // of this table that a terminal killed while charging it left: the person hears of the money
    // the machine may hold before a machine is asked again. On PostgreSQL the notes live in the
    // same database and the staging's read counts the table's: with none of this terminal's
    // unsettled, the close looks for them only when that count (or an empty table) says so.
    const auto resuelveNotas = [&]() -> std::optional<Fin> {
        auto avisos = ResuelveCobrosCajonDeMesa(db, e.ctx.departamento, e.ctx.mesa);
        if (!avisos.ok())
            return falloDb(db, avisos.error(), avisos.code());
        if (!avisos->isEmpty())
            return Fin { data::ResultadoCierre::Rehusado,
                { avisos->join(QLatin1Char('\n')), kTituloCobroCajon }, {}, {} };
        return std::nullopt;
    };
    const bool notasEnStaging = !notasCajonVistas && db.engine() == platform::Engine::PostgreSQL
        && !HayCobrosCajonPendientes();
    if (!notasCajonVistas && !notasEnStaging)
        if (auto f = resuelveNotas())
            return termina(*f);

    std::optional<Fin> fin;
    Sello sello;
    {
        // This terminal's closes one at a time: a handheld's charge on a worker and the screen's.
        const TurnoCierre turno(db);
        if (!turno.activo())
            return termina(Fin { data::ResultadoCierre::Rehusado, avisoOcupado(), {}, {} });
        // The BEGIN goes with the staging, in its round trip.
        platform::Transaction t(db, platform::Transaction::Begin::WithFirstStatement);
        if (!t.active())
            return termina(falloDb(db, t.error(), db.lastError().code));
        fin = [&]() -> std::optional<Fin> {
            auto staged = stage(c, e.ids);
            if (!staged.ok())
                return falloDb(db, staged);
            if (notasEnStaging && (c.lineas->empty() || c.lineas->front().notasCajonMesa != 0)) {
                Fin f;
                f.notasCajon = true;
                return f;
            }
            if (staged->filas == 0)
                return Fin { data::ResultadoCierre::SinLineas, {}, {}, {} };
            if (auto f = gancho(e.ganchos.desglose, c))
                return f;
            // The total first: the number is taken as late as it can be, since its counter row
            // stays locked to every other terminal of the department until the commit.
            if (auto f = e.columnasPago ? gancho(e.ganchos.importes, c) : compruebaTotal(c))
                return f;
            auto pagos = e.columnasPago ? platform::Result<charging::ColumnasCobro>(*e.columnasPago)
                                        : charging::ColumnasCobroTemporal(c.desglose, c.ctx);
            if (!pagos.ok())
                return falloDb(db, pagos);
            if (auto f = numera(c, e, *staged, *pagos, sello))
                return f;
            if (auto f = gancho(LineasCobradas, c))
                return f;
            const data::GanchosCierre &g = e.ganchos;
            for (const data::Gancho *h : { &g.cajonCashlogy, &g.cajonCashDro, &g.verifactu,
                     &g.ticketBai, &g.cajonSocket, &g.valoresTiquet })
                if (auto f = gancho(*h, c))
                    return f;
            auto sociedad = decideSociedad(c);
            if (!sociedad.ok())
                return falloDb(db, sociedad);
            // The postings go before the stamps, which write their mark on the staged rows: the
            // copy carries it into Tira rather than a second write of the closed lines.
            if (auto f = gancho(g.apuntesFront, c))
                return f;
            if (auto f = sella(c, e, sello, *sociedad))
                return f;
            if (auto f = copia(c, staged->filas, sello, e.lista))
                return f;
            if (auto f = gancho(g.escote, c))
                return f;
            if (auto f = gancho(g.detalleFiscal, c))
                return f;
            if (e.vaciaCopia)
                if (const Status st = data::vaciaStagingAlConfirmar(db); !st.ok())
                    return falloDb(db, st);
            if (const Status st = t.commit(); !st.ok()) {
                if (data::EsMesaCambiada(db.lastError()))
                    return Fin { data::ResultadoCierre::Fallido, {},
                        QStringLiteral("La mesa %1 ha cambiado durante el cobro: no se han "
                                       "copiado y borrado las %2 líneas preparadas")
                            .arg(c.ctx.mesa)
                            .arg(staged->filas),
                        {} };
                return falloDb(db, st);
            }
            return std::nullopt;
        }();
        // Anything but a commit leaves the transaction to roll back here, before the log row.
    }
    if (fin && fin->notasCajon) {
        // Nothing was written: the notes are settled outside the transaction, then the close
        // starts over.
        if (auto f = resuelveNotas())
            return termina(*f);
        return cierraMesa(db, e, true);
    }
    if (fin)
        return termina(*fin);
    // The postings' notes are settled by the commit that wrote their keys.
    QStringList claves;
    for (const data::CierreEnCurso::Entregado &en : c.entregados)
        if (!en.clave.isEmpty())
            claves << en.clave;
    hotel::TerminaApuntesEnVuelo(db, claves);
    TerminaCobrosCajon(db, c.notasCajon);
    registraFallosApunte(db, c);
    // The staged rows take the stamps only when the print reads them, long after the counter
    // is free; most prints read Tira.
    if (e.vaciaCopia)
        data::StagingVaciadoConfirmado(db);
    else
        data::DejaSelloStaged(db, c.ctx.departamento, c.ctx.mesa, sello);
    out.tipo = data::ResultadoCierre::Cerrado;
    out.estado = c.estado;
    out.ofertaBono = c.ofertaBono;
    out.esSociedad = c.esSociedad;
    return out;
}

} // namespace

data::ResultadoCierre CierraMesa(Db &db, const data::EntradaCierre &e)
{
    return cierraMesa(db, e, false);
}

QString AvisoCierreFallido(const QString &mesa, const QString &error)
{
    return QStringLiteral("No se ha podido cerrar la mesa %1; no se ha grabado nada y el error "
                          "queda anotado: %2")
        .arg(mesa.trimmed(), common::TextoFallo(error));
}

} // namespace kuz::charging
