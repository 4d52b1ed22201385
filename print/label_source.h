#pragma once
// The label sources of a layout on the definitions database: the code texts (item_select) or
// the heading texts (mmc_text) of an MMC, opened when the layout starts and closed when it ends.
// Layouts reach the heading texts through their HeadingLabels (print/text_layout.h) only.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <memory>

class LabelSource {
public:
    enum Table { CodeTexts, HeadingTexts };

    LabelSource(Table table, std::int16_t mmc);
    ~LabelSource();
    LabelSource(const LabelSource&) = delete;
    LabelSource& operator=(const LabelSource&) = delete;

    // The text of a code (or text id) in the current language; empty when there is none.
    QString Text(std::int16_t code);

private:
    std::unique_ptr<db::Recordset> rows_;
};
