// The one Qt application object a benchmark program needs, made at the first call. `name` (a
// string literal) is the program's name. A widgets benchmark draws offscreen unless
// QT_QPA_PLATFORM names a platform.
#pragma once

#include <cstdlib>
#include <type_traits>

class QApplication;

namespace quorvel {

template <typename App>
App& BenchApp(const char* name) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if constexpr (std::is_same_v<App, QApplication>)
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static App app(argc, argv);
    return app;
}

}  // namespace quorvel
