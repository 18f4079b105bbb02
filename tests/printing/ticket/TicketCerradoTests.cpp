// The closed ticket on a page printer: the recording device for positions and texts, one real
// PDF in a spool folder read back through pdftoppm and a QR scanner.
#include "printing/ticket/TicketCerrado.h"

#include "data/cobro/DescuentoTicket.h"
#include "platform/core/Paths.h"
#include "platform/printing/RawPrinter.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/CasosDescuento.h"
#include "support/DbFixture.h"
#include "support/LectorQr.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::ticket;

namespace {

constexpr double kCasi = 1e-6;

// Department 1: VAT included at 10 %, euros. Department 2: VAT included at 21 %, with
// payment methods of its own. Department 3: 10 % added on top. Ticket 4711 of department 1
// has 2 × 5,00 and 1 × 3,30 (net 9,09 + 3,00, gross 13,30).
class TicketCerradoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, IdCodIVA, IVA, Moneda, Tiquet, Albaran) "
            "VALUES (1, 1, 10, 'EUR', 5000, 40), (2, 1, 21, 'EUR', 7000, 70), "
            "(3, 0, 10, 'EUR', 100, 10);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 2, 'Tarjeta de crédito', 1), (1, 3, 'Habitación', 2), "
            "(2, 5, 'Contado dos', 0), (3, 1, 'Efectivo', 0);"));
        // Every switch the ticket reads, off.
        for (QString *s : { &Param.lAmpliaMesa, &Param.lRutaImagenPieTicket, &Param.lRutaFicheroPie,
                 &Param.lGracias, &Param.lInviCoste, &Param.lBotonInvi, &Param.lNoImprimirPrecio0,
                 &Param.lImpH5000, &Param.lTIncluido, &Param.lInvitacionSinIva, &Param.lWostrin,
                 &Param.lTavon, &Param.lTextoDevolucion, &Param.lAlemán, &Param.lFirmaPreticket,
                 &Param.lFenko, &Param.lTicketconTips, &Param.lYevro, &Param.lFirma, &Param.lLaser,
                 &Param.lImprimeLogoPieTicket, &Param.lImprimeLogoPiecomoImagen, &Param.l5000,
                 &Param.lImpresoraPred, &Param.lBandejaImpresion })
            *s = QStringLiteral("0");
        Param.cImpuesto = QStringLiteral("IVA ");
        Param.lTamañoLetraLaser = QStringLiteral("9");
        Param.PreFacturaTexto = QStringLiteral("0");
        cMonedaDpto = QStringLiteral("EUR");
        lIdiomaActual = 1;
        nuevaHoja();
    }
    void TearDown() override
    {
        ReiniciaImpresionPagina();
        lLeeDeTemporal = false;
        DbTest::TearDown();
    }

    // A document row: per-document values and one line.
    void fila(int dpto, int secuencia, int ticket, int albaran, const QString &desc,
        double unidades, const QString &precio, const QString &extra = {},
        const QString &valores = {})
    {
        sql(QStringLiteral(
            "INSERT INTO Tira (Departamento, Mesa, Secuencia, Comensales, Camarero, Categoria, "
            "Codigo, \"Desc\", Unidades, Importe, N_Tiquet, Albaran, Edo%1) VALUES (%2, 'B-12', "
            "%3, 2, 7, 1, %3, '%4', %5, %6, %7, %8, 'Cobrado'%9)")
                .arg(extra)
                .arg(dpto)
                .arg(secuencia)
                .arg(desc)
                .arg(unidades)
                .arg(precio)
                .arg(ticket)
                .arg(albaran)
                .arg(valores));
    }
    // Ticket 4711 of department 1, its slots and discounts as given.
    void ticket4711(const QString &pagos = QStringLiteral(", 1, 12.09, 13.30, 0, NULL"))
    {
        const QString columnas = QStringLiteral(", Fp0, Imp0, Imp0Iva, Dto, DtoClub");
        fila(1, 1, 4711, 0, QStringLiteral("Caña"), 2, QStringLiteral("5.00"), columnas, pagos);
        fila(1, 2, 4711, 0, QStringLiteral("Tapa de O''Neil"), 1, QStringLiteral("3.30"), columnas,
            pagos);
    }

    static LlamadaTicketCerrado llamada(int dpto, int ticket, int albaran = 0)
    {
        LlamadaTicketCerrado l;
        l.nDpto = dpto;
        l.numDocumento = ticket;
        l.numTicket = ticket;
        l.numAlbaran = albaran;
        return l;
    }

    Result<QByteArray> dibuja(LlamadaTicketCerrado &l) { return DibujaTicketCerrado(hoja(), l); }

    // The text drawn on the same line right after the first `etiqueta` found from `desde`.
    QString valor(const QString &etiqueta, int desde = 0) const
    {
        const auto &t = hoja().textos();
        for (size_t i = size_t(desde); i + 1 < t.size(); ++i)
            if (t[i].texto == etiqueta && std::abs(t[i + 1].y - t[i].y) < kCasi)
                return t[i + 1].texto;
        return QStringLiteral("<ninguno>");
    }
    // Index of the first text equal to `texto`, -1 when none.
    int indice(const QString &texto, int desde = 0) const
    {
        const auto &t = hoja().textos();
        for (size_t i = size_t(desde); i < t.size(); ++i)
            if (t[i].texto == texto)
                return int(i);
        return -1;
    }
    QStringList textos() const
    {
        QStringList out;
        for (const auto &t : hoja().textos())
            if (!t.texto.isEmpty())
                out << t.texto;
        return out;
    }

    // A fresh recording device: 0.2 cm a character, 0.4 cm a line.
    void nuevaHoja()
    {
        m_hoja = std::make_unique<RegistroPagina>();
        m_hoja->setAnchoCaracter(0.2);
        m_hoja->setAltoLinea(0.4);
    }
    RegistroPagina &hoja() const { return *m_hoja; }

    std::unique_ptr<RegistroPagina> m_hoja;
};

