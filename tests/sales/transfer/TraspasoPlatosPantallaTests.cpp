// The dish-transfer screen over the demo restaurant: how it opens, its lists and totals, the
// destination typed or picked, the moves from its keys, the destination's bill and its charge.
#include "sales/transfer/frmTrp.h"

#include "charging/frmCob2.h"
#include "plans/FrmPlaV.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "sales/BotonCuenta.h"
#include "sales/fKUZ.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::sales::MaquetaCuenta;

namespace {

class PantallaTraspasoPlatos : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        guardados = Param;
        SitioDemoImpresion::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        test::parametrosPantallaVentas();
        Param.lTrasLin = QStringLiteral("1");
        Param.lAjustarPantalla = QStringLiteral("0");
        Param.lTavon = QStringLiteral("0");
        Param.lQuensa = QStringLiteral("0");
        Param.lTicketComp = QStringLiteral("0");
        Param.lImpDptoAll = QStringLiteral("0");
        Param.lImpresoraPred = QStringLiteral("0");
        Param.lKuz2Pantallas = 0;
        v = Forms::get<sales::fKUZ>();
        Modal::script([this](QDialog &d) {
            if (auto *t = qobject_cast<sales::frmTrp *>(&d)) {
                if (enTraspaso)
                    enTraspaso(*t);
                if (t->isVisible())
                    t->reject();
                return;
            }
            if (test::tecleaSiEsTeclado(d, tecleos))
                return;
            if (auto *plano = qobject_cast<plans::FrmPlaV *>(&d)) {
                // The live view closed with its own key: no pick.
                avisos << d.objectName();
                plano->Command8->press();
                return;
            }
            if (d.objectName() == u"frmCob2")
                cobros << static_cast<charging::frmCob2 &>(d).contexto.mesa;
            else
                avisos << test::textoDialogo(d);
            d.reject();
        });
    }
    void TearDown() override
    {
        printing::ReiniciaPerfilImpresora();
        Forms::unload<sales::fKUZ>();
        // The switches of this screen stay with its tests.
        Param = guardados;
        ProporcionAncho.reset();
        ProporcionAlto.reset();
        lPideCodigoBarras = false;
        SitioDemoImpresion::TearDown();
    }

    // The sales screen on `mesa` of department 1, and its line-transfer key pressed.
    void abre(const QString &mesa, std::function<void(sales::frmTrp &)> alAbrir)
    {
        test::enMesaVentas(*v, mesa, 1);
        // The department's own switch is in place by now.
        Param.lPlanningMesas = planos;
        enTraspaso = std::move(alAbrir);
        v->bTraspasoL->press();
    }
    int mesaBarra()
    {
        auto r = db().scalar(
            QStringLiteral("SELECT MesaBarra FROM Departamentos WHERE IdDepartamento = 1"));
        EXPECT_TRUE(r.ok());
        return r.ok() ? r->toInt() : -1;
    }
    static QStringList secuencias(RecordSet *r)
    {
        QStringList s;
        for (int i = 0; i < r->rowCount(); ++i)
            s << r->value(i, QStringLiteral("Secuencia")).toString();
        return s;
    }
    int trabajos()
    {
        return int(
            test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets"))).size());
    }

    sales::fKUZ *v = nullptr;
    std::function<void(sales::frmTrp &)> enTraspaso;
    QStringList tecleos;
    QStringList cobros;
    QString planos = QStringLiteral("0"); // floor plans, once the screen is on its table
    TerminalParams guardados;
};

