// The plans window, pressed as a person does: the department it opens on, what each mode lets
// the user touch, the refusals of a store, a new plan and a changed one, the department chosen
// while creating, cancelling, the keypads beside the fields, and the key that deletes nothing.
#include "plans/frmPlanos.h"

#include "dialogs/frmDptos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::plans::frmPlanos;

namespace planos_tests {

// The restaurant (1) has the rooms 1 "Salón" without a prefix and 3 "Terraza" with the prefix
// T; the bar (2) has its counter.
class Planos : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Param.lAjustarPantalla = QStringLiteral("0");
        Param.lAccesoDptos = QStringLiteral("0");
        Param.lTavon = QStringLiteral("0");
        ventas.departamento = QStringLiteral("1");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar');"
            "INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion, CaracterMesa) "
            "VALUES (1, 3, 'Terraza', 'T'), (1, 1, 'Salón', NULL), (2, 1, 'Barra', NULL)"));
        Modal::script([this](QDialog &d) {
            if (test::tecleaSiEsTeclado(d, tecleos))
                return;
            if (auto *p = qobject_cast<dialogs::frmDptos *>(&d)) {
                for (int i = 0; i < int(p->filas().size()); ++i)
                    if (p->filas()[size_t(i)].IdDepartamento == departamentoElegido)
                        p->dxDBGrid1->moveTo(i);
                p->bAceptar->press();
                return;
            }
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }

    void TearDown() override
    {
        Modal::script({});
        if (Forms::loaded<frmPlanos>())
            Forms::unload<frmPlanos>();
        DbTest::TearDown();
    }

    frmPlanos *abre()
    {
        auto *w = Forms::get<frmPlanos>();
        w->showForm();
        return w;
    }

    // Each plan of the site as "department|room|name|prefix", in key order.
    QStringList planos()
    {
        return filas({ "SELECT IdDepartamento, IdSala, Descripcion, COALESCE(CaracterMesa, "
                       "'(null)') FROM PlanosDepartamentos ORDER BY IdDepartamento, IdSala" });
    }

    static QString campos(const frmPlanos &w)
    {
        return w.cCodSala->text() + u'|' + w.cDescripcion->text() + u'|' + w.cCaracterMesa->text();
    }

    static QStringList lista(const frmPlanos &w)
    {
        QStringList l;
        for (int i = 0; i < w.Data1->rowCount(); ++i)
            l << w.Data1->value(i, QStringLiteral("IdSala")).toString() + u'|'
                    + w.Data1->value(i, QStringLiteral("Descripcion")).toString();
        return l;
    }

    void teclea(frmPlanos &w, const QString &codigo, const QString &nombre, const QString &prefijo)
    {
        w.cCodSala->setText(codigo);
        w.cDescripcion->setText(nombre);
        w.cCaracterMesa->setText(prefijo);
    }

    test::EstadoVentasPrueba ventas;
    QStringList avisos;
    QStringList tecleos;
    int departamentoElegido = 2;
};

// What each mode shows and lets the user touch.
struct Vista
{
    QString modo;
    bool consultaVisible, edicionVisible, gridActivo, camposActivos, codigoEditable;
    bool bNum, bNum2, bAlfa, bDpto;
    bool operator==(const Vista &) const = default;
};

Vista vista(const frmPlanos &w)
{
    return { w.cModo->caption(), w.bAlta->isVisibleTo(&w) && w.bCerrar->isVisibleTo(&w),
        w.bAceptar->isVisibleTo(&w) && w.bCancelar->isVisibleTo(&w), w.DBGrid1->isEnabled(),
        w.cDescripcion->isEnabled() && w.cCaracterMesa->isEnabled(),
        w.cCodSala->isEnabled() && !w.cCodSala->isReadOnly(), w.bNum->isEnabled(),
        w.bNum2->isEnabled(), w.bAlfa->isEnabled(), w.bDpto->isEnabled() };
}

std::ostream &operator<<(std::ostream &os, const Vista &v)
{
    return os << v.modo.toStdString() << " consulta " << v.consultaVisible << " edición "
              << v.edicionVisible << " grid " << v.gridActivo << " campos " << v.camposActivos
              << " código " << v.codigoEditable << " bNum " << v.bNum << " bNum2 " << v.bNum2
              << " bAlfa " << v.bAlfa << " bDpto " << v.bDpto;
}

} // namespace planos_tests

using namespace planos_tests;

