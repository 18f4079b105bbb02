// The departments window on the demo site, pressed as a person does: the menu item that opens
// it, what a department shows, the refusals of a save, the creation and the change read back,
// the delete with and without open tables, and the small field behaviours.
#include "app/main/MenuAreas.h"
#include "maintenance/frmManD.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_mand_tests {

using kuz::maintenance::frmManD;
using kuz::platform::Forms;
using kuz::platform::Modal;

// Gives each test the demo data, a script that answers dialogs, and a window released at the end.
// The window's type is `frmManD`; this fixture differs from it only in its capital letter. Tests
// reach the window's widgets and handlers directly and then read the database to see what was
// stored.
class FrmManD : public kuz::test::DbTest
{
protected:
    void SetUp() override
    {
        // The base part may skip or fail the test, and returning from it does not stop this
        // function. The check that follows keeps the demo data from being loaded in that case.
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // `Param` is global and outlives the test, so its value is kept here for TearDown to put
        // back after a test has changed it.
        m_lTest = kuz::terminal::Param.lTest;
        // From here on, dialogs are answered without a person. The tests set `respuestas` and read
        // `avisos` later, so both are members that last as long as the script does.
        kuz::test::respondeDialogos(avisos, respuestas);
    }

    void TearDown() override
    {
        // The script goes first: a test may have installed a lambda that captures its own locals
        // by reference, and those are gone by now. The window is unloaded next, before the base
        // class finishes, so that no test inherits the state left by another.
        Modal::script({});
        Forms::unload<frmManD>();
        kuz::terminal::Param.lTest = m_lTest;
        if (!IsSkipped())
            kuz::test::guardaSitioDeLaPrueba(QStringLiteral("frmManD"));
        DbTest::TearDown();
    }

    // The window belongs to `Forms`, which unloads it in TearDown; a test must not delete the
    // pointer. Every test except the menu one opens the window this way, without running it as a
    // modal dialog, and so can go on working with it.
    frmManD *abre()
    {
        auto *w = Forms::get<frmManD>();
        w->activate();
        return w;
    }

    // Reads the stored row from the database rather than from the window, so a test sees what was
    // really written. When there is no row it returns an empty record, whose values convert to 0
    // or an empty text; a check against 0 therefore needs another column beside it to prove that
    // the row exists.
    QSqlRecord dpto(int id)
    {
        auto r = db().first(
            QStringLiteral("SELECT * FROM Departamentos WHERE IdDepartamento = ?"), { id });
        EXPECT_TRUE(r.ok()) << id;
        return r.ok() && r->has_value() ? **r : QSqlRecord();
    }

    // Gives -1 when the query fails, a number no count can equal, so the comparison in the test
    // fails too.
    int cuenta()
    {
        auto r = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos"));
        return r.ok() ? r->toInt() : -1;
    }

    // The dialogs' texts in the order they appeared, each as "title: message". It keeps growing
    // through a test, so a step that checks for an exact list clears it first.
    QStringList avisos;
    // The answers to the questions, set before the press that raises them: true accepts, false
    // declines.
    QList<bool> respuestas;

private:
    QString m_lTest;
};

TEST_P(FrmManD, TheMenuItemOpensTheDepartmentsOfTheDemoSite)
{
    // With this setting the window also raises a notice while it loads, "Dentro Form_load
    // Departamentos", which the last check looks for. TearDown restores the earlier value.
    kuz::terminal::Param.lTest = QStringLiteral("1");
    QString titulo, primera, modo;
    // A value no real table can give, so the check below fails if the window never opened.
    int filas = -1;
    // The menu opens the window as a modal dialog, so the test's own code waits until it closes.
    // The script therefore copies what it needs into locals while the window is up and then closes
    // it; without that closing the call would not return. Any other dialog is recorded and
    // accepted.
    Modal::script([&](QDialog &d) {
        if (auto *w = qobject_cast<frmManD *>(&d)) {
            titulo = w->windowTitle();
            filas = w->Data1->rowCount();
            modo = w->cModo->caption();
            primera = w->cCódigo->text() + u'/' + w->cDescripción->text();
            w->bCerrar_Click();
            return;
        }
        avisos << kuz::test::textoDialogo(d);
        d.accept();
    });
    EXPECT_TRUE(kuz::app::abreVentanaArea(QStringLiteral("frmManD"), {}));
    EXPECT_EQ(titulo, QStringLiteral("Departamentos"));
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(modo, QStringLiteral("Consulta"));
    EXPECT_EQ(primera, QStringLiteral("1/Restaurante"));
    EXPECT_TRUE(avisos.join(u'\n').contains(QStringLiteral("Dentro Form_load Departamentos")))
        << avisos.join(u'\n').toStdString();
}

