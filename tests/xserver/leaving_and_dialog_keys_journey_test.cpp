// Typed through the X server: a changed sheet left for another one and answered No in the real
// save question shows what the file holds (no typed value stays on screen for a later close to
// drop silently); the version upgrade window and Comm Setup answer their keys.

#include "x_journey.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "core/dialogs.h"
#include "dbtools/frmUpgrade.h"
#include "fixture_file.h"
#include "sheetwin/frmChild.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kNameCol = 2;
constexpr int kPort1Row = 2;
const QString kNameOfPort1 = QStringLiteral("SELECT name FROM [104] WHERE port_no = 1");
// The Window menu's items; the list of the open windows follows them behind a separator.
constexpr int kWindowItems = 8;
constexpr std::uint32_t kTab = 0xff09;

class LeavingJourney : public XJourneyTest {
protected:
    // The tree's current node moved with the arrows to the node of `mmc`, Return typed: the
    // sheet then active.
    frmChild* openWithArrowsAndReturn(int from, int mmc)
    {
        QTreeWidget& tree = *window_->tvTreeView;
        QTreeWidgetItem* start = treeNodeOf(*window_, from);
        QTreeWidgetItem* target = treeNodeOf(*window_, mmc);
        if (!start || !target)
            return nullptr;
        for (QTreeWidgetItem* node : {start, target}) {
            if (node->parent())
                node->parent()->setExpanded(true);
        }
        tree.scrollToItem(start);
        clickAt(tree.viewport(), tree.visualItemRect(start).center());
        if (!waitUntil([&] { return tree.currentItem() == start && tree.hasFocus(); }))
            return nullptr;
        for (int guard = 0; guard < 300 && tree.currentItem() != target; ++guard) {
            const QTreeWidgetItem* before = tree.currentItem();
            const bool below = tree.visualItemRect(target).top() > tree.visualItemRect(tree.currentItem()).top();
            key(below ? xkey::kDown : xkey::kUp);
            if (!waitUntil([&] { return tree.currentItem() != before; }))
                return nullptr;
        }
        if (tree.currentItem() != target)
            return nullptr;
        key(xkey::kReturn);
        if (!waitUntil([mmc] {
                return ActiveSheetWindow() && ActiveSheetWindow()->MmcNumber() == mmc && !QApplication::activeModalWidget();
            }))
            return nullptr;
        return ActiveSheetWindow();
    }

    // The Window menu opened with Alt and its letter, the entry of the `index`th window opened
    // clicked.
    void chooseFromWindowList(int index)
    {
        QMenu& menu = *window_->mnuMain[3];
        // The keys go to the main window once the window manager has given them back after a box.
        ASSERT_TRUE(waitUntilShownOnScreen(ActiveSheetWindow())) << whyNotShownOnScreen(ActiveSheetWindow());
        key(mnemonicOf(menu.title()), {xkey::kAlt});
        ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); })) << "Alt+W opened no menu: " << whereTheKeysGo();
        QAction* entry = menu.actions().value(kWindowItems + 1 + index);
        ASSERT_NE(entry, nullptr);
        clickAt(&menu, menu.actionGeometry(entry).center());
        ASSERT_TRUE(waitUntil([&] { return !menu.isVisible(); }));
    }
};

