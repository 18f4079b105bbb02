// TSpoonLab's sales file, on both engines: from the lines a Z moved (and only those), from the
// history over a range of business dates, byte for byte; and the Z's upload against a real SFTP
// server: none when nothing was written, a changed host key refused and told, the retry sending
// the file written once.
#include "closing/exportaciones/TraspasoTSpoonLab.h"
#include "common/Sftp.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/net/Sftp.h"
#include "support/DbFixture.h"
#include "support/FicheroLeido.h"
#include "support/SshdFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Clock;
using platform::Status;

namespace {

using test::leeFichero;
using test::lineasOrdenadas;

class TraspasoTSpoonLabTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        cIDKuz = QStringLiteral("1");
        Clock::set(QDateTime(QDate(2024, 3, 1), QTime(0, 40)));
        Param.lEnvioSFTPTSpoonLab = QStringLiteral("0");
        // The key as the back office spells it; the closing asks for another spelling.
        sql(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES ('1', "
                           "'lRutaTraspasoTspoonLab', 'c:\\TSpoon')"));
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, PrecioCoste) VALUES "
            "(3, 12, 'GIN TONIC', 1.25), (3, 5, 'CAÑA', 0.3), "
            "(4, 1, 'Bocadillo de calamares con alioli casero', 0), "
            "(4, 2, 'Dos' || %1(13) || %1(10) || 'lineas', 2)")
                .arg(isPostgres() ? QStringLiteral("CHR") : QStringLiteral("CHAR")));
    }
    void TearDown() override
    {
        PonEnvioTSpoonLab({});
        DbTest::TearDown();
    }
    QString carpeta() const { return test::programFolder() + QStringLiteral("unidades/c/TSpoon/"); }
    QString fichero() const { return carpeta() + QStringLiteral("UL_20240229.csv"); }

    // Z 7 of department 2 on the leap day, beside a line of another Z and of another department.
    void lineasZ()
    {
        sql(QStringLiteral(
            "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, DtoLinea, "
            "Fecha, FechaHotel) VALUES "
            "(7, 2, 3, 12, 1, 8, NULL, '2024-02-29', '2024-02-29'), "
            "(7, 2, 3, 12, 1.5, 8, NULL, '2024-02-29', '2024-02-29'), "
            "(7, 2, 3, 5, 1, 0.10, 0, '2024-02-29', '2024-02-29'), "
            "(7, 2, 3, 5, 1, 0.20, 0, '2024-02-29', '2024-02-29'), "
            "(7, 2, 4, 1, 3.5, 2.2, 10, '2024-03-01', '2024-02-29'), "
            "(7, 2, 4, 2, -1, 3, NULL, '2024-02-29', '2024-02-29'), "
            "(7, 2, 9, 99, 1, 1, NULL, '2024-02-29', '2024-02-29'), "
            "(6, 2, 3, 12, 5, 8, NULL, '2024-02-29', '2024-02-29'), "
            "(7, 3, 3, 12, 5, 8, NULL, '2024-02-29', '2024-02-29')"));
    }
    const ZCerrada z7 { 7, 2, QDate(2024, 2, 29) };
};
KUZ_INSTANTIATE_DB_TEST(TraspasoTSpoonLabTest);

// The five padded fields (ticket date, category then code, the description as stored, the
// department, the units half to even) and the three numbers (total, cost price, line discount)
// with the decimal comma, each followed by "|", in CP1252; appended after what the file held.
TEST_P(TraspasoTSpoonLabTest, TheZsLinesGiveOneLinePerProductWithItsAmounts)
{
    lineasZ();
    QDir().mkpath(carpeta());
    QFile previo(fichero());
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("previo\r\n");
    previo.close();

    const auto ruta = GeneraTraspasoTSpoonLab(db(), z7);

    ASSERT_TRUE(ruta.ok()) << ruta.error().toStdString();
    EXPECT_EQ(*ruta, fichero());
    const QByteArray bytes = leeFichero(fichero());
    ASSERT_TRUE(bytes.startsWith("previo\r\n"));
    // The description with a line break breaks its record across two text lines.
    EXPECT_EQ(lineasOrdenadas(bytes.mid(8)),
        lineasOrdenadas(
            "29/02/2024|312                 |GIN TONIC                     |2         |2         "
            "|20|1,25||\r\n"
            "29/02/2024|35                  |CA\xd1"
            "A                          |2         |2         |0,3|0,3|0|\r\n"
            "01/03/2024|41                  |Bocadillo de calamares con ali|2         |4         "
            "|7,7|0|10|\r\n"
            "29/02/2024|42                  |Dos\r\nlineas                   |2         |-1        "
            "|-3|2||\r\n"));
}

