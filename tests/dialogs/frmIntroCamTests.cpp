#include "CallerForms.h"
#include "dialogs/Avisos.h"
#include "dialogs/BotonesPaginados.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::dialogs::BotonesPaginados;
using kuz::dialogs::frmIntroCam;
using kuz::test::CallerForm;

namespace {

// Keys count from 0 here, so 27 is the last key of a page and 28 is already outside it.
TEST(PagedKeys, OffsetsAndEnablingOverAList)
{
    struct Caso
    {
        int total;
        const char *pasos; // '>' next page, '<' previous page
        int offset;
        bool anterior;
        bool siguiente;
        int primero; // list index on key 0, -1 blank
        int ultimo; // list index on the last key of the page
    };
    // With 57 entries the pages start at 0, 28 and 56. On the middle one 28 + 28 = 56 is below 57,
    // so next stays on; with 56 entries the same sum reaches the total and next goes off.
    const Caso casos[] = {
        { 0, "", 0, false, false, -1, -1 }, { 28, "", 0, false, false, 0, 27 },
        { 28, ">", 0, false, false, 0, 27 }, // nothing beyond: the page stays
        { 29, "", 0, false, true, 0, 27 }, { 29, ">", 28, true, false, 28, -1 },
        { 57, ">>", 56, true, false, 56, -1 }, { 57, ">", 28, true, true, 28, 55 },
        { 57, ">><", 28, true, true, 28, 55 },
        { 57, "<", 0, false, true, 0, 27 }, // never below the first page
        { 56, ">", 28, true, false, 28, 55 }, // exactly a page left: no next
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.total) + " " + c.pasos);
        BotonesPaginados p(28);
        p.setTotal(c.total);
        // Steps are applied even where the matching key would be disabled, so the pager itself has
        // to stop at both ends.
        for (const char *s = c.pasos; *s; ++s)
            *s == '>' ? p.avanza() : p.retrocede();
        EXPECT_EQ(p.offset(), c.offset);
        EXPECT_EQ(p.anterior(), c.anterior);
        EXPECT_EQ(p.siguiente(), c.siguiente);
        EXPECT_EQ(p.indice(0), c.primero);
        EXPECT_EQ(p.indice(27), c.ultimo);
        // A key past the page size gives -1 even when the list goes on, as on the first page of
        // 57, where entry 28 exists.
        EXPECT_EQ(p.indice(28), -1);
    }
    // With 18 keys over 40 entries one step gives offset 18, which would lie beyond the end of the
    // new list of 5 if it were kept.
    BotonesPaginados p(18);
    p.setTotal(40);
    p.avanza();
    p.setTotal(5); // a new list starts on its first page
    EXPECT_EQ(p.offset(), 0);
}