// Null columns show their defaults; flags, the VAT option, times and the service groups.
TEST_P(FrmManD, ADepartmentShowsItsColumnsAndNullsTheirDefaults)
{
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, nCopiasZ, MesaBarra, "
        "CopiasImpCocina, IdCodIVA, IVA, Moneda, MonedaDestino, Impresora7, Impresora2Dpto, "
        "SerieFS, HoraInicioOferta, AñadeServicio, FamiliaServicio, ArticuloServicio, "
        "CargaServicioPorcentaje, ValorPorcentajeServicio, DptoDestinoRegu, Pk_Oferta, "
        "nCopiasCocina1, PitidoImpresora6, ResaltarPlatosCocina, DobleImpresora) VALUES "
        "(0, 'Terraza', 1, 100, 1, NULL, NULL, NULL, NULL, 'Cocina6;LPT1', 'Segunda;LPT2', "
        "NULL, '09:05:00', 1, 3, 12, 0, 10, NULL, NULL, NULL, 1, NULL, NULL),"
        "(9, 'Piscina', 1, 100, 1, 2, 21, 'PTA', 'EUR', NULL, NULL, 'FS9', NULL, 0, 3, 12, 0, "
        "0, 0, 1, 3, 0, 1, 1)"));
    // The new codes, 0 and 9, lie on either side of the demo's 1 and 2. Terraza is therefore row 0
    // of the four and Piscina row 3.
    auto *w = abre();
    ASSERT_EQ(w->Data1->rowCount(), 4);
    w->Data1->moveTo(0);
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Terraza"));
    EXPECT_TRUE(w->bIVA[0]->isChecked());
    EXPECT_EQ(w->cIVA->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->cMoneda->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(w->cMonedaDestino->currentText(), QStringLiteral("EUR"));
    // The position in `cImp` does not follow the number in the column: Impresora7 is shown in box
    // 11 and Impresora2Dpto in box 10, while box 7 stays empty.
    EXPECT_EQ(w->cImp[11]->caption(), QStringLiteral("Cocina6;LPT1"));
    EXPECT_EQ(w->cImp[7]->caption(), QString());
    EXPECT_EQ(w->cImp[10]->caption(), QStringLiteral("Segunda;LPT2"));
    EXPECT_EQ(w->cSerieFS->text(), QStringLiteral("0"));
    EXPECT_EQ(w->cInicioOferta->text(), QStringLiteral("09:05"));
    // The insert leaves the offer's end time out, so this is the text shown for a null time.
    EXPECT_EQ(w->cFinOferta->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(w->cAñadeServ->isChecked());
    // This attribute tells that the box was disabled on its own account. `isEnabled` would also be
    // false for a box that merely sits inside a disabled parent, as can happen while the window is
    // only showing data.
    EXPECT_FALSE(w->cCodFamilia->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_EQ(w->cCodArticulo->text(), QStringLiteral("12"));
    // The row stores 10 here, but its `CargaServicioPorcentaje` is 0, and the percentage is then
    // shown as 0.
    EXPECT_EQ(w->cValorPorcentaje->text(), QStringLiteral("0"));
    EXPECT_EQ(w->cDptoAlmacen->caption(), QString());
    EXPECT_EQ(w->IdOferta->text(), QStringLiteral("0"));
    EXPECT_EQ(w->cmbListOfertas->currentText(), QStringLiteral("< Sin Asignar >"));
    // The lists count from 0 and the columns from 1: position 0 is nCopiasCocina1, null in this
    // row and shown as 1, and position 5 is PitidoImpresora6.
    EXPECT_EQ(w->nCopiasCocina[0], 1);
    EXPECT_EQ(w->PitidoCocina[5], 1);
    EXPECT_FALSE(w->cResaltaImpCocina);
    EXPECT_FALSE(w->cDobleImp->isChecked());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    // A VAT option out of range is told and leaves the options as they were.
    w->Data1->moveTo(3);
    // The row's `IdCodIVA` is 2. The error it raises does not stop the load: the rate, service
    // boxes and offer of Piscina all appear, while option 0 stays checked from Terraza.
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Piscina"));
    EXPECT_TRUE(w->bIVA[0]->isChecked());
    EXPECT_EQ(w->cIVA->text(), QStringLiteral("21,00"));
    EXPECT_FALSE(w->cAñadeServ->isChecked());
    EXPECT_TRUE(w->cCodFamilia->testAttribute(Qt::WA_ForceDisabled));
    // The row holds family 3, but its service flag is 0, so the box shows 0 and is disabled.
    EXPECT_EQ(w->cCodFamilia->text(), QStringLiteral("0"));
    EXPECT_EQ(w->cDptoAlmacen->caption(), QStringLiteral("0"));
    EXPECT_EQ(w->cmbListOfertas->currentText(), QStringLiteral("Oferta 10%"));
    EXPECT_EQ(w->nCopiasCocina[0], 3);
    EXPECT_TRUE(w->cResaltaImpCocina);
    // The list was empty before the move to this row, so the one notice comes from it.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Captura de Errores")))
        << avisos[0].toStdString();
}

// Each refusal of the checks: the notice, nothing written, the window still creating.
TEST_P(FrmManD, EachCheckRefusesTheSaveAndWritesNothing)
{
    // One broken field: the object name of its widget, the text put in it and the whole notice
    // expected, title included.
    struct Caso
    {
        const char *campo, *texto, *aviso;
    };
    const Caso casos[] = {
        { "cCódigo", "", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "cCódigo", "A1", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "cCódigo", "0", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "cDescripción", " ", "Error en la Descripción: La Descripción es obligatoria..." },
        { "cContador", "", "Error en el número de Tiquet: El Número de tiquet es obligatorio..." },
        { "cIVA", "", "Error en el IVA: El IVA es obligatorio..." },
        { "CPrecios1", "",
            "Error en el IVA: El Código de Precio N, Precio M, Precio T es obligatorio..." },
        { "CPrecios2", "9",
            "Error en el IVA: El Código de Precio N, Precio M, Precio T no puede ser mayor que "
            "8..." },
        { "cMoneda", "", "Error en el Codigo de Moneda: El Codigo de Moneda es obligatorio..." },
        { "txtDesdeM", "25:99", "Error: 13: No se puede convertir «25:99» de DesdeTurnoMañana" },
        { "cContadorMesa", "diez", "Error: 13: No se puede convertir «diez» de MesaBarra" },
    };
    auto *w = abre();
    // Each case starts a new department, fills it with values that pass, then spoils a single
    // field. The one notice expected can then come only from that field, and the cancel at the end
    // leaves the window ready for the next case.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo + std::string("=") + c.texto);
        w->bAlta_Click();
        w->cCódigo->setText(QStringLiteral("5"));
        w->cDescripción->setText(QStringLiteral("Terraza"));
        for (int i = 0; i < 3; ++i)
            w->CPrecios[size_t(i)]->setText(QStringLiteral("1"));
        // Some object names have accented letters, such as cCódigo, so they are decoded as UTF-8.
        const QString campo = QString::fromUtf8(c.campo);
        // The currency is a combo box and the other fields are line edits, so the combo is tried
        // first. The second lookup is used without a check: a case has to name a widget that
        // exists.
        if (auto *combo = w->findChild<QComboBox *>(campo))
            combo->setCurrentText(QString::fromUtf8(c.texto));
        else
            w->findChild<QLineEdit *>(campo)->setText(QString::fromUtf8(c.texto));
        avisos.clear();
        w->bAceptar_Click();
        EXPECT_EQ(avisos, QStringList { QString::fromUtf8(c.aviso) });
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
        // Still the demo's two departments, so nothing was inserted before the refusal.
        EXPECT_EQ(cuenta(), 2);
        w->bCancelar_Click();
    }
}

TEST_P(FrmManD, ACreationAndAChangeAreStoredAndACodeTakenIsTold)
{
    auto *w = abre();
    w->bAlta_Click();
    // The new department starts from the defaults, never from the one shown.
    EXPECT_EQ(w->cCódigo->text(), QString());
    EXPECT_EQ(w->cImp[2]->caption(), QString());
    EXPECT_EQ(w->cImp[3]->caption(), QString());
    w->cCódigo->setText(QStringLiteral("5"));
    w->cDescripción->setText(QStringLiteral("Terraza"));
    // A price code is stored as a whole number: 8,5 ends up as 8. The -1 set next to it is also
    // accepted and stored as it is.
    w->CPrecios[0]->setText(QStringLiteral("8,5"));
    w->CPrecios[1]->setText(QStringLiteral("-1"));
    w->CPrecios[2]->setText(QStringLiteral("3"));
    w->cIVA->setText(QStringLiteral("7"));
    // Text set by the program is formatted at once, unlike typed text, which waits until the
    // typing ends.
    EXPECT_EQ(w->cIVA->text(), QStringLiteral("7,00"));
    w->cImp[11]->setCaption(QStringLiteral("Cocina6;LPT1"));
    w->cImp[10]->setCaption(QStringLiteral("Segunda;LPT2"));
    // An empty store department is saved as 0, and the window shows that 0 after the save, as the
    // last check of this step confirms.
    w->cDptoAlmacen->setCaption(QString());
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    QSqlRecord r = dpto(5);
    EXPECT_EQ(r.value("Descripcion").toString(), QStringLiteral("Terraza"));
    EXPECT_EQ(r.value("ProdPrecio1").toInt(), 8);
    EXPECT_EQ(r.value("ProdPrecio2").toInt(), -1);
    EXPECT_DOUBLE_EQ(r.value("IVA").toDouble(), 7.0);
    EXPECT_EQ(r.value("IdCodIVA").toInt(), 0);
    EXPECT_EQ(r.value("Impresora7").toString(), QStringLiteral("Cocina6;LPT1"));
    EXPECT_EQ(r.value("Impresora2Dpto").toString(), QStringLiteral("Segunda;LPT2"));
    EXPECT_EQ(r.value("DptoDestinoRegu").toInt(), 0);
    EXPECT_EQ(w->cDptoAlmacen->caption(), QStringLiteral("0"));

    // The same code again.
    w->bAlta_Click();
    w->cCódigo->setText(QStringLiteral("5"));
    w->cDescripción->setText(QStringLiteral("Otra"));
    w->bAceptar_Click();
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Error de código: El código 5 ya existe...") });
    // After the refusal the window is still creating and keeps the description typed, so the
    // person can correct the code alone.
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Otra"));
    w->bCancelar_Click();
    // A code whose department has issued tickets: the code taken is what is said, not its
    // counters.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Tiquet = 124, Albaran = 7 "
                                         "WHERE IdDepartamento = 1"))
                    .ok());
    // Department 1 now has ticket 123 issued and its counter at 124. The new form carries other
    // counters, so this shows that the code is checked before them.
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, N_Tiquet, Albaran) VALUES (1, 123, 6)"));
    avisos.clear();
    w->bAlta_Click();
    w->cCódigo->setText(QStringLiteral("1"));
    w->cDescripción->setText(QStringLiteral("Otra"));
    QTest::mouseClick(w->bAceptar, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Error de código: El código 1 ya existe...") });
    w->bCancelar_Click();

    // A change keeps the row current, its code locked, and writes the shift and offer columns.
    ASSERT_TRUE(w->Data1->findFirst(
        [](const QSqlRecord &f) { return f.value("IdDepartamento").toInt() == 5; }));
    avisos.clear();
    w->bModificar_Click();
    EXPECT_TRUE(w->cCódigo->isReadOnly());
    // The code is locked: neither the box nor its label opens the keypad.
    for (QWidget *clic : { static_cast<QWidget *>(w->cCódigo), static_cast<QWidget *>(w->Label1) })
        QTest::mouseClick(clic, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    // An hour of one digit is accepted and read back from the database as 07:30.
    w->txtDesdeM->setText(QStringLiteral("7:30"));
    w->cOfertas->setChecked(true);
    // The code box drives the list of offers: 1 selects its offer and an empty box goes back to
    // the unassigned entry. The 2 set last is the one saved.
    w->IdOferta->setText(QStringLiteral("1"));
    EXPECT_EQ(w->cmbListOfertas->currentText(), QStringLiteral("Oferta 10%"));
    w->IdOferta->clear();
    EXPECT_EQ(w->cmbListOfertas->currentText(), QStringLiteral("< Sin Asignar >"));
    w->IdOferta->setText(QStringLiteral("2"));
    // Position 2 of this list is stored in PitidoImpresora3. It is a plain value and not a widget,
    // so the test sets it directly.
    w->PitidoCocina[2] = 1;
    w->bAceptar_Click();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    r = dpto(5);
    EXPECT_EQ(r.value("DesdeTurnoMañana").toTime(), QTime(7, 30));
    EXPECT_EQ(r.value("ActivarOfertas").toInt(), 1);
    EXPECT_EQ(r.value("Pk_Oferta").toInt(), 2);
    EXPECT_EQ(r.value("PitidoImpresora3").toInt(), 1);
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("5"));
    EXPECT_TRUE(w->bEliminar->isEnabled());
}

