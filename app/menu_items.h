#pragma once
// The MMC item list: the sheets that exist for the current database, as the tree, the sheet
// windows and the selection lists see them.

#include <QString>

#include <cstdint>
#include <vector>

struct TMenuItem {
    std::int16_t Index = 0;      // position in its list; the number part of its tree node key
    std::int16_t MsgId = 0;      // message id of the MMC's table on the link
    std::int16_t MmcNo = 0;
    std::uint8_t MmcGroup = 0;   // functional group 1-8 (6: on-line only)
    QString Text;                // in the current language
    std::uint8_t Checked = 0;    // 255 chosen
};

// The global list of the current database (kind 1); replaced whenever a database becomes
// current, kept when it is closed.
extern std::vector<TMenuItem> gaMenuItems;
