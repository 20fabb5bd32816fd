#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

// The texts a user can look for across the window's pages: page titles, tab titles, card titles and the labels of
// controls, gathered by walking each page's widgets. An entry keeps the widget that shows its text and reads that
// text again when it matches, so a changed or translated text is found as it is shown; widgets gone since are
// left out.
class SearchIndex {
public:
    // Also the order of results that match equally well: a page before a tab before a card before a control.
    enum class Kind { Page, Tab, Card, Control };
    // How well a text matches a query, best first.
    enum class Tier { TextStart, WordStart, Anywhere, None };

    struct Entry {
        QString text; // in a result: the text as shown when it matched
        int page = -1;
        int tab = -1;             // the tab of the page's tab widget that holds it; -1 outside tabs
        QPointer<QWidget> widget; // the label, button or group box; for a tab, its tab widget
        Kind kind = Kind::Control;
    };

    static constexpr int kDefaultLimit = 12;

    // Forgets what was gathered for `page` before and walks `root`, the page as it is now.
    void indexPage(int page, QWidget *root);
    void clear() { m_entries.clear(); }
    const QList<Entry> &entries() const { return m_entries; }

    // The entries whose shown text contains every word of `query` (case does not matter), best first: by tier,
    // then kind, then the order of the pages. Entries with the same text in the same place appear once. Hidden
    // widgets and widgets gone are left out.
    QList<Entry> match(const QString &query, int limit = kDefaultLimit) const;
    // Where an entry is, as the user names it: the page's title, and the tab's ("Protect › Reminders").
    QString location(const Entry &entry) const;

    static Tier matchTier(const QString &text, const QString &query);
    // The text an entry's widget shows now, without markup, mnemonic marks or line breaks; empty when it is gone.
    static QString shownText(const Entry &entry);
    // What a found entry lights up: the card (or group box) that holds its widget, else the widget itself; null
    // for a page or a tab.
    static QWidget *cardOf(const Entry &entry);
    // False when the widget or a container of it was hidden on purpose; pages of a stack (tabs, the window's
    // pages) count as reachable, since going there shows them.
    static bool isReachable(const QWidget *widget);

private:
    void walk(QWidget *widget, int page, int tab, QSet<const QWidget *> &titledCards);
    QString titleOf(int page, int tab, Kind kind) const;

    QList<Entry> m_entries;
};
