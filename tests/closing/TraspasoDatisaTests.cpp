// The Z's ticket lines handed to Datisa: both record layouts, the component case table, the
// summary mode, the file of the calendar day and the line discounts' Datisa codes, on both
// engines, compared byte for byte; a failed write leaves no record out.
#include "SitioTraspasoCCS.h"
#include "closing/exportaciones/TraspasoCCS.h"
#include "closing/exportaciones/TraspasoDatisa.h"
#include "closing/exportaciones/TraspasoNavision.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstring>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Clock;
using test::LineaZ;

namespace {

class TraspasoDatisaTest : public test::SitioTraspasoCCS
{
protected:
    void SetUp() override
    {
        SitioTraspasoCCS::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 15), QTime(23, 40)));
        // Discount 3 of segment 2 is D5 in Datisa; discount 4 of segment 2 has no code.
        sql(QStringLiteral("INSERT INTO Descuentos (IdCodigoDto, Descripcion, Fk_CodSegmento, "
                           "Codigo_Datisa) VALUES (3, 'Club', 2, 'D5'), (4, 'Staff', 2, NULL)"));
    }
};
KUZ_INSTANTIATE_DB_TEST(TraspasoDatisaTest);

const QString kFicheroDatisa = QStringLiteral("20261215.txt");

TEST_P(TraspasoDatisaTest, EachLineIsARecordInTicketOrderInTheLayoutOfTheTransferSwitch)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    producto(4, 121, QStringLiteral("AGUA"), 0);
    producto(4, 122, QStringLiteral("PROPINA"), 7, true);
    // Ticket 8036 holds 3 at 5.50 (15 net at 1.10), and the same brought to 13.20 by a line
    // discount (12 net) of code D5.
    linea({ .unidades = 3.0, .importe = "5,50", .unidad = 2, .tiquet = 8036, .secuencia = 1 });
    linea({ .unidades = 3.0,
        .importe = "5,50",
        .unidad = 2,
        .tiquet = 8036,
        .secuencia = 2,
        .dtoLinea = "13,20",
        .segmento = QStringLiteral("2"),
        .descuento = 3 });
    // Without a line discount the code stays out, whatever the ticket's discount.
    linea({ .importe = "1,10", .tiquet = 8035, .segmento = QStringLiteral("2"), .descuento = 3 });
    // A discounted line whose discount has no code.
    linea({ .importe = "2,20",
        .tiquet = 8037,
        .dtoLinea = "1,10",
        .segmento = QStringLiteral("2"),
        .descuento = 4 });
    // A delivery note of a product without destination; a product not sent to consumption.
    linea({ .codigo = 121, .importe = "2,20", .unidad = 2, .tiquet = 0, .albaran = 77 });
    linea({ .codigo = 122, .importe = "1,00", .tiquet = 8036, .secuencia = 3 });
    // A line without a category and one of a product that is not in the catalogue.
    linea({ .categoria = QVariant(), .importe = "9,99", .tiquet = 8036, .secuencia = 4 });
    linea({ .codigo = 999, .importe = "9,99", .tiquet = 8036, .secuencia = 5 });

    const std::pair<bool, const char *> casos[] = {
        { false,
            "15/12/2026|1|121|4|1|2||2|0|0|0|0|77||\r\n"
            "15/12/2026|7|120|4|1|1|||0|0|0|0|8035||\r\n"
            "15/12/2026|7|120|4|3|15||2|0|0|0|0|8036||\r\n"
            "15/12/2026|7|120|4|3|12||2|0|0|0|0|8036|D5|\r\n"
            "15/12/2026|7|120|4|1|1|||0|0|0|0|8037||\r\n" },
        // Regularisation: destination 4, the undiscounted total, the ticket number in field 14.
        { true,
            "15/12/2026|4|121|4|1|2||2|0|0|0|0||0||\r\n"
            "15/12/2026|4|120|4|1|1|||0|0|0|0||8035||\r\n"
            "15/12/2026|4|120|4|3|15||2|0|0|0|0||8036||\r\n"
            "15/12/2026|4|120|4|3|15||2|0|0|0|0||8036|D5|\r\n"
            "15/12/2026|4|120|4|1|2|||0|0|0|0||8037||\r\n" },
    };
    for (const auto &[encendido, esperado] : casos) {
        SCOPED_TRACE(encendido ? "switch on" : "switch off");
        departamento(1, 1, 10, encendido, 4);
        QFile::remove(ruta(kFicheroDatisa));
        auto st = GeneraTraspasoDatisa(db(), kZ);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(contenido(kFicheroDatisa), QByteArray(esperado));
    }
}

