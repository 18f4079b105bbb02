// "Listado Descuentos x Segmento" over the closed history, as text and as a workbook: one line
// per discounted document with its paid total, percentage, discount amount and segment.
#include "ContextoGrabado.h"
#include "platform/core/Clock.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listados/ListadoDescuentoSegmentos.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::stats;

namespace listado_descuento_segmentos_tests {

QByteArray R(const char *x, int n)
{
    return ListadoTexto::fit(QString::fromUtf8(x), QStringLiteral("D"), n) + ' ';
}
const QByteArray kCinco(5, ' ');

class DescuentosSegmento : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Department 1 with prices including 10 % VAT (F 1.10); department 2 without (F 0.10).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 2, 10);\n"
            "INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO) VALUES (1, 'Socio'), (2, 'Grupo');\n"));
        Clock::set(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    }
    void TearDown() override
    {
        Clock::set({});
        DbTest::TearDown();
    }

public:
    // One closed line of a document: its payments with tax, discounts and segment, and its
    // amount before any discount.
    void linea(int dpto, int tiquet, int albaran, const char *imp0, const char *imp1,
        const char *dto, const char *club, int segmento, const char *importe = "1")
    {
        sql(QStringLiteral("INSERT INTO TiraZ (Departamento, N_Tiquet, Albaran, FechaHotel, "
                           "Unidades, Importe, Imp0Iva, Imp1Iva, Dto, DtoClub, DtoPersonal, "
                           "ID_SegmentoVenta) VALUES (%1, %2, %3, '2026-03-14', 1, %9, %4, %5, "
                           "%6, %7, 0, %8);\n")
                .arg(dpto)
                .arg(tiquet)
                .arg(albaran)
                .arg(QString::fromLatin1(imp0), QString::fromLatin1(imp1), QString::fromLatin1(dto),
                    QString::fromLatin1(club))
                .arg(segmento)
                .arg(QString::fromLatin1(importe)));
    }

    // What the charge stored for the last line written: whether it takes no percentage, and
    // its share of the ticket's discount (NULL for none stored).
    void cobrada(int noAplica, const char *dtoLinea)
    {
        sql(QStringLiteral("UPDATE TiraZ SET NoAplicaDto = %1, DtoLinea = %2 "
                           "WHERE ID = (SELECT MAX(ID) FROM TiraZ);\n")
                .arg(noAplica)
                .arg(QString::fromLatin1(dtoLinea)));
    }

    // The tip the payments of the last line written carry.
    void propina(const char *tips)
    {
        sql(QStringLiteral("UPDATE TiraZ SET Tips = %1 WHERE ID = (SELECT MAX(ID) FROM TiraZ);\n")
                .arg(QString::fromLatin1(tips)));
    }

    SeleccionEstadistica seleccion(int dpto, const char *destino)
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromLatin1(destino));
        sel.dptoIni = sel.dptoFin = QString::number(dpto);
        sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
        sel.fechaIni = sel.fechaFin = QDate(2026, 3, 14);
        return sel;
    }

    // The text form of department `dpto`, as the viewer receives it, in lines.
    QList<QByteArray> lista(int dpto)
    {
        const SeleccionEstadistica sel = seleccion(dpto, "<< Por Pantalla >>");
        prueba::ContextoGrabado c(sel, &db());
        const Status st = ListadoDescuentoSegmentos(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        if (!c.pantallas.isEmpty()) {
            EXPECT_EQ(
                c.pantallas.front().first, QStringLiteral("LISTADO DE DESCUENTOS x SEGMENTO"));
        }
        return c.lineasPantalla();
    }
};

