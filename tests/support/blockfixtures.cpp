/*
 * Fills geometry blocks by hand for small tests: vertex coordinates, per-vertex function values,
 * per-type cell connectivity and materials, a regular grid or a single box cell. It also compares
 * colours channel by channel.
 */
#include "tests/support/blockfixtures.h"

#include <cstdlib>

namespace BlockFixtures {

bool near(const Rgb &a, const Rgb &b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

void setVertices(BasicClass &b, std::initializer_list<double> xyz)
{
    // The count is the number of whole triples; any leftover values are copied but not counted.
    b.CountOfVertices = int(xyz.size() / 3);
    b.vertices.assign(xyz.begin(), xyz.size());
}

void setVertexFunctions(BasicClass &b, std::initializer_list<std::initializer_list<double>> f)
{
    b.CountOfFunctions = int(f.size());
    // Both tables get one entry per function, but only the value entries are filled.
    b.vertFuncs.allocate(f.size());
    b.vertFuncFlags.allocate(f.size());
    size_t i = 0;
    for (const auto &values : f)
        b.vertFuncs[i++].assign(values.begin(), values.size());
}

void setCells(MeshClass &m, int type, std::initializer_list<int> vertices)
{
    // The per-type table is allocated on first use, so calls for different types fill the same
    // table.
    if (!m.cellVertices)
        m.cellVertices.allocate(CELL_TYPE_COUNT);
    m.cellVertices[size_t(type)].assign(vertices.begin(), vertices.size());
    // Integer division: a list that is not a whole number of cells leaves its extra indices
    // uncounted.
    m.cellCount[type] = int(vertices.size()) / nodesOf(type);
}

void setMaterials(MeshClass &m, int type, std::initializer_list<int> materials)
{
    if (!m.cellMaterials)
        m.cellMaterials.allocate(CELL_TYPE_COUNT);
    m.cellMaterials[size_t(type)].assign(materials.begin(), materials.size());
}

std::unique_ptr<GridClass> makeGrid(int I, int J, int K, const double lo[3], const double hi[3])
{
    auto g = std::make_unique<GridClass>();
    g->I = I;
    g->J = J;
    g->K = K;
    g->CountOfVertices = I * J * K;
    g->vertices.allocate(size_t(3 * I * J * K));
    const int n[3] = {I, J, K};
    for (int k = 0; k < K; ++k)
        for (int j = 0; j < J; ++j)
            for (int i = 0; i < I; ++i) {
                const int idx[3] = {i, j, k};
                double *p = g->vertices.data() + 3 * g->vertexIndex(i, j, k);
                for (int a = 0; a < 3; ++a)
                    p[a] = n[a] > 1 ? lo[a] + (hi[a] - lo[a]) * idx[a] / (n[a] - 1) : lo[a];
            }
    return g;
}

std::unique_ptr<MeshClass> makeHexahedron(const double lo[3], const double hi[3])
{
    auto m = std::make_unique<MeshClass>();
    // Corners 0-3 on the bottom face counter-clockwise, 4-7 above them.
    setVertices(*m, {lo[0], lo[1], lo[2], hi[0], lo[1], lo[2], hi[0], hi[1], lo[2],
                     lo[0], hi[1], lo[2], lo[0], lo[1], hi[2], hi[0], lo[1], hi[2],
                     hi[0], hi[1], hi[2], lo[0], hi[1], hi[2]});
    setCells(*m, 108, {0, 1, 2, 3, 4, 5, 6, 7});
    return m;
}

} // namespace BlockFixtures
