// The closed-documents window offscreen, pressed through its own controls.
#include "charging/FactsFixture.h"
#include "charging/ImprimeTicket.h"
#include "charging/frmFacts.h"
#include "dialogs/frmNum.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QHeaderView>
#include <QTest>

#include <functional>
#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

namespace {

class frmFactsTest : public test::FactsTest
{
};

// f = 0.10 adds the rate to 2 x 5.00; prices with VAT (f = 1.10) list them as they are.
TEST_P(frmFactsTest, TotalColumnShowsTheDocumentWithVat)
{
    for (int dpto : { 1, 2 })
        emitido(dpto, { 3, 0, "", "1", "5,00", 2 });
    QString titulo;
    abre(2, [&](frmFacts &v) {
        titulo = v.windowTitle();
        EXPECT_EQ(columna(v, frmFacts::ColTotal), QStringList { QStringLiteral("11,00") });
        EXPECT_EQ(v.cCodDpto->caption(), QStringLiteral("2"));
        // Another department through the code label, as the picker writes it.
        v.cCodDpto->setCaption(QStringLiteral("1"));
        EXPECT_EQ(columna(v, frmFacts::ColTotal), QStringList { QStringLiteral("10,00") });
    });
    EXPECT_EQ(titulo, QStringLiteral("Facturas/Tiquets emitidos"));
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

// Each row painted by its state: a negative total in orange with white text on every cell, an
// unsent delivery note light blue with "ROOM", an unsent ticket "ERROR" on tomato in its state
// cell only.
TEST_P(frmFactsTest, RowsArePaintedByTheirState)
{
    // A site that sends its documents to Verifactu: each shows how its sending went.
    Param.lActivadoConexionVeriFactu = 1;
    emitido(2, { 5, 0, "", "1", "-3,00", 1, "1", 0, "20:00:00", 1 });
    emitido(2, { 4, 0, "", "1", "-3,00", 1, "1", 0, "20:00:00", 0 });
    emitido(2, { 3, 0, "", "1", "10,00", 1, "1", 0, "20:00:00", 0 });
    emitido(2, { 2, 0, "", "1", "10,00", 1, "1", 0, "20:00:00", 1 });
    emitido(2, { 0, 7, "101", "1", "10,00", 1, "3", 0, "20:00:00", 0 });
    abre(2, [&](frmFacts &v) {
        EXPECT_EQ(columna(v, frmFacts::ColEstado),
            QStringList({ "EXITO", "ERROR", "ERROR", "EXITO", "ROOM" }));
        auto *m = v.dxDBGrid2->model();
        auto fondo = [m](int fila, int col) {
            return m->index(fila, col).data(Qt::BackgroundRole).value<QColor>();
        };
        auto texto = [m](int fila, int col) {
            return m->index(fila, col).data(Qt::ForegroundRole).value<QColor>();
        };
        for (int col : { int(frmFacts::ColTicket), int(frmFacts::ColEstado) }) {
            EXPECT_EQ(fondo(0, col), QColor(255, 128, 0)) << col;
            EXPECT_EQ(texto(0, col), QColor(Qt::white)) << col;
            EXPECT_EQ(fondo(4, col), QColor(173, 216, 230)) << col;
        }
        EXPECT_EQ(fondo(2, frmFacts::ColEstado), QColor(255, 99, 71));
        EXPECT_EQ(texto(2, frmFacts::ColEstado), QColor(Qt::white));
        EXPECT_FALSE(m->index(2, frmFacts::ColTicket).data(Qt::BackgroundRole).isValid());
        EXPECT_EQ(fondo(3, frmFacts::ColEstado), QColor(255, 165, 0));
    });
    Param.lActivadoConexionVeriFactu = 0;
}

// Header clicks sort by their column; "Serie", "Estado" and "hab" change nothing. The room
// filter seeks its text as typed, quotes and backslashes included, and the arrows walk the list.
TEST_P(frmFactsTest, HeadersFilterAndArrowsPickTheRows)
{
    emitido(2, { 1, 0, "O'1", "3", "30,00" });
    emitido(2, { 2, 0, "A\\2", "1", "5,00" });
    emitido(2, { 3, 0, "305", "2", "12,00" });
    abre(2, [&](frmFacts &v) {
        const auto tickets = [&v] { return t(columna(v, frmFacts::ColTicket)); };
        EXPECT_EQ(tickets(), "3|2|1");
        struct Caso
        {
            int columna;
            const char *orden;
        };
        const Caso casos[] = { { frmFacts::ColTotal, "1|3|2" }, { frmFacts::ColSerie, "1|3|2" },
            { frmFacts::ColMesa, "1|3|2" }, { frmFacts::ColHab, "1|2|3" },
            { frmFacts::ColEstado, "1|2|3" }, { frmFacts::ColTicket, "3|2|1" },
            { frmFacts::ColHab0, "3|2|1" } };
        // Each click starts from the list the one before left.
        const char *previo = "3|2|1";
        for (const Caso &c : casos) {
            pulsaCabecera(v, c.columna);
            const bool cambia = c.columna != frmFacts::ColSerie && c.columna != frmFacts::ColEstado
                && c.columna != frmFacts::ColHab0;
            EXPECT_EQ(tickets(), cambia ? c.orden : previo) << c.columna;
            previo = cambia ? c.orden : previo;
        }
        struct Filtro
        {
            const char *texto;
            const char *tickets;
        };
        const Filtro filtros[] = { { "'", "1" }, { "\\", "2" }, { "0", "3" }, { "", "3|2|1" } };
        for (const Filtro &f : filtros) {
            v.cFiltroHab->setText(QString::fromUtf8(f.texto));
            EXPECT_EQ(tickets(), f.tickets) << f.texto;
        }
        EXPECT_EQ(v.Data1->currentRow(), 0);
        v.bAbajoM->press();
        EXPECT_EQ(v.Data1->currentRow(), 1);
        EXPECT_EQ(v.lTotal->caption(), QStringLiteral("5,50"));
        v.bArribaM->press();
        v.bArribaM->press();
        EXPECT_EQ(v.Data1->currentRow(), 0);
        EXPECT_EQ(v.lTotal->caption(), QStringLiteral("13,20"));
    });
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

// The edit's accept does nothing outside the edit; a department without payment methods closes
// the window after its notice.
TEST_P(frmFactsTest, TheAcceptKeyWaitsForTheEditAndADepartmentWithoutMethods)
{
    emitido(2, { 3 });
    abre(2, [&](frmFacts &v) {
        EXPECT_FALSE(v.fDesglose->isEnabled());
        EXPECT_TRUE(v.bCancelar->isHidden());
        EXPECT_TRUE(v.bAceptar->isHidden());
        v.bAceptar->press();
        EXPECT_EQ(v.bPago[0]->text(), QStringLiteral("1 - Efectivo"));
    });
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira"))->toInt(), 1);
    dialogos.clear();
    bool abierta = false;
    abre(5, [&](frmFacts &) { abierta = true; });
    EXPECT_FALSE(abierta);
    EXPECT_EQ(t(dialogos), "Error: Debe crear primero las formas de Pago...");
}

// The front-office recovery key, pressed on ticket 3 of room 204 (beside it ticket 2): each
// way it can end, with what the user was shown and what the tables hold after it.
TEST_P(frmFactsTest, FrontOfficeRecoveryKey)
{
    struct Caso
    {
        const char *nombre;
        bool enFichero;
        const char *abierta; // an open table of department 2 before the press
        const char *teclas;
        QList<bool> respuestas;
        const char *falloBorrado;
        const char *dialogos;
        bool recuperado;
    };
    const char *pregunta = "Recuperar Factura: ¿Desea Recuperar el Ticket 3 ?";
    const Caso casos[] = {
        { "charge missing", false, "", "", {}, "",
            "Recuperar Factura: No se puede recuperar ese Ticket", false },
        { "no table typed", true, "", "", {}, "", "frmNum Mesa a Recuperar", false },
        { "not confirmed", true, "", "15", { false }, "", "frmNum Mesa a Recuperar|", false },
        { "table open", true, "15", "15", { true }, "",
            "frmNum Mesa a Recuperar|Recuperar Factura: Esa Mesa ya se encuentra Abierta", false },
        { "link fails", true, "", "15", { true }, "sin fichero", "frmNum Mesa a Recuperar||",
            false },
        { "accepted", true, "", "15", { true }, "", "frmNum Mesa a Recuperar|", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        emitido(2, { 2, 0, "204", "8", "4,00" });
        emitido(2, { 3, 0, "204", "9", "0,30" });
        if (*c.abierta)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Edo) "
                               "VALUES (2, '15', 1, 'Abierta')"));
        const QStringList antes = lineas();
        Param.lRecuperaFac = QStringLiteral("1");
        enlace->enFichero = c.enFichero;
        enlace->falloBorrado = QString::fromUtf8(c.falloBorrado);
        enlace->borrados.clear();
        teclas = QString::fromLatin1(c.teclas);
        respuestas = c.respuestas;
        dialogos.clear();
        bool recuperado = false;
        std::string tickets;
        abre(2, [&](frmFacts &v) {
            ASSERT_TRUE(v.RecuFac->isEnabled());
            ASSERT_EQ(v.Data1->value(QStringLiteral("N_Tiquet")).toInt(), 3);
            v.RecuFac->press();
            recuperado = v.recuperado();
            tickets = t(columna(v, frmFacts::ColTicket));
        });
        QString esperados = QString::fromUtf8(c.dialogos);
        esperados.replace(QStringLiteral("||"), u'|' + QString::fromUtf8(pregunta) + u'|');
        if (esperados.endsWith(u'|'))
            esperados += QString::fromUtf8(pregunta);
        if (*c.falloBorrado)
            ASSERT_EQ(dialogos.size(), 3) << t(dialogos);
        else
            EXPECT_EQ(t(dialogos), esperados.toStdString());
        EXPECT_EQ(recuperado, c.recuperado);
        if (c.recuperado) {
            EXPECT_EQ(tickets, "2");
            EXPECT_EQ(t(lineas()), "Tira|2|8|2|0||TiraAbierta|2|15|3|0|Pendiente");
            EXPECT_EQ(t(enlace->borrados), "204|2|3");
        } else {
            EXPECT_EQ(tickets, "3|2");
            EXPECT_EQ(lineas(), antes);
        }
    }
}

// The recovery with cancellation copies a document only after its cancellation committed: with
// no cancellation to run yet, the key says so and nothing moves.
TEST_P(frmFactsTest, RecoveryWithCancellationWaitsForTheCancellation)
{
    const TerminalParams antes = Param;
    Param.PreFactura = QStringLiteral("0");
    Param.lRecuperaMesaAnularTicket = 0;
    sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
    // As a loaded terminal has its print switches ("0"), on a site with no printer.
    for (QString *s :
        { &Param.lQuensa, &Param.lTicketComp, &Param.lImpresoraMicros, &Param.lFormatoImpHestrava })
        *s = QStringLiteral("0");
    // The cancelling document's print is told in its own tests.
    InstalaMaqueta(Maqueta::TicketFinal, [](const LlamadaMaqueta &) { return Status(); });
    struct Caso
    {
        QList<bool> respuestas; // the recovery's question, then the cancellation's
        int dialogos;
        int positivas; // open lines of POSI
        int enTira;
    };
    const Caso casos[] = {
        { { false }, 1, 0, 1 }, { { true, false }, 2, 0, 1 },
        { { true, true }, 4, 1, 2 }, // the reason box not installed: its notice
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.respuestas.size() + c.dialogos);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; "
                           "DELETE FROM DocumentosAnulados"));
        emitido(2, { 5, 0, "", "12", "3,00" });
        sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0"));
        respuestas = c.respuestas;
        dialogos.clear();
        bool recuperado = true;
        abre(2, [&](frmFacts &v) {
            v.Recupera->press();
            recuperado = v.recuperado();
        });
        ASSERT_EQ(dialogos.size(), c.dialogos) << t(dialogos);
        EXPECT_EQ(dialogos[0],
            QStringLiteral("Recuperar Factura: ¿Desea Recuperar la factura seleccionada?"));
        if (c.dialogos > 1) {
            EXPECT_EQ(t(dialogos[1]),
                "Anular Factura: ¿Desea efectuar el asiento de anulación de esta factura?");
        }
        EXPECT_EQ(recuperado, c.positivas > 0);
        auto abiertas = db().scalar(QStringLiteral(
            "SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'POSI' AND Unidades > 0"));
        ASSERT_TRUE(abiertas.ok());
        EXPECT_EQ(abiertas->toInt(), c.positivas);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira"))->toInt(), c.enTira);
    }
    Param = antes;
}