TEST_P(DescuentosSegmento, EachDocumentsLineAndTheTotals)
{
    const struct
    {
        const char *caso;
        int dpto;
        std::function<void(DescuentosSegmento &)> filas;
        QByteArray linea, totales;
    } casos[] = {
        { "two payment slots, no discount but its segment", 1,
            [](DescuentosSegmento &t) { t.linea(1, 20, 0, "60", "40", "0", "0.01", 1); },
            kCinco + R("20", 11) + R("14/03/2026", 11) + R("100,00", 8) + R("0 %", 14)
                + R("0,01", 11) + R("Socio", 18),
            kCinco + "Totales:" + R("100,00", 28) + R("0,01", 22) },
        { "D 10 of a ticket at zero, F 0.10", 2,
            [](DescuentosSegmento &t) { t.linea(2, 21, 0, "0", "0", "10", "0", 2, "0"); },
            kCinco + R("21", 11) + R("14/03/2026", 11) + R("0,00", 8) + R("10 %", 14)
                + R("10,00", 11) + R("Grupo", 18),
            kCinco + "Totales:" + R("0,00", 28) + R("0,00", 22) },
        // 110,00 less 10 % was paid 99,00: 11,00 given off, not 10 % of what was paid.
        { "D 10 at F 1.10: paid 99,00, not taken off again", 1,
            [](DescuentosSegmento &t) { t.linea(1, 22, 0, "99", "0", "10", "0", 1, "110"); },
            kCinco + R("22", 11) + R("14/03/2026", 11) + R("99,00", 8) + R("10 %", 14)
                + R("11,00", 11) + R("Socio", 18),
            kCinco + "Totales:" + R("99,00", 28) + R("11,00", 22) },
        // Prices without VAT: 100,00 less 10 % is 90,00, paid 99,00 with its VAT; 11,00 of
        // what was paid was given off, not the 10,00 of the lines.
        { "D 10 at F 0.10: the lines in what was paid's terms", 2,
            [](DescuentosSegmento &t) { t.linea(2, 29, 0, "99", "0", "10", "0", 2, "100"); },
            kCinco + R("29", 11) + R("14/03/2026", 11) + R("99,00", 8) + R("10 %", 14)
                + R("11,00", 11) + R("Grupo", 18),
            kCinco + "Totales:" + R("99,00", 28) + R("11,00", 22) },
        // 0,30 less 50 % is 0,15 net, paid 0,17 with its VAT: of the 0,33 the lines came to with
        // it, 0,16 was given off (not 50 % of 0,33, 0,17, a cent more than the lines).
        { "D 50 of 0,30 at F 0.10: the percentage taken as the charge takes it", 2,
            [](DescuentosSegmento &t) { t.linea(2, 34, 0, "0.17", "0", "50", "0", 2, "0.30"); },
            kCinco + R("34", 11) + R("14/03/2026", 11) + R("0,17", 8) + R("50 %", 14)
                + R("0,16", 11) + R("Grupo", 18),
            kCinco + "Totales:" + R("0,17", 28) + R("0,16", 22) },
        // The club discount is kept as the lines are, net of VAT, and taken after the
        // percentage: 105,00 less 10 % is 94,50, less 5,00 89,50, paid 98,45; 17,05 of the
        // 115,50 with VAT was given off.
        { "D 10 and a club 5 at F 0.10", 2,
            [](DescuentosSegmento &t) { t.linea(2, 33, 0, "98.45", "0", "10", "5", 2, "105"); },
            kCinco + R("33", 11) + R("14/03/2026", 11) + R("98,45", 8) + R("10 %", 14)
                + R("17,05", 11),
            kCinco + "Totales:" + R("98,45", 28) + R("17,05", 22) },
        { "only a club 3,50 at F 0.10: 3,85 of what was paid", 2,
            [](DescuentosSegmento &t) { t.linea(2, 32, 0, "18.15", "0", "0", "3.5", 2, "20"); },
            kCinco + R("32", 11) + R("14/03/2026", 11) + R("18,15", 8) + R("0 %", 14)
                + R("3,85", 11) + R("Grupo", 18),
            kCinco + "Totales:" + R("18,15", 28) + R("3,85", 22) },
        // The card paid 101,00 carrying a tip of 2,00: 99,00 of it was the sale.
        { "D 10 at F 1.10 with a tip: no sale", 1,
            [](DescuentosSegmento &t) {
                t.linea(1, 31, 0, "0", "101", "10", "0", 1, "110");
                t.propina("2");
            },
            kCinco + R("31", 11) + R("14/03/2026", 11) + R("99,00", 8) + R("10 %", 14)
                + R("11,00", 11) + R("Socio", 18),
            kCinco + "Totales:" + R("99,00", 28) + R("11,00", 22) },
        // 0,10 + 0,20 at half price was paid 0,15: the payment is already less the discount,
        // and 0,15 was given off (not 0,08).
        { "D 50 paid 0,15 at F 1.10: what was paid", 1,
            [](DescuentosSegmento &t) {
                t.linea(1, 25, 0, "0.15", "0", "50", "0", 1, "0.10");
                t.linea(1, 25, 0, "0.15", "0", "50", "0", 1, "0.20");
            },
            kCinco + R("25", 11) + R("14/03/2026", 11) + R("0,15", 8) + R("50 %", 14)
                + R("0,15", 11) + R("Socio", 18),
            kCinco + "Totales:" + R("0,15", 28) + R("0,15", 22) },
        // 10 % of 64,85 is 6,485: the charge took 6,49 off and 58,36 was paid.
        { "D 10 of 64,85 paid 58,36 at F 1.10", 1,
            [](DescuentosSegmento &t) { t.linea(1, 26, 0, "58.36", "0", "10", "0", 1, "64.85"); },
            kCinco + R("26", 11) + R("14/03/2026", 11) + R("58,36", 8) + R("10 %", 14)
                + R("6,49", 11) + R("Socio", 18),
            kCinco + "Totales:" + R("58,36", 28) + R("6,49", 22) },
        // 10 % of 12,35 is 1,235: the charge stored 11,11 for the dish, the 3,00 kept whole;
        // the document's two segments share one discount.
        { "D 10 with the shares the charge stored", 1,
            [](DescuentosSegmento &t) {
                t.linea(1, 28, 0, "14.11", "0", "10", "0", 1, "12.35");
                t.cobrada(0, "11.11");
                t.linea(1, 28, 0, "14.11", "0", "10", "0", 2, "3");
                t.cobrada(1, "3");
            },
            kCinco + R("28", 11) + R("14/03/2026", 11) + R("14,11", 8) + R("10 %", 14)
                + R("1,24", 11) + R("Socio", 18),
            kCinco + "Totales:" + R("14,11", 28) + R("1,24", 22) },
        // The wine takes no discount: 10 % of the 50,00 of the dish alone, as charged.
        { "D 10 with a line that takes none", 1,
            [](DescuentosSegmento &t) {
                t.linea(1, 27, 0, "65", "0", "10", "0", 1, "50");
                t.linea(1, 27, 0, "65", "0", "10", "0", 1, "20");
                t.cobrada(1, "NULL");
            },
            kCinco + R("27", 11) + R("14/03/2026", 11) + R("65,00", 8) + R("10 %", 14)
                + R("5,00", 11) + R("Socio", 18),
            kCinco + "Totales:" + R("65,00", 28) + R("5,00", 22) },
        { "only a club 2,00", 1,
            [](DescuentosSegmento &t) { t.linea(1, 23, 0, "30", "0", "0", "2", 2); },
            kCinco + R("23", 11) + R("14/03/2026", 11) + R("30,00", 8) + R("0 %", 14)
                + R("2,00", 11) + R("Grupo", 18),
            kCinco + "Totales:" + R("30,00", 28) + R("2,00", 22) },
        { "a total of nine characters is cut to eight", 2,
            [](DescuentosSegmento &t) { t.linea(2, 24, 0, "987654.32", "0", "0", "1", 1); },
            kCinco + R("24", 11) + R("14/03/2026", 11) + R("987654,3", 8) + R("0 %", 14)
                + R("1,10", 11) + R("Socio", 18),
            kCinco + "Totales:" + R("987654,32", 28) + R("1,10", 22) },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        c.filas(*this);
        const QList<QByteArray> l = lista(c.dpto);
        EXPECT_TRUE(l.contains(c.linea)) << QByteArray(l.join('\n')).toStdString();
        const qsizetype i = l.indexOf(c.totales);
        ASSERT_GT(i, 0) << QByteArray(l.join('\n')).toStdString();
        EXPECT_EQ(l[i - 1], kCinco + QByteArray(70, '-'));
        EXPECT_EQ(l[i + 1], kCinco + QByteArray(70, '-'));
        EXPECT_EQ(l[i + 2], kCinco + QByteArray(70, '-'));
        // The amounts are as paid.
        EXPECT_EQ(l[i + 3], QByteArray("     Nota: Importes con I.V.A."));
    }
}

