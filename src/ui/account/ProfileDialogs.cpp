/*
 * Runs the account, sign-in and create-account dialogs as one modal flow. open() builds them on
 * the first call, then loops: each dialog is exec'd in turn. The lambdas wired in build() call
 * moveTo(), which stores the next step in m_next and accepts the current dialog, so the next one
 * opens only after the previous exec has returned. Form submissions and sign-out go straight to
 * the SupabaseClient. update(), showAuthFailure() and showRegistrationPending() write the client's
 * results back into the dialogs, and each does nothing before build() has run.
 */
#include "ui/account/ProfileDialogs.h"

#include "cloud/SupabaseClient.h"
#include "ui/account/AccountDialog.h"
#include "ui/account/CreateAccountDialog.h"
#include "ui/account/SignInDialog.h"

#include <QLineEdit>
#include <QPushButton>

// Both this object and the dialogs built later are children of the window, so they go away with
// it.
ProfileDialogs::ProfileDialogs(SupabaseClient &client, QWidget *window)
    : QObject(window), m_client(client), m_window(window)
{}

void ProfileDialogs::build()
{
    m_account = new AccountDialog(m_window);
    m_signIn = new SignInDialog(m_window);
    m_create = new CreateAccountDialog(m_window);

    // Each switch lambda passes the dialog that raised it, so moveTo accepts that one and no
    // other.
    connect(m_account, &AccountDialog::signInRequested, this, [this] { moveTo(m_account, Step::SignIn); });
    connect(m_account, &AccountDialog::createAccountRequested, this, [this] { moveTo(m_account, Step::Create); });
    connect(m_account, &AccountDialog::signOutRequested, &m_client, &SupabaseClient::signOut);
    connect(m_signIn, &SignInDialog::switchRequested, this, [this] { moveTo(m_signIn, Step::Create); });
    connect(m_create, &CreateAccountDialog::switchRequested, this, [this] { moveTo(m_create, Step::SignIn); });
    connect(m_signIn, &SignInDialog::signInRequested, &m_client, &SupabaseClient::signIn);
    connect(m_create, &CreateAccountDialog::createAccountRequested, &m_client, &SupabaseClient::signUp);
}

void ProfileDialogs::open()
{
    if (!m_account) {
        build();
    }
    // update() runs on every call, so a second open() while the flow is on screen only refreshes
    // the dialogs.
    update();
    if (m_running) {
        return; // the flow is already on screen
    }
    m_running = true;
    // Each pass resets m_next to Done. Closing a dialog any way other than moveTo ends the flow.
    // For example, "sign in" on the account dialog sets SignIn and accepts; exec returns, and the
    // next pass runs the sign-in dialog.
    for (Step step = Step::Account; step != Step::Done;) {
        m_next = Step::Done;
        dialogFor(step)->exec();
        step = m_next;
    }
    m_running = false;
}

// Both Done and Account map to the account dialog; the loop never asks for Done.
QDialog *ProfileDialogs::dialogFor(Step step) const
{
    switch (step) {
    case Step::SignIn:
        return m_signIn;
    case Step::Create:
        return m_create;
    default:
        return m_account;
    }
}

void ProfileDialogs::moveTo(QDialog *current, Step next)
{
    // The next form starts without the previous visit's message.
    if (next == Step::SignIn) {
        m_signIn->setStatus(QString());
    } else if (next == Step::Create) {
        m_create->setStatus(QString());
    }
    // m_next must be set before accept(), because the loop reads it as soon as exec returns.
    m_next = next;
    current->accept();
}

void ProfileDialogs::update()
{
    if (!m_account) {
        return;
    }
    const bool signedIn = m_client.isSignedIn();
    m_account->showAccount(signedIn, m_client.displayName(), m_client.email());
    // Both submit buttons are enabled again on every update, whether or not the account is signed
    // in.
    m_signIn->submitButton()->setEnabled(true);
    m_create->submitButton()->setEnabled(true);
    if (!signedIn) {
        return;
    }
    m_signIn->showConnected(m_client.email(), tr("Signed in successfully."));
    m_create->showConnected(m_client.email(), tr("Account connected successfully."));
    // Closing them ends the flow: nothing further is queued.
    m_next = Step::Done;
    // Both forms are checked because either may be the one on screen.
    for (QDialog *form : {static_cast<QDialog *>(m_signIn), static_cast<QDialog *>(m_create)}) {
        if (form->isVisible()) {
            form->accept();
        }
    }
}

void ProfileDialogs::showAuthFailure(const QString &message)
{
    if (!m_account) {
        return;
    }
    // When the sign-in form is hidden the message goes to the create form, even if that one is not
    // shown either.
    if (m_signIn->isVisible()) {
        m_signIn->setStatus(message);
    } else {
        m_create->setStatus(message);
    }
}

void ProfileDialogs::showRegistrationPending(const QString &email)
{
    if (!m_account) {
        return;
    }
    // The e-mail goes into the sign-in form too, so switching to it finds the address filled in
    // and the password empty.
    m_create->setStatus(tr("Check %1 for the verification link, then sign in.").arg(email));
    // The next step is signing in with that address (and its own password).
    m_signIn->emailField()->setText(email);
    m_signIn->passwordField()->clear();
}
