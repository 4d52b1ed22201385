#include "app/start_read_ahead.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

QStringList& warnings()
{
    static QStringList told;
    return told;
}

void keepWarning(QtMsgType, const QMessageLogContext&, const QString& message)
{
    warnings() << message;
}

}  // namespace

// The read-ahead begins before any QApplication, in a process of its own: Qt must still take
// the thread that made the read-ahead for its main thread, however early the reader's first file
// comes (the reader, still there, waits to hear of the QApplication).
TEST(StartReadAheadThread, TheApplicationIsMadeOnQtsMainThread)
{
    StartReadAhead readAhead(QStringLiteral("/nonexistent/SheetInfo.mdb"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));   // the reader's files first
    qInstallMessageHandler(keepWarning);
    int argc = 1;
    char name[] = "start_main_thread_test";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    readAhead.finish();
    EXPECT_TRUE(warnings().filter(QStringLiteral("main() thread")).isEmpty()) << warnings().join('\n').toStdString();
}
