#include "formats/amira.h"
#include "model/modelclass.h"
#include "tests/support/readerkit.h"
#include "tests/support/testsupport.h"

#include <QDataStream>
#include <QFile>
#include <QTranslator>
#include <QtTest>

using ReaderKit::tempPath;

namespace {

using Triangles = QVector<std::array<qint32, 3>>;

// A binary surface file: text header, big-endian vertices, one "Triangles" block per patch.
QByteArray surf(const QVector<std::array<float, 3>> &vertices, const QVector<Triangles> &patches,
                const QByteArray &vertexLine = QByteArray())
{
    QByteArray out = "# HyperSurface 0.1 BINARY\n\nParameters {\n}\n\n";
    out += vertexLine.isEmpty() ? "Vertices " + QByteArray::number(vertices.size()) + "\n" : vertexLine;
    QDataStream s(&out, QIODevice::Append);
    s.setByteOrder(QDataStream::BigEndian);
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const auto &v : vertices)
        s << v[0] << v[1] << v[2];
    s.writeRawData("\nPatches 1\n", 11);
    for (const Triangles &patch : patches) {
        const QByteArray head = "{\nInnerRegion Inside\nTriangles " + QByteArray::number(patch.size()) + "\n";
        s.writeRawData(head.constData(), head.size());
        for (const auto &t : patch)
            s << t[0] << t[1] << t[2];
        s.writeRawData("}\n", 2);
    }
    return out;
}

const QVector<std::array<float, 3>> threeVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const QByteArray kidneyFile = surf(threeVertices, {{{1, 2, 3}}});

int loadNamed(ModelClass &model, const QString &name, const QByteArray &contents)
{
    const QString path = tempPath(name);
    TestSupport::writeFile(QFileInfo(path).absolutePath(), name, contents);
    return model.loadFile(path, nullptr);
}

} // namespace

class TestAmira : public QObject
{
    Q_OBJECT
private slots:
    void kidney();
    void naming_data();
    void naming();
    void russianDisplayWord();
    void patchesJoin();
    void malformed_data();
    void malformed();
    void script();
};

void TestAmira::kidney()
{
    ModelClass model;
    QCOMPARE(loadNamed(model, "kidney_left.surf", kidneyFile), 0);
    QCOMPARE(model.name, QStringLiteral("Vena_left"));
    QCOMPARE(model.getColor(), QColor(108, 159, 237));
    QCOMPARE(int(model.meshes.size()), 1);
    const MeshClass &mesh = *model.meshes[0];
    QCOMPARE(mesh.CountOfVertices, 3);
    QCOMPARE(mesh.vertices[3], 1.0);
    QCOMPARE(mesh.vertices[7], 1.0);
    QCOMPARE(mesh.cellCount[3], 1);
    QCOMPARE(mesh.cellVertices[3][0], 0);
    QCOMPARE(mesh.cellVertices[3][2], 2);
    QCOMPARE(mesh.zoneNumber, 0);
}

void TestAmira::naming_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("plain, any case") << "BONE" << "Bone" << QColor(255, 255, 255);
    QTest::newRow("expression keeps case") << "OPUKHOL" << "OPUKHOL" << QColor(164, 5, 207);
    QTest::newRow("keyword without match") << "opykol" << "opykol" << QColor(164, 5, 207);
    QTest::newRow("expression") << "right_opuhol" << "right_Obrazovanie" << QColor(164, 5, 207);
    QTest::newRow("first row wins") << "krov_vena" << "Arteria_vena" << QColor(198, 30, 25);
    QTest::newRow("lokhanki") << "Lohanki2" << "Lokhanki2" << QColor(207, 156, 48);
    QTest::newRow("no row") << "liver" << "liver" << QColor();
}

