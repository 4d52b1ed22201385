/*
 * Fills two grids with the cards and ports in which two databases differ, and sends the user on to
 * the item selection or back out of the transfer. The constructor does all the work: it builds the
 * widgets, opens the databases and name tables, lays out the grids and fills them.
 * ShowCompareWindow can therefore ask NothingDiffers before anything is on screen. The grids' row
 * counts carry the result, so laying out must come before filling. The buttons, Escape and the
 * close box all lead to cmdButton_Click, which releases the databases before the next step starts.
 */
#include "app/frmCompare.h"

#include "app/derEdevud.h"
#include "app/frmSelectItem.h"
#include "core/in_front.h"
#include "core/paths.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "link/session_events.h"
#include "sheetdef/lookups.h"
#include "shellstate/bound_windows.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "transfer/card_port_compare.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Destroying the window clears the pointer, but unload() clears it earlier: CompareWindow() gives
// nullptr as soon as a button is handled, while the deletion is still pending.
QPointer<frmCompare>& windowSlot()
{
    static QPointer<frmCompare> window;
    return window;
}

constexpr int kHeaderRows = 2;
constexpr int kCardRoom = 36;    // data rows the card grid is designed with
constexpr int kPortRoom = 600;
constexpr int kHeaderHeight = 350;
constexpr int kNameWidth = 1700;
constexpr int kRowsShown = 12;
constexpr int kWarningSize = 32;

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

std::shared_ptr<db::Database> openDatabase(const QString& path)
{
    try {
        return db::Database::open(path, true);
    } catch (const std::exception&) {
        return nullptr;   // behaves as a database without records
    }
}

// gsSql is overwritten even when there is no database. A null result stands for a missing database
// and for a failed query alike, and holdsNothing treats both as an empty table.
std::unique_ptr<db::Recordset> openQuery(db::Database* database, const QString& sql)
{
    gsSql = sql;
    if (!database)
        return nullptr;
    try {
        return database->openRecordset(gsSql);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Meant for a freshly opened recordset, where eof means that it has no records; after a read to
// the end it would be true as well.
bool holdsNothing(const std::unique_ptr<db::Recordset>& rows)
{
    return !rows || rows->eof();
}

// Replaces the designed row count by the real one: three differences give 5 rows, with data in
// rows 2 to 4. An empty list leaves the 2 header rows, the state NothingDiffers looks for.
void fillRows(grid::GridModel& table, const std::vector<TDifference>& rows)
{
    table.setRows(kHeaderRows + int(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = kHeaderRows + int(i);
        table.setTextMatrix(row, 0, rows[i].Place);
        table.setTextMatrix(row, 1, rows[i].SystemName);
        table.setTextMatrix(row, 2, rows[i].FileName);
    }
}

void setMainFrameEnabled(bool enabled)
{
    if (derEdevud* main = MainWindow())
        main->SetFrameEnabled(enabled);
}

} // namespace

frmCompare::frmCompare(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCompare"));
    setModal(false);
    windowSlot() = this;
    buildWindow();
    load();
}

// After a button click this is the second unload(), which finds only empty pointers. For a window
// deleted without being shown it is the one that closes the databases.
frmCompare::~frmCompare()
{
    unload();
}

void frmCompare::buildWindow()
{
    imgWarning = new QLabel(this);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kWarningSize, kWarningSize));
    imgWarning->setAlignment(Qt::AlignTop);
    auto* warning = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        // The labels carry text numbers 201 to 204 and the buttons 205 and 206. They get no
        // caption here; load() calls TranslateCaptions once the tags are set.
        Label1[i]->setProperty("Tag", QString::number(201 + i));
        warning->addWidget(Label1[i]);
    }
    QFont heading = Label1[0]->font();
    heading.setBold(true);
    Label1[0]->setFont(heading);

    grdCard = new grid::GridModel(this);
    grdCardView = new grid::GridView(grdCard, this);
    grdCardView->setObjectName(QStringLiteral("grdCard"));
    grdPort = new grid::GridModel(this);
    grdPortView = new grid::GridView(grdPort, this);
    grdPortView->setObjectName(QStringLiteral("grdPort"));

    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        cmdButton[i]->setProperty("Tag", QString::number(205 + i));
        // Without this, Enter could press one of the buttons and so decide about the transfer.
        cmdButton[i]->setAutoDefault(false);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] {
            const SessionRoutine routine;
            cmdButton_Click(i);
        });
    }

    auto* top = new QHBoxLayout;
    top->addWidget(imgWarning);
    top->addLayout(warning, 1);
    auto* grids = new QHBoxLayout;
    grids->addWidget(grdCardView);
    grids->addWidget(grdPortView);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdButton[0]);
    buttons->addWidget(cmdButton[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);
}

