// The reversal of the old document when the browser's edit accepts a modification: the stored
// slot amounts, the payment total over the old slots, the shares by the edited panel's rows,
// an ordinary cancelling ticket, the cash-sale row, the stock records, the marks and the trace.
#include "charging/LogTicket.h"
#include "charging/ModificacionFixture.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/ReversionFront.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Textos.h"

#include <QFile>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace reversion_edicion_tests {

using namespace kuz;
using namespace kuz::terminal;
using test::lista;
using test::texto;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Importe;
using test::eur;

data::FilaCobro caja(const char *codigo, const char *importe)
{
    data::FilaCobro f;
    f.codigo = QString::fromUtf8(codigo);
    if (*importe)
        f.importe = eur(importe);
    f.abierta = true;
    return f;
}

// ---- The slot values, from the values alone ----

// The payment total counts the old slots up to the first empty one: a room charge or an
// invitation by its net amount, cash and cards with VAT to the cent (11,055 is 11,06); only
// the positive parts are turned.
TEST(ReversionEdicionCalculo, ThePaymentTotalCountsTheOldSlots)
{
    struct Caso
    {
        const char *nombre;
        double f;
        std::array<const char *, 4> imp;
        std::array<int, 4> tipo;
        const char *total;
    };
    const Caso casos[] = {
        { "prices with VAT", 1.10, { "10", "13", "0", "5" }, { 1, 2, 0, 0 }, "24,00" },
        { "VAT added, half a cent", 0.10, { "10,05", "2", "0", "0" }, { 0, 3, 0, 0 }, "13,06" },
        { "a discount slot by its net amount", 1.21, { "10", "1", "0", "0" }, { 0, 4, 0, 0 },
            "13,10" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresAnulacion v;
        v.factorIva = c.f;
        v.comida = eur("20");
        v.bebida = eur("-3");
        AjustesReversion a;
        a.edicion = true;
        PrimeraLineaReversion p;
        for (size_t i = 0; i < 4; ++i) {
            p.imp[i] = eur(c.imp[i]);
            p.tipo[i] = c.tipo[i];
        }
        const TotalPagos t = TotalPagosReversion(v, a, p, {}, Importe());
        EXPECT_EQ(texto(t.total.toString()), c.total);
        EXPECT_EQ(texto(t.comida.toString() + u'|' + t.bebida.toString()), "-20,00|-3,00");
    }
}

// Each slot takes its stored amounts; the tips slot loses the tips; the shares follow the rows
// the edit left in use: one row gives the whole parts (none to the tips slot), more rows give
// each slot's gross amount times r2(part / total) where prices hold VAT (slot 0's pass takes
// the tips off the total first), and nothing where VAT is added.
TEST(ReversionEdicionCalculo, EachSlotTakesItsStoredAmountsAndSharesByTheEditedRows)
{
    struct Caso
    {
        const char *nombre;
        double f;
        int fila;
        int fpTips;
        const char *tips;
        int filasPanel; // rows of the edited panel holding an amount
        // neto|bruto|tips|comida|bebida|otros, then the payment total left
        const char *valores;
        const char *total;
    };
    const Caso casos[] = {
        { "one row: the whole parts", 1.10, 1, -1, "0", 1, "10,00|11,00|0,00|-20,00|-10,00|0,00",
            "31,00" },
        { "one row, the tips slot: no parts", 1.10, 0, 0, "1", 1, "21,00|21,00|1,00|0,00|0,00|0,00",
            "31,00" },
        // r2(20 × 1.10 − 1) and the gross as stored, where VAT is added.
        { "one row, the tips slot, VAT added", 0.10, 0, 0, "1", 1,
            "21,00|22,00|1,00|0,00|0,00|0,00", "31,00" },
        // r2(-20 / 31) = -0.65 and r2(-10 / 31) = -0.32 of 11: parts that do not add up.
        { "two rows, slot 1", 1.10, 1, -1, "0", 2, "10,00|11,00|0,00|-7,15|-3,52|0,00", "31,00" },
        // The tips come off the total once, in slot 0's pass: r2(-20 / 30) = -0.67 of 22.
        { "two rows, slot 0 with tips elsewhere", 1.10, 0, 1, "1", 2,
            "20,00|22,00|0,00|-14,74|-7,26|0,00", "30,00" },
        { "two rows, VAT added", 0.10, 1, -1, "0", 2, "10,00|11,00|0,00|0,00|0,00|0,00", "31,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresAnulacion v;
        v.factorIva = c.f;
        v.tips = eur(c.tips);
        AjustesReversion a;
        a.edicion = true;
        PrimeraLineaReversion p;
        p.fpTips = c.fpTips;
        p.imp[0] = eur("20");
        p.impIva[0] = eur("22");
        p.imp[1] = eur("10");
        p.impIva[1] = eur("11");
        p.tipo[0] = 2;
        p.tipo[1] = 1;
        DesgloseCobro panel;
        for (int i = 0; i < c.filasPanel; ++i)
            panel.filas[size_t(i)] = caja("1", "5");
        TotalPagos t { eur("31"), eur("-20"), eur("-10"), Importe() };
        auto s = ValoresFilaReversion(c.fila, v, a, p, panel, t);
        ASSERT_TRUE(s.ok()) << texto(s.error());
        EXPECT_EQ(texto(QStringList { s->neto.toString(), s->bruto.toString(), s->tips.toString(),
                      s->comida.toString(), s->bebida.toString(), s->otros.toString() }
                            .join(u'|')),
            c.valores);
        EXPECT_EQ(texto(t.total.toString()), c.total);
    }

    // A total the tips leave at nothing is a notice, not a division.
    ValoresAnulacion v;
    v.factorIva = 1.10;
    v.tips = eur("31");
    AjustesReversion a;
    a.edicion = true;
    PrimeraLineaReversion p;
    p.imp[0] = eur("20");
    p.impIva[0] = eur("22");
    DesgloseCobro panel;
    panel.filas[0] = panel.filas[1] = caja("1", "5");
    TotalPagos t { eur("31"), eur("-20"), eur("-10"), Importe() };
    auto s = ValoresFilaReversion(0, v, a, p, panel, t);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().startsWith(QStringLiteral("No se puede repartir el pago 1")))
        << texto(s.error());
}

// ---- Through the edit's cancellation, on both engines ----

// One payment slot of the old document: method, Imp, ImpIva, room and name.
struct Pago
{
    const char *fp;
    const char *imp;
    const char *impIva;
    const char *hab = "";
    const char *nom = "";
};

// Department 1 (prices with 10 % VAT) and department 2 (10 % added), both counting tickets from
// 20 and delivery notes from 50; methods 1 cash "EF", 2 card "TJ", 3 room, 4 invitation "IN".
// The old document holds food of 22,00 and drink of 11,00 (net 20,00 and 10,00 in department 1)
// served by waiter 7, its payment slots as each test says.
class ReversionEdicionTest : public test::ModificacionTest
{
public:
    void SetUp() override
    {
        test::ModificacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        producto(1, 0);
        producto(2, 1);
        Param.lTavon = QStringLiteral("0"); // department 1's fixed front-office codes
        sql(QStringLiteral(
            "UPDATE Departamentos SET Tiquet = 20, Albaran = 50, TicketNegativos = 0 WHERE "
            "IdDepartamento IN (1, 2); UPDATE Formas_Pago SET Codigo_Front = 'EF' WHERE "
            "IdCodFormaPago = 1; UPDATE Formas_Pago SET Codigo_Front = 'TJ' WHERE "
            "IdCodFormaPago = 2; UPDATE Formas_Pago SET Codigo_Front = 'IN' WHERE "
            "IdCodFormaPago = 4"));
    }

    // Ticket 3 (or delivery note 40 when `albaran`) of `dpto` paid by `pagos`, the tips on slot
    // `fpTips`.
    void documentoPagado(
        int dpto, const std::vector<Pago> &pagos, int fpTips = -1, bool albaran = false)
    {
        const int n = albaran ? 0 : 3;
        const int a = albaran ? 40 : 0;
        emitido(dpto, { n, a, "", "9", "22,00" }, 1);
        emitido(dpto, { n, a, "", "9", "11,00" }, 2);
        sql(QStringLiteral("UPDATE Tira SET Codigo = 2 WHERE Secuencia = 2; UPDATE Tira SET "
                           "Camarero = 7, Turno = 'M', Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0"));
        int i = 0;
        for (const Pago &p : pagos) {
            const QString s = QString::number(i++);
            auto r = db().exec(QStringLiteral("UPDATE Tira SET Fp%1 = ?, Imp%1 = ?, Imp%1Iva = ?, "
                                              "Hab%1 = ?, Nom%1 = ?")
                                   .arg(s),
                { QString::fromLatin1(p.fp).toInt(), eur(p.imp).toVariant(),
                    eur(p.impIva).toVariant(), QString::fromUtf8(p.hab),
                    QString::fromUtf8(p.nom) });
            ASSERT_TRUE(r.ok()) << texto(r.error());
        }
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Tira SET FpTips = ?"),
                            { fpTips < 0 ? QVariant() : QVariant(fpTips) })
                        .ok());
        clave = ClaveDocumento { dpto, QStringLiteral("FS1"), n, a };
    }

    // The edit's request over the old document, its panel's rows as the edit left them; the
    // sales screen shows department 4 (21 %).
    PeticionAnulacion edicion(std::initializer_list<data::FilaCobro> filas, const char *tips = "0")
    {
        PeticionAnulacion p = peticion();
        p.desdeEdicion = true;
        p.dptoTerminal = 4;
        p.panel.filas = {};
        size_t i = 0;
        for (const data::FilaCobro &f : filas)
            p.panel.filas[i++] = f;
        p.panel.tips = eur(tips);
        return p;
    }

    // Nothing of the case before: documents, counters, posting rows and the hotel's record.
    void otraVez()
    {
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; DELETE FROM "
                           "OperacionesCargosFront; DELETE FROM Operaciones_Usuarios; UPDATE "
                           "Departamentos SET Tiquet = 20, Albaran = 50 WHERE IdDepartamento IN "
                           "(1, 2)"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
    }

    // The postings as "kind|room|name|covers|amount|food|drink|other|document|delivery
    // note|waiter".
    QStringList postings() const
    {
        QStringList r;
        for (const QString &a : enlace->apuntes) {
            QStringList c = a.split(u'|');
            c.removeAt(3); // the invited person, never set by the edit
            r << c.join(u'|');
        }
        return r;
    }

    // The cancelling document's posting rows that are no posting: "Ticket|Hab|Precio|Tips|
    // EsContado".
    QStringList contado()
    {
        auto q = db().query(QStringLiteral(
            "SELECT Ticket, Hab, Precio, Tips, EsContado FROM OperacionesCargosFront ORDER BY ID"));
        EXPECT_TRUE(q.ok()) << texto(q.error());
        QStringList r;
        for (const QSqlRecord &f : q.valueOr({}))
            r << QStringList { f.value(0).toString(), f.value(1).toString().trimmed(),
                eur(qPrintable(f.value(2).toString())).toString(),
                eur(qPrintable(f.value(3).toString())).toString(),
                QString::number(f.value(4).toInt()) }
                     .join(u'|');
        return r;
    }
};

