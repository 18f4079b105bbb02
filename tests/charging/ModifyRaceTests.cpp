// Modifications against other terminals: each terminal is a child process of this program with
// its own connection, since the modification reads its settings through the process connection.
// One document modified on two terminals, a modification beside a close of its department, a
// modification waiting on a silent cash machine while a close comes, and a credit note of the
// same number as the modified ticket.
#include "charging/CajonEnVuelo.h"
#include "charging/CobroFixture.h"
#include "charging/ImprimeTicket.h"
#include "charging/ModificacionFixture.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "charging/anulacion/ReversionFront.h"
#include "charging/cierre/CierreMesa.h"
#include "hotel/ApuntesEnVuelo.h"
#include "support/CashlogyFicherosFalso.h"
#include "support/CierreEfectivo.h"
#include "support/EnlaceEnFichero.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace modify_race_tests {

using namespace kuz;
using namespace kuz::terminal;
using test::lista;
using test::texto;
using namespace kuz::charging;
using data::ClaveDocumento;
using test::eur;

// ---- The children's part ----

// Modifies document 3 of series KUZ_MODIFICA_SERIE (FS1 when unset) of department 2 into one row
// of 11,00 of method KUZ_MODIFICA, telling the parent just before (once it has loaded it). With
// KUZ_CAJON_PETICION the Cashlogy files machine is on (its request and copy folders, its wait
// bounded to KUZ_CAJON_ESPERA seconds), and no one but the parent answers it.
void modifica()
{
    test::parametrosModificacion();
    Param.lCreaFicheroLog = 0;
    const QString peticion = qEnvironmentVariable("KUZ_CAJON_PETICION");
    Param.lActivaCajonCashlogy = peticion.isEmpty() ? 0 : 1;
    Param.lActivaCajonCashDro = 0;
    cRutaPeticionCashlogy = peticion;
    cRutaGuardadoCashlogy = qEnvironmentVariable("KUZ_CAJON_COPIA");
    test::writeIni(
        QByteArray("[Orbanza]\r\nEsperaCajonSegundos=") + qgetenv("KUZ_CAJON_ESPERA") + "\r\n");
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
    InstalaMaqueta(Maqueta::TicketFinal, [](const LlamadaMaqueta &) { return Status(); });
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    PeticionAnulacion p;
    const QString serie = qEnvironmentVariable("KUZ_MODIFICA_SERIE", QStringLiteral("FS1"));
    p.clave = ClaveDocumento { 2, serie, 3, 0 };
    p.camarero = 40;
    p.dptoTerminal = 2;
    p.desdeEdicion = true;
    ASSERT_TRUE(CargaDocumento(ConexionBD(), p.clave, eur("11,00"), p.panel).ok());
    p.panel.filas[0] = test::fila(qgetenv("KUZ_MODIFICA").constData(), "11,00");
    test::avisaPadre('r');
    // With KUZ_SUELTA it holds, the document loaded, until that file exists.
    if (const QString suelta = qEnvironmentVariable("KUZ_SUELTA"); !suelta.isEmpty()) {
        EXPECT_TRUE(test::esperaFichero(suelta));
    }
    const ResultadoModificacion r = ModificaSinFiscal(ConexionBD(), p);
    test::resultadoHijo(r.hecha() ? QStringLiteral("hecha") : r.aviso.mensaje);
    hotel::ReiniciaEnlaceHotel();
    ReiniciaMaquetas();
}

