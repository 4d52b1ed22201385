/*
 * Prepares a sheet that runs the editing rules without a window and gives the tests their tools.
 * SetUp resets the global edit state and lays a 5 by 5 grid; the table helpers then write rule
 * rows to gdbSheetInfo and configuration tables to gdbWork. A test reaches the rules either
 * through connectGridEvents, which lets grid signals drive the handlers, or through edit(), which
 * calls the after-edit engine directly. Dialog answers have to be arranged before the action that
 * opens the dialog, because it blocks until answered.
 */
#include "engine_fixture.h"

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/after_edit_rules.h"
#include "sheetwin/frmCellSelection.h"
#include "sheetwin/sheet_grid_events.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

void EngineTest::SetUp()
{
    LayoutTest::SetUp();
    // The edit state is global and survives from test to test. gbEditAccepted starts at -1,
    // accepted, and a refusal turns it to 0.
    gsCellTextBefore.clear();
    gsChosenValue.clear();
    gbEditAccepted = -1;
    gbSheetModified = 0;
    gbOnLine = 0;
    sheet_.host.cboTenant().AddItem("1");
    sheet_.host.cboTenant().AddItem("2");
    sheet_.host.cboTenant().setListIndex(0);
    sheet_.index1.setCaption("0");
    sheet_.host.lblIndex2().setCaption("0");
    layGrid(5, 5);
}

// Rows of the MMC go whatever their orientation, so no older row can be picked instead. The new
// one names all countries and the full version range, which lets it apply without the test setting
// either; a parameter index of 2 fills the field param2.
void EngineTest::setRule(const QString& table, int mmc, const db::Value& orientation, const QString& kinds,
                         const std::map<int, QString>& parameters)
{
    gdbSheetInfo->execute("DELETE * FROM " + table + " WHERE mmc_no = " + QString::number(mmc));
    FieldValues fields = {{"mmc_no", mmc},
                          {"orientation", orientation},
                          {"kinds", kinds},
                          {"country", allCountries()},
                          {"System", systemMaskFor(39)},
                          {"Version", kFullVersionRange}};
    for (const auto& [index, parameter] : parameters)
        fields.push_back({"param" + QString::number(index), parameter});
    addRow(*gdbSheetInfo, table, fields);
}

// Values are matched to fields by position, so a row may be shorter than the field list but must
// not be longer. An existing table is dropped first, along with its rows.
void EngineTest::createTable(const QString& name, const std::vector<TestField>& fields,
                             const std::vector<std::vector<db::Value>>& rows)
{
    if (gdbWork->hasTable(name))
        gdbWork->execute("DROP TABLE " + name);
    db::TableDef def;
    def.name = name;
    for (const TestField& field : fields) {
        db::FieldDef column;
        column.name = field.name;
        column.type = field.type;
        def.fields.push_back(column);
    }
    gdbWork->createTable(def);
    for (const auto& values : rows) {
        FieldValues record;
        for (std::size_t i = 0; i < values.size(); ++i)
            record.push_back({fields[i].name, values[i]});
        addRow(*gdbWork, name, record);
    }
}

void EngineTest::setGroups(const std::vector<std::vector<db::Value>>& groups)
{
    createTable("601", {{"tenant_no", db::FieldType::Byte}, {"grp_no", db::FieldType::Integer}, {"type", db::FieldType::Byte}},
                groups);
}

void EngineTest::setWaitingEntries(const std::vector<std::vector<db::Value>>& entries)
{
    std::vector<std::vector<db::Value>> rows;
    // The ring field is filled in as 0: {51, "Sales", 2, 1} becomes {51, "Sales", 0, 2, 1}.
    for (const auto& entry : entries)
        rows.push_back({entry[0], entry[1], 0, entry[2], entry[3]});
    createTable("824",
                {{"entry_no", db::FieldType::Integer},
                 {"name", db::FieldType::Text},
                 {"ring", db::FieldType::Byte},
                 {"wait_len", db::FieldType::Byte},
                 {"stn_disp", db::FieldType::Byte}},
                rows);
}

