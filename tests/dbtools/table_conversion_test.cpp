// The conversion of one MMC's table from the older-system fixture file into a target made from
// the version 1.00 template: the copy and its completions, the field maps, the renumbering of
// the ports, and a failing MMC given back as the template held it.

#include "conversion_fixture.h"

#include "../common/built_files.h"

#include "dbtools/database_conversion.h"
#include "dbtools/frmConvDb.h"
#include "dbtools/table_conversion.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each record as its fields' texts joined by blanks, "~" for Null.
QStringList rowsOf(const QString& path, const QString& sql)
{
    QStringList rows;
    // The file is opened anew for each query, so the rows are read from what is stored at that
    // moment and not from a handle that a test still holds.
    const auto file = db::Database::open(path, true);
    const auto rs = file->openRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fields;
        // A text with a blank in it cannot be told from two fields: "Route A" of 832 reads as two
        // words in the expected row. The order of the rows is that of the query, so tests that
        // need a fixed order say ORDER BY.
        for (int position = 0; position < rs->fieldCount(); ++position)
            fields << rs->field(position).textOr(QStringLiteral("~"));
        rows << fields.join(u' ');
    }
    return rows;
}

db::FieldDef integerField(const QString& name)
{
    return {.name = name, .type = db::FieldType::Integer};
}

// Gives each test a target copied from the template and an older-system source file. A test
// changes the source, the chosen cards or the definitions, runs convert() for one MMC, and then
// compares the target's rows as text. convert() and renumber() open and close the files
// themselves, so changes must be stored before the call and results read after it.
class TableConversionTest : public ConversionTest {
protected:
    void SetUp() override
    {
        ConversionTest::SetUp();
        // These globals hold the system, country and version fixed for the run. The tests that
        // change a System text rely on them: a text whose single 1 stands at its far end makes the
        // row not apply here.
        gnSystemId = 9;
        gnCountry = 7;
        gnDbVersion = 100;
        // Zero-filled slots would not read as empty, since an empty slot is kNoCard, which shows
        // up as 255 in the card table. Tests then set just the slots they are about.
        cards_.fill(kNoCard);
        target_ = pathOf("DB_USER/target.dpl");
        freshTarget();
    }

    // Drops whatever an earlier case wrote to the target. The source, the cards and the
    // definitions stay as they are, so a loop has to restore those itself. A failed ASSERT leaves
    // this helper, not the calling test.
    void freshTarget() { ASSERT_TRUE(copyWritable(pathOf("DB_100D/D100pInit_org.mdb"), target_)); }

    bool convert(std::int16_t mmc)
    {
        // The state is built anew for each call, so nothing carries over between two conversions
        // except what stands in the target file. That is how 822 can see the plan written by an
        // earlier call for 724.
        TConversionState state;
        state.Source = db::Database::open(source_, true);
        state.Target = db::Database::open(target_);
        state.PortBlocks = BuildPortBlockTable();
        state.SlotCards = cards_;
        const bool converted = ConvertMmcTable(state, mmc);
        // Both files are closed whether or not the conversion succeeded, because the tests read
        // the target after a failure too.
        state.Source->close();
        state.Target->close();
        return converted;
    }

    void renumber(std::int16_t mmc)
    {
        // Source stays unset: renumbering works on the target alone. The tests therefore put old
        // port numbers straight into the target before calling this.
        TConversionState state;
        state.Target = db::Database::open(target_);
        state.PortBlocks = BuildPortBlockTable();
        state.SlotCards = cards_;
        RenumberPortFields(state, mmc);
        state.Target->close();
    }

    QStringList target(const QString& sql) const { return rowsOf(target_, sql); }
    // Read from the untouched template, this is the yardstick for tables that a conversion must
    // leave alone or give back.
    QStringList templateRows(const QString& sql) const { return rowsOf(pathOf("DB_100D/D100pInit_org.mdb"), sql); }

    // The definitions reopened writable for one change, then read-only again.
    void changeDefinitions(const QString& sql)
    {
        // The shared handle is let go before the file is opened for writing. The change outlasts
        // freshTarget(), so later cases of the same test still see it.
        gdbSheetInfo.reset();
        change(pathOf("DB_100D/SheetInfo.mdb"), sql);
        gdbSheetInfo = db::Database::open(pathOf("DB_100D/SheetInfo.mdb"), true);
    }

    // Indexed by slot number, so cards_[2] is the card chosen for slot 2.
    std::array<std::uint8_t, kSourceSlots> cards_{};
    QString target_;
};

