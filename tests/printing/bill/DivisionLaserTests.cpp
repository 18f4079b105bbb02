// The split bill of one part on a page printer: its header and line positions, the page
// breaks, the part's totals (its discount a share, never taken off again), the slots and the
// cent adjustment, the closing items, one number however many terminals print it, a failure
// that drops the document, and a real PDF through the spool printer.
#include "printing/bill/DivisionLaser.h"

#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/HojaRegistro.h"
#include "printing/bill/MesaFixture.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/Impresion.h"
#include "support/JuegosFuentes.h"
#include "support/SitioDemoCuenta.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cmath>
#include <map>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace division_laser {
namespace {

Importe imp(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

struct Linea
{
    const char *desc;
    double unidades = 1;
    const char *importe = "10.00";
};

class DivisionLaser : public test::SitioDemoCuenta
{
protected:
    void SetUp() override
    {
        SitioDemoCuenta::SetUp();
        if (IsSkipped())
            return;
        for (QString *p : { &Param.PreFactura, &Param.lImpH5000, &Param.lRestPelmok,
                 &Param.lAmpliaMesa, &Param.lRutaImagenPieTicket, &Param.lImprimeEMF,
                 &Param.lInviCoste, &Param.lTIncluido, &Param.lTavon, &Param.lWostrin,
                 &Param.lMuestraPta, &Param.lNoMuestraPrecioArticuloa0, &Param.lDonativo,
                 &Param.lTicketconTips, &Param.lFirmaPreticket, &Param.lFenko, &Param.lFirma,
                 &Param.lAlemán, &Param.l5000, &Param.lDrumelo })
            *p = QStringLiteral("0");
        Param.lGracias = QStringLiteral("1");
        Param.lLaser = QStringLiteral("1");
        Param.nCabecera = 0;
        Param.nMargenIzq = 0;
        Param.lTamañoLineaLaser = 5;
        cHabitacionAllInc.clear();
    }

    // The split window's call for one part of `parte` of `mesa`, on a recording sheet.
    ReciboLaser recibo(const QString &mesa = QStringLiteral("D"), int nImpLineas = 60)
    {
        ReciboLaser p;
        p.nDpto = 1;
        p.cCodMesa = mesa;
        p.nCodCamarero = 4;
        p.lImprimeNif = true;
        p.llamador = Llamador::Otro;
        p.venta.codDpto = 1;
        p.abrePagina = [this, nImpLineas](const QString &) {
            Perfil.nImpLineas = nImpLineas;
            auto h = std::make_unique<test::HojaRegistro>(fines);
            h->setAltoLinea(0.1);
            if (!textoFallo.isEmpty())
                h->fallaEnTexto(textoFallo);
            return Result<std::unique_ptr<DispositivoPagina>>(std::move(h));
        };
        return p;
    }
    // A fresh table of department 1, covers 2, its first row's slot and discounts set after.
    void mesa(std::initializer_list<Linea> lineas, const QString &m = QStringLiteral("D"))
    {
        int s = 0;
        for (const Linea &l : lineas)
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                         "Comensales, Categoria, Codigo, \"Desc\", Unidades, "
                                         "Importe, Edo, N_Tiquet, Albaran, Camarero, Moneda, "
                                         "Imp0, Fp0, Dto, DtoClub) VALUES (1, ?, ?, 2, 1, 1, ?, "
                                         "?, ?, 'Abierta', 0, 0, 1, 'EUR', 0, 0, 0, 0)"),
                        { m, ++s, QString::fromUtf8(l.desc), l.unidades,
                            QString::fromLatin1(l.importe) })
                    .ok());
    }
    RegistroPagina &hoja() { return static_cast<RegistroPagina &>(*ObjImpresion); }
    // The page's lines, each as its texts "text@x" (the right edge and "TD" for a text ending
    // at x, "{15}" after one in size 15) joined by " | "; a rule as "----".
    QStringList lineas()
    {
        std::map<long, QStringList> porY;
        for (const TextoRegistrado &t : hoja().textos()) {
            const bool td = t.alineacion == QLatin1String("TD");
            const double x = std::round((td ? t.x + t.ancho : t.x) * 100) / 100;
            QString s
                = t.texto + u'@' + QString::number(x) + (td ? QStringLiteral("TD") : QString());
            if (t.fuente.tamano == 15)
                s += QStringLiteral("{15}");
            porY[t.pagina * 100000L + std::lround(t.y * 1000)] << s;
        }
        for (const ReglaRegistrada &r : hoja().reglas())
            porY[r.pagina * 100000L + std::lround(r.y1 * 1000)] << QStringLiteral("----");
        QStringList out;
        for (const auto &[y, textos] : porY)
            out << textos.join(QStringLiteral(" | "));
        return out;
    }
    // The first line holding `trozo`, or "(no está)".
    QString linea(const QString &trozo)
    {
        for (const QString &l : lineas())
            if (l.contains(trozo))
                return l;
        return QStringLiteral("(no está)");
    }
    int contador() { return test::contadorDpto(db(), 1, "Tiquet"); }
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }
    QStringList pdfs()
    {
        return QDir(carpeta.filePath(QStringLiteral("Impresora Tickets")))
            .entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
    }

    QStringList fines;
    QString textoFallo;
};

