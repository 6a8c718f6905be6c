#include "formats/linereader.h"

#include <QDebug>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

void readNextLineAfterBlank(LineReader &in, Field &line, int &counter)
{
    while (line.n == 0 && !in.atEnd()) {
        in.nextLine(line);
        trimField(line);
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

void FieldList::grow()
{
    // A line holds fewer fields than bytes, so the count stays inside the int range.
    const int newCapacity = capacity == 0
        ? 64
        : int(std::min<qint64>(2 * qint64(capacity), std::numeric_limits<int>::max()));
    std::unique_ptr<Field[]> grown(new Field[size_t(newCapacity)]);
    std::copy(items.get(), items.get() + count, grown.get());
    items = std::move(grown);
    capacity = newCapacity;
}

namespace {

// Appends the fields of [s, end) that isSeparator parts.
template <class Separator>
void appendFields(const char *s, const char *end, FieldList &fields, Separator isSeparator)
{
    fields.clear();
    for (;;) {
        while (s < end && isSeparator(*s))
            ++s;
        if (s >= end)
            return;
        const char *start = s;
        while (s < end && !isSeparator(*s))
            ++s;
        fields.append(start, int(s - start));
    }
}

} // namespace

void splitFields(const Field &line, FieldList &fields, const char *extraSeparators)
{
    const char *end = line.p + line.n;
    if (!extraSeparators || !*extraSeparators) {
        appendFields(line.p, end, fields, isTextSpace);
        return;
    }
    appendFields(line.p, end, fields, [extraSeparators](char c) {
        return isTextSpace(c) || (c && std::strchr(extraSeparators, c));
    });
}

void splitFields(const QByteArray &line, FieldList &fields, const char *extraSeparators)
{
    splitFields(Field{line.constData(), line.size()}, fields, extraSeparators);
}

void splitAtBlanks(const Field &line, FieldList &fields)
{
    appendFields(line.p, line.p + line.n, fields, isBlank);
}

int fieldToIntChecked(const Field &f, bool *ok)
{
    // Decimal integers with an optional sign and surrounding white space, as QString::toInt
    // reads them.
    Field t = f;
    trimField(t);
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

double fieldToDoubleByQt(const Field &f, bool *ok)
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
