/*
 * Builds the modal account overview and switches it between its signed-in and signed-out looks.
 * The constructor places a status line and four buttons below the shared frame. Sign in, Create
 * account and Sign out only emit signals for the owner to act on, while Done accepts the dialog.
 * showAccount alone sets the text and decides which buttons show, so until it is called the status
 * is empty and all four buttons are visible.
 */
#include "ui/account/AccountDialog.h"

#include "ui/account/AccountDialogFrame.h"
#include "ui/widgets/UiBuilders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccountDialog::AccountDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    QVBoxLayout *layout = buildAccountDialogFrame(
        this, tr("Glarewell Account"), 440, tr("Your Account"),
        tr("Use the same Glarewell account as Android to sync your Eye Reports and view them on this "
           "dashboard."));
    m_status = makeStatusLabel();
    layout->addWidget(m_status);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_signIn = makeButton(tr("Sign in"), QStringLiteral("PrimaryAction"));
    m_create = makeButton(tr("Create account"), QStringLiteral("SecondaryAction"));
    m_signOut = makeButton(tr("Sign out"), QStringLiteral("SecondaryAction"));
    m_done = makeButton(tr("Done"), QStringLiteral("SecondaryAction"));
    row->addWidget(m_signIn);
    row->addWidget(m_create);
    row->addWidget(m_signOut);
    // The stretch pushes Done to the right edge, apart from the account actions on the left.
    row->addStretch(1);
    row->addWidget(m_done);
    layout->addLayout(row);

    connect(m_signIn, &QPushButton::clicked, this, &AccountDialog::signInRequested);
    connect(m_create, &QPushButton::clicked, this, &AccountDialog::createAccountRequested);
    connect(m_signOut, &QPushButton::clicked, this, &AccountDialog::signOutRequested);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
}

void AccountDialog::showAccount(bool signedIn, const QString &name, const QString &email)
{
    if (signedIn) {
        // With no name the e-mail fills both lines: name "" and e-mail "a@b" give "Connected as
        // a@b" over "a@b".
        m_status->setText(tr("Connected as %1\n%2").arg(name.isEmpty() ? email : name, email));
    } else {
        m_status->setText(tr("Not connected. Sign in or create an account to sync reports."));
    }
    m_signIn->setVisible(!signedIn);
    m_create->setVisible(!signedIn);
    m_signOut->setVisible(signedIn);
    // Growing is only done while the dialog is on screen; a hidden dialog takes its size from the
    // layout when it is shown.
    if (isVisible()) {
        growDialogToFit(this); // the connected text has a line more
    }
}
