// Every sheet of the MMC tree, opened on a configuration file in each of the five languages with
// the sheet window's font: each title, row label, selector caption and choice-list entry shows
// in full. Across, a grid text has its column or merged range less the grid's text padding; down,
// the cell between its border lines (the grid centres the lines there). A caption has its label.

#include "../mmc100/sheets_fixture.h"

#include "fixture_file.h"
#include "../common/headless_edited_sheet.h"
#include "../common/tree_sheets.h"

#include "app/frmDispMsg.h"
#include "shellstate/shell_globals.h"
#include "grid/combo_list.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheet_grid_events.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QTextLayout>

#include <optional>
#include <set>

namespace {

struct Language {
    std::uint8_t index;
    QString name;
};
const Language kLanguages[] = {
    {0, "English"}, {1, "Korean"}, {7, "Italian"}, {8, "Spanish"}, {10, "Russian"},
};

constexpr int kTreeFlag = 1;   // TREE_TEXT rows with this flag show in the tree

// The input/output card with its three fixed ports (MMC 218), an executive and a secretary (222).
const std::vector<StoredRecord> kRecordsOfMmc218And222 = {
    {"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", 45}}},
    {"724", {{"port_no", 28}, {"device", 255}, {"tenant1_no", "363"}}},
    {"724", {{"port_no", 29}, {"device", 255}, {"tenant1_no", "364"}}},
    {"724", {{"port_no", 30}, {"device", 255}, {"tenant1_no", "365"}}},
    {"8061", {{"port_no", 28}, {"device_id", 255}, {"cabinet", 0}, {"slot", 2}, {"port", 6}}},
    {"8061", {{"port_no", 29}, {"device_id", 255}, {"cabinet", 0}, {"slot", 2}, {"port", 7}}},
    {"8061", {{"port_no", 30}, {"device_id", 255}, {"cabinet", 0}, {"slot", 2}, {"port", 8}}},
    {"221", {{"port_no", 18}, {"type", 1}}},
    {"221", {{"port_no", 19}, {"type", 5}}},
};

// A text on the sheet: in a grid cell (its room known once the grid shows) or a caption.
struct Shown {
    QString kind;
    QString text;
    int row = -1;
    int col = -1;
    QSize room;
};

// The room of a grid text: across, the cell's text rectangle; down, the cell less its bottom
// border line.
QSize roomInCell(const QRect& cell)
{
    return cell.isEmpty() ? QSize() : QSize(grid::CellTextRect(cell).width(), cell.height() - 1);
}

// The lines of a text as the grid writes them.
QStringList linesOf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text.split(u'\n');
}

bool everyGlyphFound(const QFont& font, const QString& line)
{
    QTextLayout layout(line, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0)
                return false;
    return true;
}

// Why a text does not show in full: the line at fault (all of them when they are too tall for
// the cell) and by how much.
struct Overflow {
    QString lines;
    QString how;
};

// Measures texts in one font on one device.
class Ruler {
public:
    Ruler(const QFont& font, const QPaintDevice* device) : font_(font), metrics_(font, device) {}

    std::optional<Overflow> overflow(const QString& text, const QSize& room) const
    {
        const QStringList lines = linesOf(text);
        for (const QString& line : lines) {
            if (!everyGlyphFound(font_, line))
                return Overflow{line, "glyphs missing in " + font_.family()};
            const qreal width = metrics_.horizontalAdvance(line);
            if (width > room.width())
                return Overflow{line, QStringLiteral("%1 px wide, cell %2 px").arg(width, 0, 'f', 1).arg(room.width())};
        }
        const qreal height =
            metrics_.boundingRect(QRectF(QPointF(), room), Qt::AlignCenter, lines.join(u'\n')).height();
        if (height > room.height())
            return Overflow{text, QStringLiteral("%1 lines %2 px high, cell %3 px")
                                      .arg(lines.size()).arg(height, 0, 'f', 1).arg(room.height())};
        return std::nullopt;
    }

private:
    QFont font_;
    QFontMetricsF metrics_;
};

// Where a text shows: its cell (a list, its column).
QString placeOf(const Shown& text)
{
    if (text.kind == "list")
        return QStringLiteral(" col %1").arg(text.col);
    return text.row < 0 ? QString() : QStringLiteral(" row %1 col %2").arg(text.row).arg(text.col);
}

// The text ids of the MMC's texts (mmc_text, item_select) and of lang_table that read `text`
// in the current language.
QStringList textIdsOf(int mmc, const QString& text)
{
    QStringList ids;
    for (const QString table : {"mmc_text", "item_select"}) {
        auto rows = gdbSheetInfo->openRecordset("SELECT * FROM " + table + " WHERE mmc_no = " + QString::number(mmc));
        for (; !rows->eof(); rows->moveNext())
            if (RowApplies(*rows) && rows->field(ItemTextPosition()).toText().trimmed() == text)
                ids << table + " " + rows->field(1).toText();
    }
    auto titles = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM lang_table"));
    for (; !titles->eof(); titles->moveNext())
        if (titles->field(gnLanguage + 1).toText().trimmed() == text)
            ids << "lang_table " + titles->field(0).toText();
    return ids;
}

class SheetTextsFitTest : public SheetsTest {
protected:
    void SetUp() override
    {
        SheetsTest::SetUp();
        MakeFixtureFile(pathOf("fixture.dpl"), QStringLiteral("Ab12"));
        gdbWork = db::Database::open(pathOf("fixture.dpl"));
        store(kRecordsOfMmc218And222);
        BuildMenuItemList(kMenuGlobal, gaMenuItems);   // as when the file becomes current: MMC 802 lists it
        gsSelectedItem.clear();
        reference_ = std::make_unique<frmChild>();   // a sheet window without a sheet
        HideProgress();
        gobjSheetHost = &window();
    }

