// The send-detail window over fixture submission records: the document sent, the middleware's
// reply with the agency's XML laid out inside it, and the agency's answer; and the layout of
// such replies on their own.
#include "maintenance/frmVeriDet.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Pantallazo.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPlainTextEdit>

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmVeriDet;
using kuz::maintenance::RespuestaMiddlewareLegible;

namespace {

// The middleware's reply as it comes: the agency's XML escaped in "response", "/" as "\/".
const char kRespuesta[]
    = R"({"response":"<?xml version=\"1.0\"?><tikR:R xmlns:tikR=\"urn:r\" xmlns:tik=\"urn:t\">)"
      R"(<tikR:CSV>A-CSV000001<\/tikR:CSV><tik:NIFPresentador>B00000000<\/tik:NIFPresentador>)"
      R"(<tikR:EstadoEnvio>Correcto<\/tikR:EstadoEnvio><\/tikR:R>","success":true})";

const char kRespuestaLegible[] = "{\r\n"
                                 "    \"response\": \r\n"
                                 "        <?xml version=\"1.0\"?>\r\n"
                                 "        <tikR:R xmlns:tikR=\"urn:r\" xmlns:tik=\"urn:t\">\r\n"
                                 "            <tikR:CSV>\r\n"
                                 "                A-CSV000001\r\n"
                                 "            </tikR:CSV>\r\n"
                                 "            <tik:NIFPresentador>\r\n"
                                 "                B00000000\r\n"
                                 "            </tik:NIFPresentador>\r\n"
                                 "            <tikR:EstadoEnvio>\r\n"
                                 "                Correcto\r\n"
                                 "            </tikR:EstadoEnvio>\r\n"
                                 "        </tikR:R>,\r\n"
                                 "    \"success\": true\r\n"
                                 "}";

const char kEnviado[]
    = R"({"ProjectHash":"ph","InvoiceId":"FS1532","TaxItems":[{"TaxRate":10,"TaxBase":0.3}]})";
const char kEnviadoLegible[] = "{\r\n"
                               "    \"ProjectHash\": \"ph\",\r\n"
                               "    \"InvoiceId\": \"FS1532\",\r\n"
                               "    \"TaxItems\": [\r\n"
                               "        {\r\n"
                               "            \"TaxRate\": 10,\r\n"
                               "            \"TaxBase\": 0.3\r\n"
                               "        }\r\n"
                               "    ]\r\n"
                               "}";

QString texto(const QPlainTextEdit *caja)
{
    return caja->toPlainText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString lineas(const char *t)
{
    return QString::fromUtf8(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TEST(RespuestaMiddlewareLegible, LaysTheAgencysXmlOutInsideTheReply)
{
    struct Caso
    {
        const char *nombre;
        const char *respuesta;
        const char *legible;
    };
    const Caso casos[] = {
        { "the agency's XML on its own lines", kRespuesta, kRespuestaLegible },
        { "escaped line breaks and quotes in the XML",
            R"({"id":7,"response":"<a k=\"v\">\n<b>x<\/b>\n<\/a>","success":false})",
            "{\r\n    \"id\": 7,\r\n    \"response\": \r\n        <a k=\"v\">\r\n"
            "            <b>\r\n                x\r\n            </b>\r\n        </a>,\r\n"
            "    \"success\": false\r\n}" },
        { "no response member", R"({"error":"token"})", "{\r\n    \"error\": \"token\"\r\n}" },
        { "no closing marker", R"({"response":"<a\/>"})",
            "{\r\n    \"response\": \"<a\\/>\"\r\n}" },
        { "an empty response", R"({"response":"","success":true})",
            "{\r\n    \"response\": \"\",\r\n    \"success\": true\r\n}" },
        { "XML that is not well-formed", R"({"response":"<\/x><\/y>>","success":true})",
            "{\r\n    \"response\": \r\n        \r\n        </x>\r\n        </y>\r\n        >,\r\n"
            "    \"success\": true\r\n}" },
        { "not JSON at all", "Internal Server Error", "Internal Server Error" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RespuestaMiddlewareLegible(QString::fromUtf8(c.respuesta)),
            QString::fromUtf8(c.legible))
            << c.nombre;
}

class frmVeriDetTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VERIFACTU_ENVIOS (departamento, "
                                             "Factura, EstadoEnvio, jsonSend, jsonResponse) "
                                             "VALUES (?, ?, ?, ?, ?), (?, ?, ?, ?, ?)"),
                            { 1, QStringLiteral("FS1532"), QStringLiteral("Correcto"),
                                QString::fromUtf8(kEnviado), QString::fromUtf8(kRespuesta), 2,
                                QStringLiteral("FS1532"), QStringLiteral("Pending"),
                                QStringLiteral(R"({"InvoiceId":"FS1532","Dpto":2})"), QVariant() })
                        .ok());
    }

    struct Visto
    {
        QString titulo, enviado, respuesta, aeat;
    };
    // Opens the window as the set-up window's "Url QR" does and reads it while it shows.
    Visto abre(const QString &factura, qint32 dpto, const QString &captura = {})
    {
        Visto v;
        Modal::script([&](QDialog &d) {
            auto &w = static_cast<frmVeriDet &>(d);
            ASSERT_EQ(d.objectName(), QStringLiteral("frmVeriDet"));
            v = { w.windowTitle(), texto(w.txtEnviado), texto(w.txtRespuesta),
                texto(w.txtRespuestaAEAT) };
            if (!captura.isEmpty()) {
                w.show();
                EXPECT_TRUE(test::guardaEnPantalla(w, captura));
            }
            d.accept();
        });
        frmVeriDet::muestraModal(nullptr, factura, dpto);
        Modal::script({});
        EXPECT_FALSE(Forms::loaded<frmVeriDet>()) << "unloaded when it closes";
        return v;
    }
};
KUZ_INSTANTIATE_DB_TEST(frmVeriDetTest);

