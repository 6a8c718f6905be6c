#include "formats/amira.h"

#include "formats/formatsupport.h"
#include "formats/linereader.h"
#include "model/celltype.h"
#include "model/modelclass.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QRegExp>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <memory>

const SurfKeyword surfKeywordTable[SURF_KEYWORD_ROWS] = {
    {{"opukhol", "opykhol", "opuhol", "opykol"}, "[oO]p[uy]k?hol", true,
     QT_TRANSLATE_NOOP("ModelClass", "Obrazovanie"), 164, 5, 207},
    {{"krov", "blood"}, "(krov|KROV|blood|BLOOD)", true,
     QT_TRANSLATE_NOOP("ModelClass", "Arteria"), 198, 30, 25},
    {{"vena", "pochk", "kidney"}, "(vena|pochki|pochka|kidney)", true,
     QT_TRANSLATE_NOOP("ModelClass", "Vena"), 108, 159, 237},
    {{"bone"}, "bone", false, QT_TRANSLATE_NOOP("ModelClass", "Bone"), 255, 255, 255},
    {{"kamni", "stone"}, "(kamni|stone|stones)", true,
     QT_TRANSLATE_NOOP("ModelClass", "Kamni"), 255, 255, 255},
    {{"lokhanki", "lohanki"}, "[lL]ok?hanki", true,
     QT_TRANSLATE_NOOP("ModelClass", "Lokhanki"), 207, 156, 48},
    {{"skin"}, "skin", false, QT_TRANSLATE_NOOP("ModelClass", "Skin"), 255, 229, 187},
    {{"bad"}, "bad", false, QT_TRANSLATE_NOOP("ModelClass", "BAD"), 0, 229, 0},
    {{"parenhima"}, "parenhima", false, QT_TRANSLATE_NOOP("ModelClass", "Parenhima"), 255, 191, 213},
    {{"piramida"}, "piramida", false, QT_TRANSLATE_NOOP("ModelClass", "Piramida"), 205, 192, 165},
};

namespace {

// Longest count text taken, its line feed included: what a 100-byte buffer holds with a
// terminating zero.
constexpr int SURF_COUNT_TEXT = 99;
// Bytes of one vertex and of one triangle.
constexpr qint64 SURF_RECORD = 12;
// Records converted per read.
constexpr qint64 SURF_BLOCK = 1 << 16;

// Reads on to the next `keyword` followed by a byte that is not zero; false at the end of the
// file. A byte that breaks a partial match is consumed with it.
bool findKeyword(QIODevice &file, const char *keyword)
{
    char c;
    while (file.getChar(&c)) {
        if (c != keyword[0])
            continue;
        const char *k = keyword + 1;
        while (*k && file.getChar(&c) && c == *k)
            ++k;
        if (*k)
            continue;
        if (file.getChar(&c) && c != 0)
            return true;
    }
    return false;
}

// The integer at the start of a count text as C's atoi reads it (white space, a sign, the
// digits; 0 without digits), parsed by Qt. A value beyond 64 bits gives the largest of its sign.
qint64 leadingInteger(const QByteArray &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const int digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digits)
        return 0;
    bool ok = false;
    const qint64 value = text.mid(start, i - start).toLongLong(&ok);
    if (ok)
        return value;
    return text[start] == '-' ? std::numeric_limits<qint64>::min()
                              : std::numeric_limits<qint64>::max();
}

// The count of a keyword line: the text up to its line feed, read as leadingInteger does. A
// line longer than SURF_COUNT_TEXT bytes or a negative count is no surface file (3), a line
// cut by the end of the file gives 6, and a count that the rest of the file cannot hold 6.
qint64 readCount(QIODevice &file)
{
    QByteArray text;
    char c;
    do {
        if (text.size() == SURF_COUNT_TEXT)
            throw ERROR_FILETYPE;
        if (!file.getChar(&c))
            throw ERROR_UNEXPECTED_END;
        text += c;
    } while (c != '\n');
    const qint64 count = leadingInteger(text);
    if (count < 0)
        throw ERROR_FILETYPE;
    if (count > (file.size() - file.pos()) / SURF_RECORD)
        throw ERROR_UNEXPECTED_END;
    return count;
}

