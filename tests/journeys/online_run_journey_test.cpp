#include "journey.h"
