// The line transfer dialog over the sales screen: the line chosen on the screen's grid goes to
// another table, in one transaction, and the screen reads its tables again.
#include "sales/transfer/frmTrLin.h"

#include "data/tira/MueveLineas.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QScopedValueRollback>
#include <QTest>

#include <functional>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::sales::FinTraspasoLinea;
using kuz::sales::frmTrLin;
using kuz::test::t;

namespace {

// What a moved line is: where it stands, what it took and what it kept. Imp0 in cents.
const char *const kLinea = "SELECT Departamento, Mesa, Secuencia, Comensales, Habitacion, Edo, "
                           "N_Tiquet, Fp0, CAST(ROUND(COALESCE(Imp0, 0) * 100) AS INTEGER), "
                           "DptoOrigen, nMesaOrden, Bloqueada, BloqueadaPor, Codigo, lImpreso, "
                           "Camarero FROM TiraAbierta WHERE Codigo = %1";

// Department 1 "Restaurante": table 3 with lines 1-3 (codes 31-33, 2 covers, room 101; 2 x
// 0,10 + 3,50 + 0,20 = 3,90; line 2 held by this terminal and sent to the kitchen), table 8 with
// lines 1-4 (4 covers, room 204), table 9 billed as ticket 57 (payment 2 of 12,30), table 6
// whose last line has neither covers nor room, table 7 a billed table of one line. Department
// 2 "Terraza" has a table 3 as well. Waiter 2 may move lines, waiter 3 may not.
class TraspasoLinea : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        Param.lTrasLin = QStringLiteral("0");
        cIDKuz = QStringLiteral("B");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Terraza');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, NoPuedeTraspasarLineas) VALUES "
            "(2, 'Ana', 0), (3, 'Luis', 1);"));
        sql(QString::fromLatin1(kLineas));
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        Modal::script([this](QDialog &d) { responde(d); });
    }
    static constexpr const char *kLineas
        = "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Habitacion, "
          "Codigo, Unidades, Importe, Edo, N_Tiquet, Fp0, Imp0, Camarero, Moneda, nMesaOrden, "
          "Bloqueada, BloqueadaPor, DptoOrigen, lImpreso) VALUES "
          "(1, '3', 1, 2, '101', 31, 2, 0.10, 'Abierta', 0, NULL, NULL, 2, 'EUR', 3, 0, NULL, "
          "0, 0),"
          "(1, '3', 2, 2, '101', 32, 1, 3.50, 'Abierta', 0, NULL, NULL, 2, 'EUR', 3, 1, 'B', 0, "
          "1),"
          "(1, '3', 3, 2, '101', 33, 1, 0.20, 'Abierta', 0, NULL, NULL, 2, 'EUR', 3, 0, NULL, "
          "0, 0),"
          "(1, '8', 1, 4, '204', 81, 1, 1, 'Abierta', 0, NULL, NULL, 5, 'EUR', 8, 0, NULL, 0, "
          "0),"
          "(1, '8', 2, 4, '204', 82, 1, 1, 'Abierta', 0, NULL, NULL, 5, 'EUR', 8, 0, NULL, 0, "
          "0),"
          "(1, '8', 3, 4, '204', 83, 1, 1, 'Abierta', 0, NULL, NULL, 5, 'EUR', 8, 0, NULL, 0, "
          "0),"
          "(1, '8', 4, 4, '204', 84, 1, 1, 'Abierta', 0, NULL, NULL, 5, 'EUR', 8, 0, NULL, 0, "
          "0),"
          "(1, '9', 1, 3, NULL, 91, 1, 6.15, 'Pendiente', 57, 2, 12.30, 5, 'EUR', 9, 0, NULL, 0, "
          "1),"
          "(1, '9', 2, 3, NULL, 92, 1, 6.15, 'Pendiente', 57, 2, 12.30, 5, 'EUR', 9, 0, NULL, 0, "
          "1),"
          "(1, '6', 1, 5, '300', 61, 1, 1, 'Abierta', 0, NULL, NULL, 5, 'EUR', 6, 0, NULL, 0, "
          "0),"
          "(1, '6', 2, 0, '', 62, 1, 1, 'Abierta', 0, NULL, NULL, 5, 'EUR', 6, 0, NULL, 0, 0),"
          "(1, '7', 1, 2, NULL, 71, 1, 5, 'Pendiente', 40, 1, 5, 2, 'EUR', 7, 0, NULL, 0, 1),"
          "(2, '3', 1, 6, NULL, 231, 1, 2, 'Abierta', 0, NULL, NULL, 5, 'EUR', 3, 0, NULL, 0, "
          "0);";

    void TearDown() override
    {
        Forms::unload<frmTrLin>();
        DbTest::TearDown();
    }

    // Every dialog recorded as "title: text" (or its name); the line dialog handed to
    // `enDialogo`, which closes it unless the move did; a question answered with the next of
    // `respuestas` (no when none is left); the keypad types `tecleos`.
    void responde(QDialog &d)
    {
        dialogos << test::textoDialogo(d);
        if (auto *trlin = qobject_cast<frmTrLin *>(&d)) {
            dialogo = trlin;
            if (enDialogo)
                enDialogo(*trlin);
            aceptado = trlin->result() == QDialog::Accepted;
            if (!aceptado)
                trlin->reject();
            return;
        }
        if (test::tecleaSiEsTeclado(d, tecleos))
            return;
        if (auto *pregunta = qobject_cast<dialogs::frmMsgBox *>(&d)) {
            const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
            (si ? pregunta->bAceptar : pregunta->bCancelar)->press();
            return;
        }
        if (auto *aviso = qobject_cast<dialogs::frmAviso *>(&d)) {
            aviso->bAceptar->press();
            return;
        }
        d.reject();
    }

    // The screen on table `mesa` of `dpto` with line `secuencia` chosen on its grid.
    void enLinea(const QString &mesa, int secuencia, int dpto = 1)
    {
        test::enMesaVentas(*v, mesa, dpto);
        ASSERT_TRUE(v->Data1->findFirst([secuencia](const QSqlRecord &r) {
            return r.value(QStringLiteral("Secuencia")).toInt() == secuencia;
        })) << secuencia;
        dialogos.clear();
    }

    // The dialog typed `mesa` (and chose department `dpto` when given) and accepted, the
    // question answered yes.
    std::function<void(frmTrLin &)> aceptaHacia(const QString &mesa, int dpto = 0)
    {
        return [this, mesa, dpto](frmTrLin &d) {
            if (dpto)
                d.cCodDpto2->setCaption(QString::number(dpto));
            d.cMesa2->setText(mesa);
            respuestas = { true };
            d.bAceptar->press();
        };
    }

    QString linea(int codigo)
    {
        return filas({ qPrintable(QString::fromLatin1(kLinea).arg(codigo)) }).join(u'/');
    }
    // A table's lines as "code|number", in number order.
    QString mesa(int dpto, const char *mesa)
    {
        return filas({ qPrintable(QStringLiteral("SELECT Codigo, Secuencia FROM TiraAbierta "
                                                 "WHERE Departamento = %1 AND Mesa = '%2' "
                                                 "ORDER BY Secuencia")
                                      .arg(dpto)
                                      .arg(QLatin1String(mesa))) })
            .join(u' ');
    }
    QString todo()
    {
        return filas({ "SELECT Departamento, Mesa, Secuencia, Codigo, Edo, N_Tiquet, "
                       "Comensales, Habitacion FROM TiraAbierta ORDER BY Codigo" })
            .join(u' ');
    }
    qint64 id(int codigo)
    {
        return db()
            .scalar(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Codigo = ?"), { codigo })
            ->toLongLong();
    }
    // The other terminal runs `sentencias` and is done.
    void otroTerminalHace(const QString &sentencias)
    {
        auto otra = secondConnection();
        ASSERT_TRUE(otra);
        const Status hecho = otra->runScript(sentencias);
        ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
    }
    void guardaSitio() { test::guardaSitioDeLaPrueba(QStringLiteral("transfer")); }

    sales::fKUZ *v = nullptr;
    frmTrLin *dialogo = nullptr;
    std::function<void(frmTrLin &)> enDialogo;
    bool aceptado = false;
    QStringList dialogos;
    QList<bool> respuestas;
    QStringList tecleos;
};

