// The compact closed ticket on a spooled receipt printer, byte for byte: whole tickets of both
// price modes, the document each call picks and the number it prints, its item lines, totals,
// payment slots and closing texts, the document's own department and line sum, and the send.
#include "printing/ticket/TicketComprimido.h"

#include "common/EstadoVentas.h"
#include "hotel/EnlaceHotel.h"
#include "printing/EnvioImpresora.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"

#include <functional>
#include <map>

namespace ticket_comprimido_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::ticket;
using namespace kuz::test;
using kuz::test::eur;

// The horizontal line byte of the DOS code pages, 35 times, one rule across the ticket. The tests
// use it as an anchor around the item lines and count its occurrences, so its length has to match
// the printed rule exactly.
const QByteArray R35(35, '\xc4');

// The column heading of the 35 columns.
QByteArray encabezado()
{
    // The text is turned into the printer's encoding before it is compared, because the accented
    // letter is one byte on paper and two in this UTF-8 source.
    return oemT("Uni Descripción                 Eur");
}
// An item line: units in 3 columns, the description in 22, the amount in 7.
QByteArray item(const char *uds, const char *desc, const char *importe)
{
    // The widths add up to the 35 columns of the rule: 3 + 1 + 22 + 2 + 7. The true passed to
    // leftJustified also cuts, so a longer description stops at its 22nd character and the amount
    // keeps its place.
    return printing::TrabajoTexto().oem(QString::fromLatin1(der(uds, 3)) + u' '
        + QString::fromUtf8(desc).leftJustified(22, u' ', true) + QStringLiteral("  ")
        + QString::fromLatin1(der(importe, 7)));
}
// An option text under its line, in 32 columns.
QByteArray opcion(const char *texto)
{
    // Padding belongs to the expectation: four spaces and 32 characters, 36 bytes in all even for
    // a short text such as "Sin sal". A comparison without the trailing blanks would not match.
    return printing::TrabajoTexto().oem(
        QStringLiteral("    ") + QString::fromUtf8(texto).leftJustified(32, u' ', true));
}
// Takes bytes that der has already aligned, one byte per character, and converts them once.
// Reading them as Latin-1 keeps the column count, since each byte becomes one character.
QByteArray oemL(const QByteArray &latin1)
{
    return printing::TrabajoTexto().oem(QString::fromLatin1(latin1));
}

// ESC @ is what the profiles' Inicializar expression 'CHR(27) & CHR(64)' yields, and the second
// line is their Cabecera1. The doubled quote in the SQL below is only SQL escaping, so the paper
// shows a single one.
const QByteArray kCabecera = lineasJob({ "\x1b@", oemT("Bar O'Neil") });
// Tied to the clock that SetUp fixes at 23:59:59: the seconds are dropped and not rounded up into
// the next year. Changing one means changing the other.
const QByteArray kFecha = "Fecha/Hora: 31-12-2026 / 23:59";
// Guests, table and waiter of the rows under test. The Tostada row inserted by hand further down
// repeats the same 2, B-12 and 3, so that delivery note 12 carries the same heading.
const QByteArray kMesa = "Pax   :   2  Mesa    : B-12";
const QByteArray kCamarero = "Camarero  :    3";
// Four blank lines of feed and then ESC i, the profiles' Corte expression. The hex escape ends
// before the i, which is no hexadecimal digit, so the cut is two bytes.
const QByteArray kFin = lineasJob({ "", "", "", "", "\x1bi" });

// The guests the hotel knows, by room.
class HuespedesFalsos : public EnlaceHotelFalso
{
public:
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override
    {
        // Each question is noted as room/department, for example "101/2", before the answer is
        // looked up, so a room nobody knows leaves a trace too.
        preguntas << habitacion.toString() + u'/' + QString::number(dpto);
        const auto it = nombres.find(habitacion.toString());
        // An unknown room answers with an empty name rather than an error.
        return it != nombres.end() ? it->second : QString();
    }
    // Room 102 answers with two blanks on purpose: the signature test expects a name of blanks to
    // count as no guest at all.
    std::map<QString, QString> nombres { { QStringLiteral("101"), QStringLiteral("José Muñoz") },
        { QStringLiteral("102"), QStringLiteral("  ") } };
    // Grows over a whole test, as nuevo() does not clear it. The whole-ticket test relies on that
    // to check the questions of its four cases with one comparison at the end.
    QStringList preguntas;
};

