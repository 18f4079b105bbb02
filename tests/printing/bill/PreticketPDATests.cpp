// The handheld's text bill as a whole on the demo site: numbered once before it is written
// (whatever another terminal does), its copies, the no-print toggle, the retry, and what a
// failure, a missing printer or an empty table leave.
#include "printing/bill/PreticketSoloPago.h"

#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

class PreticketPDATest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        cMonedaDpto = QStringLiteral("EUR");
        test::apagaInterruptoresCabecera();
        Param.PreFactura = QStringLiteral("0");
        Param.lImpCopiaDto = QStringLiteral("0");
        Param.cImpuesto = QStringLiteral("IVA");
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        antesTemporales = temporales();
        // A paged receipt profile; prices with 10 % VAT included; a table of two lines, 10 %
        // off, nothing paid.
        sql(QStringLiteral(
            "UPDATE Impresoras SET Lineas = 60, Copias = 1 WHERE IdCodigoImpresora = 1;"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, \"Desc\", Edo, N_Tiquet, Albaran, Camarero, Moneda, "
            "DtoClub, Dto, Imp0, Fp0) VALUES (1, 'T', 1, 2, 1, 101, 1, 12.00, 'Menu', "
            "'Abierta', 0, 0, 7, 'EUR', 0, 10, 0, 0), (1, 'T', 2, 2, 1, 102, 2, 4.00, 'Vino', "
            "'Abierta', 0, 0, 7, 'EUR', 0, 10, 0, 0)"));
    }
    void TearDown() override
    {
        // A print file left unsent stays in the temporary folder; the test's own go.
        for (const QString &f : temporales())
            if (!antesTemporales.contains(f))
                QFile::remove(QDir::temp().filePath(f));
        Clock::reset();
        SitioDemoImpresion::TearDown();
    }
    static QStringList temporales()
    {
        return QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files);
    }
    PreticketSoloPago cuenta()
    {
        PreticketSoloPago p;
        p.nDpto = 1;
        p.cCodMesa = QStringLiteral("T");
        p.nCodCamarero = 4;
        p.lImprimeNif = true;
        p.venta.codDpto = 1;
        p.llamador = Llamador::Otro;
        p.cobro.recibido.clear();
        return p;
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int contador() { return test::contadorDpto(db(), 1); }
    QStringList estado(const char *columnas = "N_Tiquet, Edo, Camarero")
    {
        return test::marcasMesa(db(), 1, QStringLiteral("T"), columnas);
    }
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }
    QStringList antesTemporales;
};

// A fresh table takes one number before anything is written: every line pending with it and
// the requesting waiter, one job of the heading, lines, totals and foot. The tax-number flag
// is left as it came. Printed again: the same number and bytes, no counter moves.
TEST_P(PreticketPDATest, ABillIsNumberedOnceAndPrintedAgainWithTheSameNumberPDA)
{
    const int n = contador();
    auto p = cuenta();
    const Status st = ImprimePreTicketPDA(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(p.lImprimeNif);
    EXPECT_EQ(contador(), n + 1);
    const QString marca = QStringLiteral("%1/Pendiente/4").arg(n);
    EXPECT_EQ(estado(), QStringList({ marca, marca }));

    auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    // The paged send puts its own prefix in front of every line.
    const auto linea = [&](const QByteArray &l) { return t[0].contains(l + "\r\n"); };
    EXPECT_TRUE(linea("Tiquet    : " + QByteArray::number(n).rightJustified(9, ' ')
        + "  Camarero:   4  Pax:    2"))
        << t[0].toStdString();
    EXPECT_TRUE(linea("Mesa      :    T         31-12-2026 / 23:59"));
    EXPECT_TRUE(
        linea(test::oem("  1 " + QByteArray("Menu").leftJustified(32) + "   12,00   12,00")));
    EXPECT_TRUE(
        linea(test::oem("  2 " + QByteArray("Vino").leftJustified(32) + "    4,00    8,00")));
    // 20,00 with VAT is 18,18 net; 10 % off is 1,82; the total (18,18 - 1,82) x 1,1 = 18,00.
    // Under the lines as sold the discount shown is what leaves their total, 2,00.
    EXPECT_TRUE(
        linea(QByteArray(19, ' ') + "Descuento :" + QByteArray("-2,00").rightJustified(22)));
    EXPECT_TRUE(linea(QByteArray(53, '\xC4')));

    p = cuenta();
    ASSERT_TRUE(ImprimePreTicketPDA(p).ok());
    EXPECT_EQ(p.nTiquet, n);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado(), QStringList({ marca, marca }));
    t = trabajos();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[1], t[0]);
}