TEST_P(TraspasoLinea, OpensWithTheScreensDepartmentAndNoTable)
{
    enLinea(QStringLiteral("3"), 2);
    v->Timer2->setEnabled(true);
    QStringList abierto;
    enDialogo = [&](frmTrLin &d) {
        abierto << d.windowTitle() << d.cCodDpto2->caption() << d.cDepartamento2->caption()
                << d.cMesa2->text() << d.cEdo2->caption() << d.Frame1->title() << d.Frame2->title()
                << d.lCódigo->caption() << d.lDpto->caption() << d.bNum->toolTip()
                << d.bNum2->toolTip() << d.bAceptar->toolTip() << d.bCancelar->toolTip();
        EXPECT_FALSE(v->Timer2->enabled());
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmTrLin")));
        d.bCancelar->press();
    };
    v->bTraspasoL->press();
    EXPECT_EQ(t(abierto),
        "Traspaso de línea de Tiquet|1|Restaurante|||Mesa de Destino|Acciones|Mesa:|"
        "Departamento:|Teclado Numérico|Departamentos|Aceptar|Cancelar");
    EXPECT_EQ(t(dialogos), "frmTrLin");
    EXPECT_FALSE(aceptado);
}

// The state follows the table and the department shown; the keypad and the department picker
// open from their keys, fields and labels and write into the destination.
TEST_P(TraspasoLinea, DestinationStateFollowsTableAndDepartment)
{
    enLinea(QStringLiteral("3"), 2);
    QStringList estados;
    QStringList abiertos;
    enDialogo = [&](frmTrLin &d) {
        const auto estado = [&](const char *mesa, int dpto) {
            d.cCodDpto2->setCaption(QString::number(dpto));
            d.cMesa2->setText(QString::fromLatin1(mesa));
            estados << d.cDepartamento2->caption() + u'/' + d.cEdo2->caption();
        };
        estado("9", 1);
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmTrLin-destino")));
        estado("8", 1);
        estado("15", 1);
        estado("", 1);
        estado("3", 1);
        estado("3", 2); // the same code in the other department
        estado("8", 2);
        estado("8", 77); // no such department

        // The keypad writes the code typed, floor plans or not; the department picker opens.
        const QScopedValueRollback<QString> planos(Param.lPlanningMesas, QStringLiteral("1"));
        d.cCodDpto2->setCaption(QStringLiteral("1"));
        dialogos.clear();
        tecleos = { QStringLiteral("9"), QStringLiteral("15"), QStringLiteral("6") };
        d.bNum->press();
        abiertos << d.cMesa2->text() + u'/' + d.cEdo2->caption();
        QTest::mouseClick(d.cMesa2, Qt::LeftButton);
        abiertos << d.cMesa2->text() + u'/' + d.cEdo2->caption();
        QTest::mouseClick(d.lCódigo, Qt::LeftButton);
        abiertos << d.cMesa2->text() + u'/' + d.cEdo2->caption();
        for (QWidget *w :
            std::initializer_list<QWidget *> { d.cCodDpto2, d.cDepartamento2, d.lDpto })
            QTest::mouseClick(w, Qt::LeftButton);
        d.bNum2->press();
        d.bCancelar->press();
    };
    v->bTraspasoL->press();
    EXPECT_EQ(t(estados),
        "Restaurante/Pendiente|Restaurante/Abierta|Restaurante/Inexistente|Restaurante/|"
        "Restaurante/Abierta|Terraza/Abierta|Terraza/Inexistente|/Inexistente");
    EXPECT_EQ(t(abiertos), "9/Pendiente|15/Inexistente|6/Abierta");
    EXPECT_EQ(t(dialogos), "frmNum|frmNum|frmNum|frmDptos|frmDptos|frmDptos|frmDptos");
}