void TestAmira::naming()
{
    QFETCH(QString, base);
    QFETCH(QColor, colour);
    const SurfaceNaming n = nameSurface(base);
    QTEST(n.name, "name");
    QCOMPARE(n.matched(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(QColor(n.red, n.green, n.blue), colour);

    // Without a match the model keeps its file name, suffix and all.
    ModelClass model;
    QCOMPARE(loadNamed(model, base + ".surf", kidneyFile), 0);
    QCOMPARE(model.name, colour.isValid() ? n.name : base + ".surf");
}

void TestAmira::russianDisplayWord()
{
    Q_INIT_RESOURCE(translations);
    QTranslator ru;
    QVERIFY(ru.load(QStringLiteral(":/ru_translate")));
    QCoreApplication::installTranslator(&ru);
    QCOMPARE(nameSurface("kidney_left").name, QStringLiteral("Вена_left"));
    QCoreApplication::removeTranslator(&ru);
}

void TestAmira::patchesJoin()
{
    QVector<std::array<float, 3>> v;
    for (int i = 0; i < 12; ++i)
        v.append({float(i), 0, float(i % 3)});
    Triangles ten(10, {1, 2, 3}), twenty(20, {10, 11, 12});
    ModelClass model;
    QCOMPARE(loadNamed(model, "parts.surf", surf(v, {ten, Triangles(), twenty})), 0);
    const MeshClass &mesh = *model.meshes[0];
    QCOMPARE(mesh.cellCount[3], 30);
    QCOMPARE(mesh.cellVertices[3][29 * 3 + 2], 11);
    QCOMPARE(mesh.cellVertices[3][9 * 3], 0);
}

void TestAmira::malformed_data()
{
    ReaderKit::addMalformedColumns();
    ReaderKit::addMalformedRow("no vertices", "# HyperSurface\nPatches 1\n", ERROR_NO_POINTS);
    ReaderKit::addMalformedRow("long count", surf(threeVertices, {}, "Vertices " + QByteArray(120, '0') + "3\n"),
                               ERROR_FILETYPE);
    ReaderKit::addMalformedRow("zero vertices", surf({}, {}), ERROR_FILETYPE);
    ReaderKit::addMalformedRow("negative vertices", surf(threeVertices, {}, "Vertices -3\n"), ERROR_FILETYPE);
    ReaderKit::addMalformedRow("huge vertices", surf(threeVertices, {}, "Vertices 2000000000\n"),
                               ERROR_UNEXPECTED_END);
    ReaderKit::addMalformedRow("count beyond int", surf(threeVertices, {}, "Vertices 99999999999\n"),
                               ERROR_FILETYPE);
    ReaderKit::addMalformedRow("cut vertices", kidneyFile.left(kidneyFile.indexOf("Vertices") + 20),
                               ERROR_UNEXPECTED_END);
    ReaderKit::addMalformedRow("cut triangles", kidneyFile.left(kidneyFile.size() - 6), ERROR_UNEXPECTED_END);
    ReaderKit::addMalformedRow("negative triangles",
                               QByteArray(kidneyFile).replace("Triangles 1", "Triangles -1"), ERROR_FILETYPE);
    ReaderKit::addMalformedRow("huge triangles",
                               QByteArray(kidneyFile).replace("Triangles 1", "Triangles 900000000"),
                               ERROR_UNEXPECTED_END);
    ReaderKit::addHostileRows(ERROR_NO_POINTS, ERROR_NO_POINTS);
}

void TestAmira::malformed()
{
    ReaderKit::runMalformed(QStringLiteral(".surf"));
}

void TestAmira::script()
{
    const QString path = tempPath("scene.hx");
    TestSupport::writeFile(QFileInfo(path).absolutePath(), "scene.hx",
                           "# Amira Script\n"
                           "[ load ${SCRIPTDIR}/heart.surf ] setLabel heart\n"
                           "  [ load ${SCRIPTDIR}/Liver.SURF ] setLabel liver  \n"
                           "load ${SCRIPTDIR}/lung.surf\n"
                           "[ load ${SCRIPTDIR}/notes.txt ] setLabel notes\n");
    ModelClass model;
    QStringList names;
    QCOMPARE(model.loadHx(path, names), 0);
    QCOMPARE(names, QStringList({"heart.surf", "Liver.SURF"}));
    QCOMPARE(model.loadHx(tempPath("missing.hx"), names), int(ERROR_OPEN));
    QCOMPARE(names.size(), 2);
}

QTEST_MAIN(TestAmira)
#include "tst_amira.moc"
