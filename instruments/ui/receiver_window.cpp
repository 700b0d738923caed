/*
 * Builds the receiver dialog and wires each button straight to a VoskReceiverLink call, so the
 * window keeps no link state of its own. Two hidden check boxes write the link's MirrorEnabled and
 * ReceiverSpeedMode. The window registers as the link's event sink in the constructor and
 * unregisters in the destructor. In between, the link calls LogChanged to refill the memo and
 * StatusPanelChanged, which is passed on as a signal. The developer command line (editable combo
 * and Send) is filled with fixed commands but stays hidden.
 */
#include "instruments/ui/receiver_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quorvel {
namespace {

// Text and object name are both taken as Latin-1; the object name lets the widget be found by
// name.
QPushButton* Button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QCheckBox* Box(const char* name, const char* text, QWidget* parent) {
    auto* b = new QCheckBox(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The developer command line's list.
const char* const kDeveloperCommands[] = {"IDN?",        ":STAT:CONN?", ":SYS:CONN",
                                          ":STAT:MRUN?", ":STAT:MERR?", ":SYS:MSTOP",
                                          ":INIT:IMM",   ":INIT:DATA",  ":DISPLAY:SHOW"};

}  // namespace

ReceiverWindow::ReceiverWindow(VoskReceiverLink& link, QWidget* parent) : QDialog(parent), link_(link) {
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("Vosk"));
    startButton_ = Button("Button4", "Start Receiver App", this);
    connectButton_ = Button("Button1", "Connect", this);
    disconnectButton_ = Button("Button3", "Disconnect", this);
    infoButton_ = Button("Button5", "Get Info", this);
    stopButton_ = Button("Button6", "Stop Receiver App", this);
    sendButton_ = Button("Button2", "Send", this);
    commandList_ = new QComboBox(this);
    commandList_->setObjectName(QStringLiteral("ComboBox1"));
    commandList_->setEditable(true);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    showAppBox_ = Box("CheckBox3", "Show vosk app.", this);
    updateDisplayBox_ = Box("CheckBox1", "Update Display", this);
    speedModeBox_ = Box("CheckBox2", "Speedmode", this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(startButton_, 0, 0);
    grid->addWidget(stopButton_, 0, 1);
    grid->addWidget(connectButton_, 1, 0);
    grid->addWidget(disconnectButton_, 1, 1);
    grid->addWidget(infoButton_, 2, 0);
    grid->addWidget(showAppBox_, 2, 1);
    grid->addWidget(memo_, 3, 0, 1, 2);
    grid->addWidget(commandList_, 4, 0);
    grid->addWidget(sendButton_, 4, 1);
    grid->addWidget(updateDisplayBox_, 5, 0);
    grid->addWidget(speedModeBox_, 5, 1);

    // The show-app box is read at click time, so its current state goes with each start.
    connect(startButton_, &QPushButton::clicked, this,
            [this] { link_.StartReceiverApp(showAppBox_->isChecked()); });
    connect(connectButton_, &QPushButton::clicked, this, [this] { link_.Connect(); });
    connect(disconnectButton_, &QPushButton::clicked, this, [this] { link_.Disconnect(); });
    connect(infoButton_, &QPushButton::clicked, this, [this] { link_.QueryReceiverInfo(); });
    connect(stopButton_, &QPushButton::clicked, this, [this] { link_.StopReceiverApp(); });
    connect(sendButton_, &QPushButton::clicked, this, &ReceiverWindow::OnSendClicked);
    connect(updateDisplayBox_, &QCheckBox::toggled, this, [this](bool on) { link_.MirrorEnabled = on; });
    connect(speedModeBox_, &QCheckBox::toggled, this,
            [this](bool on) { link_.ReceiverSpeedMode = on ? 2 : 1; });

    // Registered before Reset; the explicit LogChanged below fills the memo whether or not Reset
    // reports anything.
    link_.events.Set(this);
    // The creation's state: mirror on and its box hidden, speed mode 1, the developer line hidden.
    link_.Reset();
    // A new check box starts unchecked, so checking it emits toggled and sets the link's
    // MirrorEnabled to true after Reset.
    updateDisplayBox_->setChecked(true);
    updateDisplayBox_->hide();
    // Unchecking an already unchecked box emits no toggled, so ReceiverSpeedMode keeps the value
    // Reset left.
    speedModeBox_->setChecked(false);
    speedModeBox_->hide();
    for (const char* c : kDeveloperCommands) commandList_->addItem(QString::fromLatin1(c));
    commandList_->hide();
    sendButton_->hide();
    LogChanged();
    adjustSize();
    // At least 360 x 300: a size hint of 320 x 340 gives a fixed 360 x 340.
    setFixedSize(sizeHint().expandedTo(QSize(360, 300)));
}

ReceiverWindow::~ReceiverWindow() {
    link_.events.Set(nullptr);
}

void ReceiverWindow::StatusPanelChanged(int panel, const QString& text) {
    emit StatusPanelTextChanged(panel, text);
}

void ReceiverWindow::LogChanged() {
    // The memo is replaced as a whole with the log's lines joined by newlines; an empty log leaves
    // it empty.
    memo_->setPlainText(link_.Log().join(QLatin1Char('\n')));
}

void ReceiverWindow::OnSendClicked() {
    // The combo is editable, so typed text that is not in the list is sent as well.
    link_.WriteReceiver(commandList_->currentText());
}

}  // namespace quorvel
