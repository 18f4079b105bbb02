// The floor-plan designer: its opening, the plans it draws and saves, the background, the
// deletion of a plan, the palettes, and what a finger does on the surface (drops, drags,
// deletions and numbers), with every position in twips of the surface.
#include "plans/FrmPlan.h"

#include "dialogs/DialogosNombre.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNumNew.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace diseno_plano_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::plans::FrmPlan;
using kuz::plans::SuperficiePlano;
using kuz::test::t;

// A release, press or move at an exact point in twips of the plan on surface `w` (a point
// between pixels is sent as such).
void raton(SuperficiePlano *w, QEvent::Type tipo, const QPointF &twips)
{
    const QPointF px = w->enPixeles(twips);
    const Qt::MouseButtons botones
        = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(tipo, px, w->mapToGlobal(px), Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

std::string punto(const QPointF &p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString();
}

// The restaurant (1) has the plans "Salón" (five tables, the default) and "Terraza" (prefix T:
// 12 of shape 6 with the first background, 7 of shape 7, a decoration of shape 3, 20 of shape
// 3, stored with the ordinals 1, 2, 4 and 5); the bar (2) has the plan "Barra", never drawn;
// the terrace department (3) has no plan at all.
class DisenoPlano : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Param.lAjustarPantalla = QStringLiteral("0");
        Param.lAccesoDptos = QStringLiteral("0");
        ventas.departamento = QStringLiteral("1");
        ASSERT_TRUE(carpeta.isValid());
        fondo = QDir(carpeta.path()).filePath(QStringLiteral("terraza.bmp"));
        QImage imagen(120, 80, QImage::Format_RGB32);
        imagen.fill(QColor(0xB0, 0xC4, 0xDE));
        ASSERT_TRUE(imagen.save(fondo, "BMP"));
        sql(QStringLiteral(
            "INSERT INTO Configuracion (PlanningMesas) VALUES (41);"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar'), (3, 'Terraza sin planos');"
            "INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion, CaracterMesa) "
            "VALUES (1, 1, 'Salón', NULL), (1, 2, 'Terraza', 'T'), (2, 1, 'Barra', NULL);"
            "INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, PosY, "
            "NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Fondo, Descripcion, Predeterminado) "
            "VALUES "
            "(1, 'Salón', 1, '1', 1, 500, 500, 510, 990, 0, 0, '', 'Restaurante', 1),"
            "(1, 'Salón', 2, '2', 1, 2500, 500, 2510, 990, 0, 0, '', 'Restaurante', 1),"
            "(1, 'Salón', 3, '3', 1, 4500, 500, 4510, 990, 0, 0, '', 'Restaurante', 1),"
            "(1, 'Salón', 4, '4', 1, 500, 2500, 510, 2990, 0, 0, '', 'Restaurante', 1),"
            "(1, 'Salón', 5, '5', 1, 2500, 2500, 2510, 2990, 0, 0, '', 'Restaurante', 1),"
            "(1, 'Terraza', 4, '', 3, 5000, 1000, 5200, 1350, 5000, 900, '/otro/b.bmp', "
            "'Restaurante', 0),"
            "(1, 'Terraza', 2, 'T7', 7, 3000, 1000, 3110, 1470, 3590, 1100, '/otro/a.bmp', "
            "'Restaurante', 0),"
            "(1, 'Terraza', 5, 'T20', 3, 1000, 3000, 1300, 3450, 0, 0, '', 'Restaurante', 0);"));
        db().exec(
            QStringLiteral("INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, "
                           "Imagen, PosX, PosY, NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, "
                           "Fondo, Descripcion, Predeterminado) VALUES (1, 'Terraza', 1, "
                           "'T12', 6, 1000, 1000, 1110, 1470, 0, 0, ?, 'Restaurante', 0)"),
            { fondo });
        dialogs::RegistraDialogo(
            QStringLiteral("frmPlanos"), [] { return std::make_unique<Form>("frmPlanos"); });
        guion();
    }

    void TearDown() override
    {
        Modal::script({});
        // The site each designer test left, saves included, on SQLite.
        if (!isPostgres()) {
            const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
            test::guardaSitioArtefacto(
                QStringLiteral("plan-") + QString::fromLatin1(info->name()).section(u'/', 0, 0));
        }
        dialogs::RegistraDialogo(QStringLiteral("frmPlanos"), {});
        if (Forms::loaded<FrmPlan>())
            Forms::unload<FrmPlan>();
        DbTest::TearDown();
    }

    // Every dialog recorded and answered: the department picker chooses `dpto` (0 cancels),
    // the keypads type the next of `tecleos` ("x" cancels), a Yes/No box takes the next of
    // `respuestas` (No when none is left), the file dialog chooses `fichero` ("" cancels).
    void guion()
    {
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == u"frmDptos") {
                dialogos << n;
                auto &p = static_cast<dialogs::frmDptos &>(d);
                if (dpto == 0) {
                    p.bCancelar->press();
                    return;
                }
                for (int i = 0; i < int(p.filas().size()); ++i) {
                    if (p.filas()[size_t(i)].IdDepartamento == dpto)
                        p.dxDBGrid1->moveTo(i);
                }
                p.bAceptar->press();
                return;
            }
            if (n == u"frmNumNew" || n == u"frmNum") {
                dialogos << n + u':' + d.windowTitle();
                const QString tecla = tecleos.isEmpty() ? QStringLiteral("x") : tecleos.takeFirst();
                if (tecla == u"x") {
                    d.reject();
                    return;
                }
                auto *pantalla = d.findChild<TextField *>(QStringLiteral("cPanta"));
                pantalla->setText(tecla);
                d.findChild<TouchButton *>(QStringLiteral("bAceptar"))->press();
                return;
            }
            if (auto *f = qobject_cast<QFileDialog *>(&d)) {
                dialogos << n;
                filtros = f->nameFilters();
                if (fichero.isEmpty()) {
                    d.reject();
                    return;
                }
                f->selectFile(fichero);
                static_cast<QDialog &>(*f).accept();
                return;
            }
            dialogos << test::textoDialogo(d);
            if (n == u"MsgBox") {
                auto &m = static_cast<QMessageBox &>(d);
                if (QAbstractButton *no = m.button(QMessageBox::No)) {
                    const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
                    (si ? m.button(QMessageBox::Yes) : no)->click();
                    return;
                }
            }
            d.accept();
        });
    }

    FrmPlan *abre()
    {
        auto *v = Forms::get<FrmPlan>();
        v->showForm();
        return v;
    }
    // "Restaurar" on department `d`, then the plan `plano` chosen in "Cambio de Sala".
    void restaura(FrmPlan *v, int d, const QString &plano)
    {
        dpto = d;
        v->Command1->press();
        eligePlano(v, plano);
    }
    static void eligePlano(FrmPlan *v, const QString &plano)
    {
        const int i = v->cmbAuto->findText(plano);
        ASSERT_GE(i, 0) << t(plano);
        v->cmbAuto->setCurrentIndex(i);
        emit v->cmbAuto->activated(i);
    }
    // The stored rows of a plan, "NumMesa|Imagen|PosX|PosY" by Mesa.
    std::string filasPlano(const char *plano)
    {
        return t(filas({ (std::string("SELECT Mesa, NumMesa, Imagen, PosX, PosY, Fondo, "
                                      "Predeterminado, Configuracion FROM PlanningMesa WHERE "
                                      "Departamento = 1 AND FK_Plano = '")
                           + plano + "' ORDER BY Mesa")
                               .c_str() })
                     .join(u' '));
    }
    static QString clave(FrmPlan *v, int i)
    {
        const QLabel *imagen = v->Picture1->Image1(i);
        return imagen ? imagen->property("clave").toString() : QStringLiteral("(ninguna)");
    }
    static bool visible(QWidget *w) { return w && !w->isHidden(); }

    test::EstadoVentasPrueba ventas;
    QTemporaryDir carpeta;
    QString fondo;
    int dpto = 1;
    QStringList tecleos;
    QList<bool> respuestas;
    QString fichero;
    QStringList filtros;
    QStringList dialogos;
};