std::string ver(const QStringList &l)
{
    return l.join(u'\n').toStdString();
}

// An open table: the number row, the table row at 0 and 3.8, the heads at 0, 1, 7 and 8, the
// lines in the column form and the part line; numbered once, every line pending.
TEST_P(DivisionLaser, TheHeaderTheHeadsAndThePartOfAnOpenTable)
{
    mesa({ { "Caña", 2, "1.50" }, { "Paella", 1, "30.00" } });
    const int antes = contador();
    auto p = recibo();
    ASSERT_TRUE(ImprimeDivisionLaser(p, imp("11")).ok());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(p.lImprimeNif);
    const QString n = QString::number(antes);
    EXPECT_EQ(linea(QStringLiteral("Tiquet: ")),
        QStringLiteral("Tiquet: %1@0 | Camarero: 4@3.8 | Comensales: 2@6.8").arg(n));
    EXPECT_EQ(
        linea(QStringLiteral("Mesa: ")), QStringLiteral("Mesa: D@0 | 31-12-2026 / 23:59@3.8"));
    EXPECT_EQ(
        linea(QStringLiteral("Uni@")), QStringLiteral("Uni@0 | Descripción@1 | P/U@7 | Euros@8"));
    EXPECT_EQ(linea(QStringLiteral("Caña")),
        QStringLiteral("2@0 | Caña                     @1 | 1,50@7 | 3,00@8"));
    EXPECT_TRUE(linea(QStringLiteral("Particion Factura"))
                    .startsWith(QStringLiteral("  1 Particion Factura           11,00   11,00@0")))
        << linea(QStringLiteral("Particion")).toStdString();
    EXPECT_TRUE(hoja().finalizado());
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("D"), "N_Tiquet, Edo, Camarero"),
        QStringList(2, n + QStringLiteral("/Pendiente/4")));

    // The next part finds the number the first one took; the ticket's customer is drawn in its
    // header once.
    nIdClienteTicket = 2;
    auto otra = recibo();
    otra.venta.idClienteTicket = 2;
    ASSERT_TRUE(ImprimeDivisionLaser(otra, imp("11")).ok());
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_TRUE(linea(QStringLiteral("Tiquet: ")).startsWith(QStringLiteral("Tiquet: ") + n));
    EXPECT_TRUE(lineas().join(u'|').contains(QStringLiteral("Ana Torres Vidal"))) << ver(lineas());
    EXPECT_EQ(nIdClienteTicket, 0);
}

