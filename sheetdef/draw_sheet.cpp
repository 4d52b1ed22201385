#include "sheetdef/draw_sheet.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "db/read_transaction.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/header_scheme.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/station_rows.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Positions of the layout fields of a "sheet_draw" row.
enum LayoutField : int {
    kSelectorFlags = 1,
    kFixedColsField = 2,
    kFixedRowsField = 3,
    kColsField = 4,
    kRowsField = 5,
    kMergeField = 6,
    kSortColumnField = 7,
    kFirstWidthField = 8,   // columns 0 to 68
    kFirstHeightField = 78, // fixed rows
};
constexpr int kColumnsWithOwnWidth = 69;

// Caption texts of the two selectors in "mmc_text".
constexpr std::int16_t kTenantCaptionText = 300;
constexpr std::int16_t kGroupCaptionText = 301;

bool IsEmptyField(const db::Value& value)
{
    return value.isNull() || vb::Trim(value.toText()).isEmpty();
}

// A one-character flag of a layout text: its numeric value, 0 when the text is too short.
int FlagAt(const QString& text, int position)
{
    return int(vb::Val(vb::Mid(text, position, 1)));
}

// A sheet's texts by their id, as GetItemText finds them: the first row of the id that applies.
// They are read in one pass: a sheet asks for dozens, and a search for each read the rows again.
class SheetTexts {
public:
    explicit SheetTexts(std::int16_t mmc, const QString& table = QStringLiteral("mmc_text"))
    {
        gsSql = "SELECT * FROM " + table + " WHERE mmc_no = " + QString::number(mmc);
        rows_ = gdbSheetInfo->openRecordset(gsSql);
        try {
            readAll();
        } catch (const std::runtime_error&) {
            searched_ = true;   // the search finds nothing either, or tells why
        }
    }
    QString operator()(int textId)
    {
        if (searched_)
            return GetItemText(*rows_, std::int16_t(textId));
        const auto text = texts_.find(textId);
        return text == texts_.end() ? QString() : text->second;
    }

private:
    // An id that is no whole number is left to the search, which compares as the criteria do.
    void readAll()
    {
        const int idField = rows_->fieldIndex(QStringLiteral("text_id"));
        for (; !rows_->eof(); rows_->moveNext()) {
            const db::Value id = rows_->field(idField);
            if (!id.isInteger() && !id.isNull()) {
                searched_ = true;
                return;
            }
            if (id.isNull() || texts_.count(id.toLong()) || !RowApplies(*rows_))
                continue;
            texts_.emplace(id.toLong(), textOfRow());
        }
    }
    QString textOfRow() const
    {
        try {
            return vb::Trim(rows_->field(ItemTextPosition()).toText());
        } catch (const std::runtime_error&) {
            return {};
        }
    }

    std::unique_ptr<db::Recordset> rows_;
    std::map<std::int64_t, QString> texts_;
    bool searched_ = false;
};

void ShowSelectors(SheetHost& host, const QString& flags, SheetTexts& text)
{
    const bool tenantShown = FlagAt(flags, 1) != 0;
    host.lblTenant().setVisible(tenantShown);
    host.cboTenant().setVisible(tenantShown);
    host.lblTenant().setCaption(text(kTenantCaptionText));
    const bool groupShown = FlagAt(flags, 2) != 0;
    host.lblGroup().setVisible(groupShown);
    host.cboGroup().setVisible(groupShown);
    host.lblGroup().setCaption(text(kGroupCaptionText));
}

void AddTenantItems(HostCombo& tenants, std::int16_t mmc)
{
    tenants.AddItems(TenantEntries(mmc));
    tenants.setText(QStringLiteral("1"));
}

// Merge mode first, then one flag per column, then one per row; mode 0 leaves merging alone.
void ApplyMergeString(grid::GridModel& grid, const QString& merge)
{
    const int mode = FlagAt(merge, 1);
    if (mode == 0)
        return;
    grid.setMergeCells(mode);
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setMergeCol(c, FlagAt(merge, c + 2) != 0);
    for (int r = 0; r < grid.Rows(); ++r)
        grid.setMergeRow(r, FlagAt(merge, grid.Cols() + r + 2) != 0);
}

// MMC 997 titles columns 6 to 21 of its second header row with the byte ranges "00 ~ 0F" ...
void WriteByteRangeTitles(grid::GridModel& grid)
{
    for (int block = 0; block < 16; ++block) {
        const int first = block * 16;
        grid.setTextMatrix(1, 6 + block, QStringLiteral("%1 ~ %2")
                                             .arg(first, 2, 16, QLatin1Char('0'))
                                             .arg(first + 15, 2, 16, QLatin1Char('0'))
                                             .toUpper());
    }
}

void WriteHeaders(grid::GridModel& grid, std::int16_t mmc, SheetTexts& text)
{
    switch (HeaderSchemeOf(mmc)) {
    case HeaderScheme::TwoLineTitles:
        for (int c = 0; c < grid.Cols(); ++c)
            grid.setTextMatrix(0, c, text(2 * c) + QStringLiteral("\r\n") + text(2 * c + 1));
        break;
    case HeaderScheme::TwoHeaderRows:
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                grid.setTextMatrix(r, c, text(2 * c + r));
        if (mmc == 997)
            WriteByteRangeTitles(grid);
        break;
    case HeaderScheme::RunningNumber: {
        // Fixed rows are titled across, data rows labelled in their fixed columns.
        int textId = 0;
        for (int r = 0; r < grid.Rows(); ++r) {
            const int labelled = r < grid.FixedRows() ? grid.Cols() : grid.FixedCols();
            for (int c = 0; c < labelled; ++c)
                grid.setTextMatrix(r, c, text(textId++));
        }
        break;
    }
    }
}

