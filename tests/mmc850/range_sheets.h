#pragma once
// The sheets of MMC 850-999 over the built definitions and template: opened for a tenant and a
// group as the tree and the selectors open them, edited through the sheet window's rules, saved
// through SaveSheet. What a fill hides is read from the row heights.

#include "../mmc500/edited_sheets.h"

#include <ostream>
#include <utility>
#include <vector>

inline const db::Value kNull;
constexpr int kNoPort = -32768;

// One round trip: records stored, the sheet opened, its texts and hidden rows checked, edits
// made through the rules, the sheet saved and the query's records checked.
struct RangeCase {
    const char* what;
    int mmc;
    int tenant;
    int group;
    std::vector<StoredRecord> stored;
    std::vector<Texts> rows;                      // every data row, when no columns are given
    std::vector<std::pair<int, Texts>> columns;   // or the texts of these columns
    std::vector<int> hidden;
    std::vector<CellEdit> edits;
    QString query;
    std::vector<Texts> saved;
    int noDataMessages = 0;                       // fills that found nothing to show
};

inline void PrintTo(const RangeCase& c, std::ostream* out)
{
    *out << c.what;
}

// The rows first to last after `before`.
std::vector<int> Rows(int first, int last, std::vector<int> before = {});

class RangeSheetsTest : public EditedSheetsTest {
protected:
    // The data rows of height 0.
    std::vector<int> hiddenRows();
    // The texts of one column in every data row.
    Texts column(int col);
    void runCase(const RangeCase& c);
};

class RangeRoundTripTest : public RangeSheetsTest, public ::testing::WithParamInterface<RangeCase> {};

std::string RangeCaseName(const ::testing::TestParamInfo<RangeCase>& info);
