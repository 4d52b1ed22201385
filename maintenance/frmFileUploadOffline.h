#pragma once
// The upload of a program file straight to the system's program-file port, without a
// configuration connection and without a login: the choice of the file with what its header
// tells, the delay the user types between the pieces, then the start message and the raw
// pieces. The system's replies are not read back, so the end only says that the file went out.

#include "core/wait.h"
#include "maintenance/program_messages.h"

#include <QDialog>
#include <QTcpSocket>

#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

class frmFileUploadOffline : public QDialog {
public:
    explicit frmFileUploadOffline(QWidget* parent = nullptr);
    ~frmFileUploadOffline() override;

    QGroupBox* fraInfo = nullptr;
    std::array<QLabel*, 4> lblFile{};   // MPP, LAN, SPP, PRI
    QLabel* lblPath = nullptr;
    std::array<QLabel*, 3> Label1{};
    QLabel* lblName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDate = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdUpload = nullptr;
    QPushButton* cmdClose = nullptr;
    QTcpSocket sckFile;
    Timer tmrMsgWait;

    // The pause after each piece and the millisecond clock of the elapsed-time report; tests
    // put their own in place.
    std::function<void(int ms)> pieceDelay = [](int ms) { pause(ms); };
    std::function<qint64()> tickCount;

    void FetchUploadFile(const QString& fileName);
    // The pieces, `delay` ms apart; false when the connection ended first.
    bool UploadToSystemForProgFile(int delay);

    void cmdOpen_Click();
    void cmdUpload_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void centreOnScreen();
    void showKindOfFile();
    bool refuseFile();
    bool connectToSystem();
    void logOutConfiguration();
    void sendBytes(const char* bytes, qint64 count);
    void fail(int textId, int titleId);
    void reportTransfer(bool sent, qint64 elapsedMs);
    void unload();

    progfile::Bytes startMessage_;
    std::uint64_t fileLength_ = 0;
    bool connectWaitOver_ = true;
    bool connected_ = false;
};

// The Option menu's off-line File Upload: shows the window modally, made on the first call and
// shown again with its file while it stays loaded.
void ShowFileUploadOffline();
// The window while it is loaded, or nullptr.
frmFileUploadOffline* FileUploadOfflineWindow();
