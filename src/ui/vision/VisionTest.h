#pragma once

#include <memory>

class QDialog;
class QWidget;

// The four vision self-tests, numbered as the buttons that open them are ordered.
enum class VisionTest { AmslerGrid = 0, Astigmatism = 1, VisualAcuity = 2, ColorVision = 3 };

// The dialog of a self-test, ready to be run modally; null for a value outside the four tests.
std::unique_ptr<QDialog> createVisionTestDialog(VisionTest test, QWidget *parent);
