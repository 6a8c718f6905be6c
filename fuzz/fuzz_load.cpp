// A fuzz target for one reader: the input is written to a temporary file with the format's
// extension (VISTREL_FUZZ_EXT) and loaded through ModelClass::loadFile; a model that loads is
// prepared as the view would prepare it.
#include "model/modelclass.h"
#include "model/viewsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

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
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ViewSettings settings;
    ModelClass model;
    if (model.loadFile(path, &settings) == 0)
        model.prepareData();
    return 0;
}
