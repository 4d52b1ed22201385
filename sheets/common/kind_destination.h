#pragma once
// A destination with a kind: a 16-bit value (kEmptyPort: none) whose meaning the kind in the
// byte field beside it decides. Each sheet states the kinds it handles in a small table; a kind
// the table does not name holds a port, shown as its station number. The trunk destinations
// (MMC 426) use it, and so do the destination sheets of MMC 607, 714, 732 and 733:
//     const DestinationKinds kKinds = {.groupBases = {{2, gnGroupPortBase601}, {3, gnGroupPortBase603}},
//                                      .numbered = {6}};
//     cell = DestinationText(kKinds, kind, value, stations);
//     record.setField(valueField, DestinationValue(kKinds, kind, cell, tenant));

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <map>
#include <set>

class PortStations;

struct DestinationKinds {
    std::map<int, std::int16_t> groupBases;  // a group number: the port of its own station less the base
    std::set<int> numbered;                  // a choice counted from 0, shown as "P" and the number + 1
    std::set<int> dialDigits;                // dial digits packed in the value
    std::map<int, QString> letters;          // no value; the cell shows the letter
};

// The cell text of a destination: the empty text for a value of none (the letter of a kind
// that has one), a station number for a port or group no port carries the empty text too.
QString DestinationText(const DestinationKinds& kinds, int kind, const db::Value& value,
                        const PortStations& stations);

// What the trimmed cell text stores under the kind. The empty text, the text of a letter kind
// and a station number that no port carries store kEmptyPort; a group is never stored as the
// empty port less its base. A "P" number leaving the 16-bit range fails on storing.
db::Value DestinationValue(const DestinationKinds& kinds, int kind, const QString& text, std::int16_t tenant);