TEST_P(FrmManD, ADeleteIsAskedAndRefusedWhileTheDepartmentHasOpenTables)
{
    sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (3, 'Spa');"
                       "INSERT INTO TiraAbierta (Departamento, Mesa) VALUES (3, '7')"));
    auto *w = abre();
    ASSERT_TRUE(w->Data1->findFirst(
        [](const QSqlRecord &f) { return f.value("IdDepartamento").toInt() == 3; }));
    // Declining comes first: only the question appears and the row stays.
    respuestas = { false };
    w->bEliminar_Click();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Eliminar Registro: ¿Desea eliminar el Departamento: 3?") });
    EXPECT_EQ(cuenta(), 3);

    avisos.clear();
    respuestas = { true };
    w->bEliminar_Click();
    // The question is the first notice and the refusal the second, so the open tables are looked
    // at after the person has confirmed.
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_EQ(avisos[1],
        QStringLiteral("Error de Integridad: No puede eliminar este departamento, por que en este "
                       "momento posee mesas abiertas..."));
    EXPECT_EQ(cuenta(), 3);
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Spa"));

    // With the open table gone, the same press deletes the department, which shows that the table
    // was the only thing holding it back. The window then goes to the first row.
    sql(QStringLiteral("DELETE FROM TiraAbierta"));
    respuestas = { true };
    w->bEliminar_Click();
    EXPECT_EQ(cuenta(), 2);
    EXPECT_EQ(w->Data1->currentRow(), 0);
}