TEST_P(TraspasoLinea, ThePickedDepartmentBecomesTheDestinations)
{
    // Every department listed.
    const QScopedValueRollback<QString> acceso(Param.lAccesoDptos, QStringLiteral("0"));
    enLinea(QStringLiteral("3"), 2);
    QString despues;
    Modal::script([&](QDialog &d) {
        if (auto *trlin = qobject_cast<frmTrLin *>(&d)) {
            trlin->cMesa2->setText(QStringLiteral("3"));
            trlin->bNum2->press();
            despues = trlin->cCodDpto2->caption() + u'/' + trlin->cDepartamento2->caption() + u'/'
                + trlin->cEdo2->caption();
            trlin->reject();
        } else if (auto *dptos = qobject_cast<dialogs::frmDptos *>(&d)) {
            for (int fila = 0; fila < dptos->dxDBGrid1->rows(); ++fila)
                if (dptos->filas()[size_t(fila)].IdDepartamento == 2)
                    dptos->dxDBGrid1->moveTo(fila);
            dptos->bAceptar->press();
        } else {
            d.reject();
        }
    });
    v->bTraspasoL->press();
    EXPECT_EQ(t(despues), "2/Terraza/Abierta");
}

// What the line takes from its destination and what it keeps, moved from the screen's table:
// the destination's covers, none when it opens a table (its party stays counted on the table it
// left) or when the destination's last line has none.
TEST_P(TraspasoLinea, TheLineTakesTheDestinationsPlace)
{
    struct Caso
    {
        const char *nombre;
        const char *origen;
        int secuencia;
        int codigo;
        int dptoDestino;
        const char *destino;
        const char *linea; // see kLinea
        const char *quedan; // the origin's lines afterwards
        const char *total; // the screen's total afterwards
    };
    const Caso casos[] = {
        { "tras la línea 4 de una mesa abierta", "3", 2, 32, 1, "8",
            "1|8|5|4|204|Abierta|0|0|0|1|8|0|Null|32|1|2", "31|1 33|2", "0,40" },
        { "abre una mesa libre", "3", 2, 32, 1, "15",
            "1|15|1|0|101|Abierta|0|0|0|1|15|0|Null|32|1|2", "31|1 33|2", "0,40" },
        { "a una mesa con la cuenta pedida", "3", 2, 32, 1, "9",
            "1|9|3|3|101|Pendiente|57|2|1230|1|9|0|Null|32|1|2", "31|1 33|2", "0,40" },
        { "la última línea sin comensales ni habitación", "3", 2, 32, 1, "6",
            "1|6|3|0|101|Abierta|0|0|0|1|6|0|Null|32|1|2", "31|1 33|2", "0,40" },
        { "la misma mesa en otro departamento", "3", 2, 32, 2, "3",
            "2|3|2|6|101|Abierta|0|0|0|1|3|0|Null|32|1|2", "31|1 33|2", "0,40" },
        { "de una mesa pendiente a una abierta", "7", 1, 71, 1, "8",
            "1|8|5|4|204|Abierta|0|0|0|1|8|0|Null|71|1|2", "", "0,00" },
        { "la primera línea", "3", 1, 31, 1, "8", "1|8|5|4|204|Abierta|0|0|0|1|8|0|Null|31|0|2",
            "32|1 33|2", "3,70" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString antes = todo();
        enLinea(QString::fromLatin1(c.origen), c.secuencia);
        const int filasOrigen = v->Data1->rowCount();
        enDialogo = aceptaHacia(QString::fromLatin1(c.destino), c.dptoDestino);
        v->bTraspasoL->press();
        EXPECT_TRUE(aceptado);
        EXPECT_EQ(t(dialogos),
            "frmTrLin|Traspaso de mesas: ¿Está seguro que desea traspasar la "
            "Línea ["
                + std::to_string(c.secuencia) + "] a la Mesa [" + c.destino + " - "
                + (c.dptoDestino == 1 ? "Restaurante" : "Terraza") + "]?");
        EXPECT_EQ(t(linea(c.codigo)), c.linea);
        EXPECT_EQ(t(mesa(1, c.origen)), c.quedan);
        // The screen read its tables again: its table lost the line, and the list shows the
        // destination once.
        EXPECT_EQ(v->Data1->rowCount(), filasOrigen - 1);
        EXPECT_EQ(t(v->lTotal->text()), c.total);
        int filasDestino = 0;
        for (int i = 0; i < v->Data2->rowCount(); ++i)
            if (v->Data2->value(i, QStringLiteral("Mesa")).toString() == QLatin1String(c.destino)
                && v->Data2->value(i, QStringLiteral("Departamento")).toInt() == c.dptoDestino)
                ++filasDestino;
        EXPECT_EQ(filasDestino, 1);
        guardaSitio();
        // Back to the site as it was, for the next case.
        sql(QStringLiteral("DELETE FROM TiraAbierta;") + QString::fromLatin1(kLineas));
        ASSERT_EQ(todo(), antes);
    }
}

// Table 40's Entrecot with its options "*Muy hecho*" and "*Con foie*" 3,50 goes to 41 with
// them, after 41's lines and in their order; the table's other line and another table's line
// hanging from the same ID stay.
TEST_P(TraspasoLinea, ALineMovesWithItsOptions)
{
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Codigo, Unidades, "
        "Importe, Edo, N_Tiquet, Camarero, Moneda, nMesaOrden, DptoOrigen, lImpreso, EsMensaje) "
        "VALUES (1, '40', 1, 2, 201, 1, 18.50, 'Abierta', 0, 2, 'EUR', 40, 0, 0, 0), "
        "(1, '40', 3, 2, 401, 1, 2.20, 'Abierta', 0, 2, 'EUR', 40, 0, 0, 0), "
        "(1, '41', 1, 3, 411, 1, 1.10, 'Abierta', 0, 2, 'EUR', 41, 0, 0, 0);"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Codigo, Unidades, "
        "Importe, Edo, N_Tiquet, Camarero, Moneda, nMesaOrden, DptoOrigen, lImpreso, \"Desc\", "
        "EsMensaje, NoImprimir, ID_Origen) "
        "SELECT 1, '40', 2, 2, 902, 1, 0, 'Abierta', 0, 2, 'EUR', 40, 0, 0, '*Muy hecho*', 1, "
        "1, ID FROM TiraAbierta WHERE Mesa = '40' AND Codigo = 201 UNION ALL "
        "SELECT 1, '40', 4, 2, 908, 1, 3.50, 'Abierta', 0, 2, 'EUR', 40, 0, 0, '*Con foie*', 1, "
        "1, ID FROM TiraAbierta WHERE Mesa = '40' AND Codigo = 201 UNION ALL "
        "SELECT 1, '6', 3, 5, 909, 1, 1, 'Abierta', 0, 5, 'EUR', 6, 0, 0, '*Otra mesa*', 1, "
        "1, ID FROM TiraAbierta WHERE Mesa = '40' AND Codigo = 201;"));
    enLinea(QStringLiteral("40"), 1);
    enDialogo = aceptaHacia(QStringLiteral("41"));
    v->bTraspasoL->press();
    ASSERT_TRUE(aceptado) << t(dialogos);
    EXPECT_EQ(t(mesa(1, "41")), "411|1 201|2 902|3 908|4");
    EXPECT_EQ(t(mesa(1, "40")), "401|1");
    EXPECT_EQ(t(mesa(1, "6")), "61|1 62|2 909|3");
    EXPECT_EQ(t(v->lTotal->text()), "2,20");
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '41' AND ID_Origen = "
                        "(SELECT ID FROM TiraAbierta WHERE Codigo = 201)" })
                      .join(u' ')),
        "2");
}

