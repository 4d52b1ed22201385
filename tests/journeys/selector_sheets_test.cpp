// The sheets whose group selector is part of what is saved, used as a technician does: the
// week table of MMC 507 saves the day chosen in its selector, and the dialling entries of MMC
// 512 keep the default entry chosen in theirs; a day typed into the selector is completed and
// chosen. The date and time sheet and the entry list are photographed. The selectors of a new
// sheet window are drawn once, at the width of their entries, and look the same whether they
// were made ahead or with the window.

#include "journey.h"

#include "../common/statement_trace.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/window_controls.h"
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

#include <functional>
#include <map>
#include <optional>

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

// After File / Open the read-ahead measures and draws the selectors of the tree's sheets in the
// selectors' font: the first open of a sheet finds every entry of its selectors measured, and
// the style's drawing of each selector it shows made at the selector's size and state. The
// sheets list stations, numbers, the sheets' own texts, the definitions' items and keysets,
// pages of the file's settings, and the classes of service in an enabled tenant selector.
TEST_F(SelectorSheetsJourney, TheReadAheadMeasuresAndDrawsTheSelectorsOfTheSheets)
{
    startOnFixture();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ReadingAhead(); }, 60000));
    dialogs::Script unexpected;
    for (const int mmc : {105, 118, 722, 304, 433, 606, 701, 716, 507, 723, 709, 807, 835, 845, 853}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        const QStringList measured = MeasuredEntryTexts(SelectorFont());
        frmChild& sheet = openSheetByKeys(mmc);
        EXPECT_GT(sheet.cboGroup().widget()->count(), 0);
        for (const QComboBox* box : {sheet.cboTenant().widget(), sheet.cboGroup().widget()}) {
            if (!box->isVisible())
                continue;
            EXPECT_EQ(box->font().key(), SelectorFont().key());
            for (int i = 0; i < box->count(); ++i)
                EXPECT_TRUE(measured.contains(box->itemText(i))) << "entry \"" << box->itemText(i).toStdString() << "\"";
            const SelectorState state = box->isEnabled() ? SelectorState::Enabled : SelectorState::Disabled;
            EXPECT_TRUE(SelectorDrawnAhead(box->size(), state))
                << box->width() << "x" << box->height() << (box->isEnabled() ? " enabled" : " disabled");
        }
        closeSheet(sheet);
    }
    EXPECT_TRUE(unexpected.prompts().empty());
}

// The statements that read a table of the configuration file.
bool readsATable(const QString& statement)
{
    return statement.contains(QLatin1String(" FROM "), Qt::CaseInsensitive);
}

// Opens a sheet as `open` does, checking that the open read no table of the file or of the
// definitions.
frmChild& openReadingNoTable(const std::function<frmChild&()>& open)
{
    std::optional<StatementTrace> fileReads(std::in_place, *gdbWork, readsATable);
    std::optional<StatementTrace> definitionReads(std::in_place, *gdbSheetInfo, readsATable);
    frmChild& sheet = open();
    const QStringList statements = fileReads->statements() + definitionReads->statements();
    fileReads.reset();
    definitionReads.reset();
    EXPECT_EQ(statements, QStringList());
    return sheet;
}

// After File / Open's read-ahead the first open of a station entry sheet reads no table of the
// file: its selector's list (each station device's stations, the stations given the feature),
// the port of the station it opens at and that station's records were read ahead.
TEST_F(SelectorSheetsJourney, AfterTheReadAheadAStationSheetsFirstOpenReadsNoTable)
{
    startOnFixture();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ReadingAhead(); }, 60000));
    dialogs::Script unexpected;
    for (const int mmc : {105, 117, 118}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openReadingNoTable([&]() -> frmChild& { return openSheetByKeys(mmc); });
        EXPECT_FALSE(sheet.cboGroup().widget()->currentText().isEmpty());
        closeSheet(sheet);
    }
    EXPECT_TRUE(unexpected.prompts().empty());
}

// The card port sheets select the slots of their cards and each slot's ports: after File / Open's
// read-ahead their first open reads no table, as their later opens do.
TEST_F(SelectorSheetsJourney, AfterTheReadAheadACardPortSheetsFirstOpenReadsNoTable)
{
    startOnFixture();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ReadingAhead(); }, 60000));
    dialogs::Script unexpected;
    for (const int mmc : {748, 862}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openReadingNoTable([&]() -> frmChild& { return openSheetByMouse(mmc); });
        EXPECT_GT(sheet.grdForm().Rows(), sheet.grdForm().FixedRows());
        closeSheet(sheet);
    }
    EXPECT_TRUE(unexpected.prompts().empty());
}

// The sheets listing the rows a condition or an order selects (the stations' ports of MMC 125
// and 844, the lines of 412 and 414, the card slots of 429, 431, 731, 751, 752, 753, 808, 821
// and 831 and the ports of 736's, tenant 1's groups of 607 and 735, the first page of 716, 803,
// 807 and 997, the entries of 727, 851, 856 and 889 in order) have them read ahead with File /
// Open; those listing rows of the definitions so (the items of 210, 501, 506, 510, 701, 722,
// 723, 724 and 823, 724's port ranges) have them read with the definitions as the main window
// shows. Their first open reads no table, as their later opens do.
TEST_F(SelectorSheetsJourney, AfterTheReadAheadASelectingSheetsFirstOpenReadsNoTable)
{
    startOnFixture();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ReadingAhead(); }, 60000));
    dialogs::Script unexpected;
    for (const int mmc : {125, 210, 412, 414, 429, 431, 501, 506, 510, 607, 701, 716, 722, 723, 724, 727, 731, 735,
                          736, 751, 752, 753, 803, 807, 808, 821, 823, 831, 844, 851, 856, 889, 997}) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openReadingNoTable([&]() -> frmChild& { return openSheetByMouse(mmc); });
        closeSheet(sheet);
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
