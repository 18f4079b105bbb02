// The split bill's receipt: one number for every part (whatever another terminal does), each
// part totalling its own amount, its payment lines, copies and send.
#include "printing/bill/ReciboTexto.h"

#include "platform/core/Clock.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/DesgloseImpreso.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDialog>
#include <QSqlField>
#include <QSqlRecord>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace recibo_texto_tests {

const QByteArray kRegla52(52, '\xC4');

QByteArray oem(const QString &texto)
{
    return printing::TrabajoTexto().oem(texto);
}

Importe euros(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

class DivisionTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        guardados = Param;
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        cMonedaDpto = QStringLiteral("EUR");
        test::apagaInterruptoresCabecera();
        for (QString *s : { &Param.PreFactura, &Param.lTIncluido, &Param.lInviCoste, &Param.lTavon,
                 &Param.lGracias, &Param.lAlemán, &Param.lFenko, &Param.lFirmaPreticket,
                 &Param.lFirma, &Param.lTicketconTips, &Param.lDonativo, &Param.lMuestraPta,
                 &Param.lImpCopiaDto, &Param.l5000, &Param.lTest, &Param.lTextoDevolucion,
                 &Param.lBotonInvi, &Param.lImpDptoAll, &Param.lImpresoraPred, &Param.lSertolu })
            *s = QStringLiteral("0");
        Param.cImpuesto = QStringLiteral("I.V.A./T.A.X");
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        cHabitacionAllInc.clear();
    }
    void TearDown() override
    {
        Param = guardados;
        Clock::reset();
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }
    ReciboTexto parte(const char *mesa = "3")
    {
        ReciboTexto p;
        p.nDpto = 1;
        p.cCodMesa = QString::fromLatin1(mesa);
        p.nCodCamarero = 4;
        p.lRollo = true;
        p.venta.codDpto = 1;
        p.llamador = Llamador::Otro;
        return p;
    }
    // A euro receipt of table 3 on the narrow or the split layout at the VAT figure `figura`.
    ReciboTexto recibo(bool estrecho, double figura)
    {
        auto p = parte();
        p.diseno = estrecho ? kDisenoMicros : kDisenoDivision;
        p.moneda = MonedaComprimido::Euros;
        p.nFactorIva = figura;
        return p;
    }
    // Table 12 holds one line of `importe` with the discount `dto` and slot 0 as given.
    void mesaDoce(const char *importe, double dto, int fp0, const char *imp0)
    {
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '12';"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
            "Categoria, Codigo, \"Desc\", Unidades, Importe, Edo, N_Tiquet, Albaran, "
            "Dto, DtoClub, Fp0, Imp0, Moneda) VALUES (1, '12', 1, 2, 1, 101, 'Menu', "
            "1, %1, 'Abierta', 0, 0, %2, 0, %3, %4, 'EUR')")
                .arg(QLatin1String(importe))
                .arg(dto)
                .arg(fp0)
                .arg(QLatin1String(imp0)));
    }
    QList<QByteArray> trabajos()
    {
        return test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    }
    int contador() { return test::contadorDpto(db(), 1); }
    QStringList estado(const char *mesa = "3")
    {
        return test::marcasMesa(db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Edo, Camarero");
    }
    static QList<QByteArray> lineasDe(const QByteArray &job)
    {
        QList<QByteArray> out = job.split('\n');
        for (QByteArray &l : out)
            if (l.endsWith('\r'))
                l.chop(1);
        return out;
    }
    // A first row of the table holding slot 0 (method `fp0`, amount `imp0`) and empty slots
    // 1 to 4, as the payment lines read it.
    static QSqlRecord filaSlot(int fp0, const QString &imp0)
    {
        QSqlRecord fila;
        for (int i = 0; i < 5; ++i)
            for (const char *col : { "Fp", "Imp", "Hab", "Nom" })
                fila.append(QSqlField(QStringLiteral("%1%2").arg(QLatin1String(col)).arg(i)));
        fila.append(QSqlField(QStringLiteral("Dto")));
        fila.setValue(QStringLiteral("Fp0"), fp0);
        fila.setValue(QStringLiteral("Imp0"), imp0);
        for (int i = 1; i < 5; ++i)
            fila.setValue(QStringLiteral("Imp%1").arg(i), 0);
        return fila;
    }
    TerminalParams guardados;
};

