/*
 * Checks that values convert exactly between their stored, wire and text forms, and that input
 * outside the accepted range raises an error. The number and digit cases are tables of pairs, and
 * where a conversion has an inverse each pair runs both ways, so changing one side alone shows up.
 * The address cases share a fixture that holds one open database row: the save functions fill its
 * fields between edit() and update(), and the test reads them back.
 */
#include "sheetdef/conversions.h"

#include "core/ansi.h"
#include "core/vb.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A negative stored value s travels as 32767 - s, which is not two's complement: -1 becomes 32768
// and -32768 becomes 65535. A plain cast would swap the two ends of the upper half.
TEST(SixteenBitSignRule, StoredAndWireValuesMapBothWays)
{
    struct Case {
        std::int16_t stored;
        std::int32_t wire;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{32767, 32767}, Case{-1, 32768}, Case{-2, 32769},
                         Case{-32768, 65535}}) {
        EXPECT_EQ(SignedToWireWord(c.stored), c.wire) << c.stored;
        EXPECT_EQ(WireWordToSigned(c.wire), c.stored) << c.wire;
    }
}

TEST(SixteenBitSignRule, WireValueBeyondSixteenBitsFails)
{
    // 65536 would map back to 32767 - 65536 = -32769, which no 16-bit value can hold.
    EXPECT_THROW(WireWordToSigned(65536), vb::Error);
}

TEST(DialDigitWords, TextsAndStoredWordsMapBothWays)
{
    struct Case {
        const char* digits;
        std::int16_t stored;
    };
    // Each character fills one nibble from the left, * as A and # as B, and unused nibbles are F.
    // The word is then stored by the sign rule above: "12" is 0x12FF = 4863, while "9*" is 0x9AFF
    // = 39679, stored as 32767 - 39679 = -6912.
    for (const Case c : {Case{"12", 4863}, Case{"9*", -6912}, Case{"*#", -11264}, Case{"", -32768},
                         Case{"5678", 22136}, Case{"0000", 0}, Case{"0", 4095}, Case{"#", -16384}}) {
        EXPECT_EQ(DigitStringToWord(c.digits), c.stored) << c.digits;
        EXPECT_EQ(WordToDigitString(c.stored), c.digits) << c.stored;
    }
}

TEST(DialDigitWords, OddTextsAndCodes)
{
    EXPECT_EQ(DigitStringToWord("12345"), 0);                // five characters
    EXPECT_EQ(DigitStringToWord("1A"), 4351);                // a letter counts as 0
    EXPECT_EQ(WordToDigitString(DigitStringToWord("1A")), "10");
    // A nibble without a character in the middle is skipped, the rest still read: 1, 15, 2, 15.
    EXPECT_EQ(WordToDigitString(std::int16_t(0x1F2F)), "12");
}

TEST(HexAddressTexts, BytesAndAddresses)
{
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(255), "FF");
    // The offset counts steps of 16 bytes, so 1 adds 0x10, and 16 adds 0x100 to 0xFF to give
    // 0x1FF.
    EXPECT_EQ(OffsetHexAddress("050F0000", 1), "050F0010");
    EXPECT_EQ(OffsetHexAddress("0", 0), "00000000");
    EXPECT_EQ(OffsetHexAddress("ff", 16), "000001FF");
    EXPECT_EQ(OffsetHexAddress("1G", 0), "00000010");        // a non-digit reads as 0
    // Parts whose addition would overflow are skipped.
    EXPECT_EQ(OffsetHexAddress("80000000", 1), "00000010");
    // The leading 1 stands for 16 to the eighth power and is dropped; the eight digits after it
    // still add up.
    EXPECT_EQ(OffsetHexAddress("123456789", 0), "23456789");
}

TEST(VersionTexts, TwoDecimals)
{
    struct Case {
        std::int16_t version;
        const char* text;
    };
    for (const Case c : {Case{100, "V1.00"}, Case{175, "V1.75"}, Case{170, "V1.70"}, Case{180, "V1.80"},
                         Case{101, "V1.01"}, Case{105, "V1.05"}, Case{200, "V2.00"}})
        EXPECT_EQ(FormatVersion(c.version), c.text) << c.version;
}

TEST(ByteLimitedText, CutsAtWholeCharactersOfTheCodePage)
{
    const QString previous = ansi::codePage();
    ansi::setCodePage("CP949");
    const QString text = QStringLiteral("ab가나");   // 1 + 1 + 2 + 2 bytes
    // "ab가" takes 4 bytes and the next character would need bytes 5 and 6, so the fifth byte stays
    // unused instead of holding half a character.
    EXPECT_EQ(TruncateToBytes(text, 5), QStringLiteral("ab가"));
    EXPECT_EQ(TruncateToBytes(text, 6), text);
    EXPECT_EQ(TruncateToBytes(text, 3), "ab");
    EXPECT_EQ(TruncateToBytes("", 0), "");
    EXPECT_EQ(TruncateToBytes(QString(200, u'x'), 100), QString(100, u'x'));
    EXPECT_THROW(TruncateToBytes(QString(256, u'x'), 255), vb::Error);
    ansi::setCodePage(previous);
}

