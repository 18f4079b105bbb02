// The paid ticket with food and drink subtotals on a spooled receipt printer, byte for byte: a
// whole charged ticket, its number and table lines, the line layouts with the subtotals, the
// totals without payments, the closing block, the copies and the send, and the document's own
// number, department, total and payments whatever the terminal shows.
#include "printing/ticket/TicketComidaBebida.h"

#include "common/EstadoVentas.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "support/EnlaceHotelFalso.h"

#include <functional>

namespace ticket_comida_bebida_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::ticket;
using namespace kuz::test;

const QByteArray R53(53, '\xc4');
const QByteArray kFin = lineasJob({ "", "", "", "", "\x1bi" });
const QByteArray kEncabezado = printing::TrabajoTexto().oem(
    QStringLiteral("Uni  Descripción                ") + QString(10, u' ') + "P/U    Eur.");
const QByteArray kNegrilla = "\x1b"
                             "E";

QByteArray renglones(const QList<QByteArray> &ls)
{
    QByteArray out;
    for (const QByteArray &l : ls)
        out += l + "\r\n";
    return out;
}
// A grouped line: units in `anchoUds`, the text in `texto` columns, then the price columns.
QByteArray item(const char *uds, const char *desc, const char *pu, const char *sub,
    int anchoUds = 4, int texto = 32)
{
    return printing::TrabajoTexto().oem(QString::fromLatin1(der(uds, anchoUds)) + u' '
        + QString::fromUtf8(desc).leftJustified(32, u' ', true).left(texto) + QStringLiteral("  ")
        + QString::fromLatin1(der(pu, 6)) + u' ' + QString::fromLatin1(der(sub, 7)));
}
QByteArray subtotal(const char *que, const char *importe)
{
    return renglones({ R53, sp(8) + "SubTotal " + que + ":" + der(importe, 29), "" });
}
QByteArray forma(const char *nombre)
{
    return printing::TrabajoTexto::fit(oemT(nombre), QStringLiteral("I"), 10);
}
// The job's bytes after its first line `marca`.
QByteArray tras(const QByteArray &job, const QByteArray &marca)
{
    const qsizetype i = job.indexOf(marca + "\r\n");
    return i < 0 ? QByteArray("<no " + marca + ">") : job.mid(i + marca.size() + 2);
}

class TicketComidaBebida : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral("UPDATE Impresoras SET Negrilla_ON = 'CHR(27) & \"E\"';"
                           "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (3, 'Antonio');"));
        // The last minute of the year: the printing moment, not the document's.
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30)));
        Param.PreFactura = QStringLiteral("0");
        Param.PreFacturaTexto = QStringLiteral("0");
    }
    void TearDown() override
    {
        lEsAlbaran = false;
        nTiquetActual = 0;
        TicketFinalTest::TearDown();
    }

    // Products 1.. of family 1 (the fixture's lines take code = line number), of these types.
    void productos(std::initializer_list<int> tipos, const char *otros = "")
    {
        int codigo = 0;
        for (const int tipo : tipos)
            sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, "
                               "Tipo%1) VALUES (1, %2, 'Producto %2', %3%4);")
                    .arg(*otros ? QStringLiteral(", NoImprimir") : QString())
                    .arg(++codigo)
                    .arg(tipo)
                    .arg(*otros ? QStringLiteral(", ") + QString::fromLatin1(otros) : QString()));
    }

    // Prints (dpto, numero) as the ticket browser does; the last job, or a note of none.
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
        const Status st = ImprimeTicketComidaBebida(l);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        ultima = l;
        const QList<QByteArray> t = trabajos();
        nuevos = int(t.size() - antes.size());
        return nuevos >= 1 ? t.last() : QByteArray("<no job>");
    }
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }

    // Food, then drinks: a bocadillo of 4,50 and two cañas of 1,10 and a water of 1,20.
    void comidaYBebida(
        int dpto, int numero, const std::vector<SlotDoc> &pagos = {}, const QString &columnas = {})
    {
        productos({ 1, 0, 1 });
        documento(dpto, numero, 0,
            { { "Caña", 2, "1.10" }, { "Bocadillo", 1, "4.50" }, { "Agua", 1, "1.20" } }, pagos,
            columnas);
    }

    LlamadaTicketFinal ultima;
    int nuevos = 0;
};

