// The terminal parameter editor on a terminal of seven rows: the search (letter case, LIKE's
// wildcards taken literally, an emptied box), the "1"-valued list, adding and changing rows
// through the panel, a secret value hidden and sealed, and the reload when the window closes.
#include "maintenance/frmIni.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTest>

#include <gtest/gtest.h>

namespace frm_ini_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmIni;

// Drives the parameter window through its own boxes and buttons, then checks the result in the
// window's recordset, in the rows of Parametros_KUZ and in the global terminal::Param. The fixture
// gives terminal T9 seven rows and installs a Modal script that answers each dialog and logs it in
// dialogos, so no test waits for a person. A test opens the window with abre(), picks a row with
// muestra(), works the panel and reads back with lista() from the window or valor() from the
// table. The terminal globals outlive a test, so they are saved before the set-up and put back
// after it.
class FrmIni : public test::DbTest
{
protected:
    // Copies the globals before the base set-up runs. TearDown() runs even when the set-up skips
    // or fails, so it must already have real values to put back.
    void SetUp() override
    {
        guardados = terminal::Param;
        terminalAntes = terminal::cIDKuz;
        DbTest::SetUp();
        // A skip or a fatal failure inside the base set-up returns from that function alone, so it
        // has to be tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        terminal::cIDKuz = QStringLiteral("T9");
        // The order matters: tests count on lpasswordAuth being at index 4 and on the next row
        // added landing at index 7. The blanks in " 1" and "1 " are deliberate, because the
        // activated list keeps the second and drops the first.
        const QVariantList filas[] = {
            { "lTest", "1", "modo prueba" },
            { "lLaser", " 1", "" },
            { "lVerGridVentas", "1 ", "" },
            { "nCodDpto", "2", "" },
            { "lpasswordAuth", Crypto::sealSecret(QStringLiteral("clave")), "" },
            { "MiClave_X", "0", "" },
            { "lControlPresencia", "0", "" },
        };
        for (const QVariantList &f : filas)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                                                 "Valor, INFORMACION) VALUES ('T9', ?, ?, ?)"),
                                f)
                            .ok());
        // A keyboard dialog receives its text from tecleos and is logged by object name; another
        // dialog is logged by its text and accepted. The lambda holds this, so it must be removed
        // before the fixture goes away.
        Modal::script([this](QDialog &d) {
            if (test::tecleaSiEsTeclado(d, tecleos)) {
                dialogos << d.objectName();
                return;
            }
            dialogos << test::textoDialogo(d);
            d.accept();
        });
    }

    // The script goes first because it points at this fixture. The window is deleted before the
    // globals are restored, so whatever it may still write to them is overwritten. A null w, when
    // abre() was not reached, is fine for delete.
    void TearDown() override
    {
        Modal::script({});
        delete w;
        terminal::Param = guardados;
        terminal::cIDKuz = terminalAntes;
        DbTest::TearDown();
    }

    // The window is created without being shown; a test that checks visibility calls show()
    // itself. Call this once per test, because w holds one window and TearDown() deletes that one.
    frmIni *abre()
    {
        w = new frmIni();
        w->load();
        w->activate();
        return w;
    }
    // Reads the window's recordset and not the table, so it gives the rows left by the current
    // filter with their values as the window presents them, such as "lpasswordAuth=****". It walks
    // the current row along and leaves it on the first, so call muestra() after it and not before.
    QStringList lista() const
    {
        QStringList l;
        for (int i = 0; i < w->Data1->rowCount(); ++i) {
            w->Data1->moveTo(i);
            l << w->Data1->value(QStringLiteral("Parametro")).toString() + u'='
                    + w->Data1->value(QStringLiteral("Valor")).toString();
        }
        w->Data1->moveFirst();
        return l;
    }
    // Reads the table directly, so a secret comes back in its stored, sealed form. With a repeated
    // name the lowest ID wins, and a failed query gives an empty string.
    QString valor(const char *parametro)
    {
        return db()
            .scalar(QStringLiteral("SELECT Valor FROM Parametros_KUZ WHERE IDKuz = 'T9' "
                                   "AND Parametro = ? ORDER BY ID"),
                { QString::fromUtf8(parametro) })
            .valueOr({})
            .toString();
    }
    // Makes the first row with exactly this name current, letter case included. The outcome of the
    // search is not reported, so the name must be in the list as it is filtered at that moment.
    void muestra(const char *parametro)
    {
        w->Data1->findFirst([&](const QSqlRecord &r) {
            return r.value(QStringLiteral("Parametro")).toString() == QString::fromUtf8(parametro);
        });
    }

    terminal::TerminalParams guardados;
    QString terminalAntes;
    frmIni *w = nullptr;
    // Grows through the whole test; clear it before a step whose dialogs are compared as a
    // complete list.
    QStringList dialogos;
    QStringList tecleos;
};