// The table's only line opens the free table 15: the party moves with it, its 2 covers too.
TEST_P(TraspasoLinea, MovingTheOnlyLineEmptiesTheScreensTable)
{
    enLinea(QStringLiteral("7"), 1);
    v->bBorrar->setEnabled(true);
    enDialogo = aceptaHacia(QStringLiteral("15"));
    v->bTraspasoL->press();
    ASSERT_TRUE(aceptado);
    EXPECT_EQ(t(mesa(1, "7")), "");
    EXPECT_EQ(t(mesa(1, "15")), "71|1");
    EXPECT_EQ(t(linea(71)), "1|15|1|2|Null|Abierta|0|0|0|1|15|0|Null|71|1|2");
    EXPECT_EQ(t(v->lTotal->text()), "0,00");
    EXPECT_FALSE(v->bBorrar->isEnabled());
    guardaSitio();
}

// Each refusal says why, moves nothing and leaves the dialog open.
TEST_P(TraspasoLinea, RefusalsMoveNothingAndKeepTheDialogOpen)
{
    struct Caso
    {
        const char *nombre;
        QString destino;
        int dpto;
        bool responde;
        std::function<void()> antes;
        const char *dialogos;
    };
    const Caso casos[] = {
        { "sin mesa de destino", QString(), 0, true, {},
            "frmTrLin|Error: Debes introducir la Mesa de Destino" },
        { "la misma mesa", QStringLiteral("3"), 0, true, {},
            "frmTrLin|Error: Está intentando traspasar a la misma mesa..." },
        { "21 caracteres", QStringLiteral("123456789012345678901"), 0, true, {},
            "frmTrLin|Error al crear Mesa: Código de mesa demasiado largo" },
        { "una coma", QStringLiteral("1,2"), 0, true, {},
            "frmTrLin|Error al crear Mesa: No se puede crear una mesa con ','" },
        { "la pregunta rechazada", QStringLiteral("8"), 0, false, {},
            "frmTrLin|Traspaso de mesas: ¿Está seguro que desea traspasar la Línea [2] a la "
            "Mesa [8 - Restaurante]?" },
        { "ninguna línea elegida", QStringLiteral("8"), 0, true,
            [this] { v->Data1->moveTo(v->Data1->rowCount()); },
            "frmTrLin|Traspaso de mesas: No hay ninguna línea elegida para traspasar." },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString antes = todo();
        enLinea(QStringLiteral("3"), 2);
        if (c.antes)
            c.antes();
        bool seguiaAbierto = false;
        enDialogo = [&](frmTrLin &d) {
            d.cMesa2->setText(c.destino);
            respuestas = { c.responde };
            d.bAceptar->press();
            seguiaAbierto = d.result() != QDialog::Accepted;
            d.bCancelar->press();
        };
        v->bTraspasoL->press();
        EXPECT_TRUE(seguiaAbierto);
        EXPECT_EQ(t(dialogos), c.dialogos);
        EXPECT_EQ(todo(), antes);
    }
}

