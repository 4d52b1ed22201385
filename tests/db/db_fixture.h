#pragma once
// Shared helpers of the database layer tests: files in a temporary folder and the error
// number an action raises.

#include "db/db.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace dbtest {

// The number of the db::Error the action raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const db::Error& e) {
        return e.number();
    }
    return 0;
}

class DbFixture : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return dir_.filePath(name); }

    std::shared_ptr<db::Database> createDb(const QString& name = QStringLiteral("work.mdb"))
    {
        return db::Database::create(pathOf(name));
    }

    // The dial plan table as the configuration keeps it: port, device, two station numbers.
    static db::TableDef dialPlanDef()
    {
        db::TableDef def;
        def.name = QStringLiteral("724");
        def.fields = {
            {QStringLiteral("port_no"), db::FieldType::Integer},
            {QStringLiteral("device"), db::FieldType::Byte},
            {QStringLiteral("tenant1_no"), db::FieldType::Text, 10},
            {QStringLiteral("tenant2_no"), db::FieldType::Text, 10},
        };
        return def;
    }

    static void addDialPlanRow(db::Recordset& rs, int port, int device, const db::Value& t1,
                               const db::Value& t2 = db::Value())
    {
        rs.addNew();
        rs.setField(0, port);
        rs.setField(1, device);
        rs.setField(2, t1);
        rs.setField(3, t2);
        rs.update();
    }

    // Table 724 with the given rows (port, device, tenant 1 number), in that order.
    std::shared_ptr<db::Database> dialPlanDb(const std::vector<std::tuple<int, int, QString>>& rows)
    {
        auto db = createDb();
        db->createTable(dialPlanDef());
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
        for (const auto& [port, device, number] : rows)
            addDialPlanRow(*rs, port, device, number);
        return db;
    }

    // The port_no of every record from the current one to the end.
    static std::vector<int> portsFromHere(db::Recordset& rs)
    {
        std::vector<int> ports;
        for (; !rs.eof(); rs.moveNext())
            ports.push_back(int(rs.field(QStringLiteral("port_no")).toLong()));
        return ports;
    }

    static std::vector<int> allPorts(db::Recordset& rs)
    {
        if (rs.eof() && rs.bof())
            return {};
        rs.moveFirst();
        return portsFromHere(rs);
    }

private:
    QTemporaryDir dir_;
};

}  // namespace dbtest
