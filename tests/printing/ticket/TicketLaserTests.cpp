// The paid ticket on a page printer in its three forms: the recording device for what each form
// draws where, one real PDF per form in a spool folder read back through pdftotext.
#include "printing/ticket/TicketLaser.h"

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::ticket;

namespace {

// A hotel whose every room, even none, has a guest.
class HotelConHuesped : public test::EnlaceHotelFalso
{
public:
    QString NombreHuespedHabitacion(const QVariant &, int) override
    {
        return QStringLiteral("Ana Ruiz");
    }
};

// Department 1: VAT included at 10 %, euros, four kinds of payment method. Department 2: VAT
// included at 21 %, its own cash method 5. Department 3: 10 % added on top. Ticket 4711 of
// department 1 has 2 x 5,00 and 1 x 3,30 (13,30), paid in cash.
class TicketLaserTest : public test::DbTest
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
            "(3, 0, 10, 'EUR', 100, 10), (4, 1, 10, 'PTA', 1, 1);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "ImprimePieTicket) VALUES (1, 1, 'Efectivo', 0, 1), (1, 2, 'Tarjeta de crédito', 1, "
            "0), (1, 3, 'Habitación', 2, 0), (1, 4, 'Invitación', 3, 0), (2, 5, 'Contado dos', 0, "
            "0), (3, 1, 'Efectivo', 0, 0), (3, 3, 'Habitación', 2, 0), (4, 1, 'Efectivo', 0, 0);"
            "INSERT INTO Categorias (IdCategoria, Descripcion, Orden) VALUES (1, 'Bebidas', 2), "
            "(2, 'Cocina', 1);"
            "UPDATE BloquesCliente SET CalleIzq = 'C/ Mayor, 1' WHERE Bloque = 0"));
        // Every switch the forms read, off.
        for (QString *s : { &Param.lImprimeEMF, &Param.lRutaImagenPieTicket,
                 &Param.lBandejaImpresion, &Param.lImpresoraPred, &Param.lTavon, &Param.lRestPelmok,
                 &Param.lNoMuestraPrecioArticuloa0, &Param.lWostrin, &Param.lMuestraPta,
                 &Param.lGracias, &Param.lAlemán, &Param.lFirma, &Param.lTarjetaAbonado,
                 &Param.lRutaFicheroPie, &Param.lImpresionCundro,
                 &Param.lOrdenarArticulosTicketxOrden, &Param.lOrdenaArticulosxFamiliaOrden })
            *s = QStringLiteral("0");
        Param.cImpuesto = QStringLiteral("IVA ");
        Param.lTamañoLetraLaser = QStringLiteral("9");
        Param.PreFacturaTexto = QStringLiteral("0");
        Param.lBlentaFactura = 0;
        Param.lTiquetLaserEstrecho = 0;
        Param.lImpresionVOSKEL = 0;
        Clock::set(QDateTime(QDate(2026, 12, 30), QTime(10, 15)));
        lIdiomaActual = 1;
        nuevaHoja();
    }
    void TearDown() override
    {
        ReiniciaImpresionPagina();
        ReiniciaPerfilImpresora();
        Clock::reset();
        lLeeDeTemporal = false;
        DbTest::TearDown();
    }

    // A document row with one line and the columns given.
    void fila(int dpto, int secuencia, int ticket, int albaran, const QString &desc,
        double unidades, const QString &precio, const QString &columnas = {},
        const QString &valores = {})
    {
        sql(QStringLiteral(
            "INSERT INTO Tira (Departamento, Mesa, Secuencia, Comensales, Camarero, Categoria, "
            "Codigo, \"Desc\", Unidades, Importe, N_Tiquet, Albaran, Edo, Fecha, Hora%1) VALUES "
            "(%2, 'B-12', %3, 2, 7, 1, %3, '%4', %5, %6, %7, %8, 'Cobrado', '2026-12-18', "
            "'21:30:00'%9)")
                .arg(columnas)
                .arg(dpto)
                .arg(secuencia)
                .arg(desc)
                .arg(unidades)
                .arg(precio)
                .arg(ticket)
                .arg(albaran)
                .arg(valores));
    }
    // Ticket 4711 of department 1 with the slot columns given.
    void ticket4711(const QString &columnas = QStringLiteral(", Fp0, Imp0"),
        const QString &valores = QStringLiteral(", 1, 12.09"))
    {
        fila(1, 1, 4711, 0, QStringLiteral("Caña"), 2, QStringLiteral("5.00"), columnas, valores);
        fila(1, 2, 4711, 0, QStringLiteral("Tapa"), 1, QStringLiteral("3.30"), columnas, valores);
    }

    static LlamadaTicketLaser llamada(int dpto, int ticket, int albaran = 0)
    {
        LlamadaTicketLaser l;
        l.IdDepartamento = dpto;
        l.nNumTiquet = ticket;
        l.nTiquetSeleccion = ticket;
        l.nNumAlbaran = albaran;
        return l;
    }

    void dibuja(FormaTicketLaser forma, LlamadaTicketLaser l)
    {
        nuevaHoja();
        const Status st = DibujaTicketLaser(hoja(), forma, l);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        m_devuelto = l.nNumTiquet;
    }
    void dibuja(FormaTicketLaser forma = FormaTicketLaser::Defecto)
    {
        dibuja(forma, llamada(1, 4711));
    }

    // Every printed line in order: its texts as "text@x" (left edge) or "text@>x" (right edge),
    // joined by " | "; an empty line is "". x rounded to the millimetre.
    QStringList lineas() const
    {
        QStringList out;
        double y = -1;
        QStringList actual;
        bool hay = false;
        const auto cierra = [&] {
            if (hay)
                out << actual.join(QStringLiteral(" | "));
            actual.clear();
        };
        for (const TextoRegistrado &t : hoja().textos()) {
            if (!hay || std::abs(t.y - y) > 1e-6) {
                cierra();
                y = t.y;
                hay = true;
            }
            if (t.texto.isEmpty())
                continue;
            const bool derecha = t.alineacion == u"TD";
            const double x = std::round((derecha ? t.x + t.ancho : t.x) * 10) / 10;
            actual << QStringLiteral("%1@%2%3")
                          .arg(t.texto, derecha ? QStringLiteral(">") : QString())
                          .arg(x);
        }
        cierra();
        return out;
    }
    // The lines from the first one that starts with `inicio`, `n` of them.
    QStringList desde(const QString &inicio, int n) const
    {
        const QStringList l = lineas();
        for (int i = 0; i < l.size(); ++i)
            if (l[i].startsWith(inicio))
                return l.mid(i, n);
        return { QStringLiteral("<no line starts with ") + inicio + u'>' };
    }
    QString lineaCon(const QString &texto) const
    {
        for (const QString &l : lineas())
            if (l.contains(texto))
                return l;
        return QStringLiteral("<none>");
    }
    int contadores()
    {
        return db()
            .scalar(QStringLiteral("SELECT SUM(Tiquet) + SUM(Albaran) FROM "
                                   "Departamentos"))
            .value()
            .toInt();
    }

    void nuevaHoja()
    {
        m_hoja = std::make_unique<RegistroPagina>();
        m_hoja->setAnchoCaracter(0.2);
        m_hoja->setAltoLinea(0.4);
    }
    RegistroPagina &hoja() const { return *m_hoja; }

    std::unique_ptr<RegistroPagina> m_hoja;
    int m_devuelto = 0;
};

