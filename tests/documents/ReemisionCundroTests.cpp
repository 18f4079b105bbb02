// The page copy of a closed ticket in the lImpresionCundro layout, drawn on the recording device:
// the texts with their columns, the totals pushed down to the profile's page length, the
// payments aligned to the total, the switches that take parts away.
#include "documents/ReemisionCundro.h"

#include "documents/RutinasReemision.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/Dialogos.h"

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/DbFixture.h"
#include "support/DesgloseImpreso.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::documents;

namespace {

// Department 1: 10 % VAT included, euros; 2: 10 % added, euros; 3: 10 % included, pesetas;
// 4: included, dollars. Each has cash (1), card (2), room (3) and invitation (4).
class ReemisionCundroTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, IdCodIVA, IVA, Moneda) VALUES "
            "(1, 1, 10, 'EUR'), (2, 0, 10, 'EUR'), (3, 1, 10, 'PTA'), (4, 1, 10, 'USD');"));
        for (int d = 1; d <= 4; ++d)
            sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                               "Descripcion, Tipo) VALUES (%1, 1, 'Efectivo', 0), "
                               "(%1, 2, 'Tarjeta', 1), (%1, 3, 'Habitación', 2), "
                               "(%1, 4, 'Invitación', 3)")
                    .arg(d));
        for (QString *s : { &Param.lRestPelmok, &Param.lTavon, &Param.lWostrin, &Param.lMuestraPta,
                 &Param.lAlemán, &Param.lImprimeEMF })
            *s = QStringLiteral("0");
        Param.lImpresionCundro = QStringLiteral("2");
        Param.lGracias = QStringLiteral("1");
        Param.cImpuesto = QStringLiteral("IVA ");
        Param.lTamañoLetraLaser = QStringLiteral("9");
        Perfil = PerfilImpresora();
        nCambioEuro = 0;
        lIdiomaActual = 1;
        Clock::set(QDateTime(QDate(2026, 4, 2), QTime(10, 30)));
        nuevaHoja();
    }
    // A fresh recording device: 0.2 cm a character, 0.4 cm a line.
    void nuevaHoja()
    {
        m_hoja = std::make_unique<RegistroPagina>();
        m_hoja->setAnchoCaracter(0.2);
        m_hoja->setAltoLinea(0.4);
    }
    void TearDown() override
    {
        Clock::reset();
        Perfil = PerfilImpresora();
        ReiniciaImpresionPagina();
        DbTest::TearDown();
    }

    // A line of ticket `ticket` on 31-03-2026 with the ticket's own values `pagos`
    // (Fp0, Imp0, Fp1, Imp1, Dto, DtoClub, Tips).
    void linea(int dpto, int secuencia, int ticket, const QString &desc, double unidades,
        const QString &precio, const QString &pagos = QStringLiteral("1, 0, 0, 0, 0, 0, 0"),
        const QString &atributo = {}, const QDate &fecha = QDate(2026, 3, 31))
    {
        sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Comensales, "
                           "Camarero, Categoria, Codigo, \"Desc\", Unidades, Importe, N_Tiquet, "
                           "Albaran, Fecha, Hora, FechaHotel, Atributo, Fp0, Imp0, Fp1, Imp1, Dto, "
                           "DtoClub, Tips) VALUES (%1, '12', %2, 2, 7, 1, %2, '%3', %4, %5, %6, 0, "
                           "'%7', '23:59:00', '%7', '%8', %9)")
                .arg(dpto)
                .arg(secuencia)
                .arg(desc)
                .arg(unidades)
                .arg(precio)
                .arg(ticket)
                .arg(fecha.toString(Qt::ISODate), atributo, pagos));
    }

    // The document as the history reader hands it: its rows of the date and its grouped lines.
    ticket::DocumentoCerrado documento(
        int dpto, int ticket, const QDate &fecha = QDate(2026, 3, 31))
    {
        ticket::DocumentoCerrado d;
        const QVariantList p { dpto, ticket, fecha };
        auto filas
            = db().query(QStringLiteral("SELECT * FROM TiraZ WHERE Departamento = ? AND "
                                        "N_Tiquet = ? AND FechaHotel = ? ORDER BY Secuencia"),
                p);
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        auto lineas = db().query(
            QStringLiteral("SELECT Departamento, MIN(Secuencia) AS PrimeroDeSecuencia, Mesa, "
                           "\"Desc\", Categoria, Codigo, SUM(Unidades) AS SumaDeUnidades, Importe, "
                           "Atributo FROM TiraZ WHERE Departamento = ? AND N_Tiquet = ? AND "
                           "FechaHotel = ? GROUP BY Departamento, Mesa, \"Desc\", Categoria, "
                           "Codigo, Importe, N_Tiquet, Atributo, FechaHotel "
                           "ORDER BY MIN(Secuencia)"),
            p);
        EXPECT_TRUE(lineas.ok()) << lineas.error().toStdString();
        d.filas = std::move(*filas);
        d.lineas = std::move(*lineas);
        d.numero = ticket;
        return d;
    }

    // Draws ticket 15 of `dpto`; the drawn texts as "x|text" ("TD" texts at their right edge),
    // the empty ones as "".
    QStringList dibuja(int dpto, int ticket = 15)
    {
        const Status st = DibujaTicketLaserCundro(*m_hoja, documento(dpto, ticket), dpto, ticket);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        QStringList out;
        for (const TextoRegistrado &t : m_hoja->textos()) {
            if (t.texto.isEmpty()) {
                out << QString();
                continue;
            }
            const double x = t.alineacion == u"TD" ? t.x + t.ancho : t.x;
            out << QString::number(x, 'f', 1) + u'|' + t.texto;
        }
        return out;
    }
    // A list as gtest shows it in a failure: one text a line.
    static std::string r(const QStringList &l) { return l.join(u'\n').toStdString(); }
    static QStringList llenos(const QStringList &textos)
    {
        QStringList out;
        for (const QString &t : textos)
            if (!t.isEmpty())
                out << t;
        return out;
    }

    std::unique_ptr<RegistroPagina> m_hoja;
};

