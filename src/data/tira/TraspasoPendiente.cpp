#include "data/tira/TraspasoPendiente.h"

#include "data/cobro/RepartoDivision.h"
#include "data/tira/LineaTira.h"

#include <QHash>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <tuple>

namespace kuz::data {

using platform::Db;
using platform::Engine;
using platform::Result;
using platform::Savepoint;

namespace {

constexpr int kIntentosNumeracion = 50;

// The columns a copied line carries over; the copy within one department leaves the last two
// (the service date and time) to their defaults. Every other column (the hold, the service
// already charged, the invitation reason) takes its default on the new rows.
const QStringList &columnasCopia()
{
    static const QStringList columnas = QStringList { "Departamento", "Secuencia", "Mesa",
        "Comensales", "Categoria", "Codigo", "Compuesto", "Atributo", "Orden", "Unidades",
        "Importe", "Fecha", "Hora", "Habitacion", "FormadePago", "Reserva", "Edo", "N_Tiquet",
        "Camarero", "Nombre", "Turno", "\"Desc\"", "lImpreso", "Dto", "Tips", "Fp0", "Imp0", "Hab0",
        "Nom0", "Fp1", "Imp1", "Hab1", "Nom1", "Fp2", "Imp2", "Hab2", "Nom2", "Fp3", "Imp3", "Hab3",
        "Nom3", "Fp4", "Imp4", "Hab4", "Nom4", "FpTips", "DtoClub", "IDKuz", "Albaran", "Moneda",
        "Escote", "MesaEscote", "AllInc", "Tarifa", "ImporteReal", "TotalFra", "nMesaOrden",
        "Persona", "CodCombinado", "CatCombinado", "ImporteCombinado", "DescCombinado", "TipoCargo",
        "DtoPersonal", "Abonado", "Donativo", "DptoOrigen", "Suplemento", "TicketB", "NumFraFiscal",
        "Peso", "CargoAFront", "TicketInvitacion", "FK_CODUNIDAD", "TotalServicio",
        "nCopiaPreticket", "Fk_IdCliente", "Imp0Iva", "Imp1Iva", "Imp2Iva", "Imp3Iva", "Imp4Iva",
        "NoImprimir", "TipoIva", "TieneSociedad", "DtoLinea", "DtoLineaCobrado", "SegmentoDto",
        "Fk_CodDescuento", "Comensales2", "NoAplicaDto", "HoraCierreTicket", "Iva", "CamAbreMesa",
        "CamHoraAbreMesa", "EsMensaje", "ID_Origen", "DtoComida", "DtoBebida" }
        + kColumnasDivision + QStringList { "FechaServicio", "HoraServicio" };
    return columnas;
}

// A column given a value of its own on the inserted rows: an SQL expression over the copied
// row `t` and its place `n`, with its bound values in the order of its "?".
struct Valor
{
    QString sql;
    QVariantList valores;
};

// The highest number of the table, the service-charge line's left out or not, and whether the
// table has that line: read inside the transaction, after the hold.
struct Maximos
{
    int base = 0;
    bool servicio = false;
};

Result<Maximos> maximos(Db &db, const MesaDeLineas &m, bool sinServicio)
{
    auto r = db.first(QStringLiteral("SELECT MAX(CASE WHEN Secuencia <> ? OR ? = 0 THEN Secuencia "
                                     "END), MAX(CASE WHEN Secuencia = ? THEN 1 ELSE 0 END) FROM "
                                     "TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { kSecuenciaServicio, sinServicio ? 1 : 0, kSecuenciaServicio, m.departamento, m.mesa });
    if (!r.ok())
        return Result<Maximos>::failureOf(r);
    Maximos x;
    if (r->has_value()) {
        x.base = r->value().value(0).toInt();
        x.servicio = r->value().value(1).toInt() == 1;
    }
    return x;
}

// The copies keep the lines' ties: a copy whose line hangs from another copied line (an option,
// a set-menu dish) hangs from that line's copy, not from the line left behind. Each copy is
// found by the number `inserta` gave it: `base` + its place, 99 stepped over, the
// service-charge line at 99 when `servicio99`.
platform::Status enlazaCopias(
    Db &db, const std::vector<qint64> &ids, const MesaDeLineas &mesa, int base, bool servicio99)
{
    struct Original
    {
        qint64 id = 0;
        int secuencia = 0;
        qint64 origen = 0;
        bool servicio = false;
    };
    std::vector<Original> originales;
    auto st = db.visit(QStringLiteral("SELECT ID, Secuencia, COALESCE(ID_Origen, 0) FROM "
                                      "TiraAbierta WHERE ID IN (%1)")
                           .arg(db.keysSelect()),
        { db.keysValue(ids) }, [&](const platform::RowView &f) {
            const int secuencia = f.value(1).toInt();
            originales.push_back({ f.value(0).toLongLong(), secuencia, f.value(2).toLongLong(),
                servicio99 && secuencia == kSecuenciaServicio });
            return true;
        });
    if (!st.ok())
        return st;
    if (std::none_of(originales.begin(), originales.end(), [&](const Original &o) {
            return o.origen != 0 && std::find(ids.begin(), ids.end(), o.origen) != ids.end();
        }))
        return {};
    std::sort(originales.begin(), originales.end(), [](const Original &a, const Original &b) {
        return std::tie(a.servicio, a.secuencia, a.id) < std::tie(b.servicio, b.secuencia, b.id);
    });
    QHash<int, qint64> copiaPorNumero;
    st = db.visit(QStringLiteral("SELECT ID, Secuencia FROM TiraAbierta WHERE Departamento = ? "
                                 "AND Mesa = ? AND (Secuencia > ? OR Secuencia = ?)"),
        { mesa.departamento, mesa.mesa, base, kSecuenciaServicio },
        [&](const platform::RowView &f) {
            copiaPorNumero.insert(f.value(1).toInt(), f.value(0).toLongLong());
            return true;
        });
    if (!st.ok())
        return st;
    QHash<qint64, qint64> copiaDe;
    for (size_t i = 0; i < originales.size(); ++i) {
        const int orden = int(i) + 1;
        const int numero = originales[i].servicio ? kSecuenciaServicio
                                                  : base + orden
                + (base < kSecuenciaServicio && base + orden >= kSecuenciaServicio ? 1 : 0);
        copiaDe.insert(originales[i].id, copiaPorNumero.value(numero));
    }
    for (const Original &o : originales) {
        const qint64 copia = copiaDe.value(o.id);
        const qint64 origen = copiaDe.value(o.origen);
        if (o.origen == 0 || copia == 0 || origen == 0)
            continue;
        auto r = db.exec(
            QStringLiteral("UPDATE TiraAbierta SET ID_Origen = ? WHERE ID = ?"), { origen, copia });
        if (!r.ok())
            return platform::Status::failureOf(r);
    }
    return {};
}

// Inserts one row per line of `ids` with the copy's columns, each taken from the line unless
// `propios` gives it; numbered base + the line's place among them by number, 99 skipped, and
// the service-charge line kept at 99 when `guardaServicio`. Numbers lost to another terminal
// booking on the table meanwhile are taken again after its lines.
Result<LineasMovidas> inserta(Db &db, const std::vector<qint64> &ids, const MesaDeLineas &mesa,
    bool sinServicioEnBase, const QHash<QString, Valor> &propios, bool conServicio,
    bool guardaServicio)
{
    using R = Result<LineasMovidas>;
    if (!db.inTransaction())
        return R::failure(QStringLiteral("Las líneas solo se copian dentro de una transacción"));
    if (ids.empty())
        return LineasMovidas {};
    QStringList columnas = columnasCopia();
    if (!conServicio)
        columnas = columnas.mid(0, columnas.size() - 2);

    for (int intento = 0; intento < kIntentosNumeracion; ++intento) {
        Savepoint sp(db, QStringLiteral("copia_lineas"));
        if (!sp.active())
            return R::failure(sp.error());
        auto x = maximos(db, mesa, sinServicioEnBase);
        if (!x.ok())
            return R::failureOf(x);
        const bool servicio99 = guardaServicio && !x->servicio;

        QStringList select;
        QVariantList valores;
        for (const QString &c : columnas) {
            if (c == QLatin1String("Secuencia")) {
                // 99 belongs to the service-charge line: the numbers step over it.
                select << QStringLiteral("CASE WHEN n.Servicio = 1 THEN ? ELSE CAST(? AS INTEGER) "
                                         "+ n.Orden + CASE WHEN ? < ? AND ? + n.Orden >= ? THEN 1 "
                                         "ELSE 0 END END");
                valores << kSecuenciaServicio << x->base << x->base << kSecuenciaServicio << x->base
                        << kSecuenciaServicio;
                continue;
            }
            const auto p = propios.constFind(c);
            if (p == propios.cend()) {
                select << QStringLiteral("t.") + c;
            } else {
                select << p->sql;
                valores += p->valores;
            }
        }
        // The service-charge line kept at 99 sorts last, so that the others are numbered 1..n.
        const QString sql = QStringLiteral(
            "INSERT INTO TiraAbierta (%1) SELECT %2 FROM TiraAbierta t JOIN (SELECT ID, "
            "CASE WHEN Secuencia = ? AND ? = 1 THEN 1 ELSE 0 END AS Servicio, ROW_NUMBER() "
            "OVER (ORDER BY CASE WHEN Secuencia = ? AND ? = 1 THEN 1 ELSE 0 END, Secuencia, "
            "ID) AS Orden FROM TiraAbierta WHERE ID IN (%3)) n ON n.ID = t.ID")
                                .arg(columnas.join(QStringLiteral(", ")),
                                    select.join(QStringLiteral(", ")), db.keysSelect());
        const int guarda = servicio99 ? 1 : 0;
        valores << kSecuenciaServicio << guarda << kSecuenciaServicio << guarda
                << db.keysValue(ids);
        auto w = db.exec(sql, valores);
        if (w.ok()) {
            if (const platform::Status enlaza = enlazaCopias(db, ids, mesa, x->base, servicio99);
                !enlaza.ok())
                return R::failureOf(enlaza);
            auto fin = sp.release();
            if (!fin.ok())
                return R::failure(fin.error());
            LineasMovidas hecho;
            hecho.movidas = *w;
            if (*w > 0)
                hecho.primera = x->base + 1 == kSecuenciaServicio ? x->base + 2 : x->base + 1;
            return hecho;
        }
        const bool repetido = db.lastError().isUniqueViolation();
        sp.rollback();
        if (!repetido)
            return R::failureOf(w);
        // Another terminal booked on the table meanwhile: number after its lines.
        if (intento >= 2)
            QThread::usleep(200u * unsigned(std::min(intento, 10)));
    }
    return R::failure(QStringLiteral("No se ha podido dar número a las líneas en la mesa %1: "
                                     "otros terminales ocupan los números una y otra vez. "
                                     "Vuelva a intentarlo.")
                          .arg(mesa.mesa));
}

QString tipado(const char *tipo)
{
    return QStringLiteral("CAST(? AS %1)").arg(QLatin1String(tipo));
}

} // namespace

Result<LineasMovidas> copiaLineasPendientes(
    Db &db, const std::vector<qint64> &ids, const CopiaPendiente &c)
{
    QHash<QString, Valor> propios {
        { QStringLiteral("Departamento"), { tipado("INTEGER"), { c.departamento } } },
        { QStringLiteral("Mesa"), { tipado("VARCHAR(20)"), { c.mesa } } },
        { QStringLiteral("Edo"), { QStringLiteral("'Abierta'"), {} } },
        { QStringLiteral("N_Tiquet"), { QStringLiteral("0"), {} } },
        { QStringLiteral("DptoOrigen"), { tipado("INTEGER"), { c.dptoOrigen } } },
    };
    if (c.mismoDepartamento) {
        propios.insert(QStringLiteral("nMesaOrden"), { tipado("INTEGER"), { c.nMesaOrden } });
        propios.insert(QStringLiteral("Comensales"), { tipado("INTEGER"), { c.comensales } });
        propios.insert(QStringLiteral("Camarero"), { tipado("INTEGER"), { c.camarero } });
        propios.insert(QStringLiteral("Fp0"), { QStringLiteral("0"), {} });
        propios.insert(QStringLiteral("Imp0"), { QStringLiteral("0"), {} });
    }
    return inserta(db, ids, { c.departamento, c.mesa }, true, propios, !c.mismoDepartamento, true);
}

Result<LineasMovidas> anulaLineasPendientes(Db &db, const std::vector<qint64> &ids,
    const MesaDeLineas &mesa, const QTime &hora, bool conServicio, const QString &tipoCargo)
{
    // SQLite would read a text cast to TIME as a number; it stores the bound time as it is.
    const QString horaSql
        = db.engine() == Engine::PostgreSQL ? tipado("TIME") : QStringLiteral("?");
    QHash<QString, Valor> propios {
        { QStringLiteral("Unidades"), { QStringLiteral("-t.Unidades"), {} } },
        { QStringLiteral("Hora"), { horaSql, { hora } } },
    };
    if (!tipoCargo.isEmpty())
        propios.insert(QStringLiteral("TipoCargo"), { tipado("VARCHAR(5)"), { tipoCargo } });
    return inserta(db, ids, mesa, false, propios, conServicio, false);
}

} // namespace kuz::data
