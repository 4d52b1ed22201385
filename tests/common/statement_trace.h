#pragma once
// The statements a handle runs while it lives, those `kept` accepts, as SQLite traces them:
// the text as prepared, without its bound values. A connection has one trace: a second one on
// the same handle replaces the first.

#include "db/database_impl.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <functional>
#include <utility>

class StatementTrace {
public:
    using Filter = std::function<bool(const QString& statement)>;

    StatementTrace(db::Database& db, Filter kept) : conn_(db.impl()->conn), kept_(std::move(kept))
    {
        sqlite3_trace_v2(conn_, SQLITE_TRACE_STMT, &StatementTrace::traced, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(conn_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    const QStringList& statements() const { return statements_; }

private:
    static int traced(unsigned, void* self, void*, void* sql)
    {
        auto* me = static_cast<StatementTrace*>(self);
        const QString text = QString::fromUtf8(static_cast<const char*>(sql));
        if (me->kept_(text))
            me->statements_ << text;
        return 0;
    }

    sqlite3* conn_;
    Filter kept_;
    QStringList statements_;
};
