// The certificate window over fixture VerifactuInit rows and a fake middleware, offscreen: what
// it shows of each certificate state, the upload and what it stores, the bad inputs that store
// nothing, the file chooser, the touch keyboard and the wait's cancel.
#include "dialogs/frmTeclado.h"
#include "maintenance/AvisoTokenVerifactu.h"
#include "maintenance/frmVeriConf.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QMetaObject>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::maintenance::frmVeriConf;
using S = kuz::test::HttpTestServer;
using M = kuz::test::MiddlewareVerifactuFalso;

namespace {

const QByteArray kSubida = "/properties/12/upload-certificate";
const QString kClave = QStringLiteral("p\"a'ss wörd");

class frmVeriConfTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        mw = std::make_unique<M>();
        test::parametrosVerifactu(mw->url());
        Param.lURL_Private_Verifactu = mw->url();
        certificado = test::programFolder() + QStringLiteral("hotel.p12");
        QFile f(certificado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x30\x82\x01\x00pkcs12", 10));
        f.close();
        test::respondeDialogos(dialogos, respuestas);
    }
    void TearDown() override
    {
        Modal::script({});
        DbTest::TearDown();
    }

    // Two rows of the installation: the window reads the first and writes every one.
    void filas(const QVariant &estado, const QVariant &caduca, const QVariant &ruta,
        const QVariant &clave = {}, const QVariant &propertyId = 12)
    {
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO VerifactuInit (InitDone, ModoTest, "
                                         "ProjectHash, PropertyHash, CompanyName, "
                                         "CompanyID, PropertyName, PropertyCIF, "
                                         "PropertyCertificate, PasswordEncrypted, "
                                         "PropertyID, CertificadoStatus, "
                                         "certificateExpiresAt) VALUES (1, 1, ?, ?, ?, "
                                         "?, ?, ?, ?, ?, ?, ?, ?)"),
                        { QStringLiteral("ph-%1").arg(i), QStringLiteral("hh-%1").arg(i),
                            QStringLiteral("Hoteles O'Donnell"), 3,
                            QStringLiteral("Hotel Sol y Mar"), QStringLiteral("B12345674"), ruta,
                            clave.isValid() ? QVariant(Crypto::sealSecret(clave.toString()))
                                            : QVariant(),
                            propertyId, estado, caduca })
                    .ok());
    }
    frmVeriConf *abre()
    {
        auto *w = Forms::get<frmVeriConf>();
        w->show();
        w->activate();
        return w;
    }
    // What every row holds of the certificate, with the password opened.
    QStringList guardado()
    {
        QStringList r;
        auto q
            = db().query(QStringLiteral("SELECT CertificadoStatus, PropertyCertificate, "
                                        "PasswordEncrypted, certificateExpiresAt, "
                                        "certificateJsonResponse FROM VerifactuInit ORDER BY ID"));
        EXPECT_TRUE(q.ok());
        for (const QSqlRecord &f : *q) {
            const QVariant caduca = f.value(3);
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(f.value(0).toString(), f.value(1).toString(),
                         Crypto::openSecret(f.value(2).toString()).value_or(QStringLiteral("?")),
                         caduca.isNull() ? QStringLiteral("null")
                                         : Db::toDateTime(caduca).toString(
                                             QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                         f.value(4).toString());
        }
        return r;
    }
    // Which of the state controls show: CertStatus, CertError, CertUpload, lValido, txtValido.
    static QString visibles(frmVeriConf *w)
    {
        QString s;
        for (const QWidget *c : std::initializer_list<const QWidget *> {
                 w->CertStatus, w->CertError, w->CertUpload, w->lValido, w->txtValido })
            s += c->isVisibleTo(w) ? u'1' : u'0';
        return s;
    }
    void ponClave(frmVeriConf *w, const QString &clave) { w->txtpassword->setText(clave); }

    std::unique_ptr<M> mw;
    QString certificado;
    QStringList dialogos;
    QList<bool> respuestas;
};
KUZ_INSTANTIATE_DB_TEST(frmVeriConfTest);

