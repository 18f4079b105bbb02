// The maintenance component on a small form of its own: what each mode shows, the first
// activation, the checks of a save, the notices of a refused statement and the delete question.
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"

#include <QFrame>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::Comprobacion;
using kuz::maintenance::ModoMantenimiento;
using kuz::maintenance::VentanaMantenimiento;

namespace ventana_mantenimiento_tests {

// The least window the component serves: a list frame, the row keys, a card with two boxes.
struct Prueba : Form
{
    // The widgets are created first, then the component, then its lists and its callback, and
    // ponModo comes last because it applies those lists. A list filled after it would have no
    // effect until the next change of mode.
    Prueba()
        : Form(QStringLiteral("frmPrueba"))
    {
        // The row keys are children of this frame, and the boxes, bAceptar and bNum are children
        // of cFicha, so disabling a frame disables what it holds as well.
        cGrid = new QFrame(this);
        bAlta = new TouchButton(QStringLiteral("bAlta"), {}, cGrid);
        bModificar = new TouchButton(QStringLiteral("bModificar"), {}, cGrid);
        bEliminar = new TouchButton(QStringLiteral("bEliminar"), {}, cGrid);
        cFicha = new QFrame(this);
        cModo = new Label(QStringLiteral("cModo"), cFicha);
        txtCodigo = new TextField(QStringLiteral("txtCodigo"), cFicha);
        txtNombre = new TextField(QStringLiteral("txtNombre"), cFicha);
        bAceptar = new TouchButton(QStringLiteral("bAceptar"), {}, cFicha);
        bNum = new TouchButton(QStringLiteral("bNum"), {}, cFicha);
        v = new VentanaMantenimiento(this, cModo);
        v->botonesConsulta = { bAlta, bModificar, bEliminar };
        v->botonesEdicion = { bAceptar };
        v->zonaConsulta = { cGrid };
        v->zonaEdicion = { cFicha };
        v->activosEdicion = { bNum };
        // bAlta is left out: it belongs to the keys of Consulta but does not act on a row, so it
        // does not depend on there being one.
        v->botonesFila = { bModificar, bEliminar };
        // Leaves a different mark in each box, empty and "0", so a test can tell that the callback
        // ran and did not just find blank boxes.
        v->limpiaFicha = [this] {
            txtCodigo->clear();
            txtNombre->setText(QStringLiteral("0"));
        };
        v->ponModo(ModoMantenimiento::Consulta);
    }
    QFrame *cGrid, *cFicha;
    TouchButton *bAlta, *bModificar, *bEliminar, *bAceptar, *bNum;
    Label *cModo;
    TextField *txtCodigo, *txtNombre;
    VentanaMantenimiento *v;
};

class VentanaMantenimientoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Records each dialog's text in avisos and answers it from respuestas. Tests fill
        // respuestas after this call, so the answers are looked up when a dialog appears.
        test::respondeDialogos(avisos, respuestas);
    }
    void TearDown() override
    {
        // The script works on this fixture's members, so it is removed before they are destroyed.
        Modal::script({});
        DbTest::TearDown();
    }
    QStringList avisos;
    // Answers in the order they are used: false declines a dialog, true accepts it.
    QList<bool> respuestas;
};

// Takes one form through the modes in sequence. Each row starts from the state the row before
// left, so rows cannot be reordered or run alone.
TEST_P(VentanaMantenimientoTest, EachModeShowsItsKeysAndLeavingEditClearsBothFlags)
{
    Prueba w;
    w.txtCodigo->setText(QStringLiteral("7"));
    w.txtNombre->setText(QStringLiteral("Bar"));
    struct Caso
    {
        std::function<void()> paso;
        const char *modo;
        bool alta, modificacion, listaVisible, fichaActiva;
        const char *codigo;
    };
    // The first row does nothing, and so checks the mode set by the constructor. Code "7" survives
    // an edit and its end, but alta empties it and terminaEdicion does not bring it back, hence
    // the empty code in the last row.
    const Caso casos[] = {
        { [] {}, "Consulta", false, false, true, false, "7" },
        { [&] { w.v->modificacion(); }, "Modificación", false, true, false, true, "7" },
        { [&] { w.v->terminaEdicion(); }, "Consulta", false, false, true, false, "7" },
        // A new record starts from the emptied card, numeric boxes at "0".
        { [&] { w.v->alta(); }, "Alta", true, false, false, true, "" },
        { [&] { w.v->terminaEdicion(); }, "Consulta", false, false, true, false, "" },
    };
    for (const Caso &c : casos) {
        c.paso();
        SCOPED_TRACE(c.modo);
        EXPECT_EQ(w.cModo->caption(), QString::fromUtf8(c.modo));
        EXPECT_EQ(w.v->lAlta, c.alta);
        EXPECT_EQ(w.v->lModificacion, c.modificacion);
        // The form is never shown in this test, so isVisible would be false for every key.
        // isVisibleTo asks whether the key would appear if the form were.
        EXPECT_EQ(w.bAlta->isVisibleTo(&w), c.listaVisible);
        EXPECT_EQ(w.bAceptar->isVisibleTo(&w), !c.listaVisible);
        EXPECT_EQ(w.cGrid->isEnabled(), c.listaVisible);
        EXPECT_EQ(w.cFicha->isEnabled(), c.fichaActiva);
        EXPECT_EQ(w.bNum->isEnabled(), c.fichaActiva);
        EXPECT_EQ(w.txtCodigo->text(), QString::fromUtf8(c.codigo));
    }
    EXPECT_EQ(w.txtNombre->text(), QStringLiteral("0"));
}

