// Kitchen jobs through their queue: every destination tried, refused copies kept and printed
// once the printer answers, rows written in their owner's transaction.
#include "printing/ColaComandas.h"

#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using kuz::test::kNoDisponible;

namespace {

const QString kDada = QStringLiteral("Barra Cocina");

class Comandas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        cIDKuz = QStringLiteral("T1");
        Param.lPiraxe = QStringLiteral("0");
        Param.lMulbre = QStringLiteral("0");
        enciende({ kCuartoFrio, kImpresoraCocina, kDada });
        Modal::script([this](QDialog &d) {
            avisos << d.windowTitle() + QStringLiteral(": ") + static_cast<QMessageBox &>(d).text();
            d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
        resetProcessState();
        DbTest::TearDown();
    }

    // Only these printers take jobs; each spools into a folder of its own.
    void enciende(const QStringList &encendidas)
    {
        std::vector<std::pair<QString, QString>> lineas;
        for (const QString &n : encendidas)
            lineas.emplace_back(n, QStringLiteral("spool:") + carpeta.filePath(carpetaDe(n)));
        RawPrinter::shared().configure(lineas);
    }
    QString carpetaDe(const QString &impresora) const
    {
        return ronda
            + (impresora == kCuartoFrio             ? QStringLiteral("cf")
                    : impresora == kImpresoraCocina ? QStringLiteral("ic")
                                                    : QStringLiteral("dada"));
    }
    QList<QByteArray> trabajos(const QString &impresora)
    {
        return test::trabajosEnCola(carpeta.filePath(carpetaDe(impresora)));
    }
    static QString fichero(const QByteArray &bytes) { return test::ficheroImpresion(bytes); }
    int filasEnCola()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ColaComandas")).value().toInt();
    }

    QTemporaryDir carpeta;
    QString ronda; // a fresh set of spool folders per case
    QStringList avisos;
};

const QByteArray kComanda("\x1b@MESA 12\r\n2 Caf\x82\r\n\x00", 20);

// Each switch setting and printer state: what every printer got, whether the file is kept,
// the result and the notices. A printer that does not open is a failure and never stops the
// others from being served.
TEST_P(Comandas, EachDestinationIsTriedAndAnyRefusalFails)
{
    struct Caso
    {
        const char *piraxe, *mulbre;
        QStringList encendidas;
        int cf, ic, dada;
        bool guardado, resultado;
        int avisos;
    };
    const QStringList todas = { kCuartoFrio, kImpresoraCocina, kDada };
    const Caso casos[] = {
        { "0", "0", todas, 0, 0, 0, true, false, 0 },
        { "1", "0", { kImpresoraCocina, kDada }, 0, 2, 0, true, false, 1 },
        { "1", "0", { kCuartoFrio, kDada }, 1, 0, 0, true, false, 1 },
        { "1", "0", todas, 1, 2, 0, false, true, 0 },
        { "1", "1", { kCuartoFrio, kImpresoraCocina }, 1, 2, 0, true, false, 1 },
        { "1", "1", todas, 1, 2, 2, false, true, 0 },
        { "0", "1", { kCuartoFrio, kImpresoraCocina }, 0, 0, 0, true, false, 1 },
        { "0", "1", todas, 0, 0, 2, false, true, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            std::string(c.piraxe) + "/" + c.mulbre + " " + c.encendidas.join(u',').toStdString());
        ronda += u'x';
        sql(QStringLiteral("DELETE FROM ColaComandas;"));
        avisos.clear();
        Param.lPiraxe = QString::fromLatin1(c.piraxe);
        Param.lMulbre = QString::fromLatin1(c.mulbre);
        enciende(c.encendidas);
        const QString ruta = fichero(kComanda);

        EXPECT_EQ(EnviaComandaImpresora(kDada, QStringLiteral("Orbanza"), ruta, 2), c.resultado);
        EXPECT_EQ(trabajos(kCuartoFrio).size(), c.cf);
        EXPECT_EQ(trabajos(kImpresoraCocina).size(), c.ic);
        EXPECT_EQ(trabajos(kDada).size(), c.dada);
        EXPECT_EQ(QFileInfo::exists(ruta), c.guardado);
        EXPECT_EQ(avisos.size(), c.avisos) << avisos.join(u'|').toStdString();
        if (c.avisos) {
            EXPECT_EQ(avisos.value(0), kNoDisponible);
        }
        for (const QString &p : todas)
            for (const QByteArray &t : trabajos(p))
                EXPECT_EQ(t, kComanda);
        QFile::remove(ruta);
    }
}

