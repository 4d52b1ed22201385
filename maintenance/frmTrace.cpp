/*
 * Shows memory or trace dumps of the system page by page and copies the pages to a file. A command
 * button works out a page address from the typed start or from the current page, requestPage asks
 * the system for it, and the records are then read from table 990 of the work database into the
 * grid. Saving takes its rows from the grid, so the grid has to be filled first. currentAddress_
 * carries the position from one command to the next, and traceFlag_ holds the chosen kind of dump.
 */
#include "maintenance/frmTrace.h"

#include "core/ansi.h"
#include "core/dialogs.h"
#include "core/in_front.h"
#include "core/paths.h"
#include "core/vb.h"
#include "db/db.h"
#include "link/link.h"
#include "link/request_end.h"
#include "maintenance/dump_pages.h"
#include "shellstate/bound_windows.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"
#include "shellstate/whole_file.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

constexpr int kTextNoValue = 2306;
constexpr int kTextRequestCancelled = 2324;
constexpr int kTextWarning = 2024;
constexpr int kTextReceiving = 6028;
constexpr int kTextCaption = 9585;
constexpr int kTextKinds[] = {9586, 9587};              // Memory Dump, Trace Dump
constexpr int kTextCommands[] = {224, 9588, 9589, 102};  // Start, Previous, Next, Close
constexpr int kTextStartAddress = 9590;
constexpr int kTextSaveToFile = 9591;
constexpr int kTextAddress = 9592;

// Sizes in twips (15 twips a pixel).
constexpr int kTwipsPerPixel = 15;
constexpr int kWindowWidth = 9870, kWindowHeight = 8175;
constexpr int kAddressColumnWidth = 1500, kByteColumnWidth = 500;
constexpr int kAddressLength = 8;
constexpr int kRowPadding = 4;   // pixels above and below a row's text
constexpr int kGridColumns = 1 + int(dump::GRID_ROW_BYTES);

QPointer<frmTrace>& windowSlot()
{
    static QPointer<frmTrace> window;
    return window;
}

int pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

std::string bytesOf(const QString& text)
{
    return ansi::encode(text).toStdString();
}

QString textOf(const std::string& bytes)
{
    return ansi::decode(QByteArray::fromStdString(bytes));
}

QStringList gridHeadings()
{
    QStringList headings{text(kTextAddress)};
    for (std::size_t digit = 0; digit < dump::GRID_ROW_BYTES; ++digit)
        headings << QString::number(digit, 16).toUpper();
    return headings;
}

QTableWidgetItem* centred(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Field 0 is the address and the record's own fields follow from field 1, hence the shift by one.
// Without a work database the list comes back empty.
std::vector<dump::TDumpRecord> storedDumpRecords()
{
    std::vector<dump::TDumpRecord> records;
    if (!gdbWork)
        return records;
    gsSql = QStringLiteral("SELECT * FROM 990");
    for (auto rows = gdbWork->openRecordset(gsSql); !rows->eof(); rows->moveNext()) {
        dump::TDumpRecord record;
        record.address = bytesOf(rows->field(0).textOr());
        for (std::size_t f = 0; f < record.fields.size(); ++f)
            record.fields[f] = bytesOf(rows->field(int(f) + 1).textOr());
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

frmTrace::frmTrace(const TMenuItem& entry, QWidget* parent)
    : QWidget(parent, Qt::Window), entry_(entry)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmTrace"));
    setWindowTitle(text(kTextCaption));
    buildWindow();
    resize(pixels(kWindowWidth), pixels(kWindowHeight));
    // This needs the path label and the tick box from buildWindow. The window is not yet visible
    // here, so a refused write is only remembered and told later by tellDumpFileRefusal.
    openDumpFile();
    layOutGrid();
}

// An emptied selection makes ShowTraceWindow do nothing until a menu item is chosen again, so a
// closed window is not reopened from an old choice.
frmTrace::~frmTrace()
{
    gsSelectedItem.clear();
}

void frmTrace::buildWindow()
{
    auto* kinds = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        optDump[i] = new QRadioButton(text(kTextKinds[i]));
        kinds->addWidget(optDump[i]);
        connect(optDump[i], &QRadioButton::clicked, this, [this, i] { optDump_Click(i); });
    }
    // setChecked does not emit clicked, so optDump_Click does not run here; layOutGrid sets
    // traceFlag_ to match.
    optDump[0]->setChecked(true);
    kinds->addStretch(1);

    Label1 = new QLabel(text(kTextStartAddress));
    txtAddr = new QLineEdit;
    txtAddr->setMaxLength(kAddressLength);
    Label1->setBuddy(txtAddr);
    chkFile = new QCheckBox(text(kTextSaveToFile));
    chkFile->setChecked(true);
    lblFile = new QLabel;
    lblFile->setFrameShape(QFrame::Panel);
    lblFile->setFrameShadow(QFrame::Sunken);

    auto* choices = new QGridLayout;
    choices->addLayout(kinds, 0, 0, 1, 2);
    choices->addWidget(Label1, 1, 0);
    choices->addWidget(txtAddr, 1, 1);
    choices->addWidget(chkFile, 2, 0);
    choices->addWidget(lblFile, 2, 1);
    choices->setColumnStretch(1, 1);

    auto* commands = new QVBoxLayout;
    for (int i = 0; i < int(Command1.size()); ++i) {
        Command1[i] = new QPushButton(text(kTextCommands[i]));
        commands->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] {
            const SessionRoutine routine;
            Command1_Click(i);
        });
    }
    // There is no page to move from yet. Start enables Next, and moving on enables Previous.
    Command1[kPrevious]->setEnabled(false);
    Command1[kNext]->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addLayout(choices, 1);
    top->addLayout(commands);

    grdTrace = new QTableWidget(0, kGridColumns);
    auto* layout = new QVBoxLayout(this);
    // Narrow margins: the grid's columns and its scroll bar just fit the window's width.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(grdTrace, 1);
}

