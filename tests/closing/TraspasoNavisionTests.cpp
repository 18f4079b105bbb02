// Navision's sales and article files, on both engines: from the lines a Z moved (and only
// those), from the day's lines by the closing dialog's key, byte for byte, exactly once when a
// Z's export runs again, and the key pressed in the real dialog.
#include "closing/exportaciones/TraspasoNavision.h"
#include "closing/frmX.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/FicheroLeido.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Clock;
using platform::Forms;

namespace {

using test::leeFichero;
using test::lineasOrdenadas;

class TraspasoNavisionTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        cIDKuz = QStringLiteral("1");
        Clock::set(QDateTime(QDate(2024, 3, 1), QTime(0, 40)));
        parametro(QStringLiteral("c:\\Navision"));
        // Product 12 of category 3 and its neighbours; 99 is not in the catalogue.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, CodigoBarras, "
            "Fecha_Modificado) VALUES "
            "(3, 12, 'GIN TONIC', 1, NULL, '2024-03-01'), "
            "(3, 5, 'CAÑA', 1, '', '2024-02-29'), "
            "(4, 1, 'MENÚ DEL DÍA', 0, NULL, NULL)"));
    }
    void parametro(const QString &valor)
    {
        sql(QStringLiteral(
            "DELETE FROM Parametros_KUZ WHERE LOWER(Parametro) = 'lrutatraspasonavision'"));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                             "VALUES ('1', 'LRUTATRASPASONAVISION', ?)"),
                            { valor })
                        .ok());
    }
    QString carpeta() const
    {
        return test::programFolder() + QStringLiteral("unidades/c/Navision/");
    }
    QString ventas(const char *nombre = "29022024.txt") const
    {
        return carpeta() + QLatin1String(nombre);
    }
    QString articulos() const { return carpeta() + QStringLiteral("Articulos.txt"); }

    // Z 7 of department 2, business date 29 February 2024 (a leap day), with lines of another Z
    // and of another department under the same number that must stay out.
    void lineasZ()
    {
        sql(QStringLiteral(
            "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, Fecha, "
            "FechaHotel, CodCombinado, CatCombinado, ImporteCombinado) VALUES "
            "(7, 2, 3, 12, 1, 8, '2024-02-29', '2024-02-29', NULL, NULL, NULL), "
            "(7, 2, 3, 12, 1.5, 8, '2024-02-29', '2024-02-29', NULL, NULL, NULL), "
            "(7, 2, 3, 12, 1, 8, '2024-03-01', '2024-02-29', NULL, NULL, NULL), "
            "(7, 2, 3, 5, 3.5, 2.2, '2024-02-29', '2024-02-29', NULL, NULL, NULL), "
            "(7, 2, 4, 1, -2.5, 12, '2024-02-29', '2024-02-29', NULL, NULL, NULL), "
            "(7, 2, 4, 1, 1, 12, '2024-02-29', '2024-02-29', 5, 3, 1.1), "
            "(7, 2, 9, 99, 4, 1, '2024-02-29', '2024-02-29', NULL, NULL, NULL), "
            "(6, 2, 3, 12, 10, 8, '2024-02-29', '2024-02-29', NULL, NULL, NULL), "
            "(7, 3, 3, 12, 20, 8, '2024-02-29', '2024-02-29', NULL, NULL, NULL)"));
    }
    const ZCerrada z7 { 7, 2, QDate(2024, 2, 29) };
};
KUZ_INSTANTIATE_DB_TEST(TraspasoNavisionTest);

// One line per product, ticket date and split of the Z's own lines: the date, code then
// category, the department and the units rounded half to even, each field padded and ended by
// "|"; appended after what the file held.
TEST_P(TraspasoNavisionTest, TheZsLinesGiveOneFixedWidthLinePerProductAndDay)
{
    lineasZ();
    QDir().mkpath(carpeta());
    QFile previo(ventas());
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("previo\r\n");
    previo.close();

    const auto s = GeneraTraspasoNavision(db(), z7);

    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    const QByteArray bytes = leeFichero(ventas());
    ASSERT_TRUE(bytes.startsWith("previo\r\n"));
    EXPECT_EQ(lineasOrdenadas(bytes.mid(8)),
        lineasOrdenadas("29/02/2024|123                 |2         |2         |\r\n"
                        "01/03/2024|123                 |2         |1         |\r\n"
                        "29/02/2024|53                  |2         |4         |\r\n"
                        "29/02/2024|14                  |2         |-2        |\r\n"
                        "29/02/2024|14                  |2         |1         |\r\n"));
    for (const QByteArray &l : bytes.mid(8).split('\n'))
        if (!l.isEmpty()) {
            EXPECT_EQ(l.size(), 55) << l.constData(); // 54 and the CR
        }
}

