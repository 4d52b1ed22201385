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

} // namespace