TEST_F(LeavingJourney, NoToTheSaveQuestionWhenLeavingShowsWhatTheFileHolds)
{
    startOnXFixture();
    const std::vector<QStringList> before = recordsOfSavedFile(kNameOfPort1);
    frmChild* names = openSheetWithReturn(104);
    ASSERT_NE(names, nullptr);
    const QString stored = cell(*names, kPort1Row, kNameCol);
    ASSERT_NE(stored, "Desk");
    ASSERT_TRUE(typeIntoCellByKeys(*names, kPort1Row, kNameCol, "Desk")) << whereTheKeysGo();
    ASSERT_NE(names->Modified(), 0) << "the typed value did not count as a change";

    // The save question is a real box on the display: No is typed with its mnemonic.
    std::vector<QString> asked;
    QString noButton;
    const auto activeBox = [] { return static_cast<QWidget*>(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); };
    whenWindowActive(activeBox, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        asked.push_back(box->text());
        QAbstractButton* no = box->button(QMessageBox::No);
        noButton = no ? no->text() : QString();
        if (const std::uint32_t letter = no ? mnemonicOf(no->text()) : 0)
            key(letter, {xkey::kAlt});
        else
            box->reject();   // the journey goes on; the failure names the button
    });
    frmChild* welcome = openWithArrowsAndReturn(104, 717);
    ASSERT_NE(welcome, nullptr) << "the arrows and Return did not open the other sheet: " << whereTheKeysGo();
    ASSERT_EQ(asked.size(), 1u) << "no save question came";
    EXPECT_EQ(asked.front(), LoadTitleString(kSaveQuestion));
    ASSERT_FALSE(mnemonicOf(noButton) == 0) << "the No button has no key: " << noButton.toStdString();
    EXPECT_EQ(recordsOfSavedFile(kNameOfPort1), before) << "No stored the typed value";

    // The sheet left, brought back by the Window menu: what it shows is what the file holds, or
    // else it still counts as changed and asks before it closes.
    ASSERT_EQ(OpenSheetWindows().size(), 2u) << "the sheet left did not stay open";
    chooseFromWindowList(0);
    ASSERT_TRUE(waitUntil([&] { return ActiveSheetWindow() == names; })) << "the Window menu did not bring it back";
    ASSERT_TRUE(waitUntilShownOnScreen(names));
    const QString shown = cell(*names, kPort1Row, kNameCol);
    EXPECT_EQ(shown, stored) << "the discarded value is still shown";
    if (shown != stored)
        EXPECT_NE(names->Modified(), 0) << "a typed value is shown that closing drops without asking";

    asked.clear();
    bool boxCame = false;
    whenWindowActive(activeBox, [&] {
        boxCame = true;
        asked.push_back(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text());
        key(mnemonicOf(noButton), {xkey::kAlt});
    });
    key(xkey::kF4, {xkey::kControl});
    ASSERT_TRUE(waitUntil([&] { return OpenSheetWindows().size() == 1u && !QApplication::activeModalWidget(); }))
        << "Ctrl+F4 did not close the sheet: " << whereTheKeysGo();
    EXPECT_EQ(boxCame, shown != stored) << "the close asked for a sheet that shows the file, or not for a changed one";
    EXPECT_EQ(recordsOfSavedFile(kNameOfPort1), before);
}

// The keys of a dialog on the display: each case shows its dialog by its command, types its keys
// once the window manager made the dialog active, and checks what came of them.
class DialogKeysXJourney;

struct DialogKeysCase {
    const char* name;
    const char* className;
    std::function<void(DialogKeysXJourney&)> open;   // the command, from a started program
    std::function<void(DialogKeysXJourney&, QDialog&)> keys;
    std::function<void(DialogKeysXJourney&)> afterwards;
};

void PrintTo(const DialogKeysCase& c, std::ostream* out)
{
    *out << c.name;
}

class DialogKeysXJourney : public XJourneyTest, public ::testing::WithParamInterface<DialogKeysCase> {
public:
    using XJourneyTest::key;
    using XJourneyTest::waitUntil;
    using XJourneyTest::whereTheKeysGo;
    using XJourneyTest::alsoWhenShown;
    using XJourneyTest::startOnXFixture;
    using XJourneyTest::chooseByMnemonics;

    // File / Open of a file of the old version: the version upgrade window shows.
    void openAnOldFile()
    {
        start();
        ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(*window_); }));
        const QString path = pathOf("DB_USER/old.dpl");
        MakeFixtureFile(path, QStringLiteral("Ab12"), 0);
        user_.file(path).answer(dialogs::Yes);
        whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [] {
            type(QStringLiteral("Ab12"));
            press(Qt::Key_Return);
        });
        key('o', {xkey::kControl});
    }

    // Tab typed until the focus has been in the dialog's table and then reached a button: the
    // widgets the focus went through.
    std::vector<QWidget*> tabThroughTheTableToAButton()
    {
        std::vector<QWidget*> path{QApplication::focusWidget()};
        const auto isTable = [](QWidget* w) { return w && w->inherits("grid::GridView"); };
        for (int guard = 0; guard < 10; ++guard) {
            const bool tableVisited = std::any_of(path.begin(), path.end(), isTable);
            if (tableVisited && qobject_cast<QPushButton*>(path.back()))
                break;
            key(kTab);
            if (!waitUntil([&] { return QApplication::focusWidget() != path.back(); }))
                break;
            path.push_back(QApplication::focusWidget());
        }
        return path;
    }

    dialogs::Script user_;
    bool dialogShown_ = false;
    bool closed_ = false;
    std::vector<std::string> tabPath_;   // where each Tab put the focus: "table", "button" or a class
    QString versionShown_;
};