// What opening shows of each stored state: the pictures, "Valido hasta:" and its box, and the
// expiry as a date; a state outside the table leaves what the stored path already showed.
TEST_P(frmVeriConfTest, OpeningShowsTheStoredCertificateState)
{
    const QVariant caduca = QDateTime(QDate(2030, 5, 31), QTime(10, 0));
    struct Caso
    {
        const char *nombre;
        QVariant estado;
        QVariant ruta;
        const char *visibles; // CertStatus CertError CertUpload lValido txtValido
    };
    const Caso casos[] = {
        { "0: none uploaded", 0, QVariant(), "00100" },
        { "1: accepted", 1, QVariant(), "10011" },
        { "2: last upload failed", 2, QVariant(), "01000" },
        { "1 with a stored path", 1, QStringLiteral("/cert/hotel.p12"), "10011" },
        { "7 with a stored path", 7, QStringLiteral("/cert/hotel.p12"), "00111" },
        { "null without a path", QVariant(), QVariant(), "00111" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM VerifactuInit"));
        filas(c.estado, caduca, c.ruta, kClave);
        frmVeriConf *w = abre();
        EXPECT_EQ(visibles(w), QString::fromLatin1(c.visibles));
        EXPECT_EQ(w->txtValido->text(), QStringLiteral("31/05/2030"));
        EXPECT_EQ(w->txtCertificado->text(), c.ruta.toString());
        EXPECT_EQ(w->txtProjectHash->text(), QStringLiteral("ph-0"));
        EXPECT_EQ(w->txtPropertyHash->text(), QStringLiteral("hh-0"));
        EXPECT_EQ(w->txtCompany->text(), QStringLiteral("Hoteles O'Donnell"));
        EXPECT_EQ(w->txtPropertyName->text(), QStringLiteral("Hotel Sol y Mar"));
        EXPECT_EQ(w->txtPropertyCif->text(), QStringLiteral("B12345674"));
        EXPECT_EQ(w->lPropertyID->caption(), QStringLiteral("12"));
        // The password is read back and shown masked.
        EXPECT_EQ(w->txtpassword->text(), kClave);
        EXPECT_EQ(w->txtpassword->echoMode(), QLineEdit::Password);
        EXPECT_NE(w->txtpassword->displayText(), kClave);
        EXPECT_FALSE(w->lblStatus->isVisibleTo(w));
        Forms::unload<frmVeriConf>();
    }
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}

TEST_P(frmVeriConfTest, WithNoRowOrNoExpiryTheBoxesStayEmpty)
{
    frmVeriConf *w = abre();
    for (const QLineEdit *t :
        { w->txtProjectHash, w->txtPropertyHash, w->txtCompany, w->txtPropertyName,
            w->txtPropertyCif, w->txtCertificado, w->txtpassword, w->txtValido })
        EXPECT_TRUE(t->text().isEmpty()) << t->objectName().toStdString();
    EXPECT_TRUE(w->lPropertyID->caption().isEmpty());
    EXPECT_EQ(visibles(w), QStringLiteral("00111")) << "as laid out";
    Forms::unload<frmVeriConf>();

    // A state that says accepted but no expiry: the box and its label hide. A row without a
    // property name leaves the id out too.
    filas(1, QVariant(), QVariant(), QVariant(), 12);
    sql(QStringLiteral("UPDATE VerifactuInit SET PropertyName = NULL"));
    w = abre();
    EXPECT_EQ(visibles(w), QStringLiteral("10000"));
    EXPECT_TRUE(w->txtValido->text().isEmpty());
    EXPECT_TRUE(w->lPropertyID->caption().isEmpty());
    EXPECT_TRUE(w->txtpassword->text().isEmpty());
}

// An upload sends the file and the password to the property's address and keeps in every row
// what the middleware answered: the expiry and state 1, or state 2 when no expiry can be read.
TEST_P(frmVeriConfTest, AnUploadStoresTheMiddlewaresAnswerInEveryRow)
{
    struct Caso
    {
        const char *nombre;
        QByteArray respuesta;
        const char *guardado; // state|expiry|reply stored
        const char *estado;
        const char *visibles;
    };
    const QByteArray conCaducidad
        = R"({"id":12,"certificateExpiresAt":"2030-05-31T10:00:00+02:00","isActive":true})";
    const Caso casos[] = {
        { "with an expiry", conCaducidad, "1|2030-05-31 10:00:00|reply",
            "Certificado subido exitosamente", "10000" },
        { "an expiry in UTC with fractions",
            R"({"certificateExpiresAt":"2031-01-01T00:30:00.000Z"})", "1|2031-01-01 00:30:00|reply",
            "Certificado subido exitosamente", "10000" },
        { "no expiry", R"({"id":12,"isActive":false})", "2|null|", "Error al subir certificado",
            "01000" },
        { "an empty expiry", R"({"certificateExpiresAt":""})", "2|null|",
            "Error al subir certificado", "01000" },
        { "an expiry that is no date", R"({"certificateExpiresAt":"pronto"})", "2|null|",
            "Error al subir certificado", "01000" },
        { "a reply that is not JSON", "Certificate accepted", "2|null|",
            "Error al subir certificado", "01000" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM VerifactuInit"));
        filas(0, QVariant(), QStringLiteral("/old/viejo.p12"), QStringLiteral("vieja"));
        mw->responde(kSubida, S::answer(200, c.respuesta));
        const qsizetype antes = mw->peticiones().size();
        frmVeriConf *w = abre();
        w->txtCertificado->setText(certificado);
        ponClave(w, kClave);
        w->CertUpload->press();

        const QList<S::Request> p = mw->peticiones().mid(antes);
        ASSERT_EQ(p.size(), 3) << "a token, a fresh one, the upload";
        EXPECT_EQ(p[0].target, "/authentication/get-token");
        EXPECT_EQ(p[1].target, "/authentication/get-token");
        EXPECT_EQ(p[2].target, kSubida);
        EXPECT_EQ(p[2].header("Authorization"), QByteArray("Bearer ") + M::kToken);
        EXPECT_TRUE(p[2].body.contains(QByteArray("\x30\x82\x01\x00pkcs12", 10)));
        EXPECT_TRUE(p[2].body.contains("filename=\"hotel.p12\""));
        EXPECT_TRUE(p[2].body.contains(
            "name=\"Password\"\r\n\r\n" + QByteArray("p\"a'ss w\xF6rd") + "\r\n"));

        QString esperado = QString::fromLatin1(c.guardado);
        esperado.replace(QStringLiteral("reply"), QString::fromUtf8(c.respuesta));
        const QStringList partes = esperado.split(u'|');
        const QString fila
            = partes[0] + u'|' + certificado + u'|' + kClave + u'|' + partes[1] + u'|' + partes[2];
        EXPECT_EQ(guardado(), QStringList({ fila, fila }));
        EXPECT_EQ(w->lblStatus->caption(), QString::fromUtf8(c.estado));
        EXPECT_TRUE(w->lblStatus->isVisibleTo(w));
        EXPECT_EQ(visibles(w), QString::fromLatin1(c.visibles))
            << "the expiry stays hidden until the window opens again";
        EXPECT_FALSE(w->esperando());
        EXPECT_TRUE(w->CertUpload->isEnabled());
        EXPECT_TRUE(w->bCerrar->isEnabled());
        EXPECT_FALSE(w->bCancelar->isEnabled());
        Forms::unload<frmVeriConf>();
    }
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();

    // Opened again, the window shows what the first case stored.
    sql(QStringLiteral("DELETE FROM VerifactuInit"));
    filas(0, QVariant(), QVariant());
    mw->responde(kSubida, S::answer(200, conCaducidad));
    frmVeriConf *w = abre();
    w->txtCertificado->setText(certificado);
    ponClave(w, kClave);
    w->CertUpload->press();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmVeriConf-subido")));
    Forms::unload<frmVeriConf>();
    w = abre();
    EXPECT_EQ(visibles(w), QStringLiteral("10011"));
    EXPECT_EQ(w->txtValido->text(), QStringLiteral("31/05/2030"));
    EXPECT_EQ(w->txtpassword->text(), kClave);
}

// What must not reach the middleware or the database: a missing id, password or path (one
// token request and no word), and a certificate file that is missing or empty (a notice).
TEST_P(frmVeriConfTest, MissingDataOrABadFileStoresNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *ruta; // "*" the good certificate
        QString clave;
        QVariant propertyId;
        const char *aviso;
    };
    const Caso casos[] = {
        { "an empty password box", "*", QString(), 12, "" },
        { "no certificate path", "", kClave, 12, "" },
        { "no property id", "*", kClave, QVariant(), "" },
        { "a missing file", "/no/existe/hotel.p12", kClave, 12,
            "Configuración Veri*factu: No se encuentra el archivo del certificado: "
            "/no/existe/hotel.p12" },
        { "an empty file", "vacio", kClave, 12,
            "Configuración Veri*factu: El archivo del certificado está vacío: " },
    };
    const QString vacio = test::programFolder() + QStringLiteral("vacio.p12");
    QFile(vacio).open(QIODevice::WriteOnly);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM VerifactuInit"));
        filas(1, QDateTime(QDate(2029, 1, 31), QTime(23, 59, 59)), QStringLiteral("/old/a.p12"),
            QStringLiteral("vieja"), c.propertyId);
        const QStringList antes = guardado();
        const qsizetype peticiones = mw->peticiones().size();
        dialogos.clear();
        frmVeriConf *w = abre();
        const QString ruta = QString::fromUtf8(c.ruta);
        w->txtCertificado->setText(ruta == u"*" ? certificado : ruta == u"vacio" ? vacio : ruta);
        ponClave(w, c.clave);
        w->CertUpload->press();
        const QList<S::Request> p = mw->peticiones().mid(peticiones);
        ASSERT_EQ(p.size(), 1);
        EXPECT_EQ(p[0].target, "/authentication/get-token");
        EXPECT_EQ(guardado(), antes);
        const QString aviso = QString::fromUtf8(c.aviso) + (ruta == u"vacio" ? vacio : QString());
        EXPECT_EQ(dialogos, aviso.isEmpty() ? QStringList() : QStringList { aviso });
        EXPECT_FALSE(w->lblStatus->isVisibleTo(w));
        Forms::unload<frmVeriConf>();
    }
}

