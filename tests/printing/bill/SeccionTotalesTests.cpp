// The bill's totals: each VAT mode and currency block byte for byte, the discounts that change
// the total the payments read, and the slot-0 values they start from.
#include "printing/bill/SeccionTotales.h"

#include "SeccionFixture.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

using test::lineas;

// Checks the totals block that EscribeTotalesPreticket writes into a bill's job and the amounts it
// leaves in the same Preticket for the payments. A test opens a table with mesa, which gives slot
// 0 its method and amount, sets the global parameters, builds a Preticket from a VAT factor, a
// total and a net, adds discounts and captions, and then makes the one call. The job's bytes are
// compared with literal lines ended in CR LF, the fields with exact amounts. The globals outlive a
// pass of a loop, so a case that depends on one has to set it before the call.
class SeccionTotalesTest : public test::SeccionPreticketTest
{
};

// One row of the big table: what goes into the bill, then what must come out as bytes and as
// amounts. Amounts are texts read by Importe::fromText with a decimal point (93.5), while the
// printed bytes carry a comma (93,50).
struct CasoTotales
{
    const char *nombre;
    // 1.1 in the rows with VAT included, where it multiplies the net: 100 x 1.1 = 110. 0.21 or
    // 0.16 in the rows with VAT on top, where it is the rate alone: 100 x 0.21 = 21,00.
    double factor;
    const char *moneda;
    // Equal in the rows with VAT on top, whose lines carry no VAT yet; in the others neto is the
    // total without its VAT.
    const char *total, *neto;
    // A percentage, while dtoClub is an amount before VAT: 5 with a factor of 1.1 lowers the total
    // by 5,50, from 110 to 104,50.
    double dto;
    const char *dtoClub;
    int formaPago; // slot 0's method: 1 cash, 3 room, 6 invitation
    // Percentages as text, "0" for none. They affect more than the wording: the last two rows
    // differ only in comida, and "1" ends at 90 where "0" ends at 85.
    const char *comida, *bebida;
    // True for a bill printed inside a close: the total line loses its size code and is padded
    // with spaces instead.
    bool staging;
    const char *invitacionSinIva, *wostrin;
    bool sinTamano; // a profile without a size template
    QByteArray esperado;
    // What nTotalPreticket must hold afterwards, which is not always the printed total: with VAT
    // on top 100 stays there while 121,00 is printed.
    const char *totalFinal;
    // The percentage discount before VAT: the first row prints 11,00 but leaves 10. With VAT
    // included and a club discount it stays 0, although that row also has 10 %.
    const char *importeDto;
};

