// Times the operations that sort, key and build in the real window, each with the redraw of
// its result, beside VTK's filters doing the same on the same data (bench/peer_operations.py,
// run between our rounds so the two alternate): the model information of 1,000,000 triangles,
// merging the vertices of the same triangles with three vertices of their own each, the
// surface and the merged vertices of 1,000,000 hexahedra, and an isosurface and a smooth plane
// cut of a grid of 100 x 100 x 100 vertices (970,299 cells). Prints the median of each.
//
// It also opens a file and counts the debug lines written while opening and during the
// operations: a release build writes none.
//
// Options (after -- of bench/run.sh): --rounds N (5), --no-peer, and operation names.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench/benchview.h"
#include "bench/benchgrid.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

QTextStream out(stdout);
int debugLines = 0;
// Whatever handler was installed before ours; non-debug messages go on to it, and it is put back
// just before main returns.
QtMessageHandler previousHandler = nullptr;

// Debug messages are counted and swallowed, never printed; other messages are forwarded only when
// there was a previous handler, and are dropped when it is null.
void countDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg)
        ++debugLines;
    else if (previousHandler)
        previousHandler(type, context, text);
}

// 500 x 1000 squares at two triangles each give the 1,000,000 triangles; HEX cubed gives 1,000,000
// hexahedra; GRID is the size handed to radiusGrid.
constexpr int ROWS = 500, COLS = 1000, HEX = 100, GRID = 100;
constexpr double SPLICE_TOLERANCE = 1e-6;
constexpr float ISO_VALUE = 0.5f;
constexpr double PLANE_POINT[3] = {0.1, -0.05, 0.2};
constexpr double PLANE_NORMAL[3] = {0.3, 0.2, 1};

// Heights come from the integer product mod 7, so z is one of 0, 0.1, ..., 0.6: for x = 3 and y =
// 4, 12 % 7 = 5 gives 0.5. The product is at most 1000 * 500, well inside int.
double sheetZ(int x, int y)
{
    return (x * y) % 7 * 0.1;
}

// ROWS x COLS squares, two triangles each; with ownCorners every triangle has three vertices
// of its own.
MeshClass *makeSheet(bool ownCorners)
{
    auto *m = new MeshClass;
    // nx and ny count vertices, not squares: 1001 by 501 for the shared-corner sheet.
    const int nx = COLS + 1, ny = ROWS + 1, triangles = 2 * ROWS * COLS;
    std::vector<int> ids;
    ids.reserve(size_t(3) * triangles);
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLS; ++x) {
            // a is the square's lower-left vertex, b the next in x, d the one above a, e above b.
            // The square is split along a–e into (a, b, e) and (a, e, d); for x = y = 0 these are
            // (0, 1, 1002) and (0, 1002, 1001).
            const int a = x + nx * y, b = a + 1, d = a + nx, e = d + 1;
            ids.insert(ids.end(), {a, b, e, a, e, d});
        }
    const auto put = [](double *p, int v) {
        // Decodes a shared-grid index with the row width COLS + 1: v = 1002 gives x = 1, y = 1.
        const int x = v % (COLS + 1), y = v / (COLS + 1);
        p[0] = x, p[1] = y, p[2] = sheetZ(x, y);
    };
    // With ownCorners there are 3,000,000 vertices, one per triangle corner. Each takes the
    // coordinates of the shared vertex it stands for, so corners that meet coincide exactly.
    m->CountOfVertices = ownCorners ? int(ids.size()) : nx * ny;
    m->vertices.allocate(size_t(3) * m->CountOfVertices);
    for (int v = 0; v < m->CountOfVertices; ++v)
        put(m->vertices.data() + 3 * size_t(v), ownCorners ? ids[size_t(v)] : v);
    // Renumbers the triangles so that triangle i uses vertices 3i, 3i + 1 and 3i + 2, matching the
    // order in which the vertices were written.
    if (ownCorners)
        for (size_t i = 0; i < ids.size(); ++i)
            ids[i] = int(i);
    // One index array per cell type; only the triangle array is filled.
    m->cellVertices.allocate(CELL_TYPE_COUNT);
    m->cellVertices[CELL_TRIANGLE].assign(ids.data(), ids.size());
    m->cellCount[CELL_TRIANGLE] = triangles;
    return m;
}