// The copies: the last slot's method against the profile's count, the floor of one, a method
// without a row or with a Null count as the profile's, and a discounted table's two.
TEST_P(PreticketPDATest, TheCopiesByTheMethodAndTheProfilePDA)
{
    struct Caso
    {
        const char *nombre;
        int formaPago; // the table's slot 0, 20,00
        const char *copiasMetodo; // "NULL" for a Null count
        int copiasPerfil;
        const char *copiaDto;
        int trabajos;
    };
    const Caso casos[] = {
        { "method 2, profile 1", 2, "2", 1, "0", 2 },
        { "method 1, profile 3", 2, "1", 3, "0", 1 },
        { "method 0, profile 3", 2, "0", 3, "0", 3 },
        { "both 0", 2, "0", 0, "0", 1 },
        { "a missing method", 99, "2", 3, "0", 3 },
        { "a Null count", 2, "NULL", 2, "0", 2 },
        { "a discount under lImpCopiaDto", 2, "3", 1, "1", 2 },
    };
    int antes = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Formas_Pago SET CopiasImp = %1 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago = 2; UPDATE Impresoras SET Copias = %2 WHERE "
                           "IdCodigoImpresora = 1; UPDATE TiraAbierta SET Fp0 = %3, Imp0 = 20")
                .arg(QString::fromLatin1(c.copiasMetodo))
                .arg(c.copiasPerfil)
                .arg(c.formaPago));
        Param.lImpCopiaDto = QString::fromLatin1(c.copiaDto);
        auto p = cuenta();
        const Status st = ImprimePreTicketPDA(p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        const auto t = trabajos();
        EXPECT_EQ(t.size() - antes, c.trabajos);
        antes = int(t.size());
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
}

// The sales screen's no-print toggle down: the table is numbered, nothing is sent and nothing
// asked; the bill counts as done.
TEST_P(PreticketPDATest, TheNoPrintToggleSendsNothingAndAsksNothingPDA)
{
    const int n = contador();
    auto p = cuenta();
    p.venta.noImpresion = true;
    ASSERT_TRUE(ImprimePreTicketPDA(p).ok());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(contador(), n + 1);
}

// A printer that does not open: its notice and the retry question, asked again while it is
// accepted; declined, the bill ends without a job and fails (no answer for the handheld).
TEST_P(PreticketPDATest, ARetryIsAskedWhileAcceptedAndADeclinedOneFailsPDA)
{
    RawPrinter::shared().configure({});
    QStringList dialogos;
    QList<bool> respuestas { true, false };
    test::respondeDialogos(dialogos, respuestas);
    const int errores0 = errores();
    auto p = cuenta();
    EXPECT_FALSE(ImprimePreTicketPDA(p).ok());
    EXPECT_EQ(
        dialogos.filter(QStringLiteral("Impresora no preparada desea reintentar...")).size(), 2)
        << dialogos.join(u'|').toStdString();
    EXPECT_EQ(dialogos.filter(QStringLiteral("Impresora no disponible...")).size(), 2);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(errores(), errores0);
}

// Bad input: a department without a printer fails before anything is numbered, with one error
// row and the notice; a statement refused in the marking changes nothing and fails the same
// way. A table without lines numbers and prints nothing and is no failure.
TEST_P(PreticketPDATest, NoPrinterARefusedMarkingOrNoLinesPDA)
{
    const int n = contador();
    const QStringList antes = estado();
    {
        auto p = cuenta();
        p.cCodMesa = QStringLiteral("vacia");
        EXPECT_TRUE(ImprimePreTicketPDA(p).ok());
        EXPECT_EQ(contador(), n);
        EXPECT_TRUE(trabajos().isEmpty());
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    }
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        const char *aviso;
    };
    const Caso casos[] = {
        { "no printer",
            [&] {
                sql(QStringLiteral(
                    "UPDATE Departamentos SET Impresora1 = NULL WHERE IdDepartamento = 1"));
            },
            "no tiene impresora" },
        { "a refused marking",
            [&] {
                sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets' "
                                   "WHERE IdDepartamento = 1"));
                rehusa(
                    "UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
            },
            "marca rechazada" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        avisos.clear();
        const int errores0 = errores();
        auto p = cuenta();
        ASSERT_FALSE(ImprimePreTicketPDA(p).ok());
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
        EXPECT_TRUE(
            avisos[0].contains(QStringLiteral("No se ha podido imprimir la cuenta de la mesa T: ")))
            << avisos[0].toStdString();
        EXPECT_TRUE(avisos[0].contains(QString::fromLatin1(c.aviso)));
        EXPECT_EQ(errores(), errores0 + 1);
        EXPECT_EQ(contador(), n);
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(trabajos().isEmpty());
    }
}

// A printer without a profile row: its loader's notice, and the bill goes on with the profile
// as it stands.
TEST_P(PreticketPDATest, AMissingProfileIsToldAndTheBillGoesOnPDA)
{
    sql(QStringLiteral(
        "DELETE FROM Impresoras WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets'"));
    auto p = cuenta();
    const Status st = ImprimePreTicketPDA(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(avisos[0].contains(
        QStringLiteral("La Impresora Impresora Tickets del Departamento 1 no está definida...")))
        << avisos[0].toStdString();
    EXPECT_FALSE(trabajos().isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(PreticketPDATest);

} // namespace
