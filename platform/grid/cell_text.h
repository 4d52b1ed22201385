#pragma once

#include <QString>

namespace grid {

// A cell's text as its grid draws it: a line break of any kind as a line feed.
QString CellTextAsDrawn(QString text);

} // namespace grid
