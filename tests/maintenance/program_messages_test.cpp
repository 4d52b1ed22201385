// The program-file messages byte by byte, and the readers of the system's replies on
// replies that are short, long or lie about their length.

#include "maintenance/program_messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace progfile;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Head = std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE>;

// Joins the parts in order, so an expected message can be written as header, texts and data.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Stops at the first zero byte and leaves the terminator out, so fixed-width fields have to be
// spelled with their blanks.
Bytes ascii(const char* text)
{
    return Bytes(text, text + std::char_traits<char>::length(text));
}

// Writes the characters without a terminator. Bytes behind them stay zero in a fresh head, which
// is how the tests make unfilled fields.
void put(Head& head, std::size_t offset, const char* text)
{
    std::copy_n(text, std::char_traits<char>::length(text), head.begin() + std::ptrdiff_t(offset));
}

// A list record as the system sends it: DataLength, code, sizes and entries.
Bytes listRecord(std::uint8_t dataLength, std::uint8_t code, std::uint32_t total, std::uint32_t used,
                 const std::vector<std::pair<const char*, std::uint32_t>>& entries)
{
    Bytes record(PROGRAM_LIST_RECORD_SIZE, 0x00);
    record[0] = 0xFA;
    record[1] = 18;
    // The length is the caller's claim and is not worked out from the entries, so a test can make
    // a record lie. An honest one is 20 + 36 per entry, counted from byte 8: one entry gives 56.
    record[6] = dataLength;
    record[7] = code;
    // Both sizes go out high byte first.
    for (int i = 0; i < 4; ++i) {
        record[8 + i] = std::uint8_t(total >> (24 - 8 * i));
        record[12 + i] = std::uint8_t(used >> (24 - 8 * i));
    }
    std::size_t at = 28;
    for (const auto& [name, size] : entries) {
        // Four entries fill the record exactly, 28 + 4 * 36 = 172, and a fifth would write past
        // its end.
        if (at + FILE_LIST_ENTRY_SIZE > record.size())
            break;
        // The name is laid over 0xFF filler, so a name under twelve characters ends in 0xFF bytes
        // and the entry's text stays all 0xFF. The reader has to turn both into clean texts.
        std::fill_n(record.begin() + std::ptrdiff_t(at), FILE_LIST_ENTRY_SIZE, 0xFF);
        std::copy_n(name, std::char_traits<char>::length(name), record.begin() + std::ptrdiff_t(at));
        for (int i = 0; i < 4; ++i)
            record[at + 12 + std::size_t(i)] = std::uint8_t(size >> (24 - 8 * i));
        at += FILE_LIST_ENTRY_SIZE;
    }
    return record;
}

TEST(ProgramMessages, RequestsOfListDeleteLoginAndLogout)
{
    EXPECT_THAT(FileListRequest(), ElementsAre(0xFA, 0x12, 0xFF, 0xFF, 0x00, 0x01, 0xFF, 0xEF));
    // Names shorter than twelve characters are filled with blanks, so the message is 20 bytes long
    // whatever the name.
    EXPECT_EQ(DeleteMessage(FILE_KIND_PRI, "CV100A.PGM"),
              concat({{0xFA, 0x15, 0x03, 0xFF, 0x00, 0x01, 0xFF, 0xEF}, ascii("CV100A.PGM  ")}));
    // Only the first twelve characters of a name travel.
    EXPECT_EQ(DeleteMessage(0, "ABCDEFGHIJKLMN"), concat({{0xFA, 0x15, 0x00, 0xFF, 0x00, 0x01, 0xFF, 0xEF},
                                                          ascii("ABCDEFGHIJKL")}));
    // Login and logout are 80 bytes each and differ in byte 2 alone.
    EXPECT_EQ(LoginMessage(), concat({{0x01, 0xFE, 0x01, 0xF0, 0x00, 0x01, 0x00, 0xEF}, Bytes(72, 0x00)}));
    EXPECT_EQ(LogoutMessage(), concat({{0x01, 0xFE, 0x00, 0xF0, 0x00, 0x01, 0x00, 0xEF}, Bytes(72, 0x00)}));
}

