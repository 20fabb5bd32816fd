/*
 * Base of the sign-in and create-account forms. A subclass adds its fields with addField, stores
 * the e-mail and password ones in m_email and m_password, then calls finishForm, which appends the
 * status line and buttons below them. Its submit() runs on the submit button and calls
 * startRequest to check the fields and lock the button. setStatus and showConnected report the
 * answer, and they rely on finishForm having run and on both field pointers being set.
 */
#include "ui/account/AccountFormDialog.h"

#include "ui/account/AccountDialogFrame.h"
#include "ui/widgets/UiBuilders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kFormMinimumWidth = 420;
}

AccountFormDialog::AccountFormDialog(const QString &windowTitle, const QString &heading, const QString &introduction,
                                     QWidget *parent)
    : QDialog(parent), m_layout(buildAccountDialogFrame(this, windowTitle, kFormMinimumWidth, heading, introduction))
{
    setModal(true);
}

QLineEdit *AccountFormDialog::addField(const QString &placeholder, bool secret)
{
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("FieldInput"));
    field->setPlaceholderText(placeholder);
    if (secret) {
        // Secret fields get no clear button; every other field gets one.
        field->setEchoMode(QLineEdit::Password);
    } else {
        field->setClearButtonEnabled(true);
    }
    m_layout->addWidget(field);
    return field;
}

void AccountFormDialog::finishForm(const QString &submitText, const QString &switchText)
{
    m_status = makeStatusLabel();
    m_layout->addWidget(m_status);

    // The submit button is the dialog's default: Return in any field presses it.
    m_submit = makeButton(submitText, QStringLiteral("PrimaryAction"));
    m_submit->setDefault(true);
    connect(m_submit, &QPushButton::clicked, this, &AccountFormDialog::submit);
    m_layout->addWidget(m_submit);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_switch = makeButton(switchText, QStringLiteral("SecondaryAction"));
    connect(m_switch, &QPushButton::clicked, this, &AccountFormDialog::switchRequested);
    row->addWidget(m_switch);
    row->addStretch(1);
    m_cancel = makeButton(tr("Cancel"), QStringLiteral("SecondaryAction"));
    // Cancel rejects the dialog and Done-style acceptance is never offered, so a form closes with
    // a result only through the caller.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(m_cancel);
    m_layout->addLayout(row);
}

void AccountFormDialog::setStatus(const QString &text)
{
    m_status->setText(text);
    if (isVisible()) {
        growDialogToFit(this); // a long message from the service wraps onto more lines
    }
}

void AccountFormDialog::showConnected(const QString &email, const QString &message)
{
    m_email->setText(email);
    m_password->clear();
    setStatus(message);
}

bool AccountFormDialog::startRequest(const QList<QLineEdit *> &required, const QString &missingText,
                                     const QString &busyText)
{
    for (QLineEdit *field : required) {
        // The password is checked as typed, so one made of spaces counts as filled; other fields
        // are trimmed, so "  " counts as empty.
        const bool empty = field == m_password ? field->text().isEmpty() : field->text().trimmed().isEmpty();
        if (empty) {
            setStatus(missingText);
            // Fields are checked in the order given; only the first empty one is reported and
            // focused, and the button stays enabled.
            field->setFocus();
            return false;
        }
    }
    // Nothing in this class enables the button again; the code handling the answer must do it.
    m_submit->setEnabled(false);
    setStatus(busyText);
    return true;
}