// The lines come in the order of their groups, whatever the order the Z's lines were written
// in: category, code, department, ticket date, ..., serving unit by code point (capitals, then
// small letters, then accented ones), combined component; Null first, on both engines.
TEST_P(TraspasoNavisionTest, TheLinesComeInTheOrderOfTheirGroups)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, Fecha, "
        "FechaHotel, FK_CODUNIDAD, CodCombinado, CatCombinado, ImporteCombinado) VALUES "
        "(7, 2, 3, 12, 1, 8, '2024-02-29', '2024-02-29', 'cb', NULL, NULL, NULL), "
        "(7, 2, 3, 12, 3, 8, '2024-02-29', '2024-02-29', 'ÑA', NULL, NULL, NULL), "
        "(7, 2, 3, 12, 4, 8, '2024-02-29', '2024-02-29', 'ab', NULL, NULL, NULL), "
        "(7, 2, 3, 12, 2, 8, '2024-02-29', '2024-02-29', 'CB', NULL, NULL, NULL), "
        "(7, 2, 3, 12, 7, 8, '2024-02-28', '2024-02-29', 'CB', NULL, NULL, NULL), "
        "(7, 2, 4, 1, 8, 12, '2024-02-29', '2024-02-29', 'CB', 5, 3, 1.1), "
        "(7, 2, 4, 1, 5, 12, '2024-02-29', '2024-02-29', 'CB', NULL, NULL, NULL), "
        "(7, 2, 3, 12, 9, 8, '2024-02-29', '2024-02-29', NULL, NULL, NULL, NULL), "
        "(7, 2, 3, 5, 6, 2.2, '2024-02-29', '2024-02-29', 'CB', NULL, NULL, NULL)"));

    ASSERT_TRUE(GeneraTraspasoNavision(db(), z7).ok());

    EXPECT_EQ(leeFichero(ventas()),
        QByteArray("29/02/2024|53                  |2         |6         |\r\n"
                   "28/02/2024|123                 |2         |7         |\r\n"
                   "29/02/2024|123                 |2         |9         |\r\n"
                   "29/02/2024|123                 |2         |2         |\r\n"
                   "29/02/2024|123                 |2         |4         |\r\n"
                   "29/02/2024|123                 |2         |1         |\r\n"
                   "29/02/2024|123                 |2         |3         |\r\n"
                   "29/02/2024|14                  |2         |5         |\r\n"
                   "29/02/2024|14                  |2         |8         |\r\n"));
}

// A product sold at two line discounts is one line, its units summed before they are rounded
// (1.5 + 1.5 is 3, not 2 + 2); the discount splits no other product's line.
TEST_P(TraspasoNavisionTest, AProductSoldAtTwoLineDiscountsIsOneLineOfItsSummedUnits)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, Fecha, "
        "FechaHotel, DtoLinea) VALUES "
        "(7, 2, 3, 12, 1.5, 8, '2024-02-29', '2024-02-29', 0), "
        "(7, 2, 3, 12, 1.5, 8, '2024-02-29', '2024-02-29', 0.5), "
        "(7, 2, 3, 5, 2.5, 2.2, '2024-02-29', '2024-02-29', 0)"));

    ASSERT_TRUE(GeneraTraspasoNavision(db(), z7).ok());

    EXPECT_EQ(leeFichero(ventas()),
        QByteArray("29/02/2024|53                  |2         |2         |\r\n"
                   "29/02/2024|123                 |2         |3         |\r\n"));
}

// The article file holds the products changed today, by product: the barcode (cut to 20), or
// category then product; the description's first line (cut to 50); drinks "B", the rest "F".
// It replaces the old file.
TEST_P(TraspasoNavisionTest, TheArticleFileHoldsTodaysChangesAndReplacesTheOldOne)
{
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, CodigoBarras, "
        "Fecha_Modificado) VALUES "
        "(3, 2, 'PATATAS BRAVAS' || %1(13) || %1(10) || 'con alioli', NULL, "
        "'8412345678901234567890', '2024-03-01'), "
        "(12345, 7, 'Una descripcion de mas de cincuenta caracteres que se corta', 2, NULL, "
        "'2024-03-01'), (5, 8, NULL, 0, NULL, '2024-03-01')")
            .arg(isPostgres() ? QStringLiteral("CHR") : QStringLiteral("CHAR")));
    QDir().mkpath(carpeta());
    QFile viejo(articulos());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo\r\n");
    viejo.close();

    const auto s = GeneraArticulosNavision(db());

    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(leeFichero(articulos()),
        QByteArray("84123456789012345678|PATATAS BRAVAS                                    "
                   "|3         |0         |F|\r\n"
                   "123457              |Una descripcion de mas de cincuenta caracteres que"
                   "|12345     |0         |F|\r\n"
                   "58                  |                                                  "
                   "|5         |0         |F|\r\n"
                   "312                 |GIN TONIC                                         "
                   "|3         |0         |B|\r\n"));
}

