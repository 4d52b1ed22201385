#pragma once
// The texts of lang_table in the current language: single texts, message prompts made of
// several, and the captions of a window's controls.

#include <QString>

#include <cstdint>
#include <initializer_list>

class QWidget;

// The text of a text id in the current language, trimmed; empty when there is none.
// Texts are read once per definitions database and language (the database is read-only
// while the program runs); failing to read lang_table reaches the caller.
QString LoadTitleString(std::int16_t textId);

// Forgets cached texts. Not needed when gdbSheetInfo or gnLanguage change.
void ClearTitleCache();

// The texts of the ids in the current language, one per line: the prompt of a message box
// made of several texts.
QString JoinedTexts(std::initializer_list<int> ids);

// Sets the caption of every control of the window whose "Tag" property holds a text id.
void TranslateCaptions(QWidget* window);
