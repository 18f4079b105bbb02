// "Listado Ventas Comensales/Importes": a row per business day and department with its tickets,
// covers and net amounts, written as the data of the pivot table of a copy of the site's
// workbook and read back from it; the period is all it reads of the selection, and nothing of
// the connection reaches the file.
#include "platform/core/Clock.h"
#include "stats/ContextoGrabado.h"
#include "stats/LibroComensalesPrueba.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/ListadoComensalesImportes.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/ProgramasFalsos.h"
#include "terminal/TerminalParams.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using kuz::test::LineaVenta;

namespace comensales_importes_tests {

const QString kItem = QStringLiteral("ListadoComensalesImportes");

class ComensalesImportesTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        historia = std::make_unique<test::HistoriaVentas>(db());
        historia->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("0.10"))
            .familia(1, QStringLiteral("Carta"))
            .producto(1, 10, QStringLiteral("Plato"), 0)
            .producto(1, 20, QStringLiteral("Vino"), 1);
    }
    void TearDown() override
    {
        terminal::Param.lRutaInformesExcel = QStringLiteral("0");
        platform::Clock::set({});
        historia.reset();
        DbTest::TearDown();
    }

public:
    // A document of a food line and a drink line (amounts as charged) with its covers.
    void documento(int dpto, int tiquet, QDate dia, const char *comida, const char *bebida,
        int comensales, double dto = 0, int albaran = 0)
    {
        for (const auto &[codigo, importe] : { std::pair { 10, comida }, std::pair { 20, bebida } })
            historia->cerrada({ .departamento = dpto,
                .familia = 1,
                .codigo = codigo,
                .importe = QString::fromLatin1(importe),
                .dto = dto,
                .fecha = dia,
                .nTiquet = tiquet,
                .albaran = albaran,
                .comensales = comensales });
    }

    static SeleccionEstadistica seleccion()
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("<< Excel >>"));
        // The department boxes play no part.
        sel.dptoIni = sel.dptoFin = QStringLiteral("2");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 3);
        return sel;
    }

    // The report folder holding the site's workbook, read-only as a shared folder may be.
    QString sitio(const prueba::LibroComensales &libro)
    {
        const QString ruta = informes.filePath(QStringLiteral("Excel_ComensalesImportes.xlsm"));
        EXPECT_TRUE(libro.escribe(ruta));
        QFile(ruta).setPermissions(QFile::ReadOwner);
        terminal::Param.lRutaInformesExcel = informes.path() + u'/';
        return ruta;
    }

    static QByteArray huella(const QString &ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    std::unique_ptr<test::HistoriaVentas> historia;
    QTemporaryDir informes;
};

