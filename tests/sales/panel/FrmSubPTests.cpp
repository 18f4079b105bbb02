// The sub-panel window on the demo site, pressed as a person does: the wine tab's two
// sub-panels, a new one and a change, the refusals that write nothing, the delete with its
// question, and a department without sub-panels.
#include "dialogs/frmDptos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/frmSubP.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/TerminalParams.h"

#include <QScopedValueRollback>
#include <QSize>

#include <gtest/gtest.h>

namespace frm_subp_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::sales::frmSubP;
using test::lista;

// Opens the window through a script that plays the user. Besides the database, the tests depend on
// two values in the global terminal::Param, which this fixture sets and gives back.
class FrmSubP : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // QScopedValueRollback changes a value now and puts the old one back when destroyed. The
        // optional lets it start after the skip check and end in TearDown; if set-up stopped early
        // it is empty and the reset there does nothing. Without the rollback, the department
        // chosen here would leak into tests run later in the same process.
        m_dpto.emplace(terminal::Param.nCodDpto, 1);
        m_acceso.emplace(terminal::Param.lAccesoDptos, QStringLiteral("0"));
    }

    void TearDown() override
    {
        Modal::script({});
        m_dpto.reset();
        m_acceso.reset();
        Forms::unloadAll();
        DbTest::TearDown();
    }

    // Opens the window; `ventana` presses its keys. Questions take the next of `respuestas`,
    // the department picker chooses `departamento`, notices are recorded.
    void abre(const std::function<void(frmSubP &)> &ventana)
    {
        // The window's own branch presses bCerrar once ventana returns, so a test's function
        // leaves the closing to it. Keypads, the department picker and notices that open meanwhile
        // come through this same function while ventana is still running.
        Modal::script([&](QDialog &d) {
            if (auto *w = qobject_cast<frmSubP *>(&d)) {
                ventana(*w);
                w->bCerrar->press();
                return;
            }
            if (test::tecleaSiEsTeclado(d, tecleos))
                return;
            if (auto *dptos = qobject_cast<dialogs::frmDptos *>(&d)) {
                // Matches by department number, so the test need not know the row's position. With
                // no match the grid keeps its row and that one is accepted.
                for (int fila = 0; fila < dptos->dxDBGrid1->rows(); ++fila)
                    if (dptos->filas()[size_t(fila)].IdDepartamento == departamento)
                        dptos->dxDBGrid1->moveTo(fila);
                dptos->bAceptar->press();
                return;
            }
            dialogos << test::textoDialogo(d);
            // A dialog with a bCancelar key counts as a question. A notice takes no entry from
            // respuestas, and a question with none left is answered Cancelar, so an unplanned
            // delete is not confirmed.
            const bool pregunta = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
            const bool si = !pregunta || (!respuestas.isEmpty() && respuestas.takeFirst());
            if (auto *b = d.findChild<TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
                b->press();
            else
                d.accept();
        });
        frmSubP::muestraModal(nullptr);
    }

    static QString ficha(frmSubP &w)
    {
        // Mode, code, number under the parent, description, order and parent, as in
        // "Consulta|62|2|Blancos|5|6"; an empty field leaves two bars together.
        return QStringList { w.cModo->caption(), w.cCódigo->text(), w.cCodSub->text(),
            w.cDescripción->text(), w.nOrdenPanel->text(), w.nPanelPadre->text() }
            .join(u'|');
    }
    // Reads the data behind the grid, as code/number/description with a space between rows. An
    // empty string means no rows.
    static QString grid(frmSubP &w)
    {
        QStringList filas;
        for (int i = 0; i < w.Data1->rowCount(); ++i)
            filas << QStringLiteral("%1/%2/%3")
                         .arg(w.Data1->value(i, QStringLiteral("IdCodigoPestana")).toString(),
                             w.Data1->value(i, QStringLiteral("IdCodigoSubPestana")).toString(),
                             w.Data1->value(i, QStringLiteral("Descripcion")).toString());
        return filas.join(u' ');
    }
    QStringList subPaneles()
    {
        return filas({ "SELECT IdDepartamento, IdCodigoPestana, IdCodigoSubPestana, Descripcion, "
                       "Orden, EsGrupo, Grupo, IdCodigoPestanaPadre FROM SubPestanas ORDER BY "
                       "IdDepartamento, IdCodigoPestana, IdCodigoSubPestana" });
    }

    QStringList tecleos;
    QStringList dialogos;
    QList<bool> respuestas;
    int departamento = 1;
    std::optional<QScopedValueRollback<int>> m_dpto;
    std::optional<QScopedValueRollback<QString>> m_acceso;
};