// A job for no printer: with both switches on it goes to the two fixed printers and nothing
// stays pending; with only lMulbre it has nowhere to go and is not queued.
TEST_P(Comandas, AJobForNoPrinterIsNotQueued)
{
    struct Caso
    {
        const char *piraxe;
        int cf, ic;
        bool resultado;
    };
    const Caso casos[] = { { "1", 1, 2, true }, { "0", 0, 0, false } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.piraxe);
        ronda += u'x';
        avisos.clear();
        Param.lPiraxe = QString::fromLatin1(c.piraxe);
        Param.lMulbre = QStringLiteral("1");
        enciende({ kCuartoFrio, kImpresoraCocina });
        std::vector<QString> destinos;
        for (const DestinoComanda &d : DestinosComanda(QString(), 2))
            destinos.push_back(d.impresora);
        EXPECT_EQ(destinos.size(), size_t(c.cf + (c.ic > 0 ? 1 : 0)));
        EXPECT_EQ(std::count(destinos.begin(), destinos.end(), QString()), 0);

        const QString ruta = fichero(kComanda);
        EXPECT_EQ(
            EnviaComandaImpresora(QString(), QStringLiteral("Orbanza"), ruta, 2), c.resultado);
        EXPECT_EQ(trabajos(kCuartoFrio).size(), c.cf);
        EXPECT_EQ(trabajos(kImpresoraCocina).size(), c.ic);
        EXPECT_EQ(filasEnCola(), 0);
        EXPECT_EQ(ComandasPendientes().valueOr(-1), 0);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        QFile::remove(ruta);
    }
}

// The cold room is off: the kitchen and the given printer are served, the job stays; once the
// cold room answers a repeat sends it its one copy and nothing else, and the file goes.
TEST_P(Comandas, ARepeatSendsOnlyWhatIsPending)
{
    Param.lPiraxe = QStringLiteral("1");
    Param.lMulbre = QStringLiteral("1");
    enciende({ kImpresoraCocina, kDada });
    const QString ruta = fichero(kComanda);
    EXPECT_FALSE(EnviaComandaImpresora(kDada, QStringLiteral("Orbanza"), ruta, 2));
    EXPECT_EQ(avisos, QStringList({ kNoDisponible }));
    EXPECT_EQ(filasEnCola(), 1);
    auto fila = db().first(QStringLiteral(
        "SELECT Impresora, Copias, CopiasHechas, Intentos, UltimoError, IDKuz FROM ColaComandas"));
    ASSERT_TRUE(fila.ok() && *fila);
    EXPECT_EQ((*fila)->value(0).toString(), kCuartoFrio);
    EXPECT_EQ((*fila)->value(1).toInt(), 1);
    EXPECT_EQ((*fila)->value(2).toInt(), 0);
    EXPECT_EQ((*fila)->value(3).toInt(), 1);
    EXPECT_EQ((*fila)->value(4).toString(), QStringLiteral("Impresora no disponible"));
    EXPECT_EQ((*fila)->value(5).toString(), QStringLiteral("T1"));
    EXPECT_TRUE(QFileInfo::exists(ruta));

    avisos.clear();
    enciende({ kCuartoFrio, kImpresoraCocina, kDada });
    EXPECT_TRUE(EnviaComandaImpresora(kDada, QStringLiteral("Orbanza"), ruta, 2));
    EXPECT_EQ(trabajos(kCuartoFrio), QList<QByteArray>({ kComanda }));
    EXPECT_EQ(trabajos(kImpresoraCocina).size(), 2);
    EXPECT_EQ(trabajos(kDada).size(), 2);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(filasEnCola(), 0);
    EXPECT_FALSE(QFileInfo::exists(ruta));

    // Sent whole, the job is gone: a further repeat cannot print it twice.
    EXPECT_FALSE(EnviaComandaImpresora(kDada, QStringLiteral("Orbanza"), ruta, 2));
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Error: No se puede leer el fichero de impresión ") + ruta }));
    EXPECT_EQ(trabajos(kCuartoFrio).size(), 1);
}

