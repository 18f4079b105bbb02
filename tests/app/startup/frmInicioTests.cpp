/*
 * Drives the login window with real key and button presses and checks what follows: the main
 * window opens, a message box appears, or the process is asked to end. Each database test builds a
 * Sesion first, which answers and records the boxes and the exit code, and only then shows the
 * window through abre(). The users come from the rows SetUp inserts, so the expected results
 * depend on the passwords and levels given there. The last test needs no database and checks the
 * window's shape, size and picture.
 */
#include "support/Pantallazo.h"

#include "app/main/MenuPrin.h"
#include "app/startup/Main.h"
#include "app/startup/frmInicio.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kuz {
namespace {

using namespace platform;
using app::frmInicio;

struct Mensaje
{
    QString texto;
    QString titulo;
};

// Answers and records the message boxes, and the end of the process.
class Sesion
{
public:
    Sesion()
    {
        // Keeps the exit code for the test to compare. While salida is empty, nothing has asked
        // for the program to end.
        common::setExitHook([this](int codigo) { salida = codigo; });
        Modal::script([this](QDialog &d) {
            // A box other than QMessageBox fails the test but is accepted all the same, so the
            // modal call returns and the test can finish.
            if (auto *box = qobject_cast<QMessageBox *>(&d))
                mensajes.push_back({ box->text(), box->windowTitle() });
            else
                ADD_FAILURE() << "ventana inesperada " << d.objectName().toStdString();
            d.accept();
        });
    }
    ~Sesion()
    {
        // Both callbacks hold a pointer to this object. They are removed here because a later
        // dialog or exit would otherwise write into a destroyed Sesion.
        common::setExitHook({});
        Modal::script({});
    }
    std::optional<int> salida;
    std::vector<Mensaje> mensajes;
};

class Login : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses db().
        if (IsSkipped())
            return;
        // One hash per password for the whole suite: hashing is slow on purpose.
        static const QString clave = Crypto::hashPassword(QStringLiteral("clave"));
        static const QString apostrofo = Crypto::hashPassword(QStringLiteral("o'k"));
        static const QString uno = Crypto::hashPassword(QStringLiteral("uno"));
        static const QString dos = Crypto::hashPassword(QStringLiteral("dos"));
        const struct
        {
            const char *usuario;
            QString password;
            // A QVariant, so that a row can hold Null. The cases below expect administrator mode
            // for 51 and 90 but not for 50, 10 or Null, which puts the limit just above 50.
            QVariant nivel;
        } filas[] = {
            { "ana", clave, 50 },
            { "luis", clave, 51 },
            { "nulo", clave, QVariant() },
            { "O'Brien", apostrofo, 10 },
            { "clara", QStringLiteral("secreta"), 99 }, // stored in the clear: never verifies
            { "dup", uno, 10 },
            { "dup", dos, 90 },
        };
        // The login opens only when the start-up asks for it; the main window then keeps
        // the administrator mode it grants.
        terminal::Param.lPedirUserArranque = 1;
        for (const auto &f : filas)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Password, Nivel) "
                                                 "VALUES (?, ?, ?)"),
                                { QString::fromUtf8(f.usuario), f.password, f.nivel })
                            .ok());
    }

    frmInicio *abre()
    {
        auto *login = Forms::get<frmInicio>();
        login->showForm();
        return login;
    }
};

