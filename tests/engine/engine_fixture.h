#pragma once
// The editing rules on a sheet without a window: a grid, selectors and the hidden labels over
// copies of the built databases, rule rows written by the test. Message boxes are scripted;
// the choice list is answered by answerChoiceList.

#include "../layout/layout_fixture.h"

#include "sheetdef/headless_host.h"
#include "sheetwin/edited_sheet.h"

#include <QStringList>

#include <map>
#include <vector>

class TestSheet : public EditedSheet {
public:
    grid::GridModel& grdForm() override { return host.grdForm(); }
    grid::GridModel& grdToll() override { return host.grdToll(); }
    HostCombo& cboTenant() override { return host.cboTenant(); }
    HostCombo& cboGroup() override { return host.cboGroup(); }
    HostLabel& lblIndex1() override { return index1; }
    HostLabel& lblIndex2() override { return host.lblIndex2(); }
    QString txtMmc() override { return mmc; }
    std::uint8_t& mnSlotIndex() override { return slot; }
    HostToolbar& tbrChild() override { return host.tbrChild(); }
    void ExcutetbrChildFunction(int index) override { commands.push_back(index); }

    HeadlessHost host;
    PlainLabel index1{false};
    QString mmc = QStringLiteral("402");
    std::uint8_t slot = 0;
    std::vector<int> commands;   // toolbar commands run, in order
};

// A field of a configuration table a test creates.
struct TestField {
    QString name;
    db::FieldType type;
};

class EngineTest : public LayoutTest {
protected:
    void SetUp() override;

    // Replaces the MMC's rows of BeforeEdit, KeyPressEdit or AfterEdit by one row; parameters
    // by index (field index + 3).
    static void setRule(const QString& table, int mmc, const db::Value& orientation, const QString& kinds,
                        const std::map<int, QString>& parameters = {});
    static void setItems(int mmc, const std::map<int, QString>& texts) { setTexts("item_select", mmc, texts); }
    // A configuration table in place of the template's, rows of values in field order.
    static void createTable(const QString& name, const std::vector<TestField>& fields,
                            const std::vector<std::vector<db::Value>>& rows);
    // The groups of table 601: (tenant_no, grp_no, type).
    static void setGroups(const std::vector<std::vector<db::Value>>& groups);
    // The waiting entries of table 824: (entry_no, name, wait_len, stn_disp).
    static void setWaitingEntries(const std::vector<std::vector<db::Value>>& entries);

    // Lays out sheet_.grdForm() with empty cells.
    void layGrid(int rows, int cols, int fixedRows = 1, int fixedCols = 1);
    // The after-edit engine on an edit of (row, col) from `before` to `after`.
    void edit(int row, int col, const QString& before, const QString& after);
    // Connects the grid events of both grids to the editing chain, as the sheet window does.
    void connectGridEvents();

    static QString T(int id);
    QStringList promptTexts() const;

    TestSheet sheet_;
};

// Answers the next choice list that opens: `offered` receives its entries as listed; then the
// entry is picked with Enter, or for the empty text the list is closed with Escape.
void answerChoiceList(const QString& entry, QStringList* offered = nullptr);
