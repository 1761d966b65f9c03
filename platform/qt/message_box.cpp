// The message box: a QMessageBox laid out and labelled as a Win32 one, in a loop of its own.
#include "platform/qt/box_text.h"
#include "platform/qt/gbk_codec.h"
#include "platform/qt/qt_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <utility>
#include <vector>

namespace dravelo::qt {
namespace {

// Win32 message box style bits.
constexpr std::uint32_t kButtonsMask = 0x0F;
constexpr std::uint32_t kIconMask = 0xF0;
constexpr std::uint32_t kDefaultButtonShift = 8;
constexpr std::uint32_t kDefaultButtonMask = 0x0F;
constexpr std::uint32_t kSystemModal = 0x1000;
constexpr std::uint32_t kTaskModal = 0x2000;
// What a title bar needs besides its caption: an icon, a close button, margins.
constexpr int kBoxTitleBarExtra = 96;

QMessageBox::Icon box_icon(std::uint32_t style) {
    switch (style & kIconMask) {
    case 0x10:
        return QMessageBox::Critical; // MB_ICONSTOP
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct BoxButton {
    const char16_t* caption; // as a Chinese Windows labels it
    BoxResult result;
};

// The buttons of a Win32 button code (MB_OK ... MB_RETRYCANCEL); anything else shows OK.
std::vector<BoxButton> box_buttons(std::uint32_t style) {
    constexpr BoxButton ok{u"确定", BoxResult::ok};
    constexpr BoxButton cancel{u"取消", BoxResult::cancel};
    constexpr BoxButton abort{u"中止(&A)", BoxResult::abort};
    constexpr BoxButton retry{u"重试(&R)", BoxResult::retry};
    constexpr BoxButton ignore{u"忽略(&I)", BoxResult::ignore};
    constexpr BoxButton yes{u"是(&Y)", BoxResult::yes};
    constexpr BoxButton no{u"否(&N)", BoxResult::no};
    switch (style & kButtonsMask) {
    case 1:
        return {ok, cancel};
    case 2:
        return {abort, retry, ignore};
    case 3:
        return {yes, no, cancel};
    case 4:
        return {yes, no};
    case 5:
        return {retry, cancel};
    default:
        return {ok};
    }
}

} // namespace

BoxResult QtPlatform::message_box(SystemWindow owner, const char* text, const char* caption,
                                  std::uint32_t style) {
    QWidget* const owner_window = widget(owner) != nullptr ? widget(owner)->window() : nullptr;
    QMessageBox box(owner_window);
    box.setWindowTitle(from_gbk(caption != nullptr ? caption : ""));
    box.setTextFormat(Qt::PlainText);
    const QString message = box_lines(from_gbk(text != nullptr ? text : ""));
    const QString shown = shown_in_box(message);
    box.setText(shown);
    if (shown != message) {
        box.setAccessibleDescription(message); // the whole of it, for a screen reader
    }
    box.setIcon(box_icon(style));

    const std::vector<BoxButton> buttons = box_buttons(style);
    std::vector<std::pair<QPushButton*, BoxResult>> results;
    for (const BoxButton& each : buttons) {
        QPushButton* button =
            box.addButton(QString::fromUtf16(each.caption), QMessageBox::ActionRole);
        results.emplace_back(button, each.result);
        if (each.result == BoxResult::cancel) {
            box.setEscapeButton(button); // Esc and the close button are Cancel
        }
    }
    if (results.size() == 1) {
        box.setEscapeButton(results.front().first); // ... or the one button there is
    }
    const std::size_t default_index = (style >> kDefaultButtonShift) & kDefaultButtonMask;
    box.setDefaultButton(results[default_index < results.size() ? default_index : 0].first);

    if ((style & (kTaskModal | kSystemModal)) != 0) {
        box.setWindowModality(Qt::ApplicationModal); // no window of the program takes input
    } else {
        box.setWindowModality(owner_window != nullptr ? Qt::WindowModal : Qt::NonModal);
    }
    // As a Win32 box: a close button but no minimise or maximise, and wide enough for its
    // caption beside the title bar's icon and button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint;
    if ((style & kSystemModal) != 0) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    box.setWindowFlags(flags);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int caption_width =
            QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle());
        grid->addItem(new QSpacerItem(caption_width + kBoxTitleBarExtra, 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }

    QEventLoop loop;
    OpenBox open{&box, &loop};
    open_boxes_.push_back(&open);
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    box.raise();
    box.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    open_boxes_.erase(std::find(open_boxes_.begin(), open_boxes_.end(), &open));
    QAbstractButton* const pressed = box.clickedButton();
    box.hide();
    if (open.ended_by_quit) {
        return BoxResult::failed;
    }
    for (const auto& [button, result] : results) {
        if (button == pressed) {
            return result;
        }
    }
    return BoxResult::failed;
}

} // namespace dravelo::qt