// HEX^3 unit hexahedra of one unstructured block.
MeshClass *makeHexahedra()
{
    auto *m = new MeshClass;
    // 101 vertices along each edge, 1,030,301 in all.
    const int n = HEX + 1;
    m->CountOfVertices = n * n * n;
    m->vertices.allocate(size_t(3) * m->CountOfVertices);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                double *p = m->vertices.data() + 3 * size_t(i + n * (j + n * k));
                p[0] = i, p[1] = j, p[2] = k;
            }
    m->cellVertices.allocate(CELL_TYPE_COUNT);
    HeapArray<int> &hex = m->cellVertices[CELL_HEXAHEDRON];
    hex.allocate(size_t(8) * HEX * HEX * HEX);
    int *c = hex.data();
    for (int k = 0; k < HEX; ++k)
        for (int j = 0; j < HEX; ++j)
            for (int i = 0; i < HEX; ++i) {
                // up steps one vertex in y and far one layer in k. The corners run around the
                // lower face (v, +x, +x+y, +y) and then around the same four one layer higher.
                const int v = i + n * (j + n * k), up = n, far = n * n;
                const int corners[8] = {v, v + 1, v + 1 + up, v + up,
                                        v + far, v + 1 + far, v + 1 + up + far, v + up + far};
                // std::copy returns the end of what it wrote, so c moves on by eight for the next
                // hexahedron.
                c = std::copy(corners, corners + 8, c);
            }
    m->cellCount[CELL_HEXAHEDRON] = HEX * HEX * HEX;
    return m;
}

// Puts a model built here on screen as a file's model would be.
ModelClass *show(GLWidget *view, const QString &name, MeshClass *mesh, GridClass *grid)
{
    auto *m = new ModelClass;
    m->name = name;
    if (mesh)
        m->meshes.emplace_back(mesh);
    if (grid) {
        m->grids.emplace_back(grid);
        // A grid model gets a single vertex function, "r2", and a functionLocation of 1.
        m->vertexFunctionNames << QStringLiteral("r2");
        m->functionLocation = 1;
    }
    benchview::showModel(view, m);
    return m;
}

// Makes `m` the only model shown and the current one.
void focus(GLWidget *view, ModelClass *m)
{
    // The loop starts at index 1, so the first model, the sheet file opened in main, keeps
    // whatever visibility it had; every later model except m is hidden.
    ModelListClass &list = view->modelList;
    for (int i = 1; i < list.count(); ++i)
        list.at(i)->setVisible(list.at(i) == m);
    list.setCurrentModel(m);
    view->updateGL();
}

// Removes every model after the first `keep`.
void dropAfter(GLWidget *view, int keep)
{
    ModelListClass &list = view->modelList;
    // keep must be at least 1, or setCurrent is given -1.
    while (list.count() > keep)
        list.remove(list.count() - 1);
    list.setCurrent(keep - 1);
}

// Appends a builder's result the way the panels do, and waits for the frame that shows it.
void appendResult(GLWidget *view, ModelClass *result, ModelClass *source)
{
    // The result takes the view's current display settings before it joins the list.
    result->drawAllPoints = view->settings.drawAllPoints;
    result->shade_type = view->settings.shade_type;
    result->func_isolines = view->settings.func_isolines;
    ModelListClass &list = view->modelList;
    list.append(result, source);
    view->applyColors();
    list.setCurrent(list.count() - 1);
    view->updateInterface();
    view->displayListCounter += 5 * result->blockCount();
    // As the panels end: the repaint they ask for, drawn when control returns to the event loop.
    const int frames = view->framesDrawn;
    view->update();
    QElapsedTimer waited;
    waited.start();
    // Polls events for up to 10 ms at a time. After 10 s it gives up and returns anyway, and the
    // operation's time then includes the whole wait.
    while (view->framesDrawn == frames && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Sums cellCount over every cell type of every mesh; a model holding only a grid gives 0.
long long cellsOf(const ModelClass *m)
{
    long long cells = 0;
    for (const auto &mesh : m->meshes)
        for (int t = 0; t < CELL_TYPE_COUNT; ++t)
            cells += mesh->cellCount[t];
    return cells;
}

// One round of the peer: "name ms" lines.
std::map<QString, double> runPeer(const QStringList &names, const QSize &size)
{
    std::map<QString, double> times;
    QProcess peer;
    // The peer's stderr passes through to ours; only its stdout is read back for the times.
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(VISTREL_BENCH_DIR "/peer_operations.py"),
                           QStringLiteral("--size=%1x%2").arg(size.width()).arg(size.height())}
                   + names);
    // Waits up to ten minutes. On a timeout or a non-zero exit the map comes back empty, so that
    // round adds no VTK times.
    if (!peer.waitForFinished(600000) || peer.exitCode() != 0) {
        out << "the VTK peer did not run\n";
        return times;
    }
    for (const QByteArray &line : peer.readAllStandardOutput().split('\n')) {
        // Any line that is not exactly "name ms" is skipped, such as the empty piece after the
        // final newline.
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 2)
            times[QString::fromLatin1(words[0])] = words[1].toDouble();
    }
    return times;
}

