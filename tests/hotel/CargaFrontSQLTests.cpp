// A payment posted to the hotel through the hotel database's procedures, against stand-ins
// that record every named argument: the reconciliation of the shares, the VAT band, the
// concepts, the folio, the refusals with their notices, the tips, the diversion, the posting
// log; and the lines posted one by one with their quantity.
#include "HotelFixture.h"

#include "hotel/CanalSQL.h"
#include "platform/db/Db.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using hotel::CargoFront;
using hotel::CargoLineaFront;
using hotel::EstadoApunte;
using hotel::ResultadoApunte;
using platform::Transaction;
using test::esperaArgs;
using test::eur;

namespace carga_front_sql_tests {

// Fixture for the postings made by stored procedure. The set-up lambdas get a CargaFrontSQL & and
// not the test's own class, so they work through these public wrappers; C++ would not let them use
// an inherited protected member through that reference.
class CargaFrontSQL : public test::HotelSqlTest
{
public:
    // For the cases' set-up steps.
    void ejecuta(const char *sentencias) { sql(QString::fromUtf8(sentencias)); }
    platform::Db &base() { return db(); }
};

// One procedure call that a case expects. args may list a few of the arguments: only those named
// are compared, and an empty list checks no argument.
struct LlamadaEsperada
{
    const char *funcion;
    std::vector<test::Esperado> args;
};

// One posting with its set-up and outcome. The calls and rows are compared by number and order, so
// an empty list means that none may appear, except for a Fallido case, where neither is read.
struct Caso
{
    const char *nombre;
    CargoFront cargo;
    // Runs inside the case's transaction, before the posting. The lambdas return void because
    // gtest's ASSERT macros need it.
    std::function<void(CargaFrontSQL &)> prepara;
    EstadoApunte estado;
    const char *aviso; // the link's own notice
    std::vector<LlamadaEsperada> llamadas;
    // A row starts with department, room, amount, food, drink, others and tips, and ends with
    // folio, item, concept and quantity: the tail 500|1001|RESM|1,00 is folio 500, item 1001 and
    // one unit of RESM.
    QStringList filas;
};

// Gives the nested braces of the tables a definite type, so that they are read as a list of
// Esperado and not matched against another vector constructor.
std::vector<test::Esperado> lista(std::initializer_list<test::Esperado> l)
{
    return l;
}

// The refusal of a site without PostgreSQL, with the owner's notice to follow.
::testing::AssertionResult refusaSinPostgreSQL(const ResultadoApunte &r)
{
    if (r.estado != EstadoApunte::Rechazado)
        return ::testing::AssertionFailure() << "estado " << int(r.estado);
    if (r.avisoEnlace != QStringLiteral("La conexión SQL con el hotel necesita PostgreSQL")
        || r.tituloEnlace != QStringLiteral("Error cargando a Front")
        || r.aviso != hotel::kAvisoApunteFront)
        return ::testing::AssertionFailure() << r.avisoEnlace.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace carga_front_sql_tests

using namespace carga_front_sql_tests;

// On SQLite every case is refused before anything is read.
TEST_P(CargaFrontSQL, EveryEdgeOfThePostingFrame)
{
    const auto sinNada = [](CargaFrontSQL &) {};
    // Only the pointer is captured, so the text must outlive the case; the string literals passed
    // here do.
    const auto con = [](const char *sentencias) {
        return [sentencias](CargaFrontSQL &t) { t.ejecuta(sentencias); };
    };
    // c is a copy, and only its tips change: 25.40 with tips of 2 still posts 25.4 as the ticket,
    // and the 2 goes in a second call under PROP.
    const auto conTips = [](CargoFront c, const char *tips) {
        c.tips = eur(tips);
        return c;
    };
    CargoFront tarde = cargo("25.40", "15", "10.40");
    // The blanks in front must not hide the shift: it still selects REST, the concept for Tarde,
    // where the plain charge gets RESM.
    tarde.turno = QStringLiteral("  Tarde");
    CargoFront sinHab = cargo("25.40", "15", "10.40");
    // A folio is found even without a room, which is why the refusal names folio 500, yet no
    // procedure is called.
    sinHab.habitacion.clear();
    CargoFront produccion = cargo("25.40", "15", "10.40");
    // The cases that use this flag also turn on lBotonTraspProduccion, and the department then
    // comes from ConceptoHotelDesvio.
    produccion.produccion = true;
    CargoFront ivaInc = cargo("25.40", "15", "10.40");
    // Reaches the procedure as pIMPINCLUIDO, which is false for the plain charge. Its case also
    // blanks both currency columns, and the posting falls back to EUR.
    ivaInc.ivaIncluido = true;
    CargoFront camarero = cargo("25.40", "15", "10.40");
    // Replaces user 2 as the one who posts. The name is cut by characters and not bytes: María
    // Lópe keeps ten characters although its accented letters take two bytes each in UTF-8.
    camarero.camarero = 3;

    // The food and drink shares are set against the amount at cents. 12.004 + 7.999 is 20.003,
    // which rounds to 20.00, so both go unchanged. 12 + 7.99 is a cent short and the drink becomes
    // 8; -12 and -8.01 are a cent over and the drink becomes -8. The others share is left out of
    // that sum: with 5 and 4.99 against 10 the drink becomes 5 although others holds 0.01. A
    // refund sends quantity -1 with positive amounts, while its row keeps the minus.
    const Caso casos[] = {
        { "25.40 split into food and drink", cargo("25.40", "15", "10.40"), sinNada,
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pID_FOLIO", 500 }, { "pCODIGOHOT", "1" }, { "pCODIGOCP", "RESM" },
                    { "pTEXTOFRA", "" }, { "pREGIMEN", "" }, { "pCANTIDAD", 1 },
                    { "pIMPORTE", 25.4 }, { "pFIJODESCUENTO", 0 }, { "pPORCTAX", 10 },
                    { "pIMPINCLUIDO", false }, { "pMONEDA", "EUR" }, { "pPAX", 2 },
                    { "pFECHA_VISUAL", "2026-03-14" }, { "pFECHA_CARGOAUT", "2026-03-14" },
                    { "pFECHA_HOTEL_CARGO", "2026-03-14" }, { "pTABLA", 0 }, { "pORIGEN", "KUZ" },
                    { "pID_DEPARTAMENTO", 1 }, { "pCODUSUARIO", "María Lópe" },
                    { "pID_USUARIO", 2 }, { "pNUMTICKET", 41 }, { "pMANUAL", false },
                    { "pCP_VENTA", true }, { "pCP_PRODUCCION", true }, { "pTIPO_ITEM", "C" },
                    { "pVISIBLE", true }, { "pVISIBLE_FRA", true }, { "pID_FOLIO_AGRUP", 0 },
                    { "pCODIGOCP_COMIDA", "RCOM" }, { "pIMPORTE_COMIDA", 15 },
                    { "pIMPUESTO_COMIDA", 10 }, { "pCODIGOCP_BEBIDA", "RBEB" },
                    { "pIMPORTE_BEBIDA", 10.4 }, { "pIMPUESTO_BEBIDA", 10 },
                    { "pCODIGOCP_OTROS", "" }, { "pIMPORTE_OTROS", 0 },
                    { "pIMPUESTO_OTROS", 10 } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "a refund goes as -1 with positive values", cargo("-25.40", "-15", "-10.40"), sinNada,
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pCANTIDAD", -1 }, { "pIMPORTE", 25.4 }, { "pIMPORTE_COMIDA", 15 },
                    { "pIMPORTE_BEBIDA", 10.4 } }) } },
            { "1|807|-25,40|-15,00|-10,40|0,00|0,00|1|500|1001|RESM|-1,00" } },
        { "no split", cargo("25.40", "15", "10.40"),
            con("UPDATE Departamentos SET NoDesglosaCBO = 1 WHERE IdDepartamento = 1"),
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pCODIGOCP_COMIDA", "" }, { "pIMPORTE_COMIDA", 0 },
                    { "pIMPUESTO_COMIDA", 10 }, { "pCODIGOCP_BEBIDA", "" },
                    { "pIMPORTE_BEBIDA", 0 }, { "pIMPUESTO_BEBIDA", 10 }, { "pCODIGOCP_OTROS", "" },
                    { "pIMPORTE_OTROS", 0 }, { "pIMPUESTO_OTROS", 10 }, { "pPORCTAX", 10 } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "shares that round to the amount stay", cargo("20", "12.004", "7.999"), sinNada,
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pIMPORTE_COMIDA", 12.004 }, { "pIMPORTE_BEBIDA", 7.999 } }) } },
            { "1|807|20,00|12,00|8,00|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "a cent short goes to the drink", cargo("20", "12", "7.99"), sinNada,
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo", lista({ { "pIMPORTE_BEBIDA", 8 } }) } },
            { "1|807|20,00|12,00|8,00|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "a refund a cent over", cargo("-20", "-12", "-8.01"), sinNada, EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pCANTIDAD", -1 }, { "pIMPORTE", 20 }, { "pIMPORTE_COMIDA", 12 },
                    { "pIMPORTE_BEBIDA", 8 } }) } },
            { "1|807|-20,00|-12,00|-8,00|0,00|0,00|1|500|1001|RESM|-1,00" } },
        { "food and drink a cent short of the amount", cargo("10", "5", "4.99", "0.01"), sinNada,
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pIMPORTE_BEBIDA", 5 }, { "pIMPORTE_OTROS", 0.01 },
                    { "pCODIGOCP_OTROS", "ROTR" } }) } },
            { "1|807|10,00|5,00|5,00|0,01|0,00|1|500|1001|RESM|1,00" } },
        { "no VAT band", cargo("25.40", "15", "10.40"),
            con("UPDATE TiposIva SET IVA0 = 0 WHERE DEPARTAMENTO = 1"), EstadoApunte::Rechazado,
            "El tipo de Iva : 0% no es correcto. Revise la configuración", {}, {} },
        { "no VAT band, tips only", cargo("0", "0", "0", "0", "2.50"),
            con("DELETE FROM TiposIva WHERE DEPARTAMENTO = 1"), EstadoApunte::Rechazado,
            "El tipo de Iva : 0% no es correcto. Revise la configuración", {}, {} },
        { "no business date", cargo("25.40", "15", "10.40"),
            [](CargaFrontSQL &t) { ASSERT_TRUE(test::GuionFechaHotel(t.base(), {}).ok()); },
            EstadoApunte::Rechazado, "No se ha podido leer la Fecha Hotel", {}, {} },
        { "tips alone", cargo("0", "0", "0", "0", "2.50"), sinNada, EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pCODIGOCP", "PROP" }, { "pCANTIDAD", 1 }, { "pIMPORTE", 2.5 },
                    { "pPORCTAX", 0 }, { "pIMPUESTO_COMIDA", 10 }, { "pCODIGOCP_COMIDA", "" },
                    { "pIMPORTE_COMIDA", 0 }, { "pID_USUARIO", 2 } }) } },
            { "1|807|0,00|0,00|0,00|0,00|2,50|1|500|1001|PROP|1,00" } },
        { "nothing to post", cargo("0"), sinNada, EstadoApunte::NadaQueApuntar, "", {}, {} },
        { "the ticket and its tips", conTips(cargo("25.40", "15", "10.40"), "2"), sinNada,
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo", lista({ { "pCODIGOCP", "RESM" }, { "pIMPORTE", 25.4 } }) },
                { "sp_folio_cargo",
                    lista({ { "pCODIGOCP", "PROP" }, { "pIMPORTE", 2 }, { "pCANTIDAD", 1 },
                        { "pIMPORTE_BEBIDA", 0 } }) } },
            { "1|807|25,40|15,00|10,40|0,00|2,00|1|500|1001|RESM|1,00",
                "1|807|25,40|15,00|10,40|0,00|2,00|1|500|1002|PROP|1,00" } },
        { "a refund's tips go negative", conTips(cargo("-25.40", "-15", "-10.40"), "2"), sinNada,
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo", lista({ { "pCANTIDAD", -1 } }) },
                { "sp_folio_cargo", lista({ { "pCANTIDAD", -1 }, { "pIMPORTE", -2 } }) } },
            { "1|807|-25,40|-15,00|-10,40|0,00|2,00|1|500|1001|RESM|-1,00",
                "1|807|-25,40|-15,00|-10,40|0,00|2,00|1|500|1002|PROP|-1,00" } },
        { "no folio", cargo("25.40", "15", "10.40"),
            [](CargaFrontSQL &t) { ASSERT_TRUE(test::GuionFolio(t.base(), 0).ok()); },
            EstadoApunte::Rechazado, "No se ha realizado el Cargo a Front al Folio 0", {}, {} },
        { "a shift with blanks picks its column", tarde, sinNada, EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo", lista({ { "pCODIGOCP", "REST" } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|REST|1,00" } },
        { "no concept for the shift", tarde,
            con("UPDATE Departamentos SET Codigo_FrontT = '' WHERE IdDepartamento = 1"),
            EstadoApunte::Rechazado, "Concepto Produccion no configurado", {}, {} },
        { "concept 0 with a folio posts", cargo("25.40", "15", "10.40"),
            con("UPDATE Departamentos SET Codigo_FrontM = '0' WHERE IdDepartamento = 1"),
            EstadoApunte::Apuntado, "", { { "sp_folio_cargo", lista({ { "pCODIGOCP", "0" } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|0|1,00" } },
        { "no room", sinHab, sinNada, EstadoApunte::Rechazado,
            "No se ha realizado el Cargo a Front al Folio 500", {}, {} },
        { "no item from the hotel", conTips(cargo("25.40", "15", "10.40"), "2"),
            [](CargaFrontSQL &t) {
                // Item 0 means that the hotel took nothing: the posting is refused without a link
                // notice, no row is logged, and the tips of 2 are not sent, as the single expected
                // call shows.
                ASSERT_TRUE(test::GuionItem(t.base(), QStringLiteral("0")).ok());
            },
            EstadoApunte::Rechazado, "",
            { { "sp_folio_cargo", lista({ { "pCODIGOCP", "RESM" } }) } }, {} },
        { "the tips item is not tested", conTips(cargo("25.40", "15", "10.40"), "2"),
            [](CargaFrontSQL &t) {
                // The answers are used in the order they are queued, 7 for the ticket and 0 for
                // its tips. Only the ticket's item decides the result, so the tips still get their
                // row, with item 0.
                ASSERT_TRUE(test::GuionItem(t.base(), QStringLiteral("7")).ok());
                ASSERT_TRUE(test::GuionItem(t.base(), QStringLiteral("0")).ok());
            },
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo", lista({}) }, { "sp_folio_cargo", lista({}) } },
            { "1|807|25,40|15,00|10,40|0,00|2,00|1|500|7|RESM|1,00",
                "1|807|25,40|15,00|10,40|0,00|2,00|1|500|0|PROP|1,00" } },
        { "the procedure fails", cargo("25.40", "15", "10.40"),
            [](CargaFrontSQL &t) {
                ASSERT_TRUE(test::GuionItem(t.base(), QStringLiteral("error:folio cerrado")).ok());
            },
            EstadoApunte::Fallido, "No se ha podido cargar en el Front Office: folio cerrado", {},
            {} },
        { "production goes to its department", produccion,
            [](CargaFrontSQL &t) {
                // With the production flag on the charge, this switch sends the posting to the
                // department in ConceptoHotelDesvio. It becomes 2 here, so the concepts change
                // too: BARM for RESM and BCOM for RCOM.
                Param.lBotonTraspProduccion = 1;
                t.ejecuta(
                    "UPDATE Departamentos SET ConceptoHotelDesvio = 2 WHERE IdDepartamento = 1");
            },
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pID_DEPARTAMENTO", 2 }, { "pCODIGOCP", "BARM" },
                    { "pCODIGOCP_COMIDA", "BCOM" }, { "pPORCTAX", 10 } }) } },
            { "2|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|BARM|1,00" } },
        { "production by shift without its department", produccion,
            [](CargaFrontSQL &t) {
                Param.lBotonTraspProduccion = 1;
                // With concepts taken by shift, a destination of 0 does not fall back to
                // department 1: the posting stops before any call.
                t.ejecuta("UPDATE Departamentos SET CogeConceptoHotelTurno = 1, "
                          "ConceptoHotelDesvio = 0 WHERE IdDepartamento = 1");
            },
            EstadoApunte::Rechazado, "Concepto Produccion no configurado", {}, {} },
        { "concepts by shift", cargo("25.40", "15", "10.40"),
            con("UPDATE Departamentos SET CogeConceptoHotelTurno = 1 WHERE IdDepartamento = 1;"
                "INSERT INTO Conceptos_Hotel_Turno (CODIGOHOT, Turno, IdDepartamento, "
                "Concepto_Comida, Concepto_Bebida, Concepto_Otros, Concepto_Tips) VALUES "
                "('1', 'Mañana', 1, 'MCOM', 'MBEB', 'MOTR', 'MTIP')"),
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pCODIGOCP_COMIDA", "MCOM" }, { "pCODIGOCP_BEBIDA", "MBEB" } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "another hotel on an external server", cargo("25.40", "15", "10.40"),
            [](CargaFrontSQL &t) {
                // Both switches together choose sp_folio_cargo_externo; DesvioPMS alone keeps
                // sp_folio_cargo and still sends hotel 7, as the next case shows.
                DesvioPMS = true;
                terminal::DesvioServerPMS = true;
                CodHotelDesvioPMS = QStringLiteral("7");
                // A day earlier than the 14th that the other postings carry, so pFECHA_VISUAL
                // shows that the date was read from the external source.
                ASSERT_TRUE(test::GuionFechaHotel(t.base(), QDate(2026, 3, 13), true).ok());
            },
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo_externo",
                lista({ { "pCODIGOHOT", "7" }, { "pFECHA_VISUAL", "2026-03-13" } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "another hotel on this server", cargo("25.40", "15", "10.40"),
            [](CargaFrontSQL &) {
                DesvioPMS = true;
                CodHotelDesvioPMS = QStringLiteral("7");
            },
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pCODIGOHOT", "7" }, { "pFECHA_VISUAL", "2026-03-14" } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "VAT included without a destination currency", ivaInc,
            con("UPDATE Departamentos SET Moneda = '', MonedaDestino = NULL "
                "WHERE IdDepartamento = 1"),
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo", lista({ { "pMONEDA", "EUR" }, { "pIMPINCLUIDO", true } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "the request's waiter, cut to 10", camarero,
            con("UPDATE Personal SET Nombre = 'Jorge Martín Sánchez' WHERE IdCodPersonal = 3"),
            EstadoApunte::Apuntado, "",
            { { "sp_folio_cargo",
                lista({ { "pCODUSUARIO", "Jorge Mart" }, { "pID_USUARIO", 3 } }) } },
            { "1|807|25,40|15,00|10,40|0,00|0,00|1|500|1001|RESM|1,00" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case works in its own transaction, and the rollback at the end takes back its table
        // changes, recorded calls and rows. The expected lists rely on it: a first new item is
        // 1001 every time.
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        // On SQLite the set-up is skipped too, since the refusal must not depend on it: the same
        // notice is expected for each charge, even the one with nothing to post.
        if (!isPostgres()) {
            EXPECT_TRUE(refusaSinPostgreSQL(hotel::CargaFront(db(), c.cargo)));
            EXPECT_TRUE(filas().isEmpty());
            continue;
        }
        c.prepara(*this);
        const ResultadoApunte r = hotel::CargaFront(db(), c.cargo);
        EXPECT_EQ(int(r.estado), int(c.estado)) << r.motivo.toStdString();
        EXPECT_EQ(r.avisoEnlace.toStdString(), c.aviso);
        // Notice and title go together: one is empty exactly when the other is.
        EXPECT_EQ(r.tituloEnlace.toStdString(),
            QString::fromUtf8(c.aviso).isEmpty() ? "" : "Error cargando a Front");
        if (!r.ok()) {
            EXPECT_EQ(
                r.aviso.toStdString(), "No se ha podido efectuar el apunte en Front Office...");
            EXPECT_EQ(r.titulo.toStdString(), "Error de apunte en FRONT");
        }
        // An error raised in a PostgreSQL transaction blocks its later statements until a
        // rollback, so after a Fallido the calls and rows are not read.
        if (r.estado != EstadoApunte::Fallido) {
            const auto llamadas = test::LlamadasHotel(db());
            // Must stop on a difference, because the loop uses the same index in both lists.
            ASSERT_EQ(llamadas.size(), c.llamadas.size());
            for (size_t i = 0; i < llamadas.size(); ++i) {
                EXPECT_EQ(llamadas[i].funcion.toStdString(), c.llamadas[i].funcion);
                for (const auto &e : c.llamadas[i].args)
                    esperaArgs(llamadas[i].args, { e });
            }
            // Joined into one text, so that a missing row, an extra one or a changed order fails
            // in a single comparison.
            EXPECT_EQ(filas().join(u'\n').toStdString(), c.filas.join(u'\n').toStdString());
        }
        t.rollback();
        // These globals live outside the database, so the rollback does not reach them; left on, a
        // diversion would carry over into the next case.
        DesvioPMS = false;
        terminal::DesvioServerPMS = false;
        CodHotelDesvioPMS.clear();
        Param.lBotonTraspProduccion = 0;
    }
}

// With the SQL link off, the program's own link queues the posting as before.
TEST_P(CargaFrontSQL, WithoutTheSwitchThePostingIsQueued)
{
    // Turns the SQL link off and the offline mode on. One row with ProcesarSQL = 1 then stands for
    // the posting, which counts as Apuntado whichever the database.
    lActivaConexionFrontSQL = false;
    Param.lActivaModoOffline = 1;
    const ResultadoApunte r = hotel::CargaFront(db(), cargo("25.40", "15", "10.40"));
    EXPECT_EQ(int(r.estado), int(EstadoApunte::Apuntado));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront "
                                    "WHERE ProcesarSQL = 1")),
        1);
    // The recorded calls are asked for on PostgreSQL only, since SQLite has no stored procedures.
    if (isPostgres()) {
        EXPECT_TRUE(test::LlamadasHotel(db()).empty());
    }
}

