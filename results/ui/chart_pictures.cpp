#include "results/ui/chart_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QSaveFile>
#include <QSvgGenerator>

#include "platform/chart/ui/chart_widget.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/ui/wait_cursor.h"
#include "results/text_reports.h"

namespace quorvel {

namespace {

QSize PictureSize(const ChartWidget& chart) {
    // A chart never shown (tests, a minimised window) still gives a picture of a usable size.
    const QSize size = chart.size();
    return size.width() > 1 && size.height() > 1 ? size : QSize(800, 300);
}

}  // namespace

ChartPictures::ChartPictures(ChartWidget& chart) : chart_(chart) {}

QImage ChartPictures::PngImage() {
    const QSize size = PictureSize(chart_);
    chart_.Refresh();
    return chart_.toPixmap(size.width(), size.height()).toImage();
}

QByteArray ChartPictures::SvgBytes() {
    const QSize size = PictureSize(chart_);
    chart_.Refresh();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Quorvel chart"));
    QCPPainter painter;
    painter.begin(&generator);
    chart_.toPainter(&painter, size.width(), size.height());
    painter.end();
    return buffer.data();
}

bool ChartPictures::WritePng(const QString& path) {
    WaitCursor busy;
    const QImage image = PngImage();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "png");
    // Flushed before the commit, which does not see a failed flush of buffered bytes.
    if (!writer.write(image) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ChartPictures::WriteSvg(const QString& path) {
    WaitCursor busy;
    return WriteWholeFile(path, SvgBytes());
}

void ChartPictures::CopyToClipboard() {
    WaitCursor busy;
    auto* data = new QMimeData;
    data->setImageData(PngImage());
    data->setData(QStringLiteral("image/svg+xml"), SvgBytes());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);
    // A clipboard held by no one (the system refused the selection) hands back other data.
    if (clipboard->mimeData() != data)
        AppDialogs().MessageDlg(ClipboardErrorText(), DialogKind::Error, buttons::kOk);
}

}  // namespace quorvel
