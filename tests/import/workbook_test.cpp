// The workbook layer on the generated test workbooks: worksheets in order, ranges between two
// references in any case and order, cell values as text, and the refusals of number 1004.

#include "../common/unanswered_pipe.h"

#include "workbook/workbook.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

#include <functional>
#include <memory>

namespace {

using workbook::Error;
using workbook::Range;
using workbook::Workbook;

// CORV_TEST_WORKBOOKS has to expand to a string literal, since the path is built by joining
// adjacent literals at compile time.
const QString kStations = QStringLiteral(CORV_TEST_WORKBOOKS "/stations.xls");

// Joins each row's cells with a bar, counting rows and columns from 1 as Range::text does. An
// empty cell still keeps its place: an empty first column gives "|Stock room|-7".
QStringList rowsOf(const Range& range)
{
    QStringList rows;
    for (int r = 1; r <= range.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= range.columnCount(); ++c)
            cells << range.text(r, c);
        rows << cells.join('|');
    }
    return rows;
}

// Returns 0 when the call throws nothing, so a missing refusal shows up as a wrong number.
// Exceptions other than Error pass through to the test framework.
int errorNumberOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& error) {
        return error.number();
    }
    return 0;
}

TEST(Workbook, ListsItsWorksheetsInOrderAndFindsOneByName)
{
    const auto book = Workbook::open(kStations);
    ASSERT_EQ(book->sheetCount(), 3);
    EXPECT_EQ(book->sheetName(1), "Stations");
    EXPECT_EQ(book->sheetName(2), "Trunks");
    EXPECT_EQ(book->sheetName(3), "Notes");
    // The lookup ignores case, but the sheet reports its name as the workbook spells it.
    EXPECT_EQ(book->sheet("trunks").name(), "Trunks");
    EXPECT_EQ(errorNumberOf([&] { book->sheetName(4); }), workbook::kErrSubscript);
    EXPECT_EQ(errorNumberOf([&] { book->sheet("Missing"); }), workbook::kErrSubscript);
}

TEST(Workbook, ReadsNumbersTextsDatesAndEmptyCellsAsText)
{
    const auto book = Workbook::open(kStations);
    const Range range = book->sheet("Stations").range("A1", "C3");
    EXPECT_EQ(range.rowCount(), 3);
    EXPECT_EQ(range.columnCount(), 3);
    // The blanks around 202 are kept, the date comes out in ISO form and the empty A3 as an empty
    // string.
    EXPECT_EQ(rowsOf(range), QStringList({"201|Front desk|2024-01-15", " 202 |O'Brien|3.5", "|Stock room|-7"}));
}

TEST(Workbook, ARangeIsTheRectangleBetweenItsCornersInAnyCaseAndOrder)
{
    const auto book = Workbook::open(kStations);
    const workbook::Worksheet sheet = book->sheet("Stations");
    const QStringList expected = rowsOf(sheet.range("A1", "C3"));
    struct Corners {
        const char* first;
        const char* last;
    };
    // A3 and C1 are the bottom left and top right corners, so swapping the two references is not
    // enough: rows and columns must each be put in order to get $A$1:$C$3.
    for (const Corners corners : {Corners{"a1", "c3"}, Corners{"C3", "A1"}, Corners{"$A$3", "c$1"}, Corners{"A3", "C1"}}) {
        const Range range = sheet.range(corners.first, corners.last);
        EXPECT_EQ(range.address(), "$A$1:$C$3") << corners.first << ":" << corners.last;
        EXPECT_EQ(rowsOf(range), expected) << corners.first << ":" << corners.last;
    }
    EXPECT_EQ(rowsOf(sheet.range("$A$1:$C$3")), expected);
    // A range of one cell gives its address as a single reference, without a colon.
    EXPECT_EQ(sheet.range("B2", "b2").address(), "$B$2");
}

