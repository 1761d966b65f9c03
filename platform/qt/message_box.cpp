// The message box: a QMessageBox laid out and labelled as a Win32 one, in a loop of its own.
#include "platform/classic_window.h"
#include "platform/qt/box_text.h"
#include "platform/qt/gbk_codec.h"
#include "platform/qt/qt_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <utility>
#include <vector>

namespace dravelo::qt {
namespace {

// What a title bar needs besides its caption: an icon, a close button, margins.
constexpr int kBoxTitleBarExtra = 96;

QMessageBox::Icon box_icon(classic::BoxIcon icon) {
    switch (icon) {
    case classic::BoxIcon::stop:
        return QMessageBox::Critical;
    case classic::BoxIcon::question:
        return QMessageBox::Question;
    case classic::BoxIcon::warning:
        return QMessageBox::Warning;
    case classic::BoxIcon::information:
        return QMessageBox::Information;
    case classic::BoxIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

// Once the box has its width, a word too wide for it is broken into lines that fit, so that the
// box shows every character it lays out, and the "…" of a message cut short. Each new text sizes
// the box again, never wider; a second round covers a box that came out narrower.
void fit_text(QMessageBox& box) {
    for (int round = 0; round < 2; ++round) {
        const QLabel* text = nullptr;
        for (const QLabel* each : box.findChildren<QLabel*>()) {
            if (each->text() == box.text()) {
                text = each;
            }
        }
        if (text == nullptr) {
            return;
        }
        const QString fitted =
            with_long_words_broken(box.text(), text->font(), text->contentsRect().width());
        if (fitted == box.text()) {
            return;
        }
        box.setText(fitted);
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
    const classic::BoxLayout layout = classic::box_layout(style);
    box.setIcon(box_icon(layout.icon));

    std::vector<std::pair<QPushButton*, BoxResult>> results;
    for (const classic::BoxButton& each : layout.buttons) {
        QPushButton* button =
            box.addButton(QString::fromUtf8(each.caption), QMessageBox::ActionRole);
        results.emplace_back(button, each.result);
        if (&each == layout.escape_button) {
            box.setEscapeButton(button); // Esc and the close button
        }
    }
    box.setDefaultButton(results[layout.default_button].first);

    if (layout.program_modal) {
        box.setWindowModality(Qt::ApplicationModal); // no window of the program takes input
    } else {
        box.setWindowModality(owner_window != nullptr ? Qt::WindowModal : Qt::NonModal);
    }
    // As a Win32 box: a close button but no minimise or maximise, and wide enough for its
    // caption beside the title bar's icon and button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint;
    if (layout.on_top) {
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
    box.show(); // and so laid out
    fit_text(box);
    box.raise();
    box.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    open_boxes_.erase(std::find(open_boxes_.begin(), open_boxes_.end(), &open));
    const QAbstractButton* const pressed = box.clickedButton();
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
