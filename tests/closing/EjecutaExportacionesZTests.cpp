// What a Z hands on after its commit, exactly once, on both engines: the exports whose switch is
// on are noted pending inside the Z, run after it over exactly the lines it moved, marked done,
// and a failure waits for the department's next closing. Fake exports record what they read.
#include "closing/CierreXZ.h"
#include "closing/ProcesoZ.h"
#include "closing/SitioCierre.h"
#include "platform/core/Paths.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Db;
using platform::Status;

namespace {

// The fake exports: each run is noted as "tipo Z: the Desc of the Z's lines"; "Dos" fails while
// `fallos` is above 0.
struct Falsas
{
    // Static state, because the captureless lambdas in kFalsas cannot reach a fixture object. It
    // outlives a test, so what one test leaves here is still set when the next one starts.
    static inline QStringList corridas;
    static inline int fallos = 0;
    static inline bool unoActiva = true, dosActiva = true;

    // Called from the SetUp of both fixtures that use the fakes; without it a leftover failure
    // count or a switched-off export would change the next test's result.
    static void reinicia()
    {
        corridas.clear();
        fallos = 0;
        unoActiva = dosActiva = true;
    }
    // Reads the Z's lines back from TiraZ when the export runs, so the note shows what the export
    // could really see at that moment. If the query fails, its failure is returned and no run is
    // noted.
    static Status corre(const char *tipo, Db &db, const ZCerrada &z)
    {
        // Filters by number and department but not by date, so older lines that carry the same Z
        // number are listed too. The ordering makes the joined text the same on both engines, and
        // Desc is quoted because it is an SQL keyword.
        auto r = db.query(QStringLiteral("SELECT \"Desc\" FROM TiraZ WHERE Z = ? AND "
                                         "Departamento = ? ORDER BY \"Desc\""),
            { z.z, z.departamento });
        if (!r.ok())
            return Status::failureOf(r);
        QStringList lineas;
        for (const QSqlRecord &f : *r)
            lineas << f.value(0).toString();
        // For Z 1 with the lines tapa and caña this gives "Uno 1 2026-12-18: caña,tapa"; a Z with
        // no lines ends right after the colon and space. Date and lines go in by one arg call, so
        // a percent sign in a line is not taken for a placeholder.
        corridas << QStringLiteral("%1 %2 %3: %4")
                        .arg(QString::fromLatin1(tipo))
                        .arg(z.z)
                        .arg(z.fecha.toString(Qt::ISODate), lineas.join(u','));
        return {};
    }
};

// The order counts: the tests expect entries and runs of one Z to follow it, Uno before Dos. The
// switches are lambdas that read Falsas when called, so a test can turn an export off after the
// table is built.
const ExportacionZ kFalsas[] = {
    { "Uno", [] { return Falsas::unoActiva; },
        [](Db &db, const ZCerrada &z) { return Falsas::corre("Uno", db, z); } },
    { "Dos", [] { return Falsas::dosActiva; },
        [](Db &db, const ZCerrada &z) {
            // Counts down, so fallos = 1 fails the first attempt and lets the next one through. It
            // returns before corre, which means that corridas lists completed runs and never a
            // failed attempt.
            if (Falsas::fallos > 0) {
                --Falsas::fallos;
                return Status::failure(
                    QStringLiteral("No se ha podido escribir el fichero dos.txt: disco lleno"));
            }
            return Falsas::corre("Dos", db, z);
        } },
};

// ---- The whole closing ----

class ExportacionesCierreTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to stop
        // by itself before it touches the database.
        if (IsSkipped())
            return;
        Falsas::reinicia();
        entorno.exportaciones = kFalsas;
        // With the counter at 0 the first closing of a test makes Z 1, and with Tira emptied that
        // Z holds exactly the two lines added below.
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Departamentos SET ContadorZ = 0"));
        linea(7, "caña");
        linea(8, "tapa");
    }

    // Each call adds a ticket of one line, so the tests give each line its own ticket number. The
    // fixed date 2026-12-18 is the one the expected export notes carry. The text is decoded as
    // UTF-8 so that "caña" equals the literal it is compared with.
    void linea(int tiquet, const char *desc)
    {
        sql(QStringLiteral(
            "INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, "
            "Unidades, Importe, FormadePago, Turno, Fecha, Hora, Comensales, "
            "IDKUZ, Camarero, \"Desc\") VALUES (1, %1, 1, 1, 1, 1, 0.10, 1, "
            "'Mañana', '2026-12-18', '13:05:00', 1, '1', 1, '%2')")
                .arg(tiquet)
                .arg(QString::fromUtf8(desc)));
    }
    // Entries come in the order they were noted within each Z. A null error reads as empty text,
    // so a finished entry shows as "1|Uno|Hecha|" on both engines.
    QStringList log()
    {
        return filas({ "SELECT Z, Tipo, Estado, COALESCE(Error, '') FROM ExportacionesZ ORDER BY "
                       "Z, ID" });
    }
    // Drops the messages titled "Aviso", such as the one that says the Z is finished, and leaves
    // those an export failure would add.
    QStringList avisosDeExportacion() const
    {
        QStringList r;
        for (const QString &v : vistos)
            if (!v.startsWith(u"Aviso: "))
                r << v;
        return r;
    }
};
KUZ_INSTANTIATE_DB_TEST(ExportacionesCierreTest);

