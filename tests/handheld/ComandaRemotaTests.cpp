// The handheld kitchen order's own tickets: heads, bodies, feet and counters of the ten
// destinations as bytes, and over the demo site on both engines the routing, the grouped lines,
// the table ranges, the copies and the buzzer, read back from spooling printers.
#include "SitioPDA.h"

#include "handheld/ComandaRemota.h"
#include "handheld/TicketsComandaRemota.h"
#include "platform/core/Clock.h"
#include "printing/cocina/CodigosComanda.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::handheld;

namespace {

using namespace kuz::printing::comanda;
// The length is given because a literal starting with a zero byte would otherwise be measured as
// empty, and the expected item lines would lose their terminator.
const QByteArray kNul("\x00", 1);
const QByteArray kFin("\r\n");
// Thirty-three hyphens and the line end, 35 bytes. It is part of the expected tickets and also the
// mark cuerpo() cuts by, so a change in the rule's width shows up in both.
const QByteArray kGuiones = QByteArray(33, '-') + kFin;

// Header shared by the byte tests. Destination d has its device at dispositivos[d - 1] and its
// bytes at tickets[d - 1]: "Cocina" at index 2 is destination 3, "Fríos" at index 6 is destination
// 7. The first two share "Sala", and the fifth and sixth have no device.
CabeceraRemota cabecera()
{
    CabeceraRemota c;
    c.departamento = QStringLiteral("Restaurante");
    c.camarero = QStringLiteral("Ana");
    c.mesa = QStringLiteral("12");
    c.comensales = 4;
    c.momento = QDateTime(QDate(2024, 11, 4), QTime(21, 40, 5));
    c.dispositivos = { QStringLiteral("Sala"), QStringLiteral("Sala"), QStringLiteral("Cocina"),
        QStringLiteral("Postres"), QString(), QString(), QStringLiteral("Fríos"),
        QStringLiteral("Pase"), QStringLiteral("Barra"), QStringLiteral("Terraza") };
    return c;
}

// A kitchen line not yet sent, with only its first printer column filled. It leaves desc unset,
// which matters: the all-items tickets write the units differently once desc has text. fromUtf8
// keeps accented names such as "Fríos" equal to the header's devices.
LineaRemota plato(const char *texto, double unidades, const char *impresora = "Cocina")
{
    LineaRemota l;
    l.id = 1;
    l.secuencia = 2;
    l.imprimeCocina = true;
    l.impreso = false;
    l.esMensaje = false;
    l.texto = QString::fromUtf8(texto);
    l.textoCocina = l.texto;
    l.unidades = unidades;
    l.impresoras[0] = QString::fromUtf8(impresora);
    return l;
}

// A message line also carries its text in desc, copied here. A test that replaces texto afterwards
// must set desc itself if it wants both to agree.
LineaRemota mensaje(const char *texto, const char *impresora = "Cocina")
{
    LineaRemota l = plato(texto, 1, impresora);
    l.esMensaje = true;
    l.desc = l.texto;
    return l;
}

// What lies between a ticket's head and its foot.
QByteArray cuerpo(const QByteArray &ticket)
{
    // Takes the first rule and, below, the last one, so a rule printed inside the body stays in
    // the result, as with a new course on the second printer. A ticket without lines has the two
    // rules side by side: the length comes to 0 and the body is empty.
    const qsizetype desde = ticket.indexOf(kGuiones) + kGuiones.size();
    const qsizetype hasta = ticket.lastIndexOf(kGuiones);
    return ticket.mid(desde, hasta - desde);
}

// Ends the given bytes with the ticket's line end. Printer commands go inside the argument, since
// their place before or after the line end is part of what is compared.
QByteArray linea(const QByteArray &bytes)
{
    return bytes + kFin;
}

TEST(TicketsComandaRemota, TheWholeTicketOfTheKitchenPrinter)
{
    CabeceraRemota c = cabecera();
    // Puts the line with one space above the head; the next test leaves the field alone and finds
    // the rule of "=" as the ticket's first bytes.
    c.lineasBlanco = 1;
    const ComandaCompuesta out = ComponeComandaRemota(c, { plato("Paella", 2) });
    const QByteArray esperado = linea(" ") + linea(QByteArray(33, '='))
        + linea(kRojo + kAncho + "Dpto: Restaurante" + kNormal + kNegro)
        + linea(kNegro + "Fecha: 04/11/2024  Hora:21:40:05") + linea(kNegro + "Camarero: Ana")
        + linea(kNegro + "Mesa: " + kGrande + "12" + kNormal + "  Pax: " + kAncho + "4" + kNormal
            + kNegro)
        + kGuiones + linea(kAlto + "  2 Paella" + kNul + kNormal) + kGuiones
        + linea(kRojo + kAncho + "   Mesa: 12" + kNormal + kNegro)
        + linea(kNegro + QByteArray(33, '=')) + linea(" ")
        + linea(QByteArray("\x1d\x56\x42\x00", 4));
    // Compared as hex text so that a failure shows the control and zero bytes that plain output
    // would hide. Comparing whole tickets also catches a stray byte between two correct lines.
    EXPECT_EQ(out.tickets[2].toHex(' ').toStdString(), esperado.toHex(' ').toStdString());
    // nCont starts at the second printer, so index 1 belongs to destination 3. The one dish adds
    // to its own printer and to the all-items count, and to no other destination.
    EXPECT_EQ(out.nCont[1], 1);
    EXPECT_EQ(out.nContTodo, 1);
    EXPECT_EQ(out.nContPred, 0);
    // Destination 3 is left out because it is the one that counted; contador() takes the
    // destination's number itself, not an index.
    for (int d : { 2, 4, 5, 6, 7 })
        EXPECT_EQ(out.contador(d), 0) << d;
}

TEST(TicketsComandaRemota, HeadsAndFeetByDestination)
{
    CabeceraRemota c = cabecera();
    c.muestraCliente = true;
    LineaRemota l = plato("Paella", 1);
    l.nombre = QStringLiteral("Sra. López");
    // Its only printer is "Postres", destination 4, where it is the one line printed. That ticket
    // must still name the first line's customer, which shows that the customer comes from the
    // order's first line and not from the first line each printer gets.
    LineaRemota otra = plato("Flan", 1, "Postres");
    otra.nombre = QStringLiteral("Otro");
    const ComandaCompuesta out = ComponeComandaRemota(c, { l, otra });
    // The part of the table line common to destinations 3 to 7; the cases add what differs, namely
    // the label of the diners and the commands after their number.
    const QByteArray formaB = kNegro + "Mesa: " + kGrande + "12" + kNormal;
    const QByteArray formaC = kNegro + "Mesa: " + kGrande + "12" + kNormal
        + "   Comensales: " + kGrande + "4" + kNormal;
    struct Caso
    {
        int destino;
        QByteArray mesa;
        bool cliente;
        const char *pie;
    };
    // Destinations without a device or without lines are listed too: the composer builds head and
    // foot for all ten, whatever the counters say.
    const Caso casos[] = {
        { 1, formaC, false, "   Mesa: " },
        { 2,
            kRojo + kAncho + "Mesa: 12" + kNormal + kNegro + "  Pax: " + kAncho + "4" + kNormal
                + kNegro,
            true, "   Mesa: " },
        { 3, formaB + "  Pax: " + kAncho + "4" + kNormal + kNegro, true, "   Mesa: " },
        { 4, formaB + "  Comensales: " + kAncho + "4" + kNormal + kNegro, true, "   Mesa: " },
        { 5, formaB + "   Comensales: " + kAncho + "4" + kNormal + kNegro, false, "   Mesa: " },
        { 6, formaB + "   Comensales: " + kAncho + "4" + kNormal, false, "   Mesa: " },
        { 7, formaB + "   Comensales: " + kAncho + "4" + kNormal, false, "   Mesa: " },
        { 8, formaC, false, "   Mesa/Hab: " },
        { 9, formaC, false, "   Mesa/Hab: " },
        { 10, formaC, false, "   Mesa/Hab: " },
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.destino);
        const QByteArray &t = out.tickets[size_t(k.destino - 1)];
        // The line ends on both sides make the match exact. Destination 6's line is destination
        // 5's without the last kNegro, so without the closing line end it would also be found in
        // the wrong ticket.
        EXPECT_TRUE(t.contains(kFin + k.mesa + kFin)) << t.toStdString();
        // The first line of the table names the customer, in latin-1 as typed.
        EXPECT_EQ(t.contains(linea(kNegro + "Cliente: Sra. L\xa2pez\x1b")), k.cliente);
        EXPECT_FALSE(t.contains("Otro"));
        EXPECT_TRUE(t.contains(linea(kRojo + kAncho + k.pie + "12" + kNormal + kNegro)
            + linea(kNegro + QByteArray(33, '='))));
        // The seventh printer's head has no rule of "=" before the department.
        EXPECT_EQ(t.startsWith(linea(QByteArray(33, '='))), k.destino != 7);
        const QByteArray camarero = kNegro + "Camarero: Ana";
        // The second printer's waiter line carries the red and wide commands before its line end,
        // and its table line starts with the same two again; both places are checked.
        EXPECT_TRUE(t.contains(linea(k.destino == 2 ? camarero + kRojo + kAncho : camarero)));
    }
}

