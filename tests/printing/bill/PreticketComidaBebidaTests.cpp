// The food and drink bill on the demo site: the lines grouped by product type, a group closed
// by the table's food or drink share the first time it is due, numbered once before it is
// written, and what a failing numbering, the copies and a failing lookup leave.
#include "printing/bill/PreticketComidaBebida.h"

#include "data/tira/LineaTira.h"

#include "platform/core/Clock.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

class PreticketComidaBebidaTest : public test::SitioDemoImpresion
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
        lLeeDeTemporal = false;
        lCopiaPreticket = false;
        lEsAlbaran = false;
        // Prices net of VAT at 10 %. The water is booked first; the food group prints first.
        // The set menu (type 2, 70 % food and 30 % drink) counts in both shares and forms a
        // group of its own, after the drinks: the drink subtotal is already printed.
        sql(QStringLiteral(
            "UPDATE Departamentos SET IdCodIVA = 2, IVA = 10, ImprimeTicketDesglosado = 1 "
            "WHERE IdDepartamento = 1;"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, \"Desc\", Edo, N_Tiquet, Albaran, Camarero, Moneda, "
            "DtoClub, Imp0, Fp0) VALUES "
            "(1, 'T', 1, 2, 5, 501, 1, 2.20, 'Agua', 'Abierta', 0, 0, 7, 'EUR', 0, 0, 0), "
            "(1, 'T', 2, 2, 1, 101, 1, 8.50, 'Ensalada', 'Abierta', 0, 0, 7, 'EUR', 0, 0, 0), "
            "(1, 'T', 3, 2, 1, 102, 2, 7.90, 'Croquetas', 'Abierta', 0, 0, 7, 'EUR', 0, 0, 0), "
            "(1, 'T', 4, 2, 2, 206, 1, 10.00, 'Menu', 'Abierta', 0, 0, 7, 'EUR', 0, 0, 0)"));
    }
    void TearDown() override
    {
        Clock::reset();
        SitioDemoImpresion::TearDown();
    }
    PreticketSoloPago cuenta(Llamador llamador = Llamador::Ventas)
    {
        PreticketSoloPago p;
        p.nDpto = 1;
        p.cCodMesa = QStringLiteral("T");
        p.nCodCamarero = 4;
        p.venta.codDpto = 1;
        p.llamador = llamador;
        return p;
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int contador() { return test::contadorDpto(db(), 1); }
    QStringList estado() { return test::marcasMesa(db(), 1, QStringLiteral("T"), "N_Tiquet, Edo"); }
    static QList<QByteArray> lineasDe(const QByteArray &job)
    {
        QList<QByteArray> out = job.split('\n');
        for (QByteArray &l : out)
            if (l.endsWith('\r'))
                l.chop(1);
        return out;
    }
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }
};

QByteArray linea(const char *uds, const char *desc, const char *precio, const char *importe)
{
    // Order lines go through the code page conversion, which ends them with a NUL.
    return QByteArray(uds).rightJustified(4, ' ') + ' ' + QByteArray(desc).leftJustified(32, ' ')
        + "  " + QByteArray(precio).rightJustified(6, ' ') + ' '
        + QByteArray(importe).rightJustified(7, ' ') + '\0';
}

QByteArray sub(const char *etiqueta, const char *importe)
{
    return QByteArray(8, ' ') + etiqueta + QByteArray(importe).rightJustified(29, ' ');
}

