// The kitchen key's send: lines routed to the nine tickets, lines grouped for the kitchen, one
// claim per line that two terminals cannot both win, and tickets that a printer refuses kept
// pending until it answers.
#include "printing/cocina/EnvioCocina.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ColaComandas.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using kuz::test::kReintentar;

namespace {

const char *const kNombres[] = { "P", "K1", "K2", "K3", "K4", "K5", "T1", "T2", "T3" };

// "K2 T1 T2* T3 | todo 1": the tickets that got rows (a "*" for each highlighted row), and
// the all-items count.
std::string describe(const RepartoComanda &r)
{
    QStringList partes;
    for (int i : { 0, 1, 2, 3, 4, 5, 6, 7, 8 }) {
        const auto &filas = r.filas[size_t(i)];
        if (filas.empty())
            continue;
        QString p = QString::fromLatin1(kNombres[i]);
        if (filas.size() > 1)
            p += u'x' + QString::number(filas.size());
        for (const FilaComanda &f : filas)
            if (f.resaltada)
                p += u'*';
        partes << p;
    }
    if (partes.isEmpty())
        partes << QStringLiteral("-");
    return (partes.join(u' ') + QStringLiteral(" | todo %1").arg(r.lineas[6])).toStdString();
}

LineaComanda linea(std::initializer_list<const char *> impresoras, bool pred = false)
{
    LineaComanda l;
    l.id = 1;
    l.imprimeCocina = true;
    l.enviaPredCocina = pred;
    l.texto = l.textoCocina = QStringLiteral("Entrecot");
    l.unidades = 1;
    l.orden = 1;
    size_t i = 0;
    for (const char *p : impresoras)
        l.impresoras[i++] = QString::fromUtf8(p);
    return l;
}

// The department: default and kitchen 1 "Sala", kitchen 2 to 5 "Cocina", "Postres", "Barra",
// "Horno"; all-items "Pase", "Cocina", "Terraza".
ImpresorasComanda impresoras()
{
    ImpresorasComanda imp;
    imp.predeterminada = QStringLiteral("Sala");
    imp.cocina = { QStringLiteral("Sala"), QStringLiteral("Cocina"), QStringLiteral("Postres"),
        QStringLiteral("Barra"), QStringLiteral("Horno") };
    imp.todo = { QStringLiteral("Pase"), QStringLiteral("Cocina"), QStringLiteral("Terraza") };
    return imp;
}

TEST(ReparteComanda, EachLineReachesTheTicketsOfItsPrinters)
{
    struct Caso
    {
        const char *nombre;
        LineaComanda linea;
        bool resaltar;
        const char *tickets;
    };
    LineaComanda bebida = linea({ "Cocina" });
    bebida.imprimeCocina = false;
    LineaComanda enviada = linea({ "Cocina" });
    enviada.impreso = true;
    const Caso casos[] = {
        { "a kitchen line", linea({ "Cocina" }), false, "K2 T1 T2 T3 | todo 1" },
        { "a line naming no printer still reaches the all-items tickets", linea({}), false,
            "T1 T2 T3 | todo 1" },
        { "the default printer instead of its own", linea({ "Cocina", "Postres" }, true), false,
            "P T1 T2 T3 | todo 1" },
        { "one printer named twice, one ticket", linea({ "Barra", "", "", "", "", "Barra" }), false,
            "K4 T1 T2 T3 | todo 1" },
        { "the default printer's device is kitchen ticket 1", linea({ "Sala" }), false,
            "K1 T1 T2 T3 | todo 1" },
        { "several kitchen tickets", linea({ "Postres", "Horno" }), false,
            "K3 K5 T1 T2 T3 | todo 1" },
        { "not a kitchen product", bebida, false, "- | todo 0" },
        { "already sent", enviada, false, "- | todo 0" },
        { "highlighted on its first printer's ticket", linea({ "Cocina" }), true,
            "K2 T1 T2* T3 | todo 1" },
        { "a second printer among the first two all-items: plain, not counted",
            linea({ "Horno", "Pase" }), true, "K5 T1 T2 T3 | todo 0" },
        { "the third all-items printer as second printer: not written",
            linea({ "Barra", "Terraza" }), true, "K4 | todo 0" },
        { "no printer: nothing with highlighting", linea({}), true, "- | todo 0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(describe(ReparteComanda({ c.linea }, impresoras(), c.resaltar)), c.tickets);
    }

    // With an all-items printer not set, a line naming no printer is not "its" line.
    ImpresorasComanda sinTodo3 = impresoras();
    sinTodo3.todo[2].clear();
    EXPECT_EQ(describe(ReparteComanda({ linea({}) }, sinTodo3, true)), "- | todo 0");
    // Counts add up over the lines; highlighted lines count once per ticket they stand out on.
    EXPECT_EQ(
        describe(ReparteComanda(
            { linea({ "Pase" }), linea({ "Cocina" }), linea({ "Barra" }) }, impresoras(), true)),
        "K2 K4 T1x2* T2x2* T3x2 | todo 2");
}

LineaComanda plato(qlonglong id, const char *texto, double unidades = 1)
{
    LineaComanda l = linea({ "Sala" });
    l.id = id;
    l.secuencia = int(id);
    l.codigo = int(id % 10);
    l.texto = l.textoCocina = QString::fromUtf8(texto);
    l.unidades = unidades;
    return l;
}
LineaComanda mensaje(qlonglong id, qlonglong origen, const char *texto)
{
    LineaComanda l = plato(id, texto);
    l.esMensaje = true;
    l.idOrigen = origen;
    l.codigo = 0;
    l.desc = l.texto;
    return l;
}

// Equal dishes print as one line with their units; a message of the group's later dish follows
// the group and stays tied to it on the kitchen ticket.
TEST(AgrupaLineasComanda, EqualLinesPrintOnceAndMessagesFollowTheirDish)
{
    LineaComanda entrecot1 = plato(11, "Entrecot");
    LineaComanda merluza = plato(12, "Merluza", 0.5);
    LineaComanda entrecot2 = plato(13, "Entrecot", 2);
    entrecot2.codigo = entrecot1.codigo;
    std::vector<LineaComanda> lineas = { entrecot1, merluza, entrecot2,
        mensaje(14, 13, "poco hecho"), plato(15, "Merluza", 0.5), mensaje(16, 12, "sin sal") };
    lineas[4].codigo = merluza.codigo;
    const auto grupos = AgrupaLineasComanda(lineas);

    QStringList vistos;
    for (const LineaComanda &l : grupos)
        vistos << QStringLiteral("%1 %2 #%3<%4")
                      .arg(l.unidades)
                      .arg(l.texto)
                      .arg(l.id)
                      .arg(l.idOrigen);
    EXPECT_EQ(vistos,
        (QStringList { QStringLiteral("3 Entrecot #11<0"), QStringLiteral("1 poco hecho #14<11"),
            QStringLiteral("1 Merluza #12<0"), QStringLiteral("1 sin sal #16<12") }));

    const RepartoComanda reparto = ReparteComanda(grupos, impresoras(), false);
    const QByteArray ticket = FicheroComanda(TipoComanda::Cocina1, {}, reparto.filas[1], {});
    const QByteArray atado("\x1b\x21\x18"
                           "3 Entrecot\x00\x1b\x21\x00\r\n"
                           "     \x1b\x21\x00\x1b\x72\x00"
                           "1 poco hecho\x1b\x21\x00\r\n",
        47);
    EXPECT_TRUE(ticket.contains(atado)) << ticket.toStdString();
}

// A department with its printers spooled into a folder of the test's own, and a table.
class EnvioCocina : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        cIDKuz = QStringLiteral("T1");
        Param.lPiraxe = QStringLiteral("0");
        Param.lMulbre = QStringLiteral("1");
        Param.lMuestraAtributosGrid = QStringLiteral("1");
        Param.lAgrupaComandaCocina = QStringLiteral("0");
        Param.lPitidoComandas = QStringLiteral("0");
        Param.lBloqueoMesasAbiertas = 0;
        Param.lTest = QStringLiteral("0");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora2, Impresora3, "
            "Impresora4, ImpresoraTodo1, CopiasImpCocina) VALUES (1, 'Restaurante', "
            "'Sala;COM1', 'Cocina;COM2', 'Postres', 'Pase', 1);"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana');"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, ImprimeCocina, "
            "EnviaPredCocina, Impresora1) VALUES "
            "(1, 101, 'Ensalada mixta', 1, 0, 'Cocina;COM2'), (1, 102, 'Croquetas', 1, 0, "
            "'Cocina'), (2, 201, 'Entrecot', 1, 0, 'Cocina'), (4, 401, 'Flan', 1, 0, 'Postres'), "
            "(5, 501, 'Agua', 0, 0, NULL);"));
        enruta();
        test::respondeDialogos(dialogos, respuestas, [this] {
            if (alPreguntar)
                alPreguntar();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
        resetProcessState();
        DbTest::TearDown();
    }

    void enruta(const QString &cocina = {})
    {
        RawPrinter::shared().configure(
            { { QStringLiteral("Cocina"),
                  cocina.isEmpty() ? QStringLiteral("spool:") + carpeta.filePath("Cocina")
                                   : cocina },
                { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    }
    QList<QByteArray> trabajos(const QString &impresora)
    {
        return test::trabajosEnCola(carpeta.filePath(impresora));
    }
    // A line of table "14"; `seq` also orders the lines.
    void reserva(int seq, int cat, int cod, int orden, double unidades = 1, int esMensaje = 0,
        qlonglong origen = 0, const QString &desc = {})
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                             "Secuencia, Categoria, Codigo, Orden, Unidades, "
                                             "Importe, Edo, Camarero, EsMensaje, ID_Origen, "
                                             "\"Desc\") VALUES (1, '14', ?, ?, ?, ?, ?, 5, "
                                             "'Abierta', 2, ?, ?, ?)"),
                            { seq, cat, cod, orden, unidades, esMensaje, origen,
                                desc.isEmpty() ? QVariant() : QVariant(desc) })
                        .ok());
    }
    ContextoComanda mesa14() const
    {
        ContextoComanda c;
        c.dpto = 1;
        c.departamento = QStringLiteral("Restaurante");
        c.mesa = QStringLiteral("14");
        c.camarero = QStringLiteral("2");
        c.comensales = QStringLiteral("3");
        return c;
    }
    QList<int> sinEnviar()
    {
        QList<int> out;
        auto r = db().query(QStringLiteral("SELECT Secuencia FROM TiraAbierta WHERE lImpreso = 0 "
                                           "ORDER BY Secuencia"));
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : *r)
            out << f.value(0).toInt();
        return out;
    }
    int pendientes() { return ComandasPendientes().valueOr(-1); }

    QTemporaryDir carpeta;
    QStringList dialogos;
    QList<bool> respuestas;
    std::function<void()> alPreguntar;
};

