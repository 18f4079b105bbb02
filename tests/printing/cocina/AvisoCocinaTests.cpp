// The kitchen notice of one line: seven notices with their own layouts, the line on those its
// product names, kitchen printer 1 always and with the units negated, the buzzer on the
// all-items printers, a printer that does not answer leaving its notice queued, and the box
// once at the end.
#include "printing/cocina/AvisoCocina.h"

#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ColaComandas.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/ProgramaAnota.h"
#include "support/PuertoCerrado.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace aviso_cocina_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::printing::ContextoComanda;
using kuz::printing::LineaAviso;
using kuz::printing::PeticionAviso;
using kuz::printing::ResultadoAviso;
using kuz::test::operator""_b;

// The form in which respondeDialogos notes the closing box, title and text joined. Tests compare
// the whole list of dialogs with it, so an extra box or an unexpected question fails them too.
const QString kCaja = QStringLiteral("KUZ: Aviso a Cocina");

// The notices as the kitchen reads them, line by line.
const QByteArray kTitulo = "\x1b\x72\x01\x1b\x21\x28"
                           " **** ANULACION ****"
                           "\x1b\x21\x00\x1b\x72\x00\r\n"_b;
const QByteArray kBlanco = "\r\n"_b;
const QByteArray kDoble = QByteArray(33, '=') + "\r\n";
const QByteArray kRaya = QByteArray(33, '-') + "\r\n";
// Date, time, waiter, table and diners come from the clock set in SetUp, the Personal row and
// mesa14(), so a change there must be made here too. The literals are split because a hex escape
// swallows every hex digit after it: "\x00Camarero" would take the "Ca" and "\x3b14" the "14". The
// zero bytes need _b, since a plain C string ends at the first one.
const QByteArray kCabecera = "\x1b\x72\x01\x1b\x21\x28"
                             "  Dpto: Restaurante"
                             "\x1b\x21\x00\x1b\x72\x00\r\n"
                             "\x1b\x72\x00"
                             " Fecha: 20/12/2026  Hora:00:05:09\r\n"
                             "\x1b\x72\x00"
                             "Camarero: Ana\r\n"
                             "\x1b\x72\x00"
                             "Mesa: \x1b\x21\x3b"
                             "14\x1b\x21\x00   Paxs: \x1b\x21\x3b"
                             "3\x1b\x21\x00\r\n"_b
    + kRaya;
const QByteArray kPie = "\x1b\x72\x01\x1b\x21\x28"
                        "   Mesa/Hab: 14"
                        "\x1b\x21\x00\x1b\x72\x00\r\n"
                        "\x1b\x72\x00"_b
    + QByteArray(33, '=') + "\r\n\x1d\x56\x42\x00\r\n"_b;

// Names the layouts, not the printers. K1 to K4 belong to the department's Impresora2 to
// Impresora5, T1 to T3 to ImpresoraTodo1 to ImpresoraTodo3. Impresora6 has no value here because
// no notice goes to it.
enum Destino { K1, K2, K3, K4, T1, T2, T3 };

// One destination's notice around its handheld and item lines.
QByteArray nota(Destino d, const QByteArray &cuerpo = {})
{
    // The layouts share their blocks and differ in small ways: K2 puts a double rule before the
    // header, K3 puts it on top, and T1 is K2 without the second title. An empty body still gives
    // a full notice, which is what kitchen printer 1 gets when the product is not routed to it.
    switch (d) {
    case K1:
        return kTitulo + kBlanco + kCabecera + kTitulo + cuerpo + kRaya + kPie;
    case K2:
        return kTitulo + kBlanco + kDoble + kCabecera + kTitulo + cuerpo + kRaya + kPie;
    case K3:
        return kDoble + kTitulo + kBlanco + kCabecera + kTitulo + cuerpo + kRaya + kPie;
    case K4:
        // Like K2, but with two dashed rules after the lines instead of one.
        return kTitulo + kBlanco + kDoble + kCabecera + kTitulo + cuerpo + kRaya + kRaya + kPie;
    case T1:
        return kTitulo + kBlanco + kDoble + kCabecera + cuerpo + kRaya + kPie;
    // The second and third all-items notices share one layout, which carries no cancellation title
    // at all.
    case T2:
    case T3:
        return kDoble + kCabecera + cuerpo + kRaya + kPie;
    }
    return {};
}