TEST_P(FrmManD, DeletingTheOnlyDepartmentDisablesTheRowKeys)
{
    // Leaves department 1 as the only row and clears the open tables, since one of its own would
    // make the delete be refused.
    sql(QStringLiteral(
        "DELETE FROM Departamentos WHERE IdDepartamento = 2; DELETE FROM TiraAbierta"));
    auto *w = abre();
    respuestas = { true };
    w->bEliminar_Click();
    EXPECT_EQ(cuenta(), 0);
    // With no row left there is nothing to delete, change or move to, and only the creation key
    // stays enabled. The casts give the list one element type, which the loop needs in order to
    // deduce it.
    for (QWidget *b : { static_cast<QWidget *>(w->bEliminar), static_cast<QWidget *>(w->bModificar),
             static_cast<QWidget *>(w->bArribaM), static_cast<QWidget *>(w->bAbajoM) })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->bAlta->isEnabled());
}

// A click on the logo box opens the file chooser on the path it holds; a cancel keeps it.
TEST_P(FrmManD, TheLogoBoxTakesTheChosenFileAndACancelKeepsThePath)
{
    auto *w = abre();
    w->show();
    w->bModificar_Click();
    QTemporaryDir carpeta;
    const QString nuevo = carpeta.filePath(QStringLiteral("nuevo.png"));
    // The file is created, empty, so that the chooser has a real file to select. Only its path
    // matters here.
    QFile fichero(nuevo);
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();
    w->txtLogoInicio->setText(carpeta.filePath(QStringLiteral("viejo.bmp")));
    QStringList vistos;
    // Decides what the script does: a path is chosen and accepted, an empty text cancels. The
    // script sees later changes because it captures this by reference.
    QString elige = nuevo;
    Modal::script([&](QDialog &d) {
        // The cast works because the chooser comes through `Modal` as a Qt dialog. Anything else
        // that opens is reported as a failure and rejected, so the test does not hang on it.
        auto *f = qobject_cast<QFileDialog *>(&d);
        if (!f) {
            ADD_FAILURE() << d.objectName().toStdString();
            d.reject();
            return;
        }
        vistos << f->objectName() + u'|' + f->windowTitle() + u'|' + f->nameFilters().join(u';');
        if (elige.isEmpty()) {
            d.reject();
            return;
        }
        f->selectFile(elige);
        d.accept();
    });
    // The logo box is on the second page, which has to be the current one for the clicks to reach
    // the box.
    w->SSTab1->setCurrentIndex(1);
    QTest::mouseClick(w->txtLogoInicio, Qt::LeftButton);
    EXPECT_EQ(w->txtLogoInicio->text(), nuevo);
    elige.clear();
    QTest::mouseClick(w->txtLogoInicio, Qt::LeftButton);
    EXPECT_EQ(w->txtLogoInicio->text(), nuevo);
    // Proves that the second click did open the chooser. Without this, an unchanged path could
    // also mean that nothing had happened.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_TRUE(vistos[0].startsWith(QStringLiteral("cdLogos|Búsqueda Imagen...|")))
        << vistos[0].toStdString();
    EXPECT_TRUE(avisos.isEmpty());
}

