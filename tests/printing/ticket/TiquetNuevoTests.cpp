// A history document in today's page layout, on the recording device: the header at its
// positions, the line cases, the totals, the payments, the footers and the TicketBAI block.
#include "printing/ticket/TiquetNuevo.h"

#include "platform/core/Paths.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/DbFixture.h"
#include "support/DesgloseImpreso.h"
#include "support/ImprimeTexto.h"
#include "support/LectorQr.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::ticket;

namespace tiquetnuevo {

// Tolerance for positions and widths, which are sums of doubles in centimetres: 0.2 + 0.4 need not
// equal 0.6 bit for bit, so positions are compared with EXPECT_NEAR and this margin. It is far
// below the 0.1 cm steps of the layout, so it cannot hide a wrong column.
constexpr double kCasi = 1e-6;

// Department 1: VAT included at 10 % (figure 1.10). Department 2: VAT included at 21 % with a
// cash method of its own. Department 3: 10 % on top (0.10). Department 4: 100 % on top
// (figure exactly 1). All in euros unless a case says.
class TiquetNuevoTest : public test::DbTest
{
protected:
    // Builds the same starting point before every test: tables, global settings, printer profile
    // and a blank sheet. Param and Perfil are globals that outlive a test, so a setting the
    // drawing reads and a test changes belongs here too. Otherwise the result would depend on the
    // order in which the tests run.
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip in the base SetUp does not stop this function by itself. Without the return, the
        // inserts below would run although the base has already given the test up.
        if (IsSkipped())
            return;
        // The cases lean on these rows. Payment Tipo 0 is cash, 1 card, 2 room charge and 3
        // invitation; method codes count per department, and code 99 is left out on purpose for
        // the cases of a method with no row. Product 1 is food (Tipo 0), 2 is a drink (Tipo 1) and
        // 9 carries NoImprimir. A new row with one of these codes changes what several tests mean.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, IdCodIVA, IVA, Moneda) VALUES "
            "(1, 1, 10, 'EUR'), (2, 1, 21, 'EUR'), (3, 0, 10, 'EUR'), (4, 0, 100, 'EUR');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 2, 'Tarjeta', 1), (1, 3, 'Habitacion', 2), "
            "(1, 4, 'Invitado', 3), (2, 5, 'Caja dos', 0), (3, 1, 'Efectivo', 0), "
            "(3, 3, 'Habitacion', 2), (3, 4, 'Invitado', 3), (4, 1, 'Efectivo', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, NoImprimir) "
            "VALUES (1, 1, 'Plato', 0, 0), (1, 2, 'Cafe', 1, 0), (1, 9, 'Servicio', 0, 1)"));
        // "0" is the off value of these settings, and also stands for "no path" in the two file
        // settings. The tests start with everything here off and turn on just what a case names,
        // so an expectation can be read from the case alone.
        for (QString *s : { &Param.lAmpliaMesa, &Param.lRutaImagenPieTicket, &Param.lRutaFicheroPie,
                 &Param.lGracias, &Param.lInviCoste, &Param.lBotonInvi, &Param.lNoImprimirPrecio0,
                 &Param.lImpH5000, &Param.lTIncluido, &Param.lInvitacionSinIva, &Param.lWostrin,
                 &Param.lTavon, &Param.lAlemán, &Param.lFirmaPreticket, &Param.lFenko,
                 &Param.lTicketconTips, &Param.lLaser, &Param.lImprimeLogoPieTicket,
                 &Param.lImprimeLogoPiecomoImagen, &Param.l5000, &Param.lImpresoraPred,
                 &Param.lBandejaImpresion })
            *s = QStringLiteral("0");
        Param.cImpuesto = QStringLiteral("IVA ");
        // The base letter size and the margin that shortens the header rule. Expectations further
        // down come from them: the total at 9 + 2 = 11 points, and the rule ending at 21 - 5 = 16
        // cm.
        Param.lTamañoLetraLaser = QStringLiteral("9");
        Param.lTamañoLineaLaser = 5;
        Param.PreFacturaTexto = QStringLiteral("0");
        Param.lActivadoConexionTicketBAI = 0;
        Perfil = PerfilImpresora();
        // 60 lines stands for a paged profile. 0 means continuous paper, which adds feed lines at
        // the foot and takes part in the lWostrin rule for slot 0, so the tests that need it set
        // it themselves.
        Perfil.nImpLineas = 60;
        lIdiomaActual = 1;
        lActivaConexionFrontSQL = false;
        cIdioma1 = QStringLiteral("Gracias, hasta pronto");
        cIdioma2 = QStringLiteral("Thank you");
        nuevaHoja();
    }
    // Puts the page-printing state and the printer profile back to their defaults before the base
    // class tears down. The values in Param stay as the test left them; the next SetUp of this
    // fixture writes them again.
    void TearDown() override
    {
        ReiniciaImpresionPagina();
        Perfil = PerfilImpresora();
        DbTest::TearDown();
    }

    // A history row of a document: one line and the document's columns.
    void fila(int dpto, int ticket, int albaran, const QString &desc, double unidades,
        const QVariant &precio, const QVariantMap &extra = {})
    {
        // Defaults for a plain row. The braces are evaluated left to right, so Secuencia takes the
        // incremented counter and Codigo the same new value. Rows thus get different codes unless
        // the caller passes one, and a caller that needs a row of Productos has to pass "Codigo".
        QVariantMap c { { "Departamento", dpto }, { "Mesa", "B-12" }, { "Secuencia", ++m_sec },
            { "Comensales", 2 }, { "Camarero", 7 }, { "Categoria", 1 }, { "Codigo", m_sec },
            { "Desc", desc }, { "Unidades", unidades }, { "Importe", precio },
            { "N_Tiquet", ticket }, { "Albaran", albaran }, { "TicketInvitacion", 0 },
            { "FechaHotel", QDate(2026, 3, 31) }, { "Fk_IdCliente", 0 } };
        // Runs after the defaults, so a column given by the caller replaces the default of the
        // same name, and a new name simply adds a column to the INSERT.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c[it.key()] = it.value();
        QStringList cols, marcas;
        QVariantList v;
        // One pass fills the column names, the placeholders and the values, which keeps the three
        // lists in step. The map iterates in key order, not in the order written above.
        for (auto it = c.begin(); it != c.end(); ++it) {
            // DESC is a reserved word in SQL, so this column name has to be quoted in the
            // statement. The map key stays unquoted so that callers can override it like the
            // others.
            cols << (it.key() == u"Desc" ? QStringLiteral("\"Desc\"") : it.key());
            marcas << QStringLiteral("?");
            v << it.value();
        }
        auto r = db().exec(QStringLiteral("INSERT INTO TiraZ (%1) VALUES (%2)")
                               .arg(cols.join(u','), marcas.join(u',')),
            v);
        // A fatal assertion leaves just this helper, not the test that called it. A failed insert
        // is reported here, and the test then goes on with the row absent.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // Reads a document back through the production reader, so the tests cover the way from stored
    // rows to the drawn sheet. The number is looked up as a ticket or as a delivery note. A read
    // error is recorded and an empty document returned, because a fatal assertion cannot be used
    // in a function that returns a value.
    DocumentoCerrado lee(int dpto, int numero, bool albaran = false)
    {
        ConsultaDocumento c;
        c.tabla = TablaDocumento::TiraZ;
        c.departamento = dpto;
        c.seleccion.clave = albaran ? SeleccionDocumento::Albaran : SeleccionDocumento::Tiquet;
        c.seleccion.numero = numero;
        c.agrupacion = Agrupacion::reemision(QStringLiteral("0"), QStringLiteral("0"));
        c.agrupacion.porDescuentoLinea = true;
        auto doc = LeeDocumentoCerrado(db(), c);
        EXPECT_TRUE(doc.ok()) << doc.error().toStdString();
        return doc.ok() ? *doc : DocumentoCerrado();
    }

    // Draws the document on a fresh sheet; the text lines as read, without their NUL.
    QStringList dibuja(int dpto, int numero, ContextoTiquetNuevo cx = {}, bool albaran = false)
    {
        // A new recorder for each drawing, so that positions start from the top and searches
        // cannot find text of an earlier document. Pointers got from busca or despues before this
        // call are dangling after it.
        nuevaHoja();
        // 0 means that the caller left the department open, and the document's own is used. Cases
        // can therefore pass a context that sets nothing but the field they are about.
        if (cx.nDpto == 0)
            cx.nDpto = dpto;
        auto r = DibujaTiquetNuevo(hoja(), lee(dpto, numero, albaran), cx);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        // The outcome is kept in a member because this function returns the lines and cannot stop
        // the test. Callers follow it with ASSERT_TRUE(m_ok); without that, the failed drawing
        // would be followed by confusing mismatches on a half-drawn sheet.
        m_ok = r.ok();
        QStringList lineas;
        if (!r.ok())
            return lineas;
        // The successful result is the text-line side of the ticket, apart from what was drawn on
        // the device. Lines are cut at the newline and lose a carriage return at the end, while
        // blanks stay, since the expected lines are compared to the exact column.
        for (QByteArray l : r->split('\n')) {
            l.replace('\0', QByteArray());
            if (l.endsWith('\r'))
                l.chop(1);
            lineas << QString::fromLatin1(l);
        }
        // Text that ends in a newline leaves one empty piece after the split. Just that piece is
        // dropped; empty lines before it belong to the ticket.
        if (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        return lineas;
    }

    // The text drawn on the same line right after the first `etiqueta`.
    const TextoRegistrado *despues(const QString &etiqueta) const
    {
        // Relies on the recorder keeping texts in drawing order, where a value follows its label.
        // The match is exact, trailing blanks included ("TIQUET: " is not "TIQUET:"). The next
        // text must share the y, so a label with nothing after it on its line is passed over and
        // the search goes on. The bound i + 1 < size also covers an empty sheet without wrapping
        // below zero.
        const auto &t = hoja().textos();
        for (size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i].texto == etiqueta && std::abs(t[i + 1].y - t[i].y) < kCasi)
                return &t[i + 1];
        return nullptr;
    }
    QString valor(const QString &etiqueta) const
    {
        const TextoRegistrado *t = despues(etiqueta);
        // A label that is not on the sheet gives a marker text instead of a null pointer, so a
        // comparison fails with a readable message rather than a crash.
        return t ? t->texto : QStringLiteral("<ninguno>");
    }
    const TextoRegistrado *busca(const QString &texto) const
    {
        // Exact comparison, and the first match wins. Padded fields have to be searched with their
        // padding, and a search for a fragment finds nothing, which matters when a test expects a
        // null result.
        for (const auto &t : hoja().textos())
            if (t.texto == texto)
                return &t;
        return nullptr;
    }
    QStringList textos() const
    {
        // Leaves out the empty texts, which the recorder does keep for blank lines. It suits
        // messages and searches; tests that count lines or look at neighbours must index
        // hoja().textos() instead.
        QStringList out;
        for (const auto &t : hoja().textos())
            if (!t.texto.isEmpty())
                out << t.texto;
        return out;
    }

    void nuevaHoja()
    {
        m_hoja = std::make_unique<RegistroPagina>();
        m_hoja->setAnchoCaracter(0.2);
        m_hoja->setAltoLinea(0.4);
    }
    RegistroPagina &hoja() const { return *m_hoja; }

    std::unique_ptr<RegistroPagina> m_hoja;
    // Runs on through the whole test, also when a case deletes the rows of the one before, so
    // sequence numbers do not repeat within a test.
    int m_sec = 0;
    bool m_ok = false;
};

