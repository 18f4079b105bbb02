#pragma once

#include <QByteArray>
#include <QString>

namespace kuz::test {

// The fiscal schemas' folder: KUZ_FISCAL_DATA, else shared/data beside the source tree.
QString carpetaDatosFiscales();
// Validates an XML document against a schema of that folder (`esquema`, a path inside it) with
// xmllint, offline through the folder's catalogue; the tool's complaint when it does not pass. A
// missing schema, catalogue or tool is a failure too, never a pass.
QString validaXml(const QByteArray &xml, const QString &esquema);

} // namespace kuz::test
