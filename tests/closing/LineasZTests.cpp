// The Z's lines read once per run: the summary records inside the Z, then the front-office
// consumption and the transfer file after its commit, each writing what it writes alone.
#include "closing/exportaciones/CargosBCFCierre.h"
#include "closing/exportaciones/ConsumosFront.h"
#include "closing/exportaciones/LineasZ.h"
#include "closing/exportaciones/Traspaso.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Clock;
using platform::Paths;

namespace {

class LineasZTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        m_programa = Paths::programFolder();
        Paths::setProgramFolder(dir.path() + u'/');
        Paths::setDriveRoot(u'c', dir.filePath(QStringLiteral("c")));
        cIDKuz = QStringLiteral("1");
        cMonedaDpto = QStringLiteral("EUR");
        Clock::set(QDateTime(QDate(2026, 3, 5), QTime(23, 50)));
        hotel::InstalaEnlaceHotel(enlace);
        Param.lCogeConceptoRegu = QStringLiteral("0");
        Param.lTavon = QStringLiteral("0");
        Param.lQuibar = QStringLiteral("0");
        // Department 1 sells at 10 % VAT; 10 and 11 are the kitchen's (department 2), 10 and
        // 12 go to the transfer.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, CodTraspaso, "
            "Codigo_FrontM, Codigo_FrontT, Codigo_FrontN) VALUES (1, 'Bar', 10, 1, '7', 'BM', "
            "'BT', 'BN'), (2, 'Cocina', 10, 1, NULL, 'CM', 'CT', 'CN');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front) VALUES (1, 1, 'Efectivo', 0, 'EFE'), (1, 2, 'Visa', 1, 'VIS');"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, DptoDest, Traspaso) VALUES (1, 10, 'Menú', 2, 60, 40, 0, 2, "
            "1), (1, 11, 'Vino', 1, 0, 0, 0, 2, 0), (1, 12, 'Caña', 1, 0, 0, 0, 0, 1);"
            "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES ('1', "
            "'LFICHEROTRASPASO', 'c:\\Traspasos\\');"
            // Z 7 of department 1, 0,10 + 0,20 of beer among them; Z 6 is never read.
            "INSERT INTO TiraZ (Z, Departamento, FechaHotel, N_Tiquet, Turno, Comensales, "
            "Camarero, Fp0, Imp0, Categoria, Codigo, Unidades, Importe, Dto) VALUES "
            "(7, 1, '2026-03-05', 1, 'Mañana', 2, 4, 1, 13.30, 1, 10, 1, 11.00, 0),"
            "(7, 1, '2026-03-05', 1, 'Mañana', 2, 4, 1, 13.30, 1, 11, 2, 1.10, 0),"
            "(7, 1, '2026-03-05', 2, 'Noche', 1, 4, 2, 0.30, 1, 12, 1, 0.10, 0),"
            "(7, 1, '2026-03-05', 2, 'Noche', 1, 4, 2, 0.30, 1, 12, 1, 0.20, 0),"
            "(6, 1, '2026-03-05', 9, 'Noche', 1, 4, 1, 50.00, 1, 10, 5, 10.00, 0)"));
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            hotel::ReiniciaEnlaceHotel();
            Clock::reset();
            Paths::clearDriveRoots();
            Paths::setProgramFolder(m_programa);
        }
        DbTest::TearDown();
    }

    // What the three write for Z 7: its records, its postings and its transfer file.
    struct Escrito
    {
        QStringList registros;
        QStringList apuntes;
        QByteArray fichero;
    };
    Escrito escribe(bool borraLineas)
    {
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF; DELETE FROM ExportacionesZ"));
        enlace->apuntes.clear();
        QFile::remove(ruta());
        Escrito e;
        const platform::Status bcf = GeneraFicheroBCFCierre(db(), kZ);
        EXPECT_TRUE(bcf.ok()) << bcf.error().toStdString();
        if (borraLineas)
            sql(QStringLiteral("DELETE FROM TiraZ WHERE Z = 7"));
        const platform::Status consumos = CargaConsumosFront(db(), kZ);
        EXPECT_TRUE(consumos.ok()) << consumos.error().toStdString();
        const platform::Status traspaso = GeneraFicheroTraspaso(db(), kZ);
        EXPECT_TRUE(traspaso.ok()) << traspaso.error().toStdString();
        e.registros = filas({ "SELECT FACTURA, TURNO, BRUTO, COD_TAR FROM OperacionesCargosBCF "
                              "ORDER BY ID" });
        e.apuntes = enlace->apuntes;
        QFile f(ruta());
        if (f.open(QIODevice::ReadOnly))
            e.fichero = f.readAll();
        return e;
    }
    QString ruta() const { return dir.filePath(QStringLiteral("c/Traspasos/05032026.txt")); }

    QTemporaryDir dir;
    const ZCerrada kZ { 7, 1, QDate(2026, 3, 5) };
    std::shared_ptr<test::EnlaceHotelFalso> enlace = std::make_shared<test::EnlaceHotelFalso>();