const QString k80 = QString(80, u' ');

// A ticket of two lines at 10 % VAT included, paid in cash, as the page shows it whole.
TEST_P(ReemisionCundroTest, TheWholeCopyOfAVatIncludedTicket)
{
    // 6,00 gross, 5,4545 net: the cash slot prints 6,00.
    const QString pagos = QStringLiteral("1, 5.4545, 0, 0, 0, 0, 0");
    linea(1, 1, 15, QStringLiteral("Caña"), 2, QStringLiteral("1.50"), pagos);
    linea(1, 2, 15, QStringLiteral("Tapa de O''Neil con su nombre largo"), 1,
        QStringLiteral("3.00"), pagos, QStringLiteral("sin sal"));
    const QStringList esperado {
        "0.0|" + k80 + "15       ",
        "0.0|" + k80 + "02/04/2026  ",
        "0.0|" + k80 + "Mesa: 12   ",
        "0.0|Mesa      :   12         31-03-2026 / 23:59",
        "0.0|Camarero  :    7",
        "0.0|Uni Descripción                  " + QString(20, u' ') + "                 Eur.",
        "0.0|2 Caña                     ",
        "8.0|3,00",
        "0.0|1 Tapa de O'Neil con su nom",
        "8.0|3,00",
        "0.0|    sin sal                  ",
        "8.0|0,55",
        "8.0|6,00",
        "0.0|     Forma de Pago: Efectivo  : " + QString(17, u' ') + "6,00",
        "0.0|               GRACIAS POR SU VISITA",
    };
    // The size the header block leaves is not the copy's.
    m_hoja->setFuente({ QStringLiteral("Tahoma"), 14 });
    const QStringList textos = dibuja(1);
    EXPECT_EQ(r(llenos(textos)), r(esperado));
    EXPECT_EQ(m_hoja->textos().front().fuente.tamano, 9);
    EXPECT_EQ(m_hoja->reglas().size(), 3u) << "under the waiter, the heading and the lines";
    // The total in the large size, the VAT in the page's.
    const auto &t = m_hoja->textos();
    const auto total = std::find_if(t.rbegin(), t.rend(),
        [](const TextoRegistrado &x) { return x.texto == u"6,00" && x.alineacion == u"TD"; });
    ASSERT_NE(total, t.rend());
    EXPECT_EQ(total->fuente.tamano, 15);
    EXPECT_EQ(m_hoja->fuente().tamano, 9) << "the size is put back";
}

