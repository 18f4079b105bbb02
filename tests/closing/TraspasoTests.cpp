// The product transfer file of a Z: one comma-separated line per product marked for transfer
// that the Z moved, under the department's transfer code, appended to the day's file.
#include "closing/exportaciones/Traspaso.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Clock;
using platform::Paths;

namespace {

class TraspasoTest : public test::DbTest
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
        Clock::set(QDateTime(QDate(2026, 3, 5), QTime(23, 50)));
        // Family 1's 125 and 126 and family 2's 125 go to the transfer, 127 does not.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, CodTraspaso) VALUES "
            "(1, 'Bar', '7'), (2, 'Cocina', NULL);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Traspaso) VALUES "
            "(1, 125, 'Caña', 1), (1, 126, 'Queso', 1), (1, 127, 'Agua', 0), (1, 128, 'Pan', 1),"
            "(2, 125, 'Jamón', 1);"
            "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES ('1', "
            "'LFICHEROTRASPASO', 'c:\\Traspasos\\')"));
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            Clock::reset();
            Paths::clearDriveRoots();
            Paths::setProgramFolder(m_programa);
        }
        DbTest::TearDown();
    }
    // Z 7 of department 1, with lines of its Z 6 and of department 2's Z 7 that it never reads.
    void lineasZ()
    {
        sql(QStringLiteral(
            "INSERT INTO TiraZ (Z, Departamento, N_Tiquet, Categoria, Codigo, Unidades, "
            "Importe) VALUES "
            "(7, 1, 1, 1, 125, 2, 5.00), (7, 1, 2, 1, 125, 1, 2.50), (7, 1, 2, 1, 126, 1.5, 10),"
            "(7, 1, 3, 2, 125, 79, 12.50), (7, 1, 3, 1, 127, 4, 1), (7, 1, 4, 1, 128, 0.1, 0.1),"
            "(7, 1, 4, 1, 128, 0.2, 0.1), (6, 1, 1, 1, 125, 5, 1), (7, 2, 1, 1, 126, 3, 1)"));
    }
    QByteArray fichero(const QString &nombre)
    {
        QFile f(dir.filePath(QStringLiteral("c/Traspasos/")) + nombre);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return f.readAll();
    }
    static QList<QByteArray> ordenadas(const QByteArray &bytes)
    {
        QList<QByteArray> lineas = bytes.split('\n');
        std::sort(lineas.begin(), lineas.end());
        return lineas;
    }

    QTemporaryDir dir;
    const ZCerrada kZ { 7, 1, QDate(2026, 3, 5) };

private:
    QString m_programa;
};
KUZ_INSTANTIATE_DB_TEST(TraspasoTest);

