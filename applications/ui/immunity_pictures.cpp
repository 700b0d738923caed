/*
 * Builds SVG pictures of test setups as UTF-8 bytes and shows them on QLabels. Picture writes a
 * 400×220 document with a title, then the wires, then the labelled boxes; each public function
 * supplies only the coordinates and labels. ShowPicture draws at once on a visible label. On a
 * hidden one it sets a blank pixmap of the same size and leaves a DrawWhenShown child that draws
 * on the first Show event and then removes itself. A later ShowPicture call on the same label
 * cancels any pending helper first.
 */
#include "applications/ui/immunity_pictures.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>

#include <vector>

namespace quorvel {

namespace {

// x and y give the box's top-left corner and w its width. The height comes from how many
// '|'-separated lines the label has.
struct Box {
    int x, y, w;
    const char* label;
};
struct Wire {
    int x1, y1, x2, y2;
};

// A picture 400 x 220: a title, labelled boxes and the wires between them.
QByteArray Picture(const char* title, const std::vector<Box>& boxes, const std::vector<Wire>& wires) {
    QString svg =
        QStringLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 400 220' width='400' height='220'>"
            "<rect width='400' height='220' fill='white'/>"
            "<text x='200' y='16' font-family='sans-serif' font-size='12' text-anchor='middle'>%1</text>")
            .arg(QString::fromLatin1(title));
    // Wires are written before boxes, so the boxes are painted over the wire ends.
    for (const Wire& w : wires)
        svg += QStringLiteral("<line x1='%1' y1='%2' x2='%3' y2='%4' stroke='#1f4e9a' stroke-width='2'/>")
                   .arg(w.x1)
                   .arg(w.y1)
                   .arg(w.x2)
                   .arg(w.y2);
    for (const Box& b : boxes) {
        const QStringList lines = QString::fromLatin1(b.label).split(QLatin1Char('|'));
        // A two-line label gives a height of 14 + 24 = 38. For a box at y = 40, its lines'
        // baselines fall at 57 and 69.
        const int h = 14 + 12 * static_cast<int>(lines.size());
        svg += QStringLiteral(
                   "<rect x='%1' y='%2' width='%3' height='%4' rx='4' fill='#eef3fb' "
                   "stroke='#1f4e9a' stroke-width='1.5'/>")
                   .arg(b.x)
                   .arg(b.y)
                   .arg(b.w)
                   .arg(h);
        for (int i = 0; i < lines.size(); ++i)
            svg += QStringLiteral(
                       "<text x='%1' y='%2' font-family='sans-serif' font-size='10' "
                       "text-anchor='middle'>%3</text>")
                       .arg(b.x + b.w / 2)
                       .arg(b.y + 17 + 12 * i)
                       .arg(lines[i]);
    }
    svg += QStringLiteral("</svg>");
    return svg.toUtf8();
}

// Both coupled setups share the same seven boxes and six wires; only the title and the coupler
// box's label differ.
QByteArray CoupledSetup(const char* title, const char* coupler) {
    return Picture(title,
                   {{10, 40, 80, "Analyzer|TG out"},
                    {110, 40, 80, "Amplifier|(AM)"},
                    {210, 40, 70, "Attenuator"},
                    {300, 40, 90, coupler},
                    {300, 130, 90, "100 ohm|to 50 ohm"},
                    {190, 130, 90, "100 ohm|Attenuator"},
                    {10, 130, 80, "Analyzer|input"}},
                   {{90, 55, 110, 55},
                    {190, 55, 210, 55},
                    {280, 55, 300, 55},
                    {345, 80, 345, 130},
                    {300, 150, 280, 150},
                    {190, 150, 90, 150}});
}

}  // namespace

QByteArray CdnSetupPicture() {
    return CoupledSetup("EN 61000-4-6 CDN calibration", "CDN|EUT / AE");
}

QByteArray BciSetupPicture() {
    return CoupledSetup("EN 61000-4-6 BCI calibration", "Injection probe|in jig");
}