// Each case is its own product (category 4) of destination 7 on its own ticket, 2 at 12.10 (22
// net at 1.10); component 9/50 is a product, 9/51 is not.
struct CasoDatisa
{
    int codigo;
    QVariant unidad;
    QVariant importeCombinado;
    QVariant codCombinado, catCombinado;
    const char *apagado;
    const char *encendido; // nullptr: no record
};

TEST_P(TraspasoDatisaTest, ACancelledDiscountedTicketNetsToNothing)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    // 64.85 less 10 % is 58.365, a half cent; the cancelling ticket copies the share unsigned.
    linea({ .importe = "64,85", .tiquet = 8040, .dtoLinea = "58,365" });
    linea({ .unidades = -1.0, .importe = "64,85", .tiquet = 8041, .dtoLinea = "58,365" });
    departamento(1, 1, 10, false, 4);
    QFile::remove(ruta(kFicheroDatisa));
    auto st = GeneraTraspasoDatisa(db(), kZ);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const QStringList registros = QString::fromLatin1(contenido(kFicheroDatisa))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(registros.size(), 2);
    QStringList netos;
    for (const QString &r : registros)
        netos << r.split(QLatin1Char('|')).value(5);
    EXPECT_EQ(netos, QStringList({ QStringLiteral("53,06"), QStringLiteral("-53,06") }));
}

TEST_P(TraspasoDatisaTest, TheCaseTableChoosesDestinationUnitAndComponentUnits)
{
    const QVariant nulo;
    const CasoDatisa casos[] = {
        { 101, 2, 0, 0, 0, "15/12/2026|7|101|4|2|22||2|0|0|0|0|101||",
            "15/12/2026|4|101|4|2|22||2|0|0|0|0||101||" },
        // A combined drink goes to the selling department with the switch off.
        { 102, 2, "1,10", 50, 9, "15/12/2026|1|102|4|2|21||2|50|9|2|1|102||",
            "15/12/2026|4|102|4|2|21||2|50|9|2|1||102||" },
        { 103, nulo, "1,10", 50, 9, "15/12/2026|1|103|4|2|21||CB|50|9|2|1|103||",
            "15/12/2026|4|103|4|2|21|||50|9|2|1||103||" },
        { 104, 2, "1,10", 0, 0, "15/12/2026|7|104|4|2|21||2|0|0|2|1|104||", nullptr },
        { 105, 2, 0, 51, 9, "15/12/2026|7|105|4|2|22||CB|51|9|2|0|105||",
            "15/12/2026|4|105|4|2|22||2|51|9|0|0||105||" },
        { 106, nulo, 0, 50, 9, "15/12/2026|7|106|4|2|22||CB|50|9|2|0|106||",
            "15/12/2026|4|106|4|2|22||CB|50|9|2|0||106||" },
        { 107, nulo, 0, 0, 0, "15/12/2026|7|107|4|2|22|||0|0|0|0|107||",
            "15/12/2026|4|107|4|2|22|||0|0|0|0||107||" },
    };
    producto(9, 50, QStringLiteral("TONICA"), 3);
    for (const CasoDatisa &c : casos) {
        producto(4, c.codigo, QStringLiteral("COMBINADO"), 7);
        LineaZ l;
        l.codigo = c.codigo;
        l.unidades = 2.0;
        l.importe = "12,10";
        l.unidad = c.unidad;
        l.importeCombinado = c.importeCombinado;
        l.codCombinado = c.codCombinado;
        l.catCombinado = c.catCombinado;
        l.tiquet = c.codigo;
        linea(l);
    }
    for (const bool encendido : { false, true }) {
        SCOPED_TRACE(encendido ? "switch on" : "switch off");
        departamento(1, 1, 10, encendido, 4);
        QFile::remove(ruta(kFicheroDatisa));
        auto st = GeneraTraspasoDatisa(db(), kZ);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        QByteArray esperado;
        for (const CasoDatisa &c : casos)
            if (const char *e = encendido ? c.encendido : c.apagado)
                esperado += QByteArray(e) + "\r\n";
        EXPECT_EQ(contenido(kFicheroDatisa), esperado);
    }
}

