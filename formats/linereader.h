#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class QIODevice;

// A fast line source over a file or any other device, read in large blocks. Lines are
// returned as byte arrays without their line break (CR LF, LF or a lone CR at the end of a
// line all end it). It never reads past what the device holds and never loops at the end.
class LineReader
{
public:
    explicit LineReader(QIODevice *device, int blockSize = 1 << 20);

    // The next physical line (empty at the end of the input).
    QByteArray readLine();
    bool atEnd();
    // Bytes not consumed yet (an upper bound for what the rest of the input can hold).
    qint64 bytesLeft();
    QIODevice *device() const { return dev; }

private:
    bool fill();

    QIODevice *dev;
    int block;
    QByteArray buf;
    int pos = 0;
    bool eof = false;
};

// The next line that is not empty after trimming white space at both ends; every physical
// line consumed raises the counter. At the end of the input the line is empty.
void readNextLine(LineReader &in, QByteArray &line, int &counter);
// As readNextLine, also passing over lines whose first character is '#'.
QByteArray readNextDataLine(LineReader &in, int &counter);

// A field of a line: a view into the line's bytes.
struct Field {
    const char *p = nullptr;
    int n = 0;
    QByteArray bytes() const { return QByteArray(p, n); }
    QString text() const { return QString::fromLatin1(p, n); }
    bool operator==(const char *s) const;
};

// Splits at spaces, tabs and the extra separators given (e.g. ",").
void splitFields(const QByteArray &line, QVector<Field> &fields, const char *extraSeparators = "");

// Number parsing with Qt's locale-independent rules (as QString::toInt / toDouble would:
// a field that is not a number gives 0 and ok false).
int fieldToInt(const Field &f, bool *ok = nullptr);
double fieldToDouble(const Field &f, bool *ok = nullptr);
