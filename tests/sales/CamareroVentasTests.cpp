/*
 * Checks how the sales screen takes on a waiter, whether by a code on its keypad, by the picker,
 * by a touch on one of the labels or by a direct write to the code label. The fixture seeds a few
 * waiters, gets the screen and installs a modal script that answers dialogs from `clave` and
 * `eleccion` while it records notices and counts openings. A test sets those answers first, puts a
 * previous waiter in place, resets the widgets it watches and then touches the screen. The outcome
 * is read from captions, enabled keys, button icons, status-bar panels and the open-tables list.
 */
#include "dialogs/Avisos.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Department 1 is served by 12 (no password, may switch tariffs), 13 (password 4321),
// 14 (may not print the pre-bill) and 15 (may not switch tariffs); 16 serves only the bar.
// Table 5 is open in department 1.
class WaiterSelection : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // These settings are globals that tests below change, so each test starts again from card
        // mode off and the tariff right not asked for.
        Param.lTarjeta = QStringLiteral("0");
        Param.lTarjetaCamareroVornisk = QStringLiteral("0");
        Param.lCambioTarifa = QStringLiteral("0");
        Param.lSertolu = QStringLiteral("0");
        Param.lBloqueaBotonCobro = 0;
        Param.lBloqueoMesasAbiertas = 0;
        // kLineaVersion expects this id at the end of the status line, so the two must change
        // together.
        cIDKuz = QStringLiteral("7");
        // NoImpPreFac = 1 is what bars 14 from the pre-bill, and CambioTarifa = 0 is what keeps 15
        // from the tariffs. The table rows give the open-tables list something to show, which is
        // how the tests detect that it was read.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto, NoImpPreFac, CambioTarifa) "
            "VALUES (12, 'Ana Pérez', 1, 0, 1), (14, 'Marta Gil', 1, 1, 1), "
            "(15, 'Pedro Sanz', 1, 0, 0), (16, 'Eva Ruiz', 2, 0, 1);"
            "INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) VALUES "
            "(12, 1), (13, 1), (14, 1), (15, 1), (16, 2);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Unidades, Importe) VALUES "
            "(1, '5', 1, 0.10), (1, '5', 2, 0.20);"));
        // Waiter 13 is inserted apart from the others because the password is stored as a hash
        // computed here and bound as a parameter.
        db().exec(
            QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto, Clave, "
                           "NoImpPreFac, CambioTarifa) VALUES (13, 'Luis Gómez', 1, ?, 0, 1)"),
            { Crypto::hashPassword(QStringLiteral("4321")) });
        v = Forms::get<sales::fKUZ>();
        v->cCodDpto->setCaption(QStringLiteral("1"));
        // The script reads `clave` and `eleccion` when a dialog opens, not when it is installed,
        // so a test may set them at any point before the touch. Each branch has to close its
        // dialog, or the modal call would not return to the test.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            // A notice is kept as "message|title", the form the expected lists use, so one
            // comparison covers both texts and the number of notices.
            if (n == QLatin1String("frmAviso")) {
                avisos << static_cast<dialogs::frmAviso &>(d).cMsg->caption() + QLatin1Char('|')
                        + d.windowTitle();
                d.accept();
            } else if (n == QLatin1String("frmNum")) {
                ++teclados;
                auto &t = static_cast<dialogs::frmNum &>(d);
                // The numeric keypad is expected here just for passwords, so opening it in its
                // plain mode fails the test.
                EXPECT_TRUE(t.lPassword);
                if (!clave) {
                    t.bCancelar->press();
                    return;
                }
                for (QChar c : *clave)
                    t.pressKey(c.digitValue());
                t.bAceptar->press();
            } else if (n == QLatin1String("frmIntroCam")) {
                ++selectores;
                auto &p = static_cast<dialogs::frmIntroCam &>(d);
                if (!eleccion) {
                    p.reject();
                    return;
                }
                // Looks for the key whose code equals the wanted waiter; the first and last
                // indexes are left out of the search.
                for (int i = 1; i < dialogs::frmIntroCam::kTeclas - 1; ++i)
                    if (p.codigo(i) == QString::number(*eleccion)) {
                        p.bCamarero(i)->press();
                        break;
                    }
                // Closes the picker when no key carried the wanted code, or when the press left it
                // open, so that the test cannot hang.
                if (p.isVisible())
                    p.reject();
            } else {
                // A dialog the tests do not foresee is a failure, but it is still closed so the
                // run goes on.
                ADD_FAILURE() << "Unexpected dialog " << n.toStdString();
                d.reject();
            }
        });
    }

    // Puts `codigo` in place as the current waiter, as an earlier identification left it.
    void camareroPrevio(const QString &codigo, const QString &nombre)
    {
        // Writing the code already runs the screen's own validation, which can raise notices and
        // read the open tables. The records are therefore cleared after it, and a test that
        // watches the tables list must empty it after this call.
        v->cCamarero->setCaption(codigo);
        v->cCamareroNombre->setCaption(nombre);
        avisos.clear();
        teclados = selectores = 0;
    }

    // The lines grid follows the table in use as well, so the keys tell.
    bool activa() const { return v->bNuevaMesa->isEnabled() && v->bDivide->isEnabled(); }

    static void dibujo(const QString &nombre, QColor color)
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(color);
        // The fatal assertion requires a void function, and it ends this helper alone, not the
        // test that called it.
        ASSERT_TRUE(img.save(cRutaPrograma + QStringLiteral("imagenes/") + nombre, "BMP"));
    }

    // The colour of the picture a tariff button shows; invalid when it shows none.
    QColor dibujoDe(int tarifa) const
    {
        const QIcon icono = v->bTarifa(tarifa)->icon();
        if (icono.isNull())
            return {};
        // The test pictures are one solid colour, so a single inner pixel identifies which file
        // was loaded.
        return icono.pixmap(8, 8).toImage().pixelColor(4, 4);
    }

    sales::fKUZ *v = nullptr;
    QStringList avisos;
    // Unset means the password keypad is cancelled, which differs from a wrong password being
    // typed.
    std::optional<QString> clave;
    std::optional<int> eleccion;
    int teclados = 0;
    int selectores = 0;
};

