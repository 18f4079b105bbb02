// The product update from a workbook written for each case: what it writes to the catalogue,
// the log it leaves in the program folder, and how a bad row or a bad code ends.
#include "maintenance/ComandosParametros.h"
#include "maintenance/LibroExcel.h"
#include "platform/core/Codepage.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "terminal/Globals.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <variant>

using namespace kuz;
using maintenance::ActualizaProductosExcel;

namespace {

// A cell as the test writes it: a number, a text, or nothing.
using Celda = std::variant<std::monostate, double, const char *>;
using Fila = std::vector<Celda>;

class ActualizacionExcel : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        m_programa = terminal::cRutaPrograma;
        terminal::cRutaPrograma = m_dir.path() + u'/';
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio8, "
            "PrecioCoste, Tipo) VALUES (1, 1, 'Caña', 1, 1, 1, 0), (1, 2, 'Vino', 2, 2, 2, 0), "
            "(1, 3, 'Cava', 3, 3, 3, 0), (2, 3, 'Agua', 4, 4, 4, 0), (1, 4, 'Mosto', 5, 5, 5, 0)"));
        test::respondeDialogos(m_dialogos, m_respuestas);
    }
    void TearDown() override
    {
        platform::Modal::script({});
        terminal::cRutaPrograma = m_programa;
        DbTest::TearDown();
    }
    // A workbook whose first sheet holds headings in rows 1 to 4 and `filas` from row 5; a
    // second sheet that must never be read.
    QString libro(const std::vector<Fila> &filas)
    {
        const QString ruta = m_dir.filePath(QStringLiteral("precios.xlsx"));
        lxw_workbook *wb = workbook_new(QFile::encodeName(ruta).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Precios");
        for (int r = 0; r < 4; ++r)
            worksheet_write_string(ws, lxw_row_t(r), 0, "Familia", nullptr);
        for (size_t r = 0; r < filas.size(); ++r)
            for (size_t c = 0; c < filas[r].size(); ++c) {
                const auto fila = lxw_row_t(4 + r);
                const auto col = lxw_col_t(c);
                if (auto *n = std::get_if<double>(&filas[r][c]))
                    worksheet_write_number(ws, fila, col, *n, nullptr);
                else if (auto *t = std::get_if<const char *>(&filas[r][c]))
                    worksheet_write_string(ws, fila, col, *t, nullptr);
            }
        lxw_worksheet *otra = workbook_add_worksheet(wb, "Otra");
        worksheet_write_number(otra, 4, 0, 1, nullptr);
        worksheet_write_number(otra, 4, 1, 4, nullptr);
        worksheet_write_string(otra, 4, 2, "no", nullptr);
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return ruta;
    }
    QString log()
    {
        QFile f(terminal::cRutaPrograma + QStringLiteral("actualizacion.log"));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("(sin log)");
        return platform::Codepage::decode(f.readAll(), "CP1252");
    }
    QString productos()
    {
        return filas({ "SELECT IdCategoria, IdProducto, Descripcion, Precio, Precio1, Precio8, "
                       "PrecioCoste, Tipo FROM Productos ORDER BY IdCategoria, IdProducto" })
            .join(u' ');
    }

    QTemporaryDir m_dir;
    QString m_programa;
    QStringList m_dialogos;
    QList<bool> m_respuestas;
};

