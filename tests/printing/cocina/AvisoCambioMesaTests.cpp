// The kitchen's notice of a table that moved: its bytes on the department's first printer, a
// job per copy, the two switches that allow it, the test preview, and the retry question.
#include "printing/cocina/AvisoCambioMesa.h"

#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Impresion.h"
#include "support/ProgramaAnota.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace aviso_cambio_mesa_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::operator""_b;

const QByteArray kRojoAncho = "\x1b\x72\x01\x1b\x21\x28"_b;
const QByteArray kFinRojo = "\x1b\x21\x00\x1b\x72\x00"_b;

// The whole notice, as the kitchen printer gets it; "ó" is CP1252's 0xF3.
QByteArray nota(const QByteArray &camarero)
{
    return QByteArray(33, '=') + "\r\n" + kRojoAncho + "  Dpto: Sal\xf3n"_b + kFinRojo + "\r\n"
        + "\x1b\x72\x00 Fecha: 29/02/2028  Hora:00:00:00\r\n"_b + "\x1b\x72\x00"_b
        + "Camarero: " + camarero + "\r\n" + QByteArray(33, '-') + "\r\n" + " \r\n" + "     "
        + kRojoAncho + " * CAMBIO MESA * " + kFinRojo + "\r\n" + " \r\n"
        + "     \x1b\x72\x00 * MESA ORIGEN  : \x1b\x21\x3b"
          "3\x1b\x21\x00\r\n"_b
        + " \r\n"
        + "     \x1b\x72\x00 * MESA DESTINO : \x1b\x21\x3b"
          "Terraza 15\x1b\x21\x00\r\n"_b
        + " \r\n" + QByteArray(33, '-') + "\r\n" + "\r\n\r\n\r\n\r\n" + "\x1d\x56\x42\x00\r\n"_b;
}

// Department 1 "Salón" prints its notices on "Cocina"; the sales screen shows it with waiter 2.
class AvisoCambioMesa : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        Param.lMulbre = QStringLiteral("1");
        Param.lImprimeInfoTraspMesa = 1;
        Param.lTest = QStringLiteral("0");
        // A leap day's first second: the date must not slip to the day before or after.
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(0, 0, 0)));
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora1, "
                           "Impresora2, CopiasImpCocina) VALUES "
                           "(1, 'Salón', 'Cocina;COM2', 'Barra', 1),"
                           "(2, 'Terraza', 'Terraza', NULL, 1);"
                           "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana');"));
        ventas.departamento = QStringLiteral("1");
        ventas.camarero = QStringLiteral("2");
        enruta(QStringLiteral("spool:") + spool());
        temporalesAntes = temporales();
        test::respondeDialogos(dialogos, respuestas, [this] {
            if (alPreguntar)
                alPreguntar();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
        resetProcessState();
        DbTest::TearDown();
    }

    QString spool() const { return carpeta.filePath(QStringLiteral("spool")); }
    static void enruta(const QString &ruta)
    {
        RawPrinter::shared().configure({ { QStringLiteral("*"), ruta } });
    }
    QList<QByteArray> trabajos(const QString &impresora = QStringLiteral("Cocina")) const
    {
        return test::trabajosEnCola(QDir(spool()).filePath(impresora));
    }
    static QStringList temporales()
    {
        return QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files);
    }
    static Status imprime()
    {
        return printing::ImprimeAvisoCambioMesa(QStringLiteral("3"), QStringLiteral("Terraza 15"));
    }

    QTemporaryDir carpeta;
    test::EstadoVentasPrueba ventas;
    QStringList temporalesAntes;
    QStringList dialogos;
    QList<bool> respuestas;
    std::function<void()> alPreguntar;
};

