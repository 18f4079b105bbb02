// The waiter cards window on the demo site, opened over a staff window: the cards it lists,
// the checks and statements of a save, the delete, and its opening by name.
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmNum.h"
#include "maintenance/VentanaMantenimiento.h"
#include "maintenance/frmMTarj.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmMTarj;

namespace frm_mtarj_tests {

// What the window reads of the staff window: its code box and its department label.
class VentanaPersonal : public Form
{
public:
    VentanaPersonal()
        : Form(QStringLiteral("frmPerso"))
    {
        cCódigo = new TextField(QStringLiteral("cCódigo"), this);
        cCodDpto = new Label(QStringLiteral("cCodDpto"), this);
    }
    TextField *cCódigo;
    Label *cCodDpto;
};

class frmMTarjTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        test::respondeDialogos(avisos, respuestas);
    }
    void TearDown() override
    {
        w.reset();
        Modal::script({});
        Forms::unload<dialogs::frmNum>();
        DbTest::TearDown();
    }
    frmMTarj &abre(const char *camarero, const char *dpto)
    {
        perso.cCódigo->setText(QLatin1String(camarero));
        perso.cCodDpto->setCaption(QLatin1String(dpto));
        w = std::make_unique<frmMTarj>();
        w->frm = &perso;
        w->load();
        w->show();
        w->activate();
        return *w;
    }
    QStringList lista() const
    {
        QStringList t;
        for (int i = 0; i < w->Data1->rowCount(); ++i)
            t << w->Data1->value(i, QStringLiteral("IdTarjeta")).toString();
        return t;
    }
    QStringList tarjetas()
    {
        return filas({ "SELECT IdTarjeta || ':' || IdCamarero || ':' || IdDepartamento FROM "
                       "TarjetasCamarero ORDER BY IdTarjeta" });
    }

    VentanaPersonal perso;
    std::unique_ptr<frmMTarj> w;
    QStringList avisos;
    QList<bool> respuestas;
};
KUZ_INSTANTIATE_DB_TEST(frmMTarjTest);

const QStringList kTarjetasDemo { QStringLiteral("1000:1:1"), QStringLiteral("1001:2:1"),
    QStringLiteral("1002:2:1"), QStringLiteral("2001:3:2"), QStringLiteral("2002:4:2") };

} // namespace frm_mtarj_tests

using namespace frm_mtarj_tests;

// The cards of the staff window's waiter in its department, only while his own staff row
// carries that department; opened by name from the staff window.
TEST_P(frmMTarjTest, ItListsTheWaitersCardsOfTheStaffWindowsDepartment)
{
    EXPECT_EQ(tarjetas(), kTarjetasDemo);
    frmMTarj::registra();
    perso.cCódigo->setText(QStringLiteral("2"));
    perso.cCodDpto->setCaption(QStringLiteral("1"));
    QString vista;
    Modal::script([&](QDialog &d) {
        auto *t = qobject_cast<frmMTarj *>(&d);
        ASSERT_NE(t, nullptr) << d.objectName().toStdString();
        vista = t->windowTitle() + u'|' + t->cModo->caption() + u'|' + t->txtNTarjeta->text() + u'|'
            + QString::number(t->Data1->rowCount());
        t->bCerrar->press();
    });
    EXPECT_TRUE(dialogs::AbreDialogo(QStringLiteral("frmMTarj"), &perso, nullptr));
    EXPECT_EQ(vista, QStringLiteral("Mantenimiento Tarjetas Camarero|Consulta|1001|2"));
    test::respondeDialogos(avisos, respuestas);

    struct Caso
    {
        const char *camarero, *dpto;
        QStringList cartas;
    };
    const Caso casos[] = {
        { "2", "1", { QStringLiteral("1001") } },
        { "3", "2", { QStringLiteral("2001") } },
        // Card 1002 is kept for department 2 while the waiter's row says 1: listed nowhere.
        { "2", "2", {} },
        { "x", "1", {} },
    };
    sql(QStringLiteral("UPDATE TarjetasCamarero SET IdDepartamento = 2 WHERE IdTarjeta = 1002"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.camarero) + "/" + c.dpto);
        abre(c.camarero, c.dpto);
        const QStringList &esperadas = c.cartas;
        EXPECT_EQ(lista(), esperadas);
        EXPECT_EQ(w->bModificar->isEnabled(), !esperadas.isEmpty());
        EXPECT_EQ(w->bEliminar->isEnabled(), !esperadas.isEmpty());
        EXPECT_TRUE(w->bAlta->isEnabled());
    }
}

