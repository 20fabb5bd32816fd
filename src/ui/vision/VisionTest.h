#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QObject;
class QPushButton;
class QWidget;

// The four vision self-tests, numbered as the buttons that open them are ordered.
enum class VisionTest { AmslerGrid = 0, Astigmatism = 1, VisualAcuity = 2, ColorVision = 3 };

// The dialog of a self-test, ready to be run modally; null for a value outside the four tests.
std::unique_ptr<QDialog> createVisionTestDialog(VisionTest test, QWidget *parent);

// One "SecondaryAction" button per self-test, labelled with `texts` in test order; a click calls `open` with its
// test for as long as `context` lives.
QList<QPushButton *> makeVisionTestButtons(const QStringList &texts, QObject *context,
                                           const std::function<void(VisionTest)> &open);
