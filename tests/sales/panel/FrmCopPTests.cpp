// The panel windows on the demo site, pressed as a person does: the department's panel list and
// page, the product change from a caption, and the panel copy from "Bar" into "Restaurante" with
// its question, its end notice only after a whole copy, and the refusals and failures that copy
// nothing.
#include "dialogs/frmDptos.h"
#include "maintenance/frmCPre.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/panel/frmCfgPa.h"
#include "sales/panel/frmCopP.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/TerminalParams.h"

#include <QScopedValueRollback>
#include <QSize>

#include <gtest/gtest.h>

namespace frm_copp_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::sales::frmCfgPa;
using kuz::sales::frmCopP;
using test::lista;
using test::t;

// Every test starts from the demo data with the terminal in department 2, and the two global
// terminal settings go back to their old values afterwards, so no test sees another's department.
class FrmCopP : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A return inside the base SetUp ends only that function, so a skip or fatal failure has
        // to be checked here before the demo data is loaded. The optionals then stay empty, and
        // resetting them in TearDown does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // The terminal works in the bar.
        m_dpto.emplace(terminal::Param.nCodDpto, 2);
        // Every department offered by the picker.
        m_acceso.emplace(terminal::Param.lAccesoDptos, QStringLiteral("0"));
    }

    void TearDown() override
    {
        // The handler captures the test's local variables by reference, and those are gone by now.
        // It is dropped first so that no dialog shown during the unloading can call it.
        Modal::script({});
        m_dpto.reset();
        m_acceso.reset();
        Forms::unloadAll();
        DbTest::TearDown();
    }

    // The department picker on `codigo`.
    static void eligeDepartamento(QDialog &d, int codigo)
    {
        // The cast is unchecked: callers must have matched the object name "frmDptos" first.
        auto &dptos = static_cast<dialogs::frmDptos &>(d);
        // Grid row and filas() index are taken to run in parallel. If no row has the code, the
        // grid stays where it was and that row is accepted.
        for (int fila = 0; fila < dptos.dxDBGrid1->rows(); ++fila)
            if (dptos.filas()[size_t(fila)].IdDepartamento == codigo)
                dptos.dxDBGrid1->moveTo(fila);
        dptos.bAceptar->press();
    }

    // Gives a text snapshot of department 1, its panels in code order plus its number of buttons,
    // so that comparing two snapshots shows whether a copy left anything behind.
    std::string restaurante()
    {
        return lista(filas({ "SELECT IdCodigoPestana, Orden, Descripcion FROM Pestanas WHERE "
                             "IdDepartamento = 1 ORDER BY IdCodigoPestana",
            "SELECT COUNT(*) FROM Botones WHERE IdDepartamento = 1" }));
    }

    // Optional because the rollback saves the old value when constructed and restores it when
    // destroyed; emplace and reset tie those moments to SetUp and TearDown.
    std::optional<QScopedValueRollback<int>> m_dpto;
    std::optional<QScopedValueRollback<QString>> m_acceso;
};

