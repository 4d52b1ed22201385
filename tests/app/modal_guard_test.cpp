// No read transaction of ours outlives the start of a modal loop: a box asked through the
// dialog service and a dialog window of its own both end it. The progress window, modal only to
// keep input away while a sheet opens, leaves the sheet's reads in their snapshot.

#include "shell_fixture.h"

#include "app/frmDispMsg.h"
#include "core/dialogs.h"
#include "db/database_impl.h"
#include "db/read_transaction.h"

#include <QDialog>
#include <QTimer>

namespace {

class ModalGuardTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        startProgram();
        file_ = db::Database::create(pathOf("guarded.mdb"));
        file_->execute("CREATE TABLE t (n LONG)");
    }

    bool reading() const { return file_->impl()->readTransactionOpen; }

    std::shared_ptr<db::Database> file_;
};

TEST_F(ModalGuardTest, APromptEndsTheReadTransaction)
{
    const db::ReadTransaction reads(file_);
    ASSERT_TRUE(reading());
    dialogs::Script user;
    user.answer(dialogs::OK);
    dialogs::msgBox("Read this");
    EXPECT_FALSE(reading());
}

TEST_F(ModalGuardTest, ADialogWindowOfItsOwnEndsIt)
{
    const db::ReadTransaction reads(file_);
    bool readingWhileUp = true;
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        readingWhileUp = reading();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_FALSE(readingWhileUp);
}

TEST_F(ModalGuardTest, TheProgressWindowLeavesTheSnapshot)
{
    const db::ReadTransaction reads(file_);
    ShowProgress("Reading", "Wait a minute ...");
    EXPECT_TRUE(reading());
    HideProgress();
}

}  // namespace
