// The range selection over the print window's grid copy, opened from the window's menu and
// worked with clicks: the keys it lists, how entries move between its lists, and what OK and
// Cancel leave in the copy and the document.

#include "print_fixture.h"

#include "grid/grid_model.h"
#include "print/frmSelect.h"
#include "print/text_layout.h"
#include "printdoc/print_control.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using ::testing::ElementsAre;

// Works the range selection with real mouse events and checks what it leaves behind in the row
// heights and column widths of the grid copy and in the printed paragraphs. A test first opens a
// sheet or builds a small copy, then hands its clicks to selectRange, which runs them while the
// selection shows, and checks the results once it has closed. The tests share window_: buildCopy
// replaces it, and selectRange and copy() reach the current window through it.
QStringList entriesOf(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

class RangeSelectionTest : public PrintTest {
protected:
    // Opens the range selection from the print window's menu and runs `drive` on it while it
    // shows; returns when it has closed.
    void selectRange(const std::function<void(frmSelect&)>& drive)
    {
        // Set before drive runs, so a timer tick that arrives while the clicks are being handled
        // cannot start them a second time.
        bool driven = false;
        // trigger() below holds this function until the selection closes, so the clicks have to
        // come from a timer that was started beforehand.
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* range = window_->findChild<frmSelect*>();
            if (!range || !range->isVisible() || driven)
                return;
            driven = true;
            drive(*range);
            // A drive that leaves the selection open would keep trigger() from returning, so it is
            // closed here as a cancel.
            if (range->isVisible())
                range->reject();
        });
        poll.start();
        // Triggering a disabled QAction does nothing, so the item is enabled first, whatever state
        // the window left it in.
        window_->mnuPrint1[kSelectRangeItem]->setEnabled(true);
        window_->mnuPrint1[kSelectRangeItem]->trigger();
        EXPECT_TRUE(driven) << "the range selection did not show";
    }

    static void clickEntry(QListWidget& list, int index, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // Item views take their mouse events on the viewport, and visualItemRect gives viewport
        // coordinates. The index must name an existing entry.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, list.visualItemRect(list.item(index)).center());
    }
    static void doubleClickEntry(QListWidget& list, int index)
    {
        // The point is taken once, so both clicks land on the same spot. The plain click first
        // makes the entry the only selected one.
        const QPoint at = list.visualItemRect(list.item(index)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    static void press(frmSelect& range, int button) { QTest::mouseClick(range.cmdButton[button], Qt::LeftButton); }

    // A copy built by the test: `rows` x `cols` with the texts given by (row, col).
    void buildCopy(int mmc, int rows, int cols, const std::function<QString(int, int)>& text)
    {
        // Opening 104 supplies a complete PrintedSheet to borrow. Only its mmc is changed below,
        // so the other fields stay those of 104.
        open(104);
        PrintedSheet sheet = shownSheet();
        sheet.mmc = std::int16_t(mmc);
        grid::GridModel grid;
        grid.setRows(rows);
        grid.setCols(cols);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col)
                grid.setTextMatrix(row, col, text(row, col));
        }
        // The sheet was copied out of the old window, so it outlives it. The same grid serves as
        // both grid arguments of the new window.
        delete window_.data();
        window_ = new frmPrint(sheet, grid, grid);
    }

    // Fetched through window_ at each call, because a reference kept from before buildCopy would
    // point into a deleted window.
    grid::GridModel& copy() { return window_->grdPrint(); }
};

