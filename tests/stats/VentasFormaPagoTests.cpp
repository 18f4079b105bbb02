// "Ventas Por Forma de Pago" in its three forms over closed tickets: the payment slots spread
// over the methods, each by its own department's, the shift blocks, the workbook, the block with
// VAT (each department's ticket its own document), the dispatch and the refused selections.
#include "ContextoGrabado.h"
#include "Golden.h"
#include "PartesZip.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasFormaPago.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::stats;

namespace ventas_forma_pago_tests {

QByteArray R(const char *x)
{
    return ListadoTexto::fit(QString::fromUtf8(x), QStringLiteral("D"), 11) + ' ';
}
QByteArray L(const char *x)
{
    return ListadoTexto::fit(QString::fromUtf8(x), QStringLiteral("I"), 11) + ' ';
}
// A line of the text form: label, slots, amount, covers, the two averages.
QByteArray fila(const char *etiqueta, const char *mesas, const char *euros, const char *pax,
    const char *mMesa, const char *mPax)
{
    return QByteArray(3, ' ') + L(etiqueta) + R(mesas) + R(euros) + R(pax) + R(mMesa) + R(mPax);
}

struct Pago
{
    int fp;
    const char *imp;
    const char *impIva = nullptr; // twice `imp` when not given: the rate is 100 %
};

struct Tiquet
{
    int dpto = 1;
    const char *turno = "Mañana";
    int tiquet = 1;
    int albaran = 0;
    int comensales = 2;
    QList<Pago> pagos;
    const char *dia = "2026-03-14";
    const char *tips = nullptr;
    int fpTips = -1; // the slot the charge marked as carrying them; -1 none
};

class VentasFormaPagoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 100), (2, 'Bar', 2, 100);\n"));
        // Inserted out of code order: the listing reads them by code.
        forma(1, 2, "Tarjeta");
        forma(1, 1, "Efectivo");
        forma(2, 1, "Contado Bar");
        terminal::Param.nCodDpto = 1;
        ASSERT_TRUE(carpeta.isValid());
        // The listings as written, CP1252: a printer of that page takes them unchanged.
        platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
            QStringLiteral("spool:") + carpeta.path() + QStringLiteral(" CP1252") } });
        terminal::Param.lCorteManual = QStringLiteral("0");
    }
    void TearDown() override
    {
        platform::RawPrinter::shared().configure({});
        DbTest::TearDown();
    }
    QTemporaryDir carpeta;

