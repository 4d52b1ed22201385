// 707 and 708, the tenant's code lists, and 728, the system's number list: numeric keys
// stored as text (0123 and 123 are two entries), with a text or a number beside them.

#include "core/vb.h"
#include "import/entry_list.h"

namespace {

struct CodeListKind {
    std::int16_t mmc;
    const char* keyField;
    int shortest;   // a shorter code is stored as Null
    int longest;    // a longer code is stored cut
    int size;
    bool indexColumn;   // field 3 from field row 2
};

constexpr CodeListKind kCodeLists[] = {
    {707, "auth_code", 4, 10, 450, true},
    {708, "code", 1, 12, 1000, false},
};

constexpr int kCodeField = 2;
constexpr int kIndexField = 3;
constexpr int kHighestIndex = 30;

constexpr int kNumberField = 1;
constexpr int kNumberLength = 14;
constexpr int kNumberTextField = 2;
constexpr int kNumberTextLength = 16;
constexpr int kNumberListSize = 1500;

std::optional<QString> numericKey(ImportRun& run, int row)
{
    return NumericKey(run, run.rows.fieldCell(row, 1));
}

// The number of field row 2 counted from 0; 0 for an empty cell or one outside 1 .. 30.
db::Value indexOf(const QString& cell)
{
    if (cell.isEmpty())
        return 0;
    const double number = vb::Val(cell);
    return number < 1 || number > kHighestIndex ? db::Value(0) : db::Value(number - 1);
}

} // namespace

void WriteCodeList(ImportRun& run)
{
    for (const CodeListKind& kind : kCodeLists) {
        if (kind.mmc != run.mmc)
            continue;
        auto write = [kind](ImportRun& rowRun, int row, const QString& key, db::Recordset& entry) {
            const bool tooShort = key.size() < kind.shortest;
            entry.setField(kCodeField, tooShort ? db::Value() : db::Value(CutToField(rowRun, key, kind.longest)));
            if (kind.indexColumn)
                entry.setField(kIndexField, indexOf(TrimmedCell(rowRun, row, 2)));
        };
        const QString table = QString::number(kind.mmc);
        WriteEntryList(run, {table, QString::fromLatin1(kind.keyField), true, kind.size, numericKey, write});
    }
}

void WriteNumberList(ImportRun& run)
{
    auto write = [](ImportRun& rowRun, int row, const QString& key, db::Recordset& entry) {
        entry.setField(kNumberField, CutToField(rowRun, key, kNumberLength));
        entry.setField(kNumberTextField, TextOrNull(rowRun, TrimmedCell(rowRun, row, 2), kNumberTextLength));
    };
    WriteEntryList(run, {QStringLiteral("728"), QStringLiteral("number"), false, kNumberListSize, numericKey, write});
}
