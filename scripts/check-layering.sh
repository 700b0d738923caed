#!/usr/bin/env bash
# Layering check (docs/conventions.md, "Layers"): fails with file and line on
#  1. a QtWidgets include (or another widget module's, or QCustomPlot's) in headless code: every
#     subsystem folder and every platform/* folder, outside its ui/ subfolders;
#  2. an include of a higher layer: core < instruments < datafiles < measurement < results <
#     applications < app; platform includes no subsystem folder; nothing but app/ includes app/
#     (its tests and benchmarks aside). This rule holds for the ui/ subfolders too;
#  3. an include of an analyzer family's file (instruments/families/) from outside that folder:
#     the rest of the program reaches a family through its profile or a header of instruments/.
set -euo pipefail
cd "$(dirname "$0")/.."

LAYERS=(core instruments datafiles measurement results applications app)
found=$(mktemp)
trap 'rm -f "$found"' EXIT

sources() {  # sources of the given folders that exist
    local dirs=()
    for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
    [ ${#dirs[@]} -eq 0 ] && return 0
    find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' -o -name '*.in' \) | sort
}

check() {  # check <pattern> <rule broken>, the files on stdin
    local pattern="$1" rule="$2"
    xargs -r -d '\n' grep -nHE -- "$pattern" | sed "s|\$|: $rule|" >>"$found" || true
}

# ---- 1. No widgets in headless code -------------------------------------------------------------
# The class headers of the widget modules, from the installed Qt when it is there (a header that
# QtGui or QtCore also ships is not a widget header); a fixed list of the usual ones otherwise.
qt_headers=""
for candidate in "$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)" \
                 /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6; do
    if [ -n "$candidate" ] && [ -d "$candidate/QtWidgets" ]; then qt_headers="$candidate"; break; fi
done
widget_classes=()
if [ -n "$qt_headers" ]; then
    lower=$(ls "$qt_headers/QtGui" "$qt_headers/QtCore" 2>/dev/null | sort -u)
    for module in QtWidgets QtSvgWidgets QtOpenGLWidgets QtPrintSupport; do
        [ -d "$qt_headers/$module" ] || continue
        while IFS= read -r name; do widget_classes+=("$name"); done < <(
            comm -23 <(ls "$qt_headers/$module" | sort -u) <(printf '%s\n' "$lower"))
    done
else
    widget_classes=(QWidget QApplication QMainWindow QDialog QMessageBox QInputDialog QFileDialog QLabel
        QPushButton QToolButton QAbstractButton QCheckBox QRadioButton QComboBox QLineEdit QTextEdit
        QPlainTextEdit QTextBrowser QListWidget QTableWidget QTreeWidget QTableView QHeaderView
        QGroupBox QTabWidget QScrollArea QScrollBar QSplitter QFrame QStatusBar QMenu QMenuBar
        QToolBar QProgressBar QSpinBox QDoubleSpinBox QSlider QStyle QStyledItemDelegate
        QBoxLayout QHBoxLayout QVBoxLayout QGridLayout QFormLayout QLayout QSizePolicy QPrinter
        QSvgWidget)
fi
widgets_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Qt(Widgets|SvgWidgets|OpenGLWidgets|PrintSupport)(/[^>"]*)?|qcustomplot\.h'
for name in "${widget_classes[@]}"; do widgets_pattern+="|${name//./\\.}"; done
widgets_pattern+=')[>"]'

headless_dirs=()
for d in "${LAYERS[@]}" platform/*/; do
    d="${d%/}"
    [ "$d" = app ] && continue  # the composition root knows every layer, windows included
    [ -d "$d" ] && headless_dirs+=("$d")
done
sources "${headless_dirs[@]}" | grep -v '/ui/' |
    check "$widgets_pattern" "QtWidgets in headless code (windows go into a ui/ folder)"

# ---- 2. Includes go down the layers only --------------------------------------------------------
include_of() {  # pattern of an include of one of the given folders
    local alternatives
    alternatives=$(IFS='|'; echo "$*")
    echo "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](${alternatives})/"
}

for i in "${!LAYERS[@]}"; do
    layer="${LAYERS[$i]}"
    higher=("${LAYERS[@]:$((i + 1))}")
    [ ${#higher[@]} -eq 0 ] && continue
    pattern=$(include_of "${higher[@]}")
    sources "$layer" | check "$pattern" "$layer includes a higher layer (declare an interface instead)"
done

pattern=$(include_of "${LAYERS[@]}" calculator tools)
sources platform | check "$pattern" "platform includes a subsystem folder"

pattern=$(include_of app)
others=()
for d in */; do
    d="${d%/}"
    case "$d" in app | tests | bench | build | build-*) continue ;; esac
    others+=("$d")
done
sources "${others[@]}" | check "$pattern" "only the composition root includes app/"

# ---- 3. A family's files stay in their folder ---------------------------------------------------
pattern=$(include_of instruments/families)
others=()
for d in */; do
    d="${d%/}"
    case "$d" in build | build-*) continue ;; esac
    others+=("$d")
done
sources "${others[@]}" | grep -v '^instruments/families/' |
    check "$pattern" "only instruments/families/ includes a family's files (ask the profile)"

if [ -s "$found" ]; then
    cat "$found"
    echo "check-layering: $(wc -l <"$found") include(s) break the layers" >&2
    exit 1
fi
echo "check-layering: ok"
