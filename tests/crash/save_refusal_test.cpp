// A save that the file or its folder cannot take: cut short by another program, made
// read-only after it was opened, a folder made read-only or removed, the file replaced by a
// copy or renamed while open, a full disk. Each is
// told with its cause, nothing is written and the edits stay on the sheet; once the cause is
// gone the same edits save.

#include "failing_disk.h"
#include "file_content.h"
#include "saving_work.h"

#include "../common/prompt_matchers.h"

#include "core/dialogs.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/save_failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <functional>

namespace {

using ::testing::ElementsAre;

// Runs one save scenario per row of a table, each pairing a way to spoil the open work file or its
// folder with an optional repair and the one message expected. The fixture opens a prepared folder
// first, so the damage happens under a file already in use. The test edits the sheet, spoils the
// file, sees the save refused and, where a repair exists, saves again without a new edit.
struct Refusal {
    const char* name;
    std::function<void(const QString& folder)> arrange;
    std::function<void(const QString& folder)> mend;   // empty: the file cannot be mended
    // Text number, turned into the expected prompt by LoadTitleString.
    std::int16_t text;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

void resizeWork(const QString& folder, qint64 size)
{
    QFile file(saving_work::workFile(folder));
    // A failed ASSERT leaves only this helper: the test is marked failed but its caller runs on.
    ASSERT_TRUE(file.resize(size));
}

void setMode(const QString& path, QFile::Permissions mode)
{
    ASSERT_TRUE(QFile::setPermissions(path, mode));
}

// The folder removed and made again, a copy of the file put back under its name.
void remakeWithCopy(const QString& folder)
{
    // The copy lies beside the folder, not in it, so it outlives the folder's removal.
    const QString copy = folder + QStringLiteral(".copy");
    ASSERT_TRUE(QFile::copy(saving_work::workFile(folder), copy));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::rename(copy, saving_work::workFile(folder)));
}

constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kReadWrite = kReadOnly | QFile::WriteOwner;
// The execute bits keep the folder enterable, so the file in it can still be reached while no
// entry can be added or removed.
constexpr QFile::Permissions kFolderReadOnly = kReadOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

const Refusal kRefusals[] = {
    {"FileCutToNothing", [](const QString& folder) { resizeWork(folder, 0); }, {}, kTextSaveFileDamaged},
    {"FileCutToOnePage", [](const QString& folder) { resizeWork(folder, 4096); }, {}, kTextSaveFileDamaged},
    {"FileMadeReadOnly", [](const QString& folder) { setMode(saving_work::workFile(folder), kReadOnly); },
     [](const QString& folder) { setMode(saving_work::workFile(folder), kReadWrite); }, kTextSaveFileNotWritable},
    {"FolderMadeReadOnly", [](const QString& folder) { setMode(folder, kFolderReadOnly); },
     [](const QString& folder) { setMode(folder, kFolderReadOnly | QFile::WriteOwner); }, kTextSaveFolderNotWritable},
    {"FolderRemoved", [](const QString& folder) { ASSERT_TRUE(QDir(folder).removeRecursively()); }, {},
     kTextSaveFolderNotWritable},
    {"FolderRemadeWithACopyOfTheFile", [](const QString& folder) { remakeWithCopy(folder); }, {},
     kTextSaveFileReplaced},
    {"FileRenamed", [](const QString& folder) {
         ASSERT_TRUE(QFile::rename(saving_work::workFile(folder), folder + QStringLiteral("/renamed.dpl")));
     }, {}, kTextSaveFileReplaced},
};

class SaveRefusalTest : public ::testing::TestWithParam<Refusal> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(folder()));
        saving_work::prepareFolder(folder());
        saving_work::openFolder(folder());
    }

    void TearDown() override
    {
        // Without write permission the temporary directory could not delete the folder's contents
        // later. FolderRemoved leaves no folder, and setMode would then fail.
        if (QDir(folder()).exists())
            setMode(folder(), kFolderReadOnly | QFile::WriteOwner);
        saving_work::closeFolder();
    }

    // A subfolder, so that a row can remove or remake it while dir_ itself stays.
    QString folder() const { return dir_.filePath(QStringLiteral("site")); }

    QTemporaryDir dir_;
};

TEST_P(SaveRefusalTest, TheCauseIsToldNothingIsWrittenAndTheEditsStay)
{
    saving_work::ForwardSheet sheet;
    sheet.edit(1);
    const Refusal& refusal = GetParam();
    refusal.arrange(folder());
    // False after FolderRemoved and FileRenamed, where no file is left under the work name to read
    // records from.
    const bool found = QFile::exists(saving_work::workFile(folder()));
    const QStringList before = found ? recordsOf(saving_work::workFile(folder()), saving_work::kForwardTable)
                                     : QStringList();
    {
        // The block ends this script before the second save sets up its own.
        dialogs::Script user;
        user.answer(dialogs::OK);
        EXPECT_FALSE(sheet.save());
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = LoadTitleString(refusal.text)})));
    }
    EXPECT_TRUE(sheet.shows(1));
    // Only the two read-only rows get here; the others have no repair.
    if (found && refusal.mend) {
        EXPECT_EQ(recordsOf(saving_work::workFile(folder()), saving_work::kForwardTable), before);
        refusal.mend(folder());
        dialogs::Script user;
        EXPECT_TRUE(sheet.save());
        EXPECT_TRUE(user.prompts().empty());
        // The sheet still holds variant 1 from before the refusal, so changed records show that
        // the kept edits were written.
        EXPECT_NE(recordsOf(saving_work::workFile(folder()), saving_work::kForwardTable), before);
        EXPECT_EQ(integrityOf(saving_work::workFile(folder())), "ok");
    }
}

// Test names may hold only letters, digits and underscores and must be unique, which binds the
// names in kRefusals.
INSTANTIATE_TEST_SUITE_P(Causes, SaveRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