TEST_P(ExportacionesCierreTest, EachExportOnRunsOnceAfterTheZOverTheLinesItMoved)
{
    // An export whose switch is off gets no entry at all, rather than one that waits: the log
    // below holds Uno alone.
    Falsas::dosActiva = false;
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(Falsas::corridas, QStringList { QStringLiteral("Uno 1 2026-12-18: caña,tapa") });
    EXPECT_EQ(log(), QStringList { QStringLiteral("1|Uno|Hecha|") });
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Aviso: Proceso Z concluído...") });

    // The next Z runs its own entry only: a done one never runs again.
    linea(9, "vino");
    // Emptied so that the next check sees the second closing's runs alone; a repeat of Z 1 would
    // show up as an extra note.
    Falsas::corridas.clear();
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(Falsas::corridas, QStringList { QStringLiteral("Uno 2 2026-12-18: vino") });
    EXPECT_EQ(
        log(), (QStringList { QStringLiteral("1|Uno|Hecha|"), QStringLiteral("2|Uno|Hecha|") }));
}

TEST_P(ExportacionesCierreTest, AFailedExportIsToldAndTheNextClosingRunsItOnce)
{
    // Uno does not look at the counter, so the one failure falls on Dos, the second in the table.
    Falsas::fallos = 1;
    // A failed export does not change the closing's result: it is still Hecho, and the failure is
    // seen only in the messages and in the entry.
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    // The Z stays done.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 1")), 2);
    EXPECT_EQ(Falsas::corridas, QStringList { QStringLiteral("Uno 1 2026-12-18: caña,tapa") });
    EXPECT_EQ(avisosDeExportacion(),
        QStringList { QStringLiteral("Error en el Traspaso Dos: No se ha podido escribir el "
                                     "fichero dos.txt: disco lleno") });
    // The entry stores the bare reason, without the title "Error en el Traspaso Dos" that the
    // message on screen puts before it.
    EXPECT_EQ(log(),
        (QStringList { QStringLiteral("1|Uno|Hecha|"),
            QStringLiteral(
                "1|Dos|Pendiente|No se ha podido escribir el fichero dos.txt: disco lleno") }));

    // The next Z of the department: the first Z's pending export first, over the first Z's
    // lines, then this Z's in the table's order.
    linea(9, "vino");
    Falsas::corridas.clear();
    vistos.clear();
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    // Three runs: the leftover of Z 1 reads caña and tapa, not the new vino, which proves that a
    // late export still works on its own Z's lines.
    EXPECT_EQ(Falsas::corridas,
        (QStringList { QStringLiteral("Dos 1 2026-12-18: caña,tapa"),
            QStringLiteral("Uno 2 2026-12-18: vino"), QStringLiteral("Dos 2 2026-12-18: vino") }));
    EXPECT_TRUE(avisosDeExportacion().isEmpty()) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(filas({ "SELECT COUNT(*) FROM ExportacionesZ WHERE Estado <> 'Hecha'" })
        == QStringList { QStringLiteral("0") });

    // A third: nothing of the first two again.
    Falsas::corridas.clear();
    // Tira is empty by now, yet the closing still makes a Z 3 and runs its exports, so their notes
    // have nothing after the colon.
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_EQ(Falsas::corridas,
        (QStringList {
            QStringLiteral("Uno 3 2026-12-18: "), QStringLiteral("Dos 3 2026-12-18: ") }));
}

// The Z just closed exports under the date its lines were given, even where the history holds
// older lines of its number (a counter set back).
TEST_P(ExportacionesCierreTest, TheZJustClosedExportsUnderItsOwnDate)
{
    // The row has number 1 while the counter stands at 0, so the coming Z takes the same number.
    // Ticket 3 keeps it apart from tickets 7 and 8.
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, N_Tiquet, Secuencia, Z, FechaHotel, "
                       "\"Desc\") VALUES (1, 3, 1, 1, '2026-12-10', 'antes')"));
    Falsas::dosActiva = false;
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    // "antes" appears because the fake selects by Z number alone within the department; the date
    // must still be 2026-12-18 and not the older row's 2026-12-10.
    EXPECT_EQ(
        Falsas::corridas, QStringList { QStringLiteral("Uno 1 2026-12-18: antes,caña,tapa") });
}

