#include "app/start_read_ahead.h"

#include "app/start_picture.h"
#include "app/toolbar_picture.h"
#include "core/background_thread.h"
#include "core/font_configuration.h"
#include "core/regular_file.h"
#include "db/db.h"
#include "db/file_seal.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QThread>

#include <mutex>

namespace {

// What is read ahead of one file, each taken once: a later opening reads the file again.
struct FileAhead {
    std::mutex lock;
    QString path;
    std::future<bool> sealHolds;
    std::future<std::shared_ptr<db::Database>> opened;   // null: no regular file when looked at
};

FileAhead& definitionsAhead()
{
    static FileAhead ahead;
    return ahead;
}

std::shared_future<QStringList>& fontListAhead()
{
    static std::shared_future<QStringList> listed;
    return listed;
}

std::shared_future<QImage>& pictureAhead()
{
    static std::shared_future<QImage> drawn;
    return drawn;
}

template <typename T>
std::future<T> takeAhead(const QString& path, std::future<T> FileAhead::*which)
{
    const std::lock_guard<std::mutex> guard(definitionsAhead().lock);
    if (definitionsAhead().path != path)
        return {};
    return std::move(definitionsAhead().*which);
}

void openAhead(std::promise<std::shared_ptr<db::Database>>& opened, const QString& path)
{
    try {
        opened.set_value(IsRegularFile(path) ? db::Database::open(path) : nullptr);
    } catch (...) {
        opened.set_exception(std::current_exception());
    }
}

} // namespace

StartReadAhead::StartReadAhead(const QString& definitionsPath)
{
    // Qt takes for its main thread the first thread that asks for its thread data; the reader's
    // first file would, on a busy machine, and the QApplication would then run on a thread Qt
    // does not take for the main one (its boxes took no keys).
    QThread::currentThread();
    std::promise<bool> seal;
    std::promise<std::shared_ptr<db::Database>> opened;
    {
        const std::lock_guard<std::mutex> guard(definitionsAhead().lock);
        definitionsAhead().path = definitionsPath;
        definitionsAhead().sealHolds = seal.get_future();
        definitionsAhead().opened = opened.get_future();
    }
    std::promise<QStringList> fontList;
    fontListAhead() = fontList.get_future().share();
    std::promise<QImage> picture;
    pictureAhead() = picture.get_future().share();
    reader_ = std::thread([seal = std::move(seal), opened = std::move(opened), definitionsPath,
                           application = application_.get_future(), fontList = std::move(fontList),
                           picture = std::move(picture)]() mutable {
        RunThisThreadInTheBackground();
        seal.set_value(db::sealHolds(definitionsPath));
        openAhead(opened, definitionsPath);
        LoadFontConfiguration();
        if (!application.get()) {
            fontList.set_value({});
            picture.set_value({});
            return;
        }
        const QStringList families = QFontDatabase::families();
        fontList.set_value(families);
        // The picture's name, in the application's font, has Qt sort that font's fallbacks.
        picture.set_value(StartPictureImage(QGuiApplication::font(), families));
        ReadToolbarImagesAhead();
    });
    if (QCoreApplication::instance())
        applicationMade();
}

StartReadAhead::~StartReadAhead()
{
    finish();
}

void StartReadAhead::applicationMade()
{
    if (std::exchange(applicationTold_, true))
        return;
    application_.set_value(true);
}

void StartReadAhead::finish()
{
    if (!reader_.joinable())
        return;
    if (!std::exchange(applicationTold_, true))
        application_.set_value(false);
    reader_.join();
    fontListAhead() = {};
    pictureAhead() = {};
    const std::lock_guard<std::mutex> guard(definitionsAhead().lock);
    definitionsAhead().path.clear();
    definitionsAhead().sealHolds = {};
    definitionsAhead().opened = {};
}

bool DefinitionsSealHolds(const QString& path)
{
    std::future<bool> ahead = takeAhead(path, &FileAhead::sealHolds);
    return ahead.valid() ? ahead.get() : db::sealHolds(path);
}

std::shared_ptr<db::Database> OpenStartDefinitions(const QString& path)
{
    std::future<std::shared_ptr<db::Database>> ahead = takeAhead(path, &FileAhead::opened);
    std::shared_ptr<db::Database> opened = ahead.valid() ? ahead.get() : nullptr;
    return opened ? opened : db::Database::open(path);
}

void AwaitFontListReadAhead()
{
    if (fontListAhead().valid())
        fontListAhead().wait();
}

QImage StartPictureDrawnAhead()
{
    const std::shared_future<QImage> drawn = pictureAhead();
    return drawn.valid() ? drawn.get() : QImage();
}