// Opening on a table with lines proposes the department's next bar tab as destination and takes
// that number; on a table without lines "100" stays and the counter with it. With floor plans
// the field opens empty, the number taken all the same.
TEST_P(PantallaTraspasoPlatos, OpeningProposesTheNextBarTab)
{
    const struct
    {
        const char *mesa;
        const char *planos;
        int avance;
        bool barra; // the field shows the number taken
        const char *campo;
    } casos[] = {
        { "3", "0", 1, true, "" },
        { "40", "0", 0, false, "100" },
        { "3", "1", 1, false, "" },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.mesa) + " planos " + k.planos);
        planos = QString::fromLatin1(k.planos);
        const int antes = mesaBarra();
        QString campo, codigo, nombre, codigo2;
        abre(QString::fromLatin1(k.mesa), [&](sales::frmTrp &t) {
            campo = t.nMesa->text();
            codigo = t.cCodDpto->caption();
            nombre = t.cDepartamento->caption();
            codigo2 = t.cCodDpto2->caption();
        });
        Param.lPlanningMesas = QStringLiteral("0");
        EXPECT_EQ(mesaBarra(), antes + k.avance);
        EXPECT_EQ(campo, k.barra ? QString::number(antes) : QString::fromLatin1(k.campo));
        EXPECT_EQ(codigo, "1");
        EXPECT_EQ(codigo2, "1");
        EXPECT_EQ(nombre, "Restaurante");
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    }
}

// Each list sums units times unit price, negative lines included, and ends on its last line;
// the destination typed on the keypad shows at once.
TEST_P(PantallaTraspasoPlatos, TheTotalsFollowTheDestinationTypedOnTheKeypad)
{
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Camarero, Unidades, Importe, Fecha, Hora, Edo, Moneda, nMesaOrden) VALUES "
        "(1, '60', 1, 2, 1, 101, 2, 2, 3.50, '2024-11-04', '21:00:00', 'Abierta', 'EUR', 60),"
        "(1, '60', 2, 2, 1, 101, 2, -1, 3.50, '2024-11-04', '21:01:00', 'Abierta', 'EUR', 60);"));
    QStringList totales;
    abre(QStringLiteral("60"), [&](sales::frmTrp &t) {
        tecleos = { QStringLiteral("55") };
        QTest::mouseClick(t.nMesa, Qt::LeftButton);
        totales << t.lTotalO->text() << t.lTotalD->text();
        tecleos = { QStringLiteral("12") };
        QTest::mouseClick(t.nMesa, Qt::LeftButton);
        totales << t.nMesa->text() << t.lTotalD->text() << secuencias(t.Data2).join(u',')
                << QString::number(t.Data2->currentRow());
        test::guardaEnPantalla(t, QStringLiteral("frmTrp"));
    });
    EXPECT_EQ(totales, (QStringList { "3,50", "0,00", "12", "8,60", "1,2", "1" }));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// The move keys take the current line of their list and the quantity typed; afterwards both
// lists and totals show the tables again. Table 3's last line (19,00) goes to 12, then one unit
// of 12's last line, now that line, comes back.
TEST_P(PantallaTraspasoPlatos, TheMoveKeysMoveTheCurrentLineAndRefresh)
{
    QStringList pasos;
    abre(QStringLiteral("3"), [&](sales::frmTrp &t) {
        tecleos = { QStringLiteral("12") };
        QTest::mouseClick(t.nMesa, Qt::LeftButton);
        t.Command2->press();
        pasos << secuencias(t.Data1).join(u',') << secuencias(t.Data2).join(u',')
              << t.lTotalO->text() << t.lTotalD->text();
        // The keypad closing puts each list on its last line again: the quantity first, then
        // up to the first of table 12's lines, which comes back with its 1 unit.
        tecleos = { QStringLiteral("1") };
        QTest::mouseClick(t.nCant, Qt::LeftButton);
        t.Command4->press();
        t.Command4->press();
        t.Command1->press();
        pasos << secuencias(t.Data1).join(u',') << secuencias(t.Data2).join(u',')
              << t.lTotalO->text() << t.lTotalD->text();
    });
    EXPECT_EQ(pasos,
        (QStringList {
            "1,2,3,4", "1,2,3", "104,90", "27,60", "1,2,3,4,5", "1,2", "107,10", "25,40" }));
    EXPECT_EQ(filas({ "SELECT Operacion, Mesa FROM Operaciones_Usuarios WHERE Operacion LIKE "
                      "'CAMBIO%' ORDER BY ID" }),
        (QStringList { "CAMBIO LINEA DE MESA 3|12", "CAMBIO LINEA DE MESA 12|3" }));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    if (!isPostgres())
        test::guardaSitioArtefacto(
            QStringLiteral("transfer-TheMoveKeysMoveTheCurrentLineAndRefresh"));
}