QString subrayado()
{
    return QString(41, u'_') + QStringLiteral("@0");
}

// The heading of each form by lBlentaFactura, lTiquetLaserEstrecho and lRestPelmok, from the
// number line to the column heads.
TEST_P(TicketLaserTest, TheHeadingOfEachFormByItsSwitches)
{
    ticket4711();
    using F = FormaTicketLaser;
    const QString fijo10 = QString(10, u' ');
    const QString fijo50 = QString(50, u' ');
    struct Caso
    {
        const char *nombre;
        F forma;
        int blenta, estrecho;
        const char *pelmok;
        bool temporal;
        QString inicio;
        QStringList esperadas;
    };
    const Caso casos[] = {
        { "default", F::Defecto, 0, 0, "0", false, "Factura",
            { "Factura: 4711@0 | Camarero: 7@3.5 | Paxs: 2@>7.5",
                "Mesa: B-12@0 | 18-12-2026@3.5 | 21:30@>7.5",
                "Uni@0 | Descripción@1 | P/U@7.3 | Euros@8.5" } },
        { "default, narrow", F::Defecto, 0, 1, "0", false, "Factura",
            { "Factura: 4711@0 | Camarero: 7@3 | Paxs: 2@>7",
                "Uni@0 | Descripción@1 | P/U@6.3 | Euros@7.5" } },
        { "default, invoice stationery", F::Defecto, 1, 0, "0", false, "Factura",
            { "Factura: 4711@0 | 30-12-2026 / 10:15@4.8", subrayado(),
                "Uni@0 | Descripción@1 | P/U@7.3 | Euros@8.5", subrayado() } },
        { "default, street line", F::Defecto, 0, 0, "1", false, "C/",
            { "C/ Mayor, 1@0 | 30-12-2026@5 | 10:15@>10",
                "Factura: 4711@0 | Camarero: 7@3.5 | Paxs: 2@>7.5",
                "Mesa: B-12@0 | 18-12-2026@3.5 | 21:30@>7.5",
                "Uni@0 | Descripción@1 | P/U@7 | Euros@8" } },
        { "second, after a charge", F::Segunda, 0, 0, "0", true, "",
            { fijo10 + "30/12/2026  @0 | " + fijo50 + "     4711@0", "",
                fijo10 + "B-12  @0 | " + fijo50 + "   2@0", "", "" } },
        { "second, narrow", F::Segunda, 0, 1, "0", false, fijo10 + "30/",
            { fijo10 + "30/12/2026  @0 | " + fijo50 + "     4711@0",
                "Camarero: 7@3 | Paxs: 2@>7" } },
        { "second, invoice stationery", F::Segunda, 1, 0, "1", false, "C/",
            { "C/ Mayor, 1@0 | 30-12-2026@5 | 10:15@>10",
                "Factura: 4711@0 | 30-12-2026 / 10:15@4.8", subrayado(),
                "Uni@0 | Descripción@1 | P/U@7 | Euros@8", subrayado() } },
        { "reprint", F::Reimpresion, 0, 0, "0", true, QString(80, u' ') + "4711",
            { QString(80, u' ') + "4711     @0", "", "", QString(80, u' ') + "30/12/2026  @0", "",
                QString(80, u' ') + "Mesa: B-12 @0", "", "", "",
                "Mesa      : B-12         18-12-2026 / 21:30@0", "Camarero  :    7@0",
                "Uni Descripción                  " + QString(20, u' ')
                    + "                 Eur.@0" } },
        { "reprint, wide head", F::Reimpresion, 0, 0, "1", true, "Camarero",
            { "Camarero  :    7@0",
                "Unidad   Descripción                " + QString(20, u' ') + "       Euros.@0" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lBlentaFactura = quint8(c.blenta);
        Param.lTiquetLaserEstrecho = quint8(c.estrecho);
        Param.lRestPelmok = QString::fromLatin1(c.pelmok);
        Param.lImpresionCundro = QStringLiteral("2");
        lLeeDeTemporal = c.temporal;
        dibuja(c.forma);
        if (c.inicio.isEmpty()) {
            // After a charge the cancellation text's empty line comes first.
            const QStringList l = lineas();
            const int i = int(l.indexOf(c.esperadas.first()));
            ASSERT_GT(i, 0) << l.join(u'\n').toStdString();
            EXPECT_EQ(l[i - 1], QString());
            EXPECT_EQ(l.mid(i, int(c.esperadas.size())), c.esperadas);
        } else {
            EXPECT_EQ(desde(c.inicio, int(c.esperadas.size())), c.esperadas);
        }
    }
}

// The lines: the three orders, the print filter (a zero price is left out unless lTavon and
// "CARTA"), a product not to be printed, an attribute line, fractional units, and the sums by
// NoAplicaDto on a VAT-exclusive ticket.
TEST_P(TicketLaserTest, TheLinesTheirOrderFilterAndSums)
{
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, NoImprimir) VALUES "
        "(1, 3, 'Pan', 1, 1)"));
    const QString cols = QStringLiteral(", Orden, Categoria, NoAplicaDto, Atributo");
    // Department 3, VAT added on top; Orden is the course, the family's Orden another order.
    const auto linea = [&](int s, const char *desc, double uds, const char *precio, int orden,
                           int familia, int noAplica, const char *atributo) {
        sql(QStringLiteral(
            "INSERT INTO Tira (Departamento, Mesa, Secuencia, Comensales, Camarero, Codigo, "
            "\"Desc\", Unidades, Importe, N_Tiquet, Albaran, Edo, Fp0, Imp0%1) VALUES (3, 'B-12', "
            "%2, 2, 7, %2, '%3', %4, %5, 9, 0, 'Cobrado', 1, 20, %6, %7, %8, %9)")
                .arg(cols)
                .arg(s)
                .arg(QString::fromUtf8(desc))
                .arg(uds)
                .arg(QString::fromLatin1(precio))
                .arg(orden)
                .arg(familia)
                .arg(noAplica)
                .arg(atributo ? QStringLiteral("'%1'").arg(QString::fromUtf8(atributo))
                              : QStringLiteral("NULL")));
    };
    linea(1, "Vino", 1, "4.00", 3, 1, 0, "Muy frío");
    linea(2, "Sopa", 0.5, "6.00", 1, 2, 1, nullptr);
    linea(3, "Pan", 2, "1.00", 2, 1, 0, nullptr);
    linea(4, "Menú a la carta", 1, "0", 4, 2, 0, nullptr);
    linea(5, "Agua", 1, "0", 5, 1, 0, nullptr);
    sql(QStringLiteral("UPDATE Tira SET Codigo = 3 WHERE \"Desc\" = 'Pan'"));
    struct Caso
    {
        const char *nombre;
        const char *porCurso, *porFamilia, *tavon;
        QStringList primeras; // the first text of each line, in order
    };
    const Caso casos[] = {
        { "entry order", "0", "0", "0", { "Vino", "Sopa", "Pan" } },
        { "course order", "1", "0", "0", { "Sopa", "Pan", "Vino" } },
        { "family order", "0", "1", "0", { "Sopa", "Vino", "Pan" } },
        { "lTavon's menu", "0", "0", "1", { "Vino", "Sopa", "Pan", "Menú a la carta" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lOrdenarArticulosTicketxOrden = QString::fromLatin1(c.porCurso);
        Param.lOrdenaArticulosxFamiliaOrden = QString::fromLatin1(c.porFamilia);
        Param.lTavon = QString::fromLatin1(c.tavon);
        dibuja(FormaTicketLaser::Defecto, llamada(3, 9));
        QStringList orden;
        for (const QString &l : lineas())
            for (const QString &d :
                { QStringLiteral("Vino"), QStringLiteral("Sopa"), QStringLiteral("Pan"),
                    QStringLiteral("Menú a la carta"), QStringLiteral("Agua") })
                if (l.contains(QStringLiteral("@1 | ").prepend(d.leftJustified(25)))
                    || l.endsWith(d.leftJustified(25) + QStringLiteral("@1")))
                    orden << d;
        EXPECT_EQ(orden, c.primeras);
    }
    EXPECT_EQ(lineaCon(QStringLiteral("Vino")),
        QStringLiteral("1@0 | %1@1 | 4,00@>8 | 4,00@>9.5")
            .arg(QStringLiteral("Vino").leftJustified(25)));
    EXPECT_EQ(lineaCon(QStringLiteral("Muy frío")),
        QStringLiteral("    %1@0").arg(QStringLiteral("Muy frío").leftJustified(25)));
    EXPECT_EQ(lineaCon(QStringLiteral("Sopa")),
        QStringLiteral("0,50@0 | %1@1 | 6,00@>8 | 3,00@>9.5")
            .arg(QStringLiteral("Sopa").leftJustified(25)));
    EXPECT_EQ(lineaCon(QStringLiteral("Pan")),
        QStringLiteral("2@0 | %1@1").arg(QStringLiteral("Pan").leftJustified(25)))
        << "no prices for a product not to be printed";
    // 4,00 + 2,00 take the discount; the soup's 3,00 does not, and shows negated.
    const QString b25(25, u' ');
    EXPECT_EQ(
        lineaCon(QStringLiteral("Dto Promo")), b25 + QStringLiteral("Dto Promo : @0 | -3,00@0"));
    EXPECT_EQ(
        lineaCon(QStringLiteral("Subtotal")), b25 + QStringLiteral("Subtotal  :@0 | 9,00@>9.5"));
}

// Both totals modes, with and without each discount.
TEST_P(TicketLaserTest, TotalsInBothModesWithEachDiscount)
{
    const QString b25(25, u' ');
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *dto, *club;
        QString desde;
        QStringList esperadas;
    };
    const Caso casos[] = {
        { "VAT added, no discount", 3, "0", "0", b25 + "Dto Promo",
            { b25 + "Dto Promo : @0 | 0,00@0", b25 + "Subtotal  :@0 | 13,30@>9.5",
                b25 + "IVA 10%:@0 | 1,33@>9.5", b25 + "Total Euros.:@0 | 14,63@>9.5" } },
        { "VAT added, 10 %", 3, "10", "0", b25 + "Descuento",
            { b25 + "Descuento 10 %@0 | -1,33@>9.5", b25 + "Dto Promo : @0 | 0,00@0",
                b25 + "Subtotal  :@0 | 11,97@>9.5" } },
        { "VAT added, club", 3, "0", "2.00", QString(20, u' ') + "Dto. Club",
            { QString(20, u' ') + "Dto. Club :2,00 -@0", b25 + "Dto Promo : @0 | 0,00@0",
                b25 + "Subtotal  :@0 | 11,30@>9.5" } },
        { "VAT included, no discount", 1, "0", "0", "Base Imp",
            { "Base Imp.:@1 | 12,09@>9.5", "IVA 10%:@1 | 1,21@>9.5",
                "Total Euros IVA  Incluido:@1 | 13,30@>9.5" } },
        { "VAT included, 10 %", 1, "10", "0", "Total Euros IVA 10",
            { "Total Euros IVA 10% Incluido@1 | 13,30@>8", "Base Imp.:@1 | 12,09@>8",
                "Descuento 10%:@1 | -1,21@>8", "Base Imp.:@1 | 10,88@>9.5",
                "IVA 10%:@1 | 1,09@>9.5", "Total Euros IVA  Incluido:@1 | 11,97@>9.5" } },
        { "VAT included, club", 1, "0", "2.00", "Dto. Club",
            { "Dto. Club :@0 | " + QString(17, u' ') + "2,00 -@>11", "Base Imp.:@1 | 10,09@>9.5",
                "IVA 10%:@1 | 1,01@>9.5", "Total Euros IVA  Incluido:@1 | 11,10@>9.5" } },
        // The club discount is lost when both apply.
        { "VAT included, both", 1, "10", "2.00", "Descuento",
            { "Descuento 10%:@1 | -1,21@>8", "Base Imp.:@1 | 10,88@>9.5" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        const QString v
            = QStringLiteral(", 1, 12.09, %1, %2").arg(QLatin1String(c.dto), QLatin1String(c.club));
        fila(c.dpto, 1, 9, 0, QStringLiteral("Caña"), 2, QStringLiteral("5.00"),
            QStringLiteral(", Fp0, Imp0, Dto, DtoClub"), v);
        fila(c.dpto, 2, 9, 0, QStringLiteral("Tapa"), 1, QStringLiteral("3.30"),
            QStringLiteral(", Fp0, Imp0, Dto, DtoClub"), v);
        dibuja(FormaTicketLaser::Defecto, llamada(c.dpto, 9));
        EXPECT_EQ(desde(c.desde, int(c.esperadas.size())), c.esperadas);
    }
}

// 20,95 less 10 % is charged 18,85 (the discount taken off the total, 2,10): the page prints that
// total, not one rebuilt from the net (18,86), and between the bases 19,05 and 17,14 the discount
// that leaves the base, 1,91.
TEST_P(TicketLaserTest, TheTotalIsTheChargedOneAndTheDiscountLeavesTheBase)
{
    fila(1, 1, 9, 0, QStringLiteral("Menú"), 1, QStringLiteral("20.95"),
        QStringLiteral(", Fp0, Imp0, Dto, DtoClub"), QStringLiteral(", 1, 17.14, 10, 0"));
    dibuja(FormaTicketLaser::Defecto, llamada(1, 9));
    EXPECT_EQ(desde(QStringLiteral("Total Euros IVA 10"), 6),
        QStringList({ "Total Euros IVA 10% Incluido@1 | 20,95@>8", "Base Imp.:@1 | 19,05@>8",
            "Descuento 10%:@1 | -1,91@>8", "Base Imp.:@1 | 17,14@>9.5", "IVA 10%:@1 | 1,71@>9.5",
            "Total Euros IVA  Incluido:@1 | 18,85@>9.5" }));

    // The reprint form prints no base: under the lines as sold the discount is the gross one,
    // 20,95 - 18,85, over the VAT and the total charged.
    sql(QStringLiteral("DELETE FROM Tira"));
    fila(1, 1, 9, 0, QStringLiteral("Menú"), 1, QStringLiteral("20.95"),
        QStringLiteral(", Fp0, Imp0, Dto, DtoClub"), QStringLiteral(", 1, 17.14, 10, 0"));
    Param.lImpresionCundro = QStringLiteral("2");
    dibuja(FormaTicketLaser::Reimpresion, llamada(1, 9));
    EXPECT_EQ(desde(QString(80, u' ') + QStringLiteral("Descuento :"), 1),
        QStringList { QString(80, u' ') + QStringLiteral("Descuento :") + QString(17, u' ')
            + QStringLiteral("-2,10@0") });
    EXPECT_EQ(lineaCon(QStringLiteral("18,8")).trimmed(), QStringLiteral("18,85@>8"));
}

// The payments: each method type by slot, page length, lWostrin and lBlentaFactura, with the
// one-cent adjustment only where it applies; VAT added on top prints every slot.
TEST_P(TicketLaserTest, PaymentsByTypeSlotAndSwitches)
{
    const QString L = QStringLiteral("Forma de Pago: ");
    struct Caso
    {
        const char *nombre;
        int dpto;
        QString pagos; // Fp0, Imp0, Fp1, Imp1, Hab1, Nom1
        int lineasPerfil;
        const char *wostrin;
        int blenta;
        QStringList esperadas; // from the first payment line
        QStringList ausentes;
        const char *brutos = nullptr; // the gross the charge stored ("Imp0Iva = 5.00")
    };
    const Caso casos[] = {
        { "cash a cent short, paged", 1, ", 1, 12.08, 0, 0, NULL, NULL", 60, "0", 0,
            { "", L + "Efectivo  : @1 | 13,30@>8.2" }, {} },
        { "cash on a roll", 1, ", 1, 12.09, 0, 0, NULL, NULL", 0, "0", 0,
            { L + "Efectivo  : " + QString(16, u' ') + "13,30@0" }, {} },
        { "cash on a roll, lWostrin", 1, ", 1, 12.09, 0, 0, NULL, NULL", 0, "1", 0, {},
            { L + "Efectivo" } },
        { "cash on invoice stationery", 1, ", 1, 12.09, 0, 0, NULL, NULL", 60, "0", 1, {},
            { L + "Efectivo" } },
        { "card then room", 1, ", 2, 2.00, 3, 10.09, '204', NULL", 60, "0", 0,
            { "", L + "Tarjeta de: @1 | 2,20@>8.2", "", L + "Habitación: @1 | 11,10@>8.2" }, {} },
        { "cash then invitation", 1, ", 1, 10.00, 4, 2.09, 'J0001', 'A~I:Pepe'", 60, "0", 0,
            { "", L + "Efectivo  : @1 | 11,00@>8.2", L + "Invitación: @1 | 2,30@>8.2",
                "Aut.: @1 | J0001AI: Pepe@8.2" },
            {} },
        { "VAT added: cash and room", 3, ", 1, 10.00, 3, 2.00, '204', NULL", 0, "0", 0,
            { L + "Efectivo  : @0 | 11,00@>9.5", L + "Hab./Sal. 204 :@0 | 2,20@>9.5" }, {} },
        { "a method the department lacks", 1, ", 9, 12.09, 0, 0, NULL, NULL", 60, "0", 0, {},
            { L } },
        // The slots as charged, where the net with its VAT would be a cent over.
        { "card then room as charged", 1, ", 2, 2.00, 3, 112.55, '204', NULL", 60, "0", 0,
            { "", L + "Tarjeta de: @1 | 2,20@>8.2", "", L + "Habitación: @1 | 123,80@>8.2" }, {},
            "Imp0Iva = 2.20, Imp1Iva = 123.80" },
        { "VAT added: cash and room as charged", 3, ", 1, 4.55, 3, 112.55, '204', NULL", 0, "0", 0,
            { L + "Efectivo  : @0 | 5,00@>9.5", L + "Hab./Sal. 204 :@0 | 123,80@>9.5" }, {},
            "Imp0Iva = 5.00, Imp1Iva = 123.80" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM Impresoras"));
        ReiniciaPerfilImpresora();
        Perfil.nImpLineas = qint16(c.lineasPerfil);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        Param.lBlentaFactura = quint8(c.blenta);
        const QString cols = QStringLiteral(", Fp0, Imp0, Fp1, Imp1, Hab1, Nom1");
        fila(c.dpto, 1, 9, 0, QStringLiteral("Caña"), 2, QStringLiteral("5.00"), cols, c.pagos);
        fila(c.dpto, 2, 9, 0, QStringLiteral("Tapa"), 1, QStringLiteral("3.30"), cols, c.pagos);
        if (c.brutos)
            sql(QStringLiteral("UPDATE Tira SET %1").arg(QLatin1String(c.brutos)));
        nuevaHoja();
        LlamadaTicketLaser l = llamada(c.dpto, 9);
        // The drawing reads the profile the caller loaded; no printer is opened here.
        const Status st = DibujaTicketLaser(hoja(), FormaTicketLaser::Defecto, l);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        const QStringList todas = lineas();
        if (!c.esperadas.isEmpty()) {
            const QString primera
                = c.esperadas.first().isEmpty() ? c.esperadas.at(1) : c.esperadas.first();
            const int i = int(todas.indexOf(primera)) - (c.esperadas.first().isEmpty() ? 1 : 0);
            ASSERT_GE(i, 0) << todas.join(u'\n').toStdString();
            EXPECT_EQ(todas.mid(i, int(c.esperadas.size())), c.esperadas);
        }
        for (const QString &a : c.ausentes)
            for (const QString &t : todas)
                EXPECT_FALSE(t.contains(a)) << t.toStdString();
    }
}

// The reprint form of lImpresionCundro, VAT added: cash paid 5,00 (net 4,55) and a later room
// paid 123,80 (net 112,55) print what was charged, not the net with its VAT again.
TEST_P(TicketLaserTest, TheReprintFormPrintsTheStoredGross)
{
    const QString cols = QStringLiteral(", Fp0, Imp0, Imp0Iva, Fp1, Imp1, Imp1Iva, Hab1");
    const QString pagos = QStringLiteral(", 1, 4.55, 5.00, 3, 112.55, 123.80, '204'");
    fila(3, 1, 9, 0, QStringLiteral("Caña"), 1, QStringLiteral("4.55"), cols, pagos);
    fila(3, 2, 9, 0, QStringLiteral("Tapa"), 1, QStringLiteral("112.55"), cols, pagos);
    Param.lImpresionCundro = QStringLiteral("2");
    dibuja(FormaTicketLaser::Reimpresion, llamada(3, 9));
    const QStringList todas = lineas();
    const QString efectivo = QStringLiteral("     Forma de Pago: Efectivo  : @0 | 5,00@>9");
    EXPECT_TRUE(todas.contains(efectivo)) << todas.join(u'\n').toStdString();
    bool habitacion = false;
    for (const QString &l : todas) {
        EXPECT_FALSE(l.contains(QStringLiteral("123,81"))) << l.toStdString();
        habitacion = habitacion
            || (l.contains(QStringLiteral("Hab./Sal.")) && l.contains(QStringLiteral("123,80")));
    }
    EXPECT_TRUE(habitacion) << todas.join(u'\n').toStdString();
}

// The second form: bare amounts on the lines, no rule under them, the fill to the page length
// and the base and tax without captions; its foot keeps the thanks and has no signature area.
TEST_P(TicketLaserTest, TheSecondFormsLinesFillAndFoot)
{
    ticket4711(QStringLiteral(", Fp0, Imp0, Habitacion, Nom0"),
        QStringLiteral(", 1, 12.09, '204', 'Ana Ruiz'"));
    sql(QStringLiteral("UPDATE Tira SET Atributo = 'Fría' WHERE Secuencia = 1"));
    lActivaConexionFrontSQL = true;
    Param.lFirma = QStringLiteral("1");
    Param.lGracias = QStringLiteral("2");
    Param.lAlemán = QStringLiteral("1");
    Perfil.nImpLineas = 5; // 3 lines counted: two rows and an attribute
    dibuja(FormaTicketLaser::Segunda);
    const QString caña = QStringLiteral("2    ") + QStringLiteral("Caña").leftJustified(20);
    EXPECT_EQ(desde(caña, 9),
        (QStringList { caña + QStringLiteral("@0 | 10,00@>8"),
            QStringLiteral("    ") + QStringLiteral("Fría").leftJustified(25)
                + QStringLiteral("@0"),
            QStringLiteral("1    ") + QStringLiteral("Tapa").leftJustified(20)
                + QStringLiteral("@0 | 3,30@>8"),
            "", "", "", QStringLiteral("12,09@>9.5"), QStringLiteral("1,21@>9.5"),
            QStringLiteral("13,30@>9.5") }));
    EXPECT_TRUE(hoja().reglas().empty()) << "no rules at all";
    const QStringList todas = lineas();
    EXPECT_TRUE(todas.contains(QStringLiteral("    GRÀCIES PER LA SEVA VISITA@0")));
    for (const QString &t : todas) {
        EXPECT_FALSE(t.contains(QStringLiteral("DANKE"))) << "lGracias 2: only the Catalan line";
        EXPECT_FALSE(t.contains(QStringLiteral("_"))) << "no signature area";
        EXPECT_FALSE(t.contains(QStringLiteral("Base Imp")));
    }
    // Past the page length there is no fill.
    Perfil.nImpLineas = 2;
    dibuja(FormaTicketLaser::Segunda);
    EXPECT_EQ(desde(QStringLiteral("1    Tapa"), 2)[1], QStringLiteral("12,09@>9.5"));
}

// The reprint form's blocks with lImpresionCundro "1" and "2": the fill before the VAT figure
// (40 lines of page and 12 counted give 29), the payments of the document's slots, the thanks only
// with "2", the signature under a guest.
TEST_P(TicketLaserTest, TheReprintFormsBlocks)
{
    for (int s = 1; s <= 12; ++s)
        fila(1, s, 4711, 0, QStringLiteral("Plato %1").arg(s), 1, QStringLiteral("1.10"),
            QStringLiteral(", Fp0, Imp0"), QStringLiteral(", 1, 12.00"));
    hotel::InstalaEnlaceHotel(std::make_shared<HotelConHuesped>());
    Perfil.nImpLineas = 40;
    Param.lGracias = QStringLiteral("1");
    Param.lFirma = QStringLiteral("1");
    lLeeDeTemporal = true;
    const QString b85(85, u' ');
    for (const char *cundro : { "1", "2" }) {
        SCOPED_TRACE(cundro);
        Param.lImpresionCundro = QString::fromLatin1(cundro);
        dibuja(FormaTicketLaser::Reimpresion);
        const QStringList todas = lineas();
        const int plato12 = int(todas.indexOf(QStringLiteral("1 ")
            + QStringLiteral("Plato 12").leftJustified(25) + QStringLiteral("@0 | 1,10@>8")));
        ASSERT_GE(plato12, 0) << todas.join(u'\n').toStdString();
        EXPECT_EQ(todas.mid(plato12 + 1, 29), QStringList(29, QString()));
        EXPECT_EQ(todas.value(plato12 + 30), b85 + QStringLiteral("1,20@>8"));
        EXPECT_EQ(todas.value(plato12 + 34), b85 + QStringLiteral("13,20@>8"));
        EXPECT_EQ(todas.value(plato12 + 35), QString());
        EXPECT_EQ(todas.value(plato12 + 36),
            QStringLiteral("     Forma de Pago: Efectivo  : @0 | 13,20@>8"));
        const bool dos = QLatin1String(cundro) == u"2";
        EXPECT_EQ(todas.contains(QStringLiteral("               GRACIAS POR SU VISITA@0")), dos);
        EXPECT_EQ(todas.contains(QStringLiteral("Habitación  :  - Ana Ruiz@0")), dos);
        EXPECT_EQ(hoja().reglas().size(), dos ? 3u : 0u);
        // The guest signs on the underline; the empty line after it is drawn on its line.
        EXPECT_EQ(todas.last(), QString(6, u' ') + QString(17, u'_') + QStringLiteral("@0"));
    }
}

// The foot's shared closing items: the other currency only with a rate and lMuestraPta, its
// amount without decimals; the Spanish thanks with the German line under lAlemán.
TEST_P(TicketLaserTest, TheOtherCurrencyAndThanks)
{
    ticket4711();
    Param.lGracias = QStringLiteral("1");
    Param.lAlemán = QStringLiteral("1");
    Param.lMuestraPta = QStringLiteral("1");
    const QString ptas = QString(20, u' ') + QStringLiteral("Ptas      : ");
    struct Caso
    {
        double cambio;
        QString linea; // the currency line, empty for none
    };
    // 13,30 at 166,386 is 2.212,93 pesetas.
    const Caso casos[]
        = { { 166.386, ptas + QString(15, u' ') + QStringLiteral("2.213@0") }, { 0, QString() } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cambio);
        nCambioEuro = c.cambio;
        dibuja();
        const QStringList gracias = desde(QStringLiteral("               GRACIAS"), 2);
        EXPECT_EQ(gracias,
            (QStringList { QStringLiteral("               GRACIAS POR SU VISITA@0"),
                QStringLiteral("    DANKE FÜR IHREN BESUCH@0") }));
        const QStringList todas = lineas();
        const int i = int(todas.indexOf(gracias.value(0)));
        ASSERT_GE(i, 2);
        EXPECT_EQ(todas[i - 1], QString());
        if (c.linea.isEmpty())
            EXPECT_FALSE(todas.join(u'\n').contains(QStringLiteral("Ptas")));
        else
            EXPECT_EQ(todas[i - 2], c.linea);
    }
}

// The reprint form in pesetas: whole lines with peseta columns, the VAT-inclusive total line
// and its rule, the cash slot, and the euro amount of the payments under a rate.
TEST_P(TicketLaserTest, TheReprintFormInPesetas)
{
    fila(4, 1, 31, 0, QStringLiteral("Caña"), 2, QStringLiteral("150"),
        QStringLiteral(", Fp0, Imp0"), QStringLiteral(", 1, 272.73"));
    Param.lImpresionCundro = QStringLiteral("2");
    Perfil.nImpLineas = 60;
    nCambioEuro = 166.386;
    lLeeDeTemporal = true;
    dibuja(FormaTicketLaser::Reimpresion, llamada(4, 31));
    const QString caña = QStringLiteral("2 ") + QStringLiteral("Caña").leftJustified(25);
    EXPECT_EQ(desde(caña, 3),
        (QStringList { caña + QStringLiteral("     150     300@0"),
            QString(10, u' ') + QStringLiteral("Total Pts IVA    Inc:") + QString(18, u' ')
                + QStringLiteral("300@0"),
            QString(10, u' ') + QString(42, QChar(0x2500)) + QStringLiteral("@0") }));
    // 272,73 x 1,1 = 300 pesetas, 1,80 euros.
    EXPECT_EQ(lineaCon(QStringLiteral("Forma de Pago")),
        QStringLiteral("     Forma de Pago: Efectivo  : @0 | 300,00@>8"));
    EXPECT_EQ(lineaCon(QStringLiteral("Euros     :")),
        QString(20, u' ') + QStringLiteral("Euros     : ") + QString(16, u' ')
            + QStringLiteral("1,80@0"));
}

// A print takes no number: a ticket stored unnumbered (its delivery note's number) prints twice
// with that number in every form, returns it, and no counter moves.
TEST_P(TicketLaserTest, APrintTakesNoNumber)
{
    fila(1, 1, 0, 15, QStringLiteral("Menú"), 1, QStringLiteral("12.00"),
        QStringLiteral(", Fp0, Imp0"), QStringLiteral(", 1, 10.91"));
    const int antes = contadores();
    struct Caso
    {
        FormaTicketLaser forma;
        QString numero; // the line the number prints on
    };
    const Caso casos[] = {
        { FormaTicketLaser::Defecto,
            QStringLiteral("Albaran: 15@0 | Camarero: 7@3.5 | Paxs: 2@>7.5") },
        { FormaTicketLaser::Segunda,
            QString(10, u' ') + QStringLiteral("30/12/2026  @0 | ") + QString(57, u' ')
                + QStringLiteral("15@0") },
        { FormaTicketLaser::Reimpresion, QString(80, u' ') + QStringLiteral("15       @0") },
    };
    for (const Caso &c : casos)
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(int(c.forma) * 10 + vez);
            dibuja(c.forma, llamada(1, 0, 15));
            EXPECT_TRUE(hoja().finalizado());
            EXPECT_TRUE(lineas().contains(c.numero)) << lineas().join(u'\n').toStdString();
            EXPECT_EQ(m_devuelto, 15);
        }
    EXPECT_EQ(contadores(), antes);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 0")).value().toInt(),
        1);
}

