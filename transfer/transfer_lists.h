#pragma once
// The transfer lists of a bulk transfer: the message ids an upload sends or a download
// requests, one after the other, built from the MMCs chosen in the selection window. Every
// list opens with a fixed head; some MMCs bring the tables they depend on along.

#include "sheetdef/menu_items.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The list of the last bulk transfer (an id may stand in it more than once), and whether an
// upload is verified afterwards (-1 yes).
extern std::vector<std::int16_t> gaTransferList;
extern std::int16_t gbVerifyAfterUpload;

// The number that the first three characters of an entry's text begin with (MMC 4251 has
// key 425); 0 when they begin with no digit.
int GroupKeyOf(const QString& text);

// Whether an entry goes into a list: chosen, and not of tree group 7 without system option 5.
bool IsEligibleEntry(const TMenuItem& entry, std::int16_t systemOption5);

// What the upload of MMC 845 asks, only when 845 is chosen: the file's WBS type (-1: no
// record, or Null), and when it differs from the system's, the user (true: upload the rest
// without 845).
struct WbsCheck {
    std::function<int()> fileWbsType;
    std::function<bool()> uploadWithout845;
};

// The upload list of the eligible entries in their order; false when the user abandoned the
// transfer at the WBS question (the list then holds what was built so far).
bool BuildUploadList(const std::vector<TMenuItem>& entries, std::int16_t systemOption5, std::uint8_t systemWbsType,
                     const WbsCheck& wbs, std::vector<std::int16_t>& list);
std::vector<std::int16_t> BuildDownloadList(const std::vector<TMenuItem>& entries, std::int16_t systemOption5,
                                            std::uint8_t systemWbsType);

// The WBS type of the file behind gdbWork as the upload rule reads it (field 56 of the 845
// record of item 0, WBS 0); -1 without that record or when the field is Null. Database errors
// reach the caller.
int ReadFileWbsType();
// The question of a differing WBS type (texts 9339, 9340, title 9338; No preselected).
bool AskUploadWithout845();
