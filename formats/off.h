#pragma once

// The keyword line the OFF writer starts with for a first mesh of `extraCount` values after
// the coordinates of each vertex: "OFF" for none, "NOFF" for a colour of three or four,
// "COFF" for any other number (which the reader keeps whole) and for three or four whose
// first value is the mesh's first vertex function, as a COFF file reads.
const char *offKeyword(int extraCount, bool firstValueIsFunction = false);
