// Every dialog that reads or writes the sales screen, opened while the screen was never built:
// each does its work from the terminal's department and the screen stays unbuilt.
#include "VentanasPrueba.h"
#include "dialogs/Avisos.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/FrmTarjCam.h"
#include "dialogs/frmCama.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmPrintOption.h"
#include "dialogs/frmTurno.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::common;
using namespace kuz::dialogs;
using namespace kuz::platform;

namespace {

class SinPantallaVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Department 2 is the second row inserted, so code that simply took the first department
        // would give wrong answers below.
        Param.nCodDpto = 2;
        Param.lAccesoDptos = QStringLiteral("0");
        Param.lTavon = QStringLiteral("0");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IdCodIVA, IVA, "
            "Impresora2Dpto) VALUES (1, 'Restaurante', 'EUR', 1, 10, 'Laser Sala;LPT1'), "
            "(2, 'Bar', 'EUR', 1, 21, 'Laser Barra;LPT2');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES (11, 'Ana', 1), "
            "(21, 'Iker', 2), (22, 'Rosa', 2);"));
    }

    // Closes each dialog the way its user leaves it without a choice.
    static void cierraSinElegir()
    {
        // The names are tried in order and the first button found is pressed; the return keeps a
        // dialog that has several from getting a second press. A dialog with none of them is
        // rejected.
        Modal::script([](QDialog &d) {
            for (const char *boton : { "bCancelar", "bSalir", "btnPantalla" }) {
                if (auto *b = d.findChild<TouchButton *>(QLatin1String(boton))) {
                    b->press();
                    return;
                }
            }
            d.reject();
        });
    }
};

TEST_P(SinPantallaVentas, NoDialogBuildsTheSalesScreen)
{
    // Each label starts with its own name in brackets as caption, so an expected "(cTurno)" or
    // "(cCamarero)" means the dialog wrote nothing there.
    test::VentanaPrueba llamador(QStringLiteral("FrmPlaV"),
        { QStringLiteral("cCamarero"), QStringLiteral("cTurno"), QStringLiteral("cCodDpto"),
            QStringLiteral("cDpto"), QStringLiteral("cCodDptoIni"), QStringLiteral("cDptoIni") });
    // The caller and the target label are set before the dialog runs, since Modal::run does not
    // return until it has closed.
    auto abre = [&](Form *d, const char *destino) {
        d->frm = &llamador;
        d->oControl = llamador.label(QString::fromLatin1(destino));
        Modal::run(*d);
    };
    struct Caso
    {
        const char *dialogo;
        std::function<QString()> abre; // what it read or wrote
        const char *esperado;
    };
    const Caso casos[] = {
        { "frmMsgBox",
            [] {
                PreguntaMensaje(QStringLiteral("¿Seguro?"), 32, QStringLiteral("KUZ"));
                return QString();
            },
            "" },
        { "frmCama",
            [&] {
                auto *p = Forms::get<frmCama>();
                p->frm = &llamador;
                p->oControl = llamador.label(QStringLiteral("cCamarero"));
                QStringList codigos;
                // Replaces the general closing script for this case: the rows are collected while
                // the dialog is showing, then it is cancelled. Codes 21 and 22 belong to
                // department 2; 11 belongs to department 1 and must not appear.
                Modal::script([&](QDialog &) {
                    for (const auto &f : p->filas())
                        codigos << QString::number(f.IdCodPersonal);
                    p->bCancelar->press();
                });
                Modal::run(*p);
                return codigos.join(u',');
            },
            "21,22" },
        { "frmTurno",
            [&] {
                abre(Forms::get<frmTurno>(), "cTurno");
                Forms::unload<frmTurno>();
                return llamador.label(QStringLiteral("cTurno"))->caption();
            },
            "(cTurno)" },
        { "FrmTarjCam",
            [&] {
                abre(Forms::get<FrmTarjCam>(), "cCamarero");
                return llamador.label(QStringLiteral("cCamarero"))->caption();
            },
            "(cCamarero)" },
        { "frmDptos",
            [&] {
                auto *p = Forms::get<frmDptos>();
                // -9 is no row, so if the script never ran the case fails instead of matching by
                // chance.
                int fila = -9;
                Modal::script([&](QDialog &) {
                    fila = p->dxDBGrid1->current();
                    p->bCancelar->press();
                });
                abre(p, "cCodDpto");
                return QString::number(fila);
            },
            "1" },
        { "frmNum",
            [] {
                frmNum k;
                k.show();
                // Department 2 has 21% IVA, so 10 becomes 10 × 1.21 = 12,10. Department 1's 10%
                // would give 11,00.
                k.cPanta->setText(QStringLiteral("10"));
                k.pressIva();
                return k.cPanta->text();
            },
            "12,10" },
        { "frmPrintOption",
            [&] {
                frmPrintOption d;
                // The caller owns this field, so it outlives the dialog and can still be read
                // afterwards. It ends up with department 2's Impresora2Dpto although the dialog is
                // left without a choice.
                auto *impresora = new TextField(QStringLiteral("ImpSelec"), &llamador);
                d.frm = &llamador;
                d.oControl = impresora;
                Modal::run(d);
                return impresora->text();
            },
            "Laser Barra;LPT2" },
        { "CargaDptoFormulario",
            [&] {
                test::VentanaPrueba pagos(QStringLiteral("frmPagos"),
                    { QStringLiteral("cCodDpto"), QStringLiteral("cDpto") });
                CargaDptoFormulario(&pagos);
                return pagos.label(QStringLiteral("cDpto"))->caption();
            },
            "Bar" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dialogo);
        // Set again for every case, because some cases install a script that captures their own
        // locals by reference, and those are gone once the case returns.
        cierraSinElegir();
        EXPECT_EQ(c.abre(), QString::fromUtf8(c.esperado));
        // Checked inside the loop, so the trace names the dialog after which the screen was first
        // found loaded.
        EXPECT_FALSE(Forms::loaded<sales::fKUZ>());
    }
}

KUZ_INSTANTIATE_DB_TEST(SinPantallaVentas);

} // namespace