private:
    QString m_programa;
};
KUZ_INSTANTIATE_DB_TEST(LineasZTest);

// Within the run the lines are read once: the later readers write the same with the lines gone
// from the history as each does alone with them; a run after the scope reads them again.
TEST_P(LineasZTest, TheRecordsConsumptionAndTransferOfOneRunShareOneReadingOfTheZ)
{
    const Escrito solos = escribe(false);
    ASSERT_EQ(solos.registros.size(), 2);
    ASSERT_EQ(solos.apuntes.size(), 2) << solos.apuntes.join(u'\n').toStdString();
    // 0,10 + 0,20 of beer is 0.3, and the menu's 11.00.
    EXPECT_EQ(solos.fichero, QByteArray("10, ,,7,1,11,\r\n12, ,,7,2,0.3,\r\n"));

    {
        LineasZLeidas corrida;
        const Escrito juntos = escribe(true);
        EXPECT_EQ(juntos.registros, solos.registros);
        EXPECT_EQ(juntos.apuntes, solos.apuntes);
        EXPECT_EQ(juntos.fichero, solos.fichero);
    }
    // The history is read again once the run is over: the lines are gone.
    sql(QStringLiteral("DELETE FROM ExportacionesZ"));
    QFile::remove(ruta());
    ASSERT_TRUE(GeneraFicheroTraspaso(db(), kZ).ok());
    QFile f(ruta());
    EXPECT_TRUE(!f.open(QIODevice::ReadOnly) || f.readAll().isEmpty());
}

// An amount beyond what the program holds (NUMERIC(19,4) holds more) stops each reader with its
// message, whether it reads the lines alone or shares the run's reading, and writes nothing.
TEST_P(LineasZTest, AnAmountBeyondRangeStopsEveryReaderWithItsMessage)
{
    sql(QStringLiteral("UPDATE TiraZ SET Importe = 999999999999999.9999 WHERE Z = 7 AND Codigo = "
                       "10"));
    for (const bool enCorrida : { false, true }) {
        SCOPED_TRACE(enCorrida ? "in one run" : "alone");
        std::optional<LineasZLeidas> corrida;
        if (enCorrida)
            corrida.emplace();
        const platform::Status estados[] = { GeneraFicheroBCFCierre(db(), kZ),
            CargaConsumosFront(db(), kZ), GeneraFicheroTraspaso(db(), kZ) };
        for (const platform::Status &st : estados) {
            EXPECT_FALSE(st.ok());
            EXPECT_TRUE(st.error().contains(u"está fuera de rango")) << st.error().toStdString();
        }
        EXPECT_EQ(filas({ "SELECT COUNT(*) FROM OperacionesCargosBCF" }),
            QStringList { QStringLiteral("0") });
        EXPECT_TRUE(enlace->apuntes.isEmpty());
        EXPECT_FALSE(QFile::exists(ruta()));
    }
}

// A line joins its product as the key equals it: a whole number of any stored type, never Null,
// a fraction, a text or a number beyond the key's range.
TEST(LineasZ, AKeyJoinsOnlyAsAWholeNumber)
{
    const CatalogoZ productos { { { 1, 10 }, ProductoZ { .tipo = 2 } } };
    const struct
    {
        QVariant categoria, codigo;
        bool une;
    } casos[] = {
        { 1, 10, true },
        { qlonglong(1), qlonglong(10), true },
        { 1.0, 10.0, true },
        { 1, 10.5, false },
        { QVariant(), 10, false },
        { 1, QStringLiteral("10"), false },
        { qlonglong(std::numeric_limits<int>::max()) + 11, 10, false },
        { std::numeric_limits<double>::quiet_NaN(), 10, false },
        { 1, 11, false },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(
            c.categoria.toString().toStdString() + " " + c.codigo.toString().toStdString());
        EXPECT_EQ(ProductoUnido(productos, c.categoria, c.codigo) != nullptr, c.une);
    }
}

} // namespace