// The number and table rows by the source and the switches, first match wins.
TEST_P(DivisionLaser, TheNumberAndTableRowsByTheirCase)
{
    struct Caso
    {
        const char *nombre;
        bool staging, albaran;
        const char *h5000, *pelmok, *amplia;
        // The number row and the table row; "{n}" stands for the number, "{m}" for the table.
        QString numero, mesa;
    } casos[] = {
        { "open", false, false, "0", "0", "0",
            QStringLiteral("Tiquet: {n}@0 | Camarero: 4@3.8 | Comensales: 2@6.8"),
            QStringLiteral("Mesa: {m}@0 | 31-12-2026 / 23:59@3.8") },
        { "staging", true, false, "0", "0", "0",
            QStringLiteral("Factura: {n}@0 | Camarero: 4@3.8 | Comensales: 2@6.8"),
            QStringLiteral("Mesa: {m}@0 | 31-12-2026 / 23:59@3.8") },
        { "open, delivery note", false, true, "0", "0", "0",
            QStringLiteral("Albaran   :         {n}    Pax  :    2@0"),
            QStringLiteral("Mesa: {m}@0 | 31-12-2026 / 23:59@3.8") },
        { "staging, delivery note", true, true, "0", "0", "0",
            QStringLiteral("Albaran   :         {n}@0"),
            QStringLiteral("Mesa: {m}@0 | 31-12-2026 / 23:59@3.8") },
        { "lImpH5000", false, false, "1", "0", "0",
            QStringLiteral("     Tiquet    :         {n}@0"),
            QStringLiteral("     Mesa      :   {m}         31-12-2026 / 23:59@0") },
        { "lRestPelmok", false, false, "0", "1", "0",
            QStringLiteral("Calle Mayor 1@0 | 31-12-2026@5 | 23:59@10TD"),
            QStringLiteral("Factura: {n}@0 | Mesa: {m}@5 | Pax: 2@10TD") },
        { "lAmpliaMesa", false, false, "0", "0", "1",
            QStringLiteral("Tiquet: {n}@0 | Camarero: 4@3.8 | Comensales: 2@6.8"),
            QStringLiteral("Mesa      :   {m}         31-12-2026 / 23:59@0") },
    };
    sql(QStringLiteral("UPDATE BloquesCliente SET CalleIzq = 'Calle Mayor 1' WHERE Bloque = 0"));
    int vez = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString m = QStringLiteral("N%1").arg(vez++);
        mesa({ { "Caña", 1, "2.00" } }, m);
        Param.PreFactura = QString::fromLatin1(c.albaran ? "1" : "0");
        lEsAlbaran = c.albaran;
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        Param.lRestPelmok = QString::fromLatin1(c.pelmok);
        Param.lAmpliaMesa = QString::fromLatin1(c.amplia);
        lLeeDeTemporal = c.staging;
        if (c.staging) {
            ASSERT_TRUE(data::stageTable(db(), 1, m).ok());
        }
        const int antes = test::contadorDpto(db(), 1, c.albaran ? "Albaran" : "Tiquet");
        auto p = recibo(m);
        ASSERT_TRUE(ImprimeDivisionLaser(p, imp("2")).ok());
        const auto con = [&](QString t) {
            return t.replace(QStringLiteral("{n}"), QString::number(antes))
                .replace(QStringLiteral("{m}"), m);
        };
        const QStringList l = lineas();
        EXPECT_TRUE(l.contains(con(c.numero))) << ver(l);
        EXPECT_TRUE(l.contains(con(c.mesa))) << ver(l);
        lLeeDeTemporal = false;
    }
}

// The line forms: one grouped line in the column form even at price 0; with several, a free
// one under lNoMuestraPrecioArticuloa0 without price; units 0 draw nothing; fractional units
// in the text form, cut to three characters.
TEST_P(DivisionLaser, TheLineForms)
{
    Param.lNoMuestraPrecioArticuloa0 = QStringLiteral("1");
    mesa({ { "Agua", 1, "0.00" } }, QStringLiteral("U"));
    auto una = recibo(QStringLiteral("U"));
    ASSERT_TRUE(ImprimeDivisionLaser(una, imp("0")).ok());
    EXPECT_EQ(linea(QStringLiteral("Agua")),
        QStringLiteral("1@0 | Agua                     @1 | 0,00@7 | 0,00@8"));

    mesa({ { "Agua", 1, "0.00" }, { "Anulado", 0, "4.00" }, { "Queso", 0.5, "12.00" },
        { "Vino", 12.5, "2.00" } });
    auto p = recibo();
    ASSERT_TRUE(ImprimeDivisionLaser(p, imp("31")).ok());
    const QStringList l = lineas();
    EXPECT_EQ(
        linea(QStringLiteral("Agua")), QStringLiteral("1@0 | Agua                     @1 | @9TD"));
    EXPECT_EQ(linea(QStringLiteral("Anulado")), QStringLiteral("(no está)")) << ver(l);
    // Units 3, a blank, the description in 25, two blanks, price 6, a blank, amount 7.
    EXPECT_EQ(linea(QStringLiteral("Queso")),
        QStringLiteral("0,5 ") + QStringLiteral("Queso").leftJustified(25)
            + QStringLiteral("   12,00    6,00@0"));
    EXPECT_EQ(linea(QStringLiteral("Vino")),
        QStringLiteral("12, ") + QStringLiteral("Vino").leftJustified(25)
            + QStringLiteral("    2,00   25,00@0"));
}