// Without a token nothing is sent; a middleware that answers the upload with an error and no
// body stores nothing either, and the user hears what the client made of it.
TEST_P(frmVeriConfTest, NoTokenOrNoAnswerStoresNothing)
{
    filas(2, QVariant(), QStringLiteral("/old/a.p12"), QStringLiteral("vieja"));
    const QStringList antes = guardado();
    frmVeriConf *w = abre();
    w->txtCertificado->setText(certificado);
    ponClave(w, kClave);

    mw->responde("/authentication/get-token", S::answer(500));
    w->CertUpload->press();
    EXPECT_EQ(dialogos, QStringList { test::kSinToken });
    EXPECT_EQ(mw->peticiones().size(), 1);

    // The middleware down altogether.
    Param.lURL_Verifactu = QStringLiteral("http://127.0.0.1:%1").arg(S::closedPort());
    dialogos.clear();
    w->CertUpload->press();
    EXPECT_EQ(dialogos, QStringList { test::kSinToken });
    Param.lURL_Verifactu = mw->url();

    mw->responde("/authentication/get-token",
        S::answer(200, QByteArray("{\"accessToken\":\"") + M::kToken + "\"}"));
    mw->responde(kSubida, S::answer(500, QByteArray()));
    dialogos.clear();
    w->CertUpload->press();
    EXPECT_EQ(dialogos,
        QStringList {
            QStringLiteral("Configuración Veri*factu: Error interno del servidor (500)") });
    EXPECT_EQ(mw->peticiones(kSubida).size(), 1);
    EXPECT_EQ(w->lblStatus->caption(), QStringLiteral("Subiendo certificado..."));
    EXPECT_EQ(guardado(), antes);
    EXPECT_EQ(visibles(w), QStringLiteral("00100"));
    EXPECT_TRUE(w->CertUpload->isEnabled());
}