// ---- the routes, the copy and its completions ----------------------------------------------

TEST_F(TableConversionTest, AnEmptySourceTableLeavesTheTemplatesTable)
{
    // Two tables have another number in the source: 806 is read from 999 and 8061 from 9991. The
    // others keep their number.
    const std::pair<std::int16_t, const char*> cases[] = {
        {606, "606"}, {724, "724"}, {727, "727"}, {806, "999"}, {8061, "9991"}, {102, "102"}, {835, "835"}};
    for (const auto& [mmc, sourceTable] : cases) {
        SCOPED_TRACE(mmc);
        freshTarget();
        source_ = copySource();
        change(source_, QStringLiteral("DELETE * FROM ") + sourceTable);
        const QString all = QStringLiteral("SELECT * FROM %1").arg(mmc);
        EXPECT_TRUE(convert(mmc));
        // An empty source also holds back the completions. With records in the source, 724 would
        // be filled up to 645 ports and 8061 up to 239.
        EXPECT_EQ(target(all), templateRows(all));
    }
}

TEST_F(TableConversionTest, TheCopyGoesByPositionAndWritesNoNull)
{
    {
        // The inner block ends the handle's life before convert() opens the same file.
        const auto file = db::Database::open(source_);
        // The field names play no part in the copy. The Null in the fifth field leaves the
        // target's default of -32768, while the sixth field has no source field at all and keeps
        // its default of Null. Port 5 keeps its number in the renumbering, so the row shows the
        // copy alone.
        file->createTable({.name = "105",
                           .fields = {integerField("port_no"), integerField("entries"), integerField("speed"),
                                      {.name = "name", .size = 12}, integerField("dest")}});
        file->execute("INSERT INTO 105 (port_no, entries, speed, name, dest) VALUES (5, 2, Null, 'Desk', Null)");
        file->createTable({.name = "616",
                           .fields = {integerField("port_no"), integerField("partner"), integerField("extra1"),
                                      integerField("extra2")}});
        // The target's 616 has two fields, so 8 and 9 have nowhere to go. Ports 6 and 7 are the
        // same in both numberings.
        file->execute("INSERT INTO 616 (port_no, partner, extra1, extra2) VALUES (6, 7, 8, 9)");
    }
    EXPECT_TRUE(convert(105));
    EXPECT_THAT(target("SELECT * FROM 105"), ElementsAre("5 2 ~ Desk -32768 ~"))
        << "fewer source fields: the rest keep their defaults, Null leaves the default too";
    EXPECT_TRUE(convert(616));
    EXPECT_THAT(target("SELECT * FROM 616"), ElementsAre("6 7")) << "further source fields are dropped";
}

TEST_F(TableConversionTest, TablesTheTemplateKeepsAreNotTouched)
{
    const auto file = db::Database::open(source_);
    for (const char* mmc : {"304", "314", "433"}) {
        file->createTable({.name = mmc, .fields = {integerField("port_no")}});
        // Port 40 would show up as a record of its own if one of these tables were copied after
        // all.
        file->execute(QStringLiteral("INSERT INTO %1 (port_no) VALUES (40)").arg(mmc));
    }
    // Closed by hand, since the handle would otherwise live to the end of the test, past the
    // conversions.
    file->close();
    for (const std::int16_t mmc : {304, 314, 433}) {
        SCOPED_TRACE(mmc);
        const QString all = QStringLiteral("SELECT * FROM %1").arg(mmc);
        EXPECT_TRUE(convert(mmc));
        EXPECT_EQ(target(all), templateRows(all));
    }
}

TEST_F(TableConversionTest, OnlyTheFirstPort999Becomes9999)
{
    change(source_, "INSERT INTO 606 (port_no, group_no) VALUES (999, 2)");
    change(source_, "INSERT INTO 606 (port_no, group_no) VALUES (40, 3)");
    EXPECT_TRUE(convert(606));
    // The source's own record comes first and its 999 becomes 9999. The second 999 stays as it is,
    // and the 40 shows that the normal renumbering still runs, giving 48.
    EXPECT_THAT(target("SELECT * FROM 606"), ElementsAre("9999 1", "999 2", "48 3"));
}

