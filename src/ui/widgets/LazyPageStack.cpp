/*
 * Keeps one Entry per index holding its factory, its built page and its placeholder. page() runs
 * the factory at most once per successful build, swaps the placeholder for the wrapped page at the
 * same index and emits pageBuilt. showEvent and the currentChanged connection both call page(), so
 * whichever page is current gets built once the stack is visible. m_replacing stops the index
 * changes made during a swap from building other pages.
 */
#include "ui/widgets/LazyPageStack.h"

#include "ui/widgets/UiBuilders.h"

#include <QScrollArea>

LazyPageStack::LazyPageStack(QWidget *parent) : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, [this](int index) {
        // A hidden stack builds nothing, and index changes made during a swap are ignored.
        if (isVisible() && !m_replacing) {
            page(index);
        }
    });
}

void LazyPageStack::showEvent(QShowEvent *event)
{
    page(currentIndex());
    QStackedWidget::showEvent(event);
}

int LazyPageStack::addPage(Factory factory)
{
    auto *placeholder = new QWidget;
    // The entry's index matches the widget's index only while every widget goes through addPage,
    // because both are appended at the end together.
    m_entries.append({std::move(factory), nullptr, placeholder});
    return addWidget(placeholder);
}

QWidget *LazyPageStack::builtPage(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).page : nullptr;
}

QWidget *LazyPageStack::page(int index)
{
    if (index < 0 || index >= m_entries.size()) {
        return nullptr;
    }
    Entry &entry = m_entries[index];
    if (entry.page) {
        return entry.page;
    }
    // If the factory returns null, the placeholder stays and the factory runs again on the next
    // request.
    entry.page = entry.factory();
    if (!entry.page) {
        return nullptr;
    }
    // Replace the placeholder in place. Inserting and removing move the current index about on their way; it
    // ends where it was, and those passing changes build nothing.
    const int current = currentIndex();
    QWidget *placeholder = entry.placeholder;
    entry.placeholder = nullptr;
    m_replacing = true;
    insertWidget(index, wrapPage(entry.page));
    removeWidget(placeholder);
    delete placeholder;
    // The index read before the swap is set again, so the stack ends on the page it was showing,
    // which is now the built page if that index was the one replaced.
    setCurrentIndex(current);
    m_replacing = false;
    emit pageBuilt(index, entry.page);
    return entry.page;
}

void LazyPageStack::showPage(int index)
{
    page(index);
    setCurrentIndex(index);
}
