#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the sign-in and create-account dialogs share, as a desktop login behaves: Return submits the form,
// the password never shows, a missing field is named in the status line and gets the focus, and while a request
// is on its way the submit button stays disabled (the account views enable it again when the answer is in).
// Errors appear in the status line; the dialog stays open.
class AccountFormDialog : public QDialog {
    Q_OBJECT

public:
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *passwordField() const { return m_password; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *submitButton() const { return m_submit; }
    // Opens the other form ("Create a new account", "Already have an account? Sign in").
    QPushButton *switchButton() const { return m_switch; }
    QPushButton *cancelButton() const { return m_cancel; }

    void setStatus(const QString &text);
    // Signed in: the account's e-mail in the form, the password cleared, and `message` in the status line.
    void showConnected(const QString &email, const QString &message);

signals:
    void switchRequested();

protected:
    AccountFormDialog(const QString &windowTitle, const QString &heading, const QString &introduction, QWidget *parent);

    // A "FieldInput" line edit added below the ones already there; `secret` hides what is typed.
    QLineEdit *addField(const QString &placeholder, bool secret);
    // The e-mail and password fields, then the status line and the buttons; called once the fields are added.
    void finishForm(const QString &submitText, const QString &switchText);
    // Checks that every field in `required` holds text; if one is empty, shows `missingText` and puts the focus
    // there. When all are filled, disables the submit button, shows `busyText` and returns true.
    bool startRequest(const QList<QLineEdit *> &required, const QString &missingText, const QString &busyText);
    virtual void submit() = 0;

    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;

private:
    QVBoxLayout *m_layout;
    QLabel *m_status = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_switch = nullptr;
    QPushButton *m_cancel = nullptr;
};
