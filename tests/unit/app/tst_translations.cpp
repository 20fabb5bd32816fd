/*
 * Builds each main-window page, each Protect tab and each dialog under the pseudo-translation,
 * then fails with a list of every visible text that has a letter but no marks. initTestCase()
 * installs the translator once, so every later slot sees it, including the direct translate()
 * checks. untranslated() walks the widgets and filters each text through carriesMarks() and
 * isExempt(). createDialog() turns a DialogKind row into a new dialog. Each pages and dialogs row
 * creates its own TempStore and its own window or dialog.
 */
#include "TempStore.h"
#include "app/MainWindow.h"
#include "app/pages/ProtectPage.h"
#include "platform/fake/FakePlatform.h"
#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/account/AccountDialog.h"
#include "ui/account/CreateAccountDialog.h"
#include "ui/account/SignInDialog.h"
#include "ui/exercises/ExerciseDialog.h"
#include "ui/vision/AcuityTestDialog.h"
#include "ui/vision/ColorVisionDialog.h"
#include "ui/vision/VisionChartDialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

// With a pseudo-translation installed (every text of translations/glarewell_en.ts wrapped in "⟦…⟧" and accented, see
// tools/pseudo-translate), every text a page or dialog shows must carry the marks: a text without them never went
// through Qt's translation, or is missing from the catalogue (`cmake --build build --target update_translations`).
class TestTranslations : public QObject {
    Q_OBJECT

private:
    // dialogs_data() stores these as ints, and dialogs() casts them back to pick a case in
    // createDialog().
    enum DialogKind { Account, SignIn, CreateAccount, Exercise, AmslerGrid, Astigmatism, Acuity, ColorVision };

    // Texts that are shown as they are on purpose, each with its reason.
    static bool isExempt(const QString &text)
    {
        // contains() on a string list matches whole texts only, so a sentence that merely includes
        // one of these is still checked.
        static const QStringList exempt = {
            QStringLiteral("Glarewell"), // the product name, the same in every language
            QStringLiteral("i"),         // the glyph of the info buttons beside the section titles
        };
        return exempt.contains(text);
    }

    // The brackets may sit anywhere in the text, not only at its ends, so a marked text with extra
    // untranslated parts still passes, while a text with only one bracket fails.
    static bool carriesMarks(const QString &text)
    {
        return text.contains(QStringLiteral("⟦")) && text.contains(QStringLiteral("⟧"));
    }

    // Every visible text of `root` that holds a letter and no marks, each named by where it stands.
    static QStringList untranslated(QWidget *root)
    {
        QStringList found;
        // found is captured by reference, so reports pile up in walk order. A QLabel with no
        // object name showing "Ready" would be reported as: QLabel  (label): "Ready", with two
        // spaces where the empty object name would be.
        const auto check = [&found](const QWidget *widget, const QString &what, const QString &text) {
            // Any Unicode letter counts, so texts made only of digits, punctuation or symbols are
            // never reported.
            static const QRegularExpression letter(QStringLiteral("\\p{L}"));
            if (text.contains(letter) && !carriesMarks(text) && !isExempt(text)) {
                found.append(
                    QStringLiteral("%1 %2 (%3): \"%4\"")
                        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), what, text));
            }
        };
        // Only the root's own window title is checked; the titles of child widgets are not read.
        check(root, QStringLiteral("window title"), root->windowTitle());
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // isVisibleTo(root) drops widgets hidden inside the root, such as the pages of tabs
            // that are not current, so only what is shown now is judged.
            if (!widget->isVisibleTo(root)) {
                continue;
            }
            // The casts are tried in order and only the first match is checked; a widget of any
            // other class adds nothing.
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                check(widget, QStringLiteral("label"), label->text());
            } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                check(widget, QStringLiteral("button"), button->text());
            } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
                check(widget, QStringLiteral("group"), group->title());
            } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
                // Only the placeholder is read; the edit's own text is not checked.
                check(widget, QStringLiteral("placeholder"), edit->placeholderText());
            } else if (auto *bar = qobject_cast<QTabBar *>(widget)) {
                // The tab bar itself is visible, so every tab label is checked, including those
                // whose pages are hidden.
                for (int i = 0; i < bar->count(); ++i) {
                    check(widget, QStringLiteral("tab"), bar->tabText(i));
                }
            }
        }
        return found;
    }

    static std::unique_ptr<QDialog> createDialog(DialogKind kind, AppState &state)
    {
        switch (kind) {
        case Account: {
            auto dialog = std::make_unique<AccountDialog>();
            // Only the account dialog gets a call before it is returned, showAccount(false, empty,
            // empty); every other kind is returned as constructed.
            dialog->showAccount(false, QString(), QString());
            return dialog;
        }
        case SignIn:
            return std::make_unique<SignInDialog>();
        case CreateAccount:
            return std::make_unique<CreateAccountDialog>();
        case Exercise:
            // constFirst() requires AppState::exercises() to be non-empty, and only the first
            // exercise's dialog is checked.
            return std::make_unique<ExerciseDialog>(AppState::exercises().constFirst(), &state);
        case AmslerGrid:
            return std::make_unique<VisionChartDialog>(VisionPreview::AmslerGrid);
        case Astigmatism:
            return std::make_unique<VisionChartDialog>(VisionPreview::Astigmatism);
        case Acuity:
            return std::make_unique<AcuityTestDialog>();
        case ColorVision:
            return std::make_unique<ColorVisionDialog>();
        }
        return nullptr;
    }

    // It stays installed between initTestCase() and cleanupTestCase(), so it is held as a member
    // that lives for the whole run.
    QTranslator m_translator;
    ManualClock m_clock;

