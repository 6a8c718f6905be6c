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
    bool operator==(const char *s) const
    {
        const size_t len = std::strlen(s);
        return size_t(n) == len && (len == 0 || std::memcmp(p, s, len) == 0);
    }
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

// The white space QByteArray::trimmed removes, which separates the fields splitFields gives.
inline bool isTextSpace(char c)
{
    return c == ' ' || unsigned(c - '\t') <= unsigned('\r' - '\t');
}
inline bool isBlank(char c) { return c == ' '; }

// Drops the white space at both ends of a field.
inline void trimField(Field &f)
{
    while (f.n > 0 && isTextSpace(f.p[0])) {
        ++f.p;
        --f.n;
    }
    while (f.n > 0 && isTextSpace(f.p[f.n - 1]))
        --f.n;
}

// The next line that is not empty after trimming white space at both ends; every physical
// line consumed raises the counter. At the end of the input the line is empty.
void readNextLine(LineReader &in, QByteArray &line, int &counter);
// readNextLine past an empty line (the rare case, out of line).
void readNextLineAfterBlank(LineReader &in, Field &line, int &counter);
// The same as a view into the reader's buffer, valid until the next read.
inline void readNextLine(LineReader &in, Field &line, int &counter)
{
    in.nextLine(line);
    trimField(line);
    ++counter;
    if (line.n == 0)
        readNextLineAfterBlank(in, line, counter);
}
// As readNextLine, also passing over lines whose first character is '#'.
QByteArray readNextDataLine(LineReader &in, int &counter);
void readNextDataLine(LineReader &in, Field &line, int &counter);

// The fields of a line as views into it, kept from line to line so that splitting the
// lines of a file allocates only while its widest line is still to come.
class FieldList
{
public:
    int size() const { return count; }
    bool isEmpty() const { return count == 0; }
    const Field &operator[](int i) const { return items[size_t(i)]; }
    const Field *begin() const { return items.get(); }
    const Field *end() const { return items.get() + count; }
    void clear() { count = 0; }
    void append(const char *p, int n)
    {
        if (count == capacity)
            grow();
        items[size_t(count)].p = p;
        items[size_t(count)].n = n;
        ++count;
    }

private:
    void grow();
    std::unique_ptr<Field[]> items;
    int count = 0;
    int capacity = 0;
};

// Splits at spaces, tabs and the extra separators given (e.g. ",").
void splitFields(const QByteArray &line, FieldList &fields, const char *extraSeparators = "");
void splitFields(const Field &line, FieldList &fields, const char *extraSeparators = "");
// Splits at blanks only: a run of spaces is one separator, a tab belongs to its field.
void splitAtBlanks(const Field &line, FieldList &fields);

// Number parsing with Qt's locale-independent rules (as QString::toInt / toDouble would:
// a field that is not a number gives 0 and ok false).
int fieldToIntChecked(const Field &f, bool *ok);

// Runs of decimal digits are read eight bytes at a time where eight bytes are left (on
// little-endian machines; byte by byte elsewhere and at the end of a field).
namespace digitrun {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr bool byEight = true;
#else
constexpr bool byEight = false;
#endif

// The eight bytes at p, each as its value if it is a digit ('0' becomes 0).
inline unsigned long long load(const char *p)
{
    unsigned long long w;
    std::memcpy(&w, p, sizeof w);
    return w ^ 0x3030303030303030ull;
}
// How many of the bytes, from the first, are digits: a byte is one when its value is at most
// 9. (A carry out of a byte that is not a digit reaches only the bytes after it.)
inline int leadingDigits(unsigned long long x)
{
    const unsigned long long above9 = ((x + 0x7676767676767676ull) | x) & 0x8080808080808080ull;
    return above9 ? __builtin_ctzll(above9) >> 3 : 8;
}
// The number the first k (1..8) digit bytes make: the rest are shifted out and the digits
// combined in pairs, fours and eights.
inline unsigned long long valueOf(unsigned long long x, int k)
{
    x <<= 8 * (8 - k);
    x = x * 10 + (x >> 8);
    const unsigned long long pairs = 0x000000FF000000FFull;
    return ((x & pairs) * (100 + (1000000ull << 32)) + ((x >> 16) & pairs) * (1 + (10000ull << 32)))
        >> 32;
}

// Appends the run of digits at p to m (which wraps past 19 digits) and returns its end.
inline const char *scan(const char *p, const char *e, unsigned long long &m)
{
    static constexpr unsigned long long tens[] = {1, 10, 100, 1000, 10000, 100000, 1000000,
                                                  10000000, 100000000};
    if (byEight) {
        while (e - p >= 8) {
            const unsigned long long x = load(p);
            const int k = leadingDigits(x);
            if (k == 0)
                return p;
            m = m * tens[k] + valueOf(x, k);
            p += k;
            if (k < 8)
                return p;
        }
    }
    unsigned d;
    while (p < e && (d = unsigned(*p - '0')) <= 9) {
        m = m * 10 + d;
        ++p;
    }
    return p;
}

} // namespace digitrun

