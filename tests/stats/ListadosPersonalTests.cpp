// The staff and stock workbooks: the profit per department and day from the Z's production rows,
// the staff cost from the attendance, the stock inventory through its view, each read back from
// the saved .xlsx; and the tariff macro workbook opened as a copy.
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/ContextoGrabado.h"
#include "stats/CorridaLibro.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/ListadoBeneficioPeriodo.h"
#include "stats/listados/ListadosTarifasProductos.h"
#include "support/DbFixture.h"
#include "support/ProgramasFalsos.h"
#include "terminal/TerminalParams.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;

namespace listados_personal_tests {

using prueba::CorridaLibro;
using prueba::volcado;

// Shared by the three listings that search the database; the profit test compares it as a prefix,
// the others as the whole list of notices.
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

// Names of the files now in the listings folder. It lets a test show that a refused run left
// nothing on disk, which the recorded notices alone cannot prove.
QStringList libros()
{
    return QDir(ListadoExcel::carpetaListados()).entryList(QDir::Files);
}

// Fixture for listings that read different tables: it supplies only the hotel name, three
// departments and a fixed clock, and each test inserts its own production rows, stays or stock.
// The clock gives the date in the titles and, in the tariff test, makes two runs fall in the same
// second.
class ListadosPersonalTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The statements below need a working database, and a skip or failure in the base SetUp
        // does not end this function by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58)));
        sql(QStringLiteral(
            "INSERT INTO Configuracion (NomHotel) VALUES ('Hotel Sol');\n"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 1, 10), (3, 'Terraza', 1, 10);\n"));
        registraListados();
    }
    void TearDown() override
    {
        platform::Clock::set({});
        DbTest::TearDown();
    }

public:
    // March 2026 to a printer: the workbook listings go to a workbook all the same.
    static SeleccionEstadistica seleccion(const char *dptoIni = "", const char *dptoFin = "")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("Listados;LPT1"));
        // The boxes are text, as typed: an empty one sets no bound, and the tests also pass
        // blanks, letters and departments that do not exist.
        sel.dptoIni = QString::fromLatin1(dptoIni);
        sel.dptoFin = QString::fromLatin1(dptoFin);
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
};

// ---- Profit per department and day ----

// A Z's production row: department, day, production, invitations, raw material, staff, profit.
QString produccion(int dpto, const char *dia, const char *prod, const char *inv, const char *mp,
    const char *pers, const char *benef)
{
    // The stored percentage is never read: 99 would show.
    return QStringLiteral("INSERT INTO TotalProducciones (Departamento, Fecha, Produccion, "
                          "Invitaciones, CosteMateriaPrima, CostePersonal, BeneficioEuros, "
                          "BeneficioPorcentage) VALUES (%1, '%2', %3, %4, %5, %6, %7, 99);\n")
        .arg(dpto)
        .arg(QLatin1String(dia), QLatin1String(prod), QLatin1String(inv), QLatin1String(mp),
            QLatin1String(pers), QLatin1String(benef));
}

// The heading line as volcado() gives it, ten columns joined by bars. It stands in row 8 of the
// sheet, so the first day is in row 9.
const QString kEncabezadosBeneficio = QStringLiteral(
    "Dpto|Fecha|Produccion|Invitaciones|Coste Materia Prima|% Coste MP|Coste Personal|% Coste "
    "Personal|Beneficio €|Beneficio %");

TEST(FechaMediaBeneficio, SpanishMonthsWhateverTheLocale)
{
    // Day and year take two digits, so 2000 ends in "00", and an invalid date gives an empty text.
    // August and December differ from their English short forms, so a month taken from an English
    // locale would fail.
    const std::pair<QDate, const char *> casos[] = {
        { QDate(2024, 3, 5), "05-mar-24" },
        { QDate(2026, 12, 31), "31-dic-26" },
        { QDate(2000, 1, 1), "01-ene-00" },
        { QDate(2026, 8, 15), "15-ago-26" },
        { QDate(), "" },
    };
    for (const auto &[fecha, texto] : casos)
        EXPECT_EQ(FechaMediaBeneficio(fecha), QString::fromUtf8(texto));
}

