/*
 * Builds the Reports page and fills it from ReportDays::merge over the cloud rows and the local
 * history held by AppState. refresh() recomputes m_days, then the chart bars and the text lines
 * from that one list, so the chart, the list and the CSV export always describe the same days.
 * Export goes through a replaceable chooser function: chooseAndExport asks it for a path, then
 * exportCsv writes m_days there. The constructor ends with a signed-out refresh without cloud
 * rows, so local days show before any download.
 */
#include "app/pages/ReportsPage.h"

#include "state/AppState.h"
#include "state/Clock.h"
#include "ui/widgets/BarChartWidget.h"
#include "ui/widgets/GlassCard.h"
#include "ui/widgets/UiBuilders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Default SaveFileChooser: QFileDialog returns an empty string when the user cancels, which
// chooseAndExport treats as no export.
QString defaultChooser(QWidget *parent, const QString &suggestedPath)
{
    return QFileDialog::getSaveFileName(parent, ReportsPage::tr("Export Eye Reports"), suggestedPath,
                                        ReportsPage::tr("CSV files (*.csv)"));
}

} // namespace

// m_chooseSaveFile starts as the dialog-based chooser, so the Export button works without any
// setup; setSaveFileChooser can replace it.
ReportsPage::ReportsPage(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_chooseSaveFile(defaultChooser)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(makePageHeader(tr("Reports"), tr("Your daily eye reports: recorded on this computer, and synced "
                                                       "with your account when you sign in.")));

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(22, 20, 22, 20);
    inner->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(makeLabel(tr("Daily Eye Reports"), QStringLiteral("SectionTitle")));
    header->addStretch(1);
    m_export = makeButton(tr("Export CSV"), QStringLiteral("SecondaryAction"));
    m_export->setToolTip(tr("Save the days shown here as a CSV file"));
    connect(m_export, &QPushButton::clicked, this, &ReportsPage::chooseAndExport);
    header->addWidget(m_export);
    m_refresh = makeButton(tr("Refresh"), QStringLiteral("SecondaryAction"));
    // Refresh stays disabled until refresh() is called with signedIn true.
    m_refresh->setEnabled(false);
    connect(m_refresh, &QPushButton::clicked, this, &ReportsPage::refreshRequested);
    header->addWidget(m_refresh);
    inner->addLayout(header);

    m_chart = new BarChartWidget;
    // The chart's scale is fixed at 100 rather than taken from the highest score shown.
    m_chart->setMaximum(100);
    m_chart->setMinimumHeight(210);
    inner->addWidget(m_chart);
    m_label = makeLabel(QString(), QStringLiteral("MutedText"), true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(m_label);
    m_exportStatus = makeLabel(QString(), QStringLiteral("MutedText"), true);
    // The status line stays hidden until the first export attempt, successful or not.
    m_exportStatus->hide();
    inner->addWidget(m_exportStatus);
    layout->addWidget(makeCard(inner, true));
    layout->addStretch(1);

    // Empty cloud rows and signed out: the list shows the local days plus the sign-in line, or the
    // no-reports text when there are none.
    refresh(QVariantList(), false, QString());
}

void ReportsPage::refresh(const QVariantList &cloudReports, bool signedIn, const QString &cloudError)
{
    m_refresh->setEnabled(signedIn);
    // m_days is replaced as a whole on every refresh, with ReportDays::kDays days of each local
    // series.
    m_days = ReportDays::merge(cloudReports, m_state.dailyHealthScores(ReportDays::kDays),
                               m_state.dailyScreenMinutes(ReportDays::kDays), m_state.clock().today(),
                               m_state.dailyEstimated(ReportDays::kDays));

    const QLocale locale;
    QStringList lines;
    QList<BarChartWidget::Item> bars;
    // One text line and one bar per day, in m_days order. Minutes are split into hours and a
    // remainder, e.g. 135 minutes reads "2h 15m".
    for (const ReportDay &day : m_days) {
        const QString line = (day.source == ReportDay::Source::Estimated
                                  ? tr("%1  ·  Score %2  ·  Screen time %3h %4m  ·  estimated from system records")
                                  : tr("%1  ·  Score %2  ·  Screen time %3h %4m"))
                                 .arg(locale.toString(day.date, QLocale::LongFormat))
                                 .arg(day.score)
                                 .arg(day.minutes / 60)
                                 .arg(day.minutes % 60);
        lines.append(line);
        bars.append({locale.toString(day.date, QStringLiteral("MMM d")), day.score});
    }
    m_chart->setItems(bars);
    // With no days there is nothing to export, so the button is disabled.
    m_export->setEnabled(!m_days.isEmpty());

    // The early return keeps the empty-history text alone, without the sign-in or error line.
    if (lines.isEmpty()) {
        m_label->setText(tr("No daily eye reports recorded yet. Keep Glarewell running to track screen "
                            "time; reports will appear here without signing in."));
        return;
    }
    // Signed out, the sign-in line wins; a cloud error is only shown while signed in.
    if (!signedIn) {
        lines.append(tr("Showing reports recorded on this PC. Sign in to sync them with your account."));
    } else if (!cloudError.isEmpty()) {
        lines.append(tr("Cloud refresh failed: %1").arg(cloudError));
    }
    m_label->setText(lines.join(QLatin1Char('\n')));
}

void ReportsPage::chooseAndExport()
{
    // An empty Documents location falls back to the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    // The suggested name carries today's date in ISO form, YYYY-MM-DD.
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("glarewell-eye-reports-%1.csv").arg(m_state.clock().today().toString(Qt::ISODate)));
    QString path = m_chooseSaveFile(this, suggested);
    if (path.isEmpty()) {
        return;
    }
    // Only a name with no suffix at all gets ".csv": "report" becomes "report.csv", while
    // "report.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".csv");
    }
    exportCsv(path);
}

bool ReportsPage::exportCsv(const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any existing file at path unchanged.
    QSaveFile file(path);
    // Each step runs only if the previous one succeeded, so errorString describes the step that
    // failed.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(ReportDays::toCsv(m_days)) >= 0 && file.commit();
    // One day takes its own sentence; any other count goes through the %n plural form.
    m_exportStatus->setText(written ? (m_days.size() == 1
                                           ? tr("Exported 1 day to %1.")
                                           : tr("Exported %n days to %1.", nullptr, static_cast<int>(m_days.size())))
                                          .arg(QDir::toNativeSeparators(path))
                                    : tr("Could not export the reports: %1").arg(file.errorString()));
    m_exportStatus->show();
    return written;
}
