// Typed through the X server on a main window of 1024 x 768: Window / Tile Horizontally and Tile
// Vertically chosen by their keys with five and ten sheets open leave every sheet's title and
// the first row of its grid in sight; a sheet tiled beside another fills its grid to its edge
// with columns, not grey. File / Print shows its whole count at every step of a long run.

#include "x_journey.h"

#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "print/frmPrintFile.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

#include <functional>

#include <string>
#include <vector>

namespace {

constexpr int kWindowMenu = 3;
constexpr int kTileHorizontally = 3;
constexpr int kTileVertically = 4;
constexpr int kFileMenu = 0;
constexpr int kFilePrint = 5;
constexpr int kLeastRowShown = 60;     // pixels of a row that show what it holds
constexpr int kLeastTitleShown = 80;   // pixels of a title that show its MMC

class ArrangedWindowsJourney : public XJourneyTest {
protected:
    // The main window as it is maximised on a screen of 1024 x 768. The sheets are opened before:
    // a click on the tree goes where the window was when the click was typed.
    void shrinkTo1024x768()
    {
        derEdevud& main = *window_;
        main.showNormal();
        ASSERT_TRUE(waitUntil([&] { return !main.isMaximized(); }));
        main.resize(QSize(1024, 768) - (main.frameGeometry().size() - main.size()));
        ASSERT_TRUE(waitUntil([&] { return main.frameGeometry().size() == QSize(1024, 768); }))
            << "the window manager did not give the main window 1024 x 768";
    }

    // What the screen shows once the program has drawn all it had to draw.
    void screenshotOnceDrawn(const QString& name)
    {
        x_->lastEventAfter(XRecorder::Clock::now(), std::chrono::milliseconds(300), std::chrono::seconds(10), [] { return false; });
        screenshotOfScreen(name);
    }

    QMdiArea& area() { return *window_->findChild<QMdiArea*>(); }

    void tile(int item)
    {
        chooseByMnemonics(kWindowMenu, window_->mnuWindow[std::size_t(item)]);
        QMdiSubWindow* first = area().subWindowList(QMdiArea::CreationOrder).first();
        ASSERT_TRUE(waitUntil([&] { return !window_->mnuMain[kWindowMenu]->isVisible() && !first->isMaximized(); }));
    }

    bool active(QWidget* window) { return window && this->isActiveOnScreen(*window); }

    // File / Print chosen by its keys, then `step` run every millisecond from the program's loop
    // (a modal window it opens runs inside that step) until `done` holds: each step looks at the
    // screen and types the technician's next key or click. False when `done` never held.
    bool driveFilePrint(const std::function<void()>& step, const std::function<bool()>& done)
    {
        QTimer steps;
        steps.setInterval(1);
        QObject::connect(&steps, &QTimer::timeout, step);
        steps.start();
        chooseByMnemonics(kFileMenu, window_->mnuFile[kFilePrint]);
        return waitUntil(done);
    }

