#pragma once
// Mouse-wheel support of the sheet windows: each wheel turn over a sheet's grid moves the
// current row of grdForm by ten rows (frmChild::MouseWheel), unless the command line holds
// "MOUSE_NO" (upper case, anywhere), which leaves the grids to scroll by themselves.

bool MouseWheelEnabled();
