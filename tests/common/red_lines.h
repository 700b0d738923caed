#pragma once

// The red lines a test expects in a message panel, as texts in the order they came.

#include <QStringList>

#include "core/message_panel.h"

namespace quorvel::test {

// The texts of the panel's red lines from line `from` on (the main window's panel by default).
inline QStringList RedLineTexts(qsizetype from = 0, const MessagePanel& panel = MainMessagePanel()) {
    QStringList red;
    const QVector<MessageLine>& lines = panel.Lines();
    for (qsizetype i = from; i < lines.size(); ++i)
        if (lines[i].colour == kMessageRed) red << lines[i].text;
    return red;
}

}  // namespace quorvel::test