const QString kEnviada = QStringLiteral("Envio de comanda...: Comanda Enviada");

// Two dishes of course 1 and one of course 2 on kitchen ticket 2: a course line before the
// first and before the third. Every line is marked, the drink too; the all-items printer gets
// its ticket; a second press finds nothing to send and says nothing.
TEST_P(EnvioCocina, TheCoursesOfTheTableOnKitchenTicketTwo)
{
    reserva(1, 1, 101, 1, 2);
    reserva(2, 1, 102, 1);
    reserva(3, 5, 501, 0);
    reserva(4, 2, 201, 2);
    const ResultadoComanda r = EnviaComandaCocina(mesa14());
    EXPECT_TRUE(r.enviada);
    EXPECT_TRUE(r.pendientes.isEmpty());
    EXPECT_EQ(dialogos, QStringList { kEnviada });
    EXPECT_TRUE(sinEnviar().isEmpty());
    EXPECT_EQ(pendientes(), 0);

    const auto cocina = trabajos(QStringLiteral("Cocina"));
    ASSERT_EQ(cocina.size(), 1);
    const QByteArray &t = cocina[0];
    const QByteArray orden1("*******  Orden:  1  *******\r\n\x1b\x21\x18  2 Ensalada mixta", 48);
    const QByteArray orden2("*******  Orden:  2  *******\r\n\x1b\x21\x18  1 Entrecot", 42);
    EXPECT_TRUE(t.contains(orden1)) << t.toStdString();
    EXPECT_TRUE(t.contains(orden2)) << t.toStdString();
    EXPECT_EQ(t.count("Orden:"), 2);
    EXPECT_LT(t.indexOf("Croquetas"), t.indexOf(orden2));
    EXPECT_FALSE(t.contains("Agua"));
    EXPECT_TRUE(t.contains("Camarero: Ana"));
    EXPECT_EQ(trabajos(QStringLiteral("Pase")).size(), 1);
    EXPECT_TRUE(trabajos(QStringLiteral("Sala")).isEmpty());

    dialogos.clear();
    EXPECT_FALSE(EnviaComandaCocina(mesa14()).enviada);
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(trabajos(QStringLiteral("Cocina")).size(), 1);
}

