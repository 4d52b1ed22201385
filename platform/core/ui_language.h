#pragma once
// Qt's own words (the buttons of message boxes, the file dialogs) and the locale of dates
// and numbers in the language the user chose.

namespace ui_language {

// Language index as in the language menu: 0 English, 1 Korean, 7 Italian, 8 Spanish,
// 10 Russian; any other index is English. Installs Qt's translation of the language and
// makes its locale the default one.
void apply(int languageIndex);

} // namespace ui_language
