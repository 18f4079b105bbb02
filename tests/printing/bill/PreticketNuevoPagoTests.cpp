// The page bill's payment block: the default payment it stores on the table's lines by who
// asked, and the slots it lists as the lines carried them, by kind, tax form, caller and gate.
#include "PaginaCuentaFixture.h"
#include "data/tira/LineaTira.h"
#include "printing/bill/PreticketNuevoEstado.h"
#include "support/Impresion.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;
using kuz::test::imp;
using kuz::test::lineas;
using kuz::test::SlotMesa;
using kuz::test::sp;

namespace pago_preticket_nuevo {
namespace {

// Reads the payment columns back from the database, so a test can compare what the block stored on
// the lines with what it listed on the page or in the print file.
class PreticketNuevoPagoTest : public test::PaginaCuentaTest
{
protected:
    // Each line's five slot amounts (as the terminal writes them, "Null" for none), its first
    // slot's method and its state.
    QStringList lineasPago()
    {
        // The rows come in Secuencia order and only from the open table, so a list can be compared
        // by position and changes to the staging copy do not show up here.
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT Imp0, Imp1, Imp2, Imp3, Imp4, Fp0, Edo FROM "
                                           "TiraAbierta WHERE Mesa = '7' ORDER BY Secuencia"));
        // A fatal assertion cannot be used in a function that returns a value. After a failed
        // query the loop runs over no rows, and the empty list then fails the caller's comparison
        // too.
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList v;
            // A NULL amount and a zero must stay apart: "Null" means the slot was never written,
            // "0,00" that the default payment emptied it.
            for (int i = 0; i < 5; ++i)
                v << (f.value(i).isNull() ? QStringLiteral("Null")
                                          : Importe::fromVariant(f.value(i))->toString());
            v << f.value(5).toString() << f.value(6).toString();
            out << v.join(u'|');
        }
        return out;
    }
};

const QByteArray S1("\x1b!\x01");
// The second exclamation mark is the size itself: its character code is 33, where S1 carries the
// byte 1.
const QByteArray S33("\x1b!!");
// Built by count because a "\0" literal would be read as an empty C string and the NUL byte would
// be lost from the expected text.
const QByteArray N(1, '\0');

