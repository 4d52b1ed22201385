#pragma once
// The dial number plan of a new configuration file: one record of table 724 per port that the
// port definitions offer for the current country, system id and version, station numbers
// empty for the user to fill in.

#include "db/db.h"

// Adds the records to table 724 of `work` (what it holds stays). The ranges of port_info
// (system kind 1) in the order of their first port; a range of named ports (device 209) takes
// its ports from the applicable item_info rows of MMC 724 (start + id, id 0-200), any other
// range every port from start to end. Port 143 then becomes the internal music source.
// Raises on a failed read or write; an empty selection adds nothing.
void InitialDialNumberPlan(db::Database& work);
