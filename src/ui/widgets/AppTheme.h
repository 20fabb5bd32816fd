#pragma once

#include <QColor>
#include <QString>

class QApplication;

// The program's one dark glass look.
namespace AppTheme {

inline const QColor kBackgroundDark{13, 16, 23};
inline const QColor kSurfaceDark{21, 26, 34};
inline const QColor kSurfaceVariantDark{28, 23, 40};
inline const QColor kPrimaryLight{128, 56, 181};
inline const QColor kTextPrimary{255, 255, 255};
inline const QColor kTextSecondary{214, 207, 230};

// The dynamic property a found search result carries for a moment (true): a card draws a bright outline, the style
// sheet tints other widgets. It is removed again afterwards, so nothing of it stays.
inline constexpr char kSearchHighlightProperty[] = "searchHighlight";

// Palette, font and the global style sheet.
void applyAppStyle(QApplication &app);
QString globalStyleSheet();

} // namespace AppTheme
