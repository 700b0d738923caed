#pragma once

// What core asks of the Options window (Form21, core/ui): the values a full settings save takes
// from it. The window implements it, the composition root sets it on the CoreContext. The default
// is "no Options window", so the saved values and the calculator's style come from Settings.

#include <QString>

#include <optional>

namespace quorvel {

// What the Options window contributes to a full save: the text of its output-folder edit
// (written as [Path] Path_Out) and the index of its style list ([Style] Style).
struct OptionsWindowValues {
    QString outputFolderText;
    int styleIndex = 0;
};

class OptionsWindowLink {
  public:
    virtual ~OptionsWindowLink() = default;
    virtual std::optional<OptionsWindowValues> WindowValues() = 0;
};

class NoOptionsWindowLink : public OptionsWindowLink {
  public:
    std::optional<OptionsWindowValues> WindowValues() override { return std::nullopt; }
};

}  // namespace quorvel
