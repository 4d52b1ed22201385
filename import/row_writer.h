#pragma once
// The row writer behind Create of the import window: walks the imported rows in grid order
// and writes them into the table of the chosen MMC of the configuration database, looking
// stations up in the dial number plan and asking before it replaces stored values.
//
// One run is one transaction on gdbWork: a failure rolls back every row of the run and
// reaches the caller, which tells the user.

#include <QString>

#include <cstdint>

// What the writer reads of the import window, and the question it asks through it.
class ImportRows {
public:
    virtual ~ImportRows() = default;
    // Rows of the imported grid, its header row included (data rows are 1 .. count - 1).
    virtual int importedRowCount() const = 0;
    // The cell that feeds field row `field` (from 1) in data row `row`; "" for a field that
    // has no column.
    virtual QString fieldCell(int row, int field) const = 0;
    // The name of a field row as the field map shows it.
    virtual QString fieldName(int field) const = 0;
    // 0 tenant 1, 1 tenant 2.
    virtual int tenantIndex() const = 0;
    // Asks about the subject and waits for the answer (an OverwriteAnswer). A question that
    // cannot be answered for all rows leaves that choice out.
    virtual std::uint8_t askOverwrite(const QString& subject, bool allRowsOffered = true) = 0;
};

enum OverwriteAnswer : std::uint8_t { kAnswerNo = 0, kAnswerYes = 1, kAnswerNoToAll = 2, kAnswerYesToAll = 3 };

// Writes the rows into the table of `mmc`. An MMC without a rule writes nothing. Result: the
// rows left out because they would have added an entry to a list that is full.
int WriteImportedRows(std::int16_t mmc, ImportRows& rows);
