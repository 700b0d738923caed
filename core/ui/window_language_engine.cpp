/*
 * Walks each window's widget tree, sorts every child into a Kind by its Qt type and object name,
 * and uses that sorting both to apply one column of the language table and to collect the English
 * template rows. ApplyLanguage loads the table into languageTable_ and sets window titles. It then
 * applies component rows per window, applies the catalogue and dialog rows, and sends
 * LanguageChange to the top-level windows. RefreshRowKeys then reads the translated grid keys back
 * into the context. The walk never enters windows or menus. Frames are walked again with the frame
 * as owner, so their rows are looked up under the frame's own name. startRefusal_ is cleared by
 * the first TellTableRefusal, so only the first application can skip repeating the start's
 * message.
 */
#include "core/ui/window_language_engine.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

#include <functional>

#include "core/core_context.h"
#include "core/data_paths.h"
#include "core/language_texts.h"
#include "core/language_tools.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/message_panel_widget.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/ui/labeled_edit.h"
#include "platform/widgets/ui/value_list_editor.h"
#include "platform/widgets/ui/wait_cursor.h"

namespace quorvel {

namespace {

// The kinds of control the table knows. A Container is walked through; Stop ends the walk there
// (a window, including the mode windows inside the main window, and pop-up menus).
enum class Kind {
    Container,
    Stop,
    MainMenu,
    Frame,
    TabSheet,
    ValueList,
    Button,
    Label,
    CheckBox,
    RadioButton,
    GroupBox,
    // Group boxes named RadioGroup… receive no text when a language is applied, but their titles
    // are still written into the template.
    RadioGroup,
    LabeledEdit,
    Panel
};

const QString kCaption = QStringLiteral(".Caption");
const QString kHint = QStringLiteral(".Hint");
const QString kItem = QStringLiteral(".Item");
const QString kMenuPrefix = QStringLiteral("MainMenu1-");

bool IsFrameName(const QString& name) {
    // Only "Frame" followed by digits matches: "Frame141" is a frame, while "Frame" and "FrameA"
    // are not.
    static const QRegularExpression pattern(QStringLiteral("^Frame[0-9]+$"));
    return pattern.match(name).hasMatch();
}

QTabWidget* TabWidgetOf(const QWidget* page) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    // A tab page's parent is the QTabWidget's internal QStackedWidget, so the tab widget is the
    // grandparent.
    return stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

Kind KindOf(QWidget* w, const QList<QWidget*>& windows) {
    // The order of these tests decides the kind. Stop comes first, so a window is never walked
    // whatever its name. A frame used as a tab page counts as a Frame, so its tab text is left
    // alone.
    if (w->isWindow() || windows.contains(w) || qobject_cast<QMenu*>(w)) return Kind::Stop;
    if (qobject_cast<QMenuBar*>(w)) return Kind::MainMenu;
    if (qobject_cast<ValueListEditor*>(w)) return Kind::ValueList;
    if (qobject_cast<LabeledEdit*>(w)) return Kind::LabeledEdit;
    const QString name = w->objectName();
    if (IsFrameName(name)) return Kind::Frame;
    if (TabWidgetOf(w) != nullptr) return Kind::TabSheet;
    if (qobject_cast<QPushButton*>(w)) return Kind::Button;
    if (qobject_cast<QCheckBox*>(w)) return Kind::CheckBox;
    if (qobject_cast<QRadioButton*>(w)) return Kind::RadioButton;
    if (qobject_cast<QGroupBox*>(w))
        return name.startsWith(QLatin1String("RadioGroup")) ? Kind::RadioGroup : Kind::GroupBox;
    // A QLabel whose name does not start with "Label" falls through to Container and gets no row.
    if (qobject_cast<QLabel*>(w) && name.startsWith(QLatin1String("Label"))) return Kind::Label;
    // The clickable colour panels of the colours window; other panels are containers or pictures.
    if (qobject_cast<QAbstractButton*>(w) && name.startsWith(QLatin1String("Panel"))) return Kind::Panel;
    return Kind::Container;
}

// Visits every control the owner holds, depth first in creation order, without going into
// windows, frames, menus, grids or labeled edits (their contents are not the owner's controls).
void VisitOwned(QWidget* owner, const QList<QWidget*>& windows,
                const std::function<void(QWidget*, Kind)>& visit) {
    // Children are visited in children() order; non-widget children such as layouts are skipped.
    for (QObject* child : owner->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr) continue;
        const Kind kind = KindOf(w, windows);
        // A Stop widget is skipped together with everything under it.
        if (kind == Kind::Stop) continue;
        visit(w, kind);
        // Menu bars, frames, value lists and labeled edits are visited but not entered. A frame's
        // contents are reached only when a caller walks the frame as an owner.
        if (kind != Kind::MainMenu && kind != Kind::Frame && kind != Kind::ValueList &&
            kind != Kind::LabeledEdit)
            VisitOwned(w, windows, visit);
    }
}

// The owned control with that name, or nullptr.
template <class T>
T* FindOwned(QWidget* owner, const QList<QWidget*>& windows, const QString& name) {
    T* found = nullptr;
    VisitOwned(owner, windows, [&](QWidget* w, Kind) {
        // Only the first widget of that name that is also a T is kept. A same-named widget of
        // another type casts to nullptr and leaves the search open.
        if (found == nullptr && w->objectName() == name) found = qobject_cast<T*>(w);
    });
    return found;
}

// The frame of that name inside one of the windows, or nullptr.
QWidget* FindFrame(const QList<QWidget*>& windows, const QString& name) {
    QWidget* found = nullptr;
    for (QWidget* window : windows)
        VisitOwned(window, windows, [&](QWidget* w, Kind kind) {
            // Windows are searched in order, so a frame in an earlier window wins over one of the
            // same name later.
            if (found == nullptr && kind == Kind::Frame && w->objectName() == name) found = w;
        });
    return found;
}

QAction* MenuItem(QMenuBar& menu, const QVector<int>& path) {
    QList<QAction*> level = menu.actions();
    QAction* item = nullptr;
    // The path is 1-based per level. For example, {2, 3} is the third item of the second top-level
    // menu. An index past a level, or any index after an item with no submenu, gives nullptr.
    for (int index : path) {
        if (index < 1 || index > level.size()) return nullptr;
        item = level[index - 1];
        level = item->menu() != nullptr ? item->menu()->actions() : QList<QAction*>{};
    }
    return item;
}

void CollectMenuItems(const QString& form, const QList<QAction*>& actions, const QString& path,
                      QStringList& rows) {
    // Item numbers are two digits per level, so at most 99 items of a level are collected.
    for (int i = 0; i < actions.size() && i < 99; ++i) {
        // Each level appends its 2-digit number. For example, item 5 under path "02" becomes
        // "0205".
        const QString itemPath = path + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // A mnemonic mark goes; "&&" (a shown "&", as in "Chart && Traces") stays as it is.
        QString text = actions[i]->text();
        // "&&" is parked on the U+FFFF placeholder while single "&" marks are removed, then
        // restored. For example, "&Chart && Traces" becomes "Chart && Traces".
        text.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
        text.remove(QLatin1Char('&'));
        text.replace(QChar(0xFFFF), QLatin1String("&&"));
        if (!text.isEmpty()) rows << TemplateRow(form, kMenuPrefix + itemPath, text);
        // Descent stops once the path is 8 characters long, so at most four menu levels are
        // collected.
        if (QMenu* sub = actions[i]->menu(); sub != nullptr && itemPath.size() < 8)
            CollectMenuItems(form, sub->actions(), itemPath, rows);
    }
}

// Labels whose texts are never translated (names and numbers of the About window, the remaining
// time of the main window).
bool NeverTranslated(const QString& form, const QString& label) {
    static const QStringList kAboutLabels = {
        QStringLiteral("Label2"),  QStringLiteral("Label4"),  QStringLiteral("Label7"),
        QStringLiteral("Label9"),  QStringLiteral("Label10"), QStringLiteral("Label12"),
        QStringLiteral("Label14"), QStringLiteral("Label16"), QStringLiteral("Label18")};
    if (form == QLatin1String("Form6")) return kAboutLabels.contains(label);
    return form == QLatin1String("Form1") && label == QLatin1String("Label5");
}

}  // namespace