// Rows are read from row 5 of the first sheet to the first empty family cell; a row without
// article is skipped; each processed row leaves its line, a failed one its error line.
TEST_P(ActualizacionExcel, UpdatesTheRowsItNamesAndLogsEach)
{
    const Celda _;
    std::vector<std::pair<int, int>> progreso;
    const QString ruta = libro({
        { 1.0, 1.0, "Caña d'Or", 1.5, 2.25, _, _, _, _, _, _, 9.99, 0.1, 1.0 },
        { 1.0, _, "sin artículo", 7.0 },
        { 1.0, 2.0, "Vino", "12,50" },
        { 1.0, 3.0, "Cava", "1.234,50" },
        { 5.0, 99.0, "No existe", 1.0 },
        // A half rounds to the even code.
        { 2.5, 3.0, "Agua, fría", 0.3 },
        {},
        { 1.0, 4.0, "tras el hueco", 9.0 },
    });
    EXPECT_TRUE(ActualizaProductosExcel(ruta, [&](int v, int m) { progreso.push_back({ v, m }); }));

    EXPECT_EQ(productos(),
        QStringLiteral("1|1|Caña d'Or|1.5|2.25|9.99|0.1|1 1|2|Vino|12.5|0|0|0|0 "
                       "1|3|Cava|3|0|3|3|0 1|4|Mosto|5|0|5|5|0 2|3|Agua, fría|0.3|0|0|0|0"));
    EXPECT_EQ(log(),
        QStringLiteral("1,1,Caña d'Or,1,5,2,25,,,,,,,9,99,0,1,1\r\n"
                       "1,2,Vino,12,50,,,,,,,,,,\r\n"
                       "Error: 1,3\r\n"
                       "5,99,No existe,1,,,,,,,,,,\r\n"
                       "2,3,Agua, fría,0,3,,,,,,,,,,\r\n"));
    ASSERT_EQ(m_dialogos.size(), 2);
    EXPECT_TRUE(m_dialogos[0].endsWith(QStringLiteral("El valor \"1.234,50\" de la columna D no es "
                                                      "un número")))
        << m_dialogos[0].toStdString();
    EXPECT_TRUE(m_dialogos[1].endsWith(QStringLiteral("Proceso Terminado")));
    // From 0, a step per row (the skipped one too), to the last family cell's row.
    ASSERT_FALSE(progreso.empty());
    EXPECT_EQ(progreso.front(), std::make_pair(0, 0));
    EXPECT_EQ(progreso.back(), std::make_pair(12, 12));
    EXPECT_EQ(progreso[progreso.size() - 2], std::make_pair(6, 12));
}

TEST_P(ActualizacionExcel, AnEmptySheetUpdatesNothing)
{
    const QString antes = productos();
    EXPECT_TRUE(ActualizaProductosExcel(libro({ {}, { 1.0, 1.0, "debajo", 1.0 } })));
    EXPECT_EQ(productos(), antes);
    EXPECT_EQ(log(), QString());
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(m_dialogos[0].endsWith(QStringLiteral("Proceso Terminado")));
}

// A code of letters ends the run: the rows before it stay written, the log ends with the error
// and the closing box carries the error's number.
TEST_P(ActualizacionExcel, ACodeOfLettersEndsTheRun)
{
    const QString ruta = libro({
        { 1.0, 1.0, "Caña", 1.5 },
        { "uno", 2.0, "Vino", 2.5 },
        { 1.0, 3.0, "Cava", 3.5 },
    });
    EXPECT_FALSE(ActualizaProductosExcel(ruta));
    EXPECT_EQ(filas({ "SELECT Precio FROM Productos WHERE IdCategoria = 1 ORDER BY IdProducto" }),
        (QStringList { "1.5", "2", "3", "5" }));
    EXPECT_EQ(log(),
        QStringLiteral("1,1,Caña,1,5,,,,,,,,,,\r\n"
                       "Error: No coinciden los tipos: \"uno\" no es un código\r\n"));
    EXPECT_EQ(m_dialogos,
        QStringList { QStringLiteral("13: No coinciden los tipos: \"uno\" no es un código") });
}

TEST_P(ActualizacionExcel, AWorkbookThatCannotBeOpenedWritesNoLog)
{
    // Files that are no workbook, of either kind.
    for (const char *nombre : { "texto.xlsx", "texto.xls" }) {
        QFile f(m_dir.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Familia;Articulo\r\n1;1\r\n");
    }
    const std::pair<QString, const char *> casos[] = {
        { QString(), "1004: No se encuentra el libro" },
        { m_dir.filePath(QStringLiteral("no.xlsx")), "1004: No se encuentra el libro" },
        { m_dir.filePath(QStringLiteral("texto.xlsx")), "1004: No se puede abrir el libro" },
        { m_dir.filePath(QStringLiteral("texto.xls")), "1004: No se puede abrir el libro" },
    };
    for (const auto &[ruta, aviso] : casos) {
        m_dialogos.clear();
        EXPECT_FALSE(ActualizaProductosExcel(ruta));
        ASSERT_EQ(m_dialogos.size(), 1);
        EXPECT_TRUE(m_dialogos[0].startsWith(QString::fromUtf8(aviso)))
            << m_dialogos[0].toStdString();
    }
    EXPECT_EQ(log(), QStringLiteral("(sin log)"));
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(ActualizacionExcel);
