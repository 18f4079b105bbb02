// The whole-table transfer: the table dialog opening the transfer dialog on the sales screen's
// table, the destination's state while it is chosen, the pickers and the department right, the
// refusals, each way's rows, the log row, the kitchen notice and a failure in each way.
#include "sales/transfer/frmTrasp.h"

#include "dialogs/frmNum.h"
#include "plans/FrmPlaV.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "sales/dialogs/frmMesa.h"
#include "sales/fKUZ.h"
#include "sales/transfer/TraspasoMesaSupport.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace traspaso_mesa_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::sales::frmMesa;
using kuz::sales::frmTrasp;
using kuz::test::t;

class TraspasoMesa : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        Param.lMulbre = QStringLiteral("0");
        Param.lImprimeInfoTraspMesa = 0;
        Param.lTest = QStringLiteral("0");
        cIDKuz = QStringLiteral("B");
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(23, 59, 30)));
        sql(test::salaTraspasos());
        sql(test::lineasTraspasos());
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmMesa")) {
                dialogos << n;
                auto &m = static_cast<frmMesa &>(d);
                mesaVista = { m.cMesa->caption(), m.cEdo->caption(), m.cCodDpto->caption(),
                    m.cDepartamento->caption() };
                if (enMesa)
                    enMesa(m);
                else
                    m.bTraspaso->press();
                mesaAbierta = m.isVisible();
                return;
            }
            if (n == QLatin1String("frmTrasp")) {
                auto &tr = static_cast<frmTrasp &>(d);
                if (enTraspaso)
                    enTraspaso(tr);
                traspasoAbierto = tr.isVisible();
                return;
            }
            if (test::tecleaSiEsTeclado(d, tecleos)) {
                dialogos << n;
                return;
            }
            if (n == QLatin1String("FrmPlaV")) {
                // The live view: a touch on drawn table `indicePlano`, or its close key.
                dialogos << n;
                auto &plano = static_cast<plans::FrmPlaV &>(d);
                if (QWidget *mesa = indicePlano ? plano.Picture1->Image1(indicePlano) : nullptr)
                    QTest::mouseClick(mesa, Qt::LeftButton);
                else
                    plano.Command8->press();
                return;
            }
            dialogos << test::textoDialogo(d);
            const bool pregunta
                = d.findChild<TouchButton *>(QStringLiteral("bCancelar")) && n != u"frmDptos";
            const bool si = pregunta && !respuestas.isEmpty() && respuestas.takeFirst();
            if (auto *b = d.findChild<TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"));
                b && pregunta)
                b->press();
            else if (!pregunta && n.startsWith(QLatin1String("frm"))
                && n != QLatin1String("frmDptos"))
                d.accept();
            else
                d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
        DbTest::TearDown();
    }

    int indicePlano = 0; // the drawn table the live view's script touches; 0 closes it
    // The sales screen on table `mesa` of department 1 with waiter `camarero`; nothing shown.
    void enMesa_(const QString &mesa, const QString &camarero = QStringLiteral("2"))
    {
        test::enMesaVentas(*v, mesa, 1);
        v->cCamarero->setCaption(camarero);
        dialogos.clear();
        respuestas.clear();
        traspasoAbierto = false;
    }
    // "Ver" on the sales screen, then "Traspaso", with `accion` run on the transfer dialog.
    void traspasa(const std::function<void(frmTrasp &)> &accion)
    {
        enTraspaso = accion;
        v->bVerMesa->press();
        enTraspaso = {};
    }
    // The destination chosen as a picker would write it, then the accept.
    static std::function<void(frmTrasp &)> acepta(int dpto, const QString &mesa)
    {
        return [dpto, mesa](frmTrasp &tr) {
            tr.cCodDpto2->setCaption(QString::number(dpto));
            tr.cMesa2->setText(mesa);
            tr.bAceptar->press();
        };
    }
    QStringList lineas() { return filas({ test::kLineasSala }); }
    QStringList log()
    {
        return filas({ "SELECT Operacion, Mesa, Camarero, Departamento, Articulo, Familia, "
                       "Ticket FROM Operaciones_Usuarios ORDER BY ID" });
    }

    sales::fKUZ *v = nullptr;
    QStringList dialogos;
    QList<bool> respuestas;
    QStringList tecleos;
    QStringList mesaVista;
    bool traspasoAbierto = false;
    bool mesaAbierta = false;
    std::function<void(frmMesa &)> enMesa;
    std::function<void(frmTrasp &)> enTraspaso;
};

