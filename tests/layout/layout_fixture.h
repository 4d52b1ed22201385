#pragma once
// Sheets laid out and filled on a headless host over copies of the built databases. Every
// range starts with the procedures that leave the grid as laid out; a test registers its own,
// and the registrations in force before the test are put back afterwards.

#include "../sheetdef/sheetdef_fixture.h"

#include "core/dialogs.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/headless_host.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

// A "sheet_draw" row. Widths by column; the heights are those of the fixed rows.
struct LayoutRow {
    QString selectors = "00";
    int fixedCols = 1;
    int fixedRows = 1;
    int cols = 2;
    int rows = 2;
    db::Value merge = "0";
    db::Value sortColumn;
    std::map<int, db::Value> widths;
    std::vector<db::Value> heights = {300};
    QString country = allCountries();
};

// A record of the dial number plan (table 724).
struct PlanRow {
    int port;
    int device;
    db::Value tenant1;
    db::Value tenant2 = db::Value();
};

class LayoutTest : public SheetdefTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a new headless host of the kind the current host.
    HeadlessHost& useHost(SheetHostKind kind);
    HeadlessHost& host() { return *host_; }

    // Replace every definition row of the MMC in the table.
    static void setLayout(int mmc, const LayoutRow& layout);
    static void addLayout(int mmc, const LayoutRow& layout);
    static void setTexts(const QString& table, int mmc, const std::map<int, QString>& texts);
    static void setLineType(int mmc, const std::vector<int>& devices, const QString& country = allCountries());
    // Replaces the whole dial number plan.
    static void setDialPlan(const std::vector<PlanRow>& plan);
    // A configuration table of ports in place of the template's: (port_no, `column`).
    static void createPortTable(const QString& table, const QString& column,
                                const std::vector<std::pair<int, int>>& rows);

    // Texts of a grid row, a list's entries.
    static QStringList rowTexts(const grid::GridModel& grid, int row);
    static QStringList columnTexts(const grid::GridModel& grid, int col, int firstRow = 0);

    // A fresh scripted user; the old script goes first, as scripts nest.
    void newScript()
    {
        script_.reset();
        script_ = std::make_unique<dialogs::Script>();
    }

    std::unique_ptr<dialogs::Script> script_ = std::make_unique<dialogs::Script>();

private:
    std::unique_ptr<HeadlessHost> host_;
    std::array<SheetProcedures, int(SheetRange::Other) + 1> saved_{};
};