TEST_F(RangeSelectionTest, KeysComeFromTheKeyColumnOrTheKeyRow)
{
    struct Case {
        int mmc;
        QStringList keys;
    };
    // The blanks around each name show that keys are listed trimmed: " r0c1 " has to appear as
    // "r0c1".
    const auto cellName = [](int row, int col) { return QStringLiteral(" r%1c%2 ").arg(row).arg(col); };
    // In a grid of 4 rows and 3 columns the fixed row or column gives no key: 615 lists columns 1
    // and 2, while 105 lists rows 1 to 3. 601 and 101 take the same entries but read their keys
    // from index 1 instead of 0.
    const Case cases[] = {
        {615, {"r0c1", "r0c2"}},   // columns, keys in row 0
        {601, {"r1c1", "r1c2"}},   // columns, keys in row 1
        {105, {"r1c0", "r2c0", "r3c0"}},
        {101, {"r1c1", "r2c1", "r3c1"}},
    };
    for (const Case& c : cases) {
        buildCopy(c.mmc, 4, 3, cellName);
        selectRange([&](frmSelect& range) {
            EXPECT_EQ(entriesOf(*range.lstInput), c.keys) << c.mmc;
            EXPECT_EQ(range.lstOutput->count(), 0);
            EXPECT_EQ(range.lstInput->selectionMode(), QAbstractItemView::ExtendedSelection);
        });
    }
    EXPECT_TRUE(RangeByColumns(807));
    EXPECT_EQ(RangeKeyIndex(807), 1);
    for (const int mmc : {117, 303, 713, 734, 7091, 997})
        EXPECT_EQ(RangeKeyIndex(std::int16_t(mmc)), 0) << mmc;
}

TEST_F(RangeSelectionTest, TheSheetsKeysAreListedHiddenRowsToo)
{
    open(105);
    print();
    // Height 0 hides the row in the copy. Its key must still be offered, or a row left out once
    // could not be chosen again.
    copy().setRowHeight(3, 0);
    selectRange([](frmSelect& range) {
        EXPECT_THAT(entriesOf(*range.lstInput), ElementsAre("0", "1", "2", "3", "4", "5", "6", "7", "8", "9"));
    });
}

TEST_F(RangeSelectionTest, EntriesMoveInTheirOrders)
{
    open(104);
    print();
    selectRange([](frmSelect& range) {
        QListWidget& left = *range.lstInput;
        QListWidget& right = *range.lstOutput;
        press(range, kAdd);   // no current entry: nothing
        EXPECT_EQ(right.count(), 0);
        // The plain click selects 203 and the Ctrl click adds 201. They arrive as 201, 203, so the
        // order of clicking does not count.
        clickEntry(left, 3);
        clickEntry(left, 1, Qt::ControlModifier);
        press(range, kAdd);
        EXPECT_THAT(entriesOf(right), ElementsAre("201", "203")) << "the selected entries in list order";
        EXPECT_EQ(entriesOf(left).mid(0, 3), (QStringList{"200", "202", "204"}));
        doubleClickEntry(left, 0);
        EXPECT_THAT(entriesOf(right), ElementsAre("201", "203", "200")) << "added at the end";
        // The right list reads 201, 203, 200 here. Taking out 201 also reorders the two that stay,
        // to 200, 203, because a removal rebuilds the list while an addition only appends.
        clickEntry(right, 0);
        press(range, kDelete);
        EXPECT_THAT(entriesOf(right), ElementsAre("200", "203")) << "rebuilt in grid order";
        EXPECT_EQ(entriesOf(left).last(), "201") << "moved back to the end";
        doubleClickEntry(right, 1);
        EXPECT_THAT(entriesOf(right), ElementsAre("200"));
        press(range, kAddAll);
        EXPECT_EQ(left.count(), 0);
        EXPECT_EQ(right.count(), 26);
        press(range, kDeleteAll);
        EXPECT_EQ(right.count(), 0);
        EXPECT_EQ(left.count(), 26);
        // The key records behind the lists must agree with them: with the right list empty, no key
        // may still be marked as chosen.
        EXPECT_TRUE(std::all_of(range.matKeys.begin(), range.matKeys.end(), [](const TRangeKey& key) { return key.Chosen == 0; }));
    });
}