TEST_P(FrmSubP, TheWineSubPanelsAreListedAndANewOneJoinsTheirParent)
{
    QStringList vistos;
    // Used in the order of the keys pressed below: code 63, description, number 3 under the
    // parent, order 30.
    tecleos = { QStringLiteral("63"), QStringLiteral("Rosados"), QStringLiteral("3"),
        QStringLiteral("30") };
    abre([&](frmSubP &w) {
        vistos
            << grid(w) << ficha(w)
            << QStringLiteral("%1%2").arg(w.bModificar->isEnabled()).arg(w.bEliminar->isEnabled());
        EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmSubP")));
        EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmSubP_1920"), QSize(1920, 1080)));
        // The new record starts with the number 2, order 2 and parent 6 of the row it is opened
        // from, the last one, and with code and description blank: "Alta||2||2|6". The number is
        // still the neighbour's, so it has to be typed anew.
        w.Data1->moveLast();
        w.bAlta->press();
        // The grid, the department and the code stay put while editing; the keypads open.
        vistos << ficha(w)
               << QStringLiteral("%1%2%3")
                      .arg(w.dxDBGrid1->isEnabled())
                      .arg(w.bDpto->isEnabled())
                      .arg(w.cCódigo->isEnabled());
        w.bNum->press();
        w.bAlfa->press();
        w.bNum2->press();
        w.bAlfa2->press();
        EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmSubP_alta")));
        w.bAceptar->press();
        vistos << grid(w) << ficha(w);
    });
    EXPECT_EQ(lista(vistos),
        "61/1/Tintos 62/2/Blancos y cavas / Nuevo Panel|61|1|Tintos|1|6 / 11 / "
        "Alta||2||2|6 / 001 / 61/1/Tintos 62/2/Blancos y cavas 63/3/Rosados / "
        "Consulta|63|3|Rosados|30|6");
    EXPECT_TRUE(dialogos.isEmpty()) << lista(dialogos);
    EXPECT_EQ(subPaneles().last(), QStringLiteral("1|63|3|Rosados|30|1|6|6"));
    // It is a panel too, so "Paneles" lists it, and saving it there again finds it made.
    EXPECT_EQ(filas({ "SELECT IdCodigoPestana, Orden, Descripcion, cFondo, cTexto, EsGrupo, Grupo "
                      "FROM Pestanas WHERE IdDepartamento = 1 AND IdCodigoPestana = 63" }),
        QStringList { "63|30|Rosados|15|0|1|6" });
}

TEST_P(FrmSubP, AChangeRewritesTheRowItWasFilledFrom)
{
    abre([&](frmSubP &w) {
        // Works on the second row, so a write that landed on the first would show up in the full
        // list compared at the end.
        w.Data1->moveLast();
        w.bModificar->press();
        EXPECT_FALSE(w.cCódigo->isEnabled());
        w.cDescripción->setText(QStringLiteral("Blancos"));
        w.nOrdenPanel->setText(QStringLiteral("5"));
        w.bAceptar->press();
        EXPECT_EQ(ficha(w), QStringLiteral("Consulta|62|2|Blancos|5|6"));
    });
    EXPECT_EQ(subPaneles(), (QStringList { "1|61|1|Tintos|1|1|6|6", "1|62|2|Blancos|5|1|6|6" }));
}

