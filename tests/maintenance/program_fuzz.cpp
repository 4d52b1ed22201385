// Fuzz target: the readers of the system's program-file replies and of a program file's
// header take any bytes without reading outside them.

#include "maintenance/program_messages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

volatile std::uint32_t gSink = 0;

void touch(const std::string& text)
{
    for (char c : text)
        gSink = gSink + std::uint8_t(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace progfile;
    // Each reader gets its own copy of exactly `size` bytes, so the sanitizer sees any read past it.
    const Bytes bytes(data, data + size);
    const TFileList list = ReadFileList(bytes.data(), bytes.size());
    gSink = gSink + list.totalSize + list.usedSize;
    for (const TFileListEntry& entry : list.entries) {
        touch(entry.name);
        touch(entry.text);
        gSink = gSink + entry.size;
    }
    const Bytes record = ListRecordOfFrame(bytes.data(), bytes.size());
    gSink = gSink + std::uint32_t(ReadFileList(record.data(), record.size()).entries.size());
    for (std::uint8_t awaited : {MSG_FILE_LIST, MSG_FILE_DATA, MSG_WRITE_STATUS, MSG_FILE_DELETE, MSG_LOGIN_REPLY})
        gSink = gSink + ReplyLength(awaited, bytes.data(), bytes.size());
    if (const auto status = ReadWriteStatus(bytes.data(), bytes.size()))
        gSink = gSink + status->bytesWritten + std::uint32_t(OutcomeOf(*status));
    if (const auto ack = ReadAcknowledgement(bytes.data(), bytes.size()))
        gSink = gSink + *ack;
    if (const auto login = ReadLoginReply(bytes.data(), bytes.size()))
        gSink = gSink + login->systemType + std::uint8_t(login->passcode[0]);

    std::array<std::uint8_t, PROGRAM_FILE_HEAD_SIZE> head{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), head.size()), head.begin());
    const TProgramFileTexts texts = ReadProgramFileTexts(head);
    touch(texts.name);
    touch(texts.version);
    touch(texts.date);
    const Bytes start = ProgramFileHeader(head, texts.name, std::uint32_t(size), FILE_KIND_MPP, PF_UPLOAD_ONLY);
    gSink = gSink + start[47];
    return 0;
}