// The password goes into the database only sealed: not in VerifactuInit, not in the error log
// of a refused upload, however it is written.
TEST_P(frmVeriConfTest, NoClearPasswordReachesTheDatabase)
{
    filas(0, QVariant(), QVariant());
    frmVeriConf *w = abre();
    w->txtCertificado->setText(certificado);
    ponClave(w, kClave);
    mw->responde(
        kSubida, S::answer(200, R"({"certificateExpiresAt":"2030-05-31T10:00:00+02:00"})"));
    w->CertUpload->press();
    mw->responde(kSubida, S::answer(400, R"({"error":"bad password"})"));
    w->CertUpload->press();
    ASSERT_EQ(mw->peticiones(kSubida).size(), 2);
    EXPECT_EQ(guardado().constFirst().section(u'|', 2, 2), kClave);

    QStringList textos;
    for (const char *tabla : { "VerifactuInit", "VeriFactu_LogErrores" }) {
        auto q = db().query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabla)));
        ASSERT_TRUE(q.ok());
        for (const QSqlRecord &f : *q)
            for (int i = 0; i < f.count(); ++i)
                textos << f.value(i).toString();
    }
    EXPECT_FALSE(textos.isEmpty());
    for (const QString &t : textos) {
        EXPECT_FALSE(t.contains(QStringLiteral("a'ss"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("w\u00f6rd"))) << t.toStdString();
    }

    // Without the installation's key the password could only be stored in the clear: nothing
    // is sent or stored.
    const QStringList antes = guardado();
    Crypto::setKey(QByteArray());
    ASSERT_FALSE(Crypto::hasKey());
    w->CertUpload->press();
    EXPECT_EQ(mw->peticiones(kSubida).size(), 2);
    EXPECT_EQ(dialogos,
        QStringList {
            QStringLiteral("Configuración Veri*factu: Falta la clave de la instalación: "
                           "la contraseña del certificado no se puede guardar cifrada.") });
    Crypto::setKey(QByteArray(32, '\x2a'));
    EXPECT_EQ(guardado(), antes);

    // A password "0" is a password like any other: sealed, not kept as the "unset" value.
    ponClave(w, QStringLiteral("0"));
    w->CertUpload->press();
    const QString sellada = db().scalar(QStringLiteral("SELECT PasswordEncrypted FROM "
                                                       "VerifactuInit"))
                                ->toString();
    EXPECT_TRUE(Crypto::isSealed(sellada)) << sellada.toStdString();
    EXPECT_EQ(Crypto::openSecret(sellada), QStringLiteral("0"));
}

