#pragma once
// One record between a table and the wire, by the message map's widths or by the table's
// fixed layout. The decoder and the encoder loop over the records and own the recordsets;
// this part knows only one record at a time, so it runs without a database (the fuzz target).

#include "transfer/field_codecs.h"
#include "transfer/record_layouts.h"

#include <cstdint>
#include <vector>

// The applicable db_info row of a message: the table it fills, the fields a record carries,
// the record size and the wire width of each field (1 byte, 2 word, 3+ text, 0 not carried).
struct MessageMap {
    std::int16_t msgId = 0;
    std::int16_t table = 0;
    int fieldCount = 0;
    int recordSize = 0;
    std::vector<int> widths;

    // The width of field p; a field the row has no width for counts as a byte.
    int widthOf(int field) const;
};

struct WireContext {
    std::int16_t version = 175;   // the configuration version in force
    TextMode textMode = TextMode::WholeText;
};

// Decodes the record whose data start at `start` into `record`. Fixed layouts place their runs
// from `start`; the width path reads field after field. Returns where the width path ended
// (the start of the next record on that path). A run or a field that fails is left unset.
int DecodeRecord(const MessageMap& map, TableRecord& record, ReceivedBytes data, int start,
                 const WireContext& context);

// Encodes `record` into `out` at `start`; returns where the width path ended. A run that fails
// leaves its remaining bytes as they were.
int EncodeRecord(const MessageMap& map, const TableRecord& record, UploadBytes out, int start,
                 const WireContext& context);