TEST_P(FrmSubP, BadInputIsRefusedAndNothingIsWritten)
{
    struct Caso
    {
        const char *nombre;
        QString codigo, numero, descripcion, orden;
        const char *aviso;
    };
    // The values of a case are good except in the point named. The number must lie between 1 and 8
    // and the order must be whole, so 9 and "1,5" fail. The last two clash with stored rows:
    // number 2 belongs to 62, and 61 is already number 1 under panel 6. Both messages quote the
    // code typed, even when it is the number that clashes.
    const Caso casos[] = {
        { "letters in the code", "12a", "3", "X", "3",
            "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "spaces for a code", "  ", "3", "X", "3",
            "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "no description", "63", "3", " ", "3",
            "Error en la descripción: La Descripción es obligatoria..." },
        { "sub-panel 9", "63", "9", "X", "3",
            "Error de código: El código del subpanel ha de ser un número del 1 al 8..." },
        { "order 1,5", "63", "3", "X", "1,5",
            "Error en el orden: El orden ha de ser un número entero..." },
        { "a number taken under the parent", "63", "2", "X", "3",
            "Error de código: El código 63 ya existe..." },
        // One sub-panel, one row: the wine tab's first sub-panel again, under a free number.
        { "a sub-panel already under the parent", "61", "3", "X", "3",
            "Error de código: El código 61 ya existe..." },
    };
    const QStringList antes = subPaneles();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        QString queda;
        abre([&](frmSubP &w) {
            w.bAlta->press();
            w.cCódigo->setText(c.codigo);
            w.cCodSub->setText(c.numero);
            w.cDescripción->setText(c.descripcion);
            w.nOrdenPanel->setText(c.orden);
            w.bAceptar->press();
            // Taken before Cancelar discards the typing. The texts come back as typed, down to the
            // blanks in the code, and the trailing 6 is the parent that Alta took from the current
            // row.
            queda = ficha(w);
            w.bCancelar->press();
        });
        EXPECT_EQ(lista(dialogos), c.aviso);
        const QStringList tecleado { QStringLiteral("Alta"), c.codigo, c.numero, c.descripcion,
            c.orden, QStringLiteral("6") };
        EXPECT_EQ(queda, tecleado.join(u'|'));
        EXPECT_EQ(subPaneles(), antes);
        // A successful new sub-panel writes to Pestanas as well, so that table is checked too.
        EXPECT_TRUE(filas({ "SELECT * FROM Pestanas WHERE IdCodigoPestana = 63" }).isEmpty());
    }
}

TEST_P(FrmSubP, DeletingAsksAndLeavesThePanelAndItsButtons)
{
    const QStringList botones = filas({ "SELECT COUNT(*) FROM Botones WHERE IdDepartamento = 1",
        "SELECT COUNT(*) FROM Pestanas WHERE IdDepartamento = 1" });
    respuestas = { false, true, true };
    QStringList vistos;
    abre([&](frmSubP &w) {
        w.Data1->moveLast();
        w.bEliminar->press(); // answered Cancelar
        // After the refusal the record is still 62. After the first deletion the window moves to
        // the row that remains, 61, and once none is left both keys are off.
        vistos << grid(w) << ficha(w);
        w.bEliminar->press();
        vistos << grid(w) << ficha(w);
        w.bEliminar->press();
        vistos
            << grid(w)
            << QStringLiteral("%1%2").arg(w.bModificar->isEnabled()).arg(w.bEliminar->isEnabled());
    });
    // The question names the number under the parent, 2 and then 1, not the codes 62 and 61.
    EXPECT_EQ(lista(dialogos),
        "Eliminar Registro: ¿Desea eliminar el registro: 2? / Eliminar Registro: ¿Desea "
        "eliminar el registro: 2? / Eliminar Registro: ¿Desea eliminar el registro: 1?");
    EXPECT_EQ(lista(vistos),
        "61/1/Tintos 62/2/Blancos y cavas / Nuevo Panel|62|2|Blancos y cavas|2|6 / 61/1/Tintos / "
        "Nuevo Panel|61|1|Tintos|1|6 /  / 00");
    EXPECT_TRUE(subPaneles().isEmpty());
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM Botones WHERE IdDepartamento = 1",
                  "SELECT COUNT(*) FROM Pestanas WHERE IdDepartamento = 1" }),
        botones);
}

TEST_P(FrmSubP, ADepartmentWithoutSubPanelsShowsAnEmptyGrid)
{
    departamento = 2;
    QStringList vistos;
    abre([&](frmSubP &w) {
        w.bDpto->press();
        vistos
            << w.cCodDpto->caption() << w.cDpto->caption() << grid(w)
            << QStringLiteral("%1%2").arg(w.bModificar->isEnabled()).arg(w.bEliminar->isEnabled());
        w.bAlta->press();
        vistos << ficha(w);
        w.bCancelar->press();
        vistos << ficha(w);
    });
    // The empty item is the grid without rows. With no row to copy from, Alta shows blank fields
    // and parent 0, and Cancelar returns to Consulta with the same blanks.
    EXPECT_EQ(lista(vistos), "2 / Bar /  / 00 / Alta|||||0 / Consulta|||||0");
}

KUZ_INSTANTIATE_DB_TEST(FrmSubP);

} // namespace frm_subp_tests
