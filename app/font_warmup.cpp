#include "app/font_warmup.h"

#include <QFontDatabase>

// Qt reads the list under its font lock: a window that needs a font first waits for the
// list here instead of reading it again.
FontListReadAhead::FontListReadAhead()
    : reader_([] { QFontDatabase::families(); })
{
}

FontListReadAhead::~FontListReadAhead()
{
    reader_.join();
}
