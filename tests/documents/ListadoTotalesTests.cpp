// "Listado de Facturas" by document on the recording page device: the header, the blocks and
// their payment lines, the summaries, a page break and the footnote; then read from PP on both
// engines, one block per document.
#include "HojaFacturas.h"
#include "documents/ListadoTotales.h"
#include "documents/TablaPP.h"
#include "printing/page/ImpresionPagina.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::documents;
using platform::Importe;
using printing::RegistroPagina;

namespace listado_totales_tests {

// Tests the listing of totals by document in two stages. The first draws documents built in memory
// on a recording page and compares the rows, so layout, summaries and breaks are checked without a
// database. The second stores closed sales, fills PP for a selection, reads the documents back and
// checks their figures, their drawing and the lookup of single fields. Both stages meet in
// dibujaTotales, which takes the documents together with the payment methods to be summed.
Importe eur(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

// The delivery note number is the ticket number plus 100, so ticket 3 has note 103 and a test can
// tell which one was printed. The department id is 1 in every key, which means that only the name
// in Dpto separates one department from another. Total is taken as given and is not worked out
// from the payments.
DocumentoTotales doc(const char *dpto, int tiquet, const char *total,
    std::vector<std::tuple<int, const char *, const char *>> pagos = {}, const char *tips = "0")
{
    DocumentoTotales d;
    d.Dpto = QString::fromUtf8(dpto);
    d.clave = { 1, QString(), tiquet, tiquet + 100 };
    d.Habitacion = QStringLiteral("101");
    d.Mesa = QStringLiteral("7");
    d.Total = eur(total);
    d.Tips = eur(tips);
    d.UltimoDeHora = QTime(9, 5, 3);
    for (const auto &[slot, desc, imp] : pagos) {
        // Slots may be left empty in between, as when "Visa" sits in slot 2 with nothing in slot
        // 1.
        d.descripcion[size_t(slot)] = QString::fromUtf8(desc);
        d.imp[size_t(slot)] = eur(imp);
    }
    return d;
}

// Keeps the recording beside its rows, since fonts, heights and page numbers can only be read from
// the recording.
struct Corrida
{
    RegistroPagina hoja;
    QStringList lineas;
};

// The methods in formas are the ones the summaries list, in that order, whether or not a document
// uses them. Documents carry their own payment descriptions, so the two must agree in name for an
// amount to be summed.
void corre(Corrida &c, const std::vector<DocumentoTotales> &docs, const QStringList &formas,
    bool albaran = false, const char *moneda = "EUR")
{
    printing::MargenesGuardados margenes;
    c.hoja.setFuente({ QStringLiteral("Tahoma"), 11 });
    PaginaFacturas p(c.hoja,
        { QDate(2026, 3, 14), QDateTime(QDate(2026, 3, 15), QTime(8, 30, 0)),
            QString::fromLatin1(moneda), QString() });
    TablasFormaPago t;
    // The tables have to be filled before drawing, as the summaries are built on them.
    t.LlenaArrays(formas);
    dibujaTotales(p, docs, t, albaran);
    c.lineas = prueba::hojaFacturas(c.hoja);
}

TEST(ListadoTotales, HeaderBlocksAndSummaries)
{
    Corrida c;
    // The Bar adds up to 12,50. The restaurant's block shows 20,00, but its department total is
    // 20,00 + 2,00 of tips = 22,00, and the listing total is 12,50 + 22,00 = 34,50.
    corre(c,
        { doc("Bar", 3, "12.50", { { 0, "Efectivo", "12.50" } }),
            doc("Restaurante", 5, "20.00", { { 0, "Efectivo", "0" }, { 2, "Visa", "20.00" } },
                "2.00") },
        { "Efectivo", "Visa" });
    // A method with a description prints even at 0,00, the empty slot 1 leaves no row, and the
    // hour 09:05:03 comes out unpadded as "9:5:3". The Bar's summary still lists Visa at 0,00
    // because it was among the methods passed.
    const QStringList esperadas = {
        "--",
        "1.0:Orbanza | 21.0:Pág. 1",
        "7.4:Listado de Facturas",
        "8.5:Fecha: 14/03/26",
        "1.0:15/03/2026 | 21.0:08:30:00",
        "--",
        "1.0:Dpto. | 4.0:Fact.  | 5.0:Hab. | 6.0:Res. | 7.0:Nombre | 10.0:Pax | 16.0:Total",
        "19.0:Mesa",
        "--",
        "1.0:Bar",
        "--",
        "4.0:3 | 5.0:101 | 7.0:  | 13.0:Efectivo | 16.0:12,50",
        "9.0:9:5:3 | 14.0:Total | 17.0:12,50 | 19.0:7",
        "--",
        "--",
        "13.0:Efectivo: | 19.0:12,50",
        "13.0:Visa: | 19.0:0,00",
        "19.0:Total (Bar)_____ 12,50",
        "1.0:Restaurante",
        "--",
        "4.0:5 | 5.0:101 | 7.0:  | 13.0:Efectivo | 16.0:0,00",
        "13.0:Visa | 16.0:20,00",
        "9.0:9:5:3 | 14.0:Total | 17.0:20,00 | 19.0:7",
        "--",
        "--",
        "13.0:Efectivo: | 19.0:0,00",
        "13.0:Visa: | 19.0:20,00",
        "19.0:Total (Restaurante)_____ 22,00",
        "--",
        "13.0:Efectivo: | 19.0:12,50",
        "13.0:Visa: | 19.0:20,00",
        "19.0:Total Listado_____ 34,50",
        "--",
        "1.0:Nota: Importes sin I.V.A. incluído",
    };
    EXPECT_EQ(c.lineas.join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());
    const auto *orbanza = prueba::textoFacturas(c.hoja, QStringLiteral("Orbanza"));
    // textoFacturas returns null when no text matches exactly, and the font is read through the
    // pointer.
    ASSERT_TRUE(orbanza);
    EXPECT_TRUE(orbanza->fuente.negrita);
    const auto *titulo = prueba::textoFacturas(c.hoja, QStringLiteral("Listado de Facturas"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->fuente.tamano, 14);
    EXPECT_EQ(prueba::textoFacturas(c.hoja, QStringLiteral("Fecha: 14/03/26"))->fuente.tamano, 11);
    // The colon tells the two apart: "Visa" is the payment row inside a block, "Visa:" the row of
    // a summary.
    EXPECT_FALSE(prueba::textoFacturas(c.hoja, QStringLiteral("Visa"))->fuente.negrita);
    EXPECT_TRUE(prueba::textoFacturas(c.hoja, QStringLiteral("Visa:"))->fuente.negrita);
    const auto *nota
        = prueba::textoFacturas(c.hoja, QStringLiteral("Nota: Importes sin I.V.A. incluído"));
    EXPECT_NEAR(nota->y, 26.5 + 0.05, 1e-9); // below the 0.02 cm rule
}

TEST(ListadoTotales, DeliveryNoteNumbersAndPesetas)
{
    Corrida c;
    // With the flag set, the heading reads "Alb." and the block shows 103 in place of ticket 3.
    corre(c, { doc("Bar", 3, "1234", { { 0, "Efectivo", "1234" } }) }, { "Efectivo" }, true, "PTA");
    EXPECT_TRUE(c.lineas.contains(
        "1.0:Dpto. | 4.0:Alb.  | 5.0:Hab. | 6.0:Res. | 7.0:Nombre | 10.0:Pax | 16.0:Total"));
    // In pesetas the payment row inside a block keeps its two decimals and has no grouping, while
    // the summaries below print "1.234".
    EXPECT_TRUE(c.lineas.contains("4.0:103 | 5.0:101 | 7.0:  | 13.0:Efectivo | 16.0:1234,00"));
    EXPECT_TRUE(c.lineas.contains("13.0:Efectivo: | 19.0:1.234"));
    EXPECT_TRUE(c.lineas.contains("19.0:Total Listado_____ 1.234"));
}

TEST(ListadoTotales, PageBreakCarriesTheDepartment)
{
    // Thirty documents of one department are enough for exactly one break, and it falls between
    // blocks of that same department.
    std::vector<DocumentoTotales> docs;
    for (int i = 1; i <= 30; ++i)
        docs.push_back(doc("Restaurante", i, "1.00", { { 0, "Efectivo", "1.00" } }));
    Corrida c;
    corre(c, docs, { "Efectivo" });
    EXPECT_EQ(c.hoja.saltos(), 1);
    const qsizetype salto = c.lineas.indexOf("==");
    ASSERT_GT(salto, 0);
    EXPECT_EQ(c.lineas.mid(salto + 1, 2).join(u'/').toStdString(), "--/1.0:Orbanza | 21.0:Pág. 2");
    EXPECT_TRUE(c.lineas.mid(salto).contains("1.0:Restaurante (sigue...)"));
    // The detailed listing puts its note on the page it leaves as well; this one prints it just
    // once, at the end.
    for (const auto &t : c.hoja.textos())
        if (t.pagina == 1 && t.texto.startsWith(u"Nota"))
            ADD_FAILURE() << "the footnote belongs to the last page";
    // No block starts below 25.5 cm.
    for (const auto &t : c.hoja.textos())
        if (t.texto == u"101") {
            // "101" is the room of every document and is printed on the first row of its block, so
            // its height marks where the block starts.
            EXPECT_LE(t.y, 25.5 + 1e-9);
        }
    const auto *nota
        = prueba::textoFacturas(c.hoja, QStringLiteral("Nota: Importes sin I.V.A. incluído"));
    EXPECT_EQ(nota->pagina, 2);
}

// Stores closed sales of one business date in two departments and creates PP once they are in. PP
// gets its rows later, when a test calls lee with the department it wants.
class ListadoTotalesPP : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::HistoriaVentas h(db());
        // The department's figure decides how its amounts are listed: the restaurant's 1.10 stands
        // for VAT already included, and the Bar's 0 leaves amounts as stored.
        h.departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
            .departamento(2, QStringLiteral("Bar"), QStringLiteral("0"))
            .familia(1, QStringLiteral("Cafés"))
            .producto(1, 1, QStringLiteral("Café"))
            .formaPago(1, 1, QStringLiteral("Efectivo"))
            .formaPago(1, 2, QStringLiteral("Visa"))
            .formaPago(2, 1, QStringLiteral("Contado"));
        // Ticket 7 of each department; the restaurant's lines differ in their table.
        linea(h, 1, 7, 0, "50.00", 10, "1", { { 1, "60.00" }, { 2, "30.00" } }, "2.00",
            QTime(21, 5, 9));
        // Both lines of ticket 7 repeat the payments and tips of the whole document. Adding them
        // by line would give 120,00 in cash and 4,00 in tips instead of 60,00 and 2,00. The lines
        // differ in table and hour so that the tests can see which one is taken.
        linea(h, 1, 7, 0, "50.00", 10, "2", { { 1, "60.00" }, { 2, "30.00" } }, "2.00",
            QTime(22, 40, 0));
        linea(h, 2, 7, 0, "0.10", 0, "1", { { 1, "0.10" } });
        linea(h, 2, 7, 0, "0.20", 0, "1", { { 1, "0.20" } });
        // A slot-0 method the department lacks, and a delivery note.
        linea(h, 1, 8, 0, "9.00", 0, "1", { { 9, "9.00" } });
        // A delivery note has ticket number 0 and is known by its own number, here 3.
        linea(h, 1, 0, 3, "4.00", 0, "1", { { 1, "4.00" } });
        ASSERT_TRUE(creaPP(db()).ok());
    }

    // Here the first member of each payment is the method's code in the department, not a slot as
    // in doc. The business date is fixed to the day that lee selects.
    static void linea(test::HistoriaVentas &h, int dpto, int tiquet, int albaran,
        const char *importe, double dto, const char *mesa, QList<std::pair<int, QString>> pagos,
        const char *tips = "", QTime hora = QTime(12, 0))
    {
        test::LineaVenta l;
        l.departamento = dpto;
        l.familia = 1;
        l.codigo = 1;
        l.nTiquet = tiquet;
        l.albaran = albaran;
        l.importe = QString::fromLatin1(importe);
        l.dto = dto;
        l.mesa = QString::fromLatin1(mesa);
        l.fechaHotel = QDate(2026, 3, 14);
        l.hora = hora;
        l.pagos = std::move(pagos);
        l.tips = QString::fromLatin1(tips);
        h.cerrada(l);
    }

    // Fills PP and reads it back with the same selection; an empty dpto means every department.
    // One test calls it twice, so rows from an earlier selection must not show in a later result.
    std::vector<DocumentoTotales> lee(const char *dpto)
    {
        SeleccionAnalisis s;
        s.cFecha = s.cFechaFin = QDate(2026, 3, 14);
        s.cCodDpto = QString::fromLatin1(dpto);
        EXPECT_TRUE(llenaPP(db(), s).ok());
        auto docs = leeDocumentosTotales(db(), s);
        EXPECT_TRUE(docs.ok()) << docs.error().toStdString();
        return docs.valueOr({});
    }

    // One row per document: department, ticket/note, total, hour and the first two payment names
    // joined by "+". A document with a single method therefore ends in a bare "+".
    static QStringList resumen(const std::vector<DocumentoTotales> &docs)
    {
        QStringList r;
        for (const DocumentoTotales &d : docs)
            r << QStringLiteral("%1 %2/%3 %4 %5 %6")
                     .arg(d.Dpto)
                     .arg(d.clave.nTiquet)
                     .arg(d.clave.albaran)
                     .arg(d.Total.toString())
                     .arg(d.UltimoDeHora.toString(QStringLiteral("HH:mm")))
                     .arg(d.descripcion[0] + u'+' + d.descripcion[1]);
        return r;
    }
};

// The restaurant's hour is 22:40, the later of its two lines. Ticket 8, paid with a method its
// department lacks, appears in neither list.
TEST_P(ListadoTotalesPP, OneBlockPerDocumentWithItsOwnFigure)
{
    // Every department: tickets only; 100,00 less 10 % in a 10 % VAT-included department is
    // 90,00; the Bar's figure 0 lists 0,10 + 0,20 as they are.
    EXPECT_EQ(resumen(lee("")),
        (QStringList {
            "Bar 7/0 0,30 12:00 Contado+", "Restaurante 7/0 90,00 22:40 Efectivo+Visa" }));
    // One department: its delivery notes too.
    EXPECT_EQ(resumen(lee("1")),
        (QStringList {
            "Restaurante 0/3 4,00 12:00 Efectivo+", "Restaurante 7/0 90,00 22:40 Efectivo+Visa" }));
}

// The restaurant comes to 90,00 + 2,00 of tips = 92,00, with the tips of its two lines counted
// once, and the Bar's 0,30 brings the listing to 92,30. Cash stays at 60,00 and not 60,30.
TEST_P(ListadoTotalesPP, PaymentsAndTipsCountOncePerDocument)
{
    const auto docs = lee("");
    RegistroPagina hoja;
    hoja.setFuente({ QStringLiteral("Tahoma"), 11 });
    printing::MargenesGuardados margenes;
    PaginaFacturas p(hoja, { QDate(2026, 3, 14), QDateTime(), QStringLiteral("EUR"), QString() });
    TablasFormaPago t;
    t.LlenaArrays(*TablasFormaPago::formasDepartamento(1));
    dibujaTotales(p, docs, t, false);
    const QStringList lineas = prueba::hojaFacturas(hoja);
    // The opening bracket in the filter picks the department totals and leaves out both "Total
    // Listado" and the totals inside blocks.
    EXPECT_EQ(lineas.filter(QStringLiteral("Total (")),
        (QStringList { "19.0:Total (Bar)_____ 0,30", "19.0:Total (Restaurante)_____ 92,00" }));
    // The Bar's "Contado" is no method of the listing's department: printed, never summed.
    const qsizetype listado = lineas.indexOf("19.0:Total (Restaurante)_____ 92,00");
    // Two rows on, past the department total itself and the rule that follows it, the summary of
    // the whole listing begins.
    EXPECT_EQ(lineas.mid(listado + 2, 3),
        (QStringList { "13.0:Efectivo: | 19.0:60,00", "13.0:Visa: | 19.0:30,00",
            "19.0:Total Listado_____ 92,30" }));
}

TEST_P(ListadoTotalesPP, ValorCampoFromTheDocumentsReadOnce)
{
    const auto docs = lee("1");
    // Both read the same documents; the flag decides whether a number is looked up as a ticket or
    // as a delivery note.
    const CamposDocumentos tiquets(docs, false), albaranes(docs, true);
    struct Caso
    {
        const CamposDocumentos *campos;
        const char *tabla;
        int numero;
        const char *campo;
        QVariant valor; // invalid: refused
    };
    // Table and field names match in any case. An unknown number such as 99 is no error and yields
    // a zero amount or an empty text, whereas a field or table that is not recognised is refused.
    const Caso casos[] = {
        { &tiquets, "PP", 7, "Imp1", QVariant::fromValue(eur("30")) },
        { &tiquets, "PP", 7, "FP1", 2 },
        { &tiquets, "pp", 7, "tips", QVariant::fromValue(eur("2")) },
        { &tiquets, "PP", 7, "Mesa", QStringLiteral("1") }, // the first line's
        { &tiquets, "PP", 99, "Imp0", QVariant::fromValue(Importe()) },
        { &tiquets, "PP", 99, "Nombre", QString() },
        { &albaranes, "PP", 3, "Imp0", QVariant::fromValue(eur("4")) },
        { &tiquets, "PP", 7, "Unidades; DROP TABLE PP", {} },
        { &tiquets, "TiraZ", 7, "Imp0", {} },
    };
    for (const Caso &c : casos) {
        // Names the failing case, since all of them run through the same checks.
        SCOPED_TRACE(std::string(c.tabla) + " " + c.campo);
        const auto v = c.campos->ValorCampo(QString::fromLatin1(c.tabla),
            QStringLiteral("Restaurante"), c.numero, QString::fromLatin1(c.campo));
        // A variant holding an empty QString is still valid, so the "Nombre" case expects a value
        // and not a refusal.
        if (!c.valor.isValid()) {
            EXPECT_FALSE(v.ok());
            continue;
        }
        ASSERT_TRUE(v.ok()) << v.error().toStdString();
        EXPECT_EQ(*v, c.valor);
    }
}

// Only this suite needs a database; the plain TEST cases above run without being instantiated.
KUZ_INSTANTIATE_DB_TEST(ListadoTotalesPP);

} // namespace listado_totales_tests