// Cancels document 3 of series FS1 of department 2, its cash refunded by the Cashlogy files
// machine of KUZ_CAJON_PETICION as modifica() has it, telling the parent just before.
void anula()
{
    test::parametrosModificacion();
    Param.lCreaFicheroLog = 0;
    Param.lActivadoConexionVeriFactu = 0;
    Param.lActivadoConexionTicketBAI = 0;
    Param.lActivaCajonCashlogy = 1;
    Param.lActivaCajonCashDro = 0;
    cRutaPeticionCashlogy = qEnvironmentVariable("KUZ_CAJON_PETICION");
    cRutaGuardadoCashlogy = qEnvironmentVariable("KUZ_CAJON_COPIA");
    test::writeIni(
        QByteArray("[Orbanza]\r\nEsperaCajonSegundos=") + qgetenv("KUZ_CAJON_ESPERA") + "\r\n");
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
    InstalaMaqueta(Maqueta::TicketFinal, [](const LlamadaMaqueta &) { return Status(); });
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    PeticionAnulacion p;
    p.clave = ClaveDocumento { 2, QStringLiteral("FS1"), 3, 0 };
    p.motivo = QStringLiteral("Cliente");
    p.camarero = 40;
    p.dptoTerminal = 2;
    ASSERT_TRUE(CargaDocumento(ConexionBD(), p.clave, eur("11,00"), p.panel).ok());
    test::avisaPadre('r');
    const ResultadoAnulacion r = AnulaDocumento(ConexionBD(), p);
    test::resultadoHijo(
        r.estado == EstadoAnulacion::Hecha ? QStringLiteral("hecha") : r.aviso.mensaje);
    hotel::ReiniciaEnlaceHotel();
    ReiniciaMaquetas();
}

// Closes table KUZ_CIERRA of department KUZ_CIERRA_DPTO in cash, telling the parent just before.
// With KUZ_SUELTA it holds, its number taken, until that file exists; with KUZ_MARCA its posting
// marks its lines posted.
void cierra()
{
    test::parametrosCobroEfectivo();
    ASSERT_TRUE(ConexionBD().open(test::conexionDelPadre()).ok());
    data::EntradaCierre e = test::entradaEfectivo(ConexionBD(),
        qEnvironmentVariableIntValue("KUZ_CIERRA_DPTO"), qEnvironmentVariable("KUZ_CIERRA"));
    const QString suelta = qEnvironmentVariable("KUZ_SUELTA");
    if (!suelta.isEmpty())
        e.ganchos.valoresTiquet = [suelta](data::CierreEnCurso &) {
            test::avisaPadre('g');
            EXPECT_TRUE(test::esperaFichero(suelta));
            return data::RespuestaGancho::sigue();
        };
    if (!qEnvironmentVariableIsEmpty("KUZ_MARCA"))
        e.ganchos.apuntesFront = [](data::CierreEnCurso &c) {
            c.cargoAFront = true;
            return data::RespuestaGancho::sigue();
        };
    test::avisaPadre('r');
    const data::ResultadoCierre r = CierraMesa(ConexionBD(), e);
    test::resultadoHijo(r.tipo == data::ResultadoCierre::Cerrado
            ? QStringLiteral("cerrado %1").arg(r.estado.nTiquetActual)
            : r.aviso.mensaje.isEmpty() ? r.error
                                        : r.aviso.mensaje);
}

TEST(ModifyRaceHijo, Entrada)
{
    if (const QString id = qEnvironmentVariable("KUZ_IDKUZ"); !id.isEmpty())
        cIDKuz = QStringLiteral("T") + id;
    if (!qEnvironmentVariableIsEmpty("KUZ_MODIFICA"))
        modifica();
    else if (!qEnvironmentVariableIsEmpty("KUZ_ANULA"))
        anula();
    else if (!qEnvironmentVariableIsEmpty("KUZ_CIERRA"))
        cierra();
    else
        return;
    ConexionBD().close();
}

// ---- The parent's tests ----

