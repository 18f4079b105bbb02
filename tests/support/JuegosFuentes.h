#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// The font sets a test can measure and draw with, each a fontconfig file of tests/ that lists
// only the fonts scripts/setup installs, and the run of a test under one of them.
namespace kuz::test {

struct Salida
{
    int codigo = -1;
    QString texto;
    QString errores;
};

// A program's exit code and output; code -1 when it did not end within 30 s.
Salida ejecuta(const QString &programa, const QStringList &argumentos);

struct JuegoFuentes
{
    const char *nombre;
    const char *archivo;
    // "Courier New" as embedded: the face's name, and how pdffonts names its kind.
    const char *cara;
    const char *tipo;
    const char *carpeta = nullptr; // the fonts' folder beyond DejaVu's, which scripts/setup fills
};
void PrintTo(const JuegoFuentes &j, std::ostream *os);

inline const JuegoFuentes kDejaVu { "DejaVu", "fonts.conf", "DejaVuSansMono", "(CID )?TrueType" };
inline const JuegoFuentes kJuegos[] = {
    kDejaVu,
    // A machine with ghostscript's fonts: "Courier New" is an OpenType face with CFF outlines.
    { "UrwCff", "fonts-urw.conf", "NimbusMonoPS-Regular", "(Type 1C|CID Type 0C)",
        "/usr/share/fonts/opentype/urw-base35" },
    // The same fonts as Type 1 faces.
    { "UrwType1", "fonts-urw-type1.conf", "NimbusMonoPS-Regular", "Type 1",
        "/usr/share/fonts/type1/urw-base35" },
};

QString rutaJuego(const JuegoFuentes &j);

// Whether the machine has `j`'s fonts (fonts-urw-base35 for ghostscript's): its face, not only its
// folder.
bool instalado(const JuegoFuentes &j);

// True when this process measures and draws with `j`'s faces. Otherwise the current test runs
// again in a process of its own that does, and its result is this test's: fontconfig and Qt
// read their fonts once per process.
bool enJuego(const JuegoFuentes &j);

// True in a process that enJuego started for a set other than `j`: a test that walks several
// sets leaves `j` to the process that started it.
bool otroJuego(const JuegoFuentes &j);

} // namespace kuz::test
