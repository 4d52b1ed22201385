// Typed through the X server: the save question of a changed sheet, from every way of leaving
// the sheet, left with Escape or closed by the window manager, keeps everything as it was: the
// sheet stays open and in front with its typing, its current cell and its selectors where they
// were, the tree marks it, and nothing is written to the file. The display settings and the
// link settings ask the same question when closed with changes, by their Close, Escape or their
// close box (a tick of the alternate rows is a change too): it keeps the window and its changes
// alike.

#include "x_journey.h"

#include "app/derEdevud.h"
#include "app/frmDisplay.h"
#include "grid/grid_model.h"
#include "link/frmLink.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/window_controls.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Drives real keys and clicks at a changed window, lets the save question come, dismisses it, and
// then compares the window with what it held before. Tables list the ways of leaving,
// withEachDismissal crosses them with the two dismissals, and the cases hold pointers into those
// tables, which therefore live at namespace scope. Both tests arm a handler before they leave the
// window; it records the question in asked_ and dismisses it, and the test waits on asked_ and on
// the active modal widget before it checks anything. The sheet test runs in the test body, while
// the settings test does its steps in a callback armed before the menu opens the dialog. The class
// is declared early because the table's function types name it.
class SaveQuestionJourney;

// A way of leaving a changed sheet: the sheet, the cell typed into, and the file's records the
// sheet shows.
struct LeavingCase {
    // Becomes the first part of the test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    int mmc;
    int row;
    int col;
    // Read back as Latin-1 and compared with the cell's text, so it must be text the cell shows
    // exactly as typed.
    const char* typed;
    // Run once before the sheet opens and once at the end; a fixed order lets the two results be
    // compared row by row.
    const char* records;
    // Only sets off the leaving. The test body waits for the question, so an entry must not wait
    // for it.
    std::function<void(SaveQuestionJourney&, frmChild&)> leave;
};

// How the question is left: Escape, or the window manager's close (Alt+F4: the close box's request).
enum class Dismissal { Escape, CloseBox };

// A way to the question (a way of leaving a sheet, a settings window) and how it is left.
template <typename Way>
struct Case {
    // Not owned: points at an element of the table the case was made from, which must outlive the
    // test run.
    const Way* way;
    Dismissal dismissal;
};

// Every way of the table with each dismissal.
template <typename Ways>
auto withEachDismissal(const Ways& ways)
{
    using Way = std::remove_cvref_t<decltype(*std::begin(ways))>;
    // The element type is taken from the table itself, so a plain array and a vector both work.
    std::vector<Case<Way>> cases;
    // By reference, because the address of the element is kept; a copy would leave every case with
    // a dangling pointer.
    for (const Way& way : ways)
        for (Dismissal dismissal : {Dismissal::Escape, Dismissal::CloseBox})
            cases.push_back({&way, dismissal});
    return cases;
}

// Gives the test its name and the sheet test its screenshot's name: "CtrlF4" closed by the window
// manager reads "CtrlF4CloseBox".
template <typename Way>
std::string nameOf(const Case<Way>& c)
{
    // The explicit string lets the same template take a way whose name is a char pointer and one
    // whose name is already a string.
    return std::string(c.way->name) + (c.dismissal == Dismissal::Escape ? "Escape" : "CloseBox");
}

// Found by GoogleTest through the namespace of Case; without it a failing case would be printed as
// raw bytes.
template <typename Way>
void PrintTo(const Case<Way>& c, std::ostream* out)
{
    *out << nameOf(c);
}

// Null while no modal window is up, and also while the modal window is something else, such as a
// settings dialog. That makes it usable as the condition to wait on as well as the way to the box.
QMessageBox* activeBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// The using declarations make the inherited helpers public, because the lambdas in the tables are
// not members and could not call them otherwise.
class SaveQuestionJourney : public XJourneyTest {
public:
    using XJourneyTest::chooseByMnemonics;
    using XJourneyTest::clickAt;
    using XJourneyTest::key;
    using XJourneyTest::waitUntil;

    void clickToolbar(frmChild& sheet, int command)
    {
        QToolBar* bar = sheet.tbrChild().widget();
        // An action has no place on the screen; the bar knows the button it made for it.
        QWidget* button = bar->widgetForAction(sheet.tbrChild().Button(command));
        clickAt(button, button->rect().center());
    }

