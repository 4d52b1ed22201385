// Every sheet of the tree tiled beside another on the small and the large screen: the grid
// reaches the window's right edge (keeping the margin of its left edge), the selectors and their
// captions show whole inside the window, a grid narrower than its columns shows a horizontal
// scroll bar, and the current cell that the arrow keys move across the columns shows whole
// (from its left edge where it is wider than the grid).

#include "journey.h"

#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kCascade = 2;          // of the Window menu
constexpr int kTileVertically = 4;
constexpr int kCompanion = 100;      // the sheet the others are tiled beside

// Sheets that open with a message on the fixture file, with the reason.
const std::map<int, std::string> kNotOpened = {
    {222, "no station of the file is an executive: the sheet opens with a message"},
};

struct Screen {
    const char* name;
    int width;
    int height;
    int part;   // the half of the tree's sheets walked
    int language;
    const char* languageName;
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name << "_" << screen.languageName << "_" << screen.part;
}

// What the grid shows of the current cell, as the technician sees it: "" when all of it shows.
std::string cutCurrentCell(frmChild& sheet)
{
    grid::GridView& view = *sheet.grdFormView();
    const grid::GridModel& grid = sheet.grdForm();
    const QRect rect = view.cellRect(grid.Row(), grid.Col());
    const QRect room = view.viewport()->rect();
    if (rect.isEmpty())
        return "out of sight";
    if (rect.left() < room.left())
        return "cut at its left";
    if (rect.right() > room.right() && rect.width() <= room.width())
        return "cut at its right";
    return {};
}

QRect inSheet(frmChild& sheet, const QWidget& widget)
{
    return {widget.mapTo(&sheet, QPoint()), widget.size()};
}

int editFieldWidth(const QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
}

// What the technician cannot read of the selectors shown and their captions: a part beyond the
// window's right edge, a caption or an entry wider than its field.
std::vector<std::string> cutSelectors(frmChild& sheet)
{
    std::vector<std::string> cut;
    const std::pair<const char*, std::pair<QLabel*, QComboBox*>> selectors[] = {
        {"tenant", {sheet.lblTenant().widget(), sheet.cboTenant().widget()}},
        {"group", {sheet.lblGroup().widget(), sheet.cboGroup().widget()}}};
    for (const auto& [name, controls] : selectors) {
        const auto& [caption, box] = controls;
        if (!box->isVisible())
            continue;
        for (const QWidget* control : {static_cast<const QWidget*>(caption), static_cast<const QWidget*>(box)})
            if (inSheet(sheet, *control).right() >= sheet.width())
                cut.push_back(std::string(name) + (control == box ? " selector" : " caption") + " beyond the window's edge");
        if (caption->fontMetrics().horizontalAdvance(caption->text()) > caption->contentsRect().width())
            cut.push_back(std::string(name) + " caption \"" + caption->text().toStdString() + "\" cut");
        for (int i = 0; i < box->count(); ++i)
            if (box->fontMetrics().horizontalAdvance(box->itemText(i)) > editFieldWidth(*box))
                cut.push_back(std::string(name) + " entry \"" + box->itemText(i).toStdString() + "\" cut");
    }
    return cut;
}

class NarrowGridsJourney : public JourneyTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=%1\n").arg(GetParam().language));
    }

    void chooseFromWindowMenu(int item)
    {
        chooseFromMenu(3, window_->mnuWindow[item]);
    }

    // The sheet's shown data columns, left to right, walked with Home and Right on its first
    // data row; where a cell is cut, the column and what is cut.
    static std::vector<std::string> walkColumns(frmChild& sheet)
    {
        grid::GridModel& grid = sheet.grdForm();
        std::vector<std::string> cut;
        if (grid.Rows() <= grid.FixedRows() || grid.Cols() <= grid.FixedCols())
            return cut;
        press(Qt::Key_Home);
        for (int steps = 0; steps < grid.Cols(); ++steps) {
            if (const std::string what = cutCurrentCell(sheet); !what.empty())
                cut.push_back("column " + std::to_string(grid.Col()) + ": " + what);
            const int before = grid.Col();
            press(Qt::Key_Right);
            if (grid.Col() == before)
                break;
        }
        return cut;
    }
};