// Food lines first, each type closed by a 53-column rule, its subtotal and an empty line: the
// food share (9,35 + 17,38 + the menu's 7,70, with VAT line by line: 34,43) after the food,
// the drink share (2,20 + the menu's 3,00: 5,72) after the drink, and none again after the
// menu, where the totals follow: a reader adds each share once. One number for both prints;
// every line pending with it.
TEST_P(PreticketComidaBebidaTest, LinesGroupByTypeEachClosedByItsShare)
{
    const int n = contador();
    auto p = cuenta();
    const Status st = ImprimePreticketComidaBebida(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(nTiquetActual, n);
    const QString marca = QStringLiteral("%1/Pendiente").arg(n);
    EXPECT_EQ(estado(), QStringList(4, marca));

    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QList<QByteArray> ls = lineasDe(t[0]);
    const qsizetype i = ls.indexOf(linea("1", "Ensalada", "8,50", "8,50"));
    ASSERT_GE(i, 0) << t[0].toStdString();
    const QByteArray regla(53, '\xC4');
    const QList<QByteArray> esperado = {
        linea("1", "Ensalada", "8,50", "8,50"),
        linea("2", "Croquetas", "7,90", "15,80"),
        regla,
        sub("SubTotal Comida:", "34,43"),
        "",
        linea("1", "Agua", "2,20", "2,20"),
        regla,
        sub("SubTotal Bebida:", "5,72"),
        "",
        linea("1", "Menu", "10,00", "10,00"),
        regla,
        QByteArray(20, ' ') + "Subtotal  :" + QByteArray("36,50").rightJustified(21, ' '),
    };
    EXPECT_EQ(ls.mid(i, esperado.size()), esperado) << t[0].toStdString();

    p = cuenta();
    ASSERT_TRUE(ImprimePreticketComidaBebida(p).ok());
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(p.nTiquet, n);
    EXPECT_EQ(estado(), QStringList(4, marca));
    ASSERT_EQ(trabajos().size(), 2);
}

// A zero food share closes the food group with the drink subtotal, and the drinks after it then
// print none; a line whose product is not in the catalogue is left out of the groups.
TEST_P(PreticketComidaBebidaTest, AZeroFoodShareClosesTheFoodGroupWithTheDrinkSubtotal)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET Importe = 0 WHERE Secuencia IN (2, 3, 4);"
                       "UPDATE TiraAbierta SET Codigo = 9999 WHERE Secuencia = 4"));
    auto p = cuenta();
    ASSERT_TRUE(ImprimePreticketComidaBebida(p).ok());
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QList<QByteArray> ls = lineasDe(t[0]);
    EXPECT_EQ(ls.count(sub("SubTotal Bebida:", "2,42")), 1) << t[0].toStdString();
    EXPECT_LT(
        ls.indexOf(sub("SubTotal Bebida:", "2,42")), ls.indexOf(linea("1", "Agua", "2,20", "2,20")))
        << t[0].toStdString();
    EXPECT_FALSE(t[0].contains("SubTotal Comida:"));
    EXPECT_FALSE(t[0].contains("Menu"));
}

// A product marked not to print is left off the bill among other lines, yet counts in its share;
// as the table's only grouped line it prints.
TEST_P(PreticketComidaBebidaTest, AProductNotToPrintShowsOnlyAsTheOnlyLine)
{
    sql(QStringLiteral("UPDATE Productos SET NoImprimir = 1 WHERE IdCategoria = 5 AND "
                       "IdProducto = 501"));
    auto p = cuenta();
    ASSERT_TRUE(ImprimePreticketComidaBebida(p).ok());
    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia > 1; "
                       "UPDATE TiraAbierta SET Edo = 'Abierta', N_Tiquet = 0"));
    p = cuenta();
    ASSERT_TRUE(ImprimePreticketComidaBebida(p).ok());
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 2);
    const QByteArray agua = linea("1", "Agua", "2,20", "2,20");
    EXPECT_FALSE(lineasDe(t[0]).contains(agua)) << t[0].toStdString();
    EXPECT_TRUE(lineasDe(t[0]).contains(sub("SubTotal Bebida:", "5,72")));
    EXPECT_TRUE(lineasDe(t[1]).contains(agua)) << t[1].toStdString();
}

