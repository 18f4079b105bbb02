#include "maintenance/frmCPass.h"

#include "common/Avisos.h"
#include "dialogs/frmDptos.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

#include <QLineEdit>

namespace kuz::maintenance {

using namespace platform;

namespace {

constexpr int kLargoClave = 4;

// A blank stored password is none, as the staff picker reads it.
bool hayTexto(const QVariant &v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

} // namespace

ClaveEnEdicion ClaveEnEdicion::deFila(const QVariant &clave)
{
    ClaveEnEdicion c;
    c.guardada = clave;
    return c;
}

bool ClaveEnEdicion::tieneClave() const
{
    switch (estado) {
    case Estado::SinCambios:
        return hayTexto(guardada);
    case Estado::Nueva:
        return !nueva.isEmpty();
    case Estado::Quitada:
        return false;
    }
    return false;
}

QString ClaveEnEdicion::mostrada() const
{
    return tieneClave() ? QStringLiteral("****") : QString();
}

std::optional<QVariant> ClaveEnEdicion::paraGuardar() const
{
    switch (estado) {
    case Estado::SinCambios:
        return std::nullopt;
    case Estado::Nueva:
        if (nueva.isEmpty())
            return QVariant();
        return QVariant(Crypto::hashPassword(nueva));
    case Estado::Quitada:
        return QVariant();
    }
    return std::nullopt;
}

QString ClaveEnEdicion::actual() const
{
    switch (estado) {
    case Estado::SinCambios:
        return hayTexto(guardada) ? guardada.toString() : QString();
    case Estado::Nueva:
        return nueva;
    case Estado::Quitada:
        return {};
    }
    return {};
}

bool ClaveEnEdicion::actualCifrada() const
{
    return estado == Estado::SinCambios && hayTexto(guardada);
}

frmCPass::frmCPass()
    : Form(QStringLiteral("frmCPass"))
{
    setWindowTitle(QStringLiteral("Cambio de Password"));
    setSizeTwips(5400, 4500);

    auto fila = [this](const char *rotulo, const char *nombreRotulo, const char *campo,
                    const char *boton, int top, Label *&l, TextField *&t, TouchButton *&b) {
        l = new Label(QString::fromLatin1(nombreRotulo), this);
        l->setCaption(QString::fromUtf8(rotulo));
        placeTwips(l, 360, top, 3000, 300);
        t = new TextField(QString::fromLatin1(campo), this);
        t->setEchoMode(QLineEdit::Password);
        t->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        t->setMaxLength(kLargoClave);
        placeTwips(t, 360, top + 330, 3000, 480);
        b = new TouchButton(QString::fromLatin1(boton), QStringLiteral("123"), this);
        placeTwips(b, 3540, top + 270, 1440, 600);
        connect(b, &TouchButton::activated, this, [this, t] { teclado(t); });
    };
    fila("Password Anterior", "lAnt", "cPassAnt", "bNum", 180, lAnt, cPassAnt, bNum);
    fila("Nueva Password", "lNueva", "cPassNueva", "bNum2", 1200, lNueva, cPassNueva, bNum2);
    fila("Repita Password", "lRepite", "cPass2", "bNum3", 2220, lRepite, cPass2, bNum3);

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 360, 3480, 2160, 660);
    connect(bAceptar, &TouchButton::activated, this, &frmCPass::bAceptar_Click);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 2820, 3480, 2160, 660);
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);

    centreOnScreen();
}

void frmCPass::teclado(TextField *campo)
{
    dialogs::PideClaveTeclado(this, campo);
    // The keypad writes past the box's limit: only the first characters count.
    if (campo->text().size() > kLargoClave)
        campo->setText(campo->text().left(kLargoClave));
}

void frmCPass::bAceptar_Click()
{
    const QString titulo = QStringLiteral("Error de Password");
    if (!cClave.isEmpty()) {
        const bool coincide = lClaveCifrada ? Crypto::verifyPassword(cClave, cPassAnt->text())
                                            : cPassAnt->text() == cClave;
        if (!coincide) {
            common::MuestraAviso(QStringLiteral("El Password anterior no coincide..."), titulo,
                QStringLiteral("Falso"));
            return;
        }
    }
    if (cPass2->text() != cPassNueva->text()) {
        common::MuestraAviso(QStringLiteral("La nueva Password no coincide, repítala..."), titulo,
            QStringLiteral("Falso"));
        cPassNueva->clear();
        cPass2->clear();
        cPassNueva->setFocus();
        return;
    }
    if (oPass)
        oPass->setText(cPassNueva->text());
    accept();
}

bool CambiaClave(Form *llamador, ClaveEnEdicion &clave, const QString &nUsu, QLineEdit *oPass)
{
    frmCPass dialogo;
    dialogo.frm = llamador;
    dialogo.cClave = clave.actual();
    dialogo.lClaveCifrada = clave.actualCifrada();
    dialogo.nUsu = nUsu;
    // The dialog writes into a box of its own: the caller's box shows only "****".
    QLineEdit recibe;
    dialogo.oPass = &recibe;
    dialogo.load();
    if (Modal::run(dialogo) != QDialog::Accepted)
        return false;
    clave.estado
        = recibe.text().isEmpty() ? ClaveEnEdicion::Estado::Quitada : ClaveEnEdicion::Estado::Nueva;
    clave.nueva = recibe.text();
    if (oPass)
        oPass->setText(clave.mostrada());
    return true;
}

} // namespace kuz::maintenance
