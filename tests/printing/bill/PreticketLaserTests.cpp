// The open table's bill on a page printer: its header and column positions, its page breaks,
// the number taken once and kept, the pending marks over the rows read (whatever another
// terminal books meanwhile), a failure that drops the document, the no-print toggle, a real
// PDF through the spool printer, and the pictures it paints.
#include "printing/bill/PreticketLaser.h"

#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/HojaRegistro.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/PagosPagina.h"
#include "printing/page/ImagenPagina.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/JuegosFuentes.h"
#include "support/SitioDemoCuenta.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace preticket_laser {
namespace {

using Hoja = test::HojaRegistro;

QByteArray emfRectangulo();

// A payment slot of a case: method, amount, room and name fields.
struct Slot
{
    int forma;
    const char *importe;
    const char *hab = "";
    const char *nom = "";
};

// A sheet of its own for a block: 9 points, lines 0.1 cm apart.
void preparaHoja(RegistroPagina &hoja)
{
    FuentePagina fuente;
    fuente.tamano = 9;
    hoja.setFuente(fuente);
    hoja.setAltoLinea(0.1);
}

class PreticketLaser : public test::SitioDemoCuenta
{
protected:
    void SetUp() override
    {
        SitioDemoCuenta::SetUp();
        if (IsSkipped())
            return;
        Param.PreFactura = QStringLiteral("0");
        Param.lImprimeNomCamareroTicket = QStringLiteral("0");
        Param.lRutaImagenPieTicket = QStringLiteral("0");
        Param.lImprimeEMF = QStringLiteral("0");
        Param.lTiquetLaserEstrecho = 0;
        Param.nCabecera = 0;
        Param.nMargenIzq = 0;
    }

    LlamadaPreticketLaser cuenta(const QString &mesa = QStringLiteral("3"))
    {
        LlamadaPreticketLaser ll;
        ll.IdDepartamento = 1;
        ll.Mesa = mesa;
        ll.Camarero = 4;
        ll.lNif = true;
        ll.origen = Llamador::Ventas;
        ll.venta.codDpto = 1;
        ll.abrePagina = [this](const QString &) {
            auto h = std::make_unique<Hoja>(fines);
            h->setAltoLinea(0.1);
            if (!textoFallo.isEmpty())
                h->fallaEnTexto(textoFallo);
            return Result<std::unique_ptr<DispositivoPagina>>(std::move(h));
        };
        return ll;
    }
    // The profile is loaded by the bill; its page length is set by the hook of the sheet.
    static void conLongitud(LlamadaPreticketLaser &ll, int nImpLineas)
    {
        ll.abrePagina = [nImpLineas, inner = ll.abrePagina](const QString &i) {
            Perfil.nImpLineas = nImpLineas;
            return inner(i);
        };
    }
    RegistroPagina &hoja() { return static_cast<RegistroPagina &>(*ObjImpresion); }
    // The recorded text that starts with `inicio`, as "text@x" (the right edge for "TD").
    QString item(const QString &inicio)
    {
        for (const TextoRegistrado &t : hoja().textos())
            if (t.texto.startsWith(inicio))
                return t.texto + u'@' + QString::number(t.x);
        return QStringLiteral("(no está)");
    }
    // The sheet's rows top to bottom, rules as "----": each text as "text@x", "text@xTD" by its
    // right edge, "#15" after a large one, the texts of one row joined by " | ".
    QStringList renglones() { return renglones(hoja()); }
    static QStringList renglones(const RegistroPagina &hoja)
    {
        struct Pieza
        {
            int pagina;
            double y;
            int orden;
            QString texto;
        };
        std::vector<Pieza> piezas;
        int n = 0;
        for (const TextoRegistrado &t : hoja.textos()) {
            const bool td = t.alineacion == QLatin1String("TD");
            const double x = std::round((td ? t.x + t.ancho : t.x) * 100) / 100;
            piezas.push_back({ t.pagina, t.y, n++,
                t.texto + u'@' + QString::number(x) + (td ? QStringLiteral("TD") : QString())
                    + (t.fuente.tamano == 15 ? QStringLiteral("#15") : QString()) });
        }
        for (const ReglaRegistrada &r : hoja.reglas())
            piezas.push_back({ r.pagina, r.y1, n++, QStringLiteral("----") });
        std::stable_sort(piezas.begin(), piezas.end(), [](const Pieza &a, const Pieza &b) {
            if (a.pagina != b.pagina)
                return a.pagina < b.pagina;
            return a.y < b.y - 1e-9 || (std::abs(a.y - b.y) < 1e-9 && a.orden < b.orden);
        });
        QStringList out;
        const Pieza *antes = nullptr;
        for (const Pieza &p : piezas) {
            if (antes && antes->pagina == p.pagina && std::abs(p.y - antes->y) < 1e-9
                && p.texto != u"----" && !out.back().endsWith(u"----"))
                out.back() += QStringLiteral(" | ") + p.texto;
            else
                out << p.texto;
            antes = &p;
        }
        return out;
    }
    // The rows after the totals' last one (the total's row and the rule under it).
    QStringList trasTotales()
    {
        const QStringList r = renglones();
        qsizetype i = r.size() - 1;
        while (i >= 0 && !r[i].contains(QStringLiteral("Total ")))
            --i;
        if (i >= 0 && i + 1 < r.size() && r[i + 1] == u"----")
            ++i;
        return r.mid(i + 1);
    }
    int contador() { return test::contadorDpto(db(), 1, "Tiquet"); }
    QStringList estado(const char *mesa = "3")
    {
        return test::marcasMesa(db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Edo");
    }
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }
    QStringList pdfs()
    {
        return QDir(carpeta.filePath(QStringLiteral("Impresora Tickets")))
            .entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
    }
    // A fresh table of department 1: one line of 10.00 per description.
    void mesaNueva(const QString &mesa, int lineas)
    {
        for (int s = 1; s <= lineas; ++s)
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                         "Comensales, Categoria, Codigo, \"Desc\", Unidades, "
                                         "Importe, Edo, N_Tiquet, Albaran, Camarero, Moneda, "
                                         "Imp0, Fp0, Dto) VALUES (1, ?, ?, 2, 1, 1, ?, 1, 10, "
                                         "'Abierta', 0, 0, 1, 'EUR', 0, 0, 0)"),
                        { mesa, s, QStringLiteral("Plato %1").arg(s) })
                    .ok());
    }

    QStringList fines;
    QString textoFallo;
};

// The default header of an open table: document row, table row and the column heads at their
// places; the table numbered once, every line 'Pendiente'.
TEST_P(PreticketLaser, TheDefaultHeaderOfAnOpenTable)
{
    const int antes = contador();
    auto ll = cuenta();
    ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(ll.lNif);
    const QString n = QString::number(antes);
    EXPECT_EQ(item(QStringLiteral("Tiquet: ")), QStringLiteral("Tiquet: %1@0").arg(n));
    EXPECT_EQ(item(QStringLiteral("Camarero: ")), QStringLiteral("Camarero: 4@3.8"));
    EXPECT_TRUE(item(QStringLiteral("Comensales: ")).endsWith(QStringLiteral("@6.8")));
    EXPECT_EQ(item(QStringLiteral("Mesa: ")), QStringLiteral("Mesa: 3@0"));
    EXPECT_EQ(item(QStringLiteral("31-12-2026")), QStringLiteral("31-12-2026 / 23:59@4.8"));
    EXPECT_EQ(item(QStringLiteral("Uni")), QStringLiteral("Uni@0"));
    EXPECT_EQ(item(QStringLiteral("Descripci")), QStringLiteral("Descripción@1"));
    EXPECT_EQ(item(QStringLiteral("P/U")), QStringLiteral("P/U@7.3"));
    EXPECT_EQ(item(QStringLiteral("Euros")), QStringLiteral("Euros@8.5"));
    EXPECT_EQ(fines.size(), 0); // the sheet is still the current page printer
    EXPECT_TRUE(hoja().finalizado());
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_EQ(estado(), QStringList(estado().size(), n + QStringLiteral("/Pendiente")));
}