// Each slot goes to the hotel turned, with its stored net amount, the covers, the waiter and
// the cancelling ticket's number: one edited row gives each slot the whole parts, two rows give
// the ratio shares of the total the old slots make (room 20,00 net plus card 11,00 = 31,00),
// the tips slot loses the tips and takes no parts, and an empty old slot is skipped.
TEST_P(ReversionEdicionTest, EachSlotIsReversedWithItsStoredAmountsAndShares)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Pago> pagos;
        int fpTips;
        std::vector<data::FilaCobro> panel;
        const char *tips;
        const char *apuntes;
    };
    const Pago habitacion { "3", "20,00", "22,00", "807", "GARCIA~80571~" };
    const Pago tarjeta { "2", "10,00", "11,00" };
    const Caso casos[] = {
        { "room and card edited into one row", { habitacion, tarjeta }, -1, { caja("2", "33,00") },
            "0",
            "Cargo|807|GARCIA~80571~|2|-20,00|-20,00|-10,00|0,00|20|0|7 / "
            "Cargo|TJ||2|-10,00|-20,00|-10,00|0,00|20|0|7" },
        { "room and card edited into two rows", { habitacion, tarjeta }, -1,
            { caja("3", "22,00"), caja("2", "11,00") }, "0",
            "Cargo|807|GARCIA~80571~|2|-20,00|-14,30|-7,04|0,00|20|0|7 / "
            "Cargo|TJ||2|-10,00|-7,15|-3,52|0,00|20|0|7" },
        // r2(20 × 1.10 − 1,50) = 20,50; the card slot keeps the whole parts.
        { "the tips slot", { { "2", "20,00", "23,50" }, tarjeta }, 0, { caja("2", "34,50") },
            "1,50",
            "Cargo|TJ||2|-20,50|0,00|0,00|0,00|20|0|7 / "
            "Cargo|TJ||2|-10,00|-20,00|-10,00|0,00|20|0|7" },
        { "an empty slot between", { tarjeta, { "1", "0", "0" }, habitacion }, -1,
            { caja("2", "33,00") }, "0",
            "Cargo|TJ||2|-10,00|-20,00|-10,00|0,00|20|0|7 / "
            "Cargo|807|GARCIA~80571~|2|-20,00|-20,00|-10,00|0,00|20|0|7" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        otraVez();
        documentoPagado(1, c.pagos, c.fpTips);
        PeticionAnulacion p = edicion({}, c.tips);
        for (size_t f = 0; f < c.panel.size(); ++f)
            p.panel.filas[f] = c.panel[f];
        const ResultadoAnulacion r = AnulaSinFiscal(db(), p);
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(postings()), c.apuntes);
    }
}

