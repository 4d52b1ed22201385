// A column heading of two lines as the one line a printout, a list or a message shows.

#include "core/heading_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadingLines, TwoLinesJoinAWordBrokenAcrossThem)
{
    struct Case {
        QString first;
        QString second;
        QString joined;
    };
    const Case cases[] = {
        {"Call", "Forward", "Call Forward"},
        {"Переадре-", "сация", "Переадресация"},          // hyphenated across the lines
        {"Segnala-", "zione", "Segnalazione"},
        {"Конференц-", "-связь", "Конференц-связь"},      // a compound repeats its hyphen
        {"E-", "-mail", "E-mail"},
        {"Wake-Up", "Call", "Wake-Up Call"},               // a hyphen inside the line stays
        {"Inter-", "", "Inter- "},                         // nothing to join
        {"Line 1-", "2", "Line 1- 2"},                     // no letter before the hyphen
        {"Zone-", "2", "Zone- 2"},                         // no word goes on
        {"-", "x", "- x"},
        {"", "", " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinedHeadingLines(c.first, c.second), c.joined) << c.first.toStdString() << " / "
                                                                    << c.second.toStdString();
}

// A cell's text joins at any of its line breaks, as its lines would.
TEST(HeadingLines, ACellsTextJoinsAtEachLineBreak)
{
    const std::pair<QString, QString> cells[] = {
        {"Переадре-\r\nсация", "Переадресация"},
        {"Station\r\nNo.", "Station No."},
        {"Конференц-\n-связь", "Конференц-связь"},
        {"Off-\rHook\r\nAlarm", "OffHook Alarm"},
        {" 05", " 05"},                                    // one line stays as it is
        {"", ""},
    };
    for (const auto& [text, line] : cells)
        EXPECT_EQ(OneLineHeading(text), line) << text.toStdString();
}

} // namespace