// The totals of a VAT-inclusive euro ticket, and the slots aligned to the total by a cent.
TEST_P(TicketCerradoTest, TotalsDiscountsAndTaxAsPrinted)
{
    struct Caso
    {
        const char *nombre;
        QString pagos; // Fp0, Imp0, Imp0Iva, Dto, DtoClub
        QStringList etiquetas; // the labels between the rules, in order, with their values
        QString total;
        QString pago;
    };
    const Caso casos[] = {
        { "no discount", ", 1, 12.09, 13.30, 0, NULL", { "Base Imp.:", "12,09", "IVA 10%", "1,21" },
            "13,30", "13,30" },
        { "a 10 % discount", ", 1, 10.88, 11.97, 10, NULL",
            { "Base Imp.:", "12,09", "Descuento:", "-1,21", "Base Imp.:", "10,88", "IVA 10%",
                "1,09" },
            "11,97", "11,97" },
        { "a club discount", ", 1, 10.09, 11.10, 0, 2.00", {}, "11,10", "11,10" },
        { "a slot a cent short", ", 2, 12.08, 13.29, 0, NULL",
            { "Base Imp.:", "12,09", "IVA 10%", "1,21" }, "13,30", "13,30" },
        { "a slot a cent over", ", 2, 12.10, 13.31, 0, NULL",
            { "Base Imp.:", "12,09", "IVA 10%", "1,21" }, "13,30", "13,30" },
        { "a slot two cents short", ", 2, 12.07, 13.28, 0, NULL",
            { "Base Imp.:", "12,09", "IVA 10%", "1,21" }, "13,30", "13,28" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        ticket4711(c.pagos);
        nuevaHoja();
        LlamadaTicketCerrado l = llamada(1, 4711);
        auto r = dibuja(l);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_TRUE(hoja().finalizado());

        // Between the rule under the lines and the rule over the total.
        const int desde = indice(QStringLiteral("Importe"));
        const int hasta = indice(QStringLiteral("Total factura "));
        ASSERT_GT(hasta, desde);
        QStringList entre;
        for (int i = indice(QStringLiteral("Tapa de O'Neil").leftJustified(20)) + 3; i < hasta; ++i)
            if (!hoja().textos()[size_t(i)].texto.isEmpty())
                entre << hoja().textos()[size_t(i)].texto;
        EXPECT_EQ(entre, c.etiquetas);
        const auto &total = hoja().textos()[size_t(hasta + 1)];
        EXPECT_EQ(total.texto, c.total);
        EXPECT_NEAR(total.x + total.ancho, 6.4, kCasi) << "ends at 6.4 cm";
        EXPECT_TRUE(total.fuente.negrita);
        EXPECT_EQ(total.fuente.tamano, 11) << "two points over the ticket's size";
        EXPECT_EQ(valor(QStringLiteral("Forma de Pago: ")
                      + (c.pagos.startsWith(u", 1") ? QStringLiteral("Efectivo  ")
                                                    : QStringLiteral("Tarjeta de"))),
            c.pago);
    }
}

// The lines list: a line of two units at its price and amount, cut descriptions, the
// discounted amount of a 10 % document, and a line of fractional units.
TEST_P(TicketCerradoTest, LinesInTheirColumns)
{
    ticket4711(QStringLiteral(", 1, 10.88, 11.97, 10, NULL"));
    fila(1, 3, 4711, 0, QStringLiteral("Queso curado de oveja al peso"), 0.25,
        QStringLiteral("18.00"), QStringLiteral(", Fp0, Imp0, Imp0Iva, Dto"),
        QStringLiteral(", 1, 10.88, 11.97, 10"));
    LlamadaTicketCerrado l = llamada(1, 4711);
    auto r = dibuja(l);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const int i = indice(QStringLiteral("2"), indice(QStringLiteral("Importe")));
    ASSERT_GE(i, 0);
    const auto &t = hoja().textos();
    EXPECT_NEAR(t[size_t(i)].x, 0.2, kCasi);
    EXPECT_EQ(t[size_t(i) + 1].texto, QStringLiteral("Caña").leftJustified(20));
    EXPECT_NEAR(t[size_t(i) + 1].x, 0.8, kCasi);
    EXPECT_EQ(t[size_t(i) + 2].texto, QStringLiteral("5,00"));
    EXPECT_NEAR(t[size_t(i) + 2].x + t[size_t(i) + 2].ancho, 5.5, kCasi);
    // 10,00 / 1,1 = 9,09 less 0,91, times 1,1.
    EXPECT_EQ(t[size_t(i) + 3].texto, QStringLiteral("9,00"));
    EXPECT_NEAR(t[size_t(i) + 3].x + t[size_t(i) + 3].ancho, 6.8, kCasi);
    EXPECT_EQ(valor(QStringLiteral("0,25")), QStringLiteral("Queso curado de ovej"));
}

// A percentage on the page ticket: each line prints its amount after its share of the discount
// taken once off the total, and the total is the sum of the lines, what was charged (68,50 at
// 10 % is 61,65, never 61,64).
TEST_P(TicketCerradoTest, TheLinesAndTheTotalAreWhatWasCharged)
{
    for (const test::CasoDescuento &c : test::casosDescuento()) {
        for (const char *pct : test::kPorcentajesDescuento) {
            SCOPED_TRACE(std::string(c.nombre) + " at " + pct + " %");
            sql(QStringLiteral("DELETE FROM Tira"));
            std::vector<Importe> importes;
            int secuencia = 0;
            for (const char *precio : c.precios) {
                importes.push_back(Importe::fromText(QString::fromLatin1(precio)).value());
                ++secuencia;
                fila(1, secuencia, 4711, 0, QStringLiteral("Plato %1").arg(secuencia), 1,
                    QString::fromLatin1(precio), QStringLiteral(", Fp0, Dto"),
                    QStringLiteral(", 1, %1").arg(QLatin1String(pct)));
            }
            const std::vector<Importe> cobradas
                = data::LineasConDescuento(importes, std::vector<bool>(importes.size(), true),
                    Importe::fromText(QString::fromLatin1(pct)).value());
            nuevaHoja();
            LlamadaTicketCerrado l = llamada(1, 4711);
            auto r = dibuja(l);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            const auto &t = hoja().textos();
            Importe suma;
            for (size_t k = 0; k < cobradas.size(); ++k) {
                // A document of one line prints its description 25 long, else 20.
                int i = indice(QStringLiteral("Plato %1").arg(k + 1).leftJustified(20));
                if (i < 0)
                    i = indice(QStringLiteral("Plato %1").arg(k + 1).leftJustified(25));
                ASSERT_GE(i, 0);
                EXPECT_EQ(t[size_t(i) + 2].texto, cobradas[k].toString(2));
                suma += cobradas[k];
            }
            const int total = indice(QStringLiteral("Total factura "));
            ASSERT_GE(total, 0);
            EXPECT_EQ(t[size_t(total) + 1].texto, suma.toString(2));
        }
    }
}

// A ticket whose lines its charge stored as charged (marked), under a percentage, a club amount
// or both: each line prints what was stored and the rows add up to the stored total, the
// discount shown between the bases, never as a club row under lines that already took it.
// Prices excluding VAT print their totals in the side lines: the subtotal is the lines', with
// no discount row to take it off again. 0,10 + 0,20 less 10 % among them.
TEST_P(TicketCerradoTest, LinesStoredAsChargedAddUpToTheStoredTotal)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *plato, *agua; // as booked
        const char *columnas; // Dto, DtoClub
        const char *platoCobrado, *aguaCobrado; // as stored
        const char *neto, *total; // the slot
    };
    const Caso casos[] = {
        { "included, 10 %", 1, "20.00", "10.00", "10, 0", "18.00", "9.00", "24.55", "27.00" },
        // 27,27 less 3,00: 24,27, 26,70 with its VAT.
        { "included, club", 1, "20.00", "10.00", "0, 3", "17.80", "8.90", "24.27", "26.70" },
        // 27,27 less 2,73, less 3,00: 21,54, 23,69 with its VAT.
        { "included, both", 1, "20.00", "10.00", "10, 3", "15.79", "7.90", "21.54", "23.69" },
        { "included, 0,10 + 0,20 less 10 %", 1, "0.10", "0.20", "10, 0", "0.09", "0.18", "0.25",
            "0.27" },
        { "added, club", 3, "20.00", "10.00", "0, 3", "18.00", "9.00", "27.00", "29.70" },
        { "added, both", 3, "20.00", "10.00", "10, 3", "16.00", "8.00", "24.00", "26.40" },
        { "added, 0,10 + 0,20 less 10 %", 3, "0.10", "0.20", "10, 0", "0.09", "0.18", "0.27",
            "0.30" },
    };
    const auto eur
        = [](const char *t) { return Importe::fromText(QString::fromLatin1(t)).value(); };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        const QString columnas
            = QStringLiteral(", Fp0, Imp0, Imp0Iva, Dto, DtoClub, DtoLinea, DtoLineaCobrado");
        const auto pago = [&](const char *cobrado) {
            return QStringLiteral(", 1, %1, %2, %3, %4, 1")
                .arg(QLatin1String(c.neto), QLatin1String(c.total), QLatin1String(c.columnas),
                    QLatin1String(cobrado));
        };
        fila(c.dpto, 1, 4711, 0, QStringLiteral("Entrecot"), 1, QString::fromLatin1(c.plato),
            columnas, pago(c.platoCobrado));
        fila(c.dpto, 2, 4711, 0, QStringLiteral("Agua"), 1, QString::fromLatin1(c.agua), columnas,
            pago(c.aguaCobrado));
        nuevaHoja();
        LlamadaTicketCerrado l = llamada(c.dpto, 4711);
        auto r = dibuja(l);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const auto &t = hoja().textos();
        const int plato = indice(QStringLiteral("Entrecot").leftJustified(20));
        const int agua = indice(QStringLiteral("Agua").leftJustified(20));
        ASSERT_GE(plato, 0);
        ASSERT_GE(agua, 0);
        EXPECT_EQ(t[size_t(plato) + 2].texto, eur(c.platoCobrado).toString(2));
        EXPECT_EQ(t[size_t(agua) + 2].texto, eur(c.aguaCobrado).toString(2));
        const Importe lineas = eur(c.platoCobrado) + eur(c.aguaCobrado);
        const QString aparte = QString::fromLatin1(*r);
        if (c.dpto == 1) {
            EXPECT_EQ(valor(QStringLiteral("Total factura ")), eur(c.total).toString(2))
                << textos().join(u'|').toStdString();
            EXPECT_EQ(lineas, eur(c.total));
            // Between the bases: the base before the discount, the discount, the base after.
            const int antes = indice(QStringLiteral("Base Imp.:"));
            const int despues = indice(QStringLiteral("Base Imp.:"), antes + 1);
            if (despues < 0) {
                ADD_FAILURE() << "one base: " << textos().join(u'|').toStdString();
                continue;
            }
            const Importe descuento = eur(
                qPrintable(valor(QStringLiteral("Descuento:")).remove(u'-').replace(u',', u'.')));
            const Importe base1
                = eur(qPrintable(QString(t[size_t(antes) + 1].texto).replace(u',', u'.')));
            const Importe base2
                = eur(qPrintable(QString(t[size_t(despues) + 1].texto).replace(u',', u'.')));
            EXPECT_EQ(base1 - descuento, base2);
            EXPECT_EQ(base2, eur(c.neto));
            EXPECT_FALSE(aparte.contains(QStringLiteral("Dto "))) << aparte.toStdString();
        } else {
            EXPECT_FALSE(aparte.contains(QStringLiteral("Descuento"))) << aparte.toStdString();
            EXPECT_TRUE(aparte.contains(QStringLiteral("Subtotal  :")
                + QString::fromLatin1(c.neto).replace(u'.', u',').rightJustified(21)))
                << aparte.toStdString();
            EXPECT_EQ(lineas, eur(c.neto));
            EXPECT_TRUE(aparte.contains(QString::fromLatin1(c.total).replace(u'.', u',')))
                << aparte.toStdString();
        }
    }
}

