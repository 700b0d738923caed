#pragma once

#include <QObject>

namespace quorvel {

class MessagePanel;

// The user-operation log: an application-wide event filter that, while enabled, writes a blue
// line to the message panel for left clicks on bit buttons, push buttons, check boxes and the main
// window's segment check lists. It only watches: every event goes on to its receiver unchanged.
// Off at start; the Options box "Log user operation to messages" switches it.
class UserOpLogFilter : public QObject {
    Q_OBJECT
  public:
    explicit UserOpLogFilter(MessagePanel& panel, QObject* parent = nullptr);

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    // Installs the filter on the application object.
    void Install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LogClick(QObject* watched, bool press);

    MessagePanel& panel_;
    bool enabled_ = false;
};

}  // namespace quorvel
