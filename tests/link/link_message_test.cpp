// The 80-byte message, the serial frame and the LAN reassembly, byte by byte.

#include "link/link.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Checks the message builders, the parser, the serial frame and the LAN reassembly without a
// simulator, by comparing their results with bytes written out by hand. Messages are built and
// parsed back, frames are built and then fed to a receiver one byte at a time, and a stream is
// handed over in pieces. The reassembly, transfer state and version tests work on shared globals,
// where ResetTransferState marks the start of a new collection. The small helpers here only
// shorten the comparisons.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values)
{
    return {values.begin(), values.end()};
}

// The count must not exceed the message size, since the range is copied without a check.
std::vector<std::uint8_t> head(const TLinkMessage& message, std::size_t count)
{
    return {message.begin(), message.begin() + std::ptrdiff_t(count)};
}

bool dataAreaIs(const TLinkMessage& message, std::size_t from, std::uint8_t value)
{
    return std::all_of(message.begin() + std::ptrdiff_t(from), message.end(), [value](std::uint8_t b) { return b == value; });
}

TEST(LinkMessage, LogoutAndKeepAliveAreByteExact)
{
    TLinkMessage message;
    BuildRequestMessage(message, MSG_SESSION, SUB_LOGOUT, 1, 0, CODE_LAST);
    // Byte 1 holds the id 254 (0xFE), byte 2 the sub-index, byte 3 the kind, bytes 4 and 5 the
    // sequence number 1, byte 6 the data length 0 and byte 7 the code.
    EXPECT_EQ(head(message, 8), bytes({0x01, 0xFE, 0x00, 0xF0, 0x00, 0x01, 0x00, 0xEF}));
    EXPECT_TRUE(dataAreaIs(message, 8, 0xFF));

    BuildRequestMessage(message, MSG_KEEP_ALIVE, SUB_NONE, 1, 0, CODE_LAST);
    EXPECT_EQ(head(message, 8), bytes({0x01, 0xFF, 0xFF, 0xF0, 0x00, 0x01, 0x00, 0xEF}));
    EXPECT_TRUE(dataAreaIs(message, 8, 0xFF));
}

// For ids from 256 up, byte 2 is shared: the high half holds the upper bits of the id and the low
// half the sub-index. 300 is 0x12C, so it gives 0x2C and then 0x1F without a sub-index or 0x12
// with sub-index 2. Below 256 the whole of byte 2 is the sub-index, 0xFF for none.
struct IdCase {
    std::int16_t id;
    std::uint8_t sub;
    std::uint8_t byte1;
    std::uint8_t byte2;
};

// The cast makes the sub-index print as a number; a std::uint8_t would be written as a character.
void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << "id " << c.id << " sub " << int(c.sub);
}

class MessageIdEncoding : public ::testing::TestWithParam<IdCase> {};

TEST_P(MessageIdEncoding, EncodesAndParsesBack)
{
    const IdCase c = GetParam();
    TLinkMessage message;
    BuildRequestMessage(message, c.id, c.sub, 1, 0, CODE_LAST);
    EXPECT_EQ(message[1], c.byte1);
    EXPECT_EQ(message[2], c.byte2);
    const auto parsed = ParseLinkMessage(message.data(), message.size());
    ASSERT_TRUE(parsed);
    // For id 135 byte 2 is 0xFF, and the parser must not take its high half for upper bits of the
    // id.
    EXPECT_EQ(parsed->msgId, c.id);
}

INSTANTIATE_TEST_SUITE_P(Ids, MessageIdEncoding,
                         ::testing::Values(IdCase{254, SUB_LOGIN, 0xFE, 0x01}, IdCase{255, SUB_NONE, 0xFF, 0xFF},
                                           IdCase{300, SUB_NONE, 0x2C, 0x1F}, IdCase{300, 2, 0x2C, 0x12},
                                           IdCase{511, 14, 0xFF, 0x1E}, IdCase{135, SUB_NONE, 0x87, 0xFF}));

TEST(LinkMessage, SequenceIsBigEndian)
{
    TLinkMessage message;
    // 256 has different high and low bytes, so swapped bytes would be read back as 1.
    BuildRequestMessage(message, 50, SUB_NONE, 256, 0, CODE_LAST);
    EXPECT_EQ(message[4], 0x01);
    EXPECT_EQ(message[5], 0x00);
    EXPECT_EQ(ParseLinkMessage(message.data(), message.size())->sequence, 256);
    BuildRequestMessage(message, 50, SUB_NONE, 1, 0, CODE_LAST);
    EXPECT_EQ(message[4], 0x00);
    EXPECT_EQ(message[5], 0x01);
}

