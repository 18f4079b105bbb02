/*
 * Uploads one local file to an SFTP server through libssh and reports the outcome as a Status
 * whose text is meant for the user. The upload runs strictly in order: open the local file,
 * connect, check the host key, log in, start SFTP, then copy the data in blocks. Each step returns
 * at once when it fails, and the deleters release the session, the SFTP channel and the key on
 * whichever path is taken. The error texts live in the libssh objects, so they are turned into
 * QString while those objects still exist.
 */
#include "platform/net/Sftp.h"

#include "platform/core/Paths.h"

#include <QDebug>
#include <QFile>
#include <QLoggingCategory>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <fcntl.h>
#include <memory>

namespace kuz::platform {

namespace {

struct SessionDeleter
{
    void operator()(ssh_session s) const
    {
        // A session whose ssh_connect failed also ends up here, so the disconnect is sent only
        // when there is a connection to close.
        if (ssh_is_connected(s))
            ssh_disconnect(s);
        ssh_free(s);
    }
};
struct SftpDeleter
{
    // Has to run while the ssh session still exists, because the SFTP channel belongs to it.
    void operator()(sftp_session s) const { sftp_free(s); }
};
struct KeyDeleter
{
    void operator()(ssh_key k) const { ssh_key_free(k); }
};

QString sshError(ssh_session s)
{
    return QString::fromUtf8(ssh_get_error(s));
}

// Reads the code left by the last SFTP operation on `s`, so call it before any other operation
// replaces that code.
QString sftpError(sftp_session s)
{
    switch (sftp_get_error(s)) {
    // The open in enviaSftp creates a missing file, so "no such file" is reported as the folder
    // that is missing.
    case SSH_FX_NO_SUCH_FILE:
    case SSH_FX_NO_SUCH_PATH:
        return QStringLiteral("la carpeta remota no existe");
    case SSH_FX_PERMISSION_DENIED:
    case SSH_FX_WRITE_PROTECT:
        return QStringLiteral("permiso denegado en el servidor");
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST:
        return QStringLiteral("se ha perdido la conexión");
    default:
        return QStringLiteral("error del servidor (%1)").arg(sftp_get_error(s));
    }
}

// The part after the last slash: "/tmp/a.pdf" gives "a.pdf". Without a slash lastIndexOf gives -1,
// so mid(0) returns the whole name.
QString nombreDe(const QString &ruta)
{
    return ruta.mid(ruta.lastIndexOf(u'/') + 1);
}

// Must run after ssh_connect, when the server has presented its key, and before autentica, so that
// no password goes to a server whose key did not match. Only SSH_KNOWN_HOSTS_OK succeeds; any
// other answer stops the upload, and nothing is ever added to the known-hosts file.
Status compruebaServidor(ssh_session s, const DestinoSftp &d)
{
    const QString aviso = QStringLiteral(" (%1:%2, fichero de claves conocidas %3)")
                              .arg(d.servidor)
                              .arg(d.puerto)
                              .arg(d.knownHosts);
    switch (ssh_session_is_known_server(s)) {
    case SSH_KNOWN_HOSTS_OK:
        return {};
    case SSH_KNOWN_HOSTS_CHANGED:
    // The file holds a key for this server, but of another type than the one presented; it is
    // refused like a changed key.
    case SSH_KNOWN_HOSTS_OTHER:
        return Status::failure(QStringLiteral("La clave del servidor SFTP ha cambiado: envío "
                                              "cancelado por seguridad")
            + aviso);
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN:
        return Status::failure(QStringLiteral("El servidor SFTP no es conocido: su clave no está "
                                              "en el fichero de claves conocidas. Envío "
                                              "cancelado")
            + aviso);
    case SSH_KNOWN_HOSTS_ERROR:
    default:
        return Status::failure(QStringLiteral("No se ha podido comprobar la clave del servidor "
                                              "SFTP: ")
            + sshError(s) + aviso);
    }
}

// Answers every keyboard-interactive prompt with the password (servers that offer no plain
// password method).
int autenticaInteractivo(ssh_session s, const QByteArray &password)
{
    int rc = ssh_userauth_kbdint(s, nullptr, nullptr);
    // One login can take several rounds: SSH_AUTH_INFO means that the server sent more prompts,
    // and calling kbdint again submits the answers. A round may have no prompts at all, and then
    // only that second call is made.
    while (rc == SSH_AUTH_INFO) {
        const int prompts = ssh_userauth_kbdint_getnprompts(s);
        for (int i = 0; i < prompts; ++i) {
            if (ssh_userauth_kbdint_setanswer(s, unsigned(i), password.constData()) < 0)
                return SSH_AUTH_ERROR;
        }
        rc = ssh_userauth_kbdint(s, nullptr, nullptr);
    }
    return rc;
}

// Tries the private key when one is set, and otherwise the password. The two are never combined: a
// refused key does not fall back to the password.
Status autentica(ssh_session s, const DestinoSftp &d)
{
    // The "none" request comes first because ssh_userauth_list only knows the server's methods
    // after it. A server that asks for no credentials accepts here, and the login is over.
    int rc = ssh_userauth_none(s, nullptr);
    if (rc == SSH_AUTH_SUCCESS)
        return {};
    if (rc == SSH_AUTH_ERROR)
        return Status::failure(
            QStringLiteral("Error al identificarse en el servidor SFTP: ") + sshError(s));
    const int metodos = ssh_userauth_list(s, nullptr);
    if (!d.clavePrivada.isEmpty()) {
        // No passphrase and no callback to ask for one are passed, so the key file has to be
        // readable without them.
        ssh_key clave = nullptr;
        if (ssh_pki_import_privkey_file(
                QFile::encodeName(d.clavePrivada).constData(), nullptr, nullptr, nullptr, &clave)
            != SSH_OK)
            return Status::failure(
                QStringLiteral("No se puede leer la clave privada SFTP ") + d.clavePrivada);
        std::unique_ptr<ssh_key_struct, KeyDeleter> guard(clave);
        rc = ssh_userauth_publickey(s, nullptr, clave);
    } else {
        const QByteArray password = d.contrasena.toUtf8();
        // Starting as denied makes a server that offers neither method end in the rejection
        // message below.
        rc = SSH_AUTH_DENIED;
        if (metodos & SSH_AUTH_METHOD_PASSWORD)
            rc = ssh_userauth_password(s, nullptr, password.constData());
        // Reached when the plain password was refused or not offered. A transport error is not
        // retried this way.
        if (rc == SSH_AUTH_DENIED && (metodos & SSH_AUTH_METHOD_INTERACTIVE))
            rc = autenticaInteractivo(s, password);
    }
    if (rc == SSH_AUTH_SUCCESS)
        return {};
    if (rc == SSH_AUTH_ERROR)
        return Status::failure(
            QStringLiteral("Error al identificarse en el servidor SFTP: ") + sshError(s));
    // Every remaining result lands here, including a partial success where the server wants a
    // further method.
    return Status::failure(QStringLiteral("El servidor SFTP ha rechazado el usuario o la "
                                          "contraseña"));
}

} // namespace

Status enviaSftp(const QString &fichero, const DestinoSftp &d)
{
    const QString local = Paths::map(fichero);
    // Opened before any network work, so an unreadable file fails without contacting the server.
    QFile origen(local);
    if (local.isEmpty() || !origen.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("No se puede leer el fichero a enviar: ") + fichero);
    if (d.servidor.isEmpty())
        return Status::failure(QStringLiteral("No se ha indicado el servidor SFTP"));
    // Checked while still signed: after the cast to unsigned below, a negative port would become a
    // huge number.
    if (d.puerto <= 0 || d.puerto > 65535)
        return Status::failure(QStringLiteral("El puerto SFTP no es válido"));

    // Declared before `sftp`, so it is destroyed after it: the channel goes first, then the
    // session.
    std::unique_ptr<ssh_session_struct, SessionDeleter> sesion(ssh_new());
    if (!sesion)
        return Status::failure(QStringLiteral("No se ha podido crear la sesión SFTP"));
    ssh_session s = sesion.get();
    const QByteArray host = d.servidor.toUtf8();
    const QByteArray user = d.usuario.toUtf8();
    const QByteArray knownHosts = QFile::encodeName(d.knownHosts);
    // libssh reads these options through untyped pointers, so the variables must have exactly the
    // types it expects: unsigned int for the port, long for the time-out, bool for the
    // configuration switch.
    const unsigned int port = unsigned(d.puerto);
    const long timeout = d.esperaSegundos;
    const bool no = false;
    // Only our own known-hosts file counts; the user's ssh configuration is not read.
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &no);
    ssh_options_set(s, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    if (!user.isEmpty())
        ssh_options_set(s, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    // Without this, libssh would also look in its default system-wide known-hosts file.
    ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts.constData());
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &timeout);

