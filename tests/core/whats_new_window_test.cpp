// The release notes and tips window (Form12), offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>

#include "core/release_notes.h"
#include "core/ui/whats_new_window.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// ReleaseNotesLines holds the newest release block, a rule of 50 dashes and a heading, then the
// firmware links. Each link must be an https address.
TEST(ReleaseNotes, NewestBlockThenTheFirmwareLinks) {
    const QStringList expected = {
        "Whats New V09.19 150224",
        "add: marker v-line, vertical line follows cursor in chart",
        "fix: save new setup files",
        "update: remeasure, get emi rbw as a function of freq",
        "update: SSA3000X enable FW >= V1.3.9.10",
        "update: SSA3000X-R workaround Realtime Mode for FW >= V3.2.2.6.0R7",
        QString(50, '-'),
        "-Firmware Links",
    };
    const QStringList& lines = ReleaseNotesLines();
    // Four lines past the expected block, all equal to FirmwareLinks(): so the links end the list
    // and there are exactly four of them.
    ASSERT_EQ(lines.size(), expected.size() + 4);
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_EQ(lines.mid(expected.size()), FirmwareLinks());
    for (const QString& link : FirmwareLinks())
        EXPECT_TRUE(link.startsWith("https://")) << link.toStdString();
}

// Each test gets a fresh window. Find looks up a descendant by object name and gives null when
// none has it, so a wrong name fails at the dereference.
class WhatsNewWindowTest : public ::testing::Test {
  protected:
    template <typename T>
    T* Find(const char* name) {
        return window_.findChild<T*>(QString::fromLatin1(name));
    }
    // The link test relies on these two strings: the empty first one leaves LinkLabel1 hidden, and
    // the second becomes LinkLabel2's tooltip.
    WhatsNewWindow window_{QString(), QStringLiteral("https://forum.example.com/quorvel")};
};

// On opening only the notes panel shows. The tips panel and its Home button stay hidden, CheckBox1
// is unchecked, and the memo holds the notes joined by newlines.
TEST_F(WhatsNewWindowTest, OpensWithTheNotesAndWithoutHome) {
    window_.show();
    EXPECT_EQ(window_.objectName(), "Form12");
    EXPECT_EQ(window_.windowTitle(), "Whats New");
    EXPECT_EQ(window_.size(), QSize(601, 417));
    EXPECT_TRUE(Find<QWidget>("Panel2")->isVisible());
    EXPECT_FALSE(Find<QWidget>("Panel3")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("Button1")->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isVisible());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    auto* memo = Find<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->font().pixelSize(), 13);
    EXPECT_EQ(memo->toPlainText(), ReleaseNotesLines().join('\n'));
    // Both panels fill the place under the title, 40 px short of the bottom.
    const QRect area(0, 65, 601, 417 - 65 - 40);
    // Both panels share one rectangle, so only visibility decides which is seen: x 0, y 65, width
    // 601 and height 417 - 65 - 40 = 312.
    EXPECT_EQ(Find<QWidget>("Panel2")->geometry(), area);
    EXPECT_EQ(Find<QWidget>("Panel3")->geometry(), area);
    EXPECT_EQ(Find<QPushButton>("Button1")->pos(), QPoint(50, 5));
}

// Each click on CheckBox1 swaps the panels, and Button1 shows only while the tips panel does.
TEST_F(WhatsNewWindowTest, HtmlSwitchesBetweenNotesAndTips) {
    window_.show();
    Find<QCheckBox>("CheckBox1")->click();
    EXPECT_TRUE(Find<QWidget>("Panel3")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("Button1")->isVisible());
    EXPECT_FALSE(Find<QWidget>("Panel2")->isVisible());
    Find<QCheckBox>("CheckBox1")->click();
    EXPECT_FALSE(Find<QWidget>("Panel3")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("Button1")->isVisible());
    EXPECT_TRUE(Find<QWidget>("Panel2")->isVisible());
}

// The window is never shown here: the browser already holds the tips page and its title from
// construction.
TEST_F(WhatsNewWindowTest, TipsPageHasItsTitleAnchorsAndPictures) {
    QTextBrowser* browser = window_.Browser();
    EXPECT_EQ(browser->source(), WhatsNewWindow::TipsPageUrl());
    EXPECT_EQ(browser->documentTitle(), "tips_v3");
    const QString html = browser->toHtml();
    // Every section anchor must appear both as a target and as a link to it, so each jump in the
    // page has somewhere to land.
    for (const char* anchor : {"Whatsnew", "shortkeys", "link2", "Misc", "Firmware"}) {
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(anchor))) << anchor;
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"#%1\"").arg(anchor))) << anchor;
    }
    // Every picture is referenced by its resource name and resolves inside the program.
    for (const char* picture : {"INSTWINDEFAULT_PNG", "META_DATA_PNG", "OPTION_MAXHOLD_PNG", "MAXHOLD_PNG",
                                "EN61000_PNG", "TEM2_PNG", "ADD_LIMIT_LINES_PNG"}) {
        EXPECT_TRUE(html.contains(QStringLiteral("src=\"%1\"").arg(picture))) << picture;
        // Decoding the loaded bytes as an image proves the picture is found by its bare name, not
        // only named in the page.
        const QVariant bytes =
            browser->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(picture)));
        EXPECT_FALSE(QImage::fromData(bytes.toByteArray()).isNull()) << picture;
    }
}

TEST_F(WhatsNewWindowTest, HomeGoesBackToTheTopAfterAnAnchor) {
    window_.show();
    Find<QCheckBox>("CheckBox1")->click();
    QTextBrowser* browser = window_.Browser();
    QUrl anchor = WhatsNewWindow::TipsPageUrl();
    anchor.setFragment("Firmware");
    browser->setSource(anchor);
    // Checks the premise: if the Firmware jump did not scroll, a zero after Home would prove
    // nothing.
    ASSERT_GT(browser->verticalScrollBar()->value(), 0);
    Find<QPushButton>("Button1")->click();
    EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
    // Home also drops the fragment, leaving the plain page address.
    EXPECT_EQ(browser->source(), WhatsNewWindow::TipsPageUrl());
}

TEST_F(WhatsNewWindowTest, LinksCarryTheirAddressAndAreHiddenWithoutOne) {
    auto* tutorial = Find<QLabel>("LinkLabel1");
    auto* forum = Find<QLabel>("LinkLabel2");
    // isHidden is used, not isVisible, because the window is never shown and isVisible would be
    // false for both labels.
    EXPECT_TRUE(tutorial->isHidden());
    EXPECT_FALSE(forum->isHidden());
    EXPECT_EQ(forum->toolTip(), "https://forum.example.com/quorvel");
    EXPECT_TRUE(forum->text().contains(">open_forum<"));
    EXPECT_TRUE(tutorial->text().contains(">show_video_tutorial<"));
}

}  // namespace
}  // namespace quorvel