TEST_F(TableConversionTest, TheCardTableTakesTheChosenCardAndLosesCards31And32)
{
    struct Case {
        const char* name;
        std::uint8_t choice;
        bool slot2Record;
        // The whole expected record of slot 2, or null where none may exist.
        const char* slot2;
    };
    const Case cases[] = {
        {"AXIO3", 45, true, "0 2 45 0 ~ ~ ~"},
        {"AXIO4(AA)", 254, true, "0 2 254 0 ~ ~ ~"},
        {"None", kNoCard, true, "0 2 255 0 ~ ~ ~"},
        {"no record of slot 2", 45, false, nullptr},
    };
    for (const Case& card : cases) {
        SCOPED_TRACE(card.name);
        freshTarget();
        source_ = copySource();
        if (!card.slot2Record)
            change(source_, "DELETE * FROM 999 WHERE cabinet_no = 0 and slot_no = 2");
        cards_[2] = card.choice;
        EXPECT_TRUE(convert(806));
        const QStringList slot2 = target("SELECT * FROM 806 WHERE cabinet_no = 0 and slot_no = 2");
        // The chosen card replaces the card in an existing record. Without a record of slot 2 in
        // the source, none is made for it.
        EXPECT_EQ(slot2, card.slot2 ? QStringList{card.slot2} : QStringList{});
        EXPECT_THAT(target("SELECT * FROM 806 WHERE card_id = 31 or card_id = 32"), IsEmpty());
        EXPECT_THAT(target("SELECT * FROM 806 WHERE cabinet_no = 0 and slot_no >= 8 and slot_no <= 9"),
                    ElementsAre("0 8 255 0 ~ ~ ~", "0 9 255 0 ~ ~ ~"));
        // Cards 31 and 32 are blanked to 255, but their records stay: the count is 12, or 11 when
        // slot 2 was deleted from the source.
        EXPECT_EQ(target("SELECT * FROM 806").size(), 12 - (card.slot2Record ? 0 : 1));
    }
}

TEST_F(TableConversionTest, TheCardVersionListLosesCards31_32And3)
{
    EXPECT_TRUE(convert(727));
    // Here whole records go, unlike in 806, where the record stays with card 255.
    EXPECT_THAT(target("SELECT * FROM 727"), ElementsAre("0 7 6 1 2 1 0 A"));
}

// The ports of the completed plan and the device code that a record made for each gets.
struct PlanSpan {
    // Both ends belong to the span, so a single port is written as 142 to 142.
    int first;
    int last;
    int device;
};

TEST_F(TableConversionTest, TheDialPlanHoldsEveryPortWithTheSourcesStationsOnTheirNewPorts)
{
    // Card 45 gives slot 2 fewer ports than it can hold: 22 to 25 are gone, while 26 to 31 remain.
    cards_[2] = 45;
    EXPECT_TRUE(convert(724));
    const QStringList plan = target("SELECT * FROM 724 ORDER BY port_no");
    ASSERT_EQ(plan.size(), 645) << "ports 0 to 644, each once";
    // Once this holds, the index in the list equals the port number, which the checks below depend
    // on. The blank after the number keeps 1 from matching 10.
    for (int port = 0; port < 645; ++port)
        ASSERT_TRUE(plan[port].startsWith(QString::number(port) + u' ')) << plan[port].toStdString();
    // These ports have no station in the source and are made by the completion, with Null station
    // numbers. The spans leave out the ports that are checked singly further down.
    const PlanSpan added[] = {
        {2, 21, 255},    {26, 47, 255},   {49, 141, 255},  {142, 142, 255}, {143, 143, 34},  {145, 175, 5},
        {176, 239, 65},  {241, 263, 200}, {264, 287, 201}, {288, 303, 202}, {304, 319, 203}, {320, 335, 204},
        {336, 347, 205}, {348, 367, 206}, {368, 378, 207}, {379, 386, 208}, {388, 548, 209}, {550, 644, 210},
    };
    for (const PlanSpan& span : added) {
        for (int port = span.first; port <= span.last; ++port)
            EXPECT_EQ(plan[port], QStringLiteral("%1 %2 ~ ~").arg(port).arg(span.device));
    }
    // The station numbers follow the port to its new place, but the device may not. Port 144
    // arrives with device 106 and takes 5, the code of its neighbours 145 to 175, just as device
    // 100 on port 240 becomes 200.
    EXPECT_EQ(plan[0], "0 0 200 200");
    EXPECT_EQ(plan[1], "1 0 201 201");
    EXPECT_EQ(plan[22], "22 255 ~ ~") << "AXIO3: the station of a port that is gone is gone";
    EXPECT_EQ(plan[48], "48 0 240 240") << "old 40";
    EXPECT_EQ(plan[144], "144 5 290 290") << "old 120, device 106";
    EXPECT_EQ(plan[240], "240 200 300 300") << "old 134, device 100";
    EXPECT_EQ(plan[387], "387 209 500 500") << "old 221, device 104";
    EXPECT_EQ(plan[549], "549 210 600 600") << "old 361, device 105";
}

