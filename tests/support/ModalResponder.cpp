/*
 * Answers modal dialogs from a 5 ms timer, because a modal runs its own nested event loop and the
 * test's code is blocked until it closes. Each queued answer is a predicate that gets the active
 * modal widget. It returns true once it has handled that widget. Answers are strictly first in,
 * first out: only the front one is tried, and it stays queued until it succeeds.
 */
#include "ModalResponder.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>

ModalResponder::ModalResponder()
{
    // 5 ms is short enough that a dialog is answered almost as soon as it shows, without busy
    // waiting.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalResponder::poll);
    m_timer.start();
}

void ModalResponder::answerMessage(std::function<void(QMessageBox *)> answer)
{
    m_answers.append([this, answer](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // Returning false leaves the answer queued, so a modal of another type, or one not yet
        // shown, is skipped until the expected one appears.
        if (!box || !box->isVisible()) {
            return false;
        }
        messageTitles.append(box->windowTitle());
        messageTexts.append(box->text());
        answer(box);
        return true;
    });
}

void ModalResponder::enterText(const QString &text)
{
    m_answers.append([this, text](QWidget *modal) {
        auto *input = qobject_cast<QInputDialog *>(modal);
        if (!input || !input->isVisible()) {
            return false;
        }
        inputTitles.append(input->windowTitle());
        inputLabels.append(input->labelText());
        input->setTextValue(text);
        input->accept();
        return true;
    });
}

void ModalResponder::cancelInput()
{
    m_answers.append([this](QWidget *modal) {
        auto *input = qobject_cast<QInputDialog *>(modal);
        if (!input || !input->isVisible()) {
            return false;
        }
        inputTitles.append(input->windowTitle());
        inputLabels.append(input->labelText());
        input->reject();
        return true;
    });
}

void ModalResponder::acknowledgeMessage()
{
    m_answers.append([this](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box || !box->isVisible()) {
            return false;
        }
        messageTitles.append(box->windowTitle());
        messageTexts.append(box->text());
        // done(Ok) closes the box even when it has no Ok button.
        box->done(QMessageBox::Ok);
        return true;
    });
}

// Raw predicates go straight into the queue, so the caller decides when a window counts as
// handled.
void ModalResponder::handleModal(std::function<bool(QWidget *)> answer)
{
    m_answers.append(std::move(answer));
}

void ModalResponder::dismissDialog()
{
    m_answers.append([this](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog || !dialog->isVisible()) {
            return false;
        }
        dialogTitles.append(dialog->windowTitle());
        dialogClasses.append(QString::fromLatin1(dialog->metaObject()->className()));
        // The parent is kept so a test can check which window the dialog was opened over.
        dialogParents.append(dialog->parentWidget());
        dialog->reject();
        return true;
    });
}

void ModalResponder::poll()
{
    // With no modal up, or nothing queued, the tick does nothing.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || m_answers.isEmpty()) {
        return;
    }
    // A later answer is never tried while an earlier one is pending, even if its dialog is the one
    // currently showing.
    if (m_answers.first()(modal)) {
        m_answers.removeFirst();
    }
}
