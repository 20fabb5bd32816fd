/*
 * Builds the three-field create-account form and, on submit, hands the name and e-mail (trimmed)
 * and the password (untouched) to whoever listens to createAccountRequested.
 */
#include "ui/account/CreateAccountDialog.h"

#include <QLineEdit>

CreateAccountDialog::CreateAccountDialog(QWidget *parent)
    : AccountFormDialog(tr("Create Glarewell Account"), tr("Create Account"),
                        tr("Create an account to sync Eye Reports across Windows, Android, and the cloud."), parent)
{
    m_name = addField(tr("Your name"), false);
    m_email = addField(tr("Email address"), false);
    m_password = addField(tr("Password"), true);
    finishForm(tr("Create account"), tr("Already have an account? Sign in"));
}

void CreateAccountDialog::submit()
{
    // The request goes out only when startRequest returns true for these three fields. The
    // password is never trimmed, so spaces around it stay part of it.
    if (startRequest({m_name, m_email, m_password}, tr("Enter your name, email, and password to create an account."),
                     tr("Creating your account..."))) {
        emit createAccountRequested(m_name->text().trimmed(), m_email->text().trimmed(), m_password->text());
    }
}
