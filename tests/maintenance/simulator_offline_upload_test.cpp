// The simulated program memory takes the upload that comes straight to its port: the start
// message of a chosen file, then the plain data, without a login before it.

#include "maintenance/offline_upload.h"
#include "program_files.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const progfile::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

TEST(SimulatorOfflineUpload, StartMessageThenThePieces)
{
    sim::ProgramFiles memory;
    const std::array<std::uint8_t, progfile::PROGRAM_FILE_HEAD_SIZE> head{};
    const std::vector<QByteArray> replies = memory.onMessage(bytesOf(progfile::OfflineStartMessage(head, "CV100.PGM", 2048)));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(std::uint8_t(replies[0][7]), 0xE1);
    EXPECT_TRUE(memory.awaitingData());
    memory.onData(QByteArray(1024, 'a'));
    memory.onData(QByteArray(1024, 'b'));
    EXPECT_FALSE(memory.awaitingData());
    EXPECT_EQ(memory.dataReceived, 2048);
    EXPECT_EQ(memory.dataArrivals.size(), 2u);
}

TEST(SimulatorOfflineUpload, EmptyFileIsTheStartMessageAlone)
{
    sim::ProgramFiles memory;
    const std::array<std::uint8_t, progfile::PROGRAM_FILE_HEAD_SIZE> head{};
    memory.onMessage(bytesOf(progfile::OfflineStartMessage(head, "CV100.PGM", 0)));
    EXPECT_FALSE(memory.awaitingData());
    EXPECT_TRUE(memory.dataArrivals.empty());
    EXPECT_EQ(memory.startMessage.size(), qsizetype(progfile::PROGRAM_START_SIZE));
}

// A serial chunk sent again after its ACK was lost carries the sequence the system holds: it is
// the same piece, kept once, and the data stays in its place.
TEST(SimulatorOfflineUpload, AChunkSentAgainIsTheSamePiece)
{
    sim::ProgramFiles memory;
    const std::array<std::uint8_t, progfile::PROGRAM_FILE_HEAD_SIZE> head{};
    memory.onMessage(bytesOf(progfile::OfflineStartMessage(head, "CV100.PGM", 3 * progfile::PF_CHUNK_SERIAL)));
    const auto chunk = [](std::uint16_t sequence, char fill) {
        const QByteArray data(progfile::PF_CHUNK_SERIAL, fill);
        return bytesOf(progfile::SerialDataChunk(progfile::FILE_KIND_MPP, sequence,
                                                 reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())));
    };
    memory.chunkAckLost = 2;
    EXPECT_FALSE(memory.loseAckOf(chunk(1, 'a')));
    for (const auto& [sequence, fill] : {std::pair{1, 'a'}, {2, 'b'}})
        memory.onMessage(chunk(std::uint16_t(sequence), fill));
    EXPECT_TRUE(memory.loseAckOf(chunk(2, 'b'))) << "the ACK of the second chunk is lost";
    EXPECT_FALSE(memory.loseAckOf(chunk(2, 'b'))) << "once";
    for (const auto& [sequence, fill] : {std::pair{2, 'b'}, {3, 'c'}})
        memory.onMessage(chunk(std::uint16_t(sequence), fill));
    EXPECT_EQ(memory.chunkSequences, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(memory.dataReceived, std::int64_t(3 * progfile::PF_CHUNK_SERIAL));
    EXPECT_EQ(memory.dataPieces, 3);
    EXPECT_FALSE(memory.awaitingData());
}

} // namespace
