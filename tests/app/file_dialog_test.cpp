// New / Open / Save As: the dialog, the extension, and where each answer leads.

#include "shell_fixture.h"

#include "../common/built_files.h"
#include "../common/prompt_matchers.h"

#include "app/derEdevud.h"
#include "app/main_modes.h"
#include "core/paths.h"
#include "db/db.h"
#include "shellstate/shell_globals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <string>

namespace {

using ::testing::_;
using ::testing::ElementsAre;

// Scripts the technician's answers, runs a file command and checks which prompts came, in order,
// and what state was left. ShowFileDialog takes the command, 0 for New and 1 for Open, and the
// file dialog itself is the first prompt, which most tests skip with a wildcard to look at the
// message after it. The outcome is read from gsDbPath, gdbWork and gnTransferMode, which the shell
// shares, so tests that depend on the transfer mode set it first. Files are made under the
// fixture's own folder before the command runs.
class FileDialogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        window_ = &startProgram();
    }

    // A configuration file made from the template, for the given system id.
    QString configurationFile(const QString& name, int systemId)
    {
        const QString path = pathOf("DB_USER/" + name);
        EXPECT_TRUE(copyWritable(pathOf("DB_100D/D100pInit.mdb"), path));
        // Opened only to change the id and closed again before the path is returned, so the
        // command under test finds no handle of this helper on the file.
        auto file = db::Database::open(path);
        file->execute(QString("UPDATE file_info SET System_id = %1").arg(systemId));
        file->close();
        return path;
    }

    // Empty when the file cannot be read. A readable file gives 32 bytes even when it has no
    // content, so the two cannot be confused.
    static QByteArray digestOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    derEdevud* window_ = nullptr;
};

// Goes through the menu handler, unlike the other tests, so the menu indexes are covered too: 1
// opens, while 0 and 3 both ask for a name to save under and differ in title.
TEST_F(FileDialogTest, TheDialogOffersConfigurationFilesFromTheUserFolder)
{
    struct DialogCase {
        int menuIndex;
        dialogs::PromptKind kind;
        int title;
    };
    const DialogCase cases[] = {
        {1, dialogs::PromptKind::OpenFile, 2140},
        {0, dialogs::PromptKind::SaveFile, 2139},
        {3, dialogs::PromptKind::SaveFile, 2142},
    };
    for (const DialogCase& c : cases) {
        dialogs::Script user;
        // An empty name is the cancelled dialog, so exactly one prompt may follow.
        user.file("");
        window_->mnuFile_Click(c.menuIndex);
        ASSERT_EQ(user.prompts().size(), 1u);
        const dialogs::Prompt& dialog = user.prompts()[0];
        EXPECT_EQ(dialog.kind, c.kind);
        EXPECT_EQ(dialog.title, text(c.title));
        EXPECT_EQ(dialog.defaultText, userDbDir());
        EXPECT_TRUE(dialog.filter.startsWith(text(2143) + "(*.dpl)")) << dialog.filter.toStdString();
        EXPECT_TRUE(dialog.filter.contains(text(2141) + " (*.*)"));
        // The main window must be usable again after a cancel.
        EXPECT_TRUE(window_->FrameEnabled());
    }
}

TEST_F(FileDialogTest, CancelResetsTheTransferMode)
{
    // Set to a running transfer first, or the reset to 0 would prove nothing.
    gnTransferMode = 1;
    dialogs::Script user;
    user.file("");
    ShowFileDialog(1);
    EXPECT_EQ(gnTransferMode, 0);
    EXPECT_EQ(gsDbPath, "");
}

TEST_F(FileDialogTest, ANameWithoutExtensionGetsDpl)
{
    // The folder has a dot in its name, so a search for the last dot in the whole path would take
    // ".v2/plant" for an extension. Only the file name counts: "plant" becomes "plant.dpl", and
    // "plant.old" stays.
    const QString dotted = pathOf("site.v2");
    QDir().mkpath(dotted);
    const std::pair<QString, QString> cases[] = {
        {dotted + "/plant", dotted + "/plant.dpl"},
        {dotted + "/plant.old", dotted + "/plant.old"},
        {pathOf("office"), pathOf("office.dpl")},
    };
    for (const auto& [chosen, expected] : cases) {
        gnTransferMode = 2;
        dialogs::Script user;
        // None of these files exists, so Open offers to create it; No ends the command, and
        // gsDbPath still holds the completed name.
        user.file(chosen).answer(dialogs::No);
        ShowFileDialog(1);
        EXPECT_EQ(gsDbPath, expected);
        EXPECT_EQ(gnTransferMode, 2);   // a chosen file keeps the transfer going
    }
}

