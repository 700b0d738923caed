#pragma once

#include <QGroupBox>

class QAction;
class QMenu;
class QTextEdit;

namespace quorvel {

class MessagePanel;

// The main window's "Messages" box: a group box (GroupBox3) around a read-only rich-text view
// (RichEdit1) that shows the lines of a MessagePanel in their colours, keeps the newest line in
// view (from its start) and carries the panel's caption: the language's word with the panel's
// count of red lines (CountedCaption), so a language applied keeps the count and the next red
// line keeps the word. Its pop-up menu clears the panel.
class MessagePanelWidget : public QGroupBox {
    Q_OBJECT
  public:
    explicit MessagePanelWidget(MessagePanel& panel, QWidget* parent = nullptr);

    QTextEdit* TextView() const { return richEdit1_; }
    // The caption's word in the applied language ("Messages" at first); the count follows it.
    void SetCaptionWord(const QString& word);
    QString CaptionWord() const { return word_; }
    // The pop-up menu of the text view; the layers above add their entries to it ("Save to File").
    QMenu* PopupMenu() const { return popupMenu_; }

    // Platform colour value (red in the low byte) to a Qt colour.
    static QColor ColourOf(int colour);

  private:
    void OnLineInserted(int index);
    void OnLineChanged(int index);
    void OnLineRemoved(int index);
    void OnCleared();
    void ShowCaption();
    void ScrollToLastLine();  // every change keeps the newest line visible, from its start

    MessagePanel& panel_;
    QTextEdit* richEdit1_;
    QMenu* popupMenu_;
    QAction* clearMessages1_;
    int shownLines_ = 0;  // lines in the view; an empty document still has one block
    QString word_;
};

}  // namespace quorvel
