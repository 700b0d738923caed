/*
 * Builds the VISA and serial connection window, lays it out, and passes each button press to the
 * controller through Handle, which first copies the edit and combo values into the controller's
 * panel with StoreEdits. The controller's state comes back through Refresh, which rewrites every
 * widget from the panel while refreshing_ is set, so the signals that rewriting raises never reach
 * the controller. Each button keeps its caption without a check mark in a "plainText" property;
 * ShowConnected adds the mark and FitButtonColumn sizes the column from these captions. The window
 * registers itself as the controller's view when built and removes itself in its destructor.
 */
#include "instruments/ui/connection_window.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "platform/widgets/ui/make_named.h"

namespace quorvel {
namespace {

// The LAN address box: whenever it takes the focus, by Tab as by a click, the whole address is
// selected, so that typing replaces it instead of running on after it. The window's return to the
// front and the box's own context menu leave the selection as the user had it.
class AddressEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
        selectAll();
        // The press that gave the focus places the cursor after this; it selects all again.
        selectOnPress_ = reason == Qt::MouseFocusReason;
    }
    // Clearing the flag here means a mouse focus that leaves before any press cannot select all on
    // a later, unrelated press.
    void focusOutEvent(QFocusEvent* event) override {
        selectOnPress_ = false;
        QLineEdit::focusOutEvent(event);
    }
    // The base handler runs first, so the press has already placed the cursor; selectAll then
    // overrides it once, and clearing the flag lets later presses in the focused box place the
    // cursor normally.
    void mousePressEvent(QMouseEvent* event) override {
        QLineEdit::mousePressEvent(event);
        if (!selectOnPress_) return;
        selectOnPress_ = false;
        selectAll();
    }

  private:
    // Set only when the focus arrived by mouse, and used up by the next press.
    bool selectOnPress_ = false;
};

// The connected picture of a connect button: a check mark (the image list's picture 3).
QString ConnectedMark() {
    // The leading space is part of the mark, so changeEvent chops the whole mark, space included,
    // by its size.
    return QStringLiteral(" \u2714");
}

// The caption is always rebuilt from the plain caption, so repeated calls never stack marks.
void ShowConnected(QPushButton* button, bool connected) {
    button->setText(button->property("plainText").toString() + (connected ? ConnectedMark() : QString()));
}

// The width a push button needs for this caption in its font and style.
int ButtonWidthFor(const QPushButton* button, const QString& text) {
    // The text is measured as drawn with mnemonics, and the style then adds its bevel and padding
    // to that size.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    const QSize textSize = button->fontMetrics().size(Qt::TextShowMnemonic, text);
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, button).width();
}

}  // namespace

