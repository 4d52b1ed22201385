#pragma once
// The fields that an import can feed, per target MMC: the rows of the field map, where each
// field's name comes from, and which fields must be given a column before a run.

#include <QStringList>

#include <cstdint>
#include <vector>

// The MMCs a workbook can be imported into, in the order the window lists them.
const std::vector<std::int16_t>& ImportMmcs();
bool IsImportMmc(double mmc);

// Where a field row's name comes from: the MMC's mmc_text row of a text id, or a lang_table
// text.
struct ImportFieldName {
    int textId;
    bool fromLangTable = false;
};

struct ImportFieldList {
    std::int16_t mmc;
    std::vector<ImportFieldName> names;   // field rows 1 .. N
    std::vector<int> requiredRows;        // rows that need a column, in the order they are checked
};

// Null for an MMC that cannot be imported into.
const ImportFieldList* ImportFieldsOf(int mmc);
// The names of the field rows of the MMC in the current language; an empty name where no
// applicable text exists. No names for an MMC that cannot be imported into.
QStringList ImportFieldNames(int mmc);