// The units moved from the window join the receiving table's party and bring no covers of their
// own: a free table gets none unless the move empties the table they leave, whose party then goes
// with them. Table 60 seats 4 (1 x 101, 2 x 102), 61 seats 2, 63 seats 3 and is billed, 62 is
// free; each case starts from them.
TEST_P(PantallaTraspasoPlatos, MovedUnitsBringNoCoversOfTheirOwn)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa; // the sales screen's table: its last line moves
        const char *destino;
        const char *cantidad;
        QStringList comensales; // Mesa|Codigo|Unidades|Comensales afterwards
    };
    const QStringList k60 = { "60|101|1|4", "60|102|2|4" };
    const QStringList k61 = { "61|103|1|2" };
    const QStringList k63 = { "63|104|1|3" };
    const Caso casos[] = {
        { "parte a una mesa libre", "60", "62", "1",
            { "60|101|1|4", "60|102|1|4", k61[0], "62|102|1|0", k63[0] } },
        { "entera a una mesa ocupada", "60", "61", "2",
            { "60|101|1|4", k61[0], "61|102|2|2", k63[0] } },
        { "parte a una mesa con la cuenta pedida", "60", "63", "1",
            { "60|101|1|4", "60|102|1|4", k61[0], k63[0], "63|102|1|3" } },
        { "cuenta pedida a una mesa ocupada", "63", "61", "1",
            k60 + k61 + QStringList { "61|104|1|2" } + k63 + QStringList { "63|104|-1|3" } },
        { "la única línea a una mesa libre", "61", "62", "1",
            k60 + QStringList { "62|103|1|2" } + k63 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa IN ('60', '61', '62', '63');"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Camarero, Unidades, Importe, Fecha, Hora, Edo, N_Tiquet, Moneda, nMesaOrden) "
            "VALUES "
            "(1, '60', 1, 4, 1, 101, 2, 1, 3.50, '2024-11-04', '21:00:00', 'Abierta', 0, 'EUR', "
            "60),"
            "(1, '60', 2, 4, 1, 102, 2, 2, 3.50, '2024-11-04', '21:01:00', 'Abierta', 0, 'EUR', "
            "60),"
            "(1, '61', 1, 2, 1, 103, 2, 1, 2.00, '2024-11-04', '21:02:00', 'Abierta', 0, 'EUR', "
            "61),"
            "(1, '63', 1, 3, 1, 104, 2, 1, 4.00, '2024-11-04', '21:03:00', 'Pendiente', 50, "
            "'EUR', 63);"));
        abre(QString::fromLatin1(c.mesa), [&](sales::frmTrp &t) {
            tecleos = { QString::fromLatin1(c.destino) };
            QTest::mouseClick(t.nMesa, Qt::LeftButton);
            tecleos = { QString::fromLatin1(c.cantidad) };
            QTest::mouseClick(t.nCant, Qt::LeftButton);
            t.Command2->press();
        });
        EXPECT_EQ(filas({ "SELECT Mesa, Codigo, Unidades, Comensales FROM TiraAbierta WHERE "
                          "Departamento = 1 AND Mesa IN ('60', '61', '62', '63') ORDER BY Mesa, "
                          "Secuencia" }),
            c.comensales);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        avisos.clear();
    }
}

