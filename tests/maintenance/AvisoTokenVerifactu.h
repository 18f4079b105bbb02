#pragma once

#include "fiscal/verifactu/ApiVerifactu.h"

#include <QString>

namespace kuz::test {

// The notice of a token that did not come, as the tests' dialog recorders write a titled box.
inline const QString kSinToken = QString::fromUtf8(fiscal::verifactu::kTituloSinConexionAEAT)
    + QStringLiteral(": ") + QString::fromUtf8(fiscal::verifactu::kAvisoSinToken);

} // namespace kuz::test
