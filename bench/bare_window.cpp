// The floor under the program's start: a bare Qt main window in a new process, which says
// "shown" once it has painted and ends. bench_startup times it beside the program's own start.
// With `--on-display` it is maximised as the program's main window is and stays: bench_display
// watches its drawing from outside.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>

#include <cstdio>
#include <cstring>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !said_) {
            said_ = true;
            std::printf("shown\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool said_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QMainWindow window;
    FirstPaint paint;
    if (argc == 2 && std::strcmp(argv[1], "--on-display") == 0) {
        window.setGeometry(window.screen()->availableGeometry());
        window.showMaximized();
    } else {
        window.installEventFilter(&paint);
        window.resize(800, 600);
        window.show();
    }
    return app.exec();
}
