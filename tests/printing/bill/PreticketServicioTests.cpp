// The service bill: numbered once before it is written, its line forms, its totals in both tax
// forms with the tip and the service charge, its closing blocks and copies, and its failure
// policy (logged, run once more, told after the second).
#include "printing/bill/PreticketServicio.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/DesgloseImpreso.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace pruebas_servicio {

// Size codes 1 and 33 as the profile set in seccion() spells them: ESC, "!", then the size as one
// byte, so 33 shows up as a second "!". Expected lines place them exactly where the size changes.
const QByteArray kS1("\x1b!\x01");
const QByteArray kS33("\x1b!!");
// 0xC4 is the horizontal line of the OEM code page, so these 53 bytes print as a rule across the
// bill.
const QByteArray kRegla(53, '\xC4');

QByteArray b(int n)
{
    return QByteArray(n, ' ');
}

// `texto` right-aligned in `ancho`.
QByteArray D(const QByteArray &texto, int ancho)
{
    return texto.rightJustified(ancho, ' ');
}

// The result is dereferenced unchecked, so `texto` has to be a valid amount with a decimal point,
// such as "12.60".
Importe imp(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

// The job's lines without their CR LF.
QList<QByteArray> lineasDe(const QByteArray &job)
{
    // A job ending in CR LF leaves one empty piece after the last LF, and that piece alone is
    // dropped below. "x\r\n\r\n" thus gives "x" and "", which is why an expected list ending in ""
    // stands for a real blank line. An empty job gives an empty list.
    QList<QByteArray> out = job.split('\n');
    for (QByteArray &l : out)
        if (l.endsWith('\r'))
            l.chop(1);
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Joins the lines for failure messages. Latin-1 maps each byte to one character, so code page
// bytes above 0x7F stay visible there, though as other letters.
QString unir(const QList<QByteArray> &ls)
{
    QStringList out;
    for (const QByteArray &l : ls)
        out << QString::fromLatin1(l);
    return out.join(QStringLiteral("\n"));
}

// Runs with one terminal configuration set in SetUp(), with the globals as shared state. Tests go
// one of two ways: a whole run through ImprimePreticketServicio() on a bill from cuenta(), or one
// section of the bill through seccion(), whose bytes are compared directly.
class PreticketServicioTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        // Saved before the base set-up, because TearDown() runs even when the test is skipped.
        // Saving later would let a skipped test put an unfilled copy back into Param.
        guardados = Param;
        SitioDemoImpresion::SetUp();
        // A skip in the base only returns from the base's own SetUp(), so the rest has to be
        // passed over here.
        if (IsSkipped())
            return;
        // Fixes the moment printed in the heading: the table line has to read "31-12-2026 /
        // 23:59".
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        cMonedaDpto = QStringLiteral("EUR");
        test::apagaInterruptoresCabecera();
        Param.lFormatoImpHestrava = QStringLiteral("1");
        Param.PreFactura = QStringLiteral("0");
        // The switches are texts, "0" for off. A test turns on what it needs and the copy in
        // `guardados` undoes it at the end.
        for (QString *f : { &Param.lInviCoste, &Param.lInvitacionSinIva, &Param.lTIncluido,
                 &Param.lTavon, &Param.lDrumelo, &Param.lFirmaPreticket, &Param.lGracias,
                 &Param.lTicketconTips, &Param.lImpCopiaDto, &Param.lTest })
            *f = QStringLiteral("0");
        // Longer than the places it is printed in, so the cut shows: the tax line keeps ten
        // characters, "I.V.A./T.A", and the total line eight, "I.V.A./T".
        Param.cImpuesto = QStringLiteral("I.V.A./T.A.X");
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        cHabitacionAllInc.clear();
        nAlbaran = 0;
        nTiquetActual = 0;
        // The printer setting has to have the form device;port, otherwise the print is refused
        // before a number is taken. The printer's own row is renamed to match the department's
        // setting.
        sql(QStringLiteral(
            "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE "
            "IdDepartamento = 1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' "
            "WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets';"));
    }
    void TearDown() override
    {
        Clock::reset();
        printing::ReiniciaPerfilImpresora();
        // The hooks set by the tests capture locals by reference, so one left in place would be
        // called with dangling references by a later print.
        GanchoTrasNumerar() = {};
        lLeeDeTemporal = false;
        SitioDemoImpresion::TearDown();
        // Last, so that the base's cleaning up still sees the parameters the test ran with.
        Param = guardados;
    }

    // A request to bill table `mesa` of department 1. The flag lImprimeNif starts up so that a
    // test can see whether the print lowered it, and waiter 4 differs from the waiter on the demo
    // lines, so a marked line is recognisable. Table "3" has five lines.
    PreticketServicio cuenta(const char *mesa = "3")
    {
        PreticketServicio p;
        p.nDpto = 1;
        p.cCodMesa = QString::fromLatin1(mesa);
        p.nCodCamarero = 4;
        p.lImprimeNif = true;
        p.venta.codDpto = 1;
        p.llamador = Llamador::Otro;
        return p;
    }
    // The queue folder carries the device name without ";LPT1". Jobs pile up there during a test,
    // so counts are either totals since its start or differences.
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int contador() { return test::contadorDpto(db(), 1); }
    // One text per line of the table, its columns joined by "/", as in "0/Abierta/2" before a
    // print.
    QStringList estado(const char *mesa = "3")
    {
        return test::marcasMesa(db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Edo, Camarero");
    }
    // Rows in the error log, one for each failed run: 1 means the second run worked, 2 that both
    // failed.
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }

public:
    // A line of table `mesa` with its own description.
    void linea(const char *mesa, int secuencia, const char *desc, const char *unidades,
        const char *importe, const char *tipoCargo = "N", int codigo = 101)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, \"Desc\", Unidades, Importe, TipoCargo, Edo, "
                           "N_Tiquet, Albaran, Camarero, Moneda, Imp0, Fp0) VALUES (1, ?, ?, 2, "
                           "1, ?, ?, ?, ?, ?, 'Abierta', 0, 0, 1, 'EUR', 0, 0)"),
            { QString::fromLatin1(mesa), secuencia, codigo, QString::fromUtf8(desc),
                QString::fromLatin1(unidades), QString::fromLatin1(importe),
                QString::fromLatin1(tipoCargo) });
        // Leaves this method alone; the calling test is marked failed but goes on.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