// One row of the body table: ajuste alters a fresh header, lineas is the whole order, and cuerpo
// and contador are what the single destination must then show. The other destinations of the same
// order are not looked at.
struct CasoCuerpo
{
    const char *nombre;
    std::function<void(CabeceraRemota &)> ajuste;
    std::vector<LineaRemota> lineas;
    int destino;
    QByteArray cuerpo;
    int contador;
};

TEST(TicketsComandaRemota, BodiesAndCountersByDestination)
{
    const auto nada = [](CabeceraRemota &) {};
    const auto personas = [](CabeceraRemota &c) { c.porPersona = true; };
    const auto grande = [](CabeceraRemota &c) { c.atributoGrande = true; };
    const auto resalta = [](CabeceraRemota &c) { c.resaltar = true; };
    // 44 characters, longer than the 28 that fit a line. The cut leaves "Sin sal y sin pimienta,
    // poco" and then " hecho por favor", whose leading space is kept.
    const QString largo = QStringLiteral("Sin sal y sin pimienta, poco hecho por favor");
    // Goes to the default printer, where 12 units are written with two decimals and cut to three
    // characters: "12,00" becomes "12,". By diner the same units are fitted to the width instead
    // and give " 12".
    LineaRemota pan = plato("Pan", 12);
    pan.enviaPredCocina = true;
    LineaRemota medio = plato("Paella", 0.5);
    LineaRemota conPersona = plato("Paella", 2);
    conPersona.persona = QStringLiteral("3");
    LineaRemota personaCero = plato("Paella", 2);
    personaCero.persona = QStringLiteral("0");
    LineaRemota personaNula = plato("Paella", 2);
    personaNula.persona = QString();
    // The spaces matter: a zero padded on both sides must still be read as no diner, like "0", an
    // empty text and a Null.
    LineaRemota panCero = pan;
    panCero.persona = QStringLiteral(" 0 ");
    // The same dish with desc filled. On an all-items ticket that switches the units to two
    // decimals cut to three characters, "2,00" to "2,0", where the dish without desc prints "  2".
    LineaRemota conDesc = plato("Paella", 2);
    conDesc.desc = QStringLiteral("Paella");
    LineaRemota mensajeLargo = mensaje("", "Fríos");
    // Both texts are replaced because the destinations print from them; desc keeps the empty text
    // mensaje() copied before.
    mensajeLargo.texto = mensajeLargo.textoCocina = largo;
    LineaRemota mensajeLargo3 = mensajeLargo;
    mensajeLargo3.impresoras[0] = QStringLiteral("Cocina");
    LineaRemota dePase = plato("Paella", 2, "Barra");
    // The first printer names no device of the header and only the second column matches,
    // destination 10. With highlighting, destination 8 then prints the course separator alone and
    // counts nothing.
    LineaRemota segunda = plato("Paella", 2, "Nadie");
    segunda.impresoras[1] = QStringLiteral("Terraza");
    segunda.orden = 1;
    LineaRemota curso1 = plato("Paella", 2);
    curso1.orden = 1;
    // Has no printer and is not for the kitchen, but its secuencia puts it ahead of the dish. It
    // prints nothing itself, yet after it the dish gets a separator for course 0, which a dish
    // that opens the order does not.
    LineaRemota bebida = plato("Agua", 1, "");
    bebida.imprimeCocina = false;
    bebida.secuencia = 1;
    LineaRemota panPersona = pan;
    panPersona.persona = QStringLiteral("2");
    // A message on the default printer still prints its units and text as a dish does; the
    // attribute follows on a line of its own, indented by five spaces.
    LineaRemota panMensaje = pan;
    panMensaje.esMensaje = true;
    panMensaje.atributo = QStringLiteral("tostado");
    LineaRemota enviada = plato("Paella", 2);
    enviada.impreso = true;
    // Not yet sent, but not claimed by this order either. It must neither print nor count, or two
    // terminals could print the same dish.
    LineaRemota ajena = plato("Paella", 2);
    ajena.propia = false;

    const QByteArray sep = "*******  Orden:  1  *******";
    // The last number of a row is not a number of lines: a single message counts 2 on the kitchen
    // printer, and 1 when it is short and the large setting prints its text again below. Expect
    // these values to move if the composer adds to the counter elsewhere.
    const CasoCuerpo casos[] = {
        { "units fitted in the kitchen printer", nada, { plato("Paella", 2) }, 3,
            linea(kAlto + "  2 Paella" + kNul + kNormal), 1 },
        { "units unfitted in the second printer", nada, { plato("Paella", 2, "Sala") }, 2,
            linea(kAlto + "2 Paella" + kNul + kNormal), 1 },
        { "the default printer in red with two decimals cut to three", nada, { pan }, 1,
            linea(kRojo + kAncho + "12, Pan" + kNul + kNormal), 1 },
        { "the default printer's message prints its attribute", nada, { panMensaje }, 1,
            linea(kRojo + kAncho + "12, Pan" + kNul + kNormal) + linea("     tostado"), 1 },
        { "the default printer by diner", personas, { panPersona }, 1,
            linea(kAlto + " 12 Pan" + kNul + "(P:2)" + kNormal), 1 },
        { "half a unit keeps its decimals", nada, { medio }, 3,
            linea(kAlto + "0,5 Paella" + kNul + kNormal), 1 },
        { "a long message on the seventh printer in two lines", nada, { mensajeLargo }, 7,
            linea("     " + largo.left(28).toLatin1()) + linea("     " + largo.mid(28).toLatin1()),
            1 },
        { "a long message gets no text on the kitchen printer", grande, { mensajeLargo3 }, 3,
            linea(kAlto + "  1 " + largo.left(28).toLatin1() + kNul + kNormal), 2 },
        { "a short message large on the kitchen printer", grande, { mensaje("sin sal") }, 3,
            linea(kAlto + "  1 sin sal" + kNul + kNormal)
                + linea("     " + kAlto + "sin sal" + kNormal),
            1 },
        { "a short message without the large setting", nada, { mensaje("sin sal") }, 3,
            linea(kAlto + "  1 sin sal" + kNul + kNormal), 2 },
        { "a diner's dish", personas, { conPersona }, 3,
            linea(kAlto + "  2 Paella" + kNul + "(P:3)" + kNormal), 1 },
        { "a diner left empty names no diner", personas, { plato("Paella", 2) }, 3,
            linea(kAlto + "  2 Paella" + kNul + kNormal), 1 },
        { "diner 0 names no diner", personas, { personaCero }, 3,
            linea(kAlto + "  2 Paella" + kNul + kNormal), 1 },
        { "a Null diner names no diner", personas, { personaNula }, 3,
            linea(kAlto + "  2 Paella" + kNul + kNormal), 1 },
        { "diner 0 on the default printer names no diner", personas, { panCero }, 1,
            linea(kAlto + " 12 Pan" + kNul + kNormal), 1 },
        { "diner 0 on the seventh printer: no Pers:", personas, { [&] {
             // Called on the spot, this makes a copy aimed at another printer inside the table, so
             // the line the other rows use stays unchanged.
             LineaRemota l = personaCero;
             l.impresoras[0] = QStringLiteral("Fríos");
             return l;
         }() },
            7, linea(kAlto + "  2 Paella" + kNul + kNormal), 1 },
        { "a diner's message in black", personas, { mensaje("sin sal") }, 3,
            linea("     " + kNormal + kNegro + "sin sal" + kNormal), 2 },
        { "Pers: on the seventh printer", personas, { [&] {
             LineaRemota l = conPersona;
             l.impresoras[0] = QStringLiteral("Fríos");
             return l;
         }() },
            7, linea(kAlto + "Pers:3" + "  2 Paella" + kNul + kNormal), 1 },
        { "all-items without highlight", nada, { plato("Paella", 2) }, 8,
            linea(kAlto + "  2 Paella" + kNul + kNormal), 1 },
        { "all-items with the line's own text in two decimals", nada, { conDesc }, 8,
            linea(kAlto + "2,0 Paella" + kNul + kNormal), 1 },
        { "all-items with one decimal", nada, { plato("Paella", 1.5) }, 8,
            linea(kAlto + "1,5 Paella" + kNul + kNormal), 1 },
        { "all-items message on the second all-items ticket", nada, { mensaje("sin sal") }, 9,
            linea("     sin sal"), 1 },
        { "highlighted on its own all-items ticket", resalta, { dePase }, 9,
            linea(kAlto + "  2 Paella" + kNul + kNormal), 1 },
        { "black on the others", resalta, { dePase }, 8,
            linea(kNegro + "  2 Paella" + kNul + kNormal), 1 },
        { "a second printer of the third all-items ticket: the course only", resalta, { segunda },
            8, linea(sep), 0 },
        { "a new course on the kitchen printer", nada, { curso1 }, 3,
            linea(sep) + linea(kAlto + "  2 Paella" + kNul + kNormal), 1 },
        { "a new course on the second printer between rules", nada, { [&] {
             LineaRemota l = curso1;
             l.impresoras[0] = QStringLiteral("Sala");
             return l;
         }() },
            2, linea(" ") + linea(sep) + kGuiones + linea(kAlto + "2 Paella" + kNul + kNormal), 1 },
        { "a drink first opens a course for course 0", nada, { bebida, plato("Paella", 2) }, 3,
            linea("*******  Orden:  0  *******") + linea(kAlto + "  2 Paella" + kNul + kNormal),
            1 },
        { "a line sent before", nada, { enviada }, 3, QByteArray(), 0 },
        { "a line another terminal claimed", nada, { ajena }, 3, QByteArray(), 0 },
    };
    for (const CasoCuerpo &k : casos) {
        SCOPED_TRACE(k.nombre);
        // A new header for each row, since ajuste writes into it and one row's setting would
        // otherwise reach the next.
        CabeceraRemota c = cabecera();
        k.ajuste(c);
        const ComandaCompuesta out = ComponeComandaRemota(c, k.lineas);
        EXPECT_EQ(cuerpo(out.tickets[size_t(k.destino - 1)]).toHex(' ').toStdString(),
            k.cuerpo.toHex(' ').toStdString());
        EXPECT_EQ(out.contador(k.destino), k.contador);
    }
}