// A department without plans: the two messages, then the designer closes itself at once; a Yes
// leaves the plans window open after it.
TEST_P(DisenoPlano, OpeningForADepartmentWithoutPlans)
{
    ventas.departamento = QStringLiteral("3");
    for (const bool si : { false, true }) {
        SCOPED_TRACE(si);
        dialogos.clear();
        respuestas = { si };
        FrmPlan::muestraModal(nullptr);
        EXPECT_EQ(dialogos,
            (QStringList { "Error: No existen Planos creados...",
                "Creación de zonas: Desea crear ahora los planos del Departamento?(Si/No)" }))
            << t(dialogos);
        EXPECT_FALSE(Forms::loaded<FrmPlan>());
        Form *planos = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"frmPlanos" && w->isVisible())
                planos = qobject_cast<Form *>(w);
        }
        EXPECT_EQ(planos != nullptr, si);
        if (planos) {
            EXPECT_TRUE(planos->testAttribute(Qt::WA_DeleteOnClose));
            planos->close();
        }
    }
}

// With plans: the list of the screen's department, only "Nuevo", "Restaurar", "Borrar Plano",
// "Configurar Planos" and "Salir" enabled, the sales screen's barcode timer off; "Salir" closes.
TEST_P(DisenoPlano, OpensOnTheScreensDepartment)
{
    FrmPlan *v = abre();
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Diseñador Planning de Mesas"));
    EXPECT_EQ(v->cmbAuto->count(), 2);
    EXPECT_EQ(v->cmbAuto->currentText(), QStringLiteral("Salón"));
    EXPECT_FALSE(v->ListaSalones->isVisible());
    EXPECT_FALSE(v->Picture1->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *> {
             v->DMesas, v->DArbol, v->DLineas, v->AMesaC, v->Command2, v->Command6, v->GrabaINI })
        EXPECT_FALSE(w->isEnabled()) << t(w->objectName());
    for (QWidget *w : std::initializer_list<QWidget *> {
             v->NewPlan, v->Command1, v->Command5, v->Command10, v->Command4 })
        EXPECT_TRUE(w->isEnabled()) << t(w->objectName());
    EXPECT_EQ(v->DMesas->toolTip(), QStringLiteral("Insertar Mesa"));
    EXPECT_EQ(v->AMesaC->toolTip(), QStringLiteral("Asigna Nº A la Mesa"));
    EXPECT_FALSE(ventas.focoActivo);
    EXPECT_EQ(nPlanoActual, 1);

    v->Command10->press();
    EXPECT_EQ(dialogos, QStringList { "frmPlanos" }) << t(dialogos);
    v->Command4->press();
    EXPECT_FALSE(v->isVisible());
}

// A stored plan drawn in read order as items 1, 2, 3, 4, each at its stored places, by the
// live view's shape rule, its number without the plan's prefix; a row without a code is a
// decoration; only the first row's background is loaded; the tools and "Grabar " come on.
TEST_P(DisenoPlano, DrawsAStoredPlan)
{
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Terraza"));
    EXPECT_EQ(dialogos, QStringList { "frmDptos" }) << t(dialogos);
    EXPECT_EQ(cModoPlano, QStringLiteral("Restaurar"));
    EXPECT_EQ(v->PlanoActual->caption(), QStringLiteral("Terraza"));
    EXPECT_FALSE(v->ListaSalones->isVisible());
    EXPECT_EQ(v->Picture1->indices(), (std::vector<int> { 1, 2, 3, 4 }));
    struct Caso
    {
        int indice;
        const char *clave, *tag, *numero;
        QPointF imagen, etiqueta, cocina;
    };
    const Caso casos[] = {
        { 1, "Mesa2Girada", "6", "12", { 1000, 1000 }, { 1110, 1470 }, { 0, 0 } },
        { 2, "MesaSimple", "7", "7", { 3000, 1000 }, { 3110, 1470 }, { 3590, 1100 } },
        { 3, "Jarron1", "3", "", { 5000, 1000 }, { 5200, 1350 }, { 5000, 900 } },
        { 4, "Mesa4paxc", "3", "20", { 1000, 3000 }, { 1300, 3450 }, { 0, 0 } },
    };
    const SuperficiePlano *s = v->Picture1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(t(clave(v, c.indice)), c.clave);
        EXPECT_EQ(t(s->tag(c.indice)), c.tag);
        EXPECT_EQ(t(s->nMesa(c.indice)->caption()), c.numero);
        EXPECT_EQ(punto(s->posicionImagen(c.indice)), punto(c.imagen));
        EXPECT_EQ(punto(s->posicionNumero(c.indice)), punto(c.etiqueta));
        EXPECT_EQ(punto(s->posicionCocina(c.indice)), punto(c.cocina));
        EXPECT_EQ(
            s->Image1(c.indice)->pos(), QPoint(s->pixeles(c.imagen.x()), s->pixeles(c.imagen.y())));
        // Every table is free in the designer: no kitchen marker, and never on a decoration.
        EXPECT_FALSE(visible(s->Cocina(c.indice)));
        EXPECT_EQ(s->esDecoracion(c.indice), c.indice == 3);
    }
    EXPECT_TRUE(s->tieneFondo());
    EXPECT_EQ(v->fondoPlano(), fondo);
    for (QWidget *w : std::initializer_list<QWidget *> {
             v->DMesas, v->DArbol, v->DLineas, v->AMesaC, v->Command2, v->GrabaINI, v->Picture1 })
        EXPECT_TRUE(w->isEnabled()) << t(w->objectName());
    EXPECT_FALSE(v->Command6->isEnabled());

    // A plan without rows: an empty surface, the tools on all the same.
    eligePlano(v, QStringLiteral("Salón"));
    EXPECT_EQ(v->Picture1->indices().size(), 5u);
    dpto = 2;
    v->Command1->press();
    eligePlano(v, QStringLiteral("Barra"));
    EXPECT_TRUE(v->Picture1->indices().empty());
    EXPECT_FALSE(v->Picture1->tieneFondo());
    EXPECT_TRUE(v->GrabaINI->isEnabled());

    // The picker cancelled while no department was ever chosen lists department 0.
    Forms::unload<FrmPlan>();
    sql(QStringLiteral("INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion) "
                       "VALUES (0, 1, 'Cero');"));
    v = abre();
    dpto = 0;
    v->Command1->press();
    EXPECT_EQ(v->cCodDpto->text(), QStringLiteral("0"));
    EXPECT_EQ(v->cmbAuto->currentText(), QStringLiteral("Cero"));
    EXPECT_TRUE(v->ListaSalones->isVisible());
}

