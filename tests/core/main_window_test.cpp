/*
 * Checks that a default-built main window carries its object name and title.
 */
#include <gtest/gtest.h>

#include "core/ui/main_window.h"

TEST(MainWindow, IsNamedAndCaptioned) {
    quorvel::MainWindow w;
    EXPECT_EQ(w.objectName(), "Form1");
    EXPECT_EQ(w.windowTitle(), "Quorvel");
}
