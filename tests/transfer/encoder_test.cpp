// The encoder: the records of a message's table become the byte image of its upload.

#include "transfer_fixture.h"

#include "core/dialogs.h"
#include "link/link_globals.h"
#include "link/request_end.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "transfer/encoder.h"
#include "transfer/transfer_globals.h"

namespace {

// Tests that need two layouts for one table use this message and kMsg + 1, so both numbers must
// stay free of other map rows.
constexpr std::int16_t kMsg = 500;
// The map rows name this same table by the number 9001, so the text and that number must change
// together.
const QString kTable = QStringLiteral("9001");

using Bytes = std::vector<std::uint8_t>;

// Copies only the first gnUploadLength bytes of the shared upload buffer. The next encode sets
// these globals anew, so a test takes its copy before encoding another message.
Bytes uploadBytes()
{
    return Bytes(gaUploadData.begin(), gaUploadData.begin() + gnUploadLength);
}

// Nothing is range-checked here: from + count must not pass the end of bytes, so callers rely on
// the upload having its full length.
Bytes slice(const Bytes& bytes, int from, int count)
{
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

class Encoder : public TransferTest {};

TEST_F(Encoder, ReadsEachTableInTheOrderTheSystemExpects)
{
    // Only 997 varies with the group: 1 and -1 both select item = 1, and 0 selects item = 0. The
    // row for 102 pins that a table may be read with no ORDER BY at all.
    const struct {
        std::int16_t table;
        int group;
        const char* query;
    } cases[] = {
        {606, 0, "SELECT * FROM 606 ORDER BY port_no"},
        {724, 0, "SELECT * FROM 724 ORDER BY port_no"},
        {714, 0, "SELECT * FROM 714 ORDER BY tenant_no,entry_no"},
        {845, 0, "SELECT * FROM 845 ORDER BY item_no DESC,wbs_no DESC"},
        {997, 1, "SELECT * FROM 997 WHERE (item = 1 and clear = 1) ORDER BY index"},
        {997, -1, "SELECT * FROM 997 WHERE (item = 1 and clear = 1) ORDER BY index"},
        {997, 0, "SELECT * FROM 997 WHERE (item = 0 and clear = 1) ORDER BY index"},
        {102, 0, "SELECT * FROM 102"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadQuery(c.table, c.group), QString::fromLatin1(c.query)) << c.table << " group " << c.group;
}

TEST_F(Encoder, AnEmptyTableOrAMessageWithoutARowSendsNothing)
{
    // No answers are queued, and the last check proves that neither call showed a box.
    const dialogs::Script noPrompts;
    createWorkTable(kTable, {byteField("a")});
    addMapRow(kMsg, 9001, 1, 1, {1});
    // The last argument differs from what the other map rows use, which makes this row one that
    // does not apply to the running system.
    addMapRow(kMsg + 1, 9001, 1, 1, {1}, QStringLiteral("0000000099"));
    EXPECT_EQ(EncodeMmcTableForUpload(kMsg, 0xF1), LINK_OK) << "nothing sent: nothing had to go";
    // With a record in the table, the second call can no longer return LINK_OK because of an empty
    // table; only the inapplicable map row is left as the reason.
    addWorkRow(kTable, {1});
    EXPECT_EQ(EncodeMmcTableForUpload(kMsg + 1, 0xF1), LINK_OK) << "no applicable row: not sent";
    EXPECT_TRUE(noPrompts.prompts().empty());
}

// A table the upload cannot read from the file is no table with nothing to send: the upload
// fails, told, and nothing goes. (A value a field cannot carry leaves that field's bytes.)
TEST_F(Encoder, ATableTheFileLacksFailsTheUploadWithItsBox)
{
    // The map row exists but table 9002 is never created, so the failure comes from reading the
    // records and not from looking up the layout.
    addMapRow(kMsg, 9002, 1, 1, {1});
    dialogs::Script user;
    user.answer(dialogs::OK);
    EXPECT_EQ(EncodeMmcTableForUpload(kMsg, 0xF1), LINK_NOT_READ);
    // The count is asserted first because the next lines index prompts()[0].
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text, LoadTitleString(kTextUploadNotRead));
    EXPECT_EQ(user.prompts()[0].title, LoadTitleString(kTextUploadFailedTitle));
}

TEST_F(Encoder, WidthTextsArePaddedAndNullsGoOutAsSpaces)
{
    createWorkTable(kTable, {byteField("b"), integerField("w"), textField("t", 5), textField("u", 5)});
    // Four fields of 1, 2, 5 and 5 bytes make the 13-byte record.
    addMapRow(kMsg, 9001, 4, 13, {1, 2, 5, 5});
    addWorkRow(kTable, {db::Value(), -1, QStringLiteral("AB"), db::Value()});
    ASSERT_TRUE(EncodeMessageTable(kMsg));
    // The Null byte gives FF, the word -1 gives 80 00 under the sign rule, "AB" is filled up to
    // five bytes, and the Null text becomes five spaces.
    EXPECT_EQ(uploadBytes(), (Bytes{0xFF, 0x80, 0x00, 'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
}

TEST_F(Encoder, WidthsShortOfTheRecordLeaveZerosAndWidthsBeyondItAreCut)
{
    createWorkTable(kTable, {byteField("a"), byteField("b")});
    addWorkRow(kTable, {1, 2});
    addWorkRow(kTable, {3, 4});
    // The record length is 3 but the widths add up to 2. Two records reserve 2 * 3 = 6 bytes, the
    // second record starts at offset 2 and not at 3, and the unused bytes gather at the end.
    addMapRow(kMsg, 9001, 2, 3, {1, 1});
    ASSERT_TRUE(EncodeMessageTable(kMsg));
    EXPECT_EQ(uploadBytes(), (Bytes{1, 2, 3, 4, 0, 0})) << "records packed by their widths";
    // Here the record length is 1, so two records get only 2 bytes. The first record fills them
    // and the second is dropped whole.
    addMapRow(kMsg + 1, 9001, 2, 1, {1, 1});
    ASSERT_TRUE(EncodeMessageTable(kMsg + 1));
    EXPECT_EQ(uploadBytes(), (Bytes{1, 2}));
}

TEST_F(Encoder, CharacterFieldsOfTenantOptionsGoOutAsText)
{
    std::vector<db::FieldDef> fields;
    for (int i = 0; i < 18; ++i) {
        const QString name = QStringLiteral("f%1").arg(i);
        // Fields 6 and 17 are the text columns; the other sixteen are bytes.
        fields.push_back(i == 6 ? textField(name, 1) : i == 17 ? textField(name, 2) : byteField(name));
    }
    createWorkTable(QStringLiteral("726"), fields);
    std::vector<db::Value> values(18, db::Value(0));
    // 65 is also the code of 'A', so field 5 as a number and field 6 as a character must yield the
    // same byte. Sent as text, field 5 would begin with '6'.
    values[5] = 65;
    values[6] = QStringLiteral("A");
    values[17] = QStringLiteral("B");
    addWorkRow(QStringLiteral("726"), values);
    // Seventeen widths of 1 and one of 2 give the 19-byte record and put field 17 at offset 17.
    std::vector<int> widths(17, 1);
    widths.push_back(2);
    addMapRow(kMsg, 726, 18, 19, widths);
    ASSERT_TRUE(EncodeMessageTable(kMsg));
    const Bytes bytes = uploadBytes();
    EXPECT_EQ(bytes[5], 65) << "field 5 a byte";
    EXPECT_EQ(bytes[6], 'A') << "field 6 one character";
    EXPECT_EQ(slice(bytes, 17, 2), (Bytes{'B', ' '})) << "field 17 two characters";
}

TEST_F(Encoder, ACardKeptAs254GoesOutAs45)
{
    // Rows already in the table would go out too and break the exact comparison of 14 bytes.
    gdbWork->execute(QStringLiteral("DELETE * FROM 806"));
    // The two records hold 254 and 45 in field 2, and both go out as 45. The 255 in the last field
    // shows that other high values pass unchanged.
    addWorkRow(QStringLiteral("806"), {0, 2, 254, 1, 0, 0, 255});
    addWorkRow(QStringLiteral("806"), {0, 3, 45, 1, 0, 0, 255});
    addMapRow(kMsg, 806, 7, 7, std::vector<int>(7, 1));
    ASSERT_TRUE(EncodeMessageTable(kMsg));
    EXPECT_EQ(uploadBytes(), (Bytes{0, 2, 45, 1, 0, 0, 255, 0, 3, 45, 1, 0, 0, 255}));
}

TEST_F(Encoder, ANullTrimmedTextLeavesZerosWhereAPlainOneSendsSpaces)
{
    gdbWork->execute(QStringLiteral("DELETE * FROM 840"));
    gdbWork->execute(QStringLiteral("DELETE * FROM 601"));
    // Only the first column gets a value; the text columns checked below stay Null.
    addWorkRow(QStringLiteral("840"), {1});
    addWorkRow(QStringLiteral("601"), {1});
    // The widths are left empty for both tables: their layouts come from the encoder, not from the
    // map row.
    addMapRow(kMsg, 840, 41, 64, {});
    addMapRow(kMsg + 1, 601, 62, 122, {});
    ASSERT_TRUE(EncodeMessageTable(kMsg));
    // Bytes 12 to 27 keep the zeros of the buffer, while the Null text of 601 below fills bytes
    // 104 to 114 with spaces. The parentheses matter: Bytes{16, 0} would be two bytes.
    EXPECT_EQ(slice(uploadBytes(), 12, 16), Bytes(16, 0));
    ASSERT_TRUE(EncodeMessageTable(kMsg + 1));
    EXPECT_EQ(slice(uploadBytes(), 104, 11), Bytes(11, ' '));
}

TEST_F(Encoder, VersionedLayoutsWriteOnlyTheirBytes)
{
    const struct {
        std::int16_t table;
        std::int16_t version;
        int fieldCount;
        int written;       // bytes of the slot the layout writes
    } cases[] = {
        {601, 106, 59, 118}, {601, 107, 61, 120}, {601, 109, 62, 122}, {860, 104, 40, 40},
        {860, 105, 64, 64},  {835, 109, 62, 72},  {835, 110, 69, 80},  {8411, 175, 112, 220},
    };
    // Larger than the longest layout in the list (220 bytes), so every case leaves a tail that
    // must stay zero.
    constexpr int kSlot = 240;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << c.table << " version " << c.version);
        // The layout depends on this global, so it is set before the encode.
        gnDbVersion = c.version;
        const QString table = QString::number(c.table);
        gdbWork->execute(QStringLiteral("DELETE * FROM ") + table);
        // The table may have more columns than the version sends. All are set to 1, so the last
        // byte written cannot be zero by chance, whether it ends a byte, a word or a padded text.
        const int columns = int(gdbWork->tableDef(table).fields.size());
        addWorkRow(table, std::vector<db::Value>(std::size_t(columns), db::Value(1)));
        // Each case maps the same message, so the row of the previous case has to go first.
        gdbSheetInfo->execute(QStringLiteral("DELETE * FROM db_info WHERE msg_id = %1").arg(kMsg));
        addMapRow(kMsg, c.table, c.fieldCount, kSlot, {});
        ASSERT_TRUE(EncodeMessageTable(kMsg));
        const Bytes bytes = uploadBytes();
        ASSERT_EQ(bytes.size(), std::size_t(kSlot));
        // Together the two checks fix where the layout ends: for 601 at version 106, byte 117 is
        // set and bytes 118 to 239 are zero.
        EXPECT_NE(bytes[std::size_t(c.written - 1)], 0);
        EXPECT_EQ(slice(bytes, c.written, kSlot - c.written), Bytes(std::size_t(kSlot - c.written), 0));
    }
}

TEST_F(Encoder, FaultRecordsOfTheShownItemGoOutInIndexOrder)
{
    gdbWork->execute(QStringLiteral("DELETE * FROM 997"));
    const auto add = [](int item, int clear, int index, int mark) {
        std::vector<db::Value> values(140, db::Value(0));
        // The mark in field 12 is what identifies the record in the upload.
        values[12] = mark;
        auto rows = gdbWork->openRecordset(QStringLiteral("SELECT * FROM 997"));
        rows->addNew();
        for (std::size_t i = 0; i < values.size(); ++i)
            rows->setField(int(i), values[i]);
        // The named fields are set after the loop, since the loop writes zeros by position and
        // would overwrite them.
        rows->setField(QStringLiteral("item"), item);
        rows->setField(QStringLiteral("clear"), clear);
        rows->setField(QStringLiteral("index"), index);
        rows->update();
    };
    // Index 2 is added before index 1, so insertion order would fail the test. The record with
    // clear = 0 and the one of item 0 must be left out, leaving marks 21 and 12.
    add(1, 1, 2, 12);
    add(1, 0, 1, 11);
    add(0, 1, 3, 3);
    add(1, 1, 1, 21);
    addMapRow(kMsg, 997, 140, 142, {});
    ASSERT_TRUE(EncodeMessageTable(kMsg)) << "no sheet window: the records of item 1";
    ASSERT_EQ(gnUploadLength, 2 * 142);
    EXPECT_EQ(gaUploadData[14], 21) << "field 12 at offset 14";
    // The second record starts at 142, so its field 12 lies at 156.
    EXPECT_EQ(gaUploadData[142 + 14], 12);
}

} // namespace
