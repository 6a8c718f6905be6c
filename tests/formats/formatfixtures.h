#pragma once

// Models in the shapes that real files have, for the format tests.

#include <QByteArray>

namespace FormatFixtures {

// A regular dodecahedron of 12 pentagons over 20 vertices, as an OFF file.
inline QByteArray dodecahedronOff()
{
    return QByteArray(
    "OFF\n20 12 30\n"
    "-1 -1 -1\n"
    "-1 -1 1\n"
    "-1 1 -1\n"
    "-1 1 1\n"
    "1 -1 -1\n"
    "1 -1 1\n"
    "1 1 -1\n"
    "1 1 1\n"
    "0 -0.618034 -1.61803\n"
    "-0.618034 -1.61803 0\n"
    "-1.61803 0 -0.618034\n"
    "0 -0.618034 1.61803\n"
    "-0.618034 1.61803 0\n"
    "-1.61803 0 0.618034\n"
    "0 0.618034 -1.61803\n"
    "0.618034 -1.61803 0\n"
    "1.61803 0 -0.618034\n"
    "0 0.618034 1.61803\n"
    "0.618034 1.61803 0\n"
    "1.61803 0 0.618034\n"
    "5 15 9 0 8 4\n"
    "5 13 10 0 9 1\n"
    "5 14 8 0 10 2\n"
    "5 5 11 1 9 15\n"
    "5 3 12 2 10 13\n"
    "5 3 13 1 11 17\n"
    "5 6 14 2 12 18\n"
    "5 5 15 4 16 19\n"
    "5 6 16 4 8 14\n"
    "5 18 12 3 17 7\n"
    "5 19 16 6 18 7\n"
    "5 17 11 5 19 7\n");
}

} // namespace FormatFixtures