// The item line: ESC ! 24, the units in three columns and the description (CP850, its NUL),
// ESC ! 0.
QByteArray plato(const QByteArray &unidades3, const QByteArray &descripcion)
{
    // The caller pads the units to three characters; nothing here does it. With " -3" and
    // kCroquetas the visible text is " -3 Croquetas de jamón", and the zero byte sits between the
    // description and the closing ESC ! 0.
    return "\x1b\x21\x18"_b + unidades3 + ' ' + descripcion + "\x00\x1b\x21\x00\r\n"_b;
}

const QByteArray kCroquetas = "Croquetas de jam\xa2n"_b; // "ó" in CP850
// The buzzer is expected as a print job of its own, so it stands as a separate entry in a
// printer's list, not as the first byte of a notice.
const QByteArray kPitido = "\x07"_b;

// Department 1 with its seven notice printers (and a fifth kitchen printer the notice never
// uses), waiter 2 and the products, each routed its own way.
class AvisoCocina : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        cIDKuz = QStringLiteral("T1");
        // The starting point for the tests: client switch on, fixed printers off, no buzzer, no
        // preview. Tests that need something else change Param themselves.
        Param.lPiraxe = QStringLiteral("0");
        Param.lMulbre = QStringLiteral("1");
        Param.lPitidoComandas = QStringLiteral("0");
        Param.lTest = QStringLiteral("0");
        // The headers are compared byte for byte, so the time must stand still. Five past midnight
        // also checks the leading zeros: 00:05:09.
        Clock::set(QDateTime(QDate(2026, 12, 20), QTime(0, 5, 9)));
        // Some names carry a port after a semicolon and some don't, on either side. Product 102
        // says 'Cocina' and the slot 'Cocina;COM2', product 104 says 'Barra;COM3' and the slot
        // 'Barra'; both pairs must match, so what follows the semicolon has no part in the
        // comparison. The copy counts are above one on purpose for these tests: a notice is still
        // expected once per printer.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora2, Impresora3, "
            "Impresora4, Impresora5, Impresora6, ImpresoraTodo1, ImpresoraTodo2, "
            "ImpresoraTodo3, CopiasImpCocina, nCopiasCocina1, nCopiasCocina2) VALUES "
            "(1, 'Restaurante', 'Sala;COM1', 'Cocina;COM2', 'Postres', 'Barra', 'Horno', "
            "'Pase', 'Terraza', 'Office;LPT1', 3, 2, 2);"
            "INSERT INTO Configuracion (SecPitido) VALUES ('7');"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana');"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Impresora1, "
            "Impresora2, Impresora3, Impresora4) VALUES "
            "(1, 101, 'Croquetas de jamón', 'Sala;COM1', NULL, NULL, NULL),"
            "(1, 102, 'Ensalada mixta', 'Cocina', NULL, NULL, NULL),"
            "(1, 103, 'Pulpo', NULL, 'Terraza', NULL, NULL),"
            "(1, 104, 'Entrecot', 'Postres', 'Barra;COM3', 'Pase', 'Sala'),"
            "(1, 105, 'Agua', NULL, NULL, NULL, NULL),"
            "(1, 106, 'Flan', 'sala', NULL, NULL, NULL),"
            "(1, 107, 'Tarta', 'Horno', NULL, NULL, 'Office'),"
            "(1, 108, 'Solomillo de buey con salsa de foie y trufa', 'Sala', NULL, NULL, "
            "NULL);"));
        enruta(QStringLiteral("0"));
        // Both lists are handed over while still empty. A test sets respuestas later and reads
        // dialogos after the call, so the script works on these members themselves and they must
        // outlive it.
        test::respondeDialogos(dialogos, respuestas);
    }
    void TearDown() override
    {
        // The script works on the fixture's lists and the printer routes lead into its temporary
        // folder, so both are cleared before the fixture is destroyed. The base class comes last,
        // mirroring SetUp.
        Modal::script({});
        RawPrinter::shared().configure({});
        resetProcessState();
        DbTest::TearDown();
    }

    // Every printer spools into a folder of its own round, `sala` aside when given.
    void enruta(const QString &ronda, const QString &sala = {})
    {
        // trabajos() reads this folder, so calling enruta again also starts an empty record: jobs
        // of earlier rounds stay on disk but are no longer seen.
        m_ronda = carpeta.filePath(ronda);
        std::vector<std::pair<QString, QString>> rutas;
        if (!sala.isEmpty())
            rutas.emplace_back(QStringLiteral("Sala"), sala);
        rutas.emplace_back(QStringLiteral("*"), QStringLiteral("spool:") + m_ronda);
        RawPrinter::shared().configure(rutas);
    }
    // Every printer that got a job this round, with its jobs in the order they came.
    std::map<QString, QList<QByteArray>> trabajos() const
    {
        std::map<QString, QList<QByteArray>> out;
        // A printer's folder is there only once it has received a job. A printer that got nothing
        // therefore has no key, and a round without paper gives an empty map.
        for (const QString &impresora : QDir(m_ronda).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            out[impresora] = test::trabajosEnCola(QDir(m_ronda).filePath(impresora));
        return out;
    }
    int enCola()
    {
        // Counts the rows of every printer. A notice that was delivered leaves none behind, so
        // zero means nothing is waiting.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ColaComandas")).value().toInt();
    }

    // The waiter is given by code: "2" becomes "Ana" in the header through the Personal row
    // inserted in SetUp.
    static ContextoComanda mesa14()
    {
        ContextoComanda c;
        c.dpto = 1;
        c.departamento = QStringLiteral("Restaurante");
        c.mesa = QStringLiteral("14");
        c.camarero = QStringLiteral("2");
        c.comensales = QStringLiteral("3");
        return c;
    }
    // Filled by position: units, category, product, and the caller's own text. That text is unlike
    // any catalogue description, so a notice shows which of the two it printed: the item line
    // takes the catalogue's, the handheld line this one.
    static LineaAviso linea(int producto, double unidades = 3)
    {
        return { unidades, 1, producto, QStringLiteral("Texto de la pantalla") };
    }
    static PeticionAviso anulacion(const QString &origen = {}, bool caja = true)
    {
        return { printing::kAvisoAnulacion, QStringLiteral("14"), caja, origen };
    }

    QTemporaryDir carpeta;
    QString m_ronda;
    QStringList dialogos;
    QList<bool> respuestas;
};

