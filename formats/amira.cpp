#include "formats/amira.h"

#include "formats/linereader.h"
#include "model/modelclass.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <limits>

namespace {

// The renaming and colouring of surface models by keywords in their names; the first row
// with a keyword in the name (compared without regard to case) wins. A row's pattern is a
// regular expression (matched with regard to case) or, when `plain`, a text replaced
// wherever it occurs without regard to case.
struct SurfaceKeyword {
    const char *keywords[4];
    const char *pattern;
    bool plain;
    const char *word;
    int red, green, blue;
};

const SurfaceKeyword surfKeywordTable[] = {
    {{"opukhol", "opykhol", "opuhol", "opykol"}, "[oO]p[uy]k?hol", false,
     QT_TRANSLATE_NOOP("ModelClass", "Obrazovanie"), 164, 5, 207},
    {{"krov", "blood"}, "(krov|KROV|blood|BLOOD)", false, QT_TRANSLATE_NOOP("ModelClass", "Arteria"), 198, 30, 25},
    {{"vena", "pochk", "kidney"}, "(vena|pochki|pochka|kidney)", false,
     QT_TRANSLATE_NOOP("ModelClass", "Vena"), 108, 159, 237},
    {{"bone"}, "bone", true, QT_TRANSLATE_NOOP("ModelClass", "Bone"), 255, 255, 255},
    {{"kamni", "stone"}, "(kamni|stone|stones)", false, QT_TRANSLATE_NOOP("ModelClass", "Kamni"), 255, 255, 255},
    {{"lokhanki", "lohanki"}, "[lL]ok?hanki", false, QT_TRANSLATE_NOOP("ModelClass", "Lokhanki"), 207, 156, 48},
    {{"skin"}, "skin", true, QT_TRANSLATE_NOOP("ModelClass", "Skin"), 255, 229, 187},
    {{"bad"}, "bad", true, QT_TRANSLATE_NOOP("ModelClass", "BAD"), 0, 229, 0},
    {{"parenhima"}, "parenhima", true, QT_TRANSLATE_NOOP("ModelClass", "Parenhima"), 255, 191, 213},
    {{"piramida"}, "piramida", true, QT_TRANSLATE_NOOP("ModelClass", "Piramida"), 205, 192, 165},
};

// The count text after a keyword is at most this long, its line feed included.
constexpr int COUNT_TEXT_MAX = 99;
constexpr qint64 TRIPLE_BYTES = 12;

void need(bool condition, errors code)
{
    if (!condition)
        throw code;
}

// A byte-wise reader of the binary surface file.
class SurfReader
{
public:
    explicit SurfReader(QFile &file) : file(file), stream(&file)
    {
        stream.setByteOrder(QDataStream::BigEndian);
        stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    }

    // Scans for the keyword (its first letter, then the rest one byte at a time, then any
    // byte but zero) and reads the count line after it. False at the end of the file.
    bool findCount(const char *keyword, qint64 &count)
    {
        char c;
        while (file.getChar(&c)) {
            if (c != keyword[0])
                continue;
            const char *rest = keyword + 1;
            while (*rest && file.getChar(&c) && c == *rest)
                ++rest;
            if (*rest)
                continue;
            if (!file.getChar(&c))
                return false;
            if (c == 0)
                continue;
            count = readCountLine();
            return true;
        }
        return false;
    }

    qint64 bytesLeft() const { return file.size() - file.pos(); }

    QDataStream &data() { return stream; }

private:
    // The integer at the start of the count text, as C's atoi reads it; a text longer than
    // the count buffer, or a number beyond int, gives 3.
    qint64 readCountLine()
    {
        QByteArray text;
        char c = 0;
        while (file.getChar(&c)) {
            text.append(c);
            if (c == '\n')
                break;
            need(text.size() < COUNT_TEXT_MAX, ERROR_FILETYPE);
        }
        int i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        qint64 value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value = value * 10 + (text[i] - '0');
            need(value <= std::numeric_limits<int>::max(), ERROR_FILETYPE);
        }
        return negative ? -value : value;
    }

    QFile &file;
    QDataStream stream;
};

} // namespace

