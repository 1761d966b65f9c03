// How a failed check shows one of Qt's texts: the text it holds, in quotes, not the bytes of the
// object. Every source of a test program that compares QStrings must see it (a program in which
// some saw it and others did not would print either way), so tests/qt/player_input.h, which the
// game's tests share, brings it in. GoogleTest finds it by the argument's namespace, the global
// one.
#pragma once

#include <QString>
#include <cstdio>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
    // A lone surrogate, which UTF-8 cannot show, is written as '?' above: the units say which.
    bool lone = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text.at(at);
        if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            ++at;
        } else if (unit.isSurrogate()) {
            lone = true;
        }
    }
    if (lone) {
        *out << " (UTF-16:";
        for (const QChar unit : text) {
            char hex[8] = {};
            (void)std::snprintf(hex, sizeof hex, " %04X", static_cast<unsigned>(unit.unicode()));
            *out << hex;
        }
        *out << ')';
    }
}