protected:
    // The bill of table `mesa` as the run leaves it after the numbering, for one section,
    // with a profile whose size codes show in the bytes.
    PreticketServicio seccion(const char *mesa, double factor)
    {
        // Every call starts from a fresh profile, so a test that changes Perfil has to do it after
        // calling this method, or the change is lost.
        printing::ReiniciaPerfilImpresora();
        printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
        auto p = cuenta(mesa);
        p.nFactorIva = factor;
        p.comensales = 2;
        p.nNumeroTiquet = 806;
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = p.cCodMesa;
        auto l = LeeLineasPreticket(db(), o);
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
        // After a failed read the bill simply has no lines.
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        if (l.ok())
            p.lineas = *l;
        // The first row exists only on a table with lines; the sections take the payment type and
        // the discount from it.
        if (!p.lineas.filas.empty()) {
            EXPECT_TRUE(LeePrimeraFila(p).ok());
        }
        return p;
    }

    TerminalParams guardados;
};

// A fresh table takes one number, marked pending with the waiter on every line, and the bill
// goes to the department's ticket printer with it. Printed again it keeps its number and no
// counter moves; the tax-number flag is down after each print. An empty table changes nothing.
TEST_P(PreticketServicioTest, ATableIsNumberedOnceAndPrintedEachTime)
{
    // Read before the print: the counter holds the next number to give, so the bill must get `n`
    // itself and leave n + 1.
    const int n = contador();
    auto p = cuenta();
    const Status st = ImprimePreticketServicio(p);
    ASSERT_TRUE(st.ok()) << st.error().toStdString() << avisos.join(u'|').toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(p.lImprimeNif);
    EXPECT_EQ(p.nNumeroTiquet, n);
    EXPECT_EQ(nTiquetActual, n);
    EXPECT_EQ(contador(), n + 1);
    // All five lines carry the number, the pending state and waiter 4, who asked for the bill, in
    // place of the waiter who booked them.
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/Pendiente/4").arg(n)));

    auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QList<QByteArray> ls = lineasDe(t[0]);
    // The number is right-aligned in nine columns; the waiter and the guests have fixed places
    // after it.
    const QByteArray numero
        = "Tiquet    : " + D(QByteArray::number(n), 9) + "  Camarero:   4  Pax:    4";
    const qsizetype i = ls.indexOf(numero);
    // Stops here if the line is missing: with -1 the checks below would look at lines from the top
    // of the job.
    ASSERT_GE(i, 0) << unir(ls).toStdString();
    EXPECT_EQ(ls.value(i + 1), "Mesa      :    3" + b(9) + "31-12-2026 / 23:59");
    EXPECT_EQ(ls.value(i + 2), kRegla);
    // test::oem() converts to the printer's code page and ends its result with a NUL byte. That
    // byte stays inside the heading, between the description and the price columns.
    EXPECT_EQ(
        ls.value(i + 3), test::oem("Uni  Descripción                ") + b(10) + "P/U    Eur.");
    EXPECT_EQ(ls.value(i + 4), kRegla);
    EXPECT_EQ(ls.value(i + 4).size(), 53);

    // A new request with no number in it, so the number it ends up with can only come from the
    // table's lines.
    p = cuenta();
    ASSERT_TRUE(ImprimePreticketServicio(p).ok());
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(p.nNumeroTiquet, n);
    t = trabajos();
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(lineasDe(t[1]).contains(numero));

    // Table 72 has no lines: the call succeeds, lowers the flag and sends and logs nothing.
    auto vacia = cuenta("72");
    ASSERT_TRUE(ImprimePreticketServicio(vacia).ok());
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(trabajos().size(), 2);
    EXPECT_FALSE(vacia.lImprimeNif);
    EXPECT_EQ(errores(), 0);
}