// Three parts of a fresh table: three jobs "Orbanza" on the ticket printer, one number on all
// three and on every line, the counter moved once, each receipt ending its lines with the part.
TEST_P(DivisionTest, ThreePartsShareOneNumberAndEachShowsItsPart)
{
    const int n = contador();
    for (int i = 0; i < 3; ++i) {
        auto p = parte();
        p.lImprimeNif = true;
        const Status st = ImprimeDivision(p, euros("41.30"));
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_FALSE(p.lImprimeNif);
        EXPECT_EQ(p.nNumeroTiquet, n);
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/Pendiente/4").arg(n)));
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 3);
    const QByteArray numero = "Tiquet    : " + QByteArray::number(n).rightJustified(9, ' ')
        + "  Camarero:   4  Pax:    4";
    const QByteArray particion
        = oem(QStringLiteral("  1 ") + QStringLiteral("Particion Factura").leftJustified(32)
            + QStringLiteral("   41,30   41,30"));
    for (const QByteArray &job : t) {
        const QList<QByteArray> ls = lineasDe(job);
        EXPECT_TRUE(ls.contains(numero)) << job.toStdString();
        EXPECT_TRUE(ls.contains("Mesa      :    3         31-12-2026 / 23:59"))
            << job.toStdString();
        const qsizetype i = ls.indexOf(particion);
        ASSERT_GT(i, 0) << job.toStdString();
        EXPECT_EQ(ls.value(i - 1), QByteArray(10, ' ') + QByteArray(20, '\xC4'));
        EXPECT_EQ(ls.value(i + 1), kRegla52);
    }
}

// One part of 33,00 of a 110,00 table at 1.10 with a 10 % discount (charged 99,00): the part
// already carries its share of the discount, so its receipt totals 33,00 under the part with no
// discount line taking 3,67 off it again, base + VAT the part. Byte for byte from the lines to
// the cut; the rate of the discount is noted after the totals.
TEST_P(DivisionTest, APartTotalsItsOwnAmountAndTakesNoDiscountOffAgain)
{
    mesaDoce("110.00", 10, 0, "0");
    auto p = parte("12");
    ASSERT_TRUE(ImprimeDivision(p, euros("33.00")).ok()) << avisos.join(u'|').toStdString();
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QList<QByteArray> ls = lineasDe(t[0]);
    const QByteArray cabeza = oem(QStringLiteral("Uni Descripción                ")
        + QString(10, u' ') + QStringLiteral("P/U    Eur."));
    const qsizetype i = ls.indexOf(cabeza);
    ASSERT_GT(i, 0) << t[0].toStdString();
    const QByteArray z1("\x1b!\x01", 3), z33("\x1b!\x21", 3);
    const QList<QByteArray> esperado = {
        cabeza,
        kRegla52,
        oem(QStringLiteral("  1 ") + QStringLiteral("Menu").leftJustified(32)
            + QStringLiteral("  110,00  110,00")),
        QByteArray(10, ' ') + QByteArray(20, '\xC4'),
        oem(QStringLiteral("  1 ") + QStringLiteral("Particion Factura").leftJustified(32)
            + QStringLiteral("   33,00   33,00")),
        kRegla52,
        QByteArray(8, ' ') + "Base Imp. :" + QByteArray(27, ' ') + "30,00",
        QByteArray(8, ' ') + "I.V.A./T.A:" + QByteArray(28, ' ') + "3,00",
        kRegla52,
        QByteArray(8, ' ') + "Total Euros I.V.A./T Inc:" + QByteArray(10, ' ') + z33 + "33,00",
        z1 + kRegla52,
        "",
        z1 + QByteArray(11, ' ') + "         Descuento :" + QByteArray(16, ' ') + "10,00%",
        "",
        "",
        "",
        "",
        "",
        "",
        QByteArray("\x1dV\x42\x00", 4),
        "",
    };
    EXPECT_EQ(ls.mid(i), esperado) << t[0].toStdString();
}

// A part's receipt is paid by nothing of the table's: whatever slot the table holds (a bill's
// pending cash under VAT included, pesetas under added tax), no payment line is written and
// nothing is summed as paid.
TEST_P(DivisionTest, DivisionPrintsNoPaymentLineOfTheTable)
{
    struct Caso
    {
        const char *moneda;
        double figura;
        const char *total;
        const char *slot;
    };
    const Caso casos[] = {
        { "EUR", 1.21, "10.00", "8.26" },
        { "EUR", 1.10, "9.00", "27.26" },
        { "PTA", 0.25, "0", "10" },
    };
    printing::ReiniciaPerfilImpresora();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.slot);
        auto p = parte();
        p.moneda = MonedaDepartamento(QString::fromLatin1(c.moneda));
        p.nFactorIva = c.figura;
        p.TotalLineas = euros(c.total);
        p.lineas.filas = { filaSlot(1, QString::fromLatin1(c.slot)) };
        ASSERT_TRUE(EscribePagosRecibo(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), QByteArray());
        EXPECT_FALSE(p.lineasPago);
        EXPECT_EQ(p.TotalPagos, Importe());
    }
}

