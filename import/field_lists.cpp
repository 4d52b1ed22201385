/*
 * Keeps one constant table of the MMCs that can be imported into, with the source of each field
 * row's name and the rows that must have a column, and answers the lookups from it. The MMC list
 * is derived from that table, and the names themselves are read again at each call.
 */
#include "import/field_lists.h"

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <algorithm>

namespace {

constexpr int kOwnerStationText = 8001;

const std::vector<ImportFieldList>& fieldLists()
{
    // Required rows count positions in the names list from 1 and are not text ids: for 105, row 1
    // is the lang_table text 8001 and row 5 is text id 3.
    static const std::vector<ImportFieldList> lists = {
        {104, {{1}, {2}}, {1, 2}},
        {105, {{kOwnerStationText, true}, {0}, {1}, {2}, {3}}, {1, 2, 5}},
        {404, {{1}, {2}}, {1, 2}},
        {405, {{1}, {2}}, {1, 2}},
        {705, {{0}, {1}, {2}, {3}}, {1, 4}},
        {707, {{1}, {2}}, {1}},
        {708, {{1}}, {1}},
        {714, {{1}, {3}, {5}, {7}, {9}, {11}, {13}, {14}, {15}, {16}, {17}, {18}}, {1, 2}},
        {728, {{1}, {2}}, {1}},
    };
    return lists;
}

} // namespace

const std::vector<std::int16_t>& ImportMmcs()
{
    static const std::vector<std::int16_t> mmcs = [] {
        std::vector<std::int16_t> numbers;
        for (const ImportFieldList& list : fieldLists())
            numbers.push_back(list.mmc);
        return numbers;
    }();
    return mmcs;
}

bool IsImportMmc(double mmc)
{
    // Compared as a double, so 104.5 matches nothing instead of being cut to 104.
    const auto& mmcs = ImportMmcs();
    return std::find(mmcs.begin(), mmcs.end(), mmc) != mmcs.end();
}

const ImportFieldList* ImportFieldsOf(int mmc)
{
    for (const ImportFieldList& list : fieldLists()) {
        if (list.mmc == mmc)
            return &list;
    }
    return nullptr;
}

QStringList ImportFieldNames(int mmc)
{
    const ImportFieldList* list = ImportFieldsOf(mmc);
    if (!list)
        return {};
    gsSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no =%1").arg(mmc);
    const auto texts = gdbSheetInfo->openRecordset(gsSql);
    QStringList names;
    for (const ImportFieldName& name : list->names)
        names << (name.fromLangTable ? LoadTitleString(std::int16_t(name.textId))
                                     : GetItemText(*texts, std::int16_t(name.textId)));
    return names;
}
