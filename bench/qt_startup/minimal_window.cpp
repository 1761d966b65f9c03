// The floor the game's start-up is compared with: the least a Qt 6 Widgets program does to show
// the game's window, with the same seven controls at the same places, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    const QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Dravelo3.0"));
    window.setFixedSize(374, 225);

    // Created in the game's order, so that stacking and tab order match too.
    auto* hidden_edit = new QLineEdit(&window);
    hidden_edit->setGeometry(64, 184, 88, 20);
    hidden_edit->hide();
    (new QPushButton(QStringLiteral("作弊"), &window))->setGeometry(176, 184, 56, 16);
    (new QPushButton(&window))->setGeometry(88, 56, 42, 8);
    (new QLabel(QStringLiteral("提示："), &window))->setGeometry(48, 48, 40, 24);
    (new QPushButton(QStringLiteral("按钮"), &window))->setGeometry(176, 72, 80, 40);
    (new QLabel(QStringLiteral("系统已经藏好一个0-99的数，猜猜这个数是多少吧。"), &window))
        ->setGeometry(40, 8, 296, 40);
    auto* guess = new QLineEdit(&window);
    guess->setGeometry(48, 80, 96, 32);

    // Shown as the player sees the game: active, with the focus in the guess box. A window
    // manager would activate both programs' windows; the benchmark runs without one.
    guess->setFocus();
    window.show();
    window.raise();
    window.activateWindow();
    return QApplication::exec();
}
