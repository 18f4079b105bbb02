#include "closing/ProcesoZ.h"

#include "closing/AmbitoCierre.h"
#include "closing/FechaNegocio.h"
#include "closing/exportaciones/CargosBCFCierre.h"
#include "closing/exportaciones/Producciones.h"
#include "data/cobro/RepartoDivision.h"
#include "data/lookups/Precios.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/db/EscritoresEsperando.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>

using kuz::platform::Db;
using kuz::platform::Engine;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::RowView;
using kuz::platform::Status;

namespace kuz::closing {

const QStringList &columnasZ()
{
    static const QStringList lista = [] {
        static const char *const nombres[] = {
            "Departamento",
            "Categoria",
            "Codigo",
            "Unidades",
            "Importe",
            "Secuencia",
            "Comensales",
            "Compuesto",
            "Atributo",
            "Orden",
            "Fecha",
            "Hora",
            "Habitacion",
            "FormadePago",
            "Reserva",
            "Edo",
            "N_Tiquet",
            "Camarero",
            "Nombre",
            "Turno",
            "\"Desc\"",
            "lImpreso",
            "Dto",
            "Tips",
            "Fp0",
            "Imp0",
            "Hab0",
            "Nom0",
            "Fp1",
            "Imp1",
            "Hab1",
            "Nom1",
            "Fp2",
            "Imp2",
            "Hab2",
            "Nom2",
            "Fp3",
            "Imp3",
            "Hab3",
            "Nom3",
            "Fp4",
            "Imp4",
            "Hab4",
            "Nom4",
            "FpTips",
            "Mesa",
            "DtoClub",
            "Moneda",
            "AllInc",
            "Albaran",
            "IDKUZ",
            "Tarifa",
            "ImporteReal",
            "nMesaOrden",
            "Persona",
            "CodCombinado",
            "CatCombinado",
            "ImporteCombinado",
            "DescCombinado",
            "TipoCargo",
            "DtoPersonal",
            "Donativo",
            "DptoOrigen",
            "FK_CODUNIDAD",
            "Fk_IdCliente",
            "Imp0Iva",
            "Imp1Iva",
            "Imp2Iva",
            "Imp3Iva",
            "Imp4Iva",
            "TieneSociedad",
            "DtoLinea",
            "DtoLineaCobrado",
            "SegmentoDto",
            "fk_CodDescuento",
            "NoAplicaDto",
            "HoraCierreTicket",
            "ID_OrigenVenta",
            "ID_SegmentoVenta",
            "MotivoInvitacion",
            "MotivoAnulacion",
            "ImporteAbononadoPromocion",
            "DtoPromoAplicado",
            "ChequeRegalo",
            "Huella_TBAI",
            "Signature_TBAI",
            "URL_QR_TBAI",
            "XML_FIRMADO_TBAI",
            "RESPUESTA_TBAI",
            "SerieTicket",
            "NumFraFiscal",
            "CargoAFront",
            "TicketAbona",
            "DtoComida",
            "DtoBebida",
            "EnviadoVerifactu",
            "TicketInvitacion",
        };
        QStringList l;
        for (const char *n : nombres)
            l << QString::fromLatin1(n);
        return l + data::kColumnasDivision;
    }();
    return lista;
}

const char *nombrePaso(PasoZ paso)
{
    switch (paso) {
    case PasoZ::Contador:
        return "contador";
    case PasoZ::Claves:
        return "claves";
    case PasoZ::Bloqueo:
        return "bloqueo";
    case PasoZ::Copia:
        return "copia";
    case PasoZ::Historia:
        return "historia";
    case PasoZ::Borrado:
        return "borrado";
    case PasoZ::Dia:
        return "registros del día";
    case PasoZ::Cobros:
        return "cobros";
    case PasoZ::CargosBCF:
        return "cargos BCF";
    case PasoZ::Producciones:
        return "producciones";
    case PasoZ::Exportaciones:
        return "exportaciones";
    case PasoZ::Limpieza:
        return "limpieza";
    }
    return "";
}

namespace {

// The connection's own staging table: what the day records need of the moved lines, the units
// of each article already summed (with the lines they came from), so that the move writes
// little besides the history.
Status tablaMovidas(Db &db)
{
    return db.sessionTable(QStringLiteral("TiraZVendidas"),
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TiraZVendidas AS SELECT Categoria, Codigo, "
                       "Unidades, N_Tiquet AS Lineas FROM Tira WHERE 1 = 0"));
}

// Empties the staging table. On PostgreSQL a new empty file each time: deleted rows would stay
// in the temporary table, which nothing vacuums, and every later Z would read them again.
Status vacia(Db &db)
{
    auto r
        = db.exec(db.engine() == Engine::PostgreSQL ? QStringLiteral("TRUNCATE TiraZVendidas")
                                                    : QStringLiteral("DELETE FROM TiraZVendidas"));
    if (!r.ok())
        return Status::failureOf(r);
    return {};
}

// The staged units of each article, from the lines `%2` (of the alias `%1`).
const QString kVendidas = QStringLiteral(
    "INSERT INTO TiraZVendidas (Categoria, Codigo, Unidades, Lineas) SELECT "
    "COALESCE(%1Categoria, 0), COALESCE(%1Codigo, 0), SUM(%1Unidades), COUNT(*) FROM %2 GROUP "
    "BY COALESCE(%1Categoria, 0), COALESCE(%1Codigo, 0)");

struct Movimiento
{
    int z = 0;
    int movidas = 0;
};

// The day's takings and, when the terminal keeps stock, the day's movement of each article the
// move takes, in one statement: its first stock row of the date starts from the latest final
// stock, a later Z of the date adds its units, and the final stock is always initial + entries
// - units sold; then each row's cost value at the article's cost.
// also ActualizaInventarioCierre, ActualizaArticuloInventario
Status GrabaVentasDia(Db &db, int departamento, const OpcionesZ &o)
{
    if (!o.cobrado[3].isZero()) {
        const Status st = db.deferExec(QStringLiteral("INSERT INTO VentasDia (Departamento, "
                                                      "Fecha, Manana, Tarde, Noche, TotalTurnos) "
                                                      "VALUES (?, ?, ?, ?, ?, ?)"),
            { departamento, o.fecha, o.cobrado[0].toVariant(), o.cobrado[1].toVariant(),
                o.cobrado[2].toVariant(), o.cobrado[3].toVariant() });
        if (!st.ok())
            return st;
    }
    if (!o.inventario)
        return {};
    static const QString kVendidos = QStringLiteral(
        "SELECT Categoria, Codigo, COALESCE(Unidades, 0) AS Unidades FROM TiraZVendidas");
    auto filas = db.query(
        QStringLiteral(
            "INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, DEPARTAMENTO, DESCPLATO, "
            "ENTRADA, SALIDA, EXISTENCIA_INICIAL, EXISTENCIA_FINAL) SELECT v.Categoria, v.Codigo, "
            "?, ?, p.Descripcion, 0, v.Unidades, COALESCE(v.Previa, 0), COALESCE(v.Previa, 0) - "
            "v.Unidades FROM (SELECT s.Categoria, s.Codigo, s.Unidades, (SELECT "
            "i.EXISTENCIA_FINAL FROM Inventario i WHERE i.IDCATEGORIA = s.Categoria AND "
            "i.IDPRODUCTO = s.Codigo ORDER BY i.Fecha DESC, i.ID DESC LIMIT 1) AS Previa FROM (")
            + kVendidos
            + QStringLiteral(
                ") s) v LEFT JOIN Productos p ON p.IdCategoria = v.Categoria AND p.IdProducto = "
                "v.Codigo WHERE 1 = 1 ON CONFLICT (IDCATEGORIA, IDPRODUCTO, Fecha) DO UPDATE SET "
                "SALIDA = COALESCE(Inventario.SALIDA, 0) + excluded.SALIDA, DESCPLATO = "
                "excluded.DESCPLATO, EXISTENCIA_FINAL = COALESCE(Inventario.EXISTENCIA_INICIAL, "
                "0) + COALESCE(Inventario.ENTRADA, 0) - COALESCE(Inventario.SALIDA, 0) - "
                "excluded.SALIDA RETURNING IDCATEGORIA, IDPRODUCTO, EXISTENCIA_FINAL"),
        { o.fecha, departamento });
    if (!filas.ok())
        return Status::failure(filas.error(), filas.code());
    if (filas->isEmpty())
        return {};
    // The articles' costs, read once.
    auto costes = db.query(QStringLiteral("SELECT p.IdCategoria, p.IdProducto, p.PrecioCoste, "
                                          "p.Coste_Copa FROM Productos p JOIN TiraZVendidas v ON "
                                          "p.IdCategoria = v.Categoria AND p.IdProducto = "
                                          "v.Codigo"));
    if (!costes.ok())
        return Status::failure(costes.error(), costes.code());
    std::map<std::pair<int, int>, const QSqlRecord *> producto;
    for (const QSqlRecord &c : *costes)
        producto[{ c.value(0).toInt(), c.value(1).toInt() }] = &c;
    // Every row's value goes in one statement, as a JSON list bound as one value.
    QString valores;
    valores.reserve(qsizetype(filas->size()) * 40);
    for (const QSqlRecord &f : *filas) {
        const int categoria = f.value(0).toInt(), articulo = f.value(1).toInt();
        const auto it = producto.find({ categoria, articulo });
        const bool hay = it != producto.end();
        auto coste = data::CosteCopa(
            hay, hay ? it->second->value(2) : QVariant(), hay ? it->second->value(3) : QVariant());
        if (!coste.ok())
            return Status::failureOf(coste);
        const Importe valor = coste->multiplica(f.value(2).toDouble(), 2);
        valores += (valores.isEmpty() ? u'[' : u',')
            + QStringLiteral("{\"c\":%1,\"p\":%2,\"v\":%3}")
                  .arg(categoria)
                  .arg(articulo)
                  .arg(valor.toSqlText());
    }
    valores += u']';
    static const QString kValores = QStringLiteral(
        "(SELECT json_extract(value, '$.c') AS c, json_extract(value, '$.p') AS p, "
        "json_extract(value, '$.v') AS v FROM json_each(?))");
    const QString de = db.engine() == Engine::PostgreSQL
        ? QStringLiteral("json_to_recordset(CAST(? AS JSON)) AS v(c INT, p INT, v NUMERIC)")
        : kValores + QStringLiteral(" AS v");
    return db.deferExec(QStringLiteral("UPDATE Inventario SET PRECIO_COSTE = v.v FROM ") + de
            + QStringLiteral(" WHERE Inventario.IDCATEGORIA = v.c AND Inventario.IDPRODUCTO = "
                             "v.p AND Inventario.Fecha = ?"),
        { valores, o.fecha });
}

// The department's next Z number, taken by one statement in the Z's transaction (its row then
// stays locked until the end, so a second Z of the department waits here, not on the lines). A
// move by hand takes no number but locks the same row, so it and a Z of the department run one
// after the other. With `refImpresa` the number must be the one its report printed.
Result<int> tomaNumero(Db &db, int departamento, std::optional<int> refImpresa, const OpcionesZ &o)
{
    using R = Result<int>;
    if (o.gancho)
        if (auto st = o.gancho(PasoZ::Contador); !st.ok())
            return R::failure(st.error(), st.code());
    if (o.aMano) {
        auto fila = db.first(QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE "
                                            "IdDepartamento = ?")
                + (db.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
            { departamento });
        if (!fila.ok())
            return R::failure(fila.error(), fila.code());
        if (!fila.value())
            return R::failure(QStringLiteral("Departamento %1 inexistente").arg(departamento));
        return kZAMano;
    }
    auto z = db.first(QStringLiteral("UPDATE Departamentos SET ContadorZ = "
                                     "COALESCE(ContadorZ, 0) + 1 WHERE IdDepartamento = ? "
                                     "RETURNING ContadorZ"),
        { departamento });
    if (!z.ok())
        return R::failure(z.error(), z.code());
    if (!z.value())
        return R::failure(QStringLiteral("Departamento %1 inexistente").arg(departamento));
    const int numero = z.value()->value(0).toInt();
    if (refImpresa && numero != *refImpresa)
        return R::failure(kErrorCierre
            + QStringLiteral(": la Z %1 impresa ya la ha hecho otro terminal").arg(*refImpresa));
    return numero;
}

// On PostgreSQL the move is planned for the values it is given: it joins thousands of keys, and
// the generic plan a reused statement falls back to after five runs counts them as ten and looks
// each line up by its key (twice the time of the move). The statements after it go back to the
// server's own choice: planning each of the summary records' thousand writes again costs more
// than the writes.
Status planesPorValores(Db &db, bool porValores)
{
    if (db.engine() != Engine::PostgreSQL)
        return {};
    auto r = db.exec(porValores ? QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan")
                                : QStringLiteral("SET LOCAL plan_cache_mode TO DEFAULT"));
    return r.ok() ? Status() : Status::failureOf(r);
}

// The lines `lineas` out of Tira into the history under `numero`, stamped `hora`, and with
// `inventario` their units staged for the stock rows: copied = written = deleted = the keys, or
// the Z's error.
Result<int> mueveLineas(Db &db, const PeticionCierre &peticion, int departamento,
    const std::vector<qint64> &lineas, int numero, const QTime &hora, bool inventario,
    const OpcionesZ &o)
{
    using R = Result<int>;
    auto paso = [&](PasoZ p) { return o.gancho ? o.gancho(p) : Status(); };
    auto falla = [](const auto &r) { return R::failure(r.error(), r.code()); };

    if (auto st = paso(PasoZ::Claves); !st.ok())
        return falla(st);
    // Empty: every Z empties it before it commits, and a roll-back undoes its fill.
    if (inventario) {
        if (auto st = tablaMovidas(db); !st.ok())
            return falla(st);
    }

    // The filter of the request besides the keys: the department, and the terminal when the
    // request is restricted to it. The keys go bound as one value to each statement.
    auto filtro = filtroDe(peticion);
    if (!filtro.ok())
        return falla(filtro);
    filtro.value().departamento = departamento;
    QVariantList porFiltro;
    QString donde = condicion(*filtro, QStringLiteral("t"), porFiltro);
    donde += QStringLiteral(" AND t.ID IN (") + db.keysSelect() + u')';
    porFiltro << db.keysValue(lineas);

    // On PostgreSQL one statement takes the lines out of Tira and writes them to the history
    // (and the staging table), so that no other connection can change them between the copies
    // and the delete; SQLite's write lock is the whole database's, held since BEGIN IMMEDIATE.
    const bool borraAlCopiar = db.engine() == Engine::PostgreSQL;
    // The terminal's identifier goes to the history only when the Z is the terminal's own; a
    // move by hand keeps every column.
    QStringList historia = columnasZ();
    if (!peticion.porTerminal && !o.aMano)
        historia.removeAll(QStringLiteral("IDKUZ"));
    const QString h = historia.join(QStringLiteral(", "));
    if (auto st = paso(PasoZ::Bloqueo); !st.ok())
        return falla(st);

    if (auto st = paso(PasoZ::Copia); !st.ok())
        return falla(st);
    if (auto st = planesPorValores(db, true); !st.ok())
        return falla(st);
    // The business date bound, or each line's own date by hand.
    QVariantList sello { hora, numero };
    if (!o.aMano)
        sello.prepend(o.fecha);
    const auto fechaHotel = [&](const QString &alias) {
        return o.aMano ? alias + QStringLiteral("Fecha") : QStringLiteral("?");
    };
    // The lines taken out of Tira, those written to the history, and those staged.
    Result<int> borradas = Result<int>::failure(QString());
    Result<int> escritas = Result<int>::failure(QString());
    std::optional<Result<int>> copiadas;
    if (borraAlCopiar) {
        // The keys joined as a table, not looked up one by one: given as a value, the planner
        // counts them and hashes them against the department's lines.
        QVariantList conClaves;
        const QString filtroClaves = condicion(*filtro, QStringLiteral("t"), conClaves);
        conClaves.prepend(db.keysValue(lineas));
        auto cuentas = db.first(QStringLiteral("WITH movidas AS (DELETE FROM Tira t USING "
                                               "unnest(CAST(? AS BIGINT[])) AS k(ID)")
                + filtroClaves
                + QStringLiteral(
                    " AND t.ID = k.ID RETURNING t.*), historia AS (INSERT INTO TiraZ (%1, "
                    "FechaHotel, HoraCierre, Z) SELECT %1, %2, ?, ? FROM movidas "
                    "RETURNING 1)")
                      .arg(h, fechaHotel(QString()))
                + (inventario ? QStringLiteral(", copia AS (")
                            + kVendidas.arg(QString(), QStringLiteral("movidas"))
                            + QStringLiteral(" RETURNING Lineas) SELECT (SELECT "
                                             "COALESCE(SUM(Lineas), 0) FROM copia), ")
                              : QStringLiteral(" SELECT 0, "))
                + QStringLiteral("(SELECT COUNT(*) FROM historia), (SELECT COUNT(*) FROM movidas)"),
            conClaves + sello);
        if (!cuentas.ok())
            return falla(cuentas);
        if (!*cuentas)
            return R::failure(kErrorCierre);
        if (inventario)
            copiadas = Result<int>(cuentas.value()->value(0).toInt());
        escritas = cuentas.value()->value(1).toInt();
        borradas = cuentas.value()->value(2).toInt();
    } else if (inventario) {
        const QString sql = kVendidas.arg(QStringLiteral("t."), QStringLiteral("Tira t") + donde);
        if (auto st = db.exec(sql, porFiltro); !st.ok())
            return falla(st);
        auto lineas
            = db.scalar(QStringLiteral("SELECT COALESCE(SUM(Lineas), 0) FROM TiraZVendidas"));
        if (!lineas.ok())
            return falla(lineas);
        copiadas = Result<int>(lineas->toInt());
    }
    if (copiadas && !copiadas->ok())
        return falla(*copiadas);

    if (auto st = paso(PasoZ::Historia); !st.ok())
        return falla(st);
    if (!borraAlCopiar) {
        QStringList deTira;
        for (const QString &c : historia)
            deTira << QStringLiteral("t.") + c;
        escritas = db.exec(
            QStringLiteral("INSERT INTO TiraZ (%1, FechaHotel, HoraCierre, Z) "
                           "SELECT %2, %3, ?, ? FROM Tira t")
                    .arg(h, deTira.join(QStringLiteral(", ")), fechaHotel(QStringLiteral("t.")))
                + donde,
            sello + porFiltro);
    }
    if (!escritas.ok())
        return falla(escritas);
    if (*escritas != int(lineas.size()))
        return R::failure(kErrorCierre
            + QStringLiteral(": %1 de las %2 líneas del informe ya no están en Tira")
                  .arg(int(lineas.size()) - *escritas)
                  .arg(lineas.size()));

    if (auto st = paso(PasoZ::Borrado); !st.ok())
        return falla(st);
    if (!borraAlCopiar)
        borradas = db.exec(QStringLiteral("DELETE FROM Tira AS t") + donde, porFiltro);
    if (!borradas.ok())
        return falla(borradas);
    const int enCopia = copiadas ? **copiadas : *escritas;
    if (*borradas != *escritas || enCopia != *escritas)
        return R::failure(kErrorCierre
            + QStringLiteral(": copiadas %1, a la historia %2, borradas %3")
                  .arg(enCopia)
                  .arg(*escritas)
                  .arg(*borradas));

    if (auto st = planesPorValores(db, false); !st.ok())
        return falla(st);
    return *escritas;
}

// The exports whose switch is on, as the export log names them.
QStringList exportacionesActivas(const OpcionesZ &o)
{
    QStringList tipos;
    for (const ExportacionZ &e : o.exportaciones)
        if (e.activa && e.activa())
            tipos << QString::fromLatin1(e.tipo);
    return tipos;
}

// The day records of the Z `numero` of a department, over its lines in the history (the stock
// rows over the staging table): the takings, the day payments, the summary records, the
// production row and the exports `tipos` noted pending.
Status registrosDia(
    Db &db, int departamento, int numero, const OpcionesZ &o, const QStringList &tipos)
{
    auto paso = [&](PasoZ p) { return o.gancho ? o.gancho(p) : Status(); };
    auto falla = [](const auto &r) { return Status::failure(r.error(), r.code()); };

    if (auto st = paso(PasoZ::Dia); !st.ok())
        return falla(st);
    if (auto st = GrabaVentasDia(db, departamento, o); !st.ok())
        return falla(st);

    if (auto st = paso(PasoZ::Cobros); !st.ok())
        return falla(st);
    // The day payments of this date belong to this Z.
    const Status cobros = db.deferExec(QStringLiteral("UPDATE PMS_COBROS_DIA SET Z = ? WHERE "
                                                      "DEPARTAMENTO = ? AND FECHA = ? AND Z IS "
                                                      "NULL"),
        { numero, departamento, o.fecha });
    if (!cobros.ok())
        return falla(cobros);

    // What goes to the hotel and the back office is decided here, over exactly the moved lines
    // (the Z's own in TiraZ): the summary records and the production row are written with the move;
    // the files and postings are noted pending and go out after the commit.
    const ZCerrada cerrada { numero, departamento, o.fecha };
    if (auto st = paso(PasoZ::CargosBCF); !st.ok())
        return falla(st);
    // One read of the lines serves both when both are on.
    LineasProduccion leidas;
    if (o.cargosBCFDia || o.cargosBCFCierre) {
        if (auto st = GrabaCargosBCFZ(db, cerrada, o.cargosBCFDia, o.cargosBCFCierre,
                o.produccion ? &leidas : nullptr, o.selloBCF);
            !st.ok())
            return falla(st);
    }
    if (auto st = paso(PasoZ::Producciones); !st.ok())
        return falla(st);
    if (o.produccion) {
        if (auto st = GrabaProduccionZ(db, cerrada, &leidas, o.costePersonal); !st.ok())
            return falla(st);
    }
    if (auto st = paso(PasoZ::Exportaciones); !st.ok())
        return falla(st);
    for (const QString &tipo : tipos) {
        if (auto st = AnotaExportacionZ(db, cerrada, tipo); !st.ok())
            return falla(st);
    }

    if (auto st = paso(PasoZ::Limpieza); !st.ok())
        return falla(st);
    if (o.inventario) {
        if (auto st = vacia(db); !st.ok())
            return falla(st);
    }
    return {};
}

// Everything of the Z of a department after its number, in the caller's one transaction: the
// lines, the day records, the summaries, the production row and the exports noted.
Result<Movimiento> mueve(Db &db, const PeticionCierre &peticion, int departamento,
    const std::vector<qint64> &lineas, int numero, const OpcionesZ &o)
{
    using R = Result<Movimiento>;
    const QTime ahora = platform::Clock::time();
    auto movidas = mueveLineas(db, peticion, departamento, lineas, numero,
        QTime(ahora.hour(), ahora.minute(), ahora.second()), o.inventario && !o.aMano, o);
    if (!movidas.ok())
        return R::failure(movidas.error(), movidas.code());
    if (o.aMano)
        return Movimiento { numero, *movidas };
    if (auto st = registrosDia(db, departamento, numero, o, exportacionesActivas(o)); !st.ok())
        return R::failure(st.error(), st.code());
    return Movimiento { numero, *movidas };
}

} // namespace

