/*
 * Checks that errorMessage gives a fixed text for each code from 1 to 9. The rows at 0, 10 and -1
 * check that codes outside that range compare equal to an empty QString. Each result is read as
 * Latin-1 text before it is compared.
 */
#include "model/errors.h"

#include <QtTest>

class TestErrors : public QObject
{
    Q_OBJECT
private slots:
    void messages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << "Unknown error open file.";
        QTest::newRow("2") << 2 << "Error opening file.";
        QTest::newRow("3") << 3 << "Error filetype.";
        QTest::newRow("4") << 4 << "Error: there is no memory.";
        QTest::newRow("5") << 5 << "Error: there are less than two points in the face.";
        QTest::newRow("6") << 6 << "Error: the file is unexpectedly ended.";
        QTest::newRow("7") << 7 << "Error: there is no points in file.";
        QTest::newRow("8") << 8 << "Error: cannot read this type of primitives.";
        QTest::newRow("9") << 9 << "Error: trying to save more than one block in OFF/MESH.";
        QTest::newRow("10") << 10 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void messages()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        // The comparison is with a QString, so a returned empty text and a returned null both have
        // to match the empty row.
        QCOMPARE(QString::fromLatin1(errorMessage(code)), message);
    }
};

QTEST_MAIN(TestErrors)
#include "tst_errors.moc"
