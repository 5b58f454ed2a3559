#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Widget tests share one QApplication. Offscreen unless the caller chose a
// platform (the end-to-end tests run against a real X server).
int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
