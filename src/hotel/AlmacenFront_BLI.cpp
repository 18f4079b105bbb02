#include "hotel/AlmacenFront.h"

#include "data/lookups/Productos.h"
#include "hotel/AlmacenFront_Comun.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>

#include <vector>

namespace kuz::hotel {

using namespace almacen;
using platform::Clock;
using platform::Db;
using platform::DbfAppender;
using platform::RegistroDbf;

namespace {

const QString kFalloBLI = QStringLiteral("Imposible actualizar el fichero BLI.DBF");
const QString kIndicesBLI = QStringLiteral("Imposible abrir archivo indices BLI.NTX");

// One record of the lines file: a product, or a combined drink's component, with the units of
// the ticket's identical lines summed.
struct LineaAlmacen
{
    int categoria = 0;
    int codigo = 0;
    double unidades = 0;
    Importe precio;
    QString descripcion; // in capitals, at most 50 characters
    Importe pvp() const { return unidades > 0 ? precio : -precio; }
    Importe importe() const { return precio.multiplica(unidades); }
};

// The SELECT of a document's stock lines from `tabla` under `filtro` (bound twice): the
// products, and the components of the combined drinks, each joined with its product (a line
// without one is left out), in booking order. Identical lines (product, units, price,
// department, date, origin, destination and document) make one record whose units are their
// sum, so that no unit is lost.
QString ConsultaLineas(const QString &tabla, const QString &filtro)
{
    return QStringLiteral(
        "SELECT Categoria, Codigo, Unidades, Precio FROM ("
        "SELECT t.Categoria AS Categoria, t.Codigo AS Codigo, SUM(t.Unidades) AS Unidades, "
        "t.Importe AS Precio, MIN(t.Secuencia) AS Orden, 0 AS Parte "
        "FROM %1 t JOIN Productos p ON p.IdCategoria = t.Categoria "
        "AND p.IdProducto = t.Codigo WHERE %2 "
        "GROUP BY t.Categoria, t.Codigo, t.Unidades, t.Importe, t.Departamento, t.Fecha, "
        "t.DptoOrigen, p.DptoDest, t.N_Tiquet, t.Albaran "
        "UNION ALL "
        "SELECT t.CatCombinado, t.CodCombinado, SUM(t.Unidades), t.ImporteCombinado, "
        "MIN(t.Secuencia), 1 FROM %1 t JOIN Productos p "
        "ON p.IdCategoria = t.CatCombinado AND p.IdProducto = t.CodCombinado "
        "WHERE %2 AND t.CatCombinado <> 0 AND t.CodCombinado <> 0 "
        "GROUP BY t.CatCombinado, t.CodCombinado, t.Unidades, t.ImporteCombinado, "
        "t.Departamento, t.Fecha, t.DptoOrigen, p.DptoDest, t.N_Tiquet, t.Albaran"
        ") lineas ORDER BY Orden, Parte")
        .arg(tabla, filtro);
}

Result<std::vector<LineaAlmacen>> LeeLineas(Db &db, const QString &sql, const QVariantList &valores)
{
    auto filas = db.query(sql, valores);
    if (!filas.ok())
        return Result<std::vector<LineaAlmacen>>::failureOf(filas);
    std::vector<LineaAlmacen> lineas;
    for (const QSqlRecord &f : *filas) {
        LineaAlmacen l;
        l.categoria = f.value(0).toInt();
        l.codigo = f.value(1).toInt();
        l.unidades = f.value(2).toDouble();
        auto precio = Importe::fromVariant(f.value(3), Importe());
        if (!precio.ok())
            return Result<std::vector<LineaAlmacen>>::failureOf(precio);
        l.precio = *precio;
        auto d = data::DescripcionProducto(l.categoria, l.codigo);
        if (!d.ok())
            return Result<std::vector<LineaAlmacen>>::failureOf(d);
        l.descripcion = d->toUpper().left(50);
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// The lines of a document in Tira: by the delivery-note number with `porAlbaran`, else by the
// ticket number; while a close of table `mesa` is under way, its staged lines, which reach Tira
// only with its commit.
Result<std::vector<LineaAlmacen>> LineasAlmacen(
    Db &db, int dpto, bool porAlbaran, int numero, const QString &mesa)
{
    const auto consulta = ConsultaLineas;
    static const QString kCerrado = consulta(QStringLiteral("Tira"),
        QStringLiteral("t.Departamento = ? AND CASE WHEN ? = 1 THEN t.Albaran "
                       "ELSE t.N_Tiquet END = ?"));
    static const QString kEnCierre
        = consulta(QStringLiteral("TiraTemp"), QStringLiteral("t.Departamento = ? AND t.Mesa = ?"));
    const int por = porAlbaran ? 1 : 0;
    return mesa.isEmpty() ? LeeLineas(db, kCerrado, { dpto, por, numero, dpto, por, numero })
                          : LeeLineas(db, kEnCierre, { dpto, mesa, dpto, mesa });
}

// What the charge of document `clave` sent the lines file, by its whole key (a credit note's
// number is also a ticket's), with the units turned.
Result<std::vector<LineaAlmacen>> LineasAnuladas(Db &db, const data::ClaveDocumento &clave)
{
    QVariantList valores = clave.valores();
    valores += clave.valores();
    auto lineas = LeeLineas(
        db, ConsultaLineas(QStringLiteral("Tira"), clave.condicion(QStringLiteral("t"))), valores);
    if (!lineas.ok())
        return lineas;
    for (LineaAlmacen &l : lineas.value())
        l.unidades = -l.unidades;
    return lineas;
}

RegistroDbf RegistroBLI(const LineaAlmacen &l, const QString &departFact, const QDate &fecha)
{
    RegistroDbf d;
    d.texto(QStringLiteral("DEPARTFACT"), departFact)
        .fecha(QStringLiteral("FECHA"), fecha)
        .numero(QStringLiteral("HORA"), qint64(HoraMinuto(Clock::now().time())))
        .texto(QStringLiteral("PLATO"), QString::number(l.codigo))
        .texto(QStringLiteral("DESCRIPCIO"), l.descripcion)
        .numero(QStringLiteral("CANTIDAD"), l.unidades)
        .numero(QStringLiteral("PVP"), l.pvp())
        .numero(QStringLiteral("IMPORTE"), l.importe())
        .numero(QStringLiteral("FAM_TACTIL"), qint64(l.categoria))
        .numero(QStringLiteral("PLA_TACTIL"), qint64(l.codigo));
    return d;
}

ResultadoApunte Nada()
{
    ResultadoApunte r;
    r.estado = EstadoApunte::NadaQueApuntar;
    return r;
}

// Each line queued for the hotel side, inside the caller's transaction.
ResultadoApunte EncolaLineas(
    Db &db, const std::vector<LineaAlmacen> &lineas, const QString &departFact)
{
    if (lineas.empty())
        return Nada();
    const QDate fecha = FechaCola();
    for (const LineaAlmacen &l : lineas) {
        auto e = db.exec(
            QStringLiteral("INSERT INTO OperacionesCargosBLI (DEPARTFECH, FECHA, HORA, PLATO, "
                           "DESCRIPCIO, CANTIDAD, PVP, IMPORTE, FAM_TACTIL, PLA_TACTIL, "
                           "PROCESARSQL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            { departFact, fecha, HoraMinuto(Clock::now().time()), l.codigo, l.descripcion,
                l.unidades, l.pvp().toVariant(), l.importe().toVariant(), l.categoria, l.codigo });
        if (!e.ok())
            return ResultadoApunte::fallido(e.error());
    }
    return {};
}

// The records appended to BLI.DBF together, all or none; `indice` keeps bli.ntx. Only a key
// that fails after the write leaves records in the file (deleted from its own on), and the
// answer then says that the roll-back does not take them away.
ResultadoApunte EscribeLineas(const std::vector<LineaAlmacen> &lineas, const QString &departFact,
    bool indice, const QString &avisoApertura)
{
    const QDate fecha = FechaFichero(false);
    auto f = indice ? AbreFichero(terminal::Param.cRutaBLI, QStringLiteral("bli.ntx"))
                    : AbreFichero(terminal::Param.cRutaBLI, {});
    if (!f.ok()) {
        if (f.code() == DbfAppender::kFalloIndice)
            return Falla(kIndicesBLI, kTituloPrograma, {}, f.error());
        return Falla(avisoApertura, kTituloError, kFalloBLI, f.error());
    }
    if (lineas.empty())
        return Nada();
    std::vector<RegistroDbf> registros;
    registros.reserve(lineas.size());
    for (const LineaAlmacen &l : lineas)
        registros.push_back(RegistroBLI(l, departFact, fecha));
    auto e = f.value().append(registros);
    if (!e.ok()) {
        ResultadoApunte r = Falla(avisoApertura, kTituloError, kFalloBLI, e.error());
        r.deshaceRollback = e.code() != DbfAppender::kFalloIndice;
        return r;
    }
    ResultadoApunte r;
    r.deshaceRollback = false;
    return r;
}

} // namespace

ResultadoApunte ApuntaAlmacenBLI(Db &db, const RegistroAlmacen &registro)
{
    const bool porAlbaran = registro.albaran != 0 || registro.ticket == 0;
    const int numero = porAlbaran ? registro.albaran : registro.ticket;
    auto lineas = LineasAlmacen(db, registro.dpto, porAlbaran, numero, registro.mesa);
    if (!lineas.ok())
        return ResultadoApunte::fallido(lineas.error());
    const QString departFact = ClaveDepartamento(registro.dpto) + QLatin1Char(' ')
        + QString::number(registro.ticket == 0 ? registro.albaran : registro.ticket);
    if (EnColaBaseDatos())
        return EncolaLineas(db, *lineas, departFact);
    if (!terminal::activo(terminal::Param.lAdvantage))
        return Nada();
    return EscribeLineas(
        *lineas, departFact, true, QStringLiteral("Imposible actualizar el fichero BLI.DBF..."));
}

ResultadoApunte ApuntaAlmacenBLI2(Db &db, const RegistroAlmacen &registro)
{
    auto lineas = registro.anulado ? LineasAnuladas(db, *registro.anulado)
                                   : LineasAlmacen(db, registro.dpto, false, registro.ticket, {});
    if (!lineas.ok())
        return ResultadoApunte::fallido(lineas.error());
    const QString dpto = ClaveDepartamento(registro.dpto) + QLatin1Char(' ');
    // Queued as the charge queued them, whatever the dBase engine.
    if (EnColaBaseDatos())
        // The queue names a ticket 0 by the last delivery note taken.
        return EncolaLineas(db, *lineas,
            dpto + QString::number(registro.ticket == 0 ? terminal::nAlbaran : registro.ticket));
    if (!terminal::activo(terminal::Param.lAdvantage))
        return Nada();
    // Its records go into bli.ntx too when the folder keeps one: a record the index lacks is one
    // the front office does not find.
    const QFileInfo tabla(platform::Paths::map(terminal::Param.cRutaBLI));
    const bool indice = QFileInfo::exists(
        platform::Paths::findCaseInsensitive(tabla.dir().path(), QStringLiteral("bli.ntx")));
    return EscribeLineas(*lineas, dpto + QString::number(registro.ticket), indice, kImposibleFront);
}

} // namespace kuz::hotel
