// The program's own run log: what it keeps, what it passes on, and a folder that cannot take it.

#include "shell_fixture.h"

#include "app/frmStart.h"
#include "app/startup.h"
#include "core/paths.h"
#include "shellstate/program_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// What reaches the handler in place before the log's, while this lives.
class EarlierHandler {
public:
    EarlierHandler() { previous_ = qInstallMessageHandler(&EarlierHandler::keep); }
    ~EarlierHandler() { qInstallMessageHandler(previous_); }
    static QStringList& messages()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message) { messages() << message; }
    QtMessageHandler previous_ = nullptr;
};

class ProgramLogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        EarlierHandler::messages().clear();
    }

    void TearDown() override
    {
        CloseProgramLog();
        ShellTest::TearDown();
    }

    static QStringList logLines()
    {
        QFile file(ProgramLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString()) << "every line ends in CR LF";
        return lines;
    }
};

TEST_F(ProgramLogTest, KeepsWarningsAndErrorsStampedAndPassesEveryMessageOn)
{
    EarlierHandler earlier;
    StartProgramLog(QStringLiteral("Tool T1.0"));
    EXPECT_EQ(ProgramLogPath(), pathOf("Program_100D.log"));
    qWarning("the hook is not in place");
    qDebug("a detail for developers");
    qInfo("a note for developers");
    qCritical("a table could not be read");

    // Each entry is in the file as it is logged, before the log ends.
    const QString stamp = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";
    std::vector<std::string> lines;
    for (const QString& line : logLines())
        lines.push_back(line.toStdString());
    EXPECT_THAT(lines, ElementsAre(MatchesRegex(("Tool T1\\.0, started " + stamp).toStdString()),
                                        MatchesRegex((stamp + " warning: the hook is not in place").toStdString()),
                                        MatchesRegex((stamp + " error: a table could not be read").toStdString())));
    EXPECT_EQ(EarlierHandler::messages(), (QStringList{"the hook is not in place", "a detail for developers",
                                                        "a note for developers", "a table could not be read"}));

    CloseProgramLog();
    qWarning("after the end");
    EXPECT_EQ(logLines().size(), 3) << "an ended log takes nothing more";
    EXPECT_EQ(EarlierHandler::messages().last(), "after the end") << "the earlier handler is back";
}

// A folder that cannot take the log: the program runs on without it, and no box holds the start
// (the fixture fails the test on any box). The superuser writes into a read-only folder: then the
// log is there and works.
TEST_F(ProgramLogTest, AFolderThatCannotTakeTheLogLeavesNoBox)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> lock;
    };
    const Case cases[] = {
        {"read-only folder",
         [](const QString& folder) {
             QDir().mkpath(folder);
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
         }},
        {"the log's name taken by a folder", [](const QString& folder) { QDir().mkpath(folder + "/Program_100D.log"); }},
        {"a folder that is gone", [](const QString&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = pathOf(c.name);
        c.lock(folder);
        setProgramDir(folder);
        EarlierHandler earlier;
        StartProgramLog(QStringLiteral("Tool T1.0"));
        qWarning("told on standard error");
        EXPECT_EQ(EarlierHandler::messages(), QStringList{"told on standard error"});
        if (QFileInfo(ProgramLogPath()).isFile())
            EXPECT_THAT(logLines().join('\n').toStdString(), HasSubstr("warning: told on standard error"));
        CloseProgramLog();
        EarlierHandler::messages().clear();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_FALSE(QFileInfo(pathOf("a folder that is gone")).exists());
}

// The program's start makes the log anew under its name and version; a second copy refused at
// the start leaves the log of the copy that runs as it is.
TEST_F(ProgramLogTest, TheProgramsStartMakesItAnewButASecondCopyLeavesIt)
{
    {
        QFile earlierRun(ProgramLogPath());
        ASSERT_TRUE(earlierRun.open(QIODevice::WriteOnly));
        earlierRun.write("the earlier run's log\r\n");
    }
    ASSERT_TRUE(Main(ProgramLogAtStart::On));
    const QStringList started = logLines();
    ASSERT_EQ(started.size(), 1);
    EXPECT_THAT(started[0].toStdString(),
                HasSubstr((QCoreApplication::applicationName() + ' ' + gsVersionString + ", started ").toStdString()));
    CloseProgramLog();
    delete StartWindow();
    ResetProgramState();

    QLocalServer runningCopy;
    ASSERT_TRUE(runningCopy.listen(InstanceName()));
    dialogs::Script user;
    user.answer(dialogs::OK);
    EXPECT_FALSE(Main(ProgramLogAtStart::On));
    EXPECT_EQ(logLines(), started);
}

} // namespace
