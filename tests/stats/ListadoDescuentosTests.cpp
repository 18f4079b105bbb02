// "Listado de Descuentos" over the closed history: one line per discounted document with the
// amounts its percentage, VAT factor and club discount give, delivery notes first, the staff
// heading once, and the totals.
#include "ContextoGrabado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listados/ListadoDescuentos.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::stats;

namespace listado_descuentos_tests {

// L(x, n) and R(x, n) of the listing, each followed by its blank.
QByteArray L(const char *x, int n)
{
    return ListadoTexto::fit(QString::fromUtf8(x), QStringLiteral("I"), n) + ' ';
}
QByteArray R(const char *x, int n)
{
    return ListadoTexto::fit(QString::fromUtf8(x), QStringLiteral("D"), n) + ' ';
}
const QByteArray kCinco(5, ' ');

class ListadoDescuentos : public test::DbTest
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
            "INSERT INTO Descuentos (IdCodigoDto, Descripcion) VALUES (4, 'Empleado');\n"));
    }

public:
    // One closed line of a document.
    void linea(int dpto, int tiquet, int albaran, const char *unidades, const char *importe,
        const char *dto, const char *club, int personal, const char *dia = "2026-03-14")
    {
        sql(QStringLiteral("INSERT INTO TiraZ (Departamento, N_Tiquet, Albaran, FechaHotel, "
                           "Unidades, Importe, Dto, DtoClub, DtoPersonal) VALUES "
                           "(%1, %2, %3, '%4', %5, %6, %7, %8, %9);\n")
                .arg(dpto)
                .arg(tiquet)
                .arg(albaran)
                .arg(QString::fromLatin1(dia), QString::fromLatin1(unidades),
                    QString::fromLatin1(importe), QString::fromLatin1(dto),
                    QString::fromLatin1(club))
                .arg(personal));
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

    // The listing of department `dpto` on 14 March 2026, as the viewer receives it, in lines.
    QList<QByteArray> lista(int dpto, QStringList *dialogos = nullptr)
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("<< Por Pantalla >>"));
        sel.dptoIni = sel.dptoFin = QString::number(dpto);
        sel.fechaIni = sel.fechaFin = QDate(2026, 3, 14);
        prueba::ContextoGrabado c(sel, &db());
        const Status st = ListadosDescuentos(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        if (dialogos)
            *dialogos = c.dialogos;
        if (!c.pantallas.isEmpty()) {
            EXPECT_EQ(c.pantallas.front().first, QStringLiteral("LISTADO DE DESCUENTOS"));
        }
        return c.lineasPantalla();
    }
};