// A part of a divided table lists the divided table's lines first, in the text form with
// their attributes and a rule after them; they add to no total and break no page.
TEST_P(DivisionLaser, ThePartOfADividedTableListsItsLinesFirst)
{
    Param.nCabecera = 58; // a sheet of two counted lines
    mesa({ { "Parte 1/3", 1, "10.00" } });
    sql(QStringLiteral("UPDATE TiraAbierta SET Escote = 1, MesaEscote = 12 WHERE Mesa = 'D';"
                       "INSERT INTO Escote (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "\"Desc\", Unidades, Importe, Atributo) VALUES "
                       "(1, '12', 1, 1, 101, 'Menú del día', 2, 12.50, 'Sin gluten'), "
                       "(1, '12', 2, 1, 101, 'Café', 1.5, 1.20, NULL), "
                       "(1, '12', 3, 1, 101, 'Agua', 1, 2.00, '')"));
    auto p = recibo(QStringLiteral("D"), 60);
    ASSERT_TRUE(ImprimeDivisionLaser(p, imp("10")).ok());
    const QStringList l = lineas();
    const qsizetype menu = l.indexOf(QStringLiteral("  2 ")
        + QStringLiteral("Menú del día").leftJustified(25) + QStringLiteral("   12,50   25,00@0"));
    ASSERT_GE(menu, 0) << ver(l);
    EXPECT_EQ(l.mid(menu + 1, 4),
        QStringList({ QStringLiteral("    ") + QStringLiteral("Sin gluten").leftJustified(25)
                + QStringLiteral("@0"),
            QStringLiteral("1,5 ") + QStringLiteral("Café").leftJustified(25)
                + QStringLiteral("    1,20    1,80@0"),
            QStringLiteral("  1 ") + QStringLiteral("Agua").leftJustified(25)
                + QStringLiteral("    2,00    2,00@0"),
            QStringLiteral("----") }))
        << ver(l);
    // The listing filled the first sheet; the table's own line starts the next one.
    for (const TextoRegistrado &t : hoja().textos())
        if (t.texto.startsWith(QStringLiteral("Agua")) || t.texto.contains(QStringLiteral("Agua ")))
            EXPECT_EQ(t.pagina, 1);
        else if (t.texto.startsWith(QStringLiteral("Parte 1/3"))) {
            EXPECT_EQ(t.pagina, 2);
        }
    EXPECT_TRUE(linea(QStringLiteral("Base Imp.: ")).endsWith(QStringLiteral("9,09@8TD")));
}

// With nCabecera 2 and a page length of 40 the first sheet holds 38 lines, the next ones 37.
TEST_P(DivisionLaser, PageBreaksByTheCounter)
{
    Param.nCabecera = 2;
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                             "Secuencia, Comensales, Categoria, Codigo, "
                                             "\"Desc\", Unidades, Importe, Edo, N_Tiquet, "
                                             "Albaran, Camarero, Moneda, Imp0, Fp0, Dto, "
                                             "DtoClub) VALUES (1, 'L', ?, 2, 1, 1, ?, 1, 1, "
                                             "'Abierta', 0, 0, 1, 'EUR', 0, 0, 0, 0)"),
                            { i + 1, QStringLiteral("Plato %1").arg(i + 1) })
                        .ok());
    auto p = recibo(QStringLiteral("L"), 40);
    ASSERT_TRUE(ImprimeDivisionLaser(p, imp("40")).ok());
    std::map<int, int> porHoja;
    for (const TextoRegistrado &t : hoja().textos())
        if (t.texto.startsWith(QStringLiteral("Plato ")))
            ++porHoja[t.pagina];
    EXPECT_EQ(porHoja[1], 38);
    EXPECT_EQ(porHoja[2], 37);
    EXPECT_EQ(porHoja[3], 80 - 38 - 37);
}

