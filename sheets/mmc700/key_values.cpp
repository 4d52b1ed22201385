#include "sheets/mmc700/key_values.h"

#include "core/vb.h"
#include "sheetdef/conversions.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr std::int16_t kNoValue = -32768;
constexpr int kLastPortOfPortOrDigits = 4096;
constexpr std::int16_t kNoDialledNumber = 32767;
constexpr int kStar = 10;

enum class ValueForm {
    NameList,       // an entry of the kind's name list
    Port,           // a port (or a group: the port less the kind's base), shown as its station
    PortOrDigits,   // a port up to 4096, else a dialled number
    StarNumber,     // a number, 10 shown as "*"
    Digits,         // a dialled number
    Code,           // three characters in nibbles
    Number,
};

struct KeyValueKind {
    std::vector<int> kinds;
    ValueForm form;
    int offset = 0;   // the first id of the name list, or the port of group 0
    int lastId = 0;   // the last id of the name list
};

const KeyValueKind kKeyValueKinds[] = {
    {{11}, ValueForm::NameList, 400, 418},
    {{16}, ValueForm::NameList, 419, 32767},
    {{17, 22, 73, 74, 85, 87, 92, 97, 99, 121, 142, 200, 201}, ValueForm::Port},
    {{55}, ValueForm::PortOrDigits},
    {{86, 202}, ValueForm::Port, gnGroupPortBase601},
    {{203}, ValueForm::Port, gnGroupPortBase603},
    {{27, 36}, ValueForm::StarNumber},
    {{140}, ValueForm::Digits},
    {{141}, ValueForm::Code},
};

const KeyValueKind kPlainNumber = {{}, ValueForm::Number};

const KeyValueKind& KindOf(std::uint8_t kind)
{
    for (const KeyValueKind& row : kKeyValueKinds) {
        if (std::find(row.kinds.begin(), row.kinds.end(), int(kind)) != row.kinds.end())
            return row;
    }
    return kPlainNumber;
}

// The lookups of one call, each opened when first needed and released with the call.
class KeyLookups {
public:
    // Field 2 of the port's plan record as stored; empty when there is none or it is Null.
    QString StationOfPort(int port)
    {
        db::Recordset& plan = Plan();
        plan.findFirst("port_no = " + QString::number(port));
        return plan.noMatch() ? QString() : plan.field(2).textOr();
    }
    std::optional<int> PortOfStation(const QString& station)
    {
        db::Recordset& plan = Plan();
        plan.findFirst("tenant1_no = " + db::quote(station));
        if (plan.noMatch())
            return std::nullopt;
        return int(plan.field(0).toLong());
    }
    QString NameOfEntry(int id)
    {
        if (!FindFirstApplicable(Items(), "id = " + QString::number(id)))
            return {};
        return vb::Trim(Items().field(2).textOr());
    }
    // Only the list's own ids: a name that also names a key kind, a keyset or an entry of the
    // other list must not give that row's id.
    std::optional<int> IdOfEntry(const QString& name, int firstId, int lastId)
    {
        const QString criteria = "name = " + db::quote(name) + " and id >= " + QString::number(firstId) +
                                 " and id <= " + QString::number(lastId);
        if (!FindFirstApplicable(Items(), criteria))
            return std::nullopt;
        return int(Items().field(1).toLong());
    }

private:
    db::Recordset& Plan()
    {
        if (!plan_) {
            gsSql = QStringLiteral("SELECT * FROM 724 ");
            plan_ = gdbWork->openRecordset(gsSql);
        }
        return *plan_;
    }
    db::Recordset& Items()
    {
        if (!items_) {
            gsSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 7223");
            items_ = gdbSheetInfo->openRecordset(gsSql);
        }
        return *items_;
    }

    std::unique_ptr<db::Recordset> plan_;
    std::unique_ptr<db::Recordset> items_;
};

// The leading number of the text, rounded half to even; Overflow outside 16 bits.
std::int16_t NumberOf(const QString& text)
{
    return vb::CInt(vb::Val(text));
}

// The value holds three characters in nibbles, the third "*" for 10 and more.
QString CodeText(std::int16_t value)
{
    const auto high = qint32(std::floor(value / 16.0));
    QString text = QString::number(quint32(high), 16).toUpper();
    if (vb::Val(text) < 10)
        text.prepend(u'0');
    const int last = value % 16;
    return text + (last >= kStar ? QStringLiteral("*") : QString::number(last));
}

std::int16_t CodeValue(const QString& text)
{
    const auto character = [&](int position) { return vb::Val(vb::Mid(text, position, 1)); };
    const double last = vb::Mid(text, 3, 1) == QLatin1String("*") ? kStar : character(3);
    return vb::CInt(character(1) * 256 + character(2) * 16 + last);
}

std::int16_t LessOffset(const std::optional<int>& port, int base)
{
    return port ? vb::CInt(*port - base) : kNoValue;
}

}  // namespace

QString GetKeyDataText(std::uint8_t kind, std::int16_t value)
{
    const KeyValueKind& row = KindOf(kind);
    KeyLookups lookups;
    switch (row.form) {
    case ValueForm::NameList:
        return lookups.NameOfEntry(value + row.offset);
    case ValueForm::Port:
        return lookups.StationOfPort(value + row.offset);
    case ValueForm::PortOrDigits:
        if (value >= 0 && value <= kLastPortOfPortOrDigits)
            return lookups.StationOfPort(value);
        return value == kNoDialledNumber ? QString() : WordToDigitString(value);
    case ValueForm::StarNumber:
        return value == kStar ? QStringLiteral("*") : QString::number(value);
    case ValueForm::Digits:
        return WordToDigitString(value);
    case ValueForm::Code:
        return CodeText(value);
    case ValueForm::Number:
        break;
    }
    return QString::number(value);
}

std::int16_t ConvertKeyValue(std::uint8_t kind, const QString& text)
{
    const KeyValueKind& row = KindOf(kind);
    KeyLookups lookups;
    switch (row.form) {
    case ValueForm::NameList:
        return LessOffset(lookups.IdOfEntry(text, row.offset, row.lastId), row.offset);
    case ValueForm::Port:
        return LessOffset(lookups.PortOfStation(text), row.offset);
    case ValueForm::PortOrDigits:
        if (const auto port = lookups.PortOfStation(text))
            return vb::CInt(*port);
        return DigitStringToWord(text);
    case ValueForm::StarNumber:
        return text == QLatin1String("*") ? std::int16_t(kStar) : NumberOf(text);
    case ValueForm::Digits:
        return DigitStringToWord(text);
    case ValueForm::Code:
        return CodeValue(text);
    case ValueForm::Number:
        break;
    }
    return NumberOf(text);
}