// Widgets are made first, then laid out and sized, then wired; SetView and Refresh come last, so
// the first Refresh finds every widget in place.
ConnectionWindow::ConnectionWindow(ConnectionController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(controller) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Connect VISA USB"));

    searchButton_ = MakeButton("BitBtn3", QStringLiteral("Search"));
    searchButton_->setToolTip(QStringLiteral("search for Devices"));
    connectDsaButton_ = MakeButton("BitBtn4", QStringLiteral("Connect DSA"));
    connectDsaButton_->setToolTip(QStringLiteral("please select item first"));
    connectGpsButton_ = MakeButton("BitBtn1", QStringLiteral("Connect GPS"));
    connectRelayButton_ = MakeButton("BitBtn6", QStringLiteral("Connect Relay"));
    connectSgButton_ = MakeButton("BitBtn7", QStringLiteral("Connect SG"));
    disconnectButton_ = MakeButton("BitBtn5", QStringLiteral("Disconnect"));
    getInfoButton_ = MakeButton("BitBtn2", QStringLiteral("Get Info"));
    resetButton_ = MakeButton("Button7", QStringLiteral("Reset Device"));
    rdRmcButton_ = MakeButton("Button4", QStringLiteral("RD RMC"));
    sendButton_ = MakeButton("Button3", QStringLiteral("SEND"));

    deviceList_ = MakeNamed<QListWidget>(this, "ListBox1");
    resourceList_ = MakeNamed<QListWidget>(this, "ListBox2");
    // Refresh fills this list from resourceNames but never makes it visible.
    resourceList_->hide();
    addressEdit_ = MakeNamed<AddressEdit>(this, "Edit1");
    addressEdit_->setToolTip(QStringLiteral("DSA IP"));
    addressEdit_->setFixedHeight(27);
    resourceEdit_ = MakeNamed<QLineEdit>(this, "Edit2");
    resourceEdit_->setReadOnly(true);
    commandEdit_ = MakeNamed<QLineEdit>(this, "Edit3");
    memo_ = MakeNamed<QPlainTextEdit>(this, "Memo1");
    memo_->setReadOnly(true);

    // Combo 0 is the port list, with no fixed items; Refresh fills it from portItems. Combos 1 to
    // 5 get their fixed lists.
    const QStringList* lists[6] = {nullptr,        &BaudItems(), &BitItems(),
                                   &ParityItems(), &StopItems(), &FlowItems()};
    for (int i = 0; i < 6; ++i) {
        combos_[i] = MakeNamed<QComboBox>(this, QStringLiteral("ComboBox%1").arg(i + 1));
        if (lists[i]) {
            combos_[i]->addItems(*lists[i]);
            // A value may be typed; one that is no list item leaves its port setting as it is.
            combos_[i]->setEditable(true);
            // Typed text never becomes an item, so indexes keep meaning positions in the fixed
            // lists.
            combos_[i]->setInsertPolicy(QComboBox::NoInsert);
        }
    }
    const char* labelTexts[5] = {"baud", "bits", "parity", "stop", "flow"};
    for (int i = 0; i < 5; ++i)
        labels_[i] =
            MakeNamed<QLabel>(this, QStringLiteral("Label%1").arg(i + 1), QLatin1String(labelTexts[i]));
    statusBar_ = MakeNamed<QStatusBar>(this, "StatusBar1");
    statusBar_->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        statusPanels_[i] = MakeNamed<QLabel>(statusBar_, QStringLiteral("StatusPanel%1").arg(i));
        // The loop index is also the stretch factor: panel 0 keeps its natural width and panel 1
        // takes the rest of the bar.
        statusBar_->addWidget(statusPanels_[i], i);
    }

    // Buttons in one column on the left, all as wide as "Connect GPS"; the four connect buttons
    // share one place.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(searchButton_);
    for (QPushButton* b : {connectDsaButton_, connectGpsButton_, connectRelayButton_, connectSgButton_})
        buttons->addWidget(b);
    for (QPushButton* b : {getInfoButton_, disconnectButton_, resetButton_, rdRmcButton_})
        buttons->addWidget(b);
    auto* serial = new QGridLayout;
    // The port combo spans both columns of row 0; rows 1 to 5 pair each label with combos 1 to 5.
    serial->addWidget(combos_[0], 0, 0, 1, 2);
    for (int i = 0; i < 5; ++i) {
        serial->addWidget(labels_[i], i + 1, 0);
        serial->addWidget(combos_[i + 1], i + 1, 1);
    }
    buttons->addLayout(serial);
    buttons->addStretch(1);
    // Called only after every button exists, since it measures all of them.
    FitButtonColumn();

    auto* command = new QHBoxLayout;
    command->addWidget(commandEdit_, 1);
    command->addWidget(sendButton_);
    auto* right = new QVBoxLayout;
    right->addWidget(deviceList_, 1);
    right->addWidget(addressEdit_);
    right->addWidget(resourceEdit_);
    right->addLayout(command);
    right->addWidget(memo_, 2);
    auto* body = new QHBoxLayout;
    body->addLayout(buttons);
    body->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addWidget(statusBar_);
    resize(640, 420);

    connect(searchButton_, &QPushButton::clicked, this, [this] { Handle(&ConnectionController::Search); });
    connect(connectDsaButton_, &QPushButton::clicked, this,
            [this] { Handle(&ConnectionController::ConnectDsa); });
    connect(getInfoButton_, &QPushButton::clicked, this, [this] { Handle(&ConnectionController::GetInfo); });
    connect(connectGpsButton_, &QPushButton::clicked, this,
            [this] { Handle(&ConnectionController::ConnectGps); });
    connect(connectRelayButton_, &QPushButton::clicked, this,
            [this] { Handle(&ConnectionController::ConnectRelay); });
    connect(connectSgButton_, &QPushButton::clicked, this,
            [this] { Handle(&ConnectionController::ConnectSg); });
    // Never shown; the coverage timer calls the same handler.
    connect(rdRmcButton_, &QPushButton::clicked, this, [this] { Handle(&ConnectionController::ReadGpsFix); });
    connect(disconnectButton_, &QPushButton::clicked, this,
            [this] { Handle(&ConnectionController::Disconnect); });
    connect(resetButton_, &QPushButton::clicked, this,
            [this] { Handle(&ConnectionController::ResetDevice); });
    connect(sendButton_, &QPushButton::clicked, this, [this] { Handle(&ConnectionController::Send); });
    connect(addressEdit_, &QLineEdit::editingFinished, this,
            [this] { Handle(&ConnectionController::AddressEdited); });
    // Refresh clears and refills this list, which emits row changes; the guard keeps those from
    // selecting a device.
    connect(deviceList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_) return;
        StoreEdits();
        controller_.SelectDevice(row);
    });

    controller_.SetView(this);
    Refresh();
}

