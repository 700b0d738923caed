// The project grid on screen: a committed edit is validated, a right click on a file row offers
// "Edit", which opens one match in the desktop's editor or lists several, and file rows carry
// their colour marks.

#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>

#include "measurement/ui/project_grid_binding.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "project_fixture.h"

namespace quorvel {
namespace {

class RecordingLauncher : public NoProcessLauncher {
  public:
    QStringList opened;
    bool OpenDocument(const QString& path) override {
        opened << path;
        return true;
    }
};

class ProjectGridWindowTest : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        core.launcher.Set(&launcher);
        editor = std::make_unique<ValueListEditor>(grid);
        editor->resize(380, 700);
        popup = std::make_unique<QListWidget>();
        binding = new ProjectGridBinding(*editor, *popup, *projects, core, in);
    }
    RecordingLauncher launcher;
    std::unique_ptr<ValueListEditor> editor;
    std::unique_ptr<QListWidget> popup;
    ProjectGridBinding* binding = nullptr;
};

TEST_F(ProjectGridWindowTest, ACommittedEditIsValidated) {
    grid.SetValue(ProjectRow::Rbw, "2M");
    emit editor->ValueCommitted(ProjectRow::Rbw);
    EXPECT_EQ(grid.Value(ProjectRow::Rbw), "9000");
}

TEST_F(ProjectGridWindowTest, EditOpensTheOneMatchOrListsSeveral) {
    EXPECT_EQ(binding->PopupMenu().objectName(), "PopupMenu4");
    const QString one = Write("src/comp/others/c.cac", CableText());
    grid.SetValue(ProjectRow::Cable, "comp/others/c.cac");
    EXPECT_TRUE(binding->SelectRow(ProjectRow::Cable));
    binding->EditSelectedFile();
    EXPECT_EQ(launcher.opened, QStringList{core.paths.DataFileFolder + "comp/others/c.cac"});
    EXPECT_FALSE(popup->isVisible());

    Write("src/Limits/a.lim", LimitText());
    Write("src/Old/a.lim", LimitText());
    grid.SetValue(ProjectRow::Limit1, "Limits/a.lim");
    EXPECT_TRUE(binding->SelectRow(ProjectRow::Limit1));
    popup->setParent(nullptr);
    binding->EditSelectedFile();
    EXPECT_EQ(popup->count(), 2);
    EXPECT_EQ(popup->width(), 500);

    // Not a file row, or a row holding none: no menu.
    EXPECT_FALSE(binding->SelectRow(ProjectRow::ChartStart));
    grid.SetValue(ProjectRow::Ant, "none");
    EXPECT_FALSE(binding->SelectRow(ProjectRow::Ant));
    EXPECT_EQ(projects->state.SelectedGridFile, "none");
}

TEST_F(ProjectGridWindowTest, FileRowsShowTheirSeriesColour) {
    const QImage image = editor->grab().toImage();
    const int y = editor->rowViewportPosition(ValueListEditor::ViewRow(ProjectRow::Limit1)) +
                  editor->rowHeight(ValueListEditor::ViewRow(ProjectRow::Limit1)) / 2 +
                  editor->horizontalHeader()->height();
    const int x = editor->columnWidth(0) - 7;
    EXPECT_EQ(image.pixelColor(x, y), chart.Colours().Lim1);
}

// A desktop without a program for the file (or without any launcher): "Edit" and a pick in the
// pop-up list say in red which file could not be opened, instead of nothing.
class NoDesktopProgram : public NoProcessLauncher {
  public:
    QStringList tried;
    bool OpenDocument(const QString& path) override {
        tried << path;
        return false;
    }
};

TEST_F(ProjectGridWindowTest, AFileTheDesktopCannotOpenIsNamedInRed) {
    NoDesktopProgram desktop;
    core.launcher.Set(&desktop);
    const QString one = core.paths.DataFileFolder + "comp/others/c.cac";
    Write("src/comp/others/c.cac", CableText());
    grid.SetValue(ProjectRow::Cable, "comp/others/c.cac");
    ASSERT_TRUE(binding->SelectRow(ProjectRow::Cable));
    binding->EditSelectedFile();

    Write("src/Limits/a.lim", LimitText());
    Write("src/Old/a.lim", LimitText());
    grid.SetValue(ProjectRow::Limit1, "Limits/a.lim");
    ASSERT_TRUE(binding->SelectRow(ProjectRow::Limit1));
    binding->EditSelectedFile();
    ASSERT_EQ(popup->count(), 2);
    popup->setCurrentRow(1);
    emit popup->itemClicked(popup->item(1));
    const QString picked = core.paths.DataFileFolder + "Old/a.lim";

    EXPECT_EQ(desktop.tried, (QStringList{one, picked}));
    const QStringList red = LinesOf(377);
    EXPECT_EQ(red, (QStringList{"Error: the file could not be opened: " + one,
                                "Error: the file could not be opened: " + picked}));
    EXPECT_EQ(ColourOf(red.value(0)), kMessageRed);
}

}  // namespace
}  // namespace quorvel
