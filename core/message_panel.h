#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

namespace quorvel {

// Line colours as the callers pass them: platform colour values with blue in the high byte.
enum MessageColour : int {
    kMessageBlack = 0,        // information and progress
    kMessageRed = 255,        // errors and warnings; counted in the caption
    kMessageBlue = 16711680,  // notable steps of a run, the user-operation log
};

struct MessageLine {
    QString text;
    int colour = kMessageBlack;
};

// The word of a messages box's caption in the built-in English.
inline constexpr char kMessagesCaptionWord[] = "Messages";

// The caption of a messages box: the word (the language's, or kMessagesCaptionWord), and the count
// of red lines in brackets after it once there is one: "Messages (3)". Every counted caption is
// built here.
QString CountedCaption(const QString& word, int redLines);

// The "Messages" box as a list of coloured lines: the program's user-visible log. Headless; a
// widget follows it through the signals. Also used for the smaller message boxes of other windows.
// A line longer than kReadableTextLength characters is kept cut, as ReadableText shows it
// (platform/dialogs/dialogs.h).
class MessagePanel : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMainPanelTarget = 1;
    static constexpr int kClickRateTarget = 28;

    explicit MessagePanel(QObject* parent = nullptr);

    // Appends a line. A red line is counted, and the caption counts it: "Messages (" + count + ")".
    void AddMessage(int colour, const QString& text);

    // Target 1 appends to this panel without counting; target 28 appends to the click-rate
    // window's box when one is attached; any other target does nothing.
    void AddMessageTo(int target, int colour, const QString& text);

    // Inserts a line at index (0 is the top; the line count appends); no counting.
    // An index outside 0..MessageCount() is ignored and gives false.
    bool InsertMessage(int index, int colour, const QString& text);

    // Rewrites line index in place (keeping its colour) and returns index; when there is no such
    // line, appends the text in colour and returns the new last line's index.
    int SetMessage(int colour, int index, const QString& text);

    // Deletes line index. An index outside the lines is ignored and gives false.
    bool DeleteMessage(int index);

    int MessageCount() const { return static_cast<int>(lines_.size()); }

    // Empties the panel, resets the caption to "Messages" and the red-line count to 0.
    void ClearMessages();

    // Red lines added with AddMessage since start or the last clear.
    int MessageErrorCount() const { return errorCount_; }

    // The caption in the built-in English (CountedCaption); a box shows it in its language's
    // word (MessagePanelWidget::SetCaptionWord).
    QString Caption() const { return CountedCaption(QString::fromLatin1(kMessagesCaptionWord), errorCount_); }
    const QVector<MessageLine>& Lines() const { return lines_; }
    MessageLine Line(int index) const;

    // The click-rate window's box, reached through target 28. Not owned.
    void SetClickRatePanel(MessagePanel* panel) { clickRatePanel_ = panel; }

  signals:
    void LineInserted(int index);  // an append is an insert at the old count
    void LineChanged(int index);
    void LineRemoved(int index);
    void Cleared();
    void CaptionChanged(const QString& caption);  // the count of red lines changed

  private:
    void Append(int colour, const QString& text);

    QVector<MessageLine> lines_;
    int errorCount_ = 0;
    QPointer<MessagePanel> clickRatePanel_;
};

// The main window's panel, reachable from everywhere that reports to the user: one of the four
// process-wide services (with Waits, Dialogs and the decimal separator). The numbered texts it
// shows belong to the same service (core/message_catalogue.h). SetMainMessagePanel installs
// another panel (tests) and returns the one it replaces, nullptr meaning the program's own.
MessagePanel& MainMessagePanel();
MessagePanel* SetMainMessagePanel(MessagePanel* panel);

// Installs a panel as the main one for its lifetime (tests).
class ScopedMainMessagePanel {
  public:
    explicit ScopedMainMessagePanel(MessagePanel& panel) : previous_(SetMainMessagePanel(&panel)) {}
    ~ScopedMainMessagePanel() { SetMainMessagePanel(previous_); }
    ScopedMainMessagePanel(const ScopedMainMessagePanel&) = delete;
    ScopedMainMessagePanel& operator=(const ScopedMainMessagePanel&) = delete;

  private:
    MessagePanel* previous_;
};

// Shorthands for the main panel.
void AddMessage(int colour, const QString& text);
void AddMessageTo(int target, int colour, const QString& text);

// The program-wide trace call (level 1 to 4). The text has no effect on the program; it goes to the
// logging category "quorvel.log" at debug level, which is off unless enabled through QT_LOGGING_RULES.
void WriteLog(int level, const QString& text);

}  // namespace quorvel
