#pragma once

// What every fuzz target shares: the Qt application the parsers expect (offscreen, made once,
// or the one the corpus replay test already runs), the numeric C locale the program pins, the
// message texts, and a private folder where an input becomes the file a reader opens.
//
// A target is one function, LLVMFuzzerTestOneInput. The libFuzzer build links each into its own
// program; the normal build renames them and calls them all from fuzz_corpus_test over the corpora.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"

namespace quorvel::fuzz {

inline void EnsureApp() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!std::getenv("XDG_RUNTIME_DIR")) {
            const std::string dir = "/tmp/qv-fuzz-runtime-" + std::to_string(getuid());
            QDir().mkpath(QString::fromStdString(dir));
            setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        }
        static int argc = 1;
        static char name[] = "quorvel-fuzz";
        static char* argv[] = {name, nullptr};
        // Lives until the process ends, like the program's own application object.
        new QGuiApplication(argc, argv);
    }
    std::setlocale(LC_NUMERIC, "C");
    BuildMessageCatalogue();
}

// A folder of this process, made at the first call and removed when the process ends. In memory
// where the system has /dev/shm: the INI writers sync every replaced file to the disk.
inline const QString& WorkFolder() {
    static const QString base =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/qv-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

// Writes the input as the file `name` in the work folder (created or replaced) and returns its path.
inline QString WriteInput(const QString& name, const uint8_t* data, size_t size) {
    const QString path = WorkFolder() + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The first byte of an input picks a variant (a reader, a mode); the rest is the parser's input.
struct Split {
    uint8_t selector = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
};
inline Split TakeSelector(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    return {data[0], data + 1, size - 1};
}

// Keeps the panel from growing over millions of runs.
inline void ResetMessages() {
    MainMessagePanel().ClearMessages();
    SetDecimalSeparator(QLatin1Char('.'));
}

}  // namespace quorvel::fuzz