// A ticket charged in cash in a VAT-included department, during the close: the head with the
// waiter's name cut to four letters, the food line, the food subtotal, the drinks in their
// order, the drink subtotal, the tax summary, the cash slot with VAT and the end of the roll, in
// the two copies the payment method asks for. The stored number comes back; no counter moves.
TEST_P(TicketComidaBebida, AChargedTicketPrintsFoodAndDrinkWithTheirSubtotals)
{
    comidaYBebida(1, 815, { { 1, "7.18", "7.90" } });
    Param.lImprimeNomCamareroTicket = QStringLiteral("1");
    lLeeDeTemporal = true;
    const QByteArray job = imprime(1, 815);
    const QByteArray esperado
        = renglones({
              "\x1b@",
              oemT("Bar O'Neil"),
              "Factura   : " + der("815", 9) + "    Camarero: Anto  Pax: " + der("2", 4),
              "Mesa      : B-12" + sp(9) + "31-12-2026 / 23:59",
              R53,
              kEncabezado,
              R53,
              item("1", "Bocadillo", "4,50", "4,50"),
          })
        + subtotal("Comida", "4,50")
        + renglones({ item("2", "Caña", "1,10", "2,20"), item("1", "Agua", "1,20", "1,20") })
        + subtotal("Bebida", "3,40")
        + renglones({
            R53,
            sp(8) + "Base Imp. :" + der("7,18", 32),
            sp(8) + "IVA 10%   :" + der("0,72", 32),
            R53,
            sp(8) + "Total Euros IVA 10%  Inc:" + der("7,90", 18),
            S1 + R53,
            S1 + sp(5) + "Forma de Pago: " + forma("Efectivo") + ": " + der(S33 + "7,90", 21),
            "",
            "",
        })
        + kFin;
    EXPECT_EQ(job, esperado);
    EXPECT_EQ(nuevos, 2);
    EXPECT_TRUE(ultima.enviado);
    EXPECT_EQ(ultima.numDocumento, 815);
    EXPECT_EQ(contador(1, "Tiquet"), 5000);
    EXPECT_EQ(errores(), 0);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// The number line by staging, delivery note and the switches, and the table line's three
// forms; a waiter's name keeps four letters during a close and three otherwise.
TEST_P(TicketComidaBebida, TheNumberAndTableLines)
{
    productos({ 0 });
    documento(1, 815, 41, { { "Bocadillo", 1, "4.50" } });
    const QByteArray mesa = "Mesa      : B-12" + sp(9) + "31-12-2026 / 23:59";
    struct Caso
    {
        bool temporal, albaran;
        const char *h5000, *nombre, *amplia;
        QList<QByteArray> lineas;
    };
    const Caso casos[] = {
        { true, true, "0", "0", "0", { "Albaran   : " + der("41", 9), mesa } },
        { true, false, "0", "1", "0",
            { "Factura   : " + der("815", 9) + "    Camarero: Anto  Pax: " + der("2", 4), mesa } },
        { true, false, "0", "0", "0",
            { "Factura   : " + der("815", 9) + "    Camarero: " + der("3", 4)
                    + "  Pax: " + der("2", 4),
                mesa } },
        { false, true, "0", "0", "0",
            { "Albaran   : " + der("41", 9) + "    Pax  : " + der("2", 4), mesa } },
        { false, false, "1", "1", "0",
            { sp(5) + "Tiquet    : " + der("815", 9),
                sp(5) + "Mesa      : B-12" + sp(9) + "31-12-2026 / 23:59",
                sp(5) + "Camarero  : " + der("3", 4) + sp(7) + "Pax  : " + der("2", 4) } },
        { false, false, "0", "1", "0",
            { "Tiquet    : " + der("815", 9) + "  Camarero: Ant  Pax: " + der("2", 4), mesa } },
        { false, false, "0", "0", "1",
            { "Tiquet    : " + der("815", 9) + "  Camarero: " + der("3", 3)
                    + "  Pax: " + der("2", 4),
                "Mesa      : " + S33 + "B-12" + S1 + sp(9) + "31-12-2026 / 23:59" + S1 } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.temporal << c.albaran << c.h5000 << c.nombre);
        lLeeDeTemporal = c.temporal;
        lEsAlbaran = c.albaran;
        Param.PreFacturaTexto = QString::fromLatin1(c.albaran ? "1" : "0");
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        Param.lImprimeNomCamareroTicket = QString::fromLatin1(c.nombre);
        Param.lAmpliaMesa = QString::fromLatin1(c.amplia);
        const QByteArray job = imprime(1, 815);
        EXPECT_TRUE(tras(job, oemT("Bar O'Neil")).startsWith(renglones(c.lineas)))
            << job.toStdString();
        EXPECT_EQ(c.albaran ? ultima.numAlbaran : ultima.numDocumento, c.albaran ? 41 : 815);
    }
    lLeeDeTemporal = false;
}

// A guest whose room is known and speaks English.
class HuespedIngles : public EnlaceHotelFalso
{
public:
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override
    {
        preguntas << habitacion.toString() + u'/' + QString::number(dpto);
        return habitacion.toString() == u"101" ? QStringLiteral("José Muñoz") : QString();
    }
    QString IdiomaHabitacion(const QVariant &habitacion, int) override
    {
        return habitacion.toString() == u"101" ? QStringLiteral("2") : QString();
    }
    QStringList preguntas;
};

// A guest's room: the room line under the table line, his signature box under lFirmaPreticket,
// and no thanks for a guest of another language; a room without a guest gets the Spanish thanks.
TEST_P(TicketComidaBebida, TheGuestsRoomSignatureAndThanks)
{
    auto hotel = std::make_shared<HuespedIngles>();
    hotel::InstalaEnlaceHotel(hotel);
    productos({ 0 });
    documento(2, 900, 0, { { "Menú", 1, "10.00" } }, { { 1, "10.00", "11.00" } },
        QStringLiteral("Habitacion = '101'"));
    Param.lFirmaPreticket = QStringLiteral("1");
    Param.lGracias = QStringLiteral("3");
    const QByteArray job = imprime(2, 900);
    EXPECT_TRUE(job.contains(renglones(
        { "Mesa      : B-12" + sp(9) + "31-12-2026 / 23:59", oemT("Hab: 101 - José Muñoz"), R53 })))
        << job.toStdString();
    const QByteArray firma = renglones({ S1, S1 + sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf",
        "", "", "", "", S1 + sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9", "" });
    EXPECT_TRUE(job.endsWith(firma + kFin)) << job.toStdString();
    EXPECT_EQ(hotel->preguntas, QStringList { QStringLiteral("101/2") });

    sql(QStringLiteral("UPDATE Tira SET Habitacion = '102';"));
    const QByteArray sinHuesped = imprime(2, 900);
    EXPECT_FALSE(sinHuesped.contains("Hab: ")) << sinHuesped.toStdString();
    EXPECT_TRUE(sinHuesped.endsWith(renglones({ S33 + "    GRACIAS POR SU VISITA", "" }) + kFin))
        << sinHuesped.toStdString();
    hotel::InstalaEnlaceHotel(nullptr);
}

// The body's layouts by currency and switch: pesetas, a line named by its product, a fraction, the
// narrow layout, an invitation line, a product not to print (listed when it is the only line), a
// line of no units (listed only when the document totals 0), a product gone from the catalogue
// (never listed), and each subtotal once: none again after a group of another type.
TEST_P(TicketComidaBebida, TheLineLayoutsAndWhereTheSubtotalsGo)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        std::vector<LineaDoc> lineas;
        QByteArray cuerpo; // from the heading's closing rule to the totals' rule
    };
    const auto bebidas = [this] { productos({ 1, 1 }); };
    const Caso casos[] = {
        { "pesetas",
            [this] {
                productos({ 0 });
                sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'PTA' WHERE "
                                   "IdDepartamento = 1"));
            },
            { { "Paella", 2, "1250" } },
            renglones({ item("2", "Paella", "1.250", "2.500", 3) })
                + subtotal("Comida", "2500,00") },
        { "a line without its own text: its product's", [this] { productos({ 0 }); },
            { { nullptr, 1, "2.00" } },
            renglones({ item("1", "Producto 1", "2,00", "2,00") }) + subtotal("Comida", "2,00") },
        { "a fraction of a unit, cut to three columns", [this] { productos({ 1 }); },
            { { "Vino", 2.5, "1.10" } },
            renglones({ item("2,5", "Vino", "1,10", "2,75", 3) }) + subtotal("Bebida", "2,75") },
        { "the narrow layout",
            [this] {
                productos({ 1 });
                Param.lImpH5000 = QStringLiteral("1");
            },
            { { "Refresco de naranja natural grande", 1, "2.00" } },
            renglones({ item("1", "Refresco de naranja natural grande", "2,00", "2,00", 4, 25) })
                + subtotal("Bebida", "2,00") },
        { "an invitation line",
            [&] {
                bebidas();
                Param.lBotonInvi = QStringLiteral("1");
                sql(QStringLiteral("UPDATE Tira SET TipoCargo = 'I' WHERE Secuencia = 2"));
            },
            { { "Caña", 1, "1.10" }, { "Agua", 1, "1.20" } },
            renglones({ item("1", "Caña", "1,10", "1,10"),
                printing::TrabajoTexto().oem(QStringLiteral("   1 ")
                    + QStringLiteral("Agua").leftJustified(32) + QStringLiteral("  ")
                    + QStringLiteral("INVITACION").rightJustified(14)) })
                + subtotal("Bebida", "2,30") },
        { "a product not to print among others",
            [this] {
                productos({ 1, 1 }, "1");
            },
            { { "Caña", 1, "1.10" }, { "Agua", 1, "1.20" } }, subtotal("Bebida", "2,30") },
        { "a product not to print alone", [this] { productos({ 1 }, "1"); },
            { { "Caña", 1, "1.10" } },
            renglones({ item("1", "Caña", "1,10", "1,10") }) + subtotal("Bebida", "1,10") },
        { "no units in a document that totals more than 0", bebidas,
            { { "Caña", 0, "1.10" }, { "Agua", 1, "1.20" } },
            renglones({ item("1", "Agua", "1,20", "1,20") }) + subtotal("Bebida", "1,20") },
        { "no units in a document that totals 0", bebidas,
            { { "Caña", 0, "1.10" }, { "Agua", 0, "1.20" } },
            renglones({ item("0", "Caña", "1,10", "0,00"), item("0", "Agua", "1,20", "0,00") }) },
        { "a product gone from the catalogue", [this] { productos({ 1 }); },
            { { "Caña", 1, "1.10" }, { "Tapa", 1, "2.25" } },
            renglones({ item("1", "Caña", "1,10", "1,10") }) + subtotal("Bebida", "1,10") },
        { "food, drink and another type",
            [this] {
                productos({ 0, 1, 3 });
            },
            { { "Tapa", 1, "2.25" }, { "Caña", 1, "1.10" }, { "Tabaco", 1, "5.00" } },
            renglones({ item("1", "Tapa", "2,25", "2,25") }) + subtotal("Comida", "2,25")
                + renglones({ item("1", "Caña", "1,10", "1,10") }) + subtotal("Bebida", "1,10")
                + renglones({ item("1", "Tabaco", "5,00", "5,00") }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM Productos; UPDATE Departamentos SET "
                           "Moneda = 'EUR';"));
        documento(1, 815, 0, c.lineas);
        c.prepara();
        const QByteArray job = imprime(1, 815);
        const QByteArray cuerpo = tras(tras(job, R53), R53); // after the heading's rules
        EXPECT_TRUE(cuerpo.startsWith(c.cuerpo + R53 + "\r\n")) << job.toStdString();
    }
}

