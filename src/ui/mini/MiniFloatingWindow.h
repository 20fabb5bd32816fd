#pragma once

#include <QWidget>

// The small always-on-top panel with the time left until the next break: "02:05" in large digits ("window"
// style), or the digits over a bar that shrinks toward the break ("progress" style).
class MiniFloatingWindow : public QWidget {
public:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 64;
    static constexpr int kMargin = 12;

    explicit MiniFloatingWindow(QWidget *parent = nullptr);

    // Minutes and seconds, two digits each at least ("02:05", "100:00"); below a second reads "00:00".
    static QString countdownText(qint64 remainingMs);
    // The width of the bar's fill for a track of `trackWidth` pixels.
    static int fillWidth(qint64 remainingMs, qint64 totalMs, int trackWidth);
    // Where the panel goes: the top-right corner of the available area (clear of panels), `kMargin` inside.
    static QPoint cornerOf(const QRect &available);

    void setRemaining(qint64 remainingMs, qint64 totalMs);
    void setProgressStyle(bool progress);
    qint64 remaining() const { return m_remaining; }
    qint64 total() const { return m_total; }
    bool progressStyle() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_remaining = 0;
    qint64 m_total = 1;
    bool m_progress = true;
};