// "Cocina 6:" chosen in the printers dialog is stored in Impresora7; a cancel there changes
// nothing.
TEST_P(FrmManD, ThePrinterChosenForKitchenSixIsStoredInItsColumn)
{
    auto *w = abre();
    w->bModificar_Click();
    const QString antes = w->cImp[11]->caption();
    // Cancel goes first, while the box still has its original printer to compare with; the accept
    // that follows is what the save stores.
    for (const char *boton : { "bCancelar", "bAceptar" }) {
        Modal::script([&](QDialog &d) {
            // The same script serves two nested dialogs. Pressing bImp10 in frmImp opens frmPrint,
            // which comes back into this function and is closed by the other branch; only then
            // does the next line press bCancelar or bAceptar in frmImp.
            if (d.objectName() == u"frmImp") {
                d.findChild<kuz::platform::TouchButton *>(QStringLiteral("bImp10"))->press();
                d.findChild<kuz::platform::TouchButton *>(QLatin1String(boton))->press();
            } else if (d.objectName() == u"frmPrint") {
                auto *lista = d.findChild<QListWidget *>();
                const auto items
                    = lista->findItems(QStringLiteral("<< Excel >>"), Qt::MatchExactly);
                ASSERT_EQ(items.size(), 1);
                lista->setCurrentItem(items.front());
                // Selecting an item from code does not emit `itemClicked`, so the signal is sent
                // by hand to imitate a person's click.
                emit lista->itemClicked(items.front());
                d.findChild<kuz::platform::TouchButton *>(QStringLiteral("bAceptar"))->press();
            } else {
                avisos << kuz::test::textoDialogo(d);
                d.accept();
            }
        });
        w->bImpresoras->press();
        if (QLatin1String(boton) == QLatin1String("bCancelar")) {
            EXPECT_EQ(w->cImp[11]->caption(), antes);
        }
    }
    EXPECT_EQ(w->cImp[11]->caption(), QStringLiteral("<< Excel >>"));
    // Puts the fixture's script back, so that any notice raised by the save is recorded in
    // `avisos` for the check that follows.
    kuz::test::respondeDialogos(avisos, respuestas);
    w->bAceptar_Click();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(dpto(1).value("Impresora7").toString(), QStringLiteral("<< Excel >>"));
    // Another printer column of the same row, to show that the save did not put the chosen printer
    // there as well.
    EXPECT_EQ(dpto(1).value("ImpresoraTodo1").toString(), QStringLiteral("Impresora Pase"));
}

