// A disk that fails one write or sync of a save or a download: whichever it is, the save is
// rolled back and the user told, the file keeps its old content and stays sound, and the edits
// stay on the sheet, so that the save that finally gets through stores them.

#include "failing_disk.h"
#include "file_content.h"
#include "saving_work.h"

#include "../common/prompt_matchers.h"

#include "shellstate/shell_globals.h"
#include "core/dialogs.h"
#include "db/db.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using failing_disk::FaultKind;
using failing_disk::kFaultKinds;

// What the layer's own handle reads of a table, as recordsOf writes it.
QStringList recordsSeenByTheProgram(const QString& table)
{
    QStringList rows;
    // Sorting by the first column gives rows an order that can be compared between reads.
    auto records = gdbWork->openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    for (; !records->eof(); records->moveNext()) {
        QStringList fields;
        for (int f = 0; f < records->fieldCount(); ++f) {
            const db::Value value = records->field(f);
            // The mark keeps a null field apart from an empty text.
            fields << (value.isNull() ? QStringLiteral("~") : value.toText());
        }
        rows << fields.join(u'|');
    }
    return rows;
}

class FailingDiskTest : public ::testing::TestWithParam<FaultKind> {
protected:
    void SetUp() override
    {
        // Has to come before the folder is opened, because a connection keeps the VFS it was
        // opened with.
        failing_disk::install();
        ASSERT_TRUE(folder_.isValid());
        saving_work::prepareFolder(folder_.path());
        saving_work::openFolder(folder_.path());
    }

    void TearDown() override
    {
        // Disarmed before closing, so that a fault still pending after an early exit cannot hit
        // the writes of the close.
        failing_disk::disarm();
        saving_work::closeFolder();
    }

    failing_disk::Fault nth(int n) const { return {GetParam().operation, n, GetParam().resultCode}; }
    QString work() const { return saving_work::workFile(folder_.path()); }

    // Deleted with the fixture, after TearDown has closed the files in it.
    QTemporaryDir folder_;
};

TEST_P(FailingDiskTest, ASaveThatCannotBeWrittenIsRolledBackAndTheEditsStay)
{
    saving_work::ForwardSheet sheet;
    ASSERT_EQ(sheet.dataRows(), saving_work::kStations);
    const QStringList before = recordsOf(work(), saving_work::kForwardTable);
    // Edited once, outside the loop: each round saves the same edits again, so the last save can
    // only store them if the failed ones left them on the sheet.
    sheet.edit(1);
    // Moves the fault one operation further each round until the save finishes before reaching it.
    // If a save takes 5 writes, rounds 1 to 5 fail and round 6 goes through with nothing fired.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(QStringLiteral("fault at operation %1").arg(n).toStdString());
        dialogs::Script user;
        user.answer(dialogs::OK);
        failing_disk::arm(nth(n));
        const bool saved = sheet.save();
        // The fault is lifted before the checks, so that reading the file back cannot set it off.
        failing_disk::disarm();
        if (!failing_disk::fired()) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(user.prompts().empty());
            EXPECT_GT(n, 1) << "a save that neither writes nor syncs is not on the disk";
            break;
        }
        EXPECT_FALSE(saved);
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = LoadTitleString(GetParam().saveFailedText)})));
        EXPECT_EQ(integrityOf(work()), "ok");
        // The table is compared twice, through recordsOf and through the program's open handle,
        // since a rollback has to show in both.
        EXPECT_EQ(recordsOf(work(), saving_work::kForwardTable), before);
        EXPECT_EQ(recordsSeenByTheProgram(saving_work::kForwardTable), before);
        // Stops at the first bad round, as later ones would start from a state already known to be
        // wrong.
        if (HasFailure())
            return;
    }
    const QStringList after = recordsOf(work(), saving_work::kForwardTable);
    EXPECT_NE(after, before);
    EXPECT_EQ(recordsSeenByTheProgram(saving_work::kForwardTable), after);
}

TEST_P(FailingDiskTest, ADownloadThatCannotBeWrittenLeavesItsTableAsItWas)
{
    const QStringList before = recordsOf(work(), saving_work::kDownloadTable);
    ASSERT_EQ(before.size(), saving_work::kDownloadRecords);
    for (int n = 1;; ++n) {
        SCOPED_TRACE(QStringLiteral("fault at operation %1").arg(n).toStdString());
        failing_disk::arm(nth(n));
        // Nothing is returned here to tell success from failure, so the round is judged by fired()
        // and the table's content.
        saving_work::decode(1);
        failing_disk::disarm();
        if (!failing_disk::fired()) {
            EXPECT_GT(n, 1) << "a download that neither writes nor syncs is not on the disk";
            break;
        }
        EXPECT_EQ(integrityOf(work()), "ok");
        EXPECT_EQ(recordsOf(work(), saving_work::kDownloadTable), before);
        EXPECT_EQ(recordsSeenByTheProgram(saving_work::kDownloadTable), before);
        if (HasFailure())
            return;
    }
    const QStringList after = recordsOf(work(), saving_work::kDownloadTable);
    // A download replaces the content but not the number of records, so the size must match while
    // the rows differ.
    ASSERT_EQ(after.size(), saving_work::kDownloadRecords);
    EXPECT_NE(after, before);
    EXPECT_EQ(recordsSeenByTheProgram(saving_work::kDownloadTable), after);
}

// Runs each test once for each fault kind and ends its name with the kind's, such as DiskFull.
// These names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Faults, FailingDiskTest, ::testing::ValuesIn(kFaultKinds),
                         [](const ::testing::TestParamInfo<FaultKind>& info) { return std::string(info.param.name); });

} // namespace
