// TicketBAI on the demo site, through the sales screen's charge key and the charging window:
// the signer on the sales screen's socket, the queue text on the window's message box, the QR
// on its picture and the identifier on the printed ticket.
#include "charging/frmCob2.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/FirmanteTBAIFalso.h"
#include "support/Impresion.h"
#include "support/LectorQr.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::charging;
using kuz::test::t;

namespace {

class CobroDemoTicketBai : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosPantallaVentas();
        Param.lActivadoConexionTicketBAI = 1;
        Param.lTimeOutTBAI = 3000;
        Param.lTimeOutRespuestaTBAI = 3000;
        ASSERT_TRUE(m_carpeta.isValid());
        test::cuentasEnCarpeta(m_carpeta.path());
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"frmCob2") {
                auto &w = static_cast<frmCob2 &>(d);
                if (antesDeAceptar)
                    antesDeAceptar(w);
                w.bAceptar->press();
                zoom = w.txtZoom->caption();
                if (auto *qr = w.findChild<QLabel *>(QStringLiteral("QrCode"))) {
                    qrLeido = test::leeQr(qr->pixmap().toImage());
                    test::guardaEnPantalla(w, QStringLiteral("frmCob2_TicketBAI.png"));
                }
            } else {
                avisos << test::textoDialogo(d);
            }
            d.reject();
        });
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        Modal::script({});
        if (Forms::loaded<sales::fKUZ>())
            Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }
    void cobra()
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("1"));
        v->cPanta->setText(QString());
        v->cMesa->setCaption(QStringLiteral("12"));
        v->lPosicionandoMesa = false;
        v->LeeMesas();
        v->cTurno->setCaption(QStringLiteral("Noche"));
        v->bCobro->press();
    }
    QStringList fila(const QString &q)
    {
        auto r = db().first(q);
        EXPECT_TRUE(r.ok()) << t(r.error());
        QStringList out;
        if (r.ok() && *r)
            for (int i = 0; i < (*r)->count(); ++i)
                out << (*r)->value(i).toString();
        return out;
    }

    QTemporaryDir m_carpeta;
    sales::fKUZ *v = nullptr;
    QString zoom;
    QStringList qrLeido, avisos;
    std::function<void(frmCob2 &)> antesDeAceptar;
};

// The demo's two sample documents, which its review window lists, are not this ticket's.
const QLatin1String kSinMuestras("SerieFactura <> 'TB'");

// The demo's row points at 127.0.0.1 where nothing listens: the ticket closes unsigned and
// waits in the queue.
TEST_P(CobroDemoTicketBai, WithTheSignerDownTheTicketClosesUnsignedAndQueued)
{
    cobra();
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    const int ticket = nTiquetActual;
    ASSERT_GT(ticket, 0);
    EXPECT_TRUE(zoom.startsWith(fiscal::ticketbai::kTextoSinConexion)) << t(zoom);
    EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12'")),
        QStringList({ "0" }));
    EXPECT_EQ(fila(QStringLiteral("SELECT SerieFactura, Factura, Huella_TBAI, ESTADO FROM "
                                  "TICKETBAI_DETALLE WHERE %1")
                       .arg(kSinMuestras)),
        QStringList({ QStringLiteral("01") + QDate::currentDate().toString(QStringLiteral("yy")),
            QString::number(ticket), "", "" }));
    EXPECT_TRUE(qrLeido.isEmpty());
}

