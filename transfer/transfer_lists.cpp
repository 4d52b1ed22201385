/*
 * Turns the chosen menu entries into the ordered message ids of a bulk transfer. Both list
 * functions start a ListBuilder from a fixed head, pass over ineligible entries, and for the rest
 * put companion ids first, then let a shared group place the entry's own id, adding it plainly
 * when no group takes it. The order of the entries therefore decides where a shared table lands.
 * Only the upload can stop early, at MMC 845, where callbacks supply the file's WBS type and the
 * user's decision; the last two functions have the signatures those callbacks need.
 */
#include "transfer/transfer_lists.h"

#include "core/dialogs.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <algorithm>
#include <initializer_list>

std::vector<std::int16_t> gaTransferList;
std::int16_t gbVerifyAfterUpload = 0;

namespace {

constexpr std::uint8_t kChosen = 255;
constexpr std::uint8_t kOptionGroup = 7;   // the MMCs that need system option 5

// The head goes into the list even when no entry is eligible.
constexpr std::initializer_list<std::int16_t> kUploadHead = {154, 145, 144, 118, 141, 18};
constexpr std::initializer_list<std::int16_t> kDownloadHead = {145, 144, 118, 130, 141, 18};

constexpr std::int16_t kWlanMmc = 845;
constexpr std::uint8_t kWbsType2 = 2;
const std::vector<std::int16_t> kWlanIdsOfType2 = {155, 156, 158, 159};
const std::vector<std::int16_t> kWlanIds = {155, 156, 157, 158, 159};

constexpr std::int16_t kTextWbsTitle = 9338;
constexpr std::int16_t kTextWbsDiffers = 9339;
constexpr std::int16_t kTextUploadWithout845 = 9340;

bool isOneOf(std::int16_t mmc, const std::vector<std::int16_t>& numbers)
{
    return std::find(numbers.begin(), numbers.end(), mmc) != numbers.end();
}

// A table that several MMCs' tables need, sent or requested once per list: before (or after)
// the first of its MMCs; an earlier MMC of `blockers` only keeps it from coming at all.
struct SharedTable {
    std::vector<std::int16_t> members;
    std::vector<std::int16_t> blockers;
    std::vector<std::int16_t> ids;
    bool beforeMember;

    bool involves(std::int16_t mmc) const { return isOneOf(mmc, members) || isOneOf(mmc, blockers); }
};

// MMCs whose own table always travels with another one, right before it.
struct Companion {
    std::int16_t mmc;
    std::int16_t id;
};

const SharedTable kUploadShared[] = {
    {{105, 705}, {}, {111}, true},
    {{308, 309, 408}, {}, {122, 189}, true},
};
// Nothing removes duplicates: 806 adds 145 again although the upload head already holds it.
constexpr Companion kUploadCompanions[] = {{425, 71}, {722, 117}, {750, 241}, {806, 145}};

// With 301 first, 18 follows its own id; with 217 before 301, 18 is not added by this group at
// all.
const SharedTable kDownloadShared[] = {
    {{301, 310}, {217}, {18}, false},
    {{416}, {411}, {57}, false},
    {{607, 741}, {601}, {163}, false},
};
constexpr Companion kDownloadCompanions[] = {{750, 241}, {840, 154}};

class ListBuilder {
public:
    explicit ListBuilder(std::initializer_list<std::int16_t> head)
        : list_(head)
    {
    }

    void add(std::int16_t id) { list_.push_back(id); }
    void add(const std::vector<std::int16_t>& ids) { list_.insert(list_.end(), ids.begin(), ids.end()); }

    void addCompanion(std::int16_t mmc, const Companion* first, const Companion* last)
    {
        // The scan runs on after a match, so an MMC with two rows would bring both ids.
        for (const Companion* c = first; c != last; ++c) {
            if (c->mmc == mmc)
                add(c->id);
        }
    }

    // Adds `own` with the shared table of its group placed around it; true when a group took it.
    template <std::size_t N>
    bool addWithShared(std::int16_t mmc, std::int16_t own, const SharedTable (&groups)[N])
    {
        // The first group that involves the MMC takes it, so an MMC listed in two groups would be
        // served by the first only.
        for (const SharedTable& group : groups) {
            if (!group.involves(mmc))
                continue;
            // Uploading 308 and then 309 puts 122 and 189 before the id of 308; at 309 the earlier
            // 308 is found, so only its own id is added.
            const bool brings = isOneOf(mmc, group.members) &&
                                std::none_of(seen_.begin(), seen_.end(),
                                             [&group](std::int16_t earlier) { return group.involves(earlier); });
            if (brings && group.beforeMember)
                add(group.ids);
            add(own);
            if (brings && !group.beforeMember)
                add(group.ids);
            // Recorded only after the test above, or the MMC would find itself and never bring the
            // table. Blockers are recorded too, which is how they hold it back later.
            seen_.push_back(mmc);
            return true;
        }
        // Nothing was added here, so the caller must add the entry's own id.
        return false;
    }

