/*
 * Loads fontconfig's default configuration through FcInit, which does nothing once one is loaded.
 */
#include "core/font_configuration.h"

#include <fontconfig/fontconfig.h>

void LoadFontConfiguration()
{
    FcInit();
}
