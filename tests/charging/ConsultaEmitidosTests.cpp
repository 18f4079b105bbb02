// The closed-documents lists on both engines: which documents each variant shows, in which
// order, and what their totals and states read.
#include "charging/ConsultaEmitidos.h"
#include "charging/EmitidosFixture.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <string>

using namespace kuz;
using namespace kuz::charging;
using platform::Importe;

namespace {

using test::Emitido;

// Runs the statement of one list against documents written by the case and reduces the rows to one
// string, so a single comparison checks both which documents appear and in what order.
class ConsultaEmitidosTest : public test::EmitidosTest
{
protected:
    // The documents of a list as "number" (or "A<delivery note>") in the list's order.
    std::string lista(const OpcionesEmitidos &o)
    {
        const SentenciaEmitidos s = ConsultaEmitidos(o);
        auto filas = db().query(s.sql, s.valores);
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        // EXPECT does not stop the method, so it must return before the failed result is read.
        // "error" matches no expected list, so the case fails as well.
        if (!filas.ok())
            return "error";
        QStringList r;
        for (int i = 0; i < filas->size(); ++i) {
            // Number 0 means a delivery note, shown by its own number: N_Tiquet 0 with Albaran 7
            // gives "A7".
            const int n = filas->value(i, QStringLiteral("N_Tiquet")).toInt();
            r << (n ? QString::number(n)
                    : u'A' + filas->value(i, QStringLiteral("Albaran")).toString());
        }
        return r.join(u' ').toStdString();
    }