// The line moved is the one the waiter chose, found by its ID, whatever numbers another
// terminal gave the table after the grid was read; the numbers left never repeat.
TEST_P(TraspasoLinea, TheChosenLineMovesAfterAnotherTerminalRenumbered)
{
    enLinea(QStringLiteral("3"), 2);
    enDialogo = [&](frmTrLin &d) {
        d.cMesa2->setText(QStringLiteral("8"));
        // Line 1 deleted and the table numbered again, a new line booked as 3: the line
        // chosen (2 on the grid) is number 1 now, and another holds number 2.
        otroTerminalHace(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Codigo = 31;"
            "UPDATE TiraAbierta SET Secuencia = 1 WHERE Codigo = 32;"
            "UPDATE TiraAbierta SET Secuencia = 2 WHERE Codigo = 33;"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Codigo, Unidades, Importe, "
            "Edo, Moneda, nMesaOrden) VALUES (1, '3', 3, 34, 1, 1, 'Abierta', 'EUR', 3);"));
        respuestas = { true };
        d.bAceptar->press();
    };
    v->bTraspasoL->press();
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(t(mesa(1, "8")), "81|1 82|2 83|3 84|4 32|5");
    EXPECT_EQ(t(mesa(1, "3")), "33|1 34|2");
    guardaSitio();
}