// A Z that fails writes no entry and runs nothing, not even an earlier Z's pending export;
// the retry runs both.
TEST_P(ExportacionesCierreTest, AFailedZRunsNoExportAndLeavesNoEntry)
{
    // With Uno off and one failure set, the first closing leaves a single pending entry. That uses
    // up the failure, so if Dos ran during the failed Z below it would succeed and leave a note.
    Falsas::fallos = 1;
    Falsas::unoActiva = false;
    ASSERT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    ASSERT_EQ(log(),
        QStringList { QStringLiteral("1|Dos|Pendiente|No se ha podido escribir el "
                                     "fichero dos.txt: disco lleno") });
    linea(9, "vino");
    Falsas::corridas.clear();
    vistos.clear();
    // Makes the database refuse the copy into the history, so the Z itself fails and not one of
    // its exports.
    rehusa("INSERT", QStringLiteral("TiraZ"));
    // The result is Hecho even when the Z fails, so the failure has to be checked through the last
    // message and the unchanged log.
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_TRUE(Falsas::corridas.isEmpty()) << Falsas::corridas.join(u'\n').toStdString();
    EXPECT_EQ(log(),
        QStringList { QStringLiteral("1|Dos|Pendiente|No se ha podido escribir el "
                                     "fichero dos.txt: disco lleno") });
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_TRUE(vistos.last().startsWith(kTituloErrorCierre)) << vistos.join(u'\n').toStdString();

    dejaDeRehusar();
    Falsas::corridas.clear();
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    // The new Z is number 2, so the refused attempt used up no number. The pending export of Z 1
    // goes before it.
    EXPECT_EQ(Falsas::corridas,
        (QStringList { QStringLiteral("Dos 1 2026-12-18: caña,tapa"),
            QStringLiteral("Dos 2 2026-12-18: vino") }));
}

// ---- The export files of a closing, once ----

// The transfer, Navision and TSpoonLab files of department 1's Z (two tickets of the demo's
// cheese board), each in a folder of its own.
class FicherosZTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        // Param is global and shared with other tests, so a copy is kept before it is changed. It
        // is taken after the skip check, and TearDown makes the same check, so a copy that was
        // never filled is not put back.
        guardados = Param;
        Param.lTraspasoSH = QStringLiteral("1");
        Param.lTraspasoNAVISION = 1;
        Param.lTraspasoTspoonLab = 1;
        Param.lEnvioSFTPTSpoonLab = QStringLiteral("0");
        for (const char *p :
            { "lFicheroTraspaso", "lRutaTraspasoNavision", "lRutaTraspasoTSpoonLab" }) {
            // Each folder is named after its parameter, so the first part of a file's relative
            // path tells which setting sent it there.
            const QString carpeta = ficheros.filePath(QString::fromLatin1(p)) + u'/';
            // Deletes before inserting, and matches the name in any letter case, so that a row
            // already present under another spelling cannot compete with the new one.
            sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE LOWER(Parametro) = LOWER('%1'); "
                               "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                               "('1', '%1', '%2')")
                    .arg(QString::fromLatin1(p), carpeta));
        }
        sql(QStringLiteral(
            "UPDATE Productos SET Traspaso = 1; DELETE FROM Tira; INSERT INTO Tira "
            "(Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, Importe, "
            "FormadePago, Turno, Fecha, Hora, Comensales, IDKUZ, Camarero) VALUES "
            "(1, 7, 1, 1, 107, 2, 0.10, 1, 'Mañana', '2026-12-18', '13:05:00', 2, '1', 1),"
            "(1, 8, 1, 1, 107, 1, 0.20, 1, 'Tarde', '2026-12-18', '17:40:00', 1, '1', 1)"));
    }
    void TearDown() override
    {
        if (!IsSkipped())
            Param = guardados;
        SitioCierre::TearDown();
    }
    // Every file written, by its path under the folders, with its bytes.
    QStringList escritos() const
    {
        QStringList r;
        // Paths are taken relative to the temporary folder, whose name changes with each run, and
        // the bytes are shown in hex so that a difference in line ends is seen too.
        QDirIterator it(ficheros.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                r << QDir(ficheros.path()).relativeFilePath(f.fileName()) + QStringLiteral(": ")
                        + QString::fromLatin1(f.readAll().toHex(' '));
        }
        // QDirIterator promises no order, so the list is sorted to let two snapshots be compared
        // directly.
        r.sort();
        return r;
    }

    // Belongs to the fixture object, so each test starts with an empty folder that is removed when
    // the test ends.
    QTemporaryDir ficheros;
    decltype(Param) guardados;
};
KUZ_INSTANTIATE_DB_TEST(FicherosZTest);