public:
    void forma(int dpto, int id, const char *descripcion)
    {
        sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                           "Descripcion) VALUES (%1, %2, '%3');\n")
                .arg(dpto)
                .arg(id)
                .arg(QString::fromUtf8(descripcion)));
    }

    // A closed ticket of `lineas` lines (each carries the ticket's payment values); the net
    // slot amount is the VAT one over 1.10 rounded, so that both columns are set.
    void tiquet(const Tiquet &t, int lineas = 2)
    {
        for (int n = 0; n < lineas; ++n) {
            QStringList columnas { "Departamento", "Turno", "N_Tiquet", "Albaran", "Comensales",
                "FechaHotel", "Unidades", "Importe" };
            QStringList valores { QString::number(t.dpto),
                t.turno ? u'\'' + QString::fromUtf8(t.turno) + u'\'' : QStringLiteral("NULL"),
                QString::number(t.tiquet), QString::number(t.albaran),
                QString::number(t.comensales), u'\'' + QString::fromLatin1(t.dia) + u'\'',
                QStringLiteral("1"), QStringLiteral("1") };
            for (int k = 0; k < t.pagos.size(); ++k) {
                columnas << QStringLiteral("Fp%1").arg(k) << QStringLiteral("Imp%1").arg(k)
                         << QStringLiteral("Imp%1Iva").arg(k);
                valores << QString::number(t.pagos[k].fp) << QString::fromLatin1(t.pagos[k].imp)
                        << (t.pagos[k].impIva ? QString::fromLatin1(t.pagos[k].impIva)
                                              : QStringLiteral("(%1 * 2)")
                                                    .arg(QString::fromLatin1(t.pagos[k].imp)));
            }
            if (t.tips) {
                columnas << QStringLiteral("Tips") << QStringLiteral("FpTips");
                valores << QString::fromLatin1(t.tips)
                        << (t.fpTips >= 0 ? QString::number(t.fpTips) : QStringLiteral("NULL"));
            }
            sql(QStringLiteral("INSERT INTO TiraZ (%1) VALUES (%2);\n")
                    .arg(columnas.join(u','), valores.join(u',')));
        }
    }

    SeleccionEstadistica seleccion(const char *destino = "<< Por Pantalla >>")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = sel.dptoFin = QStringLiteral("1");
        sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
        sel.fechaIni = QDate(2026, 3, 14);
        sel.fechaFin = QDate(2026, 3, 15);
        return sel;
    }

    // The listing on screen, in lines.
    QList<QByteArray> lista(const SeleccionEstadistica &sel, QStringList *dialogos = nullptr)
    {
        prueba::ContextoGrabado c(sel, &db());
        const Status st = VentasFormaPago(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        if (dialogos)
            *dialogos = c.dialogos;
        return sinFinal(c.lineasPantalla());
    }

    // Without the empty text after the last line end.
    static QList<QByteArray> sinFinal(QList<QByteArray> l)
    {
        while (!l.isEmpty() && l.back().isEmpty())
            l.removeLast();
        return l;
    }

    // The method block of department 1's methods over everything in TiraZ, as shown, net or
    // with VAT.
    CobrosFormaPago reune(bool porDocumento = false, bool conIva = false)
    {
        auto cobros = CobrosFormaPago::lee(db(), 1);
        EXPECT_TRUE(cobros.ok()) << cobros.error().toStdString();
        const auto filas = CobrosFormaPago::tiquets(db(), {}, conIva, porDocumento);
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        for (const FilaCobro &f : *filas)
            cobros.value().suma(f);
        cobros.value().redondea();
        return *cobros;
    }
};

std::string texto(const QList<QByteArray> &l)
{
    return QByteArray(l.join('\n')).toStdString();
}