// The form's tax is the rest of the total over the base to the cent, as the fiscal records
// declare it: 10,40 at 21 % has 1,80 of tax, not 1,81, and 0,72 has 0,12, not 0,13.
TEST_P(ReemisionCundroTest, TheTaxIsWhatTheFiscalSplitLeaves)
{
    for (const test::CasoDesglose &c : test::kCasosDesglose) {
        SCOPED_TRACE(std::string(c.total) + " at " + std::to_string(c.tasa) + " %");
        sql(QStringLiteral("DELETE FROM TiraZ"));
        auto tasa
            = db().exec(QStringLiteral("UPDATE Departamentos SET IVA = ? WHERE IdDepartamento = 1"),
                { c.tasa });
        ASSERT_TRUE(tasa.ok()) << tasa.error().toStdString();
        nuevaHoja();
        for (int i = 1; i <= c.lineas; ++i)
            linea(1, i, 15, QStringLiteral("Menú"), 1, test::PrecioLinea(c).toSqlText());
        const QStringList textos = llenos(dibuja(1));
        const Importe total = *Importe::fromText(QString::fromLatin1(c.total));
        const QString enTotal = QStringLiteral("8.0|") + total.toString(2, true);
        // The last line, the tax, then the total in the large size.
        const qsizetype grande = textos.lastIndexOf(enTotal);
        ASSERT_GE(grande, 2) << r(textos);
        EXPECT_EQ(
            textos.at(grande - 2), QStringLiteral("8.0|") + test::PrecioLinea(c).toString(2, true))
            << r(textos);
        const data::BaseCuota fiscal = data::DesglosaIva(total, 1 + c.tasa / 100.0);
        EXPECT_EQ(textos.at(grande - 1), QStringLiteral("8.0|") + fiscal.cuota.toString(2, true))
            << r(textos);
    }
}

// The totals pushed down to the profile's page length: n printed lines and attributes, then
// nImpLineas - n + 1 empty lines before the VAT; none once the lines fill the page.
TEST_P(ReemisionCundroTest, TotalsPushedDownToThePageLength)
{
    struct Caso
    {
        int lineas;
        QString atributo;
        int nImpLineas;
        int vacias;
    };
    const Caso casos[] = { { 3, {}, 10, 8 }, { 2, QStringLiteral("poco hecho"), 10, 8 },
        { 10, {}, 10, 0 }, { 3, {}, 0, 0 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lineas * 100 + c.nImpLineas);
        sql(QStringLiteral("DELETE FROM TiraZ"));
        nuevaHoja();
        for (int i = 1; i <= c.lineas; ++i)
            linea(1, i, 15, QStringLiteral("Plato %1").arg(i), 1, QStringLiteral("11.00"),
                QStringLiteral("1, 0, 0, 0, 0, 0, 0"), i == 1 ? c.atributo : QString());
        Perfil.nImpLineas = qint16(c.nImpLineas);
        const QStringList textos = dibuja(1);
        // From the amount of the last line to the VAT of the total.
        const QString ultima = QStringLiteral("8.0|11,00");
        const int desde = int(textos.lastIndexOf(ultima));
        const QString iva
            = QStringLiteral("8.0|") + QString::number(c.lineas) + QStringLiteral(",00");
        const int hasta = int(textos.indexOf(iva, desde + 1));
        ASSERT_GT(hasta, desde) << r(textos);
        EXPECT_EQ(hasta - desde - 1, c.vacias);
    }
}

