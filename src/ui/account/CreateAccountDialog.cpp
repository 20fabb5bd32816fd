#include "ui/account/CreateAccountDialog.h"

#include <QLineEdit>

CreateAccountDialog::CreateAccountDialog(QWidget *parent)
    : AccountFormDialog(QStringLiteral("Create Glarewell Account"), QStringLiteral("Create Account"),
                        QStringLiteral("Create an account to sync Eye Reports across Windows, Android, and the cloud."),
                        parent)
{
    m_name = addField(QStringLiteral("Your name"), false);
    m_email = addField(QStringLiteral("Email address"), false);
    m_password = addField(QStringLiteral("Password"), true);
    finishForm(QStringLiteral("Create account"), QStringLiteral("Already have an account? Sign in"));
}

void CreateAccountDialog::submit()
{
    if (startRequest({m_name, m_email, m_password},
                     QStringLiteral("Enter your name, email, and password to create an account."),
                     QStringLiteral("Creating your account..."))) {
        emit createAccountRequested(m_name->text().trimmed(), m_email->text().trimmed(), m_password->text());
    }
}