    // The sheet's close box clicked: beside the main window's menus while the sheet is maximized,
    // else in the title bar of its frame.
    void clickCloseBox(frmChild& sheet)
    {
        auto* frame = qobject_cast<QMdiSubWindow*>(sheet.parentWidget());
        // A fatal assertion leaves only this helper, so the caller has to wrap the call to stop
        // the test as well.
        ASSERT_NE(frame, nullptr);
        // Qt moves the buttons of a maximized subwindow into the corner of the menu bar, so the
        // click goes to another widget than the frame.
        QWidget* controls = frame->isMaximized() ? window_->menuBar()->cornerWidget(Qt::TopRightCorner) : frame;
        ASSERT_NE(controls, nullptr) << "the menu bar shows no controls of the maximized sheet";
        QRect box;
        if (frame->isMaximized()) {
            QStyleOptionComplex option;
            option.initFrom(controls);
            // The style places the close button by which buttons stand beside it, so all three are
            // named though only one rectangle is wanted.
            option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
            box = controls->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton, controls);
        } else {
            QStyleOptionTitleBar option;
            option.initFrom(frame);
            option.subControls = QStyle::SC_All;
            // The window flags tell the style which title bar buttons exist, and so where the
            // close button falls.
            option.titleBarFlags = frame->windowFlags();
            option.titleBarState = frame->windowState() | Qt::WindowActive;
            // The title bar spans the frame's full width from its top left corner, so the
            // resulting rectangle is already in the frame's coordinates.
            option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
            box = frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame);
        }
        ASSERT_FALSE(box.isEmpty()) << "the sheet has no close box";
        clickAt(controls, box.center());
    }

    // The selector given the keys (a list the click opened is closed again) and Down typed on it.
    void downOn(QComboBox& selector)
    {
        // In an editable selector the line edit lies over the text and takes the click; otherwise
        // the selector takes it itself.
        QWidget* target = selector.isEditable() ? static_cast<QWidget*>(selector.lineEdit()) : &selector;
        clickAt(target, target->rect().center());
        // A click may open the list or just give the focus, so either ends the wait. An open list
        // must go first, since Down would then only move the mark inside it.
        if (waitUntil([&] { return selector.view()->isVisible() || selector.hasFocus(); }) && selector.view()->isVisible()) {
            key(xkey::kEscape);
            ASSERT_TRUE(waitUntil([&] { return !selector.view()->isVisible(); }));
        }
        ASSERT_TRUE(waitUntil([&] { return selector.hasFocus(); })) << whereTheKeysGo();
        // On a closed list Down selects the next entry at once. The fixture must have an entry
        // after the current one, or nothing changes and no question comes.
        key(xkey::kDown);
    }

    // The tree node of `mmc` clicked and Return typed on it.
    void returnOnTreeNode(int mmc) { ASSERT_NO_THROW(typeReturnOnTreeNode(mmc)); }

    // Copied out of the box while it is up, because the checks run after it has closed.
    struct Asked {
        QString text;
        bool cancelOffered = false;
    };
    // One entry for each question handled. The tests wait for the first entry and then require
    // exactly one.
    std::vector<Asked> asked_;
};

// Seven ways, doubled by the dismissals to fourteen tests. The two selector entries use sheets
// whose group selector has somewhere to go.
const LeavingCase kLeavings[] = {
    {"CtrlF4", 104, 2, 2, "Desk", "SELECT port_no, name FROM [104] ORDER BY port_no",
     [](SaveQuestionJourney& journey, frmChild&) { journey.key(xkey::kF4, {xkey::kControl}); }},
    {"SheetsCloseBox", 104, 2, 2, "Desk", "SELECT port_no, name FROM [104] ORDER BY port_no",
     [](SaveQuestionJourney& journey, frmChild& sheet) { journey.clickCloseBox(sheet); }},
    {"Previous", 104, 2, 2, "Desk", "SELECT port_no, name FROM [104] ORDER BY port_no",
     [](SaveQuestionJourney& journey, frmChild& sheet) { journey.clickToolbar(sheet, kCmdPrevious); }},
    {"Next", 104, 2, 2, "Desk", "SELECT port_no, name FROM [104] ORDER BY port_no",
     [](SaveQuestionJourney& journey, frmChild& sheet) { journey.clickToolbar(sheet, kCmdNext); }},
    {"AnotherSheetsOpen", 104, 2, 2, "Desk", "SELECT port_no, name FROM [104] ORDER BY port_no",
     [](SaveQuestionJourney& journey, frmChild&) { journey.returnOnTreeNode(717); }},
    {"StationSelector", 722, 1, 1, "DND", "SELECT port_no, key_no, kind, value FROM [722] ORDER BY port_no, key_no",
     [](SaveQuestionJourney& journey, frmChild& sheet) { journey.downOn(*sheet.cboGroupBox()); }},
    {"PageSelectorOf709", 709, 1, 1, "9", "SELECT * FROM [709] ORDER BY tenant_no, entry_no",
     [](SaveQuestionJourney& journey, frmChild& sheet) { journey.downOn(*sheet.cboGroupBox()); }},
};