// Table 40's Entrecot moved whole with the move key takes its options "*Muy hecho*" and
// "*Con foie*" 3,50 to table 41; the table's other line stays.
TEST_P(PantallaTraspasoPlatos, AWholeLineMovesWithItsOptions)
{
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa IN ('40', '41');"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Camarero, Unidades, Importe, Fecha, Hora, Edo, Moneda, nMesaOrden, EsMensaje) VALUES "
        "(1, '40', 1, 2, 2, 201, 2, 1, 18.50, '2024-11-04', '21:00:00', 'Abierta', 'EUR', 40, 0),"
        "(1, '40', 4, 2, 1, 101, 2, 1, 2.20, '2024-11-04', '21:03:00', 'Abierta', 'EUR', 40, 0);"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Camarero, Unidades, Importe, Fecha, Hora, Edo, Moneda, nMesaOrden, \"Desc\", EsMensaje, "
        "NoImprimir) VALUES "
        "(1, '40', 2, 2, 0, 0, 2, 1, 0, '2024-11-04', '21:01:00', 'Abierta', 'EUR', 40, "
        "'*Muy hecho*', 1, 1), "
        "(1, '40', 3, 2, 0, 0, 2, 1, 3.50, '2024-11-04', '21:02:00', 'Abierta', 'EUR', 40, "
        "'*Con foie*', 1, 1);"
        "UPDATE TiraAbierta SET ID_Origen = (SELECT ID FROM TiraAbierta WHERE Mesa = '40' AND "
        "Codigo = 201) WHERE Mesa = '40' AND EsMensaje = 1;"));
    QStringList pasos;
    abre(QStringLiteral("40"), [&](sales::frmTrp &t) {
        tecleos = { QStringLiteral("41") };
        QTest::mouseClick(t.nMesa, Qt::LeftButton);
        ASSERT_TRUE(t.Data1->findFirst(
            [](const QSqlRecord &r) { return r.value(QStringLiteral("Codigo")).toInt() == 201; }));
        t.Command2->press();
        pasos << secuencias(t.Data1).join(u',') << secuencias(t.Data2).join(u',')
              << t.lTotalO->text() << t.lTotalD->text();
    });
    EXPECT_EQ(pasos, (QStringList { "1", "1,2,3", "2,20", "22,00" }));
    const auto mesa = [this](const char *m) {
        return filas({ qPrintable(QStringLiteral("SELECT Secuencia, Codigo, COALESCE(\"Desc\", '') "
                                                 "FROM TiraAbierta WHERE Departamento = 1 AND "
                                                 "Mesa = '%1' ORDER BY Secuencia")
                                      .arg(QLatin1String(m))) });
    };
    EXPECT_EQ(mesa("41"), (QStringList { "1|201|", "2|0|*Muy hecho*", "3|0|*Con foie*" }));
    EXPECT_EQ(mesa("40"), (QStringList { "1|101|" }));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// Part of table 40's two Entrecot (18,50) moved to the free table 41 takes its share of the