ConnectionWindow::~ConnectionWindow() {
    // The base destructor closes a shown window, and the address box with the focus then finishes
    // its editing: no handler of a window half destroyed may run.
    disconnect(addressEdit_, nullptr, this, nullptr);
    // Detaches the window from the controller before its members go away.
    controller_.SetView(nullptr);
}

void ConnectionWindow::ShowWindow() {
    show();
    raise();
}

// Worked example: if "Connect GPS" plus 24 needs 120 px but "Connect Relay" with its mark needs
// 130 px, every button in the column is fixed at 130 px.
void ConnectionWindow::FitButtonColumn() {
    // All as wide as "Connect GPS" with room for its check mark, or as the longest caption needs
    // (a connect button's with its check mark).
    QPushButton* const column[] = {searchButton_,       connectDsaButton_, connectGpsButton_,
                                   connectRelayButton_, connectSgButton_,  getInfoButton_,
                                   disconnectButton_,   resetButton_,      rdRmcButton_};
    const QPushButton* const connects[] = {connectDsaButton_, connectGpsButton_, connectRelayButton_,
                                           connectSgButton_};
    // The 24 px starting margin applies to the GPS caption alone; every other button counts only
    // its own caption width.
    int width = ButtonWidthFor(connectGpsButton_, connectGpsButton_->property("plainText").toString()) + 24;
    for (const QPushButton* b : column) {
        const QString plain = b->property("plainText").toString();
        const bool marked = std::find(std::begin(connects), std::end(connects), b) != std::end(connects);
        width = std::max(width, ButtonWidthFor(b, marked ? plain + ConnectedMark() : plain));
    }
    for (QPushButton* b : column) b->setFixedWidth(width);
}

void ConnectionWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The language's captions are the buttons' plain captions now, which their check marks
        // follow; the column takes the longest.
        for (QPushButton* b :
             {searchButton_, connectDsaButton_, connectGpsButton_, connectRelayButton_, connectSgButton_,
              getInfoButton_, disconnectButton_, resetButton_, rdRmcButton_, sendButton_}) {
            QString plain = b->text();
            // A caption shown with its mark is stripped, so plainText never holds the mark. The
            // Send button is updated here too, though it is outside the column.
            if (plain.endsWith(ConnectedMark())) plain.chop(ConnectedMark().size());
            b->setProperty("plainText", plain);
        }
        ShowConnectMarks();
        FitButtonColumn();
    }
    // The base handler still sees every change event, the language change included.
    QWidget::changeEvent(event);
}

void ConnectionWindow::ShowConnectMarks() {
    const ConnectionPanel& p = controller_.Panel();
    ShowConnected(connectDsaButton_, p.dsaConnectedPicture);
    ShowConnected(connectGpsButton_, p.gpsConnectedPicture);
    ShowConnected(connectRelayButton_, p.relayConnectedPicture);
    ShowConnected(connectSgButton_, p.sgConnectedPicture);
}

// The caption given here is the plain caption that ShowConnected and FitButtonColumn read back.
QPushButton* ConnectionWindow::MakeButton(const char* name, const QString& text) {
    auto* button = MakeNamed<QPushButton>(this, name, text);
    button->setProperty("plainText", text);
    return button;
}

// Edits are stored before the kind changes, so values typed under the old kind reach the panel
// first.
void ConnectionWindow::OpenFor(int kind) {
    StoreEdits();
    controller_.ChooseKind(kind);
}

// Only combos 1 to 5 have their text stored; the port combo is stored by index alone.
void ConnectionWindow::StoreEdits() {
    ConnectionPanel& p = controller_.MutablePanel();
    p.addressText = addressEdit_->text();
    p.commandText = commandEdit_->text();
    SerialListIndexes& x = p.serialIndexes;
    int* indexes[6] = {&x.Com, &x.Baud, &x.Bit, &x.Parity, &x.Stop, &x.Flow};
    for (int i = 0; i < 6; ++i) {
        // A stored index beyond the list (a port not plugged in now) is kept as it was.
        if (combos_[i]->currentIndex() >= 0) *indexes[i] = combos_[i]->currentIndex();
    }
    auto& t = p.serialTexts;
    QString* texts[5] = {&t.baud, &t.bits, &t.parity, &t.stop, &t.flow};
    // currentText of an editable combo is its edit text, so a typed value that is no list item is
    // stored too.
    for (int i = 0; i < 5; ++i) *texts[i] = combos_[i + 1]->currentText();
}

