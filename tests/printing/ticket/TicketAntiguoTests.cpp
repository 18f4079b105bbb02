// The legacy paid ticket on a spooled receipt printer, byte for byte: its header by selection
// and mode, the item lines of both layouts, the totals and payments of both price modes in
// pesetas, euros and another currency, the closing block, the copies, the paper and the send.
#include "printing/ticket/TicketAntiguo.h"

#include "hotel/EnlaceHotel.h"
#include "printing/ticket/TicketFinalFixture.h"

#include <QMap>

#include <functional>

namespace ticket_antiguo_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::ticket;
using namespace kuz::test;

const QByteArray kFecha = "31-12-2026";
const QByteArray kHora = "23:59";
const QByteArray kRegla = sp(11) + QByteArray(44, '\xc4');
const QByteArray kFin = lineasJob({ "", "", "", "", "\x1bi" });
const QByteArray kEncabezado = oemT("Uni Descripción                ") + sp(10) + "P/U    Sub.";
const QByteArray kNegrilla = "\x1b"
                             "E";

QByteArray regla(int n)
{
    return QByteArray(n, '\xc4');
}
// An item line of the price-and-amount layout, behind its margin.
QByteArray item(const char *uds, const char *desc, const char *pu, const char *sub)
{
    return sp(10) + lineaItem(uds, desc, pu, sub);
}
// An item line of the unit-price layout: units, description and one value in `ancho`.
QByteArray itemUnitario(const char *uds, const char *desc, const char *valor, int ancho = 6)
{
    return sp(10)
        + printing::TrabajoTexto().oem(QString::fromLatin1(der(uds, 3)) + u' '
            + QString::fromUtf8(desc).leftJustified(32, u' ', true) + QStringLiteral("  ")
            + QString::fromLatin1(der(valor, ancho)));
}
// A payment method's name as the slot lines show it: 10 columns of the converted text.
QByteArray forma(const char *nombre)
{
    return printing::TrabajoTexto::fit(oemT(nombre), QStringLiteral("I"), 10);
}
QByteArray renglones(const QList<QByteArray> &ls)
{
    QByteArray out;
    for (const QByteArray &l : ls)
        out += l + "\r\n";
    return out;
}
// The job's bytes after its first line `marca`.
QByteArray tras(const QByteArray &job, const QByteArray &marca)
{
    const qsizetype i = job.indexOf(marca + "\r\n");
    return i < 0 ? QByteArray("<no " + marca + ">") : job.mid(i + marca.size() + 2);
}

// A hotel that knows the guests of some rooms and answers a fixed text for the empty room.
class HotelAntiguo : public hotel::EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override
    {
        preguntas << QStringLiteral("%1/%2").arg(habitacion.toString()).arg(dpto);
        return huespedes.value(habitacion.toString());
    }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    QMap<QString, QString> huespedes;
    QStringList preguntas;
};

class TicketAntiguoTest : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        if (IsSkipped())
            return;
        Param.lQuensa = QStringLiteral("2");
        sql(QStringLiteral("UPDATE Impresoras SET Negrilla_ON = 'CHR(27) & \"E\"';"));
        hotel::InstalaEnlaceHotel(enlace);
        // The last minute of the year: the printing moment, not the document's.
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
    }
    void TearDown() override
    {
        hotel::InstalaEnlaceHotel(nullptr);
        nCambioEuro = 0;
        nDptoElegido = 0;
        nTotalCobroEfectivo = Importe();
        TicketFinalTest::TearDown();
    }

    // Prints (dpto, numero) as ticket management's copy of a ticket; the single job, or a
    // note of how many there were.
    QByteArray imprime(
        int dpto, int numero, const std::function<void(LlamadaTicketFinal &)> &ajusta = {})
    {
        const QStringList antes = nombresTrabajos();
        LlamadaTicketFinal l;
        l.nDpto = dpto;
        l.numDocumento = numero;
        l.numTicket = numero;
        if (ajusta)
            ajusta(l);
        const Status st = ImprimeTicketAntiguo(l);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        ultima = l;
        const QList<QByteArray> t = trabajos();
        nuevos = int(t.size() - antes.size());
        return nuevos >= 1 ? t.last() : QByteArray("<no job>");
    }

    // Euro rows: 3 × 1,10 and 2,25, 5,55 in all.
    void documentoEuros(
        int dpto, int numero, const std::vector<SlotDoc> &pagos = {}, const QString &columnas = {})
    {
        documento(dpto, numero, 0, { { "Caña", 3, "1.10" }, { "Tapa", 1, "2.25" } }, pagos,
            columnas.isEmpty() ? QStringLiteral("Turno = 'Tarde'")
                               : QStringLiteral("Turno = 'Tarde', ") + columnas);
    }
    void moneda(int dpto, const char *codigo)
    {
        sql(QStringLiteral("UPDATE Departamentos SET Moneda = '%1' WHERE IdDepartamento = %2;")
                .arg(QLatin1String(codigo))
                .arg(dpto));
    }

    std::shared_ptr<HotelAntiguo> enlace = std::make_shared<HotelAntiguo>();
    LlamadaTicketFinal ultima;
    int nuevos = 0;
};

