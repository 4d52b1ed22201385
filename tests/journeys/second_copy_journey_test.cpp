// Another copy of the program has two.dpl open: File / New and the conversion's target refuse
// that name before any question, and the file keeps its bytes. Once that copy has closed it,
// the conversion's question whether to replace it is answered No by Return.

#include "journey.h"

#include "app/derEdevud.h"
#include "core/paths.h"
#include "dbtools/frmConvDb.h"
#include "shellstate/shell_globals.h"
#include "shellstate/write_target.h"

#include "../common/built_files.h"
#include "../common/outside_program.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

// A file that cannot be opened gives an empty array, which can never equal the 32 bytes of a real
// SHA-256 digest.
QByteArray digestOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Null until the modal window is a visible, active conversion window, so it serves both as the
// condition to wait for and as the way to fetch the window.
frmConvDb* activeConversionWindow()
{
    auto* window = qobject_cast<frmConvDb*>(QApplication::activeModalWidget());
    return window && window->isVisible() && window->isActiveWindow() ? window : nullptr;
}

class SecondCopyJourney : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        held_ = pathOf("DB_USER/two.dpl");
        ASSERT_TRUE(QDir().mkpath(pathOf("DB_USER")));
        ASSERT_TRUE(copyWritable(programDir() + "/DB_100D/D100pInit.mdb", held_));
        // Taken before the other copy starts, so later comparisons are against the bytes as they
        // were copied.
        before_ = digestOf(held_);
    }

    void TearDown() override
    {
        // Does nothing if the test has already closed the other copy, as the conversion test does
        // halfway through.
        closeInOtherCopy();
        JourneyTest::TearDown();
    }

    // The other copy opens two.dpl and keeps it open.
    void openInOtherCopy()
    {
        ASSERT_TRUE(startOutsideProgram(otherCopy_, QStringLiteral(CORV_OPEN_COPY), {held_}));
        // One wake-up may bring only part of a line, so the wait repeats until a whole line is
        // there, or until 30 seconds pass without output or the process ends.
        while (!otherCopy_.canReadLine() && otherCopy_.waitForReadyRead(30000)) {
        }
        ASSERT_EQ(otherCopy_.readLine().trimmed(), "open") << otherCopy_.readAllStandardError().toStdString();
    }

    void closeInOtherCopy()
    {
        if (otherCopy_.state() == QProcess::NotRunning)
            return;
        // The other copy sees the end of its input; waiting for its exit means it no longer holds
        // the file when the next step runs.
        otherCopy_.closeWriteChannel();
        otherCopy_.waitForFinished(30000);
    }

    QString refusedText() const { return text(kTextTargetOpenInAnotherCopy) + u'\n' + QDir::toNativeSeparators(held_); }

    QString held_;
    QByteArray before_;
    QProcess otherCopy_;
};

TEST_F(SecondCopyJourney, FileNewRefusesAFileAnotherCopyHasOpen)
{
    openInOtherCopy();
    start();
    dialogs::Script user;
    user.file(held_).answer(dialogs::OK);
    window_->activateWindow();
    window_->setFocus();
    press(Qt::Key_N, Qt::ControlModifier);

    // Stops the test here on a wrong count, because the next line reads the second prompt by
    // index.
    ASSERT_EQ(user.prompts().size(), 2u) << "the file dialog, then one box";
    EXPECT_EQ(user.prompts()[1].text, refusedText());
    EXPECT_FALSE(gdbWork);
    EXPECT_EQ(digestOf(held_), before_) << "the other copy's file was replaced";
}

TEST_F(SecondCopyJourney, TheConversionRefusesATargetAnotherCopyHasOpenAndAsksWithNoAsItsDefault)
{
    const QString source = pathOf("DB_USER/veltrix.dpl");
    ASSERT_TRUE(copyWritable(QStringLiteral(CORV_OLD_SYSTEM_FILE), source));
    openInOtherCopy();
    start();
    dialogs::Script user;
    // The first three answers serve the attempt while the file is held; No is left for the attempt
    // after it is released.
    user.file(source).input("Ab12").answer(dialogs::OK).answer(dialogs::No);
    std::size_t promptsWhileOpen = 0;
    // Set up before the menu choice, since the steps have to run while the modal window is open.
    whenWindowActive([] { return static_cast<QWidget*>(activeConversionWindow()); }, [&] {
        frmConvDb* window = activeConversionWindow();
        click(window->cmdSource, window->cmdSource->rect().center());
        click(window->txtName, window->txtName->rect().center());
        type("two");
        press(Qt::Key_Return);
        // Noted before the other copy closes, to separate the two attempts: prompts 0 to 2 belong
        // to the first, prompt 3 to the second.
        promptsWhileOpen = user.prompts().size();
        closeInOtherCopy();
        click(window->txtName, window->txtName->rect().center());
        // The name typed earlier is still in the field, so Return alone repeats the attempt with
        // the same target.
        press(Qt::Key_Return);
        click(window->cmdClose, window->cmdClose->rect().center());
    });
    chooseFromMenu(2, window_->mnuOption[3]);

    ASSERT_EQ(promptsWhileOpen, 3u) << "the file dialog, the passcode, then one box";
    EXPECT_EQ(user.prompts()[2].text, refusedText());
    ASSERT_EQ(user.prompts().size(), 4u) << "the question whether to replace the file";
    EXPECT_TRUE(user.prompts()[3].style & dialogs::DefaultButton2) << "No is the default answer";
    EXPECT_EQ(digestOf(held_), before_);
}

} // namespace