// The totals by the department's price mode, currency and payment type, then the slots' lines
// by type and place: a discount with VAT added on top, an invitation on top, a room charge, an
// invitation without VAT, a club discount on food, the sales screen in front, payments held
// back by lTavon, a later slot, pesetas with VAT included and a cent absorbed by the payment.
// Every case is 11,00 of food.
TEST_P(TicketComidaBebida, TotalsAndPaymentSlotsByModeCurrencyAndType)
{
    const QByteArray b8 = sp(8), b20 = sp(20);
    const QByteArray iva10 = "IVA 10%";
    const auto resumen = [&](const char *base, const char *iva, const char *total) {
        return QList<QByteArray> { b8 + "Base Imp. :" + der(base, 32),
            b8 + "IVA 10%   :" + der(iva, 32), R53,
            b8 + "Total Euros IVA 10%  Inc:" + der(S33 + total, 18), S1 + R53 };
    };
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<SlotDoc> pagos;
        QString columnas;
        std::function<void(LlamadaTicketFinal &)> ajusta;
        QList<QByteArray> bloque; // from the totals' rule on
    };
    const Caso casos[] = {
        { "a discount with VAT on top", 2, { { 1, "9.90", "10.89" } }, QStringLiteral("Dto = 10"),
            {},
            { b20 + "Descuento :" + der("1,10-", 21), b20 + "Subtotal  :" + der("9,90", 21),
                b20 + "IVA 10%   :" + der("0,99", 21), b20 + QByteArray(32, '\xc4'),
                b20 + "Total Euros.:" + der(S33 + "10,89", 19),
                S1 + sp(5) + "Forma de Pago: " + forma("Contado") + ": " + der(S33 + "10,89", 21),
                "", sp(5) + "Forma de Pago: " + forma("Contado") + ":" + der(S33 + "10,89", 21), "",
                S1 + sp(11) + "         Descuento :" + der("10,00", 21) + "%", "" } },
        { "an invitation with VAT on top", 2, { { 6, "11.00", "12.10", "7", "A1I2Luis" } }, {}, {},
            { b20 + "Total Euros.:" + der("11,00", 19),
                S1 + sp(5) + "Forma de Pago: " + forma("Invitación") + ":" + der(S33 + "11,00", 21),
                S1 + sp(5) + oemT("Aut 7AI2 Luis"), S1 + sp(5) + "Invitacion", "" } },
        { "a room charge with VAT included", 1, { { 3, "10.00", "11.00", "204" } }, {}, {},
            resumen("10,00", "1,00", "11,00")
                + QList<QByteArray> { "Forma de Pago: "
                        + printing::TrabajoTexto().oem(QStringLiteral("Hab./Sal.  204 :")
                            + QString::fromLatin1(der(S33 + "11,00", 19))),
                    "" } },
        { "an invitation without VAT", 1, { { 6, "10.00", "11.00", "9", "B1B3Ana" } }, {},
            [](LlamadaTicketFinal &) { Param.lInvitacionSinIva = QStringLiteral("1"); },
            resumen("11,00", "0,00", "11,00")
                + QList<QByteArray> { S1 + sp(5) + "Forma de Pago: " + forma("Invitación") + ":"
                        + der(S33 + "10,00", 21),
                    S1 + sp(5) + oemT("Aut 9BB3 Ana"), S1 + sp(5) + "Bono Personal", "" } },
        { "a club discount on food", 1, { { 2, "9.00", "9.90" } }, QStringLiteral("DtoClub = 1"),
            [](LlamadaTicketFinal &l) { l.cobro.lComida = *Importe::fromText("10"); },
            QList<QByteArray> { b8 + "Total Euros IVA 10%  Inc:" + der("11,00", 18),
                b8 + "Base Imp. :" + der("10,00", 32), b8 + "Dto 10 % Comida:" + der("1,00-", 27) }
                + resumen("9,00", "0,90", "9,90")
                + QList<QByteArray> { S1 + sp(5) + "Forma de Pago: " + forma("Visa") + ": "
                        + der(S33 + "9,90", 21),
                    "" } },
        { "the sales screen in front", 1, { { 1, "10.00", "11.00" } }, {},
            [](LlamadaTicketFinal &l) { l.ventasDelante = true; },
            resumen("10,00", "1,00", "11,00") + QList<QByteArray> { "", "" } },
        { "payments held back, the invitation's lines not", 1,
            { { 6, "10.00", "11.00", "9", "P1P5Eva" } }, {},
            [](LlamadaTicketFinal &) { Param.lTavon = QStringLiteral("1"); },
            resumen("10,00", "1,00", "11,00")
                + QList<QByteArray> { S1 + sp(5) + oemT("Aut 9PP5 Eva"),
                    S1 + sp(5) + textoT("Pruebas Menú"), "" } },
        { "a later slot", 1, { { 1, "5.00", "5.50" }, { 2, "5.00", "5.50" } }, {}, {},
            resumen("10,00", "1,00", "11,00")
                + QList<QByteArray> { S1 + sp(5) + "Forma de Pago: " + forma("Efectivo") + ": "
                        + der(S33 + "5,50", 21),
                    S1 + b20 + forma("Visa") + ": " + der(S33 + "5,50", 21), "" } },
        { "a cent absorbed by the payment", 1, { { 2, "9.99", "10.99" } }, {}, {},
            resumen("10,00", "1,00", "11,00")
                + QList<QByteArray> { S1 + sp(5) + "Forma de Pago: " + forma("Visa") + ": "
                        + der(S33 + "11,00", 21),
                    "" } },
    };
    productos({ 0 });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(c.dpto, 900, 0, { { "Menú", 1, "11.00" } }, c.pagos, c.columnas);
        const QByteArray job = imprime(c.dpto, 900, c.ajusta);
        // The food share carries its VAT: 12,10 with VAT on top.
        const char *comida = c.dpto == 2 ? "12,10" : "11,00";
        EXPECT_TRUE(job.contains(subtotal("Comida", comida) + renglones(QList { R53 } + c.bloque)))
            << job.toStdString();
    }
}

