/*
 * Builds each sign-in or create-account dialog afresh, fills its fields through the dialog's
 * field, button and label accessors, and then checks what came out: the request signal through
 * QSignalSpy, the status text, the submit button's enabled state, keyboard focus and widget
 * geometry. Tests that check focus, key presses or sizes show the dialog and wait until it is
 * exposed first. Tests that only check validation or fixed properties use a dialog that is never
 * shown.
 */
#include "ui/account/CreateAccountDialog.h"
#include "ui/account/SignInDialog.h"
#include "ui/widgets/AppTheme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The sign-in and create-account forms on their own: what a missing field does, Return from any field, the
// password that never shows.
class TestAccountForms : public QObject {
    Q_OBJECT

private slots:
    void signInNeedsBothFields_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("focusedField"); // 0 e-mail, 1 password
        QTest::newRow("nothing") << ""
                                 << "" << 0;
        // Spaces alone count as a missing e-mail, so focus returns to the e-mail field even though
        // a password is given.
        QTest::newRow("blank e-mail") << "   "
                                      << "pw" << 0;
        // With the e-mail present, focus moves to the first empty field, the password.
        QTest::newRow("no password") << "ada@example.com"
                                     << "" << 1;
    }
    void signInNeedsBothFields()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, focusedField);
        SignInDialog dialog;
        dialog.show();
        // Focus can only land in a window that is actually mapped, so the check at the end needs
        // this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy requested(&dialog, &SignInDialog::signInRequested);
        dialog.emailField()->setText(email);
        dialog.passwordField()->setText(password);
        dialog.submitButton()->click();
        QCOMPARE(requested.size(), 0);
        QCOMPARE(dialog.statusLabel()->text(), QStringLiteral("Enter your email and password to sign in."));
        QVERIFY(dialog.submitButton()->isEnabled());
        QVERIFY(dialog.isVisible());
        // QTRY_VERIFY polls because the focus change may only take effect once pending events are
        // processed.
        QTRY_VERIFY((focusedField == 0 ? dialog.emailField() : dialog.passwordField())->hasFocus());
    }

    void createNeedsAllFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        // A single space as the name is rejected like an empty one.
        QTest::newRow("no name") << " "
                                 << "grace@example.com"
                                 << "pw";
        QTest::newRow("no e-mail") << "Grace"
                                   << ""
                                   << "pw";
        QTest::newRow("no password") << "Grace"
                                     << "grace@example.com"
                                     << "";
    }
    void createNeedsAllFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        // The dialog is not shown here because checking the fields needs no visible window.
        CreateAccountDialog dialog;
        QSignalSpy requested(&dialog, &CreateAccountDialog::createAccountRequested);
        dialog.nameField()->setText(name);
        dialog.emailField()->setText(email);
        dialog.passwordField()->setText(password);
        dialog.submitButton()->click();
        QCOMPARE(requested.size(), 0);
        QCOMPARE(dialog.statusLabel()->text(),
                 QStringLiteral("Enter your name, email, and password to create an account."));
        QVERIFY(dialog.submitButton()->isEnabled());
    }

    // Return in any field submits once; the button then waits for the answer, and a second Return sends nothing.
    void returnSubmitsOnce_data()
    {
        QTest::addColumn<int>("field"); // 0 e-mail, 1 password
        QTest::newRow("in the password field") << 1;
        QTest::newRow("in the e-mail field") << 0;
    }
    void returnSubmitsOnce()
    {
        QFETCH(int, field);
        SignInDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy requested(&dialog, &SignInDialog::signInRequested);
        // The spaces around the e-mail test trimming: the signal carries it without them, while
        // the password's trailing space is kept as typed.
        QTest::keyClicks(dialog.emailField(), QStringLiteral(" ada@example.com "));
        QTest::keyClicks(dialog.passwordField(), QStringLiteral("pass word "));
        QLineEdit *target = field == 0 ? dialog.emailField() : dialog.passwordField();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // The second Return arrives while the button is disabled, so the spy still counts one
        // request.
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().at(0).toString(), QStringLiteral("ada@example.com"));
        QCOMPARE(requested.first().at(1).toString(), QStringLiteral("pass word "));
        // The button stays disabled while the request is pending, and the dialog stays open to
        // show the result.
        QVERIFY(!dialog.submitButton()->isEnabled());
        QCOMPARE(dialog.statusLabel()->text(), QStringLiteral("Signing in..."));
        QVERIFY(dialog.isVisible());
    }

    void passwordsNeverShow()
    {
        SignInDialog signIn;
        CreateAccountDialog create;
        for (QLineEdit *field : {signIn.passwordField(), create.passwordField()}) {
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QCOMPARE(field->placeholderText(), QStringLiteral("Password"));
            QCOMPARE(field->objectName(), QStringLiteral("FieldInput"));
        }
        QCOMPARE(create.nameField()->placeholderText(), QStringLiteral("Your name"));
        QVERIFY(create.nameField()->isClearButtonEnabled());
        QVERIFY(signIn.emailField()->isClearButtonEnabled());
        QCOMPARE(signIn.windowTitle(), QStringLiteral("Sign In"));
        QCOMPARE(create.windowTitle(), QStringLiteral("Create Glarewell Account"));
        QCOMPARE(signIn.submitButton()->text(), QStringLiteral("Sign in"));
        QCOMPARE(create.switchButton()->text(), QStringLiteral("Already have an account? Sign in"));
    }

    // A long message from the service makes the form taller rather than running over the buttons.
    void longMessageFits()
    {
        // The application style is applied first so that the heights compared below come from the
        // real styled widgets.
        AppTheme::applyAppStyle(*qApp);
        SignInDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int before = dialog.height();
        dialog.setStatus(QStringLiteral("The service could not be reached because ").repeated(8));
        // Processing events lets the layout grow the dialog before its height is read.
        QCoreApplication::processEvents();
        QVERIFY(dialog.height() > before);
        QLabel *status = dialog.statusLabel();
        // The label must be at least as tall as its wrapped text needs at its current width, so no
        // line is clipped.
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        QVERIFY(!status->geometry().intersects(dialog.submitButton()->geometry()));
        // The cancel button must still lie wholly inside the enlarged dialog.
        QVERIFY(dialog.rect().contains(dialog.cancelButton()->geometry()));
    }

    // Texts from the service are shown as they are, never as markup.
    void statusIsPlainText()
    {
        SignInDialog dialog;
        dialog.setStatus(QStringLiteral("<b>bold</b>"));
        // A plain-text label shows the tags literally instead of rendering bold text.
        QCOMPARE(dialog.statusLabel()->textFormat(), Qt::PlainText);
    }
};

// QTEST_MAIN is used rather than the GUI-less variant because the dialogs are widgets and need a
// full QApplication.
QTEST_MAIN(TestAccountForms)
#include "tst_accountforms.moc"
