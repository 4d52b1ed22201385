/*
 * Maps each port to the absolute position of its first record; the positions hold only while the
 * recordset's rows and their order stay unchanged.
 */
#include "sheets/mmc840/port_records.h"

namespace {

constexpr int kPortField = 0;

}  // namespace

PortRecords::PortRecords(db::Recordset& table) : table_(table)
{
    if (table.eof())
        return;
    for (table.moveFirst(); !table.eof(); table.moveNext()) {
        const db::Value port = table.field(kPortField);
        // A repeated port keeps its first position.
        if (!port.isNull())
            positions_.try_emplace(std::int16_t(port.toLong()), table.absolutePosition());
    }
}

bool PortRecords::MoveTo(std::int16_t port)
{
    const auto found = positions_.find(port);
    if (found == positions_.end())
        return false;
    table_.setAbsolutePosition(found->second);
    return true;
}