// The copies of a part: a method without a row on a profile of no copies still prints one;
// a discounted table under lImpCopiaDto prints two; the no-print toggle sends nothing.
TEST_P(DivisionTest, DivisionCopiesAndTheNoPrintToggle)
{
    struct Caso
    {
        int fp0;
        int perfil;
        const char *copiaDto;
        double dto;
        bool noImpresion;
        int trabajos;
    };
    const Caso casos[] = {
        { 99, 0, "0", 0, false, 1 },
        { 2, 1, "0", 0, false, 2 },
        { 99, 0, "1", 10, false, 2 },
        { 99, 3, "0", 0, true, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.fp0 << ' ' << c.perfil << ' ' << c.dto);
        sql(QStringLiteral("UPDATE Impresoras SET Copias = %1").arg(c.perfil));
        mesaDoce("12.00", c.dto, c.fp0, "0");
        Param.lImpCopiaDto = QString::fromLatin1(c.copiaDto);
        const qsizetype antes = trabajos().size();
        auto p = parte("12");
        p.venta.noImpresion = c.noImpresion;
        ASSERT_TRUE(ImprimeDivision(p, euros("12.00")).ok());
        EXPECT_EQ(trabajos().size() - antes, c.trabajos);
        // The copies asked of the sender, which would itself send one for none.
        if (!c.noImpresion) {
            EXPECT_EQ(p.nCopiasTicket, c.trabajos);
        }
    }
}

// Another terminal numbers the fresh table for a part and holds its lines while this one prints
// another part: the print waits, prints the other's number, and the counter moved once.
TEST_P(DivisionTest, DivisionRaceTwoPartsFromTwoTerminalsShareOneNumber)
{
    const int n = contador();
    std::atomic<int> fase { 0 };
    QString fallo;
    int suyo = -1;
    std::thread otra([&] {
        Db suya;
        if (!database().open(suya).ok()) {
            fallo = QStringLiteral("open");
            fase = 1;
            return;
        }
        {
            Transaction t(suya);
            OrigenPreticket o;
            o.departamento = 1;
            o.mesa = QStringLiteral("3");
            Numeracion num;
            num.contadorDpto = 1;
            num.camarero = 4;
            LineasPreticket lineas;
            auto r = NumeraPreticket(suya, o, num, lineas);
            if (!r.ok())
                fallo = r.error();
            else
                suyo = r->tiquet;
            fase = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            if (const Status st = t.commit(); !st.ok())
                fallo = st.error();
        }
        suya.close();
    });
    while (fase == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto p = parte();
    const Status st = ImprimeDivision(p, euros("41.30"));
    otra.join();
    ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(suyo, n);
    EXPECT_EQ(p.nNumeroTiquet, n);
    EXPECT_EQ(contador(), n + 1);
    EXPECT_EQ(estado(), QStringList(5, QStringLiteral("%1/Pendiente/4").arg(n)));
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("Tiquet    : " + QByteArray::number(n).rightJustified(9, ' ')));
}

