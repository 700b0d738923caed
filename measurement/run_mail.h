#pragma once

// The run's mail notice as the measurement engine sees it: the boxes of the mail set-up window
// ("Setup mail", Form17) and the sender. The mail alerts (results/) implement it; the composition
// root sets it on the MeasurementContext. With the default no mail goes out: every box reads
// unticked.

#include <QString>

#include "core/data_paths.h"

namespace quorvel {

// The chart picture a run writes and its mails attach: "ChartImage.jpg" in the data root's "out"
// folder, the one path for both.
inline QString ChartImagePath(const DataPaths& paths) {
    return paths.DefaultOutPath + QStringLiteral("/ChartImage.jpg");
}

// The boxes MailRunAlert reads.
struct MailAlertBoxes {
    bool mailOn = false;           // CheckBox7 "Mail on/off"
    bool segmentInfo = false;      // CheckBox5 "Info every segment"
    bool segmentChart = false;     // CheckBox6 "add Chart" (per segment)
    bool segmentMessages = false;  // CheckBox8 "add messages" (per segment)
    bool endInfo = false;          // CheckBox2 "Info at end of measurement"
    bool endChart = false;         // CheckBox1 "add Chart" (end of run)
    bool endMessages = false;      // CheckBox3 "add messages" (end of run)
};

class RunMail {
  public:
    virtual ~RunMail() = default;
    virtual MailAlertBoxes AlertBoxes() = 0;
    // One mail with the set-up window's server settings: the message panel's lines as text when
    // panelFlag is not empty ("memo"), else body; the attachment when the file exists. Reports its
    // own progress and errors (messages 194 to 198). True when the mail was sent.
    virtual bool SendMail(const QString& subject, const QString& body, const QString& attachmentPath,
                          const QString& panelFlag) = 0;
};

class NoRunMail : public RunMail {
  public:
    MailAlertBoxes AlertBoxes() override { return {}; }
    bool SendMail(const QString&, const QString&, const QString&, const QString&) override { return false; }
};

}  // namespace quorvel
