// The program's styles: each looks like the calculator's style of the same name (the calculator
// is started in the program's style), and applying one changes the whole program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "calculator/frame_rules.h"
#include "calculator/ui/named_styles.h"
#include "core/calculator_launcher.h"
#include "core/ui/program_styles.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

TEST(ProgramStyles, EveryStyleLooksLikeTheCalculatorsOfTheSameName) {
    const QPalette::ColorRole roles[] = {
        QPalette::Window,          QPalette::WindowText, QPalette::Base,
        QPalette::AlternateBase,   QPalette::Text,       QPalette::Button,
        QPalette::ButtonText,      QPalette::Highlight,  QPalette::HighlightedText,
        QPalette::PlaceholderText, QPalette::Light,      QPalette::Dark,
    };
    for (const QString& name : ProgramStyleNames()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(tilmora::FindStyleName(name), name);  // the calculator has it, spelt alike
        const std::optional<ProgramStyleLook> ours = LookOfProgramStyle(name);
        tilmora::NamedStyle theirs;
        ASSERT_TRUE(ours.has_value());
        ASSERT_TRUE(tilmora::LookupNamedStyle(name, theirs));
        EXPECT_EQ(ours->qtStyle.toLower(), theirs.qtStyle.toLower());
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled})
            for (QPalette::ColorRole role : roles)
                EXPECT_EQ(ours->palette.color(group, role), theirs.palette.color(group, role)) << role;
    }
}

TEST(ProgramStyles, TheListOrderIsFixedBecauseTheStoredIndexRefersToIt) {
    EXPECT_EQ(ProgramStyleNames(),
              (QStringList{"Windows", "Auric", "Carbon", "Cyan Dusk", "Lavender Classico", "Luna",
                           "Slate Classico", "Turquoise Gray", "Windows10"}));
}

TEST(ProgramStyles, ApplyingChangesTheWholeProgramAndAnUnknownNameChangesNothing) {
    ASSERT_TRUE(ApplyProgramStyle("Luna"));
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#ece9d8"));

    // The calculator has these; the program does not.
    for (const char* name : {"Charcoal Dark Slate", "luna", ""}) {
        EXPECT_FALSE(LookOfProgramStyle(name).has_value()) << name;
        EXPECT_FALSE(ApplyProgramStyle(name)) << name;
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#ece9d8"));

    ASSERT_TRUE(ApplyProgramStyle("Windows"));
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
}

// Between two styles of one Qt style only the colours change: the style object stays, so the
// program's widgets are not polished again; a widget made before takes the new colours.
TEST(ProgramStyles, ASecondStyleOfTheSameQtStyleKeepsTheStyleObject) {
    ASSERT_TRUE(ApplyProgramStyle("Luna"));
    const QStyle* fusion = QApplication::style();
    QWidget window;
    auto* child = new QWidget(&window);
    window.show();
    ASSERT_TRUE(ApplyProgramStyle("Carbon"));
    EXPECT_EQ(QApplication::style(), fusion);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#333333"));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor("#333333"));
    EXPECT_EQ(child->palette().color(QPalette::Window), QColor("#333333"));
    ASSERT_TRUE(ApplyProgramStyle("Windows"));
    EXPECT_NE(QApplication::style()->name().toLower(), "fusion");
}

}  // namespace
}  // namespace quorvel