namespace {

// Lines of the Z's filter, in the department, still in Tira.
int quedanEnTira(Db &db, const PeticionCierre &peticion, int departamento)
{
    auto filtro = filtroDe(peticion);
    if (!filtro.ok())
        return 0;
    filtro.value().departamento = departamento;
    QVariantList valores;
    const QString donde = condicion(*filtro, QString(), valores);
    auto quedan = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tira") + donde, valores);
    return quedan.ok() ? quedan->toInt() : 0;
}

} // namespace

namespace {

// SQLite's waiting writers try for the lock each millisecond, and would lose it to the next
// batch taken at once: a pause lets them in, for as long as this process's writers still wait
// (the handhelds' workers), within a bound that keeps the Z going under a steady stream of them.
void cedeElTurno()
{
    constexpr int kPausaMs = 1, kPausaMaximaMs = 50;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPausaMs));
    for (int esperado = kPausaMs; esperado < kPausaMaximaMs && platform::escritoresEsperando() > 0;
         ++esperado)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The lines one transaction of this Z moves; 0 for all of them.
int lineasPorTramo(const Db &db, const OpcionesZ &o)
{
    if (o.aMano)
        return 0;
    if (o.lineasPorTramo)
        return std::max(0, *o.lineasPorTramo);
    return db.engine() == Engine::SQLite ? kLineasPorTramoSQLite : 0;
}