// Adds departments 3 and 4, a fixed clock, a false hotel and a check of the document counters to
// the base fixture. Departments 1 and 2 come from the base: 1 with VAT included in its prices, 2
// with VAT added on top.
class TicketComprimido : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for again here before the database is touched.
        if (IsSkipped())
            return;
        // A department whose prices carry no VAT at all, added on top, and one in pesetas.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, IdCodIVA, "
            "Impresora1, Tiquet, Albaran) VALUES (3, 'Tienda', 'EUR', 0, 2, 'Tickets;USB01', "
            "9000, 90);"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
            "Tamaño, Corte, Cabecera1) VALUES (3, 'Tickets;USB01', 1, 0, 'CHR(27) & CHR(64)', "
            "'Chr(27) + \"!\" + Chr(~)', 'CHR(27) & \"i\"', '\"Bar O''Neil\"');"
            // Department 2 again, its money in pesetas.
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, IdCodIVA, "
            "Impresora1, Tiquet, Albaran) VALUES (4, 'Tienda', 'PTA', 10, 2, 'Tickets;USB01', "
            "9500, 95);"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Inicializar, "
            "Tamaño, Corte, Cabecera1) SELECT 4, Impresora, Copias, Lineas, Inicializar, Tamaño, "
            "Corte, Cabecera1 FROM Impresoras WHERE IdCodigoImpresora = 2;"));
        // With "0" the calls pick by ticket number. Tests about delivery notes switch both
        // settings to "1" themselves.
        Param.PreFactura = QStringLiteral("0");
        Param.PreFacturaTexto = QStringLiteral("0");
        // The last minute of the year: the date printed is the moment of printing.
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        // The link is global to the process, so TearDown takes it out again. The test keeps its
        // own shared pointer and can still read the questions after a print.
        hotel::InstalaEnlaceHotel(huespedes);
        // The snapshot comes after departments 3 and 4 are inserted. Taken earlier, their rows
        // would show up as a difference in TearDown and fail every test.
        contadoresAntes = contadores();
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, where there is neither a snapshot nor tables to
        // compare. The comparison goes before the base TearDown because it still queries the
        // database.
        if (!IsSkipped()) {
            // No print takes a number, whatever the test printed.
            EXPECT_EQ(contadores(), contadoresAntes);
        }
        hotel::InstalaEnlaceHotel(nullptr);
        // These are process-wide values: the sales state keeps a callback set by one test, and the
        // exchange rate would bring peseta lines into the tickets of the next one.
        common::estadoVentas() = {};
        nCambioEuro = 0;
        TicketFinalTest::TearDown();
    }

    // Every counter a print could move: the departments' and the configuration's.
    std::string contadores()
    {
        QStringList out;
        for (const QString &consulta :
            { QStringLiteral("SELECT IdDepartamento, Tiquet, Albaran, TiquetAbono, "
                             "TicketInvitacion FROM Departamentos ORDER BY IdDepartamento"),
                QStringLiteral("SELECT * FROM Configuracion ORDER BY ID") }) {
            // Both queries are ordered, so the two texts differ when a value changes and not when
            // the database returns the rows in another order.
            auto filas = db().query(consulta);
            EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
            // A failed query has already been recorded as a test failure. Skipping it avoids
            // reading rows from a result that holds none.
            if (!filas.ok())
                continue;
            for (const QSqlRecord &r : *filas) {
                QStringList valores;
                // Takes the columns by position, whatever they are, so with SELECT * any changed
                // column of Configuracion makes the comparison fail, not just a counter.
                for (int i = 0; i < r.count(); ++i)
                    valores << r.value(i).toString();
                out << valores.join(u',');
            }
        }
        return out.join(u'|').toStdString();
    }

    static LlamadaTicketFinal llamada(int dpto, int numero)
    {
        LlamadaTicketFinal l;
        l.nDpto = dpto;
        // Both fields carry the number because they do different work: a numTicket other than 0
        // makes the call a ticket call, and numDocumento is the value the rows are looked up by.
        // The rest keeps the defaults of the struct.
        l.numDocumento = numero;
        l.numTicket = numero;
        return l;
    }
    // Prints and hands back the only job.
    QByteArray imprimeUno(LlamadaTicketFinal l)
    {
        // The call is a copy, so what the print writes back into it, such as enviado, is lost to
        // the caller. Tests that need those fields call ReimprimeTicket themselves.
        const Status st = ReimprimeTicket(l);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        const QList<QByteArray> t = trabajos();
        EXPECT_EQ(t.size(), 1);
        // An empty job instead of first() on an empty list: the size check above does not stop the
        // test, and the caller's comparison then fails with a readable message. The fatal ASSERT
        // macros cannot be used in a function that returns a value.
        return t.isEmpty() ? QByteArray() : t.first();
    }
    void nuevo()
    {
        // The switches go back to their start first and the two settings are written after that.
        // Cases must therefore set their own switches after calling nuevo(), or they would be
        // lost.
        reiniciaInterruptores();
        Param.PreFactura = QStringLiteral("0");
        Param.PreFacturaTexto = QStringLiteral("0");
        // Many cases reuse ticket number 100. Rows left from the previous case would be printed as
        // lines of the next document.
        sql(QStringLiteral("DELETE FROM Tira;"));
        // The number of jobs in the queue is asserted, so jobs of an earlier case have to go.
        // Printer profiles, departments and payment methods are not restored here; tests that
        // alter them do it on their own.
        QDir(cola()).removeRecursively();
        dialogos.clear();
    }

    std::shared_ptr<HuespedesFalsos> huespedes = std::make_shared<HuespedesFalsos>();
    std::string contadoresAntes;
};

