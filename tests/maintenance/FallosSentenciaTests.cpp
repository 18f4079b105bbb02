// A statement the database refuses in the back office's windows, on the demo site: the window
// tells it in Spanish, the rule's own message kept, and neither the driver's words nor the SQL
// reach the person.
#include "maintenance/frmCateg.h"
#include "maintenance/frmOfertas.h"
#include "maintenance/frmProd.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::maintenance;

namespace fallos_sentencia_tests {

class FallosSentencia : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        m_param = Param;
        Param.lMuestraInventario = QStringLiteral("0");
        Param.lDesactivaTactil = 0;
        nCamareroAutoriza = 1;
        lRecargaPaneles = 0;
        // Notices are kept and every question is answered yes.
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            if (auto *mb = qobject_cast<QMessageBox *>(&d)) {
                if (QAbstractButton *b = mb->button(QMessageBox::Yes))
                    b->click();
                else
                    mb->accept();
                return;
            }
            if (auto *b = d.findChild<TouchButton *>(QStringLiteral("bAceptar")))
                b->click();
            if (d.isVisible())
                d.accept();
        });
    }

    void TearDown() override
    {
        Modal::script({});
        Forms::unloadAll();
        Param = m_param;
        lRecargaPaneles = 0;
        DbTest::TearDown();
    }

    QStringList avisos;
    TerminalParams m_param;
};

TEST_P(FallosSentencia, TheWindowsTellARefusedStatementInSpanish)
{
    const struct
    {
        const char *camino;
        const char *evento, *tabla;
        std::function<void()> actua;
    } casos[] = {
        { "Productos: Aceptar on a new product, its tariff row refused", "INSERT",
            "Tarifas_Escandallo",
            [] {
                auto *w = Forms::get<frmProd>();
                w->activate();
                w->bAlta_Click();
                w->cDescripción->setText(QStringLiteral("Tosta de anchoas"));
                w->bAceptar_Click();
            } },
        { "Familias: Aceptar on a new family", "INSERT", "Categorias",
            [] {
                auto *w = Forms::get<frmCateg>();
                w->activate();
                w->bAlta_Click();
                w->cCódigo->setText(QStringLiteral("13"));
                w->cDescripción->setText(QStringLiteral("Tapas"));
                w->bAceptar_Click();
            } },
        { "Familias: Aceptar on a changed family", "UPDATE", "Categorias",
            [] {
                auto *w = Forms::get<frmCateg>();
                w->activate();
                w->bModificar_Click();
                w->cDescripción->setText(QStringLiteral("Entrantes fríos"));
                w->bAceptar_Click();
            } },
        { "Ofertas: Eliminar, its vouchers refused", "DELETE", "DetalleOfertas",
            [] {
                auto *w = Forms::get<frmOfertas>();
                w->show();
                w->bEliminar->press();
            } },
    };
    const QRegularExpression ajeno(QStringLiteral(
        "Unable|QPSQL|QSQLITE|\\ben: |\\b(INSERT|DELETE|UPDATE|SELECT)\\b|\\[[0-9A-Z]{3,5}\\]|"
        "ERROR:|CONTEXT"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.camino);
        rehusa(c.evento, QString::fromLatin1(c.tabla), {}, QStringLiteral("registro bloqueado"));
        avisos.clear();
        c.actua();
        const QStringList fallos = avisos.filter(QStringLiteral("registro bloqueado"));
        EXPECT_EQ(fallos.size(), 1) << avisos.join(u'|').toStdString();
        for (const QString &a : avisos)
            EXPECT_FALSE(ajeno.match(a).hasMatch()) << a.toStdString();
        dejaDeRehusar();
        Forms::unloadAll();
    }
}

KUZ_INSTANTIATE_DB_TEST(FallosSentencia);

} // namespace fallos_sentencia_tests