TEST_P(ListadosPersonalTest, ProfitOfOneDepartmentSumsTheDaysZRows)
{
    // Two Z on the 5th: 200.25 + 50.25 = 250.5 of production; 0.10 + 0.20 of invitations.
    sql(produccion(1, "2026-03-05", "200.25", "0.10", "40.10", "80.20", "79.85")
        + produccion(1, "2026-03-05", "50.25", "0.20", "10", "20", "10.35")
        + produccion(1, "2026-02-28", "999", "0", "0", "0", "999")
        + produccion(2, "2026-03-05", "999", "0", "0", "0", "999"));
    // Both names must give the same workbook, down to the title "LISTADO BENEFICIO A PERIODO".
    for (const char *item : { "ListadoBeneficioPeriodo", "ListadoBeneficioAcumulado" }) {
        SCOPED_TRACE(item);
        // The blanks around the first 1 must not matter: " 1 " is still department 1. The rows of
        // 999 belong to another day or department and would stand out in the sums.
        CorridaLibro c(QString::fromLatin1(item), seleccion(" 1 ", "1"), &db());
        ASSERT_TRUE(c.ejecutado);
        // This listing ends without a closing notice, unlike the inventory, which says "Listado
        // Terminado".
        EXPECT_EQ(c.contexto.dialogos, QStringList());
        ASSERT_TRUE(c.libro);
        const ListadoExcel &l = *c.libro;
        EXPECT_EQ(l.textoCelda(1, 1), QStringLiteral("Hotel Sol     31/03/2026"));
        EXPECT_EQ(l.textoCelda(2, 1), QStringLiteral("ESTADISTICA"));
        EXPECT_EQ(l.textoCelda(3, 1), QStringLiteral("LISTADO BENEFICIO A PERIODO"));
        EXPECT_EQ(l.textoCelda(4, 1), QStringLiteral("Fecha Del: 01/03/2026   al:   31/03/2026"));
        // The percentages come from the summed amounts over the summed production: 50.10 / 250.50
        // is 20.00, 100.20 / 250.50 is 40.00 and 90.20 / 250.50 is 36.01. Day lines show amounts
        // with two decimals; the total line shows them as plain numbers, 250.5, and only its
        // percentages with two.
        EXPECT_EQ(volcado(l, 10),
            QStringList({ kEncabezadosBeneficio,
                QStringLiteral("1|05-mar-26|250.50|0.30|50.10|20.00|100.20|40.00|90.20|36.01"),
                QStringLiteral("Total Beneficio: Restaurante||250.5|0.3|50.1|20.00|100.2|40.00|"
                               "90.2|36.01") }));
        EXPECT_TRUE(l.formato(10, 10).bordes);
        EXPECT_FALSE(l.formato(9, 1).bordes);
        // Each range is first row, first column, last row, last column. The last one joins the
        // label of the total in row 10 over the first two columns, which is why the second cell of
        // that line reads empty.
        const std::vector<RangoLibro> combinadas
            = { { 1, 1, 1, 4 }, { 2, 1, 2, 3 }, { 3, 1, 3, 4 }, { 4, 1, 4, 4 }, { 10, 1, 10, 2 } };
        EXPECT_EQ(l.combinadas(), combinadas);
        EXPECT_EQ(
            l.anchos(), (std::map<int, double> { { 2, 20 }, { 5, 20 }, { 7, 15 }, { 8, 15 } }));
        c.guardadoIgual();
    }
}