// The payment slots by the department's VAT mode and currency: the amount aligned to the
// total by one cent, the slots a VAT-included ticket leaves out, the text lines of pesetas, the
// authorisation of an invitation.
TEST_P(ReemisionCundroTest, PaymentsBySlotKindAndCurrency)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        QString pagos; // Fp0, Imp0, Fp1, Imp1, Dto, DtoClub, Tips
        int nImpLineas;
        QStringList esperado; // the texts after the totals
        const char *brutos = nullptr; // the gross the charge stored ("Imp0Iva = 4.94")
    };
    const QString fp = QStringLiteral("0.0|     Forma de Pago: ");
    const Caso casos[] = {
        { "cash a cent short prints the total", 1, "1, 9.08, 0, 0, 0, 0, 0", 10,
            { fp + "Efectivo  : ", "8.0|10,00" } },
        { "cash a cent over prints the total", 1, "1, 9.10, 0, 0, 0, 0, 0", 10,
            { fp + "Efectivo  : ", "8.0|10,00" } },
        { "two cents short stay", 1, "1, 9.07, 0, 0, 0, 0, 0", 10,
            { fp + "Efectivo  : ", "8.0|9,98" } },
        { "a card after a room slot is left out", 1, "3, 4.50, 2, 4.59, 0, 0, 0", 0,
            { fp + "Habitación: ", "9.8|4,95" } },
        { "added VAT lists every cash slot", 2, "1, 5.00, 2, 5.00, 0, 0, 0", 0,
            { fp + "Efectivo  : ", "9.0|5,50", fp + "Tarjeta   : ", "9.0|5,50" } },
        { "an invitation with its authorisation", 2, "4, 10.00, 0, 0, 0, 0, 0", 0,
            { fp + "Invitación:", "9.0|11,00", "0.0|Aut  " } },
        { "pesetas are text lines", 3, "3, 9.09, 0, 0, 0, 0, 0", 0,
            { fp + "Hab./Sal.      :" + QString(19, u' ') + "10" } },
        { "another currency prints the first cash slot as stored", 4, "1, 9.09, 0, 0, 0, 0, 0", 0,
            { fp + "Efectivo  : " + QString(17, u' ') + "9,09" } },
        // The slot as charged, not its net with the VAT again (4,50 x 1,1, 112,55 x 1,1).
        { "VAT included: a room as charged", 1, "3, 4.50, 0, 0, 0, 0, 0", 0,
            { fp + "Habitación: ", "9.8|4,94" }, "Imp0Iva = 4.94" },
        { "added VAT: cash as charged", 2, "1, 112.55, 0, 0, 0, 0, 0", 0,
            { fp + "Efectivo  : ", "9.0|123,80" }, "Imp0Iva = 123.80" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraZ"));
        nuevaHoja();
        linea(c.dpto, 1, 15, QStringLiteral("Menú"), 1, QStringLiteral("10.00"), c.pagos);
        if (c.brutos)
            sql(QStringLiteral("UPDATE TiraZ SET %1").arg(QLatin1String(c.brutos)));
        Perfil.nImpLineas = qint16(c.nImpLineas);
        Param.lGracias = QStringLiteral("0");
        const QStringList textos = llenos(dibuja(c.dpto));
        int i = 0;
        while (i < textos.size() && !textos[i].contains(u"Forma de Pago"))
            ++i;
        EXPECT_EQ(r(textos.mid(i)), r(c.esperado));
    }
}