// The files are written and the "Hecha" marks are lost (the database refuses them): the next
// closing finds the Z's lines already in each file and appends nothing; only the marks go.
TEST_P(FicherosZTest, ARetryAfterALostMarkAppendsNothingTwice)
{
    // Refuses just the updates that would set Hecha; other writes to the table pass. The exports
    // therefore do their work and write their files while their entries stay pending.
    rehusa("UPDATE", QStringLiteral("ExportacionesZ"), QStringLiteral("NEW.Estado = 'Hecha'"));
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    const QStringList primera = escritos();
    // One file for each of the three exports switched on in SetUp. An assertion, because comparing
    // against an incomplete first snapshot would prove nothing.
    ASSERT_EQ(primera.size(), 3) << primera.join(u'\n').toStdString();
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM ExportacionesZ WHERE Z = 1 AND Clave = '' AND "
                      "Estado = 'Pendiente'" }),
        QStringList { QStringLiteral("3") });

    dejaDeRehusar();
    vistos.clear();
    // Tira is empty now, so this closing's own Z has no lines to add; lines of Z 1 written a
    // second time would show as a difference in the files.
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    // Navision's article file, rewritten whole, comes once its sales are marked.
    QStringList segunda = escritos();
    EXPECT_EQ(segunda.filter(QStringLiteral("Navision/Articulos.txt")).size(), 1);
    // Taken out because the first snapshot has no such file; what is left must match it byte for
    // byte.
    segunda.removeIf([](const QString &f) { return f.contains(u"Articulos.txt"); });
    EXPECT_EQ(segunda, primera);
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM ExportacionesZ WHERE Estado <> 'Hecha'" }),
        QStringList { QStringLiteral("0") });
    EXPECT_TRUE(vistos.filter(QStringLiteral("Error")).isEmpty())
        << vistos.join(u'\n').toStdString();
}

// Global because a Qt message handler is a plain function pointer and can carry no captured list.
QStringList g_registro;

void anotaRegistro(QtMsgType, const QMessageLogContext &, const QString &m)
{
    g_registro << m;
}