TEST_P(FrmCopP, PanelsListedAndCopiedFromTheBarIntoTheRestaurant)
{
    QStringList dialogos;
    QStringList combo;
    QStringList paneles;
    QString pagina;
    // The handler is entered again for each dialog that a press opens: panel window, copy window,
    // picker, then question and notice. Each press returns once the dialogs it opened are
    // finished, so the lines after it can check the result.
    Modal::script([&](QDialog &d) {
        if (auto *cfg = qobject_cast<frmCfgPa *>(&d)) {
            for (int i = 0; i < cfg->dcPaneles->rowCount(); ++i)
                paneles << cfg->dcPaneles->value(i, QStringLiteral("IdCodigoPestana")).toString()
                        + QStringLiteral(" - ")
                        + cfg->dcPaneles->value(i, QStringLiteral("Descripcion")).toString();
            pagina = cfg->lBoton(0)->text() + u'|' + cfg->lBoton(1)->text();
            EXPECT_TRUE(test::guardaEnPantalla(*cfg, QStringLiteral("frmCfgPa")));
            EXPECT_TRUE(
                test::guardaEnPantalla(*cfg, QStringLiteral("frmCfgPa_1920"), QSize(1920, 1080)));
            cfg->bCopiar->press();
            cfg->bCerrar->press();
        } else if (auto *copia = qobject_cast<frmCopP *>(&d)) {
            for (int i = 0; i < copia->Combo1->count(); ++i)
                combo << copia->Combo1->itemText(i);
            // Only the destination is picked; the source is already the terminal's department 2.
            // The panel code is blank while all panels are selected, hence the empty fifth field
            // after the last bar.
            copia->bDpto2->press();
            EXPECT_EQ(t({ copia->cCodDpto->caption(), copia->cDpto->caption(),
                          copia->cCodDpto2->caption(), copia->cDpto2->caption(),
                          copia->cCódigo->caption() }),
                "2|Bar|1|Restaurante|");
            EXPECT_TRUE(test::guardaEnPantalla(*copia, QStringLiteral("frmCopP")));
            EXPECT_TRUE(
                test::guardaEnPantalla(*copia, QStringLiteral("frmCopP_1920"), QSize(1920, 1080)));
            copia->bAceptar->press();
        } else if (d.objectName() == u"frmDptos") {
            eligeDepartamento(d, 1);
        } else {
            dialogos << test::textoDialogo(d);
            if (auto *si = d.findChild<TouchButton *>(QStringLiteral("bAceptar")))
                si->press();
            else
                d.accept();
        }
    });
    frmCfgPa::muestraModal(nullptr);
    EXPECT_EQ(t(paneles), "1 - Cervezas|2 - Refrescos|3 - Vinos|4 - Cafés|5 - Copas|6 - Tapas");
    EXPECT_FALSE(pagina.isEmpty());
    EXPECT_EQ(t(combo), "<< Todos >>|1- Cervezas|2- Refrescos|3- Vinos|4- Cafés|5- Copas|6- Tapas");
    // The two spaces after "Panel" surround the blank panel code of a copy of all panels.
    EXPECT_EQ(lista(dialogos),
        "Copiar Panel: ¿Desea copiar el Panel  del Dpto. 2? / Aviso: Proceso finalizado...");
    // Copies get new codes instead of keeping the source's: panel 3, Vinos, becomes 65, with Orden
    // 65 as well. The filter above 62 leaves out the panels the restaurant already had.
    const auto nuevos = filas({ "SELECT IdCodigoPestana, Orden, Descripcion FROM Pestanas WHERE "
                                "IdDepartamento = 1 AND IdCodigoPestana > 62 ORDER BY "
                                "IdCodigoPestana" });
    EXPECT_EQ(lista(nuevos),
        "63|63|Cervezas / 64|64|Refrescos / 65|65|Vinos / 66|66|Cafés / 67|67|Copas / "
        "68|68|Tapas");
    test::guardaSitioDeLaPrueba(QStringLiteral("frmCopP"));
}

