#pragma once
// The two pictures of the editing dialog.

#include <QIcon>
#include <QPixmap>

namespace orbenza {

// The 80 x 80 legend of the gravon colours: the heading, then the slot ranges
// 1 to 30, 31 to 50 and 51 to 60 beside a lime, a yellow and a red disc.
QPixmap GravonLegend(const QFont& font);

// The two-state glyph of the "&Yes" button: a green tick, grey when disabled.
QIcon YesGlyph();

}  // namespace orbenza
