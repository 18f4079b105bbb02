// The workbook "VENTAS X PLATOS FAMILIA": its two stages' amounts in the saved .xlsx read back
// as a zip, the condition line of A6, the write-backs to the window, the notices, and another
// terminal's Z between its two reads.
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/ContextoGrabado.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listados/VentasPlatosFamiliaExcel.h"
#include "support/DbFixture.h"
#include "support/ProgramasFalsos.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;

namespace ventas_platos_familia_excel_tests {

const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

using prueba::celdasGuardadas;

// Rows 8 on of the grid, A to I.
QStringList volcado(const ListadoExcel &l)
{
    return prueba::volcado(l, 9);
}

class VentasPlatosFamiliaExcelTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58)));
        // Department 1 includes 10 % VAT (1.10); department 2 excludes it (0.10).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10);\n"
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Carnes'), "
            "(5, 'Refrescos,Zumos'), (8, 'Ginebras');\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, PrecioCoste) "
            "VALUES (1, 10, 'Entrecot', 0, 0.80), (5, 501, 'Agua', 1, 0.10), "
            "(5, 505, 'Tónica', 1, 0.30), (8, 801, 'Gin Tonic', 1, 2.00), "
            "(5, 506, 'Tónica light', 1, NULL);\n"));
    }
    void TearDown() override
    {
        seleccion_ventas_interno::entreLecturas = nullptr;
        platform::Clock::set({});
        DbTest::TearDown();
    }

public:
    // A closed line of the 14th of March: its department, product, units, unit price,
    // discount, hour, tariff and room; a gin carries its tonic.
    static QString linea(int dpto, int familia, int codigo, const char *descripcion,
        const char *unidades, const char *importe, const char *dto = "0",
        const char *hora = "13:00:00", const char *tarifa = nullptr,
        const char *habitacion = nullptr, int codCombinado = 0)
    {
        const auto texto = [](const char *t) {
            return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("NULL");
        };
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, Unidades, Importe, "
            "Dto, Hora, Tarifa, Habitacion, CatCombinado, CodCombinado, DescCombinado, "
            "ImporteCombinado, FechaHotel, Fecha) VALUES (%1, %2, %3, %4, %5, %6, %7, '%8', %9, "
            "%10, %11, %12, %13, %14, '2026-03-14', '2026-03-14');\n")
            .arg(dpto)
            .arg(familia)
            .arg(codigo)
            .arg(texto(descripcion), QString::fromLatin1(unidades), QString::fromLatin1(importe),
                QString::fromLatin1(dto), QString::fromLatin1(hora), texto(tarifa),
                texto(habitacion))
            .arg(codCombinado ? QStringLiteral("5") : QStringLiteral("NULL"))
            .arg(codCombinado ? QString::number(codCombinado) : QStringLiteral("NULL"))
            .arg(codCombinado ? QStringLiteral("'Tónica'") : QStringLiteral("NULL"),
                codCombinado ? QStringLiteral("1.10") : QStringLiteral("0"));
    }

    static SeleccionEstadistica seleccion()
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("<< Excel >>"));
        sel.dptoIni = sel.dptoFin = QStringLiteral("1");
        sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
        sel.fechaIni = sel.fechaFin = QDate(2026, 3, 14);
        return sel;
    }

    // A run whose workbook is a real one, kept for a look at its grid.
    struct Corrida
    {
        explicit Corrida(const SeleccionEstadistica &sel, platform::Db *db)
            : contexto(sel, db)
        {
            prueba::conLibroReal(contexto, libro, QStringLiteral("VentasPlatosFamiliaExcel"));
        }
        prueba::ContextoGrabado contexto;
        ListadoExcel *libro = nullptr;
    };

    // The articles of the grid, "text units amount" each.
    static QStringList articulos(const ListadoExcel *l)
    {
        QStringList a;
        if (!l)
            return a;
        for (int f = 9; f <= l->ultimaFila(); ++f)
            if (!l->textoCelda(f, 1).isEmpty() && !l->textoCelda(f, 3).isEmpty())
                a << l->textoCelda(f, 3) + u' ' + l->textoCelda(f, 4) + u' ' + l->textoCelda(f, 5);
        return a;
    }
};

