/*
 * Loads the demo site and checks two back-office accounts: the password column must hold a hash,
 * and login must accept the account's own password and refuse another.
 */
#include "data/lookups/Usuarios.h"
#include "platform/core/Crypto.h"
#include "support/DbFixture.h"

using namespace kuz;
using namespace kuz::data;
using platform::Crypto;

namespace {

class UsuariosDemo : public test::DbTest
{
};

// The demo's back-office users keep only salted hashes, and their passwords still let them in.
TEST_P(UsuariosDemo, PasswordsAreStoredAsHashesOnly)
{
    loadDemo();
    const struct
    {
        const char *usuario;
        const char *password;
        bool administrador;
    } demo[] = { { "admin", "1111", true }, { "caja", "2222", false } };
    for (const auto &u : demo) {
        const QString usuario = QString::fromLatin1(u.usuario);
        const QString password = QString::fromLatin1(u.password);
        auto guardada = db().scalar(
            QStringLiteral("SELECT Password FROM Usuarios WHERE Usuario = ?"), { usuario });
        ASSERT_TRUE(guardada.ok()) << guardada.error().toStdString();
        EXPECT_FALSE(guardada->toString().contains(password)) << u.usuario;
        EXPECT_TRUE(Crypto::isPasswordHash(guardada->toString())) << u.usuario;

        auto valido = ValidaUsuario(usuario, password);
        ASSERT_TRUE(valido.ok()) << valido.error().toStdString();
        // A refused login is a successful read with an empty optional, so presence is asserted
        // before the user is dereferenced for the administrator flag.
        ASSERT_TRUE(valido->has_value()) << u.usuario;
        EXPECT_EQ((*valido)->administrador(), u.administrador) << u.usuario;
        // The wrong password tried is the other account's real one, so a lookup that matched the
        // password without tying it to the user would be caught here.
        auto otro = ValidaUsuario(usuario,
            password == QLatin1String("1111") ? QStringLiteral("2222") : QStringLiteral("1111"));
        ASSERT_TRUE(otro.ok());
        EXPECT_FALSE(otro->has_value()) << u.usuario;
    }
}

KUZ_INSTANTIATE_DB_TEST(UsuariosDemo);

} // namespace
