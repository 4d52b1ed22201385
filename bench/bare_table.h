#pragma once
// What a sheet window is measured against: a bare Qt table window drawing the same cells (a
// QMainWindow with a QMdiArea, and in it a QTableWidget with the sheet's rows, columns, widths,
// heights and texts, in a frame of the sheet window's size, maximised as the sheet window is),
// made in this process on the same display. The main window is made once; each measure makes the
// table's window anew, its area sized before (fit) so that the maximised frame takes the sheet
// window's size.

#include "grid/grid_model.h"
#include "grid/grid_view.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <vector>

// The cells a sheet window showed, as the reference needs them.
struct TableCells {
    QSize frame;
    std::vector<int> widths;    // pixels
    std::vector<int> heights;   // pixels
    std::vector<QString> texts; // row after row
};

inline TableCells cellsOf(const grid::GridView& view, QSize frame)
{
    const grid::GridModel& model = *view.model();
    TableCells cells;
    cells.frame = frame;
    for (int col = 0; col < model.Cols(); ++col)
        cells.widths.push_back(view.twipsToPixelsX(model.shownColWidth(col)));
    for (int row = 0; row < model.Rows(); ++row) {
        cells.heights.push_back(view.twipsToPixelsY(model.shownRowHeight(row)));
        for (int col = 0; col < model.Cols(); ++col)
            cells.texts.push_back(model.TextMatrix(row, col));
    }
    return cells;
}

class BareTableWindow {
public:
    BareTableWindow()
    {
        main_.setCentralWidget(area_);
        main_.showMaximized();
    }

    QWidget& mainWindow() { return main_; }

    // The area as large as the sheet window's frame, before the measure.
    void fit(const TableCells& cells)
    {
        area_->setFixedSize(cells.frame);
    }

    // Makes and shows the table's window; the widget whose painting ends the span.
    QWidget* show(const TableCells& cells)
    {
        close();
        auto* table = new QTableWidget(int(cells.heights.size()), int(cells.widths.size()));
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        for (size_t col = 0; col < cells.widths.size(); ++col)
            table->setColumnWidth(int(col), cells.widths[col]);
        for (size_t row = 0; row < cells.heights.size(); ++row) {
            table->setRowHeight(int(row), cells.heights[row]);
            for (size_t col = 0; col < cells.widths.size(); ++col) {
                const QString& text = cells.texts[row * cells.widths.size() + col];
                if (!text.isEmpty())
                    table->setItem(int(row), int(col), new QTableWidgetItem(text));
            }
        }
        frame_ = area_->addSubWindow(table);
        frame_->showMaximized();
        return table->viewport();
    }

    void close()
    {
        delete frame_;
        frame_ = nullptr;
    }

private:
    QMainWindow main_;
    QMdiArea* area_ = new QMdiArea;
    QMdiSubWindow* frame_ = nullptr;
};