TEST_F(RangeSelectionTest, OkPrintsTheChosenRowsOnly)
{
    open(104);
    print();
    selectRange([](frmSelect& range) {
        // No extension 217 exists, so indexes 0 to 16 are 200 to 216, index 17 is 218 and index 18
        // is 219.
        clickEntry(*range.lstInput, 18);   // 219 "Sales"
        clickEntry(*range.lstInput, 17, Qt::ControlModifier);
        press(range, kAdd);
        press(range, kSelectOk);
    });
    // Both items share one paragraph, in grid order although 219 was clicked first, each name
    // padded to 14 characters.
    EXPECT_THAT(paragraphs(), ElementsAre(KeyPrefix("218") + "Reception     " + KeyPrefix("219") + "Sales         \r\n"));
    // The choice is carried by the copy itself: rows left out get height 0 and chosen ones 300.
    for (int row = copy().FixedRows(); row < copy().Rows(); ++row) {
        const bool chosen = copy().TextMatrix(row, 1) == "218" || copy().TextMatrix(row, 1) == "219";
        EXPECT_EQ(copy().RowHeight(row), chosen ? 300 : 0) << row;
    }

    selectRange([](frmSelect& range) {
        EXPECT_EQ(range.lstInput->count(), 26) << "every showing starts with all keys on the left";
        // OK with an empty right list counts as a choice of no rows. It is not taken as "no range
        // set", so the whole sheet does not print.
        press(range, kSelectOk);
    });
    EXPECT_TRUE(paragraphs().isEmpty()) << "nothing chosen leaves no data row";
}

TEST_F(RangeSelectionTest, LayoutsOfShownRowsPrintTheChosenOnesAndTheOthersEveryRow)
{
    const QStringList rows[] = {{"Ext", "Name"}, {"1", "a"}, {"2", "b"}, {"3", "c"}};
    struct Case {
        int mmc;
        QStringList lines;
    };
    // Entry 1 is grid row 2, key "2". 713 prints that row alone, while 7091 still prints all three
    // rows after the same choice.
    const Case cases[] = {
        {713, {KeyPrefix("2") + "Name: b"}},
        {7091, {"( Ext :    1 ) a", "( Ext :    2 ) b", "( Ext :    3 ) c"}},
    };
    for (const Case& c : cases) {
        buildCopy(c.mmc, 4, 2, [&](int row, int col) { return rows[row][col]; });
        selectRange([](frmSelect& range) {
            clickEntry(*range.lstInput, 1);
            press(range, kAdd);
            press(range, kSelectOk);
        });
        EXPECT_EQ(paragraphs(), c.lines) << c.mmc;
    }
}

TEST_F(RangeSelectionTest, TwoRowsWithOneKeyBothPrint)
{
    // Only column 1, the key column of 104, is filled: rows 1 and 2 hold "201" and row 3 holds
    // "202".
    buildCopy(104, 4, 3, [](int row, int col) { return col == 1 && row > 0 ? QString(row < 3 ? "201" : "202") : QString(); });
    selectRange([](frmSelect& range) {
        clickEntry(*range.lstInput, 1);
        press(range, kAdd);
        EXPECT_THAT(entriesOf(*range.lstInput), ElementsAre("201", "202")) << "the first row's key is chosen";
        press(range, kAddAll);
        EXPECT_THAT(entriesOf(*range.lstOutput), ElementsAre("201", "201", "202"));
        // Index 2 is the single "202". Both "201" entries stay chosen, so rows 1 and 2 keep their
        // height and row 3 is hidden.
        clickEntry(*range.lstOutput, 2);
        press(range, kDelete);
        press(range, kSelectOk);
    });
    EXPECT_EQ(copy().RowHeight(1), 300);
    EXPECT_EQ(copy().RowHeight(2), 300);
    EXPECT_EQ(copy().RowHeight(3), 0);
}

TEST_F(RangeSelectionTest, ColumnsChosenShowAtTheirWidth)
{
    buildCopy(601, 3, 4, [](int row, int col) { return QStringLiteral("%1%2").arg(row).arg(col); });
    // 601 reads its keys from row 1, so the list holds "11", "12", "13" and entry 1 stands for
    // column 2. The other two data columns go to width 0.
    selectRange([](frmSelect& range) {
        clickEntry(*range.lstInput, 1);
        press(range, kAdd);
        press(range, kSelectOk);
    });
    EXPECT_EQ(copy().ColWidth(1), 0);
    EXPECT_EQ(copy().ColWidth(2), 1400);
    EXPECT_EQ(copy().ColWidth(3), 0);
    EXPECT_NE(copy().ColWidth(0), 0) << "the fixed column keeps its width";
}