// The department picked in the copy frame is the source, the one shown the destination.
TEST_P(FrmManD, TheCopyFrameCopiesPaymentMethodsThenWaitersAndAClashCopiesNothing)
{
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (5, 'Spa')"));
    // A table name cannot be bound as a parameter, so it is inserted into the text; the department
    // is bound. A failed query gives -1.
    auto contar = [this](const char *tabla, int d) {
        auto r = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IdDepartamento = ?")
                                 .arg(QLatin1String(tabla)),
            { d });
        return r.ok() ? r->toInt() : -1;
    };
    const int pagos = contar("Formas_Pago", 2), camareros = contar("Personal_Departamentos", 2);
    // If the source had no rows, copying nothing would satisfy the comparisons below, so both
    // counts must be above zero.
    ASSERT_GT(pagos, 0);
    ASSERT_GT(camareros, 0);
    auto *w = abre();
    ASSERT_TRUE(w->Data1->findFirst(
        [](const QSqlRecord &f) { return f.value("IdDepartamento").toInt() == 5; }));
    w->bModificar_Click();
    w->bCopiar_Click();
    EXPECT_TRUE(w->fCopiaDatos->isVisibleTo(w));
    w->cCodDptoIni->setCaption(QStringLiteral("2"));
    // One press asks two questions, first for the payment methods and then for the waiters, so two
    // answers are needed. The notices between them need none.
    respuestas = { true, true };
    w->bCopiaFP_Click();
    // The extra parentheses keep the commas between the list's items from being read as separate
    // arguments of the macro.
    EXPECT_EQ(avisos,
        (QStringList { QStringLiteral("Copiar Formas de Pago: ¿Desea copiar las Formas de Pago del "
                                      "Dpto: 2 al Dpto:  5?"),
            QStringLiteral("Aviso: Proceso finalizado..."),
            QStringLiteral(
                "Copiar Camareros: ¿Desea copiar los Camareros del Dpto: 2 al Dpto:  5?"),
            QStringLiteral("Aviso: Proceso finalizado...") }));
    EXPECT_EQ(contar("Formas_Pago", 5), pagos);
    EXPECT_EQ(contar("Personal_Departamentos", 5), camareros);
    EXPECT_FALSE(w->fCopiaDatos->isVisibleTo(w));

    // Again: every code clashes, nothing is added and no "finished" notice follows.
    avisos.clear();
    respuestas = { true, true };
    w->bCopiaFP_Click();
    // Only the first question and the error appear. The failed copy of the payment methods ends
    // the process, so the waiters are never asked about and the second answer is not used.
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[1].startsWith(QStringLiteral("Error: "))) << avisos[1].toStdString();
    EXPECT_EQ(contar("Formas_Pago", 5), pagos);

    // The same department on both sides asks nothing.
    avisos.clear();
    w->cCodDptoIni->setCaption(QStringLiteral("5"));
    w->bCopiaFP_Click();
    EXPECT_TRUE(avisos.isEmpty());
}