// Both stages: the line's unit price net of F1 less its mixer, the mixer's own price with no
// VAT figure, the discount through F2; the family with a comma is two groups, and the file
// saved holds the grid.
TEST_P(VentasPlatosFamiliaExcelTest, TheWorkbookSavedAndReadBack)
{
    sql(linea(1, 8, 801, "Gin Tonic", "2", "5.50", "0", "22:00:00", nullptr, nullptr, 505)
        + linea(1, 1, 10, "Entrecot", "3", "2.20", "10") + linea(1, 5, 501, "Agua", "1", "0")
        + linea(2, 1, 10, "Entrecot", "1", "2.00"));
    test::ProgramasFalsos falsos;
    const SeleccionEstadistica sel = seleccion();
    Corrida c(sel, &db());
    registraListados();
    ASSERT_TRUE(ejecutaListado(QStringLiteral("VentasPlatosFamiliaExcel"), sel, c.contexto));
    EXPECT_TRUE(c.contexto.dialogos.isEmpty()) << c.contexto.dialogos.join(u'\n').toStdString();
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(c.contexto.titulosLibro, QStringList({ "VENTAS X PLATOS FAMILIA" }));
    EXPECT_EQ(volcado(*c.libro),
        QStringList({
            "Código|Categoría|Descripción|Unidades|Euros.|Media|Coste Total|Coste Uni.|Ratio",
            // 2,00 net a unit: 1,82 a unit net again, 5,46 less 0,55, back through 1,10.
            "10|1|Entrecot|3|5.40|1.80|2.40|0.80|0.44",
            "||Familia: Carnes|3|5.40|1.80|2.40||",
            // 5,50 less its 1,10 of tonic, both net: 4,00 a unit.
            "801|8|Gin Tonic|2|8.00|4.00|4.00|2.00|0.50",
            "||Familia: Ginebras|2|8.00|4.00|4.00||",
            "501|5|Agua|1|0.00|0.00|0.10|0.10|0.00",
            "||Familia: Refrescos Zumos|1|0.00|0.00|0.10||",
            "505|5|Tónica|2|2.20|1.10|0.60|0.30|0.27",
            "||Familia: Refrescos,Zumos|2|2.20|1.10|0.60||",
            "Totales:|||8|15.60|1.95|7.10||",
            "Nota: Importes sin I.V.A.||||||||",
        }));
    EXPECT_EQ(c.libro->textoCelda(3, 1), QStringLiteral("VENTAS X PLATOS FAMILIA"));
    EXPECT_EQ(c.libro->textoCelda(5, 1), QStringLiteral("Dpto  Del: Restaurante al: Restaurante"));
    EXPECT_EQ(c.libro->textoCelda(6, 1), QStringLiteral("Fecha Del: 14/03/2026 al: 14/03/2026"));
    EXPECT_EQ(c.libro->formato(1, 8).puntos, 14);

    const QString ruta
        = QDir(ListadoExcel::carpetaListados())
              .filePath(QStringLiteral("VentasPlatosFamiliaExcel_20260331_235958.xlsx"));
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")), QStringList { ruta });
    const auto guardadas = celdasGuardadas(ruta);
    ASSERT_FALSE(guardadas.empty());
    int comparadas = 0;
    const QStringList distintas = prueba::distintasDeGuardadas(*c.libro, guardadas, &comparadas);
    EXPECT_TRUE(distintas.isEmpty()) << distintas.join(u'\n').toStdString();
    EXPECT_GT(comparadas, 60);
    EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    EXPECT_EQ(c.contexto.ocupado, QList<bool>({ true, false }));
}