// Ticket FS1 3 of department 2 (see ModificacionTest), department 1's tickets from 100, the
// product of the tables' lines, and the Cashlogy folders the parent answers in.
class ModifyRace : public test::ModificacionTest
{
protected:
    void SetUp() override
    {
        test::ModificacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid() && m_peticion.isValid() && m_copia.isValid());
        sql(QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 1 AND IdProducto = 1; "
                           "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                           "(1, 1, 'Caña', 1, 0, 0, 0, 0, 0); UPDATE Departamentos SET Tiquet "
                           "= 100 WHERE IdDepartamento = 1"));
        documento("1");
    }

    // Three lines of 0,10, 0,20 and 12,35 on `mesa` of `dpto`.
    void mesa(int dpto, const char *mesa)
    {
        const char *importes[] = { "0,10", "0,20", "12,35" };
        for (int s = 1; s <= 3; ++s) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, N_Tiquet, Albaran, SerieTicket, "
                               "Unidades, Importe, Edo, NoAplicaDto, Dto, DtoClub, \"Desc\") "
                               "VALUES (?, ?, ?, 2, 1, 1, 0, 0, '', 1, ?, 'Abierta', 0, 0, 0, "
                               "?)"),
                { dpto, QString::fromLatin1(mesa), s, eur(importes[s - 1]).toVariant(),
                    QStringLiteral("%1-%2").arg(QLatin1String(mesa)).arg(s) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }

    // A child terminal with its connection (waiting up to `esperaMs` for another's locks).
    // Each child is a terminal of its own, as two terminals of a site are: one's postings under
    // way are never another's leftovers.
    test::ProcesoHijo &hijo(test::VariablesHijo v, int esperaMs = 30000)
    {
        platform::ConnectionSettings ajustes = database().settings();
        ajustes.lockTimeoutMs = esperaMs;
        v << test::variablesConexion(ajustes);
        v.emplaceBack(QByteArray("KUZ_IDKUZ"), QByteArray::number(++m_terminales));
        return m_hijos.arranca(v);
    }
    // The modification of document 3 of `serie` by method `metodo`; cash goes to the Cashlogy files
    // machine, which waits up to `segundos`.
    // Held, the document loaded, until `soltar()` when `retenida`.
    test::ProcesoHijo &modificacion(
        const char *metodo, int segundos = 60, const char *serie = "FS1", bool retenida = false)
    {
        test::VariablesHijo v { { "KUZ_MODIFICA", metodo }, { "KUZ_MODIFICA_SERIE", serie },
            { "KUZ_CAJON_PETICION", m_peticion.path().toUtf8() },
            { "KUZ_CAJON_COPIA", m_copia.path().toUtf8() },
            { "KUZ_CAJON_ESPERA", QByteArray::number(segundos) } };
        if (retenida)
            v.emplaceBack(QByteArray("KUZ_SUELTA"), suelta().toUtf8());
        return hijo(v);
    }
    // The cancellation of document FS1 3, its refund through the Cashlogy files machine.
    test::ProcesoHijo &anulacion(int segundos = 60)
    {
        return hijo({ { "KUZ_ANULA", "1" }, { "KUZ_CAJON_PETICION", m_peticion.path().toUtf8() },
            { "KUZ_CAJON_COPIA", m_copia.path().toUtf8() },
            { "KUZ_CAJON_ESPERA", QByteArray::number(segundos) } });
    }
    // The close of `mesa` of `dpto`, held after its number until `soltar()` when `retenido`,
    // marking its lines posted when `marca`.
    test::ProcesoHijo &cierre(
        int dpto, const char *mesa, bool retenido, bool marca, int esperaMs = 30000)
    {
        test::VariablesHijo v { { "KUZ_CIERRA", mesa },
            { "KUZ_CIERRA_DPTO", QByteArray::number(dpto) } };
        if (retenido)
            v.emplaceBack(QByteArray("KUZ_SUELTA"), suelta().toUtf8());
        if (marca)
            v.emplaceBack(QByteArray("KUZ_MARCA"), QByteArray("1"));
        return hijo(v, esperaMs);
    }
    // Each child's end and what it handed back, in the order they were started.
    QStringList resultados() { return m_hijos.resultados(); }
    // The machine has the request of ticket `n` (of credit `n` with `tipo` 'A'): the modification
    // or the cancellation waits on it, inside its transaction.
    bool pedidoAlCajon(int n, char tipo = 'C')
    {
        return test::esperaFichero(
            QDir(m_copia.path())
                .filePath(QStringLiteral("%1%2.azk").arg(QLatin1Char(tipo)).arg(n)));
    }
    // The connector's answer: ticket `n` paid.
    void pagaCajon(int n)
    {
        ASSERT_TRUE(test::escribeFicheroCajon(
            QDir(m_peticion.path()).filePath(QStringLiteral("C%1.OK").arg(n)),
            test::respuestaCashlogy("VentaResponse", "RESP:OK", 1100, 1100)));
    }
    void soltar()
    {
        QFile f(suelta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // On PostgreSQL, waits until another connection waits on a lock: false when none did. On
    // SQLite a waiting writer cannot be seen from outside: true.
    bool otroEsperaBloqueo()
    {
        if (!isPostgres())
            return true;
        QDeadlineTimer fin(30000);
        while (!fin.hasExpired()) {
            auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                "wait_event_type = 'Lock' AND datname = "
                                                "current_database()"));
            if (!n.ok() || n->toInt() > 0)
                return n.ok();
            QThread::msleep(5);
        }
        return false;
    }
    // Closed lines as "ticket|series|units|desc", the open ones left and the counters.
    QStringList documentos()
    {
        return filas({ "SELECT N_Tiquet, COALESCE(SerieTicket, ''), Unidades, COALESCE(\"Desc\", "
                       "'') FROM Tira ORDER BY N_Tiquet, COALESCE(SerieTicket, ''), ID",
            "SELECT 'abiertas', Departamento, COUNT(*) FROM TiraAbierta GROUP BY "
            "Departamento ORDER BY Departamento",
            "SELECT IdDepartamento, Tiquet FROM Departamentos WHERE IdDepartamento IN "
            "(1, 2) ORDER BY IdDepartamento" });
    }

    QString suelta() const { return m_dir.filePath(QStringLiteral("suelta")); }

    QTemporaryDir m_dir, m_peticion, m_copia;
    int m_terminales = 0;
    test::TerminalesHijo m_hijos { QStringLiteral("ModifyRaceHijo.Entrada"), m_dir.path() };
};