// Which notices go where, byte for byte: the product's printers against the department's
// slots (device names, letter case counting), the client switch, the fixed kitchen printers,
// the buzzer and the origin.
TEST_P(AvisoCocina, EachNoticeReachesItsPrinterByTheProductsRouting)
{
    using Trabajos = std::map<QString, QList<QByteArray>>;
    struct Caso
    {
        const char *nombre;
        int producto;
        const char *mulbre;
        const char *piraxe;
        const char *pitido;
        // The handheld line appears for kOrigenPDA alone; the case with "pda" in small letters
        // expects a notice without it.
        QString origen;
        bool caja;
        const char *ajuste; // SQL for the case, undone after it
        // The complete set of printers with their jobs in order, so a printer missing here must
        // not have received anything.
        Trabajos esperados;
        // Department printers in the order they were sent to, which is not always where the paper
        // came out. With the fixed printers on, "Sala" is listed although the jobs land in Cuarto
        // Frío and Impresora Cocina.
        QStringList enviados;
    };
    const QByteArray menos3 = " -3"_b, tres = "  3"_b;
    const QString sala = QStringLiteral("Sala"), pase = QStringLiteral("Pase");
    const QString cuartoFrio = QStringLiteral("Cuarto Frío");
    const QString cocina = QStringLiteral("Impresora Cocina");
    // Product 104 shows the routing best. It names Postres, Barra, Pase and Sala in that order,
    // which are the slots K3, K4, T1 and K1. The notices still leave in the order of the
    // department's slots: Pase, Sala, Postres, Barra. Which of the product's four columns holds a
    // name makes no difference, only whether the name is there.
    const Caso casos[] = {
        { "routed to kitchen printer 1: its units negated", 101, "1", "0", "0", {}, true, "",
            { { sala, { nota(K1, plato(menos3, kCroquetas)) } } }, { sala } },
        { "routed to kitchen printer 2 only: printer 1 without the line, 2 with it as stored", 102,
            "1", "0", "0", {}, true, "",
            { { sala, { nota(K1) } },
                { QStringLiteral("Cocina"), { nota(K2, plato(tres, "Ensalada mixta"_b)) } } },
            { sala, QStringLiteral("Cocina") } },
        { "client switch off: printer 1 on the fixed printers, printer 2 not sent", 102, "0", "1",
            "0", {}, true, "", { { cuartoFrio, { nota(K1) } }, { cocina, { nota(K1) } } },
            { sala } },
        { "second all-items printer only: the buzzer before it, the first not sent", 103, "1", "0",
            "1", {}, true, "",
            { { sala, { nota(K1) } },
                { QStringLiteral("Terraza"), { kPitido, nota(T2, plato(tres, "Pulpo"_b)) } } },
            { QStringLiteral("Terraza"), sala } },
        { "four printers from the handheld, no box: all-items first, then kitchen 1 to 4", 104, "1",
            "0", "0", printing::kOrigenPDA, false, "",
            { { pase, { nota(T1, plato(tres, "Entrecot"_b)) } },
                { sala,
                    { nota(K1,
                        "\x1b\x21\x18"
                        "3 Texto de la pantalla\x1b\x21\x00\r\n"_b
                            + plato(menos3, "Entrecot"_b)) } },
                { QStringLiteral("Postres"), { nota(K3, plato(tres, "Entrecot"_b)) } },
                { QStringLiteral("Barra"), { nota(K4, plato(tres, "Entrecot"_b)) } } },
            { pase, sala, QStringLiteral("Postres"), QStringLiteral("Barra") } },
        { "fixed printers: the all-items notice before printer 1's, the buzzer on its own", 104,
            "0", "1", "1", {}, true, "",
            { { pase, { kPitido } },
                { cuartoFrio,
                    { nota(T1, plato(tres, "Entrecot"_b)),
                        nota(K1, plato(menos3, "Entrecot"_b)) } },
                { cocina,
                    { nota(T1, plato(tres, "Entrecot"_b)),
                        nota(K1, plato(menos3, "Entrecot"_b)) } } },
            { pase, sala } },
        { "a product naming no printer", 105, "1", "0", "0", {}, true, "",
            { { sala, { nota(K1) } } }, { sala } },
        { "letter case counts", 106, "1", "0", "0", {}, true, "", { { sala, { nota(K1) } } },
            { sala } },
        { "no notice for a fifth kitchen printer; the origin is exactly PDA", 107, "1", "0", "0",
            QStringLiteral("pda"), true, "",
            { { sala, { nota(K1) } },
                { QStringLiteral("Office"), { nota(T3, plato(tres, "Tarta"_b)) } } },
            { QStringLiteral("Office"), sala } },
        { "an empty all-items slot never matches an empty product printer", 103, "1", "0", "0", {},
            true, "UPDATE Departamentos SET ImpresoraTodo1 = ''",
            { { sala, { nota(K1) } },
                { QStringLiteral("Terraza"), { nota(T2, plato(tres, "Pulpo"_b)) } } },
            { QStringLiteral("Terraza"), sala } },
        { "no kitchen printer 1: nothing goes there, the box still closes the notice", 101, "1",
            "0", "0", {}, true, "UPDATE Departamentos SET Impresora2 = NULL", {}, {} },
    };
    int ronda = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new folder for each case, starting at "1" because SetUp has already used "0".
        enruta(QString::number(++ronda));
        dialogos.clear();
        Param.lMulbre = QString::fromLatin1(c.mulbre);
        Param.lPiraxe = QString::fromLatin1(c.piraxe);
        Param.lPitidoComandas = QString::fromLatin1(c.pitido);
        // An empty string means no adjustment: its first character is the terminating zero.
        if (*c.ajuste)
            sql(QString::fromLatin1(c.ajuste));
        const auto r
            = printing::AvisoCocina(db(), mesa14(), linea(c.producto), anulacion(c.origen, c.caja));
        // Puts back the two columns that an adjustment may have changed, with the values of SetUp.
        // It runs after every case, since writing the same values again does no harm, and it must
        // follow SetUp if those names change.
        sql(QStringLiteral("UPDATE Departamentos SET Impresora2 = 'Sala;COM1', "
                           "ImpresoraTodo1 = 'Pase'"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        // True means the product was found in the catalogue, even when it names no printer, as
        // with product 105.
        EXPECT_TRUE(r->producto);
        EXPECT_EQ(r->enviados, c.enviados);
        EXPECT_TRUE(r->pendientes.isEmpty());
        const Trabajos vistos = trabajos();
        // The loop below looks up just the expected printers, so this comparison of sizes is what
        // catches a job on a printer that should have had none.
        EXPECT_EQ(vistos.size(), c.esperados.size());
        for (const auto &[impresora, esperados] : c.esperados) {
            SCOPED_TRACE(impresora.toStdString());
            const auto it = vistos.find(impresora);
            // Stops here because the iterator is dereferenced next; the size check after it
            // protects the indexing in the same way.
            ASSERT_NE(it, vistos.end());
            ASSERT_EQ(it->second.size(), esperados.size());
            for (qsizetype i = 0; i < esperados.size(); ++i)
                EXPECT_EQ(it->second[i], esperados[i]) << it->second[i].toStdString();
        }
        // Comparing the whole list also shows that no printer error or retry question came up
        // along the way.
        EXPECT_EQ(dialogos, c.caja ? QStringList { kCaja } : QStringList {});
        EXPECT_EQ(enCola(), 0);
    }

    // Neither the client switch nor the fixed printers: kitchen printer 1 is still sent to,
    // prints nothing and asks; Cancelar leaves it, and the box follows.
    enruta(QStringLiteral("apagados"));
    dialogos.clear();
    Param.lMulbre = Param.lPiraxe = QStringLiteral("0");
    // Product 102 also names Cocina, but with the client switch off that printer is not tried, so
    // Sala alone is pending. There is one retry question and no "not available" message, unlike
    // with a printer that is down.
    const auto r = printing::AvisoCocina(db(), mesa14(), linea(102), anulacion());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->pendientes, QStringList { QStringLiteral("Sala") });
    EXPECT_TRUE(trabajos().empty());
    EXPECT_EQ(dialogos, (QStringList { test::kReintentar, kCaja }));
}

