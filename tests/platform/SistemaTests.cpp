/*
 * Checks the process look-up and the colour depth test against facts that are known beforehand:
 * this program's own file name and pid, and images whose format fixes their depth.
 */
#include "platform/core/Sistema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace kuz::platform;

namespace {

// This test program is a running process: its own name is looked for.
TEST(ProcesoActivo, WholeExecutableNameWithoutRegardToCase)
{
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Two characters are cut off below to make the prefix case, which must still be a non-empty
    // name.
    ASSERT_GT(propio.size(), 4);
    const struct
    {
        QString nombre;
        bool activo;
    } casos[] = {
        { propio, true },
        { propio.toUpper(), true },
        { propio.left(1).toUpper() + propio.mid(1).toLower(), true },
        { propio.left(propio.size() - 2), false }, // a prefix
        { propio + QStringLiteral("x"), false },
        { QStringLiteral("no-existe-este-programa.exe"), false },
        { QString(), false },
    };
    for (const auto &c : casos)
        EXPECT_EQ(ProcesoActivo(c.nombre), c.activo) << c.nombre.toStdString();
}

TEST(ProcesoActivo, OurOwnProcessIsInTheSnapshot)
{
    const QString propio = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qint64 pid = QCoreApplication::applicationPid();
    // The entry is found by pid, not by name, so a wrong name is reported as such; `visto` fails
    // the test when the pid is not listed at all.
    bool visto = false;
    for (const Proceso &p : instantaneaProcesos()) {
        if (p.pid == pid) {
            EXPECT_EQ(p.nombre, propio);
            visto = true;
        }
    }
    EXPECT_TRUE(visto);
}

TEST(TieneColorAlto, SixteenBitsPerPixelOrMore)
{
    const struct
    {
        QImage::Format formato;
        bool alto;
    } casos[] = {
        { QImage::Format_Mono, false },
        { QImage::Format_Indexed8, false },
        { QImage::Format_RGB16, true },
        { QImage::Format_RGB888, true },
        { QImage::Format_RGB32, true },
        { QImage::Format_ARGB32, true },
    };
    for (const auto &c : casos) {
        // The pixels are left unset: the depth comes from the format alone, 8 bits for Indexed8
        // and 16 for RGB16, the lowest that counts as high.
        const QImage img(4, 4, c.formato);
        EXPECT_EQ(TieneColorAlto(img), c.alto) << img.depth() << " bits";
    }
}

} // namespace