TEST(LinkMessage, ProgramBuilderKeepsTheDataArea)
{
    TLinkMessage message;
    // Each byte holds its own index, so a byte the builder overwrites by mistake shows up in the
    // loop below.
    for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = std::uint8_t(i);
    // Unlike BuildRequestMessage, which fills the data area with 0xFF, this builder writes the 8
    // header bytes alone. Data can therefore be placed in the message before its header is built.
    BuildProgramMessage(message, 300, SUB_NONE, KIND_UPLOAD_LAST, 3, 40, CODE_LAST);
    EXPECT_EQ(head(message, 8), bytes({0x01, 0x2C, 0x1F, 0xF4, 0x00, 0x03, 40, 0xEF}));
    for (std::size_t i = 8; i < message.size(); ++i)
        EXPECT_EQ(message[i], std::uint8_t(i));
}

TEST(LinkMessage, ParserRefusesWhatTheMessageCannotHold)
{
    TLinkMessage message;
    // 72 is the most data a message can hold: 80 bytes less the 8 of the header.
    BuildRequestMessage(message, 50, SUB_NONE, 1, 72, CODE_LAST);
    EXPECT_TRUE(ParseLinkMessage(message.data(), message.size()));
    message[6] = 73;
    EXPECT_FALSE(ParseLinkMessage(message.data(), message.size()));
    message[6] = 10;
    // A header of 8 and a data length of 10 need 18 bytes, so 17 is one short and 18 just fits.
    // The last check gives fewer bytes than the header itself.
    EXPECT_FALSE(ParseLinkMessage(message.data(), 17)) << "DataLength beyond the bytes received";
    EXPECT_TRUE(ParseLinkMessage(message.data(), 18));
    EXPECT_FALSE(ParseLinkMessage(message.data(), 7));
}

TEST(SerialFrame, FramesAPayloadWithLengthAndXorCheck)
{
    const auto payload = bytes({0x01, 0x02, 0x03});
    // The check runs over both length bytes and the payload: 00 ^ 03 ^ 01 ^ 02 ^ 03 = 03. It
    // happens to equal the ETX that follows it.
    EXPECT_EQ(BuildSerialFrame(payload.data(), payload.size()), bytes({0x02, 0x00, 0x03, 0x01, 0x02, 0x03, 0x03, 0x03}));

    TLinkMessage message;
    BuildRequestMessage(message, MSG_SESSION, SUB_LOGOUT, 1, 0, CODE_LAST);
    const auto frame = BuildSerialFrame(message.data(), message.size());
    ASSERT_EQ(frame.size(), 85u);
    EXPECT_EQ(frame[0], STX);
    EXPECT_EQ(frame[1], 0x00);
    EXPECT_EQ(frame[2], 0x50);
    // Starting from 0x50 accounts for the length bytes 0x00 and 0x50. STX stays outside the sum.
    const std::uint8_t expected =
        std::accumulate(message.begin(), message.end(), std::uint8_t(0x50), [](std::uint8_t a, std::uint8_t b) {
            return std::uint8_t(a ^ b);
        });
    EXPECT_EQ(frame[83], expected);
    EXPECT_EQ(frame[84], ETX);
    EXPECT_TRUE(CheckFrameChecksum(frame.data(), frame.size()));
}

// Returns the step of the last byte alone, or Waiting for empty input. A verdict reached earlier
// still shows if the receiver keeps it for the bytes that follow.
SerialFrameReceiver::Step feedAll(SerialFrameReceiver& receiver, const std::vector<std::uint8_t>& input)
{
    SerialFrameReceiver::Step step = SerialFrameReceiver::Step::Waiting;
    for (std::uint8_t b : input)
        step = receiver.feed(b);
    return step;
}

TEST(SerialFrame, ReceiverDropsNoiseBeforeStxAndChecksTheFrame)
{
    const auto payload = bytes({0x01, 0x02, 0x03});
    auto frame = BuildSerialFrame(payload.data(), payload.size());
    // The noise must not contain 0x02, which the receiver would take as the start of a frame.
    auto withNoise = bytes({0x41, 0x06, 0x99});
    withNoise.insert(withNoise.end(), frame.begin(), frame.end());

    SerialFrameReceiver good;
    EXPECT_EQ(feedAll(good, withNoise), SerialFrameReceiver::Step::Good);
    EXPECT_EQ(good.payload(), payload);
    EXPECT_EQ(good.feed(STX), SerialFrameReceiver::Step::Good) << "bytes after the end are not taken";

    // Index 6 is the check byte, after STX, two length bytes and three payload bytes. The same XOR
    // further down restores it, so the last case fails by its end byte alone.
    frame[6] ^= 0x01;
    SerialFrameReceiver badSum;
    EXPECT_EQ(feedAll(badSum, frame), SerialFrameReceiver::Step::BadChecksum);

    frame[6] ^= 0x01;
    frame.back() = 0x04;
    SerialFrameReceiver noEtx;
    EXPECT_EQ(feedAll(noEtx, frame), SerialFrameReceiver::Step::NoEtx);
}

