#pragma once

#include <memory>
#include <string>

class QImage;

// A bitmap picture with an alpha channel (32 bits per pixel).
class Picture {
 public:
  Picture(int width, int height);  // fully transparent
  explicit Picture(const QImage& image);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // The picture encoded in data (PNG, JPEG, GIF, ...); nil when data holds none.
  static std::shared_ptr<Picture> FromData(const std::string& data);

  int Width() const;
  int Height() const;

  // A copy drawn at the given opacity (0 to 1). Keeping transparency, the
  // copy's transparent areas are the source's; otherwise the source is first
  // laid on white, so its transparent areas turn opaque.
  std::shared_ptr<Picture> Faded(double opacity, bool keepTransparency) const;

  const QImage& Image() const { return *mImage; }

 private:
  std::unique_ptr<QImage> mImage;
};
