#include "framework/ui/Fonts.h"

#include <cmath>

#include "framework/core/Text.h"

QFont ResolveFont(const QFont& base, const std::string& family, double size, bool bold, bool italic, bool underline) {
  QFont font = base;
  if (TextEquals(family, "SmallSystem")) {
    if (font.pointSizeF() > 0)
      font.setPointSizeF(font.pointSizeF() * 0.85);
    else if (font.pixelSize() > 0)
      font.setPixelSize(std::max(1, font.pixelSize() * 85 / 100));
  } else if (!family.empty() && !TextEquals(family, "System")) {
    font.setFamily(QString::fromStdString(family));
  }
  if (size > 0) font.setPixelSize(static_cast<int>(std::lround(size)));
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}
