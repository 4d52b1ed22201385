// The sheets whose group selector is part of what is saved, used as a technician does: the
// week table of MMC 507 saves the day chosen in its selector, and the dialling entries of MMC
// 512 keep the default entry chosen in theirs; a day typed into the selector is completed and
// chosen. The date and time sheet and the entry list are photographed. The selectors of a new
// sheet window are drawn once, at the width of their entries, and look the same whether they
// were made ahead or with the window.

#include "journey.h"


#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <map>

namespace {

class SelectorSheetsJourney : public JourneyTest {};

// The paints and resizes of every selector from the moment it is made.
class SelectorWatch : public QObject {
public:
    struct Seen {
        int paints = 0;
        int resizesAfterPaint = 0;
    };

    SelectorWatch() { qApp->installEventFilter(this); }
    ~SelectorWatch() override { qApp->removeEventFilter(this); }

    const Seen& of(const QComboBox* box) { return seen_[box]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QComboBox*>(watched)) {
            Seen& seen = seen_[box];
            if (event->type() == QEvent::Paint)
                ++seen.paints;
            else if (event->type() == QEvent::Resize && seen.paints > 0)
                ++seen.resizesAfterPaint;
        }
        return false;
    }

private:
    std::map<const QComboBox*, Seen> seen_;
};

// What Qt measures for a box of the same entries that adjusts itself to its contents.
QSize sizeOfEntries(const QComboBox& shown)
{
    QComboBox box;
    box.setFont(shown.font());
    box.setEditable(true);
    box.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int i = 0; i < shown.count(); ++i)
        box.addItem(shown.itemText(i));
    return box.sizeHint();
}

int editFieldWidth(const QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
}

// The window is left alone for a while, as a technician looks at it.
void lookAtIt()
{
    QElapsedTimer looked;
    looked.start();
    while (looked.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A tenant selector of one entry (narrower than the least selector width), a station list, a
// group list narrower than the least width beside the tenant selector, a group selector alone.
TEST_F(SelectorSheetsJourney, EachSelectorIsDrawnOnceAtTheWidthOfItsEntries)
{
    startOnFixture();
    dialogs::Script unexpected;
    for (const int mmc : {100, 105, 512, 723}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        SelectorWatch watch;
        frmChild& sheet = openSheetByKeys(mmc);
        lookAtIt();
        int shown = 0;
        for (WindowCombo* selector : {&sheet.cboTenant(), &sheet.cboGroup()}) {
            const QComboBox& box = *selector->widget();
            if (!box.isVisible())
                continue;
            ++shown;
            EXPECT_EQ(watch.of(&box).paints, 1) << "drawn again after the window showed";
            EXPECT_EQ(watch.of(&box).resizesAfterPaint, 0) << "resized after it was drawn";
            EXPECT_EQ(box.size(), sizeOfEntries(box));
            for (int i = 0; i < box.count(); ++i)
                EXPECT_LE(box.fontMetrics().horizontalAdvance(box.itemText(i)), editFieldWidth(box))
                    << "entry \"" << box.itemText(i).toStdString() << "\" cut";
        }
        EXPECT_GT(shown, 0);
        closeSheet(sheet);
    }
    EXPECT_TRUE(unexpected.prompts().empty());
}

// The sheet window as it shows, and each shown selector's drop-down list.
std::vector<QImage> picturesOf(frmChild& sheet)
{
    std::vector<QImage> pictures{sheet.parentWidget()->grab().toImage()};
    for (WindowCombo* selector : {&sheet.cboTenant(), &sheet.cboGroup()}) {
        QComboBox* box = selector->widget();
        if (!box->isVisible())
            continue;
        box->showPopup();
        QWidget* list = box->view()->window();
        EXPECT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        pictures.push_back(list->grab().toImage());
        box->hidePopup();
    }
    return pictures;
}

QList<QComboBox*> spareSelectors(QWidget& mainWindow)
{
    auto* holder = mainWindow.findChild<QWidget*>(QStringLiteral("spareSelectorHolder"));
    return holder ? holder->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly) : QList<QComboBox*>();
}

// A sheet window takes the selectors made ahead while the program waited; they look as the
// ones a window makes itself when none waits, drop-down lists included.
TEST_F(SelectorSheetsJourney, SelectorsMadeAheadLookAsOnesMadeWithTheWindow)
{
    derEdevud& window = startOnFixture();
    dialogs::Script unexpected;
    for (const int mmc : {105, 118, 507}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        ASSERT_TRUE(QTest::qWaitFor([&] { return spareSelectors(window).size() == 2; }, 10000));
        qDeleteAll(spareSelectors(window));
        frmChild& own = openSheetByKeys(mmc);
        lookAtIt();
        const std::vector<QImage> made = picturesOf(own);
        closeSheet(own);

        ASSERT_TRUE(QTest::qWaitFor([&] { return spareSelectors(window).size() == 2; }, 10000));
        const QList<QComboBox*> spares = spareSelectors(window);
        frmChild& taking = openSheetByKeys(mmc);
        EXPECT_TRUE(spares.contains(taking.cboTenant().widget()));
        EXPECT_TRUE(spares.contains(taking.cboGroup().widget()));
        lookAtIt();
        const std::vector<QImage> taken = picturesOf(taking);
        ASSERT_EQ(taken.size(), made.size());
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_TRUE(taken[i] == made[i]) << (i == 0 ? "the window" : "a drop-down list") << " differs";
        closeSheet(taking);
    }
    EXPECT_TRUE(unexpected.prompts().empty());
}

// The selector completes what is typed with the first entry that begins so, whatever its case;
// Return chooses it.
TEST_F(SelectorSheetsJourney, ADayTypedIntoTheSelectorIsCompletedAndChosen)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(507);
    QComboBox* selector = sheet.cboGroupBox();
    click(selector->lineEdit(), selector->lineEdit()->rect().center());
    press(Qt::Key_A, Qt::ControlModifier);
    type("tu");
    EXPECT_EQ(selector->lineEdit()->text(), "tuesday");
    EXPECT_EQ(selector->lineEdit()->selectedText(), "esday");
    type("e");
    EXPECT_EQ(selector->lineEdit()->selectedText(), "sday");
    press(Qt::Key_Return);
    EXPECT_EQ(sheet.cboGroup().Text(), "Tuesday");
    EXPECT_EQ(sheet.cboGroup().ListIndex(), 2);
    EXPECT_EQ(sheet.lblIndex2().Caption(), "2");
    EXPECT_TRUE(unexpected.prompts().empty());
}