// The document line by the switches, first form that holds; a number of more than nine digits
// is cut to nine; the waiter's name to its first letters.
TEST_P(PreticketServicioTest, DocumentLinesBySwitches)
{
    // Long enough to show both cuts: the ticket line has room for three letters, "Bar", the
    // invoice line for four, "Bart".
    sql(QStringLiteral("UPDATE Personal SET Nombre = 'Bartolomé' WHERE IdCodPersonal = 4"));
    linea("77", 1, "Caña", "1", "2.00");
    // One form of the document line: `prepara` sets the switches, `staging` says whether the bill
    // is printed inside a close, and `numero` replaces the 806 of seccion().
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        bool staging;
        int numero;
        QByteArray esperado;
    };
    // The ten-digit number 1234567890 still fits an int and keeps its first nine digits,
    // 123456789. On the narrow printer the waiter and the guests are missing from the line.
    const Caso casos[] = {
        { "ticket", [] {}, false, 806, "Tiquet    :       806  Camarero:   4  Pax:    2" },
        { "ten digits", [] {}, false, 1234567890,
            "Tiquet    : 123456789  Camarero:   4  Pax:    2" },
        { "waiter's name", [] { Param.lImprimeNomCamareroTicket = QStringLiteral("1"); }, false,
            806, "Tiquet    :       806  Camarero: Bar  Pax:    2" },
        { "invoice inside a close", [] {}, true, 806,
            "Factura   :       806    Camarero:    4  Pax:    2" },
        { "invoice with the name", [] { Param.lImprimeNomCamareroTicket = QStringLiteral("1"); },
            true, 806, "Factura   :       806    Camarero: Bart  Pax:    2" },
        { "narrow printer", [] { Param.lImpH5000 = QStringLiteral("1"); }, false, 806,
            b(5) + "Tiquet    :       806" },
        { "delivery note",
            [] {
                // This form shows nAlbaran, which the loop sets to 0, and not the 806 of the
                // ticket.
                Param.PreFactura = QStringLiteral("1");
                lEsAlbaran = true;
            },
            false, 806, "Albaran   :         0    Pax  :    2" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each turn starts from the plain form, since the case before may have left the waiter's
        // name or the narrow printer on.
        test::apagaInterruptoresCabecera();
        Param.PreFactura = QStringLiteral("0");
        lEsAlbaran = false;
        c.prepara();
        auto p = seccion("77", 1.10);
        p.staging = c.staging;
        p.nNumeroTiquet = c.numero;
        p.nAlbaran = 0;
        ASSERT_TRUE(EscribeCabeceraServicio(p).ok());
        // Looks for the one line among the rest of the heading, which is not compared here.
        EXPECT_TRUE(lineasDe(p.trabajo.bytes()).contains(c.esperado))
            << unir(lineasDe(p.trabajo.bytes())).toStdString();
    }
    // A global outside Param, so restoring `guardados` would not lower it.
    lEsAlbaran = false;
}

// The line forms by currency, whole or fractional units, one or several groups, invitations
// and zero prices; the running sums count every group that is not passed over.
TEST_P(PreticketServicioTest, LineFormsByCurrencyUnitsAndGroups)
{
    // `mesa` books the lines and `prepara` sets the switches; `sinIva` and `lineas` are the
    // expected running sums without and with tax.
    struct Caso
    {
        const char *nombre;
        std::function<void(PreticketServicioTest &)> mesa;
        std::function<void()> prepara;
        QList<QByteArray> esperado;
        const char *sinIva;
        const char *lineas;
    };
    // Converts first, drops the NUL and only then pads to 32. "ñ" is two bytes in UTF-8 but one
    // after the conversion, so padding earlier would leave the column a blank short.
    const auto d32 = [](const char *t) { return test::oem(t).chopped(1).leftJustified(32, ' '); };
    // One group in whole units prints cents; with several groups, or a fraction, amounts print in
    // whole euros, so 12,60 shows as 13. The sums keep the cents: 2 x 1,10 + 12,60 = 14,80 with
    // tax, and at 1.10 that is 2,00 + 11,45 = 13,45 without. 1,5 x 2,00 = 3,00 gives 2,73.
    const Caso casos[] = {
        { "one group, two decimals", [](auto &f) { f.linea("77", 1, "Caña", "2", "1.10"); }, [] {},
            { "   2 " + d32("Caña") + "    1,10    2,20" }, "2", "2.2" },
        { "several groups, whole units",
            [](auto &f) {
                f.linea("77", 1, "Caña", "2", "1.10");
                f.linea("77", 2, "Vino", "1", "12.60", "N", 102);
            },
            [] {},
            { "   2 " + d32("Caña") + "       1       2",
                "   1 " + d32("Vino") + "      13      13" },
            "13.45", "14.8" },
        { "a fractional quantity in three columns",
            [](auto &f) { f.linea("77", 1, "Caña", "1.5", "2.00"); }, [] {},
            { "1,5 " + d32("Caña") + "       2       3" }, "2.73", "3" },
        { "an invitation line",
            [](auto &f) {
                // The word takes the place of both price columns, 14 wide, yet the 2,20 of the
                // line stays in the sums: 14,80 as in the case without invitation.
                f.linea("77", 1, "Caña", "2", "1.10", "I");
                f.linea("77", 2, "Vino", "1", "12.60", "N", 102);
            },
            [] { Param.lBotonInvi = QStringLiteral("1"); },
            { "   2 " + d32("Caña") + "  " + D("INVITACION", 14),
                "   1 " + d32("Vino") + "      13      13" },
            "13.45", "14.8" },
        { "a zero price hidden, still summed",
            [](auto &f) {
                f.linea("77", 1, "Caña", "2", "0", "N", 103);
                f.linea("77", 2, "Vino", "1", "12.60", "N", 102);
            },
            [] { Param.lNoImprimirPrecio0 = QStringLiteral("1"); },
            { "   2 " + d32("Caña") + "       0       0",
                "   1 " + d32("Vino") + "      13      13" },
            "11.45", "12.6" },
        { "zero units print only on a table worth nothing",
            [](auto &f) { f.linea("77", 1, "Caña", "0", "1.10"); }, [] {}, {}, "0", "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // linea() books the same sequence numbers in each case, so the lines of the case before
        // have to go first.
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '77'"));
        Param.lBotonInvi = QStringLiteral("0");
        Param.lNoImprimirPrecio0 = QStringLiteral("0");
        // Lines and switches come before seccion(), which reads the table at once.
        c.mesa(*this);
        c.prepara();
        auto p = seccion("77", 1.10);
        // The table is worth something, so the case with zero units expects no line at all, just
        // the closing rule.
        p.venta.total = imp("5");
        ASSERT_TRUE(EscribeLineasServicio(p).ok());
        QList<QByteArray> esperado;
        // An item line ends in the NUL of its converted text; adding it here keeps the table above
        // readable. The rule has none.
        for (const QByteArray &l : c.esperado)
            esperado << l + '\0';
        esperado << kRegla;
        QList<QByteArray> ls = lineasDe(p.trabajo.bytes());
        EXPECT_EQ(ls, esperado) << unir(ls).toStdString();
        // Both sums are left in the bill by the same call that writes the lines, and the totals
        // section works from them.
        EXPECT_EQ(p.nTotalSinIva, imp(c.sinIva));
        EXPECT_EQ(p.nTotalLineas, imp(c.lineas));
    }
    Param.lBotonInvi = Param.lNoImprimirPrecio0 = QStringLiteral("0");
}

// The rows of the split this table is a part of, before its own lines: units, price and
// amount, the attribute line and the short rule.
TEST_P(PreticketServicioTest, SplitRowsBeforeTheLines)
{
    // The split rows belong to table 40 and the bill to table 77, linked by mesaEscote below.
    // Emptying Escote keeps other rows out of the comparison.
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta WHERE Mesa = '77'; DELETE FROM Escote; INSERT INTO Escote "
        "(Departamento, Mesa, Secuencia, \"Desc\", Categoria, Codigo, Unidades, Importe, "
        "Atributo) VALUES (1, '40', 1, 'Agua', 1, 10, 1.5, 2.00, NULL), (1, '40', 2, 'Vino', 1, "
        "11, 2, 12.00, 'Reserva')"));
    // The table's own line, printed after the split rows.
    linea("77", 1, "Caña", "2", "1.10");
    auto p = seccion("77", 1.10);
    p.escote = true;
    p.mesaEscote = 40;
    ASSERT_TRUE(EscribeLineasServicio(p).ok());
    // Columns of 3, 32, 6 and 7 with blanks between them. The padding is done before the
    // conversion, which is exact here because the texts are plain ASCII.
    const auto fila = [](const char *u, const char *d, const char *pu, const char *t) {
        return test::oem(QByteArray(u).rightJustified(3, ' ') + " "
            + QByteArray(d).leftJustified(32, ' ') + "  " + QByteArray(pu).rightJustified(6, ' ')
            + " " + QByteArray(t).rightJustified(7, ' '));
    };
    // 1,5 x 2,00 = 3,00 and 2 x 12,00 = 24,00. "Reserva" gets its own line under the description,
    // while the row with a NULL attribute adds none.
    const QList<QByteArray> esperado
        = { fila("1,5", "Agua", "2,00", "3,00"), fila("2", "Vino", "12,00", "24,00"),
              test::oem(QByteArray("    ") + QByteArray("Reserva").leftJustified(32)),
              QByteArray(10, ' ') + QByteArray(20, '\xC4') };
    const QList<QByteArray> ls = lineasDe(p.trabajo.bytes());
    // Compares the first four lines only, as the table's own line follows them.
    EXPECT_EQ(ls.mid(0, esperado.size()), esperado) << unir(ls).toStdString();
}