// A cash method that does not post sends nothing; where the edited panel's row still holds an
// amount, the cancelling ticket gets one cash-sale row with the old slot's gross amount turned
// (11,00 as stored, not the 15,00 the edit typed).
TEST_P(ReversionEdicionTest, AMethodThatDoesNotPostLeavesACashSaleRow)
{
    struct Caso
    {
        const char *nombre;
        std::vector<data::FilaCobro> panel;
        const char *contado;
    };
    const Caso casos[] = {
        { "the row still holds an amount", { caja("2", "15,00") }, "20|EF|-11,00|0,00|1" },
        { "the row emptied", { caja("", ""), caja("2", "15,00") }, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        otraVez();
        sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 1 WHERE IdDepartamento = 2 AND "
                           "IdCodFormaPago = 1"));
        documentoPagado(2, { { "1", "10,00", "11,00" } });
        PeticionAnulacion p = edicion({});
        for (size_t f = 0; f < c.panel.size(); ++f)
            p.panel.filas[f] = c.panel[f];
        const ResultadoAnulacion r = AnulaSinFiscal(db(), p);
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_TRUE(enlace->apuntes.isEmpty()) << lista(enlace->apuntes);
        EXPECT_EQ(lista(contado()), c.contado);
    }
}

// The edit cancels by an ordinary ticket from the ticket counter, in a department that keeps
// negative tickets too; the cancelling ticket's lines alone are marked as posted, not the old
// ticket nor a credit note of the same number.
TEST_P(ReversionEdicionTest, TheCancellingTicketIsAnOrdinaryOneAndAloneMarked)
{
    for (const int negativos : { 0, 1 }) {
        SCOPED_TRACE(negativos);
        otraVez();
        sql(QStringLiteral("UPDATE Departamentos SET TicketNegativos = %1, nTicketNegativo = 30 "
                           "WHERE IdDepartamento = 2")
                .arg(negativos));
        emitido(2, { 20, 0, "", "9", "4,00" });
        sql(QStringLiteral("UPDATE Tira SET SerieTicket = 'FR', CargoAFront = 0"));
        documentoPagado(2, { { "2", "10,00", "11,00" } });
        sql(QStringLiteral("UPDATE Tira SET CargoAFront = 0"));
        const ResultadoAnulacion r = AnulaSinFiscal(db(), edicion({ caja("1", "33,00") }));
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(
            lista(filas({ "SELECT N_Tiquet, SerieTicket, CargoAFront FROM Tira ORDER BY "
                          "N_Tiquet, SerieTicket, ID",
                "SELECT Tiquet, nTicketNegativo FROM Departamentos WHERE IdDepartamento = 2" })),
            lista({ "3|FS1|0", "3|FS1|0", "20|FR|0", "21|Null|1", "21|Null|1", "22|30" }));
        EXPECT_EQ(lista(postings()), "Cargo|TJ||2|-10,00|-22,00|-11,00|0,00|21|0|7");
    }
}

