// The decoder: a reply replaces the records of its message's table, by the message map's
// widths or by the table's fixed layout, with the values derived for 724, 806 and 990.

#include "transfer_fixture.h"

#include "shellstate/shell_globals.h"
#include "transfer/decoder.h"
#include "transfer/message_map.h"

#include <random>

#include <QByteArray>

namespace {

constexpr std::int16_t kGenericMsg = 500;
constexpr std::int16_t kFixedMsg = 501;
const QString kGenericTable = QStringLiteral("9001");

using Bytes = std::vector<std::uint8_t>;

// The closing zero is not part of the result, and the text must not contain one, as QByteArray
// stops there.
Bytes bytesOf(const char* text)
{
    const QByteArray raw(text);
    return Bytes(raw.begin(), raw.end());
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Decoder : public TransferTest {
protected:
    // A byte, a word, a text of 5 and a byte: 9 bytes a record.
    void makeGenericTable(int recordSize = 9, const std::vector<int>& widths = {1, 2, 5, 1})
    {
        // The four widths add up to 9. The record size is a parameter of its own so that a test
        // can make the two disagree.
        createWorkTable(kGenericTable, {byteField("b"), integerField("w"), textField("t", 5), byteField("c")});
        addMapRow(kGenericMsg, 9001, 4, recordSize, widths);
    }
};

TEST_F(Decoder, GenericRecordsTakeTheirFieldsByWidth)
{
    makeGenericTable();
    // The word 0x80 0x00 is expected as -1, not as the -32768 of two's complement: with the top
    // bit set, the value is minus the lower 15 bits, minus one. The spaces after AB are dropped.
    receive(kGenericMsg, Bytes{7, 0x80, 0x00} + bytesOf("AB   ") + Bytes{9} + Bytes{255, 0x00, 0x05} + bytesOf("XYZ12")
                             + Bytes{0});
    const auto rows = workRows(kGenericTable);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<db::Value>{7, -1, QStringLiteral("AB"), 9}));
    EXPECT_EQ(rows[1], (std::vector<db::Value>{255, 5, QStringLiteral("XYZ12"), 0}));
}

TEST_F(Decoder, ABlankTextIsLeftUnset)
{
    makeGenericTable();
    // Five spaces in the first record and five 0xFF bytes in the second both count as blank, while
    // the fields around them are still read at their places.
    receive(kGenericMsg, Bytes{1, 0, 1} + bytesOf("     ") + Bytes{1, 2, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2});
    const auto rows = workRows(kGenericTable);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0][2].isNull());
    EXPECT_TRUE(rows[1][2].isNull());
}

TEST_F(Decoder, AWidthOfZeroTakesNoByteAndANullWidthTakesOne)
{
    createWorkTable(kGenericTable, {byteField("a"), byteField("skipped"), byteField("b"), byteField("c")});
    addMapRow(kGenericMsg, 9001, 4, 3, {1, 0, -1, 1});
    // Three bytes serve four columns: 10 goes to a, nothing to skipped, 20 to b under the null
    // width, and 30 to c.
    receive(kGenericMsg, {10, 20, 30});
    const auto rows = workRows(kGenericTable);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<db::Value>{10, db::Value(), 20, 30}));
}

TEST_F(Decoder, RecordCountFollowsTheRecordSize)
{
    createWorkTable(kGenericTable, {byteField("a")});
    addMapRow(kGenericMsg, 9001, 1, 72, std::vector<int>(1, 1));
    // 150 / 72 gives 2 whole records and 6 bytes left over. Counting by the single width of 1
    // would give 150 records instead.
    receive(kGenericMsg, Bytes(150, 1));
    EXPECT_EQ(workRows(kGenericTable).size(), 2u) << "bytes beyond the last whole record are ignored";
}

TEST_F(Decoder, WidthsShortOfTheRecordSizeStartTheNextRecordEarly)
{
    // The record size says 10 but the widths take 9. The 20 bytes therefore count as two records,
    // the second is read from offset 9, and the two bytes of 99 at the end go unread.
    makeGenericTable(10);
    receive(kGenericMsg, Bytes{1, 0, 2} + bytesOf("AAAAA") + Bytes{3} + Bytes{4, 0, 5} + bytesOf("BBBBB") + Bytes{6, 99, 99});
    const auto rows = workRows(kGenericTable);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (std::vector<db::Value>{4, 5, QStringLiteral("BBBBB"), 6}));
}