TEST_F(TableConversionTest, ANamedPortWhoseDefinitionDoesNotApplyIsDeletedEvenFromTheSource)
{
    // The ids count from the first port of the named block, new 387. Id 0 is thus port 387, and id
    // 5 is port 392.
    changeDefinitions("UPDATE item_info SET System = '000000000000000000000000000000000000001' "
                      "WHERE mmc_no = 724 and (id = 0 or id = 5)");
    // Old 226 lies five past old 221, so it moves to 387 + 5 = 392. Both named ports now have a
    // record in the source, and neither may survive or be filled in again.
    change(source_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (226, 104, '505', '505')");
    EXPECT_TRUE(convert(724));
    EXPECT_THAT(target("SELECT * FROM 724 WHERE port_no >= 387 and port_no <= 392"),
                ElementsAre("388 209 ~ ~", "389 209 ~ ~", "390 209 ~ ~", "391 209 ~ ~"));
}

TEST_F(TableConversionTest, ThePortTableGetsEverySlotPortAndTheBlockPortsInSlot20)
{
    change(source_, "UPDATE 9991 SET slot = 7, port = 5 WHERE port_no = 120");
    EXPECT_TRUE(convert(8061));
    const QStringList ports = target("SELECT * FROM 8061 ORDER BY port_no");
    // Ports 0 to 141 in the slots, the single port 143, then 144 to 175 and 176 to 239. Port 142
    // is not in this table, so from there on the index is one less than the port number.
    ASSERT_EQ(ports.size(), 142 + 1 + 32 + 64);
    EXPECT_EQ(ports[0], "0 0 0 0 0");
    // The last two fields are the slot and the place in it: slot 3 begins at port 32, so port 40
    // is its place 8.
    EXPECT_EQ(ports[40], "40 255 0 3 8") << "a slot port the source lacks";
    EXPECT_EQ(ports[48], "48 15 0 4 0") << "old 40";
    EXPECT_EQ(ports[141], "141 255 0 9 29");
    EXPECT_EQ(ports[142], "143 34 0 20 0");
    // Slot 7 gives way to 20, while port 5 is kept. The device also stays 106 here, whereas the
    // dial plan turns it into 5.
    EXPECT_EQ(ports[143], "144 106 0 20 5") << "old 120 keeps its fields but the slot";
    EXPECT_EQ(ports[144], "145 5 0 20 1");
    EXPECT_EQ(ports.back(), "239 65 0 20 63");
    EXPECT_EQ(target("SELECT * FROM 8061 WHERE port_no >= 22 and port_no <= 31").size(), 10)
        << "the ports of a card that is gone come back empty";
    EXPECT_EQ(target("SELECT * FROM 8061 WHERE port_no = 22"), QStringList{"22 255 0 2 0"});
}

// ---- the field maps --------------------------------------------------------------------------

// A record's leading fields, the rest of its fields Null.
QString withNulls(const QString& leading, int fields)
{
    // Counts the words already given, so "~" entries in the leading part count as fields. Thirteen
    // values with 28 fields get fifteen more "~".
    const int given = int(leading.split(u' ').size());
    return leading + QStringLiteral(" ~").repeated(std::max(0, fields - given));
}

TEST_F(TableConversionTest, TheFieldMapsPutEachValueInItsNewPlace)
{
    struct Case {
        std::int16_t mmc;
        QStringList records;
    };
    // The expected rows are final results, so port fields show their new numbers. The 33 and -7233
    // of 835 and the closing 10 1 255 0 of 834 come from the rules that the tests below work
    // through.
    const Case cases[] = {
        {102, {"48 144 ~ -32768 ~ -32768 ~ 49 ~ 1 6"}},
        {300, {withNulls("0 1 0 1 0 1 0 1 0 1 0 1 0", 28), withNulls("48 0 1 0 1 0 1 0 1 0 1 0 1", 28)}},
        {831, {withNulls("0 4 1 2 3 4 5 6 7 8 9 10 11 12 ~ 16", 24)}},
        {832, {"1 ~ Route A 0123 3 4 6 7 8 9"}},
        {834, {withNulls("GW1 1 4 6 7 8 25 GK1 19 20 21 ~ ~ 23 10 1 255 0", 24)}},
        {835, {withNulls("2 1 2 3 4 5 6 33 ~ 8 300 -7233 10 11 12 13 16 19 ~ 17 ~ ~ ~ ~ 18", 41)}},
        {836, {withNulls("5 ~ 3 20 4 5 6 7 8 12 13 14 15 9 10 11 17 21", 130)}},
    };
    for (const Case& mapped : cases) {
        SCOPED_TRACE(mapped.mmc);
        EXPECT_TRUE(convert(mapped.mmc));
        EXPECT_EQ(target(QStringLiteral("SELECT * FROM %1").arg(mapped.mmc)), mapped.records);
    }
}

TEST_F(TableConversionTest, TheForwardTypeIsRenumbered)
{
    // The old value decides and is looked up once: 7 becomes 5 and does not go on to 6, although
    // an old 5 does. The values 6, 8 and 9 end up as 0.
    const std::pair<int, int> cases[] = {{5, 6}, {7, 5}, {3, 3}, {1, 1}, {4, 4}, {9, 0}, {0, 0}, {6, 0}, {8, 0}};
    for (const auto& [old, now] : cases) {
        SCOPED_TRACE(old);
        freshTarget();
        change(source_, QStringLiteral("UPDATE 102 SET forward = %1").arg(old));
        EXPECT_TRUE(convert(102));
        EXPECT_EQ(target("SELECT forward_type FROM 102"), QStringList{QString::number(now)});
    }
}

TEST_F(TableConversionTest, TheGatewayKindJoinsItsGroupAndItsTimesFollowTheSignRule)
{
    struct Case {
        // Texts and not numbers, so that the word Null can be put into the UPDATE as it stands.
        const char* group;
        const char* kind;
        const char* time;
        const char* fields;   // t 7 and t 11
    };
    // The time is multiplied by ten. A product above 32767 is stored as 32767 minus the product:
    // 4000 gives 40000 and so -7233, 3277 gives 32770 and so -3. 3276 still fits as 32760,
    // negative times are just multiplied, and Null stays Null.
    const Case cases[] = {
        {"2", "0", "4000", "33 -7233"}, {"Null", "4", "1", "4 10"}, {"1", "6", "3276", "32 32760"},
        {"9", "3", "3277", "49 -3"},    {"3", "3", "0", "51 0"},    {"4", "9", "-3276", "65 -32760"},
        {"0", "2", "Null", "49 ~"},
    };
    for (const Case& gateway : cases) {
        SCOPED_TRACE(std::string(gateway.group) + " " + gateway.kind + " " + gateway.time);
        freshTarget();
        change(source_, QStringLiteral("UPDATE 835 SET grp = %1, kind = %2, time14 = %3")
                            .arg(gateway.group, gateway.kind, gateway.time));
        EXPECT_TRUE(convert(835));
        EXPECT_EQ(target("SELECT b7, w11 FROM 835"), QStringList{gateway.fields});
    }
}

TEST_F(TableConversionTest, TheIpSettingsSplitTheirWordsIntoHighAndLowBytes)
{
    // A negative word is split by its 16-bit pattern: -256 is FF00 in hex and gives 255 and 0,
    // -32768 is 8000 and gives 128 and 0. 2561 is 10 * 256 + 1.
    const std::pair<const char*, const char*> cases[] = {
        {"2561", "10 1"}, {"-256", "255 0"}, {"-1", "255 255"}, {"255", "0 255"}, {"32767", "127 255"}, {"-32768", "128 0"}};
    for (const auto& [word, bytes] : cases) {
        SCOPED_TRACE(word);
        freshTarget();
        change(source_, QStringLiteral("UPDATE 834 SET word14 = %1, word15 = %1").arg(word));
        EXPECT_TRUE(convert(834));
        EXPECT_EQ(target("SELECT value14, value15 FROM 834"), QStringList{bytes});
        EXPECT_EQ(target("SELECT value16, value17 FROM 834"), QStringList{bytes});
    }
}

TEST_F(TableConversionTest, TheIpTrunkNumbersGoToEachIpTrunkPortOfTheirSlot)
{
    EXPECT_TRUE(convert(736));
    // The source keeps one number for a slot, the target one for each port, so the 7 of slot 4 is
    // repeated on three records.
    EXPECT_THAT(target("SELECT * FROM 736 ORDER BY port_no"), ElementsAre("48 7", "49 7", "50 7"))
        << "the three IP trunk ports of slot 4 on their new numbers; slot 2 gives nothing";
    freshTarget();
    // A slot without a number yields no records at all, rather than records with Null.
    change(source_, "UPDATE 736 SET idx = Null WHERE slot = 4");
    EXPECT_TRUE(convert(736));
    EXPECT_THAT(target("SELECT * FROM 736"), IsEmpty());
}

TEST_F(TableConversionTest, TheIpPortListIsBuiltFromTheConvertedPlan)
{
    // An MMC without a plan to draw on is no failure: the table is left empty and the result is
    // still true.
    EXPECT_TRUE(convert(822));
    EXPECT_THAT(target("SELECT * FROM 822"), IsEmpty()) << "no plan yet: whatever the source's 822 holds";
    EXPECT_TRUE(convert(724));
    EXPECT_TRUE(convert(822));
    const QStringList ports = target("SELECT * FROM 822");
    // The 32 ports are 144 to 175, the ones that carry device 5 in the converted plan. This is why
    // 724 has to be converted before 822.
    ASSERT_EQ(ports.size(), 32);
    EXPECT_EQ(ports.front(), "144 0");
    EXPECT_EQ(ports.back(), "175 0");
}

// ---- a failing MMC ----------------------------------------------------------------------------

TEST_F(TableConversionTest, AFailureGivesTheMmcsTableBackAsTheTemplateHeldIt)
{
    struct Case {
        const char* name;
        std::int16_t mmc;
        // Run after the fresh copies are in place, since these would wipe out the change.
        std::function<void()> arrange;
    };
    // A time of 7000 gives 70000, and 32767 - 70000 = -37233 is below what 16 bits can hold. In
    // the first two cases a good record precedes the bad one, so records already written have to
    // be taken back as well. The last case names a field at position 7, which 606 does not have.
    const Case cases[] = {
        {"a time the sign rule cannot hold, on the second record", 835,
         [this] { change(source_, "INSERT INTO 835 (grp, kind, time14) VALUES (1, 1, 7000)"); }},
        {"a station number too long for the plan, after the first record", 724,
         [this] { change(source_, "UPDATE 724 SET tenant1_no = '123456' WHERE port_no = 40"); }},
        {"a target table the template lacks", 727,
         [this] { db::Database::open(target_)->execute("DROP TABLE 727"); }},
        {"a port field the target lacks", 606,
         [this] { changeDefinitions("UPDATE conv_db SET last_field = 7, modes = '20000002' WHERE mmc_no = 606"); }},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.name);
        freshTarget();
        source_ = copySource();
        const QString all = QStringLiteral("SELECT * FROM %1").arg(failure.mmc);
        const QStringList before = db::Database::open(target_)->hasTable(QString::number(failure.mmc))
            ? templateRows(all)
            : QStringList{};
        failure.arrange();
        EXPECT_FALSE(convert(failure.mmc));
        // The dropped table cannot be queried, so for that case the false result is the whole
        // check.
        if (db::Database::open(target_)->hasTable(QString::number(failure.mmc)))
            EXPECT_EQ(target(all), before);
    }
}

