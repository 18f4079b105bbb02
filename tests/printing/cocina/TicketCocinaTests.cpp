// The bytes of the kitchen tickets: frame, header and table line of each kind, the dish and
// message forms, and the course lines.
#include "printing/cocina/TicketCocina.h"

#include <QList>

#include <gtest/gtest.h>

using namespace kuz::printing;

namespace {

const QByteArray R("\x1b\x72\x01", 3); // red
// The explicit length matters for codes ending in a zero byte: built from the literal alone,
// QByteArray would stop at the first NUL and keep two bytes of K or N. No code in this group
// contains CR or LF, so cutting a ticket into lines cannot break one.
const QByteArray K("\x1b\x72\x00", 3); // black
const QByteArray N("\x1b\x21\x00", 3); // normal
const QByteArray T("\x1b\x21\x18", 3); // tall
const QByteArray W("\x1b\x21\x28", 3); // wide
const QByteArray G("\x1b\x21\x3b", 3); // big
// The length is what makes this one byte; without it the array would be empty and the dish lines
// would be expected without their NUL.
const QByteArray Z("\0", 1); // the NUL of a converted dish text
const QByteArray CUT("\x1d\x56\x42\x00", 4);
const QByteArray IGUALES(33, '=');
// The first line equal to this marks the end of the header, and cuerpo() searches for it, so its
// width must match the printed rule exactly.
const QByteArray GUIONES(33, '-');

// Day, month, hour, minute and second are all single digits, so the date line shows the zero
// padding: 07/03/2026 and 09:05:03. The accent in the department gives the header a character
// outside ASCII to convert.
CabeceraComanda cabecera()
{
    return { QStringLiteral("Cafetería"), QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)),
        QStringLiteral("O'Neil"), QStringLiteral("14"), QStringLiteral("3"),
        QStringLiteral("Ana") };
}

// Cuts a ticket at each LF and drops the CR, so expected lines are written without their ends. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value; a bad line
// end is recorded and the list still comes back.
QList<QByteArray> lineasDe(const QByteArray &bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    // Text ending in LF leaves one empty piece after the last split, which is removed below. Split
    // gives at least one piece even for empty input, so last() is valid.
    EXPECT_TRUE(out.last().isEmpty()) << "every line ends with CR LF";
    out.removeLast();
    for (QByteArray &l : out) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return out;
}

// The lines between the header and the closing block (no blank lines, with the cut).
QList<QByteArray> cuerpo(const QByteArray &bytes)
{
    const QList<QByteArray> ls = lineasDe(bytes);
    // indexOf takes the first dashed rule, which closes the header whether or not a customer line
    // lengthens it. Kitchen ticket 1 prints more such rules inside the body, and those stay in the
    // result.
    const qsizetype desde = ls.indexOf(GUIONES) + 1;
    // The 4 are the closing block: dashes, table line, equals signs and cut. With 6 header lines
    // and 5 of body the ticket has 15, so this is mid(6, 15 - 4 - 6). A test that sets blank lines
    // or turns the cut off cannot use this helper.
    return ls.mid(desde, ls.size() - 4 - desde);
}