// The table dialog shows the sales screen's table; its "Traspaso" opens the transfer dialog on
// it with the same department proposed and no destination; the destination's state follows the
// code and department typed; cancelling writes nothing and the table dialog closes behind it.
TEST_P(TraspasoMesa, OpensOnTheScreensTableAndShowsTheDestinationsState)
{
    enMesa_(QStringLiteral("12"));
    const QStringList antes = lineas();
    bool capturas = false;
    QStringList origen, inicio;
    struct Caso
    {
        const char *nombre;
        const char *dpto;
        const char *mesa;
        const char *estado;
    };
    const Caso casos[] = {
        { "abierta", "1", "7", "Abierta" },
        { "cobrada", "1", "14", "Pendiente" },
        { "sin líneas", "1", "15", "Inexistente" },
        { "código vacío", "1", "", "" },
        { "otro departamento, la misma mesa", "2", "7", "Inexistente" },
        { "otro departamento", "2", "20", "Abierta" },
        { "departamento vacío", "", "20", "" },
    };
    QStringList vistos;
    enMesa = [&](frmMesa &m) {
        if (!capturas)
            test::guardaEnPantalla(m, QStringLiteral("frmMesa"));
        m.bTraspaso->press();
        mesaAbierta = m.isVisible();
    };
    traspasa([&](frmTrasp &tr) {
        origen = { tr.cMesa->caption(), tr.cEdo->caption(), tr.cCodDpto->caption(),
            tr.cDepartamento->caption() };
        inicio = { tr.cCodDpto2->caption(), tr.cDepartamento2->caption(), tr.cMesa2->text(),
            tr.cEdo2->caption() };
        tr.cMesa2->setText(QStringLiteral("7"));
        test::guardaEnPantalla(tr, QStringLiteral("frmTrasp"));
        capturas = true;
        for (const Caso &c : casos) {
            tr.cCodDpto2->setCaption(QString::fromLatin1(c.dpto));
            tr.cMesa2->setText(QString::fromUtf8(c.mesa));
            EXPECT_EQ(t(tr.cEdo2->caption()), c.estado) << c.nombre;
        }
        tr.cCodDpto2->setCaption(QStringLiteral("2"));
        vistos << tr.cDepartamento2->caption();
        tr.bCancelar->press();
    });
    EXPECT_EQ(t(mesaVista), t(QStringList { "12", "Pendiente", "1", "Restaurante" }));
    EXPECT_EQ(t(origen), t(QStringList { "12", "Pendiente", "1", "Restaurante" }));
    EXPECT_EQ(t(inicio), t(QStringList { "1", "Restaurante", "", "" }));
    EXPECT_EQ(t(vistos), "Terraza");
    EXPECT_EQ(t(dialogos), "frmMesa");
    EXPECT_FALSE(mesaAbierta);
    EXPECT_EQ(v->cMesa->caption(), QStringLiteral("12"));
    EXPECT_EQ(t(lineas()), t(antes));
    EXPECT_TRUE(log().isEmpty());

    // An open table reads the state of its first line.
    enMesa_(QStringLiteral("3"));
    traspasa([](frmTrasp &tr) { tr.bCancelar->press(); });
    EXPECT_EQ(t(mesaVista), t(QStringList { "3", "Abierta", "1", "Restaurante" }));
}