// Matches the code panel's text, capturing the waiter's name ahead of two spaces and the version.
// For example, "Ana Pérez  v.1.2.3/Ini BBDD/id:7" captures "Ana Pérez"; the capture may be empty.
const QRegularExpression kLineaVersion(
    QStringLiteral("^(.*)  v\\.\\d+\\.\\d+\\.\\d+/Ini BBDD/id:7$"));

TEST_P(WaiterSelection, IdentificationByKeypadPickerOrCard)
{
    const QString erroneo = QStringLiteral("Código de Camarero Erróneo|No se encontro Camarero");
    const QString inexistente = QStringLiteral("Camarero Inexistente|Error Búsqueda");
    const QString password = QStringLiteral("Password erróneo...|Error");
    const QString tarjeta = QStringLiteral("Pase la Tarjeta de Camarero|Lectura de Tarjeta");
    struct Caso
    {
        const char *nombre;
        const char *previo; // waiter in place before the touch
        const char *tecleado; // the screen's keypad
        bool etiquetaNombre; // the name label touched instead of the code label
        std::optional<QString> clave; // typed on the password keypad; unset cancels it
        std::optional<int> eleccion; // chosen in the picker; unset cancels it
        const char *tarjeta; // lTarjeta
        const char *camarero; // cCamarero afterwards
        const char *nombreCamarero; // cCamareroNombre afterwards
        QStringList avisos;
        bool activa;
        bool releeMesas; // the open-tables list was read again
        const char *teclado; // the keypad afterwards
        const char *panel; // name in the written status-bar panel; nullptr: untouched
        int teclados;
        int selectores;
    };
    // A failed password ends differently by route. With 12 in place, typing 13 and cancelling the
    // password leaves no code, while choosing 13 in the picker and failing the password keeps 12.
    // The number typed is compared as a number, so 012 signs on 12. An empty keypad text opens the
    // picker, unless card mode answers first with its prompt.
    const Caso casos[] = {
        { "keypad 12", "", "12", false, {}, {}, "0", "12", "Ana Pérez", {}, true, true, "",
            "Ana Pérez", 0, 0 },
        { "keypad 012", "", "012", false, {}, {}, "0", "12", "Ana Pérez", {}, true, true, "",
            "Ana Pérez", 0, 0 },
        { "right password", "", "13", false, QStringLiteral("4321"), {}, "0", "13", "Luis Gómez",
            {}, true, true, "", "Luis Gómez", 1, 0 },
        { "wrong password", "", "13", false, QStringLiteral("1234"), {}, "0", "", "", { password },
            false, true, "", "Luis Gómez", 1, 0 },
        // Cancelled: the previous waiter is lost too, the empty password never matches.
        { "cancelled password", "12", "13", false, {}, {}, "0", "", "Ana Pérez", { password },
            false, false, "", "Luis Gómez", 1, 0 },
        // One code typed, one notice.
        { "unknown number", "12", "99", false, {}, {}, "0", "12", "Ana Pérez", { erroneo }, true,
            false, "", "", 0, 0 },
        { "unknown text", "12", "B", false, {}, {}, "0", "12", "Ana Pérez", { inexistente }, true,
            false, "", "", 0, 0 },
        { "current waiter", "12", "12", false, {}, {}, "0", "12", "Ana Pérez", {}, true, false,
            "12", nullptr, 0, 0 },
        { "name label", "", "12", true, {}, {}, "0", "12", "Ana Pérez", {}, true, true, "",
            "Ana Pérez", 0, 0 },
        { "card mode", "12", "14", false, {}, {}, "1", "12", "Ana Pérez", { tarjeta }, true, false,
            "14", nullptr, 0, 0 },
        { "card mode, name label", "", "", true, {}, {}, "1", "", "", { tarjeta }, false, false, "",
            nullptr, 0, 0 },
        { "picker cancelled", "12", "", false, {}, {}, "0", "12", "Ana Pérez", {}, true, false, "",
            "Ana Pérez", 0, 1 },
        { "picker, no password", "12", "", false, {}, 15, "0", "15", "Pedro Sanz", {}, true, true,
            "", "Pedro Sanz", 0, 1 },
        { "picker, right password", "", "", true, QStringLiteral("4321"), 13, "0", "13",
            "Luis Gómez", {}, true, true, "", "Luis Gómez", 1, 1 },
        { "picker, wrong password", "12", "", false, QStringLiteral("9"), 13, "0", "12",
            "Ana Pérez", { password }, true, false, "", "Ana Pérez", 1, 1 },
        { "picker with no waiter before", "", "", false, {}, {}, "0", "", "", {}, false, false, "",
            nullptr, 0, 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lTarjeta = QString::fromLatin1(c.tarjeta);
        const QString previo = QString::fromUtf8(c.previo);
        // The cases that have a previous waiter all use 12, hence the fixed name.
        camareroPrevio(previo, previo.isEmpty() ? QString() : QStringLiteral("Ana Pérez"));
        v->cPanta->setText(QString::fromUtf8(c.tecleado));
        // Left with a header and no rows after the previous waiter is in place, so rows found
        // later can come only from the touch itself.
        v->Data2->setRows({ QStringLiteral("Mesa") }, {});
        // A touch on the code label writes panel 2, and one on the name label writes panel 3. Both
        // are marked "antes" so that an untouched panel can be told from one written with an empty
        // name.
        const int panel = c.etiquetaNombre ? 3 : 2;
        v->StatusBar1->panel(2)->setText(QStringLiteral("antes"));
        v->StatusBar1->panel(3)->setText(QStringLiteral("antes"));
        clave = c.clave;
        eleccion = c.eleccion;

        if (c.etiquetaNombre)
            emit v->cCamareroNombre->clicked();
        else
            v->cCamarero_Click();

        EXPECT_EQ(v->cCamarero->caption(), QString::fromUtf8(c.camarero));
        EXPECT_EQ(v->cCamareroNombre->caption(), QString::fromUtf8(c.nombreCamarero));
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_EQ(activa(), c.activa);
        EXPECT_EQ(!v->Data2->isEmpty(), c.releeMesas);
        EXPECT_EQ(v->cPanta->text(), QString::fromUtf8(c.teclado));
        EXPECT_TRUE(v->cPass->caption().isEmpty()); // the password stays nowhere
        EXPECT_EQ(teclados, c.teclados);
        EXPECT_EQ(selectores, c.selectores);
        const QString escrito = v->StatusBar1->panel(panel)->text();
        const QString otro = v->StatusBar1->panel(panel == 2 ? 3 : 2)->text();
        // The panel belonging to the other label must keep its mark.
        EXPECT_EQ(otro, QStringLiteral("antes"));
        if (!c.panel) {
            EXPECT_EQ(escrito, QStringLiteral("antes"));
        } else if (panel == 3) {
            // Panel 3 holds the bare name, without the version text that follows it in panel 2.
            EXPECT_EQ(escrito, QString::fromUtf8(c.panel));
        } else {
            // For an unknown code the line is still written, with an empty name before the
            // version; the table expects "" there, not nullptr.
            const auto m = kLineaVersion.match(escrito);
            ASSERT_TRUE(m.hasMatch()) << escrito.toStdString();
            EXPECT_EQ(m.captured(1), QString::fromUtf8(c.panel));
        }
    }
}

TEST_P(WaiterSelection, TheWaiterLabelCaptionTouchesLikeTheCode)
{
    camareroPrevio(QString(), QString());
    v->cPanta->setText(QStringLiteral("12"));
    emit v->lCamarero->clicked();
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("12"));
    EXPECT_TRUE(kLineaVersion.match(v->StatusBar1->panel(2)->text()).hasMatch());

    // The other card-mode switch.
    Param.lTarjetaCamareroVornisk = QStringLiteral("1");
    v->cPanta->setText(QStringLiteral("14"));
    emit v->cCamarero->clicked();
    // The list has not been cleared since the start, so this also proves that the first touch
    // raised no notice.
    EXPECT_EQ(
        avisos, QStringList { QStringLiteral("Pase la Tarjeta de Camarero|Lectura de Tarjeta") });
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("12"));
    // Card mode leaves the typed code on the keypad instead of consuming it.
    EXPECT_EQ(v->cPanta->text(), QStringLiteral("14"));
}

