// The closed-documents window's cancel key, pressed through its own controls.
#include "charging/FactsFixture.h"
#include "charging/ImprimeTicket.h"
#include "dialogs/DialogosNombre.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Textos.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace facts_anulacion_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

// The reason box: writes its reason into the window's box and accepts.
class MotivoPrueba : public Form
{
public:
    MotivoPrueba()
        : Form(QStringLiteral("frmMotivo"))
    { }

protected:
    void onActivate() override
    {
        static_cast<TextField *>(oControl.data())->setText(QStringLiteral("Error de camarero"));
        accept();
    }
};

class AnulacionFactsTest : public test::FactsTest
{
protected:
    void SetUp() override
    {
        FactsTest::SetUp();
        m_param = Param;
        Param.PreFactura = QStringLiteral("0");
        Param.lAgrupaLinea = QStringLiteral("0");
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        Param.lActivaCajonCashlogy = 0;
        Param.lRecuperaMesaAnularTicket = 1;
        // As a loaded terminal has its print switches ("0"), on a site with no printer.
        for (QString *s : { &Param.lQuensa, &Param.lTicketComp, &Param.lImpresoraMicros,
                 &Param.lFormatoImpHestrava })
            *s = QStringLiteral("0");
        // The cancelling document's print is told in its own tests.
        InstalaMaqueta(Maqueta::TicketFinal, [](const LlamadaMaqueta &) { return Status(); });
        ventas.departamento = QStringLiteral("2");
        ventas.camarero = QStringLiteral("40");
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (40, 'Ana');"
                           "UPDATE Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
        dialogs::RegistraDialogo(
            QStringLiteral("frmMotivo"), [] { return std::make_unique<MotivoPrueba>(); });
        // The reopening question answered as `reabre` says.
        dialogo = [this](QDialog &d) {
            auto *m = qobject_cast<QMessageBox *>(&d);
            if (!m || !m->text().contains(QStringLiteral("recuperar la Mesa")))
                return false;
            dialogos << test::textoDialogo(d);
            m->button(reabre ? QMessageBox::Yes : QMessageBox::No)->click();
            return true;
        };
        test::Emitido e { 3, 0, "", "9", "10,00" };
        emitido(2, e);
        sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0"));
    }
    void TearDown() override
    {
        dialogs::RegistraDialogo(QStringLiteral("frmMotivo"), {});
        Param = m_param;
        FactsTest::TearDown();
    }

    int cuenta(const char *sql) { return db().scalar(QString::fromLatin1(sql))->toInt(); }

    test::EstadoVentasPrueba ventas;
    bool reabre = true;
    TerminalParams m_param;
};

// Declined, nothing is written and no reason is asked; accepted, the cancelling ticket carries
// the reason and the lines reopen as "R9"; a second press is refused before its question.
TEST_P(AnulacionFactsTest, CancelKey)
{
    respuestas = { false };
    abre(2, [&](frmFacts &v) { v.bBaja->press(); });
    EXPECT_EQ(
        t(dialogos), "Anular Factura: ¿Desea efectuar el asiento de anulación de esta factura?");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tira"), 1);

    dialogos.clear();
    respuestas = { true };
    bool recuperado = false;
    abre(2, [&](frmFacts &v) {
        v.bBaja->press();
        // The reason went onto the cancelling ticket; the list read again leaves it for no
        // other document.
        EXPECT_TRUE(v.txtMotivoAnulacion->text().isEmpty()) << t(v.txtMotivoAnulacion->text());
        recuperado = v.recuperado();
        dialogos << QStringLiteral("filas %1").arg(v.Data1->rowCount());
    });
    EXPECT_EQ(t(dialogos),
        "Anular Factura: ¿Desea efectuar el asiento de anulación de esta factura?|"
        "KUZ: Atención! ¿Desea recuperar la Mesa? (Si / No)|KUZ: Proceso Terminado.|filas 2");
    EXPECT_TRUE(recuperado);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 20 AND Unidades = -1 AND "
                     "MotivoAnulacion = 'Error de camarero'"),
        1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = 'R9' AND Edo = 'Abierta' "
                     "AND N_Tiquet = 0 AND Imp0 = 0"),
        1);

    dialogos.clear();
    respuestas = { true };
    abre(2, [&](frmFacts &v) {
        while (v.Data1->value(QStringLiteral("N_Tiquet")).toInt() != 3)
            v.bAbajoM->press();
        v.bBaja->press();
    });
    EXPECT_EQ(t(dialogos), "Error de anulación: Este documento ya está anulado.");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tira"), 2);
}

KUZ_INSTANTIATE_DB_TEST(AnulacionFactsTest);

} // namespace facts_anulacion_tests