// A separate class from the settings one, as GoogleTest ties each fixture class to a single
// parameter type.
class LeaveTheSaveQuestionJourney : public SaveQuestionJourney, public ::testing::WithParamInterface<Case<LeavingCase>> {};

TEST_P(LeaveTheSaveQuestionJourney, KeepsTheSheetItsTypingAndItsPlace)
{
    const Case<LeavingCase>& c = GetParam();
    const LeavingCase& leaving = *c.way;
    startOnXFixture();
    // Read before the sheet opens, so that a write made by opening, typing or leaving would show
    // as a difference.
    const std::vector<QStringList> stored = recordsOfSavedFile(leaving.records);
    frmChild* sheet = openSheetWithReturn(leaving.mmc);
    ASSERT_NE(sheet, nullptr) << whereTheKeysGo();
    ASSERT_TRUE(typeIntoCellByKeys(*sheet, leaving.row, leaving.col, leaving.typed)) << whereTheKeysGo();
    // An unchanged sheet has nothing to ask about; stopping here tells that apart from a question
    // that failed to come.
    ASSERT_NE(sheet->Modified(), 0) << "the typing did not count as a change";
    // Taken after the typing rather than from the case, because ending an edit may move the
    // current cell.
    const int row = sheet->grdForm().Row();
    const int col = sheet->grdForm().Col();
    const QString tenant = sheet->cboTenant().widget()->currentText();
    const QString group = sheet->cboGroupBox()->currentText();

    // Armed before the leaving, since the box can come up while the leaving step is still running.
    whenWindowActive([] { return static_cast<QWidget*>(activeBox()); }, [this, &c] {
        QMessageBox* box = activeBox();
        // Recorded before the key is sent, because the key ends the box.
        asked_.push_back({box->text(), box->button(QMessageBox::Cancel) != nullptr});
        screenshotOfScreen(QStringLiteral("save_question_") + QString::fromStdString(nameOf(c)));
        // QMessageBox answers Escape and a close request alike with its escape button. If it had
        // none it would ignore both, and the wait for it to go would run out.
        if (c.dismissal == Dismissal::Escape)
            key(xkey::kEscape);
        else
            key(xkey::kF4, {xkey::kAlt});
    });
    // The leaving steps assert inside helpers, which end only themselves; this carries their
    // failure to the test.
    ASSERT_NO_FATAL_FAILURE(leaving.leave(*this, *sheet));
    // Both halves are needed: no modal window is also true before the question comes, and an entry
    // in asked_ is there while the box is still up.
    ASSERT_TRUE(waitUntil([&] { return !asked_.empty() && !QApplication::activeModalWidget(); }))
        << (asked_.empty() ? "no question came: " : "the question stayed: ") << whereTheKeysGo();
    // Compared by pointer, so the same sheet closed and opened anew would not pass, nor would a
    // second sheet opened behind it.
    ASSERT_TRUE(waitUntil([&] { return OpenSheetWindows().size() == 1u && ActiveSheetWindow() == sheet; }))
        << "the sheet did not stay alone in front";
    ASSERT_TRUE(waitUntilShownOnScreen(sheet)) << whyNotShownOnScreen(sheet);

    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].text, LoadTitleString(kSaveQuestion));
    EXPECT_TRUE(asked_[0].cancelOffered) << "the question has no Cancel";
    EXPECT_EQ(cell(*sheet, leaving.row, leaving.col), QString::fromLatin1(leaving.typed)) << "the typing is gone";
    EXPECT_NE(sheet->Modified(), 0) << "the sheet no longer counts as changed";
    EXPECT_EQ(sheet->grdForm().Row(), row) << "the current cell moved";
    EXPECT_EQ(sheet->grdForm().Col(), col) << "the current cell moved";
    // A selector has already moved when the question comes: if Down took it from one entry to the
    // next, it must read the first again here.
    EXPECT_EQ(sheet->cboTenant().widget()->currentText(), tenant) << "the tenant selector did not go back";
    EXPECT_EQ(sheet->cboGroupBox()->currentText(), group) << "the group selector did not go back";
    EXPECT_EQ(recordsOfSavedFile(leaving.records), stored) << "the file was written";
    // Choosing sheet 717 in the tree moves the tree's current item there before the question, so
    // it has to return to the node of the sheet that stayed.
    QTreeWidgetItem* marked = window_->tvTreeView->currentItem();
    // Qt keeps the current item and the selection apart, so both are checked.
    EXPECT_TRUE(marked && marked == treeNodeOf(*window_, leaving.mmc) && marked->isSelected())
        << "the tree marks another sheet than the one that shows: " << (marked ? marked->text(0).toStdString() : "none");
}