void EngineTest::layGrid(int rows, int cols, int fixedRows, int fixedCols)
{
    grid::GridModel& grid = sheet_.grdForm();
    grid.setRows(rows);
    grid.setCols(cols);
    grid.setFixedRows(fixedRows);
    grid.setFixedCols(fixedCols);
    // Clearing comes last, so a test has to write its cell texts after laying the grid.
    grid.Clear();
}

// Goes round the editor and its events: the old text and the new cell text are put where a
// finished edit would have left them, then the rules run.
void EngineTest::edit(int row, int col, const QString& before, const QString& after)
{
    gsCellTextBefore = before;
    sheet_.grdForm().setTextMatrix(row, col, after);
    ApplyAfterEditRules(sheet_, sheet_.MmcNumber(), row, col);
}

// To be called once per test, since a second call would connect the handlers again and run them
// twice per event. The key travels by reference, so what a handler writes to it reaches the grid
// that sent the signal.
void EngineTest::connectGridEvents()
{
    using grid::GridModel;
    TestSheet* sheet = &sheet_;
    GridModel* form = &sheet_.grdForm();
    QObject::connect(form, &GridModel::EnterCell, form, [sheet] { grdForm_CellEntered(*sheet); });
    QObject::connect(form, &GridModel::RowColChange, form, [sheet] { grdForm_CurrentCellChanged(*sheet); });
    QObject::connect(form, &GridModel::Click, form, [sheet] { grdForm_CellActivated(*sheet); });
    QObject::connect(form, &GridModel::KeyDown, form, [sheet](int& key, int shift) { grdForm_KeyDown(*sheet, key, shift); });
    // The cancel flag is not passed on, so this handler cannot stop the edit from starting.
    QObject::connect(form, &GridModel::BeforeEdit, form, [sheet](int row, int col, bool&) { grdForm_BeforeEdit(*sheet, row, col); });
    QObject::connect(form, &GridModel::KeyPressEdit, form,
                     [sheet](int row, int col, int& key) { grdForm_KeyPressEdit(*sheet, row, col, key); });
    QObject::connect(form, &GridModel::AfterEdit, form, [sheet](int row, int col) { grdForm_AfterEdit(*sheet, row, col); });
    GridModel* toll = &sheet_.grdToll();
    QObject::connect(toll, &GridModel::EnterCell, toll, [sheet] { grdToll_CellEntered(*sheet); });
    QObject::connect(toll, &GridModel::KeyDown, toll, [sheet](int& key, int shift) { grdToll_KeyDown(*sheet, key, shift); });
    QObject::connect(toll, &GridModel::BeforeEdit, toll, [sheet](int row, int col, bool&) { grdToll_BeforeEdit(*sheet, row, col); });
    QObject::connect(toll, &GridModel::KeyPressEdit, toll,
                     [sheet](int row, int col, int& key) { grdToll_KeyPressEdit(*sheet, row, col, key); });
    QObject::connect(toll, &GridModel::AfterEdit, toll, [sheet](int row, int col) { grdToll_AfterEdit(*sheet, row, col); });
}

QString EngineTest::T(int id)
{
    return LoadTitleString(std::int16_t(id));
}

QStringList EngineTest::promptTexts() const
{
    QStringList texts;
    for (const dialogs::Prompt& prompt : script_->prompts())
        texts << prompt.text;
    return texts;
}

// The zero timer fires inside the event loop of the modal list, so the call must come before the
// action that opens it. If no list opens, the timer reports a failure at the next event
// processing. `offered` is written then and has to live that long.
void answerChoiceList(const QString& entry, QStringList* offered)
{
    QTimer::singleShot(0, [entry, offered] {
        auto* window = qobject_cast<frmCellSelection*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no choice list is open";
            return;
        }
        QListWidget* list = window->lstCellItem;
        for (int i = 0; offered && i < list->count(); ++i)
            offered->append(list->item(i)->text());
        if (entry.isEmpty()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            QApplication::sendEvent(list, &escape);
            return;
        }
        const auto found = list->findItems(entry, Qt::MatchExactly);
        if (found.isEmpty()) {
            ADD_FAILURE() << "the choice list does not offer " << entry.toStdString();
            // Without closing the window here its modal loop would go on and the test would hang.
            window->close();
            return;
        }
        list->setCurrentItem(found.front());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(list, &enter);
    });
}
