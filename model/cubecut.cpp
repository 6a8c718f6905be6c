#include "model/builderoutput.h"
#include "model/displaysettings.h"
#include "model/modelclass.h"
#include "model/tetracut.h"

#include <QDebug>

#include <algorithm>
#include <memory>

namespace {

// Corner offsets (a, b, c) of the four corners of each of a cell's six faces: k + 1, k,
// i + 1, i, j + 1, j.
const int FACE_CORNERS[6][4][3] = {
    {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
    {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}},
    {{1, 0, 1}, {1, 1, 1}, {1, 1, 0}, {1, 0, 0}},
    {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}},
    {{0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}},
    {{1, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}},
};

// Corner offsets of a kept cell in the vertex order of a hexahedron.
const int HEXAHEDRON_CORNERS[8][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
                                      {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};

// Cells of a grid as (I-1)(J-1)(K-1); a grid with an axis of one vertex has none to cut.
size_t cutCellCount(const GridClass &grid)
{
    if (grid.I < 2 || grid.J < 2 || grid.K < 2)
        return 0;
    return size_t(grid.I - 1) * size_t(grid.J - 1) * size_t(grid.K - 1);
}

// Allocates the marks and fills them a row of cells (j, k) at a time, row(j, k, marks of
// the row) telling whether it set some mark of 0 or more; the rows are taken in chunks of k
// layers, on several threads for a big grid. True when some mark is 0 or more.
template <class Row>
bool markRows(const GridClass &grid, HeapArray<int> &marks, Row row)
{
    if (!marks.allocate(cutCellCount(grid)))
        return false;
    if (marks.size() == 0)
        return false;
    const int layers = grid.K - 1;
    const int chunks = BuilderChunks::countFor(layers, marks.size());
    std::vector<char> any(size_t(chunks), 0);
    BuilderChunks::run(chunks, layers, [&](int chunk, int from, int to) {
        bool found = false;
        for (int k = from; k < to; ++k)
            for (int j = 0; j + 1 < grid.J; ++j)
                found = row(j, k, marks.data() + grid.cellIndex(0, j, k)) || found;
        any[size_t(chunk)] = found;
        return true;
    });
    return std::find(any.begin(), any.end(), 1) != any.end();
}

// Sets each cell's mark to mark(i, j, k); true when some mark is 0 or more.
template <class Mark>
bool markCells(const GridClass &grid, HeapArray<int> &marks, Mark mark)
{
    return markRows(grid, marks, [&](int j, int k, int *row) {
        bool found = false;
        for (int i = 0; i + 1 < grid.I; ++i) {
            row[i] = mark(i, j, k);
            found = found || row[i] >= 0;
        }
        return found;
    });
}

// Marks cells by the sides (-1, 0, 1) of their eight corners, each vertex's side computed
// once: mark(above, below, on) from the corner counts.
template <class Side, class Mark>
bool markCellsBySides(const GridClass &grid, HeapArray<int> &marks, Side side, Mark mark)
{
    // Each vertex counts 1 above or 16 below, so that a sum of corners holds both counts.
    HeapArray<unsigned char> sides;
    const int count = std::max(grid.CountOfVertices, 0);
    if (!sides.allocateUninitialised(size_t(count))) {
        marks.clear();
        return false;
    }
    // Chunks of whole runs of vertices.
    constexpr int RUN = 1 << 14;
    const int runs = (count + RUN - 1) / RUN;
    BuilderChunks::run(BuilderChunks::countFor(runs, size_t(count)), runs, [&](int, int from, int to) {
        const int end = int(std::min<long long>(static_cast<long long>(to) * RUN, count));
        for (int v = from * RUN; v < end; ++v) {
            const int s = side(v);
            sides[size_t(v)] = static_cast<unsigned char>(s > 0 ? 1 : s < 0 ? 16 : 0);
        }
        return true;
    });
    return markRows(grid, marks, [&](int j, int k, int *row) {
        // The four vertices (i, j, k), (i, j + 1, k), (i, j, k + 1), (i, j + 1, k + 1) of each
        // i summed once: a cell's corners are the sums of its two ends.
        const unsigned char *s = sides.data();
        const unsigned char *a = s + grid.vertexIndex(0, j, k);
        const unsigned char *b = s + grid.vertexIndex(0, j + 1, k);
        const unsigned char *c = s + grid.vertexIndex(0, j, k + 1);
        const unsigned char *d = s + grid.vertexIndex(0, j + 1, k + 1);
        int low = a[0] + b[0] + c[0] + d[0];
        bool found = false;
        for (int i = 0; i + 1 < grid.I; ++i) {
            const int high = a[i + 1] + b[i + 1] + c[i + 1] + d[i + 1];
            const int corners = low + high;
            low = high;
            const int above = corners & 15, below = corners >> 4;
            row[i] = mark(above, below, 8 - above - below);
            found = found || row[i] >= 0;
        }
        return found;
    });
}

// The cells of one grid with a mark of at least `threshold` as hexahedra of a new mesh,
// corners shared; false when memory ran out.
bool keepGridCells(const GridClass &grid, const HeapArray<int> &marks, int threshold, int n,
                   int m, ModelClass &result)
{
    BuilderOutput out;
    HeapArray<int> newId;
    HeapArray<float> record;
    HeapArray<double> cellValues;
    if (!out.start(n, m, {CELL_HEXAHEDRON}, 1000, 1000, marks.size())
        || !newId.allocate(size_t(grid.CountOfVertices)) || !record.allocate(size_t(3 + n))
        || !cellValues.allocate(size_t(m)))
        return false;
    std::fill(newId.begin(), newId.end(), -1);

    for (int i = 0; i + 1 < grid.I; ++i)
        for (int j = 0; j + 1 < grid.J; ++j)
            for (int k = 0; k + 1 < grid.K; ++k) {
                const int cell = grid.cellIndex(i, j, k);
                if (marks[size_t(cell)] < threshold)
                    continue;
                for (int f = 0; f < m; ++f)
                    cellValues[f] = grid.cellFuncs[f][cell];
                int ids[8];
                for (int c = 0; c < 8; ++c) {
                    const int v = grid.vertexIndex(i + HEXAHEDRON_CORNERS[c][0],
                                                   j + HEXAHEDRON_CORNERS[c][1],
                                                   k + HEXAHEDRON_CORNERS[c][2]);
                    if (newId[v] < 0) {
                        gridVertexRecord(grid, v, n, record.data());
                        newId[v] = out.addVertex(record.data());
                        if (newId[v] < 0)
                            return false;
                    }
                    ids[c] = newId[v];
                }
                if (!out.addCell(CELL_HEXAHEDRON, ids, cellValues.data()))
                    return false;
            }
    return out.addMeshTo(result, grid);
}

} // namespace