TEST(SerialFrame, ReceiverRefusesALengthBeyondItsLimitAtOnce)
{
    SerialFrameReceiver receiver(MSG_SIZE);
    EXPECT_EQ(feedAll(receiver, bytes({STX, 0x00})), SerialFrameReceiver::Step::Waiting);
    // 0x0051 is 81, one more than the limit of 80, and is refused on the second length byte before
    // any payload arrives.
    EXPECT_EQ(receiver.feed(0x51), SerialFrameReceiver::Step::TooLong);

    SerialFrameReceiver topBit;
    // 0x8000 would be negative as a signed 16-bit number and slip under an upper limit, so the
    // length has to be read as unsigned.
    EXPECT_EQ(feedAll(topBit, bytes({STX, 0x80, 0x00})), SerialFrameReceiver::Step::TooLong);
}

TEST(SerialFrame, EmptyPayloadIsAFiveByteFrame)
{
    // A null pointer is accepted with size 0, and the check over two zero length bytes is 0.
    const auto frame = BuildSerialFrame(nullptr, 0);
    EXPECT_EQ(frame, bytes({STX, 0x00, 0x00, 0x00, ETX}));
    SerialFrameReceiver receiver;
    EXPECT_EQ(feedAll(receiver, frame), SerialFrameReceiver::Step::Good);
    EXPECT_TRUE(receiver.payload().empty());
}

TEST(LanReassembly, WaitsForWholeMessagesAcrossPieces)
{
    ResetTransferState();
    std::vector<std::uint8_t> stream(160);
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = std::uint8_t(i);
    EXPECT_TRUE(GatherLanBytes(stream.data(), 50).empty());
    // The first 80 of these 100 bytes already form a whole message, yet nothing is handed over
    // until the buffer ends on a message boundary, at 160.
    EXPECT_TRUE(GatherLanBytes(stream.data() + 50, 50).empty());
    EXPECT_EQ(gnLanBufferedBytes, 100);
    const auto batch = GatherLanBytes(stream.data() + 100, 60);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0][0], 0);
    EXPECT_EQ(batch[1][0], 80);
    EXPECT_EQ(batch[1][79], 159);
    EXPECT_FALSE(gbBatchIncomplete);
}

TEST(LanReassembly, ANewRequestStartsAFreshBuffer)
{
    std::vector<std::uint8_t> stream(80, 0x11);
    EXPECT_TRUE(GatherLanBytes(stream.data(), 30).empty());
    // Without the reset the 30 old bytes would stay in front: 110 bytes do not end on a message
    // boundary, and the batch would be empty.
    ResetTransferState();
    const auto batch = GatherLanBytes(stream.data(), 80);
    ASSERT_EQ(batch.size(), 1u);
}

TEST(TransferState, ResetOpensANewCollection)
{
    gnReceivedLength = 500;
    gbWaitOver = true;
    ResetTransferState();
    EXPECT_EQ(gnReceivedLength, 0);
    EXPECT_FALSE(gbWaitOver);
}

struct VersionCase {
    std::int16_t reported;
    std::int16_t inForce;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.reported << " -> " << c.inForce;
}

class VersionMap : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionMap, MapsTheSystemVersionToAConfigurationVersion)
{
    SetDatabaseVersionFromSystem(GetParam().reported);
    EXPECT_EQ(gnDbVersion, GetParam().inForce);
}

// The cases sit on both sides of the steps. Versions below 100 are raised to 100, and the result
// does not always grow with the input: 228 gives 180 but 229 gives 176.
INSTANTIATE_TEST_SUITE_P(Versions, VersionMap,
                         ::testing::Values(VersionCase{99, 100}, VersionCase{100, 100}, VersionCase{150, 150},
                                           VersionCase{174, 174}, VersionCase{175, 175}, VersionCase{217, 175},
                                           VersionCase{218, 180}, VersionCase{228, 180}, VersionCase{229, 176},
                                           VersionCase{300, 176}));

} // namespace
