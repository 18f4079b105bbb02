// The kitchen-management sales file asked for by hand, against a real SFTP server on both
// engines: the file the export wrote into the folder is the one sent; a refused login and a
// changed host key are told naming the file; a file chosen by hand is sent without an export;
// an export that cannot write is told.
#include "common/Sftp.h"
#include "maintenance/TraspasoEspeciales.h"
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

#include <gtest/gtest.h>

namespace traspaso_especiales_tests {

using namespace kuz;
using kuz::maintenance::AvisoTraspaso;
using kuz::maintenance::IniciaTraspasoTSpoonLab;
using kuz::maintenance::TraspasoFechas;
using platform::Status;
using terminal::Param;

// Runs the export and the upload end to end: the sales file is written into a folder that stands
// for drive e:, sent to the fixture's SFTP server and read back from the folder where it lands.
// SetUp plants one sale and points the global Param at that server; each test then builds its
// request with pedido, chooses how to log in, and checks both the notices returned and the files
// on either side. As Param is shared by the whole program, it is saved first and put back at the
// end.
class TraspasoEspeciales : public test::DbTest
{
protected:
    void SetUp() override
    {
        // Saved ahead of any early return: TearDown runs even when SetUp skips or fails, and would
        // otherwise overwrite Param with an empty one.
        guardados = Param;
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(sshd.running()) << sshd.error().toStdString();
        // The sale points at the product by category 3 and code 12, and its date, 28 February
        // 2024, is the first day pedido asks for.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, PrecioCoste) VALUES "
            "(3, 12, 'GIN TONIC', 1.25);"
            "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, Fecha, "
            "FechaHotel) VALUES (2, 2, 3, 12, 2, 8, '2024-02-28', '2024-02-28')"));
        unidad = test::programFolder() + QStringLiteral("unidades/e");
        // Leftovers of an earlier run would spoil the checks that a file does not exist.
        QDir(unidad).removeRecursively();
        QDir().mkpath(unidad + QStringLiteral("/Tspoon"));
        // From here "e:\Tspoon" in a request means the Tspoon folder under unidad.
        platform::Paths::setDriveRoot(u'e', unidad);
        remota = sshd.folder() + QStringLiteral("/recibidos");
        QDir().mkpath(remota);
        Param.lServidorSFTPTSPoonLab = sshd.host();
        Param.lPuertoSFTPTSPoonLab = QString::number(sshd.port());
        Param.lUsuarioSFTPTSPoonLab = sshd.user();
        // A password that will not do, so an upload that relies on Param alone is refused.
        Param.lContraseñaSFTPTSPoonLab = QStringLiteral("no vale");
        Param.lCarpetaSFTPTSPoonLab = remota;
        Param.lKnownHostsSFTPTSPoonLab = sshd.writeKnownHosts(sshd.knownHostsLine() + '\n');
    }
    void TearDown() override
    {
        Param = guardados;
        DbTest::TearDown();
    }
    // The upload by the fixture's client key (the server takes no password).
    closing::EnvioFichero porClave()
    {
        return [this](const QString &f) {
            platform::DestinoSftp d = common::destinoSftpParametros();
            d.clavePrivada = sshd.clientKey();
            return platform::enviaSftp(f, d);
        };
    }
    // Export and upload are asked for separately, so a test can run both, either or neither over
    // the same two days.
    TraspasoFechas pedido(const QString &ruta, bool genera, bool envia) const
    {
        TraspasoFechas t;
        t.departamento = 0;
        t.desde = QDate(2024, 2, 28);
        t.hasta = QDate(2024, 2, 29);
        t.ruta = ruta;
        t.genera = genera;
        t.envia = envia;
        return t;
    }
    // Keeps the texts only; tests that care whether a notice is an error look at the notices
    // themselves.
    static QStringList textos(const std::vector<AvisoTraspaso> &avisos)
    {
        QStringList l;
        for (const AvisoTraspaso &a : avisos)
            l << a.texto;
        return l;
    }

    terminal::TerminalParams guardados;
    test::SshdFixture sshd;
    QString unidad;
    QString remota;
};

TEST_P(TraspasoEspeciales, TheFileTheExportWroteIntoTheFolderIsTheOneSent)
{
    const auto avisos = IniciaTraspasoTSpoonLab(
        db(), pedido(QStringLiteral("e:\\Tspoon"), true, true), porClave());
    // Just the export is told: an upload that goes well adds no notice.
    EXPECT_EQ(textos(avisos), QStringList({ "Traspaso generado" }));
    const QByteArray escrito = test::leeFichero(unidad + QStringLiteral("/Tspoon/UL_20240228.CSV"));
    // Two empty contents would compare equal and prove nothing, so the local file must hold
    // something first.
    ASSERT_FALSE(escrito.isEmpty());
    EXPECT_EQ(test::leeFichero(remota + QStringLiteral("/UL_20240228.CSV")), escrito);
    // The file lands directly in the remote folder, without its local subfolder being made there.
    EXPECT_FALSE(QFile::exists(remota + QStringLiteral("/Tspoon")));
}

