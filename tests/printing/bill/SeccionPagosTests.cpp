// The bill's payments: the pending slot stored from the sales screen (last writer wins), the
// slots as read at the start printed byte for byte per VAT mode, caller and method, the
// conversions with the one-cent adjustment and the copies.
#include "printing/bill/SeccionPagos.h"

#include "SeccionFixture.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace {

using test::lineas;

class SeccionPagosTest : public test::SeccionPreticketTest
{
protected:
    static inline const QByteArray kNul = QByteArray(1, '\0');
    // The converted descriptions, NUL counted, in 10 columns.
    static inline const QByteArray kEfectivo = "Efectivo" + kNul + " ";
    static inline const QByteArray kVisa = "Visa" + kNul + "     ";
    static inline const QByteArray kInvitacion = "Invitaci\xa2n";

    static Importe imp(const char *t) { return *Importe::fromText(QString::fromLatin1(t)); }
    // "Imp0/Fp0/Imp1/Edo" of table 7's first line.
    QString slotsGuardados()
    {
        auto r = db().query(QStringLiteral("SELECT Imp0, Fp0, Imp1, Edo FROM TiraAbierta WHERE "
                                           "Mesa = '7' ORDER BY Secuencia"));
        EXPECT_TRUE(r.ok());
        if (!r.ok() || r->isEmpty())
            return {};
        const QSqlRecord &f = r->at(0);
        return QStringLiteral("%1/%2/%3/%4")
            .arg(Importe::fromVariant(f.value(0), Importe())->toString(), f.value(1).toString(),
                Importe::fromVariant(f.value(2), Importe())->toString(), f.value(3).toString());
    }
};