// Three units routed to kitchen printer 1, whose printer is down: Aceptar tries again,
// Cancelar leaves the notice queued with its bytes; "Aviso a Cocina" closes the call once.
// When the printer answers, the queue prints exactly that notice.
TEST_P(AvisoCocina, ANoticeThePrinterDoesNotTakeStaysQueued)
{
    // Supplies a local port that nobody listens on, so a connection to it fails as with a printer
    // switched off. It stays in scope until the end of the test.
    const test::PuertoCerrado apagada;
    const quint16 puerto = apagada.puerto();
    enruta(QStringLiteral("caida"), QStringLiteral("tcp://127.0.0.1:%1").arg(puerto));
    // True is Aceptar and false is Cancelar, used in order. That makes two attempts, each with its
    // "not available" message and its question, and then the closing box: five dialogs in all.
    respuestas = { true, false };

    const auto r = printing::AvisoCocina(db(), mesa14(), linea(101), anulacion());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(r->enviados.isEmpty());
    EXPECT_EQ(r->pendientes, QStringList { QStringLiteral("Sala") });
    EXPECT_EQ(dialogos,
        (QStringList { test::kNoDisponible, test::kReintentar, test::kNoDisponible,
            test::kReintentar, kCaja }));

    const QByteArray k1 = nota(K1, plato(" -3"_b, kCroquetas));
    // Checks the item line against bytes written out by hand, so a mistake in plato() cannot hide
    // by being on both sides of a comparison.
    EXPECT_TRUE(k1.contains("\x1b\x21\x18 -3 Croquetas de jam\xa2n\x00\x1b\x21\x00\r\n"_b));
    auto filas = db().query(
        QStringLiteral("SELECT Impresora, Copias, CopiasHechas, Datos FROM ColaComandas"));
    ASSERT_TRUE(filas.ok());
    ASSERT_EQ(filas->size(), 1);
    const QSqlRecord &f = filas->at(0);
    EXPECT_EQ(f.value(0).toString(), QStringLiteral("Sala"));
    // One copy, although the department row asks for three and two.
    EXPECT_EQ(f.value(1).toInt(), 1);
    EXPECT_EQ(f.value(2).toInt(), 0);
    // The queue row holds the finished bytes, so the later attempt prints exactly these without
    // building the notice again.
    EXPECT_EQ(f.value(3).toByteArray(), k1);

    // Sala is left out this time, so it falls under the general route and spools to a folder like
    // the rest. The queued row is the same one; just the way to the printer has changed.
    enruta(QStringLiteral("vuelta"));
    dialogos.clear();
    EXPECT_TRUE(printing::ReintentaComandas());
    EXPECT_EQ(
        trabajos(), (std::map<QString, QList<QByteArray>> { { QStringLiteral("Sala"), { k1 } } }));
    // The row goes once it has printed, so another retry would not print the notice twice.
    EXPECT_EQ(enCola(), 0);
    EXPECT_TRUE(dialogos.isEmpty());
}