// A folder parameter left unset ("0", as the read makes a missing key, or empty) names no
// folder: the Z is done, no file lands in a folder "0" or a drive's root, each export is told
// naming its parameter, logged, and stays pending; once the folders are set, the next closing
// writes them all.
TEST_P(FicherosZTest, AnUnsetFolderWritesNothingAndItsExportWaitsForTheNextClosing)
{
    // Adds two exports to the three of the fixture. Both write to the folder in
    // lGeneraTraspasoCCS, so five exports depend on four parameters.
    Param.lTraspasoCCS = QStringLiteral("1");
    Param.lTraspasoDatisa = 1;
    struct Exportacion
    {
        const char *tipo;
        const char *parametro;
        const char *titulo;
    };
    // The title is listed and not built from tipo because the first one breaks the pattern: "Error
    // en el Fichero de Traspaso".
    const Exportacion exportaciones[] = {
        { "Traspaso", "lFicheroTraspaso", "Error en el Fichero de Traspaso" },
        { "Datisa", "lGeneraTraspasoCCS", "Error en el Traspaso Datisa" },
        { "CCS", "lGeneraTraspasoCCS", "Error en el Traspaso CCS" },
        { "Navision", "lRutaTraspasoNavision", "Error en el Traspaso Navision" },
        { "TSpoonLab", "lRutaTraspasoTSpoonLab", "Error en el Traspaso TSpoonLab" },
    };
    auto pon = [&](const QString &parametro, const QString &valor) {
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE LOWER(Parametro) = LOWER('%1')")
                .arg(parametro));
        auto r = db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                          "VALUES ('1', ?, ?)"),
            { parametro, valor });
        // ASSERT_TRUE returns from the lambda alone, so a failed insert is recorded but the test
        // goes on.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    };
    const QString programa = platform::Paths::programFolder();
    // The second round closes again over an empty Tira and makes a new Z, while the entries of Z 1
    // still wait. For that reason the checks below ask for Z 1 by number.
    for (const char *sinCarpeta : { "0", "" }) {
        SCOPED_TRACE(std::string("'") + sinCarpeta + "'");
        for (const Exportacion &e : exportaciones)
            pon(QString::fromLatin1(e.parametro), QString::fromLatin1(sinCarpeta));
        vistos.clear();
        g_registro.clear();
        // Installed for the closing alone and put back before the first expectation, so later
        // messages go where they normally do. The result is kept in fin to allow that order.
        const QtMessageHandler anterior = qInstallMessageHandler(anotaRegistro);
        const FinCierre fin = ejecutaCierre(db(), peticion(true), entorno);
        qInstallMessageHandler(anterior);
        EXPECT_EQ(fin, FinCierre::Hecho);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
        // Holds in the second round as well, since the Z made there has no lines and adds nothing
        // under number 1.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE Z = 1")), 2);
        EXPECT_TRUE(vistos.contains(QStringLiteral("Aviso: Proceso Z concluído...")))
            << vistos.join(u'\n').toStdString();
        EXPECT_EQ(escritos(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(programa + QStringLiteral("0")));
        EXPECT_FALSE(QFileInfo::exists(programa + QStringLiteral("unidades")));
        for (const Exportacion &e : exportaciones) {
            SCOPED_TRACE(e.tipo);
            const QString motivo = QStringLiteral("No se ha indicado la carpeta de los ficheros: "
                                                  "indíquela en el parámetro %1 de este terminal.")
                                       .arg(QString::fromLatin1(e.parametro));
            const QString aviso = QString::fromLatin1(e.titulo) + QStringLiteral(": ");
            // The first Z's export, still pending at each closing, is told and logged again.
            EXPECT_FALSE(vistos.filter(aviso).isEmpty()) << vistos.join(u'\n').toStdString();
            for (const QString &v : vistos.filter(aviso))
                EXPECT_TRUE(v.endsWith(motivo)) << v.toStdString();
            // The log was emptied before this closing, so one line per export means one attempt
            // per closing. Naming Z 1 keeps out the line that the second round's own Z may add.
            EXPECT_EQ(g_registro
                          .filter(QStringLiteral("Cierre Z: %1 de la Z 1 pendiente: ")
                                      .arg(QString::fromLatin1(e.tipo)))
                          .filter(motivo)
                          .size(),
                1)
                << g_registro.join(u'\n').toStdString();
            auto r = db().first(QStringLiteral("SELECT Estado, Error FROM ExportacionesZ WHERE "
                                               "Z = 1 AND Tipo = ? AND Clave = ''"),
                { QString::fromLatin1(e.tipo) });
            // Both conditions are asserted because the lines below read the row directly, which is
            // valid only if the query worked and found one.
            ASSERT_TRUE(r.ok() && r->has_value());
            EXPECT_EQ((*r)->value(0).toString(), u"Pendiente");
            EXPECT_TRUE((*r)->value(1).toString().endsWith(motivo))
                << (*r)->value(1).toString().toStdString();
        }
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ WHERE Z = 1 AND "
                                        "Estado = 'Hecha' AND Clave = ''")),
            0);
    }

    // The folders set: the next closing writes the first Z's lines into each and marks all done.
    for (const char *p : { "lFicheroTraspaso", "lRutaTraspasoNavision", "lRutaTraspasoTSpoonLab",
             "lGeneraTraspasoCCS" })
        pon(QString::fromLatin1(p), ficheros.filePath(QString::fromLatin1(p)) + u'/');
    vistos.clear();
    EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
    EXPECT_TRUE(vistos.filter(QStringLiteral("Error")).isEmpty())
        << vistos.join(u'\n').toStdString();
    // Counts every Z, so the entries noted by the two rounds and by this closing must all be done,
    // not just those of Z 1.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ WHERE Estado <> "
                                    "'Hecha'")),
        0);
    QStringList carpetas;
    for (const QString &f : escritos())
        carpetas << f.section(u'/', 0, 0);
    carpetas.removeDuplicates();
    // Four folders for five exports, as Datisa and CCS share one. escritos() is sorted, so the
    // names come out in this order once repeats are removed.
    EXPECT_EQ(carpetas,
        (QStringList { QStringLiteral("lFicheroTraspaso"), QStringLiteral("lGeneraTraspasoCCS"),
            QStringLiteral("lRutaTraspasoNavision"), QStringLiteral("lRutaTraspasoTSpoonLab") }));
    EXPECT_FALSE(QFileInfo::exists(programa + QStringLiteral("0")));
}

