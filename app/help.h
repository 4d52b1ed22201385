#pragma once
// The help files: HTML of our own under the program folder's "help" folder, one topic per
// MMC with the MMC number as its context, shown in the program's help window.

#include <QDialog>

class QTextBrowser;

// "help/Help_kor.hlp" under the program folder for Korean, "help/Help_eng.hlp" otherwise.
QString HelpFilePath();

// Shows the file at the topic of `context` (an MMC number; 0 the contents). A missing file
// is reported in a message box.
void ShowHelp(const QString& helpFile, int context);

class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    // Loads the file (again when it changed) and scrolls to the topic.
    void showTopic(const QString& helpFile, int context);
    QString currentFile() const { return file_; }
    int currentContext() const { return context_; }

    QTextBrowser* txtTopic = nullptr;

private:
    QString file_;
    int context_ = 0;
};

// The help window once shown, or nullptr.
frmHelp* HelpWindow();
