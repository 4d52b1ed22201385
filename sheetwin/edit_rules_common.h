#pragma once
// What the cell editing rules share: the rule row of an MMC in BeforeEdit, KeyPressEdit or
// AfterEdit, the queries they open, trimmed cell texts and the refusal of an edit.

#include "db/db.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace grid {
class GridModel;
}

// Text ids of the editing rules besides the range message ids of sheetwin_text_ids.h.
namespace edit_text {
inline constexpr std::int16_t kChoiceCaption = 160;
inline constexpr std::int16_t kDuplicateCaption = 230;
inline constexpr std::int16_t kDuplicatePort = 8382;
inline constexpr std::int16_t kDuplicateDevice = 9001;
inline constexpr std::int16_t kTenantHeading = 8000;   // followed by the tenant digit
inline constexpr std::int16_t kNoCandidate = 2023;
inline constexpr std::int16_t kTooShort = 2033;        // 2033 n 2034
inline constexpr std::int16_t kTooShortEnd = 2034;
inline constexpr std::int16_t kDuplicateEntry = 2036;
inline constexpr std::int16_t kSameEntry = 2038;        // also 2038 2395 <entry number>
inline constexpr std::int16_t kNotTens = 2039;
inline constexpr std::int16_t kNameInUse = 2040;
inline constexpr std::int16_t kInEntry = 2395;
inline constexpr std::int16_t kNotEights = 2415;
inline constexpr std::int16_t kNotTensOf835 = 2416;
inline constexpr std::int16_t kTooLong = 2392;         // 2392 n 2393 CR LF 2394
inline constexpr std::int16_t kTooLongEnd = 2393;
inline constexpr std::int16_t kTooLongQuestion = 2394;
} // namespace edit_text

// A dynaset of the definitions or the configuration database; the text is kept in gsSql.
std::unique_ptr<db::Recordset> OpenDefinitions(const QString& sql);
std::unique_ptr<db::Recordset> OpenConfiguration(const QString& sql);
// The MMC's code list: its item_select rows.
std::unique_ptr<db::Recordset> OpenCodeList(std::int16_t mmc);

// "SELECT * FROM 724 WHERE device = a or device = b ..." over the device types of the first
// applicable LineType row of the key; nothing when no row applies.
std::optional<QString> LineTypePlanQuery(std::int16_t key);

// The trimmed text of a cell.
QString CellText(const grid::GridModel& grid, int row, int col);
// A refused edit: the cell gets gsCellTextBefore back and gbEditAccepted becomes 0.
void RefuseEdit(grid::GridModel& grid, int row, int col);
// The number a text stands for as a 16- or 32-bit value (its leading number, 0 when none);
// overflow raises.
std::int16_t IntValue(const QString& text);
std::int32_t LongValue(const QString& text);

inline bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Runs a grid event's handler: a failure ends it silently, never reaching the grid.
template <typename Handler> void EndSilentlyOnFailure(Handler handler)
{
    try {
        handler();
    } catch (const std::exception&) {
    }
}

// The rule of an MMC in one of the three rule tables: the first row of the MMC that applies.
// One digit per column (orientation 0) or per row (any other value, Null too): the character
// at position index + 1; the parameter of index i is field i + 3.
class EditRuleRow {
public:
    // Nothing when no row of the MMC applies.
    static std::optional<EditRuleRow> Find(const QString& table, std::int16_t mmc);

    int IndexOf(int row, int col) const { return byColumn_ ? col : row; }
    // The digit at the index; 0 for a blank, a non-digit or a position past the end. The
    // position is a byte: an index above 254 raises.
    int Kind(int index) const;
    // Field index + 3 (Null when empty); an index past the row's fields raises.
    db::Value Parameter(int index) const;

private:
    static std::optional<EditRuleRow> Read(const QString& table, std::int16_t mmc);

    bool byColumn_ = true;
    QString kinds_;
    std::vector<db::Value> fields_;
};
