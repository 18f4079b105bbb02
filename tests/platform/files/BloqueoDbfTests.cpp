/*
 * Checks how DbfAppender behaves while another process holds a lock on part of the table or its
 * index. The tests start a child process, filtered to the Entrada test, and pass it the file and
 * the byte range through environment variables. The parent waits for the child's notice, tries its
 * append or deletion, compares the files byte for byte, then kills the child to free the range. A
 * second process is needed because POSIX record locks held by one process do not conflict with
 * each other.
 */
#include "platform/files/BloqueoFichero.h"
#include "platform/files/DbfAppender.h"
#include "support/BloqueoHijo.h"
#include "support/CreaDbf.h"
#include "support/ProcesoHijo.h"
#include "support/RecorreNtx.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QThread>

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace kuz::platform {
namespace bloqueoDbf {

const QString kFiltroHijo = QStringLiteral("--gtest_filter=BloqueoFrontOfficeHijo.Entrada");

// The front office as a child process: a POSIX lock (the kind another program takes) on the
// range it is given, held until it is killed.
TEST(BloqueoFrontOfficeHijo, Entrada)
{
    // In an ordinary run the variable is not set, so this test returns at once and passes; it
    // holds a lock just when a parent test has named a file.
    const QByteArray fichero = qgetenv("KUZ_BLOQUEO_FICHERO");
    if (fichero.isEmpty())
        return;
    test::MantieneBloqueoPosix(fichero, qgetenv("KUZ_BLOQUEO_DESDE").toLongLong(),
        qgetenv("KUZ_BLOQUEO_LONGITUD").toLongLong());
}

// Gives an empty array when the file cannot be opened.
QByteArray contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BloqueoFrontOffice, ALockHeldByAnotherProgramMakesTheWriteWaitThenFailWithNothingWritten)
{
    using namespace rangosClipper;
    struct Caso
    {
        const char *nombre;
        bool indice; // the lock is on the index, else on the table
        qint64 desde;
        qint64 longitud;
        // Whether the append must fail while the range is held; a lock on a record already written
        // does not stop it.
        bool bloquea;
    };
    // Two records on the table: the next is record 3.
    const Caso casos[] = {
        { "append", false, kAnade, 1, true },
        { "next record", false, registro(3), 1, true },
        { "whole table", false, kBase, kTablaLongitud, true },
        { "index", true, kIndice, 1, true },
        { "a record already there", false, registro(1), 1, false },
    };
    // Each case works on files named after it, "next record" on next_record.DBF, so no case sees
    // the records or locks of another.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString base
            = test::programFolder() + QString::fromLatin1(caso.nombre).replace(u' ', u'_');
        const QString dbf = base + QStringLiteral(".DBF");
        const QString ntx = base + QStringLiteral(".ntx");
        ASSERT_TRUE(test::creaDbf(dbf, { { QStringLiteral("TICKET"), 'C', 8 } },
            test::IndicePrueba { ntx, QStringLiteral("TICKET"), 8 }));
        DbfAppender::Opciones o;
        o.indices = QStringList { ntx };
        // Bounds the wait for a lock, so the blocked cases fail after a short time instead of
        // hanging.
        o.esperaBloqueo = std::chrono::milliseconds(300);
        auto a = DbfAppender::open(dbf, o);
        ASSERT_TRUE(a.ok()) << a.error().toStdString();
        for (const char *t : { "05 1", "05 2" })
            ASSERT_TRUE(
                a.value()
                    .append(RegistroDbf().texto(QStringLiteral("TICKET"), QString::fromLatin1(t)))
                    .ok());

        // Taken after the two appends and before the child starts: a blocked append must leave
        // both files exactly like this.
        const QByteArray tabla = contenido(dbf);
        const QByteArray indice = contenido(ntx);
        test::ProcesoHijo frontOffice({ kFiltroHijo, QStringLiteral("--gtest_brief=1") },
            { { "KUZ_BLOQUEO_FICHERO", QFile::encodeName(caso.indice ? ntx : dbf) },
                { "KUZ_BLOQUEO_DESDE", QByteArray::number(caso.desde) },
                { "KUZ_BLOQUEO_LONGITUD", QByteArray::number(caso.longitud) } });
        ASSERT_TRUE(frontOffice.iniciado());
        // Nothing is appended until the child's notice arrives; an append made before the lock is
        // held would succeed and prove nothing.
        ASSERT_EQ(frontOffice.esperaAviso(20000), 'b');

        const auto n = a.value().append(
            RegistroDbf().texto(QStringLiteral("TICKET"), QStringLiteral("05 3")));
        if (caso.bloquea) {
            ASSERT_FALSE(n.ok());
            EXPECT_TRUE(n.error().contains(QStringLiteral("está bloqueado por otro programa")))
                << n.error().toStdString();
            EXPECT_EQ(contenido(dbf), tabla);
            EXPECT_EQ(contenido(ntx), indice);
            // The system drops a process's POSIX locks when it dies, so the same appender, still
            // open, can now write the record it was refused.
            frontOffice.mata();
            const auto despues = a.value().append(
                RegistroDbf().texto(QStringLiteral("TICKET"), QStringLiteral("05 3")));
            ASSERT_TRUE(despues.ok()) << despues.error().toStdString();
            // append gives the index from 0, while registro counts from 1: record 3 has index 2.
            EXPECT_EQ(*despues, 2);
        } else {
            ASSERT_TRUE(n.ok()) << n.error().toStdString();
            EXPECT_EQ(*n, 2);
        }
        // Both branches end with three records and three index entries, so the refused attempt
        // left neither behind.
        EXPECT_EQ(test::leeDbf(dbf).cuenta, 3);
        EXPECT_EQ(test::recorreNtx(ntx).entradas.size(), 3u);
    }
}

