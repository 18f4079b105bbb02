#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QSqlRecord>
#include <QString>

class QGroupBox;

namespace kuz::maintenance {
class VentanaMantenimiento;
}

namespace kuz::fiscal::verifactu {
class EsperaVerifactu;
}

namespace kuz::maintenance {

// "Configuración Veri*factu": the installation's registration with the Verifactu middleware
// and the upload of the property's signing certificate.
class frmVeriConf : public platform::Form
{
    Q_OBJECT
public:
    frmVeriConf();

    QGroupBox *Frame1; // the registration
    platform::TextField *txtProjectHash;
    platform::TextField *txtPropertyHash;
    platform::TextField *txtCompany;
    platform::TextField *txtPropertyName;
    platform::TextField *txtPropertyCif;
    platform::TextField *txtCertificado;
    platform::TouchButton *btnBuscar;
    platform::TextField *txtpassword; // masked; a press opens the touch keyboard
    platform::Label *lValido;
    platform::TextField *txtValido;
    platform::Label *lPropertyID; // the property's id on the middleware
    platform::TextField *txtPropertyID; // in its place while the registration is edited
    platform::Label *lblStatus;
    platform::Label *CertStatus; // accepted
    platform::Label *CertError; // last upload failed
    platform::TouchButton *CertUpload; // the upload command
    QGroupBox *Frame2; // "Acciones"
    platform::TouchButton *bModificar; // edits the registration
    platform::TouchButton *bCerrar;
    platform::TouchButton *bAlta; // a site without a registration enters its own
    platform::TouchButton *bEliminar;
    // Ends the edit without saving; during a middleware wait, cancels the wait.
    platform::TouchButton *bCancelar;
    platform::TouchButton *bAceptar; // saves the edit

    // "Consulta" shows the registration; "Alta" and "Modificación" edit it.
    enum class Modo { Consulta, Alta, Modificacion };
    Modo modo() const { return m_modo; }
    // Whether the registration may be edited here: the staff member who authorised the opening
    // (nCamareroAutoriza) is an administrator. Read at load; without it the window only shows.
    bool conDerecho() const { return m_conDerecho; }

    // The commands, as a press would run them.
    void buscaCertificado();
    void abreTeclado();
    void subeCertificado();
    void alta();
    void modifica();
    void acepta();
    void cancelaEdicion();

    // Whether a wait for the middleware is running (the commands are disabled meanwhile).
    bool esperando() const { return m_espera != nullptr; }
    // The close box and Escape: not while the middleware is waited for.
    void reject() override;

    // Shows the default instance modally over `frm` and unloads it when it closes.
    static void muestraModal(platform::Form *frm);

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cargaRegistro();
    void estableceModo(Modo m);
    void muestraEstadoCertificado(const QVariant &estado);
    void certificadoCambiado();
    void bloqueaOrdenes(bool bloquear);
    QString token();
    void guardaSubida(bool aceptado, const QString &caducidad, const QString &respuesta);

    fiscal::verifactu::EsperaVerifactu *m_espera = nullptr;
    Modo m_modo = Modo::Consulta;
    bool m_conDerecho = false;
    bool m_hayRegistro = false;
    bool m_subiendo = false;
    QString m_rutaDialogo; // the file chooser's last path
    // The registration's row as the card was filled from it, and the guard of its change
    // against another terminal's save.
    QSqlRecord m_registro;
    VentanaMantenimiento *m_guarda = nullptr;
};

} // namespace kuz::maintenance
