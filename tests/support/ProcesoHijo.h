#pragma once

#include "platform/db/Db.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>
#include <vector>

// Other terminals as child processes: the running program starts a copy of itself with a few
// environment variables that pick the child's part, and the child opens its own connection.
namespace kuz::test {

using VariablesHijo = QList<QPair<QByteArray, QByteArray>>;

class ProcesoHijo
{
public:
    // Starts this program again with `argumentos` and the parent's environment plus `variables`
    // (GoogleTest's output settings left out, so that a child never writes the parent's report).
    // The child's standard output and errors go to the file `salida`; without one its output
    // goes to /dev/null and its errors stay on the parent's.
    ProcesoHijo(const QStringList &argumentos, const VariablesHijo &variables,
        const QString &salida = QString());
    // A child still running is killed and reaped.
    ~ProcesoHijo();
    ProcesoHijo(const ProcesoHijo &) = delete;
    ProcesoHijo &operator=(const ProcesoHijo &) = delete;

    bool iniciado() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Waits up to `ms` for the child's next signal (avisaPadre): the byte it sent, or 0 when it
    // ended or the wait ran out.
    char esperaAviso(int ms);
    // SIGKILL, then reaped.
    void mata();
    // Waits for the end: the exit code, or minus the signal that ended it.
    int espera();

private:
    pid_t m_pid = -1;
    int m_aviso = -1;
    int m_estado = 0;
};

// In a child: sends one byte to the parent (nothing when the process is no child).
void avisaPadre(char byte);
// In a child killed at step `paso`: at step `cual`, when it is that one, tells the parent ('k')
// and waits there for good.
void paraEnPaso(int paso, int cual);

// The child terminals of one test: each runs the test `entrada` (a GoogleTest filter) with
// the variables it is given, its output in a file of `carpeta`.
class TerminalesHijo
{
public:
    TerminalesHijo(QString entrada, QString carpeta);
    ProcesoHijo &arranca(const VariablesHijo &variables);
    // Each child's end and the results it handed back, in the order they were started; the
    // children are gone afterwards.
    QStringList resultados();
    void termina() { m_hijos.clear(); }

private:
    QString salida(size_t n) const;
    QString m_entrada, m_carpeta;
    std::vector<std::unique_ptr<ProcesoHijo>> m_hijos;
};

// In a child: one result for the parent, as a line of its output.
void resultadoHijo(const QString &r);
// In the parent: the results of a child's output, in turn.
QStringList resultadosHijo(const QByteArray &salida);

// Waits for `fichero` to exist: the other side's rendezvous. False when it did not come.
bool esperaFichero(const QString &fichero, int ms = 30000);

// The connection of a database, as variables for a child, and read back in the child.
VariablesHijo variablesConexion(const platform::ConnectionSettings &ajustes);
platform::ConnectionSettings conexionDelPadre();

} // namespace kuz::test
