// The print-to-file driver on the sheets of a fixture file: section headings, the grids of
// each tenant and group combination, the no-data line, the selector walks, and a run's start
// and end.

#include "print_fixture.h"

#include "../common/obeying_file_modes.h"
#include "../common/prompt_matchers.h"

#include "print/file_print.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const QString kHeading516 = QStringLiteral("516 : Test Sheet");
// Why a sheet was not printed, as the file says it.
constexpr std::int16_t kTextTableMissingUnprinted = 9931;   // followed by the table's name
constexpr std::int16_t kTextFillFailedUnprinted = 9932;

// The fixture's call forwarding: an empty line and the heading, then the grid of each tenant.
const char* const kSectionOf102 = R"(
[102 : Call Forward]
Port  Station  Forward Type  All Calls  Outside No.  Busy  Outside No.  No Answer  Outside No.  Do Not Disturb  Outside No.  Follow Me
0     200      Off
1     201      Off
2     202      Off
3     203      Off
4     204      Off
5     205      Off
6     206      Off
7     207      Off
8     208      Off
9     209      Off
10    210      Off
11    211      Off
12    212      Off
13    213      Off
14    214      Off
15    215      Off
16    216      Off
18    218      All Calls     219
19    219      Busy                                        0215550100
20    220      Off
21    221      Off
96    240      Off
97    241      Off
144   250      Off
176   230      Off
177   231      Off
Port  Station  Forward Type  All Calls  Outside No.  Busy  Outside No.  No Answer  Outside No.  Do Not Disturb  Outside No.  Follow Me
18    318      All Calls     319
19    319      Busy                                        0215550100
20    320      Off
21    321      Off
)";

class FilePrintTest : public PrintFileTest {
protected:
    // A sheet of one fixed row and column and two columns, its selectors as given ("10":
    // tenants shown, groups hidden), filled by the recording procedure. Texts 310-312 name the
    // entries of a group selector that takes its entries from the sheet's texts (810's levels).
    void recordedSheet(int mmc, const QString& selectors)
    {
        LayoutRow layout;
        layout.selectors = selectors;
        setLayout(mmc, layout);
        setTexts("mmc_text", mmc, {{0, "Key"}, {1, "Value"}, {310, "System"}, {311, "Rack"}, {312, "Card"}});
        useRecordingFill(SheetRangeOf(std::int16_t(mmc)));
    }

    static QString noDataLine() { return QStringLiteral("   ") + LoadTitleString(2247); }
};

// The shell's windows with a sheet window that is the active one.
class SheetWindowShown : public ShellWindows {
public:
    class Sheet : public QWidget, public HeadlessHost {};

    SheetWindowShown() { SetShellWindows(this); }
    ~SheetWindowShown() override { SetShellWindows(nullptr); }

    QWidget* mainWindow() override { return nullptr; }
    QMdiArea* sheetArea() override { return nullptr; }
    QWidget* activeForm() override { return &sheet; }
    QMdiSubWindow* addChildWindow(QWidget*, const ChildWindowShape&) override { return nullptr; }
    QWidget* treePanel() override { return nullptr; }
    void showProgress(const QString&, const QString&) override {}
    void showProgressIfSlow(const QString&, const QString&) override {}
    void hideProgress() override {}
    void showHelp(int) override {}
    QStringList unsavedSheets() override { return {}; }

    Sheet sheet;
};