    if (ssh_connect(s) != SSH_OK)
        return Status::failure(QStringLiteral("No se ha podido conectar con el servidor SFTP "
                                              "%1:%2: ")
                                   .arg(d.servidor)
                                   .arg(d.puerto)
            + sshError(s));
    if (auto st = compruebaServidor(s, d); !st)
        return st;
    if (auto st = autentica(s, d); !st)
        return st;

    std::unique_ptr<sftp_session_struct, SftpDeleter> sftp(sftp_new(s));
    if (!sftp || sftp_init(sftp.get()) != SSH_OK)
        return Status::failure(QStringLiteral("El servidor no ofrece SFTP: ") + sshError(s));

    QString carpeta = d.carpetaRemota;
    // "/in/" becomes "/in", while the size check keeps a lone "/", which means the root and not an
    // empty folder.
    while (carpeta.size() > 1 && carpeta.endsWith(u'/'))
        carpeta.chop(1);
    const QString nombre = nombreDe(local);
    // With "a.pdf", an empty folder gives "a.pdf", relative to where the server starts the
    // session; "/" gives "/a.pdf" and "/in" gives "/in/a.pdf".
    const QString remoto = carpeta.isEmpty() ? nombre
        : carpeta == QStringLiteral("/")     ? carpeta + nombre
                                             : carpeta + u'/' + nombre;
    // A remote file of the same name is emptied and overwritten. The handle has no deleter, so
    // each return below closes it by hand.
    sftp_file destino
        = sftp_open(sftp.get(), remoto.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!destino)
        return Status::failure(QStringLiteral("No se puede crear %1 en el servidor SFTP: %2")
                                   .arg(remoto, sftpError(sftp.get())));
    QByteArray bloque;
    // A file of 70000 bytes goes as 32768, 32768 and 4464 bytes, and the next, empty read ends the
    // loop. An empty file skips the loop and is still created. A write shorter than its block
    // counts as a failure.
    while (!(bloque = origen.read(32 * 1024)).isEmpty()) {
        if (sftp_write(destino, bloque.constData(), size_t(bloque.size())) != bloque.size()) {
            // Taken before sftp_close, which is an operation of its own and may replace the error
            // code.
            const QString motivo = sftpError(sftp.get());
            sftp_close(destino);
            return Status::failure(
                QStringLiteral("El envío de %1 se ha interrumpido: %2").arg(nombre, motivo));
        }
    }
    // An empty read means either the end of the file or a read error; without this check a file
    // cut short would be reported as sent.
    if (origen.error() != QFileDevice::NoError) {
        sftp_close(destino);
        return Status::failure(QStringLiteral("No se puede leer el fichero a enviar: ") + fichero);
    }
    // The server can still report a failure on closing, so success is returned only after it
    // confirms.
    if (sftp_close(destino) != SSH_OK)
        return Status::failure(
            QStringLiteral("El servidor SFTP no ha confirmado el fichero ") + nombre);
    return {};
}

} // namespace kuz::platform