WindowLanguageEngine::WindowLanguageEngine(CoreContext& ctx)
    : ctx_(ctx), startRefusal_(ctx.paths.LanguageTableRefusal) {}

void WindowLanguageEngine::TellTableRefusal(const LanguageTableSource& source) {
    // The start has named the file; its stored language, applied at the first tick, need not.
    const bool toldAtStart = source.refusal == startRefusal_;
    startRefusal_.clear();
    if (source.refusal.isEmpty() || toldAtStart) return;
    AddMessage(kMessageRed, FileNotReadLine(source.file, source.refusal));
}

void WindowLanguageEngine::ApplyLanguage(int column) {
    {
        // WaitCursor lives only for this block, so the normal cursor is back before
        // RefreshRowKeys, which may warn through the dialogs.
        WaitCursor busy;
        dialogTextKeep_.clear();
        // The table and kept dialog texts are cleared before loading. After a failed load both
        // stay empty, and no title, control or row key is touched.
        languageTable_.Clear();
        const LanguageTableSource source = LoadLanguageTable(ctx_.paths.ProgramFolder, languageTable_);
        TellTableRefusal(source);
        if (!source.loaded) return;

        // The catalogue and dialog rows are read from the caption row applied last onwards.
        int lastCaptionRow = 0;
        for (QWidget* window : Windows()) {
            const QString name = window->objectName();
            // Every caption row of the window is applied in turn, so the last one with a text
            // wins. Its row number is kept, so lastCaptionRow ends at the last caption applied in
            // the last window that had one.
            for (int row : languageTable_.RowsOf(name, name + kCaption)) {
                if (const auto text = languageTable_.Text(row, column)) {
                    window->setWindowTitle(*text);
                    lastCaptionRow = row;
                }
            }
            ApplyLanguageToComponents(column, window);
        }
        ApplyCatalogueAndDialogRows(languageTable_, lastCaptionRow, column, TheMessageCatalogue(),
                                    dialogTextKeep_);
        // Qt's notice of new texts reaches every control of every window, so that the controls
        // placed by hand and sized to their captions are fitted again.
        for (QWidget* window : Windows()) {
            if (!window->isWindow()) continue;  // a mode window inside the main window hears it there
            QEvent changed(QEvent::LanguageChange);
            QCoreApplication::sendEvent(window, &changed);
        }
    }
    RefreshRowKeys();
}