// Ticket management's plain copy of ticket 815 during a close: the copy mark on its own line,
// the number with the moment of printing, the waiter's line, the ungrouped rows, the totals, the
// cash slot with VAT and the end of the roll, whatever the no-print switch says. The stored
// number comes back; no counter moves.
TEST_P(TicketAntiguoTest, APlainReprintIsMarkedAsACopyWithThePrintingMoment)
{
    documentoEuros(1, 815, { { 1, "5.00", "5.50" } });
    lLeeDeTemporal = true;
    // The screen's no-print switch is not this layout's to honour.
    const QByteArray job = imprime(1, 815, [](LlamadaTicketFinal &l) { l.sinImpresion = true; });
    const QByteArray esperado
        = renglones({
              "\x1b@",
              oemT("Bar O'Neil"),
              "",
              sp(22) + "   ====COPIA====",
              sp(10) + "Factura: 815    " + sp(3) + kFecha + sp(2) + kHora,
              sp(10) + "Camarero: 3   " + sp(3) + " Tarde" + "   Paxs: 2" + " Mesa: B-12",
              "",
              regla(52),
              oemT("Uni Descripción                ") + sp(10) + "P/U    Sub.",
              regla(52),
              item("3", "Caña", "1,10", "3,30"),
              item("1", "Tapa", "2,25", "2,25"),
              kRegla,
              sp(10) + "Total Euros IVA    Inc:" + der("5,55", 21),
              sp(10) + regla(42),
              sp(11) + "Forma de Pago: " + forma("Efectivo") + ": " + der("5,50", 21),
              "",
              "",
          })
        + kFin;
    EXPECT_EQ(job, esperado);
    EXPECT_EQ(nuevos, 1);
    EXPECT_TRUE(ultima.enviado);
    EXPECT_EQ(ultima.numDocumento, 815);
    for (const QString &n : nombresTrabajos())
        EXPECT_TRUE(n.endsWith(QStringLiteral("-Orbanza.prn"))) << n.toStdString();
    EXPECT_EQ(enlace->preguntas, QStringList({ QStringLiteral("/1") }));
    EXPECT_EQ(contador(1, "Tiquet"), 5000);
    EXPECT_EQ(contador(1, "Albaran"), 40);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// Which document prints and how its number lines read, by PreFactura, the ticket the call names
// and the staging flag: ticket 815 (a Caña) and delivery note 815 (a Tapa). The delivery note
// without staging has the one "Albaran" line with the suffix; with staging it is a "Factura".
// The cancelling and rectifying suffixes name the original in 9 columns, by selection. No
// print moves a counter.
TEST_P(TicketAntiguoTest, SelectionAndModeChooseTheDocumentAndItsNumberLines)
{
    documento(1, 815, 0, { { "Caña", 1, "1.10" } });
    documento(1, 0, 815, { { "Tapa", 1, "2.25" } });
    sql(QStringLiteral("UPDATE Tira SET Turno = 'Noche';"));
    const QByteArray camarero
        = sp(10) + "Camarero: 3   " + sp(3) + " Noche" + "   Paxs: 2" + " Mesa: B-12";
    const auto factura = [&](const QByteArray &sufijo) {
        return renglones({ sp(22) + sufijo,
            sp(10) + "Factura: 815    " + sp(3) + kFecha + sp(2) + kHora, camarero });
    };
    const QByteArray copia = "   ====COPIA====";
    const QByteArray caña = item("1", "Caña", "1,10", "1,10");
    const QByteArray tapa = item("1", "Tapa", "2,25", "2,25");
    struct Caso
    {
        const char *preFactura;
        int numTicket;
        bool temporal;
        const char *modo;
        QByteArray numero;
        QByteArray linea;
    };
    const Caso casos[] = {
        { "0", 0, false, "", factura(copia), caña },
        { "0", 815, false, "", factura(copia), caña },
        { "1", 815, false, "", factura(copia), caña },
        { "1", 815, true, "", factura(copia), caña },
        { "1", 0, false, "", renglones({ "Albaran   : " + der("815", 9) + sp(3) + copia }), tapa },
        { "1", 0, true, "", factura(copia), tapa },
        { "0", 0, false, "A", factura("   Anula tiquet: " + der("4711", 9)), caña },
        { "0", 0, false, "M", factura("   Refr. tiquet: " + der("4711", 9)), caña },
        { "1", 0, false, "A",
            renglones(
                { "Albaran   : " + der("815", 9) + sp(3) + "   Anula Albaran: " + der("4711", 9) }),
            tapa },
        { "1", 0, true, "M", factura("   Refr. Albaran: " + der("4711", 9)), tapa },
        { "1", 0, false, "X", renglones({ "Albaran   : " + der("815", 9) + sp(3) + copia }), tapa },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message()
            << c.preFactura << "/" << c.numTicket << "/" << c.temporal << "/" << c.modo);
        Param.PreFacturaTexto = QString::fromLatin1(c.preFactura);
        lLeeDeTemporal = c.temporal;
        const QByteArray job = imprime(1, 815, [&](LlamadaTicketFinal &l) {
            l.numTicket = c.numTicket;
            l.cModo = QString::fromLatin1(c.modo);
            l.numOriginal = 4711;
        });
        EXPECT_TRUE(job.startsWith(renglones({ "\x1b@", oemT("Bar O'Neil"), "" }) + c.numero))
            << job.toStdString();
        EXPECT_TRUE(tras(job, kEncabezado).startsWith(renglones({ regla(52), c.linea, kRegla })))
            << job.toStdString();
        EXPECT_EQ(ultima.numDocumento, 815);
        EXPECT_EQ(nuevos, 1);
    }
    lLeeDeTemporal = false;

    // Number 0 would pick every unnumbered row: a failure naming the document, nothing printed.
    for (const int numTicket : { 0, 1 }) {
        LlamadaTicketFinal l;
        l.nDpto = 1;
        l.numTicket = numTicket;
        const Status st = ImprimeTicketAntiguo(l);
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(
            st.error().contains(QStringLiteral("El documento 0 no tiene líneas que imprimir")))
            << st.error().toStdString();
        EXPECT_FALSE(l.enviado);
    }
    EXPECT_EQ(trabajos().size(), qsizetype(std::size(casos)));
    EXPECT_EQ(contador(1, "Tiquet"), 5000);
    EXPECT_EQ(contador(1, "Albaran"), 40);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}

