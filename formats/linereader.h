#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

class QIODevice;

// A field of a line: a view into the line's bytes.
struct Field {
    const char *p = nullptr;
    int n = 0;
    QByteArray bytes() const { return QByteArray(p, n); }
    QString text() const { return QString::fromLatin1(p, n); }
    bool isEmpty() const { return n == 0; }
    bool operator==(const char *s) const;
};

// A fast line source over a file or any other device, read in large blocks into a buffer of
// its own. Lines are returned without their line break (CR LF or LF; a CR before the end of
// the input is dropped too); a UTF-8 byte-order mark at the start is skipped, as a text
// stream skips it. It never reads past what the device holds and never loops at
// the end.
class LineReader
{
public:
    explicit LineReader(QIODevice *device, int blockSize = 1 << 20);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next physical line as a view into the buffer, valid until the next read; false
    // (and an empty view) at the end of the input.
    bool nextLine(Field &line)
    {
        // The common case inline: a whole line in the buffer.
        if (pos < size) {
            const char *start = buf.get() + pos;
            const void *nl = std::memchr(start, '\n', size_t(size - pos));
            if (nl && static_cast<const char *>(nl) - start < std::numeric_limits<int>::max()) {
                const char *end = static_cast<const char *>(nl);
                pos += end - start + 1;
                if (end > start && end[-1] == '\r')
                    --end;
                line.p = start;
                line.n = int(end - start);
                return true;
            }
        }
        return nextLineFromDevice(line);
    }
    // The next physical line (empty at the end of the input).
    QByteArray readLine();
    bool atEnd();
    // Bytes not consumed yet (an upper bound for what the rest of the input can hold).
    qint64 bytesLeft();
    QIODevice *device() const { return dev; }

private:
    bool fill();
    bool nextLineFromDevice(Field &line);

    QIODevice *dev;
    int block;
    std::unique_ptr<char[]> buf;
    qint64 cap = 0;  // bytes allocated in buf
    qint64 size = 0; // bytes held in buf
    qint64 pos = 0;  // first unread byte
    bool eof = false;
};

// The next line that is not empty after trimming white space at both ends; every physical
// line consumed raises the counter. At the end of the input the line is empty.
void readNextLine(LineReader &in, QByteArray &line, int &counter);
// The same as a view into the reader's buffer, valid until the next read.
void readNextLine(LineReader &in, Field &line, int &counter);
// As readNextLine, also passing over lines whose first character is '#'.
QByteArray readNextDataLine(LineReader &in, int &counter);
void readNextDataLine(LineReader &in, Field &line, int &counter);

// Splits at spaces, tabs and the extra separators given (e.g. ",").
void splitFields(const QByteArray &line, QVector<Field> &fields, const char *extraSeparators = "");
void splitFields(const Field &line, QVector<Field> &fields, const char *extraSeparators = "");
// Splits at blanks only: a run of spaces is one separator, a tab belongs to its field.
void splitAtBlanks(const Field &line, QVector<Field> &fields);

// Walks the blank-separated fields of a line (as splitAtBlanks splits it) without storing
// them.
class BlankFields
{
public:
    explicit BlankFields(const Field &line) : s(line.p), end(line.p + line.n) {}
    bool next(Field &f)
    {
        while (s < end && *s == ' ')
            ++s;
        if (s >= end)
            return false;
        const char *start = s;
        while (s < end && *s != ' ')
            ++s;
        f.p = start;
        f.n = int(s - start);
        return true;
    }
    // Number of fields not walked yet.
    int countLeft() const
    {
        BlankFields rest = *this;
        Field f;
        int n = 0;
        while (rest.next(f))
            ++n;
        return n;
    }

private:
    const char *s;
    const char *end;
};

// Number parsing with Qt's locale-independent rules (as QString::toInt / toDouble would:
// a field that is not a number gives 0 and ok false).
int fieldToIntChecked(const Field &f, bool *ok);
inline int fieldToInt(const Field &f, bool *ok = nullptr)
{
    // The common case inline: one to nine digits and nothing else.
    if (f.n > 0 && f.n < 10) {
        unsigned v = 0;
        int i = 0;
        for (; i < f.n; ++i) {
            const unsigned d = unsigned(f.p[i] - '0');
            if (d > 9)
                break;
            v = v * 10 + d;
        }
        if (i == f.n) {
            if (ok)
                *ok = true;
            return int(v);
        }
    }
    return fieldToIntChecked(f, ok);
}
// A plain decimal ("-12.5e3") that converts exactly with one rounding is computed directly;
// every other text goes through QByteArray::toDouble. Both give the correctly rounded value,
// so the result is always the one Qt's toDouble gives.
double fieldToDouble(const Field &f, bool *ok = nullptr);
// A real in single precision; values beyond the float range become infinities (a plain cast
// would be undefined there).
inline float roundToFloat(double d)
{
    if (d > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (d < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return float(d);
}
inline float fieldToFloat(const Field &f, bool *ok = nullptr) { return roundToFloat(fieldToDouble(f, ok)); }
// A real truncated toward zero, as a vertex index written as a real is read; a value that
// is not a number or lies outside the int range gives -1, an index no block has.
int fieldToIndexChecked(const Field &f);
inline int fieldToIndex(const Field &f)
{
    bool ok = false;
    const int i = fieldToInt(f, &ok);
    return ok ? i : fieldToIndexChecked(f);
}

// Writes the readers' failure line to the debug output: the label and the line counter.
void logErrorLine(int counter, const char *label = "Error number: ");