QByteArray SubstitutionStep1Picture() {
    return Picture("Substitution method, calibration, step 1",
                   {{10, 40, 80, "Analyzer|TG out"},
                    {110, 40, 80, "Amplifier"},
                    {210, 40, 70, "Attenuator|x dB"},
                    {300, 40, 90, "Coupler|fwd / refl"},
                    {300, 130, 90, "50 ohm|load"},
                    {160, 130, 110, "Analyzer input|(forward)"}},
                   {{90, 55, 110, 55},
                    {190, 55, 210, 55},
                    {280, 55, 300, 55},
                    {345, 80, 345, 130},
                    {320, 80, 270, 140}});
}

// This has the same geometry as step 1; only the title and two labels differ.
QByteArray SubstitutionStep2Picture() {
    return Picture("Substitution method, calibration, step 2",
                   {{10, 40, 80, "Analyzer|TG out"},
                    {110, 40, 80, "Amplifier"},
                    {210, 40, 70, "Attenuator|x dB"},
                    {300, 40, 90, "Coupler|reversed"},
                    {300, 130, 90, "50 ohm|load"},
                    {160, 130, 110, "Analyzer input|(reflected)"}},
                   {{90, 55, 110, 55},
                    {190, 55, 210, 55},
                    {280, 55, 300, 55},
                    {345, 80, 345, 130},
                    {320, 80, 270, 140}});
}

QByteArray ClosedLoopPicture() {
    return Picture("Closed Loop Method",
                   {{10, 40, 80, "Analyzer|TG out"},
                    {110, 40, 80, "Amplifier"},
                    {210, 40, 80, "BCI probe"},
                    {310, 40, 80, "EUT"},
                    {210, 130, 100, "Current|monitoring probe"},
                    {10, 130, 80, "Analyzer|input"}},
                   {{90, 55, 110, 55},
                    {190, 55, 210, 55},
                    {290, 55, 310, 55},
                    {350, 80, 310, 140},
                    {210, 150, 90, 150}});
}

namespace {

QPixmap Drawn(QSvgRenderer& renderer) {
    // The renderer's default size comes from the document's width and height, 400×220, so the
    // pixmap matches the picture's own size.
    QPixmap pixmap(renderer.defaultSize());
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Ending the painter before returning means the painting is finished before the pixmap is
    // copied out.
    painter.end();
    return pixmap;
}

// Draws the picture of a label when the label is first shown, then goes.
class DrawWhenShown : public QObject {
  public:
    // The label is the parent, so a helper whose label is never shown is destroyed with the label.
    DrawWhenShown(QLabel* label, const QByteArray& svg) : QObject(label), svg_(svg) {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QSvgRenderer renderer(svg_);
            static_cast<QLabel*>(watched)->setPixmap(Drawn(renderer));
            watched->removeEventFilter(this);
            // deleteLater rather than delete, because the object is still inside its own
            // eventFilter call.
            deleteLater();
        }
        // Returning false lets the Show event go on to the label as normal.
        return false;
    }

  private:
    QByteArray svg_;
};

}  // namespace

void ShowPicture(QLabel* label, const QByteArray& svg) {
    // Pending helpers from earlier calls are removed, so an old picture cannot replace this one
    // when the label is shown.
    for (DrawWhenShown* earlier : label->findChildren<DrawWhenShown*>(Qt::FindDirectChildrenOnly)) {
        label->removeEventFilter(earlier);
        earlier->deleteLater();
    }
    QSvgRenderer renderer(svg);
    // A visible label gets the finished drawing straight away, and no helper is created.
    if (label->isVisible()) {
        label->setPixmap(Drawn(renderer));
        return;
    }
    // Not on screen: a blank picture of the size at once (the layout reads it), the drawing when
    // the label is shown (the texts of these pictures are slow to draw, and the window they are in
    // may never be opened).
    QPixmap blank(renderer.defaultSize());
    blank.fill(Qt::white);
    label->setPixmap(blank);
    new DrawWhenShown(label, svg);
}

}  // namespace quorvel
