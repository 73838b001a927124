#pragma once
// The named colours of the window's and the editing dialog's captions, lamps and boxes.

#include <QColor>

namespace orbenza::colour {

inline const QColor kMaroon(128, 0, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kGreen(0, 128, 0);
inline const QColor kLime(0, 255, 0);
inline const QColor kNavy(0, 0, 128);
inline const QColor kBlue(0, 0, 255);
inline const QColor kSilver(192, 192, 192);

}  // namespace orbenza::colour