// Builds a fixed-width field: padded with blanks, or cut on the right when too long, whichever
// side it is aligned to. campo("10,00", 21, true) is 16 blanks and the five characters. The
// expected lines are put together from these fields because a shift of one column must fail.
QString campo(const QString &t, int ancho, bool derecha = false)
{
    return derecha ? t.rightJustified(ancho, u' ', true) : t.leftJustified(ancho, u' ', true);
}
const QString D25(const char *d)
{
    return campo(QString::fromUtf8(d), 25);
}

// The header: labels bold at their places, the number, the waiter, the covers, the table and the
// hotel date; no room: an empty line and the rule to lTamañoLineaLaser short of 21 cm. A delivery
// note's number under "TIQUET: ".
TEST_P(TiquetNuevoTest, HeaderAtItsPositions)
{
    // Two documents in the same table: the ticket row has Albaran 0 and the delivery note row has
    // N_Tiquet 0, so reading by one number cannot pick up the other's line.
    fila(1, 1524, 0, QStringLiteral("Plato"), 1, QStringLiteral("5.50"), { { "Fp0", 1 } });
    fila(1, 0, 77, QStringLiteral("Plato"), 1, QStringLiteral("5.50"), { { "Fp0", 1 } });
    struct Caso
    {
        const char *nombre;
        int numero;
        bool albaran;
        const char *numeroImpreso;
    };
    const Caso casos[] = { { "ticket", 1524, false, "1524" }, { "delivery note", 77, true, "77" } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dibuja(1, c.numero, {}, c.albaran);
        ASSERT_TRUE(m_ok);
        EXPECT_TRUE(hoja().finalizado());
        struct Pieza
        {
            QString texto;
            double x;
            bool negrita;
        };
        const Pieza piezas[] = { { "TIQUET: ", 0, true }, { c.numeroImpreso, 1.5, false },
            { "Camarero: ", 2.7, true }, { "7", 4.0, false }, { "Comensales: ", 4.5, true },
            { "2", 6.5, false }, { "Mesa:", 0, true }, { "B-12", 1.5, false },
            { "Fecha:", 2.7, true }, { "31/03/2026", 3.6, false } };
        // Under the establishment's block.
        const TextoRegistrado *primero = busca(QStringLiteral("TIQUET: "));
        // The establishment's block comes first and its length is not fixed here, so the header is
        // found by its first label and the rest is checked relative to it, both the order of the
        // texts and their heights.
        ASSERT_NE(primero, nullptr);
        const TextoRegistrado *t = primero;
        // Counts the texts from the label to the last one before the loop indexes from the
        // pointer; a short sheet fails here instead of reading past the end.
        ASSERT_GE(size_t(&hoja().textos().back() - t) + 1, std::size(piezas));
        for (size_t i = 0; i < std::size(piezas); ++i) {
            SCOPED_TRACE(piezas[i].texto.toStdString());
            EXPECT_EQ(t[i].texto.toStdString(), piezas[i].texto.toStdString());
            EXPECT_NEAR(t[i].x, piezas[i].x, kCasi);
            EXPECT_EQ(t[i].fuente.negrita, piezas[i].negrita);
        }
        // Index 6 is "Mesa:", the first piece of the second header line, hence one line height of
        // 0.4 below the first piece.
        EXPECT_NEAR(t[6].y, t[0].y + 0.4, kCasi) << "the table on the next line";
        EXPECT_EQ(t[10].texto.toStdString(), "") << "no room: an empty line";
        ASSERT_FALSE(hoja().reglas().empty());
        // Takes the first rule that lies below the empty room line, as rules may also be drawn
        // higher up. If the last rule recorded is not below that line, it is taken as it is and
        // the height check that follows fails.
        const ReglaRegistrada &r = hoja().reglas().back().y1 > t[10].y
            ? *std::find_if(hoja().reglas().begin(), hoja().reglas().end(),
                [&](const ReglaRegistrada &g) { return g.y1 > t[10].y; })
            : hoja().reglas().back();
        EXPECT_NEAR(r.x1, 0, kCasi);
        // 21 cm less the 5 that SetUp puts in lTamañoLineaLaser.
        EXPECT_NEAR(r.x2, 16, kCasi);
        EXPECT_NEAR(r.y1, t[10].y + 0.4, kCasi);
        // The headings of the lines.
        EXPECT_NEAR(busca(QStringLiteral("Precio"))->x, 4.8, kCasi);
        EXPECT_NEAR(busca(QStringLiteral("Importe"))->x, 6.0, kCasi);
    }

    // lImpH5000: no table line; the room goes to the text lines.
    sql(QStringLiteral("UPDATE TiraZ SET Habitacion = '214', Nombre = 'Ana Ruiz'"));
    Param.lImpH5000 = QStringLiteral("1");
    const QStringList lineas = dibuja(1, 1524);
    EXPECT_FALSE(textos().contains(QStringLiteral("Mesa:")));
    EXPECT_TRUE(lineas.contains(QStringLiteral("     Hab: 214 - Ana Ruiz")))
        << lineas.join(u'|').toStdString();
    Param.lImpH5000 = QStringLiteral("0");
    // The same document with the switch off again: the guest now appears on the page, after the
    // "Cliente: " label, and no longer as a text line.
    dibuja(1, 1524);
    EXPECT_EQ(valor(QStringLiteral("Cliente: ")), QStringLiteral("214 - Ana Ruiz"));
}

