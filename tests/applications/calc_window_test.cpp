// The dB calculator window, offscreen, found by objectName; under the C locale and under German
// rules (Qt's default locale, the C++ global locale and, where installed, the C locale).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <locale>
#include <string>

#include "qstring_printer.h"

#include "applications/ui/calc_window.h"
#include "core/decimal_separator.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel {
namespace {

// Numpunct facet with a comma decimal point, a period thousands separator and groups of three
// digits. The German run installs it into the C++ global locale, so stream-based formatting there
// would write "1,5" instead of "1.5".
struct GermanPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The parameter false keeps the current locales, and true switches all three locale layers to
// German before the window exists. Every expectation is the same for both values, so any output
// that follows the locale fails the German run.
class CalcWindowTest : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // Passing nullptr only queries the setting. The result is copied into a std::string
        // because the next setlocale call may overwrite the returned buffer.
        savedC_ = std::setlocale(LC_ALL, nullptr);
        savedCpp_ = std::locale();
        savedQt_ = QLocale();
        if (GetParam()) {
            // Tries each spelling in order and stops at the first one accepted. If none is
            // installed, the C layer stays as it was and only the C++ and Qt layers become German.
            for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
                if (std::setlocale(LC_ALL, name)) break;
            // The locale takes over the facet's lifetime through its reference count, so the new'd
            // GermanPunct has no matching delete here.
            std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
            // Only QLocale objects built afterwards pick this up, so it must happen before the
            // window is created.
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        }
        // Preset to ',' so that the check after a conversion shows the calculator installs '.' on
        // its own and does not inherit it.
        SetDecimalSeparator(QLatin1Char(','));  // the calculator sets its own
        // Built last, so its constructor already runs under the chosen locales.
        window_ = std::make_unique<CalcWindow>();
    }
    void TearDown() override {
        // The window goes first. The locales and the separator are then restored, so the next test
        // starts from the saved state.
        window_.reset();
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(savedCpp_);
        QLocale::setDefault(savedQt_);
        SetDecimalSeparator(QLatin1Char('.'));
    }

    // Uses EXPECT rather than ASSERT, so a missing widget records its objectName and the test goes
    // on.
    template <class T>
    T* Find(const QString& name) {
        T* w = window_->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* Edit(const QString& name) { return Find<QLineEdit>(name); }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    // Result rows are line edits named Label1_0 .. Label1_17 in list order. Mismatch rows are
    // Label2_0 .. Label2_3.
    QString Result(int unit) { return Edit(QStringLiteral("Label1_%1").arg(unit))->text(); }
    QString Mismatch(int row) { return Edit(QStringLiteral("Label2_%1").arg(row))->text(); }

    std::string savedC_;
    std::locale savedCpp_;
    QLocale savedQt_;
    ScriptedDialogs dialogs_;
    // Declared after dialogs_, so it is built after it and destroyed before it. While it lives,
    // application messages go to dialogs_, whose Texts() the tests read.
    ScopedAppDialogs scope_{dialogs_};
    std::unique_ptr<CalcWindow> window_;
};

// The names give the suffixes "C" and "German" in the test names.
INSTANTIATE_TEST_SUITE_P(Locales, CalcWindowTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "German" : "C"; });

TEST_P(CalcWindowTest, StartsWithTheUnitNamesAndItsStartValues) {
    EXPECT_EQ(window_->objectName(), "CalcForm");
    EXPECT_EQ(window_->windowTitle(), "dB Calculator");
    EXPECT_EQ(window_->height(), 800);
    EXPECT_EQ(Result(0), "dBuV");
    EXPECT_EQ(Result(17), "W");
    EXPECT_EQ(Find<QListWidget>("ListBox1")->count(), 18);
    EXPECT_EQ(Find<QListWidget>("ListBox1")->currentRow(), 0);
    EXPECT_EQ(Find<QLabel>("Label2")->text(), "dBuV");
    EXPECT_EQ(Edit("Edit1")->text(), "1");
    EXPECT_EQ(Edit("Edit2")->text(), "50");
    EXPECT_FALSE(Find<QSpinBox>("SpinEdit1")->isEnabled());
    EXPECT_EQ(Find<QSpinBox>("SpinEdit1")->value(), 2);
    EXPECT_EQ((QStringList{Mismatch(0), Mismatch(1), Mismatch(2), Mismatch(3)}),
              (QStringList{"", "", "dB", "dB"}));
    EXPECT_EQ(Find<QLabel>("Label3_3")->text(), "Mismatch");
    EXPECT_EQ(Edit("Edit6")->text(), "dB");
}