// A department-2 document printed while the screen shows department 1: its own payment names
// and types, in every form.
TEST_P(TicketLaserTest, AnotherDepartmentsDocumentUsesItsOwnPaymentMethods)
{
    Param.nCodDpto = 1;
    fila(2, 1, 4711, 0, QStringLiteral("Vino"), 1, QStringLiteral("12.10"),
        QStringLiteral(", Fp0, Imp0"), QStringLiteral(", 5, 10.00"));
    ticket4711(QStringLiteral(", Fp0, Imp0"), QStringLiteral(", 5, 12.09"));
    for (const FormaTicketLaser forma :
        { FormaTicketLaser::Defecto, FormaTicketLaser::Segunda, FormaTicketLaser::Reimpresion }) {
        SCOPED_TRACE(int(forma));
        LlamadaTicketLaser l = llamada(2, 4711);
        l.dptoVentas = 1;
        dibuja(forma, l);
        EXPECT_TRUE(lineaCon(QStringLiteral("Contado do")).contains(QStringLiteral("12,10")))
            << lineas().join(u'\n').toStdString();
    }
}

// Left-out pieces and failures: a footer-printing method with lRutaFicheroPie "0" and an empty
// picture path print the whole page; a device that fails in the payments drops the job, names the
// document and keeps the margins; the no-printing toggle drops the page.
TEST_P(TicketLaserTest, LeftOutPiecesAndFailures)
{
    ticket4711();
    Param.lRutaFicheroPie = QStringLiteral("0");
    Param.lRutaImagenPieTicket = QString();
    Param.lGracias = QStringLiteral("1");
    dibuja();
    EXPECT_TRUE(hoja().finalizado());
    EXPECT_TRUE(lineas().contains(QStringLiteral("               GRACIAS POR SU VISITA@0")));
    EXPECT_TRUE(hoja().imagenes().empty());

    // A footer file that is there is printed under the ticket.
    QTemporaryDir dir;
    QFile pie(dir.filePath(QStringLiteral("pie.txt")));
    ASSERT_TRUE(pie.open(QIODevice::WriteOnly));
    pie.write("Gracias por venir\r\n");
    pie.close();
    Param.lRutaFicheroPie = pie.fileName();
    dibuja();
    EXPECT_EQ(lineas().last(), QStringLiteral("Gracias por venir@0"));

    Param.nMargenIzq = 2;
    Param.nCabecera = 3;
    nMargenIzquierdo = 1;
    nMargenSuperior = 1;
    for (const FormaTicketLaser forma :
        { FormaTicketLaser::Defecto, FormaTicketLaser::Segunda, FormaTicketLaser::Reimpresion }) {
        SCOPED_TRACE(int(forma));
        nuevaHoja();
        hoja().fallaEnTexto(QStringLiteral("Forma de Pago"));
        LlamadaTicketLaser l = llamada(1, 4711);
        const Status st = DibujaTicketLaser(hoja(), forma, l);
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(st.error().startsWith(QStringLiteral("Tiquet 4711: ")))
            << st.error().toStdString();
        EXPECT_TRUE(hoja().cancelado());
        EXPECT_FALSE(hoja().finalizado());
        EXPECT_EQ(nMargenIzquierdo, 1);
        EXPECT_EQ(nMargenSuperior, 1);
    }

    LlamadaTicketLaser l = llamada(1, 4711);
    l.sinImpresion = true;
    nuevaHoja();
    ASSERT_TRUE(DibujaTicketLaser(hoja(), FormaTicketLaser::Defecto, l).ok());
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_FALSE(hoja().finalizado());
}