bool GridClass::classifyCellsByPlane(const double point[3], const double normal[3],
                                     HeapArray<int> &marks, bool keepPositive) const
{
    auto side = [&](int v) {
        const double *x = vertices.data() + 3 * size_t(v);
        return TetraCut::sideOf(float((x[0] - point[0]) * normal[0] + (x[1] - point[1]) * normal[1]
                                      + (x[2] - point[2]) * normal[2]));
    };
    return markCellsBySides(*this, marks, side, [&](int above, int below, int on) {
        const int kept = keepPositive ? above : below;
        const int other = keepPositive ? below : above;
        if (kept == 8)
            return 2;
        if (other == 8)
            return -1;
        return other == 0 && on > 0 && kept > 0 ? 1 : 0;
    });
}

bool GridClass::classifyCellsByRange(int function, float lower, float upper,
                                     HeapArray<int> &marks, int location) const
{
    const bool byVertex = location == 1;
    const bool present = function >= 0
        && (byVertex ? function < CountOfFunctions && vertFuncs
                     : function < countOfCF && cellFuncs);
    return markCells(*this, marks, [&](int i, int j, int k) {
        if (!present)
            return 0;
        if (!byVertex) {
            const double v = cellFuncs[function][cellIndex(i, j, k)];
            return lower <= v && v <= upper ? 1 : 0;
        }
        for (const auto &c : HEXAHEDRON_CORNERS) {
            const float v = float(vertFuncs[function][vertexIndex(i + c[0], j + c[1], k + c[2])]);
            if (!(lower <= v && v <= upper))
                return 0;
        }
        return 1;
    });
}

bool GridClass::classifyCellsByValue(int function, float value, HeapArray<int> &marks) const
{
    auto side = [&](int v) { return TetraCut::sideOf(double(float(vertFuncs[function][v])) - value); };
    return markCellsBySides(*this, marks, side, [](int above, int below, int on) {
        return on > 0 ? 0 : above == 8 ? 1 : below == 8 ? -1 : 0;
    });
}

void GridClass::getCellFaces(int i, int j, int k, int corners[24], float *centre,
                             float *faceCentres, int n) const
{
    const int stride = 3 + n;
    // Average of the record values over `count` corners, summed in double.
    auto average = [&](const int *ids, int count, float *out) {
        for (int a = 0; a < stride; ++a) {
            double sum = 0;
            for (int c = 0; c < count; ++c)
                sum += a < 3 ? vertices[3 * size_t(ids[c]) + a] : vertFuncs[a - 3][ids[c]];
            out[a] = float(sum * (count == 8 ? 0.125 : 0.25));
        }
    };
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 4; ++c) {
            const int *o = FACE_CORNERS[f][c];
            corners[4 * f + c] = vertexIndex(i + o[0], j + o[1], k + o[2]);
        }
    int cube[8];
    for (int c = 0; c < 8; ++c) {
        const int *o = HEXAHEDRON_CORNERS[c];
        cube[c] = vertexIndex(i + o[0], j + o[1], k + o[2]);
    }
    average(cube, 8, centre);
    for (int f = 0; f < 6; ++f)
        average(corners + 4 * f, 4, faceCentres + f * stride);
}