// Reads one to nine digits at p (before e) into v: the common integer, which needs no range
// check. Returns where the digits end, or null when p holds no digit.
inline const char *scanShortNumber(const char *p, const char *e, int &v)
{
    unsigned d;
    if (digitrun::byEight && e - p >= 8) {
        const unsigned long long x = digitrun::load(p);
        const int k = digitrun::leadingDigits(x);
        if (k == 0)
            return nullptr;
        unsigned acc = unsigned(digitrun::valueOf(x, k));
        p += k;
        if (k == 8 && p < e && (d = unsigned(*p - '0')) <= 9) {
            acc = acc * 10 + d;
            ++p;
        }
        v = int(acc);
        return p;
    }
    const char *const start = p;
    const char *const stop = e - p > 9 ? p + 9 : e;
    unsigned acc = 0;
    while (p < stop && (d = unsigned(*p - '0')) <= 9) {
        acc = acc * 10 + d;
        ++p;
    }
    v = int(acc);
    return p > start ? p : nullptr;
}

// The number `scan` reads in one pass where it fills the field, else `checked`'s.
template <class T, class Scan, class Checked>
T convertField(const Field &f, bool *ok, Scan scan, Checked checked)
{
    T v;
    if (f.n > 0 && scan(f.p, f.p + f.n, v) == f.p + f.n) {
        if (ok)
            *ok = true;
        return v;
    }
    return checked(f, ok);
}

inline int fieldToInt(const Field &f, bool *ok = nullptr)
{
    return convertField<int>(f, ok, scanShortNumber, fieldToIntChecked);
}

// Reads a plain decimal ("-12.5e3") at p (before e) that converts exactly with one rounding:
// a significand of at most 19 digits below 2^53 and a power of ten up to 1e22 are exact
// doubles, so one multiplication or division of the two is correctly rounded (the classic
// fast path of decimal conversion). Returns where the number ends, or null when the text
// there is of another form or range; the caller checks that the field ends there too.
inline const char *scanExactDecimal(const char *p, const char *e, double &value)
{
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool neg = p < e && *p == '-';
    if (neg)
        ++p;
    // Digits before the point; leading zeros are not significant.
    const char *const start = p;
    while (p < e && *p == '0')
        ++p;
    const char *const significant = p;
    unsigned long long m = 0; // wraps past 19 digits, which are refused below
    p = digitrun::scan(p, e, m);
    if (p == start)
        return nullptr;
    long long digits = p - significant;
    int scale = 0; // digits after the point, all significant
    if (p < e && *p == '.') {
        const char *const fraction = ++p;
        p = digitrun::scan(p, e, m);
        if (p == fraction)
            return nullptr;
        scale = int(p - fraction);
        digits += scale;
    }
    if (digits > 19)
        return nullptr;
    int exponent = 0;
    if (p < e && (*p | 0x20) == 'e') {
        ++p;
        const bool negExp = p < e && *p == '-';
        if (p < e && (*p == '-' || *p == '+'))
            ++p;
        const char *const expStart = p;
        unsigned d;
        while (p < e && (d = unsigned(*p - '0')) <= 9) {
            if (p - expStart >= 4)
                return nullptr;
            exponent = exponent * 10 + int(d);
            ++p;
        }
        if (p == expStart)
            return nullptr;
        if (negExp)
            exponent = -exponent;
    }
    if (m > (1ull << 53))
        return nullptr;
    const int e10 = exponent - scale;
    if (e10 < -22 || e10 > 22)
        return nullptr;
    const double v = double(m);
    const double r = e10 < 0 ? v / powers[-e10] : v * powers[e10];
    value = neg ? -r : r;
    return p;
}

