#pragma once

// The texts of the main message panel's lines: the panel a test put in place, or the program's.

#include <QStringList>

#include "core/message_panel.h"

namespace quorvel {

inline QStringList MainPanelTexts() {
    QStringList texts;
    for (const MessageLine& line : MainMessagePanel().Lines()) texts << line.text;
    return texts;
}

}  // namespace quorvel