TEST_P(TraspasoEspeciales, AFailedUploadIsToldNamingTheFileAndWhy)
{
    const QString fichero = unidad + QStringLiteral("/Tspoon/UL_20240228.CSV");
    struct Caso
    {
        const char *nombre;
        QByteArray conocidos; // the known-hosts lines
        bool clave; // the login by the client key, else by the (refused) password
        QString motivo;
    };
    const Caso casos[] = {
        { "a refused login", sshd.knownHostsLine(), false, QStringLiteral("") },
        { "a changed host key", sshd.otherKnownHostsLine(), true,
            QStringLiteral("La clave del servidor SFTP ha cambiado") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case's name without its blanks, "achangedhostkey" for the second, tells the
        // known-hosts files of the two cases apart.
        Param.lKnownHostsSFTPTSPoonLab
            = sshd.writeKnownHosts(c.conocidos + '\n', QString::fromUtf8(c.nombre).remove(u' '));
        // Without an upload function of its own the transfer falls back on the login in Param,
        // whose password is refused.
        const auto avisos
            = IniciaTraspasoTSpoonLab(db(), pedido(QStringLiteral("e:\\Tspoon"), true, true),
                c.clave ? porClave() : closing::EnvioFichero());
        // The export's notice comes first and stands although the upload failed. The count is
        // asserted because both notices are indexed below.
        ASSERT_EQ(avisos.size(), 2u) << textos(avisos).join(u'\n').toStdString();
        EXPECT_EQ(avisos[0].texto, "Traspaso generado");
        EXPECT_TRUE(avisos[1].error);
        // The file is named by its real path under unidad, not by the e: path of the request.
        EXPECT_TRUE(avisos[1].texto.startsWith(
            QStringLiteral("No se ha enviado el fichero %1: %2").arg(fichero, c.motivo)))
            << avisos[1].texto.toStdString();
        // Something must follow the colon, so a reason is given whatever its words.
        EXPECT_GT(avisos[1].texto.size(),
            QStringLiteral("No se ha enviado el fichero %1: ").arg(fichero).size());
        EXPECT_FALSE(QFile::exists(remota + QStringLiteral("/UL_20240228.CSV")));
    }
}

TEST_P(TraspasoEspeciales, AFileChosenByHandIsSentWithoutAnExport)
{
    QFile f(unidad + QStringLiteral("/elegido.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("28/02/2024|1|\r\n");
    f.close();
    const auto avisos = IniciaTraspasoTSpoonLab(
        db(), pedido(QStringLiteral("e:\\elegido.csv"), false, true), porClave());
    EXPECT_EQ(textos(avisos), QStringList());
    // Sent byte for byte, the line ending included.
    EXPECT_EQ(test::leeFichero(remota + QStringLiteral("/elegido.csv")), "28/02/2024|1|\r\n");
    // No export ran on the side, though the planted sale would have given it something to write.
    EXPECT_FALSE(QFile::exists(unidad + QStringLiteral("/Tspoon/UL_20240228.CSV")));

    // Neither export nor upload: nothing to tell.
    EXPECT_TRUE(IniciaTraspasoTSpoonLab(
        db(), pedido(QStringLiteral("e:\\Tspoon"), false, false), porClave())
                    .empty());
    // A folder with no export: there is no file to send.
    const auto carpeta = IniciaTraspasoTSpoonLab(
        db(), pedido(QStringLiteral("e:\\Tspoon"), false, true), porClave());
    // With no export to give a file name, the notice repeats the path just as it was asked for.
    EXPECT_EQ(textos(carpeta),
        QStringList({ "No se ha enviado el fichero e:\\Tspoon: no existe el fichero" }));
}

TEST_P(TraspasoEspeciales, AnExportThatCannotWriteIsTold)
{
    // An ordinary file takes the place where the export expects a folder, so nothing can be
    // written under it.
    QFile f(unidad + QStringLiteral("/elegido.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const auto avisos = IniciaTraspasoTSpoonLab(
        db(), pedido(QStringLiteral("e:\\elegido.csv"), true, false), porClave());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos[0].error);
    // Only the start is compared, since the reason after the colon comes from the failure itself.
    EXPECT_TRUE(avisos[0].texto.startsWith(
        QStringLiteral("No se ha podido generar el fichero de ventas en e:\\elegido.csv: ")))
        << avisos[0].texto.toStdString();
}

// The TEST_P bodies above run only through this instantiation.
KUZ_INSTANTIATE_DB_TEST(TraspasoEspeciales);

} // namespace traspaso_especiales_tests