// The lines come in the order of their groups, whatever the order the Z's lines were written
// in: category, code, department, ticket date, ..., serving unit by code point (capitals, then
// small letters, then accented ones), line discount; Null first, on both engines.
TEST_P(TraspasoTSpoonLabTest, TheLinesComeInTheOrderOfTheirGroups)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, DtoLinea, "
        "Fecha, FechaHotel, FK_CODUNIDAD) VALUES "
        "(7, 2, 3, 12, 1, 1, 0, '2024-02-29', '2024-02-29', 'cb'), "
        "(7, 2, 3, 12, 3, 1, 0, '2024-02-29', '2024-02-29', 'ÑA'), "
        "(7, 2, 3, 12, 4, 1, 0, '2024-02-29', '2024-02-29', 'ab'), "
        "(7, 2, 3, 12, 2, 1, 5, '2024-02-29', '2024-02-29', 'CB'), "
        "(7, 2, 3, 12, 8, 1, 0, '2024-02-29', '2024-02-29', 'CB'), "
        "(7, 2, 3, 12, 7, 1, 0, '2024-02-28', '2024-02-29', 'CB'), "
        "(7, 2, 3, 5, 6, 1, 0, '2024-02-29', '2024-02-29', 'CB'), "
        "(7, 2, 3, 5, 9, 1, NULL, '2024-02-29', '2024-02-29', 'CB')"));

    const auto ruta = GeneraTraspasoTSpoonLab(db(), z7);

    ASSERT_TRUE(ruta.ok()) << ruta.error().toStdString();
    const QByteArray caña = "29/02/2024|35                  |CA\xd1"
                            "A                          |2         |";
    const QByteArray gin = "|GIN TONIC                     |2         |";
    EXPECT_EQ(leeFichero(fichero()),
        caña + "9         |9|0,3||\r\n" + caña
            + "6         |6|0,3|0|\r\n28/02/2024|312                 " + gin
            + "7         |7|1,25|0|\r\n29/02/2024|312                 " + gin
            + "8         |8|1,25|0|\r\n29/02/2024|312                 " + gin
            + "2         |2|1,25|5|\r\n29/02/2024|312                 " + gin
            + "4         |4|1,25|0|\r\n29/02/2024|312                 " + gin
            + "1         |1|1,25|0|\r\n29/02/2024|312                 " + gin
            + "3         |3|1,25|0|\r\n");
}

// Two sales of a caña charged 1,98 each and their cancellations, one copying its sale's share
// unsigned as a cancellation does, the other holding it signed: the sales make one line and the
// cancellations another at the share turned, so that the pair nets to nothing, in the Z's file
// and in the range's over the history.
TEST_P(TraspasoTSpoonLabTest, ASaleAndItsCancellationAreLinesOfTheirOwnThatNetToNothing)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, DtoLinea, "
        "Fecha, FechaHotel) VALUES "
        "(7, 2, 3, 5, 1, 2.20, 1.98, '2024-02-29', '2024-02-29'), "
        "(7, 2, 3, 5, -1, 2.20, 1.98, '2024-02-29', '2024-02-29'), "
        "(7, 2, 3, 5, 1, 2.20, 1.98, '2024-02-29', '2024-02-29'), "
        "(7, 2, 3, 5, -1, 2.20, -1.98, '2024-02-29', '2024-02-29')"));
    const QByteArray caña = "29/02/2024|35                  |CA\xd1"
                            "A                          |2         |";
    const QByteArray lineas
        = caña + "2         |4,4|0,3|1,98|\r\n" + caña + "-2        |-4,4|0,3|-1,98|\r\n";

    const auto ruta = GeneraTraspasoTSpoonLab(db(), z7);
    ASSERT_TRUE(ruta.ok()) << ruta.error().toStdString();
    EXPECT_EQ(lineasOrdenadas(leeFichero(fichero())), lineasOrdenadas(lineas));

    platform::Paths::setDriveRoot(u'd', test::programFolder() + QStringLiteral("unidades/d"));
    const auto rango = GeneraTraspasoTSpoonLabFechas(
        db(), 2, QDate(2024, 2, 29), QDate(2024, 2, 29), QStringLiteral("d:\\Rango"));
    ASSERT_TRUE(rango.ok()) << rango.error().toStdString();
    EXPECT_EQ(lineasOrdenadas(leeFichero(*rango)), lineasOrdenadas(lineas));
}

