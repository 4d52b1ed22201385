#pragma once
// The sheets of MMC 830-849 that show one item per row, over the built definitions: records
// stored by field position, the cells and hidden rows a fill shows, edits through the editing
// rules, and the fields a save stores, compared by position.

#include "../mmc500/edited_sheets.h"

#include <utility>

// Fields from `first` on, written like "10 0 0 1" ("~" for Null, "" for the empty text).
struct StoredFields {
    int first;
    QString values;
};

// A record to store before the fill.
struct PositionalRecord {
    QString table;
    std::vector<StoredFields> fields;
};

// The first record of the query after the save, and the fields it must hold.
struct ExpectedRecord {
    QString query;
    std::vector<StoredFields> fields;
};

// The value column of a row after the fill (841 and 8411: column 2).
struct ShownCell {
    int row;
    QString text;
    int col = 1;
};

struct ItemSheetCase {
    const char* what;
    int mmc;
    std::vector<PositionalRecord> stored;
    std::vector<ShownCell> shown;
    std::vector<CellEdit> edits;
    std::vector<ExpectedRecord> saved;
    std::vector<std::pair<QString, int>> counts = {};   // records a query must find after the save
    int version = 175;
    int country = 1;
    bool online = false;
    int group = 0;   // the entry of the group list the sheet is filled and saved for
};

inline void PrintTo(const ItemSheetCase& c, std::ostream* out)
{
    *out << c.what;
}

class ItemSheetsTest : public EditedSheetsTest {
protected:
    static void storeRecords(const std::vector<PositionalRecord>& records);
    // The first record's values at the run's positions, as texts ("~" for Null); the empty
    // list when the query finds nothing.
    static QStringList fieldsOf(const QString& query, const StoredFields& run);
    static int countOf(const QString& query);
    std::vector<int> hiddenRows();

    void expectShown(const std::vector<ShownCell>& shown);
    static void expectSaved(const std::vector<ExpectedRecord>& saved);

    // Stores, opens at the case's version and country, checks the cells, edits and saves.
    void runCase(const ItemSheetCase& c);
};

class ItemSheetCaseTest : public ItemSheetsTest, public ::testing::WithParamInterface<ItemSheetCase> {};

// "Mmc830Case3".
std::string ItemCaseName(const ::testing::TestParamInfo<ItemSheetCase>& info);