// The item lines of both layouts, one per row and never grouped: the same product twice is two
// lines, a price of 0 prints, a row without price neither prints nor counts, a long description
// is cut to 32, an attribute has its own line; the unit-price layout by currency, with the
// invitation mark in euros only when lBotonInvi is on, and its heading by lLobrent.
TEST_P(TicketAntiguoTest, ItemLinesByLayoutCurrencyAndRow)
{
    documento(1, 815, 0,
        { { "Caña", 3, "1.10" }, { "Caña", 2, "1.10" },
            { "Bocadillo de calamares con alioli y limón", 1, "4.50" }, { "Agua", 1, "0" },
            { "Nota", 1, "9.99" }, { "Café", 1, "1.20" } });
    sql(QStringLiteral("UPDATE Tira SET Importe = NULL, Atributo = 'de la cocina' WHERE "
                       "Secuencia = 5;"
                       "UPDATE Tira SET TipoCargo = 'I', Atributo = 'sin azúcar, con leche "
                       "de avena templada' WHERE Secuencia = 6;"));
    const QByteArray azucar = oemT("    sin azúcar, con leche de avena t");
    const QByteArray cabecera = oemT("Uni Descripción                ");
    const QByteArray precioImporte = renglones({ regla(52), cabecera + sp(10) + "P/U    Sub.",
        regla(52), item("3", "Caña", "1,10", "3,30"), item("2", "Caña", "1,10", "2,20"),
        item("1", "Bocadillo de calamares con alioli", "4,50", "4,50"),
        item("1", "Agua", "0,00", "0,00"), item("1", "Café", "1,20", "1,20"), azucar });
    const QByteArray unitario = renglones(
        { sp(10) + regla(45), sp(10) + cabecera + sp(10) + "Eur.", sp(10) + regla(45) });
    struct Caso
    {
        const char *nombre;
        const char *quensa, *lobrent, *botonInvi, *moneda;
        QByteArray esperado; // from the heading to the closing rule
    };
    const Caso casos[] = {
        { "price and amount", "2", "0", "1", "EUR", precioImporte },
        { "price and amount in pesetas", "3", "1", "0", "PTA", precioImporte },
        { "price and amount in another currency", "9", "0", "0", "USD", precioImporte },
        { "unit price, invitation mark", "1", "0", "1", "EUR",
            unitario
                + renglones({ itemUnitario("3", "Caña", "1,10"), itemUnitario("2", "Caña", "1,10"),
                    itemUnitario("1", "Bocadillo de calamares con alioli", "4,50"),
                    itemUnitario("1", "Agua", "0,00"), itemUnitario("1", "Café", "INVITACION", 10),
                    azucar }) },
        { "unit price, no invitation mark", "1", "0", "0", "EUR",
            unitario
                + renglones({ itemUnitario("3", "Caña", "1,10"), itemUnitario("2", "Caña", "1,10"),
                    itemUnitario("1", "Bocadillo de calamares con alioli", "4,50"),
                    itemUnitario("1", "Agua", "0,00"), itemUnitario("1", "Café", "1,20"),
                    azucar }) },
        { "unit price without heading, pesetas show the price", "1", "1", "1", "PTA",
            renglones({ itemUnitario("3", "Caña", "1"), itemUnitario("2", "Caña", "1"),
                itemUnitario("1", "Bocadillo de calamares con alioli", "5"),
                itemUnitario("1", "Agua", "0"), itemUnitario("1", "Café", "1"), azucar }) },
        { "unit price in another currency: attributes only", "1", "0", "1", "USD",
            unitario + renglones({ azucar }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lQuensa = QString::fromLatin1(c.quensa);
        Param.lLobrent = QString::fromLatin1(c.lobrent);
        Param.lBotonInvi = QString::fromLatin1(c.botonInvi);
        moneda(1, c.moneda);
        const QByteArray job = imprime(1, 815);
        const QByteArray cuerpo
            = tras(job, sp(10) + "Camarero: 3   " + sp(3) + sp(6) + "   Paxs: 2" + " Mesa: B-12");
        EXPECT_EQ(cuerpo.left(cuerpo.indexOf(kRegla)), "\r\n" + c.esperado);
    }
    // The rows' own sum leaves the row without price out: 3,30 + 2,20 + 4,50 + 0 + 1,20.
    moneda(1, "EUR");
    EXPECT_TRUE(imprime(1, 815).contains(sp(10) + "Total Euros IVA    Inc:" + der("11,20", 21)));
}

// Totals, payments and the conversion line of both price modes in euros, pesetas and another
// currency: cash and card with VAT (pesetas whole, halves to the even neighbour; no cent
// correction against the total), rooms and invitations as stored, the invitation's
// authoriser, the first slot labelled, the club discount, and the block of a document without
// payments from the document's own lines.
TEST_P(TicketAntiguoTest, TotalsAndPaymentsByPriceModeCurrencyAndSlot)
{
    const QByteArray b10 = sp(10), b11 = sp(11), b20 = sp(20);
    const QByteArray fp = b11 + "Forma de Pago: ";
    const QByteArray incEur
        = renglones({ b10 + "Total Euros IVA    Inc:" + der("5,55", 21), b10 + regla(42) });
    const QByteArray incPta
        = renglones({ b10 + "Total Pts IVA    Inc:" + der("625", 21), b10 + regla(42) });
    const QByteArray sinIva
        = renglones({ b20 + "Subtotal  :" + der("5,55", 21), b20 + "IVA       :" + der("0,56", 21),
            b20 + regla(32), b20 + "Total Eur.:" + der("6,11", 21), "", "", "" });
    const QByteArray aut = oemT("Aut 12I01 -Gerente");
    const SlotDoc invitacion { 6, "2.05", "2.26", "12", "I-01-Gerente" };
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *moneda;
        std::vector<SlotDoc> pagos;
        const char *columnas;
        QByteArray esperado; // from the closing rule to the thanks
    };
    const Caso casos[] = {
        { "included, euros, nothing paid", 1, "EUR", {}, "",
            incEur
                + renglones(
                    { b11 + kNegrilla + " Euro  " + "IVA     " + " Incl.: " + der("5,55", 21),
                        b11 + "IVA  " + " (" + "10,00" + "%)", "" }) },
        // Paid 5,55 as the charge stored it, though 5,05 x 1,1 is 5,555.
        { "included, euros, cash as charged", 1, "EUR", { { 1, "5.05", "5.55" } }, "",
            incEur + renglones({ fp + forma("Efectivo") + ": " + der("5,55", 21), "", "" }) },
        { "included, euros, cash of a row that kept no gross, with no cent correction", 1, "EUR",
            { { 1, "5.05", "0" } }, "",
            incEur + renglones({ fp + forma("Efectivo") + ": " + der("5,56", 21), "", "" }) },
        { "included, euros, a room as stored", 1, "EUR",
            { { 3, "5.05", "5.55", "101", "Juan O'Neil" } }, "",
            incEur
                + renglones({ fp + oemT("Hab./Sal.  101 :").chopped(1) + der("5,05", 21) + '\0', "",
                    "" }) },
        { "included, euros, an invitation as stored", 1, "EUR", { invitacion }, "",
            incEur + renglones({ fp + forma("Invitación") + ":" + der("2,05", 21), aut, "", "" }) },
        { "included, euros, two slots and pesetas shown", 1, "EUR",
            { { 1, "3.00", "3.30" }, { 2, "2.05", "2.26" } }, "",
            incEur
                + renglones({ fp + forma("Efectivo") + ": " + der("3,30", 21),
                    b11 + forma("Visa") + ": " + der("2,26", 21), "",
                    b20 + "Ptas      : " + der("925", 20), "" }) },
        { "added, euros, nothing paid", 2, "EUR", {}, "",
            sinIva
                + renglones({ b11 + "Sub   Total       : " + der("5,55", 21),
                    b11 + "IVA  " + " (" + "10,00" + "%)     :" + der("0,56", 21), "",
                    b11 + kNegrilla + " Euro  " + "IVA      " + " Incl. :" + der("6,11", 21),
                    b20 + "Ptas      : " + der("0", 20), "" }) },
        { "added, euros, cash enlarged, pesetas always", 2, "EUR", { { 1, "5.55", "6.11" } }, "",
            sinIva
                + renglones({ fp + forma("Contado") + ": " + der(S33 + "6,11", 15), "",
                    b20 + "Ptas      : " + der("1.017", 20), "" }) },
        { "added, euros, a room as stored", 2, "EUR", { { 3, "5.55", "6.11", "101", "Juan" } }, "",
            sinIva
                + renglones({ fp + oemT("Hab./Sal.  101 :").chopped(1) + der("5,55", 19) + '\0', "",
                    b20 + "Ptas      : " + der("923", 20), "" }) },
        { "added, euros, card then invitation", 2, "EUR", { { 2, "3.50", "3.85" }, invitacion }, "",
            sinIva
                + renglones({ fp + forma("Tarjeta") + ": " + der(S33 + "3,85", 15),
                    b11 + forma("Invitación") + ":" + der("2,05", 19), aut, "",
                    b20 + "Ptas      : " + der("982", 20), "" }) },
        { "added, a second room slot", 2, "EUR",
            { { 1, "3.50", "3.85" }, { 3, "2.05", "2.26", "7", "" } }, "",
            sinIva
                + renglones({ fp + forma("Contado") + ": " + der(S33 + "3,85", 15),
                    oemT("           Hab./Sal.    7 :").chopped(1) + der("2,05", 19) + '\0', "",
                    b20 + "Ptas      : " + der("982", 20), "" }) },
        { "included, pesetas, cash halves to even", 1, "PTA", { { 1, "615", "677" } }, "",
            incPta
                + renglones({ fp + forma("Efectivo") + ": " + der("676", 21), "",
                    b20 + "Euros     : " + der("4,06", 20), "" }) },
        { "included, pesetas, nothing paid", 1, "PTA", {}, "",
            incPta
                + renglones({ b11 + kNegrilla + " Pts  " + "IVA     " + " Incl.: " + der("625", 21),
                    b11 + "IVA  " + " (" + "10,00" + "%)", b20 + "Euros     : " + der("0,00", 20),
                    "" }) },
        { "added, pesetas, club discount and cash", 2, "PTA", { { 1, "625", "688" } },
            "DtoClub = 25",
            renglones({ b20 + "Dto. Club :" + der("25", 21) + " -",
                b20 + "Subtotal  :" + der("600,00", 21), b20 + "IVA       :" + der("60,00", 21),
                b20 + regla(32), b20 + "Total Eur.:" + der("660,00", 21), "", "", "",
                fp + forma("Contado") + ": " + der("688", 19), "",
                b20 + "Euros     : " + der("4,13", 20), "" }) },
        { "included, euros, club discount with VAT", 1, "EUR", { { 1, "4.05", "4.45" } },
            "DtoClub = 1",
            renglones({ b20 + "Dto. Club :" + der("1,10", 21) + " -",
                b10 + "Total Euros IVA    Inc:" + der("4,45", 21), b10 + regla(42),
                fp + forma("Efectivo") + ": " + der("4,45", 21), "", "" }) },
        { "included, another currency: the club line and the authoriser", 1, "USD",
            { { 1, "3.00", "3.30" }, invitacion }, "DtoClub = 1",
            renglones({ b20 + "Dto. Club :" + der("1,10", 21) + " -", aut, "", "" }) },
        { "added, another currency, nothing paid", 2, "USD", {}, "", sinIva + renglones({ "" }) },
    };
    nCambioEuro = 166.386;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira;"));
        moneda(c.dpto, c.moneda);
        // Only the two-slot euro row shows pesetas under VAT included.
        Param.lMuestraPta
            = c.pagos.size() == 2 && c.dpto == 1 ? QStringLiteral("1") : QStringLiteral("0");
        if (QByteArray(c.moneda) == "PTA")
            documento(c.dpto, 815, 0, { { "Caña", 3, "125" }, { "Tapa", 1, "250" } }, c.pagos,
                QString::fromLatin1(c.columnas));
        else
            documentoEuros(c.dpto, 815, c.pagos, QString::fromLatin1(c.columnas));
        const QByteArray job = imprime(c.dpto, 815);
        EXPECT_EQ(tras(job, kRegla), c.esperado + kFin);
        moneda(c.dpto, "EUR");
    }
}