// The default payment: slot 0 the whole table net of tax less the club discount, slots 1 to 4
// emptied and every line pending, by who asked; the open tables are shown again unless the
// charging dialog asked. The lines keep what they had where no branch applies.
TEST_P(PreticketNuevoPagoTest, TheDefaultPaymentByWhoAsked)
{
    struct Caso
    {
        const char *nombre;
        Llamador origen;
        const char *allInc;
        const char *inviCoste;
        // Method of the first slot before the call. It also goes into the state as the table's
        // method, and 6 turns the case into an invitation.
        int fp0;
        QString filas; // of each line
        bool refresca;
    };
    // The lines exactly as mesa() writes them below: amounts 4 and 1 in the first two slots, the
    // other three still NULL, method 2 and state Abierta.
    const QString sinCambio = QStringLiteral("4,00|1,00|Null|Null|Null|2|Abierta");
    // The stored amount is 10 net less 0.50 club discount, 9,50. The last number before the state
    // is the method: 1 for the sales screen, 0 for an all-inclusive room, which wins over the
    // sales screen's cash, and 6 kept for an invitation at cost. That invitation expects no
    // refresh although the caller is not the charging dialog.
    const Caso casos[] = {
        { "the sales screen: the department's cash method", Llamador::Ventas, "", "0", 2,
            QStringLiteral("9,50|0,00|0,00|0,00|0,00|1|Pendiente"), true },
        { "the charging dialog: nothing", Llamador::Cobro, "", "0", 2, sinCambio, false },
        { "a handheld: nothing", Llamador::Otro, "", "0", 2, sinCambio, false },
        { "an all-inclusive room: no method, whoever asks", Llamador::Otro, "S", "0", 2,
            QStringLiteral("9,50|0,00|0,00|0,00|0,00|0|Pendiente"), true },
        { "an all-inclusive room from the charging dialog", Llamador::Cobro, "S", "0", 2,
            QStringLiteral("9,50|0,00|0,00|0,00|0,00|0|Pendiente"), false },
        { "the sales screen with an all-inclusive room", Llamador::Ventas, "S", "0", 2,
            QStringLiteral("9,50|0,00|0,00|0,00|0,00|0|Pendiente"), true },
        { "an invitation at cost: its own method", Llamador::Otro, "", "1", 6,
            QStringLiteral("9,50|0,00|0,00|0,00|0,00|6|Pendiente"), false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the previous case's lines, which the block may have rewritten; otherwise the
        // two-row comparison at the end would see them as well.
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        mesa({ { "4", c.fp0 }, { "1", 2 } }, 2);
        // Both lines carry 0.50, yet 9,50 and not 9,00 is expected: the discount is not added up
        // over the lines.
        sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 0.50"));
        cHabitacionAllInc = QString::fromLatin1(c.allInc);
        Param.lInviCoste = QString::fromLatin1(c.inviCoste);
        // 1.10 is the form where prices include tax, matching the totals below: 10 net x 1.10 = 11
        // gross.
        EstadoPreticketNuevo e = estado(1.10);
        e.origen = c.origen;
        // The all-inclusive mark is held twice, in the global and in the state, and both must
        // agree with the case.
        e.cHabitacionAllInc = cHabitacionAllInc;
        e.nTotalNeto = imp("10");
        e.nTotalBruto = imp("11");
        e.nFormaPagoMesa = c.fp0;
        // Kind 3 marks an invitation. Together with lInviCoste it selects the branch that keeps
        // the table's own method.
        e.nTipoFormaPago = c.fp0 == 6 ? 3 : 1;
        int refrescos = 0;
        // Counts the calls instead of redrawing anything, so a missing refresh and a doubled one
        // both fail the check.
        e.refrescaMesas = [&] { ++refrescos; };
        ASSERT_TRUE(PagoPreticketNuevo(e).ok());
        // Exactly two equal rows are expected: the full amount is written on each line, not shared
        // out between them.
        EXPECT_EQ(lineasPago(), QStringList(2, c.filas));
        EXPECT_EQ(refrescos, c.refresca ? 1 : 0);
    }
}

// A first bill from the sales screen of a table without payments stores its cash slot and
// lists nothing; printed again while another window is active, that slot is listed with the
// bill's total.
TEST_P(PreticketNuevoPagoTest, AFirstBillStoresTheSlotTheNextOneLists)
{
    // Two lines and no payment slots, so anything found in them afterwards was stored by the
    // block.
    mesa({}, 2);
    EstadoPreticketNuevo e = estado(1.10);
    e.origen = Llamador::Ventas;
    e.nTotalNeto = imp("9.08");
    e.nTotalBruto = imp("10");
    ASSERT_TRUE(PagoPreticketNuevo(e).ok());
    // No club discount is set here, so the net 9.08 is stored as it is, with method 1 in place of
    // the missing one.
    EXPECT_EQ(lineasPago(), QStringList(2, QStringLiteral("9,08|0,00|0,00|0,00|0,00|1|Pendiente")));
    // The slot was stored during this same call, yet the page and the print file stay empty.
    EXPECT_TRUE(hoja().isEmpty());
    EXPECT_TRUE(e.texto.bytes().isEmpty());

    // 9.08 x 1.10 = 9.988 is 9.99, one cent short of the total: 10,00.
    e = estado(1.10);
    // The caller has to change, because a cash slot is not listed for the sales screen. The state
    // is new, so the slot can only come from the database.
    e.origen = Llamador::Otro;
    e.nTotalNeto = imp("9.08");
    e.nTotalBruto = imp("10");
    ASSERT_TRUE(PagoPreticketNuevo(e).ok());
    // An empty row comes before the payment row, and the method's name is padded to ten
    // characters, which leaves two spaces after Efectivo.
    EXPECT_EQ(ver(hoja()),
        ver((QStringList { QStringLiteral("@0"),
            QStringLiteral("**Forma de Pago: Efectivo  **@0 | 10,00@6.4TD") })));
    // The state takes over the fitted amount, not the computed 9.99, so the amount passed on
    // agrees with the printed one.
    EXPECT_EQ(e.nImportePago, imp("10"));
    EXPECT_EQ(e.nFormaPagoMesa, 1);
    // The row is printed in bold and the font must be back to normal afterwards, or whatever is
    // printed next would come out bold.
    EXPECT_FALSE(pagina->fuente().negrita);
}

// The defaults describe the plain case, so each entry names just what differs. Designated
// initialisers must follow the order of declaration, so a new field has to be placed with the
// existing entries in mind.
struct CasoSlots
{
    const char *nombre;
    // The position in this vector is the slot number: the first entry goes to Imp0, Fp0, Hab0 and
    // Nom0, the second to the columns ending in 1.
    std::vector<SlotMesa> pagos;
    // 1.10 stands for prices with tax and 0.10 for tax on top. A slot of 10 gives 11,00 either
    // way, as 10 x 1.10 or as 10 plus 10 x 0.10.
    double factor = 1.10;
    const char *total = "11";
    Llamador origen = Llamador::Otro;
    bool staging = false;
    const char *tavon = "0", *sinIva = "0", *wostrin = "0";
    QStringList hoja {};
    QByteArray bytes {};
    // The name expected in the state. It is filled when an invitation in the first slot is listed,
    // and stays empty when the invitation comes later or the gate is closed.
    const char *huesped = "";
};

// Each slot by its kind, the tax form, the caller and the gate: a payment row on the page or
// text lines in the print file, and the invitation's authorisation lines.
TEST_P(PreticketNuevoPagoTest, SlotsByKindTaxFormCallerAndGate)
{
    // Builds the two page rows of a listed slot. The label is decoded as UTF-8 because of names
    // like Habitación, and the caller passes it already padded or cut to ten characters.
    const auto fila = [](const char *etiqueta, const char *importe) {
        return QStringList { QStringLiteral("@0"),
            QStringLiteral("**Forma de Pago: %1**@0 | %2@6.4TD")
                .arg(QString::fromUtf8(etiqueta), QString::fromLatin1(importe)) };
    };
    // Put together from the slot's room and name: "12345", then "5~B:Pepe" without its tilde and
    // with a space after the colon. The letter B gives the second line, Bono Personal; the P used
    // in a later test gives another text.
    const QByteArray autorizacion
        = S1 + sp(5) + "Aut 123455B: Pepe" + N + "\r\n" + S1 + sp(5) + "Bono Personal\r\n";
    const SlotMesa invitacion { "10", 6, "12345", "5~B:Pepe" };
    // The print file holds ó as the single byte F3, while the page rows carry the same word as
    // Unicode text.
    const QByteArray invi10 = QByteArray("Invitaci\xF3"
                                         "n");
    // An amount one cent off the bill's total is fitted to it, but 9.08 x 1.10 = 9.99 against
    // 10.01 is two cents off and stays. A zero amount ends the list, so the 5 behind it is not
    // shown, whereas an unknown method such as 99 is skipped and the next slot still printed. The
    // invitation with a total of 20 shows that the bill's total is printed, not the slot's own
    // 11,00.
    const CasoSlots casos[] = {
        { .nombre = "cash from the sales screen: nothing",
            .pagos = { { "10", 1 } },
            .origen = Llamador::Ventas },
        { .nombre = "cash elsewhere",
            .pagos = { { "10", 1 } },
            .hoja = fila("Efectivo  ", "11,00") },
        { .nombre = "two cents short: no fit",
            .pagos = { { "9.08", 1 } },
            .total = "10.01",
            .hoja = fila("Efectivo  ", "9,99") },
        { .nombre = "a card slot, its description cut to 10",
            .pagos = { { "10", 8 } },
            .hoja = fila("Descuento ", "11,00") },
        { .nombre = "the gate closed", .pagos = { { "10", 1 } }, .tavon = "1" },
        { .nombre = "the gate open inside a close",
            .pagos = { { "10", 1 } },
            .staging = true,
            .tavon = "1",
            .hoja = fila("Efectivo  ", "11,00") },
        { .nombre = "a room charge first, also from the sales screen",
            .pagos = { { "10", 3, "101" } },
            .origen = Llamador::Ventas,
            .hoja = fila("Habitación", "11,00") },
        { .nombre = "a room charge later: a text line",
            .pagos = { { "10", 1 }, { "5", 3, "102" } },
            .total = "16.50",
            .hoja = fila("Efectivo  ", "11,00"),
            .bytes = lineas({ "Hab./Sal.  102 :" + sp(12) + S33 + "5,50" + N }) },
        { .nombre = "slots up to the first empty one",
            .pagos = { { "10", 1 }, { "0", 2 }, { "5", 2 } },
            .hoja = fila("Efectivo  ", "11,00") },
        { .nombre = "a method without a row is passed over",
            .pagos = { { "3", 99 }, { "10", 1 } },
            .hoja = fila("Efectivo  ", "11,00") },
        { .nombre = "an invitation first: the bill's total and who authorised it",
            .pagos = { invitacion },
            .hoja = fila("Invitación", "11,00"),
            .bytes = autorizacion,
            .huesped = "12345" },
        { .nombre = "an invitation without tax shows its own amount",
            .pagos = { invitacion },
            .sinIva = "1",
            .hoja = fila("Invitación", "10,00"),
            .bytes = autorizacion,
            .huesped = "12345" },
        { .nombre = "an invitation behind a closed gate: only who authorised it",
            .pagos = { invitacion },
            .tavon = "1",
            .bytes = autorizacion },
        { .nombre = "an invitation later: a text line with the bill's total",
            .pagos = { { "1", 1 }, invitacion },
            .hoja = fila("Efectivo  ", "1,10"),
            .bytes = S1 + invi10 + ":" + sp(11) + S33 + "11,00\r\n" + autorizacion },
        { .nombre = "tax on top: cash",
            .pagos = { { "10", 1 } },
            .factor = 0.10,
            .bytes = lineas(
                { S1 + sp(5) + "Forma de Pago: Efectivo" + N + " : " + sp(13) + S33 + "11,00" }) },
        { .nombre = "tax on top: cash, no slot line without a page length",
            .pagos = { { "10", 1 } },
            .factor = 0.10,
            .wostrin = "1" },
        { .nombre = "tax on top: a second cash slot",
            .pagos = { { "10", 2 }, { "10", 1 } },
            .factor = 0.10,
            .wostrin = "1",
            .bytes = lineas({ S1 + sp(20) + "Efectivo" + N + " : " + sp(13) + S33 + "11,00" }) },
        { .nombre = "tax on top from the sales screen: nothing",
            .pagos = { invitacion },
            .factor = 0.10,
            .origen = Llamador::Ventas },
        { .nombre = "tax on top: a room charge",
            .pagos = { { "10", 3, "101" } },
            .factor = 0.10,
            .bytes
            = lineas({ S1 + "Forma de Pago: Hab./Sal.  101 :" + sp(13) + S33 + "11,00" + N }) },
        { .nombre = "tax on top: an invitation",
            .pagos = { invitacion },
            .factor = 0.10,
            .total = "20",
            .bytes
            = lineas({ S1 + sp(5) + "Forma de Pago: " + invi10 + ":" + sp(13) + S33 + "20,00" })
                + autorizacion,
            .huesped = "12345" },
    };
    for (const CasoSlots &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        // One line without payments; the loop below then fills just the slots the case names.
        mesa({});
        int i = 0;
        for (const SlotMesa &s : c.pagos) {
            // Column names cannot be bound as parameters, so the slot number is put into the
            // statement's text, where every %1 takes the same number.
            const QString n = QString::number(i++);
            // A missing room or name must reach the database as NULL and not as an empty text,
            // hence the typed null value for a null pointer.
            const auto texto = [](const char *t) {
                return t ? QVariant(QString::fromUtf8(t)) : QVariant(QMetaType(QMetaType::QString));
            };
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Imp%1 = ?, Fp%1 = ?, "
                                                 "Hab%1 = ?, Nom%1 = ?")
                                      .arg(n),
                                {
                                    QString::fromLatin1(s.importe),
                                    s.formaPago,
                                    texto(s.habitacion),
                                    texto(s.nombre),
                                })
                            .ok());
        }
        // All three switches are set in every case, so none keeps its value from the case before.
        Param.lTavon = QString::fromLatin1(c.tavon);
        Param.lInvitacionSinIva = QString::fromLatin1(c.sinIva);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        lLeeDeTemporal = c.staging;
        // The state is built after the lines, the switches and the global staging flag are in
        // place, and only then gets the case's caller and totals.
        EstadoPreticketNuevo e = estado(c.factor);
        e.origen = c.origen;
        e.lLeeDeTemporal = c.staging;
        e.nTotalNeto = imp("10");
        e.nTotalBruto = imp(c.total);
        if (c.staging) // nothing to store inside a close from another window
            e.origen = Llamador::Cobro;
        ASSERT_TRUE(PagoPreticketNuevo(e).ok());
        EXPECT_EQ(ver(hoja()), ver(c.hoja));
        // Compared byte by byte: padding, size codes, NUL bytes and line ends all count.
        EXPECT_EQ(e.texto.bytes(), c.bytes);
        EXPECT_EQ(e.cNombreHuesped, QString::fromLatin1(c.huesped));
    }
}