TEST_P(TraspasoDatisaTest, TheSummaryModeSumsUnitsPerProductAsTheConsumptionDoes)
{
    Param.lTraspasoCCSDetallado = QStringLiteral("0");
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    producto(4, 122, QStringLiteral("PROPINA"), 7, true);
    linea({ .unidades = 3.0, .importe = "5,50", .unidad = 2, .tiquet = 8036 });
    // A line discount does not count in this mode.
    linea({ .unidades = 2.0,
        .importe = "5,50",
        .unidad = 2,
        .tiquet = 8037,
        .dtoLinea = "9,90",
        .segmento = QStringLiteral("2"),
        .descuento = 3 });
    linea({ .codigo = 122, .importe = "1,00", .tiquet = 8036 });
    const std::pair<bool, const char *> casos[] = {
        { false, "15/12/2026|7|120|4|5|25||2|0|0|0|0|\r\n" },
        { true, "15/12/2026|4|120|4|5|25||2|0|0|0|0|\r\n" },
    };
    for (const auto &[encendido, esperado] : casos) {
        SCOPED_TRACE(encendido ? "switch on" : "switch off");
        departamento(1, 1, 10, encendido, 4);
        QFile::remove(ruta(kFicheroDatisa));
        ASSERT_TRUE(GeneraTraspasoDatisa(db(), kZ).ok());
        EXPECT_EQ(contenido(kFicheroDatisa), QByteArray(esperado));
    }
}

// One reading of the Z's history serves the summary and CCS in either order: each file is the
// one it writes alone, the product kept out of the consumption only out of the summary.
TEST_P(TraspasoDatisaTest, TheSummaryAndCcsOfOneRunShareOneReadingOfTheZ)
{
    Param.lTraspasoCCSDetallado = QStringLiteral("0");
    departamento(1, 1, 10, false, 4);
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    producto(4, 122, QStringLiteral("PROPINA"), 7, true);
    linea({ .unidades = 3.0, .importe = "5,50", .unidad = 2, .tiquet = 8036 });
    linea({ .codigo = 122, .importe = "1,00", .tiquet = 8036 });
    const QString ccs = QStringLiteral("15122026.txt");
    auto borra = [&] {
        QFile::remove(ruta(kFicheroDatisa));
        QFile::remove(ruta(ccs));
    };
    borra();
    ASSERT_TRUE(GeneraTraspasoDatisa(db(), kZ).ok());
    ASSERT_TRUE(GeneraTraspasoCCS(db(), kZ).ok());
    const QByteArray soloDatisa = contenido(kFicheroDatisa);
    const QByteArray soloCcs = contenido(ccs);
    EXPECT_TRUE(soloDatisa.contains("|120|") && !soloDatisa.contains("|122|"))
        << soloDatisa.constData();
    EXPECT_TRUE(soloCcs.contains("|120|") && soloCcs.contains("|122|")) << soloCcs.constData();

    for (const bool datisaPrimero : { true, false }) {
        SCOPED_TRACE(datisaPrimero ? "summary first" : "CCS first");
        borra();
        ConsumosZLeidos leidos;
        if (datisaPrimero) {
            ASSERT_TRUE(GeneraTraspasoDatisa(db(), kZ).ok());
        }
        ASSERT_TRUE(GeneraTraspasoCCS(db(), kZ).ok());
        if (!datisaPrimero) {
            ASSERT_TRUE(GeneraTraspasoDatisa(db(), kZ).ok());
        }
        EXPECT_EQ(contenido(kFicheroDatisa), soloDatisa);
        EXPECT_EQ(contenido(ccs), soloCcs);
    }
}

