/*
 * Drives the real main window through its widgets, found by object name (EditN, ComboBoxN,
 * ButtonN, Label33). It checks layout, default results, messages, unit list behaviour, styles, the
 * about box and scaling. Each fixture test builds a fresh MainWindow with the style argument
 * "Auric" and a sink that gathers every message the window would show into messages_, so errors
 * are checked without any dialog. US English is the default locale during each fixture test so
 * results print "."; tests needing German switch after SetUp, and TearDown sets the system locale
 * back.
 */
#include "calculator/ui/main_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTabWidget>
#include <QTextBlock>

#include "calculator/frame_rules.h"
#include "calculator/number_format.h"
#include "calculator/ui/about_window.h"
#include "calculator/ui/named_styles.h"

namespace tilmora {
namespace {

class TilmoraWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        window_ = std::make_unique<MainWindow>(QStringList{"Auric"},
                                               [this](const QString& text) { messages_ << text; });
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QLineEdit* Edit(int n) { return Find<QLineEdit>(QString("Edit%1").arg(n)); }
    QComboBox* Combo(int n) { return Find<QComboBox>(QString("ComboBox%1").arg(n)); }
    void Click(int button) { Find<QPushButton>(QString("Button%1").arg(button))->click(); }
    // Sends a tab focus-in straight to the widget, as when the user tabs into a list. The window
    // reacts to it without being shown.
    void Enter(QWidget* w) {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &focusIn);
    }
    double Value(int n) { return Edit(n)->text().toDouble(); }

