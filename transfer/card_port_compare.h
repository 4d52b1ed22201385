#pragma once
// The cards (table 806) and port devices (table 8061) of a configuration file against those
// of the connected system, record by record in cabinet-and-slot and in port order: the rows
// the comparison before an upload lists. Both sides come as open recordsets; a step that
// fails goes on with the next one, and a pair that cannot be compared is listed.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// One listed difference: where it is, then the system's and the file's name.
struct TDifference {
    QString Place;
    QString SystemName;
    QString FileName;

    bool operator==(const TDifference&) const = default;
};

// Names of card or device ids from their definition rows (the first row whose id field holds
// the id), as `name` reads them: field 1 as stored unless given (DeviceName for the name of a
// device in the language shown). 255 reads as text 10000 ("none"); an id without a row shows
// its number.
class DefinitionNames {
public:
    using NameReader = QString (*)(const db::Recordset&);

    DefinitionNames(db::Recordset* rows, QString idField, NameReader name = nullptr);
    QString nameOf(const db::Value& id);

private:
    db::Recordset* rows_;
    QString idField_;
    NameReader name_;
};

// "C" cabinet + 1 " - S" slot + 1: cabinet 0, slot 3 reads "C1 - S4".
QString CardPlace(const db::Value& cabinet, const db::Value& slot);

// Pairs record i of the system's 806 with record i of the file's; lists the pairs whose card
// ids differ, at the file's place. Nullopt when the tables hold different numbers of records:
// nothing is compared then.
std::optional<std::vector<TDifference>> ListCardPairs(db::Recordset& system, db::Recordset& file,
                                                      DefinitionNames& cards);

// Pairs every record of the file's 8061 with the system's record at the same position; lists
// the pairs whose devices differ, at the file's port number. Records of the file beyond the
// system's last are listed against text 10000.
std::vector<TDifference> ListPortPairs(db::Recordset& system, db::Recordset& file, DefinitionNames& devices);