namespace {

// Builds a line whose precio and comida are per unit, while tips are for the whole line: 2 units
// at 4 with tips of 1 post quantity 2 at 4, then a single 1.
CargoLineaFront linea(
    double unidades, const char *precio, const char *comida, const char *tips = "0")
{
    CargoLineaFront l;
    l.dptoCargo = 1;
    l.turno = QStringLiteral("Mañana");
    l.documento = 41;
    l.habitacion = QStringLiteral("807");
    l.comensales = 2;
    l.unidades = unidades;
    l.precio = eur(precio);
    l.comida = eur(comida);
    l.tips = eur(tips);
    l.dpto = 1;
    l.dptoVista = 1;
    l.camareroVista = 2;
    return l;
}

} // namespace

// A line posted on its own: whole units go as the quantity with the amounts per unit; a
// fraction posts the line's amount once; no item means no row and no tips; a line of 0 still
// posts its tips.
TEST_P(CargaFrontSQL, LinesCarryTheirQuantity)
{
    struct CasoLinea
    {
        const char *nombre;
        CargoLineaFront linea;
        const char *item; // the procedure's answer, "" for a new item
        EstadoApunte estado;
        std::vector<LlamadaEsperada> llamadas;
        QStringList filas;
    };
    // Whole units keep their sign in the quantity: -3 at 2.50 goes as -3 with 2.5, and its row
    // holds -2,50 with -3,00. A fraction is multiplied out and posted once: 0.5 x 10 is 5, and 1.5
    // x 0.35 is 0.525, which rounds up to 0.53. Item 0 gives one call and no row, though that line
    // has tips of 1.
    const CasoLinea casos[] = {
        { "three units", linea(3, "2.50", "2.50"), "", EstadoApunte::Apuntado,
            { { "sp_folio_cargo",
                lista({ { "pCANTIDAD", 3 }, { "pIMPORTE", 2.5 }, { "pIMPORTE_COMIDA", 2.5 } }) } },
            { "1|807|2,50|2,50|0,00|0,00|0,00|1|500|1001|RESM|3,00" } },
        { "three units returned", linea(-3, "2.50", "2.50"), "", EstadoApunte::Apuntado,
            { { "sp_folio_cargo",
                lista({ { "pCANTIDAD", -3 }, { "pIMPORTE", 2.5 }, { "pIMPORTE_COMIDA", 2.5 } }) } },
            { "1|807|-2,50|-2,50|0,00|0,00|0,00|1|500|1001|RESM|-3,00" } },
        { "half a unit", linea(0.5, "10", "10"), "", EstadoApunte::Apuntado,
            { { "sp_folio_cargo",
                lista({ { "pCANTIDAD", 1 }, { "pIMPORTE", 5 }, { "pIMPORTE_COMIDA", 5 } }) } },
            { "1|807|5,00|5,00|0,00|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "one and a half", linea(1.5, "0.35", "0.35"), "", EstadoApunte::Apuntado,
            { { "sp_folio_cargo", lista({ { "pCANTIDAD", 1 }, { "pIMPORTE", 0.53 } }) } },
            { "1|807|0,53|0,53|0,00|0,00|0,00|1|500|1001|RESM|1,00" } },
        { "no item", linea(1, "10", "10", "1"), "0", EstadoApunte::Rechazado,
            { { "sp_folio_cargo", lista({ { "pIMPORTE", 10 } }) } }, {} },
        { "a line of 0 with tips", linea(1, "0", "0", "1.50"), "", EstadoApunte::Apuntado,
            { { "sp_folio_cargo",
                lista({ { "pCODIGOCP", "PROP" }, { "pCANTIDAD", 1 }, { "pIMPORTE", 1.5 } }) } },
            { "1|807|0,00|0,00|0,00|0,00|1,50|1|500|1001|PROP|1,00" } },
        { "a line and its tips", linea(2, "4", "4", "1"), "", EstadoApunte::Apuntado,
            { { "sp_folio_cargo", lista({ { "pCANTIDAD", 2 }, { "pIMPORTE", 4 } }) },
                { "sp_folio_cargo", lista({ { "pCANTIDAD", 1 }, { "pIMPORTE", 1 } }) } },
            { "1|807|4,00|4,00|0,00|0,00|1,00|1|500|1001|RESM|2,00",
                "1|807|4,00|4,00|0,00|0,00|1,00|1|500|1002|PROP|1,00" } },
    };
    for (const CasoLinea &c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaction t(db());
        ASSERT_TRUE(t.active());
        if (!isPostgres()) {
            EXPECT_TRUE(refusaSinPostgreSQL(hotel::CargaFrontMesa(db(), c.linea)));
            continue;
        }
        if (*c.item) {
            ASSERT_TRUE(test::GuionItem(db(), QString::fromLatin1(c.item)).ok());
        }
        const ResultadoApunte r = hotel::CargaFrontMesa(db(), c.linea);
        EXPECT_EQ(int(r.estado), int(c.estado)) << r.motivo.toStdString();
        const auto llamadas = test::LlamadasHotel(db());
        ASSERT_EQ(llamadas.size(), c.llamadas.size());
        for (size_t i = 0; i < llamadas.size(); ++i)
            for (const auto &e : c.llamadas[i].args)
                esperaArgs(llamadas[i].args, { e });
        EXPECT_EQ(filas().join(u'\n').toStdString(), c.filas.join(u'\n').toStdString());
        t.rollback();
    }
}

// A procedure past [Hotel] TiempoMaximo is cut short: a failure with its notice, no row, and
// the connection still serves.
TEST_P(CargaFrontSQL, AProcedurePastItsTimeOutFails)
{
    // The limit without a setting of its own. The second reading gives 1 from the file just
    // written, so the value must not be kept from the first call.
    EXPECT_EQ(hotel::TiempoMaximoHotel(), 10);
    test::writeIni("[Orbanza]\r\n[Hotel]\r\nTiempoMaximo=1\r\n");
    EXPECT_EQ(hotel::TiempoMaximoHotel(), 1);
    if (!isPostgres())
        return;
    ASSERT_TRUE(test::GuionItem(db(), QStringLiteral("sleep:5")).ok());
    // Declared outside the block, since the transaction has to end before the rows and the setting
    // can be queried: PostgreSQL refuses statements after a cancelled one until then.
    ResultadoApunte r;
    {
        Transaction t(db());
        r = hotel::CargaFront(db(), cargo("25.40", "15", "10.40"));
    }
    EXPECT_EQ(int(r.estado), int(EstadoApunte::Fallido));
    EXPECT_EQ(r.avisoEnlace.toStdString(),
        "No se ha podido cargar en el Front Office: el hotel no ha contestado en 1 s");
    EXPECT_TRUE(filas().isEmpty());
    // The limit must not stay on the connection, or later queries unrelated to the hotel would be
    // cut as well. 0 is PostgreSQL's value for no limit, and reading it also shows that the
    // connection answers.
    auto ahora = db().scalar(QStringLiteral("SELECT current_setting('statement_timeout')"));
    ASSERT_TRUE(ahora.ok());
    EXPECT_EQ(ahora->toString().toStdString(), "0");
}

KUZ_INSTANTIATE_DB_TEST(CargaFrontSQL);