// The document and table rows and the column heads by the first form that holds: the default,
// a delivery note, lImpH5000, lRestPelmok (the installation's street line), lBlentaFactura and
// lAmpliaMesa, open or while a charge closes the table ("Factura: "); the guest's room line
// under the hotel's SQL link. "N" and "A" stand for the ticket's and the delivery note's number.
TEST_P(PreticketLaser, TheHeaderRowsByTheirForm)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> ajustes;
        bool staging;
        QStringList esperado; // up to the rule under the heads
    };
    const QString b5(5, u' '), f = QStringLiteral("31-12-2026 / 23:59");
    const QString cabezas = QStringLiteral("Uni@0 | Descripción@1 | P/U@7.3 | Euros@8.5");
    const QString h5000 = b5 + QStringLiteral("Uni Descripción           ") + QString(10, u' ')
        + QStringLiteral("P/U    Eur.@0");
    const auto on = [](QString &p) { p = QStringLiteral("1"); };
    const Caso casos[] = {
        { "default", [] {}, false,
            { "Tiquet: N@0 | Camarero: 4@3.8 | Comensales: 2@6.8", "Mesa: H@0 | " + f + "@4.8",
                "----", cabezas, "----" } },
        { "closing", [] {}, true,
            { "Factura: N@0 | Camarero: 4@3.8 | Comensales: 2@6.8", "Mesa: H@0 | " + f + "@4.8",
                "----", cabezas, "----" } },
        { "delivery note",
            [&] {
                on(Param.PreFactura);
                lEsAlbaran = true;
            },
            false,
            { "Albaran   :         A    Pax  :    2@0", "Mesa: H@0 | " + f + "@4.8", "----",
                cabezas, "----" } },
        { "delivery note closing",
            [&] {
                on(Param.PreFactura);
                lEsAlbaran = true;
            },
            true,
            { "Albaran   :         A@0", "Mesa: H@0 | " + f + "@4.8", "----", cabezas, "----" } },
        { "lImpH5000", [&] { on(Param.lImpH5000); }, false,
            { b5 + "Tiquet    :         N@0", b5 + "Mesa      :    H" + QString(9, u' ') + f + "@0",
                b5 + "Camarero  :    4" + QString(7, u' ') + "Pax  :    2@0", "----", h5000,
                "----" } },
        { "lImpH5000 closing", [&] { on(Param.lImpH5000); }, true,
            { "Factura: N@0 | Camarero: 4@3.8 | Comensales: 2@6.8",
                b5 + "Mesa      :    H" + QString(9, u' ') + f + "@0",
                b5 + "Camarero  :    4" + QString(7, u' ') + "Pax  :    2@0", "----", h5000,
                "----" } },
        { "lRestPelmok", [&] { on(Param.lRestPelmok); }, false,
            { "C/ Mayor 1@0 | 31-12-2026@5 | 23:59@10TD", "Factura: N@0 | Mesa: H@5 | Pax: 2@10TD",
                "----", "Uni@0 | Descripción@1 | P/U@7.5 | Euros@9", "----" } },
        { "lBlentaFactura", [] { Param.lBlentaFactura = 1; }, false,
            { "Tiquet: N@0 | " + f + "@4.8", "----", cabezas, "----" } },
        { "lAmpliaMesa", [&] { on(Param.lAmpliaMesa); }, false,
            { "Tiquet: N@0 | Camarero: 4@3.8 | Comensales: 2@6.8",
                "Mesa      :    H" + QString(9, u' ') + f + "@0", "----", cabezas, "----" } },
        { "the guest by the SQL link",
            [this] {
                lActivaConexionFrontSQL = true;
                sql(QStringLiteral("UPDATE TiraAbierta SET Habitacion = '101', Nom0 = 'Ana Ruiz' "
                                   "WHERE Mesa = 'H'"));
            },
            false,
            { "Tiquet: N@0 | Camarero: 4@3.8 | Comensales: 2@6.8", "Mesa: H@0 | " + f + "@4.8",
                "Hab: 101 - Ana Ruiz@0", "----", cabezas, "----" } },
    };
    sql(QStringLiteral("UPDATE BloquesCliente SET CalleIzq = 'C/ Mayor 1' WHERE Bloque = 0"));
    const bool sqlHotel = lActivaConexionFrontSQL;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams antes = Param;
        Param.lImpH5000 = Param.lRestPelmok = Param.lAmpliaMesa = QStringLiteral("0");
        Param.lBlentaFactura = 0;
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'H'"));
        mesaNueva(QStringLiteral("H"), 1);
        c.ajustes();
        if (c.staging) {
            ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("H")).ok());
            lLeeDeTemporal = true;
        }
        const int tiquet = contador(), albaran = test::contadorDpto(db(), 1, "Albaran");
        auto ll = cuenta(QStringLiteral("H"));
        const bool ok = ImprimePreticketLaser(ll).ok();
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        lActivaConexionFrontSQL = sqlHotel;
        Param = antes;
        ASSERT_TRUE(ok);
        const QStringList r = renglones();
        qsizetype fin = 0;
        while (fin < r.size() && !r[fin].startsWith(QStringLiteral("Uni"))
            && !r[fin].contains(QStringLiteral("Uni Descripción")))
            ++fin;
        ASSERT_LT(fin + 1, r.size());
        QStringList esperado;
        for (const QString &e : c.esperado)
            esperado << QString(e)
                            .replace(QStringLiteral(" N@"), QStringLiteral(" %1@").arg(tiquet))
                            .replace(QStringLiteral("         N@"),
                                QStringLiteral(" %1@").arg(tiquet).rightJustified(11))
                            .replace(QStringLiteral("         A"),
                                QString::number(albaran).rightJustified(10));
        const qsizetype n = esperado.size();
        EXPECT_EQ(r.mid(fin + 2 - n, n), esperado) << r.mid(0, fin + 2).join(u'\n').toStdString();
    }
}

// The counter's breaks: nCabecera 5 and a page length of 60 give 55 counted lines on the first
// sheet and 54 on each next one; the texts of each sheet start at the top margin again.
TEST_P(PreticketLaser, PageBreaksByTheCounter)
{
    mesaNueva(QStringLiteral("L"), 120);
    Param.nCabecera = 5;
    EXPECT_EQ(LineasPrimeraPaginaLaser(60, 5), 55);
    EXPECT_EQ(LineasPrimeraPaginaLaser(0, 5), 0);
    auto ll = cuenta(QStringLiteral("L"));
    conLongitud(ll, 60);
    ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
    std::map<int, int> platosPorHoja;
    for (const TextoRegistrado &t : hoja().textos())
        if (t.texto.startsWith(QStringLiteral("Plato ")))
            ++platosPorHoja[t.pagina];
    // The first sheet counts 55 lines, the next ones 54 after the counter's 1.
    EXPECT_EQ(platosPorHoja[1], 55);
    EXPECT_EQ(platosPorHoja[2], 54);
    EXPECT_EQ(platosPorHoja[3], 120 - 55 - 54);
}

// Printed twice, a table keeps its number, on the real spool printer: one A4 PDF each, whose
// texts and positions pdftotext reads back.
TEST_P(PreticketLaser, APrintedTableKeepsItsNumberAndTheSpoolGetsAPdf)
{
    if (!test::enJuego(test::kDejaVu))
        return;
    const int antes = contador();
    for (int vez = 0; vez < 2; ++vez) {
        auto ll = cuenta();
        ll.abrePagina = nullptr;
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        EXPECT_EQ(contador(), antes + 1);
        EXPECT_EQ(pdfs().size(), vez + 1);
    }
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    const QString ruta
        = QDir(carpeta.filePath(QStringLiteral("Impresora Tickets"))).filePath(pdfs().back());
    const test::Salida s
        = test::ejecuta(pdftotext, { QStringLiteral("-bbox"), ruta, QStringLiteral("-") });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    for (const char *palabra : { "Tiquet:", "Camarero:", "Comensales:", "Mesa:", "Uni",
             "Descripción", "P/U", "Euros", "Total" })
        EXPECT_TRUE(s.texto.contains(QString::fromUtf8(palabra))) << palabra;
    // "Tiquet:" starts at the page's left edge (x 0 cm is the printable area's corner).
    const QRegularExpression caja(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>Tiquet:</word>"));
    const auto m = caja.match(s.texto);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_LT(m.captured(1).toDouble(), 40.0); // points: within the left margin's area
}

// A failure while drawing, in the totals or in the payments: the document is dropped, one
// error row, the notice; the number stays on the lines and a reprint reuses it.
TEST_P(PreticketLaser, AFailureWhileDrawingDropsTheDocumentAndKeepsTheNumber)
{
    for (const char *fallo : { "Total Euros", "Forma de Pago" }) {
        SCOPED_TRACE(fallo);
        const QString mesa = QStringLiteral("E") + QString::fromLatin1(fallo).left(1);
        mesaNueva(mesa, 1);
        sql(QStringLiteral("UPDATE TiraAbierta SET Imp0 = 9.09, Fp0 = 1 WHERE Mesa = '%1'")
                .arg(mesa));
        const int antes = contador(), erroresAntes = errores();
        const qsizetype avisosAntes = avisos.size();
        textoFallo = QString::fromLatin1(fallo);
        auto ll = cuenta(mesa);
        ll.origen = Llamador::Cobro;
        EXPECT_FALSE(ImprimePreticketLaser(ll).ok());
        EXPECT_TRUE(hoja().cancelado());
        EXPECT_FALSE(hoja().finalizado());
        EXPECT_EQ(errores(), erroresAntes + 1);
        ASSERT_EQ(avisos.size(), avisosAntes + 1);
        EXPECT_TRUE(
            avisos.back().contains(QStringLiteral("No se ha podido imprimir la cuenta de la mesa")))
            << avisos.back().toStdString();
        EXPECT_EQ(contador(), antes + 1);
        textoFallo.clear();
        auto otra = cuenta(mesa);
        otra.origen = Llamador::Cobro;
        ASSERT_TRUE(ImprimePreticketLaser(otra).ok());
        EXPECT_EQ(item(QStringLiteral("Tiquet: ")), QStringLiteral("Tiquet: %1@0").arg(antes));
        EXPECT_EQ(contador(), antes + 1);
    }
}

// The no-print toggle drops the paper only: the table is numbered and pending, no PDF.
TEST_P(PreticketLaser, TheNoPrintToggleLeavesNoPdfAndATableNumbered)
{
    const int antes = contador();
    auto ll = cuenta();
    ll.abrePagina = nullptr;
    ll.venta.noImpresion = true;
    ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_EQ(estado(),
        QStringList(estado().size(), QString::number(antes) + QStringLiteral("/Pendiente")));
}

// Bad input is told and nothing half drawn reaches the printer: a department without a
// printer; an empty table begins no document and takes no number.
TEST_P(PreticketLaser, BadInputIsToldAndAnEmptyTablePrintsNothing)
{
    const int antes = contador();
    auto vacia = cuenta(QStringLiteral("no-existe"));
    ASSERT_TRUE(ImprimePreticketLaser(vacia).ok());
    EXPECT_FALSE(ObjImpresion);
    EXPECT_FALSE(vacia.lNif);
    EXPECT_EQ(contador(), antes);

    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1"));
    Param.lImpresoraPred = QStringLiteral("0");
    auto ll = cuenta();
    EXPECT_FALSE(ImprimePreticketLaser(ll).ok());
    EXPECT_FALSE(ObjImpresion);
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral("no tiene impresora")))
        << avisos.join(u'|').toStdString();
}

// The thanks: the first of its rules that holds, by lWostrin, lGracias, lLaser and the
// profile's text; rule 10 replaces an empty profile text in memory.
TEST_P(PreticketLaser, TheThanksByItsRules)
{
    struct Caso
    {
        const char *wostrin, *gracias, *laser, *perfil;
        QString visto; // "text@x", empty for no thanks
    };
    const Caso casos[] = {
        { "0", "3", "2", "", QStringLiteral("GRACIAS POR SU VISITA@0") },
        { "0", "1", "1", "", QStringLiteral("      Gracias por su visita@2.5") },
        { "0", "2", "1", "Hasta pronto", QStringLiteral("Hasta pronto@2.5") },
        { "1", "2", "1", "Hasta pronto", QString() },
        { "0", "0", "2", "Hasta pronto", QString() },
    };
    // The demo's footer file thanks too: left out here.
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 0"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.gracias) + "/" + c.laser + "/" + c.wostrin);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        Param.lGracias = QString::fromLatin1(c.gracias);
        Param.lLaser = QString::fromLatin1(c.laser);
        auto ll = cuenta();
        // The profile is loaded by the bill; its thanks text is set once it is.
        ll.abrePagina = [this, c, inner = ll.abrePagina](const QString &i) {
            Perfil.cImpTextoGracias = QString::fromUtf8(c.perfil);
            return inner(i);
        };
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        QStringList gracias;
        for (const TextoRegistrado &t : hoja().textos())
            if (t.texto.contains(QStringLiteral("racias"), Qt::CaseInsensitive)
                || t.texto == QLatin1String("Hasta pronto"))
                gracias << t.texto + u'@' + QString::number(t.x);
        EXPECT_EQ(gracias, c.visto.isEmpty() ? QStringList() : QStringList { c.visto });
    }
    EXPECT_EQ(Perfil.cImpTextoGracias, QStringLiteral("Hasta pronto"));
}