// Whole tickets, every byte: VAT added on top with nothing paid (the subtotal, tax and total of
// lines of 100,00), VAT included after a charge with cash, received and change, a cancelled
// delivery note paid by cash and a room with its guest and signature box in the profile's
// copies, and a rectified ticket paid by invitation on a paged profile.
TEST_P(TicketComprimido, WholeTicketsByteForByte)
{
    struct Caso
    {
        const char *nombre;
        // Runs after nuevo() and the reset of the profiles, creates the document and fills the
        // call, so everything a case switches on is still in force at the print.
        std::function<void(LlamadaTicketFinal &)> prepara;
        QByteArray fichero; // the print file
        int copias;
        // Tells the check to pass the expected file through DocumentoPaginado and not to ask for
        // the usual job name ending.
        bool paginado = false;
    };
    const Caso casos[] = {
        { "VAT added, nothing paid, a plain reprint",
            [&](LlamadaTicketFinal &l) {
                // One line of 100,00 with 10 % on top gives 10,00 and 110,00. With no payment slot
                // the place of the payments is taken by the block with Sub Total, IVA and Incl.,
                // which repeats those figures.
                documento(2, 100, 0, { { "Menú del día", 1, "100.00" } });
                l = llamada(2, 100);
            },
            kCabecera
                + lineasJob({ "Tiquet    : " + der("100", 9), "", kFecha, kMesa, kCamarero, R35,
                    encabezado(), R35, item("1", "Menú del día", "100,00"), R35,
                    "Subtotal  :" + der("100,00", 24), "IVA       :" + der("10,00", 24), R35,
                    "Total Eur.:" + der("110,00", 24),
                    sp(11) + "Sub   Total       : " + der("100,00", 21),
                    sp(11) + "IVA   (10,00%)     :" + der("10,00", 21), "",
                    sp(11) + " Pts  IVA       Incl. :" + der("110,00", 21), "" })
                + kFin,
            1 },
        { "VAT included, cash, a charge with received and change",
            [&](LlamadaTicketFinal &l) {
                // 3 x 4,40 = 13,20 and 2,20 more make 15,40 with the VAT inside: 15,40 / 1,10 =
                // 14,00 of base and 1,40 of tax. The slot holds the method, the amount without VAT
                // and the amount with it, and the last one is printed.
                documento(1, 4711, 0, { { "Caña", 3, "4.40" }, { "Tapa", 1, "2.20" } },
                    { { 1, "14.00", "15.40" } });
                // The second row is Tapa, so its option has to appear right under that line and
                // before the closing rule.
                sql(QStringLiteral("UPDATE Tira SET Atributo = 'Sin sal' WHERE Secuencia = 2;"));
                Param.lTextoDevolucion = QStringLiteral("1");
                Param.lGracias = QStringLiteral("1");
                // Marks the call as coming from a charge. It changes the label to "Factura:" and,
                // together with lTextoDevolucion, brings the line with received and change; 4.60
                // is shown there as "4,6", without the final zero.
                lLeeDeTemporal = true;
                l = llamada(1, 4711);
                l.lRecibido = eur("20");
                l.lCambio = eur("4.60");
            },
            kCabecera
                + lineasJob({ "Factura:    4711", "", kFecha, kMesa, kCamarero, R35, encabezado(),
                    R35, item("3", "Caña", "13,20"), item("1", "Tapa", "2,20"), opcion("Sin sal"),
                    R35, "   Base Imp. :" + der("14,00", 21), "   IVA 10%   :" + der("1,40", 21),
                    R35, "Total Euros IVA 10%  Inc:" + der("15,40", 9), R35,
                    "F.Pago: Efectivo\0 : "_b + der("15,40", 13), "", "",
                    S1 + "   Recibido: 20   " + textoT("Devolución: 4,6"), "",
                    S33 + "    GRACIAS POR SU VISITA", S33 + "    THANKS FOR YOUR VISIT" })
                + kFin,
            1 },
        { "VAT added, a cancelled delivery note paid by cash and a room, with its guest",
            [&](LlamadaTicketFinal &l) {
                // With both settings on and no numTicket, the call goes by numAlbaran and takes
                // the delivery-note wording.
                Param.PreFactura = QStringLiteral("1");
                Param.PreFacturaTexto = QStringLiteral("1");
                Param.lFirma = QStringLiteral("1");
                // Printer profiles go by the department's number, so this touches department 2
                // alone. The first slot is cash and the VAT is added, the situation in which the
                // two copies are really sent.
                sql(QStringLiteral("UPDATE Impresoras SET Copias = 2 WHERE IdCodigoImpresora = 2"));
                // 2 x 20,00 = 40,00, plus 4,00 of VAT makes 44,00, paid in halves of 22,00. The
                // last argument fills Habitacion in the rows, and that is the room whose guest is
                // printed; the 101 in the slot only labels the payment.
                documento(2, 0, 12, { { "Menú del día", 2, "20.00" } },
                    { { 1, "20.00", "22.00" }, { 3, "20.00", "22.00", "101" } },
                    QStringLiteral("Habitacion = '101'"));
                lLeeDeTemporal = true;
                // Starts from an empty call so that no ticket number is left in it. Mode "A" with
                // numOriginal 11 gives the "Anula Albaran" part of the first line.
                l = LlamadaTicketFinal();
                l.nDpto = 2;
                l.numAlbaran = 12;
                l.cModo = QStringLiteral("A");
                l.numOriginal = 11;
            },
            kCabecera
                + lineasJob({ "Albaran:      12 Anula Albaran:        11", kFecha, kMesa, kCamarero,
                    oemT("Habitación  : 101 - José Muñoz"), R35, encabezado(), R35,
                    item("2", "Menú del día", "40,00"), R35, "Subtotal  :" + der("40,00", 24),
                    "IVA       :" + der("4,00", 24), R35, "Total Eur.:" + der("44,00", 24),
                    "F.Pago: Contado\0  : "_b + der("22,00", 13),
                    oemL("Hab./Sal.  101 :" + der("22,00", 13)), "", "", S1,
                    sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf", "", "", "", "",
                    sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9", "" })
                + kFin,
            2 },
        { "VAT included, a rectified ticket paid by invitation, paged",
            [&](LlamadaTicketFinal &l) {
                // A Lineas other than 0 makes the profile a paged one. The expected file then has
                // the extra CIF line at the top and stops after the blank lines, with neither feed
                // nor cut.
                sql(QStringLiteral(
                    "UPDATE Impresoras SET Lineas = 40 WHERE IdCodigoImpresora = 1"));
                // 13,20 with VAT inside is 12,00 + 1,20. The invitation slot brings a second line
                // of its own under the amount. No Habitacion is set, so the hotel is not asked,
                // although the slot carries a "12".
                documento(1, 4712, 0, { { "Caña", 1, "13.20" } },
                    { { 6, "12.00", "13.20", "12", "I~Gerente" } });
                l = llamada(1, 4712);
                l.cModo = QStringLiteral("M");
                l.numOriginal = 4711;
            },
            // The company block's wording for paper in pages.
            kCabecera
                + lineasJob({ oemT("CIF   "), "Tiquet    : " + der("4712", 9),
                    "Refr. tiquet: " + der("4711", 9), kFecha, kMesa, kCamarero, R35, encabezado(),
                    R35, item("1", "Caña", "13,20"), R35, "   Base Imp. :" + der("12,00", 21),
                    "   IVA 10%   :" + der("1,20", 21), R35,
                    "Total Euros IVA 10%  Inc:" + der("13,20", 9), R35,
                    "F.Pago: Invitaci\xa2n:"_b + der("13,20", 13), oemT("Aut 12IGe  rente"), "",
                    "" }),
            1, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevo();
        // Undoes what the delivery-note and paged cases do to the profiles. It has to stand before
        // prepara, which may set Copias or Lineas again.
        sql(QStringLiteral("UPDATE Impresoras SET Copias = 1, Lineas = 0"));
        LlamadaTicketFinal l;
        c.prepara(l);
        // Worked out before the print, because ReimprimeTicket writes numDocumento in the same
        // struct. The delivery-note case goes in with no document number and must come back with
        // 12.
        const int numero = l.numTicket != 0 ? l.numTicket : l.numAlbaran;
        const Status st = ReimprimeTicket(l);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_TRUE(l.enviado);
        EXPECT_EQ(l.numDocumento, numero);
        // A paged profile sends the file through the paged form, line by line.
        const QByteArray enviado = c.paginado
            ? printing::DocumentoPaginado(c.fichero, printing::PaginadoActual())
            : c.fichero;
        // A list of the same job repeated copias times checks the number of copies and the bytes
        // of each one in a single comparison.
        EXPECT_EQ(trabajos(), QList<QByteArray>(c.copias, enviado));
        for (const QString &n : nombresTrabajos())
            EXPECT_TRUE(c.paginado || n.endsWith(QStringLiteral("-Orbanza.prn")))
                << n.toStdString();
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
        EXPECT_TRUE(ficherosSueltos().isEmpty());
        // nuevo() is not relied on for this global, which would turn the following reprints into
        // charges.
        lLeeDeTemporal = false;
    }
    EXPECT_EQ(huespedes->preguntas, QStringList({ QStringLiteral("101/2") }))
        << "the guest is asked for a document with a room only, in its department";
}

// Which document each call picks, the label and the number it prints: the ticket when
// PreFactura is "0" or the call names one, else the delivery note numAlbaran; the
// delivery-note wording whenever PreFactura is on and the call carries a delivery note; the
// mode's suffix on the number line or below it. A selection value of 0 prints nothing and
// fails naming the document.
TEST_P(TicketComprimido, TheDocumentLabelAndNumberEachCallPrints)
{
    // Ticket 4711 of two rows, and delivery note 12, not yet a ticket, of one.
    documento(1, 4711, 0, { { "Caña", 1, "2.20" }, { "Caña", 1, "2.20" } });
    // N_Tiquet 0 and Albaran 12 describe a delivery note without a ticket. Its own description and
    // price tell its line apart from those of ticket 4711.
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "\"Desc\", Unidades, Importe, N_Tiquet, Albaran, TicketInvitacion, Camarero, Imp0, Edo) "
        "VALUES (1, 'B-12', 1, 2, 1, 9, 'Tostada', 1, 1.50, 0, 12, 0, 3, 0, 'Cobrado');"));
    const QByteArray cana = item("1", "Caña", "2,20") + "\r\n";
    const QByteArray tostada = item("1", "Tostada", "1,50") + "\r\n";
    struct Caso
    {
        const char *nombre;
        const char *preFactura;
        // numTicket works as a switch here and numDocumento as the value. With PreFactura on,
        // 0/0/12 goes to delivery note 12, while 4711/4711/12 stays with the rows of ticket 4711
        // even though a delivery note is named.
        int numDocumento, numTicket, numAlbaran;
        bool temporal; // lLeeDeTemporal
        const char *modo;
        // For a charge under delivery-note wording it is one line, number and suffix together. In
        // the other forms the suffix has a line below the number, which stays blank when the mode
        // adds nothing.
        QByteArray numeracion; // the lines between the header and the date
        QByteArray lineas; // the item lines printed
        int numero; // numDocumento on return
    };
    // The number printed is that of the document picked, not of the label: the fourth case reads
    // "Albaran:    4711" over the ticket's two lines. Mode "A" says Anula, "M" says Refr., and an
    // unknown "X" leaves the blank line as an empty mode does.
    const Caso casos[] = {
        { "PreFactura 0, no ticket named: still the ticket number", "0", 4711, 0, 0, false, "",
            lineasJob({ "Tiquet    : " + der("4711", 9), "" }), cana + cana, 4711 },
        { "PreFactura 0 with a delivery note named: the ticket number picks", "0", 4711, 0, 12,
            true, "A", lineasJob({ "Factura:    4711", "Anula tiquet: " + der("4710", 9) }),
            cana + cana, 4711 },
        { "PreFactura on, a ticket named", "1", 4711, 4711, 0, false, "M",
            lineasJob({ "Tiquet    : " + der("4711", 9), "Refr. tiquet: " + der("4710", 9) }),
            cana + cana, 4711 },
        { "PreFactura on, a ticket that was a delivery note: that wording, the ticket's rows", "1",
            4711, 4711, 12, true, "A", lineasJob({ "Albaran:    4711 Anula tiquet:      4710" }),
            cana + cana, 4711 },
        { "PreFactura on, a delivery note from ticket management", "1", 0, 0, 12, true, "A",
            lineasJob({ "Albaran:      12 Anula Albaran:      4710" }), tostada, 12 },
        { "PreFactura on, a delivery note reprinted", "1", 0, 0, 12, false, "M",
            lineasJob({ "Albaran   : " + der("12", 9), "Refr. Albaran: " + der("4710", 9) }),
            tostada, 12 },
        { "PreFactura on, a delivery note, an unknown mode", "1", 0, 0, 12, false, "X",
            lineasJob({ "Albaran   : " + der("12", 9), "" }), tostada, 12 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only the queue is emptied between cases. nuevo() would delete the two documents that all
        // of them share.
        QDir(cola()).removeRecursively();
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        Param.PreFacturaTexto = QString::fromLatin1(c.preFactura);
        lLeeDeTemporal = c.temporal;
        LlamadaTicketFinal l;
        l.nDpto = 1;
        l.numDocumento = c.numDocumento;
        l.numTicket = c.numTicket;
        l.numAlbaran = c.numAlbaran;
        l.cModo = QString::fromLatin1(c.modo);
        // Given in every case, also those without a mode, to show that the original's number alone
        // prints nothing.
        l.numOriginal = 4710;
        const Status st = ReimprimeTicket(l);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(l.numDocumento, c.numero);
        ASSERT_EQ(trabajos().size(), 1);
        const QByteArray job = trabajos().first();
        // Anchored at the first byte and running on into the date, so an extra or missing line
        // between header and date is noticed.
        EXPECT_TRUE(job.startsWith(kCabecera + c.numeracion + kFecha + "\r\n"))
            << job.toStdString();
        // The rules on both sides close the list: a line of the other document slipping in would
        // break the match.
        EXPECT_TRUE(job.contains(R35 + "\r\n" + c.lineas + R35 + "\r\n")) << job.toStdString();
    }
    lLeeDeTemporal = false;

    struct Cero
    {
        const char *nombre;
        const char *preFactura;
        int numDocumento, numTicket, numAlbaran;
    };
    // The Tostada row has N_Tiquet 0, so a plain search for ticket 0 would find it; the call has
    // to fail all the same. The second case names numTicket 5 and still fails for document 0,
    // since the value used is numDocumento. In the third, 4711 does not help because numTicket is
    // 0.
    const Cero ceros[] = {
        { "PreFactura 0, ticket number 0", "0", 0, 0, 12 },
        { "PreFactura on, a ticket named 0 with a number", "1", 0, 5, 12 },
        { "PreFactura on, delivery note 0", "1", 4711, 0, 0 },
    };
    for (const Cero &c : ceros) {
        SCOPED_TRACE(c.nombre);
        QDir(cola()).removeRecursively();
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        Param.PreFacturaTexto = QString::fromLatin1(c.preFactura);
        LlamadaTicketFinal l;
        l.nDpto = 1;
        l.numDocumento = c.numDocumento;
        l.numTicket = c.numTicket;
        l.numAlbaran = c.numAlbaran;
        const Status st = ReimprimeTicket(l);
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(
            st.error().contains(QStringLiteral("El documento 0 no tiene líneas que imprimir")))
            << st.error().toStdString();
        EXPECT_FALSE(l.enviado);
        EXPECT_TRUE(trabajos().isEmpty());
    }
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// The item lines row by row: rows are not grouped, a row without price is left out with its
// option text unless lTavon asks for a menu ("CARTA", any case), fractional units are cut to
// their three columns, a description to 22 and an option to 32, a Null description is the
// product's.
TEST_P(TicketComprimido, ItemLinesRowByRow)
{
    // Gives the Null description something to fall back on; the row is pointed at this product by
    // its Codigo below.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
                       "(1, 1, 'Agua mineral');"));
    struct Caso
    {
        const char *nombre;
        const char *tavon;
        std::vector<LineaDoc> lineas;
        // May be shorter than the rows or empty. A row given "" has an empty option and prints no
        // option line.
        std::vector<const char *> atributos; // of the rows in order; "" none
        std::vector<QByteArray> esperado;
    };
    // The amount comes from the full units, the units column from the cut text: 0,125 x 10,20 =
    // 1,275 prints as 1,28 beside "0,1". With lTavon on, "Menú Carta" at 0,00 stays because its
    // text holds the word, and Pan at the same price is still left out.
    const Caso casos[] = {
        { "one product sold twice prints twice", "0",
            { { "Caña", 2, "1.15" }, { "Caña", 1, "1.15" } }, {},
            { item("2", "Caña", "2,30"), item("1", "Caña", "1,15") } },
        { "a row without price and its option: nothing", "0",
            { { "Pan", 1, "0" }, { "Caña", 1, "1.15" } }, { "Tostado", "" },
            { item("1", "Caña", "1,15") } },
        { "lTavon: a menu row without price in any case, with its option", "1",
            { { "Menú Carta", 1, "0" }, { "Pan", 1, "0" } }, { "Primero: sopa", "" },
            { item("1", "Menú Carta", "0,00"), opcion("Primero: sopa") } },
        { "fractional units cut to three columns", "0", { { "Pulpo", 0.5, "30.00" } }, {},
            { item("0,5", "Pulpo", "15,00") } },
        { "an eighth of a kilo rounds its amount half away", "0", { { "Queso", 0.125, "10.20" } },
            {}, { item("0,1", "Queso", "1,28") } },
        { "a long description cut to 22, a long option to 32", "0",
            { { "Ensalada templada de queso de cabra", 1, "9.95" } },
            { "Sin cebolla, aliño aparte y pan tostado" },
            { item("1", "Ensalada templada de q", "9,95"),
                opcion("Sin cebolla, aliño aparte y pan") } },
        { "a Null description is the product's", "0", { { nullptr, 2, "1.10" } }, {},
            { item("2", "Agua mineral", "2,20") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevo();
        // After nuevo(), which puts the switches back.
        Param.lTavon = QString::fromLatin1(c.tavon);
        documento(1, 100, 0, c.lineas);
        // Secuencia counts from 1 and the vector from 0, hence i + 1.
        for (size_t i = 0; i < c.atributos.size(); ++i)
            db().exec(QStringLiteral("UPDATE Tira SET Atributo = ? WHERE Secuencia = ?"),
                { QString::fromUtf8(c.atributos[i]), int(i + 1) });
        // A Null description reads product 1 of family 1.
        sql(QStringLiteral("UPDATE Tira SET Codigo = 1 WHERE \"Desc\" IS NULL;"));
        // The expectation runs from the heading to the closing rule, so a row that should have
        // been left out cannot hide between the expected ones.
        QByteArray esperado = encabezado() + "\r\n" + R35 + "\r\n";
        for (const QByteArray &l : c.esperado)
            esperado += l + "\r\n";
        esperado += R35 + "\r\n";
        const QByteArray job = imprimeUno(llamada(1, 100));
        EXPECT_TRUE(job.contains(esperado)) << job.toStdString();
    }
}

// The totals of each price mode: VAT included, the base and tax of the whole and the discount
// shown after the total, which it leaves as it is; VAT added, the discounts taken off the
// subtotal before the tax. Cents as the lines give them (0,10 + 0,20), a discount rounded half
// away, a department without VAT.
TEST_P(TicketComprimido, TotalsOfEachPriceMode)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<LineaDoc> lineas;
        // Assignments in SQL form for the document's rows, such as "DtoClub = 5, Dto = 10"; they
        // set the discounts of each case.
        const char *columnas;
        std::vector<QByteArray> esperado; // after the items' rule
    };
    const std::vector<LineaDoc> cien { { "Menú", 1, "100.00" } };
    // The label with 10 % is fixed, so this helper serves department 1 alone. The total is passed
    // in rather than added up, which keeps the expected figures independent of any calculation in
    // the test.
    const auto incluido = [](const char *base, const char *iva, const char *total) {
        return std::vector<QByteArray> { "   Base Imp. :" + der(base, 21),
            "   IVA 10%   :" + der(iva, 21), R35, "Total Euros IVA 10%  Inc:" + der(total, 9) };
    };
    // Takes its vector by value and hands back the longer copy, so the calls can be nested in the
    // table below.
    const auto mas = [](std::vector<QByteArray> a, std::initializer_list<QByteArray> b) {
        a.insert(a.end(), b);
        return a;
    };
    const auto delante = [](std::initializer_list<QByteArray> a, std::vector<QByteArray> b) {
        b.insert(b.begin(), a);
        return b;
    };
    // The four lines of a VAT-added total. The tax label has no percentage, so the same helper
    // serves departments 2, 3 and 4.
    const auto anadido = [](const char *sub, const char *iva, const char *total) {
        return std::vector<QByteArray> { "Subtotal  :" + der(sub, 24), "IVA       :" + der(iva, 24),
            R35, "Total Eur.:" + der(total, 24) };
    };
    // Included, club 5,00: it comes off the base, 90,91 - 5,00 = 85,91, then 8,59 of tax and
    // 94,50. Added, 12,5 % of 100,10 is 12,51, leaving 87,59 + 8,76 = 96,35. Added with both
    // discounts: 100,00 - 10,00 - 5,00 = 85,00, plus 8,50 makes 93,50.
    const Caso casos[] = {
        { "included, no discount", 1, cien, "Dto = 0",
            mas(incluido("90,91", "9,09", "100,00"), { R35 }) },
        { "included, 10 %: totals before it, no total after it", 1, cien, "Dto = 10",
            mas(incluido("90,91", "9,09", "100,00"), { "Descuento :" + der("10,00", 22), R35 }) },
        { "included, club", 1, cien, "DtoClub = 5",
            delante({ "Dto. Club :" + der("5,00", 24) + " -" },
                mas(incluido("85,91", "8,59", "94,50"), { R35 })) },
        { "added, no discount", 2, cien, "Dto = 0", anadido("100,00", "10,00", "110,00") },
        { "added, 0,10 and 0,20", 2, { { "Agua", 1, "0.10" }, { "Pan", 1, "0.20" } }, "Dto = 0",
            anadido("0,30", "0,03", "0,33") },
        { "added, 10 %", 2, cien, "Dto = 10",
            delante({ "Descuento :" + der("-10,00", 24) }, anadido("90,00", "9,00", "99,00")) },
        { "added, 12,5 % rounded half away", 2, { { "Menú", 1, "100.10" } }, "Dto = 12.5",
            delante({ "Descuento :" + der("-12,51", 24) }, anadido("87,59", "8,76", "96,35")) },
        // The percentage first, then the club amount off what is left, as the charge takes them.
        { "added, club and 10 %", 2, cien, "DtoClub = 5, Dto = 10",
            delante({ "Descuento :" + der("-10,00", 24), "Dto. Club :" + der("5,00", 21) + " -" },
                anadido("85,00", "8,50", "93,50")) },
        { "added, a department without VAT", 3, cien, "Dto = 0",
            anadido("100,00", "0,00", "100,00") },
        { "added, a department in pesetas: the same layout", 4, cien, "Dto = 0",
            anadido("100,00", "10,00", "110,00") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevo();
        documento(c.dpto, 100, 0, c.lineas, {}, QString::fromLatin1(c.columnas));
        // Begins with the rule that closes the items, so a discount line printed ahead of the
        // subtotal has to be the very next line.
        QByteArray esperado = R35 + "\r\n";
        for (const QByteArray &l : c.esperado)
            esperado += l + "\r\n";
        const QByteArray job = imprimeUno(llamada(c.dpto, 100));
        EXPECT_TRUE(job.contains(esperado)) << job.toStdString();
        // Department 1 has a fifth rule because one more follows its total. The others have four:
        // around the heading, after the items and before the total.
        EXPECT_EQ(job.count(R35), c.dpto == 1 ? 5 : 4) << job.toStdString();
        // The no-payment block of VAT-added tickets does contain " Pts ", so the check looks for
        // the longer word, which belongs to the peseta line.
        EXPECT_FALSE(job.contains("Ptas")) << "no peseta line without the switch";
    }
}

// Each slot by type, price mode and place: VAT included every slot carries the label; VAT
// added only the first, a first room in 10 columns. An invitation names who authorised it, a
// method the department lacks prints nothing, an empty slot ends the block. Copies: the
// profile's, only from a cash or card slot with VAT added.
TEST_P(TicketComprimido, PaymentSlotsByTypeModeAndSlot)
{
    // Set once for all the profiles and left alone by nuevo(). With 2 everywhere, a case that
    // expects 1 proves that the slot or price mode overruled the profile.
    sql(QStringLiteral("UPDATE Impresoras SET Copias = 2"));
    const QByteArray aut = oemT("Aut 12IGe  rente");
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<SlotDoc> pagos;
        std::vector<QByteArray> lineas;
        int copias;
    };
    // A method's name fills ten places: a short one is followed by a zero byte and blanks, as in
    // Efectivo, zero, blank; Invitación has ten letters and needs none. The _b literal keeps the
    // zero byte, where a plain C string would end. A room number is aligned in five columns.
    const Caso casos[] = {
        { "included: cash", 1, { { 1, "12.00", "13.20" } },
            { "F.Pago: Efectivo\0 : "_b + der("13,20", 13) }, 1 },
        { "included: a card after cash, both labelled", 1,
            { { 1, "4.55", "5.00" }, { 2, "7.45", "8.20" } },
            { "F.Pago: Efectivo\0 : "_b + der("5,00", 13),
                "F.Pago: Visa\0     : "_b + der("8,20", 13) },
            1 },
        { "included: a room", 1, { { 3, "12.00", "13.20", "101" } },
            { "F.Pago: " + oemL("Hab./Sal.  101 :" + der("13,20", 13)) }, 1 },
        { "included: a room second", 1, { { 1, "2.00", "2.20" }, { 3, "10.00", "11.00", "7" } },
            { "F.Pago: Efectivo\0 : "_b + der("2,20", 13),
                "F.Pago: " + oemL("Hab./Sal.    7 :" + der("11,00", 13)) },
            1 },
        { "included: an invitation", 1, { { 6, "12.00", "13.20", "12", "I~Gerente" } },
            { "F.Pago: Invitaci\xa2n:"_b + der("13,20", 13), aut }, 1 },
        { "a method the department lacks prints nothing", 1,
            { { 9, "2.00", "2.20" }, { 2, "10.00", "11.00" } },
            { "F.Pago: Visa\0     : "_b + der("11,00", 13) }, 1 },
        { "nothing after an empty slot", 1,
            { { 1, "12.00", "13.20" }, { 2, "0", "0" }, { 2, "1.00", "1.10" } },
            { "F.Pago: Efectivo\0 : "_b + der("13,20", 13) }, 1 },
        { "added: cash then a card, the profile's copies", 2,
            { { 1, "5.00", "5.50" }, { 2, "5.00", "5.50" } },
            { "F.Pago: Contado\0  : "_b + der("5,50", 13), "Tarjeta\0  : "_b + der("5,50", 13) },
            2 },
        { "added: a room first in 10 columns, one copy", 2, { { 3, "10.00", "11.00", "101" } },
            { "F.Pago: " + oemL("Hab./Sal.  101 :" + der("11,00", 10)) }, 1 },
        { "added: a room second", 2, { { 2, "2.00", "2.20" }, { 3, "8.00", "8.80", "7" } },
            { "F.Pago: Tarjeta\0  : "_b + der("2,20", 13),
                oemL("Hab./Sal.    7 :" + der("8,80", 13)) },
            2 },
        { "added: an invitation first", 2, { { 6, "10.00", "11.00", "12", "I~Gerente" } },
            { "F.Pago: Invitaci\xa2n:"_b + der("11,00", 13), aut }, 1 },
        { "added: an invitation after a room", 2,
            { { 3, "2.00", "2.20", "101" }, { 6, "8.00", "8.80", "12", "I~Gerente" } },
            { "F.Pago: " + oemL("Hab./Sal.  101 :" + der("2,20", 10)),
                "Invitaci\xa2n:"_b + der("8,80", 13), aut },
            1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevo();
        // The single line of 10,00 does not add up to the 13,20 paid in department 1. The slots
        // print the amounts stored with them, so the cases can choose them freely.
        documento(c.dpto, 100, 0, { { "Caña", 1, "10.00" } }, c.pagos);
        LlamadaTicketFinal l = llamada(c.dpto, 100);
        ASSERT_TRUE(ReimprimeTicket(l).ok());
        const QList<QByteArray> t = trabajos();
        ASSERT_EQ(t.size(), c.copias);
        // The block follows the total's line and ends in a blank line before the closing one.
        QByteArray esperado;
        for (const QByteArray &linea : c.lineas)
            esperado += linea + "\r\n";
        // Two blank lines directly after the last expected slot. This is what shows that the slot
        // after an empty one printed nothing.
        esperado += "\r\n\r\n";
        // The line right before the block differs by mode: the rule after the total with VAT
        // included, the total itself with VAT added. Joined to the block, it also proves that an
        // unknown method left no line, not even a blank one.
        const QByteArray antes
            = c.dpto == 1 ? R35 + "\r\n" : "Total Eur.:" + der("11,00", 24) + "\r\n";
        EXPECT_TRUE(t.first().contains(antes + esperado)) << t.first().toStdString();
    }
}

// The closing texts each switch and value brings, in their order, up to the feed and the cut.
TEST_P(TicketComprimido, ClosingTextsBySwitchAndValue)
{
    const QByteArray pago = "F.Pago: Efectivo\0 : "_b + der("13,20", 13);
    // Corner, 25 line bytes and corner, indented by six. The two halves are written apart because
    // four blank lines for the signature go between them.
    const QByteArray arriba = sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf";
    const QByteArray abajo = sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9";
    struct Caso
    {
        const char *nombre;
        std::function<void(LlamadaTicketFinal &)> prepara;
        const char *columnas;
        QByteArray esperado;
    };
    const auto cobro = [](const char *recibido, const char *cambio) {
        // Captures the two pointers by value, as the returned function outlives the call. They
        // point to string literals, which last as long as the program.
        return [=](LlamadaTicketFinal &l) {
            Param.lTextoDevolucion = QStringLiteral("1");
            lLeeDeTemporal = true;
            l.lRecibido = eur(recibido);
            l.lCambio = eur(cambio);
        };
    };
    // Each expectation starts after the payment line and its blank line. The Catalan text is split
    // in two literals because the C after \xb7 is a hexadecimal digit and would be swallowed by
    // the escape. The case cut by hand ends in five blank lines: the closing one and the four of
    // the feed.
    const Caso casos[] = {
        { "nothing switched on", [](LlamadaTicketFinal &) {}, "Dto = 0", lineasJob({ "" }) + kFin },
        { "discount note and other services", [](LlamadaTicketFinal &) {}, "Dto = 12.5, Tips = 1.5",
            lineasJob({ "", sp(11) + "         Descuento :" + der("12,50", 21) + "%", "", "",
                " Otros Servicios   : " + der("1,50", 10), "", "" })
                + kFin },
        { "pesetas of the payments",
            [](LlamadaTicketFinal &) {
                // 13,20 x 166,386 = 2.196,29, printed without decimals as 2.196. The amount
                // converted is that of the payment slot.
                nCambioEuro = 166.386;
                Param.lMuestraPta = QStringLiteral("1");
            },
            "Dto = 0", lineasJob({ sp(20) + "Ptas      : " + der("2.196", 20), "" }) + kFin },
        { "received and change of a charge, in plain numbers", cobro("20", "6.80"), "Dto = 0",
            lineasJob({ "", S1 + "   Recibido: 20   " + textoT("Devolución: 6,8"), "" }) + kFin },
        { "received of a charge with cents", cobro("13.25", "0.05"), "Dto = 0",
            lineasJob({ "", S1 + "   Recibido: 13,25   " + textoT("Devolución: 0,05"), "" })
                + kFin },
        { "nothing received: no line", cobro("0", "0"), "Dto = 0", lineasJob({ "" }) + kFin },
        { "a reprint shows no received line",
            [](LlamadaTicketFinal &l) {
                Param.lTextoDevolucion = QStringLiteral("1");
                // lLeeDeTemporal stays off here, so an amount received and the switch are not
                // enough to print the line.
                l.lRecibido = eur("20");
            },
            "Dto = 0", lineasJob({ "" }) + kFin },
        { "tips to fill in",
            [](LlamadaTicketFinal &) { Param.lTicketconTips = QStringLiteral("1"); }, "Dto = 0",
            lineasJob({ "", "", S1 + "   Propina/Tips:_____", "", "" }) + kFin },
        { "thanks in three languages",
            [](LlamadaTicketFinal &) {
                // "1" brings Spanish and English, and lAlemán adds German after them; the value
                // "2" in the next case replaces them with Catalan alone.
                Param.lGracias = QStringLiteral("1");
                Param.lAlemán = QStringLiteral("1");
            },
            "Dto = 0",
            lineasJob({ "", S33 + "    GRACIAS POR SU VISITA", S33 + "    THANKS FOR YOUR VISIT",
                S33 + oemT("    DANKE FÜR IHREN BESUCH") })
                + kFin },
        { "Catalan thanks", [](LlamadaTicketFinal &) { Param.lGracias = QStringLiteral("2"); },
            "Dto = 0",
            lineasJob({ "",
                S33
                    + "    GR\xb7"
                      "CIES PER LA SEVA VISITA"_b })
                + kFin },
        { "a signature without a guest: no box",
            [](LlamadaTicketFinal &) { Param.lFirma = QStringLiteral("1"); }, "Dto = 0",
            lineasJob({ "", S1, "" }) + kFin },
        { "a signature for a room the hotel names no one in: no box",
            [](LlamadaTicketFinal &) { Param.lFirma = QStringLiteral("1"); }, "Habitacion = '102'",
            lineasJob({ "", S1, "" }) + kFin },
        { "a signature box for the guest",
            [](LlamadaTicketFinal &) { Param.lFirma = QStringLiteral("1"); }, "Habitacion = '101'",
            lineasJob({ "", S1, arriba, "", "", "", "", abajo, "" }) + kFin },
        { "a printer cut by hand: the feed without the cut",
            [](LlamadaTicketFinal &) { Param.lCorteManual = QStringLiteral("1"); }, "Dto = 0",
            lineasJob({ "", "", "", "", "" }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevo();
        // The peseta case sets the rate and nuevo() does not name it, so it is cleared before
        // every case.
        nCambioEuro = 0;
        documento(1, 100, 0, { { "Caña", 1, "13.20" } }, { { 1, "12.00", "13.20" } },
            QString::fromLatin1(c.columnas));
        LlamadaTicketFinal l = llamada(1, 100);
        // Comes after the document and the plain call, since it sets the switches and may add
        // received and change to that call.
        c.prepara(l);
        const QByteArray job = imprimeUno(l);
        // endsWith ties the expectation to the last byte: nothing may follow the cut, nor stand
        // between the payment and the first closing text.
        EXPECT_TRUE(job.endsWith(pago + "\r\n\r\n" + c.esperado)) << job.toStdString();
        lLeeDeTemporal = false;
    }
}

// A department-2 document printed while the sales screen shows department 1: its payment
// methods' names, its price mode and its profile's copies. Without payments the block shows
// the document's own line sum, before the totals' discounts.
TEST_P(TicketComprimido, TheDocumentsOwnDepartmentAndLineSum)
{
    // The screen is put on department 1 and its currency on pesetas, both different from the
    // documents below. A print that took its names, price mode or copies from the screen would
    // show it.
    common::estadoVentas().departamento = [] { return QStringLiteral("1"); };
    cMonedaDpto = QStringLiteral("PTA");
    // Three copies on profile 2 alone, a number the other profiles do not have.
    sql(QStringLiteral("UPDATE Impresoras SET Copias = 3 WHERE IdCodigoImpresora = 2"));
    {
        SCOPED_TRACE("department 2's cash method, VAT added, its profile's three copies");
        documento(2, 7001, 0, { { "Caña", 1, "10.00" } }, { { 1, "10.00", "11.00" } });
        LlamadaTicketFinal l = llamada(2, 7001);
        ASSERT_TRUE(ReimprimeTicket(l).ok());
        ASSERT_EQ(trabajos().size(), 3);
        // The name is the proof: method 1 is Contado in department 2 and Efectivo in department 1.
        // The total right before it, 10,00 + 1,00, shows the price mode of department 2.
        EXPECT_TRUE(trabajos().first().contains("Total Eur.:" + der("11,00", 24) + "\r\n"
            + "F.Pago: Contado\0  : "_b + der("11,00", 13) + "\r\n"))
            << trabajos().first().toStdString();
    }
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *columnas;
        std::vector<QByteArray> bloque;
    };
    // 40,00 + 2 x 30,00 = 100,00, and the block keeps that figure whatever Dto and DtoClub say:
    // 10,00 of tax and 110,00 with VAT added, 100,00 with VAT included, where the IVA line carries
    // no amount.
    const Caso casos[] = {
        { "VAT added: the lines' 100,00 before the 10 % discount", 2, "Dto = 10",
            { sp(11) + "Sub   Total       : " + der("100,00", 21),
                sp(11) + "IVA   (10,00%)     :" + der("10,00", 21), "",
                sp(11) + " Pts  IVA       Incl. :" + der("110,00", 21) } },
        { "VAT added, a club discount too", 2, "Dto = 10, DtoClub = 5",
            { sp(11) + "Sub   Total       : " + der("100,00", 21),
                sp(11) + "IVA   (10,00%)     :" + der("10,00", 21), "",
                sp(11) + " Pts  IVA       Incl. :" + der("110,00", 21) } },
        { "VAT included: the lines' 100,00 before the discount", 1, "Dto = 10, DtoClub = 5",
            { sp(11) + " Euro  IVA      Incl.: " + der("100,00", 21), sp(11) + "IVA   (10,00%)" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears rows and queue by hand in place of nuevo(), so the screen state set at the top is
        // not touched between cases.
        sql(QStringLiteral("DELETE FROM Tira;"));
        QDir(cola()).removeRecursively();
        documento(c.dpto, 100, 0, { { "Menú", 1, "40.00" }, { "Vino", 2, "30.00" } }, {},
            QString::fromLatin1(c.columnas));
        QByteArray esperado;
        for (const QByteArray &l : c.bloque)
            esperado += l + "\r\n";
        const QByteArray job = imprimeUno(llamada(c.dpto, 100));
        // The blank line added here closes the block, so a further line straight after it would
        // fail.
        EXPECT_TRUE(job.contains(esperado + "\r\n")) << job.toStdString();
    }
}

// The send and the notices: a printer that does not take the job is retried while the person
// accepts (two attempts, success, nothing sent); a printer not set or without a profile is
// told and nothing prints; a document without rows prints nothing; a failing lookup ends the
// print naming the document. None leaves a print file behind.
TEST_P(TicketComprimido, TheSendTheNoticesAndTheFailures)
{
    const QString noDisponible = QStringLiteral("Error: Impresora no disponible...");
    const QString reintentar
        = QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...");
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        // What the person answers to each retry question, in order.
        QList<bool> respuestas;
        // The start of the expected error text; empty means that the call must return success even
        // though nothing was sent.
        const char *fallo; // "" success
        // Every notice in the order shown. The failing lookup expects none: it is reported through
        // the returned status and not by a dialog.
        QStringList avisos;
    };
    // Without any configured printer each attempt gives two notices, the error and the question.
    // Accepting once and then cancelling makes two attempts and so four notices.
    const Caso casos[] = {
        { "a printer not ready: Aceptar, then Cancelar", [] { RawPrinter::shared().configure({}); },
            { true, false }, "", { noDisponible, reintentar, noDisponible, reintentar } },
        { "no ticket printer for the department",
            [this] {
                sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE "
                                   "IdDepartamento = 1"));
            },
            {}, "",
            { QStringLiteral("Error de impresión: La Impresora de tiquets para este departamento "
                             "aún no está definida...") } },
        { "no profile for the printer",
            [this] { sql(QStringLiteral("DELETE FROM Impresoras WHERE IdCodigoImpresora = 1")); },
            {}, "", {} },
        { "a document without rows", [this] { sql(QStringLiteral("DELETE FROM Tira;")); }, {}, "",
            {} },
        { "a payment method's name that fails",
            [this] {
                sql(QStringLiteral(
                    "UPDATE Formas_Pago SET Descripcion = NULL WHERE IdCodFormaPago = 1"));
            },
            {}, "No se ha podido imprimir el tiquet 4711: ", {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevo();
        // The cases break these rows one after another and nuevo() does not mend them, so printer
        // and method name are written back before each one.
        sql(QStringLiteral(
            "UPDATE Departamentos SET Impresora1 = 'Tickets;USB01' WHERE IdDepartamento = 1;"
            "UPDATE Formas_Pago SET Descripcion = 'Efectivo' WHERE IdDepartamento = 1 AND "
            "IdCodFormaPago = 1;"));
        // Only the case that deletes the profile leaves it missing. The row is inserted again when
        // the count is 0; doing it each time would repeat the identifier.
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM Impresoras WHERE "
                                       "IdCodigoImpresora = 1"))
                ->toInt()
            == 0)
            sql(QStringLiteral(
                "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, "
                "Inicializar, Tamaño, Corte, Cabecera1) VALUES (1, 'Tickets;USB01', 1, 0, "
                "'CHR(27) & CHR(64)', 'Chr(27) + \"!\" + Chr(~)', 'CHR(27) & \"i\"', "
                "'\"Bar O''Neil\"');"));
        // Restores the queue that the first case takes away. The printer is configured under
        // "Tickets", while the department and the profile store "Tickets;USB01".
        RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() } });
        documento(1, 4711, 0, { { "Caña", 3, "4.40" } }, { { 1, "12.00", "13.20" } });
        // Follows the creation of the document, because one case deletes the rows just written and
        // another spoils the name of the method they were paid with.
        c.prepara();
        respuestas = c.respuestas;
        LlamadaTicketFinal l = llamada(1, 4711);
        const Status st = ReimprimeTicket(l);
        // Looks at the first character: an empty C string starts with its terminator, which is
        // false.
        if (*c.fallo) {
            ASSERT_FALSE(st.ok());
            // Only the beginning is compared, as the cause of the failed lookup follows after the
            // colon.
            EXPECT_TRUE(st.error().startsWith(QString::fromUtf8(c.fallo)))
                << st.error().toStdString();
        } else {
            EXPECT_TRUE(st.ok()) << st.error().toStdString();
        }
        // The status tells whether the print failed, enviado whether anything went out. A caller
        // has to look at both, since a cancelled retry or a missing printer returns success with
        // enviado false.
        EXPECT_FALSE(l.enviado);
        EXPECT_TRUE(trabajos().isEmpty());
        // The profile loader tells its own notice first when there is no profile row.
        if (QString::fromLatin1(c.nombre) == u"no profile for the printer")
            EXPECT_TRUE(dialogos.contains(QStringLiteral("Error de impresión: La Impresora de "
                                                         "tiquets para este departamento aún no "
                                                         "está configurada...")))
                << dialogos.join(u'|').toStdString();
        else
            EXPECT_EQ(dialogos, c.avisos);
        EXPECT_TRUE(ficherosSueltos().isEmpty()) << ficherosSueltos().join(u' ').toStdString();
    }
}

// Parameterised tests do not run until their suite is instantiated, so this line is what brings
// all the cases above into the test program.
KUZ_INSTANTIATE_DB_TEST(TicketComprimido);

} // namespace ticket_comprimido_tests