TEST_P(ListadosPersonalTest, ProfitOfTwoDepartmentsZeroProductionAndALoss)
{
    // Inserted out of order of department and day, with a row of department 3 that the end box "2"
    // must leave out.
    sql(produccion(2, "2026-03-02", "100", "0", "30", "40", "-20.5")
        + produccion(1, "2026-03-02", "0", "0", "5", "0", "-5")
        + produccion(1, "2026-03-01", "10", "0", "1", "2", "7")
        + produccion(3, "2026-03-01", "10", "0", "1", "2", "7"));
    CorridaLibro c(QStringLiteral("ListadoBeneficioPeriodo"), seleccion("", "2"), &db());
    EXPECT_EQ(c.contexto.dialogos, QStringList());
    ASSERT_TRUE(c.libro);
    // With more than one department, each closes with its profit alone (7 - 5 = 2 for Restaurante)
    // and a last line without a name sums them all: production 10 + 0 + 100 = 110, raw material 1
    // + 5 + 30 = 36, so 32.73 %, and profit 2 - 20.5 = -18.5, so -16.82 %. A day with zero
    // production shows 0.00 in its percentages instead of dividing by it.
    EXPECT_EQ(volcado(*c.libro, 10),
        QStringList({ kEncabezadosBeneficio,
            QStringLiteral("1|01-mar-26|10.00|0.00|1.00|10.00|2.00|20.00|7.00|70.00"),
            QStringLiteral("1|02-mar-26|0.00|0.00|5.00|0.00|0.00|0.00|-5.00|0.00"),
            QStringLiteral("Total Beneficio: Restaurante||||||||2|"),
            QStringLiteral("2|02-mar-26|100.00|0.00|30.00|30.00|40.00|40.00|-20.50|-20.50"),
            QStringLiteral("Total Beneficio: Bar||||||||-20.5|"),
            QStringLiteral("Total Beneficio: ||110|0|36|32.73|42|38.18|-18.5|-16.82") }));
    // Row 11 is the total of the first department: headings in 8, its two days in 9 and 10.
    EXPECT_TRUE(c.libro->formato(11, 5).bordes);
    c.guardadoIgual();
}

TEST_P(ListadosPersonalTest, ProfitWithoutRowsOrWithABadBoxMakesNoWorkbook)
{
    // The day after the period ends: the table is not empty, but the selection finds nothing in
    // it.
    sql(produccion(1, "2026-04-01", "10", "0", "1", "2", "7"));
    // A valid box that finds nothing and a box that is no number both end in one notice. For the
    // second only the prefix is checked.
    const std::pair<const char *, QString> casos[] = {
        { "1", kNoDatos },
        { "x", QStringLiteral("Aviso: ") },
    };
    for (const auto &[dpto, aviso] : casos) {
        SCOPED_TRACE(dpto);
        CorridaLibro c(QStringLiteral("ListadoBeneficioPeriodo"), seleccion(dpto, dpto), &db());
        ASSERT_EQ(c.contexto.dialogos.size(), 1);
        EXPECT_TRUE(c.contexto.dialogos.front().startsWith(aviso))
            << c.contexto.dialogos.front().toStdString();
        // No title recorded means that no workbook was opened, so the notice is all the user gets
        // here, in contrast with the staff and inventory listings.
        EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
    }
    SeleccionEstadistica alReves = seleccion();
    alReves.fechaFin = QDate(2026, 2, 1);
    CorridaLibro c(QStringLiteral("ListadoBeneficioPeriodo"), alReves, &db());
    EXPECT_EQ(c.contexto.dialogos.size(), 1);
    EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
    // Looks at the whole folder, so a file left by any of the three runs above fails it.
    EXPECT_TRUE(libros().isEmpty());
}

// ---- Staff cost ----

// An attendance stay: person's code, department, day, entry and exit.
QString estancia(int persona, int dpto, const char *dia, const char *entrada, const char *salida)
{
    // The parameters take the person first, but the columns start with the department. Each arg()
    // fills the lowest marker still open, so the department must be given before the person;
    // swapping the two calls would swap the codes without an error.
    return QStringLiteral("INSERT INTO ControlPresencia (FK_Departamento, FK_Camarero, Fecha, "
                          "HoraEntrada, HoraSalida, Turno) VALUES (%1, %2, '%3', '%4', '%5', "
                          "'Mañana');\n")
        .arg(dpto)
        .arg(persona)
        .arg(QLatin1String(dia), QLatin1String(entrada), QLatin1String(salida));
}

