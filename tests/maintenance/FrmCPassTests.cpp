// The password change dialog pressed as a person does: the current password checked against a
// stored hash or a text typed before, the repetition, the 4-character cut of the keypad, and
// what the record's window keeps (unchanged, new text, removed) and would store.
#include "maintenance/frmCPass.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace frm_cpass_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::ClaveEnEdicion;
using kuz::maintenance::frmCPass;
using Estado = kuz::maintenance::ClaveEnEdicion::Estado;

const QString kNoCoincideAnterior
    = QStringLiteral("Error de Password: El Password anterior no coincide...");
const QString kNoCoincideNueva
    = QStringLiteral("Error de Password: La nueva Password no coincide, repítala...");

class FrmCPass : public ::testing::Test
{
protected:
    void TearDown() override { Modal::script({}); }

    // Runs the dialog for `clave`: each keypad opening types the next of `tecleos`, each
    // Aceptar is pressed after the three boxes take `intentos` (old, new, repeated), and every
    // notice is recorded and closed. Cancelar when the tries run out.
    bool cambia(ClaveEnEdicion &clave, QList<QStringList> intentos, QStringList tecleos = {})
    {
        Modal::script([this, &intentos, &tecleos](QDialog &d) {
            if (test::tecleaSiEsTeclado(d, tecleos))
                return;
            if (auto *c = qobject_cast<frmCPass *>(&d)) {
                while (!intentos.isEmpty()) {
                    const QStringList t = intentos.takeFirst();
                    if (!t[0].isNull())
                        c->cPassAnt->setText(t[0]);
                    if (!t[1].isNull())
                        c->cPassNueva->setText(t[1]);
                    if (!t[2].isNull())
                        c->cPass2->setText(t[2]);
                    if (t.size() > 3)
                        c->bNum2->press(), c->bNum3->press();
                    c->bAceptar->press();
                    campos = { c->cPassAnt->text(), c->cPassNueva->text(), c->cPass2->text() };
                    if (c->result() == QDialog::Accepted)
                        return;
                }
                c->bCancelar->press();
                return;
            }
            avisos << test::textoDialogo(d);
            d.accept();
        });
        QLineEdit caja;
        const bool aceptado = maintenance::CambiaClave(nullptr, clave, QStringLiteral("7"), &caja);
        mostrada = caja.text();
        return aceptado;
    }

    QStringList avisos;
    QStringList campos;
    QString mostrada;
};

