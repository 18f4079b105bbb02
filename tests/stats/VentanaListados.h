#pragma once

#include "dialogs/VisorListado.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/TerminalParams.h"

#include <QStringList>
#include <QTest>

namespace kuz::stats::prueba {

// The statistics window's listings on the demo site (the restaurant's terminal): every viewer
// that opens is read into `vistos`, saved as `captura` at 1024 x 768 and 1920 x 1080 and
// closed with its key; every other dialog is read into `avisos` and accepted.
class VentanaListadosTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        terminal::Param.nCodDpto = 1;
        registraListados();
        platform::Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
                vistos << v->cTexto->toPlainText();
                EXPECT_TRUE(test::guardaEnPantalla(*v, captura));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *v, captura + QStringLiteral("-1920"), QSize(1920, 1080)));
                QTest::mouseClick(v->bCerrar, Qt::LeftButton);
                return;
            }
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        platform::Modal::script({});
        platform::Forms::unload<FrmEsta>();
        platform::Clock::set({});
        DbTest::TearDown();
    }
    QStringList vistos;
    QStringList avisos;
    QString captura;
};

} // namespace kuz::stats::prueba