// Kitchen tickets 2 and 3 set to one printer: a dish routed to it prints there once, on one
// ticket; a dish of another printer keeps its own ticket.
TEST_P(EnvioCocina, TwoKitchenTicketsOnOnePrinterPrintADishOnce)
{
    sql(QStringLiteral("UPDATE Departamentos SET Impresora4 = 'Cocina', Impresora5 = 'Postres'; "
                       "UPDATE Productos SET Impresora1 = 'Postres', Impresora2 = 'Cocina' WHERE "
                       "IdProducto = 401;"));
    reserva(1, 2, 201, 1);
    reserva(2, 4, 401, 1);
    const ResultadoComanda r = EnviaComandaCocina(mesa14());
    EXPECT_TRUE(r.enviada);
    EXPECT_TRUE(sinEnviar().isEmpty());

    const auto cocina = trabajos(QStringLiteral("Cocina"));
    ASSERT_EQ(cocina.size(), 1);
    EXPECT_EQ(cocina[0].count("Entrecot"), 1) << cocina[0].toStdString();
    EXPECT_EQ(cocina[0].count("Flan"), 1) << cocina[0].toStdString();
    const auto postres = trabajos(QStringLiteral("Postres"));
    ASSERT_EQ(postres.size(), 1);
    EXPECT_EQ(postres[0].count("Flan"), 1);
    EXPECT_FALSE(postres[0].contains("Entrecot"));
}

