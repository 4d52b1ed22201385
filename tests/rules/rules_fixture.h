#pragma once
// The per-MMC editing rules on small fixtures of their sheets: a grid laid out for the MMC
// whose every column runs the per-MMC rule, cells written by the test, and the edit judged by
// the after-edit engine as the sheet window calls it.

#include "../engine/engine_fixture.h"

#include <QString>

#include <ostream>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

struct SheetCell {
    int row;
    int col;
    QString text;
};

// One edit of a rule table: the sheet before, the edit, the answers given and the outcome.
struct RuleCase {
    const char* name;
    int mmc;
    std::vector<SheetCell> cells;   // on a 100 x 16 grid, one fixed row and column
    int row;
    int col;
    QString before;
    QString typed;
    std::vector<int> answers;      // message box answers, in order
    std::vector<SheetCell> expected;
    bool accepted;
    std::vector<QString> prompts;  // message texts as patterns of texts()
    int group = 0;                 // the group index of the sheet
};

class RulesTest : public EngineTest {
protected:
    // The sheet of the MMC on a grid of rows x cols; AfterEdit action 6 in every column (the
    // option sheets 836, 845, 841 and 8411 take the engine's route instead).
    void useSheet(int mmc, int rows = 100, int cols = 16, int fixedRows = 1, int fixedCols = 1);
    void setCells(const std::vector<SheetCell>& cells);
    QString cell(int row, int col) { return sheet_.grdForm().TextMatrix(row, col); }
    void setGroupIndex(int index) { sheet_.host.lblIndex2().setCaption(QString::number(index)); }
    // Runs a table case: sheet, edit, answers; then checks cells, verdict and messages.
    void runCase(const RuleCase& c);

    // The pattern with every {id} replaced by the text of that id: "{2025} 1 {2026} 99{2027}".
    static QString texts(const QString& pattern);
    static QString rangeMessage(int minimum, int maximum);
};
