#include "model/sharedfaces.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

// The kept records as the definition gives them: every distinct face (sorted corners, then
// the material) in ascending order, its first record when shared faces are kept, otherwise
// only a face met once.
template <int N, int W>
std::vector<int> referenceKept(const std::vector<int> &records, bool keepShared)
{
    std::map<std::vector<int>, std::vector<int>> faces;
    for (size_t f = 0; f * W < records.size(); ++f) {
        std::vector<int> key(records.begin() + f * W, records.begin() + f * W + N);
        std::sort(key.begin(), key.end());
        key.push_back(W > N ? records[f * W + N] : 0);
        faces[key].push_back(int(f));
    }
    std::vector<int> kept;
    for (const auto &entry : faces)
        if (keepShared || entry.second.size() == 1)
            kept.push_back(entry.second.front());
    return kept;
}

// Random records over `vertices` vertices, most faces given twice or more with their corners
// turned or reversed; with `outside` some corners lie outside the vertices.
template <int N, int W>
std::vector<int> randomRecords(int faces, int vertices, bool outside, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> vertex(0, vertices - 1), material(-2, 1), copies(1, 3);
    std::vector<int> records;
    while (int(records.size()) < faces * W) {
        std::vector<int> corners(N);
        for (int &c : corners)
            c = vertex(random);
        if (outside && random() % 5 == 0)
            corners[random() % N] = random() % 2 ? -1 - vertex(random) : vertices + vertex(random);
        const int m = material(random);
        for (int n = copies(random); n > 0 && int(records.size()) < faces * W; --n) {
            std::rotate(corners.begin(), corners.begin() + random() % N, corners.end());
            if (random() % 2)
                std::reverse(corners.begin(), corners.end());
            records.insert(records.end(), corners.begin(), corners.end());
            for (int extra = N; extra < W; ++extra)
                records.push_back(extra == N ? m : int(random() % 100));
        }
    }
    return records;
}

template <int N, int W>
void checkMerge(int faces, int vertices, bool outside, bool keepShared, int threads)
{
    const std::vector<int> records = randomRecords<N, W>(faces, vertices, outside, 7u + N + W);
    HeapArray<int> kept;
    const int count = mergeSharedFaces<N, W>(records.data(), faces, vertices, keepShared, kept,
                                             threads);
    QVERIFY(count >= 0);
    QCOMPARE(std::vector<int>(kept.begin(), kept.begin() + count),
             (referenceKept<N, W>(records, keepShared)));
}

} // namespace

class TestSharedFaces : public QObject
{
    Q_OBJECT
private slots:
    // The faces kept, shared ones or not, are those the definition gives, in its order, on
    // one thread or several, with few vertices (long buckets) or many (short ones), and
    // with corners outside the vertices.
    void keptFacesAgreeWithDefinition_data()
    {
        QTest::addColumn<int>("corners");
        QTest::addColumn<bool>("material");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<bool>("keepShared");
        QTest::addColumn<int>("threads");
        for (int threads : {1, 3, 8})
            for (bool keepShared : {false, true}) {
                const QByteArray tail = QByteArray(keepShared ? ", shared kept" : "")
                                        + ", " + QByteArray::number(threads) + " threads";
                const auto row = [&](const char *name, int corners, bool material, int vertices,
                                     bool outside) {
                    QTest::newRow(QByteArray(name + tail).constData())
                        << corners << material << vertices << outside << keepShared << threads;
                };
                row("edges", 2, false, 300, false);
                row("triangles with materials", 3, true, 200, false);
                row("quadrilaterals", 4, false, 40, false);
                row("quadrilaterals with materials, many vertices", 4, true, 5000, false);
                row("triangles with ids outside the vertices", 3, false, 100, true);
            }
    }
    void keptFacesAgreeWithDefinition()
    {
        QFETCH(int, corners);
        QFETCH(bool, material);
        QFETCH(int, vertices);
        QFETCH(bool, outside);
        QFETCH(bool, keepShared);
        QFETCH(int, threads);
        const int faces = 3000;
        if (corners == 2)
            checkMerge<2, 2>(faces, vertices, outside, keepShared, threads);
        else if (corners == 3 && material)
            checkMerge<3, 5>(faces, vertices, outside, keepShared, threads);
        else if (corners == 3)
            checkMerge<3, 3>(faces, vertices, outside, keepShared, threads);
        else if (material)
            checkMerge<4, 7>(faces, vertices, outside, keepShared, threads);
        else
            checkMerge<4, 4>(faces, vertices, outside, keepShared, threads);
    }
};

QTEST_MAIN(TestSharedFaces)
#include "tst_sharedfaces.moc"
