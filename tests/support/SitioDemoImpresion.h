#pragma once

#include "support/DbFixture.h"

#include <QStringList>
#include <QTemporaryDir>

namespace kuz::test {

// The demo site as terminal "1" sees it, every printer spooling into a folder of the test's
// own and every notice taken down instead of shown.
class SitioDemoImpresion : public DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir carpeta;
    QStringList avisos;
};

} // namespace kuz::test