// Nothing moved: no file, no name, and with the upload on nothing is sent.
TEST_P(TraspasoTSpoonLabTest, AZWithoutSalesWritesAndSendsNothing)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, "
        "Fecha, FechaHotel) VALUES (7, 2, 9, 99, 1, 1, '2024-02-29', '2024-02-29')"));
    Param.lEnvioSFTPTSpoonLab = QStringLiteral("1");
    QStringList enviados;
    PonEnvioTSpoonLab([&](const QString &f) {
        enviados << f;
        return Status();
    });
    const auto ruta = GeneraTraspasoTSpoonLab(db(), z7);
    ASSERT_TRUE(ruta.ok());
    EXPECT_EQ(*ruta, QString());
    ASSERT_TRUE(TraspasoTSpoonLabZ(db(), z7).ok());
    EXPECT_TRUE(enviados.isEmpty());
    EXPECT_FALSE(QFile::exists(fichero()));
}

// A Z's file sent and its export run again (the mark of the whole export lost with the machine,
// or a kill before it): the file is neither written nor sent twice.
TEST_P(TraspasoTSpoonLabTest, ASentFileIsNotSentAgainWhenItsExportRunsAgain)
{
    lineasZ();
    Param.lEnvioSFTPTSpoonLab = QStringLiteral("1");
    QStringList enviados;
    PonEnvioTSpoonLab([&](const QString &f) {
        enviados << f;
        return Status();
    });
    ASSERT_TRUE(TraspasoTSpoonLabZ(db(), z7).ok());
    const QByteArray escrito = leeFichero(fichero());
    ASSERT_EQ(enviados, QStringList { fichero() });
    ASSERT_TRUE(TraspasoTSpoonLabZ(db(), z7).ok());
    EXPECT_EQ(enviados, QStringList { fichero() });
    EXPECT_EQ(leeFichero(fichero()), escrito);
}

// The range over the history: both ends included, one line per business date, the ticket date
// shown; all departments come ordered by department, into one file named after the first date.
TEST_P(TraspasoTSpoonLabTest, TheRangeExportReadsTheHistoryByBusinessDate)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, Fecha, "
        "FechaHotel) VALUES "
        "(1, 2, 3, 12, 1, 8, '2024-02-27', '2024-02-27'), "
        "(2, 2, 3, 12, 2, 8, '2024-02-28', '2024-02-28'), "
        "(3, 1, 3, 12, 1, 8, '2024-02-29', '2024-02-29'), "
        "(4, 2, 3, 12, 1, 8, '2024-03-02', '2024-03-01'), "
        "(5, 1, 3, 12, 1, 8, '2024-03-02', '2024-03-02')"));
    const QString desde = test::programFolder() + QStringLiteral("unidades/d/Rango/");
    platform::Paths::setDriveRoot(u'd', test::programFolder() + QStringLiteral("unidades/d"));

    const auto todos = GeneraTraspasoTSpoonLabFechas(
        db(), 0, QDate(2024, 2, 28), QDate(2024, 3, 1), QStringLiteral("d:\\Rango"));

    ASSERT_TRUE(todos.ok()) << todos.error().toStdString();
    EXPECT_EQ(*todos, desde + QStringLiteral("UL_20240228.CSV"));
    const QByteArray bytes = leeFichero(*todos);
    const QByteArray dpto1 = "29/02/2024|312                 |GIN TONIC                     |1  "
                             "       |1         |8|1,25||\r\n";
    ASSERT_TRUE(bytes.startsWith(dpto1)) << bytes.constData();
    EXPECT_EQ(lineasOrdenadas(bytes.mid(dpto1.size())),
        lineasOrdenadas("28/02/2024|312                 |GIN TONIC                     |2    "
                        "     |2         |16|1,25||\r\n"
                        "02/03/2024|312                 |GIN TONIC                     |2    "
                        "     |1         |8|1,25||\r\n"));

    // One department, appended to the same file.
    const auto uno = GeneraTraspasoTSpoonLabFechas(
        db(), 1, QDate(2024, 2, 28), QDate(2024, 3, 1), QStringLiteral("d:\\Rango"));
    ASSERT_TRUE(uno.ok());
    EXPECT_EQ(leeFichero(*uno), bytes + dpto1);

    // No first date: named after today, and nothing found.
    const auto sinFecha = GeneraTraspasoTSpoonLabFechas(
        db(), 0, QDate(), QDate(2024, 3, 1), QStringLiteral("d:\\Rango"));
    ASSERT_TRUE(sinFecha.ok());
    EXPECT_EQ(*sinFecha, QString());
    EXPECT_FALSE(QFile::exists(desde + QStringLiteral("UL_20240301.CSV")));
}