// One real PDF per form under a spool: route, read back through pdftotext; the default form's is a
// two-slot ticket with a subscriber credit. No PDF under the no-printing toggle, none for a
// document without rows.
TEST_P(TicketLaserTest, ARealPdfPerForm)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    QTemporaryDir spool;
    RawPrinter::shared().configure(
        { { QStringLiteral("Laser"), QStringLiteral("spool:") + spool.path() } });
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Laser;LPT1';"
                       "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas) "
                       "VALUES (1, 'Laser;LPT1', 1, 0)"));
    ticket4711(QStringLiteral(", Fp0, Imp0, Fp1, Imp1, ImporteAbononadoPromocion"),
        QStringLiteral(", 2, 2.00, 1, 10.09, 1.5"));
    Param.lTarjetaAbonado = QStringLiteral("1");
    Param.lImpresionCundro = QStringLiteral("2");
    lLeeDeTemporal = true;
    const auto pdfs = [&] {
        QStringList out;
        QDirIterator it(
            spool.path(), { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    };
    struct Caso
    {
        const char *nombre;
        Status (*imprime)(LlamadaTicketLaser &);
        QStringList textos;
    };
    const Caso casos[] = {
        { "ImprimeTicketLaser", &ImprimeTicketLaser,
            { "Factura: 4711", "Forma de Pago: Tarjeta de", "Forma de Pago: Efectivo",
                "Esta compra le ha generado la cantida de 1,5 €" } },
        { "ImprimeTicketLaserVoskel", &ImprimeTicketLaserVoskel, { "4711", "13,30" } },
        { "ReimprimeTicketLaserCundro", &ReimprimeTicketLaserCundro,
            { "4711", "Mesa: B-12", "Camarero", "Eur." } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int antes = int(pdfs().size());
        LlamadaTicketLaser l = llamada(1, 4711);
        const Status st = c.imprime(l);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        const QStringList hay = pdfs();
        ASSERT_EQ(hay.size(), antes + 1);
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
            { QStringLiteral("-layout"), hay.last(), QStringLiteral("-") });
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString &t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        test::copiaArtefacto(hay.last(),
            QString::fromLatin1(c.nombre)
                + (isPostgres() ? QStringLiteral("-PostgreSQL.pdf")
                                : QStringLiteral("-SQLite.pdf")));
    }
    const int antes = int(pdfs().size());
    LlamadaTicketLaser l = llamada(1, 4711);
    l.sinImpresion = true;
    ASSERT_TRUE(ImprimeTicketLaser(l).ok());
    LlamadaTicketLaser ninguno = llamada(1, 4799);
    ASSERT_TRUE(ImprimeTicketLaser(ninguno).ok());
    EXPECT_EQ(pdfs().size(), antes);
    RawPrinter::shared().configure({});
}

// The printer: the department's, the second printer of the screen's department under the
// charging window's toggle (not for the reprint form), the default printer for one no route knows;
// a missing profile is told by its loader and the ticket still prints.
TEST_P(TicketLaserTest, ThePrinterEachFormPrintsOn)
{
    QTemporaryDir spool;
    const QString laser = spool.filePath(QStringLiteral("laser")),
                  segunda = spool.filePath(QStringLiteral("segunda"));
    RawPrinter::shared().configure({ { QStringLiteral("Laser"), QStringLiteral("spool:") + laser },
        { QStringLiteral("Segunda"), QStringLiteral("spool:") + segunda } });
    ASSERT_TRUE(RawPrinter::shared().setDefault(QStringLiteral("Laser")));
    QStringList avisos;
    Modal::script([&](QDialog &d) {
        avisos << d.objectName();
        d.accept();
    });
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Laser;LPT1', Impresora2Dpto = "
                       "'Segunda;LPT2';"
                       "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas) "
                       "VALUES (1, 'Laser;LPT1', 1, 0), (1, 'Segunda;LPT2', 1, 0), (1, "
                       "'Nadie;LPT9', 1, 0)"));
    ticket4711();
    const auto cuenta = [](const QString &carpeta) {
        int n = 0;
        QDirIterator it(
            carpeta, { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
        for (; it.hasNext(); it.next())
            ++n;
        return n;
    };
    struct Caso
    {
        const char *nombre;
        Status (*imprime)(LlamadaTicketLaser &);
        bool toggle;
        const char *impresora1;
        bool perfil;
        int enLaser, enSegunda;
    };
    const Caso casos[] = {
        { "the department's", &ImprimeTicketLaser, false, "Laser;LPT1", true, 1, 0 },
        { "the toggle's", &ImprimeTicketLaserVoskel, true, "Laser;LPT1", true, 0, 1 },
        { "the reprint ignores the toggle", &ReimprimeTicketLaserCundro, true, "Laser;LPT1", true,
            1, 0 },
        { "one no route knows", &ImprimeTicketLaser, false, "Nadie;LPT9", true, 1, 0 },
        { "no profile", &ImprimeTicketLaser, false, "Laser;LPT1", false, 1, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '%1'")
                .arg(QLatin1String(c.impresora1)));
        if (!c.perfil)
            sql(QStringLiteral("DELETE FROM Impresoras"));
        avisos.clear();
        const int l0 = cuenta(laser), s0 = cuenta(segunda);
        LlamadaTicketLaser l = llamada(1, 4711);
        l.segundaImpresora = c.toggle;
        l.dptoVentas = 2;
        sql(QStringLiteral("UPDATE Departamentos SET Impresora2Dpto = CASE IdDepartamento WHEN 2 "
                           "THEN 'Segunda;LPT2' ELSE 'Laser;LPT1' END"));
        const Status st = c.imprime(l);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(cuenta(laser) - l0, c.enLaser);
        EXPECT_EQ(cuenta(segunda) - s0, c.enSegunda);
        EXPECT_EQ(avisos.size(), c.perfil ? 0 : 1) << avisos.join(u',').toStdString();
    }
    Modal::script({});
    RawPrinter::shared().configure({});
}

// The last amount of a printed line ("1,00", "-0,90", "1.234,50"), if it has one.
std::optional<Importe> ultimaCifra(const QString &linea)
{
    static const QRegularExpression cifra(QStringLiteral("-?\\d{1,3}(\\.\\d{3})*,\\d{2}"));
    std::optional<Importe> out;
    for (auto it = cifra.globalMatch(linea); it.hasNext();) {
        auto leido = Importe::fromText(it.next().captured(0));
        if (leido.ok())
            out = *leido;
    }
    return out;
}

// A dish and a water as the charge stored them (each line's DtoLinea, marked): the default and
// the reprint form print each line at its stored amount, no discount row under lines that have
// it off, and a total (VAT included) or a subtotal (VAT added) those lines add up to, followed by
// the total the slot was charged. Department 1 includes 10 % VAT, department 3 adds it.
TEST_P(TicketLaserTest, TheLinesAsChargedAddUpToTheStoredTotal)
{
    const struct
    {
        const char *nombre;
        int dpto;
        const char *plato, *agua; // as booked
        const char *dto, *club;
        const char *platoCobrado, *aguaCobrado; // nullptr: not stored, no discount
        const char *base, *total; // the slot's net and gross
    } casos[] = {
        { "included, none", 1, "20.00", "10.00", "0", "0", nullptr, nullptr, "27.27", "30.00" },
        { "included, 10 %", 1, "20.00", "10.00", "10", "0", "18.00", "9.00", "24.55", "27.00" },
        { "included, club", 1, "20.00", "10.00", "0", "3", "17.80", "8.90", "24.27", "26.70" },
        { "included, both", 1, "20.00", "10.00", "10", "3", "15.79", "7.90", "21.54", "23.69" },
        { "included, 0,10 + 0,20 less 10 %", 1, "0.10", "0.20", "10", "0", "0.09", "0.18", "0.25",
            "0.27" },
        { "added, none", 3, "20.00", "10.00", "0", "0", nullptr, nullptr, "30.00", "33.00" },
        { "added, 10 %", 3, "20.00", "10.00", "10", "0", "18.00", "9.00", "27.00", "29.70" },
        { "added, club", 3, "20.00", "10.00", "0", "3", "18.00", "9.00", "27.00", "29.70" },
        { "added, both", 3, "20.00", "10.00", "10", "3", "16.00", "8.00", "24.00", "26.40" },
        { "added, 0,10 + 0,20 less 10 %", 3, "0.10", "0.20", "10", "0", "0.09", "0.18", "0.27",
            "0.30" },
    };
    const FormaTicketLaser formas[] = { FormaTicketLaser::Defecto, FormaTicketLaser::Reimpresion };
    for (const FormaTicketLaser forma : formas) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(forma == FormaTicketLaser::Defecto ? "default, " : "reprint, ")
                + c.nombre);
            sql(QStringLiteral("DELETE FROM Tira"));
            const bool guardado = c.platoCobrado != nullptr;
            const QString columnas
                = QStringLiteral(", Fp0, Imp0, Imp0Iva, Dto, DtoClub, NoAplicaDto, "
                                 "DtoLinea, DtoLineaCobrado");
            const auto valores = [&](const char *cobrado) {
                return QStringLiteral(", 1, %1, %2, %3, %4, 0, %5, %6")
                    .arg(QLatin1String(c.base), QLatin1String(c.total), QLatin1String(c.dto),
                        QLatin1String(c.club),
                        guardado ? QLatin1String(cobrado) : QLatin1String("0"),
                        guardado ? QLatin1String("1") : QLatin1String("0"));
            };
            fila(c.dpto, 1, 9, 0, QStringLiteral("Entrecot"), 1, QLatin1String(c.plato), columnas,
                valores(c.platoCobrado));
            fila(c.dpto, 2, 9, 0, QStringLiteral("Agua"), 1, QLatin1String(c.agua), columnas,
                valores(c.aguaCobrado));
            if (forma == FormaTicketLaser::Reimpresion)
                Param.lImpresionCundro = QStringLiteral("2");
            dibuja(forma, llamada(c.dpto, 9));
            Param.lImpresionCundro = QStringLiteral("0");
            const QStringList impresas = lineas();
            const QString todo = impresas.join(u'\n');
            // The lines' amounts, and every amount printed after them down to the payments.
            Importe suma;
            std::vector<Importe> despues;
            bool descuento = false;
            for (const QString &l : impresas) {
                if (l.contains(QStringLiteral("Forma de Pago")) || l.contains(u"Efectivo"))
                    break;
                const auto cifra = ultimaCifra(l);
                if (l.contains(u"Entrecot") || l.contains(u"Agua")) {
                    suma += cifra.value_or(Importe());
                    continue;
                }
                if (l.contains(QStringLiteral("Descuento"))
                    || l.contains(QStringLiteral("Dto. Club")))
                    descuento = true;
                if (cifra && !suma.isZero() && !l.contains(QStringLiteral("Dto Promo")))
                    despues.push_back(*cifra);
            }
            if (!guardado)
                continue; // no discount: the lines at their price
            EXPECT_FALSE(descuento) << todo.toStdString();
            EXPECT_EQ(suma, eur(c.dpto == 1 ? c.total : c.base)) << todo.toStdString();
            ASSERT_FALSE(despues.empty()) << todo.toStdString();
            EXPECT_EQ(despues.back(), eur(c.total)) << todo.toStdString();
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(TicketLaserTest);

} // namespace