// The stock records of a document whose charge kept no summaries: a ticket writes the summary
// and the lines once, in slot 0's pass before its posting; a delivery note its summary in every
// pass, after each posting, and its lines once; the tips file goes in the tips slot's pass where
// its format is on. All carry the document's own department's rate (10 %), not the sales
// screen's (21 %).
TEST_P(ReversionEdicionTest, StockRecordsAsEachDocumentWritesThem)
{
    struct Caso
    {
        const char *nombre;
        bool albaran;
        const char *almacen, *hestrava;
        std::vector<Pago> pagos;
        int fpTips;
        const char *tips;
        const char *registros;
        const char *orden; // the records written before each posting
    };
    const Pago habitacion { "3", "20,00", "22,00", "807", "GARCIA~80571~" };
    const Pago tarjeta { "2", "10,00", "11,00" };
    const Caso casos[] = {
        { "a ticket", false, "1", "0", { habitacion, tarjeta }, -1, "0",
            "BCF|807|-20,00|10.00|Anular / BLI2|807|-20,00||Anular", "2 / 2" },
        { "a delivery note", true, "1", "0", { habitacion, tarjeta }, -1, "0",
            "BCF|807|-20,00|10.00|Anular / BLI2|807|-20,00||Anular / BCF|TJ|-10,00|10.00|Anular",
            "0 / 2" },
        // r2(5 × 1.10 − 1) = 4,50.
        { "the tips on slot 2", false, "0", "1", { tarjeta, tarjeta, { "2", "5,00", "6,50" } }, 2,
            "1", "BCF2|TJ|-4,50|10.00|Anular", "0 / 0 / 1" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        otraVez();
        Param.PreFactura = QLatin1String(c.albaran ? "1" : "0");
        Param.lAlmacen = QString::fromLatin1(c.almacen);
        Param.lFormatoImpHestrava = QString::fromLatin1(c.hestrava);
        documentoPagado(1, c.pagos, c.fpTips, c.albaran);
        QStringList orden;
        enlace->antes = [&] { orden << QString::number(enlace->almacen.size()); };
        const ResultadoAnulacion r = AnulaSinFiscal(db(), edicion({ caja("2", "33,00") }, c.tips));
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(enlace->almacen), c.registros);
        EXPECT_EQ(lista(orden), c.orden);
    }
}