TEST_F(TableConversionTest, TheDriverConvertsTheOtherMmcsAndReportsTheOneThatFailed)
{
    // With its target table gone, 736 is the one MMC that has to fail. The checks below show that
    // those before and after it still went through.
    db::Database::open(target_)->execute("DROP TABLE 736");
    TConversionSource source;
    source.Path = source_;
    source.SlotCards.fill(kNoCard);
    source.SlotCards[2] = 45;
    EXPECT_THAT(ConvertDatabaseTables(target_, source, {}).Failed, ElementsAre(736));
    EXPECT_EQ(target("SELECT * FROM 724").size(), 645);
    EXPECT_EQ(target("SELECT * FROM 822").size(), 32) << "822 comes after the plan";
    EXPECT_THAT(target("SELECT * FROM 806 WHERE slot_no = 2 and cabinet_no = 0"), ElementsAre("0 2 45 0 ~ ~ ~"));
    EXPECT_EQ(target("SELECT * FROM 8061").size(), 239);
}

// ---- the renumbering -----------------------------------------------------------------------------

class PortRenumberingTest : public TableConversionTest {
protected:
    // Records of 102 holding each port in its own port field and as the port it forwards to.
    void holdPorts(const std::vector<int>& ports)
    {
        // Each port is written to two fields, so a test can give the two fields different modes
        // and compare them in one row. The records come back in the order they are inserted here.
        const auto file = db::Database::open(target_);
        for (const int port : ports)
            file->execute(QStringLiteral("INSERT INTO 102 (port_no, all_port) VALUES (%1, %1)").arg(port));
    }
    void setRow(const QString& modes, int first = 0, int last = 1)
    {
        // The positions count from 0, and with first at 0 each character of modes belongs to the
        // field at the same position. The defaults cover port_no and all_port.
        changeDefinitions(QStringLiteral("UPDATE conv_db SET first_field = %1, last_field = %2, modes = '%3' "
                                         "WHERE mmc_no = 102")
                              .arg(first)
                              .arg(last)
                              .arg(modes));
    }
    QStringList ports() const { return target("SELECT port_no, all_port FROM 102"); }
};

