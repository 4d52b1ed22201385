// MMC 701: the feature settings of the classes of service. The rows are the features the
// definitions list for the page (a band of item ids) and that apply to the file; table 701 holds
// one record per class and feature that was ever set. The class selector's last entry stands for
// all 30 classes: the sheet then shows the page's usual setting and a save writes every class.

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <array>
#include <vector>

namespace {

// tenant_no (always 0), cos_no, feat_no, setting.
constexpr int kTenantField = 0;
constexpr int kClassField = 1;
constexpr int kFeatureField = 2;
constexpr int kSettingField = 3;
constexpr int kItemIdField = 1;

constexpr int kClasses = 30;
constexpr std::int16_t kAllClasses = kClasses;   // the class selector's entry after "30"

struct FeaturePage {
    const char* ids;   // the page's band of item ids
    int offset;        // what the page's settings are counted from in the code list
    int allCode;       // the setting shown for all classes
};

constexpr std::array<FeaturePage, 5> kPages = {{
    {"id < 100", 0, 1},
    {"(id >= 100 and id < 180)", 0, 1},
    {"(id >= 180 and id < 230)", 0, 1},
    {"(id >= 230 and id < 248)", 0, 1},
    {"id = 248", 10, 10},
}};

const FeaturePage* PageOf(std::int16_t index2)
{
    return index2 >= 0 && index2 < std::int16_t(kPages.size()) ? &kPages[std::size_t(index2)] : nullptr;
}

struct Feature {
    int id;
    QString name;
};

QString ItemsOf(const FeaturePage& page)
{
    return QStringLiteral("SELECT * FROM item_info WHERE (mmc_no = 701 and %1)").arg(QLatin1String(page.ids));
}

// The page's features that apply to the file, in the order the definitions list them.
std::vector<Feature> FeaturesOf(const FeaturePage& page)
{
    gsSql = ItemsOf(page);
    const auto items = gdbSheetInfo->openRecordset(gsSql);
    std::vector<Feature> features;
    for (; !items->eof(); items->moveNext()) {
        if (RowApplies(*items))
            features.push_back({int(items->field(kItemIdField).toLong()), ItemName(*items)});
    }
    return features;
}

QString SettingText(SheetCall& call, const FeaturePage& page, const RecordFinder& settings, int feature)
{
    if (call.tenant == kAllClasses)
        return call.CodeText(page.allCode);
    const RecordValues* record = settings.Find({0, double(call.tenant), double(feature)});
    if (!record || IsUnsetCode(FieldOf(*record, kSettingField)))
        return call.CodeText(page.offset);
    return call.CodeText(int(FieldOf(*record, kSettingField).toLong()) + page.offset);
}

// A page without features shows no rows, which the dispatcher reports as an empty sheet.
void FillFeatures(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    const FeaturePage* page = PageOf(call.group);
    if (!page)
        return;
    const std::vector<Feature> features = FeaturesOf(*page);
    if (features.empty())
        return;
    const RecordFinder settings(call.table, {kTenantField, kClassField, kFeatureField}, {0, double(call.tenant)});
    grid.setRows(grid.FixedRows() + int(features.size()));
    int row = grid.FixedRows();
    for (const Feature& feature : features) {
        grid.setTextMatrix(row, 0, QString::number(feature.id));
        grid.setTextMatrix(row, 1, feature.name);
        grid.setTextMatrix(row, 2, SettingText(call, *page, settings, feature.id));
        ++row;
    }
    grid.Select(grid.FixedRows(), 1, grid.Rows() - 1, 1);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
}

void SaveClass(SheetCall& call, int offset, int cos)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const double feature = CellNumber(grid, row, 0);
        const QString criteria = QStringLiteral("tenant_no = 0 and cos_no = %1 and feat_no = %2")
                                     .arg(cos)
                                     .arg(qint64(feature));
        const QString setting = TrimmedCell(grid, row, 2);
        UpsertRecord(call.table, criteria, {{kTenantField, 0}, {kClassField, cos}, {kFeatureField, feature}},
                     [&](db::Recordset& record) {
                         record.setField(kSettingField, setting.isEmpty() ? 0 : CodeOfText(setting, offset));
                     });
    }
}

void SaveFeatures(SheetCall& call)
{
    const FeaturePage* page = PageOf(call.group);
    const int offset = page ? page->offset : 0;
    if (call.tenant != kAllClasses) {
        SaveClass(call, offset, call.tenant);
        return;
    }
    for (int cos = 0; cos < kClasses; ++cos)
        SaveClass(call, offset, cos);
}

const SheetCaseRegistration mmc701(701, FillFeatures, SaveFeatures);
const DefinitionSelectionsRegistration mmc701Items([] {
    QStringList pages;
    for (const FeaturePage& page : kPages)
        pages << ItemsOf(page);
    return pages;
});

}  // namespace