// Only this Z's lines of transfer products, one line per product with the department's code;
// units and total with a point (1.5, 987.5, 0.1 + 0.2), a whole total without decimals.
TEST_P(TraspasoTest, EachTransferProductOfTheZIsOneLineWithPointsInItsNumbers)
{
    lineasZ();
    const platform::Status st = GeneraFicheroTraspaso(db(), kZ);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const QByteArray bytes = fichero(QStringLiteral("05032026.txt"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(ordenadas(bytes),
        ordenadas(QByteArray("125, ,,7,3,12.5,\r\n"
                             "126, ,,7,1.5,15,\r\n"
                             "128, ,,7,0.3,0.03,\r\n"
                             "125, ,,7,79,987.5,\r\n")))
        << bytes.toStdString();
}

// A second Z of the day appends to the same file, and a Z with nothing to transfer still makes
// it; after midnight the next Z's file is a new one. A department without a code writes "0".
TEST_P(TraspasoTest, TheDaysZsAppendToOneFileAndTheNextDayStartsAnother)
{
    ASSERT_TRUE(GeneraFicheroTraspaso(db(), kZ).ok());
    EXPECT_EQ(fichero(QStringLiteral("05032026.txt")), QByteArray());
    sql(QStringLiteral("INSERT INTO TiraZ (Z, Departamento, N_Tiquet, Categoria, Codigo, "
                       "Unidades, Importe) VALUES (8, 1, 1, 1, 126, 2, 3.10), (8, 2, 1, 1, 126, "
                       "1, 4), (9, 1, 1, 1, 126, 2, 3.10)"));
    ASSERT_TRUE(GeneraFicheroTraspaso(db(), { 8, 1, kZ.fecha }).ok());
    ASSERT_TRUE(GeneraFicheroTraspaso(db(), { 8, 2, kZ.fecha }).ok());
    EXPECT_EQ(fichero(QStringLiteral("05032026.txt")),
        QByteArray("126, ,,7,2,6.2,\r\n126, ,,0,1,4,\r\n"));
    Clock::set(QDateTime(QDate(2026, 3, 6), QTime(0, 10)));
    ASSERT_TRUE(GeneraFicheroTraspaso(db(), { 9, 1, kZ.fecha }).ok());
    EXPECT_EQ(fichero(QStringLiteral("06032026.txt")), QByteArray("126, ,,7,2,6.2,\r\n"));
}

TEST_P(TraspasoTest, TheTransferCodeOfADepartment)
{
    sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, CodTraspaso) VALUES "
                       "(3, '0'), (4, '-2'), (5, ' 12 ')"));
    struct Caso
    {
        int departamento;
        const char *codigo;
    } casos[] = { { 1, "7" }, { 2, "0" }, { 3, "0" }, { 4, "0" }, { 5, "12" }, { 9, "0" } };
    for (const Caso &c : casos) {
        auto r = CodTraspasoDepartamento(db(), c.departamento);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, QString::fromUtf8(c.codigo)) << c.departamento;
    }
    sql(QStringLiteral("DELETE FROM Departamentos"));
    EXPECT_EQ(*CodTraspasoDepartamento(db(), 1), QString());
}

// A terminal without the parameter gets it as "0", which names no folder, as an empty value
// does: refused naming the parameter, nothing written anywhere. A folder that cannot be made
// fails with a Spanish message and writes nothing.
TEST_P(TraspasoTest, TheFolderComesFromTheParameterAndAFolderThatCannotBeMadeFails)
{
    lineasZ();
    sql(QStringLiteral("DELETE FROM Parametros_KUZ"));
    const QString sinCarpeta = QStringLiteral("No se ha indicado la carpeta de los ficheros: "
                                              "indíquela en el parámetro lFicheroTraspaso de "
                                              "este terminal.");
    platform::Status st = GeneraFicheroTraspaso(db(), { 6, 1, kZ.fecha });
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), sinCarpeta);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM Parametros_KUZ WHERE IDKuz = '1' "
                                         "AND Parametro = 'lFicheroTraspaso'"))
                  ->toString(),
        u"0");
    sql(QStringLiteral("UPDATE Parametros_KUZ SET Valor = ''"));
    st = GeneraFicheroTraspaso(db(), { 6, 1, kZ.fecha });
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), sinCarpeta);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    QDir().mkpath(dir.filePath(QStringLiteral("c")));
    QFile ficha(dir.filePath(QStringLiteral("c/ficha")));
    ASSERT_TRUE(ficha.open(QIODevice::WriteOnly));
    ficha.close();
    sql(QStringLiteral("UPDATE Parametros_KUZ SET Valor = 'c:\\ficha\\Traspasos\\'"));
    st = GeneraFicheroTraspaso(db(), kZ);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().startsWith(u"No se puede crear la carpeta")) << st.error().toStdString();
    // The retry, once the folder is right, writes the lines once.
    sql(QStringLiteral("UPDATE Parametros_KUZ SET Valor = 'c:\\Traspasos\\'"));
    ASSERT_TRUE(GeneraFicheroTraspaso(db(), kZ).ok());
    EXPECT_EQ(fichero(QStringLiteral("05032026.txt")).count('\n'), 4);
}

} // namespace
