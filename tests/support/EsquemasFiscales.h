#pragma once

#include <QByteArray>
#include <QString>

namespace kuz::test {

// The official fiscal schemas' folder, kept byte for byte in the tree with their catalogue:
// KUZ_FISCAL_DATA, else tests/fiscal/esquemas.
QString carpetaDatosFiscales();
// Validates an XML document against a schema of that folder (`esquema`, a path inside it) with
// xmllint, offline through the folder's catalogue; the tool's complaint when it does not pass. A
// missing schema, catalogue or tool is a failure too, never a pass.
QString validaXml(const QByteArray &xml, const QString &esquema);

} // namespace kuz::test