// The second call passes true and must change nothing, which shows that the flag lPrimeraVez
// decides and not the argument. habilitaFilas still works afterwards, as it does not depend on
// that flag.
TEST_P(VentanaMantenimientoTest, OnlyTheFirstActivationSetsTheRowKeys)
{
    Prueba w;
    w.v->primeraActivacion(false);
    EXPECT_FALSE(w.bModificar->isEnabled());
    EXPECT_FALSE(w.bEliminar->isEnabled());
    // A later activation (a keypad closing) leaves them as they are.
    w.v->primeraActivacion(true);
    EXPECT_FALSE(w.bModificar->isEnabled());
    EXPECT_FALSE(w.v->lPrimeraVez);
    w.v->habilitaFilas(true);
    EXPECT_TRUE(w.bEliminar->isEnabled());
}

TEST_P(VentanaMantenimientoTest, TheFirstFailingCheckIsToldAndTakesTheFocus)
{
    Prueba w;
    // Shown and put in Alta so that the boxes are enabled, since Qt gives no focus to a disabled
    // one.
    w.show();
    w.v->alta();
    int llamadas = 0;
    // A check returns true when it passes. The first and third count their calls: the first brings
    // llamadas to 1, the second fails, and a third call would bring it to 2. Finding 1 proves that
    // the run stopped at the first failure.
    const std::vector<Comprobacion> comprobaciones = {
        { [&] { return ++llamadas > 0; }, QStringLiteral("uno"), QStringLiteral("A"), w.txtCodigo },
        { [] { return false; }, QStringLiteral("dos"), QStringLiteral("B"), w.txtNombre },
        { [&] { return ++llamadas < 0; }, QStringLiteral("tres"), QStringLiteral("C"),
            w.txtCodigo },
    };
    EXPECT_FALSE(VentanaMantenimiento::compruebaFicha(comprobaciones));
    EXPECT_EQ(avisos, QStringList { QStringLiteral("B: dos") });
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(w.focusWidget(), w.txtNombre);
    // A failed check leaves the mode alone, so the person goes on with the same new record.
    EXPECT_EQ(w.cModo->caption(), QStringLiteral("Alta"));
    avisos.clear();
    EXPECT_TRUE(VentanaMantenimiento::compruebaFicha({ comprobaciones[0] }));
    EXPECT_TRUE(avisos.isEmpty());
}

// The refusals come from each engine itself: a key already taken names the code, any other is
// told in Spanish under its number, whatever the driver said (PostgreSQL's texts are English).
TEST_P(VentanaMantenimientoTest, ARefusedStatementNamesTheCodeOrIsToldInSpanishUnderItsNumber)
{
    sql(QStringLiteral("INSERT INTO Moneda (Sigla, Descripcion) VALUES ('XX', 'Prueba')"));
    auto repetido = db().exec(
        QStringLiteral("INSERT INTO Moneda (Sigla, Descripcion) VALUES ('XX', 'Otra')"));
    ASSERT_FALSE(repetido.ok());
    // The code in the notice is the one the caller gives: "5" is told although the repeated key is
    // 'XX'.
    VentanaMantenimiento::avisaFalloSentencia(db().lastError(), QStringLiteral("5"));
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Error de código: El código 5 ya existe...") });

    struct Caso
    {
        const char *sql;
        QVariantList valores;
        bool ambos; // SQLite takes the too long text and the too large number as they come
        const char *aviso;
    };
    // Each statement breaks one rule: an unknown column, a null in a required one, a text of 200
    // characters where fewer fit, and a number too large for its column.
    const Caso casos[] = {
        { "UPDATE Moneda SET NoHay = 1", {}, true,
            "La base de datos no reconoce la instrucción: puede que le falte una actualización." },
        { "INSERT INTO Moneda (Sigla, Descripcion) VALUES (?, 'Nula')", { QVariant() }, true,
            "Falta un dato obligatorio." },
        { "INSERT INTO Moneda (Sigla, Descripcion) VALUES ('YY', ?)",
            { QStringLiteral("x").repeated(200) }, false,
            "Un texto es más largo de lo que admite su campo." },
        { "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias) VALUES (1, 'P', ?)",
            { 99999 }, false, "Un número está fuera de lo que admite su campo." },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        // The last two statements would succeed on SQLite, so there would be no refusal to
        // translate there.
        if (!c.ambos && !isPostgres())
            continue;
        avisos.clear();
        ASSERT_FALSE(db().exec(QString::fromUtf8(c.sql), c.valores).ok());
        // Copied right after the failed statement, before another use of the connection can
        // replace it.
        const DbError error = db().lastError();
        EXPECT_FALSE(error.code.isEmpty());
        VentanaMantenimiento::avisaFalloSentencia(error, QStringLiteral("5"));
        // The number in the expected text is taken from the error itself because each engine has
        // its own codes; only the Spanish sentence is the same on both.
        EXPECT_EQ(avisos,
            QStringList { QStringLiteral("Error: ") + error.code + QStringLiteral(": ")
                + QString::fromUtf8(c.aviso) });
    }
}

TEST_P(VentanaMantenimientoTest, TheDeleteQuestionIsAskedAndADeclineRefuses)
{
    // One answer for each question: the decline must return false and the acceptance true. Both
    // questions must also have been asked, which the count of two notices confirms.
    respuestas = { false, true };
    EXPECT_FALSE(VentanaMantenimiento::preguntaEliminar(QStringLiteral("¿Desea eliminar?")));
    EXPECT_TRUE(VentanaMantenimiento::preguntaEliminar(QStringLiteral("¿Desea eliminar?")));
    EXPECT_EQ(avisos.size(), 2);
    EXPECT_EQ(avisos.value(0), QStringLiteral("Eliminar Registro: ¿Desea eliminar?"));
}

KUZ_INSTANTIATE_DB_TEST(VentanaMantenimientoTest);

} // namespace ventana_mantenimiento_tests
