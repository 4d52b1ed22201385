// mkdb run on small source trees: how written values, masks, runs and versioned sections
// reach the database, and how a faulty source stops the build naming the file and line.
#include "../common/qt_environment.h"

#include "db/db.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cctype>
#include <ostream>
#include <tuple>

namespace {

// Registering from a namespace-scope initializer puts the environment in place before main runs
// the tests. GoogleTest takes ownership of the object, so nothing here may delete it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment<QCoreApplication>("data_tests"));

// The unique key of codes spans the masks as well as the two numbers, so 100 | 1 may appear twice
// as long as country, System or Version differ. v[1..3] lays out three fields, v1, v2 and v3,
// which a rows file fills together through the column v...
const char* const kLayout = R"(# test layouts
table codes
field mmc_no   Integer required
field text_id  Integer required
field kind     Byte
field english  Text(8)
field country  CountryMask
field System   SystemMask
field Version  VersionRange
unique mmc_no, text_id, country, System, Version

table runs
field key     Integer required
field v[1..3] Byte
field flag    Boolean default False
)";

// An exitCode of -1 stands for a run that did not end normally, which keeps a crash apart from the
// code 1 that the fault tests expect.
struct MkdbRun {
    int exitCode = -1;
    QString errors;
};

// A source tree in a temporary folder and the mkdb runs on it.
class SourceTree {
public:
    // Missing parent folders are made first, and an existing file is replaced, which lets a test
    // rewrite one source between builds. ASSERT_TRUE needs a function returning void, and its
    // failure leaves only this function, not the calling test.
    void write(const QString& relative, const QString& text)
    {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    QString outPath() const { return dir_.filePath("out.mdb"); }

    // Runs mkdb on the src folder and waits up to a minute for it. It judges nothing itself, so
    // tests that expect a fault call it directly, while tests that expect success go through
    // builds().
    MkdbRun build(const QStringList& modeAndVersion = {"definitions"}) const
    {
        QStringList args = modeAndVersion;
        // The source folder goes in right after the mode, and a version, if given, moves behind
        // it: {"template", "175"} becomes template, src, 175, out.mdb, and {"definitions"} becomes
        // definitions, src, out.mdb.
        args.insert(1, dir_.filePath("src"));
        args << outPath();
        QProcess mkdb;
        mkdb.start(QStringLiteral(CORV_MKDB), args);
        mkdb.waitForFinished(60000);
        return {mkdb.exitStatus() == QProcess::NormalExit ? mkdb.exitCode() : -1,
                QString::fromUtf8(mkdb.readAllStandardError())};
    }

    // A build that must succeed; its failure shows mkdb's messages.
    ::testing::AssertionResult builds(const QStringList& modeAndVersion = {"definitions"}) const
    {
        const MkdbRun run = build(modeAndVersion);
        if (run.exitCode == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "mkdb ended with " << run.exitCode << ": " << run.errors.toStdString();
    }

    // The database handle is a temporary that ends with this statement, so callers hold only the
    // recordset. The query names no order, and the tests count on the rows coming back in the
    // order they were put in.
    std::unique_ptr<db::Recordset> rowsOf(const QString& table) const
    {
        return db::Database::open(outPath(), true)->openRecordset("SELECT * FROM " + table);
    }

private:
    // The folder and all in it are removed with this object. GoogleTest makes a new fixture for
    // each test, so no test sees the sources or output of another.
    QTemporaryDir dir_;
};

// Sources live under src/ so that the output beside them is never read as a source.
class MkdbTest : public ::testing::Test {
protected:
    // Each test starts with the layouts of codes and runs in place and adds its own rows or
    // further layouts before it builds.
    void SetUp() override { tree.write("src/schema/test.tbl", kLayout); }
    SourceTree tree;
};

TEST_F(MkdbTest, WrittenValuesReachTheFieldsAsWritten)
{
    tree.write("src/rows/a.rows",
               "@table codes\n"
               "@columns mmc_no | text_id | kind | english\n"
               "100 | 1 | 5 | Start up\n"
               "100 | 2 | ~ | \"\"\n"
               "100 | 3 | 255 | \" a|b \"\n"
               "100 | 4 | 0 | x\\|y\\\\\n"
               "# a comment between rows\n"
               "100 | 5 | 1 | \\#1 \\~\n"
               "\n"
               "@table runs\n"
               "@columns key | v...\n"
               "7 | 1 ~ 3\n"
               "8 | 4\n");
    ASSERT_TRUE(tree.builds());

    const auto codes = tree.rowsOf("codes");
    const std::vector<std::pair<db::Value, db::Value>> expected = {
        {5, "Start up"}, {db::Value(), ""}, {255, " a|b "}, {0, "x|y\\"}, {1, "#1 ~"}};
    // The rows are compared in written order. The end-of-file check after the loop shows that the
    // comment line and the blank line added no record.
    for (const auto& [kind, english] : expected) {
        ASSERT_FALSE(codes->eof());
        EXPECT_EQ(codes->field("kind"), kind);
        EXPECT_EQ(codes->field("english"), english);
        codes->moveNext();
    }
    EXPECT_TRUE(codes->eof());

    const auto runs = tree.rowsOf("runs");
    EXPECT_EQ(runs->field("v1").toLong(), 1);
    EXPECT_TRUE(runs->field("v2").isNull());
    EXPECT_EQ(runs->field("v3").toLong(), 3);
    EXPECT_FALSE(runs->field("flag").toBool());   // the column default
    runs->moveNext();
    EXPECT_EQ(runs->field("v1").toLong(), 4);
    EXPECT_TRUE(runs->field("v2").isNull());
}

TEST_F(MkdbTest, MasksLeftOutGetEveryCountrySystem39AndVersions100To175)
{
    // Both rows have the numbers 100 and 1, which the unique key allows because their masks
    // differ. The second writes a country mask of 2 characters and a system mask of 40, and both
    // must come back neither padded nor cut to the default lengths.
    tree.write("src/rows/a.rows",
               "@table codes\n"
               "@columns mmc_no | text_id\n"
               "100 | 1\n"
               "@table codes\n"
               "@columns mmc_no | text_id | country | System | Version\n"
               "100 | 1 | 01 | 0000000000000000000000000000000000000011 | 0010500110\n");
    ASSERT_TRUE(tree.builds());

    const auto rs = tree.rowsOf("codes");
    const QString country = rs->field("country").toText();
    const QString system = rs->field("System").toText();
    EXPECT_EQ(country, QString(64, '1'));
    EXPECT_EQ(system.size(), 39);
    EXPECT_EQ(system.count('1'), 1);
    EXPECT_EQ(system.at(38), '1');   // the character at position 39, counted from 1
    // A version range is two halves of five digits, here 00100 and 00175, the lowest and highest
    // version.
    EXPECT_EQ(rs->field("Version").toText(), "0010000175");
    rs->moveNext();
    EXPECT_EQ(rs->field("country").toText(), "01");
    EXPECT_EQ(rs->field("System").toText(), "0000000000000000000000000000000000000011");
    EXPECT_EQ(rs->field("Version").toText(), "0010500110");
}

TEST_F(MkdbTest, RowsGoInInFilePathOrder)
{
    // The file that must come second is written first, so an order by creation time would read 2
    // before 1 and fail.
    tree.write("src/rows/b/later.rows", "@table runs\n@columns key\n2\n");
    tree.write("src/rows/a.rows", "@table runs\n@columns key\n1\n");
    ASSERT_TRUE(tree.builds());
    const auto rs = tree.rowsOf("runs");
    EXPECT_EQ(rs->field("key").toLong(), 1);
    rs->moveNext();
    EXPECT_EQ(rs->field("key").toLong(), 2);
}

TEST_F(MkdbTest, TemplatesTakeTheLayoutsAndRowsOfTheirVersion)
{
    // One table name may have two layouts as long as their version ranges do not overlap. Version
    // 100 must pick the layout with one field and the row with port 1, version 175 the layout with
    // two fields and port 2.
    tree.write("src/schema/plan_old.tbl", "table plan\nversions 100-149\nfield port_no Integer\n");
    tree.write("src/schema/plan_new.tbl",
               "table plan\nversions 150-175\nfield port_no Integer\nfield device Byte\n");
    tree.write("src/rows/plan.rows",
               "@table plan\n@versions 100\n@columns port_no\n1\n"
               "@table plan\n@versions 175\n@columns port_no | device\n2 | 9\n");
    // Both rounds build to the same out.mdb. The end-of-file check after one row shows that
    // neither the other version's section nor the earlier round's row is in the result.
    for (const auto& [version, fields, port] : {std::tuple{"100", 1, 1}, std::tuple{"175", 2, 2}}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(tree.builds({"template", version}));
        const auto rs = tree.rowsOf("plan");
        EXPECT_EQ(rs->fieldCount(), fields);
        EXPECT_EQ(rs->field("port_no").toLong(), port);
        rs->moveNext();
        EXPECT_TRUE(rs->eof());
    }
}

struct Fault {
    const char* name;
    const char* head;        // lines before the faulty one
    const char* rest;        // the rest of src/rows/bad.rows
    int line;                // the line the message must name
    const char* fragment;    // part of the message
};

// GoogleTest finds this function by argument type and prints the case name with it, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

const char* const kCodes = "@table codes\n@columns mmc_no | text_id | kind | english\n100 | 1 | 5 | ok\n";
const char* const kMasks = "@table codes\n@columns mmc_no | text_id | country | System | Version\n";

const Fault kFaults[] = {
    {"too few values", kCodes, "100 | 2 | 5\n", 4, "3 values for 4 columns"},
    {"too many values", kCodes, "100 | 2 | 5 | ok | more\n", 4, "5 values for 4 columns"},
    {"byte of 256", kCodes, "100 | 2 | 256 | ok\n", 4, "kind"},
    {"negative byte", kCodes, "100 | 2 | -1 | ok\n", 4, "kind"},
    {"integer beyond 16 bits", kCodes, "40000 | 2 | 5 | ok\n", 4, "mmc_no"},
    {"words in a number field", kCodes, "100 | x2 | 5 | ok\n", 4, "text_id"},
    {"fraction in a whole-number field", kCodes, "100 | 2.5 | 5 | ok\n", 4, "text_id"},
    {"text longer than its field", kCodes, "100 | 2 | 5 | 123456789\n", 4, "english"},
    {"Null in a required field", kCodes, "~ | 2 | 5 | ok\n", 4, "mmc_no: may not be Null"},
    {"empty value", kCodes, "100 | 2 |  | ok\n", 4, "empty value"},
    {"unterminated quote", kCodes, "100 | 2 | 5 | \"ok\n", 4, "unterminated quote"},
    {"unknown escape", kCodes, "100 | 2 | 5 | o\\k\n", 4, "unknown escape"},
    {"duplicate key", kCodes, "100 | 1 | 7 | again\n", 4, "first at"},
    {"country mask with other characters", kMasks, "100 | 2 | 01x1 | 1 | 0010000175\n", 3, "country"},
    {"country mask longer than its field", kMasks, "100 | 2 | 11111111111111111111111111111111111111111111111111111111111111111 | 1 | 0010000175\n", 3, "country"},
    {"system mask empty", kMasks, "100 | 2 | 1 | \"\" | 0010000175\n", 3, "System"},
    {"version range backwards", kMasks, "100 | 2 | 1 | 1 | 0017500100\n", 3, "backwards"},
    {"version range of three digits", kMasks, "100 | 2 | 1 | 1 | 100175\n", 3, "Version"},
    {"mask of Null", kMasks, "100 | 2 | ~ | 1 | 0010000175\n", 3, "never Null"},
    {"unknown table", "", "@table nowhere\n@columns a\n1\n", 2, "unknown table nowhere"},
    {"unknown column", "", "@table codes\n@columns mmc_no | text_id | colour\n", 2, "no field colour"},
    {"unknown run", "", "@table codes\n@columns mmc_no | text_id | kind...\n", 2, "no run kind"},
    {"required field left out", "", "@table codes\n@columns mmc_no\n", 2, "text_id"},
    {"field written twice", "", "@table runs\n@columns key | v... | v2\n", 2, "v2 is written twice"},
    {"run given too many values", "", "@table runs\n@columns key | v...\n1 | 1 2 3 4\n", 3, "4 values for a run of 3"},
    {"not a Boolean", "", "@table runs\n@columns key | flag\n1 | maybe\n", 3, "flag"},
    {"row before its header", "", "1 | 2\n", 1, "before @table"},
    {"versions outside templates", "", "@table runs\n@versions 175\n@columns key\n", 2, "template"},
};

// Deriving from MkdbTest keeps its SetUp, so the valid layouts are in place and the faulty rows
// file is the only thing wrong.
class MkdbFaultTest : public MkdbTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(MkdbFaultTest, StopsTheBuildNamingFileAndLine)
{
    const Fault& fault = GetParam();
    tree.write("src/rows/bad.rows", QString::fromUtf8(fault.head) + QString::fromUtf8(fault.rest));
    tree.write("out.mdb", "an earlier build");

    const MkdbRun run = tree.build();

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("bad.rows:%1: ").arg(fault.line))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QLatin1String(fault.fragment))) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(tree.outPath()));
}