TEST_P(CobroDemoTicketBai, ASignedTicketShowsItsQrAndPrintsItsIdentifier)
{
    test::FirmanteTBAIFalso firmante(QStringLiteral("https://tbai.egoitza.gipuzkoa.eus/qr/"));
    sql(QStringLiteral("UPDATE TicketBai SET PUERTO = '%1'").arg(firmante.puerto()));
    // As the parameters dialog leaves the running settings when it saves the row.
    ASSERT_TRUE(fiscal::ticketbai::RecargaAjustesTBAI().ok());
    Param.ListarTiquetNuevo = 1;
    cobra();
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    const int ticket = nTiquetActual;
    ASSERT_EQ(firmante.cuenta(QStringLiteral("SIGN")), 1);
    EXPECT_EQ(firmante.cuenta(QStringLiteral("SEND")), 1);
    const QString huella = firmante.huellas.last();
    EXPECT_EQ(test::validaTicketBAI(firmante.firmados.last()), "");
    // The demo row is in test mode: stored and shown on the test base.
    const QString url
        = fila(QStringLiteral("SELECT URL_QR_TBAI FROM Tira WHERE N_Tiquet = %1").arg(ticket))
              .value(0);
    EXPECT_EQ(
        test::compruebaUrlQrTBAI(url, QStringLiteral("https://tbai.prep.gipuzkoa.eus/qr/")), "");
    EXPECT_EQ(qrLeido, QStringList({ url }));
    EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, ESTADO FROM TICKETBAI_DETALLE WHERE %1")
                       .arg(kSinMuestras)),
        QStringList({ huella, "00" }));
    EXPECT_FALSE(zoom.contains(fiscal::ticketbai::kTextoSinConexion));

    const QDir cola(QDir(m_carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    const QStringList pdfs = cola.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << t(cola.entryList(QDir::Files).join(u'|'));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(
            pdftotext, { QStringLiteral("-layout"), cola.filePath(pdfs[0]), QStringLiteral("-") });
        ASSERT_TRUE(p.waitForFinished(30000));
        // The page font draws "ff", "fi" or "fl" of an identifier as one ligature, which the
        // text comes back as: compatibility forms give the letters again.
        const QString texto = QString::fromUtf8(p.readAllStandardOutput())
                                  .normalized(QString::NormalizationForm_KC);
        EXPECT_TRUE(texto.contains(huella)) << t(texto);
    }
}

// The signing wait on the dialog's status panel, with only its cancel key live; the cancel
// rolls the close back once: no number, no detail row, the chain head as it was, no SEND.
TEST_P(CobroDemoTicketBai, TheSigningWaitShowsOnThePanelAndItsCancelRollsBack)
{
    test::FirmanteTBAIFalso firmante(QStringLiteral("https://tbai.egoitza.gipuzkoa.eus/qr/"));
    firmante.modoFirma = test::FirmanteTBAIFalso::Modo::Silencio;
    sql(QStringLiteral("UPDATE TicketBai SET PUERTO = '%1'").arg(firmante.puerto()));
    // As the parameters dialog leaves the running settings when it saves the row.
    ASSERT_TRUE(fiscal::ticketbai::RecargaAjustesTBAI().ok());
    Param.lTimeOutRespuestaTBAI = 60000;
    const QStringList cabeza = fila(
        QStringLiteral("SELECT COUNT(*), COALESCE(MAX(NumFactura), 0) FROM TicketBai_Cadena"));
    const QString contador
        = QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1");
    const QStringList antes = fila(contador);
    struct Visto
    {
        QString titulo, estado;
        bool aceptar = true, pagos = true, cancelar = false;
    } visto;
    antesDeAceptar = [&](frmCob2 &w) {
        auto *vigia = new QTimer(&w);
        QObject::connect(vigia, &QTimer::timeout, &w, [&w, &visto, vigia] {
            if (!w.enEspera()
                || w.txtEstado->caption() != fiscal::ticketbai::ServicioTicketBAI::kEsperandoFirma)
                return;
            vigia->stop();
            visto = { w.lEstadoCashDro->title(), w.txtEstado->caption(), w.bAceptar->isEnabled(),
                w.frPagos->isEnabled(), w.btnCancel->isEnabled() };
            test::guardaEnPantalla(w, QStringLiteral("frmCob2_EsperaTicketBAI"));
            QTest::mouseClick(w.btnCancel, Qt::LeftButton);
        });
        vigia->start(50);
    };
    cobra();
    EXPECT_EQ(visto.titulo, QStringLiteral("Estado TicketBAI"));
    EXPECT_EQ(visto.estado, fiscal::ticketbai::ServicioTicketBAI::kEsperandoFirma);
    EXPECT_TRUE(visto.cancelar);
    EXPECT_FALSE(visto.aceptar || visto.pagos);
    EXPECT_EQ(avisos, QStringList({ QStringLiteral("TicketBAI: OPERACION CANCELADA") }));
    EXPECT_EQ(fila(contador), antes);
    EXPECT_EQ(
        fila(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE WHERE %1").arg(kSinMuestras)),
        QStringList({ "0" }));
    EXPECT_EQ(
        fila(QStringLiteral("SELECT COUNT(*), COALESCE(MAX(NumFactura), 0) FROM TicketBai_Cadena")),
        cabeza);
    EXPECT_EQ(firmante.cuenta(QStringLiteral("SIGN")), 1);
    EXPECT_EQ(firmante.cuenta(QStringLiteral("SEND")), 0);
}

KUZ_INSTANTIATE_DB_TEST(CobroDemoTicketBai);

} // namespace