// VAT included at 10 % (total 110, net 100) and VAT on top at 21 % (net 100).
TEST_P(SeccionTotalesTest, EachBlockPrintsItsLinesAndLeavesTheTotal)
{
    // A literal is cut after \x01 because a hex escape takes every hex digit that follows, and the
    // B and a of Base would join it. Pesetas print without decimals, each figure rounded from the
    // exact amount: 1234.56 x 0.16 = 197.5296 gives 198 and the total 1432.0896 gives 1.432,
    // although 1.235 + 198 would make 1.433.
    const CasoTotales casos[] = {
        { "percentage discount, the first worked example", 1.1, "EUR", "110", "100", 10, "0", 1,
            "0", "0", false, "0", "0", false,
            lineas({ "        Total :                                110,00",
                "        Descuento :                             11,00", kRegla,
                "        Total Euros I.V.A./T.A Inc:          \x1b!!99,00", kCierre,
                "        Base Imp. :   90,00     I.V.A./T.A:    9,00" }),
            "99", "10" },
        // The club amount comes off after the percentage: (100 - 10 - 5) x 1.1, as charged.
        { "club discount after the percentage", 1.1, "EUR", "110", "100", 10, "5", 1, "0", "0",
            false, "0", "0", false,
            lineas({ "        Total :                                110,00",
                "        Descuento :                           16,50",
                "        Total :                                 93,50",
                "        Descuento % :                         -5,00", kRegla,
                "        Total Euros I.V.A./T.A.X Inc:        \x1b!!93,50", kCierre,
                "        Base Imp. :   85,00     I.V.A./T.A:    8,50" }),
            "93.5", "0" },
        { "no discount: base and tax, no closing rule", 1.1, "EUI", "110", "100", 0, "0", 1, "0",
            "0", false, "0", "0", false,
            lineas({ "        \x1b!\x01"
                     "Base Imp. :                            100,00",
                "        I.V.A./T.A:                             10,00", kRegla,
                "        Total Euros I.V.A./T.A Inc:         \x1b!!110,00" }),
            "110", "0" },
        { "inside a close the total takes no size code", 1.1, "EUR", "110", "100", 0, "0", 1, "0",
            "0", true, "0", "0", false,
            lineas({ "        \x1b!\x01"
                     "Base Imp. :                            100,00",
                "        I.V.A./T.A:                             10,00", kRegla,
                "        Total Euros I.V.A./T.A Inc:            110,00" }),
            "110", "0" },
        { "a blank size template gives empty size pieces", 1.1, "EUR", "110", "100", 0, "0", 1, "0",
            "0", false, "0", "0", true,
            lineas({ "        Base Imp. :                            100,00",
                "        I.V.A./T.A:                             10,00", QByteArray(53, '\xC4'),
                "        Total Euros I.V.A./T.A Inc:            110,00" }),
            "110", "0" },
        { "room charge", 1.1, "EUR", "110", "100", 0, "0", 3, "0", "0", false, "0", "0", false,
            lineas({ "        Base Imp. :                          100,00",
                "        I.V.A./T.A:                           10,00", kRegla,
                "        Total Euros I.V.A./T Inc:         \x1b!!110,00", kCierre }),
            "110", "0" },
        { "room charge with a food discount", 1.1, "EUR", "110", "100", 0, "5", 3, "10", "0", false,
            "0", "0", false,
            lineas({ "        Base Imp. :                          100,00",
                "        Dto 10 % Comida:                      -5,00",
                "        Base Imp. :                           95,00",
                "        I.V.A./T.A:                            9,50", kRegla,
                "        Total Euros I.V.A./T Inc:         \x1b!!104,50", kCierre }),
            "104.5", "0" },
        { "invitation without VAT", 1.1, "EUR", "110", "100", 0, "0", 6, "0", "0", false, "1", "0",
            false,
            lineas({ "        Base Imp. :                          110,00",
                "        I.V.A./T.A:                            0,00", kRegla,
                "        Total Euros I.V.A./T Inc:         \x1b!!110,00", kCierre }),
            "110", "0" },
        { "pesetas with VAT included: one line, no discount", 1.1, "PTA", "1234.56", "1122.33", 10,
            "0", 1, "0", "0", false, "0", "0", false,
            lineas({ "        Total Ptas I.V.A./T.A.X10 Inc:              1.235" }), "1234.56",
            "0" },
        { "another currency with VAT included prints nothing", 1.1, "USD", "110", "100", 10, "5", 1,
            "0", "0", false, "0", "0", false, QByteArray(), "110", "0" },
        { "VAT on top", 0.21, "EUR", "100", "100", 0, "0", 1, "0", "0", false, "0", "0", false,
            lineas({ "                    Subtotal  :               100,00",
                "                    I.V.A./T.A:                21,00", kReglaCorta,
                "                    Total Euros.:          \x1b!!121,00" }),
            "100", "0" },
        { "VAT on top inside a close", 0.21, "EUR", "100", "100", 0, "0", 1, "0", "0", true, "0",
            "0", false,
            lineas({ "                    Subtotal  :               100,00",
                "                    I.V.A./T.A:                21,00", kReglaCorta,
                "                    Total Euros.:             121,00" }),
            "100", "0" },
        { "VAT on top, a 100 % discount shows the subtotal before it", 0.21, "EUR", "100", "100",
            100, "0", 1, "0", "0", false, "0", "0", false,
            lineas({ "                    Descuento :               100,00",
                "                    Subtotal  :               100,00",
                "                    I.V.A./T.A:                 0,00", kReglaCorta,
                "                    Total Euros.:            \x1b!!0,00" }),
            "0", "100" },
        { "VAT on top in pesetas", 0.16, "PTA", "1234.56", "1234.56", 0, "0", 1, "0", "0", false,
            "0", "0", false,
            lineas({ "                    Subtotal  :                1.235",
                "                    I.V.A./T.A.X16:                  198",
                "                    Total Pts.:                1.432" }),
            "1234.56", "0" },
        { "VAT on top, invitation: no VAT added", 0.21, "EUR", "100", "100", 0, "0", 6, "0", "0",
            false, "0", "0", false,
            lineas({ "                    Total Euros.:             100,00" }), "100", "0" },
        { "VAT on top, lWostrin: the total alone", 0.21, "EUR", "100", "100", 0, "0", 1, "0", "0",
            false, "0", "1", false,
            lineas({ "                    Total Euros.:          \x1b!!121,00" }), "100", "0" },
        { "VAT on top, another currency: the club discount alone", 0.21, "USD", "100", "100", 0,
            "5", 1, "0", "0", false, "0", "0", false,
            lineas({ "                    Descuento :                 5,00" }), "95", "0" },
        // The percentage comes off the lines before the club amount: 10,00, never 9,50.
        { "VAT on top, club and percentage", 0.21, "EUR", "100", "100", 10, "5", 1, "0", "0", false,
            "0", "0", false,
            lineas({ "                    Descuento :                 5,00",
                "                    Descuento :                10,00",
                "                    Subtotal  :                85,00",
                "                    I.V.A./T.A:                17,85", kReglaCorta,
                "                    Total Euros.:          \x1b!!102,85" }),
            "85", "10" },
        { "VAT on top, food caption 1: the club discount goes off twice", 0.21, "EUR", "100", "100",
            10, "5", 1, "1", "0", false, "0", "0", false,
            lineas({ "                    Descuento :                 5,00",
                "                    Subtotal  :                90,00",
                "                    I.V.A./T.A:                18,90", kReglaCorta,
                "                    Total Euros.:          \x1b!!108,90" }),
            "90", "0" },
    };
    for (const CasoTotales &c : casos) {
        SCOPED_TRACE(c.nombre);
        // All rows run in one test on one database, so the table of the row before has to go
        // before mesa writes the next, or its slot 0 could still be there.
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        mesa({ { "100", c.formaPago } });
        // Set on every pass, even to "0", because these are globals: the "1" that lWostrin gets in
        // its own row would otherwise stay on for the rows after it.
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Param.lInvitacionSinIva = QString::fromLatin1(c.invitacionSinIva);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        // The size number takes the place of ~ in the template: 1 gives the \x01 before the base,
        // and 33 gives the second ! in the \x1b!! before the total.
        printing::Perfil.cImpTamano
            = c.sinTamano ? QString() : QStringLiteral("Chr(27) + \"!\" + Chr(~)");
        Preticket p = preticket(c.factor, c.total, c.neto);
        // The discounts are set on a bill already built from the full amounts, so the call itself
        // has to take them off both the total and the net.
        p.dto = c.dto;
        p.dtoClub = *Importe::fromText(QString::fromLatin1(c.dtoClub));
        p.cobro.captionComida = QString::fromLatin1(c.comida);
        p.cobro.captionBebida = QString::fromLatin1(c.bebida);
        p.staging = c.staging;
        const Status st = EscribeTotalesPreticket(p);
        // A failed write ends the whole test here, since the bytes and amounts below would mean
        // nothing; the trace gives the name of the row.
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        // The whole job is compared, so one space, an extra line or a lost closing rule fails. The
        // dollar row with VAT included expects no bytes at all and still a good status.
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        EXPECT_EQ(p.nTotalPreticket, *Importe::fromText(QString::fromLatin1(c.totalFinal)));
        EXPECT_EQ(p.nImporteDto, *Importe::fromText(QString::fromLatin1(c.importeDto)));
    }
}