// Called through a pointer to a controller member. It does nothing while Refresh runs, and it
// stores the edits first, so the handler reads the fields as the user left them.
void ConnectionWindow::Handle(void (ConnectionController::*handler)()) {
    if (refreshing_) return;
    StoreEdits();
    (controller_.*handler)();
}

void ConnectionWindow::Refresh() {
    // Set for the whole method and cleared at its end; Handle and the row handler return early
    // while it is true.
    refreshing_ = true;
    const ConnectionPanel& p = controller_.Panel();
    setWindowTitle(p.caption);
    searchButton_->setVisible(p.searchVisible);
    connectDsaButton_->setVisible(p.connectDsaVisible);
    connectGpsButton_->setVisible(p.connectGpsVisible);
    connectRelayButton_->setVisible(p.connectRelayVisible);
    connectSgButton_->setVisible(p.connectSgVisible);
    getInfoButton_->setVisible(p.getInfoVisible);
    disconnectButton_->setVisible(p.disconnectVisible);
    resetButton_->setVisible(p.resetVisible);
    rdRmcButton_->setVisible(p.rdRmcVisible);
    ShowConnectMarks();

    addressEdit_->setVisible(p.addressVisible);
    // setText runs only on a change, because it moves the cursor to the end and drops the
    // selection the user is working with.
    if (addressEdit_->text() != p.addressText) addressEdit_->setText(p.addressText);
    addressEdit_->setPlaceholderText(p.addressHint);
    commandEdit_->setVisible(p.commandVisible);
    sendButton_->setVisible(p.commandVisible);
    if (commandEdit_->text() != p.commandText) commandEdit_->setText(p.commandText);
    resourceEdit_->setText(p.resourceField);

    deviceList_->setVisible(p.deviceListVisible);
    // The row is taken before the list is cleared and restored only if it is still in range;
    // otherwise the list has no current row.
    const int row = deviceList_->currentRow();
    deviceList_->clear();
    deviceList_->addItems(p.deviceItems);
    if (row >= 0 && row < deviceList_->count()) deviceList_->setCurrentRow(row);
    resourceList_->clear();
    resourceList_->addItems(p.resourceNames);
    memo_->setPlainText(p.memo.join(QLatin1Char('\n')));
    // The memo is scrolled back to its first line after each rewrite.
    memo_->moveCursor(QTextCursor::Start);

    // The port list is rebuilt only when its count or its first item differs, so an unchanged list
    // keeps its state.
    if (combos_[0]->count() != p.portItems.size() ||
        (p.portItems.size() > 0 && combos_[0]->itemText(0) != p.portItems.first())) {
        combos_[0]->clear();
        combos_[0]->addItems(p.portItems);
    }
    const SerialListIndexes& x = p.serialIndexes;
    const int indexes[6] = {x.Com, x.Baud, x.Bit, x.Parity, x.Stop, x.Flow};
    const QString* texts[6] = {nullptr,
                               &p.serialTexts.baud,
                               &p.serialTexts.bits,
                               &p.serialTexts.parity,
                               &p.serialTexts.stop,
                               &p.serialTexts.flow};
    for (int i = 0; i < 6; ++i) {
        // An index out of range shows no selection: a stored Com of 3 with two ports shows none,
        // and StoreEdits keeps the 3.
        combos_[i]->setCurrentIndex(indexes[i] >= 0 && indexes[i] < combos_[i]->count() ? indexes[i] : -1);
        // A typed value stays as the user left it.
        if (texts[i] && !texts[i]->isEmpty() && combos_[i]->currentText() != *texts[i])
            combos_[i]->setEditText(*texts[i]);
        // The port combo follows portListVisible; the other five combos and their labels follow
        // otherSerialVisible.
        combos_[i]->setVisible(i == 0 ? p.portListVisible : p.otherSerialVisible);
    }
    for (QLabel* label : labels_) label->setVisible(p.otherSerialVisible);

    statusPanels_[0]->setText(p.statusPanel0);
    statusPanels_[1]->setText(p.statusPanel1);
    refreshing_ = false;
}

}  // namespace quorvel