TEST_F(Decoder, AShortOrEmptyReplyEmptiesTheTable)
{
    makeGenericTable();
    addWorkRow(kGenericTable, {1, 2, QStringLiteral("old"), 3});
    // Three bytes are less than one record of 9, so no row is written, yet the old one must go.
    receive(kGenericMsg, {1, 2, 3});
    EXPECT_TRUE(workRows(kGenericTable).empty());
    // The row is put back so that the empty reply has something to remove as well.
    addWorkRow(kGenericTable, {1, 2, QStringLiteral("old"), 3});
    receive(kGenericMsg, {});
    EXPECT_TRUE(workRows(kGenericTable).empty());
}

TEST_F(Decoder, AReplyWithoutAnApplicableRowTouchesNothing)
{
    createWorkTable(kGenericTable, {byteField("a")});
    // The last argument keeps this row from applying. The reply then has no table to go to, and 42
    // must survive, unlike the old row under a short reply.
    addMapRow(kGenericMsg, 9001, 1, 1, {1}, QStringLiteral("0000000099"));
    addWorkRow(kGenericTable, {42});
    receive(kGenericMsg, {1, 2, 3});
    EXPECT_EQ(workRows(kGenericTable), (std::vector<std::vector<db::Value>>{{42}}));
}

TEST_F(Decoder, TheFirstApplicableRowOfAMessageWins)
{
    createWorkTable(kGenericTable, {byteField("a"), byteField("b")});
    createWorkTable(QStringLiteral("9002"), {byteField("a"), byteField("b")});
    // Rows of table 9002 stand before and after the one expected to win, so neither taking the
    // first row blindly nor taking the last would pass. Under the third row, the two bytes would
    // become two records of one byte.
    addMapRow(kGenericMsg, 9002, 2, 2, {1, 1}, QStringLiteral("0000000099"));
    addMapRow(kGenericMsg, 9001, 2, 2, {1, 1});
    addMapRow(kGenericMsg, 9002, 1, 1, {1}, QStringLiteral("0000099998"));
    receive(kGenericMsg, {1, 2});
    EXPECT_EQ(workRows(kGenericTable), (std::vector<std::vector<db::Value>>{{1, 2}}));
    EXPECT_TRUE(workRows(QStringLiteral("9002")).empty());
}

TEST_F(Decoder, ALoginReplyFillsTheSystemInformation)
{
    // Twelve bytes make nine fields: four single bytes, a text of four characters and four more
    // bytes.
    receive(254, Bytes{39, 1, 75, 1} + bytesOf("4321") + Bytes{5, 1, 75, 2});
    const auto rows = workRows(QStringLiteral("20000"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<db::Value>{39, 1, 75, 1, QStringLiteral("4321"), 5, 1, 75, 2}));
}

TEST_F(Decoder, TextFieldsOfWidthOneAndTwoHoldCharacters)
{
    // A width does not settle the kind of a field: width 2 is a number in table 9001 but two
    // characters here.
    createWorkTable(QStringLiteral("219"), {byteField("tenant_no"), textField("hours", 2), textField("minutes", 2)});
    addMapRow(kGenericMsg, 219, 3, 5, {1, 2, 2});
    std::vector<db::FieldDef> fields727;
    // Only the eighth field is text, so the last byte of the reply must be stored as the character
    // 5 and not as its code, 53.
    for (int i = 0; i < 8; ++i)
        fields727.push_back(i == 7 ? textField(QStringLiteral("f7"), 1) : byteField(QStringLiteral("f%1").arg(i)));
    createWorkTable(QStringLiteral("727"), fields727);
    addMapRow(kFixedMsg, 727, 8, 8, std::vector<int>(8, 1));

    receive(kGenericMsg, Bytes{3} + bytesOf("7 ") + bytesOf("12"));
    EXPECT_EQ(workRows(QStringLiteral("219")), (std::vector<std::vector<db::Value>>{
                                                   {3, QStringLiteral("7"), QStringLiteral("12")}}))
        << "every width-2 field of 219 is text";
    receive(kFixedMsg, Bytes{1, 2, 3, 4, 5, 6, 7} + bytesOf("5"));
    EXPECT_EQ(workRows(QStringLiteral("727"))[0][7], db::Value(QStringLiteral("5")));
}

// The fixed layouts whose form follows the configuration version.
struct VersionCase {
    std::int16_t table;
    std::int16_t version;
    // Goes into the map row together with recordSize.
    int fieldCount;
    int recordSize;
    int lastSetField;      // fields after it stay unset
};

