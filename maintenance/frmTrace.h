#pragma once
// The memory and trace dump window: pages of the switching system's memory or of its trace
// area, requested one at a time over the configuration link, shown as a hex grid and
// appended to the dump file in the program folder.

#include "sheetdef/menu_items.h"

#include <QByteArray>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class frmTrace : public QWidget {
public:
    // The window for the MMC list entry it was opened for: every page is requested under
    // that entry's message id, whatever the tree shows meanwhile.
    frmTrace(const TMenuItem& entry, QWidget* parent = nullptr);
    ~frmTrace() override;

    enum Command { kStart, kPrevious, kNext, kClose };

    std::array<QRadioButton*, 2> optDump{};   // memory, trace
    QLabel* Label1 = nullptr;
    QLineEdit* txtAddr = nullptr;
    QCheckBox* chkFile = nullptr;
    QLabel* lblFile = nullptr;
    std::array<QPushButton*, 4> Command1{};
    QTableWidget* grdTrace = nullptr;

    void Command1_Click(int index);
    void optDump_Click(int index);
    // The page after (flag -1) or before (flag 0) the address, which it replaces; switches
    // off the button of that direction at the bound.
    void GetAddressFromReference(std::string& address, std::int16_t flag);
    void ShowDumpTable();
    void SaveDumpToFile();

    QString dumpFilePath() const { return dumpPath_; }
    // Tells why the dump file is not written, when it is not: it is no ordinary file, or one the
    // program lives on.
    void tellDumpFileRefusal();
    const std::string& currentAddress() const { return currentAddress_; }

protected:
    // Not while a page is being requested: the request runs on inside this window, which closes
    // once it is over.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void layOutGrid();
    void openDumpFile();
    bool pageAddress(int command, std::string& address);
    void requestPage(const std::string& address);
    bool traceMode() const { return traceFlag_ != 0; }

    TMenuItem entry_;
    std::int16_t traceFlag_ = 0;
    std::string currentAddress_;
    QString dumpPath_;
    QByteArray dumpBlocks_;   // this window's blocks: the dump file once the first is saved
    std::optional<std::int16_t> dumpFileRefusal_;
    bool requesting_ = false;
    bool closeAsked_ = false;   // a close that came during a request
};

// The tree entry of MMC 990: opens the dump window for the selected list entry, or brings
// the open one to the front.
void ShowTraceWindow();
// The window while it is loaded, or nullptr.
frmTrace* TraceWindow();
