// The remote-support devices transfer against a local HTTPS stand-in for the service: what each
// request carries, and what the closing notice says of the devices the service did not take.
#include "maintenance/ComandosParametros.h"
#include "maintenance/DispositivosSoporte.h"
#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/HttpTestServer.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace kuz;
using maintenance::OrigenDispositivos;
using maintenance::TraspasaDispositivos;
using test::HttpTestServer;

namespace {

class TraspasoDispositivos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        test::respondeDialogos(m_dialogos, m_respuestas);
        m_origen.fichero = m_dir.filePath(QStringLiteral("json_devices.json"));
        m_origen.servidor = m_servidor.url();
        m_origen.caFile = m_servidor.caFile();
        m_origen.grupo = QStringLiteral("g123456789");
        m_origen.token = QStringLiteral("12345678-AbCdEfGhIj0123456789");
        m_origen.timeoutMs = 1500;
    }
    void TearDown() override { platform::Modal::script({}); }
    void escribe(const QByteArray &contenido)
    {
        QFile f(m_origen.fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }

    QTemporaryDir m_dir;
    HttpTestServer m_servidor { HttpTestServer::Tls {} };
    OrigenDispositivos m_origen;
    QStringList m_dialogos;
    QList<bool> m_respuestas;
};

// Every device goes into the group, its other members untouched; a refused device and one the
// service never answers for are named in the closing notice, and the transfer goes on past them.
TEST_F(TraspasoDispositivos, SendsEveryDeviceAndNamesTheRefusedOnes)
{
    // A description in the workstation's code page: "Recepción".
    escribe(platform::Codepage::encode(
        QStringLiteral(
            R"([{"alias":"Barra","groupid":"g123456789","remotecontrol_id":"r1","n":1},)"
            R"({"alias":"Recepción","groupid":"g000000001","description":"x","policy":null},)"
            R"({"alias":"Cocina","groupid":"G123456789"},)"
            R"({"remotecontrol_id":"r4"}])"),
        "CP1252"));
    m_servidor.enqueue(HttpTestServer::answer(200, "{}"));
    m_servidor.enqueue(HttpTestServer::answer(403, R"({"error":"duplicate"})"));
    m_servidor.enqueue(HttpTestServer::silent());
    m_servidor.reply(HttpTestServer::answer(201, "{}"));

    EXPECT_FALSE(TraspasaDispositivos(m_origen));

    const auto pedidos = m_servidor.requests();
    ASSERT_EQ(pedidos.size(), 4);
    const char *const cuerpos[] = {
        R"({"alias":"Barra","groupid":"g123456789","remotecontrol_id":"r1","n":1})",
        R"({"alias":"Recepción","groupid":"g123456789","description":"x","policy":null})",
        R"({"alias":"Cocina","groupid":"g123456789"})",
        R"({"remotecontrol_id":"r4","groupid":"g123456789"})",
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pedidos[i].method, "POST");
        EXPECT_EQ(pedidos[i].target, "/api/v1/devices");
        EXPECT_EQ(pedidos[i].header("Authorization"), "Bearer 12345678-AbCdEfGhIj0123456789");
        EXPECT_EQ(pedidos[i].header("Content-Type"), "application/json");
        EXPECT_EQ(nlohmann::ordered_json::parse(pedidos[i].body.toStdString()),
            nlohmann::ordered_json::parse(cuerpos[i]));
        EXPECT_EQ(pedidos[i].body.toStdString(), nlohmann::ordered_json::parse(cuerpos[i]).dump());
    }
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(
        m_dialogos[0].endsWith(QStringLiteral("Traspaso devices finalizado!\n2 no aceptados: "
                                              "Recepción (HTTP 403), Cocina (sin respuesta)")))
        << m_dialogos[0].toStdString();
    // The token is sent, never shown.
    EXPECT_FALSE(m_dialogos[0].contains(m_origen.token));
}

TEST_F(TraspasoDispositivos, AnEmptyListSendsNothingAndStillEnds)
{
    escribe("[]");
    EXPECT_TRUE(TraspasaDispositivos(m_origen));
    EXPECT_TRUE(m_servidor.requests().isEmpty());
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(m_dialogos[0].endsWith(QStringLiteral("Traspaso devices finalizado!")));
}

// Nothing is sent from a file or settings the transfer cannot use; the notice says why.
TEST_F(TraspasoDispositivos, BadFileOrSettingsSendNothing)
{
    struct Caso
    {
        const char *contenido; // nullptr: no file
        const char *servidor; // nullptr: the stand-in's
        const char *token;
        const char *aviso;
    };
    const Caso casos[] = {
        { nullptr, nullptr, "t", "No se puede leer el fichero" },
        { R"({"alias":"Barra"})", nullptr, "t", "no es una lista JSON de dispositivos" },
        { R"([{"alias":"Barra"}, 7])", nullptr, "t", "no es una lista JSON de dispositivos" },
        { "[{", nullptr, "t", "no es una lista JSON de dispositivos" },
        { "[]", "http://127.0.0.1:1", "t", "ha de ser una dirección https://" },
        { "[]", nullptr, "", "Faltan los parámetros GrupoDispositivos o TokenApiDispositivos" },
        { "[]", nullptr, "0", "Faltan los parámetros GrupoDispositivos o TokenApiDispositivos" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aviso);
        QFile::remove(m_origen.fichero);
        if (c.contenido)
            escribe(c.contenido);
        OrigenDispositivos o = m_origen;
        if (c.servidor)
            o.servidor = QString::fromUtf8(c.servidor);
        o.token = QString::fromUtf8(c.token);
        m_dialogos.clear();
        EXPECT_FALSE(TraspasaDispositivos(o));
        ASSERT_EQ(m_dialogos.size(), 1);
        EXPECT_TRUE(m_dialogos[0].contains(QString::fromUtf8(c.aviso)))
            << m_dialogos[0].toStdString();
    }
    EXPECT_TRUE(m_servidor.requests().isEmpty());
}

// The dialog's command reads the installation's settings and the fixed file through the drive
// mapping.
TEST_F(TraspasoDispositivos, TheCommandReadsTheInstallationsSettings)
{
    const terminal::TerminalParams antes = terminal::Param;
    terminal::Param.ServidorDispositivos = m_servidor.url();
    terminal::Param.GrupoDispositivos = QStringLiteral("g123456789");
    terminal::Param.TokenApiDispositivos = QStringLiteral("12345678-AbCdEfGhIj0123456789");
    platform::Paths::setDriveRoot(u'z', m_dir.path());
    EXPECT_FALSE(maintenance::TraspasoDispositivos());
    platform::Paths::clearDriveRoots();
    terminal::Param = antes;
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(m_dialogos[0].contains(
        QStringLiteral("No se puede leer el fichero ") + m_dir.path() + u'/'))
        << m_dialogos[0].toStdString();
    EXPECT_TRUE(m_dialogos[0].endsWith(QStringLiteral("gestion/json_devices.json")));
}

} // namespace