void SizeColumns(grid::GridModel& grid, const db::Recordset& layout)
{
    for (int c = 0; c < grid.Cols(); ++c) {
        int width = kSheetColWidth;
        if (c < kColumnsWithOwnWidth) {
            const db::Value field = layout.field(kFirstWidthField + c);
            if (!IsEmptyField(field))
                width = int(field.toLong());
        }
        grid.setColWidth(c, width);
        grid.setColAlignment(c, grid::flexAlignCenterCenter);
    }
}

void SizeRows(grid::GridModel& grid, const db::Recordset& layout)
{
    for (int r = 0; r < grid.Rows(); ++r) {
        const bool fixed = r < grid.FixedRows();
        grid.setRowHeight(r, fixed ? int(layout.field(kFirstHeightField + r).toLong()) : kSheetRowHeight);
    }
}

// The grid's size, merging and headers as the layout row gives them.
void ShapeGrid(grid::GridModel& grid, const db::Recordset& layout, std::int16_t mmc, SheetTexts& text)
{
    grid.setFixedCols(int(layout.field(kFixedColsField).toLong()));
    grid.setFixedRows(int(layout.field(kFixedRowsField).toLong()));
    grid.setCols(int(layout.field(kColsField).toLong()));
    grid.setRows(int(layout.field(kRowsField).toLong()));
    ApplyMergeString(grid, layout.field(kMergeField).toText());
    WriteHeaders(grid, mmc, text);
}

// Steps after the layout row was found; any failure leaves the host half laid out.
void LayOut(SheetHost& host, const db::Recordset& layout, std::int16_t mmc)
{
    SheetTexts text(mmc);
    host.cboTenant().Clear();
    host.cboGroup().Clear();
    ShowSelectors(host, layout.field(kSelectorFlags).toText(), text);
    AddTenantItems(host.cboTenant(), mmc);

    grid::GridModel& grid = host.grdForm();
    ShapeGrid(grid, layout, mmc, text);
    SizeColumns(grid, layout);
    SizeRows(grid, layout);

    const db::Value sortColumn = layout.field(kSortColumnField);
    if (!IsEmptyField(sortColumn))
        gnSortColumn = vb::CByte(double(sortColumn.toLong()));
}

void ShowNoLayout(SheetHost& host)
{
    if (host.Kind() == SheetHostKind::PrintToFile) {   // a print run names it at its end
        host.setUnprintable(LoadTitleString(kTextNoLayout));
        return;
    }
    Windows().hideProgress();   // the sheet will not open: the "opening" window must not linger behind the message
    dialogs::msgBox(LoadTitleString(kTextNoLayout), dialogs::OKOnly | dialogs::Information,
                    LoadTitleString(kTextNoLayoutTitle));
}

enum class LayoutOutcome { NoRow, Failed, Done };

// The MMC's applicable "sheet_draw" row, current in the recordset; null when it has none.
std::unique_ptr<db::Recordset> LayoutRowOf(std::int16_t mmc)
{
    gsSql = QStringLiteral("SELECT * FROM sheet_draw");
    auto layout = gdbSheetInfo->openRecordset(gsSql);
    if (!FindFirstApplicable(*layout, "mmc_no = " + QString::number(mmc)))
        return nullptr;
    return layout;
}

LayoutOutcome TryLayOut(SheetHost& host, std::int16_t mmc)
{
    try {
        const auto layout = LayoutRowOf(mmc);
        if (!layout)
            return LayoutOutcome::NoRow;
        LayOut(host, *layout, mmc);
        return LayoutOutcome::Done;
    } catch (const std::exception&) {
        return LayoutOutcome::Failed;
    }
}

}  // namespace

QStringList TenantEntries(std::int16_t mmc)
{
    if (mmc == 701) {
        QStringList classes;
        for (int tenant = 1; tenant <= 30; ++tenant)
            classes << QString::number(tenant);
        return classes << LoadTitleString(kTextAllEntries);
    }
    if (mmc == 803 || mmc == 431)
        return {QStringLiteral("1")};
    return {QStringLiteral("1"), QStringLiteral("2")};
}

void DrawSheet(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    gnSortColumn = kNoSortColumn;
    SheetHost& host = *gobjSheetHost;
    const DefinitionsSnapshot snapshot;
    // The group list is read from the file too: one read transaction with the fill.
    const db::ReadTransaction configurationReads(gdbWork);
    const LayoutOutcome outcome = TryLayOut(host, mmc);
    if (outcome != LayoutOutcome::Done) {
        ShowNoLayout(host);
        if (outcome == LayoutOutcome::Failed) // no data rows under a half-made layout
            host.grdForm().setRows(host.grdForm().FixedRows());
        return;
    }
    if (HasGroupList(mmc))
        FillGroupCombo(mmc, index1, index2);
    FillSheet(mmc, index1, index2);
}
