#pragma once

// The release notes the "Whats New" window shows, newest first: one block per version, blocks
// separated by a line of 50 "-", then "-Firmware Links" and the firmware download pages of the
// analyzer makers. Headless; the window is core/ui/whats_new_window.h.

#include <QStringList>

namespace quorvel {

// The separator between two blocks.
QString ReleaseNotesSeparator();
// The firmware download pages: Rigol, Siglent, R&S FPC, R&S FPH.
const QStringList& FirmwareLinks();
// Every line of the notes, in order.
const QStringList& ReleaseNotesLines();

}  // namespace quorvel
