#include "model/modelclass.h"
#include "model/viewsettings.h"
#include "view/render/colormap.h"

#include "tests/render/glfeedback.h"
#include "tests/support/blockfixtures.h"
#include "tests/support/failingallocation.h"
#include "tests/support/testsupport.h"

#include <QGLWidget>
#include <QtTest>

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>

using namespace BlockFixtures;

namespace {

const int SIDE = 128;
const Rgb CLEAR = {25, 51, 76};

// The shared test context, enlarged; the tests draw into its back buffer and read it back.
QGLWidget *view = nullptr;

// The unit cube around the origin with the vertex function x.
std::unique_ptr<MeshClass> makeCube()
{
    const double lo[3] = {-0.5, -0.5, -0.5}, hi[3] = {0.5, 0.5, 0.5};
    auto cube = makeHexahedron(lo, hi);
    HeapArray<double> x;
    x.allocate(8);
    for (int v = 0; v < 8; ++v)
        x[size_t(v)] = cube->vertices[size_t(3 * v)];
    cube->CountOfFunctions = 1;
    cube->vertFuncs.allocate(1);
    cube->vertFuncs[0] = std::move(x);
    return cube;
}

void addCube(ModelClass &model, int listBase, const QStringList &names = QStringList{"x"})
{
    model.meshes.push_back(makeCube());
    model.vertexFunctionNames = names;
    model.functionLocation = 1;
    model.listBase = listBase;
    QCOMPARE(model.prepareData(), 0);
    model.rebuildColors = true;
}

// Orthographic -1..1 view along -z, lit (as the view is) by a white light from the viewer,
// without ambient light.
void beginFrame()
{
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glViewport(0, 0, SIDE, SIDE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(CLEAR[0] / 255.0f + 0.001f, CLEAR[1] / 255.0f + 0.001f,
                 CLEAR[2] / 255.0f + 0.001f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    const float none[4] = {0, 0, 0, 1};
    const float fromViewer[4] = {0, 0, 1, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_POSITION, fromViewer);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

Rgb pixel(int x, int y)
{
    glFinish();
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgb{p[0], p[1], p[2]};
}

QByteArray text(const Rgb &c)
{
    return QByteArray::number(c[0]) + ", " + QByteArray::number(c[1]) + ", "
           + QByteArray::number(c[2]);
}

Rgb bytes(const float rgba[4])
{
    return Rgb{int(rgba[0] * 255), int(rgba[1] * 255), int(rgba[2] * 255)};
}

// Everything `draw` sends down the pipeline in feedback mode, with colours and texture
// coordinates: points, lines and polygons in order, as the feedback buffer holds them.
template <class Draw>
std::vector<GLfloat> feedbackOf(Draw &&draw)
{
    std::vector<GLfloat> buffer(1 << 18);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int values = glRenderMode(GL_RENDER);
    buffer.resize(size_t(std::max(values, 0)));
    return buffer;
}

// The number of feedback tokens of one kind (a value that could also be a coordinate counts
// too, which is enough to tell a drawing with lines from one without).
int tokens(const std::vector<GLfloat> &feedback, GLfloat token)
{
    return int(std::count(feedback.begin(), feedback.end(), token));
}

// Selects every cell of the mesh and builds its selected faces.
void selectAllCells(MeshClass &m)
{
    m.cellSelected.clear();
    QVERIFY(m.cellSelected.allocate(CELL_TYPE_COUNT));
    for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
        QVERIFY(m.cellSelected[t].allocate(size_t(std::max(m.cellCount[t], 0))));
        std::fill(m.cellSelected[t].begin(), m.cellSelected[t].end(), 1);
    }
    QCOMPARE(m.buildSelectedFaces(), 0);
    QCOMPARE(m.buildSelectedFaceBuffers(), 0);
}

// Draws from vertex buffers from the given number of corners on, until destroyed.
struct FaceBufferCorners {
    explicit FaceBufferCorners(int corners) { BasicClass::faceBufferCorners = corners; }
    ~FaceBufferCorners() { BasicClass::faceBufferCorners = saved; }
    int saved = BasicClass::faceBufferCorners;
};

} // namespace

Q_DECLARE_METATYPE(Rgb)

class TestDrawing : public QObject
{
    Q_OBJECT
    ColorMapClass colorMap;
    ViewSettings settings;
    int nextBase = 100;

    // Fresh display-list names for each model (the program never reuses names either).
    int takeBase(int blocks)
    {
        const int base = nextBase;
        nextBase += 5 * blocks;
        return base;
    }

    // Draws the model over the whole test viewport, turned and scaled, in an orthographic
    // box of +-`box`.
    void drawTurned(ModelClass &model, double box, float scale)
    {
        glViewport(0, 0, SIDE, SIDE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-box, box, -box, box, -2 * box, 2 * box);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(35, 0, 1, 0);
        glRotatef(25, 1, 0, 0);
        glScalef(scale, scale, scale);
        model.drawModel(colorMap, false, settings);
    }

private slots:
    void initTestCase()
    {
        view = TestSupport::glWidget();
        view->resize(SIDE, SIDE);
        view->makeCurrent();
        QVERIFY(view->isValid());
        colorMap.build(settings.isoline_V, false);
        colorMap.upload();
    }

    void init() { view->makeCurrent(); }

    void faceColours_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("function");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Rgb>("left");
        QTest::addColumn<Rgb>("right");
        const BasicClass block;
        const Rgb front = bytes(block.frontFacesColor);
        const Rgb single = {204, 51, 102};
        const QStringList x = {"x"}, xy = {"x", "y"};
        QTest::newRow("normal") << 1 << 0 << x << front << front;
        QTest::newRow("front and back") << 2 << 0 << x << front << front;
        QTest::newRow("single colour") << 3 << 0 << x << single << single;
        QTest::newRow("function bands") << 5 << 0 << x << Rgb{0, 0, 229} << Rgb{229, 0, 0};
        QTest::newRow("function mode without a function") << 5 << -1 << x << front << front;
        QTest::newRow("function beyond the names") << 5 << 3 << x << front << front;
        QTest::newRow("function the block lacks") << 5 << 1 << xy << front << front;
        QTest::newRow("no faces") << 0 << 0 << x << CLEAR << CLEAR;
    }

    // The cube covers pixels 32..96 of each axis; its front face is lit straight on.
    void faceColours()
    {
        QFETCH(int, mode);
        QFETCH(int, function);
        QFETCH(QStringList, names);
        QFETCH(Rgb, left);
        QFETCH(Rgb, right);
        ModelClass model;
        addCube(model, takeBase(1), names);
        const float single[4] = {0.8f, 0.2f, 0.4f, 1};
        std::copy(single, single + 4, model.meshes[0]->singleColor);
        model.currentFunction = function;
        model.setViewFaces(mode);
        model.buildDisplayLists();
        beginFrame();
        model.drawModel(colorMap, false, settings);

        // The first and the last colour band lie 1/18 of the face in from its sides.
        const Rgb l = pixel(35, SIDE / 2), r = pixel(92, SIDE / 2), c = pixel(SIDE / 2, SIDE / 2);
        QVERIFY2(near(l, left, 8), text(l));
        QVERIFY2(near(r, right, 8), text(r));
        if (left == right)
            QVERIFY2(near(c, left, 3), text(c));
        for (const auto &corner : {std::make_pair(2, 2), std::make_pair(SIDE - 3, SIDE - 3),
                                   std::make_pair(2, SIDE - 3)})
            QVERIFY2(near(pixel(corner.first, corner.second), CLEAR, 1),
                     text(pixel(corner.first, corner.second)));
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    void displayListsOfShownBlocks()
    {
        ModelClass model;
        const int base = takeBase(2);
        model.meshes.push_back(makeCube());
        model.meshes.push_back(makeCube());
        model.meshes[0]->zoneNumber = 1;
        model.meshes[1]->zoneNumber = 2;
        model.listBase = base;
        QCOMPARE(model.prepareData(), 0);
        model.rebuildColors = true;
        model.setViewPoint(true);
        model.setViewEdges(1);
        model.setViewColorLines(true);
        for (auto &mesh : model.meshes) {
            mesh->selectedFaceVertexCount = 3;
            mesh->selectedFaceVertices.allocate(9);
            mesh->isolinePointCount = 2;
            mesh->isolinePoints.allocate(6);
        }
        auto lists = [&](int block) {
            int n = 0;
            for (int i = 0; i < 5; ++i)
                n += glIsList(GLuint(base + 5 * block + i)) ? 1 : 0;
            return n;
        };

        model.shownZones = QList<int>{2};
        model.buildDisplayLists();
        QCOMPARE(lists(0), 0);
        QCOMPARE(lists(1), 5);

        glDeleteLists(GLuint(base), 10);
        model.shownZones.clear();
        model.buildDisplayLists();
        QCOMPARE(lists(0) + lists(1), 0);

        // A model's only block is shown whatever the zones say.
        model.meshes.pop_back();
        model.buildDisplayLists();
        QCOMPARE(lists(0), 5);
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    // The faces' list is compiled from the faces in batches, so the triangles' corners and
    // normals never exist whole beside it. Whatever the batch size, with function colours
    // and flat or smooth normals, the list draws what one draw of the whole arrays draws,
    // corner for corner and pixel for pixel. Coordinates made for picking go again once the
    // lists are compiled, and a compile without a rebuild (edges switched on) fans the same
    // triangles again.
    void facesListIsFannedInBatches_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("batch");
        QTest::newRow("flat, one batch") << false << 1000;
        QTest::newRow("flat, batches of 5") << false << 5;
        QTest::newRow("smooth, batches of 5") << true << 5;
        QTest::newRow("smooth, batches of 1") << true << 1;
    }
    void facesListIsFannedInBatches()
    {
        QFETCH(bool, smooth);
        QFETCH(int, batch);
        ModelClass model;
        addCube(model, takeBase(1));
        model.shade_type = smooth;
        model.currentFunction = 0;
        model.setViewFaces(5);
        MeshClass &cube = *model.meshes[0];
        const auto picture = [&] {
            beginFrame();
            glRotatef(35, 0, 1, 0);
            glRotatef(25, 1, 0, 0);
            glScalef(0.6f, 0.6f, 0.6f);
            model.drawModel(colorMap, false, settings);
            glFinish();
            QImage image(SIDE, SIDE, QImage::Format_RGBA8888);
            glReadPixels(0, 0, SIDE, SIDE, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
            return image;
        };
        const GLuint faces = GLuint(cube.listBase + 2);
        const auto listCorners = [&] {
            return drawnPolygonCorners([&] {
                glRotatef(35, 0, 1, 0);
                glScalef(50, 50, 50);
                glCallList(faces);
            });
        };

        const int savedBatch = MeshClass::triangleBatchSize;
        MeshClass::triangleBatchSize = batch;
        model.buildDisplayLists();
        MeshClass::triangleBatchSize = savedBatch;
        QVERIFY(!cube.triangleVertices && !cube.triangleNormals);
        QCOMPARE(cube.triangleVertexCount, 36);
        QVERIFY(cube.texCoords && glIsList(faces));
        const QImage fanned = picture();
        const auto fannedCorners = listCorners();
        QCOMPARE(int(fannedCorners.size()), 36);

        // The same list compiled from the whole arrays.
        QCOMPARE(cube.restoreTriangleNormals(), 0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glNewList(faces, GL_COMPILE);
        glTexCoordPointer(1, GL_FLOAT, 0, cube.texCoords.data());
        glVertexPointer(3, GL_FLOAT, 0, cube.triangleVertices.data());
        glNormalPointer(GL_FLOAT, 0, cube.triangleNormals.data());
        glDrawArrays(GL_TRIANGLES, 0, cube.triangleVertexCount);
        glEndList();
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        const QImage whole = picture();
        QCOMPARE(listCorners(), fannedCorners);
        QVERIFY(fanned == whole);
        int lit = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                lit += fanned.pixel(x, y) != fanned.pixel(0, 0);
        QVERIFY(lit > 1000);

        // Picking's coordinates are dropped by the next compile, which fans the same corners.
        QCOMPARE(cube.restoreTriangleVertices(), 0);
        model.setViewEdges(1);
        model.rebuildColors = false;
        model.buildDisplayLists();
        QVERIFY(!cube.triangleVertices && !cube.triangleNormals);
        QVERIFY(glIsList(GLuint(cube.listBase + 1)));
        QCOMPARE(listCorners(), fannedCorners);
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    // The triangles of a batch are fanned in parts on several threads: whatever the batch
    // and part sizes, and across faces of three to six corners that a batch or part boundary
    // splits, the batches come in order, each of the batch size but the last, and together
    // hold the corners and the flat or smooth normals the whole arrays hold; the triangles
    // written whole in place are the same.
    void fannedBatchesFollowTheWholeArrays_data()
    {
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("batch");
        QTest::addColumn<int>("part");
        QTest::newRow("flat, batches of 1") << false << 1 << 1;
        QTest::newRow("flat, batches of 7 in parts of 1") << false << 7 << 1;
        QTest::newRow("flat, batches of 7 in parts of 3") << false << 7 << 3;
        QTest::newRow("flat, one batch in parts of 1") << false << 1000 << 1;
        QTest::newRow("smooth, one batch in parts of 5") << true << 1000 << 5;
        QTest::newRow("smooth, batches of 2 on one thread") << true << 2 << 1000;
    }
    void fannedBatchesFollowTheWholeArrays()
    {
        QFETCH(bool, smooth);
        QFETCH(int, batch);
        QFETCH(int, part);
        // A wavy sheet of 8 x 6 vertices with polygons of 3 to 6 corners along its rows.
        MeshClass mesh;
        const int nx = 8, ny = 6;
        HeapArray<double> xyz;
        QVERIFY(xyz.allocate(size_t(3 * nx * ny)));
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                double *p = xyz.data() + 3 * size_t(i + nx * j);
                p[0] = i;
                p[1] = j;
                p[2] = 0.3 * std::sin(1.7 * i) * std::cos(1.3 * j);
            }
        mesh.CountOfVertices = nx * ny;
        mesh.vertices = std::move(xyz);
        QVERIFY(mesh.cellVertices.allocate(CELL_TYPE_COUNT));
        for (int n = 3; n <= 6; ++n) {
            // Polygons of n corners between rows n - 3 and n - 2: the upper part of their
            // corners along the lower row, the rest back along the row above.
            std::vector<int> corners;
            const int j = n - 3, low = (n + 1) / 2, high = n - low;
            for (int i = 0; i + low <= nx; i += low - 1) {
                for (int c = 0; c < low; ++c)
                    corners.push_back(i + c + nx * j);
                for (int c = high - 1; c >= 0; --c)
                    corners.push_back(i + c + nx * (j + 1));
            }
            mesh.cellVertices[n].assign(corners.data(), corners.size());
            mesh.cellCount[n] = int(corners.size()) / n;
        }
        QCOMPARE(mesh.prepareData(), 0);
        QCOMPARE(mesh.buildVisibleFaces({}), 0);
        QCOMPARE(mesh.buildFaceBuffers(0, 0, 0, smooth, 0), 0);
        QVERIFY(mesh.fansTriangles());
        const int corners = mesh.triangleVertexCount;
        QVERIFY(corners >= 3 * 40);

        std::vector<float> fannedCorners, fannedNormals;
        std::vector<std::pair<int, int>> batches;
        const int savedBatch = MeshClass::triangleBatchSize;
        const int savedPart = MeshClass::fanPartTriangles;
        MeshClass::triangleBatchSize = batch;
        MeshClass::fanPartTriangles = part;
        const int code = mesh.fanTriangleBatches([&](const float *v, const float *n, int first,
                                                     int count) {
            batches.emplace_back(first, count);
            fannedCorners.insert(fannedCorners.end(), v, v + 3 * size_t(count));
            fannedNormals.insert(fannedNormals.end(), n, n + 3 * size_t(count));
        });
        MeshClass::triangleBatchSize = savedBatch;
        MeshClass::fanPartTriangles = savedPart;
        QCOMPARE(code, 0);
        std::vector<std::pair<int, int>> expected;
        for (int first = 0; first < corners; first += 3 * batch)
            expected.emplace_back(first, std::min(3 * batch, corners - first));
        QCOMPARE(batches, expected);

        // Written whole in place, as into a mapped vertex buffer: the same arrays.
        std::vector<float> writtenCorners(3 * size_t(corners)), writtenNormals(3 * size_t(corners));
        MeshClass::fanPartTriangles = part;
        QCOMPARE(mesh.fanTrianglesInto(writtenCorners.data(), writtenNormals.data()), 0);
        MeshClass::fanPartTriangles = savedPart;
        QCOMPARE(writtenCorners, fannedCorners);
        QCOMPARE(writtenNormals, fannedNormals);

        QCOMPARE(mesh.restoreTriangleNormals(), 0);
        const float *v = mesh.triangleVertices.data(), *n = mesh.triangleNormals.data();
        QCOMPARE(fannedCorners, std::vector<float>(v, v + 3 * size_t(corners)));
        QCOMPARE(fannedNormals, std::vector<float>(n, n + 3 * size_t(corners)));
    }

    // Big blocks draw their faces and their selection from vertex buffers instead of lists
    // +2 and +3: in every colouring the same corners, normals' light, colours and texture
    // coordinates reach the pipeline, and the same pixels the screen.
    void facesFromVertexBuffers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<bool>("override");
        QTest::newRow("normal, flat") << 1 << false << false;
        QTest::newRow("normal, smooth") << 1 << true << false;
        QTest::newRow("front and back") << 2 << false << false;
        QTest::newRow("materials") << 4 << false << false;
        QTest::newRow("function") << 5 << true << false;
        QTest::newRow("override colour") << 5 << false << true;
    }
    void facesFromVertexBuffers()
    {
        QFETCH(int, mode);
        QFETCH(bool, smooth);
        QFETCH(bool, override);
        ModelClass model;
        addCube(model, takeBase(1));
        MeshClass &cube = *model.meshes[0];
        setMaterials(cube, CELL_HEXAHEDRON, {3});
        cube.facesMode = mode;
        model.materialsPresent = QList<int>{3};
        QCOMPARE(model.prepareData(), 0);
        model.shade_type = smooth;
        model.currentFunction = 0;
        model.setViewFaces(mode);
        if (override)
            model.meshes[0]->overrideColor[1] = 0.5f;
        selectAllCells(cube);
        const auto draw = [&] { drawTurned(model, 1, 0.6f); };
        const auto picture = [&] {
            beginFrame();
            draw();
            glFinish();
            QImage image(SIDE, SIDE, QImage::Format_RGBA8888);
            glReadPixels(0, 0, SIDE, SIDE, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
            return image;
        };

        std::vector<GLfloat> listed;
        QImage fromLists;
        {
            FaceBufferCorners lists(INT_MAX);
            model.buildDisplayLists();
            QVERIFY(glIsList(GLuint(cube.listBase + 2)) && glIsList(GLuint(cube.listBase + 3)));
            QCOMPARE(cube.faceBuffer.name, 0u);
            // The picture first: its frame sets up the lights the feedback is lit by.
            fromLists = picture();
            listed = feedbackOf(draw);
        }
        FaceBufferCorners buffers(0);
        model.buildDisplayLists();
        QVERIFY(cube.faceBuffer.name != 0 && cube.selectedFaceBuffer.name != 0);
        QVERIFY(!glIsList(GLuint(cube.listBase + 2)) && !glIsList(GLuint(cube.listBase + 3)));
        QCOMPARE(cube.faceBuffer.vertexCount, 36);
        QCOMPARE(cube.selectedFaceBuffer.vertexCount, 36);
        QVERIFY(tokens(listed, GL_POLYGON_TOKEN) >= 2 * 12);
        QCOMPARE(feedbackOf(draw), listed);
        QVERIFY(picture() == fromLists);

        // A rebuild of the same faces keeps the buffer; one without buffers frees it.
        const unsigned name = cube.faceBuffer.name;
        model.buildDisplayLists();
        QCOMPARE(cube.faceBuffer.name, name);
        QCOMPARE(feedbackOf(draw), listed);
        {
            FaceBufferCorners lists(INT_MAX);
            model.buildDisplayLists();
            QCOMPARE(cube.faceBuffer.name, 0u);
            QCOMPARE(cube.selectedFaceBuffer.name, 0u);
            QCOMPARE(feedbackOf(draw), listed);
        }
        cube.clearSelectedFaces();
        QCOMPARE(cube.selectedFaceBuffer.name, 0u);
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    // A change of the selection, or new isolines, recompiles only the list it changes: what
    // is drawn then equals what a whole rebuild of the model's lists draws.
    void partialRebuildsDrawAsWholeRebuilds_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("buffers");
        for (bool buffers : {false, true}) {
            const char *from = buffers ? ", vertex buffers" : ", lists";
            QTest::newRow(qPrintable(QStringLiteral("selection") + from))
                << QStringLiteral("selection") << buffers;
            QTest::newRow(qPrintable(QStringLiteral("selection cleared") + from))
                << QStringLiteral("selection cleared") << buffers;
            QTest::newRow(qPrintable(QStringLiteral("isolines") + from))
                << QStringLiteral("isolines") << buffers;
        }
    }
    void partialRebuildsDrawAsWholeRebuilds()
    {
        QFETCH(QString, change);
        QFETCH(bool, buffers);
        FaceBufferCorners corners(buffers ? 0 : INT_MAX);
        ModelClass model;
        addCube(model, takeBase(2));
        // A second block, a cube beside the first, that the change leaves alone.
        model.meshes.push_back(makeCube());
        MeshClass &second = *model.meshes[1];
        for (int v = 0; v < second.CountOfVertices; ++v)
            second.vertices[size_t(3 * v)] += 1.5;
        model.shownZones = QList<int>{0};
        QCOMPARE(model.prepareData(), 0);
        model.currentFunction = 0;
        model.setViewFaces(5);
        if (change == QLatin1String("selection cleared"))
            selectAllCells(*model.meshes[0]);
        model.buildDisplayLists();
        const auto draw = [&] { drawTurned(model, 3, 1); };
        const std::vector<GLfloat> before = feedbackOf(draw);

        if (change == QLatin1String("selection")) {
            selectAllCells(*model.meshes[0]);
            model.compileSelectionLists();
        } else if (change == QLatin1String("selection cleared")) {
            model.meshes[0]->cellSelected.clear();
            model.meshes[0]->clearSelectedFaces();
            model.compileSelectionLists();
        } else {
            model.setViewColorLines(true);
            colorMap.count = 4;
            model.generateLines(colorMap);
            QVERIFY(model.meshes[0]->isolinePointCount > 0);
            model.compileIsolineLists();
            // What picking or isolines made for a moment is not kept.
            QVERIFY(!model.meshes[0]->triangleVertices);
        }
        const std::vector<GLfloat> partial = feedbackOf(draw);
        QVERIFY(partial != before);
        if (change == QLatin1String("isolines"))
            QVERIFY(tokens(partial, GL_LINE_TOKEN) > tokens(before, GL_LINE_TOKEN));
        model.rebuildColors = true;
        model.buildDisplayLists();
        QCOMPARE(partial, feedbackOf(draw));
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Without memory for a batch no triangle is left: no faces' list, no count without its
    // arrays.
    void faceBatchWithoutMemory()
    {
        ModelClass model;
        addCube(model, takeBase(1));
        model.buildDisplayLists();
        MeshClass &cube = *model.meshes[0];
        QVERIFY(glIsList(GLuint(cube.listBase + 2)));
        model.rebuildColors = false;
        TestSupport::failAllocationsFrom(1);
        model.buildDisplayLists();
        TestSupport::failAllocationsFrom(std::numeric_limits<size_t>::max());
        QCOMPARE(cube.triangleVertexCount, 0);
        QVERIFY(!cube.pickTable);
        QVERIFY(!glIsList(GLuint(cube.listBase + 2)));
        beginFrame();
        model.drawModel(colorMap, false, settings);
        QVERIFY2(near(pixel(SIDE / 2, SIDE / 2), CLEAR, 1), text(pixel(SIDE / 2, SIDE / 2)));
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Counts whose arrays are gone draw nothing instead of reading freed memory.
    void countsWithoutArrays()
    {
        ModelClass model;
        addCube(model, takeBase(2));
        model.grids.push_back(std::make_unique<GridClass>());
        model.grids[0]->listBase = model.listBase + 5;
        model.setViewPoint(true);
        model.setViewEdges(1);
        model.setViewColorLines(true);
        model.setViewFaces(5);
        model.shownZones = QList<int>{0};
        model.buildDisplayLists();
        model.rebuildColors = false;
        model.forEachBlock([](BasicClass &b) {
            b.edgeLinePoints.clear();
            b.edgeLinePointCount = 40;
            b.selectedFaceVertexCount = 9;
            b.isolinePointCount = 4;
            b.viewPoints.clear();
            b.viewPointCount = 8;
            b.borderEdgeCount = 6;
            b.texCoords.clear();
        });
        model.grids[0]->triangleVertexCount = 36;
        model.buildDisplayLists();
        beginFrame();
        model.drawModel(colorMap, false, settings);
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
        const Rgb c = pixel(SIDE / 2, SIDE / 2);
        QVERIFY2(near(c, bytes(model.meshes[0]->frontFacesColor), 3), text(c));
    }

    // Without stereo buffers each eye's pass draws into the back buffer.
    void stereoFallsBackToTheBackBuffer_data()
    {
        QTest::addColumn<bool>("ortho");
        QTest::addColumn<bool>("invert");
        QTest::newRow("ortho") << true << false;
        QTest::newRow("ortho, inverted") << true << true;
        QTest::newRow("frustum") << false << false;
    }

    void stereoFallsBackToTheBackBuffer()
    {
        QFETCH(bool, ortho);
        QFETCH(bool, invert);
        GLboolean stereo = GL_TRUE;
        glGetBooleanv(GL_STEREO, &stereo);
        if (stereo)
            QSKIP("this display has stereo buffers");
        ModelClass model;
        addCube(model, takeBase(1));
        model.showIn3D = true;
        model.ortho = ortho;
        model.invertChannel = invert;
        model.stereoExtent = 1;
        model.stereoRadius = 2;
        model.computeStereoFrusta();
        model.buildDisplayLists();
        beginFrame();
        model.drawModel(colorMap, false, settings);
        GLint buffer = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &buffer);
        QCOMPARE(buffer, GLint(GL_BACK));
        const Rgb c = pixel(SIDE / 2, SIDE / 2);
        QVERIFY2(!near(c, CLEAR, 4), text(c));
        QVERIFY(near(pixel(1, 1), CLEAR, 1));
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Picks that no longer name a vertex, block or triangle draw nothing; two picked
    // vertices are joined by the ruler line.
    void picks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("previousKind");
        QTest::addColumn<bool>("point");
        QTest::addColumn<bool>("line");
        QTest::newRow("vertex") << 1 << 1 << 0 << 6 << -1 << true << false;
        QTest::newRow("vertex and ruler") << 1 << 1 << 0 << 6 << 1 << true << true;
        QTest::newRow("previous pick of kind 0") << 1 << 1 << 0 << 6 << 0 << true << false;
        QTest::newRow("vertex beyond the mesh") << 1 << 1 << 0 << 99 << 1 << false << false;
        QTest::newRow("negative vertex") << 1 << 1 << 0 << -4 << -1 << false << false;
        QTest::newRow("block beyond the model") << 1 << 1 << 3 << 6 << -1 << false << false;
        QTest::newRow("grid pick without grids") << 1 << 2 << 0 << 6 << -1 << false << false;
        QTest::newRow("cell of a missing block") << 2 << 1 << 2 << 0 << -1 << false << false;
        QTest::newRow("cell beyond the pick table") << 2 << 1 << 0 << 500 << -1 << false << false;
    }

    void picks()
    {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(int, block);
        QFETCH(int, element);
        QFETCH(int, previousKind);
        QFETCH(bool, point);
        QFETCH(bool, line);
        ModelClass model;
        addCube(model, takeBase(1));
        model.setViewFaces(0);
        model.buildDisplayLists();
        model.pickMode = mode;
        model.pickKind = kind;
        model.pickBlock = block;
        model.pickElement = element;
        model.prevPickKind = previousKind;
        model.prevPickBlock = 0;
        model.prevPickElement = 4; // the corner (-0.5, -0.5, 0.5)
        beginFrame();
        model.drawModel(colorMap, false, settings);
        // Vertex 6 is the corner (0.5, 0.5, 0.5), drawn as a point of eight pixels; the ruler
        // runs along the front face's diagonal through the centre.
        QCOMPARE(!near(pixel(97, 97), CLEAR, 4), point);
        QCOMPARE(!near(pixel(SIDE / 2, SIDE / 2), CLEAR, 4), line);
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    // A transparent block is drawn whatever lies in front of it.
    void transparentBlocksShowThrough_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<Rgb>("seen");
        QTest::newRow("opaque: the near square") << false << Rgb{255, 0, 0};
        QTest::newRow("transparent: the far square, drawn last") << true << Rgb{0, 255, 0};
    }

    void transparentBlocksShowThrough()
    {
        QFETCH(bool, transparent);
        QFETCH(Rgb, seen);
        ModelClass model;
        const float colours[2][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        for (int n = 0; n < 2; ++n) {
            auto square = std::make_unique<MeshClass>();
            const double z = n == 0 ? 0.5 : -0.5;
            setVertices(*square, {-0.5, -0.5, z, 0.5, -0.5, z, 0.5, 0.5, z, -0.5, 0.5, z});
            setCells(*square, 4, {0, 1, 2, 3});
            std::copy(colours[n], colours[n] + 4, square->singleColor);
            model.meshes.push_back(std::move(square));
        }
        model.shownZones = QList<int>{0};
        model.listBase = takeBase(2);
        QCOMPARE(model.prepareData(), 0);
        model.rebuildColors = true;
        model.setViewFaces(3);
        model.setOpacity(transparent, 1.0);
        model.buildDisplayLists();
        beginFrame();
        model.drawModel(colorMap, false, settings);
        const Rgb c = pixel(SIDE / 2, SIDE / 2);
        QVERIFY2(near(c, seen, 3), text(c));
        glDepthFunc(GL_LESS);
    }

    void clipPlane_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }

    // The plane z = 0 through the cube, in the (black) clip-plane colour.
    void clipPlane()
    {
        QFETCH(bool, show);
        ModelClass model;
        addCube(model, takeBase(1));
        model.setViewFaces(0);
        model.clipPlane->normal[0] = 0;
        model.clipPlane->normal[2] = 1;
        model.clipPlane->fitToBox(model.bboxMin, model.bboxMax);
        model.buildDisplayLists();
        beginFrame();
        model.drawModel(colorMap, show, settings);
        const Rgb c = pixel(SIDE / 2, SIDE / 2);
        QVERIFY2(near(c, show ? Rgb{0, 0, 0} : CLEAR, 2), text(c));
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
    }

    void axesAndBox()
    {
        ModelClass model;
        addCube(model, takeBase(1));
        model.setViewFaces(0);
        model.showAxes = true;
        model.glWidget = view;
        model.buildDisplayLists();
        beginFrame();
        model.drawModel(colorMap, false, settings);
        // The x axis runs through the middle row; the axis colour is black.
        const Rgb a = pixel(4, SIDE / 2), b = pixel(4, SIDE / 2 - 1);
        QVERIFY2(near(a, Rgb{0, 0, 0}, 2) || near(b, Rgb{0, 0, 0}, 2), text(a) + " / " + text(b));
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));

        // The twelve edges of the box, each joining corners that differ in one coordinate.
        GLfloat buffer[12 * 7 + 16];
        glFeedbackBuffer(GLsizei(sizeof buffer / sizeof buffer[0]), GL_3D, buffer);
        glRenderMode(GL_FEEDBACK);
        model.drawBoundingBox();
        const int n = glRenderMode(GL_RENDER);
        std::set<std::pair<std::array<float, 3>, std::array<float, 3>>> edges;
        for (int i = 0; i < n; i += 7) {
            QVERIFY(buffer[i] == GL_LINE_TOKEN || buffer[i] == GL_LINE_RESET_TOKEN);
            std::array<float, 3> p = {buffer[i + 1], buffer[i + 2], buffer[i + 3]};
            std::array<float, 3> q = {buffer[i + 4], buffer[i + 5], buffer[i + 6]};
            int differ = 0;
            for (int c = 0; c < 3; ++c)
                differ += std::fabs(p[c] - q[c]) > 1e-4f ? 1 : 0;
            QCOMPARE(differ, 1);
            edges.insert(p < q ? std::make_pair(p, q) : std::make_pair(q, p));
        }
        QCOMPARE(n, 12 * 7);
        QCOMPARE(int(edges.size()), 12);
    }

    void axisTicks_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<QList<double>>("ticks");
        QTest::newRow("scale 1") << 1.0f << QList<double>{0.5};
        QTest::newRow("scale 0.01") << 0.01f << QList<double>{50};
        QTest::newRow("scale 0.25") << 0.25f << QList<double>{1, 2, 3};
        QTest::newRow("scale 3") << 3.0f << QList<double>{0.1, 0.2, 0.3};
        QTest::newRow("scale 0") << 0.0f << QList<double>{};
        QTest::newRow("negative scale") << -2.0f << QList<double>{};
    }

    void axisTicks()
    {
        QFETCH(float, scale);
        QFETCH(QList<double>, ticks);
        ModelClass model;
        model.transform->scaleFactor = scale;
        const QList<double> got = model.axisTickValues();
        QCOMPARE(got.size(), ticks.size());
        for (int i = 0; i < ticks.size(); ++i)
            QVERIFY(std::fabs(got[i] - ticks[i]) < 1e-5 * ticks[i]);
    }

    void stereoFrusta()
    {
        ModelClass model;
        model.nearFactor = 2;
        model.focalFactor = 3;
        model.farFactor = 4;
        model.stereoAspect = 1.5;
        model.computeStereoFrusta();
        QCOMPARE(model.stereoNear, 0.02);
        QCOMPARE(model.stereoFocalLength, 45.0);
        QCOMPARE(model.stereoFar, 2000.0);
        const double top = std::tan(25 * M_PI / 180) * 0.02;
        const double g = 0.02 * 0.25 / 45, h = top * 1.5;
        const double left[5] = {g - h, g + h, -top, top, 0.25};
        const double right[5] = {-h - g, h - g, -top, top, -0.25};
        for (int i = 0; i < 5; ++i) {
            QVERIFY(std::fabs(model.leftFrustum[i] - left[i]) < 1e-12);
            QVERIFY(std::fabs(model.rightFrustum[i] - right[i]) < 1e-12);
        }
    }
};

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
