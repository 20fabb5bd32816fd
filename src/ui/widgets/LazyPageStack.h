#pragma once

#include <QList>
#include <QStackedWidget>
#include <functional>

// A stack of pages that builds each page the first time it is needed: when it is shown or asked for. Until then an
// empty placeholder holds its place, so a program that starts hidden builds none of its pages. A page is built in
// a scroll area (wrapPage), and pageBuilt() lets the owner connect it and bring it up to date.
class LazyPageStack : public QStackedWidget {
    Q_OBJECT

public:
    using Factory = std::function<QWidget *()>;

    explicit LazyPageStack(QWidget *parent = nullptr);

    // Adds a page at the end; returns its index.
    int addPage(Factory factory);
    // The page (as the factory made it, not its scroll area), built now if it was not yet.
    QWidget *page(int index);
    template <typename T> T *pageAs(int index) { return qobject_cast<T *>(page(index)); }
    // The page if it was built already, else null (nothing is built).
    QWidget *builtPage(int index) const;
    template <typename T> T *builtPageAs(int index) const { return qobject_cast<T *>(builtPage(index)); }
    // Builds the page if needed and shows it.
    void showPage(int index);

signals:
    void pageBuilt(int index, QWidget *page);

protected:
    // The page on show is built when the stack first appears (or another page becomes current while it shows).
    void showEvent(QShowEvent *event) override;

private:
    struct Entry {
        Factory factory;
        QWidget *page = nullptr;
        QWidget *placeholder = nullptr;
    };
    QList<Entry> m_entries;
    bool m_replacing = false;
};
