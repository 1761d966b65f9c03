#include "platform/qt/box_text.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace dravelo::qt {

QString box_lines(const QString& message) {
    QString lines = message;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QString shown_in_box(const QString& lines) {
    qsizetype cut = std::min(lines.size(), kMostShownCharacters);
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < cut; ++i) {
        if (lines.at(i) == QLatin1Char('\n') && ++breaks == kMostShownLines) {
            cut = i; // the last line shown ends here, with the ellipsis
            break;
        }
    }
    if (cut == lines.size()) {
        return lines;
    }
    // Whether a character ends at `cut` depends on what comes just before and after it (a
    // following mark may be a surrogate pair), not on the rest of a long message.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, lines.constData(),
                                   std::min(lines.size(), cut + 2));
    characters.setPosition(cut);
    if (!characters.isAtBoundary()) {
        cut = characters.toPreviousBoundary();
    }
    return lines.left(cut) + QChar(0x2026);
}

} // namespace dravelo::qt
