// The main of the test programs that drive the program's windows: every test runs inside the
// application's own event loop, as the program's windows run from theirs. A modal window or a
// wait of a routine then runs nested inside it, as it does for a technician, and what the
// program leaves for "once the running routine is over" waits for the same moment it waits for
// in the program.

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no application (ctest lists them before any display exists).
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    // A test's windows come and go; only the end of the last test ends the loop (a loop that was
    // told to quit makes every modal window after it return at once).
    QApplication::setQuitOnLastWindowClosed(false);
    int result = 1;
    QTimer::singleShot(0, &app, [&result] {
        result = RUN_ALL_TESTS();
        QCoreApplication::exit(0);
    });
    QApplication::exec();
    return result;
}
