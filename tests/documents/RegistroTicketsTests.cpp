// The detailed register workbook of the history window over closed lines: the sheet of two
// departments (a document of department 2 reusing department 1's last number), the kinds and
// departments it keeps, the empty period, and the saved file read back.
#include "CorridaAnalisis.h"
#include "documents/RegistroTickets.h"
#include "documents/SeleccionAnalisis.h"
#include "stats/listado/ListadoExcel.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::documents;
using namespace kuz::stats;
using Corrida = kuz::documents::prueba_libros::CorridaAnalisis;

namespace registro_tickets_tests {

const QDate kDesde(2026, 3, 31);
const QDate kHasta(2026, 4, 1);
const QString kSinDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

class RegistroTicketsTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        terminal::Param.nCodDpto = 1;
        test::HistoriaVentas h(db());
        h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("1.10"))
            .familia(1, QStringLiteral("Cafés"))
            .producto(1, 1, QStringLiteral("Café"))
            .producto(1, 2, QStringLiteral("Tostada"))
            .formaPago(1, 2, QStringLiteral("Tarjeta"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(2, 1, QStringLiteral("Efectivo"))
            .formaPago(2, 3, QStringLiteral("Bar Visa"));
        // Department 1: ticket 6 of two lines, ticket 7 paid 30,00 + 12,50 (its second slot's
        // method is none of the department's), a line of a product that is gone, a delivery
        // note, and lines either side of the period.
        linea(h,
            { .desc = "sin azúcar",
                .unidades = 2,
                .importe = "1.20",
                .tiquet = 6,
                .pagos = { { 1, "4.90" } } });
        linea(h, { .codigo = 2, .importe = "2.50", .tiquet = 6, .pagos = { { 1, "4.90" } } });
        linea(h, { .tiquet = 7, .pagos = { { 1, "30.00" }, { 9, "12.50" } } });
        linea(h, { .codigo = 9, .tiquet = 8, .pagos = { { 1, "5.00" } } });
        linea(h, { .tiquet = 0, .albaran = 3, .pagos = { { 1, "1.20" } } });
        linea(h, { .tiquet = 5, .fecha = QDate(2026, 3, 30), .pagos = { { 1, "9.00" } } });
        linea(h, { .tiquet = 9, .fecha = QDate(2026, 4, 2), .pagos = { { 1, "9.00" } } });
        // Department 2 starts at ticket 7 too: 0,10 + 0,20 over two lines, and a delivery note
        // of the same number as department 1's.
        for (int n = 0; n < 2; ++n)
            linea(h,
                { .dpto = 2,
                    .tiquet = 7,
                    .fecha = kHasta,
                    .pagos = { { 3, "0.10" }, { 1, "0.20" } } });
        linea(h,
            { .dpto = 2, .tiquet = 0, .albaran = 3, .fecha = kHasta, .pagos = { { 1, "1.20" } } });
    }

    struct Linea
    {
        int dpto = 1;
        int codigo = 1;
        const char *desc = "";
        int unidades = 1;
        const char *importe = "1.20";
        int tiquet = 1;
        int albaran = 0;
        QDate fecha = kDesde;
        QList<std::pair<int, const char *>> pagos;
    };

    // A closed line; the slots' amounts with VAT are the ones given, the net ones the same.
    static void linea(test::HistoriaVentas &h, const Linea &l)
    {
        test::LineaVenta v;
        v.departamento = l.dpto;
        v.familia = 1;
        v.codigo = l.codigo;
        v.descripcion = QStringLiteral("linea");
        v.desc = QString::fromUtf8(l.desc);
        v.unidades = l.unidades;
        v.importe = QString::fromLatin1(l.importe);
        v.nTiquet = l.tiquet;
        v.albaran = l.albaran;
        v.fecha = l.fecha;
        v.hora = QTime(23, 59);
        v.comensales = 2;
        for (const auto &[fp, imp] : l.pagos) {
            v.pagos << std::make_pair(fp, QString::fromLatin1(imp));
            v.pagosIva << QString::fromLatin1(imp);
        }
        h.cerrada(v);
    }

    static SeleccionAnalisis sel(const char *tipo = "Tickets", const char *dpto = "")
    {
        SeleccionAnalisis s;
        s.cFecha = kDesde;
        s.cFechaFin = kHasta;
        s.cCodDpto = QString::fromLatin1(dpto);
        s.CmbTipo = QString::fromLatin1(tipo);
        return s;
    }

    // The register of `s` on a real workbook.
    std::unique_ptr<Corrida> corre(const SeleccionAnalisis &s)
    {
        return std::make_unique<Corrida>(
            &RegistroTicketsExcel, s, db(), QStringLiteral("RegistroTickets"));
    }
};

QString vacias(int n)
{
    return QString(n, u'|');
}