TEST_F(FileDialogTest, OpeningAMissingFileOffersToCreateIt)
{
    dialogs::Script user;
    user.file(pathOf("DB_USER/new")).answer(dialogs::No);
    ShowFileDialog(1);
    EXPECT_THAT(user.prompts(), ElementsAre(_, IsMessage({.text = text(2130) + "\n" + text(2131),
                                                          .title = text(2132),
                                                          .style = dialogs::YesNo | dialogs::Question})));
    // Looked up with the extension, since "new" is completed to "new.dpl" before the question.
    EXPECT_FALSE(QFile::exists(pathOf("DB_USER/new.dpl")));
}

TEST_F(FileDialogTest, AFileOfAnotherSystemIsRefused)
{
    dialogs::Script user;
    // The file is a sound copy of the template apart from its id, 38, so the refusal can come only
    // from that.
    user.file(configurationFile("other.dpl", 38)).answer(dialogs::OK);
    ShowFileDialog(1);
    EXPECT_THAT(user.prompts(),
                ElementsAre(_, IsMessage({.text = text(9334), .style = dialogs::OKOnly | dialogs::Critical})));
    // A refused file must not stay behind as the open work database.
    EXPECT_FALSE(gdbWork);
}

// The second button of Yes and No is the default, so a bare Enter does not replace the file.
TEST_F(FileDialogTest, NewOnAnExistingFileAsksBeforeReplacingIt)
{
    dialogs::Script user;
    user.file(configurationFile("site.dpl", 39)).answer(dialogs::No);
    ShowFileDialog(0);
    EXPECT_THAT(user.prompts(),
                ElementsAre(_, IsMessage({.text = text(2110),
                                          .title = text(2111),
                                          .style = dialogs::YesNo | dialogs::Question | dialogs::DefaultButton2})));
    EXPECT_TRUE(user.finished());
}

// File / New and File / Open never take a file the program lives on: its databases, the
// programs and libraries of its folder, the running program (by any name), refused with the text that says why before any
// question; the file keeps its bytes and no name becomes the configuration file.
TEST_F(FileDialogTest, NewAndOpenRefuseTheProgramsOwnFilesBeforeAnyQuestion)
{
    // Its first bytes, "#!", are enough to make it a program; no execute bit is set on purpose
    // here.
    QFile script(pathOf("setup.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    const QString library = pathOf("libcorv_grid.so");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/libcorv_grid.so", library));
    // The link has an ordinary configuration name in the user's folder, so it can be refused only
    // by following it to the executable.
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), pathOf("DB_USER/running.dpl")));
    struct Refused {
        const char* what;
        QString typed;
        int refusal;
    };
    // The names already have extensions, so the message must show them as typed. "site.dpl" does
    // not exist and can be judged only by the folder it would go into.
    const Refused names[] = {
        {"the definitions", pathOf("DB_100D/SheetInfo.mdb"), 9962},
        {"the template", pathOf("DB_100D/D100pInit.mdb"), 9962},
        {"a new name among the program's databases", pathOf("DB_100D/site.dpl"), 9962},
        {"a program of its folder", pathOf("setup.sh"), 9554},
        {"a library in the program's folder", library, 9554},
        {"the running program by a link", pathOf("DB_USER/running.dpl"), 9554},
    };
    for (const Refused& name : names) {
        // Empty for a name that does not exist; the same comparison after the command then also
        // shows that no file was created there.
        const QByteArray before = QFile::exists(name.typed) ? digestOf(name.typed) : QByteArray();
        for (const int command : {0, 1}) {
            SCOPED_TRACE(std::string(name.what) + (command == 0 ? ", File / New" : ", File / Open"));
            dialogs::Script user;
            user.file(name.typed).answer(dialogs::OK);
            ShowFileDialog(std::int16_t(command));
            EXPECT_THAT(user.prompts(), ElementsAre(_, IsMessage({.text = text(name.refusal) + "\n" + name.typed,
                                                                  .style = dialogs::OKOnly | dialogs::Exclamation})));
            EXPECT_EQ(gsDbPath, "");
            EXPECT_FALSE(gdbWork);
            EXPECT_EQ(QFile::exists(name.typed) ? digestOf(name.typed) : QByteArray(), before);
        }
    }
}

// File / Open of a pipe names it and says it is no ordinary file; nothing waits on it.
TEST_F(FileDialogTest, OpenOfAPipeNamesItAsNoOrdinaryFile)
{
    const QString pipe = pathOf("DB_USER/site.dpl");
    // Nobody opens the other end, so a plain blocking open for reading would wait here for ever
    // and hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    dialogs::Script user;
    user.file(pipe).answer(dialogs::OK);
    ShowFileDialog(1);
    EXPECT_THAT(user.prompts(), ElementsAre(_, IsMessage({.text = text(9556) + "\n" + pipe,
                                                          .style = dialogs::OKOnly | dialogs::Exclamation})));
    EXPECT_FALSE(gdbWork);
}

} // namespace
