#pragma once
// The three wire forms of a configuration value (a byte, a 16-bit word high byte first under
// the sign rule, a fixed-width text) and the six routines that move fields of a record to and
// from them. The codecs know no tables: the caller names the record, the first field, the
// count and the byte position, and positions the record itself.
//
// A codec that fails (a field the record lacks, a value its wire form cannot hold, a position
// outside the buffer) throws at that point: what it handled before stays, the rest is left.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <span>
#include <stdexcept>

// The current record of a table, addressed by field position.
class TableRecord {
public:
    virtual ~TableRecord();
    virtual int fieldCount() const = 0;
    virtual db::Value field(int position) const = 0;
    virtual void setField(int position, const db::Value& value) = 0;
};

// The current record of a recordset (the record being added or read).
class RecordsetRecord : public TableRecord {
public:
    explicit RecordsetRecord(db::Recordset& rows) : rows_(rows) {}
    int fieldCount() const override { return rows_.fieldCount(); }
    db::Value field(int position) const override { return rows_.field(position); }
    void setField(int position, const db::Value& value) override { rows_.setField(position, value); }

private:
    db::Recordset& rows_;
};

struct CodecError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using ReceivedBytes = std::span<const std::uint8_t>;
using UploadBytes = std::span<std::uint8_t>;

// How texts meet the code page: as a whole (a double-byte character is one character), or
// byte by byte untrimmed, as on a system whose language name is "Russian".
enum class TextMode : std::uint8_t { WholeText, ByteByByte };

// The 16-bit sign rule: the wire word of a value (Null and -32768 give 0xFFFF; a value below 0
// gives 32767 minus it) and the value of a wire word. CodecError when the word exceeds 16 bits.
std::uint16_t WireWord(const db::Value& value);
std::int16_t WordValue(std::uint16_t word);

// Record to wire: fields first .. first + count - 1 into `out` at `position` onwards.
void FieldsToBytes(const TableRecord& record, int first, int count, UploadBytes out, std::int32_t position);
void FieldsToWords(const TableRecord& record, int first, int count, UploadBytes out, std::int32_t position);
// Pads `text` with spaces to the width (the caller's variable keeps the padded text) and writes
// exactly width bytes. A text longer than the width is cut on a character boundary and the
// bytes left over are spaces.
void TextToBytes(QString& text, int width, UploadBytes out, std::int32_t position, TextMode mode);

// Wire to record: fields first .. first + count - 1 from `data` at `position` onwards.
void BytesToFields(TableRecord& record, int first, int count, ReceivedBytes data, std::int32_t position);
void WordsToFields(TableRecord& record, int first, int count, ReceivedBytes data, std::int32_t position);
// The text of width bytes: 0xFF read as a space, trimmed of spaces (byte by byte: 0xFF kept,
// nothing trimmed).
QString BytesToText(int width, ReceivedBytes data, std::int32_t position, TextMode mode);
