#pragma once

// The language box of the main window (ComboBox6): each entry shows only its language's picture,
// 25 px wide, 2 px right of and below the entry's top-left corner; the entries keep their codes
// ("EN", "CN") as texts, which are not drawn.

#include <QComboBox>
#include <QPixmap>

namespace quorvel {

class LanguageBox : public QComboBox {
  public:
    explicit LanguageBox(QWidget* parent = nullptr);

    // The picture of a language code ("EN", "CN"); an empty one for a code without a picture.
    static QPixmap Picture(const QString& code);
    // Gives every entry the picture of its code.
    void ShowPictures();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvel
