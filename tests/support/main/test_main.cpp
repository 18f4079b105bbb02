// The shared main() of every test executable: the QApplication exists before GoogleTest starts,
// each test gets a program folder and settings of its own, and a modal dialog that opens
// without a script fails the test instead of waiting for a person.
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kuz::test::installTestEnvironment();
    const int result = RUN_ALL_TESTS();
    kuz::test::closeAll();
    return result;
}