TEST_F(FilePrintTest, SectionOfMmc102IsItsHeadingAndTheGridsOfBothTenants)
{
    const QString text = printRun({{102, "102 : Call Forward"}});
    EXPECT_EQ(text, QString::fromUtf8(kSectionOf102).replace(u'\n', QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n"))) << "every line ends with CR LF";
    EXPECT_THAT(script_->prompts(), IsEmpty());
}

TEST_F(FilePrintTest, TheFileIsUtf8AndReplacedByTheNextRun)
{
    QDir().mkpath(pathOf("out"));
    QFile old(outputPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older printout that is much longer than the new one\r\n");
    old.close();
    recordedSheet(516, "00");
    const QString korean = QStringLiteral("516 : 시험 시트");
    printRun({{516, korean}});
    QFile file(outputPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\r\n[" + korean.toUtf8() + "]\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("older printout"));
}

TEST_F(FilePrintTest, ASheetEmptyAtItsFirstFillWritesTheNoDataLine)
{
    recordedSheet(516, "10");
    hasData_ = [](const FillCall&) { return false; };
    EXPECT_EQ(printRun({{516, kHeading516}}), "\r\n[" + kHeading516 + "]\r\n" + noDataLine() + "\r\n");
    EXPECT_THAT(fills(), ElementsAre(FillCall{516, 0, 0})) << "no tenant is walked";
}

TEST_F(FilePrintTest, AnEmptyLaterCombinationWritesItsGridAndThenTheNoDataLine)
{
    recordedSheet(516, "10");
    hasData_ = [](const FillCall& call) { return call.index1 == 0; };
    const QStringList lines = linesOf(printRun({{516, kHeading516}}));
    EXPECT_THAT(lines, ElementsAre("", "[" + kHeading516 + "]", "Key  Value", "     fill1 t0 g0", "Key  Value",
                                   noDataLine()));
    EXPECT_THAT(fills(), ElementsAre(FillCall{516, 0, 0}, FillCall{516, 1, 0}));
}

// A run never stops on a message: a sheet without a layout for this system and one whose fill
// fails get the reason in place of their grid, the run goes on, and the driver says which
// sections were not printed.
TEST_F(FilePrintTest, ASheetThatCannotBeLaidOutOrFilledIsNamedInTheFileAndTheRunGoesOn)
{
    recordedSheet(516, "10");
    hasData_ = [](const FillCall& call) {
        if (call.index1 == 1)
            throw std::runtime_error("the table went away");
        return true;
    };
    QDir().mkpath(pathOf("out"));
    OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, outputPath());
    EXPECT_FALSE(PrintMmcToFile(998, "998 : No Layout"));
    EXPECT_FALSE(PrintMmcToFile(516, kHeading516));
    EXPECT_TRUE(PrintMmcToFile(102, "102 : Call Forward"));
    CloseFilePrint();
    const QStringList lines = linesOf(fileText(outputPath()));
    ASSERT_GT(lines.size(), 8);
    EXPECT_THAT(lines.mid(0, 8),
                ElementsAre("", "[998 : No Layout]", "   " + LoadTitleString(kTextNoLayout), "", "[" + kHeading516 + "]",
                            "Key  Value", "     fill1 t0 g0", "   " + LoadTitleString(kTextFillFailedUnprinted)));
    EXPECT_TRUE(lines.contains("[102 : Call Forward]"));
    EXPECT_THAT(script_->prompts(), IsEmpty());
}

// The reason speaks of printing: a sheet window's word about its disabled Save means nothing in
// a printed file.
TEST_F(FilePrintTest, ASheetWhoseTableIsMissingIsNotPrintedAndTheTableIsNamed)
{
    gdbWork->execute(QStringLiteral("DROP TABLE 102"));
    EXPECT_EQ(printRun({{102, "102 : Call Forward"}}),
              "\r\n[102 : Call Forward]\r\n   " + LoadTitleString(kTextTableMissingUnprinted) + " 102\r\n");
    EXPECT_THAT(script_->prompts(), IsEmpty());
}

// A heading cell's two lines stand on one line of the file, a word hyphenated across them whole.
TEST_F(FilePrintTest, RussianHeadingsAreWrittenWithoutBrokenWords)
{
    useRecordingFill(SheetRangeOf(300));   // the sheet's own layout and one data row
    gnLanguage = 10;
    const QStringList lines = linesOf(printRun({{300, QStringLiteral("300 : Права абонента")}}));
    gnLanguage = 0;
    ASSERT_GT(lines.size(), 2);
    const QString heading = lines[2];
    for (const char* label : {"Переадресация", "Вмешательство", "Конференц-связь"})
        EXPECT_TRUE(heading.contains(QString::fromUtf8(label))) << label << " in " << heading.toStdString();
    EXPECT_FALSE(heading.contains(QStringLiteral("- "))) << heading.toStdString();
}

TEST_F(FilePrintTest, AnEntryThatStandsForAllIsNeverPrintedOnItsOwn)
{
    recordedSheet(701, "10");   // tenants 1 to 30, then the entry for all of them
    const QStringList printed = printedFills(printRun({{701, "701 : Class of Service Features"}}));
    ASSERT_EQ(printed.size(), 30);
    EXPECT_EQ(printed.front(), "fill1 t0 g0");
    EXPECT_EQ(printed.back(), "fill30 t29 g0");
    EXPECT_EQ(fills().size(), 30u);
}

TEST_F(FilePrintTest, SelectorsAreWalkedAsTheyShow)
{
    struct Case {
        const char* name;
        int mmc;
        QString selectors;
        QStringList printed;
    };
    const Case cases[] = {
        {"both hidden: index 0 only", 810, "00", {"fill1 t0 g0"}},
        {"groups shown", 810, "01", {"fill1 t0 g0", "fill2 t0 g1", "fill3 t0 g2"}},
        {"tenants and groups shown", 810, "11",
         {"fill1 t0 g0", "fill2 t0 g1", "fill3 t0 g2", "fill4 t1 g0", "fill5 t1 g1", "fill6 t1 g2"}},
        {"shown group list without entries", 520, "01", {}},
        {"tenants shown, group list shown and empty", 520, "11", {}},
    };
    for (const Case& c : cases) {
        recordedSheet(c.mmc, c.selectors);
        const QString text = printRun({{std::int16_t(c.mmc), QStringLiteral("%1 : Sheet").arg(c.mmc)}});
        EXPECT_EQ(printedFills(text), c.printed) << c.name;
        if (c.printed.isEmpty())
            EXPECT_EQ(text, QStringLiteral("\r\n[%1 : Sheet]\r\n").arg(c.mmc)) << c.name << ": nothing after the heading";
        clearFills();
    }
}

TEST_F(FilePrintTest, ARunLeavesNothingBehindAndTheHostGoesBackToTheActiveSheetWindow)
{
    recordedSheet(516, "10");
    printRun({{102, "102 : Call Forward"}, {516, kHeading516}});
    EXPECT_EQ(gobjOffscreenSheet, nullptr);
    EXPECT_EQ(gobjSheetHost, nullptr) << "no sheet window is open";

    SheetWindowShown windows;
    clearFills();
    const QString second = printRun({{516, kHeading516}});
    EXPECT_THAT(linesOf(second), ElementsAre("", "[" + kHeading516 + "]", "Key  Value", "     fill1 t0 g0",
                                             "Key  Value", "     fill2 t1 g0"))
        << "a new file with the second run's section only";
    EXPECT_EQ(gobjOffscreenSheet, nullptr);
    EXPECT_EQ(gobjSheetHost, static_cast<SheetHost*>(&windows.sheet));
}

TEST_F(FilePrintTest, ASheetWindowActivatedDuringTheRunDoesNotTakeItsFills)
{
    recordedSheet(810, "01");
    HeadlessHost sheetWindow;
    hasData_ = [&sheetWindow](const FillCall&) {
        gobjSheetHost = &sheetWindow;   // as the window's activation does when a message closes
        return true;
    };
    const QString text = printRun({{810, "810 : Halt"}});
    EXPECT_EQ(printedFills(text), QStringList({"fill1 t0 g0", "fill2 t0 g1", "fill3 t0 g2"}));
    EXPECT_EQ(sheetWindow.grdForm().TextMatrix(0, 0), QString()) << "the sheet window was not filled";
}

// A file at the path is replaced only by a complete run, in one rename: a run that ends early
// leaves it as it was, a finished one keeps its mode, a link keeps leading to the printout,
// and no working copy stays beside it.
TEST_F(FilePrintTest, AnEarlierFileIsReplacedOnlyByACompleteRun)
{
    recordedSheet(516, "10");
    QDir().mkpath(pathOf("out"));
    QDir().mkpath(pathOf("elsewhere"));
    const QByteArray earlier = "an earlier printout\r\n";
    const auto writeEarlier = [&earlier](const QString& path, QFile::Permissions mode) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(earlier);
        file.close();
        ASSERT_TRUE(file.setPermissions(mode));
    };
    const auto contentOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto run = [this](const QString& path, bool complete) {
        OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, path);
        PrintMmcToFile(516, kHeading516);
        CloseFilePrint(complete);
    };
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

    writeEarlier(outputPath(), shared);
    const QFile::Permissions mode = QFile::permissions(outputPath());
    run(outputPath(), false);
    EXPECT_EQ(contentOf(outputPath()), earlier) << "a run that ended early replaced the file";

    run(outputPath(), true);
    EXPECT_TRUE(contentOf(outputPath()).contains(("[" + kHeading516 + "]").toUtf8()));
    EXPECT_EQ(QFile::permissions(outputPath()), mode);

    const QString linked = pathOf("elsewhere/kept.txt");
    writeEarlier(linked, shared);
    ASSERT_TRUE(QFile::link(linked, pathOf("out/link.txt")));
    run(pathOf("out/link.txt"), true);
    EXPECT_EQ(QFileInfo(pathOf("out/link.txt")).symLinkTarget(), linked);
    EXPECT_TRUE(contentOf(linked).contains(("[" + kHeading516 + "]").toUtf8()));

    for (const QString& folder : {pathOf("out"), pathOf("elsewhere")})
        EXPECT_THAT(QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files), IsEmpty()) << folder.toStdString();
}