const DialogKeysCase kDialogCases[] = {
    {"UpgradeWindowTabLeavesTheTableAndReturnPressesTheDefault", "frmUpgrade",
     [](DialogKeysXJourney& journey) { journey.openAnOldFile(); },
     [](DialogKeysXJourney& journey, QDialog& dialog) {
         auto& upgrade = static_cast<frmUpgrade&>(dialog);
         for (QWidget* widget : journey.tabThroughTheTableToAButton())
             journey.tabPath_.push_back(widget && widget->inherits("grid::GridView") ? "table"
                                        : qobject_cast<QPushButton*>(widget)     ? "button"
                                        : widget                                  ? widget->metaObject()->className()
                                                                                  : "none");
         // Back to the default button where the walk ended on another one.
         for (int guard = 0; guard < 4 && QApplication::focusWidget() != upgrade.cmdButtons[0]; ++guard) {
             QWidget* before = QApplication::focusWidget();
             journey.key(kTab, {xkey::kShift});
             if (!journey.waitUntil([&] { return QApplication::focusWidget() != before; }))
                 break;
         }
         journey.key(xkey::kReturn);
     },
     [](DialogKeysXJourney& journey) {
         const auto& path = journey.tabPath_;
         ASSERT_FALSE(path.empty());
         const auto table = std::find(path.begin(), path.end(), "table");
         ASSERT_NE(table, path.end()) << "Tab did not reach the version table";
         EXPECT_NE(std::find(table, path.end(), "button"), path.end()) << "Tab did not leave the table for the buttons";
         QTreeWidget& tree = *MainWindow()->tvTreeView;
         EXPECT_TRUE(journey.waitUntil([&] { return gdbWork && tree.topLevelItemCount() > 0; }))
             << "Return did not take the version: the file was not converted";
     }},
    {"UpgradeWindowReturnOnTheVersionBoxAfterATabWalkTakesIt", "frmUpgrade",
     [](DialogKeysXJourney& journey) { journey.openAnOldFile(); },
     [](DialogKeysXJourney& journey, QDialog& dialog) {
         auto& upgrade = static_cast<frmUpgrade&>(dialog);
         QWidget* box = upgrade.cboVersion;
         const auto inBox = [box] {
             QWidget* focus = QApplication::focusWidget();
             return focus && (focus == box || box->isAncestorOf(focus));
         };
         // Round every control of the window and back to the version box.
         bool left = false;
         for (int guard = 0; guard < 10 && !(left && inBox()); ++guard) {
             QWidget* before = QApplication::focusWidget();
             journey.key(kTab);
             if (!journey.waitUntil([&] { return QApplication::focusWidget() != before; }))
                 break;
             left = left || !inBox();
         }
         journey.tabPath_.push_back(left && inBox() ? "back in the box" : "lost");
         journey.versionShown_ = upgrade.cboVersion->currentText();
         journey.key(xkey::kReturn);
     },
     [](DialogKeysXJourney& journey) {
         ASSERT_EQ(journey.tabPath_, std::vector<std::string>{"back in the box"}) << "Tab did not walk back to the box";
         QTreeWidget& tree = *MainWindow()->tvTreeView;
         EXPECT_TRUE(journey.waitUntil([&] { return gdbWork && tree.topLevelItemCount() > 0; }))
             << "the first Return did not take the version: the file was not converted";
         EXPECT_FALSE(journey.versionShown_.isEmpty());
     }},
    {"CommSetupClosesWithEscape", "frmLink",
     [](DialogKeysXJourney& journey) {
         journey.startOnXFixture();
         journey.chooseByMnemonics(1, MainWindow()->mnuLink[5]);
     },
     [](DialogKeysXJourney& journey, QDialog&) { journey.key(xkey::kEscape); },
     [](DialogKeysXJourney&) {}},
};

TEST_P(DialogKeysXJourney, TheDialogAnswersItsKeys)
{
    const DialogKeysCase& c = GetParam();
    const auto dialog = [&c] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->inherits(c.className) ? modal : nullptr;
    };
    alsoWhenShown(dialog, [&] {
        QPointer<QWidget> shown = dialog();
        dialogShown_ = true;
        c.keys(*this, *static_cast<QDialog*>(shown.data()));
        closed_ = waitUntil([&] { return !shown || !shown->isVisible(); });
        if (!closed_ && shown)
            static_cast<QDialog*>(shown.data())->done(QDialog::Rejected);   // the journey goes on
    });
    c.open(*this);
    ASSERT_TRUE(waitUntil([&] { return dialogShown_ && !QApplication::activeModalWidget(); }))
        << c.className << " did not show, or stayed: " << whereTheKeysGo();
    EXPECT_TRUE(closed_) << "the keys did not close " << c.className << ": " << whereTheKeysGo();
    c.afterwards(*this);
}

std::string nameOf(const ::testing::TestParamInfo<DialogKeysCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeysXJourney, ::testing::ValuesIn(kDialogCases), nameOf);

} // namespace