// Every file export of a Z, byte for byte: two tickets of 0,10 and 0,20 of one product and a
// third of three at 0,33 with half a unit of another, under both forms of the Datisa file, the
// Z moved at once or a ticket a transaction.
TEST_P(FicherosZTest, EveryFileExportWritesItsFilesByteForByte)
{
    Param.lTraspasoCCS = QStringLiteral("1");
    Param.lTraspasoDatisa = 1;
    const QString ccs = ficheros.filePath(QStringLiteral("lGeneraTraspasoCCS")) + u'/';
    sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE LOWER(Parametro) = "
                       "'lgeneratraspasoccs'; INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                       "Valor) VALUES ('1', 'lGeneraTraspasoCCS', '%1')")
            .arg(ccs));
    // path: bytes as Latin-1, the line ends shown as "|"; the detailed Datisa file is the only
    // one the two forms write apart.
    const auto esperados = [](const QString &datisa) {
        // Product 107 sells 2 + 1 + 3 = 6 units for 0.20 + 0.20 + 0.99 = 1.39, and 601 half a unit
        // at 2.50, which is 1.25. The CCS and Datisa amounts are these divided by 1.10: 1,26 and
        // 1,14. Entries are in sorted path order to match the list read back.
        return QStringList {
            QStringLiteral("lFicheroTraspaso/18122026.txt: 107, ,,0,6,1.39,|601, ,,0,0.5,1.25,|"),
            QStringLiteral("lGeneraTraspasoCCS/18122026.txt: "
                           "18/12/2026|1|107|1|6|1,26|0||||0||0||"
                           "18/12/2026|1|601|6|0,5|1,14|0||||0||0||"),
            QStringLiteral("lGeneraTraspasoCCS/20261218.txt: ") + datisa,
            QStringLiteral("lGeneraTraspasoCCS/Articulos.txt: "
                           "f84b6fd5912f01785eb3a21506411b3399c5f07dc466b7a82b1cd0513b8a7086"),
            QStringLiteral("lRutaTraspasoNavision/18122026.txt: "
                           "18/12/2026|1071                |1         |6         ||"
                           "18/12/2026|6016                |1         |0         ||"),
            QStringLiteral("lRutaTraspasoNavision/Articulos.txt: "),
            QStringLiteral("lRutaTraspasoTSpoonLab/UL_20261218.csv: "
                           "18/12/2026|1107                |Tabla de quesos               "
                           "|1         |6         |1,39|4,2|||"
                           "18/12/2026|6601                |Caña                          "
                           "|1         |0         |1,25|0,45|||"),
        };
    };
    struct Caso
    {
        const char *detallado;
        QStringList ficheros;
    };
    // Form "0" adds up a product's tickets into one row; form "1" writes a row per ticket line,
    // with the ticket number near its end. The detailed amounts of 107, 0,18 + 0,18 + 0,9, add up
    // to the 1,26 of the summed form.
    const Caso casos[] = {
        { "0",
            esperados(QStringLiteral("18/12/2026|1|107|1|6|1,26|||||0|0||"
                                    "18/12/2026|1|601|6|0,5|1,14|||||0|0||")) },
        { "1",
            esperados(QStringLiteral("18/12/2026|1|107|1|2|0,18|||||0|0|7|||"
                                    "18/12/2026|1|107|1|1|0,18|||||0|0|8|||"
                                    "18/12/2026|1|107|1|3|0,9|||||0|0|9|||"
                                    "18/12/2026|1|601|6|0,5|1,14|||||0|0|9|||")) },
    };
    // Crosses both forms with both ways of moving the Z. The expected files depend on the form
    // alone, so moving in batches must not change a byte.
    for (const auto &[c, tramo] : { std::pair { casos[0], 0 }, std::pair { casos[0], 1 },
             std::pair { casos[1], 0 }, std::pair { casos[1], 1 } }) {
        SCOPED_TRACE(testing::Message() << c.detallado << (tramo ? ", in batches" : ", at once"));
        Param.lTraspasoCCSDetallado = QString::fromLatin1(c.detallado);
        entorno.lineasPorTramoZ = tramo;
        // Removes the root folder as well, so the exports have to create their folders again in
        // each round.
        QDir(ficheros.path()).removeRecursively();
        // Every round must close the same Z 1 from the same lines. The history, the export entries
        // and the file records of the round before are wiped along with the files, so nothing
        // counts as already exported.
        sql(QStringLiteral(
            "DELETE FROM Tira; DELETE FROM TiraZ; DELETE FROM ExportacionesZ; DELETE FROM "
            "ExportacionesZFicheros; UPDATE Departamentos SET ContadorZ = 0; INSERT INTO Tira "
            "(Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, Importe, "
            "FormadePago, Turno, Fecha, Hora, Comensales, IDKUZ, Camarero) VALUES "
            "(1, 7, 1, 1, 107, 2, 0.10, 1, 'Mañana', '2026-12-18', '13:05:00', 2, '1', 1),"
            "(1, 8, 1, 1, 107, 1, 0.20, 1, 'Tarde', '2026-12-18', '17:40:00', 1, '1', 1),"
            "(1, 9, 1, 1, 107, 3, 0.33, 1, 'Noche', '2026-12-18', '22:10:00', 3, '1', 1),"
            "(1, 9, 2, 6, 601, 0.5, 2.50, 1, 'Noche', '2026-12-18', '22:10:00', 3, '1', 1)"));
        vistos.clear();
        EXPECT_EQ(ejecutaCierre(db(), peticion(true), entorno), FinCierre::Hecho);
        EXPECT_TRUE(vistos.filter(QStringLiteral("Error")).isEmpty())
            << vistos.join(u'\n').toStdString();
        // Hides the fixture's method of the same name on purpose of form: here short files are
        // kept as readable text instead of hex.
        QStringList escritos;
        QDirIterator it(ficheros.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // A file over 300 bytes is compared by its SHA-256 digest, which still catches any
            // changed byte; shorter ones stay as text so that a failure shows what differs.
            const QByteArray bytes = f.readAll();
            // The whole catalogue by its digest.
            escritos << QDir(ficheros.path()).relativeFilePath(f.fileName()) + QStringLiteral(": ")
                    + (bytes.size() > 300
                            ? QString::fromLatin1(
                                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)
                                    .toHex())
                            : QString::fromLatin1(bytes).replace(
                                QStringLiteral("\r\n"), QStringLiteral("|")));
        }
        escritos.sort();
        // Joined into one string so that a mismatch is printed as a line by line difference.
        EXPECT_EQ(escritos.join(u'\n').toStdString(), c.ficheros.join(u'\n').toStdString());
    }
}