void frmCompare::load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(text(200));
    TranslateCaptions(this);
    openRecordsets();
    // Both grids get their empty rows before any comparison. If a listing fails or is left out,
    // those rows remain and count as a difference, so the window is shown.
    layOutGrid(*grdCard, *grdCardView, 8384, 9143, 1200, kCardRoom);
    layOutGrid(*grdPort, *grdPortView, 8382, 9145, 900, kPortRoom);
    // One missing or empty table out of these four is enough to skip both comparisons. The two
    // name tables are not part of the test.
    if (holdsNothing(mrsSystemCards) || holdsNothing(mrsFileCards) || holdsNothing(mrsSystemPorts)
        || holdsNothing(mrsFilePorts)) {
        showEmptyTables();
    } else {
        ListCardDifferences();
        ListPortDifferences();
        mbCompared = true;
    }
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QApplication::restoreOverrideCursor();
}

void frmCompare::openRecordsets()
{
    mdbSystem = openDatabase(dbDir() + QStringLiteral("/workdb.mdb"));
    mdbFile = openDatabase(gsDbPath);
    // The same query text serves both databases, so the two sides reach the pairing in the same
    // order.
    const QString cards = QStringLiteral("SELECT * FROM 806 ORDER BY cabinet_no,slot_no");
    const QString ports = QStringLiteral("SELECT * FROM 8061 ORDER BY port_no");
    mrsSystemCards = openQuery(mdbSystem.get(), cards);
    mrsFileCards = openQuery(mdbFile.get(), cards);
    mrsSystemPorts = openQuery(mdbSystem.get(), ports);
    mrsFilePorts = openQuery(mdbFile.get(), ports);
    mrsCardNames = openQuery(gdbSheetInfo.get(), QStringLiteral("SELECT * FROM card_define"));
    mrsDeviceNames = openQuery(gdbSheetInfo.get(), QStringLiteral("SELECT * FROM device_define"));
}

// Column 0 carries its heading over both header rows, columns 1 and 2 the grid's heading over
// row 0 and the system's and the file's heading in row 1.
void frmCompare::layOutGrid(grid::GridModel& table, grid::GridView& view, int firstHeader, int infoHeader,
                            int firstWidth, int room)
{
    table.setRows(kHeaderRows + room);
    table.setCols(3);
    table.setFixedRows(kHeaderRows);
    table.setFixedCols(1);
    table.setEditable(grid::flexEDNone);
    table.setMergeCells(grid::flexMergeFixedOnly);
    table.setMergeRow(0, true);
    table.setMergeCol(0, true);
    const int widths[] = {firstWidth, kNameWidth, kNameWidth};
    for (int col = 0; col < 3; ++col) {
        table.setColWidth(col, widths[col]);
        table.setColAlignment(col, grid::flexAlignCenterCenter);
    }
    // Equal texts in neighbouring cells are what merging joins, so the heading is written to both
    // header rows here and twice across row 0 below.
    for (int row = 0; row < kHeaderRows; ++row) {
        table.setRowHeight(row, kHeaderHeight);
        table.setTextMatrix(row, 0, text(firstHeader));
    }
    table.setTextMatrix(0, 1, text(infoHeader));
    table.setTextMatrix(0, 2, text(infoHeader));
    table.setTextMatrix(1, 1, text(352));
    table.setTextMatrix(1, 2, text(9144));

    // Widths and heights are in twips: the card grid needs 1200 + 2 * 1700 = 4600 across, the port
    // grid 900 + 3400 = 4300. Scroll bar and frame are added in pixels after the conversion, so
    // that they don't cover a column.
    const int width = view.twipsToPixelsX(firstWidth + 2 * kNameWidth);
    const int height = view.twipsToPixelsY(kHeaderRows * kHeaderHeight + kRowsShown * grid::kDefaultRowHeight);
    view.setMinimumSize(width + view.verticalScrollBar()->sizeHint().width() + 2 * view.frameWidth(),
                        height + 2 * view.frameWidth());
}

