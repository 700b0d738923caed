/*
 * Builds the calculator's path, the style names passed to it and the path of a file picked from
 * the grid, then hands each start to a ProcessLauncher. Folder strings go through the path rules
 * before anything is appended to them, so the joined paths do not depend on how the folder was
 * typed.
 */
#include "core/calculator_launcher.h"

#include <QDir>

#include "core/path_rules.h"

namespace quorvel {

namespace {

QString WithSlash(const QString& folder) {
    return WithTrailingSlash(ToForwardSlashes(folder));
}

}  // namespace

const QStringList& ProgramStyleNames() {
    static const QStringList names{QStringLiteral("Windows"),
                                   QStringLiteral("Auric"),
                                   QStringLiteral("Carbon"),
                                   QStringLiteral("Cyan Dusk"),
                                   QStringLiteral("Lavender Classico"),
                                   QStringLiteral("Luna"),
                                   QStringLiteral("Slate Classico"),
                                   QStringLiteral("Turquoise Gray"),
                                   QStringLiteral("Windows10")};
    return names;
}

QString StoredStyleName(int styleIndex) {
    const QStringList& names = ProgramStyleNames();
    // A negative index or one of 9 or more gives an empty name; for example, index 9 returns
    // empty.
    return styleIndex >= 0 && styleIndex < names.size() ? names[styleIndex] : QString();
}

QString CalculatorProgramPath(const QString& programFolder) {
    return WithSlash(programFolder) + QStringLiteral("tools/tilmora");
}

void StartCalculator(ProcessLauncher& launcher, const QString& programFolder, const QString& styleName) {
    // The program folder also serves as the working folder. The launcher's result is dropped, so a
    // failed start has no effect here.
    launcher.StartDetached(CalculatorProgramPath(programFolder), {styleName}, WithSlash(programFolder));
}

QString PickedFilePath(const QString& selectedPath, const QString& selectedGridFile,
                       const QString& dataFileFolder) {
    const QString dataFiles = WithSlash(dataFileFolder);
    // With no entry selected, the grid's file is joined to the data folder; "x.lim" becomes "<data
    // folder>/x.lim". An absolute selection is used as it is, and a relative one is joined to the
    // data folder.
    if (selectedPath.isEmpty()) return dataFiles + selectedGridFile;
    return QDir::isAbsolutePath(selectedPath) ? selectedPath : dataFiles + selectedPath;
}

}  // namespace quorvel
