#pragma once

#include "model/gridclass.h"
#include "model/meshclass.h"

#include <array>
#include <initializer_list>
#include <memory>

// Small blocks for tests: vertices, cells and functions filled by hand; colours as bytes.
namespace BlockFixtures {

typedef std::array<int, 3> Rgb;
// True when every channel is within the tolerance.
bool near(const Rgb &a, const Rgb &b, int tolerance);

void setVertices(BasicClass &b, std::initializer_list<double> xyz);
// One vertex function per list, each with one value per vertex.
void setVertexFunctions(BasicClass &b, std::initializer_list<std::initializer_list<double>> f);
// The cells of one type: vertex indices, nodesOf(type) per cell.
void setCells(MeshClass &m, int type, std::initializer_list<int> vertices);
void setMaterials(MeshClass &m, int type, std::initializer_list<int> materials);

// An I x J x K grid spanning [lo, hi] on each axis.
std::unique_ptr<GridClass> makeGrid(int I, int J, int K, const double lo[3], const double hi[3]);
// The hexahedron of the box [lo, hi].
std::unique_ptr<MeshClass> makeHexahedron(const double lo[3], const double hi[3]);

} // namespace BlockFixtures