void WindowLanguageEngine::ApplyLanguageToComponents(int column, QWidget* owner) {
    const QString form = owner->objectName();
    const LanguageTable& t = languageTable_;
    const QList<QWidget*> windows = Windows();
    VisitOwned(owner, windows, [&](QWidget* w, Kind kind) {
        const QString name = w->objectName();
        // Unnamed widgets cannot be matched to a row and are skipped; their children are still
        // visited.
        if (name.isEmpty()) return;
        switch (kind) {
            case Kind::MainMenu:
                ApplyMainMenuRows(column, *static_cast<QMenuBar*>(w));
                break;
            case Kind::Frame:
                // The frame becomes the owner, so its components are looked up with the frame's
                // name as form.
                ApplyLanguageToComponents(column, w);
                break;
            case Kind::TabSheet:
                if (const auto text = t.FirstText(form, name + kCaption, column)) {
                    QTabWidget* tabs = TabWidgetOf(w);
                    tabs->setTabText(tabs->indexOf(w), *text);
                }
                break;
            case Kind::ValueList: {
                ValueListModel& rows = static_cast<ValueListEditor*>(w)->Rows();
                // Item0 holds the column titles and Item1…ItemN the keys. For example, a 3-row
                // list is looked up as Item0 through Item3.
                for (int i = 0; i <= rows.RowCount(); ++i) {
                    const auto text = t.LastText(form, name + kItem + QString::number(i), column);
                    if (!text) continue;
                    if (i == 0) {
                        QStringList titles;
                        // Titles are split at "%": "Name%Value" gives the key title "Name" and the
                        // value title "Value".
                        SplitAtChar(QLatin1Char('%'), *text, titles);
                        // A text ending in "%" splits into one field: it titles both columns.
                        const QString key = titles.value(0);
                        rows.SetTitles(key, titles.size() > 1 ? titles[1] : key);
                    } else {
                        rows.SetKey(i, *text);
                    }
                }
                break;
            }
            case Kind::Button: {
                auto* button = static_cast<QPushButton*>(w);
                // "#$B" is a line break here too, so a created table applies back unchanged.
                if (const auto text = t.LastText(form, name + kCaption, column))
                    button->setText(FromTableText(*text));
                if (const auto hint = t.LastText(form, name + kHint, column)) button->setToolTip(*hint);
                break;
            }
            case Kind::Label:
                if (const auto text = t.FirstText(form, name + kCaption, column))
                    static_cast<QLabel*>(w)->setText(FromTableText(*text));
                break;
            case Kind::CheckBox:
            case Kind::RadioButton:
            case Kind::Panel:
                if (const auto text = t.FirstText(form, name + kCaption, column))
                    static_cast<QAbstractButton*>(w)->setText(FromTableText(*text));
                break;
            case Kind::LabeledEdit:
                if (const auto text = t.FirstText(form, name + kCaption, column))
                    static_cast<LabeledEdit*>(w)->SetCaption(FromTableText(*text));
                break;
            case Kind::GroupBox:
                if (const auto text = t.FirstText(form, name + kCaption, column)) {
                    // A messages box takes the word; its count of red lines stays after it.
                    if (auto* messages = qobject_cast<MessagePanelWidget*>(w))
                        messages->SetCaptionWord(FromTableText(*text));
                    else
                        static_cast<QGroupBox*>(w)->setTitle(FromTableText(*text));
                }
                break;
            case Kind::RadioGroup:
            case Kind::Container:
            case Kind::Stop:
                break;
        }
    });
}