TEST_P(Login, NameAndPasswordOpenTheMainWindow)
{
    const struct
    {
        const char *usuario;
        const char *password;
        bool entra;
        bool administrador;
    } casos[] = {
        { "ana", "clave", true, false }, // Nivel 50
        { "luis", "clave", true, true }, // Nivel 51
        { "nulo", "clave", true, false }, // Nivel Null
        { "O'Brien", "o'k", true, false },
        { "dup", "dos", true, true }, // the first row that verifies counts
        { "dup", "uno", true, false },
        { "ana", "Clave", false, false },
        { "Ana", "clave", false, false }, // letter case counts in the name
        { "ana ", "clave", false, false }, // no trimming
        { "nadie", "clave", false, false },
        { "clara", "secreta", false, false },
        { "", "clave", false, false },
        { "ana", "", false, false },
        { "' OR '1'='1", "' OR '1'='1", false, false },
    };
    for (const auto &c : casos) {
        const std::string caso = std::string(c.usuario) + "/" + c.password;
        // Starts from the opposite of the expected value, so the later check proves that the login
        // wrote the flag. For "luis" it starts false and must turn true; for "ana" it starts true
        // and must turn false.
        terminal::lAdministrador = !c.administrador;
        // Made inside the loop, so each case starts with no messages and no exit code, and before
        // the button press that may open a box.
        Sesion s;
        auto *login = abre();
        QTest::keyClicks(login->txtUserName, QString::fromUtf8(c.usuario));
        QTest::keyClicks(login->txtPassword, QString::fromUtf8(c.password));
        login->bAceptar->press();
        EXPECT_FALSE(s.salida.has_value()) << caso;
        if (c.entra) {
            EXPECT_TRUE(s.mensajes.empty()) << caso;
            ASSERT_TRUE(Forms::loaded<app::MenuPrin>()) << caso;
            EXPECT_TRUE(Forms::get<app::MenuPrin>()->isVisible()) << caso;
            EXPECT_FALSE(login->isVisible()) << caso;
            EXPECT_TRUE(Forms::loaded<frmInicio>()) << caso; // hidden, not unloaded
            EXPECT_EQ(terminal::lAdministrador, c.administrador) << caso;
        } else {
            // ASSERT and not EXPECT, because the next lines read element 0.
            ASSERT_EQ(s.mensajes.size(), 1u) << caso;
            EXPECT_EQ(s.mensajes[0].texto,
                QStringLiteral("La contraseña no es válida. Vuelva a intentarlo"));
            EXPECT_EQ(s.mensajes[0].titulo, QStringLiteral("Inicio de sesión"));
            EXPECT_FALSE(Forms::loaded<app::MenuPrin>()) << caso;
            EXPECT_TRUE(login->isVisible()) << caso;
            EXPECT_EQ(login->focusWidget(), login->txtPassword) << caso;
            EXPECT_EQ(login->txtPassword->text(), QString::fromUtf8(c.password)) << caso;
        }
        // The next case has to start with neither window loaded: a MenuPrin left by an accepted
        // login would break the check that a refused one opens nothing.
        Forms::unloadAll();
    }
}

TEST_P(Login, EnterMovesOnThenChecksOnceAndTriesAreUnlimited)
{
    Sesion s;
    auto *login = abre();
    EXPECT_EQ(login->focusWidget(), login->txtUserName);
    QTest::keyClicks(login->txtUserName, QStringLiteral("luis"));
    QTest::keyClick(login->txtUserName, Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), login->txtPassword);
    EXPECT_TRUE(s.mensajes.empty());
    for (int intento = 0; intento < 3; ++intento) {
        QTest::keyClicks(login->txtPassword, QStringLiteral("x"));
        QTest::keyClick(login->txtPassword, Qt::Key_Return);
        // One more message for each Return. A key that both ran the check and pressed a default
        // button would add two.
        EXPECT_EQ(s.mensajes.size(), size_t(intento + 1));
        // A refused password stays in the field, so the keys add up: after the third try it holds
        // "xxx".
        EXPECT_EQ(login->txtPassword->text(), QString(intento + 1, u'x'));
    }
    // Without this the field would hold "xxxclave".
    login->txtPassword->clear();
    QTest::keyClicks(login->txtPassword, QStringLiteral("clave"));
    // Key_Enter is the key of the numeric keypad, Key_Return the main one. Both have to run the
    // check.
    QTest::keyClick(login->txtPassword, Qt::Key_Enter);
    EXPECT_EQ(s.mensajes.size(), 3u);
    EXPECT_TRUE(Forms::get<app::MenuPrin>()->isVisible());
    EXPECT_TRUE(terminal::lAdministrador);
    // Escape is not a way out of the login.
    Forms::unload<app::MenuPrin>();
    login = abre();
    // QDialog rejects itself on Escape by default, which would hide the window.
    QTest::keyClick(login, Qt::Key_Escape);
    EXPECT_TRUE(login->isVisible());
}

