// The product update from a workbook written for each case: what it writes to the catalogue,
// the log it leaves in the program folder, and how a bad row or a bad code ends.
#include "maintenance/ComandosParametros.h"
#include "maintenance/LibroExcel.h"
#include "platform/core/Codepage.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "terminal/Globals.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <tuple>
#include <variant>

using namespace kuz;
using maintenance::ActualizaProductosExcel;

namespace {

// A cell as the test writes it: a number, a text, or nothing.
using Celda = std::variant<std::monostate, double, const char *>;
using Fila = std::vector<Celda>;

// A zip written by hand, so that its directory can declare what its data is not.
struct ParteZip
{
    const char *nombre;
    QByteArray datos; // raw deflate
    quint64 tamano = 0; // the uncompressed size the directory declares
    quint32 crc = 0;
};

quint32 crc32De(const QByteArray &datos)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char b : datos) {
        c ^= quint8(b);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

ParteZip parteComprimida(const char *nombre, const QByteArray &texto)
{
    // qCompress gives a 4-byte size, then zlib's 2-byte header, the deflate data and a 4-byte sum.
    const QByteArray z = qCompress(texto, 9);
    return { nombre, z.mid(6, z.size() - 10), quint64(texto.size()), crc32De(texto) };
}

QByteArray zip(const std::vector<ParteZip> &partes)
{
    QByteArray out, directorio;
    auto u16 = [](QByteArray &b, quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    auto u32 = [](QByteArray &b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    auto u64 = [](QByteArray &b, quint64 v) {
        char c[8];
        qToLittleEndian(v, c);
        b.append(c, 8);
    };
    for (const ParteZip &p : partes) {
        const bool z64 = p.tamano > 0xFFFFFFFFu;
        const quint32 offset = quint32(out.size());
        const QByteArray nombre(p.nombre);
        QByteArray local, central;
        u32(local, 0x04034b50);
        u16(local, z64 ? 45 : 20);
        u16(local, 0);
        u16(local, 8);
        u16(local, 0);
        u16(local, 0x21);
        u32(local, p.crc);
        u32(local, z64 ? 0xFFFFFFFFu : quint32(p.datos.size()));
        u32(local, z64 ? 0xFFFFFFFFu : quint32(p.tamano));
        u16(local, quint16(nombre.size()));
        u16(local, z64 ? 20 : 0);
        local += nombre;
        if (z64) {
            u16(local, 1);
            u16(local, 16);
            u64(local, p.tamano);
            u64(local, quint64(p.datos.size()));
        }
        out += local + p.datos;
        u32(central, 0x02014b50);
        u16(central, z64 ? 45 : 20);
        u16(central, z64 ? 45 : 20);
        u16(central, 0);
        u16(central, 8);
        u16(central, 0);
        u16(central, 0x21);
        u32(central, p.crc);
        u32(central, quint32(p.datos.size()));
        u32(central, z64 ? 0xFFFFFFFFu : quint32(p.tamano));
        u16(central, quint16(nombre.size()));
        u16(central, z64 ? 12 : 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, 0);
        u32(central, offset);
        central += nombre;
        if (z64) {
            u16(central, 1);
            u16(central, 8);
            u64(central, p.tamano);
        }
        directorio += central;
    }
    const quint32 inicio = quint32(out.size());
    out += directorio;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, quint16(partes.size()));
    u16(out, quint16(partes.size()));
    u32(out, quint32(directorio.size()));
    u32(out, inicio);
    u16(out, 0);
    return out;
}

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

    // A site whose product description is declared `largo` long: SQLite's declared type rewritten
    // in its schema, PostgreSQL's column altered once the views over it are gone (none is read
    // here).
    void declaraLargoDescripcion(int largo)
    {
        if (GetParam() == platform::Engine::SQLite) {
            auto version = db().scalar(QStringLiteral("PRAGMA schema_version"));
            auto antes = db().textLengths(QStringLiteral("Productos"));
            ASSERT_TRUE(version.ok() && antes.ok());
            sql(QStringLiteral("PRAGMA writable_schema = ON;"
                               "UPDATE sqlite_master SET sql = replace(sql, ' Descripcion "
                               "VARCHAR(%3)', ' Descripcion VARCHAR(%1)') WHERE name = 'Productos';"
                               "PRAGMA schema_version = %2;"
                               "PRAGMA writable_schema = OFF")
                    .arg(largo)
                    .arg(version->toInt() + 1)
                    .arg(antes->value(QStringLiteral("descripcion"))));
        } else {
            auto vistas = db().query(QStringLiteral(
                "SELECT DISTINCT v.relname FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid "
                "JOIN pg_class v ON v.oid = r.ev_class WHERE d.refobjid = 'productos'::regclass "
                "AND v.relname <> 'productos'"));
            ASSERT_TRUE(vistas.ok()) << vistas.error().toStdString();
            for (const QSqlRecord &v : *vistas)
                sql(QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(v.value(0).toString()));
            sql(QStringLiteral("ALTER TABLE Productos ALTER COLUMN Descripcion TYPE VARCHAR(%1)")
                    .arg(largo));
        }
        auto largos = db().textLengths(QStringLiteral("Productos"));
        ASSERT_TRUE(largos.ok());
        ASSERT_EQ(largos->value(QStringLiteral("descripcion")), largo);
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

// The product card's limits hold for the workbook too: a negative sale price within the range's
// size is stored (a key that returns a deposit); a price past the range or a negative cost is
// told naming the box as the card captions it, and nothing of that row is written.
TEST_P(ActualizacionExcel, APriceOrCostOutsideTheCardsLimitsIsToldAndItsRowLeftAlone)
{
    const Celda _;
    sql(QStringLiteral("INSERT INTO Configuracion (TextoTarifa0, TextoTarifa1) VALUES ('Normal', "
                       "'Terraza')"));
    const QString ruta = libro({
        { 1.0, 1.0, "Caña", -5.0 },
        { 1.0, 2.0, "Vino", 2.0, 99999999999999.0 },
        { 1.0, 3.0, "Cava", 99999999999999.0 },
        { 1.0, 4.0, "Mosto", 5.0, _, _, _, _, _, _, _, _, -0.01 },
    });
    EXPECT_TRUE(ActualizaProductosExcel(ruta));
    EXPECT_EQ(productos(),
        QStringLiteral("1|1|Caña|-5|0|0|0|0 1|2|Vino|2|0|2|2|0 1|3|Cava|3|0|3|3|0 "
                       "1|4|Mosto|5|0|5|5|0 2|3|Agua|4|0|4|4|0"));
    ASSERT_EQ(m_dialogos.size(), 4) << m_dialogos.join(u'\n').toStdString();
    EXPECT_TRUE(m_dialogos[0].contains(u"Familia 1, artículo 2: «Terraza» ha de estar entre"))
        << m_dialogos[0].toStdString();
    EXPECT_TRUE(m_dialogos[1].contains(u"Familia 1, artículo 3: «Normal» ha de estar entre"))
        << m_dialogos[1].toStdString();
    EXPECT_TRUE(m_dialogos[2].contains(u"Familia 1, artículo 4: «Coste» ha de estar entre 0 y"))
        << m_dialogos[2].toStdString();
    EXPECT_TRUE(m_dialogos[3].endsWith(QStringLiteral("Proceso Terminado")));
}

// The description's limit is its column's on the site's database, not a fixed one: on a site
// whose column takes 60 or 120, a description of that length is stored and one a character longer
// is told and its row left alone, on SQLite too, which would store it whole.
TEST_P(ActualizacionExcel, TheDescriptionHoldsWhatItsColumnHoldsOnTheSite)
{
    // Narrower first: widening keeps the rows the first pass wrote.
    for (const int largoColumna : { 60, 120 }) {
        SCOPED_TRACE(largoColumna);
        declaraLargoDescripcion(largoColumna);
        if (HasFatalFailure())
            return;
        m_dialogos.clear();
        const QByteArray cabe(largoColumna, 'a');
        const QByteArray largo(largoColumna + 1, 'b');
        EXPECT_TRUE(ActualizaProductosExcel(
            libro({ { 1.0, 1.0, cabe.constData(), 1.0 }, { 1.0, 2.0, largo.constData(), 7.0 } })));
        EXPECT_EQ(filas({ "SELECT Descripcion, Precio FROM Productos WHERE IdCategoria = 1 AND "
                          "IdProducto IN (1, 2) ORDER BY IdProducto" }),
            (QStringList {
                QString::fromLatin1(cabe) + QStringLiteral("|1"), QStringLiteral("Vino|2") }));
        ASSERT_EQ(m_dialogos.size(), 2) << m_dialogos.join(u'\n').toStdString();
        EXPECT_TRUE(m_dialogos[0].endsWith(
            QStringLiteral("La descripción tiene más de %1 caracteres").arg(largoColumna)))
            << m_dialogos[0].toStdString();
    }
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

// Workbooks whose parts cannot be read whole within a sane size are refused as damaged, and the
// catalogue is left as it was: a directory declaring 4 GiB or 2^50 bytes, data cut short, data
// that inflates past its declared size, and a real bomb (80 MiB of blanks in a few hundred KiB)
// in the sheet or in its shared strings. A workbook without its sheet is told so.
TEST_P(ActualizacionExcel, ADamagedOrBombWorkbookIsRefusedAndTheProgramGoesOn)
{
    const QByteArray hoja("<worksheet><sheetData><row r=\"5\"><c r=\"A5\"><v>1</v></c>"
                          "<c r=\"B5\"><v>1</v></c><c r=\"D5\"><v>9</v></c></row>"
                          "</sheetData></worksheet>");
    const char *const kHoja = "xl/worksheets/sheet1.xml";
    QByteArray blancos = QByteArray("<worksheet><sheetData>") + QByteArray(80 << 20, ' ')
        + QByteArray("</sheetData></worksheet>");
    ParteZip declarada = parteComprimida(kHoja, hoja);
    declarada.tamano = quint64(1) << 50;
    ParteZip cuatroGb = parteComprimida(kHoja, hoja);
    cuatroGb.tamano = quint64(4) << 30;
    ParteZip cortada = parteComprimida(kHoja, hoja);
    cortada.tamano += 1000;
    const ParteZip bomba = parteComprimida(kHoja, blancos);
    ParteZip bombaOculta = bomba;
    bombaOculta.tamano = quint64(hoja.size());
    ParteZip cadenas = bomba;
    cadenas.nombre = "xl/sharedStrings.xml";
    ParteZip otraParte = parteComprimida("xl/otra.xml", hoja);
    const char *const kDanado = " está dañado";
    const char *const kSinHojas = " no tiene hojas";
    const std::tuple<const char *, std::vector<ParteZip>, const char *> casos[] = {
        { "4 GiB", { cuatroGb }, kDanado },
        { "declarada", { declarada }, kDanado },
        { "cortada", { cortada }, kDanado },
        { "bomba oculta", { bombaOculta }, kDanado },
        { "bomba", { bomba }, kDanado },
        { "bomba en las cadenas", { cadenas, parteComprimida(kHoja, hoja) }, kDanado },
        { "sin hoja", { otraParte }, kSinHojas },
    };
    const QString antes = productos();
    for (const auto &[caso, partes, motivo] : casos) {
        SCOPED_TRACE(caso);
        const QByteArray bytes = zip(partes);
        const QString ruta = m_dir.filePath(QStringLiteral("danado.xlsx"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        EXPECT_LT(bytes.size(), 1 << 20);
        m_dialogos.clear();
        EXPECT_FALSE(ActualizaProductosExcel(ruta));
        ASSERT_EQ(m_dialogos.size(), 1);
        EXPECT_EQ(
            m_dialogos[0], QStringLiteral("1004: El libro ") + ruta + QString::fromUtf8(motivo));
    }
    EXPECT_EQ(productos(), antes);
    EXPECT_EQ(log(), QStringLiteral("(sin log)"));
    // The same sheet, whole, is read.
    const QByteArray bytes = zip({ parteComprimida(kHoja, hoja) });
    const QString ruta = m_dir.filePath(QStringLiteral("sano.xlsx"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    m_dialogos.clear();
    EXPECT_TRUE(ActualizaProductosExcel(ruta)) << m_dialogos.join(u'|').toStdString();
    EXPECT_NE(productos(), antes);
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(ActualizacionExcel);
