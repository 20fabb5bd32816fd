#pragma once

#include <QFrame>

// A translucent rounded panel with a gradient fill and outline; "strong" cards are brighter. While it carries
// AppTheme::kSearchHighlightProperty it draws a bright outline (it paints itself, so the style sheet cannot).
class GlassCard : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool strong READ strong WRITE setStrong)

public:
    explicit GlassCard(QWidget *parent = nullptr);
    bool strong() const { return m_strong; }
    void setStrong(bool strong);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_strong = false;
};
