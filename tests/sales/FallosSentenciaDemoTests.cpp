// A statement that fails under the demo restaurant's sales screen, its charge and its floor plan:
// the notice the waiter reads says it in Spanish, never in the SQL or the driver's words.
#include "charging/ImprimeTicket.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "charging/frmCob2.h"
#include "dialogs/Avisos.h"
#include "plans/FrmPlaV.h"
#include "sales/dialogs/frmMotivo.h"
#include "sales/fKUZ.h"
#include "sales/transfer/frmTrLin.h"

#include "platform/forms/BoundGrid.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/PantallaDemoMesa.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace fallos_sentencia_tests {

// Table 40: two dishes for 3.
const QString kMesaRota = QStringLiteral(
    "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '40';"
    "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
    "Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Dto, nMesaOrden) VALUES "
    "(1, '40', 1, 3, 11, 1101, 1, 16.50, 0, 'Abierta', 'A', 'N', 1, 0, 40), "
    "(1, '40', 2, 3, 11, 1105, 1, 13.49, 0, 'Abierta', 'A', 'N', 1, 0, 40)");

// Makes one statement fail at a time under the demo sales screen and reads the notices that come
// up. The fixture offers two ways to break the database, renaming a table or putting a failing
// trigger on it, each with its undo. The test walks a table of cases: it restores table 40, breaks
// something, performs the waiter's action and then repairs the damage. A Modal script answers the
// dialogs that belong to the normal path and collects the rest as notices. Every case must repair
// what it broke, because the next one runs on the same database and screen.
class FallosSentenciaDemo : public test::PantallaDemoMesa
{
protected:
    void SetUp() override
    {
        PantallaDemoMesa::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so it has
        // to be checked here before the screen is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        abreMesa(kMesaRota);
    }

    // A write of `tabla` (an UPDATE unless told) that the database refuses, and its end: a
    // trigger writes into a table that does not exist.
    void rompeEscritura(const char *tabla = "TiraAbierta", const char *evento = "UPDATE")
    {
        const QString t = QString::fromLatin1(tabla);
        const QString e = QString::fromLatin1(evento);
        // EXECUTE keeps the bad insert as text until the trigger fires, so the function can be
        // created although its table does not exist. The write that fires it then fails, which
        // refuses the whole statement.
        if (isPostgres()) {
            sql(QStringLiteral("CREATE FUNCTION prueba_rompe() RETURNS trigger AS $$ BEGIN "
                               "EXECUTE 'INSERT INTO PruebaNoExiste (A) VALUES (1)'; RETURN NEW; "
                               "END $$ LANGUAGE plpgsql"));
            sql(QStringLiteral("CREATE TRIGGER PruebaRompe BEFORE %1 ON %2 FOR EACH "
                               "ROW EXECUTE FUNCTION prueba_rompe()")
                    .arg(e, t));
        } else {
            // Here the trigger's body holds the insert directly; the missing table is noticed when
            // a write on `tabla` sets the trigger off, not when the trigger is created.
            sql(QStringLiteral("CREATE TRIGGER PruebaRompe BEFORE %1 ON %2 BEGIN "
                               "INSERT INTO PruebaNoExiste (A) VALUES (1); END")
                    .arg(e, t));
        }
    }
    // Takes the same table that was broken, since PostgreSQL names it when dropping a trigger. The
    // trigger goes before the function it depends on, and the function must go too, or the next
    // rompeEscritura could not create it again.
    void arreglaEscritura(const char *tabla = "TiraAbierta")
    {
        sql(isPostgres() ? QStringLiteral("DROP TRIGGER PruebaRompe ON %1; DROP FUNCTION "
                                          "prueba_rompe();")
                               .arg(QString::fromLatin1(tabla))
                         : QStringLiteral("DROP TRIGGER PruebaRompe"));
    }
    // `tabla` moved away for the case, and back.
    std::function<void()> mueve(const char *tabla, bool fuera)
    {
        // Nothing is renamed by the call itself: it returns the action to run later, with the
        // names copied into it. With `fuera` true, Combos becomes PruebaFueraCombos; with false
        // the same two names are swapped back.
        const QString nombre = QString::fromLatin1(tabla);
        const QString otro = QStringLiteral("PruebaFuera") + nombre;
        return [this, nombre, otro, fuera] {
            sql(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                    .arg(fuera ? nombre : otro, fuera ? otro : nombre));
        };
    }
};