// What the batches after the first need of the Z's request and options, kept in the row.
QString datosEnCurso(const PeticionCierre &p, const OpcionesZ &o)
{
    nlohmann::json j;
    j["porTerminal"] = p.porTerminal;
    j["idKuz"] = p.idKuz.toStdString();
    j["porCamarero"] = p.porCamarero;
    j["sinCamarero"] = p.sinCamarero;
    j["camarero"] = p.camarero;
    nlohmann::json cobrado = nlohmann::json::array();
    for (const Importe &i : o.cobrado)
        cobrado.push_back(i.toSqlText().toStdString());
    j["cobrado"] = cobrado;
    j["inventario"] = o.inventario;
    j["cargosBCFDia"] = o.cargosBCFDia;
    j["cargosBCFCierre"] = o.cargosBCFCierre;
    j["produccion"] = o.produccion;
    j["costePersonal"] = o.costePersonal
        ? nlohmann::json(o.costePersonal->toSqlText().toStdString())
        : nlohmann::json();
    nlohmann::json tipos = nlohmann::json::array();
    for (const QString &t : exportacionesActivas(o))
        tipos.push_back(t.toStdString());
    j["exportaciones"] = tipos;
    // The summary records as this terminal would write them now.
    j["cargosBCFConexion"] = terminal::Param.lActivaconexionLobcargoBBDD != 0;
    j["monedaBCF"] = terminal::cMonedaDpto.toStdString();
    return QString::fromStdString(j.dump());
}