TEST_P(Comandas, NoCopiesDeleteTheFile)
{
    Param.lMulbre = QStringLiteral("1");
    const QString ruta = fichero(kComanda);
    EXPECT_TRUE(EnviaComandaImpresora(kDada, QStringLiteral("Orbanza"), ruta, 0));
    EXPECT_TRUE(trabajos(kDada).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_EQ(filasEnCola(), 0);
}

// Rows written in the owner's transaction live and die with it.
TEST_P(Comandas, QueuedInTheOwnersTransaction)
{
    Param.lPiraxe = QStringLiteral("1");
    const QString ruta = fichero(kComanda);
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        const auto r = EncolaComanda(kDada, QStringLiteral("Orbanza"), ruta, 2);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, 2);
        EXPECT_TRUE(db().inTransaction());
        t.rollback();
    }
    EXPECT_EQ(filasEnCola(), 0);
    EXPECT_TRUE(QFileInfo::exists(ruta));

    {
        Transaction t(db());
        ASSERT_TRUE(EncolaComanda(kDada, QStringLiteral("Orbanza"), ruta, 2).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(filasEnCola(), 2);
    // The send finds the job queued and does not queue it again.
    EXPECT_TRUE(EnviaComandaImpresora(kDada, QStringLiteral("Orbanza"), ruta, 2));
    EXPECT_EQ(trabajos(kCuartoFrio).size(), 1);
    EXPECT_EQ(trabajos(kImpresoraCocina).size(), 2);
    EXPECT_EQ(filasEnCola(), 0);
    EXPECT_FALSE(QFileInfo::exists(ruta));

    const auto perdido = EncolaComanda(kDada, QStringLiteral("Orbanza"), ruta, 1);
    EXPECT_FALSE(perdido.ok());
    EXPECT_EQ(perdido.error(), QStringLiteral("No se puede leer el fichero de impresión ") + ruta);
}

// A job left pending by an earlier run prints once, from its stored bytes, after the process
// state is reset; only this terminal's jobs, and only the copies still owed.
TEST_P(Comandas, PendingJobsPrintOnceOnRetry)
{
    const QDateTime ayer(QDate(2026, 2, 28), QTime(23, 59));
    const QByteArray otra("\x1b@OTRA\r\n", 8);
    auto segunda = secondConnection();
    for (const auto &[idKuz, impresora, copias, hechas, datos] :
        { std::tuple { "T1", kCuartoFrio, 1, 0, kComanda },
            std::tuple { "T1", kImpresoraCocina, 3, 2, kComanda },
            std::tuple { "T2", kImpresoraCocina, 1, 0, otra } }) {
        auto r = segunda->exec(
            QStringLiteral(
                "INSERT INTO ColaComandas (IDKuz, Fichero, Impresora, NombreDoc, Copias, "
                "CopiasHechas, Datos, Creado, Intentos) VALUES (?, ?, ?, 'Orbanza', ?, "
                "?, ?, ?, 0)"),
            { QString::fromLatin1(idKuz), carpeta.filePath(QStringLiteral("KUZ0000000A.tmp")),
                impresora, copias, hechas, datos, ayer });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    resetProcessState();
    cIDKuz = QStringLiteral("T1");
    enciende({ kImpresoraCocina });
    const QString durabilidad = GetParam() == platform::Engine::SQLite
        ? QStringLiteral("PRAGMA synchronous")
        : QStringLiteral("SELECT current_setting('synchronous_commit')");
    const QString antes = db().scalar(durabilidad).value().toString();

    EXPECT_FALSE(ReintentaComandas());
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Error de impresión: Comandas pendientes de imprimir en: ")
            + kCuartoFrio }));
    EXPECT_EQ(trabajos(kImpresoraCocina), QList<QByteArray>({ kComanda }));

    avisos.clear();
    enciende({ kCuartoFrio, kImpresoraCocina });
    EXPECT_TRUE(ReintentaComandas());
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(trabajos(kCuartoFrio), QList<QByteArray>({ kComanda }));
    EXPECT_EQ(trabajos(kImpresoraCocina).size(), 1);
    EXPECT_TRUE(ReintentaComandas());
    EXPECT_EQ(trabajos(kCuartoFrio).size(), 1);

    // The other terminal's job waits for that terminal.
    EXPECT_EQ(filasEnCola(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT IDKuz FROM ColaComandas")).value().toString(),
        QStringLiteral("T2"));

    // The account's commits skip the wait for the disk, and only they: the connection keeps the
    // durability it had for everything else.
    EXPECT_FALSE(antes.isEmpty());
    EXPECT_EQ(db().scalar(durabilidad).value().toString(), antes);
}