TEST(ThirtyTwoBitSplit, UnsignedNumbersBecomeFourBytes)
{
    // 0xC0A80101 = 192.168.1.1 as an unsigned 32-bit number.
    const std::int32_t wrapped = WrapToLong(3232235777.0);
    EXPECT_EQ(wrapped, -1062731519);
    // Clearing the low 24 bits first makes the division exact: -1073741824 / 16777216 = -64, which
    // reads as 256 - 64 = 192. Without the mask the quotient would truncate toward zero to -63 and
    // give 193.
    const std::int32_t top = (wrapped & ~0xFFFFFF) / 16777216;   // negative with the top bit set
    EXPECT_EQ(ByteToUnsigned(std::int16_t(top)), 192);
    EXPECT_EQ(ByteToUnsigned(std::int16_t((wrapped & 0xFF0000) >> 16)), 168);
    EXPECT_EQ(WrapToLong(2147483647.0), 2147483647);
    EXPECT_EQ(ByteToUnsigned(-256), 0);
    EXPECT_THROW(ByteToUnsigned(256), vb::Error);
    EXPECT_THROW(ByteToUnsigned(-257), vb::Error);
}

// A record of six byte fields after two other fields, as the address sheets keep them.
class AddressFieldTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        database_ = db::Database::create(dir_.filePath("addresses.mdb"));
        db::TableDef table;
        table.name = "addresses";
        table.fields = {field("id", db::FieldType::Integer), field("name", db::FieldType::Text, 10)};
        for (int i = 0; i < 6; ++i)
            table.fields.push_back(field(QString("b%1").arg(i), db::FieldType::Byte));
        database_->createTable(table);
        rows_ = database_->openRecordset("SELECT * FROM addresses");
        rows_->addNew();
        rows_->setField("id", 1);
        rows_->update();
        // Makes the new row the current one, which store() and the save functions then edit.
        rows_->moveFirst();
    }

    static db::FieldDef field(const QString& name, db::FieldType type, int size = 0)
    {
        db::FieldDef def;
        def.name = name;
        def.type = type;
        def.size = size;
        return def;
    }

    // Fields past the given values keep what they held; a db::Value() stores Null.
    void store(const std::vector<db::Value>& values)
    {
        rows_->edit();
        for (int i = 0; i < int(values.size()); ++i)
            rows_->setField(kFirst + i, values[i]);
        rows_->update();
    }

    std::vector<std::int64_t> stored(int count) const
    {
        std::vector<std::int64_t> values;
        for (int i = 0; i < count; ++i)
            values.push_back(rows_->field(kFirst + i).toLong());
        return values;
    }

    static constexpr std::int16_t kFirst = 2;
    // Members are destroyed in reverse order, so the recordset and the database go before the
    // directory that holds their file.
    QTemporaryDir dir_;
    std::shared_ptr<db::Database> database_;
    std::unique_ptr<db::Recordset> rows_;
};

TEST_F(AddressFieldTexts, IpAddressTexts)
{
    store({192, 168, 0, 10});
    EXPECT_EQ(GetIpAddressText(*rows_, kFirst), "192.168.0.10");
    // One Null part blanks the whole address; it is not shown as 0.
    store({10, 0, db::Value(), 1});
    EXPECT_EQ(GetIpAddressText(*rows_, kFirst), "");

    rows_->edit();
    QString text = "172.16.254.3";
    SaveIpAddress(*rows_, kFirst, text);
    rows_->update();
    EXPECT_EQ(stored(4), (std::vector<std::int64_t>{172, 16, 254, 3}));
    EXPECT_EQ(text, "3");   // consumed up to the last part

    rows_->edit();
    QString empty;
    SaveIpAddress(*rows_, kFirst, empty);
    rows_->update();
    EXPECT_EQ(stored(4), (std::vector<std::int64_t>{0, 0, 0, 0}));
}

TEST_F(AddressFieldTexts, MalformedIpAddressesFail)
{
    // Too few parts and a part above 255 both fail. cancelUpdate() then drops the open edit, so
    // the next round starts from a clean one.
    for (const char* malformed : {"10.0.1", "10.0.0.256"}) {
        rows_->edit();
        QString text = malformed;
        EXPECT_ANY_THROW(SaveIpAddress(*rows_, kFirst, text)) << malformed;
        rows_->cancelUpdate();
    }
}

TEST_F(AddressFieldTexts, MacAddressTexts)
{
    // Unlike in an IP address, a Null byte here reads as FF and the other parts are kept.
    store({0, 10, 255, db::Value(), 16, 171});
    EXPECT_EQ(GetMacAddressText(*rows_, kFirst), "00:0A:FF:FF:10:AB");

    rows_->edit();
    SaveMacAddress(*rows_, kFirst, "00:0a:FF:10:Ab:9c");
    rows_->update();
    EXPECT_EQ(stored(6), (std::vector<std::int64_t>{0, 10, 255, 16, 171, 156}));
    EXPECT_EQ(GetMacAddressText(*rows_, kFirst), "00:0A:FF:10:AB:9C");

    rows_->edit();
    // A blank text stores FF in all six fields, where an empty IP address stores zeros.
    SaveMacAddress(*rows_, kFirst, "  ");
    rows_->update();
    EXPECT_EQ(stored(6), (std::vector<std::int64_t>(6, 255)));

    rows_->edit();
    EXPECT_ANY_THROW(SaveMacAddress(*rows_, kFirst, "00:11:22:33:44"));
    rows_->cancelUpdate();
}

TEST(FolderRoutines, ParentFolderAndMissingFolders)
{
    // The cut falls before the last separator, backslash or slash, so a file in a drive's root
    // gives "C:" without one.
    EXPECT_EQ(ParentFolder("C:\\A\\B.txt"), "C:\\A");
    EXPECT_EQ(ParentFolder("C:\\B.txt"), "C:");
    EXPECT_EQ(ParentFolder("B.txt"), "");
    EXPECT_EQ(ParentFolder("/tmp/x/y.txt"), "/tmp/x");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString nested = dir.path() + "/one/two/three";
    EXPECT_TRUE(MakeDirectoryPath(nested));
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_TRUE(MakeDirectoryPath(nested));   // already there
}

}  // namespace
