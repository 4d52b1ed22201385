/*
 * Both texts are looked up at each call, so the question follows the current language.
 */
#include "shellstate/save_question.h"

#include "core/dialogs.h"
#include "shellstate/text_lookup.h"

int AskSaveQuestion()
{
    return dialogs::msgBox(LoadTitleString(kSaveQuestion), dialogs::YesNoCancel | dialogs::Question,
                           LoadTitleString(kSaveQuestionTitle));
}
