#include "app/modal_guard.h"

#include "app/frmDispMsg.h"
#include "core/dialogs.h"
#include "db/read_transaction.h"

#include <QApplication>
#include <QEvent>

namespace {

void beforeModal()
{
    db::EndReadTransactions();
    const QStringList writing = db::FilesInWriteTransaction();
    if (!writing.isEmpty())
        PromptsInsideWriteTransactions() << writing.join(QStringLiteral(", "));
}

// A modal window that does not go through the prompt service (a dialog window's exec). The
// progress window is modal too, but only keeps input away while the work goes on.
class ModalWindowWatch : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked && !IsProgressWindow(QGuiApplication::modalWindow()))
            beforeModal();
        return false;
    }
};

}  // namespace

QStringList& PromptsInsideWriteTransactions()
{
    static QStringList prompts;
    return prompts;
}

void InstallModalGuard()
{
    dialogs::setBeforePrompt(beforeModal);
    static ModalWindowWatch* watch = nullptr;
    if (!watch) {
        watch = new ModalWindowWatch;
        qApp->installEventFilter(watch);
    }
}