// The sales screen's list of open tables is read again onto the ticket's table when the screen
// is in front, or for an all-inclusive room outside the charging dialog; never from that dialog.
TEST_P(TicketComidaBebida, TheSalesScreensOpenTablesAreReadAgainAfterTheTotals)
{
    struct Caso
    {
        const char *nombre;
        bool ventasDelante;
        bool cobroDelante;
        const char *habitacionAllInc;
        QStringList releidas;
    };
    const Caso casos[] = {
        { "the sales screen in front", true, false, "", { QStringLiteral("B-12") } },
        { "the charging dialog in front", false, true, "", {} },
        { "another window in front", false, false, "", {} },
        { "an all-inclusive room, another window", false, false, "S", { QStringLiteral("B-12") } },
        { "an all-inclusive room, the charging dialog", false, true, "S", {} },
    };
    productos({ 0 });
    documento(1, 900, 0, { { "Menú", 1, "11.00" } }, { { 1, "10.00", "11.00" } });
    const QString habitacion = cHabitacionAllInc;
    QStringList releidas;
    common::estadoVentas().releeMesas = [&releidas](const QString &m) { releidas << m; };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        releidas.clear();
        cHabitacionAllInc = QString::fromLatin1(c.habitacionAllInc);
        imprime(1, 900, [&c](LlamadaTicketFinal &l) {
            l.ventasDelante = c.ventasDelante;
            l.cobroDelante = c.cobroDelante;
        });
        EXPECT_EQ(releidas, c.releidas);
    }
    common::estadoVentas().releeMesas = {};
    cHabitacionAllInc = habitacion;
}