// The paid total in the other currency: rate 0.10, no tax number, no discount, paid 12,00 (a
// line of 10,91 and its pending cash slot): from pesetas "Euros     : " and 0,07 in 20 columns,
// from euros "Ptas  : " and 1.997 in 8.
TEST_P(PreticketLaser, TheOtherCurrencyLine)
{
    mesaNueva(QStringLiteral("M"), 1);
    sql(QStringLiteral("UPDATE TiraAbierta SET Importe = 10.91 WHERE Mesa = 'M';"
                       "UPDATE Departamentos SET IdCodIVA = 2, IVA = 10 WHERE IdDepartamento = 1"));
    Param.lMuestraPta = QStringLiteral("1");
    const double antes = nCambioEuro;
    nCambioEuro = 166.386;
    // The slots print as the bill read them, before its own pending slot: a first print sets it.
    auto primera = cuenta(QStringLiteral("M"));
    ASSERT_TRUE(ImprimePreticketLaser(primera).ok());
    struct Caso
    {
        const char *moneda;
        QString linea;
    };
    for (const Caso &c : { Caso { "PTA",
                               QString(20, u' ') + QStringLiteral("Euros     : ")
                                   + QString(16, u' ') + QStringLiteral("0,07") },
             Caso { "EUR",
                 QString(20, u' ') + QStringLiteral("Ptas  : ") + QStringLiteral("   1.997") } }) {
        SCOPED_TRACE(c.moneda);
        cMonedaDpto = QString::fromLatin1(c.moneda);
        auto ll = cuenta(QStringLiteral("M"));
        ll.lNif = false;
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        QStringList lineas;
        for (const TextoRegistrado &t : hoja().textos())
            if (t.texto.trimmed().startsWith(QStringLiteral("Euros     :"))
                || t.texto.trimmed().startsWith(QStringLiteral("Ptas")))
                lineas << t.texto;
        EXPECT_EQ(lineas, QStringList { c.linea });
    }
    nCambioEuro = antes;
}

// A stored cash slot as the charging dialog's bill prints it, a cent from the total landing on
// it: factor 1.10 and a total of 10,00, 9,08 prints 10,00 and 9,07 prints 9,98; at rate 0.10,
// 9,08 prints 9,99.
TEST_P(PreticketLaser, ACashSlotPrintsWithItsCentAdjustment)
{
    auto efectivo = db().scalar(QStringLiteral("SELECT MIN(IdCodFormaPago) FROM Formas_Pago "
                                               "WHERE IdDepartamento = 1 AND Tipo = 0"));
    ASSERT_TRUE(efectivo.ok());
    struct Caso
    {
        int idCodIva;
        const char *guardado, *impreso;
    };
    for (const Caso &c :
        { Caso { 1, "9.08", "10,00" }, Caso { 1, "9.07", "9,98" }, Caso { 2, "9.08", "9,99" } }) {
        SCOPED_TRACE(std::string(c.guardado) + " " + std::to_string(c.idCodIva));
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'P'"));
        mesaNueva(QStringLiteral("P"), 1);
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Imp0 = ?, Fp0 = ? WHERE "
                                             "Mesa = 'P'; "),
                            { QString::fromLatin1(c.guardado), *efectivo })
                        .ok());
        sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = %1, IVA = 10 WHERE "
                           "IdDepartamento = 1")
                .arg(c.idCodIva));
        auto ll = cuenta(QStringLiteral("P"));
        ll.origen = Llamador::Cobro;
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        // The amounts from the total's row on: the total's own, then the slot's (the rate
        // form's continuous line holds it at its end).
        QStringList importes;
        bool trasTotal = false;
        for (const TextoRegistrado &t : hoja().textos()) {
            if (t.texto.contains(QStringLiteral("Total Euros")))
                trasTotal = true;
            else if (trasTotal && t.alineacion == QLatin1String("TD"))
                importes << t.texto;
            else if (trasTotal && t.texto.contains(QStringLiteral("Forma de Pago"))
                && t.texto.back().isDigit())
                importes << t.texto.section(u' ', -1);
        }
        ASSERT_FALSE(importes.isEmpty());
        EXPECT_EQ(importes[1], QString::fromLatin1(c.impreso)) << importes.join(u'|').toStdString();
    }
}

// The payment lines of a table of one line of 10,00, by the form of the VAT figure (factor
// 1.10, rate 0.10), the slot's kind and place, the caller, the profile's page length and the
// switches; then the all-inclusive and other-services lines. A slot's amount is worked with
// VAT, a cent from the total moves onto it in the factor form, and an empty slot ends them.
TEST_P(PreticketLaser, ThePaymentLinesBySlotKindAndForm)
{
    struct Caso
    {
        const char *nombre;
        int idCodIva; // 1 factor, 2 rate
        Llamador origen;
        int nImpLineas;
        std::vector<Slot> pagos;
        std::function<void()> ajustes;
        QStringList esperado;
        QStringList cierre = {}; // the closing's rows between its two blank lines
    };
    const auto nada = [] {};
    const auto cobro = Llamador::Cobro, ventas = Llamador::Ventas, otro = Llamador::Otro;
    const QString b5(5, u' ');
    bool sinTamano = false; // the profile loaded has no size template
    const Caso casos[] = {
        { "factor cash, page length", 1, cobro, 60, { { 1, "9.08" } }, nada,
            { "@0", "Forma de Pago: Efectivo  : @1 | 10,00@9TD#15", "@0" } },
        { "factor cash, lBlentaFactura", 1, cobro, 60, { { 1, "9.08" } },
            [] { Param.lBlentaFactura = 1; }, { "@0" } },
        { "factor cash, continuous", 1, otro, 0, { { 1, "9.07" } }, nada,
            { "Forma de Pago: Efectivo  @0 | 9,98@9TD", "@0" } },
        { "factor cash on the sales screen", 1, ventas, 60, { { 1, "9.08" } }, nada, { "@0" } },
        { "factor cash hidden by lTavon", 1, cobro, 60, { { 1, "9.08" } },
            [] { Param.lTavon = QStringLiteral("1"); }, { "@0" } },
        { "factor later slot", 1, cobro, 60, { { 1, "4.00" }, { 7, "5.08" } }, nada,
            { "@0", "Forma de Pago: Efectivo  : @1 | 4,40@9TD#15",
                "Forma de Pago: Ticket Res@1 | 5,59@9TD#15", "@0" } },
        { "factor room on the sales screen", 1, ventas, 60, { { 4, "9.09", "101" } }, nada,
            { "@0", "Forma de Pago: Hab./Sal. 101 :@1 | 10,00@9TD#15", "@0" } },
        { "factor room, lBlentaFactura", 1, ventas, 60, { { 4, "9.09", "101" } },
            [] { Param.lBlentaFactura = 1; }, { "@0" } },
        { "factor invitation hidden", 1, ventas, 60, { { 5, "9.09", "12", "ABIXJuan" } },
            [] { Param.lTavon = QStringLiteral("1"); },
            { "Aut 12AIX Juan@0", "Invitacion@0", "@0" } },
        { "factor invitation shown", 1, cobro, 60, { { 5, "9.09", "12", "ABXXJuan" } }, nada,
            { "@0", b5 + "Forma de Pago: Invitación:@1 | 10,00@9TD", "Aut 12AXX Juan@0", "@0" },
            // The shown first invitation names the guest by its room field.
            { "@0", QString(6, u' ') + "Hab:  - 12@0" } },
        { "rate cash, page length", 2, cobro, 60, { { 1, "9.08" } }, nada,
            { "@0", b5 + "Forma de Pago: Efectivo  : @0 | 9,99@9.5TD#15", "@0" } },
        { "rate cash, continuous", 2, cobro, 0, { { 1, "9.08" } },
            [&sinTamano] { sinTamano = true; },
            { b5 + "Forma de Pago: Efectivo  : " + QString(17, u' ') + "9,99@0", "@0" } },
        { "rate room", 2, cobro, 60, { { 4, "9.08", "101" } }, nada,
            { "@0", "Forma de Pago: Hab./Sal. 101 :@0 | 9,99@8TD#15", "@0" } },
        { "rate invitation", 2, cobro, 60, { { 5, "9.08", "12", "ABPXAna" } }, nada,
            { "@0", "Forma de Pago: Invitación:@1 | 9,99@8.2", b5 + "Aut 12APX Ana@0",
                b5 + "Pruebas Menú@0", "@0" },
            { "@0", QString(6, u' ') + "Hab:  - 12@0" } },
        { "rate room and invitation on the sales screen", 2, ventas, 60,
            { { 4, "5.00", "101" }, { 5, "4.00", "12", "ABIX" } }, nada, { "@0" } },
        { "a method without a row, then a card", 1, cobro, 60, { { 99, "3.00" }, { 2, "6.00" } },
            nada, { "Forma de Pago: Visa      @1 | 6,60@9TD#15", "@0" } },
        { "an empty slot ends them", 1, cobro, 60, { { 1, "5.00" }, { 2, "0" }, { 3, "4.00" } },
            nada, { "@0", "Forma de Pago: Efectivo  : @1 | 5,50@9TD#15", "@0" } },
        { "lWostrin: no blank after them", 1, ventas, 60, { { 1, "9.08" } },
            [] { Param.lWostrin = QStringLiteral("1"); }, {} },
        { "no payment, club discount", 1, cobro, 60, {},
            [this] { sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 1 WHERE Mesa = 'Q'")); },
            { QString(20, u' ') + "Dto. Club :" + QString(17, u' ') + "1,10 -@0" } },
        { "no payment, rate club discount", 2, cobro, 60, {},
            [this] { sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 1 WHERE Mesa = 'Q'")); },
            { QString(20, u' ') + "Dto. Club :" + QString(20, u' ') + "1 -@0" } },
        { "all inclusive by the tariff key", 1, ventas, 60, {},
            [] { Param.lTIncluido = QStringLiteral("1"); },
            { "@0", b5 + "Forma de Pago: All Inclusive" + QString(15, u' ') + "0,00@0" } },
        { "other services", 1, ventas, 60, {},
            [this] { sql(QStringLiteral("UPDATE TiraAbierta SET Tips = 2.5 WHERE Mesa = 'Q'")); },
            { "@0", QString(11, u' ') + "Otros Servicios   : " + QString(17, u' ') + "2,50@0",
                "@0" } },
    };
    // The closing reduced to its two blank lines (four more without a page length).
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 0"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams antes = Param;
        Param.lTavon = QStringLiteral("0");
        Param.lWostrin = QStringLiteral("0");
        Param.lBlentaFactura = 0;
        Param.lTIncluido = QStringLiteral("0");
        Param.lGracias = QStringLiteral("0");
        Param.lMuestraPta = QStringLiteral("0");
        Param.l5000 = QStringLiteral("0");
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'Q'"));
        mesaNueva(QStringLiteral("Q"), 1);
        sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = %1, IVA = 10 WHERE "
                           "IdDepartamento = 1")
                .arg(c.idCodIva));
        for (size_t i = 0; i < c.pagos.size(); ++i) {
            const Slot &sl = c.pagos[i];
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Imp%1 = ?, Fp%1 = ?, "
                                                 "Hab%1 = ?, Nom%1 = ? WHERE Mesa = 'Q'")
                                      .arg(i),
                                {
                                    QString::fromLatin1(sl.importe),
                                    sl.forma,
                                    QString::fromLatin1(sl.hab),
                                    QString::fromLatin1(sl.nom),
                                })
                            .ok());
        }
        auto ll = cuenta(QStringLiteral("Q"));
        ll.origen = c.origen;
        ll.venta.bTarifa = { false, false, true };
        sinTamano = false;
        c.ajustes();
        const int lineas = c.nImpLineas;
        ll.abrePagina = [lineas, &sinTamano, inner = ll.abrePagina](const QString &i) {
            Perfil.nImpLineas = lineas;
            if (sinTamano)
                Perfil.cImpTamano.clear();
            return inner(i);
        };
        const bool ok = ImprimePreticketLaser(ll).ok();
        Param = antes;
        ASSERT_TRUE(ok);
        QStringList esperado = c.esperado;
        esperado << QStringLiteral("@0") << c.cierre << QStringLiteral("@0");
        for (int b = 0; b < (c.nImpLineas > 0 ? 0 : 4); ++b)
            esperado << QStringLiteral("@0");
        EXPECT_EQ(trasTotales(), esperado) << trasTotales().join(u'\n').toStdString();
    }
}