TEST_P(ListadoDescuentos, EachDocumentsLineByItsPercentageClubDiscountAndVat)
{
    const struct
    {
        const char *caso;
        int dpto;
        std::function<void(ListadoDescuentos &)> filas;
        QByteArray linea, totales;
    } casos[] = {
        { "D 20 at F 1.10", 1,
            [](ListadoDescuentos &t) { t.linea(1, 318, 0, "1", "55", "20", "0", 0); },
            kCinco + L("318", 11) + L("14/03/2026", 11) + R("44,00", 11) + R("20 %", 11)
                + QByteArray(19, ' ') + L("11,00", 11),
            kCinco + "Totales:" + R("44,00", 28) + R("11,00", 35) },
        { "a staff discount without percentage or club", 1,
            [](ListadoDescuentos &t) {
                t.linea(1, 7, 0, "2", "5", "0", "0", 4);
                t.linea(1, 7, 0, "1", "3.33", "0", "0", 4);
            },
            kCinco + L("7", 11) + L("14/03/2026", 11) + R("13,33", 11) + R("0 %", 11),
            kCinco + "Totales:" + R("13,33", 28) + R("0,00", 35) },
        { "D 10 at F 1.10", 1,
            [](ListadoDescuentos &t) { t.linea(1, 9, 0, "2", "55", "10", "0", 0); },
            kCinco + L("9", 11) + L("14/03/2026", 11) + R("99,00", 11) + R("10 %", 11)
                + QByteArray(19, ' ') + L("11,00", 11),
            kCinco + "Totales:" + R("99,00", 28) + R("11,00", 35) },
        // 0,30 less 50 % was charged 0,15: never the net less its discount taken back to a
        // gross (0,27 - 0,14 = 0,13, times 1,10 = 0,14); 0,15 was given off, not 50 % of the
        // 0,15 left (0,08).
        { "D 50 of 0,10 + 0,20 at F 1.10: what was charged", 1,
            [](ListadoDescuentos &t) {
                t.linea(1, 13, 0, "1", "0.10", "50", "0", 0);
                t.linea(1, 13, 0, "1", "0.20", "50", "0", 0);
            },
            kCinco + L("13", 11) + L("14/03/2026", 11) + R("0,15", 11) + R("50 %", 11)
                + QByteArray(19, ' ') + L("0,15", 11),
            kCinco + "Totales:" + R("0,15", 28) + R("0,15", 35) },
        // 10 % of 64,85 is 6,485: the charge takes 6,49 off, halves away from zero.
        { "D 10 of 64,85 at F 1.10: the discount the charge gave", 1,
            [](ListadoDescuentos &t) { t.linea(1, 14, 0, "1", "64.85", "10", "0", 0); },
            kCinco + L("14", 11) + L("14/03/2026", 11) + R("58,36", 11) + R("10 %", 11)
                + QByteArray(19, ' ') + L("6,49", 11),
            kCinco + "Totales:" + R("58,36", 28) + R("6,49", 35) },
        // Prices without VAT: 0,30 less 50 % is 0,15, paid 0,17 with its VAT (0,165, halves away
        // from zero); of the 0,33 the lines came to with it, 0,16 was given off.
        { "D 50 of 0,30 at F 0.10: as paid, charged and given off add up", 2,
            [](ListadoDescuentos &t) { t.linea(2, 15, 0, "3", "0.10", "50", "0", 0); },
            kCinco + L("15", 11) + L("14/03/2026", 11) + R("0,17", 11) + R("50 %", 11)
                + QByteArray(19, ' ') + L("0,16", 11),
            kCinco + "Totales:" + R("0,17", 28) + R("0,16", 35) },
        // The same shares at F 0.10: 14,11 charged is 15,52 paid; 16,89 (15,35 with VAT) less
        // that was given off.
        { "D 10 with the shares the charge stored at F 0.10", 2,
            [](ListadoDescuentos &t) {
                t.linea(2, 18, 0, "1", "12.35", "10", "0", 0);
                t.cobrada(0, "11.11");
                t.linea(2, 18, 0, "1", "3", "10", "0", 0);
                t.cobrada(1, "3");
            },
            kCinco + L("18", 11) + L("14/03/2026", 11) + R("15,52", 11) + R("10 %", 11)
                + QByteArray(19, ' ') + L("1,37", 11),
            kCinco + "Totales:" + R("15,52", 28) + R("1,37", 35) },
        // 10 % of 12,35 is 1,235: the charge stored 11,11 for the dish, the 3,00 kept whole.
        { "D 10 with the shares the charge stored", 1,
            [](ListadoDescuentos &t) {
                t.linea(1, 17, 0, "1", "12.35", "10", "0", 0);
                t.cobrada(0, "11.11");
                t.linea(1, 17, 0, "1", "3", "10", "0", 0);
                t.cobrada(1, "3");
            },
            kCinco + L("17", 11) + L("14/03/2026", 11) + R("14,11", 11) + R("10 %", 11)
                + QByteArray(19, ' ') + L("1,24", 11),
            kCinco + "Totales:" + R("14,11", 28) + R("1,24", 35) },
        // The wine takes no discount: 10 % of the 50,00 of the dish alone, as charged.
        { "D 10 with a line that takes none", 1,
            [](ListadoDescuentos &t) {
                t.linea(1, 16, 0, "1", "50", "10", "0", 0);
                t.linea(1, 16, 0, "1", "20", "10", "0", 0);
                t.cobrada(1, "NULL");
            },
            kCinco + L("16", 11) + L("14/03/2026", 11) + R("65,00", 11) + R("10 %", 11)
                + QByteArray(19, ' ') + L("5,00", 11),
            kCinco + "Totales:" + R("65,00", 28) + R("5,00", 35) },
        { "D 100 at F 1.10", 1,
            [](ListadoDescuentos &t) { t.linea(1, 10, 0, "1", "55", "100", "0", 0); },
            kCinco + L("10", 11) + L("14/03/2026", 11) + R("0,00", 11) + R("100 %", 11)
                + QByteArray(19, ' ') + L("55,00", 11),
            kCinco + "Totales:" + R("0,00", 28) + R("55,00", 35) },
        // 10 % of the 105,00 first, then the club 5 off the 94,50 left: 89,50 charged, paid 98,45
        // with its VAT, 17,05 of the 115,50 off.
        { "D 10 and a club 5 at F 0.10", 2,
            [](ListadoDescuentos &t) { t.linea(2, 11, 0, "1", "105", "10", "5", 0); },
            kCinco + L("11", 11) + L("14/03/2026", 11) + R("98,45", 11) + R("10 %", 11)
                + QByteArray(19, ' ') + R("17,05", 11),
            kCinco + "Totales:" + R("98,45", 28) + R("17,05", 35) },
        // The club discount is kept as the lines are, net of VAT: 3,50 is 3,85 of what was paid.
        { "only a club 3,50 at F 0.10", 2,
            [](ListadoDescuentos &t) { t.linea(2, 12, 0, "1", "20", "0", "3.5", 0); },
            kCinco + L("12", 11) + L("14/03/2026", 11) + R("3,85", 11) + R("18,15", 11)
                + R("0 %", 11) + R("3,85", 11),
            kCinco + "Totales:" + R("18,15", 28) + R("3,85", 35) },
        { "only a club 3,50 at F 1.10", 1,
            [](ListadoDescuentos &t) { t.linea(1, 19, 0, "1", "20", "0", "3.5", 0); },
            kCinco + L("19", 11) + L("14/03/2026", 11) + R("3,50", 11) + R("16,50", 11)
                + R("0 %", 11) + R("3,50", 11),
            kCinco + "Totales:" + R("16,50", 28) + R("3,50", 35) },
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        c.filas(*this);
        const QList<QByteArray> l = lista(c.dpto);
        ++n;
        ASSERT_GE(l.size(), 4);
        // The whole line: nothing after its last field.
        EXPECT_TRUE(l.contains(c.linea)) << QByteArray(l.join('\n')).toStdString();
        // The totals between their two rules, then the note: the amounts are as paid.
        const qsizetype i = l.indexOf(c.totales);
        ASSERT_GT(i, 0) << QByteArray(l.join('\n')).toStdString();
        EXPECT_EQ(l[i - 1], kCinco + QByteArray(73, '-'));
        EXPECT_EQ(l[i + 1], kCinco + QByteArray(70, '-'));
        EXPECT_EQ(l[i + 2], QByteArray("     Nota: Importes con I.V.A."));
    }
    EXPECT_EQ(n, int(std::size(casos)));
}