TEST_P(NarrowGridsJourney, EveryNarrowGridScrollsAndFollowsTheCurrentCell)
{
    const Screen& screen = GetParam();
    startOnScreen(screen.width, screen.height);
    dialogs::Script unexpected;   // a message nobody expects fails the journey instead of waiting
    openSheetByMouse(kCompanion);
    const std::vector<int> mmcs = mmcsOfTheTree(*window_);
    ASSERT_FALSE(mmcs.empty());
    const std::size_t half = (mmcs.size() + 1) / 2;
    const std::size_t from = screen.part == 0 ? 0 : half;
    const std::size_t to = screen.part == 0 ? half : mmcs.size();
    for (std::size_t i = from; i < to; ++i) {
        const int mmc = mmcs[i];
        if (mmc == kCompanion || kNotOpened.count(mmc))
            continue;
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openSheetByMouse(mmc);
        chooseFromWindowMenu(kTileVertically);
        screenshot(window_, QStringLiteral("tiled_mmc%1_%2_%3").arg(mmc).arg(screen.name, screen.languageName));
        grid::GridView& view = *sheet.grdFormView();
        const grid::GridModel& grid = sheet.grdForm();
        if (view.isVisible()) {
            const QRect area = inSheet(sheet, view);
            EXPECT_EQ(sheet.width() - 1 - area.right(), area.left()) << "the grid's right edge in a window "
                                                                     << sheet.width() << " wide";
        }
        const std::vector<std::string> cutSelector = cutSelectors(sheet);
        EXPECT_TRUE(cutSelector.empty()) << cutSelector.front();
        if (!cutSelector.empty())
            screenshot(window_, QStringLiteral("cut_selector_mmc%1_%2_%3").arg(mmc).arg(screen.name, screen.languageName));
        int columns = 0;
        int shownColumns = 0;
        for (int col = 0; col < grid.Cols(); ++col) {
            columns += view.twipsToPixelsX(grid.ColWidth(col));
            shownColumns += grid.ColWidth(col) > 0 ? 1 : 0;
        }
        // A grid of one column (a sheet's notice) shows it from its left edge: there is no other
        // column to scroll to.
        if (view.isVisible() && columns > view.viewport()->width() && shownColumns > 1)
            EXPECT_TRUE(view.horizontalScrollBar()->isVisible()) << "columns of " << columns << " pixels in "
                                                                 << view.viewport()->width();
        if (view.isVisible() && columns <= view.viewport()->width())
            EXPECT_FALSE(view.horizontalScrollBar()->isVisible()) << "columns of " << columns << " pixels in "
                                                                  << view.viewport()->width() << " all show";
        if (view.isVisible() && focused() == &view) {
            const std::vector<std::string> cut = walkColumns(sheet);
            EXPECT_TRUE(cut.empty()) << cut.front();
            if (!cut.empty())
                screenshot(window_, QStringLiteral("narrow_grid_mmc%1_%2_%3").arg(mmc).arg(screen.name, screen.languageName));
        }
        chooseFromWindowMenu(kCascade);   // the toolbar shows its Close again
        dialogs::Script discard;          // a walk that marked the sheet is not saved
        discard.answer(dialogs::No);
        closeSheet(sheet);
    }
}

// The small screen with the longest selector texts (Spanish, Russian), the large one in English.
INSTANTIATE_TEST_SUITE_P(Screens, NarrowGridsJourney,
                         ::testing::Values(Screen{"1024x768", 1024, 768, 0, 8, "spanish"},
                                           Screen{"1024x768", 1024, 768, 1, 8, "spanish"},
                                           Screen{"1024x768", 1024, 768, 0, 10, "russian"},
                                           Screen{"1024x768", 1024, 768, 1, 10, "russian"},
                                           Screen{"1600x1000", 1600, 1000, 0, 0, "english"},
                                           Screen{"1600x1000", 1600, 1000, 1, 0, "english"}),
                         [](const auto& info) {
                             return std::string(info.param.name) + "_" + info.param.languageName + "_"
                                    + std::to_string(info.param.part);
                         });

} // namespace