// A page document that lays its payments out differently passes its differences (here a
// pre-invoice's): a cash first slot on a profile with a page length and a room slot print
// nothing but count, an invitation prints who authorised it only and keeps the guest, the rate
// form's caption amounts end at 8, no blank line closes the slots, other services start at the
// margin.
TEST_P(PreticketLaser, APageDocumentPassesItsPaymentDifferences)
{
    struct Caso
    {
        const char *nombre;
        double factor;
        std::vector<Slot> pagos;
        const char *tips;
        QStringList esperado;
        const char *pagado;
    };
    const QString b5(5, u' ');
    const Caso casos[] = {
        { "factor cash first, page length", 1.1, { { 1, "9.08" } }, "0", {}, "9.99" },
        { "factor room", 1.1, { { 4, "10.00", "101" } }, "0", {}, "11.00" },
        { "factor invitation", 1.1, { { 5, "9.09", "12", "ABIXJuan" } }, "0",
            { "Aut 12AIX Juan@0" }, "10.00" },
        { "rate card after cash", 0.1, { { 1, "5.00" }, { 2, "4.00" } }, "0",
            { "@0", b5 + "Forma de Pago: Efectivo  : @0 | 5,50@8TD#15",
                b5 + "Forma de Pago: Visa      : @0 | 4,40@8TD#15" },
            "9.90" },
        { "other services", 1.1, {}, "2.5",
            { "@0", "Otros Servicios   : " + QString(17, u' ') + "2,50@0", "@0" }, "0" },
    };
    FormaPagosPagina forma;
    forma.leeBlentaFactura = false;
    forma.primerCobroConLongitud = false;
    forma.lineaHabitacionFactor = false;
    forma.invitacionCompletaFactor = false;
    forma.xCobroTasa = 8.0;
    forma.blancoTrasSlots = false;
    forma.blancosOtrosServicios = 0;
    Param.lTavon = QStringLiteral("0");
    Param.lTIncluido = QStringLiteral("0");
    Perfil.nImpLineas = 60;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QSqlRecord primera;
        const auto campo = [&primera](const QString &nombre, const QVariant &v) {
            primera.append(QSqlField(nombre, v.metaType()));
            primera.setValue(nombre, v);
        };
        for (int i = 0; i < 5; ++i) {
            const Slot sl = size_t(i) < c.pagos.size() ? c.pagos[size_t(i)] : Slot { 0, "0" };
            const QString n = QString::number(i);
            campo("Imp" + n, QString::fromLatin1(sl.importe));
            campo("Fp" + n, sl.forma);
            campo("Hab" + n, QString::fromLatin1(sl.hab));
            campo("Nom" + n, QString::fromLatin1(sl.nom));
        }
        campo(QStringLiteral("Tips"), QString::fromLatin1(c.tips));
        RegistroPagina hoja;
        preparaHoja(hoja);
        HojaCuenta h { &hoja, 0, 0 };
        PagosPagina p;
        p.primera = &primera;
        p.factor = c.factor;
        p.totalMesa = *Importe::fromText(QStringLiteral("10"));
        p.origen = Llamador::Otro;
        p.codDpto = 1;
        p.nombreHuesped = QStringLiteral("Ana");
        const Status st = DibujaPagosPagina(h, p, forma);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(renglones(hoja), c.esperado) << renglones(hoja).join(u'\n').toStdString();
        EXPECT_EQ(p.totalPagos, *Importe::fromText(QString::fromLatin1(c.pagado)));
        EXPECT_EQ(p.nombreHuesped, QStringLiteral("Ana"));
    }
}

// The discount and tax totals of one line of 10,00 by the form the VAT figure takes (factor
// with tax inside, rate without), the currency, the first slot's kind and the layout switches:
// 1.18 exactly picks the fixed "18%" forms, pesetas caption "8%" whatever the rate, a ticket
// discount only adds the undiscounted total for a room charge, a negative rate takes the fixed
// columns, an invitation at 8% or less its amount at 9. While a charge closes the table the
// factor form's total is large and the rate form's is not. "#15" marks the large amount.
TEST_P(PreticketLaser, TheTotalsByTheirForm)
{
    struct Caso
    {
        const char *nombre;
        int idCodIva;
        int iva;
        const char *moneda;
        int dto;
        const char *dtoClub;
        int fp0;
        std::function<void()> ajustes;
        QStringList esperado;
        bool staging = false; // printed while a charge closes the table, from its copy
    };
    const QString b20(20, u' '), b25(25, u' ');
    const auto nada = [] {};
    const Caso casos[] = {
        { "factor EUR", 1, 10, "EUR", 0, "0", 0, nada,
            { "Base Imp @1", "9,09@9.5", "IVA 10%:@1", "0,91@9.5", "Total Euros @1",
                "10,00@9.5" } },
        { "factor EUR 18", 1, 18, "EUR", 0, "0", 0, nada,
            { QString(9, u' ') + "Total Euros IVA 18%    Inc:" + QString(11, u' ') + "10,00@0" } },
        { "factor PTA 18", 1, 18, "PTA", 0, "0", 0, nada,
            { QString(8, u' ') + "Total Ptas IVA 18%        Inc:" + QString(17, u' ') + "10@0" } },
        { "factor PTA 10", 1, 10, "PTA", 0, "0", 0, nada,
            { QString(8, u' ') + "Total Ptas IVA 8%         Inc:" + QString(17, u' ') + "10@0" } },
        { "factor EUR discount", 1, 10, "EUR", 10, "0", 0, nada,
            { "Total Euros IVA 10%:@1", "10,00@9", "Base Imp @1", "9,09@9.5", "Descuento 10 %:@1",
                "-0,91@9.5", "Base Imp.: @1", "8,18@9.5", "IVA 10%:@1", "0,82@9.5",
                "Total Euros @1", "9,00@9.5" } },
        { "factor EUR discount room", 1, 10, "EUR", 10, "0", 4, nada,
            { "Total Euros IVA 10%:@1", "10,00@9", "Base Imp.: @1", "9,09@9.5", "IVA 10%:@1",
                "0,91@9.5", "Total Euros IVA Incluido@1", "10,00@9.5" } },
        { "factor EUR club", 1, 10, "EUR", 0, "1", 0, nada,
            { b20 + "Descuento :" + QString(16, u' ') + "-1,00@0", "Base Imp @1", "8,09@9.5",
                "IVA 10%:@1", "0,81@9.5", "Total Euros @1", "8,90@9.5" } },
        { "factor EUR narrow", 1, 10, "EUR", 0, "0", 0, [] { Param.lTiquetLaserEstrecho = 1; },
            { "Base Imp @1", "9,09@8.5", "IVA 10%@1", "0,91@8.5", "Total Euros @1", "10,00@8.5" } },
        { "rate EUR", 2, 10, "EUR", 0, "0", 0, nada,
            { b25 + "Subtotal  :@0", "10,00@9.5", b25 + "IVA 10%:@0", "1,00@9.5",
                b20 + "Total Euros.:@0", "11,00@9.5#15" } },
        { "rate EUR lWostrin", 2, 10, "EUR", 0, "0", 0,
            [] { Param.lWostrin = QStringLiteral("1"); },
            { b20 + "Total Euros.:@0", "11,00@9.5#15" } },
        { "rate EUR lRestPelmok", 2, 10, "EUR", 0, "0", 0,
            [] { Param.lRestPelmok = QStringLiteral("1"); },
            { "Subtotal  :@4", "10,00@10", "IVA 10%:@4", "1,00@10", b20 + "Total Euros.:@0",
                "11,00@10#15" } },
        { "rate EUR discount", 2, 10, "EUR", 10, "0", 0, nada,
            { b25 + "Descuento 10 %@0", "-1,00@9.5", b25 + "Subtotal  :@0", "9,00@9.5",
                b25 + "IVA 10%:@0", "0,90@9.5", b20 + "Total Euros.:@0", "9,90@9.5#15" } },
        { "rate EUR invitation", 2, 10, "EUR", 0, "0", 5, nada,
            { b20 + "Subtotal  :@0", "10,00@9", b20 + "IVA 10%   :" + QString(17, u' ') + "1,00@0",
                b20 + "Total Euros.:@0", "11,00@9" } },
        { "rate EUR club", 2, 10, "EUR", 0, "1", 0, nada,
            { b20 + "Descuento :" + QString(16, u' ') + "-1,00@0", b25 + "Subtotal  :@0",
                "9,00@9.5", b25 + "IVA 10%:@0", "0,90@9.5", b20 + "Total Euros.:@0",
                "9,90@9.5#15" } },
        { "rate EUR invitation at 8", 2, 8, "EUR", 0, "0", 5, nada,
            { b20 + "Subtotal  :@0", "10,00@9", b20 + "IVA 8%:@0", "0,80@9",
                b20 + "Total Euros.:@0", "10,80@9" } },
        { "rate EUR negative", 2, -10, "EUR", 0, "0", 0, nada,
            { b25 + "Subtotal  :@0", "10,00@9.5",
                b25 + "IVA -10%  :" + QString(16, u' ') + "-1,00@0", b20 + "Total Euros.:@0",
                "9,00@9.5#15" } },
        { "factor EUR closing", 1, 10, "EUR", 0, "0", 0, nada,
            { "Base Imp @1", "9,09@9.5", "IVA 10%:@1", "0,91@9.5", "Total Euros @1",
                "10,00@9.5#15" },
            true },
        { "factor EUR room closing", 1, 10, "EUR", 0, "0", 4, nada,
            { "Base Imp.: @1", "9,09@9.5", "IVA 10%:@1", "0,91@9.5", "Total Euros IVA Incluido@1",
                "10,00@9.5#15" },
            true },
        { "rate EUR closing", 2, 10, "EUR", 0, "0", 0, nada,
            { b25 + "Subtotal  :@0", "10,00@9.5", b25 + "IVA 10%:@0", "1,00@9.5",
                b25 + "Total Euros.:@0", "11,00@9.5" },
            true },
        { "rate EUR lRestPelmok closing", 2, 10, "EUR", 0, "0", 0,
            [] { Param.lRestPelmok = QStringLiteral("1"); },
            { "Subtotal  :@4", "10,00@10", "IVA 10%:@4", "1,00@10", "Total Euros.:@4",
                "11,00@9.5" },
            true },
        { "rate PTA", 2, 10, "PTA", 0, "0", 0, nada,
            { b20 + "Subtotal  :" + QString(19, u' ') + "10@0",
                b20 + "IVA 8%        :" + QString(20, u' ') + "1@0",
                b20 + "Total Pts.:" + QString(19, u' ') + "11@0" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams antes = Param;
        Param.cImpuesto = QStringLiteral("IVA ");
        Param.lMuestraPta = QStringLiteral("0");
        c.ajustes();
        cMonedaDpto = QString::fromLatin1(c.moneda);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'T'"));
        mesaNueva(QStringLiteral("T"), 1);
        sql(QStringLiteral("UPDATE TiraAbierta SET Dto = %1, DtoClub = %2, Fp0 = %3 WHERE Mesa = "
                           "'T'; UPDATE Departamentos SET IdCodIVA = %4, IVA = %5 WHERE "
                           "IdDepartamento = 1")
                .arg(c.dto)
                .arg(QString::fromLatin1(c.dtoClub))
                .arg(c.fp0)
                .arg(c.idCodIva)
                .arg(c.iva));
        if (c.staging) {
            ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("T")).ok());
            lLeeDeTemporal = true;
        }
        auto ll = cuenta(QStringLiteral("T"));
        const bool ok = ImprimePreticketLaser(ll).ok();
        lLeeDeTemporal = false;
        Param = antes;
        ASSERT_TRUE(ok);
        // From the line's amount to the first blank row.
        QStringList totales;
        const auto &textos = hoja().textos();
        size_t i = 0;
        while (i < textos.size() && textos[i].texto != QLatin1String("Plato 1"))
            ++i;
        for (i += 3; i < textos.size() && !textos[i].texto.isEmpty()
             && !textos[i].texto.contains(QStringLiteral("Dto. Club"));
             ++i)
            totales << textos[i].texto + u'@'
                    + QString::number(textos[i].alineacion == QLatin1String("TD")
                            ? std::round((textos[i].x + textos[i].ancho) * 100) / 100
                            : textos[i].x)
                    + (textos[i].fuente.tamano == 15 ? QStringLiteral("#15") : QString());
        EXPECT_EQ(totales, c.esperado) << totales.join(u'|').toStdString();
    }
}