// Per day and department: the documents, their covers, and the amounts less VAT where the
// prices include it and less the ticket discount, rounded once over the row (three of 1,05 are
// 2,86, not 3 x 0,95); a day without documents has no row. The rows are the data sheet of a copy
// of the site's workbook, which its pivot table reads on opening; the original stays as it was
// and nothing of the connection goes into the copy.
TEST_P(ComensalesImportesTest, ARowPerDayAndDepartmentInTheSiteWorkbooksCopy)
{
    documento(1, 1, QDate(2026, 3, 1), "11.00", "22.00", 2);
    documento(1, 2, QDate(2026, 3, 1), "11.00", "22.00", 3, 10);
    documento(2, 1, QDate(2026, 3, 1), "0.10", "0.20", 1);
    for (int tiquet = 4; tiquet <= 6; ++tiquet)
        documento(1, tiquet, QDate(2026, 3, 2), "1.05", "0.00", 1);
    documento(1, 0, QDate(2026, 3, 3), "5.50", "0.00", 1, 0, 4);
    documento(1, 3, QDate(2026, 2, 28), "11.00", "0.00", 9); // outside the period
    prueba::LibroComensales conCadena;
    conCadena.conCadenaCalculo = true;
    const QString original = sitio(conCadena);
    const QByteArray antes = huella(original);
    const auto partesAntes = prueba::partesZip(original);
    test::ProgramasFalsos falsos;
    prueba::ContextoGrabado c(seleccion(), &db());
    ASSERT_TRUE(ejecutaListado(kItem, seleccion(), c));
    EXPECT_EQ(c.dialogos, QStringList());
    EXPECT_TRUE(c.titulosLibro.isEmpty());
    const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(args.size(), 1);
    const QString copia = args.front();
    EXPECT_EQ(
        QFileInfo(copia).absolutePath(), QDir(ListadoExcel::carpetaListados()).absolutePath());
    EXPECT_TRUE(
        QFileInfo(copia).fileName().startsWith(QStringLiteral("Excel_ComensalesImportes_")));
    EXPECT_TRUE(copia.endsWith(QStringLiteral(".xlsm")));
    EXPECT_TRUE(QFileInfo(copia).isWritable());
    EXPECT_EQ(huella(original), antes);
    // Only the finished copy is left in the folder.
    EXPECT_EQ(QDir(ListadoExcel::carpetaListados()).entryList(QDir::Files),
        QStringList { QFileInfo(copia).fileName() });

    const auto partes = prueba::partesZip(copia);
    const auto parte = [&](const char *nombre) {
        const auto it = partes.find(QString::fromLatin1(nombre));
        return it == partes.end() ? QByteArray() : it->second;
    };
    // Days as the workbook counts them (1 March 2026 is 46082), shown as dates (format 14).
    EXPECT_EQ(prueba::filasHoja(
                  parte("xl/worksheets/sheet2.xml"), prueba::formatosCelda(parte("xl/styles.xml"))),
        QStringList({
            "Fecha|Departamento|Tickets|Comensales|Importe|Comida|Bebida",
            "46082@14|1 Restaurante|2|5|57.0000|19.0000|38.0000",
            "46082@14|2 Bar|1|1|0.3000|0.1000|0.2000",
            "46083@14|1 Restaurante|3|3|2.8600|2.8600|0.0000",
            "46084@14|1 Restaurante|1|1|5.0000|5.0000|0.0000",
        }));
    EXPECT_EQ(prueba::atributoXml(parte("xl/styles.xml"), "cellXfs", "count"), QStringLiteral("3"));
    EXPECT_EQ(prueba::atributoXml(parte("xl/worksheets/sheet2.xml"), "dimension", "ref"),
        QStringLiteral("A1:G5"));
    // The pivot table's cache reads those rows, and again whenever the workbook opens.
    const QByteArray cache = parte("xl/pivotCache/pivotCacheDefinition1.xml");
    EXPECT_EQ(
        prueba::atributoXml(cache, "pivotCacheDefinition", "refreshOnLoad"), QStringLiteral("1"));
    EXPECT_EQ(prueba::atributoXml(cache, "cacheSource", "type"), QStringLiteral("worksheet"));
    EXPECT_EQ(prueba::atributoXml(cache, "worksheetSource", "sheet"), QStringLiteral("Hoja2"));
    EXPECT_EQ(prueba::atributoXml(cache, "worksheetSource", "ref"), QStringLiteral("A1:G5"));
    // The data sheet very hidden; the pivot table's sheet the one shown.
    const QByteArray libro = parte("xl/workbook.xml");
    EXPECT_EQ(prueba::atributoXml(libro, "sheet", "state", "Hoja2"), QStringLiteral("veryHidden"));
    EXPECT_EQ(prueba::atributoXml(libro, "sheet", "state", "Hoja1"), QStringLiteral("-"));
    EXPECT_EQ(prueba::atributoXml(libro, "workbookView", "activeTab"), QStringLiteral("0"));
    EXPECT_EQ(prueba::atributoXml(parte("xl/worksheets/sheet2.xml"), "sheetView", "tabSelected"),
        QStringLiteral("-"));
    // The calculation chain named a formula of the old data: it goes, with its relation and its
    // type, for the workbook to make again.
    EXPECT_EQ(partes.count(QStringLiteral("xl/calcChain.xml")), 0u);
    for (const char *nombre : { "xl/_rels/workbook.xml.rels", "[Content_Types].xml" }) {
        SCOPED_TRACE(nombre);
        EXPECT_FALSE(parte(nombre).contains("calcChain"));
        EXPECT_TRUE(parte(nombre).contains("styles"));
        EXPECT_TRUE(parte(nombre).contains("worksheets/sheet2.xml"));
    }
    // The macro and every other part as they were.
    const QStringList cambiadas { QStringLiteral("xl/worksheets/sheet2.xml"),
        QStringLiteral("xl/pivotCache/pivotCacheDefinition1.xml"),
        QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/styles.xml"),
        QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("[Content_Types].xml"),
        QStringLiteral("xl/calcChain.xml") };
    for (const auto &[nombre, contenido] : partesAntes) {
        SCOPED_TRACE(nombre.toStdString());
        if (!cambiadas.contains(nombre)) {
            ASSERT_EQ(partes.count(nombre), 1u);
            EXPECT_EQ(partes.at(nombre), contenido);
        }
    }
    EXPECT_EQ(partes.size(), partesAntes.size() - 1);
    // No connection setting of any kind goes into the file.
    const platform::ConnectionSettings &s = db().settings();
    for (const auto &[nombre, contenido] : partes) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_FALSE(contenido.contains("Password"));
        EXPECT_FALSE(contenido.contains("Provider"));
        for (const QString &secreto : { s.password, s.database, s.user })
            if (secreto.size() > 3) {
                EXPECT_FALSE(contenido.contains(secreto.toUtf8()));
            }
    }
    // A second run in the same second opens a copy of its own.
    test::ProgramasFalsos otros;
    prueba::ContextoGrabado d(seleccion(), &db());
    ASSERT_TRUE(ejecutaListado(kItem, seleccion(), d));
    const QStringList otra = otros.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(otra.size(), 1);
    EXPECT_NE(otra.front(), copia);
    EXPECT_EQ(prueba::partesZip(copia), partes);
}