// Department 1 has `n` waiters, codes 101.. in order, named "Camarero 101"... (103 has a
// long name); 3 serves the
// bar (department 2) only, 5 both; 7 has the password 4321.
class WaiterKeys : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Waiter 3 has department 1 in Personal but only department 2 in Personal_Departamentos. A
        // list built from IdCodDpto would therefore show other codes than the ones the tests
        // expect.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar'), (3, 'Terraza');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES "
            "(3, 'Jorge Martín', 1), (5, 'Ana Pérez', 2), (8, NULL, 2);"
            "INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) VALUES "
            "(3, 2), (5, 1), (5, 2), (7, 2), (8, 2);"));
        // ClaveParaGuardar turns the password into the form the table holds, so the tests deal
        // only with the digits typed.
        db().exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto, Clave) "
                                 "VALUES (7, 'Luis Gómez', 2, ?)"),
            { data::ClaveParaGuardar(QStringLiteral("4321")) });
        // Param outlives the test, so its department is kept for TearDown. No waiter of this data
        // serves department 3, which sets the terminal's list apart from that of the sales
        // department, 2.
        m_dptoTerminal = Param.nCodDpto;
        Param.nCodDpto = 3;
        ventas.departamento = QStringLiteral("2");
        // The script reads `accion` and `clave` when a dialog opens, so a test may change them
        // between openings without installing it again. It is also entered a second time while
        // `accion` is still running, when the key pressed there brings up the keypad or a notice.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                // Text and title are joined so that one comparison covers both, as in "Password
                // erróneo...|Error".
                avisos << static_cast<dialogs::frmAviso &>(d).cMsg->caption() + QLatin1Char('|')
                        + d.windowTitle();
                d.accept();
            } else if (n == QLatin1String("frmNum")) {
                ++teclados;
                auto &t = static_cast<dialogs::frmNum &>(d);
                EXPECT_TRUE(t.lPassword);
                // No value means cancel. An empty string would be another case: Accept pressed
                // with nothing typed.
                if (!clave) {
                    t.bCancelar->press();
                    return;
                }
                // digitValue gives -1 for a character that is not a digit, so `clave` may hold
                // digits only.
                for (QChar c : *clave)
                    t.pressKey(c.digitValue());
                t.bAceptar->press();
            } else if (n == QLatin1String("frmIntroCam")) {
                abierto = true;
                accion(static_cast<frmIntroCam &>(d));
                // `accion` may have closed the picker already by pressing a waiter key. One it
                // left open is rejected here, which is how the paging cases end without a choice.
                if (d.isVisible())
                    d.reject(); // the close box
            } else {
                // A dialog nobody foresaw fails the test but is still rejected, so the remaining
                // checks get their turn.
                ADD_FAILURE() << "Unexpected dialog " << n.toStdString();
                d.reject();
            }
        });
    }

    void TearDown() override
    {
        Param.nCodDpto = m_dptoTerminal;
        DbTest::TearDown();
    }

    // Codes start at 101, above the fixture's own waiters, so a reload can delete everything over
    // 100 and leave those in place. Each waiter needs the second row too, because the picker lists
    // by Personal_Departamentos.
    void plantilla(int n)
    {
        for (int i = 0; i < n; ++i) {
            db().exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) "
                                     "VALUES (?, ?, 1)"),
                { 101 + i,
                    i == 2 ? QStringLiteral("María del Carmen Fernández-Villaverde")
                           : QStringLiteral("Camarero %1").arg(101 + i) });
            db().exec(QStringLiteral("INSERT INTO Personal_Departamentos (IdCodPersonal, "
                                     "IdDepartamento) VALUES (?, 1)"),
                { 101 + i });
        }
    }

    void abre(QWidget *caller, QWidget *target)
    {
        // Cleared first, so the check after the run proves that this opening reached the script.
        // Otherwise the expectations inside `accion` could be skipped unnoticed.
        abierto = false;
        auto *p = Forms::get<frmIntroCam>();
        // Both are set before the run: the caller decides which department is listed, and the
        // control receives the chosen code.
        p->frm = caller;
        p->oControl = target;
        Modal::run(*p);
        EXPECT_TRUE(abierto);
    }

    // The codes on keys 1 to 28, blanks left out, and the key texts in the same order.
    static QStringList codigos(const frmIntroCam &p)
    {
        QStringList c;
        // Keys 0 and 29 turn the pages and hold no waiter, so the range leaves them out.
        for (int i = 1; i <= 28; ++i)
            if (!p.codigo(i).isEmpty())
                c << p.codigo(i);
        return c;
    }

    // Supplies the sales screen's department without that screen being built.
    test::EstadoVentasPrueba ventas;
    // Must be set before `abre`, since calling an empty std::function throws.
    std::function<void(frmIntroCam &)> accion;
    std::optional<QString> clave;
    QStringList avisos;
    int teclados = 0;
    bool abierto = false;
    int m_dptoTerminal = 0;
};

