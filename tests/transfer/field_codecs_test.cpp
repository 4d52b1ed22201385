// The three wire forms: bytes, words under the sign rule and fixed-width texts, both ways.

#include "transfer/field_codecs.h"

#include "core/ansi.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A record of n untyped fields.
class MemoryRecord : public TableRecord {
public:
    // The values start out as Null; tests use an unset field wherever they need one.
    explicit MemoryRecord(int fields) : values_(std::size_t(fields)) {}
    int fieldCount() const override { return int(values_.size()); }
    // at() throws on a position outside the record, so a codec that runs past its fields fails the
    // test instead of reading stray memory.
    db::Value field(int position) const override { return values_.at(std::size_t(position)); }
    void setField(int position, const db::Value& value) override { values_.at(std::size_t(position)) = value; }

private:
    std::vector<db::Value> values_;
};

// Encodes one value into two zeroed bytes, high byte first.
std::vector<std::uint8_t> encodeWord(const db::Value& value)
{
    MemoryRecord record(1);
    record.setField(0, value);
    std::vector<std::uint8_t> out(2, 0);
    FieldsToWords(record, 0, 1, out, 0);
    return out;
}

db::Value decodeWord(std::vector<std::uint8_t> bytes)
{
    MemoryRecord record(1);
    WordsToFields(record, 0, 1, bytes, 0);
    return record.field(0);
}

// TextToBytes changes the text it is given, so it works on a copy and the caller's text stays as
// it was.
std::vector<std::uint8_t> encodeText(const QString& text, int width, TextMode mode = TextMode::WholeText)
{
    std::vector<std::uint8_t> out(std::size_t(width), 0);
    QString padded = text;
    TextToBytes(padded, width, out, 0, mode);
    return out;
}

struct WordCase {
    db::Value value;
    std::vector<std::uint8_t> wire;
    // Kept apart from value because Null does not survive the trip: it comes back as -32768.
    std::int64_t decoded;
};

TEST(FieldCodecs, WordsFollowTheSignRuleBothWays)
{
    // Zero and above go out as they are. A negative v goes out as 0x8000 plus (-v - 1), which is
    // not two's complement: -1 gives 80 00, and -32767 gives 8000 + 7FFE = FF FE. Null shares FF
    // FF with -32768.
    const WordCase cases[] = {
        {0, {0x00, 0x00}, 0},
        {32767, {0x7F, 0xFF}, 32767},
        {-1, {0x80, 0x00}, -1},
        {-32767, {0xFF, 0xFE}, -32767},
        {-32768, {0xFF, 0xFF}, -32768},
        {db::Value(), {0xFF, 0xFF}, -32768},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(encodeWord(c.value), c.wire) << c.value.textOr("Null").toStdString();
        EXPECT_EQ(decodeWord(c.wire).toLong(), c.decoded) << c.value.textOr("Null").toStdString();
    }
}

TEST(FieldCodecs, EveryWordValueComesBackUnchanged)
{
    // Covers all 65536 values; ASSERT stops at the first mismatch rather than reporting thousands.
    for (int v = -32768; v <= 32767; ++v)
        ASSERT_EQ(decodeWord(encodeWord(v)).toLong(), v);
}

TEST(FieldCodecs, ByteNullGoesOutAs255AndComesBackAsNumber)
{
    MemoryRecord record(3);
    // Field 1 is left Null. It and the real 255 in field 2 both become FF, so decoding cannot tell
    // them apart and yields the number.
    record.setField(0, 7);
    record.setField(2, 255);
    std::vector<std::uint8_t> out(3, 0);
    FieldsToBytes(record, 0, 3, out, 0);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{7, 0xFF, 0xFF}));
    MemoryRecord back(3);
    BytesToFields(back, 0, 3, out, 0);
    EXPECT_EQ(back.field(1), db::Value(255)) << "not Null";
}

TEST(FieldCodecs, TextsArePaddedWithSpacesAndTrimmedBack)
{
    EXPECT_EQ(encodeText(QStringLiteral("AB"), 4), (std::vector<std::uint8_t>{0x41, 0x42, 0x20, 0x20}));
    // Leading spaces are kept on the way out but trimmed on the way back, so this text does not
    // make the round trip unchanged.
    EXPECT_EQ(encodeText(QStringLiteral("  AB"), 4), (std::vector<std::uint8_t>{0x20, 0x20, 0x41, 0x42}));
    const std::vector<std::uint8_t> stored = {0x20, 0x20, 0x41, 0x42};
    EXPECT_EQ(BytesToText(4, stored, 0, TextMode::WholeText), QStringLiteral("AB"));
    // In WholeText mode a field filled with FF reads as an empty text; ByteByByte mode keeps those
    // bytes as characters.
    const std::vector<std::uint8_t> unset = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(BytesToText(4, unset, 0, TextMode::WholeText), QString());
}