// The line cases over small documents: which line goes to the page (its columns) and which to
// the text lines (their exact form).
TEST_P(TiquetNuevoTest, LineCases)
{
    // One row to insert. The default code 1 is the food product, so cases name a code just for the
    // drink (2) or the product that is not printed (9). A tipoCargo of "I" marks the line as an
    // invitation.
    struct Linea
    {
        const char *desc;
        double unidades;
        QVariant precio;
        int codigo = 1;
        const char *tipoCargo = "";
        bool noAplicaDto = false;
    };
    struct Caso
    {
        // An expectation has two sides, since a line goes to the page, to the text lines or to
        // neither. A null enPagina means that no item may be on the page, and an empty
        // textoEsperado that neither product may be named in the text lines. "Nowhere" is
        // therefore written as an absence on both sides.
        const char *nombre;
        std::vector<Linea> lineas;
        QVariantMap documento; // Dto, DtoClub, Fp0
        std::vector<std::pair<QString *, QString>> ajustes;
        ContextoTiquetNuevo cx;
        // The first line on the page: description, right edge of its amount (0: not on the page).
        const char *enPagina;
        QString amount;
        double borde;
        QString textoEsperado; // a text line that must be there (empty: none of the lines)
        const char *fuera = nullptr; // a line left off the page (every line, with none on it)
        int dpto = 1;
    };
    // Three contexts: one where a close is printing, and two that carry a 10 for food or for drink
    // in the charge data. The club cases need the latter: with DtoClub 1.00, a food line of 11,00
    // prints 9,90, that is, less its 10 %, while a drink line of 11,00 prints the 1,10 itself.
    ContextoTiquetNuevo temporal;
    temporal.lLeeDeTemporal = true;
    ContextoTiquetNuevo comida;
    comida.cobro.lComida = Importe::fromText(QStringLiteral("10")).value();
    ContextoTiquetNuevo bebida;
    bebida.cobro.lBebida = Importe::fromText(QStringLiteral("10")).value();
    const QString sp(u' ');
    // The base line is 2 x 5,50 = 11,00, or 9,90 with 10 % off. A document of one line ends its
    // amount at 6.4 and a longer one at 6.7. The blanks inside the expected texts differ from form
    // to form and are part of what is tested. Under F2 the units 1.5 print as 2 while the amount
    // stays 1.5 x 2,00 = 3,00; under F1 they print as 1,5.
    const std::vector<Caso> casos = {
        { "W4: one line, amount ending at 6.4", { { "Plato", 2, "5.50" } }, { { "Fp0", 1 } }, {},
            {}, "Plato", "11,00", 6.4, {} },
        { "W8: several lines, 20 characters, ending at 6.7",
            { { "Plato de la casa con guarnicion", 2, "5.50" }, { "Cafe", 1, "1.10", 2 } },
            { { "Fp0", 1 } }, {}, {}, "Plato de la casa con", "11,00", 6.7, {} },
        { "W3: one line with a percentage", { { "Plato", 2, "5.50" } },
            { { "Dto", 10 }, { "Fp0", 1 } }, {}, {}, nullptr, {}, 0,
            "2  " + sp + D25("Plato") + "5,50  " + sp + "  9,90" },
        { "W7: several lines with a percentage",
            { { "Plato", 2, "5.50" }, { "Cafe", 1, "1.10", 2 } }, { { "Dto", 10 }, { "Fp0", 1 } },
            {}, {}, nullptr, {}, 0, "2  " + sp + D25("Plato") + "  5,50  " + sp + "9,90  " },
        { "F1: a unit and a half", { { "Plato", 1.5, "2.00" } }, { { "Fp0", 1 } }, {}, {}, nullptr,
            {}, 0, "1,5" + sp + D25("Plato") + "  " + "  2,00" + sp + "   3,00" },
        { "W1: lImpH5000", { { "Plato", 2, "5.50" } }, { { "Fp0", 1 } },
            { { &Param.lImpH5000, "1" } }, {}, nullptr, {}, 0,
            "2  " + sp + D25("Plato") + "  5,50  " + sp + " 11,00" },
        { "W6: an invitation line under lBotonInvi",
            { { "Plato", 1, "5.50", 1, "I" }, { "Cafe", 1, "1.10", 2 } }, { { "Fp0", 1 } },
            { { &Param.lBotonInvi, "1" } }, {}, "Cafe", "1,10", 6.7,
            "1  " + sp + D25("Plato") + "  " + "    INVITACION", "Plato" },
        { "W9: a zero price hidden, an invitation",
            { { "Plato", 1, "0", 1, "I" }, { "Cafe", 1, "1.10", 2 } }, { { "Fp0", 1 } },
            { { &Param.lBotonInvi, "1" }, { &Param.lNoImprimirPrecio0, "1" } }, {}, "Cafe", "1,10",
            6.7, "   1" + sp + D25("Plato") + "  " + "    INVITACION", "Plato" },
        { "a zero price hidden, no invitation: nowhere",
            { { "Plato", 1, "0" }, { "Cafe", 1, "1.10", 2 } }, { { "Fp0", 1 } },
            { { &Param.lNoImprimirPrecio0, "1" } }, {}, "Cafe", "1,10", 6.7, {}, "Plato" },
        { "a zero price on a one-line ticket still prints", { { "Plato", 1, "0" } },
            { { "Fp0", 1 } }, { { &Param.lNoImprimirPrecio0, "1" } }, {}, "Plato", "0,00", 6.4,
            {} },
        { "a product not to print, several lines: nowhere",
            { { "Servicio", 1, "1.00", 9 }, { "Cafe", 1, "1.10", 2 } }, { { "Fp0", 1 } }, {}, {},
            "Cafe", "1,10", 6.7, {}, "Servicio" },
        { "a club discount: a line exempt prints on the page",
            { { "Plato", 2, "5.50", 1, "", true } }, { { "DtoClub", "1.00" }, { "Fp0", 1 } }, {},
            comida, "Plato", "11,00", 6.4, {} },
        { "a club discount: a food line takes its share", { { "Plato", 2, "5.50", 1, "", false } },
            { { "DtoClub", "1.00" }, { "Fp0", 1 } }, {}, comida, nullptr, {}, 0,
            "2  " + sp + D25("Plato") + "5,50  " + sp + "  9,90" },
        { "a club discount: a drink line keeps the discount itself",
            { { "Cafe", 2, "5.50", 2, "", false } }, { { "DtoClub", "1.00" }, { "Fp0", 1 } }, {},
            bebida, nullptr, {}, 0, "2  " + sp + D25("Cafe") + "5,50  " + sp + "  1,10" },
        { "F2: an invitation at cost, plain", { { "Plato", 1.5, "2.00" } }, { { "Fp0", 4 } },
            { { &Param.lInviCoste, "1" } }, {}, nullptr, {}, 0,
            "  2" + sp + D25("Plato") + "  " + "  2,00" + sp + "   3,00", nullptr, 3 },
        { "W2: an invitation at cost while a close prints", { { "Plato", 2, "5.50" } },
            { { "Fp0", 4 } }, { { &Param.lInviCoste, "1" } }, temporal, nullptr, {}, 0,
            "2  " + sp + D25("Plato") + "  0,00" + sp + "  0,00" },
        { "W5: no units, the open total 0", { { "Plato", 0, "5.50" } }, { { "Fp0", 1 } }, {}, {},
            nullptr, {}, 0, "0  " + sp + D25("Plato") + "5,50  " + sp + "  0,00" },
        { "W10: no units on a ticket of several",
            { { "Plato", 0, "5.50" }, { "Cafe", 1, "1.10", 2 } }, { { "Fp0", 1 } }, {}, {}, "Cafe",
            "1,10", 6.7, "   0" + sp + D25("Plato") + "  " + "  5,50" + sp + "   0,00", "Plato" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases reuse ticket 1524, so the rows of the one before have to go; otherwise the
        // document would have more lines, and the number of lines decides the layout.
        sql(QStringLiteral("DELETE FROM TiraZ"));
        for (const Linea &l : c.lineas) {
            // The document columns are repeated on each of its rows, and the line's own columns
            // are then set on top.
            QVariantMap extra = c.documento;
            extra["Codigo"] = l.codigo;
            extra["TipoCargo"] = QString::fromLatin1(l.tipoCargo);
            extra["NoAplicaDto"] = l.noAplicaDto;
            fila(c.dpto, 1524, 0, QString::fromUtf8(l.desc), l.unidades, l.precio, extra);
        }
        // Old values are kept in the order of the list and put back by position. A case must not
        // name the same setting twice: the second saved value would be the changed one, and it
        // would be left in place for the following cases.
        std::vector<QString> antes;
        for (const auto &[p, v] : c.ajustes) {
            antes.push_back(*p);
            *p = v;
        }
        const QStringList lineas = dibuja(c.dpto, 1524, c.cx);
        // Put back before the assertion below, since a fatal failure leaves the test at once and
        // would leave the changed globals behind.
        for (size_t i = 0; i < c.ajustes.size(); ++i)
            *c.ajustes[i].first = antes[i];
        ASSERT_TRUE(m_ok);
        if (c.enPagina) {
            const QString d = QString::fromUtf8(c.enPagina);
            // A single line has room for 25 characters of description, a document of several for
            // 20. The padded or cut field is what is drawn: "Plato de la casa con guarnicion"
            // becomes "Plato de la casa con", exactly 20 characters.
            const TextoRegistrado *t = busca(campo(d, c.lineas.size() == 1 ? 25 : 20));
            ASSERT_NE(t, nullptr) << textos().join(u'|').toStdString();
            EXPECT_NEAR(t->x, 0.8, kCasi);
            const auto &todos = hoja().textos();
            // An item is drawn as four texts in a row: units, description, price, amount. From the
            // description's index the others are its neighbours. Price and amount are aligned
            // right, so the check is on x plus width, which does not depend on the number of
            // digits.
            const size_t i = size_t(t - todos.data());
            EXPECT_NEAR(todos[i - 1].x, 0.2, kCasi) << "the units";
            EXPECT_NEAR(todos[i + 1].x + todos[i + 1].ancho, 5.5, kCasi) << "the price";
            EXPECT_EQ(todos[i + 2].texto, c.amount);
            EXPECT_NEAR(todos[i + 2].x + todos[i + 2].ancho, c.borde, kCasi);
        }
        // The lines left off the page.
        for (const Linea &l : c.lineas) {
            const QString d = QString::fromUtf8(l.desc);
            // With a line expected on the page, just the one named in fuera is checked for
            // absence, and the others are skipped. With none expected, each line of the case must
            // be missing from the page.
            if (c.enPagina ? !c.fuera || d != QString::fromUtf8(c.fuera) : false)
                continue;
            // Five characters are enough to tell the products apart, and they still match when the
            // description has been padded or cut. "Cafe" is shorter and is compared whole.
            for (const QString &t : textos())
                EXPECT_FALSE(t.startsWith(d.left(5))) << t.toStdString();
        }
        if (!c.textoEsperado.isEmpty())
            EXPECT_TRUE(lineas.contains(c.textoEsperado))
                << "want [" << c.textoEsperado.toStdString() << "] in\n"
                << lineas.join(u'\n').toStdString();
        else
            for (const QString &l : lineas)
                EXPECT_FALSE(
                    l.contains(QStringLiteral("Plato")) || l.contains(QStringLiteral("Cafe")))
                    << l.toStdString();
    }
}

// The totals over a ticket of 2 x 5,00 (net 9,09 at 10 %): figure x currency x slot-0 type x
// club or percentage discount x lLeeDeTemporal x lInvitacionSinIva. The page's labels with their
// values, the labels the page must not show, and the text lines.
TEST_P(TiquetNuevoTest, TotalsByFigureCurrencyAndPayment)
{
    using Par = std::pair<QString, QString>;
    // enPagina holds labels with the value drawn beside them, fuera the labels that must be
    // missing from the page, and lineas the exact text lines. An empty list checks nothing, so a
    // case states just the side it is about.
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *moneda;
        QVariantMap documento;
        bool temporal;
        const char *invitacionSinIva;
        std::vector<Par> enPagina;
        QStringList fuera;
        QStringList lineas;
    };
    const QString S8(8, u' '), S20(20, u' ');
    const QString raya(48, u'_');
    const QString T = QStringLiteral("Total factura ");
    // 10,00 with 10 % included is 9,09 + 0,91. A percentage comes off the gross: 9,00 is 8,18 +
    // 0,82. The club amount comes off the net: 9,09 - 1,00 = 8,09, and with VAT 8,90. In
    // department 3 the VAT goes on top: 10,00 + 1,00 = 11,00, or 9,00 + 0,90 = 9,90 after either
    // discount. Amounts in PTA have no decimals.
    const std::vector<Caso> casos = {
        { "1.10, EUR, cash", 1, "EUR", { { "Fp0", 1 } }, false, "0",
            { { "Base Imp.:", "9,09" }, { "IVA 10%", "0,91" }, { T, "10,00" } }, {}, {} },
        { "1.10, EUI, card, 10 %", 1, "EUI", { { "Fp0", 2 }, { "Dto", 10 } }, false, "0",
            { { "Base Imp.:", "8,18" }, { "IVA 10%", "0,82" }, { T, "9,00" } }, {},
            { "           " + campo("Descuento :", 20, true) + campo("10,00", 21, true) + "%" } },
        { "1.10, EUR, cash, club 1,00", 1, "EUR", { { "Fp0", 1 }, { "DtoClub", "1.00" } }, false,
            "0", { { T, "8,90" } }, { "Base Imp.:" },
            { S8 + "Descuento % :" + campo("-1,00", 30, true),
                "Base Imp. :" + campo("8,09", 31, true),
                campo("IVA 10%", 10) + ":" + campo("0,81", 31, true) } },
        { "1.10, EUR, cash, while a close prints", 1, "EUR", { { "Fp0", 1 } }, true, "0",
            { { "Base Imp.:", "9,09" }, { "IVA 10%", "0,91" }, { T, "10,00" } }, {}, {} },
        { "1.10, EUR, room, 10 %", 1, "EUR", { { "Fp0", 3 }, { "Dto", 10 } }, false, "0",
            { { "Base Imp.:", "8,18" }, { "IVA 10%", "0,82" }, { T, "9,00" } }, {}, {} },
        { "1.10, EUR, room, club 1,00", 1, "EUR", { { "Fp0", 3 }, { "DtoClub", "1.00" } }, false,
            "0", { { "Base Imp.:", "8,09" }, { "IVA 10%", "0,81" }, { T, "8,90" } }, {},
            { S8 + "Base Imp. :" + campo("9,09", 32, true),
                S8 + "Dto 0 % Bebida:" + campo("-1,00", 27, true) } },
        { "1.10, EUR, invitation, VAT shown", 1, "EUR", { { "Fp0", 4 } }, false, "0", {},
            { "Base Imp.:", T },
            { "Base Imp. :" + campo("9,09", 31, true),
                campo("IVA 10%", 10) + ":" + campo("0,91", 31, true), raya,
                "Total factura " + campo("10,00", 20, true) } },
        { "1.10, EUR, invitation without VAT", 1, "EUR", { { "Fp0", 4 } }, false, "1", {},
            { "Base Imp.:", T },
            { S8 + "Base Imp. :" + campo("10,00", 32, true),
                S8 + campo("IVA 10%", 10) + ":" + campo("0,00", 32, true), raya,
                S8 + "Total Euros " + campo("IVA 10%", 8) + " Inc:" + campo("10,00", 18, true) } },
        { "1.10, a method with no row takes the cash layout", 1, "EUR", { { "Fp0", 99 } }, false,
            "0", { { "Base Imp.:", "9,09" }, { T, "10,00" } }, {}, {} },
        { "1.10, PTA", 1, "PTA", { { "Fp0", 1 } }, false, "0", {}, { "Base Imp.:", T },
            { S8 + "Total Ptas " + campo("IVA 10%", 14) + " Inc:" + campo("10", 19, true) } },
        { "1.10, another currency prints no totals", 1, "USD", { { "Fp0", 1 } }, false, "0", {},
            { "Base Imp.:", T }, {} },
        { "exactly 1 takes the VAT-included layout", 4, "EUR", { { "Fp0", 1 } }, false, "0",
            { { "Base Imp.:", "10,00" }, { "IVA 0%", "0,00" }, { T, "10,00" } }, {}, {} },
        { "0.10, EUR, cash: text lines only", 3, "EUR", { { "Fp0", 1 } }, false, "0", {},
            { "Base Imp.:", T },
            { S20 + "Subtotal  :" + campo("10,00", 21, true),
                S20 + campo("IVA 10%", 10) + ":" + campo("1,00", 21, true), raya,
                S20 + "Total Euros.:" + campo("11,00", 19, true) } },
        { "0.10, EUR, 10 %", 3, "EUR", { { "Fp0", 1 }, { "Dto", 10 } }, false, "0", {}, {},
            { S20 + "Descuento :" + campo("-1,00", 21, true),
                S20 + "Subtotal  :" + campo("9,00", 21, true),
                S20 + "Total Euros.:" + campo("9,90", 19, true) } },
        { "0.10, EUR, club 1,00", 3, "EUR", { { "Fp0", 1 }, { "DtoClub", "1.00" } }, false, "0", {},
            {},
            { S20 + "Descuento :" + campo(" -1,00", 21, true),
                S20 + "Total Euros.:" + campo("9,90", 19, true) } },
        { "0.10, EUR, invitation", 3, "EUR", { { "Fp0", 4 } }, false, "0", {}, {},
            { S20 + "Total Euros.:" + campo("10,00", 19, true) } },
        { "0.10, PTA", 3, "PTA", { { "Fp0", 1 } }, false, "0", {}, {},
            { S20 + "Subtotal  :" + campo("10", 21, true),
                S20 + "Total Pts.:" + campo("11", 21, true) } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Sets the currency for all departments, not just the one in use; each case writes it
        // again, so nothing carries over. The placeholder is filled from the literals of the table
        // above.
        sql(QStringLiteral("DELETE FROM TiraZ; UPDATE Departamentos SET Moneda = '%1'")
                .arg(QLatin1String(c.moneda)));
        fila(c.dpto, 1524, 0, QStringLiteral("Plato"), 2, QStringLiteral("5.00"), c.documento);
        Param.lInvitacionSinIva = QString::fromLatin1(c.invitacionSinIva);
        ContextoTiquetNuevo cx;
        cx.lLeeDeTemporal = c.temporal;
        const QStringList lineas = dibuja(c.dpto, 1524, cx);
        // Reset before the assertion for the same reason as the other settings: a fatal failure
        // would skip a later reset.
        Param.lInvitacionSinIva = QStringLiteral("0");
        ASSERT_TRUE(m_ok);
        for (const auto &[etiqueta, v] : c.enPagina) {
            SCOPED_TRACE(etiqueta.toStdString());
            const TextoRegistrado *t = despues(etiqueta);
            ASSERT_NE(t, nullptr) << textos().join(u'|').toStdString();
            EXPECT_EQ(t->texto, v);
            // Label and value are separate texts. The value is aligned right to 6.4, the edge used
            // for the amount of a one-line ticket, so the totals stand under it.
            EXPECT_NEAR(t->x + t->ancho, 6.4, kCasi);
            if (etiqueta == T) {
                EXPECT_EQ(t->fuente.tamano, c.temporal ? 9 : 11)
                    << "two points larger unless a close prints";
            }
        }
        for (const QString &f : c.fuera)
            EXPECT_EQ(busca(f), nullptr) << f.toStdString();
        for (const QString &l : c.lineas)
            EXPECT_TRUE(lineas.contains(l)) << "want [" << l.toStdString() << "] in\n"
                                            << lineas.join(u'\n').toStdString();
        // The closing rule of the VAT-included layout ends at 11 cm.
        const bool incluido = c.dpto != 3;
        // The rule belongs to the layout, not to the amounts: it is expected in the departments
        // with VAT included, and in department 4 with its figure of 1, even when the currency
        // prints no totals. Department 3 must not have it.
        bool regla11 = false;
        for (const auto &r : hoja().reglas())
            regla11 = regla11 || std::abs(r.x2 - 11) < kCasi;
        EXPECT_EQ(regla11, incluido);
    }
}

// Cash and a room charge print the total split as the fiscal records declare it: three lines
// of 3,47 at 21 % are 8,60 + 1,81 of 10,41, not their own 8,61 + 1,80, and 10,40 at 21 % is
// 8,60 + 1,80.
TEST_P(TiquetNuevoTest, TheTotalPrintsItsFiscalSplit)
{
    // Method 1 is cash and 3 the room charge; both have to print the same split for the same
    // total.
    for (const int fp0 : { 1, 3 }) {
        for (const test::CasoDesglose &c : test::kCasosDesglose) {
            SCOPED_TRACE(std::to_string(fp0) + ": " + c.total + " at " + std::to_string(c.tasa)
                + " %, " + std::to_string(c.lineas) + " lines");
            sql(QStringLiteral("DELETE FROM TiraZ"));
            // The rate of department 1 follows the case, so the printed VAT label changes with it
            // and is built from the same number below.
            ASSERT_TRUE(db().exec(QStringLiteral(
                                      "UPDATE Departamentos SET IVA = ? WHERE IdDepartamento = 1"),
                                { c.tasa })
                            .ok());
            // Equal lines on purpose: rounding each one separately is what pulls the sum away from
            // the split of the total. 3,47 at 21 % has a net of 2,87, three times that is 8,61,
            // while 10,41 as a whole gives 8,60.
            for (int i = 0; i < c.lineas; ++i)
                fila(1, 1524, 0, QStringLiteral("Plato"), 1, test::PrecioLinea(c).toSqlText(),
                    { { "Fp0", fp0 } });
            dibuja(1, 1524);
            ASSERT_TRUE(m_ok);
            // The expectation comes from the split function applied to the document's total, so
            // the ticket is compared with that calculation and not with a copied figure.
            const data::BaseCuota fiscal = data::DesglosaIva(test::TotalDe(c), c.factor);
            EXPECT_EQ(valor(QStringLiteral("Base Imp.:")), fiscal.base.toString(2, true));
            EXPECT_EQ(valor(QStringLiteral("IVA %1%").arg(c.tasa)), fiscal.cuota.toString(2, true));
            EXPECT_EQ(valor(QStringLiteral("Total factura ")), test::TotalDe(c).toString(2, true));
        }
    }
}

// The payment slots: the one-cent adjustment against the total, the room and invitation lines,
// and the skip rules, over the ticket of 2 x 5,00.
TEST_P(TiquetNuevoTest, PaymentSlotsAndTheirSkipRules)
{
    using Par = std::pair<QString, QString>;
    // ventana is the name of the window in front while printing; the cases use it because the
    // sales screen suppresses the cash line. The other fields work as in the totals test.
    struct Caso
    {
        const char *nombre;
        int dpto;
        QVariantMap documento;
        std::vector<std::pair<QString *, QString>> ajustes;
        const char *ventana;
        std::vector<Par> enPagina;
        QStringList fuera;
        QStringList lineas;
    };
    // The method's description fills a field of ten characters inside the label, so the blanks at
    // the end are needed for the exact search.
    const QString efectivo = QStringLiteral("Forma de Pago: Efectivo  ");
    const QString tarjeta = QStringLiteral("Forma de Pago: Tarjeta   ");
    const QString invitado = QStringLiteral("Forma de Pago: Invitado  ");
    const QVariantMap invitacion { { "Fp0", 4 }, { "Imp0", "9.08" }, { "Hab0", "214" },
        { "Nom0", "AXIJUAN" } };
    // Slots store the net. 9,08 x 1,10 = 9,988 gives 9,99, one cent from the total of 10,00, and
    // prints as 10,00; department 3 keeps 9,99. Split as 4,55 and 4,54, the slots give 5,01 and
    // 4,99, both far from 10,00, so neither is adjusted. In the zero-slot case the third slot is
    // also a card, so the missing card label proves that the list ended there. The room 21456
    // prints its first four characters.
    const std::vector<Caso> casos = {
        { "1.10: a cash slot of net 9,08 a cent short of the total", 1,
            { { "Fp0", 1 }, { "Imp0", "9.08" } }, {}, "FrmAnalisis", { { efectivo, "10,00" } }, {},
            {} },
        { "0.10: no adjustment", 3, { { "Fp0", 1 }, { "Imp0", "9.08" } }, {}, "FrmAnalisis",
            { { efectivo, "9,99" } }, {}, {} },
        { "1.10: two slots, each against the whole total", 1,
            { { "Fp0", 1 }, { "Imp0", "4.55" }, { "Fp1", 2 }, { "Imp1", "4.54" } }, {},
            "FrmAnalisis", { { efectivo, "5,01" }, { tarjeta, "4,99" } }, {}, {} },
        { "the first zero slot ends the list", 1,
            { { "Fp0", 1 }, { "Imp0", "9.09" }, { "Fp1", 2 }, { "Imp1", "0" }, { "Fp2", 2 },
                { "Imp2", "1.00" } },
            {}, "FrmAnalisis", { { efectivo, "10,00" } }, { tarjeta }, {} },
        { "a method with no row prints nothing, the next slot prints", 1,
            { { "Fp0", 99 }, { "Imp0", "4.55" }, { "Fp1", 2 }, { "Imp1", "4.54" } }, {},
            "FrmAnalisis", { { tarjeta, "4,99" } }, {}, {} },
        { "0.10: a room slot", 3, { { "Fp0", 3 }, { "Imp0", "9.08" }, { "Hab0", "21456" } }, {},
            "FrmAnalisis", { { "Hab./Sal. 2145", "9,99" } }, {}, {} },
        { "1.10: an invitation prints the total and its kind", 1, invitacion, {}, "FrmAnalisis",
            { { invitado, "10,00" } }, {}, { "     Aut 214AIJ UAN" } },
        { "1.10: an invitation without VAT prints the stored net", 1, invitacion,
            { { &Param.lInvitacionSinIva, "1" } }, "FrmAnalisis", { { invitado, "9,08" } }, {},
            {} },
        { "the sales screen in front: no cash line", 1, { { "Fp0", 1 }, { "Imp0", "9.08" } }, {},
            "fKUZ", {}, { efectivo }, {} },
        { "the sales screen in front: an invitation still prints", 1, invitacion, {}, "fKUZ",
            { { invitado, "10,00" } }, {}, {} },
        { "the client switch: no payment line, the kind line stays", 1, invitacion,
            { { &Param.lTavon, "1" } }, "FrmAnalisis", {}, { invitado },
            { "     Aut 214AIJ UAN" } },
        { "0.10: slot 0 left off under lWostrin on continuous paper", 3,
            { { "Fp0", 1 }, { "Imp0", "9.08" } }, { { &Param.lWostrin, "1" } }, "FrmAnalisis", {},
            { efectivo }, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraZ"));
        fila(c.dpto, 1524, 0, QStringLiteral("Plato"), 2, QStringLiteral("5.00"), c.documento);
        std::vector<QString> antes;
        for (const auto &[p, v] : c.ajustes) {
            antes.push_back(*p);
            *p = v;
        }
        // Has to come after the settings of the case, because it reads lWostrin: that case needs
        // continuous paper, the others a paged profile. It is written in each round, so there is
        // nothing to put back.
        Perfil.nImpLineas = Param.lWostrin == u"1" ? 0 : 60;
        ContextoTiquetNuevo cx;
        cx.ventanaActiva = QString::fromLatin1(c.ventana);
        const QStringList lineas = dibuja(c.dpto, 1524, cx);
        for (size_t i = 0; i < c.ajustes.size(); ++i)
            *c.ajustes[i].first = antes[i];
        ASSERT_TRUE(m_ok);
        for (const auto &[etiqueta, v] : c.enPagina) {
            SCOPED_TRACE(etiqueta.toStdString());
            const TextoRegistrado *t = despues(etiqueta);
            ASSERT_NE(t, nullptr) << textos().join(u'|').toStdString();
            EXPECT_EQ(t->texto, v);
            EXPECT_NEAR(t->x + t->ancho, 6.4, kCasi);
            EXPECT_TRUE(t->fuente.negrita);
        }
        for (const QString &f : c.fuera)
            EXPECT_EQ(busca(f), nullptr) << f.toStdString();
        for (const QString &l : c.lineas)
            EXPECT_TRUE(lineas.contains(l)) << "want [" << l.toStdString() << "] in\n"
                                            << lineas.join(u'\n').toStdString();
        // The name of the case drives this check: those with "kind" in it must also show the
        // "Invitacion" text on the page. Renaming such a case without that word silently drops the
        // check.
        if (QString::fromLatin1(c.nombre).contains(u"kind")) {
            EXPECT_NE(busca(QStringLiteral("Invitacion")), nullptr);
        }
    }
}

// The footers: the German thanks that does not advance, the signature and tips lines, the
// thank-you texts and the footer file.
TEST_P(TiquetNuevoTest, Footers)
{
    QTemporaryDir dir;
    const QString pie = dir.filePath(QStringLiteral("pie.txt"));
    {
        // The inner block destroys the QFile, which flushes and closes it, before the drawing
        // opens the same path.
        QFile f(pie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Le esperamos\r\nwww.demo.example\r\n");
    }
    // Ticket 1524 has no guest and 1525 has a room and a name. The signature cases depend on this
    // difference and on nothing else in the rows.
    fila(1, 1524, 0, QStringLiteral("Plato"), 2, QStringLiteral("5.00"),
        { { "Fp0", 1 }, { "Imp0", "9.09" } });
    fila(1, 1525, 0, QStringLiteral("Plato"), 2, QStringLiteral("5.00"),
        { { "Fp0", 1 }, { "Imp0", "9.09" }, { "Habitacion", "214" }, { "Nombre", "Ana" } });
    struct Caso
    {
        const char *nombre;
        int ticket;
        std::vector<std::pair<QString *, QString>> ajustes;
        QStringList enPagina;
        QStringList fuera;
        QStringList lineas;
    };
    const QString firma = QStringLiteral("Firma/Signature:");
    // Next to the signature heading the tips text is moved right by 30 blanks. Printed alone it
    // has none, so the two forms need different exact searches.
    const QString tips = QString(30, u' ') + QStringLiteral("Propina/Tips:_____");
    // The signature needs lFirmaPreticket plus either a guest or PreFacturaTexto "1", and lFenko
    // turns it off even with a guest. The values 1 and 2 of lGracias choose between the two
    // configured language texts, 3 a fixed one, and with lLaser the profile's own text goes to the
    // text lines instead.
    const std::vector<Caso> casos = {
        { "nothing on", 1524, {}, {}, { firma, QStringLiteral("Propina/Tips:_____") }, {} },
        { "signature, no guest and PreFactura 0: none", 1524, { { &Param.lFirmaPreticket, "1" } },
            {}, { firma }, {} },
        { "signature with a guest", 1525, { { &Param.lFirmaPreticket, "1" } }, { firma }, {}, {} },
        { "signature with PreFactura", 1524,
            { { &Param.lFirmaPreticket, "1" }, { &Param.PreFacturaTexto, "1" } }, { firma }, {},
            {} },
        { "signature under lFenko: none", 1525,
            { { &Param.lFirmaPreticket, "1" }, { &Param.lFenko, "1" } }, {}, { firma }, {} },
        { "signature and tips", 1525,
            { { &Param.lFirmaPreticket, "1" }, { &Param.lTicketconTips, "1" } }, { firma, tips },
            {}, {} },
        { "tips alone", 1524, { { &Param.lTicketconTips, "1" } },
            { QStringLiteral("Propina/Tips:_____") }, {}, {} },
        { "thanks 1", 1524, { { &Param.lGracias, "1" } },
            { QStringLiteral("Gracias, hasta pronto") }, {}, {} },
        { "thanks 2", 1524, { { &Param.lGracias, "2" } }, { QStringLiteral("Thank you") }, {}, {} },
        { "thanks 3", 1524, { { &Param.lGracias, "3" } },
            { QStringLiteral("    GRACIAS POR SU VISITA") }, {}, {} },
        { "thanks 3 with lLaser: the text lines only", 1524,
            { { &Param.lGracias, "3" }, { &Param.lLaser, "1" } }, {},
            { QStringLiteral("    GRACIAS POR SU VISITA") }, { QStringLiteral("Muchas gracias") } },
        { "thanks under lWostrin: none", 1524,
            { { &Param.lGracias, "1" }, { &Param.lWostrin, "1" } }, {},
            { QStringLiteral("Gracias, hasta pronto") }, {} },
    };
    // A text different from the three others, so that finding it in the text lines proves that it
    // came from the profile.
    Perfil.cImpTextoGracias = QStringLiteral("Muchas gracias");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<QString> antes;
        for (const auto &[p, v] : c.ajustes) {
            antes.push_back(*p);
            *p = v;
        }
        const QStringList lineas = dibuja(1, c.ticket);
        for (size_t i = 0; i < c.ajustes.size(); ++i)
            *c.ajustes[i].first = antes[i];
        ASSERT_TRUE(m_ok);
        for (const QString &t : c.enPagina)
            EXPECT_NE(busca(t), nullptr)
                << t.toStdString() << " in " << textos().join(u'|').toStdString();
        for (const QString &t : c.fuera)
            EXPECT_EQ(busca(t), nullptr) << t.toStdString();
        for (const QString &l : c.lineas)
            EXPECT_TRUE(lineas.contains(l)) << l.toStdString();
    }

    // The footer file of a method that asks for it, line by line.
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 1 WHERE IdDepartamento = 1 "
                       "AND IdCodFormaPago = 1"));
    // The path alone was set to "0" until here; the file is printed when there is a path and the
    // method of the document asks for it, so both are now in place. The setting goes back to "0"
    // straight after the drawing.
    Param.lRutaFicheroPie = pie;
    dibuja(1, 1524);
    Param.lRutaFicheroPie = QStringLiteral("0");
    const TextoRegistrado *l1 = busca(QStringLiteral("Le esperamos"));
    const TextoRegistrado *l2 = busca(QStringLiteral("www.demo.example"));
    // Both pointers are checked before they are used. Finding the lines by exact text also shows
    // that the file's carriage returns are not drawn.
    ASSERT_TRUE(l1 && l2);
    EXPECT_NEAR(l2->y, l1->y + 0.4, kCasi);
    // A document with no slot read: its method 0 counts as method 1.
    fila(1, 1527, 0, QStringLiteral("Plato"), 2, QStringLiteral("5.00"),
        { { "Fp0", 0 }, { "Imp0", "0" } });
    Param.lRutaFicheroPie = pie;
    dibuja(1, 1527);
    Param.lRutaFicheroPie = QStringLiteral("0");
    EXPECT_NE(busca(QStringLiteral("Le esperamos")), nullptr);
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 0"));

    // Four feed lines on continuous paper, none on a paged profile.
    for (int lineas : { 0, 60 }) {
        SCOPED_TRACE(lineas);
        Perfil.nImpLineas = lineas;
        dibuja(1, 1524);
        const auto &t = hoja().textos();
        ASSERT_GE(t.size(), 5u);
        int vacias = 0;
        // Walks back from the last text and stops at the first that is not empty. On continuous
        // paper that is one empty line of the footer plus four of feed, 5 in all; on a paged
        // profile just the first remains.
        for (auto it = t.rbegin(); it != t.rend() && it->texto.isEmpty(); ++it)
            ++vacias;
        EXPECT_EQ(vacias, lineas == 0 ? 5 : 1) << "the footer's empty line, and the feed";
    }
    Perfil.nImpLineas = 60;

    // The German thanks stays on its line: the signature heading is drawn over it, in bold.
    Param.lAlemán = QStringLiteral("1");
    Param.lFirmaPreticket = QStringLiteral("1");
    // Ticket 1525 is needed here for its guest: with 1524 and PreFacturaTexto "0" there would be
    // no signature to compare with.
    dibuja(1, 1525);
    Param.lAlemán = QStringLiteral("0");
    Param.lFirmaPreticket = QStringLiteral("0");
    const TextoRegistrado *danke = busca(QStringLiteral("    DANKE FÜR IHREN BESUCH"));
    const TextoRegistrado *f = busca(firma);
    ASSERT_TRUE(danke && f);
    EXPECT_NEAR(f->y, danke->y, kCasi);
    EXPECT_TRUE(f->fuente.negrita);
}