// The destination table: the numeric keypad from its key, the field and its label while floor
// plans are off; the floor plan otherwise, whose closing without a pick writes nothing. The
// destination department: the picker from its key, its code, its name and its label, refused
// before it opens to a waiter barred from other departments.
TEST_P(TraspasoMesa, PickersAndTheDepartmentRight)
{
    using Accion = std::function<void(frmTrasp &)>;
    const auto clic = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); };
    struct Caso
    {
        const char *nombre;
        const char *camarero;
        const char *plano;
        Accion accion;
        QStringList dialogos;
        const char *mesa;
        const char *dpto;
        int indicePlano = 0;
    };
    // The department's default plan: 15, and the very table being moved.
    sql(QStringLiteral(
        "INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion) VALUES (1, 1, "
        "'Salón');"
        "INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, PosY, "
        "NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Fondo, Descripcion, Predeterminado, "
        "DptoOrigen) VALUES "
        "(1, 'Salón', 1, '15', 1, 1000, 1000, 1000, 2000, 2000, 700, '', 'Restaurante', 1, 0), "
        "(1, 'Salón', 2, '3', 2, 4000, 1000, 4000, 2000, 5000, 700, '', 'Restaurante', 1, 0);"));
    const QString barrado = QStringLiteral("Falta de privilegios: Opción No Disponible");
    const Caso casos[] = {
        { "tecla de mesa", "2", "0", [](frmTrasp &tr) { tr.bNum->press(); }, { "frmNum" }, "15",
            "1" },
        { "clic en la mesa", "2", "0", [&](frmTrasp &tr) { clic(tr.cMesa2); }, { "frmNum" }, "15",
            "1" },
        { "clic en «Mesa:»", "2", "0", [&](frmTrasp &tr) { clic(tr.lCódigo); }, { "frmNum" }, "15",
            "1" },
        { "plano cerrado sin mesa", "2", "1", [](frmTrasp &tr) { tr.bNum->press(); }, { "FrmPlaV" },
            "", "1" },
        { "mesa del plano", "2", "1", [&](frmTrasp &tr) { clic(tr.cMesa2); }, { "FrmPlaV" }, "15",
            "1", 1 },
        { "la misma mesa en el plano", "2", "1", [&](frmTrasp &tr) { clic(tr.lCódigo); },
            { "FrmPlaV" }, "31", "1", 2 },
        { "tecla de departamento", "2", "0", [](frmTrasp &tr) { tr.bNum2->press(); },
            { "frmDptos" }, "", "1" },
        { "sin fila de personal", "9", "0", [&](frmTrasp &tr) { clic(tr.cCodDpto2); },
            { "frmDptos" }, "", "1" },
        { "tecla, sin permiso", "3", "0", [](frmTrasp &tr) { tr.bNum2->press(); }, { barrado }, "",
            "1" },
        { "código, sin permiso", "3", "0", [&](frmTrasp &tr) { clic(tr.cCodDpto2); }, { barrado },
            "", "1" },
        { "nombre, sin permiso", "3", "0", [&](frmTrasp &tr) { clic(tr.cDepartamento2); },
            { barrado }, "", "1" },
        { "«Departamento:», sin permiso", "3", "0", [&](frmTrasp &tr) { clic(tr.lDpto); },
            { barrado }, "", "1" },
    };
    for (const Caso &c : casos) {
        enMesa_(QStringLiteral("3"), QString::fromLatin1(c.camarero));
        Param.lPlanningMesas = QString::fromLatin1(c.plano);
        indicePlano = c.indicePlano;
        tecleos = { QStringLiteral("15") };
        QString mesa, dpto, estado;
        traspasa([&](frmTrasp &tr) {
            dialogos.clear();
            c.accion(tr);
            mesa = tr.cMesa2->text();
            dpto = tr.cCodDpto2->caption();
            estado = tr.cEdo2->caption();
            tr.bCancelar->press();
        });
        EXPECT_EQ(t(dialogos), t(c.dialogos)) << c.nombre;
        EXPECT_EQ(t(mesa), c.mesa) << c.nombre;
        EXPECT_EQ(t(dpto), c.dpto) << c.nombre;
        EXPECT_EQ(t(estado), *c.mesa ? "Inexistente" : "") << c.nombre;
    }
}