// Three lines of 3,47 less 10 %: the bill's total is what the charge will take, 10,41 less 1,04
// off the total, 9,37 (not 9,35 rebuilt from the lines' nets, 9,45, each rounded), and between
// the bases 9,46 and 8,52 the discount is what leaves the base, 0,94.
TEST_P(PreticketLaser, TheTotalIsTheChargesAndTheDiscountLeavesTheBase)
{
    Param.cImpuesto = QStringLiteral("IVA ");
    Param.lMuestraPta = QStringLiteral("0");
    cMonedaDpto = QStringLiteral("EUR");
    mesaNueva(QStringLiteral("T"), 3);
    sql(QStringLiteral("UPDATE TiraAbierta SET Importe = 3.47, Dto = 10 WHERE Mesa = 'T'"));
    auto ll = cuenta(QStringLiteral("T"));
    ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
    QStringList totales;
    const auto &textos = hoja().textos();
    size_t i = 0;
    while (i < textos.size() && textos[i].texto != QLatin1String("Plato 3"))
        ++i;
    for (i += 3; i < textos.size() && !textos[i].texto.isEmpty(); ++i)
        totales << textos[i].texto + u'@'
                + QString::number(textos[i].alineacion == QLatin1String("TD")
                        ? std::round((textos[i].x + textos[i].ancho) * 100) / 100
                        : textos[i].x);
    EXPECT_EQ(totales,
        QStringList({ "Total Euros IVA 10%:@1", "10,41@9", "Base Imp @1", "9,46@9.5",
            "Descuento 10 %:@1", "-0,94@9.5", "Base Imp.: @1", "8,52@9.5", "IVA 10%:@1", "0,85@9.5",
            "Total Euros @1", "9,37@9.5" }))
        << totales.join(u'|').toStdString();
}

// A ticket less 10 % with a club amount (net of VAT, worked out after the percentage) prints the
// total the charge takes: the percentage off the lines' net to the cent, the club off what it
// left, the VAT put on once. 20,00 + 10,00 for a member at 5 % (1,23): 27,27 less 2,73 less 1,23
// is 23,31, 25,64 (the club's VAT was rounded apart, or the club left out under a percentage);
// 0,10 + 0,20 with a club of 0,05: 0,27 less 0,03 less 0,05, 0,21; the club alone off 30,00,
// 27,27 less 1,23 is 26,04, 28,64 (not 30,00 less 1,35).
TEST_P(PreticketLaser, TheTotalWithAClubAmountIsTheCharges)
{
    struct Caso
    {
        const char *nombre;
        const char *primera, *segunda;
        int dto;
        const char *club;
        QStringList esperado; // the discount, when one, and the total
    };
    const Caso casos[] = {
        { "20,00 + 10,00 socio", "20", "10", 10, "1.23", { "-2,73", "25,64" } },
        { "0,10 + 0,20 club", "0.10", "0.20", 10, "0.05", { "-0,03", "0,21" } },
        { "20,00 + 10,00 club sin porcentaje", "20", "10", 0, "1.23", { "28,64" } },
    };
    Param.cImpuesto = QStringLiteral("IVA ");
    Param.lMuestraPta = QStringLiteral("0");
    cMonedaDpto = QStringLiteral("EUR");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'T'"));
        mesaNueva(QStringLiteral("T"), 2);
        sql(QStringLiteral("UPDATE TiraAbierta SET Importe = CASE Secuencia WHEN 1 THEN %1 ELSE %2 "
                           "END, Dto = %3, DtoClub = %4 WHERE Mesa = 'T'")
                .arg(QString::fromLatin1(c.primera), QString::fromLatin1(c.segunda))
                .arg(c.dto)
                .arg(QString::fromLatin1(c.club)));
        auto ll = cuenta(QStringLiteral("T"));
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        QStringList vistos;
        const auto &textos = hoja().textos();
        for (size_t i = 0; i + 1 < textos.size(); ++i)
            if (textos[i].texto.startsWith(QStringLiteral("Descuento 10 %"))
                || textos[i].texto == QLatin1String("Total Euros "))
                vistos << textos[i + 1].texto;
        EXPECT_EQ(vistos, c.esperado) << vistos.join(u'|').toStdString();
    }
}