TEST_P(DescuentosSegmento, TheLastDeliveryNoteBeforeTheTicketsKeepsItsNumber)
{
    linea(1, 0, 70, "11", "0", "0", "1", 1);
    linea(1, 0, 71, "11", "0", "0", "1", 1);
    linea(1, 30, 0, "11", "0", "0", "1", 2);
    const QList<QByteArray> l = lista(1);
    const auto empieza = [&](const char *numero) {
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].startsWith(kCinco + R(numero, 11)))
                return i;
        return qsizetype(-1);
    };
    EXPECT_GE(empieza("70"), 0);
    EXPECT_GT(empieza("71"), empieza("70"));
    EXPECT_GT(empieza("30"), empieza("71"));
    EXPECT_LT(empieza("0"), 0) << QByteArray(l.join('\n')).toStdString();
}

// Each department counts its own numbers: ticket 318 of two departments is two documents.
TEST_P(DescuentosSegmento, OneNumberInTwoDepartmentsIsTwoDocuments)
{
    linea(1, 318, 0, "20", "0", "0", "2", 1);
    linea(2, 318, 0, "30", "0", "0", "3", 1);
    SeleccionEstadistica sel = seleccion(1, "<< Por Pantalla >>");
    sel.dptoFin = QStringLiteral("2");
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(ListadoDescuentoSegmentos(sel, c).ok());
    const QList<QByteArray> l = c.lineasPantalla();
    for (const QByteArray &esperada : { kCinco + R("318", 11) + R("14/03/2026", 11) + R("20,00", 8)
                 + R("0 %", 14) + R("2,00", 11) + R("Socio", 18),
             // Department 2's prices exclude VAT: its club discount of 3,00 is 3,30 paid.
             kCinco + R("318", 11) + R("14/03/2026", 11) + R("30,00", 8) + R("0 %", 14)
                 + R("3,30", 11) + R("Socio", 18) })
        EXPECT_TRUE(l.contains(esperada)) << QByteArray(l.join('\n')).toStdString();
}

