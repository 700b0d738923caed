#pragma once

// Shared by the mail tests: a data root in a temporary folder with its core context, the main
// message panel's lines, and a transport that records what it was asked to send.

#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "panel_texts.h"
#include "results/smtp_send.h"

namespace quorvel::mail_test {

// The texts of the main message panel's lines.
inline QStringList PanelTexts() {
    return MainPanelTexts();
}

inline QStringList Texts(std::initializer_list<int> numbers) {
    QStringList texts;
    for (int n : numbers) texts << MessageText(n);
    return texts;
}

// A core context on an empty data root in a temporary folder; the main panel emptied.
class DataRootFixture : public ::testing::Test {
  protected:
    DataRootFixture() {
        core_.paths = BuildDataPaths(tmp_.path() + QLatin1Char('/'), tmp_.path() + QLatin1Char('/'));
        MainMessagePanel().ClearMessages();
    }
    ~DataRootFixture() override { MainMessagePanel().ClearMessages(); }

    QString Root() const { return core_.paths.DataRoot; }

    QTemporaryDir tmp_;
    CoreContext core_;
};

// Records every transfer; answers with `result`, noting MAIL FROM first when the result says the
// log-in went through. With a gate set, the transfer waits for it before it ends; `entered` is
// told when the transfer is under way.
class RecordingTransport : public MailTransport {
  public:
    struct Call {
        SmtpSend smtp;
        QString mailFrom;
        QString mailTo;
        MimeMessage message;
    };

    MailTransferResult Transfer(const SmtpSend& smtp, const QString& mailFrom, const QString& mailTo,
                                const MimeMessage& message, MailTransferProgress& progress) override {
        {
            std::lock_guard lock(mutex_);
            calls.push_back({smtp, mailFrom, mailTo, message});
        }
        if (result.loggedIn) progress.mailFromSent = true;
        if (entered) entered->set_value();
        if (gate) gate->wait();
        finished = true;
        return result;
    }

    MailTransferResult result{true, true};
    std::optional<std::shared_future<void>> gate;
    std::promise<void>* entered = nullptr;  // told once the transfer is under way
    std::atomic<bool> finished{false};
    std::vector<Call> calls;  // read after the SendMail that made them returned

  private:
    std::mutex mutex_;
};

}  // namespace quorvel::mail_test
