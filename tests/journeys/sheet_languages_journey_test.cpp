// Every sheet of the tree opened in each language, each view of its group selector chosen: every
// text it shows in its caption, selectors (captions and entries), headings, row labels and hint
// line is the shown language's text of the definitions. A text that only the English column
// holds, or that no column holds (written into the program), is reported with the texts the
// definitions hold for it in the shown language.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/window_controls.h"
#include "shellstate/shell_globals.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <ostream>
#include <set>
#include <string>

namespace {

struct Language {
    int index;
    const char* name;
    const char* column;   // of the definitions' text tables
};

constexpr int kNoData = 2247;

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.name;
}

// Sheets that open with a message on the fixture file, with the reason.
const std::map<int, std::string> kNotOpened = {
    {222, "no station of the file is an executive: the sheet opens with a message"},
};

// Names that read the same in every language (a product's name with its version); abbreviations,
// card and protocol names, written without small letters, read the same too.
const QRegularExpression kNames(QStringLiteral("^WLM [\\d.]+$"));
const QRegularExpression kNoSmallLetter(QStringLiteral("^\\P{Ll}*$"));

// The tables whose rows hold a text in each language, with the column of the English text.
struct TextTable {
    const char* table;
    const char* english;
};
const TextTable kTextTables[] = {
    {"lang_table", "english"}, {"mmc_text", "english"},   {"item_select", "english"}, {"item_default", "english"},
    {"TREE_TEXT", "english"},  {"device_define", "name"}, {"item_info", "name"},
};

// The definitions' texts as the shown language reads them: every text of its column, and for
// each English text what the same rows hold in the shown language.
class LanguageTable {
public:
    explicit LanguageTable(const Language& language)
    {
        const auto definitions = db::Database::open(QString(CORV_PROGRAM_DIR) + "/DB_100D/SheetInfo.mdb", true);
        for (const TextTable& table : kTextTables) {
            const QString column = language.index == 0 ? QString::fromLatin1(table.english)
                                                       : QString::fromLatin1(language.column);
            auto rows = definitions->openRecordset(QStringLiteral("SELECT * FROM ") + table.table);
            for (; !rows->eof(); rows->moveNext()) {
                const QString english = rows->field(table.english).textOr().trimmed();
                const QString shown = rows->field(column).textOr().trimmed();
                if (!shown.isEmpty())
                    texts_.insert(shown);
                if (!english.isEmpty())
                    fromEnglish_[english].insert(shown.isEmpty() ? QStringLiteral("<empty>") : shown);
            }
        }
    }

    // Why a line shown is not the language's text; empty when it is. A text numbered in front
    // ("199(Fail Route)") or behind ("Member12", "Node #3") is read without its number.
    QString fault(const QString& line) const
    {
        const QStringList readings = readingsOf(line);
        for (const QString& reading : readings)
            if (texts_.contains(reading))
                return {};
        for (const QString& reading : readings) {
            const auto english = fromEnglish_.find(reading);
            if (english != fromEnglish_.end())
                return QStringLiteral("the English text; the definitions hold \"%1\"")
                    .arg(QStringList(english->second.begin(), english->second.end()).join("\" or \""));
        }
        if (kNoSmallLetter.match(line).hasMatch() || kNames.match(line).hasMatch())
            return {};
        return QStringLiteral("in no text table: written into the program");
    }

private:
    static QStringList readingsOf(const QString& line)
    {
        static const QRegularExpression numberBehind(QStringLiteral("^(.*\\D)\\d+$"));
        static const QRegularExpression numberInFront(QStringLiteral("^\\d+\\s*\\((.*)\\)$"));
        QStringList readings{line};
        for (const QRegularExpression* numbered : {&numberBehind, &numberInFront})
            if (const QRegularExpressionMatch match = numbered->match(line); match.hasMatch())
                readings << match.captured(1).trimmed();
        return readings;
    }

    QSet<QString> texts_;
    std::map<QString, std::set<QString>> fromEnglish_;
};

// A text shown with where it shows.
struct Shown {
    QString where;
    QString text;
};

// The lines of a text that are words: without letters (numbers, station numbers, codes) a text
// reads the same in every language.
QStringList wordLines(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QStringList lines;
    for (const QString& line : text.split(lineBreak)) {
        const QString trimmed = line.trimmed();
        if (trimmed.contains(letter))
            lines << trimmed;
    }
    return lines;
}