// options: "*Con foie*" 3,50 booked once per dish splits with the units, the text "*Muy hecho*"
// written once is copied, and a priced option that cannot be told apart by units (one foie for
// two dishes) stays whole with the dish left. A billed table keeps its lines and gets the moved
// part back as negative lines, each option under its own dish's line. Rows are
// Secuencia|Codigo|Desc|Unidades|the number of the line it hangs from|EsMensaje; both sides add up
// to the table as it was.
TEST_P(PantallaTraspasoPlatos, PartOfALineMovesWithItsShareOfTheOptions)
{
    struct Caso
    {
        const char *nombre;
        const char *edo;
        int foie; // units of "*Con foie*"
        const char *cantidad;
        QStringList origen, destino;
        QStringList totales; // the window's two totals afterwards
    };
    const QStringList mesa40
        = { "1|201||2|0|0", "2|0|*Muy hecho*|1|1|1", "3|0|*Con foie*|2|1|1", "4|101||1|0|0" };
    const Caso casos[] = {
        { "una de dos, abierta", "Abierta", 2, "1",
            { "1|201||1|0|0", "2|0|*Muy hecho*|1|1|1", "3|0|*Con foie*|1|1|1", "4|101||1|0|0" },
            { "1|201||1|0|0", "2|0|*Muy hecho*|1|1|1", "3|0|*Con foie*|1|1|1" },
            { "24,20", "22,00" } },
        { "una de dos, cuenta pedida", "Pendiente", 2, "1",
            mesa40 + QStringList { "5|201||-1|0|0", "6|0|*Con foie*|-1|5|1" },
            { "1|201||1|0|0", "2|0|*Muy hecho*|1|1|1", "3|0|*Con foie*|1|1|1" },
            { "24,20", "22,00" } },
        { "las dos, cuenta pedida", "Pendiente", 2, "2",
            mesa40
                + QStringList { "5|201||-2|0|0", "6|0|*Muy hecho*|-1|5|1",
                    "7|0|*Con foie*|-2|5|1" },
            { "1|201||2|0|0", "2|0|*Muy hecho*|1|1|1", "3|0|*Con foie*|2|1|1" },
            { "2,20", "44,00" } },
        { "un foie para dos platos", "Abierta", 1, "1",
            { "1|201||1|0|0", "2|0|*Muy hecho*|1|1|1", "3|0|*Con foie*|1|1|1", "4|101||1|0|0" },
            { "1|201||1|0|0", "2|0|*Muy hecho*|1|1|1" }, { "24,20", "18,50" } },
    };
    const auto mesa = [this](const char *m) {
        return filas({ qPrintable(
            QStringLiteral("SELECT t.Secuencia, t.Codigo, COALESCE(t.\"Desc\", ''), t.Unidades, "
                           "COALESCE(o.Secuencia, 0), t.EsMensaje FROM TiraAbierta t LEFT JOIN "
                           "TiraAbierta o ON o.ID = t.ID_Origen AND o.Departamento = "
                           "t.Departamento AND o.Mesa = t.Mesa WHERE t.Departamento = 1 AND "
                           "t.Mesa = '%1' ORDER BY t.Secuencia")
                .arg(QLatin1String(m))) });
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa IN ('40', '41');"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Camarero, Unidades, Importe, Fecha, Hora, Edo, N_Tiquet, Moneda, nMesaOrden, "
            "\"Desc\", EsMensaje, NoImprimir) VALUES "
            "(1, '40', 1, 2, 2, 201, 2, 2, 18.50, '2024-11-04', '21:00:00', '%1', 50, 'EUR', 40, "
            "NULL, 0, 0),"
            "(1, '40', 2, 2, 0, 0, 2, 1, 0, '2024-11-04', '21:01:00', '%1', 50, 'EUR', 40, "
            "'*Muy hecho*', 1, 1),"
            "(1, '40', 3, 2, 0, 0, 2, %2, 3.50, '2024-11-04', '21:02:00', '%1', 50, 'EUR', 40, "
            "'*Con foie*', 1, 1),"
            "(1, '40', 4, 2, 1, 101, 2, 1, 2.20, '2024-11-04', '21:03:00', '%1', 50, 'EUR', 40, "
            "NULL, 0, 0);"
            "UPDATE TiraAbierta SET ID_Origen = (SELECT ID FROM TiraAbierta WHERE Mesa = '40' AND "
            "Codigo = 201) WHERE Mesa = '40' AND EsMensaje = 1;")
                .arg(QLatin1String(k.edo))
                .arg(k.foie));
        QStringList totales;
        abre(QStringLiteral("40"), [&](sales::frmTrp &t) {
            tecleos = { QStringLiteral("41") };
            QTest::mouseClick(t.nMesa, Qt::LeftButton);
            tecleos = { QString::fromLatin1(k.cantidad) };
            QTest::mouseClick(t.nCant, Qt::LeftButton);
            ASSERT_TRUE(t.Data1->findFirst([](const QSqlRecord &r) {
                return r.value(QStringLiteral("Codigo")).toInt() == 201;
            }));
            t.Command2->press();
            totales << t.lTotalO->text() << t.lTotalD->text();
            if (&k == &casos[1]) {
                test::guardaEnPantalla(t, QStringLiteral("frmTrp-parte-opciones"));
                test::guardaEnPantalla(
                    t, QStringLiteral("frmTrp-parte-opciones-1920"), QSize(1920, 1080));
            }
        });
        EXPECT_EQ(mesa("40"), k.origen);
        EXPECT_EQ(mesa("41"), k.destino);
        EXPECT_EQ(totales, k.totales);
        // The moved text options keep their no-print flag.
        EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = "
                          "'41' AND Codigo = 0 AND NoImprimir <> 1" }),
            QStringList { "0" });
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        avisos.clear();
    }
}