// Each slot as the charge stored it, where its net with the VAT again is a cent over: 4,55 paid
// 5,00 and 7,45 paid 8,19 with VAT included, 4,55 paid 5,00 with VAT on top; a row that kept no
// gross has it rebuilt.
TEST_P(TicketComidaBebida, EachSlotPrintsTheGrossTheChargeStored)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *linea;
        std::vector<SlotDoc> pagos;
        QList<QByteArray> lineas;
    };
    const Caso casos[] = {
        { "VAT included", 1, "13.19", { { 1, "4.55", "5.00" }, { 2, "7.45", "8.19" } },
            { S1 + sp(5) + "Forma de Pago: " + forma("Efectivo") + ": " + der(S33 + "5,00", 21),
                S1 + sp(20) + forma("Visa") + ": " + der(S33 + "8,19", 21) } },
        { "VAT on top", 2, "4.55", { { 1, "4.55", "5.00" } },
            { S1 + sp(5) + "Forma de Pago: " + forma("Contado") + ": " + der(S33 + "5,00", 21) } },
        { "no gross stored", 2, "4.55", { { 1, "4.55", "0" } },
            { S1 + sp(5) + "Forma de Pago: " + forma("Contado") + ": " + der(S33 + "5,01", 21) } },
    };
    productos({ 0 });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(c.dpto, 900, 0, { { "Menú", 1, c.linea } }, c.pagos);
        const QByteArray job = imprime(c.dpto, 900);
        EXPECT_TRUE(job.contains(renglones(c.lineas))) << job.toStdString();
    }
}

// Pesetas with VAT included: one total line, and the cash slot whole.
TEST_P(TicketComidaBebida, PesetasWithVatIncluded)
{
    sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'PTA' WHERE IdDepartamento = 1"));
    productos({ 0 });
    documento(1, 900, 0, { { "Menú", 1, "1100" } }, { { 1, "1000", "1100" } });
    const QByteArray job = imprime(1, 900);
    EXPECT_TRUE(job.contains(
        renglones({ R53, sp(8) + "Total Ptas IVA 10%        Inc:" + der("1.100", 19), S1 + R53,
            S1 + sp(4) + "Forma de Pago: " + forma("Efectivo") + ": " + der("1.100", 21), "" })))
        << job.toStdString();
}

// Nothing paid: pesetas with VAT added on top show the document's own 1.160, its tax and the
// total with it, whatever any screen shows; with VAT included only the club discount line.
TEST_P(TicketComidaBebida, WithoutPaymentsTheDocumentsOwnTotalAndItsTax)
{
    sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'PTA', IVA = 16 WHERE "
                       "IdDepartamento = 2"));
    productos({ 0 });
    documento(2, 900, 0, { { "Menú", 1, "1160" } });
    // Another table's total where a charge would show one.
    const QByteArray job = imprime(
        2, 900, [](LlamadaTicketFinal &l) { l.cobro.lTotal = *Importe::fromText("99.00"); });
    EXPECT_TRUE(job.contains(renglones({
        sp(20) + "Subtotal  :" + der("1.160", 21),
        sp(20) + "IVA 16%       :" + der("186", 21),
        sp(20) + "Total Pts.:" + der("1.346", 21),
        sp(11) + "Sub   Total        :" + der("1.160", 21),
        sp(11) + "IVA     " + " (" + "16,00" + "%)  :" + der("186", 21),
        sp(11) + kNegrilla + " Pts  IVA   Incl.  :" + der("1.346", 21),
        "",
    }))) << job.toStdString();
    EXPECT_FALSE(job.contains("Forma de Pago")) << job.toStdString();
}

// The closing block in its order: the discount's payment line and the food discount, other
// services, received and change during a close, the free menu, the donation with its total,
// the guest's signature box, the thanks of the configured first text and the payment method's
// footer; the roll's end. A missing footer file prints the rest.
TEST_P(TicketComidaBebida, TheClosingBlockInItsOrder)
{
    const QString pie = carpeta.filePath(QStringLiteral("pie.txt"));
    {
        QFile f(pie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Vuelva pronto\r\nwww.bar.es\r\n");
    }
    productos({ 0 });
    documento(2, 900, 0, { { "Menú", 1, "10.00" } }, { { 7, "9.00", "9.90" } },
        QStringLiteral("Dto = 10, Tips = 1.5"));
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo, CopiasImp, ImprimePieTicket) VALUES (2, 7, 'Cheque', 0, 1, 1)"));
    Param.lRutaFicheroPie = pie;
    Param.lTextoDevolucion = QStringLiteral("1");
    Param.lDonativo = QStringLiteral("1");
    Param.lGracias = QStringLiteral("1");
    cIdioma1 = QStringLiteral("Gracias, vuelva");
    lDtoAbonadoAplicado = true;
    lLeeDeTemporal = true;
    const QByteArray job = imprime(2, 900, [](LlamadaTicketFinal &l) {
        l.cobro.lComida = *Importe::fromText(QStringLiteral("1"));
        l.cobro.lblRecibido = QStringLiteral("20,00");
        l.cobro.lblCambio = QStringLiteral("10,10");
        l.cobro.cDonativo = QStringLiteral("2,00");
    });
    lLeeDeTemporal = false;
    lDtoAbonadoAplicado = false;
    cIdioma1.clear();
    const QByteArray esperado
        = renglones({
              S1 + sp(5) + "Forma de Pago: " + forma("Cheque") + ": " + der(S33 + "9,90", 21),
              "",
              "",
              S1 + sp(11) + "Descuento Comida :" + der("10,00", 21) + "%",
              "",
              "",
              S1 + sp(11) + "Otros Servicios   : " + der("1,50", 21),
              "",
              "",
              S1 + sp(5) + "Recibido: 20,00   " + textoT("Devolución: ") + "10,10",
              "",
              S1 + sp(5) + textoT(" * Menú Gratis * "),
              "",
              S1 + sp(2) + "Donativo ONG: 2,00",
              S1 + R53,
              S1 + sp(25) + "Importe TOTAL: " + der(S33 + "11,90", 9),
              S1 + R53,
              S33 + "Gracias, vuelva",
              "Vuelva pronto",
              "www.bar.es",
          })
        + kFin;
    EXPECT_TRUE(job.endsWith(esperado)) << job.toStdString();

    // Without its footer file the ticket still prints, and says nothing.
    QFile::remove(pie);
    const QByteArray sinPie = imprime(2, 900);
    EXPECT_EQ(nuevos, 1);
    EXPECT_FALSE(sinPie.contains("Vuelva pronto"));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}

