#pragma once
// The port_info rows of the systems of cabinets 200 on, open for one layout run: the layout of
// MMC 724 picks its fields by the kind value of the sheet's system.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class PortKinds {
public:
    PortKinds();
    ~PortKinds();
    PortKinds(const PortKinds&) = delete;
    PortKinds& operator=(const PortKinds&) = delete;

    // The kind value of the first row of `system`; none when no row names it.
    std::optional<std::int16_t> KindOf(const QString& system);

private:
    std::unique_ptr<db::Recordset> rows_;
};