// Each refusal says why, moves nothing, writes no log row and leaves the dialog open; the
// sales screen keeps its table only where told.
TEST_P(TraspasoMesa, RefusalsMoveNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *origen;
        int dpto;
        QString mesa;
        QList<bool> respuestas;
        QString aviso;
        const char *mesaVentas;
    };
    const Caso casos[] = {
        { "sin destino", "3", 1, "", {}, "Error: Debes introducir la Mesa de Destino", "" },
        { "la misma mesa", "3", 1, "3", {}, "Error: Está intentando traspasar a la misma mesa...",
            "" },
        { "dos cobradas", "12", 1, "14", {}, "Operacion no disponible: Traspaso no permitido.",
            "12" },
        { "cobrada en otro departamento", "3", 2, "21", {},
            "Operacion no disponible: Traspaso no permitido.", "3" },
        { "cobrada a cobrada de otro departamento", "12", 2, "21", {},
            "Operacion no disponible: Traspaso no permitido.", "12" },
        { "coma", "3", 1, "1,5", {}, "Error al crear Mesa: No se puede crear una mesa con ','",
            "3" },
        { "21 caracteres", "3", 1, "123456789012345678901", {},
            "Error al crear Mesa: Código de mesa demasiado largo", "3" },
        { "pregunta cancelada", "3", 1, "15", { false },
            "Traspaso de mesas: ¿Está seguro que desea traspasar la Mesa [3 - Restaurante] a la "
            "Mesa [15 - Restaurante]?",
            "3" },
    };
    const QString retenida = QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = "
                                            "'B' WHERE Departamento = 1 AND Mesa = '3';");
    sql(retenida);
    const QStringList antes = lineas();
    // A refusal that leaves the screen without its table lets this terminal's hold on it go.
    QStringList sueltas = antes;
    for (QString &l : sueltas)
        if (l.startsWith(QLatin1String("1|3|")))
            l.replace(QLatin1String("|1|B|"), QLatin1String("|0|-|"));
    for (const Caso &c : casos) {
        sql(retenida);
        enMesa_(QString::fromLatin1(c.origen));
        respuestas = c.respuestas;
        traspasa(acepta(c.dpto, c.mesa));
        EXPECT_EQ(t(dialogos), t(QStringList { "frmMesa", c.aviso })) << c.nombre;
        EXPECT_TRUE(traspasoAbierto) << c.nombre;
        EXPECT_EQ(t(v->cMesa->caption()), c.mesaVentas) << c.nombre;
        const bool deja = c.origen == std::string_view("3") && !*c.mesaVentas;
        EXPECT_EQ(t(lineas()), t(deja ? sueltas : antes)) << c.nombre;
        EXPECT_TRUE(log().isEmpty()) << c.nombre;
    }
}

