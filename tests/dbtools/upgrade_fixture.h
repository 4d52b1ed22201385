#pragma once
// A program folder with both templates and the definitions open, and a configuration file at
// gsDbPath to upgrade: made from the version-1.00 template unless a test says otherwise.

#include "../app/shell_fixture.h"

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

namespace db {

// Failure messages show a value as the program would read it.
inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << (value.isNull() ? std::string("Null") : value.isText() ? '"' + value.toText().toStdString() + '"'
                                                                    : value.toText().toStdString());
}

} // namespace db

class UpgradeTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of a template at gsDbPath (the 1.00 one unless `latest` is -1).
    void makeFile(std::int16_t latest = 0);
    std::shared_ptr<db::Database> file() const;
    void execute(const QString& sql) const;
    // Every record of the table, in stored order, every field.
    std::vector<std::vector<db::Value>> records(const QString& table) const;
    // Adds a record whose fields are given from position 0 on; later fields stay unset.
    void addRecord(const QString& table, const std::vector<db::Value>& fields) const;
    // Every table with every record, to see that a run changed nothing.
    std::vector<std::pair<QString, std::vector<std::vector<db::Value>>>> snapshot() const;
    std::int16_t storedVersion() const;

    // The conversion log as bytes, with the date and time of header line 4 masked.
    static QByteArray conversionLog();
};