// Leaves mbCompared false. Both grids end up with header rows alone, which would otherwise read as
// "nothing differs" and open the selection window. With button 0 disabled the user can only
// abandon the transfer.
void frmCompare::showEmptyTables()
{
    for (int i = 1; i < 4; ++i)
        Label1[i]->clear();
    Label1[1]->setText(text(9146));
    Label1[2]->setText(text(9147));
    grdCard->setRows(kHeaderRows);
    grdPort->setRows(kHeaderRows);
    cmdButton[0]->setEnabled(false);
}

void frmCompare::ListCardDifferences()
{
    try {
        DefinitionNames cards(mrsCardNames.get(), QStringLiteral("card_id"));
        // Different numbers of cards compare nothing: the designed empty rows stay and differ.
        if (const auto listed = ListCardPairs(*mrsSystemCards, *mrsFileCards, cards))
            fillRows(*grdCard, *listed);
    } catch (const std::exception&) {
        // The grid keeps what it holds.
    }
}

// If an exception stops the listing before fillRows, the 600 designed rows stay, so a failed
// comparison isn't taken for an equal one.
void frmCompare::ListPortDifferences()
{
    try {
        DefinitionNames devices(mrsDeviceNames.get(), QStringLiteral("device_id"), DeviceName);
        fillRows(*grdPort, ListPortPairs(*mrsSystemPorts, *mrsFilePorts, devices));
    } catch (const std::exception&) {
        // The grid keeps what it holds.
    }
}

// Both grids must be down to 2 rows. Different numbers of cards leave the card grid at 2 + 36 =
// 38, which answers false.
bool frmCompare::NothingDiffers() const
{
    return mbCompared && grdCard->Rows() == kHeaderRows && grdPort->Rows() == kHeaderRows;
}

// Recordsets go before the databases they were opened from. It may run twice, since the pointers
// are reset and the slot is cleared only if it still holds this window.
void frmCompare::unload()
{
    for (auto* rows : {&mrsSystemCards, &mrsFileCards, &mrsSystemPorts, &mrsFilePorts, &mrsCardNames, &mrsDeviceNames})
        rows->reset();
    for (auto* database : {&mdbSystem, &mdbFile}) {
        if (*database)
            (*database)->close();
        database->reset();
    }
    if (windowSlot() == this)
        windowSlot() = nullptr;
}

// Runs inside the button's own click signal, so the window is hidden and deleted later rather than
// at once. unload() comes first because the work database is reopened below and this window must
// have let go of it.
void frmCompare::cmdButton_Click(int index)
{
    unload();
    hide();
    deleteLater();
    setMainFrameEnabled(true);
    if (index == 0) {
        ShowSelectItemWindow();
        return;
    }
    gnTransferMode = 0;
    ReopenWorkDatabase();
}

// The base version isn't called, as cmdButton_Click hides the window and schedules its deletion
// itself.
void frmCompare::reject()
{
    cmdButton_Click(1);
}

void ShowCompareWindow()
{
    auto* window = new frmCompare(MainWindow());
    // Nothing has been shown or disabled yet, so a plain delete is enough before going on.
    if (window->NothingDiffers()) {
        delete window;
        ShowSelectItemWindow();
        return;
    }
    // No sheet may open on-line meanwhile: it would download the system's table into the file.
    setMainFrameEnabled(false);
    BindToFile(window);
    ShowInFront(window);
}

frmCompare* CompareWindow()
{
    return windowSlot().data();
}