TEST_P(TraspasoLinea, ALineGoneFromTheTableMovesNothing)
{
    enLinea(QStringLiteral("3"), 2);
    int filasReleidas = -1;
    enDialogo = [&](frmTrLin &d) {
        d.cMesa2->setText(QStringLiteral("8"));
        otroTerminalHace(QStringLiteral("UPDATE TiraAbierta SET Mesa = '12' WHERE Codigo = 32;"));
        respuestas = { true };
        d.bAceptar->press();
        filasReleidas = v->Data1->rowCount();
    };
    const QString antes = todo();
    v->bTraspasoL->press();
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(t(dialogos.mid(2)),
        "Traspaso de mesas: La línea 2 ya no está en la mesa 3: otro terminal la ha cambiado. No "
        "se ha traspasado nada.");
    EXPECT_EQ(filasReleidas, 2); // the screen read the table again
    EXPECT_EQ(t(mesa(1, "8")), "81|1 82|2 83|3 84|4");
    EXPECT_EQ(t(mesa(1, "12")), "32|2");
}

// The state shown is read again inside the move: a destination billed meanwhile refuses the
// accept and shows its new state; accepted again, the line takes the bill.
TEST_P(TraspasoLinea, ADestinationBilledMeanwhileIsReadAgain)
{
    enLinea(QStringLiteral("3"), 2);
    QStringList pasos;
    enDialogo = [&](frmTrLin &d) {
        d.cMesa2->setText(QStringLiteral("8"));
        pasos << d.cEdo2->caption();
        otroTerminalHace(QStringLiteral("UPDATE TiraAbierta SET Edo = 'Pendiente', N_Tiquet = "
                                        "60, Fp0 = 1, Imp0 = 4 WHERE Mesa = '8';"));
        respuestas = { true };
        const QString antes = todo();
        d.bAceptar->press();
        pasos << d.cEdo2->caption() << QString::number(d.result() == QDialog::Accepted);
        EXPECT_EQ(todo(), antes);
        respuestas = { true };
        d.bAceptar->press();
    };
    v->bTraspasoL->press();
    EXPECT_EQ(t(pasos), "Abierta|Pendiente|0");
    EXPECT_EQ(t(dialogos.at(2)),
        "Traspaso de mesas: La mesa 8 ha cambiado de estado mientras tanto; ahora está "
        "\"Pendiente\". No se ha traspasado nada: revíselo y vuelva a aceptar.");
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(t(linea(32)), "1|8|5|4|204|Pendiente|60|1|400|1|8|0|Null|32|1|2");
    guardaSitio();
}

