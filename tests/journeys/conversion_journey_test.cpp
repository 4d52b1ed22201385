// Option / Database Conversion with no file open: a file of the older system chosen with its
// passcode, the new card for slot 2, a target name, version 1.50 in the target window, and the
// converted file beside the source.

#include "journey.h"

#include "app/derEdevud.h"
#include "dbtools/frmConvDb.h"
#include "dbtools/frmUpgrade.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include "../common/built_files.h"
#include "../common/unanswered_pipe.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Drives the conversion window with simulated menu choices, clicks and keys, then checks what is
// left on disk, in the globals and in the sheets. The windows are modal, so whatever must happen
// inside them is set up before the menu entry is chosen: scripted dialog answers, a callback for
// the conversion window and a timer for the version window. The tests that convert share this
// order through one fixture method, which returns what it read while the window still stood. A
// file watch and a redirected temporary folder serve the test of the untouched source.
template <typename W>
W* activeModal()
{
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    return window && window->isVisible() && window->isActiveWindow() ? window : nullptr;
}

class ConversionJourney : public JourneyTest {
protected:
    struct Conversion {
        QString shownSource;
        std::uint8_t chosenCard = 0;
        QString closeCaption;
        bool titleShown = false;
    };

    // Option / Database Conversion on the older-system fixture file in DB_USER: the source
    // chosen with its passcode, AXIO3 for slot 2, the name "site", and the version
    // `versionDowns` entries below the newest in the target window. `prepare` gets the
    // source once it is in place.
    Conversion convertByMenu(dialogs::Script& user, int versionDowns,
                             const std::function<void(const QString&)>& prepare = {})
    {
        const QString source = pathOf("DB_USER/veltrix.dpl");
        // The copy is in place before `prepare` runs, so `prepare` can change its mode or watch
        // it. A failed copy is only recorded here, because the fatal ASSERT macros need a function
        // that returns void.
        EXPECT_TRUE(copyWritable(QStringLiteral(CORV_OLD_SYSTEM_FILE), source));
        if (prepare)
            prepare(source);
        QTimer target;
        target.setInterval(1);
        // Polls every millisecond, since the version window comes up while the callback below is
        // still the one at work. Ticks before that find no active window of this type and return.
        QObject::connect(&target, &QTimer::timeout, [&] {
            frmUpgrade* window = activeModal<frmUpgrade>();
            if (!window)
                return;
            // Stopped before the first key, so a tick delivered while the keys are handled cannot
            // start the steps again.
            target.stop();
            for (int step = 0; step < versionDowns; ++step)
                press(Qt::Key_Down);
            click(window->cmdButtons[0], window->cmdButtons[0]->rect().center());
        });
        target.start();

        // Queued in the order the dialogs ask: the file, its passcode, then OK for the closing
        // message.
        user.file(source).input("Ab12").answer(dialogs::OK);
        Conversion done;
        whenWindowActive([] { return static_cast<QWidget*>(activeModal<frmConvDb>()); }, [&] {
            frmConvDb* window = activeModal<frmConvDb>();
            click(window->cmdSource, window->cmdSource->rect().center());
            done.shownSource = window->lblSource->text();
            click(window->cboCard, window->cboCard->rect().center());
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            // Read from the window's own data rather than the list's text, so it shows that the
            // choice was taken over. AXIO3 gives 45.
            done.chosenCard = window->source().SlotCards[2];
            click(window->txtName, window->txtName->rect().center());
            type("site");
            // Caption and width are taken before the last Return, because that key starts the
            // conversion and the window is closed after it.
            done.closeCaption = window->cmdClose->text();
            done.titleShown = window->width() >= dialogs::widthForTitle(window->windowTitle());
            screenshot(window, "frmConvDb");
            press(Qt::Key_Return);
        });
        EXPECT_TRUE(window_->mnuOption[3]->isEnabled());
        chooseFromMenu(2, window_->mnuOption[3]);
        return done;
    }
};

