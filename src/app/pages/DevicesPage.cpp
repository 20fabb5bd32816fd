/*
 * Shows the devices on the account as rows in a card, each with a Remove button, plus a hint, a
 * hidden status line and a Refresh button. The page never fetches anything itself. Refresh is
 * forwarded as refreshRequested, and the owner passes the result back through refreshDevices(),
 * which tears down the old rows and builds new ones. A Remove click queues a confirmation box, and
 * only a Yes emits removeRequested with that row's device id. setStatus() shows or hides the
 * single line that reports on the last operation.
 */
#include "app/pages/DevicesPage.h"

#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

DevicesPage::DevicesPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makePageHeader(tr("Devices"), tr("The computers and phones that use your Glarewell account.")));
    // Placeholder text; the first refreshDevices() call replaces it.
    m_hint = makeLabel(tr("Sign in to see the devices on your account."), QStringLiteral("MutedText"), true);
    layout->addWidget(m_hint);
    // Device labels, times and service messages come from the account: shown as text, never read as markup.
    m_status = makePlainLabel(QString(), QStringLiteral("MutedText"), true);
    // Stays hidden until setStatus() gets non-empty text.
    m_status->hide();
    layout->addWidget(m_status);

    auto *card = new QVBoxLayout;
    card->setContentsMargins(20, 20, 20, 20);
    card->setSpacing(10);
    card->addWidget(makeLabel(tr("Registered devices"), QStringLiteral("SectionTitle")));
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    card->addLayout(m_list);
    m_refresh = makeButton(tr("Refresh"), QStringLiteral("SecondaryAction"));
    // Signal-to-signal connection: the owner decides what refreshing means.
    connect(m_refresh, &QPushButton::clicked, this, &DevicesPage::refreshRequested);
    card->addWidget(m_refresh, 0, Qt::AlignLeft);
    layout->addWidget(makeCard(card));
    layout->addStretch(1);
}

QString DevicesPage::deviceTitle(const QVariantMap &device, const QString &thisDeviceId)
{
    const QString platform = device.value(QStringLiteral("platform")).toString();
    // Only "windows" and "linux" are named; any other platform value, or a missing one, reads as
    // an Android device.
    QString title = platform == QLatin1String("windows") ? tr("Windows PC")
                    : platform == QLatin1String("linux") ? tr("Linux PC")
                                                         : tr("Android device");
    const QString id = device.value(QStringLiteral("device_id")).toString();
    // An empty thisDeviceId never matches, so no row is marked as this PC when the installation
    // has no id.
    if (!thisDeviceId.isEmpty() && id == thisDeviceId) {
        title = tr("%1 (this PC)").arg(title);
    }
    const QString label = device.value(QStringLiteral("label")).toString();
    if (!label.isEmpty()) {
        // For example, a "linux" device whose id matches and whose label is "Laptop" gives "Linux
        // PC (this PC) — Laptop".
        title = tr("%1 — %2").arg(title, label);
    }
    return title;
}

QString DevicesPage::lastSeenText(const QVariant &lastSeenAt)
{
    // A missing value, an empty string or text that does not parse as ISO 8601 all give an invalid
    // QDateTime, and so the "unknown" text.
    const QDateTime seen = QDateTime::fromString(lastSeenAt.toString(), Qt::ISODateWithMs);
    if (!seen.isValid()) {
        return tr("Last seen: unknown");
    }
    // Converted to local time before formatting, so the parsed offset does not show through.
    return tr("Last seen: %1").arg(QLocale::system().toString(seen.toLocalTime(), QLocale::ShortFormat));
}

void DevicesPage::refreshDevices(const QVariantList &devices, bool signedIn, const QString &thisDeviceId)
{
    m_hint->setText(signedIn ? tr("These devices use your account, most recently seen first. Remove the "
                                  "ones you no longer use.")
                             : tr("Sign in from your profile to see and manage the devices on your "
                                  "account."));
    // Refresh is disabled while signed out, because there is no account to ask.
    m_refresh->setEnabled(signedIn);
    // Empties the list one item at a time until takeAt(0) returns null. Widgets are hidden at once
    // so the old rows leave the screen. deleteLater defers their destruction to the event loop, so
    // a row whose signal is still being delivered is not destroyed during it. Deleting the item
    // frees only the layout item, not the widget.
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (!signedIn) {
        m_list->addWidget(makeLabel(tr("No account connected."), QStringLiteral("MutedText")));
        return;
    }
    if (devices.isEmpty()) {
        m_list->addWidget(makeLabel(tr("No devices registered yet."), QStringLiteral("MutedText")));
        return;
    }
    // Rows keep the order of the given list; the page does no sorting of its own.
    for (const QVariant &device : devices) {
        m_list->addWidget(makeRow(device.toMap(), thisDeviceId));
    }
}

QWidget *DevicesPage::makeRow(const QVariantMap &device, const QString &thisDeviceId)
{
    const QString id = device.value(QStringLiteral("device_id")).toString();
    const QString title = deviceTitle(device, thisDeviceId);
    // The same match as in deviceTitle(), repeated here to choose the button's text.
    const bool thisPc = !thisDeviceId.isEmpty() && id == thisDeviceId;

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(makePlainLabel(title, QStringLiteral("SmallTitle"), true));
    text->addWidget(
        makePlainLabel(lastSeenText(device.value(QStringLiteral("last_seen_at"))), QStringLiteral("MutedText")));
    layout->addLayout(text, 1);
    // id and title are captured by value, so the queued call still has them after this row has
    // been deleted.
    auto *remove = makeButton(thisPc ? tr("Remove this PC") : tr("Remove"), QStringLiteral("SecondaryAction"));
    // The question runs from the event loop, once the click is over: the list may be rebuilt (and this row
    // deleted) while it is open.
    connect(remove, &QPushButton::clicked, this, [this, id, title] {
        QMetaObject::invokeMethod(
            this, [this, id, title] { confirmRemoval(id, title); }, Qt::QueuedConnection);
    });
    layout->addWidget(remove, 0, Qt::AlignTop);
    return row;
}

void DevicesPage::confirmRemoval(const QString &deviceId, const QString &title)
{
    // The title comes from the account, so PlainText keeps any markup in it from being
    // interpreted.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Glarewell"), tr("Remove %1 from your account?").arg(title),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    // No is the default, so pressing Enter declines the removal.
    box.setDefaultButton(QMessageBox::No);
    // exec() blocks in its own event loop until the box closes, and only Yes sends the request.
    if (box.exec() == QMessageBox::Yes) {
        emit removeRequested(deviceId);
    }
}

void DevicesPage::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty()); // no empty gap above the list
}