void ModelClass::copyMeshAttributes(BasicClass *destination, const BasicClass *source)
{
    destination->name = source->name;
    destination->zoneNumber = source->zoneNumber;
    destination->vertexExtraCount = source->vertexExtraCount;
    copyDisplaySettings(*source, *destination);
    for (int a = 0; a < 3; ++a) {
        destination->bboxMin[a] = source->bboxMin[a];
        destination->bboxMax[a] = source->bboxMax[a];
        destination->halfExtent[a] = source->halfExtent[a];
        destination->centroid[a] = source->centroid[a];
    }
    destination->radius = source->radius;
    destination->size = source->size;
    destination->vertFuncMin.clear();
    destination->vertFuncMax.clear();
    const size_t count = size_t(std::max(destination->CountOfFunctions, 0));
    if (count > 0 && destination->vertFuncMin.allocate(count)
        && destination->vertFuncMax.allocate(count)) {
        for (size_t f = 0; f < count && f < source->vertFuncMin.size()
                           && f < source->vertFuncMax.size();
             ++f) {
            destination->vertFuncMin[f] = source->vertFuncMin[f];
            destination->vertFuncMax[f] = source->vertFuncMax[f];
        }
    }
}

int ModelClass::initResultModel(ModelClass *result, ModelClass *source, int listBase,
                                int facesMode)
{
    result->name = source->name;
    result->currentFunction = source->currentFunction;
    if (!result->transformShared)
        delete result->transform;
    result->transform = source->transform;
    // The flag travels with the pointer, so that a result given up from here on never
    // deletes its source's transform.
    result->transformShared = true;
    copyDisplaySettings(*source, *result);
    for (auto &mesh : result->meshes)
        mesh->facesMode = facesMode;
    for (auto &grid : result->grids)
        grid->facesMode = facesMode;
    if (facesMode == 6) {
        result->vertexFunctionNames.clear();
        result->cellFunctionNames.clear();
    } else {
        result->vertexFunctionNames = source->vertexFunctionNames;
        result->cellFunctionNames = source->cellFunctionNames;
    }
    result->maxI = source->maxI;
    result->maxJ = source->maxJ;
    result->maxK = source->maxK;
    result->setListBase(listBase);
    const int code = result->prepareData();
    if (code != 0)
        return code;
    result->radius = getFullRadius();
    std::copy(center, center + 3, result->center);
    result->functionLocation = source->functionLocation;
    result->parent = this;
    children.append(result);
    result->clipPlane->fitToBox(result->bboxMin, result->bboxMax);
    result->clipPlane->copyTransform(*result->transform);
    result->rebuildColors = true;
    result->clearPlanes();
    result->buildDisplayLists();
    return 0;
}

int ModelClass::setCubesIntersection(bool byRange, const double point[3], const double normal[3],
                                     ModelClass **result, ModelClass *source, int listCounter,
                                     bool include, bool keepPositive)
{
    qDebug() << "--setCubesIntersection";
    *result = nullptr;
    if (!byRange && isZeroVector(normal))
        return -1;
    const int threshold = include ? 0 : 1;
    auto built = std::make_unique<ModelClass>();
    const int n = vertexFunctionNames.size();
    const int m = cellFunctionNames.size();

    for (auto &grid : grids) {
        HeapArray<int> marks;
        const bool any = byRange
            ? grid->classifyCellsByRange(currentFunction, float(point[0]), float(point[1]), marks,
                                         functionLocation)
            : grid->classifyCellsByPlane(point, normal, marks, keepPositive);
        if (!marks)
            return 1;
        if (any && !keepGridCells(*grid, marks, threshold, n, m, *built))
            return 1;
    }
    if (built->meshes.empty())
        return -1;

    auto fixed = [](double v) { return QString::number(v, 'f', 2); };
    built->fileName = QStringLiteral("Intersect p:(") + fixed(point[0]) + "," + fixed(point[1])
        + "," + fixed(point[2]) + ") n:(" + fixed(normal[0]) + "," + fixed(normal[1]) + ","
        + fixed(normal[2]) + ") " + source->fileName;
    if (initResultModel(built.get(), source, listCounter, source->facesMode) != 0)
        return 1;
    built->name = QStringLiteral("Intersect ") + source->name;
    *result = built.release();
    return 0;
}