// Every way with the rows it writes, the log row where one is written, what it says and the
// table the sales screen is left on.
TEST_P(TraspasoMesa, EachWayWritesItsColumns)
{
    const QString pregunta = QStringLiteral(
        "Traspaso de mesas: ¿Está seguro que desea traspasar la Mesa [%1 - Restaurante] a la "
        "Mesa [%2 - %3]?");
    const QString anulada = QStringLiteral("Traspaso de Mesa en proceso...: Traspaso Realizado. "
                                           "Se acaba de anular la Mesa de Origen, deberá cerrarla");
    // The rows of the room the move leaves as they were.
    const QStringList mesa3 = { "1|3|1|Abierta|0|2|2|3||Null|1|B|1",
        "1|3|2|Abierta|0|2|2|3||Null|1|B|2", "1|3|3|Abierta|0|2|2|3||Null|1|B|1" };
    const QStringList mesa7
        = { "1|7|1|Abierta|0|1|5|7||Null|0|-|1", "1|7|7|Abierta|0|4|5|7|305|Null|0|-|1" };
    const QStringList mesa12
        = { "1|12|1|Pendiente|55|3|4|12||Null|0|-|2", "1|12|2|Pendiente|55|3|4|12||Null|0|-|-1" };
    const QStringList mesa14 = { "1|14|1|Pendiente|56|2|4|14||Null|0|-|1" };
    const QStringList mesa20 = { "2|20|1|Abierta|0|6|8|20||Null|0|-|1",
        "2|20|2|Abierta|0|6|8|20||Null|0|-|1", "2|20|3|Abierta|0|6|8|20||Null|0|-|1" };
    const QStringList mesa21 = { "2|21|1|Pendiente|70|2|8|21||Null|0|-|1" };
    const QStringList anula12
        = { "1|12|3|Pendiente|55|3|4|12||Null|0|-|-2", "1|12|4|Pendiente|55|3|4|12||Null|0|-|1" };
    const auto junta = [](std::initializer_list<QStringList> partes) {
        QStringList r;
        for (const QStringList &p : partes)
            r += p;
        return r;
    };
    struct Caso
    {
        const char *nombre;
        const char *origen;
        int dpto;
        const char *mesa;
        QStringList dialogos;
        QStringList lineas;
        QStringList log;
        const char *mesaVentas;
        const char *totalOrigen;
        const char *totalDestino;
    };
    const QString log3 = QStringLiteral("CAMBIO MESA=3 a Mesa= %1|3|2|1|0|0|0");
    const Caso casos[] = {
        { "abierta a una libre", "3", 1, "15", { pregunta.arg("3", "15", "Restaurante") },
            junta({ { "1|15|1|Abierta|0|2|2|15||1|0|-|1", "1|15|2|Abierta|0|2|2|15||1|0|-|2",
                        "1|15|3|Abierta|0|2|2|15||1|0|-|1" },
                mesa12, mesa14, mesa7, mesa20, mesa21 }),
            { log3.arg("15") }, "", "0,00", "4,00" },
        { "abierta sobre una numerada hasta 7", "3", 1, "7",
            { pregunta.arg("3", "7", "Restaurante") },
            junta({ mesa12, mesa14, mesa7,
                { "1|7|8|Abierta|0|4|2|7|305|1|0|-|1", "1|7|9|Abierta|0|4|2|7|305|1|0|-|2",
                    "1|7|10|Abierta|0|4|2|7|305|1|0|-|1" },
                mesa20, mesa21 }),
            { log3.arg("7") }, "", "0,00", "6,00" },
        { "a un código con letras", "3", 1, "T5", { pregunta.arg("3", "T5", "Restaurante") },
            junta({ mesa12, mesa14, mesa7,
                { "1|T5|1|Abierta|0|2|2|3||1|0|-|1", "1|T5|2|Abierta|0|2|2|3||1|0|-|2",
                    "1|T5|3|Abierta|0|2|2|3||1|0|-|1" },
                mesa20, mesa21 }),
            { log3.arg("T5") }, "", "0,00", "4,00" },
        { "abierta en una cobrada", "3", 1, "12", {},
            junta({ mesa12,
                { "1|12|3|Pendiente|55|2|2|12||Null|0|-|1",
                    "1|12|4|Pendiente|55|2|2|12||Null|0|-|2",
                    "1|12|5|Pendiente|55|2|2|12||Null|0|-|1" },
                mesa14, mesa7, mesa20, mesa21 }),
            {}, "", "0,00", "7,50" },
        { "abierta a otro departamento", "3", 2, "30", { pregunta.arg("3", "30", "Terraza") },
            junta({ mesa12, mesa14, mesa7, mesa20, mesa21,
                { "2|30|1|Abierta|0|2|2|30||1|0|-|1", "2|30|2|Abierta|0|2|2|30||1|0|-|2",
                    "2|30|3|Abierta|0|2|2|30||1|0|-|1" } }),
            { log3.arg("30") }, "", "0,00", "4,00" },
        { "cobrada a una libre", "12", 1, "15", { anulada },
            junta({ mesa12, anula12,
                { "1|15|1|Abierta|0|0|0|0||1|0|-|2", "1|15|2|Abierta|0|0|0|0||1|0|-|-1" }, mesa3,
                mesa14, mesa7, mesa20, mesa21 }),
            { "CAMBIO MESA=12 a Mesa= 15|12|2|1|0|0|0" }, "12", "0,00", "3,50" },
        { "cobrada a una abierta", "12", 1, "7", { anulada },
            junta({ mesa12, anula12, mesa14, mesa3, mesa7,
                { "1|7|8|Abierta|0|4|5|7||1|0|-|2", "1|7|9|Abierta|0|4|5|7||1|0|-|-1" }, mesa20,
                mesa21 }),
            { "CAMBIO MESA=12 a Mesa= 7|12|2|1|0|0|0" }, "12", "0,00", "5,50" },
        { "cobrada a otro departamento", "12", 2, "20", { anulada },
            junta({ mesa12, anula12, mesa14, mesa3, mesa7, mesa20,
                { "2|20|4|Abierta|0|3|4|12||1|0|-|2", "2|20|5|Abierta|0|3|4|12||1|0|-|-1" },
                mesa21 }),
            {}, "", "0,00", "6,50" },
    };
    for (const Caso &c : casos) {
        sql(test::lineasTraspasos());
        enMesa_(QString::fromLatin1(c.origen));
        respuestas = { true };
        traspasa(acepta(c.dpto, QString::fromLatin1(c.mesa)));
        QStringList esperados = QStringList { "frmMesa" } + c.dialogos;
        EXPECT_EQ(t(dialogos), t(esperados)) << c.nombre;
        EXPECT_FALSE(traspasoAbierto) << c.nombre;
        QStringList obtenidas = lineas();
        QStringList deseadas = c.lineas;
        obtenidas.sort();
        deseadas.sort();
        EXPECT_EQ(test::lista(obtenidas), test::lista(deseadas)) << c.nombre;
        EXPECT_EQ(t(log()), t(c.log)) << c.nombre;
        EXPECT_EQ(t(v->cMesa->caption()), c.mesaVentas) << c.nombre;
        EXPECT_EQ(t(test::totalMesa(db(), 1, QString::fromLatin1(c.origen))), c.totalOrigen)
            << c.nombre;
        EXPECT_EQ(t(test::totalMesa(db(), c.dpto, QString::fromLatin1(c.mesa))), c.totalDestino)
            << c.nombre;
        if (!isPostgres())
            test::guardaSitioArtefacto(
                QStringLiteral("transfer-EachWayWritesItsColumns-") + QString::fromUtf8(c.nombre));
    }
}

