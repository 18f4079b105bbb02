// The user-operation workbooks: the X and Z closings of the log, and every other operation of
// the ticked waiters or of the departments; which rows each condition keeps, the sheet's
// title, headings and lines, and the notices.
#include "ContextoGrabado.h"
#include "CorridaLibro.h"
#include "platform/core/Clock.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;

namespace listados_operaciones_tests {

// Fixture with a log of ten rows over three departments, built so that each condition of the two
// listings has a row to keep and a row to drop: closings, a drawer opening, repeated rows, a row
// outside March and a waiter with no staff record. The tests only change the selection and read
// the sheet back through lineas().
class ListadosOperacionesTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        test::HistoriaVentas(db())
            .departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("1.10"))
            .departamento(3, QStringLiteral("Terraza"), QStringLiteral("1.10"));
        // The last log row carries waiter 9, who is not inserted here. Its line must still be
        // listed, with an empty Camarero cell, as `abril` expects further down.
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (1, 'Ana'), "
                           "(2, 'Luis'), (3, 'Eva');"));
        // An invalid QVariant marks a column the log row leaves without a value; the isValid()
        // tests in the insert depend on it.
        const QVariant n;
        // The Z of 23:10 goes in before the X of 09:05:30 on the same day, so a listing that
        // merely kept the insertion order would fail. The seconds are there to be cut: 09:05:30
        // must read 09:05.
        const struct
        {
            int dia, mes;
            QTime hora;
            const char *operacion;
            int dpto, camarero;
            QVariant mesa, articulo, familia, unidades, ticket, descripcion;
        } log[] = {
            { 2, 3, QTime(23, 10), "REPORT Z", 1, 1, n, n, n, n, n, n },
            { 2, 3, QTime(9, 5, 30), "REPORT X", 1, 1, n, n, n, n, n, n },
            { 2, 3, QTime(10, 0), "APERTURA CAJON", 1, 2, n, n, n, n, n, n },
            { 3, 3, QTime(9, 0), "REPORT X", 2, 2, n, n, n, n, n, n },
            { 3, 3, QTime(9, 0), "REPORT X", 2, 2, n, n, n, n, n, n },
            { 2, 3, QTime(13, 15, 45), "ANULAR LINEA", 1, 2, "7", 12, 3, 1.5, 40, "Caña" },
            { 2, 3, QTime(13, 15, 45), "ANULAR LINEA", 1, 2, "7", 12, 3, 1.5, 40, "Caña" },
            { 2, 3, QTime(12, 0), "CAMBIO MESA", 3, 1, "2", n, n, n, n, n },
            { 2, 3, QTime(11, 0), "ANULAR TICKET", 2, 3, "5", n, n, n, 41, n },
            { 1, 4, QTime(11, 0), "ANULAR TICKET", 2, 9, "5", n, n, n, 42, n },
        };
        for (const auto &o : log) {
            const auto r = db().exec(
                QStringLiteral("INSERT INTO Operaciones_Usuarios (Fecha, Hora, Operacion, "
                               "Departamento, Camarero, Mesa, Articulo, Familia, Unidades, "
                               "Ticket, Descripcion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { QDate(2026, o.mes, o.dia), o.hora, QString::fromUtf8(o.operacion), o.dpto,
                    o.camarero, o.mesa.isValid() ? o.mesa.toString() : QVariant(), o.articulo,
                    o.familia, o.unidades, o.ticket,
                    o.descripcion.isValid() ? QString::fromUtf8(o.descripcion.toByteArray())
                                            : QVariant() });
            // A fatal failure in SetUp keeps the test body from running, so no test compares its
            // lines against a half-filled log.
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        // The titles print this day, 02/04/2026, which lies outside the March period of
        // seleccion(); a title that took its date from the period would show.
        platform::Clock::set(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The clock is static and outlives the test, so the fixed time must not reach the next
        // one.
        platform::Clock::reset();
        DbTest::TearDown();
    }

public:
    static SeleccionEstadistica seleccion()
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("Listados"));
        // Both ends belong to the period. The log row of 1 April falls just outside it and appears
        // only when the dates are cleared.
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
    // Rows 4 on, columns A to `columnas`, as "A|B|...".
    static QStringList lineas(const ListadoExcel &l, int columnas)
    {
        QStringList filas;
        // The title is in row 1 and the headings in row 3, so a sheet without lines ends at row 3
        // and gives an empty list.
        for (int f = 4; f <= l.ultimaFila(); ++f) {
            QStringList c;
            for (int col = 1; col <= columnas; ++col)
                c << l.textoCelda(f, col);
            filas << c.join(u'|');
        }
        return filas;
    }
};

