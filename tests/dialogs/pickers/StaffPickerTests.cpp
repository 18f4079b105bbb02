// The staff picker by caller: the permission prompt lists the staff its area admits, every other
// window (the staff window, the closing listing) the whole staff; and its Up key, which goes to
// the top of the list.
#include "PickerSupport.h"

#include "dialogs/frmCam2.h"
#include "platform/forms/Forms.h"

using namespace kuz;
using namespace kuz::platform;
using kuz::dialogs::frmCam2;
using kuz::test::pickers::PickerCaller;

namespace {

class StaffPicker : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_origen = terminal::cOrigenLlamada;
        // Maintenance: 1 and 5; listings only: 2; products only: 3; 4 has no right.
        sql(QStringLiteral(
            "INSERT INTO Personal (IdCodPersonal, Nombre, Mantenimiento, PermiteListados, "
            "ManteProductos) VALUES (1, 'Ana', 1, 0, 0), (2, 'Luis', 0, 1, 0), (3, 'Eva', 0, 0, "
            "1), (4, 'Juan', 0, 0, 0), (5, 'Rosa', 1, 0, 0)"));
    }
    void TearDown() override
    {
        if (Forms::loaded<frmCam2>())
            Forms::unload<frmCam2>();
        terminal::cOrigenLlamada = m_origen;
        DbTest::TearDown();
    }

    // The picker as `llamador` opens it, first activation run.
    frmCam2 *abre(QWidget *llamador)
    {
        if (Forms::loaded<frmCam2>())
            Forms::unload<frmCam2>();
        auto *p = Forms::get<frmCam2>();
        p->frm = llamador;
        p->oControl = &m_destino;
        p->activate();
        return p;
    }

    std::vector<int> listados(QWidget *llamador)
    {
        std::vector<int> codigos;
        for (const data::PersonaArea &f : abre(llamador)->filas())
            codigos.push_back(f.IdCodPersonal);
        return codigos;
    }

    QString m_origen;
    Label m_destino { QStringLiteral("cCamarero") };
};

TEST_P(StaffPicker, ThePermissionPromptListsItsAreaAndAnyOtherCallerEveryone)
{
    PickerCaller pwd(QStringLiteral("frmPwd"), { { "cCamarero" } });
    PickerCaller perso(QStringLiteral("frmPerso"), { { "cCamarero" } });
    PickerCaller cier(QStringLiteral("frmCier"), { { "cCamarero" } });
    struct Caso
    {
        QWidget *llamador;
        const char *origen;
        std::vector<int> codigos;
        const char *despues; // cOrigenLlamada afterwards
    };
    const std::vector<int> todos = { 1, 2, 3, 4, 5 };
    const Caso casos[] = {
        { &pwd, "Productos", { 3 }, "Productos" },
        { &pwd, "Mantenimiento", { 1, 5 }, "Mantenimiento" },
        { &pwd, "Estadistica", { 1, 2, 5 }, "" },
        { &pwd, "Invitaciones", { 1, 5 }, "Invitaciones" },
        { &pwd, "", { 1, 5 }, "" },
        { &perso, "Productos", todos, "Productos" },
        { &perso, "Estadistica", todos, "Estadistica" },
        { &cier, "Estadistica", todos, "Estadistica" },
        { nullptr, "Mantenimiento", todos, "Mantenimiento" },
    };
    for (const Caso &c : casos) {
        const std::string nombre
            = (c.llamador ? c.llamador->objectName().toStdString() : "-") + " " + c.origen;
        terminal::cOrigenLlamada = QString::fromUtf8(c.origen);
        EXPECT_EQ(listados(c.llamador), c.codigos) << nombre;
        EXPECT_EQ(terminal::cOrigenLlamada, QString::fromUtf8(c.despues)) << nombre;
    }
    // The statistics list empties the area: the prompt's next picker lists maintenance only.
    terminal::cOrigenLlamada = QStringLiteral("Estadistica");
    listados(&pwd);
    EXPECT_EQ(listados(&pwd), std::vector<int>({ 1, 5 }));
}

// Up goes to the first row, from anywhere; on the first row, and on a one-row list, it stays.
TEST_P(StaffPicker, UpGoesToTheFirstRow)
{
    PickerCaller perso(QStringLiteral("frmPerso"), { { "cCamarero" } });
    frmCam2 *p = abre(&perso);
    struct Paso
    {
        int desde;
        int despues;
    };
    for (const Paso &paso : { Paso { 3, 0 }, Paso { 4, 0 }, Paso { 0, 0 }, Paso { 1, 0 } }) {
        p->dxDBGrid1->moveTo(paso.desde);
        p->bArribaM->press();
        EXPECT_EQ(p->dxDBGrid1->current(), paso.despues) << paso.desde;
    }
    // Before the first row it only beeps.
    p->dxDBGrid1->moveTo(-1);
    p->bArribaM->press();
    EXPECT_TRUE(p->dxDBGrid1->bof());

    sql(QStringLiteral("DELETE FROM Personal WHERE IdCodPersonal > 1"));
    p = abre(&perso);
    ASSERT_EQ(p->dxDBGrid1->rows(), 1);
    p->dxDBGrid1->moveTo(0);
    p->bArribaM->press();
    EXPECT_EQ(p->dxDBGrid1->current(), 0);
    p->bAbajoM->press();
    EXPECT_EQ(p->dxDBGrid1->current(), 0);
}

KUZ_INSTANTIATE_DB_TEST(StaffPicker);

} // namespace