// The totals block by the tax form, the discounts and the first payment's type.
TEST_P(PreticketServicioTest, TotalsByTaxFormDiscountsAndPayment)
{
    const QByteArray b8 = b(8), b20 = b(20);
    // The short rule: 20 blanks and 33 dashes, ending at column 53 like the full one.
    const QByteArray corta = b20 + QByteArray(33, '\xC4');
    // A factor above 1 is the divisor of prices that include the tax (1.10 for 10 %); one below 1
    // is the rate added on top (0.08 for 8 %). `fp0` is the payment type written to the first
    // slot.
    struct Caso
    {
        const char *nombre;
        double factor;
        const char *sinIva, *lineas;
        double dto;
        int fp0;
        std::function<void()> prepara;
        QList<QByteArray> esperado;
    };
    // Included, less 10 %: base 100 - 10 = 90, tax 9, total 99. Added: 123,45 x 0.08 = 9,88 prints
    // as 10 and 133,33 as 133. The tip is 10 % of the 123,45 before tax, cut to 12, which makes
    // 145. Type 5, an invitation, has a tip of 0 and stays at 133. At a discount of 100 the
    // subtotal keeps its cents and the discount line is left out.
    const Caso casos[] = {
        { "tax included", 1.10, "10", "11", 0, 1, [] {},
            { b8 + "Base Imp. :" + D("10,00", 32), b8 + "I.V.A./T.A:" + D("1,00", 32), kRegla,
                b8 + "Total Euros I.V.A./T Inc:" + D(kS33 + "11,00", 18), kS1 + kRegla } },
        { "tax included with a discount", 1.10, "100", "110", 10, 1, [] {},
            { b8 + "Total Euros I.V.A./T Inc:" + D("110,00", 18),
                b8 + "Base Imp. :" + D("100,00", 32), b8 + "Descuento :" + D("-10,00", 32),
                b8 + "Base Imp. :" + D("90,00", 32), b8 + "I.V.A./T.A:" + D("9,00", 32), kRegla,
                b8 + "Total Euros I.V.A./T Inc:" + D(kS33 + "99,00", 18), kS1 + kRegla } },
        { "tax added: tip, total and service charge", 0.08, "123.45", "123.45", 0, 1, [] {},
            { b20 + "Subtotal  :" + D("123", 22), b20 + "Descuento :" + D("0", 22),
                b20 + "I.V.A     :" + D("0", 22), b20 + "I.V.A./T.A:" + D("10", 22), corta,
                b20 + "Total Euros.:" + D("133", 20), corta, b20 + "Propina:" + D("12", 25), corta,
                b20 + kS33 + "TOTAL :  145", kRegla,
                b(10) + kS1 + "Total SERVICIO 8%:" + D("10", 12) + kS1, "" } },
        { "tax added, an invitation first", 0.08, "123.45", "123.45", 0, 5, [] {},
            { b20 + "Subtotal  :" + D("123", 22), b20 + "Descuento :" + D("0", 22),
                b20 + "I.V.A     :" + D("0", 22), b20 + "I.V.A./T.A:" + D("10", 22), corta,
                b20 + "Total Euros.:" + D("133", 20), corta, b20 + "Propina:" + D("0", 25), corta,
                b20 + kS33 + "TOTAL :  133", kRegla,
                b(10) + kS1 + "Total SERVICIO 8%:" + D("10", 12) + kS1, "" } },
        { "tax added, the whole table discounted", 0.08, "12", "12", 100, 1, [] {},
            { b20 + "Subtotal  :" + D("12,00", 22), b20 + "I.V.A     :" + D("0", 22),
                b20 + "I.V.A./T.A:" + D("0", 22), corta, b20 + "Total Euros.:" + D("0", 20), corta,
                b20 + "Propina:" + D("0", 25), corta, b20 + kS33 + "TOTAL :  0", kRegla,
                b(10) + kS1 + "Total SERVICIO 8%:" + D("0", 12) + kS1, "" } },
        { "tax added under lWostrin", 0.08, "123.45", "123.45", 0, 1,
            [] { Param.lWostrin = QStringLiteral("1"); },
            { b20 + "Total Euros.:" + D("133", 20), corta, b20 + "Propina:" + D("12", 25), corta,
                b20 + kS33 + "TOTAL :  145", kRegla,
                b(10) + kS1 + "Total SERVICIO 8%:" + D("10", 12) + kS1, "" } },
    };
    // Its amount doesn't matter: the line gives the bill a first row to read the payment type
    // from.
    linea("77", 1, "Caña", "1", "1.00");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lWostrin = QStringLiteral("0");
        c.prepara();
        // Before seccion(), which reads the first row with the payment type.
        sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = %1 WHERE Mesa = '77'").arg(c.fp0));
        auto p = seccion("77", c.factor);
        // Set by hand so that the totals are checked apart from the reading of the lines.
        p.nTotalSinIva = imp(c.sinIva);
        p.nTotalLineas = imp(c.lineas);
        p.dto = c.dto;
        p.venta.total = imp("1");
        ASSERT_TRUE(EscribeTotalesServicio(p).ok());
        const QList<QByteArray> ls = lineasDe(p.trabajo.bytes());
        // The whole block is compared, so an extra or missing line fails as well.
        EXPECT_EQ(ls, c.esperado) << unir(ls).toStdString();
    }
    Param.lWostrin = QStringLiteral("0");
}