// Without slots and with tax on top the total is the sales screen's less the club discount;
// an invitation at cost still writes who authorised it.
TEST_P(PreticketNuevoPagoTest, WithoutSlotsTheSalesScreensTotal)
{
    mesa({});
    // Gives the line an authorisation and the invitation's method but no amount, so there is no
    // slot to list and yet something to write about who authorised it.
    sql(QStringLiteral("UPDATE TiraAbierta SET Hab0 = '12345', Nom0 = '5~P:Ana', Fp0 = 6"));
    Param.lInviCoste = QStringLiteral("1");
    EstadoPreticketNuevo e = estado(0.10);
    e.origen = Llamador::Cobro;
    // 30 less the club discount of 5 is the 25 expected as the gross total, which the test does
    // not set itself.
    e.venta.total = imp("30");
    e.nDtoClub = imp("5");
    e.nTipoFormaPago = 3;
    ASSERT_TRUE(PagoPreticketNuevo(e).ok());
    EXPECT_EQ(e.nTotalBruto, imp("25"));
    EXPECT_EQ(e.texto.bytes(),
        lineas({ S1 + sp(5) + "Aut 123455P: Ana" + N, S1 + sp(5) + "Pruebas Men\xFA" }));
    EXPECT_TRUE(hoja().isEmpty());

    // Prices with tax: nothing.
    e = estado(1.10);
    // The invitation switch and the line's authorisation are still in place; what silences the
    // block now is the factor of 1.10. The gross total of 11 must also come through unchanged.
    e.origen = Llamador::Cobro;
    e.nTipoFormaPago = 3;
    e.nTotalBruto = imp("11");
    ASSERT_TRUE(PagoPreticketNuevo(e).ok());
    EXPECT_EQ(e.nTotalBruto, imp("11"));
    EXPECT_TRUE(e.texto.bytes().isEmpty());
}