// The folder unset, the file missing, a workbook without the data sheet or the pivot table, the
// pivot table on the data sheet itself, a file that is no workbook: told by name, nothing
// opened and no copy left.
TEST_P(ComensalesImportesTest, AWorkbookWithoutItsPartsIsRefused)
{
    documento(1, 1, QDate(2026, 3, 1), "11.00", "22.00", 2);
    const QString sinCarpeta = QStringLiteral("Aviso: No se ha indicado la carpeta de los informes "
                                              "Excel: indíquela en el parámetro "
                                              "lRutaInformesExcel de este terminal.");
    const QString fichero = informes.filePath(QStringLiteral("Excel_ComensalesImportes.xlsm"));
    prueba::LibroComensales sinHoja;
    sinHoja.hojaDatos = QStringLiteral("Datos");
    prueba::LibroComensales otraTabla;
    otraTabla.tabla = QStringLiteral("Tabla_Ventas");
    prueba::LibroComensales sinTabla;
    sinTabla.conTabla = false;
    prueba::LibroComensales tablaEnDatos;
    tablaEnDatos.tablaEnDatos = true;
    const struct
    {
        const char *caso;
        QString ruta; // lRutaInformesExcel
        std::optional<prueba::LibroComensales> libro;
        QString aviso;
        bool basura = false; // a file of other bytes under the name
    } casos[] = {
        { "unset", QStringLiteral("0"), prueba::LibroComensales {}, sinCarpeta },
        { "empty", QString(), prueba::LibroComensales {}, sinCarpeta },
        { "missing", informes.path() + u'/', std::nullopt,
            QStringLiteral("Aviso: No se ha podido abrir el fichero ") + fichero },
        { "no Hoja2", informes.path() + u'/', sinHoja,
            QStringLiteral("Aviso: El libro ") + fichero
                + QStringLiteral(" no tiene la hoja Hoja2") },
        { "another pivot table", informes.path() + u'/', otraTabla,
            QStringLiteral("Aviso: El libro ") + fichero
                + QStringLiteral(" no tiene la tabla dinámica Tabla_Comensales_Importes") },
        { "no sheet shows it", informes.path() + u'/', sinTabla,
            QStringLiteral("Aviso: El libro ") + fichero
                + QStringLiteral(" no tiene la tabla dinámica Tabla_Comensales_Importes") },
        { "on the data sheet", informes.path() + u'/', tablaEnDatos,
            QStringLiteral("Aviso: La tabla dinámica Tabla_Comensales_Importes del libro ")
                + fichero
                + QStringLiteral(" está en la hoja Hoja2, que guarda sus datos y se oculta") },
        { "not a workbook", informes.path() + u'/', std::nullopt,
            QStringLiteral("Aviso: El libro ") + fichero + QStringLiteral(" está dañado"), true },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        QFile::remove(fichero);
        if (k.libro) {
            ASSERT_TRUE(k.libro->escribe(fichero));
        }
        if (k.basura) {
            QFile f(fichero);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("PK\x03\x04 no es un libro");
        }
        const QByteArray antes = huella(fichero);
        terminal::Param.lRutaInformesExcel = k.ruta;
        test::ProgramasFalsos falsos;
        prueba::ContextoGrabado c(seleccion(), &db());
        ejecutaListado(kItem, seleccion(), c);
        EXPECT_EQ(c.dialogos, QStringList { k.aviso });
        EXPECT_TRUE(falsos.argumentos(QStringLiteral("xdg-open"), 200).isEmpty());
        EXPECT_TRUE(QDir(ListadoExcel::carpetaListados()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(huella(fichero), antes);
    }
}

// Nothing in the period: the notice, nothing opened; an end before the start: a Spanish reason.
TEST_P(ComensalesImportesTest, EmptyAndRefusedPeriods)
{
    sitio(prueba::LibroComensales {});
    documento(1, 1, QDate(2026, 3, 10), "11.00", "0.00", 1);
    test::ProgramasFalsos falsos;
    prueba::ContextoGrabado c(seleccion(), &db());
    EXPECT_TRUE(ListadoComensalesImportes(c.seleccion(), c).ok());
    EXPECT_EQ(c.dialogos,
        QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
    SeleccionEstadistica al_reves = seleccion();
    al_reves.fechaIni = QDate(2026, 3, 20);
    prueba::ContextoGrabado g(al_reves, &db());
    EXPECT_FALSE(ListadoComensalesImportes(al_reves, g).ok());
    EXPECT_TRUE(falsos.argumentos(QStringLiteral("xdg-open"), 200).isEmpty());
    EXPECT_TRUE(QDir(ListadoExcel::carpetaListados()).entryList(QDir::Files).isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(ComensalesImportesTest);

} // namespace comensales_importes_tests
