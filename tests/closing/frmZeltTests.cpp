// The day totals window on the demo site: what it offers for a department, what it keeps in
// TotalDia, the ways out that stop the closing, and the closing window that asks it.
#include "closing/RespuestaAviso.h"
#include "closing/SinFechaHotel.h"
#include "closing/frmX.h"
#include "closing/frmZelt.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/ProgramaAnota.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Forms;
using platform::Modal;

namespace frm_zelt_tests {

class frmZeltTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)));
        Param.nCodDpto = 1;
        responde();
    }
    void TearDown() override
    {
        Modal::script({});
        if (Forms::loaded<frmX>())
            Forms::unload<frmX>();
        Param.lZelt = QStringLiteral("0");
        platform::Clock::reset();
        SitioDemoImpresion::TearDown();
    }

    // `ventana` runs on the day totals window when it opens; its keypad types the next of
    // `tecleos`; notices are kept as "title: text" and questions take the next of `respuestas`.
    void responde()
    {
        Modal::script([this](QDialog &d) {
            if (auto *z = qobject_cast<frmZelt *>(&d)) {
                ++abiertas;
                if (ventana)
                    ventana(*z);
                if (z->isVisible())
                    z->bAceptar->press();
                return;
            }
            if (test::tecleaSiEsTeclado(d, tecleos))
                return;
            test::respondeAviso(d, avisos, respuestas);
        });
    }

    QStringList fila(int dpto)
    {
        return filas({ qPrintable(QStringLiteral(
            "SELECT Fecha, Fp0, Imp0, Fp1, Imp1, Fp2, Imp2, Fp11, Imp11 FROM TotalDia WHERE "
            "Departamento = %1")
                                      .arg(dpto)) });
    }
    int cuenta(const QString &consulta)
    {
        auto r = db().scalar(consulta);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }

    std::function<void(frmZelt &)> ventana;
    QStringList tecleos;
    QList<bool> respuestas;
    int abiertas = 0;
};
KUZ_INSTANTIATE_DB_TEST(frmZeltTest);

} // namespace frm_zelt_tests

using namespace frm_zelt_tests;

// What the window offers and keeps for a department, each case on a fresh day: the methods by
// code (twelve at most), a code read off its caption, the keypad's amounts, an empty box.
TEST_P(frmZeltTest, EachUsedSlotKeepsItsMethodsCodeAndAmount)
{
    struct Caso
    {
        const char *nombre;
        const char *metodos; // SQL inserting department 2's methods, or nothing for the demo's
        std::function<void(frmZelt &)> teclea;
        QStringList rotulos; // of keys 0, 1, 2 and 11
        const char *guardada;
    };
    const Caso casos[] = {
        { "the demo bar's five methods, 0,10 and 0,20 typed", nullptr,
            [this](frmZelt &z) {
                tecleos = { QStringLiteral("0,10"), QStringLiteral("0,20") };
                z.bPago(0)->press();
                z.tCobro(1)->setFocus();
                z.bPago(1)->press();
            },
            { "1 - Efectivo", "2 - Tarjeta", "3 - Habitación", "" },
            "2026-12-31|1|0.1|2|0.2|3|0|Null|0" },
        { "fourteen methods: the first twelve",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < 14) "
            "INSERT INTO Formas_Pago (IdDepartamento, "
            "IdCodFormaPago, Descripcion) SELECT 2, i, "
            "'Forma ' || i FROM n",
            [](frmZelt &z) { z.tCobro(11)->setText(QStringLiteral("12,5")); },
            { "1 - Forma 1", "2 - Forma 2", "3 - Forma 3", "12 - Forma 12" },
            "2026-12-31|1|0|2|0|3|0|12|12.5" },
        { "a description holding \" -\", an empty box",
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion) VALUES "
            "(2, 3, 'Tarjeta - Visa'), (2, 10, 'Efectivo')",
            [](frmZelt &z) {
                z.tCobro(0)->clear();
                z.tCobro(1)->setText(QStringLiteral("-4,5"));
            },
            { "3 - Tarjeta - Visa", "10 - Efectivo", "", "" },
            "2026-12-31|3|0|10|-4.5|Null|0|Null|0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TotalDia"));
        if (c.metodos) {
            sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 2"));
            sql(QString::fromUtf8(c.metodos));
        }
        avisos.clear();
        QStringList rotulos;
        ventana = [&](frmZelt &z) {
            for (int k : { 0, 1, 2, 11 })
                rotulos << z.bPago(k)->text();
            c.teclea(z);
        };
        EXPECT_FALSE(PideTotalesDia(QStringLiteral("2")));
        EXPECT_EQ(rotulos, c.rotulos);
        EXPECT_EQ(avisos, QStringList { QStringLiteral("Grabar Datos: ¿Desea Continuar?") });
        EXPECT_EQ(fila(2), QStringList { QString::fromUtf8(c.guardada) });
    }
}

