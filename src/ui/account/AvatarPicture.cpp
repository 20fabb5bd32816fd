/*
 * Makes the small round account pictures. circular() clips a photo into a transparent square of
 * kAvatarSize, and makeAvatarPlaceholder paints a filled circle with initials for an account
 * without a photo. placeholderName picks the text to use, either the display name or the part of
 * the e-mail before "@", and initials() reduces it to at most two characters.
 */
#include "ui/account/AvatarPicture.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// The first `count` characters of a word, never splitting a character outside the basic plane.
QString leadingCharacters(const QString &word, int count)
{
    // Counting UCS-4 code points keeps a character outside the basic plane, such as an emoji,
    // whole instead of cutting its surrogate pair.
    const QList<uint> codePoints = word.toUcs4();
    // The minimum keeps the count within the word: "Al" with a count of 3 gives "Al".
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()),
                             std::min<qsizetype>(count, codePoints.size()));
}

QPixmap transparentSquare()
{
    QPixmap pixmap(AvatarPicture::kAvatarSize, AvatarPicture::kAvatarSize);
    // The transparent fill lets the corners outside the circle show whatever lies behind the
    // picture.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QString AvatarPicture::initials(const QString &name)
{
    // Only spaces separate words: "  ada  lovelace " gives "AL", "Ada" gives "AD", and a blank
    // name gives "?".
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return QStringLiteral("?");
    }
    if (words.size() == 1) {
        return leadingCharacters(words.first(), 2).toUpper();
    }
    // Middle words are ignored: "Ada King Lovelace" takes "A" and "L" and gives "AL".
    return (leadingCharacters(words.first(), 1) + leadingCharacters(words.last(), 1)).toUpper();
}

QString AvatarPicture::placeholderName(const QString &displayName, const QString &email)
{
    // "ada@host" gives "ada"; an e-mail without "@" comes back whole, and an empty one gives an
    // empty name, which initials() turns into "?".
    return displayName.isEmpty() ? email.section(QLatin1Char('@'), 0, 0) : displayName;
}

QPixmap AvatarPicture::circular(const QImage &image)
{
    QPixmap pixmap = transparentSquare();
    // Expanding makes the shorter side kAvatarSize, so the photo covers the whole square. A 2:1
    // photo becomes twice kAvatarSize wide, and the offset below comes to minus half of
    // kAvatarSize, which centres it.
    const QImage scaled =
        image.scaled(kAvatarSize, kAvatarSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, kAvatarSize, kAvatarSize));
    // The clip is set before drawing, so only the disc of the photo reaches the pixmap.
    painter.setClipPath(circle);
    painter.drawImage(QPoint((kAvatarSize - scaled.width()) / 2, (kAvatarSize - scaled.height()) / 2), scaled);
    return pixmap;
}

QPixmap makeAvatarPlaceholder(const QString &name)
{
    QPixmap pixmap = transparentSquare();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor outline(Qt::white);
    outline.setAlpha(90);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(QColor(91, 55, 125));
    painter.drawEllipse(QRectF(1, 1, 34, 34));

    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    font.setPointSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text is centred in the whole square over the disc, with the bold white font set above.
    painter.drawText(QRect(0, 0, AvatarPicture::kAvatarSize, AvatarPicture::kAvatarSize), Qt::AlignCenter,
                     AvatarPicture::initials(name));
    return pixmap;
}