// The back office's range with the folder left unset ("0", or empty) writes nothing and says
// which parameter names the folder.
TEST_P(TraspasoTSpoonLabTest, ARangeIntoAnUnsetFolderIsRefused)
{
    sql(QStringLiteral("INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, "
                       "Fecha, FechaHotel) VALUES (1, 2, 3, 12, 1, 8, '2024-02-28', "
                       "'2024-02-28')"));
    for (const char *sinCarpeta : { "0", " ", "" }) {
        const auto r = GeneraTraspasoTSpoonLabFechas(
            db(), 0, QDate(2024, 2, 28), QDate(2024, 3, 1), QString::fromLatin1(sinCarpeta));
        ASSERT_FALSE(r.ok()) << "'" << sinCarpeta << "'";
        EXPECT_EQ(r.error(),
            QStringLiteral("Traspaso a TSpoonLab: No se ha indicado la carpeta de los ficheros: "
                           "indíquela en el parámetro lRutaTraspasoTSpoonLab de este terminal."));
    }
    EXPECT_FALSE(QFileInfo::exists(test::programFolder() + QStringLiteral("0")));
    EXPECT_FALSE(QFileInfo::exists(test::programFolder() + QStringLiteral("unidades")));
}

QStringList g_log;

void captura(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    g_log << msg;
}

// The upload against a real SFTP server. A changed host key refuses it: the closing is told and
// the log says why; the file stays written. The retry sends that file without writing it again.
class TSpoonLabSftpTest : public TraspasoTSpoonLabTest
{
protected:
    test::SshdFixture sshd;
};
KUZ_INSTANTIATE_DB_TEST(TSpoonLabSftpTest);

TEST_P(TSpoonLabSftpTest, AChangedHostKeyIsRefusedAndTheRetrySendsTheFileWrittenOnce)
{
    ASSERT_TRUE(sshd.running()) << sshd.error().toStdString();
    const QString remota = sshd.folder() + QStringLiteral("/recibidos");
    QDir().mkpath(remota);
    Param.lEnvioSFTPTSpoonLab = QStringLiteral("1");
    Param.lServidorSFTPTSPoonLab = sshd.host();
    Param.lPuertoSFTPTSPoonLab = QString::number(sshd.port());
    Param.lUsuarioSFTPTSPoonLab = sshd.user();
    Param.lCarpetaSFTPTSPoonLab = remota;
    Param.lKnownHostsSFTPTSPoonLab
        = sshd.writeKnownHosts(sshd.otherKnownHostsLine() + '\n', QStringLiteral("cambiada"));
    lineasZ();

    g_log.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(captura);
    const Status rechazado = TraspasoTSpoonLabZ(db(), z7);
    qInstallMessageHandler(anterior);

    ASSERT_FALSE(rechazado.ok());
    EXPECT_TRUE(rechazado.error().startsWith(
        QStringLiteral("No se ha podido enviar a TSpoonLab el fichero %1: La clave del servidor "
                       "SFTP ha cambiado")
            .arg(fichero())))
        << rechazado.error().toStdString();
    EXPECT_TRUE(
        g_log.join(u'\n').contains(QStringLiteral("La clave del servidor SFTP ha cambiado")))
        << g_log.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(remota + QStringLiteral("/UL_20240229.csv")));
    const QByteArray escrito = leeFichero(fichero());
    EXPECT_EQ(escrito.count('\n'), 5);

    // The server's own key; the login by the fixture's client key (it has no password logins).
    Param.lKnownHostsSFTPTSPoonLab = sshd.writeKnownHosts(sshd.knownHostsLine() + '\n');
    PonEnvioTSpoonLab([&](const QString &f) {
        platform::DestinoSftp d = common::destinoSftpParametros();
        d.clavePrivada = sshd.clientKey();
        return platform::enviaSftp(f, d);
    });
    const Status s = TraspasoTSpoonLabZ(db(), z7);

    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(leeFichero(fichero()), escrito);
    EXPECT_EQ(leeFichero(remota + QStringLiteral("/UL_20240229.csv")), escrito);
}

} // namespace