// "Tipo:" takes typed input as every number box does: select all, 10, BackSpace, 0; the format
// waits for the typing to end, and the keypad's number is shown formatted at once.
TEST_P(FrmManD, TheVatBoxTakesWhatIsTypedAndTheKeypadsNumberFormatted)
{
    auto *w = abre();
    w->show();
    w->bModificar_Click();
    w->cIVA->setFocus();
    // Selecting everything first makes the 1 replace the old rate instead of being added to it.
    QTest::keyClick(w->cIVA, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->cIVA, QStringLiteral("10"));
    // The box goes from 10 to 1 and back to 10 with no decimals added. Formatting at each key
    // would turn the first 1 into 1,00 and spoil the next digit.
    EXPECT_EQ(w->cIVA->text(), QStringLiteral("10"));
    QTest::keyClick(w->cIVA, Qt::Key_Backspace);
    EXPECT_EQ(w->cIVA->text(), QStringLiteral("1"));
    QTest::keyClicks(w->cIVA, QStringLiteral("0"));
    EXPECT_EQ(w->cIVA->text(), QStringLiteral("10"));
    w->bAceptar->press();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(dpto(1).value("IVA").toDouble(), 10.0);
    // The saved rate is shown formatted once the edit is over.
    EXPECT_EQ(w->cIVA->text(), QStringLiteral("10,00"));

    w->bModificar_Click();
    QStringList tecleos = { QStringLiteral("21") };
    // The keypad opens as a dialog of its own, and the script types 21 into it. Any other dialog
    // is recorded, so an unexpected one fails the check after the save.
    Modal::script([&](QDialog &d) {
        if (!kuz::test::tecleaSiEsTeclado(d, tecleos)) {
            avisos << kuz::test::textoDialogo(d);
            d.accept();
        }
    });
    w->bNumIVA->press();
    EXPECT_EQ(w->cIVA->text(), QStringLiteral("21,00"));
    w->bAceptar->press();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(dpto(1).value("IVA").toDouble(), 21.0);
}