// TicketBAI: an empty line, the identifier, an empty line, the 2 x 2 cm symbol at x 2 that reads
// back as the stored URL, four empty lines; no file anywhere. A delivery note and a ticket with no
// URL have no block.
TEST_P(TiquetNuevoTest, TicketBaiBlockFromTheStoredUrl)
{
    QTemporaryDir programa;
    // Points the program folder at an empty temporary one, so that a picture written there during
    // the drawing would be found by the search at the end.
    Paths::setProgramFolder(programa.path());
    const QString url = QStringLiteral("https://batuz.eus/qr?id=TBAI-B1-310326-AAA-12&i=10.00");
    // Three documents for three outcomes: a ticket with its URL, a ticket whose URL is Null, and a
    // delivery note that does have a URL and an identifier. The last shows that the kind of
    // document decides, not just the stored data.
    fila(1, 1524, 0, QStringLiteral("Plato"), 2, QStringLiteral("5.00"),
        { { "Fp0", 1 }, { "Huella_TBAI", "TBAI-B1-310326-AAA-12" }, { "URL_QR_TBAI", url } });
    fila(1, 1526, 0, QStringLiteral("Plato"), 2, QStringLiteral("5.00"),
        { { "Fp0", 1 }, { "URL_QR_TBAI", QVariant() } });
    fila(1, 0, 77, QStringLiteral("Plato"), 2, QStringLiteral("5.00"),
        { { "Fp0", 1 }, { "Huella_TBAI", "X" }, { "URL_QR_TBAI", url } });
    Param.lActivadoConexionTicketBAI = 1;
    dibuja(1, 1524);
    ASSERT_TRUE(m_ok);
    ASSERT_EQ(hoja().imagenes().size(), 1u);
    const ImagenRegistrada &qr = hoja().imagenes()[0];
    EXPECT_NEAR(qr.x, 2, kCasi);
    EXPECT_NEAR(qr.ancho, 2, kCasi);
    EXPECT_NEAR(qr.alto, 2, kCasi);
    // The symbol is decoded from the recorded image and compared with a list of one, so a second
    // symbol or a changed character in the URL would fail.
    EXPECT_EQ(test::leeQr(qr.imagen), QStringList { url });
    const auto &t = hoja().textos();
    const TextoRegistrado *huella = busca(QStringLiteral("TBAI-B1-310326-AAA-12"));
    ASSERT_NE(huella, nullptr);
    // The identifier's place in the drawing order is the anchor. The image is recorded in a list
    // of its own and takes no index here, so the text after the identifier is the empty line above
    // the symbol and the four after it lie below.
    const size_t i = size_t(huella - t.data());
    EXPECT_EQ(t[i - 1].texto, QString());
    EXPECT_EQ(t[i + 1].texto, QString());
    // Two lines of 0.4: the identifier's own and the empty one under it.
    EXPECT_NEAR(qr.y, huella->y + 0.8, kCasi);
    ASSERT_GE(t.size(), i + 6);
    for (size_t k = i + 2; k < i + 6; ++k)
        EXPECT_EQ(t[k].texto, QString());

    dibuja(1, 1526);
    EXPECT_TRUE(hoja().imagenes().empty()) << "a Null URL";
    dibuja(1, 77, {}, true);
    EXPECT_TRUE(hoja().imagenes().empty()) << "a delivery note";
    EXPECT_EQ(busca(QStringLiteral("X")), nullptr);
    QDirIterator it(programa.path(), QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()) << "no picture file anywhere";
}