TEST_P(ListadosPersonalTest, StaffCostGroupsByNameWithItsTotals)
{
    // Users 3 and 6 share the name Ana at 10 and 20 an hour, which tells grouping by name from
    // grouping by code. User 5 has a NULL cost and must be listed at 0.00, not dropped.
    sql(QStringLiteral(
            "INSERT INTO Usuarios (IdUsuario, Usuario, Nombre, PrecioCostePersonal) VALUES "
            "(3, 'ana', 'Ana', 10), (4, 'bruno', 'Bruno', 10), (5, 'sin', 'Sin coste', NULL), "
            "(6, 'ana2', 'Ana', 20);\n")
        + estancia(3, 1, "2026-03-02", "09:30:00", "17:15:00")
        // Another department and another user of the same name: one group.
        + estancia(3, 2, "2026-03-03", "09:00:00", "17:30:00")
        + estancia(6, 1, "2026-03-04", "22:00:00", "02:30:00")
        + estancia(4, 1, "2026-03-02", "09:30:50", "09:51:10")
        + estancia(4, 1, "2026-03-31", "18:00:00", "00:00:00")
        + estancia(5, 1, "2026-03-01", "08:00:00", "12:00:00")
        // Outside the period, and a code that is no user.
        + estancia(3, 1, "2026-04-01", "09:00:00", "10:00:00")
        + estancia(9, 1, "2026-03-02", "09:00:00", "10:00:00"));
    // The department boxes change nothing.
    CorridaLibro c(QStringLiteral("ListadoCostePersonal"), seleccion("7", "7"), &db());
    EXPECT_EQ(c.contexto.dialogos, QStringList());
    ASSERT_TRUE(c.libro);
    const ListadoExcel &l = *c.libro;
    // The title starts with five blanks and no hotel name, although the fixture stores one; only
    // the profit listing prints it.
    EXPECT_EQ(l.textoCelda(1, 1), QStringLiteral("     31/03/2026"));
    EXPECT_EQ(l.textoCelda(3, 1), QStringLiteral("LISTADO COSTES PERSONAL"));
    EXPECT_EQ(l.textoCelda(6, 1), QStringLiteral("Fecha Del: 01/03/2026 al: 31/03/2026"));
    // Hours are the difference in whole minutes, seconds left out: 09:30:50 to 09:51:10 counts as
    // 21 minutes, 0.35 hours, and costs 3.50 at 10. An exit earlier than the entry runs into the
    // next day: 22:00 to 02:30 is 4.50 hours, 90.00 at 20. Each stay uses its own user's price, so
    // Ana's total is 77.5 + 85 + 90 = 252.5. The sixth column is empty, hence the closing bars.
    EXPECT_EQ(volcado(l, 6),
        QStringList({ QStringLiteral("Nombre|Entrada|Salida|Horas Trabajas|Total Coste|"),
            QStringLiteral("Ana|09:30:00|17:15:00|7.75|77.50|"),
            QStringLiteral("Ana|09:00:00|17:30:00|8.50|85.00|"),
            QStringLiteral("Ana|22:00:00|02:30:00|4.50|90.00|"),
            QStringLiteral("TOTAL|Ana||20.75|252.5|"),
            QStringLiteral("Bruno|09:30:50|09:51:10|0.35|3.50|"),
            QStringLiteral("Bruno|18:00:00|00:00:00|0.00|0.00|"),
            QStringLiteral("TOTAL|Bruno||0.35|3.5|"),
            QStringLiteral("Sin coste|08:00:00|12:00:00|4.00|0.00|"),
            QStringLiteral("TOTAL|Sin coste||4|0|") }));
    // Row 12 is Ana's total, after her three stays in rows 9 to 11; the border covers the empty
    // sixth column too.
    EXPECT_TRUE(l.formato(12, 6).bordes);
    EXPECT_FALSE(l.formato(9, 1).bordes);
    // The headings are centred across the columns and not merged, so the list of merged ranges
    // must stay empty.
    EXPECT_TRUE(l.formato(6, 1).centraSeleccion);
    EXPECT_TRUE(l.combinadas().empty());
    // The progress counts the stays that are listed, six here, without the one in April or the one
    // of unknown code 9, and is put back to "0/0" at the end.
    EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    EXPECT_TRUE(c.contexto.progresos.contains(QStringLiteral("6/6")));
    c.guardadoIgual();
}

