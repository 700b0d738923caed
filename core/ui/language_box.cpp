/*
 * Draws the language box as pictures only. Picture renders a language's SVG from the program's
 * resources into a transparent 25×15 pixmap, and ShowPictures makes that pixmap each entry's icon.
 * The drop-down delegate and the closed box both clear the style's text and icon and then draw
 * that icon themselves, 2 px in from the corner. ShowPictures has to run after the entries are
 * added; before that the icons are empty and only the frame is painted.
 */
#include "core/ui/language_box.h"

#include <QApplication>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QSvgRenderer>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped at file scope; Picture calls
// it before each lookup.
static void InitQuorvelPictures() {
    Q_INIT_RESOURCE(quorvel);
}

namespace quorvel {

namespace {

constexpr QSize kPictureSize{25, 15};
constexpr QPoint kPictureOffset{2, 2};

// An entry of the drop-down list: its picture on the list's usual background, no text.
class PictureOnlyDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Copies the option filled for this row, then strips its text and decoration so the style
        // paints only the background, selection and focus.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* view = option.widget;
        // Without a view, the application's style paints the row.
        QStyle* style = view != nullptr ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);
        const QPixmap picture = index.data(Qt::DecorationRole).value<QIcon>().pixmap(kPictureSize);
        painter->drawPixmap(option.rect.topLeft() + kPictureOffset, picture);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // 25×15 plus 2 px on each side makes every row 29×19.
        return kPictureSize + QSize(2 * kPictureOffset.x(), 2 * kPictureOffset.y());
    }
};

}  // namespace

LanguageBox::LanguageBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(kPictureSize);
    setItemDelegate(new PictureOnlyDelegate(this));
}

QPixmap LanguageBox::Picture(const QString& code) {
    InitQuorvelPictures();
    // The code is lowercased for the resource name, so "EN" looks for language_en.svg.
    QSvgRenderer svg(QStringLiteral(":/quorvel/language_%1.svg").arg(code.toLower()));
    QPixmap picture(kPictureSize);
    picture.fill(Qt::transparent);
    // A missing or unreadable SVG leaves the transparent pixmap, so that entry shows nothing.
    if (!svg.isValid()) return picture;
    // Proportional, from the top-left corner.
    QSize size = svg.defaultSize();
    // A 60×30 drawing, for example, scales to 25×12 and leaves the lowest rows transparent.
    size.scale(kPictureSize, Qt::KeepAspectRatio);
    QPainter painter(&picture);
    svg.render(&painter, QRectF(QPointF(0, 0), size));
    return picture;
}

void LanguageBox::ShowPictures() {
    for (int i = 0; i < count(); ++i) setItemIcon(i, Picture(itemText(i)));
}

QSize LanguageBox::sizeHint() const {
    // Room for a picture and the arrow.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize content = kPictureSize + QSize(2 * kPictureOffset.x(), 2 * kPictureOffset.y());
    // The style adds its frame and arrow room to the 29×19 content, so the closed box is only as
    // wide as one picture needs.
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
}

void LanguageBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With text and icon cleared, the style draws only the frame and the arrow; the current
    // picture goes into the edit field afterwards.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With no current entry (index -1) only the empty frame shows.
    if (currentIndex() < 0) return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.drawPixmap(field.topLeft() + kPictureOffset, itemIcon(currentIndex()).pixmap(kPictureSize));
}

}  // namespace quorvel
