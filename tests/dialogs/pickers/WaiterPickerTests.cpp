/*
 * Tests the two ways of naming a waiter, passing a card through the reader and picking from the
 * department's staff, by what each one leaves in the caller's control. SetUp creates the tables,
 * staff and cards and sets the sales screen to department 1. A test then opens a dialog through
 * pasaTarjeta or abreCama, or by hand, with its action placed in the shared m_guion. That script
 * runs the action while the dialog is open, answers the password keypad and collects the warnings,
 * so its records must be emptied between cases that check them.
 */
#include "PickerSupport.h"

#include "dialogs/FrmTarjCam.h"
#include "dialogs/frmCama.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"

using namespace kuz;
using namespace kuz::platform;
using kuz::dialogs::frmCama;
using kuz::dialogs::FrmTarjCam;
using kuz::test::pickers::Guion;
using kuz::test::pickers::PickerCaller;

namespace {

class WaiterDialogs : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::pickers::creaTablas(db(), [this](const QString &s) { sql(s); });
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Bar');\n"
            "INSERT INTO TarjetasCamarero (IdTarjeta, IdCamarero) VALUES (507263, 12), (7263, "
            "34);"
            // The holder of the second card works in the bar; the sales screen checks him.
            "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES (34, 'Iker', 2);"));
        // Staff of department 1: 11 to 16; 17 works in the bar.
        const char *nombres[] = { "Ana", "Luis", "Marta", "Pedro", "Rosa", "Juan", "Eva" };
        // Codes run from 11, so i = 1 is waiter 12 with the hashed password 4321, i = 2 is waiter
        // 13 with three blanks, and i = 6 is waiter 17 in department 2. The others get a Null
        // password. Rows and expected codes in the tests below rest on this numbering.
        for (int i = 0; i < 7; ++i)
            db().exec(
                QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto, Clave) "
                               "VALUES (?, ?, ?, ?)"),
                { 11 + i, QString::fromUtf8(nombres[i]), i == 6 ? 2 : 1,
                    i == 1       ? QVariant(Crypto::hashPassword(QStringLiteral("4321")))
                        : i == 2 ? QVariant(QStringLiteral("   "))
                                 : QVariant(QMetaType::fromType<QString>()) });
        ventas()->cCodDpto->setCaption(QStringLiteral("1"));
    }

    sales::fKUZ *ventas() { return Forms::get<sales::fKUZ>(); }

    void configura(const QVariant &inicio, const QVariant &fin, const QVariant &longitud)
    {
        // Leaves a single configuration row, so a second call within a test replaces the set-up
        // instead of adding to it.
        sql(QStringLiteral("DELETE FROM Configuracion;"));
        db().exec(QStringLiteral("INSERT INTO Configuracion (ChrInicioTarjCamarero, "
                                 "ChrFinTarjCamarero, LongTarjCamarero) VALUES (?, ?, ?)"),
            { inicio, fin, longitud });
    }

    // Opens the card prompt from the sales screen and passes `lectura` through the reader.
    bool pasaTarjeta(const QString &lectura, bool salir = false)
    {
        bool abierto = false;
        // The action holds references to locals of this call and stays in m_guion after it
        // returns. Every opening must therefore install its own action first, as abreCama and the
        // tests do.
        m_guion.accion = [&](QDialog &d) {
            auto &p = static_cast<FrmTarjCam &>(d);
            QTest::keyClicks(p.txtLectura, lectura);
            if (salir && p.isVisible())
                p.bSalir->press();
            // Read before the reject below, so the result tells whether the reading itself, or
            // bSalir when asked for, closed the prompt. A prompt still open is then rejected to
            // let Modal::run finish.
            abierto = p.isVisible();
            if (abierto)
                p.reject();
        };
        m_guion.instala();
        auto *p = Forms::get<FrmTarjCam>();
        p->frm = ventas();
        p->oControl = ventas()->cCamarero;
        Modal::run(*p);
        return abierto;
    }

    void abreCama(QWidget *caller, QWidget *target, std::function<void(frmCama &)> accion)
    {
        m_guion.accion = [accion](QDialog &d) { accion(static_cast<frmCama &>(d)); };
        m_guion.instala();
        auto *p = Forms::get<frmCama>();
        p->frm = caller;
        p->oControl = target;
        Modal::run(*p);
    }

    Guion m_guion;
};

