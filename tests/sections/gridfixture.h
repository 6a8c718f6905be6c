#pragma once

#include "model/modelclass.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Models of one structured grid for the builder tests.
namespace GridFixture {

using Field = std::function<double(double x, double y, double z)>;
using Named = std::pair<QString, Field>;

// An I x J x K grid from lo to hi on each axis (vertices evenly spaced), with vertex functions
// of the vertex position and cell functions of the cell centre; the model is named "grid",
// read from "grid.dat", coloured by its first vertex function and prepared.
inline std::unique_ptr<ModelClass> gridModel(int I, int J, int K, const double lo[3],
                                             const double hi[3],
                                             const std::vector<Named> &vertexFunctions,
                                             const std::vector<Named> &cellFunctions = {})
{
    auto model = std::make_unique<ModelClass>();
    auto grid = std::make_unique<GridClass>();
    grid->I = I;
    grid->J = J;
    grid->K = K;
    grid->CountOfVertices = I * J * K;
    grid->vertices.allocate(size_t(3) * I * J * K);
    const int dims[3] = {I, J, K};
    auto coord = [&](int axis, double index) {
        return dims[axis] > 1 ? lo[axis] + (hi[axis] - lo[axis]) * index / (dims[axis] - 1)
                              : lo[axis];
    };
    grid->CountOfFunctions = int(vertexFunctions.size());
    grid->vertFuncs.allocate(vertexFunctions.size());
    grid->vertFuncFlags.allocate(vertexFunctions.size());
    for (size_t f = 0; f < vertexFunctions.size(); ++f)
        grid->vertFuncs[f].allocate(size_t(I) * J * K);
    for (int k = 0; k < K; ++k)
        for (int j = 0; j < J; ++j)
            for (int i = 0; i < I; ++i) {
                const int v = grid->vertexIndex(i, j, k);
                const double p[3] = {coord(0, i), coord(1, j), coord(2, k)};
                for (int a = 0; a < 3; ++a)
                    grid->vertices[3 * size_t(v) + a] = p[a];
                for (size_t f = 0; f < vertexFunctions.size(); ++f)
                    grid->vertFuncs[f][v] = vertexFunctions[f].second(p[0], p[1], p[2]);
            }
    if (!cellFunctions.empty()) {
        const size_t cells = size_t(I - 1) * (J - 1) * (K - 1);
        grid->countOfCF = int(cellFunctions.size());
        grid->cellFuncs.allocate(cellFunctions.size());
        for (size_t f = 0; f < cellFunctions.size(); ++f) {
            grid->cellFuncs[f].allocate(cells);
            for (int k = 0; k + 1 < K; ++k)
                for (int j = 0; j + 1 < J; ++j)
                    for (int i = 0; i + 1 < I; ++i)
                        grid->cellFuncs[f][grid->cellIndex(i, j, k)] = cellFunctions[f].second(
                            coord(0, i + 0.5), coord(1, j + 0.5), coord(2, k + 0.5));
        }
    }
    for (const Named &f : vertexFunctions)
        model->vertexFunctionNames << f.first;
    for (const Named &f : cellFunctions)
        model->cellFunctionNames << f.first;
    model->grids.push_back(std::move(grid));
    model->name = QStringLiteral("grid");
    model->fileName = QStringLiteral("grid.dat");
    model->functionLocation = 1;
    model->currentFunction = 0;
    model->setListBase(1);
    model->prepareData();
    return model;
}

inline std::unique_ptr<ModelClass> cube(int n, double lo, double hi,
                                        const std::vector<Named> &vertexFunctions,
                                        const std::vector<Named> &cellFunctions = {})
{
    const double l[3] = {lo, lo, lo};
    const double h[3] = {hi, hi, hi};
    return gridModel(n, n, n, l, h, vertexFunctions, cellFunctions);
}

// Area of the polygon of mesh cell `cell` of type `type` (3 or 4 corners), and the z component
// of its normal (p1 - p0) x (p2 - p1).
inline double polygonArea(const MeshClass &mesh, int type, int cell, double *normalZ = nullptr)
{
    const int *ids = mesh.cellVertices[type].data() + size_t(cell) * type;
    auto p = [&](int c, int a) { return mesh.vertices[3 * size_t(ids[c]) + a]; };
    double n[3] = {0, 0, 0};
    for (int c = 1; c + 1 < type; ++c) {
        const double u[3] = {p(c, 0) - p(0, 0), p(c, 1) - p(0, 1), p(c, 2) - p(0, 2)};
        const double w[3] = {p(c + 1, 0) - p(0, 0), p(c + 1, 1) - p(0, 1), p(c + 1, 2) - p(0, 2)};
        n[0] += u[1] * w[2] - u[2] * w[1];
        n[1] += u[2] * w[0] - u[0] * w[2];
        n[2] += u[0] * w[1] - u[1] * w[0];
    }
    if (normalZ)
        *normalZ = (p(1, 0) - p(0, 0)) * (p(2, 1) - p(1, 1)) - (p(1, 1) - p(0, 1)) * (p(2, 0) - p(1, 0));
    return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// Total area of a mesh's triangles and quadrilaterals.
inline double surfaceArea(const MeshClass &mesh)
{
    double area = 0;
    for (int type : {3, 4})
        for (int c = 0; c < mesh.cellCount[type]; ++c)
            area += polygonArea(mesh, type, c);
    return area;
}

} // namespace GridFixture
