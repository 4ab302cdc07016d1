#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the program's surroundings set up once per
// process, and files to hand the input to code that reads files.
namespace FuzzSupport {

// What a launch of the program sets up, once per process: the GUI application
// that images and icons need (offscreen, never destroyed) and the library's
// archive classes. Every XDG folder points into a scratch folder of this
// process, so that no input reaches the settings or items of whoever runs it.
void startApplication();

// Writes `bytes` to `name` in the scratch folder (replacing it); its path.
QString writeScratchFile(const QString& name, const QByteArray& bytes);

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace FuzzSupport
