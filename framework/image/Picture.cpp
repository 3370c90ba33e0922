/*
 * Holds a bitmap as a QImage that both constructors bring to premultiplied ARGB, so decoding and
 * fading work on one pixel format.
 */
#include "framework/image/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

Picture::Picture(int width, int height)
    : mImage(std::make_unique<QImage>(width, height, QImage::Format_ARGB32_Premultiplied)) {
  // A new QImage starts with uninitialized pixels.
  mImage->fill(Qt::transparent);
}

Picture::Picture(const QImage& image)
    : mImage(std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied))) {}

// Defined here because the header only declares QImage, and unique_ptr needs the full type to
// delete it.
Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::FromData(const std::string& data) {
  QImage image;
  if (data.empty() || !image.loadFromData(QByteArray::fromStdString(data)) || image.isNull()) return nullptr;
  return std::make_shared<Picture>(image);
}

int Picture::Width() const { return mImage->width(); }
int Picture::Height() const { return mImage->height(); }

std::shared_ptr<Picture> Picture::Faded(double opacity, bool keepTransparency) const {
  auto copy = std::make_shared<Picture>(Width(), Height());
  QPainter painter(copy->mImage.get());
  painter.setOpacity(opacity);
  if (keepTransparency) {
    painter.drawImage(0, 0, *mImage);
  } else {
    QImage flat(mImage->size(), QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::white);
    // The temporary painter ends with this statement, so flat is complete before it is drawn
    // below.
    QPainter(&flat).drawImage(0, 0, *mImage);
    // At opacity 0.5 even areas that were transparent in the source become half-opaque white.
    painter.drawImage(0, 0, flat);
  }
  return copy;
}