// Byte for byte on the sales department's first printer, one job per copy (a count of 0 is
// one), the print file gone afterwards and nothing asked. A waiter without a staff row prints
// an empty name.
TEST_P(AvisoCambioMesa, PrintsTheNoticeOncePerCopyOnTheFirstPrinter)
{
    struct Caso
    {
        const char *nombre;
        const char *camarero;
        int copias;
        QByteArray nombreImpreso;
        int trabajos;
    };
    const Caso casos[] = {
        { "the screen's waiter, one copy", "2", 1, "Ana", 1 },
        { "no copies counted: one all the same", "2", 0, "Ana", 1 },
        { "two copies", "2", 2, "Ana", 2 },
        { "a waiter without a staff row", "9", 1, "", 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(spool()).removeRecursively();
        dialogos.clear();
        ventas.camarero = QString::fromLatin1(c.camarero);
        sql(QStringLiteral("UPDATE Departamentos SET CopiasImpCocina = %1").arg(c.copias));

        const Status st = imprime();
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        const QList<QByteArray> vistos = trabajos();
        ASSERT_EQ(vistos.size(), c.trabajos);
        for (const QByteArray &t : vistos)
            EXPECT_EQ(t, nota(c.nombreImpreso)) << t.toStdString();
        EXPECT_EQ(QDir(spool()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("Cocina") });
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
        EXPECT_EQ(temporales(), temporalesAntes);
    }
}

// The department is the sales screen's: another one prints on its own first printer.
TEST_P(AvisoCambioMesa, GoesToTheSalesScreensDepartment)
{
    ventas.departamento = QStringLiteral("2");
    ASSERT_TRUE(imprime().ok());
    EXPECT_TRUE(trabajos().isEmpty());
    const QList<QByteArray> vistos = trabajos(QStringLiteral("Terraza"));
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].contains(kRojoAncho + "  Dpto: Terraza" + kFinRojo + "\r\n"))
        << vistos[0].toStdString();
}

// Either switch off: no job, no print file, no question.
TEST_P(AvisoCambioMesa, NothingIsWrittenUnlessBothSwitchesAllowIt)
{
    struct Caso
    {
        const char *mulbre;
        int info;
    };
    const Caso casos[] = { { "0", 1 }, { "1", 0 }, { "0", 0 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string("lMulbre ") + c.mulbre + ", lImprimeInfoTraspMesa "
            + std::to_string(c.info));
        Param.lMulbre = QString::fromLatin1(c.mulbre);
        Param.lImprimeInfoTraspMesa = c.info;
        EXPECT_TRUE(imprime().ok());
        EXPECT_FALSE(QDir(spool()).exists());
        EXPECT_EQ(temporales(), temporalesAntes);
        EXPECT_TRUE(dialogos.isEmpty());
    }
}

// lTest on: the print file opens in the editor before it goes, and still goes.
TEST_P(AvisoCambioMesa, TheTestSwitchOpensTheFileInTheEditor)
{
    const QString salida = carpeta.filePath(QStringLiteral("editor.out"));
    const QString editor = test::programaQueAnotaArgumentos(salida);
    test::writeIni(QStringLiteral("[Programas]\r\nEditor=%1\r\n").arg(editor).toUtf8());
    Param.lTest = QStringLiteral("1");

    ASSERT_TRUE(imprime().ok());
    EXPECT_EQ(trabajos(), QList<QByteArray> { nota("Ana") });

    QStringList abiertos;
    for (int i = 0; i < 200 && abiertos.isEmpty(); ++i) {
        QThread::msleep(20);
        QFile f(salida);
        if (f.open(QIODevice::ReadOnly))
            abiertos = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(QFileInfo(abiertos[0]).fileName().startsWith(QStringLiteral("KUZ")))
        << abiertos[0].toStdString();
    EXPECT_FALSE(QFile::exists(abiertos[0]));
}

// A printer that does not take the job: the sender says so and the question follows. No gives
// up quietly with nothing printed and no file left; Yes tries again, with the copies read again.
TEST_P(AvisoCambioMesa, ARefusedSendAsksToTryAgain)
{
    QTcpServer apagada;
    ASSERT_TRUE(apagada.listen(QHostAddress::LocalHost, 0));
    const QString caida = QStringLiteral("tcp://127.0.0.1:%1").arg(apagada.serverPort());
    apagada.close();

    enruta(caida);
    respuestas = { false };
    EXPECT_FALSE(imprime().ok());
    EXPECT_EQ(dialogos, (QStringList { test::kNoDisponible, test::kReintentar }));
    EXPECT_FALSE(QDir(spool()).exists());
    EXPECT_EQ(temporales(), temporalesAntes);

    dialogos.clear();
    respuestas = { true };
    alPreguntar = [this] {
        sql(QStringLiteral("UPDATE Departamentos SET CopiasImpCocina = 2"));
        enruta(QStringLiteral("spool:") + spool());
    };
    EXPECT_TRUE(imprime().ok());
    EXPECT_EQ(dialogos, (QStringList { test::kNoDisponible, test::kReintentar }));
    EXPECT_EQ(trabajos(), (QList<QByteArray> { nota("Ana"), nota("Ana") }));
    EXPECT_EQ(temporales(), temporalesAntes);
}

KUZ_INSTANTIATE_DB_TEST(AvisoCambioMesa);

} // namespace aviso_cambio_mesa_tests