// The name comes from the argument with its case kept, not from the "PRI0042" in the header, and
// is blank-filled to 14. The size goes high byte first.
TEST(ProgramMessages, StartMessageOfAProgramFile)
{
    Head head{};
    put(head, 0, "PRI0042");
    put(head, 16, "V1.02");
    head[21] = 0x00;   // a hole inside the version text travels as a space
    put(head, 22, "XY");
    put(head, 32, "2026.01.31");
    head[64] = 0x12;
    head[65] = 0x34;
    const Bytes start = ProgramFileHeader(head, "pri0042.pgm", 0x0102A0B0, FILE_KIND_MPP, PF_UPLOAD_AND_RESTART);
    EXPECT_EQ(start, concat({{0xFA, 0x13, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x12, 0x34},
                             ascii("pri0042.pgm   "),
                             {0x01, 0x02, 0xA0, 0xB0},
                             ascii("V1.02 XY  "),
                             ascii("2026.01.31")}));
}

// With the size at 40, nothing of the header's version, date or word exists in the file. The word
// at 64 travels as zeros, but the two texts turn into 20 blanks.
TEST(ProgramMessages, StartMessageOfAShortFileHasNoWordAndBlankTexts)
{
    Head head{};   // a file of 64 bytes or fewer: zeros from its end on
    put(head, 0, "CV100");
    const Bytes start = ProgramFileHeader(head, "CV100.PGM", 40, FILE_KIND_MPP, PF_UPLOAD_ONLY);
    ASSERT_EQ(start.size(), PROGRAM_START_SIZE);
    EXPECT_THAT(Bytes(start.begin() + 8, start.begin() + 10), ElementsAre(0x00, 0x00));
    EXPECT_THAT(Bytes(start.begin() + 24, start.begin() + 28), ElementsAre(0, 0, 0, 40));
    EXPECT_EQ(Bytes(start.begin() + 28, start.end()), Bytes(20, 0x20));
    EXPECT_EQ(start[START_RESTART_BYTE], PF_UPLOAD_ONLY);
}

// Byte 7 is 0xFF for a full chunk of 240 bytes and 0xEF for a shorter one. The piece number fills
// bytes 4 and 5 high byte first, so 0x0102 goes out as 01 02.
TEST(ProgramMessages, SerialChunksMarkFullAndShorterOnes)
{
    const Bytes data(240, 0x5A);
    const Bytes full = SerialDataChunk(FILE_KIND_MPP, 2, data.data(), 240);
    EXPECT_EQ(full, concat({{0xFA, 0x13, 0x00, 0xFF, 0x00, 0x02, 0xFF, 0xFF}, data}));
    const Bytes last = SerialDataChunk(FILE_KIND_SPP, 0x0102, data.data(), 17);
    EXPECT_EQ(last, concat({{0xFA, 0x13, 0x02, 0xFF, 0x01, 0x02, 0xFF, 0xEF}, Bytes(17, 0x5A)}));
}

// The count rounds up, and an exact multiple adds no empty piece: 480 / 240 is 2. 32767 pieces is
// the most, 7864080 / 240 on serial and 33553408 / 1024 on LAN. One byte more counts 32768 and is
// not clamped, so a caller can tell that the file is too big.
TEST(ProgramMessages, PiecesOfAFile)
{
    EXPECT_EQ(PieceCount(0, PF_CHUNK_LAN), 0);
    EXPECT_EQ(PieceCount(480, PF_CHUNK_SERIAL), 2);
    EXPECT_EQ(PieceCount(3 * 1024, PF_CHUNK_LAN), 3);
    EXPECT_EQ(PieceCount(7864080, PF_CHUNK_SERIAL), MAX_PIECES);
    EXPECT_EQ(PieceCount(7864081, PF_CHUNK_SERIAL), MAX_PIECES + 1);
    EXPECT_EQ(PieceCount(33553408, PF_CHUNK_LAN), MAX_PIECES);
}

TEST(ProgramMessages, FileListOfOneOrMoreRecords)
{
    // A length of 20 covers the sizes and no entry.
    const Bytes empty = listRecord(20, 0xEF, 4000000, 1000, {});
    TFileList list = ReadFileList(empty.data(), empty.size());
    EXPECT_EQ(list.totalSize, 4000000u);
    EXPECT_EQ(list.usedSize, 1000u);
    EXPECT_TRUE(list.entries.empty());

    const Bytes one = listRecord(56, 0xEF, 5000, 300, {{"CV100A.PGM", 300}});
    list = ReadFileList(one.data(), one.size());
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].name, "CV100A.PGM");
    EXPECT_EQ(list.entries[0].size, 300u);
    // The 0xFF filler of the text field reads as blanks and keeps its full width of 20, unlike the
    // name, which loses its filler.
    EXPECT_EQ(list.entries[0].text, std::string(20, ' '));

    // Only the first record's sizes count; entries run on across records.
    const Bytes two = concat({listRecord(20 + 4 * 36, 0xFF, 9, 8, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}),
                              listRecord(56, 0xEF, 7, 6, {{"E", 5}})});
    // The first record carries code 0xFF because another follows, and the last carries 0xEF.
    list = ReadFileList(two.data(), two.size());
    EXPECT_EQ(list.totalSize, 9u);
    ASSERT_EQ(list.entries.size(), 5u);
    EXPECT_EQ(list.entries[4].name, "E");
}

