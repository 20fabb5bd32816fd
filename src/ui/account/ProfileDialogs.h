#pragma once

#include <QObject>

class AccountDialog;
class CreateAccountDialog;
class QDialog;
class QWidget;
class SignInDialog;
class SupabaseClient;

// The account dialog and its sign-in and create-account dialogs: built on first use as children of the window
// and kept, shown one at a time, modally. Moving from one to another closes the first and then opens the next
// from the same loop, so going back and forth never stacks event loops.
class ProfileDialogs : public QObject {
    Q_OBJECT

public:
    ProfileDialogs(SupabaseClient &client, QWidget *window);

    // Shows the account dialog and whatever the user opens from it; returns when the last one has closed.
    void open();
    // Writes the account state into the dialogs (nothing before they exist): the overview, the submit buttons
    // enabled again, and after a sign-in the account's e-mail in both forms and both forms closed.
    void update();
    // A failed sign-in or sign-up: the message goes to the form in use.
    void showAuthFailure(const QString &message);
    // An account that waits for its e-mail confirmation.
    void showRegistrationPending(const QString &email);

    // Null until the first open().
    AccountDialog *accountDialog() const { return m_account; }
    SignInDialog *signInDialog() const { return m_signIn; }
    CreateAccountDialog *createDialog() const { return m_create; }

private:
    enum class Step { Done, Account, SignIn, Create };

    void build();
    // Closes `current` and opens the dialog of `next` once it has gone.
    void moveTo(QDialog *current, Step next);
    QDialog *dialogFor(Step step) const;

    SupabaseClient &m_client;
    QWidget *m_window;
    AccountDialog *m_account = nullptr;
    SignInDialog *m_signIn = nullptr;
    CreateAccountDialog *m_create = nullptr;
    Step m_next = Step::Done;
    bool m_running = false;
};