// A statement that fails in the move, or in the numbering of the origin after it, leaves both
// tables as they were and says why.
TEST_P(TraspasoLinea, AFailureLeavesBothTablesAsTheyWere)
{
    struct Caso
    {
        const char *nombre;
        const char *cuando; // of the update refused
    };
    const Caso casos[] = {
        { "el traspaso", "NEW.Mesa = '8'" },
        { "la numeración del origen", "NEW.Mesa = '3' AND NEW.Secuencia <> OLD.Secuencia" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        rehusa("UPDATE", QStringLiteral("TiraAbierta"), QString::fromLatin1(c.cuando));
        const QString antes = todo();
        enLinea(QStringLiteral("3"), 2);
        bool seguiaAbierto = false;
        enDialogo = [&](frmTrLin &d) {
            aceptaHacia(QStringLiteral("8"))(d);
            seguiaAbierto = d.result() != QDialog::Accepted;
        };
        v->bTraspasoL->press();
        EXPECT_TRUE(seguiaAbierto);
        ASSERT_EQ(dialogos.size(), 3);
        EXPECT_TRUE(dialogos.at(2).startsWith(
            QStringLiteral("Traspaso de mesas: No se ha podido traspasar la línea; las dos mesas "
                           "quedan como estaban.\n")))
            << t(dialogos.at(2));
        EXPECT_TRUE(dialogos.at(2).contains(QStringLiteral("prueba de fallo")))
            << t(dialogos.at(2));
        EXPECT_EQ(todo(), antes);
        EXPECT_FALSE(db().inTransaction());
        dejaDeRehusar();
    }
}

// The button: the right first, then the dialog of this terminal's kind; after it the screen
// reads its tables again.
TEST_P(TraspasoLinea, TheTransferButton)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa;
        const char *camarero;
        const char *trasLin;
        const char *dialogos;
    };
    const Caso casos[] = {
        { "camarero sin permiso", "3", "3", "0", "Error: Usuario no autorizado..." },
        { "camarero sin permiso y sin mesa", "", "3", "0", "Error: Usuario no autorizado..." },
        { "traspaso de líneas", "3", "2", "0", "frmTrLin" },
        { "sin mesa", "", "2", "0", "" },
        { "una mesa sin líneas", "15", "2", "0", "" },
        { "traspaso de platos", "3", "2", "1", "frmTrp" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lTrasLin = QString::fromLatin1(c.trasLin);
        test::enMesaVentas(*v, QString::fromLatin1(c.mesa), 1);
        v->cCamarero->setCaption(QString::fromLatin1(c.camarero));
        dialogos.clear();
        enDialogo = {};
        v->bTraspasoL->press();
        EXPECT_EQ(t(dialogos), c.dialogos);
    }

    // A line another terminal booked while the dialog was open shows once it has closed.
    Param.lTrasLin = QStringLiteral("0");
    test::enMesaVentas(*v, QStringLiteral("3"), 1);
    enDialogo = [&](frmTrLin &d) {
        otroTerminalHace(QStringLiteral(
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Codigo, Unidades, Importe, "
            "Edo, Moneda, nMesaOrden) VALUES (1, '3', 4, 34, 1, 1, 'Abierta', 'EUR', 3), "
            "(1, '21', 1, 211, 1, 1, 'Abierta', 'EUR', 21);"));
        d.bCancelar->press();
    };
    v->bTraspasoL->press();
    EXPECT_EQ(v->Data1->rowCount(), 4);
    EXPECT_EQ(t(v->lTotal->text()), "4,90");
    bool nueva = false;
    for (int i = 0; i < v->Data2->rowCount(); ++i)
        nueva = nueva || v->Data2->value(i, QStringLiteral("Mesa")).toString() == u"21";
    EXPECT_TRUE(nueva);
    EXPECT_EQ(t(v->cMesa->caption()), "3");
}

// Two terminals at once. The other terminal's move waits on this one's hold of the tables
// (PostgreSQL) or on its write (SQLite) and then runs on what this one committed.
class TraspasoLineaTransferRace : public TraspasoLinea
{
protected:
    // This terminal holds `mesa`'s lines (on PostgreSQL) in a transaction of its own, runs
    // `entretanto` in it, lets the other terminal start the move `t` and commits.
    Result<sales::ResultadoTraspasoLinea> mueveMientras(const sales::TraspasoLinea &t,
        const std::function<void()> &entretanto, const QString &mesaRetenida)
    {
        Result<sales::ResultadoTraspasoLinea> otro
            = Result<sales::ResultadoTraspasoLinea>::failure(QStringLiteral("no ha corrido"));
        {
            Transaction tx(db());
            EXPECT_TRUE(tx.active()) << tx.error().toStdString();
            if (isPostgres() && !mesaRetenida.isEmpty()) {
                EXPECT_TRUE(db().query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE "
                                                      "Departamento = 1 AND Mesa = ? FOR UPDATE"),
                                    { mesaRetenida })
                                .ok());
            }
            entretanto();
            std::thread terminal = otroTerminal(
                [&otro, t](Db &segunda) { otro = sales::TraspasaLinea(segunda, t); });
            const Status fin = tx.commit();
            EXPECT_TRUE(fin.ok()) << fin.error().toStdString();
            terminal.join();
        }
        return otro;
    }
};

