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

// Kinds of list: the bits of TREE_TEXT.flag a row needs to be taken.
enum MenuListKind : std::uint8_t {
    kMenuGlobal = 1,     // gaMenuItems: the tree
    kMenuPrint = 3,      // print to file
    kMenuUpload = 4,
    kMenuDownload = 8,
};

// The tree group of the items that exist only while on-line.
inline constexpr std::uint8_t kOnLineGroup = 6;

// The global list of the current database (kind 1); replaced whenever a database becomes
// current, kept when it is closed.
extern std::vector<TMenuItem> gaMenuItems;

// Replaces `list` with the applicable TREE_TEXT rows of the kind, ordered by the text of the
// current language. An ADMIN user's global list holds only the MMCs that table 802 of the
// configuration database opens to tenant 1; his other lists are copies of gaMenuItems. A list
// that takes no row holds one empty entry. Database errors reach the caller.
void BuildMenuItemList(std::uint8_t kind, std::vector<TMenuItem>& list);