// What stops the send: without the client switches (the grouped and one-colour tickets' too) or
// a table nothing is marked or said.
TEST_P(EnvioCocina, VariantsAndSwitchesThatStopTheSend)
{
    reserva(1, 1, 101, 1);
    struct Caso
    {
        const char *nombre;
        std::function<void()> ajusta;
        QStringList dialogos;
    };
    const Caso casos[] = {
        { "grouped ticket, switches off",
            [] {
                Param.lMuestraAtributosGrid = QStringLiteral("0");
                Param.lMulbre = QStringLiteral("0");
            },
            {} },
        { "one-colour ticket, switches off",
            [this] {
                sql(QStringLiteral("UPDATE Departamentos SET ImpComanda1Color = 1"));
                Param.lMulbre = QStringLiteral("0");
            },
            {} },
        { "client switch off", [] { Param.lMulbre = QStringLiteral("0"); }, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TerminalParams guardados = Param;
        dialogos.clear();
        c.ajusta();
        EXPECT_FALSE(EnviaComandaCocina(mesa14()).enviada);
        Param = guardados;
        sql(QStringLiteral("UPDATE Departamentos SET ImpComanda1Color = 0"));
        EXPECT_EQ(dialogos, c.dialogos);
        EXPECT_EQ(sinEnviar(), QList<int> { 1 });
    }
    ContextoComanda sinMesa = mesa14();
    sinMesa.mesa.clear();
    EXPECT_FALSE(EnviaComandaCocina(sinMesa).enviada);
    EXPECT_EQ(sinEnviar(), QList<int> { 1 });
    EXPECT_TRUE(trabajos(QStringLiteral("Cocina")).isEmpty());
}

// The kitchen printer is a TCP printer that is off: Aceptar, Aceptar, Cancelar asks three
// times, the ticket stays queued with its lines claimed and the confirmation names the printer;
// the other tickets went. Once it answers, the next send prints the pending ticket once, then
// its own; nothing is pending after.
TEST_P(EnvioCocina, AGivenUpTicketIsPendingAndPrintsOnceWhenThePrinterAnswers)
{
    QTcpServer impresora;
    ASSERT_TRUE(impresora.listen(QHostAddress::LocalHost, 0));
    const quint16 puerto = impresora.serverPort();
    impresora.close();
    enruta(QStringLiteral("tcp://127.0.0.1:%1").arg(puerto));

    reserva(1, 1, 101, 1);
    respuestas = { true, true, false };
    const ResultadoComanda r = EnviaComandaCocina(mesa14());
    EXPECT_TRUE(r.enviada);
    EXPECT_EQ(r.pendientes, QStringList { QStringLiteral("Cocina") });
    EXPECT_EQ(dialogos.count(kReintentar), 3) << dialogos.join(u'|').toStdString();
    EXPECT_EQ(dialogos.last(),
        QStringLiteral("Envio de comanda...: Comanda no enviada a: Cocina. Queda pendiente."));
    EXPECT_EQ(pendientes(), 1);
    EXPECT_TRUE(sinEnviar().isEmpty());
    EXPECT_EQ(trabajos(QStringLiteral("Pase")).size(), 1);

    ASSERT_TRUE(impresora.listen(QHostAddress::LocalHost, puerto));
    QList<QByteArray> recibidos;
    QObject::connect(&impresora, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = impresora.nextPendingConnection()) {
            const qsizetype n = recibidos.size();
            recibidos << QByteArray();
            QObject::connect(
                s, &QTcpSocket::readyRead, [&, s, n] { recibidos[n] += s->readAll(); });
        }
    });
    reserva(2, 2, 201, 2);
    dialogos.clear();
    EXPECT_TRUE(EnviaComandaCocina(mesa14()).pendientes.isEmpty());
    // The printer's check before each job is a connection that sends nothing.
    auto trabajosRecibidos = [&] {
        QList<QByteArray> out;
        for (const QByteArray &r : recibidos)
            if (r.endsWith(QByteArray("\x1d\x56\x42\x00\r\n", 6)))
                out << r;
        return out;
    };
    for (int i = 0; i < 100 && trabajosRecibidos().size() < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    recibidos = trabajosRecibidos();
    ASSERT_EQ(recibidos.size(), 2);
    EXPECT_TRUE(recibidos[0].contains("Ensalada mixta"));
    EXPECT_FALSE(recibidos[0].contains("Entrecot"));
    EXPECT_TRUE(recibidos[1].contains("Entrecot"));
    EXPECT_FALSE(recibidos[1].contains("Ensalada"));
    EXPECT_EQ(dialogos, QStringList { kEnviada });
    EXPECT_EQ(pendientes(), 0);
}

