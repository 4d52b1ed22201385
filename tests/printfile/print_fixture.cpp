/*
 * Runs the file print on a configuration made for the test and records the fills it asks for.
 * SetUp opens that configuration and registers the procedures; printRun then opens the print,
 * prints the MMCs in the order given, closes it and reads the file back. RecordingFill is a plain
 * function with no access to the fixture, so it shares its record and the question whether there
 * is data through two globals that SetUp prepares.
 */
#include "print_fixture.h"

#include "fixture_file.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "print/file_print.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

std::vector<FillCall> gFills;
std::function<bool(const FillCall&)>* gHasData = nullptr;

void RecordingFill(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    const FillCall call{mmc, index1, index2};
    gFills.push_back(call);
    grid::GridModel& grid = gobjSheetHost->grdForm();
    if (gHasData && !(*gHasData)(call)) {
        grid.setRows(grid.FixedRows());
        return;
    }
    // The call is already in the record, so the count in the name starts at 1.
    grid.setRows(grid.FixedRows() + 1);
    grid.setTextMatrix(grid.FixedRows(), grid.Cols() - 1,
                       QStringLiteral("fill%1 t%2 g%3").arg(gFills.size()).arg(index1).arg(index2));
}

// The ranges whose sheets are in the program.
constexpr SheetRange kBuiltRanges[] = {SheetRange::Mmc100, SheetRange::Mmc110, SheetRange::Mmc200,
                                       SheetRange::Mmc210};

} // namespace

void PrintFileTest::SetUp()
{
    // Read before the base SetUp, which replaces the registrations, and put back after it.
    std::vector<SheetProcedures> built;
    for (const SheetRange range : kBuiltRanges)
        built.push_back(RegisteredSheetProcedures(range));
    LayoutTest::SetUp();
    for (std::size_t i = 0; i < built.size(); ++i)
        RegisterSheetProcedures(kBuiltRanges[i], built[i].fill, built[i].save);
    fixturePath_ = pathOf("fixture.dpl");
    MakeFixtureFile(fixturePath_, "Ab12");
    gdbWork = db::Database::open(fixturePath_);
    gobjSheetHost = nullptr;
    gFills.clear();
    gHasData = &hasData_;
}

void PrintFileTest::TearDown()
{
    // The pointer leads to a member of this fixture and must not outlive it.
    gHasData = nullptr;
    gobjOffscreenSheet.reset();
    LayoutTest::TearDown();
}

QString PrintFileTest::printRun(const std::vector<std::pair<std::int16_t, QString>>& mmcs)
{
    QDir().mkpath(pathOf("out"));
    OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, outputPath());
    for (const auto& [mmc, text] : mmcs)
        PrintMmcToFile(mmc, text);
    CloseFilePrint();
    return fileText(outputPath());
}

QString PrintFileTest::fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList PrintFileTest::linesOf(const QString& text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The CR LF after the last line leaves one empty piece, which is dropped. Blank lines before
    // it stay.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

void PrintFileTest::useRecordingFill(SheetRange range)
{
    RegisterSheetProcedures(range, RecordingFill, nullptr);
}

const std::vector<FillCall>& PrintFileTest::fills() const
{
    return gFills;
}

void PrintFileTest::clearFills()
{
    gFills.clear();
}

QStringList PrintFileTest::printedFills(const QString& text)
{
    static const QRegularExpression name(QStringLiteral("fill\\d+ t-?\\d+ g-?\\d+"));
    QStringList names;
    for (auto match = name.globalMatch(text); match.hasNext();)
        names << match.next().captured();
    return names;
}