// "Grabar ": the default question, the plan stored as drawn with its prefix once and its
// background kept, stamped 42 after a counter of 41, the department's other default cleared;
// reopened, 12 shows as 12 again.
TEST_P(DisenoPlano, SavingAReopenedPlan)
{
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Terraza"));
    dialogos.clear();
    respuestas = { true };
    v->GrabaINI->press();
    EXPECT_EQ(dialogos,
        QStringList { "Plano Predeterminado: ¿Desea que este Plano sea el predeterminado?(Si/No)" })
        << t(dialogos);
    const std::string f = fondo.toStdString();
    EXPECT_EQ(filasPlano("Terraza"),
        "1|T12|6|1000|1000|" + f + "|1|42 2|T7|7|3000|1000|" + f + "|1|42 4||3|5000|1000|" + f
            + "|1|42 5|T20|3|1000|3000|" + f + "|1|42");
    EXPECT_EQ(t(filas({ "SELECT PlanningMesas FROM Configuracion",
                  "SELECT COUNT(*) FROM "
                  "PlanningMesa WHERE "
                  "Predeterminado <> 0 AND "
                  "FK_Plano <> 'Terraza'" })),
        "42|0");
    EXPECT_FALSE(v->GrabaINI->isEnabled());
    EXPECT_EQ(v->Picture1->indices().size(), 4u);
    EXPECT_EQ(nPlanoActual, 1);

    eligePlano(v, QStringLiteral("Terraza"));
    EXPECT_EQ(v->Picture1->nMesa(1)->caption(), QStringLiteral("12"));
    EXPECT_EQ(v->Picture1->nMesa(3)->caption(), QString());
}