// A claim of 255 would make room for (255 - 20) / 36 = 6 entries, but the record's own 172 bytes
// hold four. Reading must stop there whatever the length says.
TEST(ProgramMessages, ARecordThatClaimsMoreThanFourEntriesIsReadWithinItself)
{
    const Bytes record = listRecord(255, 0xEF, 1, 1, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
    EXPECT_EQ(ReadFileList(record.data(), record.size()).entries.size(), 4u);
    // A part-entry is not read: 20 + 36 + 35 used bytes hold one entry.
    const Bytes partial = listRecord(91, 0xEF, 1, 1, {{"A", 1}, {"B", 2}});
    EXPECT_EQ(ReadFileList(partial.data(), partial.size()).entries.size(), 1u);
}

// An overlong frame is cut to 172 bytes and a short one is filled with zeros. The 40 bytes used
// here end inside the first entry, right after its name.
TEST(ProgramMessages, SerialListFramesOfTheWrongSizeBecomeOneRecord)
{
    const Bytes record = listRecord(56, 0xEF, 1, 1, {{"A", 1}});
    Bytes longer = record;
    longer.resize(200, 0x77);
    EXPECT_EQ(ListRecordOfFrame(longer.data(), longer.size()), record);
    const Bytes shorter = ListRecordOfFrame(record.data(), 40);
    ASSERT_EQ(shorter.size(), PROGRAM_LIST_RECORD_SIZE);
    EXPECT_TRUE(std::all_of(shorter.begin() + 40, shorter.end(), [](std::uint8_t b) { return b == 0; }));
}

struct CompletionCase {
    std::uint8_t awaited;
    std::size_t count;
    std::uint8_t lastCode;   // byte 7 of the last 172-byte record, where there is one
    std::size_t length;      // of the complete reply at the front; 0 while incomplete
};

// A list is complete when it is made of whole records and the last one carries 0xEF. The other
// replies have fixed lengths, and the length returned covers the front reply alone: 24 bytes of
// write status give 12, which leaves the second status for the next read.
TEST(ProgramMessages, CompletionOfLanReplies)
{
    const CompletionCase cases[] = {
        {MSG_FILE_LIST, 172, 0xEF, 172},   {MSG_FILE_LIST, 172, 0xFF, 0},  {MSG_FILE_LIST, 344, 0xEF, 344},
        {MSG_FILE_LIST, 171, 0xEF, 0},     {MSG_FILE_LIST, 0, 0, 0},       {MSG_FILE_DATA, 7, 0, 0},
        {MSG_FILE_DATA, 8, 0, 8},          {MSG_FILE_DELETE, 30, 0, 8},    {MSG_WRITE_STATUS, 12, 0, 12},
        {MSG_WRITE_STATUS, 24, 0, 12},     {MSG_WRITE_STATUS, 13, 0, 12},  {MSG_WRITE_STATUS, 11, 0, 0},
        {MSG_LOGIN_REPLY, 79, 0, 0},       {MSG_LOGIN_REPLY, 80, 0, 80},   {MSG_NONE, 400, 0xEF, 0},
    };
    for (const CompletionCase& c : cases) {
        Bytes bytes(c.count, 0x00);
        // In a list of 344 bytes the code lands at 344 - 172 + 7 = 179 and the first record's code
        // stays 0. Counts under one record have no place for a code, so theirs is ignored.
        if (c.count >= PROGRAM_LIST_RECORD_SIZE)
            bytes[c.count - PROGRAM_LIST_RECORD_SIZE + 7] = c.lastCode;
        EXPECT_EQ(ReplyLength(c.awaited, bytes.data(), bytes.size()), c.length)
            << "awaited " << int(c.awaited) << ", " << c.count << " bytes";
    }
    EXPECT_FALSE(ReplyAwaited(MSG_NONE));
    EXPECT_FALSE(ReplyAwaited(17));
    EXPECT_TRUE(ReplyAwaited(MSG_LOGIN_REPLY));
}

// An acknowledgement has three results: accepted, refused, and none when fewer than 8 bytes are
// there. Comparing with true or false keeps a refusal apart from a missing answer. Bytes behind
// the eighth are ignored.
TEST(ProgramMessages, AcknowledgementsStatusAndLoginReply)
{
    const Bytes ack{0xFA, 0x13, 0, 0, 0, 1, 0, 0xE1};
    EXPECT_EQ(ReadAcknowledgement(ack.data(), ack.size()), true);
    const Bytes shortAck{0xFA, 0x15, 0, 0, 0, 1, 0, 0x01, 0x99};
    EXPECT_EQ(ReadAcknowledgement(shortAck.data(), shortAck.size()), true);
    const Bytes refused{0xFA, 0x15, 0, 0, 0, 1, 0, 0xE2};
    EXPECT_EQ(ReadAcknowledgement(refused.data(), refused.size()), false);
    EXPECT_EQ(ReadAcknowledgement(refused.data(), 7), std::nullopt);

    // Byte 7 is the code that decides the outcome and bytes 8-11 are the count written, high byte
    // first. Of the codes tried, 0xEF is finished, 0 and 7 are failures, and 8 and 0x10 are still
    // in progress.
    const Bytes status{0xFA, 20, 0, 0, 0, 1, 4, 0x10, 0x00, 0x01, 0x02, 0x03};
    const auto report = ReadWriteStatus(status.data(), status.size());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->bytesWritten, 0x00010203u);
    EXPECT_EQ(OutcomeOf(*report), WriteOutcome::InProgress);
    EXPECT_EQ(OutcomeOf({0xEF, 0}), WriteOutcome::Finished);
    EXPECT_EQ(OutcomeOf({0, 0}), WriteOutcome::Failed);
    EXPECT_EQ(OutcomeOf({7, 0}), WriteOutcome::Failed);
    EXPECT_EQ(OutcomeOf({8, 0}), WriteOutcome::InProgress);
    EXPECT_FALSE(ReadWriteStatus(status.data(), 11));

    Bytes login(80, 0x00);
    login[8] = 147;
    std::copy_n("4321", 4, login.begin() + 12);
    const auto reply = ReadLoginReply(login.data(), login.size());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->systemType, SYSTEM_TYPE_CODE_THIS);
    // The passcode is four characters without a terminator, so the string is built from its
    // bounds.
    EXPECT_EQ(std::string(reply->passcode.begin(), reply->passcode.end()), "4321");
    EXPECT_FALSE(ReadLoginReply(login.data(), 79));
}