// The chooser's path goes into the box and shows the upload picture whatever the state; a
// cancelled chooser gives back its previous path.
TEST_P(frmVeriConfTest, TheChosenFileShowsTheUploadPicture)
{
    filas(1, QDateTime(QDate(2030, 5, 31), QTime(10, 0)), QStringLiteral("/old/a.p12"));
    frmVeriConf *w = abre();
    ASSERT_EQ(visibles(w), QStringLiteral("10011"));
    QString filtro;
    bool elige = true;
    Modal::script([&](QDialog &d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("CDBuscar"));
        auto &f = static_cast<QFileDialog &>(d);
        filtro = f.nameFilters().join(u';');
        if (!elige) {
            d.reject();
            return;
        }
        f.selectFile(certificado);
        static_cast<QDialog &>(f).accept();
    });
    w->btnBuscar->press();
    EXPECT_EQ(w->txtCertificado->text(), certificado);
    EXPECT_EQ(filtro, QStringLiteral("Todos los archivos (*)"));
    EXPECT_EQ(visibles(w), QStringLiteral("00111"));
    elige = false;
    w->txtCertificado->setText(QStringLiteral("/otra/ruta.p12"));
    w->btnBuscar->press();
    EXPECT_EQ(w->txtCertificado->text(), certificado);
}