// The totals work on the part: a part of 33,00 of a table of 110,00 at 1.10 with 10 % off
// (charged 99,00) totals 33,00, base + VAT the part; without a discount the "% Incluido" form;
// the part carries its share of a discount, so no line takes it off again; VAT added on top takes
// the part's base from the part.
TEST_P(DivisionLaser, ThePartsTotalsByTheirForm)
{
    struct Caso
    {
        const char *nombre;
        const char *dto, *club;
        int codIva; // 1 VAT included
        const char *parte;
        QStringList vistas; // lines expected, in order, among the page's
    } casos[] = {
        { "10 % off", "10", "0", 1, "33",
            { QStringLiteral("Total Euros I.V.A./T.A.X10%:@1 | 33,00@9TD"),
                QStringLiteral("Base Imp.: @1 | 30,00@8TD"),
                QStringLiteral("I.V.A./T.A.X10%:@1 | 3,00@8TD"),
                QStringLiteral("Total Euros I.V.A./T.A.X10% Incluido@1 | 33,00@8TD") } },
        { "no discount", "0", "0", 1, "55",
            { QStringLiteral("Total Euros I.V.A./T.A.X10% Incluido:@1 | 55,00@8TD"),
                QStringLiteral("Base Imp.: @1 | 50,00@8TD"),
                QStringLiteral("I.V.A./T.A.X10%:@1 | 5,00@8TD"),
                QStringLiteral("Total Euros I.V.A./T.A.X10% Incluido@1 | 55,00@8TD") } },
        { "club", "0", "2.5", 1, "55",
            { QStringLiteral("Total Euros I.V.A./T.A.X10% Incluido:@1 | 55,00@8TD"),
                QStringLiteral("Base Imp.: @1 | 50,00@8TD") } },
        { "VAT added", "0", "0", 0, "55",
            { QStringLiteral("                         Subtotal  :@0 | 50,00@9TD"),
                QStringLiteral("                    I.V.A./T.A.X10%:@0 | 5,00@9TD"),
                QStringLiteral("                    Total Euros.:@0 | 55,00@9TD{15}") } },
    };
    Param.cImpuesto = QStringLiteral("I.V.A./T.A.X");
    int vez = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString m = QStringLiteral("T%1").arg(vez++);
        mesa({ { "Menú", 2, "50.00" }, { "Vino", 1, "10.00" } }, m);
        sql(QStringLiteral("UPDATE TiraAbierta SET Dto = %1, DtoClub = %2 WHERE Mesa = '%3'")
                .arg(QString::fromLatin1(c.dto), QString::fromLatin1(c.club), m));
        sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = %1 WHERE IdDepartamento = 1")
                .arg(c.codIva));
        auto p = recibo(m);
        ASSERT_TRUE(ImprimeDivisionLaser(p, imp(c.parte)).ok());
        const QStringList l = lineas();
        qsizetype desde = 0;
        for (const QString &v : c.vistas) {
            const qsizetype i = l.indexOf(v, desde);
            EXPECT_GE(i, 0) << v.toStdString() << "\n" << ver(l);
            if (i >= 0)
                desde = i + 1;
        }
        EXPECT_FALSE(l.join(u'\n').contains(QStringLiteral("99,00"))) << ver(l);
        EXPECT_TRUE(l.filter(QStringLiteral("Descuento")).isEmpty()) << ver(l);
    }
}

// A part is paid by nothing of the table's: the table's cash slot of 8,26 and its invitation
// slot draw no line, and the other currency shows the part, 10,00 at 100.
TEST_P(DivisionLaser, APartDrawsNoPaymentOfTheWholeTable)
{
    sql(QStringLiteral("UPDATE Departamentos SET IVA = 21 WHERE IdDepartamento = 1"));
    Param.lMuestraPta = QStringLiteral("1");
    const double cambio = nCambioEuro;
    nCambioEuro = 100;
    mesa({ { "Menú", 1, "10.00" } });
    sql(QStringLiteral("UPDATE TiraAbierta SET Imp0 = 8.26, Fp0 = 1, Imp1 = 1, Fp1 = 99, "
                       "Imp2 = 2, Fp2 = 5, Hab2 = '101', Nom2 = 'AXIJ~Ana' WHERE Mesa = 'D'"));
    auto p = recibo();
    const Status st = ImprimeDivisionLaser(p, imp("10"));
    nCambioEuro = cambio;
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const QStringList l = lineas();
    for (const char *pago : { "Forma de Pago", "Efectivo", "Invitaci", "Aut 101" })
        EXPECT_FALSE(l.join(u'\n').contains(QString::fromUtf8(pago))) << pago << "\n" << ver(l);
    EXPECT_TRUE(l.contains(QString(20, u' ') + QStringLiteral("Ptas      :    1.000@0"))) << ver(l);
}