TEST_P(TraspasoLineaTransferRace, ADestinationBilledAfterTheDialogReadItRefusesTheAccept)
{
    const QString antes = todo();
    auto r = mueveMientras(
        { 1, QStringLiteral("3"), id(32), 1, QStringLiteral("8"), QStringLiteral("Abierta") },
        [&] {
            sql(QStringLiteral(
                "UPDATE TiraAbierta SET Edo = 'Pendiente', N_Tiquet = 60 WHERE Mesa = '8';"));
        },
        QStringLiteral("8"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->fin, FinTraspasoLinea::EstadoCambiado);
    EXPECT_EQ(t(r->estado), "Pendiente");
    EXPECT_EQ(t(mesa(1, "3")), "31|1 32|2 33|3");
    EXPECT_EQ(t(mesa(1, "8")), "81|1 82|2 83|3 84|4");
}

// This terminal moves a line of table 6 into free table 15 while the other moves one of table 3
// there: every number on 15 is taken once, and no line is lost or doubled.
TEST_P(TraspasoLineaTransferRace, TwoLineMovesIntoOneFreeDestinationNeverRepeatASecuencia)
{
    auto r = mueveMientras(
        { 1, QStringLiteral("3"), id(32), 1, QStringLiteral("15"), QStringLiteral("Inexistente") },
        [&] {
            auto ids
                = data::bloqueaMesas(db(), { 1, QStringLiteral("6") }, { 1, QStringLiteral("15") });
            ASSERT_TRUE(ids.ok()) << ids.error().toStdString();
            auto movidas = data::moveLines(db(), { id(62) }, 1, QStringLiteral("15"));
            ASSERT_TRUE(movidas.ok()) << movidas.error().toStdString();
        },
        QString());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const QStringList numeros = filas({ "SELECT Secuencia, COUNT(*) FROM TiraAbierta WHERE "
                                        "Departamento = 1 AND Mesa = '15' GROUP BY Secuencia "
                                        "HAVING COUNT(*) > 1" });
    EXPECT_TRUE(numeros.isEmpty()) << t(numeros);
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM TiraAbierta WHERE Codigo = 32" }).join(u' ')), "1");
    if (r->fin == FinTraspasoLinea::Movida) {
        // It read the destination free before this terminal's move was committed.
        EXPECT_EQ(t(mesa(1, "15")), "62|1 32|2");
        EXPECT_EQ(t(mesa(1, "3")), "31|1 33|2");
    } else {
        // It read the destination after: opened meanwhile, not the state its waiter saw.
        EXPECT_EQ(r->fin, FinTraspasoLinea::EstadoCambiado);
        EXPECT_EQ(t(r->estado), "Abierta");
        EXPECT_EQ(t(mesa(1, "15")), "62|1");
        EXPECT_EQ(t(mesa(1, "3")), "31|1 32|2 33|3");
    }
    // PostgreSQL lets the other terminal read the destination before this one commits.
    if (isPostgres()) {
        EXPECT_EQ(r->fin, FinTraspasoLinea::Movida);
    }
    guardaSitio();
}

// While the other terminal's move waits for the destination, this one books a line on the
// origin: the line stays on the origin, numbered after the lines left there.
TEST_P(TraspasoLineaTransferRace, ALineBookedOnTheOriginDuringTheMoveStaysThere)
{
    auto r = mueveMientras(
        { 1, QStringLiteral("3"), id(32), 1, QStringLiteral("8"), QStringLiteral("Abierta") },
        [&] {
            sql(QStringLiteral(
                "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Codigo, Unidades, "
                "Importe, Edo, Moneda, nMesaOrden) VALUES (1, '3', 4, 34, 1, 1, 'Abierta', "
                "'EUR', 3);"));
        },
        QStringLiteral("8"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->fin, FinTraspasoLinea::Movida);
    EXPECT_EQ(r->secuencia, 5);
    EXPECT_EQ(t(mesa(1, "8")), "81|1 82|2 83|3 84|4 32|5");
    EXPECT_EQ(t(mesa(1, "3")), "31|1 33|2 34|3");
    guardaSitio();
}

KUZ_INSTANTIATE_DB_TEST(TraspasoLinea);
KUZ_INSTANTIATE_DB_TEST(TraspasoLineaTransferRace);

} // namespace
