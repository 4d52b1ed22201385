#pragma once
// Copies of the built definitions and template open as gdbSheetInfo and gdbWork, the shell's
// defaults for country, system and version, and helpers to add message-map rows and tables
// of a test's own.

#include "../common/unscripted_prompts.h"

#include "db/db.h"
#include "transfer/record_codec.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString copyBuiltFile(const QString& builtName, const QString& copyName) const;

    // A db_info row of every country, system and version (unless `version` narrows it).
    static void addMapRow(std::int16_t msgId, std::int16_t table, int fieldCount, int recordSize,
                          const std::vector<int>& widths, const QString& version = QStringLiteral("0000099999"));
    // Replaces a table of the work database with one of these fields.
    static void createWorkTable(const QString& name, const std::vector<db::FieldDef>& fields);
    static db::FieldDef byteField(const QString& name);
    static db::FieldDef integerField(const QString& name);
    static db::FieldDef textField(const QString& name, int size);

    static void addWorkRow(const QString& table, const std::vector<db::Value>& values);
    static void addRow(db::Database& database, const QString& table, const std::vector<db::Value>& values);
    // Every record of a table, fields in order.
    static std::vector<std::vector<db::Value>> rowsOf(db::Database& database, const QString& table);
    static std::vector<std::vector<db::Value>> workRows(const QString& table);

    // Puts `bytes` into the receive buffer and decodes them as msgId.
    static void receive(std::int16_t msgId, const std::vector<std::uint8_t>& bytes);

    QTemporaryDir dir_;
    std::optional<FailOnUnscriptedPrompts> unscripted_;
};

// Masks of every country and every system.
QString allOnes();

namespace db {
// Values in test messages: Null, numbers and texts as they read.
void PrintTo(const Value& value, std::ostream* os);
} // namespace db