// "Dividir" into 3 of a table of 29,99 less 10 % (26,99), with a club discount of 2,50, and with
// both: each page prints its own part (the last the rest), base + VAT the part, and no discount
// line, the part already carrying its share (no "Descuento 10 %: -1,00" nor "-0,92" under a
// total that did not lose it), nor the table's club discount or payment.
TEST_P(DivisionLaser, APartTakesNoDiscountOffAgain)
{
    Param.cImpuesto = QStringLiteral("IVA");
    const struct
    {
        const char *dto, *club, *parte;
        QStringList vistas;
    } casos[] = {
        { "10", "0", "9",
            { QStringLiteral("Base Imp.: @1 | 8,18@8TD"), QStringLiteral("IVA10%:@1 | 0,82@8TD"),
                QStringLiteral("Total Euros IVA10% Incluido@1 | 9,00@8TD") } },
        { "10", "0", "8.99",
            { QStringLiteral("Base Imp.: @1 | 8,17@8TD"), QStringLiteral("IVA10%:@1 | 0,82@8TD"),
                QStringLiteral("Total Euros IVA10% Incluido@1 | 8,99@8TD") } },
        { "0", "2.5", "9.08",
            { QStringLiteral("Base Imp.: @1 | 8,25@8TD"), QStringLiteral("IVA10%:@1 | 0,83@8TD"),
                QStringLiteral("Total Euros IVA10% Incluido@1 | 9,08@8TD") } },
        { "10", "2.5", "8.99",
            { QStringLiteral("Base Imp.: @1 | 8,17@8TD"), QStringLiteral("IVA10%:@1 | 0,82@8TD"),
                QStringLiteral("Total Euros IVA10% Incluido@1 | 8,99@8TD") } },
    };
    static const QRegularExpression importe(QStringLiteral("Descuento.*-\\d"));
    int vez = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.dto) + " % and " + c.club + " off, part " + c.parte);
        const QString m = QStringLiteral("P%1").arg(vez++);
        mesa({ { "Menú", 1, "29.99" } }, m);
        sql(QStringLiteral("UPDATE TiraAbierta SET Dto = %1, DtoClub = %2, Imp0 = 24.54, Fp0 = 1 "
                           "WHERE Mesa = '%3'")
                .arg(QString::fromLatin1(c.dto), QString::fromLatin1(c.club), m));
        auto p = recibo(m);
        ASSERT_TRUE(ImprimeDivisionLaser(p, imp(c.parte)).ok());
        const QStringList l = lineas();
        qsizetype desde = 0;
        for (const QString &v : c.vistas) {
            const qsizetype i = l.indexOf(v, desde);
            EXPECT_GE(i, 0) << v.toStdString() << "\n" << ver(l);
            if (i >= 0)
                desde = i + 1;
        }
        EXPECT_TRUE(l.filter(importe).isEmpty()) << ver(l);
        for (const char *ajeno :
            { "Forma de Pago", "Efectivo", "26,99", "2,50", "2,75", "Dto. Club" })
            EXPECT_FALSE(l.join(u'\n').contains(QString::fromUtf8(ajeno))) << ajeno << "\n"
                                                                           << ver(l);
    }
}

// The closing items: the tips form with six underscores, the donation outside a charge (1,00
// and the screen's total plus 1), the three-language thanks centred on 4.5 cm, the German
// thanks; the feed of a roll-less profile.
TEST_P(DivisionLaser, TheClosingItemsAndTheThanks)
{
    Param.lTicketconTips = QStringLiteral("1");
    Param.lDonativo = Param.lZelt = QStringLiteral("1");
    Param.lGracias = QStringLiteral("3");
    Param.lAlemán = QStringLiteral("1");
    cTextoDonativo = QStringLiteral("Cáritas");
    mesa({ { "Menú", 1, "10.00" } });
    auto p = recibo();
    p.venta.total = imp("20");
    ASSERT_TRUE(ImprimeDivisionLaser(p, imp("10")).ok());
    const QStringList l = lineas();
    EXPECT_TRUE(l.contains(QStringLiteral("     Donativo a Cáritas: 1,00@0"))) << ver(l);
    EXPECT_TRUE(l.contains(QString(25, u' ') + QStringLiteral("Importe TOTAL: 21,00@0"))) << ver(l);
    QStringList gracias;
    for (const TextoRegistrado &t : hoja().textos())
        if (t.alineacion == QLatin1String("TC"))
            gracias << t.texto + u'@'
                    + QString::number(std::round((t.x + t.ancho / 2) * 100) / 100);
    EXPECT_EQ(gracias,
        QStringList({ QStringLiteral("Gràcies per la seva visita@4.5"),
            QStringLiteral("Gracias por su visita@4.5"),
            QStringLiteral("Thanks for your visit@4.5") }));
    EXPECT_TRUE(l.contains(QString(40, u' ') + QStringLiteral("Tips:______@0"))) << ver(l);
    EXPECT_TRUE(l.contains(QStringLiteral("    DANKE FÜR IHREN BESUCH@0"))) << ver(l);
}