TEST_P(WaiterDialogs, CardPromptWritesTheHolderOfTheCardRead)
{
    struct Caso
    {
        const char *lectura;
        const char *camarero;
        bool aviso;
    };
    // For "507263?" dropping the first character leaves 07263, which matches the card stored as
    // 7263, held by waiter 34. With the leading ";" the full 507263 is read and gives waiter 12.
    // The two failing readings also close the prompt, but with a warning and an empty caption.
    const Caso casos[] = {
        { ";507263?", "12", false },
        { "507263?", "34", false }, // the first character is always skipped: card 07263
        { ";507263123?", "12", false }, // characters beyond the length are ignored
        { ";999999?", "", true }, // no such card
        { ";ABCDEF?", "", true }, // not a card number at all
    };
    // 59 and 63 are the character codes of ";" and "?", which frame the readings; 6 is the length
    // of the card number.
    configura(59, 63, 6);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lectura);
        // A value no case expects, so an empty caption after a failed reading shows that it was
        // cleared, not left untouched.
        ventas()->cCamarero->setCaption(QStringLiteral("x"));
        m_guion.avisos.clear();
        EXPECT_FALSE(pasaTarjeta(QString::fromUtf8(c.lectura)));
        EXPECT_EQ(ventas()->cCamarero->caption(), QString::fromUtf8(c.camarero));
        EXPECT_EQ(m_guion.avisos,
            c.aviso ? QStringList { QStringLiteral("Código de Camarero Erróneo") } : QStringList());
    }
}

TEST_P(WaiterDialogs, CardPromptWithoutCompleteSetUpOnlyLeavesThroughFinalizar)
{
    // With a Null length the end of a card number cannot be told, so the reading stays in the box
    // and the prompt stays open.
    configura(59, 63, QVariant(QMetaType::fromType<int>()));
    ventas()->cCamarero->setCaption(QString());
    bool abierto = false;
    m_guion.accion = [&](QDialog &d) {
        auto &p = static_cast<FrmTarjCam &>(d);
        QTest::keyClicks(p.txtLectura, QStringLiteral(";507263?"));
        abierto = p.isVisible();
        EXPECT_EQ(p.Tarjeta, QStringLiteral(";507263?"));
        EXPECT_EQ(p.txtLectura->text().size(), 8); // shown as stars
        EXPECT_EQ(p.txtLectura->echoMode(), QLineEdit::Password);
        test::pickers::fotografia(p, QStringLiteral("FrmTarjCam"));
        p.bSalir->press();
    };
    m_guion.instala();
    auto *p = Forms::get<FrmTarjCam>();
    p->frm = ventas();
    p->oControl = ventas()->cCamarero;
    Modal::run(*p);
    EXPECT_TRUE(abierto);
    // Leaving through the button writes "0", unlike a wrong card, which writes an empty text.
    EXPECT_EQ(ventas()->cCamarero->caption(), QStringLiteral("0"));

    // Set up afterwards: the next opening reads the configuration again.
    configura(59, 63, 6);
    EXPECT_FALSE(pasaTarjeta(QStringLiteral(";507263?")));
    EXPECT_EQ(ventas()->cCamarero->caption(), QStringLiteral("12"));
}

TEST_P(WaiterDialogs, WaiterPickerListsTheSalesDepartmentAndStartsOnTheCurrentWaiter)
{
    struct Caso
    {
        const char *llamador;
        const char *actual;
        int fila;
    };
    // The row is the code less 11: waiter 14 is on row 3 and 13 on row 2. No current waiter starts
    // on row 0, while 17 works in the other department, is not listed and so leaves no row
    // current.
    const Caso casos[] = { { "fKUZ", "14", 3 }, { "fKUZ", "", 0 }, { "fKUZ", "17", -1 },
        { "frmMesa", "13", 2 }, { "frmMesa", "", 0 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.llamador) + " " + c.actual);
        PickerCaller mesa(QStringLiteral("frmMesa"), { { "cCamarero", PickerCaller::Text } });
        const bool esVentas = QLatin1String(c.llamador) == QLatin1String("fKUZ");
        QWidget *caller = esVentas ? static_cast<QWidget *>(ventas()) : &mesa;
        QWidget *target = esVentas ? static_cast<QWidget *>(ventas()->cCamarero)
                                   : mesa.field(QStringLiteral("cCamarero"));
        // The target is a label on the sales screen and a text box for frmMesa, so it is set and
        // read through the helpers that handle both.
        setControlValue(target, QString::fromUtf8(c.actual));
        ventas()->Timer2->setEnabled(true);
        abreCama(caller, target, [&](frmCama &p) {
            std::vector<int> codigos;
            for (const auto &f : p.filas())
                codigos.push_back(f.IdCodPersonal);
            EXPECT_EQ(codigos, (std::vector<int> { 11, 12, 13, 14, 15, 16 }));
            EXPECT_EQ(p.dxDBGrid1->current(), c.fila);
            EXPECT_FALSE(ventas()->Timer2->enabled());
            p.bCancelar->press();
        });
        EXPECT_EQ(controlValue(target), QString::fromUtf8(c.actual)); // cancel writes nothing
    }
}