// Cash, a room charge and an invitation print their total split as the fiscal records declare
// it: 10,40 at 21 % is 8,60 + 1,80 (not 8,60 + 1,81) and 10,93 at 7 % is 10,21 + 0,72.
TEST_P(PreticketServicioTest, EveryPaymentKindPrintsTheFiscalSplitOfTheTotal)
{
    linea("77", 1, "Caña", "1", "1.00");
    // The three payment types have to give the same split, so the cases are run through all of
    // them.
    for (const int fp0 : { 1, 4, 5 }) {
        sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = %1 WHERE Mesa = '77'").arg(fp0));
        // Base and tax have to add up to the total. Taking 21 % of the rounded base, 8,60 x 0.21 =
        // 1,806, would print 1,81 and a sum of 10,41 for a bill of 10,40.
        for (const test::CasoDesglose &c : test::kCasosDesglose) {
            SCOPED_TRACE(
                std::to_string(fp0) + ": " + c.total + " at " + std::to_string(c.tasa) + " %");
            auto p = seccion("77", c.factor);
            p.nTotalLineas = imp(c.total);
            // The lines' base to 4 places, as their reading sums it.
            p.nTotalSinIva = test::BaseLineas(c, 4);
            p.venta.total = p.nTotalLineas;
            ASSERT_TRUE(EscribeTotalesServicio(p).ok());
            test::EsperaDesgloseFiscal(p.trabajo.bytes(), c.total, c.factor);
        }
    }
}