// The grouped lines' forms, from the column heads' rule to the lines' own: one line in columns
// left-aligned, several right-aligned at the column ends (lTiquetLaserEstrecho's positions too),
// one text of 45 columns for fractional units, under lImpH5000 and for an invitation at cost
// (priced at the product's cost); a price of 0 by its two switches, a product not to print, a
// description cut to 25 columns; and the split table's rows, each one text with its
// attribute, before a rule.
TEST_P(PreticketLaser, TheLineFormsAndTheSplitRows)
{
    struct Linea
    {
        const char *desc; // nullptr: the product's
        double unidades;
        const char *importe;
        int codigo = 1;
    };
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        std::function<void()> ajustes;
        QStringList esperado;
    };
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, NoImprimir, "
        "ResaltaTicket, PrecioLibre, PrecioCoste) VALUES (1, 901, 'Servicio', 0, 1, 0, 0, 0), "
        "(1, 902, 'Cafe', 0, 0, 0, 0, 1.25)"));
    const auto nada = [] {};
    // One text: units in 3, the description in 25, the price in 6 and the amount in 7.
    const auto unico = [](const char *u, const char *d, const char *p, const char *i) {
        return QString::fromUtf8(u).rightJustified(3) + u' '
            + QString::fromUtf8(d).left(25).leftJustified(25) + QStringLiteral("  ")
            + QString::fromLatin1(p).rightJustified(6) + u' '
            + QString::fromLatin1(i).rightJustified(7) + QStringLiteral("@0");
    };
    const Caso casos[] = {
        { "one line", { { "Caña", 2, "1.50" } }, nada, { "2@0 | Caña@1 | 1,50@7 | 3,00@8.5" } },
        { "one line, narrow", { { "Caña", 2, "1.50" } }, [] { Param.lTiquetLaserEstrecho = 1; },
            { "2@0 | Caña@1 | 1,50@6.3 | 3,00@7.5" } },
        { "one line of no units", { { "Caña", 0, "1.50" } }, nada, {} },
        { "several", { { "Caña", 2, "1.50" }, { "Tapa", 1, "4.00" } }, nada,
            { "2@0 | Caña@1 | 1,50@8TD | 3,00@9.5TD", "1@0 | Tapa@1 | 4,00@8TD | 4,00@9.5TD" } },
        { "several, narrow", { { "Caña", 2, "1.50" }, { "Tapa", 1, "4.00" } },
            [] { Param.lTiquetLaserEstrecho = 1; },
            { "2@0 | Caña@1 | 1,50@7.3TD | 3,00@8.5TD",
                "1@0 | Tapa@1 | 4,00@7.3TD | 4,00@8.5TD" } },
        { "fractional units", { { "Vino", 1.5, "2.00" }, { "Tapa", 12.5, "1000.00" } }, nada,
            { unico("1,5", "Vino", "2,00", "3,00"), unico("12,", "Tapa", "1000,0", "12500,0") } },
        { "lImpH5000", { { "Caña", 2, "1.50" }, { "Tapa", 1, "4.00" } },
            [] { Param.lImpH5000 = QStringLiteral("1"); },
            { unico("2", "Caña", "1,50", "3,00"), unico("1", "Tapa", "4,00", "4,00") } },
        { "a price of 0 not printed", { { "Caña", 2, "1.50" }, { "Agua", 1, "0" } },
            [] { Param.lNoImprimirPrecio0 = QStringLiteral("1"); },
            { "2@0 | Caña@1 | 1,50@8TD | 3,00@9.5TD" } },
        { "a price of 0 not shown", { { "Caña", 2, "1.50" }, { "Agua", 1, "0" } },
            [] { Param.lNoMuestraPrecioArticuloa0 = QStringLiteral("1"); },
            { "2@0 | Caña@1 | 1,50@8TD | 3,00@9.5TD", "1@0 | Agua@1 | @9TD" } },
        { "a product not to print, a long description",
            { { nullptr, 1, "2.00", 901 }, { "Paella valenciana para dos personas", 1, "9.00" } },
            nada,
            { "1@0 | Servicio@1", "1@0 | Paella valenciana para do@1 | 9,00@8TD | 9,00@9.5TD" } },
        { "an invitation at cost", { { "Café solo", 2, "3.00", 902 } },
            [this] {
                Param.lInviCoste = QStringLiteral("1");
                sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = 5 WHERE Mesa = 'G'"));
            },
            { unico("2", "Café solo", "1,25", "2,50") } },
        { "the split rows", { { "Caña", 2, "1.50" } },
            [this] {
                sql(QStringLiteral(
                    "UPDATE TiraAbierta SET Escote = 1, MesaEscote = 12 WHERE Mesa = 'G';"
                    "INSERT INTO Escote (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                    "\"Desc\", Unidades, Importe, Atributo) VALUES "
                    "(1, '12', 2, 1, 1, 'Agua', 1, 1.5, NULL), "
                    "(1, '12', 1, 1, 1, 'Menú', 2, 10, 'sin gluten')"));
            },
            { unico("2", "Menú", "10,00", "20,00"), "    sin gluten" + QString(15, u' ') + "@0",
                unico("1", "Agua", "1,50", "1,50"), "----", "2@0 | Caña@1 | 1,50@7 | 3,00@8.5" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams antes = Param;
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'G'; DELETE FROM Escote"));
        int secuencia = 0;
        for (const Linea &l : c.lineas)
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                         "Comensales, Categoria, Codigo, \"Desc\", Unidades, "
                                         "Importe, Edo, N_Tiquet, Albaran, Camarero, Moneda, "
                                         "Imp0, Fp0, Dto) VALUES (1, 'G', ?, 2, 1, ?, ?, ?, ?, "
                                         "'Abierta', 0, 0, 1, 'EUR', 0, 0, 0)"),
                        { ++secuencia, l.codigo,
                            l.desc ? QVariant(QString::fromUtf8(l.desc)) : QVariant(), l.unidades,
                            QString::fromLatin1(l.importe) })
                    .ok());
        c.ajustes();
        auto ll = cuenta(QStringLiteral("G"));
        ll.origen = Llamador::Cobro;
        const bool ok = ImprimePreticketLaser(ll).ok();
        Param = antes;
        ASSERT_TRUE(ok);
        // From under the column heads' rule to the lines' rule, left out.
        const QStringList r = renglones();
        qsizetype i = 0;
        while (i < r.size() && !r[i].startsWith(QStringLiteral("Uni@0"))
            && !r[i].contains(QStringLiteral("Uni Descripción")))
            ++i;
        QStringList lineas;
        for (i += 2; i < r.size() && !r[i].contains(QStringLiteral("Base Imp")); ++i)
            lineas << r[i];
        ASSERT_FALSE(lineas.isEmpty());
        EXPECT_EQ(lineas.back(), QStringLiteral("----"));
        lineas.removeLast();
        EXPECT_EQ(lineas, c.esperado) << lineas.join(u'\n').toStdString();
    }
}

// Under an invitation at cost (lInviCoste, the first slot an invitation) the bill's slot stands
// for the lines at cost: printed from the charging dialog, the table gets the pending slot of
// the net total at cost on the invitation's own method, and the all-inclusive line shows that
// total; without lInviCoste nothing is stored and the line shows the slot as read.
TEST_P(PreticketLaser, AnInvitationAtCostStoresAndShowsTheLinesAtCost)
{
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, NoImprimir, "
        "ResaltaTicket, PrecioLibre, PrecioCoste) VALUES (1, 902, 'Cafe', 0, 0, 0, 0, 1.10)"));
    struct Caso
    {
        const char *inviCoste;
        QString slot; // Imp0 in cents, Fp0 and Edo after the print
        QString todoIncluido;
    };
    const Caso casos[] = {
        { "1", QStringLiteral("220/5/Pendiente"), QStringLiteral("2,20") },
        { "0", QStringLiteral("0/5/Pendiente"), QStringLiteral("0,00") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inviCoste);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = 'C'"));
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Categoria, Codigo, \"Desc\", Unidades, Importe, Edo, N_Tiquet, "
                           "Albaran, Camarero, Moneda, Imp0, Fp0, Dto) VALUES (1, 'C', 1, 2, 1, "
                           "902, 'Café', 2, 3, 'Abierta', 0, 0, 1, 'EUR', 0, 5, 0)"));
        Param.lInviCoste = QString::fromLatin1(c.inviCoste);
        Param.lTIncluido = QStringLiteral("1");
        auto ll = cuenta(QStringLiteral("C"));
        ll.origen = Llamador::Cobro;
        ll.venta.bTarifa = { false, false, true };
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        EXPECT_EQ(test::marcasMesa(
                      db(), 1, QStringLiteral("C"), "CAST(ROUND(Imp0 * 100) AS INTEGER), Fp0, Edo"),
            QStringList { c.slot });
        EXPECT_EQ(item(QStringLiteral("     Forma de Pago: All Inclusive")).section(u' ', -1),
            c.todoIncluido + QStringLiteral("@0"));
    }
}

// The rows are read by course and booking under lOrdenarArticulosTicketxOrden: the first of
// them gives the covers.
TEST_P(PreticketLaser, TheFirstRowByCourseUnderCourseOrder)
{
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Orden, "
        "Comensales, Categoria, Codigo, \"Desc\", Unidades, Importe, Edo, "
        "N_Tiquet, Albaran, Camarero, Moneda, Imp0, Fp0, Dto) VALUES "
        "(1, 'O', 1, 2, 3, 1, 1, 'Flan', 1, 4, 'Abierta', 0, 0, 1, 'EUR', 0, 0, 0), "
        "(1, 'O', 2, 1, 5, 1, 1, 'Sopa', 1, 6, 'Abierta', 0, 0, 1, 'EUR', 0, 0, 0)"));
    for (const char *orden : { "0", "1" }) {
        SCOPED_TRACE(orden);
        Param.lOrdenarArticulosTicketxOrden = QString::fromLatin1(orden);
        Param.lOrdenaArticulosxFamiliaOrden = QStringLiteral("0");
        auto ll = cuenta(QStringLiteral("O"));
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        EXPECT_EQ(item(QStringLiteral("Comensales: ")),
            QStringLiteral("Comensales: %1@6.8").arg(*orden == '1' ? 5 : 3));
    }
}

// The grouped lines' orders: by booking, by course under lOrdenarArticulosTicketxOrden, or with
// lOrdenaArticulosxFamiliaOrden "1" by the family's order in Categorias whatever the course
// order says, a line of a family missing from Categorias left out.
TEST_P(PreticketLaser, GroupedLinesInBookingOrFamilyOrder)
{
    sql(QStringLiteral(
        "INSERT INTO Categorias (IdCategoria, Descripcion, Orden) VALUES (901, 'Postres', 2), "
        "(902, 'Entrantes', 1);"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Orden, Comensales, Categoria, "
        "Codigo, \"Desc\", Unidades, Importe, Edo, N_Tiquet, Albaran, Camarero, Moneda, Imp0, "
        "Fp0, Dto) VALUES (1, 'F', 1, 3, 2, 901, 1, 'Flan', 1, 4, 'Abierta', 0, 0, 1, 'EUR', 0, "
        "0, 0), (1, 'F', 2, 2, 2, 902, 1, 'Sopa', 1, 6, 'Abierta', 0, 0, 1, 'EUR', 0, 0, 0), "
        "(1, 'F', 3, 1, 2, 999, 1, 'Suelto', 1, 2, 'Abierta', 0, 0, 1, 'EUR', 0, 0, 0)"));
    struct Caso
    {
        const char *curso, *familia;
        QStringList platos;
    };
    for (const Caso &c : { Caso { "0", "0", { "Flan", "Sopa", "Suelto" } },
             Caso { "0", "1", { "Sopa", "Flan" } }, Caso { "1", "0", { "Suelto", "Sopa", "Flan" } },
             Caso { "1", "1", { "Sopa", "Flan" } } }) {
        SCOPED_TRACE(std::string(c.curso) + c.familia);
        Param.lOrdenarArticulosTicketxOrden = QString::fromLatin1(c.curso);
        Param.lOrdenaArticulosxFamiliaOrden = QString::fromLatin1(c.familia);
        auto ll = cuenta(QStringLiteral("F"));
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        QStringList platos;
        for (const TextoRegistrado &t : hoja().textos())
            if (QStringList({ "Flan", "Sopa", "Suelto" }).contains(t.texto))
                platos << t.texto;
        EXPECT_EQ(platos, c.platos);
    }
}

// The printer by the first rule that holds: the invoice key under lSertolu, the charging
// dialog's second-printer toggle (the department's second printer), the department's first.
TEST_P(PreticketLaser, ThePrinterByTheFirstRuleThatHolds)
{
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets', Impresora2 = "
                       "'Facturas;LPT3', Impresora2Dpto = 'Barra;LPT2' WHERE IdDepartamento = 1"));
    Param.lImpDptoAll = QStringLiteral("0");
    Param.lImpresoraPred = QStringLiteral("0");
    struct Caso
    {
        const char *sertolu;
        int pideFactura;
        bool segunda;
        const char *impresora;
    };
    const int antes = nPideFactura;
    for (const Caso &c : { Caso { "1", 1, true, "Facturas;LPT3" },
             Caso { "0", 1, true, "Barra;LPT2" }, Caso { "0", 0, false, "Impresora Tickets" } }) {
        SCOPED_TRACE(c.impresora);
        Param.lSertolu = QString::fromLatin1(c.sertolu);
        nPideFactura = c.pideFactura;
        QString abierta;
        auto ll = cuenta();
        ll.cobro.segundaImpresora = c.segunda;
        ll.abrePagina = [&abierta, inner = ll.abrePagina](const QString &i) {
            abierta = i;
            return inner(i);
        };
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        EXPECT_EQ(abierta, QString::fromLatin1(c.impresora));
    }
    nPideFactura = antes;
}