// The closing block's lines by switch: the German thanks, the all-inclusive room's payment
// line, the room signature outside a close (lFenko), the second configured thanks, the profile's
// thanks on a page printer, no thanks under lWostrin, and the signature form with names and
// tips.
TEST_P(TicketComidaBebida, ClosingLinesBySwitch)
{
    const QByteArray arriba = sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf";
    const QByteArray abajo = sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9";
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        QByteArray hay;
        QByteArray falta {};
    };
    const Caso casos[] = {
        { "German thanks", [] { Param.lAlemán = QStringLiteral("1"); },
            renglones({ S33 + oemT("    DANKE FÜR IHREN BESUCH") }) },
        { "an all-inclusive room", [] { cHabitacionAllInc = QStringLiteral("S"); },
            renglones({ sp(5) + "Forma de Pago: All Inclusive" + der("11,00", 19) }) },
        { "the all-inclusive tariff", [] { Param.lTIncluido = QStringLiteral("1"); },
            renglones({ sp(5) + "Forma de Pago: All Inclusive" + der("11,00", 19) }) },
        { "the room signature outside a close", [] { Param.lFenko = QStringLiteral("1"); },
            renglones({ "", S1 + sp(3) + "Nombre/Name:" + QByteArray(35, '_'), arriba, "",
                sp(40) + "Hab:_____", "", "", S1 + abajo }) },
        { "the second thanks",
            [] {
                Param.lGracias = QStringLiteral("2");
                cIdioma2 = QStringLiteral("Thank you");
            },
            renglones({ S33 + "Thank you" }) },
        { "the profile's thanks on a page printer",
            [this] {
                Param.lGracias = QStringLiteral("3");
                Param.lLaser = QStringLiteral("1");
                sql(QStringLiteral("UPDATE Impresoras SET TextoGracias = 'Hasta pronto'"));
            },
            renglones({ S33 + "Hasta pronto" }), "GRACIAS" },
        { "no thanks under lWostrin",
            [] {
                Param.lGracias = QStringLiteral("3");
                Param.lWostrin = QStringLiteral("1");
            },
            {}, "GRACIAS" },
        { "the client block of lDrumelo 2",
            [this] {
                Param.lDrumelo = QStringLiteral("2");
                cNIF = QStringLiteral("B123");
                sql(QStringLiteral("UPDATE BloquesCliente SET NombreIzq = 'Hoteles Sol', "
                                   "NombreDer = 'Bar Playa', CalleIzq = 'C/ Mayor 1', CalleDer "
                                   "= 'Paseo 2', PoblacionIzq = 'Madrid', PoblacionDer = "
                                   "'Cádiz', Telefono = '956000000' WHERE Bloque = 2"));
            },
            renglones({ S1 + sp(3) + "Nombre/Name:" + QByteArray(35, '_'), arriba, "",
                sp(40) + "Hab:_____", "", "", abajo, S1 + R53,
                S1 + sp(6) + "Hoteles Sol" + sp(13) + "Bar Playa",
                S1 + sp(6) + "C/ Mayor 1" + sp(1) + "Paseo 2",
                S1 + sp(6) + "Madrid" + sp(8) + textoT("Cádiz"),
                S1 + sp(6) + "CIF B123" + sp(10) + "956000000", S1 + R53 }) },
        { "the signature form with names and tips",
            [] {
                Param.lFirmaPreticket = QStringLiteral("1");
                Param.lFirma = QStringLiteral("1");
                Param.lTicketconTips = QStringLiteral("1");
            },
            renglones({ S1, S1 + arriba, "", "", "", S1 + abajo, "",
                S1 + sp(3) + "Nombre/Name :" + QByteArray(35, '_'), "",
                S1 + sp(3) + "Hab/Room    :_____", "", S1 + sp(3) + "Propina/Tips:_____", "", "" })
                + kFin },
    };
    productos({ 0 });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        Param.PreFacturaTexto = QStringLiteral("0");
        cHabitacionAllInc.clear();
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Impresoras SET TextoGracias = NULL;"));
        documento(1, 815, 0, { { "Menú", 1, "11.00" } }, { { 1, "10.00", "11.00" } });
        c.prepara();
        // The sales screen's all-inclusive tariff key is down.
        const QByteArray job
            = imprime(1, 815, [](LlamadaTicketFinal &l) { l.tarifaTodoIncluido = true; });
        EXPECT_TRUE(job.contains(c.hay)) << job.toStdString();
        if (!c.falta.isEmpty()) {
            EXPECT_FALSE(job.contains(c.falta)) << job.toStdString();
        }
    }
    cHabitacionAllInc.clear();
    cIdioma2.clear();
    cNIF.clear();
}