void frmTrace::layOutGrid()
{
    grdTrace->setHorizontalHeaderLabels(gridHeadings());
    grdTrace->verticalHeader()->hide();
    // With the style's own minimum in force, rows might not get as low as the font height plus 4
    // pixels.
    grdTrace->verticalHeader()->setMinimumSectionSize(0);
    grdTrace->verticalHeader()->setDefaultSectionSize(grdTrace->fontMetrics().height() + kRowPadding);
    grdTrace->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTrace->setColumnWidth(0, pixels(kAddressColumnWidth));
    for (int col = 1; col < kGridColumns; ++col)
        grdTrace->setColumnWidth(col, pixels(kByteColumnWidth));
    traceFlag_ = 0;
}

// A new opening starts a new file: the blocks of the last one are gone. A name that may not be
// written is left as it is, and no page is saved.
void frmTrace::openDumpFile()
{
    const QString path = programDir() + QLatin1Char('/') + QString::fromLatin1(dump::DUMP_FILE_NAME);
    lblFile->setText(path);
    lblFile->setToolTip(path);
    dumpPath_ = path;
    WriteWholeFile(path, dumpBlocks_, dumpFileRefusal_);
    if (dumpFileRefusal_) {
        chkFile->setChecked(false);
        chkFile->setEnabled(false);
    }
}

void frmTrace::tellDumpFileRefusal()
{
    if (dumpFileRefusal_)
        TellNotWritten(dumpPath_, dumpFileRefusal_, text(kTextCaption));
}

void frmTrace::Command1_Click(int index)
{
    if (index == kClose) {
        close();
        return;
    }
    std::string address = currentAddress_;
    if (!pageAddress(index, address))
        return;
    // Stored ahead of the request because SaveDumpToFile hands it to DumpFileBlock while the
    // request is still being handled. A command that pageAddress turned down has returned above
    // and leaves the old position.
    currentAddress_ = address;
    requestPage(address);
}

// The address of the page a command asks for; false when there is none to ask.
bool frmTrace::pageAddress(int command, std::string& address)
{
    switch (command) {
    case kStart:
        if (traceMode()) {
            address = std::string(dump::TRACE_START_TEXT);
        } else {
            // An address that cannot be used cancels the command before the buttons or the current
            // address change.
            const auto typed = dump::MemoryStartAddress(bytesOf(txtAddr->text()));
            if (!typed) {
                dialogs::msgBox(text(kTextNoValue) + text(kTextRequestCancelled),
                                dialogs::OKOnly | dialogs::Information, text(kTextWarning));
                return false;
            }
            address = *typed;
        }
        Command1[kNext]->setEnabled(true);
        return true;
    case kPrevious:
        // Going back can disable Previous at the bound. Next is enabled again, in case an earlier
        // move forward had reached the other bound and switched it off.
        GetAddressFromReference(address, 0);
        Command1[kNext]->setEnabled(true);
        return true;
    case kNext:
        GetAddressFromReference(address, -1);
        Command1[kPrevious]->setEnabled(true);
        return true;
    default:
        return false;
    }
}

