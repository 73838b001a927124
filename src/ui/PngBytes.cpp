/*
 * Lets Qt's image writer fill a byte array, then copies it into a string.
 */
#include "ui/PngBytes.h"

#include <QBuffer>
#include <QByteArray>
#include <stdexcept>

namespace orbenza {

std::string EncodePng(const QImage& picture, const QString& name) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file suffix to give it.
  if (picture.isNull() || !picture.save(&buffer, "PNG"))
    throw std::runtime_error(("The picture could not be encoded as PNG: " + name).toStdString());
  return bytes.toStdString();
}

}  // namespace orbenza