// A file printed over as root stays its owner's, in its group; a file that may be written in a
// folder that takes no new file is printed over in place.
TEST_F(FilePrintTest, APrintOverAFileKeepsWhatTheFileWas)
{
    recordedSheet(516, "10");
    const auto run = [](const QString& path) {
        OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, path);
        PrintMmcToFile(516, kHeading516);
        CloseFilePrint(true);
    };
    const auto printed = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(("[" + kHeading516 + "]").toUtf8());
    };
    const auto makeEarlier = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier printout\r\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                        | QFile::ReadOther | QFile::WriteOther));
    };
    QDir().mkpath(pathOf("out"));

    if (::geteuid() == 0) {
        constexpr uid_t kOtherUser = 65534;
        constexpr gid_t kOtherGroup = 65534;
        makeEarlier(outputPath());
        ASSERT_EQ(::chown(QFile::encodeName(outputPath()).constData(), kOtherUser, kOtherGroup), 0);
        run(outputPath());
        EXPECT_TRUE(printed(outputPath()));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(outputPath()).constData(), &info), 0);
        EXPECT_EQ(info.st_uid, kOtherUser);
        EXPECT_EQ(info.st_gid, kOtherGroup);
    }

    const QString locked = pathOf("locked");
    QDir().mkpath(locked);
    const QString inLocked = locked + "/printout.txt";
    makeEarlier(inLocked);
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther));
    {
        const ObeyingFileModes asAnyUser;
        run(inLocked);
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(printed(inLocked));
    EXPECT_EQ(QDir(locked).entryList(QDir::Files), QStringList{"printout.txt"});
    EXPECT_THAT(script_->prompts(), IsEmpty());
}

TEST_F(FilePrintTest, AFileThatCannotBeCreatedFailsTheRunAndTheHostStillGoesBack)
{
    SheetWindowShown windows;
    EXPECT_THROW(OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, "/proc/Database_100D.txt"), std::runtime_error);
    EXPECT_NO_THROW(CloseFilePrint());
    EXPECT_EQ(gobjOffscreenSheet, nullptr);
    EXPECT_EQ(gobjSheetHost, static_cast<SheetHost*>(&windows.sheet));
}

} // namespace