// One document modified on two terminals at once: one modification, one cancelling document,
// one new document and one reversal; the other terminal is told the document is cancelled
// already (or, on SQLite, that the data is busy when the first held it past its wait), or, when
// it comes while the first's room charge is being sent, to settle it on the first's terminal.
TEST_P(ModifyRace, OneDocumentOnTwoTerminals)
{
    // The first's reversal of the old document or its charge of the new one.
    const auto enVueloDe = [](int terminal) {
        QStringList avisos;
        for (const char *importe : { "-10,00", "10,00" }) {
            data::CargoFront cargo;
            cargo.importe = eur(importe);
            avisos << hotel::AvisoApunteEnVueloOtroTerminal(
                QStringLiteral("T%1").arg(terminal), cargo, hotel::OrigenApunte::Documento);
        }
        return avisos;
    };
    // Both have the document on screen before either modifies it: one that came after the
    // other's modification would find it cancelled already when loading it.
    std::array<test::ProcesoHijo *, 2> terminales {};
    for (test::ProcesoHijo *&t : terminales)
        t = &modificacion("2", 60, "FS1", true);
    for (test::ProcesoHijo *t : terminales)
        ASSERT_EQ(t->esperaAviso(30000), 'r');
    soltar();
    // In the order they were started: terminals T1 and T2.
    const QStringList todas = resultados();
    QStringList salidas;
    for (qsizetype i = 0; i < todas.size(); ++i) {
        const QString &r = todas[i];
        if (r == u"hecha" || r == kDocumentoYaAnulado || r == charging::avisoOcupado().mensaje
            || enVueloDe(int(2 - i)).contains(r))
            salidas << r;
    }
    ASSERT_EQ(salidas.size(), 2) << lista(todas);
    EXPECT_EQ(salidas.count(QStringLiteral("hecha")), 1) << lista(salidas);
    if (isPostgres()) {
        EXPECT_FALSE(salidas.contains(charging::avisoOcupado().mensaje)) << lista(salidas);
    }
    EXPECT_EQ(lista(filas({ "SELECT N_Tiquet, Unidades FROM Tira ORDER BY N_Tiquet, ID",
                  "SELECT TipoDocumento, Numero, NumeroAnulacion FROM DocumentosAnulados" })),
        "3|1 / 20|-1 / 21|1 / T|3|20");
}

