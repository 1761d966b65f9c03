#include "platform/qt/controls.h"

#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cstdint>
#include <qdrawutil.h>

namespace dravelo::qt {

LabelControl::LabelControl(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

namespace {

classic::Colour colour_of(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// The palette is read at each paint, so that the label follows a change of scheme.
QColor label_text_colour(const QPalette& palette) {
    const classic::Colour text = classic::label_text_colour(
        colour_of(palette.color(QPalette::Button)), colour_of(palette.color(QPalette::ButtonText)));
    return {text.red, text.green, text.blue};
}

} // namespace

void LabelControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(font());
    painter.setPen(isEnabled() ? label_text_colour(palette())
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    // The painter clips at the label's edge; TextSingleLine keeps even a line break on one line.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

namespace {

bool is_arrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

EditControl::EditControl(QWidget* parent) : QLineEdit(parent) {
    setFrame(false); // the edge is drawn below, the same in every style
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A click takes the focus only on the text line (see event()).
    setFocusPolicy(Qt::TabFocus);
    QPalette colours = palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(colours);
    show_selection(false);
    place_text_line();
}

QRect EditControl::text_line() const {
    // Inside the edge, one line high, its top (inner height - line height) / 2 below the inner
    // top, the division truncating.
    const QRect inner = rect().marginsRemoved({kEdge, kEdge, kEdge, kEdge});
    const int line = fontMetrics().height();
    if (inner.height() <= line) {
        return inner;
    }
    return {inner.left(), inner.top() + (inner.height() - line) / 2, inner.width(), line};
}

// The text margins leave exactly the text line, so that Qt draws the text where it lies.
void EditControl::place_text_line() {
    const QRect line = text_line();
    setTextMargins(line.left(), line.top(), width() - line.right() - 1,
                   height() - line.bottom() - 1);
}

void EditControl::resizeEvent(QResizeEvent* event) {
    place_text_line();
    QLineEdit::resizeEvent(event);
}

void EditControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        place_text_line();
    }
    QLineEdit::changeEvent(event);
}

bool EditControl::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        inert_press_ = !text_line().contains(at);
        if (inert_press_) {
            event->ignore(); // the bands and the edge: as if nothing were there
            return true;
        }
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
        }
        break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (inert_press_) {
            inert_press_ = event->type() != QEvent::MouseButtonRelease;
            event->ignore();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        if (!text_line().contains(static_cast<QContextMenuEvent*>(event)->pos())) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void EditControl::keyPressEvent(QKeyEvent* event) {
    // One line only: Up goes back as Left does, Down on as Right does.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent sideways(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           event->modifiers(), event->text(), event->isAutoRepeat(),
                           static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&sideways);
        event->setAccepted(sideways.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditControl::focusInEvent(QFocusEvent* event) {
    show_selection(true);
    // The focus coming by Tab selects nothing: what was selected before is selected again.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent plain(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        return;
    }
    QLineEdit::focusInEvent(event);
}

void EditControl::focusOutEvent(QFocusEvent* event) {
    show_selection(false);
    // The selection stays for when the focus comes back, whatever took the focus away.
    QFocusEvent keeping(event->type(), event->reason() == Qt::PopupFocusReason
                                           ? Qt::PopupFocusReason
                                           : Qt::ActiveWindowFocusReason);
    QLineEdit::focusOutEvent(&keeping);
}

// Without the focus the selection is drawn as the rest of the text.
void EditControl::show_selection(bool shown) {
    QPalette colours = palette();
    const QPalette standard = QApplication::palette(this);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Highlight,
                         shown ? standard.color(group, QPalette::Highlight) : QColor(Qt::white));
        colours.setColor(group, QPalette::HighlightedText,
                         shown ? standard.color(group, QPalette::HighlightedText)
                               : QColor(Qt::black));
    }
    setPalette(colours);
}

void EditControl::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), true, nullptr); // WS_EX_CLIENTEDGE's sunken edge
}

ButtonControl::ButtonControl(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

void ButtonControl::keyPressEvent(QKeyEvent* event) {
    // Qt's push buttons move the focus with the arrows; a window's push button does nothing.
    if (is_arrow(event->key())) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

namespace {

QColor qcolor_of(classic::Colour colour) {
    return {colour.red, colour.green, colour.blue};
}

// What a point drawn in the premultiplied `drawn` looks like on the opaque `face`.
classic::Colour seen_on(QRgb drawn, const QColor& face) {
    const int cover = qAlpha(drawn);
    const auto mix = [cover](int on_top, int below) {
        return static_cast<std::uint8_t>(on_top + (below * (255 - cover) + 127) / 255);
    };
    return {mix(qRed(drawn), face.red()), mix(qGreen(drawn), face.green()),
            mix(qBlue(drawn), face.blue())};
}

// Gives each point of the outer edge of what `bevel` holds (a drawn point with an empty point, or
// the image's border, among its eight neighbours) the colour classic::edge_colour gives it,
// keeping how much of the point it covers, so that a rounded corner stays rounded.
void colour_outer_edge(QImage& bevel, const QColor& face, const QColor& button_text) {
    const QImage drawn = bevel.copy();
    const auto empty = [&drawn](int x, int y) {
        return x < 0 || y < 0 || x >= drawn.width() || y >= drawn.height() ||
               qAlpha(drawn.pixel(x, y)) == 0;
    };
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb point = drawn.pixel(x, y);
            if (qAlpha(point) == 0 ||
                !(empty(x - 1, y - 1) || empty(x, y - 1) || empty(x + 1, y - 1) ||
                  empty(x - 1, y) || empty(x + 1, y) || empty(x - 1, y + 1) || empty(x, y + 1) ||
                  empty(x + 1, y + 1))) {
                continue;
            }
            const classic::Colour seen = seen_on(point, face);
            const classic::Colour wanted =
                classic::edge_colour(colour_of(face), seen, colour_of(button_text));
            if (wanted != seen) {
                const QColor cover = qcolor_of(wanted);
                bevel.setPixel(
                    x, y,
                    qPremultiply(qRgba(cover.red(), cover.green(), cover.blue(), qAlpha(point))));
            }
        }
    }
}

} // namespace

// The style's bevel of a push button. On a face where the window's design reads, exactly as the
// style draws it; on a darker face its outer edge must still show against the face (the bar has
// nothing else to show), so the bevel is drawn aside and its edge coloured by
// classic::edge_colour. The palette is read at each paint, as for the labels.
void ButtonControl::draw_bevel(QStylePainter& painter, const QStyleOptionButton& option) {
    const QColor face = option.palette.color(QPalette::Button);
    if (classic::design_reads_on(colour_of(face))) {
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QImage bevel((QSizeF(option.rect.size()) * ratio).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    bevel.setDevicePixelRatio(ratio);
    bevel.fill(Qt::transparent);
    {
        QPainter aside(&bevel);
        aside.translate(-option.rect.topLeft());
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &aside, this);
    }
    colour_outer_edge(bevel, face, option.palette.color(QPalette::ButtonText));
    painter.drawImage(option.rect.topLeft(), bevel);
}

void ButtonControl::paintEvent(QPaintEvent* /*event*/) {
    // As the style draws a push button, but with a caption that wraps.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    draw_bevel(painter, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(contents, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         palette(), isEnabled(), caption, QPalette::ButtonText);
    if ((option.state & QStyle::State_HasFocus) != 0) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace dravelo::qt
