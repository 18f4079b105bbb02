#pragma once

#include "platform/core/Paths.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <shapefil.h>

#include <gtest/gtest.h>

#include <functional>

namespace kuz::test {

// The front office's parameter file holds the zero date, so no business date can be read.
// Undone when the returned guard goes.
inline auto sinFechaHotel()
{
    const QString unidad = programFolder() + QStringLiteral("unidadF/");
    QDir().mkpath(unidad + QStringLiteral("HOTEL"));
    platform::Paths::setDriveRoot(u'F', unidad);
    const QString ruta = unidad + QStringLiteral("HOTEL/PARAM.DBF");
    DBFHandle h = DBFCreate(QFile::encodeName(ruta).constData());
    EXPECT_NE(h, nullptr);
    if (h) {
        const int f = DBFAddNativeFieldType(h, "FECHAHOT", 'D', 8, 0);
        char cero[] = "18991230";
        EXPECT_NE(DBFWriteAttributeDirectly(h, 0, f, cero), 0);
        DBFClose(h);
    }
    terminal::cFrontPara = QStringLiteral("F:\\HOTEL\\PARAM.DBF");
    const QString advantage = terminal::Param.lAdvantage;
    terminal::Param.lAdvantage = QStringLiteral("1");
    return qScopeGuard([advantage] {
        terminal::cFrontPara.clear();
        terminal::Param.lAdvantage = advantage;
    });
}

} // namespace kuz::test