// Whoever writes the code (a card, another window), the screen follows it.
TEST_P(WaiterSelection, ChangeOfCodeValidatesAndEnablesTheScreen)
{
    struct Caso
    {
        const char *escrito;
        const char *queda;
        QStringList avisos;
        bool activa;
        bool imprimir;
    };
    // The cases share one screen and run in order, each starting from the code the last one left.
    // Neighbouring values must differ, because writing the code already in place is ignored.
    // Unknown 99 is wiped with a notice, whereas the text x is wiped silently.
    const Caso casos[] = {
        { "12", "12", {}, true, true },
        { "0", "0", {}, false, false }, // the card prompt left without a card
        { "14", "14", {}, true, false }, // may not print the pre-bill
        { "13", "13", {}, true, true }, // a card signs on without the password
        { "", "", {}, false, false },
        { "99", "", { QStringLiteral("Código de Camarero Erróneo|No se encontro Camarero") }, false,
            false },
        { "x", "", {}, false, false },
    };
    // Starts from 15, which is not the first case's code, so that writing 12 counts as a change.
    camareroPrevio(QStringLiteral("15"), QString());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.escrito);
        avisos.clear();
        v->Data2->setRows({ QStringLiteral("Mesa") }, {});
        v->cCamarero->setCaption(QString::fromUtf8(c.escrito));
        EXPECT_EQ(v->cCamarero->caption(), QString::fromUtf8(c.queda));
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_EQ(activa(), c.activa);
        EXPECT_EQ(v->bImprimir->isEnabled(), c.imprimir);
        EXPECT_EQ(!v->Data2->isEmpty(), c.activa); // the open tables were read again
    }
    // Counted over the whole loop: writing 13 directly never asked for its password.
    EXPECT_EQ(teclados, 0);
}