TEST_P(ListadosPersonalTest, StaffCostWithoutStaysOpensABlankWorkbook)
{
    // The only stay is one day past the period, so the same data serve both the empty run and the
    // run without dates below.
    sql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Usuario, Nombre) VALUES (3, 'a', 'A');\n")
        + estancia(3, 1, "2026-04-01", "09:00:00", "10:00:00"));
    CorridaLibro c(QStringLiteral("ListadoCostePersonal"), seleccion(), &db());
    EXPECT_EQ(c.contexto.dialogos, QStringList({ kNoDatos }));
    ASSERT_TRUE(c.libro);
    // The sheet has no row at all, not even a title; the inventory, by contrast, keeps its title
    // and headings when it finds nothing.
    EXPECT_EQ(c.libro->ultimaFila(), 0);
    EXPECT_EQ(c.falsos.argumentos(QStringLiteral("xdg-open")).size(), 1);

    // Without a period every stay counts; an end before the start is refused.
    SeleccionEstadistica todo = seleccion();
    todo.fechaIni.reset();
    todo.fechaFin.reset();
    CorridaLibro t(QStringLiteral("ListadoCostePersonal"), todo, &db());
    ASSERT_TRUE(t.libro);
    // Row 9 holds the first stay, here the one of 1 April that the period had left out.
    EXPECT_EQ(t.libro->textoCelda(9, 1), QStringLiteral("A"));
    SeleccionEstadistica alReves = seleccion();
    alReves.fechaFin = QDate(2026, 2, 1);
    CorridaLibro r(QStringLiteral("ListadoCostePersonal"), alReves, &db());
    EXPECT_EQ(r.contexto.dialogos.size(), 1);
    EXPECT_TRUE(r.contexto.titulosLibro.isEmpty());
}

// ---- Stock inventory ----

TEST_P(ListadosPersonalTest, InventoryByDescriptionWithEmptyNulls)
{
    // Anís has NULL in its price and quantities, while the second Rioja has real zeros; the sheet
    // must keep the two apart. Both Rioja rows share a description under different families, so
    // the codes are what tells them apart.
    sql(QStringLiteral(
        "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (7, 'Vinos'), (12, 'Licores');\n"
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, PrecioCoste) VALUES "
        "(7, 5, 'Rioja', 2.5), (12, 1, 'Anís', NULL), (12, 2, 'Rioja', 3);\n"
        "INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, EXISTENCIA_FINAL, ENTRADA, "
        "SALIDA) VALUES (7, 5, '2026-03-02', 10.5, 12, 1.5), (12, 1, '2026-03-01', NULL, NULL, "
        "NULL), (12, 2, '2026-03-03', 4, 0, 0);\n"));
    // Any destination, any selection.
    SeleccionEstadistica sel = seleccion("9", "9");
    sel.destino = DestinoListado::deTexto(QStringLiteral("<< Excel >>"));
    CorridaLibro c(QStringLiteral("ListadoInventarioArticulos"), sel, &db());
    EXPECT_EQ(c.contexto.dialogos, QStringList({ QStringLiteral("KUZ: Listado Terminado") }));
    ASSERT_TRUE(c.libro);
    const ListadoExcel &l = *c.libro;
    EXPECT_EQ(l.textoCelda(1, 1), QStringLiteral("LISTADO INVENTARIO ARTICULOS   31/03/2026"));
    EXPECT_EQ(l.formato(1, 1).color, LibroListado::kRojo);
    EXPECT_EQ(l.formato(1, 1).puntos, 14);
    EXPECT_TRUE(l.formato(1, 5).centraSeleccion);
    QStringList filas;
    // This sheet has its headings in row 3, not in row 8 as the profit and staff ones, so the
    // lines are gathered here from that row on.
    for (int f = 3; f <= l.ultimaFila(); ++f) {
        QStringList celdas;
        for (int col = 1; col <= 8; ++col)
            celdas << l.textoCelda(f, col);
        filas << celdas.join(u'|');
    }
    // A code: left-aligned in 15, then one blank.
    const auto codigo = [](const char *c) {
        // Pads to 16 characters in all, so "12" gets 14 blanks. The codes must be shorter than
        // that, as the count of blanks would otherwise turn negative.
        const QString t = QString::fromLatin1(c);
        return t + QString(16 - t.size(), u' ');
    };
    EXPECT_EQ(codigo("7"), QStringLiteral("7") + QString(15, u' '));
    // NULL gives an empty cell and zero gives "0": compare the line of Anís, which ends in four
    // bars, with the last one, which ends in "4|0|0".
    EXPECT_EQ(filas,
        QStringList({ QStringLiteral("FECHA|FAMILIA|ARTICULO|DESCRIPCION|PRECIO COSTE|EXISTENCIA "
                                     "FINAL|ENTRADA|SALIDA"),
            QStringLiteral("01/03/2026|%1|%2|Anís||||").arg(codigo("12"), codigo("1")),
            QStringLiteral("02/03/2026|%1|%2|Rioja|2.5|10.5|12|1.5").arg(codigo("7"), codigo("5")),
            QStringLiteral("03/03/2026|%1|%2|Rioja|3|4|0|0").arg(codigo("12"), codigo("2")) }));
    EXPECT_TRUE(l.formato(3, 8).bordes);
    EXPECT_EQ(l.anchos().at(4), 50);
    EXPECT_EQ(l.anchos().at(8), 10);
    c.guardadoIgual();
}

