/*
 * Drives two windows the way a user would: a list from which a cell value is picked, and a list of
 * ports that already hold a number, which can be overwritten. A modal window blocks its caller, so
 * the user's actions are queued on a zero-delay timer beforehand and run inside the window's own
 * event loop; they must end by closing it, or the test never returns. The outcome comes back
 * through gsChosenValue for the first window and gbEditAccepted for the second. Tests that go
 * through the languages change the global gnLanguage and put it back.
 */
#include "engine_fixture.h"

#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/frmCellSelection.h"
#include "sheetwin/frmDuplicate.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include "grid/grid_view.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Delivered straight to the widget, so the key is handled before press() returns and needs no
// keyboard focus.
void press(QWidget* target, Qt::Key key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

// Runs `user` on the choice list once it shows.
void whenChoiceListShows(const std::function<void(frmCellSelection&)>& user)
{
    // Has to be called before ChooseCellValue(). The window does not exist yet, so it is looked up
    // when the timer fires, and `user` is copied because this function has returned by then.
    QTimer::singleShot(0, [user] {
        auto* window = qobject_cast<frmCellSelection*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        user(*window);
    });
}

using ChoiceWindowTest = EngineTest;

TEST_F(ChoiceWindowTest, TheListIsSortedAndCaptioned)
{
    whenChoiceListShows([](frmCellSelection& window) {
        EXPECT_EQ(window.windowTitle(), LoadTitleString(160));
        QStringList shown;
        for (int i = 0; i < window.lstCellItem->count(); ++i)
            shown << window.lstCellItem->item(i)->text();
        // Text order without regard to case: 1000 stands before 101, and b before C.
        EXPECT_EQ(shown, (QStringList{"100", "1000", "101", "b", "C"}));
        press(window.lstCellItem, Qt::Key_Escape, "\x1b");
    });
    EXPECT_EQ(ChooseCellValue({"C", "101", "b", "1000", "100"}), "");
}

TEST_F(ChoiceWindowTest, KeysOfTheList)
{
    struct Case {
        const char* name;
        std::function<void(frmCellSelection&)> user;
        // The value expected both from ChooseCellValue() and in gsChosenValue; empty when the list
        // is closed without a choice.
        QString chosen;
    } cases[] = {
        {"letter_closes", [](frmCellSelection& w) { press(w.lstCellItem, Qt::Key_A, "a"); }, ""},
        {"hash_closes", [](frmCellSelection& w) { press(w.lstCellItem, Qt::Key_NumberSign, "#"); }, ""},
        {"digit_seeks_then_enter",
         [](frmCellSelection& w) {
             // A digit moves to the entry that begins with it and leaves the list open; Enter then
             // takes 301.
             press(w.lstCellItem, Qt::Key_3, "3");
             EXPECT_TRUE(w.isVisible());
             press(w.lstCellItem, Qt::Key_Return, "\r");
         },
         "301"},
        {"arrows_then_space",
         [](frmCellSelection& w) {
             w.lstCellItem->setCurrentRow(0);
             press(w.lstCellItem, Qt::Key_Down, "");
             EXPECT_TRUE(w.isVisible());
             press(w.lstCellItem, Qt::Key_Space, " ");
         },
         "301"},
        {"double_click",
         [](frmCellSelection& w) { emit w.lstCellItem->itemDoubleClicked(w.lstCellItem->item(0)); }, "201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whenChoiceListShows(c.user);
        EXPECT_EQ(ChooseCellValue({"201", "301"}), c.chosen);
        EXPECT_EQ(gsChosenValue, c.chosen);
    }
}

TEST_F(ChoiceWindowTest, TheTitleShowsInFullInEveryLanguage)
{
    const std::uint8_t language = gnLanguage;
    for (const std::uint8_t shown : {0, 1, 7, 8, 10}) {
        // Set before the window is built, as its title is read right after construction.
        gnLanguage = shown;
        frmCellSelection window;
        EXPECT_GE(window.width(), dialogs::widthForTitle(window.windowTitle())) << window.windowTitle().toStdString();
    }
    gnLanguage = language;
}

TEST_F(ChoiceWindowTest, AnEmptyListShowsNothing)
{
    // An old choice must not survive a call that shows no window. No user is queued, so a window
    // opening here would block the test.
    gsChosenValue = "stale";
    EXPECT_EQ(ChooseCellValue({}), "");
    EXPECT_EQ(gsChosenValue, "");
}

class DuplicateListTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Port gnNamedPortBase + 3 takes its name from item 3, "Lobby", shown for port 390; port
        // 12 is left out of the plan and so keeps the name it was written with.
        setDialPlan({{30, 15, "200"}, {gnNamedPortBase + 3, 209, "200"}, {31, 16, "201"}});
        gdbSheetInfo->execute("DELETE * FROM item_info WHERE mmc_no = 724");
        addRow(*gdbSheetInfo, "item_info",
               {{"mmc_no", 724}, {"id", 3}, {"name", "Lobby"}, {"country", allCountries()},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
        layGrid(5, 7);
        // Port 31 is on the sheet but not in the list of conflicts, so its row must keep its
        // numbers.
        const QString ports[] = {"", "30", "31", "390", "12"};
        for (int r = 1; r < 5; ++r) {
            sheet_.grdForm().setTextMatrix(r, 0, ports[r]);
            sheet_.grdForm().setTextMatrix(r, 5, "t1");
            sheet_.grdForm().setTextMatrix(r, 6, "t2");
        }
    }

    // Shows the list of the conflicting ports for the tenant column; `user` acts on it.
    void showList(int tenant, const std::function<void(frmDuplicate&)>& user)
    {
        frmDuplicate window(sheet_.grdForm());
        grid::GridModel& list = *window.grdData;
        list.setRows(list.FixedRows());
        // The tenant reaches the window only through this heading. Tenant 1 stands for column 5 of
        // the sheet, tenant 2 for column 6.
        list.setTextMatrix(0, 2, T(8000) + QString::number(tenant));
        for (const char* port : {"390", "30", "12"}) {
            list.setRows(list.Rows() + 1);
            list.setTextMatrix(list.Rows() - 1, 0, port);
            list.setTextMatrix(list.Rows() - 1, 1, "as written");
            list.setTextMatrix(list.Rows() - 1, 2, "200");
        }
        // `window` can be captured by reference because exec() returns before it goes out of
        // scope.
        QTimer::singleShot(0, [&window, user] { user(window); });
        window.exec();
    }
};

TEST_F(DuplicateListTest, ListsThePortsByNumberWithTheirDeviceNames)
{
    showList(1, [](frmDuplicate& window) {
        grid::GridModel& list = *window.grdData;
        EXPECT_EQ(columnTexts(list, 0, 1), (QStringList{"12", "30", "390"}));
        EXPECT_EQ(columnTexts(list, 1, 1), (QStringList{"as written", "SLT", "Lobby"}));
        EXPECT_EQ(list.TextMatrix(0, 0), LoadTitleString(8382));
        EXPECT_EQ(window.cmdSave->text(), LoadTitleString(233));
        window.cmdCancel->click();
    });
}

TEST_F(DuplicateListTest, OverWriteEmptiesTheTenantsNumberOfTheListedPorts)
{
    gbEditAccepted = -1;
    showList(2, [](frmDuplicate& window) { window.cmdSave->click(); });
    EXPECT_EQ(gbEditAccepted, -1);
    grid::GridModel& sheet = sheet_.grdForm();
    // The rows of ports 30, 390 and 12 lose "t2" and that of port 31 keeps it; the other tenant's
    // column 5 is untouched.
    EXPECT_EQ(columnTexts(sheet, 6, 1), (QStringList{"", "t2", "", ""}));
    EXPECT_EQ(columnTexts(sheet, 5, 1), (QStringList{"t1", "t1", "t1", "t1"}));

    showList(1, [](frmDuplicate& window) { window.cmdSave->click(); });
    EXPECT_EQ(columnTexts(sheet, 5, 1), (QStringList{"", "t1", "", ""}));
}

TEST_F(DuplicateListTest, CancelRefusesTheEntry)
{
    // Starts at -1 so that the 0 afterwards can only come from the window.
    gbEditAccepted = -1;
    showList(1, [](frmDuplicate& window) { window.cmdCancel->click(); });
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(columnTexts(sheet_.grdForm(), 5, 1), (QStringList{"t1", "t1", "t1", "t1"}));
}

TEST_F(DuplicateListTest, EscapeRefusesTheEntryAsCancelDoes)
{
    gbEditAccepted = -1;
    // The key goes to the window itself, with no button involved.
    showList(1, [](frmDuplicate& window) { press(&window, Qt::Key_Escape, "\x1b"); });
    EXPECT_EQ(gbEditAccepted, 0);
    EXPECT_EQ(columnTexts(sheet_.grdForm(), 5, 1), (QStringList{"t1", "t1", "t1", "t1"}));
}

// Both texts show whole in every language, one below the other and above the list; the
// buttons show their captions.
TEST_F(DuplicateListTest, TheTextsShowInFullInEveryLanguage)
{
    const std::uint8_t language = gnLanguage;
    for (const std::uint8_t shown : {0, 1, 7, 8, 10}) {
        SCOPED_TRACE(int(shown));
        gnLanguage = shown;
        frmDuplicate window(sheet_.grdForm());
        // Shown without exec(): nothing has to be clicked, and processEvents() lets the layout
        // settle before sizes are measured.
        window.show();
        QApplication::processEvents();
        for (QLabel* label : {window.lblInfo2, window.lblInfo3})
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        EXPECT_LE(window.lblInfo2->geometry().bottom(), window.lblInfo3->geometry().top());
        const QWidget* list = window.findChild<grid::GridView*>();
        ASSERT_NE(list, nullptr);
        EXPECT_LT(window.lblInfo3->geometry().bottom(), list->geometry().top());
        EXPECT_LT(window.cmdCancel->geometry().bottom(), list->geometry().top());
        EXPECT_TRUE(window.rect().contains(list->geometry()));
        for (QPushButton* button : {window.cmdSave, window.cmdCancel})
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        if (const QString shots = qEnvironmentVariable("CORV_SCREENSHOT_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            window.grab().save(QStringLiteral("%1/duplicate_list_language_%2.png").arg(shots).arg(shown));
        }
    }
    gnLanguage = language;
}

} // namespace