// What lImpresionCundro "1" and lRestPelmok take away or add, the greetings, a free menu line
// under lTavon, and the line and totals of a department in another currency.
TEST_P(ReemisionCundroTest, SwitchesOfTheLayout)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *cundro;
        const char *pelmok;
        const char *gracias;
        const char *aleman;
        const char *tavon;
        QStringList hay;
        QStringList falta;
        size_t reglas;
    };
    const QString gracias = QStringLiteral("0.0|               GRACIAS POR SU VISITA");
    const QString danke = QStringLiteral("0.0|    DANKE FÜR IHREN BESUCH");
    const QString catalan = QStringLiteral("0.0|    GRÀCIES PER LA SEVA VISITA");
    const QString mesa = QStringLiteral("0.0|Mesa      :   12         31-03-2026 / 23:59");
    const QString pelmok = QStringLiteral("0.0|Unidad   Descripción                ")
        + QString(20, u' ') + QStringLiteral("       Euros.");
    const QString carta = QStringLiteral("0.0|1 Carta del día            ");
    const Caso casos[] = {
        { "bare", 1, "1", "0", "1", "1", "0", {}, { mesa, gracias, danke, carta }, 0 },
        { "bare with its headings", 1, "1", "1", "1", "0", "0", { pelmok }, { mesa }, 0 },
        { "labels, Spanish and German", 1, "2", "0", "1", "1", "0", { mesa, gracias, danke },
            { catalan }, 3 },
        { "Catalan only", 1, "2", "0", "2", "1", "0", { catalan }, { gracias, danke }, 3 },
        { "no greeting", 1, "2", "0", "0", "1", "0", {}, { gracias, catalan }, 3 },
        { "a free menu under lTavon", 1, "2", "0", "0", "0", "1", { carta, "8.0|0,00" }, {}, 3 },
        { "dollars print no lines nor totals", 4, "2", "0", "1", "0", "0", { mesa, gracias },
            { "0.0|1 Caña                     ", "8.0|3,00" }, 3 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraZ"));
        nuevaHoja();
        linea(c.dpto, 1, 15, QStringLiteral("Caña"), 1, QStringLiteral("3.00"));
        linea(c.dpto, 2, 15, QStringLiteral("Carta del día"), 1, QStringLiteral("0"));
        Param.lImpresionCundro = QString::fromLatin1(c.cundro);
        Param.lRestPelmok = QString::fromLatin1(c.pelmok);
        Param.lGracias = QString::fromLatin1(c.gracias);
        Param.lAlemán = QString::fromLatin1(c.aleman);
        Param.lTavon = QString::fromLatin1(c.tavon);
        const QStringList textos = dibuja(c.dpto);
        for (const QString &t : c.hay)
            EXPECT_TRUE(textos.contains(t)) << t.toStdString();
        for (const QString &t : c.falta)
            EXPECT_FALSE(textos.contains(t)) << t.toStdString();
        EXPECT_EQ(m_hoja->reglas().size(), c.reglas);
    }
}

// The totals of each VAT mode with a percentage, a club discount and tips; pesetas as text.
TEST_P(ReemisionCundroTest, TotalsDiscountsAndTips)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        QString pagos; // Fp0, Imp0, Fp1, Imp1, Dto, DtoClub, Tips
        QStringList totales; // from the rule under the lines to the payments
    };
    const QString b13 = QString(13, u' ');
    const QString b11 = QString(11, u' ');
    const QString descuento = "0.0|" + b11 + "         Descuento :10,00%";
    // Without payments the ticket's own total is summed up as a receipt does it.
    const QString porcentaje = "0.0|" + b11 + "IVA   (10,00%)";
    const Caso casos[] = {
        // 30,00 less 3,00 off the total, as charged: 27,00 with 2,45 of VAT in it. Under the
        // lines as sold, with no base between, the discount is the gross one (not the net 2,73).
        { "included with 10 %", 1, "1, 0, 0, 0, 10, 0, 0",
            { "0.0|" + k80 + "Descuento :" + QString(17, u' ') + "-3,00", "8.0|2,45", "8.0|27,00",
                "0.0| " + b11 + "Euro  IVA      Incl.:" + QString(17, u' ') + "27,00", porcentaje,
                descuento } },
        { "included with a club discount", 1, "1, 0, 0, 0, 0, 1.00, 0",
            { "8.0|" + k80 + "Dto. Club :" + QString(17, u' ') + "1,00 -", "8.0|2,63", "8.0|28,90",
                "0.0| " + b11 + "Euro  IVA      Incl.:" + QString(17, u' ') + "28,90",
                porcentaje } },
        { "added with 10 % and tips", 2, "1, 0, 0, 0, 10, 0, -1.50",
            { "0.0|" + b13 + "Descuento :-3,00", "0.0|" + b13 + "Subtotal:", "9.8|27,00",
                "0.0|" + b13 + "IVA 10%:", "9.8|2,70", "0.0|" + b13 + "Total Euros.:", "9.8|29,70",
                "0.0|" + b11 + "Sub   Total       :" + QString(17, u' ') + "27,00",
                "0.0|" + b11 + "IVA   (10,00%)     :" + QString(17, u' ') + "2,70",
                "0.0| " + b11 + "Euro  IVA       Incl. :" + QString(16, u' ') + "29,70", descuento,
                "0.0|" + b11 + "Otros Servicios   : -1,50" } },
        { "pesetas with a club discount", 3, "1, 0, 0, 0, 0, 2, 0",
            { "8.0|" + k80 + "Dto. Club :" + QString(17, u' ') + "2,00 -",
                "0.0|" + QString(10, u' ') + "Total Pts IVA    Inc:" + QString(19, u' ') + "28",
                "0.0|" + QString(10, u' ') + QString(42, QChar(0x2500)),
                "0.0| " + b11 + "Pts  IVA      Incl.:" + QString(20, u' ') + "28", porcentaje } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraZ"));
        nuevaHoja();
        for (int i = 1; i <= 10; ++i)
            linea(c.dpto, i, 15, QStringLiteral("Plato %1").arg(i), 1, QStringLiteral("3.00"),
                c.pagos);
        Param.lGracias = QStringLiteral("0");
        const QStringList textos = llenos(dibuja(c.dpto));
        // After the last line (and its amount, in euros).
        int desde = int(textos.size()) - 1;
        while (desde >= 0 && !textos[desde].contains(u"Plato 10"))
            --desde;
        ASSERT_GE(desde, 0) << r(textos);
        if (c.dpto != 3)
            ++desde;
        EXPECT_EQ(r(textos.mid(desde + 1)), r(c.totales));
    }
}