// A dish still queued for kitchen printer 1 reaches it before the notice that cancels it.
TEST_P(AvisoCocina, APendingDishGoesBeforeItsCancellation)
{
    const QByteArray pedido = "\x1b\x21\x18  3 Croquetas de jam\xa2n\x00\x1b\x21\x00\r\n"_b;
    // Puts the dish in the queue directly, as an order that had not printed yet. The bytes passed
    // last are what must come out of the printer.
    ASSERT_TRUE(printing::EncolaComanda(db(), QStringLiteral("Sala"), QStringLiteral("Orbanza"),
        QDir::temp().filePath(QStringLiteral("KUZ-comanda-pendiente.tmp")), 1, pedido)
                    .ok());
    const auto r = printing::AvisoCocina(db(), mesa14(), linea(101), anulacion());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // The order inside the list is the point: the dish first, then its cancellation. The other way
    // round, the kitchen would cook a dish already cancelled.
    EXPECT_EQ(trabajos(),
        (std::map<QString, QList<QByteArray>> {
            { QStringLiteral("Sala"), { pedido, nota(K1, plato(" -3"_b, kCroquetas)) } } }));
    EXPECT_EQ(enCola(), 0);
    EXPECT_EQ(dialogos, QStringList { kCaja });
}

// From the handheld: 1.5 units in the default number form with the caller's text cut to 28,
// the catalogue's 43-character description cut to 28 on the item line, rounded to whole units
// there, and no box.
TEST_P(AvisoCocina, TheHandheldLineAndLongTextsAreCutTo28)
{
    const auto r = printing::AvisoCocina(db(), mesa14(),
        { 1.5, 1, 108, QStringLiteral("Solomillo de buey con salsa de foie y trufa (pantalla)") },
        anulacion(printing::kOrigenPDA, false));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // The cut falls right after "salsa", and the trailing space is the 28th character. The units
    // differ between the lines: 1.5 stays "1,5" with a decimal comma on the handheld line, while
    // the item line negates and rounds it to " -2". The handheld line also has no zero byte after
    // its text.
    const QByteArray cuerpo = "\x1b\x21\x18"
                              "1,5 Solomillo de buey con salsa \x1b\x21\x00\r\n"_b
        + plato(" -2"_b, "Solomillo de buey con salsa "_b);
    EXPECT_EQ(trabajos(),
        (std::map<QString, QList<QByteArray>> {
            { QStringLiteral("Sala"), { nota(K1, cuerpo) } } }));
    EXPECT_TRUE(dialogos.isEmpty());
}