// The payment slots by the tax form, the caller and the method's type: a cash slot one cent
// from the total prints the total; the sales screen hides it; with the tax added on top the
// roll shows the method alone; an invitation adds who authorised it and its kind.
TEST_P(PreticketServicioTest, PaymentSlotsByTaxFormCallerAndType)
{
    // The method's converted name in 10 columns, its NUL included.
    const QByteArray efectivo = QByteArray("Efectivo\0 ", 10);
    // Ten letters fill the column by themselves, so the NUL falls off the end.
    const QByteArray invitacion = test::oem("Invitación").chopped(1);
    // `imp0` is the amount in the first slot, without tax where the prices include it; `huesped`
    // is the name the section has to leave in the bill.
    struct Caso
    {
        const char *nombre;
        double factor;
        const char *imp0;
        int fp0;
        Llamador llamador;
        QList<QByteArray> esperado;
        const char *huesped;
    };
    // The slot is multiplied by the factor before it meets the total of 11,00: 9,99 x 1.10 = 10,99
    // is a cent away and prints as 11,00, and 10 x 1.10 is 11,00 exactly. Each block ends in two
    // blank lines, and these are all that remains for the sales screen.
    const Caso casos[] = {
        { "tax included, a cent from the total", 1.10, "9.99", 1, Llamador::Otro,
            { kS1 + b(5) + "Forma de Pago: " + efectivo + ": " + D(kS33 + "11,00", 21), "", "" },
            "" },
        { "from the sales screen", 1.10, "9.99", 1, Llamador::Ventas, { "", "" }, "" },
        { "tax added on a roll", 0.08, "100", 1, Llamador::Otro,
            { kS1 + b(5) + "Forma de Pago: " + efectivo, "", "" }, "" },
        { "an invitation", 1.10, "10", 5, Llamador::Otro,
            { kS1 + b(5) + "Forma de Pago: " + invitacion + ":" + D(kS33 + "11,00", 21),
                kS1 + b(5) + "Aut 101xBo no Juan" + '\0', kS1 + b(5) + "Bono Personal", "", "" },
            "101" },
    };
    linea("77", 1, "Caña", "1", "11.00");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Room and name are the same in all cases; only the invitation prints them and leaves
        // "101" as the guest.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Imp0 = ?, Fp0 = ?, Hab0 = "
                                             "'101', Nom0 = 'x~Bono Juan' WHERE Mesa = '77'"),
                            { QString::fromLatin1(c.imp0), c.fp0 })
                        .ok());
        auto p = seccion("77", c.factor);
        p.llamador = c.llamador;
        // The total the slot is compared with, set here because the lines section isn't run.
        p.nTotalLineas = imp("11");
        ASSERT_TRUE(EscribePagosServicio(p).ok());
        const QList<QByteArray> ls = lineasDe(p.trabajo.bytes());
        EXPECT_EQ(ls, c.esperado) << unir(ls).toStdString();
        EXPECT_EQ(p.cNombreHuesped, QString::fromLatin1(c.huesped));
    }
}

// The tip: 10 % of the total, its fraction cut; from the open table a whole tip only while the
// screen shows a total; inside a close the charge's tips decide.
TEST(PreticketServicioPropina, TheTipRule)
{
    // `tips` is the tip that comes with the charge, `pantalla` whether the screen shows a total,
    // and `normal` the flag returned beside the amount.
    struct Caso
    {
        const char *total;
        bool staging;
        const char *tips;
        double dto;
        bool pantalla;
        const char *propina;
        bool normal;
    };
    // 129,99 gives 12,999 and is cut to 12, not rounded to 13. 120 gives exactly 12, which counts
    // with a total on the screen and becomes 0 without one. Inside a close, tips of 5 are taken as
    // they are, but with a discount the 10 % is worked out instead; -1 also asks for the 10 %, and
    // 0 means no tip. In these rows `normal` is true for the last two, -1 and 0.
    const Caso casos[] = {
        { "123.45", false, "0", 0, true, "12", false },
        { "129.99", false, "0", 0, false, "12", false },
        { "120", false, "0", 0, true, "12", false },
        { "120", false, "0", 0, false, "0", false },
        { "123.45", true, "5", 10, false, "12", false },
        { "123.45", true, "5", 0, false, "5", false },
        { "123.45", true, "-1", 0, false, "12", true },
        { "120", true, "-1", 0, false, "0", true },
        { "123.45", true, "0", 0, false, "0", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total + std::string(c.staging ? " staging " : " open ") + c.tips);
        const PropinaServicio p = propina(imp(c.total), c.staging, imp(c.tips), c.dto, c.pantalla);
        EXPECT_EQ(p.importe, imp(c.propina));
        EXPECT_EQ(p.normal, c.normal);
    }
}

// The client block of lDrumelo "2": the name line, the box with the room blank, a rule of 52,
// the four client lines and a rule of 52; "1" draws rules of 53, "5" nothing.
TEST_P(PreticketServicioTest, TheClientBlockByItsSwitch)
{
    linea("77", 1, "Caña", "1", "1.00");
    // No footer file, so the closing block holds nothing but the client block.
    Param.lRutaFicheroPie = QStringLiteral("0");
    const QByteArray nombre = kS1 + b(3) + "Nombre/Name:" + QByteArray(35, '_');
    // Box corners and edges of the OEM code page; the box is 25 dashes wide between its corners, 6
    // columns in.
    const QByteArray arriba = b(6) + '\xDA' + QByteArray(25, '\xC4') + '\xBF';
    const QByteArray abajo = b(6) + '\xC0' + QByteArray(25, '\xC4') + '\xD9';
    const QByteArray hab = b(40) + "Hab:_____";
    for (const char *valor : { "2", "1", "5" }) {
        SCOPED_TRACE(valor);
        Param.lDrumelo = QString::fromLatin1(valor);
        auto p = seccion("77", 1.10);
        // Has to follow seccion(), which resets the profile.
        printing::Perfil.nImpLineas = 40; // no feed and cut
        ASSERT_TRUE(EscribeCierreServicio(p).ok());
        const QList<QByteArray> ls = lineasDe(p.trabajo.bytes());
        if (QByteArray(valor) == "5") {
            EXPECT_TRUE(ls.isEmpty()) << unir(ls).toStdString();
            continue;
        }
        const QByteArray regla = kS1 + QByteArray(QByteArray(valor) == "1" ? 53 : 52, '\xC4');
        // Eight lines down to the first rule, four client lines and the last rule. It stops on
        // another count, because the checks below index up to 12.
        ASSERT_EQ(ls.size(), 13) << unir(ls).toStdString();
        EXPECT_EQ(
            ls.mid(0, 8), QList<QByteArray>({ nombre, arriba, "", hab, "", "", abajo, regla }))
            << unir(ls).toStdString();
        // For the client lines just the size code and the blank after it are checked, and "CIF "
        // in the last one; their texts depend on the site's data.
        for (qsizetype i = 8; i < 12; ++i)
            EXPECT_TRUE(ls[i].startsWith(kS1 + ' ')) << ls[i].toStdString();
        EXPECT_TRUE(ls[11].contains("CIF ")) << ls[11].toStdString();
        EXPECT_EQ(ls[12], regla);
    }
    Param.lDrumelo = QStringLiteral("0");
}