// One cash slot printed from the charging dialog: what was paid, within a cent of the total.
TEST_P(SeccionPagosTest, CashSlotPrintsWhatWasPaid)
{
    struct Caso
    {
        double factor;
        const char *neto, *total;
        QByteArray importe;
        int copias;
    };
    const Caso casos[] = {
        { 1.1, "9.08", "10.00", "10,00", 0 }, // 9.988 rounds to 9.99: one cent short
        { 1.1, "9.08", "10.01", "9,99", 0 }, // two cents: left as it is
        { 0.21, "100", "100", "121,00", 3 }, // VAT on top: the profile's copies
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        mesa({ { c.neto, 1 } });
        Preticket p = preticket(c.factor, c.total, c.neto);
        p.llamador = Llamador::Cobro;
        const Status st = EscribePagosPreticket(p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(p.trabajo.bytes(),
            lineas({ kS1 + "     Forma de Pago: " + kEfectivo + ": "
                    + QByteArray(13 - (c.importe.size() - 5), ' ') + kS33 + c.importe,
                "" }))
            << c.total;
        EXPECT_EQ(p.nImportePago.toString(), QString::fromLatin1(c.importe));
        EXPECT_EQ(p.nCopiasPreticket, c.copias);
        EXPECT_TRUE(p.lBloquePagos);
        EXPECT_EQ(slotsGuardados(),
            QStringLiteral("%1/1/0,00/Abierta").arg(imp(c.neto).toString())); // nothing stored
    }
}

// The slots up to the first empty one; a method not found prints nothing and stops nothing.
TEST_P(SeccionPagosTest, SlotsAreWalkedUpToTheFirstEmptyOne)
{
    mesa({ { "1.00", 1 }, { "2.00", 2 }, { "0", 1 }, { "3.00", 1 } });
    Preticket p = preticket(1.1, "3.30", "3.00");
    p.llamador = Llamador::Cobro;
    ASSERT_TRUE(EscribePagosPreticket(p).ok());
    EXPECT_EQ(p.trabajo.bytes(),
        lineas({ kS1 + "     Forma de Pago: " + kEfectivo + ": " + QByteArray(14, ' ') + kS33
                + "1,10",
            kS1 + QByteArray(20, ' ') + kVisa + ": " + QByteArray(14, ' ') + kS33 + "2,20", "" }));
    EXPECT_EQ(p.nSlotPago, 2);
    EXPECT_EQ(p.nFormaPago, 2);
    EXPECT_EQ(p.nTipoPago, 1);
    EXPECT_EQ(p.nImportePago, imp("2.20"));

    sql(QStringLiteral("DELETE FROM TiraAbierta;"));
    mesa({ { "1", 99 }, { "1", 1 }, { "1", 1 }, { "1", 1 }, { "1", 2 } });
    p = preticket(1.1, "5.50", "5.00");
    p.llamador = Llamador::Cobro;
    ASSERT_TRUE(EscribePagosPreticket(p).ok());
    EXPECT_EQ(p.nSlotPago, 5);
    EXPECT_EQ(p.nFormaPago, 2);
    // Slot 0's method is not the department's: no line, the other four print.
    EXPECT_EQ(p.trabajo.bytes().count("\r\n"), 5);
    EXPECT_FALSE(p.trabajo.bytes().contains("Forma de Pago"));
}

// Room charges and invitations, where each VAT mode and caller lets them print.
TEST_P(SeccionPagosTest, RoomAndInvitationLines)
{
    struct Caso
    {
        const char *nombre;
        double factor;
        Llamador llamador;
        const char *tavon;
        test::SlotMesa slot;
        QByteArray esperado;
        int copias;
        const char *huesped;
    };
    const Caso casos[] = {
        { "room, VAT included, on the sales screen too: no size code before it", 1.1,
            Llamador::Ventas, "0", { "50", 3, "12", nullptr },
            lineas(
                { "Forma de Pago: Hab./Sal.   12 :" + QByteArray(11, ' ') + kS33 + "55,00" + kNul,
                    "" }),
            0, "" },
        { "room, VAT on top, from the charging dialog", 0.21, Llamador::Cobro, "0",
            { "50", 3, "12", nullptr },
            lineas({ kS1 + "Forma de Pago: Hab./Sal.   12 :" + QByteArray(13, ' ') + kS33 + "60,50"
                    + kNul,
                "" }),
            1, "" },
        { "room, VAT on top, on the sales screen: nothing", 0.21, Llamador::Ventas, "0",
            { "50", 3, "12", nullptr }, lineas({ "" }), 1, "" },
        { "invitation, VAT included: the total, who authorised it and its kind", 1.1,
            Llamador::Ventas, "0", { "100", 6, "07", "*~IAMarta" },
            lineas({ kS1 + "     Forma de Pago: " + kInvitacion + ":" + QByteArray(12, ' ') + kS33
                    + "110,00",
                kS1 + "     Aut 07*IA Marta" + kNul, kS1 + "     Invitacion", "" }),
            0, "07" },
        { "invitation with lTavon outside a close: no payment line, the rest prints", 1.1,
            Llamador::Ventas, "1", { "100", 6, "07", "*~BAMarta" },
            lineas({ kS1 + "     Aut 07*BA Marta" + kNul, kS1 + "     Bono Personal", "" }), 0,
            "" },
        { "invitation, a kind in lower case prints no kind line", 1.1, Llamador::Cobro, "0",
            { "100", 6, nullptr, "*~pA" },
            lineas({ kS1 + "     Forma de Pago: " + kInvitacion + ":" + QByteArray(12, ' ') + kS33
                    + "110,00",
                kS1 + "     Aut *pA " + kNul, "" }),
            0, "" },
        { "invitation, VAT on top, from the dialog: the total before VAT", 0.21, Llamador::Cobro,
            "0", { "100", 6, "07", "*~PAMarta" },
            lineas({ kS1 + "     Forma de Pago: " + kInvitacion + ":" + QByteArray(12, ' ') + kS33
                    + "100,00",
                kS1 + "     Aut 07*PA Marta" + kNul, kS1 + "     Pruebas Men\xa3", "" }),
            1, "07" },
        { "invitation, VAT on top, on the sales screen: nothing", 0.21, Llamador::Ventas, "0",
            { "100", 6, "07", "*~IAMarta" }, lineas({ "" }), 1, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        mesa({ c.slot });
        Param.lTavon = QString::fromLatin1(c.tavon);
        Preticket p = preticket(c.factor, c.factor > 1 ? "110" : "100", "100");
        p.llamador = c.llamador;
        const Status st = EscribePagosPreticket(p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        EXPECT_EQ(p.nCopiasPreticket, c.copias);
        EXPECT_EQ(p.cNombreHuesped, QString::fromLatin1(c.huesped));
    }
}

// VAT on top, a roll and lWostrin: slot 0's cash line and the closing empty line go.
TEST_P(SeccionPagosTest, WostrinOnARollDropsSlotZeroAndTheClosingLine)
{
    Param.lWostrin = QStringLiteral("1");
    mesa({ { "100", 1 }, { "10", 2 } });
    Preticket p = preticket(0.21, "110", "110");
    p.llamador = Llamador::Cobro;
    ASSERT_TRUE(EscribePagosPreticket(p).ok());
    EXPECT_EQ(p.trabajo.bytes(),
        lineas(
            { kS1 + QByteArray(20, ' ') + kVisa + ": " + QByteArray(13, ' ') + kS33 + "12,10" }));
    EXPECT_EQ(p.nCopiasPreticket, 3);

    // A paged profile prints slot 0 all the same.
    printing::Perfil.nImpLineas = 66;
    p = preticket(0.21, "110", "110");
    p.llamador = Llamador::Cobro;
    ASSERT_TRUE(EscribePagosPreticket(p).ok());
    EXPECT_EQ(p.trabajo.bytes().count("\r\n"), 2);
}

// No payment recorded: nothing here, the foot prints its own lines; lTIncluido walks anyway.
TEST_P(SeccionPagosTest, NoPaymentRecordedLeavesTheFootItsLines)
{
    mesa({ { "0", 1 } });
    Preticket p = preticket(1.1, "110", "100");
    p.llamador = Llamador::Cobro;
    ASSERT_TRUE(EscribePagosPreticket(p).ok());
    EXPECT_TRUE(p.trabajo.bytes().isEmpty());
    EXPECT_FALSE(p.lBloquePagos);

    Param.lTIncluido = QStringLiteral("1");
    p = preticket(1.1, "110", "100");
    p.llamador = Llamador::Cobro;
    p.nFormaPago = 4; // as the totals left it
    ASSERT_TRUE(EscribePagosPreticket(p).ok());
    EXPECT_EQ(p.trabajo.bytes(), lineas({ "" }));
    EXPECT_TRUE(p.lBloquePagos);
    EXPECT_EQ(p.nSlotPago, 0);
    EXPECT_EQ(p.nFormaPago, 4);
}

// The pending slot: who stores it, with what method, and who refreshes the screen's list.
TEST_P(SeccionPagosTest, PendingSlotIsStoredForTheSalesScreenAndTheLastWriterWins)
{
    struct Caso
    {
        const char *nombre;
        Llamador llamador;
        bool noRefresca;
        const char *allInc, *inviCoste;
        int tipoPago;
        QString guardado;
        int refrescos;
    };
    const Caso casos[] = {
        { "sales screen", Llamador::Ventas, false, "", "0", 2, "95,00/1/0,00/Pendiente", 1 },
        { "handheld", Llamador::Ventas, true, "", "0", 2, "95,00/1/0,00/Pendiente", 0 },
        { "charging dialog", Llamador::Cobro, false, "", "0", 2, "50,00/3/2,00/Abierta", 0 },
        { "charging dialog, all-inclusive room", Llamador::Cobro, false, "S", "0", 2,
            "95,00/0/0,00/Pendiente", 0 },
        { "elsewhere, all-inclusive room", Llamador::Otro, false, "S", "0", 2,
            "95,00/0/0,00/Pendiente", 1 },
        { "elsewhere, invitation at cost", Llamador::Otro, false, "", "1", 3,
            "95,00/3/0,00/Pendiente", 0 },
        { "elsewhere", Llamador::Otro, false, "", "1", 2, "50,00/3/2,00/Abierta", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        mesa({ { "50", 3, "12" }, { "2", 2 } }, 2);
        cHabitacionAllInc = QString::fromLatin1(c.allInc);
        Param.lInviCoste = QString::fromLatin1(c.inviCoste);
        Preticket p = preticket(1.1, "110", "100");
        p.dtoClub = imp("5");
        p.llamador = c.llamador;
        p.lNoRefrescaMesas = c.noRefresca;
        p.nFormaPago = 3;
        p.nTipoPago = c.tipoPago;
        int refrescos = 0;
        p.refrescaMesas = [&] {
            ++refrescos;
            // The list is refreshed after the table is stored.
            EXPECT_EQ(slotsGuardados(), c.guardado);
        };
        const Status st = EscribePagosPreticket(p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(slotsGuardados(), c.guardado);
        EXPECT_EQ(refrescos, c.refrescos);
        // Every line of the table, not only the first.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '7' "
                                             "AND Edo = 'Pendiente'"))
                      ->toInt(),
            c.guardado.endsWith(QLatin1String("Pendiente")) ? 2 : 0);
        // The slots printed are those read at the start: the room line still prints.
        EXPECT_TRUE(p.trabajo.bytes().contains("Hab./Sal.   12"));
    }
}

// A later bill of the table from the sales screen reads the stored cash slot and prints no
// payment line.
TEST_P(SeccionPagosTest, ASecondBillFromTheSalesScreenReadsTheStoredSlot)
{
    mesa({ { "50", 3, "12" } });
    Preticket p = preticket(1.1, "110", "100");
    ASSERT_TRUE(EscribePagosPreticket(p).ok());
    p = preticket(1.1, "110", "100");
    ASSERT_TRUE(EscribePagosPreticket(p).ok());
    EXPECT_EQ(p.trabajo.bytes(), lineas({ "" }));
    EXPECT_EQ(p.nFormaPago, 1);
    EXPECT_EQ(p.nImportePago, imp("110"));
}

KUZ_INSTANTIATE_DB_TEST(SeccionPagosTest);

} // namespace