// The closing block by the document's values and the switches: the discount note, other
// services, the thanks in each language, the signature with and without a guest (asked for
// also when the document has no room), the paged profile without feed and cut, and the copies a
// cash or card slot asks for only with VAT added on top.
TEST_P(TicketAntiguoTest, ClosingBlockCopiesAndPaperBySwitches)
{
    const QByteArray b8 = sp(8), b11 = sp(11);
    const QByteArray caja = renglones({ sp(6) + '\xda' + regla(25) + '\xbf', "", "", "", "",
        sp(6) + '\xc0' + regla(25) + '\xd9' });
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<SlotDoc> pagos;
        const char *columnas;
        std::function<void()> ajusta;
        QByteArray esperado; // after the payments' blank line
        int copias;
    };
    const Caso casos[] = {
        { "discount note and other services", 1, { { 1, "5.05", "5.55" } }, "Dto = 10, Tips = 1.5",
            [] {},
            renglones({ "", b11 + "         Descuento :" + der("10,00", 21) + "%", "", "",
                b11 + "Otros Servicios   : " + der("1,50", 21), "", "" })
                + kFin,
            1 },
        { "thanks in Spanish and English, no German", 1, { { 1, "5.05", "5.55" } }, "",
            [] { Param.lGracias = QStringLiteral("1"); },
            renglones({ "", b8 + S33 + "    GRACIAS POR SU VISITA",
                b8 + S33 + "    THANKS FOR YOUR VISIT" })
                + kFin,
            1 },
        { "thanks with German", 1, { { 1, "5.05", "5.55" } }, "",
            [] {
                Param.lGracias = QStringLiteral("1");
                Param.lAlemán = QStringLiteral("1");
            },
            renglones({ "", b8 + S33 + "    GRACIAS POR SU VISITA",
                b8 + S33 + "    THANKS FOR YOUR VISIT", S33 + oemT("    DANKE FÜR IHREN BESUCH") })
                + kFin,
            1 },
        { "Catalan thanks only", 1, { { 1, "5.05", "5.55" } }, "",
            [] {
                Param.lGracias = QStringLiteral("2");
                Param.lAlemán = QStringLiteral("1");
            },
            renglones({ "", S33 + textoT("    GRÀCIES PER LA SEVA VISITA") }) + kFin, 1 },
        { "signature without a guest", 1, { { 1, "5.05", "5.55" } }, "",
            [] { Param.lFirma = QStringLiteral("1"); }, renglones({ "", S1, "" }) + kFin, 1 },
        { "signature box for the guest of the room", 1, { { 3, "5.05", "5.55", "101", "" } },
            "Habitacion = '101'", [] { Param.lFirma = QStringLiteral("1"); },
            renglones({ "", S1 }) + caja + renglones({ "" }) + kFin, 1 },
        { "a paged profile: no feed, no cut", 1, { { 1, "5.05", "5.55" } }, "",
            [this] { sql(QStringLiteral("UPDATE Impresoras SET Lineas = 40;")); },
            renglones({ "" }), 1 },
        { "VAT added on top, cash: the profile's copies", 2, { { 1, "5.55", "6.11" } }, "",
            [this] { sql(QStringLiteral("UPDATE Impresoras SET Copias = 2;")); },
            renglones({ "" }) + kFin, 2 },
        { "VAT added on top, a room: one copy", 2, { { 3, "5.55", "6.11", "7", "" } }, "",
            [this] { sql(QStringLiteral("UPDATE Impresoras SET Copias = 2;")); },
            renglones({ "" }) + kFin, 1 },
        { "VAT included, cash: one copy", 1, { { 1, "5.05", "5.55" } }, "",
            [this] { sql(QStringLiteral("UPDATE Impresoras SET Copias = 2;")); },
            renglones({ "" }) + kFin, 1 },
    };
    enlace->huespedes.insert(QStringLiteral("101"), QStringLiteral("Müller, Hans"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Impresoras SET Lineas = 0, Copias = 1;"));
        reiniciaInterruptores();
        Param.lQuensa = QStringLiteral("2");
        c.ajusta();
        documentoEuros(c.dpto, 815, c.pagos, QString::fromLatin1(c.columnas));
        const int antes = int(trabajos().size());
        const QByteArray job = imprime(c.dpto, 815);
        EXPECT_EQ(trabajos().size() - antes, c.copias);
        // After the slot line and the payments' blank line.
        const qsizetype slot = job.indexOf("\r\n", job.indexOf("Forma de Pago: ")) + 2;
        const QByteArray cierre = job.mid(slot + 2);
        if (QByteArray(c.nombre).startsWith("a paged")) {
            // The paged sender frames each line and ends the page; the text ends at the
            // closing block's blank line. The slot as the charge stored it.
            const QByteArray s2 = "\x1b!\x02";
            EXPECT_TRUE(job.endsWith(der("5,55", 21) + "\r\n" + s2 + "\r\n" + s2 + "\r\n\f"))
                << job.toStdString();
            EXPECT_FALSE(job.contains("\x1bi")) << job.toStdString();
            EXPECT_FALSE(nombresTrabajos().last().endsWith(QStringLiteral("-Orbanza.prn")));
        } else {
            EXPECT_EQ(cierre, c.esperado) << job.toStdString();
        }
    }
    // The room line of the guest, and of the text the link answers for no room at all.
    enlace->huespedes.insert(QString(), QStringLiteral("Sin reserva"));
    for (const auto &[habitacion, linea] :
        { std::pair { "101", oemT("Habitación  : 101 - Müller, Hans") },
            std::pair { "", oemT("Habitación  :  - Sin reserva") } }) {
        sql(QStringLiteral("DELETE FROM Tira;"));
        Param.lFirma = QStringLiteral("1");
        documentoEuros(
            1, 815, {}, QStringLiteral("Habitacion = '%1'").arg(QLatin1String(habitacion)));
        const QByteArray job = imprime(1, 815);
        EXPECT_TRUE(job.contains(sp(10) + "Camarero: 3   " + sp(3) + " Tarde" + "   Paxs: 2"
            + " Mesa: B-12\r\n" + linea + "\r\n" + regla(52)))
            << job.toStdString();
        EXPECT_TRUE(job.contains(S1 + "\r\n" + caja)) << habitacion;
    }
}

