/*
 * Finds the rule of an MMC, opens its target table with tables 724 and 606 inside one transaction,
 * and lets the rule walk the imported rows. The rule works on one ImportRun, which carries the
 * recordsets, the latest overwrite answer and the tally from row to row. The shared helpers look
 * up stations, check keys and settle overwrites; one that rejects a row has already counted it, so
 * its caller just moves on to the next row.
 */
#include "import/row_writer.h"

#include "core/vb.h"
#include "import/import_run.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kStationTextLength = 11;

struct ImportRule {
    std::int16_t mmc;
    std::function<void(ImportRun&)> write;
};

const std::vector<ImportRule>& importRules()
{
    static const std::vector<ImportRule> rules = {
        {104, WriteStationTexts},
        {105, WriteStationSpeedDials},
        {404, WriteStationTexts},
        {405, WriteStationTexts},
        {705, WriteSystemSpeedDials},
        {707, WriteCodeList},
        {708, WriteCodeList},
        {714, WriteEntryTable},
        {728, WriteNumberList},
    };
    return rules;
}

// Null for an MMC without a rule. The pointer stays valid because the table is a static that is
// never changed.
const ImportRule* ruleOf(std::int16_t mmc)
{
    for (const ImportRule& rule : importRules()) {
        if (rule.mmc == mmc)
            return &rule;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<db::Recordset> OpenImportQuery(db::Database& database, const QString& sql)
{
    // Set before the open, so gsSql still names the statement when opening it throws.
    gsSql = sql;
    return database.openRecordset(gsSql);
}

std::vector<int> ImportLineTypes(int mmc)
{
    const auto types = OpenImportQuery(*gdbSheetInfo, QStringLiteral("SELECT * FROM LineType WHERE mmc_no = %1").arg(mmc));
    const int count = int(types->field(1).toLong());
    // Field 1 gives the number of types and the types start at field 2, so the count is held to
    // the fields that exist: a count of 5 in a record of 6 fields reads 4.
    const int listed = std::max(0, std::min(count, types->fieldCount() - 2));
    std::vector<int> devices;
    for (int i = 0; i < listed; ++i) {
        const db::Value device = types->field(2 + i);
        if (!device.isNull())
            devices.push_back(int(device.toLong()));
    }
    return devices;
}

QString TrimmedCell(const ImportRun& run, int row, int field)
{
    return vb::Trim(run.rows.fieldCell(row, field));
}

int ImportTally::skippedRows() const
{
    int rows = 0;
    for (const int count : skipped)
        rows += count;
    return rows;
}

void SkipRow(ImportRun& run, SkipReason reason)
{
    // The reason's value is the index, so kSkipReasons has to grow with the enum.
    ++run.tally.skipped[std::size_t(reason)];
}

// Counts texts, not rows: a row with two texts that are too long adds 2.
QString CutToField(ImportRun& run, const QString& text, int length)
{
    const QString cut = vb::Left(text, length);
    if (cut.size() < text.size())
        ++run.tally.textsCut;
    return cut;
}

db::Value TextOrNull(ImportRun& run, const QString& trimmed, int length)
{
    return trimmed.isEmpty() ? db::Value() : db::Value(CutToField(run, trimmed, length));
}

std::optional<QString> NumericKey(ImportRun& run, const QString& cell)
{
    const QString key = vb::Trim(cell);
    // Tested before the numeric test, so an empty cell counts as Blank and not as NotANumber.
    if (key.isEmpty()) {
        SkipRow(run, SkipReason::Blank);
        return std::nullopt;
    }
    if (!vb::IsNumeric(cell)) {
        SkipRow(run, SkipReason::NotANumber);
        return std::nullopt;
    }
    return key;
}

// On success the plan stays on the station's record, from which callers read the port (field 0)
// and the device type (field 1). Tenant index 1 searches tenant2_no.
bool FindTenantStation(ImportRun& run, const QString& station)
{
    if (station.isEmpty())
        return false;
    run.plan.findFirst(QStringLiteral("tenant%1_no = %2").arg(run.rows.tenantIndex() + 1).arg(db::quote(station)));
    return !run.plan.noMatch();
}

std::optional<int> ImportStationPort(ImportRun& run, int row, const std::vector<int>& devices)
{
    const std::optional<QString> key = NumericKey(run, run.rows.fieldCell(row, 1));
    if (!key)
        return std::nullopt;
    if (!FindTenantStation(run, *key)) {
        SkipRow(run, SkipReason::UnknownStation);
        return std::nullopt;
    }
    const int device = int(run.plan.field(1).toLong());
    // With an empty device list every station the plan knows is skipped here.
    if (std::find(devices.begin(), devices.end(), device) == devices.end()) {
        SkipRow(run, SkipReason::DeviceNotTaken);
        return std::nullopt;
    }
    return int(run.plan.field(0).toLong());
}

bool MayOverwrite(ImportRun& run, bool withoutQuestion, const QString& question)
{
    if (run.answer == kAnswerYesToAll)
        return true;
    // Tested before withoutQuestion, so after this answer even a row that needs no question is
    // kept and counted.
    if (run.answer == kAnswerNoToAll) {
        SkipRow(run, SkipReason::KeptStored);
        return false;
    }
    if (withoutQuestion)
        return true;
    // Kept in the run: an answer for all rows settles the later calls, while a plain yes or no is
    // replaced by the next question.
    run.answer = run.rows.askOverwrite(question);
    const bool replaced = run.answer == kAnswerYes || run.answer == kAnswerYesToAll;
    if (!replaced)
        SkipRow(run, SkipReason::KeptStored);
    return replaced;
}

// 104, 404, 405: one text per station (field row 1 the station, field row 2 its text).
void WriteStationTexts(ImportRun& run)
{
    const std::vector<int> devices = ImportLineTypes(run.mmc);
    const int rowCount = run.rows.importedRowCount();
    for (int row = 1; row < rowCount; ++row) {
        const std::optional<int> port = ImportStationPort(run, row, devices);
        if (!port)
            continue;
        const QString text = TrimmedCell(run, row, 2);
        run.target.findFirst(QStringLiteral("port_no =%1").arg(*port));
        if (run.target.noMatch()) {
            run.target.addNew();
            run.target.setField(0, *port);
        } else {
            const db::Value stored = run.target.field(1);
            // A record without a text is filled without asking MayOverwrite, whatever was answered
            // before.
            if (!stored.isNull() && !stored.toText().isEmpty()) {
                const QString question = vb::Trim(run.rows.fieldName(1)) + QStringLiteral(" : ") + TrimmedCell(run, row, 1);
                if (!MayOverwrite(run, vb::Trim(stored.toText()) == text, question))
                    continue;
            }
            // Editing starts only once the overwrite is settled, so a declined row leaves no edit
            // open.
            run.target.edit();
        }
        // An empty cell stores Null and so clears a stored text once the overwrite is allowed.
        run.target.setField(1, TextOrNull(run, text, kStationTextLength));
        run.target.update();
        ++run.tally.written;
    }
}

ImportTally WriteImportedRows(std::int16_t mmc, ImportRows& rows)
{
    // Looked up first, so an MMC without a rule opens no transaction and returns an empty tally.
    const ImportRule* rule = ruleOf(mmc);
    if (!rule)
        return {};
    db::Database& work = *gdbWork;
    work.beginTrans();
    try {
        const auto target = OpenImportQuery(work, QStringLiteral("SELECT * FROM %1").arg(mmc));
        const auto plan = OpenImportQuery(work, QStringLiteral("SELECT * FROM 724"));
        const auto sizes = OpenImportQuery(work, QStringLiteral("SELECT * FROM 606"));
        // The run only refers to the recordsets, which the pointers above own. Answer and tally
        // start from their defaults, so no answer carries over from an earlier run.
        ImportRun run{mmc, rows, *target, *plan, *sizes};
        rule->write(run);
        work.commitTrans();
        return run.tally;
    } catch (...) {
        // The recordsets are already destroyed here, as leaving the try block ends their scope
        // before the rollback.
        work.rollback();
        throw;
    }
}