// ---- The Z move itself ----

class ExportacionesZMoveTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        Falsas::reinicia();
        // These tests call procesoZ directly, without ejecutaCierre around it, so they supply
        // their own department; its counter at 0 goes with the first Z being number 1.
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, ContadorZ, "
                           "IVA, IdCodIVA) VALUES (1, 'Bar', 0, 10, 1)"));
    }

    // Takes the connection as a parameter so that a line can be added from a second one while the
    // first is in the middle of a Z. Its IDKUZ '7' is the same as in peticion().
    void linea(Db &d, const QString &desc)
    {
        auto r = d.exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, "
                                       "Unidades, Importe, IDKUZ, \"Desc\") VALUES (1, 1, 1, 1, "
                                       "1.5, '7', ?)"),
            { desc });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // A snapshot of the ids at the time of the call. procesoZ is given this list, so a line added
    // afterwards is not part of that Z.
    std::vector<qint64> claves() { return test::IdsTira(db()); }
    static PeticionCierre peticion()
    {
        PeticionCierre p;
        p.z = true;
        p.departamento = 1;
        p.dptoCierre = 1;
        p.idKuz = QStringLiteral("7");
        return p;
    }
    // Besides the fake exports, turns on the two options whose rows the failure test counts in
    // OperacionesCargosBCF and TotalProducciones.
    static OpcionesZ opciones()
    {
        OpcionesZ o;
        o.fecha = QDate(2026, 12, 18);
        o.exportaciones = kFalsas;
        o.cargosBCFCierre = true;
        o.produccion = true;
        return o;
    }
    static AvisosCierre avisos(QStringList &vistos)
    {
        AvisosCierre a;
        // The callback gets the message first and the title second, and they are stored as "title:
        // message". The list is held by reference, so it must outlive the returned object.
        a.aviso = [&vistos](const QString &m, const QString &t) {
            vistos << t + QStringLiteral(": ") + m;
        };
        return a;
    }
};
KUZ_INSTANTIATE_DB_TEST(ExportacionesZMoveTest);

