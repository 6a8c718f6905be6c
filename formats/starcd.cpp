/*
 * Reads and writes the StarCD pair of text files. Loading opens the .vrt file, fills one new mesh
 * with its numbered vertices, then opens the .cel file and reads its numbered eight-corner cells
 * as hexahedra. The line counter is shared by both reads and restarts for the .cel file. The mesh
 * joins the model only when both reads succeed. Saving writes every vertex with a running number
 * from 1, then every cell with its corners as numbers into that list, padding shorter cells to
 * eight corners.
 */
#include "formats/starcd.h"

#include "formats/linereader.h"
#include "formats/formatsupport.h"
#include "formats/writerhelpers.h"

#include <QFile>
#include <QTextStream>

void repairFusedNumbers(QByteArrayList &words)
{
    for (int i = 0; i < words.size(); ++i) {
        const QByteArrayList p = words[i].split('.');
        if (p.size() <= 2)
            continue;
        // More than two points are taken as three fused numbers; the middle piece then also loses
        // its tail.
        const bool four = p.size() > 3;
        QByteArray first = p[0] + '.' + p[1];
        // The first number ends where the second's digit starts: dropping the last character of
        // "1.5-2" leaves "1.5-", and the trailing "-" goes too, giving "1.5".
        first.chop(1);
        if (first.endsWith('-'))
            first.chop(1);
        // The second number starts two characters before the first split point: "5-2.5".mid(1) is
        // "-2.5", while "52.5".mid(0) keeps a leading 5 that belongs to the first number and is
        // removed next, giving "2.5".
        QByteArray second = (p[1] + '.' + p[2]).mid(std::max(0, p[1].size() - 2));
        if (!second.startsWith('-'))
            second.remove(0, 1);
        if (four) {
            second.chop(1);
            if (second.endsWith('-'))
                second.chop(1);
        }
        words.insert(i + 1, first);
        words.insert(i + 2, second);
        if (four) {
            QByteArray third = (p[2] + '.' + p[3]).mid(std::max(0, p[2].size() - 2));
            if (!third.startsWith('-'))
                third.remove(0, 1);
            words.insert(i + 3, third);
        }
        // The word gives way to its pieces; the loop goes on after the first of them.
        words.removeAt(i);
    }
}

namespace {

// Shortest cell line: a number and eight corners.
constexpr int CEL_WORDS = 9;

// Word 0 of a line is the vertex number and is not used; words 1 to 3 are x, y and z.
void readVertices(LineReader &in, int &counter, MeshClass &mesh)
{
    Field line;
    FieldList f;
    size_t count = 0;
    reserveOrThrow(mesh.vertices, 3 * 1024);
    while (!in.atEnd()) {
        readNextLine(in, line, counter);
        if (line.n == 0)
            break; // blank lines at the end
        splitAtBlanks(line, f);
        double xyz[3];
        if (f.size() >= 4) {
            for (int k = 0; k < 3; ++k)
                xyz[k] = fieldToDouble(f[k + 1]);
        } else {
            QByteArrayList words;
            for (const Field &w : f)
                words.append(w.bytes());
            repairFusedNumbers(words);
            if (words.size() < 4)
                throw ERROR_UNEXPECTED_END;
            for (int k = 0; k < 3; ++k)
                xyz[k] = words[k + 1].toDouble();
        }
        if (count >= size_t(std::numeric_limits<int>::max()))
            throw ERROR_NO_MEMORY;
        reserveOrThrow(mesh.vertices, (count + 1) * 3);
        std::copy(xyz, xyz + 3, mesh.vertices.data() + count * 3);
        ++count;
    }
    // A .vrt file without a vertex line is an error, unlike a .cel file without cells.
    if (count == 0)
        throw ERROR_NO_POINTS;
    trimOrThrow(mesh.vertices, count * 3);
    mesh.CountOfVertices = int(count);
}

// Words past the ninth, such as the three saveStarCD writes after the corners, are ignored.
void readCells(LineReader &in, int &counter, MeshClass &mesh)
{
    allocateOrThrow(mesh.cellVertices, CELL_TYPE_COUNT);
    HeapArray<int> &hexahedra = mesh.cellVertices[CELL_HEXAHEDRON];
    reserveOrThrow(hexahedra, 8 * 1024);
    Field line;
    FieldList f;
    size_t count = 0;
    while (!in.atEnd()) {
        readNextLine(in, line, counter);
        if (line.n == 0)
            break;
        splitAtBlanks(line, f);
        if (f.size() < CEL_WORDS)
            throw ERROR_UNEXPECTED_END;
        if (count >= size_t(std::numeric_limits<int>::max()))
            throw ERROR_NO_MEMORY;
        reserveOrThrow(hexahedra, (count + 1) * 8);
        int *corners = hexahedra.data() + count * 8;
        for (int k = 0; k < 8; ++k)
            corners[k] = indexFromNumber(fieldToInt(f[k + 1]));
        ++count;
    }
    trimOrThrow(hexahedra, count * 8);
    mesh.cellCount[CELL_HEXAHEDRON] = int(count);
}

} // namespace