    // A missing child is reported by name as a failure, and null is handed back to the caller.
    template <typename T>
    T* Find(const QString& name) {
        T* w = window_->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    std::unique_ptr<MainWindow> window_;
    QStringList messages_;
};

// Page 6, "Antenna Factor", is the one open at start. Edit24's 10-point font is the base size that
// ScalingIsNotCumulative halves and restores.
TEST_F(TilmoraWindow, FrameAsDesigned) {
    EXPECT_EQ(window_->objectName(), "Form1");
    EXPECT_EQ(window_->windowTitle(), "Halvek Tilmora V1.1");
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    auto* pages = Find<QTabWidget>("PageControl1");
    const QStringList captions{
        "Near Field - Far Field", "Emmision Limit Conversion", "Free Space Loss", "EIRP",
        "Field Intensity",        "Freq Wavelength",           "Antenna Factor",  "Antenna Beam"};
    ASSERT_EQ(pages->count(), captions.size());
    for (int i = 0; i < pages->count(); ++i) EXPECT_EQ(pages->tabText(i), captions[i]);
    EXPECT_EQ(pages->currentIndex(), 6);
    EXPECT_FALSE(Find<QComboBox>("CBStyles")->isVisibleTo(window_.get()));
    EXPECT_NE(window_->findChild<QAction*>("about1"), nullptr);
    for (int n = 1; n <= 36; ++n) EXPECT_NE(Edit(n), nullptr);
    for (int n = 1; n <= 10; ++n) EXPECT_NE(Combo(n), nullptr);
    EXPECT_EQ(Find<QLabel>("Label33")->text(), "Reactive Near Dist. [m]");
    EXPECT_EQ(Edit(10)->text(), "10");
    EXPECT_EQ(Combo(1)->currentText(), "km");
    EXPECT_EQ(Combo(2)->currentText(), "kHz");
    EXPECT_EQ(Edit(3)->text(), "0.20");
    // Unit lists: entries in order and the default entry selected.
    struct ListCase {
        int combo;
        QStringList entries;
        int index;
        bool editable;
    } lists[] = {
        {1, {"m", "km"}, 1, false},
        {2, {"Hz", "kHz", "MHz", "GHz"}, 1, false},
        {3, {"W", "mW", "dBm", "dBW"}, 0, false},
        {4, {"Hz", "kHz", "MHz", "GHz"}, 2, false},
        {5, {"Hz", "kHz", "MHz", "GHz"}, 2, false},
        {6,
         {"full wave [m]", "3/4 wave [m]", "5/8 wave [m]", "1/2 wave [m]", "1/4 wave [m]", "1/8 wave [m]"},
         0,
         false},
        {7, {"1", "air", "water", ""}, 0, true},
        {8, {"1", "air", "water"}, 0, true},
        {9, {"Hz", "kHz", "MHz", "GHz"}, 2, true},
        {10, {"dBi", "num"}, 0, true},
    };
    for (const auto& l : lists) {
        QComboBox* list = Combo(l.combo);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        EXPECT_EQ(entries, l.entries) << "ComboBox" << l.combo;
        EXPECT_EQ(list->currentIndex(), l.index) << "ComboBox" << l.combo;
        EXPECT_EQ(list->currentText(), l.entries.at(l.index)) << "ComboBox" << l.combo;
        EXPECT_EQ(list->isEditable(), l.editable) << "ComboBox" << l.combo;
    }
    EXPECT_EQ(Find<QLineEdit>("Edit33")->isReadOnly(), true);
    EXPECT_EQ(Find<QLineEdit>("Edit24")->font().pointSizeF(), 10.0);
}

TEST_F(TilmoraWindow, FormulaPicturesLoad) {
    const auto pictures = window_->findChildren<QSvgWidget*>();
    // There are nine formula pictures, and each renderer must have parsed its SVG, so an
    // unreadable picture fails here.
    EXPECT_EQ(pictures.size(), 9);
    for (QSvgWidget* p : pictures) EXPECT_TRUE(p->renderer()->isValid()) << p->objectName().toStdString();
}

// Every caption as the user reads it, the Greek ones included.
TEST_F(TilmoraWindow, LabelCaptions) {
    QStringList texts;
    for (QLabel* l : window_->findChildren<QLabel*>()) texts << l->text();
    for (const char* caption : {"Antenna Length [m]",
                                "Frequency [..]",
                                "λ [m]",
                                "Reactive Near Dist. [m]",
                                "Radiaded Far Field [m]",
                                "Du[m]",
                                "Ds[m]",
                                "offset[dB]",
                                "Distance[..]",
                                "Frequency[..]",
                                "Trans. Ant. Gain[dB]",
                                "Rec. Ant. Gain [dB]",
                                "FSPL[dB]",
                                "Trans.Output Power [..]",
                                "Cable Loss [dB]",
                                "Antenna Gain [dB]",
                                "EIRP [dBm]",
                                "EIRP [W]",
                                "EIRP [mW]",
                                "Power[W]",
                                "Antenna Gain[dBi]",
                                "Distance[m]",
                                "E[V/m]",
                                "S[W/m2]",
                                "Desired E[V/m]",
                                "Antenna Gain [dBi]",
                                "ϵᵣ",
                                "μᵣ",
                                "Gain[..]",
                                "AF [dB/m]",
                                "3dB Beamwidth [Degree]",
                                "Distance [m]",
                                "Coverage [m]"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(caption))) << caption;
    const auto buttons = window_->findChildren<QPushButton*>();
    // Nine buttons serve eight pages, and every one is captioned "Calculate".
    EXPECT_EQ(buttons.size(), 9);
    for (QPushButton* b : buttons) EXPECT_EQ(b->text(), "Calculate") << b->objectName().toStdString();
}

// Calculate with the defaults on every page.
TEST_F(TilmoraWindow, DefaultResultsOnEveryPage) {
    // Maps each Calculate button to the edits it fills: 6 near/far (26 to 28), 3 the emission
    // offset, 4 FSPL, 5 the three EIRP boxes, 1 field and power density, 2 the power, 7 the
    // wavelength, 8 the antenna factor, 9 the coverage. The expected values are the same as the
    // formula defaults.
    struct Case {
        int button;
        std::vector<std::pair<int, double>> results;
    } cases[] = {
        {6, {{26, 2.08333}, {27, 0.331573}, {28, 0.96}}},
        {3, {{13, 20}}},
        {4, {{17, 35.6090}}},
        {5, {{21, 44}, {22, 25.1189}, {23, 25118.9}}},
        {1, {{4, 38.7298}, {5, 3.97878}}},
        {2, {{9, 66.5087}}},
        {7, {{31, 2.08333}}},
        {8, {{33, 12.3871}}},
        {9, {{36, 0.828427}}},
    };
    for (const auto& c : cases) {
        Click(c.button);
        for (auto [edit, expected] : c.results)
            EXPECT_NEAR(Value(edit), expected, std::abs(expected) * 2e-5) << "Edit" << edit;
    }
    EXPECT_EQ(Edit(28)->text(), "0.96");
    EXPECT_EQ(Edit(26)->text(), "2.08333333333333");  // 15 significant digits
    // With the defaults the antenna is small, and the caption gets "<" appended.
    EXPECT_EQ(Find<QLabel>("Label33")->text(), "Reactive Near Dist. [m]<");
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(TilmoraWindow, ResultsUseTheUsersDecimalSeparator) {
    // The locale is switched after SetUp, and the printed separator follows the locale in force at
    // the click.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Click(6);
    EXPECT_EQ(Edit(28)->text(), "0,96");
    EXPECT_EQ(Edit(26)->text(), "2,08333333333333");
    // Inputs still take only ".".
    Edit(24)->setText("1,5");
    Click(6);
    // The unreadable length empties the earlier result and shows no message.
    EXPECT_TRUE(Edit(28)->text().isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(TilmoraWindow, NearFieldLabelFollowsAntennaSize) {
    // 2 m is more than half the 2.08333 m wavelength, so the caption turns to ">". A length of 0
    // gives no result, so the plain caption returns and the reactive distance is emptied.
    Edit(24)->setText("2");
    Click(6);
    EXPECT_EQ(Find<QLabel>("Label33")->text(), "Reactive Near Dist. [m]>");
    Edit(24)->setText("0");
    Click(6);
    EXPECT_EQ(Find<QLabel>("Label33")->text(), "Reactive Near Dist. [m]");
    EXPECT_TRUE(Edit(27)->text().isEmpty());
}

// Bad input: a message naming the box for numbers that cannot be held, silence otherwise; old
// results are gone either way.
TEST_F(TilmoraWindow, InputErrors) {
    // Each case first clicks with the box's own text to prove the result was filled, so that its
    // emptying can be seen. messages_ is then cleared so only the bad click counts. The saved text
    // is put back so that cases reusing a box, such as 34, start from the defaults. With list 3 on
    // W, a power of 0 is out of range, while 180° or a zero distance stays silent.
    struct Case {
        int edit;
        const char* text;
        int button;
        int result;
        const char* message;  // nullptr: no message
    } cases[] = {
        {18, "0", 5, 21, "Out of range: 0"},
        {25, "1e999", 6, 26, "Out of range: 1e999"},
        {11, "9e9999", 3, 13, "Out of range: 9e9999"},
        {34, "1e400", 9, 36, "Out of range: 1e400"},
        {30, "-1e999", 8, 33, "Out of range: -1e999"},
        {16, "-1", 4, 17, nullptr},
        {34, "180", 9, 36, nullptr},
        {12, "0", 3, 13, nullptr},
        {3, "1,5", 1, 4, nullptr},
        {8, "x", 2, 9, nullptr},
        {29, "", 7, 31, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString saved = Edit(c.edit)->text();
        Click(c.button);
        ASSERT_FALSE(Edit(c.result)->text().isEmpty());
        messages_.clear();
        Edit(c.edit)->setText(QString::fromUtf8(c.text));
        Click(c.button);
        EXPECT_TRUE(Edit(c.result)->text().isEmpty());
        if (c.message)
            EXPECT_EQ(messages_, QStringList{QString::fromUtf8(c.message)});
        else
            EXPECT_TRUE(messages_.isEmpty());
        Edit(c.edit)->setText(saved);
    }
}

// Unlike 0 W, 0 dBm is a valid power.
TEST_F(TilmoraWindow, ZeroDbmIsAccepted) {
    Edit(18)->setText("0");
    Combo(3)->setCurrentText("dBm");
    Click(5);
    EXPECT_EQ(Edit(21)->text(), "4");  // 0 - 3 + 7
    EXPECT_TRUE(messages_.isEmpty());
}

// -20 dBm is 10 uW: below 0.0001 the general form turns to the exponent form.
TEST_F(TilmoraWindow, SmallResultsInExponentForm) {
    Edit(18)->setText("-20");
    Combo(3)->setCurrentText("dBm");
    Edit(19)->setText("0");
    Edit(20)->setText("0");
    // The locale changes before the click, so the milliwatt result takes a comma while "1E-5" has
    // no separator to show.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Click(5);
    EXPECT_EQ(Edit(21)->text(), "-20");
    EXPECT_EQ(Edit(22)->text(), "1E-5");
    EXPECT_EQ(Edit(23)->text(), "0,01");
    Edit(20)->setText("1.5");  // 10^-1.85 mW
    Click(5);
    // −18.5 dBm is about 0.0141254 mW, printed in watts with 15 significant digits in the exponent
    // form.
    EXPECT_EQ(Edit(22)->text(), "1,41253754462275E-5");
}

// Water in both lists gives 0.232925 m at the default frequency. Text typed into list 7 is read
// like a box, and an empty or overflowing entry empties the result with no message.
TEST_F(TilmoraWindow, MaterialLists) {
    Combo(7)->setCurrentText("water");
    Combo(8)->setCurrentText("water");
    Click(7);
    EXPECT_NEAR(Value(31), 0.232925, 1e-6);
    Combo(7)->setCurrentIndex(3);  // the empty entry gives no value
    Click(7);
    EXPECT_TRUE(Edit(31)->text().isEmpty());
    Combo(7)->setCurrentText("1e999");  // errors in these lists are not reported
    Click(7);
    EXPECT_TRUE(Edit(31)->text().isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
}

// The fraction chosen before Calculate is applied by it: 1/4 of 2.08333 m gives 0.520833.
// Switching afterwards rescales the kept wavelength without another Calculate, so 5/8 gives
// 1.30208. Entering list 5 sets lastWavelength() to 0, after which a switch shows nothing.
TEST_F(TilmoraWindow, FractionSwitch) {
    auto* fraction = Combo(6);
    fraction->setCurrentText("1/4 wave [m]");  // no wavelength yet: nothing happens
    EXPECT_TRUE(Edit(31)->text().isEmpty());
    Combo(8)->setCurrentText("air");
    Click(7);
    EXPECT_NEAR(Value(31), 0.520833, 1e-6);
    struct Step {
        const char* fraction;
        double expected;
    } steps[] = {{"full wave [m]", 2.08333},
                 {"1/2 wave [m]", 1.04167},
                 {"3/4 wave [m]", 1.5625},
                 {"5/8 wave [m]", 1.30208},
                 {"1/8 wave [m]", 0.260417}};
    for (const auto& s : steps) {
        fraction->setCurrentText(s.fraction);
        EXPECT_NEAR(Value(31), s.expected, s.expected * 1e-5) << s.fraction;
    }
    // Entering the frequency unit list forgets the wavelength.
    Enter(Combo(5));
    EXPECT_TRUE(Edit(31)->text().isEmpty());
    EXPECT_EQ(window_->lastWavelength(), 0.0);
    fraction->setCurrentText("1/2 wave [m]");
    EXPECT_TRUE(Edit(31)->text().isEmpty());
}

// A Calculate that gives no result forgets the wavelength before it: the next fraction shows
// nothing rather than the previous frequency's wavelength.
TEST_F(TilmoraWindow, FractionAfterACalculateWithoutResultShowsNothing) {
    // With "144", 2.08333 m divided by 8 prints as 0.260416666666667. "abc" and "0" give no
    // result, and the switch to 1/8 must then not show an eighth of the earlier wavelength.
    const struct {
        const char* frequency;
        const char* eighth;  // "1/8 wave [m]" afterwards
    } cases[] = {{"144", "0.260416666666667"}, {"abc", ""}, {"0", ""}};
    for (const auto& c : cases) {
        Combo(6)->setCurrentText("full wave [m]");
        Edit(29)->setText("144");
        Click(7);
        ASSERT_FALSE(Edit(31)->text().isEmpty());
        Edit(29)->setText(c.frequency);
        Click(7);
        Combo(6)->setCurrentText("1/8 wave [m]");
        EXPECT_EQ(Edit(31)->text(), QString::fromLatin1(c.eighth)) << c.frequency;
    }
}

// Entering a list empties only its own page's results: list 4 the near/far boxes, lists 1 and 2
// FSPL, list 3 EIRP, list 5 the wavelength. Each case clicks first so those boxes were full.
TEST_F(TilmoraWindow, EnteringUnitListsEmptiesResults) {
    struct Case {
        int combo;
        int button;
        std::vector<int> results;
    } cases[] = {{4, 6, {26, 27, 28}}, {1, 4, {17}}, {2, 4, {17}}, {3, 5, {21, 22, 23}}, {5, 7, {31}}};
    for (const auto& c : cases) {
        Click(c.button);
        Enter(Combo(c.combo));
        for (int r : c.results)
            EXPECT_TRUE(Edit(r)->text().isEmpty()) << "ComboBox" << c.combo << " Edit" << r;
    }
    // The antenna-factor lists keep the result.
    Click(8);
    Enter(Combo(9));
    EXPECT_FALSE(Edit(33)->text().isEmpty());
}

// Each MainWindow applies its style to the whole application, which is why QApplication's palette
// and style are compared. The argument's case is ignored, and an unknown name falls back to
// "Auric".
TEST_F(TilmoraWindow, StyleArgument) {
    struct Case {
        QStringList arguments;
        const char* style;
    } cases[] = {
        {{}, "Auric"}, {{"luna"}, "Luna"}, {{"Glossy"}, "Auric"}, {{""}, "Auric"}, {{"Windows"}, "Windows"}};
    for (const auto& c : cases) {
        MainWindow w(c.arguments, [](const QString&) {});
        EXPECT_EQ(w.styleName(), QString::fromUtf8(c.style));
        NamedStyle expected;
        ASSERT_TRUE(LookupNamedStyle(w.styleName(), expected));
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), expected.palette.color(QPalette::Window));
        EXPECT_EQ(QApplication::style()->name().toLower(), expected.qtStyle.toLower());
    }
}

// Opening the box twice must replace its text rather than add to it, so it holds four lines each
// time. The box opens 10 pixels right of and below the main window.
TEST_F(TilmoraWindow, AboutBoxShowsFourLinesEachTime) {
    window_->move(100, 80);
    for (int i = 0; i < 2; ++i) {
        window_->OnAboutClicked();
        QPlainTextEdit* memo = window_->aboutWindow()->memo();
        EXPECT_EQ(memo->document()->blockCount(), 4);
        EXPECT_EQ(memo->document()->findBlockByNumber(0).text(), "Halvek Tilmora V1.1");
        EXPECT_TRUE(memo->document()->findBlockByNumber(1).text().isEmpty());
        EXPECT_TRUE(memo->document()->findBlockByNumber(2).text().contains("Halvek Quorvel suite"));
    }
    EXPECT_EQ(window_->aboutWindow()->windowTitle(), "about");
    EXPECT_EQ(window_->aboutWindow()->pos(), window_->pos() + QPoint(10, 10));
    EXPECT_TRUE(window_->aboutWindow()->isVisible());
}

// Each scale is taken from the 100% size, not the current one. 50% applied twice gives half of
// 785×464, with 392.5 rounded to 393. 100% brings back the full size and the 10-point font.
TEST_F(TilmoraWindow, ScalingIsNotCumulative) {
    window_->ApplyScale(50);
    window_->ApplyScale(50);
    EXPECT_EQ(window_->centralWidget()->size(), QSize(393, 232));
    EXPECT_DOUBLE_EQ(Edit(24)->font().pointSizeF(), 5.0);
    window_->ApplyScale(100);
    EXPECT_EQ(window_->centralWidget()->size(), QSize(785, 464));
    EXPECT_DOUBLE_EQ(Edit(24)->font().pointSizeF(), 10.0);
}

// Outside the fixture the style is "Luna" and the locale is left as it is. The starting scale
// comes from the screen and must not fall below kMinScalePercent.
TEST(TilmoraProgram, StartsShowsAndClosesOffscreen) {
    MainWindow w(QStringList{"Luna"}, [](const QString&) {});
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.styleName(), "Luna");
    EXPECT_GE(w.scalePercent(), kMinScalePercent);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace tilmora