// The logo: lRutaImagenEMF at the sheet's origin in lAnchoImagenEMF × lAltoImagenEMF cm; a
// picture that cannot be read, or lImprimeEMF off, draws nothing.
TEST_P(ReemisionCundroTest, TheLogoAtTheSheetsOrigin)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(png));
    const QString roto = dir.filePath(QStringLiteral("roto.emf"));
    {
        QFile f(roto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una imagen");
    }
    nMargenIzquierdo = 2;
    struct Caso
    {
        const char *emf;
        QString ruta;
        size_t imagenes;
    };
    // A relative path is the program folder's.
    QDir(Paths::programFolder()).mkpath(QStringLiteral("imagenes"));
    ASSERT_TRUE(
        imagen.save(QDir(Paths::programFolder()).filePath(QStringLiteral("imagenes/logo.png"))));
    const Caso casos[] = { { "1", png, 1 }, { "0", png, 0 }, { "1", roto, 0 },
        { "1", QStringLiteral("imagenes/logo.png"), 1 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ruta.toStdString() + c.emf);
        nuevaHoja();
        Param.lImprimeEMF = QString::fromLatin1(c.emf);
        Param.lRutaImagenEMF = c.ruta;
        Param.lAnchoImagenEMF = QStringLiteral("4,5");
        Param.lAltoImagenEMF = QStringLiteral("2");
        DibujaLogoCundro(*m_hoja);
        ASSERT_EQ(m_hoja->imagenes().size(), c.imagenes);
        if (c.imagenes == 0)
            continue;
        const ImagenRegistrada &i = m_hoja->imagenes().front();
        EXPECT_EQ(i.x, 0);
        EXPECT_EQ(i.y, 0);
        EXPECT_EQ(i.ancho, 4.5);
        EXPECT_EQ(i.alto, 2);
        EXPECT_EQ(i.imagen.pixelColor(0, 0), QColor(Qt::red));
    }
}

KUZ_INSTANTIATE_DB_TEST(ReemisionCundroTest);