// The divided table's listing and the table's lines, by layout and currency: whole and
// fractional units, a line of no units (on the split bill only while the total shown is 0),
// the narrow copy's empty lines (its peseta lines print in full), the attribute line.
TEST_P(DivisionTest, DivisionAndSoloPagoMicrosListingAndLines)
{
    sql(QStringLiteral("DELETE FROM Escote; INSERT INTO Escote (Departamento, Mesa, Secuencia, "
                       "\"Desc\", Categoria, Codigo, Unidades, Importe, Atributo) VALUES "
                       "(1, '40', 1, 'Agua', 1, 101, 1.5, 2.00, NULL), "
                       "(1, '40', 2, 'Vino', 1, 102, 2, 12.00, 'Reserva')"));
    const auto agrupada = [](const char *desc, double u, const char *precio) {
        LineaAgrupada l;
        l.desc = QString::fromLatin1(desc);
        l.sumaUnidades = u;
        l.importe = euros(precio);
        return l;
    };
    struct Caso
    {
        const char *nombre;
        bool estrecho;
        const char *moneda;
        bool copia;
        QList<QByteArray> lineas; // the listing, its rule, the table's lines (the narrow rule)
    };
    const auto d = [](const char *texto, int n) {
        return QString::fromLatin1(texto).leftJustified(n, u' ');
    };
    const QByteArray regla20 = QByteArray(10, ' ') + QByteArray(20, '\xC4');
    const QByteArray raya20 = QByteArray(10, ' ') + QByteArray(20, '_');
    const Caso casos[] = {
        { "split, euros", false, "EUR", false,
            { oem("1,5 " + d("Agua", 32) + "    2,00    3,00"),
                oem("  2 " + d("Vino", 32) + "   12,00   24,00"), oem("    " + d("Reserva", 32)),
                regla20, oem("  2 " + d("Cafe", 32) + "    1,10    2,20"),
                oem("1,5 " + d("Pan", 32) + "    0,50    0,75"),
                oem("  0 " + d("Anulado", 32) + "    3,00    0,00") } },
        { "split, pesetas", false, "PTA", false,
            { oem("  2 " + d("Agua", 32) + "       2       3"),
                oem("  2 " + d("Vino", 32) + "      12      24"), oem("    " + d("Reserva", 32)),
                regla20, oem("  2 " + d("Cafe", 32) + "       1       2"),
                oem("  2 " + d("Pan", 32) + "       1       1"),
                oem("  0 " + d("Anulado", 32) + "       3       0") } },
        { "narrow, euros", true, "EUR", false,
            { oem("1,5 " + d("Agua", 20) + "    2,00    3,00"),
                oem("  2 " + d("Vino", 20) + "   12,00   24,00"), oem("    " + d("Reserva", 20)),
                raya20, oem("  2 " + d("Cafe", 20) + "     2,20"),
                oem("1,5 " + d("Pan", 20) + "    0,50    0,75"), QByteArray(33, '_') } },
        { "narrow copy, euros", true, "EUR", true,
            { "", "", oem("    " + d("Reserva", 20)), "", "", "", "" } },
        { "narrow copy, pesetas", true, "PTA", true,
            { oem("  2 " + d("Agua", 20) + "       2       3"),
                oem("  2 " + d("Vino", 20) + "      12      24"), oem("    " + d("Reserva", 20)),
                "", oem("  2 " + d("Cafe", 20) + "       1       2"),
                oem("  2 " + d("Pan", 20) + "       1       1"),
                oem("  0 " + d("Anulado", 20) + "       3       0") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = parte();
        p.diseno = c.estrecho ? kDisenoMicros : kDisenoDivision;
        p.moneda = MonedaDepartamento(QString::fromLatin1(c.moneda));
        p.copia = c.copia;
        p.nFactorIva = 1.10;
        p.escote = true;
        p.mesaEscote = 40;
        p.lineas.agrupadas = { agrupada("Cafe", 2, "1.10"), agrupada("Pan", 1.5, "0.50"),
            agrupada("Anulado", 0, "3.00") };
        ASSERT_TRUE(EscribeEscoteRecibo(p).ok());
        ASSERT_TRUE(EscribeLineasRecibo(p).ok());
        EXPECT_EQ(lineasDe(p.trabajo.bytes()).mid(0, c.lineas.size()), c.lineas)
            << p.trabajo.bytes().toStdString();
    }
}

// The totals by layout, VAT form and copy: the narrow ticket discounts its own total and
// writes its 33-column rows, or empty lines in their places on a copy; the exact 1.18 test
// prints the short total, the percentage taken off as the charge takes it (100,00 with 84,75
// net less 10 % is 76,27 x 1,18 = 90,00); the split bill shows its part.
TEST_P(DivisionTest, DivisionAndSoloPagoMicrosTotals)
{
    struct Caso
    {
        const char *nombre;
        bool estrecho;
        bool copia;
        double figura;
        double dto;
        QList<QByteArray> lineas;
        const char *base = "100";
    };
    const QByteArray s5(5, ' ');
    const Caso casos[] = {
        { "narrow, VAT added", true, false, 0.10, 10,
            { s5 + "Descuento :" + QByteArray(11, ' ') + "-10,00", "",
                s5 + "Subtotal  :" + QByteArray(12, ' ') + "90,00",
                s5 + "I.V.A./T.A:" + QByteArray(13, ' ') + "9,00", s5 + QByteArray(28, '_'),
                s5 + "Total Euros.:" + QByteArray(10, ' ') + "99,00" } },
        { "narrow copy, VAT added", true, true, 0.10, 10, { "", "", "", "", "", "", "" } },
        { "narrow, VAT included at 18 %", true, false, 1.18, 10,
            { QByteArray(9, ' ') + "Total Euros I.V.A./T.A Inc:" + QByteArray(11, ' ') + "90,00",
                QByteArray(33, '_') },
            "84.75" },
        { "split, VAT included at 16 %", false, false, 1.16, 0,
            { QByteArray(9, ' ') + "Total Euros I.V.A./T.A Inc:" + QByteArray(10, ' ') + "100,00",
                QByteArray(52, '\xC4') } },
    };
    printing::ReiniciaPerfilImpresora(); // no size template
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = recibo(c.estrecho, c.figura);
        p.copia = c.copia;
        p.dto = c.dto;
        p.TotalLineas = euros("100");
        p.BaseLineas = euros(c.base);
        QSqlRecord fila;
        fila.append(QSqlField(QStringLiteral("Fp0")));
        fila.append(QSqlField(QStringLiteral("Imp0")));
        fila.setValue(QStringLiteral("Fp0"), 1);
        fila.setValue(QStringLiteral("Imp0"), 0);
        p.lineas.filas = { fila };
        ASSERT_TRUE(EscribeTotalesRecibo(p).ok());
        EXPECT_EQ(lineasDe(p.trabajo.bytes()).mid(0, c.lineas.size()), c.lineas)
            << p.trabajo.bytes().toStdString();
    }
}

// The narrow receipt with prices holding VAT takes the club amount after the percentage and puts
// the VAT on once, as the charge takes it: 20,00 + 10,00 (27,27 net) less 10 % and 0,50 is
// 24,04 x 1,1 = 26,44; 0,10 + 0,20 (0,27 net) less 0,05 is 0,22 x 1,1 = 0,24.
TEST_P(DivisionTest, NarrowReceiptTakesTheClubAsTheChargeDoes)
{
    struct Caso
    {
        const char *nombre;
        double dto;
        const char *lineas, *neto, *club, *total;
    };
    const Caso casos[] = {
        { "20,00 + 10,00 less 10 % and 0,50", 10, "30.00", "27.27", "0.50", "26.44" },
        { "0,10 + 0,20 less 0,05", 0, "0.30", "0.27", "0.05", "0.24" },
    };
    printing::ReiniciaPerfilImpresora();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = recibo(true, 1.10);
        p.dto = c.dto;
        p.dtoClub = euros(c.club);
        p.TotalLineas = euros(c.lineas);
        p.BaseLineas = euros(c.neto);
        p.lineas.filas = { filaSlot(1, QStringLiteral("0")) };
        ASSERT_TRUE(EscribeTotalesRecibo(p).ok());
        EXPECT_EQ(p.TotalLineas, euros(c.total));
        EXPECT_TRUE(p.trabajo.bytes().contains(
            " Inc:" + QByteArray(c.total).replace('.', ',').rightJustified(18, ' ')))
            << p.trabajo.bytes().toStdString();
    }
}

