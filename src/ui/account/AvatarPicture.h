#pragma once

#include <QPixmap>
#include <QString>

class QImage;

// The pictures of the profile button: the initials placeholder and a downloaded picture cut to a circle, both
// on a transparent square of kAvatarSize pixels.
namespace AvatarPicture {

constexpr int kAvatarSize = 36;

// First letters of the first and the last word, or the first two letters of a single word, in upper case;
// "?" when the name has no word.
QString initials(const QString &name);
// The name the placeholder shows: the display name, or else the e-mail up to its first at sign.
QString placeholderName(const QString &displayName, const QString &email);
// The picture scaled to cover the square (keeping its aspect ratio), centred and clipped to the inscribed circle.
QPixmap circular(const QImage &image);

} // namespace AvatarPicture

// A purple disc with the name's initials in white.
QPixmap makeAvatarPlaceholder(const QString &name);