// A press on the password box opens the touch keyboard on it; what is typed there, quotes and
// all, is the password the upload sends.
TEST_P(frmVeriConfTest, TheTouchKeyboardWritesThePassword)
{
    filas(0, QVariant(), QVariant());
    mw->responde(kSubida, S::answer(200, R"({"certificateExpiresAt":"2030-05-31T10:00:00"})"));
    frmVeriConf *w = abre();
    w->txtCertificado->setText(certificado);
    QStringList abiertos;
    Modal::script([&](QDialog &d) {
        abiertos << d.objectName();
        auto &t = static_cast<dialogs::frmTeclado &>(d);
        EXPECT_EQ(t.oControl.data(), static_cast<QWidget *>(w->txtpassword));
        EXPECT_EQ(t.frm.data(), static_cast<QWidget *>(w));
        t.setText(QStringLiteral("a\"b'c"), 5);
        t.pressAceptar();
    });
    QTest::mouseClick(w->txtpassword, Qt::LeftButton);
    EXPECT_EQ(abiertos, QStringList { QStringLiteral("frmTeclado") });
    EXPECT_EQ(w->txtpassword->text(), QStringLiteral("a\"b'c"));
    Modal::script({});
    w->CertUpload->press();
    ASSERT_EQ(mw->peticiones(kSubida).size(), 1);
    EXPECT_TRUE(mw->peticiones(kSubida)[0].body.contains("\r\n\r\na\"b'c\r\n"));
    EXPECT_EQ(guardado().constFirst().section(u'|', 0, 3),
        QStringLiteral("1|%1|a\"b'c|2030-05-31 10:00:00").arg(certificado));
}

// While the middleware is waited for, only the wait's cancel acts; the cancel ends the upload
// in flight, stores nothing and gives the commands back.
TEST_P(frmVeriConfTest, TheWaitDisablesTheCommandsAndItsCancelStoresNothing)
{
    filas(2, QVariant(), QStringLiteral("/old/a.p12"), QStringLiteral("vieja"));
    const QStringList antes = guardado();
    frmVeriConf *w = abre();
    w->txtCertificado->setText(certificado);
    ponClave(w, kClave);
    QStringList durante;
    bool sigueAbierta = false;
    mw->servidor().handler([&, w](const S::Request &p) {
        if (p.target == "/authentication/get-token")
            return S::answer(200, QByteArray("{\"accessToken\":\"") + M::kToken + "\"}");
        // The upload is in flight: the user acts on the window meanwhile.
        QMetaObject::invokeMethod(
            w,
            [&, w] {
                for (const QWidget *c : std::initializer_list<const QWidget *> {
                         w->CertUpload, w->btnBuscar, w->txtpassword, w->bCerrar, w->bCancelar })
                    durante << c->objectName() + (c->isEnabled() ? u'+' : u'-');
                durante << w->lblStatus->caption();
                w->reject();
                sigueAbierta = w->isVisible();
                w->bCancelar->press();
            },
            Qt::QueuedConnection);
        S::Reply r = S::answer(200, R"({"certificateExpiresAt":"2030-05-31T10:00:00"})");
        r.delayMs = 60000;
        return r;
    });
    w->CertUpload->press();
    EXPECT_EQ(durante,
        QStringList({ "CertUpload-", "btnBuscar-", "txtpassword-", "bCerrar-", "bCancelar+",
            "Subiendo certificado..." }));
    EXPECT_TRUE(sigueAbierta) << "the close box waits too";
    EXPECT_EQ(guardado(), antes);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_FALSE(w->esperando());
    EXPECT_TRUE(w->CertUpload->isEnabled());
    EXPECT_TRUE(w->bCerrar->isEnabled());
    EXPECT_FALSE(w->bCancelar->isEnabled());
    EXPECT_FALSE(w->lblStatus->isVisibleTo(w));
}