// Both receipts print the total split as the fiscal records declare it: 10,40 at 21 % is
// 8,60 + 1,80 (not 1,81) and 10,93 at 7 % is 10,21 + 0,72 (not 10,22).
TEST_P(DivisionTest, ReceiptsPrintTheFiscalSplitOfTheTotal)
{
    printing::ReiniciaPerfilImpresora(); // no size template
    for (const bool estrecho : { true, false }) {
        for (const test::CasoDesglose &c : test::kCasosDesglose) {
            SCOPED_TRACE(std::string(estrecho ? "narrow, " : "split, ") + c.total + " at "
                + std::to_string(c.tasa) + " %");
            auto p = recibo(estrecho, c.factor);
            p.TotalLineas = euros(c.total);
            p.BaseLineas = test::BaseLineas(c);
            p.lineas.filas = { filaSlot(1, QStringLiteral("0")) };
            ASSERT_TRUE(EscribeTotalesRecibo(p).ok());
            test::EsperaDesgloseFiscal(p.trabajo.bytes(), c.total, c.factor);
        }
    }
}

// The tax line names the rate as a plain number: 7 % (1,07, or 0,07 added on top) is "IVA7%",
// not the "IVA7,00000" a binary 0,07 x 100 writes, on both receipts.
TEST_P(DivisionTest, ReceiptsNameTheRateAsAPlainNumber)
{
    printing::ReiniciaPerfilImpresora(); // no size template
    Param.cImpuesto = QStringLiteral("IVA");
    for (const bool estrecho : { true, false }) {
        for (const double figura : { 1.07, 0.07 }) {
            SCOPED_TRACE(std::string(estrecho ? "narrow, " : "split, ") + std::to_string(figura));
            auto p = recibo(estrecho, figura);
            p.TotalLineas = euros("10.93");
            p.BaseLineas = figura > 1 ? euros("10.21") : euros("10.93");
            p.lineas.filas = { filaSlot(1, QStringLiteral("0")) };
            ASSERT_TRUE(EscribeTotalesRecibo(p).ok());
            const QByteArray job = p.trabajo.bytes();
            EXPECT_TRUE(job.contains("IVA7%     :")) << job.toStdString();
            EXPECT_FALSE(job.contains("7,0")) << job.toStdString();
        }
    }
}

