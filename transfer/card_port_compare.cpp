/*
 * Lists where the cards or ports of a system's configuration differ from those of a file, with ids
 * turned into names. Both lists pair records by position, not by key, so the two recordsets must
 * come in the same order. Each walk counts the rows first, which also puts the cursors on the
 * first record, and then moves both along together.
 */
#include "transfer/card_port_compare.h"

#include "shellstate/text_lookup.h"

namespace {

constexpr int kCabinetField = 0;
constexpr int kSlotField = 1;
constexpr int kCardField = 2;
constexpr int kPortField = 0;
constexpr int kDeviceField = 1;
constexpr int kNameField = 1;
constexpr std::int64_t kNone = 255;
constexpr std::int16_t kTextNone = 10000;

int countOf(db::Recordset& rows)
{
    if (rows.eof())
        return 0;
    // The count is taken at the last record, and the cursor then goes back to the first, where the
    // callers' loops begin.
    rows.moveLast();
    const int count = rows.recordCount();
    rows.moveFirst();
    return count;
}

// A field of the current record, Null when it cannot be read.
db::Value fieldOf(db::Recordset& rows, int field)
{
    try {
        return rows.field(field);
    } catch (const std::exception&) {
        return {};
    }
}

// Whether the pair is left out: equal ids, or an id that is Null. A pair that cannot be
// read is listed.
bool leftOut(db::Recordset& system, db::Recordset& file, int field)
{
    try {
        const db::Value ours = system.field(field);
        const db::Value theirs = file.field(field);
        return ours.isNull() || theirs.isNull() || ours.toText() == theirs.toText();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

DefinitionNames::DefinitionNames(db::Recordset* rows, QString idField, NameReader name)
    : rows_(rows)
    , idField_(std::move(idField))
    , name_(name)
{
}

// Null gives an empty text and 255 the title string for none. Other ids are looked up in the
// definitions, which moves that recordset's cursor; an id without a row, or with no recordset
// given, shows as its number. An id that cannot be read as a number shows as its own text.
QString DefinitionNames::nameOf(const db::Value& id)
{
    if (id.isNull())
        return {};
    try {
        const std::int64_t number = id.toLong();
        if (number == kNone)
            return LoadTitleString(kTextNone);
        if (rows_) {
            rows_->findFirst(idField_ + QStringLiteral(" = ") + QString::number(number));
            // Without a name reader the name is the row's second field.
            if (!rows_->noMatch())
                return name_ ? name_(*rows_) : rows_->field(kNameField).textOr();
        }
        return QString::number(number);
    } catch (const std::exception&) {
        return id.textOr();
    }
}

QString CardPlace(const db::Value& cabinet, const db::Value& slot)
{
    try {
        // Stored numbers count from zero and shown ones from one: cabinet 0, slot 2 gives "C1 -
        // S3".
        return QStringLiteral("C%1 - S%2").arg(cabinet.toLong() + 1).arg(slot.toLong() + 1);
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<std::vector<TDifference>> ListCardPairs(db::Recordset& system, db::Recordset& file,
                                                      DefinitionNames& cards)
{
    const int count = countOf(system);
    // Different counts give no list at all, which callers must tell apart from an empty list,
    // where no pair differs.
    if (count != countOf(file))
        return std::nullopt;
    std::vector<TDifference> listed;
    for (int i = 0; i < count; ++i, system.moveNext(), file.moveNext()) {
        // Skipping a pair still moves both recordsets on, as the loop header does it.
        if (leftOut(system, file, kCardField))
            continue;
        listed.push_back({CardPlace(fieldOf(file, kCabinetField), fieldOf(file, kSlotField)),
                          cards.nameOf(fieldOf(system, kCardField)), cards.nameOf(fieldOf(file, kCardField))});
    }
    return listed;
}

std::vector<TDifference> ListPortPairs(db::Recordset& system, db::Recordset& file, DefinitionNames& devices)
{
    std::vector<TDifference> listed;
    // The file's count sets the length: with 3 file rows and 2 system rows, the third is listed
    // with the title string for none on the system's side.
    const int count = countOf(file);
    const int systemCount = countOf(system);
    for (int i = 0; i < count; ++i) {
        const bool paired = i < systemCount;
        // The test of paired comes first, so the system's fields are not read past its last
        // record.
        if (!paired || !leftOut(system, file, kDeviceField))
            listed.push_back({fieldOf(file, kPortField).textOr(),
                              paired ? devices.nameOf(fieldOf(system, kDeviceField)) : LoadTitleString(kTextNone),
                              devices.nameOf(fieldOf(file, kDeviceField))});
        file.moveNext();
        if (paired)
            system.moveNext();
    }
    return listed;
}
