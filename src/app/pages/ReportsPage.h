#pragma once

#include "cloud/ReportDays.h"

#include <QWidget>
#include <functional>

class AppState;
class BarChartWidget;
class QLabel;
class QPushButton;

// The Reports page: the daily eye reports of the last 30 days, recorded on this computer or downloaded from
// the account (this computer's own days win), as a chart and a text list, with a Refresh button for the cloud
// rows and an export of the shown days as CSV.
class ReportsPage : public QWidget {
    Q_OBJECT

public:
    // Asks where to save the export; returns an empty path when the user cancels.
    using SaveFileChooser = std::function<QString(QWidget *parent, const QString &suggestedPath)>;

    explicit ReportsPage(AppState &state, QWidget *parent = nullptr);

    // Rebuilds the chart and the list from the local history and the cloud rows. Signed in, Refresh is enabled
    // and the last download error (if any) closes the list; signed out, a line invites the user to sign in.
    void refresh(const QVariantList &cloudReports, bool signedIn, const QString &cloudError);

    const QList<ReportDay> &days() const { return m_days; }
    // Writes the shown days to `path` as CSV; false (with the reason in exportStatus) when it could not.
    bool exportCsv(const QString &path);
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }

    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *exportButton() const { return m_export; }
    QLabel *reportsLabel() const { return m_label; }
    QLabel *exportStatus() const { return m_exportStatus; }
    BarChartWidget *chart() const { return m_chart; }

signals:
    void refreshRequested();

private:
    void chooseAndExport();

    AppState &m_state;
    QList<ReportDay> m_days;
    QPushButton *m_refresh;
    QPushButton *m_export;
    BarChartWidget *m_chart;
    QLabel *m_label;
    QLabel *m_exportStatus;
    SaveFileChooser m_chooseSaveFile;
};