// The copies of a billed table within its department leave the payment slot and the service
// day behind; those to another department carry them.
TEST_P(TraspasoMesa, BilledCopiesCarryThePaymentSlotOnlyToAnotherDepartment)
{
    const char *copias = "SELECT Departamento, Mesa, COALESCE(Fp0, -1), Imp0, FechaServicio "
                         "FROM TiraAbierta WHERE DptoOrigen = 1 ORDER BY Departamento, Secuencia";
    enMesa_(QStringLiteral("12"));
    traspasa(acepta(1, QStringLiteral("15")));
    const QStringList mismo = filas({ copias });
    sql(test::lineasTraspasos());
    enMesa_(QStringLiteral("12"));
    traspasa(acepta(2, QStringLiteral("20")));
    const QStringList otro = filas({ copias });
    if (!isPostgres())
        test::guardaSitioArtefacto(
            QStringLiteral("transfer-BilledCopiesCarryThePaymentSlotOnlyToAnotherDepartment"));
    ASSERT_EQ(mismo.size(), 2);
    ASSERT_EQ(otro.size(), 2);
    for (const QString &f : mismo) {
        const QStringList c = f.split(u'|');
        EXPECT_EQ(t(c.mid(0, 3).join(u'|')), "1|15|0") << t(f);
        EXPECT_DOUBLE_EQ(c.at(3).toDouble(), 0.0) << t(f);
        EXPECT_EQ(t(c.at(4)), "Null") << t(f);
    }
    for (const QString &f : otro) {
        const QStringList c = f.split(u'|');
        EXPECT_EQ(t(c.mid(0, 3).join(u'|')), "2|20|1") << t(f);
        EXPECT_DOUBLE_EQ(c.at(3).toDouble(), 7.5) << t(f);
        EXPECT_TRUE(c.at(4).startsWith(QLatin1String("2028-02-29"))) << t(f);
    }
}