// A modification and a close of table 7 in the document's department at once, whichever holds
// the department first (the modification waiting on its machine, or the close held after its
// number) while the other comes: both go through, each number once from the one counter, the
// counter taken three times, every line of the table in the close's ticket.
TEST_P(ModifyRace, AModificationBesideACloseInItsDepartment)
{
    struct Caso
    {
        const char *nombre;
        bool modificacionPrimero;
        const char *resultados;
        const char *documentos;
    };
    const Caso casos[] = {
        { "the modification first", true, "hecha / cerrado 22",
            "3|FS1|1| / 20||-1| / 21||1| / 22||1|7-1 / 22||1|7-2 / 22||1|7-3 / 1|100 "
            "/ 2|23" },
        { "the close first", false, "cerrado 20 / hecha",
            "3|FS1|1| / 20||1|7-1 / 20||1|7-2 / 20||1|7-3 / 21||-1| / 22||1| / 1|100 "
            "/ 2|23" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "DocumentosAnulados; UPDATE Departamentos SET Tiquet = 20 WHERE "
                           "IdDepartamento = 2"));
        QFile::remove(suelta());
        documento("1");
        mesa(2, "7");
        if (c.modificacionPrimero) {
            modificacion("1");
            ASSERT_TRUE(pedidoAlCajon(21));
            test::ProcesoHijo &k = cierre(2, "7", false, false);
            ASSERT_EQ(k.esperaAviso(30000), 'r');
            EXPECT_TRUE(otroEsperaBloqueo());
            pagaCajon(21);
        } else {
            test::ProcesoHijo &k = cierre(2, "7", true, false);
            ASSERT_EQ(k.esperaAviso(30000), 'r');
            ASSERT_EQ(k.esperaAviso(30000), 'g');
            test::ProcesoHijo &m = modificacion("2");
            ASSERT_EQ(m.esperaAviso(30000), 'r');
            EXPECT_TRUE(otroEsperaBloqueo());
            soltar();
        }
        EXPECT_EQ(lista(resultados()), c.resultados);
        EXPECT_EQ(lista(documentos()), c.documentos);
    }
}