TEST(TicketsComandaRemota, RoutingByPrinterColumns)
{
    CabeceraRemota c = cabecera();
    c.dispositivos[4] = QStringLiteral("Cocina"); // Impresora5 names Impresora3's device too
    LineaRemota dos = plato("Paella", 2, "Postres");
    // The same device in the first and third columns: the line must print once there, so the count
    // expected for it is 1.
    dos.impresoras[2] = QStringLiteral("Postres");
    LineaRemota ambas = plato("Flan", 1, "Cocina");
    LineaRemota pred = plato("Pan", 1, "Cocina");
    pred.enviaPredCocina = true;
    LineaRemota predSinCocina = pred;
    // Marked for the default printer but not for the kitchen, and the latter rules: it counts
    // nowhere. Hence nContPred is 1 and not 2, and nContTodo is 3 for the other lines.
    predSinCocina.imprimeCocina = false;
    const ComandaCompuesta out = ComponeComandaRemota(c, { dos, ambas, pred, predSinCocina });
    EXPECT_EQ(out.nCont[2], 1); // Postres once, however many columns name it
    // The line in pred names "Cocina" as well but goes to the default printer instead, so only the
    // one in ambas counts here and for Impresora5.
    EXPECT_EQ(out.nCont[1], 1); // Cocina, and Impresora5 too
    EXPECT_EQ(out.nCont[3], 1);
    EXPECT_EQ(out.nContPred, 1);
    EXPECT_EQ(out.nContTodo, 3);
    EXPECT_TRUE(out.tickets[4].contains("Flan"));

    // Highlighting with ImpresoraTodo2 not set: a line without a first printer is its.
    c = cabecera();
    c.resaltar = true;
    // Index 8 is destination 9. Its empty device name equals the line's empty first printer, and
    // that match is what highlights the line.
    c.dispositivos[8].clear();
    const ComandaCompuesta vacia = ComponeComandaRemota(c, { plato("Paella", 2, "") });
    EXPECT_TRUE(cuerpo(vacia.tickets[8]).startsWith(kAlto));
    EXPECT_EQ(vacia.nContTodo, 1);
}