// Lines past the printable height go on at the top of a new sheet; a failing device drops the
// document, which comes back named.
TEST_P(TiquetNuevoTest, PageBreaksAndAFailingDevice)
{
    // 80 lines at 0.4 cm are 32 cm of items alone, which forces a break. Zero-filled numbers give
    // names of equal length, and a code per line keeps the rows distinct. The slot holds the net
    // of the total: 80,00 / 1,10 = 72,73.
    for (int i = 0; i < 80; ++i)
        fila(1, 1524, 0, QStringLiteral("Linea %1").arg(i, 2, 10, QChar(u'0')), 1,
            QStringLiteral("1.00"), { { "Fp0", 1 }, { "Imp0", "72.73" }, { "Codigo", 100 + i } });
    dibuja(1, 1524);
    ASSERT_TRUE(m_ok);
    EXPECT_GE(hoja().saltos(), 1);
    const auto &t = hoja().textos();
    double yMax = 0;
    const TextoRegistrado *primeraSegunda = nullptr;
    for (const auto &x : t) {
        // The recorder numbers sheets from 1. The lowest text of the first sheet and the first
        // text of the second are the two sides of the break.
        if (x.pagina == 1)
            yMax = std::max(yMax, x.y);
        if (x.pagina == 2 && !primeraSegunda)
            primeraSegunda = &x;
    }
    // y is the top of a line, so its height of 0.4 has to be added before comparing with the
    // printable limit. A line that starts inside but ends outside must already have moved on.
    EXPECT_LE(yMax + 0.4, kAltoImprimibleTiquet + kCasi);
    ASSERT_NE(primeraSegunda, nullptr);
    EXPECT_NEAR(primeraSegunda->y, 0, kCasi) << "at the top margin";
    // Units stand at 0.2 and descriptions at 0.8, while price and amount lie further right. A
    // first text beyond 1 cm would mean that the break had split an item between two sheets.
    EXPECT_TRUE(primeraSegunda->texto.isEmpty() || primeraSegunda->x < 1) << "a whole line";
    // Every line once, in order.
    QStringList orden;
    // Descriptions are drawn as padded fields, so the blanks are trimmed before the comparison.
    for (const auto &x : t)
        if (x.texto.startsWith(u"Linea "))
            orden << x.texto.trimmed();
    ASSERT_EQ(orden.size(), 80);
    EXPECT_EQ(orden.last(), QStringLiteral("Linea 79"));

    nuevaHoja();
    // The failure is set on a text of the totals, which come after the items, so a good part of
    // the document is already on the device when it fails. This shows that a late error still
    // cancels the whole job.
    hoja().fallaEnTexto(QStringLiteral("Total factura"));
    // Called directly and not through dibuja, which starts a new sheet without the planned failure
    // and expects the drawing to succeed.
    auto r = DibujaTiquetNuevo(hoja(), lee(1, 1524), ContextoTiquetNuevo { .nDpto = 1 });
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().startsWith(QStringLiteral("Tiquet 1524: "))) << r.error().toStdString();
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_FALSE(hoja().finalizado());
}

