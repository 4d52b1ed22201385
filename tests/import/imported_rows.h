#pragma once
// The import window as the row writer sees it: data rows of cells by field row, the field
// names of the map, the tenant and the user's answers to the questions, in order. A question
// without a queued answer fails the test.

#include "import/row_writer.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

class ImportedRows : public ImportRows {
public:
    std::vector<QStringList> cells;
    QStringList names = {QStringLiteral(" Station "), QStringLiteral("Name")};
    int tenant = 0;
    std::deque<std::uint8_t> answers;
    QStringList asked;
    std::vector<bool> allRowsOffered;

    int importedRowCount() const override { return int(cells.size()) + 1; }
    QString fieldCell(int row, int field) const override
    {
        const QStringList& cellsOfRow = cells.at(std::size_t(row - 1));
        return field <= cellsOfRow.size() ? cellsOfRow[field - 1] : QString();
    }
    QString fieldName(int field) const override { return field <= names.size() ? names[field - 1] : QString(); }
    int tenantIndex() const override { return tenant; }
    std::uint8_t askOverwrite(const QString& subject, bool offered) override
    {
        asked << subject;
        allRowsOffered.push_back(offered);
        if (answers.empty()) {
            ADD_FAILURE() << "an unexpected question: " << subject.toStdString();
            return kAnswerNo;
        }
        const std::uint8_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
