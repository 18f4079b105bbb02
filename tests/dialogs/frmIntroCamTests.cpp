#include "CallerForms.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/EstadoVentasPrueba.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kuz;
using namespace kuz::platform;
using kuz::app::frmIntroCam;
using kuz::test::CallerForm;

namespace {

// Who serves a department comes from Personal_Departamentos, not from the person's own
// department: 16 belongs to the restaurant but serves only the bar, 3 serves both.
class StaffPicker : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar'), (3, 'Terraza');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES "
            "(12, 'Ana Pérez', 1), (3, 'Jorge Martín', 2), (16, 'Eva Ruiz', 1), "
            "(40, 'Sin departamento', 1);"
            "INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) VALUES "
            "(12, 1), (13, 1), (3, 1), (3, 2), (16, 2);"));
        db().exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto, Clave) "
                                 "VALUES (13, 'Luis Gómez', 1, ?)"),
            { Crypto::hashPassword(QStringLiteral("4321")) });
        ventas.departamento = QStringLiteral("1");
        llamador.label(QStringLiteral("cCamarero"));
        llamador.label(QStringLiteral("cCamareroNombre"));
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                avisos << static_cast<app::frmAviso &>(d).cMsg->caption() + QLatin1Char('|')
                        + d.windowTitle();
                d.accept();
            } else if (n == QLatin1String("frmNum")) {
                ++teclados;
                auto &t = static_cast<app::frmNum &>(d);
                EXPECT_TRUE(t.lPassword);
                if (!clave) {
                    t.bCancelar->press();
                    return;
                }
                for (QChar c : *clave)
                    t.pressKey(c.digitValue());
                t.bAceptar->press();
            } else if (n == QLatin1String("frmIntroCam")) {
                accion(static_cast<frmIntroCam &>(d));
            } else {
                ADD_FAILURE() << "Unexpected dialog " << n.toStdString();
                d.reject();
            }
        });
    }

    QString valor(const char *nombre)
    {
        return controlValue(llamador.findChild<QWidget *>(QLatin1String(nombre)));
    }

    void abre()
    {
        auto *p = Forms::get<frmIntroCam>();
        p->frm = &llamador;
        p->oControl = llamador.findChild<QWidget *>(QStringLiteral("cCamarero"));
        Modal::run(*p);
    }

    static std::vector<int> codigos(const frmIntroCam &p)
    {
        std::vector<int> c;
        for (const auto &f : p.filas())
            c.push_back(f.IdCodPersonal);
        return c;
    }

    test::EstadoVentasPrueba ventas;
    CallerForm llamador { QStringLiteral("fKUZ2") };
    std::function<void(frmIntroCam &)> accion;
    std::optional<QString> clave;
    QStringList avisos;
    int teclados = 0;
};

TEST_P(StaffPicker, ListsWhoServesTheSalesScreensDepartment)
{
    struct Caso
    {
        const char *dpto;
        std::vector<int> codigos;
        const char *actual;
        int fila;
    };
    const Caso casos[] = {
        { "1", { 3, 12, 13 }, "13", 2 },
        { "1", { 3, 12, 13 }, "", 0 },
        { "2", { 3, 16 }, "16", 1 },
        { "3", {}, "12", -1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.dpto) + " " + c.actual);
        ventas.departamento = QString::fromLatin1(c.dpto);
        setControlValue(llamador.findChild<QWidget *>(QStringLiteral("cCamarero")),
            QString::fromLatin1(c.actual));
        bool abierto = false;
        accion = [&](frmIntroCam &p) {
            abierto = true;
            EXPECT_EQ(codigos(p), c.codigos);
            EXPECT_EQ(p.dxDBGrid1->current(), c.fila);
            EXPECT_EQ(p.bAbajoM->isEnabled(), !c.codigos.empty());
            EXPECT_EQ(p.dxDBGrid1->item(0, 1) ? p.dxDBGrid1->item(0, 1)->text() : QString(),
                c.codigos.empty() ? QString() : QStringLiteral("Jorge Martín"));
            p.bCancelar->press();
        };
        abre();
        EXPECT_TRUE(abierto);
        EXPECT_EQ(valor("cCamarero"), QString::fromLatin1(c.actual)); // cancel writes nothing
        EXPECT_EQ(valor("cCamareroNombre"), QString());
        EXPECT_TRUE(Forms::get<frmIntroCam>()->filas().empty()); // unloaded: read afresh
    }
}

TEST_P(StaffPicker, AChoiceWritesCodeAndNameOnlyWithTheRightPassword)
{
    const QString password = QStringLiteral("Password erróneo...|Error");
    struct Caso
    {
        const char *nombre;
        int fila; // row chosen, -1 none
        bool aceptar; // OK, else Cancel
        std::optional<QString> clave;
        const char *codigo;
        const char *nombreCamarero;
        QStringList avisos;
        int teclados;
        bool sigueAbierto; // after OK: a wrong password leaves the picker open for another try
    };
    const Caso casos[] = {
        { "no password", 1, true, {}, "12", "Ana Pérez", {}, 0, false },
        { "right password", 2, true, QStringLiteral("4321"), "13", "Luis Gómez", {}, 1, false },
        { "wrong password", 2, true, QStringLiteral("432"), "7", "antes", { password }, 1, true },
        { "keypad cancelled", 2, true, {}, "7", "antes", { password }, 1, true },
        { "cancel", 1, false, {}, "7", "antes", {}, 0, false },
        { "OK with no row", -1, true, {}, "7", "antes", {}, 0, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        llamador.findChild<Label *>(QStringLiteral("cCamarero"))->setCaption(QStringLiteral("7"));
        llamador.findChild<Label *>(QStringLiteral("cCamareroNombre"))
            ->setCaption(QStringLiteral("antes"));
        avisos.clear();
        teclados = 0;
        clave = c.clave;
        accion = [&](frmIntroCam &p) {
            if (c.fila < 0)
                p.dxDBGrid1->moveEof();
            else
                p.dxDBGrid1->moveTo(c.fila);
            (c.aceptar ? p.bAceptar : p.bCancelar)->press();
            EXPECT_EQ(p.isVisible(), c.sigueAbierto);
            if (p.isVisible()) {
                EXPECT_EQ(p.dxDBGrid1->current(), c.fila); // the row chosen stays
                EXPECT_TRUE(p.cPass->text().isEmpty());
                p.bCancelar->press();
            }
        };
        abre();
        EXPECT_EQ(valor("cCamarero"), QString::fromLatin1(c.codigo));
        EXPECT_EQ(valor("cCamareroNombre"), QString::fromUtf8(c.nombreCamarero));
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_EQ(teclados, c.teclados);
        auto *p = Forms::get<frmIntroCam>();
        EXPECT_TRUE(p->cPass->text().isEmpty());
        EXPECT_EQ(p->frm, nullptr);
        EXPECT_EQ(p->oControl, nullptr);
    }
}

// A double tap on a row is a choice, as the OK key.
TEST_P(StaffPicker, DoubleTapOnARowChooses)
{
    accion = [](frmIntroCam &p) {
        p.dxDBGrid1->moveTo(0);
        emit p.dxDBGrid1->rowChosen();
    };
    abre();
    EXPECT_EQ(valor("cCamarero"), QStringLiteral("3"));
    EXPECT_EQ(valor("cCamareroNombre"), QStringLiteral("Jorge Martín"));
}

KUZ_INSTANTIATE_DB_TEST(StaffPicker);

} // namespace