// Each slot that matches a method counts once under it; covers go to slot 0's method; a row
// with both numbers adds nothing; a credit note lowers the figures and still counts.
TEST_P(VentasFormaPagoTest, SlotsSpreadOverTheMethods)
{
    const struct
    {
        const char *caso;
        QList<Tiquet> tiquets;
        CifrasCobro efectivo, tarjeta;
    } casos[] = {
        { "half cash in slot 0, half card in slot 1",
            { { .comensales = 3, .pagos = { { 1, "0.10" }, { 2, "0.20" } } } },
            { 1, Importe::fromUnits(1000), 3 }, { 1, Importe::fromUnits(2000), 0 } },
        { "one method in two slots", { { .pagos = { { 1, "5.005" }, { 1, "1.00" } } } },
            { 2, Importe::fromUnits(60100), 2 }, {} },
        { "a ticket and a delivery note number: nothing",
            { { .tiquet = 4, .albaran = 9, .pagos = { { 1, "5.00" } } } }, {}, {} },
        { "a delivery note without ticket number counts",
            { { .tiquet = 0, .albaran = 9, .pagos = { { 2, "5.00" } } } }, {},
            { 1, Importe::fromUnits(50000), 2 } },
        { "a credit note",
            { { .comensales = 2, .pagos = { { 1, "10.00" } } },
                { .tiquet = 2, .comensales = -2, .pagos = { { 1, "-4.00" } } } },
            { 2, Importe::fromUnits(60000), 0 }, {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        for (const Tiquet &t : c.tiquets)
            tiquet(t);
        const CobrosFormaPago cobros = reune();
        ASSERT_EQ(cobros.formas().size(), 2u);
        EXPECT_EQ(cobros.formas()[0].descripcion, QStringLiteral("Efectivo"));
        EXPECT_EQ(cobros.formas()[1].descripcion, QStringLiteral("Tarjeta"));
        const CifrasCobro &e = cobros.cifras(0);
        const CifrasCobro &t = cobros.cifras(1);
        EXPECT_EQ(e.mesas, c.efectivo.mesas);
        EXPECT_EQ(e.euros, c.efectivo.euros) << e.euros.toString(4).toStdString();
        EXPECT_EQ(e.pax, c.efectivo.pax);
        EXPECT_EQ(t.mesas, c.tarjeta.mesas);
        EXPECT_EQ(t.euros, c.tarjeta.euros) << t.euros.toString(4).toStdString();
        EXPECT_EQ(t.pax, c.tarjeta.pax);
    }
}

// A tip is no sale: the slot that carries it (the one marked, else the one of its amount)
// counts without it, net of VAT (it holds the tip untaxed on top of its net; each method the net
// of what was paid, rounded once) and with VAT (as paid).
TEST_P(VentasFormaPagoTest, SlotsLeaveTheTipsOut)
{
    sql(QStringLiteral("UPDATE Departamentos SET IVA = 10;"));
    tiquet({ .tiquet = 1,
        .pagos = { { 1, "10.00", "11.00" }, { 2, "29.27", "32.00" } },
        .tips = "2.00",
        .fpTips = 1 });
    tiquet(
        { .tiquet = 2, .pagos = { { 1, "5.00", "5.50" }, { 2, "2.00", "2.00" } }, .tips = "2.00" });
    // Three of 0,05 paid, each stored 0,05 net: 0,15 paid is 0,14 net.
    for (const int n : { 3, 4, 5 })
        tiquet({ .tiquet = n, .pagos = { { 1, "0.05", "0.05" } } });
    const struct
    {
        bool conIva;
        Importe efectivo, tarjeta;
    } formas[] = {
        { false, Importe::fromUnits(151400), Importe::fromUnits(272700) },
        // 11,00 + 5,50 + 3 x 0,05 of cash; 32,00 less its 2,00 and 2,00 that was all tip.
        { true, Importe::fromUnits(166500), Importe::fromUnits(300000) },
    };
    for (const auto &f : formas) {
        SCOPED_TRACE(f.conIva ? "con IVA" : "sin IVA");
        const CobrosFormaPago cobros = reune(false, f.conIva);
        EXPECT_EQ(cobros.cifras(0).mesas, 5);
        EXPECT_EQ(cobros.cifras(0).euros, f.efectivo);
        EXPECT_EQ(cobros.cifras(1).mesas, 2);
        EXPECT_EQ(cobros.cifras(1).euros, f.tarjeta);
    }
}

// Thirteen methods: the first twelve by code are listed, a slot of the thirteenth counts
// nowhere.
TEST_P(VentasFormaPagoTest, TwelveMethodsByCode)
{
    for (int id = 13; id >= 3; --id)
        forma(1, id, qPrintable(QStringLiteral("Forma %1").arg(id)));
    tiquet({ .pagos = { { 13, "7.00" }, { 12, "1.00" } } });
    const CobrosFormaPago cobros = reune();
    ASSERT_EQ(cobros.formas().size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(cobros.formas()[size_t(i)].codigo, i + 1);
    EXPECT_EQ(cobros.subtotal().mesas, 1);
    EXPECT_EQ(cobros.subtotal().euros, Importe::fromUnits(10000));
    // Covers belong to slot 0's method, which is not listed.
    EXPECT_EQ(cobros.subtotal().pax, 0);
}

// With VAT: ticket 58 of departments 1 and 2 in one shift is two documents, each counted once
// however many lines it has, each under its own department's method.
TEST_P(VentasFormaPagoTest, WithVatEachDepartmentsTicketIsADocument)
{
    tiquet({ .dpto = 1, .tiquet = 58, .comensales = 2, .pagos = { { 1, "5.00" } } }, 3);
    tiquet({ .dpto = 2, .tiquet = 58, .comensales = 1, .pagos = { { 1, "2.00" } } }, 2);
    // A line of the first again after the second's, as another grouping would split it.
    tiquet({ .dpto = 1,
               .tiquet = 58,
               .comensales = 2,
               .pagos = { { 1, "5.00" } },
               .dia = "2026-03-15" },
        1);
    SeleccionEstadistica sel = seleccion();
    sel.dptoFin = QStringLiteral("2");
    sel.cIvaIncluido = true;
    const QList<QByteArray> l = lista(sel);
    EXPECT_TRUE(l.contains(fila("Efectivo", "1,00", "10,00", "2,00", "10,00", "5,00"))) << texto(l);
    EXPECT_TRUE(l.contains(fila("Contado Bar", "1,00", "4,00", "1,00", "4,00", "4,00")))
        << texto(l);
    EXPECT_TRUE(l.contains(fila("Total", "2,00", "14,00", "3,00", "7,00", "4,67"))) << texto(l);
    EXPECT_TRUE(l.contains(fila("Totales:", "2,00", "14,00", "3,00", "7,00", "4,67"))) << texto(l);
    EXPECT_EQ(l.back(), QByteArray("     Nota: Importes con I.V.A."));
}

// Over departments 1 to 2 each slot is valued and named by its own department's method, one row
// per description and kind: the start department's methods first, then the bar's new one. The
// demo's day: restaurant Mastercard 10,00; bar room 6,00, invitation 3,00 and cash 4,00, where
// the bar's codes 3 and 4 are the restaurant's Mastercard and room. The three forms alike.
TEST_P(VentasFormaPagoTest, EachSlotIsItsOwnDepartmentsMethod)
{
    // No VAT: the forms net and with VAT read alike.
    sql(QStringLiteral("UPDATE Departamentos SET IVA = 0;"));
    sql(QStringLiteral(
        "DELETE FROM Formas_Pago;\n"
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
        "(1, 1, 'Efectivo', 0), (1, 2, 'Visa', 1), (1, 3, 'Mastercard', 1), (1, 4, 'Habitación', "
        "2), (1, 5, 'Invitación', 3), (2, 1, 'EFECTIVO ', 0), (2, 2, 'Tarjeta', 1), (2, 3, "
        "'Habitación', 2), (2, 4, 'Invitación', 3), (2, 5, 'Visa', 4);\n"));
    tiquet({ .dpto = 1, .tiquet = 10, .comensales = 1, .pagos = { { 3, "10.00", "10.00" } } });
    tiquet({ .dpto = 2, .tiquet = 12, .comensales = 1, .pagos = { { 3, "6.00", "6.00" } } });
    tiquet({ .dpto = 2, .tiquet = 13, .comensales = 1, .pagos = { { 4, "3.00", "3.00" } } });
    tiquet({ .dpto = 2, .tiquet = 14, .comensales = 1, .pagos = { { 1, "4.00", "4.00" } } });
    // Rows: label, slots, amount, covers (the averages follow from them).
    const struct
    {
        const char *forma, *mesas, *euros;
    } esperadas[] = {
        { "Efectivo", "1", "4.00" },
        { "Visa", "0", "0.00" },
        { "Mastercard", "1", "10.00" },
        { "Habitación", "1", "6.00" },
        { "Invitación", "1", "3.00" },
        { "Tarjeta", "0", "0.00" },
        // The bar's "Visa" is a discount: a kind of its own.
        { "Visa", "0", "0.00" },
    };
    SeleccionEstadistica sel = seleccion();
    sel.dptoFin = QStringLiteral("2");
    sel.txtDptoFin = QStringLiteral("Bar");
    const auto coma = [](const char *x) { return QByteArray(x).replace('.', ','); };
    for (const bool iva : { false, true }) {
        SCOPED_TRACE(iva ? "with VAT" : "net");
        sel.cIvaIncluido = iva;
        const QList<QByteArray> l = lista(sel);
        QList<QByteArray> filas;
        for (const auto &e : esperadas) {
            const QByteArray n = coma(e.mesas) + ",00", euros = coma(e.euros);
            filas << fila(e.forma, n.constData(), euros.constData(), n.constData(),
                euros.constData(), euros.constData());
        }
        const qsizetype primera = l.indexOf(filas.front());
        ASSERT_GT(primera, 0) << texto(l);
        EXPECT_EQ(l.mid(primera, filas.size()), filas) << texto(l);
        EXPECT_TRUE(l.contains(fila("Totales:", "4,00", "23,00", "4,00", "5,75", "5,75")))
            << texto(l);
    }

    sel = seleccion("<< Excel >>");
    sel.dptoFin = QStringLiteral("2");
    registraListados();
    test::ProgramasFalsos falsos;
    prueba::ContextoGrabado c(sel, &db());
    ListadoExcel *libro = nullptr;
    c.creaLibro = [&](const QString &) {
        auto l = std::make_unique<ListadoExcel>(QStringLiteral("VentasFormaPago"));
        libro = l.get();
        return l;
    };
    ASSERT_TRUE(ejecutaListado(QStringLiteral("VentasFormaPago"), sel, c));
    ASSERT_TRUE(libro);
    QStringList filas { QStringLiteral("F.Cobro|Mesas|Euros|PAX's|Media/Mesa|Media/PAX's") };
    for (const auto &e : esperadas)
        filas << QString::fromUtf8(e.forma) + u'|' + QString::fromLatin1(e.mesas) + u'|'
                + QString::fromLatin1(e.euros) + u'|' + QString::fromLatin1(e.mesas) + u'|'
                + QString::fromLatin1(e.euros) + u'|' + QString::fromLatin1(e.euros);
    filas << QStringLiteral("Mañana|4|23.00|4|5.75|5.75")
          << QStringLiteral("Totales:|4|23.00|4|5.75|5.75")
          << QStringLiteral("Nota: Importes sin I.V.A.|||||");
    EXPECT_EQ(prueba::volcado(*libro, 6), filas);
}

// With VAT on screen and to a spool printer, against the golden files: every shift in one
// block, a delivery note over two lines counted once, a credit note.
TEST_P(VentasFormaPagoTest, WithVatOneBlockAsTheGoldenFiles)
{
    tiquet({ .turno = "Tarde",
        .tiquet = 7,
        .comensales = 4,
        .pagos = { { 1, "10.00" }, { 2, "2.50" } } });
    tiquet({ .turno = "Mañana",
        .tiquet = 0,
        .albaran = 3,
        .comensales = 1,
        .pagos = { { 2, "4.00" } } });
    tiquet({ .turno = "Noche", .tiquet = 8, .comensales = -1, .pagos = { { 1, "-3.00" } } });
    SeleccionEstadistica pantalla = seleccion();
    SeleccionEstadistica impresora = seleccion("Listados;LPT1");
    pantalla.cIvaIncluido = impresora.cIvaIncluido = true;
    const QList<QByteArray> l
        = sinFinal(prueba::comparaPantallaEImpresora(db(), QStringLiteral("VentasFormaPago"),
            pantalla, impresora, carpeta.path(), QStringLiteral("ventas_forma_pago_iva"))
                       .split('\n'));
    EXPECT_TRUE(l.contains(fila("Efectivo", "2,00", "14,00", "3,00", "7,00", "4,67") + '\r'))
        << texto(l);
    EXPECT_TRUE(l.contains(fila("Tarjeta", "2,00", "13,00", "1,00", "6,50", "13,00") + '\r'))
        << texto(l);
    EXPECT_TRUE(l.contains(fila("Totales:", "4,00", "27,00", "4,00", "6,75", "6,75") + '\r'))
        << texto(l);
}

// "<< Excel >>" first, whatever the VAT flag says; then the flag.
TEST_P(VentasFormaPagoTest, DispatchByCaptionThenVatFlag)
{
    tiquet({ .pagos = { { 1, "5.00" } } });
    registraListados();
    const struct
    {
        const char *destino;
        bool iva;
        const char *libro; // the workbook's title, or none
        const char *nota;
    } casos[] = {
        { "<< Excel >>", false, "VENTAS X FORMA DE PAGO", nullptr },
        { "<< Excel >>", true, "VENTAS X FORMA DE PAGO", nullptr },
        { "<< Por Pantalla >>", true, nullptr, "     Nota: Importes con I.V.A." },
        { "<< Por Pantalla >>", false, nullptr, "     Nota: Importes sin I.V.A." },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.destino) + (c.iva ? " with VAT" : ""));
        SeleccionEstadistica sel = seleccion(c.destino);
        sel.cIvaIncluido = c.iva;
        prueba::ContextoGrabado g(sel, &db());
        EXPECT_TRUE(ejecutaListado(QStringLiteral("VentasFormaPago"), sel, g));
        if (c.libro) {
            EXPECT_EQ(g.titulosLibro, QStringList { QString::fromLatin1(c.libro) });
            EXPECT_TRUE(g.pantallas.isEmpty());
        } else {
            EXPECT_TRUE(g.titulosLibro.isEmpty());
            const QList<QByteArray> l = sinFinal(g.lineasPantalla());
            ASSERT_FALSE(l.isEmpty());
            EXPECT_EQ(l.back(), QByteArray(c.nota));
        }
    }
}

// Shifts in code-point order, a page break inside a block, the subtotals summing to the
// totals: on screen and to a spool printer, against the golden files.
TEST_P(VentasFormaPagoTest, ShiftBlocksAcrossAPage)
{
    for (int id = 3; id <= 12; ++id)
        forma(1, id, qPrintable(QStringLiteral("Forma %1").arg(id)));
    int n = 100;
    for (const char *turno : { "Tarde", "Noche", "Mañana" }) {
        tiquet({ .turno = turno,
            .tiquet = ++n,
            .comensales = 3,
            .pagos = { { 1, "0.10" }, { 2, "0.20" } } });
        tiquet({ .turno = turno, .tiquet = ++n, .comensales = 2, .pagos = { { 5, "12.50" } } });
    }
    // Without a shift: a block of its own, first.
    tiquet({ .turno = nullptr, .tiquet = ++n, .comensales = 1, .pagos = { { 1, "1.00" } } });
    const QByteArray b
        = prueba::comparaPantallaEImpresora(db(), QStringLiteral("VentasFormaPago"), seleccion(),
            seleccion("Listados;LPT1"), carpeta.path(), QStringLiteral("ventas_forma_pago"));
    QList<QByteArray> l = b.split('\n');
    for (QByteArray &x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    // Each shift's subtotal sums its methods; the empty shift first, then by code point.
    const auto pos = [&](const char *turno) {
        return l.indexOf(fila(turno, "3,00", "12,80", "5,00", "4,27", "2,56"));
    };
    const qsizetype vacio = l.indexOf(fila("", "1,00", "1,00", "1,00", "1,00", "1,00"));
    EXPECT_GT(vacio, 0) << texto(l);
    EXPECT_GT(pos("Mañana"), vacio);
    EXPECT_GT(pos("Noche"), pos("Mañana"));
    EXPECT_GT(pos("Tarde"), pos("Noche"));
    // The fourth block breaks after its second method line: page 2 goes on with "Tarde".
    const qsizetype salto = l.indexOf(QByteArray("\x0C"));
    EXPECT_GT(salto, pos("Noche"));
    EXPECT_LT(salto, pos("Tarde"));
    EXPECT_EQ(l[salto - 1], fila("Tarjeta", "1,00", "0,20", "0,00", "0,20", "0,20"));
    EXPECT_TRUE(l.contains(fila("Totales:", "10,00", "39,40", "16,00", "3,94", "2,46")))
        << texto(l);
    EXPECT_TRUE(l.contains("     Nota: Importes sin I.V.A.")) << texto(l);
}

// The workbook saved and read back: title, headings, the method rows, the shift's subtotal on
// its own row.
TEST_P(VentasFormaPagoTest, WorkbookSavedAndReadBack)
{
    tiquet({ .comensales = 3, .pagos = { { 1, "0.10" }, { 2, "0.20" } } });
    registraListados();
    const SeleccionEstadistica sel = seleccion("<< Excel >>");
    test::ProgramasFalsos falsos;
    prueba::ContextoGrabado c(sel, &db());
    ListadoExcel *libro = nullptr;
    c.creaLibro = [&](const QString &) {
        auto l = std::make_unique<ListadoExcel>(QStringLiteral("VentasFormaPago"));
        libro = l.get();
        return l;
    };
    ASSERT_TRUE(ejecutaListado(QStringLiteral("VentasFormaPago"), sel, c));
    ASSERT_TRUE(libro);
    EXPECT_EQ(prueba::volcado(*libro, 6),
        QStringList({
            "F.Cobro|Mesas|Euros|PAX's|Media/Mesa|Media/PAX's",
            "Efectivo|1|0.10|3|0.10|0.03",
            "Tarjeta|1|0.20|0|0.20|0.20",
            "Mañana|2|0.30|3|0.15|0.10",
            "Totales:|2|0.30|3|0.15|0.10",
            "Nota: Importes sin I.V.A.|||||",
        }));
    const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(args.size(), 1);
    const auto guardadas = prueba::celdasGuardadas(args.front());
    EXPECT_EQ(guardadas.at(QStringLiteral("A3")), QStringLiteral("VENTAS X FORMA DE PAGO"));
    const char *encabezados[]
        = { "F.Cobro", "Mesas", "Euros", "PAX's", "Media/Mesa", "Media/PAX's" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(guardadas.at(QString(QChar(u'A' + i)) + u'8'), QString::fromUtf8(encabezados[i]));
    // The shift's subtotal on a row of its own, as numbers under the methods' columns.
    EXPECT_EQ(guardadas.at(QStringLiteral("A11")), QStringLiteral("Mañana"));
    EXPECT_EQ(guardadas.count(QStringLiteral("G10")), 0u);
    EXPECT_EQ(guardadas.at(QStringLiteral("C11")), QStringLiteral("0.3"));
    EXPECT_TRUE(prueba::distintasDeGuardadas(*libro, guardadas).isEmpty());
}

// Refused selections: a notice, nothing shown or saved.
TEST_P(VentasFormaPagoTest, BadSelectionsAreRefused)
{
    tiquet({ .pagos = { { 1, "5.00" } } });
    const struct
    {
        const char *caso;
        const char *destino;
        std::function<void(SeleccionEstadistica &)> cambia;
        QString aviso;
    } casos[] = {
        { "blank start department", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("  "); },
            QStringLiteral("Error introducción de Datos: Debes introducir el Dpto") },
        { "blank start department, workbook", "<< Excel >>",
            [](SeleccionEstadistica &s) { s.dptoIni.clear(); },
            QStringLiteral("Error introducción de Datos: Debes introducir el Dpto") },
        { "a start department that is no number", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("1a"); },
            QStringLiteral("Error introducción de Datos: Debes introducir el Dpto") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SeleccionEstadistica sel = seleccion(c.destino);
        c.cambia(sel);
        prueba::ContextoGrabado g(sel, &db());
        const Status st = VentasFormaPago(sel, g);
        EXPECT_TRUE(st.ok());
        EXPECT_EQ(g.dialogos, QStringList { c.aviso });
        EXPECT_TRUE(g.pantallas.isEmpty());
        EXPECT_TRUE(g.titulosLibro.isEmpty());
    }
    // The end department and the dates through the kit's condition: a Spanish reason.
    SeleccionEstadistica sel = seleccion();
    sel.dptoFin = QStringLiteral("x");
    prueba::ContextoGrabado g(sel, &db());
    EXPECT_FALSE(VentasFormaPago(sel, g).ok());
    EXPECT_TRUE(g.pantallas.isEmpty());
    sel = seleccion();
    sel.fechaFin = QDate(2026, 3, 1);
    prueba::ContextoGrabado h(sel, &db());
    EXPECT_FALSE(VentasFormaPago(sel, h).ok());
    EXPECT_TRUE(h.pantallas.isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(VentasFormaPagoTest);

} // namespace ventas_forma_pago_tests
