#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QMessageBox;
class QWidget;

// Answers modal dialogs as they come up (they run nested event loops, so the test cannot answer them in
// line). Each queued answer handles the next modal dialog of its kind; the texts of the dialogs seen are
// kept for assertions.
class ModalResponder : public QObject {
    Q_OBJECT

public:
    ModalResponder();

    // The next message box: noted like acknowledgeMessage, then handed to `answer`, which must close it (for
    // example by clicking one of its buttons) and may look at it first.
    void answerMessage(std::function<void(QMessageBox *)> answer);
    // The next text-input dialog: type `text` and press OK.
    void enterText(const QString &text);
    // The next text-input dialog: press Cancel.
    void cancelInput();
    // The next message box: press its default button.
    void acknowledgeMessage();
    // The next modal window that `answer` takes: it is asked with every modal window that comes up (and again
    // while that window stays up) and returns true once it has dealt with it, so it can also wait for a state.
    void handleModal(std::function<bool(QWidget *)> answer);
    // The next visible modal dialog of type `Dialog` for which `answer` returns true.
    template <typename Dialog> void answerDialog(std::function<bool(Dialog *)> answer)
    {
        handleModal([answer](QWidget *modal) {
            auto *dialog = qobject_cast<Dialog *>(modal);
            return dialog && dialog->isVisible() && answer(dialog);
        });
    }
    // The next dialog of any kind: note it and reject it.
    void dismissDialog();

    bool idle() const { return m_answers.isEmpty(); }
    QStringList inputTitles;   // window titles of the input dialogs seen
    QStringList inputLabels;   // their prompts
    QStringList messageTitles; // window titles of the message boxes seen
    QStringList messageTexts;  // their texts
    QStringList dialogTitles;  // window titles of the dialogs dismissed
    QStringList dialogClasses; // their class names
    QList<QWidget *> dialogParents;

private:
    void poll();

    QList<std::function<bool(QWidget *)>> m_answers;
    QTimer m_timer;
};
