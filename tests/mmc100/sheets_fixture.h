#pragma once
// The sheets of MMC 100-125 over copies of the built definitions database and template: a main
// window whose active child is a headless sheet window, the sheet host of every fill and the
// sheet every save reads. Sheets open as from the tree (DrawSheet, then FillSheet for another
// tenant or group); edits set cell texts; saves go through SaveSheet. Any prompt that a test
// did not queue an answer for fails it.

#include "../sheetdef/sheetdef_fixture.h"

#include "core/dialogs.h"
#include "sheetdef/headless_host.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <ostream>
#include <vector>

// A sheet window as the save finds it: the main window's active child, with a sheet host's
// grids and selectors.
class HeadlessSheetWindow : public QWidget, public HeadlessHost {};

// A record of the dial number plan (table 724).
struct PlanRow {
    int port;
    int device;
    db::Value tenant1;
    db::Value tenant2 = db::Value();
};

// A record to store before a fill: the table and its fields by name.
struct StoredRecord {
    QString table;
    FieldValues fields;
};

// A cell the user changes before a save.
struct CellEdit {
    int row;
    int col;
    QString text;
};

// Device types of the fixture's plan.
constexpr int kKeyset = 20;   // digital keyset: a station of every station sheet
constexpr int kSlt = 15;      // single-line telephone: not a keyset
constexpr int kMusic = 34;    // internal music source: not a station

class SheetsTest : public SheetdefTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the dial number plan; the default plan is kFixturePlan.
    static void setPlan(const std::vector<PlanRow>& plan);
    static void store(const std::vector<StoredRecord>& records);

    // Opens the sheet as the tree does (layout, then the fill of tenant 0 and group 0), then
    // refills it for another tenant or group as the selectors do.
    void open(int mmc, int tenant = 0, int group = 0);
    void edit(const std::vector<CellEdit>& edits);
    // SaveSheet with the indexes of the last open().
    bool save();

    grid::GridModel& grid() { return window_->grdForm(); }
    HeadlessSheetWindow& window() { return *window_; }
    // Texts of a row, and of every data row.
    QStringList row(int r);
    std::vector<QStringList> dataRows();
    // Every record of the query, each field as its text ("~" for Null).
    static std::vector<QStringList> records(const QString& sql);

    std::unique_ptr<dialogs::Script> script_ = std::make_unique<dialogs::Script>();

private:
    HeadlessSheetWindow* window_ = nullptr;
    int mmc_ = 0;
    int tenant_ = 0;
    int group_ = 0;
};

// The plan every test starts with: keysets 201-203 (tenant 2: 301, -, 303), a single-line
// station 204 (404 for tenant 2), a music port with number 299 and a keyset of tenant 2 only
// (305).
extern const std::vector<PlanRow> kFixturePlan;

// A row of texts, written like {"10", "201", "Normal"}.
using Texts = QStringList;

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