// The bill's base and VAT of one band come from its total, not from the lines' bases summed
// after each was rounded (30,81 for 0,06 + 33,84; 3,89 for 0,06 + 0,06 + 4,17): base
// 33,90 / 1,10 rounded once, VAT the rest, as the paid ticket and the fiscal documents print.
TEST_P(SeccionTotalesTest, VatPerBandOnTheBill)
{
    struct Caso
    {
        // netoLineas goes in as the bill's net and must not decide what is printed: 4.29 / 1.10 is
        // exactly 3,90, though the rounded lines add up to 3.89. In the last row both ways agree,
        // 0.30 / 1.10 = 0.2727 giving 0,27 and leaving 0,03.
        const char *total, *netoLineas, *base, *cuota;
    };
    const Caso casos[] = {
        { "33.90", "30.81", "30,82", "3,08" }, { "4.29", "3.89", "3,90", "0,39" },
        { "0.30", "0.27", "0,27", "0,03" }, // 0,10 + 0,20
    };
    // Pads on the left to w characters, so the last digit stays in its column whatever the length:
    // "30,82" in 34 gets 29 spaces.
    const auto der = [](const char *t, int w) { return QByteArray(w - int(qstrlen(t)), ' ') + t; };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        // A cash method without discount gives the standard block, whose first two lines are the
        // base and the tax; the "0" switches below keep an invitation or lWostrin from changing
        // them.
        mesa({ { "100", 1 } });
        cMonedaDpto = QStringLiteral("EUR");
        Param.lInvitacionSinIva = QStringLiteral("0");
        Param.lWostrin = QStringLiteral("0");
        printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
        Preticket p = preticket(1.1, c.total, c.netoLineas);
        ASSERT_TRUE(EscribeTotalesPreticket(p).ok());
        // Both labels are 11 characters long, so the same width of 34 lines up the two figures.
        // The size code comes from the template set above, and only the base line starts with it.
        const QByteArray esperado
            = lineas({ QByteArray("        \x1b!\x01") + "Base Imp. :" + der(c.base, 34),
                "        I.V.A./T.A:" + der(c.cuota, 34) });
        // Only the start is compared: the rule and the total below it belong to the table test.
        EXPECT_TRUE(p.trabajo.bytes().startsWith(esperado)) << p.trabajo.bytes().toStdString();
    }
}