TEST_P(DescuentosSegmento, AsAWorkbookTheSameLinesAndNoText)
{
    linea(1, 40, 0, "20", "0", "0", "3.5", 1); // only a club discount, segment "Socio"
    linea(1, 318, 0, "44", "0", "20", "0", 2, "55"); // D 20 of 55,00 at F 1.10, paid 44,00
    const SeleccionEstadistica sel = seleccion(1, "<< Excel >>");
    prueba::ContextoGrabado c(sel, &db());
    const QStringList antes = QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") });
    const Status st = ListadoDescuentoSegmentos(sel, c);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_TRUE(c.pantallas.isEmpty());
    EXPECT_EQ(QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }), antes); // no text file
    const QStringList &w = c.llamadasLibro;
    for (const char *esperada : { "texto 3,1 LISTADO DE DESCUENTOS x SEGMENTO",
             "texto 5,1 Dpto  Del: Restaurante al: Restaurante",
             "texto 6,1 Fecha Del: 14/03/2026 al: 14/03/2026", "bordes 8,1:8,6",
             "texto 8,6 Info Dto.",
             // The club-only document fills A to F with its discount and segment.
             "numero 9,1 40", "fecha 9,2 2026-03-14", "importe 9,3 20.00", "numero 9,4 0",
             "importe 9,5 3.50", "texto 9,6 Socio",
             // D 20 at F 1.10: 44,00 and 11,00, with its segment (no staff discount).
             "numero 10,1 318", "importe 10,3 44.00", "numero 10,4 20", "importe 10,5 11.00",
             "texto 10,6 Grupo", "texto 11,1 Totales:", "importe 11,3 64.00", "importe 11,5 14.50",
             "texto 12,1 Nota: Importes con I.V.A.", "guardaYAbre" })
        EXPECT_TRUE(w.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                             << w.join(u'\n').toStdString();
}

TEST_P(DescuentosSegmento, NoDocumentSaysSoTheWorkbookKeepsItsHeadingRow)
{
    {
        const SeleccionEstadistica sel = seleccion(1, "<< Por Pantalla >>");
        prueba::ContextoGrabado c(sel, &db());
        ASSERT_TRUE(ListadoDescuentoSegmentos(sel, c).ok());
        EXPECT_TRUE(c.pantallas.isEmpty());
        ASSERT_EQ(c.dialogos.size(), 1);
    }
    const SeleccionEstadistica sel = seleccion(1, "<< Excel >>");
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(ListadoDescuentoSegmentos(sel, c).ok());
    ASSERT_EQ(c.dialogos.size(), 1);
    EXPECT_TRUE(c.dialogos[0].contains(QStringLiteral("No existen datos")));
    EXPECT_TRUE(c.llamadasLibro.contains(QStringLiteral("texto 8,1 Tiquet")));
    for (const QString &l : c.llamadasLibro)
        EXPECT_FALSE(l.contains(QStringLiteral(" 9,"))) << l.toStdString();
    EXPECT_EQ(c.llamadasLibro.back(), QStringLiteral("guardaYAbre"));
}

KUZ_INSTANTIATE_DB_TEST(DescuentosSegmento);

} // namespace listado_descuento_segmentos_tests
