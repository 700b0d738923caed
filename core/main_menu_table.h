#pragma once

// The main menu as data: every entry with its name (the objectName of its action or menu), its
// caption, its parent and its start state. The main window builds its menu bar from this table;
// the code behind an entry connects its handler to the action of that name (MenuAction).

#include <vector>

namespace quorvel {

struct MenuEntrySpec {
    const char* parent;  // name of the parent menu; nullptr for a menu of the menu bar
    const char* name;
    const char* caption;
    bool submenu = false;
    bool visible = true;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// In menu order: each parent comes before its entries.
const std::vector<MenuEntrySpec>& MainMenuEntries();

}  // namespace quorvel