// Inside a close the default payment goes to the connection's staging copy of the table; the
// open table keeps its slots.
TEST_P(PreticketNuevoPagoTest, InsideACloseTheStagingCopyTakesTheDefaultPayment)
{
    mesa({ { "4", 2 } }, 2);
    // The copy has to exist before the block runs, since the default payment updates staged lines.
    ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("7")).ok());
    lLeeDeTemporal = true;
    EstadoPreticketNuevo e = estado(1.10);
    e.origen = Llamador::Ventas;
    e.lLeeDeTemporal = true;
    // An amount that differs from the 4 already in the slot, so the query below can find only rows
    // the block has rewritten.
    e.nTotalNeto = imp("12.34");
    ASSERT_TRUE(PagoPreticketNuevo(e).ok());
    // The amounts are in the filter and the rest is grouped: a single row with count 2 means both
    // staged lines took the same method, state and amounts.
    EXPECT_EQ(filas({ "SELECT Fp0, Edo, COUNT(*) FROM TiraTemp WHERE Departamento = 1 AND Mesa "
                      "= '7' AND Imp0 = 12.34 AND Imp1 = 0 GROUP BY Fp0, Edo" }),
        QStringList { QStringLiteral("1|Pendiente|2") });
    EXPECT_EQ(lineasPago(), QStringList(2, QStringLiteral("4,00|Null|Null|Null|Null|2|Abierta")));
}

// A failing statement stops the block and leaves the lines as they were.
TEST_P(PreticketNuevoPagoTest, AFailedUpdateLeavesTheLines)
{
    mesa({ { "4", 2 } });
    // Makes UPDATE statements on the open table fail while reading it still works, so the error
    // comes from the block's own write.
    rehusa("UPDATE", QStringLiteral("TiraAbierta"));
    EstadoPreticketNuevo e = estado(1.10);
    e.origen = Llamador::Ventas;
    e.nTotalNeto = imp("10");
    EXPECT_FALSE(PagoPreticketNuevo(e).ok());
    // Lifted before the lines are checked, so the refusal does not outlast the call it was meant
    // for.
    dejaDeRehusar();
    EXPECT_EQ(lineasPago(), QStringList { QStringLiteral("4,00|Null|Null|Null|Null|2|Abierta") });
}

// The TEST_P bodies above are only patterns; they run once the suite is instantiated with its
// parameters.
KUZ_INSTANTIATE_DB_TEST(PreticketNuevoPagoTest);

} // namespace
} // namespace pago_preticket_nuevo
