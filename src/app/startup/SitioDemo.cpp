#include "app/startup/SitioDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace kuz::app {

using platform::Db;
using platform::Status;

namespace {

// A document counter and the column of the lines that carries its numbers. Names come from
// this list only.
struct Contador
{
    const char *contador;
    const char *columna;
};
constexpr Contador kContadores[] = {
    { "Tiquet", "N_Tiquet" },
    { "Albaran", "Albaran" },
    { "TicketInvitacion", "TicketInvitacion" },
};
constexpr const char *kTablasLineas[] = { "TiraAbierta", "Tira", "TiraZ" };

// Bar-tab codes run from 100 to 1000 (the sales screen's numbering).
constexpr int kPrimeraMesaBarra = 100;
constexpr int kUltimaMesaBarra = 1000;

Status fallo(const platform::Result<int> &r)
{
    return Status::failureOf(r);
}

// The highest number of `columna` on the lines of each department, over every table of lines.
platform::Result<std::map<int, int>> maximos(Db &db, const QString &columna)
{
    std::map<int, int> out;
    for (const char *tabla : kTablasLineas) {
        const auto filas = db.query(QStringLiteral("SELECT Departamento, MAX(%1) FROM %2 GROUP BY "
                                                   "Departamento")
                                        .arg(columna, QLatin1String(tabla)));
        if (!filas.ok())
            return platform::Result<std::map<int, int>>::failureOf(filas);
        for (const QSqlRecord &r : *filas) {
            int &m = out[r.value(0).toInt()];
            m = std::max(m, r.value(1).toInt());
        }
    }
    return out;
}

// One key of a line "Clave=valor", or "" when the line is no key line.
QString clave(const QByteArray &linea)
{
    const qsizetype igual = linea.indexOf('=');
    if (igual <= 0 || linea.trimmed().startsWith(';'))
        return {};
    return QString::fromLatin1(linea.left(igual)).trimmed();
}

QByteArray valor(const QByteArray &linea)
{
    return linea.mid(linea.indexOf('=') + 1).trimmed();
}

} // namespace