void WindowLanguageEngine::ApplyMainMenuRows(int column, QMenuBar& menu) {
    for (int row : languageTable_.MenuRows()) {
        // A row too short to reach this column is skipped; unlike an empty text, it does not end
        // the menu rows.
        if (column >= languageTable_.Fields(row).size()) continue;
        const auto text = languageTable_.Text(row, column);
        // An empty text ends the menu rows of this language.
        if (!text) return;
        const auto path = MainMenuPath(languageTable_.Component(row));
        // A component that does not parse as a menu path is skipped; a path that matches no item
        // is ignored below.
        if (!path) continue;
        if (QAction* item = MenuItem(menu, *path)) item->setText(*text);
    }
}

void WindowLanguageEngine::RefreshRowKeys() {
    const QList<QWidget*> windows = Windows();
    // Slot g belongs to group g. A slot stays nullptr when its owner window or frame, or the named
    // list, is not found.
    std::array<const ValueListModel*, 5> lists{};
    const auto& groups = RowKeyGroups();
    for (size_t g = 0; g < groups.size(); ++g) {
        QWidget* owner = nullptr;
        // Frame names are searched inside the windows. Any other form is matched against window
        // names, and the last window with that name is used.
        if (IsFrameName(groups[g].form)) {
            owner = FindFrame(windows, groups[g].form);
        } else {
            for (QWidget* window : windows)
                if (window->objectName() == groups[g].form) owner = window;
        }
        if (owner == nullptr) continue;
        if (auto* list = FindOwned<ValueListEditor>(owner, windows, groups[g].list)) lists[g] = &list->Rows();
    }
    quorvel::RefreshRowKeys(ctx_.rowKeys, lists, AppDialogs());
}