TEST_P(CalcWindowTest, ConvertsZeroDbmIntoEveryRowWithAPoint) {
    Find<QListWidget>("ListBox1")->setCurrentRow(7);  // dBm
    EXPECT_EQ(Find<QLabel>("Label2")->text(), "dBm");
    Edit("Edit1")->setText("0");
    Click("Button1");
    EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
    // Worked from 0 dBm at 50 Ω: 1 mW gives sqrt(0.001·50) = 0.2236 V, which is 223.6 mV and
    // 20·log10(223607) = 107.0 dBuV. The current is 0.2236/50 = 4.472 mA. The input row echoes "0
    // dBm" without a decimal.
    const QStringList rows{"107.0 dBuV", "47.0 dBmV", "-13.0 dBV",  "73.0 dBuA",   "13.0 dBmA", "-47.0 dBA",
                           "90.0 dBpW",  "0 dBm",     "-30.0 dBW",  "223607.0 uV", "223.6 mV",  "2.236E-1 V",
                           "4472.1 uA",  "4.5 mA",    "4.472E-3 A", "1E9 pW",      "1.0 mW",    "1.000E-3 W"};
    for (int t = 0; t < 18; ++t) EXPECT_EQ(Result(t), rows[t]) << t;

    Find<QCheckBox>("CheckBox1")->click();  // "Scient. Repr."
    EXPECT_TRUE(Find<QSpinBox>("SpinEdit1")->isEnabled());
    Find<QSpinBox>("SpinEdit1")->setValue(3);
    // The spin box value is stored straight into the window's settings.
    EXPECT_EQ(window_->Settings().CalcDigits, 3);
    Find<QListWidget>("ListBox1")->setCurrentRow(17);  // W
    EXPECT_EQ(Result(0), "dBuV");                      // choosing a unit resets the rows
    Edit("Edit1")->setText("1500");
    Click("Button1");
    EXPECT_EQ(Result(17), "1.500E3 W");
}

TEST_P(CalcWindowTest, ReadsItsBoxesByTheCalculatorsRule) {
    // A decimal comma becomes a point; a linear value its magnitude; Z 0 becomes 50, Z -75 75.
    Find<QListWidget>("ListBox1")->setCurrentRow(11);  // V
    Edit("Edit1")->setText("-1,5");
    Edit("Edit2")->setText("0");
    Click("Button1");
    EXPECT_EQ(Edit("Edit1")->text(), "1.5");
    EXPECT_EQ(Edit("Edit2")->text(), "50");
    EXPECT_EQ(window_->Settings().CalcImpedance, 50);
    // 1.5 V across 50 Ω gives 1.5/50 = 0.03 A, shown as 3.000E-2.
    EXPECT_EQ(Result(14), "3.000E-2 A");

    Edit("Edit1")->setText("1");
    Edit("Edit2")->setText("-75");
    Click("Button1");
    EXPECT_EQ(Edit("Edit2")->text(), "75");
    // With 1 V across 75 Ω, the current is 1/75 A = 13333.3 uA. The power is 1/75 W = 13.33 mW,
    // which is 10·log10(13.33) = 11.2 dBm.
    EXPECT_EQ(Result(12), "13333.3 uA");
    EXPECT_EQ(Result(14), "1.333E-2 A");
    EXPECT_EQ(Result(15), "1.33333E10 pW");
    EXPECT_EQ(Result(7), "11.2 dBm");

    // "Clear" puts the boxes back; the impedance changes only at the next conversion.
    Click("Button2");
    EXPECT_EQ(Edit("Edit2")->text(), "50");
    // Clear rewrote Edit2, but the stored impedance still holds 75 from the last conversion.
    EXPECT_EQ(window_->Settings().CalcImpedance, 75);

    // Out of range: a message with the box's text, nothing after it.
    Edit("Edit1")->setText("1e999");
    Click("Button1");
    // The message carries the box text as typed, and the rows show only unit names.
    EXPECT_EQ(dialogs_.Texts(), QStringList{"Out of range: 1e999"});
    EXPECT_EQ(Result(0), "dBuV");
    // No number: no results and no message.
    Edit("Edit1")->setText("abc");
    Click("Button1");
    EXPECT_EQ(dialogs_.Texts().size(), 1);
    EXPECT_EQ(Result(0), "dBuV");
    EXPECT_EQ(Edit("Edit1")->text(), "abc");
    // 0 uV has no logarithm.
    Find<QListWidget>("ListBox1")->setCurrentRow(9);
    Edit("Edit1")->setText("0");
    Click("Button1");
    // The logarithm of 0 is shown as INF, while the linear row echoes the input.
    EXPECT_EQ(Result(0), "INF dBuV");
    EXPECT_EQ(Result(9), "0 uV");
}