// Reads `count` records of three big-endian 32-bit values into `out`, each converted by `take`.
template <class T, class Take>
void readRecords(QIODevice &file, qint64 count, T *out, Take take)
{
    QByteArray block;
    for (qint64 done = 0; done < count;) {
        const qint64 n = std::min(SURF_BLOCK, count - done);
        block.resize(int(n * SURF_RECORD));
        if (file.read(block.data(), block.size()) != block.size())
            throw ERROR_UNEXPECTED_END;
        const uchar *p = reinterpret_cast<const uchar *>(block.constData());
        for (qint64 i = 0; i < 3 * n; ++i, p += 4)
            *out++ = take(p);
        done += n;
    }
}

// The largest count of vertices or triangles whose indices still fit an int.
constexpr qint64 SURF_MAX_COUNT = std::numeric_limits<int>::max() / 3;

void readSurface(QIODevice &file, MeshClass &mesh)
{
    qint64 vertexCount = 0;
    while (vertexCount == 0) {
        if (!findKeyword(file, "Vertices"))
            throw ERROR_NO_POINTS;
        vertexCount = readCount(file);
    }
    qDebug() << "Vertices:" << vertexCount;
    need(vertexCount <= SURF_MAX_COUNT, ERROR_NO_MEMORY);
    allocateOrThrow(mesh.vertices, size_t(vertexCount) * 3);
    readRecords(file, vertexCount, mesh.vertices.data(),
                [](const uchar *p) { return double(qFromBigEndian<float>(p)); });
    mesh.CountOfVertices = int(vertexCount);

    allocateOrThrow(mesh.cellVertices, CELL_TYPE_COUNT);
    HeapArray<int> &corners = mesh.cellVertices[CELL_TRIANGLE];
    qint64 triangles = 0;
    while (findKeyword(file, "Triangles")) {
        const qint64 count = readCount(file);
        if (count == 0)
            continue;
        // The first patch takes exactly its room, later ones grow the list by doubling.
        const size_t room = size_t(triangles + count) * 3;
        need(triangles + count <= SURF_MAX_COUNT, ERROR_NO_MEMORY);
        if (corners)
            reserveOrThrow(corners, room);
        else
            allocateOrThrow(corners, room);
        readRecords(file, count, corners.data() + 3 * triangles,
                    [](const uchar *p) { return indexFromNumber(qFromBigEndian<qint32>(p)); });
        triangles += count;
        qDebug() << "Triangles:" << count;
    }
    trimOrThrow(corners, size_t(triangles) * 3);
    mesh.cellCount[CELL_TRIANGLE] = int(triangles);
}

} // namespace

int ModelClass::loadSurf(const QString &path)
{
    QFile file(path);
    int result = ERROR_OPEN;
    if (file.open(QIODevice::ReadOnly)) {
        result = guardedRead(
            [&] {
                std::unique_ptr<MeshClass> mesh(new MeshClass);
                mesh->zoneNumber = 0;
                mesh->name.clear();
                readSurface(file, *mesh);
                meshes.push_back(std::move(mesh));
            },
            logUncountedError);
        file.close();
    }

    // Named and coloured whatever the result, from the name without its ".surf".
    QString base = name;
    base.chop(5);
    for (const SurfKeyword &row : surfKeywordTable) {
        const bool found = std::any_of(std::begin(row.keywords), std::end(row.keywords),
                                       [&](const char *k) {
                                           return k && base.contains(QLatin1String(k), Qt::CaseInsensitive);
                                       });
        if (!found)
            continue;
        const QString word = QCoreApplication::translate("ModelClass", row.word);
        if (row.isExpression)
            base.replace(QRegExp(QLatin1String(row.pattern)), word);
        else
            base.replace(QLatin1String(row.pattern), word, Qt::CaseInsensitive);
        name = base;
        setColor(row.red, row.green, row.blue);
        break;
    }
    return result;
}

int ModelClass::loadHx(const QString &path, QStringList &files)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ERROR_OPEN;
    return guardedRead(
        [&] {
            LineReader in(&file);
            int counter = 0;
            while (!in.atEnd()) {
                const QString line = QString::fromLocal8Bit(readNextDataLine(in, counter));
                if (line.contains(QLatin1String("[ load $"), Qt::CaseInsensitive)
                    && line.contains(QLatin1String(".surf"), Qt::CaseInsensitive))
                    files << line.mid(20).split(QLatin1String(" ] ")).first();
            }
            qDebug() << "endOfFile";
        },
        logUncountedError);
}
