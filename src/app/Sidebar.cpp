/*
 * Builds the sidebar as one fixed-width column: logo, brand labels, an exclusive group of
 * checkable navigation buttons, a promotional card and a footer. Navigation buttons are inserted
 * at a remembered layout index just before a stretch, so they stay in call order above it while
 * the card and footer sit at the bottom. On every resize the card is shown only when the sidebar
 * is tall enough for everything including the card; heightNeededWithPromo computes that figure
 * whether or not the card is currently hidden.
 */
#include "app/Sidebar.h"

#include "app/AssetLocator.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

Sidebar::Sidebar(const QStringList &pageNames, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Sidebar"));
    // A QWidget subclass paints its style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedWidth(280);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 22, 20, 22);
    m_layout->setSpacing(18);

    const QString iconPath = AssetLocator::findAssetPath(QStringLiteral("assets/app.ico"));
    auto *logo = new QLabel;
    logo->setFixedSize(84, 84);
    logo->setScaledContents(true);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(AssetLocator::renderLogoPixmap(AssetLocator::logoPath(), iconPath, 76));
    m_layout->addWidget(logo);

    auto *brand = new QVBoxLayout;
    brand->setSpacing(2);
    brand->addWidget(makeLabel(QStringLiteral("Glarewell"), QStringLiteral("BrandTitle")));
    brand->addWidget(makeLabel(tr("Live filter and reminder desktop app"), QStringLiteral("BrandSubtitle")));
    m_layout->addLayout(brand);
    m_layout->addSpacing(8);

    m_navigation = new QButtonGroup(this);
    m_navigation->setExclusive(true);
    // The insertion point for navigation buttons is the slot the stretch is about to take. With
    // logo, brand layout and spacing already added, the count is 3, so the first button goes to 3,
    // the next to 4, and the stretch is pushed below them.
    m_nextNavIndex = m_layout->count();
    m_layout->addStretch(1);
    for (int i = 0; i < pageNames.size(); ++i) {
        addNavButton(pageNames.at(i), i);
    }
    // Button id 0 starts checked; with an empty page list there is no such button and nothing is
    // checked.
    if (QAbstractButton *first = m_navigation->button(0)) {
        first->setChecked(true);
    }

    auto *promo = new QVBoxLayout;
    promo->setContentsMargins(18, 18, 18, 18);
    promo->setSpacing(10);
    promo->addWidget(makeLabel(tr("Available Now On Google Play"), QStringLiteral("SmallTitle"), true));
    promo->addWidget(makeLabel(tr("Take Glarewell with you. Install the Android app, sign in with the same "
                                  "account, and keep your eye-health reports in sync across phone and "
                                  "desktop."),
                               QStringLiteral("MutedText"), true));
    auto *install = makeButton(tr("Install Now"), QStringLiteral("PrimaryAction"));
    connect(install, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://play.google.com/store/search?q=Glarewell&c=apps")));
    });
    promo->addWidget(install);
    m_promoCard = makeCard(promo, true);
    m_layout->addWidget(m_promoCard);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(8, 0, 8, 0);
    footer->addWidget(makeLabel(tr("© 2026 Brookvane · not a medical device"), QStringLiteral("MutedText"), true));
    m_layout->addLayout(footer);
}

QPushButton *Sidebar::addNavButton(const QString &text, int id)
{
    auto *button = makeButton(text, QStringLiteral("NavButton"));
    button->setCheckable(true);
    button->setMinimumHeight(48);
    // Inserting at the saved index and then advancing it keeps buttons in call order, above the
    // stretch, even for buttons added after construction.
    m_layout->insertWidget(m_nextNavIndex++, button);
    m_navigation->addButton(button, id);
    return button;
}

void Sidebar::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first so that height() already holds the new size.
    QWidget::resizeEvent(event);
    updatePromoVisibility();
}

int Sidebar::heightNeededWithPromo() const
{
    // The layout only counts visible items, so a hidden card is added back by hand.
    const int width = this->width();
    // totalHeightForWidth returns a negative value when no item depends on width, so the minimum
    // size is used instead.
    int needed = m_layout->totalHeightForWidth(width);
    if (needed < 0) {
        needed = m_layout->totalMinimumSize().height();
    }
    if (m_promoCard->isHidden()) {
        const QMargins margins = m_layout->contentsMargins();
        // The card spans the layout's inner width: 280 − 20 − 20 = 240 at the fixed width.
        const int cardWidth = width - margins.left() - margins.right();
        const int cardHeight = m_promoCard->hasHeightForWidth() ? m_promoCard->heightForWidth(cardWidth)
                                                                : m_promoCard->sizeHint().height();
        // A hidden card also takes away one spacing gap (18), which is added back along with the
        // card's height.
        needed += cardHeight + m_layout->spacing();
    }
    return needed;
}

void Sidebar::updatePromoVisibility()
{
    // The needed height is the same whether the card is shown or hidden, so hiding the card does
    // not make it qualify to reappear, and the card does not flicker on and off.
    m_promoCard->setVisible(height() >= heightNeededWithPromo());
}