// Each way through Aceptar: what the window then keeps, shows and would store.
TEST_F(FrmCPass, TheOutcomesLeaveTheRecordsPasswordUnchangedNewOrRemoved)
{
    const QString hash = Crypto::hashPassword(QStringLiteral("1234"));
    struct Caso
    {
        const char *nombre;
        QVariant guardada;
        QList<QStringList> intentos;
        bool aceptado;
        Estado estado;
        QString nueva;
        QStringList avisos;
    };
    const QString nulo;
    const std::vector<Caso> casos = {
        { "the stored hash checked", hash, { { "1234", "42", "42" } }, true, Estado::Nueva, "42",
            {} },
        { "no password: the old box is ignored", QVariant(), { { "9999", "42", "42" } }, true,
            Estado::Nueva, "42", {} },
        { "a blank stored one is none", QVariant(QStringLiteral("   ")), { { "9999", "42", "42" } },
            true, Estado::Nueva, "42", {} },
        { "both new boxes empty remove it", hash, { { "1234", "", "" } }, true, Estado::Quitada, "",
            {} },
        { "case and length count", QVariant(QStringLiteral("")), { { "", "aB", "ab" } }, false,
            Estado::SinCambios, "", { kNoCoincideNueva } },
        { "a wrong old one, then the right one", hash,
            { { "4321", "42", "42" }, { "1234", nulo, nulo } }, true, Estado::Nueva, "42",
            { kNoCoincideAnterior } },
        { "the hash text itself is no password", hash, { { hash, "42", "42" } }, false,
            Estado::SinCambios, "", { kNoCoincideAnterior } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.clear();
        ClaveEnEdicion clave = ClaveEnEdicion::deFila(c.guardada);
        EXPECT_EQ(cambia(clave, c.intentos), c.aceptado);
        EXPECT_EQ(clave.estado, c.estado);
        EXPECT_EQ(clave.nueva, c.nueva);
        EXPECT_EQ(avisos, c.avisos);
        if (c.aceptado) {
            EXPECT_EQ(mostrada, c.nueva.isEmpty() ? QString() : QStringLiteral("****"));
        }
    }
}

// A refusal keeps the dialog open; what each leaves in the boxes differs.
TEST_F(FrmCPass, ARefusalKeepsTheDialogOpenWithTheBoxesThePasswordRulesSay)
{
    ClaveEnEdicion clave = ClaveEnEdicion::deFila(Crypto::hashPassword(QStringLiteral("1234")));
    EXPECT_FALSE(cambia(clave, { { "12", "55", "55" } }));
    EXPECT_EQ(campos, QStringList({ "12", "55", "55" }));
    EXPECT_FALSE(cambia(clave, { { "1234", "55", "56" } }));
    EXPECT_EQ(campos, QStringList({ "1234", "", "" }));
    EXPECT_EQ(avisos, QStringList({ kNoCoincideAnterior, kNoCoincideNueva }));
    EXPECT_EQ(clave.estado, Estado::SinCambios);
}

// A text set in the window and not yet saved is the current password for the next change,
// compared as typed.
TEST_F(FrmCPass, APasswordSetBeforeTheSaveIsTheOldOneComparedAsTyped)
{
    ClaveEnEdicion clave = ClaveEnEdicion::deFila(QVariant());
    ASSERT_TRUE(cambia(clave, { { "", "77", "77" } }));
    EXPECT_FALSE(cambia(clave, { { "78", "11", "11" } }));
    EXPECT_EQ(avisos, QStringList({ kNoCoincideAnterior }));
    EXPECT_TRUE(cambia(clave, { { "77", "11", "11" } }));
    EXPECT_EQ(clave.nueva, QStringLiteral("11"));
}

// The keypad may type more than the box takes: the password is its first four characters.
TEST_F(FrmCPass, AKeypadEntryIsCutToFourCharacters)
{
    ClaveEnEdicion clave = ClaveEnEdicion::deFila(QVariant());
    ASSERT_TRUE(cambia(clave, { { "", "", "", "keypad" } }, { "123456", "1234" }));
    EXPECT_EQ(clave.nueva, QStringLiteral("1234"));
    frmCPass d;
    d.cPassNueva->setText(QStringLiteral("98765"));
    EXPECT_EQ(d.cPassNueva->text(), QStringLiteral("9876"));
    EXPECT_EQ(d.cPassNueva->echoMode(), QLineEdit::Password);
}

// What a save writes for each state: the column left alone, a hash of the text, Null.
TEST_F(FrmCPass, TheValueToStoreIsNothingAHashOrNull)
{
    const QString hash = Crypto::hashPassword(QStringLiteral("1234"));
    ClaveEnEdicion clave = ClaveEnEdicion::deFila(hash);
    EXPECT_FALSE(clave.paraGuardar().has_value());
    EXPECT_EQ(clave.mostrada(), QStringLiteral("****"));
    EXPECT_EQ(ClaveEnEdicion::deFila(QVariant()).mostrada(), QString());

    clave.estado = Estado::Nueva;
    clave.nueva = QStringLiteral("0042");
    const auto nueva = clave.paraGuardar();
    ASSERT_TRUE(nueva.has_value());
    EXPECT_TRUE(Crypto::verifyPassword(nueva->toString(), QStringLiteral("0042")));
    EXPECT_FALSE(Crypto::verifyPassword(nueva->toString(), QStringLiteral("42")));

    clave.estado = Estado::Quitada;
    clave.nueva.clear();
    ASSERT_TRUE(clave.paraGuardar().has_value());
    EXPECT_TRUE(clave.paraGuardar()->isNull());
}

TEST_F(FrmCPass, Screenshots)
{
    frmCPass d;
    d.cPassAnt->setText(QStringLiteral("12"));
    for (const QSize &s : { QSize(1024, 768), QSize(1920, 1080) })
        EXPECT_TRUE(test::guardaEnPantalla(
            d, QStringLiteral("frmCPass-%1x%2").arg(s.width()).arg(s.height()), s));
}

} // namespace frm_cpass_tests