TEST(FieldCodecs, TextToBytesKeepsThePaddedTextInTheCallersVariable)
{
    std::vector<std::uint8_t> out(5, 0);
    QString text = QStringLiteral("AB");
    TextToBytes(text, 5, out, 0, TextMode::WholeText);
    // The argument is written back padded to the width, here with three spaces. A caller that goes
    // on using the variable sees the longer text.
    EXPECT_EQ(text, QStringLiteral("AB   "));
}

TEST(FieldCodecs, ByteByByteKeepsUnsetBytesAndSpaces)
{
    const std::vector<std::uint8_t> unset = {0xFF, 0xFF, 0xFF, 0xFF};
    const QString text = BytesToText(4, unset, 0, TextMode::ByteByByte);
    EXPECT_EQ(text.size(), 4);
    // The expected character is decoded through the current code page, so the check does not
    // assume what FF maps to.
    EXPECT_EQ(text, QString(4, ansi::decode(QByteArray(1, char(0xFF))).at(0)));
    EXPECT_EQ(encodeText(QStringLiteral("AB"), 4, TextMode::ByteByByte),
              (std::vector<std::uint8_t>{0x41, 0x42, 0x20, 0x20}));
}

TEST(FieldCodecs, ATooLongTextIsCutOnACharacterBoundary)
{
    EXPECT_EQ(encodeText(QStringLiteral("ABCDEF"), 4), (std::vector<std::uint8_t>{0x41, 0x42, 0x43, 0x44}));
    // The code page is global to the process and is put back at the end. The checks in between are
    // EXPECTs, so a failed one still reaches that line.
    const QString previous = ansi::codePage();
    ansi::setCodePage(QStringLiteral("CP949"));
    // Two Hangul syllables take four bytes: a width of 3 holds one, and a space.
    const std::vector<std::uint8_t> cut = encodeText(QString::fromUtf8("가나"), 3);
    const QByteArray first = ansi::encode(QString::fromUtf8("가"));
    // The third byte would be the first half of the second syllable; a space goes there instead of
    // half a character.
    EXPECT_EQ(cut, (std::vector<std::uint8_t>{std::uint8_t(first[0]), std::uint8_t(first[1]), 0x20}));
    ansi::setCodePage(previous);
}

TEST(FieldCodecs, FailuresStopAtTheFailingFieldAndKeepWhatWasDone)
{
    MemoryRecord record(3);
    record.setField(0, 1);
    // 300 does not fit a byte, so encoding stops at field 1. Field 0 is already written, and field
    // 2 is not reached although its value is valid.
    record.setField(1, 300);
    record.setField(2, 3);
    std::vector<std::uint8_t> out(3, 0);
    EXPECT_THROW(FieldsToBytes(record, 0, 3, out, 0), CodecError);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 0, 0}));

    // Two words need four bytes and there are three. The first word is written as 00 01; the
    // second is refused whole, so no half of it lands in the last byte.
    std::vector<std::uint8_t> shortBuffer(3, 0);
    MemoryRecord words(2);
    words.setField(0, 1);
    words.setField(1, 2);
    EXPECT_THROW(FieldsToWords(words, 0, 2, shortBuffer, 0), CodecError) << "the buffer is never extended";
    EXPECT_EQ(shortBuffer, (std::vector<std::uint8_t>{0, 1, 0}));

    MemoryRecord target(2);
    // One byte for two fields: the first is set to 9, and the second stays Null.
    const std::vector<std::uint8_t> data = {9};
    EXPECT_THROW(BytesToFields(target, 0, 2, data, 0), CodecError);
    EXPECT_EQ(target.field(0), db::Value(9));
    EXPECT_TRUE(target.field(1).isNull());
}

TEST(FieldCodecs, ACountOfZeroTouchesNothing)
{
    MemoryRecord record(1);
    std::vector<std::uint8_t> none;
    // Offset 5 lies outside the empty buffer, yet nothing throws: with no fields to move, the
    // position does not matter.
    FieldsToBytes(record, 0, 0, none, 5);
    BytesToFields(record, 0, 0, none, 5);
    EXPECT_TRUE(record.field(0).isNull());
}

} // namespace