// The end of the receipt: four empty lines and the cut on a roll; a paged profile feeds only
// under l5000 for a bill printed before its charge, and never cuts.
TEST_P(DivisionTest, DivisionFeedAndCut)
{
    const struct
    {
        const char *l5000;
        bool staging;
        int lineas;
        QByteArray bytes;
    } casos[] = {
        { "0", false, 0, "\r\n\r\n\r\n\r\n\x1dV\x01\r\n" },
        { "0", false, 40, {} },
        { "1", false, 40, "\r\n\r\n\r\n\r\n" },
        { "1", true, 40, {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.l5000 << ' ' << c.staging << ' ' << c.lineas);
        Param.l5000 = QString::fromLatin1(c.l5000);
        printing::Perfil.nImpLineas = qint16(c.lineas);
        printing::Perfil.cImpCorte = QStringLiteral("\x1dV\x01");
        ReciboTexto p;
        p.staging = c.staging;
        EscribeFinRecibo(p);
        EXPECT_EQ(p.trabajo.bytes(), c.bytes);
    }
}

// The narrow ticket's header on its first print from the sales screen and on a copy: the copy
// keeps each line's place with an empty line or one holding a blank, and its payment and
// closing lines are those of the first print.
TEST_P(DivisionTest, SoloPagoMicrosHeaderFirstPrintAndCopy)
{
    Param.lGracias = QStringLiteral("1");
    const int n = contador();
    QList<QList<QByteArray>> impresos;
    for (const bool copia : { false, true }) {
        SCOPED_TRACE(copia);
        lCopiaPreticket = copia;
        auto p = parte();
        p.llamador = Llamador::Ventas;
        p.venta.noImpresion = true; // the narrow ticket is sent all the same
        const Status st = ImprimeTicketSoloPagoMicros(p);
        lCopiaPreticket = false;
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(p.nNumeroTiquet, n);
        const auto t = trabajos();
        ASSERT_EQ(t.size(), copia ? 2 : 1);
        impresos << lineasDe(t.last());
    }
    EXPECT_EQ(contador(), n + 1);
    const QByteArray raya(33, '_');
    const QList<QByteArray> cabecera = {
        "Tiquet: " + QByteArray::number(n).rightJustified(9, ' ') + "     Pax:    4",
        "Mesa:    3     31-12-2026 / 23:59",
        "",
        raya,
        oem(QStringLiteral("Uni Descripción              Eur.")),
        raya,
    };
    const QList<QByteArray> cabeceraCopia = { "", " ", "", "", "", "" };
    const QList<QByteArray> &primera = impresos[0], &copia = impresos[1];
    const qsizetype i = primera.indexOf(cabecera[0]);
    ASSERT_GT(i, 0) << QByteArrayList(primera).join('|').toStdString();
    EXPECT_EQ(primera.mid(i, 6), cabecera);
    EXPECT_EQ(copia.mid(i, 6), cabeceraCopia);
    EXPECT_EQ(primera.size(), copia.size());
    // Five 40-column lines (a blank each on the copy), the rule, then the totals.
    for (qsizetype k = i + 6; k < i + 11; ++k) {
        EXPECT_EQ(primera.value(k).size(), 33 + 1) << primera.value(k).toStdString(); // NUL
        EXPECT_EQ(copia.value(k), QByteArray());
    }
    EXPECT_EQ(primera.value(i + 11), raya);
    EXPECT_EQ(copia.value(i + 11), QByteArray());
    // From the sales screen no cash line; the Spanish thanks of a guest without a language
    // (unenlarged) blank on the copy.
    const qsizetype gracias = primera.indexOf(QByteArray("    GRACIAS POR SU VISITA"));
    ASSERT_GT(gracias, i) << QByteArrayList(primera).join('|').toStdString();
    EXPECT_EQ(copia.value(gracias), QByteArray());
    EXPECT_EQ(primera.mid(gracias + 1), copia.mid(gracias + 1));
    for (const QByteArray &l : primera)
        EXPECT_FALSE(l.contains("Forma de Pago")) << l.toStdString();
}

// No payment recorded, VAT added at 10 % in pesetas: the club discount and the three subtotal
// lines from the sales screen's total, the last in bold.
TEST_P(DivisionTest, SoloPagoMicrosWithoutPaymentsInPesetas)
{
    cMonedaDpto = QStringLiteral("PTA");
    sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 2, IVA = 10 WHERE IdDepartamento = 1"));
    mesaDoce("1100", 0, 0, "0");
    sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 100 WHERE Departamento = 1 AND Mesa = "
                       "'12'"));
    auto p = parte("12");
    p.venta.total = euros("1100");
    ASSERT_TRUE(ImprimeTicketSoloPagoMicros(p).ok()) << avisos.join(u'|').toStdString();
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1);
    const QList<QByteArray> ls = lineasDe(t[0]);
    const QByteArray club = QByteArray(20, ' ') + "Dto. Club :" + QByteArray(18, ' ') + "100 -";
    const qsizetype i = ls.indexOf(club);
    ASSERT_GT(i, 0) << t[0].toStdString();
    const QList<QByteArray> esperado = {
        club,
        QByteArray(11, ' ') + "Sub   Total        :" + QByteArray(16, ' ') + "1.000",
        QByteArray(11, ' ') + "I.V.A./T (10,00%)  :" + QByteArray(18, ' ') + "100",
        QByteArray(11, ' ') + "\x1b\x45\x01 Pts  I.V.A Incl.  :" + QByteArray(16, ' ') + "1.100",
    };
    EXPECT_EQ(ls.mid(i, 4), esperado);
}

// The second-currency line of a euro ticket with the tax-number block: the payments in pesetas
// in 8 columns.
TEST_P(DivisionTest, SoloPagoMicrosPesetasLine)
{
    Param.lMuestraPta = QStringLiteral("1");
    const double cambio = nCambioEuro;
    nCambioEuro = 166.386;
    auto p = parte();
    p.diseno = kDisenoMicros;
    p.moneda = MonedaComprimido::Euros;
    p.nFactorIva = 1.10;
    p.lImprimeNif = true;
    p.lineasPago = true;
    p.TotalPagos = euros("10");
    QSqlRecord fila;
    fila.append(QSqlField(QStringLiteral("Tips")));
    p.lineas.filas = { fila };
    printing::ReiniciaPerfilImpresora();
    const Status st = EscribeDescuentosRecibo(p);
    nCambioEuro = cambio;
    ASSERT_TRUE(st.ok());
    EXPECT_EQ(p.trabajo.bytes(), QByteArray(20, ' ') + "Ptas      :    1.664\r\n");
}