TEST_F(RangeSelectionTest, CancelAndTheCloseBoxChangeNothing)
{
    open(104);
    print();
    const QStringList document = paragraphs();
    // The second pass relies on the first having changed nothing, as both compare with the same
    // document taken before the loop.
    for (const bool closeBox : {false, true}) {
        selectRange([closeBox](frmSelect& range) {
            press(range, kAddAll);
            if (closeBox)
                range.close();
            else
                press(range, kSelectCancel);
        });
        EXPECT_EQ(paragraphs(), document);
        EXPECT_NE(copy().RowHeight(1), 0);
    }
}

TEST_F(RangeSelectionTest, AGridWithoutDataRowsOpensAndCloses)
{
    // One row means only the fixed heading row, so both lists are empty and Add and Delete find no
    // entry to work on.
    buildCopy(104, 1, 3, [](int, int) { return QStringLiteral("heading"); });
    selectRange([](frmSelect& range) {
        EXPECT_EQ(range.lstInput->count(), 0);
        press(range, kAdd);
        press(range, kDelete);
        press(range, kSelectOk);
    });
    EXPECT_TRUE(paragraphs().isEmpty());
}

TEST_F(RangeSelectionTest, EveryButtonShowsItsTextInTheFiveLanguages)
{
    open(104);
    print();
    for (const std::uint8_t language : {0, 1, 7, 8, 10}) {
        // Set before the selection opens, so that the buttons are measured with the texts of this
        // language.
        gnLanguage = language;
        selectRange([language](frmSelect& range) {
            for (QPushButton* button : range.cmdButton) {
                QStyleOptionButton option;
                option.initFrom(button);
                // The style's contents rectangle leaves out the button's frame and margins, so the
                // text is measured against the room it really has.
                const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room.width())
                    << int(language) << " \"" << button->text().toStdString() << "\"";
            }
        });
    }
}

TEST_F(RangeSelectionTest, ATrunkListPrintsTheTrunksKeptOnly)
{
    open(401);
    print();
    QString kept;
    selectRange([&kept](frmSelect& range) {
        // Taken out while the selection is open, since the expected line is built from this key
        // after it has closed.
        kept = range.lstInput->item(1)->text();
        clickEntry(*range.lstInput, 1);
        press(range, kAdd);
        press(range, kSelectOk);
    });
    QStringList items;
    for (int row = copy().FixedRows(); row < copy().Rows(); ++row) {
        if (copy().TextMatrix(row, 1).trimmed() == kept)
            items << KeyPrefix(kept) + copy().TextMatrix(row, 2).trimmed().leftJustified(11);
    }
    // Exactly one row must carry the kept key. The assertion also guards items.first() below
    // against an empty list.
    ASSERT_EQ(items.size(), 1);
    EXPECT_THAT(paragraphs(), ElementsAre(items.first()));
}

} // namespace

TEST_F(RangeSelectionTest, ANewRunPrintsTheKeptRowsUnlessTheLayoutWalksEveryRow)
{
    const QStringList names = {"Item", "Ring", "Pause", "Count"};
    // Column 0 holds the names and column 1 twice the row number, so "Pause" in row 2 has the
    // value 4.
    const auto namedValue = [&](int row, int col) { return col == 0 ? names[row] : QString::number(row * 2); };
    const auto line = [](const QString& name, int width, int value) {
        return name.leftJustified(width, QLatin1Char(' ')) + ": " + QString::number(value);
    };
    struct Case {
        int mmc;
        QStringList lines;
    };
    // Entry 1 is "Pause" in both cases. 500 prints only that line, with names padded to 14, while
    // 511 prints all three data rows, padded to 19.
    const Case cases[] = {
        {500, {line("Pause", 14, 4)}},
        {511, {line("Ring", 19, 2), line("Pause", 19, 4), line("Count", 19, 6)}},
    };
    for (const Case& c : cases) {
        buildCopy(c.mmc, 4, 2, namedValue);
        selectRange([](frmSelect& range) {
            clickEntry(*range.lstInput, 1);
            press(range, kAdd);
            press(range, kSelectOk);
        });
        EXPECT_EQ(paragraphs(), c.lines) << c.mmc;
    }
}