TEST_F(Decoder, FixedLayoutsFollowTheConfigurationVersion)
{
    // In each case the field count is one more than lastSetField, as fields are numbered from 0.
    // Neighbouring versions show where a layout changes: table 835 has 41 fields at 107 and 62 at
    // 108.
    const VersionCase cases[] = {
        {601, 106, 59, 118, 58}, {601, 107, 61, 120, 60}, {601, 109, 62, 122, 61},
        {860, 104, 40, 40, 39},  {860, 105, 64, 64, 63},  {835, 107, 41, 48, 40},
        {835, 108, 62, 72, 61},  {835, 110, 69, 80, 68},  {841, 107, 78, 168, 77},
        {841, 109, 86, 182, 85}, {841, 110, 88, 184, 87}, {8411, 100, 112, 220, 111},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << c.table << " version " << c.version);
        gnDbVersion = c.version;
        const QString table = QString::number(c.table);
        const int columns = int(gdbWork->tableDef(table).fields.size());
        // Guards the indexing below: the template table must have a column at lastSetField.
        ASSERT_GE(columns, c.lastSetField + 1);
        // All the cases share one message number, and the first applicable row wins, so the row of
        // the case before has to be removed first.
        gdbSheetInfo->execute(QStringLiteral("DELETE * FROM db_info WHERE msg_id = %1").arg(kFixedMsg));
        addMapRow(kFixedMsg, c.table, c.fieldCount, c.recordSize, {});
        // Every byte 0x01: bytes read 1, words 257, texts a control character.
        receive(kFixedMsg, Bytes(std::size_t(c.recordSize), 0x01));
        const auto rows = workRows(table);
        ASSERT_EQ(rows.size(), 1u);
        // Checks the end of the layout from both sides: the last field is set and every column
        // after it is null.
        EXPECT_FALSE(rows[0][std::size_t(c.lastSetField)].isNull());
        for (int field = c.lastSetField + 1; field < columns; ++field)
            EXPECT_TRUE(rows[0][std::size_t(field)].isNull()) << "field " << field;
    }
}

TEST_F(Decoder, AlarmEntriesInterleaveBytesAndWords)
{
    addMapRow(kFixedMsg, 862, 52, 68, {});
    // 52 fields in 68 bytes leave room for 16 words, one byte extra for each. The last entry takes
    // bytes 64 to 67 and fills fields 49 to 51: two bytes, then a word.
    Bytes data(68, 0);
    data[64] = 7;
    data[65] = 8;
    data[66] = 0x80;
    data[67] = 0x02;
    receive(kFixedMsg, data);
    const auto rows = workRows(QStringLiteral("862"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][49], db::Value(7));
    EXPECT_EQ(rows[0][50], db::Value(8));
    // 0x8002 without its top bit is 2, and -2 - 1 = -3.
    EXPECT_EQ(rows[0][51], db::Value(-3)) << "entry 15's word under the sign rule";
}

TEST_F(Decoder, ABlankTextOfAnIpStationIsStoredEmpty)
{
    addMapRow(kFixedMsg, 840, 41, 64, {});
    receive(kFixedMsg, Bytes(64, 0xFF));
    const auto rows = workRows(QStringLiteral("840"));
    ASSERT_EQ(rows.size(), 1u);
    // An empty text is a different value from the null that the generic table gets for the same
    // 0xFF bytes.
    EXPECT_EQ(rows[0][11], db::Value(QString())) << "not unset as on the width path";
    EXPECT_EQ(rows[0][12], db::Value(QString()));
}

TEST_F(Decoder, DialPlanPortsTakeTheirDeviceFromThePortsOrTheRanges)
{
    // The second width is 0 because the device is not in the reply but derived from the port: 2 +
    // 0 + 4 + 4 makes the 10 bytes of a record.
    addMapRow(kFixedMsg, 724, 4, 10, {2, 0, 4, 4});
    gdbWork->execute(QStringLiteral("DELETE * FROM 8061"));
    // Gives port 150 the device 7; the table was cleared first so that no other port record takes
    // part.
    addWorkRow(QStringLiteral("8061"), {150, 7, 0, 20, 6});
    // Port 150 has a port record and lies in the IP port range too; port 200 only in the
    // IP station range; port 700 nowhere.
    receive(kFixedMsg, Bytes{0, 150} + bytesOf("12  ") + Bytes{0xFF, 0xFF, 0xFF, 0xFF} + Bytes{0, 200}
                           + bytesOf("2001") + bytesOf("3001") + Bytes{0x02, 0xBC} + bytesOf("9999") + bytesOf("    "));
    const auto rows = workRows(QStringLiteral("724"));
    ASSERT_EQ(rows.size(), 3u);
    // Device 7 shows that the port record is preferred to the range the port also lies in.
    EXPECT_EQ(rows[0], (std::vector<db::Value>{150, 7, QStringLiteral("12"), QString()}));
    EXPECT_EQ(rows[1], (std::vector<db::Value>{200, 65, QStringLiteral("2001"), QStringLiteral("3001")}));
    // The bytes 0x02 0xBC are port 700, and a port found nowhere gets 255.
    EXPECT_EQ(rows[2][1], db::Value(255));
    EXPECT_EQ(rows[2][3], db::Value(QString()));
}

