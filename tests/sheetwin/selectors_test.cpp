// The tenant and group selectors: slices saved and filled again, the value selectors of a few
// sheets, the MMC 709 sub-codes and the Enter key.

#include "sheetwin_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/window_controls.h"
#include "shellstate/shell_globals.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

class SelectorTest : public SheetWindowTest {};

TEST_F(SelectorTest, AGroupChoiceSavesTheSliceOnScreenWithoutUploading)
{
    frmChild* sheet = open(722);
    ASSERT_GE(sheet->cboGroup().ListCount(), 0);
    sheet->cboGroup().AddItem("2001");
    sheet->cboGroup().AddItem("2002");
    typeInto(sheet->grdForm(), 1, 1, "changed");
    user_.answer(dialogs::Yes);
    sheet->cboGroup().setListIndex(1);
    EXPECT_EQ(recording().saves, std::vector<QString>{"722 0 0"});
    EXPECT_EQ(recording().fills.back(), "722 0 1");
    EXPECT_EQ(sheet->lblIndex2().Caption(), "1");
    EXPECT_EQ(gbSheetUploaded, 0);
    EXPECT_EQ(gbSheetModified, 0);

    // Answered No: the changes are dropped and the slice is filled.
    typeInto(sheet->grdForm(), 1, 1, "changed again");
    user_.answer(dialogs::No);
    sheet->cboGroup().setListIndex(0);
    EXPECT_EQ(recording().saves.size(), 1u);
    EXPECT_EQ(recording().fills.back(), "722 0 0");
    EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "1.1");
}

TEST_F(SelectorTest, AFailedSliceSaveKeepsTheSliceOnScreen)
{
    frmChild* sheet = open(722);
    sheet->cboGroup().AddItem("2001");
    sheet->cboGroup().AddItem("2002");
    sheet->cboGroup().setText("2001");
    typeInto(sheet->grdForm(), 1, 1, "changed");
    recording().failSave = true;
    user_.answer(dialogs::Yes).answer(dialogs::OK);
    const std::size_t fills = recording().fills.size();
    sheet->cboGroup().setListIndex(1);
    EXPECT_EQ(recording().fills.size(), fills);
    EXPECT_EQ(sheet->grdForm().TextMatrix(1, 1), "changed");
    EXPECT_EQ(sheet->lblIndex2().Caption(), "0");
    EXPECT_EQ(gbSheetModified, -1);
}

TEST_F(SelectorTest, Mmc606LimitsTheGroupValueByTheSheet)
{
    SheetData data;
    data.rows = 3;
    data.cells = {{{1, 2}, "200"}, {{2, 2}, "40"}, {{3, 2}, " "}};   // 240 taken
    recording().data[606] = data;
    frmChild* sheet = open(606);
    ASSERT_EQ(sheet->cboGroup().ListCount(), 51);
    sheet->cboGroup().setListIndex(10);
    EXPECT_EQ(sheet->lblIndex2().Caption(), "10");
    EXPECT_EQ(gbSheetModified, -1);

    user_.answer(dialogs::OK);
    sheet->cboGroup().setListIndex(11);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2025) + " 0 " + text(2026) + " 10" + text(2027));
    EXPECT_EQ(user_.prompts()[0].title, text(2028));
    EXPECT_EQ(user_.prompts()[0].style, dialogs::OKOnly | dialogs::Critical);
    EXPECT_EQ(sheet->cboGroup().ListIndex(), 10);   // the previous value chosen again
    EXPECT_EQ(sheet->lblIndex2().Caption(), "10");
    EXPECT_EQ(recording().fills.size(), 1u);
}

TEST_F(SelectorTest, Mmc709SwitchesItsSubCodeOffLineWithoutARequest)
{
    frmChild* sheet = open(709);
    ASSERT_EQ(sheet->cboGroup().ListCount(), 3);
    sheet->cboGroup().setListIndex(2);
    EXPECT_EQ(sheet->txtMmc().Text(), "7092");
    EXPECT_EQ(sheet->lblIndex2().Caption(), "2");
    EXPECT_EQ(recording().fills.back(), "7092 0 2");
    EXPECT_TRUE(link_.calls.empty());
}

TEST_F(SelectorTest, ASwitched709WindowDoesNotCountAsItem709)
{
    frmChild* first = open(709);
    first->cboGroup().setListIndex(1);
    open(709);
    EXPECT_EQ(OpenSheetWindows().size(), 2u);
}

TEST_F(SelectorTest, TheTenantChoiceFillsTheTenantsSlice)
{
    frmChild* sheet = open(701);
    ASSERT_GT(sheet->cboTenant().ListCount(), 2);
    sheet->cboTenant().setListIndex(2);
    EXPECT_EQ(sheet->lblIndex1().Caption(), "2");
    EXPECT_EQ(recording().fills.back(), "701 2 0");
}