    void TearDown() override
    {
        reference_.reset();
        SheetsTest::TearDown();
    }

    // Titles across the fixed rows and labels down the fixed columns, one per merged range.
    static void addFixedCells(const grid::GridModel& grid, std::vector<Shown>& shown)
    {
        std::set<std::pair<int, int>> seen;
        for (int r = 0; r < grid.Rows(); ++r) {
            const int last = r < grid.FixedRows() ? grid.Cols() : grid.FixedCols();
            for (int c = 0; c < last; ++c) {
                const grid::CellRange range = grid.mergedRange(r, c);
                if (seen.insert({range.row1, range.col1}).second)
                    shown.push_back({r < grid.FixedRows() ? "title" : "label", grid.TextMatrix(r, c), range.row1,
                                     range.col1});
            }
        }
    }

    // The entries of every list the user can open on a data cell, as the editing chain builds it.
    void addChoiceLists(int mmc, std::vector<Shown>& shown)
    {
        HeadlessEditedSheet sheet(window(), mmc);
        grid::GridModel& grid = sheet.grdForm();
        const QMetaObject::Connection connections[] = {
            QObject::connect(&grid, &grid::GridModel::EnterCell, [&sheet] { grdForm_CellEntered(sheet); }),
            QObject::connect(&grid, &grid::GridModel::RowColChange, [&sheet] { grdForm_CurrentCellChanged(sheet); }),
            QObject::connect(&grid, &grid::GridModel::BeforeEdit,
                             [&sheet](int row, int col, bool&) { grdForm_BeforeEdit(sheet, row, col); }),
        };
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
                grid.Select(r, c);
                if (grid.Editable() != grid::flexEDKbdMouse || !grid.beginEdit(r, c))
                    continue;
                const QString list = grid.editorComboList();
                grid.cancelEdit();
                for (const grid::ComboItem& item : grid::ParseComboList(list).items)
                    shown.push_back({"list", item.text, r, c});
            }
        }
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
    }

    // A caption of a fixed width has its label's room; one the window makes as wide as its text
    // only its label's height.
    enum class CaptionWidth { Fixed, OfItsText };
    void addCaption(const HostLabel& caption, const QLabel& label, std::vector<Shown>& shown, CaptionWidth width)
    {
        QSize room = label.contentsRect().size();
        if (width == CaptionWidth::OfItsText)
            room.setWidth(QWIDGETSIZE_MAX);
        if (caption.Visible())
            shown.push_back({"caption", caption.Caption(), -1, -1, room});
    }

    // Lays the sheet out and fills it as the tree opens it; every text it shows, with its room.
    std::vector<Shown> openAndCollect(int mmc)
    {
        // A sheet opens in a window of its own: what the sheet before merged stays apart here.
        grid().setMergeCells(grid::flexMergeNever);
        DrawSheet(std::int16_t(mmc), 0, 0);
        std::vector<Shown> shown;
        addFixedCells(grid(), shown);
        addChoiceLists(mmc, shown);
        addCaption(window().lblTenant(), *reference_->lblTenant().widget(), shown, CaptionWidth::Fixed);
        addCaption(window().lblGroup(), *reference_->lblGroup().widget(), shown, CaptionWidth::OfItsText);
        grid::GridView view(&grid());
        view.setFont(gridFont());
        for (Shown& text : shown)
            if (text.row >= 0)
                text.room = roomInCell(view.cellRect(text.row, text.col));
        return shown;
    }

    QFont gridFont() const { return reference_->grdFormView()->font(); }
    const QPaintDevice* gridDevice() const { return reference_->grdFormView()->viewport(); }

    std::unique_ptr<frmChild> reference_;
};

// One case per language: each is a process of its own under ctest (a shard), short enough for a
// loaded machine.
class SheetTextsFitInLanguage : public SheetTextsFitTest, public ::testing::WithParamInterface<Language> {};

TEST_P(SheetTextsFitInLanguage, EveryTextOfEveryTreeSheetFitsItsCell)
{
    const Language& language = GetParam();
    if (language.index == 1)
        ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Korean).isEmpty()) << "no font for Korean";
    const Ruler gridRuler(gridFont(), gridDevice());
    const QLabel& caption = *reference_->lblTenant().widget();
    const Ruler captionRuler(caption.font(), &caption);
    const std::vector<int> sheets = TreeSheetsFlagged(kTreeFlag);
    ASSERT_FALSE(sheets.empty());

    QStringList misses;
    gnLanguage = language.index;
    for (const int mmc : sheets) {
        dialogs::Script user;   // nothing queued: a message while opening fails the sheet
        std::vector<Shown> shown;
        try {
            shown = openAndCollect(mmc);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "MMC " << mmc << " " << language.name.toStdString() << ": " << e.what();
            continue;
        }
        for (const Shown& text : shown) {
            if (text.text.trimmed().isEmpty() || text.room.isEmpty())
                continue;
            const Ruler& ruler = text.kind == "caption" ? captionRuler : gridRuler;
            const std::optional<Overflow> overflow = ruler.overflow(text.text, text.room);
            if (!overflow)
                continue;
            const QString miss = QStringLiteral("MMC %1 %2 %3%4 [%5] \"%6\": %7")
                                     .arg(QString::number(mmc), language.name, text.kind, placeOf(text),
                                          textIdsOf(mmc, overflow->lines.trimmed()).join(", "), overflow->lines,
                                          overflow->how);
            if (!misses.contains(miss))   // a list shows in every row of its column
                misses << miss;
        }
    }
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " texts do not fit in " << language.name.toStdString()
                                  << ":\n" << misses.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, SheetTextsFitInLanguage, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.name.toStdString(); });

} // namespace