// The sales screen's department, its plans in room order and the first one in the fields.
TEST_P(Planos, OpensOnTheSalesDepartmentWithItsPlansInRoomOrder)
{
    auto *w = abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Creación de Planos "));
    EXPECT_EQ(w->cCodDpto->caption(), QStringLiteral("1"));
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Restaurante"));
    EXPECT_EQ(lista(*w), (QStringList { QStringLiteral("1|Salón"), QStringLiteral("3|Terraza") }));
    EXPECT_EQ(campos(*w), QStringLiteral("1|Salón|"));
    w->Data1->moveNext();
    EXPECT_EQ(campos(*w), QStringLiteral("3|Terraza|T"));
    // Past the last row the fields stay as they were.
    w->Data1->moveNext();
    EXPECT_EQ(campos(*w), QStringLiteral("3|Terraza|T"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    ASSERT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmPlanos")));
}

TEST_P(Planos, EachModeEnablesItsKeysAndTheCodeIsFixedWhileChanging)
{
    auto *w = abre();
    EXPECT_EQ(vista(*w),
        (Vista { QStringLiteral("Consulta"), true, false, true, false, false, false, false, false,
            true }));
    w->bAlta->press();
    EXPECT_EQ(vista(*w),
        (Vista { QStringLiteral("Alta"), false, true, false, true, true, true, true, true, true }));
    EXPECT_EQ(campos(*w), QStringLiteral("||"));
    w->bCancelar->press();
    w->bModificar->press();
    EXPECT_EQ(vista(*w),
        (Vista { QStringLiteral("Modificación"), false, true, false, true, false, false, false,
            true, true }));
    EXPECT_EQ(campos(*w), QStringLiteral("1|Salón|"));
}

// A refused store says why, keeps the mode and what was typed, and stores nothing; a room code
// the department has is told by the database's refusal, on both engines.
TEST_P(Planos, RefusesABadCodeABlankNameAndACodeTheDepartmentHas)
{
    struct Caso
    {
        const char *codigo, *nombre, *aviso;
    };
    const QString codigo = QStringLiteral("Error de código: El código ha de ser numérico y es "
                                          "obligatorio...");
    const Caso casos[] = {
        { "", "Patio", "codigo" },
        { "   ", "Patio", "codigo" },
        { "1A", "Patio", "codigo" },
        { "2.5", "Patio", "codigo" },
        { "2", "", "Error en la descripción: La Descripción es obligatoria..." },
        { "2", "   ", "Error en la descripción: La Descripción es obligatoria..." },
        { "3", "Patio", "Error de código: El código 3 ya existe..." },
        { " 1", "Otro salón", "Error de código: El código  1 ya existe..." },
    };
    auto *w = abre();
    const QStringList antes = planos();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo + std::string(" / ") + c.nombre);
        w->bAlta->press();
        teclea(*w, QString::fromUtf8(c.codigo), QString::fromUtf8(c.nombre), QStringLiteral("P"));
        avisos.clear();
        w->bAceptar->press();
        const QString esperado
            = QString::fromUtf8(c.aviso) == u"codigo" ? codigo : QString::fromUtf8(c.aviso);
        EXPECT_EQ(avisos, QStringList { esperado });
        EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
        EXPECT_TRUE(w->alta());
        EXPECT_EQ(campos(*w),
            QString::fromUtf8(c.codigo) + u'|' + QString::fromUtf8(c.nombre)
                + QStringLiteral("|P"));
        EXPECT_EQ(planos(), antes);
        w->bCancelar->press();
    }
}

// Any other refusal of the database is told in Spanish under its number, with none of the SQL or
// the driver's words, and keeps the window as it was.
TEST_P(Planos, AnotherDatabaseFailureShowsItsDescription)
{
    auto *w = abre();
    w->bAlta->press();
    teclea(*w, QStringLiteral("2"), QStringLiteral("Patio"), QString());
    sql(QStringLiteral("DROP TABLE PlanosDepartamentos"));
    w->bAceptar->press();
    ASSERT_EQ(avisos.size(), 1);
    const QString codigo = isPostgres() ? QStringLiteral("42P01") : QStringLiteral("1");
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Error: ") + codigo + QStringLiteral(": ")))
        << avisos[0].toStdString();
    EXPECT_EQ(avisos[0].mid(avisos[0].indexOf(QStringLiteral(": "), 7) + 2),
        QStringLiteral(
            "La base de datos no reconoce la instrucción: puede que le falte una actualización."))
        << avisos[0].toStdString();
    EXPECT_FALSE(avisos[0].contains(QStringLiteral("PlanosDepartamentos"), Qt::CaseInsensitive))
        << avisos[0].toStdString();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
    EXPECT_EQ(campos(*w), QStringLiteral("2|Patio|"));
}