TEST_P(FrmCopP, RefusalsFailuresAndCancelCopyNothing)
{
    struct Caso
    {
        const char *nombre;
        bool destino;
        int panel; // Combo1 entry
        bool acepta;
        bool falla;
        const char *dialogos;
    };
    const Caso casos[] = {
        { "no destination", false, 0, true, false,
            "Copiar Panel: Elija antes el departamento de destino." },
        { "Cancelar at the question", true, 2, false, false,
            "Copiar Panel: ¿Desea copiar el Panel 2 del Dpto. 2?" },
        { "a failure mid-copy", true, 0, true, true,
            "Copiar Panel: ¿Desea copiar el Panel  del Dpto. 2? / Copiar Panel: " },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string antes = restaurante();
        // Code 65 is the third panel of the copy, so the refusal comes after 63 and 64 have been
        // handled. The unchanged snapshot then shows that the earlier work was undone too.
        if (c.falla)
            rehusa("INSERT", QStringLiteral("Botones"), QStringLiteral("NEW.IdCodigoPestana = 65"),
                QStringLiteral("prueba"));
        QStringList dialogos;
        bool abierta = false;
        Modal::script([&](QDialog &d) {
            if (d.objectName() == u"frmDptos") {
                eligeDepartamento(d, 1);
            } else if (d.objectName() == u"frmCopP") {
                auto &copia = static_cast<frmCopP &>(d);
                copia.Combo1->setCurrentIndex(c.panel);
                if (c.destino)
                    copia.bDpto2->press();
                copia.bAceptar->press();
                // Without a destination the window stays open after the refusal and must be
                // cancelled, or Modal::run would not return. With one, it closes by itself, even
                // after Cancelar or a failure.
                abierta = copia.isVisible();
                if (abierta)
                    copia.bCancelar->press();
            } else {
                dialogos << test::textoDialogo(d);
                auto *boton = d.findChild<TouchButton *>(
                    c.acepta ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"));
                if (boton)
                    boton->press();
                else
                    d.accept();
            }
        });
        frmCopP copia;
        copia.load();
        Modal::run(copia);
        // Lifted on each pass, so the refusal cannot reach a later case.
        dejaDeRehusar();
        const QString todos = dialogos.join(QStringLiteral(" / "));
        EXPECT_TRUE(todos.startsWith(QString::fromUtf8(c.dialogos))) << todos.toStdString();
        EXPECT_FALSE(todos.contains(u"Proceso finalizado"));
        if (c.falla) {
            EXPECT_TRUE(todos.contains(u"prueba")) << todos.toStdString();
        }
        EXPECT_EQ(abierta, !c.destino);
        EXPECT_EQ(restaurante(), antes);
    }
}

TEST_P(FrmCopP, ASourceWithoutPanelsIsToldAndThePickerClosesTheCopy)
{
    // The new department has no panels, which makes it an empty source for the picker.
    sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES "
                       "(9, 'Vacío')"));
    QStringList dialogos;
    bool cerrada = false;
    Modal::script([&](QDialog &d) {
        if (d.objectName() == u"frmDptos") {
            eligeDepartamento(d, 9);
        } else if (auto *copia = qobject_cast<frmCopP *>(&d)) {
            copia->bDpto->press();
            // Read before the fallback reject, which would hide whether the window closed by
            // itself. The reject only keeps a failing run from waiting forever.
            cerrada = !copia->isVisible();
            if (!cerrada)
                copia->reject();
        } else {
            dialogos << test::textoDialogo(d);
            d.accept();
        }
    });
    frmCopP copia;
    copia.load();
    Modal::run(copia);
    EXPECT_EQ(lista(dialogos), "Error: No existen registro en la tabla de Autorizados...");
    EXPECT_TRUE(cerrada);
}

TEST_P(FrmCopP, ACaptionWithTheProductKeyDownOpensTheProductChange)
{
    QString clave;
    Modal::script([&](QDialog &d) {
        if (auto *cfg = qobject_cast<frmCfgPa *>(&d)) {
            // Pressed first with the product key up, which must open nothing. Each opening adds an
            // entry to clave, so an unwanted one here would break the final comparison.
            cfg->bBoton(0)->press();
            cfg->bModP->setValue(true);
            cfg->bBoton(0)->press();
            cfg->bCerrar->press();
        } else if (auto *cpre = qobject_cast<maintenance::frmCPre *>(&d)) {
            clave += cpre->aCat->text() + u'/' + cpre->aCod->text() + u'|';
            cpre->bCancelar->press();
        } else {
            d.accept();
        }
    });
    frmCfgPa::muestraModal(nullptr);
    const auto esperada = filas({ "SELECT b.IdCategoria, b.IdProducto FROM Botones b WHERE "
                                  "b.IdDepartamento = 2 AND b.IdCodigoPestana = 1 AND "
                                  "b.IdCodigoBoton = 0" });
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(esperada.size(), 1);
    // The columns come joined by a bar, so a row "3|7" becomes "3/7|", the form clave has after
    // exactly one opening.
    EXPECT_EQ(clave, QString(esperada.front()).replace(u'|', u'/') + u'|');
}

// TEST_P only defines the bodies; they run once the suite is instantiated with its parameters.
KUZ_INSTANTIATE_DB_TEST(FrmCopP);

} // namespace frm_copp_tests