Status fechaSitioDemo(Db &db, const QDateTime &ahora)
{
    const auto filas = db.query(QStringLiteral("SELECT ID, Hora FROM TiraAbierta"));
    if (!filas.ok())
        return Status::failureOf(filas);
    // The documents closed earlier in the day move with the open tables.
    const auto cerradas = db.query(QStringLiteral("SELECT ID, Hora, HoraCierreTicket FROM Tira"));
    if (!cerradas.ok())
        return Status::failureOf(cerradas);
    QTime ultima;
    auto mira = [&ultima](const QVariant &v) {
        const QTime h = v.toTime();
        if (h.isValid() && (!ultima.isValid() || h > ultima))
            ultima = h;
    };
    for (const QSqlRecord &r : *filas)
        mira(r.value(1));
    for (const QSqlRecord &r : *cerradas) {
        mira(r.value(1));
        mira(r.value(2));
    }
    // Lines later than now would be booked in the future: all move back by the same amount.
    // Whole seconds, as the lines are written.
    const QTime ya(ahora.time().hour(), ahora.time().minute(), ahora.time().second());
    const int atras = ultima.isValid() && ultima > ya ? ya.msecsTo(ultima) : 0;
    auto mueve = [atras](const QVariant &v) {
        const QTime h = v.toTime();
        if (!h.isValid())
            return QVariant();
        return QVariant(h.msecsSinceStartOfDay() < atras ? QTime(0, 0) : h.addMSecs(-atras));
    };
    for (const QSqlRecord &r : *cerradas) {
        const auto hecho
            = db.exec(QStringLiteral(
                          "UPDATE Tira SET Fecha = ?, Hora = ?, HoraCierreTicket = ? WHERE ID = ?"),
                { ahora.date(), mueve(r.value(1)), mueve(r.value(2)), r.value(0) });
        if (!hecho.ok())
            return fallo(hecho);
    }
    for (const QSqlRecord &r : *filas) {
        const QTime h = r.value(1).toTime();
        const QVariant id = r.value(0);
        const auto hecho = h.isValid()
            ? db.exec(QStringLiteral("UPDATE TiraAbierta SET Fecha = ?, Hora = ? WHERE ID = ?"),
                { ahora.date(), mueve(r.value(1)), id })
            : db.exec(QStringLiteral("UPDATE TiraAbierta SET Fecha = ? WHERE ID = ?"),
                { ahora.date(), id });
        if (!hecho.ok())
            return fallo(hecho);
    }
    const auto cuadre
        = db.exec(QStringLiteral("UPDATE CUADRE_DIA SET Fecha = ?"), { ahora.date() });
    if (!cuadre.ok())
        return fallo(cuadre);
    // The tax integrations' windows open on the day before: their sample rows are dated then.
    const QDate ayer = ahora.date().addDays(-1);
    for (const char *sql : { "UPDATE TICKETBAI_DETALLE SET Fecha_recepcion = ?, FECHA_ENVIO = ?",
             "UPDATE VERIFACTU_ENVIOS SET Fecha_Expedicion = ?, FechaFactura = ?" }) {
        const auto hecho = db.exec(QString::fromLatin1(sql), { ayer, ayer });
        if (!hecho.ok())
            return fallo(hecho);
    }
    // The closed history ends the day before, its days as far apart as they were.
    const auto ultimo = db.scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
    if (!ultimo.ok())
        return Status::failureOf(ultimo);
    if (const QDate fin = Db::toDate(*ultimo); fin.isValid() && fin != ayer) {
        const qint64 dias = fin.daysTo(ayer);
        const auto historia = db.query(QStringLiteral("SELECT ID, FechaHotel, Fecha FROM TiraZ"));
        if (!historia.ok())
            return Status::failureOf(historia);
        for (const QSqlRecord &r : *historia) {
            const QDate hotel = Db::toDate(r.value(1)), fecha = Db::toDate(r.value(2));
            const Status hecho
                = db.deferExec(QStringLiteral("UPDATE TiraZ SET FechaHotel = ?, Fecha = ? WHERE "
                                              "ID = ?"),
                    { hotel.isValid() ? QVariant(hotel.addDays(dias)) : QVariant(),
                        fecha.isValid() ? QVariant(fecha.addDays(dias)) : QVariant(), r.value(0) });
            if (!hecho.ok())
                return hecho;
        }
        // The month's staff, production, operation, stock and subscribers' rows go with it.
        for (const auto &[tabla, clave] :
            { std::pair { "ControlPresencia", "PK_Presencia" },
                std::pair { "TotalProducciones", "ID" }, std::pair { "Operaciones_Usuarios", "ID" },
                std::pair { "Inventario", "ID" }, std::pair { "DetalleCargosAbonados", "ID" } }) {
            const auto filas = db.query(QStringLiteral("SELECT %1, Fecha FROM %2 WHERE Fecha IS "
                                                       "NOT NULL")
                                            .arg(QLatin1String(clave), QLatin1String(tabla)));
            if (!filas.ok())
                return Status::failureOf(filas);
            for (const QSqlRecord &r : *filas) {
                const Status hecho
                    = db.deferExec(QStringLiteral("UPDATE %2 SET Fecha = ? WHERE %1 = ?")
                                       .arg(QLatin1String(clave), QLatin1String(tabla)),
                        { Db::toDate(r.value(1)).addDays(dias), r.value(0) });
                if (!hecho.ok())
                    return hecho;
            }
        }
        // The catalogue's dates of products added during the month go with it.
        const auto altas = db.query(QStringLiteral("SELECT IdCategoria, IdProducto, Fecha_Alta "
                                                   "FROM Productos WHERE Fecha_Alta IS NOT NULL"));
        if (!altas.ok())
            return Status::failureOf(altas);
        for (const QSqlRecord &r : *altas) {
            const Status hecho = db.deferExec(QStringLiteral("UPDATE Productos SET Fecha_Alta = ? "
                                                             "WHERE IdCategoria = ? AND "
                                                             "IdProducto = ?"),
                { Db::toDate(r.value(2)).addDays(dias), r.value(0), r.value(1) });
            if (!hecho.ok())
                return hecho;
        }
        // The breakfast room's register and the stock movements move with it, a day at a time
        // from the end they move towards, so that no day lands on one not yet moved (a room has
        // one row a shift, an article one movement a day).
        for (const char *tabla : { "Desayunos", "ALM_EntSal" }) {
            const auto registro = db.query(
                QStringLiteral("SELECT DISTINCT Fecha FROM %1").arg(QLatin1String(tabla)));
            if (!registro.ok())
                return Status::failureOf(registro);
            std::vector<QDate> fechas;
            for (const QSqlRecord &r : *registro)
                fechas.push_back(Db::toDate(r.value(0)));
            std::sort(fechas.begin(), fechas.end());
            if (dias > 0)
                std::reverse(fechas.begin(), fechas.end());
            for (const QDate &f : fechas) {
                const auto hecho = db.exec(QStringLiteral("UPDATE %1 SET Fecha = ? WHERE Fecha = ?")
                                               .arg(QLatin1String(tabla)),
                    { f.addDays(dias), f });
                if (!hecho.ok())
                    return fallo(hecho);
            }
        }
    }
    // The demo's guests arrived the day before and stay a few days more.
    const auto estancias
        = db.exec(QStringLiteral("UPDATE PMS_LOBHABIT SET ENTRADA = ?, SALIDA = ?"),
            { ayer, ahora.date().addDays(4) });
    if (!estancias.ok())
        return fallo(estancias);
    return {};
}