TEST_F(ConversionJourney, OptionDatabaseConversionMakesAFileOfThisSystemFromAnOlderOne)
{
    start();
    ASSERT_FALSE(gdbWork);
    dialogs::Script user;
    const Conversion done = convertByMenu(user, 3);   // 1.75, 1.70, 1.60, 1.50

    EXPECT_EQ(done.shownSource, pathOf("DB_USER/veltrix.dpl"));
    EXPECT_EQ(done.chosenCard, 45) << "AXIO3";
    // Stops the test if an answer is left over, since the last prompt would then not be the
    // closing message.
    ASSERT_TRUE(user.finished());
    EXPECT_EQ(user.prompts().back().text, text(9157));
    const QString converted = pathOf("DB_USER/site.dpl");
    EXPECT_EQ(gsDbPath, converted);
    EXPECT_EQ(gnDbVersion, 150);
    EXPECT_EQ(gnSystemId, 9);
    EXPECT_FALSE(gdbWork) << "the converted file is not opened";
    const auto file = db::Database::open(converted);
    EXPECT_EQ(ReadFileIdentity(*file).Version, 150);
    // The global system number is 9 while the identity stored in the file reads 39, so each is
    // checked against its own value.
    EXPECT_EQ(ReadFileIdentity(*file).SystemId, 39);
    EXPECT_TRUE(CheckFilePasscode(*file, "Ab12"));
    EXPECT_EQ(activeModal<frmConvDb>(), nullptr) << "the window closed after its message";
    EXPECT_EQ(done.closeCaption, "Close");
    EXPECT_TRUE(done.titleShown) << "the window is as wide as its title";
    EXPECT_EQ(QApplication::activeWindow(), window_) << "the keys go to the main window again";
}

TEST_F(ConversionJourney, TheConvertedFileOpensWithTheSourcesPasscodeAndItsStationsOnTheirNewPorts)
{
    start();
    window_->showNormal();
    window_->setGeometry(QRect(0, 0, 1280, 900));
    dialogs::Script user;
    convertByMenu(user, 0);
    ASSERT_TRUE(user.finished());
    ASSERT_EQ(user.prompts().back().text, text(9157));

    openByMenu(pathOf("DB_USER/site.dpl"), "Ab12");
    ASSERT_TRUE(gdbWork) << "the converted file opens with the source's passcode";
    EXPECT_EQ(gnDbVersion, 175);
    const std::vector<QStringList> plan = recordsOfQuery("SELECT port_no, tenant1_no FROM 724 ORDER BY port_no");
    // Ports count from 0, so 645 records in port order must end at 644.
    ASSERT_EQ(plan.size(), 645u);
    EXPECT_EQ(plan.back()[0], "644");
    const std::vector<QStringList> stations = recordsOfQuery(
        "SELECT port_no, tenant1_no FROM 724 WHERE tenant1_no <> '' ORDER BY port_no");
    EXPECT_EQ(stations, (std::vector<QStringList>{{"0", "200"}, {"1", "201"}, {"48", "240"}, {"144", "290"},
                                                  {"240", "300"}, {"387", "500"}, {"549", "600"}}));
    // Slot 2 holds the card picked in the window, and port 22 below is recorded in that slot.
    EXPECT_EQ(recordsOfQuery("SELECT card_id FROM 806 WHERE cabinet_no = 0 and slot_no = 2"),
              (std::vector<QStringList>{{"45"}}));
    EXPECT_EQ(recordsOfQuery("SELECT port_no, slot FROM 8061 WHERE port_no = 22 or port_no = 143"),
              (std::vector<QStringList>{{"22", "2"}, {"143", "20"}}));

    frmChild& sheet = openSheetByMouse(724);
    const grid::GridModel& grid = sheet.grdForm();
    QString station48;
    // Looks the port up by its number in column 0 instead of assuming a row. If port 48 is not
    // shown, the text stays empty and the comparison fails.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 0) == "48")
            station48 = grid.TextMatrix(row, 5);
    }
    EXPECT_EQ(station48, "240") << "the sheet shows the station of old port 40 on port 48";
    screenshot(window_, "converted_mmc724");
    closeSheet(sheet);
    frmChild& cards = openSheetByMouse(806);
    screenshot(window_, "converted_mmc806");
    closeSheet(cards);
}