// lTest "1": the seven notices open in the editor before any is sent; none is left behind.
TEST_P(AvisoCocina, TheTestPreviewOpensTheSevenNotices)
{
    const QString salida = carpeta.filePath(QStringLiteral("editor.out"));
    const QString editor = test::programaQueAnotaArgumentos(salida);
    test::writeIni(QStringLiteral("[Programas]\r\nEditor=%1\r\n").arg(editor).toUtf8());
    Param.lTest = QStringLiteral("1");

    const auto r = printing::AvisoCocina(db(), mesa14(), linea(102), anulacion());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // The preview does not change the routing: seven notices are opened, but product 102 still
    // goes to the same two printers.
    EXPECT_EQ(r->enviados, (QStringList { QStringLiteral("Sala"), QStringLiteral("Cocina") }));

    QStringList abiertos;
    // The editor is a separate process and may write its paths after the call has returned, so the
    // file is read again every 20 ms, for about four seconds at most.
    for (int i = 0; i < 200 && abiertos.size() < 7; ++i) {
        QThread::msleep(20);
        QFile f(salida);
        if (f.open(QIODevice::ReadOnly))
            abiertos = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Seven openings of one file would also satisfy the loop; without duplicates the count proves
    // seven different notices.
    abiertos.removeDuplicates();
    EXPECT_EQ(abiertos.size(), 7) << abiertos.join(u' ').toStdString();
    for (const QString &ruta : abiertos)
        EXPECT_FALSE(QFile::exists(ruta)) << ruta.toStdString();
    EXPECT_EQ(trabajos().size(), size_t(2));
}

// What the notice refuses, and a product gone from the catalogue: nothing printed, queued or
// shown (but the refusal the caller reports).
TEST_P(AvisoCocina, BadInputPrintsNothing)
{
    struct Caso
    {
        const char *nombre;
        LineaAviso linea;
        int dpto;
        const char *ajuste;
        // An asterisk asks for the common prefix alone, for the case where the rest of the message
        // comes from the database.
        QString error; // empty: no failure
    };
    const QString prefijo = QStringLiteral("No se ha podido enviar el aviso a cocina: ");
    // The case that drops the queue table has to stay last, because its adjustment is not undone
    // and any case after it would run without a queue.
    const Caso casos[] = {
        { "a product not in the catalogue ends at once", linea(999), 1, "", {} },
        { "units that are not a number", linea(101, std::nan("")), 1, "",
            prefijo + QStringLiteral("las unidades de la línea no son un número") },
        { "infinite units", linea(101, HUGE_VAL), 1, "",
            prefijo + QStringLiteral("las unidades de la línea no son un número") },
        { "a department that does not exist", linea(101), 9, "",
            prefijo + QStringLiteral("no existe el departamento 9") },
        { "a queue that cannot be written", linea(101), 1,
            "DROP INDEX IX_ColaComandas_IDKuz; DROP TABLE ColaComandas;", QStringLiteral("*") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (*c.ajuste)
            sql(QString::fromLatin1(c.ajuste));
        ContextoComanda cabecera = mesa14();
        cabecera.dpto = c.dpto;
        const auto r = printing::AvisoCocina(db(), cabecera, c.linea, anulacion());
        if (c.error.isEmpty()) {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            // An unknown product is not an error: the call succeeds, and this flag is how the
            // caller learns that there was nothing to cancel.
            EXPECT_FALSE(r->producto);
            EXPECT_TRUE(r->enviados.isEmpty());
        } else if (c.error == u"*") {
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(r.error().startsWith(prefijo)) << r.error().toStdString();
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error(), c.error);
        }
        // The cases share one folder and one list of dialogs without clearing them, which works
        // because both must remain empty from the first case to the last.
        EXPECT_TRUE(trabajos().empty());
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
        EXPECT_TRUE(QDir::temp().entryList({ QStringLiteral("KUZ-aviso-*") }).isEmpty());
    }
}

// Paper goes after the commit: inside a transaction still open on its connection the notice
// refuses, and queues nothing.
TEST_P(AvisoCocina, NoNoticeInsideAnOpenTransaction)
{
    Transaction t(db());
    // Without a transaction really open, the refusal below would prove nothing.
    ASSERT_TRUE(t.active());
    const auto r = printing::AvisoCocina(db(), mesa14(), linea(101), anulacion());
    t.rollback();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(),
        QStringLiteral("No se ha podido enviar el aviso a cocina: Ya hay una transacción abierta "
                       "en esta conexión"));
    EXPECT_TRUE(trabajos().empty());
    EXPECT_EQ(enCola(), 0);
    EXPECT_TRUE(dialogos.isEmpty());
}

// GoogleTest runs TEST_P cases only once their suite is instantiated, so without this line none of
// the tests above would execute.
KUZ_INSTANTIATE_DB_TEST(AvisoCocina);

} // namespace aviso_cocina_tests