TEST_P(WaiterDialogs, WaiterPickerRowButtons)
{
    abreCama(ventas(), ventas()->cCamarero, [](frmCama &p) {
        for (int i = 0; i < 4; ++i)
            p.bAbajoM->press();
        EXPECT_EQ(p.dxDBGrid1->current(), 4);
        p.bArribaM->press(); // from the fifth row straight to the first
        EXPECT_EQ(p.dxDBGrid1->current(), 0);
        // Nine steps down from row 0 stop on row 5, the last of the six, without wrapping round.
        // OK then takes waiter 16, who has no password.
        for (int i = 0; i < 9; ++i)
            p.bAbajoM->press();
        EXPECT_EQ(p.dxDBGrid1->current(), 5);
        test::pickers::fotografia(p, QStringLiteral("frmCama"));
        p.bAceptar->press();
    });
    EXPECT_EQ(ventas()->cCamarero->caption(), QStringLiteral("16"));

    // A department without staff: both buttons off, OK writes nothing.
    ventas()->cCodDpto->setCaption(QStringLiteral("3"));
    abreCama(ventas(), ventas()->cCamarero, [](frmCama &p) {
        EXPECT_TRUE(p.filas().empty());
        EXPECT_FALSE(p.bArribaM->isEnabled());
        EXPECT_FALSE(p.bAbajoM->isEnabled());
        // Called directly because the disabled buttons would not pass a press on: the methods
        // themselves must cope with an empty list.
        p.arriba();
        p.abajo();
        p.bAceptar->press();
    });
    EXPECT_EQ(ventas()->cCamarero->caption(), QStringLiteral("16"));
}

TEST_P(WaiterDialogs, WaiterPickerAsksThePasswordOfThoseWhoHaveOne)
{
    struct Caso
    {
        const char *llamador;
        int codigo;
        std::optional<QString> tecleado;
        bool teclado;
        const char *resultado;
    };
    // An empty result stands for a refused choice: nothing written, the picker still open and the
    // password warning shown. Cancelling the keypad counts as a wrong password here. Waiter 13's
    // blanks count as none, so no keypad appears for him.
    const Caso casos[] = {
        { "fKUZ", 11, std::nullopt, false, "11" }, // no password
        { "fKUZ", 13, std::nullopt, false, "13" }, // blanks only: no password
        { "fKUZ", 12, QStringLiteral("4321"), true, "12" },
        { "fKUZ", 12, QStringLiteral("1234"), true, "" }, // wrong: nothing written
        { "fKUZ", 12, std::nullopt, true, "" }, // keypad cancelled
        { "frmMesa", 12, QStringLiteral("4321"), true, "12" }, // into the text box
        { "frmCopP", 15, std::nullopt, false, "15" }, // any other caller: caption
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.llamador) + " " + std::to_string(c.codigo));
        PickerCaller otro(QString::fromUtf8(c.llamador),
            { { "cCamarero",
                QLatin1String(c.llamador) == QLatin1String("frmMesa") ? PickerCaller::Text
                                                                      : PickerCaller::Caption } });
        const bool esVentas = QLatin1String(c.llamador) == QLatin1String("fKUZ");
        QWidget *caller = esVentas ? static_cast<QWidget *>(ventas()) : &otro;
        QWidget *target = esVentas ? static_cast<QWidget *>(ventas()->cCamarero)
                                   : otro.field(QStringLiteral("cCamarero"));
        setControlValue(target, QString());
        // Drops the warnings and keypad count of the case before. It has to come before clave is
        // set and before abreCama installs the script, or it would wipe them.
        m_guion = Guion();
        m_guion.clave = c.tecleado;
        const bool erroneo = QString::fromUtf8(c.resultado).isEmpty();
        bool abierto = false;
        abreCama(caller, target, [&](frmCama &p) {
            // Codes start at 11 on row 0, so waiter 12 is on row 1.
            p.dxDBGrid1->moveTo(c.codigo - 11);
            p.bAceptar->press();
            // A wrong password leaves the picker open on the same row for another try.
            abierto = p.isVisible();
            // The typed password must not remain in the box, whether it was accepted or refused.
            EXPECT_TRUE(p.cPass->text().isEmpty());
            if (abierto) {
                EXPECT_EQ(p.dxDBGrid1->current(), c.codigo - 11);
                p.bCancelar->press();
            }
        });
        EXPECT_EQ(abierto, erroneo);
        // The keypad opens once for a waiter with a password, also when the answer is wrong: the
        // picker does not ask again by itself.
        EXPECT_EQ(m_guion.teclados, c.teclado ? 1 : 0);
        EXPECT_EQ(controlValue(target), QString::fromUtf8(c.resultado));
        EXPECT_EQ(m_guion.avisos,
            QString::fromUtf8(c.resultado).isEmpty()
                ? QStringList { QStringLiteral("Password erróneo...") }
                : QStringList());
    }
}

KUZ_INSTANTIATE_DB_TEST(WaiterDialogs);

} // namespace
