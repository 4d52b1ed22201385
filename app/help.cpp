/*
 * Shows a help topic in a single reusable, non-modal window. ShowHelp checks the file, finds or
 * creates the window through the shared slot, has it load and scroll, and only then brings it to
 * the front.
 */
#include "app/help.h"

#include "app/derEdevud.h"
#include "app/text_ids.h"
#include "core/dialogs.h"
#include "core/in_front.h"
#include "core/paths.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QPointer<frmHelp>& helpSlot()
{
    // The window deletes itself on close; the QPointer then turns null, so the next ShowHelp
    // builds a new one instead of using a dangling pointer.
    static QPointer<frmHelp> window;
    return window;
}

} // namespace

QString HelpFilePath()
{
    return programDir() + (gnLanguage == 1 ? QStringLiteral("/help/Help_kor.hlp") : QStringLiteral("/help/Help_eng.hlp"));
}

void ShowHelp(const QString& helpFile, int context)
{
    // Checked before the window is touched, so a help window already open keeps its topic.
    if (!QFileInfo(helpFile).isFile()) {
        dialogs::msgBox(LoadTitleString(kTextHelpFileMissing) + QLatin1Char('\n') + helpFile,
                        dialogs::OKOnly | dialogs::Exclamation);
        return;
    }
    frmHelp* window = helpSlot();
    if (!window) {
        window = new frmHelp;
        window->setAttribute(Qt::WA_DeleteOnClose);
        helpSlot() = window;
    }
    window->showTopic(helpFile, context);
    ShowInFront(window);
}

frmHelp* HelpWindow()
{
    return helpSlot().data();
}

frmHelp::frmHelp(QWidget* parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(LoadTitleString(kTextHelpCaption));
    txtTopic = new QTextBrowser(this);
    txtTopic->setOpenLinks(true);
    txtTopic->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtTopic);
    resize(720, 560);
}

void frmHelp::showTopic(const QString& helpFile, int context)
{
    // Compared by path: another topic of the same file only scrolls, without parsing the HTML
    // again.
    if (helpFile != file_) {
        QFile file(helpFile);
        if (file.open(QIODevice::ReadOnly))
            txtTopic->setHtml(QString::fromUtf8(file.readAll()));
        file_ = helpFile;
    }
    context_ = context;
    // Context 12 goes to the anchor "mmc12"; 0 or a negative number goes to "contents".
    if (context > 0)
        txtTopic->scrollToAnchor(QStringLiteral("mmc%1").arg(context));
    else
        txtTopic->scrollToAnchor(QStringLiteral("contents"));
}
