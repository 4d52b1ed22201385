/*
 * Checks the conversion of text to and from the bytes of the current code page, with its byte
 * counts, its truncation and the choice of page by language number. The page is state that the
 * ansi functions share, so each test sets it before it converts anything. The fixture saves the
 * page before a test and puts it back afterwards, which keeps the tests independent of their
 * order.
 */
#include "core/ansi.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class AnsiTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = ansi::codePage(); }
    void TearDown() override { ansi::setCodePage(saved_); }

    QString saved_;
};

struct CodecCase {
    const char* codePage;
    QString text;
    QByteArray bytes;
};

TEST_F(AnsiTest, EncodeAndDecodeInEachCodePage)
{
    // The first literal is split after \xF1 because the b that follows is a hex digit and would be
    // read into the escape. In CP949 each Hangul syllable takes two bytes, so the second text is
    // five bytes long.
    const CodecCase cases[] = {
        {"CP1252", QStringLiteral("Añb€"), QByteArray("A\xF1" "b\x80")},
        {"CP949", QStringLiteral("A가나"), QByteArray("A\xB0\xA1\xB3\xAA")},
        {"CP1251", QStringLiteral("Порт 1"), QByteArray("\xCF\xEE\xF0\xF2 1")},
        {"CP1252", QString(), QByteArray()},
    };
    for (const CodecCase& c : cases) {
        ansi::setCodePage(QString::fromLatin1(c.codePage));
        EXPECT_EQ(ansi::encode(c.text), c.bytes) << c.codePage;
        EXPECT_EQ(ansi::decode(c.bytes), c.text) << c.codePage;
        EXPECT_EQ(ansi::byteLength(c.text), c.bytes.size()) << c.codePage;
    }
}

TEST_F(AnsiTest, WhatTheCodePageCannotHoldBecomesAQuestionMark)
{
    ansi::setCodePage(QStringLiteral("CP1251"));
    // Neither é nor 가 exists in CP1251, and each gives one question mark.
    EXPECT_EQ(ansi::encode(QStringLiteral("aé가b")), QByteArray("a??b"));

    ansi::setCodePage(QStringLiteral("CP949"));
    EXPECT_EQ(ansi::decode(QByteArray("A\xB0")), QStringLiteral("A?")); // cut-off double byte

    ansi::setCodePage(QStringLiteral("CP1252"));
    // CP1252 assigns no character to byte 0x81.
    EXPECT_EQ(ansi::decode(QByteArray("x\x81y")), QStringLiteral("x?y"));
    // The emoji is a surrogate pair in the QString yet counts as one replaced character, so the
    // sum is 2, not 3.
    EXPECT_EQ(ansi::byteLength(QStringLiteral("가😀")), 2);
}

struct TruncateCase {
    const char* codePage;
    QString text;
    int maxBytes;
    QString expected;
};

TEST_F(AnsiTest, TruncateNeverSplitsACharacter)
{
    // "ab가나" takes 1 + 1 + 2 + 2 = 6 bytes: a limit of 5 would cut 나 in half, so the result stops
    // at 4 bytes. A first character that does not fit leaves an empty text.
    const TruncateCase cases[] = {
        {"CP949", QStringLiteral("ab가나"), 5, QStringLiteral("ab가")},
        {"CP949", QStringLiteral("ab가나"), 6, QStringLiteral("ab가나")},
        {"CP949", QStringLiteral("ab가나"), 3, QStringLiteral("ab")},
        {"CP949", QStringLiteral("가a"), 1, QString()},
        {"CP949", QStringLiteral("가a나"), 3, QStringLiteral("가a")},
        {"CP1252", QStringLiteral("Station 12"), 7, QStringLiteral("Station")},
        {"CP1252", QStringLiteral("abc"), 0, QString()},
        {"CP1252", QString(), 4, QString()},
        {"CP1251", QStringLiteral("Порт"), 3, QStringLiteral("Пор")},
    };
    for (const TruncateCase& c : cases) {
        ansi::setCodePage(QString::fromLatin1(c.codePage));
        EXPECT_EQ(ansi::truncateToBytes(c.text, c.maxBytes), c.expected) << c.codePage << " " << c.maxBytes;
    }
}

TEST_F(AnsiTest, CodePageFollowsTheLanguage)
{
    const std::pair<int, const char*> cases[] = {
        {0, "CP1252"}, {1, "CP949"}, {7, "CP1252"}, {8, "CP1252"}, {10, "CP1251"}, {3, "CP1252"},
    };
    for (const auto& [language, codePage] : cases) {
        ansi::setCodePageForLanguage(language);
        EXPECT_EQ(ansi::codePage(), QString::fromLatin1(codePage)) << language;
    }
}

TEST_F(AnsiTest, UnknownCodePageIsRefusedAndTheOldOneKept)
{
    // A page other than CP1252 is set first, so that the last check can tell a page that was kept
    // from a fall back to CP1252.
    ansi::setCodePage(QStringLiteral("CP949"));
    EXPECT_THROW(ansi::setCodePage(QStringLiteral("CP-NONE")), std::invalid_argument);
    EXPECT_EQ(ansi::codePage(), QStringLiteral("CP949"));
}

} // namespace