// The document's own department throughout, whatever the sales screen shows: a department-2
// document in euros with VAT added on top prints its own methods' names and euro amounts while
// the screen is on department 1 in pesetas; a document without payments prints its own lines'
// sum while the screen shows 99,00.
TEST_P(TicketAntiguoTest, TheDocumentsDepartmentAndOwnSumNotTheScreens)
{
    cMonedaDpto = QStringLiteral("PTA");
    nDptoElegido = 1;
    nTotalCobroEfectivo = Importe::fromUnits(990000);

    documentoEuros(2, 815, { { 1, "5.55", "6.11" } });
    QByteArray job = imprime(2, 815);
    EXPECT_TRUE(job.contains(
        sp(11) + "Forma de Pago: " + forma("Contado") + ": " + der(S33 + "6,11", 15) + "\r\n"))
        << job.toStdString();
    EXPECT_TRUE(job.contains(sp(20) + "Subtotal  :" + der("5,55", 21))) << job.toStdString();

    sql(QStringLiteral("DELETE FROM Tira;"));
    documentoEuros(2, 815);
    job = imprime(2, 815);
    EXPECT_TRUE(job.contains(sp(11) + "Sub   Total       : " + der("5,55", 21) + "\r\n"))
        << job.toStdString();
    EXPECT_TRUE(job.contains(QByteArray(" Euro  ") + "IVA      " + " Incl. :" + der("6,11", 21)))
        << job.toStdString();
    EXPECT_FALSE(job.contains("99,00")) << job.toStdString();
    EXPECT_EQ(contador(2, "Tiquet"), 7000);
}