    // Moves the list out, so it has to be the last call on the builder.
    std::vector<std::int16_t> take() { return std::move(list_); }

private:
    std::vector<std::int16_t> list_;
    std::vector<std::int16_t> seen_;
};

} // namespace

int GroupKeyOf(const QString& text)
{
    // Cutting first keeps the number to three digits: "4251" gives 425, "75 A" gives 75 and "7A5"
    // gives 7.
    const QString start = text.left(3);
    int digits = 0;
    while (digits < start.size() && start.at(digits).isDigit())
        ++digits;
    return digits == 0 ? 0 : start.left(digits).toInt();
}

bool IsEligibleEntry(const TMenuItem& entry, std::int16_t systemOption5)
{
    // Only the exact value 255 counts as chosen; any other non-zero value does not.
    return entry.Checked == kChosen && !(entry.MmcGroup == kOptionGroup && systemOption5 == 0);
}

bool BuildUploadList(const std::vector<TMenuItem>& entries, std::int16_t systemOption5, std::uint8_t systemWbsType,
                     const WbsCheck& wbs, std::vector<std::int16_t>& list)
{
    ListBuilder builder(kUploadHead);
    for (const TMenuItem& entry : entries) {
        if (!IsEligibleEntry(entry, systemOption5))
            continue;
        if (entry.MmcNo != kWlanMmc) {
            builder.addCompanion(entry.MmcNo, std::begin(kUploadCompanions), std::end(kUploadCompanions));
            if (!builder.addWithShared(entry.MmcNo, entry.MsgId, kUploadShared))
                builder.add(entry.MsgId);
            continue;
        }
        // Without a callback the type counts as -1, and 845 is then left out with no question
        // asked.
        const int fileWbsType = wbs.fileWbsType ? wbs.fileWbsType() : -1;
        if (fileWbsType < 0)
            continue;
        if (fileWbsType == systemWbsType) {
            // The entry's own MsgId is not used here; the fixed set stands in for it.
            builder.add(systemWbsType == kWbsType2 ? kWlanIdsOfType2 : kWlanIds);
            continue;
        }
        // A missing callback counts as a refusal and abandons the upload.
        if (!wbs.uploadWithout845 || !wbs.uploadWithout845()) {
            list = builder.take();
            return false;
        }
    }
    list = builder.take();
    return true;
}

std::vector<std::int16_t> BuildDownloadList(const std::vector<TMenuItem>& entries, std::int16_t systemOption5,
                                            std::uint8_t systemWbsType)
{
    ListBuilder builder(kDownloadHead);
    for (const TMenuItem& entry : entries) {
        if (!IsEligibleEntry(entry, systemOption5))
            continue;
        builder.addCompanion(entry.MmcNo, std::begin(kDownloadCompanions), std::end(kDownloadCompanions));
        if (builder.addWithShared(entry.MmcNo, entry.MsgId, kDownloadShared))
            continue;
        builder.add(entry.MsgId);
        // The entry's own id is already in the list, and these follow it; type 2 goes without 157.
        if (entry.MmcNo == kWlanMmc)
            builder.add(systemWbsType == kWbsType2 ? std::vector<std::int16_t>{156, 158, 159}
                                                    : std::vector<std::int16_t>{156, 157, 158, 159});
    }
    return builder.take();
}

int ReadFileWbsType()
{
    gsSql = QStringLiteral("SELECT * FROM 845 WHERE item_no = 0 and wbs_no = 0");
    auto record = gdbWork->openRecordset(gsSql);
    int type = -1;
    // The eof test must come first, since a field can only be read from a current record.
    if (!record->eof() && !record->field(56).isNull())
        type = int(record->field(56).toLong());
    record->close();
    return type;
}

bool AskUploadWithout845()
{
    const QString prompt = LoadTitleString(kTextWbsDiffers) + QLatin1Char('\n') + LoadTitleString(kTextUploadWithout845);
    // Any reply but Yes returns false, which BuildUploadList takes as abandoning the whole
    // transfer.
    return dialogs::msgBox(prompt, dialogs::YesNo | dialogs::Question | dialogs::DefaultButton2,
                           LoadTitleString(kTextWbsTitle)) == dialogs::Yes;
}