// The cash-machine panel is there, hidden, until a wait shows it.
TEST_P(frmFactsTest, CashMachinePanelHiddenWhileBrowsing)
{
    emitido(2, { 3 });
    abre(2, [&](frmFacts &v) {
        EXPECT_TRUE(v.lEstadoCashDro->isHidden());
        EXPECT_EQ(v.lEstadoCashDro->parentWidget(), &v);
        EXPECT_FALSE(v.lTiempoAgotado);
        EXPECT_EQ(v.TimeOut->interval(), 8000);
        v.lEstadoCashDro->muestraEspera(
            QStringLiteral("Cajón"), QStringLiteral("Conectando con Cajón..."));
        EXPECT_TRUE(v.lEstadoCashDro->isVisible());
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmFacts-cajon")));
        v.lEstadoCashDro->terminaEspera();
        EXPECT_TRUE(v.lEstadoCashDro->isHidden());
    });
}

// The window as the terminal shows it, browsing.
TEST_P(frmFactsTest, Screenshot)
{
    emitido(2, { 5, 0, "", "4", "-3,00" });
    emitido(2, { 4, 0, "204", "9", "18,40", 1, "2", 0, "20:00:00", 0 });
    emitido(2, { 3, 0, "", "7", "12,00" });
    emitido(2, { 0, 7, "101", "14", "20,00", 1, "3", 0, "20:00:00", 0 });
    // Charged documents: the other slots hold 0.
    sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0"));
    abre(2, [&](frmFacts &v) {
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmFacts")));
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmFacts-1920"), QSize(1920, 1080)));
    });
}

KUZ_INSTANTIATE_DB_TEST(frmFactsTest);

} // namespace
