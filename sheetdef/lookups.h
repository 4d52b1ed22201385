#pragma once
// Text, code and station lookups over the definitions and configuration databases.

#include "db/db.h"

#include <QString>
#include <cstdint>

// The text of a text id in the current language, trimmed; empty when there is none.
QString LoadTitleString(std::int16_t textId);

// Forgets cached texts (after the definitions database or the language changes).
void ClearTitleCache();