TEST_P(CalcWindowTest, GainFromTwoVoltages) {
    // The linear gain is |vout|/vin, the voltage gain is 20·log10 of it and the power gain is
    // 10·log10 of it. For example, "2", "-1" gives 0.5, then -6.0 and -3.0 dB. A vin of 0 leaves
    // "[1]" and bare units, and a vout of 0 gives INF.
    const struct {
        const char *vin, *vout, *linear, *voltage, *power;
    } cases[] = {
        {"1", "10", "10", "20.0 dB", "10.0 dB"}, {"2", "-1", "0.5", "-6.0 dB", "-3.0 dB"},
        {"0", "1", "[1]", "dB", "dB"},           {"1", "0", "0", "INF", "INF"},
        {"1,5", "3", "2", "6.0 dB", "3.0 dB"},
    };
    for (const auto& c : cases) {
        Edit("Edit3")->setText(c.vin);
        Edit("Edit4")->setText(c.vout);
        Click("Calculate");
        EXPECT_EQ(Edit("Edit5")->text(), c.linear) << c.vin << " " << c.vout;
        EXPECT_EQ(Edit("Edit6")->text(), c.voltage) << c.vin << " " << c.vout;
        EXPECT_EQ(Edit("Edit7")->text(), c.power) << c.vin << " " << c.vout;
    }
    // Only the comma was swapped, because the text was not reformatted to a fixed precision.
    EXPECT_EQ(Edit("Edit3")->text(), "1.5");  // rewritten with a point, not reformatted
}

TEST_P(CalcWindowTest, MismatchRowsAndTheRedLine) {
    // kind selects the ListBox2 row, red is Label10's text, rows are the four outputs and written
    // is Edit8 after the click. For kind 0 with input 2: (2-1)/(2+1) = 0.333 and 20·log10(3) = 9.5
    // dB. Rejected inputs leave the rows empty and the box untouched.
    const struct {
        int kind;
        const char* input;
        const char* red;
        std::array<const char*, 4> rows;
        const char* written;
    } cases[] = {
        {0, "2", "", {"2.0 ", "3.333E-1 ", "9.5 dB", "5.115E-1 dB"}, "2"},
        {1, "0,5", "", {"3.0 ", "5.000E-1 ", "6.0 dB", "1.2 dB"}, "0.5"},
        {2, "-20", "", {"1.2 ", "1.000E-1 ", "20.0 dB", "4.365E-2 dB"}, "20"},
        {2, "0", "", {"INF", "1.0 ", "0 dB", "INF"}, "0"},
        {0, "1", "Input >1 requiered", {"", "", "", ""}, "1"},
        {1, "0", "Input >0 and <1 requiered", {"", "", "", ""}, "0"},
        {1, "1", "Input >0 and <1 requiered", {"", "", "", ""}, "1"},
    };
    for (const auto& c : cases) {
        Find<QListWidget>("ListBox2")->setCurrentRow(c.kind);
        Edit("Edit8")->setText(c.input);
        Click("Button3");
        EXPECT_EQ(Find<QLabel>("Label10")->text(), c.red) << c.input;
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(Mismatch(r), c.rows[size_t(r)]) << c.kind << " " << c.input << " " << r;
        EXPECT_EQ(Edit("Edit8")->text(), c.written) << c.input;
    }
    // Choosing a kind resets the rows.
    Find<QListWidget>("ListBox2")->setCurrentRow(0);
    EXPECT_EQ((QStringList{Mismatch(0), Mismatch(1), Mismatch(2), Mismatch(3)}),
              (QStringList{"", "", "dB", "dB"}));
}

TEST_P(CalcWindowTest, ClosingOnlyHides) {
    window_->show();
    Edit("Edit1")->setText("7");
    // close() reports success, yet the window is only hidden, so its boxes keep their text.
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(Edit("Edit1")->text(), "7");
}

}  // namespace
}  // namespace quorvel