// A save that fails at its third row shows why in a box with an OK key; the stored plan and
// the counter are as they were, and the plan can be saved again.
TEST_P(DisenoPlano, AFailedSaveShowsItsErrorAndChangesNothing)
{
    rehusa("INSERT", QStringLiteral("PlanningMesa"), QStringLiteral("NEW.Mesa = 4"));
    const std::string antes = filasPlano("Terraza");
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Terraza"));
    dialogos.clear();
    respuestas = { true };
    QMessageBox::StandardButtons botones;
    Modal::script([&](QDialog &d) {
        auto &m = static_cast<QMessageBox &>(d);
        dialogos << test::textoDialogo(d);
        if (m.button(QMessageBox::Yes)) {
            m.button(QMessageBox::Yes)->click();
            return;
        }
        botones = m.standardButtons();
        d.accept();
    });
    v->GrabaINI->press();
    ASSERT_EQ(dialogos.size(), 2) << t(dialogos);
    EXPECT_TRUE(dialogos[1].startsWith(u"Grabar Plano: No se ha podido grabar el plano: "))
        << t(dialogos[1]);
    EXPECT_TRUE(dialogos[1].contains(u"prueba de fallo")) << t(dialogos[1]);
    EXPECT_EQ(botones, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(filasPlano("Terraza"), antes);
    EXPECT_EQ(t(filas({ "SELECT PlanningMesas FROM Configuracion" })), "41");
    EXPECT_TRUE(v->GrabaINI->isEnabled());
}

// "Elegir Plano": the two filters; the first cancel empties the background whatever was chosen
// in an earlier opening; a picture becomes the background the save stores; a file that is no
// picture is refused and changes nothing; a later cancel keeps the choice.
TEST_P(DisenoPlano, ChoosingTheBackground)
{
    cFicheroPlano = QStringLiteral("/de/antes.bmp");
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Terraza"));
    ASSERT_TRUE(v->Picture1->tieneFondo());
    dialogos.clear();
    v->Command2->press();
    EXPECT_EQ(dialogos, QStringList { "CD1" }) << t(dialogos);
    EXPECT_EQ(
        filtros, (QStringList { "Archivos de Imagen (*.bmp)", "Archivos de Imagen (*.jpg)" }));
    EXPECT_EQ(cFicheroPlano, QString());
    EXPECT_FALSE(v->Picture1->tieneFondo());
    EXPECT_EQ(v->fondoPlano(), QString());

    const QString otro = QDir(carpeta.path()).filePath(QStringLiteral("otro.jpg"));
    QImage imagen(60, 40, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    ASSERT_TRUE(imagen.save(otro, "JPG"));
    fichero = otro;
    v->Command2->press();
    EXPECT_EQ(cFicheroPlano, otro);
    EXPECT_TRUE(v->Picture1->tieneFondo());

    const QString texto = QDir(carpeta.path()).filePath(QStringLiteral("nota.bmp"));
    QFile nota(texto);
    ASSERT_TRUE(nota.open(QIODevice::WriteOnly));
    nota.write("no soy una imagen");
    nota.close();
    fichero = texto;
    dialogos.clear();
    v->Command2->press();
    EXPECT_EQ(dialogos,
        (QStringList { "CD1",
            "Elegir Plano: El fichero " + texto + " no es una imagen que se pueda cargar." }))
        << t(dialogos);
    EXPECT_EQ(cFicheroPlano, otro);
    EXPECT_EQ(v->fondoPlano(), otro);

    fichero.clear();
    v->Command2->press();
    EXPECT_EQ(v->fondoPlano(), otro);
    respuestas = { false };
    v->GrabaINI->press();
    EXPECT_EQ(t(filas({ "SELECT DISTINCT Fondo FROM PlanningMesa WHERE FK_Plano = 'Terraza'" })),
        t(QStringList { cFicheroPlano }));
}

// "Borrar Plano": its question; No deletes nothing, Yes the plan's rows only, and either
// disables "Grabar ". Right after the opening it deletes nothing at all.
TEST_P(DisenoPlano, DeletingAPlan)
{
    FrmPlan *v = abre();
    respuestas = { true };
    v->Command5->press();
    EXPECT_EQ(dialogos,
        QStringList { "Borrar Diseño de Mesas: ¿Desea Borrar el diseño de este Departamento?" })
        << t(dialogos);
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM PlanningMesa" })), "9");

    restaura(v, 1, QStringLiteral("Terraza"));
    respuestas = { false };
    v->Command5->press();
    EXPECT_FALSE(v->GrabaINI->isEnabled());
    EXPECT_EQ(v->Picture1->indices().size(), 4u);
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM PlanningMesa" })), "9");

    v->bAceptar->press();
    respuestas = { true };
    v->Command5->press();
    EXPECT_FALSE(v->GrabaINI->isEnabled());
    EXPECT_TRUE(v->Picture1->indices().empty());
    EXPECT_FALSE(v->Picture1->tieneFondo());
    EXPECT_EQ(
        t(filas({ "SELECT FK_Plano, COUNT(*) FROM PlanningMesa GROUP BY FK_Plano" })), "Salón|5");
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM PlanosDepartamentos" })), "3");
}

// The tool column and the palette pages, step by step: which of the four frames show, and
// whether the tables tool stays pressed.
TEST_P(DisenoPlano, PalettePages)
{
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Salón"));
    const auto estado = [v] {
        return QStringLiteral("%1%2%3%4 %5")
            .arg(int(v->Herramientas->isVisible()))
            .arg(int(v->fTipoMesas->isVisible()))
            .arg(int(v->fTipoMesas2->isVisible()))
            .arg(int(v->fTiposVarios->isVisible()))
            .arg(int(v->DMesas->value()))
            .toStdString();
    };
    const struct
    {
        const char *paso;
        std::function<void()> accion;
        const char *estado;
    } pasos[] = {
        { "DMesas pulsado", [v] { v->DMesas->click(); }, "0100 1" },
        { "más...", [v] { v->Command9->press(); }, "0010 1" },
        { "Volver de la segunda página", [v] { v->Command11->press(); }, "1000 1" },
        { "DMesas soltado", [v] { v->DMesas->click(); }, "1000 0" },
        { "DMesas otra vez", [v] { v->DMesas->click(); }, "0100 1" },
        { "Volver de la primera página", [v] { v->bVolver->press(); }, "1000 0" },
        { "DArbol pulsado", [v] { v->DArbol->click(); }, "0001 0" },
        { "Volver de las decoraciones", [v] { v->Command3->press(); }, "1000 0" },
        { "DArbol soltado", [v] { v->DArbol->click(); }, "1000 0" },
    };
    for (const auto &p : pasos) {
        p.accion();
        EXPECT_EQ(estado(), p.estado) << p.paso;
    }
    // Only the first seven shapes are offered; a pressed one turns mid grey.
    EXPECT_EQ(v->TipoMesa.ubound(), 7);
    const QColor cara = v->TipoMesa(2)->palette().color(QPalette::Button);
    v->TipoMesa(2)->click();
    EXPECT_EQ(v->TipoMesa(2)->palette().color(QPalette::Button), QColor(128, 128, 128));
    v->TipoMesa(2)->click();
    EXPECT_EQ(v->TipoMesa(2)->palette().color(QPalette::Button), cara);
}

// A release on the bare surface places what the pressed tool and palette button say, by mode.
TEST_P(DisenoPlano, DropsByShapeAndMode)
{
    struct Caso
    {
        const char *nombre;
        bool nuevo;
        bool mesa; // the tables tool, else the decorations tool
        int boton; // 0: none pressed
        int indice;
        const char *clave, *tag, *numero;
        QPointF etiqueta;
        bool etiquetaVisible;
        bool cocina;
        QPointF posCocina;
        QStringList dialogos;
    };
    const QStringList teclado { "frmNumNew:INTRODUCE Nº MESA" };
    const Caso casos[] = {
        { "Nuevo, forma 2", true, true, 2, 1, "Mesa4pax", "2", "12", { 1180, 2450 }, true, false,
            { 0, 0 }, teclado },
        { "Nuevo, forma 7", true, true, 7, 1, "MesaSimple", "7", "12", { 1110, 2470 }, true, false,
            { 1590, 2100 }, teclado },
        { "Nuevo, forma 6", true, true, 6, 1, "Mesa2Girada", "6", "12", { 1110, 2470 }, true, false,
            { 0, 0 }, teclado },
        { "Nuevo, forma 1", true, true, 1, 1, "Mesa2pax", "1", "12", { 1010, 2490 }, true, false,
            { 0, 0 }, teclado },
        { "Restaurar, forma 6", false, true, 6, 6, "Mesa2Girada", "16", "6", { 1200, 2350 }, true,
            false, { 0, 0 }, {} },
        { "Restaurar, forma 7", false, true, 7, 6, "MesaSimple", "19", "6", { 1200, 2350 }, true,
            false, { 0, 0 }, {} },
        { "Nuevo, Jarron2", true, false, 4, 1, "Jarron2", "4", "", { 1200, 2350 }, false, false,
            { 0, 0 }, {} },
        { "Restaurar, Jarron2 da Planta1", false, false, 4, 6, "Planta1", "1", "", { 1200, 2350 },
            false, false, { 0, 0 }, {} },
        { "Nuevo, sin forma", true, true, 0, 0, "", "", "", {}, false, false, {},
            { "Insertar Mesa: Elija antes la forma de la mesa." } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (Forms::loaded<FrmPlan>())
            Forms::unload<FrmPlan>();
        FrmPlan *v = abre();
        if (c.nuevo) {
            // The bar has no drawn plan: the picker enables the surface and the tools.
            dpto = 2;
            v->NewPlan->press();
            EXPECT_TRUE(v->Picture1->isEnabled());
            eligePlano(v, QStringLiteral("Barra"));
            EXPECT_EQ(cModoPlano, QStringLiteral("Nuevo"));
        } else {
            restaura(v, 1, QStringLiteral("Salón"));
        }
        (c.mesa ? v->DMesas : v->DArbol)->click();
        if (c.boton)
            (c.mesa ? v->TipoMesa(c.boton) : v->TipoVarios(c.boton))->click();
        const int contador = nPlanoActual;
        dialogos.clear();
        tecleos = { "12" };
        raton(v->Picture1, QEvent::MouseButtonRelease, { 1000, 2000 });
        EXPECT_EQ(dialogos, c.dialogos) << t(dialogos);
        if (!c.indice) {
            EXPECT_TRUE(v->Picture1->indices().empty());
            EXPECT_EQ(nPlanoActual, contador);
            continue;
        }
        const SuperficiePlano *s = v->Picture1;
        EXPECT_EQ(s->indices().back(), c.indice);
        EXPECT_EQ(nPlanoActual, contador + 1);
        EXPECT_EQ(t(clave(v, c.indice)), c.clave);
        EXPECT_EQ(t(s->tag(c.indice)), c.tag);
        EXPECT_EQ(punto(s->posicionImagen(c.indice)), "1000,2000");
        EXPECT_TRUE(visible(s->Image1(c.indice)));
        EXPECT_EQ(punto(s->posicionNumero(c.indice)), punto(c.etiqueta));
        EXPECT_EQ(visible(s->nMesa(c.indice)), c.etiquetaVisible);
        EXPECT_EQ(t(s->nMesa(c.indice)->caption()), c.numero);
        EXPECT_EQ(visible(s->Cocina(c.indice)), c.cocina);
        EXPECT_EQ(punto(s->posicionCocina(c.indice)), punto(c.posCocina));
        EXPECT_EQ(s->esDecoracion(c.indice), !c.mesa);
    }
}

// A cancelled or refused number leaves a dropped table without one; two drops may share one.
TEST_P(DisenoPlano, NumbersOfDroppedTables)
{
    FrmPlan *v = abre();
    dpto = 2;
    v->NewPlan->press();
    eligePlano(v, QStringLiteral("Barra"));
    v->DMesas->click();
    v->TipoMesa(3)->click();
    const struct
    {
        const char *tecleo, *numero, *aviso;
    } casos[] = {
        { "x", "", nullptr },
        { "4", "4", nullptr },
        { "4", "4", nullptr },
        { "4B", "",
            "Número de mesa: El número de mesa ha de ser numérico, y con el carácter de la "
            "sala de 20 caracteres como máximo." },
        { "123456789012345678901", "",
            "Número de mesa: El número de mesa ha de ser numérico, y "
            "con el carácter de la sala de 20 caracteres como máximo." },
    };
    int i = 0;
    for (const auto &c : casos) {
        ++i;
        dialogos.clear();
        tecleos = { c.tecleo };
        raton(v->Picture1, QEvent::MouseButtonRelease, { 1500.0 * i, 300 });
        EXPECT_EQ(t(v->Picture1->nMesa(i)->caption()), c.numero) << c.tecleo;
        EXPECT_EQ(dialogos.size(), c.aviso ? 2 : 1) << t(dialogos);
        if (c.aviso) {
            EXPECT_EQ(t(dialogos.value(1)), c.aviso);
        }
    }
    // The next element takes one more than the highest index, whatever the counter says.
    v->Picture1->quita(2);
    nPlanoActual = 1;
    tecleos = { "9" };
    raton(v->Picture1, QEvent::MouseButtonRelease, { 300, 3000 });
    EXPECT_EQ(v->Picture1->indices(), (std::vector<int> { 1, 3, 4, 5, 6 }));
}

// A table held by a press follows the pointer: its picture's corner and its label 350 right and
// 450 below, its marker stays; the caption shows the pointer in twips; the release over the
// picture places nothing; "bAceptar" puts the drawn tables back, a table placed later stays.
TEST_P(DisenoPlano, DraggingATable)
{
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Terraza"));
    SuperficiePlano *s = v->Picture1;
    QLabel *imagen = s->Image1(2);
    const QPointF cocina = s->posicionCocina(2);
    QTest::mousePress(imagen, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(nMesaArrastrada, 2);
    // To the surface's pixel nearest twips (3000, 1500), in whole twips of the plan.
    const QPoint destino = s->enPixeles({ 3000, 1500 }).toPoint();
    const QPointF p = s->twips(destino);
    QTest::mouseMove(imagen, destino - imagen->pos());
    EXPECT_EQ(punto(s->posicionImagen(2)), punto(p));
    EXPECT_EQ(punto(s->posicionNumero(2)), punto(p + QPointF(350, 450)));
    EXPECT_EQ(s->posicionCocina(2), cocina);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    QTest::mouseMove(imagen, QPoint(10, 10));
    EXPECT_EQ(punto(s->posicionImagen(2)), punto(s->twips(destino + QPoint(10, 10))));
    QTest::mouseRelease(imagen, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(nMesaArrastrada, -1);
    EXPECT_EQ(v->Picture1->indices().size(), 4u);
    EXPECT_EQ(dialogos, QStringList { "frmDptos" }) << t(dialogos);
    // Moves with nothing held only show where the pointer is.
    raton(v->Picture1, QEvent::MouseMove, { 600, 900 });
    EXPECT_EQ(v->windowTitle(), QStringLiteral("600,900"));
    EXPECT_EQ(punto(v->Picture1->posicionImagen(2)), punto(s->twips(destino + QPoint(10, 10))));
    // A release over the surface with no tool pressed places nothing.
    raton(v->Picture1, QEvent::MouseButtonRelease, { 600, 900 });
    EXPECT_EQ(v->Picture1->indices().size(), 4u);

    v->DMesas->click();
    v->TipoMesa(1)->click();
    raton(v->Picture1, QEvent::MouseButtonRelease, { 6000, 4000 });
    v->bAceptar->press();
    EXPECT_EQ(punto(v->Picture1->posicionImagen(2)), "3000,1000");
    EXPECT_EQ(punto(v->Picture1->posicionNumero(2)), "3110,1470");
    EXPECT_EQ(v->Picture1->indices(), (std::vector<int> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(t(v->Picture1->nMesa(5)->caption()), "5");
}

// With the delete tool a press, a drag and a release still ask; No leaves the table where it
// was dragged, Yes takes its picture, label and marker off the surface and writes nothing.
TEST_P(DisenoPlano, DeletingATable)
{
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Terraza"));
    v->DLineas->click();
    const std::string antes = filasPlano("Terraza");
    for (const bool si : { false, true }) {
        SCOPED_TRACE(si);
        QLabel *imagen = v->Picture1->Image1(2);
        dialogos.clear();
        respuestas = { si };
        QTest::mousePress(imagen, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(imagen, QPoint(300, 200) - imagen->pos());
        QTest::mouseRelease(imagen, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(dialogos, QStringList { "Borrar Mesa: Desea Borrar esta Mesa (s/n)" })
            << t(dialogos);
        EXPECT_EQ(v->Picture1->tiene(2), !si);
        if (!si) {
            EXPECT_EQ(punto(v->Picture1->posicionImagen(2)),
                punto(v->Picture1->twips(QPointF(300, 200))));
        }
    }
    EXPECT_EQ(v->Picture1->indices(), (std::vector<int> { 1, 3, 4 }));
    EXPECT_EQ(filasPlano("Terraza"), antes);
    // The surface's next save stores what is left, each row under the number it was read with.
    respuestas = { false };
    v->GrabaINI->press();
    EXPECT_EQ(t(filas({ "SELECT Mesa, NumMesa FROM PlanningMesa WHERE FK_Plano = 'Terraza' "
                        "ORDER BY Mesa" })
                      .join(u' ')),
        "1|T12 4| 5|T20");
}

// Another terminal saves the plan while it is drawn here, where table T7 is removed. A table it
// moved or added that this surface left alone stays as it left it, each row under its own stored
// number, and the surface then shows it; its move of the table removed here refuses the save,
// naming the table, and nothing is written.
TEST_P(DisenoPlano, ASaveKeepsTheOtherTerminalsTablesAndRefusesATableBothChanged)
{
    struct Caso
    {
        const char *nombre;
        const char *otro;
        const char *aviso;
        const char *plano; // Mesa|NumMesa|PosX
        // What the surface then shows, number|PosX: after a save the plan as stored, the
        // other terminal's tables too; after a refusal the surface as it was drawn.
        const char *superficie;
    };
    const Caso casos[] = {
        { "another table moved",
            "UPDATE PlanningMesa SET PosX = 7000 WHERE FK_Plano = 'Terraza' AND Mesa = 5", nullptr,
            "1|T12|1000 4||5000 5|T20|7000", "12|1000 20|7000 |5000" },
        { "a table added",
            "INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, PosY) "
            "VALUES (1, 'Terraza', 9, 'T30', 3, 6000, 3000)",
            nullptr, "1|T12|1000 4||5000 5|T20|1000 9|T30|6000", "12|1000 20|1000 30|6000 |5000" },
        { "the table removed here, moved there",
            "UPDATE PlanningMesa SET PosX = 7000 WHERE FK_Plano = 'Terraza' AND Mesa = 2",
            "Otro terminal ha cambiado «Mesa 7»", "1|T12|1000 2|T7|7000 4||5000 5|T20|1000",
            "12|1000 20|1000 |5000" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const auto plano = [this] {
        return t(filas({ "SELECT Mesa, NumMesa, PosX FROM PlanningMesa WHERE Departamento = 1 "
                         "AND FK_Plano = 'Terraza' ORDER BY Mesa" })
                     .join(u' '));
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmPlan *v = abre();
        restaura(v, 1, QStringLiteral("Terraza"));
        ASSERT_EQ(v->Picture1->nMesa(2)->caption(), QStringLiteral("7"));
        v->DLineas->click();
        respuestas = { true };
        QLabel *imagen = v->Picture1->Image1(2);
        QTest::mousePress(imagen, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(imagen, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_FALSE(v->Picture1->tiene(2));
        ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        dialogos.clear();
        respuestas = { false };
        v->GrabaINI->press();
        const QStringList avisos = dialogos.filter(u"Otro terminal");
        if (c.aviso) {
            ASSERT_EQ(avisos.size(), 1) << t(dialogos);
            EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(c.aviso))) << t(avisos[0]);
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << t(dialogos);
        }
        EXPECT_EQ(plano(), c.plano);
        QStringList superficie;
        for (const int i : v->Picture1->indices())
            superficie << (v->Picture1->esDecoracion(i) ? QString()
                                                        : v->Picture1->nMesa(i)->caption())
                    + u'|' + QString::number(qRound(v->Picture1->posicionImagen(i).x()));
        superficie.sort();
        EXPECT_EQ(t(superficie.join(u' ')), c.superficie);
        Forms::unload<FrmPlan>();
        sql(QStringLiteral(
            "DELETE FROM PlanningMesa WHERE FK_Plano = 'Terraza' AND Mesa IN (2, 9);"
            "UPDATE PlanningMesa SET PosX = 1000 WHERE FK_Plano = 'Terraza' AND Mesa = 5;"
            "INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, "
            "PosY, NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Fondo, Descripcion, "
            "Predeterminado) VALUES (1, 'Terraza', 2, 'T7', 7, 3000, 1000, 3110, 1470, 3590, "
            "1100, '/otro/a.bmp', 'Restaurante', 0)"));
    }
}

// A table's number is stored at once under the guard: another terminal's change of another
// table, or of this table's place, stays beside it; its new number for this same table refuses
// the one typed here, naming the table, with nothing written, and the label then shows the stored
// number, so that the number typed again is stored.
TEST_P(DisenoPlano, ATableRenumberedHereAndByAnotherTerminalKeepsTheOthersNumber)
{
    struct Caso
    {
        const char *nombre;
        const char *otro;
        const char *aviso;
        const char *numeros; // NumMesa of the stored tables, then table 1's PosX
        const char *rotulo; // table 1's label afterwards
    };
    const Caso casos[] = {
        { "another table renumbered",
            "UPDATE PlanningMesa SET NumMesa = 'T30' WHERE FK_Plano = 'Terraza' AND Mesa = 5",
            nullptr, "T15 T7 T30 1000", "15" },
        { "this table moved",
            "UPDATE PlanningMesa SET PosX = 7000 WHERE FK_Plano = 'Terraza' AND Mesa = 1", nullptr,
            "T15 T7 T20 7000", "15" },
        { "this table renumbered",
            "UPDATE PlanningMesa SET NumMesa = 'T40' WHERE FK_Plano = 'Terraza' AND Mesa = 1",
            "Otro terminal ha cambiado «Mesa 12»", "T40 T7 T20 1000", "40" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmPlan *v = abre();
        restaura(v, 1, QStringLiteral("Terraza"));
        v->AMesaC->click();
        ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        dialogos.clear();
        tecleos = { "15" };
        QTest::mouseClick(v->Picture1->Image1(1), Qt::LeftButton);
        const QStringList avisos = dialogos.filter(u"Otro terminal");
        if (c.aviso) {
            ASSERT_EQ(avisos.size(), 1) << t(dialogos);
            EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(c.aviso))) << t(avisos[0]);
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << t(dialogos);
        }
        EXPECT_EQ(
            t(filas({ "SELECT NumMesa FROM PlanningMesa WHERE FK_Plano = 'Terraza' AND "
                      "NumMesa <> '' ORDER BY Mesa",
                        "SELECT PosX FROM PlanningMesa WHERE FK_Plano = 'Terraza' AND Mesa = 1" })
                    .join(u' ')),
            c.numeros);
        EXPECT_EQ(t(v->Picture1->nMesa(1)->caption()), c.rotulo);
        if (c.aviso) {
            dialogos.clear();
            tecleos = { "15" };
            QTest::mouseClick(v->Picture1->Image1(1), Qt::LeftButton);
            EXPECT_TRUE(dialogos.filter(u"Otro terminal").isEmpty()) << t(dialogos);
            EXPECT_EQ(t(filas({ "SELECT NumMesa FROM PlanningMesa WHERE FK_Plano = 'Terraza' "
                                "AND Mesa = 1" })
                              .join(u' ')),
                "T15");
        }
        Forms::unload<FrmPlan>();
        sql(QStringLiteral("UPDATE PlanningMesa SET NumMesa = 'T12', PosX = 1000 WHERE FK_Plano = "
                           "'Terraza' AND Mesa = 1;"
                           "UPDATE PlanningMesa SET NumMesa = 'T20' WHERE FK_Plano = 'Terraza' "
                           "AND Mesa = 5"));
    }
}

// Numbering a table: its own number, an empty one, another table's or one with letters is
// refused and changes nothing; a new number is stored at once with the plan's prefix; a
// cancelled keypad tries the number typed before; a table not yet stored changes only its
// label.
TEST_P(DisenoPlano, NumberingATable)
{
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Terraza"));
    v->AMesaC->click();
    const char *const asignada = "KUZ: Esta Mesa ya se encuentra Asignada";
    const struct
    {
        const char *tecleo;
        const char *aviso;
        const char *numero;
        const char *guardadas;
    } casos[] = {
        { "12", asignada, "12", "T12 T7 T20" }, { "", asignada, "12", "T12 T7 T20" },
        { "7", asignada, "12", "T12 T7 T20" },
        { "1A",
            "Número de mesa: El número de mesa ha de ser numérico, y con el carácter de la "
            "sala de 20 caracteres como máximo.",
            "12", "T12 T7 T20" },
        { "15", nullptr, "15", "T15 T7 T20" },
        { "x", asignada, "15", "T15 T7 T20" }, // goes on with "15", shown now by this table
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleo);
        dialogos.clear();
        tecleos = { c.tecleo };
        QTest::mouseClick(v->Picture1->Image1(1), Qt::LeftButton);
        ASSERT_GE(dialogos.size(), 1);
        EXPECT_EQ(dialogos[0], QStringLiteral("frmNum:") + dialogos[0].mid(7));
        EXPECT_EQ(t(dialogos.value(1)), c.aviso ? c.aviso : "");
        EXPECT_EQ(t(v->Picture1->nMesa(1)->caption()), c.numero);
        EXPECT_EQ(t(filas({ "SELECT NumMesa FROM PlanningMesa WHERE FK_Plano = 'Terraza' AND "
                            "NumMesa <> '' ORDER BY Mesa" })
                          .join(u' ')),
            c.guardadas);
    }
    // A decoration has no number to give.
    dialogos.clear();
    QTest::mouseClick(v->Picture1->Image1(3), Qt::LeftButton);
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);

    // A table placed since the draw.
    v->AMesaC->click();
    v->DMesas->click();
    v->TipoMesa(4)->click();
    raton(v->Picture1, QEvent::MouseButtonRelease, { 6000, 3000 });
    v->bVolver->press();
    v->AMesaC->click();
    tecleos = { "31" };
    QTest::mouseClick(v->Picture1->Image1(5), Qt::LeftButton);
    EXPECT_EQ(t(v->Picture1->nMesa(5)->caption()), "31");
    EXPECT_EQ(t(filas({ "SELECT COUNT(*) FROM PlanningMesa WHERE FK_Plano = 'Terraza'" })), "4");
}

// "Nuevo": a department with a drawn plan is refused by the picker, the surface stays off; one
// without plans says so and shows the empty "Cambio de Sala".
TEST_P(DisenoPlano, NewDesign)
{
    FrmPlan *v = abre();
    dpto = 1;
    v->NewPlan->press();
    EXPECT_EQ(dialogos,
        (QStringList { "frmDptos", "KUZ: Ya se encuentra Creado el Diseño de este Departamento" }))
        << t(dialogos);
    EXPECT_EQ(cModoPlano, QStringLiteral("Nuevo"));
    EXPECT_FALSE(v->Picture1->isEnabled());
    EXPECT_TRUE(v->NewPlan->isEnabled());
    EXPECT_EQ(v->DesDpto->caption(), QStringLiteral("Restaurante"));
    EXPECT_TRUE(v->ListaSalones->isVisible());
    EXPECT_EQ(v->cmbAuto->count(), 2);

    dialogos.clear();
    dpto = 3;
    v->NewPlan->press();
    EXPECT_EQ(dialogos, (QStringList { "frmDptos", "Error: No existen Planos creados..." }))
        << t(dialogos);
    EXPECT_TRUE(v->Picture1->isEnabled());
    EXPECT_FALSE(v->NewPlan->isEnabled());
    EXPECT_TRUE(v->GrabaINI->isEnabled());
    EXPECT_TRUE(v->ListaSalones->isVisible());
    EXPECT_EQ(v->cmbAuto->count(), 0);
    EXPECT_EQ(nPlanoActual, 1);
    // Nothing to save under: no plan was chosen.
    dialogos.clear();
    v->GrabaINI->press();
    EXPECT_EQ(dialogos, QStringList { "Grabar Plano: Elija antes el plano en \"Cambio de Sala\"." })
        << t(dialogos);

    // The picker cancelled before any department was chosen: said, and no plan list.
    Forms::unload<FrmPlan>();
    v = abre();
    dialogos.clear();
    dpto = 0;
    v->NewPlan->press();
    EXPECT_EQ(
        dialogos, (QStringList { "frmDptos", "Nuevo: Elija antes el departamento de los planos." }))
        << t(dialogos);
    EXPECT_FALSE(v->ListaSalones->isVisible());
}

// The designer on a terminal's screen, a stored plan on its background with a table being
// placed from the palette.
TEST_P(DisenoPlano, Screenshot)
{
    FrmPlan *v = abre();
    restaura(v, 1, QStringLiteral("Terraza"));
    if (!isPostgres()) {
        EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("FrmPlan-herramientas")));
    }
    v->DMesas->click();
    v->TipoMesa(2)->click();
    tecleos = { "14" };
    raton(v->Picture1, QEvent::MouseButtonRelease, { 5500, 3000 });
    raton(v->Picture1, QEvent::MouseMove, { 5600, 3300 });
    if (!isPostgres()) {
        EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("FrmPlan")));
        EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("FrmPlan-1920"), QSize(1920, 1080)));
    }
}

// The demo's dining room in the designer, maximised on the terminal's screen as the demo asks
// (lAjustarPantalla), driven by touch: every table and decoration lies inside the surface and
// none shows the printer; "Mesas" opens the table palette and a shape is chosen on it; a table
// dragged by the finger follows it, and "Grabar " stores it where it was left.
TEST_P(DisenoPlano, TheDemoPlanByTouchOnTheScreen)
{
    sql(QStringLiteral("DELETE FROM PlanningMesa; DELETE FROM PlanosDepartamentos; DELETE FROM "
                       "Departamentos;"));
    loadDemo();
    Param.lAjustarPantalla = QStringLiteral("1");
    const struct
    {
        QSize pantalla;
        QPointF destino; // where table 8 is dragged, in twips
    } casos[] = { { { 1024, 768 }, { 10200, 7800 } }, { { 1920, 1080 }, { 11400, 8100 } } };
    for (const auto &[pantalla, adonde] : casos) {
        SCOPED_TRACE(pantalla.width());
        const QString nombre
            = QStringLiteral("-%1x%2").arg(pantalla.width()).arg(pantalla.height());
        if (Forms::loaded<FrmPlan>())
            Forms::unload<FrmPlan>();
        FrmPlan *v = abre();
        // As a maximised window on that screen.
        v->setGeometry(QRect(QPoint(0, 0), pantalla));
        dialogos.clear();
        dpto = 1;
        QTest::mouseClick(v->Command1, Qt::LeftButton);
        eligePlano(v, QStringLiteral("Salón"));
        EXPECT_EQ(dialogos, QStringList { "frmDptos" }) << t(dialogos);
        SuperficiePlano *s = v->Picture1;
        EXPECT_TRUE(v->rect().contains(s->geometry()));
        ASSERT_EQ(s->indices().size(), 15u);
        QRect plano;
        for (const int i : s->indices()) {
            const QRect r = s->Image1(i)->geometry();
            EXPECT_TRUE(s->rect().contains(r))
                << i << " " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            EXPECT_FALSE(visible(s->Cocina(i))) << i;
            plano |= r;
        }
        EXPECT_GT(
            std::max(double(plano.right()) / s->width(), double(plano.bottom()) / s->height()),
            0.85)
            << plano.right() << "," << plano.bottom();
        if (!isPostgres()) {
            EXPECT_TRUE(
                test::guardaEnPantalla(*v, QStringLiteral("FrmPlan-demo") + nombre, pantalla));
        }

        // The palette, by touch.
        QTest::mouseClick(v->DMesas, Qt::LeftButton);
        EXPECT_TRUE(v->DMesas->value());
        EXPECT_TRUE(v->fTipoMesas->isVisible());
        EXPECT_FALSE(v->Herramientas->isVisible());
        for (int n = 1; n <= 6; ++n) {
            ToggleButton *b = v->TipoMesa(n);
            EXPECT_TRUE(b->isVisible()) << n;
            EXPECT_TRUE(v->fTipoMesas->rect().contains(b->geometry())) << n;
            EXPECT_FALSE(b->icon().isNull()) << n;
        }
        QTest::mouseClick(v->TipoMesa(2), Qt::LeftButton);
        EXPECT_TRUE(v->TipoMesa(2)->value());
        if (!isPostgres()) {
            EXPECT_TRUE(test::guardaEnPantalla(
                *v, QStringLiteral("FrmPlan-demo-paleta") + nombre, pantalla));
        }
        QTest::mouseClick(v->bVolver, Qt::LeftButton);
        EXPECT_TRUE(v->Herramientas->isVisible());
        EXPECT_FALSE(v->DMesas->value());

        // Table 8 dragged by its picture to a free spot near the bottom right, then by its number,
        // which the drag left over its picture, a little further.
        int ocho = 0;
        for (const int i : s->indices()) {
            if (s->nMesa(i)->caption() == u"8")
                ocho = i;
        }
        ASSERT_GT(ocho, 0);
        QLabel *imagen = s->Image1(ocho);
        QPointF p;
        for (const bool porNumero : { false, true }) {
            SCOPED_TRACE(porNumero);
            QWidget *dedo = porNumero ? static_cast<QWidget *>(s->nMesa(ocho)) : imagen;
            if (porNumero) {
                EXPECT_TRUE(imagen->geometry().intersects(dedo->geometry()));
            }
            const QRect antes = imagen->geometry();
            QTest::mousePress(dedo, Qt::LeftButton, {}, dedo->rect().center());
            EXPECT_EQ(nMesaArrastrada, ocho);
            const QPoint camino = s->enPixeles(adonde - QPointF(1200, 800)).toPoint();
            const QPoint destino = s->enPixeles(adonde + QPointF(porNumero ? 600 : 0, 0)).toPoint();
            QTest::mouseMove(dedo, camino - dedo->pos());
            QTest::mouseMove(dedo, destino - dedo->pos());
            QTest::mouseRelease(dedo, Qt::LeftButton, {}, destino - dedo->pos());
            EXPECT_EQ(nMesaArrastrada, -1);
            EXPECT_NE(imagen->geometry(), antes);
            // The picture's corner goes where the finger is, whichever part of the table it held.
            EXPECT_LE((imagen->pos() - destino).manhattanLength(), 2)
                << imagen->x() << "," << imagen->y() << " " << destino.x() << "," << destino.y();
            p = s->posicionImagen(ocho);
            EXPECT_EQ(punto(p), punto(s->twips(destino)));
            EXPECT_EQ(s->indices().size(), 15u);
            EXPECT_EQ(dialogos, QStringList { "frmDptos" }) << t(dialogos);
        }

        respuestas = { true };
        QTest::mouseClick(v->GrabaINI, Qt::LeftButton);
        EXPECT_FALSE(v->GrabaINI->isEnabled());
        EXPECT_EQ(t(filas({ "SELECT CAST(PosX AS INTEGER), CAST(PosY AS INTEGER) FROM "
                            "PlanningMesa WHERE Departamento = 1 AND FK_Plano LIKE 'Sal%' AND "
                            "NumMesa = '8'",
                      "SELECT COUNT(*) FROM PlanningMesa WHERE Departamento = 1 AND FK_Plano "
                      "LIKE 'Sal%'" })),
            QStringLiteral("%1|%2|15").arg(p.x()).arg(p.y()).toStdString());
    }
}

KUZ_INSTANTIATE_DB_TEST(DisenoPlano);

} // namespace diseno_plano_tests
