#include "charging/DivisionCuenta.h"

#include "charging/ComprobacionesCobro.h"
#include "charging/DesgloseCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Productos.h"
#include "data/mesas/ConsultasMesa.h"
#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "data/tira/Totales.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/verifactu/CierreVerifactu.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"

#include <QSqlRecord>

#include <algorithm>
#include <memory>

namespace kuz::charging {

using platform::Clock;
using platform::Db;
using platform::Engine;
using platform::Result;
using platform::Status;

namespace {

// The leading whole number of a text: 0 when it does not begin with a digit.
qint64 numeroInicial(const QString &texto)
{
    qint64 v = 0;
    for (QChar c : texto) {
        if (!c.isDigit() || v > 100000000)
            break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

// The divided table's code as the layouts find it again (a 16-bit column): 0 when it is out of
// that range.
int mesaEscoteDe(const QString &mesa)
{
    const qint64 v = numeroInicial(mesa);
    return v <= 32767 ? int(v) : 0;
}

Result<bool> libre(Db &db, int departamento, const QString &codigo)
{
    auto estado = data::EstadoMesa(db, codigo, departamento);
    if (!estado.ok())
        return Result<bool>::failureOf(estado);
    return *estado == QLatin1String("Inexistente");
}

// The 52 columns of a line that Escote keeps.
const QString kColumnasEscote = QStringLiteral(
    "Secuencia, Comensales, Categoria, Codigo, Compuesto, Atributo, Orden, Unidades, Importe, "
    "Fecha, Hora, Habitacion, FormadePago, Reserva, Edo, N_Tiquet, Camarero, Nombre, Turno, "
    "\"Desc\", lImpreso, Dto, Tips, Fp0, Imp0, Hab0, Nom0, Fp1, Imp1, Hab1, Nom1, Fp2, Imp2, "
    "Hab2, Nom2, Fp3, Imp3, Hab3, Nom3, Fp4, Imp4, Hab4, Nom4, FpTips, Departamento, Mesa, "
    "DtoClub, IDKuz, Albaran, Moneda, AllInc, Tarifa");

// Lines read once, handed to the charge's totals.
class LineasDadas : public FuenteLineas
{
public:
    explicit LineasDadas(std::vector<LineaCobro> lineas)
        : m_lineas(std::move(lineas))
    { }
    Result<std::vector<LineaCobro>> lineas() override { return m_lineas; }

private:
    std::vector<LineaCobro> m_lineas;
};

} // namespace

Result<data::PartesDeApunte> PartesDeEscote(Db &db, int departamento, const QString &mesa)
{
    using R = Result<data::PartesDeApunte>;
    auto filas = db.query(
        QStringLiteral("SELECT t.Unidades, t.Importe, p.Tipo, p.Por_Comida, p.Por_Bebida, "
                       "p.Por_Otros, p.IdProducto FROM Escote t LEFT JOIN Productos p ON "
                       "p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo "
                       "WHERE t.Departamento = ? AND TRIM(t.Mesa) = ?"),
        { departamento, mesa.trimmed() });
    if (!filas.ok())
        return R::failureOf(filas);
    data::PartesDeApunte pesos {};
    const data::ParteProducto clases[]
        = { data::ParteProducto::Comida, data::ParteProducto::Bebida, data::ParteProducto::Otros };
    for (const QSqlRecord &r : *filas) {
        auto importe = Importe::fromVariant(r.value(1), Importe());
        if (!importe.ok())
            return R::failureOf(importe);
        const Importe linea = importe->multiplica(r.value(0).toDouble());
        const QVariant tipo = r.value(6).isNull() ? QVariant() : r.value(2);
        for (size_t k = 0; k < 3; ++k) {
            auto fr = data::FraccionDeParte(clases[k], tipo, r.value(int(k) + 3));
            if (!fr.ok())
                return R::failureOf(fr);
            pesos[k] += linea.multiplica(*fr);
        }
    }
    return pesos;
}

Result<CobroDivision> CobroDeMesa(Db &db, const EntradaDivision &e)
{
    using R = Result<CobroDivision>;
    LineasMesa mesa(db, e.departamento, e.mesa);
    auto lineas = mesa.lineas();
    if (!lineas.ok())
        return R::failureOf(lineas);
    ContextoVenta ctx;
    ctx.departamento = e.departamento;
    ctx.mesa = e.mesa;
    ctx.camarero = e.camarero;
    ctx.comensales = e.comensales.trimmed().toInt();
    ctx.servicioHestrava = e.servicioHestrava;
    ctx.moneda = e.moneda;
    CobroDivision c;
    for (const LineaCobro &l : *lineas) {
        c.total += l.importeLinea();
        auto neteo = std::find_if(c.neteos.begin(), c.neteos.end(), [&](const auto &n) {
            return n.dto == l.dto && n.noAplicaDto == l.noAplicaDto && n.dtoClub == l.dtoClub;
        });
        if (neteo == c.neteos.end())
            neteo = c.neteos.insert(c.neteos.end(), { l.dto, l.noAplicaDto, l.dtoClub, Importe() });
        neteo->total += l.importeLinea();
    }
    ctx.totalVenta = c.total;
    // Formed twice, as the charging window forms it: with the lines' discounts and without.
    std::vector<LineaCobro> sinDescuento = *lineas;
    for (LineaCobro &l : sinDescuento) {
        l.dto = Importe();
        l.dtoClub = Importe();
    }
    LineasDadas con(std::move(*lineas));
    LineasDadas sin(std::move(sinDescuento));
    auto cobro = TotalFilasCobro(DesgloseCobro {}, ctx, con);
    if (!cobro.ok())
        return R::failureOf(cobro);
    auto bruto = TotalFilasCobro(DesgloseCobro {}, ctx, sin);
    if (!bruto.ok())
        return R::failureOf(bruto);
    c.cobro = *cobro;
    c.descuento = *bruto - *cobro;
    return c;
}

namespace {

data::LineaTira lineaArticulo(const Division &d, const QString &mesa)
{
    data::LineaTira l;
    l.departamento = d.departamento;
    l.mesa = mesa;
    l.categoria = d.articulo.familia;
    l.codigo = d.articulo.articulo;
    l.unidades = 1;
    l.fecha = Clock::today();
    l.hora = Clock::time();
    l.moneda = d.moneda;
    l.idKuz = data::idKuzLinea();
    return l;
}

} // namespace

Result<std::optional<ArticuloEscote>> LeeArticuloEscote(Db &db)
{
    using R = Result<std::optional<ArticuloEscote>>;
    auto fila = db.first(
        QStringLiteral("SELECT FamiliaEscote, ArticuloEscote FROM Configuracion LIMIT 1"));
    if (!fila.ok())
        return R::failureOf(fila);
    ArticuloEscote a;
    if (*fila) {
        a.familia = (*fila)->value(0).toInt();
        a.articulo = (*fila)->value(1).toInt();
    }
    auto existe = data::ExisteProducto(a.familia, a.articulo);
    if (!existe.ok())
        return R::failureOf(existe);
    if (!*existe)
        return std::optional<ArticuloEscote>();
    return std::optional(a);
}

AvisoCobro avisoSinArticulo()
{
    return { QStringLiteral("Debes configurar antes el Articulo para la división"),
        QStringLiteral("Error de configuración") };
}

AvisoCobro avisoPartes()
{
    return { QStringLiteral("El número de cuentas debe ser un número entero mayor que cero"),
        QStringLiteral("División de Cuenta") };
}

std::optional<int> PartesDivision(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    const int n = t.toInt();
    if (n < 1)
        return std::nullopt;
    return n;
}

Importe ImporteParte(Importe total, int partes, const QString &moneda)
{
    return total.divide(partes, moneda == QLatin1String("PTA") ? 0 : 2);
}

std::vector<data::ParteDivision> RepartoDeMesa(Importe cobro, Importe descuento,
    const data::PartesDeApunte &lineas, int partes, const QString &moneda, double figuraIva)
{
    const double factor = figuraIva > 1 ? figuraIva : 1 + figuraIva;
    return data::RepartoDivision(cobro, data::DesglosaIva(cobro, factor).base, descuento, lineas,
        partes, moneda == QLatin1String("PTA"));
}

Importe ImporteDeParte(Importe total, int partes, int i, const QString &moneda)
{
    const auto r = RepartoDeMesa(total, Importe(), {}, partes, moneda, 0);
    return i >= 1 && size_t(i) <= r.size() ? r[size_t(i - 1)].total : Importe();
}

Importe PrecioLineaParte(Importe total, Importe base, double figuraIva)
{
    // Above 1 the prices include VAT; 0 is a department without VAT.
    if (figuraIva > 1 || figuraIva <= 0)
        return total;
    const double factor = 1 + figuraIva;
    const Importe neto = total.divide(factor, 4);
    // The nearest price that reads as the part's base at the cent and is charged its total.
    const auto cuadra = [&](Importe p) {
        return p.redondea(2) == base.redondea(2) && p.multiplica(factor, 2) == total.redondea(2);
    };
    for (qint64 paso = 0; paso <= 100; ++paso)
        for (const qint64 signo : { 1, -1 }) {
            const Importe p = neto + Importe::fromUnits(signo * paso);
            if (cuadra(p))
                return p;
        }
    return neto;
}

Importe DescuentoDeLaParte(
    Importe cobro, Importe descuento, int partes, int i, const QString &moneda)
{
    const auto r = RepartoDeMesa(cobro, descuento, {}, partes, moneda, 0);
    return i >= 1 && size_t(i) <= r.size() ? r[size_t(i - 1)].descuento : Importe();
}

QString TextoParte(Importe total, const QString &textoPartes, const QString &moneda)
{
    auto partes = Importe::fromText(textoPartes.trimmed());
    if (!partes.ok() || *partes <= Importe())
        return QStringLiteral("0");
    const bool pesetas = moneda == QLatin1String("PTA");
    const Importe parte = total.divide(partes->toDouble(), pesetas ? 0 : 2);
    return pesetas ? parte.toString(0, true) : parte.toString(2);
}

namespace {

// Books part `i` on its table, the code IniciaDivision chose, inside the split's transaction.
Status reservaParte(Db &db, const Division &d, int i)
{
    const QString &codigo = d.codigos[i - 1];
    data::LineaTira l = lineaArticulo(d, codigo);
    // The party's covers stay on the divided table: a part seats no one of its own.
    l.comensales = 0;
    l.orden = 1;
    const data::ParteDivision &p = d.repartos.at(size_t(i - 1));
    l.importe = PrecioLineaParte(p.total, p.base, d.figuraIva);
    l.nMesaOrden = data::ordenDeMesa(codigo);
    auto linea = data::insertOpenLine(db, l, i + 1);
    if (!linea.ok())
        return Status::failureOf(linea);
    auto marca = db.exec(
        QStringLiteral("UPDATE TiraAbierta SET Escote = 1, MesaEscote = ?, IdDivisionParte = ?, "
                       "BaseParte = ?, ComidaParte = ?, BebidaParte = ?, OtrosParte = ?, "
                       "DescuentoParte = ?, ComidaNetoParte = ?, BebidaNetoParte = ?, "
                       "OtrosNetoParte = ? WHERE ID = ?"),
        { mesaEscoteDe(d.mesa), d.ids.front(), p.base.toVariant(), p.partes[0].toVariant(),
            p.partes[1].toVariant(), p.partes[2].toVariant(), p.descuento.toVariant(),
            p.netas[0].toVariant(), p.netas[1].toVariant(), p.netas[2].toVariant(), linea->id });
    if (!marca.ok())
        return Status::failureOf(marca);
    return {};
}

} // namespace

Result<QString> CodigoParte(
    Db &db, int departamento, const QString &mesa, int i, const QStringList &tomadas)
{
    const qint64 v = numeroInicial(mesa);
    const QString parte = QString::number(i);
    QString codigo;
    if (v > 9)
        codigo = QString::number(v) + parte;
    else if (!mesa.isEmpty() && mesa.front().isDigit() && !mesa.back().isDigit())
        codigo = mesa.chopped(1);
    else
        codigo = mesa + QLatin1Char('0') + parte;

    auto largos = db.textLengths(QStringLiteral("TiraAbierta"));
    if (!largos.ok())
        return Result<QString>::failureOf(largos);
    const int largo = largos->value(QStringLiteral("mesa"), 0);
    // A code the column cannot hold is refused here, before the split writes anything: the
    // database would refuse it (or, on SQLite, keep it longer than any other table's).
    const auto cabe = [&](const QString &c) -> Result<bool> {
        if (largo > 0 && c.size() > largo)
            return Result<bool>::failure(
                QStringLiteral("La cuenta %1 de la mesa %2 necesita el código «%3», de %4 "
                               "caracteres, y una mesa admite %5: use un código de mesa más "
                               "corto para dividirla")
                    .arg(parte, mesa.trimmed(), c)
                    .arg(c.size())
                    .arg(largo));
        if (tomadas.contains(c))
            return false;
        return libre(db, departamento, c);
    };

    auto r = cabe(codigo);
    if (!r.ok() || *r)
        return r.ok() ? Result<QString>(codigo) : Result<QString>::failureOf(r);
    if (v > 9) {
        const QString segundo = QString::number(v) + parte + parte;
        r = cabe(segundo);
        if (!r.ok() || *r)
            return r.ok() ? Result<QString>(segundo) : Result<QString>::failureOf(r);
    }
    // Another party's table holds the code: the part goes to the next free one after it.
    for (int k = 1; k < 1000; ++k) {
        const QString otro = codigo + QString::number(k);
        r = cabe(otro);
        if (!r.ok())
            return Result<QString>::failureOf(r);
        if (*r)
            return otro;
    }
    return Result<QString>::failure(
        QStringLiteral("No queda ninguna mesa libre para la cuenta %1 de la mesa %2")
            .arg(parte, mesa));
}

Result<Division> IniciaDivision(Db &db, const EntradaDivision &e)
{
    using R = Result<Division>;
    Division d;
    d.departamento = e.departamento;
    d.mesa = e.mesa;
    d.partes = e.partes;
    d.camarero = e.camarero;
    d.moneda = e.moneda;
    d.articulo = e.articulo;

    platform::Transaction t(db);
    if (!t.active())
        return R::failure(t.error(), db.lastError().code);
    // The lines copied are those read here, locked on PostgreSQL until the commit: the close
    // later takes exactly these.
    auto filas = db.query(QStringLiteral("SELECT ID, N_Tiquet FROM TiraAbierta WHERE "
                                         "Departamento = ? AND Mesa = ? ORDER BY Secuencia, ID")
            + (db.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
        { e.departamento, e.mesa });
    if (!filas.ok())
        return R::failureOf(filas);
    int nTiquet = 0;
    QStringList marcas;
    QVariantList valores { e.departamento, e.mesa };
    for (const QSqlRecord &f : *filas) {
        d.ids << f.value(0).toLongLong();
        if (nTiquet == 0)
            nTiquet = f.value(1).toInt();
        marcas << QStringLiteral("?");
        valores << f.value(0);
    }
    if (d.ids.isEmpty())
        return R::failure(QStringLiteral("La mesa %1 no tiene líneas que dividir").arg(e.mesa));
    // Every part's code before anything is written; the department's part bookings wait for
    // this one, since a free code stays free only until its part line is committed.
    if (const Status turno = TurnoPartes(db, e.departamento); !turno.ok())
        return R::failureOf(turno);
    for (int i = 1; i <= e.partes; ++i) {
        auto codigo = CodigoParte(db, e.departamento, e.mesa, i, d.codigos);
        if (!codigo.ok())
            return R::failureOf(codigo);
        d.codigos << *codigo;
    }
    auto cobro = CobroDeMesa(db, e);
    if (!cobro.ok())
        return R::failureOf(cobro);
    d.total = cobro->total;
    d.cobro = cobro->cobro;
    d.descuento = cobro->descuento;
    auto figura = data::DevuelveIva(e.departamento, false);
    if (!figura.ok())
        return R::failureOf(figura);
    d.figuraIva = *figura;
    // The smallest part is the last.
    const Importe ultima = ImporteDeParte(d.cobro, e.partes, e.partes, e.moneda);
    if (d.cobro > Importe() && ultima <= Importe())
        return R::failure(QStringLiteral("No se pueden hacer %1 cuentas de %2")
                              .arg(e.partes)
                              .arg(d.cobro.toString(2)));
    // Each copied row carries what the table is charged and its discount, which the parts'
    // bills share out.
    valores.prepend(d.descuento.toVariant());
    valores.prepend(d.cobro.toVariant());
    auto copia = db.exec(
        QStringLiteral("INSERT INTO Escote (%1, CobroDivision, DtoDivision) SELECT %1, ?, ? FROM "
                       "TiraAbierta WHERE Departamento = ? AND Mesa = ? AND ID IN (%2)")
            .arg(kColumnasEscote, marcas.join(QStringLiteral(", "))),
        valores);
    if (!copia.ok())
        return R::failureOf(copia);
    // Each part's figures once, shared from the table's: its documents and postings add up to
    // the divided table's.
    auto lineas = PartesDeEscote(db, e.departamento, e.mesa);
    if (!lineas.ok())
        return R::failureOf(lineas);
    d.repartos = RepartoDeMesa(d.cobro, d.descuento, *lineas, e.partes, e.moneda, d.figuraIva);

    // What the lines charge is netted under their own discount: every report then finds the
    // divided table at 0, whether it takes the discount off the lines or not.
    for (const CobroDivision::Neteo &n : cobro->neteos) {
        if (n.total.isZero() && d.ids.size() > filas->size())
            continue;
        data::LineaTira l = lineaArticulo(d, e.mesa);
        l.comensales = e.comensales.trimmed().isEmpty() ? 1 : e.comensales.trimmed().toInt();
        l.camarero = e.camarero;
        l.nTiquet = nTiquet;
        l.edo = nTiquet != 0 ? QStringLiteral("Pendiente") : QStringLiteral("Abierta");
        l.importe = -n.total;
        l.habitacion = QVariant();
        l.nMesaOrden = data::ordenDeMesa(e.mesa);
        auto secuencia = data::secuenciaReserva(db, e.departamento, e.mesa);
        if (!secuencia.ok())
            return R::failureOf(secuencia);
        l.orden = *secuencia;
        Result<data::LineaInsertada> offset = data::LineaInsertada();
        auto retenida
            = data::EscribeMesaRetenida(db, e.departamento, e.mesa, terminal::cIDKuz, [&] {
                  offset = data::insertOpenLine(db, l, *secuencia);
                  return offset.ok() ? Status() : Status::failureOf(offset);
              });
        if (!retenida.ok())
            return R::failureOf(retenida);
        if (!*retenida)
            return R::failure(data::kMesaBloqueadaPorOtro);
        // Orden follows the number the line got; the discounts are the lines', the club's too.
        auto marca
            = db.exec(QStringLiteral(
                          "UPDATE TiraAbierta SET Orden = ?, Dto = ?, NoAplicaDto = ?, DtoClub = ? "
                          "WHERE ID = ?"),
                { offset->secuencia, n.dto.toDouble(), n.noAplicaDto ? 1 : 0, n.dtoClub.toVariant(),
                    offset->id });
        if (!marca.ok())
            return R::failureOf(marca);
        d.ids << offset->id;
    }
    // The split is known by its table's first line: the table's lines and offset lines carry it
    // as theirs, each part as the one it pays for, so that the closings share a part like those
    // lines whatever number each document takes.
    auto division = db.exec(QStringLiteral("UPDATE TiraAbierta SET IdDivision = ? WHERE ID IN (%1)")
                                .arg(db.keysSelect()),
        { d.ids.front(), db.keysValue(std::vector<qint64>(d.ids.begin(), d.ids.end())) });
    if (!division.ok())
        return R::failureOf(division);
    // The parts are booked with the offset line: at every moment the open tables owe the bill.
    // A part's table is new: it stays free for the charge that opens it next.
    for (int i = 1; i <= e.partes; ++i) {
        auto parte = data::EscribeMesaRetenida(
            db, d.departamento, d.codigos[i - 1], terminal::cIDKuz,
            [&] { return reservaParte(db, d, i); }, data::RetencionMesa::Sigue);
        if (!parte.ok())
            return R::failureOf(parte);
        if (!*parte)
            return R::failure(data::kMesaBloqueadaPorOtro);
    }
    if (const Status st = t.commit(); !st.ok())
        return R::failureOf(st);
    return d;
}

Status TurnoPartes(Db &db, int departamento)
{
    if (db.engine() != Engine::PostgreSQL)
        return {};
    auto turno = db.query(
        QStringLiteral(
            "SELECT IdDepartamento FROM Departamentos WHERE IdDepartamento = ? FOR UPDATE"),
        { departamento });
    if (!turno.ok())
        return Status::failure(turno.error(), turno.code());
    return {};
}

data::ResultadoCierre CierraDivision(Db &db, const Division &d, const QString &turno,
    bool esAlbaran, const QString &idKuz, const data::Gancho &antesDeCerrar)
{
    data::EntradaCierre e;
    e.ctx.departamento = d.departamento;
    e.ctx.mesa = d.mesa;
    e.ctx.camarero = d.camarero;
    e.ctx.turno = turno;
    e.ctx.moneda = d.moneda;
    e.desglose.total = d.total;
    e.esAlbaran = esAlbaran;
    e.idKuz = idKuz;
    e.lista = data::ListaCopia::Escote;
    e.ids = d.ids;
    // Paid by nothing: the offset line balances it.
    e.columnasPago = data::ColumnasCobro { { QStringLiteral("Turno"), QStringLiteral("Fp0"),
                                               QStringLiteral("Imp0") },
        { turno, 1, Importe().toVariant() } };
    const int dpto = d.departamento;
    const QString mesa = d.mesa;
    e.ganchos.escote = [dpto, mesa, antesDeCerrar](data::CierreEnCurso &c) {
        auto r = c.db.exec(QStringLiteral("DELETE FROM Escote WHERE Departamento = ? AND Mesa = ?"),
            { dpto, mesa });
        if (!r.ok())
            return data::falloGancho(r);
        // The copy writes the split's own columns: the ticket's series and the fiscal stamps go
        // onto its lines here, as a charge's copy carries them (its lines are those of its
        // number, table and payment, without a series yet).
        if (c.estado.nTiquetActual != 0) {
            QStringList poner { QStringLiteral("SerieTicket = ?") };
            QVariantList valores { c.estado.cSerieTicket };
            for (qsizetype i = 0; i < c.sellosGancho.columnas.size(); ++i) {
                poner << c.sellosGancho.columnas[i] + QStringLiteral(" = ?");
                valores << c.sellosGancho.valores[i];
            }
            valores << dpto << mesa << c.estado.nTiquetActual;
            auto sello = c.db.exec(QStringLiteral("UPDATE Tira SET %1 WHERE Departamento = ? AND "
                                                  "Mesa = ? AND N_Tiquet = ? AND "
                                                  "COALESCE(SerieTicket, '') = '' AND Fp0 = 1 "
                                                  "AND ROUND(Imp0, 4) = 0")
                                       .arg(poner.join(QStringLiteral(", "))),
                valores);
            if (!sello.ok())
                return data::falloGancho(sello);
        }
        return antesDeCerrar ? antesDeCerrar(c) : data::RespuestaGancho::sigue();
    };
    // A ticket number of the series like any other: signed and chained under TicketBAI,
    // registered under Verifactu, so that the series keeps no unsigned number. Its document is
    // what the table was paid, nothing: the lines net to 0 by the offset line.
    e.desglose.filas[0].codigo = QStringLiteral("1");
    fiscal::ticketbai::PasoTicketBAI tbai;
    tbai.servicio = &fiscal::ticketbai::servicioVentas();
    fiscal::ticketbai::ConectaTicketBAI(e.ganchos, tbai);
    auto verifactu = std::make_shared<fiscal::verifactu::DatosEnvioVerifactu>();
    e.ganchos.verifactu
        = [registro = fiscal::verifactu::GanchoVerifactu(verifactu)](data::CierreEnCurso &c) {
              c.desglose.total = Importe();
              return registro(c);
          };
    data::ResultadoCierre r = charging::CierraMesa(db, e);
    if (r.tipo == data::ResultadoCierre::Cerrado) {
        fiscal::ticketbai::EnviaTrasCierre(db, tbai);
        fiscal::verifactu::EnviaCierreVerifactu(db, *verifactu);
        for (const auto &a : verifactu->avisos)
            qWarning("Verifactu, mesa dividida %s: %s", qPrintable(mesa), qPrintable(a.mensaje));
    }
    return r;
}

} // namespace kuz::charging
