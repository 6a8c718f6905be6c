#pragma once

// Other programs that read the files the writers write, run as child processes: the
// meshio library of the system's Python for VTK and Tecplot files, and the assimp command
// for OFF files. They are test tools only (scripts/deps.sh installs them); a peer that is
// missing fails the test in CI and skips it elsewhere.

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace Peers {

// The system's Python, where the distribution's Python packages are installed.
inline QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

// What a peer printed, and whether it ran to a zero exit.
struct Output {
    bool ok = false;
    QByteArray out;
    QByteArray err;
};

inline Output run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    Output o;
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000)) {
        o.err = p.errorString().toUtf8();
        return o;
    }
    o.out = p.readAllStandardOutput();
    o.err = p.readAllStandardError();
    o.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return o;
}

// Whether the peer can run: true, or false after failing (in CI) or skipping the test.
// Used as `if (!Peers::available(...)) return;`.
inline bool available(const QString &program, const QStringList &probe, const char *package)
{
    if (QFileInfo(program).isExecutable() && run(program, probe).ok)
        return true;
    const QByteArray message = QByteArray("the peer from the Debian package ") + package
                             + " is missing (scripts/deps.sh installs it)";
    if (qEnvironmentVariableIsSet("CI"))
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        QTest::qSkip(message.constData(), __FILE__, __LINE__);
    return false;
}

inline bool meshioAvailable()
{
    return available(python(), {QStringLiteral("-c"), QStringLiteral("import meshio")},
                     "python3-meshio");
}

inline bool assimpAvailable()
{
    return available(QStringLiteral("/usr/bin/assimp"), {QStringLiteral("version")},
                     "assimp-utils");
}

// meshio's reading of a file as `format` ("vtk", "tecplot"): a line per cell block, "cells
// TYPE COUNT ids...", then a line per point function, "point NAME values...", the values
// as %g would write them; ok is false (and err holds meshio's complaint) when it refuses
// the file.
inline Output meshioRead(const QString &path, const QString &format)
{
    static const char script[] =
        "import sys, meshio\n"
        "m = meshio.read(sys.argv[1], file_format=sys.argv[2])\n"
        "for b in m.cells:\n"
        "    print('cells', b.type, len(b.data), *b.data.flatten().tolist())\n"
        "for k in sorted(m.point_data):\n"
        "    print('point', k, *['%g' % v for v in m.point_data[k].flatten().tolist()])\n";
    return run(python(), {QStringLiteral("-c"), QString::fromLatin1(script), path, format});
}

// The vertex lines assimp gives an OFF file when it converts it to ASCII PLY: coordinates
// and, for a file with vertex colours, the colour bytes; empty when it cannot read it.
inline QByteArray assimpVertexLines(const QString &offPath, const QString &plyPath)
{
    const Output o = run(QStringLiteral("/usr/bin/assimp"),
                         {QStringLiteral("export"), offPath, plyPath, QStringLiteral("-fply")});
    QFile file(plyPath);
    if (!o.ok || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray ply = file.readAll();
    const int body = ply.indexOf("end_header\n");
    const QByteArray header = ply.left(body);
    const int vertices = header.mid(header.indexOf("element vertex ") + 15).split('\n')[0].toInt();
    return ply.mid(body + 11).split('\n').mid(0, vertices).join('\n') + "\n"
         + (header.contains("property uchar red") ? "colours\n" : "no colours\n");
}

} // namespace Peers
