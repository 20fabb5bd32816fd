#include "ui/account/SignInDialog.h"

#include <QLineEdit>

SignInDialog::SignInDialog(QWidget *parent)
    : AccountFormDialog(QStringLiteral("Sign In"), QStringLiteral("Sign In"),
                        QStringLiteral("Continue with your Glarewell account."), parent)
{
    m_email = addField(QStringLiteral("Email address"), false);
    m_password = addField(QStringLiteral("Password"), true);
    finishForm(QStringLiteral("Sign in"), QStringLiteral("Create a new account"));
}

void SignInDialog::submit()
{
    if (startRequest({m_email, m_password}, QStringLiteral("Enter your email and password to sign in."),
                     QStringLiteral("Signing in..."))) {
        emit signInRequested(m_email->text().trimmed(), m_password->text());
    }
}
