/*
 * Checks XML against XSD schemas by running xmllint as a child process. One function settles which
 * folder holds the schemas; the other finds the schema and the catalogue there, puts the document
 * in a temporary file and turns the tool's outcome into text. An empty text means the document is
 * valid, any other says why it did not pass.
 */
#include "support/EsquemasFiscales.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

namespace kuz::test {

QString carpetaDatosFiscales()
{
    const QString env = qEnvironmentVariable("KUZ_FISCAL_DATA");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QDir(sourceDir() + QStringLiteral("/tests/fiscal/esquemas")).absolutePath();
}

QString validaXml(const QByteArray &xml, const QString &esquema)
{
    const QDir datos(carpetaDatosFiscales());
    const QString xsd = datos.filePath(esquema);
    if (!QFileInfo::exists(xsd))
        return QStringLiteral("falta el esquema ") + xsd;
    const QString catalogo = datos.filePath(QStringLiteral("catalog.xml"));
    if (!QFileInfo::exists(catalogo))
        return QStringLiteral("falta el catálogo ") + catalogo;
    QTemporaryFile f;
    // xmllint opens the file by name from another process, so the bytes must have left Qt's buffer
    // before it starts.
    if (!f.open() || f.write(xml) != xml.size() || !f.flush())
        return QStringLiteral("no se puede escribir el documento");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XML_CATALOG_FILES"), catalogo);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xmllint"),
        { QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), xsd,
            f.fileName() });
    // The wait also fails when the program could not be started, so a missing xmllint ends here.
    if (!p.waitForFinished(30000))
        return QStringLiteral("xmllint no responde: ") + p.errorString();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("xmllint %1: ").arg(p.exitCode())
            + QString::fromUtf8(p.readAllStandardError());
    return {};
}

} // namespace kuz::test