TEST_P(FrmIni, TheSearchAndTheActivatedListShowTheTerminalsRows)
{
    abre();
    EXPECT_EQ(w->windowTitle(), "Parámetros Generales");
    EXPECT_FALSE(w->frModi->isVisible());
    EXPECT_EQ(lista(),
        QStringList({ "lTest=1", "lLaser= 1", "lVerGridVentas=1 ", "nCodDpto=2",
            "lpasswordAuth=****", "MiClave_X=0", "lControlPresencia=0" }));
    // lista() has just left the first row current, so the information box shows the text of lTest.
    EXPECT_EQ(w->Text1->text(), "modo prueba");
    struct Caso
    {
        const char *nombre;
        std::function<void()> haz;
        QStringList nombres;
    };
    // The cases share one window and run in this order, each starting from the filter the previous
    // one left. After "grid" the activated list shows lTest as well as lVerGridVentas, so ticking
    // the box replaces the search instead of narrowing it. The second click unticks it and brings
    // back all seven rows.
    const Caso casos[] = {
        { "letter case ignored", [this] { w->cBusca->setText(QStringLiteral("LASER")); },
            { "lLaser= 1" } },
        { "an underscore is itself", [this] { w->cBusca->setText(QStringLiteral("_")); },
            { "MiClave_X=0" } },
        { "a percent is itself", [this] { w->cBusca->setText(QStringLiteral("%")); }, {} },
        { "emptied: the last search stays",
            [this] {
                w->cBusca->setText(QStringLiteral("grid"));
                w->cBusca->clear();
            },
            { "lVerGridVentas=1 " } },
        // A leading blank is not "1"; a trailing one is, as the server compares.
        { "activated only", [this] { w->Check1->click(); }, { "lTest=1", "lVerGridVentas=1 " } },
        { "all again", [this] { w->Check1->click(); },
            { "lTest=1", "lLaser= 1", "lVerGridVentas=1 ", "nCodDpto=2", "lpasswordAuth=****",
                "MiClave_X=0", "lControlPresencia=0" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.haz();
        EXPECT_EQ(lista(), c.nombres);
    }
    // The keyboard writes into the search box, which searches.
    tecleos = QStringList { QStringLiteral("dpto") };
    w->bAlfa->press();
    EXPECT_EQ(dialogos, QStringList({ "frmTeclado" }));
    EXPECT_EQ(lista(), QStringList({ "nCodDpto=2" }));
}

TEST_P(FrmIni, ThePanelAddsAndChangesRowsAndCancelWritesNothing)
{
    abre();
    // Qt reports a child widget as not visible while its window is hidden, so the checks that
    // frModi is visible need the window shown.
    w->show();
    muestra("nCodDpto");
    w->bModificar->press();
    EXPECT_TRUE(w->frModi->isVisible());
    EXPECT_EQ(w->cModo->caption(), "Modificación");
    EXPECT_EQ(w->txtParametro->text(), "nCodDpto");
    w->txtValor->setText(QStringLiteral("3"));
    w->txtInfo->setText(QStringLiteral("departamento"));
    w->Command1->press();
    EXPECT_FALSE(w->frModi->isVisible());
    EXPECT_EQ(valor("nCodDpto"), "3");
    // After a change the saved row stays current, where a cancel goes back to the first row.
    EXPECT_EQ(w->Data1->value(QStringLiteral("Parametro")).toString(), "nCodDpto");
    EXPECT_EQ(w->Text1->text(), "departamento");

    // A new row starts at "0". A name the terminal has already, as the terminal matches names
    // (trimmed, whatever the letter case), is refused with a notice and nothing is written: the
    // terminal reads only the first row of a name. A new name is added and becomes current.
    w->bAlta->press();
    EXPECT_EQ(w->txtParametro->text(), "");
    EXPECT_EQ(w->txtValor->text(), "0");
    w->txtValor->setText(QStringLiteral("7"));
    // The refusal leaves the panel open with its contents, so the second spelling is tried without
    // pressing bAlta again and the "7" typed above is still there for lNuevo. For " NCODDPTO " the
    // notice quotes the trimmed name in the letter case typed.
    for (const char *repetido : { "nCodDpto", " NCODDPTO " }) {
        w->txtParametro->setText(QString::fromUtf8(repetido));
        dialogos.clear();
        w->Command1->press();
        EXPECT_TRUE(w->frModi->isVisible());
        EXPECT_EQ(dialogos,
            QStringList { QStringLiteral("Parámetro repetido: El terminal ya tiene el parámetro "
                                         "«%1»: modifique esa fila.")
                              .arg(QString::fromUtf8(repetido).trimmed()) });
        EXPECT_EQ(filas({ "SELECT Valor FROM Parametros_KUZ WHERE IDKuz = 'T9' AND "
                          "LOWER(Parametro) = 'ncoddpto'" }),
            QStringList({ "3" }));
    }
    w->txtParametro->setText(QStringLiteral("lNuevo"));
    w->Command1->press();
    EXPECT_FALSE(w->frModi->isVisible());
    EXPECT_EQ(filas({ "SELECT Valor FROM Parametros_KUZ WHERE IDKuz = 'T9' AND Parametro = "
                      "'lNuevo'" }),
        QStringList({ "7" }));
    // The seeded rows take positions 0 to 6, so the new one is at 7.
    EXPECT_EQ(w->Data1->currentRow(), 7);
    // A single answer proves two things: the new row carries this terminal's identifier, and
    // neither refused attempt left a row with the value "7" behind.
    EXPECT_EQ(
        filas({ "SELECT IDKuz FROM Parametros_KUZ WHERE Valor = '7'" }), QStringList({ "T9" }));

    // Cancelled: nothing written, the first row current again.
    const QStringList antes = filas({ "SELECT * FROM Parametros_KUZ ORDER BY ID" });
    for (auto *tecla : { w->bAlta, w->bModificar }) {
        muestra("lTest");
        tecla->press();
        w->txtParametro->setText(QStringLiteral("otro"));
        w->txtValor->setText(QStringLiteral("9"));
        w->Command2->press();
        EXPECT_FALSE(w->frModi->isVisible());
        EXPECT_EQ(filas({ "SELECT * FROM Parametros_KUZ ORDER BY ID" }), antes);
        EXPECT_EQ(w->Data1->currentRow(), 0);
    }
    // While changing, the panel follows the row the grid moves to; the save writes that row.
    muestra("lTest");
    w->bModificar->press();
    muestra("lControlPresencia");
    EXPECT_EQ(w->txtParametro->text(), "lControlPresencia");
    w->txtValor->setText(QStringLiteral("1"));
    w->Command1->press();
    EXPECT_EQ(valor("lControlPresencia"), "1");
    EXPECT_EQ(valor("lTest"), "1");
}

TEST_P(FrmIni, ASecretShowsHiddenAndIsStoredSealed)
{
    abre();
    // Compared with the stored text after the save: equality rules out that the "****" of the box
    // was written over the secret.
    const QString sellado = valor("lpasswordAuth");
    muestra("lpasswordAuth");
    w->bModificar->press();
    EXPECT_EQ(w->txtValor->text(), "****");
    // Left hidden: the stored value stays; the information still saves.
    w->txtInfo->setText(QStringLiteral("servicio"));
    w->Command1->press();
    EXPECT_EQ(valor("lpasswordAuth"), sellado);
    // A typed one is sealed.
    muestra("lpasswordAuth");
    w->bModificar->press();
    w->txtValor->setText(QStringLiteral("nueva"));
    w->Command1->press();
    const QString guardado = valor("lpasswordAuth");
    // Checked apart from the opening below, so that a value stored as plain text is reported as
    // such and printed.
    EXPECT_TRUE(Crypto::isSealed(guardado)) << guardado.toStdString();
    EXPECT_EQ(Crypto::openSecret(guardado).value_or(QString()), "nueva");
    EXPECT_EQ(lista().value(4), "lpasswordAuth=****");
    // A new secret row too.
    w->bAlta->press();
    // The row is new and has no sealed value yet, so its name is all that can mark it as a secret.
    w->txtParametro->setText(QStringLiteral("lContraseñaSFTPTSPoonLab"));
    w->txtValor->setText(QStringLiteral("sftp"));
    w->Command1->press();
    EXPECT_EQ(Crypto::openSecret(valor("lContraseñaSFTPTSPoonLab")).value_or(QString()), "sftp");
}

TEST_P(FrmIni, ASavedChangeActsAtOnceOrSaysItWaitsForTheNextStart)
{
    abre();
    w->show();
    // Set to "0" in memory first, so the "1" expected below can come only from the save, as the
    // window is not closed in this test.
    terminal::Param.lCierrexCamarero = QStringLiteral("0");
    // The X by waiter acts on the terminal's next X, with the window still open.
    w->bAlta->press();
    w->txtParametro->setText(QStringLiteral("lCierrexCamarero"));
    w->txtValor->setText(QStringLiteral("1"));
    dialogos.clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogos.isEmpty()) << test::lista(dialogos);
    EXPECT_EQ(terminal::Param.lCierrexCamarero, "1");
    // A key the start reads once says so, and is stored all the same.
    muestra("lControlPresencia");
    w->bModificar->press();
    w->txtValor->setText(QStringLiteral("1"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // The log was empty before this click, so equality also shows that the notice appears once and
    // with nothing beside it.
    EXPECT_EQ(dialogos,
        QStringList { QStringLiteral("Parámetros: El cambio de lControlPresencia se aplicará "
                                     "cuando el terminal vuelva a arrancar.") });
    EXPECT_EQ(valor("lControlPresencia"), "1");
}

TEST_P(FrmIni, ClosingLoadsTheTerminalsParametersAgain)
{
    abre();
    // Both values differ from the stored "1" and "2", so the checks after closing pass only if the
    // parameters were really read again.
    terminal::Param.lTest = QStringLiteral("x");
    terminal::Param.nCodDpto = 99;
    // A known key renamed: the reload finds it missing and adds it back with "0".
    muestra("lVerGridVentas");
    w->bModificar->press();
    w->txtParametro->setText(QStringLiteral("lVerGridVentasViejo"));
    w->Command1->press();
    w->bCerrar->press();
    EXPECT_EQ(terminal::Param.lTest, "1");
    EXPECT_EQ(terminal::Param.nCodDpto, 2);
    // The row holds the sealed text, so the reload has to open it before it reaches memory.
    EXPECT_EQ(terminal::Param.lpasswordAuth, "clave");
    EXPECT_EQ(valor("lVerGridVentas"), "0");
    // The trailing blank survives the rename: the panel writes the value back as it was, without
    // trimming it.
    EXPECT_EQ(valor("lVerGridVentasViejo"), "1 ");
}

TEST_P(FrmIni, Screenshot)
{
    abre();
    w->show();
    muestra("nCodDpto");
    // The panel is opened so that both pictures show it filled in with the row being changed.
    w->bModificar->press();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmIni")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmIni_1920"), QSize(1920, 1080)));
}

// TEST_P only declares a pattern; the tests above run because the suite is instantiated here.
KUZ_INSTANTIATE_DB_TEST(FrmIni);

} // namespace frm_ini_tests