// The copies of the bill: the first slot's method against the profile, two for a discounted
// table under lImpCopiaDto, never fewer than one.
TEST_P(PreticketServicioTest, CopiesOfTheBill)
{
    // `copiasForma` goes to the payment method's row and `perfil` to the printer profile; `copias`
    // is the number of jobs that has to reach the queue.
    struct Caso
    {
        const char *nombre;
        int fp0;
        int copiasForma;
        int perfil;
        bool copiaDto;
        int copias;
    };
    // 3 against 1 gives 3. The discount sets 2 even though the method asks for 3. Two zeros still
    // give one copy, and so does type 99, which has no row to read a number from.
    const Caso casos[] = {
        { "method 3, profile 1", 1, 3, 1, false, 3 },
        { "discounted under lImpCopiaDto", 1, 3, 1, true, 2 },
        { "method 0, profile 0", 1, 0, 0, false, 1 },
        { "no method row, profile 0", 99, 0, 0, false, 1 },
    };
    linea("77", 1, "Caña", "1", "1.00");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The discount is written to the line as well as the switch being set.
        sql(QStringLiteral("UPDATE Formas_Pago SET CopiasImp = %1 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago = 1; UPDATE TiraAbierta SET Fp0 = %2, Dto = %3 WHERE "
                           "Mesa = '77'")
                .arg(c.copiasForma)
                .arg(c.fp0)
                .arg(c.copiaDto ? 10 : 0));
        Param.lImpCopiaDto = QString::fromLatin1(c.copiaDto ? "1" : "0");
        auto p = seccion("77", 1.10);
        // EnviaServicio() is called without the printer choice before it, so the device is named
        // here, without its port, as the queue folder is.
        p.cDispositivoPreticket = QStringLiteral("Impresora Tickets");
        p.trabajo.linea("x");
        // After seccion(), for the reset it does.
        printing::Perfil.nImpCopias = c.perfil;
        // The queue keeps the jobs of the earlier cases, so the difference is what counts: one job
        // per copy.
        const int antes = int(trabajos().size());
        ASSERT_TRUE(EnviaServicio(p).ok());
        EXPECT_EQ(p.nCopiasTicket, c.copias);
        EXPECT_EQ(int(trabajos().size()) - antes, c.copias);
    }
}

// Failures after the printer choice: logged, run once more; a second is told and nothing is
// sent. A number is spent only by a numbering that committed, and the rerun finds it.
TEST_P(PreticketServicioTest, FailuresAreLoggedRunOnceMoreAndTold)
{
    const int n = contador();
    // A footer file that is never there: two rows, the notice, no job, the flag kept; the
    // first run's committed number is the one the second finds.
    Param.lRutaFicheroPie = carpeta.filePath(QStringLiteral("no-hay/pie.txt"));
    auto p = cuenta();
    EXPECT_FALSE(ImprimePreticketServicio(p).ok());
    EXPECT_EQ(errores(), 2);
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
    EXPECT_TRUE(
        avisos[0].contains(QStringLiteral("No se ha podido imprimir la cuenta de la mesa 3")))
        << avisos[0].toStdString();
    EXPECT_TRUE(trabajos().isEmpty());
    // The flag goes down with a print that succeeded; here the caller can still ask again with it
    // up.
    EXPECT_TRUE(p.lImprimeNif);
    // Two runs but one step of the counter: the second finds the number on the lines.
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/Pendiente/4").arg(n)));
    // The lowest number logged is already `n`, so the first run's row carries it too, not a 0.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT MIN(Ticket) FROM OperacionesErrores"))->toInt(), n);
}

// The header file is missing in the first run and there in the second, which shows that the rerun
// is a complete one: it numbers again, finds the same number and prints a single job.
TEST_P(PreticketServicioTest, AHeaderFileFailingOnceIsLoggedAndTheBillPrinted)
{
    // Without this flag the department's bill wouldn't read the header file, and nothing would
    // fail.
    sql(QStringLiteral(
        "UPDATE Departamentos SET ImprimeCabeceraTicket = 1 WHERE IdDepartamento = 1"));
    const QString ruta = carpeta.filePath(QStringLiteral("cabecera.txt"));
    Param.lRutaFicheroCabecera = ruta;
    int numeraciones = 0;
    // Called after the numbering of each run and before the heading is read, so a file written on
    // the second call is in time for the rerun. It is closed when `f` goes out of scope.
    GanchoTrasNumerar() = [&] {
        // The file appears for the second run.
        if (++numeraciones == 2) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("HOTEL DEL MAR\r\n");
        }
    };
    const int n = contador();
    auto p = cuenta();
    ASSERT_TRUE(ImprimePreticketServicio(p).ok()) << avisos.join(u'|').toStdString();
    GanchoTrasNumerar() = {};
    EXPECT_EQ(numeraciones, 2);
    // One row for the failed run, and no notice, because that is kept for a second failure.
    EXPECT_EQ(errores(), 1);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(contador(), n + 1);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    // The size code is asked of the profile in use, since a whole run doesn't go through the
    // profile of seccion().
    EXPECT_TRUE(
        lineasDe(t[0]).contains(printing::TrabajoTexto::size(1).valueOr({}) + "HOTEL DEL MAR"))
        << t[0].toStdString();
}