// A numbering refused by the database, a department without a ticket printer or a temporary
// folder that takes no print file: one notice names the failure, no number is taken, the lines
// are as they were and nothing is sent.
TEST_P(PreticketComidaBebidaTest, AFailingNumberingOrNoTicketPrinterSendsNothing)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        QStringList aviso;
    };
    const Caso casos[] = {
        { "numbering refused",
            [this] {
                rehusa(
                    "UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
            },
            { QStringLiteral("No se ha podido imprimir la cuenta de la mesa T"),
                QStringLiteral("marca rechazada") } },
        { "no ticket printer",
            [this] {
                sql(QStringLiteral(
                    "UPDATE Departamentos SET Impresora1 = NULL WHERE IdDepartamento = 1"));
            },
            { QStringLiteral("El departamento 1 no tiene impresora de tiquets") } },
        { "no temporary folder",
            [&] {
                sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets' "
                                   "WHERE IdDepartamento = 1"));
                qputenv("TMPDIR", QFile::encodeName(carpeta.filePath(QStringLiteral("no-existe"))));
            },
            { QStringLiteral("No se puede crear el fichero de impresión") } },
    };
    const bool conTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        const int n = contador();
        const QStringList antes = estado();
        avisos.clear();
        auto p = cuenta();
        ASSERT_FALSE(ImprimePreticketComidaBebida(p).ok());
        ASSERT_EQ(avisos.size(), 1);
        for (const QString &t : c.aviso)
            EXPECT_TRUE(avisos[0].contains(t)) << avisos[0].toStdString();
        EXPECT_EQ(contador(), n);
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(trabajos().isEmpty());
        dejaDeRehusar();
    }
    if (conTmp)
        qputenv("TMPDIR", tmp);
    else
        qunsetenv("TMPDIR");
}

// The copies come from the first line's method and the profile, never fewer than one: a
// method without a row on a profile of no copies prints once; a later slot's method does not
// count. (Printed from elsewhere than the
// sales screen, so that no cash slot is pre-set over the line's method.)
TEST_P(PreticketComidaBebidaTest, CopiesNeverFallBelowOne)
{
    struct Caso
    {
        int metodo; // CopiasImp of the first line's method; -1 for a method without a row
        int perfil; // Copias of the printer's profile
        bool copiaDto; // lImpCopiaDto
        int dto;
        int trabajos;
        bool segundoPago = false; // a second slot paid by a method of 4 copies
    };
    const Caso casos[] = {
        { -1, 0, false, 0, 1 },
        { 2, 1, false, 0, 2 },
        { 0, 3, false, 0, 3 },
        { 1, 1, true, 10, 2 },
        { 1, 1, true, 0, 1 },
        { 2, 1, false, 0, 2, true },
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdCodFormaPago IN (77, 78);"
                           "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                           "Descripcion, Tipo, CopiasImp) VALUES (1, 78, 'Tarjeta', 1, 4);"
                           "UPDATE Impresoras SET Copias = %1;"
                           "UPDATE TiraAbierta SET Fp0 = 77, Dto = %2, Edo = 'Abierta', "
                           "N_Tiquet = 0, Imp0 = %3, Fp1 = 78, Imp1 = %3")
                .arg(c.perfil)
                .arg(c.dto)
                .arg(c.segundoPago ? 5 : 0));
        if (c.metodo >= 0)
            sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                               "Descripcion, Tipo, CopiasImp) VALUES (1, 77, 'Vale', 0, %1)")
                    .arg(c.metodo));
        Param.lImpCopiaDto = QString::fromLatin1(c.copiaDto ? "1" : "0");
        const int antes = int(trabajos().size());
        auto p = cuenta(Llamador::Otro);
        const Status st = ImprimePreticketComidaBebida(p);
        Param.lImpCopiaDto = QStringLiteral("0");
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(int(trabajos().size()) - antes, c.trabajos)
            << c.metodo << "/" << c.perfil << "/" << c.copiaDto << "/" << c.dto;
    }
}

// Inside a close of a table the sales screen totals at 0 the staged lines lose their covers;
// with a total they keep them, and the open table is not touched.
TEST_P(PreticketComidaBebidaTest, InsideACloseOfATableAtZeroTheCoversGo)
{
    for (const char *total : { "0", "36.50" }) {
        SCOPED_TRACE(total);
        ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("T")).ok());
        lLeeDeTemporal = true;
        auto p = cuenta(Llamador::Cobro);
        p.venta.total = *Importe::fromText(QString::fromLatin1(total));
        p.cobro.total = p.venta.total;
        const Status st = ImprimePreticketComidaBebida(p);
        lLeeDeTemporal = false;
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(filas({ "SELECT DISTINCT Comensales FROM TiraTemp WHERE Mesa = 'T'" }),
            QStringList({ QString::fromLatin1(QByteArray(total) == "0" ? "0" : "2") }));
        EXPECT_EQ(filas({ "SELECT DISTINCT Comensales, Edo FROM TiraAbierta WHERE Mesa = 'T'" }),
            QStringList({ QStringLiteral("2|Abierta") }));
    }
    EXPECT_EQ(trabajos().size(), 2);
}

