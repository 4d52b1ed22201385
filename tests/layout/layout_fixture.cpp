/*
 * Implements the fixture that gives each layout test a clean dispatcher, a headless host and its
 * own definition rows. SetUp stores and empties the procedure registrations, and TearDown puts
 * them back, so the two must run as a pair. The static helpers write to gdbSheetInfo for
 * definitions and to gdbWork for the configuration, and need both databases open.
 */
#include "layout_fixture.h"

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"

void LayoutTest::SetUp()
{
    SheetdefTest::SetUp();
    for (int range = 0; range < int(saved_.size()); ++range) {
        // Read before the next line overwrites it, as this is the sole copy of the earlier
        // registration.
        saved_[range] = RegisteredSheetProcedures(SheetRange(range));
        RegisterSheetProcedures(SheetRange(range), nullptr, nullptr);
    }
    gnWbsType = 0;
    gbSystemOption25 = 0;
    gnSortColumn = kNoSortColumn;
    useHost(SheetHostKind::SheetWindow);
}

void LayoutTest::TearDown()
{
    // The host itself lives until the fixture is destroyed, so the global pointer is cleared first
    // and cannot outlast it.
    gobjSheetHost = nullptr;
    for (int range = 0; range < int(saved_.size()); ++range)
        RegisterSheetProcedures(SheetRange(range), saved_[range].fill, saved_[range].save);
    SheetdefTest::TearDown();
}

// Replacing host_ destroys the previous host, so references taken from it, including those to its
// grids, must not be used after this call.
HeadlessHost& LayoutTest::useHost(SheetHostKind kind)
{
    host_ = std::make_unique<HeadlessHost>(kind);
    gobjSheetHost = host_.get();
    return *host_;
}

// Deletes before adding, so one row remains for the MMC. Calling addLayout afterwards adds further
// rows beside it.
void LayoutTest::setLayout(int mmc, const LayoutRow& layout)
{
    gdbSheetInfo->execute("DELETE * FROM sheet_draw WHERE mmc_no = " + QString::number(mmc));
    addLayout(mmc, layout);
}

void LayoutTest::addLayout(int mmc, const LayoutRow& layout)
{
    FieldValues fields = {
        {"mmc_no", mmc},
        {"selectors", layout.selectors},
        {"fixed_cols", layout.fixedCols},
        {"fixed_rows", layout.fixedRows},
        {"col_count", layout.cols},
        {"row_count", layout.rows},
        {"merge_str", layout.merge},
        {"sort_col", layout.sortColumn},
        {"country", layout.country},
        {"System", systemMaskFor(39)},
        {"Version", kFullVersionRange},
    };
    // The map key becomes part of the field name: an entry for column 2 fills "width2". Columns
    // not in the map are left out of the record.
    for (const auto& [col, width] : layout.widths)
        fields.push_back({"width" + QString::number(col), width});
    for (std::size_t row = 0; row < layout.heights.size(); ++row)
        fields.push_back({"height" + QString::number(row), layout.heights[row]});
    addRow(*gdbSheetInfo, "sheet_draw", fields);
}

void LayoutTest::setTexts(const QString& table, int mmc, const std::map<int, QString>& texts)
{
    gdbSheetInfo->execute("DELETE * FROM " + table + " WHERE mmc_no = " + QString::number(mmc));
    for (const auto& [id, text] : texts)
        addRow(*gdbSheetInfo, table,
               {{"mmc_no", mmc}, {"text_id", id}, {"english", text}, {"country", allCountries()},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
}

// Devices are numbered from 1: {15, 20} stores type_count 2, device1 = 15 and device2 = 20. An
// empty list stores a count of 0 and no device fields.
void LayoutTest::setLineType(int mmc, const std::vector<int>& devices, const QString& country)
{
    gdbSheetInfo->execute("DELETE * FROM LineType WHERE mmc_no = " + QString::number(mmc));
    FieldValues fields = {{"mmc_no", mmc}, {"type_count", int(devices.size())}, {"country", country},
                          {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}};
    for (std::size_t i = 0; i < devices.size(); ++i)
        fields.push_back({"device" + QString::number(i + 1), devices[i]});
    addRow(*gdbSheetInfo, "LineType", fields);
}

// Rows are inserted in the order given, which lets a test supply ports out of order and check the
// sorting.
void LayoutTest::setDialPlan(const std::vector<PlanRow>& plan)
{
    gdbWork->execute("DELETE * FROM 724");
    for (const PlanRow& row : plan)
        addRow(*gdbWork, "724",
               {{"port_no", row.port}, {"device", row.device}, {"tenant1_no", row.tenant1},
                {"tenant2_no", row.tenant2}});
}

void LayoutTest::createPortTable(const QString& table, const QString& column,
                                 const std::vector<std::pair<int, int>>& rows)
{
    // The table has to go first, since one of the same name may already exist with other columns.
    if (gdbWork->hasTable(table))
        gdbWork->execute("DROP TABLE " + table);
    db::TableDef def;
    def.name = table;
    // The second column is a Byte, so the values given must lie within 0 to 255.
    for (const auto& [name, type] : {std::pair{QString("port_no"), db::FieldType::Integer}, {column, db::FieldType::Byte}}) {
        db::FieldDef field;
        field.name = name;
        field.type = type;
        def.fields.push_back(field);
    }
    gdbWork->createTable(def);
    for (const auto& [port, value] : rows)
        addRow(*gdbWork, table, {{"port_no", port}, {column, value}});
}

QStringList LayoutTest::rowTexts(const grid::GridModel& grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid.Cols(); ++c)
        texts << grid.TextMatrix(row, c);
    return texts;
}

// A firstRow of 1 skips a single heading row; one at or past the row count gives an empty list.
QStringList LayoutTest::columnTexts(const grid::GridModel& grid, int col, int firstRow)
{
    QStringList texts;
    for (int r = firstRow; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}
