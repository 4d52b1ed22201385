#pragma once
// A table uploaded to the simulated system over the LAN and a direct cable: table 102 of the
// work database holds two call-forward records (four messages), on-line before the test body.

#include "transfer_link_fixture.h"

#include "link/link_message.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <ostream>
#include <vector>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

constexpr std::int16_t kStationForward = 102;
constexpr std::int16_t kIpPhoneOptions = 8411;   // 220-byte records
constexpr std::int16_t kOddMessage = 300;        // an id above 255 with 130-byte records
inline const QString kOddTable = QStringLiteral("9300");

// A forward record of 78 bytes: each goes out in two parts.
inline std::vector<db::Value> forwardRecord(int port, const QString& digits)
{
    return {port, -32768, digits, 12, QStringLiteral("0"), -32768, QStringLiteral("1"), -32768, QStringLiteral("2"),
            -32768, 3};
}

inline std::vector<int> sequencesOf(const std::vector<sim::Received>& messages)
{
    std::vector<int> sequences;
    for (const sim::Received& message : messages)
        sequences.push_back(message.sequence);
    return sequences;
}

// The requests of msgId the system received: the read-backs.
inline int readBacksOf(const sim::Simulator& sim, int msgId)
{
    const auto& received = sim.received();
    return int(std::count_if(received.begin(), received.end(), [msgId](const sim::Received& message) {
        return message.msgId == msgId && (message.kind < KIND_UPLOAD_SHEET || message.kind > KIND_UPLOAD_LAST);
    }));
}

class Upload : public TransferLinkTest {
protected:
    void SetUp() override
    {
        TransferLinkTest::SetUp();
        ASSERT_TRUE(goOnLine());
        forwardMsg_ = messageOf(kStationForward);
        ASSERT_GT(forwardMsg_, 0);
        gdbWork->execute(QStringLiteral("DELETE * FROM 102"));
        addWorkRow(QStringLiteral("102"), forwardRecord(20, QStringLiteral("0123456")));
        addWorkRow(QStringLiteral("102"), forwardRecord(21, QStringLiteral("9#")));
    }

    // A table of one 130-byte record per row under message 300.
    void makeOddTable(int records)
    {
        createWorkTable(kOddTable, {integerField("key"), textField("text", 128)});
        addMapRow(kOddMessage, 9300, 2, 130, {2, 128});
        for (int i = 0; i < records; ++i)
            addWorkRow(kOddTable, {i, QStringLiteral("record %1").arg(i)});
    }

    // The fault log's message, its table emptied in the file and in the system.
    std::int16_t faultLogEmptied()
    {
        gdbWork->execute(QStringLiteral("DELETE * FROM 997"));
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 997"));
        return messageOf(997);
    }

    QString lostLinkText() const { return LoadTitleString(2227) + QLatin1Char('\n') + LoadTitleString(9191); }

    std::int16_t forwardMsg_ = 0;
};
