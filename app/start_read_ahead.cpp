#include "app/start_read_ahead.h"

#include "app/toolbar_picture.h"
#include "db/file_seal.h"

#include <QFontDatabase>

#include <mutex>

namespace {

// The seal read ahead, taken once: a later opening of the definitions reads the file again.
struct SealAhead {
    std::mutex lock;
    QString path;
    std::future<bool> holds;
};

SealAhead& sealAhead()
{
    static SealAhead ahead;
    return ahead;
}

std::shared_future<QStringList>& fontListAhead()
{
    static std::shared_future<QStringList> listed;
    return listed;
}

} // namespace

StartReadAhead::StartReadAhead(const QString& definitionsPath, std::future<void> fontConfiguration)
{
    std::promise<bool> seal;
    {
        const std::lock_guard<std::mutex> guard(sealAhead().lock);
        sealAhead().path = definitionsPath;
        sealAhead().holds = seal.get_future();
    }
    std::promise<QStringList> fontList;
    fontListAhead() = fontList.get_future().share();
    reader_ = std::thread([seal = std::move(seal), definitionsPath, fontConfiguration = std::move(fontConfiguration),
                           fontList = std::move(fontList)]() mutable {
        seal.set_value(db::sealHolds(definitionsPath));
        if (fontConfiguration.valid())
            fontConfiguration.wait();
        fontList.set_value(QFontDatabase::families());
        ReadToolbarImagesAhead();
    });
}

StartReadAhead::~StartReadAhead()
{
    reader_.join();
    fontListAhead() = {};
    const std::lock_guard<std::mutex> guard(sealAhead().lock);
    sealAhead().path.clear();
    sealAhead().holds = {};
}

bool DefinitionsSealHolds(const QString& path)
{
    std::future<bool> ahead;
    {
        const std::lock_guard<std::mutex> guard(sealAhead().lock);
        if (sealAhead().holds.valid() && sealAhead().path == path)
            ahead = std::move(sealAhead().holds);
    }
    return ahead.valid() ? ahead.get() : db::sealHolds(path);
}

void AwaitFontListReadAhead()
{
    if (fontListAhead().valid())
        fontListAhead().wait();
}

QStringList FontFamiliesReadAhead()
{
    const std::shared_future<QStringList>& listed = fontListAhead();
    if (!listed.valid() || listed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return {};
    return listed.get();
}
