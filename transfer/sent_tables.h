#pragma once
// What the last upload of each table sent, kept while the session may still hear of it: an
// answer that comes after the upload went through is checked against what went, never against
// the file's rows of the time (changed since, or of another group of the fault log).

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct SentTable {
    std::vector<std::uint8_t> image;   // the upload buffer as it went
    QString query;                     // the query its rows were read with
};

// Keeps what an upload of msgId that went through sent, in place of what an earlier one sent.
// What a session kept is let go once it ends.
void KeepSentTable(std::int16_t msgId, SentTable sent);
// An upload of msgId that did not go through: what the system holds is no longer what went.
void ForgetSentTable(std::int16_t msgId);
// What the last upload of msgId sent, let go: its check is under way. None when nothing is kept.
std::optional<SentTable> TakeSentTable(std::int16_t msgId);
