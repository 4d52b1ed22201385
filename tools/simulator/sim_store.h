#pragma once
// The simulated system's own database: its settings, the system information of its
// login reply, the reply data of each message id and the uploads it received.

#include "db/db.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace sim {

struct SystemInfo {
    std::uint8_t systemCode = 0x93;   // the system type code of the login reply
    std::uint8_t softwareMajor = 1;
    std::uint8_t softwareMinor = 75;
    std::uint8_t country = 1;
    QString passcode = QStringLiteral("4321");
    std::uint8_t idleLimit = 5;
    std::uint8_t configMajor = 1;
    std::uint8_t configMinor = 75;
    std::uint8_t wbsType = 0;
};

class Store {
public:
    // Opens the database, creating it (with the default settings and system) when missing.
    static std::unique_ptr<Store> openOrCreate(const QString& path);

    QString setting(const QString& name, const QString& fallback = {}) const;
    void setSetting(const QString& name, const QString& value);
    int intSetting(const QString& name, int fallback) const;

    SystemInfo systemInfo() const;
    void setSystemInfo(const SystemInfo& info);
    // The 12 data bytes of the login reply.
    QByteArray systemInfoBytes() const;

    std::optional<QByteArray> replyData(int msgId) const;
    void setReplyData(int msgId, const QByteArray& data);

    void recordUpload(int msgId, std::uint8_t kind, int sequence, const QByteArray& data);
    int uploadCount(int msgId) const;

    // Copies every table of a configuration database (a template) into the store, replacing
    // tables of the same names: the system's configuration.
    void loadConfiguration(const QString& path);
    bool hasConfigurationTable(int table) const;
    db::Database& database() { return *db_; }

private:
    explicit Store(std::shared_ptr<db::Database> database);
    void createSchema();

    std::shared_ptr<db::Database> db_;
};

} // namespace sim