// The standard block's discount line follows the dialog's food and drink captions.
TEST_P(SeccionTotalesTest, ClubDiscountLineFollowsTheCaptions)
{
    struct Caso
    {
        const char *comida, *bebida;
        bool staging;
        QByteArray linea;
    };
    // One club discount of 5 under four wordings. Food alone prints it with VAT, 5 x 1.1 = 5,50,
    // the other three as 5,00. With drink alone, staging decides between the drink's own caption
    // and the general one.
    const Caso casos[] = {
        { "10", "5", false, "        Dto 10% Com5% Beb:                   -5,00" },
        { "10", "0", false, "        Dto 10 % Comida:                        -5,50" },
        { "0", "5", true, "        Dto 5 % Bebida:                      -5,00" },
        { "0", "5", false, "        Descuento % :                         -5,00" },
    };
    // One table serves every case, since the cases differ only in fields of the Preticket, which
    // is built anew on each pass.
    mesa({ { "100", 1 } });
    for (const Caso &c : casos) {
        Preticket p = preticket(1.1, "110", "100");
        p.dtoClub = *Importe::fromText(QStringLiteral("5"));
        p.cobro.captionComida = QString::fromLatin1(c.comida);
        p.cobro.captionBebida = QString::fromLatin1(c.bebida);
        p.staging = c.staging;
        ASSERT_TRUE(EscribeTotalesPreticket(p).ok());
        // Splitting at the line feed leaves the carriage return on each piece, hence the \r in the
        // comparisons, and an empty piece after the last line.
        const QList<QByteArray> ls = p.trabajo.bytes().split('\n');
        ASSERT_GE(ls.size(), 2);
        // The first line shows the total before the discount, 110,00 in each case; the line under
        // test is the second.
        EXPECT_EQ(ls[0], "        Total :                                110,00\r");
        EXPECT_EQ(ls[1], c.linea + '\r') << c.comida << "/" << c.bebida;
    }
}

