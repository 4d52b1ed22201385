/*
 * Holds the single definition of the list declared extern elsewhere.
 */
#include "app/menu_items.h"

std::vector<TMenuItem> gaMenuItems;