// Ticket 4 of table 14 with 3 covers, whole: one blank line each side and the cut. The header
// and the dish texts are in the printer's CP850, the dishes with their NUL.
TEST(TicketCocina, AKitchenTicketWhole)
{
    OpcionesComanda o;
    o.lineasBlanco = 1;
    // Both rows are in course 1, so one course line precedes them. The quantities cover both
    // forms: 0.5 prints as "0,5" with a decimal comma, and 2 is padded to three columns as "  2".
    const std::vector<FilaComanda> filas = {
        { 1, 0, false, QStringLiteral("Sopa"), 0.5, 1, {}, {} },
        { 2, 0, false, QStringLiteral("Jamón"), 2, 1, {}, {} },
    };
    // The department's name is split into two literals because a hex escape takes every hex digit
    // after it: "\xa1a" would be read as one oversized escape. "Jam\xa2n" needs no split, as n is
    // not a hex digit. A blank line is a single space before its CR LF, not an empty line.
    const QByteArray esperado = " \r\n" + IGUALES + "\r\n" //
        + R + W
        + "Dpto: Cafeter\xa1"
          "a"
        + N + K + "\r\n" //
        + K + "Fecha: 07/03/2026  Hora:09:05:03\r\n" //
        + K + "Camarero: O'Neil\r\n" //
        + K + "Mesa: " + G + "14" + N + "   Comensales: " + W + "3" + N + K + "\r\n" //
        + GUIONES + "\r\n" //
        + "*******  Orden:  1  *******\r\n" //
        + T + "0,5 Sopa" + Z + N + "\r\n" //
        + T + "  2 Jam\xa2n" + Z + N + "\r\n" //
        + GUIONES + "\r\n" //
        + R + W + "   Mesa: 14" + N + K + "   Comensales: " + N + "3" + N + "\r\n" //
        + K + IGUALES + "\r\n" //
        + " \r\n" + CUT + "\r\n";
    const QByteArray hecho = FicheroComanda(TipoComanda::Cocina4, cabecera(), filas, o);
    EXPECT_EQ(lineasDe(hecho), lineasDe(esperado));
    // lineasDe() strips the line ends, so the whole bytes are compared too.
    EXPECT_EQ(hecho, esperado);

    o.corte = false;
    const QList<QByteArray> sinCorte
        = lineasDe(FicheroComanda(TipoComanda::Cocina4, cabecera(), filas, o));
    // With the cut off its line goes entirely, CR LF included, and the trailing blank line becomes
    // the last one.
    EXPECT_EQ(sinCorte.last(), " ");
    EXPECT_FALSE(sinCorte.contains(CUT));
}

// Each kind's table line, its customer line when asked, and the closing block's label. A
// ticket without rows still gets its whole frame.
TEST(TicketCocina, EachKindHasItsTableLine)
{
    struct Caso
    {
        TipoComanda tipo;
        QByteArray mesa;
        // Whether this kind prints the customer line when the option asks for it; the kinds marked
        // false ignore the option.
        bool cliente;
        QByteArray cierre;
    };
    const QByteArray mesa = "   Mesa: ";
    const QByteArray hab = "   Mesa/Hab: ";
    // The two shared forms differ in the covers: here they are wide and the line ends by going
    // back to black, while in the next one they are big and the line ends at normal size.
    const QByteArray k4 = K + "Mesa: " + G + "14" + N + "   Comensales: " + W + "3" + N + K;
    const QByteArray todo = K + "Mesa: " + G + "14" + N + "   Comensales: " + G + "3" + N;
    const Caso casos[] = {
        { TipoComanda::Predeterminada, todo, false, mesa },
        { TipoComanda::Cocina1, R + W + "Mesa: 14" + N + K + "  Pax: " + W + "3" + N + K, true,
            mesa },
        { TipoComanda::Cocina2, K + "Mesa: " + G + "14" + N + "  Pax: " + W + "3" + N + K, true,
            mesa },
        { TipoComanda::Cocina3, K + "Mesa: " + G + "14" + N + "  Comensales: " + W + "3" + N + K,
            true, mesa },
        { TipoComanda::Cocina4, k4, false, mesa },
        { TipoComanda::Cocina5, k4, false, mesa },
        { TipoComanda::Todo1, todo, true, hab },
        { TipoComanda::Todo2, todo, true, hab },
        { TipoComanda::Todo3, todo, false, hab },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.tipo));
        OpcionesComanda o;
        o.muestraCliente = true;
        // No blank lines are asked for, so the positions are fixed: equals signs 0, department 1,
        // date 2, waiter 3, table 4.
        const QList<QByteArray> ls = lineasDe(FicheroComanda(c.tipo, cabecera(), {}, o));
        EXPECT_EQ(ls.at(4), c.mesa);
        const QByteArray cliente = K + "Cliente: Ana" + N + K;
        // Comparing the two booleans checks both ways: the line must be there for the kinds that
        // print it and absent for the rest.
        EXPECT_EQ(ls.at(5) == cliente, c.cliente);
        EXPECT_EQ(ls.at(c.cliente ? 6 : 5), GUIONES);
        // Counted from the end (table line, equals signs, cut), so the customer line does not
        // shift it.
        EXPECT_EQ(ls.at(ls.size() - 3),
            R + W + c.cierre + "14" + N + K + "   Comensales: " + N + "3" + N);
        EXPECT_EQ(ls.last(), CUT);

        o.muestraCliente = false;
        EXPECT_EQ(lineasDe(FicheroComanda(c.tipo, cabecera(), {}, o)).at(5), GUIONES);
    }
}