// A Z that moved no catalogue line leaves the sales file alone (not even made) and still
// rewrites the article file; nothing changed today gives an empty one.
TEST_P(TraspasoNavisionTest, NoSalesNoSalesFileButTheArticleFileIsRewritten)
{
    sql(QStringLiteral(
        "UPDATE Productos SET Fecha_Modificado = '2024-02-28'; "
        "INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, Unidades, Importe, "
        "Fecha, FechaHotel) VALUES (7, 2, 9, 99, 4, 1, '2024-02-29', '2024-02-29')"));
    const auto s = TraspasoNavisionZ(db(), z7);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_FALSE(QFile::exists(ventas()));
    EXPECT_EQ(leeFichero(articulos()), QByteArray());
}

// The article file fails after the sales file went out: the failure is told, and the retry
// writes the article file without appending the sales lines again.
TEST_P(TraspasoNavisionTest, ARetryAfterAFailedArticleFileWritesTheSalesLinesOnce)
{
    lineasZ();
    QDir().mkpath(articulos()); // a folder where the file should be
    const auto fallida = TraspasoNavisionZ(db(), z7);
    ASSERT_FALSE(fallida.ok());
    EXPECT_TRUE(fallida.error().startsWith(
        QStringLiteral("Traspaso a Navision: No se ha podido escribir el fichero ")))
        << fallida.error().toStdString();
    const QByteArray primera = leeFichero(ventas());
    EXPECT_EQ(primera.count('\n'), 5);

    ASSERT_TRUE(QDir(articulos()).removeRecursively());
    const auto s = TraspasoNavisionZ(db(), z7);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(leeFichero(ventas()), primera);
    EXPECT_EQ(leeFichero(articulos()).count('\n'), 1);
}

// A folder that cannot be made: a Spanish notice naming it, nothing written, and the sales
// part still to do, so that the retry writes it.
TEST_P(TraspasoNavisionTest, AFolderThatCannotBeMadeIsToldAndTheSalesStayToDo)
{
    lineasZ();
    QDir().mkpath(test::programFolder() + QStringLiteral("unidades/c"));
    QFile estorbo(test::programFolder() + QStringLiteral("unidades/c/Navision"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();

    const auto s = TraspasoNavisionZ(db(), z7);

    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(),
        QStringLiteral("Traspaso a Navision: No se puede crear la carpeta %1")
            .arg(QDir::toNativeSeparators(carpeta())));
    EXPECT_FALSE(
        *ExportacionZHecha(db(), z7, QStringLiteral("Navision"), QStringLiteral("Ventas")));
    ASSERT_TRUE(estorbo.remove());
    ASSERT_TRUE(TraspasoNavisionZ(db(), z7).ok());
    EXPECT_EQ(leeFichero(ventas()).count('\n'), 5);
}

// The dialog's key reads the department's lines not yet closed, names the file after today and
// appends each time it is pressed; an empty folder key names no folder and writes nothing.
TEST_P(TraspasoNavisionTest, TheKeyExportsTheDaysOpenLinesUnderTodaysDate)
{
    parametro(QString());
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe, Fecha) VALUES "
        "(2, 3, 12, 2.5, 8, '2024-02-29'), (1, 3, 12, 1, 8, '2024-02-29')"));
    lineasZ();
    const auto sinCarpeta = FicherosNavision(db(), 2);
    ASSERT_FALSE(sinCarpeta.ok());
    EXPECT_EQ(sinCarpeta.error(),
        QStringLiteral("Traspaso a Navision: No se ha indicado la carpeta de los ficheros: "
                       "indíquela en el parámetro lRutaTraspasoNavision de este terminal."));
    EXPECT_FALSE(QFileInfo::exists(test::programFolder() + QStringLiteral("unidades")));
    parametro(QStringLiteral("c:\\"));
    ASSERT_TRUE(FicherosNavision(db(), 2).ok());
    ASSERT_TRUE(FicherosNavision(db(), 2).ok());
    const QString raiz = test::programFolder() + QStringLiteral("unidades/c/");
    EXPECT_EQ(leeFichero(raiz + QStringLiteral("01032024.txt")),
        QByteArray("29/02/2024|123                 |2         |2         |\r\n"
                   "29/02/2024|123                 |2         |2         |\r\n"));
    EXPECT_EQ(leeFichero(raiz + QStringLiteral("Articulos.txt")),
        QByteArray("312                 |GIN TONIC                                         "
                   "|3         |0         |B|\r\n"));
}

