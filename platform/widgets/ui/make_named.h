#pragma once

// Every control gets its objectName where it is made: the translation table, the language engine
// and the tests find it by that name, and `grep BitBtn1` finds where it is made. Windows build
// their controls with this one helper:
//
//     playButton_ = MakeNamed<QPushButton>(strip, "BitBtn1", QStringLiteral("Play"));
//
// The arguments after the name go to the control's constructor, the parent last when the
// constructor takes one (else the control is reparented). parent may be nullptr for a control
// that a layout takes over.

#include <QString>
#include <QWidget>

#include <type_traits>
#include <utility>

namespace quorvel {

template <class T, class... Args>
T* MakeNamed(QWidget* parent, const QString& name, Args&&... args) {
    static_assert(std::is_base_of_v<QWidget, T>, "MakeNamed makes controls");
    T* control = nullptr;
    if constexpr (std::is_constructible_v<T, Args&&..., QWidget*>) {
        control = new T(std::forward<Args>(args)..., parent);
    } else {
        control = new T(std::forward<Args>(args)...);
        if (parent != nullptr) control->setParent(parent);
    }
    control->setObjectName(name);
    return control;
}

template <class T, class... Args>
T* MakeNamed(QWidget* parent, const char* name, Args&&... args) {
    return MakeNamed<T>(parent, QString::fromLatin1(name), std::forward<Args>(args)...);
}

}  // namespace quorvel