// Two departments: heading, lines (date and number on a document's first row only), eleven
// subtotal rows, the next heading right below, two empty rows, the last subtotals, the total
// of every document. Department 2's ticket 7 is a document of its own although department 1
// ended at 7: dated, numbered, summed.
TEST_P(RegistroTicketsTest, TwoDepartmentsSheet)
{
    const auto c = corre(sel());
    ASSERT_TRUE(c->libro);
    const ListadoExcel &l = *c->libro;
    EXPECT_EQ(l.textoCelda(3, 1), QStringLiteral("REGISTRO TICKETS KUZ DETALLADO"));
    EXPECT_EQ(l.textoCelda(5, 1), QStringLiteral("Dpto  Del: Todos al: Todos"));
    EXPECT_EQ(l.textoCelda(6, 1), QStringLiteral("Fecha Del: 31/03/2026 al: 01/04/2026"));
    EXPECT_TRUE(l.formato(19, 1).centraSeleccion);
    EXPECT_FALSE(l.formato(20, 1).centraSeleccion);
    EXPECT_EQ(l.anchos().at(3), 40);
    const QString ceros = QStringLiteral("0.00||0.00||0.00|");
    QStringList esperado {
        "Fecha|Factura|Producto|Hab|Mesa|Hora|Uni.|Importe|Total|F.Pago|Total|F.Pago|Total|"
        "F.Pago|Total|F.Pago|Total|F.Pago|Paxs",
        "Restaurante" + vacias(18),
        "31/03/2026|6|sin azúcar(Café)||1|23:59|2|1.20|4.90|Efectivo|0.00||" + ceros + "|2",
        "||Tostada||1|23:59|1|2.50|4.90|Efectivo|0.00||" + ceros + "|2",
        "31/03/2026|7|Café||1|23:59|1|1.20|30.00|Efectivo|12.50||" + ceros + "|2",
        "Efectivo:|34.90" + vacias(17),
        "Tarjeta:|0.00" + vacias(17),
    };
    for (int i = 0; i < 9; ++i)
        esperado << vacias(18);
    esperado << "Bar" + vacias(18);
    for (const char *primeras : { "01/04/2026|7|", "||" })
        esperado << QString::fromUtf8(primeras)
                + "Café||1|23:59|1|1.20|0.10|Bar Visa|0.20|Efectivo|" + ceros + "|2";
    esperado << vacias(18) << vacias(18) << "Efectivo:|0.20" + vacias(17)
             << "Tarjeta:|0.00" + vacias(17);
    for (int i = 0; i < 9; ++i)
        esperado << vacias(18);
    esperado << "Total facturado _____ |47.70" + vacias(17);
    EXPECT_EQ(stats::prueba::volcado(l, 19), esperado);
    // Formats: the headings bordered, the heading rows bold to I, the subtotal labels red.
    EXPECT_TRUE(l.formato(8, 19).bordes);
    EXPECT_TRUE(l.formato(9, 9).negrita);
    EXPECT_FALSE(l.formato(9, 10).negrita);
    EXPECT_TRUE(l.formato(24, 1).negrita);
    // Row 13 lies inside the header's A1:A19 centring.
    EXPECT_EQ(
        l.formato(13, 1), (FormatoCelda { true, LibroListado::kRojo, 12, true, false, true }));
    EXPECT_EQ(c->contexto.dialogos, QStringList { QStringLiteral("Aviso: Fichero generado") });
}

// Which documents each kind and department keeps: their numbers in column B, in order.
TEST_P(RegistroTicketsTest, KindsAndDepartments)
{
    struct Caso
    {
        const char *tipo;
        const char *dpto;
        QStringList numeros;
        const char *lineaDptos;
    };
    const Caso casos[] = {
        { "Tickets", "", { "6", "7", "7" }, "Dpto  Del: Todos al: Todos" },
        { "Tickets", "2", { "7" }, "Dpto  Del: 2 al: 2" },
        { "Albaranes", "", { "3", "3" }, "Dpto  Del: Todos al: Todos" },
        { "Albaranes", "1", { "3" }, "Dpto  Del: 1 al: 1" },
        // Every document, numbered and summed as tickets are.
        { "Invitaciones", "1", { "3", "6", "7" }, "Dpto  Del: 1 al: 1" },
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::string(k.tipo) + " " + k.dpto);
        const auto c = corre(sel(k.tipo, k.dpto));
        ASSERT_TRUE(c->libro);
        QStringList numeros;
        for (int f = 10; f <= c->libro->ultimaFila(); ++f)
            if (!c->libro->textoCelda(f, 2).isEmpty() && !c->libro->textoCelda(f, 3).isEmpty())
                numeros << c->libro->textoCelda(f, 2);
        EXPECT_EQ(numeros, k.numeros);
        EXPECT_EQ(c->libro->textoCelda(5, 1), QString::fromLatin1(k.lineaDptos));
    }
}

// A period without lines, and one whose lines all lack their product: the notice, no
// workbook, no file.
TEST_P(RegistroTicketsTest, EmptyPeriodTellsAndWritesNothing)
{
    SeleccionAnalisis vacio = sel();
    vacio.cFecha = vacio.cFechaFin = QDate(2026, 5, 1);
    SeleccionAnalisis sinProducto = sel();
    sinProducto.cFecha = sinProducto.cFechaFin = QDate(2026, 3, 31);
    sql(QStringLiteral("DELETE FROM Productos"));
    for (const SeleccionAnalisis &s : { vacio, sinProducto }) {
        const auto c = corre(s);
        EXPECT_EQ(c->contexto.dialogos, QStringList { kSinDatos });
        EXPECT_TRUE(c->contexto.titulosLibro.isEmpty());
        EXPECT_TRUE(c->falsos.argumentos(QStringLiteral("xdg-open"), 0).isEmpty());
    }
}

// The file saved holds the grid's cells as they are.
TEST_P(RegistroTicketsTest, SavedAndReadBack)
{
    const auto c = corre(sel());
    auto guardadas = c->guardadas(50);
    EXPECT_EQ(guardadas[QStringLiteral("A3")], QStringLiteral("REGISTRO TICKETS KUZ DETALLADO"));
    EXPECT_EQ(guardadas[QStringLiteral("S8")], QStringLiteral("Paxs"));
    EXPECT_EQ(guardadas[QStringLiteral("C10")], QStringLiteral("sin azúcar(Café)"));
}

KUZ_INSTANTIATE_DB_TEST(RegistroTicketsTest);

} // namespace registro_tickets_tests