// The outlet's logo from lRutaImagenPieTicket, drawn 5 x 2 cm at the sheet's corner with eight
// lines under it; a picture that cannot be drawn stops the job. The foot logo as a picture goes
// to the configured logo program with the job's text file, and is skipped when none is set.
TEST_P(TiquetNuevoTest, LogoPictureAndTheLogoProgram)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    // 50 x 20 pixels has the proportions of the 5 x 2 cm at which the logo is drawn.
    QImage imagen(50, 20, QImage::Format_RGB32);
    imagen.fill(Qt::darkBlue);
    ASSERT_TRUE(imagen.save(logo));
    // The 10 % is there for the last part of the test: a line with a percentage goes to the text
    // lines, and so does the "Descuento :" note. Without it the item would be drawn on the page,
    // and the file handed to the logo program would lack both.
    fila(1, 1524, 0, QStringLiteral("Plato"), 2, QStringLiteral("5.00"),
        { { "Fp0", 1 }, { "Imp0", "9.09" }, { "Dto", 10 } });

    Param.lRutaImagenPieTicket = logo;
    dibuja(1, 1524);
    ASSERT_TRUE(m_ok);
    ASSERT_EQ(hoja().imagenes().size(), 1u);
    const ImagenRegistrada &l = hoja().imagenes()[0];
    EXPECT_NEAR(l.x, 0, kCasi);
    EXPECT_NEAR(l.y, 0, kCasi);
    EXPECT_NEAR(l.ancho, 5, kCasi);
    EXPECT_NEAR(l.alto, 2, kCasi);
    // Empty texts are passed over because the eight lines kept free under the logo may be recorded
    // as such. The first real text then stands at 8 x 0.4 = 3.2 cm, clear of the 2 cm picture.
    const TextoRegistrado *primero = nullptr;
    for (const auto &t : hoja().textos())
        if (!t.texto.isEmpty() && !primero)
            primero = &t;
    ASSERT_NE(primero, nullptr);
    EXPECT_NEAR(primero->y, 8 * 0.4, kCasi) << "under eight lines";

    // The file is never created, so the path is set but there is nothing to draw.
    Param.lRutaImagenPieTicket = dir.filePath(QStringLiteral("no-es-imagen.txt"));
    nuevaHoja();
    auto r = DibujaTiquetNuevo(hoja(), lee(1, 1524), ContextoTiquetNuevo { .nDpto = 1 });
    Param.lRutaImagenPieTicket = QStringLiteral("0");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("logo"))) << r.error().toStdString();
    EXPECT_TRUE(hoja().cancelado());

    // The logo program: one argument, the job's text file with its lines.
    const QString salida = dir.filePath(QStringLiteral("logo.out"));
    const QString programa = dir.filePath(QStringLiteral("printlogo"));
    {
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script copies its argument to a temporary name and then renames it. A rename within
        // one folder is a single step, so the output appears with its full content and the wait
        // below cannot read half a file.
        f.write(QStringLiteral("#!/bin/sh\ncat \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(salida)
                    .toUtf8());
        // Closed before it is run: the text must be flushed to disk, and Linux refuses to execute
        // a file that is still open for writing.
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    Param.lImprimeLogoPieTicket = QStringLiteral("1");
    Param.lImprimeLogoPiecomoImagen = QStringLiteral("1");
    test::writeIni(QStringLiteral("[Programas]\r\nLogo=%1\r\n").arg(programa).toUtf8());
    const QStringList lineas = dibuja(1, 1524);
    ASSERT_TRUE(m_ok);
    // The program may still be running when the drawing returns, so the test waits for its output,
    // at most 100 x 20 ms = 2 seconds, and goes on as soon as the file is there.
    for (int i = 0; i < 100 && !QFile::exists(salida); ++i)
        QThread::msleep(20);
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the logo program ran";
    const QByteArray leido = f.readAll();
    EXPECT_TRUE(leido.contains("Plato")) << leido.toStdString();
    EXPECT_TRUE(leido.contains("Descuento :")) << leido.toStdString();

    test::writeIni("[Programas]\r\nLogo=\r\n");
    // Removes the earlier output, so that a file found afterwards can come just from a new run.
    QFile::remove(salida);
    dibuja(1, 1524);
    EXPECT_TRUE(m_ok) << "no logo program: skipped";
    EXPECT_TRUE(hoja().finalizado());
    // Leaves time for a program started by mistake to write its output. An absence checked at once
    // would prove little.
    QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(salida));
    Param.lImprimeLogoPieTicket = QStringLiteral("0");
    Param.lImprimeLogoPiecomoImagen = QStringLiteral("0");
}