// A modification waits on a silent machine, inside its transaction, while another terminal
// closes a table. In its department the close meets the modification's hold on the department
// (SQLite: the one writer; PostgreSQL: the counter row, past the close's reads and staging):
// waiting longer than the machine's bound, it goes through once the modification rolls back,
// with the number the modification had taken; waiting less, it gets the busy notice and writes
// nothing. In another department PostgreSQL closes at once, while SQLite's one writer still
// holds it off. The modification always ends unpaid with the machine's notice, the old ticket
// neither cancelled nor claimed, and one error row: the machine had the request, so the amount
// may be in it.
TEST_P(ModifyRace, ACloseBesideAModificationWaitingOnASilentMachine)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *mesa;
        int esperaCierreMs, cajonSegundos;
        bool esperaBloqueo; // PostgreSQL: the close is seen waiting on a lock
        // Per engine, SQLite first: the close's end (nullptr: the busy notice) and what stands.
        std::array<const char *, 2> cierre, documentos;
    };
    const char *nada = "3|FS1|1| / abiertas|1|3 / abiertas|2|3 / 1|100 / 2|20 / 0|1";
    const char *cerradaEn20 = "3|FS1|1| / 20||1|7-1 / 20||1|7-2 / 20||1|7-3 / "
                              "abiertas|1|3 / 1|100 / 2|21 / 0|1";
    const char *cerradaEn100 = "3|FS1|1| / 100||1|8-1 / 100||1|8-2 / 100||1|8-3 / "
                               "abiertas|2|3 / 1|101 / 2|20 / 0|1";
    const Caso casos[] = {
        { "its department, a wait longer than the machine's", 2, "7", 30000, 2, true,
            { "cerrado 20", "cerrado 20" }, { cerradaEn20, cerradaEn20 } },
        { "its department, a shorter wait", 2, "7", 300, 3, true, { nullptr, nullptr },
            { nada, nada } },
        { "another department", 1, "8", 300, 3, false, { nullptr, "cerrado 100" },
            { nada, cerradaEn100 } },
    };
    const size_t motor = isPostgres() ? 1 : 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesErrores; UPDATE Departamentos SET Tiquet = 20 WHERE "
                           "IdDepartamento = 2; UPDATE Departamentos SET Tiquet = 100 WHERE "
                           "IdDepartamento = 1"));
        for (const QString &f : QDir(m_copia.path()).entryList(QDir::Files))
            QFile::remove(QDir(m_copia.path()).filePath(f));
        documento("1");
        mesa(2, "7");
        mesa(1, "8");
        modificacion("1", c.cajonSegundos);
        ASSERT_TRUE(pedidoAlCajon(21));
        test::ProcesoHijo &k = cierre(c.dpto, c.mesa, false, false, c.esperaCierreMs);
        ASSERT_EQ(k.esperaAviso(30000), 'r');
        if (c.esperaBloqueo) {
            EXPECT_TRUE(otroEsperaBloqueo());
        }
        const QString silencio = QStringLiteral("El cajón Cashlogy no ha terminado el cobro en %1 "
                                                "segundos: el tique no se ha cerrado y el importe "
                                                "puede estar en el cajón. Compruebe el cajón "
                                                "antes de cobrar de nuevo.")
                                     .arg(c.cajonSegundos);
        const char *cierre = c.cierre[motor];
        EXPECT_EQ(lista(resultados()),
            lista({ silencio,
                cierre ? QString::fromLatin1(cierre) : charging::avisoOcupado().mensaje }));
        EXPECT_EQ(lista(documentos()
                      + filas({ "SELECT COUNT(*), (SELECT COUNT(*) FROM OperacionesErrores) FROM "
                                "DocumentosAnulados" })),
            c.documentos[motor]);
    }
}

// Credit notes number from their own counter: FR1 3, 21 and 22 of department 2 (two lines each,
// by card, not posted; each the cancelling document of an older ticket) stand beside ticket FS1
// 3 (posted) and beside the numbers the race gives out. Ticket 3 is modified while another
// terminal tries to modify credit note 3 and a third closes table 7, its posting marking its
// lines. The credit note is refused as a cancelling document; the modification copies, pays and
// marks ticket 3's line alone; its new ticket and the close pass over the numbers the credit
// notes hold (23 and 24) and each marks its own lines alone; every credit note keeps its lines,
// payments and marks, and ticket 3 its own.
TEST_P(ModifyRace, CreditNotesBesideTheTicketsOfTheirNumbers)
{
    sql(QStringLiteral("DELETE FROM Tira"));
    for (const int n : { 3, 21, 22 })
        for (int s = 1; s <= 2; ++s)
            emitido(2, { n, 0, "", "9", "5,00", -1, "2" }, s);
    sql(QStringLiteral(
        "UPDATE Tira SET SerieTicket = 'FR1', Imp0 = -Imp0; INSERT INTO DocumentosAnulados "
        "(Departamento, TipoDocumento, Numero, NumeroAnulacion, SerieAnulacion) "
        "VALUES (2, 'T', 1, 3, 'FR1'), (2, 'T', 2, 21, 'FR1'), (2, 'T', 4, 22, "
        "'FR1')"));
    documento("1");
    sql(QStringLiteral("UPDATE Tira SET CargoAFront = 1 WHERE SerieTicket = 'FS1'"));
    mesa(2, "7");

    modificacion("1");
    ASSERT_TRUE(pedidoAlCajon(23));
    test::ProcesoHijo &abono = modificacion("2", 60, "FR1");
    ASSERT_EQ(abono.esperaAviso(30000), 'r');
    test::ProcesoHijo &k = cierre(2, "7", false, true);
    ASSERT_EQ(k.esperaAviso(30000), 'r');
    EXPECT_TRUE(otroEsperaBloqueo());
    pagaCajon(23);
    EXPECT_EQ(lista(resultados()), lista({ "hecha", kDocumentoDeAnulacion, "cerrado 24" }));
    EXPECT_EQ(lista(filas({ "SELECT N_Tiquet, COALESCE(SerieTicket, ''), Unidades, "
                            "COALESCE(\"Desc\", ''), Fp0, Imp0 FROM Tira ORDER BY N_Tiquet, "
                            "COALESCE(SerieTicket, ''), ID",
                  "SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 2",
                  "SELECT Numero, NumeroAnulacion, COALESCE(SerieAnulacion, '') FROM "
                  "DocumentosAnulados ORDER BY Numero" })),
        lista({ "3|FR1|-1||2|-5", "3|FR1|-1||2|-5", "3|FS1|1||1|10", "20||-1||1|-10",
            "21|FR1|-1||2|-5", "21|FR1|-1||2|-5", "22|FR1|-1||2|-5", "22|FR1|-1||2|-5",
            "23||1||1|10", "24||1|7-1|1|12.65", "24||1|7-2|1|12.65", "24||1|7-3|1|12.65", "25",
            "1|3|FR1", "2|21|FR1", "3|20|", "4|22|FR1" }));
    // Each posted document marked by its whole key, the cancelling ticket, the new ticket and
    // the close's beside the credit notes of their numbers.
    EXPECT_EQ(lista(filas({ "SELECT N_Tiquet, COALESCE(SerieTicket, ''), CargoAFront FROM Tira "
                            "ORDER BY N_Tiquet, COALESCE(SerieTicket, ''), ID" })),
        lista({ "3|FR1|0", "3|FR1|0", "3|FS1|1", "20||1", "21|FR1|0", "21|FR1|0", "22|FR1|0",
            "22|FR1|0", "23||1", "24||1", "24||1", "24||1" }));
}