struct EnCurso
{
    PeticionCierre peticion;
    OpcionesZ opciones;
    QStringList exportaciones;
};

Result<EnCurso> leeDatosEnCurso(const QString &texto)
{
    using R = Result<EnCurso>;
    const nlohmann::json j = nlohmann::json::parse(texto.toStdString(), nullptr, false);
    const auto importe = [](const nlohmann::json &v) {
        return Importe::fromText(QString::fromStdString(v.get<std::string>()));
    };
    if (!j.is_object() || !j.contains("cobrado") || !j["cobrado"].is_array()
        || j["cobrado"].size() != 4)
        return R::failure(kErrorCierre + QStringLiteral(": los datos de la Z en curso no se leen"));
    EnCurso e;
    e.peticion.z = true;
    e.peticion.todos = true;
    e.peticion.porTerminal = j.value("porTerminal", false);
    e.peticion.idKuz = QString::fromStdString(j.value("idKuz", std::string()));
    e.peticion.porCamarero = j.value("porCamarero", false);
    e.peticion.sinCamarero = j.value("sinCamarero", false);
    e.peticion.camarero = j.value("camarero", 0);
    for (size_t k = 0; k < 4; ++k) {
        auto i = importe(j["cobrado"][k]);
        if (!i.ok())
            return R::failureOf(i);
        e.opciones.cobrado[k] = *i;
    }
    e.opciones.inventario = j.value("inventario", false);
    e.opciones.cargosBCFDia = j.value("cargosBCFDia", false);
    e.opciones.cargosBCFCierre = j.value("cargosBCFCierre", false);
    e.opciones.produccion = j.value("produccion", false);
    if (j.contains("costePersonal") && j["costePersonal"].is_string()) {
        auto c = importe(j["costePersonal"]);
        if (!c.ok())
            return R::failureOf(c);
        e.opciones.costePersonal = *c;
    }
    e.opciones.selloBCF = SelloBCF { j.value("cargosBCFConexion", false),
        QString::fromStdString(j.value("monedaBCF", std::string())), QString() };
    if (j.contains("exportaciones") && j["exportaciones"].is_array())
        for (const auto &t : j["exportaciones"])
            e.exportaciones << QString::fromStdString(t.get<std::string>());
    return e;
}

