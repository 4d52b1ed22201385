#pragma once
// The changes of each configuration version from 1.01 on, made in a configuration file one
// version at a time, each writing its block into the conversion log. A step raises on any
// failure; its block then has its heading but no item lines.

#include "db/db.h"

#include <cstdint>

// Versions 1.01 to 1.09, 1.10 to 1.19, and every other version (none of them changes anything).
void UpgradeSteps101To109(db::Database& file, std::int16_t version);
void UpgradeSteps110To119(db::Database& file, std::int16_t version);
void UpgradeStepsFrom120(db::Database& file, std::int16_t version);
