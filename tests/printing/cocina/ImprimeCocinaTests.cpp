// Kitchen tickets to their printers: copies read at every attempt, the buzzer before each one,
// the question while the printer refuses, and a ticket given up kept pending in the queue.
#include "printing/cocina/ImprimeCocina.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ColaComandas.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using kuz::test::kNoDisponible;
using kuz::test::kReintentar;

namespace {

const QString kCocina = QStringLiteral("Cocina O'Neil");
const QByteArray kTicket(
    "\x1b\x72\x00Mesa: B-12\r\n\x1b\x21\x18  2 Caf\x82\x00\x1b\x21\x00\r\n", 32);
const QString kSinPitido = QStringLiteral(
    "Pitido de impresora: No se ha podido enviar el pitido: falta la secuencia o la impresora");

class ImprimeCocina : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        cIDKuz = QStringLiteral("T1");
        Param.lPiraxe = QStringLiteral("0");
        Param.lMulbre = QStringLiteral("1");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, CopiasImpCocina, "
            "nCopiasCocina2) VALUES (1, 'Restaurante', 0, 1);"
            "INSERT INTO Configuracion (SecPitido) VALUES ('7');"));
        RawPrinter::shared().configure({});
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

    void enciende(const QString &impresora)
    {
        RawPrinter::shared().configure({ { impresora,
            QStringLiteral("spool:") + carpeta.filePath(QStringLiteral("cola") + ronda) } });
    }
    QList<QByteArray> trabajos() const
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("cola") + ronda));
    }
    int pendientes()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ColaComandas")).value().toInt();
    }

    QTemporaryDir carpeta;
    QString ronda; // a fresh spool folder per case
    QStringList dialogos;
    QList<bool> respuestas;
    std::function<void()> alPreguntar;
};

// The buzzer's codes as one raw job of their bytes; no codes or no printer: its notice and
// nothing sent.
TEST_P(ImprimeCocina, TheBuzzerSendsItsCodes)
{
    struct Caso
    {
        const char *secuencia;
        QString impresora;
        QList<QByteArray> trabajos;
        QStringList dialogos;
    };
    const Caso casos[] = {
        { "'7'", kCocina, { QByteArray("\x07") }, {} },
        { "'27 112 0 25 250'", kCocina, { QByteArray("\x1bp\x00\x19\xfa", 5) }, {} },
        { "NULL", kCocina, {}, { kSinPitido } },
        { "''", kCocina, {}, { kSinPitido } },
        { "'7'", QString(), {}, { kSinPitido } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.secuencia);
        sql(QStringLiteral("UPDATE Configuracion SET SecPitido = %1;")
                .arg(QLatin1String(c.secuencia)));
        ronda += u'x';
        enciende(kCocina);
        dialogos.clear();
        QString impresora = c.impresora;
        EXPECT_EQ(EnviaPitidoImpresora(impresora), !c.trabajos.isEmpty());
        EXPECT_EQ(trabajos(), c.trabajos);
        EXPECT_EQ(dialogos, c.dialogos);
    }
}

// With lMulbre on, a "device;port" name is cut to its device, in the caller's variable too;
// with it off the name stays whole (and no printer of that name takes the job).
TEST_P(ImprimeCocina, TheBuzzerCutsThePortWithTheClientSwitch)
{
    enciende(kCocina);
    QString impresora = kCocina + QStringLiteral(";COM1");
    EXPECT_TRUE(EnviaPitidoImpresora(impresora));
    EXPECT_EQ(impresora, kCocina);
    EXPECT_EQ(trabajos(), QList<QByteArray>({ QByteArray("\x07") }));

    Param.lMulbre = QStringLiteral("0");
    impresora = kCocina + QStringLiteral(";COM1");
    EXPECT_FALSE(EnviaPitidoImpresora(impresora));
    EXPECT_EQ(impresora, kCocina + QStringLiteral(";COM1"));
    EXPECT_EQ(dialogos, QStringList({ kNoDisponible, kReintentar }));
    EXPECT_EQ(trabajos().size(), 1);
}