// Each copy count refuses what it cannot hold, naming its field, and writes nothing; the
// description, typed on the keyboard, holds no more than its column.
TEST_P(FrmManD, CopyCountsOutOfRangeAreRefusedAndTheDescriptionHoldsItsColumn)
{
    struct Caso
    {
        const char *campo, *texto, *aviso;
    };
    const Caso casos[] = {
        { "nCopiasZ", "-1", "«Copias Listado Z» ha de estar entre 1 y 99." },
        { "nCopiasZ", "0", "«Copias Listado Z» ha de estar entre 1 y 99." },
        { "nCopiasComanda", "-2", "«Copias Comandas» ha de estar entre 1 y 99." },
        { "nCopiasComanda", "150", "«Copias Comandas» ha de estar entre 1 y 99." },
        { "txtnPretickets", "-1", "«Copias en Pretickets» ha de estar entre 0 y 99." },
    };
    auto *w = abre();
    w->show();
    // Read before any attempt, so that each refusal is compared with the same starting row.
    const QSqlRecord antes = dpto(1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo + std::string("=") + c.texto);
        w->bModificar_Click();
        w->findChild<QLineEdit *>(QString::fromUtf8(c.campo))->setText(QString::fromUtf8(c.texto));
        avisos.clear();
        w->bAceptar->press();
        EXPECT_EQ(avisos,
            QStringList { QStringLiteral("Valor fuera de rango: ") + QString::fromUtf8(c.aviso) });
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Modificación"));
        const QSqlRecord ahora = dpto(1);
        // All three counts are compared in each case, so a refused save that had written one of
        // the other columns would be caught too.
        for (const char *columna : { "nCopiasZ", "CopiasImpCocina", "nCopiasPreticket" })
            EXPECT_EQ(ahora.value(columna).toInt(), antes.value(columna).toInt()) << columna;
        w->bCancelar_Click();
    }

    // 200 letters typed on the keyboard are told, never cut, and the box keeps what it held; the
    // 50 its column holds go in whole, on both engines.
    const QString largo = QStringLiteral("Terraza ").repeated(25);
    // The text is 8 characters repeated 25 times, 200 in all. Its first 50 are six whole repeats,
    // 48 characters, plus "Te"; they do not end in a space, so trimming could not hide a lost
    // character. Each press of the keyboard key uses one entry.
    QStringList tecleos = { largo, largo.left(50) };
    avisos.clear();
    Modal::script([&](QDialog &d) {
        if (!kuz::test::tecleaSiEsTeclado(d, tecleos)) {
            avisos << kuz::test::textoDialogo(d);
            d.accept();
        }
    });
    w->bModificar_Click();
    // Another field is changed in the same edit, before the refused text. Its 2 is stored at the
    // end, which shows that the refusal did not discard the rest of the edit.
    w->nCopiasZ->setText(QStringLiteral("2"));
    const QString mostrada = w->cDescripción->text();
    w->bAlfa->press();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Texto demasiado largo: «Descripcion» admite 50 caracteres "
                                     "y el texto tiene 200: no se ha cambiado.") });
    EXPECT_EQ(w->cDescripción->text(), mostrada);
    avisos.clear();
    w->bAlfa->press();
    EXPECT_EQ(w->cDescripción->text(), largo.left(50));
    w->bAceptar->press();
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(dpto(1).value("Descripcion").toString(), largo.left(50));
    EXPECT_EQ(dpto(1).value("nCopiasZ").toInt(), 2);
}

TEST_P(FrmManD, Screenshot)
{
    auto *w = abre();
    w->show();
    // The names follow the order of the window's pages, since the position in this list is also
    // the page index. Each page is saved twice, at its own size and at 1920 by 1080.
    const char *pestañas[] = { "generales", "varios", "turno", "ofertas" };
    for (int i = 0; i < 4; ++i) {
        w->SSTab1->setCurrentIndex(i);
        const QString nombre = QStringLiteral("frmManD-") + QString::fromUtf8(pestañas[i]);
        EXPECT_TRUE(kuz::test::guardaEnPantalla(*w, nombre));
        EXPECT_TRUE(
            kuz::test::guardaEnPantalla(*w, nombre + QStringLiteral("_1920"), QSize(1920, 1080)));
    }
    // One more picture of the first page, this time while a department is being changed.
    w->bModificar_Click();
    w->SSTab1->setCurrentIndex(0);
    EXPECT_TRUE(kuz::test::guardaEnPantalla(*w, QStringLiteral("frmManD-modificacion")));
}

// Tests written with TEST_P run only once their suite is instantiated, so without this line none
// of the tests above would execute.
KUZ_INSTANTIATE_DB_TEST(FrmManD);

} // namespace frm_mand_tests
