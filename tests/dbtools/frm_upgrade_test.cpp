// The upgrade target window driven through its events: the versions it offers, the chosen
// one on OK, and what Cancel, the title bar and a text that names no version leave behind.

#include "upgrade_fixture.h"

#include "../common/prompt_matchers.h"

#include "dbtools/frmUpgrade.h"
#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using ::testing::ElementsAre;

// Shows the window without making it modal, so a test clicks it directly and reads the outcome
// from two globals: gnDbVersion, the version in force on entry and the chosen one after OK, and
// gbUpgradeChosen, -1 for a choice and 0 for none.
class UpgradeWindowTest : public UpgradeTest {
protected:
    // The window as its caller shows it, with gnDbVersion and gbUpgradeChosen set first.
    std::unique_ptr<frmUpgrade> show(std::int16_t version)
    {
        gnDbVersion = version;
        // Set to -1 in advance, so that the 0 of a cancel has to be written by the window itself.
        gbUpgradeChosen = -1;
        auto window = std::make_unique<frmUpgrade>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static QStringList column(const grid::GridModel& grid, int col)
    {
        QStringList texts;
        // Starts below the fixed rows, which hold the headings, such as text 526 in row 0.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            texts << grid.TextMatrix(row, col);
        return texts;
    }

    static void typeIntoCombo(frmUpgrade& window, const QString& text)
    {
        QLineEdit* edit = window.cboVersion->lineEdit();
        edit->setFocus();
        // Selects what the box holds, so that the typed text replaces the preselected version
        // instead of joining it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
};

TEST_F(UpgradeWindowTest, OffersEveryNewerVersionNewestFirstAndPreselected)
{
    const auto window = show(100);
    const grid::GridModel& grid = *window->grdVersion;
    EXPECT_EQ(column(grid, 1), QStringList({"175", "170", "160", "150", "140", "130", "120", "111", "110", "109",
                                            "108", "107", "106", "105", "104", "103", "102", "101"}));
    EXPECT_EQ(column(grid, 0).mid(0, 3), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(grid, 0).last(), "18");
    EXPECT_EQ(grid.TextMatrix(1, 2), "2010-07");
    EXPECT_EQ(grid.TextMatrix(1, 3), "V1.75   Current ~");
    EXPECT_EQ(grid.TextMatrix(0, 0), text(526));
    EXPECT_EQ(window->cboVersion->count(), 18);
    EXPECT_EQ(window->cboVersion->currentText(), "V1.75   Current ~");
    EXPECT_EQ(window->lblVersion->text(), "V1.00   First release");
    EXPECT_EQ(window->windowTitle(), text(520));

    QTest::mouseClick(window->cmdButtons[0], Qt::LeftButton);
    EXPECT_EQ(gnDbVersion, 175);
    EXPECT_EQ(gbUpgradeChosen, -1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UpgradeWindowTest, TheListEndsAtTheFirstVersionThatIsNotNewer)
{
    const auto window = show(150);
    EXPECT_EQ(column(*window->grdVersion, 1), QStringList({"175", "170", "160"}));
    // The version in force shows without the mark that ends the same text in the list on offer.
    EXPECT_EQ(window->lblVersion->text(), "V1.50   Maintenance");
    window->cboVersion->setFocus();
    // The newest version is preselected, so two steps down lead from 175 over 170 to 160.
    QTest::keyClick(window->cboVersion, Qt::Key_Down);
    QTest::keyClick(window->cboVersion, Qt::Key_Down);
    QTest::mouseClick(window->cmdButtons[0], Qt::LeftButton);
    EXPECT_EQ(gnDbVersion, 160);
    EXPECT_EQ(gbUpgradeChosen, -1);
}

TEST_F(UpgradeWindowTest, AVersionWithoutARowOfItsOwnShowsByItsNumber)
{
    // 173 has no row in the list, so its label is made from the number alone, 173 becoming
    // "V1.73"; the offer ends above 170, the first version that is not newer.
    const auto window = show(173);
    EXPECT_EQ(window->lblVersion->text(), "V1.73");
    EXPECT_EQ(column(*window->grdVersion, 1), QStringList({"175"}));
}

// What leaves gnDbVersion as the caller set it, and gbUpgradeChosen as each way leaves it.
TEST_F(UpgradeWindowTest, CancelAndTextsThatNameNoOfferedVersionChangeNothing)
{
    struct LeaveCase {
        const char* what;
        std::int16_t version;
        std::function<void(frmUpgrade&)> leave;
        std::int16_t chosen;
    };
    const auto click = [](int button) {
        return [button](frmUpgrade& window) { QTest::mouseClick(window.cmdButtons[button], Qt::LeftButton); };
    };
    // A typed text counts only if it names a version on offer: "V9.99" matches no row, and "V1.02"
    // is not in the list for 150, which ends at 160, so OK then acts as Cancel does. At 175 the
    // list is empty and OK has nothing to choose.
    const LeaveCase cases[] = {
        {"Cancel", 100, click(1), 0},
        {"nothing newer to offer, OK", 175, click(0), 0},
        {"a text of no row, OK",
         100,
         [&](frmUpgrade& window) {
             typeIntoCombo(window, "V9.99");
             click(0)(window);
         },
         0},
        {"an older version typed, OK",
         150,
         [&](frmUpgrade& window) {
             typeIntoCombo(window, "V1.02   Second node ~");
             click(0)(window);
         },
         0},
        {"the title bar's close box", 100, [](frmUpgrade& window) { window.close(); }, 0},
        {"Escape", 100, [](frmUpgrade& window) { QTest::keyClick(&window, Qt::Key_Escape); }, 0},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto window = show(c.version);
        c.leave(*window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(gnDbVersion, c.version);
        EXPECT_EQ(gbUpgradeChosen, c.chosen);
    }
}

TEST_F(UpgradeWindowTest, VersionsThatCannotBeReadAreReportedAndActAsCancel)
{
    // The handle is released before the table is dropped through a connection of its own, then
    // opened again, so the window works on a database that lacks version_info.
    gdbSheetInfo.reset();
    db::Database::open(pathOf("DB_100D/SheetInfo.mdb"))->execute("DROP TABLE version_info");
    gdbSheetInfo = db::Database::open(pathOf("DB_100D/SheetInfo.mdb"), true);
    gnDbVersion = 100;
    gbUpgradeChosen = -1;
    dialogs::Script user;
    user.answer(dialogs::OK);
    // No poll waits here to close a window, so after the message the call has to return by itself.
    ShowUpgradeWindow();
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9531), .title = text(520)})));
    EXPECT_EQ(gbUpgradeChosen, 0);
    EXPECT_EQ(gnDbVersion, 100);
}

} // namespace