// A failure at each statement of the Z: no entry, no summary record, no production row.
TEST_P(ExportacionesZMoveTest, AZFailingAtEachStepNotesNothing)
{
    linea(db(), QStringLiteral("caña"));
    sql(QStringLiteral("UPDATE Tira SET Fp0 = 1, Imp0 = 1.5; INSERT INTO Formas_Pago "
                       "(IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES (1, 1, "
                       "'Efectivo', 0)"));
    // Taken once and used for all attempts: the last call can succeed with these ids only if each
    // failed one left the line in Tira.
    const std::vector<qint64> ids = claves();
    for (PasoZ paso : kPasosZ) {
        SCOPED_TRACE(nombrePaso(paso));
        OpcionesZ o = opciones();
        // Fails at the one step under test and answers success at the others, so the steps before
        // it have really run and have to be undone.
        o.gancho = [paso](PasoZ p) {
            return p == paso ? Status::failure(QStringLiteral("fallo")) : Status();
        };
        EXPECT_FALSE(procesoZ(db(), peticion(), 1, ids, 1, o).hecha);
        EXPECT_EQ(filas({ "SELECT COUNT(*) FROM ExportacionesZ",
                      "SELECT COUNT(*) FROM OperacionesCargosBCF",
                      "SELECT COUNT(*) FROM TotalProducciones", "SELECT COUNT(*) FROM TiraZ" }),
            (QStringList { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0") }));
    }
    // The same call without the hook succeeds, which shows that the zeros above came from undoing
    // the work. The entries stay Pendiente because procesoZ notes exports and does not run them.
    const auto r = procesoZ(db(), peticion(), 1, ids, 1, opciones());
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    EXPECT_EQ(filas({ "SELECT Tipo || ' ' || Estado FROM ExportacionesZ ORDER BY ID",
                  "SELECT COUNT(*) FROM OperacionesCargosBCF",
                  "SELECT COUNT(*) FROM TotalProducciones" }),
        (QStringList { QStringLiteral("Uno Pendiente"), QStringLiteral("Dos Pendiente"),
            QStringLiteral("1"), QStringLiteral("1") }));
}

// B closes a line while A's Z runs: the line is either moved and exported by this Z, or neither,
// and then moved and exported by the next one. On PostgreSQL B commits during A's copy and
// during its day records; on SQLite B's write waits for A's commit.
TEST_P(ExportacionesZMoveTest, ExportRaceALineClosedDuringTheZIsExportedExactlyWhenMoved)
{
    Falsas::dosActiva = false;
    linea(db(), QStringLiteral("a"));
    linea(db(), QStringLiteral("b"));
    auto otro = secondConnection();
    std::thread esperando;
    // Atomic because on SQLite it is raised from the second thread.
    std::atomic<int> deB = 0;
    OpcionesZ o = opciones();
    o.gancho = [&](PasoZ p) {
        if (p != PasoZ::Copia && p != PasoZ::Exportaciones)
            return Status();
        const QString desc = p == PasoZ::Copia ? QStringLiteral("c") : QStringLiteral("d");
        // On PostgreSQL B can insert and commit from inside the hook. On SQLite the same call
        // would wait for A's commit, which cannot come until the hook returns, so there the write
        // goes to a thread of its own.
        if (isPostgres()) {
            linea(*otro, desc);
            ++deB;
        } else if (p == PasoZ::Copia) {
            // desc is captured by value because it ends with this call of the hook, while the
            // thread may still be waiting. The rest is captured by reference and lives until the
            // join.
            esperando = std::thread([&, desc] {
                // The thread opens its own connection, since a Qt SQL connection may be used only
                // in the thread that created it.
                Db suya;
                ASSERT_TRUE(suya.open(database().settings()).ok());
                linea(suya, desc);
                ++deB;
                suya.close();
            });
        }
        return Status();
    };
    QStringList vistos;
    // claves() is read before the Z starts, so the list holds a and b and never what B adds during
    // the run.
    const auto r = procesoZ(db(), peticion(), 1, claves(), 1, o);
    if (r.hecha)
        EjecutaExportacionesZ(db(), { r.z, 1, o.fecha }, avisos(vistos), kFalsas);
    // Joined before the first ASSERT: a failing one returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    if (esperando.joinable())
        esperando.join();
    ASSERT_TRUE(r.hecha) << r.error.toStdString();
    // PostgreSQL adds c and d, one at each chosen step; SQLite adds c alone. A count that falls
    // short means B's insert did not go through.
    EXPECT_EQ(deB.load(), isPostgres() ? 2 : 1);
    // Exported: exactly what TiraZ holds for the Z.
    EXPECT_EQ(Falsas::corridas, QStringList { QStringLiteral("Uno 1 2026-12-18: a,b") });
    EXPECT_EQ(
        filas({ "SELECT COUNT(*) FROM TiraZ WHERE Z = 1" }), QStringList { QStringLiteral("2") });

    Falsas::corridas.clear();
    // The ids are read again, so this Z takes what B added meanwhile. It uses fresh options
    // without the hook, so no further lines arrive.
    const auto siguiente = procesoZ(db(), peticion(), 1, claves(), 2, opciones());
    ASSERT_TRUE(siguiente.hecha) << siguiente.error.toStdString();
    EjecutaExportacionesZ(db(), { 2, 1, o.fecha }, avisos(vistos), kFalsas);
    EXPECT_EQ(Falsas::corridas,
        QStringList { isPostgres() ? QStringLiteral("Uno 2 2026-12-18: c,d")
                                   : QStringLiteral("Uno 2 2026-12-18: c") });
    // Together with the two export notes this closes the account: each line left Tira and was
    // exported with the Z that moved it.
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Tira" }), QStringList { QStringLiteral("0") });
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
}

} // namespace
