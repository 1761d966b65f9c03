/*
 * While a TopLevelAccessibility lives, Qt's accessibility asks top_level_interface first: windows
 * carrying the backend's top-level property get a Window-role interface, and any other object gets
 * nullptr and falls to Qt's own interfaces.
 */
#include "platform/qt/accessibility.h"

#include "platform/qt/qt_platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace dravelo::qt {
namespace {

QAccessibleInterface* top_level_interface(const QString& /*class_name*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // The property must read as true, not merely exist; child widgets and unmarked windows are
    // passed over.
    if (widget != nullptr && widget->isWindow() &&
        widget->property(QtPlatform::kTopLevelProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Window); // Qt owns it
    }
    return nullptr;
}

} // namespace

TopLevelAccessibility::TopLevelAccessibility() {
    QAccessible::installFactory(top_level_interface);
}

TopLevelAccessibility::~TopLevelAccessibility() {
    QAccessible::removeFactory(top_level_interface);
}

} // namespace dravelo::qt