// A profile with a page length ends the ticket after its footer, without the cut, which the
// continuous roll gets after four empty lines.
TEST_P(TicketComidaBebida, APagedProfileEndsWithoutTheCut)
{
    const QString pie = carpeta.filePath(QStringLiteral("pie.txt"));
    {
        QFile f(pie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Vuelva pronto\r\n");
    }
    Param.lRutaFicheroPie = pie;
    productos({ 0 });
    documento(1, 815, 0, { { "Tapa", 1, "2.20" } }, { { 7, "2.00", "2.20" } });
    EXPECT_TRUE(imprime(1, 815).endsWith(renglones({ "Vuelva pronto" }) + kFin));
    sql(QStringLiteral("UPDATE Impresoras SET Lineas = 40"));
    const QByteArray paginado = imprime(1, 815);
    EXPECT_EQ(nuevos, 1);
    EXPECT_TRUE(paginado.contains("Vuelva pronto")) << paginado.toStdString();
    EXPECT_FALSE(paginado.contains("\x1bi")) << paginado.toStdString();
}

// Copies as the payment method and the profile say, two for a discounted ticket under
// lImpCopiaDto, each job named "Orbanza".
TEST_P(TicketComidaBebida, CopiesByMethodProfileAndDiscount)
{
    struct Caso
    {
        int formaPago; // 2 copies 1 on department 1; 9 has no row
        int copiasMetodo, copiasPerfil;
        const char *copiaDto, *dto;
        int trabajos;
    };
    const Caso casos[] = {
        { 2, 3, 1, "0", "0", 3 },
        { 9, 0, 1, "0", "0", 1 },
        { 2, 0, 2, "0", "0", 2 },
        { 2, 3, 1, "1", "10", 2 },
        { 2, 3, 1, "1", "0", 3 },
    };
    productos({ 0 });
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.formaPago << "/" << c.copiasMetodo << "/"
                                        << c.copiasPerfil << "/" << c.copiaDto << "/" << c.dto);
        sql(QStringLiteral("DELETE FROM Tira; UPDATE Formas_Pago SET CopiasImp = %1 WHERE "
                           "IdDepartamento = 1 AND IdCodFormaPago = 2; UPDATE Impresoras SET "
                           "Copias = %2 WHERE IdCodigoImpresora = 1;")
                .arg(c.copiasMetodo)
                .arg(c.copiasPerfil));
        QDir(cola()).removeRecursively();
        documento(1, 815, 0, { { "Tapa", 1, "2.20" } }, { { c.formaPago, "2.00", "2.20" } },
            QStringLiteral("Dto = ") + QString::fromLatin1(c.dto));
        Param.lImpCopiaDto = QString::fromLatin1(c.copiaDto);
        imprime(1, 815);
        EXPECT_EQ(nuevos, c.trabajos);
        for (const QString &n : nombresTrabajos())
            EXPECT_TRUE(n.endsWith(QStringLiteral("-Orbanza.prn"))) << n.toStdString();
    }
}

// A printer that does not open: its notice and the retry question, twice accepted, then the
// printer comes up and takes the job; given up, no file is left. With the no-print switch down
// nothing is sent and nothing is left. A department without a printer is told.
TEST_P(TicketComidaBebida, TheSendRetryNoPrintAndNoPrinter)
{
    const QString noDisponible = QStringLiteral("Error: Impresora no disponible...");
    const QString reintentar
        = QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...");
    productos({ 0 });
    documento(1, 815, 0, { { "Tapa", 1, "2.20" } }, { { 2, "2.00", "2.20" } });

    RawPrinter::shared().configure({});
    int preguntas = 0;
    Modal::script([&](QDialog &d) {
        auto *msg = d.findChild<platform::Label *>(QStringLiteral("cMsg"));
        dialogos << (msg ? d.windowTitle() + QStringLiteral(": ") + msg->caption()
                         : textoDialogo(d));
        if (auto *no = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar"))) {
            if (++preguntas == 2)
                RawPrinter::shared().configure(
                    { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() } });
            d.findChild<platform::TouchButton *>(QStringLiteral("bAceptar"))->press();
            (void)no;
            return;
        }
        if (auto *b = d.findChild<platform::TouchButton *>(QStringLiteral("bAceptar")))
            b->press();
        else
            d.reject();
    });
    imprime(1, 815);
    EXPECT_EQ(dialogos, (QStringList { noDisponible, reintentar, noDisponible, reintentar }));
    EXPECT_EQ(nuevos, 1);
    EXPECT_TRUE(ultima.enviado);
    EXPECT_TRUE(ficherosSueltos().isEmpty());

    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        bool sinImpresion;
        QStringList avisos;
    };
    const Caso casos[] = {
        { "given up", [] { RawPrinter::shared().configure({}); }, false,
            { noDisponible, reintentar } },
        { "the no-print switch", [] {}, true, {} },
        { "a document not in Tira", [this] { sql(QStringLiteral("DELETE FROM Tira;")); }, false,
            {} },
        { "no profile for the printer",
            [this] { sql(QStringLiteral("DELETE FROM Impresoras WHERE IdCodigoImpresora = 1")); },
            false,
            { QStringLiteral("Error: La Impresora Tickets;USB01 del Departamento 1 no está "
                             "definida..."),
                QStringLiteral("Error de impresión: La Impresora de tiquets para este "
                               "departamento aún no está configurada...") } },
        { "no printer for the department",
            [this] {
                sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE "
                                   "IdDepartamento = 1"));
            },
            false,
            { QStringLiteral("Error de impresión: La Impresora de tiquets para este departamento "
                             "aún no está definida...") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() } });
        Modal::script([&](QDialog &d) {
            auto *msg = d.findChild<platform::Label *>(QStringLiteral("cMsg"));
            dialogos << (msg ? d.windowTitle() + QStringLiteral(": ") + msg->caption()
                             : textoDialogo(d));
            // Questions are given up, notices read.
            auto *b = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar"));
            if (!b)
                b = d.findChild<platform::TouchButton *>(QStringLiteral("bAceptar"));
            if (b)
                b->press();
            else
                d.reject();
        });
        dialogos.clear();
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(1, 815, 0, { { "Tapa", 1, "2.20" } }, { { 2, "2.00", "2.20" } });
        c.prepara();
        imprime(1, 815, [&](LlamadaTicketFinal &l) { l.sinImpresion = c.sinImpresion; });
        EXPECT_EQ(nuevos, 0);
        EXPECT_FALSE(ultima.enviado);
        EXPECT_EQ(dialogos, c.avisos);
        EXPECT_TRUE(ficherosSueltos().isEmpty()) << ficherosSueltos().join(u' ').toStdString();
    }
}

