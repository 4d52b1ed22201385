#pragma once
// How a sheet's texts (mmc_text, by text id) title its columns. The layout builder writes them
// into the grid; the help lists them as the sheet's columns.

#include <cstdint>

enum class HeaderScheme {
    TwoLineTitles,   // texts 2c and 2c + 1: the two lines of column c's one heading cell
    TwoHeaderRows,   // text 2c + r: row r of column c's heading
    RunningNumber,   // one text a fixed cell, across the fixed rows, then down the fixed columns
};

inline HeaderScheme HeaderSchemeOf(std::int16_t mmc)
{
    switch (mmc) {
    case 110: case 300: case 400: case 425: case 430: case 502: case 503: case 615: case 4251:
        return HeaderScheme::TwoLineTitles;
    case 607: case 997:
        return HeaderScheme::TwoHeaderRows;
    default:
        return HeaderScheme::RunningNumber;
    }
}

// Text ids from here on are the sheet's other captions (its selectors), never column headings.
constexpr int kFirstCaptionTextId = 300;
