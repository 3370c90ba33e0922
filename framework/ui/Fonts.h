#pragma once

#include <QFont>
#include <string>

// The font a control or a graphics asks for by name, size and style.
// "System" (or the empty name) is the toolkit's default font and
// "SmallSystem" a smaller cut of it; other names fall back to the closest
// installed font. Sizes are points of the window's coordinates, which are the
// toolkit's logical pixels; size 0 keeps the base font's size.
QFont ResolveFont(const QFont& base, const std::string& family, double size, bool bold, bool italic, bool underline);
