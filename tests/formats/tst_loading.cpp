/*
 * Tests the load dispatch and the text-reading helpers the readers share. It covers which file
 * endings ModelClass accepts and what an accepted, refused or missing file does to the model's
 * name, transform and function location. It checks LineReader's line rules and its line counter at
 * several buffer sizes, and field splitting with and without tabs. It compares every number
 * conversion, per field and while walking a line, with Qt's own conversion; random inputs come
 * from a fixed-seed generator so each run sees the same cases.
 */
#include "formats/formatsupport.h"
#include "formats/linereader.h"
#include "model/modelclass.h"
#include "tests/support/readerkit.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

const QByteArray triangle = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

} // namespace

class TestLoading : public QObject
{
    Q_OBJECT
private slots:
    // Each ending is tried in lower and upper case. Only the last suffix of the file name counts,
    // so "a.off.bak" and a dot inside a folder name are refused.
    void supportedEndings_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("supported");
        for (const char *e : {".surf", ".hx", ".off", ".mesh", ".dat", ".tec", ".vtk", ".ply",
                              ".obj", ".stl", ".vrt", ".cel"}) {
            QTest::newRow(e) << QString("dir/a") + e << true;
            QTest::newRow(QByteArray(e).toUpper()) << QString("a") + QString(e).toUpper() << true;
        }
        QTest::newRow("further extension") << "a.off.bak" << false;
        QTest::newRow("no extension") << "off" << false;
        QTest::newRow("dot in folder") << "x.off/a" << false;
    }
    void supportedEndings()
    {
        QFETCH(QString, path);
        QFETCH(bool, supported);
        QCOMPARE(ModelClass::isSupportedFile(path), supported);
    }

    void upperCaseEndingReadsOff()
    {
        ModelClass model;
        // An upper-case ".OFF" is read as OFF, and the model is named after the file, ending
        // included.
        QCOMPARE(ReaderKit::loadText(model, ".OFF", triangle), 0);
        QCOMPARE(int(model.meshes.size()), 1);
        QCOMPARE(model.meshes[0]->cellCount[3], 1);
        QCOMPARE(model.name, QString("model.OFF"));
        QVERIFY(model.fileName.endsWith("model.OFF"));
    }

    void unsupportedEndingLeavesModel()
    {
        ModelClass model;
        model.name = "kept";
        model.transform->moveX(2);
        const QString path = ReaderKit::tempPath("a.off.bak");
        // An unsupported ending gives 3 before anything is changed: the name, the empty fileName
        // and the x translation in matrix[12] stay as they were.
        QCOMPARE(model.loadFile(path, nullptr), 3);
        QCOMPARE(model.name, QString("kept"));
        QVERIFY(model.fileName.isEmpty());
        QCOMPARE(model.transform->matrix[12], 2.0f);
    }

    void scriptReadsNothing()
    {
        ModelClass model;
        model.transform->moveX(2);
        // A script reads no meshes or grids, but it still names the model and resets the
        // transform's translation to 0.
        QCOMPARE(ReaderKit::loadText(model, ".hx", "load a.surf\n"), 0);
        QVERIFY(model.meshes.empty());
        QVERIFY(model.grids.empty());
        QCOMPARE(model.name, QString("model.hx"));
        QCOMPARE(model.transform->matrix[12], 0.0f);
    }

    void functionLocation()
    {
        ModelClass model;
        model.functionLocation = 5;
        // With no function names the location keeps its earlier value of 5.
        QCOMPARE(ReaderKit::loadText(model, ".hx", ""), 0);
        QCOMPARE(model.functionLocation, 5);

        // A second read empties the names first; the reader's names then decide.
        model.vertexFunctionNames << "v";
        model.cellFunctionNames << "c";
        // The COFF colour becomes the vertex function "Variable0", so the location becomes 1.
        QCOMPARE(ReaderKit::loadText(model, ".off", "COFF\n1 0\n0 0 0 0.5\n"), 0);
        QCOMPARE(model.vertexFunctionNames, QStringList{"Variable0"});
        QVERIFY(model.cellFunctionNames.isEmpty());
        QCOMPARE(model.functionLocation, 1);

        ModelClass cells;
        cells.cellFunctionNames << "c";
        QCOMPARE(ReaderKit::loadText(cells, ".hx", ""), 0);
        // Cell names alone give location 2; with vertex names too, 1 wins.
        QCOMPARE(cells.functionLocation, 2);

        ModelClass both;
        both.cellFunctionNames << "c";
        both.vertexFunctionNames << "v";
        QCOMPARE(ReaderKit::loadText(both, ".hx", ""), 0);
        QCOMPARE(both.functionLocation, 1);
    }

    void missingFile()
    {
        ModelClass model;
        // A missing file of a supported ending gives 2.
        QCOMPARE(model.loadFile(ReaderKit::tempPath("missing.off"), nullptr), 2);
    }

    // readNextLine / readNextDataLine over the given text: the lines returned until the end
    // and the counter after each.
    void lineRules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("dataLines");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("counters");
        QTest::newRow("blank lines") << QByteArray("\n   \nx\n") << false
                                     << QStringList{"x", ""} << QList<int>{3, 4};
        QTest::newRow("comment, empty, data") << QByteArray("# c\n\n  x") << true
                                              << QStringList{"x", ""} << QList<int>{3, 4};
        QTest::newRow("indented comment") << QByteArray("  # c\n\t y \r\n") << true
                                          << QStringList{"y", ""} << QList<int>{2, 3};
        QTest::newRow("comment kept") << QByteArray("# c\r\nz") << false
                                      << QStringList{"# c", "z", ""} << QList<int>{1, 2, 3};
        QTest::newRow("blank end") << QByteArray("a\n\n\n") << false
                                   << QStringList{"a", ""} << QList<int>{1, 3};
        QTest::newRow("only comments") << QByteArray("#a\n#b\n") << true
                                       << QStringList{""} << QList<int>{3};
        QTest::newRow("empty") << QByteArray() << true << QStringList{""} << QList<int>{1};
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF# c\nx") << true
                                         << QStringList{"x", ""} << QList<int>{2, 3};
        QTest::newRow("lone CR inside") << QByteArray("a\rb\n") << false
                                        << QStringList{"a\rb", ""} << QList<int>{1, 2};
    }
    void lineRules()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, dataLines);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, counters);
        // A tiny block makes every line cross the buffer's end.
        for (int block : {1, 3, 1 << 20}) {
            QBuffer buffer(&text);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            LineReader in(&buffer, block);
            int counter = 0;
            for (int i = 0; i < lines.size(); ++i) {
                QByteArray line;
                if (dataLines)
                    line = readNextDataLine(in, counter);
                else
                    readNextLine(in, line, counter);
                QCOMPARE(QString::fromLatin1(line), lines[i]);
                QCOMPARE(counter, counters[i]);
            }
            QVERIFY(in.atEnd());
        }
    }

    void lineReaderLongLinesAndBytesLeft()
    {
        QByteArray text = QByteArray(5000, 'a') + "\r\n" + QByteArray(3, 'b');
        QBuffer buffer(&text);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // The 5000-byte line is far longer than the 64-byte block, so readLine must join many
        // blocks.
        LineReader in(&buffer, 64);
        QCOMPARE(in.bytesLeft(), qint64(text.size()));
        QCOMPARE(in.readLine(), QByteArray(5000, 'a'));
        // bytesLeft counts unread bytes: 5000 + 2 for "\r\n" are consumed, leaving the 3 of "bbb".
        QCOMPARE(in.bytesLeft(), qint64(3));
        QCOMPARE(in.readLine(), QByteArray("bbb"));
        QCOMPARE(in.bytesLeft(), qint64(0));
        QVERIFY(in.atEnd());
        // Reading past the end returns an empty line.
        QCOMPARE(in.readLine(), QByteArray());
    }

    void fields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("blanksOnly");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("runs of blanks") << QByteArray("  a  b c ") << true << QStringList{"a", "b", "c"};
        // splitAtBlanks splits at spaces only, so a tab stays inside its field; splitFields also
        // splits at tabs.
        QTest::newRow("tab is part of a field") << QByteArray("a\tb c") << true << QStringList{"a\tb", "c"};
        QTest::newRow("tab separates") << QByteArray("a\tb c") << false << QStringList{"a", "b", "c"};
        QTest::newRow("nothing") << QByteArray("   ") << true << QStringList{};
    }
    void fields()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, blanksOnly);
        QFETCH(QStringList, fields);
        FieldList got;
        if (blanksOnly)
            splitAtBlanks(Field{line.constData(), line.size()}, got);
        else
            splitFields(line, got);
        QStringList texts;
        for (const Field &f : got)
            texts << f.text();
        QCOMPARE(texts, fields);
    }

    // fieldToIndex truncates a real toward zero (2.9 → 2, -2.9 → -2) and accepts exponents.
    // fieldToInt gives 0 for anything that is not an integer. An index beyond int range becomes
    // -1, and a comma is no decimal point.
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("real");
        QTest::addColumn<int>("integer");
        QTest::addColumn<int>("index");
        QTest::newRow("integer") << QByteArray("42") << 42.0 << 42 << 42;
        QTest::newRow("real index") << QByteArray("2.9") << 2.9 << 0 << 2;
        QTest::newRow("negative real") << QByteArray("-2.9") << -2.9 << 0 << -2;
        QTest::newRow("exponent") << QByteArray("1e3") << 1000.0 << 0 << 1000;
        QTest::newRow("not a number") << QByteArray("abc") << 0.0 << 0 << 0;
        QTest::newRow("beyond int") << QByteArray("3000000000") << 3e9 << 0 << -1;
        QTest::newRow("huge") << QByteArray("1e300") << 1e300 << 0 << -1;
        QTest::newRow("comma is no point") << QByteArray("0,5") << 0.0 << 0 << 0;
    }
    void numbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, real);
        QFETCH(int, integer);
        QFETCH(int, index);
        const Field f{text.constData(), text.size()};
        QCOMPARE(fieldToDouble(f), real);
        QCOMPARE(fieldToDouble(f), text.toDouble());
        QCOMPARE(fieldToInt(f), integer);
        QCOMPARE(fieldToIndex(f), index);
    }

    // The direct conversion of plain decimals gives Qt's value bit for bit, and every other
    // form is left to Qt.
    void realsMatchQt()
    {
        quint32 x = 2024;
        auto next = [&x](quint32 n) {
            x = x * 1664525u + 1013904223u;
            return (x >> 8) % n;
        };
        const char *signs[] = {"", "-", "+"};
        for (int i = 0; i < 200000; ++i) {
            QByteArray text = signs[next(3)];
            const int digits = 1 + int(next(22));
            // point lies in 0..digits + 1, and a point is only inserted when 0 < point < digits.
            // With 3 digits and point 1 this gives "d.dd"; point 0 or ≥ 3 gives a plain integer.
            const int point = int(next(quint32(digits) + 2));
            for (int d = 0; d < digits; ++d) {
                if (d == point && d > 0)
                    text += '.';
                text += char('0' + next(10));
            }
            if (next(3) == 0)
                text += (next(2) ? "e" : "E") + QByteArray(signs[next(3)]) + QByteArray::number(next(40));
            bool ok = false, qtOk = false;
            const double value = fieldToDouble(Field{text.constData(), text.size()}, &ok);
            const double qt = text.toDouble(&qtOk);
            QVERIFY2(std::memcmp(&value, &qt, sizeof value) == 0 && ok == qtOk, text.constData());
        }
        // These forms lie outside the plain decimal path. NaN results are checked only for the ok
        // flag, since NaN bit patterns can differ.
        for (const QByteArray text : {".5", "5.", "1e", "1e+", "0x10", "inf", "-nan", "1e400",
                                      "1e-400", "9007199254740993", "12345678901234567890123",
                                      " 7", "7 ", "--1", "1.2.3"}) {
            bool ok = false, qtOk = false;
            const double value = fieldToDouble(Field{text.constData(), text.size()}, &ok);
            const double qt = text.toDouble(&qtOk);
            QCOMPARE(ok, qtOk);
            if (!std::isnan(qt))
                QVERIFY2(std::memcmp(&value, &qt, sizeof value) == 0, text.constData());
        }
    }

    void integersMatchQt()
    {
        // The list covers overflow at 2147483648 and -2147483649, leading zeros, a real, empty
        // text, a lone sign, surrounding whitespace and an exponent. The value and the ok flag
        // must both equal QString::toInt's.
        for (const QByteArray text : {"0", "7", "-7", "+7", "007", "123456789", "1234567890",
                                      "2147483647", "2147483648", "-2147483648", "-2147483649",
                                      "00000000000012", "1.0", "", "-", " 5", "5\t", "1e3", "x"}) {
            bool ok = false, qtOk = false;
            const int value = fieldToInt(Field{text.constData(), text.size()}, &ok);
            const int qt = QString::fromLatin1(text).toInt(&qtOk);
            QCOMPARE(ok, qtOk);
            QCOMPARE(value, qt);
        }
    }

    // Numbers read while walking a line give what the field's own conversion gives, for
    // every form: those read in the one pass and those left to Qt.
    void walkedNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("blanksOnly");
        QTest::newRow("plain") << QByteArray("1 2.5 -3e2 0.1234567") << false;
        QTest::newRow("tab inside a blank field") << QByteArray(" 0.25\t8  9 ") << true;
        QTest::newRow("tab separates") << QByteArray(" 0.25\t8  9 ") << false;
        QTest::newRow("number with a tail") << QByteArray("1.5x 7/2 12e 3.") << false;
        QTest::newRow("signs and zeros") << QByteArray("+4 -0 00012 -007.50 0.000") << true;
        QTest::newRow("beyond the fast forms")
            << QByteArray("2147483648 1e400 .5 9007199254740993 12345678901234567890 1e-30") << true;
        QTest::newRow("words") << QByteArray("nan inf -nan x") << false;
        QTest::newRow("long digit runs") << QByteArray("1234567890123 123456789 1234567890") << true;
        QTest::newRow("runs of eight digits")
            << QByteArray("12345678 87654321.12345678 99999999x 0.00000001 100000000 999999999") << true;
        QTest::newRow("parts before a slash")
            << QByteArray("7/2 7//3 12345678901/2 -4/1 /5 x/3 007/1 123456789/8 1234567890/1") << true;
        QTest::newRow("nothing") << QByteArray("   ") << false;
    }
    void walkedNumbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, blanksOnly);
        const Field whole{line.constData(), line.size()};
        FieldList fields;
        if (blanksOnly)
            splitAtBlanks(whole, fields);
        else
            splitFields(whole, fields);
        auto check = [&](auto walker) {
            // Each conversion gets its own copy of the walker, so all four walk the same fields
            // independently of one another.
            auto reals = walker, ints = walker, indices = walker, heads = walker;
            for (const Field &f : fields) {
                double real = 0;
                int integer = 0, index = 0, head = 0;
                QVERIFY(reals.nextReal(real) && ints.nextInt(integer) && indices.nextIndex(index)
                        && heads.nextIntBefore('/', head));
                const double expected = fieldToDouble(f);
                QVERIFY2(std::memcmp(&real, &expected, sizeof real) == 0, f.bytes().constData());
                QCOMPARE(integer, fieldToInt(f));
                QCOMPARE(index, fieldToIndex(f));
                const int slash = f.bytes().indexOf('/');
                // The expected head is the field up to its first '/', or the whole field when it
                // has none; "7//3" gives 7 and "/5" gives the conversion of empty text.
                QCOMPARE(head, fieldToInt(Field{f.p, slash < 0 ? f.n : slash}));
            }
            double real = 0;
            int integer = 0;
            // Once the last field is used, every walker reports that no number is left.
            QVERIFY(!reals.nextReal(real) && !ints.nextInt(integer) && !indices.nextIndex(integer)
                    && !heads.nextIntBefore('/', integer));
        };
        if (blanksOnly)
            check(BlankFields(whole));
        else
            check(SpaceFields(whole));
    }

    // Random lines of numbers of many forms: each walked number is the one its field gives.
    void walkedRandomNumbers()
    {
        quint32 x = 77;
        auto next = [&x](quint32 n) {
            x = x * 1664525u + 1013904223u;
            return (x >> 8) % n;
        };
        // Signs, points, exponent letters, 'x' and '/' are mixed with runs of up to 23 digits.
        // Most words are therefore malformed, and the walker must agree with fieldToDouble on each
        // of them.
        const char *pieces[] = {"", "-", "+", ".", "e", "E-", "e+", "x", "/"};
        const char *separators[] = {" ", "  ", "\t", " \t "};
        for (int i = 0; i < 20000; ++i) {
            QByteArray line;
            for (int w = 0, words = 1 + int(next(6)); w < words; ++w) {
                line += separators[next(4)];
                for (int part = 0, parts = 1 + int(next(4)); part < parts; ++part) {
                    line += pieces[next(9)];
                    for (int d = 0, digits = int(next(24)); d < digits; ++d)
                        line += char('0' + next(10));
                }
            }
            const Field whole{line.constData(), line.size()};
            FieldList fields;
            splitFields(whole, fields);
            SpaceFields walker(whole);
            for (const Field &f : fields) {
                double real = 0;
                QVERIFY(walker.nextReal(real));
                const double expected = fieldToDouble(f);
                QVERIFY2(std::memcmp(&real, &expected, sizeof real) == 0, line.constData());
            }
        }
    }

    // The case-insensitive word search of the readers' keyword tests.
    void containsWord_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<bool>("found");
        // The search ignores case and finds the word anywhere, even inside other letters.
        QTest::newRow("at the start") << QByteArray("endsolid part") << QByteArray("endsolid") << true;
        QTest::newRow("mixed case inside") << QByteArray("  xEndSoLiDx") << QByteArray("endsolid") << true;
        QTest::newRow("at the end") << QByteArray("part ENDSOLID") << QByteArray("endsolid") << true;
        QTest::newRow("cut short") << QByteArray("part endsoli") << QByteArray("endsolid") << false;
        QTest::newRow("letters apart") << QByteArray("end solid d D") << QByteArray("endsolid") << false;
        QTest::newRow("last letter only") << QByteArray("dddd DDDD") << QByteArray("solid") << false;
        // After the near miss "vertice", the search must still find the later "VERTICES".
        QTest::newRow("after a near miss") << QByteArray("verticesvertice VERTICES") << QByteArray("vertices") << true;
        QTest::newRow("shorter than the word") << QByteArray("end") << QByteArray("endsolid") << false;
        QTest::newRow("empty line") << QByteArray() << QByteArray("end") << false;
        // A symbol is not taken as another case of a letter.
        QTest::newRow("no letter is a symbol") << QByteArray("@ND") << QByteArray("end") << false;
    }
    void containsWord()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, word);
        QFETCH(bool, found);
        QCOMPARE(containsNoCase(Field{line.constData(), line.size()}, word.constData()), found);
    }

    void nanIndexIsOutOfRange()
    {
        const QByteArray text = "nan";
        // NaN has no integer value, so as an index it counts as out of range (-1).
        QCOMPARE(fieldToIndex(Field{text.constData(), text.size()}), -1);
        // roundToFloat turns values beyond the float range into infinity of the same sign, and
        // rounds 0.1 to the nearest float, 0.1f.
        QCOMPARE(roundToFloat(1e300), std::numeric_limits<float>::infinity());
        QCOMPARE(roundToFloat(-1e300), -std::numeric_limits<float>::infinity());
        QCOMPARE(roundToFloat(0.1), 0.1f);
    }
};

QTEST_MAIN(TestLoading)
#include "tst_loading.moc"