// Saved twice on one day: one row, the second amounts; a slot the second save does not offer
// keeps what it held, and what the Z writes into the first two slots is kept the same way.
TEST_P(frmZeltTest, ASecondSaveOfTheDayUpdatesTheRowAndKeepsTheSlotsItDoesNotWrite)
{
    ventana = [](frmZelt &z) {
        z.tCobro(0)->setText(QStringLiteral("100"));
        z.tCobro(4)->setText(QStringLiteral("7"));
    };
    EXPECT_FALSE(PideTotalesDia(QStringLiteral("2")));
    sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 2 AND IdCodFormaPago = 5"));
    ventana = [](frmZelt &z) { z.tCobro(0)->setText(QStringLiteral("250,75")); };
    EXPECT_FALSE(PideTotalesDia(QStringLiteral("2")));
    EXPECT_EQ(filas({ "SELECT COUNT(*), Fp0, Imp0, Fp4, Imp4 FROM TotalDia WHERE Departamento "
                      "= 2 GROUP BY Fp0, Imp0, Fp4, Imp4" }),
        QStringList { QStringLiteral("1|1|250.75|5|7") });
}

// Every way out that writes nothing, and what the closing then does: give up (Cancelar here or
// to the question) stops it; a window that closes itself lets it go on.
TEST_P(frmZeltTest, TheWaysOutThatWriteNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *dpto;
        const char *antes;
        std::function<void(frmZelt &)> accion;
        QList<bool> respuestas;
        bool cancelado;
        QStringList avisos;
        int abiertas;
    };
    const Caso casos[] = {
        { "Cancelar", "1", nullptr, [](frmZelt &z) { z.bCancelar->press(); }, {}, true, {}, 1 },
        { "Cancelar to the question", "1", nullptr, {}, { false }, true,
            { QStringLiteral("Grabar Datos: ¿Desea Continuar?") }, 1 },
        { "all departments", "", nullptr, {}, {}, false,
            { QStringLiteral("Error Dptos: No se puede realizar la opcion de Todos los Dptos") },
            0 },
        { "a department without methods", "2", "DELETE FROM Formas_Pago WHERE IdDepartamento = 2",
            {}, {}, false, { QStringLiteral("Error: Debe crear primero las formas de Pago...") },
            0 },
        { "an amount that is no number", "1", nullptr,
            [](frmZelt &z) {
                z.tCobro(2)->setText(QStringLiteral("12,3x"));
                z.bAceptar->press();
                EXPECT_TRUE(z.isVisible());
                EXPECT_EQ(z.tCobro(2)->text(), QStringLiteral("12,3x"));
                z.bCancelar->press();
            },
            {}, true,
            { QStringLiteral("Grabar Datos: ¿Desea Continuar?"),
                QStringLiteral("Error: Importe no válido: 3 - Mastercard") },
            1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.antes)
            sql(QString::fromUtf8(c.antes));
        avisos.clear();
        abiertas = 0;
        respuestas = c.respuestas;
        ventana = c.accion;
        EXPECT_EQ(PideTotalesDia(QString::fromUtf8(c.dpto)), c.cancelado);
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_EQ(abiertas, c.abiertas);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TotalDia")), 0);
    }
}

// No business date: told, nothing written, and the window stays for the person to give up.
TEST_P(frmZeltTest, NoBusinessDateSavesNothing)
{
    const auto repone = test::sinFechaHotel();
    ventana = [](frmZelt &z) {
        z.tCobro(0)->setText(QStringLiteral("10"));
        z.bAceptar->press();
        EXPECT_TRUE(z.isVisible());
        z.bCancelar->press();
    };
    EXPECT_TRUE(PideTotalesDia(QStringLiteral("1")));
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Grabar Datos: ¿Desea Continuar?"),
            QStringLiteral("Error: No se ha podido leer la Fecha Hotel") }));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TotalDia")), 0);
}

