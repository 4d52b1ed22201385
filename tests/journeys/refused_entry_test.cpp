// An entry the sheet refuses changes nothing: the cell keeps its value, and leaving the sheet
// asks no save question, so no answer can write the shown rows into a table the technician
// never changed. An accepted entry still asks.

#include "journey.h"

#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetwin/edit_validators.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/save_question.h"

#include <QGuiApplication>
#include <QClipboard>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kCallLimitCol = 2;   // MMC 503: 1 to 9, the fixture's table is empty (default 2)
constexpr int kDisplayTimeCol = 7; // MMC 120: 1 to 99 or "No Limit"; anything else goes back

enum class Entry { Typed, Pasted };
// How the refusal is told: the range message of 1 to 9, the message of a refused key (a
// pasted value passes the key filter), or not at all (the old value silently put back).
enum class Told { Range, RefusedKey, Silently };

struct RefusedEntry {
    const char* name;
    int mmc;
    int col;
    Entry entry;
    QString value;
    Told told;
};

void PrintTo(const RefusedEntry& entry, std::ostream* out)
{
    *out << entry.name;
}

const RefusedEntry kRefusedEntries[] = {
    {"PastedOutOfRange", 503, kCallLimitCol, Entry::Pasted, QStringLiteral("0"), Told::Range},
    {"PastedTooLong", 503, kCallLimitCol, Entry::Pasted, QStringLiteral("12"), Told::RefusedKey},
    {"TypedOutOfRange", 503, kCallLimitCol, Entry::Typed, QStringLiteral("0"), Told::Range},
    {"TypedAndPutBack", 120, kDisplayTimeCol, Entry::Typed, QStringLiteral("0"), Told::Silently},
};

class RefusedEntryJourney : public JourneyTest, public ::testing::WithParamInterface<RefusedEntry> {
protected:
    void enter(frmChild& sheet, const RefusedEntry& entry)
    {
        if (entry.entry == Entry::Typed) {
            typeInCell(sheet, 1, entry.col, entry.value);
            return;
        }
        QGuiApplication::clipboard()->setText(entry.value);   // copied from elsewhere
        reachCell(sheet, 1, entry.col);
        press(Qt::Key_V, Qt::ControlModifier);
    }

    static std::vector<ExpectedMessage> messagesOf(Told told)
    {
        switch (told) {
        case Told::Range: return {{.text = RangeMessage(1, 9), .title = text(sheetwin_text::kRangeTitle)}};
        case Told::RefusedKey: return {{.text = text(sheetwin_text::kKeyRefused)}};
        case Told::Silently: break;
        }
        return {};
    }
};

TEST_P(RefusedEntryJourney, KeepsTheCellAndLeavingAsksNothing)
{
    const RefusedEntry& entry = GetParam();
    startOnScreen(1600);   // the far columns of MMC 120 on the screen
    frmChild& sheet = openSheetByKeys(entry.mmc);
    const QString before = cell(sheet, 1, entry.col);
    const auto storedBefore = recordsOfSavedFile(QStringLiteral("SELECT * FROM %1").arg(entry.mmc));

    const std::vector<ExpectedMessage> told = messagesOf(entry.told);
    dialogs::Script user;
    for (std::size_t i = 0; i < told.size(); ++i)
        user.answer(dialogs::OK);
    user.answer(dialogs::No);   // for a save question, which must not come
    enter(sheet, entry);
    EXPECT_EQ(cell(sheet, 1, entry.col), before);

    openSheetByKeys(104);
    ASSERT_EQ(user.prompts().size(), told.size()) << "no save question after the refusal";
    for (std::size_t i = 0; i < told.size(); ++i)
        EXPECT_THAT(user.prompts()[i], IsMessage(told[i]));
    EXPECT_EQ(recordsOfSavedFile(QStringLiteral("SELECT * FROM %1").arg(entry.mmc)), storedBefore);
}

INSTANTIATE_TEST_SUITE_P(Entries, RefusedEntryJourney, ::testing::ValuesIn(kRefusedEntries),
                         [](const auto& info) { return std::string(info.param.name); });

class LeavingSheetJourney : public JourneyTest {};

// The same cell takes a value in range: then leaving asks, and No keeps the table as it was.
TEST_F(LeavingSheetJourney, AnAcceptedEntryStillAsks)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(503);
    typeInCell(sheet, 1, kCallLimitCol, QStringLiteral("5"));
    EXPECT_EQ(cell(sheet, 1, kCallLimitCol), "5");

    dialogs::Script user;
    user.answer(dialogs::No);
    openSheetByKeys(104);
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(kSaveQuestion)})));
    EXPECT_THAT(recordsOfSavedFile(QStringLiteral("SELECT * FROM 503")), IsEmpty());
}

// Cut of a cell that is empty already changes nothing either.
TEST_F(LeavingSheetJourney, CuttingAnEmptyCellAsksNothing)
{
    startOnFixture();
    frmChild& names = openSheetByKeys(104);
    int empty = 1;
    while (empty < names.grdForm().Rows() && !cell(names, empty, 2).isEmpty())
        ++empty;
    ASSERT_LT(empty, names.grdForm().Rows()) << "a station without a name";
    reachCell(names, empty, 2);
    press(Qt::Key_X, Qt::ControlModifier);

    dialogs::Script user;
    user.answer(dialogs::No);   // for a save question, which must not come
    openSheetByKeys(503);
    EXPECT_THAT(user.prompts(), IsEmpty());
}

} // namespace
