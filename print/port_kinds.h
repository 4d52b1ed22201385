#pragma once
// The port_info rows of cabinets 200 on, open for one layout run: the layout of MMC 724 picks its
// fields by the kind value (the device) of the sheet's port group.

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

    // The kind value of the first row of the port group `group` (as the page list shows it);
    // none when no row names it.
    std::optional<std::int16_t> KindOf(const QString& group);

private:
    std::unique_ptr<db::Recordset> rows_;
};