TEST_P(Login, CancelClosesTheConnectionAndEndsTheProgram)
{
    Sesion s;
    auto *login = abre();
    QTest::keyClicks(login->txtUserName, QStringLiteral("luis"));
    login->bCancelar->press();
    // An empty optional is not equal to 0, so this also proves that the end was asked for.
    EXPECT_EQ(s.salida, 0);
    EXPECT_FALSE(terminal::ConexionBD().isOpen());
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(Forms::loaded<app::MenuPrin>());
    EXPECT_TRUE(s.mensajes.empty());
}

TEST_P(Login, ADatabaseFailureEndsTheProgramAndLogsNoPassword)
{
    sql(QStringLiteral("DROP TABLE Usuarios"));
    // Static because a Qt message handler is a plain function pointer: the lambda can capture
    // nothing and reaches only static data. It is cleared as the test runs once per parameter.
    static QStringList registro;
    registro.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { registro << m; });
    Sesion s;
    auto *login = abre();
    QTest::keyClicks(login->txtUserName, QStringLiteral("luis"));
    QTest::keyClicks(login->txtPassword, QStringLiteral("clave-secreta-77"));
    login->bAceptar->press();
    qInstallMessageHandler(anterior);
    EXPECT_EQ(s.salida, app::kSalidaBaseDatos);
    EXPECT_TRUE(s.mensajes.empty());
    EXPECT_FALSE(Forms::loaded<app::MenuPrin>());
    const QString todo = registro.join(u'\n');
    // Proves that the failure was logged. On an empty log the password check below would pass
    // without meaning anything.
    EXPECT_TRUE(todo.contains(QStringLiteral("Usuarios"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("clave-secreta-77")));
}

KUZ_INSTANTIATE_DB_TEST(Login);

// The window is cut to its picture: white is left out, the controls stay inside.
TEST(LoginWindow, ShapedBorderlessAndCentred)
{
    auto *login = Forms::get<frmInicio>();
    EXPECT_TRUE(login->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(login->size(), login->fondo().size());
    EXPECT_EQ(login->size(), QSize(415, 138));
    const QRegion forma = login->mask();
    // An empty region contains no point, so the corner checks below would pass on a window that
    // has no mask.
    ASSERT_FALSE(forma.isEmpty());
    for (const QPoint esquina : { QPoint(0, 0), QPoint(login->width() - 1, 0),
             QPoint(0, login->height() - 1), QPoint(login->width() - 1, login->height() - 1) })
        EXPECT_FALSE(forma.contains(esquina));
    const QWidget *controles[] = { login->Label1, login->Label2, login->txtUserName,
        login->txtPassword, login->bAceptar, login->bCancelar };
    // Taking the mask away from a control's rectangle leaves the part that would be cut off, so
    // nothing may remain.
    for (const QWidget *w : controles)
        EXPECT_TRUE((QRegion(w->geometry()) - forma).isEmpty()) << w->objectName().toStdString();
    EXPECT_EQ(login->txtUserName->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_EQ(login->txtPassword->echoMode(), QLineEdit::Password);

    login->showForm();
    QTest::keyClicks(login->txtUserName, QStringLiteral("admin"));
    QTest::keyClicks(login->txtPassword, QStringLiteral("1111"));
    EXPECT_TRUE(test::guardaEnPantalla(*login, QStringLiteral("frmInicio")));
}

} // namespace
} // namespace kuz