TEST_F(SelectorTest, EnterInTheGroupSelectorChoosesTheTypedEntry)
{
    frmChild* sheet = open(722);
    sheet->cboGroup().AddItem("2001");
    sheet->cboGroup().AddItem("2002");
    QLineEdit* typed = sheet->cboGroupBox()->lineEdit();

    typed->setText(" 2002 ");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(typed, &enter);
    EXPECT_EQ(recording().fills.back(), "722 0 1");

    user_.answer(dialogs::OK);
    typed->setText("2003");
    QApplication::sendEvent(typed, &enter);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2012));
    EXPECT_EQ(user_.prompts()[0].title, text(2013));

    // Other sheets ignore the key.
    frmChild* other = open(210);
    other->cboGroup_KeyDown(13, 0);
    EXPECT_EQ(user_.prompts().size(), 1u);
}

// A selector the sheet hides has no line edit until it shows: what code did to it meanwhile
// must show as it would have on a box that was editable from the start.
struct HiddenSelectorCase {
    const char* what;
    std::function<void(WindowCombo&)> steps;
};

void PrintTo(const HiddenSelectorCase& c, std::ostream* out)
{
    *out << c.what;
}

class KeyCount : public QObject {
public:
    int keys = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        keys += event->type() == QEvent::KeyPress;
        return false;
    }
};

class HiddenSelectorTest : public ::testing::TestWithParam<HiddenSelectorCase> {};

TEST_P(HiddenSelectorTest, ShowsOnceShownWhatCodeDidWhileHidden)
{
    QWidget window;
    KeyCount watcher;
    WindowCombo shown(new QComboBox(&window), &watcher);
    WindowCombo hidden(new QComboBox(&window), &watcher);
    shown.setVisible(true);
    hidden.setVisible(false);
    hidden.editableUnlessHidden();
    EXPECT_FALSE(hidden.widget()->isEditable());
    for (WindowCombo* box : {&shown, &hidden}) {
        box->setSorted(true);
        GetParam().steps(*box);
    }
    EXPECT_EQ(hidden.Text(), shown.Text());
    EXPECT_EQ(hidden.ListIndex(), shown.ListIndex());

    hidden.setVisible(true);
    ASSERT_TRUE(hidden.widget()->isEditable());
    EXPECT_EQ(hidden.widget()->lineEdit()->text(), shown.widget()->lineEdit()->text());
    EXPECT_EQ(hidden.widget()->currentIndex(), shown.widget()->currentIndex());
    EXPECT_EQ(hidden.ListIndex(), shown.ListIndex());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(hidden.widget()->lineEdit(), &key);
    EXPECT_EQ(watcher.keys, 1) << "the window sees the keys of a selector shown late";
}

const HiddenSelectorCase kHiddenSelectorCases[] = {
    {"an entry chosen by its text",
     [](WindowCombo& box) {
         box.AddItem("b");
         box.AddItem("a");
         box.setText("b");
     }},
    {"an entry chosen by its place, then one added before it",
     [](WindowCombo& box) {
         box.AddItem("x");
         box.AddItem("y");
         box.setListIndex(1);
         box.AddItem("a");
     }},
    {"a text not in the list",
     [](WindowCombo& box) {
         box.AddItem("x");
         box.setText("typed");
     }},
    {"entries added to an empty box select none",
     [](WindowCombo& box) {
         box.AddItem("x");
         box.AddItem("y");
     }},
    {"a choice cleared",
     [](WindowCombo& box) {
         box.AddItem("x");
         box.setListIndex(0);
         box.Clear();
         box.AddItem("z");
     }},
};

INSTANTIATE_TEST_SUITE_P(Selector, HiddenSelectorTest, ::testing::ValuesIn(kHiddenSelectorCases));

// What Qt measures for a box of these entries that adjusts itself to its contents.
QSize sizeOfEntries(const QStringList& entries)
{
    QComboBox box;
    box.setEditable(true);
    box.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box.addItems(entries);
    return box.sizeHint();
}

