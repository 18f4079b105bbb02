// The TicketBAI texts at the close, on both engines, against the fake signer: a signature value
// wrapped in lines still chains with its first 100 base64 characters, and a ticket of more lines
// than the schema takes is still signed as a valid document.
#include "SitioTicketBai.h"
#include "support/FirmanteTBAIFalso.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::data;
using namespace kuz::fiscal::ticketbai;
using test::FirmanteTBAIFalso;

namespace {

using TextoTicketBaiTest = test::SitioTicketBai;

// A signature value without the line breaks it was wrapped with.
QString base64De(const QByteArray &firmado)
{
    static const QRegularExpression blancos(QStringLiteral("\\s"));
    return test::elementoTBAI(firmado, QStringLiteral("SignatureValue")).remove(blancos);
}

// Signers wrap SignatureValue in lines, as XML-DSig allows: the stamps, the chain head and the
// link the next document carries are its first 100 base64 characters all the same.
TEST_P(TextoTicketBaiTest, TbaiWrappedSignatureTheNextDocumentLinksToThe100Base64Characters)
{
    // The signer keeps its documents in a folder of this test: below the run's when it has one.
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    const QString run = test::carpetaArtefactos();
    const QString nombre
        = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())
              .replace(u'/', u'-');
    const QDir carpeta(run.isEmpty() ? temporal.path() : QDir(run).filePath(nombre));
    QDir(carpeta).removeRecursively();
    qputenv("KUZ_TEST_ARTIFACTS", carpeta.path().toUtf8());
    const auto restaura = qScopeGuard([&] {
        if (run.isEmpty())
            qunsetenv("KUZ_TEST_ARTIFACTS");
        else
            qputenv("KUZ_TEST_ARTIFACTS", run.toUtf8());
    });

    struct Caso
    {
        const char *nombre;
        int columnas;
        const char *salto;
    };
    const Caso casos[] = {
        { "76 columns", 76, "\n" },
        { "64 columns", 64, "\n" },
        { "76 columns, CR LF with the CR as a reference", 76, "&#13;\n" },
        { "one line", 0, "" },
        { "64 columns again", 64, "\n" },
    };
    int numero = 120;
    QString previa; // the signature value of the document before
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_firmante->columnasFirma = c.columnas;
        m_firmante->saltoFirma = QString::fromLatin1(c.salto);
        m_firmante->peticiones.clear();
        const QString mesa = QStringLiteral("M%1").arg(numero);
        linea(mesa, 1, 2, "3,30");
        const int firmas = m_firmante->firmados.size();
        ASSERT_EQ(cierra(mesa).tipo, ResultadoCierre::Cerrado);
        ASSERT_EQ(m_firmante->firmados.size(), firmas + 1);
        EXPECT_EQ(m_zoom, u"texto");
        const QByteArray firmado = m_firmante->firmados.last().toUtf8();
        EXPECT_EQ(test::elementoTBAI(firmado, QStringLiteral("SignatureValue")).contains(u'\n'),
            c.columnas > 0);
        const QString valor = base64De(firmado);
        ASSERT_GE(valor.size(), 100);

        // This document links to the one before, and passes the schema with its link.
        EXPECT_EQ(enlaceDe(0, "SignatureValueFirmaFacturaAnterior").toStdString(),
            previa.isEmpty() ? "0" : previa.left(100).toStdString());
        EXPECT_EQ(test::validaTicketBAI(m_firmante->firmados.last()), "");
        // Its own link, on its lines, its detail row and the chain head.
        const QStringList propia { valor.left(100) };
        EXPECT_EQ(
            fila(QStringLiteral("SELECT Signature_TBAI FROM Tira WHERE N_Tiquet = ?"), { numero }),
            propia);
        EXPECT_EQ(fila(QStringLiteral("SELECT Signature_TBAI FROM TICKETBAI_DETALLE WHERE "
                                      "DEPARTAMENTO = 7 AND Factura = ?"),
                      { numero }),
            propia);
        EXPECT_EQ(cabeza().value(3), propia[0]);
        previa = valor;
        ++numero;
    }

    // Every document the signer kept chains with 100 base64 characters, each to the one before.
    QString anterior;
    for (int n = 120; n < numero; ++n) {
        SCOPED_TRACE(n);
        QFile f(carpeta.filePath(QStringLiteral("0726-%1.xml").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QByteArray doc = f.readAll();
        EXPECT_EQ(test::compruebaEnlaceTBAI(doc), "");
        EXPECT_EQ(test::elementoTBAI(doc, QStringLiteral("SignatureValueFirmaFacturaAnterior"))
                      .toStdString(),
            anterior.isEmpty() ? "0" : anterior.left(100).toStdString());
        anterior = base64De(doc);
    }
    EXPECT_EQ(carpeta.entryList({ QStringLiteral("*.xml") }, QDir::Files).size(), numero - 120);
}

// A ticket of 1,001 lines, one of them with an emoji at the column's end: signed, 1,000 details,
// and the document passes the schema.
TEST_P(TextoTicketBaiTest, TbaiXmlTextAThousandAndOneLinesCloseSignedAndValid)
{
    const QString mesa = QStringLiteral("L");
    {
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        for (int i = 0; i < 1001; ++i)
            linea(mesa, 1 + i % 2, 1 + i % 3, i % 2 ? "1,10" : "3,30");
        ASSERT_TRUE(t.commit().ok());
    }
    sql(QStringLiteral("UPDATE TiraAbierta SET \"Desc\" = 'Plato ' || Secuencia WHERE Mesa = 'L'"));
    const QString emoji = QString(99, u'x') + QString::fromUtf8("\xf0\x9f\x98\x80");
    auto r = db().exec(
        QStringLiteral("UPDATE TiraAbierta SET \"Desc\" = ? WHERE Mesa = 'L' AND Secuencia = 1"),
        { emoji });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();

    ASSERT_EQ(cierra(mesa).tipo, ResultadoCierre::Cerrado);
    ASSERT_EQ(m_firmante->firmados.size(), 1);
    EXPECT_EQ(m_zoom, u"texto");
    const QString firmado = m_firmante->firmados.last();
    EXPECT_EQ(test::validaTicketBAI(firmado), "");
    EXPECT_EQ(firmado.count(QStringLiteral("<IDDetalleFactura>")), 1000);
    EXPECT_EQ(enlaceDe(0, "DescripcionDetalle").toStdString(), emoji.toStdString());
    EXPECT_TRUE(
        firmado.contains(QStringLiteral("<DescripcionDetalle>Varios</DescripcionDetalle>")));
    EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 120 AND "
                                  "Huella_TBAI = ?"),
                  { m_firmante->huellas.last() }),
        QStringList { QStringLiteral("1001") });
}

KUZ_INSTANTIATE_DB_TEST(TextoTicketBaiTest);

} // namespace