// The room and invitation lines of slot 0 byte for byte, outside the sales screen: the narrow
// ticket its own short forms; a part's receipt shows none of the table's slots.
TEST_P(DivisionTest, DivisionAndSoloPagoMicrosRoomAndInvitationLines)
{
    struct Caso
    {
        const char *nombre;
        bool estrecho;
        double figura;
        int fp0;
        QList<QByteArray> lineas;
    };
    // Converted texts keep their NUL; the method's description is cut to 10 columns.
    const QByteArray nul(1, '\0');
    const QByteArray invitacion = oem(QStringLiteral("Invitación")).left(10);
    const QByteArray aut = "     Aut 101JIX  Pepe" + nul;
    const QByteArray clase = "     Invitacion";
    const Caso casos[] = {
        { "split room, tax added", false, 0.10, 4, {} },
        { "narrow room, tax added", true, 0.10, 4, { "F.Pago: Hab: 101 :  11,00" + nul, "" } },
        { "split room, VAT included", false, 1.10, 4, {} },
        { "split invitation, tax added", false, 0.10, 5, {} },
        { "narrow invitation, tax added", true, 0.10, 5,
            { "  F.Pago: " + invitacion + ":  10,00", aut, clase, "" } },
    };
    printing::ReiniciaPerfilImpresora(); // no size template
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = recibo(c.estrecho, c.figura);
        p.TotalLineas = euros("11.00");
        QSqlRecord fila = filaSlot(c.fp0, QStringLiteral("10.00"));
        fila.setValue(QStringLiteral("Hab0"), QStringLiteral("101"));
        fila.setValue(QStringLiteral("Nom0"), QStringLiteral("J-IX Pepe"));
        p.lineas.filas = { fila };
        ASSERT_TRUE(EscribePagosRecibo(p).ok());
        if (c.lineas.isEmpty())
            EXPECT_EQ(p.trabajo.bytes(), QByteArray());
        else
            EXPECT_EQ(lineasDe(p.trabajo.bytes()).mid(0, c.lineas.size()), c.lineas)
                << p.trabajo.bytes().toStdString();
    }
}

// An invitation at cost printed from outside the sales screen, on either layout: with prices
// net of VAT every line read takes its product's cost for good and slot 0 the lines at cost,
// on the invitation's method; with prices holding VAT the prices stay.
TEST_P(DivisionTest, DivisionAndSoloPagoMicrosInvitationAtCostRepricesTheLines)
{
    Param.lInviCoste = QStringLiteral("1");
    const int invitacion = test::costesInvitacion(db());
    ASSERT_GT(invitacion, 0);
    struct Caso
    {
        bool estrecho;
        int iva;
        int codIva;
        QStringList filas; // Importe/Imp0/Fp0 in cents
    };
    const QString fp = QString::number(invitacion);
    const Caso casos[] = {
        { false, 10, 2, { "310/530/" + fp, "220/530/" + fp } },
        { true, 10, 2, { "310/530/" + fp, "220/530/" + fp } },
        { false, 10, 1, { "1200/530/" + fp, "800/530/" + fp } },
        { true, 10, 1, { "1200/530/" + fp, "800/530/" + fp } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.estrecho << ' ' << c.codIva);
        sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = %1, IVA = %2 WHERE "
                           "IdDepartamento = 1")
                .arg(c.codIva)
                .arg(c.iva));
        mesaDoce("12.00", 0, invitacion, "1");
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, \"Desc\", Unidades, Importe, Edo, N_Tiquet, "
                           "Albaran, Dto, DtoClub, Fp0, Imp0, Moneda) VALUES (1, '12', 2, 2, 1, "
                           "102, 'Vino', 1, 8.00, 'Abierta', 0, 0, 0, 0, %1, 1, 'EUR')")
                .arg(invitacion));
        auto p = parte("12");
        const Status st
            = c.estrecho ? ImprimeTicketSoloPagoMicros(p) : ImprimeDivision(p, euros("20.00"));
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        EXPECT_EQ(estado("12").size(), 2);
        EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("12"),
                      "CAST(ROUND(Importe * 100) AS INTEGER), CAST(ROUND(Imp0 * 100) AS "
                      "INTEGER), Fp0"),
            c.filas);
    }
}

