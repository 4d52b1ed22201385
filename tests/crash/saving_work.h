#pragma once
// The two writers the crash tests cut short, shared by the tests and by the program the kill
// tests start and kill: the call forward sheet (MMC 102) of 640 stations saved through
// SaveSheet, and a download of 200 records decoded into its table. Both write a variant of
// their content: 1 and 2 differ in every row, and neither is what the prepared files hold.

#include "sheetdef/headless_host.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class frmChild;

namespace saving_work {

constexpr int kStations = 640;
constexpr int kFirstStation = 2000;   // the number of the plan's first station; the others follow
constexpr int kDownloadRecords = 200;
constexpr std::int16_t kDownloadMsg = 500;
inline const QString kDownloadTable = QStringLiteral("9001");
inline const QString kForwardTable = QStringLiteral("102");

QString workFile(const QString& folder);
QString definitionsFile(const QString& folder);
// The older-system file that `convert` converts (a copy the test puts there).
QString olderSystemFile(const QString& folder);

// Copies of the built definitions and template in `folder`: a plan of 640 keysets, the
// download's table holding its first content and the message map row that names it.
void prepareFolder(const QString& folder);
// Copies the folder's work file and definitions into `to` (made when missing); the file that
// could not be copied, or the empty text.
QString copyFolder(const QString& from, const QString& to);
// Opens the folder's files as gdbSheetInfo and gdbWork, with the shell's start-up defaults.
void openFolder(const QString& folder);
void closeFolder();

// A sheet window as the save finds it: the main window's active child.
class HeadlessSheetWindow : public QWidget, public HeadlessHost {};

// The forward sheet of every station, open in the main window as from the tree.
class ForwardSheet {
public:
    ForwardSheet();
    ~ForwardSheet();
    ForwardSheet(const ForwardSheet&) = delete;
    ForwardSheet& operator=(const ForwardSheet&) = delete;

    // Every station forwards all calls to an outside number of the variant.
    void edit(int variant);
    // Whether every station's cells hold the edit of the variant.
    bool shows(int variant);
    bool save();
    int dataRows();

private:
    HeadlessSheetWindow* window_;
};

// The same sheet in its sheet window, on-line, saved with the window's Save: every upload ends
// with its outcome not known (its answers did not pair and it could not be read back), so the
// save commits the typed rows in its one transaction.
class OnLineForwardSheet {
public:
    OnLineForwardSheet();
    ~OnLineForwardSheet();
    OnLineForwardSheet(const OnLineForwardSheet&) = delete;
    OnLineForwardSheet& operator=(const OnLineForwardSheet&) = delete;

    void edit(int variant);
    // Saved and committed, its upload tried once.
    bool save();

private:
    class NotKnownLink;
    std::unique_ptr<NotKnownLink> link_;
    frmChild* window_ = nullptr;
};

// Decodes the download of the variant as a reply to its message.
void decode(int variant);

// The slot and port tables completed as MMC 806's open completes them.
void prepareSlotTables();

} // namespace saving_work
