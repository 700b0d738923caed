#pragma once

// The texts of the About window and the address of its update page. Headless; the window is
// core/ui/about_window.h.

#include <QString>
#include <QUrl>

namespace quorvel {

// The maker's name in the "Company:" row.
inline constexpr const char* kCompanyName = "HALVEK";
// The update page's path on the update host.
inline constexpr const char* kUpdatePagePath = "/product/Quorvel_update_check.html";

// This build's word size: "64b" or "32b".
QString BuildBitsText();
// The "Version:" row: the version text + " NSIS " + the word size ("V09.19 NSIS 64b").
QString AboutVersionText(const QString& buildBits);
// Status panel 6 of the main window: the system version ("6-1") + "-6 " on a 64-bit system, else
// + "-3 ", then the version text, " #" and the build number ("6-1-6 V09.19 #43550").
QString StatusPanel6Text(const QString& systemVersionText, bool windows64);
// The update page on `host` (a host name, optionally with ":port"), over HTTPS. An empty URL when
// the host is empty or not a plain host: then no update check is offered.
QUrl UpdatePageUrl(const QString& host);

}  // namespace quorvel
