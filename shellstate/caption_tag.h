#pragma once
// A control whose caption TranslateCaptions sets: its "Tag" property holds the text id.

#include <QString>

template <typename Control>
Control* Tagged(Control* control, int textId)
{
    control->setProperty("Tag", QString::number(textId));
    return control;
}