// The Z's table holds both exports, Navision first, each behind its own switch.
TEST_P(TraspasoNavisionTest, TheZsTableRunsTheExportsBehindTheirSwitches)
{
    const auto tabla = exportacionesZ();
    const auto busca = [&](const char *tipo) {
        return std::find_if(tabla.begin(), tabla.end(),
            [&](const ExportacionZ &e) { return qstrcmp(e.tipo, tipo) == 0; });
    };
    const auto navision = busca("Navision");
    const auto tspoonlab = busca("TSpoonLab");
    ASSERT_NE(navision, tabla.end());
    ASSERT_NE(tspoonlab, tabla.end());
    EXPECT_LT(navision, tspoonlab);
    Param.lTraspasoNAVISION = 0;
    Param.lTraspasoTspoonLab = 1;
    EXPECT_FALSE(navision->activa());
    EXPECT_TRUE(tspoonlab->activa());
    Param.lTraspasoNAVISION = 1;
    Param.lTraspasoTspoonLab = 0;
    EXPECT_TRUE(navision->activa());
    EXPECT_FALSE(tspoonlab->activa());
    lineasZ();
    ASSERT_TRUE(navision->ejecuta(db(), z7).ok());
    EXPECT_EQ(leeFichero(ventas()).count('\n'), 5);
}

// "Ficheros Navision" in the real dialog: the department shown, no "Opción no disponible";
// a folder that cannot be made is told in a notice of its own.
class FicherosNavisionVentana : public test::SitioDemoImpresion
{
protected:
    void TearDown() override
    {
        if (Forms::loaded<frmX>())
            Forms::unload<frmX>();
        SitioDemoImpresion::TearDown();
    }
};
KUZ_INSTANTIATE_DB_TEST(FicherosNavisionVentana);

TEST_P(FicherosNavisionVentana, TheKeyWritesTheDepartmentsFilesAndTellsAFailure)
{
    Clock::set(QDateTime(QDate(2026, 12, 18), QTime(23, 15)));
    Param.nCodDpto = 1;
    sql(QStringLiteral(
        "DELETE FROM Tira; DELETE FROM Parametros_KUZ WHERE LOWER(Parametro) = "
        "'lrutatraspasonavision'; "
        "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES ('1', "
        "'lRutaTraspasoNavision', 'Navision'); UPDATE Productos SET Fecha_Modificado = NULL"));
    auto p = db().first(QStringLiteral(
        "SELECT IdCategoria, IdProducto FROM Productos ORDER BY IdCategoria, IdProducto LIMIT 1"));
    ASSERT_TRUE(p.ok() && p->has_value());
    const int categoria = (*p)->value(0).toInt();
    const int producto = (*p)->value(1).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Tira (Departamento, Categoria, Codigo, "
                                         "Unidades, Importe, Fecha) VALUES (1, ?, ?, 3, 2.5, ?), "
                                         "(2, ?, ?, 1, 2.5, ?)"),
                        { categoria, producto, QDate(2026, 12, 18), categoria, producto,
                            QDate(2026, 12, 18) })
                    .ok());
    QStringList avisos;
    platform::Modal::script([&](QDialog &d) {
        avisos << test::textoDialogo(d);
        test::guardaEnPantalla(d, QStringLiteral("FicherosNavision-aviso"));
        d.accept();
    });
    auto *x = Forms::get<frmX>();
    x->lZ = false;
    x->show();
    x->activate();
    ASSERT_EQ(x->cCodDpto->caption(), QStringLiteral("1"));
    x->panelLateral(); // the key is on the side panel

    x->Command2->press();

    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    const QString carpeta = test::programFolder() + QStringLiteral("Navision/");
    EXPECT_EQ(leeFichero(carpeta + QStringLiteral("18122026.txt")),
        QStringLiteral("18/12/2026|%1|1         |3         |\r\n")
            .arg(QString::number(producto) + QString::number(categoria), -20)
            .toLatin1());
    EXPECT_EQ(leeFichero(carpeta + QStringLiteral("Articulos.txt")), QByteArray());
    EXPECT_TRUE(test::guardaEnPantalla(*x, QStringLiteral("FicherosNavision")));

    // The folder is now a file: the notice says so, and the dialog stays.
    ASSERT_TRUE(QDir(carpeta).removeRecursively());
    QFile estorbo(test::programFolder() + QStringLiteral("Navision"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    x->Command2->press();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("Ficheros Navision")));
    EXPECT_TRUE(
        avisos[0].contains(QStringLiteral("Traspaso a Navision: No se puede crear la carpeta")))
        << avisos[0].toStdString();
    EXPECT_TRUE(x->isVisible());
}

} // namespace