TEST(TicketsComandaRemota, CountersLinesAsTheOrderGoes)
{
    CabeceraRemota c = cabecera();
    c.dispositivos[2] = QStringLiteral("Cocina");
    c.dispositivos[3] = QStringLiteral("Postres");
    // Hides the byte helper of the same name within this test; here it makes an order line with
    // its own id and flags.
    auto linea = [](qlonglong id, const char *impresora, bool cocina = true, bool pred = false,
                     bool impreso = false) {
        LineaRemota l = plato("Paella", 1, impresora);
        l.id = id;
        l.imprimeCocina = cocina;
        l.enviaPredCocina = pred;
        l.impreso = impreso;
        return l;
    };
    std::vector<LineaRemota> leidas = { linea(1, "Cocina"), linea(2, "Postres"),
        linea(3, "Cocina", false), linea(4, "Cocina", true, true),
        linea(5, "Cocina", true, false, true), linea(6, "Cocina"), linea(7, "Cocina") };
    // Index 5 is the line with id 6, and index 6 below the one with id 7.
    leidas[5].propia = false; // another terminal claimed it first
    leidas[6].impreso.reset(); // a Null counts as sent and logs nothing
    const QStringList esperado = {
        "nCont:0|nCont1:0|nCont2:1|nCont3:0|nCont4:0|nCont5:0|nCont6:0|False",
        "nCont:0|nCont1:0|nCont2:1|nCont3:0|nCont4:0|nCont5:0|nCont6:0|False",
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|False",
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|False",
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|False", // not kitchen
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|False", // default printer
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|True",
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|True",
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|False",
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|False",
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|",
        "nCont:0|nCont1:0|nCont2:1|nCont3:1|nCont4:0|nCont5:0|nCont6:0|",
    };
    EXPECT_EQ(ComponeComandaRemota(c, leidas).contadores, esperado);
}