// The closed history numbers each department's documents from 1, and so do the day's
// documents and the bills already printed on open tables. The day's documents move past the
// history, then the printed bills past both, each by one amount, so that their order stays and
// no number is held twice.
namespace {
Status numerosPasadaHistoria(Db &db, const Contador &c)
{
    const QString col = QLatin1String(c.columna);
    const auto historia = db.query(
        QStringLiteral("SELECT Departamento, MAX(%1) FROM TiraZ GROUP BY Departamento").arg(col));
    if (!historia.ok())
        return Status::failureOf(historia);
    for (const QSqlRecord &r : *historia) {
        const int dpto = r.value(0).toInt();
        int ultimo = r.value(1).toInt();
        for (const char *tabla : { "Tira", "TiraAbierta" }) {
            const auto m = db.query(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2 WHERE "
                                                   "Departamento = ? AND %1 > 0")
                                        .arg(col, QLatin1String(tabla)),
                { dpto });
            if (!m.ok())
                return Status::failureOf(m);
            const int primero = m->at(0).value(0).toInt();
            const int maximo = m->at(0).value(1).toInt();
            if (primero <= 0)
                continue;
            const int salto = primero <= ultimo ? ultimo - primero + 1 : 0;
            if (salto > 0) {
                const auto hecho = db.exec(QStringLiteral("UPDATE %2 SET %1 = %1 + ? WHERE "
                                                          "Departamento = ? AND %1 > 0")
                                               .arg(col, QLatin1String(tabla)),
                    { salto, dpto });
                if (!hecho.ok())
                    return fallo(hecho);
            }
            ultimo = std::max(ultimo, maximo + salto);
        }
    }
    return {};
}
} // namespace

