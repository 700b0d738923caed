#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel {

// Relay scripts: "/$" + two upper-case hex digits is one byte; "/d" + four characters ends an
// item and gives its pause in ms.

// "/$" + two upper-case hex digits is one byte; "/d" + four characters ends an item and gives
// its pause in ms.

// Appends the script's items to `list` (not cleared first); returns the list's count afterwards.
int SplitScriptItems(const QString& script, QStringList& list);
// The bytes to send for one item: escapes replaced in one left-to-right pass (a produced byte
// never forms a new escape or pause marker), cut before the first "/d". Characters other than
// escapes go out as their Latin-1 byte.
QByteArray ScriptItemText(const QString& item);
// The pause after the item's "/d" in ms; 0 when there is none or it does not parse.
int ScriptItemDelay(const QString& item);

}  // namespace quorvel
