#pragma once
// The encoder of tables for upload: the records of the table behind a message id become the
// byte image the switching system expects, which the upload sender then delivers.

#include "link/link_globals.h"
#include "transfer/record_codec.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// Encodes the table of msgId and sends it with the given kind (KIND_UPLOAD_SHEET for one
// saved sheet, KIND_UPLOAD_FIRST / MIDDLE / LAST in a bulk upload). Nothing is sent for a
// message without an applicable map row or for an empty table (LINK_OK: nothing had to go).
// A table the file does not give (one it lacks, a read that failed) sends nothing and ends
// LINK_NOT_READ, told unless a bulk run tells it. Returns the outcome of the
// send (a link state). Shows the progress window when no bulk transfer runs.
std::uint8_t EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind);

// A table whose upload went through, answered by the system after its last answer: read back
// from the system and compared with what that upload sent (the records it kept). When the system
// holds something else, the table goes again once and is read back again, but only where the file
// still gives the same records by the same query (never rows the technician did not save); else
// LINK_NOT_HELD. What it found is told unless a bulk run tells it; returns the outcome (LINK_OK:
// the system holds the table). A table of which nothing is kept (its last upload did not go
// through) cannot be compared: LINK_NOT_KNOWN, not told.
std::uint8_t CheckUploadedTable(std::int16_t msgId);
// The same for each table (the link's check of the tables answered late); returns those of which
// nothing is kept, for the link to tell as answered late.
LateAnswers CheckUploadsAnsweredLate(const LateAnswers& late);

// The table of msgId in `file` as an upload encodes it (the upload buffer is used for it); empty
// when an upload would send nothing or the table cannot be read.
std::vector<std::uint8_t> UploadImageOf(db::Database& file, std::int16_t msgId);

// Fills gaUploadData and gnUploadLength with the table of msgId. The map row used, or nullopt
// when there is nothing to send or the table cannot be read.
std::optional<MessageMap> EncodeMessageTable(std::int16_t msgId);

// The query that reads a table for upload, in the order the system expects its records.
// groupIndex: the active sheet's group selector (-1 when it cannot be read).
QString UploadQuery(std::int16_t table, int groupIndex);
// Whether an upload of the table carries some of its records only (the system keeps the others).
bool UploadCarriesPartOfTable(std::int16_t table);
