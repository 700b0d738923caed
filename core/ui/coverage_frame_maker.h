#pragma once

// The RF coverage frame (Frame141) belongs to the test applications, a layer above the main
// window; the main window places it in its client area through this maker, which the composition
// root sets. The default makes an empty frame with rows of its own.

#include <QFrame>
#include <QWidget>

#include "platform/widgets/value_list_model.h"

namespace quorvel {

class CoverageFrameMaker {
  public:
    virtual ~CoverageFrameMaker() = default;
    // The frame, a child of parent (hidden by the caller until its mode shows it).
    virtual QWidget* MakeCoverageFrame(QWidget* parent) = 0;
    // The frame's settings grid (ValueListEditor2), filled by the main window's creation.
    virtual ValueListModel& CoverageRows() = 0;
};

class NoCoverageFrameMaker : public CoverageFrameMaker {
  public:
    QWidget* MakeCoverageFrame(QWidget* parent) override {
        auto* frame = new QFrame(parent);
        frame->setObjectName(QStringLiteral("Frame141"));
        return frame;
    }
    ValueListModel& CoverageRows() override { return rows_; }

  private:
    ValueListModel rows_;
};

}  // namespace quorvel
