/*
 * Saves a small bitmap as PNG and loads it back, then gives the loader a file that is no image.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/render/BitmapIO.h"

using namespace Engine;

TEST(BitmapIO, PngRoundTripKeepsPixelsAndReportsBadFiles) {
    TestSupport::TempDir dir;
    Bitmap b;
    b.width = 3;
    b.height = 2;
    // Four bytes a pixel, 3 x 2 x 4 = 24. The pixel 10, 20, 30, 40 shows that colour under partial
    // alpha survives unchanged.
    b.rgba = {255, 0,  0,  255, 0, 255, 0, 255, 0,   0,   255, 255,
              10,  20, 30, 40,  0, 0,   0, 0,   255, 255, 255, 255};
    ASSERT_TRUE(SavePng(b, dir.path() / "x.png"));
    auto back = LoadBitmap(dir.path() / "x.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, b.rgba);

    TestSupport::WriteFile(dir.path() / "bad.png", "not an image");
    std::string error;
    EXPECT_FALSE(LoadBitmap(dir.path() / "bad.png", &error));
    EXPECT_NE(error.find("bad.png"), std::string::npos);
}
