/*
 * An application-wide event filter that turns left mouse clicks into blue lines on the message
 * panel while a shared flag is set. eventFilter drops everything but left presses and releases and
 * hands the rest to LogClick. LogClick picks a line builder by widget kind: a press logs only bit
 * buttons, while a release logs push buttons (bit buttons included), check boxes and the two
 * segment check lists of Form1. Every line starts from the active window's caption, and an empty
 * line is dropped. Install must run once before any click is seen.
 */
#include "core/ui/user_op_log_filter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "core/message_panel.h"
#include "core/user_op_log.h"

namespace quorvel {

namespace {
// Bit buttons (push buttons with a glyph) carry their kind in their name.
bool IsBitButton(const QObject* object) {
    // The qobject_cast test makes the later static_cast to QAbstractButton in LogClick valid; the
    // name prefix is what separates a bit button from other buttons.
    return qobject_cast<const QAbstractButton*>(object) != nullptr &&
           object->objectName().startsWith(QLatin1String("BitBtn"));
}

bool IsPushButton(const QObject* object) {
    // A bit button passes this test too, so its release is logged as a plain button-up line after
    // its press was logged as a bit-button-down line.
    return qobject_cast<const QPushButton*>(object) != nullptr || IsBitButton(object);
}

// The main window's segment check lists of Set1 and Set2. Clicks land on the list's viewport.
QListWidget* SegmentCheckListOf(QObject* watched) {
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (viewport == nullptr) return nullptr;
    auto* list = qobject_cast<QListWidget*>(viewport->parentWidget());
    // Mouse events go to the list's viewport, not the list. Any other child of the list, such as a
    // scroll bar, fails this test and gives nullptr.
    if (list == nullptr || list->viewport() != viewport) return nullptr;
    const QString name = list->objectName();
    if (name != QLatin1String("CheckListBox1") && name != QLatin1String("CheckListBox2")) return nullptr;
    if (list->window()->objectName() != QLatin1String("Form1")) return nullptr;
    return list;
}

QString ActiveWindowCaption(QObject* watched) {
    // activeWindow() can still be null while a click is activating a window, so the clicked
    // widget's own top-level window stands in.
    if (QWidget* active = QApplication::activeWindow()) return active->windowTitle();
    // Clicking a window activates it; until the platform says so, the clicked window is the one.
    if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window()->windowTitle();
    return QString();
}
}  // namespace

// enabled is held by reference, so a change to the option takes effect at the next click without
// rebuilding the filter.
UserOpLogFilter::UserOpLogFilter(MessagePanel& panel, const bool& enabled, QObject* parent)
    : QObject(parent), panel_(panel), enabled_(enabled) {}

void UserOpLogFilter::Install() {
    // A filter on the application object sees events for every object in the application before
    // the receiver handles them.
    QCoreApplication::instance()->installEventFilter(this);
}

bool UserOpLogFilter::eventFilter(QObject* watched, QEvent* event) {
    if (!enabled_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    LogClick(watched, type == QEvent::MouseButtonPress);
    return false;  // never consumes the click
}

void UserOpLogFilter::LogClick(QObject* watched, bool press) {
    QString line;
    if (press) {
        // On a press, only bit buttons produce a line; all other kinds are reported at release.
        if (IsBitButton(watched)) {
            const auto* button = static_cast<QAbstractButton*>(watched);
            line = BitButtonDownLine(ActiveWindowCaption(watched), button->text(), button->objectName(),
                                     button->toolTip());
        }
    } else if (IsPushButton(watched)) {
        line = ButtonUpLine(ActiveWindowCaption(watched), static_cast<QAbstractButton*>(watched)->text());
    } else if (auto* box = qobject_cast<QCheckBox*>(watched)) {
        line = CheckBoxUpLine(ActiveWindowCaption(watched), box->text(), box->checkState() == Qt::Checked);
    } else if (QListWidget* list = SegmentCheckListOf(watched)) {
        // With nothing selected there is no item to report.
        const int row = list->currentRow();
        // currentRow() is -1 with no current item, and item(-1) returns nullptr, so no line is
        // written.
        if (const QListWidgetItem* item = list->item(row))
            line = CheckListUpLine(ActiveWindowCaption(watched), row, item->checkState() == Qt::Checked);
    }
    // A press on anything but a bit button, or a click on an unlisted widget, leaves line empty,
    // and nothing is written.
    if (!line.isEmpty()) panel_.AddMessage(kMessageBlue, line);
}

}  // namespace quorvel