QStringList WindowLanguageEngine::CreateTemplate(QStringList& notes, int lastCatalogueNumber) {
    QStringList rows{LanguageTableHeader()};
    for (QWidget* window : Windows()) {
        const QString name = window->objectName();
        // The Logger and the installer window are the developer's own.
        if (name == QLatin1String("Form2") || name == QLatin1String("Form25")) continue;
        // The main window's caption and any empty window title give no row.
        if (name != QLatin1String("Form1") && !window->windowTitle().isEmpty())
            rows << TemplateRow(name, name + kCaption, window->windowTitle());
        CollectComponentRows(window, rows, notes);
    }
    rows << CatalogueTemplateRows(TheMessageCatalogue(), lastCatalogueNumber);
    rows << DialogTemplateRows();
    // The template becomes the engine's table, so Table() returns it until the next application.
    languageTable_.SetLines(rows);
    return rows;
}

void WindowLanguageEngine::CollectComponentRows(QWidget* owner, QStringList& rows, QStringList& notes) {
    const QString form = owner->objectName();
    const QList<QWidget*> windows = Windows();
    const auto add = [&](const QString& component, const QString& text) {
        // A text that is empty after trimming gives no row.
        if (!text.trimmed().isEmpty()) rows << TemplateRow(form, component, text);
    };
    VisitOwned(owner, windows, [&](QWidget* w, Kind kind) {
        const QString name = w->objectName();
        // Names starting with "qt_" belong to Qt's internal widgets and are left out.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) return;
        switch (kind) {
            case Kind::MainMenu:
                CollectMenuItems(form, static_cast<QMenuBar*>(w)->actions(), QString(), rows);
                break;
            case Kind::Frame:
                CollectComponentRows(w, rows, notes);
                break;
            case Kind::TabSheet: {
                QTabWidget* tabs = TabWidgetOf(w);
                add(name + kCaption, tabs->tabText(tabs->indexOf(w)));
                break;
            }
            case Kind::ValueList: {
                const ValueListModel& list = static_cast<ValueListEditor*>(w)->Rows();
                // The titles are joined with "%", the same separator that applying splits on. The
                // row is written only when at least one title is set.
                if (!list.KeyTitle().isEmpty() || !list.ValueTitle().isEmpty())
                    add(name + kItem + QLatin1Char('0'),
                        list.KeyTitle() + QLatin1Char('%') + list.ValueTitle());
                for (int i = 1; i <= list.RowCount(); ++i)
                    add(name + kItem + QString::number(i), list.Key(i));
                break;
            }
            case Kind::Button:
            // Buttons and check boxes both get a caption and a hint row, but on applying, only
            // buttons take the hint back.
            case Kind::CheckBox: {
                auto* button = static_cast<QAbstractButton*>(w);
                add(name + kCaption, button->text());
                add(name + kHint, button->toolTip());
                break;
            }
            case Kind::Label:
                if (NeverTranslated(form, name)) {
                    // The note names the skipped row in the form "skipping Form6 Label2.Caption".
                    notes << QStringLiteral("skipping ") + form + QLatin1Char(' ') + name + kCaption;
                    break;
                }
                add(name + kCaption, static_cast<QLabel*>(w)->text());
                break;
            case Kind::RadioButton:
            case Kind::Panel:
                add(name + kCaption, static_cast<QAbstractButton*>(w)->text());
                break;
            case Kind::LabeledEdit:
                add(name + kCaption, static_cast<LabeledEdit*>(w)->Caption());
                break;
            case Kind::GroupBox:
            case Kind::RadioGroup:
                // A messages box's row holds its word, not the count it shows.
                if (auto* messages = qobject_cast<MessagePanelWidget*>(w))
                    add(name + kCaption, messages->CaptionWord());
                else
                    add(name + kCaption, static_cast<QGroupBox*>(w)->title());
                break;
            case Kind::Container:
            case Kind::Stop:
                break;
        }
    });
}

}  // namespace quorvel
