#pragma once

#include "ui/account/AccountFormDialog.h"

// "Sign In": e-mail and password.
class SignInDialog : public AccountFormDialog {
    Q_OBJECT

public:
    explicit SignInDialog(QWidget *parent = nullptr);

signals:
    // The e-mail trimmed, the password as typed.
    void signInRequested(const QString &email, const QString &password);

protected:
    void submit() override;
};