    // Of each sheet, what no window above it covers must hold the left part of its title and of
    // its grid's first data row: the sheets where it does not, and what is covered.
    std::vector<std::string> coveredSheets()
    {
        std::vector<std::string> covered;
        const QList<QMdiSubWindow*> bottomToTop = area().subWindowList(QMdiArea::StackingOrder);
        for (int i = 0; i < bottomToTop.size(); ++i) {
            QMdiSubWindow* frame = bottomToTop[i];
            auto& sheet = *qobject_cast<frmChild*>(frame->widget());
            QRegion seen(frame->geometry());
            for (int above = i + 1; above < bottomToTop.size(); ++above)
                seen -= bottomToTop[above]->geometry();
            const auto hidden = [&](const QRect& part) { return !(QRegion(part) - seen).isEmpty(); };
            const std::string mmc = "MMC " + std::to_string(sheet.MmcNumber());
            const QRect title(frame->geometry().topLeft(), QSize(kLeastTitleShown, sheet.mapTo(frame, QPoint()).y()));
            if (hidden(title))
                covered.push_back(mmc + ": its title");
            grid::GridView& view = *sheet.grdFormView();
            const grid::GridModel& grid = sheet.grdForm();
            if (grid.Rows() <= grid.FixedRows())
                continue;
            QRect cell;
            for (int col = 0; col < grid.Cols() && cell.isEmpty(); ++col)
                cell = view.cellRect(grid.FixedRows(), col);
            const QPoint rowStart = view.viewport()->mapTo(area().viewport(), QPoint(0, cell.top()));
            if (hidden(QRect(rowStart, QSize(kLeastRowShown, cell.height()))))
                covered.push_back(mmc + ": its first grid row");
        }
        return covered;
    }
};

TEST_F(ArrangedWindowsJourney, FiveAndTenSheetsTiledShowTheirTitlesAndAGridRow)
{
    startOnXFixture();
    const int mmcs[] = {100, 101, 102, 103, 104, 105, 110, 111, 112, 114};
    int opened = 0;
    for (const int sheets : {5, 10}) {
        if (opened > 0) {
            window_->showMaximized();
            ASSERT_TRUE(waitUntil([&] { return window_->isMaximized(); }));
        }
        for (; opened < sheets; ++opened)
            ASSERT_NE(openSheetWithReturn(mmcs[opened]), nullptr) << "MMC " << mmcs[opened] << " did not open";
        shrinkTo1024x768();
        for (const auto& [item, name] : {std::pair{kTileHorizontally, "tile_horizontally"},
                                         std::pair{kTileVertically, "tile_vertically"}}) {
            SCOPED_TRACE(std::to_string(sheets) + " sheets, " + name);
            tile(item);
            screenshotOnceDrawn(QStringLiteral("%1_%2_sheets_at_1024x768").arg(name).arg(sheets));
            const std::vector<std::string> covered = coveredSheets();
            EXPECT_TRUE(covered.empty()) << covered.size() << " covered, first " << covered.front();
        }
    }
}

// Tiled beside 500, 504's grid is narrower than its name and value columns: the value column
// meets the grid's right edge and the names' end shows beside it.
TEST_F(ArrangedWindowsJourney, ASheetTiledBesideAnotherFillsItsGridWithColumns)
{
    startOnXFixture();
    ASSERT_NE(openSheetWithReturn(500), nullptr);
    frmChild* sheet = openSheetWithReturn(504);
    ASSERT_NE(sheet, nullptr);
    shrinkTo1024x768();
    tile(kTileVertically);
    screenshotOnceDrawn(QStringLiteral("mmc504_tiled_beside_500_at_1024x768"));
    grid::GridView& view = *sheet->grdFormView();
    const grid::GridModel& grid = sheet->grdForm();
    ASSERT_GT(grid.Rows(), grid.FixedRows());
    const int row = grid.FixedRows();
    const QRect first = view.cellRect(row, 0);
    const QRect last = view.cellRect(row, grid.Cols() - 1);
    EXPECT_TRUE(first.left() >= 0 || last.right() >= view.viewport()->width() - 1)
        << "columns out of sight at the left while " << view.viewport()->width() - 1 - last.right()
        << " pixels stay grey at the right";
}

// The count beside the bar, each time it is drawn during a print of every sheet, holds its
// whole text.
TEST_F(ArrangedWindowsJourney, TheCountOfALongPrintShowsWholeAtEveryStep)
{
    startOnXFixture();
    enum class Step { Tick, Print, Running, Closed } step = Step::Tick;
    int drawn = 0;
    std::vector<std::string> cut;
    struct CountWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted();
            return false;
        }
    } watch;
    const auto next = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* print = qobject_cast<frmPrintFile*>(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal); active(box) && !box->property("answered").toBool()) {
            box->setProperty("answered", true);
            QTimer::singleShot(0, qApp, [this] { key(xkey::kReturn); });
        } else if (step == Step::Tick && active(print)) {
            step = Step::Print;
            QTimer::singleShot(0, qApp, [this, print] { clickAt(print->chkAll, print->chkAll->rect().center()); });
        } else if (step == Step::Print && active(print) && print->chkAll->isChecked()) {
            step = Step::Running;
            QLabel& count = *print->lblCount;
            watch.painted = [&] {
                ++drawn;
                if (count.fontMetrics().horizontalAdvance(count.text()) > count.contentsRect().width())
                    cut.push_back(count.text().toStdString());
            };
            count.installEventFilter(&watch);
            QTimer::singleShot(0, qApp, [this, print] { clickAt(print->cmdButton[0], print->cmdButton[0]->rect().center()); });
        } else if (step == Step::Running && !modal) {
            step = Step::Closed;
        }
    };
    const bool closed = driveFilePrint(next, [&] { return step == Step::Closed; });
    ASSERT_TRUE(closed) << "the print did not end at step " << int(step) << ": " << whereTheKeysGo();
    EXPECT_GT(drawn, 100) << "the count was not drawn at each step";
    EXPECT_TRUE(cut.empty()) << cut.size() << " counts cut, the first \"" << cut.front() << "\"";
}

} // namespace