// The total sales listing's workbook over departments 1 (VAT included) and 2 (excluded): each
// line and each mixer with VAT by its own line's department's prices, rounded once over the
// rows (0.055 + 0.165 is 0.22), so that they add up to what was charged with VAT.
TEST_P(VentasPlatosFamiliaExcelTest, TheTotalSalesWorkbookTakesEachDepartmentsVat)
{
    sql(linea(1, 1, 10, "Entrecot", "3", "2.20", "10") + linea(2, 1, 10, "Caña", "1", "0.05")
        + linea(2, 1, 10, "Tapa", "1", "0.15")
        + linea(1, 8, 801, "Gin Tonic", "1", "5.50", "0", "22:00:00", nullptr, nullptr, 505)
        + linea(2, 8, 801, "Gin Tonic", "2", "5.50", "0", "22:00:00", nullptr, nullptr, 505));
    SeleccionEstadistica sel = seleccion();
    sel.dptoFin = QStringLiteral("2");
    Corrida c(sel, &db());
    ASSERT_TRUE(VentasPlatosFamiliaExcelConIva(sel, c.contexto, true).ok());
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(articulos(c.libro),
        QStringList({
            "Caña 1 0.06",
            "Entrecot 3 5.94",
            "Tapa 1 0.16",
            // 4.40 and 2 x 4.40 with its VAT, 9.68.
            "Gin Tonic 3 14.08",
            // 1.10 and 2 x 1.10 with its VAT, 2.42.
            "Tónica 3 3.52",
        }));
    // 5.94 + 5.50 + (0.05 + 0.15 + 11.00) x 1.10.
    const QStringList filas = volcado(*c.libro);
    EXPECT_TRUE(filas.contains(QStringLiteral("Totales:|||11|23.76|2.16|10.90||")))
        << filas.join(u'\n').toStdString();
}

// A mixer whose product has no cost counts 0 and resets nothing: the article keeps the cost of
// its other rows, though that row comes last (its units order it there).
TEST_P(VentasPlatosFamiliaExcelTest, AMixerWithoutACostCostsNothing)
{
    sql(linea(1, 8, 801, "Gin Tonic", "2", "5.50", "0", "22:00:00", nullptr, nullptr, 505)
        + linea(1, 8, 801, "Gin Tonic", "3", "5.50", "0", "22:30:00", nullptr, nullptr, 506));
    const SeleccionEstadistica sel = seleccion();
    Corrida c(sel, &db());
    ASSERT_TRUE(VentasPlatosFamiliaExcel(sel, c.contexto).ok());
    ASSERT_TRUE(c.libro);
    const QStringList filas = volcado(*c.libro);
    EXPECT_TRUE(filas.contains(QStringLiteral("506|5|Tónica|5|5.50|1.10|0.60|0.00|0.11")))
        << filas.join(u'\n').toStdString();
}