TEST_P(ListadosPersonalTest, EmptyInventoryStillOpensItsHeadings)
{
    CorridaLibro c(QStringLiteral("ListadoInventarioArticulos"), seleccion(), &db());
    // The notice replaces the closing message: an empty listing does not also say "Listado
    // Terminado".
    EXPECT_EQ(c.contexto.dialogos, QStringList({ kNoDatos }));
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.libro->ultimaFila(), 3);
    EXPECT_EQ(c.libro->textoCelda(3, 6), QStringLiteral("EXISTENCIA FINAL"));
    c.guardadoIgual();
}

// ---- The tariff macro workbook ----

QByteArray huella(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    // Comparing digests shows whether two files hold the same bytes without keeping a copy of
    // either.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The original must stay as it was, in content and in modification time, whatever the user does
// with the workbook that opens. The first part checks two good runs, the loop the ways in which it
// cannot open.
TEST_P(ListadosPersonalTest, TariffWorkbookOpensACopyAndKeepsTheOriginal)
{
    QTemporaryDir informes;
    ASSERT_TRUE(informes.isValid());
    const QString original
        = informes.filePath(QStringLiteral("Excel_TarifasEscandalloFamilia.xlsm"));
    {
        QFile f(original);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A few bytes will do, since they are only compared and not read as a workbook. The blank
        // after \x04 matters: a hexadecimal digit there would be taken as part of the escape.
        f.write("PK\x03\x04 macros");
    }
    // A plain file copy takes the permissions along, so with a read-only original the check that
    // the copy is writable means something.
    QFile(original).setPermissions(QFile::ReadOwner);
    const QByteArray antes = huella(original);
    const QDateTime cambiado = QFileInfo(original).lastModified();
    // The parameter is global to the program. It needs the closing separator because the file name
    // is appended to it as it stands, as the first case of the loop shows.
    terminal::Param.lRutaInformesExcel = informes.path() + QLatin1Char('/');
    {
        // The fake programs live only within this block, so the loop further down can decide for
        // each case whether xdg-open exists.
        test::ProgramasFalsos falsos;
        prueba::ContextoGrabado c(seleccion(), &db());
        ASSERT_TRUE(ejecutaListado(QStringLiteral("ListadosTarifasProductos"), seleccion(), c));
        EXPECT_EQ(c.dialogos, QStringList());
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(args.size(), 1);
        EXPECT_NE(args.front(), original);
        EXPECT_EQ(QFileInfo(args.front()).absolutePath(),
            QDir(ListadoExcel::carpetaListados()).absolutePath());
        EXPECT_TRUE(args.front().endsWith(QStringLiteral(".xlsm")));
        EXPECT_EQ(huella(args.front()), antes);
        // The copy is the user's to change.
        EXPECT_TRUE(QFileInfo(args.front()).isWritable());
        // A second run in the same second opens a copy of its own.
        test::ProgramasFalsos otros;
        // The fixed clock does not advance, so both runs see 23:59:58; a name made from the time
        // alone would repeat, and the second copy would collide with the first.
        prueba::ContextoGrabado d(seleccion(), &db());
        ASSERT_TRUE(ejecutaListado(QStringLiteral("ListadosTarifasProductos"), seleccion(), d));
        const QStringList otra = otros.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(otra.size(), 1);
        EXPECT_NE(otra.front(), args.front());
    }
    EXPECT_EQ(huella(original), antes);
    EXPECT_EQ(QFileInfo(original).lastModified(), cambiado);
    // Must be read while the parameter still names the good folder, before the loop changes it.
    EXPECT_EQ(FicheroTarifasProductos(), original);

    // A folder without its closing separator, the default "0" or nothing (no folder named: no
    // file "0Excel_..."), and no program to open it.
    struct Caso
    {
        QString ruta;
        bool conPrograma;
        // Text the notice must contain besides its opening. Left empty it matches whatever comes,
        // which suits the cases where `inicio` already holds the complete sentence.
        QString aviso;
        QString inicio = QStringLiteral("Aviso: No se ha podido abrir el fichero ");
    };
    const QString sinCarpeta = QStringLiteral("Aviso: No se ha indicado la carpeta de los informes "
                                              "Excel: indíquela en el parámetro "
                                              "lRutaInformesExcel de este terminal.");
    // Without the separator, a folder /tmp/ab gives /tmp/abExcel_TarifasEscandalloFamilia.xlsm,
    // and the notice must name that path. In the last case the original is found but no program
    // opens it, so the notice names a file in the listings folder: the copy, not the original.
    const Caso casos[] = {
        { informes.path(), true,
            informes.path() + QStringLiteral("Excel_TarifasEscandalloFamilia.xlsm") },
        { QStringLiteral("0"), true, QString(), sinCarpeta },
        { QString(), true, QString(), sinCarpeta },
        { informes.path() + QLatin1Char('/'), false, ListadoExcel::carpetaListados() },
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.ruta.toStdString());
        terminal::Param.lRutaInformesExcel = k.ruta;
        // Taken before the fakes are set up, so it is the PATH of the test run and not theirs.
        const QByteArray path = qgetenv("PATH");
        // Optional, so that the fakes exist only in the cases that want a program, and are gone by
        // the next turn of the loop.
        std::optional<test::ProgramasFalsos> falsos;
        if (k.conPrograma)
            falsos.emplace();
        else
            qputenv("PATH", QFile::encodeName(informes.path()));
        prueba::ContextoGrabado c(seleccion(), &db());
        ejecutaListado(QStringLiteral("ListadosTarifasProductos"), seleccion(), c);
        // Put back before the first assertion, because a fatal one returns at once and would leave
        // later tests with the changed PATH.
        qputenv("PATH", path);
        ASSERT_EQ(c.dialogos.size(), 1);
        EXPECT_TRUE(c.dialogos.front().startsWith(k.inicio)) << c.dialogos.front().toStdString();
        EXPECT_TRUE(c.dialogos.front().contains(k.aviso)) << c.dialogos.front().toStdString();
        if (falsos) {
            // Where a program was at hand, it must not have been called: the failure comes before
            // the opening.
            EXPECT_TRUE(falsos->argumentos(QStringLiteral("xdg-open"), 200).isEmpty());
        }
    }
    // Returns the global parameter to its default, since the temporary folder disappears with this
    // test.
    terminal::Param.lRutaInformesExcel = QStringLiteral("0");
}

// Runs the TEST_P bodies of this fixture. The month test above is a plain TEST and needs neither
// this line nor a database.
KUZ_INSTANTIATE_DB_TEST(ListadosPersonalTest);

} // namespace listados_personal_tests
