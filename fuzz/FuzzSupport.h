#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the program's surroundings set up once per
// process, and files to hand the input to code that reads files.
namespace FuzzSupport {

// The offscreen GUI application that images and icons need, made once and
// kept for the life of the process, with every XDG folder in a scratch folder
// of this process: no input reaches the settings or items of whoever runs it.
void startGuiApplication();

// Writes `bytes` to `name` in the scratch folder (replacing it); its path.
QString writeScratchFile(const QString& name, const QByteArray& bytes);

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace FuzzSupport
