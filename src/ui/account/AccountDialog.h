#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Glarewell Account": the account overview, with the way to sign in, create an account or sign out.
class AccountDialog : public QDialog {
    Q_OBJECT

public:
    explicit AccountDialog(QWidget *parent = nullptr);

    // Signed in: "Connected as" the name and e-mail, and only "Sign out"; signed out: an invitation, "Sign in"
    // and "Create account".
    void showAccount(bool signedIn, const QString &name, const QString &email);

    QLabel *statusLabel() const { return m_status; }
    QPushButton *signInButton() const { return m_signIn; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *signOutButton() const { return m_signOut; }
    QPushButton *doneButton() const { return m_done; }

signals:
    void signInRequested();
    void createAccountRequested();
    void signOutRequested();

private:
    QLabel *m_status;
    QPushButton *m_signIn;
    QPushButton *m_create;
    QPushButton *m_signOut;
    QPushButton *m_done;
};
