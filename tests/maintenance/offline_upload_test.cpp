// The upload straight to the program-file port: its start message byte by byte for the
// header fields program files carry, the kind labels, the typed delay and the report texts.

#include "maintenance/offline_upload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace progfile;
using ::testing::ElementsAreArray;

namespace {

using Head = std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE>;

// Taking a string_view keeps zero bytes inside the text, which the cases with zeros in their
// fields depend on.
Bytes ascii(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// The range is not checked against the message, so callers first assert the message's full size.
Bytes slice(const Bytes& message, std::size_t offset, std::size_t length)
{
    return Bytes(message.begin() + std::ptrdiff_t(offset), message.begin() + std::ptrdiff_t(offset + length));
}

// Copies just the given bytes, without terminator or padding. The rest of a field keeps what the
// head held before, and the bytes must fit behind the offset.
void put(Head& head, std::size_t offset, std::string_view bytes)
{
    std::copy(bytes.begin(), bytes.end(), head.begin() + std::ptrdiff_t(offset));
}

struct StartCase {
    const char* what;
    std::string_view fileName;
    std::string_view versionField;   // the 10 header bytes at 16
    std::string_view dateField;      // the 10 header bytes at 32
    std::string_view sentName;       // bytes 10-23
    std::string_view sentVersion;    // bytes 28-37
    std::string_view sentDate;       // bytes 38-47
};

using namespace std::string_view_literals;

// Version texts lose their leading blanks and are filled up again on the right to ten bytes, while
// zero bytes are not blanks and stay. The literals are split after \0 because "\02" would be read
// as one octal escape, and the all-zero fields give their length since a plain C string would end
// at the first zero.
const StartCase kStartCases[] = {
    {"sixteen-character name is cut to 14", "CV100ABCDEFG.PGM", "V1.0      ", "2026/01/02",
     "CV100ABCDEFG.P", "V1.0      ", "2026/01/02"},
    {"eight-character name gets six blanks", "CV10.PGM", "  V1.2    ", "2026/01/02",
     "CV10.PGM      ", "V1.2      ", "2026/01/02"},
    {"blank version goes as ten blanks", "PR.PGM", "          ", "          ",
     "PR.PGM        ", "          ", "          "},
    {"a zero byte inside stays a zero byte", "PR.PGM", " V1\0" "2     "sv, "\0" "2026     "sv,
     "PR.PGM        ", "V1\0" "2      "sv, "\0" "2026     "sv},
    {"all-zero fields stay zeros", "PR.PGM", std::string_view("\0\0\0\0\0\0\0\0\0\0", 10),
     std::string_view("\0\0\0\0\0\0\0\0\0\0", 10), "PR.PGM        ",
     std::string_view("\0\0\0\0\0\0\0\0\0\0", 10), std::string_view("\0\0\0\0\0\0\0\0\0\0", 10)},
};

TEST(OfflineStartMessage, FillsTheFieldsOfTheChosenFile)
{
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.what);
        Head head{};
        // The header's own name differs from the chosen file's name, so the check of bytes 10-23
        // shows that the file name is what travels.
        put(head, 0, "CV100MAINSPP");
        put(head, 16, c.versionField);
        put(head, 32, c.dateField);
        // These two bytes come back as bytes 8 and 9 of the message.
        head[64] = 0x12;
        head[65] = 0x34;
        const Bytes message = OfflineStartMessage(head, c.fileName, 0x01020304);
        ASSERT_EQ(message.size(), PROGRAM_START_SIZE);
        EXPECT_THAT(slice(message, 0, 10),
                    ElementsAreArray({0xFA, 19, 0, 2, 0, 0, 0xFF, 0xFF, 0x12, 0x34}));
        EXPECT_THAT(slice(message, 10, 14), ElementsAreArray(ascii(c.sentName)));
        // The file size travels with its high byte first.
        EXPECT_THAT(slice(message, 24, 4), ElementsAreArray({1, 2, 3, 4}));
        EXPECT_THAT(slice(message, 28, 10), ElementsAreArray(ascii(c.sentVersion)));
        EXPECT_THAT(slice(message, 38, 10), ElementsAreArray(ascii(c.sentDate)));
    }
}

// The last three characters decide, once trailing blanks are dropped, and case counts. "LAN" alone
// is enough, while "PP" is too short to match.
TEST(OfflineKindLabels, OnlyTheExactEndingIsHighlighted)
{
    const struct {
        std::string_view name;
        std::optional<std::size_t> label;
    } cases[] = {
        {"CV100MAINMPP", 0}, {"CV100LAN", 1}, {"CV100MAINSPP  ", 2}, {"DO100PRI", 3},
        {"CV100MAINspp", std::nullopt}, {"CV100SPPX", std::nullopt}, {"", std::nullopt},
        {"PP", std::nullopt}, {"LAN", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HighlightedKindLabel(c.name), c.label) << '"' << c.name << '"';
}

// Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range check follows the
// rounding, so 254.5 becomes 254 but 255.5 becomes 256 and falls back to 40, as does text that is
// no number.
TEST(OfflineDelay, TypedTextBecomesAByteOrForty)
{
    const struct {
        std::string_view typed;
        int delay;
    } cases[] = {
        {"5", 5}, {"0", 0}, {"9", 9}, {"255", 255}, {" 100 ", 100}, {"300", 40}, {"256", 40},
        {"-1", 40}, {"abc", 40}, {"12a", 40}, {"", 40}, {"  ", 40}, {"2.5", 2}, {"3.5", 4},
        {"254.5", 254}, {"255.5", 40}, {"+7", 7}, {".", 40}, {"1.2.3", 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNumber(c.typed), c.delay) << '"' << c.typed << '"';
}

// The bar's maximum is the whole kilobytes plus one: 2048 bytes give 2 + 1 = 3, and an empty file
// still gives 1. The size limit is inclusive and counts bytes, so a single byte over 32766 KB is
// refused.
TEST(OfflineUploadSize, BarAndPieceLimit)
{
    EXPECT_EQ(UploadBarMaximum(0), 1);
    EXPECT_EQ(UploadBarMaximum(1023), 1);
    EXPECT_EQ(UploadBarMaximum(2048), 3);
    EXPECT_EQ(UploadBarMaximum(2049), 3);
    EXPECT_TRUE(UploadSizeAccepted(0));
    EXPECT_TRUE(UploadSizeAccepted(32766ull * 1024));
    EXPECT_FALSE(UploadSizeAccepted(32766ull * 1024 + 1));
}

// Milliseconds are cut, not rounded, so 59999 reports 59 seconds. Minutes run on past an hour and
// seconds get no leading zero.
TEST(OfflineUploadTexts, ProgressAndElapsedTime)
{
    EXPECT_EQ(UploadProgressLine("Sending", 1024, 2048), "Sending    [1024/2048]");
    EXPECT_EQ(TransmissionTimeReport(75'000), "Elapsed time for file transmission  [ 1 : 15 ]");
    EXPECT_EQ(TransmissionTimeReport(59'999), "Elapsed time for file transmission  [ 0 : 59 ]");
    EXPECT_EQ(TransmissionTimeReport(3'600'000), "Elapsed time for file transmission  [ 60 : 0 ]");
}

} // namespace
