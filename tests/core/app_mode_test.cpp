#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include "core/app_mode.h"
#include "core/app_state.h"
#include "core/frame_tick.h"
#include "core/instrument_link.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Keeps the last state the switch gave each entry and window.
class FakeModeView : public ModeView, public NoInstrumentLink {
  public:
    void SetMenuEntryChecked(const QString& name, bool on) override { checked[name] = on; }
    void SetMenuEntryEnabled(const QString& name, bool on) override { enabled[name] = on; }
    void SetMenuEntryCaption(const QString& name, const QString& text) override { caption[name] = text; }
    void SetWindowCaption(const QString& text) override { windowCaption = text; }
    void SetModeWindowVisible(ModeWindow window, bool visible) override {
        windows[ModeWindowName(window)] = visible;
    }
    void SetModeWindowEnabled(ModeWindow window, bool on) override {
        windowsEnabled[ModeWindowName(window)] = on;
    }
    void SetOwnControlsEnabled(bool on) override { ownControlsEnabled = on; }
    void SelectAnalyzerSpectrumMode() override { ++spectrumModeSelections; }

    QStringList Checked() const {
        QStringList names;
        for (auto it = checked.begin(); it != checked.end(); ++it)
            if (it.value()) names << it.key();
        return names;
    }

    QMap<QString, bool> checked, enabled, windows;
    QMap<QString, bool> windowsEnabled;  // a window never touched is enabled, as it was made
    bool ownControlsEnabled = true;      // the main window's, as it was made
    QMap<QString, QString> caption;
    QString windowCaption;
    int spectrumModeSelections = 0;
};

TEST(AppMode, EachModeRelabelsShowsAndHides) {
    const struct {
        int mode;
        const char* entry;
        const char* load;
        const char* save;
        bool utilities;
        const char* caption;
        QMap<QString, bool> windows;  // windows the switch touched, with their new visibility
        int spectrum;
    } cases[] = {
        {1,
         "EMC1",
         "Load Emc Proj",
         "Save Emc Proj",
         true,
         "Quorvel Emc",
         {{"Frame141", false}, {"Form31", false}, {"Form26", false}, {"Form28", false}},
         0},
        {2,
         "Power1",
         "Load Cov Proj",
         "Save Cov Proj",
         false,
         "Quorvel Coverage",
         {{"Frame141", true}, {"Form31", false}, {"Form26", false}, {"Form28", false}},
         0},
        {3,
         "G1",
         "Load Gen Proj",
         "Save Gen Proj",
         false,
         "Quorvel Generator",
         {{"Frame141", false}, {"Form31", true}, {"Form26", false}, {"Form28", false}},
         1},
        {4,
         "Immunity1",
         "Load Imm Proj",
         "Save Imm Proj",
         false,
         "Quorvel Immunity",
         {{"Form26", true}, {"Form28", false}},
         1},
        {5,
         "ClickRateCISPR141",
         "Load CR Proj",
         "Save CR Proj",
         false,
         "Quorvel Clickrate",
         {{"Form28", true}, {"Form26", false}},
         1},
    };
    for (const auto& c : cases) {
        AppState state;
        FrameState frame;
        FakeModeView view;
        ASSERT_TRUE(SwitchAppMode(c.mode, state, frame, view, view));
        EXPECT_EQ(state.AppMode, c.mode);
        EXPECT_EQ(view.Checked(), QStringList{QString::fromLatin1(c.entry)}) << c.mode;
        EXPECT_EQ(view.checked.size(), 5) << c.mode;
        EXPECT_EQ(view.caption.value("load1"), QString::fromLatin1(c.load));
        EXPECT_EQ(view.caption.value("updateexisting1"), QString::fromLatin1(c.save));
        EXPECT_TRUE(view.enabled.value("load1"));
        EXPECT_TRUE(view.enabled.value("updateexisting1"));
        EXPECT_EQ(view.enabled.value("Utilities1"), c.utilities) << c.mode;
        EXPECT_EQ(view.windowCaption, QString::fromLatin1(c.caption));
        EXPECT_EQ(view.windows, c.windows) << c.mode;
        EXPECT_EQ(view.spectrumModeSelections, c.spectrum) << c.mode;
    }
}

TEST(AppMode, CaptionComesFromTheModesLastProject) {
    AppState state;
    FrameState frame;
    frame.ModeCaptionTexts[1] = QStringLiteral("Quorvel   site-a.cov");
    FakeModeView view;
    SwitchAppMode(2, state, frame, view, view);
    EXPECT_EQ(view.windowCaption, QStringLiteral("Quorvel   site-a.cov"));
}

TEST(AppMode, ImmunityAfterGeneratorLeavesTheGeneratorPanelShown) {
    AppState state;
    FrameState frame;
    FakeModeView view;
    SwitchAppMode(3, state, frame, view, view);
    SwitchAppMode(4, state, frame, view, view);
    EXPECT_TRUE(view.windows.value("Form31"));
    EXPECT_TRUE(view.windows.value("Form26"));
    SwitchAppMode(1, state, frame, view, view);  // EMC hides every mode window
    for (auto it = view.windows.begin(); it != view.windows.end(); ++it)
        EXPECT_FALSE(it.value()) << it.key().toStdString();
}

// A window another mode leaves shown lies under the mode's own window, and every mode window covers
// the main window's own controls: a covered control must take no key (the Tab key would reach its
// buttons unseen). Every path of three mode changes: what takes keys is the last mode's own window,
// or in EMC mode the main window's own controls, and only that.
TEST(AppMode, OnlyTheModesOwnWindowIsShownAndEnabled) {
    const QStringList own = {"Form1", "Frame141", "Form31", "Form26", "Form28"};  // by mode
    for (int a = 1; a <= 5; ++a)
        for (int b = 1; b <= 5; ++b)
            for (int c = 1; c <= 5; ++c) {
                AppState state;
                FrameState frame;
                FakeModeView view;
                for (int mode : {a, b, c}) SwitchAppMode(mode, state, frame, view, view);
                QStringList taking;
                if (view.ownControlsEnabled) taking << "Form1";
                for (auto it = view.windows.begin(); it != view.windows.end(); ++it)
                    if (it.value() && view.windowsEnabled.value(it.key(), true)) taking << it.key();
                EXPECT_EQ(taking, QStringList{own[c - 1]}) << a << " " << b << " " << c;
            }
    // The covered window stays as it was otherwise, and takes keys again in its own mode.
    AppState state;
    FrameState frame;
    FakeModeView view;
    for (int mode : {3, 4}) SwitchAppMode(mode, state, frame, view, view);
    EXPECT_TRUE(view.windows.value("Form31"));
    EXPECT_FALSE(view.windowsEnabled.value("Form31", true));
    SwitchAppMode(3, state, frame, view, view);
    EXPECT_TRUE(view.windowsEnabled.value("Form31", false));
}

TEST(AppMode, UnknownModeChangesNothing) {
    AppState state;
    FrameState frame;
    FakeModeView view;
    EXPECT_FALSE(SwitchAppMode(6, state, frame, view, view));
    EXPECT_FALSE(SwitchAppMode(0, state, frame, view, view));
    EXPECT_EQ(state.AppMode, 1);
    EXPECT_TRUE(view.checked.isEmpty());
}

}  // namespace
}  // namespace quorvel
