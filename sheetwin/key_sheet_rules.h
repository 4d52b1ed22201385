#pragma once
// The programmable keys of the key sheets (MMC 722 for a station, 723 for a keyset): the key
// names are the item_info rows of MMC 7223 with an id below 320, the id being the key's kind.
// Keys of the value kinds (and of kinds 200 to 203) take a value in column 2 and may stand on
// several rows; every other key stands on one row only.

#include "db/db.h"

#include <QString>

#include <memory>

inline constexpr int kNoKeyKind = 255;

// The key-name rows: "SELECT * FROM item_info WHERE (mmc_no = 7223 and id < 320)".
std::unique_ptr<db::Recordset> OpenKeyNames();
// The kind of the first applicable row of that name in open key-name rows; kNoKeyKind when
// there is none.
int KeyKindOfName(db::Recordset& keys, const QString& name);
bool KeyKindTakesValue(int kind);
