/*
 * Converts one record between a table's fields and the bytes of a message, in either direction.
 * Both entry points ask FixedLayoutOf first: a table with a layout goes run by run, each run
 * placed from the record's start, while the others go field by field, each placed where the widths
 * before it end. The work is cut into steps whose exceptions are dropped, so one bad value costs
 * its own step and not the record. The position returned is where the next record begins.
 */
#include "transfer/record_codec.h"

#include "core/ansi.h"
#include "core/vb.h"

namespace {

constexpr std::int16_t kCardTable = 806;
// Counted from 0. Table 806 has one byte per field, so this is also the card's byte offset within
// the record.
constexpr int kCardField = 2;
// Card 45 whose port 0 is a device of type 15 or 18 is kept as 254 on this side.
constexpr int kCardOnWire = 45;
constexpr int kCardKeptAs = 254;
constexpr std::uint8_t kUnsetByte = 0xFF;

// Runs one step; a failing step leaves what it did not reach and the caller goes on.
template <typename Step>
void tryStep(Step&& step)
{
    // Callers keep their position outside the step, so a step that throws does not shift what
    // follows it. What it wrote before the throw stays.
    try {
        step();
    } catch (const std::exception&) {
    }
}

QString textOf(const db::Value& value)
{
    return value.isNull() ? QString() : value.toText();
}

QString dumpCharacter(ReceivedBytes data, std::int64_t position)
{
    // The throw ends the whole run of characters: the fields already set stay, the later ones are
    // not reached.
    if (position < 0 || std::uint64_t(position) >= data.size())
        throw CodecError("dump character outside the reply");
    const std::uint8_t byte = data[std::size_t(position)];
    return byte == kUnsetByte ? QStringLiteral(" ") : ansi::decode(QByteArray(1, char(byte)));
}

void decodeRun(const ResolvedRun& run, TableRecord& record, ReceivedBytes data, int start, const WireContext& context)
{
    const int position = start + run.offset;
    switch (run.kind) {
    case RunKind::Bytes: BytesToFields(record, run.firstField, run.count, data, position); break;
    case RunKind::Words: WordsToFields(record, run.firstField, run.count, data, position); break;
    case RunKind::Text: {
        const QString text = BytesToText(run.width, data, position, context.textMode);
        record.setField(run.firstField, run.trimmed ? vb::Trim(text) : text);
        break;
    }
    // Characters are set one by one, so a short reply still fills what it can. For table 990, 40
    // bytes from start 0 give bytes 8 to 39 to fields 1 to 32, and field 33 throws.
    case RunKind::Chars:
        for (int i = 0; i < run.count; ++i)
            record.setField(run.firstField + i, dumpCharacter(data, std::int64_t(position) + i));
        break;
    }
}

void encodeRun(const ResolvedRun& run, const TableRecord& record, UploadBytes out, int start, const WireContext& context)
{
    const int position = start + run.offset;
    switch (run.kind) {
    case RunKind::Bytes: FieldsToBytes(record, run.firstField, run.count, out, position); break;
    case RunKind::Words: FieldsToWords(record, run.firstField, run.count, out, position); break;
    case RunKind::Text: {
        const db::Value value = record.field(run.firstField);
        if (run.trimmed && value.isNull())
            break;
        // Only an untrimmed field can be Null here; it goes on to TextToBytes as an empty text.
        QString text = run.trimmed ? vb::Trim(value.toText()) : textOf(value);
        TextToBytes(text, run.width, out, position, context.textMode);
        break;
    }
    // Nothing is written: the one layout with such a run, 990, is for decoding only.
    case RunKind::Chars: break;
    }
}

bool isKeptCard(const TableRecord& record)
{
    const db::Value card = record.field(kCardField);
    // Null is tested first, so toLong() is asked only of a card that has a value.
    return !card.isNull() && card.toLong() == kCardKeptAs;
}

// A card kept as 254 goes out as 45; cabinet and slot are written without the Null rule.
void encodeKeptCard(const MessageMap& map, const TableRecord& record, UploadBytes out, int start)
{
    // Each field before the card has its own step, so a failure in the first does not hold back
    // the second. A Null leaves its byte as the buffer had it.
    for (int field = 0; field < kCardField; ++field) {
        tryStep([&] {
            const db::Value value = record.field(field);
            if (value.isNull())
                return;
            FieldsToBytes(record, field, 1, out, start + field);
        });
    }
    tryStep([&] {
        if (std::size_t(start + kCardField) >= out.size())
            throw CodecError("card byte outside the upload");
        out[std::size_t(start + kCardField)] = kCardOnWire;
    });
    // The fields after the card go as one run. With 10 fields in the message that is 7 of them,
    // fields 3 to 9 at bytes 3 to 9.
    tryStep([&] { FieldsToBytes(record, kCardField + 1, map.fieldCount - kCardField - 1, out, start + kCardField + 1); });
}

} // namespace