// For display a zero byte inside a text is dropped and the rest closes up, giving "V263", whereas
// the start message sends a blank in its place. Outer blanks go, case stays, and a field of zeros
// reads as empty.
TEST(ProgramMessages, HeaderTextsOfAProgramFile)
{
    Head head{};
    put(head, 0, "  cv100a ");
    put(head, 16, "V2");
    head[18] = 0x00;
    put(head, 19, "63");
    const TProgramFileTexts texts = ReadProgramFileTexts(head);
    EXPECT_EQ(texts.name, "cv100a");
    EXPECT_EQ(texts.version, "V263");
    EXPECT_EQ(texts.date, "");
}

TEST(ProgramMessages, NamesOfProgramFiles)
{
    // Twelve characters is the longest name accepted, with the extension counted in but not
    // required. The prefix is judged before the length, so the twenty-character name with a wrong
    // start reports WrongPrefix, not TooLong. "CV10" falls short of the "CV100" prefix.
    const std::pair<const char*, NameCheck> cases[] = {
        {"PRI0042.PGM", NameCheck::Accepted},       {"CV100XYZ.PGM", NameCheck::Accepted},
        {"DO100.PGM", NameCheck::Accepted},         {"BTCV100.PGM", NameCheck::Accepted},
        {"STARTUP.INI", NameCheck::Accepted},       {"PRIMARYCARDX.PGM", NameCheck::TooLong},
        {"ABC.PGM", NameCheck::WrongPrefix},        {"ABCDEFGHIJKLMNOP.PGM", NameCheck::WrongPrefix},
        {"CV10.PGM", NameCheck::WrongPrefix},       {"CV100ABCDEFG", NameCheck::Accepted},
        {"CV100ABCDEFGH", NameCheck::TooLong},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(CheckProgramFileName(name), expected) << name;
}

} // namespace
