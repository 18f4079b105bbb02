// The combo maintenance on the demo's "Menú del día", pressed as a person does: its groups and
// the dishes of the group shown, dishes placed, replaced after the question and filled into the
// free keys, a group saved whole, a dish's units changed, a group deleted and created through the
// group dialog with the next number, the product change opened from a caption, and the texts
// that are no number refused.
#include "dialogs/DialogosNombre.h"
#include "maintenance/frmCPre.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmBusca.h"
#include "sales/dialogs/frmCombos.h"
#include "sales/dialogs/frmGrupos.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"

#include <QScopedValueRollback>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_combos_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::sales::frmCombos;
using kuz::sales::frmGrupos;
using test::lista;
using test::t;

class FrmCombos : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        m_pagina.emplace(terminal::nPaginaBotones, -1);
    }

    void TearDown() override
    {
        Modal::script({});
        m_pagina.reset();
        Forms::unloadAll();
        DbTest::TearDown();
    }

    // Runs `pasos` on the window open on "Menú del día"; every other dialog is recorded and
    // accepted (a question with Aceptar), the group dialog given `nombreGrupo` and `ordenGrupo`.
    void abre(const std::function<void(frmCombos &)> &pasos)
    {
        Modal::script([&](QDialog &d) {
            if (auto *v = qobject_cast<frmCombos *>(&d)) {
                pasos(*v);
                v->bAceptar->press();
            } else if (auto *g = qobject_cast<frmGrupos *>(&d)) {
                dialogos << QStringLiteral("frmGrupos ") + g->cDescripción->text();
                g->cDescripción->setText(nombreGrupo);
                g->txtMaxPlatos->setText(ordenGrupo);
                EXPECT_TRUE(test::guardaEnPantalla(*g, QStringLiteral("frmGrupos")));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *g, QStringLiteral("frmGrupos_1920"), QSize(1920, 1080)));
                g->bAceptar->press();
                if (g->isVisible())
                    g->bCancelar->press(); // refused: nothing to write
            } else if (auto *b = qobject_cast<sales::frmBusca *>(&d)) {
                b->cBusca->setText(QStringLiteral("Flan"));
                b->bAceptar2->press();
            } else if (auto *c = qobject_cast<maintenance::frmCPre *>(&d)) {
                dialogos << QStringLiteral("frmCPre ") + c->aCat->text() + u'/' + c->aCod->text();
                c->bCancelar->press();
            } else {
                dialogos << test::textoDialogo(d);
                if (auto *si = d.findChild<TouchButton *>(QStringLiteral("bAceptar")))
                    si->press();
                else
                    d.accept();
            }
        });
        frmCombos v;
        v.load();
        v.cCate->setCaption(QStringLiteral("2"));
        v.cCódigo->setCaption(QStringLiteral("206"));
        v.cDesc->setCaption(QStringLiteral("Menú del día"));
        Modal::run(v);
    }

    static QString teclas(const frmCombos &v, int hasta = 10)
    {
        QStringList out;
        for (int i = 0; i < hasta; ++i)
            out << v.lBoton(i)->text();
        return out.join(u'|');
    }

    static QString pestanas(const frmCombos &v)
    {
        QStringList out;
        for (int i = 0; i < v.lBotonp.count(); ++i)
            out << v.lBotonp(i)->text();
        return out.join(u'|');
    }

    static void eligeProducto(frmCombos &v, int codigo)
    {
        for (int fila = 0; fila < v.dxDBGrid2->listCount(); ++fila)
            if (v.dxDBGrid2->item(fila)->text().startsWith(QString::number(codigo) + u' '))
                v.dxDBGrid2->setListIndex(fila);
    }

    std::string grupo(int g)
    {
        const QByteArray sql = QStringLiteral(
            "SELECT Orden, Categoria, Codigo, Unidades, CFondo, CTexto FROM Combos WHERE "
            "IdCategoria = 2 AND IdProducto = 206 AND FK_GRUPO = %1 ORDER BY Orden")
                                   .arg(g)
                                   .toUtf8();
        return lista(filas({ sql.constData() }));
    }

    QStringList dialogos;
    QString nombreGrupo;
    QString ordenGrupo = QStringLiteral("0");
    std::optional<QScopedValueRollback<int>> m_pagina;
};