// Titles across the fixed rows and labels down the fixed columns.
void addFixedCells(const grid::GridModel& grid, const QString& name, std::vector<Shown>& shown)
{
    for (int r = 0; r < grid.Rows(); ++r) {
        const int last = r < grid.FixedRows() ? grid.Cols() : grid.FixedCols();
        for (int c = 0; c < last; ++c)
            shown.push_back({QStringLiteral("%1 %2 row %3 col %4")
                                 .arg(name, r < grid.FixedRows() ? "heading" : "label").arg(r).arg(c),
                             grid.TextMatrix(r, c)});
    }
}

void addSelector(const WindowLabel& caption, const WindowCombo& selector, const QString& name,
                 std::vector<Shown>& shown)
{
    if (caption.Visible())
        shown.push_back({name + " caption", caption.Caption()});
    if (!selector.Visible())
        return;
    for (int i = 0; i < selector.ListCount(); ++i)
        shown.push_back({QStringLiteral("%1 entry %2").arg(name).arg(i), selector.List(i)});
}

// Every text the sheet shows now, where it shows.
std::vector<Shown> shownTexts(frmChild& sheet)
{
    std::vector<Shown> shown;
    for (const QString& part : sheet.lblTitle().Caption().split(QStringLiteral(" -> ")))
        shown.push_back({"caption", part});
    addSelector(sheet.lblTenant(), sheet.cboTenant(), "tenant selector", shown);
    addSelector(sheet.lblGroup(), sheet.cboGroup(), "group selector", shown);
    if (sheet.lblInfo().Visible())
        shown.push_back({"hint line", sheet.lblInfo().Caption()});
    if (sheet.grdForm().Visible())
        addFixedCells(sheet.grdForm(), "grid", shown);
    if (sheet.grdToll().Visible())
        addFixedCells(sheet.grdToll(), "second grid", shown);
    return shown;
}

// The entries of the group selector that are views of the sheet: words, not numbers.
std::vector<int> viewEntries(frmChild& sheet)
{
    std::vector<int> views;
    const WindowCombo& selector = sheet.cboGroup();
    if (!selector.Visible() || !selector.Enabled())
        return views;
    for (int i = 1; i < selector.ListCount(); ++i)
        if (!wordLines(selector.List(i)).isEmpty())
            views.push_back(i);
    return views;
}

class SheetLanguagesJourney : public JourneyTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=%1\n").arg(GetParam().index));
    }
};

TEST_P(SheetLanguagesJourney, EverySheetShowsItsTextsInTheLanguage)
{
    startOnScreen(1280, 900);
    ASSERT_EQ(gnLanguage, GetParam().index);
    const LanguageTable table(GetParam());
    QStringList misses;
    const auto check = [&](int mmc, const std::vector<Shown>& shown) {
        for (const Shown& text : shown) {
            for (const QString& line : wordLines(text.text)) {
                const QString fault = table.fault(line);
                const QString miss = QStringLiteral("MMC %1 %2 \"%3\": %4").arg(mmc).arg(text.where, line, fault);
                if (!fault.isEmpty() && !misses.contains(miss))
                    misses << miss;
            }
        }
    };
    const std::vector<int> mmcs = mmcsOfTheTree(*window_);
    ASSERT_FALSE(mmcs.empty());
    for (const int mmc : mmcs) {
        if (kNotOpened.count(mmc))
            continue;
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        dialogs::Script unexpected;   // a message nobody expects fails the journey instead of waiting
        frmChild& sheet = openSheetByMouse(mmc);
        screenshot(window_, QStringLiteral("%1_mmc%2").arg(QLatin1String(GetParam().name)).arg(mmc));
        check(mmc, shownTexts(sheet));
        for (const int view : viewEntries(sheet)) {
            dialogs::Script emptyView;   // a group without records tells so and shows the sheet's layout
            emptyView.answer(dialogs::OK, [](const dialogs::Prompt& box) { EXPECT_EQ(box.text, text(kNoData)); });
            chooseGroupEntry(sheet, view);
            check(mmc, shownTexts(sheet));
        }
        dialogs::Script discard;   // a selector that is a value of the sheet marked it changed
        discard.answer(dialogs::No);
        closeSheet(sheet);
    }
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " texts not in " << GetParam().name << ":\n"
                                  << misses.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, SheetLanguagesJourney,
                         ::testing::Values(Language{0, "english", "english"}, Language{1, "korean", "korea"},
                                           Language{7, "italian", "italy"}, Language{8, "spanish", "spanish"},
                                           Language{10, "russian", "russian"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