// Table 61's only dish, with its option, moved whole to the free table 62 empties 61: the party
// of 3 goes with them, on both lines.
TEST_P(PantallaTraspasoPlatos, ADishAndItsOptionsThatEmptyTheirTableTakeTheParty)
{
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa IN ('61', '62');"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Camarero, Unidades, Importe, Fecha, Hora, Edo, Moneda, nMesaOrden, \"Desc\", EsMensaje, "
        "NoImprimir) VALUES "
        "(1, '61', 1, 3, 2, 201, 2, 1, 18.50, '2024-11-04', '21:00:00', 'Abierta', 'EUR', 61, "
        "NULL, 0, 0),"
        "(1, '61', 2, 3, 0, 0, 2, 1, 3.50, '2024-11-04', '21:01:00', 'Abierta', 'EUR', 61, "
        "'*Con foie*', 1, 1);"
        "UPDATE TiraAbierta SET ID_Origen = (SELECT ID FROM TiraAbierta WHERE Mesa = '61' AND "
        "Codigo = 201) WHERE Mesa = '61' AND EsMensaje = 1;"));
    abre(QStringLiteral("61"), [&](sales::frmTrp &t) {
        tecleos = { QStringLiteral("62") };
        QTest::mouseClick(t.nMesa, Qt::LeftButton);
        ASSERT_TRUE(t.Data1->findFirst(
            [](const QSqlRecord &r) { return r.value(QStringLiteral("Codigo")).toInt() == 201; }));
        t.Command2->press();
    });
    EXPECT_EQ(filas({ "SELECT Mesa, Secuencia, Codigo, Comensales FROM TiraAbierta WHERE "
                      "Departamento = 1 AND Mesa IN ('61', '62') ORDER BY Mesa, Secuencia" }),
        (QStringList { "62|1|201|3", "62|2|0|3" }));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// With floor plans the destination comes from the plan: a plan closed without a pick writes
// nothing, and a move with no destination opens the plan again, then says so, both ways.
TEST_P(PantallaTraspasoPlatos, APlanClosedWithoutAPickWritesNothing)
{
    planos = QStringLiteral("1");
    QStringList vistos;
    abre(QStringLiteral("3"), [&](sales::frmTrp &t) {
        t.cCodDpto->setCaption(QStringLiteral("2"));
        QTest::mouseClick(t.nMesa, Qt::LeftButton);
        vistos << t.nMesa->text() << t.cCodDpto->caption();
        t.Command2->press();
        t.Command1->press();
    });
    Param.lPlanningMesas = QStringLiteral("0");
    EXPECT_EQ(vistos, (QStringList { "", "2" }));
    EXPECT_EQ(avisos,
        (QStringList { "FrmPlaV", "FrmPlaV", "Error: Debes seleccionar una mesa existente",
            "FrmPlaV", "Error: Debes seleccionar una mesa existente" }));
}

// The bill key prints the destination's bill on the department's ticket printer; with no
// destination, or one without lines, it prints and asks nothing.
TEST_P(PantallaTraspasoPlatos, TheBillKeyPrintsTheDestination)
{
    QStringList estados;
    abre(QStringLiteral("3"), [&](sales::frmTrp &t) {
        t.nMesa->clear();
        t.bImprimir->press();
        tecleos = { QStringLiteral("55") };
        QTest::mouseClick(t.nMesa, Qt::LeftButton);
        t.bImprimir->press();
        estados << QString::number(trabajos());
        tecleos = { QStringLiteral("12") };
        QTest::mouseClick(t.nMesa, Qt::LeftButton);
        t.bImprimir->press();
        estados << QString::number(trabajos());
    });
    EXPECT_EQ(estados, (QStringList { "0", "1" }));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(
        filas({ "SELECT DISTINCT Edo FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '12'" }),
        QStringList { "Pendiente" });
    EXPECT_EQ(
        filas({ "SELECT DISTINCT Edo FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '3'" }),
        QStringList { "Abierta" });
}