TEST_P(FrmCombos, GroupsShowOneAtATimeAndAGroupIsSavedWhole)
{
    QString alAbrir, pestanasAlAbrir, segundos, tras;
    abre([&](frmCombos &v) {
        alAbrir = teclas(v, 4);
        pestanasAlAbrir = pestanas(v);
        EXPECT_TRUE(v.windowTitle().endsWith(QStringLiteral("    ( - )")))
            << v.windowTitle().toStdString();
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmCombos")));
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmCombos_1920"), QSize(1920, 1080)));
        v.bBotonp(1)->press();
        segundos = teclas(v, 4);
        // Out of group edit mode the keys place nothing.
        v.bModi->setValue(true);
        v.bBoton(9)->press();
        EXPECT_EQ(v.lBoton(9)->text(), QString());
        v.bModiGrupo->press();
        ASSERT_TRUE(v.modoGrupo());
        eligeProducto(v, 101);
        v.bBoton(9)->press(); // a free key
        v.bBoton(0)->press(); // over Pollo al ajillo, after the question
        v.bAceptarGrupo->press();
        tras = teclas(v, 10);
        EXPECT_FALSE(v.modoGrupo());
        EXPECT_EQ(terminal::nPaginaBotones, 1);
    });
    EXPECT_EQ(alAbrir, "Ensalada mixta|Gazpacho andaluz|Pimientos de Padrón|");
    EXPECT_EQ(pestanasAlAbrir, "Primeros|Segundos|Postres|||||");
    EXPECT_EQ(segundos, "Pollo al ajillo|Merluza a la vasca|Hamburguesa de la casa|");
    EXPECT_EQ(lista(dialogos), "Aviso: Este Botón ya posee contenido ¿Desea sustituirlo?");
    EXPECT_EQ(
        tras, "Ensalada mixta|Merluza a la vasca|Hamburguesa de la casa|||||||Ensalada mixta");
    // The replaced dish kept its units; the free key's dish has none; the family's colours.
    const auto colores = filas({ "SELECT CFondo, CTexto FROM Categorias WHERE IdCategoria = 1" });
    ASSERT_EQ(colores.size(), 1);
    const QStringList c = colores.front().split(u'|');
    EXPECT_EQ(grupo(1),
        QStringLiteral("0|1|101|1|%1|%2 / 1|3|301|1|1|15 / 2|2|205|1|4|15 / 9|1|101|0|%1|%2")
            .arg(c[0], c[1])
            .toStdString());
    EXPECT_EQ(grupo(0), "0|1|101|1|10|0 / 1|1|105|1|10|0 / 2|1|104|1|10|0");
}

