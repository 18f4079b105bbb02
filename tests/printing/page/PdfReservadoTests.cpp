// PDF copies written under names of their own into one folder: the names in turn, a name never
// replaced (by a later run or by a file that took the reservation meanwhile), a dropped copy
// leaving nothing, the title, the folder's setting and a folder that cannot be written.
#include "printing/page/ImpresionPagina.h"
#include "printing/page/PdfPagina.h"
#include "printing/page/PdfReservado.h"

#include "platform/core/Paths.h"
#include "support/JuegosFuentes.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kuz;
using namespace kuz::printing;

namespace {

class PdfReservadoTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    void TearDown() override { ReiniciaImpresionPagina(); }

    QString carpeta() const { return tmp.path() + QStringLiteral("/Tickets/"); }
    void crea(const QString &nombre, const QByteArray &contenido)
    {
        ASSERT_TRUE(QDir().mkpath(carpeta()));
        QFile f(carpeta() + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray contenido(const QString &nombre) const
    {
        QFile f(carpeta() + nombre);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
    }
    QStringList nombres() const { return QDir(carpeta()).entryList(QDir::Files, QDir::Name); }
    // Hidden files too: what a reservation or a file being written leaves.
    QStringList todos() const
    {
        return QDir(carpeta()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // A one-line copy of a document, ended.
    QString escribe(int numero, int departamento, const QString &titulo)
    {
        PdfReservado pdf = AbrePdfReservado(carpeta(), numero, departamento, titulo);
        EXPECT_TRUE(pdf.dispositivo) << pdf.fallo.mensaje.toStdString();
        if (!pdf.dispositivo)
            return {};
        pdf.dispositivo->setCurrentY(1);
        ImprimeTexto(*pdf.dispositivo, titulo, QStringLiteral("I"), 0, true);
        EXPECT_TRUE(FinDocumento(*pdf.dispositivo).ok()) << pdf.dispositivo->error().toStdString();
        return QFileInfo(pdf.ruta).fileName();
    }

    QTemporaryDir tmp;
};

TEST_F(PdfReservadoTest, CadaCopiaTomaElPrimerNombreLibreSinTocarLosQueYaEstan)
{
    struct Caso
    {
        QStringList ocupados;
        int numero;
        int departamento;
        const char *esperado;
    };
    const Caso casos[] = {
        { {}, 1524, 3, "1524.pdf" },
        { { "1524.pdf" }, 1524, 5, "1524-5.pdf" },
        { { "1524.pdf", "1524-5.pdf" }, 1524, 5, "1524-5-2.pdf" },
        { { "1524.pdf", "1524-5.pdf", "1524-5-2.pdf" }, 1524, 5, "1524-5-3.pdf" },
        // Another department's second name is not this one's.
        { { "77.pdf", "77-3.pdf" }, 77, 5, "77-5.pdf" },
        // A name another copy holds while it is drawn.
        { { ".1524.pdf.reserva" }, 1524, 5, "1524-5.pdf" },
        // A folder that holds the name is no file of ours either.
        { { "12.pdf/" }, 12, 1, "12-1.pdf" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperado);
        QDir(carpeta()).removeRecursively();
        for (const QString &n : c.ocupados) {
            if (n.endsWith(u'/'))
                ASSERT_TRUE(QDir().mkpath(carpeta() + n));
            else
                crea(n, "anterior " + n.toUtf8());
        }
        EXPECT_EQ(escribe(c.numero, c.departamento, QStringLiteral("x")),
            QString::fromLatin1(c.esperado));
        for (const QString &n : c.ocupados)
            if (!n.endsWith(u'/')) {
                EXPECT_EQ(contenido(n), "anterior " + n.toUtf8()) << n.toStdString();
            }
        EXPECT_TRUE(contenido(QString::fromLatin1(c.esperado)).startsWith("%PDF-"));
    }
}

TEST_F(PdfReservadoTest, ElTituloEsElNombreDelTrabajo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    ASSERT_EQ(escribe(1524, 3, QStringLiteral("3 - 1524")), QStringLiteral("1524.pdf"));
    const test::Salida s = test::ejecuta(QStringLiteral("pdfinfo"), { carpeta() + "1524.pdf" });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.texto.contains(QRegularExpression(QStringLiteral("Title:\\s+3 - 1524\n"))))
        << s.texto.toStdString();
}

// While a copy is drawn its name is held, yet nothing stands under it: a program killed then
// leaves no empty or cut PDF, only the hidden reservation.
TEST_F(PdfReservadoTest, UnaCopiaDejadaNoDejaNadaYLaReservaSeVeEntretanto)
{
    for (const bool destruida : { false, true }) {
        SCOPED_TRACE(destruida ? "destruida sin acabar" : "killDoc");
        PdfReservado pdf = AbrePdfReservado(carpeta(), 9, 1, QStringLiteral("1 - 9"));
        ASSERT_TRUE(pdf.dispositivo);
        EXPECT_FALSE(QFileInfo::exists(pdf.ruta));
        EXPECT_EQ(todos(), QStringList { ".9.pdf.reserva" });
        // A second copy goes to the next name.
        EXPECT_EQ(escribe(9, 1, QStringLiteral("1 - 9")), QStringLiteral("9-1.pdf"));
        ImprimeTexto(*pdf.dispositivo, QStringLiteral("a medias"), QStringLiteral("I"), 0, true);
        EXPECT_EQ(todos(), QStringList({ ".9.pdf.reserva", "9-1.pdf" }));
        if (destruida)
            pdf.dispositivo.reset();
        else
            pdf.dispositivo->killDoc();
        EXPECT_EQ(todos(), QStringList { "9-1.pdf" });
        QDir(carpeta()).removeRecursively();
    }
}

// The other side of the kill below: draws a copy of document 9 into KUZ_PDF_CARPETA, tells the
// parent and waits to be killed.
TEST(PdfKillHijo, Entrada)
{
    const QString carpeta = qEnvironmentVariable("KUZ_PDF_CARPETA");
    if (carpeta.isEmpty())
        return;
    PdfReservado pdf = AbrePdfReservado(carpeta, 9, 1, QStringLiteral("1 - 9"));
    ASSERT_TRUE(pdf.dispositivo);
    ImprimeTexto(*pdf.dispositivo, QStringLiteral("a medias"), QStringLiteral("I"), 0, true);
    test::avisaPadre('d');
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// A terminal killed while it draws a copy leaves no PDF under the name, and the next copy of the
// number is written whole beside it.
TEST_F(PdfReservadoTest, UnTerminalMuertoMientrasDibujaNoDejaUnPdfVacio)
{
    ASSERT_TRUE(QDir().mkpath(carpeta()));
    {
        test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=PdfKillHijo.Entrada"),
                                   QStringLiteral("--gtest_brief=1") },
            { { QByteArray("KUZ_PDF_CARPETA"), QFile::encodeName(carpeta()) } });
        ASSERT_TRUE(hijo.iniciado());
        ASSERT_EQ(hijo.esperaAviso(20000), 'd');
        hijo.mata();
    }
    EXPECT_EQ(nombres(), QStringList());
    EXPECT_EQ(escribe(9, 1, QStringLiteral("1 - 9")), QStringLiteral("9-1.pdf"));
    EXPECT_EQ(nombres(), QStringList { "9-1.pdf" });
}

TEST_F(PdfReservadoTest, UnFicheroQueTomoLaReservaEntretantoSeQueda)
{
    // Someone wrote a file of theirs under the name, past its reservation.
    for (const bool acaba : { true, false }) {
        SCOPED_TRACE(acaba ? "endDoc" : "killDoc");
        PdfReservado pdf = AbrePdfReservado(carpeta(), 5, 2, QStringLiteral("2 - 5"));
        ASSERT_TRUE(pdf.dispositivo);
        crea(QStringLiteral("5.pdf"), "de otro");
        ImprimeTexto(*pdf.dispositivo, QStringLiteral("copia"), QStringLiteral("I"), 0, true);
        if (acaba) {
            const platform::Status s = FinDocumento(*pdf.dispositivo);
            EXPECT_FALSE(s.ok());
            EXPECT_EQ(
                s.error(), QStringLiteral("No se pudo escribir el documento «%1»").arg(pdf.ruta));
        } else {
            pdf.dispositivo->killDoc();
        }
        EXPECT_EQ(contenido(QStringLiteral("5.pdf")), "de otro");
        EXPECT_EQ(todos(), QStringList { "5.pdf" });
        QDir(carpeta()).removeRecursively();
    }
}

// In a batch the files are made on other threads: each copy still fills only its own
// reservation, the batch's wait reports the one that could not, and every other file is whole
// once the wait returns.
TEST_F(PdfReservadoTest, UnLoteEscribeCadaCopiaYDiceLaQueNoPudo)
{
    const int copias = 40;
    QString tomada;
    {
        LotePdf lote;
        for (int n = 1; n <= copias; ++n) {
            PdfReservado pdf = AbrePdfReservado(carpeta(), n, 1, QStringLiteral("1 - %1").arg(n));
            ASSERT_TRUE(pdf.dispositivo);
            if (n == 7) {
                // Someone took this name meanwhile.
                crea(QStringLiteral("7.pdf"), "de otro");
                tomada = pdf.ruta;
            }
            pdf.dispositivo->setCurrentY(1);
            ImprimeTexto(
                *pdf.dispositivo, QStringLiteral("copia %1").arg(n), QStringLiteral("I"), 0, true);
            EXPECT_TRUE(FinDocumento(*pdf.dispositivo).ok());
        }
        EXPECT_EQ(lote.espera(),
            QStringList { QStringLiteral("No se pudo escribir el documento «%1»").arg(tomada) });
        EXPECT_TRUE(lote.espera().isEmpty()) << "reported once";
    }
    EXPECT_EQ(contenido(QStringLiteral("7.pdf")), "de otro");
    EXPECT_EQ(nombres().size(), copias);
    EXPECT_EQ(todos(), nombres()) << "no reservation nor half-written file left";
    for (int n = 1; n <= copias; ++n) {
        if (n == 7)
            continue;
        const QByteArray pdf = contenido(QStringLiteral("%1.pdf").arg(n));
        EXPECT_TRUE(pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF")) << n;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    const test::Salida s
        = test::ejecuta(QStringLiteral("pdftotext"), { carpeta() + "33.pdf", QStringLiteral("-") });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("copia 33"))) << s.texto.toStdString();
}

TEST_F(PdfReservadoTest, UnaCarpetaQueNoSePuedeHacerLoDiceConLaRuta)
{
    // A file stands where the folder should be made.
    QFile f(tmp.path() + QStringLiteral("/Tickets"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const PdfReservado pdf = AbrePdfReservado(carpeta(), 1524, 3, QStringLiteral("3 - 1524"));
    EXPECT_FALSE(pdf.dispositivo);
    EXPECT_TRUE(pdf.fallo.carpeta);
    EXPECT_EQ(pdf.fallo.mensaje,
        QStringLiteral("No se puede escribir el documento «%1»").arg(carpeta() + "1524.pdf"));
}

TEST_F(PdfReservadoTest, LaCarpetaDeLasCopiasSaleDeOrbanzaIni)
{
    platform::Paths::setDriveRoot(u'C', tmp.path() + QStringLiteral("/c"));
    test::writeIni("[Orbanza]\r\nProvider=SQLite\r\n");
    EXPECT_EQ(CarpetaTicketsPDF(), tmp.path() + QStringLiteral("/c/Bases de datos/Tickets/"));
    test::writeIni("[Orbanza]\r\nCarpetaTicketsPDF=C:\\Copias\\PDF\r\n");
    EXPECT_EQ(CarpetaTicketsPDF(), tmp.path() + QStringLiteral("/c/Copias/PDF/"));
    platform::Paths::clearDriveRoots();
}

} // namespace
