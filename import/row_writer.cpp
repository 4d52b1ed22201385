#include "import/row_writer.h"

#include "core/vb.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kStationTextLength = 11;

// The recordsets and the answer of one run.
struct ImportRun {
    std::int16_t mmc;
    ImportRows& rows;
    db::Recordset& target;
    db::Recordset& plan;
    db::Recordset& sizes;
    std::uint8_t answer = kAnswerNo;
};

std::unique_ptr<db::Recordset> openQuery(db::Database& database, const QString& sql)
{
    gsSql = sql;
    return database.openRecordset(gsSql);
}

// The device types of the MMC's first LineType record; a query without a record fails.
std::vector<int> lineTypesOf(int mmc)
{
    const auto types = openQuery(*gdbSheetInfo, QStringLiteral("SELECT * FROM LineType WHERE mmc_no = %1").arg(mmc));
    const int count = int(types->field(1).toLong());
    const int listed = std::max(0, std::min(count, types->fieldCount() - 2));
    std::vector<int> devices;
    for (int i = 0; i < listed; ++i) {
        const db::Value device = types->field(2 + i);
        if (!device.isNull())
            devices.push_back(int(device.toLong()));
    }
    return devices;
}

// The port of the row's station: a numeric key cell that the plan knows for the chosen tenant,
// on a device the MMC takes. Nothing when the row is to be skipped.
std::optional<int> stationPort(ImportRun& run, int row, const std::vector<int>& devices)
{
    const QString cell = run.rows.fieldCell(row, 1);
    const QString key = vb::Trim(cell);
    if (!vb::IsNumeric(cell) || key.isEmpty())
        return std::nullopt;
    run.plan.findFirst(QStringLiteral("tenant%1_no = %2").arg(run.rows.tenantIndex() + 1).arg(db::quote(key)));
    if (run.plan.noMatch())
        return std::nullopt;
    const int device = int(run.plan.field(1).toLong());
    if (std::find(devices.begin(), devices.end(), device) == devices.end())
        return std::nullopt;
    return int(run.plan.field(0).toLong());
}

// Whether a stored record may be replaced: by an answer for all rows, because the values are
// equal, or by the user's answer to the question.
bool mayOverwrite(ImportRun& run, bool storedEqual, const QString& question)
{
    if (run.answer == kAnswerYesToAll)
        return true;
    if (run.answer == kAnswerNoToAll)
        return false;
    if (storedEqual)
        return true;
    run.answer = run.rows.askOverwrite(question);
    return run.answer == kAnswerYes || run.answer == kAnswerYesToAll;
}

// 104, 404, 405: one text per station (field row 1 the station, field row 2 its text).
void writeStationTexts(ImportRun& run)
{
    const std::vector<int> devices = lineTypesOf(run.mmc);
    const int rowCount = run.rows.importedRowCount();
    for (int row = 1; row < rowCount; ++row) {
        const std::optional<int> port = stationPort(run, row, devices);
        if (!port)
            continue;
        const QString text = vb::Trim(run.rows.fieldCell(row, 2));
        run.target.findFirst(QStringLiteral("port_no =%1").arg(*port));
        if (run.target.noMatch()) {
            run.target.addNew();
            run.target.setField(0, *port);
        } else {
            const db::Value stored = run.target.field(1);
            if (!stored.isNull() && !stored.toText().isEmpty()) {
                const QString question =
                    vb::Trim(run.rows.fieldName(1)) + QStringLiteral(" : ") + vb::Trim(run.rows.fieldCell(row, 1));
                if (!mayOverwrite(run, vb::Trim(stored.toText()) == text, question))
                    continue;
            }
            run.target.edit();
        }
        run.target.setField(1, text.isEmpty() ? db::Value() : db::Value(vb::Left(text, kStationTextLength)));
        run.target.update();
    }
}

struct ImportRule {
    std::int16_t mmc;
    std::function<void(ImportRun&)> write;
};

const std::vector<ImportRule>& importRules()
{
    static const std::vector<ImportRule> rules = {
        {104, writeStationTexts},
        {404, writeStationTexts},
        {405, writeStationTexts},
    };
    return rules;
}

const ImportRule* ruleOf(std::int16_t mmc)
{
    for (const ImportRule& rule : importRules()) {
        if (rule.mmc == mmc)
            return &rule;
    }
    return nullptr;
}

} // namespace

void WriteImportedRows(std::int16_t mmc, ImportRows& rows)
{
    const ImportRule* rule = ruleOf(mmc);
    if (!rule)
        return;
    db::Database& work = *gdbWork;
    work.beginTrans();
    try {
        const auto target = openQuery(work, QStringLiteral("SELECT * FROM %1").arg(mmc));
        const auto plan = openQuery(work, QStringLiteral("SELECT * FROM 724"));
        const auto sizes = openQuery(work, QStringLiteral("SELECT * FROM 606"));
        ImportRun run{mmc, rows, *target, *plan, *sizes};
        rule->write(run);
        work.commitTrans();
    } catch (...) {
        work.rollback();
        throw;
    }
}