TEST_P(TraspasoDatisaTest, TheFileIsOfTheCalendarDayWhateverTheBusinessDate)
{
    // A Z made after midnight of 29 February: Datisa dates 1 March, CCS the business date.
    Clock::set(QDateTime(QDate(2024, 3, 1), QTime(0, 30)));
    const ZCerrada z { 1, 1, QDate(2024, 2, 29) };
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    linea({ .importe = "1,10", .tiquet = 5 });
    ASSERT_TRUE(GeneraTraspasoDatisa(db(), z).ok());
    ASSERT_TRUE(GeneraTraspasoCCS(db(), z).ok());
    EXPECT_EQ(contenido(QStringLiteral("20240301.txt")),
        QByteArray("01/03/2024|7|120|4|1|1|||0|0|0|0|5||\r\n"));
    EXPECT_EQ(contenido(QStringLiteral("29022024.txt")),
        QByteArray("29/02/2024|1|120|4|1|1|7||0|0|0|0|0|\r\n"));

    // Another Z of the day appends; one with nothing to send touches nothing.
    linea({ .z = 2, .importe = "2,20", .tiquet = 6 });
    linea({ .z = 3, .codigo = 999, .importe = "2,20", .tiquet = 7 });
    ASSERT_TRUE(GeneraTraspasoDatisa(db(), { 2, 1, QDate(2024, 3, 1) }).ok());
    Clock::set(QDateTime(QDate(2024, 3, 2), QTime(0, 30)));
    ASSERT_TRUE(GeneraTraspasoDatisa(db(), { 3, 1, QDate(2024, 3, 1) }).ok());
    EXPECT_EQ(contenido(QStringLiteral("20240301.txt")),
        QByteArray("01/03/2024|7|120|4|1|1|||0|0|0|0|5||\r\n"
                   "01/03/2024|7|120|4|1|2|||0|0|0|0|6||\r\n"));
    EXPECT_FALSE(existe(QStringLiteral("20240302.txt")));
}

TEST_P(TraspasoDatisaTest, AFailureIsANoticeAndTheRetryWritesTheRecordsOnce)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    linea({ .importe = "1,10", .tiquet = 5 });
    const QString programa = platform::Paths::programFolder();

    {
        QFile estorbo(programa + QStringLiteral("CCS"));
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    }
    auto st = ExportaDatisa(db(), kZ);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().startsWith(
        u"No se ha podido hacer el traspaso Datisa: No se puede crear la carpeta"))
        << st.error().toStdString();
    ASSERT_TRUE(QFile::remove(programa + QStringLiteral("CCS")));

    ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("CCS")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), ruta(kFicheroDatisa)));
    st = ExportaDatisa(db(), kZ);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().startsWith(
        u"No se ha podido hacer el traspaso Datisa: No se ha podido escribir el fichero"))
        << st.error().toStdString();
    EXPECT_TRUE(existe(QStringLiteral("Articulos.txt")));

    ASSERT_TRUE(QFile::remove(ruta(kFicheroDatisa)));
    ASSERT_TRUE(ExportaDatisa(db(), kZ).ok());
    EXPECT_EQ(contenido(kFicheroDatisa), QByteArray("15/12/2026|7|120|4|1|1|||0|0|0|0|5||\r\n"));

    // A discount code that is no number stops the export before anything is written.
    linea({ .z = 2, .importe = "1,10", .dtoLinea = "1,00", .segmento = QStringLiteral("VIP") });
    st = ExportaDatisa(db(), { 2, 1, QDate(2026, 12, 15) });
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(),
        u"No se ha podido hacer el traspaso Datisa: El código de descuento «VIP» de una línea no "
        u"es un número");
    EXPECT_EQ(contenido(kFicheroDatisa), QByteArray("15/12/2026|7|120|4|1|1|||0|0|0|0|5||\r\n"));
}

