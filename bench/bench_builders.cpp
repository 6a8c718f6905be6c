// Times the builders of new models on a 100 x 100 x 100 grid: the isosurfaces of a vertex
// function at five values and the smooth intersection by an oblique plane, with and without
// the skin of the kept part. Each is run three times; the best time is reported with the
// size of what was built. The builders compile display lists, so the program makes an
// OpenGL context current first (run it under a display, e.g. xvfb-run).

#include "bench/benchgrid.h"
#include "model/modelclass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGLWidget>
#include <QTextStream>

#include <functional>
#include <memory>

namespace {

QTextStream out(stdout);

// A grid of n^3 vertices over [-1, 1]^3 with f = x^2 + y^2 + z^2 and one cell function.
std::unique_ptr<ModelClass> makeGrid(int n)
{
    auto model = std::make_unique<ModelClass>();
    std::unique_ptr<GridClass> grid(radiusGrid(n));
    const size_t cells = size_t(n - 1) * (n - 1) * (n - 1);
    grid->countOfCF = 1;
    grid->cellFuncs.allocate(1);
    grid->cellFuncs[0].allocate(cells);
    for (size_t c = 0; c < cells; ++c)
        grid->cellFuncs[0][c] = double(c % 7);
    model->grids.push_back(std::move(grid));
    model->vertexFunctionNames << QStringLiteral("r2");
    model->cellFunctionNames << QStringLiteral("c");
    model->functionLocation = 1;
    model->name = QStringLiteral("bench");
    model->setListBase(1);
    model->prepareData();
    return model;
}

// Cells and vertices of a built model.
QString sizeOf(const ModelClass &model)
{
    long long cells = 0, vertices = 0;
    for (const auto &mesh : model.meshes) {
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            cells += mesh->cellCount[t];
        vertices += mesh->CountOfVertices;
    }
    return QStringLiteral("%1 meshes, %2 cells, %3 vertices")
        .arg(model.meshes.size())
        .arg(cells)
        .arg(vertices);
}

void measure(const QString &what, ModelClass &source,
             const std::function<int(ModelClass **result)> &build)
{
    double best = -1;
    QString built;
    for (int run = 0; run < 3; ++run) {
        ModelClass *result = nullptr;
        QElapsedTimer timer;
        timer.start();
        const int code = build(&result);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (code != 0) {
            out << what << ": code " << code << "\n";
            return;
        }
        if (best < 0 || ms < best)
            best = ms;
        built = sizeOf(*result);
        source.children.clear();
        delete result;
    }
    out << QStringLiteral("  %1 %2 ms  (%3)\n").arg(what, -44).arg(best, 9, 'f', 1).arg(built);
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QGLWidget gl;
    gl.resize(64, 64);
    gl.show();
    gl.makeCurrent();

    const int n = 100;
    QElapsedTimer timer;
    timer.start();
    auto source = makeGrid(n);
    out << QStringLiteral("grid %1 x %1 x %1 prepared in %2 ms\n").arg(n).arg(timer.elapsed());

    measure(QStringLiteral("isosurfaces, 5 values"), *source, [&](ModelClass **result) {
        float values[5] = {0.25f, 0.5f, 1, 1.5f, 2.5f};
        return source->buildIsosurfaces(values, 5, result, source.get(), 100);
    });
    const double point[3] = {0.1, -0.05, 0.2};
    const double normal[3] = {0.3, 0.2, 1};
    measure(QStringLiteral("smooth intersection, plane only"), *source, [&](ModelClass **result) {
        return source->setSmoothIntersection(point, normal, result, source.get(), 100, true);
    });
    measure(QStringLiteral("smooth intersection, plane and kept skin"), *source,
            [&](ModelClass **result) {
                return source->setSmoothIntersection(point, normal, result, source.get(), 100,
                                                     false);
            });
    measure(QStringLiteral("cube cut, cut cells included"), *source, [&](ModelClass **result) {
        return source->setCubesIntersection(false, point, normal, result, source.get(), 100, true,
                                            false);
    });
    return 0;
}
