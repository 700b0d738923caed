/*
 * Lays out the mail set-up window and wires it to a shared MailSetup object. Server fields and the
 * security combo work both ways: ShowSettings copies setup_.server into the widgets with showing_
 * set, and any edit or combo change calls TakeSettings to copy every field back. The flag stops
 * that copy while ShowSettings itself is writing. Each alert box writes its own MailAlertBoxes
 * member on every toggle. While MailAlerts reports busy, the four buttons are disabled and closing
 * is refused.
 */
#include "results/ui/mail_setup_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/core_context.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/make_named.h"
#include "results/mail_alerts.h"
#include "results/mail_settings_file.h"

namespace quorvel {

namespace {

// Used by the constructor, LoadSettings and ClearSettings. Load adds a file name to it, and Clear
// puts it back alone.
const QString kCaption = QStringLiteral("Setup mail");

// A styled panel that parents the alert boxes and owns their grid.
QFrame* Group(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

}  // namespace

MailSetupWindow::MailSetupWindow(CoreContext& core, MailSetup& setup, MailAlerts& mail, QWidget* parent)
    : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget), core_(core), setup_(setup), mail_(mail) {
    setObjectName(QStringLiteral("Form17"));
    setWindowTitle(kCaption);

    mailTo_ = MakeNamed<LabeledEdit>(this, "LabeledEdit1", QStringLiteral("mail to"));
    mailFrom_ = MakeNamed<LabeledEdit>(this, "LabeledEdit2", QStringLiteral("mail from"));
    server_ = MakeNamed<LabeledEdit>(this, "LabeledEdit5", QStringLiteral("SMTP Server"));
    port_ = MakeNamed<LabeledEdit>(this, "LabeledEdit6", QStringLiteral("SMTP Port"));
    user_ = MakeNamed<LabeledEdit>(this, "LabeledEdit3", QStringLiteral("SMTP User"));
    password_ = MakeNamed<LabeledEdit>(this, "LabeledEdit4", QStringLiteral("SMTP PWD"));
    showPassword_ = MakeNamed<QCheckBox>(this, "CheckBox4", QStringLiteral("show"));
    securityLabel_ = MakeNamed<QLabel>(this, "Label1", QStringLiteral("connection security"));
    security_ = MakeNamed<QComboBox>(this, "ComboBox1");
    // The combo's index is stored as the security value, so this item order defines the meaning of
    // each stored number.
    security_->addItems({QStringLiteral("auto"), QStringLiteral("none"), QStringLiteral("SSL/TLS"),
                         QStringLiteral("STARTTLS")});

    auto* alerts = Group(this);
    mailOn_ = MakeNamed<QCheckBox>(alerts, "CheckBox7", QStringLiteral("Mail on/off"));
    segmentInfo_ = MakeNamed<QCheckBox>(alerts, "CheckBox5", QStringLiteral("Info every segment"));
    segmentChart_ = MakeNamed<QCheckBox>(alerts, "CheckBox6", QStringLiteral("add Chart"));
    segmentMessages_ = MakeNamed<QCheckBox>(alerts, "CheckBox8", QStringLiteral("add messages"));
    endInfo_ = MakeNamed<QCheckBox>(alerts, "CheckBox2", QStringLiteral("Info at end of measurement"));
    endChart_ = MakeNamed<QCheckBox>(alerts, "CheckBox1", QStringLiteral("add Chart"));
    endMessages_ = MakeNamed<QCheckBox>(alerts, "CheckBox3", QStringLiteral("add messages"));

    testMail_ = MakeNamed<QPushButton>(this, "Button1", QStringLiteral("Send test mail"));
    save_ = MakeNamed<QPushButton>(this, "Button2", QStringLiteral("Save"));
    load_ = MakeNamed<QPushButton>(this, "Button3", QStringLiteral("Load"));
    clear_ = MakeNamed<QPushButton>(this, "Button4", QStringLiteral("Clear"));

    // Server settings on the left, the alert boxes on the right, the buttons below.
    auto* serverColumn = new QVBoxLayout;
    for (LabeledEdit* edit : {mailTo_, mailFrom_, server_, port_, user_}) serverColumn->addWidget(edit);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(password_, 1);
    passwordRow->addWidget(showPassword_, 0, Qt::AlignBottom);
    serverColumn->addLayout(passwordRow);
    serverColumn->addWidget(securityLabel_);
    serverColumn->addWidget(security_);
    serverColumn->addStretch();

    auto* alertGrid = new QGridLayout(alerts);
    // The on/off box spans both columns. The per-segment boxes sit in column 0 and the
    // end-of-measurement boxes in column 1.
    alertGrid->addWidget(mailOn_, 0, 0, 1, 2);
    alertGrid->addWidget(segmentInfo_, 1, 0);
    alertGrid->addWidget(segmentChart_, 2, 0);
    alertGrid->addWidget(segmentMessages_, 3, 0);
    alertGrid->addWidget(endInfo_, 1, 1);
    alertGrid->addWidget(endChart_, 2, 1);
    alertGrid->addWidget(endMessages_, 3, 1);
    alertGrid->setRowStretch(4, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(serverColumn, 1);
    columns->addWidget(alerts, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {testMail_, save_, load_, clear_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(560, 360);

    // The boxes are filled before the textChanged connections below exist, so the first fill
    // writes nothing back.
    ShowPassword(false);
    ShowSettings();

    for (LabeledEdit* edit : {mailTo_, mailFrom_, server_, port_, user_, password_})
        connect(edit->Edit(), &QLineEdit::textChanged, this, [this] { TakeSettings(); });
    connect(security_, &QComboBox::currentIndexChanged, this, [this] { TakeSettings(); });
    connect(showPassword_, &QCheckBox::toggled, this, &MailSetupWindow::ShowPassword);
    // Pointers to members let one loop set each box from setup_.alerts and also connect it to its
    // own flag.
    const std::pair<QCheckBox*, bool MailAlertBoxes::*> boxes[] = {
        {mailOn_, &MailAlertBoxes::mailOn},
        {segmentInfo_, &MailAlertBoxes::segmentInfo},
        {segmentChart_, &MailAlertBoxes::segmentChart},
        {segmentMessages_, &MailAlertBoxes::segmentMessages},
        {endInfo_, &MailAlertBoxes::endInfo},
        {endChart_, &MailAlertBoxes::endChart},
        {endMessages_, &MailAlertBoxes::endMessages},
    };
    for (const auto& [box, member] : boxes) {
        // The box is ticked before it is connected, so the initial state writes nothing back.
        box->setChecked(setup_.alerts.*member);
        // The member pointer is captured by value, so each lambda keeps its own flag after the
        // loop ends.
        connect(box, &QCheckBox::toggled, this,
                [this, member = member](bool on) { setup_.alerts.*member = on; });
    }
    connect(testMail_, &QPushButton::clicked, this, &MailSetupWindow::SendTestMail);
    connect(save_, &QPushButton::clicked, this, &MailSetupWindow::SaveSettings);
    connect(load_, &QPushButton::clicked, this, &MailSetupWindow::LoadSettings);
    connect(clear_, &QPushButton::clicked, this, &MailSetupWindow::ClearSettings);
    // The four buttons are greyed out for as long as MailAlerts reports busy.
    connect(&mail_, &MailAlerts::BusyChanged, this, &MailSetupWindow::OnBusyChanged);
}

void MailSetupWindow::ShowSettings() {
    // Without this flag, the first SetText would trigger TakeSettings, which would copy boxes not
    // yet refilled over fields still waiting to be shown.
    showing_ = true;
    const MailServerSettings& s = setup_.server;
    const std::pair<LabeledEdit*, const QString*> fields[] = {
        {mailTo_, &s.mailTo}, {mailFrom_, &s.mailFrom}, {server_, &s.server},
        {user_, &s.user},     {port_, &s.port},         {password_, &s.password},
    };
    // Only texts that differ are set, so an unchanged edit emits no textChanged and keeps its
    // cursor.
    for (const auto& [edit, value] : fields)
        if (edit->Text() != *value) edit->SetText(*value);
    // A stored value outside 0..kMailSecurityChoices-1, such as -1, is shown as item 0.
    security_->setCurrentIndex(s.security >= 0 && s.security < kMailSecurityChoices ? s.security : 0);
    showing_ = false;
}

void MailSetupWindow::TakeSettings() {
    if (showing_) return;
    MailServerSettings& s = setup_.server;
    s.mailTo = mailTo_->Text();
    s.mailFrom = mailFrom_->Text();
    s.server = server_->Text();
    s.user = user_->Text();
    s.port = port_->Text();
    s.password = password_->Text();
    // An index of -1, which the combo has when no item is current, is stored as kMailSecurityAuto.
    s.security = security_->currentIndex() < 0 ? kMailSecurityAuto : security_->currentIndex();
}

void MailSetupWindow::ShowPassword(bool shown) {
    password_->Edit()->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

void MailSetupWindow::OnBusyChanged(bool busy) {
    for (QPushButton* b : {testMail_, save_, load_, clear_}) b->setEnabled(!busy);
}

void MailSetupWindow::SendTestMail() {
    mail_.SendTestMail();
}

void MailSetupWindow::SaveSettings() {
    SaveMailSettings(core_, setup_.server);
}

void MailSetupWindow::LoadSettings() {
    // The title and the boxes change only when LoadMailSettings returns a name; with none, the
    // window is left as it was.
    if (const std::optional<QString> name = LoadMailSettings(core_, setup_.server)) {
        setWindowTitle(kCaption + QStringLiteral(": ") + *name);
        ShowSettings();
    }
}

void MailSetupWindow::ClearSettings() {
    setWindowTitle(kCaption);
    MailServerSettings& s = setup_.server;
    // The object is reset first and then shown, so the boxes and setup_.server end up equal. The
    // showing_ flag stops the refill from writing back.
    s = MailServerSettings{};
    ShowSettings();
}

void MailSetupWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; a later close goes through once MailAlerts is no
    // longer busy.
    if (mail_.Busy()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace quorvel