// The closings of the departments and days, by date and time; two equal log rows are two
// lines; no other operation.
TEST_P(ListadosOperacionesTest, TheClosingsOfTheLog)
{
    // An empty box leaves its side open: "2" with an empty end keeps departments 2 and up, here
    // the two equal X rows of Bar.
    const struct
    {
        const char *caso;
        const char *dptoIni;
        const char *dptoFin;
        QStringList esperadas;
    } casos[] = {
        { "every department", "", "",
            { "Restaurante|Ana|REPORT X|02/03/2026|09:05",
                "Restaurante|Ana|REPORT Z|02/03/2026|23:10", "Bar|Luis|REPORT X|03/03/2026|09:00",
                "Bar|Luis|REPORT X|03/03/2026|09:00" } },
        { "the first department alone", "1", "1",
            { "Restaurante|Ana|REPORT X|02/03/2026|09:05",
                "Restaurante|Ana|REPORT Z|02/03/2026|23:10" } },
        { "from the second on", "2", "",
            { "Bar|Luis|REPORT X|03/03/2026|09:00", "Bar|Luis|REPORT X|03/03/2026|09:00" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SeleccionEstadistica sel = seleccion();
        sel.dptoIni = QString::fromLatin1(c.dptoIni);
        sel.dptoFin = QString::fromLatin1(c.dptoFin);
        prueba::CorridaLibro r(QStringLiteral("ListadoOperacionesCierre"), sel, &db());
        ASSERT_TRUE(r.ejecutado);
        ASSERT_TRUE(r.libro);
        // Six columns are read but the expected lines name five, so each needs a closing bar for
        // the empty sixth cell: "Bar|Luis|REPORT X|03/03/2026|09:00" becomes "Bar|Luis|REPORT
        // X|03/03/2026|09:00|".
        EXPECT_EQ(lineas(*r.libro, 6), [&] {
            QStringList l;
            for (const QString &e : c.esperadas)
                l << e + u'|';
            return l;
        }());
        EXPECT_EQ(r.contexto.dialogos, QStringList { QStringLiteral("KUZ: Listado Terminado") });
    }
    // A separate run without department bounds, used for the layout; its four lines are those of
    // the first case.
    prueba::CorridaLibro r(QStringLiteral("ListadoOperacionesCierre"), seleccion(), &db());
    ASSERT_TRUE(r.libro);
    const ListadoExcel &l = *r.libro;
    EXPECT_EQ(l.textoCelda(1, 1), QStringLiteral("LISTADO OPERACIONES CIERRE   02/04/2026"));
    // The title is centred over columns 1 to 5, the ones with a heading, and the centring must
    // stop there.
    EXPECT_TRUE(l.formato(1, 5).centraSeleccion);
    EXPECT_FALSE(l.formato(1, 6).centraSeleccion);
    // The format is compared by position, so a new or moved field in FormatoCelda changes what
    // this line checks.
    EXPECT_EQ(l.formato(1, 1), (FormatoCelda { true, LibroListado::kRojo, 14, true, false, true }));
    EXPECT_EQ(lineas(*r.libro, 6).size(), 4);
    QStringList encabezados;
    for (int c = 1; c <= 6; ++c)
        encabezados << l.textoCelda(3, c);
    EXPECT_EQ(
        encabezados.join(u'|'), QStringLiteral("Departamento|Camarero|Operacion|Fecha|Hora|"));
    // The borders reach one column past the last heading: the sixth heading cell is empty, yet
    // bordered.
    EXPECT_TRUE(l.formato(3, 6).bordes);
    EXPECT_EQ(l.anchos(), (std::map<int, double> { { 1, 18 }, { 2, 18 }, { 3, 35 } }));
    // The day in row 4 must be kept as a date and not as text; the text comparison above could not
    // tell the two apart.
    EXPECT_EQ(l.celdas().at({ 4, 4 }).tipo, TipoCelda::Fecha);
    r.guardadoIgual();
}

// The other operations: of the ticked waiters in every department, whatever the boxes hold;
// of the departments when none is ticked; every row of the log but the closings and the
// drawer openings when nothing bounds it. Equal rows are one line.
TEST_P(ListadosOperacionesTest, TheOtherOperationsOfWaitersOrDepartments)
{
    // The log holds this row twice, and one line is expected, whereas the closings keep both
    // copies.
    const QString anular
        = QStringLiteral("Restaurante|Luis|ANULAR LINEA|02/03/2026|13:15|7|12|3|1.5|40|Caña");
    const QString ticket = QStringLiteral("Bar|Eva|ANULAR TICKET|02/03/2026|11:00|5||||41|");
    const QString mesa = QStringLiteral("Terraza|Ana|CAMBIO MESA|02/03/2026|12:00|2|||||");
    const QString abril = QStringLiteral("Bar||ANULAR TICKET|01/04/2026|11:00|5||||42|");
    // Lines come by department code, not by name or day: with no bound the Bar row of 1 April
    // stands before the Terraza row of 2 March, and Restaurante before Bar.
    const struct
    {
        const char *caso;
        QList<int> camareros;
        const char *dptoIni;
        bool sinFechas;
        QStringList esperadas;
    } casos[] = {
        { "waiters 2 and 1 ticked, the boxes ignored", { 2, 1 }, "3", false, { anular, mesa } },
        { "no waiter, departments from 2", {}, "2", false, { ticket, mesa } },
        { "no bound at all", {}, "", true, { anular, ticket, abril, mesa } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SeleccionEstadistica sel = seleccion();
        sel.dptoIni = sel.dptoFin = QString::fromLatin1(c.dptoIni);
        // With waiters ticked both boxes hold "3", yet the Restaurante line must appear, which
        // proves them ignored. Without waiters the end box is cleared, so "2" is only a lower
        // bound.
        if (!c.camareros.isEmpty()) {
            sel.filtro = FiltroEstadistica::PorCamarero;
            sel.camarerosMarcados = c.camareros;
        } else {
            sel.dptoFin.clear();
        }
        if (c.sinFechas)
            sel.fechaIni = sel.fechaFin = std::nullopt;
        prueba::CorridaLibro r(QStringLiteral("ListadosOperacionesCamareros"), sel, &db());
        ASSERT_TRUE(r.libro);
        EXPECT_EQ(lineas(*r.libro, 11), c.esperadas)
            << lineas(*r.libro, 11).join(u'\n').toStdString();
    }
    prueba::CorridaLibro r(QStringLiteral("ListadosOperacionesCamareros"), seleccion(), &db());
    ASSERT_TRUE(r.libro);
    const ListadoExcel &l = *r.libro;
    EXPECT_EQ(l.textoCelda(1, 1), QStringLiteral("LISTADO OPERACIONES CAMAREROS   02/04/2026"));
    QStringList encabezados;
    for (int c = 1; c <= 11; ++c)
        encabezados << l.textoCelda(3, c);
    EXPECT_EQ(encabezados.join(u'|'),
        QStringLiteral("Departamento|Camarero|Operacion|Fecha|Hora|Mesa|Cod.Articulo|Cod.Familia|"
                       "Unidades|Ticket|Descripcion"));
    EXPECT_TRUE(l.formato(3, 6).bordes);
    // The border block ends at the sixth column in this listing too, although its headings run to
    // the eleventh; from the seventh on they are neither bordered nor bold.
    EXPECT_FALSE(l.formato(3, 7).bordes || l.formato(3, 7).negrita);
    EXPECT_EQ(r.contexto.dialogos, QStringList { QStringLiteral("KUZ: Listado Terminado") });
    r.guardadoIgual();
}

// Nothing found: the notice, no closing message, and the workbook with its title and headings.
TEST_P(ListadosOperacionesTest, NothingFoundKeepsTheHeadings)
{
    for (const char *item : { "ListadoOperacionesCierre", "ListadosOperacionesCamareros" }) {
        SCOPED_TRACE(item);
        SeleccionEstadistica sel = seleccion();
        // One day after the last row of the log, so both listings find nothing although the
        // selection itself is valid.
        sel.fechaIni = sel.fechaFin = QDate(2026, 5, 1);
        prueba::CorridaLibro r(QString::fromLatin1(item), sel, &db());
        ASSERT_TRUE(r.libro);
        EXPECT_EQ(r.contexto.dialogos,
            QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
        EXPECT_EQ(r.libro->ultimaFila(), 3);
        EXPECT_EQ(r.libro->textoCelda(3, 1), QStringLiteral("Departamento"));
        // Even without lines the workbook is handed to the desktop once, unlike the refused
        // selections below.
        EXPECT_EQ(r.falsos.argumentos(QStringLiteral("xdg-open")).size(), 1);
    }
    // A box that is no number, an end before the start: refused, no workbook.
    for (int caso = 0; caso < 2; ++caso) {
        SeleccionEstadistica sel = seleccion();
        // Case 0 spoils only the start box and leaves the dates good; case 1 ends on 1 February,
        // before the start on 1 March. Each refusal thus has a single cause.
        if (caso == 0)
            sel.dptoIni = QStringLiteral("x");
        else
            sel.fechaFin = QDate(2026, 2, 1);
        prueba::CorridaLibro r(QStringLiteral("ListadoOperacionesCierre"), sel, &db());
        EXPECT_FALSE(r.libro);
        // Fatal on purpose of the next line: front() on an empty list is undefined.
        ASSERT_EQ(r.contexto.dialogos.size(), 1);
        EXPECT_TRUE(r.contexto.dialogos.front().startsWith(QStringLiteral("Aviso: ")));
    }
}

// The TEST_P bodies run only once their suite is instantiated; without this line they would not be
// executed.
KUZ_INSTANTIATE_DB_TEST(ListadosOperacionesTest);

} // namespace listados_operaciones_tests
