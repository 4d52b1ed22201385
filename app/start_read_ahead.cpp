#include "app/start_read_ahead.h"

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

} // namespace

StartReadAhead::StartReadAhead(const QString& definitionsPath)
{
    std::promise<bool> seal;
    {
        const std::lock_guard<std::mutex> guard(sealAhead().lock);
        sealAhead().path = definitionsPath;
        sealAhead().holds = seal.get_future();
    }
    // Qt reads the font list under its font lock: a window that needs a font first waits for
    // the list here instead of reading it again.
    reader_ = std::thread([seal = std::move(seal), definitionsPath]() mutable {
        seal.set_value(db::sealHolds(definitionsPath));
        QFontDatabase::families();
    });
}

StartReadAhead::~StartReadAhead()
{
    reader_.join();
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