INSTANTIATE_TEST_SUITE_P(Leavings, LeaveTheSaveQuestionJourney, ::testing::ValuesIn(withEachDismissal(kLeavings)),
                         [](const auto& info) { return nameOf(info.param); });

// A settings window opened from its menu and changed.
struct SettingsWindow {
    const char* name;
    // Matched against the Qt class name of the active modal widget; the casts to the concrete form
    // in the table rest on that match.
    const char* className;
    std::function<void(SaveQuestionJourney&)> open;
    std::function<void(SaveQuestionJourney&, QDialog&)> change;
    std::function<QPushButton*(QDialog&)> closeButton;
    // Asked after the question is dismissed and measured against the stored setting, so it is
    // false both when the change was lost and when it was stored.
    std::function<bool(QDialog&)> showsTheChange;
};

const SettingsWindow kSettingsWindows[] = {
    {"DisplaySettingsDefault", "frmDisplay",
     [](SaveQuestionJourney& journey) { journey.chooseByMnemonics(3, MainWindow()->mnuWindow[0]); },
     [](SaveQuestionJourney& journey, QDialog& dialog) {
         QPushButton* defaults = static_cast<frmDisplay&>(dialog).cmdButton[1];
         journey.clickAt(defaults, defaults->rect().center());
     },
     [](QDialog& dialog) { return static_cast<frmDisplay&>(dialog).cmdButton[2]; },
     [](QDialog&) { return true; }},
    {"DisplaySettingsAlternateRows", "frmDisplay",
     [](SaveQuestionJourney& journey) { journey.chooseByMnemonics(3, MainWindow()->mnuWindow[0]); },
     [](SaveQuestionJourney& journey, QDialog& dialog) {
         QCheckBox* tick = static_cast<frmDisplay&>(dialog).chkAlter;
         // A check box takes clicks on its mark and text only, and may be wider than both. Half
         // the hinted height from the left edge falls on the mark: 10 pixels in for a hint 20
         // high.
         journey.clickAt(tick, QPoint(tick->sizeHint().height() / 2, tick->height() / 2));
         // Waits for the opposite of the stored setting: with 0 stored the box must become ticked,
         // with any other value unticked.
         ASSERT_TRUE(journey.waitUntil([tick] { return tick->isChecked() == (gbAlternateRows == 0); }))
             << "the click did not tick it";
     },
     [](QDialog& dialog) { return static_cast<frmDisplay&>(dialog).cmdButton[2]; },
     [](QDialog& dialog) { return static_cast<frmDisplay&>(dialog).chkAlter->isChecked() == (gbAlternateRows == 0); }},
    {"LinkSettings", "frmLink", [](SaveQuestionJourney& journey) { journey.chooseByMnemonics(1, MainWindow()->mnuLink[5]); },
     [](SaveQuestionJourney& journey, QDialog& dialog) {
         // Another kind of link than the stored one.
         QRadioButton* other = static_cast<frmLink&>(dialog).optLink[gtComm.LinkKind == kLinkLan ? kLinkSerial : kLinkLan];
         // A radio button takes a click on its mark and its text only.
         journey.clickAt(other, QPoint(other->sizeHint().width() / 2, other->height() / 2));
         ASSERT_TRUE(journey.waitUntil([other] { return other->isChecked(); })) << "the click did not choose it";
     },
     [](QDialog& dialog) { return static_cast<frmLink&>(dialog).cmdClose; },
     [](QDialog& dialog) { return !static_cast<frmLink&>(dialog).optLink[gtComm.LinkKind]->isChecked(); }},
};

// How the changed window is left: its Close button, Escape, or its own close box (Alt+F4: the
// close box's request).
enum class Leaving { CloseButton, Escape, CloseBox };

struct SettingsCase {
    // Built from the table: "LinkSettings" left by Escape gives "LinkSettingsByEscapeQuestion", to
    // which nameOf adds how the question was dismissed.
    std::string name;
    const SettingsWindow* window;
    Leaving leaving;
};

