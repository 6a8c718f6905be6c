// A fuzz target for one reader: the input is written to a temporary file with the format's
// extension (VISTREL_FUZZ_EXT) and loaded through ModelClass::loadFile; a model that loads is
// prepared as the view would prepare it. For a format with a companion file
// (VISTREL_FUZZ_COMPANION, e.g. the ".bb" of a MESH file) the input's bytes after its first
// zero byte are the companion's.
#include "model/modelclass.h"
#include "model/viewsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

bool writeInput(const QString &path, const char *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(data, qint64(size));
    return true;
}

const QString &inputPath()
{
    static const QString path = [] {
        qInstallMessageHandler(dropMessage);
        // A folder in memory when there is one: the file is rewritten for every input.
        const QDir folder = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                ? QDir(QStringLiteral("/dev/shm"))
                                : QDir::temp();
        return folder.filePath(QStringLiteral("vistrel-fuzz-%1.%2")
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(QStringLiteral(VISTREL_FUZZ_EXT)));
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = inputPath();
    const char *bytes = reinterpret_cast<const char *>(data);
#ifdef VISTREL_FUZZ_COMPANION
    static const QString companion = path.left(path.lastIndexOf('.') + 1)
                                   + QStringLiteral(VISTREL_FUZZ_COMPANION);
    const char *zero = static_cast<const char *>(std::memchr(bytes, 0, size));
    if (zero) {
        if (!writeInput(companion, zero + 1, size - size_t(zero + 1 - bytes)))
            return 0;
        size = size_t(zero - bytes);
    } else {
        QFile::remove(companion);
    }
#endif
    if (!writeInput(path, bytes, size))
        return 0;
    ViewSettings settings;
    ModelClass model;
    if (model.loadFile(path, &settings) == 0)
        model.prepareData();
    return 0;
}
