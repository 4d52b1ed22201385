#pragma once
// A database file that is built once and then only read (the definitions) carries a seal: a
// CRC-32 of all its bytes in the header's application id field, the field itself counted as
// zero. A file whose seal holds is, byte for byte, the file that was sealed: the engine's walk
// over every page can be spared for it. Any write through the engine (its change counter is in
// the header), a damaged page or a file cut short breaks the seal.

#include <QString>
#include <QtGlobal>

#include <optional>

class QFile;

namespace db {

// Seals the file as it now is. Throws db::Error when it cannot be read or written.
void sealFile(const QString& path);

// Whether the file carries a seal that matches its bytes; false for an unsealed, changed or
// unreadable file.
bool sealHolds(const QString& path);

// The CRC-32 of every byte of the open file, read from its start; nullopt when it cannot be
// read whole or is too short to be a database.
std::optional<quint32> fileCrc(QFile& file);

}  // namespace db
