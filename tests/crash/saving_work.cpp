/*
 * Sets up a folder with a definitions database and a work database, and writes numbered variants
 * of two kinds of content: forward sheet cells, typed and saved, and download records, decoded
 * from bytes built here. prepareFolder builds the folder and closes it again; openFolder has to
 * come before a sheet is created or a download decoded, since that work runs through the globals
 * gdbSheetInfo and gdbWork. Both sheet classes show and destroy the same main window, so one has
 * to be gone before the next is created.
 */
#include "saving_work.h"

#include "../common/built_files.h"
#include "../common/field_defs.h"
#include "../common/shell_defaults.h"

#include "app/derEdevud.h"
#include "core/dialogs.h"
#include "shellstate/shell_globals.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/db.h"
#include "link/link_globals.h"
#include "sheetdef/cards.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheet_commands.h"
#include "sheetwin/sheet_link.h"
#include "transfer/decoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace saving_work {

namespace {

constexpr int kKeyset = 20;
constexpr int kFirstPort = 0;
constexpr int kTypeColumn = 2;
constexpr int kAllCallsDigitsColumn = 4;
constexpr int kDownloadRecordSize = 9;   // a byte, a word, a text of 5, a byte

void copyBuilt(const QString& builtName, const QString& copy)
{
    if (!copyWritable(builtDbFile(builtName), copy))
        throw std::runtime_error("cannot copy " + builtName.toStdString());
}

void writePlan(db::Database& work)
{
    work.execute(QStringLiteral("DELETE * FROM 724"));
    auto plan = work.openRecordset(QStringLiteral("SELECT * FROM 724"));
    for (int port = kFirstPort; port < kFirstPort + kStations; ++port) {
        plan->addNew();
        plan->setField(QStringLiteral("port_no"), port);
        plan->setField(QStringLiteral("device"), kKeyset);
        // Port 0 gets "2000" and port 639 gets "2639", so each number fills the four characters of
        // the field.
        plan->setField(QStringLiteral("tenant1_no"), QString::number(kFirstStation + port - kFirstPort));
        plan->update();
    }
}

void makeDownloadTable(db::Database& work)
{
    work.createTable(db::TableDef{kDownloadTable,
                                  {fieldOf("b", db::FieldType::Byte), fieldOf("w", db::FieldType::Integer),
                                   fieldOf("t", db::FieldType::Text, 5), fieldOf("c", db::FieldType::Byte)},
                                  {}});
}

void addDownloadMapRow(db::Database& definitions)
{
    auto rows = definitions.openRecordset(QStringLiteral("SELECT * FROM db_info"));
    rows->addNew();
    rows->setField(QStringLiteral("msg_id"), int(kDownloadMsg));
    // The map row knows the table by number, so the table's name has to be numeric text: "9001"
    // becomes 9001, while a text with letters would give 0.
    rows->setField(QStringLiteral("mmc_no"), kDownloadTable.toInt());
    rows->setField(QStringLiteral("fields_cnt"), 4);
    rows->setField(QStringLiteral("rec_size"), kDownloadRecordSize);
    // The widths in bytes follow the field order of makeDownloadTable and add up to
    // kDownloadRecordSize, 1 + 2 + 5 + 1 = 9; the loop puts them in width0 to width3.
    const int widths[] = {1, 2, 5, 1};
    for (int i = 0; i < 4; ++i)
        rows->setField(QStringLiteral("width%1").arg(i), widths[i]);
    rows->setField(QStringLiteral("country"), QString(64, u'1'));
    rows->setField(QStringLiteral("System"), QString(64, u'1'));
    rows->setField(QStringLiteral("Version"), QStringLiteral("0000099999"));
    rows->update();
}

// Record i of a variant: every field differs from the other variants'.
std::vector<std::uint8_t> downloadOf(int variant)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kDownloadRecords; ++i) {
        // Record 199 of variant 2 has the word 2199, stored high byte first as 8 and 151, then the
        // text "V2199" and the closing byte 2.
        const int word = variant * 1000 + i;
        // The text is five characters only while the variant is one digit and the index at most
        // three; a longer one would push the following records off their 9-byte steps.
        const QByteArray text = QStringLiteral("V%1%2").arg(variant).arg(i, 3, 10, QLatin1Char('0')).toLatin1();
        bytes.push_back(std::uint8_t(i));
        bytes.push_back(std::uint8_t(word >> 8));
        bytes.push_back(std::uint8_t(word));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(std::uint8_t(variant));
    }
    return bytes;
}

// Every station forwards all calls to an outside number of the variant.
void editForwards(grid::GridModel& grid, int variant)
{
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.setTextMatrix(r, kTypeColumn, QStringLiteral("All Calls"));
        // Row 12 of variant 2 becomes "20012". The row is padded to four digits, so the leading
        // digit alone tells the variants apart; shows() builds the same text to compare.
        grid.setTextMatrix(r, kAllCallsDigitsColumn, QStringLiteral("%1%2").arg(variant).arg(r, 4, 10, QLatin1Char('0')));
    }
}

int menuIndexOf(std::int16_t mmc)
{
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcNo == mmc)
            return item.Index;
    }
    throw std::runtime_error("no tree item for MMC " + std::to_string(mmc));
}

} // namespace