Status contadoresSitioDemo(Db &db)
{
    for (const Contador &c : kContadores) {
        if (const Status st = numerosPasadaHistoria(db, c); !st.ok())
            return st;
    }
    for (const Contador &c : kContadores) {
        const auto m = maximos(db, QLatin1String(c.columna));
        if (!m.ok())
            return Status::failureOf(m);
        int todos = 0;
        for (const auto &[dpto, maximo] : *m) {
            todos = std::max(todos, maximo);
            // The counter holds the next number to hand out.
            const auto r = db.exec(QStringLiteral("UPDATE Departamentos SET %1 = ? WHERE "
                                                  "IdDepartamento = ? AND COALESCE(%1, 0) <= ?")
                                       .arg(QLatin1String(c.contador)),
                { maximo + 1, dpto, maximo });
            if (!r.ok())
                return fallo(r);
        }
        // The site-wide counters of the single numbering serve every department.
        const auto r
            = db.exec(QStringLiteral("UPDATE Configuracion SET %1 = ? WHERE COALESCE(%1, 0) <= ?")
                          .arg(QLatin1String(c.contador)),
                { todos + 1, todos });
        if (!r.ok())
            return fallo(r);
    }

    // A bar tab the sales screen opens next must not be a table already open.
    const auto mesas
        = db.query(QStringLiteral("SELECT DISTINCT Departamento, Mesa FROM TiraAbierta"));
    if (!mesas.ok())
        return Status::failureOf(mesas);
    std::map<int, int> barra;
    for (const QSqlRecord &r : *mesas) {
        bool numero = false;
        const int codigo = r.value(1).toString().trimmed().toInt(&numero);
        if (numero && codigo >= kPrimeraMesaBarra && codigo <= kUltimaMesaBarra) {
            int &m = barra[r.value(0).toInt()];
            m = std::max(m, codigo);
        }
    }
    for (const auto &[dpto, maximo] : barra) {
        const auto r = db.exec(QStringLiteral("UPDATE Departamentos SET MesaBarra = ? WHERE "
                                              "IdDepartamento = ? AND COALESCE(MesaBarra, 0) <= ?"),
            { std::min(maximo + 1, kUltimaMesaBarra), dpto, maximo });
        if (!r.ok())
            return fallo(r);
    }
    return {};
}

Status segundoTerminalDemo(Db &db)
{
    const auto borra = db.exec(
        QStringLiteral("DELETE FROM Parametros_KUZ WHERE IDKuz = ?"), { QStringLiteral("2") });
    if (!borra.ok())
        return fallo(borra);
    const auto copia = db.exec(
        QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) "
                       "SELECT CAST(? AS VARCHAR(50)), Parametro, Valor, INFORMACION FROM "
                       "Parametros_KUZ WHERE IDKuz = ? ORDER BY ID"),
        { QStringLiteral("2"), QStringLiteral("1") });
    if (!copia.ok())
        return fallo(copia);
    return {};
}

QByteArray iniImpresorasDemo(const QByteArray &ini)
{
    // The names the demo's printers need, in the order they are added: every name the file does
    // not map (the departments' tickets and kitchens) into the spool, and the listings' printer.
    static const QByteArray nombres[] = { "*", "Impresora Listados" };
    QList<QByteArray> lineas = ini.split('\n');
    const bool crlf = ini.contains("\r\n");
    bool falta[std::size(nombres)];
    std::fill(std::begin(falta), std::end(falta), true);
    bool enImpresoras = false;
    qsizetype tras = -1; // after the section's last line that is not blank
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QByteArray t = lineas[i].trimmed();
        if (t.startsWith('[')) {
            enImpresoras = t.compare("[Impresoras]", Qt::CaseInsensitive) == 0;
            if (enImpresoras)
                tras = i + 1;
            continue;
        }
        if (!enImpresoras)
            continue;
        for (size_t n = 0; n < std::size(nombres); ++n)
            if (clave(lineas[i]).compare(QLatin1String(nombres[n]), Qt::CaseInsensitive) == 0)
                falta[n] = false;
        if (!t.isEmpty())
            tras = i + 1;
    }
    QList<QByteArray> nuevas;
    for (size_t n = 0; n < std::size(nombres); ++n)
        if (falta[n])
            nuevas << nombres[n] + "=spool:" + QByteArray(crlf ? "\r" : "");
    if (nuevas.isEmpty())
        return ini;
    if (tras < 0) {
        QByteArray r = ini;
        if (!r.isEmpty() && !r.endsWith('\n'))
            r += crlf ? "\r\n" : "\n";
        return r + (crlf ? "\r\n[Impresoras]\r\n" : "\n[Impresoras]\n") + nuevas.join('\n') + "\n";
    }
    for (qsizetype n = 0; n < nuevas.size(); ++n)
        lineas.insert(tras + n, nuevas[n]);
    return lineas.join('\n');
}