// Each path with the statement under it made to fail (its table moved away, or its write
// refused): what was being done is told under the path's title, in Spanish, and no notice
// carries SQL, a table's name or the driver's words.
TEST_P(FallosSentenciaDemo, AFailedStatementIsToldInSpanishOnEveryPath)
{
    // Fixes the switches these paths depend on, whatever the demo site brings.
    Param.lActivaCajonCashlogy = 0;
    Param.lPlanningMesas = QStringLiteral("1");
    Param.lDesayunos = QStringLiteral("0");
    Param.lImprimeInvitaProducto = 0;
    Param.lTrasLin = QStringLiteral("0");
    // The fields are listed as break, repair, touch, but the loop runs break, touch, repair.
    const struct Caso
    {
        const char *nombre;
        std::function<void()> rompe;
        std::function<void()> arregla;
        std::function<void()> toca;
        const char *aviso; // how the notice of the failure starts: its title and first words
    } casos[] = {
        { "Cajón: la anotación de la apertura", mueve("Operaciones_Usuarios", true),
            mueve("Operaciones_Usuarios", false), [&] { toca(v->bCajon); },
            "Error: La base de datos no reconoce la instrucción" },
        { "Doble toque en una línea: ¿es un menú?", mueve("Combos", true), mueve("Combos", false),
            [&] {
                // A hidden column has no rectangle to click on, so the tap goes to the first
                // visible cell of the first line.
                BoundGrid *g = v->dxDBGrid1;
                int columna = 0;
                while (columna < g->columns() && g->isColumnHidden(columna))
                    ++columna;
                const QPoint punto = g->visualRect(g->model()->index(0, columna)).center();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
            },
            "KUZ: La base de datos no reconoce la instrucción" },
        { "Invitar: la línea no se puede modificar", [&] { rompeEscritura(); },
            [&] { arreglaEscritura(); }, [&] { toca(v->bInvi); },
            "Invitación de Cargo: No se ha podido modificar la línea: La base de datos no "
            "reconoce la instrucción" },
        { "Traspaso de una línea a la mesa 41", [&] { rompeEscritura(); },
            [&] { arreglaEscritura(); }, [&] { QTest::mouseClick(v->bTraspasoL, Qt::LeftButton); },
            "No se ha podido traspasar la línea; las dos mesas quedan como estaban.\nLa base de "
            "datos no reconoce la instrucción" },
        { "Cobrar: los apuntes del hotel sin confirmar", mueve("OperacionesCargosFront", true),
            mueve("OperacionesCargosFront", false), [&] { toca(v->bCobro); },
            "Error de apunte en FRONT: La base de datos no reconoce la instrucción" },
        { "Plano de mesas", mueve("PlanningMesa", true), mueve("PlanningMesa", false),
            [&] { toca(v->Command6); },
            "Plano de mesas: No se ha podido leer el plano de mesas: La base de datos no reconoce "
            "la instrucción" },
        { "Cobro del terminal de mano: el cierre", [&] { rompeEscritura("Tira", "INSERT"); },
            [&] { arreglaEscritura("Tira"); },
            [&] {
                // One payment of 29,99 covers table 40 exactly, 16,50 + 13,49, so the refused
                // insert into Tira is what stops the close. This path has no screen of its own,
                // and its failure is also checked through the false it returns.
                charging::PagosHandheld pagos {};
                pagos[0] = { QStringLiteral("1"), QStringLiteral("29,99"), {}, {} };
                int comensales = 0;
                Importe total;
                Importe dto;
                EXPECT_FALSE(charging::CierraMesaCobro(
                    1, 1, QStringLiteral("40"), comensales, total, dto, pagos));
            },
            "Error en el cobro: No se ha podido cerrar la mesa 40; no se ha grabado nada y el "
            "error queda anotado: " },
        // The closed ticket read back for its paper by the closed-ticket layout, its table
        // moved away once the close is in.
        { "Cobrar: el tiquet impreso tras el cierre",
            [&] {
                // The close itself needs Tira, so the table cannot be moved away beforehand.
                // Instead the final ticket's layout is replaced by one that moves it only for the
                // time of the print, after the close has written its lines.
                charging::InstalaMaqueta(
                    charging::Maqueta::TicketFinal, [this](const charging::LlamadaMaqueta &l) {
                        // The call arrives const; a copy is needed to send it to the closed-ticket
                        // layout.
                        charging::LlamadaMaqueta cerrado = l;
                        cerrado.maqueta = charging::Maqueta::TicketCerrado;
                        // The second pair of parentheses runs the action that mueve returns;
                        // without it nothing would be renamed.
                        mueve("Tira", true)();
                        const Status s = charging::ImprimeConMaqueta(cerrado);
                        // Tira is back before the status is returned, so whatever follows the
                        // print fails only because of that status.
                        mueve("Tira", false)();
                        return s;
                    });
            },
            [&] { charging::InstalaMaqueta(charging::Maqueta::TicketFinal, {}); },
            [&] { toca(v->bCobro); },
            "no se ha podido imprimir:\nImprimeTicketFinal: Tiquet %N: La base de datos no "
            "reconoce la instrucción" },
    };
    // The words of a statement or a driver, and the tables moved away.
    const QStringList prohibidas = { QStringLiteral("SELECT"), QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("no such"),
        QStringLiteral("relation"), QStringLiteral("Unable"), QStringLiteral("QPSQL"),
        QStringLiteral("ERROR:"), QStringLiteral("Prueba"), QStringLiteral("Operaciones_"),
        QStringLiteral("Combos"), QStringLiteral("CargosFront"), QStringLiteral("PlanningMesa"),
        QStringLiteral("TiraAbierta") };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList avisos;
        // Dialogs of the normal path are answered and return early. Whatever reaches the end of
        // the script is taken as a notice, so a new dialog on one of these paths needs its own
        // branch here or it will be recorded and rejected.
        Modal::script([&](QDialog &d) {
            // Pays the whole total in a single row with code "1".
            if (auto *cobro = qobject_cast<charging::frmCob2 *>(&d)) {
                cobro->show();
                cobro->desglose.filas[0].codigo = QStringLiteral("1");
                cobro->desglose.filas[0].importe = cobro->desglose.total;
                toca(cobro->bAceptar);
                // A charge that was not accepted leaves the window open; cancelling ends it so the
                // case can go on.
                if (cobro->isVisible())
                    toca(cobro->bCancelar);
                return;
            }
            if (auto *plano = qobject_cast<plans::FrmPlaV *>(&d)) {
                plano->show();
                QCoreApplication::processEvents();
                toca(plano->Command8);
                return;
            }
            if (auto *traspaso = qobject_cast<sales::frmTrLin *>(&d)) {
                traspaso->show();
                traspaso->cMesa2->setText(QStringLiteral("41"));
                toca(traspaso->bAceptar);
                return;
            }
            // Only the confirmation question is accepted. A failure told in the same kind of box
            // lacks those words and falls through to be recorded.
            if (auto *pregunta = qobject_cast<dialogs::frmMsgBox *>(&d);
                pregunta && test::textoDialogo(d).contains(QStringLiteral("¿Está seguro"))) {
                toca(pregunta->bAceptar);
                return;
            }
            if (auto *motivo = qobject_cast<sales::frmMotivo *>(&d)) {
                motivo->txtMotivo->setText(QStringLiteral("Cumpleaños"));
                toca(motivo->Command2);
                return;
            }
            // A box without a Yes button is not a question and also ends up among the notices.
            if (auto *pregunta = qobject_cast<QMessageBox *>(&d)) {
                if (QAbstractButton *si = pregunta->button(QMessageBox::Yes)) {
                    si->click();
                    return;
                }
            }
            avisos << test::textoDialogo(d);
            d.reject();
        });
        // An earlier case may have changed or closed the table. The statement deletes its lines
        // before inserting them, so it can be run for every case, and the screen then rereads
        // them.
        sql(kMesaRota);
        v->cMesa->setCaption(QStringLiteral("40"));
        v->LeeMesas();
        v->RefrescaLineas();
        // The cases act on a line of the table; stopping here also happens before anything has
        // been broken.
        ASSERT_FALSE(v->Data1->isEmpty());
        // Only after the reload, which must still find every table in its place.
        c.rompe();
        c.toca();
        QCoreApplication::processEvents();
        // The script refers to this turn's `avisos`, so it does not outlive the turn.
        Modal::script({});
        const QString todos = avisos.join(u'|');
        // %N: the ticket the close gave.
        const QString aviso = QString::fromUtf8(c.aviso).replace(
            QStringLiteral("%N"), QString::number(nTiquetActual));
        // One matching notice is enough, and the text may stand anywhere in it: the last case's
        // fragment begins in the middle of a sentence.
        EXPECT_TRUE(std::any_of(avisos.begin(), avisos.end(), [&](const QString &a) {
            return a.contains(aviso);
        })) << t(todos);
        // Looks through every notice of the case, not just the one that matched. "Prueba" covers
        // both the trigger's missing table and the names of the tables moved away.
        for (const QString &p : prohibidas) {
            EXPECT_FALSE(todos.contains(p)) << t(p) << " en " << t(todos);
        }
        // The checks above do not leave the loop when they fail, so the repair runs and the next
        // case starts from a whole database.
        c.arregla();
    }
}

KUZ_INSTANTIATE_DB_TEST(FallosSentenciaDemo);

} // namespace fallos_sentencia_tests