QStringList entriesOf(const QComboBox& box)
{
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

// A station list read again while the window shows, a list that shrinks, a selector shown late:
// once the routine that changed them is over, the box is as wide as its entries.
TEST(SheetSelectors, ASelectorFitsEntriesThatChangeAfterItsWindowShows)
{
    QWidget window;
    WindowCombo shown(new QComboBox(&window), nullptr);
    WindowCombo late(new QComboBox(&window), nullptr);
    late.setVisible(false);
    shown.AddItem("1");
    shown.editableUnlessHidden();
    shown.fitToEntries();
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(shown.widget()->size(), sizeOfEntries({"1"}));

    shown.Clear();
    for (const char* station : {"2001", "2002", "20345", "Every station of the tenant"})
        shown.AddItem(station);
    late.AddItem("Monday");
    late.AddItem("Wednesday");
    late.setVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(shown.widget()->size(), sizeOfEntries(entriesOf(*shown.widget())));
    EXPECT_EQ(late.widget()->size(), sizeOfEntries({"Monday", "Wednesday"}));

    shown.Clear();
    shown.AddItem("7");
    QApplication::processEvents();
    EXPECT_EQ(shown.widget()->size(), sizeOfEntries({"7"}));
}

// A selector made editable ahead, as a sheet window takes it, that its sheet hides: not measured
// while hidden, fitted to its entries once shown; the window sees its keys.
TEST(SheetSelectors, ASelectorMadeEditableAheadFitsItsEntriesOnceItMayShow)
{
    QWidget window;
    KeyCount watcher;
    auto* made = new QComboBox(&window);
    made->resize(100, 24);
    made->setEditable(true);
    WindowCombo late(made, &watcher);
    late.setVisible(false);
    late.editableUnlessHidden();
    late.AddItem("Monday");
    late.AddItem("Wednesday");
    late.fitToEntries();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(made->size(), QSize(100, 24));

    late.setVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(made->size(), sizeOfEntries({"Monday", "Wednesday"}));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(made->lineEdit(), &key);
    EXPECT_EQ(watcher.keys, 1);
}

TEST(SheetSelectors, ASelectorNoSheetHidShowsEditableWithItsWindow)
{
    QWidget window;
    WindowCombo box(new QComboBox(&window), nullptr);
    box.editableUnlessHidden();
    window.show();
    EXPECT_TRUE(box.widget()->isVisible());
    EXPECT_TRUE(box.widget()->isEditable());
}

// A station list given to a selector in one call leaves it as the same entries given one by one:
// the same text, choice and look, the same completion of what is typed (Qt's editable combo
// box's, whatever the case) and the same drop-down list.
TEST(SheetSelectors, ASelectorFilledInOneCallIsOneFilledEntryByEntry)
{
    const QStringList days = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    QWidget window;
    auto* elsewhere = new QLineEdit(&window);   // takes the focus as the window shows
    WindowCombo inOneCall(new QComboBox(&window), nullptr);
    WindowCombo oneByOne(new QComboBox(&window), nullptr);
    for (WindowCombo* selector : {&inOneCall, &oneByOne}) {
        selector->setVisible(true);
        selector->AddItem("Every day");
        selector->setText("Monday");
    }
    inOneCall.AddItems(days);
    for (const QString& day : days)
        oneByOne.AddItem(day);
    for (WindowCombo* selector : {&inOneCall, &oneByOne})
        selector->fitToEntries();
    // Below the line edit, away from where the pointer stands.
    inOneCall.widget()->move(0, 40);
    oneByOne.widget()->move(0, 80);
    auto* qts = new QComboBox(&window);
    qts->setEditable(true);
    qts->addItems(QStringList("Every day") + days);
    qts->setGeometry(0, 120, 100, 22);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(elsewhere->hasFocus());
    EXPECT_EQ(entriesOf(*inOneCall.widget()), entriesOf(*oneByOne.widget()));
    EXPECT_EQ(inOneCall.Text(), "Monday");
    EXPECT_EQ(inOneCall.Text(), oneByOne.Text());
    EXPECT_EQ(inOneCall.ListIndex(), oneByOne.ListIndex());
    EXPECT_EQ(inOneCall.widget()->size(), oneByOne.widget()->size());
    EXPECT_EQ(inOneCall.widget()->grab().toImage(), oneByOne.widget()->grab().toImage());

    // What each box shows as it is typed into (it completes a text of its list as it loses the
    // focus).
    auto typed = [](QComboBox* box) {
        box->setFocus();
        box->lineEdit()->selectAll();
        QStringList seen;
        for (const char* keys : {"t", "H", "\b", "f"}) {
            QTest::keyClicks(box, keys);
            seen << box->lineEdit()->text() + "|" + box->lineEdit()->selectedText();
        }
        return seen;
    };
    const QStringList inOneCallTyped = typed(inOneCall.widget());
    EXPECT_EQ(inOneCallTyped, QStringList({"tuesday|uesday", "tHursday|ursday", "tH|", "tHf|"}));
    EXPECT_EQ(inOneCallTyped, typed(oneByOne.widget()));
    EXPECT_EQ(inOneCallTyped, typed(qts));

    // The drop-down list of each, one open at a time.
    auto dropped = [](WindowCombo& selector) {
        selector.widget()->setFocus();
        selector.setListIndex(3);
        selector.widget()->showPopup();
        QWidget* list = selector.widget()->view();
        EXPECT_TRUE(list->isVisible());
        const QImage shown = list->grab().toImage();
        selector.widget()->hidePopup();
        return shown;
    };
    EXPECT_EQ(dropped(inOneCall), dropped(oneByOne));
}

} // namespace