TEST_P(frmVeriDetTest, ARecordShowsWhatWasSentAndWhatCameBack)
{
    const Visto v = abre(QStringLiteral("FS1532"), 1, QStringLiteral("frmVeriDet"));
    EXPECT_EQ(v.titulo, QStringLiteral("Detalle Respuesta"));
    EXPECT_EQ(v.enviado, lineas(kEnviadoLegible));
    EXPECT_EQ(v.respuesta, lineas(kRespuestaLegible));
    EXPECT_TRUE(v.aeat.startsWith(QStringLiteral("{\"CSV\":\"A-CSV000001\",\n"
                                                 "\"NIFPresentador\":\"B00000000\",\n")))
        << v.aeat.toStdString();
    EXPECT_TRUE(v.aeat.contains(QStringLiteral("\n\"EstadoEnvio\":\"Correcto\",\n")));
}

// The record is the one of that Factura in that department; without a reply only the document
// sent shows, and without a record nothing does.
TEST_P(frmVeriDetTest, OnlyTheRecordOfThatDepartmentShowsAndWhatItLacksStaysEmpty)
{
    struct Caso
    {
        const char *factura;
        qint32 dpto;
        const char *enviado;
    };
    const Caso casos[] = {
        { "FS1532", 2, "{\r\n    \"InvoiceId\": \"FS1532\",\r\n    \"Dpto\": 2\r\n}" },
        { "FS1532", 3, "" },
        { "FS1533", 1, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dpto);
        const Visto v = abre(QString::fromUtf8(c.factura), c.dpto);
        EXPECT_EQ(v.enviado, lineas(c.enviado));
        EXPECT_TRUE(v.respuesta.isEmpty());
        EXPECT_TRUE(v.aeat.isEmpty());
    }
}

TEST(frmVeriDetLayout, TheThreeFramesFitTheFixedWindow)
{
    auto *w = Forms::get<frmVeriDet>();
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    for (const QGroupBox *g : { w->Frame1, w->Frame2, w->Frame3 })
        EXPECT_TRUE(w->rect().contains(g->geometry())) << g->title().toStdString();
    EXPECT_FALSE(w->Frame1->geometry().intersects(w->Frame2->geometry()));
    EXPECT_FALSE(w->Frame2->geometry().intersects(w->Frame3->geometry()));
    EXPECT_TRUE(w->txtRespuesta->isReadOnly());
    Forms::unload<frmVeriDet>();
}

} // namespace