// The slots written back after the numbering, on the rows it read: an all-inclusive room gets
// the pending slot without method; an invitation at cost keeps the invitation's method. None of
// the table's payment lines is drawn on a part: its all-inclusive line, its club discount
// without payment, its tips.
TEST_P(DivisionLaser, TheSlotsWrittenBackAndTheLinesWithoutPayment)
{
    struct Caso
    {
        const char *nombre;
        const char *todoIncluido, *inviCoste;
        int fp0;
        QString slot; // Fp0/Imp0 of every row afterwards
        QStringList ausentes;
        const char *parte = "20";
    } casos[] = {
        { "all-inclusive room", "S", "0", 0, QStringLiteral("0/18,18"), { "All Inclusive" } },
        // A third of the table: the part's base, never the whole table's.
        { "all-inclusive room, a part of 20,00 in 3", "S", "0", 0, QStringLiteral("0/6,06"),
            { "All Inclusive" }, "6.67" },
        { "invitation at cost", "", "1", 5, QStringLiteral("5/3,60"), {} },
        { "neither", "", "0", 0, QStringLiteral("0/0,00"), { "Dto. Club", "Otros Servicios" } },
    };
    sql(QStringLiteral("UPDATE Productos SET PrecioCoste = 1.80, Coste_Copa = 0 WHERE "
                       "IdCategoria = 1 AND IdProducto = 101"));
    Param.lPrecioInvitacionCero = QStringLiteral("0");
    int vez = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString m = QStringLiteral("S%1").arg(vez++);
        mesa({ { "Menú", 2, "10.00" } }, m);
        sql(QStringLiteral("UPDATE TiraAbierta SET Codigo = 101, Fp0 = %1, DtoClub = %2, Tips = "
                           "2.5 WHERE Mesa = '%3'")
                .arg(c.fp0)
                .arg(QString::fromLatin1(c.todoIncluido[0] || c.inviCoste[0] == '1' ? "0" : "2"))
                .arg(m));
        cHabitacionAllInc = QString::fromLatin1(c.todoIncluido);
        Param.lInviCoste = QString::fromLatin1(c.inviCoste);
        auto p = recibo(m);
        ASSERT_TRUE(ImprimeDivisionLaser(p, imp(c.parte)).ok());
        QStringList pagos;
        for (const QString &f : test::marcasMesa(db(), 1, m, "Fp0, Imp0"))
            pagos << f.section(u'/', 0, 0) + u'/'
                    + imp(f.section(u'/', 1).toLatin1().constData()).toString(2);
        EXPECT_EQ(pagos, QStringList(1, c.slot));
        const QStringList l = lineas();
        for (const QString &a : c.ausentes)
            EXPECT_FALSE(l.join(u'\n').contains(a)) << a.toStdString() << "\n" << ver(l);
    }
}

// Printed while a charge closes the table, every write goes to the close's staging copy: the
// number, the pending mark and an all-inclusive room's slot; the open table stays as it was.
TEST_P(DivisionLaser, InACloseEveryWriteGoesToTheStagingCopy)
{
    mesa({ { "Menú", 2, "10.00" } });
    ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("D")).ok());
    lLeeDeTemporal = true;
    cHabitacionAllInc = QStringLiteral("S");
    const int antes = contador();
    auto p = recibo();
    ASSERT_TRUE(ImprimeDivisionLaser(p, imp("20")).ok());
    auto r = db().query(QStringLiteral("SELECT N_Tiquet, Edo, Fp0, Imp0 FROM TiraTemp WHERE "
                                       "Departamento = 1 AND Mesa = 'D'"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->size(), 1);
    const QSqlRecord f = *r->begin();
    EXPECT_EQ(f.value(0).toInt(), antes);
    EXPECT_EQ(f.value(1).toString(), QStringLiteral("Pendiente"));
    EXPECT_EQ(f.value(2).toInt(), 0);
    EXPECT_EQ(Importe::fromVariant(f.value(3))->toString(2), imp("18.18").toString(2));
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("D"), "N_Tiquet, Edo, Fp0"),
        QStringList({ QStringLiteral("0/Abierta/0") }));
}

