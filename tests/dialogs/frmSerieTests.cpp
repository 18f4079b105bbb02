// The serial port picker over a caller's printer label: the port it opens on, what Accept and
// Cancel write.
#include "dialogs/frmSerie.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"

#include <gtest/gtest.h>

namespace frm_serie_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::dialogs::frmSerie;
using kuz::test::t;

// The picker matches the label's whole text, case and final colon included. "Puerto Serie COM3:"
// opens on index 2, while "puerto serie com2:" and "Puerto Serie COM4" fall back to index 0.
// Accept then writes the port shown, so an unrecognised label is replaced by COM1 even when nobody
// touched a button.
TEST(SerialPortPicker, OpensOnTheExactPortTextAndWritesTheChosenOne)
{
    struct Caso
    {
        QString etiqueta;
        int abierto; // the port selected when it opened (0 is COM1)
        int elige; // -1 keeps it
        const char *boton;
        QString escrito;
    } casos[] = {
        { QStringLiteral("Puerto Serie COM3:"), 2, -1, "bAceptar",
            QStringLiteral("Puerto Serie COM3:") },
        { QString(), 0, -1, "bAceptar", QStringLiteral("Puerto Serie COM1:") },
        { QStringLiteral("Caja;lp0"), 0, -1, "bAceptar", QStringLiteral("Puerto Serie COM1:") },
        { QStringLiteral("puerto serie com2:"), 0, -1, "bAceptar",
            QStringLiteral("Puerto Serie COM1:") },
        { QStringLiteral("Puerto Serie COM2:"), 1, 3, "bAceptar",
            QStringLiteral("Puerto Serie COM4:") },
        { QStringLiteral("Puerto Serie COM4"), 0, 1, "bCancelar",
            QStringLiteral("Puerto Serie COM4") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(t(c.etiqueta));
        Form llamador(QStringLiteral("frmProd"));
        auto *cImpresora = new Label(QStringLiteral("cImpresora"), &llamador);
        cImpresora->setCaption(c.etiqueta);
        int abierto = -1;
        // The script has to be installed before llamaModal, because it is what presses the buttons
        // while the picker is open. It reads the checked port before changing it, so abierto holds
        // the opening choice; -1 would mean that no port was checked.
        Modal::script([&](QDialog &d) {
            auto &s = static_cast<frmSerie &>(d);
            for (int i = 0; i < 4; ++i)
                if (s.bSerie[size_t(i)]->isChecked())
                    abierto = i;
            if (c.elige >= 0)
                s.bSerie[size_t(c.elige)]->setChecked(true);
            s.findChild<TouchButton *>(QLatin1String(c.boton))->press();
        });
        Forms::llamaModal<frmSerie>(&llamador, cImpresora);
        // Unloading drops this picker, so the next case opens a new one and reads its own label
        // instead of keeping the last choice.
        Forms::unload<frmSerie>();
        Modal::script({});
        EXPECT_EQ(abierto, c.abierto);
        EXPECT_EQ(t(cImpresora->caption()), t(c.escrito));
    }
}

TEST(SerialPortPicker, Screenshot)
{
    frmSerie s;
    s.show();
    EXPECT_TRUE(test::guardaEnPantalla(s, QStringLiteral("frmSerie")));
    EXPECT_TRUE(test::guardaEnPantalla(s, QStringLiteral("frmSerie_1920"), QSize(1920, 1080)));
}

} // namespace frm_serie_tests
