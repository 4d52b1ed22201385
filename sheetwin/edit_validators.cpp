/*
 * Judges a newly entered cell value and lets it stand, rewrites it or puts the old text back. The
 * range and length checks take a number the caller has worked out, while the duplicate check reads
 * the cells itself. An address is split by dottedParts or digitParts, which share the limit of 255
 * in addressPart. Each refusal goes through RefuseEdit, after the message where there is one.
 */
#include "sheetwin/edit_validators.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/sheetwin_text_ids.h"

#include <array>
#include <optional>

namespace {

using namespace sheetwin_text;
using namespace edit_text;

QString withNumber(std::int16_t before, std::int64_t number, std::int16_t after)
{
    return LoadTitleString(before) + " " + QString::number(number) + " " + LoadTitleString(after);
}

// The four parts of an address, or nothing when one is missing or above 255.
using AddressParts = std::array<std::uint8_t, 4>;

// There are three outcomes: 0 to 255 gives the part, 256 gives nothing and so leads to the range
// message, and a negative number goes on to CByte, which raises.
std::optional<std::uint8_t> addressPart(const QString& text)
{
    const double value = vb::Val(text);
    if (value > 255)
        return std::nullopt;
    return vb::CByte(value);
}

// Three passes each cut off the part before the next dot, and what remains is the fourth; with
// only two dots the third pass gives nothing.
std::optional<AddressParts> dottedParts(const QString& text)
{
    AddressParts parts{};
    QString rest = text;
    for (int i = 0; i < 3; ++i) {
        const int dot = rest.indexOf(u'.');
        if (dot < 0)
            return std::nullopt;
        const auto part = addressPart(rest.left(dot));
        if (!part)
            return std::nullopt;
        parts[std::size_t(i)] = *part;
        rest = rest.mid(dot + 1);
    }
    const auto last = addressPart(rest);
    if (!last)
        return std::nullopt;
    parts[3] = *last;
    return parts;
}

// Parts are fixed groups of three characters: 010020030040 gives 10, 20, 30 and 40. The last group
// may be shorter, so 0100200304 ends in 4.
std::optional<AddressParts> digitParts(const QString& text)
{
    AddressParts parts{};
    for (int i = 0; i < 4; ++i) {
        const auto part = addressPart(text.mid(i * 3, 3));
        if (!part)
            return std::nullopt;
        parts[std::size_t(i)] = *part;
    }
    return parts;
}

} // namespace

QString RangeMessage(std::int64_t minimum, std::int64_t maximum)
{
    return LoadTitleString(kRangeFrom) + " " + QString::number(minimum) + " " + LoadTitleString(kRangeTo) + " "
           + QString::number(maximum) + LoadTitleString(kRangeEnd);
}

QString TooLongQuestion(const QString& maximum)
{
    return LoadTitleString(kTooLong) + " " + maximum + " " + LoadTitleString(kTooLongEnd) + "\r\n"
           + LoadTitleString(kTooLongQuestion);
}

void CheckValueRange(grid::GridModel& grid, int row, int col, std::int16_t minimum, std::int32_t maximum,
                     std::int32_t value)
{
    // Both ends are allowed: with 1 to 10, a 10 stands and an 11 is refused.
    if (minimum <= value && value <= maximum)
        return;
    dialogs::msgBox(RangeMessage(minimum, maximum), dialogs::Critical, LoadTitleString(kRangeTitle));
    RefuseEdit(grid, row, col);
}

void CheckMinimumLength(grid::GridModel& grid, int row, int col, std::int32_t minimum, std::int32_t length)
{
    if (length >= minimum)
        return;
    dialogs::msgBox(withNumber(kTooShort, minimum, kTooShortEnd), dialogs::Critical, LoadTitleString(kInputTitle));
    RefuseEdit(grid, row, col);
}

void ConfirmMaximumLength(grid::GridModel& grid, int row, int col, std::int32_t maximum, std::int32_t length)
{
    if (length <= maximum)
        return;
    // Yes cuts the cell's own untrimmed text and leaves gbEditAccepted alone: with a maximum of 4,
    // 123456 becomes 1234. Any other answer refuses the edit.
    if (dialogs::msgBox(TooLongQuestion(QString::number(maximum)), dialogs::YesNo + dialogs::Question) == dialogs::Yes)
        grid.setTextMatrix(row, col, vb::Left(grid.TextMatrix(row, col), maximum));
    else
        RefuseEdit(grid, row, col);
}

void RestoreIfEmpty(grid::GridModel& grid, int row, int col, const QString& text)
{
    if (text.isEmpty())
        RefuseEdit(grid, row, col);
}

void CheckDuplicateInColumn(grid::GridModel& grid, int firstRow, int lastRow, int row, int col)
{
    const QString text = CellText(grid, row, col);
    for (int r = firstRow; r <= lastRow; ++r) {
        if (r == row)
            continue;
        const QString other = CellText(grid, r, col);
        // Blank rows do not count as duplicates. Both texts are trimmed, so stray blanks do not
        // hide a match, but upper and lower case differ.
        if (!other.isEmpty() && other == text) {
            dialogs::msgBox(LoadTitleString(kDuplicateEntry), dialogs::Critical, LoadTitleString(kInputTitle));
            RefuseEdit(grid, row, col);
            // Stops at the first match, so the user sees one message however many rows hold the
            // text.
            return;
        }
    }
}

void CheckIpAddress(grid::GridModel& grid, const QString& text, int row, int col)
{
    if (text.isEmpty())
        return;
    std::optional<AddressParts> parts;
    if (text.contains(u'.')) {
        parts = dottedParts(text);
    } else if (text.size() < 10) {
        // Ten characters are the fewest that fill three groups of three and begin the fourth.
        dialogs::msgBox(LoadTitleString(kTooShort) + " (10) " + LoadTitleString(kTooShortEnd), dialogs::Critical);
        RefuseEdit(grid, row, col);
        return;
    } else {
        parts = digitParts(text);
    }
    if (!parts) {
        dialogs::msgBox(withNumber(kRangeFrom, 0, kRangeTo) + " 255 " + LoadTitleString(kRangeEnd), dialogs::Critical);
        RefuseEdit(grid, row, col);
        return;
    }
    // Written from the numbers, so a part typed as 010 comes back as 10.
    grid.setTextMatrix(row, col, QStringLiteral("%1.%2.%3.%4").arg((*parts)[0]).arg((*parts)[1]).arg((*parts)[2]).arg((*parts)[3]));
}