// Jobs queued together: each gets its own rows back, also two alike in every column (the kitchen
// printer named as well as fixed) and across more rows than one statement takes. Sent with the
// rows handed over, a job prints as one read from the queue: a printer that is off keeps its row
// pending, and the retry prints it once.
TEST_P(Comandas, JobsQueuedTogetherAreSentFromTheirOwnRows)
{
    Param.lPiraxe = QStringLiteral("1");
    Param.lMulbre = QStringLiteral("1");
    const QByteArray otra("\x1b@OTRA\r\n", 8);
    struct Caso
    {
        QString impresora;
        int copias;
        QByteArray datos;
        QStringList destinos; // the rows it gets, in the order of its destinations
    };
    const std::vector<Caso> casos = {
        { kDada, 2, kComanda, { kCuartoFrio, kImpresoraCocina, kDada } },
        { kImpresoraCocina, 3, otra, { kCuartoFrio, kImpresoraCocina, kImpresoraCocina } },
        { kDada, 0, otra, { kCuartoFrio } },
    };
    std::vector<TrabajoComanda> pedidos;
    for (const Caso &c : casos)
        pedidos.push_back(
            { c.impresora, QStringLiteral("Orbanza"), fichero(c.datos), c.copias, c.datos });
    // Enough more to need a second statement.
    for (int i = 0; i < 30; ++i)
        pedidos.push_back({ kDada, QStringLiteral("Orbanza"), fichero(kComanda), 1, kComanda });

    std::vector<std::vector<ComandaEnCola>> filas;
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        auto r = EncolaComandas(db(), pedidos);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        filas = std::move(*r);
        ASSERT_TRUE(t.commit().ok());
    }
    ASSERT_EQ(filas.size(), pedidos.size());
    EXPECT_EQ(filasEnCola(), 3 + 3 + 1 + 30 * 3);
    QSet<qlonglong> ids;
    for (size_t i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        QStringList destinos;
        for (const ComandaEnCola &f : filas[i]) {
            destinos << f.impresora;
            ids.insert(f.id);
            const auto guardada = db().first(
                QStringLiteral("SELECT Fichero, Impresora, Copias, CopiasHechas, Datos, IDKuz "
                               "FROM ColaComandas WHERE ID = ?"),
                { f.id });
            ASSERT_TRUE(guardada.ok() && *guardada);
            EXPECT_EQ((*guardada)->value(0).toString(), pedidos[i].ruta);
            EXPECT_EQ(f.fichero, pedidos[i].ruta);
            EXPECT_EQ((*guardada)->value(1).toString(), f.impresora);
            EXPECT_EQ((*guardada)->value(2).toInt(), f.copias);
            EXPECT_EQ((*guardada)->value(3).toInt(), 0);
            EXPECT_EQ((*guardada)->value(4).toByteArray(), pedidos[i].datos);
            EXPECT_EQ((*guardada)->value(5).toString(), QStringLiteral("T1"));
            EXPECT_EQ(f.datos, pedidos[i].datos);
        }
        if (i < casos.size())
            EXPECT_EQ(destinos, casos[i].destinos);
        else
            EXPECT_EQ(destinos, QStringList({ kCuartoFrio, kImpresoraCocina, kDada }));
    }
    EXPECT_EQ(ids.size(), qsizetype(filasEnCola()));

    // The cold room is off.
    enciende({ kImpresoraCocina, kDada });
    for (size_t i = 0; i < casos.size(); ++i) {
        EXPECT_FALSE(EnviaComandaImpresora(casos[i].impresora, QStringLiteral("Orbanza"),
            pedidos[i].ruta, casos[i].copias, filas[i]));
        EXPECT_TRUE(QFileInfo::exists(pedidos[i].ruta));
    }
    EXPECT_EQ(trabajos(kDada), QList<QByteArray>({ kComanda, kComanda }));
    EXPECT_EQ(trabajos(kImpresoraCocina),
        QList<QByteArray>({ kComanda, kComanda, otra, otra, otra, otra, otra, otra }));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ColaComandas WHERE Impresora = ? "
                                         "AND Intentos = 1"),
                      { kCuartoFrio })
                  .value()
                  .toInt(),
        3);
    (void)db().exec(QStringLiteral("DELETE FROM ColaComandas WHERE Fichero NOT IN (?, ?, ?)"),
        { pedidos[0].ruta, pedidos[1].ruta, pedidos[2].ruta });
    EXPECT_EQ(filasEnCola(), 3);

    avisos.clear();
    enciende({ kCuartoFrio, kImpresoraCocina, kDada });
    EXPECT_TRUE(ReintentaComandas());
    EXPECT_TRUE(ReintentaComandas());
    EXPECT_EQ(trabajos(kCuartoFrio), QList<QByteArray>({ kComanda, otra, otra }));
    EXPECT_EQ(trabajos(kImpresoraCocina).size(), 8);
    EXPECT_EQ(filasEnCola(), 0);
    for (size_t i = 0; i < casos.size(); ++i)
        EXPECT_FALSE(QFileInfo::exists(pedidos[i].ruta));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    for (size_t i = casos.size(); i < pedidos.size(); ++i)
        QFile::remove(pedidos[i].ruta);
}