    // The same small day in `dpto`: five tickets, a delivery note, a company ticket and two
    // documents whose first slot names no method of the department.
    void dia(int dpto)
    {
        // Rooms, tables, totals and closing times each sort the documents differently, so a list
        // in the wrong order cannot pass by chance. Ticket 4 is the company one. Ticket 2 has an
        // empty room, not a null one.
        emitido(dpto, { 1, 0, "305", "4", "30,00", 1, "1", 0, "20:00:00" });
        emitido(dpto, { 2, 0, "", "12", "5,00", 1, "2", 0, "23:59:00" });
        emitido(dpto, { 3, 0, "1101", "7", "12,00", 1, "1", 0, "21:00:00" });
        emitido(dpto, { 4, 0, "204", "9", "8,00", 1, "1", 1, "21:30:00" });
        emitido(dpto, { 5, 0, "101", "10", "-3,00", 1, "1", 0, "22:00:00" });
        emitido(dpto, { 0, 7, "101", "2", "20,00", 1, "3", 0, "00:10:00", 0 });
        // Methods "9" and null are not among the department's, so 6 and 8 appear in no expected
        // list. They take no place in a limit either: a limit of 3 gives "5 4 3", not "8 6 5".
        emitido(dpto, { 6, 0, "101", "3", "1,00", 1, "9", 0, "22:10:00" });
        emitido(dpto, { 8, 0, "101", "3", "1,00", 1, nullptr, 0, "22:20:00" });
    }
};

TEST_P(ConsultaEmitidosTest, EachVariantListsItsDocumentsInItsOrder)
{
    // Both departments hold the same numbers, so a list that mixed them would show each document
    // twice.
    dia(1); // f 1.10
    dia(2); // f 0.10
    using V = VarianteEmitidos;
    struct Caso
    {
        const char *nombre;
        int dpto;
        V variante;
        // In these cases company mode drops ticket 4 only in the Departamento variant; the others
        // still show it.
        bool sociedad;
        int limite;
        // The right to see everything lifts the limit in Apertura. In Departamento it does so only
        // where prices lack VAT or company mode is on.
        bool verTodos;
        // Closing time decides the order only in the Apertura case with VAT in the prices, no
        // limit in force and no company mode. A7 closed at 00:10 and so comes last there.
        bool fechaHora;
        const char *filtro;
        OrdenCabecera orden;
        const char *esperado;
    };
    const char *todos = "5 4 3 2 1 A7";
    // The limit picks the highest numbers first, and filter, company mode and header order work
    // within them. Filter "0" with limit 4 looks at 5 4 3 2, so ticket 1 in room 305 is not found.
    // Total with limit 3 sorts 5 4 3 into "3 4 5" (12,00, 8,00, -3,00). Rooms and tables sort
    // downwards as text: room 1101 comes before 101, and table "2" before "12".
    const Caso casos[] = {
        { "apertura sin límite", 1, V::Apertura, false, 0, false, false, "", {}, todos },
        { "apertura, límite sin derecho", 1, V::Apertura, false, 3, false, false, "", {}, "5 4 3" },
        { "apertura, límite con derecho", 1, V::Apertura, false, 3, true, false, "", {}, todos },
        { "departamento con IVA incluido: el límite también con derecho", 1, V::Departamento, false,
            3, true, false, "", {}, "5 4 3" },
        { "departamento sin IVA incluido: el derecho quita el límite", 2, V::Departamento, false, 3,
            true, false, "", {}, todos },
        { "departamento en modo sociedad: con derecho sin límite", 1, V::Departamento, true, 3,
            true, false, "", {}, "5 3 2 1 A7" },
        { "departamento en modo sociedad, límite: dentro de los tres", 2, V::Departamento, true, 3,
            false, false, "", {}, "5 3" },
        { "apertura en modo sociedad los muestra todos", 1, V::Apertura, true, 0, false, false, "",
            {}, todos },
        { "fecha y hora: el último cerrado primero", 1, V::Apertura, false, 0, true, true, "", {},
            "2 5 4 3 1 A7" },
        { "fecha y hora con límite: orden de número", 1, V::Apertura, false, 3, false, true, "", {},
            "5 4 3" },
        { "fecha y hora sin IVA incluido: orden de número", 2, V::Departamento, false, 0, false,
            true, "", {}, todos },
        { "fecha y hora en modo sociedad: orden de número", 1, V::Apertura, true, 0, false, true,
            "", {}, todos },
        { "filtro 101 en cualquier sitio", 1, V::FiltroHabitacion, false, 0, false, false, "101",
            {}, "5 3 A7" },
        { "filtro vacío: las de habitación no nula", 2, V::FiltroHabitacion, false, 0, false, false,
            "", {}, todos },
        { "filtro con comodín", 1, V::FiltroHabitacion, false, 0, false, false, "1_1", {},
            "5 3 A7" },
        { "filtro dentro del límite", 1, V::FiltroHabitacion, false, 4, false, false, "0", {},
            "5 4 3" },
        { "filtro ignora la sociedad", 1, V::FiltroHabitacion, true, 0, false, false, "20", {},
            "4" },
        { "cabecera Hab.", 1, V::Cabecera, false, 0, false, false, "", OrdenCabecera::Habitacion,
            "1 4 3 5 A7 2" },
        { "cabecera MESA", 2, V::Cabecera, false, 0, false, false, "", OrdenCabecera::Mesa,
            "4 3 1 A7 2 5" },
        { "cabecera Total", 1, V::Cabecera, false, 0, false, false, "", OrdenCabecera::Total,
            "1 A7 3 4 2 5" },
        { "cabecera Total, f 0.10", 2, V::Cabecera, false, 0, false, false, "",
            OrdenCabecera::Total, "1 A7 3 4 2 5" },
        { "cabecera Total dentro del límite", 1, V::Cabecera, false, 3, false, false, "",
            OrdenCabecera::Total, "3 4 5" },
        { "cabecera Ticket", 1, V::Cabecera, true, 0, false, true, "", OrdenCabecera::Ticket,
            todos },
    };
    for (const Caso &c : casos) {
        OpcionesEmitidos o;
        o.variante = c.variante;
        o.departamento = c.dpto;
        // The factor must agree with the department's VAT mode: 1.10 stands for prices that hold
        // VAT, 0.10 for prices without it.
        o.figuraIva = c.dpto == 1 ? 1.10 : 0.10;
        o.sociedad = c.sociedad;
        o.limite = c.limite;
        o.verTodos = c.verTodos;
        o.ordenFechaHora = c.fechaHora;
        o.filtro = QString::fromUtf8(c.filtro);
        o.orden = c.orden;
        EXPECT_EQ(lista(o), c.esperado) << c.nombre;
    }
}

// With n = 50 no list shows a document below the fifty highest numbers.
TEST_P(ConsultaEmitidosTest, NoListShowsAFiftyFirstDocument)
{
    // The low numbers are made attractive to the sorts: 3, 6 and 9 have the high total and the
    // even ones the high room. A list that sorted before cutting would show them and fail.
    for (int n = 1; n <= 60; ++n)
        emitido(
            1, { n, 0, n % 2 ? "101" : "202", "1", n % 3 ? "1,00" : "9,00", 1, "1", n % 5 == 0 });
    // These loops make 96 combinations, each a statement of its own, so the limit is checked in
    // every shape the query takes here.
    for (auto v : { VarianteEmitidos::Apertura, VarianteEmitidos::Departamento,
             VarianteEmitidos::FiltroHabitacion, VarianteEmitidos::Cabecera })
        for (bool sociedad : { false, true })
            for (double f : { 0.10, 1.10, 0.0 })
                for (auto orden : { OrdenCabecera::Total, OrdenCabecera::Habitacion })
                    for (bool fechaHora : { false, true }) {
                        OpcionesEmitidos o;
                        o.variante = v;
                        o.departamento = 1;
                        o.figuraIva = f;
                        o.sociedad = sociedad;
                        o.limite = 50;
                        o.filtro = QStringLiteral("1");
                        o.orden = orden;
                        o.ordenFechaHora = fechaHora;
                        const SentenciaEmitidos s = ConsultaEmitidos(o);
                        auto filas = db().query(s.sql, s.valores);
                        ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
                        // Fewer than 50 is right where the filter or company mode removes some:
                        // filter "1" finds room 101 but not 202.
                        EXPECT_LE(filas->size(), 50);
                        // Of 60 documents the fifty highest are 11 to 60. The size alone would not
                        // notice a list of fifty wrong ones.
                        for (int i = 0; i < filas->size(); ++i)
                            EXPECT_GT(filas->value(i, QStringLiteral("N_Tiquet")).toInt(), 10)
                                << int(v) << sociedad << f;
                    }
}

// Delivery notes all carry number 0: among them the highest delivery note comes first, so a
// limited list keeps the newest ones, on both engines alike.
TEST_P(ConsultaEmitidosTest, DeliveryNotesGoNewestFirst)
{
    // The notes go in as 3, 1, 2, so neither insertion order nor its reverse gives the expected A3
    // A2 A1.
    emitido(1, { 1, 0, "", "4" });
    emitido(1, { 0, 3, "101", "9" });
    emitido(1, { 0, 1, "101", "1" });
    emitido(1, { 2, 0, "", "2" });
    emitido(1, { 0, 2, "101", "5" });
    struct Caso
    {
        VarianteEmitidos variante;
        int limite;
        const char *esperado;
    };
    // The filter again works inside the limit: with 4 the candidates are 2 1 A3 A2, and the two
    // tickets fall out because their room is empty.
    const Caso casos[] = { { VarianteEmitidos::Apertura, 0, "2 1 A3 A2 A1" },
        { VarianteEmitidos::Apertura, 4, "2 1 A3 A2" }, { VarianteEmitidos::Apertura, 3, "2 1 A3" },
        { VarianteEmitidos::FiltroHabitacion, 0, "A3 A2 A1" },
        { VarianteEmitidos::FiltroHabitacion, 4, "A3 A2" } };
    for (const Caso &c : casos) {
        OpcionesEmitidos o;
        o.variante = c.variante;
        o.departamento = 1;
        o.figuraIva = 1.10;
        o.limite = c.limite;
        o.filtro = QStringLiteral("101");
        EXPECT_EQ(lista(o), c.esperado) << int(c.variante) << " " << c.limite;
    }
}

// Total gains the department's rate unless its prices hold VAT; TotalG adds the slots, a Null
// one counting 0; both come back exactly.
TEST_P(ConsultaEmitidosTest, TotalsReadAsAmounts)
{
    struct Caso
    {
        int dpto;
        double f;
        const char *total;
    };
    const Caso casos[] = { { 1, 1.10, "10,00" }, { 2, 0.10, "11,00" }, { 3, 0.0, "10,00" } };
    for (const Caso &c : casos) {
        // Two lines of one document: 2 × 5,00 + 0 × 0,10 = 10,00. In department 2 the rate is
        // added, 10,00 × 1,10 = 11,00.
        emitido(c.dpto, { 9, 0, "", "1", "5,00", 2 }, 1);
        emitido(c.dpto, { 9, 0, "", "1", "0,10", 0 }, 2);
        // 0.1 + 0.2 + NULL must read 0,3000, though a plain SQL sum with NULL would be NULL.
        // Imp0Iva differs from Imp0 so that adding the wrong column would show. Without a WHERE
        // the update also touches the earlier departments' rows, which does no harm as they get
        // the same values.
        sql(QStringLiteral("UPDATE Tira SET Imp0 = 0.1, Imp0Iva = 0.11, Imp1 = 0.2, Imp2 = NULL"));
        OpcionesEmitidos o;
        o.departamento = c.dpto;
        o.figuraIva = c.f;
        const SentenciaEmitidos s = ConsultaEmitidos(o);
        auto filas = db().query(s.sql, s.valores);
        ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
        // The two lines must come back grouped as one document.
        ASSERT_EQ(filas->size(), 1);
        EXPECT_EQ(Importe::fromVariant(filas->value(0, QStringLiteral("Total")))->toString(2),
            QString::fromUtf8(c.total))
            << c.dpto;
        EXPECT_EQ(Importe::fromVariant(filas->value(0, QStringLiteral("TotalG")))->toString(4),
            QStringLiteral("0,3000"));
    }
}

// A quote or a backslash in the room filter is sought as itself on both engines.
TEST_P(ConsultaEmitidosTest, RoomFilterTakesQuotesAndBackslashes)
{
    emitido(2, { 1, 0, "O'10" });
    // The C++ literal stands for A\1. Beside it, room A1 is what a search would find if it took
    // the backslash as an escape.
    emitido(2, { 2, 0, "A\\1" });
    emitido(2, { 3, 0, "A1" });
    struct Caso
    {
        const char *filtro;
        int limite;
        const char *esperado;
    };
    // The filter \% is a backslash followed by a wildcard and finds document 2; were the percent
    // escaped, nothing would match. The limit of 5 tries the same search in the limited form of
    // the statement.
    const Caso casos[] = { { "'", 0, "1" }, { "\\", 0, "2" }, { "A\\1", 5, "2" }, { "\\%", 0, "2" },
        { "'; DROP TABLE Tira; --", 0, "" } };
    for (const Caso &c : casos) {
        OpcionesEmitidos o;
        o.variante = VarianteEmitidos::FiltroHabitacion;
        o.departamento = 2;
        o.figuraIva = 0.10;
        o.limite = c.limite;
        o.filtro = QString::fromUtf8(c.filtro);
        EXPECT_EQ(lista(o), c.esperado) << c.filtro;
    }
    // The last filter holds a whole statement as text; the three rows must still be there after
    // it.
    EXPECT_EQ(db().query(QStringLiteral("SELECT * FROM Tira"))->size(), 3);
}

// The painting rules: the first that holds decides the colours and the state text.
TEST(PintaEmitido, FirstRuleThatHoldsDecides)
{
    const QColor naranja(255, 128, 0), azul(173, 216, 230), ambar(255, 165, 0), tomate(255, 99, 71),
        blanco(Qt::white), negro(Qt::black);
    struct Caso
    {
        const char *nombre;
        QVariant n, s, t;
        bool fila; // every cell painted, not only the state cell
        QColor fondo, texto;
        const char *estado;
    };
    // The order of the rules shows where two could hold: an unsent delivery note with a negative
    // total is orange with "ERROR", not blue with "ROOM". A total of -0.01 is already negative,
    // 0.0 is not. A null state counts as not sent.
    const Caso casos[] = {
        { "negativo enviado", 4, 1, -3.0, true, naranja, blanco, "EXITO" },
        { "negativo sin enviar", 4, 0, -0.01, true, naranja, blanco, "ERROR" },
        { "albarán negativo sin enviar", 0, 0, -3.0, true, naranja, blanco, "ERROR" },
        { "albarán sin enviar", 0, 0, 20.0, true, azul, negro, "ROOM" },
        { "albarán con estado nulo", 0, QVariant(), 20.0, true, azul, negro, "ROOM" },
        { "albarán enviado", 0, 1, 20.0, false, ambar, negro, "EXITO" },
        { "ticket enviado", 3, 1, 0.0, false, ambar, negro, "EXITO" },
        { "ticket sin enviar", 3, 0, 12.0, false, tomate, blanco, "ERROR" },
        { "ticket con estado nulo", 3, QVariant(), 12.0, false, tomate, blanco, "ERROR" },
        { "total ilegible cuenta 0", 3, 1, QStringLiteral("x"), false, ambar, negro, "EXITO" },
    };
    for (const Caso &c : casos) {
        // The last argument says whether this is the state cell. With the state options left out,
        // a document counts as not cancelled and Verifactu as in use, hence "EXITO" and "ERROR".
        const PinturaEmitido estado = PintaEmitido(c.n, c.s, c.t, true);
        EXPECT_FALSE(estado.sencilla) << c.nombre;
        EXPECT_EQ(estado.fondo, c.fondo) << c.nombre;
        EXPECT_EQ(estado.texto, c.texto) << c.nombre;
        EXPECT_EQ(estado.estado, QString::fromLatin1(c.estado)) << c.nombre;
        // Any other cell of the row is painted only by the rules that colour the full row; under
        // the rest it stays plain.
        const PinturaEmitido otra = PintaEmitido(c.n, c.s, c.t, false);
        EXPECT_EQ(otra.sencilla, !c.fila) << c.nombre;
        if (c.fila) {
            EXPECT_EQ(otra.fondo, c.fondo) << c.nombre;
        }
    }
    // Without a document number nothing is painted, not even for a negative total.
    EXPECT_TRUE(PintaEmitido(QVariant(), 0, -5.0, true).sencilla);

    // A cancelled document is marked whatever its sending; without Verifactu nothing reads
    // "EXITO" or "ERROR".
    const QColor gris(192, 192, 192);
    struct Otro
    {
        const char *nombre;
        QVariant n, s, t;
        // The first flag marks the document as cancelled, the second says that Verifactu is in
        // use.
        EstadoEmitido e;
        bool sencilla; // the state cell
        QColor fondo;
        const char *estado;
    };
    // Cancelled wins over sent and unsent alike. Without Verifactu a negative document keeps its
    // orange but loses its text, a delivery note keeps "ROOM", and an ordinary ticket is left
    // plain.
    const Otro otros[] = {
        { "anulado", 3, 0, 12.0, { true, true }, false, gris, "ANULADO" },
        { "anulado sin Verifactu", 3, 1, 12.0, { true, false }, false, gris, "ANULADO" },
        { "ticket sin Verifactu", 3, 0, 12.0, { false, false }, true, QColor(), "" },
        { "negativo sin Verifactu", 4, 0, -3.0, { false, false }, false, naranja, "" },
        { "albarán sin Verifactu", 0, 0, 20.0, { false, false }, false, azul, "ROOM" },
    };
    for (const Otro &c : otros) {
        const PinturaEmitido p = PintaEmitido(c.n, c.s, c.t, true, c.e);
        EXPECT_EQ(p.sencilla, c.sencilla) << c.nombre;
        // A plain cell has no colour to compare; its row in the table holds only an empty QColor.
        if (!c.sencilla) {
            EXPECT_EQ(p.fondo, c.fondo) << c.nombre;
        }
        EXPECT_EQ(p.estado, QString::fromUtf8(c.estado)) << c.nombre;
    }
}

// The TEST_P cases run only through this instantiation. The painting test needs no database and is
// a plain TEST, so it runs without it.
KUZ_INSTANTIATE_DB_TEST(ConsultaEmitidosTest);

} // namespace
