// The Qt widgets that stand for the core's kinds of control. They only draw: what the player
// does with them reaches the core through QtPlatform.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dravelo::qt {

// A label: its rectangle filled with the 3-D face colour, its text in black on one line, left,
// centred vertically, cut off at the edge, never wrapped.
class LabelControl final : public QLabel {
  public:
    explicit LabelControl(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A single-line edit box: white with black text whatever the palette, a sunken 3-D edge 2 px
// wide, the one line of text centred vertically.
class EditControl final : public QLineEdit {
  public:
    static constexpr int kEdge = 2;

    explicit EditControl(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button whose caption is centred and wraps onto further lines when it does not fit.
class ButtonControl final : public QPushButton {
  public:
    explicit ButtonControl(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace dravelo::qt