// The dish and message forms of every kind.
TEST(TicketCocina, DishAndMessageForms)
{
    // Two characters over the 28 that fit on a line. Kitchen ticket 4 cuts the text after "lacto";
    // kitchen ticket 1, printing it as an attached message, carries the remaining "sa" to a second
    // line.
    const QString largo = QStringLiteral("Alergia: sin gluten ni lactosa"); // 30 characters
    const FilaComanda merluza { 10, 0, false, QStringLiteral("Merluza"), 2, 0, QStringLiteral("3"),
        {} };
    // The second number, 10, is the first number of the merluza row: this message belongs to that
    // dish. Its "Poco hecho" is expected under the default and highlighted all-items tickets, but
    // not in the cases that print the message attached or large.
    const FilaComanda sinSal { 11, 10, true, QStringLiteral("Sin sal"), 1, 0, {},
        QStringLiteral("Poco hecho") };
    const FilaComanda alergia { 12, 10, true, largo, 1, 0, {}, {} };
    // A message with quantity 0, which the all-items ticket leaves out of its body.
    const FilaComanda nada { 13, 10, true, QStringLiteral("Nota"), 0, 0, {}, {} };
    // The 33 characters are cut to 28, ending in "marisco de". The half portion separates the
    // quantity forms: "0,5" on kitchen tickets 2 and 4, "  1" on the all-items ticket per diner.
    // Kitchen ticket 1 gives "0,5" normally and "  1" per diner.
    const FilaComanda sopa { 30, 0, false, QStringLiteral("Sopa de pescado y marisco del día"), 0.5,
        0, QStringLiteral("2"), {} };
    // Course 0, as in the other rows of this test, prints no course line, so the expected bodies
    // start at the dish.
    FilaComanda flan { 20, 0, false, QStringLiteral("Flan"), 1, 0, {}, {} };
    FilaComanda merluzaResaltada = merluza;
    // The mark on the row counts together with the resaltar option: the marked dish is tall and
    // the unmarked rows are in normal black.
    merluzaResaltada.resaltada = true;
    const QByteArray S(5, ' ');

    struct Caso
    {
        const char *nombre;
        TipoComanda tipo;
        bool porPersona, resaltar, grande;
        std::vector<FilaComanda> filas;
        QList<QByteArray> cuerpo;
    };
    // The diner goes after the dish's NUL as "(P:3)", except on kitchen ticket 5, which puts
    // "Pers:3" before the quantity. Printing per diner also changes the default ticket from red
    // wide to tall. The large option makes kitchen ticket 1 print the message tall and kitchen
    // ticket 2 repeat its text in red; kitchen ticket 3 shows no change.
    const Caso casos[] = {
        { "default", TipoComanda::Predeterminada, false, false, false, { merluza, sinSal },
            { R + W + "  2 Merluza" + Z + N, R + W + "  1 Sin sal" + Z + N, S + "Poco hecho" } },
        { "default per diner", TipoComanda::Predeterminada, true, false, false, { merluza },
            { T + "  2 Merluza" + Z + "(P:3)" + N } },
        { "all-items", TipoComanda::Todo1, false, false, false, { merluza, sinSal, nada },
            { T + "  2 Merluza" + Z + N, S + N + K + "1 Sin sal" + N } },
        { "all-items per diner", TipoComanda::Todo3, true, false, false, { sopa },
            { T + "  1 Sopa de pescado y marisco de" + Z + "(P:2)" + N } },
        { "all-items highlighted", TipoComanda::Todo2, false, true, false,
            { merluzaResaltada, flan, sinSal },
            { T + "  2 Merluza" + Z + N, K + "  1 Flan" + Z + N, K + "  1 Sin sal" + Z + N,
                S + "Poco hecho" } },
        { "kitchen 1 attached", TipoComanda::Cocina1, false, false, false,
            { merluza, sinSal, alergia },
            { T + "2 Merluza" + Z + N, S + N + K + "1 Sin sal" + N,
                S + N + K + "1 Alergia: sin gluten ni lacto" + N, S + N + K + " sa" + N } },
        { "kitchen 1 large", TipoComanda::Cocina1, false, false, true, { merluza, sinSal },
            { T + "2 Merluza" + Z + N, S + T + "1 Sin sal" + Z + N } },
        { "kitchen 1 half", TipoComanda::Cocina1, false, false, false, { sopa },
            { T + "0,5 Sopa de pescado y marisco de" + Z + N } },
        { "kitchen 1 per diner", TipoComanda::Cocina1, true, false, false, { sopa },
            { T + "  1 Sopa de pescado y marisco de" + Z + "(P:2)" + N } },
        { "kitchen 2 large", TipoComanda::Cocina2, false, false, true, { merluza, sinSal },
            { T + "  2 Merluza" + Z + N, T + "  1 Sin sal" + Z + N, S + R + W + "Sin sal" + N } },
        { "kitchen 2 per diner", TipoComanda::Cocina2, true, false, false, { sopa },
            { T + "0,5 Sopa de pescado y marisco de" + Z + "(P:2)" + N } },
        { "kitchen 3", TipoComanda::Cocina3, false, false, true, { merluza, sinSal },
            { T + "  2 Merluza" + Z + N, T + "  1 Sin sal" + Z + N } },
        { "kitchen 4", TipoComanda::Cocina4, false, false, false, { sopa, alergia },
            { T + "0,5 Sopa de pescado y marisco de" + Z + N,
                T + "  1 Alergia: sin gluten ni lacto" + Z + N } },
        { "kitchen 5 per diner", TipoComanda::Cocina5, true, false, false, { merluza },
            { T + "Pers:3" + "  2 Merluza" + Z + N } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Fresh options for each case, so no switch carries over to the next.
        OpcionesComanda o;
        o.porPersona = c.porPersona;
        o.resaltar = c.resaltar;
        o.atributoGrande = c.grande;
        EXPECT_EQ(cuerpo(FicheroComanda(c.tipo, cabecera(), c.filas, o)), c.cuerpo);
    }
}

// A dish for no diner in particular (none, or diner 0) names no diner, on every ticket that
// names diners; the options chosen for it at booking go under it, one line each.
TEST(TicketCocina, NoDinerAndTheDishOptions)
{
    const QByteArray S(5, ' ');
    // The form shared by most cases. The others differ by kind: kitchen ticket 2 per diner writes
    // the quantity as "2,0", kitchen ticket 1 without diners leaves it unpadded, and the default
    // without diners is red and wide.
    const QByteArray entrecot = T + "  2 Entrecot" + Z + N;
    const QByteArray opciones = S + "Al punto, Salsa pimienta";
    struct Caso
    {
        const char *nombre;
        TipoComanda tipo;
        bool porPersona;
        const char *persona;
        const char *atributo;
        QList<QByteArray> cuerpo;
    };
    // Diner "0", an empty diner and " 0 " with blanks all count as none. Options break at CR LF,
    // not at commas, and a trailing CR LF adds no empty line. Longer options wrap at 28
    // characters: "Al punto, Salsa pimienta, Co", then "n foie", each with the five-space indent.
    const Caso casos[] = {
        { "default, diner 0", TipoComanda::Predeterminada, true, "0", "Al punto, Salsa pimienta",
            { entrecot, opciones } },
        { "all-items, no diner", TipoComanda::Todo1, true, "", "Al punto, Salsa pimienta",
            { entrecot, opciones } },
        { "kitchen 1, diner 0", TipoComanda::Cocina1, true, "0", "Al punto, Salsa pimienta",
            { entrecot, opciones } },
        { "kitchen 2, diner 0", TipoComanda::Cocina2, true, "0", "Al punto, Salsa pimienta",
            { T + "2,0 Entrecot" + Z + N, opciones } },
        { "kitchen 3, diner 0 with blanks", TipoComanda::Cocina3, true, " 0 ", "", { entrecot } },
        { "kitchen 5, diner 0", TipoComanda::Cocina5, true, "0", "Al punto, Salsa pimienta",
            { entrecot, opciones } },
        { "kitchen 4, diner 4", TipoComanda::Cocina4, true, "4", "Al punto, Salsa pimienta",
            { T + "  2 Entrecot" + Z + "(P:4)" + N, opciones } },
        { "kitchen 5, diner 4", TipoComanda::Cocina5, true, "4", "",
            { T + "Pers:4" + "  2 Entrecot" + Z + N } },
        { "kitchen 2, one option a line", TipoComanda::Cocina2, false, "0",
            "Al punto\r\nSalsa pimienta\r\n", { entrecot, S + "Al punto", S + "Salsa pimienta" } },
        { "default, red", TipoComanda::Predeterminada, false, "0", "Al punto, Salsa pimienta",
            { R + W + "  2 Entrecot" + Z + N, opciones } },
        { "kitchen 1, long options", TipoComanda::Cocina1, false, "",
            "Al punto, Salsa pimienta, Con foie",
            { T + "2 Entrecot" + Z + N, S + "Al punto, Salsa pimienta, Co", S + "n foie" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesComanda o;
        o.porPersona = c.porPersona;
        const FilaComanda fila { 40, 0, false, QStringLiteral("Entrecot"), 2, 0,
            QString::fromLatin1(c.persona), QString::fromLatin1(c.atributo) };
        EXPECT_EQ(cuerpo(FicheroComanda(c.tipo, cabecera(), { fila }, o)), c.cuerpo);
    }
}

// A course line before the first row of each course; kitchen ticket 1 frames it.
TEST(TicketCocina, CourseLines)
{
    // Courses 1, 1, 2: the second row repeats the course of the first and must not bring another
    // course line.
    const std::vector<FilaComanda> filas = {
        { 1, 0, false, QStringLiteral("Ensalada"), 1, 1, {}, {} },
        { 2, 0, false, QStringLiteral("Croquetas"), 1, 1, {}, {} },
        { 3, 0, false, QStringLiteral("Merluza"), 1, 2, {}, {} },
    };
    const QByteArray orden1 = "*******  Orden:  1  *******";
    const QByteArray orden2 = "*******  Orden:  2  *******";
    EXPECT_EQ(cuerpo(FicheroComanda(TipoComanda::Cocina2, cabecera(), filas, {})),
        QList<QByteArray>({ orden1, T + "  1 Ensalada" + Z + N, T + "  1 Croquetas" + Z + N, orden2,
            T + "  1 Merluza" + Z + N }));
    // The frame is a blank line above and dashes below, and the first course gets it too, directly
    // after the header's own dashes.
    EXPECT_EQ(cuerpo(FicheroComanda(TipoComanda::Cocina1, cabecera(), filas, {})),
        QList<QByteArray>({ " ", orden1, GUIONES, T + "1 Ensalada" + Z + N,
            T + "1 Croquetas" + Z + N, " ", orden2, GUIONES, T + "1 Merluza" + Z + N }));

    OpcionesComanda ingles;
    // The text carries its own leading asterisks and colon; the ticket adds the number and the
    // closing asterisks.
    ingles.textoOrden = QStringLiteral("*******  Course:");
    // The row is alone on its ticket yet prints 2: the number is the row's course, not a count of
    // the courses printed so far.
    EXPECT_EQ(cuerpo(FicheroComanda(TipoComanda::Todo1, cabecera(), { filas[2] }, ingles)).at(0),
        "*******  Course:  2  *******");
}

} // namespace