// A terminal killed while its machine refunded the cancellation of ticket FS1 3, or charged its
// modification, leaves that document a note: the document's next cancellation or modification,
// here on another terminal, tells that the machine may have moved the cash and logs it once,
// changing nothing; the try after it is made, and the killed terminal's start tells nothing more.
// The note is that document's own: the other department's FS1 3 and the table the modification
// was made at are not held back by it.
TEST_P(ModifyRace, AKilledTerminalsMachineNoteIsToldByTheDocumentsNextCancellationOrModification)
{
    const QString propio = cIDKuz;
    const auto vuelve = qScopeGuard([&] { cIDKuz = propio; });
    const auto almacen = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const auto cuenta = [](Db &d, const char *consulta) {
        auto n = d.scalar(QString::fromLatin1(consulta));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.valueOr({}).toInt();
    };
    const QString abono = QStringLiteral(
        "El cajón Cashlogy puede haber devuelto ya el efectivo del abono 20 (11,00 €) del tique "
        "3: el terminal T%1 se detuvo mientras lo devolvía. Queda anotado para el cuadre del "
        "cajón; compruébelo antes de anular el tique de nuevo.");
    const QString venta = QStringLiteral(
        "El cajón Cashlogy puede tener ya el efectivo del tique 21 (11,00 €) de la modificación "
        "del tique 3: el terminal T%1 se detuvo mientras lo cobraba. Queda anotado para el "
        "cuadre del cajón; compruébelo antes de modificar el tique de nuevo.");
    const QString registroAbono = QStringLiteral(
        "Cashlogy: abono sin confirmar, pedido 11,00, abono 20 del tique 3: el terminal T%1 se "
        "detuvo antes de cerrar");
    const QString registroVenta = QStringLiteral(
        "Cashlogy: cobro sin confirmar, pedido 11,00, tique 21 de la modificación del tique 3: el "
        "terminal T%1 se detuvo antes de cerrar");
    struct Caso
    {
        const char *nombre;
        bool
            matadaAnula; // the killed terminal's operation: the cancellation, else the modification
        bool siguienteAnula; // the next one's
    };
    const Caso casos[] = {
        { "refund, then a cancellation", true, true },
        { "refund, then a modification", true, false },
        { "modification's sale, then a cancellation", false, true },
        { "modification's sale, then a modification", false, false },
    };
    const auto siguiente = [&](bool anula) {
        cIDKuz = QStringLiteral("1");
        if (anula) {
            const ResultadoAnulacion r = AnulaDocumento(db(), peticion());
            return std::pair(r.estado, r.aviso);
        }
        PeticionAnulacion p = peticion();
        p.desdeEdicion = true;
        p.panel.filas[0] = test::fila("1", "11,00");
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        return std::pair(r.estado, r.aviso);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "DocumentosAnulados; DELETE FROM Operaciones_Usuarios; DELETE FROM "
                           "OperacionesErrores; UPDATE Departamentos SET Tiquet = 20 WHERE "
                           "IdDepartamento = 2"));
        for (const QString &f : QDir(m_copia.path()).entryList(QDir::Files))
            QFile::remove(QDir(m_copia.path()).filePath(f));
        Param.lActivaCajonCashlogy = 0;
        documento("1");
        {
            test::ProcesoHijo &k = c.matadaAnula ? anulacion() : modificacion("1");
            ASSERT_EQ(k.esperaAviso(30000), 'r');
            ASSERT_TRUE(c.matadaAnula ? pedidoAlCajon(20, 'A') : pedidoAlCajon(21));
            k.mata();
            m_hijos.termina();
        }
        const QString t = QString::number(m_terminales);
        ASSERT_EQ(cuenta(*almacen, "SELECT COUNT(*) FROM CobrosCajonEnVuelo"), 1);
        // Not the other department's document of the same series and number, nor the table.
        cIDKuz = QStringLiteral("1");
        auto otro = ResuelveCobrosCajonDeDocumento(
            db(), MesaReversion(ClaveDocumento { 1, QStringLiteral("FS1"), 3, 0 }));
        ASSERT_TRUE(otro.ok()) << otro.error().toStdString();
        EXPECT_EQ(*otro, QStringList());
        auto mesa = ResuelveCobrosCajonDeMesa(db(), 2, QString());
        ASSERT_TRUE(mesa.ok()) << mesa.error().toStdString();
        EXPECT_EQ(*mesa, QStringList());
        EXPECT_EQ(cuenta(*almacen, "SELECT COUNT(*) FROM CobrosCajonEnVuelo"), 1);

        const QStringList antes = estado();
        const auto [estadoRehusada, aviso] = siguiente(c.siguienteAnula);
        EXPECT_EQ(estadoRehusada, EstadoAnulacion::Rehusada);
        EXPECT_EQ(aviso.titulo, kTituloCobroCajon);
        EXPECT_EQ(aviso.mensaje, (c.matadaAnula ? abono : venta).arg(t));
        EXPECT_EQ(estado(), antes);
        const QString registro = (c.matadaAnula ? registroAbono : registroVenta).arg(t);
        EXPECT_EQ(
            lista(filas({ "SELECT Descripcion FROM OperacionesErrores" })), registro.toStdString());

        const auto [estadoHecha, avisoHecha] = siguiente(c.siguienteAnula);
        EXPECT_EQ(estadoHecha, EstadoAnulacion::Hecha) << avisoHecha.mensaje.toStdString();
        EXPECT_EQ(cuenta(db(), "SELECT COUNT(*) FROM DocumentosAnulados"), 1);

        // The killed terminal starts again.
        cIDKuz = QStringLiteral("T") + t;
        auto arranque = ResuelveCobrosCajon(db());
        ASSERT_TRUE(arranque.ok()) << arranque.error().toStdString();
        EXPECT_EQ(*arranque, QStringList());
        EXPECT_EQ(
            lista(filas({ "SELECT Descripcion FROM OperacionesErrores" })), registro.toStdString());
        EXPECT_EQ(cuenta(*almacen, "SELECT COUNT(*) FROM CobrosCajonEnVuelo"), 0);
        EXPECT_EQ(cuenta(db(), "SELECT COUNT(*) FROM CobrosCajonCerrados"), 0);
    }
}

KUZ_INSTANTIATE_DB_TEST(ModifyRace);

} // namespace modify_race_tests