TEST_P(TraspasoDatisaTest, TheZRunsDatisaThenCcsWhenTheirSwitchesAreOn)
{
    const ExportacionZ *datisa = nullptr;
    const ExportacionZ *ccs = nullptr;
    for (const ExportacionZ &e : exportacionesZ()) {
        if (std::strcmp(e.tipo, "Datisa") == 0)
            datisa = &e;
        if (std::strcmp(e.tipo, "CCS") == 0) {
            EXPECT_NE(datisa, nullptr) << "Datisa goes before CCS";
            ccs = &e;
        }
    }
    ASSERT_NE(datisa, nullptr);
    ASSERT_NE(ccs, nullptr);
    EXPECT_FALSE(datisa->activa());
    EXPECT_FALSE(ccs->activa());
    Param.lTraspasoDatisa = 1;
    Param.lTraspasoCCS = QStringLiteral("1");
    EXPECT_TRUE(datisa->activa());
    EXPECT_TRUE(ccs->activa());

    producto(4, 120, QStringLiteral("CAÑA"), 7);
    linea({ .codigo = 120, .unidades = 2.0, .importe = "12,10" });
    ASSERT_TRUE(datisa->ejecuta(db(), kZ).ok());
    ASSERT_TRUE(ccs->ejecuta(db(), kZ).ok());
    EXPECT_EQ(contenido(kFicheroDatisa), QByteArray("15/12/2026|7|120|4|2|22|||0|0|0|0|1||\r\n"));
    EXPECT_EQ(contenido(QStringLiteral("15122026.txt")),
        QByteArray("15/12/2026|1|120|4|2|22|7||0|0|0|0|0|\r\n"));
    EXPECT_TRUE(existe(QStringLiteral("Articulos.txt")));
}

// Datisa and CCS share one article file, written once in a run: a product added between them
// reaches it only after the run, unless Navision's article file, sharing the folder, took its
// place in between.
TEST_P(TraspasoDatisaTest, OneRunWritesTheSharedArticleFileOnceUnlessAnotherTookItsPlace)
{
    producto(4, 120, QStringLiteral("CAÑA"), 7);
    linea({ .importe = "1,10", .tiquet = 5 });
    sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE LOWER(Parametro) = "
                       "'lrutatraspasonavision'; INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                       "Valor) VALUES ('1', 'lRutaTraspasoNavision', 'CCS')"));
    const QByteArray caña = "120|4|CA\xd1"
                            "A|0|0|0|0|0|0|0|0|0||\r\n";
    const QByteArray conTonica = caña + "130|4|TONICA|0|0|0|0|0|0|0|0|0||\r\n";
    for (const bool navisionEnMedio : { false, true }) {
        SCOPED_TRACE(navisionEnMedio ? "Navision in between" : "Datisa then CCS");
        sql(QStringLiteral("DELETE FROM Productos WHERE IdProducto = 130"));
        QFile::remove(ruta(QStringLiteral("Articulos.txt")));
        {
            FicherosReemplazados corrida;
            ASSERT_TRUE(ExportaDatisa(db(), kZ).ok());
            EXPECT_EQ(contenido(QStringLiteral("Articulos.txt")), caña);
            producto(4, 130, QStringLiteral("TONICA"), 7);
            if (navisionEnMedio) {
                ASSERT_TRUE(GeneraArticulosNavision(db()).ok());
            }
            ASSERT_TRUE(ExportaCCS(db(), kZ).ok());
            EXPECT_EQ(
                contenido(QStringLiteral("Articulos.txt")), navisionEnMedio ? conTonica : caña);
        }
        ASSERT_TRUE(ExportaCCS(db(), kZ).ok());
        EXPECT_EQ(contenido(QStringLiteral("Articulos.txt")), conTonica);
    }
}

} // namespace