QString workFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("work.dpl"));
}

QString definitionsFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("SheetInfo.mdb"));
}

QString olderSystemFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("older.dpl"));
}

void prepareFolder(const QString& folder)
{
    copyBuilt(QStringLiteral("SheetInfo.mdb"), definitionsFile(folder));
    copyBuilt(QStringLiteral("D100pInit.mdb"), workFile(folder));
    openFolder(folder);
    addDownloadMapRow(*gdbSheetInfo);
    // The plan and the empty download table are committed together, before decode(0) fills that
    // table with the texts "V0000" to "V0199", which variants 1 and 2 both differ from.
    gdbWork->beginTrans();
    writePlan(*gdbWork);
    makeDownloadTable(*gdbWork);
    gdbWork->commitTrans();
    decode(0);
    closeFolder();
}

QString copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& file : {workFile(from), definitionsFile(from)}) {
        const QString copy = QDir(to).filePath(QFileInfo(file).fileName());
        // QFile::copy does not overwrite, so a copy left in the target by an earlier call has to
        // go first.
        QFile::remove(copy);
        if (!QFile::copy(file, copy))
            return file;
    }
    return {};
}

void openFolder(const QString& folder)
{
    setProgramDir(CORV_PROGRAM_DIR);
    settings::useFile(QDir(folder).filePath(QStringLiteral("settings.ini")));
    resetShellDefaults();
    ClearTitleCache();
    gdbSheetInfo = db::Database::open(definitionsFile(folder));
    gdbWork = db::Database::open(workFile(folder));
}

void closeFolder()
{
    resetShellDefaults();
    ClearTitleCache();
}

ForwardSheet::ForwardSheet()
{
    ShowMainWindow();
    window_ = new HeadlessSheetWindow;
    MainWindow()->AddChildWindow(window_);
    // The new window becomes the host before the sheet is drawn. The destructor clears the global
    // before the main window goes down, so it is not left pointing at a dead window.
    gobjSheetHost = window_;
    DrawSheet(std::int16_t(102), 0, 0);
}

ForwardSheet::~ForwardSheet()
{
    gobjSheetHost = nullptr;
    DestroyMainWindow();
}

void ForwardSheet::edit(int variant)
{
    editForwards(window_->grdForm(), variant);
}

bool ForwardSheet::shows(int variant)
{
    grid::GridModel& grid = window_->grdForm();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, kAllCallsDigitsColumn) != QStringLiteral("%1%2").arg(variant).arg(r, 4, 10, QLatin1Char('0')))
            return false;
    }
    // A grid without data rows passes the loop untouched, so it is reported as not showing the
    // variant.
    return grid.Rows() > grid.FixedRows();
}

bool ForwardSheet::save()
{
    return SaveSheet(std::int16_t(102), 0, 0);
}

int ForwardSheet::dataRows()
{
    return window_->grdForm().Rows() - window_->grdForm().FixedRows();
}

// Requests go through (the sheet shows the file's rows); every upload's outcome is not known.
class OnLineForwardSheet::NotKnownLink : public SheetLink {
public:
    std::uint8_t RequestMessage(std::int16_t, std::uint8_t, const QString&) override { return LINK_OK; }
    std::uint8_t EncodeMmcTableForUpload(std::int16_t, std::uint8_t) override
    {
        ++uploads;
        return LINK_NOT_KNOWN;
    }
    void EndSession(SessionEnd) override {}
    void EnableIdleTimers(bool) override {}

    int uploads = 0;
};

OnLineForwardSheet::OnLineForwardSheet()
    : link_(std::make_unique<NotKnownLink>())
{
    ShowMainWindow();
    BuildMenuItemList(kMenuGlobal, gaMenuItems);
    UseSheetLink(link_.get());
    gbOnLine = -1;
    // The lookup needs gaMenuItems, filled just above; the selection is the item's tree index as
    // text, not the MMC number.
    gsSelectedItem = QString::number(menuIndexOf(102));
    OpenMmcSheet();
    window_ = ActiveSheetWindow();
    if (!window_ || window_->MmcNumber() != 102)
        throw std::runtime_error("the forward sheet did not open");
}

OnLineForwardSheet::~OnLineForwardSheet()
{
    gbOnLine = 0;
    // The link is detached here because link_ is destroyed after this body ends, and the sheet
    // code would otherwise be left with a dead link.
    UseSheetLink(nullptr);
    DestroyMainWindow();
}

void OnLineForwardSheet::edit(int variant)
{
    editForwards(window_->grdForm(), variant);
}

bool OnLineForwardSheet::save()
{
    const int uploads = link_->uploads;
    // The save's box names the table whose outcome is not known.
    dialogs::Script user;
    user.answer(dialogs::OK);
    window_->ExcutetbrChildFunction(kCmdSave);
    return !LastSaveFailed() && link_->uploads == uploads + 1 && user.prompts().size() == 1;
}

void decode(int variant)
{
    // The bytes go into the global receive buffer, 200 records of 9 bytes, and the call below is
    // told the size, 1800.
    gaReceiveData = downloadOf(variant);
    StoreReceivedMessageData(kDownloadMsg, std::int32_t(gaReceiveData.size()));
}

void prepareSlotTables()
{
    PrepareSlotCardTable();
}

} // namespace saving_work