TEST(BloqueoFrontOffice, ADeletionMarksOnlyItsRecordUnderThatRecordsLock)
{
    using namespace rangosClipper;
    const QString dbf = test::programFolder() + QStringLiteral("BORRADO.DBF");
    ASSERT_TRUE(test::creaDbf(dbf, { { QStringLiteral("TICKET"), 'C', 8 } }));
    DbfAppender::Opciones o;
    o.esperaBloqueo = std::chrono::milliseconds(300);
    auto a = DbfAppender::open(dbf, o);
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    for (const char *t : { "07 315", "07 316", "07 317" })
        ASSERT_TRUE(
            a.value()
                .append(RegistroDbf().texto(QStringLiteral("TICKET"), QString::fromLatin1(t)))
                .ok());

    // Another program holds record 2 (from 1): that record waits, then fails unmarked, while
    // the others are marked.
    test::ProcesoHijo frontOffice({ kFiltroHijo, QStringLiteral("--gtest_brief=1") },
        { { "KUZ_BLOQUEO_FICHERO", QFile::encodeName(dbf) },
            { "KUZ_BLOQUEO_DESDE", QByteArray::number(registro(2)) },
            { "KUZ_BLOQUEO_LONGITUD", QByteArray::number(1) } });
    ASSERT_TRUE(frontOffice.iniciado());
    ASSERT_EQ(frontOffice.esperaAviso(20000), 'b');
    const QByteArray antes = contenido(dbf);
    // marcaBorrado counts from 0, so index 1 is the record that the child locked as registro(2).
    const auto bloqueado = a.value().marcaBorrado(1);
    ASSERT_FALSE(bloqueado.ok());
    EXPECT_TRUE(bloqueado.error().contains(QStringLiteral("está bloqueado por otro programa")))
        << bloqueado.error().toStdString();
    EXPECT_EQ(contenido(dbf), antes);

    // The child still holds its lock here; record 0 has another range and can be marked meanwhile.
    const auto primero = a.value().marcaBorrado(0);
    ASSERT_TRUE(primero.ok()) << primero.error().toStdString();
    // True means that this call set the mark.
    EXPECT_TRUE(*primero);
    const auto otraVez = a.value().marcaBorrado(0);
    ASSERT_TRUE(otraVez.ok());
    EXPECT_FALSE(*otraVez); // already deleted: nothing to do
    EXPECT_FALSE(a.value().marcaBorrado(3).ok()); // past the count
    EXPECT_FALSE(a.value().marcaBorrado(-1).ok());
    frontOffice.mata();
    // With the child gone, the record refused above takes its mark.
    ASSERT_TRUE(a.value().marcaBorrado(1).ok());

    const auto c = test::leeDbf(dbf);
    // A deletion leaves the count and the record's text alone, and the end byte stays the sole
    // thing after the records.
    EXPECT_EQ(c.cuenta, 3);
    EXPECT_TRUE(c.borrado(0));
    EXPECT_TRUE(c.borrado(1));
    EXPECT_FALSE(c.borrado(2));
    EXPECT_EQ(c.texto(0, QStringLiteral("TICKET")), QStringLiteral("07 315"));
    EXPECT_EQ(c.resto, QByteArray("\x1a"));
}

} // namespace bloqueoDbf
} // namespace kuz::platform