// A failure before the numbering's commit spends no number: the rerun takes the first one.
TEST_P(PreticketServicioTest, AFailureBeforeTheCommitSpendsNoNumber)
{
    // Refuses the marking of the lines while the error log is empty. The first run fails on it,
    // and the row logged for that failure lifts the refusal for the second.
    rehusa("UPDATE", QStringLiteral("TiraAbierta"),
        QStringLiteral("(SELECT COUNT(*) FROM OperacionesErrores) = 0"),
        QStringLiteral("marca rechazada"));
    const int n = contador();
    auto p = cuenta();
    ASSERT_TRUE(ImprimePreticketServicio(p).ok()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(errores(), 1);
    // The first run's step of the counter was undone with its transaction, so `n` is still free.
    EXPECT_EQ(p.nNumeroTiquet, n);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(trabajos().size(), 1);
}

// Bad printer settings: the notice after the second run, no number spent, the table open.
TEST_P(PreticketServicioTest, BadPrinterSettingsAreToldAndSpendNoNumber)
{
    // `impresora` is the department's setting and `aviso` the reason the notice has to give for
    // it.
    struct Caso
    {
        const char *impresora;
        const char *aviso;
    };
    const Caso casos[] = {
        { "Impresora Tickets",
            "La impresora «Impresora Tickets» no tiene la forma «dispositivo;puerto»" },
        { "", "El departamento 1 no tiene impresora de tiquets" },
    };
    const int n = contador();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.impresora);
        // Notices and log rows pile up over the cases, so both are emptied to count those of one
        // print.
        avisos.clear();
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Impresora1 = ? WHERE "
                                             "IdDepartamento = 1"),
                            { QString::fromUtf8(c.impresora) })
                        .ok());
        auto p = cuenta();
        EXPECT_FALSE(ImprimePreticketServicio(p).ok());
        EXPECT_EQ(errores(), 2);
        // Two failed runs, but the user is told once.
        ASSERT_EQ(avisos.filter(QStringLiteral("No se ha podido imprimir")).size(), 1)
            << avisos.join(u'|').toStdString();
        EXPECT_TRUE(avisos.join(u'|').contains(QString::fromUtf8(c.aviso)))
            << avisos.join(u'|').toStdString();
        // The printer is chosen before the numbering, so neither run gets as far as taking a
        // number, and the lines keep state, number and waiter.
        EXPECT_EQ(contador(), n);
        EXPECT_EQ(estado(), QStringList(5, QStringLiteral("0/Abierta/2")));
        EXPECT_TRUE(trabajos().isEmpty());
    }
}

// Runs the suite's TEST_P cases once for each database the macro supplies.
KUZ_INSTANTIATE_DB_TEST(PreticketServicioTest);

// Two terminals on one table, each on its own connection.
class PreticketServicioRace : public PreticketServicioTest
{
};

// Another terminal numbers the fresh table and holds its lines while this one prints: the
// print waits, keeps the other's number, and the counter moved once.
TEST_P(PreticketServicioRace, TwoBillsOfOneFreshTableGiveOneNumber)
{
    const int n = contador();
    QString fallo;
    int suyo = -1;
    // The other thread fills `suyo` and `fallo` by reference, so neither may be read before the
    // join.
    std::thread otra = test::numeraDesdeOtroTerminal(database(), QStringLiteral("3"), suyo, fallo);
    auto p = cuenta();
    const Status st = ImprimePreticketServicio(p);
    // Joined before the first ASSERT: an early return with the thread still joinable would end the
    // whole program.
    otra.join();
    ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(suyo, n);
    EXPECT_EQ(p.nNumeroTiquet, n);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/Pendiente/4").arg(n)));
    EXPECT_EQ(trabajos().size(), 1);
}

// B books a line while A prints: B's line is on no bill and stays open and unnumbered.
TEST_P(PreticketServicioRace, ALineBookedWhileTheBillPrintsStaysOpen)
{
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    bool reservada = false;
    // Runs after A's numbering has committed, so the lines are no longer locked and B's insert
    // goes through. Its result is kept in `reservada` and checked after the print.
    GanchoTrasNumerar() = [&] {
        reservada = otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                              "Secuencia, Comensales, Categoria, Codigo, "
                                              "Unidades, Importe, Edo, N_Tiquet, Albaran, "
                                              "Camarero, Moneda, Imp0, Fp0) VALUES (1, '3', 6, "
                                              "2, 1, 103, 1, 4.10, 'Abierta', 0, 0, 7, 'EUR', "
                                              "0, 0)"))
                        .ok();
    };
    const int n = contador();
    auto p = cuenta();
    // As from the sales screen, the caller that prints while the table is still being served.
    p.llamador = Llamador::Ventas;
    const Status st = ImprimePreticketServicio(p);
    GanchoTrasNumerar() = {};
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    ASSERT_TRUE(reservada);
    // The five numbered lines end with payment type 1 in their first slot. The sixth, B's, keeps
    // number 0, waiter 7 and type 0, so the marking after the print has to pass it over too.
    QStringList esperado(5, QStringLiteral("%1/Pendiente/4/1").arg(n));
    esperado << QStringLiteral("0/Abierta/7/0");
    EXPECT_EQ(
        test::marcasMesa(db(), 1, QStringLiteral("3"), "N_Tiquet, Edo, Camarero, Fp0"), esperado);
}

// A derived fixture is a suite of its own, so the instantiation above doesn't cover it.
KUZ_INSTANTIATE_DB_TEST(PreticketServicioRace);

} // namespace pruebas_servicio