// ---- over the demo site ----

class ComandaRemotaTest : public test::SitioPDA
{
protected:
    void SetUp() override
    {
        // The base must run first, because the statements below need its open demo database.
        SitioPDA::SetUp();
        // Table 12 holds the order's lines alone; each printer spools to its own file.
        sql(QStringLiteral(
            "UPDATE Departamentos SET Impresora2 = 'Sala', Impresora3 = 'Plancha', "
            "Impresora4 = NULL, Impresora5 = NULL, Impresora6 = NULL, Impresora7 = 'Fríos', "
            "ImpresoraTodo1 = 'Pase', ImpresoraTodo2 = 'Barra', ImpresoraTodo3 = 'Terraza', "
            "ResaltarPlatosCocina = 0, PreguntaPosicionPlato = 0, CopiasImpCocina = 2, "
            "nCopiasCocina2 = 0 WHERE IdDepartamento = 1; "
            "UPDATE Configuracion SET nLineasBlancoImpComandas = 0; "
            "UPDATE Productos SET ImprimeCocina = 1, EnviaPredCocina = 0, Impresora1 = 'Plancha' "
            "WHERE IdCategoria = 3 AND IdProducto = 304; "
            "UPDATE Productos SET ImprimeCocina = 1, EnviaPredCocina = 1 "
            "WHERE IdCategoria = 1 AND IdProducto = 102; "
            "UPDATE Productos SET ImprimeCocina = 1, EnviaPredCocina = 0, Impresora1 = 'Fríos' "
            "WHERE IdCategoria = 1 AND IdProducto = 101; "
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '12'"));
    }

    // Adds one open line to table 12, the only table it writes to. "Desc" is quoted because it is
    // a reserved word in SQL. The ASSERT only leaves this helper, so a test goes on after a failed
    // insert, already marked as failed.
    void inserta(
        int secuencia, int categoria, int codigo, const char *desc, double unidades, int orden = 0)
    {
        const auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, \"Desc\", Unidades, Orden, Importe, Edo, IDKuz) "
                           "VALUES (1, '12', ?, ?, ?, ?, ?, ?, 1, 'Abierta', '1')"),
            { secuencia, categoria, codigo, QString::fromUtf8(desc), unidades, orden });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // Sends the order for a table through the same entry the handheld uses, as waiter 5 in
    // department 1 with 4 diners. These values come back in the log text "5|1|12|4|" that a test
    // looks for.
    RespuestaPDA comanda(const char *mesa = "12")
    {
        CabeceraPDA c;
        c.camarero = 5;
        c.departamento = 1;
        c.mesa = QString::fromLatin1(mesa);
        c.comensales = 4;
        return ComandaRemota(c);
    }

    // Counts only lines of table 12 whose mark is exactly 0; a Null is not included. If the query
    // fails the result is 0, but the EXPECT has by then failed the test.
    int sinImprimir()
    {
        const auto n = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12' AND lImpreso = 0"));
        EXPECT_TRUE(n.ok());
        return n.valueOr({}).toInt();
    }
};

TEST_P(ComandaRemotaTest, TheTicketsOfEachDestinationAsBytes)
{
    inserta(1, 3, 304, "Paella", 2);
    inserta(2, 1, 102, "Pan", 12);
    // In course 1 while the others are in course 0, which makes the separator appear on the
    // seventh printer and on the all-items ticket.
    inserta(3, 1, 101, "Ensalada", 1, 1);
    const RespuestaPDA r = comanda();
    EXPECT_TRUE(r.ok) << r.registro.toStdString();
    // Printing is half of the result: the lines must also be marked as sent, or the next order
    // would print them again.
    EXPECT_EQ(sinImprimir(), 0);

    const auto plancha = trabajos(QStringLiteral("Plancha"));
    ASSERT_EQ(plancha.size(), 1); // nCopiasCocina2 0 prints one copy
    const QByteArray &t = plancha[0];
    EXPECT_TRUE(t.contains(kAlto + "  2 Paella" + kNul + kNormal + kFin));
    EXPECT_TRUE(t.contains(kNegro + "Mesa: " + kGrande + "12" + kNormal + "  Pax: " + kAncho + "4"
        + kNormal + kNegro));
    EXPECT_TRUE(t.contains(kRojo + kAncho + "   Mesa: 12" + kNormal + kNegro));
    EXPECT_TRUE(t.contains(kNegro + QByteArray(33, '=')));
    EXPECT_TRUE(t.endsWith(QByteArray("\x1d\x56\x42\x00", 4) + kFin));
    EXPECT_FALSE(t.contains("Pan"));

    const auto sala = trabajos(QStringLiteral("Sala"));
    // "Sala" is the second printer's device as well as the default one, yet only the two copies of
    // the default ticket arrive. The second printer has no line of its own and its empty ticket is
    // not sent.
    ASSERT_EQ(sala.size(), 2); // CopiasImpCocina
    EXPECT_TRUE(sala[0].contains(kRojo + kAncho + "12, Pan" + kNul + kNormal + kFin));
    EXPECT_FALSE(sala[0].contains("Paella"));

    // The seventh printer takes the general count too.
    const auto frios = trabajos(QStringLiteral("Fríos"));
    ASSERT_EQ(frios.size(), 2);
    EXPECT_TRUE(frios[0].contains("*******  Orden:  1  *******"));

    const auto pase = trabajos(QStringLiteral("Pase"));
    ASSERT_EQ(pase.size(), 2);
    EXPECT_TRUE(pase[0].contains(QByteArray("*******  Orden:  1  *******") + kFin));
    for (const char *texto : { "Paella", "Pan", "Ensalada" })
        EXPECT_TRUE(pase[0].contains(texto)) << texto;
    // Without highlighting the second and third all-items tickets do not print.
    EXPECT_TRUE(trabajos(QStringLiteral("Barra")).isEmpty());
    EXPECT_TRUE(trabajos(QStringLiteral("Terraza")).isEmpty());

    EXPECT_TRUE(registro().contains(QStringLiteral("5|1|12|4|    HORA: 21:40:05")));
}

TEST_P(ComandaRemotaTest, TheSecondAndThirdAllItemsTicketsPrintOnlyWithHighlighting)
{
    // With "Barra" as the dish's first printer, the line belongs to the second all-items ticket,
    // the one that must print it highlighted. The setting also lets the second and third tickets
    // out, which SetUp had switched off.
    sql(QStringLiteral("UPDATE Departamentos SET ResaltarPlatosCocina = 1 WHERE IdDepartamento = "
                       "1; UPDATE Productos SET Impresora1 = 'Barra' WHERE IdCategoria = 3 AND "
                       "IdProducto = 304"));
    inserta(1, 3, 304, "Paella", 2);
    EXPECT_TRUE(comanda().ok);
    const auto barra = trabajos(QStringLiteral("Barra"));
    ASSERT_EQ(barra.size(), 2);
    EXPECT_TRUE(barra[0].contains(kAlto + "  2 Paella" + kNul));
    // Dest 8 and 10 print it black, and count nothing of their own: still sent on the count.
    const auto pase = trabajos(QStringLiteral("Pase"));
    ASSERT_EQ(pase.size(), 2);
    EXPECT_TRUE(pase[0].contains(kNegro + "  2 Paella" + kNul));
    EXPECT_EQ(trabajos(QStringLiteral("Terraza")).size(), 2);
}

TEST_P(ComandaRemotaTest, TheAllItemsPrinterByTableRange)
{
    // Switches the all-items ticket from printing at ImpresoraTodo1 to a printer chosen by the
    // table.
    Param.lRestPelmok = QStringLiteral("1");
    struct Caso
    {
        const char *mesa;
        const char *impresora;
    };
    // One table for each printer, then two that fall back to "Pase": 30, and "T4", which is not a
    // number and so belongs to no range.
    for (const Caso &k : { Caso { "26", "Pase" }, Caso { "7", "Barra" }, Caso { "15", "Terraza" },
             Caso { "30", "Pase" }, Caso { "T4", "Pase" } }) {
        SCOPED_TRACE(k.mesa);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa IN ('12', '")
            + QString::fromLatin1(k.mesa) + QStringLiteral("')"));
        // inserta() writes to table 12 only, so the line is moved to the case's table by the
        // UPDATE that follows. Both tables are emptied beforehand to keep the order down to this
        // one line.
        inserta(1, 3, 304, "Paella", 2);
        sql(QStringLiteral("UPDATE TiraAbierta SET Mesa = '") + QString::fromLatin1(k.mesa)
            + QStringLiteral("' WHERE Departamento = 1 AND Mesa = '12'"));
        // The spools keep the jobs of earlier rounds, so each round measures what it adds: 2
        // copies on the expected printer and 0 on the other two.
        std::map<QString, qsizetype> antes;
        for (const char *p : { "Pase", "Barra", "Terraza" })
            antes[QString::fromLatin1(p)] = trabajos(QString::fromLatin1(p)).size();
        EXPECT_TRUE(comanda(k.mesa).ok);
        for (const char *p : { "Pase", "Barra", "Terraza" }) {
            const QString n = QString::fromLatin1(p);
            EXPECT_EQ(trabajos(n).size() - antes[n], qstrcmp(p, k.impresora) == 0 ? 2 : 0) << p;
        }
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '")
            + QString::fromLatin1(k.mesa) + QStringLiteral("'"));
    }
}