TEST_P(WaiterSelection, WritingTheSameCodeAgainChangesNothing)
{
    camareroPrevio(QStringLiteral("12"), QStringLiteral("Ana Pérez"));
    // Emptied after the first write, so a second read of the tables would show up as rows.
    v->Data2->setRows({ QStringLiteral("Mesa") }, {});
    v->cCamarero->setCaption(QStringLiteral("12"));
    EXPECT_TRUE(v->Data2->isEmpty());
    // Emptied first, the same code is handled again.
    v->cCamarero->setCaption(QString());
    EXPECT_FALSE(activa());
    v->cCamarero->setCaption(QStringLiteral("12"));
    EXPECT_TRUE(activa());
    // Clearing the code reads no tables, as the empty case of the previous test shows, so these
    // rows come from writing 12 again.
    EXPECT_FALSE(v->Data2->isEmpty());
}

TEST_P(WaiterSelection, TariffButtonsFollowTheWaitersRight)
{
    const QColor rojo(Qt::red), azul(Qt::blue), verde(Qt::green), amarillo(Qt::yellow);
    ASSERT_TRUE(QDir().mkpath(cRutaPrograma + QStringLiteral("imagenes")));
    struct Caso
    {
        const char *nombre;
        const char *tecleado;
        const char *cambioTarifa;
        int pulsada; // tariff button pressed before, -1 none
        bool dibujos; // the picture files are there
        bool tarifas; // bTarifa(0) and bTarifa(1) enabled
        QColor dibujo0, dibujo1;
        bool imprimir;
    };
    // Each colour stands for one file. With the right, button 0 shows M.bmp (red) and button 1
    // shows T.bmp (blue). Without it, just the pressed button gets a picture: TarifaMAct.bmp
    // (yellow) on 0 or TarifaTAct.bmp (green) on 1. For waiter 15 with button 1 pressed, that
    // gives no picture on 0 and green on 1. When the right is not used, no picture is set even
    // though the files exist.
    const Caso casos[] = {
        { "may switch", "12", "1", -1, true, true, rojo, azul, true },
        { "may not, afternoon pressed", "15", "1", 1, true, false, {}, verde, true },
        { "may not, morning pressed", "15", "1", 0, true, false, amarillo, {}, true },
        { "may not, none pressed", "15", "1", -1, true, false, {}, {}, true },
        { "no pictures on disk", "12", "1", -1, false, true, {}, {}, true },
        { "no pictures on disk, may not", "15", "1", 1, false, false, {}, {}, true },
        // Not asked for: the tariffs are simply enabled with the screen.
        { "right not used", "15", "0", 1, true, true, {}, {}, true },
        { "pre-bill barred", "14", "0", -1, true, true, {}, {}, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes the whole pictures folder under cRutaPrograma, so files drawn for one case
        // cannot satisfy the next and the cases without pictures really find none.
        QDir(cRutaPrograma + QStringLiteral("imagenes")).removeRecursively();
        QDir().mkpath(cRutaPrograma + QStringLiteral("imagenes"));
        if (c.dibujos) {
            dibujo(QStringLiteral("M.bmp"), rojo);
            dibujo(QStringLiteral("T.bmp"), azul);
            dibujo(QStringLiteral("TarifaTAct.bmp"), verde);
            dibujo(QStringLiteral("TarifaMAct.bmp"), amarillo);
        }
        Param.lCambioTarifa = QString::fromLatin1(c.cambioTarifa);
        // No waiter is in place before the touch, so the typed code is a real change and the
        // rights are applied.
        camareroPrevio(QString(), QString());
        for (int i = 0; i < 3; ++i) {
            // Clears pictures left by the previous case, which would otherwise pass for ones set
            // by this touch. With `pulsada` at -1 no index matches, and all three buttons end up
            // released.
            v->bTarifa(i)->setIcon(QIcon());
            v->bTarifa(i)->setValue(i == c.pulsada);
        }
        v->bTarifa(2)->setEnabled(true);
        v->cPanta->setText(QString::fromUtf8(c.tecleado));
        v->cCamarero_Click();
        EXPECT_EQ(v->bTarifa(0)->isEnabled(), c.tarifas);
        EXPECT_EQ(v->bTarifa(1)->isEnabled(), c.tarifas);
        EXPECT_TRUE(v->bTarifa(2)->isEnabled()); // the third tariff is never the waiter's
        EXPECT_EQ(dibujoDe(0), c.dibujo0);
        EXPECT_EQ(dibujoDe(1), c.dibujo1);
        EXPECT_FALSE(dibujoDe(2).isValid());
        EXPECT_EQ(v->bImprimir->isEnabled(), c.imprimir);
        EXPECT_TRUE(avisos.isEmpty());
    }
}

// The picker left without a choice applies the rights of the waiter in place again.
TEST_P(WaiterSelection, CancelledPickerReappliesTheRightsOfTheWaiterInPlace)
{
    Param.lCambioTarifa = QStringLiteral("1");
    camareroPrevio(QStringLiteral("14"), QStringLiteral("Marta Gil"));
    // Both keys are set to the opposite of what 14 may do, after the previous waiter's rights were
    // applied. They can end up right only if the cancelled picker applies those rights again.
    v->bImprimir->setEnabled(true);
    v->bTarifa(0)->setEnabled(false);
    // An empty keypad text leads to the picker, and `eleccion` is unset here, so the script
    // cancels it.
    v->cPanta->clear();
    v->cCamarero_Click();
    EXPECT_EQ(selectores, 1);
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("14"));
    EXPECT_FALSE(v->bImprimir->isEnabled());
    EXPECT_TRUE(v->bTarifa(0)->isEnabled());
    EXPECT_EQ(kLineaVersion.match(v->StatusBar1->panel(2)->text()).captured(1),
        QStringLiteral("Marta Gil"));
}

// TEST_P bodies run only through an instantiation, so without this line none of the tests above
// would execute.
KUZ_INSTANTIATE_DB_TEST(WaiterSelection);

} // namespace
