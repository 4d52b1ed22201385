/*
 * Checks the conversion, trimming and substring functions of core/vb.h against tables of inputs
 * and expected results. The functions report bad input by throwing vb::Error, so the tests for
 * overflow, mismatch and invalid arguments pass each call through one helper that turns the throw
 * into a number they can compare. The tests share no state and may run in any order.
 */
#include "core/vb.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives 0 when the call throws nothing, so a missing error shows up as a wrong number. Exceptions
// of other types pass through and fail the test.
int errorNumberOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}

TEST(VbTest, ValReadsTheLeadingNumber)
{
    // Blanks are skipped even inside a number, so "1 2" is 12, and reading stops at the first
    // character that cannot continue it. An exponent without digits is dropped: "1e+x" is 1. Hex
    // that fits 16 bits is signed at that width, so &HFFFF is -1 while &H10000 is 65536.
    const std::pair<QString, double> cases[] = {
        {"  12ab", 12}, {"1 2", 12}, {"-3.5x", -3.5}, {"&H1F", 31}, {"", 0}, {"abc", 0},
        {"\t19200\n", 19200}, {"+7", 7}, {".5", 0.5}, {"1.", 1}, {"1.2.3", 1.2},
        {"1e3", 1000}, {"2D2", 200}, {"1e", 1}, {"1e+x", 1}, {"- 4", -4}, {"12-3", 12},
        {"&hff", 255}, {"&HFFFF", -1}, {"&H8000", -32768}, {"&H10000", 65536}, {"&HFFFFFFFF", -1},
        {"&O17", 15}, {"&H", 0}, {"&X1", 0}, {"-2147483633", -2147483633.0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(vb::Val(text), expected) << text.toStdString();
}

TEST(VbTest, ValOverflows)
{
    EXPECT_EQ(errorNumberOf([] { vb::Val("1e400"); }), vb::Error::Overflow);
    // Nine hex digits need 33 bits, one more than the widest value accepted.
    EXPECT_EQ(errorNumberOf([] { vb::Val("&H100000000"); }), vb::Error::Overflow);
}

TEST(VbTest, IsNumericFollowsVbRules)
{
    // Stricter than Val: the whole text must be a number, so "12ab", "1 2" and "1e", which Val
    // reads as 12, 12 and 1, are refused. Only outer spaces are allowed.
    const std::pair<QString, bool> cases[] = {
        {"12", true}, {"  -12.5  ", true}, {"+.5", true}, {"1.", true}, {"1e5", true}, {"1E-5", true},
        {"&H1F", true}, {"&O7", true},
        {"", false}, {"   ", false}, {".", false}, {"-", false}, {"1 2", false}, {"12ab", false},
        {"1e", false}, {"1.2.3", false}, {"&H", false}, {"&HG", false}, {"abc", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(vb::IsNumeric(text), expected) << text.toStdString();
}

TEST(VbTest, TrimTakesSpacesOnly)
{
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::LTrim("  a b  "), "a b  ");
    EXPECT_EQ(vb::RTrim("  a b  "), "  a b");
    EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(vb::Trim("    "), "");
}

TEST(VbTest, IntegerConversionsRoundHalfToEven)
{
    // Rounding comes before the range check: -32768.5 is a tie, goes to the even -32768 and still
    // fits.
    const std::pair<double, int> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3},
        {-0.4, 0}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(vb::CInt(value), expected) << value;
        EXPECT_EQ(vb::CLng(value), expected) << value;
    }
    EXPECT_EQ(vb::CByte(254.5), 254);
    EXPECT_EQ(vb::CByte(-0.5), 0);
    EXPECT_EQ(vb::CLng(2147483647.0), 2147483647);
}

TEST(VbTest, IntegerConversionsOverflow)
{
    // 32767.5 and 255.5 are in range until they round up to 32768 and 256. NaN counts as overflow
    // too.
    const std::function<void()> calls[] = {
        [] { vb::CInt(32768); }, [] { vb::CInt(32767.5); }, [] { vb::CInt(-32769); },
        [] { vb::CLng(2147483648.0); }, [] { vb::CLng(-2147483649.0); },
        [] { vb::CByte(256); }, [] { vb::CByte(-1); }, [] { vb::CByte(255.5); },
        [] { vb::CInt(std::nan("")); },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(errorNumberOf(calls[i]), vb::Error::Overflow) << i;
}

TEST(VbTest, TextConversionsNeedNumericText)
{
    EXPECT_EQ(vb::CInt(QString(" 12.5 ")), 12);
    EXPECT_EQ(vb::CInt(QString("&HFFFF")), -1);
    EXPECT_EQ(vb::CLng(QString("-2147483633")), -2147483633);
    EXPECT_EQ(vb::CByte(QString("255")), 255);
    EXPECT_DOUBLE_EQ(vb::CDbl(QString("1.75")), 1.75);

    EXPECT_EQ(errorNumberOf([] { vb::CInt(QString("abc")); }), vb::Error::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { vb::CInt(QString("")); }), vb::Error::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { vb::CInt(QString("12ab")); }), vb::Error::TypeMismatch);
    // "256" is a valid number, so the error is about range, not type.
    EXPECT_EQ(errorNumberOf([] { vb::CByte(QString("256")); }), vb::Error::Overflow);
}

