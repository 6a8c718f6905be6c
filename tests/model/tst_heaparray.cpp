#include "model/heaparray.h"

#include <QtTest>

#include <cstdint>
#include <limits>

namespace {

// The mapping of the process that holds an address, from /proc/self/smaps.
struct Mapping {
    bool found = false;
    quintptr end = 0;
    bool hugePages = false; // advised onto huge pages ("hg")
};

Mapping mappingOf(const void *address)
{
    const quintptr a = quintptr(address);
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    Mapping m;
    if (!smaps.open(QIODevice::ReadOnly))
        return m;
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.endsWith(':') && !line.contains(": ")) {
            bool ok1 = false, ok2 = false;
            const quintptr start = line.left(dash).toULongLong(&ok1, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            inside = ok1 && ok2 && start <= a && a < end;
            if (inside) {
                m.found = true;
                m.end = end;
            }
        } else if (inside && line.startsWith("VmFlags:")) {
            m.hugePages = line.split(' ').contains("hg");
        }
    }
    return m;
}

} // namespace

class TestHeapArray : public QObject
{
    Q_OBJECT
private slots:
    // Small arrays come from the heap, large ones from fresh mappings (advised onto huge
    // pages): both are zeroed when allocated.
    void allocateZeroes_data()
    {
        QTest::addColumn<qulonglong>("count");
        QTest::newRow("empty") << qulonglong(0);
        QTest::newRow("small") << qulonglong(17);
        QTest::newRow("large") << qulonglong(5u << 20);
    }
    void allocateZeroes()
    {
        QFETCH(qulonglong, count);
        HeapArray<int> a;
        QVERIFY(a.allocateUninitialised(size_t(count)));
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = -1;
        // Reused storage of the same size must come back zeroed too.
        QVERIFY(a.allocate(size_t(count)));
        QVERIFY(!a.isNull());
        QCOMPARE(a.size(), size_t(count));
        for (size_t i = 0; i < a.size(); ++i)
            QCOMPARE(a[i], 0);
    }

    // Growing keeps the old elements and zeroes the new ones; shrinking keeps the front.
    void resizeKeepsAndZeroes_data()
    {
        QTest::addColumn<qulonglong>("from");
        QTest::addColumn<qulonglong>("to");
        QTest::newRow("small grows") << qulonglong(10) << qulonglong(1000);
        QTest::newRow("small to large") << qulonglong(1000) << qulonglong(6u << 20);
        QTest::newRow("large grows") << qulonglong(3u << 20) << qulonglong(7u << 20);
        QTest::newRow("large shrinks") << qulonglong(6u << 20) << qulonglong(5);
        QTest::newRow("to empty") << qulonglong(100) << qulonglong(0);
    }
    void resizeKeepsAndZeroes()
    {
        QFETCH(qulonglong, from);
        QFETCH(qulonglong, to);
        HeapArray<qint64> a;
        QVERIFY(a.allocateUninitialised(size_t(from)));
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = qint64(i) * 7 + 1;
        QVERIFY(a.resize(size_t(to)));
        QVERIFY(!a.isNull());
        QCOMPARE(a.size(), size_t(to));
        for (size_t i = 0; i < a.size(); ++i)
            QCOMPARE(a[i], i < from ? qint64(i) * 7 + 1 : 0);
    }

    // A growing list keeps what was appended over many doublings, small and large.
    void reserveForKeepsAppended()
    {
        HeapArray<int> a;
        const size_t total = size_t(3) << 20;
        for (size_t i = 0; i < total; ++i) {
            QVERIFY(a.reserveFor(i + 1));
            a[i] = int(i ^ 0x5a5a);
        }
        QVERIFY(a.size() >= total);
        QCOMPARE(a.size() & (a.size() - 1), size_t(0)); // the capacity doubled
        for (size_t i = 0; i < total; ++i)
            QCOMPARE(a[i], int(i ^ 0x5a5a));
        QVERIFY(a.reserveFor(10)); // already room: nothing changes
        QCOMPARE(a[9], int(9 ^ 0x5a5a));
    }

    // A large block has a mapping of its own, advised onto huge pages, that holds the whole
    // block as it grows and goes when the block is freed.
    void largeBlocksHaveTheirOwnMapping()
    {
        HeapArray<int> a;
        QVERIFY(a.allocate(size_t(3) << 20));
        for (const size_t count : {size_t(3) << 20, size_t(9) << 20}) {
            QVERIFY(a.resize(count));
            a[count - 1] = 7;
            const Mapping m = mappingOf(a.data());
            QVERIFY(m.found);
            QVERIFY(m.end >= quintptr(a.data() + count));
            if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
                QVERIFY2(m.hugePages, "the block's mapping is not advised");
        }
        const void *freed = a.data();
        a.clear();
        QVERIFY(!mappingOf(freed).found);
    }

    // A count whose bytes do not fit is refused and leaves the array as it was.
    void impossibleSizes()
    {
        const size_t huge = std::numeric_limits<size_t>::max() / 2;
        HeapArray<double> a;
        QVERIFY(!a.allocate(huge));
        QVERIFY(a.isNull());
        QVERIFY(a.allocate(3));
        a[2] = 2.5;
        QVERIFY(!a.resize(huge));
        QVERIFY(!a.reserveFor(huge));
        QCOMPARE(a.size(), size_t(3));
        QCOMPARE(a[2], 2.5);
    }

    // A block big enough to be copied by several threads comes out whole, up to its last
    // element, whether copied or assigned; an odd length leaves no part's edge behind.
    void bigCopies()
    {
        const size_t count = (size_t(40) << 20) / sizeof(int) + 7;
        HeapArray<int> a;
        QVERIFY(a.allocateUninitialised(count));
        for (size_t i = 0; i < count; ++i)
            a[i] = int(i * 2654435761u);
        HeapArray<int> copied, assigned;
        QVERIFY(copied.copyFrom(a));
        QVERIFY(assigned.assign(a.data() + 1, count - 1));
        QCOMPARE(copied.size(), count);
        QVERIFY(std::equal(a.begin(), a.end(), copied.begin(), copied.end()));
        QCOMPARE(assigned.size(), count - 1);
        QVERIFY(std::equal(a.begin() + 1, a.end(), assigned.begin(), assigned.end()));
    }

    // Moves hand the storage over; copies are deep; tables of arrays free every row.
    void movesCopiesAndTables()
    {
        HeapArray<float> a;
        QVERIFY(a.allocate(4));
        a[3] = 1.5f;
        HeapArray<float> b(std::move(a));
        QVERIFY(a.isNull());
        QCOMPARE(a.size(), size_t(0));
        QCOMPARE(b[3], 1.5f);
        HeapArray<float> c;
        QVERIFY(c.copyFrom(b));
        c[3] = 2.0f;
        QCOMPARE(b[3], 1.5f);
        b = std::move(c);
        QCOMPARE(b[3], 2.0f);
        QVERIFY(c.isNull());
        b = std::move(b);
        QCOMPARE(b[3], 2.0f);

        HeapTable<int> table;
        QVERIFY(table.allocate(110));
        QVERIFY(table[3].allocate(9));
        table[3][8] = 4;
        QVERIFY(table.resize(120)); // rows move to the new table
        QCOMPARE(table[3][8], 4);
        QVERIFY(table[119].isNull());
        HeapTable<int> copy;
        QVERIFY(copyTable(copy, table));
        QCOMPARE(copy[3][8], 4);
        QVERIFY(copy[5].isNull());
    }
};

QTEST_APPLESS_MAIN(TestHeapArray)
#include "tst_heaparray.moc"