// The rows of one dish are added up on paper, 2 + 1 giving "  3 Paella", but every row behind the
// group has to be marked as sent, which the zero from sinImprimir() proves.
TEST_P(ComandaRemotaTest, GroupedLinesPrintOnceAndAreClaimedAsTheirGroup)
{
    Param.lAgrupaComandaCocina = QStringLiteral("1");
    inserta(1, 3, 304, "Paella", 2);
    inserta(2, 3, 304, "Paella", 1);
    inserta(3, 1, 101, "Ensalada", 1);
    EXPECT_TRUE(comanda().ok);
    EXPECT_EQ(sinImprimir(), 0);
    const auto plancha = trabajos(QStringLiteral("Plancha"));
    ASSERT_EQ(plancha.size(), 1);
    EXPECT_TRUE(plancha[0].contains(kAlto + "  3 Paella" + kNul));
    EXPECT_EQ(plancha[0].count("Paella"), 1);

    // A new line of the same dish is a group of its own: only it goes.
    inserta(4, 3, 304, "Paella", 1);
    EXPECT_TRUE(comanda().ok);
    const auto otra = trabajos(QStringLiteral("Plancha"));
    ASSERT_EQ(otra.size(), 2);
    EXPECT_TRUE(otra[1].contains(kAlto + "  1 Paella" + kNul));
}

