#include "dialogs/EligeFichero.h"

#include "platform/forms/Modal.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace kuz::dialogs {

QStringList FiltrosFichero(const QString &filtro)
{
    const QStringList partes = filtro.split(u'|');
    QStringList filtros;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString descripcion = partes[i].trimmed();
        QStringList patrones;
        for (const QString &p : partes[i + 1].split(u';', Qt::SkipEmptyParts)) {
            // "*.*" is every file, also those without an extension.
            const QString patron = p.trimmed();
            if (!patron.isEmpty())
                patrones << (patron == u"*.*" ? QStringLiteral("*") : patron);
        }
        if (patrones.isEmpty())
            continue;
        // Qt reads the patterns from the last parentheses, so the ones the description already
        // shows give way to the pattern field.
        static const QRegularExpression entreParentesis(QStringLiteral("\\s*\\([^()]*\\)$"));
        descripcion.remove(entreParentesis);
        if (descripcion.isEmpty())
            descripcion = patrones.join(u' ');
        filtros << descripcion + QStringLiteral(" (") + patrones.join(u' ') + u')';
    }
    return filtros;
}

std::optional<QString> EligeFichero(QWidget *padre, const QString &titulo, const QString &filtro,
    const QString &anterior, const QString &nombre)
{
    QFileDialog dialogo(padre, titulo);
    dialogo.setObjectName(nombre);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filtros = FiltrosFichero(filtro);
    // No filter is every file, named here rather than in the translation the machine has.
    if (filtros.isEmpty())
        filtros << QStringLiteral("Todos los archivos (*)");
    dialogo.setNameFilters(filtros);
    dialogo.selectNameFilter(filtros.front());
    if (!anterior.isEmpty()) {
        const QFileInfo info(anterior);
        if (info.dir().exists())
            dialogo.setDirectory(info.absolutePath());
        dialogo.selectFile(anterior);
    }
    if (platform::Modal::run(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

} // namespace kuz::dialogs
