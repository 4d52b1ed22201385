/*
 * Reads the MMC number and index labels afresh on each call; text without a leading number counts
 * as 0.
 */
#include "sheetwin/edited_sheet.h"

#include "core/vb.h"

EditedSheet::~EditedSheet() = default;

std::int16_t EditedSheet::MmcNumber()
{
    return vb::CInt(vb::Val(txtMmc()));
}

std::int16_t EditedSheet::Index1()
{
    return vb::CInt(vb::Val(lblIndex1().Caption()));
}

std::int16_t EditedSheet::Index2()
{
    return vb::CInt(vb::Val(lblIndex2().Caption()));
}