TEST_P(ComandaRemotaTest, TheBuzzerBeforeTheDefaultAndSeventhPrinters)
{
    Param.lPitidoComandas = QStringLiteral("1");
    // "Sala" serves both the default and the second printer. With the latter's buzzer off, the job
    // count there depends on the default printer's alone.
    sql(QStringLiteral("UPDATE Departamentos SET PitidoImpresora2 = 0 WHERE IdDepartamento = 1"));
    inserta(1, 3, 304, "Paella", 2);
    inserta(2, 1, 102, "Pan", 1);
    inserta(3, 1, 101, "Ensalada", 1);
    EXPECT_TRUE(comanda().ok);
    const QByteArray pitido("\x07");
    for (const char *p : { "Sala", "Fríos" }) {
        const auto jobs = trabajos(QString::fromUtf8(p));
        // The buzzer is a job by itself ahead of the two copies, sent once and not once per copy:
        // 1 + 2 makes 3.
        ASSERT_EQ(jobs.size(), 3) << p;
        EXPECT_EQ(jobs[0], pitido) << p;
    }
    for (const QByteArray &j : trabajos(QStringLiteral("Plancha")))
        EXPECT_NE(j, pitido);
    for (const QByteArray &j : trabajos(QStringLiteral("Pase")))
        EXPECT_NE(j, pitido);
}

TEST_P(ComandaRemotaTest, TheOrdersCommitKeepsTheConnectionsDurabilityForEverythingElse)
{
    // Each engine keeps its commit durability under its own setting. It is read before and after
    // the order, so a value changed for the order's commit and not put back fails the comparison,
    // even though the ticket has printed.
    const QString durabilidad = GetParam() == platform::Engine::SQLite
        ? QStringLiteral("PRAGMA synchronous")
        : QStringLiteral("SELECT current_setting('synchronous_commit')");
    const QString antes = db().scalar(durabilidad).value().toString();
    inserta(1, 3, 304, "Paella", 2);
    EXPECT_TRUE(comanda().ok);
    EXPECT_EQ(sinImprimir(), 0);
    EXPECT_EQ(db().scalar(durabilidad).value().toString(), antes);
    EXPECT_EQ(trabajos(QStringLiteral("Plancha")).size(), 1);
}

// The TEST_P cases above have no engine until they are instantiated here; GetParam() then tells
// each run which one it is on.
KUZ_INSTANTIATE_DB_TEST(ComandaRemotaTest);

} // namespace