// A reprint of a ticket whose lines its charge stored as charged (marked), under a percentage,
// a club amount or both: each line prints what was stored, the total is what those lines add up
// to, and no discount row takes it off them again. 0,10 + 0,20 less 10 % among them.
TEST_P(TiquetNuevoTest, LinesStoredAsChargedAddUpToTheStoredTotal)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *plato, *cafe; // as booked
        double dto;
        const char *club;
        const char *platoCobrado, *cafeCobrado; // as stored
        const char *neto, *total; // the slot
    };
    // Included: 30,00 less 10 % is 27,00, net 24,55. The club amount comes off the net, and the
    // new total is shared over the lines: 17,80 + 8,90 = 26,70, and 15,79 + 7,90 = 23,69 with both
    // discounts. Added: lines and slot net are before VAT, so 16,00 + 8,00 = 24,00 and 26,40 with
    // 10 %. In the small case, 0,09 + 0,18 = 0,27 in both departments, as net or as total.
    const Caso casos[] = {
        { "included, 10 %", 1, "20.00", "10.00", 10, "0", "18.00", "9.00", "24.55", "27.00" },
        // 27,27 less 3,00: 24,27, 26,70 with its VAT.
        { "included, club", 1, "20.00", "10.00", 0, "3", "17.80", "8.90", "24.27", "26.70" },
        // 27,27 less 2,73, less 3,00: 21,54, 23,69 with its VAT.
        { "included, both", 1, "20.00", "10.00", 10, "3", "15.79", "7.90", "21.54", "23.69" },
        { "included, 0,10 + 0,20 less 10 %", 1, "0.10", "0.20", 10, "0", "0.09", "0.18", "0.25",
            "0.27" },
        { "added, 10 %", 3, "20.00", "10.00", 10, "0", "18.00", "9.00", "27.00", "29.70" },
        { "added, club", 3, "20.00", "10.00", 0, "3", "18.00", "9.00", "27.00", "29.70" },
        { "added, both", 3, "20.00", "10.00", 10, "3", "16.00", "8.00", "24.00", "26.40" },
        { "added, 0,10 + 0,20 less 10 %", 3, "0.10", "0.20", 10, "0", "0.09", "0.18", "0.27",
            "0.30" },
    };
    // The table holds amounts with a point, as they are stored; the ticket prints a comma.
    const auto coma = [](const char *t) { return QString::fromLatin1(t).replace(u'.', u','); };
    int numero = 900;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A number of its own for each case, so the rows of earlier cases can stay in the table
        // without joining this document.
        ++numero;
        // DtoLineaCobrado marks the rows as stored with their charged amount, which goes in
        // DtoLinea. Dto and DtoClub stay filled as well: that is the point of the test, since they
        // must not be applied a second time.
        const QVariantMap documento { { "Dto", c.dto }, { "DtoClub", QString::fromLatin1(c.club) },
            { "Fp0", 1 }, { "Imp0", QString::fromLatin1(c.neto) },
            { "Imp0Iva", QString::fromLatin1(c.total) }, { "DtoLineaCobrado", 1 } };
        QVariantMap plato = documento, cafe = documento;
        plato["DtoLinea"] = QString::fromLatin1(c.platoCobrado);
        cafe["DtoLinea"] = QString::fromLatin1(c.cafeCobrado);
        fila(c.dpto, numero, 0, QStringLiteral("Plato"), 1, QString::fromLatin1(c.plato), plato);
        fila(c.dpto, numero, 0, QStringLiteral("Cafe"), 1, QString::fromLatin1(c.cafe), cafe);
        const QStringList lineas = dibuja(c.dpto, numero);
        ASSERT_TRUE(m_ok);
        // Text lines and page texts together, because a discount row would be wrong on either
        // side. It also serves as the message when a check fails.
        const QString todo = lineas.join(u'\n') + u'\n' + textos().join(u'|');
        // Each item row ends with the line's stored amount.
        for (const auto &[desc, cobrado] :
            { std::pair { "Plato", c.platoCobrado }, std::pair { "Cafe", c.cafeCobrado } }) {
            const auto fila = std::find_if(lineas.begin(), lineas.end(),
                [&](const QString &l) { return l.contains(QLatin1String(desc)); });
            // A missing row is recorded and the loop goes on to the next item; the iterator must
            // not be dereferenced at the end of the list.
            if (fila == lineas.end()) {
                ADD_FAILURE() << "no row of " << desc << ": " << todo.toStdString();
                continue;
            }
            EXPECT_TRUE(fila->trimmed().endsWith(coma(cobrado))) << todo.toStdString();
        }
        EXPECT_FALSE(todo.contains(QStringLiteral("Dto "))) << todo.toStdString();
        // A discount row with an amount; the rate's note at the foot is none.
        const bool filaDescuento = std::any_of(lineas.begin(), lineas.end(), [](const QString &l) {
            return l.contains(QStringLiteral("Descuento")) && !l.trimmed().endsWith(u'%');
        });
        EXPECT_FALSE(filaDescuento) << todo.toStdString();
        // The totals are looked for where the layout puts them: on the page as label and value
        // when VAT is included, in the text lines in fields of 21 and 19 characters when it is
        // added.
        if (c.dpto == 1) {
            EXPECT_EQ(valor(QStringLiteral("Total factura ")), coma(c.total)) << todo.toStdString();
            EXPECT_EQ(valor(QStringLiteral("Base Imp.:")), coma(c.neto)) << todo.toStdString();
        } else {
            const QString texto = lineas.join(u'\n');
            EXPECT_TRUE(
                texto.contains(QStringLiteral("Subtotal  :") + coma(c.neto).rightJustified(21)))
                << todo.toStdString();
            EXPECT_TRUE(
                texto.contains(QStringLiteral("Total Euros.:") + coma(c.total).rightJustified(19)))
                << todo.toStdString();
        }
    }
}

// Tests written with TEST_P run just through an instantiation, which supplies their parameter.
// This line does it for the fixture, so new TEST_P cases in this namespace need no registration of
// their own.
KUZ_INSTANTIATE_DB_TEST(TiquetNuevoTest);

} // namespace tiquetnuevo