// A6 says what chose the lines: the period, else the hours ("9" goes back to the window as
// "9:00"), else the tariff; the hours take the whole end hour, the tariff only beside a
// department or a date.
TEST_P(VentasPlatosFamiliaExcelTest, HoursTariffAndTheirLine)
{
    sql(linea(1, 1, 10, "Temprano", "1", "1.10", "0", "08:59:59")
        + linea(1, 1, 10, "Nueve", "1", "1.10", "0", "09:00:00")
        + linea(1, 1, 10, "Tarde", "1", "1.10", "0", "15:59:59", "T")
        + linea(1, 1, 10, "Noche", "1", "1.10", "0", "16:00:00", "M"));
    const struct
    {
        const char *caso;
        std::function<void(SeleccionEstadistica &)> cambia;
        QString a6;
        QStringList articulos;
        QString horaDevuelta; // empty: nothing written back
    } casos[] = {
        { "the period", [](SeleccionEstadistica &) {},
            QStringLiteral("Fecha Del: 14/03/2026 al: 14/03/2026"),
            { "Noche 1 1.00", "Nueve 1 1.00", "Tarde 1 1.00", "Temprano 1 1.00" }, {} },
        { "hours 9 to 15",
            [](SeleccionEstadistica &s) {
                s.porHoras = true;
                s.horaIni = QStringLiteral("9");
                s.horaFin = QStringLiteral("15");
            },
            QStringLiteral("Desde Horas: 9:00 a: 15"), { "Nueve 1 1.00", "Tarde 1 1.00" },
            QStringLiteral("9:00") },
        { "one hour box empty: no hour condition, the hours line still",
            [](SeleccionEstadistica &s) {
                s.porHoras = true;
                s.horaIni = QStringLiteral("9");
            },
            QStringLiteral("Desde Horas: 9 a: "),
            { "Noche 1 1.00", "Nueve 1 1.00", "Tarde 1 1.00", "Temprano 1 1.00" }, {} },
        { "hours and tariff 2: the tariff's line",
            [](SeleccionEstadistica &s) {
                s.porHoras = true;
                s.horaIni = QStringLiteral("9:00");
                s.horaFin = QStringLiteral("23");
                s.filtro = FiltroEstadistica::PorTarifa;
                s.tarifa = TarifaEstadistica::Tarifa2;
            },
            QStringLiteral("Ventas Tarifa  2"), { "Tarde 1 1.00" }, {} },
        { "every tariff: no condition, the period's line",
            [](SeleccionEstadistica &s) { s.filtro = FiltroEstadistica::PorTarifa; },
            QStringLiteral("Fecha Del: 14/03/2026 al: 14/03/2026"),
            { "Noche 1 1.00", "Nueve 1 1.00", "Tarde 1 1.00", "Temprano 1 1.00" }, {} },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        SeleccionEstadistica sel = seleccion();
        k.cambia(sel);
        Corrida c(sel, &db());
        const Status st = VentasPlatosFamiliaExcel(sel, c.contexto);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        ASSERT_TRUE(c.libro);
        EXPECT_EQ(c.libro->textoCelda(6, 1), k.a6);
        EXPECT_EQ(articulos(c.libro), k.articulos);
        if (k.horaDevuelta.isEmpty()) {
            EXPECT_TRUE(c.contexto.devueltas.isEmpty());
        } else {
            ASSERT_EQ(c.contexto.devueltas.size(), 1);
            EXPECT_EQ(c.contexto.devueltas[0].horaIni, k.horaDevuelta);
        }
    }
}

// The room filter chooses the rooms beginning with its text; every run that passed its checks
// ends with it unticked and empty, the empty one too.
TEST_P(VentasPlatosFamiliaExcelTest, TheRoomFilterEndsOff)
{
    sql(linea(1, 1, 10, "Habitación 12", "1", "1.10", "0", "13:00:00", nullptr, "12")
        + linea(1, 1, 10, "Habitación 21", "1", "1.10", "0", "13:00:00", nullptr, "21"));
    for (const char *habitacion : { "1", "3" }) {
        SCOPED_TRACE(habitacion);
        SeleccionEstadistica sel = seleccion();
        // The ticked department chooses; the box gives the sheet's VAT figure, no division.
        sel.departamentosMarcados = { 1 };
        sel.dptoIni = QStringLiteral("2");
        sel.filtroHabitacion = true;
        sel.habitacion = QString::fromLatin1(habitacion);
        Corrida c(sel, &db());
        ASSERT_TRUE(VentasPlatosFamiliaExcel(sel, c.contexto).ok());
        if (qstrcmp(habitacion, "1") == 0) {
            EXPECT_EQ(articulos(c.libro), QStringList({ "Habitación 12 1 1.00" }));
            EXPECT_TRUE(c.contexto.dialogos.isEmpty());
        } else {
            EXPECT_FALSE(c.libro);
            EXPECT_EQ(c.contexto.dialogos, QStringList({ kNoDatos }));
        }
        ASSERT_EQ(c.contexto.devueltas.size(), 1);
        EXPECT_FALSE(c.contexto.devueltas[0].filtroHabitacion);
        EXPECT_TRUE(c.contexto.devueltas[0].habitacion.isEmpty());
        EXPECT_EQ(c.contexto.devueltas[0].dptoIni, QStringLiteral("2"));
    }
}