// A printer not set or without a profile is told and nothing prints; a document without rows
// prints nothing and tells nothing; a printer that refuses the job is retried while the person
// accepts, then given up: two attempts, success without the job sent, no print file left.
TEST_P(TicketAntiguoTest, PrinterNoticesEmptyDocumentsAndTheRetry)
{
    documentoEuros(1, 815, { { 1, "5.05", "5.55" } });
    const QString titulo = QStringLiteral("Error de impresión: ");
    struct Caso
    {
        const char *nombre;
        const char *sql;
        int numero;
        QString aviso;
    };
    const Caso casos[] = {
        { "no rows", "", 816, {} },
        { "no profile", "DELETE FROM Impresoras;", 815,
            titulo
                + QStringLiteral(
                    "La Impresora de tiquets para este departamento aún no está configurada...") },
        { "no printer", "UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1;", 815,
            titulo
                + QStringLiteral(
                    "La Impresora de tiquets para este departamento aún no está definida...") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        if (*c.sql)
            sql(QString::fromLatin1(c.sql));
        LlamadaTicketFinal l;
        l.nDpto = 1;
        l.numDocumento = c.numero;
        l.numTicket = c.numero;
        const Status st = ImprimeTicketAntiguo(l);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_FALSE(l.enviado);
        if (c.aviso.isEmpty())
            EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
        else
            EXPECT_TRUE(!dialogos.isEmpty() && dialogos.last() == c.aviso)
                << dialogos.join(u'|').toStdString();
        EXPECT_TRUE(trabajos().isEmpty());
        EXPECT_TRUE(ficherosSueltos().isEmpty());
    }
}

TEST_P(TicketAntiguoTest, APrinterNotReadyIsRetriedWhileThePersonAccepts)
{
    documentoEuros(1, 815, { { 1, "5.05", "5.55" } });
    RawPrinter::shared().configure({});
    respuestas = { true, false };
    LlamadaTicketFinal l;
    l.nDpto = 1;
    l.numDocumento = 815;
    l.numTicket = 815;
    ASSERT_TRUE(ImprimeTicketAntiguo(l).ok());
    const QString noDisponible = QStringLiteral("Error: Impresora no disponible...");
    const QString reintentar
        = QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...");
    EXPECT_EQ(dialogos, QStringList({ noDisponible, reintentar, noDisponible, reintentar }));
    EXPECT_FALSE(l.enviado);
    EXPECT_EQ(l.numDocumento, 815);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_TRUE(ficherosSueltos().isEmpty()) << ficherosSueltos().join(u' ').toStdString();
}

// A failing lookup ends the print with nothing sent and a failure naming the document.
TEST_P(TicketAntiguoTest, AFailureEndsThePrintAndNamesTheDocument)
{
    documentoEuros(1, 815, { { 1, "5.05", "5.55" } });
    sql(QStringLiteral("UPDATE Formas_Pago SET Descripcion = NULL WHERE IdCodFormaPago = 1;"));
    LlamadaTicketFinal l;
    l.nDpto = 1;
    l.numDocumento = 815;
    l.numTicket = 815;
    const Status st = ImprimeTicketAntiguo(l);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().startsWith(QStringLiteral("No se ha podido imprimir el tiquet 815: ")))
        << st.error().toStdString();
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(TicketAntiguoTest);

} // namespace ticket_antiguo_tests
