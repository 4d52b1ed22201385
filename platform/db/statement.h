#pragma once
// Thin RAII wrapper over sqlite3_stmt and the mapping of engine errors to db::Error.

#include "db/db.h"

#include <sqlite3.h>

namespace db {

// The db::Error that matches an SQLite result code (constraint kinds included).
Error engineError(sqlite3* conn, int rc, const QString& context);
// Raises the db::Error that matches an SQLite result code (constraint kinds included).
[[noreturn]] void throwEngineError(sqlite3* conn, int rc, const QString& context);

class Statement {
public:
    Statement(sqlite3* conn, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const Value& v);   // 1-based, as SQLite counts
    bool step();                                  // true while a row is there
    void reset();                                 // also clears the bindings
    void run();                                   // steps to the end
    bool busy() const;                            // stepped and not yet reset

    int columnCount() const;
    Value column(int index) const;                // 0-based
    std::int64_t columnInt(int index) const;
    QString columnText(int index) const;
    QString columnName(int index) const;
    QString columnDeclType(int index) const;

private:
    sqlite3* conn_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Uses a cached statement for one query and resets it afterwards, so the cache can hand
// it out again.
class CachedUse {
public:
    explicit CachedUse(Statement& s) : s_(s) {}
    ~CachedUse() { s_.reset(); }
    CachedUse(const CachedUse&) = delete;
    CachedUse& operator=(const CachedUse&) = delete;
    Statement* operator->() { return &s_; }
    Statement& get() { return s_; }
private:
    Statement& s_;
};

}  // namespace db
