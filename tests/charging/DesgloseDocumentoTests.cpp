/*
 * Exercises the payment panel of a closed document in three stages: CargaDocumento fills it from
 * the stored lines, ActualizaDesglose in Documento mode recomputes base and total from those
 * lines, and CalculaDesglose spreads the total over the payment rows. Documents are written to
 * Tira by documento(), found again through clave() and compared row by row in compruebaFilas(). In
 * the cases, department 1 has prices with 10 % VAT included, department 2 adds 10 % and department
 * 3 has none. The tests share the globals Param and cMonedaDpto and the table Tira, so the loops
 * set or clear what their cases depend on before each call.
 */
#include "charging/CobroFixture.h"
#include "charging/DesgloseDocumento.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <array>
#include <string>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Importe;

namespace {

// One payment slot as stored; nullptr is a Null column. By default an unused slot, as the
// charge writes it.
struct Slot
{
    // fp is the method's code, imp the net amount and impIva the amount with VAT: 11,00 in cash at
    // 10 % is { "1", "10", "11" }.
    const char *fp = "0";
    const char *imp = "0";
    const char *impIva = "0";
    const char *hab = "";
    // May carry a mark before a "~", which the load moves to the room: room 1203 with "B~Juan
    // Pérez" shows as 1203B and Juan Pérez.
    const char *nom = "";
};

// A closed document: every line carries the same payment values.
struct Doc
{
    // Department, series, ticket number and delivery note number make up the key. A delivery note
    // has nTiquet 0 and its number in albaran.
    int dpto = 1;
    const char *serie = "";
    int nTiquet = 0;
    int albaran = 0;
    // Units and unit price: { 2, "5,50" } is a line of 11,00. Each pair becomes one row of Tira.
    std::vector<std::pair<double, const char *>> lineas = { { 1, "10,00" } };
    std::array<Slot, kFilasCobro> pagos {};
    const char *tips = nullptr;
    // The index of the payment row that carries the tips, not a method code; -1 is none.
    int fpTips = -1;
    // dto is a percentage, dtoClub an amount.
    const char *dto = nullptr;
    const char *dtoClub = nullptr;
    QVariant comensales = 2;
    // An invalid QVariant is stored as Null, so by default the document has no single payment
    // method, gift voucher or customer.
    QVariant formadePago;
    const char *mesa = "10";
    QVariant chequeRegalo;
    QVariant cliente;
};

// A null pointer gives an invalid QVariant, which is bound as Null; "0" gives a stored zero. The
// load treats the two differently, so cases must choose between them on purpose.
QVariant importeOnulo(const char *texto)
{
    return texto ? test::eur(texto).toVariant() : QVariant();
}

// An empty string stays an empty text here; only nullptr becomes Null.
QVariant textoOnulo(const char *texto)
{
    return texto ? QVariant(QString::fromUtf8(texto)) : QVariant();
}

// Text that is not a number becomes 0, the code of an unused slot.
QVariant enteroOnulo(const char *texto)
{
    return texto ? QVariant(QString::fromUtf8(texto).toInt()) : QVariant();
}

class DesgloseDocumento : public test::CobroTest
{
protected:
    void SetUp() override
    {
        CobroTest::SetUp();
        // Set again for each test, because the breakdown test changes it from case to case.
        Param.lFenko = QStringLiteral("0"); // the loaded default
    }

public:
    // Inserts one row for each line and repeats the document's payment values in all of them. It
    // does not clear the table, so several documents can stand side by side.
    void documento(const Doc &doc)
    {
        // The order of these names is the order in which the values are bound below; a new column
        // needs its value at the same position.
        QString columnas = QStringLiteral(
            "Departamento, SerieTicket, N_Tiquet, Albaran, Secuencia, Categoria, Codigo, "
            "Unidades, Importe, Mesa, FormadePago, Tips, FpTips, Dto, DtoClub, Comensales, "
            "ChequeRegalo, Fk_IdCliente");
        // Adds five columns for each payment slot, in the order in which the loop over doc.pagos
        // appends their values.
        for (int i = 0; i < kFilasCobro; ++i)
            columnas += QStringLiteral(", Fp%1, Imp%1, Imp%1Iva, Hab%1, Nom%1").arg(i);
        // The number of placeholders is taken from the commas in the list, so it follows the list
        // when a column is added.
        const int n = int(columnas.count(u',')) + 1;
        QStringList marcas;
        for (int i = 0; i < n; ++i)
            marcas << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO Tira (%1) VALUES (%2)")
                                   .arg(columnas, marcas.join(QStringLiteral(", ")));
        // Starts again for each document, so its lines are numbered from 1; a case's ajuste relies
        // on this to pick the second line.
        int secuencia = 0;
        for (const auto &[unidades, importe] : doc.lineas) {
            QVariantList v { doc.dpto, QString::fromUtf8(doc.serie), doc.nTiquet, doc.albaran,
                ++secuencia, 1, 1, unidades, eur(importe).toVariant(), QString::fromUtf8(doc.mesa),
                doc.formadePago, importeOnulo(doc.tips), doc.fpTips,
                doc.dto ? QVariant(eur(doc.dto).toDouble()) : QVariant(), importeOnulo(doc.dtoClub),
                doc.comensales, doc.chequeRegalo, doc.cliente };
            for (const Slot &s : doc.pagos)
                v << enteroOnulo(s.fp) << importeOnulo(s.imp) << importeOnulo(s.impIva)
                  << textoOnulo(s.hab) << textoOnulo(s.nom);
            auto r = db().exec(insert, v);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // Builds the same key that documento() stored, for the load as well as for LineasDocumento.
    static ClaveDocumento clave(const Doc &doc)
    {
        return { doc.dpto, QString::fromUtf8(doc.serie), doc.nTiquet, doc.albaran };
    }

    // A row as the panel shows it: method code and caption, amount ("" for an empty box), room,
    // name, open.
    struct Fila
    {
        // Public because the case structs below, which are not part of the fixture, name this
        // type. The defaults describe a closed, empty row.
        const char *codigo = "";
        const char *descripcion = "";
        const char *importe = "";
        const char *hab = "";
        const char *nom = "";
        bool abierta = false;
    };

    // Compares all the rows, not only those listed: a row beyond the end of esperado must be blank
    // and closed. A short list therefore also checks that the remaining rows were emptied. The
    // tips option is not compared here.
    static void compruebaFilas(const DesgloseCobro &d, const std::vector<Fila> &esperado)
    {
        for (size_t i = 0; i < size_t(kFilasCobro); ++i) {
            SCOPED_TRACE("fila " + std::to_string(i));
            const Fila e = i < esperado.size() ? esperado[i] : Fila {};
            const FilaCobro &f = d.filas[i];
            EXPECT_EQ(f.codigo, QString::fromUtf8(e.codigo));
            EXPECT_EQ(f.descripcion, QString::fromUtf8(e.descripcion));
            // An amount without a value becomes an empty string, which keeps an empty box apart
            // from one that shows 0,00.
            EXPECT_EQ(f.importe ? f.importe->toString(2) : QString(), QString::fromUtf8(e.importe));
            EXPECT_EQ(f.habitacion, QString::fromUtf8(e.hab));
            EXPECT_EQ(f.nombre, QString::fromUtf8(e.nom));
            EXPECT_EQ(f.abierta, e.abierta);
        }
    }
};

struct CasoCarga
{
    std::string nombre;
    Doc doc;
    // Handed to the load, which shows it as the total when the slots hold no amounts.
    const char *totalFila; // the list row's Total
    const char *total; // lTotal as shown
    std::vector<DesgloseDocumento::Fila> filas;
    int filaTips; // -1: no option selected
    QStringList avisos;
};

// Both notices are compared whole, so a change of a single character in the panel's text fails the
// cases that expect them.
const QString kAvisoTipsMayor = QStringLiteral(
    "No puede carga los Tips porque el importe de los mismos es mayor a esta forma de pago...");
const QString kAvisoTipsInvitacion = QStringLiteral("No puede carga los Tips a una Invitación...");

// Row 0 is shown even when its amount is 0, and the rows end at the first later slot with a 0. A
// case with slots of 11,00, 0 and 5,50 therefore shows one row of 11,00 while its total stays
// 16,50.
TEST_P(DesgloseDocumento, LoadShowsTheFirstLinesPaymentsAsThePanelDoes)
{
    // The fixed ticket number can serve every case because the loop empties Tira before each one.
    auto doc = [](int dpto, std::array<Slot, kFilasCobro> pagos) {
        Doc d;
        d.dpto = dpto;
        d.nTiquet = 7;
        d.pagos = pagos;
        return d;
    };
    // The cent cases mark the limit of the adjustment: with a total of 11,01, row 0 holds 11,00,
    // one cent away, and shows 11,01; with 11,02 the gap is two cents and row 0 keeps 11,00.
    std::vector<CasoCarga> casos = {
        { "efectivo sin IVA incluido (0,10): el neto por 1,10", doc(2, { { { "1", "10", "11" } } }),
            "11", "11,00", { { "1", "Efectivo", "11,00", "", "", true } }, -1, {} },
        { "con IVA incluido (1,10): el importe con IVA tal cual",
            doc(1, { { { "1", "10", "11" } } }), "11", "11,00",
            { { "1", "Efectivo", "11,00", "", "", true } }, -1, {} },
        { "un céntimo contra el total desaparece en él",
            doc(1, { { { "1", "10", "11" }, { "2", "0,0091", "0,01" } } }), "11,01", "11,01",
            { { "1", "Efectivo", "11,01", "", "", true },
                { "2", "Tarjeta", "0,01", "", "", true } },
            -1, {} },
        { "dos céntimos no cambian nada",
            doc(1, { { { "1", "10", "11" }, { "2", "0,0182", "0,02" } } }), "11,02", "11,02",
            { { "1", "Efectivo", "11,00", "", "", true },
                { "2", "Tarjeta", "0,02", "", "", true } },
            -1, {} },
        { "sin IVA (0): el neto tal cual", doc(3, { { { "2", "10", "10" } } }), "10", "10,00",
            { { "2", "Tarjeta", "10,00", "", "", true } }, -1, {} },
        { "la fila 0 a 0 muestra su método y 0,00, y nada más",
            doc(2, { { { "2", "0", "0" }, { "1", "5", "5,50" } } }), "5,50", "5,50",
            { { "2", "Tarjeta", "0,00", "", "", true } }, -1, {} },
        { "sin importes el total es el de la lista, sin volver a multiplicarlo",
            doc(2, { { { "2", "0", "0" } } }), "11", "11,00",
            { { "2", "Tarjeta", "0,00", "", "", true } }, -1, {} },
        { "un 0 en la fila 1 acaba las filas aunque la 2 tenga importe",
            doc(2, { { { "1", "10", "11" }, { "2", "0", "0" }, { "2", "5", "5,50" } } }), "16,50",
            "16,50", { { "1", "Efectivo", "11,00", "", "", true } }, -1, {} },
        { "un código que no es método: sin título ni código, el importe sí",
            doc(2, { { { "99", "10", "11" } } }), "11", "11,00",
            { { "", "", "11,00", "", "", true } }, -1, {} },
        { "la fila 0 a 0 guarda el código aunque no sea método", doc(2, { { { "99", "0", "0" } } }),
            "0", "0,00", { { "99", "", "0,00", "", "", true } }, -1, {} },
        { "sin importe con IVA la caja queda vacía", doc(2, { { { "1", "10", nullptr } } }), "11",
            "11,00", { { "1", "Efectivo", "", "", "", true } }, -1, {} },
        { "habitaciones e invitaciones: la marca antes de \"~\" va a la habitación",
            doc(2,
                { { { "4", "1", "1,10", "1203", "B~Juan Pérez" },
                    { "4", "1", "1,10", "1203", " ~Ana" }, { "3", "1", "1,10", "1204", nullptr },
                    { "3", "1", "1,10", "", "Pepe" }, { "3", "1", "1,10", "1205", "Luis" } } }),
            "5,50", "5,50",
            { { "4", "Invitación", "1,10", "1203B", "Juan Pérez", true },
                { "4", "Invitación", "1,10", "1203 ", "Ana", true },
                { "3", "Habitación", "1,10", "1204", "", true },
                { "3", "Habitación", "1,10", "", "", true },
                { "3", "Habitación", "1,10", "1205", "Luis", true } },
            -1, {} },
    };
    // Lines that keep their payment in FormadePago alone show the list row's total.
    {
        Doc d = doc(2, {});
        // Null, not 0, is what sends the load to FormadePago: the cases above with a stored 0 show
        // 0,00 in row 0, while here row 0 takes the list's 11,00.
        d.pagos[0].imp = nullptr;
        d.formadePago = 2;
        casos.push_back({ "sin importes: FormadePago y el total de la lista", d, "11", "11,00",
            { { "2", "Tarjeta", "11,00", "", "", true } }, -1, {} });
        // push_back copied the document, so changing it here leaves the previous case as it was.
        // 98 is no known method: the row keeps the amount but neither code nor caption.
        d.formadePago = 98;
        casos.push_back({ "FormadePago que no es método: el total sin método", d, "11", "11,00",
            { { "", "", "11,00", "", "", true } }, -1, {} });
    }
    // The stored tips row is checked as a click on it.
    {
        // Three rows of 11,00, 5,50 and 1,10 make the total of 17,60. The cases below change only
        // tips and fpTips, and the payment rows must come out the same in all of them.
        Doc d = doc(2, { { { "1", "10", "11" }, { "2", "5", "5,50" }, { "4", "1", "1,10" } } });
        d.tips = "1";
        d.fpTips = 0;
        const std::vector<DesgloseDocumento::Fila> filas = { { "1", "Efectivo", "11,00", "", "",
                                                                 true },
            { "2", "Tarjeta", "5,50", "", "", true }, { "4", "Invitación", "1,10", "", "", true } };
        casos.push_back({ "la fila de los tips queda marcada", d, "17,60", "17,60", filas, 0, {} });
        // With no tips to carry, the option is dropped silently even though row 2 is an
        // invitation.
        d.tips = "0";
        d.fpTips = 2;
        casos.push_back(
            { "tips 0: la opción se quita sin aviso", d, "17,60", "17,60", filas, -1, {} });
        // Tips of 6,00 do not fit in row 1, which pays 5,50.
        d.tips = "6";
        d.fpTips = 1;
        casos.push_back({ "la fila paga menos que los tips: aviso y sin opción", d, "17,60",
            "17,60", filas, -1, { kAvisoTipsMayor } });
        // Row 2 fails both checks, as 2,00 is more than its 1,10 and its method is an invitation;
        // the notices are expected in that order.
        d.tips = "2";
        d.fpTips = 2;
        casos.push_back({ "tips en una invitación menor que ellos: los dos avisos", d, "17,60",
            "17,60", filas, -1, { kAvisoTipsMayor, kAvisoTipsInvitacion } });
        // fpTips is still 2: tips of 1,00 now fit in the 1,10, so only the invitation's notice
        // remains.
        d.tips = "1";
        casos.push_back({ "tips en una invitación: su aviso", d, "17,60", "17,60", filas, -1,
            { kAvisoTipsInvitacion } });
        // An index outside the rows selects nothing and gives no notice, although the tips are
        // still 1,00.
        d.fpTips = 7;
        casos.push_back(
            { "FpTips fuera de 0 a 4: ninguna opción", d, "17,60", "17,60", filas, -1, {} });
    }

    for (const CasoCarga &c : casos) {
        SCOPED_TRACE(c.nombre);
        // All the cases use ticket 7, so lines left from the previous one would be read as part of
        // this document.
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(c.doc);
        DesgloseCobro d;
        // Any row but the first, so that the check for 0 at the end shows that the load resets it.
        d.actual = 3;
        auto r = CargaDocumento(db(), clave(c.doc), eur(c.totalFila), d);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_TRUE(r->hayLineas);
        EXPECT_EQ(d.total.toString(2), QString::fromUtf8(c.total));
        compruebaFilas(d, c.filas);
        // Checks every row, so an option selected on the wrong one fails as well as one that is
        // missing.
        for (int i = 0; i < kFilasCobro; ++i)
            EXPECT_EQ(d.filas[size_t(i)].tips, i == c.filaTips) << "fila " << i;
        EXPECT_EQ(r->avisos, c.avisos);
        EXPECT_EQ(d.actual, 0);
    }
}

// Loads a document with all its fields filled, then one with them empty into the same panel, so
// that a value left over from the first would show in the second.
TEST_P(DesgloseDocumento, LoadFillsTheDocumentFieldsAndTheirDefaults)
{
    Doc d;
    d.dpto = 2;
    d.nTiquet = 9;
    d.pagos[0] = { "1", "10", "11" };
    d.tips = "1,5";
    d.dto = "5";
    d.dtoClub = "2,3456";
    d.comensales = 3;
    d.albaran = 0;
    d.chequeRegalo = QStringLiteral("CR-1");
    d.cliente = 44;
    d.mesa = "12";
    documento(d);
    Doc vacio;
    vacio.dpto = 2;
    vacio.nTiquet = 10;
    vacio.pagos[0] = { "1", "10", "11" };
    // Set explicitly, since Doc would otherwise store 2 diners; the load must turn the Null into
    // 0.
    vacio.comensales = QVariant();
    documento(vacio);

    DesgloseCobro p;
    auto r = CargaDocumento(db(), clave(d), eur("11"), p);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(p.tips, eur("1,50"));
    EXPECT_EQ(p.dto, eur("5"));
    EXPECT_EQ(p.dtoClub, eur("2,3456")); // shown as stored
    // True here with a stored club amount, and false for the second document, where it is Null.
    EXPECT_TRUE(r->descuentoClub);
    EXPECT_EQ(r->comensales, 3);
    EXPECT_EQ(r->albaran, 0);
    EXPECT_EQ(r->chequeRegalo, QStringLiteral("CR-1"));
    EXPECT_EQ(r->cliente, 44);
    EXPECT_EQ(r->mesa, QStringLiteral("12"));

    // Empty values show their defaults, and a load replaces what the panel held.
    r = CargaDocumento(db(), clave(vacio), eur("11"), p);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(p.tips.isZero());
    EXPECT_TRUE(p.dto.isZero());
    EXPECT_TRUE(p.dtoClub.isZero());
    EXPECT_FALSE(r->descuentoClub);
    EXPECT_EQ(r->comensales, 0);
    EXPECT_TRUE(r->chequeRegalo.isEmpty());
    EXPECT_EQ(r->cliente, 0);
}

TEST_P(DesgloseDocumento, DocumentWithoutLinesLeavesTheEmptyPanel)
{
    DesgloseCobro d;
    // The panel starts with values everywhere, so the checks below can tell what the load clears
    // from what it leaves alone.
    d.filas[0] = test::fila("1", "5,00");
    d.filas[2] = test::fila("2", "3,00");
    d.total = eur("8");
    d.base = eur("7");
    d.tips = eur("1");
    // No line has this key. That is no error: the status is ok and hayLineas tells the caller that
    // nothing was found.
    auto r = CargaDocumento(db(), { 1, QString(), 404, 0 }, eur("8"), d);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_FALSE(r->hayLineas);
    EXPECT_TRUE(d.total.isZero());
    // Only row 0 stays open, blank and ready for an amount; the row filled at index 2 must be
    // empty and closed.
    compruebaFilas(d, { { "", "", "", "", "", true } });
    // What the empty panel does not clear stays.
    EXPECT_EQ(d.base, eur("7"));
    EXPECT_EQ(d.tips, eur("1"));
}

// Every delivery note has number 0 and a ticket may carry a delivery note's number: a document
// is read by its own key whatever PreFactura says.
TEST_P(DesgloseDocumento, DeliveryNoteIsReadByItsOwnNumberAndATicketByItsSeries)
{
    Param.PreFactura = QStringLiteral("0");
    Doc ticket;
    // The four documents overlap on purpose: both tickets have number 12 and carry 57 in albaran,
    // and both notes have ticket number 0. Matching by albaran 57 alone would read four lines
    // instead of the note's two, and by ticket number 0 alone three.
    ticket.nTiquet = 12;
    ticket.albaran = 57; // a ticket that kept the delivery note's number
    ticket.lineas = { { 1, "30,00" } };
    ticket.pagos[0] = { "2", "27,2727", "30" };
    // Copied after albaran is set, so this ticket differs from the first in its series, its price
    // and its payment only.
    Doc otraSerie = ticket;
    otraSerie.serie = "B";
    otraSerie.lineas = { { 1, "40,00" } };
    otraSerie.pagos[0] = { "1", "36,3636", "40" };
    Doc nota;
    nota.albaran = 57;
    // 2 x 5,50 + 3,00 is 14,00, the same as its payment with VAT, so the total and the sum of the
    // lines can be checked against one figure.
    nota.lineas = { { 2, "5,50" }, { 1, "3,00" } };
    nota.pagos[0] = { "3", "12,7273", "14", "101", "Ana" };
    Doc otraNota;
    otraNota.albaran = 58;
    otraNota.lineas = { { 1, "99,00" } };
    otraNota.pagos[0] = { "1", "90", "99" };
    // The other note's lines come first in booking order.
    documento(otraNota);
    documento(ticket);
    documento(otraSerie);
    documento(nota);

    struct Caso
    {
        const char *nombre;
        // A reference, so the documents must be declared before the table and outlive it.
        const Doc &doc;
        const char *codigo;
        const char *total;
        size_t lineas;
    };
    const Caso casos[] = {
        { "albarán 57", nota, "3", "14,00", 2 },
        { "albarán 58", otraNota, "1", "99,00", 1 },
        { "tiquet 12 sin serie", ticket, "2", "30,00", 1 },
        { "tiquet 12 de la serie B", otraSerie, "1", "40,00", 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        DesgloseCobro d;
        // The list's total is passed empty, so the expected total can come only from the stored
        // payments.
        auto r = CargaDocumento(db(), clave(c.doc), Importe(), d);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(d.filas[0].codigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(d.total, eur(c.total));
        // Reads the document a second time by its lines, with the same key. A foreign line would
        // raise both the count and the sum.
        LineasDocumento lineas(db(), clave(c.doc));
        auto l = lineas.lineas();
        ASSERT_TRUE(l.ok()) << l.error().toStdString();
        EXPECT_EQ(l->size(), c.lineas);
        Importe suma;
        for (const LineaCobro &x : *l)
            suma += x.importeLinea();
        EXPECT_EQ(suma, eur(c.total));
    }

    // Each row of a list of the day's documents gives the key that reads that document alone.
    auto lista = db().query(QStringLiteral(
        "SELECT Departamento, SerieTicket, N_Tiquet, Albaran, COUNT(*) AS n FROM Tira GROUP BY "
        "Departamento, SerieTicket, N_Tiquet, Albaran"));
    ASSERT_TRUE(lista.ok()) << lista.error().toStdString();
    // One group for each document written above; fewer would mean that two of them share a key.
    ASSERT_EQ(lista->size(), 4);
    for (const QSqlRecord &fila : *lista) {
        // The key is rebuilt from the row of the list, so the query must select all four of its
        // columns.
        LineasDocumento lineas(db(), ClaveDocumento::de(fila));
        auto l = lineas.lineas();
        ASSERT_TRUE(l.ok()) << l.error().toStdString();
        // The number of lines read through the key must equal the number in the group, so none is
        // missed and none is borrowed from another document.
        EXPECT_EQ(int(l->size()), fila.value(QStringLiteral("n")).toInt());
    }
}

// The breakdown over the state as the panel holds it.
struct CasoReparto
{
    std::string nombre;
    int dpto;
    // Net of VAT, as are the club's amounts; tips are added after the VAT.
    const char *base;
    const char *tips;
    const char *dto;
    const char *dtoClub;
    // The value of Param.lFenko for the case.
    const char *fenko;
    std::vector<FilaCobro> filas;
    // The row in use before the breakdown; actualFinal is the one expected after it.
    int actual;
    const char *total;
    std::vector<DesgloseDocumento::Fila> esperado;
    int actualFinal;
};

// Takes the row by value and returns the changed copy, so it can wrap fila() inside a table.
FilaCobro conHuesped(FilaCobro f, const char *hab, const char *nom)
{
    f.habitacion = QString::fromUtf8(hab);
    f.nombre = QString::fromUtf8(nom);
    return f;
}

// Calls CalculaDesglose on a state built by hand, without reading any document. Rows pay in order:
// the one that passes the total is cut to what is left and those after it are emptied, and if
// money is missing the next row opens with the rest. When no row is left to open, the last one
// grows: four rows of 10,00 leave 70,00 of 110,00 to the fifth.
TEST_P(DesgloseDocumento, BreakdownSpreadsTheTotalOverThePaymentRows)
{
    using test::fila;
    const char *ef = "Efectivo";
    const char *ta = "Tarjeta";
    // In the case with every deduction, 100 less 10 % is 90, less 10 of club is 80, 88,00 with VAT
    // and 90,00 with the tips of 2; row 0 pays 50,00 and row 1 opens with 40,00. An invitation of
    // 11,00 takes its net 10 off the base, so 99,00 remain, and as it pays nothing the whole of it
    // goes to row 1. Method 5 does neither, so the full 110,00 stays to be paid.
    const CasoReparto casos[] = {
        { "ejemplo: 50 y 80 sobre 110 dejan la fila 1 en 60 y vacían las demás", 1, "100", "0", "0",
            "0", "0",
            { fila("1", "50"), fila("2", "80"), conHuesped(fila("3", "5"), "101", "Ana") }, 1,
            "110,00", { { "1", ef, "50,00", "", "", true }, { "2", ta, "60,00", "", "", true } },
            1 },
        { "ejemplo: 50 y 40 abren la fila 2 con 20, que guarda su método sin título", 1, "100", "0",
            "0", "0", "0", { fila("1", "50"), fila("2", "40"), fila("3", "") }, 0, "110,00",
            { { "1", ef, "50,00", "", "", true }, { "2", ta, "40,00", "", "", true },
                { "3", "", "20,00", "", "", true } },
            0 },
        { "sin IVA incluido (0,10) el mismo total", 2, "100", "0", "0", "0", "0",
            { fila("1", "50"), fila("2", "40") }, 0, "110,00",
            { { "1", ef, "50,00", "", "", true }, { "2", ta, "40,00", "", "", true },
                { "", "", "20,00", "", "", true } },
            0 },
        { "IVA 0: factor 1", 3, "100", "0", "0", "0", "0", { fila("1", "30") }, 0, "100,00",
            { { "1", ef, "30,00", "", "", true }, { "", "", "70,00", "", "", true } }, 0 },
        { "descuento, club tras él y tips", 1, "100", "2", "10", "10", "0", { fila("1", "50") }, 0,
            "90,00", { { "1", ef, "50,00", "", "", true }, { "", "", "40,00", "", "", true } }, 0 },
        { "con lFenko el club baja el total como lo cobró", 1, "100", "0", "0", "10", "1",
            { fila("1", "50") }, 0, "99,00",
            { { "1", ef, "50,00", "", "", true }, { "", "", "49,00", "", "", true } }, 0 },
        { "una invitación de 11 baja la base 10 y no paga", 1, "100", "0", "0", "0", "0",
            { fila("4", "11") }, 0, "99,00",
            { { "4", "", "11,00", "", "", true }, { "", "", "99,00", "", "", true } }, 0 },
        { "un descuento ni baja la base ni paga", 1, "100", "0", "0", "0", "0", { fila("5", "20") },
            0, "110,00", { { "5", "", "20,00", "", "", true }, { "", "", "110,00", "", "", true } },
            0 },
        { "fila sin método: toma el de por defecto", 1, "100", "0", "0", "0", "0",
            { fila("", "50") }, 0, "110,00",
            { { "1", ef, "50,00", "", "", true }, { "", "", "60,00", "", "", true } }, 0 },
        { "el centinela: todo a la fila 0, las demás cerradas con su método y huésped", 1, "100",
            "0", "0", "0", "0",
            { fila("", "9999999"), conHuesped(fila("3", "20"), "101", "Ana"), fila("2", "30") }, 2,
            "110,00",
            { { "1", ef, "110,00", "", "", true }, { "3", "", "", "101", "Ana" }, { "2", "", "" } },
            2 },
        { "fila 0 vacía: todo a la fila 0", 1, "100", "0", "0", "0", "0",
            { conHuesped(fila("3", ""), "101", "Ana"), fila("2", "30") }, 0, "110,00",
            { { "1", ef, "110,00", "", "", true }, { "2", "", "" } }, 0 },
        { "cinco filas en uso: la quinta crece", 1, "100", "0", "0", "0", "0",
            { fila("1", "10"), fila("1", "10"), fila("2", "10"), fila("2", "10"), fila("1", "10") },
            4, "110,00",
            { { "1", ef, "10,00", "", "", true }, { "1", ef, "10,00", "", "", true },
                { "2", ta, "10,00", "", "", true }, { "2", ta, "10,00", "", "", true },
                { "1", ef, "70,00", "", "", true } },
            4 },
        { "las filas 0 a 2 pagan justo y la 3 sobra: fila 0 actual, 3 y 4 vacías", 1, "100", "0",
            "0", "0", "0",
            { fila("1", "50"), fila("2", "40"), fila("3", "20"), fila("1", "5"), fila("2", "5") },
            3, "110,00",
            { { "1", ef, "50,00", "", "", true }, { "2", ta, "40,00", "", "", true },
                { "3", "", "20,00", "", "", true } },
            0 },
        { "la fila a 0 guarda su método; la pasada de invitaciones vacía su huésped", 1, "100", "0",
            "0", "0", "0", { fila("1", "50"), conHuesped(fila("3", "0"), "102", "Luis") }, 0,
            "110,00", { { "1", ef, "50,00", "", "", true }, { "3", "", "60,00", "", "", true } },
            0 },
    };
    for (const CasoReparto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set for every case, including those with "0", so that no case inherits the value of the
        // one before it.
        Param.lFenko = QString::fromUtf8(c.fenko);
        DesgloseCobro d;
        for (size_t i = 0; i < c.filas.size(); ++i) {
            d.filas[i] = c.filas[i];
            // Gives captions only to rows with a method and an amount, as the panel would hold
            // them. Methods other than 1 and 2 get none, so a caption expected on a row that
            // started without a method must come from the breakdown.
            if (d.filas[i].tieneMetodo() && d.filas[i].importe) {
                const int codigo = d.filas[i].codigo.toInt();
                d.filas[i].descripcion = codigo == 1 ? QString::fromUtf8(ef)
                    : codigo == 2                    ? QString::fromUtf8(ta)
                                                     : QString();
            }
        }
        // Set before the call because the breakdown may move it: when rows 0 to 2 already pay
        // 110,00 and row 3 is in use, row 3 is emptied and row 0 becomes the current one.
        d.actual = c.actual;
        d.base = eur(c.base);
        d.tips = eur(c.tips);
        d.dto = eur(c.dto);
        d.dtoClub = eur(c.dtoClub);
        const ContextoVenta ctx = contexto(c.dpto);
        const Status st = CalculaDesglose(d, ctx);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(d.total.toString(2), QString::fromUtf8(c.total));
        compruebaFilas(d, c.esperado);
        EXPECT_EQ(d.actual, c.actualFinal);
        // Matters most with an invitation, which lowers the base only within the calculation; a
        // base kept lowered would shrink again at the next breakdown.
        EXPECT_EQ(d.base, eur(c.base)); // the base as it stood
    }
}

struct CasoActualiza
{
    std::string nombre;
    int dpto;
    // Units and unit price of each line, from which the rebuild has to work out the base.
    std::vector<std::pair<double, const char *>> lineas;
    const char *tips;
    const char *dto;
    const char *dtoClub;
    std::vector<FilaCobro> filas;
    // Net of VAT and before any discount, while total has the discounts, the VAT and the tips
    // applied.
    const char *base;
    const char *total;
    std::vector<DesgloseDocumento::Fila> esperado;
    const char *ajuste = nullptr; // run on the lines before the rebuild
};

TEST_P(DesgloseDocumento, RebuildTakesTheBaseFromTheDocumentsLines)
{
    using test::fila;
    const char *ef = "Efectivo";
    // In the first case 11,00 gives 10,00 net and 3,00 gives 2,73, hence 12,73 and again 14,00
    // with VAT. In the third, 10 % comes off the whole 22, leaving 19,80 and 21,78 with VAT;
    // keeping the marked line apart would give 22,00. In the fourth, 100 less 10 and less 5 is 85,
    // 93,50 with VAT and 94,50 with the tip.
    const CasoActualiza casos[] = {
        { "con IVA: cada línea neta a céntimos; la fila 0 vacía toma total y método", 1,
            { { 2, "5,50" }, { 1, "3,00" } }, "0", "0", "0", {}, "12,73", "14,00",
            { { "1", ef, "14,00", "", "", true } } },
        { "sin IVA: cada línea a céntimos", 2, { { 3, "0,3333" }, { 3, "0,3333" } }, "0", "0", "0",
            {}, "2", "2,20", { { "1", ef, "2,20", "", "", true } } },
        { "una línea que no admite descuento no va aparte", 2, { { 1, "20" }, { 1, "2" } }, "0",
            "10", "0", {}, "22", "21,78", { { "1", ef, "21,78", "", "", true } },
            "UPDATE Tira SET NoAplicaDto = 1 WHERE Secuencia = 2;" },
        { "tips, descuento y el club tras él", 1, { { 1, "110" } }, "1", "10", "5", {}, "100",
            "94,50", { { "1", ef, "94,50", "", "", true } } },
        { "la fila 0 con importe: el reparto, con el club", 1, { { 1, "110" } }, "0", "0", "10",
            { fila("1", "50"), fila("2", "80") }, "100", "99,00",
            { { "1", "", "50,00", "", "", true }, { "2", "", "49,00", "", "", true } } },
    };
    for (const CasoActualiza &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira;"));
        Doc doc;
        doc.dpto = c.dpto;
        doc.nTiquet = 5;
        doc.lineas = c.lineas;
        documento(doc);
        // Run after the insert and before the rebuild, as Doc has no field for the column it
        // changes.
        if (c.ajuste)
            sql(QString::fromUtf8(c.ajuste));
        // A value other than the expected one, so that finding EUR afterwards shows that the
        // rebuild set it.
        cMonedaDpto = QStringLiteral("PTA");
        DesgloseCobro d;
        // Copied without captions: the rows that keep their amounts are expected blank there,
        // whereas an empty row 0 gets the default method together with its caption.
        for (size_t i = 0; i < c.filas.size(); ++i)
            d.filas[i] = c.filas[i];
        d.tips = eur(c.tips);
        d.dto = eur(c.dto);
        d.dtoClub = eur(c.dtoClub);
        LineasDocumento lineas(db(), clave(doc));
        const Status st = ActualizaDesglose(d, contexto(c.dpto), lineas, ModoDesglose::Documento);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(d.base, eur(c.base));
        EXPECT_EQ(d.total.toString(2), QString::fromUtf8(c.total));
        // With 99,00 to pay and 50,00 in row 0, the 80 of row 1 must come down to 49,00.
        compruebaFilas(d, c.esperado);
        EXPECT_EQ(cMonedaDpto, QStringLiteral("EUR"));
    }
}

// The opposite of a load without lines, which empties the rows and the total but keeps the base:
// here the base goes to zero and the total, the rows and the currency stay as they were.
TEST_P(DesgloseDocumento, RebuildWithoutLinesOnlyEmptiesTheBase)
{
    DesgloseCobro d;
    d.base = eur("50");
    d.total = eur("55");
    d.filas[0] = test::fila("2", "55");
    cMonedaDpto = QStringLiteral("PTA");
    // A key that no line has; the rebuild still returns ok.
    LineasDocumento lineas(db(), { 1, QString(), 77, 0 });
    ASSERT_TRUE(ActualizaDesglose(d, contexto(1), lineas, ModoDesglose::Documento).ok());
    EXPECT_TRUE(d.base.isZero());
    EXPECT_EQ(d.total, eur("55"));
    EXPECT_EQ(d.filas[0].importe, eur("55"));
    EXPECT_EQ(cMonedaDpto, QStringLiteral("PTA"));
}

// What the panel shows from a load, corrected and spread again.
TEST_P(DesgloseDocumento, LoadedDocumentIsCorrectedAndSpreadAgain)
{
    Doc doc;
    doc.dpto = 1;
    doc.nTiquet = 21;
    // The lines add up to the 110,00 of the two payments but are split differently, 60,50 and
    // 49,50 against 50,00 and 60,00. The rebuild takes only the base from them, 55 + 45 = 100, and
    // leaves the split to the rows.
    doc.lineas = { { 1, "60,50" }, { 1, "49,50" } };
    doc.pagos[0] = { "1", "45,4545", "50" };
    doc.pagos[1] = { "2", "54,5455", "60" };
    documento(doc);
    DesgloseCobro d;
    auto r = CargaDocumento(db(), clave(doc), eur("110"), d);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(d.total, eur("110"));
    // 80 typed into row 1.
    d.filas[1].importe = eur("80");
    // The row being edited, as when the user types into it; the excess over 110,00 is cut from
    // this row and row 0 keeps its 50,00.
    d.actual = 1;
    LineasDocumento lineas(db(), clave(doc));
    // Needed before the direct breakdown further down, because CalculaDesglose works from d.base
    // and the load does not fill it.
    ASSERT_TRUE(ActualizaDesglose(d, contexto(1), lineas, ModoDesglose::Documento).ok());
    EXPECT_EQ(d.base, eur("100"));
    compruebaFilas(d,
        { { "1", "Efectivo", "50,00", "", "", true }, { "2", "Tarjeta", "60,00", "", "", true } });
    // 0 typed in a row asks for the whole total in row 0.
    d.filas[0].importe = kTodoElTotal;
    // With its method cleared, row 0 has to take the default one, which the check sees as code 1
    // with its caption.
    d.filas[0].codigo.clear();
    d.filas[0].descripcion.clear();
    // Uses the base left by the rebuild and reads no lines. Row 1 loses its amount and its caption
    // and is closed, but keeps its method code.
    ASSERT_TRUE(CalculaDesglose(d, contexto(1)).ok());
    compruebaFilas(d, { { "1", "Efectivo", "110,00", "", "", true }, { "2", "", "" } });
}

} // namespace

// The TEST_P bodies above run only through this instantiation, which has to name the fixture they
// use.
KUZ_INSTANTIATE_DB_TEST(DesgloseDocumento);
