/*
 * Builds the texts of ComboList from item texts, card definitions, configuration rows and plain
 * number ranges. One entry point lists the station numbers behind a line-type key; the other
 * creates a FixedListBuilder for a single cell and branches on the MMC number, often on the column
 * or a neighbouring cell as well. Both write through ComboListText, which keeps no text of its
 * own, so append continues whatever the grid holds at that moment. A list started with set begins
 * with a choice, while one made by append alone begins with the separator.
 */
#include "sheetwin/choice_lists.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edited_sheet.h"
#include "shellstate/shell_globals.h"

#include <QStringList>

#include <vector>

namespace {

// The two ways rules build a list text: set it whole, or append "|" and a choice.
class ComboListText {
public:
    explicit ComboListText(grid::GridModel& grid) : grid_(grid) {}

    // An empty set of choices gives an empty text, which turns the cell into a plain text field.
    void set(const QStringList& choices) { grid_.setComboList(choices.join(u'|')); }
    void append(const QString& choice) { grid_.setComboList(grid_.ComboList() + u'|' + choice); }
    void appendNumbers(int first, int last, int width = 0)
    {
        // The width pads with zeros: 0 to 23 at width 2 appends "|00|01|...|23", while width 0
        // leaves the numbers as they are.
        for (int n = first; n <= last; ++n)
            append(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
    }

private:
    grid::GridModel& grid_;
};

// The card choices of one slot row of the MMC 806 sheet.
struct SlotCards {
    // Both row bounds are included, and buildSlotCards uses the first entry that covers the row.
    int firstRow;
    int lastRow;
    std::vector<int> positions;
    int portLimit;   // 0: none
};

// Row 5 falls into the entry for rows 4 to 6: cards of position 1 or 6 with at most 16 ports.
const std::vector<SlotCards> kSlotCards = {
    {1, 1, {5}, 0},       {2, 2, {4}, 0},  {3, 3, {3}, 0},      {4, 6, {1, 6}, 16},
    {7, 8, {1}, 8},       {9, 9, {1, 2}, 16}, {10, 10, {2}, 30},
};

QString cardQuery(const SlotCards& slot)
{
    // Only the first position is queried here, so an entry without a port limit can name just one.
    if (slot.portLimit == 0)
        return "SELECT * FROM card_define WHERE position = " + QString::number(slot.positions.front()) + " ORDER BY name";
    // The brackets around the positions matter: AND binds tighter than OR, and without them the
    // port limit would hold for the last position only.
    QString sql = "SELECT * FROM card_define WHERE (position = " + QString::number(slot.positions.front());
    for (std::size_t i = 1; i < slot.positions.size(); ++i)
        sql += " OR position = " + QString::number(slot.positions[i]);
    return sql + ") AND (port <= " + QString::number(slot.portLimit) + ") ORDER BY name";
}

void buildSlotCards(ComboListText& list, int row)
{
    for (const SlotCards& slot : kSlotCards) {
        if (row < slot.firstRow || row > slot.lastRow)
            continue;
        // Row 1 has no entry for an empty slot, so its list begins with the separator as soon as a
        // card is appended.
        list.set(row == 1 ? QStringList() : QStringList{LoadTitleString(kTextNoCard)});
        auto cards = OpenDefinitions(cardQuery(slot));
        for (; !cards->eof(); cards->moveNext()) {
            // Definitions that do not apply are left out even though the query returned them.
            if (RowApplies(*cards))
                list.append(cards->field(1).textOr());
        }
        return;
    }
}

// The stations of the ports, appended in order where the tenant has a number.
void appendStations(ComboListText& list, const std::vector<std::int16_t>& ports, std::int16_t tenant)
{
    for (std::int16_t port : ports) {
        const QString station = GetStationNumberOfPort(port, tenant);
        if (!station.isEmpty())
            list.append(station);
    }
}

// Builds the list of one cell of one of the sheets with a fixed list.
class FixedListBuilder {
public:
    FixedListBuilder(EditedSheet& sheet, std::int16_t mmc, int row, int col, std::uint8_t group)
        : grid_(sheet.grdForm()), list_(grid_), sheet_(sheet), mmc_(mmc), row_(row), col_(col), group_(group)
    {
    }

