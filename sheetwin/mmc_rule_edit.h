#pragma once
// The edit a per-MMC after-edit rule judges, with the reactions and checks the rules share.
// Every check works on the edited cell, shows its own message when it refuses, puts the old
// text back and clears gbEditAccepted; each returns whether the edit still stands.

#include <QString>

#include <cstdint>

namespace db {
class Recordset;
}
namespace grid {
class GridModel;
}
class EditedSheet;

class MmcRuleEdit {
public:
    MmcRuleEdit(EditedSheet& sheet, std::int16_t mmc, int row, int col, QString& text, db::Recordset& codeList);

    EditedSheet& sheet;
    grid::GridModel& grid;
    const std::int16_t mmc;
    const int row;
    const int col;
    QString& text;            // the trimmed new text
    db::Recordset& codeList;  // the MMC's item_select rows

    // Trimmed cell texts; cell(c) is column c of the edited row.
    QString cell(int r, int c) const;
    QString cell(int c) const { return cell(row, c); }
    QString editedCell() const { return cell(row, col); }
    void setCell(int r, int c, const QString& value);
    void setCell(int c, const QString& value) { setCell(row, c, value); }

    bool accepted() const;
    // The old text back into the edited cell; the edit still stands.
    void restore();
    // The old text back and the edit refused.
    void refuse();
    // A critical message box with the title of the input errors (text 2024).
    static void warn(const QString& message);
    static void warn(std::int16_t textId);

    QString item(std::int16_t code) const;
    std::int16_t tenant() const;   // lblIndex1
    std::int16_t group() const;    // lblIndex2
    // The number the new text stands for, as a range check takes it.
    std::int32_t value() const;

    bool checkRange(std::int32_t minimum, std::int32_t maximum);
    bool checkLength(std::int32_t maximum);
    bool uniqueInColumn();
    bool checkPlan(std::int16_t planKind);
    bool checkPlan(std::int16_t planKind, std::int16_t tenantIndex, const QString& entry);
    // Writes the kind of the accepted destination into the cell to the left.
    void decodeTrunkPrefix();
    // Too long: asks "2392 <shown> 2393 / 2394" with the program's title; Yes cuts the cell to
    // `maximum` characters and takes that as the new text, No refuses.
    bool confirmCut(std::int32_t maximum, const QString& shown);
};

// The rules of each family of sheets, run inside the frame of ApplyMmcSpecialAfterEdit.
void ApplyRulesOf102To716(MmcRuleEdit& edit);
void ApplyKeySheetRule(MmcRuleEdit& edit);
void ApplyRulesOf724To8411(MmcRuleEdit& edit);
