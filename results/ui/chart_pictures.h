#pragma once

// The main chart as a picture: PNG at the chart's size, SVG (in place of a Windows metafile,
// which Linux has no use for) and both on the clipboard. Files are written through QSaveFile, so a
// failed export keeps an old file. The chart on screen already has a white outer area and no
// bevel, which is the look a picture takes: nothing on screen is switched for an export, and the
// hourglass of the repaint goes on every way out.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "results/result_exports.h"

namespace quorvel {

class ChartWidget;

class ChartPictures : public ChartPictureWriter {
  public:
    explicit ChartPictures(ChartWidget& chart);

    bool WritePng(const QString& path) override;
    bool WriteSvg(const QString& path) override;
    // "Copy Clipbd": the chart as an image and as "image/svg+xml".
    void CopyToClipboard();

    // The picture's contents, at the chart's current size.
    QImage PngImage();
    QByteArray SvgBytes();

  private:
    ChartWidget& chart_;
};

}  // namespace quorvel
