#pragma once
// A print grid built from rows of texts (the first the headings), with the layout state and the
// print control the layouts write to: what a layout prints for a grid shaped as the test needs.

#include "print_fixture.h"

#include "../common/built_files.h"

#include "grid/grid_model.h"
#include "print/printed_sheet.h"
#include "print/text_layout.h"
#include "printdoc/print_control.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// `text` left-aligned in `width` characters, as the goldens spell a padded field.
inline QString padded(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

class LayoutGridTest : public ::testing::Test {
protected:
    void setGrid(const std::vector<QStringList>& rows, int fixedRows = 1, int fixedCols = 1)
    {
        int cols = 0;
        for (const QStringList& row : rows)
            cols = std::max(cols, int(row.size()));
        grid_.setRows(int(rows.size()));
        grid_.setCols(cols);
        grid_.setFixedRows(fixedRows);
        grid_.setFixedCols(fixedCols);
        for (int row = 0; row < grid_.Rows(); ++row) {
            grid_.setRowHeight(row, 300);
            for (int col = 0; col < cols; ++col)
                grid_.setTextMatrix(row, col, col < rows[std::size_t(row)].size() ? rows[std::size_t(row)][col] : QString());
        }
        for (int col = 0; col < cols; ++col)
            grid_.setColWidth(col, 1400);
    }
    // Rows of a key and `cols` values ("a1", "b1" ... on row 1) under headings No, A, B ...
    void setLetteredRows(int count, int cols)
    {
        QStringList headings = {"No"};
        for (int col = 0; col < cols; ++col)
            headings.append(QString(QChar('A' + col)));
        std::vector<QStringList> rows = {headings};
        for (int i = 1; i <= count; ++i) {
            QStringList row = {QString::number(i)};
            for (int col = 0; col < cols; ++col)
                row.append(QString(QChar('a' + col)) + QString::number(i));
            rows.push_back(row);
        }
        setGrid(rows);
    }
    void hideRow(int row) { grid_.setRowHeight(row, 0); }
    void hideCol(int col) { grid_.setColWidth(col, 0); }

    // A print run of one layout method's layouts, as the print window starts it.
    template <typename Layouts>
    QStringList run(Layouts layouts, int mmc)
    {
        control_.StartDoc();
        layout_.Begin();
        layouts(layout_, std::int16_t(mmc));
        return control_.paragraphs();
    }

    grid::GridModel grid_;
    PrintedSheet sheet_;
    printdoc::PrintControl control_;
    TextLayout layout_{grid_, sheet_, control_};
};

// For layouts that print words of their own (not the grid's headings): a copy of the built
// definitions open, so that those words come in the language shown.
class LayoutTextsTest : public LayoutGridTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QString copy = dir_.filePath(QStringLiteral("SheetInfo.mdb"));
        ASSERT_TRUE(copyWritable(builtDbFile(QStringLiteral("SheetInfo.mdb")), copy));
        gdbSheetInfo = db::Database::open(copy);
    }
    void TearDown() override
    {
        gnLanguage = 0;
        gdbSheetInfo.reset();
        ClearTitleCache();
    }

    QTemporaryDir dir_;
};
