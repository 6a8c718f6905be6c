#pragma once

// The keyword line the OFF writer starts with for a first mesh of `extraCount` values after
// the coordinates of each vertex: "OFF" for none, "NOFF" for a colour of three or four,
// "COFF" for any other number (which the reader keeps whole).
const char *offKeyword(int extraCount);