// Another sender of this terminal (a handheld's order on its worker) retries the queue between a
// job's queuing and its own send: the job then prints from what the queue still holds, never again
// from the rows it was handed. With every printer on the retry printed it all; with the kitchen
// off then, only the kitchen's copies are left for the job's send.
TEST_P(Comandas, AJobARetryServedIsNotPrintedAgainFromItsRows)
{
    Param.lPiraxe = QStringLiteral("1");
    Param.lMulbre = QStringLiteral("1");
    struct Caso
    {
        QStringList encendidasAlReintentar;
        bool reintentoSinPendientes;
    };
    for (const Caso &caso : { Caso { { kCuartoFrio, kImpresoraCocina, kDada }, true },
             Caso { { kCuartoFrio, kDada }, false } }) {
        SCOPED_TRACE(caso.encendidasAlReintentar.join(u',').toStdString());
        ronda += u'x';
        enciende({ kCuartoFrio, kImpresoraCocina, kDada });
        const QString ruta = fichero(kComanda);
        auto filas
            = EncolaComandas(db(), { { kDada, QStringLiteral("Orbanza"), ruta, 2, kComanda } });
        ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
        ASSERT_EQ(filas->front().size(), 3u);

        enciende(caso.encendidasAlReintentar);
        avisos.clear();
        EXPECT_EQ(ReintentaComandas([](const QString &) {}), caso.reintentoSinPendientes);
        enciende({ kCuartoFrio, kImpresoraCocina, kDada });
        EXPECT_TRUE(
            EnviaComandaImpresora(kDada, QStringLiteral("Orbanza"), ruta, 2, filas->front()));

        EXPECT_EQ(trabajos(kCuartoFrio), QList<QByteArray>({ kComanda }));
        EXPECT_EQ(trabajos(kImpresoraCocina), QList<QByteArray>({ kComanda, kComanda }));
        EXPECT_EQ(trabajos(kDada), QList<QByteArray>({ kComanda, kComanda }));
        EXPECT_EQ(filasEnCola(), 0);
        EXPECT_FALSE(QFileInfo::exists(ruta));
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(Comandas);

} // namespace
