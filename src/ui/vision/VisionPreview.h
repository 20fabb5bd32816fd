#pragma once

#include <QWidget>

// The two static charts of the vision self-tests, drawn on a white card: the Amsler grid and the
// astigmatism fan of lines.
class VisionPreview : public QWidget {
    Q_OBJECT

public:
    enum Chart { AmslerGrid, Astigmatism };

    explicit VisionPreview(Chart chart, QWidget *parent = nullptr);

    Chart chart() const { return m_chart; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Chart m_chart;
};