// `nPos` is the list offset of key 1, so the code there is 101 + nPos. For 57 waiters and two
// steps forward that is 101 + 56 = 157, and 57 - 56 = 1 key is filled.
TEST_P(WaiterKeys, PagesOfTwentyEightInCodeOrder)
{
    struct Caso
    {
        int plantilla;
        const char *pasos; // '>' bCamarero(29), '<' bCamarero(0)
        int nPos;
        int primero; // code on key 1
        int enPagina;
        bool anterior;
        bool siguiente;
    };
    const Caso casos[] = {
        { 28, "", 0, 101, 28, false, false }, { 29, "", 0, 101, 28, false, true },
        { 29, ">", 28, 129, 1, true, false }, // the 29th alone
        { 29, "><", 0, 101, 28, false, true }, { 57, ">", 28, 129, 28, true, true },
        { 57, ">>", 56, 157, 1, true, false }, { 57, ">><", 28, 129, 28, true, true },
        { 57, "<", 0, 101, 28, false, true }, // never below the first page
    };
    int cargados = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.plantilla) + " " + c.pasos);
        // Neighbouring cases share a staff size, so eight cases need only three loads, for 28, 29
        // and 57 waiters.
        if (cargados != c.plantilla) {
            // This also removes the fixture's link between waiter 5 and department 1. Left in,
            // code 5 would sort first and take key 1 from 101.
            sql(QStringLiteral("DELETE FROM Personal_Departamentos WHERE IdDepartamento = 1;"
                               "DELETE FROM Personal WHERE IdCodPersonal > 100;"));
            plantilla(c.plantilla);
            cargados = c.plantilla;
        }
        CallerForm mesa(QStringLiteral("frmMesa"));
        // A text field here, where the other tests pass a label: the picker writes to either kind.
        auto *target = mesa.field(QStringLiteral("cCamarero"));
        target->setText(QStringLiteral("antes"));
        // frmMesa brings no department of its own, so the terminal's is the one listed.
        Param.nCodDpto = 1;
        accion = [&](frmIntroCam &p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Selección de camarero"));
            EXPECT_FALSE(p.bCamarero(0)->isEnabled());
            // In the case of 57 with '<' the key pressed is disabled, and the position must still
            // be 0 afterwards.
            for (const char *s = c.pasos; *s; ++s)
                (*s == '>' ? p.bCamarero(29) : p.bCamarero(0))->press();
            EXPECT_EQ(p.nPos, c.nPos);
            EXPECT_EQ(p.codigo(1), QString::number(c.primero));
            EXPECT_EQ(p.bCamarero(1)->text(), QStringLiteral("Camarero %1").arg(c.primero));
            EXPECT_EQ(codigos(p).size(), c.enPagina);
            EXPECT_EQ(p.bCamarero(28)->text().isEmpty(), c.enPagina < 28);
            EXPECT_EQ(p.bCamarero(0)->isEnabled(), c.anterior);
            EXPECT_EQ(p.bCamarero(29)->isEnabled(), c.siguiente);
            EXPECT_TRUE(p.isVisible()); // paging keeps it open
            // One picture is enough: a full page with the next key enabled and the long name of
            // 103 on it.
            if (c.plantilla == 29 && *c.pasos == '\0') {
                EXPECT_TRUE(test::guardaEnPantalla(p, QStringLiteral("frmIntroCam")));
            }
        };
        abre(&mesa, target);
        EXPECT_EQ(target->text(), QStringLiteral("antes")); // closed without a choice
        EXPECT_TRUE(avisos.isEmpty());
    }

    // A new opening starts on the first page.
    CallerForm mesa(QStringLiteral("frmMesa"));
    auto *target = mesa.field(QStringLiteral("cCamarero"));
    accion = [](frmIntroCam &p) {
        EXPECT_EQ(p.nPos, 0);
        p.bCamarero(28)->press();
    };
    // The last case left 57 waiters loaded, so key 28 of the first page is 101 + 27 = 128.
    abre(&mesa, target);
    EXPECT_EQ(target->text(), QStringLiteral("128"));
}

