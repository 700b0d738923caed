#pragma once

// The receiver's remote window (Form23, "Vosk"): connects and disconnects the receiver link,
// checks the application's version, starts and stops the application, and shows the link's log.
// A fixed-size dialog made at start-up; the general edition offers no menu entry for it.

#include <QDialog>

#include "instruments/receiver_link.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

class ReceiverWindow : public QDialog, public ReceiverLinkEvents {
    Q_OBJECT
  public:
    // Sets itself as the link's events.
    explicit ReceiverWindow(VoskReceiverLink& link, QWidget* parent = nullptr);
    ~ReceiverWindow() override;

    // Emits StatusPanelTextChanged.
    void StatusPanelChanged(int panel, const QString& text) override;
    void LogChanged() override;

  signals:
    // The link's text for panel 0 (the link state) or 3 (the receiver's version) of the main
    // window's status bar.
    void StatusPanelTextChanged(int panel, const QString& text);

  private:
    void OnSendClicked();

    VoskReceiverLink& link_;
    QPushButton* startButton_;       // Button4
    QPushButton* connectButton_;     // Button1
    QPushButton* disconnectButton_;  // Button3
    QPushButton* infoButton_;        // Button5
    QPushButton* stopButton_;        // Button6
    QPushButton* sendButton_;        // Button2 (developer mode only)
    QComboBox* commandList_;         // ComboBox1 (developer mode only)
    QPlainTextEdit* memo_;           // Memo1
    QCheckBox* showAppBox_;          // CheckBox3
    QCheckBox* updateDisplayBox_;    // CheckBox1, hidden
    QCheckBox* speedModeBox_;        // CheckBox2, hidden
};

}  // namespace quorvel
