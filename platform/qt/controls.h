// The Qt widgets that stand for the core's kinds of control. They only draw: what the player
// does with them reaches the core through QtPlatform.
#pragma once

#include "platform/classic_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace dravelo::qt {

// A label: its rectangle filled with the 3-D face colour (the palette's Button), its text on one
// line, left, centred vertically, cut off at the edge, never wrapped; black, or the palette's
// ButtonText where Button is too dark for black (classic::label_text_colour).
class LabelControl final : public QLabel {
  public:
    explicit LabelControl(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A single-line edit box as Win32 has one: white with black text whatever the palette, a sunken
// 3-D edge 2 px wide, and the one line of text centred vertically between two bands that take no
// part in editing (a click there, or on the edge, does nothing). Up and Down move the caret as
// Left and Right do. Its selection is kept, but not shown, while it has no focus, and the focus
// arriving by Tab selects nothing.
class EditControl final : public QLineEdit {
  public:
    static constexpr int kEdge = classic::kEditEdge;

    explicit EditControl(QWidget* parent);

    // Where the line of text lies, in the box's coordinates.
    [[nodiscard]] QRect text_line() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void place_text_line();
    void show_selection(bool shown);

    bool inert_press_ = false; // a mouse button went down outside the text line
};

// A push button whose caption is centred and wraps onto further lines when it does not fit. It
// does nothing with the arrow keys. Drawn by the style, except that on a face too dark for the
// window's design its outer edge shows against the face (classic::edge_colour): the bar, a
// caption-less button, is seen by its edge alone.
class ButtonControl final : public QPushButton {
  public:
    explicit ButtonControl(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void draw_bevel(QStylePainter& painter, const QStyleOptionButton& option);
};

} // namespace dravelo::qt