// The keys of the department's report cut into batches of whole tickets, each ending at the
// first ticket that brings it to `tamano` lines; every key must still be a line of the Z's
// filter in Tira.
Result<QString> tramosDe(Db &db, const PeticionCierre &peticion, int departamento,
    const std::vector<qint64> &lineas, int tamano)
{
    using R = Result<QString>;
    auto filtro = filtroDe(peticion);
    if (!filtro.ok())
        return R::failureOf(filtro);
    filtro.value().departamento = departamento;
    QVariantList valores;
    const QString donde = condicion(*filtro, QStringLiteral("t"), valores)
        + QStringLiteral(" AND t.ID IN (") + db.keysSelect() + u')';
    valores << db.keysValue(lineas);
    // Thousands of keys: read by position, each written as it comes, with no record made.
    QString texto;
    texto.reserve(qsizetype(lineas.size()) * 8);
    QString numero;
    qsizetype leidas = 0;
    int enTramo = 0;
    std::optional<qint64> tiquet;
    const Status st = db.visit(QStringLiteral("SELECT t.ID, t.N_Tiquet FROM Tira t") + donde
            + QStringLiteral(" ORDER BY t.N_Tiquet, t.ID"),
        valores, [&](const RowView &f) {
            const qint64 n = f.toLongLong(1);
            if (enTramo >= tamano && tiquet != n) {
                texto += u';';
                enTramo = 0;
            } else if (enTramo > 0) {
                texto += u',';
            }
            texto += numero.setNum(f.toLongLong(0));
            tiquet = n;
            ++enTramo;
            ++leidas;
            return true;
        });
    if (!st.ok())
        return R::failure(st.error(), st.code());
    if (leidas != qsizetype(lineas.size()))
        return R::failure(kErrorCierre
            + QStringLiteral(": %1 de las %2 líneas del informe ya no están en Tira")
                  .arg(qsizetype(lineas.size()) - leidas)
                  .arg(lineas.size()));
    return texto;
}