// Another terminal saves the group shown while it is edited here. A dish it changed or added
// that this edit left alone stays as it left it; a key both changed refuses the save, naming it,
// and nothing is written.
TEST_P(FrmCombos, AGroupSavedHereKeepsTheOtherTerminalsDishesAndRefusesAKeyBothChanged)
{
    struct Caso
    {
        const char *nombre;
        // The key this edit gives product 101, and the other terminal's statements.
        int tecla;
        const char *otro;
        const char *aviso;
        const char *grupo;
    };
    const Caso casos[] = {
        { "other keys", 9,
            "UPDATE Combos SET Unidades = 3 WHERE IdCategoria = 2 AND IdProducto = 206 AND "
            "FK_GRUPO = 0 AND Orden = 1;"
            "INSERT INTO Combos (IdCategoria, IdProducto, Categoria, Codigo, Orden, Unidades, "
            "Descripcion, CFondo, CTexto, FK_GRUPO) VALUES (2, 206, 1, 103, 5, 2, 'Otro', 10, 0, "
            "0)",
            nullptr, "0|1|101|1 / 1|1|105|3 / 2|1|104|1 / 5|1|103|2 / 9|1|101|0" },
        { "the same key", 2,
            "UPDATE Combos SET Unidades = 4 WHERE IdCategoria = 2 AND IdProducto = 206 AND "
            "FK_GRUPO = 0 AND Orden = 2",
            "Otro terminal ha cambiado «Botón 3", "0|1|101|1 / 1|1|105|1 / 2|1|104|4" },
        // Last: the combo itself stays deleted.
        { "the combo deleted", 9,
            "DELETE FROM Productos WHERE IdCategoria = 2 AND IdProducto = 206",
            "Otro terminal ha borrado este registro", "0|1|101|1 / 1|1|105|1 / 2|1|104|1" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const auto grupo0 = [this] {
        return lista(filas({ "SELECT Orden, Categoria, Codigo, Unidades FROM Combos WHERE "
                             "IdCategoria = 2 AND IdProducto = 206 AND FK_GRUPO = 0 ORDER BY "
                             "Orden" }));
    };
    const std::string inicial = grupo0();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        abre([&](frmCombos &v) {
            v.bModiGrupo->press();
            ASSERT_TRUE(v.modoGrupo());
            v.bModi->setValue(true);
            eligeProducto(v, 101);
            v.bBoton(c.tecla)->press();
            for (const QString &otro : QString::fromUtf8(c.otro).split(u';'))
                ASSERT_TRUE(b->exec(otro).ok()) << otro.toStdString();
            v.bAceptarGrupo->press();
        });
        dialogos.removeIf([](const QString &d) { return d.contains(u"ya posee contenido"); });
        if (c.aviso) {
            ASSERT_EQ(dialogos.size(), 1) << lista(dialogos);
            EXPECT_TRUE(dialogos.value(0).contains(QString::fromUtf8(c.aviso))) << lista(dialogos);
        } else {
            EXPECT_TRUE(dialogos.isEmpty()) << lista(dialogos);
        }
        EXPECT_EQ(grupo0(), c.grupo);
        sql(QStringLiteral("DELETE FROM Combos WHERE IdCategoria = 2 AND IdProducto = 206 AND "
                           "FK_GRUPO = 0 AND Orden NOT IN (0, 1, 2);"
                           "UPDATE Combos SET Unidades = 1 WHERE IdCategoria = 2 AND IdProducto "
                           "= 206 AND FK_GRUPO = 0"));
        ASSERT_EQ(grupo0(), inicial);
    }
}

// A group renamed while another terminal renames it too: renamed there before the dialog opens,
// the dialog shows that name and its own saves; renamed there while the dialog is open, the
// save is refused naming the box, and the other's name stays.
TEST_P(FrmCombos, ARenameStartsFromTheStoredNameAndIsRefusedOverAnotherTerminalsRename)
{
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const auto nombre = [&b] {
        const auto r
            = b->first(QStringLiteral("SELECT Grupo FROM Config_Menus WHERE "
                                      "IdCategoria = 2 AND IdProducto = 206 AND Orden = 0"));
        return r.ok() && r->has_value() ? (*r)->value(0).toString() : QString();
    };
    Modal::script([this](QDialog &d) {
        dialogos << test::textoDialogo(d);
        if (auto *si = d.findChild<TouchButton *>(QStringLiteral("bAceptar")))
            si->press();
        else
            d.accept();
    });
    terminal::nPaginaBotones = 0;
    for (const bool abierto : { false, true }) {
        SCOPED_TRACE(abierto ? "renamed there while open" : "renamed there before");
        dialogos.clear();
        const QString otro = abierto ? QStringLiteral("Entrantes") : QStringLiteral("Entradas");
        const QString renombra
            = QStringLiteral("UPDATE Config_Menus SET Grupo = ? WHERE "
                             "IdCategoria = 2 AND IdProducto = 206 AND Orden = 0");
        ASSERT_TRUE(b->exec(renombra, { abierto ? QStringLiteral("Primeros") : otro }).ok());
        frmGrupos g;
        g.idCategoria = 2;
        g.idProducto = 206;
        g.lEditGrupo = true;
        g.cDescripción->setText(QStringLiteral("Primeros"));
        g.load();
        EXPECT_EQ(g.cDescripción->text(), abierto ? QStringLiteral("Primeros") : otro);
        if (abierto) {
            ASSERT_TRUE(b->exec(renombra, { otro }).ok());
        }
        g.cDescripción->setText(QStringLiteral("Primeros platos"));
        g.bAceptar_Click();
        if (abierto) {
            EXPECT_EQ(lista(dialogos),
                "Ficha cambiada en otro terminal: Otro terminal ha cambiado «Nombre GRUPO» "
                "mientras se editaba: no se ha guardado nada. Cancele y vuelva a modificar la "
                "ficha.");
            EXPECT_EQ(nombre(), otro);
        } else {
            EXPECT_TRUE(dialogos.isEmpty()) << lista(dialogos);
            EXPECT_EQ(nombre(), QStringLiteral("Primeros platos"));
        }
    }
}

// Another terminal changes the units of the combo's dishes while the combo's list is open here.
// Its change of another dish stays; its change of the dish whose units are changed here refuses
// the change, naming the box, and nothing is written.
TEST_P(FrmCombos, AUnitChangeKeepsTheOtherTerminalsAndRefusesTheSameDishChangedMeanwhile)
{
    struct Caso
    {
        const char *nombre;
        const char *otro;
        const char *aviso;
        const char *grupo;
    };
    const Caso casos[] = {
        { "another dish",
            "UPDATE Combos SET Unidades = 3 WHERE IdCategoria = 2 AND IdProducto = 206 AND "
            "FK_GRUPO = 0 AND Orden = 1",
            nullptr, "0|1|101|2.5 / 1|1|105|3 / 2|1|104|1" },
        { "the same dish",
            "UPDATE Combos SET Unidades = 4 WHERE IdCategoria = 2 AND IdProducto = 206 AND "
            "FK_GRUPO = 0 AND Orden = 0",
            "Otro terminal ha cambiado «Unidad»", "0|1|101|4 / 1|1|105|1 / 2|1|104|1" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const auto grupo0 = [this] {
        return lista(filas({ "SELECT Orden, Categoria, Codigo, Unidades FROM Combos WHERE "
                             "IdCategoria = 2 AND IdProducto = 206 AND FK_GRUPO = 0 ORDER BY "
                             "Orden" }));
    };
    const std::string inicial = grupo0();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        abre([&](frmCombos &v) {
            v.Command1->press();
            ASSERT_TRUE(v.fVistaCombo->isVisible());
            v.dxDBGrid1->setListIndex(0); // Ensalada mixta, key 0 of group 0
            v.txtUnidad->setText(QStringLiteral("2,5"));
            ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
            v.Command2->press();
        });
        if (c.aviso) {
            ASSERT_EQ(dialogos.size(), 1) << lista(dialogos);
            EXPECT_TRUE(dialogos.value(0).contains(QString::fromUtf8(c.aviso))) << lista(dialogos);
        } else {
            EXPECT_TRUE(dialogos.isEmpty()) << lista(dialogos);
        }
        EXPECT_EQ(grupo0(), c.grupo);
        sql(QStringLiteral("UPDATE Combos SET Unidades = 1 WHERE IdCategoria = 2 AND IdProducto "
                           "= 206"));
        ASSERT_EQ(grupo0(), inicial);
    }
}

TEST_P(FrmCombos, FillUnitsDeleteAndCreateAGroup)
{
    nombreGrupo = QStringLiteral("Cafés");
    ordenGrupo = QStringLiteral("3");
    QString relleno, pestanasTras;
    int numero = -1;
    abre([&](frmCombos &v) {
        v.bModiGrupo->press();
        // Three products left in the list and the free keys 3 on: the first three free keys.
        v.dxDBGrid2->setListIndex(v.dxDBGrid2->listCount() - 3);
        v.bPasarArticulos->press();
        relleno = teclas(v, 7);
        EXPECT_EQ(v.botonSeleccionado(), 55);
        v.bCancelGrupo->press();

        v.Command1->press();
        EXPECT_TRUE(v.fVistaCombo->isVisible());
        v.dxDBGrid1->setListIndex(0); // Ensalada mixta, key 0 of group 0
        v.txtUnidad->setText(QStringLiteral("dos"));
        v.Command2->press();
        v.txtUnidad->setText(QStringLiteral("2,5"));
        v.Command2->press();
        v.Command3->press();

        v.bBotonp(1)->press();
        v.bBajaGrupo->press();
        v.bNewGrupo->press();
        numero = terminal::nPaginaBotones;
        pestanasTras = pestanas(v);

        // The group shown is the current one; a caption with the product key down.
        v.bBotonp(0)->press();
        v.bModP->setValue(true);
        QTest::mouseClick(v.lBoton(7), Qt::LeftButton);
        QTest::mouseClick(v.lBoton(0), Qt::LeftButton);
    });
    const auto ultimos = filas({ "SELECT Descripcion FROM Productos WHERE IdCategoria = 1 AND "
                                 "COALESCE(NoVisible, 0) = 0 ORDER BY IdProducto" });
    ASSERT_GE(ultimos.size(), 3);
    EXPECT_EQ(relleno,
        QStringLiteral("Ensalada mixta|Gazpacho andaluz|Pimientos de Padrón|")
            + QStringList(ultimos.end() - 3, ultimos.end()).join(u'|') + u'|');
    EXPECT_EQ(lista(dialogos),
        "Aviso: Las unidades deben ser un número. / Aviso: ¿Desea borrar el Grupo Segundos? / "
        "frmGrupos  / frmCPre 1/101");
    EXPECT_EQ(grupo(0), "0|1|101|2.5|10|0 / 1|1|105|1|10|0 / 2|1|104|1|10|0");
    EXPECT_EQ(grupo(1), "");
    EXPECT_EQ(numero, 3);
    EXPECT_EQ(pestanasTras, "Primeros||Postres|Cafés||||");
    EXPECT_EQ(lista(filas({ "SELECT Orden, Grupo, OrdenComanda FROM Config_Menus WHERE "
                            "IdCategoria = 2 AND IdProducto = 206 ORDER BY Orden" })),
        "0|Primeros|0 / 2|Postres|0 / 3|Cafés|3");
}

TEST_P(FrmCombos, TheSearchListsTheFoundFamilyAndTextsThatAreNoNumberAreRefused)
{
    dialogs::RegistraDialogo(
        QStringLiteral("frmBusca"), [] { return std::make_unique<sales::frmBusca>(); });
    ordenGrupo = QStringLiteral("x");
    QString encontrado;
    abre([&](frmCombos &v) {
        v.bBuscar->press();
        encontrado = v.cCodCategoría->caption() + u'|' + v.cCategoría->caption() + u'|'
            + v.dxDBGrid2->currentItem()->text();
        v.bModiGrupo->press();
        v.txtMaxPlatos->setText(QStringLiteral("tres"));
        v.bAceptarGrupo->press();
        EXPECT_TRUE(v.modoGrupo());
        v.bCancelGrupo->press();
        v.bNewGrupo->press();
    });
    dialogs::RegistraDialogo(QStringLiteral("frmBusca"), {});
    EXPECT_EQ(encontrado, "4|Postres|403  Flan casero");
    EXPECT_EQ(lista(dialogos),
        "Aviso: La carga máxima de platos debe ser un número entero. / frmGrupos  / "
        "Crear Grupo Menú: El orden de platos en cocina debe ser un número entero.");
    EXPECT_EQ(grupo(0), "0|1|101|1|10|0 / 1|1|105|1|10|0 / 2|1|104|1|10|0");
}

KUZ_INSTANTIATE_DB_TEST(FrmCombos);

} // namespace frm_combos_tests
