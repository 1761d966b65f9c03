/*
 * Registers the bundled glyph font from the Qt resources as an application font, only where Qt
 * lists no Simplified Chinese family.
 */
#include "platform/qt/own_glyphs.h"

#include <QFile>
#include <QFontDatabase>

namespace dravelo::qt {

bool provide_own_glyphs() {
    static const bool registered = [] {
        if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
            return false;
        }
        QFile glyphs(QStringLiteral(":/dravelo/fonts/dravelo-glyphs.ttf"));
        // addApplicationFontFromData returns -1 when it fails, so a resource that won't open or
        // font data Qt can't read both give false.
        return glyphs.open(QIODevice::ReadOnly) &&
               QFontDatabase::addApplicationFontFromData(glyphs.readAll()) >= 0;
    }();
    return registered;
}

} // namespace dravelo::qt