TEST_F(SelectorSheetsJourney, TheWeekTableSavesTheDayChosenInItsSelector)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(507);
    chooseInSelector(sheet.cboGroupBox(), 2);
    ASSERT_EQ(sheet.cboGroup().Text(), "Tuesday");
    typeInCell(sheet, 1, 1, "8");
    typeInCell(sheet, 1, 2, "30");
    EXPECT_EQ(cell(sheet, 1, 2), "30");
    save();
    EXPECT_EQ(recordsOfSavedFile("SELECT week_no, value1, value2, value3 FROM 507 WHERE tenant_no = 0 AND week_no = 2"),
              (std::vector<QStringList>{{"2", "8", "30", "255"}}));
    EXPECT_TRUE(unexpected.prompts().empty());

    closeSheet(sheet);
    frmChild& again = openSheetByMouse(507);
    EXPECT_EQ(cell(again, 1, 1), "8");   // Sunday, as the fixture file has it
    chooseInSelector(again.cboGroupBox(), 2);
    EXPECT_EQ(cell(again, 1, 1), "8");
    EXPECT_EQ(cell(again, 1, 2), "30");
}

TEST_F(SelectorSheetsJourney, TheDefaultEntryChosenInTheSelectorStandsAfterReopening)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(512);
    EXPECT_EQ(sheet.cboGroup().Text(), "2");
    typeInCell(sheet, 3, 1, "7");
    typeInCell(sheet, 3, 2, "3");
    chooseInSelector(sheet.cboGroupBox(), 1);
    EXPECT_EQ(sheet.cboGroup().Text(), "3");
    screenshot(&sheet, "mmc512");
    clickToolbarButton(sheet, kCmdSave);   // the selector keeps the keyboard: the Save button
    EXPECT_EQ(recordsOfSavedFile("SELECT digit FROM 512 WHERE tenant_no = 0 AND entry_no = 200"),
              (std::vector<QStringList>{{"2"}}));
    EXPECT_TRUE(unexpected.prompts().empty());

    closeSheet(sheet);
    frmChild& again = openSheetByMouse(512);
    EXPECT_EQ(again.cboGroup().Text(), "3");
    EXPECT_EQ(cell(again, 3, 1), "7");
    EXPECT_EQ(cell(again, 3, 2), "3");
}

TEST_F(SelectorSheetsJourney, TheDateAndTimeShowsTheLastSetClock)
{
    startOnFixture();
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(505);
    EXPECT_EQ(cell(sheet, 1, 1), "2026");
    EXPECT_EQ(cell(sheet, 4, 1), "Sunday");
    screenshot(&sheet, "mmc505");
    EXPECT_TRUE(unexpected.prompts().empty());
}

}  // namespace