int ModelClass::loadStarCD(const QString &path)
{
    QFile vrt(outputPath(path, QStringLiteral(".vrt")));
    if (!vrt.open(QIODevice::ReadOnly))
        return ERROR_OPEN;
    QFile cel(outputPath(path, QStringLiteral(".cel")));
    std::unique_ptr<MeshClass> mesh(new MeshClass);
    mesh->zoneNumber = 0;
    int counter = 0;
    const int result = guardedRead(
        [&] {
            LineReader vertices(&vrt);
            readVertices(vertices, counter, *mesh);
            // The .cel file is opened only after the vertices were read; failing to open it goes
            // through guardedRead like a read error.
            if (!cel.open(QIODevice::ReadOnly))
                throw ERROR_OPEN;
            // Line numbers restart so that logErrorLine reports the line within the .cel file.
            counter = 0;
            LineReader cells(&cel);
            readCells(cells, counter, *mesh);
        },
        [&] { logErrorLine(counter); });
    // On failure the unique_ptr frees the partly filled mesh and the model is unchanged.
    if (result == NO_ERROR)
        meshes.push_back(std::move(mesh));
    return result;
}

// The .cel file is written only when the .vrt file was written without error.
int ModelClass::saveStarCD(const QString &fileName)
{
    const QString vertices = outputPath(fileName, QStringLiteral(".vrt"));
    const int result = writeTextFile(vertices, [&](QTextStream &out) {
        int n = 0;
        forEachModelVertex(*this, [&](const double *p) {
            out << "  " << ++n << "  " << realText(p[0]) << "  " << realText(p[1]) << "  "
                << realText(p[2]) << '\n';
        });
    });
    if (result != NO_ERROR)
        return result;
    return writeTextFile(outputPath(fileName, QStringLiteral(".cel")), [&](QTextStream &out) {
        const char *const tail = "  7\t1\t1\n";
        int cell = 0;
        // base turns a block's 0-based corner indices into vertex numbers: 1 for the first block,
        // then one more than the vertex counts of all blocks before it, meshes first and then
        // grids.
        int base = 1;
        // A cell of fewer than eight corners repeats its last one, so that it reads back as
        // a (degenerate) hexahedron.
        auto writeCell = [&](const int *v, int nodes) {
            out << "  " << ++cell;
            // A triangle a b c is written as a b c c c c c c; a cell of more than eight corners
            // keeps all of them.
            for (int k = 0; k < std::max(nodes, 8); ++k)
                out << "  " << v[std::min(k, nodes - 1)] + base;
            out << tail;
        };
        for (const auto &m : meshes) {
            const MeshClass &mesh = *m;
            for (int t = 0; t < CELL_TYPE_COUNT; ++t) {
                const int nodes = nodesOf(t);
                // Types for which nodesOf gives 0 are skipped, as are empty or unallocated types.
                if (nodes == 0 || mesh.cellCount[t] == 0 || !mesh.cellVertices
                    || !mesh.cellVertices[t])
                    continue;
                const int *v = mesh.cellVertices[t].data();
                for (int c = 0; c < mesh.cellCount[t]; ++c, v += nodes)
                    writeCell(v, nodes);
            }
            base += mesh.CountOfVertices;
        }
        // A grid's hexahedra, or the quadrilaterals of a flat grid and the segments of a
        // line grid as cells with repeated corners.
        for (const auto &grid : grids) {
            forEachGridCell(*grid, [&](const int *corners, int n) {
                if (n < 8) {
                    writeCell(corners, n);
                    return;
                }
                out << "  " << ++cell << "  ";
                for (int k = 0; k < 8; ++k)
                    out << (k ? " " : "") << corners[k] + base;
                out << tail;
            });
            base += grid->CountOfVertices;
        }
    });
}
