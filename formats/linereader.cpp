#include "formats/linereader.h"

#include <QDebug>
#include <QIODevice>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

inline bool isSpace(char c)
{
    // The white space QByteArray::trimmed removes.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline void trim(Field &f)
{
    while (f.n > 0 && isSpace(f.p[0])) {
        ++f.p;
        --f.n;
    }
    while (f.n > 0 && isSpace(f.p[f.n - 1]))
        --f.n;
}

} // namespace

LineReader::LineReader(QIODevice *device, int blockSize)
    : dev(device), block(blockSize > 0 ? blockSize : 1 << 20)
{
}

LineReader::~LineReader() = default;

bool LineReader::fill()
{
    if (eof || !dev)
        return false;
    // Keep the unread tail at the front and read a block after it.
    const qint64 rest = size - pos;
    if (rest + block > cap) {
        const qint64 newCap = std::max<qint64>(2 * cap, rest + block);
        std::unique_ptr<char[]> grown(new char[size_t(newCap)]);
        if (rest > 0)
            std::memcpy(grown.get(), buf.get() + pos, size_t(rest));
        buf = std::move(grown);
        cap = newCap;
    } else if (pos > 0 && rest > 0) {
        std::memmove(buf.get(), buf.get() + pos, size_t(rest));
    }
    size = rest;
    pos = 0;
    const qint64 got = dev->read(buf.get() + size, block);
    if (got <= 0) {
        eof = true;
        return false;
    }
    size += got;
    return true;
}

bool LineReader::atEnd()
{
    if (pos < size)
        return false;
    return !fill();
}

qint64 LineReader::bytesLeft()
{
    qint64 rest = size - pos;
    if (dev && !eof)
        rest += dev->bytesAvailable();
    return rest;
}

bool LineReader::nextLine(Field &line)
{
    qint64 scanFrom = pos;
    for (;;) {
        const char *start = buf.get() + scanFrom;
        const qint64 len = size - scanFrom;
        const void *nl = len > 0 ? std::memchr(start, '\n', size_t(len)) : nullptr;
        if (nl) {
            const qint64 end = static_cast<const char *>(nl) - buf.get();
            qint64 stop = end;
            if (stop > pos && buf[stop - 1] == '\r')
                --stop;
            line.p = buf.get() + pos;
            line.n = int(std::min<qint64>(stop - pos, std::numeric_limits<int>::max()));
            pos = end + 1;
            return true;
        }
        const qint64 scanned = size - pos;
        if (!fill()) {
            // The last line has no line break.
            if (pos >= size) {
                line.p = buf.get() ? buf.get() + pos : "";
                line.n = 0;
                return false;
            }
            qint64 stop = size;
            if (buf[stop - 1] == '\r')
                --stop;
            line.p = buf.get() + pos;
            line.n = int(std::min<qint64>(stop - pos, std::numeric_limits<int>::max()));
            pos = size;
            return true;
        }
        scanFrom = pos + scanned; // fill() moved the unread bytes to the front
    }
}

QByteArray LineReader::readLine()
{
    Field f;
    nextLine(f);
    return f.bytes();
}

void readNextLine(LineReader &in, Field &line, int &counter)
{
    in.nextLine(line);
    trim(line);
    ++counter;
    while (line.n == 0 && !in.atEnd()) {
        in.nextLine(line);
        trim(line);
        ++counter;
    }
}

void readNextLine(LineReader &in, QByteArray &line, int &counter)
{
    Field f;
    readNextLine(in, f, counter);
    // Reuses the line's own storage when it is big enough.
    line.resize(f.n);
    if (f.n)
        std::memcpy(line.data(), f.p, size_t(f.n));
}

void readNextDataLine(LineReader &in, Field &line, int &counter)
{
    do {
        readNextLine(in, line, counter);
    } while (line.n > 0 && line.p[0] == '#');
}

QByteArray readNextDataLine(LineReader &in, int &counter)
{
    Field f;
    readNextDataLine(in, f, counter);
    return f.bytes();
}

bool Field::operator==(const char *s) const
{
    const size_t len = std::strlen(s);
    return size_t(n) == len && (len == 0 || std::memcmp(p, s, len) == 0);
}

void splitFields(const Field &line, QVector<Field> &fields, const char *extraSeparators)
{
    fields.clear();
    const char *s = line.p;
    const int n = line.n;
    const bool extra = extraSeparators && *extraSeparators;
    auto isSep = [extra, extraSeparators](char c) {
        return isSpace(c) || (extra && c && std::strchr(extraSeparators, c));
    };
    int i = 0;
    while (i < n) {
        while (i < n && isSep(s[i]))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        while (i < n && !isSep(s[i]))
            ++i;
        Field f;
        f.p = s + start;
        f.n = i - start;
        fields.append(f);
    }
}

void splitFields(const QByteArray &line, QVector<Field> &fields, const char *extraSeparators)
{
    Field f;
    f.p = line.constData();
    f.n = line.size();
    splitFields(f, fields, extraSeparators);
}

void splitAtBlanks(const Field &line, QVector<Field> &fields)
{
    fields.clear();
    const char *s = line.p;
    const char *end = s + line.n;
    while (s < end) {
        while (s < end && *s == ' ')
            ++s;
        if (s >= end)
            break;
        const char *start = s;
        s = static_cast<const char *>(std::memchr(s, ' ', size_t(end - s)));
        if (!s)
            s = end;
        Field f;
        f.p = start;
        f.n = int(s - start);
        fields.append(f);
    }
}

int fieldToInt(const Field &f, bool *ok)
{
    // Plain decimal integers with an optional sign, as QString::toInt reads them.
    int i = 0;
    bool neg = false;
    if (i < f.n && (f.p[i] == '+' || f.p[i] == '-')) {
        neg = f.p[i] == '-';
        ++i;
    }
    if (i >= f.n) {
        if (ok)
            *ok = false;
        return 0;
    }
    long long v = 0;
    for (; i < f.n; ++i) {
        const char c = f.p[i];
        if (c < '0' || c > '9') {
            if (ok)
                *ok = false;
            return 0;
        }
        v = v * 10 + (c - '0');
        if (v > (long long)std::numeric_limits<int>::max() + 1) {
            if (ok)
                *ok = false;
            return 0;
        }
    }
    if (neg)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (ok)
        *ok = true;
    return int(v);
}

double fieldToDouble(const Field &f, bool *ok)
{
    // Qt's own locale-independent conversion (never the C library's strtod). The bytes are
    // copied into a reused array of our own: converting a raw-data array would copy it anew
    // for every number.
    thread_local QByteArray scratch;
    scratch.resize(f.n);
    if (f.n)
        std::memcpy(scratch.data(), f.p, size_t(f.n));
    return scratch.toDouble(ok);
}

int fieldToIndex(const Field &f)
{
    bool ok = false;
    const int i = fieldToInt(f, &ok);
    if (ok)
        return i;
    const double d = std::trunc(fieldToDouble(f));
    if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())))
        return -1;
    return int(d);
}

void logErrorLine(int counter, const char *label)
{
    qDebug().noquote() << QString::fromLatin1(label) + QString::number(counter);
}