// A plain decimal that scanExactDecimal reads is computed directly; every other text goes
// through QByteArray::toDouble (fieldToDoubleByQt). Both give the correctly rounded value,
// so the result is always the one Qt's toDouble gives.
double fieldToDoubleByQt(const Field &f, bool *ok);
inline double fieldToDouble(const Field &f, bool *ok = nullptr)
{
    return convertField<double>(f, ok, scanExactDecimal, fieldToDoubleByQt);
}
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

// Walks the fields of a line without storing them: those splitFields gives (separated by
// white space) or those splitAtBlanks gives (separated by blanks). The numbers of the common
// forms are read as the field is walked, in one pass over its bytes; they give what the
// field's conversion gives.
template <bool (*isSeparator)(char)>
class FieldWalker
{
public:
    explicit FieldWalker(const Field &line) : s(line.p), end(line.p + line.n) {}
    bool next(Field &f)
    {
        if (!skipSeparators())
            return false;
        takeField(s, f);
        return true;
    }
    // The next field as fieldToDouble, fieldToInt or fieldToIndex reads it; false when no
    // field is left.
    bool nextReal(double &v)
    {
        return nextNumber(v, scanExactDecimal, [](const Field &f) { return fieldToDouble(f); });
    }
    bool nextInt(int &v)
    {
        return nextNumber(v, scanShortNumber, [](const Field &f) { return fieldToInt(f); });
    }
    bool nextIndex(int &v) { return nextNumber(v, scanShortNumber, fieldToIndex); }
    // The part of the next field before the first `mark` (all of it without one) as
    // fieldToInt reads it, such as 7 of "7/2"; false when no field is left.
    bool nextIntBefore(char mark, int &v)
    {
        return nextNumber(
            v,
            [mark](const char *p, const char *e, int &n) {
                const char *stop = scanShortNumber(p, e, n);
                // Digits up to the mark: the rest of the field is passed over.
                if (stop && stop < e && *stop == mark)
                    while (stop < e && !isSeparator(*stop))
                        ++stop;
                return stop;
            },
            [mark](Field f) {
                const void *found = std::memchr(f.p, mark, size_t(f.n));
                if (found)
                    f.n = int(static_cast<const char *>(found) - f.p);
                return fieldToInt(f);
            });
    }
    // Number of fields not walked yet.
    int countLeft() const
    {
        FieldWalker rest = *this;
        Field f;
        int n = 0;
        while (rest.next(f))
            ++n;
        return n;
    }

private:
    bool skipSeparators()
    {
        while (s < end && isSeparator(*s))
            ++s;
        return s < end;
    }
    // Whether a number read up to `stop` fills its field.
    bool endsField(const char *stop) const { return stop && (stop == end || isSeparator(*stop)); }
    void takeField(const char *start, Field &f)
    {
        s = start;
        while (s < end && !isSeparator(*s))
            ++s;
        f.p = start;
        f.n = int(s - start);
    }
    // Reads the next field in one pass with `scan` where it fills the field, and whole with
    // `convert` where it does not.
    template <class T, class Scan, class Convert>
    bool nextNumber(T &v, Scan scan, Convert convert)
    {
        if (!skipSeparators())
            return false;
        const char *stop = scan(s, end, v);
        if (endsField(stop)) {
            s = stop;
            return true;
        }
        Field f;
        takeField(s, f);
        v = convert(f);
        return true;
    }

    const char *s;
    const char *end;
};
using BlankFields = FieldWalker<isBlank>;
using SpaceFields = FieldWalker<isTextSpace>;

// Writes the readers' failure line to the debug output: the label and the line counter.
void logErrorLine(int counter, const char *label = "Error number: ");
