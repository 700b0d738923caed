// The main menu, built from its table.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#include "core/main_menu_table.h"
#include "core/ui/language_box.h"
#include "core/ui/main_window.h"

namespace quorvel {

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMap<QString, QMenu*> menus;
    for (const MenuEntrySpec& entry : MainMenuEntries()) {
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        // A parent is found only among submenus made by earlier entries, so the table must list a
        // parent before its children; a submenu with no parent goes on the menu bar.
        QMenu* parent = entry.parent != nullptr ? menus.value(QString::fromLatin1(entry.parent)) : nullptr;
        QAction* action = nullptr;
        if (entry.submenu) {
            QMenu* menu = parent != nullptr ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            // A submenu's own action carries the entry's name and states, so MenuAction finds it
            // like any other entry.
            action = menu->menuAction();
        } else {
            action = parent->addAction(caption);
        }
        action->setObjectName(name);
        action->setVisible(entry.visible);
        action->setEnabled(entry.enabled);
        action->setCheckable(entry.checkable);
        action->setChecked(entry.checked);
        // Every entry, submenu or not, is recorded by name; a repeated name replaces the earlier
        // action in the map.
        menuActions_.insert(name, action);
    }
}

QAction* MainWindow::MenuAction(const QString& name) const {
    QAction* action = menuActions_.value(name);
    // An unknown name is warned about on each call but recorded once in menuNamesNotFound_;
    // callers get nullptr and must check it.
    if (action == nullptr) {
        qWarning("menu entry %s does not exist", qPrintable(name));
        if (!menuNamesNotFound_.contains(name)) menuNamesNotFound_ << name;
    }
    return action;
}

void MainWindow::ApplyMenuStartState() {
    // The menu entries took their start state from the table. The language box offers EN and CN,
    // each shown by its picture.
    c_.languageBox->setVisible(true);
    // Clearing first keeps a repeated call from listing EN and CN twice.
    c_.languageBox->clear();
    c_.languageBox->addItems({QStringLiteral("EN"), QStringLiteral("CN")});
    // The cast relies on BuildTopStrip having made the box as a LanguageBox.
    static_cast<LanguageBox*>(c_.languageBox)->ShowPictures();
}

}  // namespace quorvel
