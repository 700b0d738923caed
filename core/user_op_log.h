#pragma once

#include <QString>

namespace quorvel {

// Lines of the user-operation log: what the user clicked, written in blue to the message panel
// while "Log user operation to messages" is ticked.

// The window part of every line: the first 15 characters of the active window's caption and "...",
// the dots also after shorter captions.
QString UserOpWindowTag(const QString& windowCaption);

// Left button down on a bit button: its caption, or, when it has none, its name and hint.
QString BitButtonDownLine(const QString& windowCaption, const QString& buttonCaption,
                          const QString& buttonName, const QString& buttonHint);

// Left button up on a push button (bit buttons included).
QString ButtonUpLine(const QString& windowCaption, const QString& buttonCaption);

// Left button up on a check box: "=1" when the box is unticked now (the click is about to tick
// it), "=0" when it is ticked.
QString CheckBoxUpLine(const QString& windowCaption, const QString& boxCaption, bool tickedNow);

// Left button up on a segment check list: the selected item's index and whether it is ticked now.
QString CheckListUpLine(const QString& windowCaption, int selectedIndex, bool itemTicked);

}  // namespace quorvel
