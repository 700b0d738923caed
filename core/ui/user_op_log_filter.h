#pragma once

#include <QObject>

namespace quorvel {

class MessagePanel;

// The user-operation log: an application-wide event filter that, while enabled, writes a blue
// line to the message panel for left clicks on bit buttons, push buttons, check boxes and the main
// window's segment check lists. It only watches: every event goes on to its receiver unchanged.
// It writes while `enabled` is set (the Options box "Log user operation to messages",
// AppState::LogUserOperation), read at every click; `enabled` must outlive the filter.
class UserOpLogFilter : public QObject {
    Q_OBJECT
  public:
    UserOpLogFilter(MessagePanel& panel, const bool& enabled, QObject* parent = nullptr);

    // Installs the filter on the application object.
    void Install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LogClick(QObject* watched, bool press);

    MessagePanel& panel_;
    const bool& enabled_;
};

}  // namespace quorvel