// A part of a table under added tax is a share of what the table is charged, the tax in it:
// the receipt shows its base and tax and totals the part itself, in euros and in pesetas, with
// and without a recorded payment.
TEST_P(DivisionTest, DivisionUnderAddedTaxTotalsThePartAsCharged)
{
    printing::ReiniciaPerfilImpresora(); // no size template
    const QByteArray s20(20, ' '), s11(11, ' ');
    struct Caso
    {
        const char *nombre;
        MonedaComprimido moneda;
        bool pagos; // the totals block; otherwise the lines of a table with no payment
        const char *parte;
        QList<QByteArray> lineas;
    };
    const Caso casos[] = {
        { "euros", MonedaComprimido::Euros, true, "110.00",
            { s20 + "Subtotal  :" + QByteArray(15, ' ') + "100,00",
                s20 + "I.V.A./T.A:" + QByteArray(16, ' ') + "10,00", s20 + QByteArray(32, '\xC4'),
                s20 + "Total Euros.:" + QByteArray(13, ' ') + "110,00" } },
        { "pesetas", MonedaComprimido::Pesetas, true, "1100",
            { s20 + "Subtotal  :" + QByteArray(16, ' ') + "1.000",
                s20 + "I.V.A./T.A.X8%:" + QByteArray(18, ' ') + "100",
                s20 + "Total Pts.:" + QByteArray(16, ' ') + "1.100" } },
        { "pesetas, no payment", MonedaComprimido::Pesetas, false, "1100",
            { s11 + "Sub   Total        :" + QByteArray(16, ' ') + "1.000",
                s11 + "I.V.A./T (10,00%)  :" + QByteArray(18, ' ') + "100",
                s11 + " Pts  I.V.A Incl.  :" + QByteArray(16, ' ') + "1.100" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = parte();
        p.moneda = c.moneda;
        p.nFactorIva = 0.10;
        p.ImporteParte = p.TotalLineas = euros(c.parte);
        p.BaseLineas = euros(c.parte);
        QSqlRecord fila;
        for (const char *col : { "Fp0", "Imp0", "Tips" })
            fila.append(QSqlField(QString::fromLatin1(col)));
        fila.setValue(QStringLiteral("Fp0"), 1);
        fila.setValue(QStringLiteral("Imp0"), 0);
        p.lineas.filas = { fila };
        const Status st = c.pagos ? EscribeTotalesRecibo(p) : EscribeDescuentosRecibo(p);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(lineasDe(p.trabajo.bytes()).mid(0, c.lineas.size()), c.lineas)
            << p.trabajo.bytes().toStdString();
    }
}

// A numbering that fails changes nothing on either layout: no number, no mark, the notice and
// no job. A printer that is not ready asks to retry; accepted once the printer is back, the
// receipt goes out once, with the number taken once.
TEST_P(DivisionTest, DivisionAndSoloPagoMicrosAFailingNumberingAndTheRetry)
{
    const auto imprime = [&](bool estrecho) {
        auto p = parte();
        p.lImprimeNif = true;
        const Status st
            = estrecho ? ImprimeTicketSoloPagoMicros(p) : ImprimeDivision(p, euros("41.30"));
        EXPECT_FALSE(p.lImprimeNif);
        return st;
    };
    for (const bool estrecho : { false, true }) {
        SCOPED_TRACE(estrecho);
        avisos.clear();
        rehusa("UPDATE", QStringLiteral("TiraAbierta"), {}, QStringLiteral("marca rechazada"));
        const int n = contador();
        const QStringList antes = estado();
        imprime(estrecho);
        dejaDeRehusar();
        ASSERT_FALSE(avisos.isEmpty());
        EXPECT_TRUE(avisos.last().contains(
            QStringLiteral("No se ha podido imprimir la cuenta de la mesa 3")))
            << avisos.last().toStdString();
        EXPECT_TRUE(avisos.last().contains(QStringLiteral("marca rechazada")));
        EXPECT_EQ(contador(), n);
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(trabajos().isEmpty());
    }
    QStringList dialogos;
    platform::Modal::script([&](QDialog &d) {
        const bool pregunta = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
        dialogos << (pregunta ? QStringLiteral("pregunta") : QStringLiteral("aviso"));
        if (pregunta) {
            test::cuentasEnCarpeta(carpeta.path());
            d.findChild<TouchButton *>(QStringLiteral("bAceptar"))->press();
        } else {
            d.reject();
        }
    });
    for (const bool estrecho : { false, true }) {
        SCOPED_TRACE(estrecho);
        dialogos.clear();
        RawPrinter::shared().configure({});
        const int n = contador();
        const qsizetype antes = trabajos().size();
        const Status st = imprime(estrecho);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(dialogos, QStringList({ QStringLiteral("aviso"), QStringLiteral("pregunta") }));
        EXPECT_EQ(trabajos().size() - antes, 1);
        EXPECT_EQ(contador(), n + 1);
        sql(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = 0, Edo = 'Abierta' WHERE "
                           "Departamento = 1 AND Mesa = '3'"));
    }
}

KUZ_INSTANTIATE_DB_TEST(DivisionTest);

} // namespace recibo_texto_tests