// With lFormatoImpHestrava on a roll printer the bill key prints the destination's service
// bill: one 53-column job with its number, the destination pending.
TEST_P(PantallaTraspasoPlatos, TheServiceLayoutPrintsTheDestinationsServiceBill)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE IdDepartamento = "
        "1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' WHERE IdCodigoImpresora "
        "= 1 AND Impresora = 'Impresora Tickets';"));
    Param.lFormatoImpHestrava = QStringLiteral("1");
    abre(QStringLiteral("3"), [&](sales::frmTrp &t) {
        t.nMesa->setText(QStringLiteral("12"));
        t.ActualizaMesas();
        t.bImprimir->press();
    });
    Param.lFormatoImpHestrava = QStringLiteral("0");
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    const auto t = test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\r\n" + QByteArray(53, '\xC4') + "\r\n")) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains("Tiquet    : ")) << t[0].toStdString();
    EXPECT_EQ(
        filas({ "SELECT DISTINCT Edo FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '12'" }),
        QStringList { "Pendiente" });
}

// The transfer bill asks no printer question where the department would have the sales screen's
// ask one, and prints also for a printer without a profile, once the loader has said so.
TEST_P(PantallaTraspasoPlatos, TheTransferBillAsksNoPrinterAndPrintsWithoutAProfile)
{
    const struct
    {
        const char *cambio;
        const char *aviso; // the start of every notice, "" for none
    } casos[] = {
        { "UPDATE Departamentos SET DobleImpresora = 1 WHERE IdDepartamento = 1", "" },
        { "DELETE FROM Impresoras", "Error: La Impresora " },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.cambio);
        sql(QString::fromLatin1(k.cambio));
        avisos.clear();
        const int antes = trabajos();
        abre(QStringLiteral("3"), [&](sales::frmTrp &t) {
            t.nMesa->setText(QStringLiteral("12"));
            t.ActualizaMesas();
            t.bImprimir->press();
        });
        EXPECT_EQ(trabajos(), antes + 1);
        if (*k.aviso) {
            // The loader tells it, and the layout, loading the profile itself, again.
            ASSERT_FALSE(avisos.isEmpty());
            for (const QString &a : avisos)
                EXPECT_TRUE(a.startsWith(QString::fromLatin1(k.aviso))) << a.toStdString();
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        }
    }
}

// The bill's layout by the printer profile and the switches; a profile that did not load still
// gets a bill.
TEST(TraspasoPlatosCuenta, TheLayoutFollowsTheProfileAndTheSwitches)
{
    const struct
    {
        const char *quensa, *ticketComp, *hestrava;
        bool perfil, continuo;
        MaquetaCuenta maqueta;
        bool cabecera;
    } casos[] = {
        { "1", "1", "1", true, false, MaquetaCuenta::PreticketAntiguo, false },
        { "0", "1", "1", true, true, MaquetaCuenta::PreTicket, true },
        { "0", "0", "1", true, true, MaquetaCuenta::Servicio, true },
        { "0", "0", "1", true, false, MaquetaCuenta::Estandar, false },
        { "0", "0", "0", true, true, MaquetaCuenta::Estandar, true },
        { "1", "0", "0", false, false, MaquetaCuenta::PreticketAntiguo, true },
        { "0", "1", "1", false, false, MaquetaCuenta::Estandar, true },
    };
    for (const auto &k : casos) {
        Param.lQuensa = QString::fromLatin1(k.quensa);
        Param.lTicketComp = QString::fromLatin1(k.ticketComp);
        Param.lFormatoImpHestrava = QString::fromLatin1(k.hestrava);
        const auto e = sales::EligeMaquetaTraspaso(k.perfil, k.continuo);
        EXPECT_EQ(e.maqueta, k.maqueta) << sales::nombreMaquetaCuenta(k.maqueta).toStdString();
        EXPECT_EQ(e.cabecera, k.cabecera) << sales::nombreMaquetaCuenta(k.maqueta).toStdString();
    }
    Param.lQuensa = Param.lTicketComp = Param.lFormatoImpHestrava = QStringLiteral("0");
}