// The sales screen's no-print toggle holds back the whole send of a roll too: no job, the
// table numbered.
TEST_P(PreticketComidaBebidaTest, TheNoPrintToggleHoldsBackTheWholeSend)
{
    const int n = contador();
    auto p = cuenta();
    p.venta.noImpresion = true;
    ASSERT_TRUE(ImprimePreticketComidaBebida(p).ok());
    EXPECT_FALSE(p.enviado);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(contador(), n + 1);
}

// A description the catalogue cannot give (its table gone) leaves the previous text and one
// error row, and the bill is still sent.
TEST_P(PreticketComidaBebidaTest, AFailingLookupIsLoggedAndTheBillIsSent)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET \"Desc\" = NULL WHERE Secuencia = 3"));
    // The lines are read before the lookup; the description lookup then finds no table.
    GanchoTrasNumerar()
        = [this] { sql(QStringLiteral("ALTER TABLE Productos RENAME TO ProductosFuera")); };
    auto p = cuenta();
    const Status st = ImprimePreticketComidaBebida(p);
    GanchoTrasNumerar() = {};
    sql(QStringLiteral("ALTER TABLE ProductosFuera RENAME TO Productos"));
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_GE(errores(), 1);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    // The croquettes keep the salad's description.
    EXPECT_TRUE(lineasDe(t[0]).contains(linea("2", "Ensalada", "7,90", "15,80")))
        << t[0].toStdString();
}

// The payment methods gone after the numbering: the slot, copy and footer lookups each leave
// their values and an error row, and the bill is still sent.
TEST_P(PreticketComidaBebidaTest, AFailingPaymentLookupIsLoggedAndTheBillIsSent)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET Imp0 = 10, Fp0 = 1"));
    GanchoTrasNumerar()
        = [this] { sql(QStringLiteral("ALTER TABLE Formas_Pago RENAME TO FormasFuera")); };
    auto p = cuenta(Llamador::Otro);
    const Status st = ImprimePreticketComidaBebida(p);
    GanchoTrasNumerar() = {};
    sql(QStringLiteral("ALTER TABLE FormasFuera RENAME TO Formas_Pago"));
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_GE(errores(), 3);
    EXPECT_EQ(trabajos().size(), 1);
}

// Another terminal numbers the fresh table while this one prints: one number, the counter
// moved once.
TEST_P(PreticketComidaBebidaTest, RaceTwoPrintsOfAFreshTableTakeOneNumber)
{
    const int n = contador();
    QString fallo;
    int suyo = -1;
    std::thread otra = test::numeraDesdeOtroTerminal(database(), QStringLiteral("T"), suyo, fallo);
    auto p = cuenta();
    const Status st = ImprimePreticketComidaBebida(p);
    otra.join();
    ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(suyo, n);
    EXPECT_EQ(p.nTiquet, n);
    EXPECT_EQ(contador(), n + 1);
}

// A line another terminal books right after the numbering is on no bill: it stays open with
// no number, and the bill lists the lines it read.
TEST_P(PreticketComidaBebidaTest, RaceALineBookedWhileTheBillPrintsStaysOpen)
{
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    bool reservada = false;
    GanchoTrasNumerar() = [&] {
        reservada = otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                              "Secuencia, Comensales, Categoria, Codigo, "
                                              "Unidades, Importe, \"Desc\", Edo, N_Tiquet, "
                                              "Albaran, Camarero, Moneda, Imp0, Fp0) VALUES (1, "
                                              "'T', 5, 2, 5, 502, 1, 2.40, 'Gaseosa', 'Abierta', "
                                              "0, 0, 7, 'EUR', 0, 0)"))
                        .ok();
    };
    const int n = contador();
    auto p = cuenta();
    const Status st = ImprimePreticketComidaBebida(p);
    GanchoTrasNumerar() = {};
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    ASSERT_TRUE(reservada);
    const QString marca = QStringLiteral("%1/Pendiente").arg(n);
    EXPECT_EQ(estado(), QStringList({ marca, marca, marca, marca, QStringLiteral("0/Abierta") }));
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("Agua"));
    EXPECT_FALSE(t[0].contains("Gaseosa"));
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(PreticketComidaBebidaTest);