TEST_F(Decoder, AMultiPortCardIsKeptAs254WhenItsFirstPortIsAGatewayDevice)
{
    addMapRow(kFixedMsg, 806, 7, 7, {1, 1, 1, 1, 1, 1, 1});
    gdbWork->execute(QStringLiteral("DELETE * FROM 8061"));
    // The last three values, 0, 2 and 0, tie this port to the first card of the reply, which
    // begins with 0 and 2, at port 0.
    addWorkRow(QStringLiteral("8061"), {22, 15, 0, 2, 0});
    addWorkRow(QStringLiteral("8061"), {32, 16, 0, 3, 0});
    // The first two cards both arrive as 45 and differ only in the device of their port 0. The
    // third, 46, has no port record and must pass unchanged.
    receive(kFixedMsg, {0, 2, 45, 0, 0, 0, 255, 0, 3, 45, 0, 0, 0, 255, 0, 4, 46, 0, 0, 0, 255});
    const auto rows = workRows(QStringLiteral("806"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][2], db::Value(254)) << "port 0 of device 15";
    EXPECT_EQ(rows[1][2], db::Value(45)) << "port 0 of device 16";
    EXPECT_EQ(rows[2][2], db::Value(46));
}

TEST_F(Decoder, DumpRowsHoldTheAddressAndOneCharacterPerByte)
{
    addMapRow(kFixedMsg, 990, 65, 72, {});
    Bytes data = bytesOf("050F0000");
    // Fills bytes 8 to 71 with the letter A. The 8 address characters form one field and the other
    // 64 bytes one field each, 65 in all.
    data.resize(72, 0x41);
    data[8] = 0xFF;
    receive(kFixedMsg, data);
    const auto rows = workRows(QStringLiteral("990"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], db::Value(QStringLiteral("050F0000")));
    // Byte 8, the 0xFF, becomes a space in the first field after the address.
    EXPECT_EQ(rows[0][1], db::Value(QStringLiteral(" ")));
    EXPECT_EQ(rows[0][2], db::Value(QStringLiteral("A")));
    EXPECT_EQ(rows[0][64], db::Value(QStringLiteral("A")));
}

TEST_F(Decoder, OnARussianSystemTextsAreReadByteByByte)
{
    // Must be set before the reply is received. In the other mode, the same bytes gave a trimmed
    // 12 and an empty text; here the spaces stay and four 0xFF bytes give four characters.
    gsOsLanguage = QStringLiteral("Russian");
    addMapRow(kFixedMsg, 724, 4, 10, {2, 0, 4, 4});
    receive(kFixedMsg, Bytes{0, 150} + bytesOf("12  ") + Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    const auto rows = workRows(QStringLiteral("724"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], db::Value(QStringLiteral("12  ")));
    EXPECT_EQ(rows[0][3].toText().size(), 4);
}

// Random replies against every row of the map: the decoder never fails and never writes
// more records than the reply holds whole.
TEST_F(Decoder, RandomRepliesNeverWriteBeyondTheirRecords)
{
    // The fixed seed repeats the same replies on every run, so a failure can be reproduced.
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> byte(0, 255);
    auto rows = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM db_info"));
    for (; !rows->eof(); rows->moveNext()) {
        const auto msgId = std::int16_t(rows->field(0).toLong());
        const QString table = rows->field(1).toText();
        const int recordSize = int(rows->field(3).longOr(0));
        // Table 20000 has no fixed record size, a size of zero would leave nothing to count by,
        // and a table that is absent from the work database cannot be read back.
        if (table == QLatin1String("20000") || recordSize <= 0 || !gdbWork->hasTable(table))
            continue;
        // From nothing to three records and 5 bytes more: for a size of 10, 0 to 35 bytes, so
        // empty, short and uneven replies can all occur.
        Bytes reply(std::size_t(std::uniform_int_distribution<int>(0, 3 * recordSize + 5)(random)));
        for (auto& b : reply)
            b = std::uint8_t(byte(random));
        gnDbVersion = 175;
        receive(msgId, reply);
        // A message can have several rows, and the decoder follows the one in force. The count is
        // therefore checked with that row's record size, and only if it names the table being
        // visited.
        const std::optional<MessageMap> map = FindMessageMap(msgId);
        if (!map || map->table != std::int16_t(table.toInt()))
            continue;   // not the row in force for this message
        EXPECT_EQ(workRows(table).size(), reply.size() / std::size_t(map->recordSize)) << "message " << msgId;
    }
}

} // namespace
