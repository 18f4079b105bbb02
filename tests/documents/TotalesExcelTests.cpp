// The invoice totals workbook of the history window over the work table: two departments'
// blocks (a document paid in two slots on two rows, a tip in the totals only, a slot whose
// method is none of the department's), the summaries and the note; the numbering by delivery
// note; a selection without documents; the saved file read back.
#include "CorridaAnalisis.h"
#include "documents/SeleccionAnalisis.h"
#include "documents/TablaPP.h"
#include "documents/TotalesExcel.h"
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

namespace totales_excel_tests {

const QDate kDia(2026, 3, 31);

class TotalesExcelTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        terminal::Param.nCodDpto = 1;
        terminal::cMonedaDpto = QStringLiteral("EUR");
        test::HistoriaVentas h(db());
        h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("1.10"))
            .familia(1, QStringLiteral("Cafés"))
            .producto(1, 1, QStringLiteral("Café"))
            .formaPago(1, 2, QStringLiteral("Tarjeta"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(2, 1, QStringLiteral("Efectivo"))
            .formaPago(2, 3, QStringLiteral("Bar Visa"));
        linea(h, { .importe = "42.50", .tiquet = 7, .pagos = { { 1, "30.00" }, { 2, "12.50" } } });
        linea(h, { .importe = "20.00", .tiquet = 8, .tips = "2.00", .pagos = { { 1, "20.00" } } });
        // Department 2's ticket 7: 0,10 + 0,20, the second slot's method none of its own.
        for (const char *imp : { "0.10", "0.20" })
            linea(h,
                { .dpto = 2,
                    .importe = imp,
                    .tiquet = 7,
                    .pagos = { { 3, "0.10" }, { 9, "0.20" } } });
        linea(h,
            { .dpto = 2,
                .importe = "4.00",
                .tiquet = 0,
                .albaran = 4,
                .pagos = { { 1, "4.00" } } });
    }

    struct Linea
    {
        int dpto = 1;
        const char *importe = "1.00";
        int tiquet = 1;
        int albaran = 0;
        const char *mesa = "1";
        const char *tips = "";
        QList<std::pair<int, const char *>> pagos;
    };

    static void linea(test::HistoriaVentas &h, const Linea &l)
    {
        test::LineaVenta v;
        v.departamento = l.dpto;
        v.familia = 1;
        v.codigo = 1;
        v.importe = QString::fromLatin1(l.importe);
        v.nTiquet = l.tiquet;
        v.albaran = l.albaran;
        v.mesa = QString::fromLatin1(l.mesa);
        v.fecha = kDia;
        v.tips = QString::fromLatin1(l.tips);
        for (const auto &[fp, imp] : l.pagos)
            v.pagos << std::make_pair(fp, QString::fromLatin1(imp));
        h.cerrada(v);
    }

    static SeleccionAnalisis sel(const char *dpto = "", bool albaran = false)
    {
        SeleccionAnalisis s;
        s.cFecha = s.cFechaFin = kDia;
        s.cCodDpto = QString::fromLatin1(dpto);
        s.cAlbaran = albaran;
        s.cImp = QStringLiteral("<< Excel >>");
        return s;
    }

    // "Ver Datos" fills PP, then the workbook of `s` on a real workbook.
    std::unique_ptr<Corrida> corre(const SeleccionAnalisis &s)
    {
        EXPECT_TRUE(creaPP(db()).ok());
        const platform::Status lleno = llenaPP(db(), s);
        EXPECT_TRUE(lleno.ok()) << lleno.error().toStdString();
        return std::make_unique<Corrida>(
            &ImprimeTotalesExcel, s, db(), QStringLiteral("ImprimeTotalesExcel"));
    }
};