// A delivery note's slots go against the cancelling delivery note (50), named as the document
// and as the delivery note, and mark its lines.
TEST_P(ReversionEdicionTest, ADeliveryNoteIsReversedAgainstItsCancellingNote)
{
    Param.PreFactura = QStringLiteral("1");
    documentoPagado(1, { { "2", "10,00", "11,00" } }, -1, true);
    const ResultadoAnulacion r = AnulaSinFiscal(db(), edicion({ caja("2", "33,00") }));
    ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
    EXPECT_EQ(r.documento.albaran, 50);
    EXPECT_EQ(lista(postings()), "Cargo|TJ||2|-10,00|-20,00|-10,00|0,00|50|50|7");
    EXPECT_EQ(lista(filas({ "SELECT Albaran, CargoAFront FROM Tira ORDER BY Albaran, ID" })),
        lista({ "40|0", "40|0", "50|1", "50|1" }));
}

// An invitation slot goes as an invitation of the method's own code under guest "0", its net
// amount turned, neither waiter nor delivery note, and is marked; where stock files are kept
// the ticket's records are written in its pass, so the card slot after it is reversed too.
TEST_P(ReversionEdicionTest, AnInvitationSlotGoesUnderItsOwnCode)
{
    for (const char *almacen : { "0", "1" }) {
        SCOPED_TRACE(almacen);
        otraVez();
        Param.lAlmacen = QString::fromLatin1(almacen);
        documentoPagado(1, { { "4", "20,00", "22,00" }, { "2", "10,00", "11,00" } });
        const ResultadoAnulacion r = AnulaSinFiscal(db(), edicion({ caja("2", "33,00") }));
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(postings()),
            "Invitacion|IN|0|2|-20,00|-20,00|-10,00|0,00|20|0|0 / "
            "Cargo|TJ||2|-10,00|-20,00|-10,00|0,00|20|0|7");
        EXPECT_EQ(lista(enlace->almacen),
            *almacen == '1' ? "BCF|IN|-20,00|10.00|Anular / BLI2|IN|-20,00||Anular" : "");
        EXPECT_EQ(
            lista(filas({ "SELECT DISTINCT CargoAFront FROM Tira WHERE N_Tiquet = 20" })), "1");
    }
}