// A billed table's option (its line 2 hangs from line 1) is copied hanging from the copy of its
// dish, in the same department and in another; the cancelling line of the option hangs from
// the dish's cancelling line.
TEST_P(TraspasoMesa, BilledCopiesKeepAnOptionOnItsDish)
{
    const struct
    {
        int dpto;
        const char *mesa;
        const char *destino; // see ties below
    } casos[] = { { 1, "15", "1|0 2|1" }, { 2, "20", "1|0 2|0 3|0 4|0 5|4" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mesa);
        sql(test::lineasTraspasos()
            + QStringLiteral("UPDATE TiraAbierta SET ID_Origen = (SELECT ID FROM TiraAbierta "
                             "WHERE Departamento = 1 AND Mesa = '12' AND Secuencia = 1) WHERE "
                             "Departamento = 1 AND Mesa = '12' AND Secuencia = 2"));
        enMesa_(QStringLiteral("12"));
        traspasa(acepta(c.dpto, QString::fromLatin1(c.mesa)));
        // Each line of the two tables as number|its dish's number (0: none).
        const auto ties = [this](int dpto, const char *mesa) {
            return filas({ qPrintable(QStringLiteral(
                             "SELECT t.Secuencia, COALESCE(o.Secuencia, 0) FROM TiraAbierta "
                             "t LEFT JOIN TiraAbierta o ON o.ID = t.ID_Origen AND "
                             "o.Departamento = t.Departamento AND o.Mesa = t.Mesa WHERE "
                             "t.Departamento = %1 AND t.Mesa = '%2' ORDER BY t.Secuencia")
                                          .arg(dpto)
                                          .arg(QLatin1String(mesa))) })
                .join(u' ');
        };
        EXPECT_EQ(t(ties(c.dpto, c.mesa)), c.destino);
        EXPECT_EQ(t(ties(1, "12")), "1|0 2|1 3|0 4|3");
    }
}

// The kitchen's notice prints once, after the move, on the department's first printer, for the
// ways that print it, and only with both switches on.
TEST_P(TraspasoMesa, TheKitchenNoticePrintsOnceAfterTheMove)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.filePath("spool") } });
    struct Caso
    {
        const char *nombre;
        const char *origen;
        int dpto;
        const char *mesa;
        bool interruptor;
        int trabajos;
    };
    const Caso casos[] = {
        { "traspaso normal", "3", 1, "15", true, 1 },
        { "en una cobrada", "3", 1, "12", true, 1 },
        { "cobrada a otro departamento", "12", 2, "20", true, 1 },
        { "cobrada en su departamento", "12", 1, "15", true, 0 },
        { "sin el aviso", "3", 1, "15", false, 0 },
    };
    for (const Caso &c : casos) {
        sql(test::lineasTraspasos());
        QDir(carpeta.filePath("spool")).removeRecursively();
        Param.lMulbre = QStringLiteral("1");
        Param.lImprimeInfoTraspMesa = c.interruptor ? 1 : 0;
        enMesa_(QString::fromLatin1(c.origen));
        respuestas = { true };
        traspasa(acepta(c.dpto, QString::fromLatin1(c.mesa)));
        const auto trabajos = test::trabajosEnCola(carpeta.filePath("spool/Cocina"));
        ASSERT_EQ(trabajos.size(), c.trabajos) << c.nombre;
        if (c.trabajos == 0)
            continue;
        const QByteArray destino = QByteArray(" * MESA DESTINO : \x1b\x21\x3b") + c.mesa;
        EXPECT_TRUE(trabajos.front().contains(destino)) << c.nombre;
        EXPECT_TRUE(trabajos.front().contains(" * CAMBIO MESA * ")) << c.nombre;
        test::guardaArtefacto(
            QStringLiteral("notices/transfer-%1.prn").arg(QString::fromUtf8(c.nombre)),
            trabajos.front());
        if (!isPostgres())
            test::guardaSitioArtefacto(
                QStringLiteral("transfer-TheKitchenNoticePrintsOnceAfterTheMove-")
                + QString::fromUtf8(c.nombre));
    }
}