TEST(VbTest, SubstringsAreOneBased)
{
    const QString s = "MMC724";
    EXPECT_EQ(vb::Left(s, 3), "MMC");
    EXPECT_EQ(vb::Left(s, 10), s);
    EXPECT_EQ(vb::Right(s, 3), "724");
    EXPECT_EQ(vb::Right(s, 0), "");
    EXPECT_EQ(vb::Mid(s, 4), "724");
    EXPECT_EQ(vb::Mid(s, 4, 2), "72");
    EXPECT_EQ(vb::Mid(s, 6, 5), "4");
    EXPECT_EQ(vb::Mid(s, 7), "");
    EXPECT_EQ(vb::InStr(s, "7"), 4);
    // The position counts from the start of the text, not from the starting point: searching from
    // 5 finds the third dot at 6.
    EXPECT_EQ(vb::InStr(5, "1.2.3.4", "."), 6);
    EXPECT_EQ(vb::InStr(s, "x"), 0);
    // An empty search text is found right where the search starts.
    EXPECT_EQ(vb::InStr(3, s, ""), 3);
    EXPECT_EQ(vb::InStr(9, s, "M"), 0);

    EXPECT_EQ(errorNumberOf([] { vb::Mid("abc", 0); }), vb::Error::InvalidCall);
    EXPECT_EQ(errorNumberOf([] { vb::Mid("abc", 1, -2); }), vb::Error::InvalidCall);
    EXPECT_EQ(errorNumberOf([] { vb::Left("abc", -1); }), vb::Error::InvalidCall);
    EXPECT_EQ(errorNumberOf([] { vb::InStr(0, "abc", "a"); }), vb::Error::InvalidCall);
}

TEST(VbTest, ACutLeavesOutACharacterItWouldSplit)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");   // two UTF-16 units
    const QString name = "AB" + smile + "C";
    // Three units would end between the two halves of the surrogate pair, so the result is one
    // unit shorter than asked.
    EXPECT_EQ(vb::Left(name, 3), "AB");
    EXPECT_EQ(vb::Left(name, 4), "AB" + smile);
    EXPECT_EQ(vb::Right(name, 2), "C");
    EXPECT_EQ(vb::Right(name, 3), smile + "C");
}

TEST(VbTest, HexUsesTheWidthOfTheValue)
{
    // Negative values down to -32768 print as 16 bits, and lower ones need 32: -32769 is FFFF7FFF.
    const std::pair<qint64, QString> cases[] = {
        {0, "0"}, {10, "A"}, {255, "FF"}, {0x050F0010, "50F0010"}, {-1, "FFFF"}, {-32768, "8000"},
        {-32769, "FFFF7FFF"}, {4294967295LL, "FFFFFFFF"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(vb::Hex(value), expected) << value;
}

} // namespace