// A department-2 document printed while the screen shows department 1: its own rate and
// payment methods.
TEST_P(TicketCerradoTest, AnotherDepartmentsDocumentUsesItsOwnTaxAndPayments)
{
    Param.nCodDpto = 1;
    fila(2, 1, 4711, 0, QStringLiteral("Vino"), 1, QStringLiteral("12.10"),
        QStringLiteral(", Fp0, Imp0, Imp0Iva"), QStringLiteral(", 5, 10.00, 12.10"));
    ticket4711();
    LlamadaTicketCerrado l = llamada(2, 4711);
    auto r = dibuja(l);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(valor(QStringLiteral("IVA 21%")), QStringLiteral("2,10"));
    EXPECT_EQ(valor(QStringLiteral("Forma de Pago: Contado do")), QStringLiteral("12,10"));
    EXPECT_FALSE(textos().contains(QStringLiteral("Caña").leftJustified(20)));
}

// One rule selects the document; the number printed and returned is the stored one, and
// no counter moves.
TEST_P(TicketCerradoTest, SelectionPrintsTheStoredNumber)
{
    ticket4711();
    fila(1, 1, 0, 12, QStringLiteral("Menú"), 1, QStringLiteral("12.00"));
    fila(1, 1, 0, 15, QStringLiteral("Menú del día"), 1, QStringLiteral("12.00"));
    struct Caso
    {
        const char *nombre;
        int numDocumento, numTicket, numAlbaran, numInvitacion;
        QString prefactura;
        bool imprime;
        QString numero;
        int devuelto;
    };
    const Caso casos[] = {
        { "ticket", 4711, 4711, 0, 0, "0", true, "4711", 4711 },
        { "delivery note", 0, 0, 12, 0, "1", true, "12", 12 },
        { "delivery note with PreFactura 0", 4711, 0, 12, 0, "0", true, "12", 12 },
        { "a reprint of a ticket whose N_Tiquet is 0", 0, 0, 15, 0, "0", true, "15", 15 },
        { "three numbers 0", 4711, 0, 0, 0, "0", false, "", 4711 },
        { "no such ticket", 4799, 4799, 0, 0, "0", false, "", 4799 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaHoja();
        Param.PreFacturaTexto = c.prefactura;
        LlamadaTicketCerrado l;
        l.nDpto = 1;
        l.numDocumento = c.numDocumento;
        l.numTicket = c.numTicket;
        l.numAlbaran = c.numAlbaran;
        l.numInvitacion = c.numInvitacion;
        auto r = dibuja(l);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(hoja().finalizado(), c.imprime);
        EXPECT_EQ(hoja().textos().empty(), !c.imprime);
        if (c.imprime) {
            EXPECT_EQ(valor(QStringLiteral("TIQUET: ")), c.numero);
        }
        EXPECT_EQ(l.numDocumento, c.devuelto);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                         "IdDepartamento = 1"))
                  .value()
                  .toInt(),
        5000);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Albaran FROM Departamentos WHERE "
                                         "IdDepartamento = 1"))
                  .value()
                  .toInt(),
        40);
}