TEST(Workbook, CellsBeyondTheUsedOnesAreEmptyUpToTheSheetsLastCell)
{
    const auto book = Workbook::open(kStations);
    // IV is column 9 * 26 + 22 = 256, the last one in this format.
    const Range range = book->sheet("Trunks").range("A1", "IV65536");
    EXPECT_EQ(range.rowCount(), 65536);
    EXPECT_EQ(range.columnCount(), 256);
    EXPECT_EQ(range.text(1, 2), "Main line");
    EXPECT_EQ(range.text(2, 1), "");
    EXPECT_EQ(range.text(65536, 256), "");
    EXPECT_EQ(errorNumberOf([&] { range.text(65537, 1); }), workbook::kErrSubscript);
    EXPECT_EQ(errorNumberOf([&] { range.text(1, 0); }), workbook::kErrSubscript);
}

TEST(Workbook, AnUnusableReferenceOrFileIsRefusedWith1004)
{
    const auto book = Workbook::open(kStations);
    const workbook::Worksheet sheet = book->sheet("Stations");
    // Blanks are not trimmed. IW1 is column 257 and A65537 row 65537, each one past the limit. The
    // second corner is valid, so the refusal is due to the first.
    for (const char* reference : {"", " A1", "A1 ", "A0", "1A", "A", "IW1", "ABC1", "A65537", "A1:B2:C3", "A-1", "A1B"})
        EXPECT_EQ(errorNumberOf([&] { sheet.range(reference, "C3"); }), workbook::kErrRangeRefused) << reference;
    EXPECT_EQ(errorNumberOf([&] { sheet.range("A1:"); }), workbook::kErrRangeRefused);
    EXPECT_EQ(errorNumberOf([] { Workbook::open(QStringLiteral(CORV_TEST_WORKBOOKS "/missing.xls")); }),
              workbook::kErrRangeRefused);
    EXPECT_EQ(errorNumberOf([] { Workbook::open(QString::fromUtf8(__FILE__)); }), workbook::kErrRangeRefused)
        << "a text file is no workbook";
}

// A damaged workbook on which FreeXL itself reads unmapped memory: the parse ends, the program
// stays and the workbook is refused.
TEST(Workbook, AWorkbookThatCrashesTheParserIsRefusedWith1004)
{
    // errorNumberOf catches only exceptions, so a crash reaching this process would end the whole
    // test run.
    EXPECT_EQ(errorNumberOf([] { Workbook::open(QStringLiteral(CORV_TEST_DAMAGED "/freexl_reads_unmapped.xls")); }),
              workbook::kErrRangeRefused);
}

TEST(Workbook, APipeIsRefusedWithoutWaitingOnIt)
{
    QTemporaryDir dir;
    // Declared after the directory, so the pipe is destroyed before the directory is removed.
    UnansweredPipe pipe(dir.filePath("stations.xls"));
    // Without the pipe the open would fail with 1004 as for a missing file, and prove nothing.
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(errorNumberOf([&] { Workbook::open(dir.filePath("stations.xls")); }), workbook::kErrRangeRefused);
    EXPECT_FALSE(pipe.released());
}

TEST(Workbook, AWorkbookNotReadWithinTheTimeLimitIsGivenUp)
{
    workbook::SetReadTimeLimit(std::chrono::milliseconds(0));
    EXPECT_EQ(errorNumberOf([] { Workbook::open(kStations); }), workbook::kErrNoAnswer);
    // The limit outlives the Workbook calls, so leaving it at 0 would affect later tests in the
    // same process. A failed EXPECT above does not skip this line.
    workbook::SetReadTimeLimit(std::chrono::seconds(5));
    EXPECT_EQ(Workbook::open(kStations)->sheetCount(), 3);
}

TEST(Workbook, AClosedWorkbookRefusesToBeRead)
{
    const auto book = Workbook::open(kStations);
    const Range range = book->sheet("Stations").range("A1", "A1");
    book->close();
    EXPECT_EQ(errorNumberOf([&] { range.text(1, 1); }), workbook::kErrRangeRefused);
    // Index 1 was valid while the book was open, so the error is 1004 and not the subscript one.
    EXPECT_EQ(errorNumberOf([&] { book->sheetName(1); }), workbook::kErrRangeRefused);
}

} // namespace
