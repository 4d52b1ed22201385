// Mutated workbooks through the workbook layer: opening, the worksheet names and the cells of a
// range of every worksheet. Errors are expected; crashes and reads out of bounds are not.

#include "workbook/workbook.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/corv_workbook_fuzz_" + std::to_string(getpid()) + ".xls";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    try {
        const auto book = workbook::Workbook::open(QString::fromStdString(path));
        for (int position = 1; position <= book->sheetCount() && position <= 8; ++position) {
            const workbook::Worksheet sheet = book->sheet(book->sheetName(position));
            const workbook::Range range = sheet.range(QStringLiteral("A1"), QStringLiteral("H40"));
            for (int row = 1; row <= range.rowCount(); ++row) {
                for (int column = 1; column <= range.columnCount(); ++column)
                    (void)range.text(row, column).size();
            }
        }
    } catch (const workbook::Error&) {
    }
    return 0;
}
