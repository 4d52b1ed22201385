/*
 * Runs one edit through the after-edit engine and compares what it leaves behind. A case goes in a
 * fixed order, new script with its answers, sheet, group index, cells, then the edit, because the
 * later steps work on what the earlier ones set up. Expected messages are patterns, turned into
 * the loaded texts before they are compared.
 */
#include "rules_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/sheetwin_globals.h"

#include <QRegularExpression>

void RulesTest::useSheet(int mmc, int rows, int cols, int fixedRows, int fixedCols)
{
    sheet_.mmc = QString::number(mmc);
    layGrid(rows, cols, fixedRows, fixedCols);
    // The option sheets take their rules by the engine's own route, with no action digit.
    const bool routed = mmc == 836 || mmc == 845 || mmc == 841 || mmc == 8411;
    // One digit stands for each column, so 16 columns give sixteen 6s.
    setRule("AfterEdit", mmc, 0, routed ? QString() : QString(cols, u'6'));
}

void RulesTest::setCells(const std::vector<SheetCell>& cells)
{
    for (const SheetCell& c : cells)
        sheet_.grdForm().setTextMatrix(c.row, c.col, c.text);
}

void RulesTest::runCase(const RuleCase& c)
{
    SCOPED_TRACE(c.name);
    newScript();
    for (int answer : c.answers)
        script_->answer(answer);
    useSheet(c.mmc);
    setGroupIndex(c.group);
    setCells(c.cells);
    edit(c.row, c.col, c.before, c.typed);
    for (const SheetCell& expected : c.expected)
        EXPECT_EQ(cell(expected.row, expected.col), expected.text) << "cell " << expected.row << "," << expected.col;
    EXPECT_EQ(gbEditAccepted, c.accepted ? -1 : 0);
    QStringList prompts;
    for (const QString& pattern : c.prompts)
        prompts << texts(pattern);
    EXPECT_EQ(promptTexts(), prompts);
    EXPECT_TRUE(script_->finished());
}

QString RulesTest::texts(const QString& pattern)
{
    static const QRegularExpression id(QStringLiteral("\\{(\\d+)\\}"));
    QString text = pattern;
    // The search starts again from the beginning after a replacement, as the positions in the text
    // have shifted.
    for (QRegularExpressionMatch match = id.match(text); match.hasMatch(); match = id.match(text))
        text.replace(match.capturedStart(), match.capturedLength(), T(match.captured(1).toInt()));
    return text;
}

QString RulesTest::rangeMessage(int minimum, int maximum)
{
    return texts(QStringLiteral("{2025} %1 {2026} %2{2027}").arg(minimum).arg(maximum));
}
