#pragma once
// A picture encoded as PNG in memory, so that the file layer can write it
// atomically and report every failure of the write itself.

#include <QImage>
#include <QString>
#include <string>

namespace orbenza {

// The PNG file's bytes of `picture`. Throws std::runtime_error "The picture
// could not be encoded as PNG: <name>" for a null picture or an encoder failure.
std::string EncodePng(const QImage& picture, const QString& name);

}  // namespace orbenza