TEST_F(PortRenumberingTest, EveryOldPortMovesOnceToItsNewNumber)
{
    // With card 254 the ports 22 to 31 all exist, so no record is lost to a missing card.
    cards_[2] = 254;
    // The shift grows in steps: 40 moves by 8, 48 by 16, 56 by 24, 134 by 106, 221 by 166 and 361
    // by 188, while 381 stays. 40 becomes 48 and 48 becomes 64, so a number already moved must not
    // be moved again. The marker 32767 becomes -32768.
    const std::vector<std::pair<int, int>> moves = {
        {17, 17},   {47, 55},   {40, 48},   {48, 64},   {55, 71},   {56, 80},  {88, 112}, {117, 141},
        {118, 142}, {119, 143}, {120, 144}, {133, 157}, {134, 240}, {221, 387}, {360, 526}, {361, 549},
        {380, 568}, {381, 381}, {32767, -32768}};
    std::vector<int> old;
    for (const auto& move : moves)
        old.push_back(move.first);
    holdPorts(old);
    renumber(102);
    QStringList expected;
    for (const auto& [from, to] : moves)
        expected << QStringLiteral("%1 %1").arg(to);
    EXPECT_EQ(ports(), expected);
}

TEST_F(PortRenumberingTest, ThePortsOfCardsThatAreGoneAreDeletedOrCleared)
{
    struct Case {
        const char* name;
        int slot;
        std::uint8_t card;
        // In new numbers, after the move.
        std::vector<int> gone;
    };
    const Case cases[] = {
        {"None", 2, kNoCard, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        {"AXIO3", 2, 45, {22, 23, 24, 25}},
        {"AXIO4(AA)", 2, 254, {}},
        {"card 31 in slot 6", 6, 31, {80, 81, 82, 83, 84, 85, 86, 87}},
        {"card 32 in slot 6", 6, 32, {80, 81, 82, 83, 84, 85, 86, 87}},
    };
    // Old ports 21 to 32 keep their numbers, old 56 to 64 are the new 80 to 88.
    const std::vector<int> held = {21, 22, 25, 26, 31, 32, 56, 63, 64};
    // Runs parallel to the list above, giving the new number of each held port.
    const std::vector<int> renumbered = {21, 22, 25, 26, 31, 32, 80, 87, 88};
    for (const Case& card : cases) {
        SCOPED_TRACE(card.name);
        // Mode 2 in the first field deletes the record of a port that is gone; mode 1 keeps the
        // record and clears the field to -32768.
        for (const char* modes : {"21", "11"}) {
            SCOPED_TRACE(modes);
            freshTarget();
            setRow(modes);
            cards_.fill(kNoCard);
            // Slot 2 first gets a card with all its ports, then the case's card is set. In this
            // order a case about slot 2 overrides the 254. An empty slot 6 does not cost ports 80
            // to 87: the first three cases keep them.
            cards_[2] = 254;
            cards_[card.slot] = card.card;
            holdPorts(held);
            renumber(102);
            const std::set<int> gone(card.gone.begin(), card.gone.end());
            QStringList expected;
            for (const int port : renumbered) {
                if (!gone.count(port))
                    expected << QStringLiteral("%1 %1").arg(port);
                else if (modes[0] == '1')
                    expected << QStringLiteral("-32768 -32768");
            }
            EXPECT_EQ(ports(), expected);
        }
    }
}

TEST_F(PortRenumberingTest, TheModeStringSaysWhichFieldsMoveAndHow)
{
    struct Case {
        const char* name;
        const char* modes;
        const char* result;   // of the records holding 40, 22 and 32767
    };
    // Slot 2 is empty here, so port 22 is gone. With modes "2" its record is deleted because of
    // the first field, which leaves two rows, and the second field still holds the old 40 and
    // 32767.
    const Case cases[] = {
        {"mode 5 moves and clears 32767 but keeps a gone port", "55", "48 48,22 22,-32768 -32768"},
        {"a short string leaves the fields past its end", "2", "48 40,-32768 32767"},
        {"mode 0 and a letter leave a field", "0x", "40 40,22 22,32767 32767"},
        {"mode 1 in the second field clears it", "01", "40 48,22 -32768,32767 -32768"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        freshTarget();
        setRow(row.modes);
        holdPorts({40, 22, 32767});
        renumber(102);
        EXPECT_EQ(ports().join(u','), row.result);
    }
}

TEST_F(PortRenumberingTest, WithoutAnApplicableRowTheTableKeepsTheOldPorts)
{
    changeDefinitions("UPDATE conv_db SET System = '000000000000000000000000000000000000001' WHERE mmc_no = 102");
    holdPorts({40, 22, 32767});
    renumber(102);
    // Even the marker 32767 stays, so without a row there is neither moving nor clearing.
    EXPECT_EQ(ports(), QStringList({"40 40", "22 22", "32767 32767"}));
}

TEST_F(PortRenumberingTest, GroupMembersAreRenumberedAndClearedWhateverTheModes)
{
    struct Case {
        std::int16_t mmc;
        const char* insert;
        const char* members;
    };
    const Case cases[] = {
        {601, "INSERT INTO 601 (tenant_no, grp_no, w7, w8, w9) VALUES (0, 0, 40, 22, 32767)",
         "SELECT grp_no, w7, w8, w9 FROM 601"},
        {615, "INSERT INTO 615 (group_no, seq_no, member0, member1, member2) VALUES (0, 0, 40, 22, 32767)",
         "SELECT group_no, member0, member1, member2 FROM 615"},
    };
    for (const Case& group : cases) {
        SCOPED_TRACE(group.mmc);
        // Modes of 0 would leave the fields alone, yet the members still change. A member whose
        // port is gone is cleared and its record kept, since the other members of the group are
        // still needed.
        changeDefinitions(QStringLiteral("UPDATE conv_db SET modes = '000' WHERE mmc_no = %1").arg(group.mmc));
        db::Database::open(target_)->execute(group.insert);
        renumber(group.mmc);
        EXPECT_EQ(target(group.members), QStringList{"0 48 -32768 -32768"});
    }
}

// The delivered rows, with slot 2 left empty (ports 22 to 31 gone): old 40 is the new 48.
TEST_F(PortRenumberingTest, TheDeliveredRowsMoveEveryPortFieldOfTheirTable)
{
    struct Case {
        std::int16_t mmc;
        const char* records;   // VALUES of an INSERT
        const char* select;
        QStringList result;
    };
    // Whether a gone port costs the record depends on the table: 211, 217 and 616 drop a record
    // whose first port is 22, while 203, 303, 315 and 420 keep it with -32768. In the second port
    // field of 211, 217 and 616 it is just cleared. An empty -32768, as in 303, passes through
    // unchanged.
    const Case cases[] = {
        {203, "(22, 0), (40, 1)", "SELECT operator_port, tenant_no FROM 203", {"-32768 0", "48 1"}},
        {211, "(40, 22, 47, 0, 0, 0, 88), (22, 40, 0, 0, 0, 0, 0)", "SELECT * FROM 211",
         {"48 -32768 55 0 0 0 112"}},
        {217, "(40, 88), (41, 22), (22, 40)", "SELECT port_no, partner FROM 217", {"48 112", "49 -32768"}},
        {303, "(22, 40, 32767, 88, -32768)", "SELECT * FROM 303", {"-32768 48 -32768 112 -32768"}},
        {315, "(22, 47)", "SELECT port1, port2 FROM 315", {"-32768 55"}},
        {420, "(22, 0, '', 255, 255, '', 255, 255, ''), (40, 1, '', 255, 255, '', 255, 255, '')",
         "SELECT port, tenant_no FROM 420", {"-32768 0", "48 1"}},
        {616, "(40, 88), (41, 22), (22, 40)", "SELECT port_no, partner FROM 616", {"48 112", "49 -32768"}},
    };
    for (const Case& table : cases) {
        SCOPED_TRACE(table.mmc);
        freshTarget();
        // No field names are given, so each group of values has to follow the table's own field
        // order.
        db::Database::open(target_)->execute(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table.mmc).arg(table.records));
        renumber(table.mmc);
        EXPECT_EQ(target(table.select), table.result);
    }
}

} // namespace
