#pragma once
// The passcode window: the gate through which a database becomes current. Off-line it lets
// in the configuration file chosen by File / Open; on-line it completes the login with the
// switching system's passcode; in a bulk transfer it admits the file to be exchanged. Three
// wrong passcodes end the program.

#include "db/db.h"
#include "shellstate/current_database.h"
#include "shellstate/file_stamp.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

class frmPW : public QDialog {
    Q_OBJECT
public:
    // `chosenFile`: off-line, the file that passed the system check, on its own handle; it
    // becomes gdbWork only when its passcode is accepted. In a bulk transfer the window opens
    // gsDbPath itself when no such handle is given.
    explicit frmPW(std::shared_ptr<db::Database> chosenFile = nullptr, QWidget* parent = nullptr);
    ~frmPW() override;

    QLabel* lblLabels1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();
    void cmdCancel_Click();

    // Wrong passcodes entered since the window loaded.
    std::uint8_t Tries() const { return mnTries; }

    // The chosen file's note: written once its tree has drawn when the file opens, else as the
    // window goes.
    void takeFileNote(FileNote note) { fileNote_ = std::move(note); }

protected:
    void showEvent(QShowEvent* event) override;
    // No control box: OK and Cancel are the only ways out, Escape does nothing.
    void reject() override;

private:
    enum class Use { OffLineOpen, OnLineLogin, BulkTransfer };

    void buildWindow();
    void load(std::shared_ptr<db::Database> chosenFile);
    void loadFile(std::shared_ptr<db::Database> chosenFile);
    void refuseWrongPasscode();
    void endProgram();
    void continueOffLineOpen();
    void continueOnLineLogin();
    void continueBulkTransfer();
    bool readInitialMessages();
    bool refuseTransfer() const;
    bool upgradeFile(bool showProgress);
    void makeFileCurrent();
    void finishCurrentDatabase();
    void dropFile();
    void closeWindow();

    Use use_ = Use::OffLineOpen;
    std::uint8_t mnTries = 0;
    std::int16_t mnFileVersion = 0;
    std::uint8_t mnFileCountry = 1;
    std::uint8_t mnFileSystemId = 1;
    TSystemOptions mtFileOptions;
    std::shared_ptr<db::Database> mdbFile;   // the file on trial, until it is accepted
    FileNote fileNote_;
};

// Shows the passcode window modally (see frmPW), which takes the chosen file's note.
void ShowPasscodeWindow(std::shared_ptr<db::Database> chosenFile = nullptr, FileNote fileNote = {});
// The passcode window while it shows, or nullptr.
frmPW* PasscodeWindow();
