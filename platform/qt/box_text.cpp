#include "platform/qt/box_text.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <vector>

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

namespace {

struct Row {
    qsizetype start = 0;
    qsizetype length = 0;
    bool too_wide = false; // one word that does not fit the width
};

// The rows `line` takes in `width` pixels, wrapped as `mode` says.
std::vector<Row> rows_of(const QString& line, const QFont& font, int width,
                         QTextOption::WrapMode mode) {
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(mode);
    layout.setTextOption(option);
    std::vector<Row> rows;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        rows.push_back({row.textStart(), row.textLength(), row.naturalTextWidth() > width});
    }
    layout.endLayout();
    return rows;
}

} // namespace

QString with_long_words_broken(const QString& text, const QFont& font, int width) {
    if (width <= 0) {
        return text;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QString fitted;
        for (const Row& row : rows_of(line, font, width, QTextOption::WordWrap)) {
            const QString part = line.mid(row.start, row.length);
            if (!row.too_wide) {
                fitted += part;
                continue;
            }
            QStringList pieces;
            for (const Row& piece : rows_of(part, font, width, QTextOption::WrapAnywhere)) {
                pieces.push_back(part.mid(piece.start, piece.length));
            }
            fitted += pieces.join(QChar::LineSeparator);
        }
        line = fitted;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace dravelo::qt