// A card number that is empty, blank or not a whole number is refused: nothing written, the
// card kept as typed, still in Alta; a number already held names itself.
TEST_P(frmMTarjTest, ABadOrTakenNumberIsRefusedAndNothingIsWritten)
{
    struct Caso
    {
        const char *tecleado, *aviso;
    };
    const Caso casos[] = {
        { "", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "   ", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "12a", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "1,5", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "99999999999", "Error de código: El código ha de ser numérico y es obligatorio..." },
        { "2001", "Error de código: El código 2001 ya existe..." },
    };
    abre("2", "1");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecleado);
        avisos.clear();
        w->bAlta->press();
        w->txtNTarjeta->setText(QLatin1String(c.tecleado));
        w->bAceptar->press();
        EXPECT_EQ(avisos, QStringList { QString::fromUtf8(c.aviso) });
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
        EXPECT_EQ(w->txtNTarjeta->text(), QLatin1String(c.tecleado));
        EXPECT_EQ(tarjetas(), kTarjetasDemo);
        w->bCancelar->press();
    }
}

// Alta, Modificar, Cancelar and Eliminar as the card and the table show them.
TEST_P(frmMTarjTest, TheCardsOfAWaiterAreAddedChangedAndDeleted)
{
    abre("2", "1");
    // Alta then Cancelar: the box stays empty while the grid shows the current card.
    w->bAlta->press();
    EXPECT_EQ(w->txtNTarjeta->text(), QString());
    w->bCancelar->press();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(w->txtNTarjeta->text(), QString());
    EXPECT_EQ(w->Data1->currentRow(), 0);

    // Modificar, Cancelar, Alta: a new card; the one seen keeps its number.
    w->bModificar->press();
    w->txtNTarjeta->setText(QStringLiteral("1111"));
    w->bCancelar->press();
    w->bAlta->press();
    QStringList tecleos { QStringLiteral("1003") };
    Modal::script([&](QDialog &d) { EXPECT_TRUE(test::tecleaSiEsTeclado(d, tecleos)); });
    w->bNum->press();
    EXPECT_EQ(w->txtNTarjeta->text(), QStringLiteral("1003"));
    test::respondeDialogos(avisos, respuestas);
    w->bAceptar->press();
    EXPECT_EQ(lista(), QStringList({ "1001", "1002", "1003" }));
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(w->txtNTarjeta->text(), QStringLiteral("1001"));

    // Modificar the second card: the same row holds the new number.
    w->Data1->moveTo(1);
    EXPECT_EQ(w->txtNTarjeta->text(), QStringLiteral("1002"));
    w->bModificar->press();
    tecleos = { QStringLiteral("1500") };
    Modal::script([&](QDialog &d) { EXPECT_TRUE(test::tecleaSiEsTeclado(d, tecleos)); });
    QTest::mouseClick(w->txtNTarjeta, Qt::LeftButton);
    test::respondeDialogos(avisos, respuestas);
    w->bAceptar->press();
    EXPECT_EQ(tarjetas(),
        QStringList({ "1000:1:1", "1001:2:1", "1003:2:1", "1500:2:1", "2001:3:2", "2002:4:2" }));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    // Eliminar asks nothing; the last card gone disables the row keys, Alta still works.
    abre("1", "1");
    w->bEliminar->press();
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(lista(), QStringList());
    EXPECT_FALSE(w->bEliminar->isEnabled());
    EXPECT_FALSE(w->bModificar->isEnabled());
    w->bAlta->press();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TarjetasCamarero WHERE IdTarjeta = 1000" }),
        QStringList { QStringLiteral("0") });
}

TEST_P(frmMTarjTest, ARefusedDeleteKeepsTheCard)
{
    abre("2", "1");
    rehusa("DELETE", QStringLiteral("TarjetasCamarero"));
    w->bEliminar->press();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("prueba de fallo"))) << avisos[0].toStdString();
    dejaDeRehusar();
    EXPECT_EQ(tarjetas(), kTarjetasDemo);
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
}

// Another terminal holding the card's row beyond the wait: told in the shared wording, nothing
// written, the card kept for another try.
TEST_P(frmMTarjTest, ACardHeldByAnotherTerminalTooLongIsToldAndKept)
{
    platform::ConnectionSettings corta = database().settings();
    corta.lockTimeoutMs = 200;
    db().close();
    ASSERT_TRUE(db().open(corta).ok());
    abre("2", "1");
    auto otro = secondConnection();
    ASSERT_TRUE(otro);
    {
        Transaction t(*otro);
        ASSERT_TRUE(otro->exec(QStringLiteral("INSERT INTO TarjetasCamarero (IdTarjeta, "
                                              "IdCamarero, IdDepartamento) VALUES (1003, 5, 2)"))
                        .ok());
        w->bAlta->press();
        w->txtNTarjeta->setText(QStringLiteral("1003"));
        w->bAceptar->press();
        EXPECT_EQ(avisos,
            QStringList { QStringLiteral(
                "Error: Otro terminal está usando estos datos. Vuelva a intentarlo.") });
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
        EXPECT_EQ(w->txtNTarjeta->text(), QStringLiteral("1003"));
        t.rollback();
    }
    EXPECT_EQ(tarjetas(), kTarjetasDemo);
}

TEST_P(frmMTarjTest, Screenshot)
{
    abre("2", "1");
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmMTarj")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmMTarj-1920"), QSize(1920, 1080)));
}