// The fiscal QR comes from what the document stored: Verifactu's at the top, TicketBAI's with
// its fingerprint after the closing texts; none for a delivery note; no file anywhere.
TEST_P(TicketCerradoTest, FiscalQrFromTheStoredDocument)
{
    QTemporaryDir programa;
    Paths::setProgramFolder(programa.path());
    ticket4711();
    fila(1, 1, 0, 12, QStringLiteral("Menú"), 1, QStringLiteral("12.00"));
    sql(QStringLiteral(
        "UPDATE Tira SET SerieTicket = 'FS', Huella_TBAI = 'TBAI-B1-181226-AAA-12', "
        "URL_QR_TBAI = 'https://batuz.eus/qr?id=TBAI-1&i=13.30' WHERE N_Tiquet = 4711;"
        "INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, UrlValidate) VALUES "
        "(1, 'FS4711', 'https://aeat.es/ValidarQR?nif=B1&numserie=FS4711&importe=13.30')"));
    struct Caso
    {
        const char *nombre;
        int verifactu, ticketbai;
        int ticket, albaran;
        QString url;
        QString huella;
    };
    const Caso casos[] = {
        { "Verifactu", 1, 0, 4711, 0,
            "https://aeat.es/ValidarQR?nif=B1&numserie=FS4711&importe=13.30", "" },
        { "Verifactu on a delivery note", 1, 0, 0, 12, "", "" },
        { "TicketBAI", 0, 1, 4711, 0, "https://batuz.eus/qr?id=TBAI-1&i=13.30",
            "TBAI-B1-181226-AAA-12" },
        { "TicketBAI on a delivery note", 0, 1, 0, 12, "", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevaHoja();
        Param.lActivadoConexionVeriFactu = c.verifactu;
        Param.lActivadoConexionTicketBAI = c.ticketbai;
        LlamadaTicketCerrado l = llamada(1, c.ticket, c.albaran);
        l.cFormOrigen = QStringLiteral("frmFacts");
        l.cTextoQR = QStringLiteral("what another window last held");
        auto r = dibuja(l);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        if (c.url.isEmpty()) {
            EXPECT_TRUE(hoja().imagenes().empty());
            EXPECT_EQ(indice(QStringLiteral("VERI*FACTU")), -1);
            continue;
        }
        ASSERT_EQ(hoja().imagenes().size(), 1u);
        const ImagenRegistrada &qr = hoja().imagenes()[0];
        // Verifactu's symbol is 3 cm a side (the agency asks 30 to 40 mm), TicketBAI's 2.
        const double lado = c.verifactu ? 3 : 2;
        EXPECT_NEAR(qr.x, 2, kCasi);
        EXPECT_NEAR(qr.ancho, lado, kCasi);
        EXPECT_NEAR(qr.alto, lado, kCasi);
        EXPECT_EQ(test::leeQr(qr.imagen), QStringList { c.url });
        if (c.verifactu) {
            // Its caption, the symbol, its mark under it.
            ASSERT_EQ(indice(QStringLiteral("QR tributario:")), 0);
            EXPECT_NEAR(hoja().textos()[0].x, 2, kCasi);
            EXPECT_NEAR(qr.y, 0.4, kCasi);
            const int marca = indice(QStringLiteral("VERI*FACTU"));
            ASSERT_EQ(marca, 1) << "right after the caption";
            EXPECT_NEAR(hoja().textos()[1].x, 2, kCasi);
            EXPECT_NEAR(hoja().textos()[1].y, 3.4, kCasi);
        } else {
            const int huella = indice(c.huella);
            ASSERT_GE(huella, 0);
            EXPECT_NEAR(qr.y, hoja().textos()[size_t(huella)].y + 0.8, kCasi);
        }
    }
    EXPECT_FALSE(QDir(programa.filePath(QStringLiteral("qa_output"))).exists());
    QDirIterator it(programa.path(), QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()) << "no picture file anywhere";
}

// A printer that stops in the payment block: the job is dropped, not ended, and the failure
// names the document. The terminal's margins are as they were.
TEST_P(TicketCerradoTest, AFailingDeviceCancelsTheJobAndKeepsTheMargins)
{
    ticket4711();
    Param.nMargenIzq = 2;
    Param.nCabecera = 3;
    nMargenIzquierdo = 2;
    nMargenSuperior = 3;
    LlamadaTicketCerrado l = llamada(1, 4711);
    auto bien = dibuja(l);
    ASSERT_TRUE(bien.ok()) << bien.error().toStdString();
    EXPECT_NEAR(hoja().textos()[size_t(indice(QStringLiteral("Uni")))].x, 0, kCasi)
        << "no margins of its own";

    nuevaHoja();
    hoja().fallaEnTexto(QStringLiteral("Forma de Pago"));
    auto r = dibuja(l);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("Tiquet 4711"))) << r.error().toStdString();
    EXPECT_FALSE(hoja().finalizado());
    EXPECT_TRUE(hoja().cancelado());

    EXPECT_EQ(Param.nMargenIzq, 2);
    EXPECT_EQ(Param.nCabecera, 3);
    EXPECT_EQ(nMargenIzquierdo, 2);
    EXPECT_EQ(nMargenSuperior, 3);
}