// Opened as the set-up window's "Parámetros" opens it, over a registered installation, and
// closed by its Cerrar key.
TEST_P(frmVeriConfTest, ItOpensOverTheSetUpWindowAndCerrarClosesIt)
{
    filas(1, QDateTime(QDate(2030, 5, 31), QTime(10, 0)),
        QStringLiteral("/home/kuz/certificados/hotel-sol-y-mar.p12"), kClave);
    sql(QStringLiteral("UPDATE VerifactuInit SET ProjectHash = "
                       "'c0a8f3e1-5b2d-4f6a-9e7c-1d2b3a4c5e6f', PropertyHash = "
                       "'9f8e7d6c-5b4a-3c2d-1e0f-a1b2c3d4e5f6'"));
    Form llamador(QStringLiteral("frmVerifactu"));
    bool visto = false;
    Modal::script([&](QDialog &d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmVeriConf"));
        auto &w = static_cast<frmVeriConf &>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Configuración Veri*factu"));
        EXPECT_EQ(w.frm, &llamador);
        EXPECT_EQ(w.Frame2->title(), QStringLiteral("Acciones"));
        w.show();
        EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmVeriConf")));
        // Without an administrator's right the other action keys do nothing.
        for (platform::TouchButton *b :
            { w.bModificar, w.bAlta, w.bEliminar, w.bAceptar, w.bCancelar })
            b->press();
        EXPECT_TRUE(w.isVisible());
        visto = true;
        w.bCerrar->press();
        EXPECT_FALSE(w.isVisible());
    });
    frmVeriConf::muestraModal(&llamador);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(Forms::loaded<frmVeriConf>());
}

} // namespace

namespace {

// An administrator modifies the registration while another terminal saves it too: before
// "Modificar" the card shows the other's change and keeps it; during the change, the other's
// change of another box stays in every row, and its change of the box edited here refuses the
// save, naming the box, with nothing written.
TEST_P(frmVeriConfTest, AModifiedRegistrationKeepsAnotherTerminalsChange)
{
    struct Caso
    {
        const char *nombre;
        const char *otro;
        bool editando;
        const char *aviso;
        const char *registro; // every row's CompanyName|PropertyName
    };
    const Caso casos[] = {
        { "before Modificar", "UPDATE VerifactuInit SET CompanyName = 'Grupo Norte'", false,
            nullptr, "Grupo Norte|Hotel Mar" },
        { "another box", "UPDATE VerifactuInit SET CompanyName = 'Grupo Norte'", true, nullptr,
            "Grupo Norte|Hotel Mar" },
        { "the same box", "UPDATE VerifactuInit SET PropertyName = 'Hotel Luna'", true,
            "Otro terminal ha cambiado «Property Name»", "Hoteles O'Donnell|Hotel Luna" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN) VALUES (7, 'Ana', 1)"));
    nCamareroAutoriza = 7;
    const auto registro = [&b] {
        QStringList r;
        const auto q = b->query(
            QStringLiteral("SELECT CompanyName, PropertyName FROM VerifactuInit ORDER BY ID"));
        EXPECT_TRUE(q.ok());
        for (const QSqlRecord &f : *q)
            r << f.value(0).toString() + u'|' + f.value(1).toString();
        return r;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM VerifactuInit"));
        filas(1, QVariant(), QVariant(), kClave);
        dialogos.clear();
        frmVeriConf *w = abre();
        ASSERT_TRUE(w->conDerecho());
        if (!c.editando) {
            ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        }
        w->bModificar->press();
        ASSERT_EQ(w->modo(), frmVeriConf::Modo::Modificacion);
        w->txtPropertyName->setText(QStringLiteral("Hotel Mar"));
        if (c.editando) {
            ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        }
        w->bAceptar->press();
        const QStringList avisos = dialogos.filter(u"Otro terminal");
        if (c.aviso) {
            ASSERT_EQ(avisos.size(), 1) << dialogos.join(u'|').toStdString();
            EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(c.aviso))) << avisos[0].toStdString();
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << dialogos.join(u'|').toStdString();
            EXPECT_EQ(w->modo(), frmVeriConf::Modo::Consulta);
        }
        const QString fila = QString::fromUtf8(c.registro);
        EXPECT_EQ(registro(), QStringList({ fila, fila }));
        Forms::unload<frmVeriConf>();
    }
}

} // namespace