void frmTrace::requestPage(const std::string& address)
{
    // The window waits with the main window: no second request while one runs.
    requesting_ = true;
    setEnabled(false);
    EnableIdleTimers(false);
    Windows().showProgress(entry_.Text, text(kTextReceiving));
    const std::uint8_t outcome = RequestMessage(entry_.MsgId, SUB_NONE, textOf(address));
    const bool answered = RequestWentThrough(outcome, text(2247));
    Windows().hideProgress();
    if (answered) {
        ShowDumpTable();
        if (chkFile->isChecked())
            SaveDumpToFile();
    }
    EnableIdleTimers(true);
    setEnabled(true);
    // requesting_ has to be false before close() is called below, or closeEvent would put the
    // closing off once more.
    requesting_ = false;
    // The session ended during the request and closed its windows: this one closes now.
    if (std::exchange(closeAsked_, false))
        close();
}

// A close during a request is only noted. WA_DeleteOnClose would otherwise delete the window while
// requestPage still has work to do on it; requestPage carries out the close when it is done.
void frmTrace::closeEvent(QCloseEvent* event)
{
    if (requesting_) {
        closeAsked_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The address is both input and result: a flag of 0 steps back, anything else forward. When the
// step reports that a bound was reached, the button for that direction is switched off, so the
// user cannot go past it.
void frmTrace::GetAddressFromReference(std::string& address, std::int16_t flag)
{
    if (flag != 0) {
        const dump::TPageMove move = dump::NextPage(address);
        address = move.address;
        if (move.boundReached)
            Command1[kNext]->setEnabled(false);
        return;
    }
    const dump::TPageMove move = dump::PreviousPage(address, traceMode());
    address = move.address;
    if (move.boundReached)
        Command1[kPrevious]->setEnabled(false);
}

void frmTrace::ShowDumpTable()
{
    const std::vector<dump::TDumpRow> rows = dump::GridRowsOf(storedDumpRecords());
    // clearContents drops the old cells but keeps the row count, which is then set to the new
    // page, so a shorter page leaves no rows of a longer one.
    grdTrace->clearContents();
    grdTrace->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        grdTrace->setItem(r, 0, centred(textOf(rows[std::size_t(r)].address)));
        for (std::size_t b = 0; b < dump::GRID_ROW_BYTES; ++b)
            grdTrace->setItem(r, int(b) + 1, centred(textOf(rows[std::size_t(r)].cells[b])));
    }
}

void frmTrace::SaveDumpToFile()
{
    std::vector<dump::TDumpRow> rows(std::size_t(grdTrace->rowCount()));
    const auto cellText = [this](int row, int col) {
        const QTableWidgetItem* item = grdTrace->item(row, col);
        return item ? bytesOf(item->text()) : std::string();
    };
    for (int r = 0; r < grdTrace->rowCount(); ++r) {
        rows[std::size_t(r)].address = cellText(r, 0);
        for (std::size_t b = 0; b < dump::GRID_ROW_BYTES; ++b)
            rows[std::size_t(r)].cells[b] = cellText(r, int(b) + 1);
    }
    const std::string block = dump::DumpFileBlock(traceMode(), currentAddress_, rows);
    // The file is rewritten whole with every block: a kill leaves it as it was before the block.
    dumpBlocks_.append(block.data(), qsizetype(block.size()));
    // The block stays in dumpBlocks_ even when the write is refused, so a later successful write,
    // after the box is ticked again, includes it.
    std::optional<std::int16_t> refusal;
    if (WriteWholeFile(dumpPath_, dumpBlocks_, refusal))
        return;
    // Told once: the next pages are not saved until the technician ticks the box again.
    chkFile->setChecked(false);
    TellNotWritten(dumpPath_, refusal, text(kTextCaption));
}

// The second button, index 1, stores -1 and the first 0. Only the flag changes; the grid keeps its
// page until a command asks for another.
void frmTrace::optDump_Click(int index)
{
    traceFlag_ = index == 1 ? -1 : 0;
}

// gsSelectedItem holds the number of the menu entry as text. With 10 entries, "9" opens the last
// one, while an empty text, "10" or a negative number opens nothing. A window already open is only
// brought to the front and keeps the entry it was made with.
void ShowTraceWindow()
{
    QPointer<frmTrace>& window = windowSlot();
    const bool made = !window;
    if (made) {
        const double index = vb::Val(gsSelectedItem);
        if (gsSelectedItem.isEmpty() || index < 0 || index >= double(gaMenuItems.size()))
            return;
        window = new frmTrace(gaMenuItems[std::size_t(index)], Windows().mainWindow());
        BindToSession(window);
    }
    ShowInFront(window);
    // Told after the window is in front, and only for a newly made one; later calls find made
    // false.
    if (made)
        window->tellDumpFileRefusal();
}

frmTrace* TraceWindow()
{
    return windowSlot().data();
}
