#pragma once

// The mail set-up window (Form17, "Setup mail"), shown modally by Setup > "Mail Alert": the SMTP
// settings with their security choice, the run's alert boxes, the test mail and the settings
// file. The boxes show and edit the MailSetup object the mail code reads; nothing is stored by
// itself.

#include <QWidget>

#include "results/mail_setup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quorvel {

struct CoreContext;
class LabeledEdit;
class MailAlerts;

class MailSetupWindow : public QWidget {
    Q_OBJECT
  public:
    MailSetupWindow(CoreContext& core, MailSetup& setup, MailAlerts& mail, QWidget* parent = nullptr);

    // "Send test mail" (Button1).
    void SendTestMail();
    // "Save" (Button2): the settings file.
    void SaveSettings();
    // "Load" (Button3): a settings file; the caption names it.
    void LoadSettings();
    // "Clear" (Button4): caption "Setup mail", the six boxes empty, security "auto".
    void ClearSettings();

  protected:
    // Refused while a mail is being sent.
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowSettings();  // the object's settings into the boxes
    void TakeSettings();  // the boxes into the object
    void ShowPassword(bool shown);
    void OnBusyChanged(bool busy);

    CoreContext& core_;
    MailSetup& setup_;
    MailAlerts& mail_;
    bool showing_ = false;  // ShowSettings is filling the boxes

    LabeledEdit* mailTo_;         // LabeledEdit1
    LabeledEdit* mailFrom_;       // LabeledEdit2
    LabeledEdit* user_;           // LabeledEdit3
    LabeledEdit* password_;       // LabeledEdit4
    LabeledEdit* server_;         // LabeledEdit5
    LabeledEdit* port_;           // LabeledEdit6
    QLabel* securityLabel_;       // Label1
    QComboBox* security_;         // ComboBox1
    QCheckBox* showPassword_;     // CheckBox4
    QCheckBox* mailOn_;           // CheckBox7
    QCheckBox* segmentInfo_;      // CheckBox5
    QCheckBox* segmentChart_;     // CheckBox6
    QCheckBox* segmentMessages_;  // CheckBox8
    QCheckBox* endInfo_;          // CheckBox2
    QCheckBox* endChart_;         // CheckBox1
    QCheckBox* endMessages_;      // CheckBox3
    QPushButton* testMail_;       // Button1
    QPushButton* save_;           // Button2
    QPushButton* load_;           // Button3
    QPushButton* clear_;          // Button4
};

}  // namespace quorvel
