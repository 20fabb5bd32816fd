/*
 * Builds the two-field sign-in form and, on submit, emits signInRequested with the trimmed e-mail
 * and the password exactly as typed.
 */
#include "ui/account/SignInDialog.h"

#include <QLineEdit>

SignInDialog::SignInDialog(QWidget *parent)
    : AccountFormDialog(tr("Sign In"), tr("Sign In"), tr("Continue with your Glarewell account."), parent)
{
    m_email = addField(tr("Email address"), false);
    m_password = addField(tr("Password"), true);
    finishForm(tr("Sign in"), tr("Create a new account"));
}

void SignInDialog::submit()
{
    // The signal goes out only when startRequest returns true for both fields; the password keeps
    // any spaces around it.
    if (startRequest({m_email, m_password}, tr("Enter your email and password to sign in."), tr("Signing in..."))) {
        emit signInRequested(m_email->text().trimmed(), m_password->text());
    }
}