// The routine from the reprint table: the window's department, date and printer, a PDF in the
// spool read back with pdftotext.
class ReemiteCundroTest : public ReemisionCundroTest
{
protected:
    void SetUp() override
    {
        ReemisionCundroTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_carpeta.isValid());
        sql(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, "
                           "Cabecera1) VALUES (1, 'Tickets;USB01', 1, 0, '\"Bar O''Neil\"')"));
        RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() } });
        Param.lLaser = QStringLiteral("0");
        Param.lImpresoraPred = QStringLiteral("0");
        registraReemision();
        Modal::script([this](QDialog &d) {
            m_dialogos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
        ReemisionCundroTest::TearDown();
    }
    QString cola() const { return m_carpeta.filePath(QStringLiteral("cola")); }
    QStringList pdfs() const
    {
        return QDir(cola()).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
    }
    void reemite(const QString &dpto, int ticket = 15, const QDate &fecha = QDate(2026, 3, 31))
    {
        PeticionReemision p;
        p.tiquet = ticket;
        p.seleccion.cCodDpto = dpto;
        p.seleccion.cDpto = dpto.isEmpty() ? QStringLiteral("Todos") : QStringLiteral("Bar");
        p.seleccion.cFecha = fecha;
        p.seleccion.cFechaFin = fecha;
        p.seleccion.cImp = QStringLiteral("Tickets;USB01");
        llamaRutinaReemision(kReemiteTicketLaserCundro, nullptr, p);
    }

    QTemporaryDir m_carpeta;
    QStringList m_dialogos;
};

// Number 15 was used on two hotel dates: the copy of the window's date prints that document's
// table, lines and payment, never the other's; the header block comes first on the page.
TEST_P(ReemiteCundroTest, TheTicketOfTheWindowsDateWhole)
{
    // The other date's document has the lower Secuencia: read first by number alone.
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Camarero, Categoria, "
                       "Codigo, \"Desc\", Unidades, Importe, N_Tiquet, Albaran, Fecha, Hora, "
                       "FechaHotel, Fp0, Imp0) VALUES (1, '7', 1, 3, 1, 9, 'Vermut', 1, 4.40, 15, "
                       "0, '2026-03-30', '13:00:00', '2026-03-30', 2, 4)"));
    linea(1, 2, 15, QStringLiteral("Caña"), 2, QStringLiteral("1.50"),
        QStringLiteral("1, 2.7273, 0, 0, 0, 0, 0"));
    Param.lLaser = QStringLiteral("0"); // the header is drawn on the page all the same
    reemite(QStringLiteral("1"));
    EXPECT_TRUE(m_dialogos.isEmpty()) << test::lista(m_dialogos);
    ASSERT_EQ(pdfs().size(), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
            QDir(cola()).filePath(pdfs().first()), QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *esta : { "Bar O'Neil", "Mesa : 12 31-03-2026 / 23:59", "2 Caña", "3,00",
             "Efectivo", "GRACIAS POR SU VISITA" })
        EXPECT_TRUE(texto.simplified().contains(QString::fromUtf8(esta))) << esta << " en\n"
                                                                          << texto.toStdString();
    for (const char *falta : { "Vermut", "4,40", "Tarjeta", "Mesa : 7" })
        EXPECT_FALSE(texto.simplified().contains(QString::fromUtf8(falta))) << falta;
    EXPECT_LT(texto.indexOf(QStringLiteral("Bar O'Neil")), texto.indexOf(QStringLiteral("Caña")));
}

// No department, a ticket not on the window's date, a profile missing: what each prints.
TEST_P(ReemiteCundroTest, WhatPrintsWithoutADepartmentTicketOrProfile)
{
    linea(1, 1, 15, QStringLiteral("Caña"), 1, QStringLiteral("1.50"));
    reemite(QString());
    EXPECT_EQ(m_dialogos, QStringList { QStringLiteral("KUZ: Debes seleccionar un Departamento") });
    EXPECT_TRUE(pdfs().isEmpty());

    m_dialogos.clear();
    reemite(QStringLiteral("1"), 15, QDate(2026, 4, 1));
    EXPECT_TRUE(m_dialogos.isEmpty()) << test::lista(m_dialogos);
    EXPECT_TRUE(pdfs().isEmpty()) << "the ticket is found before any page is begun";

    // A printer without a profile: its notice, and the copy all the same.
    sql(QStringLiteral("DELETE FROM Impresoras"));
    reemite(QStringLiteral("1"));
    ASSERT_EQ(m_dialogos.size(), 1);
    EXPECT_TRUE(m_dialogos.front().contains(u"no está definida")) << test::t(m_dialogos);
    EXPECT_EQ(pdfs().size(), 1);
}

KUZ_INSTANTIATE_DB_TEST(ReemiteCundroTest);

} // namespace