QString carpetaSegundoTerminal(const QString &carpetaPrograma)
{
    return QDir(carpetaPrograma).filePath(QStringLiteral("terminal2")) + QLatin1Char('/');
}

Status iniSegundoTerminal(const QString &carpetaPrograma, const QByteArray &iniPrimero)
{
    QList<QByteArray> lineas = iniPrimero.split('\n');
    bool sqlite = true;
    bool enOrbanza = false;
    for (const QByteArray &l : lineas) {
        const QByteArray t = l.trimmed();
        if (t.startsWith('['))
            enOrbanza = t.compare("[Orbanza]", Qt::CaseInsensitive) == 0;
        else if (enOrbanza && clave(l).compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            sqlite = valor(l).compare("SQLite", Qt::CaseInsensitive) == 0 || valor(l).isEmpty();
    }
    // Files named relative to the first terminal's folder are one folder up from the new one.
    auto arriba = [](const QByteArray &v) {
        return v.isEmpty() || QFileInfo(QString::fromLocal8Bit(v)).isAbsolute() ? v : "../" + v;
    };
    bool conId = false;
    bool conClave = false;
    enOrbanza = false;
    qsizetype finOrbanza = -1;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QByteArray &l = lineas[i];
        const bool cr = l.endsWith('\r');
        const QByteArray t = l.trimmed();
        if (t.startsWith('[')) {
            enOrbanza = t.compare("[Orbanza]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!enOrbanza)
            continue;
        if (!t.isEmpty())
            finOrbanza = i + 1;
        const QString k = clave(l);
        QByteArray nueva;
        if (k.compare(QLatin1String("IDKuz"), Qt::CaseInsensitive) == 0) {
            nueva = "IDKuz=2";
            conId = true;
        } else if (k.compare(QLatin1String("FicheroClave"), Qt::CaseInsensitive) == 0) {
            nueva = "FicheroClave=" + arriba(valor(l).isEmpty() ? "kuz.key" : valor(l));
            conClave = true;
        } else if (sqlite && k.compare(QLatin1String("DataSource"), Qt::CaseInsensitive) == 0) {
            nueva = "DataSource=" + arriba(valor(l));
        } else {
            continue;
        }
        l = nueva + (cr ? "\r" : "");
    }
    if (finOrbanza < 0)
        return Status::failure(QStringLiteral("Orbanza.INI no tiene la sección [Orbanza]"));
    QList<QByteArray> faltan;
    if (!conId)
        faltan << "IDKuz=2\r";
    if (!conClave)
        faltan << "FicheroClave=../kuz.key\r";
    for (qsizetype i = 0; i < faltan.size(); ++i)
        lineas.insert(finOrbanza + i, faltan[i]);

    const QString carpeta = carpetaSegundoTerminal(carpetaPrograma);
    if (!QDir().mkpath(carpeta))
        return Status::failure(QStringLiteral("No se puede crear la carpeta ") + carpeta);
    QFile f(carpeta + QStringLiteral("Orbanza.INI"));
    const QByteArray texto = lineas.join('\n');
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size()
        || !f.flush())
        return Status::failure(QStringLiteral("No se puede escribir ") + f.fileName());
    return {};
}

} // namespace kuz::app
