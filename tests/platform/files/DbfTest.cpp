/*
 * Writes tables with shapelib and reads them back through Dbf, so the reader is checked against
 * files made by another library. One test covers lookups by name, typed values, blanks and
 * positions out of range; the other covers files that cannot be opened as tables.
 */
#include "platform/files/Dbf.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>
#include <shapefil.h>

using namespace kuz::platform;

namespace {

TEST(Dbf, ReadsFieldsByNameWhateverTheirCase)
{
    const QString base = kuz::test::programFolder() + QStringLiteral("CLIENTES");
    DBFHandle h = DBFCreate(QFile::encodeName(base).constData());
    ASSERT_NE(h, nullptr);
    DBFAddNativeFieldType(h, "NOMBRE", 'C', 20, 0);
    DBFAddNativeFieldType(h, "ALTA", 'D', 8, 0);
    DBFAddNativeFieldType(h, "SALDO", 'N', 12, 2);
    DBFWriteStringAttribute(h, 0, 0, "BORRADO");
    DBFWriteStringAttribute(h, 1, 0,
        "PE\xa5"
        "A"); // "PEÑA" in CP850
    DBFWriteAttributeDirectly(h, 1, 1, const_cast<char *>("20261214"));
    DBFWriteDoubleAttribute(h, 1, 2, 1234.5);
    // With record 0 marked as deleted, firstRecord has to skip it and give 1, though recordCount
    // still counts both.
    DBFMarkRecordDeleted(h, 0, 1);
    DBFClose(h);

    auto t = Dbf::open(base + QStringLiteral(".dbf"));
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_TRUE(t->isDeleted(0));
    const int r = t->firstRecord();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(t->fieldIndex(QStringLiteral("alta")), 1);
    EXPECT_EQ(t->fieldIndex(QStringLiteral("NoExiste")), -1);
    EXPECT_EQ(t->fieldType(1), 'D');
    EXPECT_EQ(t->text(r, 0), QStringLiteral("PEÑA"));
    EXPECT_EQ(t->date(r, 1), QDate(2026, 12, 14));
    EXPECT_DOUBLE_EQ(t->number(r, 2), 1234.5);
    // Record 0 had just its name written, so its date is blank: null, and an invalid QDate when
    // read.
    EXPECT_TRUE(t->isNull(0, 1));
    EXPECT_FALSE(t->date(0, 1).isValid());
    // Out of range reads are empty, not a crash.
    EXPECT_TRUE(t->text(9, 0).isEmpty());
    EXPECT_TRUE(t->text(r, 9).isEmpty());
}

TEST(Dbf, AMissingOrForeignFileIsAFailureWithTheReason)
{
    const QString carpeta = kuz::test::programFolder();
    EXPECT_TRUE(Dbf::open(carpeta + QStringLiteral("NADA.DBF"))
                    .error()
                    .startsWith(QStringLiteral("No se encuentra el fichero")));
    QFile f(carpeta + QStringLiteral("TEXTO.DBF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Four bytes, too few for the header of a table.
    f.write("hola");
    f.close();
    EXPECT_TRUE(Dbf::open(f.fileName())
                    .error()
                    .startsWith(QStringLiteral("El fichero no es una tabla dBase válida")));
}

} // namespace