INSTANTIATE_TEST_SUITE_P(Faults, MkdbFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "byte of 256" becomes byte_of_256. Case names must still differ
                             // after this replacement, because test names have to be unique.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

TEST_F(MkdbTest, ReportsEveryFaultOfARun)
{
    tree.write("src/rows/bad.rows", QString(kCodes) + "100 | 2 | 256 | ok\n100 | 3 | 5\n");
    const MkdbRun run = tree.build();
    EXPECT_TRUE(run.errors.contains("bad.rows:4: ")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("bad.rows:5: ")) << run.errors.toStdString();
}

TEST_F(MkdbTest, RefusesFaultyLayouts)
{
    // The number is the line within z.tbl that the message must name. The last case repeats codes
    // from test.tbl without a version range, which is refused, unlike the two plan layouts whose
    // ranges are apart.
    const std::vector<std::tuple<const char*, int, const char*>> layouts = {
        {"table t\nfield a Float\n", 2, "unknown type Float"},
        {"table t\nfield a Text(300)\n", 2, "1 to 255"},
        {"table t\nfield a Byte default x\n", 2, "not a whole number"},
        {"table t\nfield a Byte\nfield a Integer\n", 3, "declared twice"},
        {"table t\nfield a Byte\nunique b\n", 3, "unknown field b"},
        {"field a Byte\n", 1, "begins with a table line"},
        {"table codes\nfield a Byte\n", 1, "already laid out"},
    };
    for (const auto& [text, line, fragment] : layouts) {
        SCOPED_TRACE(text);
        // Each round overwrites the same z.tbl, so only one faulty layout is present at a time
        // beside the valid test.tbl.
        tree.write("src/schema/z.tbl", text);
        const MkdbRun run = tree.build();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("z.tbl:%1: ").arg(line))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QLatin1String(fragment))) << run.errors.toStdString();
    }
}

} // namespace