// Bad input is told and nothing half drawn reaches the printer: an empty table begins no
// document and takes no number; a department without a printer; an unreadable footer file
// drops the document, writes one error row and tells, and the number stays for a reprint;
// the no-print toggle drops the paper only.
TEST_P(DivisionLaser, BadInputIsToldAndNothingHalfDrawnIsPrinted)
{
    const int antes = contador();
    auto vacia = recibo(QStringLiteral("no-existe"));
    ASSERT_TRUE(ImprimeDivisionLaser(vacia, imp("10")).ok());
    EXPECT_FALSE(ObjImpresion);
    EXPECT_EQ(contador(), antes);

    mesa({ { "Menú", 1, "10.00" } });
    sql(QStringLiteral("UPDATE TiraAbierta SET Imp0 = 9.09, Fp0 = 1 WHERE Mesa = 'D'"));
    Param.lRutaFicheroPie = carpeta.filePath(QStringLiteral("no-existe.txt"));
    auto mala = recibo();
    EXPECT_FALSE(ImprimeDivisionLaser(mala, imp("10")).ok());
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_FALSE(hoja().finalizado());
    EXPECT_EQ(errores(), 1);
    EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral("No se ha podido imprimir la cuenta")))
        << avisos.join(u'|').toStdString();
    EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral("no-existe.txt")));
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_FALSE(mala.lImprimeNif);

    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 0 WHERE IdDepartamento = 1"));
    auto sinPapel = recibo();
    sinPapel.venta.noImpresion = true;
    ASSERT_TRUE(ImprimeDivisionLaser(sinPapel, imp("10")).ok());
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_TRUE(linea(QStringLiteral("Tiquet: "))
                    .startsWith(QStringLiteral("Tiquet: ") + QString::number(antes)));
    EXPECT_EQ(contador(), antes + 1);

    avisos.clear();
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1"));
    Param.lImpresoraPred = QStringLiteral("0");
    Param.lImpDptoAll = QStringLiteral("0");
    auto sinImpresora = recibo();
    EXPECT_FALSE(ImprimeDivisionLaser(sinImpresora, imp("10")).ok());
    EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral("no tiene impresora")))
        << avisos.join(u'|').toStdString();
}

// On the real spool printer: one A4 PDF whose texts pdftotext reads back.
TEST_P(DivisionLaser, TheSpoolPrinterGetsOnePdf)
{
    if (!test::enJuego(test::kDejaVu))
        return;
    mesa({ { "Menú", 3, "10.00" } });
    auto p = recibo();
    p.abrePagina = nullptr;
    Perfil.nImpLineas = 60;
    ASSERT_TRUE(ImprimeDivisionLaser(p, imp("10")).ok());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    ASSERT_EQ(pdfs().size(), 1);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    const test::Salida s = test::ejecuta(pdftotext,
        { QStringLiteral("-bbox"),
            QDir(carpeta.filePath(QStringLiteral("Impresora Tickets"))).filePath(pdfs().back()),
            QStringLiteral("-") });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    for (const char *palabra :
        { "Tiquet:", "Mesa:", "Descripción", "Particion", "Factura", "10,00", "Incluido" })
        EXPECT_TRUE(s.texto.contains(QString::fromUtf8(palabra))) << palabra;
}

KUZ_INSTANTIATE_DB_TEST(DivisionLaser);

// Two terminals on their own connections: the page split of one fresh table printed from both
// at once gives one number; a line booked while the part prints stays open.
class DivisionLaserRace : public DivisionLaser
{
};

TEST_P(DivisionLaserRace, TwoTerminalsPrintingOneTableTakeOneNumber)
{
    QStringList mesas;
    for (int m = 0; m < 6; ++m) {
        mesas << QStringLiteral("R%1").arg(m);
        mesa({ { "Menú", 1, "10.00" }, { "Vino", 1, "5.00" } }, mesas.back());
    }
    const int antes = contador();
    const auto r = test::numeraALaVez(database().settings(), mesas, [&](const QString &m) {
        auto p = recibo(m);
        const Status st = ImprimeDivisionLaser(p, imp("7.50"));
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return p.nNumeroTiquet;
    });
    EXPECT_TRUE(r.fallosSuyos.isEmpty()) << r.fallosSuyos.join(u'|').toStdString();
    EXPECT_EQ(r.suyos, r.nuestros);
    EXPECT_EQ(contador(), antes + int(mesas.size()));
}

TEST_P(DivisionLaserRace, ALineBookedWhileThePartPrintsStaysOpen)
{
    mesa({ { "Menú", 1, "10.00" }, { "Vino", 1, "5.00" } }, QStringLiteral("R"));
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    test::ReservaTrasNumerar reserva(*otra, QStringLiteral("R"), 3);
    const int antes = contador();
    auto p = recibo(QStringLiteral("R"));
    ASSERT_TRUE(ImprimeDivisionLaser(p, imp("7.50")).ok());
    ASSERT_TRUE(reserva.reservada);
    const QString n = QString::number(antes);
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("R"), "N_Tiquet, Edo, Camarero"),
        QStringList({ n + QStringLiteral("/Pendiente/4"), n + QStringLiteral("/Pendiente/4"),
            QStringLiteral("0/Abierta/7") }));
}

KUZ_INSTANTIATE_DB_TEST(DivisionLaserRace);

} // namespace
} // namespace division_laser