// Rows 1 to the last, columns A to H.
QStringList hoja(const ListadoExcel &l)
{
    QStringList filas;
    for (int f = 1; f <= l.ultimaFila(); ++f) {
        QStringList celdas;
        for (int c = 1; c <= 8; ++c)
            celdas << l.textoCelda(f, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

QStringList vacias(int n)
{
    return QStringList(n, QString(7, u'|'));
}

TEST_P(TotalesExcelTest, TwoDepartmentsSheet)
{
    const auto c = corre(sel());
    ASSERT_TRUE(c->libro);
    const QString encabezados = QStringLiteral("Fact. |Hab.|Nombre|Forma Pago|Total|Mesa|Total|");
    QStringList esperado;
    // Departments in the order of their names.
    esperado << "Bar|||||||" << vacias(2) << encabezados << "7|||Bar Visa|0.10|||"
             << "||||0.20|1|0.30|" << vacias(2) << "Efectivo:|0.00||||||"
             << "Tarjeta:|0.00||||||" << vacias(9) << "Total (Bar)_____ |0.30||||||" << vacias(2)
             << "Restaurante|||||||" << vacias(2) << encabezados
             << "7|||Efectivo|30.00|||"
             // The second slot's row carries the table and the total.
             << "|||Tarjeta|12.50|1|42.50|"
             << "8|||Efectivo|20.00|1|20.00|" << vacias(2) << "Efectivo:|50.00||||||"
             << "Tarjeta:|12.50||||||"
             << vacias(9)
             // The tip of 2,00 counts in the totals only.
             << "Total (Restaurante)_____ |64.50||||||"
             << "Efectivo:|50.00||||||"
             << "Tarjeta:|12.50||||||" << vacias(9) << "Total Listado_____ |64.80||||||"
             << vacias(1) << "||Nota: Importes sin I.V.A. incluído|||||";
    EXPECT_EQ(hoja(*c->libro).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    const ListadoExcel &l = *c->libro;
    EXPECT_EQ(l.formato(1, 1), (FormatoCelda { true, LibroListado::kAzul, 12, true }));
    EXPECT_TRUE(l.formato(1, 8).negrita);
    EXPECT_EQ(l.formato(4, 1), (FormatoCelda { true, 0, 12, true, true }));
    EXPECT_TRUE(l.formato(4, 8).bordes);
    EXPECT_FALSE(l.formato(4, 9).bordes);
    EXPECT_EQ(l.formato(23, 1).color, LibroListado::kAzul);
}

// The numbering follows "Tipos de Pago": with a department chosen its delivery notes are
// listed too, numbered by their note when ticked (a ticket then shows its note, 0).
TEST_P(TotalesExcelTest, NumberedByTicketOrDeliveryNote)
{
    struct Caso
    {
        bool albaran;
        const char *encabezado;
        QStringList numeros;
    };
    const Caso casos[] = {
        { false, "Fact. ", { "0", "7" } },
        { true, "Alb. ", { "4", "0" } },
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.albaran);
        const auto c = corre(sel("2", k.albaran));
        ASSERT_TRUE(c->libro);
        EXPECT_EQ(c->libro->textoCelda(4, 1), QString::fromLatin1(k.encabezado));
        QStringList numeros;
        for (int f = 5;
             !c->libro->textoCelda(f, 4).isEmpty() || !c->libro->textoCelda(f, 5).isEmpty(); ++f)
            if (!c->libro->textoCelda(f, 1).isEmpty())
                numeros << c->libro->textoCelda(f, 1);
        EXPECT_EQ(numeros, k.numeros);
    }
}

// Every department and only delivery notes in the period: the sheet stays empty.
TEST_P(TotalesExcelTest, OnlyDeliveryNotesLeaveTheSheetEmpty)
{
    sql(QStringLiteral("DELETE FROM TiraZ WHERE N_Tiquet <> 0"));
    const auto c = corre(sel());
    ASSERT_TRUE(c->libro);
    EXPECT_EQ(c->libro->ultimaFila(), 0);
    EXPECT_TRUE(c->contexto.dialogos.isEmpty());
}

TEST_P(TotalesExcelTest, SavedAndReadBack)
{
    const auto c = corre(sel());
    auto guardadas = c->guardadas(20);
    EXPECT_EQ(guardadas[QStringLiteral("A23")], QStringLiteral("Restaurante"));
    EXPECT_EQ(
        guardadas[QStringLiteral("C57")], QStringLiteral("Nota: Importes sin I.V.A. incluído"));
}

KUZ_INSTANTIATE_DB_TEST(TotalesExcelTest);

} // namespace totales_excel_tests
