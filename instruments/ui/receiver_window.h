#pragma once

// The receiver's remote window (Form23, "Vosk"): connects and disconnects the receiver link,
// checks the application's version, starts and stops the application, and shows the link's log.
// A fixed-size dialog made at start-up; the general edition offers no menu entry for it.

#include <QDialog>

#include <functional>

#include "instruments/receiver_link.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

class ReceiverWindow : public QDialog, public ReceiverLinkEvents {
    Q_OBJECT
  public:
    // Sets itself as the link's events; `statusPanel` writes panel 0 or 3 of the main window.
    explicit ReceiverWindow(VoskReceiverLink& link, std::function<void(int, const QString&)> statusPanel = {},
                            QWidget* parent = nullptr);
    ~ReceiverWindow() override;

    void StatusPanelChanged(int panel, const QString& text) override;
    void LogChanged() override;

  private:
    void OnSendClicked();

    VoskReceiverLink& link_;
    std::function<void(int, const QString&)> statusPanel_;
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