// The pictures: the footer picture at lTopImagenPie across and lLeftImagenPie down (2 cm from
// the left, 25 cm from the top), on the first sheet only; the logo at the corner of every
// sheet; a picture that cannot be read is left out and the bill printed.
TEST_P(PreticketLaser, ThePicturesAndAnUnreadableOne)
{
    const QString svg = carpeta.filePath(QStringLiteral("pie.svg"));
    {
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                "<rect width=\"40\" height=\"20\" fill=\"#00ff00\"/></svg>");
    }
    mesaNueva(QStringLiteral("L"), 120);
    Perfil.nImpLineas = 0;
    Param.lRutaImagenPieTicket = svg;
    Param.lTopImagenPie = QStringLiteral("2");
    Param.lLeftImagenPie = QStringLiteral("25");
    Param.lAnchoImagenPie = QStringLiteral("3");
    Param.lAltoImagenPie = QStringLiteral("1.5");
    Param.lImprimeEMF = QStringLiteral("1");
    Param.lRutaImagenEMF = svg;
    Param.lAnchoImagenEMF = QStringLiteral("4");
    Param.lAltoImagenEMF = QStringLiteral("2");
    auto ll = cuenta(QStringLiteral("L"));
    ll.abrePagina = [this](const QString &) {
        auto h = std::make_unique<Hoja>(fines);
        h->setAltoLinea(0.4); // 120 lines overflow the sheet
        return Result<std::unique_ptr<DispositivoPagina>>(std::move(h));
    };
    ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
    QStringList vistas;
    for (const ImagenRegistrada &i : hoja().imagenes())
        vistas << QStringLiteral("%1:%2,%3 %4x%5")
                      .arg(i.pagina)
                      .arg(i.x)
                      .arg(i.y)
                      .arg(i.ancho)
                      .arg(i.alto);
    ASSERT_GE(hoja().saltos(), 1);
    QStringList esperadas { QStringLiteral("1:0,0 4x2"), QStringLiteral("1:2,25 3x1.5") };
    for (int p = 2; p <= hoja().saltos() + 1; ++p)
        esperadas << QStringLiteral("%1:0,0 4x2").arg(p);
    EXPECT_EQ(vistas, esperadas);

    Param.lRutaImagenEMF = carpeta.filePath(QStringLiteral("no-existe.emf"));
    Param.lRutaImagenPieTicket = QStringLiteral("0");
    auto otra = cuenta(QStringLiteral("L"));
    ASSERT_TRUE(ImprimePreticketLaser(otra).ok());
    EXPECT_TRUE(hoja().imagenes().empty());
    EXPECT_TRUE(hoja().finalizado());
    EXPECT_EQ(errores(), 0);
}

// A real PDF with an EMF logo and an SVG footer picture: both drawn where they are placed.
TEST_P(PreticketLaser, APdfWithAnEmfAndAnSvgPicture)
{
    if (!test::enJuego(test::kDejaVu))
        return;
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    const QString emf = carpeta.filePath(QStringLiteral("logo.emf"));
    const QString svg = carpeta.filePath(QStringLiteral("pie.svg"));
    {
        QFile f(emf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(emfRectangulo());
        QFile g(svg);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                "<rect width=\"40\" height=\"20\" fill=\"#00ff00\"/></svg>");
    }
    Param.lImprimeEMF = QStringLiteral("1");
    Param.lRutaImagenEMF = emf;
    Param.lAnchoImagenEMF = QStringLiteral("3");
    Param.lAltoImagenEMF = QStringLiteral("3");
    Param.lRutaImagenPieTicket = svg;
    Param.lTopImagenPie = QStringLiteral("10");
    Param.lLeftImagenPie = QStringLiteral("25");
    Param.lAnchoImagenPie = QStringLiteral("4");
    Param.lAltoImagenPie = QStringLiteral("2");
    auto ll = cuenta();
    ll.abrePagina = nullptr;
    ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
    ASSERT_EQ(pdfs().size(), 1);
    const QString ruta
        = QDir(carpeta.filePath(QStringLiteral("Impresora Tickets"))).filePath(pdfs()[0]);
    // 10 pixels a centimetre, near enough for the pictures' middles.
    const test::Salida s = test::ejecuta(pdftoppm,
        { QStringLiteral("-r"), QStringLiteral("25.4"), QStringLiteral("-png"), ruta,
            carpeta.filePath(QStringLiteral("hoja")) });
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QImage hojaPng(carpeta.filePath(QStringLiteral("hoja-1.png")));
    ASSERT_FALSE(hojaPng.isNull());
    // The printable area's corner sits a little inside the sheet's: look at the middles.
    const auto color
        = [&](double xcm, double ycm) { return hojaPng.pixelColor(int(xcm * 10), int(ycm * 10)); };
    const QColor logo = color(1.7, 1.7), pie = color(12.2, 26.2);
    EXPECT_GT(logo.red(), 200);
    EXPECT_LT(logo.green(), 80);
    EXPECT_GT(pie.green(), 200);
    EXPECT_LT(pie.red(), 80);
}

// The footer file of a method that prints it: its lines as read at x 0, in the footer's size,
// which stays after it. An unreadable one drops the document, logs one row and is told; the
// The four closing blank lines: with l5000 outside a close, or on a profile without page length.
TEST_P(PreticketLaser, TheClosingBlankLinesByTheirGate)
{
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 0 WHERE IdDepartamento = 1"));
    Param.lGracias = QStringLiteral("1");
    Param.lLaser = QStringLiteral("2");
    struct Caso
    {
        const char *l5000;
        int nImpLineas;
        int blancas;
    };
    // The thanks are followed by the blank line that always closes the signature lines.
    for (const Caso &c : { Caso { "0", 60, 1 }, Caso { "1", 60, 5 }, Caso { "0", 0, 5 } }) {
        SCOPED_TRACE(std::string(c.l5000) + " " + std::to_string(c.nImpLineas));
        Param.l5000 = QString::fromLatin1(c.l5000);
        auto ll = cuenta();
        conLongitud(ll, c.nImpLineas);
        ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
        const auto &textos = hoja().textos();
        int blancas = 0;
        for (auto t = textos.rbegin(); t != textos.rend() && t->texto.isEmpty(); ++t)
            ++blancas;
        EXPECT_EQ(blancas, c.blancas);
        EXPECT_EQ(textos.back().texto.isEmpty() ? textos[textos.size() - 1 - blancas].texto
                                                : textos.back().texto,
            QStringLiteral("GRACIAS POR SU VISITA"));
    }
}

// The closing lines by their switches, drawn on a sheet of their own from the values the
// earlier blocks leave: the donation outside and inside a close, received and change, the
// room, tips, name, signature and German lines, and the other currency's cut field. A donation
// typed as no amount fails the block naming it.
TEST_P(PreticketLaser, TheClosingLinesByTheirSwitches)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(CierrePagina &)> ajustes;
        QStringList esperado;
    };
    const auto sw
        = [](QString &param, const char *valor = "1") { param = QString::fromLatin1(valor); };
    const QString b6(6, u' '), raya18(18, u'_');
    const Caso casos[] = {
        { "nothing on", [](CierrePagina &) {}, { "@0", "@0" } },
        { "donation outside a close",
            [&](CierrePagina &c) {
                sw(Param.lDonativo);
                sw(Param.lZelt);
                c.totalVenta = *Importe::fromText(QStringLiteral("25.50"));
            },
            { "@0", "     Cáritas: 1,00@0", QString(41, u'_') + "@0",
                QString(25, u' ') + "Importe TOTAL: 26,50@0", "----", "@0" } },
        { "donation in a close",
            [&](CierrePagina &c) {
                sw(Param.lDonativo);
                sw(Param.lZelt);
                c.staging = true;
                c.cobro.donativo = QStringLiteral("2,00");
                c.importeSlot = *Importe::fromText(QStringLiteral("10.00"));
            },
            { "@0", "  Cáritas: 2,00@0", QString(41, u'_') + "@0",
                QString(25, u' ') + "Importe TOTAL: 12,00@0", "----", "@0" } },
        { "received and change in a close",
            [&](CierrePagina &c) {
                sw(Param.lTextoDevolucion);
                c.staging = true;
                c.cobro.recibido = QStringLiteral("20");
                c.cobro.cambio = QStringLiteral("10,00");
            },
            { "@0", "     Recibido: 20   Devolución: 10,00@0", "@0", "@0" } },
        { "room line", [](CierrePagina &c) { c.nombreHuesped = QStringLiteral("Ana Ruiz"); },
            { "@0", "@0", b6 + "Hab: 101 - Ana Ruiz@0", "@0" } },
        { "room line, lImpH5000",
            [&](CierrePagina &c) {
                sw(Param.lImpH5000);
                c.nombreHuesped = QStringLiteral("Ana Ruiz");
            },
            { "@0", "@0", "     Hab: 101 - Ana Ruiz@0", "@0" } },
        { "room line, lBlentaFactura",
            [](CierrePagina &c) {
                Param.lBlentaFactura = 1;
                c.nombreHuesped = QStringLiteral("Ana Ruiz");
            },
            { "@0", "@0" } },
        { "a guest of blanks: no room line, no name block",
            [&](CierrePagina &c) {
                sw(Param.lFirmaPreticket);
                c.nombreHuesped = QStringLiteral("   ");
            },
            { "@0", "@0" } },
        { "tips", [&](CierrePagina &) { sw(Param.lTicketconTips); },
            { "@0", "@0", QString(8, u' ') + "Room/Hab:_____" + QString(20, u' ') + "Tips:_____@0",
                "@0" } },
        { "tips, lBlentaFactura",
            [&](CierrePagina &) {
                sw(Param.lTicketconTips);
                Param.lBlentaFactura = 1;
            },
            { "@0", "@0", b6 + "Tips:______@0", "@0" } },
        { "name and signature block", [&](CierrePagina &) { sw(Param.lFirmaPreticket); },
            { "@0", "        Nombre y Apellido / Name and Surname@0",
                QString(8, u' ') + QString(34, u'_') + "@0", "        Firma / Signature:@0",
                QString(35, u' ') + QString(20, u'_') + "@0", "@0", "@0" } },
        { "name and signature block in a close",
            [&](CierrePagina &c) {
                sw(Param.lFirmaPreticket);
                c.staging = true;
            },
            { "@0", "@0" } },
        { "name and room form", [&](CierrePagina &) { sw(Param.lFenko, "2"); },
            { "@0", "@0", "@0", "   Nombre/Name:@0", "@0", "   Hab:@0", "@0", "@0" } },
        { "German thanks", [&](CierrePagina &) { sw(Param.lAlemán); },
            { "@0", "@0", "    DANKE FÜR IHREN BESUCH@0" } },
        { "signature lines",
            [&](CierrePagina &c) {
                sw(Param.lFirma);
                sw(Param.lKestova);
                c.nombreHuesped = QStringLiteral("Ana");
            },
            { "@0", "@0", b6 + "Hab: 101 - Ana@0", "@0", "@0", "     Hab: 101 - Ana@0",
                b6 + raya18 + "@0", "@0", QString(40, u' ') + "Hab:_____@0", "@0",
                b6 + raya18 + "@0", "@0" } },
        { "signature lines under lFenko 1",
            [&](CierrePagina &) {
                sw(Param.lFirma);
                sw(Param.lFenko);
            },
            { "@0", "@0", "@0", "   Nombre/Name:@0", "@0", "   Hab:@0", "@0", "@0", "@0", "@0" } },
        { "signature lines without a guest", [&](CierrePagina &) { sw(Param.lFirma); },
            { "@0", "@0", "@0", "@0" } },
        { "l5000 in a close",
            [&](CierrePagina &c) {
                sw(Param.l5000);
                c.staging = true;
            },
            { "@0", "@0" } },
        { "the pesetas cut to their field",
            [&](CierrePagina &c) {
                sw(Param.lMuestraPta);
                c.nif = true;
                c.totalPagos = *Importe::fromText(QStringLiteral("100000"));
            },
            { QString(20, u' ') + "Ptas      : 16.638.6@0", "@0", "@0" } },
    };
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 0"));
    const QString donativo = cTextoDonativo;
    const double cambio = nCambioEuro;
    cTextoDonativo = QStringLiteral("Cáritas");
    nCambioEuro = 166.386;
    QSqlRecord primera;
    primera.append(QSqlField(QStringLiteral("Habitacion"), QMetaType(QMetaType::QString)));
    primera.setValue(0, QStringLiteral("101"));
    const auto dibuja
        = [&](const std::function<void(CierrePagina &)> &ajustes, RegistroPagina &sheet) {
              for (QString *p : { &Param.lDonativo, &Param.lZelt, &Param.lTextoDevolucion,
                       &Param.lImpH5000, &Param.lFirmaPreticket, &Param.lTicketconTips,
                       &Param.lFenko, &Param.lAlemán, &Param.lFirma, &Param.lKestova, &Param.l5000,
                       &Param.lMuestraPta, &Param.lGracias, &Param.lDrumelo })
                  *p = QStringLiteral("0");
              Param.lBlentaFactura = 0;
              Perfil.nImpLineas = 60;
              CierrePagina c;
              c.primera = &primera;
              c.factor = 1.1;
              c.codDpto = 1;
              c.ultimaForma = 1;
              ajustes(c);
              preparaHoja(sheet);
              HojaCuenta h { &sheet, 0, 0 };
              return DibujaCierrePagina(h, c);
          };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        RegistroPagina sheet;
        const Status st = dibuja(c.ajustes, sheet);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(renglones(sheet), c.esperado) << renglones(sheet).join(u'\n').toStdString();
    }
    RegistroPagina mala;
    const Status st = dibuja(
        [&](CierrePagina &c) {
            sw(Param.lDonativo);
            sw(Param.lZelt);
            c.staging = true;
            c.cobro.donativo = QStringLiteral("dos");
        },
        mala);
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("«dos»"))) << st.error().toStdString();
    cTextoDonativo = donativo;
    nCambioEuro = cambio;
}