// Slot 0's method, its type in the screen's department and its amount, for the payments.
TEST_P(SeccionTotalesTest, SlotZeroGivesTheMethodItsTypeAndAmount)
{
    struct Caso
    {
        int formaPago;
        const char *inviCoste;
        // The type that the department gives the method, a different number from the method's own:
        // 3 has type 2 and 6 has type 3. It is -1 when the department has no such method.
        int tipo;
        const char *importe;
    };
    const Caso casos[] = {
        { 3, "0", 2, "100" }, { 6, "0", 3, "100" },
        { 6, "1", 3, "110" }, // an invitation at cost pays the lines' total
        { 99, "0", -1, "100" }, // not a method of the department: the standard block
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        mesa({ { "100", c.formaPago } });
        // The two invitation rows differ only in this switch: "0" keeps the slot's 100, "1" takes
        // the 110 of the lines.
        Param.lInviCoste = QString::fromLatin1(c.inviCoste);
        Preticket p = preticket(1.1, "110", "100");
        ASSERT_TRUE(EscribeTotalesPreticket(p).ok());
        // The number is kept as the slot has it even when the department does not know it: 99
        // stays 99, and only the type tells that it is unknown.
        EXPECT_EQ(p.nFormaPago, c.formaPago);
        EXPECT_EQ(p.nTipoPago, c.tipo) << c.formaPago;
        EXPECT_EQ(p.nImportePago, *Importe::fromText(QString::fromLatin1(c.importe)));
    }
    // A Null slot reads as no method and no amount.
    sql(QStringLiteral("DELETE FROM TiraAbierta;"));
    mesa({});
    Preticket p = preticket(1.1, "110", "100");
    // An empty slot is no error: the totals are still written for a table that has no payment
    // method yet.
    ASSERT_TRUE(EscribeTotalesPreticket(p).ok());
    EXPECT_EQ(p.nFormaPago, 0);
    EXPECT_TRUE(p.nImportePago.isZero());
}

// The captions are texts that have to convert to numbers. One that does not makes the call fail
// with the text in the error and leaves the job empty, so no half-written block can be printed.
TEST_P(SeccionTotalesTest, ACaptionThatIsNoNumberStopsTheBill)
{
    mesa({ { "100", 1 } });
    Preticket p = preticket(1.1, "110", "100");
    p.cobro.captionComida = QStringLiteral("diez");
    const Status st = EscribeTotalesPreticket(p);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("diez")));
    EXPECT_TRUE(p.trabajo.bytes().isEmpty());
}

// The labels the bill translates are translated, the others are not.
TEST_P(SeccionTotalesTest, OnlyTheTranslatedLabelsChangeWithTheLanguage)
{
    // The keys match the labels to the last space, as in 'Total Euros '. The translations have the
    // same length as their labels, 11 and 12 characters, so the columns would not move.
    sql(QStringLiteral("INSERT INTO Idiomas (Texto, Idioma2) VALUES ('Base Imp. :', "
                       "'Tax base  :'), ('Total Euros ', 'Total EUR   ');"));
    // Selects the Idioma2 column filled above.
    lIdiomaActual = 2;
    mesa({ { "100", 3 } });
    Preticket p = preticket(1.1, "110", "100");
    // The discount is what makes a room charge print its base twice, before and after it; without
    // it there would be one base line and nothing to compare.
    p.dtoClub = *Importe::fromText(QStringLiteral("5"));
    ASSERT_TRUE(EscribeTotalesPreticket(p).ok());
    const QList<QByteArray> ls = p.trabajo.bytes().split('\n');
    ASSERT_GE(ls.size(), 6);
    // The base before the discount keeps its Spanish label although a translation exists, while
    // the base after it, two lines below, is translated.
    EXPECT_TRUE(ls[0].startsWith("        Base Imp. :")) << ls[0].toStdString();
    EXPECT_TRUE(ls[2].startsWith("        Tax base  :")) << ls[2].toStdString();
    EXPECT_TRUE(ls[5].startsWith("        Total EUR   I.V.A./T")) << ls[5].toStdString();
}

// TEST_P only defines the tests; without an instantiation of the suite none of them would run.
KUZ_INSTANTIATE_DB_TEST(SeccionTotalesTest);

} // namespace