int MessageMap::widthOf(int field) const
{
    // A width of 0 that the row does state is returned as it is, and both width paths then skip
    // the field without moving on.
    return field >= 0 && std::size_t(field) < widths.size() ? widths[std::size_t(field)] : 1;
}

int DecodeRecord(const MessageMap& map, TableRecord& record, ReceivedBytes data, int start, const WireContext& context)
{
    if (const RecordLayout* layout = FixedLayoutOf(map.table, kDecode)) {
        for (const ResolvedRun& run : RunsAt(*layout, map.fieldCount, context.version))
            tryStep([&] { decodeRun(run, record, data, start, context); });
        // The step to the next record is the map's record size, whatever the runs covered and
        // whether or not they failed.
        return start + map.recordSize;
    }
    int position = start;
    for (int field = 0; field < map.fieldCount; ++field) {
        const int width = map.widthOf(field);
        tryStep([&] {
            // The text exceptions are tested before the plain byte and word cases, which would
            // otherwise take these fields as numbers. A single character is kept untrimmed, so a
            // space stays a space.
            if (width == 1 && IsWidthTextField(map.table, field, 1, kDecode)) {
                record.setField(field, BytesToText(1, data, position, context.textMode));
            } else if (width == 1) {
                BytesToFields(record, field, 1, data, position);
            } else if (width == 2 && IsWidthTextField(map.table, field, 2, kDecode)) {
                record.setField(field, vb::Trim(BytesToText(2, data, position, context.textMode)));
            } else if (width == 2) {
                WordsToFields(record, field, 1, data, position);
            } else if (width > 2) {
                const QString text = vb::Trim(BytesToText(width, data, position, context.textMode));
                // A text that is blank after trimming leaves the field unset instead of storing an
                // empty text.
                if (!text.isEmpty())
                    record.setField(field, text);
            }
        });
        // Moved outside the step, so a failed field still takes up its bytes. Widths 1, 2, 0 and 8
        // from position 0 put the fields at 0, 1, 3 and 3, and the record ends at 11.
        position += std::max(width, 0);
    }
    return position;
}

int EncodeRecord(const MessageMap& map, const TableRecord& record, UploadBytes out, int start, const WireContext& context)
{
    if (const RecordLayout* layout = FixedLayoutOf(map.table, kEncode)) {
        // Stays false when the check itself throws, and the record then goes out by its ordinary
        // runs.
        bool keptCard = false;
        if (map.table == kCardTable)
            tryStep([&] { keptCard = isKeptCard(record); });
        if (keptCard) {
            encodeKeptCard(map, record, out, start);
        } else {
            for (const ResolvedRun& run : RunsAt(*layout, map.fieldCount, context.version))
                tryStep([&] { encodeRun(run, record, out, start, context); });
        }
        return start + map.recordSize;
    }
    int position = start;
    for (int field = 0; field < map.fieldCount; ++field) {
        const int width = map.widthOf(field);
        tryStep([&] {
            // Here one- and two-character fields are both trimmed, unlike in decoding, and a Null
            // is sent as an empty text.
            if (width > 2 || IsWidthTextField(map.table, field, width, kEncode)) {
                QString text = vb::Trim(textOf(record.field(field)));
                TextToBytes(text, width, out, position, context.textMode);
            } else if (width == 1) {
                FieldsToBytes(record, field, 1, out, position);
            } else if (width == 2) {
                FieldsToWords(record, field, 1, out, position);
            }
        });
        position += std::max(width, 0);
    }
    return position;
}
