/*
 * Checks two rules of the source tree by reading its files as text: quoted includes may not point
 * to a higher layer, and headers must use the namespace of their top folder. Each checker takes a
 * src/ root and returns a sorted list of messages, empty when the rule holds. The layer check
 * first loads the order from layers.txt, then scans includes; the namespace check blanks comments
 * and literals before it matches braces. Both run on the real tree and on small temporary trees
 * with planted faults, which show that the checkers do catch something.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// Reads the order of src/layers.txt: a folder's layer is its line's number among the lines
// that name folders.
QHash<QString, int> leeCapas(const QString &fichero, QStringList &errores)
{
    QHash<QString, int> capas;
    QFile f(fichero);
    // An unreadable file gives one message and an empty map, which makes compruebaCapas stop at
    // once.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errores << QStringLiteral("cannot read %1").arg(fichero);
        return capas;
    }
    int nivel = 0;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Text after # is dropped, and a line left empty takes no number. The lines "a b", "#
        // note" and "c" give a and b layer 0 and c layer 1.
        const QString linea = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (linea.isEmpty())
            continue;
        for (const QString &carpeta : linea.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (capas.contains(carpeta))
                errores << QStringLiteral("%1 is named twice in the order").arg(carpeta);
            // For a folder named twice the later line wins, since insert replaces the value; the
            // message has been added by then.
            capas.insert(carpeta, nivel);
        }
        ++nivel;
    }
    return capas;
}

// One include directive and its place, kept so that a mutual include can be reported once both
// directions are known.
struct Inclusion
{
    QString donde; // file:line
    QString texto; // the included path
};

// Every quoted include of every source under `raiz` (a src/ folder with its layers.txt) that
// reaches another top folder, checked against the order. Each fault is one message naming the
// file and line.
QStringList compruebaCapas(const QString &raiz)
{
    QStringList errores;
    const QHash<QString, int> capas = leeCapas(raiz + QStringLiteral("/layers.txt"), errores);
    // Without this stop, each folder would be reported as having no layer and bury the real cause.
    if (capas.isEmpty())
        return errores << QStringLiteral("the order names no folder");
    // The highest layer number, given to files lying directly in the root, so they may include
    // from any folder.
    int techo = 0;
    for (int n : capas)
        techo = std::max(techo, n);

    const QDir dir(raiz);
    // Goes by the folders on disk, so one without any source file is reported too. A name in the
    // order with no folder behind it is not.
    for (const QString &carpeta : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!capas.contains(carpeta))
            errores << QStringLiteral("src/%1 has no layer in src/layers.txt").arg(carpeta);
    }

    // Captures the first part of a quoted path. A path without a slash and an include in angle
    // brackets do not match, so they are not checked.
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s+"([^"/]+)/[^"]*")"));
    // (from, to) -> the first include seen between two folders of one layer
    std::map<std::pair<QString, QString>, Inclusion> entre;
    QDirIterator it(raiz,
        { QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.inc") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = dir.relativeFilePath(it.next());
        const QString desde
            = ruta.contains(QLatin1Char('/')) ? ruta.section(QLatin1Char('/'), 0, 0) : QString();
        // The value -1 marks a folder missing from the order, as real layers start at 0.
        const int nivelDesde = desde.isEmpty() ? techo : capas.value(desde, -1);
        if (nivelDesde < 0)
            continue; // already reported as a folder with no layer
        QFile f(it.filePath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            errores << QStringLiteral("cannot read src/%1").arg(ruta);
            continue;
        }
        int numero = 0;
        while (!f.atEnd()) {
            const QString linea = QString::fromUtf8(f.readLine());
            ++numero;
            const QRegularExpressionMatch m = include.match(linea);
            if (!m.hasMatch())
                continue;
            const QString hacia = m.captured(1);
            // The second test also keeps the lookup below from returning a default 0 for an
            // unknown name, which would pass as the lowest layer.
            if (hacia == desde || !capas.contains(hacia))
                continue; // its own folder, or not a folder of src/ (a system or test path)
            // The whole match is the directive itself, as quoted in the messages; numero was
            // raised before the match, so lines count from 1.
            const Inclusion inc { QStringLiteral("src/%1:%2").arg(ruta).arg(numero),
                m.captured(0).trimmed() };
            // A larger number is a higher layer: from layer 2, an include of layer 5 is a fault
            // and one of layer 1 is fine. An equal number is allowed for now and noted in entre,
            // as it is wrong only if the other folder includes back. try_emplace keeps the first
            // include of each pair.
            if (capas.value(hacia) > nivelDesde) {
                errores << QStringLiteral("%1: %2 points up: %3 is above %4")
                               .arg(inc.donde, inc.texto, hacia,
                                   desde.isEmpty() ? QStringLiteral("the roof") : desde);
            } else if (!desde.isEmpty() && capas.value(hacia) == nivelDesde)
                entre.try_emplace({ desde, hacia }, inc);
        }
    }
    // A mutual include is stored under both (a, b) and (b, a); reporting only from the pair whose
    // first name sorts lower gives one message instead of two.
    for (const auto &[par, inc] : entre) {
        const auto vuelta = entre.find({ par.second, par.first });
        if (vuelta != entre.end() && par.first < par.second) {
            errores << QStringLiteral("%1 and %2 include each other: %3 (%4) and %5 (%6)")
                           .arg(par.first, par.second, inc.donde, inc.texto, vuelta->second.donde,
                               vuelta->second.texto);
        }
    }
    // QDirIterator promises no order, so the messages are sorted to make the result repeatable;
    // the tests rely on their positions.
    errores.sort();
    return errores;
}

// The text of a source with its comments, string and character literals and preprocessor lines
// blanked, so that braces and words inside them count for nothing.
QString sinComentarios(const QString &texto)
{
    // Characters are overwritten, never removed, so offsets in the result match those in the
    // source. Newlines in comments stay, because compruebaEspacios counts them to find a line
    // number.
    QString r = texto;
    enum { Codigo, Linea, Bloque, Cadena, Caracter, Directiva } estado = Codigo;
    // True while only white space has been seen on the line, so a # in the middle of a line does
    // not start a directive.
    bool inicioLinea = true;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // A copy taken before r[i] is blanked; the line-start test at the end of the loop needs
        // the original character.
        const QChar c = r[i];
        const QChar sig = i + 1 < r.size() ? r[i + 1] : QChar();
        switch (estado) {
        case Codigo:
            if (c == QLatin1Char('/') && sig == QLatin1Char('/'))
                estado = Linea;
            else if (c == QLatin1Char('/') && sig == QLatin1Char('*'))
                estado = Bloque;
            else if (c == QLatin1Char('"'))
                estado = Cadena;
            else if (c == QLatin1Char('\''))
                estado = Caracter;
            else if (c == QLatin1Char('#') && inicioLinea)
                estado = Directiva;
            else
                break;
            // Blanks the character that opened the new state. Ordinary code leaves the switch at
            // the break just above and keeps its text.
            r[i] = QLatin1Char(' ');
            break;
        case Linea:
        case Directiva:
            if (c == QLatin1Char('\n') && (estado == Linea || r[i - 1] != QLatin1Char('\\')))
                estado = Codigo;
            else
                r[i] = QLatin1Char(' ');
            break;
        case Bloque:
            // Both characters of the end mark are consumed together, otherwise the slash could be
            // read with the next character as the start of another comment.
            if (c == QLatin1Char('*') && sig == QLatin1Char('/')) {
                r[i] = r[i + 1] = QLatin1Char(' ');
                ++i;
                estado = Codigo;
            } else if (c != QLatin1Char('\n'))
                r[i] = QLatin1Char(' ');
            break;
        case Cadena:
        case Caracter:
            // The character after a backslash is blanked unread, so an escaped quote does not end
            // the literal. The bound covers a text that ends in the backslash.
            if (c == QLatin1Char('\\')) {
                r[i] = QLatin1Char(' ');
                if (i + 1 < r.size())
                    r[++i] = QLatin1Char(' ');
            } else {
                // Only the quote of the same kind closes: an apostrophe inside a string is blanked
                // like any other character.
                if (c == (estado == Cadena ? QLatin1Char('"') : QLatin1Char('\'')))
                    estado = Codigo;
                r[i] = QLatin1Char(' ');
            }
            break;
        }
        if (c == QLatin1Char('\n'))
            inicioLinea = true;
        else if (!c.isSpace())
            inicioLinea = false;
    }
    return r;
}

// Every header declares its own names in its top folder's namespace (kuz::sales for
// src/sales/..., or one below it), so that a qualified name says where to look. A block of
// another namespace that only forward-declares names of another folder is no declaration of
// the header's own.
QStringList compruebaEspacios(const QString &raiz)
{
    QStringList errores;
    // A name and an opening brace are both required, so an unnamed namespace and an alias such as
    // "namespace alias = kuz::platform;" do not match. The name is captured with its qualifiers.
    static const QRegularExpression bloque(
        QStringLiteral(R"(\bnamespace\s+([A-Za-z_][\w:]*)\s*\{)"));
    // Matches a body made up entirely of class, struct or union forward declarations, enums
    // without a list, and nested namespaces with no braces inside. One definition such as "struct
    // CierreMesa {};" makes the match fail; an empty body passes.
    static const QRegularExpression soloAvance(QStringLiteral(
        R"(^(\s*((template\s*<[^<>{};]*>\s*)?(class|struct|union)\s+\w+\s*;|enum\s+(class\s+|struct\s+)?\w+(\s*:\s*[\w:]+)?\s*;|namespace\s+\w+\s*\{[^{}]*\}))*\s*$)"));
    const QDir dir(raiz);
    QDirIterator it(raiz, { QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = dir.relativeFilePath(it.next());
        // A header directly in the root has no top folder, and so no namespace to be held to.
        if (!ruta.contains(QLatin1Char('/')))
            continue;
        const QString propio = QStringLiteral("kuz::") + ruta.section(QLatin1Char('/'), 0, 0);
        QFile f(it.filePath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            errores << QStringLiteral("cannot read src/%1").arg(ruta);
            continue;
        }
        const QString texto = sinComentarios(QString::fromUtf8(f.readAll()));
        // Brace depth outside the blocks already skipped; a namespace is looked at only at depth
        // 0, so those nested in a block are judged as part of its body.
        int nivel = 0;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto[i];
            if (c == QLatin1Char('{'))
                ++nivel;
            else if (c == QLatin1Char('}'))
                --nivel;
            // Testing for the letter n first saves running the expression at each character.
            if (nivel != 0 || c != QLatin1Char('n'))
                continue;
            const QRegularExpressionMatch m = bloque.match(texto, i,
                QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()
                || (i > 0 && (texto[i - 1].isLetterOrNumber() || texto[i - 1] == QLatin1Char('_'))))
                continue;
            // the block's body, up to its closing brace
            qsizetype fin = m.capturedEnd(0);
            // Starts just past the opening brace at depth 1 and ends one past the closing one. In
            // "namespace a {b}" the body starts at 13 and fin ends at 15, so the body is the
            // single character b.
            for (int n = 1; fin < texto.size() && n > 0; ++fin) {
                if (texto[fin] == QLatin1Char('{'))
                    ++n;
                else if (texto[fin] == QLatin1Char('}'))
                    --n;
            }
            const QString nombre = m.captured(1);
            const QString cuerpo = texto.mid(m.capturedEnd(0), fin - 1 - m.capturedEnd(0));
            // Puts i on the closing brace, which the loop then steps over. Neither brace of the
            // block reaches nivel, so it is still 0 for the next block.
            i = fin - 1;
            // The "::" in the prefix matters: kuz::sales::panel belongs to kuz::sales, but a name
            // like kuz::salesroom does not.
            if (nombre == propio || nombre.startsWith(propio + QStringLiteral("::")))
                continue;
            // Bare kuz lacks the "::" and is reported even if it holds forward declarations only.
            if (nombre.startsWith(QStringLiteral("kuz::")) && soloAvance.match(cuerpo).hasMatch())
                continue;
            const int linea = texto.left(m.capturedStart(0)).count(QLatin1Char('\n')) + 1;
            errores << QStringLiteral("src/%1:%2: declares namespace %3, not %4")
                           .arg(ruta)
                           .arg(linea)
                           .arg(nombre, propio);
        }
    }
    errores.sort();
    return errores;
}

// A small tree with the real order and the files given.
class ArbolPrueba
{
public:
    // Keys are paths relative to the root, values the file contents.
    explicit ArbolPrueba(const std::map<QString, QByteArray> &ficheros)
    {
        // The real order is copied, so the layer tests depend on where layers.txt puts the folders
        // they name and may need changing along with it.
        QFile::copy(kuz::test::sourceDir() + QStringLiteral("/src/layers.txt"),
            raiz() + QStringLiteral("/layers.txt"));
        for (const auto &[ruta, texto] : ficheros) {
            const QString destino = raiz() + QLatin1Char('/') + ruta;
            // QFile does not create missing folders, so the path has to exist before the file is
            // opened.
            QDir().mkpath(QFileInfo(destino).path());
            QFile f(destino);
            if (f.open(QIODevice::WriteOnly))
                f.write(texto);
        }
    }
    QString raiz() const { return m_dir.path(); }

private:
    // Deletes the tree when the object goes, so the ArbolPrueba must outlive the check that reads
    // it.
    QTemporaryDir m_dir;
};

TEST(LayerOrder, EveryIncludeOfTheSourceTreePointsDown)
{
    const QStringList errores = compruebaCapas(kuz::test::sourceDir() + QStringLiteral("/src"));
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
}

TEST(LayerOrder, AnUpwardIncludeIsCaughtWithItsFileAndLine)
{
    ArbolPrueba arbol({
        { QStringLiteral("sales/fKUZ.h"), "#pragma once\n" },
        { QStringLiteral("data/lookups/Temporal.cpp"),
            "#include \"data/lookups/Temporal.h\"\n\n#include \"sales/fKUZ.h\"\n" },
        { QStringLiteral("sales/fKUZ.cpp"), "#include \"data/lookups/Temporal.h\"\n" },
    });
    const QStringList errores = compruebaCapas(arbol.raiz());
    // ASSERT rather than EXPECT, because errores[0] must not be read from an empty list.
    ASSERT_EQ(errores.size(), 1) << errores.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errores[0].startsWith(
        QStringLiteral("src/data/lookups/Temporal.cpp:3: #include \"sales/fKUZ.h\"")))
        << errores[0].toStdString();
}

TEST(LayerOrder, CaughtAreFoldersOfOneLayerThatIncludeEachOtherAndAFolderWithNoLayer)
{
    // Only two faults are planted. The include from maintenance to closing has no counterpart and
    // passes, sinCapa is reported as a folder but its file is skipped, and main.cpp is held to the
    // highest layer. The included headers need not exist, as only the directive's text is read.
    ArbolPrueba arbol({
        { QStringLiteral("closing/frmX.cpp"), "#include \"handheld/Servidor.h\"\n" },
        { QStringLiteral("handheld/Servidor.cpp"), "// ...\n#include \"closing/frmX.h\"\n" },
        { QStringLiteral("maintenance/frmMant.cpp"), "#include \"closing/frmX.h\"\n" },
        { QStringLiteral("sinCapa/Suelto.cpp"), "#include \"platform/db/Db.h\"\n" },
        { QStringLiteral("main.cpp"), "#include \"app/startup/Main.h\"\n#include <QString>\n" },
    });
    const QStringList errores = compruebaCapas(arbol.raiz());
    ASSERT_EQ(errores.size(), 2) << errores.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errores[0].startsWith(QStringLiteral("closing and handheld include each other: "
                                                     "src/closing/frmX.cpp:1")))
        << errores[0].toStdString();
    EXPECT_TRUE(errores[0].contains(QStringLiteral("src/handheld/Servidor.cpp:2")));
    EXPECT_EQ(errores[1], QStringLiteral("src/sinCapa has no layer in src/layers.txt"));
}

TEST(HeaderNamespace, EveryHeaderDeclaresItsNamesInItsTopFoldersNamespace)
{
    const QStringList errores = compruebaEspacios(kuz::test::sourceDir() + QStringLiteral("/src"));
    EXPECT_TRUE(errores.isEmpty()) << errores.join(QLatin1Char('\n')).toStdString();
}

TEST(HeaderNamespace, AForeignNamespaceIsCaughtButForwardDeclarationsOfOtherFoldersPass)
{
    ArbolPrueba arbol({
        // a dialog left in the namespace of the folder it came from
        { QStringLiteral("dialogs/frmNum.h"),
            "#pragma once\n// namespace kuz::app { in a comment }\nnamespace kuz::app {\n"
            "class frmNum { void f() { const char *s = \"}\"; } };\n} // namespace kuz::app\n" },
        // forward declarations of other folders' types, then its own names one level down
        { QStringLiteral("sales/fKUZ.h"),
            "#pragma once\nnamespace kuz::platform {\nclass Db;\nstruct Importe;\n"
            "enum class Modo : int;\n}\nnamespace kuz::data { namespace lectura { class Fila; } }\n"
            "namespace kuz::sales {\nnamespace panel {\nclass Panel;\n}\nclass fKUZ {};\n"
            "namespace alias = kuz::platform;\n} // namespace kuz::sales\n" },
        { QStringLiteral("sales/panel/Panel.h"),
            "namespace kuz::sales::panel {\nclass Panel {};\n}\n" },
        // bare kuz, and a type defined in another folder's namespace
        { QStringLiteral("terminal/Globals.h"), "namespace kuz {\ninline int n = 0;\n}\n" },
        { QStringLiteral("charging/cierre/CierreMesa.h"),
            "namespace kuz::data {\nstruct CierreMesa {};\n}\n" },
    });
    // The whole list is compared, so the two sales headers are also shown to pass: one has foreign
    // forward declarations, an alias and a nested namespace, the other declares kuz::sales::panel
    // directly.
    const QStringList errores = compruebaEspacios(arbol.raiz());
    EXPECT_EQ(errores,
        QStringList({
            QStringLiteral("src/charging/cierre/CierreMesa.h:1: declares namespace kuz::data, not "
                           "kuz::charging"),
            QStringLiteral("src/dialogs/frmNum.h:3: declares namespace kuz::app, not kuz::dialogs"),
            QStringLiteral("src/terminal/Globals.h:1: declares namespace kuz, not kuz::terminal"),
        }))
        << errores.join(QLatin1Char('\n')).toStdString();
}

} // namespace
