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
    char bom[3];
    if (dev && dev->peek(bom, 3) == 3 && std::memcmp(bom, "\xEF\xBB\xBF", 3) == 0)
        dev->read(bom, 3);
}

LineReader::~LineReader() = default;

bool LineReader::fill()
{
    if (eof || !dev)
        return false;
    // Keep the unread tail at the front and read a block after it. A file smaller than a
    // block gets a buffer of its own size: most files opened are small.
    const qint64 rest = size - pos;
    qint64 want = block;
    if (!dev->isSequential()) {
        const qint64 avail = dev->bytesAvailable();
        if (avail >= 0 && avail < want)
            want = avail + 1;
    }
    if (rest + want > cap) {
        const qint64 newCap = std::max<qint64>(2 * cap, rest + want);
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
    const qint64 got = dev->read(buf.get() + size, std::min(want, cap - size));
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

bool LineReader::nextLineFromDevice(Field &line)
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

int fieldToIntChecked(const Field &f, bool *ok)
{
    // Decimal integers with an optional sign and surrounding white space, as QString::toInt
    // reads them.
    Field t = f;
    trim(t);
    const char *p = t.p;
    const char *e = t.p + t.n;
    bool neg = false;
    if (p < e && (*p == '+' || *p == '-')) {
        neg = *p == '-';
        ++p;
    }
    while (e - p > 1 && *p == '0')
        ++p;
    quint64 v = 0;
    bool good = p < e && e - p <= 10;
    for (; good && p < e; ++p) {
        const unsigned d = unsigned(*p - '0');
        good = d <= 9;
        v = v * 10 + d;
    }
    good = good && v <= (neg ? quint64(1) << 31 : (quint64(1) << 31) - 1);
    if (ok)
        *ok = good;
    if (!good)
        return 0;
    return neg ? int(-qint64(v)) : int(v);
}

namespace {

// Decimal significands of up to 2^53 and powers of ten up to 1e22 are exact doubles, so one
// multiplication or division of the two is correctly rounded (the classic fast path of
// decimal conversion). False for any text of another form or range.
bool exactDecimal(const Field &f, double &value)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char *p = f.p;
    const char *e = f.p + f.n;
    const bool neg = p < e && *p == '-';
    if (neg)
        ++p;
    quint64 m = 0;
    int digits = 0; // significant digits taken into m
    int scale = 0;  // digits after the point
    auto takeDigits = [&](bool fraction) {
        const char *start = p;
        for (; p < e; ++p) {
            const unsigned d = unsigned(*p - '0');
            if (d > 9)
                break;
            if (m == 0 && d == 0 && !fraction)
                continue;
            if (++digits > 19)
                return false;
            m = m * 10 + d;
            if (fraction)
                ++scale;
        }
        return p > start;
    };
    if (!takeDigits(false))
        return false;
    if (p < e && *p == '.') {
        ++p;
        if (!takeDigits(true))
            return false;
    }
    int exponent = 0;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negExp = p < e && *p == '-';
        if (p < e && (*p == '-' || *p == '+'))
            ++p;
        const char *start = p;
        for (; p < e && unsigned(*p - '0') <= 9; ++p) {
            if (p - start >= 4)
                return false;
            exponent = exponent * 10 + (*p - '0');
        }
        if (p == start)
            return false;
        if (negExp)
            exponent = -exponent;
    }
    if (p != e || m > (quint64(1) << 53))
        return false;
    const int e10 = exponent - scale;
    if (e10 < -22 || e10 > 22)
        return false;
    double d = double(m);
    d = e10 < 0 ? d / powers[-e10] : d * powers[e10];
    value = neg ? -d : d;
    return true;
}

} // namespace

double fieldToDouble(const Field &f, bool *ok)
{
    double value;
    if (exactDecimal(f, value)) {
        if (ok)
            *ok = true;
        return value;
    }
    // Qt's own locale-independent conversion (never the C library's strtod). The bytes are
    // copied into a reused array of our own: converting a raw-data array would copy it anew
    // for every number.
    thread_local QByteArray scratch;
    scratch.resize(f.n);
    if (f.n)
        std::memcpy(scratch.data(), f.p, size_t(f.n));
    return scratch.toDouble(ok);
}

int fieldToIndexChecked(const Field &f)
{
    const double d = std::trunc(fieldToDouble(f));
    if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())))
        return -1;
    return int(d);
}

void logErrorLine(int counter, const char *label)
{
    qDebug().noquote() << QString::fromLatin1(label) + QString::number(counter);
}
