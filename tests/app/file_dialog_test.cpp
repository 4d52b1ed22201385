// New / Open / Save As: the dialog, the extension, and where each answer leads.

#include "shell_fixture.h"

#include "../common/built_files.h"
#include "../common/prompt_matchers.h"

#include "app/derEdevud.h"
#include "app/main_modes.h"
#include "core/paths.h"
#include "db/db.h"
#include "shellstate/shell_globals.h"

#include <QDir>
#include <QFile>

namespace {

using ::testing::_;
using ::testing::ElementsAre;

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
        auto file = db::Database::open(path);
        file->execute(QString("UPDATE file_info SET System_id = %1").arg(systemId));
        file->close();
        return path;
    }

    derEdevud* window_ = nullptr;
};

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
        user.file("");
        window_->mnuFile_Click(c.menuIndex);
        ASSERT_EQ(user.prompts().size(), 1u);
        const dialogs::Prompt& dialog = user.prompts()[0];
        EXPECT_EQ(dialog.kind, c.kind);
        EXPECT_EQ(dialog.title, text(c.title));
        EXPECT_EQ(dialog.defaultText, userDbDir());
        EXPECT_TRUE(dialog.filter.startsWith(text(2143) + "(*.dpl)")) << dialog.filter.toStdString();
        EXPECT_TRUE(dialog.filter.contains(text(2141) + " (*.*)"));
        EXPECT_TRUE(window_->FrameEnabled());
    }
}

TEST_F(FileDialogTest, CancelResetsTheTransferMode)
{
    gnTransferMode = 1;
    dialogs::Script user;
    user.file("");
    ShowFileDialog(1);
    EXPECT_EQ(gnTransferMode, 0);
    EXPECT_EQ(gsDbPath, "");
}

TEST_F(FileDialogTest, ANameWithoutExtensionGetsDpl)
{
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
    EXPECT_FALSE(QFile::exists(pathOf("DB_USER/new.dpl")));
}

TEST_F(FileDialogTest, AFileOfAnotherSystemIsRefused)
{
    dialogs::Script user;
    user.file(configurationFile("other.dpl", 38)).answer(dialogs::OK);
    ShowFileDialog(1);
    EXPECT_THAT(user.prompts(),
                ElementsAre(_, IsMessage({.text = text(9334), .style = dialogs::OKOnly | dialogs::Critical})));
    EXPECT_FALSE(gdbWork);
}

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

} // namespace