TEST_P(WaiterKeys, APasswordIsAskedAndAWrongOneClosesWithoutWriting)
{
    const QString erroneo = QStringLiteral("Password erróneo...|Error");
    struct Caso
    {
        const char *nombre;
        int tecla; // department 2: 3, 5, 7 (password), 8 (no name)
        std::optional<QString> clave;
        const char *codigo;
        const char *nombreCamarero;
        QStringList avisos;
        int teclados;
    };
    // Waiters 3, 5, 7 and 8 sit on keys 1 to 4. Cancelling the keypad ends like a wrong password:
    // one notice, both labels untouched. A blank key counts as a choice, closing the picker and
    // emptying both labels without a notice.
    const Caso casos[] = {
        { "no password", 1, {}, "3", "Jorge Martín", {}, 0 },
        { "right password", 3, QStringLiteral("4321"), "7", "Luis Gómez", {}, 1 },
        { "wrong password", 3, QStringLiteral("432"), "99", "antes", { erroneo }, 1 },
        { "keypad cancelled", 3, {}, "99", "antes", { erroneo }, 1 },
        { "Null name", 4, {}, "8", "", {}, 0 },
        { "blank key", 5, {}, "", "", {}, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        CallerForm v(QStringLiteral("fKUZ"));
        auto *cam = v.label(QStringLiteral("cCamarero"));
        auto *nom = v.label(QStringLiteral("cCamareroNombre"));
        cam->setCaption(QStringLiteral("99"));
        nom->setCaption(QStringLiteral("antes"));
        // The script only adds to these two, so without a reset each case would also see the
        // notices and keypads of the ones before.
        avisos.clear();
        teclados = 0;
        clave = c.clave;
        accion = [&](frmIntroCam &p) {
            EXPECT_EQ(codigos(p), (QStringList { "3", "5", "7", "8" }));
            // The argument is the key number and not the code: key 3 holds waiter 7, who has the
            // password, and key 1 holds waiter 3.
            EXPECT_EQ(p.pideClave(3), true);
            EXPECT_EQ(p.pideClave(1), false);
            // A waiter without a name has an empty key text but still a code, so the text cannot
            // tell such a key from a blank one.
            EXPECT_TRUE(p.bCamarero(4)->text().isEmpty());
            p.bCamarero(c.tecla)->press();
            EXPECT_FALSE(p.isVisible()); // a choice or a wrong password closes it
        };
        abre(&v, cam);
        EXPECT_EQ(cam->caption(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(nom->caption(), QString::fromUtf8(c.nombreCamarero));
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_EQ(teclados, c.teclados);
        // Fetched again after closing to check that the typed password, the caller and the codes
        // did not stay behind in the form.
        auto *p = Forms::get<frmIntroCam>();
        EXPECT_TRUE(p->cPass->text().isEmpty());
        EXPECT_EQ(p->frm, nullptr);
        EXPECT_EQ(p->codigo(1), QString()); // nothing held from this opening
    }
}

// Each caller gets its department and what it takes; none of them builds the sales screen.
TEST_P(WaiterKeys, EachCallerListsItsDepartmentAndTakesItsFields)
{
    struct Caso
    {
        const char *llamador;
        const char *dptoX; // frmX's cCodDpto; nullptr for other callers
        QStringList lista;
        const char *codigo; // into the target
        bool nombre; // cCamareroNombre written
    };
    // An empty `lista` goes with an empty `codigo` and stands for the terminal's department; the
    // checks below turn both into waiter 8.
    const Caso casos[] = {
        { "fKUZ", nullptr, { "3", "5", "7", "8" }, "3", true }, // the sales screen's 2
        { "FrmPlaV", nullptr, {}, "", false }, // the terminal's 3: nobody
        { "frmMesa", nullptr, {}, "", false },
        { "frmX", "1", { "5" }, "5", false },
        { "frmX", "", {}, "", false }, // all departments: the terminal's
        { "frmCopP", nullptr, {}, "", false },
    };
    // With this row each department gives a list of its own: 1 has waiter 5, 2 has four waiters
    // and 3 has waiter 8. The codes shown therefore tell which department was used.
    sql(QStringLiteral("INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) "
                       "VALUES (8, 3);"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.llamador) + " " + (c.dptoX ? c.dptoX : "-"));
        const bool x = c.dptoX != nullptr;
        CallerForm caller(QString::fromLatin1(c.llamador));
        auto *cam = caller.label(QStringLiteral("cCamarero"));
        auto *nom = caller.label(QStringLiteral("cCamareroNombre"));
        // An empty `dptoX` still creates the field, to test one that names no department, while
        // nullptr leaves it out altogether.
        if (x)
            caller.label(QStringLiteral("cCodDpto"))->setCaption(QString::fromLatin1(c.dptoX));
        cam->setCaption(QStringLiteral("antes"));
        nom->setCaption(QStringLiteral("antes"));
        accion = [&](frmIntroCam &p) {
            QStringList lista = codigos(p);
            // Department 3 lists 8 alone.
            EXPECT_EQ(lista, c.lista.isEmpty() ? QStringList { "8" } : c.lista);
            p.bCamarero(1)->press();
        };
        abre(&caller, cam);
        const QString esperado = *c.codigo ? QString::fromLatin1(c.codigo) : QStringLiteral("8");
        EXPECT_EQ(cam->caption(), esperado);
        // Every caller here has the name label, so "antes" means the picker left an existing label
        // alone, not that it found none.
        EXPECT_EQ(
            nom->caption(), c.nombre ? QStringLiteral("Jorge Martín") : QStringLiteral("antes"));
        EXPECT_FALSE(Forms::loaded<sales::fKUZ>());
    }
}

// Unlike an empty department, "Bar" is not replaced by the terminal's. Nobody serves department 3
// in this test, so the empty list alone would not show the difference; the notice does.
TEST_P(WaiterKeys, ADepartmentThatIsNoNumberListsNobody)
{
    CallerForm x(QStringLiteral("frmX"));
    auto *cam = x.label(QStringLiteral("cCamarero"));
    x.label(QStringLiteral("cCodDpto"))->setCaption(QStringLiteral("Bar"));
    cam->setCaption(QStringLiteral("antes"));
    accion = [&](frmIntroCam &p) {
        EXPECT_TRUE(codigos(p).isEmpty());
        EXPECT_FALSE(p.bCamarero(0)->isEnabled());
        EXPECT_FALSE(p.bCamarero(29)->isEnabled());
    };
    abre(&x, cam);
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral(
            "El departamento no es un número: no hay camareros que mostrar.|Error") });
    EXPECT_EQ(cam->caption(), QStringLiteral("antes"));
}

// Supplies the parameter that the TEST_P bodies need to run.
KUZ_INSTANTIATE_DB_TEST(WaiterKeys);

} // namespace