// What the kernel reports done to a file, and the names made in its folder.
class FileWatch {
public:
    // Non-blocking, so that read() ends once the queue is empty instead of waiting for the next
    // event.
    explicit FileWatch(const QString& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The file is watched for every event, its folder only for names created or moved in. The
        // descriptor returned here later tells the two sources apart.
        file_ = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_ALL_EVENTS);
        ::inotify_add_watch(fd_, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                            IN_CREATE | IN_MOVED_TO);
    }
    ~FileWatch() { ::close(fd_); }
    bool watching() const { return fd_ >= 0 && file_ >= 0; }

    // Reads what was reported since the last call.
    void read()
    {
        // Aligned for inotify_event because the events are read in place from the buffer.
        alignas(inotify_event) char buffer[16384];
        for (ssize_t size; (size = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->wd == file_)
                    fileEvents |= event->mask;
                else if (event->len > 0)
                    madeInFolder << QFile::decodeName(event->name);
                // Events vary in length: the header is followed by `len` bytes of padded name.
                // With a 16-byte header, "site.dpl" takes 16 more, so the next event starts 32
                // bytes on, while an event on the watched file itself has no name and takes 16.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    // The union of all masks seen, which tells what kinds of event happened but not how often or
    // in what order.
    std::uint32_t fileEvents = 0;
    QStringList madeInFolder;

private:
    int fd_;
    int file_ = -1;
};

// The temporary folder is `path` while it lives.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QString& path) : before_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    // A null value means the variable was not set before, so it is removed again; a variable that
    // was set but empty is put back as empty.
    ~TemporaryFolder() { before_.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", before_); }

private:
    QByteArray before_;
};

// The source is only read, whether the system lets it be written or not (the tests may run as
// root, whom mode 0444 does not stop): it converts, keeps its bytes, is opened for reading
// alone, nothing is made beside it, and its copy leaves the temporary folder with the window.
TEST_F(ConversionJourney, TheSourceIsOnlyReadAndAReadOnlySourceConverts)
{
    const struct {
        const char* name;
        QFile::Permissions mode;
    } sources[] = {
        {"writable", QFile::ReadOwner | QFile::WriteOwner},
        {"mode 0444", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther},
    };
    const QString temporary = pathOf("temporary");
    ASSERT_TRUE(QDir().mkpath(temporary));
    // Set before start() and restored when the test ends, so both passes use this folder.
    const TemporaryFolder folder(temporary);
    start();
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        // Takes away the first pass's result, so that finding the file later proves this pass made
        // it.
        QFile::remove(pathOf("DB_USER/site.dpl"));
        QByteArray before;
        std::unique_ptr<FileWatch> watch;
        dialogs::Script user;
        convertByMenu(user, 0, [&](const QString& path) {
            ASSERT_TRUE(QFile::setPermissions(path, source.mode));
            before = digestOf(path);
            // The watch begins after the mode change and the digest. Both would otherwise be
            // reported, the first as IN_ATTRIB and the second as IN_CLOSE_NOWRITE.
            watch = std::make_unique<FileWatch>(path);
        });
        // A failed ASSERT in the callback leaves only the callback, so the missing watch has to be
        // caught here.
        ASSERT_TRUE(watch && watch->watching());
        // Collected before the digest and the mode change below touch the file, which keeps the
        // test's own access out of the mask.
        watch->read();

        ASSERT_TRUE(user.finished());
        EXPECT_EQ(user.prompts().back().text, text(9157)) << "converted";
        EXPECT_TRUE(QFileInfo::exists(pathOf("DB_USER/site.dpl")));
        EXPECT_EQ(digestOf(pathOf("DB_USER/veltrix.dpl")), before) << "the source keeps its bytes";
        EXPECT_TRUE(watch->fileEvents & IN_CLOSE_NOWRITE) << "the source was read";
        EXPECT_FALSE(watch->fileEvents & (IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF))
            << "opened for writing or changed: event mask " << watch->fileEvents;
        // Matches any name containing the source's, so a side file with an added suffix counts
        // too, while site.dpl may appear.
        EXPECT_TRUE(watch->madeInFolder.filter(QStringLiteral("veltrix.dpl")).isEmpty())
            << watch->madeInFolder.join(u' ').toStdString();
        EXPECT_TRUE(QDir(temporary).isEmpty()) << "the source's copy is gone with the window";
        // Gives back write permission so the next pass can replace the file.
        QFile::setPermissions(pathOf("DB_USER/veltrix.dpl"), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// A pipe chosen as the source is refused as unreadable at once, and leaves no source.
TEST_F(ConversionJourney, APipeChosenAsTheSourceIsRefusedAtOnce)
{
    start();
    const QString source = pathOf("DB_USER/veltrix.dpl");
    UnansweredPipe pipe(source);
    ASSERT_TRUE(pipe.made());
    dialogs::Script user;
    user.file(source).answer(dialogs::OK);
    // Stays as it is if the callback never runs, which tells that case from a label that is really
    // empty.
    QString shownSource = "(not reached)";
    whenWindowActive([] { return static_cast<QWidget*>(activeModal<frmConvDb>()); }, [&] {
        frmConvDb* window = activeModal<frmConvDb>();
        click(window->cmdSource, window->cmdSource->rect().center());
        shownSource = window->lblSource->text();
        click(window->cmdClose, window->cmdClose->rect().center());
    });
    chooseFromMenu(2, window_->mnuOption[3]);

    // Just the file choice and the refusal: no passcode is asked for.
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_EQ(user.prompts()[1].text, text(9652) + "\n" + source);
    EXPECT_EQ(shownSource, "");
    EXPECT_FALSE(pipe.released()) << "the pipe was opened with a wait";
}

} // namespace