// The ticket as the demo prints it: a PDF under the spool, whose QR a scanner reads from the
// rendered page.
TEST_P(TicketCerradoTest, ARealPdfUnderTheSpoolCarriesTheQr)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) no está instalado";
    QTemporaryDir spool;
    RawPrinter::shared().configure(
        { { QStringLiteral("Laser"), QStringLiteral("spool:") + spool.path() } });
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Laser;LPT1' WHERE IdDepartamento "
                       "= 1;"
                       "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas) "
                       "VALUES (1, 'Laser;LPT1', 1, 0)"));
    ticket4711();
    sql(QStringLiteral("UPDATE Tira SET SerieTicket = 'FS';"
                       "INSERT INTO VERIFACTU_ENVIOS (departamento, Factura, UrlValidate) VALUES "
                       "(1, 'FS4711', 'https://aeat.es/ValidarQR?numserie=FS4711')"));
    Param.lActivadoConexionVeriFactu = 1;
    LlamadaTicketCerrado l = llamada(1, 4711);
    const Status st = ImprimeTicketCerrado(l);
    RawPrinter::shared().configure({});
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    QStringList pdfs;
    QDirIterator it(
        spool.path(), { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pdfs << it.next();
    ASSERT_EQ(pdfs.size(), 1);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdfs[0], spool.filePath(QStringLiteral("hoja")) });
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage pagina(spool.filePath(QStringLiteral("hoja.png")));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_EQ(test::leeQr(pagina), QStringList { "https://aeat.es/ValidarQR?numserie=FS4711" });
}

KUZ_INSTANTIATE_DB_TEST(TicketCerradoTest);

} // namespace
