#pragma once

// Small helpers the main window's area files share to make named controls.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::mw {

inline QCheckBox* MakeBox(const char* name, const QString& caption, QWidget* parent = nullptr) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

inline QPushButton* MakeButton(const char* name, const QString& caption, QWidget* parent = nullptr) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

inline QGroupBox* MakeGroup(const char* name, const QString& caption, QWidget* parent = nullptr) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

inline QLabel* MakeLabel(const char* name, const QString& caption, QWidget* parent = nullptr) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// An up/down arrow pair (the spin buttons of the reference level and the peak count).
inline QWidget* MakeSpinButton(const char* name, QWidget* parent = nullptr) {
    auto* spin = new QWidget(parent);
    spin->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [arrow, suffix] : {std::pair{Qt::UpArrow, "Up"}, std::pair{Qt::DownArrow, "Down"}}) {
        auto* button = new QToolButton(spin);
        button->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(suffix));
        button->setArrowType(arrow);
        button->setFixedSize(17, 11);
        layout->addWidget(button);
    }
    spin->setFixedSize(17, 22);
    return spin;
}

}  // namespace quorvel::mw
