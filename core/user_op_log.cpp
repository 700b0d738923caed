/*
 * Builds the text lines of the user-operation log. Every line starts with Prefix, which puts the
 * action code and the bracketed window tag in front, and is followed by a control kind and that
 * control's caption or state.
 */
#include "core/user_op_log.h"

namespace quorvel {

namespace {
// Example: what "LMBUP" and caption "Settings dialog box" give "User LMBUP: [Settings dialog...]
// ", with two blanks before the control part.
QString Prefix(const char* what, const QString& windowCaption) {
    return QStringLiteral("User ") + what + ": [" + UserOpWindowTag(windowCaption) + "]  ";
}
}  // namespace

QString UserOpWindowTag(const QString& windowCaption) {
    return windowCaption.left(15) + "...";
}

QString BitButtonDownLine(const QString& windowCaption, const QString& buttonCaption,
                          const QString& buttonName, const QString& buttonHint) {
    const QString prefix = Prefix("LMBDW", windowCaption) + "BBtn ";
    if (!buttonCaption.isEmpty()) return prefix + buttonCaption;
    return prefix + buttonName + " " + buttonHint;
}

QString ButtonUpLine(const QString& windowCaption, const QString& buttonCaption) {
    return Prefix("LMBUP", windowCaption) + "Btn " + buttonCaption;
}

QString CheckBoxUpLine(const QString& windowCaption, const QString& boxCaption, bool tickedNow) {
    return Prefix("LMBUP", windowCaption) + "CB " + boxCaption + " " + (tickedNow ? "=0" : "=1");
}

QString CheckListUpLine(const QString& windowCaption, int selectedIndex, bool itemTicked) {
    // The index follows two blanks and the state follows the index with no blank between them:
    // index 3 ticked gives "CLB  3=1".
    return Prefix("LMBUP", windowCaption) + "CLB " + " " + QString::number(selectedIndex) +
           (itemTicked ? "=1" : "=0");
}

}  // namespace quorvel
