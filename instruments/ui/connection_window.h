#pragma once

// The connection window ("Form4"): one window for every instrument connection. The Device menu
// entries call OpenFor(kind); the logic lives in ConnectionController, which this window shows.

#include <QWidget>

#include "instruments/connection_controller.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace quorvel {

class ConnectionWindow : public QWidget, private ConnectionView {
    Q_OBJECT
  public:
    // Sets itself as the controller's view for its lifetime.
    explicit ConnectionWindow(ConnectionController& controller, QWidget* parent = nullptr);
    ~ConnectionWindow() override;

    // A Device menu entry: set up for the kind (when it changed), show, and search for the USB
    // kinds.
    void OpenFor(int kind);
    ConnectionController& Controller() { return controller_; }

    // The connect buttons of the GPS module, the relay box and the generator.
    QPushButton* ConnectGpsButton() const { return connectGpsButton_; }
    QPushButton* ConnectRelayButton() const { return connectRelayButton_; }
    QPushButton* ConnectSgButton() const { return connectSgButton_; }

    // Reads everything from the controller's panel.
    void Refresh();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The column of buttons on the left, all as wide as the longest caption needs.
    void FitButtonColumn();
    // The connect buttons' captions with a check mark where the panel says connected.
    void ShowConnectMarks();
    // ConnectionView
    void PanelChanged() override { Refresh(); }
    void ShowWindow() override;

    QPushButton* MakeButton(const char* name, const QString& text);
    // The user's edits go into the controller's panel before a handler reads them.
    void StoreEdits();
    void Handle(void (ConnectionController::*handler)());

    ConnectionController& controller_;
    bool refreshing_ = false;
    QListWidget* deviceList_ = nullptr;          // ListBox1
    QListWidget* resourceList_ = nullptr;        // ListBox2, never shown
    QLineEdit* addressEdit_ = nullptr;           // Edit1
    QLineEdit* resourceEdit_ = nullptr;          // Edit2
    QLineEdit* commandEdit_ = nullptr;           // Edit3
    QPlainTextEdit* memo_ = nullptr;             // Memo1
    QPushButton* sendButton_ = nullptr;          // Button3
    QPushButton* searchButton_ = nullptr;        // BitBtn3
    QPushButton* connectDsaButton_ = nullptr;    // BitBtn4
    QPushButton* connectGpsButton_ = nullptr;    // BitBtn1
    QPushButton* connectRelayButton_ = nullptr;  // BitBtn6
    QPushButton* connectSgButton_ = nullptr;     // BitBtn7
    QPushButton* getInfoButton_ = nullptr;       // BitBtn2
    QPushButton* disconnectButton_ = nullptr;    // BitBtn5
    QPushButton* resetButton_ = nullptr;         // Button7
    QPushButton* rdRmcButton_ = nullptr;         // Button4
    QComboBox* combos_[6] = {};                  // ComboBox1..6
    QLabel* labels_[5] = {};                     // Label1..5: baud, bits, parity, stop, flow
    QStatusBar* statusBar_ = nullptr;            // StatusBar1
    QLabel* statusPanels_[2] = {};               // StatusPanel0, StatusPanel1
};

}  // namespace quorvel
