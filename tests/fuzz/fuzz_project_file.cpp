// Project files (*.prj) and the packages of the other modes (coverage, generator, immunity,
// EN 61000-4-20), chosen in the open dialog: the selector picks which. A project names data files;
// those it names and the work folder holds are read too, the others give the missing-file boxes.

#include "fuzz_world.h"
#include "measurement/packages.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    fuzz::ResetMessages();
    const fuzz::Split in = fuzz::TakeSelector(data, size);
    fuzz::World& w = fuzz::World::Instance();
    fuzz::Input input(w);
    static const PackageKind kKinds[] = {PackageKind::Coverage, PackageKind::Generator, PackageKind::Immunity,
                                         PackageKind::Tem};
    const int pick = in.selector % 5;
    if (pick == 0) {
        input.dialogs.QueueFileName(fuzz::WriteInput(QStringLiteral("src/Emc/f.prj"), in.data, in.size));
        w.projects->LoadProjectFile();
    } else {
        const PackageKind kind = kKinds[pick - 1];
        input.dialogs.QueueFileName(fuzz::WriteInput(
            QStringLiteral("src/pkg/f.") + QLatin1String(PackageLayout(kind).extension), in.data, in.size));
        w.projects->LoadPackage(kind);
    }
    return 0;
}