TEST_P(ListadoDescuentos, DeliveryNotesFirstAndTheStaffHeadingOnce)
{
    linea(1, 0, 55, "1", "11", "10", "0", 0);
    linea(1, 0, 55, "1", "11", "10", "0", 0);
    linea(1, 0, 60, "1", "22", "10", "0", 0);
    linea(1, 400, 0, "1", "11", "10", "0", 4);
    linea(1, 401, 0, "1", "11", "10", "0", 9);
    const QList<QByteArray> l = lista(1);
    const auto conNumero = [&](const char *numero) {
        const QByteArray inicio = kCinco + L(numero, 11);
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].startsWith(inicio))
                return i;
        return qsizetype(-1);
    };
    const qsizetype a55 = conNumero("55");
    const qsizetype a60 = conNumero("60");
    const qsizetype t400 = conNumero("400");
    const qsizetype t401 = conNumero("401");
    ASSERT_GE(a55, 0);
    EXPECT_LT(a55, a60);
    EXPECT_LT(a60, t400);
    EXPECT_LT(t400, t401);
    // Delivery note 55 is one document of its two lines: 22,00 net of VAT 20,00, less 10 %,
    // 19,80 with VAT again.
    EXPECT_TRUE(l[a55].contains(R("19,80", 11))) << l[a55].toStdString();
    EXPECT_TRUE(l[t400].contains(R("Empleado", 18))) << l[t400].toStdString();
    EXPECT_TRUE(l[t401].contains(R("Sin Descripcion", 18))) << l[t401].toStdString();
    const QByteArray cabecera = ListadoTexto::fit(
        QStringLiteral("********* Descuentos de Personal ************"), QStringLiteral("C"), 80);
    EXPECT_EQ(l.count(cabecera), 1);
    // Read as the first staff row is, above the line still being gathered (delivery note 60).
    EXPECT_EQ(l.indexOf(cabecera), a60 - 1);
}

// Each department counts its own numbers: ticket 318 of two departments is two documents.
TEST_P(ListadoDescuentos, OneNumberInTwoDepartmentsIsTwoDocuments)
{
    linea(1, 318, 0, "1", "55", "20", "0", 0);
    linea(2, 318, 0, "1", "11", "10", "0", 0);
    SeleccionEstadistica sel;
    sel.destino = DestinoListado::deTexto(QStringLiteral("<< Por Pantalla >>"));
    sel.dptoIni = QStringLiteral("1");
    sel.dptoFin = QStringLiteral("2");
    sel.fechaIni = sel.fechaFin = QDate(2026, 3, 14);
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(ListadosDescuentos(sel, c).ok());
    const QList<QByteArray> l = c.lineasPantalla();
    const QByteArray inicio = kCinco + L("318", 11);
    EXPECT_EQ(std::count_if(
                  l.cbegin(), l.cend(), [&](const QByteArray &x) { return x.startsWith(inicio); }),
        2)
        << QByteArray(l.join('\n')).toStdString();
    // 55,00 to 44,00 (11,00 off); 11,00 net of VAT to 9,90, paid 10,89 (1,21 off).
    EXPECT_TRUE(l.contains(kCinco + "Totales:" + R("54,89", 28) + R("12,21", 35)))
        << QByteArray(l.join('\n')).toStdString();
}

TEST_P(ListadoDescuentos, NoDocumentSaysSoAndShowsNothing)
{
    linea(1, 5, 0, "1", "10", "10", "0", 0, "2026-03-15");
    QStringList dialogos;
    EXPECT_TRUE(lista(1, &dialogos).isEmpty());
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains(QStringLiteral("No existen datos que cumplan esa condición")))
        << dialogos[0].toStdString();
}

KUZ_INSTANTIATE_DB_TEST(ListadoDescuentos);

} // namespace listado_descuentos_tests