// Nothing chosen: the notice and no workbook, no file; bad boxes: their notice, nothing read
// and the window as it was.
TEST_P(VentasPlatosFamiliaExcelTest, NoticesAndNoWorkbook)
{
    sql(linea(1, 8, 801, "Gin Tonic", "2", "5.50", "0", "22:00:00", nullptr, nullptr, 505));
    registraListados();
    const struct
    {
        const char *caso;
        std::function<void(SeleccionEstadistica &)> cambia;
        QString aviso;
    } casos[] = {
        { "another day",
            [](SeleccionEstadistica &s) { s.fechaIni = s.fechaFin = QDate(2026, 3, 15); },
            kNoDatos },
        { "no department for the VAT figure",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral(" "); },
            QStringLiteral("Error introducción de Datos: Debes introducir el Dpto") },
        { "a department that is no number",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("1a"); },
            QStringLiteral("Error introducción de Datos: Debes introducir el Dpto") },
        { "an hour that is none",
            [](SeleccionEstadistica &s) {
                s.porHoras = true;
                s.horaIni = QStringLiteral("9h");
                s.horaFin = QStringLiteral("15");
                s.filtroHabitacion = true;
            },
            QStringLiteral("Aviso: La hora inicial «9h» no es una hora") },
        { "minutes above 59",
            [](SeleccionEstadistica &s) {
                s.porHoras = true;
                s.horaIni = QStringLiteral("9");
                s.horaFin = QStringLiteral("15:60");
            },
            QStringLiteral(
                "Aviso: La hora final «15:60» no es una hora: los minutos van de 0 a 59") },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        SeleccionEstadistica sel = seleccion();
        k.cambia(sel);
        Corrida c(sel, &db());
        ASSERT_TRUE(ejecutaListado(QStringLiteral("VentasPlatosFamiliaExcel"), sel, c.contexto));
        EXPECT_EQ(c.contexto.dialogos, QStringList({ k.aviso }));
        EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
        EXPECT_TRUE(c.contexto.devueltas.isEmpty());
        EXPECT_EQ(c.contexto.ocupado, QList<bool>({ true, false }));
        EXPECT_EQ(c.contexto.progresos.last(), QStringLiteral("0/0"));
    }
    EXPECT_TRUE(QDir(ListadoExcel::carpetaListados())
                    .entryList({ QStringLiteral("*.xlsx") }, QDir::Files)
                    .isEmpty());
}

// Another terminal closes a Z with a gin and its tonic between the workbook's two reads: the
// workbook is its solo run's, no tonic without its gin.
TEST_P(VentasPlatosFamiliaExcelTest, AZBetweenTheTwoReadsSplitsNoLine)
{
    // A site's SQLite file is in WAL mode: readers and the one writer go on together.
    if (!isPostgres()) {
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
    }
    sql(linea(1, 8, 801, "Gin Tonic", "2", "5.50", "0", "22:00:00", nullptr, nullptr, 505));
    const SeleccionEstadistica sel = seleccion();
    Corrida solo(sel, &db());
    ASSERT_TRUE(VentasPlatosFamiliaExcel(sel, solo.contexto).ok());
    ASSERT_TRUE(solo.libro);

    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    seleccion_ventas_interno::entreLecturas = [&] {
        seleccion_ventas_interno::entreLecturas = nullptr;
        platform::Transaction t(*otro);
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(otro->exec(linea(1, 8, 801, "Gin Tonic", "1", "5.50", "0", "23:00:00", nullptr,
                                   nullptr, 505)
                                   .chopped(2))
                        .ok());
        ASSERT_TRUE(t.commit().ok());
    };
    Corrida c(sel, &db());
    ASSERT_TRUE(VentasPlatosFamiliaExcel(sel, c.contexto).ok());
    ASSERT_TRUE(c.libro);
    EXPECT_EQ(volcado(*c.libro), volcado(*solo.libro));
    EXPECT_EQ(articulos(c.libro), QStringList({ "Gin Tonic 2 8.00", "Tónica 2 2.20" }));
}

KUZ_INSTANTIATE_DB_TEST(VentasPlatosFamiliaExcelTest);

} // namespace ventas_platos_familia_excel_tests
