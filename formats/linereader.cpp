#include "formats/linereader.h"

#include <QIODevice>

#include <cstring>
#include <limits>

LineReader::LineReader(QIODevice *device, int blockSize) : dev(device), block(blockSize) {}

bool LineReader::fill()
{
    if (eof || !dev)
        return false;
    if (pos > 0) {
        buf.remove(0, pos);
        pos = 0;
    }
    const int old = buf.size();
    buf.resize(old + block);
    const qint64 got = dev->read(buf.data() + old, block);
    if (got <= 0) {
        buf.resize(old);
        eof = true;
        return false;
    }
    buf.resize(old + int(got));
    return true;
}

bool LineReader::atEnd()
{
    if (pos < buf.size())
        return false;
    return !fill();
}

qint64 LineReader::bytesLeft()
{
    qint64 rest = buf.size() - pos;
    if (dev && !eof)
        rest += dev->bytesAvailable();
    return rest;
}

QByteArray LineReader::readLine()
{
    int scanFrom = pos;
    for (;;) {
        const char *start = buf.constData() + scanFrom;
        const int len = buf.size() - scanFrom;
        const void *nl = len > 0 ? std::memchr(start, '\n', size_t(len)) : nullptr;
        if (nl) {
            const int end = int(static_cast<const char *>(nl) - buf.constData());
            int stop = end;
            if (stop > pos && buf[stop - 1] == '\r')
                --stop;
            QByteArray line(buf.constData() + pos, stop - pos);
            pos = end + 1;
            return line;
        }
        scanFrom = buf.size();
        const int consumed = pos;
        if (!fill()) {
            // The last line has no line break.
            QByteArray line(buf.constData() + pos, buf.size() - pos);
            pos = buf.size();
            if (line.endsWith('\r'))
                line.chop(1);
            return line;
        }
        scanFrom -= consumed; // fill() moved the unread bytes to the front
    }
}

void readNextLine(LineReader &in, QByteArray &line, int &counter)
{
    line = in.readLine().trimmed();
    ++counter;
    while (line.isEmpty() && !in.atEnd()) {
        line = in.readLine().trimmed();
        ++counter;
    }
}

QByteArray readNextDataLine(LineReader &in, int &counter)
{
    QByteArray line;
    do {
        readNextLine(in, line, counter);
    } while (line.startsWith('#'));
    return line;
}

bool Field::operator==(const char *s) const
{
    const size_t len = std::strlen(s);
    return size_t(n) == len && std::memcmp(p, s, len) == 0;
}

void splitFields(const QByteArray &line, QVector<Field> &fields, const char *extraSeparators)
{
    fields.clear();
    const char *s = line.constData();
    const int n = line.size();
    auto isSep = [extraSeparators](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'
            || (*extraSeparators && std::strchr(extraSeparators, c));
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
    // Qt's own locale-independent conversion (never the C library's strtod).
    char small[64];
    if (f.n < int(sizeof small)) {
        std::memcpy(small, f.p, size_t(f.n));
        small[f.n] = '\0';
        return QByteArray::fromRawData(small, f.n).toDouble(ok);
    }
    return QByteArray(f.p, f.n).toDouble(ok);
}