// The charge key hands the destination to the sales screen; a destination with lines is then
// charged there once this window has gone; one without lines only becomes the screen's table.
TEST_P(PantallaTraspasoPlatos, TheChargeKeyChargesTheDestinationOnTheSalesScreen)
{
    const struct
    {
        const char *destino;
        const char *mesaVentas;
        QStringList cobros;
        bool abierta; // the window is still open after the key
    } casos[] = {
        { "12", "12", { "12" }, false },
        { "55", "55", {}, true },
        { "", "3", {}, true },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.destino);
        cobros.clear();
        bool abierta = false;
        abre(QStringLiteral("3"), [&](sales::frmTrp &t) {
            t.nMesa->setText(QString::fromLatin1(k.destino));
            t.ActualizaMesas();
            lPideCodigoBarras = true;
            t.bCobro->press();
            abierta = t.isVisible();
        });
        EXPECT_TRUE(lPideCodigoBarras);
        lPideCodigoBarras = false;
        EXPECT_EQ(cobros, k.cobros);
        EXPECT_EQ(abierta, k.abierta);
        EXPECT_EQ(v->cMesa->caption(), QString::fromLatin1(k.mesaVentas));
    }
}

// Numbering the origin again counts the lines as the database holds them, a line another
// terminal booked after the list was read included, and leaves every other table alone; a
// ticket number goes onto every line of the table named.
TEST_P(PantallaTraspasoPlatos, NumberingAgainCountsTheLinesTheDatabaseHolds)
{
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Camarero, Unidades, Importe, Fecha, Hora, Edo, Moneda, nMesaOrden) VALUES "
        "(1, '60', 1, 2, 1, 101, 2, 1, 3.50, '2024-11-04', '21:00:00', 'Abierta', 'EUR', 60),"
        "(1, '60', 3, 2, 1, 102, 2, 1, 3.50, '2024-11-04', '21:01:00', 'Abierta', 'EUR', 60),"
        "(1, '60', 7, 2, 1, 103, 2, 1, 3.50, '2024-11-04', '21:02:00', 'Abierta', 'EUR', 60);"));
    Status numerada, billete;
    abre(QStringLiteral("60"), [&](sales::frmTrp &t) {
        auto otra = secondConnection();
        ASSERT_TRUE(otra);
        ASSERT_TRUE(
            otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                      "Codigo, Unidades, Importe, Edo) VALUES (1, '60', 8, 104, 1, "
                                      "1, 'Abierta')"))
                .ok());
        numerada = t.ActualizaSecuencias();
        billete = t.TraspasoNumTicket(QStringLiteral("12"), 640);
    });
    ASSERT_TRUE(numerada.ok()) << numerada.error().toStdString();
    ASSERT_TRUE(billete.ok()) << billete.error().toStdString();
    EXPECT_EQ(filas({ "SELECT Secuencia, Codigo FROM TiraAbierta WHERE Mesa = '60' ORDER BY "
                      "Secuencia" }),
        (QStringList { "1|101", "2|102", "3|103", "4|104" }));
    EXPECT_EQ(filas({ "SELECT Secuencia FROM TiraAbierta WHERE Mesa = '3' ORDER BY Secuencia" }),
        (QStringList { "1", "2", "3", "4", "5" }));
    EXPECT_EQ(filas({ "SELECT DISTINCT N_Tiquet, Edo FROM TiraAbierta WHERE Mesa = '12'" }),
        QStringList { "640|Pendiente" });
}

// Where the terminal fits its windows, this one takes the sales screen's ratios: its size, its
// controls, its lists' columns; the department key takes the number size, the rest 11 bold.
TEST_P(PantallaTraspasoPlatos, FittingTakesTheSalesScreensRatios)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoNumeros = QStringLiteral("9");
    ProporcionAncho = 1.5;
    ProporcionAlto = 1.25;
    QStringList vistos;
    abre(QStringLiteral("3"), [&](sales::frmTrp &t) {
        vistos << QString::number(t.width()) << QString::number(t.height());
        for (int i = 0; i < 4; ++i)
            vistos << QString::number(t.dxDBGrid2->columnWidth(i));
        vistos << QString::number(t.bNum->font().pointSize())
               << QString::number(t.nMesa->font().pointSize())
               << (t.nMesa->font().bold() ? "negrita" : "normal");
    });
    Param.lAjustarPantalla = QStringLiteral("0");
    ProporcionAncho.reset();
    ProporcionAlto.reset();
    EXPECT_EQ(
        vistos, (QStringList { "1320", "760", "42", "135", "38", "62", "9", "11", "negrita" }));
}

KUZ_INSTANTIATE_DB_TEST(PantallaTraspasoPlatos);

} // namespace