// A statement that fails in any way rolls the whole move back: both tables as they were, no
// log row, the reason shown and the dialog still open.
TEST_P(TraspasoMesa, AFailureInAnyWayLeavesBothTablesAsTheyWere)
{
    struct Caso
    {
        const char *nombre;
        const char *origen;
        int dpto;
        const char *mesa;
        const char *tabla;
        const char *cuando; // the trigger's condition
        const char *momento;
    };
    const Caso casos[] = {
        { "normal: el registro", "3", 1, "15", "Operaciones_Usuarios", "1 = 1", "INSERT" },
        { "en una cobrada: la segunda línea", "3", 1, "12", "TiraAbierta",
            "OLD.Mesa = '3' AND OLD.Secuencia = 2", "UPDATE" },
        { "cobrada en su departamento: el registro", "12", 1, "15", "Operaciones_Usuarios", "1 = 1",
            "INSERT" },
        { "cobrada a otro departamento: la anulación", "12", 2, "20", "TiraAbierta",
            "NEW.Mesa = '12'", "INSERT" },
    };
    for (const Caso &c : casos) {
        sql(test::lineasTraspasos());
        rehusa(c.momento, QString::fromLatin1(c.tabla), QString::fromLatin1(c.cuando));
        const QStringList antes = lineas();
        enMesa_(QString::fromLatin1(c.origen));
        respuestas = { true };
        traspasa(acepta(c.dpto, QString::fromLatin1(c.mesa)));
        ASSERT_FALSE(dialogos.isEmpty()) << c.nombre;
        EXPECT_TRUE(dialogos.last().startsWith(
            QStringLiteral("Traspaso de mesas: No se ha podido traspasar la mesa %1: ")
                .arg(QLatin1String(c.origen))))
            << t(dialogos.last());
        EXPECT_TRUE(dialogos.last().contains(QLatin1String("prueba de fallo")))
            << t(dialogos.last());
        EXPECT_TRUE(traspasoAbierto) << c.nombre;
        EXPECT_EQ(t(v->cMesa->caption()), c.origen) << c.nombre;
        EXPECT_EQ(t(lineas()), t(antes)) << c.nombre;
        EXPECT_TRUE(log().isEmpty()) << c.nombre;
        dejaDeRehusar();
    }
}

// Another terminal bills or moves a table after the dialog read its state: the accept moves
// nothing, shows the states as they are now and says so; the dialog stays open.
TEST_P(TraspasoMesa, TransferRaceATableChangedAfterTheDialogReadIt)
{
    struct Caso
    {
        const char *nombre;
        const char *origen;
        const char *mesa;
        const char *cambio; // run by the other terminal once the dialog shows the destination
        const char *edo;
        const char *edo2;
    };
    const Caso casos[] = {
        { "destino cobrado", "3", "7",
            "UPDATE TiraAbierta SET Edo = 'Pendiente', N_Tiquet = 60 WHERE Mesa = '7'", "Abierta",
            "Pendiente" },
        { "destino cobrado y cerrado", "3", "12", "DELETE FROM TiraAbierta WHERE Mesa = '12'",
            "Abierta", "Inexistente" },
        { "origen cobrado", "3", "15",
            "UPDATE TiraAbierta SET Edo = 'Pendiente', N_Tiquet = 61 WHERE Mesa = '3'", "Pendiente",
            "Inexistente" },
        { "origen llevado a otra mesa", "3", "15",
            "UPDATE TiraAbierta SET Mesa = '40' WHERE Mesa = '3'", "Inexistente", "Inexistente" },
    };
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    for (const Caso &c : casos) {
        sql(test::lineasTraspasos());
        enMesa_(QString::fromLatin1(c.origen));
        respuestas = { true };
        QString edo, edo2;
        traspasa([&](frmTrasp &tr) {
            tr.cMesa2->setText(QString::fromLatin1(c.mesa));
            auto r = otra->exec(QString::fromLatin1(c.cambio));
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            const QStringList cambiadas = lineas();
            tr.bAceptar->press();
            edo = tr.cEdo->caption();
            edo2 = tr.cEdo2->caption();
            EXPECT_EQ(t(lineas()), t(cambiadas)) << c.nombre;
        });
        ASSERT_FALSE(dialogos.isEmpty()) << c.nombre;
        EXPECT_EQ(t(dialogos.last()),
            "Traspaso de mesas: Otro terminal ha cambiado la mesa mientras tanto: revise su "
            "estado y vuelva a aceptar.")
            << c.nombre;
        EXPECT_TRUE(traspasoAbierto) << c.nombre;
        EXPECT_EQ(t(edo), c.edo) << c.nombre;
        EXPECT_EQ(t(edo2), c.edo2) << c.nombre;
        EXPECT_TRUE(log().isEmpty()) << c.nombre;
    }
}

KUZ_INSTANTIATE_DB_TEST(TraspasoMesa);

} // namespace traspaso_mesa_tests
