// "Listado de Facturas (Detallado)" on the recording page device: the header, the document
// lines and totals, a department that starts on the last one's ticket number, a page break
// inside a document and the footnotes.
#include "HojaFacturas.h"
#include "documents/ListadoDetalle.h"
#include "printing/page/ImpresionPagina.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::documents;
using platform::Importe;
using printing::RegistroPagina;

namespace listado_detalle_tests {

// Draws the detailed listing from document lines built in memory, with no database, and compares
// the recorded sheet as text. The helpers make the input: amounts from literals, then a line with
// fixed hour, units and product so that only the arguments vary. corre sets the font, draws
// through PaginaFacturas and returns the sheet as "x:text" rows, while the caller keeps the
// recording to look at fonts, heights and page breaks. The tests cover the change of document, a
// break inside one and the peseta format.
Importe eur(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

// The document's identity is the department id plus the ticket number, the other key fields being
// the same in every line. Payments go to the slot given, which must lie within the arrays; by
// default slot 0 holds "Efectivo" with zero.
LineaDetalle linea(const char *dpto, int idDpto, int tiquet, int sec, const char *subtotal,
    std::vector<std::tuple<int, const char *, const char *>> pagos = { { 0, "Efectivo", "0" } })
{
    LineaDetalle l;
    l.Dpto = QString::fromUtf8(dpto);
    l.clave = { idDpto, QString(), tiquet, 0 };
    l.Hora = QTime(9, 5, 3);
    l.Sec = sec;
    l.Uni = 1.5;
    l.Producto = QStringLiteral("Café(sin azúcar)");
    l.SubTotal = eur(subtotal);
    for (const auto &[slot, desc, imp] : pagos) {
        l.descripcion[size_t(slot)] = QString::fromUtf8(desc);
        l.imp[size_t(slot)] = eur(imp);
    }
    return l;
}

// The sheet comes from the caller because the returned rows keep only positions and texts, not
// fonts or exact heights.
QStringList corre(
    RegistroPagina &hoja, const std::vector<LineaDetalle> &lineas, const char *moneda = "EUR")
{
    printing::MargenesGuardados margenes;
    hoja.setFuente({ QStringLiteral("Tahoma"), 11 });
    PaginaFacturas p(hoja,
        { QDate(2026, 3, 14), QDateTime(QDate(2026, 3, 15), QTime(8, 30, 0)),
            QString::fromLatin1(moneda), QStringLiteral(" (Detallado)") });
    dibujaDetalle(p, lineas, false);
    return prueba::hojaFacturas(hoja);
}

// These add up to 42,60, unlike any total expected below, so a listing that summed payments
// instead of subtotals would show.
const std::vector<std::tuple<int, const char *, const char *>> kPagos
    = { { 0, "Efectivo", "30" }, { 1, "Visa", "12.5" }, { 2, "Amex", "0.10" } };

// One string with line breaks lets a failed comparison be reported as a difference by lines.
std::string texto(const QStringList &l)
{
    return l.join(u'\n').toStdString();
}

// Department 2's first ticket carries department 1's last number: it is a document of its own,
// listed and counted under its own department.
TEST(ListadoDetalle, DocumentsEndWhereTheirKeyChanges)
{
    RegistroPagina hoja;
    // The first two lines share their key and form one document of 0,10 + 0,20 = 0,30. The third
    // differs in the department id though not in the ticket number, so it opens a block of 5,00,
    // and the listing ends at 5,30.
    const QStringList lineas = corre(hoja,
        { linea("Restaurante", 1, 7, 1, "0.10", kPagos),
            linea("Restaurante", 1, 7, 2, "0.20", kPagos),
            linea("Bar", 2, 7, 1, "5", { { 0, "Contado", "5" } }) });
    const QStringList esperadas = {
        "--",
        "1.0:Orbanza | 21.0:Pág. 1",
        "7.4:Listado de Facturas",
        "7.2:Fecha: 14/03/26 (Detallado)",
        "1.0:15/03/2026 | 21.0:08:30:00",
        "--",
        "1.0:Dpto. | 4.0:Fact.  | 5.0:Sec | 6.0:Uni | 7.0:Producto | 11.0:Hora | 16.0:SubTotal | "
        "18.0:Total",
        "--",
        "1.0:Restaurante",
        "--",
        // Slot 1 as the number is stored, the others formatted.
        "4.0:7 | 5.0:Efectivo: | 8.0:30,00 | 8.5:Visa: | 11.5:12,5 | 12.0:Amex: | 15.0:0,10 | "
        "16.0:09:05:03",
        "--",
        "5.0:1 | 6.0:1,5 | 7.0:Café(sin azúcar) | 16.0:0,10",
        "5.0:2 | 6.0:1,5 | 7.0:Café(sin azúcar) | 16.0:0,20",
        "--",
        "18.0:0,30",
        "--",
        "19.0:Total (Restaurante)_____ 0,30",
        "1.0:Bar",
        "--",
        "4.0:7 | 5.0:Contado: | 8.0:5,00 | 16.0:09:05:03",
        "--",
        "5.0:1 | 6.0:1,5 | 7.0:Café(sin azúcar) | 16.0:5,00",
        "--",
        "18.0:5,00",
        "--",
        "19.0:Total (Bar)_____ 5,00",
        "--",
        "19.0:Total Listado_____ 5,30",
        "--",
        "1.0:Nota: Importes sin I.V.A. incluído",
    };
    EXPECT_EQ(texto(lineas), texto(esperadas));
    const auto *orbanza = prueba::textoFacturas(hoja, QStringLiteral("Orbanza"));
    EXPECT_TRUE(orbanza->fuente.negrita);
    EXPECT_EQ(
        prueba::textoFacturas(hoja, QStringLiteral("Listado de Facturas"))->fuente.tamano, 14);
    // 11 is the size corre sets, so the larger title font must not carry over to the date line.
    EXPECT_EQ(
        prueba::textoFacturas(hoja, QStringLiteral("Fecha: 14/03/26 (Detallado)"))->fuente.tamano,
        11);
    EXPECT_TRUE(prueba::textoFacturas(hoja, QStringLiteral("Visa:"))->fuente.negrita);
    EXPECT_FALSE(prueba::textoFacturas(hoja, QStringLiteral("Café(sin azúcar)"))->fuente.negrita);
    const auto *nota
        = prueba::textoFacturas(hoja, QStringLiteral("Nota: Importes sin I.V.A. incluído"));
    EXPECT_NEAR(nota->y, 26.5 + 0.05, 1e-9); // below the 0.02 cm rule
    ASSERT_FALSE(hoja.reglas().empty());
    // The footnote's rule is the last one drawn, at 26.5, and its text sits 0.05 lower.
    EXPECT_NEAR(hoja.reglas().back().y1, 26.5, 1e-9);
}

TEST(ListadoDetalle, PageBreakInsideADocument)
{
    // Sixty lines of 1 in a single ticket overflow one sheet but not two. The final 60,00 shows
    // that the running total survives the break.
    std::vector<LineaDetalle> lineas;
    for (int sec = 1; sec <= 60; ++sec)
        lineas.push_back(linea("Restaurante", 1, 7, sec, "1", kPagos));
    RegistroPagina hoja;
    const QStringList l = corre(hoja, lineas);
    EXPECT_EQ(hoja.saltos(), 1);
    const qsizetype salto = l.indexOf("==");
    // The three rows before the break are read next; indexOf gives -1 when there is no break at
    // all.
    ASSERT_GT(salto, 2);
    // The page left ends with the rule and the note right below its last line.
    EXPECT_EQ(l[salto - 2], "--");
    EXPECT_EQ(l[salto - 1], "1.0:Nota: Importes sin I.V.A. incluído");
    EXPECT_TRUE(l[salto - 3].startsWith(u"5.0:"));
    const QStringList siguiente = l.mid(salto + 1);
    // Row 0 of a sheet is the rule above the header, so the page number is in row 1.
    EXPECT_EQ(siguiente[1], "1.0:Orbanza | 21.0:Pág. 2");
    const qsizetype sigue = siguiente.indexOf("1.0:Restaurante (sigue...)");
    ASSERT_GT(sigue, 0);
    // The ticket number is repeated with its mark, but its payments and hour are not printed
    // again.
    EXPECT_EQ(siguiente.mid(sigue + 1, 3).join(u'/').toStdString(), "--/4.0:7 (sigue...)/--");
    EXPECT_TRUE(siguiente.contains("19.0:Total Listado_____ 60,00"));
    for (const auto &t : hoja.textos())
        if (t.texto == u"Café(sin azúcar)") {
            // Product lines may reach 25.95, which still leaves them above the 26.5 rule of the
            // last page.
            EXPECT_LE(t.y, 25.5 + 0.45);
        }
}

TEST(ListadoDetalle, PesetasPrintWholeGroupedAmounts)
{
    RegistroPagina hoja;
    // 1234 prints as "1.234", with grouping and no decimals, and the "2" in slot 1 stays a plain
    // 2.
    const QStringList l = corre(hoja,
        { linea("Bar", 2, 3, 1, "1234", { { 0, "Efectivo", "1234" }, { 1, "Visa", "2" } }) },
        "PTA");
    EXPECT_TRUE(
        l.contains("4.0:3 | 5.0:Efectivo: | 8.0:1.234 | 8.5:Visa: | 11.5:2 | 16.0:09:05:03"))
        << texto(l);
    EXPECT_TRUE(l.contains("19.0:Total Listado_____ 1.234"));
}

} // namespace listado_detalle_tests