// The printer is off at the first attempt: the buzzer's refusal, then the ticket's. While the
// question is open the department asks for two copies and the printer comes up: the second
// attempt sounds the buzzer again and prints the two copies.
TEST_P(ImprimeCocina, EachAttemptBuzzesAndReadsTheCopiesAgain)
{
    sql(QStringLiteral("UPDATE Departamentos SET nCopiasCocina2 = 0;"));
    respuestas = { false, true };
    int preguntas = 0;
    alPreguntar = [&] {
        if (++preguntas == 2) {
            sql(QStringLiteral("UPDATE Departamentos SET nCopiasCocina2 = 2;"));
            enciende(kCocina);
        }
    };
    const QString ruta = test::ficheroImpresion(kTicket);
    QString impresora = kCocina;
    EXPECT_TRUE(EnviaComandaConReintento(1, { 2, std::nullopt }, impresora, ruta, true));
    EXPECT_EQ(dialogos, QStringList({ kNoDisponible, kReintentar, kNoDisponible, kReintentar }));
    EXPECT_EQ(trabajos(), QList<QByteArray>({ QByteArray("\x07"), kTicket, kTicket }));
    EXPECT_EQ(pendientes(), 0);
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

// Aceptar, Aceptar, Cancelar: three attempts, then the ticket stays pending; once the printer
// answers the terminal's retry prints it once, and never again.
TEST_P(ImprimeCocina, AGivenUpTicketStaysPendingAndPrintsOnce)
{
    respuestas = { true, true, false };
    const QString ruta = test::ficheroImpresion(kTicket);
    QString impresora = kCocina;
    EXPECT_FALSE(EnviaComandaConReintento(1, { 2, std::nullopt }, impresora, ruta, false));
    EXPECT_EQ(dialogos.count(kReintentar), 3) << dialogos.join(u'|').toStdString();
    EXPECT_EQ(pendientes(), 1);
    EXPECT_TRUE(QFileInfo::exists(ruta));
    EXPECT_TRUE(trabajos().isEmpty());

    enciende(kCocina);
    EXPECT_TRUE(ReintentaComandas());
    EXPECT_TRUE(ReintentaComandas());
    EXPECT_EQ(trabajos(), QList<QByteArray>({ kTicket }));
    EXPECT_EQ(pendientes(), 0);
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

// The ticket queued by its owner's transaction goes with a fixed count; an empty printer ends
// silently or, for the all-items printers, with the notice; nothing is printed or touched.
TEST_P(ImprimeCocina, CopiesAndAnEmptyPrinter)
{
    enciende(kCocina);
    const QString ruta = test::ficheroImpresion(kTicket);
    QString vacia;
    EXPECT_FALSE(EnviaComandaConReintento(1, { 0, std::nullopt }, vacia, ruta, false));
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_FALSE(ImprimeComanda(1, vacia, ruta));
    EXPECT_EQ(dialogos, QStringList({ kReintentar }));
    EXPECT_TRUE(QFileInfo::exists(ruta));
    EXPECT_EQ(pendientes(), 0);

    // CopiasImpCocina 0 prints once.
    QString impresora = kCocina;
    EXPECT_TRUE(ImprimeComanda(1, impresora, ruta));
    EXPECT_EQ(trabajos().size(), 1);

    const QString otra = test::ficheroImpresion(kTicket);
    {
        Transaction t(db());
        ASSERT_TRUE(EncolaComanda(kCocina, QStringLiteral("Orbanza"), otra, 1).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_TRUE(EnviaComandaConReintento(1, { 0, 3 }, impresora, otra, false));
    EXPECT_EQ(trabajos().size(), 4);
    EXPECT_EQ(pendientes(), 0);
}

KUZ_INSTANTIATE_DB_TEST(ImprimeCocina);

} // namespace
