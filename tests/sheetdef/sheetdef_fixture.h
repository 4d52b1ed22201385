#pragma once
// Copies of the built definitions database and configuration template in a temporary
// folder, open as gdbSheetInfo and gdbWork, with the shell's defaults for country, system,
// version and language. Tests add rows of their own on top.

#include "db/db.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using FieldValues = std::vector<std::pair<QString, db::Value>>;

class SheetdefTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file in the test's folder.
    QString pathOf(const QString& name) const;
    // Copies a file of the built DB_100D folder into the test's folder.
    QString copyBuiltFile(const QString& builtName, const QString& copyName) const;

    // Appends one row, fields by name.
    static void addRow(db::Database& database, const QString& table, const FieldValues& fields);

    QTemporaryDir dir_;
};

// Masks for rows a test adds: every country; system 39 alone; versions 100 to 175.
QString allCountries();
QString systemMaskFor(int systemId, int length = 64);
inline const QString kFullVersionRange = QStringLiteral("  100  175");
