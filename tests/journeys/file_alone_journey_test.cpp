// The configuration file stays whole and alone: a file made under a name takes in nothing
// that an earlier file of that name left beside it (File / New, the work database made at
// Mode On-Line), and no transaction of ours holds the file while a box is up, so another
// program can save it meanwhile.

#include "journey.h"

#include "../common/simulated_system.h"
#include "../common/waits_beyond_load.h"

#include "app/derEdevud.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/wait.h"
#include "dbtools/frmNewPW.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>

#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kMarkedStationType = 77;   // a value only the earlier file's log holds

// An earlier file under `path`: a copy of the template, changed through a write-ahead log that
// its writer, killed, left beside it with the log's index.
void leaveEarlierFileWithItsLog(const QString& path)
{
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(programDir() + "/DB_100D/D100pInit.mdb", path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* earlier = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &earlier), SQLITE_OK);
    sqlite3_db_config(earlier, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const QByteArray sql = QStringLiteral("PRAGMA journal_mode = WAL; INSERT INTO \"100\" VALUES (1, %1, 0), (2, %1, 0)")
                               .arg(kMarkedStationType)
                               .toUtf8();
    ASSERT_EQ(sqlite3_exec(earlier, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(earlier);
    ASSERT_TRUE(QFile::exists(path + "-wal"));
}

std::size_t markedRowsIn(const QString& path)
{
    const auto file = db::Database::open(path, true);
    const auto rows = file->openRecordset(QStringLiteral("SELECT * FROM 100 WHERE station_type = %1").arg(kMarkedStationType));
    std::size_t count = 0;
    for (; !rows->eof(); rows->moveNext())
        ++count;
    return count;
}

void expectAlone(const QString& path)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(path + suffix)) << suffix;
}

frmNewPW* activeNewDatabaseWindow()
{
    auto* window = qobject_cast<frmNewPW*>(QApplication::activeModalWidget());
    return window && window->isVisible() && window->isActiveWindow() ? window : nullptr;
}

QWidget* activeMessageBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

class FileAloneJourney : public JourneyTest {
protected:
    void TearDown() override
    {
        EndLink();
        JourneyTest::TearDown();
        sim_.reset();
    }

    std::unique_ptr<sim::Simulator> sim_;
};

TEST_F(FileAloneJourney, FileNewOverANameWithAnEarlierFilesLogTakesNoneOfIt)
{
    start();
    const QString path = pathOf("DB_USER/site.dpl");
    leaveEarlierFileWithItsLog(path);
    dialogs::Script user;
    user.file(path).answer(dialogs::Yes).answer(dialogs::Yes);   // replace it; the newest version
    whenWindowActive([] { return static_cast<QWidget*>(activeNewDatabaseWindow()); }, [] {
        type("Qw34");
        press(Qt::Key_Return);
        type("Qw34");
        press(Qt::Key_Return);
    });
    window_->activateWindow();
    window_->setFocus();
    press(Qt::Key_N, Qt::ControlModifier);

    ASSERT_EQ(user.prompts().size(), 3u);
    EXPECT_EQ(user.prompts()[1].text, "The file already exists. Do you want to replace it?");
    ASSERT_TRUE(gdbWork);
    ASSERT_EQ(gdbWork->path(), path);
    gdbWork->close();
    expectAlone(path);
    EXPECT_EQ(markedRowsIn(path), 0u);
}

TEST_F(FileAloneJourney, ModeOnLineMakesTheWorkDatabaseWithoutAnEarlierOnesLog)
{
    timing::setScale(0.1);
    sim_ = MakeSimulator(pathOf("simulator.db"));
    ASSERT_TRUE(sim_->start());
    window_ = &start();
    PointLinkAt(*sim_, *window_, kLinkLan);
    WaitsBeyondAnyLoad(*window_->lnkController);
    const QString work = programDir() + "/DB_100D/workdb.mdb";
    leaveEarlierFileWithItsLog(work);

    goOnLineByMenu("4321");

    ASSERT_EQ(gbOnLine, -1);
    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(gdbWork->path(), work);
    EXPECT_EQ(markedRowsIn(work), 0u);
}

// The speed-dial sheet of a file whose system record is missing tells so in a box; another
// program saves the file while the box is up.
TEST_F(FileAloneJourney, AnotherProgramSavesTheFileWhileASheetsBoxIsUp)
{
    const dialogs::ShownWindows shown;   // the box shows, answered with Return
    startOnFixture();
    executeOn(fixturePath_, "DELETE FROM [606] WHERE port_no = 9999");
    QString otherProgram;
    int otherExit = -1;
    whenWindowActive(activeMessageBox, [&] {
        otherProgram = activeMessageBox()->findChild<QLabel*>("qt_msgbox_label")->text();
        QProcess writer;
        writer.start(QStringLiteral(CORV_OTHER_WRITER), {fixturePath_, "UPDATE [100] SET ring_pattern = 3 WHERE port_no = 1"});
        writer.waitForFinished(30000);
        otherExit = writer.exitCode();
        press(Qt::Key_Return);
    });
    openSheetByKeys(705);

    EXPECT_TRUE(otherProgram.startsWith("The size of the system speed-dial list is not set."));
    EXPECT_EQ(otherExit, 0) << "the other program could not save while the box was up";
}

}  // namespace
