#pragma once
// The program-file window: the files stored in the switching system with the size of its
// program memory, the choice of a program file on the PC, its upload with a restart option
// and the following of the system while it writes the file, and the deletion of a stored
// file. Off-line it logs in over the LAN and asks the system's passcode first.

#include "maintenance/program_exchange.h"
#include "maintenance/program_messages.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

class frmProgram : public QWidget {
public:
    explicit frmProgram(QWidget* parent = nullptr);
    ~frmProgram() override;

    QStackedWidget* sstProgram = nullptr;
    QLabel* lblPasscode = nullptr;
    QLineEdit* txtPWD = nullptr;
    std::array<QPushButton*, 2> cmdPWD{};
    std::array<QLabel*, 3> Label2{};
    QLabel* lblPath = nullptr;
    QPushButton* cmdOpen = nullptr;
    QTreeWidget* lstFile = nullptr;
    QTreeWidget* lstList = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblUsed = nullptr;
    QPushButton* cmdUpload = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuDelete = nullptr;
    QMenu* mnuRestart = nullptr;
    std::array<QAction*, 4> mnuSelect{};   // 1 to 3

    ProgramExchange exchange;

    void ConnectToSystemForUpload();
    void GetFileInformationFromSystem();
    void DispFileListFromSystem();
    bool UploadToSystemForProgFile();
    void DispWritingStatusToMemory();

    void cmdPWD_Click(int index);
    void cmdOpen_Click();
    void cmdUpload_Click();
    void mnuDelete_Click();
    void mnuSelect_Click(int index);

    std::uint8_t restartOption() const { return RestartOption; }

private:
    void buildWindow();
    QWidget* buildListPage();
    QWidget* buildPasscodePage();
    void buildMenus();
    void placeBesideTree();
    void showPage(int page);
    bool loginOffLine();
    bool requestFileList();
    bool sendStartMessage();
    void logOutConfiguration();
    QString whatOfTheFileWent() const;
    QString unansweredText() const;
    void tellStoppedByOtherPc();
    bool refuseUpload(const QString& name);
    bool sendAndAwait(const progfile::Bytes& message);
    void closeWindow();

    std::uint8_t FileKind = progfile::FILE_KIND_MPP;
    std::uint8_t RestartOption = progfile::PF_UPLOAD_ONLY;
    double ProgramFileSize = 0;
    progfile::Bytes startMessage_;
    bool loggedOutConfiguration_ = false;
    std::uint64_t bytesSent_ = 0;   // of the file under way, delivered to the line
    bool piecesStopped_ = false;    // the file stopped amid its pieces
};

// The Option menu's File Upload: the window is made on the first call and reused while it
// stays loaded.
void ConnectToSystemForUpload();
// The window while it is loaded, or nullptr.
frmProgram* ProgramWindow();
