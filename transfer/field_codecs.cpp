/*
 * Moves values between the fields of a record and the bytes of a message, one way for uploads and
 * the other for replies. Every buffer access passes one bounds check, which throws instead of
 * touching memory outside the span. A Null byte or word field does not survive the round trip: it
 * goes out as 0xFF or 0xFFFF and comes back as 255 or -32768. Nothing is kept between calls, so
 * the caller moves the record and the position on.
 */
#include "transfer/field_codecs.h"

#include "core/ansi.h"
#include "core/vb.h"

namespace {

constexpr std::uint8_t kUnsetByte = 0xFF;
constexpr std::uint16_t kEmptyWord = 0xFFFF;
constexpr std::int64_t kEmptyValue = -32768;
constexpr std::int64_t kLargestWord = 0xFFFF;
constexpr std::uint8_t kSpace = 0x20;

// Callers widen the start to 64 bits before adding an offset, so a start near the 32-bit limit
// cannot wrap round to a position that passes the test.
std::size_t checkedIndex(std::size_t size, std::int64_t position)
{
    if (position < 0 || std::uint64_t(position) >= size)
        throw CodecError("buffer position " + std::to_string(position) + " outside " + std::to_string(size) + " bytes");
    return std::size_t(position);
}

std::uint8_t byteAt(ReceivedBytes data, std::int64_t position)
{
    return data[checkedIndex(data.size(), position)];
}

void putByte(UploadBytes out, std::int64_t position, std::uint8_t byte)
{
    out[checkedIndex(out.size(), position)] = byte;
}

std::uint8_t wireByte(const db::Value& value)
{
    if (value.isNull())
        return kUnsetByte;
    const std::int64_t v = value.toLong();
    if (v < 0 || v > 0xFF)
        throw CodecError("byte value out of range: " + std::to_string(v));
    return std::uint8_t(v);
}

// The code-page byte of one character (the first byte of a double-byte one).
std::uint8_t ansiCode(QChar character)
{
    const QByteArray bytes = ansi::encode(QString(character));
    return bytes.isEmpty() ? kSpace : std::uint8_t(bytes.front());
}

QString charOfByte(std::uint8_t byte)
{
    return ansi::decode(QByteArray(1, char(byte)));
}

} // namespace

TableRecord::~TableRecord() = default;

std::uint16_t WireWord(const db::Value& value)
{
    if (value.isNull())
        return kEmptyWord;
    const std::int64_t v = value.toLong();
    if (v == kEmptyValue)
        return kEmptyWord;
    // Negative values fill the upper half: -1 gives 32768 (0x8000) and -32767 gives 65534
    // (0xFFFE), while -32769 would give 65536 and is refused below.
    const std::int64_t word = v >= 0 ? v : 32767 - v;
    if (word > kLargestWord)
        throw CodecError("16-bit value out of range: " + std::to_string(v));
    return std::uint16_t(word);
}

std::int16_t WordValue(std::uint16_t word)
{
    // The inverse of WireWord for negatives: 0x8000 gives 32767 - 32768 = -1, and 0xFFFF gives
    // -32768, which WireWord turns into 0xFFFF again.
    return word <= 0x7FFF ? std::int16_t(word) : std::int16_t(32767 - int(word));
}

void FieldsToBytes(const TableRecord& record, int first, int count, UploadBytes out, std::int32_t position)
{
    for (int k = 0; k < count; ++k)
        putByte(out, std::int64_t(position) + k, wireByte(record.field(first + k)));
}

void FieldsToWords(const TableRecord& record, int first, int count, UploadBytes out, std::int32_t position)
{
    for (int k = 0; k < count; ++k) {
        const std::uint16_t word = WireWord(record.field(first + k));
        putByte(out, std::int64_t(position) + 2 * k, std::uint8_t(word >> 8));
        putByte(out, std::int64_t(position) + 2 * k + 1, std::uint8_t(word & 0xFF));
    }
}

void TextToBytes(QString& text, int width, UploadBytes out, std::int32_t position, TextMode mode)
{
    // The trimmed length is counted but the untrimmed text is padded, so " AB" at width 5 gains
    // three spaces and becomes six characters; the surplus is cut when the bytes are made.
    const int missing = width - int(vb::Trim(text).size());
    if (missing > 0)
        text += QString(missing, QLatin1Char(' '));
    QByteArray bytes;
    if (mode == TextMode::ByteByByte) {
        for (int i = 0; i < width && i < text.size(); ++i)
            bytes.append(char(ansiCode(text.at(i))));
    } else {
        // Never half a double-byte character: what does not fit leaves spaces.
        bytes = ansi::encode(ansi::truncateToBytes(text, width));
    }
    // The last argument also cuts longer input, so exactly width bytes exist for the loop below.
    bytes = bytes.leftJustified(width, char(kSpace), true);
    for (int i = 0; i < width; ++i)
        putByte(out, std::int64_t(position) + i, std::uint8_t(bytes.at(i)));
}

void BytesToFields(TableRecord& record, int first, int count, ReceivedBytes data, std::int32_t position)
{
    for (int k = 0; k < count; ++k)
        record.setField(first + k, db::Value(int(byteAt(data, std::int64_t(position) + k))));
}

void WordsToFields(TableRecord& record, int first, int count, ReceivedBytes data, std::int32_t position)
{
    for (int k = 0; k < count; ++k) {
        const std::int64_t at = std::int64_t(position) + 2 * k;
        const std::uint16_t word = std::uint16_t(byteAt(data, at) << 8 | byteAt(data, at + 1));
        record.setField(first + k, db::Value(int(WordValue(word))));
    }
}

QString BytesToText(int width, ReceivedBytes data, std::int32_t position, TextMode mode)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(char(byteAt(data, std::int64_t(position) + i)));
    if (mode == TextMode::ByteByByte) {
        QString text;
        for (char byte : bytes)
            text += charOfByte(std::uint8_t(byte));
        return text;
    }
    // Replaced before decoding, so that trailing 0xFF bytes are trimmed as spaces: 41 42 FF FF
    // reads as "AB", and a field wholly of 0xFF as empty text.
    bytes.replace(char(kUnsetByte), char(kSpace));
    return vb::Trim(ansi::decode(bytes));
}