// Two terminals send one table at the same moment, many rounds: every dish is claimed by one
// of them and reaches the queue once.
TEST_P(EnvioCocina, TwoTerminalsSendingOneTablePrintEachDishOnce)
{
    constexpr int kRondas = 8;
    const char *platos[] = { "Ensalada", "Croquetas", "Entrecot", "Flan" };
    for (int i = 0; i < 12; ++i)
        reserva(i + 1, i % 4 == 3 ? 4 : (i % 4 == 2 ? 2 : 1),
            i % 4 == 3 ? 401 : (i % 4 == 2 ? 201 : 101 + i % 2), 1, 1, 0, 0,
            QStringLiteral("%1 %2").arg(QLatin1String(platos[i % 4])).arg(i + 1));
    const auto datos = LeeDatosComanda(mesa14());
    ASSERT_TRUE(datos.ok()) << datos.error().toStdString();
    std::barrier salida(2);
    QStringList fallos[2];
    std::vector<qlonglong> reclamadas[2];
    auto terminal = [&](int t) {
        Db suya;
        if (!database().open(suya).ok())
            fallos[t] << suya.lastError().describe();
        for (int i = 0; i < kRondas; ++i) {
            salida.arrive_and_wait();
            const auto p = PreparaComanda(suya, mesa14(), *datos);
            if (!p.ok())
                fallos[t] << p.error();
            else
                reclamadas[t].insert(reclamadas[t].end(), p->lineas.begin(), p->lineas.end());
            salida.arrive_and_wait();
            if (t == 0 && i + 1 < kRondas)
                (void)suya.exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 0"));
            salida.arrive_and_wait();
        }
        suya.close();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();
    EXPECT_TRUE(fallos[0].isEmpty()) << fallos[0].join(u'\n').toStdString();
    EXPECT_TRUE(fallos[1].isEmpty()) << fallos[1].join(u'\n').toStdString();
    EXPECT_EQ(reclamadas[0].size() + reclamadas[1].size(), size_t(12 * kRondas));

    // Each dish in exactly one queued ticket per round, over all the tickets of each printer.
    auto filas = db().query(QStringLiteral("SELECT Impresora, Datos FROM ColaComandas"));
    ASSERT_TRUE(filas.ok());
    QHash<QString, QByteArray> porImpresora;
    for (const QSqlRecord &f : *filas)
        porImpresora[f.value(0).toString()] += f.value(1).toByteArray();
    for (int i = 0; i < 12; ++i) {
        const QByteArray texto
            = QStringLiteral(" %1 %2").arg(QLatin1String(platos[i % 4])).arg(i + 1).toLatin1()
            + '\0';
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(porImpresora.value(QStringLiteral("Pase")).count(texto), kRondas);
        const QString cocina = i % 4 == 3 ? QStringLiteral("Postres") : QStringLiteral("Cocina");
        EXPECT_EQ(porImpresora.value(cocina).count(texto), kRondas);
    }
    auto ficheros = db().query(QStringLiteral("SELECT DISTINCT Fichero FROM ColaComandas"));
    ASSERT_TRUE(ficheros.ok());
    for (const QSqlRecord &f : *ficheros)
        QFile::remove(f.value(0).toString());
}

// A failure inside the claim marks nothing and queues nothing: the send tells it.
TEST_P(EnvioCocina, AFailureInsideTheClaimMarksNothing)
{
    reserva(1, 1, 101, 1);
    reserva(2, 2, 201, 2);
    // The queue cannot take the tickets.
    sql(QStringLiteral("DROP INDEX IX_ColaComandas_IDKuz; DROP TABLE ColaComandas;"));
    const ResultadoComanda r = EnviaComandaCocina(mesa14());
    EXPECT_FALSE(r.enviada);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(
        QStringLiteral("Envio de comanda...: No se ha podido enviar la comanda: ")))
        << dialogos[0].toStdString();
    EXPECT_EQ(sinEnviar(), (QList<int> { 1, 2 }));
    EXPECT_TRUE(trabajos(QStringLiteral("Cocina")).isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(EnvioCocina);

// The demo restaurant as its terminal 1 has it (diners asked per dish, none given): the
// entrecote of table 3 with the cooking point and sauce chosen at booking reaches the kitchen
// printer with them, on both tickets it gets, and names no diner.
class CocinaDemo : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        ASSERT_TRUE(carpeta.isValid());
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        RawPrinter::shared().configure(
            { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
        test::respondeDialogos(dialogos, respuestas, {});
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
        resetProcessState();
        DbTest::TearDown();
    }

    QTemporaryDir carpeta;
    QStringList dialogos;
    QList<bool> respuestas;
};

TEST_P(CocinaDemo, TheDemoKitchenLearnsTheCookingPoint)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET Atributo = 'Al punto, Salsa pimienta', "
                       "Persona = '0' WHERE Departamento = 1 AND Mesa = '3' AND Secuencia = 3; "
                       "UPDATE TiraAbierta SET Persona = NULL WHERE Departamento = 1 AND "
                       "Mesa = '3' AND Secuencia = 4;"));
    ContextoComanda c;
    c.dpto = 1;
    c.departamento = QStringLiteral("Restaurante");
    c.mesa = QStringLiteral("3");
    c.camarero = QStringLiteral("2");
    c.comensales = QStringLiteral("4");
    c.porPersona = true;
    const ResultadoComanda r = EnviaComandaCocina(c);
    EXPECT_TRUE(r.enviada);
    EXPECT_EQ(dialogos, QStringList { kEnviada });
    // The kitchen prints its ticket once; the whole order goes to the pass, a printer of its own.
    auto cocina = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Cocina")));
    ASSERT_EQ(cocina.size(), 1);
    const auto pase = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Pase")));
    ASSERT_EQ(pase.size(), 1);
    cocina += pase;
    for (const QByteArray &t : cocina) {
        EXPECT_TRUE(t.contains("Entrecot de ternera")) << t.toStdString();
        EXPECT_TRUE(t.contains("\r\n     Al punto, Salsa pimienta\r\n")) << t.toStdString();
        EXPECT_FALSE(t.contains("(P:")) << t.toStdString();
    }
}

KUZ_INSTANTIATE_DB_TEST(CocinaDemo);

} // namespace