// A new plan goes to the department shown, chosen last even while typing it; the list shows
// that department's plans again in room order and the mode is back to browsing.
TEST_P(Planos, ANewPlanIsStoredUnderTheDepartmentChosenLast)
{
    auto *w = abre();
    w->bAlta->press();
    teclea(*w, QStringLiteral("2"), QStringLiteral("Patio"), QString());
    w->bAceptar->press();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(lista(*w),
        (QStringList {
            QStringLiteral("1|Salón"), QStringLiteral("2|Patio"), QStringLiteral("3|Terraza") }));
    EXPECT_EQ(campos(*w), QStringLiteral("1|Salón|"));

    w->bAlta->press();
    teclea(*w, QStringLiteral("3"), QStringLiteral("Barra de fuera"), QStringLiteral("B"));
    departamentoElegido = 2;
    w->bDpto->press();
    EXPECT_EQ(w->cCodDpto->caption(), QStringLiteral("2"));
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Bar"));
    EXPECT_EQ(campos(*w), QStringLiteral("3|Barra de fuera|B")) << "the choice keeps the typing";
    w->bAceptar->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(
        lista(*w), (QStringList { QStringLiteral("1|Barra"), QStringLiteral("3|Barra de fuera") }));
    EXPECT_EQ(planos(),
        (QStringList { QStringLiteral("1|1|Salón|(null)"), QStringLiteral("1|2|Patio|"),
            QStringLiteral("1|3|Terraza|T"), QStringLiteral("2|1|Barra|(null)"),
            QStringLiteral("2|3|Barra de fuera|B") }));
}

// A change stores the name and prefix of the row shown, as typed; its drawn tables keep the old
// name. Cancelling stores nothing and shows the current row again; "Eliminar" deletes nothing.
TEST_P(Planos, AChangeStoresNameAndPrefixAndCancelStoresNothing)
{
    sql(QStringLiteral("INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa) VALUES "
                       "(1, 'Terraza', 1, 'T1')"));
    auto *w = abre();
    w->Data1->moveNext();
    w->bModificar->press();
    w->cDescripcion->setText(QStringLiteral("Cancelado"));
    w->bCancelar->press();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(campos(*w), QStringLiteral("3|Terraza|T"));

    w->bModificar->press();
    teclea(*w, QStringLiteral("3"), QStringLiteral(" Terraza cubierta"), QStringLiteral("TC"));
    w->bAceptar->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_FALSE(w->modificacion());
    EXPECT_EQ(planos(),
        (QStringList { QStringLiteral("1|1|Salón|(null)"),
            QStringLiteral("1|3|Terraza cubierta|TC"), QStringLiteral("2|1|Barra|(null)") }));
    EXPECT_EQ(filas({ "SELECT FK_Plano, NumMesa FROM PlanningMesa" }),
        QStringList { QStringLiteral("Terraza|T1") });

    w->Data1->moveNext();
    w->cDescripcion->setText(QStringLiteral("tecleado"));
    w->bEliminar->press();
    EXPECT_EQ(campos(*w), QStringLiteral("3| Terraza cubierta|TC"));
    EXPECT_EQ(planos().size(), 3);
}

// Each keypad key types into the field beside it: the numeric keypad into the code, the
// keyboard into the name and the prefix.
TEST_P(Planos, TheKeypadKeysTypeIntoTheirFields)
{
    auto *w = abre();
    w->bAlta->press();
    tecleos = QStringList { QStringLiteral("7"), QStringLiteral("Comedor"), QStringLiteral("C") };
    w->bNum->press();
    w->bAlfa->press();
    w->bNum2->press();
    EXPECT_EQ(campos(*w), QStringLiteral("7|Comedor|C"));
    w->bAceptar->press();
    EXPECT_EQ(filas({ "SELECT Descripcion, CaracterMesa FROM PlanosDepartamentos WHERE "
                      "IdDepartamento = 1 AND IdSala = 7" }),
        QStringList { QStringLiteral("Comedor|C") });
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// Opened without waiting (the designer's opening leaves it so), it outlives its caller; closed
// and shown again, it lists the plans as they are then. Opened modally, "Cerrar" ends it.
TEST_P(Planos, OpensWithoutWaitingOrModallyAndClosesWithItsKey)
{
    Form disenador(QStringLiteral("FrmPlan"));
    auto *w = frmPlanos::muestraSinEsperar(&disenador);
    ASSERT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    w->bCerrar->press();
    EXPECT_FALSE(w->isVisible());
    sql(QStringLiteral("INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion) "
                       "VALUES (1, 2, 'Patio')"));
    EXPECT_EQ(frmPlanos::muestraSinEsperar(&disenador), w);
    EXPECT_EQ(lista(*w),
        (QStringList {
            QStringLiteral("1|Salón"), QStringLiteral("2|Patio"), QStringLiteral("3|Terraza") }));
    w->bCerrar->press();
    Forms::unload<frmPlanos>();

    QString visto;
    Modal::script([&](QDialog &d) {
        visto = d.objectName();
        static_cast<frmPlanos &>(d).bCerrar->press();
    });
    frmPlanos::muestraModal(&disenador);
    EXPECT_EQ(visto, QStringLiteral("frmPlanos"));
    EXPECT_FALSE(Forms::loaded<frmPlanos>());
}

KUZ_INSTANTIATE_DB_TEST(Planos);