// A call that names no document is refused, naming it; nothing prints.
TEST_P(TicketComidaBebida, ACallThatNamesNoDocumentIsAFailure)
{
    productos({ 0 });
    documento(1, 0, 0, { { "Tapa", 1, "2.20" } });
    LlamadaTicketFinal l;
    l.nDpto = 1;
    const Status st = ImprimeTicketComidaBebida(l);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("El documento 0 no tiene líneas que imprimir")))
        << st.error().toStdString();
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(contador(1, "Tiquet"), 5000);
}

// A document without a ticket number printed twice by its delivery note prints that note's
// number both times and takes none: the counters and Tira stay as they were.
TEST_P(TicketComidaBebida, AnUnnumberedDocumentTakesNoNumber)
{
    productos({ 0 });
    documento(1, 0, 41, { { "Tapa", 1, "2.20" } });
    Param.PreFacturaTexto = QStringLiteral("1");
    for (int vez = 0; vez < 2; ++vez) {
        const QByteArray job = imprime(1, 0, [](LlamadaTicketFinal &l) {
            l.numDocumento = 41;
            l.numAlbaran = 41;
        });
        EXPECT_TRUE(job.contains("Tiquet    : " + der("41", 9))) << job.toStdString();
        EXPECT_EQ(ultima.numDocumento, 41);
    }
    EXPECT_EQ(contador(1, "Tiquet"), 5000);
    EXPECT_EQ(contador(1, "Albaran"), 40);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(N_Tiquet) FROM Tira"))->toInt(), 0);
}

// Department 2's cancelling ticket printed while the terminal shows department 1: its own tax
// added on top, its own payment method's name and its three copies.
TEST_P(TicketComidaBebida, ACancellationOfAnotherDepartmentUsesItsOwn)
{
    Param.nCodDpto = 1;
    cMonedaDpto = QStringLiteral("PTA");
    productos({ 0 });
    documento(2, 7001, 0, { { "Tapa", -1, "2.00" } }, { { 1, "-2.00", "-2.20" } });
    const QByteArray job = imprime(2, 7001, [](LlamadaTicketFinal &l) {
        l.cModo = QStringLiteral("A");
        l.numOriginal = 7000;
    });
    EXPECT_TRUE(job.contains(renglones({
        sp(20) + "Subtotal  :" + der("-2,00", 21),
        sp(20) + "IVA 10%   :" + der("-0,20", 21),
        sp(20) + QByteArray(32, '\xc4'),
        sp(20) + "Total Euros.:" + der(S33 + "-2,20", 19),
        S1 + sp(5) + "Forma de Pago: " + forma("Contado") + ": " + der(S33 + "-2,20", 21),
    }))) << job.toStdString();
    EXPECT_EQ(nuevos, 3);
}

// Two slots of 10,00 and 5,00 and the donation of 1 outside a close total 16,00.
TEST_P(TicketComidaBebida, TheDonationsTotalAddsEverySlot)
{
    sql(QStringLiteral("UPDATE Departamentos SET IVA = 0 WHERE IdDepartamento = 2"));
    productos({ 0 });
    documento(
        2, 900, 0, { { "Menú", 1, "15.00" } }, { { 1, "10.00", "10.00" }, { 2, "5.00", "5.00" } });
    Param.lDonativo = QStringLiteral("1");
    const QByteArray job = imprime(2, 900);
    EXPECT_TRUE(job.contains(renglones({
        S1 + sp(2) + "Donativo ONG: 1,00",
        S1 + R53,
        S1 + sp(25) + "Importe TOTAL: " + der(S33 + "16,00", 9),
    }))) << job.toStdString();
}

// A payment-method lookup that fails leaves its lines out: the ticket still prints and one
// error row names it.
TEST_P(TicketComidaBebida, AFailingPaymentLookupIsLoggedOnceAndThePrintGoesOn)
{
    comidaYBebida(1, 815, { { 1, "7.18", "7.90" } });
    sql(QStringLiteral("ALTER TABLE Formas_Pago RENAME TO Formas_Pago_Fuera;"));
    const QByteArray job = imprime(1, 815);
    sql(QStringLiteral("ALTER TABLE Formas_Pago_Fuera RENAME TO Formas_Pago;"));
    EXPECT_EQ(nuevos, 1);
    EXPECT_TRUE(job.contains(subtotal("Bebida", "3,40"))) << job.toStdString();
    EXPECT_FALSE(job.contains("Forma de Pago")) << job.toStdString();
    EXPECT_TRUE(job.endsWith(kFin));
    auto filas = db().query(QStringLiteral("SELECT CodigoError, Descripcion, Ticket FROM "
                                           "OperacionesErrores"));
    ASSERT_TRUE(filas.ok());
    ASSERT_EQ(filas->size(), 1);
    EXPECT_EQ(filas->at(0).value(0).toString().trimmed(), QStringLiteral("IMPRESION"));
    EXPECT_TRUE(filas->at(0).value(1).toString().contains(QStringLiteral("forma de pago")))
        << filas->at(0).value(1).toString().toStdString();
    EXPECT_EQ(filas->at(0).value(2).toInt(), 815);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}

KUZ_INSTANTIATE_DB_TEST(TicketComidaBebida);

} // namespace ticket_comida_bebida_tests
