#pragma once
// Field types: the declared SQLite type of each Jet type, type enforcement on assignment
// and the reading of stored values back as the field's type.

#include "db/db.h"

namespace db::fields {

constexpr int kDefaultTextSize = 255;

// The declared type written into CREATE TABLE: BIT, BYTE, SHORT, LONG, COUNTER, SINGLE,
// DOUBLE, TEXT(n), LONGTEXT. Memo is written as LONGTEXT (Jet's own synonym) because a
// declared "MEMO" would give the column numeric affinity and turn "012" into 12.
QString declaredType(const FieldDef& f);

// Reads a declared type, ours or a Jet type name (INTEGER is 16-bit as in Jet). Sets type,
// size and autoIncrement; false when the name is unknown.
bool readDeclaredType(const QString& declared, FieldDef& f);

// The column definition for CREATE TABLE: name, type, collation, NOT NULL, DEFAULT.
QString columnSql(const FieldDef& f);

// The value as stored by an assignment to the field: errors kErrOverflow, kErrTypeMismatch,
// kErrFieldTooSmall as Jet raises them.
Value assign(const FieldDef& f, const Value& v);

// A stored value read back as the field's type (numeric affinity may have kept 3.0 as 3).
Value fromStorage(const FieldDef& f, const Value& stored);

// A value as an SQL literal: NULL, 12, 1.5, 'it''s'.
QString sqlLiteral(const Value& v);

// The default from PRAGMA table_info's dflt_value text.
Value parseDefault(const QString& sqlText, const FieldDef& f);

// "name" with inner quotes doubled.
QString quoteIdent(const QString& name);

}  // namespace db::fields
