#pragma once
// State of the system link shared with the transfer subsystem: the transfer state of the
// reply being collected, the idle counter and the modem answer. How an exchange ended is
// returned by the routine that ran it (a link state), never kept here.

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// How an exchange with the system ended.
enum LinkStates : std::uint8_t {
    LINK_FAILED = 0,
    LINK_OK = 1,
    LINK_NOT_ACCEPTED = 2,
    LINK_LOGGED_OUT = 3,
    LINK_NO_SUCH_MMC = 4,
    LINK_LOST = 5,
    LINK_RETRY = 6,
    LINK_OTHER_USER = 7,
    LINK_NOT_STORED = 8,   // the reply arrived whole but the database did not take it
    LINK_UNANSWERED = 9,   // a serial request met silence: the system announced no reply at all
    LINK_NOT_READ = 10,    // the table of an upload could not be read from the file: nothing went
    LINK_NOT_HELD = 11,    // an upload read back from the system is not what was sent
    LINK_NOT_KNOWN = 12,   // an upload whose answers did not pair could not be read back
};

// Tables the system answered after their upload had gone through: those it refused and those it
// acknowledged beyond their last answer.
struct LateAnswers {
    std::vector<std::int16_t> refused;
    std::vector<std::int16_t> notKnown;
};

constexpr int LINK_TRIES = 10;
constexpr int ACK_INTERVAL = 24;
constexpr std::uint16_t PORT_SESSION = 5000;
constexpr std::uint16_t PORT_TAKEOVER = 5200;
constexpr std::uint16_t PORT_PROGRAM_FILE = 5003;

extern bool gbWaitOver;                      // the awaited LAN event happened or timed out
extern std::int32_t gnReceivedLength;        // data bytes gathered
extern std::vector<std::uint8_t> gaReceiveData;  // the gathered bytes, read by the decoder
// The gathered bytes up to their count: the last reply's data as the system sent it.
std::span<const std::uint8_t> ReceivedImage();

// LAN reassembly: bytes held until they make whole messages.
extern std::vector<std::uint8_t> gaLanReceiveBuffer;
extern std::int32_t gnLanBufferedBytes;
extern bool gbBatchIncomplete;

extern bool gbRecordSplit;                   // state of the upload sender
extern bool gbSerialTimeout;                 // set by tmrSioLink

extern std::uint8_t gnIdleMinutes;           // ticks of tmrLockOut since the last exchange
extern std::int16_t gnLanWaitTicks;          // ticks of the settling wait after a LAN connect

extern QString gsModemReply;                 // modem text since the dial command
extern bool gbDialOver;

// Opens a new collection: counters 0, flags cleared.
void ResetTransferState();
