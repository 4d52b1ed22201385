// Every sheet of the MMC tree that prints, printed in each of the five languages: no line is
// wider than the page (the printer would wrap it inside an item), no two texts run into each
// other ("AllowedCall") and no word of a heading stays broken where its two lines were joined
// ("Переадре- сация"). The sheets are those of the fixture file, each of its first groups.

#include "print_fixture.h"
#include "../common/tree_sheets.h"

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "print/text_layout.h"

#include <QRegularExpression>

#include <map>
#include <QSet>

namespace {

struct Language {
    std::uint8_t index;
    const char* name;
};
const Language kLanguages[] = {
    {0, "English"}, {1, "Korean"}, {7, "Italian"}, {8, "Spanish"}, {10, "Russian"},
};

constexpr int kPrintFlag = 2;      // TREE_TEXT rows with this flag are offered for printing
// Joins a layout makes on purpose, with the reason.
const std::map<int, QString> kJoinedByDesign = {
    {859, "the cabinet heading and its cell stand together as one name"},
};
constexpr int kGroupsPrinted = 3;  // the first groups of a sheet with a group selector

// The runs of letters of a text.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression letters(QStringLiteral("\\p{L}+"));
    QStringList words;
    for (auto match = letters.globalMatch(text); match.hasNext();)
        words << match.next().captured();
    return words;
}

// A lower-case letter followed by an upper-case one: the end of one text and the start of the
// next, unless a text of the sheet is written so ("VoIP").
bool runsTogether(const QString& word)
{
    for (qsizetype i = 0; i + 1 < word.size(); ++i)
        if (word.at(i).isLower() && word.at(i + 1).isUpper())
            return true;
    return false;
}

class PrintedLinesTest : public PrintTest {
protected:
    // Every word that the sheet's own texts hold: cells, selectors and the MMC's texts.
    QSet<QString> wordsOfSheet(int mmc)
    {
        QSet<QString> words;
        const grid::GridModel& grid = host_.grdForm();
        for (int r = 0; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                for (const QString& word : wordsOf(grid.TextMatrix(r, c)))
                    words.insert(word);
        auto texts = gdbSheetInfo->openRecordset("SELECT * FROM mmc_text WHERE mmc_no = " + QString::number(mmc));
        for (; !texts->eof(); texts->moveNext())
            for (const QString& word : wordsOf(texts->field(ItemTextPosition()).toText()))
                words.insert(word);
        for (const QString& text : {host_.cboGroup().Text(), host_.lblGroup().Caption(), host_.cboTenant().Text()})
            for (const QString& word : wordsOf(text))
                words.insert(word);
        return words;
    }

    // The faults of the printed lines of the sheet as it stands.
    QStringList faultsOfPrint(int mmc, const QString& where)
    {
        QStringList faults;
        const QSet<QString> known = wordsOfSheet(mmc);
        print();
        for (const QString& paragraph : paragraphs()) {
            for (QString line : paragraph.split(QStringLiteral("\r\n"))) {
                while (line.endsWith(u' '))
                    line.chop(1);
                if (line.size() > kPrintLineWidth)
                    faults << QStringLiteral("%1: %2 characters: \"%3\"").arg(where).arg(line.size()).arg(line);
                static const QRegularExpression brokenWord(QStringLiteral("\\p{L}- -?\\p{L}"));
                if (line.contains(brokenWord))
                    faults << QStringLiteral("%1: a broken word in \"%2\"").arg(where, line);
                for (const QString& word : wordsOf(line))
                    if (runsTogether(word) && !known.contains(word) && !kJoinedByDesign.count(mmc))
                        faults << QStringLiteral("%1: \"%2\" in \"%3\"").arg(where, word, line);
            }
        }
        return faults;
    }
};

TEST_F(PrintedLinesTest, EveryPrintedSheetFitsThePageWithItsTextsApartInEveryLanguage)
{
    QStringList faults;
    for (const Language& language : kLanguages) {
        gnLanguage = language.index;
        const std::vector<int> sheets = TreeSheetsFlagged(kPrintFlag);
        ASSERT_GT(sheets.size(), 100u);
        for (const int mmc : sheets) {
            for (int group = 0; group < kGroupsPrinted; ++group) {
                const QString where = QStringLiteral("MMC %1 %2 group %3").arg(mmc).arg(language.name).arg(group);
                dialogs::Script user;   // an empty sheet says so; it is not printed
                user.answer(dialogs::OK).answer(dialogs::OK);
                try {
                    open(mmc, group);
                } catch (const std::exception& e) {
                    faults << where + ": " + e.what();
                    break;
                }
                if (host_.grdForm().Rows() > host_.grdForm().FixedRows())
                    faults << faultsOfPrint(mmc, where);
                if (group + 1 >= host_.cboGroup().ListCount())
                    break;
            }
        }
    }
    gnLanguage = 0;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

} // namespace
