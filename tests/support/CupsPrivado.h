#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace kuz::test {

// A private CUPS scheduler on a socket of a temporary folder: the raw queue "kuzraw" (the
// default destination) and "kuzraw2" append their jobs to a file each, "kuzparada" refuses
// jobs. While it lives, libcups of new threads and the user's CUPS choices (~/.cups/lpoptions)
// point into the folder; the destructor stops it and puts the environment back.
class CupsPrivado
{
public:
    CupsPrivado() = default;
    ~CupsPrivado();
    CupsPrivado(const CupsPrivado &) = delete;
    CupsPrivado &operator=(const CupsPrivado &) = delete;

    // The scheduler's program; empty when it is not installed (package cups-daemon).
    static QString programa();
    // Starts it and waits until it answers; false with the reason in `motivo`.
    bool arranca(QString *motivo);

    // libcups keeps its server and folders per thread, read once from the environment: run
    // every CUPS call of a test through this.
    static void enHilo(const std::function<void()> &f);

    QString carpeta() const { return m_dir.path(); }
    // The file the queue kuzraw (kuzraw2) writes, and that queue's device URI.
    QString salida(bool segunda = false) const { return segunda ? m_salida2 : m_salida; }
    QString uri(bool segunda = false) const;
    // What queue kuzraw (kuzraw2) has written once it holds at least `tam` bytes (15 s at most).
    QByteArray esperaSalida(qsizetype tam, bool segunda = false) const;
    QByteArray registroErrores() const;

private:
    bool escribe(const QString &nombre, const QString &texto);

    struct Variable
    {
        const char *nombre;
        QByteArray valor;
        bool puesta;
    };
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_socket;
    QString m_salida;
    QString m_salida2;
    std::vector<Variable> m_entorno;
};

} // namespace kuz::test
