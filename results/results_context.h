#pragma once

// The state of the results layer that the program keeps from start to end: the main chart's view
// state, fade records and marks; the mail set-up window's settings and boxes, the SMTP transfer and
// the mail code. The composition root owns the
// one instance in its AppContext; tests build their own.

#include "results/chart_fade_store.h"
#include "results/chart_file_format.h"
#include "results/chart_overlay.h"
#include "results/chart_view.h"
#include "results/mail_alerts.h"
#include "results/mail_setup.h"
#include "results/report_template.h"
#include "results/smtp_send.h"

namespace quorvel {

struct CoreContext;

struct ResultsContext {
    // The mail waits for the process's exit service the core context holds now (see exitAfterMail).
    explicit ResultsContext(CoreContext& core);
    ~ResultsContext();
    ResultsContext(const ResultsContext&) = delete;
    ResultsContext& operator=(const ResultsContext&) = delete;

    // The main chart's view state, fade records and marks (the chart panel shows them).
    ChartViewState chartView;
    ChartFadeStore chartFades;
    ChartMarks chartMarks;
    // What the last chart file load found about the file and its project (the meta data window).
    my_chart_meta ChartMetaData;

    MailSetup mailSetup;  // the mail window's settings and alert boxes, in memory only
    CurlMailTransport mailTransport;
    MailAlerts mail;  // SendMail, the test mail; the run's RunMail
    // The exit the root sets on the core context: it lets a mail under way end first, then takes
    // the exit that was set before.
    MailTransferExit exitAfterMail;

    // The report header the report window edits and the printed report reads.
    ReportItems reportItems;

  private:
    CoreContext& core_;
};

}  // namespace quorvel
