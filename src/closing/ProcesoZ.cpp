#include "closing/ProcesoZ.h"

#include "closing/AmbitoCierre.h"
#include "closing/FechaNegocio.h"
#include "closing/exportaciones/CargosBCFCierre.h"
#include "closing/exportaciones/Producciones.h"
#include "data/cobro/RepartoDivision.h"
#include "data/lookups/Precios.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"

#include <QStringList>
#include <QTime>

#include <algorithm>
#include <map>
#include <optional>

using kuz::platform::Db;
using kuz::platform::Engine;
using kuz::platform::Importe;
using kuz::platform::Result;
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

// Everything of the Z of a department after its number: the lines, the day records, the
// summaries, the production row and the exports noted.
Result<Movimiento> mueve(Db &db, const PeticionCierre &peticion, int departamento,
    const std::vector<qint64> &lineas, int numero, const OpcionesZ &o)
{
    using R = Result<Movimiento>;
    auto paso = [&](PasoZ p) { return o.gancho ? o.gancho(p) : Status(); };
    auto falla = [](const auto &r) { return R::failure(r.error(), r.code()); };

    if (auto st = paso(PasoZ::Claves); !st.ok())
        return falla(st);
    // Empty: every Z empties it before it commits, and a roll-back undoes its fill.
    const bool inventario = o.inventario && !o.aMano;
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
    static const QString kVendidas = QStringLiteral(
        "INSERT INTO TiraZVendidas (Categoria, Codigo, Unidades, Lineas) SELECT "
        "COALESCE(%1Categoria, 0), COALESCE(%1Codigo, 0), SUM(%1Unidades), COUNT(*) FROM %2 GROUP "
        "BY COALESCE(%1Categoria, 0), COALESCE(%1Codigo, 0)");
    const QTime ahora = platform::Clock::time();
    // The business date bound, or each line's own date by hand.
    QVariantList sello { QTime(ahora.hour(), ahora.minute(), ahora.second()), numero };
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
    if (o.aMano)
        return Movimiento { numero, *escritas };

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
        if (auto st = GrabaCargosBCFZ(
                db, cerrada, o.cargosBCFDia, o.cargosBCFCierre, o.produccion ? &leidas : nullptr);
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
    for (const ExportacionZ &e : o.exportaciones) {
        if (!e.activa || !e.activa())
            continue;
        if (auto st = AnotaExportacionZ(db, cerrada, QString::fromLatin1(e.tipo)); !st.ok())
            return falla(st);
    }

    if (auto st = paso(PasoZ::Limpieza); !st.ok())
        return falla(st);
    if (o.inventario) {
        if (auto st = vacia(db); !st.ok())
            return falla(st);
    }
    return Movimiento { numero, *escritas };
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
        for (size_t i = 0; hecho.ok() && i < departamentos.size(); ++i) {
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

    Result<Movimiento> hecho = Result<Movimiento>::failure(QString());
    {
        platform::Transaction t(db);
        if (!t.active())
            return registra(QString(), t.error());
        auto numero = tomaNumero(db, departamento,
            refImpresa == kSinRefImpresa ? std::nullopt : std::optional<int>(refImpresa), opciones);
        hecho = numero.ok() ? mueve(db, peticion, departamento, lineas, *numero, opciones)
                            : Result<Movimiento>::failure(numero.error(), numero.code());
        if (hecho.ok()) {
            auto st = t.commit();
            if (!st.ok())
                hecho = Result<Movimiento>::failure(st.error(), st.code());
        }
        // Leaving the scope rolls back whatever did not commit, before the log is written.
    }
    if (!hecho.ok())
        return registra(hecho.code(), hecho.error());
    res.hecha = true;
    res.z = hecho->z;
    res.movidas = hecho->movidas;

    // Lines of the Z's filter that other terminals closed meanwhile wait for the next Z.
    res.quedan = quedanEnTira(db, peticion, departamento);
    return res;
}

} // namespace kuz::closing