SurfaceNaming nameSurface(const QString &baseName)
{
    SurfaceNaming out;
    out.name = baseName;
    for (const SurfaceKeyword &row : surfKeywordTable) {
        bool hit = false;
        for (const char *keyword : row.keywords)
            hit = hit || (keyword && baseName.contains(QLatin1String(keyword), Qt::CaseInsensitive));
        if (!hit)
            continue;
        const QString word = QCoreApplication::translate("ModelClass", row.word);
        if (row.plain)
            out.name.replace(QLatin1String(row.pattern), word, Qt::CaseInsensitive);
        else
            out.name.replace(QRegularExpression(QLatin1String(row.pattern)), word);
        out.red = row.red;
        out.green = row.green;
        out.blue = row.blue;
        break;
    }
    return out;
}

int ModelClass::loadSurf(const QString &path)
{
    int result = NO_ERROR;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result = ERROR_OPEN;
    } else {
        auto mesh = std::make_unique<MeshClass>();
        MeshClass &m = *mesh;
        m.zoneNumber = 0;
        try {
            SurfReader in(file);
            qint64 vertexCount = 0;
            need(in.findCount("Vertices", vertexCount), ERROR_NO_POINTS);
            need(vertexCount >= 1, ERROR_FILETYPE);
            need(in.bytesLeft() >= vertexCount * TRIPLE_BYTES, ERROR_UNEXPECTED_END);
            need(m.vertices.allocate(size_t(vertexCount) * 3), ERROR_NO_MEMORY);
            m.CountOfVertices = int(vertexCount);
            for (qint64 i = 0; i < vertexCount * 3; ++i) {
                float v;
                in.data() >> v;
                m.vertices[size_t(i)] = v;
            }
            need(in.data().status() == QDataStream::Ok, ERROR_UNEXPECTED_END);

            need(m.cellVertices.allocate(CELL_TYPE_COUNT), ERROR_NO_MEMORY);
            qint64 triangleCount = 0;
            qint64 count = 0;
            while (in.findCount("Triangles", count)) {
                need(count >= 0, ERROR_FILETYPE);
                if (count == 0)
                    continue;
                need(in.bytesLeft() >= count * TRIPLE_BYTES, ERROR_UNEXPECTED_END);
                need(triangleCount + count <= std::numeric_limits<int>::max(), ERROR_NO_MEMORY);
                HeapArray<int> &cells = m.cellVertices[3];
                need(cells.resize(size_t(triangleCount + count) * 3), ERROR_NO_MEMORY);
                for (qint64 i = triangleCount * 3; i < (triangleCount + count) * 3; ++i) {
                    qint32 index;
                    in.data() >> index;
                    // Stored as they come, 1-based to 0-based; wraps rather than overflows.
                    cells[size_t(i)] = int(quint32(index) - 1u);
                }
                need(in.data().status() == QDataStream::Ok, ERROR_UNEXPECTED_END);
                triangleCount += count;
            }
            m.cellCount[3] = int(triangleCount);
        } catch (errors code) {
            qDebug() << "Error number: not defined";
            result = code;
        } catch (...) {
            qDebug() << "Error number: not defined";
            result = ERROR_UNKNOWN;
        }
        file.close();
        if (result == NO_ERROR)
            meshes.push_back(std::move(mesh));
    }

    const SurfaceNaming naming = nameSurface(name.left(qMax(0, name.size() - 5)));
    if (naming.matched()) {
        name = naming.name;
        setColor(naming.red, naming.green, naming.blue);
    }
    return result;
}

int ModelClass::loadHx(const QString &path, QStringList &files)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ERROR_OPEN;
    try {
        LineReader in(&file);
        int counter = 0;
        for (;;) {
            const QByteArray line = readNextDataLine(in, counter);
            if (line.isEmpty())
                break;
            const QString text = QString::fromLocal8Bit(line).trimmed();
            if (!text.contains(QLatin1String("[ load $"), Qt::CaseInsensitive) ||
                !text.contains(QLatin1String(".surf"), Qt::CaseInsensitive))
                continue;
            files.append(text.mid(20).split(QStringLiteral(" ] ")).first());
        }
        qDebug() << "endOfFile";
    } catch (errors code) {
        qDebug() << "Error number: not defined";
        return code;
    } catch (...) {
        qDebug() << "Error number: not defined";
        return ERROR_UNKNOWN;
    }
    return NO_ERROR;
}