// Defined after the window table because it reads it while being initialised, and objects in one
// source file are initialised in order. It is const, so pointers to its elements stay valid.
const std::vector<SettingsCase> kSettings = [] {
    std::vector<SettingsCase> cases;
    for (const SettingsWindow& window : kSettingsWindows)
        for (const auto& [leaving, name] : {std::pair{Leaving::CloseButton, "CloseButton"}, std::pair{Leaving::Escape, "Escape"},
                                            std::pair{Leaving::CloseBox, "CloseBox"}})
            cases.push_back({std::string(window.name) + "By" + name + "Question", &window, leaving});
    return cases;
}();

class LeaveTheSettingsQuestionJourney : public SaveQuestionJourney,
                                        public ::testing::WithParamInterface<Case<SettingsCase>> {
protected:
    // The two key ways go to whichever window has the keyboard, so the caller first waits until
    // this one is active on the screen.
    void leave(const SettingsCase& settings, QDialog& window)
    {
        switch (settings.leaving) {
        case Leaving::CloseButton: {
            QPushButton* close = settings.window->closeButton(window);
            clickAt(close, close->rect().center());
            break;
        }
        case Leaving::Escape: key(xkey::kEscape); break;
        case Leaving::CloseBox: key(xkey::kF4, {xkey::kAlt}); break;
        }
    }
};

// Whichever way the window is left, it asks; Escape or the close box of the question keeps it.
TEST_P(LeaveTheSettingsQuestionJourney, KeepsTheWindowAndItsChanges)
{
    const Case<SettingsCase>& c = GetParam();
    const SettingsCase& settings = *c.way;
    startOnXFixture();
    // Null while the question is up, since the message box is then the active modal widget.
    const auto dialog = [&settings] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->inherits(settings.window->className) ? modal : nullptr;
    };
    // These record how far the callback got, which lets the final wait say whether the window, the
    // question or the closing was missing.
    bool shown = false;
    bool stayed = false;
    bool changeShown = false;
    // Armed before the menu is used; the change, the leaving and the dismissal all happen while
    // the dialog is up.
    alsoWhenShown(dialog, [&] {
        shown = true;
        // Becomes null if the dialog is deleted, so the later checks can tell a closed window from
        // one that stayed.
        QPointer<QDialog> window = static_cast<QDialog*>(dialog());
        settings.window->change(*this, *window);
        ASSERT_TRUE(window) << "the change closed the window";
        whenWindowActive([] { return static_cast<QWidget*>(activeBox()); }, [this, &c] {
            QMessageBox* box = activeBox();
            asked_.push_back({box->text(), box->button(QMessageBox::Cancel) != nullptr});
            screenshotOfScreen(QStringLiteral("save_question_") + QString::fromStdString(c.way->name));
            key(c.dismissal == Dismissal::Escape ? xkey::kEscape : xkey::kF4,
                c.dismissal == Dismissal::Escape ? std::initializer_list<std::uint32_t>{}
                                                 : std::initializer_list<std::uint32_t>{xkey::kAlt});
        });
        ASSERT_TRUE(waitUntil([&] { return window && isActiveOnScreen(*window); })) << whereTheKeysGo();
        leave(settings, *window);
        // True only when the question was seen and this same dialog is again both the active modal
        // window and the one in front on the screen.
        stayed = waitUntil([&] {
            return !asked_.empty() && window && QApplication::activeModalWidget() == window && isActiveOnScreen(*window);
        });
        // Read before the dialog is ended below, while its controls still show the change.
        changeShown = window && settings.window->showsTheChange(*window);
        // Done even when the window did not stay as expected, so that a failing case ends with its
        // own message and leaves no modal window up.
        if (window)
            window->done(QDialog::Rejected);   // the journey goes on
    });
    ASSERT_NO_FATAL_FAILURE(settings.window->open(*this));
    // The dialog must be gone before the results are judged; asked_ is accepted beside stayed so
    // that a failed stay reaches its own check.
    ASSERT_TRUE(waitUntil([&] { return (stayed || !asked_.empty()) && !QApplication::activeModalWidget(); }))
        << (!shown ? "the window did not show: " : asked_.empty() ? "no question came: " : "the window stayed: ")
        << whereTheKeysGo();
    ASSERT_EQ(asked_.size(), 1u) << "the window closed without its question";
    EXPECT_EQ(asked_[0].text, LoadTitleString(kSaveQuestion));
    EXPECT_TRUE(asked_[0].cancelOffered) << "the question has no Cancel";
    EXPECT_TRUE(stayed) << "the window did not stay in front";
    EXPECT_TRUE(changeShown) << "the change is gone, or was stored";
}

// Three windows, three ways of leaving and two dismissals make eighteen tests.
INSTANTIATE_TEST_SUITE_P(Windows, LeaveTheSettingsQuestionJourney, ::testing::ValuesIn(withEachDismissal(kSettings)),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