Status anotaEnCurso(Db &db, const PeticionCierre &peticion, int departamento, int numero,
    const std::vector<qint64> &lineas, const OpcionesZ &o, int tamano)
{
    if (auto st = sinZEnCurso(db, departamento); !st.ok())
        return st;
    auto tramos = tramosDe(db, peticion, departamento, lineas, tamano);
    if (!tramos.ok())
        return Status::failureOf(tramos);
    const QDateTime ahora = platform::Clock::now();
    const QTime hora = ahora.time();
    auto r = db.exec(QStringLiteral("INSERT INTO ZEnCurso (Departamento, Z, Fecha, HoraCierre, "
                                    "Terminal, Tramos, Lineas, Movidas, Datos, Inicio) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
        { departamento, numero, o.fecha, QTime(hora.hour(), hora.minute(), hora.second()),
            peticion.idKuz, *tramos, int(lineas.size()), datosEnCurso(peticion, o), ahora });
    if (!r.ok())
        return Status::failureOf(r);
    return {};
}

enum class FinTramo { Ninguna, Movida, Terminada };

struct Tramo
{
    FinTramo fin = FinTramo::Ninguna;
    ZCerrada z;
    int movidas = 0;
};

// The keys of the batch that starts at the count `movidas`, and whether it is the last one.
bool tramoEn(const QString &tramos, int movidas, std::vector<qint64> &claves, bool &ultima)
{
    int desde = 0;
    for (qsizetype inicio = 0; inicio <= tramos.size();) {
        qsizetype fin = tramos.indexOf(u';', inicio);
        if (fin < 0)
            fin = tramos.size();
        const QStringView tramo = QStringView(tramos).mid(inicio, fin - inicio);
        const int enTramo = int(tramo.count(u',')) + (tramo.isEmpty() ? 0 : 1);
        if (desde == movidas) {
            claves.reserve(size_t(enTramo));
            if (!tramo.isEmpty())
                for (const QStringView c : tramo.split(u','))
                    claves.push_back(c.toLongLong());
            ultima = fin == tramos.size();
            break;
        }
        desde += enTramo;
        inicio = fin + 1;
    }
    return desde == movidas && (!claves.empty() || tramos.isEmpty());
}

// After a batch failed and rolled back: its lines that are gone from Tira (deleted outside the
// Z), which no later try brings back; the failure as it was when none is.
template <class F> F sinLineas(Db &db, int departamento, F fallo)
{
    auto fila = db.first(
        QStringLiteral("SELECT Z, Tramos, Movidas FROM ZEnCurso WHERE Departamento = ?"),
        { departamento });
    std::vector<qint64> claves;
    bool ultima = false;
    if (!fila.ok() || !*fila
        || !tramoEn((**fila).value(1).toString(), (**fila).value(2).toInt(), claves, ultima)
        || claves.empty())
        return fallo;
    auto quedan = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Tira WHERE ID IN (") + db.keysSelect() + u')',
        { db.keysValue(claves) });
    if (!quedan.ok() || quedan->toInt() >= int(claves.size()))
        return fallo;
    return F::failure(textoZSinLineas((**fila).value(0).toInt(), departamento,
                          int(claves.size()) - quedan->toInt()),
        kCodigoZSinLineas);
}

// The next batch of the department's Z in progress, inside the caller's transaction: the row
// read under the write lock, the batch at the count it holds moved, and the count advanced or,
// at the last batch, the day records written and the row gone.
Result<Tramo> siguienteTramo(Db &db, int departamento, const std::function<Status(PasoZ)> &gancho)
{
    using R = Result<Tramo>;
    auto fila = db.first(QStringLiteral("SELECT Z, Fecha, HoraCierre, Tramos, Movidas, Datos FROM "
                                        "ZEnCurso WHERE Departamento = ?")
            + (db.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
        { departamento });
    if (!fila.ok())
        return R::failure(fila.error(), fila.code());
    if (!*fila)
        return Tramo {};
    const QSqlRecord &f = **fila;
    const int numero = f.value(0).toInt();
    const QDate fecha = Db::toDate(f.value(1));
    const QTime hora = Db::toTime(f.value(2));
    const QString tramos = f.value(3).toString();
    const int movidas = f.value(4).toInt();
    auto datos = leeDatosEnCurso(f.value(5).toString());
    if (!datos.ok())
        return R::failureOf(datos);

    std::vector<qint64> claves;
    bool ultima = false;
    if (!tramoEn(tramos, movidas, claves, ultima))
        return R::failure(kErrorCierre
            + QStringLiteral(": la Z %1 en curso no tiene tramo en la línea %2")
                  .arg(numero)
                  .arg(movidas));

    OpcionesZ o = datos->opciones;
    o.fecha = fecha;
    o.gancho = gancho;
    o.selloBCF->hora = hora.toString(QStringLiteral("hhmm"));
    auto n = mueveLineas(db, datos->peticion, departamento, claves, numero, hora, false, o);
    if (!n.ok())
        return R::failure(n.error(), n.code());
    const Tramo hecha { ultima ? FinTramo::Terminada : FinTramo::Movida,
        { numero, departamento, fecha }, *n };
    if (!ultima) {
        auto r = db.exec(QStringLiteral("UPDATE ZEnCurso SET Movidas = ? WHERE Departamento = ? "
                                        "AND Movidas = ?"),
            { movidas + *n, departamento, movidas });
        if (!r.ok())
            return R::failure(r.error(), r.code());
        if (*r != 1)
            return R::failure(kErrorCierre);
        return hecha;
    }
    // The last batch: the stock rows over every line of the Z in the history.
    if (o.inventario) {
        if (auto st = tablaMovidas(db); !st.ok())
            return R::failure(st.error(), st.code());
        auto r = db.exec(
            kVendidas.arg(QString(), QStringLiteral("TiraZ WHERE Z = ? AND Departamento = ?")),
            { numero, departamento });
        if (!r.ok())
            return R::failure(r.error(), r.code());
    }
    if (auto st = registrosDia(db, departamento, numero, o, datos->exportaciones); !st.ok())
        return R::failure(st.error(), st.code());
    auto r = db.exec(QStringLiteral("DELETE FROM ZEnCurso WHERE Departamento = ? AND Movidas = ?"),
        { departamento, movidas });
    if (!r.ok())
        return R::failure(r.error(), r.code());
    if (*r != 1)
        return R::failure(kErrorCierre);
    return hecha;
}

// The department's Z in progress, one batch a transaction until its row is gone: the Z when
// this runner wrote its last batch.
Result<std::optional<ZCerrada>> correTramos(
    Db &db, int departamento, const std::function<Status(PasoZ)> &gancho)
{
    using R = Result<std::optional<ZCerrada>>;
    for (;;) {
        if (db.engine() == Engine::SQLite)
            cedeElTurno();
        Result<Tramo> p = Result<Tramo>::failure(QString());
        {
            platform::Transaction t(db);
            if (!t.active())
                return R::failure(t.error());
            p = siguienteTramo(db, departamento, gancho);
            if (p.ok() && p->fin != FinTramo::Ninguna)
                if (auto st = t.commit(); !st.ok())
                    p = Result<Tramo>::failure(st.error(), st.code());
        }
        if (!p.ok())
            return sinLineas(db, departamento, R::failure(p.error(), p.code()));
        if (p->fin == FinTramo::Ninguna)
            return std::optional<ZCerrada>();
        if (p->fin == FinTramo::Terminada)
            return std::optional<ZCerrada>(p->z);
    }
}

} // namespace

QString textoZSinLineas(int z, int departamento, int faltan)
{
    return QStringLiteral("La Z %1 del Departamento %2 no puede terminar de pasar sus líneas al "
                          "histórico: %3 de ellas ya no están en Tira. Avise al servicio técnico")
        .arg(z)
        .arg(departamento)
        .arg(faltan);
}

Result<std::vector<ZCerrada>> terminaZEnCurso(
    Db &db, std::optional<int> departamento, const std::function<Status(PasoZ)> &gancho)
{
    using R = Result<std::vector<ZCerrada>>;
    auto filas = departamento
        ? db.query(QStringLiteral("SELECT Departamento, Z FROM ZEnCurso WHERE Departamento = ?"),
            { *departamento })
        : db.query(QStringLiteral("SELECT Departamento, Z FROM ZEnCurso ORDER BY Departamento"));
    if (!filas.ok())
        return data::falloLimpio<R>(filas);
    std::vector<ZCerrada> terminadas;
    for (const QSqlRecord &f : *filas) {
        const int dpto = f.value(0).toInt();
        auto z = correTramos(db, dpto, gancho);
        if (!z.ok()) {
            (void)data::registraErrorOperacion(db, z.code(), z.error(), 0, 0);
            return R::failure(z.code() == kCodigoZSinLineas
                    ? z.error()
                    : textoZEnCurso(f.value(1).toInt(), dpto),
                z.code());
        }
        if (*z)
            terminadas.push_back(**z);
    }
    return terminadas;
}

ResultadoZDepartamentos procesoZ(Db &db, const PeticionCierre &peticion,
    std::vector<ZDepartamento> departamentos, const OpcionesZ &opciones)
{
    ResultadoZDepartamentos res;
    auto registra = [&](const QString &codigo, const QString &texto) {
        res.error = texto;
        (void)data::registraErrorOperacion(db, codigo, texto, 0, 0);
        return res;
    };
    if (auto id = identificadorTerminal(peticion.idKuz); !id.ok())
        return registra(QString(), id.error());
    std::sort(departamentos.begin(), departamentos.end(),
        [](const ZDepartamento &a, const ZDepartamento &b) {
            return a.departamento < b.departamento;
        });
    for (const ZDepartamento &d : departamentos)
        if (!d.fecha.isValid())
            return registra(QString(), kSinFechaHotel);
    auto de = [&](const ZDepartamento &d) {
        OpcionesZ o = opciones;
        o.aMano = false;
        o.fecha = d.fecha;
        o.cobrado = d.cobrado;
        o.costePersonal = d.costePersonal;
        return o;
    };

    // A site's day larger than a batch moves in several transactions: the first takes every
    // number, notes each department's Z in progress and moves the first batch.
    const int tamano = lineasPorTramo(db, opciones);
    size_t total = 0;
    for (const ZDepartamento &d : departamentos)
        total += d.lineas.size();
    const bool enTramos = tamano > 0 && total > size_t(tamano);
    Status hecho;
    {
        platform::Transaction t(db);
        if (!t.active())
            return registra(QString(), t.error());
        // Every number first: two such Zs at once queue on the lowest department's counter.
        std::vector<int> numeros;
        for (size_t i = 0; hecho.ok() && i < departamentos.size(); ++i) {
            const ZDepartamento &d = departamentos[i];
            auto n = tomaNumero(db, d.departamento, std::nullopt, de(d));
            if (!n.ok()) {
                hecho = Status::failure(n.error(), n.code());
                break;
            }
            numeros.push_back(*n);
        }
        for (size_t i = 0; hecho.ok() && tamano > 0 && i < departamentos.size(); ++i) {
            const ZDepartamento &d = departamentos[i];
            hecho = enTramos
                ? anotaEnCurso(db, peticion, d.departamento, numeros[i], d.lineas, de(d), tamano)
                : sinZEnCurso(db, d.departamento);
            if (enTramos)
                res.cerradas.push_back({ numeros[i], d.departamento, d.fecha });
        }
        if (hecho.ok() && enTramos && !departamentos.empty()) {
            auto p = siguienteTramo(db, departamentos.front().departamento, opciones.gancho);
            if (!p.ok())
                hecho = Status::failure(p.error(), p.code());
        }
        for (size_t i = 0; hecho.ok() && !enTramos && i < departamentos.size(); ++i) {
            const ZDepartamento &d = departamentos[i];
            auto m = mueve(db, peticion, d.departamento, d.lineas, numeros[i], de(d));
            if (!m.ok()) {
                hecho = Status::failure(m.error(), m.code());
                break;
            }
            res.cerradas.push_back({ m->z, d.departamento, d.fecha });
            res.movidas += m->movidas;
        }
        if (hecho.ok())
            hecho = t.commit();
        // Leaving the scope rolls back whatever did not commit, before the log is written.
    }
    if (!hecho.ok()) {
        res.cerradas.clear();
        res.movidas = 0;
        return registra(hecho.code(), hecho.error());
    }
    for (size_t i = 0; enTramos && i < departamentos.size(); ++i) {
        const int dpto = departamentos[i].departamento;
        auto resto = correTramos(db, dpto, opciones.gancho);
        if (!resto.ok()) {
            (void)data::registraErrorOperacion(db, resto.code(), resto.error(), 0, 0);
            res.enCurso = true;
            res.error = resto.code() == kCodigoZSinLineas ? resto.error()
                                                          : textoZEnCurso(res.cerradas[i].z, dpto);
            // The departments before it are complete: their exports are still due.
            res.cerradas.resize(i);
            return res;
        }
        if (*resto)
            res.ultimoTramo.push_back(**resto);
        res.movidas += int(departamentos[i].lineas.size());
    }
    if (!enTramos)
        res.ultimoTramo = res.cerradas;
    res.hecha = true;
    for (const ZDepartamento &d : departamentos)
        res.quedan += quedanEnTira(db, peticion, d.departamento);
    return res;
}

ResultadoZ procesoZ(Db &db, const PeticionCierre &peticion, int departamento,
    const std::vector<qint64> &lineas, int refImpresa, const OpcionesZ &opciones)
{
    ResultadoZ res;
    res.z = refImpresa;
    auto registra = [&](const QString &codigo, const QString &texto) {
        res.error = texto;
        (void)data::registraErrorOperacion(db, codigo, texto, 0, 0);
        return res;
    };
    // A terminal identifier that is not a number fails the Z also when it is not restricted.
    if (auto id = identificadorTerminal(peticion.idKuz); !id.ok() && !opciones.aMano)
        return registra(QString(), id.error());
    if (!opciones.fecha.isValid() && !opciones.aMano)
        return registra(QString(), kSinFechaHotel);

    // A day larger than a batch moves in several transactions; the first takes the number.
    const int tamano = lineasPorTramo(db, opciones);
    const bool enTramos = tamano > 0 && qsizetype(lineas.size()) > tamano;
    Result<Movimiento> hecho = Result<Movimiento>::failure(QString());
    {
        platform::Transaction t(db);
        if (!t.active())
            return registra(QString(), t.error());
        auto numero = tomaNumero(db, departamento,
            refImpresa == kSinRefImpresa ? std::nullopt : std::optional<int>(refImpresa), opciones);
        if (!numero.ok())
            hecho = Result<Movimiento>::failure(numero.error(), numero.code());
        else if (enTramos) {
            const Status st
                = anotaEnCurso(db, peticion, departamento, *numero, lineas, opciones, tamano);
            auto p = st.ok() ? siguienteTramo(db, departamento, opciones.gancho)
                             : Result<Tramo>::failure(st.error(), st.code());
            hecho = p.ok() ? Result<Movimiento>(Movimiento { *numero, p->movidas })
                           : Result<Movimiento>::failure(p.error(), p.code());
        } else {
            // The move by hand would take the rest of a Z in progress as its own.
            const Status st
                = tamano > 0 || opciones.aMano ? sinZEnCurso(db, departamento) : Status();
            hecho = st.ok() ? mueve(db, peticion, departamento, lineas, *numero, opciones)
                            : Result<Movimiento>::failure(st.error(), st.code());
        }
        if (hecho.ok()) {
            auto st = t.commit();
            if (!st.ok())
                hecho = Result<Movimiento>::failure(st.error(), st.code());
        }
        // Leaving the scope rolls back whatever did not commit, before the log is written.
    }
    if (!hecho.ok())
        return registra(hecho.code(), hecho.error());
    res.z = hecho->z;
    if (enTramos) {
        // The rest, batch by batch; another terminal may finish it meanwhile.
        auto resto = correTramos(db, departamento, opciones.gancho);
        if (!resto.ok()) {
            (void)data::registraErrorOperacion(db, resto.code(), resto.error(), 0, 0);
            res.enCurso = true;
            res.error = resto.code() == kCodigoZSinLineas ? resto.error()
                                                          : textoZEnCurso(res.z, departamento);
            return res;
        }
        res.movidas = int(lineas.size());
        res.ultimoTramo = resto->has_value();
    } else {
        res.movidas = hecho->movidas;
        res.ultimoTramo = true;
    }
    res.hecha = true;
    if (res.ultimoTramo && opciones.comprometida)
        opciones.comprometida({ res.z, departamento, opciones.fecha });

    // Lines of the Z's filter that other terminals closed meanwhile wait for the next Z.
    res.quedan = quedanEnTira(db, peticion, departamento);
    return res;
}

} // namespace kuz::closing