// number stays.
TEST_P(PreticketLaser, TheFooterFileAndAnUnreadableOne)
{
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 1 WHERE IdDepartamento = 1"));
    const QString ruta = carpeta.filePath(QStringLiteral("pie.txt"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("  Horario: 13 a 16 h\r\nReservas 900 000 000\r\n");
    }
    Param.lRutaFicheroPie = ruta;
    Param.lTamañoLetraPieTicket = QStringLiteral("7");
    // A first print leaves the pending cash slot the second one reads.
    auto primera = cuenta();
    ASSERT_TRUE(ImprimePreticketLaser(primera).ok());
    auto ll = cuenta();
    ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
    QStringList pie;
    for (const TextoRegistrado &t : hoja().textos())
        if (t.fuente.tamano == 7)
            pie << t.texto + u'@' + QString::number(t.x);
    EXPECT_EQ(pie,
        QStringList({ QStringLiteral("  Horario: 13 a 16 h@0"),
            QStringLiteral("Reservas 900 000 000@0") }));
    EXPECT_EQ(hoja().fuente().tamano, 7);

    const int antes = contador();
    Param.lRutaFicheroPie = carpeta.filePath(QStringLiteral("no-existe.txt"));
    auto mala = cuenta();
    EXPECT_FALSE(ImprimePreticketLaser(mala).ok());
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_EQ(errores(), 1);
    EXPECT_TRUE(avisos.join(u'|').contains(QStringLiteral("no-existe.txt")))
        << avisos.join(u'|').toStdString();
    EXPECT_EQ(contador(), antes);
}

KUZ_INSTANTIATE_DB_TEST(PreticketLaser);

// Two terminals on their own connections: two bills of one fresh table at once give one
// number and the counter moves by one; a line booked while the bill prints stays open.
class PreticketLaserRace : public PreticketLaser
{
};

TEST_P(PreticketLaserRace, TwoBillsOfOneTableTakeOneNumber)
{
    QStringList mesas;
    for (int m = 0; m < 6; ++m) {
        mesas << QStringLiteral("R%1").arg(m);
        mesaNueva(mesas.back(), 3);
    }
    const int antes = contador();
    const auto r = test::numeraALaVez(database().settings(), mesas, [&](const QString &mesa) {
        auto ll = cuenta(mesa);
        const Status st = ImprimePreticketLaser(ll);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return item(QStringLiteral("Tiquet: ")).section(u' ', 1).section(u'@', 0, 0).toInt();
    });
    EXPECT_TRUE(r.fallosSuyos.isEmpty()) << r.fallosSuyos.join(u'|').toStdString();
    EXPECT_EQ(r.suyos, r.nuestros);
    EXPECT_EQ(contador(), antes + int(mesas.size()));
}

TEST_P(PreticketLaserRace, ALineBookedWhileTheBillPrintsStaysOpen)
{
    mesaNueva(QStringLiteral("R"), 2);
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    test::ReservaTrasNumerar reserva(*otra, QStringLiteral("R"), 3);
    const int antes = contador();
    auto ll = cuenta(QStringLiteral("R"));
    ASSERT_TRUE(ImprimePreticketLaser(ll).ok());
    ASSERT_TRUE(reserva.reservada);
    const QString n = QString::number(antes);
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("R"), "N_Tiquet, Edo, Camarero"),
        QStringList({ n + QStringLiteral("/Pendiente/4"), n + QStringLiteral("/Pendiente/4"),
            QStringLiteral("0/Abierta/7") }));
}

KUZ_INSTANTIATE_DB_TEST(PreticketLaserRace);

// The one picture loader: raster, SVG and EMF read into an image; a missing or broken file
// fails naming its path.
class ImagenPagina : public ::testing::Test
{
protected:
    QTemporaryDir carpeta;
    QString escribe(const char *nombre, const QByteArray &datos)
    {
        const QString ruta = carpeta.filePath(QString::fromLatin1(nombre));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return ruta;
    }
};

// A minimal EMF: the header, one red rectangle 0..100 in both axes, the end record.
QByteArray emfRectangulo()
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    const auto rect = [&](qint32 l, qint32 t, qint32 r, qint32 bo) { s << l << t << r << bo; };
    // EMR_HEADER, 108 bytes
    s << quint32(1) << quint32(108);
    rect(0, 0, 100, 100); // bounds, device units
    rect(0, 0, 2646, 2646); // frame, 0.01 mm
    s << quint32(0x464D4520) << quint32(0x00010000); // " EMF", version
    s << quint32(0) << quint32(5); // total bytes and records (set below)
    s << quint16(2) << quint16(0); // handles (the brush and the reserved 0), reserved
    s << quint32(0) << quint32(0) << quint32(0); // description, palette
    s << qint32(1000) << qint32(1000) << qint32(264) << qint32(264); // device px, mm
    s << quint32(0) << quint32(0) << quint32(0); // pixel format, OpenGL
    s << qint32(264000) << qint32(264000); // micrometres
    // EMR_CREATEBRUSHINDIRECT (39): handle 1, solid red
    s << quint32(39) << quint32(24) << quint32(1) << quint32(0) << quint32(0x000000FF)
      << quint32(0);
    // EMR_SELECTOBJECT (37)
    s << quint32(37) << quint32(12) << quint32(1);
    // EMR_RECTANGLE (43)
    s << quint32(43) << quint32(24);
    rect(10, 10, 90, 90);
    // EMR_EOF (14)
    s << quint32(14) << quint32(20) << quint32(0) << quint32(16) << quint32(20);
    const quint32 total = quint32(b.size());
    std::memcpy(b.data() + 48, &total, 4);
    const quint32 registros = 5;
    std::memcpy(b.data() + 52, &registros, 4);
    return b;
}

TEST_F(ImagenPagina, EachFormReadsAndABrokenOneFails)
{
    QImage png(20, 10, QImage::Format_RGB32);
    png.fill(Qt::blue);
    const QString rutaPng = carpeta.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(png.save(rutaPng));
    const QString rutaSvg = escribe("logo.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
        "<rect width=\"40\" height=\"20\" fill=\"#00ff00\"/></svg>");
    const QString rutaEmf = escribe("logo.emf", emfRectangulo());
    struct Caso
    {
        QString ruta;
        QRgb centro;
    };
    for (const Caso &c : { Caso { rutaPng, qRgb(0, 0, 255) }, Caso { rutaSvg, qRgb(0, 255, 0) },
             Caso { rutaEmf, qRgb(255, 0, 0) } }) {
        SCOPED_TRACE(c.ruta.toStdString());
        auto i = CargaImagenPagina(c.ruta, 200);
        ASSERT_TRUE(i.ok()) << i.error().toStdString();
        ASSERT_FALSE(i->isNull());
        EXPECT_EQ(i->pixelColor(i->width() / 2, i->height() / 2).rgb(), c.centro);
    }
    for (const QString &mala : { carpeta.filePath(QStringLiteral("no-existe.png")),
             escribe("roto.png", "no es una imagen"), escribe("vacio.svg", "") }) {
        auto i = CargaImagenPagina(mala);
        ASSERT_FALSE(i.ok());
        EXPECT_TRUE(i.error().contains(mala)) << i.error().toStdString();
    }
}

} // namespace
} // namespace preticket_laser
