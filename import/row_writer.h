#pragma once
// The row writer behind Create of the import window: walks the imported rows in grid order
// and writes them into the table of the chosen MMC of the configuration database, looking
// stations up in the dial number plan and asking before it replaces stored values.
//
// One run is one transaction on gdbWork: a failure rolls back every row of the run and
// reaches the caller, which tells the user.

#include <QString>

#include <array>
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

// Why a rule left a row out.
enum class SkipReason : std::uint8_t {
    Blank,            // the key cell (field row 1) is empty
    NotANumber,       // the key cell is no number (no digits key for 714)
    UnknownStation,   // the tenant's plan has no such station
    DeviceNotTaken,   // the station's device type is not one the MMC takes
    OutsideList,      // a speed-dial number outside its list
    KeptStored,       // the user kept the stored values
    FullList,         // a new entry the full list cannot take
};
inline constexpr std::size_t kSkipReasons = 7;

// What a run did with the rows.
struct ImportTally {
    int written = 0;
    std::array<int, kSkipReasons> skipped{};   // by SkipReason
    int textsCut = 0;                           // texts cut to their field's length

    int skippedOf(SkipReason reason) const { return skipped[std::size_t(reason)]; }
    int skippedRows() const;
};

// Writes the rows into the table of `mmc`. An MMC without a rule writes nothing.
ImportTally WriteImportedRows(std::int16_t mmc, ImportRows& rows);
