/*
 * Replaces CR LF pairs before lone CRs, so no pair becomes two feeds.
 */
#include "grid/cell_text.h"

namespace grid {

QString CellTextAsDrawn(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

} // namespace grid
