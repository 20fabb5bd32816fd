#pragma once

#include "ui/account/AccountFormDialog.h"

// "Create Glarewell Account": name, e-mail and password.
class CreateAccountDialog : public AccountFormDialog {
    Q_OBJECT

public:
    explicit CreateAccountDialog(QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }

signals:
    // Name and e-mail trimmed, the password as typed.
    void createAccountRequested(const QString &name, const QString &email, const QString &password);

protected:
    void submit() override;

private:
    QLineEdit *m_name = nullptr;
};