private slots:
    void initTestCase()
    {
        // If the load fails, initTestCase() fails and the message names the catalogue path; QtTest
        // then skips the remaining test functions.
        QVERIFY2(m_translator.load(QStringLiteral(GLAREWELL_PSEUDO_QM)), GLAREWELL_PSEUDO_QM);
        // Installing it on the application makes every later tr() and translate() call look texts
        // up in the pseudo catalogue.
        QVERIFY(QCoreApplication::installTranslator(&m_translator));
    }

    void cleanupTestCase() { QCoreApplication::removeTranslator(&m_translator); }

    // The marks come from the catalogue: a text the program passes through tr() carries them, one it does not,
    // or one missing from the catalogue, stays as it is.
    void pseudoTranslationMarksTexts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // These expected strings must match the generated catalogue character for character.
        QTest::newRow("plain") << "TrayIcon"
                               << "Quit"
                               << "⟦Qüït⟧";
        QTest::newRow("placeholder kept") << "ReportsPage"
                                          << "Cloud refresh failed: %1"
                                          << "⟦Çlöüd réfrésh fåïléd: %1⟧";
        QTest::newRow("ampersand kept") << "ProtectPage"
                                        << "Focus & Vision"
                                        << "⟦Föçüs & Vïsïöñ⟧";
        QTest::newRow("not in the catalogue") << "TrayIcon"
                                              << "No such text"
                                              << "No such text";
    }

    void pseudoTranslationMarksTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // translate() takes C strings, so the context and the source are passed as UTF-8.
        QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);
    }

    void pages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab"); // a Protect tab, or -1
        // The first column is the index given to switchPage(), so 0 to 5 must follow the window's
        // page order; only page 1 uses a tab index.
        QTest::newRow("Home") << 0 << -1;
        QTest::newRow("Protect: Filter") << 1 << int(ProtectPage::FilterTabIndex);
        QTest::newRow("Protect: Reminders") << 1 << int(ProtectPage::RemindersTabIndex);
        QTest::newRow("Protect: Focus & Vision") << 1 << int(ProtectPage::FocusVisionTabIndex);
        QTest::newRow("Protect: Schedule") << 1 << int(ProtectPage::ScheduleTabIndex);
        QTest::newRow("Protect: Windows & Shortcuts") << 1 << int(ProtectPage::WindowsShortcutsTabIndex);
        QTest::newRow("Exercises") << 2 << -1;
        QTest::newRow("Reports") << 3 << -1;
        QTest::newRow("Settings") << 4 << -1;
        QTest::newRow("Devices") << 5 << -1;
    }

    // The page with the sidebar and the top bar around it, as the window shows it.
    void pages()
    {
        QFETCH(int, page);
        QFETCH(int, tab);
        TempStore store;
        FakePlatform platform;
        MainWindow window(platform.services(), &m_clock);
        window.resize(1280, 860);
        window.show();
        window.switchPage(page);
        if (tab >= 0) {
            window.protectPage()->tabs()->setCurrentIndex(tab);
        }
        // Delivers pending events from the show, the page switch and the tab change, so texts set
        // in response to them are in place before they are read.
        QCoreApplication::processEvents();
        const QStringList found = untranslated(&window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void dialogs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("account") << int(Account);
        QTest::newRow("sign in") << int(SignIn);
        QTest::newRow("create account") << int(CreateAccount);
        QTest::newRow("exercise") << int(Exercise);
        QTest::newRow("Amsler grid") << int(AmslerGrid);
        QTest::newRow("astigmatism") << int(Astigmatism);
        QTest::newRow("visual acuity") << int(Acuity);
        QTest::newRow("colour vision") << int(ColorVision);
    }

    void dialogs()
    {
        QFETCH(int, kind);
        TempStore store;
        AppState state;
        // state is declared before the dialog, so the dialog, which may hold a pointer to it, is
        // destroyed first.
        const std::unique_ptr<QDialog> dialog = createDialog(static_cast<DialogKind>(kind), state);
        QVERIFY(dialog);
        dialog->show();
        QCoreApplication::processEvents();
        const QStringList found = untranslated(dialog.get());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