// The calculator is the program Orbanza.INI names; unset, a notice.
TEST_P(frmZeltTest, TheCalculatorIsTheProgramTheIniNames)
{
    frmZelt z;
    z.cCodDpto = QStringLiteral("1");
    z.Command1->press();
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Calculadora: No se ha podido abrir la calculadora: revise el "
                                     "valor Calculadora de Orbanza.INI") });
    const QString anotado = carpeta.filePath(QStringLiteral("calculadora.txt"));
    test::writeIni(QStringLiteral("[Orbanza]\r\nCalculadora=%1\r\n")
                       .arg(test::programaQueAnotaArgumentos(anotado))
                       .toUtf8());
    avisos.clear();
    z.Command1->press();
    EXPECT_TRUE(avisos.isEmpty());
    for (int i = 0; i < 100 && !QFile::exists(anotado); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(anotado));
}

// Three X closings from the closing window under lZelt: given up, then in a department without
// methods, then for all departments. The first stops; the other two go on, each opening
// starting from a window of its own.
TEST_P(frmZeltTest, AClosingGoesOnAfterAWindowThatClosedItselfFollowingOneGivenUp)
{
    test::writeIni("[Orbanza]\r\nIDKuz=1\r\n");
    Param.lZelt = QStringLiteral("1");
    Param.lAccesoDptos = QStringLiteral("0");
    const auto informes
        = [this] { return cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios")); };
    const auto cierra = [this](const std::function<void(frmX &)> &elige) {
        if (Forms::loaded<frmX>())
            Forms::unload<frmX>();
        auto *x = Forms::get<frmX>();
        x->lZ = false;
        x->show();
        x->activate();
        x->cCamarero->setCaption(QStringLiteral("1"));
        elige(*x);
        x->bAceptar->press();
    };

    ventana = [](frmZelt &z) { z.bCancelar->press(); };
    cierra([](frmX &) {});
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(informes(), 0);

    ventana = {};
    sql(QStringLiteral("DELETE FROM Formas_Pago WHERE IdDepartamento = 1"));
    cierra([](frmX &) {});
    EXPECT_EQ(informes(), 1) << avisos.join(u'\n').toStdString();

    cierra([](frmX &x) { x.todosLosDptos(); });
    EXPECT_EQ(informes(), 2) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.contains(
        QStringLiteral("Error Dptos: No se puede realizar la opcion de Todos los Dptos")));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TotalDia")), 0);
}

// Two terminals saving the day totals of one department at once: one row, the last amounts.
TEST_P(frmZeltTest, TwoTerminalsSavingOneDayLeaveOneRow)
{
    std::array<std::optional<SlotTotalDia>, kSlotsTotalDia> a {}, b {};
    a[0] = SlotTotalDia { 1, platform::Importe::fromUnits(1000) };
    b[0] = SlotTotalDia { 1, platform::Importe::fromUnits(3000) };
    const QDate dia(2026, 12, 31);
    {
        platform::Transaction t(db());
        ASSERT_TRUE(GuardaTotalesDia(db(), 1, dia, a).ok());
        auto otro = otroTerminal(
            [&](platform::Db &c) { EXPECT_TRUE(GuardaTotalesDia(c, 1, dia, b).ok()); });
        EXPECT_TRUE(t.commit().ok());
        otro.join();
    }
    EXPECT_EQ(filas({ "SELECT COUNT(*), MAX(Imp0) FROM TotalDia WHERE Departamento = 1" }),
        QStringList { QStringLiteral("1|0.3") });
}

TEST_P(frmZeltTest, Screenshot)
{
    frmZelt z;
    z.cCodDpto = QStringLiteral("1");
    z.load();
    z.show();
    z.activate();
    z.tCobro(0)->setText(QStringLiteral("1250,40"));
    EXPECT_TRUE(test::guardaEnPantalla(z, QStringLiteral("frmZelt")));
    EXPECT_TRUE(test::guardaEnPantalla(z, QStringLiteral("frmZelt-1920"), QSize(1920, 1080)));
}