    void build();

private:
    // Reads codeList_, which build opens; calling it before that would dereference a null pointer.
    QString item(int id) { return GetItemText(*codeList_, std::int16_t(id)); }
    QStringList items(std::initializer_list<int> ids)
    {
        QStringList texts;
        for (int id : ids)
            texts.append(item(id));
        return texts;
    }
    void appendItems(int first, int last, bool skipEmpty = false)
    {
        for (int id = first; id <= last; ++id) {
            const QString text = item(id);
            if (!skipEmpty || !text.isEmpty())
                list_.append(text);
        }
    }
    QString cell(int row, int col) const { return CellText(grid_, row, col); }
    double cellValue(int row, int col) const { return vb::Val(grid_.TextMatrix(row, col)); }
    // The box counts tenants from 1 and the lookups from 0: "1" gives tenant 0.
    std::int16_t selectedTenant() { return std::int16_t(IntValue(sheet_.cboTenant().Text()) - 1); }

    void mmc115();
    void mmc411();
    void mmc601();
    void groupStations224();

    // Must stay declared before list_: members are initialised in this order, and list_ is
    // constructed from grid_.
    grid::GridModel& grid_;
    ComboListText list_;
    EditedSheet& sheet_;
    std::int16_t mmc_;
    int row_;
    int col_;
    std::uint8_t group_;
    std::unique_ptr<db::Recordset> codeList_;
};

void FixedListBuilder::build()
{
    // Opened ahead of the switch because nearly every branch reads item texts through it.
    codeList_ = OpenCodeList(mmc_);
    switch (mmc_) {
    case 115:
        mmc115();
        break;
    case 120:
        if (col_ == 7) {
            // Gives "|01|02|...|99" followed by the text of item 50.
            list_.appendNumbers(1, 99, 2);
            list_.append(item(50));
        } else {
            list_.set({});
        }
        break;
    case 224:
        groupStations224();
        break;
    case 411:
        mmc411();
        break;
    case 419:
        // Set before the column is looked at, so column 2 gets "No|1|...|8" and a column without a
        // range gets "No" alone.
        list_.set({QStringLiteral("No")});
        if (col_ == 2)
            list_.appendNumbers(1, 8);
        else if (col_ == 3)
            list_.appendNumbers(1, 5);
        else if (col_ == 4)
            list_.appendNumbers(1, 9);
        break;
    case 505:
        list_.appendNumbers(2000, 2099);
        break;
    case 601:
        mmc601();
        break;
    case 701:
        if (group_ == 4)
            appendItems(10, 17);
        else
            list_.set(items({0, 1}));
        break;
    case 716:
        if (group_ == 0)
            list_.set(items({10, 11}));
        else if (group_ == 1 && col_ == 2)
            appendItems(20, 23);
        else
            list_.set({});
        break;
    case 763:
        if (col_ == 3) {
            list_.set({QStringLiteral("ALL")});
            // Four ports in a row, starting 154 above the base; those for which the selected
            // tenant has no number are left out.
            const std::int16_t first = gnNamedPortBase + 154;
            appendStations(list_, {first, std::int16_t(first + 1), std::int16_t(first + 2), std::int16_t(first + 3)},
                           selectedTenant());
        }
        break;
    case 804:
        if (row_ == grid_.Rows() - 1 && col_ == 1)
            list_.set(items({0, 1, 30}));
        else
            appendItems(0, 31);
        break;
    case 806:
        if (group_ == 0 && row_ >= 1 && row_ <= 10)
            buildSlotCards(list_, row_);
        else
            list_.set({});
        break;
    case 823: {
        const double entry = cellValue(row_, 0);
        // 50 has to be tested first, since it also passes the next test. 49 gets the numbers 0 to
        // 3, and 47 gets items 10 and 11.
        if (entry == 50)
            appendItems(0, 3);
        else if (entry >= 48)
            list_.appendNumbers(0, 3);
        else
            list_.set(items({10, 11}));
        break;
    }
    case 826:
        if (col_ == 1) {
            list_.set({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("SELF")});
        } else if (col_ == 2) {
            list_.appendNumbers(1, 9);
            list_.append(QStringLiteral("SELF"));
        }
        break;
    case 835:
        list_.set(items({1, 4}));
        break;
    case 844:
        // The third choice needs both conditions. With a base of 100, an entry of 128 passes the
        // second and 127 does not.
        if (gnDbVersion <= 110 && cellValue(row_, 0) > gnPortBase844 + 27)
            list_.set(items({0, 1, 2}));
        else
            list_.set(items({0, 1}));
        break;
    default:
        break;
    }
}

void FixedListBuilder::mmc115()
{
    // Only every third column from 5 to 17 has a list; the others keep the one they came with.
    if (col_ != 5 && col_ != 8 && col_ != 11 && col_ != 14 && col_ != 17)
        return;
    // The cell to the left names the kind: item 1 gives the numbers 00 to 23, item 2 gives items
    // 10 to 21, and other texts give no list.
    const QString kind = cell(row_, col_ - 1);
    if (kind == item(1))
        list_.appendNumbers(0, 23, 2);
    else if (kind == item(2))
        appendItems(10, 21);
    else
        list_.set({});
}

void FixedListBuilder::mmc411()
{
    const QString line = cell(row_, 2);
    // Countries 0 and 1 get items 10 to 12 for lines other than item 4. Elsewhere item 0 gets
    // those three and other lines get items 20 to 37. A line showing item 4 adds nothing in either
    // case.
    const bool homeCountry = gnCountry == 0 || gnCountry == 1;
    if (!homeCountry && line == item(0))
        appendItems(10, 12);
    else if (!homeCountry && line != item(4))
        appendItems(20, 37);
    else if (homeCountry && line != item(4))
        appendItems(10, 12);
}

void FixedListBuilder::mmc601()
{
    if (row_ == 3) {
        // Row 0 holds the column's port number; the first group port is limited to items 0 and 5,
        // the others get those of items 0 to 8 that have a text.
        if (cellValue(0, col_) == gnGroupPortBase601)
            list_.set(items({0, 5}));
        else
            appendItems(0, 8, true);
    } else if (row_ == 4) {
        // The choices of row 4 follow from the type in row 3 of the same column. Item 2 counts
        // among the types with two choices only for country 1; elsewhere it gets items 10 to 12.
        const QString type = cell(3, col_);
        const bool twoChoices = type == item(1) || type == item(3) || type == item(4) || type == item(6)
                                || (type == item(2) && gnCountry == 1);
        if (twoChoices)
            list_.set(items({10, 11}));
        else
            appendItems(10, 12);
    }
}

void FixedListBuilder::groupStations224()
{
    list_.set({LoadTitleString(kTextNoCard)});
    const std::int16_t tenant = selectedTenant();
    auto groups = OpenConfiguration(QStringLiteral("SELECT * FROM 601 WHERE type = 8"));
    std::vector<std::int16_t> ports;
    // The group number of the row plus the base gives the port. The ports are gathered first and
    // looked up afterwards, in the order of the rows.
    for (; !groups->eof(); groups->moveNext())
        ports.push_back(vb::CInt(double(groups->field(1).toLong() + gnGroupPortBase601)));
    appendStations(list_, ports, tenant);
}

} // namespace

void BuildStationNumberComboList(EditedSheet& sheet, std::int16_t key, std::int16_t tenant)
{
    grid::GridModel& grid = sheet.grdForm();
    ComboListText list(grid);
    try {
        const QString none = LoadTitleString(kTextNoCard);
        const QString special = LoadTitleString(kTextSpecialDestination);
        // These starting texts replace the list, while the stations below are appended to it. A
        // key not named here goes on with what ComboList holds.
        if (key == 224)
            list.set(sheet.MmcNumber() == 308 ? QStringList{none} : QStringList{none, special});
        else if (key == 514)
            list.set({special});
        else if (key == 7092)
            list.set({none});
        const auto sql = LineTypePlanQuery(key);
        // A key without a query ends with the starting texts, if it has any.
        if (!sql)
            return;
        auto plan = OpenConfiguration(*sql);
        for (; !plan->eof(); plan->moveNext()) {
            // Column 0 of the plan is the port. Ports without a number for the tenant are passed
            // over, so the list holds no blank entries.
            const QString station = GetStationNumberOfPort(vb::CInt(plan->field(0).toDouble()), tenant);
            if (!station.isEmpty())
                list.append(station);
        }
    } catch (const std::exception&) {
        // The list keeps the choices found so far.
    }
}

void BuildCardComboList(EditedSheet& sheet, std::int16_t mmc, int row, int col, std::uint8_t group)
{
    try {
        FixedListBuilder(sheet, mmc, row, col, group).build();
    } catch (const std::exception&) {
        // A list cut short would pass for the full set of choices; emptied, the cell falls back to
        // plain text.
        sheet.grdForm().setComboList(QString());
    }
}