// An edit whose first row is an invitation values the old parts at cost where invitations are
// posted so (food 5,00 and drink 2,00), net otherwise.
TEST_P(ReversionEdicionTest, AnInvitationRowTakesThePartsAtCost)
{
    sql(QStringLiteral("UPDATE Productos SET PrecioCoste = 5 WHERE IdProducto = 1; UPDATE "
                       "Productos SET PrecioCoste = 2 WHERE IdProducto = 2"));
    for (const char *coste : { "1", "0" }) {
        SCOPED_TRACE(coste);
        otraVez();
        Param.lInviCoste = QString::fromLatin1(coste);
        documentoPagado(1, { { "4", "20,00", "22,00" } });
        const ResultadoAnulacion r = AnulaSinFiscal(db(), edicion({ caja("4", "33,00") }));
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(postings()),
            *coste == '1' ? "Invitacion|IN|0|2|-20,00|-5,00|-2,00|0,00|20|0|0"
                          : "Invitacion|IN|0|2|-20,00|-20,00|-10,00|0,00|20|0|0");
    }
}

// A stock file or a posting that fails rolls everything back with the front-office notice: a
// ticket's records fail before any posting, a delivery note's after its slot's posting, and a
// slot refused after an earlier one was posted undoes that one too.
TEST_P(ReversionEdicionTest, AFailedRecordOrPostingRollsBack)
{
    struct Caso
    {
        const char *nombre;
        bool albaran;
        const char *almacen;
        std::function<void(test::EnlaceHotelFalso &)> falla;
        int intentos; // the postings the hotel got
    };
    const Caso casos[] = {
        { "a ticket's summary", false, "1", [](test::EnlaceHotelFalso &e) { e.almacenOk = false; },
            0 },
        { "a delivery note's summary", true, "1",
            [](test::EnlaceHotelFalso &e) { e.almacenOk = false; }, 1 },
        { "the second slot refused", false, "0",
            [](test::EnlaceHotelFalso &e) { e.respuestas[1] = hotel::EstadoApunte::Rechazado; },
            1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        otraVez();
        Param.PreFactura = QLatin1String(c.albaran ? "1" : "0");
        Param.lAlmacen = QString::fromLatin1(c.almacen);
        documentoPagado(1,
            { { "3", "20,00", "22,00", "807", "GARCIA" }, { "2", "10,00", "11,00" } }, -1,
            c.albaran);
        c.falla(*enlace);
        const QStringList antes = filas({ "SELECT N_Tiquet, Albaran, CargoAFront FROM Tira",
            "SELECT Tiquet, Albaran FROM Departamentos WHERE IdDepartamento = 1",
            "SELECT COUNT(*) FROM DocumentosAnulados", "SELECT COUNT(*) FROM Operaciones_Usuarios",
            "SELECT COUNT(*) FROM OperacionesCargosFront" });
        const ResultadoAnulacion r = AnulaSinFiscal(db(), edicion({ caja("2", "33,00") }));
        EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
        EXPECT_EQ(texto(r.aviso.mensaje), "No se ha podido efectuar el apunte en Front Office...");
        EXPECT_EQ(texto(r.aviso.titulo), "Error de apunte en FRONT");
        EXPECT_EQ(enlace->apuntes.size(), c.intentos);
        EXPECT_EQ(lista(filas({ "SELECT N_Tiquet, Albaran, CargoAFront FROM Tira",
                      "SELECT Tiquet, Albaran FROM Departamentos WHERE IdDepartamento = 1",
                      "SELECT COUNT(*) FROM DocumentosAnulados",
                      "SELECT COUNT(*) FROM Operaciones_Usuarios",
                      "SELECT COUNT(*) FROM OperacionesCargosFront" })),
            lista(antes));
    }
}

// The edit's modification traces the cancellation before the cancelling document is written
// and, for a ticket's posting without VAT or stock files, "Cargado al PMS OK" only once the
// hotel took it.
TEST_P(ReversionEdicionTest, TheTraceTellsTheCancellationAndEachPostingTaken)
{
    struct Caso
    {
        const char *nombre;
        bool albaran;
        bool ivaIncluido;
        bool rechazado;
        const char *lineas; // the trace's lines of the reversal
    };
    const Caso casos[] = {
        { "taken", false, false, false,
            "Entrando modificación... / Anular Tiquet :3 / Añado Negativo en Tira: 20 / Cargado "
            "al PMS OK" },
        { "refused", false, false, true,
            "Entrando modificación... / Anular Tiquet :3 / Añado Negativo en Tira: 20" },
        { "with VAT", false, true, false,
            "Entrando modificación... / Anular Tiquet :3 / Añado Negativo en Tira: 20" },
        { "a delivery note", true, false, false, "Entrando modificación... / Anular Albaran :40" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        otraVez();
        Param.PreFactura = QLatin1String(c.albaran ? "1" : "0");
        const int numeroTraza = c.albaran ? 0 : 3;
        CierraLogTicket();
        QFile::remove(RutaLogTicket(numeroTraza));
        sql(QStringLiteral("UPDATE Departamentos SET EnviaFrontIvaInc = %1 WHERE IdDepartamento "
                           "= 1")
                .arg(c.ivaIncluido ? 1 : 0));
        documentoPagado(1, { { "2", "30,00", "33,00" } }, -1, c.albaran);
        if (c.rechazado)
            enlace->respuestas[0] = hotel::EstadoApunte::Rechazado;
        ASSERT_TRUE(AbreLogTicket(numeroTraza).ok());
        const ResultadoModificacion r = ModificaSinFiscal(db(), edicion({ caja("2", "33,00") }));
        EXPECT_EQ(r.hecha(), !c.rechazado) << texto(r.aviso.mensaje);
        CierraLogTicket();
        QFile f(RutaLogTicket(numeroTraza));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The lines up to the new ticket's (the first naming its "Ticket positivo").
        QStringList lineas;
        for (const QString &l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"))) {
            if (l.contains(QStringLiteral("Ticket positivo")))
                break;
            if (!l.isEmpty())
                lineas << l;
        }
        EXPECT_EQ(lista(lineas), c.lineas);
    }
}

KUZ_INSTANTIATE_DB_TEST(ReversionEdicionTest);

} // namespace reversion_edicion_tests