// Writes the sheet as an OFF file for the opening step.
bool writeSheetFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A tenth-size sheet keeps the file small: 101 x 51 = 5151 vertices and 2 * 100 * 50 = 10,000
    // triangles, giving the header line "5151 10000 0".
    const int nx = COLS / 10 + 1, ny = ROWS / 10 + 1;
    QByteArray text = "OFF\n" + QByteArray::number(nx * ny) + " "
                      + QByteArray::number(2 * (nx - 1) * (ny - 1)) + " 0\n";
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x)
            text += QByteArray::number(x) + " " + QByteArray::number(y) + " "
                    + QByteArray::number(sheetZ(x, y)) + "\n";
    for (int y = 0; y + 1 < ny; ++y)
        for (int x = 0; x + 1 < nx; ++x) {
            const int a = x + nx * y, b = a + 1, d = a + nx, e = d + 1;
            text += "3 " + QByteArray::number(a) + " " + QByteArray::number(b) + " "
                    + QByteArray::number(e) + "\n3 " + QByteArray::number(a) + " "
                    + QByteArray::number(e) + " " + QByteArray::number(d) + "\n";
        }
    // Counts as written only if the whole buffer went out in one write.
    return file.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initResources();
    int rounds = 5;
    bool peer = true;
    QStringList wanted;
    // Arguments after the program name. A count after --rounds that is not a number becomes 0 and
    // is raised to 1; every other argument is taken as an operation name, and a name that matches
    // no operation selects nothing.
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--no-peer"))
            peer = false;
        else
            wanted << args[i];
    }
    // Installed before the window exists, so debug lines written while building and opening it are
    // counted too.
    previousHandler = qInstallMessageHandler(countDebugLines);

    Vistrel win;
    win.resize(1024, 768);
    win.show();
    if (!QTest::qWaitForWindowExposed(&win)) {
        out << "no window\n";
        return 1;
    }
    GLWidget *view = win.ui.glWidget;

    // Opening a file counts for the quiet terminal too.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.off"));
    // Anything but 1 from openFileByPath ends the run.
    if (!writeSheetFile(path) || win.openFileByPath(path) != 1) {
        out << "the sheet file did not open\n";
        return 1;
    }

    ModelClass *sheet = show(view, QStringLiteral("sheet"), makeSheet(false), nullptr);
    ModelClass *hexes = show(view, QStringLiteral("hexahedra"), makeHexahedra(), nullptr);
    ModelClass *grid = show(view, QStringLiteral("grid"), nullptr, radiusGrid(GRID));
    // Models up to this count survive between operations; dropAfter removes whatever an operation
    // appended past them.
    const int kept = view->modelList.count();
    out << QStringLiteral("view %1 x %2; %3 rounds, alternated with the VTK peer\n")
               .arg(view->width()).arg(view->height()).arg(rounds);

    struct Operation {
        QString name;
        QString peer;   // VTK's filter
        std::function<QString()> run;   // times nothing itself; says what it built
    };
    const std::vector<Operation> operations = {
        {QStringLiteral("model_information"), QStringLiteral("vtkFeatureEdges + vtkCellSizeFilter"),
         [&] {
             QString title;
             const QString text = view->getModelInfo(title);
             view->updateGL();
             // Keeps the text from its second-to-last line on, joined into one line with "; ".
             return text.section(QLatin1Char('\n'), -2).replace(QLatin1Char('\n'), QLatin1String("; "));
         }},
        {QStringLiteral("merge_vertices"), QStringLiteral("vtkCleanPolyData"),
         [&] {
             // The context is made current before splice and the display-list rebuild below.
             view->makeCurrent();
             ModelClass *m = view->modelList.current();
             // Works on the current model, which the loop has just made a fresh "triangles" model.
             // The vertex count is read after the merge.
             m->splice(SPLICE_TOLERANCE);
             m->prepareData();
             m->rebuildColors = true;
             m->buildDisplayLists();
             view->updateGL();
             return QStringLiteral("%1 vertices").arg(m->meshes[0]->CountOfVertices);
         }},
        {QStringLiteral("surface_of_hexahedra"), QStringLiteral("vtkDataSetSurfaceFilter"),
         [&] {
             // Acts on the current model, the hexahedra; the count is read from whatever model is
             // current afterwards.
             view->actionCreateSurfaceOfModel();
             return QStringLiteral("%1 faces").arg(cellsOf(view->modelList.current()));
         }},
        {QStringLiteral("merged_vertices_of_hexahedra"), QString(),
         [&] {
             view->actionTopologyMergeVertices();
             return QStringLiteral("%1 cells").arg(cellsOf(view->modelList.current()));
         }},
        {QStringLiteral("isosurface"), QStringLiteral("vtkContourFilter"),
         [&] {
             float values[1] = {ISO_VALUE};
             ModelClass *r = nullptr;
             view->makeCurrent();
             // A non-zero return skips the append and reports "failed"; the time is still
             // recorded.
             if (grid->buildIsosurfaces(values, 1, &r, grid, view->displayListCounter) != 0)
                 return QStringLiteral("failed");
             appendResult(view, r, grid);
             return QStringLiteral("%1 polygons").arg(cellsOf(r));
         }},
        {QStringLiteral("smooth_plane_cut"), QStringLiteral("vtkCutter"),
         [&] {
             ModelClass *r = nullptr;
             view->makeCurrent();
             if (grid->setSmoothIntersection(PLANE_POINT, PLANE_NORMAL, &r, grid,
                                             view->displayListCounter, true) != 0)
                 return QStringLiteral("failed");
             appendResult(view, r, grid);
             return QStringLiteral("%1 polygons").arg(cellsOf(r));
         }},
    };

    std::map<QString, std::vector<double>> ours, theirs;
    std::map<QString, QString> built;
    QStringList peerNames;
    // The peer is asked only for the wanted operations that have a VTK filter.
    for (const Operation &op : operations)
        if ((wanted.isEmpty() || wanted.contains(op.name)) && !op.peer.isEmpty())
            peerNames << op.name;
    for (int round = 0; round < rounds; ++round) {
        for (const Operation &op : operations) {
            if (!wanted.isEmpty() && !wanted.contains(op.name))
                continue;
            // Surface and merge of hexahedra start from the hexahedra, the others from the grid;
            // merge_vertices and model_information override this below.
            ModelClass *source = op.name.startsWith(QLatin1String("surface"))
                                         || op.name.startsWith(QLatin1String("merged"))
                                     ? hexes
                                     : grid;
            if (op.name == QLatin1String("merge_vertices")) {
                // A new triangle model each round, because splice changes the one it works on;
                // dropAfter removes it afterwards.
                source = show(view, QStringLiteral("triangles"), makeSheet(true), nullptr);
                focus(view, source);
            } else {
                focus(view, op.name == QLatin1String("model_information") ? sheet : source);
            }
            // What the steps before it left to do is not its time.
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            // The time covers the build and the redraw that each run performs.
            built[op.name] = op.run();
            ours[op.name].push_back(timer.nsecsElapsed() / 1e6);
            dropAfter(view, kept);
            // focus hid the bench models, so all three are shown again for the next operation.
            for (ModelClass *m : {sheet, hexes, grid})
                m->setVisible(true);
        }
        // The peer runs once per round, after all of our operations, so the two take turns.
        if (peer && !peerNames.isEmpty())
            for (const auto &[name, ms] : runPeer(peerNames, view->size()))
                theirs[name].push_back(ms);
    }

    out << QStringLiteral("\n| operation | Vistrel | VTK | ratio | built |\n|---|---|---|---|---|\n");
    for (const Operation &op : operations) {
        if (!ours.count(op.name))
            continue;
        const double a = benchview::median(ours[op.name]);
        // -1 marks an operation with no VTK times. The ratio also needs b > 0, so a zero VTK
        // median prints "-" as well.
        const double b = theirs.count(op.name) ? benchview::median(theirs[op.name]) : -1;
        out << QStringLiteral("| %1 | %2 ms | %3 | %4 | %5 |\n")
                   .arg(op.name)
                   .arg(a, 0, 'f', 1)
                   .arg(b >= 0 ? QStringLiteral("%1 ms (%2)").arg(b, 0, 'f', 1).arg(op.peer)
                               : QStringLiteral("-"))
                   .arg(b > 0 ? QString::number(a / b, 'f', 2) : QStringLiteral("-"))
                   .arg(built[op.name]);
    }
    out << QStringLiteral("\ndebug lines written while opening and during the operations: %1\n")
               .arg(debugLines);
    out.flush();
    qInstallMessageHandler(previousHandler);
    return 0;
}
